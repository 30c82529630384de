// Full-screen pictures and large panels: title, loading, hiscores, credits,
// puzzle background, tally doors, gallery frame, level backgrounds and the
// logo. The map is drawn in art_map.cpp, the ring game in art_ring.cpp, the
// story pages in art_story.cpp, help pages and popup pictures in art_help.cpp.
//
// Index: helpers · title and loading · tally · puzzle · gallery · slides
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "artkit.h"
#include "builder.h"
#include "scenekit.h"

namespace qab {
namespace {

scene::SceneDesc SlideScene(int n);
scene::SceneDesc BackdropScene(int n);
scene::SceneDesc BossHelpScene();

// A colour ramp from (x0, y0) to (x1, y1) over the current path, which is
// used up unless kept for a stroke after it.
struct Stop {
    double at;
    RGB colour;
    double alpha = 1.0;
};
void RampFill(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops,
              bool keepPath = false) {
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (const Stop& st : stops) AddStop(g, st.at, st.colour, st.alpha);
    cairo_set_source(cr, g);
    keepPath ? cairo_fill_preserve(cr) : cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The finish the board's screens have and a bare scene lacks: a pool of
// light where the screen's panel or text stands, the foreground falling into
// shade (the eye reads that as depth), darker corners, and a fine grain so
// flat fills read as painted.
struct Finish {
    double lightX = 400, lightY = 300, lightR = 360;
    RGB light = {1.0, 0.86, 0.6};
    double lightAlpha = 0.22;
    double ground = 0.4;    // shade over the lowest quarter
    double vignette = 0.5;  // at the corners
};

void ApplyFinish(Canvas& c, const Finish& f, uint32_t seed) {
    cairo_t* cr = c.cr;
    const double W = c.w, H = c.h;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SCREEN);
    RadialGlow(cr, f.lightX, f.lightY, f.lightR, f.light, f.lightAlpha);
    cairo_restore(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, H * 0.7, 0, H);
    AddStop(g, 0, {0, 0, 0}, 0);
    AddStop(g, 1, Hex(0x05040c), f.ground);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    g = cairo_pattern_create_radial(W / 2, H * 0.48, H * 0.42, W / 2, H * 0.48, W * 0.68);
    AddStop(g, 0, {0, 0, 0}, 0);
    AddStop(g, 1, Hex(0x04030a), f.vignette);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    c.Grain(0.06, 2.5, seed + 41, 3);
}

// The loading screen's caption (centred on 400,400), its five lamps (on
// y 455, x 220..580) and then the maker's name (243..599 x 432..542) stand
// on a velvet ribbon, not loose on the scene.
void LoadingRibbon(Canvas& c, uint32_t seed) {
    const double top = 362, bottom = 552;
    Canvas rib(c.w, c.h);
    cairo_t* cr = rib.cr;
    auto outline = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, 160, top);
        cairo_curve_to(cr, 300, top - 8, 500, top - 8, 640, top);
        cairo_line_to(cr, 640, bottom);
        cairo_curve_to(cr, 500, bottom + 8, 300, bottom + 8, 160, bottom);
        cairo_close_path(cr);
    };
    // Velvet, lit where the caption stands, with its own nap.
    outline();
    RampFill(cr, 0, top, 0, bottom, {{0, Hex(0x261850), 0.94}, {1, Hex(0x0c0824), 0.95}});
    OvalGlow(cr, 400, 410, 220, 0.35, Hex(0x8a6ad8), 0.22);
    rib.Grain(0.12, 2.2, seed + 3, 3);
    // A band of runes just inside the gold lines, top and bottom.
    Rng rng(seed + 11);
    for (double x = 196; x < 610; x += 21)
        for (double y : {top + 12.5, bottom - 10.5}) {
            cairo_new_path(cr);
            GlyphPath(cr, F_RUNIC, 0x16A0 + static_cast<uint32_t>(rng.Int(0, 40)), 8, x, y);
            SetColor(cr, pal::gold, 0.28);
            cairo_fill(cr);
        }
    // The lamps' sockets, strung on a thin gold chain.
    cairo_move_to(cr, 196, 455);
    cairo_line_to(cr, 604, 455);
    SetColor(cr, pal::gold, 0.35);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        const double x = 220 + 90 * i, y = 455;
        cairo_arc(cr, x, y, 17, 0, 2 * M_PI);
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y - 4, 2, x, y, 17);
        AddStop(g, 0, Hex(0x04020e));
        AddStop(g, 1, Hex(0x1a1236));
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_arc(cr, x, y, 17, 0, 2 * M_PI);
        GoldGradientFill(cr, x - 17, y - 17, x + 17, y + 17);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, 15.5, 0, 2 * M_PI);
        SetColor(cr, Hex(0x04020e));
        cairo_fill(cr);
        cairo_arc(cr, x, y, 15.5, M_PI * 0.1, M_PI * 0.9);
        SetColor(cr, Hex(0x6a58a0), 0.5);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // Under the lamps, where the maker's name appears later: a knot of
    // gold scrollwork, faint enough for the name to stand over it.
    for (int side : {-1, 1}) {
        cairo_move_to(cr, 400 + side * 10, 512);
        cairo_curve_to(cr, 400 + side * 60, 498, 400 + side * 110, 526, 400 + side * 170, 510);
        cairo_curve_to(cr, 400 + side * 190, 505, 400 + side * 196, 518, 400 + side * 184, 521);
        cairo_curve_to(cr, 400 + side * 176, 523, 400 + side * 172, 515, 400 + side * 178, 513);
    }
    SetColor(cr, pal::gold, 0.3);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    Star(cr, 400, 512, 8, 2.5, 4, 0);
    SetColor(cr, pal::gold, 0.45);
    cairo_fill(cr);
    // Gold edges, the inner lines and the studs at the corners.
    outline();
    cairo_set_line_width(cr, 2.2);
    SetColor(cr, pal::gold, 0.9);
    cairo_stroke(cr);
    cairo_move_to(cr, 172, top + 5);
    cairo_curve_to(cr, 300, top - 2, 500, top - 2, 628, top + 5);
    cairo_move_to(cr, 172, bottom - 5);
    cairo_curve_to(cr, 300, bottom + 2, 500, bottom + 2, 628, bottom - 5);
    cairo_set_line_width(cr, 0.8);
    SetColor(cr, pal::gold, 0.45);
    cairo_stroke(cr);
    for (double x : {160.0, 640.0})
        for (double y : {top, bottom}) Stud(cr, x, y, 5);
    rib.Shadow(3, 5, 7, {0, 0, 0}, 0.6);
    c.Paste(rib, 0, 0);
}

// The credits are typed in the middle, centred on y 300: a heading and up to
// four names (y 185..400), the longest line about 450 px. They stand on the
// menus' velvet panel, the landscape round it showing through a little.
void CreditsPanel(Canvas& c) {
    Canvas panel(800, 600);
    NightPanel(panel, 130, 160, 540, 282, 18, 77);
    for (double x : {146.0, 654.0})
        for (double y : {176.0, 426.0}) Stud(panel.cr, x, y, 5);
    panel.Shadow(3, 4, 6, {0, 0, 0}, 0.6);
    cairo_set_source_surface(c.cr, panel.surface, 0, 0);
    cairo_paint_with_alpha(c.cr, 0.92);
}

// A torch-like magic crystal on a post, where the title's ambient sparks rise.
void Crystal(Canvas& c, double x, double y, RGB hue) {
    cairo_t* cr = c.cr;
    RadialGlow(cr, x, y, 70, hue, 0.45);
    // A tapering stone obelisk under the crystal.
    cairo_move_to(cr, x - 8, y + 14);
    cairo_line_to(cr, x + 8, y + 14);
    cairo_line_to(cr, x + 13, y + 150);
    cairo_line_to(cr, x - 13, y + 150);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(x - 13, 0, x + 13, 0);
    AddStop(g, 0, Mix(Hex(0x14101e), hue, 0.25));
    AddStop(g, 0.45, Hex(0x0c0a14));
    AddStop(g, 1, Hex(0x040308));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        GlyphPath(cr, F_RUNIC, 0x16A0 + i * 7, 12, x, y + 40 + i * 26);
        SetColor(cr, Lighter(hue, 0.3), 0.55);
        cairo_fill(cr);
    }
    RuneClass rc = RuneOf(7);
    rc.hue = hue;
    rc.shape = 3;
    DrawGem(c, x - 16, y - 18, 32, rc, 1);
}

// The menu's greeting banner and its panels leave a slit of the title two
// or three rows high between them: a star that falls in it shows as a lone
// spark. Each speck there clearly brighter than three quarters of the ring
// six pixels round it is put out with the ring's colour; an edge, a window
// or a roof keeps its light, as a good part of its ring is as bright.
void QuietSlit(Canvas& c, int x0, int y0, int x1, int y1) {
    constexpr int kRing = 6;
    uint32_t* px = c.Pixels();
    const int st = c.Stride();
    const std::vector<uint32_t> was(px, px + static_cast<size_t>(st) * c.h);
    auto luma = [](uint32_t v) { return 0.299 * ((v >> 16) & 255) + 0.587 * ((v >> 8) & 255) + 0.114 * (v & 255); };
    std::vector<double> ring;
    for (int y = std::max(y0, kRing); y < std::min(y1, c.h - kRing); ++y)
        for (int x = std::max(x0, kRing); x < std::min(x1, c.w - kRing); ++x) {
            double sum[4] = {0, 0, 0, 0};
            ring.clear();
            for (int dy = -kRing; dy <= kRing; ++dy)
                for (int dx = -kRing; dx <= kRing; ++dx) {
                    if (std::max(std::abs(dx), std::abs(dy)) != kRing) continue;
                    const uint32_t v = was[static_cast<size_t>((y + dy) * st + x + dx)];
                    ring.push_back(luma(v));
                    for (int k = 0; k < 4; ++k) sum[k] += (v >> (8 * k)) & 255;
                }
            const auto upper = ring.begin() + static_cast<long>(ring.size() * 3 / 4);
            std::nth_element(ring.begin(), upper, ring.end());
            if (luma(was[static_cast<size_t>(y * st + x)]) <= *upper + 20) continue;
            uint32_t out = 0;
            for (int k = 0; k < 4; ++k) out |= static_cast<uint32_t>(std::lround(sum[k] / ring.size())) << (8 * k);
            px[y * st + x] = out;
        }
    c.Flush();
}

