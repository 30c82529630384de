// Painting kit of the asset builder.
//
// Index: colours · generator and noise · fonts and text · canvas · shapes ·
//        captions · file writers and readers
#include "paint.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace qab {

// ---- colours ------------------------------------------------------------------
RGB Hex(uint32_t rgb) {
    // Takes 0xRRGGBB into 0..1 channels. Any bits above the low 24 are ignored.
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}
// t is not clamped, so values outside 0..1 extrapolate past a or b.
RGB Mix(RGB a, RGB b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
static double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Each channel is multiplied and then clamped to 0..1.
RGB Scale(RGB c, double f) { return {Clamp01(c.r * f), Clamp01(c.g * f), Clamp01(c.b * f)}; }
// Moves toward white by t. For example, t = 0.5 goes halfway.
RGB Lighter(RGB c, double t) { return Mix(c, {1, 1, 1}, t); }
RGB Darker(RGB c, double t) { return Mix(c, {0, 0, 0}, t); }
// Wraps the hue into [0, 360), so -30 becomes 330. c is the chroma, x the second-strongest channel
// and m the lift to the value. For Hsv(120, 1, 1): c = 1 and x = 1 - |fmod(2, 2) - 1| = 0. Since
// 120 is not below 120, the third branch gives (0, 1, 0).
RGB Hsv(double h, double s, double v) {
    h = std::fmod(h, 360.0);
    if (h < 0) h += 360;
    double c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.0, 2.0) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    if (h < 60) r = c, g = x;
    else if (h < 120) r = x, g = c;
    else if (h < 180) g = c, b = x;
    else if (h < 240) g = x, b = c;
    else if (h < 300) r = x, b = c;
    else r = c, b = x;
    return {r + m, g + m, b + m};
}
void SetColor(cairo_t* cr, RGB c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }
void AddStop(cairo_pattern_t* p, double at, RGB c, double a) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, a);
}

namespace pal {
const RGB night = Hex(0x1b2450), nightDeep = Hex(0x0b1030), violet = Hex(0x4a2f7a), violetDeep = Hex(0x24164a),
          gold = Hex(0xe0b24a), goldLight = Hex(0xfff0b0), goldDeep = Hex(0x8a5a14), parchment = Hex(0xf0dfb4),
          parchmentDark = Hex(0xc8a46a), ink = Hex(0x2a1808), wood = Hex(0x6b4424), woodDark = Hex(0x3a220f),
          woodLight = Hex(0x9a6a3a), stone = Hex(0x8a8a92), stoneDark = Hex(0x4a4a55), stoneLight = Hex(0xc4c4cc),
          moon = Hex(0xf4f0d8), white = Hex(0xffffff);
}

// ---- generator and noise -----------------------------------------------------------
uint64_t Hash64(const std::string& s, uint64_t h) {
    // XORs each byte into h and then multiplies. The h argument lets calls chain, as RecipeKey
    // does, with each call continuing from the last result.
    for (unsigned char ch : s) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    return h;
}
Rng::Rng(const std::string& seed) : state_(Hash64(seed)) {}
// Advances the state by a fixed constant and mixes it through xor-shift-multiply rounds. The same
// seed string always yields the same sequence.
uint64_t Rng::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// Takes the top 53 bits over 2^53, giving [0, 1). It never returns 1.
double Rng::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
double Rng::Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
// Both ends are included: Int(1, 6) is 1 + Next() % 6. When hi <= lo it returns lo without
// drawing.
int Rng::Int(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
}

// Mixes a lattice point and seed into 32 bits. Used only as ValueNoise's corner values.
static inline uint32_t HashXY(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
// Hashes the four corners of the unit cell holding (x, y) to values in 0..1 and blends them
// bilinearly with smoothstep weights, so the result stays in 0..1. floor keeps negative
// coordinates in the right cell: x = -0.25 falls in cell -1 with tx = 0.75 before smoothing.
double ValueNoise(double x, double y, uint32_t seed) {
    double fx = std::floor(x), fy = std::floor(y);
    int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    double tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto v = [&](int32_t a, int32_t b) { return (HashXY(a, b, seed) & 0xFFFFFF) / 16777215.0; };
    double a = v(ix, iy), b = v(ix + 1, iy), c = v(ix, iy + 1), d = v(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}
// Each octave doubles the frequency, by 2.03 to keep lattices from lining up, halves the weight
// and uses its own seed. The sum is divided by the total weight, so it stays in 0..1. For 3
// octaves the weights are .5, .25 and .125 over 0.875. octaves must be at least 1, or norm stays
// zero.
double Fbm(double x, double y, int octaves, uint32_t seed) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 131u);
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    return sum / norm;
}

