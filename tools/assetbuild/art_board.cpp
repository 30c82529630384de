// Board art: runes and stones, their shadows, board textures, frame tiles,
// stone chips, bosses, spells, magic spheres and the level timer.
//
// Index: runes · board surfaces · frame tiles · bosses · spells · spheres ·
//        timer
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "artkit.h"
#include "builder.h"

namespace qab {
namespace {

std::string Two(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

// ---- runes ---------------------------------------------------------------------------
// gfx/runy/rune-NN.png and stone-NN.png per colour class, rock.png for the
// stone no colour owns; the same names under gfx/runy-40x40/ for 40-px cells.

// A rune gem whose light stays on the stone. The shared gem puts its
// highlight and sparkle at fixed spots up and to the left and right, which
// fall off the narrow top of a triangular cut and light the board beside it;
// so nothing outside the cut's outline and rim is kept, the rim is laid again
// over whatever light touched it, and cuts that lost their light get it back
// where the stone is wide enough to hold it.
void DrawRuneGem(Canvas& c, double size, const RuneClass& rc, uint32_t seed) {
    cairo_t* cr = c.cr;
    DrawGem(c, 0, 0, size, rc, seed);
    // The same geometry DrawGem works with.
    double s = size, cx = s / 2, cy = s / 2, r = s * 0.455, rim = std::max(1.0, s * 0.05);
    // One mask of body and rim together: two DEST_IN passes would keep only
    // where they overlap.
    cairo_save(cr);
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    cairo_new_path(cr);
    GemPath(cr, rc.shape, cx, cy, r);
    cairo_set_line_width(cr, rim);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, {0, 0, 0});
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_pattern_t* outline = cairo_pop_group(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    cairo_set_source(cr, outline);
    cairo_paint(cr);
    cairo_pattern_destroy(outline);
    cairo_restore(cr);
    cairo_new_path(cr);
    GemPath(cr, rc.shape, cx, cy, r);
    cairo_set_line_width(cr, rim);
    SetColor(cr, Darker(rc.hue, 0.65), 0.95);
    cairo_stroke(cr);
    // Whether the stone, short of its rim, held the light where DrawGem put it.
    cairo_new_path(cr);
    GemPath(cr, rc.shape, cx, cy, r * 0.9);
    bool glintInside = cairo_in_fill(cr, cx - r * 0.42, cy - r * 0.5);
    bool sparkInside = cairo_in_fill(cr, cx + r * 0.45, cy - r * 0.45);
    if (glintInside && sparkInside) return;
    // Inside the table facet only, so a narrow cut's light cannot reach the rim.
    cairo_save(cr);
    cairo_new_path(cr);
    GemPath(cr, rc.shape, cx, cy - r * 0.04, r * 0.7);
    cairo_clip(cr);
    // The highest point well inside the facet on the centre line, and the
    // facet's width there, place the light for any cut.
    double top = cy;
    while (top > cy - r && cairo_in_clip(cr, cx, top - 1)) top -= 1;
    double gy = top + r * 0.3, gx = cx - r * 0.06;
    if (!glintInside) {
        cairo_save(cr);
        cairo_translate(cr, gx, gy);
        cairo_rotate(cr, -0.9);
        cairo_scale(cr, 1.0, 0.55);
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, r * 0.26);
        AddStop(g, 0, {1, 1, 1}, 1.0);
        AddStop(g, 0.45, {1, 1, 1}, 0.75);
        AddStop(g, 1, {1, 1, 1}, 0);
        cairo_set_source(cr, g);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, r * 0.26, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }
    if (!sparkInside) {
        Star(cr, cx + r * 0.2, top + r * 0.42, s * 0.06, s * 0.016, 4);
        SetColor(cr, {1, 1, 1}, 0.8);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// A stone of a rune's colour and the grey seal that matches none, as a
// board of `size`-pixel cells draws them. The hints that show them paint
// them with these very calls, so a hint's seal is the board's seal.
void BoardStone(Canvas& cv, int size, int colour) { DrawStone(cv, 0, 0, size, &RuneOf(colour), 1000 + colour); }
void BoardSeal(Canvas& cv, int size) { DrawStone(cv, 0, 0, size, nullptr, 77); }

void Runes(std::vector<Recipe>& out) {
    for (int size : {32, 40}) {
        std::string dir = size == 32 ? "gfx/runy/" : "gfx/runy-40x40/";
        for (int c = 1; c <= kRuneClasses; ++c) {
            out.push_back(Picture(dir + "rune-" + Two(c) + ".png", [size, c, dir](Context& ctx) {
                Canvas cv(size, size);
                DrawRuneGem(cv, size, RuneOf(c), ctx.seed);
                ctx.Png(cv, dir + "rune-" + Two(c) + ".png");
            }));
            out.push_back(Picture(dir + "stone-" + Two(c) + ".png", [size, c, dir](Context& ctx) {
                Canvas cv(size, size);
                BoardStone(cv, size, c);
                ctx.Png(cv, dir + "stone-" + Two(c) + ".png");
            }));
        }
        out.push_back(Picture(dir + "rock.png", [size, dir](Context& ctx) {
            Canvas cv(size, size);
            BoardSeal(cv, size);
            ctx.Png(cv, dir + "rock.png");
        }));
        // Soft dark silhouette drawn under every rune at +5,+4.
        out.push_back(Picture(dir + "ghost.png", [size, dir](Context& ctx) {
            Canvas cv(size, size);
            RoundRect(cv.cr, size * 0.12, size * 0.12, size * 0.72, size * 0.72, size * 0.25);
            SetColor(cv.cr, Hex(0x05040c), 0.55);
            cairo_fill(cv.cr);
            Canvas out(size, size);
            out.Paste(cv, 0, 0);
            // Blur by drawing the silhouette as a shadow of itself, then keep only the shadow.
            out.Shadow(0, 0, size * 0.08, Hex(0x05040c), 0.9);
            ctx.Png(out, dir + "ghost.png");
        }));
    }
}

// ---- board surfaces -------------------------------------------------------------------
// Slate as it lies in a room: broad clouds where the stone runs a little
// cooler (bluer) or warmer (browner), and the light of a window falling from
// the upper left, the far corner a shade deeper. Both change over a hundred
// pixels and more, so the stone is alive without a speck that could be
// taken for part of a rune.
void SlateLife(Canvas& c, uint32_t seed) {
    uint32_t* p = c.Pixels();
    const int st = c.Stride();
    const double span = c.w + c.h;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const double warm = (Fbm(x / 130.0, y / 130.0, 3, seed + 21) - 0.5) * 2;  // about -0.6..0.6
            const double lit = 1 + 0.3 * (0.5 - (x + y) / span);
            const double f[3] = {lit * (1 + 0.3 * warm), lit * (1 + 0.06 * warm), lit * (1 - 0.24 * warm)};
            uint32_t& v = p[y * st + x];
            uint32_t o = v & 0xFF000000u;
            for (int k = 0; k < 3; ++k) {
                const int shift = 16 - 8 * k;
                const double ch = ((v >> shift) & 255) * f[k];
                o |= static_cast<uint32_t>(std::clamp(ch, 0.0, 255.0)) << shift;
            }
            v = o;
        }
    c.Flush();
}

// The slate's own face: broad soft clouds of tone and a fine tooth of the
// split stone, crossed by a few seams along its cleavage, all running the
// same way and gently wandering. A seam is a shallow groove: deepest and
// widest in its middle and tapering out to nothing at both ends, its wall
// away from the window in shade and its far wall catching the light.
void SlateFace(Canvas& c, RGB base, uint32_t seed) {
    struct Seam {
        double x, y, length;
    };
    const double W = c.w, H = c.h;
    Rng rng(seed + 40);
    std::vector<Seam> seams;
    for (int k = 0; k < 3; ++k)
        seams.push_back({rng.Range(W * 0.2, W * 0.8), rng.Range(H * 0.15, H * 0.85), rng.Range(W * 0.35, W * 0.6)});
    // Cleavage rising gently to the right; `nx, ny` points down-right, away
    // from the light.
    const double a = -0.42, ux = std::cos(a), uy = std::sin(a), nx = -uy, ny = ux;
    uint32_t* p = c.Pixels();
    const int st = c.Stride();
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            double f = 1 + 0.16 * (Fbm(x / 95.0, y / 95.0, 4, seed) - 0.5) +
                       0.07 * (Fbm(x / 30.0, y / 30.0, 3, seed + 7) - 0.5) +
                       0.16 * (Fbm(x / 1.2, y / 1.2, 2, seed + 5) - 0.5);
            for (size_t k = 0; k < seams.size(); ++k) {
                const Seam& sm = seams[k];
                const double along = (x - sm.x) * ux + (y - sm.y) * uy;
                const double e = 1 - std::pow(2 * along / sm.length, 2);
                if (e <= 0) continue;
                const double wander = 14 * (Fbm(along / 70.0, k * 3.7, 3, seed + 50) - 0.5);
                const double t = (x - sm.x) * nx + (y - sm.y) * ny - wander;
                const double width = 1.5 + 2.5 * e, depth = 0.13 * e;
                const double shade = std::exp(-std::pow((t + 0.4 * width) / width, 2));
                const double lit = std::exp(-std::pow((t - 1.1 * width) / (0.7 * width), 2));
                f *= 1 - depth * shade + 0.55 * depth * lit;
            }
            const RGB o = Scale(base, f);
            p[y * st + x] = 0xFF000000u | (uint32_t(std::clamp(o.r, 0.0, 1.0) * 255) << 16) |
                            (uint32_t(std::clamp(o.g, 0.0, 1.0) * 255) << 8) | uint32_t(std::clamp(o.b, 0.0, 1.0) * 255);
        }
    c.Flush();
}

// The nine board textures. No cell grid: one picture serves both cell sizes.
void BoardSurface(Canvas& c, int n, uint32_t seed) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h;
    switch (n) {
        case 1:  // dark oak planks
        case 5: {  // walnut
            RGB base = n == 1 ? Hex(0x4a3020) : Hex(0x3a2418);
            double plank = n == 1 ? 60 : 80;
            for (int i = 0; i * plank < W; ++i) {
                WoodFill(c, i * plank, 0, plank, H, Scale(base, 0.9 + 0.2 * ((i * 37 % 5) / 5.0)), seed + i, true);
                SetColor(cr, Hex(0x120804), 0.7);
                cairo_rectangle(cr, i * plank, 0, 1.5, H);
                cairo_fill(cr);
            }
            break;
        }
        case 2:  // slate
            SlateFace(c, Hex(0x3e4454), seed);
            SlateLife(c, seed);
            break;
        case 6: {  // mossy flagstones
            RGB base = Hex(0x3e4a3c);
            StoneFill(c, 0, 0, W, H, base, seed);
            Rng rng(seed);
            cairo_set_line_width(cr, 1.2);
            for (int k = 0; k < 14; ++k) {
                double x = rng.Range(0, W), y = rng.Range(0, H);
                cairo_move_to(cr, x, y);
                for (int j = 0; j < 5; ++j) {
                    x += rng.Range(-40, 40);
                    y += rng.Range(-40, 40);
                    cairo_line_to(cr, x, y);
                }
                SetColor(cr, Darker(base, 0.5), 0.35);
                cairo_stroke(cr);
            }
            for (int k = 0; k < 30; ++k)
                    RadialGlow(cr, rng.Range(0, W), rng.Range(0, H), rng.Range(10, 40), Hex(0x4a6a2a), 0.25);
            break;
        }
        case 3:  // parchment
            ParchmentFill(c, 0, 0, W, H, seed);
            SetColor(cr, Hex(0x5a3a1a), 0.35);
            cairo_paint(cr);
            break;
        case 4: {  // marble
            // Polished: broad soft clouds of tone and a few smooth veins,
            // all low in contrast and free of grain, so runes lie on it
            // clearly.
            const RGB base = Hex(0x62626f);
            uint32_t* p = c.Pixels();
            const int st = c.Stride();
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    const double cloud = Fbm(x / 160.0, y / 160.0, 3, seed);
                    const double warp = Fbm(x / 120.0, y / 120.0, 3, seed + 3);
                    const double wave = std::sin((x * 0.55 + y) / 55.0 + warp * 7);
                    const double vein = std::exp(-wave * wave * 30);  // a soft line where the wave crosses zero
                    const double fine = std::exp(-std::pow(std::sin((x - y * 0.4) / 33.0 + warp * 9), 2) * 60);
                    const double f = 0.9 + 0.14 * (cloud - 0.5) + 0.13 * vein + 0.05 * fine;
                    const RGB o = Scale(base, f);
                    p[y * st + x] = 0xFF000000u | (uint32_t(o.r * 255) << 16) |
                                    (uint32_t(o.g * 255) << 8) | uint32_t(o.b * 255);
                }
            c.Flush();
            break;
        }
        case 8: {  // sandstone
            // Laid down in beds: bands of cream, ochre and rose running
            // gently aslant and wandering as the sand was laid, fine
            // laminae within each bed, broad clouds of tone over all and the
            // window's light from the upper left. Every change runs over
            // tens of pixels, so the stone is alive under the runes without
            // a speck that could be taken for part of one; a flat tan with
            // nothing in it was the plainest board of all.
            const RGB beds[] = {Hex(0x9a7650), Hex(0xb08a5e), Hex(0x9c6a4e), Hex(0xa88058), Hex(0x8a6646),
                                Hex(0xb4946a)};
            constexpr int kBeds = 6;
            uint32_t* p = c.Pixels();
            const int st = c.Stride();
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    const double warp = (Fbm(x / 210.0, y / 210.0, 3, seed) - 0.5) * 70;
                    const double u = y + 0.2 * x + warp;  // across the beds
                    // Which bed, blended softly into the next.
                    const double bed = Fbm(u / 38.0, 0.3 + x / 700.0, 2, seed + 5) * kBeds * 1.6;
                    const double k = std::fmod(std::max(0.0, bed), static_cast<double>(kBeds));
                    const int b0 = static_cast<int>(k) % kBeds, b1 = (b0 + 1) % kBeds;
                    const double t = std::clamp((k - std::floor(k) - 0.35) / 0.3, 0.0, 1.0);
                    RGB o = Mix(beds[b0], beds[b1], t * t * (3 - 2 * t));
                    const double lamina = std::sin(u / 2.6 + 5 * Fbm(x / 80.0, y / 80.0, 2, seed + 9));
                    const double cloud = Fbm(x / 120.0, y / 120.0, 3, seed + 2) - 0.5;
                    const double light = 1.06 - 0.14 * (x + y) / (W + H);
                    o = Scale(o, (0.97 + 0.035 * lamina + 0.16 * cloud) * light);
                    p[y * st + x] = 0xFF000000u | (uint32_t(std::clamp(o.r, 0.0, 1.0) * 255) << 16) |
                                    (uint32_t(std::clamp(o.g, 0.0, 1.0) * 255) << 8) |
                                    uint32_t(std::clamp(o.b, 0.0, 1.0) * 255);
                }
            c.Flush();
            break;
        }
        case 7:  // blue velvet with a damask of its own shade
        case 9: {  // violet velvet
            RGB base = n == 7 ? Hex(0x1c2a5a) : Hex(0x34204e);
            SetColor(cr, base);
            cairo_paint(cr);
            c.Grain(0.18, 3, seed, 3);
            // The damask: a rosette of six pointed petals woven in a paler
            // shade of the cloth itself, laid after the nap so it stays as
            // crisp as the runes over it. Six petals have no arms along the
            // rows: stars of four points here were taken for more of the
            // brands a boss lays on the cells of its reach, and soft gold
            // dots ringed with specks read as dust on the cloth. Small
            // rosettes far apart, half see-through, read as smudges: each
            // petal is a whole leaf of thread edged in a shade of the cloth
            // deeper than its ground, and they lie close in a woven net
            // whose rows each sit half a step along, so the cloth reads as
            // one even weave.
            const RGB thread = Lighter(base, 0.15), edge = Darker(base, 0.4), heart = Lighter(base, 0.3);
            constexpr double kAcross = 48, kDown = 42, kPetal = 8.5;
            auto petal = [&](double cx, double cy, double a) {
                // A pointed leaf from near the heart out to kPetal.
                const double ux = std::cos(a), uy = std::sin(a), nx = -uy, ny = ux;
                const double r0 = 2.2, r1 = kPetal, w = 2.1;
                const double mx = cx + ux * (r0 + r1) / 2, my = cy + uy * (r0 + r1) / 2;
                cairo_new_path(cr);
                cairo_move_to(cr, cx + ux * r0, cy + uy * r0);
                cairo_curve_to(cr, mx + nx * w * 1.3 - ux * 2, my + ny * w * 1.3 - uy * 2, mx + nx * w + ux * 2,
                               my + ny * w + uy * 2, cx + ux * r1, cy + uy * r1);
                cairo_curve_to(cr, mx - nx * w + ux * 2, my - ny * w + uy * 2, mx - nx * w * 1.3 - ux * 2,
                               my - ny * w * 1.3 - uy * 2, cx + ux * r0, cy + uy * r0);
                cairo_close_path(cr);
            };
            for (int row = 0; row * kDown < 480 + kDown; ++row)
                for (double x = (row % 2) * kAcross / 2; x < 480 + kAcross; x += kAcross) {
                    const double cx = x, cy = row * kDown + kDown / 2;
                    for (int k = 0; k < 6; ++k) {
                        petal(cx, cy, k * M_PI / 3 + M_PI / 6);
                        SetColor(cr, thread);
                        cairo_fill_preserve(cr);
                        SetColor(cr, edge, 0.8);
                        cairo_set_line_width(cr, 0.9);
                        cairo_stroke(cr);
                    }
                    cairo_new_path(cr);
                    cairo_arc(cr, cx, cy, 1.7, 0, 2 * M_PI);
                    SetColor(cr, heart);
                    cairo_fill(cr);
                }
            break;
        }
    }
    // Soft light in the middle, darker rim.
    cairo_pattern_t* g = cairo_pattern_create_radial(W / 2, H / 2, W * 0.1, W / 2, H / 2, W * 0.75);
    AddStop(g, 0, {1, 1, 1}, 0.08);
    AddStop(g, 1, {0, 0, 0}, 0.35);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

