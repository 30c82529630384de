// Shared pieces of the game's art.
//
// Index: rune classes · gems and stones · landscapes · widgets
#include "artkit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

namespace qab {

// ---- rune classes -------------------------------------------------------------------
const RuneClass& RuneOf(int c) {
    // Each entry holds the class id, its name, its hue, the code point carved on it, and the gem
    // outline index passed to GemPath. Entry i sits at index i - 1, so RuneOf reads the table by
    // id. The outline indices run 0 to 9 and then repeat from the eleventh entry, so some classes
    // share a shape and are told apart only by hue and glyph.
    static const RuneClass kClasses[kRuneClasses] = {
        {1, "red", Hex(0xe0262e), 0x16A0, 0},       {2, "blue", Hex(0x2a66e8), 0x16A2, 1},
        {3, "green", Hex(0x22b04a), 0x16A6, 2},     {4, "yellow", Hex(0xf2c81c), 0x16A8, 3},
        {5, "violet", Hex(0x9a3ee0), 0x16B1, 4},    {6, "orange", Hex(0xf27418), 0x16B2, 5},
        {7, "cyan", Hex(0x1ec8e0), 0x16B7, 6},      {8, "pink", Hex(0xf060b0), 0x16B9, 7},
        {9, "pearl", Hex(0xd8dcec), 0x16BA, 8},     {10, "jade", Hex(0x12907a), 0x16BE, 9},
        {11, "copper", Hex(0xb06a34), 0x16C1, 1},   {12, "lime", Hex(0x9ae024), 0x16C3, 4},
        {13, "indigo", Hex(0x4636b0), 0x16C7, 3},   {14, "onyx", Hex(0x3c3c4c), 0x16C8, 0},
        {15, "gold", Hex(0xe8a82c), 0x16C9, 2},
    };
    // An id outside 1..kRuneClasses falls back to class 1 rather than failing, so RuneOf(0) and
    // RuneOf(99) both return the first entry.
    if (c < 1 || c > kRuneClasses) c = 1;
    return kClasses[c - 1];
}

// Maps a class id 1..15 to its number through the table. Any other id gives 0, and slot 0 of the
// table is never read by a valid id.
int BallNumberOf(int c) {
    static const int kBall[16] = {0, 14, 5, 11, 6, 4, 3, 7, 9, 15, 1, 13, 10, 12, 2, 8};
    return (c >= 1 && c <= 15) ? kBall[c] : 0;
}

// Encodes a code point as UTF-8 in one to three bytes. For example, 0x16A0 comes out as E1 9A A0:
// 0x16A0 >> 12 is 1, (0x16A0 >> 6) & 0x3F is 0x1A, and 0x16A0 & 0x3F is 0x20, each with its lead
// or continuation bits added.
std::string Utf8(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// ---- gems and stones -------------------------------------------------------------------
static void Polygon(cairo_t* cr, double cx, double cy, double r, int n, double rot, double round) {
    // Places the n corners evenly on a circle of radius r, starting at angle rot.
    std::vector<double> px, py;
    for (int i = 0; i < n; ++i) {
        double a = rot + 2 * M_PI * i / n;
        px.push_back(cx + std::cos(a) * r);
        py.push_back(cy + std::sin(a) * r);
    }
    cairo_new_sub_path(cr);
    // Each corner is cut at the fraction `round` of the way along both of its edges, and the two
    // cuts are joined by a curve whose two control points sit on the corner. With round 0 the
    // corners stay sharp, and larger values soften them more.
    for (int i = 0; i < n; ++i) {
        // p and q are the previous and next corners, wrapping around, so corner 0 is rounded
        // against corner n - 1.
        int p = (i + n - 1) % n, q = (i + 1) % n;
        double ax = px[i] + (px[p] - px[i]) * round, ay = py[i] + (py[p] - py[i]) * round;
        double bx = px[i] + (px[q] - px[i]) * round, by = py[i] + (py[q] - py[i]) * round;
        // Only the first cut needs a move_to. Every later cut is reached by a straight line along
        // the edge, and close_path draws the last edge back to the first cut.
        if (i == 0) cairo_move_to(cr, ax, ay);
        else cairo_line_to(cr, ax, ay);
        cairo_curve_to(cr, px[i], py[i], px[i], py[i], bx, by);
    }
    cairo_close_path(cr);
}

// Appends the outline for shape index `shape` to the current path without filling it, centred on
// (cx, cy) with nominal radius r. The per-shape factors, such as 1.02, 1.06 and 1.12, bring the
// polygons to roughly the same visual size as the circle. Any index above 8 draws the cushion.
void GemPath(cairo_t* cr, int shape, double cx, double cy, double r) {
    switch (shape) {
        // new_sub_path stops cairo_arc from joining a line from whatever current point the path
        // already has.
        case 0: cairo_new_sub_path(cr); cairo_arc(cr, cx, cy, r, 0, 2 * M_PI); break;
        case 1: RoundRect(cr, cx - r * 0.9, cy - r * 0.9, r * 1.8, r * 1.8, r * 0.35); break;
        case 2: Polygon(cr, cx, cy, r * 1.02, 6, -M_PI / 2, 0.18); break;
        case 3: Polygon(cr, cx, cy, r * 1.06, 4, -M_PI / 2, 0.16); break;
        case 4: Polygon(cr, cx, cy, r, 8, M_PI / 8, 0.15); break;
        case 5: {  // shield
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx - r * 0.88, cy - r * 0.8);
            cairo_curve_to(cr, cx - r * 0.3, cy - r * 0.98, cx + r * 0.3, cy - r * 0.98, cx + r * 0.88, cy - r * 0.8);
            cairo_curve_to(cr, cx + r * 0.95, cy + r * 0.1, cx + r * 0.5, cy + r * 0.7, cx, cy + r);
            cairo_curve_to(cr, cx - r * 0.5, cy + r * 0.7, cx - r * 0.95, cy + r * 0.1, cx - r * 0.88, cy - r * 0.8);
            cairo_close_path(cr);
            break;
        }
        // The path is kept in device coordinates when it is built, so the squash to 0.82 of the
        // width stays in the path after cairo_restore undoes the transform. The result is r * 0.82
        // wide and r tall.
        case 6: {  // oval, taller than wide
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, 0.82, 1.0);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
            cairo_restore(cr);
            break;
        }
        // The triangle is moved down by 0.12r so that its centroid, rather than its circumscribed
        // centre, lands near the middle of the cell.
        case 7: Polygon(cr, cx, cy + r * 0.12, r * 1.12, 3, -M_PI / 2, 0.22); break;
        case 8: Polygon(cr, cx, cy + r * 0.04, r * 1.02, 5, -M_PI / 2, 0.18); break;
        default: {  // cushion
            cairo_new_sub_path(cr);
            double k = r * 0.92, b = r * 1.08;
            cairo_move_to(cr, cx - k, cy - k);
            cairo_curve_to(cr, cx - k * 0.3, cy - b, cx + k * 0.3, cy - b, cx + k, cy - k);
            cairo_curve_to(cr, cx + b, cy - k * 0.3, cx + b, cy + k * 0.3, cx + k, cy + k);
            cairo_curve_to(cr, cx + k * 0.3, cy + b, cx - k * 0.3, cy + b, cx - k, cy + k);
            cairo_curve_to(cr, cx - b, cy + k * 0.3, cx - b, cy - k * 0.3, cx - k, cy - k);
            cairo_close_path(cr);
        }
    }
}