// ---- fonts and text ------------------------------------------------------------
const FontSource& FontFile(FontId id) {
    // Indexed by FontId, so the entries must stay in the enum's order. Each entry pairs a font
    // file with the package named in the error message when the file is missing.
    static const FontSource kFonts[F_COUNT] = {
        {"/usr/share/fonts/truetype/blankenburg/Blankenburg_UNZ1A.ttf", "fonts-blankenburg"},
        {"/usr/share/fonts/truetype/klaudia-berenika/Berenika-Bold.ttf", "fonts-klaudia-berenika"},
        {"/usr/share/fonts/truetype/cardo/Cardo104s.ttf", "fonts-cardo"},
        {"/usr/share/fonts/truetype/cardo/Cardob101.ttf", "fonts-cardo"},
        {"/usr/share/fonts/opentype/junicode/JunicodeTwoBeta-Bold.otf", "fonts-junicode"},
        {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf", "fonts-comic-neue"},
    };
    return kFonts[id];
}

namespace {
// FreeType objects are not shared between threads: each worker opens its own.
struct FaceCache {
    // Faces are opened lazily on first use. The destructor closes every opened face before the
    // library.
    FT_Library lib = nullptr;
    FT_Face faces[F_COUNT] = {};
    FaceCache() {
        if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType failed to start");
    }
    ~FaceCache() {
        for (auto& f : faces)
            if (f) FT_Done_Face(f);
        FT_Done_FreeType(lib);
    }
    FT_Face Get(FontId id) {
        if (!faces[id]) {
            const FontSource& s = FontFile(id);
            // A missing font throws with a message naming the package that provides it.
            if (FT_New_Face(lib, s.file, 0, &faces[id]))
                throw std::runtime_error(std::string("cannot open font ") + s.file + " (install the Debian package " +
                                         s.package + ": run scripts/setup)");
        }
        return faces[id];
    }
};
// Each thread gets its own cache on first use, and it is freed when that thread exits.
thread_local std::unique_ptr<FaceCache> tlsFaces;
FT_Face Face(FontId id) {
    if (!tlsFaces) tlsFaces = std::make_unique<FaceCache>();
    return tlsFaces->Get(id);
}

// Decodes one UTF-8 code point; malformed bytes read as Latin-1.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
    // For "é" (C3 A9): extra = 1, cp = 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9. A stray
    // continuation byte has extra = 0 and is returned as-is, as is a lead byte whose sequence runs
    // past the end.
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : 0;
    if (extra == 0 || i + static_cast<size_t>(extra) > s.size()) return c;
    // The lead-byte mask shrinks with length: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}

// Maps font units onto the canvas, with the origin at the pen position on the baseline. Y is
// negated because font y grows upward and cairo's grows downward. lastX and lastY keep the current
// point for ConicTo.
struct OutlineSink {
    cairo_t* cr;
    double ox, oy, scale;
    double lastX = 0, lastY = 0;
    double X(long v) const { return ox + v * scale; }
    double Y(long v) const { return oy - v * scale; }
};
// Closes the previous contour before starting the next, so contours never join.
int MoveTo(const FT_Vector* to, void* user) {
    auto* s = static_cast<OutlineSink*>(user);
    cairo_close_path(s->cr);
    cairo_move_to(s->cr, s->X(to->x), s->Y(to->y));
    s->lastX = s->X(to->x);
    s->lastY = s->Y(to->y);
    return 0;
}
int LineTo(const FT_Vector* to, void* user) {
    auto* s = static_cast<OutlineSink*>(user);
    cairo_line_to(s->cr, s->X(to->x), s->Y(to->y));
    s->lastX = s->X(to->x);
    s->lastY = s->Y(to->y);
    return 0;
}
// cairo has no quadratic curve, so the conic is raised to a cubic. Each cubic control point sits
// two thirds of the way from an end point toward the quadratic control point.
int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
    auto* s = static_cast<OutlineSink*>(user);
    double cx = s->X(c->x), cy = s->Y(c->y), x = s->X(to->x), y = s->Y(to->y);
    cairo_curve_to(s->cr, s->lastX + 2.0 / 3.0 * (cx - s->lastX), s->lastY + 2.0 / 3.0 * (cy - s->lastY),
                   x + 2.0 / 3.0 * (cx - x), y + 2.0 / 3.0 * (cy - y), x, y);
    s->lastX = x;
    s->lastY = y;
    return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* s = static_cast<OutlineSink*>(user);
    cairo_curve_to(s->cr, s->X(c1->x), s->Y(c1->y), s->X(c2->x), s->Y(c2->y), s->X(to->x), s->Y(to->y));
    s->lastX = s->X(to->x);
    s->lastY = s->Y(to->y);
    return 0;
}

// Walks the text; for each glyph calls fn(glyphIndex, penX) and returns the advance.
template <class Fn>
double WalkText(FT_Face face, double scale, const std::string& text, double tracking, Fn fn) {
    // Kerning is read in font units and scaled. Tracking is added after every glyph and the last
    // one is removed from the total. For "AV" with tracking 1, the result is advA*scale + 1 + kern
    // + advV*scale. A glyph that fails to load is skipped and keeps no kerning link.
    double pen = 0;
    FT_UInt prev = 0;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodepoint(text, i);
        FT_UInt gi = FT_Get_Char_Index(face, cp);
        if (prev && gi && FT_HAS_KERNING(face)) {
            FT_Vector k;
            if (!FT_Get_Kerning(face, prev, gi, FT_KERNING_UNSCALED, &k)) pen += k.x * scale;
        }
        // NO_SCALE keeps outlines and advances in font units, which the caller's px / units_per_EM
        // scale turns into pixels.
        if (FT_Load_Glyph(face, gi, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) continue;
        fn(face->glyph, pen);
        pen += face->glyph->advance.x * scale + tracking;
        prev = gi;
    }
    return pen - (text.empty() ? 0 : tracking);
}
}  // namespace