void Boards(std::vector<Recipe>& out) {
    for (int n = 1; n <= 9; ++n) {
        std::string path = "gfx/bg/deski/deska-" + std::to_string(n) + ".jpg";
        out.push_back(Picture(path, [n, path](Context& ctx) {
            Canvas c(480, 480);
            BoardSurface(c, n, ctx.seed);
            c.Opaque(pal::woodDark);
            ctx.Jpeg(c, path, 90);
        }));
    }
    // Only a constructor default names it; kept so a stray load finds a picture.
    out.push_back(Picture("gfx/bg/deski/deska-1.png", [](Context& ctx) {
        Canvas c(480, 480);
        BoardSurface(c, 1, 11);
        c.Opaque(pal::woodDark);
        ctx.Png(c, "gfx/bg/deski/deska-1.png", false);
    }));
    out.push_back(Picture("gfx/gwiazdki/stone.png", [](Context& ctx) {
        Canvas c(10, 10);
        DrawStone(c, 0, 0, 10, nullptr, 5);
        ctx.Png(c, "gfx/gwiazdki/stone.png");
    }));
}

// ---- frame tiles ----------------------------------------------------------------------
// The board draws every frame tile `d` pixels (7 for 32-px cells, 6 for 40)
// out from the frame's own cell, towards the board on one side or the
// other: a side tile is its cell plus d on both sides, a corner tile its cell
// plus d on the two sides away from the corner's own cell. Those margins lie
// over the edge runes (and, at an inner corner, over the runes of both
// edges), so they hold only a soft shadow; the carved wood and gold stay on
// the frame's own cell.
// Shadow alpha where it meets the wood. Light: where two rails stand back
// to back, each one's shadow falls on the other's gold bead.
constexpr double kFrameShadow = 0.25;
const RGB kFrameShadowColor = Hex(0x0a0604);

// A shadow band from full strength at (x0, y0) to nothing at (x1, y1),
// filling the rectangle (x, y, w, h).
void ShadowBand(cairo_t* cr, double x, double y, double w, double h, double x0, double y0, double x1, double y1) {
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (int k = 0; k <= 4; ++k) {
        double t = k / 4.0;
        AddStop(g, t, kFrameShadowColor, kFrameShadow * (1 - t) * (1 - t));
    }
    cairo_set_source(cr, g);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The wood along a bar, `len` long and `t` thick. A board's frame is laid
// from pieces of one, two and three cells in whatever order its outline
// cuts them, each drawn in a variant picked at random; grain that ran on
// from its own seed broke off at every joint and showed the frame as
// offcuts laid end to end. So the grain comes round again every cell (the
// cell is the bar's thickness): a strip of wood twice that long, its second
// cell faded into its first so the cell's two ends are the same column of
// pixels, repeated. A variant lays a grain of its own over the middle of
// each cell, faded out towards both ends, so pieces differ as the boards of
// one frame do and every joint still runs on unbroken.
void FrameWood(Canvas& wood, double len, double t, int variant, uint32_t seed) {
    const int period = static_cast<int>(std::lround(t)), n = static_cast<int>(std::ceil(len));
    const int h = static_cast<int>(std::ceil(t));
    const RGB base = Hex(0x5a3618);
    Canvas strip(2 * period, h);
    WoodFill(strip, 0, 0, 2 * period, h, base, seed);
    const int cells = std::max(1, static_cast<int>(std::lround(len / t)));
    Canvas own(period * cells, h);
    WoodFill(own, 0, 0, period * cells, h, base, seed + 101u * static_cast<uint32_t>(variant + 1));
    const uint32_t* sp = strip.Pixels();
    const uint32_t* op = own.Pixels();
    uint32_t* wp = wood.Pixels();
    const int ss = strip.Stride(), os = own.Stride(), ws = wood.Stride();
    for (int y = 0; y < std::min(h, wood.h); ++y)
        for (int x = 0; x < std::min(n, wood.w); ++x) {
            const int u = x % period, cell = std::min(x / period, cells - 1);
            const double fade = static_cast<double>(u) / period;  // the strip's two cells, crossed
            const double mid = 0.8 * std::pow(std::sin(M_PI * (u + 0.5) / period), 2);
            const uint32_t a = sp[y * ss + u], b = sp[y * ss + u + period], o = op[y * os + cell * period + u];
            auto ch = [&](int sh) {
                const double wrap = ((b >> sh) & 255) * (1 - fade) + ((a >> sh) & 255) * fade;
                const double v = wrap * (1 - mid) + ((o >> sh) & 255) * mid;
                return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L));
            };
            wp[y * ws + x] = 0xFF000000u | ch(16) << 16 | ch(8) << 8 | ch(0);
        }
    wood.Flush();
}

// A bar of carved dark wood, `t` thick, with two brass lines inlaid along
// it and the studs between them. The profile is symmetric across its
// thickness, because one tile serves both opposite edges. Every piece of
// every frame carries one gold stud in the middle of each cell: gold studs
// on one rail, blue gems on the next and pairs of dots on a third made one
// frame look patched from three. No collar at the ends either: with the
// studs at the cells' middles and the grain coming round each cell, a joint
// between two pieces is not to be seen, and collars at the ends of pieces
// cut three, two and one cells long put bands along a rail at no beat a
// player could follow.
// The bar's two long edges are the face's own wood, one even shade, and the
// inlaid lines lie a fifth of the way in, an old dull brass: bright gold is
// the studs' alone, and a gold line read as a row of them. Where a board's
// outline leaves two rails back to back, the wood of one runs on into the
// wood of the other and the two read as one wide beam; a gold bead or a
// dark edging at the bar's border put a moulding or a slit between them,
// two frames pushed together, and edges of a darker brown than the face
// showed a slot between two troughs.
// The edge still runs solid to the tile's border: a faded edge lets the
// stage show in a hairline between the bar and the board.
// `plain` leaves out the studs: the bare band, as the corners turn it.
constexpr double kFrameInlay = 0.19;  // where the gold lines begin, across the bar
void FrameBarBody(Canvas& c, double len, double t, int variant, uint32_t seed, bool plain = false) {
    cairo_t* cr = c.cr;
    const RGB edgeWood = Hex(0x5a3618);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, t);
    const double in = kFrameInlay;
    auto inlay = [&](double at, int side) {  // side: +1 the line nearer 0, -1 the far one
        const double w = 0.075;
        const double a = side > 0 ? at : at - w;
        AddStop(g, a - 0.012, edgeWood);
        AddStop(g, a, Hex(0x1a0e06));
        AddStop(g, a + w * 0.2, Hex(0x4e3814));
        AddStop(g, a + w * (side > 0 ? 0.45 : 0.55), Hex(0x6e5420));
        AddStop(g, a + w * 0.8, Hex(0x4e3814));
        AddStop(g, a + w, Hex(0x1a0e06));
    };
    AddStop(g, 0.0, edgeWood);
    inlay(in, 1);
    AddStop(g, in + 0.095, Hex(0x2a1608));
    AddStop(g, 0.5, Hex(0x5a3618));
    AddStop(g, 1 - in - 0.095, Hex(0x2a1608));
    inlay(1 - in, -1);
    AddStop(g, 1 - in + 0.012, edgeWood);
    AddStop(g, 1.0, edgeWood);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 0, len, t);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Wood grain along the bar: rounded in the middle between the gold
    // lines, flat and even in the bands outside them so both edges are one
    // shade and meet a neighbour's edge without a line.
    {
        Canvas wood(static_cast<int>(std::ceil(len)), static_cast<int>(std::ceil(t)));
        FrameWood(wood, len, t, variant, seed);
        const double m0 = t * (in + 0.075), m1 = t * (1 - in - 0.075);
        cairo_save(cr);
        cairo_rectangle(cr, 0, m0, len, m1 - m0);
        cairo_clip(cr);
        cairo_set_source_surface(cr, wood.surface, 0, 0);
        cairo_paint_with_alpha(cr, 0.55);
        g = cairo_pattern_create_linear(0, m0, 0, m1);
        AddStop(g, 0, {0, 0, 0}, 0.45);
        AddStop(g, 0.5, {1, 1, 1}, 0.08);
        AddStop(g, 1, {0, 0, 0}, 0.45);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, len, t * (in - 0.012));
        cairo_rectangle(cr, 0, t * (1 - in + 0.012), len, t * (in - 0.012));
        cairo_clip(cr);
        cairo_set_source_surface(cr, wood.surface, 0, 0);
        cairo_paint_with_alpha(cr, 0.55);
        cairo_restore(cr);
    }
    if (plain) return;
    const int cells = std::max(1, static_cast<int>(std::lround(len / t)));
    for (int i = 0; i < cells; ++i) {
        const double cx = (i + 0.5) * len / cells, cy = t / 2;
        // A soft pool of shade round the stud, where it sits in the wood.
        RadialGlow(cr, cx + t * 0.02, cy + t * 0.04, t * 0.2, Hex(0x100804), 0.5);
        Stud(cr, cx, cy, t * 0.11);
        // Its glint, from the upper left.
        RadialGlow(cr, cx - t * 0.035, cy - t * 0.035, t * 0.05, Hex(0xfff4c8), 0.8);
    }
}

// The side tile: the bar on the frame's cell, `d` of shadow on each side.
void FrameBar(Canvas& c, double len, double t, double d, int variant, uint32_t seed) {
    ShadowBand(c.cr, 0, 0, len, d, 0, d, 0, 0);
    ShadowBand(c.cr, 0, t - d, len, d, 0, t - d, 0, t);
    Canvas body(static_cast<int>(len), static_cast<int>(t - 2 * d));
    FrameBarBody(body, len, t - 2 * d, variant, seed);
    c.Paste(body, 0, d);
}