// A rune stone of a scene laid solid over the finished picture: its own
// shading stretched to full strength, a dark rim a pixel or two wide round
// it and its foot in shadow, so it stands in front of the grass rather than
// showing it through.
void CrispStone(Canvas& c, const scene::SceneDesc& s, const scene::Element& e) {
    Canvas stone(c.w, c.h);
    scene::PaintElement(stone, s, e);
    uint32_t* px = stone.Pixels();
    const int st = stone.Stride();
    // Only the stone itself (the soft foot shadow stays faint): darks
    // deeper, lights brighter about its middle grey.
    for (int y = 0; y < stone.h; ++y)
        for (int x = 0; x < stone.w; ++x) {
            uint32_t& v = px[y * st + x];
            const uint32_t a = v >> 24;
            if (a < 200) continue;
            auto ch = [&](int sh) {
                const double k = ((v >> sh) & 255) / static_cast<double>(a);
                const double out = std::clamp(0.45 + (k - 0.45) * 1.5, 0.0, 1.0);
                return static_cast<uint32_t>(std::lround(out * a));
            };
            v = (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    stone.Flush();
    stone.Glow(1.2, Hex(0x05060a), 2.5);
    stone.Shadow(2, 3, 3, Hex(0x000000), 0.7);
    c.Paste(stone, 0, 0);
}

// The loading screen's lake: the scene library's violet sky, then the lake
// that mirrors it with the moon's path on the water, the far shore and the
// tower's hill, banks either side, then the scene's things, the mist,
// fireflies along the banks and the ribbon the caption stands on.
void LoadingBackdrop(Canvas& c, uint32_t seed) {
    using namespace scene;
    const SceneDesc s = BackdropScene(1);
    cairo_t* cr = c.cr;
    const double W = c.w, H = c.h, hz = H * s.horizon;
    const RGB top = Hex(0x1a0c3a), mid = Hex(0x5a2a7a), low = Hex(0xd07a9a), moon = Hex(0xffe0c0);
    const double moonX = W * s.sunX;
    Rng rng(seed + 7);
    PaintSky(c, s);
    // Far hills, hazy with distance, a darker nearer range before them.
    auto ridge = [&](double base, double amp, double period, uint32_t sd, RGB col, double a) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, H);
        for (double x = 0; x <= W + 4; x += 4) cairo_line_to(cr, x, base - amp * Fbm(x / (W * period), 0.3, 4, sd));
        cairo_line_to(cr, W, H);
        cairo_close_path(cr);
        SetColor(cr, col, a);
        cairo_fill(cr);
    };
    ridge(hz + 2, 70, 0.32, seed + 1, Mix(mid, low, 0.45), 0.9);
    ridge(hz + 4, 40, 0.2, seed + 2, Mix(Hex(0x3a1e5a), low, 0.2), 0.95);
    // The tower's hill on the right.
    cairo_new_path(cr);
    cairo_move_to(cr, W * 0.6, hz + 6);
    cairo_curve_to(cr, W * 0.68, hz - 26, W * 0.8, hz - 30, W * 0.9, hz + 6);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x2a1640));
    cairo_fill(cr);
    // The far shore: a dark strip with a fringe of trees.
    cairo_rectangle(cr, 0, hz - 2, W, 12);
    SetColor(cr, Hex(0x241236));
    cairo_fill(cr);
    for (int i = 0; i < 90; ++i) {
        const double x = rng.Range(0, W), r = rng.Range(4, 11);
        Ellipse(cr, x, hz - r * 0.3, r, r * 0.8);
        SetColor(cr, Mix(Hex(0x241236), Hex(0x3a2252), rng.Uniform()), 0.95);
        cairo_fill(cr);
    }
    // The lake: the sky mirrored, darker and bluer towards the viewer.
    const double lake = hz + 9;
    cairo_rectangle(cr, 0, lake, W, H - lake);
    RampFill(cr, 0, lake, 0, H, {{0, Mix(low, mid, 0.35)}, {0.35, Mix(mid, top, 0.3)}, {1, Darker(top, 0.3)}});
    // The far shore and hills upside down in the still water.
    cairo_rectangle(cr, 0, lake, W, 26);
    RampFill(cr, 0, lake, 0, lake + 26, {{0, Hex(0x241236), 0.7}, {1, Hex(0x241236), 0}});
    // The moon's path: glints that widen and part as they come nearer.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SCREEN);
    OvalGlow(cr, moonX, lake + 90, 60, 3.2, moon, 0.35);
    for (int i = 0; i < 170; ++i) {
        const double t = std::pow(rng.Uniform(), 1.4), y = lake + 4 + t * (H - lake - 10);
        const double spread = 10 + 70 * t, x = moonX + rng.Range(-1, 1) * spread * rng.Uniform();
        const double len = (4 + 22 * t) * rng.Range(0.5, 1.2);
        cairo_move_to(cr, x - len / 2, y);
        cairo_line_to(cr, x + len / 2, y);
        SetColor(cr, Mix(moon, Hex(0xffffff), rng.Uniform()), (0.9 - 0.5 * t) * rng.Range(0.4, 1));
        cairo_set_line_width(cr, 1 + 1.2 * t);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // Ripples across the water, finer far off.
    for (int i = 0; i < 260; ++i) {
        const double t = rng.Uniform(), y = lake + 6 + t * t * (H - lake), x = rng.Range(-20, W);
        const double len = (10 + 60 * t) * rng.Range(0.5, 1.3);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + len * 0.3, y - 1, x + len * 0.7, y + 1, x + len, y);
        const bool light = rng.Uniform() < 0.5;
        SetColor(cr, light ? Lighter(mid, 0.35) : Darker(top, 0.3), light ? 0.28 : 0.4);
        cairo_set_line_width(cr, 0.8 + t);
        cairo_stroke(cr);
    }
    // Banks either side, and the near shore along the bottom.
    auto bank = [&](std::initializer_list<double> xy, RGB rim) {
        cairo_new_path(cr);
        const double* v = xy.begin();
        cairo_move_to(cr, v[0], v[1]);
        for (size_t i = 2; i + 5 < xy.size(); i += 6)
            cairo_curve_to(cr, v[i], v[i + 1], v[i + 2], v[i + 3], v[i + 4], v[i + 5]);
        cairo_close_path(cr);
        RampFill(cr, 0, hz, 0, H, {{0, Hex(0x2c2a3e)}, {1, Hex(0x0c0a16)}}, true);
        SetColor(cr, rim, 0.5);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    };
    // Each: a start, then curves of two control points and an end.
    bank({0, 388, 80, 392, 170, 410, 230, 440, 270, 470, 240, 560, 320, 610, 0, 610, 0, 610, 0, 610}, Hex(0x8a6aa0));
    bank({800, 380, 720, 384, 640, 400, 580, 432, 540, 470, 560, 560, 480, 610, 800, 610, 800, 610, 800, 610},
         Hex(0x8a6aa0));
    // The near shore the viewer stands on, between the banks.
    bank({140, 610, 260, 590, 330, 566, 400, 566, 470, 566, 540, 590, 660, 610, 660, 610, 140, 610, 140, 610},
         Hex(0x6a5a88));
    // Grass on the banks, lit from the lake side.
    for (int i = 0; i < 700; ++i) {
        const bool left = i % 2 == 0;
        const double x = left ? rng.Range(0, 250) : rng.Range(550, 800), y = rng.Range(400, 600);
        const double edge = left ? 390 + (x / 250) * 80 : 390 + ((800 - x) / 250) * 80;
        if (y < edge) continue;
        const double len = 4 + 10 * (y - 380) / 220;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rng.Range(-3, 3), y - len);
        SetColor(cr, rng.Uniform() < 0.5 ? Hex(0x4a4466) : Hex(0x18142a), 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    PaintElements(c, s);
    // Mist lying on the water and drifting low over the banks.
    for (int i = 0; i < 7; ++i)
        OvalGlow(cr, rng.Range(0, W), lake + rng.Range(4, 40), rng.Range(120, 260), 0.09, Hex(0xe8c8f0), 0.16);
    for (double x : {90.0, 710.0})
        OvalGlow(cr, x + rng.Range(-30, 30), rng.Range(500, 540), 150, 0.12, Hex(0xc8a8e0), 0.12);
    // Fireflies over the banks and the near water.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SCREEN);
    for (int i = 0; i < 46; ++i) {
        const bool left = i % 2 == 0;
        const double x = left ? rng.Range(10, 190) : rng.Range(610, 790);
        const double y = i % 5 == 0 ? rng.Range(lake + 6, 360) : rng.Range(360, 585);
        const double r = rng.Range(1.2, 2.4);
        RadialGlow(cr, x, y, r * 7, Hex(0xffd870), 0.5);
        RadialGlow(cr, x, y, r, Hex(0xfff8d0), 1.0);
    }
    cairo_restore(cr);
    // Light round the moon, shade in the corners and a painter's grain.
    Finish light;
    light.lightX = moonX, light.lightY = H * s.sunY, light.lightR = 300;
    light.light = Hex(0xffc8e0);
    light.lightAlpha = 0.16;
    light.ground = 0.25;
    light.vignette = 0.55;
    ApplyFinish(c, light, seed);
    LoadingRibbon(c, seed);
}

// ---- title and loading ----------------------------------------------------------------------
// The title's night meadow, with its crystals and crisp rune stones, but
// without the game's name. The pages the title cross-fades with (the
// hiscores, the credits) stand on this same meadow, painted with the
// title's own seed, so a fade between them moves light and panels only: two
// different landscapes half faded into each other read as mud.
uint32_t TitleSeed() { return static_cast<uint32_t>(Hash64("gfx/title/velmora-title.jpg") & 0xFFFFFFF); }

// Where a page's panel stands solid over the title's meadow: the credits'
// own, and the frame the game lays round the hiscore tables.
struct PagePanel {
    double x0, y0, x1, y1;
};
constexpr PagePanel kCreditsPanel{130, 160, 670, 442};
constexpr PagePanel kHiscoresPanel{64, 60, 712, 566};
// A thing that shows beside a panel keeps this far off its rim; one nearer
// reads as a thing sawn off by the panel, not one standing behind it.
constexpr int kPageClearance = 8;

// True when what `paint` lays alone shows cut by the panel: part of it
// within the panel's reach and part of it outside the panel. A thing wholly
// behind the panel, or wholly clear of its reach, stands as it is.
bool CutByPanel(const PagePanel& p, const std::function<void(Canvas&)>& paint) {
    Canvas alone(800, 600);
    paint(alone);
    alone.Flush();
    const uint32_t* px = alone.Pixels();
    bool near = false, outside = false;
    for (int y = 0; y < alone.h; ++y)
        for (int x = 0; x < alone.w; ++x) {
            if ((px[y * alone.Stride() + x] >> 24) < 128) continue;
            const bool in = x >= p.x0 && x < p.x1 && y >= p.y0 && y < p.y1;
            const bool reach = x >= p.x0 - kPageClearance && x < p.x1 + kPageClearance &&
                               y >= p.y0 - kPageClearance && y < p.y1 + kPageClearance;
            outside |= !in;
            near |= reach;
        }
    return near && outside;
}

// The title's own crystals on their obelisks.
struct TitleCrystal {
    double x, y;
    RGB hue;
};
std::vector<TitleCrystal> TitleCrystals() { return {{175, 300, Hex(0x70a0ff)}, {690, 250, Hex(0xc080ff)}}; }

// The title's night, without the things a page's panel would cut: its moon
// and its things that would show part behind the panel and part beside it
// are left out of that page's meadow.
scene::SceneDesc TitleNight(const PagePanel* panel) {
    scene::SceneDesc night = BackdropScene(0);
    if (!panel) return night;
    // The moon slides out along the sky until it clears the panel, and is
    // put out only when it cannot: the light round it stays nearly where the
    // title has it, so the fade between them barely moves the sky.
    const auto moonCut = [&] {
        scene::Disc disc;
        return scene::SunDisc(night, 800, 600, disc) && CutByPanel(*panel, [&](Canvas& c) {
                   cairo_arc(c.cr, disc.x, disc.y, disc.r, 0, 2 * M_PI);
                   cairo_set_source_rgb(c.cr, 1, 1, 1);
                   cairo_fill(c.cr);
               });
    };
    const double from = night.sunX;
    for (double shift = 0; moonCut() && night.sunY >= 0; shift += 1 / 800.0) {
        night.sunX = from + shift;
        if (night.sunX * 800 + 40 > 800) night.sunY = -1;
    }
    // The castle and the tall firs at the forest's edge are the land the
    // meadow lies in, and run on behind a panel as the hills do; any other
    // cut thing is left out.
    std::vector<scene::Element> kept;
    for (const scene::Element& e : night.elements) {
        const auto cut = [&] { return CutByPanel(*panel, [&](Canvas& c) { scene::PaintElement(c, night, e); }); };
        if (e.kind == scene::Kind::Castle || e.kind == scene::Kind::TreePine || !cut()) kept.push_back(e);
    }
    night.elements = std::move(kept);
    return night;
}

std::vector<TitleCrystal> PageCrystals(const PagePanel* panel) {
    std::vector<TitleCrystal> kept;
    for (const TitleCrystal& k : TitleCrystals())
        if (!panel || !CutByPanel(*panel, [&](Canvas& c) { Crystal(c, k.x, k.y, k.hue); })) kept.push_back(k);
    return kept;
}

void TitleScenery(Canvas& c, const PagePanel* panel = nullptr) {
    const scene::SceneDesc night = TitleNight(panel);
    scene::PaintScene(c, night);
    QuietSlit(c, 130, 208, 670, 228);
    // Moonlight on the castle, where the menu panel hangs.
    Finish moon;
    moon.lightX = 560, moon.lightY = 220, moon.lightR = 420;
    moon.light = Hex(0x9ab0ff);
    moon.lightAlpha = 0.2;
    moon.ground = 0.35;
    moon.vignette = 0.45;
    ApplyFinish(c, moon, TitleSeed());
    for (const TitleCrystal& k : PageCrystals(panel)) Crystal(c, k.x, k.y, k.hue);
    // The rune stones lie in the corners the finish shades most, where
    // they read as faded ghosts: they are laid again on top, crisp.
    for (const scene::Element& e : night.elements)
        if (e.kind == scene::Kind::RuneStone) CrispStone(c, night, e);
}

// The lettering laid over the night skies of the title and the start-up
// picture; the figures listing lays the same strokes alone, so what it
// lists is where the pictures carry their ink.
void TitleName(Canvas& c) { DrawCaptionText(c, F_BLACKLETTER, 84, 398, 80, "Quillimar", CS_GOLD); }

// On a band of the start-up picture kPortalLetteringTop px down.
constexpr int kPortalLetteringTop = 180;
void PortalLettering(Canvas& c) {
    DrawCaptionText(c, F_BLACKLETTER, 60, 400, 90, "A tale of runes", CS_GOLD);
    DrawCaptionText(c, F_UNCIAL, 26, 400, 140, "and of the stones that wait", CS_SILVER);
}

// A page over the title: its meadow under a night veil, and the page's panel.
void TitlePage(std::vector<Recipe>& out, const std::string& path, double darken, const PagePanel* place,
               void (*panel)(Canvas&)) {
    out.push_back(Picture(path, [=](Context& ctx) {
        Canvas c(800, 600);
        TitleScenery(c, place);
        Darken(c, darken);
        if (panel) panel(c);
        c.Opaque({0, 0, 0});
        ctx.Jpeg(c, path, 88);
    }));
}

void TitleAndLoading(std::vector<Recipe>& out) {
    out.push_back(Picture("gfx/title/velmora-title.jpg", [](Context& ctx) {
        Canvas c(800, 600);
        TitleScenery(c);
        // The game's name, under the glow the profile screen puts at (395, 46).
        Canvas title(800, 110);
        TitleName(title);
        title.Glow(10, Hex(0xffc860), 0.5);
        c.Paste(title, 0, 0);
        c.Opaque({0, 0, 0});
        ctx.Jpeg(c, "gfx/title/velmora-title.jpg", 90);
    }));
    out.push_back(Picture("gfx/title/velmora-bg.jpg", [](Context& ctx) {
        Canvas c(800, 600);
        LoadingBackdrop(c, ctx.seed);
        c.Opaque({0, 0, 0});
        ctx.Jpeg(c, "gfx/title/velmora-bg.jpg", 88);
    }));
    // The tables hide most of their page: a deeper veil there keeps it from
    // passing for the credits' page, which shows the meadow round a smaller panel.
    TitlePage(out, "gfx/title/hiscores.jpg", 0.65, &kHiscoresPanel, nullptr);
    TitlePage(out, "gfx/title/credits.jpg", 0.3, &kCreditsPanel, CreditsPanel);
    // A start-up picture (the portal screen list may name it).
    out.push_back(Picture("gfx/title/portal-1.jpg", [](Context& ctx) {
        constexpr int kTop = kPortalLetteringTop;
        const auto letter = PortalLettering;
        const scene::SceneDesc night = BackdropScene(4);
        Canvas c(800, 600);
        scene::PaintScene(c, night);
        // A sparkle that falls between two words, or on a letter's rim,
        // reads as a plus sign in the line: round the lettering the same
        // night shows without its sparkles, fading back to them a little
        // way off, so the words stand on calm sky.
        scene::SceneDesc calm = night;
        calm.weather = scene::Weather::None;
        Canvas still(800, 600);
        scene::PaintScene(still, calm);
        Canvas keep(800, 200);
        letter(keep);
        keep.Halo(14, Hex(0xffffff), 1.0);
        keep.Glow(6, Hex(0xffffff), 1.0);
        cairo_set_source_surface(c.cr, still.surface, 0, 0);
        cairo_mask_surface(c.cr, keep.surface, 0, kTop);
        Canvas t(800, 200);
        letter(t);
        t.Glow(8, Hex(0xffc860), 0.4);
        c.Paste(t, 0, kTop);
        c.Opaque({0, 0, 0});
        ctx.Jpeg(c, "gfx/title/portal-1.jpg", 90);
    }));
    out.push_back(Picture("gfx/title/Tolvenk.png", [](Context& ctx) {
        Canvas c(356, 110);
        RuneClass rc = RuneOf(2);
        rc.shape = 3;
        DrawGem(c, 8, 23, 64, rc, 3);
        DrawCaptionText(c, F_BLACKLETTER, 70, 210, 80, "Tolvenk", CS_SILVER);
        c.Glow(6, Hex(0x80a0ff), 0.5);
        ctx.Png(c, "gfx/title/Tolvenk.png");
    }));
    for (int lit : {0, 1}) {
        std::string path = lit ? "gfx/title/load1.png" : "gfx/title/load2.png";
        out.push_back(Picture(path, [=](Context& ctx) {
            Canvas c(40, 40);
            if (lit) RadialGlow(c.cr, 20, 20, 20, Hex(0xffd070), 0.8);
            RuneClass rc = RuneOf(lit ? 15 : 14);
            DrawGem(c, 8, 8, 24, rc, 1);
            ctx.Png(c, path);
        }));
    }
}