// Opens every font on the calling thread only, throwing at the first one missing. Other threads
// still open their own copies later.
void CheckFonts() {
    for (int i = 0; i < F_COUNT; ++i) Face(static_cast<FontId>(i));
}

// Appends glyph outlines to the current path without filling them. px is the em size and y the
// baseline. Each glyph starts a new sub-path so it does not connect to what is already there.
void TextPath(cairo_t* cr, FontId f, double px, double x, double y, const std::string& text, double tracking) {
    FT_Face face = Face(f);
    double scale = px / face->units_per_EM;
    WalkText(face, scale, text, tracking, [&](FT_GlyphSlot g, double pen) {
        if (g->format != FT_GLYPH_FORMAT_OUTLINE) return;
        // Zero shift and delta pass the coordinates through unchanged to the sink.
        static const FT_Outline_Funcs funcs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
        OutlineSink sink{cr, x + pen, y, scale};
        cairo_new_sub_path(cr);
        FT_Outline_Decompose(&g->outline, &funcs, &sink);
        cairo_close_path(cr);
    });
}

// Builds the path on a throwaway 1x1 surface just to read its extents, which do not depend on
// surface size. The box is relative to the baseline origin, so y0 is negative above the baseline.
// The advance comes from a second walk with a no-op callback.
TextBox MeasureText(FontId f, double px, const std::string& text, double tracking) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    TextPath(cr, f, px, 0, 0, text, tracking);
    TextBox b;
    cairo_path_extents(cr, &b.x0, &b.y0, &b.x1, &b.y1);
    FT_Face face = Face(f);
    b.advance = WalkText(face, px / face->units_per_EM, text, tracking, [](FT_GlyphSlot, double) {});
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return b;
}

// Character index 0 is FreeType's "no glyph".
bool HasGlyph(FontId f, uint32_t cp) { return FT_Get_Char_Index(Face(f), cp) != 0; }

// As FreeType reports them, the ascender is positive and the descender negative below the
// baseline, both scaled from font units to px.
void FontMetrics(FontId f, double px, double& asc, double& desc) {
    FT_Face face = Face(f);
    asc = face->ascender * px / face->units_per_EM;
    desc = face->descender * px / face->units_per_EM;
}

// ---- canvas ---------------------------------------------------------------------
Canvas::Canvas(int width, int height) : w(width), h(height) {
    // Premultiplied ARGB32 that starts fully transparent.
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
}
Canvas::~Canvas() {
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
}
// Nulls the source's handles so its destructor frees nothing.
Canvas::Canvas(Canvas&& o) noexcept : w(o.w), h(o.h), surface(o.surface), cr(o.cr) {
    o.surface = nullptr;
    o.cr = nullptr;
}
// Flushes pending cairo drawing before raw access. Pixels are premultiplied, with alpha in the top
// byte. After writing through this pointer, call Flush before drawing with cairo again.
uint32_t* Canvas::Pixels() {
    cairo_surface_flush(surface);
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
}
// In pixels, not bytes. Rows may be padded, so index with y*Stride()+x rather than y*w+x.
int Canvas::Stride() const { return cairo_image_surface_get_stride(surface) / 4; }
void Canvas::Flush() { cairo_surface_mark_dirty(surface); }

// Composites src over this canvas at (x, y), scaled by alpha. save/restore keeps the caller's
// source.
void Canvas::Paste(const Canvas& src, double x, double y, double alpha) {
    cairo_save(cr);
    cairo_set_source_surface(cr, src.surface, x, y);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// SOURCE copies pixels exactly, transparency included, and areas outside the source stay clear.
// The operator goes back to OVER so later drawing on the result blends normally.
Canvas Canvas::Crop(int x, int y, int width, int height) const {
    Canvas out(width, height);
    cairo_set_source_surface(out.cr, surface, -x, -y);
    cairo_set_operator(out.cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(out.cr);
    cairo_set_operator(out.cr, CAIRO_OPERATOR_OVER);
    return out;
}

// Clamps each 0..1 value, rounds it to a byte and packs A, R, G, B from high byte to low.
static inline uint32_t Pack(double a, double r, double g, double b) {
    auto q = [](double v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.0)); };
    return (q(a) << 24) | (q(r) << 16) | (q(g) << 8) | q(b);
}

// Scales each colour by f in [1-amount, 1+amount] from fbm. With amount 0.1 and fbm 0.75, f =
// 1.05. Channels are capped at alpha so the premultiplied pixel stays valid, and fully transparent
// pixels are skipped.
void Canvas::Grain(double amount, double scale, uint32_t seed, int octaves) {
    uint32_t* p = Pixels();
    int st = Stride();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t v = p[y * st + x];
            uint32_t a = v >> 24;
            if (!a) continue;
            double f = 1.0 + amount * (Fbm(x / scale, y / scale, octaves, seed) - 0.5) * 2.0;
            auto ch = [&](int sh) {
                double c = ((v >> sh) & 255) * f;
                return static_cast<uint32_t>(std::min<double>(a, std::max(0.0, std::round(c))));
            };
            p[y * st + x] = (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    Flush();
}

// Three horizontal-then-vertical box-blur passes over a plain w*h float map, each using a sliding
// sum. The half-width is round(radius/1.7), at least 1: radius 6 gives 4, a 9-pixel box. Samples
// outside the map count as zero, so coverage fades at the borders.
void BlurAlpha(std::vector<float>& a, int w, int h, double radius) {
    int r = std::max(1, static_cast<int>(std::lround(radius / 1.7)));
    std::vector<float> tmp(a.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            float sum = 0;
            for (int x = -r; x <= r; ++x) sum += (x >= 0 && x < w) ? a[y * w + x] : 0;
            for (int x = 0; x < w; ++x) {
                tmp[y * w + x] = sum / (2 * r + 1);
                int out = x - r, in = x + r + 1;
                if (out >= 0) sum -= a[y * w + out];
                if (in < w) sum += a[y * w + in];
            }
        }
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int y = -r; y <= r; ++y) sum += (y >= 0 && y < h) ? tmp[y * w + x] : 0;
            for (int y = 0; y < h; ++y) {
                a[y * w + x] = sum / (2 * r + 1);
                int out = y - r, in = y + r + 1;
                if (out >= 0) sum -= tmp[out * w + x];
                if (in < h) sum += tmp[in * w + x];
            }
        }
    }
}