// Builds the path of one glyph with its ink box centred on (cx, cy). TextPath is placed at the
// offset that moves the box midpoint ((x0 + x1) / 2, (y0 + y1) / 2) onto the target point. The
// path is left unfilled for the caller.
void GlyphPath(cairo_t* cr, FontId f, uint32_t cp, double px, double cx, double cy) {
    std::string s = Utf8(cp);
    TextBox b = MeasureText(f, px, s);
    TextPath(cr, f, px, cx - (b.x0 + b.x1) / 2, cy - (b.y0 + b.y1) / 2, s);
}

// Fills 24 glyphs evenly around a circle, starting at the top and going clockwise. Each glyph is
// rotated by its own angle, so its upright points away from the centre.
void RuneRing(cairo_t* cr, double cx, double cy, double r, double px, RGB colour, double alpha) {
    for (int i = 0; i < 24; ++i) {
        const double a = i * 2 * M_PI / 24;
        cairo_save(cr);
        // (sin a, -cos a) puts a = 0 at the top of the circle instead of at the right.
        cairo_translate(cr, cx + std::sin(a) * r, cy - std::cos(a) * r);
        cairo_rotate(cr, a);
        cairo_new_path(cr);
        // The offsets (i * 7) % 41 stay within 0..40. Because 7 and 41 share no factor, all 24
        // positions get different glyphs. For example, i = 6 gives 42 % 41 = 1.
        GlyphPath(cr, F_RUNIC, 0x16A0 + static_cast<uint32_t>((i * 7) % 41), px, 0, 0);
        SetColor(cr, colour, alpha);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// Makes a glyph look engraved by filling three copies in order, each one covering the last. First
// comes a pale copy shifted down-right by d, then a dark copy shifted up-left by 0.4d, then the
// groove colour centred. Only the rims of the first two copies stay visible, so changing the order
// would hide the effect.
void CarveGlyph(cairo_t* cr, FontId f, uint32_t cp, double px, double cx, double cy, RGB groove, double d) {
    cairo_save(cr);
    cairo_new_path(cr);
    GlyphPath(cr, f, cp, px, cx + d, cy + d);
    SetColor(cr, {1, 1, 1}, 0.45);
    cairo_fill(cr);
    cairo_new_path(cr);
    GlyphPath(cr, f, cp, px, cx - d * 0.4, cy - d * 0.4);
    SetColor(cr, {0, 0, 0}, 0.5);
    cairo_fill(cr);
    cairo_new_path(cr);
    GlyphPath(cr, f, cp, px, cx, cy);
    SetColor(cr, groove, 0.95);
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {
// File-local callback that DrawGem reports each gem to. It stays empty until SetRuneGemProbe is
// called.
RuneGemProbe runeGemProbe;
}  // namespace

void SetRuneGemProbe(RuneGemProbe probe) { runeGemProbe = std::move(probe); }

// Reports a gem's class, centre and radius in device space when a probe is set, and does nothing
// otherwise. The radius goes in as the vector (r, 0) and comes back as its length, which keeps it
// correct under a scale or rotation of the user transform.
void NoteRuneGem(cairo_t* cr, int cls, double cx, double cy, double r) {
    if (!runeGemProbe) return;
    double zero = 0;
    cairo_user_to_device(cr, &cx, &cy);
    cairo_user_to_device_distance(cr, &r, &zero);
    runeGemProbe(cls, cx, cy, std::hypot(r, zero));
}

// Paints a cut gem for the class, in layers inside one save/restore: body, rim, table facet, lower
// reflection, carved glyph, highlight and sparkle. The gem is centred in the square cell at (x, y)
// with side `size`. The gem is reported to the probe before any drawing.
void DrawGem(Canvas& c, double x, double y, double size, const RuneClass& rc, uint32_t seed) {
    (void)seed;
    cairo_t* cr = c.cr;
    double s = size, cx = x + s / 2, cy = y + s / 2, r = s * 0.455;
    NoteRuneGem(cr, rc.id, cx, cy, r);
    RGB hue = rc.hue;
    cairo_save(cr);
    // Body.
    cairo_new_path(cr);
    GemPath(cr, rc.shape, cx, cy, r);
    // The gradient's bright focus sits up and to the left of the centre, and its outer circle
    // reaches 1.15r. The darkest stop therefore falls just outside the outline, and the edge shows
    // only a deep shade of the hue.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r * 1.15);
    AddStop(g, 0, Lighter(hue, 0.6));
    AddStop(g, 0.45, hue);
    AddStop(g, 1, Darker(hue, 0.6));
    cairo_set_source(cr, g);
    // fill_preserve keeps the outline so the rim stroke below traces the same path.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    // Dark rim.
    cairo_set_line_width(cr, std::max(1.0, s * 0.05));
    SetColor(cr, Darker(hue, 0.65), 0.95);
    cairo_stroke(cr);
    // Table facet and its light edge.
    cairo_new_path(cr);
    // The table facet is the same shape at 0.7r, raised slightly by 0.04r.
    GemPath(cr, rc.shape, cx, cy - r * 0.04, r * 0.7);
    g = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    AddStop(g, 0, Lighter(hue, 0.35), 0.55);
    AddStop(g, 1, Darker(hue, 0.25), 0.35);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, std::max(0.7, s * 0.025));
    g = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    AddStop(g, 0, {1, 1, 1}, 0.55);
    AddStop(g, 1, {1, 1, 1}, 0.05);
    cairo_set_source(cr, g);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
    // Reflected light along the lower edge.
    cairo_new_path(cr);
    // Clipping to the full gem outline keeps the large circle below the centre inside the gem, so
    // only its top arc shows, as a light band along the lower edge.
    GemPath(cr, rc.shape, cx, cy, r);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + r * 1.55, r * 0.95, 0, 2 * M_PI);
    SetColor(cr, Lighter(hue, 0.5), 0.3);
    cairo_fill(cr);
    // reset_clip drops every clip, not only the gem's. The outer cairo_save at the start of
    // DrawGem brings back any clip the caller had when the function ends.
    cairo_reset_clip(cr);
    // Carved glyph.
    RGB groove = Darker(hue, 0.72);
    // Class 14 gets a fixed groove colour in place of the darkened hue used by every other class.
    if (rc.id == 14) groove = Hex(0xb8c0e0);
    // The glyph is carved only when the class has a non-zero code point. The glyph size and the
    // shadow offset both scale with the cell, and the offset never falls below 0.6.
    if (rc.glyph) CarveGlyph(cr, F_RUNIC, rc.glyph, s * 0.6, cx, cy + s * 0.01, groove, std::max(0.6, s / 40.0));
    // Specular highlight.
    cairo_save(cr);
    // The highlight is a radial fade squashed to half height and tilted, which makes an oval glint
    // above and to the left of the centre.
    cairo_translate(cr, cx - r * 0.42, cy - r * 0.5);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, 1.0, 0.5);
    g = cairo_pattern_create_radial(0, 0, 0, 0, 0, r * 0.36);
    AddStop(g, 0, {1, 1, 1}, 0.9);
    AddStop(g, 1, {1, 1, 1}, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, r * 0.36, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    // A tiny sparkle.
    Star(cr, cx + r * 0.45, cy - r * 0.45, s * 0.07, s * 0.018, 4);
    SetColor(cr, {1, 1, 1}, 0.8);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Paints a rough cobble in the cell, either tinted by the class and carved with its glyph, or with
// a fixed base colour and no glyph when rc is null. Every random draw comes from one Rng in a
// fixed order: outline, then cracks. Inserting a draw earlier changes every later shape for the
// same seed.
void DrawStone(Canvas& c, double x, double y, double size, const RuneClass* rc, uint32_t seed) {
    cairo_t* cr = c.cr;
    double s = size, cx = x + s / 2, cy = y + s / 2, r = s * 0.46;
    Rng rng(seed);
    RGB base = rc ? Mix(pal::stone, rc->hue, 0.3) : Hex(0x7c7a78);
    cairo_save(cr);
    // Irregular cobble outline.
    const int n = 11;
    std::vector<double> px(n), py(n);
    for (int i = 0; i < n; ++i) {
        // Eleven corner points, each jittered by up to 0.12 rad in angle and to 0.90–1.02 of r in
        // radius. The y values are squashed to 0.97.
        double a = 2 * M_PI * i / n + rng.Range(-0.12, 0.12);
        double rr = r * rng.Range(0.9, 1.02);
        px[i] = cx + std::cos(a) * rr;
        py[i] = cy + std::sin(a) * rr * 0.97;
    }
    // The outline is rebuilt from the stored points each time it is needed, because fill, clip and
    // stroke each use up the path. It runs from edge midpoint to edge midpoint, with each corner
    // as both control points, which gives a smooth closed blob through no corner.
    auto outline = [&]() {
        cairo_new_path(cr);
        for (int i = 0; i < n; ++i) {
            int q = (i + 1) % n;
            double mx = (px[i] + px[q]) / 2, my = (py[i] + py[q]) / 2;
            if (i == 0) cairo_move_to(cr, (px[n - 1] + px[0]) / 2, (py[n - 1] + py[0]) / 2);
            cairo_curve_to(cr, px[i], py[i], px[i], py[i], mx, my);
        }
        cairo_close_path(cr);
    };
    outline();
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r * 1.2);
    AddStop(g, 0, Lighter(base, 0.45));
    AddStop(g, 0.55, base);
    AddStop(g, 1, Darker(base, 0.55));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    // Pitted surface.
    {
        // Grain is put on a full-size copy of the canvas. The copy is then painted back with the
        // SOURCE operator through the stone's outline, so only pixels inside the stone are
        // replaced and the rest of the canvas is left as it was.
        Canvas tmp(c.w, c.h);
        cairo_set_source_surface(tmp.cr, c.surface, 0, 0);
        cairo_paint(tmp.cr);
        tmp.Grain(0.28, s / 9.0, seed, 4);
        cairo_save(cr);
        outline();
        cairo_clip(cr);
        cairo_set_source_surface(cr, tmp.surface, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_save(cr);
    outline();
    cairo_set_line_width(cr, std::max(1.0, s * 0.045));
    SetColor(cr, Darker(base, 0.7), 0.9);
    cairo_stroke(cr);
    // Cracks.
    cairo_set_line_width(cr, std::max(0.6, s * 0.022));
    // Two cracks start on a random point at 0.95r. Each takes three steps that close 30% of the
    // remaining distance to the centre, plus up to 6% of the cell of jitter.
    for (int k = 0; k < 2; ++k) {
        double a = rng.Range(0, 2 * M_PI);
        double x0 = cx + std::cos(a) * r * 0.95, y0 = cy + std::sin(a) * r * 0.95;
        cairo_move_to(cr, x0, y0);
        double xx = x0, yy = y0;
        for (int j = 0; j < 3; ++j) {
            xx += (cx - xx) * 0.3 + rng.Range(-s * 0.06, s * 0.06);
            yy += (cy - yy) * 0.3 + rng.Range(-s * 0.06, s * 0.06);
            cairo_line_to(cr, xx, yy);
        }
        SetColor(cr, Darker(base, 0.75), 0.7);
        cairo_stroke(cr);
    }
    if (rc) {
        // The groove is the darkened class hue mixed 35% toward the darkened stone base, so the
        // glyph reads as cut into the tinted stone.
        RGB groove = Mix(Darker(rc->hue, 0.35), Darker(base, 0.6), 0.35);
        CarveGlyph(cr, F_RUNIC, rc->glyph, s * 0.56, cx, cy + s * 0.01, groove, std::max(0.6, s / 40.0));
    }
    cairo_restore(cr);
}

// ---- landscapes ---------------------------------------------------------------------
Scene SceneVariant(int n) {
    Scene s;
    // The double modulo maps any n, negative ones included, into 0..5. For example, n = -1 gives
    // ((-1 % 6) + 6) % 6 = 5, the winter night case, and n = 7 gives case 1.
    switch (((n % 6) + 6) % 6) {
        case 0:
            // Case 0 only sets colours, so every other field keeps its Scene default.
            s.skyTop = Hex(0x080c2a); s.skyHorizon = Hex(0x3a3a82);
            s.hillFar = Hex(0x28305e); s.hillNear = Hex(0x0c1026);
            break;
        case 1:  // violet dusk
            s.skyTop = Hex(0x140a30); s.skyHorizon = Hex(0x8a4a8a);
            s.hillFar = Hex(0x40285a); s.hillNear = Hex(0x140c22);
            s.moonX = 0.22; s.moonY = 0.26; s.castleX = 0.7;
            s.menhirs = 5; s.landmarkX = 0.32;
            break;
        case 2:  // teal moonlit lake
            s.skyTop = Hex(0x06142a); s.skyHorizon = Hex(0x2a6a80);
            s.hillFar = Hex(0x1a3a50); s.hillNear = Hex(0x081420);
            s.water = true; s.horizon = 0.58; s.castleX = 0.62; s.moonX = 0.3;
            break;
        case 3:  // warm sunset over the hills
            s.skyTop = Hex(0x1c1440); s.skyHorizon = Hex(0xe09050);
            s.hillFar = Hex(0x5a3250); s.hillNear = Hex(0x1a1020);
            s.stars = false; s.moonR = 30; s.moonX = 0.82; s.moonY = 0.14; s.castleX = 0.4;
            s.houses = 6; s.landmarkX = 0.72;
            break;
        case 4:  // misty forest, no castle
            s.skyTop = Hex(0x0a1430); s.skyHorizon = Hex(0x4a6a8a);
            s.hillFar = Hex(0x2a4260); s.hillNear = Hex(0x0a1622);
            s.castle = false; s.ridges = 4; s.moonX = 0.5; s.moonY = 0.18; s.moonR = 46;
            s.tower = true; s.landmarkX = 0.24;
            break;
        default:  // winter night
            s.skyTop = Hex(0x0a1030); s.skyHorizon = Hex(0x6a7aa8);
            s.hillFar = Hex(0x8a9ac0); s.hillNear = Hex(0x2a3458);
            s.castleX = 0.2; s.moonX = 0.72; s.water = false;
            s.houses = 4; s.landmarkX = 0.62;
            break;
    }
    return s;
}

// Height of a ridge line at x in screen y, which grows downward. Larger noise values lift the line
// above `base`, with amp scaling the rise. The noise is offset by 0.25 so the line sits around
// base rather than wholly above it. `period` sets the horizontal stretch of the noise.
static double Ridge(double x, double base, double amp, double period, uint32_t seed) {
    return base - amp * (Fbm(x / period, 0.5, 4, seed) - 0.25);
}

// Draws a castle silhouette standing on groundY, with lit windows, in the colour `body`. All sizes
// are multiples of scale: the curtain wall is 68 units wide and 30 units high. The castle uses 14
// draws from the caller's rng whatever it draws.
static void Castle(cairo_t* cr, double cx, double groundY, double scale, RGB body, RGB window, Rng& rng) {
    SetColor(cr, body);
    // Each tower is a block w wide and h tall centred on x. It is topped either by a cone 1.5w
    // high with a spire line, or by crenellations w/8 wide set every w/4.
    auto tower = [&](double x, double w, double h, bool cone) {
        cairo_rectangle(cr, x - w / 2, groundY - h, w, h);
        cairo_fill(cr);
        if (cone) {
            cairo_move_to(cr, x - w * 0.65, groundY - h);
            cairo_line_to(cr, x, groundY - h - w * 1.5);
            cairo_line_to(cr, x + w * 0.65, groundY - h);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_set_line_width(cr, scale * 0.8);
            cairo_move_to(cr, x, groundY - h - w * 1.5);
            cairo_line_to(cr, x, groundY - h - w * 1.5 - 6 * scale);
            cairo_stroke(cr);
        } else {
            // The -0.5 stops a last merlon from starting right at the tower's right edge because
            // of rounding.
            for (double bx = x - w / 2; bx < x + w / 2 - 0.5; bx += w / 4) {
                cairo_rectangle(cr, bx, groundY - h - 3 * scale, w / 8, 3 * scale);
                cairo_fill(cr);
            }
        }
    };
    double s = scale;
    cairo_rectangle(cr, cx - 34 * s, groundY - 30 * s, 68 * s, 30 * s);  // curtain wall
    cairo_fill(cr);
    for (double bx = cx - 34 * s; bx < cx + 34 * s; bx += 6 * s) {
        cairo_rectangle(cr, bx, groundY - 33 * s, 3 * s, 3 * s);
        cairo_fill(cr);
    }
    tower(cx - 34 * s, 12 * s, 48 * s, true);
    tower(cx + 34 * s, 12 * s, 44 * s, true);
    tower(cx - 8 * s, 16 * s, 70 * s, true);
    tower(cx + 12 * s, 12 * s, 56 * s, false);
    // Warm windows with a soft glow.
    for (int i = 0; i < 7; ++i) {
        double wx = cx + rng.Range(-36, 36) * s, wy = groundY - rng.Range(12, 60) * s;
        if (std::fabs(wx - cx + 8 * s) > 8 * s && wy < groundY - 32 * s) continue;
        RadialGlow(cr, wx + s, wy + 1.5 * s, 6 * s, window, 0.45);
        SetColor(cr, window);
        cairo_rectangle(cr, wx, wy, 2 * s, 3 * s);
        cairo_fill(cr);
        // The body colour is set again so the source after the loop matches what the tower lambda
        // expects.
        SetColor(cr, body);
    }
}

// Adds three stacked triangles and a trunk to the path and fills them with the current source in
// one go. The tiers widen downward: 0.55, 0.77 and 0.99 of 0.38h. With k = 0 the top tier spans
// groundY - h to groundY - 0.48h, and the lowest ends at groundY - 0.12h, where the trunk begins.
static void Pine(cairo_t* cr, double x, double groundY, double h) {
    double w = h * 0.38;
    for (int k = 0; k < 3; ++k) {
        double top = groundY - h + k * h * 0.22, bot = groundY - h * 0.12 - (2 - k) * h * 0.18;
        double ww = w * (0.55 + 0.22 * k);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + ww / 2, bot);
        cairo_line_to(cr, x - ww / 2, bot);
        cairo_close_path(cr);
    }
    cairo_rectangle(cr, x - h * 0.025, groundY - h * 0.14, h * 0.05, h * 0.14);
    cairo_fill(cr);
}

// Paints a whole night landscape in back-to-front order, each layer covering the ones before it:
// sky, clouds, stars, moon, ridges with the castle and mist, water, landmarks, foreground forest,
// fireflies, vignette and grain. One Rng drives every random choice in that order, so the same
// scene and seed always give the same picture. Changing a flag that adds or skips draws, such as
// castle, water or forest, changes everything drawn after it.
void PaintLandscape(Canvas& c, const Scene& s, uint32_t seed) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h, hz = H * s.horizon;
    Rng rng(seed);
    // Sky.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, hz);
    AddStop(g, 0, s.skyTop);
    AddStop(g, 0.65, Mix(s.skyTop, s.skyHorizon, 0.55));
    AddStop(g, 1, s.skyHorizon);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Soft clouds.
    for (int i = 0; i < 7; ++i) {
        double cx = rng.Range(0, W), cy = rng.Range(H * 0.08, hz * 0.8), rw = rng.Range(W * 0.12, W * 0.3);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1.0, rng.Range(0.12, 0.22));
        g = cairo_pattern_create_radial(0, 0, 0, 0, 0, rw);
        RGB cl = Lighter(s.skyHorizon, 0.25);
        AddStop(g, 0, cl, 0.16);
        AddStop(g, 1, cl, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, 0, 0, rw, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }
    // Stars.
    if (s.stars) {
        // The star count scales with the sky area at one star per 1800 px². For example, an
        // 800×600 canvas with horizon 0.58 has hz = 348, which gives 800 * 348 / 1800 = 154 stars.
        // Each star's alpha fades toward the horizon.
        int count = static_cast<int>(W * hz / 1800);
        for (int i = 0; i < count; ++i) {
            double x = rng.Range(0, W), y = rng.Range(0, hz * 0.92);
            double fade = 1.0 - y / hz;
            double a = rng.Range(0.25, 1.0) * fade;
            double r = rng.Range(0.4, 1.2);
            // About 6% of the stars also get a glow and a four-point flare under the dot.
            if (rng.Uniform() < 0.06) {
                RadialGlow(cr, x, y, r * 6, Hex(0xdde6ff), a * 0.5);
                Star(cr, x, y, r * 4, r * 0.6, 4);
                SetColor(cr, Hex(0xffffff), a * 0.8);
                cairo_fill(cr);
            }
            SetColor(cr, Hex(0xf4f4ff), a);
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    // Moon.
    if (s.moonR > 0) {
        // The moon's radius scales with width against an 800 px reference, so moonR is in
        // reference pixels.
        double mx = W * s.moonX, my = H * s.moonY, mr = s.moonR * (W / 800.0);
        RadialGlow(cr, mx, my, mr * 6, Lighter(s.skyHorizon, 0.5), 0.35);
        RadialGlow(cr, mx, my, mr * 2.2, pal::moon, 0.4);
        g = cairo_pattern_create_radial(mx - mr * 0.3, my - mr * 0.3, mr * 0.1, mx, my, mr);
        AddStop(g, 0, Hex(0xfffff4));
        AddStop(g, 1, Hex(0xe8e0c0));
        cairo_set_source(cr, g);
        cairo_arc(cr, mx, my, mr, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        for (int i = 0; i < 5; ++i) {
            double a = rng.Range(0, 2 * M_PI), d = rng.Range(0, mr * 0.6);
            SetColor(cr, Hex(0xb8b090), 0.25);
            cairo_arc(cr, mx + std::cos(a) * d, my + std::sin(a) * d, rng.Range(mr * 0.08, mr * 0.2), 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    // Mountain ridges, far to near.
    double castleGround = 0;
    // t runs from 0 for the farthest ridge to 1 for the nearest, and a lone ridge counts as
    // nearest. Far ridges sit 0.12H above the horizon with more height and longer waves, and are
    // mixed toward the sky colour. Near ridges sit 0.04H below it and move toward hillNear.
    for (int k = 0; k < s.ridges; ++k) {
        double t = s.ridges > 1 ? static_cast<double>(k) / (s.ridges - 1) : 1.0;
        double base = hz - H * 0.12 * (1 - t) + H * 0.04 * t;
        double amp = H * (0.2 - 0.12 * t);
        double period = W * (0.35 - 0.15 * t);
        RGB col = Mix(Mix(s.hillFar, s.skyHorizon, 0.45 * (1 - t)), s.hillNear, t * 0.6);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, H);
        // The line is sampled every 4 px up to W + 4, so the last segment passes the right edge
        // before the shape closes along the bottom.
        for (double x = 0; x <= W + 4; x += 4) cairo_line_to(cr, x, Ridge(x, base, amp, period, seed + k * 17));
        cairo_line_to(cr, W, H);
        cairo_close_path(cr);
        g = cairo_pattern_create_linear(0, base - amp, 0, H);
        AddStop(g, 0, Lighter(col, 0.08));
        AddStop(g, 0.5, col);
        AddStop(g, 1, Darker(col, 0.3));
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // The castle stands on the second-nearest ridge, or on the only one. Its ground comes from
        // the same Ridge call as the line just filled, so it sits on the silhouette. It is drawn
        // before the nearer ridges so that they cover its foot.
        if (k == s.ridges - 2 || (s.ridges == 1 && k == 0)) {
            castleGround = Ridge(W * s.castleX, base, amp, period, seed + k * 17);
            if (s.castle) {
                double sc = W / 800.0 * 1.1;
                Castle(cr, W * s.castleX, castleGround + 4 * sc, sc, Darker(col, 0.35), Hex(0xffd27a), rng);
            }
        }
        // Mist between the ridges.
        if (s.mist && k < s.ridges - 1) {
            g = cairo_pattern_create_linear(0, base - amp * 0.2, 0, base + H * 0.08);
            AddStop(g, 0, Lighter(s.skyHorizon, 0.3), 0);
            AddStop(g, 0.6, Lighter(s.skyHorizon, 0.3), 0.18);
            AddStop(g, 1, Lighter(s.skyHorizon, 0.3), 0);
            cairo_set_source(cr, g);
            cairo_rectangle(cr, 0, base - amp * 0.2, W, H * 0.3);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
    }
    // Water with the moon's reflection.
    if (s.water) {
        double top = hz + H * 0.1;
        g = cairo_pattern_create_linear(0, top, 0, H);
        AddStop(g, 0, Mix(s.skyHorizon, s.hillNear, 0.3));
        AddStop(g, 1, Darker(s.skyTop, 0.2));
        cairo_set_source(cr, g);
        cairo_rectangle(cr, 0, top, W, H - top);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        double mx = W * s.moonX;
        // Streaks are spaced 4–9 px apart and centred under the moon's x. They grow longer, spread
        // wider and fade toward the bottom of the water.
        for (double y = top + 3; y < H; y += rng.Range(4, 9)) {
            double len = rng.Range(10, 60) * (1 + (y - top) / H * 2) * (W / 800.0);
            double off = rng.Range(-20, 20) * (1 + (y - top) / (H - top) * 2);
            SetColor(cr, pal::moon, 0.35 * (1 - (y - top) / (H - top) * 0.6));
            cairo_rectangle(cr, mx + off - len / 2, y, len, 1.2);
            cairo_fill(cr);
        }
    }
    // Landmarks on the near middle ground.
    {
        double ground = hz + H * 0.05;
        double sc = W / 800.0;
        double lx = W * s.landmarkX;
        RGB sil = Darker(s.hillNear, 0.2);
        if (s.tower) {
            SetColor(cr, sil);
            cairo_move_to(cr, lx - 14 * sc, ground);
            cairo_line_to(cr, lx - 10 * sc, ground - 110 * sc);
            cairo_line_to(cr, lx + 10 * sc, ground - 110 * sc);
            cairo_line_to(cr, lx + 14 * sc, ground);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_move_to(cr, lx - 16 * sc, ground - 108 * sc);
            cairo_line_to(cr, lx, ground - 150 * sc);
            cairo_line_to(cr, lx + 16 * sc, ground - 108 * sc);
            cairo_close_path(cr);
            cairo_fill(cr);
            RadialGlow(cr, lx, ground - 90 * sc, 18 * sc, Hex(0xffd27a), 0.6);
            SetColor(cr, Hex(0xffe0a0));
            cairo_rectangle(cr, lx - 2.5 * sc, ground - 96 * sc, 5 * sc, 8 * sc);
            cairo_fill(cr);
        }
        for (int i = 0; i < s.houses; ++i) {
            // Houses are spaced 26 units apart from lx - houses/2 * 26, so with four houses the
            // offsets are -2, -1, 0 and 1 times 26. Each is jittered in place and size.
            double hx = lx + (i - s.houses / 2.0) * 26 * sc + rng.Range(-4, 4) * sc;
            double hw = rng.Range(16, 24) * sc, hh = rng.Range(12, 18) * sc;
            double gy = ground + rng.Range(-3, 3) * sc;
            SetColor(cr, sil);
            cairo_rectangle(cr, hx - hw / 2, gy - hh, hw, hh);
            cairo_fill(cr);
            cairo_move_to(cr, hx - hw * 0.62, gy - hh);
            cairo_line_to(cr, hx, gy - hh - hw * 0.55);
            cairo_line_to(cr, hx + hw * 0.62, gy - hh);
            cairo_close_path(cr);
            cairo_fill(cr);
            RadialGlow(cr, hx, gy - hh * 0.5, 9 * sc, Hex(0xffc860), 0.5);
            SetColor(cr, Hex(0xffd890));
            cairo_rectangle(cr, hx - 2 * sc, gy - hh * 0.65, 4 * sc, 4 * sc);
            cairo_fill(cr);
        }
        for (int i = 0; i < s.menhirs; ++i) {
            // Menhirs lie on a half-ellipse of angles from 0.15π to 0.85π in front of lx. The
            // middle ones are higher up and taller, because the height factor grows with sin a.
            // The max(1, …) keeps a single menhir from dividing by zero, which puts it at 0.15π.
            double a = M_PI * (0.15 + 0.7 * i / std::max(1, s.menhirs - 1));
            double mx = lx - std::cos(a) * 90 * sc, my = ground + 10 * sc - std::sin(a) * 14 * sc;
            double mh = rng.Range(40, 62) * sc * (0.8 + 0.4 * std::sin(a)), mw = mh * 0.32;
            cairo_move_to(cr, mx - mw / 2, my);
            cairo_line_to(cr, mx - mw * 0.42, my - mh * 0.9);
            cairo_curve_to(cr, mx - mw * 0.3, my - mh * 1.02, mx + mw * 0.3, my - mh * 1.02, mx + mw * 0.42,
                           my - mh * 0.9);
            cairo_line_to(cr, mx + mw / 2, my);
            cairo_close_path(cr);
            cairo_pattern_t* mg = cairo_pattern_create_linear(mx - mw / 2, 0, mx + mw / 2, 0);
            AddStop(mg, 0, Lighter(sil, 0.18));
            AddStop(mg, 1, Darker(sil, 0.3));
            cairo_set_source(cr, mg);
            cairo_fill(cr);
            cairo_pattern_destroy(mg);
            // Menhir i carries the glyph of class 1 + i % kRuneClasses, so the classes repeat in
            // id order.
            const RuneClass& rc = RuneOf(1 + i % kRuneClasses);
            RadialGlow(cr, mx, my - mh * 0.55, mw * 0.9, rc.hue, 0.55);
            cairo_new_path(cr);
            GlyphPath(cr, F_RUNIC, rc.glyph, mw * 0.8, mx, my - mh * 0.55);
            SetColor(cr, Lighter(rc.hue, 0.5), 0.9);
            cairo_fill(cr);
        }
    }
    // Foreground hill with a pine forest.
    double fgBase = s.water ? H * 0.93 : H * 0.86;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, H);
    for (double x = 0; x <= W + 4; x += 4) cairo_line_to(cr, x, Ridge(x, fgBase, H * 0.07, W * 0.3, seed + 99));
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    SetColor(cr, Darker(s.hillNear, 0.35));
    cairo_fill(cr);
    if (s.forest) {
        SetColor(cr, Darker(s.hillNear, 0.5));
        for (double x = -10; x < W + 10; x += rng.Range(7, 22) * (W / 800.0)) {
            // With water, trees are left out of the middle half of the width, which keeps the
            // moon's reflection clear. Each tree is planted 6 px below the hill line so no gap
            // shows under its trunk.
            if (s.water && x > W * 0.25 && x < W * 0.75) continue;
            double gy = Ridge(x, fgBase, H * 0.07, W * 0.3, seed + 99) + 6;
            Pine(cr, x, gy, rng.Range(30, 75) * (H / 600.0));
        }
    }
    // Fireflies and a gentle vignette.
    for (int i = 0; i < 20; ++i) {
        double x = rng.Range(0, W), y = rng.Range(H * 0.7, H);
        RadialGlow(cr, x, y, 4, Hex(0xfff0a0), rng.Range(0.2, 0.6));
    }
    // The vignette is clear inside 0.35 of the shorter side and darkens to 0.45 alpha at 0.75 of
    // the longer side. Black is painted over everything drawn so far.
    g = cairo_pattern_create_radial(W / 2, H / 2, std::min(W, H) * 0.35, W / 2, H / 2, std::max(W, H) * 0.75);
    AddStop(g, 0, {0, 0, 0}, 0);
    AddStop(g, 1, {0, 0, 0}, 0.45);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    c.Grain(0.05, 2.0, seed + 5, 2);
}

// ---- widgets -----------------------------------------------------------------------
void Stud(cairo_t* cr, double cx, double cy, double r) {
    // Fills a gold ball lit from the upper left, then strokes a dark rim on the same path with a
    // width of 0.2r and a floor of 0.6.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.35, r * 0.1, cx, cy, r);
    AddStop(g, 0, pal::goldLight);
    AddStop(g, 0.5, pal::gold);
    AddStop(g, 1, pal::goldDeep);
    cairo_set_source(cr, g);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, std::max(0.6, r * 0.2));
    SetColor(cr, Darker(pal::goldDeep, 0.5), 0.8);
    cairo_stroke(cr);
}

// Draws a vertical rope, 5 px wide, from y0 to y1, with diagonal twist marks every 4 px. The clip
// keeps the marks from running past either end.
void RopeSegment(cairo_t* cr, double cx, double y0, double y1) {
    cairo_save(cr);
    cairo_rectangle(cr, cx - 4, y0, 8, y1 - y0);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - 2.5, y0, 5, y1 - y0);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - 2.5, 0, cx + 2.5, 0);
    AddStop(g, 0, Hex(0x6a4a22));
    AddStop(g, 0.4, Hex(0xd0a868));
    AddStop(g, 1, Hex(0x5a3a18));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 1);
    // Starting at y0 - 4 lets the first mark enter from above, so the top end shows the same
    // partial twist as the rest.
    for (double y = y0 - 4; y < y1; y += 4) {
        cairo_move_to(cr, cx - 2.5, y);
        cairo_line_to(cr, cx + 2.5, y + 3);
        SetColor(cr, Hex(0x3a2410), 0.6);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void CornerStuds(cairo_t* cr, double left, double right, double top, double bottom, double r) {
    for (double x : {left, right})
        for (double y : {top, bottom}) Stud(cr, x, y, r);
}

// Adds four petals at 90° steps, a centre dot and four small dots at (±13s, ±13s) to the current
// path without filling it, so the caller picks the fill. The transform used for each petal is
// undone by restore, but cairo keeps the petal already built in device space.
void DamaskMotif(cairo_t* cr, double x, double y, double s) {
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        cairo_move_to(cr, 0, -2 * s);
        cairo_curve_to(cr, 5 * s, -6 * s, 4 * s, -13 * s, 0, -16 * s);
        cairo_curve_to(cr, -4 * s, -13 * s, -5 * s, -6 * s, 0, -2 * s);
        cairo_close_path(cr);
        cairo_restore(cr);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, 2.2 * s, 0, 2 * M_PI);
    for (int side : {-1, 1}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + side * 13 * s, y + 13 * s, 1.6 * s, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + side * 13 * s, y - 13 * s, 1.6 * s, 0, 2 * M_PI);
    }
}

// Fills and uses up the current path with the three-stop gold gradient running from (x0, y0) to
// (x1, y1).
void GoldGradientFill(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
    AddStop(g, 0, pal::goldLight);
    AddStop(g, 0.5, pal::gold);
    AddStop(g, 1, pal::goldDeep);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Shrinks px until the word fits the face with the margins below, and never enlarges it. Each
// round measures the word, takes the worse of the width and height ratios as `need`, and scales by
// 1/need but by no more than 0.98, for at most 16 rounds. For example, a word 100 wide and 20 high
// on a face 120 wide needs (100 + 30) / 120 ≈ 1.08, so px is scaled by about 0.92.
double PlankWordSize(FontId f, double px, const std::string& text, double faceW, double faceH) {
    // A word set to fill its plank is pressed to the rim and reads as a tag
    // pulled tight round it. Bare face the width of three quarters of the
    // word's height at either end of its line, and a third of it above and
    // below, reads as a label set on a plank. The margins go by the word's
    // ink, so a word with a descender is no more crowded than one without.
    constexpr double kEnds = 0.75, kOver = 0.35;
    for (int i = 0; i < 16; ++i) {
        const TextBox b = MeasureText(f, px, text);
        const double need =
            std::max((b.Width() + 2 * kEnds * b.Height()) / faceW, b.Height() * (1 + 2 * kOver) / faceH);
        if (need <= 1) break;
        px *= std::min(0.98, 1 / need);
    }
    return px;
}

namespace {
// The rim is a tenth of the plaque height, clamped to 1.5–3. For example, h = 20 gives 2 and h =
// 50 gives 3.
double PlaqueRim(double h) { return std::max(1.5, std::min(3.0, h * 0.1)); }
}  // namespace

// Sizes the word for the face inside the rim, the same inner box Plaque draws, so a caller can
// learn the final size without drawing.
double PlaqueWordSize(FontId f, double px, const std::string& text, double w, double h) {
    const double rim = PlaqueRim(h);
    return PlankWordSize(f, px, text, w - 2 * rim, h - 2 * rim);
}

// Draws a gold rounded rectangle and then, inside the rim, a wood plank clipped to a smaller
// rounded rectangle. The plank gets a top-lit gradient and, if lit, a warm glow, and the word is
// centred over it. px is a ceiling: the caption is shrunk with PlaqueWordSize to keep its margins.
void Plaque(Canvas& c, double x, double y, double w, double h, const std::string& text, FontId f, double px, bool lit,
            uint32_t seed) {
    cairo_t* cr = c.cr;
    double r = std::min(h * 0.3, 8.0);
    double rim = PlaqueRim(h);
    // Wood plank inside a gold rim.
    RoundRect(cr, x, y, w, h, r);
    GoldGradientFill(cr, x, y, x, y + h);
    cairo_save(cr);
    // The inner corner radius is reduced by the rim so both curves stay concentric, but never goes
    // below 1.
    RoundRect(cr, x + rim, y + rim, w - 2 * rim, h - 2 * rim, std::max(1.0, r - rim));
    cairo_clip(cr);
    // A plank that carries its own gold words is stained dark: on the
    // plain wood the lower, deeper gold of small lettering such as "OK"
    // came within a shade of the grain and the word washed out. A blank
    // plank stays light, for the dark words a screen writes over it.
    const bool lettered = !text.empty();
    const RGB face = lit ? Hex(0x7a4e28) : pal::wood;
    WoodFill(c, x, y, w, h, lettered ? Darker(face, 0.55) : face, seed);
    cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x, y + h);
    // A lettered plank gets a weaker top highlight than a blank one, which keeps the dark stain
    // dark behind the word.
    AddStop(g, 0, {1, 1, 1}, lettered ? (lit ? 0.1 : 0.06) : (lit ? 0.25 : 0.15));
    AddStop(g, 0.5, {1, 1, 1}, 0);
    AddStop(g, 1, {0, 0, 0}, 0.3);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    if (lit) RadialGlow(cr, x + w / 2, y + h / 2, w * 0.55, Hex(0xffc860), lettered ? 0.15 : 0.35);
    cairo_restore(cr);
    // Pale gold: at the size that leaves its margin a word's strokes are
    // thin, its outline takes more of each, and the usual gold's amber foot
    // came within a shade of the stain.
    FitCaption(c, f, PlaqueWordSize(f, px, text, w, h), x + w / 2, y + h / 2, w - 2 * rim, text,
               lit ? CS_GOLD_LIT : CS_GOLD_PALE);
}

// Has no plate of its own: only a caption in ink, or in lit gold over an oval glow when lit,
// fitted to the width minus 4.
void InkButton(Canvas& c, double x, double y, double w, double h, const std::string& text, FontId f, double px,
               bool lit) {
    if (lit) {
        OvalGlow(c.cr, x + w / 2, y + h / 2, w * 0.55, h / w, Hex(0xffd070), 0.6);
    }
    FitCaption(c, f, px, x + w / 2, y + h / 2, w - 4, text, lit ? CS_GOLD_LIT : CS_INK);
}

// Fills a gold band of width `band` between an outer and an inner rounded rectangle, then adds
// dark lines on both edges and a faint light line along the middle of the band. Only the current
// path is painted, so the inside stays untouched.
void GoldFrame(Canvas& c, double x, double y, double w, double h, double band, double r) {
    cairo_t* cr = c.cr;
    cairo_save(cr);
    // With the even-odd rule the two nested rectangles fill only the ring between them.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    RoundRect(cr, x, y, w, h, r);
    RoundRect(cr, x + band, y + band, w - 2 * band, h - 2 * band, std::max(0.0, r - band));
    cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + w * 0.4, y + h);
    AddStop(g, 0, pal::goldLight);
    AddStop(g, 0.3, pal::gold);
    AddStop(g, 0.6, pal::goldDeep);
    AddStop(g, 0.8, pal::gold);
    AddStop(g, 1, pal::goldDeep);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 1);
    // The half-pixel insets put the 1-px dark lines exactly on the pixel rows of the outer and
    // inner edges. The inner line reuses the dark source that is still set.
    RoundRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
    SetColor(cr, Darker(pal::goldDeep, 0.5), 0.9);
    cairo_stroke(cr);
    RoundRect(cr, x + band - 0.5, y + band - 0.5, w - 2 * band + 1, h - 2 * band + 1, std::max(0.0, r - band));
    cairo_stroke(cr);
    RoundRect(cr, x + band * 0.5, y + band * 0.5, w - band, h - band, std::max(0.0, r - band * 0.5));
    SetColor(cr, pal::goldLight, 0.5);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The rune rule sits 9 px inside the gold band, whose width matches the one NightPanel uses. For
// example, a 400×300 panel has band max(4, 12) = 12 and inset 21.
double NightPanelRuleInset(double w, double h) { return std::max(4.0, std::min(w, h) * 0.04) + 9; }

// Builds a framed night panel. It fills a blue gradient with a glow, calls `inlay` clipped to the
// panel, applies grain, then draws a gold rule with runes along it and corner stars, and finally
// the gold frame. A negative footIn puts the rule at the same inset at the foot and runes along
// it. Otherwise the rule's lower edge sits footIn above the bottom with no foot runes.
void NightPanel(Canvas& c, double x, double y, double w, double h, double r, uint32_t seed,
                const std::function<void(cairo_t*)>& inlay, double footIn) {
    cairo_t* cr = c.cr;
    cairo_save(cr);
    RoundRect(cr, x, y, w, h, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    AddStop(g, 0, Hex(0x2a2a6a));
    AddStop(g, 1, Hex(0x0e0e30));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    RadialGlow(cr, x + w / 2, y + h * 0.2, w * 0.6, Hex(0x6a6ad0), 0.25);
    cairo_restore(cr);
    if (inlay) {
        cairo_save(cr);
        RoundRect(cr, x, y, w, h, r);
        cairo_clip(cr);
        cairo_new_path(cr);
        // The inlay starts on an empty path inside the panel clip. It may draw anything, but it
        // cannot reach outside the panel.
        inlay(cr);
        cairo_restore(cr);
    }
    // Velvet: the panel is drawn first on its canvas, so grain touches only it.
    c.Grain(0.1, 2.5, seed + 17, 3);
    // A faint band of runes round the inside and filigree corners.
    Rng rng(seed);
    double band = std::max(4.0, std::min(w, h) * 0.04);
    double in = NightPanelRuleInset(w, h);
    const bool footRunes = footIn < 0;
    if (footRunes) footIn = in;
    cairo_save(cr);
    RoundRect(cr, x + in, y + in, w - 2 * in, h - in - footIn, std::max(2.0, r - in));
    cairo_set_line_width(cr, 1);
    SetColor(cr, pal::gold, 0.45);
    cairo_stroke(cr);
    // Runes go every 22 px along the width, 5.5 px outside the rule at the head and the foot.
    for (double t = x + in + 24; t < x + w - in - 20; t += 22) {
        for (double yy : {y + in - 5.5, y + h - in + 5.5}) {
            // The rune is drawn for the foot all the same when it has none,
            // so the head's runes stay as they were.
            const uint32_t glyph = 0x16A0 + static_cast<uint32_t>(rng.Int(0, 40));
            if (yy > y + h / 2 && !footRunes) continue;
            cairo_new_path(cr);
            GlyphPath(cr, F_RUNIC, glyph, 9, t, yy);
            SetColor(cr, pal::gold, 0.3);
            cairo_fill(cr);
        }
    }
    for (double cx : {x + in, x + w - in})
        for (double cy : {y + in, y + h - footIn}) {
            // The corner ornaments sit on the rule's corners, so the lower pair follows footIn up
            // from the bottom.
            Star(cr, cx, cy, 11, 3, 4, M_PI / 4);
            SetColor(cr, pal::gold, 0.8);
            cairo_fill(cr);
            Stud(cr, cx, cy, 3);
        }
    cairo_restore(cr);
    // The frame is drawn last so its band covers the panel's edge and any inlay that reaches it.
    GoldFrame(c, x, y, w, h, band, r);
}

// Draws parchment inside a clip whose edges wobble, then darkens the rim with a brown radial fade.
void ParchmentSheet(Canvas& c, double x, double y, double w, double h, uint32_t seed) {
    cairo_t* cr = c.cr;
    Rng rng(seed);
    cairo_save(cr);
    cairo_new_path(cr);
    // Slightly wavy edges.
    const int steps = 24;
    // Each edge point is moved by random jitter of up to ±1.5 plus a sine of the step index, so it
    // strays at most 2.5 px from the straight edge.
    auto edge = [&](double t) { return rng.Range(-1.5, 1.5) + std::sin(t * 9.0) * 1.0; };
    cairo_move_to(cr, x, y);
    for (int i = 1; i <= steps; ++i) cairo_line_to(cr, x + w * i / steps, y + edge(i));
    for (int i = 1; i <= steps; ++i) cairo_line_to(cr, x + w + edge(i), y + h * i / steps);
    for (int i = 1; i <= steps; ++i) cairo_line_to(cr, x + w - w * i / steps, y + h + edge(i));
    for (int i = 1; i <= steps; ++i) cairo_line_to(cr, x + edge(i), y + h - h * i / steps);
    cairo_close_path(cr);
    cairo_clip(cr);
    // The fill reaches 3 px past the nominal rectangle so the wobbling clip never shows a bare
    // edge.
    ParchmentFill(c, x - 3, y - 3, w + 6, h + 6, seed);
    // Burnt rim.
    cairo_pattern_t* g = cairo_pattern_create_radial(x + w / 2, y + h / 2, std::min(w, h) * 0.35, x + w / 2,
                                                     y + h / 2, std::hypot(w, h) * 0.55);
    AddStop(g, 0, Hex(0x5a3210), 0);
    AddStop(g, 0.8, Hex(0x5a3210), 0.15);
    AddStop(g, 1, Hex(0x3a1e08), 0.6);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// Each ink holds a rim colour, the rim's alpha, and the gradient stops Lettering spreads down the
// letters.
const LetteringInk kCreamInk{Hex(0x2a1606), 0.9, {{0, Hex(0xffffff)}, {0.6, Hex(0xfff4d8)}, {1, Hex(0xf0d8a0)}}};
const LetteringInk kGoldInk{Hex(0x2a1405), 0.95, {{0, Hex(0xffe08a)}, {0.5, Hex(0xf7b844)}, {1, Hex(0xe08a26)}}};

// Inks the text already on the current path and uses it up. The outline is stroked first and the
// body filled over it, so only the outer half of the `outline` width shows as a rim. The body
// gradient runs from 0.75px above the baseline down to the baseline, so the first stop colours the
// tops of the letters.
void Lettering(cairo_t* cr, double px, double baseline, double outline, const LetteringInk& ink) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, outline);
    SetColor(cr, ink.rim, ink.rimAlpha);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, baseline - px * 0.75, 0, baseline);
    for (const auto& [at, colour] : ink.body) AddStop(g, at, colour);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Lays a fixed dark tint at alpha a over the whole canvas, or over only the clip if one is set.
void Darken(Canvas& c, double a) {
    SetColor(c.cr, Hex(0x05061a), a);
    cairo_paint(c.cr);
}

// Pads to at least two digits: 7 gives "07", and 123 prints in full as "123".
std::string Two(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

// Wraps text greedily onto lines no wider than `width` and fills each line with the colour. Each
// line is centred if asked. It returns the y below the last line, ready for the next block, and
// returns y unchanged when the text has no words. The first baseline sits at y + px, and each
// later line is 1.25px lower.
double Paragraph(Canvas& c, FontId f, double px, double x, double y, double width, const std::string& text, RGB color,
                 bool centred, double alpha) {
    std::istringstream in(text);
    std::vector<std::string> words;
    // Words are split on any whitespace, so runs of spaces and line breaks collapse into single
    // spaces.
    for (std::string w; in >> w;) words.push_back(w);
    double lh = px * 1.25;
    std::string line;
    auto flush = [&](const std::string& l) {
        TextBox b = MeasureText(f, px, l);
        double lx = centred ? x + (width - b.advance) / 2 : x;
        cairo_new_path(c.cr);
        TextPath(c.cr, f, px, lx, y + px, l);
        SetColor(c.cr, color, alpha);
        cairo_fill(c.cr);
        y += lh;
    };
    for (const std::string& w : words) {
        std::string trial = line.empty() ? w : line + " " + w;
        // A word that is wider than the line on its own is still set, alone on its line, because
        // the test applies only when the line already holds words.
        if (!line.empty() && MeasureText(f, px, trial).advance > width) {
            flush(line);
            line = w;
        } else {
            line = trial;
        }
    }
    if (!line.empty()) flush(line);
    return y;
}


// Samples a Catmull-Rom curve through the points. Each span b→c uses its neighbours a and d, and
// the end points stand in for their own missing neighbours. Each span gives its start point and
// steps - 1 inner points. The last input point is appended once at the end, so an empty input
// gives an empty result and a single point gives just that point.
std::vector<std::pair<double, double>> CurveThrough(const std::vector<std::pair<double, double>>& p, int perSpan) {
    std::vector<std::pair<double, double>> out;
    const size_t n = p.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        const auto& [ax, ay] = p[i > 0 ? i - 1 : i];
        const auto& [bx, by] = p[i];
        const auto& [cx, cy] = p[i + 1];
        const auto& [dx, dy] = p[std::min(i + 2, n - 1)];
        // With perSpan at 0 or below, a span gets about one sample per unit of its length, and at
        // least 2.
        const int steps = perSpan > 0 ? perSpan : std::max(2, static_cast<int>(std::hypot(cx - bx, cy - by)));
        for (int s = 0; s < steps; ++s) {
            const double t = static_cast<double>(s) / steps, t2 = t * t, t3 = t2 * t;
            const auto at = [&](double p0, double p1, double p2, double p3) {
                // At t = 0 this gives exactly p1, so every input point appears in the output.
                return 0.5 * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 + (3 * p1 - p0 - 3 * p2 + p3) * t3);
            };
            out.emplace_back(at(ax, bx, cx, dx), at(ay, by, cy, dy));
        }
    }
    if (n > 0) out.push_back(p.back());
    return out;
}

// Adds an ellipse with radii rx and ry to the path by scaling a unit circle. As in GemPath, the
// scaled path stays after restore.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

}  // namespace qab