// The corner: the band of the two bars it joins, turned round the corner
// on a mitre, its beads running on unbroken from one bar into the other.
// Where a board's outline steps in, corners stand side by side down the
// stair; a square cap with a gold rim of its own made each step a separate
// knob, and a small frame's stair a cluster of caps like two frames out of
// line. Turned bands make the stair one frame that steps. No stud, star or
// gem either: the grain (which differs between the variants) and the
// beads are the whole ornament. `right` and `down` say which way the bars
// it joins run: a left-upper corner joins the bar to its right and the one
// below, a right-lower one the bars to its left and above; which is why one
// picture serves both an outer corner and the inside of a step.
void FrameCorner(Canvas& c, double s, bool right, bool down, int variant, uint32_t seed) {
    cairo_t* cr = c.cr;
    const int n = static_cast<int>(s);
    Canvas across(n, n);  // the bar that runs left and right
    FrameBarBody(across, s, s, variant, seed, true);
    Canvas upright(n, n);  // and the one that runs up and down: the same band turned
    cairo_translate(upright.cr, s, 0);
    cairo_rotate(upright.cr, M_PI / 2);
    cairo_set_source_surface(upright.cr, across.surface, 0, 0);
    cairo_paint(upright.cr);
    // The mitre runs from the band's outer corner to its inner one; the
    // part of the square that touches the side a bar comes in from is that
    // bar's.
    const bool mainDiagonal = right == down;
    auto half = [&](bool acrossHalf) {
        cairo_new_path(cr);
        if (mainDiagonal) {
            // From (0, 0) to (s, s): the upper right half touches the right
            // side, the lower left half the left side.
            const bool upperRight = acrossHalf == right;
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, upperRight ? s : 0, upperRight ? 0 : s);
            cairo_line_to(cr, s, s);
        } else {
            // From (s, 0) to (0, s): the upper left half touches the left
            // side, the lower right half the right side.
            const bool upperLeft = acrossHalf == !right;
            cairo_move_to(cr, s, 0);
            cairo_line_to(cr, upperLeft ? 0 : s, upperLeft ? 0 : s);
            cairo_line_to(cr, 0, s);
        }
        cairo_close_path(cr);
    };
    // The upright band under the whole square, the other over its half: two
    // soft-edged halves side by side would let the stage through along the
    // mitre.
    cairo_set_source_surface(cr, upright.surface, 0, 0);
    cairo_paint(cr);
    cairo_save(cr);
    half(true);
    cairo_clip(cr);
    cairo_set_source_surface(cr, across.surface, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // The joint: a fine dark line along the mitre, over the wood only.
    cairo_new_path(cr);
    if (mainDiagonal) {
        cairo_move_to(cr, s * 0.17, s * 0.17);
        cairo_line_to(cr, s * 0.83, s * 0.83);
    } else {
        cairo_move_to(cr, s * 0.83, s * 0.17);
        cairo_line_to(cr, s * 0.17, s * 0.83);
    }
    SetColor(cr, Hex(0x1a0e06), 0.45);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

// A corner tile: the corner block on the frame's cell at (bx, by) and the
// shadow in the L of margin round it.
void FrameCornerTile(Canvas& c, int cell, int d, int bx, int by, int variant, uint32_t seed) {
    cairo_t* cr = c.cr;
    int mx = bx == 0 ? cell : 0, my = by == 0 ? cell : 0;  // the margin's column and row
    ShadowBand(cr, mx, by, d, cell, bx == 0 ? cell : d, 0, bx == 0 ? cell + d : 0, 0);
    ShadowBand(cr, bx, my, cell, d, 0, by == 0 ? cell : d, 0, by == 0 ? cell + d : 0);
    // The square where the two margins meet fades from the block's corner.
    double ox = bx == 0 ? cell : d, oy = by == 0 ? cell : d;
    cairo_pattern_t* g = cairo_pattern_create_radial(ox, oy, 0, ox, oy, d);
    for (int k = 0; k <= 4; ++k) {
        double t = k / 4.0;
        AddStop(g, t, kFrameShadowColor, kFrameShadow * (1 - t) * (1 - t));
    }
    cairo_set_source(cr, g);
    cairo_rectangle(cr, mx, my, d, d);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Canvas block(cell, cell);
    // The block sits on the side of its tile away from the margin, and the
    // bars it joins run on that same side: a margin on the left means the
    // bar to its right, one on top the bar below.
    FrameCorner(block, cell, bx != 0, by != 0, variant, seed);
    c.Paste(block, bx, by);
}

void FrameTiles(std::vector<Recipe>& out) {
    struct Set {
        const char* dir;
        int cell, d;
    };
    for (Set set : {Set{"gfx/ramka/", 32, 7}, Set{"gfx/ramka-40x40/", 40, 6}}) {
        int t = set.cell + 2 * set.d, corner = set.cell + set.d;
        // One wood for every piece of a set, so each piece's grain runs on
        // into the next one's whatever the order.
        const uint32_t grain = 0x5eed0000u + static_cast<uint32_t>(set.cell);
        const char* names[] = {"1a", "1b", "2a", "2b", "3a", "3b", "3c"};
        for (const char* nm : names) {
            int n = nm[0] - '0';
            int variant = nm[1] - 'a';
            std::string dir = set.dir;
            int len = n * set.cell, d = set.d;
            // Upright tile (left and right sides).
            out.push_back(Picture(dir + nm + ".png", [=](Context& ctx) {
                Canvas bar(len, t);
                FrameBar(bar, len, t, d, variant, grain);
                Canvas c(t, len);
                cairo_translate(c.cr, t, 0);
                cairo_rotate(c.cr, M_PI / 2);
                cairo_set_source_surface(c.cr, bar.surface, 0, 0);
                cairo_paint(c.cr);
                ctx.Png(c, dir + nm + ".png");
            }));
            // Lying tile (top and bottom).
            out.push_back(Picture(dir + nm + "-p.png", [=](Context& ctx) {
                Canvas c(len, t);
                FrameBar(c, len, t, d, variant, grain);
                ctx.Png(c, dir + nm + "-p.png");
            }));
        }
        // Left-upper, right-upper, left-lower, right-lower: where the block
        // sits in its tile (the margin is on the far sides from the board's
        // corner cell, as the board offsets each kind).
        struct Corner {
            const char* name;
            bool marginLeft, marginTop;
        };
        const Corner corners[] = {{"lg", true, true}, {"rg", false, true}, {"ld", true, false}, {"rd", false, false}};
        const char* suffix[] = {"", "_v2", "_v3"};
        for (int v = 0; v < 3; ++v)
            for (const Corner& cn : corners) {
                std::string path = std::string(set.dir) + "1b-" + cn.name + suffix[v] + ".png";
                int cell = set.cell, d = set.d;
                int bx = cn.marginLeft ? d : 0, by = cn.marginTop ? d : 0;
                out.push_back(Picture(path, [=](Context& ctx) {
                    Canvas c(corner, corner);
                    FrameCornerTile(c, cell, d, bx, by, v, grain);
                    ctx.Png(c, path);
                }));
            }
    }
}

// ---- bosses ----------------------------------------------------------------------------
// Boss creatures: a great gem of their colour class, cut like the class's
// runes, with glowing eyes, the class's rune on a gold medallion and a
// headdress of its own. gfx/boss/b-NN.png (80 px) and bm-NN.png (64 px),
// NN = class but for classes 4 and 5, which trade numbers (BossFile).
// Colour alone never tells two wardens apart: the cut, the headdress and
// the rune do, for players who see the reds and greens alike.
constexpr int kBosses = 6;

// Fills the current path with a vertical ramp and finishes it as the runes
// are finished: the light from the upper left shading it across, a bright
// inner edge where that light catches, a cool rim light on the far side,
// then the dark outline.
void FillRamp(cairo_t* cr, double y0, double y1, RGB top, RGB bottom, RGB rim, double rimWidth) {
    cairo_path_t* path = cairo_copy_path(cr);
    double x0, yy0, x1, yy1;
    cairo_path_extents(cr, &x0, &yy0, &x1, &yy1);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    AddStop(g, 0, top);
    AddStop(g, 1, bottom);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_save(cr);
    cairo_clip(cr);
    g = cairo_pattern_create_linear(x0, yy0, x1, yy1);
    AddStop(g, 0, {1, 1, 1}, 0.22);
    AddStop(g, 0.5, {1, 1, 1}, 0);
    AddStop(g, 1, {0, 0, 0}, 0.3);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // The lit edge: the outline shifted down-right, so only its upper-left
    // run shows inside the shape.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_save(cr);
    cairo_translate(cr, rimWidth * 0.9, rimWidth * 0.9);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_restore(cr);
    cairo_set_line_width(cr, rimWidth * 1.6);
    SetColor(cr, Lighter(top, 0.6), 0.7);
    cairo_stroke(cr);
    // The cool rim light along the lower right.
    cairo_save(cr);
    cairo_translate(cr, -rimWidth * 0.8, -rimWidth * 0.8);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_restore(cr);
    cairo_set_line_width(cr, rimWidth * 1.2);
    SetColor(cr, Hex(0xb8d8ff), 0.35);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    cairo_set_line_width(cr, rimWidth);
    SetColor(cr, rim, 0.9);
    cairo_stroke(cr);
}

// The headdress, drawn behind the body: kind 1 ram horns, 2 fins, 3 leafy
// antlers, 4 a crown of sun rays, 5 bat wings, 6 tongues of flame. The sun
// rays are hot amber and the fins deep steel, each darkly rimmed: gold rays
// round a yellow gem and pale fins under the ring's pale glass melted into
// one blur with what lies beside them.
void BossHeaddress(cairo_t* cr, int kind, double cx, double cy, double r) {
    double lw = std::max(0.8, r * 0.05);
    switch (kind) {
        case 1:  // ram horns curling down beside the head
            for (int side : {-1, 1}) {
                double sx = side;
                cairo_new_path(cr);
                cairo_move_to(cr, cx + sx * r * 0.3, cy - r * 0.8);
                cairo_curve_to(cr, cx + sx * r * 0.9, cy - r * 1.45, cx + sx * r * 1.55, cy - r * 1.0,
                               cx + sx * r * 1.35, cy - r * 0.35);
                cairo_curve_to(cr, cx + sx * r * 1.25, cy - r * 0.05, cx + sx * r * 1.0, cy - r * 0.1,
                               cx + sx * r * 1.05, cy - r * 0.35);
                cairo_curve_to(cr, cx + sx * r * 1.15, cy - r * 0.8, cx + sx * r * 0.8, cy - r * 1.0,
                               cx + sx * r * 0.5, cy - r * 0.55);
                cairo_close_path(cr);
                FillRamp(cr, cy - r * 1.3, cy - r * 0.1, Hex(0xf0e6d0), Hex(0x7a6448), Hex(0x3a2c1c), lw);
                // Ridges across the horn.
                for (int k = 1; k <= 3; ++k) {
                    double t = k / 4.0;
                    double x = cx + sx * r * (0.55 + 0.75 * t), y = cy - r * (1.2 - 0.3 * t * t);
                    cairo_move_to(cr, x - sx * r * 0.12, y - r * 0.1);
                    cairo_line_to(cr, x + sx * r * 0.1, y + r * 0.12);
                }
                SetColor(cr, Hex(0x4a3a28), 0.7);
                cairo_set_line_width(cr, lw);
                cairo_stroke(cr);
            }
            break;
        case 2:  // three swept fins, like a crest of waves
            // Each fin's front sweeps up into its tip and its back falls
            // away steeply from it, the two edges meeting at a wide angle:
            // edges meeting almost in line drew the tip out into a hairline
            // streak that the rim turned into a bright scratch.
            for (int k : {-1, 1, 0}) {
                double bx = cx + k * r * 0.55, tall = k == 0 ? 1.5 : 1.28, base = cy - r * (k == 0 ? 0.7 : 0.55);
                double tip = bx + r * 0.35 + k * r * 0.15;
                cairo_new_path(cr);
                cairo_move_to(cr, bx - r * 0.42, base);
                cairo_curve_to(cr, bx - r * 0.5, cy - r * 1.05, tip - r * 0.4, cy - r * (tall - 0.16), tip,
                               cy - r * tall);
                cairo_curve_to(cr, tip - r * 0.06, cy - r * (tall - 0.26), bx + r * 0.2, cy - r * 0.95, bx + r * 0.42,
                               base);
                cairo_close_path(cr);
                FillRamp(cr, cy - r * tall, base, Hex(0x7aa8d0), Hex(0x15284a), Hex(0x050a14), lw * 1.3);
                // Fin rays.
                for (int j = 0; j < 3; ++j) {
                    double t = (j + 1) / 4.0;
                    cairo_move_to(cr, bx - r * 0.36 + t * r * 0.72, base - r * 0.05);
                    cairo_line_to(cr, bx - r * 0.3 + t * (tip - bx + r * 0.2), cy - r * (tall - 0.25 - 0.3 * t));
                }
                SetColor(cr, Hex(0xa8cce8), 0.45);
                cairo_set_line_width(cr, lw * 0.8);
                cairo_stroke(cr);
            }
            break;
        case 3:  // antlers of bare wood with leaves
            for (int side : {-1, 1}) {
                double sx = side;
                cairo_new_path(cr);
                cairo_move_to(cr, cx + sx * r * 0.35, cy - r * 0.7);
                cairo_curve_to(cr, cx + sx * r * 0.55, cy - r * 1.0, cx + sx * r * 0.8, cy - r * 1.1, cx + sx * r * 1.25,
                               cy - r * 1.2);
                cairo_move_to(cr, cx + sx * r * 0.58, cy - r * 0.98);
                cairo_line_to(cr, cx + sx * r * 0.5, cy - r * 1.3);
                cairo_move_to(cr, cx + sx * r * 0.9, cy - r * 1.12);
                cairo_line_to(cr, cx + sx * r * 1.3, cy - r * 0.9);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_set_line_width(cr, r * 0.16);
                SetColor(cr, Hex(0x2a1a0c));
                cairo_stroke_preserve(cr);
                cairo_set_line_width(cr, r * 0.09);
                SetColor(cr, Hex(0x9a7448));
                cairo_stroke(cr);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
                // Leaves at the tips.
                const double tips[3][3] = {{1.25, 1.2, -0.5}, {0.5, 1.3, -1.4}, {1.3, 0.9, 0.3}};
                for (const auto& tp : tips) {
                    cairo_save(cr);
                    cairo_translate(cr, cx + sx * r * tp[0], cy - r * tp[1]);
                    cairo_rotate(cr, side > 0 ? tp[2] : M_PI - tp[2]);
                    cairo_new_path(cr);
                    cairo_move_to(cr, 0, 0);
                    cairo_curve_to(cr, r * 0.12, -r * 0.14, r * 0.3, -r * 0.1, r * 0.38, 0);
                    cairo_curve_to(cr, r * 0.3, r * 0.1, r * 0.12, r * 0.14, 0, 0);
                    cairo_close_path(cr);
                    cairo_restore(cr);
                    FillRamp(cr, cy - r * 1.6, cy - r * 0.9, Hex(0xd8f0a0), Hex(0x4a7a2a), Hex(0x1a2a0c), lw * 0.8);
                }
            }
            break;
        case 4: {  // a fan of sun rays above the head
            for (int k = 0; k < 9; ++k) {
                double a = -M_PI / 2 + (k - 4) * 0.34;
                double len = k % 2 ? 1.25 : 1.5;
                double ca = std::cos(a), sa = std::sin(a);
                double tx = -sa, ty = ca;
                cairo_new_path(cr);
                cairo_move_to(cr, cx + ca * r * 0.7 + tx * r * 0.17, cy + sa * r * 0.7 + ty * r * 0.17);
                cairo_line_to(cr, cx + ca * r * len, cy + sa * r * len);
                cairo_line_to(cr, cx + ca * r * 0.7 - tx * r * 0.17, cy + sa * r * 0.7 - ty * r * 0.17);
                cairo_close_path(cr);
                FillRamp(cr, cy - r * 1.6, cy - r * 0.6, Hex(0xffa436), Hex(0x9a3a06), Hex(0x3a1204), lw * 1.3);
            }
            break;
        }
        case 5:  // folded bat wings at both sides
            for (int side : {-1, 1}) {
                double sx = side;
                cairo_new_path(cr);
                cairo_move_to(cr, cx + sx * r * 0.6, cy - r * 0.55);
                cairo_line_to(cr, cx + sx * r * 1.0, cy - r * 1.35);
                cairo_line_to(cr, cx + sx * r * 1.38, cy - r * 0.95);
                cairo_curve_to(cr, cx + sx * r * 1.2, cy - r * 0.75, cx + sx * r * 1.25, cy - r * 0.55,
                               cx + sx * r * 1.4, cy - r * 0.35);
                cairo_curve_to(cr, cx + sx * r * 1.15, cy - r * 0.3, cx + sx * r * 1.1, cy - r * 0.1,
                               cx + sx * r * 1.25, cy + r * 0.15);
                cairo_curve_to(cr, cx + sx * r * 1.0, cy + r * 0.05, cx + sx * r * 0.9, cy + r * 0.1,
                               cx + sx * r * 0.8, cy + r * 0.25);
                cairo_close_path(cr);
                FillRamp(cr, cy - r * 1.35, cy + r * 0.3, Hex(0x6a6478), Hex(0x1e1a28), Hex(0x0a080e), lw);
                // Wing bones.
                cairo_move_to(cr, cx + sx * r * 1.0, cy - r * 1.35);
                cairo_line_to(cr, cx + sx * r * 1.2, cy - r * 0.75);
                cairo_move_to(cr, cx + sx * r * 1.0, cy - r * 1.35);
                cairo_line_to(cr, cx + sx * r * 1.1, cy - r * 0.2);
                SetColor(cr, Hex(0x9a94a8), 0.7);
                cairo_set_line_width(cr, lw);
                cairo_stroke(cr);
            }
            break;
        default:  // three tongues of flame rising from the crown of the head
            for (int k : {-1, 1, 0}) {
                double bx = cx + k * r * 0.5, tall = k == 0 ? 1.5 : 1.25, lean = k * r * 0.3, base = cy - r * 0.6;
                cairo_new_path(cr);
                cairo_move_to(cr, bx - r * 0.4, base);
                cairo_curve_to(cr, bx - r * 0.55, cy - r * 1.0, bx + lean - r * 0.15, cy - r * (tall - 0.3), bx + lean,
                               cy - r * tall);
                cairo_curve_to(cr, bx + lean + r * 0.08, cy - r * (tall - 0.35), bx + r * 0.55, cy - r * 1.0,
                               bx + r * 0.4, base);
                cairo_close_path(cr);
                FillRamp(cr, cy - r * tall, base, Hex(0xfff4b0), Hex(0xc84a10), Hex(0x4a1404), lw);
                cairo_new_path(cr);
                cairo_move_to(cr, bx - r * 0.16, base);
                cairo_curve_to(cr, bx - r * 0.24, cy - r * 0.95, bx + lean * 0.6, cy - r * (tall - 0.45), bx + lean * 0.7,
                               cy - r * (tall - 0.3));
                cairo_curve_to(cr, bx + r * 0.22, cy - r * 0.95, bx + r * 0.2, cy - r * 0.8, bx + r * 0.16, base);
                cairo_close_path(cr);
                SetColor(cr, Hex(0xfffbe0), 0.75);
                cairo_fill(cr);
            }
            break;
    }
}

// A boss's eye and mouth, as paths.
void BossEye(cairo_t* cr, int side, double ex, double ey, double r) {
    // Slanted brows make the eyes read as a scowl.
    cairo_new_path(cr);
    cairo_move_to(cr, ex - r * 0.17, ey - r * (side > 0 ? 0.02 : 0.1));
    cairo_line_to(cr, ex + r * 0.17, ey - r * (side > 0 ? 0.1 : 0.02));
    cairo_line_to(cr, ex + r * 0.12, ey + r * 0.07);
    cairo_line_to(cr, ex - r * 0.12, ey + r * 0.07);
    cairo_close_path(cr);
}

void BossMouth(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.36, cy + r * 0.36);
    for (int i = 1; i <= 6; ++i) cairo_line_to(cr, cx - r * 0.36 + i * r * 0.72 / 6, cy + r * (i % 2 ? 0.48 : 0.34));
    cairo_line_to(cr, cx + r * 0.32, cy + r * 0.58);
    cairo_line_to(cr, cx - r * 0.32, cy + r * 0.58);
    cairo_close_path(cr);
}