// Lays a coverage map (one float a pixel, row by row), tinted, under the
// picture: what shadows, glows and rims share.
static void LayUnder(Canvas& c, const std::vector<float>& cover, RGB color, double alpha) {
    // Coverage is scaled by (1 - sa), so it fills only what the picture leaves transparent. For sa
    // = 0.5 and cover*alpha = 1, shA = 0.5 and outA = 1. The tint is added already premultiplied
    // by shA.
    uint32_t* p = c.Pixels();
    const int st = c.Stride();
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            uint32_t v = p[y * st + x];
            double sa = (v >> 24) / 255.0;
            double shA = std::min(1.0, cover[y * c.w + x] * alpha) * (1.0 - sa);
            double outA = sa + shA;
            double r = ((v >> 16) & 255) / 255.0 + color.r * shA;
            double g = ((v >> 8) & 255) / 255.0 + color.g * shA;
            double b = (v & 255) / 255.0 + color.b * shA;
            p[y * st + x] = Pack(outA, r, g, b);
        }
    c.Flush();
}

// Copies the alpha offset by the rounded (dx, dy), blurs it if radius > 0.5 and lays it under the
// picture. lround rounds halves away from zero, so dx 1.5 moves 2 pixels.
void Canvas::Shadow(double dx, double dy, double radius, RGB color, double alpha) {
    uint32_t* p = Pixels();
    int st = Stride();
    std::vector<float> a(static_cast<size_t>(w) * h, 0.0f);
    int ix = static_cast<int>(std::lround(dx)), iy = static_cast<int>(std::lround(dy));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = x - ix, sy = y - iy;
            if (sx >= 0 && sy >= 0 && sx < w && sy < h) a[y * w + x] = (p[sy * st + sx] >> 24) / 255.0f;
        }
    if (radius > 0.5) BlurAlpha(a, w, h, radius);
    LayUnder(*this, a, color, alpha);
}

// A shadow with no offset.
void Canvas::Glow(double radius, RGB color, double alpha) { Shadow(0, 0, radius, color, alpha); }

// Each pixel scans a (2*reach+1)² window, so the cost grows with the square of radius.
void Canvas::Halo(double radius, RGB color, double alpha) {
    uint32_t* p = Pixels();
    const int st = Stride();
    std::vector<float> a(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) a[y * w + x] = (p[y * st + x] >> 24) / 255.0f;
    // How far each pixel lies from the shape's edge, a partly covered pixel
    // counting as an edge that far inside it, and the halo reaching `radius`
    // past it, its last half pixel anti-aliased. Growing the alpha itself
    // would carry every faint anti-aliased pixel a full radius out, as a
    // grey speck past the halo's edge.
    const int reach = static_cast<int>(std::ceil(radius + 1.5));
    std::vector<float> grown(a.size(), 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double d = 1e9;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    const float s = a[sy * w + sx];
                    if (s <= 0) continue;
                    d = std::min(d, std::sqrt(double(dx * dx + dy * dy)) + 0.5 - s);
                }
            // For radius 2, reach is ceil(3.5) = 4. A pixel 2 away from a solid pixel gets d = 2 +
            // 0.5 - 1 = 1.5 and full cover, 2.5 - 1.5 = 1. A pixel 3 away gets d = 2.5 and none.
            grown[y * w + x] = static_cast<float>(Clamp01(radius + 0.5 - d));
        }
    LayUnder(*this, grown, color, alpha);
}

// Composites the picture over bg and sets alpha to full. Because colours are premultiplied, the
// background simply adds bg*(1-a).
void Canvas::Opaque(RGB bg) {
    uint32_t* p = Pixels();
    int st = Stride();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t v = p[y * st + x];
            double a = (v >> 24) / 255.0;
            p[y * st + x] = Pack(1.0, ((v >> 16) & 255) / 255.0 + bg.r * (1 - a),
                                 ((v >> 8) & 255) / 255.0 + bg.g * (1 - a), (v & 255) / 255.0 + bg.b * (1 - a));
        }
    Flush();
}

// CLEAR makes the rectangle transparent. save/restore puts the operator back.
void Canvas::ClearRect(int x, int y, int width, int height) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, width, height);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Out-of-range points read as 0. Each call goes through Pixels, which flushes cairo.
double Canvas::AlphaAt(int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return (Pixels()[y * Stride() + x] >> 24) / 255.0;
}