// ---- tally -------------------------------------------------------------------------------------
void DoorHalf(Canvas& c, bool left, uint32_t seed) {
    cairo_t* cr = c.cr;
    WoodFill(c, 0, 0, 400, 600, Hex(0x5a3a1e), seed, true);
    // Planks.
    for (int i = 1; i < 6; ++i) {
        cairo_rectangle(cr, i * 400.0 / 6, 0, 1.5, 600);
        SetColor(cr, Hex(0x1a0c04), 0.6);
        cairo_fill(cr);
    }
    // Iron bands with rivets, evenly spaced. The endless and time-attack
    // tallies letter "New best result!" across the shut doors' foot (ink
    // about y 515..560): the lowest band rides above it, the foot below it
    // is bare planks.
    for (double y : {70.0, 270.0, 470.0}) {
        cairo_rectangle(cr, 0, y - 14, 400, 28);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y - 14, 0, y + 14);
        AddStop(g, 0, Hex(0x6a6a78));
        AddStop(g, 0.5, Hex(0x3a3a46));
        AddStop(g, 1, Hex(0x1a1a22));
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        for (double x = 20; x < 400; x += 45) Stud(cr, x, y, 4);
    }
    // Gold trim along the meeting edge and the outer edge.
    double inner = left ? 400 - 10 : 0;
    cairo_rectangle(cr, inner, 0, 10, 600);
    cairo_pattern_t* g = cairo_pattern_create_linear(inner, 0, inner + 10, 0);
    AddStop(g, 0, pal::goldDeep);
    AddStop(g, 0.5, pal::goldLight);
    AddStop(g, 1, pal::goldDeep);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A ring handle near the meeting edge, halfway between two bands.
    double hx = left ? 360 : 40;
    cairo_arc(cr, hx, 380, 18, 0, 2 * M_PI);
    cairo_set_line_width(cr, 6);
    SetColor(cr, pal::gold);
    cairo_stroke(cr);
    Stud(cr, hx, 360, 8);
    // Shading towards the outer edge.
    g = cairo_pattern_create_linear(0, 0, 400, 0);
    AddStop(g, 0, {0, 0, 0}, left ? 0.45 : 0.0);
    AddStop(g, 1, {0, 0, 0}, left ? 0.0 : 0.45);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

void Tally(std::vector<Recipe>& out) {
    for (int left : {1, 0}) {
        Recipe r;
        std::string side = left ? "left" : "right";
        r.name = "gfx/gui/doors-" + side;
        const int xs[3] = {0, 256, 384}, ws[3] = {256, 128, 16};
        for (int part = 0; part < 2; ++part)
            for (int k = 0; k < 3; ++k)
                r.outputs.push_back("gfx/gui/doors-" + side + (part ? "2-" : "-") + std::to_string(k + 1) + ".jpg");
        r.make = [=](Context& ctx) {
            Canvas door(400, 600);
            DoorHalf(door, left, ctx.seed);
            door.Opaque({0, 0, 0});
            for (int part = 0; part < 2; ++part)
                for (int k = 0; k < 3; ++k) {
                    Canvas piece = door.Crop(xs[k], part ? 512 : 0, ws[k], part ? 88 : 512);
                    ctx.Jpeg(piece, "gfx/gui/doors-" + side + (part ? "2-" : "-") + std::to_string(k + 1) + ".jpg",
                             90);
                }
        };
        out.push_back(std::move(r));
    }
    // The emblem that rides in on the left door, resting at (40,138). The
    // tally's scroll starts at screen x 238 and its captions at 290: the
    // emblem, spikes and shadow, stays between the picture's left edge and
    // screen x 224 (the rollers reach 225), beside the scroll rather than
    // over its edge, and whole, never cut off at the picture's side. The
    // glow that pulses on the same door lands at (167, 295) of the picture:
    // a jewelled boss on an arm from the emblem stands there, so the glow
    // lights its stone and never bare wood.
    out.push_back(Picture("gfx/gui/Dorsime01.png", [](Context& ctx) {
        Canvas c(300, 320);
        cairo_t* cr = c.cr;
        const double cx = 86, cy = 150, k = 0.56;
        const double bx = 167, by = 295, br = 11;
        const double arm = std::atan2(by - cy, bx - cx);
        for (const auto& [width, colour] : {std::pair{6.0, pal::goldDeep}, std::pair{2.5, pal::goldLight}}) {
            cairo_move_to(cr, cx + std::cos(arm) * 90 * k, cy + std::sin(arm) * 90 * k);
            cairo_line_to(cr, bx - std::cos(arm) * br, by - std::sin(arm) * br);
            cairo_set_line_width(cr, width);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            SetColor(cr, colour);
            cairo_stroke(cr);
        }
        for (int i = 0; i < 16; ++i) {
            double a = i * M_PI / 8;
            cairo_move_to(cr, cx + std::cos(a - 0.08) * 100 * k, cy + std::sin(a - 0.08) * 100 * k);
            cairo_line_to(cr, cx + std::cos(a) * (i % 2 ? 128 : 145) * k, cy + std::sin(a) * (i % 2 ? 128 : 145) * k);
            cairo_line_to(cr, cx + std::cos(a + 0.08) * 100 * k, cy + std::sin(a + 0.08) * 100 * k);
            cairo_close_path(cr);
        }
        SetColor(cr, pal::gold);
        cairo_fill(cr);
        cairo_arc(cr, cx, cy, 104 * k, 0, 2 * M_PI);
        GoldGradientFill(cr, 0, cy - 110 * k, 0, cy + 110 * k);
        cairo_arc(cr, cx, cy, 86 * k, 0, 2 * M_PI);
        cairo_pattern_t* g = cairo_pattern_create_radial(cx - 20 * k, cy - 25 * k, 5, cx, cy, 86 * k);
        AddStop(g, 0, Hex(0x4a5ad0));
        AddStop(g, 1, Hex(0x10143a));
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        for (int i = 0; i < 12; ++i) {
            double a = i * M_PI / 6 - M_PI / 2;
            cairo_new_path(cr);
            GlyphPath(cr, F_RUNIC, RuneOf(i + 1).glyph, 16 * k, cx + std::cos(a) * 95 * k, cy + std::sin(a) * 95 * k);
            SetColor(cr, Hex(0x5a3a0a), 0.9);
            cairo_fill(cr);
        }
        RuneClass rc = RuneOf(15);
        rc.shape = 3;
        DrawGem(c, cx - 50 * k, cy - 50 * k, 100 * k, rc, 2);
        cairo_new_path(cr);
        cairo_arc(cr, bx, by, br, 0, 2 * M_PI);
        GoldGradientFill(cr, 0, by - br, 0, by + br);
        RuneClass stone = RuneOf(15);
        stone.shape = 3;
        stone.glyph = 0;
        DrawGem(c, bx - br * 0.75, by - br * 0.75, br * 1.5, stone, 2);
        c.Shadow(3, 5, 6, {0, 0, 0}, 0.6);
        ctx.Png(c, "gfx/gui/Dorsime01.png");
    }));
    out.push_back(Picture("gfx/gui/poswiata.png", [](Context& ctx) {
        Canvas c(100, 100);
        RadialGlow(c.cr, 50, 50, 50, Hex(0xfff0c0), 0.9);
        ctx.Png(c, "gfx/gui/poswiata.png");
    }));
    out.push_back(Picture("gfx/gui/LC.png", [](Context& ctx) {
        Canvas c(256, 256);
        RadialGlow(c.cr, 128, 128, 128, Hex(0xfff4d0), 1.0);
        ctx.Png(c, "gfx/gui/LC.png");
    }));
}


// ---- puzzle ------------------------------------------------------------------------------------------
void Puzzle(std::vector<Recipe>& out) {
    out.push_back(Picture("gfx/puzzle/game-puzle.jpg", [](Context& ctx) {
        Canvas c(800, 600);
        scene::PaintScene(c, BackdropScene(5));
        Darken(c, 0.45);
        ApplyFinish(c, Finish{}, ctx.seed);
        cairo_t* cr = c.cr;
        // Play area at (65,53), 670x494: dark and neutral.
        cairo_rectangle(cr, 60, 48, 680, 504);
        SetColor(cr, Hex(0x0c0c16));
        cairo_fill(cr);
        GoldFrame(c, 47, 35, 706, 530, 14, 10);
        cairo_rectangle(cr, 61, 49, 678, 502);
        SetColor(cr, Hex(0x0c0c16));
        cairo_fill(cr);
        // Bottom bar with the painted "Menu" and "Hint" labels.
        RoundRect(cr, 250, 566, 316, 32, 8);
        SetColor(cr, Hex(0x1a1008), 0.9);
        cairo_fill(cr);
        GoldFrame(c, 250, 566, 316, 32, 2, 8);
        FitCaption(c, F_UNCIAL, 18, 287 + 36.5, 582, 69, "Menu", CS_GOLD);
        FitCaption(c, F_UNCIAL, 18, 417 + 56.5, 582, 109, "Hint", CS_GOLD);
        c.Opaque({0, 0, 0});
        ctx.Jpeg(c, "gfx/puzzle/game-puzle.jpg", 90);
    }));
    // The default puzzle picture, already at the puzzle's 670x494: the first
    // stage's scene, so a level that names no picture still shows home.
    out.push_back(Picture("gfx/slides/1-2a.jpg", [](Context& ctx) {
        Canvas full(800, 600);
        scene::PaintScene(full, SlideScene(1));
        Canvas c(670, 494);
        cairo_scale(c.cr, 670.0 / 800.0, 494.0 / 600.0);
        cairo_set_source_surface(c.cr, full.surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(c.cr), CAIRO_FILTER_GOOD);
        cairo_paint(c.cr);
        c.Opaque({0, 0, 0});
        ctx.Jpeg(c, "gfx/slides/1-2a.jpg", 92);
    }));
}


// ---- gallery ---------------------------------------------------------------------------------------------
// The gallery hangs its frame in a hall: a damask wall over a panelled
// wainscot, two candle sconces in the margins either side of the frame, and
// a warm light from above on the frame. The caption stands at the top (x
// 347..453), the buttons below the frame (y 497..600) and the back button on
// the wainscot; the frame's window (120..680 x 80..500) stays see-through.

void DamaskWall(Canvas& c, double bottom) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.w, bottom);
    RampFill(cr, 0, 0, 0, bottom, {{0, Hex(0x1a1634)}, {0.5, Hex(0x262048)}, {1, Hex(0x1c1838)}});
    // The woven flowers, lighter and a little warm, in a dropped grid.
    const double dx = 64, dy = 78;
    for (int row = 0; row * dy < bottom + dy; ++row)
        for (int col = -1; col * dx < c.w + dx; ++col) {
            const double x = col * dx + (row % 2 ? dx / 2 : 0), y = row * dy + 20;
            cairo_new_path(cr);
            DamaskMotif(cr, x, y, 1.35);
            SetColor(cr, Hex(0x4a3e78), 0.42);
            cairo_fill(cr);
        }
    // Faint stripes between the columns of flowers.
    for (double x = 16; x < c.w; x += dx / 2) {
        cairo_rectangle(cr, x, 0, 1.2, bottom);
        SetColor(cr, Hex(0x3a3066), 0.35);
        cairo_fill(cr);
    }
}

// The panels are laid out from one panel centred on `middle`: words set on
// the wainscot stand on that panel's bare face, never across the bevelled
// join between two panels, which cuts a word in two.
void Wainscot(Canvas& c, double top, double middle, uint32_t seed) {
    cairo_t* cr = c.cr;
    const double H = c.h;
    WoodFill(c, 0, top, c.w, H - top, Hex(0x3a2414), seed + 3);
    // Raised panels: a lit lower-right edge, a shaded upper-left one.
    const double panelW = 150, gap = 14, pitch = panelW + gap;
    const double first = middle - panelW / 2 - std::ceil((middle - panelW / 2) / pitch) * pitch;
    for (double x = first; x < c.w; x += pitch) {
        const double y0 = top + 14, y1 = H + 6;
        cairo_rectangle(cr, x + 1, y0 + 1, panelW, y1 - y0);
        SetColor(cr, Hex(0xd0a060), 0.25);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_rectangle(cr, x, y0, panelW, y1 - y0);
        SetColor(cr, Hex(0x0a0604), 0.7);
        cairo_stroke(cr);
    }
    // The chair rail: a rounded moulding catching the light along its top.
    cairo_rectangle(cr, 0, top - 6, c.w, 14);
    RampFill(cr, 0, top - 6, 0, top + 8,
             {{0, Hex(0x2a180a)}, {0.25, Hex(0xb88a4a)}, {0.5, Hex(0x7a5028)}, {1, Hex(0x1e1006)}});
    cairo_rectangle(cr, 0, top + 8, c.w, 3);
    SetColor(cr, {0, 0, 0}, 0.5);
    cairo_fill(cr);
}