// How far a headdress drawn round a head at (cx, cy) of size r reaches left
// and right of cx and above the height rise over cy, in px: drawn on a canvas wide
// enough for any headdress, and measured from its ink.
struct Reach {
    double left = 0, right = 0, up = 0;
};
Reach HeaddressReach(int kind, double r, double rise) {
    const int side = static_cast<int>(std::ceil(r * 8));
    const double mid = side / 2.0;
    Canvas wide(side, side);
    BossHeaddress(wide.cr, kind, mid, mid, r);
    const uint32_t* pix = wide.Pixels();
    const int st = wide.Stride();
    int x0 = side, x1 = -1, y0 = side;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (pix[y * st + x] >> 24) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y);
    if (x1 < 0) return {};
    return {mid - x0, x1 + 1 - mid, mid - rise - y0};
}

// A Warden's silhouette, where it meets the board: a dark line round it,
// a pixel wide, and just inside it a lit edge, warm on the upper left where
// our light falls and cool round the rest. The dark line reads on the pale
// boards and the parchment of the hints, the lit edge on the dark boards:
// with only a dark outline, steel fins, dusk wings and a blue gem sank into
// the navy and the dark wood, the shadow under them and all. The lit edge
// stays inside the line, so on the parchment the picture still ends in dark
// ink and no pale rim fades into the paper. The silhouette is the ink that
// is at least half there: the faint shade the head casts on the crest's
// roots must not be rimmed as a shape.
constexpr double kWardenRim = 2;  // px kept clear for the rim past the ink
void RimTheWarden(Canvas& c) {
    const int w = c.w, h = c.h, st = c.Stride();
    uint32_t* p = c.Pixels();
    std::vector<double> shape(static_cast<size_t>(w * h)), dark(shape.size()), lit(shape.size());
    std::vector<bool> warmSide(shape.size());
    for (int i = 0; i < w * h; ++i)
        shape[static_cast<size_t>(i)] = std::clamp(((p[(i / w) * st + i % w] >> 24) / 255.0 - 0.3) / 0.4, 0.0, 1.0);
    auto at = [&](const std::vector<double>& v, int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h ? 0.0 : v[static_cast<size_t>(y * w + x)];
    };
    // Outside, how far each pixel lies from the edge, a partly covered pixel
    // counting as an edge that far inside it (as Halo measures it); inside,
    // how far to the nearest pixel the ink leaves, and on which side.
    const int reach = 3;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double d = 1e9, in = 1e9;
            int side = 0;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const double m = at(shape, x + dx, y + dy);
                    if (m > 0) d = std::min(d, std::hypot(dx, dy) + 0.5 - m);
                    if (m < 0.5 && std::hypot(dx, dy) < in) in = std::hypot(dx, dy), side = dx + dy;
                }
            const size_t i = static_cast<size_t>(y * w + x);
            dark[i] = std::clamp(1.5 - d, 0.0, 1.0);
            lit[i] = at(shape, x, y) >= 0.5 ? std::clamp(2.0 - in, 0.0, 1.0) : 0.0;
            warmSide[i] = side < 0;
        }
    const RGB line = Hex(0x14100e), warm = Hex(0xfff2d6), cool = Hex(0xc8d8ea);
    constexpr double kLineAlpha = 0.85, kLitAlpha = 0.85;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y * w + x);
            uint32_t& v = p[y * st + x];
            double a = (v >> 24) / 255.0, r = ((v >> 16) & 255) / 255.0, g = ((v >> 8) & 255) / 255.0, b = (v & 255) / 255.0;
            // The lit edge over the ink (premultiplied), then the dark line
            // under it.
            const RGB& l = warmSide[i] ? warm : cool;
            const double over = lit[i] * kLitAlpha;
            r = r * (1 - over) + l.r * a * over, g = g * (1 - over) + l.g * a * over, b = b * (1 - over) + l.b * a * over;
            const double under = dark[i] * kLineAlpha * (1 - a);
            r += line.r * under, g += line.g * under, b += line.b * under;
            a += under;
            auto byte = [](double u) { return static_cast<uint32_t>(std::lround(std::clamp(u, 0.0, 1.0) * 255)); };
            v = byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
        }
    c.Flush();
}