// ---- shapes -----------------------------------------------------------------------
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is capped at half the shorter side, so an oversized r gives a pill. The corners
    // are traced clockwise from the top right on a fresh sub-path.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

// 2n points alternate between the outer and inner radius, with the first outer point straight up
// before rot. For n = 5 they are 36° apart.
void Star(cairo_t* cr, double cx, double cy, double ro, double ri, int n, double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < n * 2; ++i) {
        double a = rot + i * M_PI / n - M_PI / 2;
        double r = (i % 2) ? ri : ro;
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_close_path(cr);
}

// Stops at 0.35 and 0.7 give a steep falloff to zero at r. Only the disc of radius r is filled.
void RadialGlow(cairo_t* cr, double cx, double cy, double r, RGB c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    AddStop(p, 0, c, alpha);
    AddStop(p, 0.35, c, alpha * 0.45);
    AddStop(p, 0.7, c, alpha * 0.12);
    AddStop(p, 1, c, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A flattened, tilted highlight up and to the left of the centre, at 0.45 of r.
void GlassGlint(cairo_t* cr, double cx, double cy, double r, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.3, cy - r * 0.5);
    cairo_rotate(cr, -0.5);
    cairo_scale(cr, 1, 0.55);
    RadialGlow(cr, 0, 0, r * 0.45, {1, 1, 1}, alpha);
    cairo_restore(cr);
}

namespace {
// A vertical gradient from y0 to y1. With fill it consumes the current path; without it, it paints
// the whole clip.
void Fade(cairo_t* cr, double y0, double y1, RGB c, double a0, double a1, bool fill) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    AddStop(g, 0, c, a0);
    AddStop(g, 1, c, a1);
    cairo_set_source(cr, g);
    if (fill) cairo_fill(cr);
    else cairo_paint(cr);
    cairo_pattern_destroy(g);
}
}  // namespace

void PaintFade(cairo_t* cr, double y0, double y1, RGB c, double a0, double a1) { Fade(cr, y0, y1, c, a0, a1, false); }

void FillFade(cairo_t* cr, double y0, double y1, RGB c, double a0, double a1) { Fade(cr, y0, y1, c, a0, a1, true); }

// The y scale turns the circular glow into an ellipse r wide and r*yScale tall.
void OvalGlow(cairo_t* cr, double cx, double cy, double r, double yScale, RGB color, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1.0, yScale);
    RadialGlow(cr, 0, 0, r, color, alpha);
    cairo_restore(cr);
}