// A brass sconce with one lit candle, its flame at (x, y).
void Sconce(Canvas& c, double x, double y) {
    cairo_t* cr = c.cr;
    // The light it throws on the wall first, then the brass over it.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SCREEN);
    OvalGlow(cr, x, y + 40, 130, 1.9, Hex(0xff9a40), 0.42);
    RadialGlow(cr, x, y, 70, Hex(0xffd080), 0.6);
    cairo_restore(cr);
    // Backplate.
    const double py = y + 56;
    Ellipse(cr, x, py, 11, 28);
    RampFill(cr, x - 11, 0, x + 11, 0, {{0, Hex(0xf0c870)}, {0.5, Hex(0xa87828)}, {1, Hex(0x4a300c)}});
    Ellipse(cr, x, py, 5, 14);
    SetColor(cr, Hex(0x2a1806), 0.6);
    cairo_fill(cr);
    // The arm swinging out and up to the cup.
    cairo_move_to(cr, x, py + 8);
    cairo_curve_to(cr, x + 22, py + 10, x + 18, y + 30, x, y + 26);
    SetColor(cr, Hex(0x6a4612));
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    SetColor(cr, Hex(0xe8c070), 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Drip cup and candle.
    cairo_move_to(cr, x - 12, y + 22);
    cairo_curve_to(cr, x - 8, y + 30, x + 8, y + 30, x + 12, y + 22);
    cairo_close_path(cr);
    GoldGradientFill(cr, x - 12, y + 20, x + 12, y + 30);
    cairo_rectangle(cr, x - 4.5, y + 4, 9, 19);
    RampFill(cr, x - 4.5, 0, x + 4.5, 0, {{0, Hex(0xfff4dc)}, {1, Hex(0xc8b090)}});
    cairo_move_to(cr, x, y + 4);
    cairo_line_to(cr, x, y + 1);
    SetColor(cr, Hex(0x1a1008));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Flame.
    cairo_move_to(cr, x, y - 12);
    cairo_curve_to(cr, x + 5, y - 4, x + 5, y + 2, x, y + 2);
    cairo_curve_to(cr, x - 5, y + 2, x - 5, y - 4, x, y - 12);
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y - 1, 0.5, x, y - 3, 9);
    AddStop(g, 0, Hex(0xffffff));
    AddStop(g, 0.4, Hex(0xffe890));
    AddStop(g, 1, Hex(0xff8a20));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The gallery's two arrows stand at (365, 502) and (420, 502), on the
// frame's bottom rail and below it: a dark plate, rimmed in gold, drops from
// the rail's middle to hold them, wide and deep enough for either arrow
// enlarged under the pointer.
void ArrowPlate(Canvas& c, uint32_t seed) {
    cairo_t* cr = c.cr;
    const double x = 349, y = 500, w = 134, h = 50, r = 9, rim = 3;
    // Its top corners are square where it meets the window's lip; the
    // bottom ones round.
    auto outline = [&](double ox, double oy, double ow, double oh, double rr) {
        cairo_move_to(cr, ox, oy);
        cairo_line_to(cr, ox + ow, oy);
        cairo_arc(cr, ox + ow - rr, oy + oh - rr, rr, 0, M_PI / 2);
        cairo_arc(cr, ox + rr, oy + oh - rr, rr, M_PI / 2, M_PI);
        cairo_close_path(cr);
    };
    // The wood first, square: its grain touches every pixel of its box, and
    // the rim covers the corners.
    WoodFill(c, x + rim, y + rim, w - 2 * rim, h - 2 * rim, pal::woodDark, seed + 21);
    cairo_save(cr);
    cairo_new_path(cr);
    outline(x + rim, y + rim, w - 2 * rim, h - 2 * rim, r - rim);
    cairo_clip(cr);
    // Sunk into the rail: shade under its top edge, a glint along its foot.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y + rim, 0, y + h - rim);
    AddStop(g, 0, {0, 0, 0}, 0.55);
    AddStop(g, 0.3, {0, 0, 0}, 0.2);
    AddStop(g, 0.85, {0, 0, 0}, 0.1);
    AddStop(g, 1, pal::goldLight, 0.12);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    // The rim.
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_path(cr);
    outline(x, y, w, h, r);
    outline(x + rim, y + rim, w - 2 * rim, h - 2 * rim, r - rim);
    GoldGradientFill(cr, x, y, x, y + h);
    cairo_restore(cr);
    SetColor(cr, Darker(pal::goldDeep, 0.5), 0.9);
    cairo_set_line_width(cr, 1);
    for (double in : {0.5, rim - 0.5}) {
        cairo_new_path(cr);
        outline(x + in, y + in, w - 2 * in, h - 2 * in, r - in);
        cairo_stroke(cr);
    }
}

// The glass over the gallery's window. With no picture behind it the
// window must still read as a glazed case, not a hole in the wall; with a
// picture behind it, the picture must read through it whole. Anything with
// an edge of its own in the glass (an etched emblem, a flame caught small)
// shows as a mark on every painting behind it, so the glass holds only
// what is soft and broad: a faint tint, the lamp above and the two candles
// caught as hazes, and wide slanting sheens. Where these overlap their
// opacity is eased off before it passes a seventh, so the glass never
// hides more than that of what lies behind. Only a thin band along the
// lip, where the frame casts its shadow in, goes deeper, and even there
// under half. Over an empty case the sheens cross the whole pane, so it
// reads as glass lit by the room, not as one streak over a crack.
void PictureGlass(Canvas& c, int x, int y, int w, int h) {
    Canvas glass(c.w, c.h);
    cairo_t* cr = glass.cr;
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // A cool tint, thicker where the lamp above falls on it.
    PaintFade(cr, y, y + h, Hex(0xb8c8d8), 0.025, 0.01);
    // Depth: the glass darkens a little towards its corners.
    {
        const double cx = x + w / 2.0, cy = y + h / 2.0, r = std::hypot(w, h) / 2;
        cairo_pattern_t* v = cairo_pattern_create_radial(cx, cy, r * 0.55, cx, cy, r);
        AddStop(v, 0, {0, 0, 0}, 0);
        AddStop(v, 1, {0, 0, 0}, 0.04);
        cairo_set_source(cr, v);
        cairo_paint(cr);
        cairo_pattern_destroy(v);
    }
    // The lamp above the frame, caught along the top of the glass.
    OvalGlow(cr, x + w / 2.0, y + 6, w * 0.55, 0.42, Hex(0xffe2b0), 0.06);
    // The sheens: broad soft bands slanting down from the top left, across
    // the whole pane, each rising and falling smoothly so that nowhere has
    // it an edge: the brightest nearest the lamp, fainter further off.
    {
        const RGB sheen = Hex(0xf6f0e4);
        const double span = (w + h) / 2.0;  // along the slant, corner to corner
        struct Band {
            double at, half, peak;  // along the slant, 0 to 1
        };
        for (const Band b : {Band{0.19, 0.16, 0.092}, Band{0.48, 0.16, 0.088}, Band{0.79, 0.15, 0.084}}) {
            cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + span, y + span);
            for (int k = -8; k <= 8; ++k) {
                const double f = k / 8.0;
                AddStop(g, b.at + f * b.half, sheen, b.peak * 0.5 * (1 + std::cos(M_PI * f)));
            }
            cairo_set_source(cr, g);
            cairo_paint(cr);
            cairo_pattern_destroy(g);
        }
    }
    // The candles either side, caught faintly near the glass's edges as
    // warm hazes.
    for (const double cx : {x + 34.0, x + w - 34.0}) OvalGlow(cr, cx, y + 160, 40, 1.5, Hex(0xffb860), 0.05);
    // Ease the opacity off above the knee, towards the most the glass may
    // hide; colour stays, premultiplied along with it.
    constexpr double kKnee = 0.10, kMost = 0.135;
    uint32_t* px = glass.Pixels();
    for (int py = y; py < y + h; ++py)
        for (int qx = x; qx < x + w; ++qx) {
            uint32_t& v = px[py * glass.Stride() + qx];
            const double a = (v >> 24) / 255.0;
            if (a <= kKnee) continue;
            const double eased = kKnee + (kMost - kKnee) * (1 - std::exp(-(a - kKnee) / (kMost - kKnee)));
            const double f = eased / a;
            auto ch = [&](int shift) { return static_cast<uint32_t>(((v >> shift) & 255) * f + 0.5) << shift; };
            v = ch(24) | ch(16) | ch(8) | ch(0);
        }
    glass.Flush();
    c.Paste(glass, 0, 0);

    // The lip's shadow thrown in on the glass: deepest under the top rail,
    // the light coming from above, slight along the foot.
    cr = c.cr;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    auto lip = [&](double x0, double y0, double x1, double y1, double alpha) {
        cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
        AddStop(g, 0, {0, 0, 0}, alpha);
        AddStop(g, 0.45, {0, 0, 0}, alpha * 0.35);
        AddStop(g, 1, {0, 0, 0}, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    };
    lip(0, y, 0, y + 11, 0.3);
    lip(x, 0, x + 8, 0, 0.2);
    lip(x + w, 0, x + w - 7, 0, 0.18);
    lip(0, y + h, 0, y + h - 4, 0.16);
    // The pane's bottom edge catching the light from above.
    cairo_rectangle(cr, x + 4, y + h - 1.5, w - 8, 1);
    SetColor(cr, Hex(0xffe6bc), 0.4);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Gallery(std::vector<Recipe>& out) {
    out.push_back(Picture("gfx/title/galeria.png", [](Context& ctx) {
        Canvas c(800, 600);
        cairo_t* cr = c.cr;
        const double rail = 560;
        DamaskWall(c, rail);
        // A fine weave, and broad mottling where the cloth has faded.
        c.Grain(0.07, 1.6, ctx.seed + 5, 2);
        c.Grain(0.1, 40, ctx.seed + 9, 3);
        // The way out, lettered "Main menu", is a strip 140 wide hung at
        // (335, 571): its words sit on the middle of one panel.
        Wainscot(c, rail, 335 + 140 / 2.0, ctx.seed);
        // Darker corners and floor, so the eye rests on the frame.
        Finish room;
        room.lightY = 290, room.lightR = 300;
        room.light = Hex(0xffd8a0);
        room.lightAlpha = 0.0;
        room.ground = 0.35;
        room.vignette = 0.6;
        ApplyFinish(c, room, ctx.seed);
        // Light from above on the frame, and the sconces either side.
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SCREEN);
        OvalGlow(cr, 400, 60, 420, 0.75, Hex(0xffd8a0), 0.22);
        cairo_restore(cr);
        Sconce(c, 52, 250);
        Sconce(c, 748, 250);
        // The cords the frame hangs by, up to the picture rail above.
        for (int side : {-1, 1}) {
            const double fx = 400 + side * 200, tx = 400 + side * 164;
            cairo_move_to(cr, fx, 72);
            cairo_line_to(cr, tx, 0);
            SetColor(cr, Hex(0x140c04), 0.9);
            cairo_set_line_width(cr, 2.4);
            cairo_stroke(cr);
            cairo_move_to(cr, fx - 0.6, 72);
            cairo_line_to(cr, tx - 0.6, 0);
            SetColor(cr, Hex(0xc89a50), 0.5);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
        // The frame stands off the wall: a soft shadow down and right.
        Canvas frame(800, 600);
        GoldFrame(frame, 104, 64, 592, 452, 16, 12);
        for (int side : {-1, 1}) Stud(frame.cr, 400 + side * 200, 70, 3.5);
        ArrowPlate(frame, ctx.seed);
        frame.Shadow(7, 9, 9, {0, 0, 0}, 0.8);
        c.Paste(frame, 0, 0);
        c.ClearRect(120, 80, 560, 420);
        PictureGlass(c, 120, 80, 560, 420);
        ctx.Png(c, "gfx/title/galeria.png");
    }));
}

// ---- slides --------------------------------------------------------------------------------------------
// Each stage's picture: the level's background, its gallery slide and the
// picture its puzzle cuts up. The level covers the middle with the
// board and the right with the side panel, so every scene keeps something
// worth seeing along the left, top and bottom edges too. Over the play
// screen each thing placed, trees and the sun or moon too, stands either
// wholly behind every board of its stage and the panels, or clear of them:
// the big trees at the picture's edges lean in from beyond it, where only
// the picture's own edge cuts them.
using scene::Element;
using scene::Kind;
using scene::SceneDesc;
using scene::Sky;
using scene::Terrain;
using scene::Weather;

// Places an element on the ground at x, `depth` towards the viewer (0 the
// skyline, 1 the bottom edge); nearer things are drawn bigger.
void Put(SceneDesc& s, Kind k, double x, double depth, double size = 1.0, int variant = 0, bool flip = false) {
    Element e;
    e.kind = k;
    e.x = x;
    e.y = scene::GroundAt(s, x, depth);
    e.scale = size * (0.6 + depth * 1.5);
    e.variant = variant;
    e.flip = flip;
    s.elements.push_back(e);
}
// An element in the air (birds, floating books, falling leaves).
void Fly(SceneDesc& s, Kind k, double x, double y, double scale, int variant = 0, bool flip = false) {
    Element e;
    e.kind = k;
    e.x = x;
    e.y = y;
    e.scale = scale;
    e.variant = variant;
    e.flip = flip;
    e.haze = 0.1;
    s.elements.push_back(e);
}
// Someone standing in the boat just put, dx along it: feet on its floor and
// painted before it, so its side hides the legs below the gunwale. Put at
// the boat's depth and painted over it, the legs ran down the hull's face
// and the feet hung under the keel, as if upside down in the water.
void Aboard(SceneDesc& s, Kind k, double dx, double size, int variant, bool flip = false) {
    const Element boat = s.elements.back();
    constexpr double kFloor = 9;  // the floor's depth under the gunwale, in the boat's own units
    Element e;
    e.kind = k;
    e.x = boat.x + dx;
    e.y = boat.y - kFloor * boat.scale / 600.0;
    e.scale = size * boat.scale;
    e.variant = variant;
    e.flip = flip;
    e.behind = true;
    s.elements.insert(s.elements.end() - 1, e);
}
void Flock(SceneDesc& s, double x, double y, int n, double scale, int variant, uint32_t seed) {
    Rng r(seed);
    for (int i = 0; i < n; ++i)
        Fly(s, Kind::Bird, x + r.Range(-0.08, 0.08), y + r.Range(-0.05, 0.05), scale * r.Range(0.6, 1.1),
            variant + r.Int(0, 2), r.Uniform() < 0.5);
}

SceneDesc SlideScene(int n) {
    SceneDesc s;
    s.seed = static_cast<uint32_t>(1000 + n * 97);
    // Every stage picture is also cut into the puzzle and the gallery's.
    s.clearDistance = true;
    switch (n) {
        case 1: {  // Hearthmere: the home village on an autumn morning
            s.sky = Sky::Dawn;
            s.skyColour = 0.5;
            s.terrain = Terrain::Hills;
            s.autumn = true;
            s.weather = Weather::Leaves;
            s.sunX = 0.175, s.sunY = 0.265;
            s.clouds = 7;
            Put(s, Kind::Tower, 0.845, 0.0, 0.7, 0);
            const double far[5][2] = {{0.025, 10}, {0.262, 12}, {0.46, 14}, {0.58, 15}, {0.8, 18}};
            for (const auto& t : far) Put(s, Kind::TreeRound, t[0], 0.04, 0.9, static_cast<int>(t[1]));
            // The cottages stand in the village behind the boards, which hide
            // them whole: in the strip right of the score plank's ropes one
            // read as squeezed between the panels and the board.
            Put(s, Kind::Cottage, 0.43, 0.1, 1.0, 0);
            Put(s, Kind::Cottage, 0.45, 0.12, 1.0, 1, true);
            Put(s, Kind::Cottage, 0.52, 0.08, 0.9, 2);
            Put(s, Kind::Mill, 0.72, 0.18, 1.1);
            Put(s, Kind::TreeRound, 0.62, 0.22, 1.0, 11);
            // The well stands further back beside the villagers, not level
            // behind them: there its stones round their legs read as a block
            // cutting them. Left of them a board's frame cut it.
            Put(s, Kind::Well, 0.5, 0.2, 0.9);
            Put(s, Kind::Villager, 0.45, 0.3, 1.0, 1);
            // Behind the boards and, in the puzzle's tally, under the scroll,
            // whole: nearer the panels the plank's end took him, and at the
            // scroll's edge he stood cut in half.
            Put(s, Kind::Villager, 0.41, 0.3, 1.0, 2, true);
            // The fox trots behind the fence, which hides its paws: painted
            // over the rail it walked along it.
            Put(s, Kind::Fox, 0.665, 0.41, 0.9, 0, true);
            Put(s, Kind::Fence, 0.6, 0.45, 1.0, 2);
            Put(s, Kind::Cottage, 0.785, 0.4, 1.1, 1, true);
            Put(s, Kind::TreeRound, -0.055, 0.55, 1.2, 12);
            Put(s, Kind::Bush, 0.7, 0.62, 1.0, 10);
            // The flower beds grow along the bottom edge, below every board's
            // frame and the clock: a bed the frame cuts leaves half-heads and stems.
            Put(s, Kind::Flowers, 0.24, 1.0, 0.6, 1);
            // The apprentice and the fox keep to the middle, which the boards
            // hide whole: at the score plank's end the apprentice read as
            // stuck on it. He stands in front of the fence: further back and
            // painted over it, his boots stood on its top rail. The fox,
            // behind it, lies wholly under the puzzle tally's scroll: its
            // tail peeked out.
            Put(s, Kind::Apprentice, 0.56, 0.5, 0.92, 1);
            Put(s, Kind::TreeRound, 1.08, 0.9, 1.3, 13);
            Put(s, Kind::Flowers, 0.58, 1.0, 0.8, 2);
            Flock(s, 0.55, 0.195, 5, 0.9, 0, 11);
            break;
        }
        case 2: {  // Willowfen: willows over a misty marsh, boardwalks between
            s.sky = Sky::Day;
            s.terrain = Terrain::Marsh;
            s.weather = Weather::Mist;
            s.sunX = 0.7, s.sunY = 0.225;
            s.horizon = 0.52;
            s.clouds = 10;
            const double willows[4][2] = {{0.015, 1}, {0.4, 3}, {0.6, 6}, {0.833, 8}};
            for (const auto& w : willows) Put(s, Kind::TreeWillow, w[0], 0.02, 0.8, static_cast<int>(w[1]));
            Put(s, Kind::Cottage, 0.48, 0.1, 0.9, 1);
            // The marsh's near boardwalk and reeds lie behind the boards: from
            // under the score plank they stuck out at its end.
            Put(s, Kind::Boardwalk, 0.5, 0.25, 1.2, 1);
            Put(s, Kind::Reeds, 0.74, 0.3, 1.2, 1);
            Put(s, Kind::TreeWillow, 0.762, 0.3, 1.0, 4, true);
            // Far enough left that the boatman, standing tall in it, keeps behind
            // the frame round the quest boards' inner window, not cut by its corner.
            Put(s, Kind::Boat, 0.53, 0.42, 1.0, 2);
            Aboard(s, Kind::Villager, -0.01, 0.9, 4);
            Put(s, Kind::Boardwalk, 0.75, 0.55, 1.2, 2);
            Put(s, Kind::Lantern, 0.68, 0.55, 1.0);
            // Far enough right that every board of the stage hides the clump
            // whole: further left its stalks showed headless beside a rail.
            Put(s, Kind::Reeds, 0.45, 0.6, 1.3, 2);
            Put(s, Kind::TreeWillow, -0.085, 0.7, 1.2, 7);
            // Far enough right that his staff, held out on his left, stands
            // clear of the puzzle tally's scroll instead of cut by its edge.
            // In front of the willow and the reeds: further back and painted
            // over them, he stood on the willow's trunk. On the bank below
            // the pool at the boardwalk's end: further back he stood on its
            // water.
            Put(s, Kind::Keeper, 0.767, 0.42, 0.9, 0, true);
            // The near reeds stand in the screen's corners, wholly clear of
            // every board's frame, the panels and the menu's plaque, heads
            // and all: under the board's lower rail the rail hid their heads
            // and the stalks hung from it like a fringe.
            Put(s, Kind::Reeds, 1.0, 0.95, 0.55, 3);
            Put(s, Kind::Reeds, 0.015, 0.96, 0.8, 4);
            // The bed grows on the bank right of the near pool, low along the
            // bottom edge below every board's frame: further left it stood
            // out on the pool's water.
            Put(s, Kind::Flowers, 0.9, 1.0, 0.45, 3);
            Flock(s, 0.5, 0.3, 4, 0.9, 3, 21);
            break;
        }
        case 3: {  // Amber Downs: golden fields, haystacks and a windmill, late afternoon
            s.sky = Sky::Day;
            s.terrain = Terrain::Fields;
            s.sunX = 0.15, s.sunY = 0.27;
            s.clouds = 9;
            Flock(s, 0.1, 0.12, 4, 0.8, 0, 32);
            Put(s, Kind::TreeRound, 0.365, 0.0, 0.7, 1);
            Put(s, Kind::Cottage, 0.4, 0.03, 0.8, 2);
            Put(s, Kind::Windmill, 0.62, 0.1, 1.2, 1);
            Put(s, Kind::TreeRound, 0.85, 0.08, 0.9, 5);
            // The haystacks stand far off beside the clock's ropes or where
            // every board of the stage hides them whole: one half behind the
            // score plank or a frame reads as cut in two.
            Put(s, Kind::Haystack, 0.47, 0.015, 1.0, 1);
            Put(s, Kind::Haystack, 0.375, 0.28, 1.0, 2);
            Put(s, Kind::Haystack, 0.8, 0.32, 1.0, 3);
            Put(s, Kind::Fence, 0.5, 0.4, 1.0, 3);
            // Right of the villager: nearer, its shaft ran under her boots.
            Put(s, Kind::Wagon, 0.74, 0.5, 1.0, 1, true);
            Put(s, Kind::Villager, 0.555, 0.44, 1.0, 2);
            Put(s, Kind::Haystack, 0.455, 0.26, 1.1, 4);
            // One flower bed grows in the corner below the clock, the other out in
            // the field where every board of the stage hides it whole: the strip
            // below the frames is too low to hold it.
            Put(s, Kind::Flowers, 0.19, 1.0, 0.55, 1);
            // In front of the fence: behind it and painted over it, she
            // stood on its rail.
            Put(s, Kind::Villager, 0.5, 0.46, 0.82, 3);
            Put(s, Kind::Haystack, 0.82, 0.036, 1.1, 5);
            Put(s, Kind::Flowers, 0.6, 0.55, 1.0, 0);
            Flock(s, 0.45, 0.22, 6, 0.8, 0, 31);
            break;
        }
        case 4: {  // Mistral Coast: cliffs, a lighthouse, boats on a windy sea
            s.sky = Sky::Day;
            s.terrain = Terrain::Coast;
            s.sunX = 0.83, s.sunY = 0.19;
            s.clouds = 10;
            s.wind = 0.9;
            Put(s, Kind::Lighthouse, 0.4, 0.05, 1.1);
            // Both cottages stand where every board of the stage hides them
            // whole: in the strip right of the score plank the widest board's
            // left rail hid a third of one. The pine keeps left of the plank.
            Put(s, Kind::Cottage, 0.33, 0.08, 0.9, 0);
            Put(s, Kind::TreePine, 0.012, 0.05, 0.9);
            Put(s, Kind::Cottage, 0.36, 0.3, 1.0, 1, true);
            Put(s, Kind::Banner, 0.3, 0.3, 1.0, 1);
            Put(s, Kind::Villager, 0.42, 0.4, 0.71, 0);
            // The boulder and the bush stand where every board of the stage
            // hides them whole: the strip left of the frames is too narrow
            // to hold either clear of them.
            Put(s, Kind::Rock, 0.36, 0.426, 1.0, 2);
            // The flower bed grows low in the corner, under the clock's plank.
            Put(s, Kind::Flowers, 0.12, 1.0, 0.5, 2);
            Put(s, Kind::Bush, 0.45, 0.631, 1.0, 2);
            // The boats sail where every board of the stage hides them
            // whole: between the frames' rims and clear of the window board
            // 27 opens in the middle, so none shows cut by a frame.
            Fly(s, Kind::Boat, 0.74, 0.6, 0.7, 0);
            Fly(s, Kind::Boat, 0.875, 0.68, 1.0, 1, true);
            Fly(s, Kind::Boat, 0.62, 0.82, 1.4, 0, true);
            Fly(s, Kind::Boat, 0.8, 0.76, 1.2, 2);
            Flock(s, 0.6, 0.25, 7, 1.0, 3, 41);
            s.weather = Weather::None;
            break;
        }
        case 5: {  // Old Ostrel: a ruined old city at dusk
            s.sky = Sky::Dusk;
            s.terrain = Terrain::Ruins;
            s.sunX = 0.55, s.sunY = 0.4;
            s.clouds = 10;
            const double skyline[5] = {0.04, 0.4, 0.5, 0.73, 1.015};
            for (int i = 0; i < 5; ++i) Put(s, Kind::Ruin, skyline[i], 0.0, 0.6, i + 4, i % 2);
            // The tower rises behind the boards: between the panels and the
            // board's rail it stood squeezed.
            Put(s, Kind::Tower, 0.44, 0.0, 0.8, 1);
            Put(s, Kind::Ruin, 0.367, 0.02, 0.9, 1);
            Put(s, Kind::Arch, 0.55, 0.05, 0.9, 0);
            Put(s, Kind::Ruin, 0.82, 0.04, 1.0, 2);
            Put(s, Kind::TreeDead, 0.7, 0.12, 1.2, 1);
            Put(s, Kind::Arch, -0.065, 0.35, 1.0, 1);
            Put(s, Kind::Rock, 0.4, 0.4, 1.0, 3);
            Put(s, Kind::Keeper, 0.45, 0.3, 1.0, 1);
            // The lantern stands where every board hides it whole: beside
            // the panels it would stand over the Keeper, and further left
            // its post peeked out under the boards' rims.
            Put(s, Kind::Lantern, 0.3375, 0.44, 1.0);
            Put(s, Kind::Arch, 0.755, 0.5, 1.0, 2);
            Put(s, Kind::RuneStone, 0.53, 0.38, 1.2, 0);
            Put(s, Kind::TreeDead, -0.065, 0.8, 1.4, 3);
            // Right of the keeper: before him, its wall hid him to the chin.
            Put(s, Kind::Ruin, 0.63, 0.54, 0.8, 3);
            Put(s, Kind::Rock, 0.68, 0.55, 1.2, 4);
            Flock(s, 0.62, 0.25, 5, 0.8, 0, 51);
            break;
        }
        case 6: {  // Glasswood: a crystal forest glittering at night
            s.sky = Sky::Night;
            s.terrain = Terrain::Forest;
            s.weather = Weather::Sparkle;
            s.sunX = 0.195, s.sunY = 0.16;
            s.clouds = 4;
            const double back[9] = {0.022, 0.02, 0.352, 0.38, 0.49, 0.522, 0.71, 0.82, 0.878};
            for (int i = 0; i < 9; ++i) Put(s, Kind::TreeCrystal, back[i], 0.03 + (i % 3) * 0.04, 1.0, i);
            Put(s, Kind::Deer, 0.45, 0.12, 1.0);
            const double middle[6] = {0.0, 0.445, 0.42, 0.51, 0.74, 0.782};
            for (int i = 0; i < 6; ++i) Put(s, Kind::TreeCrystal, middle[i], 0.35 + (i % 2) * 0.12, 1.1, i + 3, i % 2);
            // The gems glow where every board hides them whole: one in the
            // open beside the panels reads as a rune tile dropped off the
            // board, and further down the left one sat half under the rims.
            Put(s, Kind::RuneGem, 0.37, 0.36, 1.0, 2);
            Put(s, Kind::RuneGem, 0.72, 0.62, 1.0, 6);
            // Between the crystal trees: before the middle one he stood on its trunk.
            Put(s, Kind::Apprentice, 0.585, 0.38, 1.0, 1);
            Put(s, Kind::TreeCrystal, -0.062, 0.9, 1.4, 1);
            Put(s, Kind::TreeCrystal, 1.108, 0.92, 1.4, 2);
            Put(s, Kind::Rock, 0.62, 0.676, 1.0, 5);
            break;
        }
        case 7: {  // Lantern Steppe: a lantern caravan crossing the grassland in the evening
            s.sky = Sky::Dusk;
            s.terrain = Terrain::Steppe;
            s.sunX = 0.8, s.sunY = 0.5;
            s.horizon = 0.6;
            s.clouds = 9;
            // The flocks fly home over the caravan, where every board of the
            // stage hides them whole: at the right edge the rail cut them.
            Flock(s, 0.7, 0.3, 4, 0.8, 0, 72);
            const double homeward[5][2] = {{0.86, 0.36}, {0.875, 0.41}, {0.85, 0.44}, {0.88, 0.47}, {0.865, 0.385}};
            for (int i = 0; i < 5; ++i) Fly(s, Kind::Bird, homeward[i][0], homeward[i][1], 0.7, i % 3, i % 2);
            // Four wagons close together, where every board of the stage
            // hides them whole: a wagon cut by a frame reads as broken.
            // The walkers among the wagons, one leading on ahead, where
            // every board of the stage either hides them whole or leaves
            // them clear. Each stands in front of the wagons nearer than
            // itself, or walks behind one that hides its legs: painted over
            // a nearer wagon, one stood on its wheels and one on its roof.
            const double walkers[5][2] = {{0.46, 0.02}, {0.37, 0.17}, {0.54, 0.17}, {0.75, 0.23}, {0.855, 0.0}};
            Put(s, Kind::Villager, walkers[4][0], walkers[4][1], 1.0, 4);
            s.elements.back().behind = true;
            for (int i = 0; i < 4; ++i) Put(s, Kind::Wagon, 0.4 + i * 0.1525, 0.12 + i * 0.03, 1.0, i, true);
            for (int i = 0; i < 4; ++i) Put(s, Kind::Villager, walkers[i][0], walkers[i][1], 1.0, i);
            // The lanterns light the caravan's road: the middle ones where
            // every board hides them whole (a little lower, their posts
            // peeked out under the bottom rims), the outer ones clear of
            // the frames, at the picture's left edge and beside the panels.
            const double lanterns[6][3] = {{0.005, 0.45, 1.0}, {0.5, 0.3, 1.0},     {0.41, 0.385, 1.0},
                                           {0.59, 0.385, 1.0}, {0.77, 0.385, 1.0},   {0.83, 0.385, 1.0}};
            for (const auto& l : lanterns) Put(s, Kind::Lantern, l[0], l[1], l[2]);
            // The bush stands where every board hides it whole; the open
            // grass below the score plank is left bare.
            Put(s, Kind::Bush, 0.695, 0.34, 1.0, 1);
            Put(s, Kind::Deer, 0.775, 0.035, 0.9, 0, true);
            Put(s, Kind::Keeper, 0.49, 0.25, 1.0, 0);
            // The flower bed grows in the corner below the clock, clear of the frames.
            Put(s, Kind::Flowers, 0.18, 1.0, 0.55, 3);
            // High over the boards: lower, its wings poked out from under a
            // frame's top corner.
            Flock(s, 0.45, 0.3, 5, 0.9, 0, 71);
            break;
        }
        case 8: {  // Frostmarch: snow, pines and a bridge over a frozen river
            s.sky = Sky::Winter;
            s.skyColour = 1.5;
            s.terrain = Terrain::Snow;
            s.weather = Weather::Snow;
            s.sunX = 0.192, s.sunY = 0.2;
            s.clouds = 8;
            const double firs[10] = {0.03, 0.018, 0.345, 0.342, 0.43, 0.502, 0.722, 0.73, 0.83, 0.888};
            for (int i = 0; i < 10; ++i) Put(s, Kind::TreePine, firs[i], 0.03 + (i % 3) * 0.03, 1.0, 1);
            // Behind the board, whole: right of the score plank's ropes the
            // frame of the narrower boards cut it.
            Put(s, Kind::Cottage, 0.365, 0.15, 1.0, 1);
            Put(s, Kind::Bridge, 0.492, 0.34, 1.0, 1);
            Put(s, Kind::Villager, 0.5, 0.28, 0.9, 3);
            Put(s, Kind::TreePine, 0.8, 0.4, 1.2, 1);
            // Clear right of the puzzle tally's scroll: half behind it, the
            // deer read as cut in two.
            Put(s, Kind::Deer, 0.772, 0.45, 1.0);
            Put(s, Kind::TreePine, -0.028, 0.6, 1.3, 1);
            Put(s, Kind::Fox, 0.135, 0.36, 1.0);
            Put(s, Kind::TreePine, 1.09, 0.85, 1.4, 1);
            Put(s, Kind::Rock, 0.6, 0.752, 1.0, 7);
            break;
        }
        case 9: {  // Emberpeak: a volcano under a dark red sky
            s.sky = Sky::Ember;
            s.terrain = Terrain::Volcano;
            s.weather = Weather::Embers;
            s.sunY = -1;
            s.clouds = 9;
            Put(s, Kind::Tower, 0.78, 0.02, 0.9, 1);
            Put(s, Kind::TreeDead, 0.588, 0.12, 1.0, 2);
            Put(s, Kind::Rock, 0.15, 0.3, 1.2, 8);
            Put(s, Kind::Golem, 0.505, 0.01, 0.8, 4);
            Put(s, Kind::TreeDead, -0.058, 0.55, 1.4, 3);
            Put(s, Kind::Rock, 0.485, 0.585, 1.3, 9);
            Put(s, Kind::RuneStone, 0.73, 0.435, 1.1, 12);
            Put(s, Kind::Keeper, 0.48, 0.31, 1.0, 1);
            break;
        }
        case 10: {  // Sunken Library: flooded halls, books afloat in blue-green light
            s.sky = Sky::Deep;
            s.terrain = Terrain::Flooded;
            s.weather = Weather::Bubbles;
            s.horizon = 0.62;
            // The light comes down from one high window over the middle of
            // the hall, its shafts fanning out as they sink.
            s.shaftX = 0.5;
            const double shelves[6] = {0.0, 0.35, 0.42, 0.5, 0.76, 0.878};
            for (int i = 0; i < 6; ++i) Put(s, Kind::Bookshelf, shelves[i], 0.02, 1.1, i);
            Put(s, Kind::Arch, 0.408, 0.2, 1.2, 0);
            Put(s, Kind::Arch, 0.768, 0.22, 1.2, 1);
            Put(s, Kind::Bookshelf, -0.038, 0.55, 1.0, 7);
            Put(s, Kind::Bookshelf, 1.062, 0.6, 1.0, 8);
            // The gem lies where every board hides it whole, the open book
            // on the floor below the panels: further down and right both
            // showed cut by the boards' bottom rims.
            Put(s, Kind::RuneGem, 0.5, 0.5, 1.0, 5);
            Put(s, Kind::Ruin, 0.495, 0.5, 0.7, 6);
            Put(s, Kind::Book, 0.16, 0.97, 0.6, 3);
            // The books float where every board either hides them whole or
            // leaves them clear of its frame: beside the panels, in the top
            // corners, and in the middle of the hall behind the boards.
            // Written out, not drawn at random: which of the three draws
            // came first was the compiler's choice.
            const double books[14][3] = {{0.062, 0.063, 1.37}, {0.500, 0.450, 1.19}, {0.450, 0.300, 1.48},
                                         {0.847, 0.230, 0.91}, {0.765, 0.324, 1.43}, {0.667, 0.647, 1.35},
                                         {0.156, 0.503, 0.91}, {0.923, 0.092, 1.06}, {0.542, 0.218, 1.12},
                                         {0.879, 0.551, 1.09}, {0.647, 0.790, 1.44}, {0.162, 0.247, 1.34},
                                         {0.714, 0.611, 0.81}, {0.500, 0.689, 0.81}};
            for (int i = 0; i < 14; ++i) Fly(s, Kind::Book, books[i][0], books[i][1], books[i][2], i);
            break;
        }
        case 11: {  // Starfall Heights: the mountain observatory under falling stars
            s.sky = Sky::Night;
            s.terrain = Terrain::Mountains;
            s.weather = Weather::Starfall;
            s.sunX = 0.12, s.sunY = 0.14;
            s.horizon = 0.6;
            s.clouds = 3;
            Put(s, Kind::Observatory, 0.7, 0.05, 1.2);
            Put(s, Kind::TreePine, 0.5, 0.1, 1.0);
            Put(s, Kind::TreePine, 0.9, 0.15, 1.0);
            Put(s, Kind::Lantern, 0.62, 0.2, 1.0);
            Put(s, Kind::Keeper, 0.45, 0.167, 1.0, 0);
            Put(s, Kind::Apprentice, 0.5, 0.22, 1.0, 1, true);
            Put(s, Kind::Rock, 0.095, 0.768, 0.92, 11);
            Put(s, Kind::TreePine, -0.042, 0.8, 1.4, 0);
            Put(s, Kind::RuneStone, 0.62, 0.3, 1.0, 7);
            // The flower bed grows in the corner below the clock, clear of the frames.
            Put(s, Kind::Flowers, 0.18, 1.0, 0.55, 3);
            Put(s, Kind::TreePine, 0.338, 0.3, 1.0, 0);
            Put(s, Kind::Lantern, 0.45, 0.6, 1.0);
            Put(s, Kind::Rock, 0.78, 0.617, 1.3, 12);
            // The gem lies where every board hides it whole: nearer, it
            // showed cut by the bottom rim of the widest board.
            Put(s, Kind::RuneGem, 0.55, 0.7, 1.0, 8);
            break;
        }
        case 12: {  // Dusk Gate: a huge stone gate in purple dusk, stones around it
            s.sky = Sky::Violet;
            s.terrain = Terrain::Hills;
            s.sunX = 0.5, s.sunY = 0.45;
            s.clouds = 6;
            Put(s, Kind::Gate, 0.5, 0.08, 1.0);
            // Three stones either side of the gate, each where every board
            // of the stage hides it whole or leaves it clear.
            const double stones[6][3] = {{0.065, 0.18, 1.2}, {0.16, 0.27, 1.2}, {0.62, 0.3, 0.9},
                                         {0.74, 0.15, 1.2},  {0.83, 0.24, 1.2}, {0.885, 0.21, 1.2}};
            for (const auto& st : stones) Put(s, Kind::RuneStone, st[0], st[1], st[2], 0);
            Put(s, Kind::TreeDead, -0.018, 0.5, 1.2, 5);
            Put(s, Kind::Rock, 0.35, 0.364, 1.2, 13);
            Put(s, Kind::Apprentice, 0.485, 0.27, 1.0, 1);
            Put(s, Kind::Keeper, 0.535, 0.36, 1.0, 1, true);
            Put(s, Kind::Rock, 0.705, 0.493, 1.3, 14);
            Flock(s, 0.415, 0.3, 4, 0.8, 0, 121);
            break;
        }
        case 13: {  // Quiet Crown: a silent castle of stone, runes turned to stone around it
            s.sky = Sky::Storm;
            s.terrain = Terrain::Hills;
            s.weather = Weather::Mist;
            s.clouds = 10;
            // Nothing stands at the left: there the clock and its ropes hung
            // over a ruined chapel and a dead tree. Two birds fly where the
            // clock hides them whole, so the picture puzzle's corner tiles
            // are not bare sky.
            Fly(s, Kind::Bird, 0.08, 0.42, 0.8, 0, false);
            Fly(s, Kind::Bird, 0.092, 0.46, 0.7, 1, true);
            Put(s, Kind::Tower, 0.897, 0.0, 0.7, 1);
            Put(s, Kind::Castle, 0.5, 0.06, 1.3, 1);
            Flock(s, 0.1, 0.15, 4, 0.8, 0, 133);
            Flock(s, 0.85, 0.35, 4, 0.8, 0, 132);
            Put(s, Kind::TreeDead, 0.85, 0.12, 1.0, 7);
            // The ring of stones and its two Wardens stand within the
            // ground every board of the stage covers, so no board shows
            // them cut at a corner.
            for (int i = 0; i < 12; ++i) {
                double a = i * 2 * M_PI / 12;
                Put(s, Kind::RuneStone, 0.56 + std::cos(a) * 0.15, 0.28 + std::sin(a) * 0.1, 0.8, i + 1);
            }
            // Before the ring: among its stones it stood on the near ones.
            Put(s, Kind::Golem, 0.47, 0.42, 0.7, 2);
            Put(s, Kind::Golem, 0.78, 0.12, 0.7, 3, true);
            Put(s, Kind::Rock, 0.55, 0.756, 1.2, 15);
            break;
        }
        case 14: {  // Velmora restored: a festival on a bright day
            s.sky = Sky::Day;
            s.terrain = Terrain::Hills;
            s.sunX = 0.58, s.sunY = 0.1;
            s.clouds = 11;
            Put(s, Kind::Castle, 0.5, 0.02, 1.0, 0);
            Put(s, Kind::TreeRound, 0.33, 0.05, 1.0, 1);
            Put(s, Kind::TreeRound, 0.85, 0.06, 1.0, 2);
            // Behind the board, whole: in the strip right of the score
            // plank's ropes the frame cut it down the middle.
            Put(s, Kind::Cottage, 0.36, 0.22, 1.0, 0);
            Put(s, Kind::Cottage, 0.78, 0.24, 1.0, 1, true);
            // The banners stand behind the board, and one small pennant in
            // the open grass at the right: no place by the panels is wide
            // enough for one clear of them and of the frame.
            Put(s, Kind::Banner, 0.985, 0.95, 0.36, 0, true);
            const double banners[5][2] = {{0.28, 0.45}, {0.42, 0.35}, {0.59, 0.45}, {0.76, 0.35}, {0.93, 0.45}};
            for (int i = 1; i < 6; ++i) Put(s, Kind::Banner, banners[i - 1][0], banners[i - 1][1], 1.0, i, i > 2);
            // The crowd in front of the board, and the rest of it in the
            // open to the left, none half behind a frame or the score plank;
            // the one under the plank small enough to stand whole between it
            // and the screen's foot, lifted so a strip of grass shows below
            // her feet: standing on the screen's edge she read as cut off.
            const double crowd[8][3] = {{0.04, 0.975, 0.5}, {0.48, 0.55, 1.0}, {0.385, 0.5, 1.0}, {0.42, 0.6, 1.0},
                                        {0.54, 0.7, 1.0}, {0.645, 0.75, 1.0}, {0.78, 0.6, 1.0}, {0.8, 0.4, 1.0}};
            for (int i = 0; i < 8; ++i) {
                Put(s, Kind::Villager, crowd[i][0], crowd[i][1], crowd[i][2], 5 + i % 5, i % 2);
                if (i == 0) s.elements.back().y -= 0.022;
            }
            // One string of bunting, behind the boards: on the left it hung
            // cut at both ends between the rune pentagon and a frame.
            Fly(s, Kind::Bunting, 0.75, 0.22, 1.0, 2);
            // The front bed blooms in the open grass right of the last
            // board's lower corner: on the left it stood over the legs of a
            // villager cheering there.
            Put(s, Kind::Flowers, 0.95, 0.92, 0.5, 0);
            // The middle bed grows where the board hides it whole, not cut by the
            // foot of its frame.
            // Both beside the crowd: before a villager, the lamp's post cut
            // her in two and the bed hid her boots.
            Put(s, Kind::Flowers, 0.72, 0.85, 0.8, 1);
            Put(s, Kind::Lantern, 0.595, 0.85, 1.0, 0, true);
            Flock(s, 0.5, 0.12, 6, 0.9, 3, 141);
            Flock(s, 0.945, 0.08, 4, 0.8, 3, 143);
            Flock(s, 0.74, 0.065, 4, 0.7, 3, 144);
            break;
        }
        case 15: {  // Endless: a calm night garden of runes
            s.sky = Sky::Night;
            s.terrain = Terrain::Garden;
            s.sunX = 0.8, s.sunY = 0.215;
            s.clouds = 4;
            s.clouds = 7;
            // A few bushes of the hedge along the back, left of every board
            // and lifted clear of the frames: the garden's own hedges run
            // behind the boards, and no bush stands cut in two by a frame.
            // Between and beside the ropes the clock hangs by.
            for (double x : {0.0375}) {
                Put(s, Kind::Bush, x, 0.0, 1.4, static_cast<int>(x * 40));
                s.elements.back().y -= 0.03;
            }
            Put(s, Kind::TreeRound, 0.022, 0.12, 1.0, 3);
            Put(s, Kind::TreeRound, 0.877, 0.12, 1.0, 4);
            // No glowing rune or lantern stands in the lower left, where the
            // score plank (x 31..171 from y 352) hangs, nor where any endless
            // board's frame could leave it half showing: the strip right of
            // the widest frame (x 772 on) is too narrow to hold one clear of
            // it, and the front row peeks out under the shortest board. The
            // board hides the rest.
            const double gems[5][3] = {{0.5, 0.2, 3}, {0.72, 0.2, 4}, {0.39, 0.36, 7}, {0.555, 0.34, 8}, {0.84, 0.41, 9}};
            for (const auto& g : gems) Put(s, Kind::RuneGem, g[0], g[1], 1.0, static_cast<int>(g[2]));
            for (int i = 1; i < 3; ++i) Put(s, Kind::Lantern, 0.15 + i * 0.25, 0.4, 1.0);
            // One bed of flowers under the score plank, clear of every
            // board, and one the boards hide whole.
            Put(s, Kind::Flowers, 0.05, 1.0, 0.5, 3);
            Put(s, Kind::Flowers, 0.73, 0.3, 1.0, 2);
            break;
        }
        default: {  // Time attack: an hourglass tower at sunrise
            s.sky = Sky::Dawn;
            s.skyColour = 0.5;
            s.terrain = Terrain::Mountains;
            s.sunX = 0.408, s.sunY = 0.36;
            s.horizon = 0.6;
            s.clouds = 13;
            Flock(s, 0.55, 0.35, 5, 0.8, 0, 162);
            // The hourglass tower stands far off on the skyline at the left
            // edge, where every timed board leaves it whole: between the clock
            // and the widest board it rose as if from behind the clock.
            Put(s, Kind::HourglassTower, 0.024, 0.0, 0.6);
            s.elements.back().y = 0.575;
            Put(s, Kind::TreePine, 0.5, 0.1, 1.0);
            Put(s, Kind::TreePine, 0.833, 0.12, 1.0);
            // The boulder rests where every timed board hides it whole: on
            // the left it peeked out under the score plank.
            Put(s, Kind::Rock, 0.56, 0.42, 1.2, 16);
            // No standing hourglass in front: the clock's own hourglass hangs
            // over the score plank, and a second one in the grass reads as a
            // stray. The tower on the skyline carries the theme.
            Put(s, Kind::Apprentice, 0.445, 0.35, 1.0, 0);
            Put(s, Kind::Bush, 0.725, 0.25, 1.0, 2);
            Put(s, Kind::Flowers, 0.05, 1.0, 0.5, 1);
            Flock(s, 0.45, 0.3, 6, 0.9, 0, 161);
            break;
        }
    }
    return s;
}

// The boss help page's violet dusk: open hills, pines at both edges, the
// moon in the upper right corner and two rune stones in the lower corners,
// where the page's words and the demonstration's well leave room.
SceneDesc BossHelpScene() {
    SceneDesc s;
    s.seed = 6211;
    s.sky = Sky::Violet;
    s.terrain = Terrain::Hills;
    s.sunX = 0.88, s.sunY = 0.11;
    s.horizon = 0.62;
    s.clouds = 4;
    Put(s, Kind::TreePine, 0.02, 0.5, 1.3);
    Put(s, Kind::TreePine, 0.985, 0.55, 1.3, 0, true);
    Put(s, Kind::RuneStone, 0.11, 0.72, 1.1, 5);
    Put(s, Kind::RuneStone, 0.89, 0.76, 1.1, 11);
    return s;
}

// The screens' own backdrops, each a scene no stage uses.
SceneDesc BackdropScene(int n) {
    SceneDesc s;
    s.seed = static_cast<uint32_t>(5000 + n * 131);
    switch (n) {
        case 0: {  // title: the castle of Velmora by night, lit, above its village
            // The menu's greeting banner spans the middle of the sky (x
            // 137..663 down to y 219) and its panels the middle of the
            // ground (x 144..656 from y 200): the moon rises right of the
            // banner, and the two rune stones rest at the feet of the pines
            // either side, in front of them, where every menu page leaves
            // them whole: the left one above the main page's plaque for
            // changing the player, which hid its lower half.
            s.sky = Sky::Night;
            s.terrain = Terrain::Forest;
            s.sunX = 0.9, s.sunY = 0.26;
            s.horizon = 0.6;
            s.clouds = 4;
            // The castle sits low enough that the lit top windows of its
            // tall towers hide under the panel's rim: a few rows higher they
            // peep through the slit under the banner as stray sparks.
            Put(s, Kind::Castle, 0.5, 0.02, 1.25, 0);
            s.elements.back().y += 8.0 / 600;
            for (double x : {0.33, 0.41, 0.6, 0.68}) Put(s, Kind::Cottage, x, 0.16, 0.8, int(x * 10) % 3);
            Put(s, Kind::TreePine, 0.06, 0.3, 1.2);
            Put(s, Kind::TreePine, 0.94, 0.35, 1.2, 0, true);
            Put(s, Kind::Lantern, 0.45, 0.4, 1.0);
            Put(s, Kind::Lantern, 0.56, 0.42, 1.0);
            // The well stands where both heights of the menu panel hide it
            // whole: lower, its base showed under the raised panel's edge.
            Put(s, Kind::Well, 0.5, 0.5, 1.0);
            s.elements.back().y -= 16.0 / 600;
            Put(s, Kind::Fence, 0.38, 0.62, 1.0, 2);
            Put(s, Kind::Flowers, 0.6, 0.66, 1.0, 1);
            Put(s, Kind::TreePine, 0.02, 0.9, 1.5, 0);
            Put(s, Kind::TreePine, 0.98, 0.92, 1.5, 0);
            Put(s, Kind::RuneStone, 0.12, 0.66, 0.9, 3);
            Put(s, Kind::RuneStone, 0.875, 0.8, 0.9, 9);
            break;
        }
        case 1: {  // loading: a violet lake at moonrise, willows on its banks, a far tower
            // The lake, its banks and the far shore are painted by the
            // loading backdrop itself; these stand on them, far to near.
            s.sky = Sky::Violet;
            s.terrain = Terrain::Marsh;
            s.sunX = 0.3, s.sunY = 0.2;
            s.horizon = 0.52;
            s.clouds = 5;
            auto at = [&s](Kind k, double x, double y, double scale, int variant, bool flip, double haze) {
                Element e;
                e.kind = k, e.x = x, e.y = y, e.scale = scale, e.variant = variant, e.flip = flip, e.haze = haze;
                s.elements.push_back(e);
            };
            at(Kind::Tower, 0.745, 0.487, 0.55, 2, false, 0.35);
            for (double x : {0.3, 0.345, 0.4}) at(Kind::Cottage, x, 0.53, 0.42, int(x * 20) % 3, x > 0.34, 0.4);
            Flock(s, 0.56, 0.17, 5, 0.8, 0, 19);
            at(Kind::Boat, 0.43, 0.592, 0.6, 1, false, 0.2);
            at(Kind::Reeds, 0.205, 0.7, 1.1, 4, false, 0.05);
            at(Kind::Reeds, 0.8, 0.69, 1.1, 7, true, 0.05);
            at(Kind::TreeWillow, 0.085, 0.74, 1.75, 3, false, 0);
            at(Kind::TreeWillow, 0.93, 0.72, 1.6, 8, true, 0);
            for (double x : {0.02, 0.13, 0.24, 0.36, 0.5, 0.64, 0.76, 0.87, 0.98})
                at(Kind::Reeds, x, 0.97 + (x > 0.5 ? 0.02 : 0), 1.9, int(x * 50), x > 0.5, 0);
            break;
        }
        case 4: {  // the start-up portal: a ring of rune stones under the night steppe
            s.sky = Sky::Night;
            s.terrain = Terrain::Steppe;
            s.sunX = 0.2, s.sunY = 0.18;
            s.weather = Weather::Sparkle;
            for (int i = 0; i < 9; ++i) {
                double a = i * 2 * M_PI / 9;
                Put(s, Kind::RuneStone, 0.5 + std::cos(a) * 0.38, 0.5 + std::sin(a) * 0.35, 1.1, i + 4);
            }
            Put(s, Kind::Keeper, 0.5, 0.5, 1.1, 1);
            Put(s, Kind::RuneGem, 0.44, 0.45, 0.8, 15);
            break;
        }
        case 5: {  // behind the puzzle: a quiet autumn wood at dusk
            s.sky = Sky::Dusk;
            s.terrain = Terrain::Forest;
            s.autumn = true;
            s.weather = Weather::Leaves;
            s.sunX = 0.5, s.sunY = 0.42;
            for (int i = 0; i < 8; ++i) Put(s, Kind::TreeRound, 0.04 + i * 0.13, 0.3 + (i % 2) * 0.3, 1.2, 10 + i);
            break;
        }
        default: {  // gallery: pines and a watch-tower in the winter dusk
            s.sky = Sky::Winter;
            s.terrain = Terrain::Snow;
            s.weather = Weather::Snow;
            s.sunY = -1;
            Put(s, Kind::Tower, 0.5, 0.05, 1.0, 0);
            for (int i = 0; i < 8; ++i) Put(s, Kind::TreePine, 0.05 + i * 0.13, 0.2 + (i % 3) * 0.25, 1.2, 1);
            break;
        }
    }
    return s;
}

void Slides(std::vector<Recipe>& out) {
    for (int n = 1; n <= 16; ++n) {
        std::string path = "gfx/slides/slide-" + Two(n) + ".jpg";
        out.push_back(Picture(path, [=](Context& ctx) {
            Canvas c(800, 600);
            scene::PaintScene(c, SlideScene(n));
            c.Opaque({0, 0, 0});
            ctx.Jpeg(c, path, 88);
        }));
    }
}


// ---- the boss help page -------------------------------------------------------------------
// The game lays the boss at (360, 215) and its sixteen runes in the cross of
// 40-px cells round it (x 280..520, y 135..375) over this picture, and lights
// the Play plaque at (371, 571). Round the cross's sunken well the picture
// holds the heading, a paragraph either side, a line under it, and the
// dusk they stand in: the moon high in the upper right corner above the
// right paragraph, and a rune stone in each lower corner under the
// paragraphs, so no word runs over the pale moon and no stone shows half
// through the well's empty cells.
constexpr double kBossWellX = 276, kBossWellY = 131, kBossWellSide = 248;

// The page's words, one block each: the heading, then the paragraphs.
constexpr int kBossCaptions = 4;
void BossCaption(Canvas& c, int i) {
    const RGB text = Hex(0xf4ead0);
    switch (i) {
        case 0: FitCaption(c, F_BLACKLETTER, 40, 400, 60, 400, "Boss levels", CS_GOLD); break;
        case 1:
            Paragraph(c, F_SERIF, 17, 40, 170, 220,
                      "A boss guards this level. It fills four cells and only runes of its own colour, marked with "
                      "its rune, can hurt it.",
                      text, true);
            break;
        case 2:
            Paragraph(c, F_SERIF, 17, 545, 170, 220,
                      "Fill all four arms of the cross around it, each two cells by two, with runes of its colour and "
                      "it falls.",
                      text, true);
            break;
        default: Paragraph(c, F_SERIF, 17, 200, 420, 400, "Beat every boss to win the level.", text, true); break;
    }
}

// The sunken well under the cross, its cells a shade darker than the page.
// The square's four corners, which no rune reaches, are raised slate blocks
// level with the frame, so the cross reads as a channel cut into one stone
// board and not as a cross-shaped hole with the dusk showing round it.
void BossWell(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 280, 215, 240, 80);
    cairo_rectangle(cr, 360, 135, 80, 240);
    SetColor(cr, Hex(0x100c20), 0.85);
    cairo_fill(cr);
    const double inner0 = kBossWellX + 1, inner1 = kBossWellX + kBossWellSide - 1;
    cairo_save(cr);
    cairo_new_path(cr);
    RoundRect(cr, inner0, kBossWellY + 1, kBossWellSide - 2, kBossWellSide - 2, 7);
    cairo_clip(cr);
    for (double bx : {280.0, 440.0})
        for (double by : {135.0, 295.0}) {
            // Out to the frame, which is laid over the block's outer sides.
            const double x0 = bx < 400 ? inner0 : bx, x1 = bx < 400 ? bx + 80 : inner1;
            const double y0 = by < 255 ? kBossWellY + 1 : by, y1 = by < 255 ? by + 80 : kBossWellY + kBossWellSide - 1;
            cairo_new_path(cr);
            cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
            cairo_pattern_t* g = cairo_pattern_create_linear(bx, by, bx + 80, by + 80);
            AddStop(g, 0, Hex(0x4a4058));
            AddStop(g, 1, Hex(0x2a2436));
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            // Lit on its upper and left edges, shaded on the others, where it
            // stands over the channel.
            cairo_set_line_width(cr, 2);
            cairo_new_path(cr);
            cairo_move_to(cr, bx + 1, by + 79);
            cairo_line_to(cr, bx + 1, by + 1);
            cairo_line_to(cr, bx + 79, by + 1);
            SetColor(cr, Hex(0x8a80a0), 0.8);
            cairo_stroke(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, bx + 79, by + 1);
            cairo_line_to(cr, bx + 79, by + 79);
            cairo_line_to(cr, bx + 1, by + 79);
            SetColor(cr, Hex(0x0c0a14), 0.9);
            cairo_stroke(cr);
            // A lozenge carved in its middle.
            cairo_new_path(cr);
            cairo_move_to(cr, bx + 40, by + 22);
            cairo_line_to(cr, bx + 58, by + 40);
            cairo_line_to(cr, bx + 40, by + 58);
            cairo_line_to(cr, bx + 22, by + 40);
            cairo_close_path(cr);
            cairo_set_line_width(cr, 2);
            SetColor(cr, Hex(0x1a1624), 0.9);
            cairo_stroke(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, bx + 41, by + 59.5);
            cairo_line_to(cr, bx + 59.5, by + 41);
            cairo_set_line_width(cr, 1);
            SetColor(cr, Hex(0x8a80a0), 0.5);
            cairo_stroke(cr);
            Stud(cr, bx + 40, by + 40, 3);
        }
    cairo_restore(cr);
    GoldFrame(c, kBossWellX, kBossWellY, kBossWellSide, kBossWellSide, 3, 8);
}

void BossHelpPage(std::vector<Recipe>& out) {
    out.push_back(Picture("gfx/gui/tutorial2boss.jpg", [](Context& ctx) {
        Canvas c(800, 600);
        const SceneDesc s = BossHelpScene();
        scene::PaintScene(c, s);
        // A veil over the land, lightest round the moon, so the cream words
        // read on it and the moon still glows.
        Finish veil;
        veil.lightX = 704, veil.lightY = 66, veil.lightR = 260;
        veil.light = Hex(0xffc8e0);
        veil.lightAlpha = 0.12;
        veil.ground = 0.3;
        veil.vignette = 0.5;
        ApplyFinish(c, veil, ctx.seed);
        Darken(c, 0.35);
        for (const Element& e : s.elements)
            if (e.kind == Kind::RuneStone) CrispStone(c, s, e);
        BossWell(c);
        for (int i = 0; i < kBossCaptions; ++i) BossCaption(c, i);
        Plaque(c, 371, 571, 64, 24, "Play", F_UNCIAL, 18, false, 4);
        c.Opaque({0, 0, 0});
        ctx.Jpeg(c, "gfx/gui/tutorial2boss.jpg", 90);
    }));
}

void All(std::vector<Recipe>& out) {
    TitleAndLoading(out);
    BossHelpPage(out);
    Tally(out);
    Puzzle(out);
    Gallery(out);
    Slides(out);
}

}  // namespace