void DrawBoss(Canvas& c, double s, int kind, uint32_t seed) {
    const RuneClass& rc = RuneOf(kind);
    cairo_t* cr = c.cr;
    // The head sits a little below the middle, for the headdress's sake,
    // but high enough that its shadow ends clear of the picture's foot. It
    // is as large as that lets it be: a Warden stands for the square of
    // four cells it holds, and a smaller one left bare board round it.
    // Each cut reaches its own way (a shield is narrower than a ring, a
    // lozenge's points reach further than a disc), so the size is taken
    // from the cut itself: its farthest reach from the middle comes within
    // the margin of the square's edge, room for the gem's rim, the Warden's
    // own and the shadow; and a cut taller than it is wide is drawn
    // broader, so it fills the square across as well as down.
    const double margin = 3 + s / 16;
    double cx = s / 2, cy = s / 2, r = s * 0.37, broad = 1;
    {
        Canvas probe(1, 1);
        GemPath(probe.cr, rc.shape, 0, 0, 1.0);
        double x0, y0, x1, y1;
        cairo_path_extents(probe.cr, &x0, &y0, &x1, &y1);
        cairo_new_path(probe.cr);
        const double reach = std::max({-x0, -y0, x1, y1});
        r = (s / 2 - margin) / (reach * 1.1 * 0.91);
        // How wide the cut is about its middle, where the face is: a
        // shield is widest at its top edge and narrows from there.
        GemPath(probe.cr, rc.shape, 0, 0, 1.0);
        double across = 0;
        for (double y = -0.5; y <= 0.5; y += 0.25)
            for (double x = 0; x <= reach; x += 0.01)
                if (cairo_in_fill(probe.cr, x, y * reach)) across = std::max(across, x);
        cairo_new_path(probe.cr);
        // No wider than the cut's own reach, at its widest.
        broad = std::clamp(std::min(reach / std::max(across, 0.1), reach / std::max(-x0, x1)), 1.0, 1.25);
    }
    // Every warden's head is one size; a headdress that would run out of the
    // picture (the antlers' spread, the horns' curl, the crown's tall rays)
    // is drawn smaller instead, drawn in towards the crown of the head where
    // it grows so its roots stay hidden behind the head, and ends in its own
    // tips with a clear margin, its shadow included, rather than cut square
    // where the picture ends.
    {
        // The headdress keeps the size it has always had, round a head of
        // the old size: the grown gem covers more of its roots, and its
        // tips reach out into the square's upper corners.
        const double hr = s * 0.37;
        const double tips = 3 + kWardenRim, crown = hr * 0.6, py = cy - crown;
        const Reach reach = HeaddressReach(kind, hr, crown);
        double fit = 1;
        if (reach.left > 0) fit = std::min(fit, (cx - tips) / reach.left);
        if (reach.right > 0) fit = std::min(fit, (s - tips - cx) / reach.right);
        if (reach.up > 0) fit = std::min(fit, (py - tips) / reach.up);
        cairo_save(cr);
        cairo_translate(cr, cx, py);
        cairo_scale(cr, fit, fit);
        cairo_translate(cr, -cx, -py);
        BossHeaddress(cr, kind, cx, cy, hr);
        cairo_restore(cr);
    }
    // The head's shadow on the roots of the headdress.
    RadialGlow(cr, cx, cy - s * 0.37 * 0.55, s * 0.37 * 1.05, Hex(0x000000), 0.35);
    RuneClass body = rc;
    body.glyph = 0;  // the face takes the glyph's place; the rune moves to the brow
    auto broaden = [&] {
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, broad, 1);
        cairo_translate(cr, -cx, -cy);
    };
    cairo_save(cr);
    broaden();
    DrawGem(c, cx - r * 1.1, cy - r * 1.1, r * 2.2, body, seed);
    cairo_restore(cr);
    const double gr = r * 1.1 * 0.91;  // the gem's own radius inside its square
    {
        // Inside the gem: facets cut from the table to the rim, a cloud of
        // inclusions, a cool rim light on the lower right and the shade the
        // brow casts over the face.
        cairo_save(cr);
        broaden();
        GemPath(cr, rc.shape, cx, cy, gr);
        cairo_clip(cr);
        for (int k = 0; k < 8; ++k) {
            double a = k * M_PI / 4 + M_PI / 8;
            cairo_move_to(cr, cx + std::cos(a) * gr * 0.62, cy + std::sin(a) * gr * 0.62);
            cairo_line_to(cr, cx + std::cos(a) * gr * 1.1, cy + std::sin(a) * gr * 1.1);
        }
        cairo_set_line_width(cr, std::max(0.6, s / 110.0));
        SetColor(cr, Lighter(rc.hue, 0.5), 0.3);
        cairo_stroke(cr);
        // Seeded by the kind alone: the popup's icon is this same warden.
        Rng rng(static_cast<uint64_t>(kind) * 7919u + 17u);
        for (int i = 0; i < 14; ++i) {
            double a = rng.Range(0, 2 * M_PI), d = gr * std::sqrt(rng.Uniform()) * 0.9;
            RadialGlow(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, gr * rng.Range(0.05, 0.12),
                       i % 3 ? Darker(rc.hue, 0.5) : Lighter(rc.hue, 0.6), 0.35);
        }
        cairo_new_path(cr);
        GemPath(cr, rc.shape, cx - gr * 0.06, cy - gr * 0.06, gr);
        // In the gem's own colour: a cool white rim light milked a warm gem.
        cairo_set_line_width(cr, std::max(1.0, s * 0.035));
        SetColor(cr, Lighter(rc.hue, 0.55), 0.5);
        cairo_stroke(cr);
        OvalGlow(cr, cx, cy - r * 0.12, r * 0.8, 0.45, Darker(rc.hue, 0.7), 0.45);
        cairo_restore(cr);
    }
    // Eyes: a shadowed socket, the glowing eye and a glint.
    for (int side : {-1, 1}) {
        double ex = cx + side * r * 0.36, ey = cy + r * 0.02;
        OvalGlow(cr, ex, ey + r * 0.02, r * 0.3, 0.6, Hex(0x14080a), 0.55);
        // The glow round the eye is tinted by the gem and kept close: a wide
        // pale halo washed the face out round both eyes.
        RadialGlow(cr, ex, ey, r * 0.28, Mix(Hex(0xfff2a0), rc.hue, 0.45), 0.8);
        BossEye(cr, side, ex, ey, r);
        cairo_pattern_t* eg = cairo_pattern_create_radial(ex, ey, 0, ex, ey, r * 0.2);
        AddStop(eg, 0, Hex(0xffffff));
        AddStop(eg, 0.7, Hex(0xffffe0));
        AddStop(eg, 1, Hex(0xffe890));
        cairo_set_source(cr, eg);
        cairo_fill(cr);
        cairo_pattern_destroy(eg);
        cairo_new_path(cr);
        cairo_arc(cr, ex - r * 0.06, ey - r * 0.02, std::max(0.5, r * 0.03), 0, 2 * M_PI);
        SetColor(cr, Hex(0xffffff));
        cairo_fill(cr);
    }
    // The jagged mouth: a dark maw with an ember glow deep inside.
    BossMouth(cr, cx, cy, r);
    cairo_pattern_t* mg = cairo_pattern_create_linear(0, cy + r * 0.34, 0, cy + r * 0.58);
    AddStop(mg, 0, Hex(0x0a0406), 0.92);
    AddStop(mg, 0.6, Hex(0x14080a), 0.92);
    AddStop(mg, 1, Hex(0x5a1408), 0.92);
    cairo_set_source(cr, mg);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(mg);
    cairo_set_line_width(cr, std::max(0.6, s / 120.0));
    SetColor(cr, Lighter(rc.hue, 0.4), 0.6);
    cairo_stroke(cr);
    // The class's rune on a gold medallion: the same rune the player must
    // gather around the boss to beat it.
    double mx = cx, my = cy - r * 0.5, mr = r * 0.27;
    cairo_new_path(cr);
    cairo_arc(cr, mx, my, mr, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(mx - mr * 0.4, my - mr * 0.4, mr * 0.1, mx, my, mr);
    AddStop(g, 0, pal::goldLight);
    AddStop(g, 0.6, pal::gold);
    AddStop(g, 1, pal::goldDeep);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, std::max(0.8, r * 0.05));
    SetColor(cr, Hex(0x3a2406));
    cairo_stroke(cr);
    // Its bevel: light along the upper left, dark along the lower right.
    cairo_new_path(cr);
    cairo_arc(cr, mx, my, mr * 0.82, M_PI * 0.75, M_PI * 1.75);
    SetColor(cr, Hex(0xfff8d0), 0.75);
    cairo_set_line_width(cr, std::max(0.6, mr * 0.16));
    cairo_stroke(cr);
    cairo_arc(cr, mx, my, mr * 0.82, -M_PI * 0.25, M_PI * 0.75);
    SetColor(cr, Hex(0x6a4008), 0.6);
    cairo_stroke(cr);
    CarveGlyph(cr, F_RUNIC, rc.glyph, mr * 1.7, mx, my, Hex(0x3a1e04), std::max(0.5, s / 100.0));
    Star(cr, mx + mr * 0.55, my - mr * 0.55, mr * 0.45, mr * 0.1, 4);
    SetColor(cr, {1, 1, 1}, 0.85);
    cairo_fill(cr);
    RimTheWarden(c);
    c.Shadow(0, 1, 2, {0, 0, 0}, 0.6);
}

// Where a boss's arms still wait to be filled the board carries its brand:
// a four-armed star burnt into the wood, its arms along the rows and
// columns the boss reaches down, so an arm of such cells reads as the
// Warden's reach and not as dirt on the board. The brand is cut clean, its
// outline stepping from char to bare board within a pixel or so, a thin
// pale line engraved round it; a soft blot faded away unevenly and read as
// a smudge. The game lays it at three tenths on every cell of an arm, so it
// holds to one rule that keeps it whole there: its darkness only ever falls
// away from the heart and is the same on each arm, and nothing inside it
// (cracks, specks, a ring of ash or of brighter ember) breaks it up into a
// swarm of small shapes. It is char, not a glow: darker than any board,
// its warmth a scorched brown, never a red that stands out as rings. Its
// tips stop short of the cell's edge, so the brands of an arm stay apart.
void BrandMark(Canvas& c) {
    const int cell = c.w;
    const double mid = cell / 2.0;
    // The tips four pixels inside the cell, leaving room for the engraved
    // line round them (a hair of bare board apart, so the two never blur
    // into a grey edge), the waist between them a little over half as far
    // out as a cell's border: a star whose arms are broad enough to read at the size of a cell.
    const double tip = mid - 4.8, waist = (mid - 3) * 0.56;
    auto reach = [&](double th) { return waist + (tip - waist) * std::pow(std::fabs(std::cos(2 * th)), 3); };
    // Char alone sank into a board of its own darkness (navy, dark wood)
    // and read as a footprint on sand: a pale line is cut round it, as a
    // socket's edge catches the light, so on every board one of the two
    // stands out. Laid at three tenths, a hairline of it still sank into
    // the nap of the velvet boards; near two pixels wide it holds.
    const RGB heart = Hex(0x070504), edge = Hex(0x1e100a), line = Hex(0xfff4dc);
    constexpr double kGap = 0.8;   // px of bare board between char and line
    constexpr double kLine = 1.9;  // px of pale line round the char
    constexpr int kSub = 6;        // samples a side, for a clean outline
    uint32_t* pix = c.Pixels();
    const int st = c.Stride();
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            double cover = 0, depth = 0, lit = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const double fx = x + (sx + 0.5) / kSub - mid, fy = y + (sy + 0.5) / kSub - mid;
                    const double r = std::hypot(fx, fy), out = reach(std::atan2(fy, fx));
                    if (r <= out) {
                        cover += 1;
                        depth += r / out;
                    } else if (r > out + kGap && r <= out + kGap + kLine) {
                        lit += 1;
                    }
                }
            const double n = kSub * kSub;
            const double alpha = (cover + lit) / n;
            const double t = cover > 0 ? depth / cover : 1;  // how far out, 0 at the heart
            RGB col = Mix(heart, edge, std::pow(t, 1.5));
            if (alpha > 0) col = Mix(line, col, cover / (cover + lit));
            pix[y * st + x] = (uint32_t(std::lround(alpha * 255)) << 24) |
                              (uint32_t(std::lround(col.r * alpha * 255)) << 16) |
                              (uint32_t(std::lround(col.g * alpha * 255)) << 8) | uint32_t(std::lround(col.b * alpha * 255));
        }
    c.Flush();
}

// The picture number of a boss class: the boss help page shows picture 04
// and demonstrates it with runes of class 5, so the Dusk Warden (class 5)
// wears 04 and the Sun Warden (class 4) 05, as the boss list names them.
int BossFile(int kind) { return kind == 4 ? 5 : kind == 5 ? 4 : kind; }

void Bosses(std::vector<Recipe>& out) {
    for (int b = 1; b <= kBosses; ++b) {
        for (int s : {64, 80}) {
            std::string path = std::string("gfx/boss/") + (s == 80 ? "b-" : "bm-") + Two(BossFile(b)) + ".png";
            out.push_back(Picture(path, [=](Context& ctx) {
                Canvas c(s, s);
                DrawBoss(c, s, b, ctx.seed);
                ctx.Png(c, path);
            }));
        }
    }
    for (int s : {64, 80}) {
        std::string shadow = s == 64 ? "gfx/boss/cien_bossm.png" : "gfx/boss/cien_boss.png";
        out.push_back(Picture(shadow, [=](Context& ctx) {
            Canvas c(s, s);
            OvalGlow(c.cr, s * 0.55, s * 0.6, s * 0.48, 0.8, Hex(0x04020a), 0.85);
            ctx.Png(c, shadow);
        }));
        int cell = s / 2;
        std::string soot = "gfx/boss/sadza" + std::to_string(cell) + ".png";
        out.push_back(Picture(soot, [=](Context& ctx) {
            Canvas c(cell, cell);
            BrandMark(c);
            ctx.Png(c, soot);
        }));
        // Sixteen frames of a turning ring of runes around the boss.
        for (int f = 0; f < 16; ++f) {
            char name[64];
            std::snprintf(name, sizeof name, "gfx/boss/boss-ef%s%04d.png", s == 64 ? "m" : "", f);
            std::string path = name;
            out.push_back(Picture(path, [=](Context& ctx) {
                Canvas c(s, s);
                cairo_t* cr = c.cr;
                double cx = s / 2.0, cy = s / 2.0, r = s * 0.42;
                double phase = f / 16.0 * 2 * M_PI;
                double pulse = 0.5 + 0.5 * std::sin(phase * 2);
                // The glow is a band along the ring, clear of the boss
                // inside it: laid over the face, violet greyed the warden's
                // own colour, turning yellow to cream and orange to pink.
                cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, s * 0.5);
                AddStop(glow, 0, Hex(0xa060ff), 0);
                AddStop(glow, 0.62, Hex(0xa060ff), 0);
                AddStop(glow, 0.8, Hex(0xa060ff), 0.15 + 0.1 * pulse);
                AddStop(glow, 0.92, Hex(0xa060ff), 0);
                cairo_set_source(cr, glow);
                cairo_paint(cr);
                cairo_pattern_destroy(glow);
                cairo_set_line_width(cr, s / 40.0);
                cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
                SetColor(cr, Hex(0xe0c0ff), 0.35 + 0.2 * pulse);
                cairo_stroke(cr);
                cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
                SetColor(cr, Hex(0xffd890), 0.2 + 0.2 * (1 - pulse));
                cairo_stroke(cr);
                for (int i = 0; i < 8; ++i) {
                    double a = phase / 4 + i * M_PI / 4;
                    double gx = cx + std::cos(a) * r * 0.9, gy = cy + std::sin(a) * r * 0.9;
                    RadialGlow(cr, gx, gy, s * 0.08, Hex(0xf0d0ff), 0.6);
                    cairo_new_path(cr);
                    GlyphPath(cr, F_RUNIC, 0x16A0 + (i * 5) % 80, s * 0.14, gx, gy);
                    SetColor(cr, Hex(0xffffff), 0.55 + 0.3 * pulse);
                    cairo_fill(cr);
                }
                ctx.Png(c, path);
            }));
        }
    }
}

// ---- spells ------------------------------------------------------------------------------
struct Spell {
    const char* file;  // mag_0N
    const char* name;
    RGB color;
};
const Spell kSpells[6] = {
    {"mag_06", "holyfire", Hex(0xf05a1a)}, {"mag_03", "vanish", Hex(0x9a4ae0)}, {"mag_04", "bomb", Hex(0x50505e)},
    {"mag_01", "drain", Hex(0x2a7ae8)},    {"mag_05", "heal", Hex(0x2aa84a)},   {"mag_02", "teleport", Hex(0x1ab8c8)},
};