// cairo stores the path in device space, so the ellipse keeps its shape after restore. If a
// current point exists, cairo_arc joins a line from it to the arc's start.
void OvalPath(cairo_t* cr, double cx, double cy, double r, double yScale) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1.0, yScale);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Applies fbm-modulated colour inside a rectangle (only where there is alpha).
static void GrainRect(Canvas& c, int x0, int y0, int w, int h, double amount, double sx, double sy, uint32_t seed,
                      int octaves) {
    // Works like Canvas::Grain but within a rectangle clipped to the canvas, with separate x and y
    // noise scales.
    uint32_t* p = c.Pixels();
    int st = c.Stride();
    for (int y = std::max(0, y0); y < std::min(c.h, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(c.w, x0 + w); ++x) {
            uint32_t v = p[y * st + x];
            uint32_t a = v >> 24;
            if (!a) continue;
            double f = 1.0 + amount * (Fbm(x / sx, y / sy, octaves, seed) - 0.5) * 2.0;
            auto ch = [&](int sh) {
                double cc = ((v >> sh) & 255) * f;
                return static_cast<uint32_t>(std::min<double>(a, std::max(0.0, std::round(cc))));
            };
            p[y * st + x] = (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    c.Flush();
}

// Paints in layers: a gradient rim over the whole rectangle, the body inset by rw, a bevel stroked
// along the body's edge, a highlight line just inside the outer edge, and then optional grain.
// Each later layer draws over the earlier ones.
void BevelPanel(Canvas& c, double x, double y, double w, double h, double r, RGB body, RGB rim, double rw,
                uint32_t seed, double grain) {
    cairo_t* cr = c.cr;
    // Rim: a metallic gradient ring.
    RoundRect(cr, x, y, w, h, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + w * 0.3, y + h);
    AddStop(g, 0, Lighter(rim, 0.5));
    AddStop(g, 0.45, rim);
    AddStop(g, 1, Darker(rim, 0.5));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Body.
    RoundRect(cr, x + rw, y + rw, w - 2 * rw, h - 2 * rw, std::max(0.0, r - rw));
    g = cairo_pattern_create_linear(x, y, x, y + h);
    AddStop(g, 0, Lighter(body, 0.12));
    AddStop(g, 1, Darker(body, 0.25));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // Inner bevel: dark on top-left, light on bottom-right (sunken body).
    cairo_set_line_width(cr, 2);
    g = cairo_pattern_create_linear(x, y, x + w, y + h);
    AddStop(g, 0, {0, 0, 0}, 0.45);
    AddStop(g, 0.5, {0, 0, 0}, 0.0);
    AddStop(g, 1, {1, 1, 1}, 0.25);
    cairo_set_source(cr, g);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
    // Outer highlight line.
    RoundRect(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, r);
    cairo_set_line_width(cr, 1.2);
    g = cairo_pattern_create_linear(x, y, x + w, y + h);
    AddStop(g, 0, {1, 1, 1}, 0.55);
    AddStop(g, 0.6, {1, 1, 1}, 0.05);
    AddStop(g, 1, {0, 0, 0}, 0.5);
    cairo_set_source(cr, g);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
    // The origin is truncated and the size padded by one pixel, so partly covered edge pixels get
    // grain too.
    if (grain > 0)
        GrainRect(c, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w) + 1, static_cast<int>(h) + 1,
                  grain, 7, 7, seed, 3);
}

// Fills with base, then darkens and lightens the pixels. vertical picks which axis the streaks run
// along.
void WoodFill(Canvas& c, double x, double y, double w, double h, RGB base, uint32_t seed, bool vertical) {
    cairo_t* cr = c.cr;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    SetColor(cr, base);
    cairo_fill(cr);
    cairo_restore(cr);
    // Grain streaks: stretched noise.
    uint32_t* p = c.Pixels();
    int st = c.Stride();
    for (int yy = std::max(0, int(y)); yy < std::min(c.h, int(y + h)); ++yy)
        for (int xx = std::max(0, int(x)); xx < std::min(c.w, int(x + w)); ++xx) {
            uint32_t v = p[yy * st + xx];
            uint32_t a = v >> 24;
            if (!a) continue;
            double u = vertical ? xx : yy, t = vertical ? yy : xx;
            // u changes fast across the streaks and t slowly along them, which makes long streaks.
            // An inner fbm bends them sideways.
            double n = Fbm(u / 2.2 + Fbm(t / 60.0, u / 30.0, 2, seed + 7) * 6.0, t / 90.0, 4, seed);
            double ring = 0.5 + 0.5 * std::sin(n * 28.0);
            // Since n and ring are each in 0..1, f stays in 0.78..1.22.
            double f = 0.78 + 0.32 * n + 0.12 * ring;
            auto ch = [&](int sh) {
                double cc = ((v >> sh) & 255) * f;
                return static_cast<uint32_t>(std::min<double>(a, std::max(0.0, std::round(cc))));
            };
            p[yy * st + xx] = (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    c.Flush();
}

// A radial gradient, light in the centre and darker at the edges, followed by a coarse grain layer
// and a fine one.
void ParchmentFill(Canvas& c, double x, double y, double w, double h, uint32_t seed) {
    cairo_t* cr = c.cr;
    cairo_pattern_t* g = cairo_pattern_create_radial(x + w / 2, y + h / 2, std::min(w, h) * 0.2, x + w / 2,
                                                     y + h / 2, std::max(w, h) * 0.75);
    AddStop(g, 0, Lighter(pal::parchment, 0.25));
    AddStop(g, 0.7, pal::parchment);
    AddStop(g, 1, pal::parchmentDark);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    GrainRect(c, int(x), int(y), int(w) + 1, int(h) + 1, 0.10, 18, 18, seed, 5);
    GrainRect(c, int(x), int(y), int(w) + 1, int(h) + 1, 0.04, 1.5, 1.5, seed + 3, 2);
}

// A flat fill with a coarse and a fine grain layer, stronger than on parchment.
void StoneFill(Canvas& c, double x, double y, double w, double h, RGB base, uint32_t seed) {
    cairo_t* cr = c.cr;
    SetColor(cr, base);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    GrainRect(c, int(x), int(y), int(w) + 1, int(h) + 1, 0.22, 12, 12, seed, 5);
    GrainRect(c, int(x), int(y), int(w) + 1, int(h) + 1, 0.08, 1.2, 1.2, seed + 5, 2);
}

// ---- captions ------------------------------------------------------------------------
void DrawCaptionText(Canvas& c, FontId f, double px, double cx, double baseline, const std::string& text,
                     CaptionStyle style, double tracking, double bold) {
    // Centres on cx using the ink box's midpoint rather than the advance. Steps in order: an
    // outline stroke, a vertical gradient fill, an optional extra stroke for bold, then an inner
    // line for the gold styles.
    cairo_t* cr = c.cr;
    TextBox b = MeasureText(f, px, text, tracking);
    double x = cx - (b.x0 + b.x1) / 2;
    // At least 1.2 px: px 44 gives 4. The stroke is drawn at twice that because the fill covers
    // its inner half.
    double outline = std::max(1.2, px / 11.0);
    // Outline first, under the fill.
    cairo_save(cr);
    cairo_new_path(cr);
    TextPath(cr, f, px, x, baseline, text, tracking);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    RGB out = style == CS_INK ? Hex(0xf6e7c0) : (style == CS_SILVER ? Hex(0x141a38) : Hex(0x2a1405));
    double outA = style == CS_INK ? 0.55 : 0.95;
    cairo_set_line_width(cr, outline * 2);
    SetColor(cr, out, outA);
    cairo_stroke_preserve(cr);
    // The gradient spans from the top to the bottom of the ink in canvas coordinates, so every
    // style shades the same way whatever the size.
    double top = baseline + b.y0, bot = baseline + b.y1;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bot);
    switch (style) {
        case CS_GOLD:
            AddStop(g, 0, Hex(0xfff6c8));
            AddStop(g, 0.45, Hex(0xf2c85a));
            AddStop(g, 0.55, Hex(0xd89a2a));
            AddStop(g, 1, Hex(0xa86a18));
            break;
        case CS_GOLD_LIT:
            AddStop(g, 0, Hex(0xffffff));
            AddStop(g, 0.45, Hex(0xffe69a));
            AddStop(g, 0.55, Hex(0xffc040));
            AddStop(g, 1, Hex(0xe08a20));
            break;
        case CS_GOLD_PALE:
            // Drawn at four fifths of its light while hovered, a gold that
            // starts out this bright still reads lit; the usual gold's amber
            // foot went a dull brown that looked switched off.
            AddStop(g, 0, Hex(0xfffbe6));
            AddStop(g, 0.45, Hex(0xffeaa0));
            AddStop(g, 0.55, Hex(0xffd768));
            AddStop(g, 1, Hex(0xf2bc4c));
            break;
        case CS_SILVER:
            AddStop(g, 0, Hex(0xffffff));
            AddStop(g, 0.5, Hex(0xc8d4f0));
            AddStop(g, 1, Hex(0x8896c8));
            break;
        case CS_INK:
            AddStop(g, 0, Hex(0x4a2a10));
            AddStop(g, 1, Hex(0x24120a));
            break;
        case CS_WHITE:
            AddStop(g, 0, Hex(0xffffff));
            AddStop(g, 1, Hex(0xe8e4f4));
            break;
    }
    cairo_set_source(cr, g);
    if (bold > 0) {
        cairo_fill_preserve(cr);
        cairo_save(cr);
        // Under the identity matrix the bold width is in device pixels, regardless of the caller's
        // transform.
        cairo_identity_matrix(cr);
        cairo_set_line_width(cr, 2 * bold);
        cairo_stroke(cr);
        cairo_restore(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_pattern_destroy(g);
    // A thin upper highlight inside the letters.
    if (style == CS_GOLD || style == CS_GOLD_LIT || style == CS_GOLD_PALE) {
        // Clips to the letters and then strokes a copy shifted 0.6 right and 0.9 down, so only the
        // part of the shifted outline inside the letters shows. The final restore removes the
        // clip.
        cairo_new_path(cr);
        TextPath(cr, f, px, x, baseline, text, tracking);
        cairo_clip(cr);
        cairo_new_path(cr);
        TextPath(cr, f, px, x + 0.6, baseline + 0.9, text, tracking);
        cairo_set_line_width(cr, std::max(0.8, px / 26.0));
        SetColor(cr, Hex(0x7a4a10), 0.35);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

Canvas CaptionPicture(FontId f, double px, const std::string& text, CaptionStyle style, int padX, int padY,
                      double tracking) {
    TextBox b = MeasureText(f, px, text, tracking);
    // The canvas is the ink box plus padding. The width is rounded up to even, so w/2 is a whole
    // pixel.
    int w = static_cast<int>(std::ceil(b.Width())) + 2 * padX;
    int h = static_cast<int>(std::ceil(b.Height())) + 2 * padY;
    if (w % 2) ++w;
    Canvas c(w, h);
    // The baseline padY - y0 puts the top of the ink at padY. For y0 = -24 and padY = 8 the
    // baseline is 32.
    DrawCaptionText(c, f, px, w / 2.0, padY - b.y0, text, style, tracking);
    if (style == CS_GOLD_LIT)
        c.Glow(padY * 1.2, Hex(0xffc860), 0.55);
    else if (style != CS_INK)
        c.Shadow(1.5, 2, 2.5, {0, 0, 0}, 0.6);
    return c;
}

// Only shrinks: a 300-wide caption with maxW 240 at px 40 is redrawn at 32. Text that already fits
// keeps its size. It is centred vertically on cy by its ink box.
void FitCaption(Canvas& c, FontId f, double px, double cx, double cy, double maxW, const std::string& text,
                CaptionStyle style, double tracking) {
    TextBox b = MeasureText(f, px, text, tracking);
    if (b.Width() > maxW) {
        px *= maxW / b.Width();
        b = MeasureText(f, px, text, tracking);
    }
    DrawCaptionText(c, f, px, cx, cy - (b.y0 + b.y1) / 2, text, style, tracking);
}

// Rims floating captions with a halo at full alpha.
void FloatingCaptionRim(Canvas& c, double grow) { c.Halo(grow, Hex(kCaptionRimInk), 1.0); }

// ---- file writers and readers --------------------------------------------------------
namespace {
struct FileCloser {
    void operator()(FILE* f) const {
        if (f) fclose(f);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Divides by alpha with rounding: c = 64 and a = 128 give (16320 + 64) / 128 = 128. Zero alpha
// gives black and full alpha passes through. Bytes come out in R, G, B order, plus alpha when
// asked.
void Unpremultiply(uint32_t v, uint8_t* out, bool alpha) {
    uint32_t a = v >> 24;
    auto un = [&](uint32_t c) -> uint8_t {
        if (a == 0) return 0;
        if (a == 255) return static_cast<uint8_t>(c);
        return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
    };
    out[0] = un((v >> 16) & 255);
    out[1] = un((v >> 8) & 255);
    out[2] = un(v & 255);
    if (alpha) out[3] = static_cast<uint8_t>(a);
}
}  // namespace

void WritePNG(const Canvas& cc, const std::string& path, bool alpha) {
    // Pixels must flush the surface, which is not a const operation, hence the cast.
    Canvas& c = const_cast<Canvas&>(cc);
    uint32_t* p = c.Pixels();
    int st = c.Stride();
    FilePtr f(fopen(path.c_str(), "wb"));
    if (!f) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng errors longjmp back here, and the function throws after freeing its structures. The
    // FilePtr closes the file as the exception leaves.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG encoding failed: " + path);
    }
    png_init_io(png, f.get());
    png_set_compression_level(png, 6);
    // In RGB mode the alpha is dropped after unpremultiplying, so fully transparent pixels come
    // out black.
    png_set_IHDR(png, info, c.w, c.h, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    int bpp = alpha ? 4 : 3;
    std::vector<uint8_t> row(static_cast<size_t>(c.w) * bpp);
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) Unpremultiply(p[y * st + x], &row[static_cast<size_t>(x) * bpp], alpha);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

// Alpha is forced to full before unpremultiplying, so the stored colour bytes are used as they
// are.
void WriteJPEG(const Canvas& cc, const std::string& path, int quality) {
    Canvas& c = const_cast<Canvas&>(cc);
    uint32_t* p = c.Pixels();
    int st = c.Stride();
    FilePtr f(fopen(path.c_str(), "wb"));
    if (!f) throw std::runtime_error("cannot write " + path);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f.get());
    cinfo.image_width = static_cast<JDIMENSION>(c.w);
    cinfo.image_height = static_cast<JDIMENSION>(c.h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.optimize_coding = FALSE;
    cinfo.write_JFIF_header = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(c.w) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < c.w; ++x) {
            uint8_t px[4];
            Unpremultiply(p[y * st + x] | 0xFF000000u, px, false);
            row[x * 3] = px[0];
            row[x * 3 + 1] = px[1];
            row[x * 3 + 2] = px[2];
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
}

namespace {
// mgr must come first, so the err pointer libjpeg passes back can be cast to JpegErr.
struct JpegErr {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};
// Jumps back to ReadImageFile's setjmp, so a decoding error returns false instead of libjpeg's
// default fatal exit.
void JpegFail(j_common_ptr c) { longjmp(reinterpret_cast<JpegErr*>(c->err)->jump, 1); }
}  // namespace

// Identifies the format from its leading bytes rather than the file name. The result is
// premultiplied ARGB, w*h with no row padding, matching what Canvas stores. Anything that is
// neither PNG nor JPEG returns false.
bool ReadImageFile(const std::string& path, int& w, int& h, std::vector<uint32_t>& argb, bool& hasAlpha) {
    FilePtr f(fopen(path.c_str(), "rb"));
    if (!f) return false;
    unsigned char sig[8] = {};
    size_t n = fread(sig, 1, 8, f.get());
    if (n == 8 && !png_sig_cmp(sig, 0, 8)) {
        // The simplified libpng API reopens the file by path, so this handle is closed first.
        f.reset();
        png_image img;
        std::memset(&img, 0, sizeof img);
        img.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
        hasAlpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
        img.format = PNG_FORMAT_BGRA;
        w = static_cast<int>(img.width);
        h = static_cast<int>(img.height);
        std::vector<uint8_t> buf(PNG_IMAGE_SIZE(img));
        if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) return false;
        argb.assign(static_cast<size_t>(w) * h, 0);
        for (size_t i = 0; i < argb.size(); ++i) {
            uint32_t b = buf[i * 4], g = buf[i * 4 + 1], r = buf[i * 4 + 2], a = buf[i * 4 + 3];
            // Premultiplies with rounding: r = 200 and a = 128 give (25600 + 127) / 255 = 100.
            argb[i] = (a << 24) | ((r * a + 127) / 255 << 16) | ((g * a + 127) / 255 << 8) | ((b * a + 127) / 255);
        }
        return true;
    }
    if (n >= 2 && sig[0] == 0xFF && sig[1] == 0xD8) {
        // The signature read moved the file position, so it is rewound before libjpeg reads the
        // header.
        rewind(f.get());
        jpeg_decompress_struct cinfo;
        JpegErr err;
        cinfo.err = jpeg_std_error(&err.mgr);
        err.mgr.error_exit = JpegFail;
        if (setjmp(err.jump)) {
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, f.get());
        jpeg_read_header(&cinfo, TRUE);
        // Asks for RGB output, so greyscale JPEGs also arrive as three channels per pixel.
        cinfo.out_color_space = JCS_RGB;
        jpeg_start_decompress(&cinfo);
        w = static_cast<int>(cinfo.output_width);
        h = static_cast<int>(cinfo.output_height);
        argb.assign(static_cast<size_t>(w) * h, 0);
        std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
        while (cinfo.output_scanline < cinfo.output_height) {
            int y = static_cast<int>(cinfo.output_scanline);
            JSAMPROW r = row.data();
            jpeg_read_scanlines(&cinfo, &r, 1);
            for (int x = 0; x < w; ++x)
                argb[static_cast<size_t>(y) * w + x] =
                    0xFF000000u | (uint32_t(row[x * 3]) << 16) | (uint32_t(row[x * 3 + 1]) << 8) | row[x * 3 + 2];
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        hasAlpha = false;
        return true;
    }
    return false;
}

}  // namespace qab