// One line of the listing: the covered runs of a canvas painted with one
// thing alone.
void ListCoveredRuns(std::FILE* out, const std::string& picture, long index, const char* kind, Canvas& c) {
    c.Flush();
    const uint32_t* px = c.Pixels();
    std::fprintf(out, "%s %ld %s ", picture.c_str(), index, kind);
    bool firstRow = true;
    for (int y = 0; y < c.h; ++y) {
        bool any = false;
        for (int x = 0; x < c.w;) {
            if ((px[y * c.Stride() + x] >> 24) < 128) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < c.w && (px[y * c.Stride() + x] >> 24) >= 128) ++x;
            if (!any) std::fprintf(out, "%s%d", firstRow ? "" : ";", y);
            std::fprintf(out, ",%d,%d", x0, x);
            any = true;
            firstRow = false;
        }
    }
    std::fprintf(out, "\n");
}

namespace {
// Each thing, then the sky's sun or moon (index -1) when it shows one.
void ListScene(std::FILE* out, const std::string& picture, const SceneDesc& s) {
    // The ground first, as the picture lays it under its things: what stands
    // in a marsh's pool is painted wading in it.
    {
        Canvas ground(800, 600);
        std::vector<std::array<double, 5>> pools;
        scene::SetPoolProbe(
            [&pools](double x, double y, double rx, double ry, int body) { pools.push_back({x, y, rx, ry, double(body)}); });
        std::vector<std::pair<int, std::string>> bodies;
        scene::SetBodyProbe([&bodies](int body, const std::string& runs) { bodies.emplace_back(body, runs); });
        scene::PaintTerrain(ground, s);
        scene::SetPoolProbe({});
        scene::SetBodyProbe({});
        for (size_t i = 0; i < pools.size(); ++i)
            std::fprintf(out, "%s %zu Pool %.2f %.2f %.2f %.2f %.0f\n", picture.c_str(), i, pools[i][0], pools[i][1],
                         pools[i][2], pools[i][3], pools[i][4]);
        for (const auto& [body, runs] : bodies) std::fprintf(out, "%s %d Body %s\n", picture.c_str(), body, runs.c_str());
    }
    for (size_t i = 0; i < s.elements.size(); ++i) {
        Canvas c(800, 600);
        std::vector<std::array<double, 4>> boots;
        std::vector<std::array<double, 3>> wheels, wades, stands;
        scene::SetWadeProbe([&wades](double x, double y, double r) { wades.push_back({x, y, r}); });
        scene::SetStandProbe([&stands](double x, double y, double hw) { stands.push_back({x, y, hw}); });
        scene::SetFootProbe([&boots](double x0, double y0, double x1, double y1) { boots.push_back({x0, y0, x1, y1}); });
        scene::SetWheelProbe([&wheels](double x, double y, double r) { wheels.push_back({x, y, r}); });
        scene::PaintElement(c, s, s.elements[i]);
        scene::SetFootProbe({});
        scene::SetWheelProbe({});
        scene::SetWadeProbe({});
        scene::SetStandProbe({});
        ListCoveredRuns(out, picture, static_cast<long>(i), scene::KindName(s.elements[i].kind), c);
        for (const auto& w : wades)
            std::fprintf(out, "%s %zu Wade %.2f %.2f %.2f\n", picture.c_str(), i, w[0], w[1], w[2]);
        for (const auto& w : stands)
            std::fprintf(out, "%s %zu Stand %.2f %.2f %.2f\n", picture.c_str(), i, w[0], w[1], w[2]);
        for (const auto& b : boots)
            std::fprintf(out, "%s %zu Foot %.2f %.2f %.2f %.2f\n", picture.c_str(), i, b[0], b[1], b[2], b[3]);
        for (const auto& w : wheels)
            std::fprintf(out, "%s %zu Wheel %.2f %.2f %.2f\n", picture.c_str(), i, w[0], w[1], w[2]);
        if (s.elements[i].behind) std::fprintf(out, "%s %zu Behind\n", picture.c_str(), i);
    }
    scene::Disc disc;
    if (scene::SunDisc(s, 800, 600, disc)) {
        Canvas c(800, 600);
        cairo_arc(c.cr, disc.x, disc.y, disc.r, 0, 2 * M_PI);
        cairo_set_source_rgb(c.cr, 1, 1, 1);
        cairo_fill(c.cr);
        ListCoveredRuns(out, picture, -1, disc.moon ? "Moon" : "Sun", c);
    }
    // The edges of its shafts of light under water, where they cross the
    // top and the foot of the picture.
    if (s.sky != scene::Sky::Deep) return;
    Canvas sky(800, 600);
    scene::SetShaftProbe([&](double y0, double l0, double r0, double y1, double l1, double r1) {
        std::fprintf(out, "%s -1 Shaft %.2f %.2f %.2f %.2f %.2f %.2f\n", picture.c_str(), y0, l0, r0, y1, l1, r1);
    });
    scene::PaintSky(sky, s);
    scene::SetShaftProbe({});
}

}  // namespace