void SpellSymbol(cairo_t* cr, int kind, double cx, double cy, double r) {
    // kind: 0 holyfire, 1 vanish, 2 bomb, 3 drain, 4 heal, 5 teleport
    cairo_new_path(cr);
    switch (kind) {
        case 0:  // flame
            cairo_move_to(cr, cx, cy - r);
            cairo_curve_to(cr, cx + r * 0.9, cy - r * 0.2, cx + r * 0.8, cy + r * 0.9, cx, cy + r * 0.9);
            cairo_curve_to(cr, cx - r * 0.8, cy + r * 0.9, cx - r * 0.9, cy, cx - r * 0.3, cy - r * 0.4);
            cairo_curve_to(cr, cx - r * 0.2, cy, cx, cy, cx, cy - r);
            break;
        case 1:  // fading star
            Star(cr, cx, cy, r, r * 0.4, 5);
            break;
        case 2:  // bomb
            cairo_arc(cr, cx - r * 0.1, cy + r * 0.15, r * 0.75, 0, 2 * M_PI);
            cairo_move_to(cr, cx + r * 0.3, cy - r * 0.5);
            cairo_line_to(cr, cx + r * 0.65, cy - r * 0.85);
            cairo_line_to(cr, cx + r * 0.8, cy - r * 0.7);
            cairo_line_to(cr, cx + r * 0.45, cy - r * 0.35);
            cairo_close_path(cr);
            break;
        case 3:  // droplet
            cairo_move_to(cr, cx, cy - r);
            cairo_curve_to(cr, cx + r * 0.2, cy - r * 0.5, cx + r * 0.8, cy, cx + r * 0.8, cy + r * 0.3);
            cairo_arc(cr, cx, cy + r * 0.3, r * 0.8, 0, M_PI);
            cairo_curve_to(cr, cx - r * 0.8, cy, cx - r * 0.2, cy - r * 0.5, cx, cy - r);
            break;
        case 4:  // cross
            RoundRect(cr, cx - r * 0.28, cy - r * 0.9, r * 0.56, r * 1.8, r * 0.12);
            RoundRect(cr, cx - r * 0.9, cy - r * 0.28, r * 1.8, r * 0.56, r * 0.12);
            break;
        default:  // two curved arrows
            for (int k = 0; k < 2; ++k) {
                double a0 = k * M_PI + 0.3, a1 = k * M_PI + M_PI - 0.5;
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx, cy, r * 0.75, a0, a1);
                cairo_arc_negative(cr, cx, cy, r * 0.4, a1, a0);
                cairo_close_path(cr);
                double ax = cx + std::cos(a1) * r * 0.575, ay = cy + std::sin(a1) * r * 0.575;
                double tx = -std::sin(a1), ty = std::cos(a1);
                cairo_move_to(cr, ax + std::cos(a1) * r * 0.35, ay + std::sin(a1) * r * 0.35);
                cairo_line_to(cr, ax + tx * r * 0.4, ay + ty * r * 0.4);
                cairo_line_to(cr, ax - std::cos(a1) * r * 0.35, ay - std::sin(a1) * r * 0.35);
                cairo_close_path(cr);
            }
            break;
    }
}

// The pictogram's own fill on the board: a colour of its own for each spell
// and a bomb that is black, so no two read alike at cell size.
void PictogramFill(cairo_t* cr, int kind, double cy, double r) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    switch (kind) {
        case 0:  // holyfire: white-hot at the tip, orange at the root
            AddStop(g, 0, Hex(0xfff6b0));
            AddStop(g, 0.45, Hex(0xffb020));
            AddStop(g, 1, Hex(0xe0400c));
            break;
        case 1:  // vanish
            AddStop(g, 0, Hex(0xfbeaff));
            AddStop(g, 1, Hex(0xb070f0));
            break;
        case 2:  // bomb: soot black with a cold sheen
            AddStop(g, 0, Hex(0x5a5a68));
            AddStop(g, 1, Hex(0x0c0c12));
            break;
        case 3:  // drain
            AddStop(g, 0, Hex(0xe0f0ff));
            AddStop(g, 1, Hex(0x3a8aff));
            break;
        case 4:  // heal
            AddStop(g, 0, Hex(0xeaffea));
            AddStop(g, 1, Hex(0x30c050));
            break;
        default:  // teleport
            AddStop(g, 0, Hex(0xe0ffff));
            AddStop(g, 1, Hex(0x10c0d8));
            break;
    }
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A spell as it lies on a rune: the pictogram alone, large, ringed in dark
// ink, with no disc behind it, so the rune's own colour shows all round it
// (a drain takes that colour) and the shape reads at 32 pixels.
void BoardSpellIcon(Canvas& c, double cx, double cy, double r, int kind) {
    cairo_t* cr = c.cr;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // A soft shadow under the shape lifts it off the gem.
    SpellSymbol(cr, kind, cx + r * 0.08, cy + r * 0.1, r);
    cairo_set_line_width(cr, r * 0.5);
    SetColor(cr, {0, 0, 0}, 0.35);
    cairo_stroke(cr);
    SpellSymbol(cr, kind, cx, cy, r);
    cairo_set_line_width(cr, r * 0.3);
    SetColor(cr, Hex(0x140c18), 0.92);
    cairo_stroke_preserve(cr);
    PictogramFill(cr, kind, cy, r);
    if (kind == 2) {
        // The lit fuse: a spark in fire colours at its tip.
        Star(cr, cx + r * 0.8, cy - r * 0.82, r * 0.42, r * 0.14, 6);
        SetColor(cr, Hex(0xffd040));
        cairo_fill(cr);
        RadialGlow(cr, cx + r * 0.8, cy - r * 0.82, r * 0.3, Hex(0xffffff), 0.9);
    }
    // Light from the upper left on the shape.
    cairo_save(cr);
    SpellSymbol(cr, kind, cx, cy, r);
    cairo_clip(cr);
    cairo_translate(cr, cx - r * 0.35, cy - r * 0.4);
    cairo_scale(cr, 1, 0.6);
    RadialGlow(cr, 0, 0, r * 0.55, {1, 1, 1}, kind == 2 ? 0.45 : 0.6);
    cairo_restore(cr);
}

// The pulse round a lying spell: a warm halo hugging the cell's rim with
// twinkles on it, and nothing over the middle, where the pictogram and the
// rune's colour must stay clear. The two pictures cross-fade: a has four
// twinkles on the diagonals, b four on the axes.
void SpellHalo(Context& ctx, const std::string& path, int s, int cell, bool b) {
    Canvas c(s, s);
    cairo_t* cr = c.cr;
    const double cx = s / 2.0, rim = cell * 0.5;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cx, s * 0.5, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cx, rim * 0.95, cx, cx, s * 0.5);
    AddStop(g, 0, Hex(0xffd870), 0);
    AddStop(g, 0.25, Hex(0xffe8a0), 0.6);
    AddStop(g, 0.6, Hex(0xffd870), 0.3);
    AddStop(g, 1, Hex(0xffc850), 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    const double tr = (rim + s * 0.5) / 2;
    for (int i = 0; i < 4; ++i) {
        double a = i * M_PI / 2 + (b ? 0 : M_PI / 4);
        double x = cx + std::cos(a) * tr, y = cx + std::sin(a) * tr;
        RadialGlow(cr, x, y, s * 0.09, Hex(0xfff4d0), 0.8);
        Star(cr, x, y, s * 0.08, s * 0.018, 4);
        SetColor(cr, Hex(0xffffff), 0.9);
        cairo_fill(cr);
    }
    ctx.Png(c, path);
}

void Spells(std::vector<Recipe>& out) {
    for (int k = 0; k < 6; ++k) {
        std::string path = std::string("gfx/bonusy/") + kSpells[k].file + ".png";
        out.push_back(Picture(path, [=](Context& ctx) {
            Canvas c(30, 30);
            BoardSpellIcon(c, 15, 15, 10.5, k);
            ctx.Png(c, path);
        }));
        std::string cap = std::string("gfx/fonts/spell-") + kSpells[k].name + ".png";
        out.push_back(Picture(cap, [=](Context& ctx) {
            std::string word = kSpells[k].name;
            word[0] = static_cast<char>(word[0] - 32);
            // The uncial face: blackletter capitals such as V and H read
            // poorly. It rises over the runes like the points, so it wears
            // their dark rim in place of a drop shadow.
            const double px = 46;
            const TextBox b = MeasureText(F_UNCIAL, px, word);
            int w = static_cast<int>(std::ceil(b.Width())) + 24;
            if (w % 2) ++w;
            Canvas c(w, static_cast<int>(std::ceil(b.Height())) + 20);
            DrawCaptionText(c, F_UNCIAL, px, w / 2.0, 10 - b.y0, word, CS_GOLD_LIT);
            FloatingCaptionRim(c, kCaptionRim - std::max(1.2, px / 11.0));
            ctx.Png(c, cap);
        }));
    }
    for (int big = 0; big < 2; ++big)
        for (char v : {'a', 'b'}) {
            int s = big ? 68 : 50;
            std::string path = std::string("gfx/bonusy/posw2") + v + (big ? "-duza" : "") + ".png";
            out.push_back(Picture(path, [=](Context& ctx) {
                SpellHalo(ctx, path, s, big ? 40 : 32, v == 'b');
            }));
        }
}

// ---- spheres ----------------------------------------------------------------------------
// A socket with no sphere in it, whether the level never used it or its
// sphere has filled and drained away: an empty cup sunk into the plate, lit
// from the upper left like the rest of the panel, so its upper wall lies in
// shadow and its lower wall catches the light. It reads as a hollow a sphere
// has left, never as a lid shut over it. A sphere in use is drawn over it.
void EmptyHollow(cairo_t* cr, double cx, double cy, double r) {
    // The cup's floor, palest where the light falls into it.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx + r * 0.18, cy + r * 0.22, 0, cx, cy, r);
    AddStop(g, 0, Hex(0x302c48));
    AddStop(g, 0.65, Hex(0x1c1a2c));
    AddStop(g, 1, Hex(0x0c0b14));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    // The upper-left wall in its own shadow: a band that widens towards
    // the light, as the rim hides the floor behind it.
    g = cairo_pattern_create_radial(cx + r * 0.24, cy + r * 0.28, r * 0.5, cx, cy, r);
    AddStop(g, 0, {0, 0, 0}, 0);
    AddStop(g, 0.45, {0, 0, 0}, 0);
    AddStop(g, 1, {0, 0, 0}, 0.9);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    // The lower-right wall, lit.
    g = cairo_pattern_create_radial(cx - r * 0.22, cy - r * 0.26, r * 0.55, cx, cy, r);
    AddStop(g, 0, Hex(0x9a96c0), 0);
    AddStop(g, 0.6, Hex(0x9a96c0), 0);
    AddStop(g, 1, Hex(0x9a96c0), 0.42);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Where the light grazes the lip.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r - 1.6, -M_PI * 0.1, M_PI * 0.6);
    cairo_set_line_width(cr, 1.2);
    SetColor(cr, Hex(0xc4c0e4), 0.35);
    cairo_stroke(cr);
}

void Ball(Canvas& c, double cx, double cy, double r, const RuneClass* rc) {
    cairo_t* cr = c.cr;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
    if (rc) {
        AddStop(g, 0, Lighter(rc->hue, 0.55));
        AddStop(g, 0.55, rc->hue);
        AddStop(g, 1, Darker(rc->hue, 0.65));
    } else {
        AddStop(g, 0, Hex(0x3a3a5a));
        AddStop(g, 0.6, Hex(0x14142a));
        AddStop(g, 1, Hex(0x06060e));
    }
    cairo_set_source(cr, g);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Glass: rim, a highlight and a caustic at the bottom.
    cairo_set_line_width(cr, 1.5);
    cairo_arc(cr, cx, cy, r - 0.75, 0, 2 * M_PI);
    SetColor(cr, rc ? Darker(rc->hue, 0.7) : Hex(0x8a8ab0), rc ? 0.8 : 0.5);
    cairo_stroke(cr);
    GlassGlint(cr, cx, cy, r, 0.85);
    RadialGlow(cr, cx + r * 0.2, cy + r * 0.6, r * 0.35, rc ? Lighter(rc->hue, 0.6) : Hex(0x6a6aa0), 0.45);
}

void Spheres(std::vector<Recipe>& out) {
    out.push_back(Picture("gfx/ring/k-black.png", [](Context& ctx) {
        Canvas c(62, 62);
        Ball(c, 31, 31, 29, nullptr);
        ctx.Png(c, "gfx/ring/k-black.png");
    }));
    for (int cls = 1; cls <= 15; ++cls) {
        int n = BallNumberOf(cls);
        std::string k = "gfx/ring/k-" + Two(n) + ".png", s = "gfx/ring/s-" + Two(n) + ".png";
        out.push_back(Picture(k, [=](Context& ctx) {
            Canvas c(62, 62);
            Ball(c, 31, 31, 29, &RuneOf(cls));
            ctx.Png(c, k);
        }));
        out.push_back(Picture(s, [=](Context& ctx) {
            Canvas c(32, 32);
            const RuneClass& rc = RuneOf(cls);
            RadialGlow(c.cr, 16, 16, 15, Lighter(rc.hue, 0.3), 0.5);
            cairo_new_path(c.cr);
            GlyphPath(c.cr, F_RUNIC, rc.glyph, 24, 16, 16);
            cairo_set_line_width(c.cr, 2.5);
            cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
            SetColor(c.cr, Darker(rc.hue, 0.75), 0.9);
            cairo_stroke_preserve(c.cr);
            SetColor(c.cr, Hex(0xfffaf0));
            cairo_fill(c.cr);
            ctx.Png(c, s);
        }));
    }
    // The sphere panel: five sockets in a pentagon round a next-block box.
    out.push_back(Picture("gfx/ring/kulki.png", [](Context& ctx) {
        Canvas c(185, 180);
        cairo_t* cr = c.cr;
        const double sx[5] = {60, 120, 97, 23, 0}, sy[5] = {2, 44, 115, 114, 44};
        // A carved stone plate joining the sockets, with a gold rim.
        auto plate = [&]() {
            cairo_new_path(cr);
            for (int i = 0; i < 5; ++i) cairo_line_to(cr, sx[i] + 31, sy[i] + 31);
            cairo_close_path(cr);
        };
        plate();
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 62);
        SetColor(cr, pal::goldDeep);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        plate();
        cairo_set_line_width(cr, 57);
        SetColor(cr, Hex(0x2e2a48));
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        c.Grain(0.25, 5, ctx.seed, 4);
        plate();
        cairo_set_line_width(cr, 50);
        SetColor(cr, Hex(0x000000), 0.18);
        cairo_stroke(cr);
        // Sockets with gold rings.
        for (int i = 0; i < 5; ++i) {
            double cx = sx[i] + 31, cy = sy[i] + 31;
            EmptyHollow(cr, cx, cy, 30.5);
            cairo_arc(cr, cx, cy, 30, 0, 2 * M_PI);
            cairo_set_line_width(cr, 2.5);
            cairo_pattern_t* g = cairo_pattern_create_linear(cx - 30, cy - 30, cx + 30, cy + 30);
            AddStop(g, 0, pal::goldLight);
            AddStop(g, 1, pal::goldDeep);
            cairo_set_source(cr, g);
            cairo_stroke(cr);
            cairo_pattern_destroy(g);
        }
        // The next-block box, centred where the block is drawn (92, 95),
        // fills the room the sockets leave: a disc less a clearance round
        // every socket, so its sides curve round the rings and its points
        // reach into the gaps between them. No socket is covered: a bare one
        // shows its whole hollow and a sphere sits in a whole ring.
        const double bx = 92, by = 95, reach = 45;
        auto boxShape = [&](double radius, double clearance) {
            cairo_push_group(cr);
            cairo_new_path(cr);
            cairo_arc(cr, bx, by, radius, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            for (int i = 0; i < 5; ++i) {
                cairo_new_path(cr);
                cairo_arc(cr, sx[i] + 31, sy[i] + 31, clearance, 0, 2 * M_PI);
                cairo_fill(cr);
            }
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            return cairo_pop_group(cr);
        };
        cairo_pattern_t* outer = boxShape(reach, 33.5);
        cairo_pattern_t* g = cairo_pattern_create_linear(bx - reach, by - reach, bx + reach * 0.5, by + reach);
        AddStop(g, 0, pal::goldLight);
        AddStop(g, 0.4, pal::gold);
        AddStop(g, 1, pal::goldDeep);
        cairo_set_source(cr, g);
        cairo_mask(cr, outer);
        cairo_pattern_destroy(g);
        cairo_pattern_destroy(outer);
        cairo_pattern_t* inner = boxShape(reach - 2.5, 36);
        g = cairo_pattern_create_radial(bx - 4, by - 6, 2, bx, by, reach);
        AddStop(g, 0, Hex(0x1e1a36));
        AddStop(g, 0.6, Hex(0x0e0c20));
        AddStop(g, 1, Hex(0x06050e));
        cairo_set_source(cr, g);
        cairo_mask(cr, inner);
        cairo_pattern_destroy(g);
        cairo_pattern_destroy(inner);
        c.Shadow(2, 3, 4, {0, 0, 0}, 0.6);
        ctx.Png(c, "gfx/ring/kulki.png");
    }));
    for (int v : {4, 5}) {
        std::string path = "gfx/gwiazdki/volum0" + std::to_string(v) + ".png";
        out.push_back(Picture(path, [=](Context& ctx) {
            Canvas c(112, 112);
            cairo_t* cr = c.cr;
            Rng rng(ctx.seed);
            int rays = v == 4 ? 12 : 18;
            for (int i = 0; i < rays; ++i) {
                double a = i * 2 * M_PI / rays + rng.Range(-0.08, 0.08);
                double len = rng.Range(36, 56), wdt = v == 4 ? 0.07 : 0.04;
                cairo_move_to(cr, 56, 56);
                cairo_line_to(cr, 56 + std::cos(a - wdt) * len, 56 + std::sin(a - wdt) * len);
                cairo_line_to(cr, 56 + std::cos(a + wdt) * len, 56 + std::sin(a + wdt) * len);
                cairo_close_path(cr);
            }
            // A sphere's burst lays both stars at four turns over one
            // another with additive light: eight copies meet in the middle,
            // so each keeps its middle faint and lets its rays shine a
            // little way out, where fewer of them cross.
            cairo_pattern_t* g = cairo_pattern_create_radial(56, 56, 0, 56, 56, 56);
            AddStop(g, 0, {1, 1, 1}, 0.2);
            AddStop(g, 0.25, {1, 1, 1}, 0.38);
            AddStop(g, 1, {1, 1, 1}, 0);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            RadialGlow(cr, 56, 56, 20, {1, 1, 1}, 0.14);
            ctx.Png(c, path);
        }));
    }
}

// ---- timer -------------------------------------------------------------------------------
void Hourglass(Canvas& c, double fill) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h, cx = W / 2;
    double top = 6, bot = H - 6, half = (bot - top) / 2, mid = top + half, rw = W * 0.26;
    auto bulb = [&](bool upper) {
        cairo_new_path(cr);
        double y0 = upper ? top : bot, y1 = mid;
        cairo_move_to(cr, cx - rw, y0);
        cairo_curve_to(cr, cx - rw, y0 + (y1 - y0) * 0.55, cx - 3, y1 - (y1 - y0) * 0.2, cx - 2, y1);
        cairo_line_to(cr, cx + 2, y1);
        cairo_curve_to(cr, cx + 3, y1 - (y1 - y0) * 0.2, cx + rw, y0 + (y1 - y0) * 0.55, cx + rw, y0);
        cairo_close_path(cr);
    };
    // Glass.
    for (bool up : {true, false}) {
        bulb(up);
        SetColor(cr, Hex(0x9ab0e0), 0.22);
        cairo_fill(cr);
    }
    // Sand: the upper bulb empties from the top, the lower fills from the bottom.
    RGB sand = Hex(0xf0c060);
    cairo_save(cr);
    bulb(true);
    cairo_clip(cr);
    double upperLevel = mid - half * fill * 0.85;
    cairo_rectangle(cr, 0, upperLevel, W, mid - upperLevel);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, mid);
    AddStop(g, 0, Lighter(sand, 0.3));
    AddStop(g, 1, Darker(sand, 0.2));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    cairo_save(cr);
    bulb(false);
    cairo_clip(cr);
    double heap = half * (1 - fill) * 0.85;
    cairo_move_to(cr, 0, bot);
    cairo_line_to(cr, cx - rw * 1.2, bot - heap * 0.6);
    cairo_curve_to(cr, cx - rw * 0.3, bot - heap * 1.1, cx + rw * 0.3, bot - heap * 1.1, cx + rw * 1.2,
                   bot - heap * 0.6);
    cairo_line_to(cr, W, bot);
    cairo_close_path(cr);
    SetColor(cr, sand);
    cairo_fill(cr);
    cairo_restore(cr);
    if (fill > 0.02 && fill < 0.999) {
        cairo_rectangle(cr, cx - 0.7, mid, 1.4, bot - mid - heap * 0.8);
        SetColor(cr, sand, 0.9);
        cairo_fill(cr);
    }
    // Glass outline and highlight.
    for (bool up : {true, false}) {
        bulb(up);
        cairo_set_line_width(cr, 1.3);
        SetColor(cr, Hex(0xd8e4ff), 0.8);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, cx - rw * 0.7, top + 4, 2, half * 0.5);
    SetColor(cr, {1, 1, 1}, 0.4);
    cairo_fill(cr);
    // A thin bar of time along the bottom for a quick read.
    RoundRect(cr, 4, H - 4, W - 8, 3, 1.5);
    SetColor(cr, Hex(0x101020), 0.8);
    cairo_fill(cr);
    RoundRect(cr, 4, H - 4, (W - 8) * fill, 3, 1.5);
    SetColor(cr, fill > 0.25 ? Hex(0x60e0a0) : Hex(0xff6040));
    cairo_fill(cr);
}

// The timer's window on an untimed board, where no gauge is drawn over it:
// two plank shutters barred shut with gold straps and a latch, so the
// hourglass reads as put away, not missing. w by h, lit from the upper left.
void ClosedShutters(Canvas& c, uint32_t seed) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h, mid = w / 2;
    WoodFill(c, 0, 0, w, h, Darker(pal::wood, 0.3), seed, true);
    // Planks: dark joints, a lit edge on each plank's left.
    for (double x : {mid / 3, mid * 2 / 3, mid + mid / 3, mid + mid * 2 / 3}) {
        cairo_rectangle(cr, x - 0.6, 0, 1.2, h);
        SetColor(cr, pal::woodDark, 0.8);
        cairo_fill(cr);
        cairo_rectangle(cr, x + 0.6, 0, 0.8, h);
        SetColor(cr, pal::woodLight, 0.35);
        cairo_fill(cr);
    }
    // Each leaf bevelled: light on its upper and left edges, dark below and right.
    for (double x0 : {0.0, mid}) {
        cairo_rectangle(cr, x0 + 0.5, 0.5, mid - 1, h - 1);
        cairo_set_line_width(cr, 1);
        SetColor(cr, pal::woodDark, 0.9);
        cairo_stroke(cr);
        cairo_move_to(cr, x0 + 1.5, h - 1.5);
        cairo_line_to(cr, x0 + 1.5, 1.5);
        cairo_line_to(cr, x0 + mid - 1.5, 1.5);
        SetColor(cr, pal::woodLight, 0.5);
        cairo_stroke(cr);
    }
    // Where the leaves meet.
    cairo_rectangle(cr, mid - 1, 0, 2, h);
    SetColor(cr, Hex(0x140a04), 0.95);
    cairo_fill(cr);
    // Gold straps across both leaves, nailed at their ends.
    for (double y : {h * 0.2, h * 0.8}) {
        cairo_rectangle(cr, 3, y - 2.5, w - 6, 5);
        GoldGradientFill(cr, 0, y - 2.5, 0, y + 2.5);
        cairo_rectangle(cr, 3.5, y - 2, w - 7, 4);
        cairo_set_line_width(cr, 1);
        SetColor(cr, Darker(pal::goldDeep, 0.5), 0.8);
        cairo_stroke(cr);
        for (double x : {7.0, mid - 6, mid + 6, w - 7}) Stud(cr, x, y, 1.6);
    }
    // The latch: a round gold boss over the seam with its bar dropped across.
    RoundRect(cr, mid - 11, h / 2 - 2.5, 22, 5, 2);
    GoldGradientFill(cr, 0, h / 2 - 2.5, 0, h / 2 + 2.5);
    RoundRect(cr, mid - 11, h / 2 - 2.5, 22, 5, 2);
    cairo_set_line_width(cr, 1);
    SetColor(cr, Darker(pal::goldDeep, 0.5), 0.9);
    cairo_stroke(cr);
    Stud(cr, mid, h / 2, 4.5);
    // The frame's shadow falls on the top of the shutters.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 8);
    AddStop(g, 0, {0, 0, 0}, 0.55);
    AddStop(g, 1, {0, 0, 0}, 0);
    cairo_rectangle(cr, 0, 0, w, 8);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void Timer(std::vector<Recipe>& out) {
    out.push_back(Picture("gfx/timer/timer.png", [](Context& ctx) {
        Canvas c(110, 100);
        cairo_t* cr = c.cr;
        BevelPanel(c, 2, 2, 106, 94, 14, pal::wood, pal::gold, 5, ctx.seed);
        cairo_save(cr);
        RoundRect(cr, 7, 7, 96, 84, 10);
        cairo_clip(cr);
        WoodFill(c, 0, 0, 110, 100, pal::wood, ctx.seed);
        cairo_restore(cr);
        // The gauge window at (17,17), 76x66, shut: a timed board covers it
        // whole with the gauge, whose pictures are opaque.
        Canvas shutters(80, 70);
        ClosedShutters(shutters, ctx.seed + 11);
        cairo_save(cr);
        RoundRect(cr, 15, 15, 80, 70, 6);
        cairo_clip(cr);
        c.Paste(shutters, 15, 15);
        cairo_restore(cr);
        GoldFrame(c, 14, 14, 82, 72, 3, 7);
        // Studs where the ropes meet the window: those from the sphere panel
        // above and those down to the score board fall at columns of their
        // own.
        for (double x : {29.5, 87.5}) Stud(cr, x, 8, 3.5);
        for (double x : {27.5, 85.5}) Stud(cr, x, 92, 3.5);
        c.Shadow(2, 3, 3, {0, 0, 0}, 0.6);
        ctx.Png(c, "gfx/timer/timer.png");
    }));
    for (int n = 1; n <= 30; ++n) {
        std::string path = "gfx/timer/frame" + std::to_string(n) + ".png";
        out.push_back(Picture(path, [=](Context& ctx) {
            Canvas c(76, 66);
            // The window's night behind the glass, so the shutters beneath
            // never show through it.
            cairo_rectangle(c.cr, 0, 0, 76, 66);
            SetColor(c.cr, Hex(0x0a0a1a));
            cairo_fill(c.cr);
            Hourglass(c, (n - 1) / 29.0);
            ctx.Png(c, path);
        }));
    }
}

// ---- popup icons --------------------------------------------------------------------------
// The hint popups' boss and timer icons, made here so they show the boss and
// the hourglass exactly as the board and the timer draw them.

// A standing hourglass: turned gold posts between two plates, glass bulbs
// with the sand half run through.
void HourglassIcon(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = 32, top = 10, bot = 54, mid = 32, rw = 13;
    // Glass and sand, drawn first so the posts stand in front of the glass.
    Canvas glass(64, 64);
    {
        cairo_t* g = glass.cr;
        auto bulb = [&](bool upper) {
            cairo_new_path(g);
            double y0 = upper ? top : bot;
            cairo_move_to(g, cx - rw, y0);
            cairo_curve_to(g, cx - rw, y0 + (mid - y0) * 0.6, cx - 2.5, mid - (mid - y0) * 0.15, cx - 1.5, mid);
            cairo_line_to(g, cx + 1.5, mid);
            cairo_curve_to(g, cx + 2.5, mid - (mid - y0) * 0.15, cx + rw, y0 + (mid - y0) * 0.6, cx + rw, y0);
            cairo_close_path(g);
        };
        for (bool up : {true, false}) {
            bulb(up);
            cairo_pattern_t* p = cairo_pattern_create_linear(cx - rw, 0, cx + rw, 0);
            AddStop(p, 0, Hex(0x8aa0d0), 0.35);
            AddStop(p, 0.5, Hex(0x2a3050), 0.25);
            AddStop(p, 1, Hex(0x8aa0d0), 0.45);
            cairo_set_source(g, p);
            cairo_fill(g);
            cairo_pattern_destroy(p);
        }
        RGB sand = Hex(0xf0c060);
        cairo_save(g);
        bulb(true);
        cairo_clip(g);
        cairo_rectangle(g, 0, mid - 11, 64, 11);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, mid - 11, 0, mid);
        AddStop(p, 0, Lighter(sand, 0.35));
        AddStop(p, 1, Darker(sand, 0.25));
        cairo_set_source(g, p);
        cairo_fill(g);
        cairo_pattern_destroy(p);
        cairo_restore(g);
        cairo_save(g);
        bulb(false);
        cairo_clip(g);
        cairo_move_to(g, cx - rw - 2, bot);
        cairo_curve_to(g, cx - 6, bot - 12, cx + 6, bot - 12, cx + rw + 2, bot);
        cairo_close_path(g);
        p = cairo_pattern_create_linear(0, bot - 10, 0, bot);
        AddStop(p, 0, Lighter(sand, 0.25));
        AddStop(p, 1, Darker(sand, 0.3));
        cairo_set_source(g, p);
        cairo_fill(g);
        cairo_pattern_destroy(p);
        cairo_restore(g);
        cairo_rectangle(g, cx - 0.6, mid, 1.2, bot - mid - 8);
        SetColor(g, sand, 0.9);
        cairo_fill(g);
        for (bool up : {true, false}) {
            bulb(up);
            cairo_set_line_width(g, 1.2);
            SetColor(g, Hex(0xd8e4ff), 0.75);
            cairo_stroke(g);
        }
        // Window light on the glass.
        cairo_new_path(g);
        cairo_move_to(g, cx - rw + 3.5, top + 3);
        cairo_curve_to(g, cx - rw + 3.5, top + 10, cx - 6, mid - 6, cx - 4, mid - 3);
        cairo_set_line_width(g, 1.6);
        SetColor(g, {1, 1, 1}, 0.55);
        cairo_stroke(g);
    }
    c.Paste(glass, 0, 0);
    // Posts.
    for (double x : {cx - rw - 4, cx + rw + 4}) {
        cairo_new_path(cr);
        RoundRect(cr, x - 2, top - 1, 4, bot - top + 2, 1.5);
        cairo_pattern_t* p = cairo_pattern_create_linear(x - 2, 0, x + 2, 0);
        AddStop(p, 0, pal::goldDeep);
        AddStop(p, 0.4, pal::goldLight);
        AddStop(p, 1, pal::goldDeep);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        for (double y : {mid - 9, mid, mid + 9}) Stud(cr, x, y, 2.4);
    }
    // Plates.
    for (double y : {top - 6, bot}) {
        RoundRect(cr, cx - rw - 9, y, 2 * (rw + 9), 6, 2.5);
        GoldGradientFill(cr, cx - rw - 9, y, cx + rw + 9, y + 6);
        RoundRect(cr, cx - rw - 9, y, 2 * (rw + 9), 6, 2.5);
        cairo_set_line_width(cr, 1);
        SetColor(cr, Hex(0x3a2206), 0.9);
        cairo_stroke(cr);
    }
}