// Each thing is painted alone on a clear canvas of the picture's size, so
// its footprint is exactly where the scene paints it; a pixel counts when it
// is at least half covered, which leaves out soft shadows and glows. Line:
// picture, index in the scene, kind, then the covered runs of each row as
// "y,x0,x1[,x0,x1...]" (x1 past the run), rows apart by ';'. After a
// figure's line, each of its boots: picture, index, "Foot", its left, top,
// right and sole; after a water mill's line, its wheel: picture, index,
// "Wheel", its middle and radius; after a thing standing on the ground
// (a tree, reeds, a walkway, a fence), each foot where it meets it:
// picture, index, "Stand", its middle and half width, and where one stands
// in a marsh's pool: picture, index, "Wade", the middle of its rings and
// how far they spread; and "Behind" when the picture means it
// to stand behind what is painted over it. Before a picture's things, each
// pool of its marsh: picture, index, "Pool", its middle, two radii and the body of water it is painted in;
// and each body joined from more than one pool: picture, its index, "Body", the runs of its water. The stage
// pictures, then the title's things, then its hiscores' and credits' pages'
// things with their obelisks and the credits' panel, then the boss help page's things, each
// with the sky's disc (index -1) and the edges of the shafts of light under
// water ("Shaft", index -1, six numbers: the top's y and the left and
// right edge's x there, then the same at the foot) last, then each block of the boss help's
// words ("Caption", numbered by the well it speaks of, -1 for none) and the
// demonstration's well in its frame ("Well" 0), then the main help page's
// wells and blocks of words, listed alike. The lettering of the title and
// of the start-up picture is listed as their "Caption" after the title's
// things.
void ListStageFigures(std::FILE* out) {
    for (int n = 1; n <= 16; ++n) ListScene(out, "gfx/slides/slide-" + Two(n) + ".jpg", SlideScene(n));
    ListScene(out, "gfx/title/velmora-title.jpg", BackdropScene(0));
    {
        Canvas c(800, 600);
        TitleName(c);
        ListCoveredRuns(out, "gfx/title/velmora-title.jpg", 0, "Caption", c);
        Canvas band(800, 200), portal(800, 600);
        PortalLettering(band);
        portal.Paste(band, 0, kPortalLetteringTop);
        ListCoveredRuns(out, "gfx/title/portal-1.jpg", 0, "Caption", portal);
    }
    // The pages over the title: each one's things, its crystals on their
    // obelisks ("Obelisk", numbered on from the things) and the credits'
    // own panel ("Panel").
    const std::pair<const char*, const PagePanel*> pages[] = {{"gfx/title/hiscores.jpg", &kHiscoresPanel},
                                                              {"gfx/title/credits.jpg", &kCreditsPanel}};
    for (const auto& [picture, panel] : pages) {
        const scene::SceneDesc night = TitleNight(panel);
        ListScene(out, picture, night);
        long index = static_cast<long>(night.elements.size());
        for (const TitleCrystal& k : PageCrystals(panel)) {
            Canvas c(800, 600);
            Crystal(c, k.x, k.y, k.hue);
            ListCoveredRuns(out, picture, index++, "Obelisk", c);
        }
    }
    Canvas credits(800, 600);
    CreditsPanel(credits);
    ListCoveredRuns(out, "gfx/title/credits.jpg", 0, "Panel", credits);
    const std::string boss = "gfx/gui/tutorial2boss.jpg";
    ListScene(out, boss, BossHelpScene());
    // The heading speaks of no well; the paragraphs all of the one well.
    for (int i = 0; i < kBossCaptions; ++i) {
        Canvas c(800, 600);
        BossCaption(c, i);
        ListCoveredRuns(out, boss, i == 0 ? -1 : 0, "Caption", c);
    }
    Canvas well(800, 600);
    BossWell(well);
    ListCoveredRuns(out, boss, 0, "Well", well);
    ListHelpPageFigures(out);
}

QAB_RECIPES(All);

}  // namespace qab