// The boss hints' pictures: the small board's bosses, as a level draws
// them, side by side. The file name lists the boss kinds in order
// (icon-boss-01-02: the ember and the tide warden), one picture for each
// kind alone and one for each group of wardens a hint introduces.
void BossHintIcons(std::vector<Recipe>& out) {
    std::vector<std::vector<int>> groups;
    for (int b = 1; b <= kBosses; ++b) groups.push_back({b});
    groups.push_back({1, 2});
    groups.push_back({5, 6, 3});
    for (const std::vector<int>& kinds : groups) {
        std::string path = "gfx/info/icon-boss";
        for (int b : kinds) path += "-" + Two(b);
        path += ".png";
        out.push_back(Picture(path, [kinds, path](Context& ctx) {
            const int n = static_cast<int>(kinds.size());
            Canvas c(64 * n, 64);
            for (int i = 0; i < n; ++i) {
                Canvas one(64, 64);
                DrawBoss(one, 64, kinds[static_cast<size_t>(i)], ctx.seed);
                c.Paste(one, 64 * i, 0);
            }
            ctx.Png(c, path);
        }));
    }
}

// A spell's medallion: a gold disc rimmed in ink, the spell's own enamel lit
// from the top left, and its pictogram in ivory over a dark drop shadow with
// a dark rim. The hints' emblem and the ring's award are the same medallion
// at two sizes.
struct MedallionLook {
    double disc;          // the gold disc's radius
    RGB discInk;          // its rim
    double discInkAlpha, discLine;
    double enamel;        // the enamel's radius
    double enamelInkAlpha, enamelLine;
    double symbol;        // the pictogram's size
    double shadowDx, shadowDy;
    double symbolInkAlpha, symbolLine;
};

// Made when drawn: the palette's colours are set up in another file.
MedallionLook HintEmblem() { return {21.5, Hex(0x2a1806), 0.95, 2.2, 17, 0.85, 1.2, 11.5, 1, 1.5, 0.85, 1.2}; }
MedallionLook RingAward() { return {20, Darker(pal::goldDeep, 0.5), 0.9, 1.2, 16, 0.8, 1, 11, 0.8, 1.2, 0.8, 0.9}; }

// The bomb on a medallion. Its pictogram filled in ivory, a pale ball with a
// stub, read as a pot: a bomb is a soot-black ball, so it is painted as one,
// rimmed in ivory to part it from the enamel, with a collar, a cord that
// curls away from it and a spark burning at the cord's end.
void BombEmblem(cairo_t* cr, double cx, double cy, const MedallionLook& m) {
    const double r = m.symbol;
    const double bx = cx - r * 0.2, by = cy + r * 0.22, br = r * 0.7;
    // Where the collar sits on the ball, up and to the right.
    const double a = -M_PI / 4, ux = std::cos(a), uy = std::sin(a);
    const double nx = bx + ux * br * 0.95, ny = by + uy * br * 0.95;
    const double tipX = cx + r * 0.78, tipY = cy - r * 0.88;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The cord: dark under, tan over, bowed upward from the collar.
    auto cord = [&]() {
        cairo_new_path(cr);
        cairo_move_to(cr, nx + ux * r * 0.15, ny + uy * r * 0.15);
        cairo_curve_to(cr, nx + r * 0.2, ny - r * 0.55, tipX - r * 0.45, tipY + r * 0.05, tipX, tipY);
    };
    cord();
    SetColor(cr, Hex(0x140c06), 0.9);
    cairo_set_line_width(cr, r * 0.36);
    cairo_stroke(cr);
    cord();
    SetColor(cr, Hex(0xf0d498));
    cairo_set_line_width(cr, r * 0.19);
    cairo_stroke(cr);
    // Its shadow, then the ball: soot black with a cold sheen, an ivory rim.
    cairo_new_path(cr);
    cairo_arc(cr, bx + m.shadowDx, by + m.shadowDy, br, 0, 2 * M_PI);
    SetColor(cr, {0, 0, 0}, 0.55);
    cairo_fill(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(bx - br * 0.35, by - br * 0.4, br * 0.05, bx, by, br);
    AddStop(g, 0, Hex(0x5a5a6a));
    AddStop(g, 0.3, Hex(0x1c1c24));
    AddStop(g, 1, Hex(0x040406));
    cairo_new_path(cr);
    cairo_arc(cr, bx, by, br, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColor(cr, Hex(0xfff6dc), 0.95);
    cairo_set_line_width(cr, std::max(1.2, m.symbolLine));
    cairo_stroke(cr);
    RadialGlow(cr, bx - br * 0.4, by - br * 0.42, br * 0.3, {1, 1, 1}, 0.75);
    // The collar: a short iron neck across the ball's rim.
    cairo_save(cr);
    cairo_translate(cr, nx, ny);
    cairo_rotate(cr, a + M_PI / 2);
    RoundRect(cr, -r * 0.24, -r * 0.2, r * 0.48, r * 0.32, r * 0.06);
    SetColor(cr, Hex(0x3a3a46));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0xfff6dc), 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The spark: orange rays round a yellow star and a white-hot heart.
    RadialGlow(cr, tipX, tipY, r * 0.6, Hex(0xffb030), 0.7);
    Star(cr, tipX, tipY, r * 0.55, r * 0.2, 8, 0.2);
    SetColor(cr, Hex(0xff7a18));
    cairo_fill(cr);
    Star(cr, tipX, tipY, r * 0.36, r * 0.15, 8, 0.6);
    SetColor(cr, Hex(0xffe040));
    cairo_fill(cr);
    RadialGlow(cr, tipX, tipY, r * 0.18, {1, 1, 1}, 0.95);
    cairo_restore(cr);
}

void SpellMedallion(cairo_t* cr, int k, double cx, double cy, const MedallionLook& m) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, m.disc, 0, 2 * M_PI);
    GoldGradientFill(cr, cx - m.disc, cy - m.disc, cx + m.disc, cy + m.disc);
    cairo_arc(cr, cx, cy, m.disc, 0, 2 * M_PI);
    SetColor(cr, m.discInk, m.discInkAlpha);
    cairo_set_line_width(cr, m.discLine);
    cairo_stroke(cr);
    const RGB enamel = kSpells[k].color;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - 5, cy - 6, 1, cx, cy, m.enamel);
    AddStop(g, 0, Lighter(enamel, 0.45));
    AddStop(g, 0.6, enamel);
    AddStop(g, 1, Darker(enamel, 0.55));
    cairo_set_source(cr, g);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, m.enamel, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_arc(cr, cx, cy, m.enamel, 0, 2 * M_PI);
    SetColor(cr, Darker(pal::goldDeep, 0.6), m.enamelInkAlpha);
    cairo_set_line_width(cr, m.enamelLine);
    cairo_stroke(cr);
    if (k == 2) {
        BombEmblem(cr, cx, cy, m);
        return;
    }
    SpellSymbol(cr, k, cx + m.shadowDx, cy + m.shadowDy, m.symbol);
    SetColor(cr, {0, 0, 0}, 0.55);
    cairo_fill(cr);
    SpellSymbol(cr, k, cx, cy, m.symbol);
    SetColor(cr, Hex(0xfff6dc));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x1a1006), m.symbolInkAlpha);
    cairo_set_line_width(cr, m.symbolLine);
    cairo_stroke(cr);
}

// The seals' hint: a grey seal, Heal's emblem over an arrow, and the stone
// the seal becomes, the two as the level's 40-pixel board draws them
// (pasted whole, not redrawn at another size), so the player meets on the
// board exactly what the hint showed. The file name gives the stone's
// colour class.
constexpr int kSealHintStone = 2;
void SealHealIcon(std::vector<Recipe>& out) {
    const std::string path = "gfx/info/icon-seal-heal-" + Two(kSealHintStone) + ".png";
    out.push_back(Picture(path, [path](Context& ctx) {
        constexpr int kCell = 40;
        Canvas c(184, 84);
        cairo_t* cr = c.cr;
        Canvas seal(kCell, kCell), stone(kCell, kCell);
        BoardSeal(seal, kCell);
        BoardStone(stone, kCell, kSealHintStone);
        c.Paste(seal, 8, 40);
        c.Paste(stone, 136, 40);
        // The arrow from the seal to the stone: gold in a walnut rim, like
        // the other marks drawn on the hints' parchment.
        const double y = 60, x0 = 56, x1 = 128, shaft = 4.5, head = 11, headLen = 16;
        const auto arrow = [&] {
            cairo_move_to(cr, x0, y - shaft);
            cairo_line_to(cr, x1 - headLen, y - shaft);
            cairo_line_to(cr, x1 - headLen, y - head);
            cairo_line_to(cr, x1, y);
            cairo_line_to(cr, x1 - headLen, y + head);
            cairo_line_to(cr, x1 - headLen, y + shaft);
            cairo_line_to(cr, x0, y + shaft);
            cairo_close_path(cr);
        };
        cairo_new_path(cr);
        arrow();
        GoldGradientFill(cr, x0, y - head, x1, y + head);
        arrow();
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColor(cr, Hex(0x2a1806), 0.95);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Heal, the spell that does it, above the arrow as its hint shows it.
        SpellMedallion(cr, 4, 92, 24, HintEmblem());
        c.Shadow(1, 2, 2, {0, 0, 0}, 0.5);
        ctx.Png(c, path);
    }));
}

void PopupIcons(std::vector<Recipe>& out) {
    out.push_back(Picture("gfx/info/icon-timer.png", [](Context& ctx) {
        Canvas c(64, 64);
        HourglassIcon(c);
        c.Shadow(1, 2, 2, {0, 0, 0}, 0.5);
        ctx.Png(c, "gfx/info/icon-timer.png");
    }));
    // A spell's hint shows it as an emblem at the size of a board rune and
    // more: a gold-ringed disc in the spell's own enamel with its pictogram
    // large in ivory, all rimmed in dark ink, so it stands out on parchment
    // (the 30-pixel board picture alone was a speck on the panel).
    for (int k = 0; k < 6; ++k) {
        const std::string path = std::string("gfx/info/icon-spell-") + kSpells[k].name + ".png";
        out.push_back(Picture(path, [=](Context& ctx) {
            Canvas c(48, 48);
            SpellMedallion(c.cr, k, 23, 23, HintEmblem());
            c.Shadow(1, 2, 2, {0, 0, 0}, 0.5);
            ctx.Png(c, path);
        }));
    }
}

// The ring game's award for each spell kind won: a gold sunburst medal with
// the spell's own enamel and its pictogram in ivory, big enough to read on
// the ring, pulsing in five frames. The counters' files have fixed names,
// "gfx/ring-game/s<N>_000<frame>.png", N numbering the ring's places, not
// the kinds: kind 1 is s4, kind 2 s6, and so on.
void RingAwards(std::vector<Recipe>& out) {
    static const int kCounterFile[6] = {4, 6, 5, 1, 2, 3};
    for (int k = 0; k < 6; ++k) {
        for (int f = 0; f < 5; ++f) {
            const std::string path = "gfx/ring-game/s" + std::to_string(kCounterFile[k]) + "_000" +
                                     std::to_string(f) + ".png";
            out.push_back(Picture(path, [=](Context& ctx) {
                Canvas c(60, 60);
                cairo_t* cr = c.cr;
                const double cx = 30, cy = 30;
                const double pulse = 0.5 + 0.5 * std::sin(f / 5.0 * 2 * M_PI);
                RadialGlow(cr, cx, cy, 29, pal::goldLight, 0.2 + 0.3 * pulse);
                // The sunburst, turned a little each frame so the medal shimmers.
                Star(cr, cx, cy, 26, 19, 12, f * M_PI / 30);
                GoldGradientFill(cr, cx - 26, cy - 26, cx + 26, cy + 26);
                SpellMedallion(cr, k, cx, cy, RingAward());
                c.Shadow(1, 2, 2, {0, 0, 0}, 0.5);
                ctx.Png(c, path);
            }));
        }
    }
}

void All(std::vector<Recipe>& out) {
    PopupIcons(out);
    SealHealIcon(out);
    BossHintIcons(out);
    Runes(out);
    Boards(out);
    FrameTiles(out);
    Bosses(out);
    Spells(out);
    Spheres(out);
    Timer(out);
    RingAwards(out);
}

}  // namespace

QAB_RECIPES(All);

}  // namespace qab
