// Interface art: cursor, sparks, scrolls, ropes, side panel, captions and
// lettering, buttons and strips, popups, menus, map markers, the puzzle's
// trims, story and tutorial buttons.
//
// Index: helpers · core and sparks · scrolls and side panel · lettering ·
//        buttons · menus and options · popups · map · puzzle · story and
//        tutorial
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "artkit.h"
#include "builder.h"

namespace qab {
namespace {

// A rounded tick through three points, with a soft glow behind it.
void TickMark(Canvas& c, double x0, double y0, double x1, double y1, double x2, double y2, RGB stroke, RGB glow,
              double glowAlpha) {
    cairo_move_to(c.cr, x0, y0);
    cairo_line_to(c.cr, x1, y1);
    cairo_line_to(c.cr, x2, y2);
    cairo_set_line_width(c.cr, 3.5);
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(c.cr, stroke);
    cairo_stroke(c.cr);
    c.Glow(2, glow, glowAlpha);
}

// ---- helpers -----------------------------------------------------------------------------
// A lettering picture no taller than maxH (shrunk to fit), with its margins.
Canvas Lettering(const std::string& text, FontId f, double px, CaptionStyle style, int maxH, int maxW = 10000) {
    for (int i = 0; i < 12; ++i) {
        Canvas c = CaptionPicture(f, px, text, style, 6, 3);
        if (c.h <= maxH && c.w <= maxW) return c;
        px *= std::min(0.97, std::min(double(maxH) / c.h, double(maxW) / c.w));
    }
    return CaptionPicture(f, px, text, style, 6, 3);
}

void Cap(std::vector<Recipe>& out, const std::string& path, const std::string& text, FontId f, double px,
         CaptionStyle style, int maxH, int maxW = 10000) {
    out.push_back(Picture(path, [=](Context& ctx) { ctx.Png(Lettering(text, f, px, style, maxH, maxW), path); }));
}

// A two-frame strip: frame 0 normal, frame 1 under the pointer.
// The plank fills each look but for a pixel round it, from row `top` down.
void PlaqueStrip(std::vector<Recipe>& out, const std::string& path, int frameW, int h, const std::string& text,
                 FontId f, double px, int top = 1) {
    out.push_back(Picture(path, [=](Context& ctx) {
        Canvas c(frameW * 2, h);
        Plaque(c, 1, top, frameW - 2, h - 1 - top, text, f, px, false, ctx.seed);
        Plaque(c, frameW + 1, top, frameW - 2, h - 1 - top, text, f, px, true, ctx.seed);
        ctx.Png(c, path);
    }));
}

// The lettering's middle sits on row cy (the strip's middle when negative);
// the hover glow keeps to a 28-px band around it.
void LetterStrip(std::vector<Recipe>& out, const std::string& path, int frameW, int h, const std::string& text,
                 FontId f, double px, double cy = -1) {
    out.push_back(Picture(path, [=](Context& ctx) {
        Canvas c(frameW * 2, h);
        const double mid = cy < 0 ? h / 2.0 : cy;
        const double glowH = std::min(28.0, double(h));
        FitCaption(c, f, px, frameW / 2.0, mid, frameW - 8, text, CS_GOLD);
        OvalGlow(c.cr, frameW * 1.5, mid, frameW * 0.5, glowH / frameW, Hex(0xffd070), 0.45);
        FitCaption(c, f, px, frameW * 1.5, mid, frameW - 8, text, CS_GOLD_LIT);
        ctx.Png(c, path);
    }));
}

void PlaqueButton(std::vector<Recipe>& out, const std::string& path, int w, int h, const std::string& text, FontId f,
                  double px, bool lit) {
    out.push_back(Picture(path, [=](Context& ctx) {
        Canvas c(w, h);
        Plaque(c, 1, 1, w - 2, h - 2, text, f, px, lit, ctx.seed);
        ctx.Png(c, path);
    }));
}

// A caption in a fixed box (buttons whose size the layout fixes). One laid
// over a plank painted the box's height under it (`onPlank`) takes the size
// of that plank's own word, so the word keeps its place and its margin of
// plank under the pointer.
void BoxCaption(std::vector<Recipe>& out, const std::string& path, int w, int h, const std::string& text, FontId f,
                double px, CaptionStyle style, bool glow, bool onPlank = false) {
    out.push_back(Picture(path, [=](Context& ctx) {
        Canvas c(w, h);
        if (glow) {
            OvalGlow(c.cr, w / 2.0, h / 2.0, w * 0.5, double(h) / w, Hex(0xffd070), 0.5);
        }
        FitCaption(c, f, onPlank ? PlaqueWordSize(f, px, text, w, h) : px, w / 2.0, h / 2.0, w - 6, text, style);
        ctx.Png(c, path);
    }));
}

// ---- core and sparks -------------------------------------------------------------------------
void Core(std::vector<Recipe>& out) {
    // The pointer's tip sits exactly on the hot spot (14, 6).
    out.push_back(Picture("gfx/gui/kursor.png", [](Context& ctx) {
        Canvas c(32, 32);
        cairo_t* cr = c.cr;
        // Dark outline shape first, its tip exactly on the hot spot; the white
        // arrow inside it (a stroke would push the tip past the hot spot).
        auto poly = [&](const double (*pts)[2], int n) {
            cairo_new_path(cr);
            for (int i = 0; i < n; ++i) cairo_line_to(cr, pts[i][0], pts[i][1]);
            cairo_close_path(cr);
        };
        const double outer[7][2] = {{14, 6}, {14, 25.5}, {18.4, 21.2}, {21.8, 28.6}, {25.6, 26.8},
                                    {22.3, 19.7}, {28.4, 19.4}};
        const double inner[7][2] = {{15.2, 8.9}, {15.2, 22.6}, {18.9, 18.9}, {22.4, 26.6}, {24, 25.9},
                                    {20.4, 18.5}, {25.4, 18.3}};
        // Half a pixel up-left, so pixel (14,6) is the first well-covered one.
        cairo_translate(cr, -0.5, -0.5);
        poly(outer, 7);
        SetColor(cr, Hex(0x1a1030));
        cairo_fill(cr);
        poly(inner, 7);
        cairo_pattern_t* g = cairo_pattern_create_linear(14, 6, 24, 28);
        AddStop(g, 0, Hex(0xffffff));
        AddStop(g, 1, Hex(0xdcd4f0));
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_move_to(cr, 16, 11.5);
        cairo_line_to(cr, 16, 19.5);
        cairo_set_line_width(cr, 1);
        SetColor(cr, pal::gold, 0.8);
        cairo_stroke(cr);
        c.Shadow(1.5, 2, 1.5, {0, 0, 0}, 0.5);
        ctx.Png(c, "gfx/gui/kursor.png");
    }));
    // The spark pictures are drawn with additive light, tinted with a rune's
    // colour, and the effects stack them thick: a comet lays four balls a
    // frame a pixel or two apart, a sphere's ring a star every few pixels.
    // So each copy carries little light: a soft core a few pixels wide,
    // which a lone spark shows as a small glow, and a faint wide falloff.
    // Stacked, the light sums to about the tint itself, so a trail burns in
    // its rune's colour and the rune under it still shows, where a full
    // white ball would add up to a white blot. The core is no pin-point:
    // a spell's stream lays its balls six pixels apart, and pin-points that
    // far apart read as a dotted line ruled across the runes, where cores
    // that reach each other run together into one soft trail.
    out.push_back(Picture("gfx/gwiazdki/gradball.png", [](Context& ctx) {
        Canvas c(32, 32);
        cairo_pattern_t* g = cairo_pattern_create_radial(16, 16, 0, 16, 16, 16);
        AddStop(g, 0, {1, 1, 1}, 0.27);
        AddStop(g, 0.09, {1, 1, 1}, 0.22);
        AddStop(g, 0.18, {1, 1, 1}, 0.125);
        AddStop(g, 0.28, {1, 1, 1}, 0.05);
        AddStop(g, 0.42, {1, 1, 1}, 0.015);
        AddStop(g, 0.65, {1, 1, 1}, 0.003);
        AddStop(g, 1, {1, 1, 1}, 0);
        cairo_set_source(c.cr, g);
        cairo_paint(c.cr);
        cairo_pattern_destroy(g);
        ctx.Png(c, "gfx/gwiazdki/gradball.png");
    }));
    // The stars: a faint halo and the star itself bright at its heart and
    // fading along its points, so the points of neighbouring stars add up
    // to the tint rather than to white.
    for (int k = 1; k <= 3; ++k) {
        std::string path = "gfx/gwiazdki/" + std::to_string(k) + ".png";
        out.push_back(Picture(path, [=](Context& ctx) {
            Canvas c(16, 16);
            cairo_t* cr = c.cr;
            RadialGlow(cr, 8, 8, 8, {1, 1, 1}, 0.2);
            if (k == 1) Star(cr, 8, 8, 7.5, 1.4, 4);
            else if (k == 2) Star(cr, 8, 8, 7.5, 2.6, 6, 0.3);
            else {
                Star(cr, 8, 8, 7.5, 1.0, 4);
                Star(cr, 8, 8, 4.5, 1.0, 4, M_PI / 4);
            }
            cairo_pattern_t* g = cairo_pattern_create_radial(8, 8, 0, 8, 8, 7.5);
            AddStop(g, 0, {1, 1, 1}, 0.9);
            AddStop(g, 0.3, {1, 1, 1}, 0.55);
            AddStop(g, 1, {1, 1, 1}, 0.18);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            ctx.Png(c, path);
        }));
    }
}

// ---- scrolls and side panel ------------------------------------------------------------------
void Roller(Canvas& c, double cy, uint32_t seed) {
    cairo_t* cr = c.cr;
    // The roll ends short of the picture's sides: drawn centred on x 400 its
    // body spans 249..551 and its caps 243..557, clear of the gold rims of
    // the ring game's inner slip pillars (x 238 and 561), which a cap
    // resting on would nail the scroll to the stone.
    double W = c.w, r = 26, end = 24;
    // Rolled parchment, shaded as a cylinder lit from above: dark where it
    // turns away at its top, a soft sheen a third of the way down, and the
    // underside falling into its own shade. Straight seams along it read as
    // the edges of planks.
    cairo_rectangle(cr, end, cy - r, W - 2 * end, 2 * r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    AddStop(g, 0, Hex(0x6e4c20));
    AddStop(g, 0.1, Hex(0xb8945a));
    AddStop(g, 0.3, Hex(0xf8ecc8));
    AddStop(g, 0.42, Hex(0xf0dcac));
    AddStop(g, 0.65, Hex(0xcfb078));
    AddStop(g, 0.85, Hex(0x8e6a34));
    AddStop(g, 1, Hex(0x553a16));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The sheet's last turns seen at the roll's ends, curving round it.
    for (int side : {0, 1}) {
        const double x = side ? W - end - 3 : end + 3;
        cairo_save(cr);
        cairo_translate(cr, x, cy);
        cairo_scale(cr, 2.5, r);
        cairo_arc(cr, 0, 0, 1, side ? -M_PI / 2 : M_PI / 2, side ? M_PI / 2 : 3 * M_PI / 2);
        cairo_restore(cr);
        SetColor(cr, Hex(0x5a3c14), 0.35);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // Turned gold caps on the rod's ends, as tall as the roll (one standing
    // proud of it would open a slit between the rolls and the sheet) and
    // shaded round as it is, each closed by a small knob.
    constexpr double kCapW = 9;
    for (int side : {0, 1}) {
        const double x0 = side ? W - end - kCapW / 2 : end - kCapW / 2 - 1;
        RoundRect(cr, x0, cy - r, kCapW + 1, 2 * r, 3);
        cairo_pattern_t* cap = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
        AddStop(cap, 0, pal::goldDeep);
        AddStop(cap, 0.25, pal::goldLight);
        AddStop(cap, 0.45, pal::gold);
        AddStop(cap, 0.85, pal::goldDeep);
        AddStop(cap, 1, Darker(pal::goldDeep, 0.4));
        cairo_set_source(cr, cap);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(cap);
        SetColor(cr, Darker(pal::goldDeep, 0.5), 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // A bright fillet down the cap's face, where the turned edge
        // catches the light.
        cairo_move_to(cr, x0 + (kCapW + 1) / 2, cy - r + 1);
        cairo_line_to(cr, x0 + (kCapW + 1) / 2, cy + r - 1);
        SetColor(cr, pal::goldLight, 0.45);
        cairo_stroke(cr);
    }
    for (int side : {0, 1}) Stud(cr, side ? W - end + 5 : end - 5, cy, 3);
    (void)seed;
    c.Shadow(0, 5, 6, {0, 0, 0}, 0.45);
}

// The sheet's grain, shared by the lower roll's lip that continues it.
constexpr uint32_t kScrollSheetSeed = 0x5c7011;
// Rows of sheet the lower roll's picture shows before the roll.
constexpr int kScrollLip = 8;
// The sheet's left edge and width in its own picture (drawn centred on
// x 400, so from screen x 252 to 548): a little narrower than the roll's
// body (screen x 249 to 551), so the paper always winds onto the rolls and
// no strip of it sticks out past their ends, with the scroll open or shut.
// The rolls cannot grow instead: their knobs would cover the ring game's
// slips on either side.
constexpr double kScrollSheetLeft = 22, kScrollSheetWidth = 296;
// The roll's picture stands 5 px left of the sheet's on screen.
constexpr int kRollFromSheet = 5;

void ScrollsAndPanel(std::vector<Recipe>& out) {
    // The upper roll lies wholly above its handle line (y 55), where the
    // sheet comes out from under it: the tallies write a line up to 50
    // pixels above the open band, and the roll hides it until the band
    // reaches it, as the lower roll hides the lines just below the band.
    out.push_back(Picture("gfx/gui/scroll_01.png", [](Context& ctx) {
        Canvas c(350, 110);
        Roller(c, 29, ctx.seed);
        ctx.Png(c, "gfx/gui/scroll_01.png");
    }));
    // The lower roll's picture starts on the row under its handle line,
    // where the open sheet ends, and shut it meets the upper roll's last
    // row: no slit of the screen behind shows between sheet and roll, or
    // between the two rolls, through which a line written under them could
    // peep. Its first rows are a lip of the sheet itself, the same rows of
    // the same parchment the band ends in, before the roll proper: "Click to
    // continue", fixed 25 px above the band's edge, keeps bare parchment
    // under it rather than sitting on the roll.
    out.push_back(Picture("gfx/gui/scroll_03.png", [](Context& ctx) {
        // Tall enough below the roll for the shadow it casts.
        Canvas c(350, 80);
        Roller(c, 27 + kScrollLip, ctx.seed);
        Canvas sheet(340, 320);
        ParchmentSheet(sheet, kScrollSheetLeft, 0, kScrollSheetWidth, 320, kScrollSheetSeed);
        const int left = static_cast<int>(kScrollSheetLeft), width = static_cast<int>(kScrollSheetWidth);
        c.Paste(sheet.Crop(left, 314 - kScrollLip, width, kScrollLip + 1), left + kRollFromSheet, 0);
        cairo_rectangle(c.cr, left + kRollFromSheet, 0, width, kScrollLip + 1);
        FillFade(c.cr, 0, kScrollLip + 1, Hex(0x3a1e08), 0, 0.35);
        ctx.Png(c, "gfx/gui/scroll_03.png");
    }));
    out.push_back(Picture("gfx/gui/scroll_02.png", [](Context& ctx) {
        Canvas c(340, 320);
        ParchmentSheet(c, kScrollSheetLeft, 0, kScrollSheetWidth, 320, kScrollSheetSeed);
        // The open sheet stands off whatever lies behind it: a soft shade
        // cast down to its right, kept faint past the rolls' ends so the
        // sheet still reads as wound onto them.
        c.Shadow(3, 1, 3, {0, 0, 0}, 0.55);
        ctx.Png(c, "gfx/gui/scroll_02.png");
    }));
    out.push_back(Picture("gfx/gui/lina.png", [](Context& ctx) {
        Canvas c(8, 48);
        RopeSegment(c.cr, c.w / 2.0, 0, c.h);
        ctx.Png(c, "gfx/gui/lina.png");
    }));
    // Score board: seven 12-px digits go in the window at (28, 42), 84x24.
    out.push_back(Picture("gfx/gui/punkty.png", [](Context& ctx) {
        Canvas c(140, 90);
        cairo_t* cr = c.cr;
        BevelPanel(c, 2, 4, 136, 82, 10, pal::wood, pal::gold, 4, ctx.seed);
        cairo_save(cr);
        RoundRect(cr, 6, 8, 128, 74, 7);
        cairo_clip(cr);
        WoodFill(c, 0, 0, 140, 90, pal::wood, ctx.seed);
        cairo_restore(cr);
        FitCaption(c, F_BLACKLETTER, 20, 70, 26, 110, "Score", CS_GOLD);
        RoundRect(cr, 24, 40, 92, 28, 5);
        SetColor(cr, Hex(0x0a0a18));
        cairo_fill(cr);
        GoldFrame(c, 23, 39, 94, 30, 2, 5);
        // Studs over the ropes' ends: those from the timer above, and those
        // the plank hangs on below, which the panels draw apart.
        for (double x : {38.5, 96.5}) Stud(cr, x, 10, 3.5);
        for (double x : {39.5, 95.5}) Stud(cr, x, 80, 3);
        c.Shadow(2, 3, 3, {0, 0, 0}, 0.55);
        ctx.Png(c, "gfx/gui/punkty.png");
    }));
    // The plank the ropes carry under the score board. The game never
    // writes on it, so it is finished as an ornament of the board above:
    // brass-bound ends, a gold-rimmed dark lozenge like the score's window,
    // and carved grooves running out to the bands, so it never reads as a
    // label waiting for its words. Everything stays inside the plank's
    // outline, the ropes' studs under the ropes' middles.
    out.push_back(Picture("gfx/gui/decha.png", [](Context& ctx) {
        Canvas c(130, 26);
        cairo_t* cr = c.cr;
        BevelPanel(c, 1, 2, 128, 22, 6, pal::wood, pal::goldDeep, 2, ctx.seed);
        cairo_save(cr);
        RoundRect(cr, 3, 4, 124, 18, 4);
        cairo_clip(cr);
        WoodFill(c, 0, 0, 130, 26, pal::woodLight, ctx.seed);
        cairo_restore(cr);
        const double mid = 13, cx = 65;
        // Grooves first, so the bands and the lozenge cover their ends.
        for (double dy : {-3.5, 3.5}) {
            cairo_new_path(cr);
            cairo_move_to(cr, 14, mid + dy + 0.6);
            cairo_line_to(cr, 116, mid + dy + 0.6);
            cairo_set_line_width(cr, 1);
            SetColor(cr, {1, 1, 1}, 0.22);
            cairo_stroke(cr);
            cairo_move_to(cr, 14, mid + dy - 0.4);
            cairo_line_to(cr, 116, mid + dy - 0.4);
            SetColor(cr, pal::woodDark, 0.85);
            cairo_stroke(cr);
        }
        // Brass bands wrapped round both ends, each held by a rivet.
        cairo_save(cr);
        RoundRect(cr, 1, 2, 128, 22, 6);
        cairo_clip(cr);
        for (double x : {1.0, 115.0}) {
            cairo_new_path(cr);
            cairo_rectangle(cr, x, 2, 14, 22);
            GoldGradientFill(cr, 0, 2, 0, 24);
            for (double ex : {x + 0.5, x + 13.5}) {
                cairo_move_to(cr, ex, 2);
                cairo_line_to(cr, ex, 24);
            }
            cairo_set_line_width(cr, 1);
            SetColor(cr, Darker(pal::goldDeep, 0.5), 0.9);
            cairo_stroke(cr);
            Stud(cr, x + 7, mid, 2.2);
        }
        cairo_restore(cr);
        // The inlay: a dark garnet cut as a lozenge, set in a gold rim. Its
        // facets and glint make it a stone; a pale mark on a dark field
        // would read as a button to press.
        auto lozenge = [&](double hw, double hh) {
            cairo_new_path(cr);
            cairo_move_to(cr, cx - hw, mid);
            cairo_line_to(cr, cx, mid - hh);
            cairo_line_to(cr, cx + hw, mid);
            cairo_line_to(cr, cx, mid + hh);
            cairo_close_path(cr);
        };
        lozenge(17, 9);
        GoldGradientFill(cr, cx - 17, mid - 9, cx + 8, mid + 9);
        lozenge(17, 9);
        cairo_set_line_width(cr, 0.8);
        SetColor(cr, Darker(pal::goldDeep, 0.5), 0.9);
        cairo_stroke(cr);
        lozenge(13, 6.5);
        cairo_pattern_t* garnet = cairo_pattern_create_linear(cx - 13, mid - 6.5, cx + 13, mid + 6.5);
        AddStop(garnet, 0, Hex(0xa01c34));
        AddStop(garnet, 0.5, Hex(0x3c0614));
        AddStop(garnet, 1, Hex(0x16020a));
        cairo_set_source(cr, garnet);
        cairo_fill(cr);
        cairo_pattern_destroy(garnet);
        // Facets: a table in the middle joined to the four points.
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 6, mid);
        cairo_line_to(cr, cx, mid - 3);
        cairo_line_to(cr, cx + 6, mid);
        cairo_line_to(cr, cx, mid + 3);
        cairo_close_path(cr);
        for (auto [fx, fy, tx, ty] : {std::array<double, 4>{cx - 6, mid, cx - 13, mid},
                                      std::array<double, 4>{cx + 6, mid, cx + 13, mid},
                                      std::array<double, 4>{cx, mid - 3, cx, mid - 6.5},
                                      std::array<double, 4>{cx, mid + 3, cx, mid + 6.5}}) {
            cairo_move_to(cr, fx, fy);
            cairo_line_to(cr, tx, ty);
        }
        cairo_set_line_width(cr, 0.7);
        SetColor(cr, Hex(0xb0404f), 0.55);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_arc(cr, cx - 4, mid - 2.5, 1.1, 0, 2 * M_PI);
        SetColor(cr, Hex(0xffd8dc), 0.7);
        cairo_fill(cr);
        // The studs the ropes are nailed under sit on the plank's top edge,
        // wider than a rope, so each rope plainly ends beneath one.
        for (double x : {36.0, 92.0}) Stud(cr, x, 5.5, 3.2);
        c.Shadow(1, 2, 2, {0, 0, 0}, 0.5);
        ctx.Png(c, "gfx/gui/decha.png");
    }));
    PlaqueButton(out, "gfx/gui/menuS1.png", 63, 21, "Menu", F_UNCIAL, 15, false);
    PlaqueButton(out, "gfx/gui/menuS2.png", 63, 21, "Menu", F_UNCIAL, 15, true);
}

// ---- lettering ---------------------------------------------------------------------------------
// A word the level's floating captions draw right of the big digits, its top
// on the same y as theirs: it stands on their baseline, which the digit
// strip (fonts.cpp) puts at this row of its 32-px cells.
double BigDigitsBaseline() {
    TextBox zero = MeasureText(F_SERIF_BOLD, 28, "0");
    return (32 - zero.Height()) / 2 - zero.y0;
}

// The floating captions' words: gold blackletter, thickened and squat by as
// much so it keeps the face's height, ringed in the captions' dark rim. The
// digits beside a word are thickened too: lighter, it reads a weight below
// its own number. Less than they are: they are also narrowed to their
// steps, which thins them. Its ink is centred on cx, its baseline at
// `baseline`.
constexpr double kCaptionWordBold = 0.4;

void CaptionWord(Canvas& c, double px, double cx, double baseline, const std::string& word) {
    const double bold = kCaptionWordBold;
    const TextBox b = MeasureText(F_BLACKLETTER, px, word);
    cairo_save(c.cr);
    cairo_translate(c.cr, 0, baseline - bold);
    cairo_scale(c.cr, 1, (-b.y0 - 2 * bold) / -b.y0);
    DrawCaptionText(c, F_BLACKLETTER, px, cx, 0, word, CS_GOLD_LIT, 0, bold);
    cairo_restore(c.cr);
    FloatingCaptionRim(c, kCaptionRim + bold - std::max(1.2, px / 11.0));
}

void WordBesideDigits(std::vector<Recipe>& out, const std::string& path, const std::string& word) {
    out.push_back(Picture(path, [=](Context& ctx) {
        const double px = 30, margin = 3;
        TextBox b = MeasureText(F_BLACKLETTER, px, word);
        // The caption drawer already leaves a word space after the digits,
        // so the rim starts at the picture's left edge; the right keeps a
        // small margin (the caption's width, and so its centring, counts it).
        int w = static_cast<int>(std::ceil(b.Width() + 2 * kCaptionRim + margin)) + 2;
        if (w % 2) ++w;
        // Room under the baseline for the rim and any tail.
        Canvas c(w, 44);
        CaptionWord(c, px, kCaptionRim + kCaptionWordBold + b.Width() / 2, BigDigitsBaseline(), word);
        ctx.Png(c, path);
    }));
}

// A word set beside the map footer's numbers, which are written in the small
// cream serif letters (tops at y 564, baseline 21 px down). The word's
// picture hangs from y 572, so its baseline is row 13 and its letters are a
// size smaller to fit above it; outline and fill as the numbers have them.
void WordOnNumbersRow(std::vector<Recipe>& out, const std::string& path, const std::string& word) {
    out.push_back(Picture(path, [=](Context& ctx) {
        const double px = 17, baseline = 13;
        TextBox b = MeasureText(F_SERIF_BOLD, px, word);
        const int w = static_cast<int>(std::ceil(b.Width())) + 8;
        Canvas c(w, 22);
        cairo_t* cr = c.cr;
        cairo_new_path(cr);
        TextPath(cr, F_SERIF_BOLD, px, 4 - b.x0, baseline, word);
        Lettering(cr, px, baseline, 2.2, kCreamInk);
        c.Shadow(2, 2, 1.5, Hex(0x000000), 0.75);
        ctx.Png(c, path);
    }));
}

// The two volume captions carry their bar's empty track. The page draws a
// bar as nothing but its lit ticks (none at the lowest volume), on a panel
// every page shares, so the caption, drawn on the bar's page only and after
// the ticks, is the one picture that can show how long the bar is. The page
// centres a caption on x 400 and its bar's ticks on x 342 to 459, 28 px
// (music) or 23 px (sound) under the caption's middle: a dark strip in a gold
// rim runs the bar's whole length there, with a clear socket at each tick's
// place so a lit tick shows through it untouched and an unlit one leaves a
// dimple of the panel's cloth.
// The sound caption stands 5 px nearer its bar than the music caption does
// (the page fixes both), so neither word can simply sit at its picture's
// middle: each is set a fixed few rows of clear cloth above its own strip,
// the same for both, and a size under the menu captions' so that the sound
// word, lifted that far, still stands well clear of the music bar above it.
bool VolumeCaption(std::vector<Recipe>& out, const std::string& file, const std::string& text) {
    const double below = file == "menu-music-vol" ? 28 : file == "menu-sound-vol" ? 23 : -1;
    if (below < 0) return false;
    const std::string path = "gfx/fonts/" + file + ".png";
    out.push_back(Picture(path, [=](Context& ctx) {
        // Air: clear rows between the word's ink (a quarter opaque or more)
        // and the strip's rim.
        constexpr double kPx = 16;
        constexpr int kAir = 7, kInk = 64;
        Canvas word = Lettering(text, F_UNCIAL, kPx, CS_GOLD, 26, 300);
        // Sides of the caption's own parity, so its letters keep their place
        // about the picture's middle, the handle.
        constexpr double kFirst = -58, kStep = 13, kTicks = 10, kTickHalfW = 4, kTickHalfH = 10;
        const int halfH = static_cast<int>(below) + static_cast<int>(kTickHalfH) + 4;
        const int w = std::max(word.w, 160 + word.w % 2), h = 2 * halfH + word.h % 2;
        Canvas c(w, h);
        cairo_t* cr = c.cr;
        const double cx = w / 2.0, by = h / 2.0 + below;
        const double x0 = cx + kFirst - kTickHalfW - 3.5, x1 = cx + kFirst + kStep * (kTicks - 1) + kTickHalfW + 3.5;
        // Close about the ticks: "Sound volume" keeps its letters' dark rim
        // only two rows above its ticks.
        const double y0 = by - kTickHalfH - 1, y1 = by + kTickHalfH + 1;
        auto sockets = [&](cairo_t* to, double grow) {
            for (int i = 0; i < kTicks; ++i)
                RoundRect(to, cx + kFirst + kStep * i - kTickHalfW - grow, by - kTickHalfH - grow,
                          2 * (kTickHalfW + grow), 2 * (kTickHalfH + grow), 2.5 + grow);
        };
        // The strip, the sockets left out of it.
        cairo_save(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        RoundRect(cr, x0, y0, x1 - x0, y1 - y0, 4);
        sockets(cr, 0);
        cairo_clip(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
        AddStop(g, 0, Hex(0x020210), 0.92);
        AddStop(g, 1, Hex(0x0c0a2a), 0.88);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        // A fine gilt lip round each socket, shade above and light below,
        // so an empty one reads as sunk into the strip.
        sockets(cr, 0.7);
        cairo_set_line_width(cr, 1.0);
        cairo_pattern_t* lip = cairo_pattern_create_linear(0, by - kTickHalfH, 0, by + kTickHalfH);
        AddStop(lip, 0, pal::goldDeep, 0.2);
        AddStop(lip, 1, pal::goldLight, 0.3);
        cairo_set_source(cr, lip);
        cairo_stroke(cr);
        cairo_pattern_destroy(lip);
        cairo_restore(cr);
        // The rim: gold, lit along its top as the panel's rules are.
        RoundRect(cr, x0, y0, x1 - x0, y1 - y0, 4);
        cairo_pattern_t* rim = cairo_pattern_create_linear(0, y0, 0, y1);
        AddStop(rim, 0, pal::goldLight);
        AddStop(rim, 1, pal::gold);
        cairo_set_source(cr, rim);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_pattern_destroy(rim);
        // The word's lowest inked row, then the strip's first: the rim's
        // stroke reaches half its width above the strip's edge.
        word.Flush();
        int wordFoot = -1;
        for (int y = 0; y < word.h; ++y)
            for (int x = 0; x < word.w; ++x)
                if (static_cast<int>(word.Pixels()[y * word.Stride() + x] >> 24) >= kInk) wordFoot = y;
        const int stripTop = static_cast<int>(std::floor(y0 - 0.8));
        c.Paste(word, (w - word.w) / 2, stripTop - kAir - 1 - wordFoot);
        ctx.Png(c, path);
    }));
    return true;
}

// The dark groove under gold etched into the menu panel's cloth.
const RGB kEtchGroove = Hex(0x06051a);
void EtchGold(cairo_t* cr, const std::function<void(cairo_t*)>& path, double width, double alpha);

void Letters(std::vector<Recipe>& out) {
    WordBesideDigits(out, "gfx/fonts/match.png", "runes");
    WordBesideDigits(out, "gfx/fonts/points.png", "points");
    Cap(out, "gfx/fonts/newhiscore.png", "New best result!", F_BLACKLETTER, 54, CS_GOLD_LIT, 96);
    out.push_back(Picture("gfx/fonts/combo.png", [](Context& ctx) {
        Canvas c(768, 42);
        for (int i = 0; i < 3; ++i) {
            Canvas cell(256, 42);
            // In the face of "points" and "runes", which rise with it. Its
            // letter x is built round one upright and reads as an r: the
            // times sign is the face's crossed x.
            const std::string text = "Combo \u00d7" + std::to_string(i + 2);
            const double fit = 236 - 2 * kCaptionRim;
            const double px = std::min(34.0, 34.0 * fit / MeasureText(F_BLACKLETTER, 34, text).Width());
            const TextBox b = MeasureText(F_BLACKLETTER, px, text);
            // Over the runes: a dark rim, not a glow that melts into a
            // yellow or orange rune.
            CaptionWord(cell, px, 128, 21 - (b.y0 + b.y1) / 2, text);
            c.Paste(cell, i * 256, 0);
        }
        ctx.Png(c, "gfx/fonts/combo.png");
    }));
    // The board selector's legend over its arrows, in the page's own gold
    // uncial words like "Play" and "Main menu" round it: a pale pill of
    // another style read as a stray widget from some other screen. Hung
    // from (199, 440) and 162 wide, it centres on x 280 as the list names
    // above it do; at the menus' size if it fits, else a little smaller.
    out.push_back(Picture("gfx/fonts/download4.png", [](Context& ctx) {
        Canvas c(162, 32);
        FitCaption(c, F_UNCIAL, 21, c.w / 2.0, c.h / 2.0, c.w - 14, "Choose a board", CS_GOLD);
        c.Shadow(1.5, 2, 2.5, {0, 0, 0}, 0.6);
        ctx.Png(c, "gfx/fonts/download4.png");
    }));
    // The yes-or-no questions: the question, centred on (400, 310), and its
    // two answers on the row at y 400 are all a page holds, and alone they
    // floated in the top half of the panel, the rest a bare field. So the
    // question's picture frames the answers: a gilt flourish under the
    // question, its twin under the answers with a star hanging from it,
    // etched into the cloth as the panel's foot is. The picture reaches as
    // far below its centre as above; its upper half holds only the words.
    out.push_back(Picture("gfx/fonts/menu-are-you-sure.png", [](Context& ctx) {
        constexpr int kW = 260, kH = 340;
        constexpr double kMid = kH / 2.0;
        // Screen rows, less the picture's centre (310): the flourishes lie
        // 42 px under the question's middle and 38 under the answers' (400).
        constexpr double kUpperY = kMid + 42, kLowerY = kMid + 128, kHalf = 96;
        Canvas c(kW, kH);
        cairo_t* cr = c.cr;
        const Canvas words = Lettering("Are you sure?", F_BLACKLETTER, 40, CS_GOLD, 70, kW);
        c.Paste(words, (kW - words.w) / 2, static_cast<int>(kMid) - words.h / 2);
        const double cx = kW / 2.0;
        for (const double y : {kUpperY, kLowerY}) {
            // A rule broken round a lozenge, each arm ending in a curl that
            // turns back towards the middle.
            EtchGold(
                cr,
                [&](cairo_t* t) {
                    for (int side : {-1, 1}) {
                        cairo_move_to(t, cx + side * 14, y);
                        cairo_line_to(t, cx + side * (kHalf - 10), y);
                        cairo_curve_to(t, cx + side * (kHalf - 2), y, cx + side * kHalf, y - 7,
                                       cx + side * (kHalf - 6), y - 8);
                        cairo_curve_to(t, cx + side * (kHalf - 11), y - 9, cx + side * (kHalf - 12), y - 3,
                                       cx + side * (kHalf - 8), y - 3);
                    }
                },
                1.2, 0.85);
            for (int side : {-1, 1})
                for (int i = 1; i <= 4; ++i) {
                    cairo_new_path(cr);
                    cairo_arc(cr, cx + side * (14 + i * 13), y + 4, i % 2 ? 1.2 : 1.7, 0, 2 * M_PI);
                    SetColor(cr, pal::gold, 0.8);
                    cairo_fill(cr);
                }
            cairo_new_path(cr);
            cairo_move_to(cr, cx, y - 7);
            cairo_line_to(cr, cx + 10, y);
            cairo_line_to(cr, cx, y + 7);
            cairo_line_to(cr, cx - 10, y);
            cairo_close_path(cr);
            SetColor(cr, pal::gold, 0.9);
            cairo_fill(cr);
            Star(cr, cx, y, 3.2, 1.2, 4);
            SetColor(cr, kEtchGroove, 0.8);
            cairo_fill(cr);
        }
        // The star hanging under the answers' flourish, on a short chain.
        for (int i = 1; i <= 2; ++i) {
            cairo_new_path(cr);
            cairo_arc(cr, cx, kLowerY + 7 + i * 5, 1.3, 0, 2 * M_PI);
            SetColor(cr, pal::gold, 0.85);
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        Star(cr, cx, kLowerY + 30, 9, 2.2, 4);
        Star(cr, cx, kLowerY + 30, 5.5, 1.6, 4, M_PI / 4);
        SetColor(cr, pal::gold, 0.9);
        cairo_fill(cr);
        ctx.Png(c, "gfx/fonts/menu-are-you-sure.png");
    }));
    Cap(out, "gfx/fonts/galeria_11.png", "Gallery", F_BLACKLETTER, 36, CS_GOLD, 56, 150);
    WordOnNumbersRow(out, "gfx/mapa/level.png", "Level");
    WordOnNumbersRow(out, "gfx/mapa/of.png", "of");
    // In the row's place once the quest's last level is won.
    WordOnNumbersRow(out, "gfx/mapa/complete.png", "Quest complete");
    // The end-of-game words in a plain serif: the blackletter capital N falls
    // apart into strokes ("llo more moves") and the uncial one reads as a D.
    Cap(out, "gfx/gui/no-more-movies.png", "No more moves", F_SERIF_BOLD, 36, CS_GOLD, 56, 300);
    Cap(out, "gfx/gui/time_out.png", "Out of time", F_SERIF_BOLD, 36, CS_GOLD, 56, 300);
    Cap(out, "gfx/title/loading.png", "Loading...", F_BLACKLETTER, 40, CS_GOLD, 64);

    // The menu caption bank: one word or phrase each, at most 26 px tall.
    struct Item {
        const char* file;
        const char* text;
    };
    static const Item kBank[] = {
        {"playQ_07", "Other game modes"}, {"menu-exit", "Exit"},
        {"menu-resume", "Resume"},         {"menu-new-game", "New game"},
        {"menu-main", "Main menu"},        {"menu-options", "Options"},
        {"menu-quit-game", "Quit game"},   {"menu-restart", "Restart"},
        {"menu-yes", "Yes"},               {"menu-no", "No"},
        {"menu-gallery", "Gallery"},       {"menu-options-big", "Options"},
        {"menu-resume-small", "Resume"},   {"menu-back2game", "Back"},
        {"menu-music-vol", "Music volume"}, {"menu-sound-vol", "Sound volume"},
        {"menu-fullscreen", "Full screen"}, {"menu-easy", "Easy"},
        {"menu-normal", "Normal"},         {"menu-hard", "Hard"},
        {"playQ_03", "Play quest"},        {"menu-timeattack", "Time attack"},
        {"menu-endless", "Endless"},       {"menu-hiscores", "Hiscores"},
        // The board selector's list names: short, so that zoomed under the
        // pointer they stay clear of the tick beside them.
        {"menu-credits", "Credits"},       {"menu-quest-lvl", "Quest"},
        {"menu-timed-lvl", "Time attack"},       {"menu-endless-lvl", "Endless"},
        {"help", "Help"},                  {"menu-play", "Play"},
        {"menu-back", "Back"},
        // Named by older menus; cheap to keep.
        {"menu-next", "Next"},             {"menu-prev", "Previous"},
        {"menu-quit-q", "Quit?"},          {"menu-combat", "Combat"},
        {"menu-play-puzzles", "Play puzzles"},
    };
    // The board list's three names share one size, the menu captions' own
    // unless the longest, "Time attack", would spread its ink past 90 px.
    const double listPx = std::min(21.0, 21.0 * 90.0 / MeasureText(F_UNCIAL, 21, "Time attack").Width());
    // The pause menus stack their words 30 px apart, centre to centre: at
    // the menus' size, rim and shadow, two lines kept only 7 px of cloth
    // between them and ran together into one block. Smaller letters there
    // leave each word a clear band of its own. "Main menu" closes those
    // lists and is the way back on the title's pages too: there it stands
    // smaller than the words above it, the way out set apart from them.
    const std::set<std::string> kPauseWords = {"menu-resume-small", "menu-restart", "menu-options", "help",
                                               "menu-main"};
    constexpr double kPausePx = 16;
    for (const Item& it : kBank) {
        if (VolumeCaption(out, it.file, it.text)) continue;
        bool big = std::string(it.file) == "menu-options-big" || std::string(it.file).rfind("playQ", 0) == 0;
        const bool list = std::string(it.file).find("-lvl") != std::string::npos;
        if (kPauseWords.count(it.file)) {
            Cap(out, std::string("gfx/fonts/") + it.file + ".png", it.text, F_UNCIAL, kPausePx, CS_GOLD, 26, 300);
            continue;
        }
        // "Full screen" is centred on x 390 with its tick box from x 474: kept
        // to 120 px so a gap shows between them.
        // The list names are centred on x 280 with the tick's ink from x 340
        // and zoom by 1.14 under the pointer: ink at most 90 px, within 6-px
        // margins.
        const int maxW = std::string(it.file) == "menu-fullscreen" ? 120 : list ? 112 : 300;
        Cap(out, std::string("gfx/fonts/") + it.file + ".png", it.text, F_UNCIAL, big ? 24 : (list ? listPx : 21),
            CS_GOLD, 26, maxW);
    }
    // In the book face of the floating digits.
    Cap(out, "gfx/fonts/bonus-multibonus.png", "Multi spell", F_SERIF_BOLD, 40, CS_GOLD, 60);
}

// ---- buttons -----------------------------------------------------------------------------------
void Buttons(std::vector<Recipe>& out) {
    PlaqueStrip(out, "gfx/info/ok.png", 56, 30, "OK", F_UNCIAL, 18);
    // A blank plank: the name window draws "OK" and "Cancel" over it.
    PlaqueStrip(out, "gfx/gui/textButton.png", 140, 32, "", F_COMIC, 16);
    // The gallery puts these two strips' tops on the frame's lower band (y
    // 497 and 500, the band ending near 517): what they show hangs below it,
    // in the strips' lower part. Playing a picture as a puzzle stands on a
    // plank of its own beside the arrows' plate, plainly a thing to press.
    LetterStrip(out, "gfx/fonts/galeria_03.png", 170, 54, "Set as wallpaper", F_UNCIAL, 20, 38);
    PlaqueStrip(out, "gfx/fonts/galeria_05.png", 160, 56, "Play as puzzle", F_UNCIAL, 17, 22);
    // The gallery's way out goes to the main menu and says so: its puzzle
    // size page, drawn over the gallery, has a "Back" of its own that only
    // returns to the pictures. 140 wide from x 335, it stays near the middle.
    LetterStrip(out, "gfx/fonts/galeria_07.png", 140, 28, "Main menu", F_UNCIAL, 21);
    // 84 wide: the map's title row, centred on x 392, clears it, and the ring
    // game, which puts it at x 358, has it centred over its bar (335..465).
    PlaqueButton(out, "gfx/fonts/menu_mapa.png", 84, 32, "Menu", F_UNCIAL, 20, false);
    PlaqueButton(out, "gfx/fonts/play_mapa.png", 84, 32, "Play", F_UNCIAL, 20, false);
    // Hung from (22, 525) under the title's left rune stone: its words a size
    // under the plank's full width, so they sit in a margin of plank and are
    // not pressed to the rim.
    PlaqueButton(out, "gfx/gui/profile-change.png", 176, 36, "Change profile", F_UNCIAL, 15, false);
    // Profile screen words, darkened on hover by the game. The list puts
    // them in two rows from (339, 485) and (291, 513), the lower one just
    // above the menu panel's inner rule, the boxes two to four pixels apart:
    // bare, the words ran together ("Ok Cancel"). Each word sits on a small
    // velvet plate of its own, a shade darker than the panel, rimmed in
    // gold and inset from its box's sides, so a gap of the panel shows
    // between two plates. The plate keeps to the top of the box, which
    // reaches below it only to take clicks. The plates are set in from the
    // box's sides by four pixels and their words a size smaller than the
    // menus', so on a list of ten players the two rows still read as five
    // words apart rather than one gold band. The words keep a margin of
    // plate as a plank's word does, all five at one size so the rows read
    // as one set; "Ok", in the narrowest box, sets that size, so its plate
    // is set in by two pixels only, which still leaves a gap to the next.
    struct ProfileWord {
        const char* path;
        int w;
        const char* text;
        double inset = 4;
    };
    static const ProfileWord kProfileWords[] = {{"gfx/gui/profile-ok.png", 38, "Ok", 2},
                                                {"gfx/gui/profile-cancel.png", 80, "Cancel"},
                                                {"gfx/gui/profile-new.png", 55, "New"},
                                                {"gfx/gui/profile-rename.png", 84, "Rename"},
                                                {"gfx/gui/profile-delete.png", 75, "Delete"}};
    constexpr double kPlateH = 19;
    auto wordSize = [] {
        double px = 15;
        for (const ProfileWord& word : kProfileWords)
            px = std::min(px, PlankWordSize(F_UNCIAL, px, word.text, word.w - 2 * word.inset - 2, kPlateH - 2));
        return px;
    };
    for (const ProfileWord& word : kProfileWords) {
        out.push_back(Picture(word.path, [word, wordSize](Context& ctx) {
            Canvas c(word.w, 26);
            cairo_t* cr = c.cr;
            const double inset = word.inset, top = 0.5, h = kPlateH;
            RoundRect(cr, inset, top, word.w - 2 * inset, h, 6);
            cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, top + h);
            // Dark enough that the small word, darkened by the game under
            // the pointer, still reads lit on it.
            AddStop(g, 0, Hex(0x100c30), 0.92);
            AddStop(g, 1, Hex(0x050414), 0.92);
            cairo_set_source(cr, g);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(g);
            cairo_set_line_width(cr, 1);
            SetColor(cr, pal::goldDeep, 0.9);
            cairo_stroke(cr);
            FitCaption(c, F_UNCIAL, wordSize(), word.w / 2.0, top + h / 2, word.w - 2 * inset - 2, word.text,
                       CS_GOLD_PALE);
            ctx.Png(c, word.path);
        }));
    }
    // Lit looks of captions painted into full-screen pictures.
    // The puzzle's and the story's are drawn darkened under the pointer:
    // their gold is the pale one that still reads lit at that shade.
    BoxCaption(out, "gfx/puzzle/b-menu.png", 73, 20, "Menu", F_UNCIAL, 18, CS_GOLD_PALE, true);
    BoxCaption(out, "gfx/puzzle/b-hint.png", 113, 20, "Hint", F_UNCIAL, 18, CS_GOLD_PALE, true);
    BoxCaption(out, "gfx/story/skip-g.png", 64, 20, "Skip", F_UNCIAL, 18, CS_GOLD_PALE, false);
    BoxCaption(out, "gfx/story/next-g.png", 58, 20, "Next", F_UNCIAL, 18, CS_GOLD_PALE, false);
    BoxCaption(out, "gfx/gui/tut-play2.png", 65, 24, "Play", F_UNCIAL, 18, CS_GOLD_LIT, true, true);
    BoxCaption(out, "gfx/gui/tut-play.png", 64, 24, "Play", F_UNCIAL, 18, CS_GOLD_LIT, true, true);
}

// Thin gold rules across a panel, one at each y.
void GoldRules(cairo_t* cr, double x0, double x1, std::initializer_list<double> ys, double alpha) {
    for (double y : ys) {
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y);
    }
    SetColor(cr, pal::gold, alpha);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// ---- menus and options ----------------------------------------------------------------------------
// The menu and selector panels both hang at y 200 under the greeting banner;
// their velvet starts this far down, below the banner's lower edge.
constexpr double kMenuPanelTop = 20;

// How far a mark pressed into the menu panel's cloth spreads its edge.
constexpr double kPressedSoftness = 2.0;

// Paints on a clear layer the size of cr's target, blurs the layer by the
// given radius and lays it over cr, inside cr's clip.
void SoftLayer(cairo_t* cr, double radius, const std::function<void(cairo_t*)>& paint) {
    cairo_surface_t* target = cairo_get_target(cr);
    Canvas layer(cairo_image_surface_get_width(target), cairo_image_surface_get_height(target));
    paint(layer.cr);
    uint32_t* p = layer.Pixels();
    const int w = layer.w, h = layer.h, st = layer.Stride();
    std::array<std::vector<float>, 4> channel;
    for (int k = 0; k < 4; ++k) {
        channel[k].assign(static_cast<size_t>(w) * h, 0.0f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                channel[k][static_cast<size_t>(y) * w + x] = ((p[y * st + x] >> (8 * k)) & 255) / 255.0f;
        BlurAlpha(channel[k], w, h, radius);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            // Premultiplied: no colour may outrun the blurred alpha.
            const float a = std::clamp(channel[3][i], 0.0f, 1.0f);
            uint32_t v = static_cast<uint32_t>(std::lround(a * 255)) << 24;
            for (int k = 0; k < 3; ++k)
                v |= static_cast<uint32_t>(std::lround(std::clamp(channel[k][i], 0.0f, a) * 255)) << (8 * k);
            p[y * st + x] = v;
        }
    layer.Flush();
    cairo_save(cr);
    cairo_set_source_surface(cr, layer.surface, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Gold etched into the foot of the menu panel's cloth, inside the gold
// rule: a second rule a little above the foot's, a chain of beads strung
// between the two, a lozenge in the middle and a small starburst closing
// each end, as the rule's own stars close its corners. The pages of few
// lines (the quit question, the name pages) write only the upper half and
// left the lower third a bare field ending in nothing. The cloth above
// stays free of gold, where every page may write; the narrow band under
// the lowest row any page writes (the options' "Main menu" and the glow
// behind it, the player list's buttons) is the one place gold can lie with
// no word on it, and every mark keeps low in it, clear of that glow. Each
// line is a dark groove with the gold laid just above it.
// A line of gold etched into the panel's cloth: a dark groove with the gold
// laid just above it.
void EtchGold(cairo_t* cr, const std::function<void(cairo_t*)>& path, double width, double alpha) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_translate(cr, 0.7, 0.9);
    cairo_new_path(cr);
    path(cr);
    SetColor(cr, kEtchGroove, 0.7);
    cairo_set_line_width(cr, width + 0.6);
    cairo_stroke(cr);
    cairo_translate(cr, -0.7, -0.9);
    cairo_new_path(cr);
    path(cr);
    SetColor(cr, pal::gold, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void FootFiligree(cairo_t* cr, double left, double right, double foot) {
    const double cx = (left + right) / 2;
    const RGB groove = kEtchGroove;
    auto etch = [&](const std::function<void(cairo_t*)>& path, double width, double alpha) {
        EtchGold(cr, path, width, alpha);
    };
    // How far the upper rule stands above the foot's, and how far in from
    // the side rules its ends' starbursts sit: in the corners beside the
    // last row's glow, never under it.
    constexpr double kUpper = 9, kEndIn = 9, kLozengeUp = 10, kLozengeAcross = 21;
    const double upperY = foot - kUpper, chainY = foot - kUpper / 2;
    // The upper rule, broken round the lozenge.
    etch(
        [&](cairo_t* t) {
            for (int side : {-1, 1}) {
                cairo_move_to(t, side < 0 ? left + kEndIn + 6 : right - kEndIn - 6, upperY);
                cairo_line_to(t, cx + side * (kLozengeAcross + 4), upperY);
            }
        },
        1.1, 0.8);
    // The beads between the two rules, from end to end.
    for (int side : {-1, 1})
        for (int i = 1; i <= 9; ++i) {
            const double bx = cx + side * (16 + i * 12.5);
            cairo_new_path(cr);
            cairo_arc(cr, bx, chainY, i % 3 == 0 ? 2.1 : 1.4, 0, 2 * M_PI);
            SetColor(cr, pal::gold, 0.85);
            cairo_fill(cr);
        }
    // A starburst at each end of the upper rule: a long cross and a short
    // one turned across it.
    for (int side : {-1, 1}) {
        const double sx = side < 0 ? left + kEndIn : right - kEndIn;
        cairo_new_path(cr);
        Star(cr, sx, upperY, 6, 1.6, 4);
        Star(cr, sx, upperY, 3.8, 1.2, 4, M_PI / 4);
        SetColor(cr, pal::gold, 0.9);
        cairo_fill(cr);
    }
    // The lozenge, rising from the foot's rule a little above the upper
    // one: a gold diamond in a gold rim, a dark one set in it and a star on
    // that.
    auto diamond = [&](cairo_t* t, double up, double across, double down) {
        cairo_move_to(t, cx, foot - up);
        cairo_line_to(t, cx + across, foot);
        cairo_line_to(t, cx, foot + down);
        cairo_line_to(t, cx - across, foot);
        cairo_close_path(t);
    };
    diamond(cr, kLozengeUp, kLozengeAcross, 6);
    SetColor(cr, pal::gold, 0.55);
    cairo_fill(cr);
    etch([&](cairo_t* t) { diamond(t, kLozengeUp, kLozengeAcross, 6); }, 1.3, 0.95);
    diamond(cr, 5.5, 11, 3.5);
    SetColor(cr, groove, 0.75);
    cairo_fill(cr);
    Star(cr, cx, foot - 1, 3.5, 1.3, 4);
    SetColor(cr, pal::gold, 0.95);
    cairo_fill(cr);
}

// The cloth of the options window's panel, which the profile pages stand on
// too. A page of few lines leaves most of it bare, so the velvet itself must
// look made: a woven damask, a rune circle engraved in the middle, a rim a
// shade darker. Every mark is a cool tint a few steps off the velvet, so the
// gold and cream lettering over it keeps its contrast and no mark reads as
// part of the gold border.
void MenuPanelInlay(cairo_t* cr, double x, double y, double w, double h, double footIn) {
    const double cx = x + w / 2, cy = y + h / 2;
    const RGB sheen = Hex(0x9aa2f0), groove = Hex(0x050418);
    // Damask flowers in a dropped grid, linked by a fine diamond trellis.
    const double dx = 56, dy = 62;
    for (int row = -1; row * dy < h + dy; ++row)
        for (int col = -1; col * dx < w + dx; ++col) {
            const double mx = cx + col * dx - std::floor(w / 2 / dx + 1) * dx + (row % 2 ? dx / 2 : 0);
            const double my = y + row * dy + 8;
            cairo_new_path(cr);
            DamaskMotif(cr, mx, my, 0.72);
            SetColor(cr, sheen, 0.055);
            cairo_fill(cr);
            cairo_move_to(cr, mx, my + 14);
            cairo_line_to(cr, mx + dx / 2, my + dy - 14);
            cairo_move_to(cr, mx, my + 14);
            cairo_line_to(cr, mx - dx / 2, my + dy - 14);
        }
    cairo_set_line_width(cr, 0.8);
    SetColor(cr, sheen, 0.04);
    cairo_stroke(cr);
    // The rune circle, engraved: a dark groove with its lower lip catching
    // the light.
    auto engrave = [&](cairo_t* to, const std::function<void(cairo_t*)>& path, double width, double light,
                       double dark) {
        cairo_save(to);
        cairo_set_line_width(to, width);
        cairo_set_line_join(to, CAIRO_LINE_JOIN_ROUND);
        cairo_translate(to, 0.8, 0.8);
        cairo_new_path(to);
        path(to);
        SetColor(to, sheen, light);
        cairo_stroke(to);
        cairo_translate(to, -0.8, -0.8);
        cairo_new_path(to);
        path(to);
        SetColor(to, groove, dark);
        cairo_stroke(to);
        cairo_restore(to);
    };
    // Every page writes across the middle of the cloth, and a crisp groove
    // under a word reads as a stroke of its letters: the circle is pressed
    // into the velvet, soft at every edge, a shape felt under the lettering
    // rather than lines drawn through it.
    SoftLayer(cr, kPressedSoftness, [&](cairo_t* to) {
        // Low on the cloth: the title's pages write down to its foot, while
        // the in-game pages, which hang the panel higher, write only its
        // upper part and would leave the lower third a bare field.
        const double rOut = 118, rIn = 92, cy = y + h - rOut - 14;
        engrave(
            to,
            [&](cairo_t* t) {
                // Rings far enough apart that their soft edges never pile up.
                for (double r : {rOut, rIn, 22.0}) {
                    cairo_new_sub_path(t);
                    cairo_arc(t, cx, cy, r, 0, 2 * M_PI);
                }
            },
            3.0, 0.28, 0.46);
        engrave(
            to,
            [&](cairo_t* t) {
                Star(t, cx, cy, rIn - 9, 15, 4);
                Star(t, cx, cy, rIn * 0.62, 12, 4, M_PI / 4);
            },
            3.0, 0.38, 0.66);
        // Runes round the band, each turned to face the middle.
        auto runes = [&](double dx0, double dy0, RGB colour, double alpha) {
            RuneRing(to, cx + dx0, cy + dy0, (rOut + rIn - 4) / 2, 11, colour, alpha);
            cairo_new_path(to);
            GlyphPath(to, F_RUNIC, 0x16C9, 24, cx + dx0, cy + dy0);
            SetColor(to, colour, alpha);
            cairo_fill(to);
        };
        runes(0.8, 0.8, sheen, 0.24);
        runes(0, 0, groove, 0.44);
        // The circle's light rising over the upper cloth, pressed as the
        // circle is: a fan of rays and a crown of two arcs with stars
        // between them. The player list with one or two names writes only
        // the top rows, and over the bare field under them the circle
        // alone sat low, as if the cloth had slipped.
        const double rayIn = rOut + 10, rayOut = rOut + 54, crownIn = rOut + 66, crownOut = rOut + 74;
        const double a0 = -M_PI * 0.78, a1 = -M_PI * 0.22;  // the upper arch, screen angles
        engrave(
            to,
            [&](cairo_t* t) {
                for (double r : {crownIn, crownOut}) {
                    cairo_new_sub_path(t);
                    cairo_arc(t, cx, cy, r, a0, a1);
                }
                for (int i = 0; i <= 12; ++i) {
                    const double a = a0 + (a1 - a0) * i / 12, reach = i % 2 ? 0.62 : 1.0;
                    cairo_move_to(t, cx + std::cos(a) * rayIn, cy + std::sin(a) * rayIn);
                    const double r1 = rayIn + (rayOut - rayIn) * reach;
                    cairo_line_to(t, cx + std::cos(a) * r1, cy + std::sin(a) * r1);
                }
            },
            3.0, 0.3, 0.55);
        engrave(
            to,
            [&](cairo_t* t) {
                for (int i = 0; i <= 8; ++i) {
                    const double a = a0 + (a1 - a0) * i / 8, r = (crownIn + crownOut) / 2;
                    Star(t, cx + std::cos(a) * r, cy + std::sin(a) * r, 7, 2.2, 4, a);
                }
            },
            2.4, 0.36, 0.62);
    });
    // A curled bracket in each corner, just inside the gold rule's star,
    // where no page writes; the rule is set in as NightPanel sets it.
    const double in = NightPanelRuleInset(w, h);
    FootFiligree(cr, x + in, x + w - in, y + h - footIn);
    engrave(
        cr,
        [&](cairo_t* t) {
            for (int sx : {-1, 1})
                for (int sy : {-1, 1}) {
                    cairo_save(t);
                    cairo_translate(t, cx + sx * (w / 2 - in), cy + sy * (h / 2 - (sy > 0 ? footIn : in)));
                    cairo_scale(t, -sx, -sy);
                    cairo_move_to(t, 5, 30);
                    cairo_curve_to(t, 5, 14, 14, 5, 30, 5);
                    cairo_arc(t, 30, 9, 4, -M_PI / 2, M_PI);
                    cairo_new_sub_path(t);
                    cairo_arc_negative(t, 9, 30, 4, M_PI, -M_PI / 2);
                    Star(t, 15, 15, 4, 1.5, 4, M_PI / 4);
                    cairo_restore(t);
                }
        },
        1.0, 0.14, 0.3);
    // A darker rim round the cloth, so the middle seems lit.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, std::min(w, h) * 0.3, cx, cy, std::max(w, h) * 0.72);
    AddStop(g, 0, {0, 0, 0}, 0);
    AddStop(g, 1, {0, 0, 0}, 0.32);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

// The shade a window lying over the board casts round itself, laid under
// the panel of the rounded rectangle x, y, w, h (corner radius r), in place
// of whatever else the picture holds off the panel: close round its rim,
// where the first rows of a board stop a few pixels above its top, and
// deeper to the right and below. Above, it stays short: on the title the
// banner's gold rule runs 6 px over the rim. It fades in across the four
// pixels left of the panel, from nothing at the picture's edge, so no line
// shows there, and it ends before the picture's other edges.
struct WindowShade {
    double x, y, w, h, r;

    static constexpr double kRim = 0.6, kRimReach = 16;           // all round the rim
    static constexpr double kRimRise = 10.5;                      // but short above it
    static constexpr double kDrop = 0.8, kDropX = 7, kDropY = 9;  // to the right and below
    static constexpr double kDropReach = 16;

    static double Smooth(double e0, double e1, double v) {
        const double t = std::clamp((v - e0) / (e1 - e0), 0.0, 1.0);
        return t * t * (3 - 2 * t);
    }
    // How far a point lies outside the panel's outline with corners of the
    // given radius (negative inside).
    double Outside(double px, double py, double round) const {
        const double dx = std::abs(px - (x + w / 2)) - (w / 2 - round);
        const double dy = std::abs(py - (y + h / 2)) - (h / 2 - round);
        return std::hypot(std::max(dx, 0.0), std::max(dy, 0.0)) + std::min(std::max(dx, dy), 0.0) - round;
    }
    // The shade's cover at the middle of the pixel (cx, cy) of the picture.
    double At(double cx, double cy) const {
        // The shade keeps to a squarer outline than the panel's, so the
        // cells by a rounded corner lie as deep in it as those by a side.
        const double rim = kRim * (1 - Smooth(0, cy < y ? kRimRise : kRimReach, Outside(cx, cy, r / 3)));
        const double drop = kDrop * (1 - Smooth(-4, kDropReach, Outside(cx - kDropX, cy - kDropY, r / 3)));
        // Fading in over the narrow margin left of the panel, so a rail
        // of the board's frame beside its left edge lies in shade too.
        return std::max(rim, drop) * Smooth(0, x, cx);
    }
};

// Black of the given cover laid under a premultiplied pixel: its colour
// stays, only its cover grows.
static void LayBlackUnder(uint32_t& v, double cover) {
    const double sa = (v >> 24) / 255.0;
    const double a = std::min(1.0, sa + cover * (1 - sa));
    v = (v & 0x00ffffffu) | (static_cast<uint32_t>(std::lround(a * 255)) << 24);
}

static void LayWindowShade(Canvas& c, double x, double y, double w, double h, double r) {
    const WindowShade shade{x, y, w, h, r};
    uint32_t* p = c.Pixels();
    const int st = c.Stride();
    for (int py = 0; py < c.h; ++py)
        for (int px = 0; px < c.w; ++px) {
            const double cx = px + 0.5, cy = py + 0.5;
            uint32_t& v = p[py * st + px];
            // Off the panel the shade is all there is: the panel's glow,
            // which spills past its rim, would lift the cells beside it.
            if (shade.Outside(cx, cy, r) > 1) v = 0;
            LayBlackUnder(v, shade.At(cx, cy));
        }
    c.Flush();
}

// The menu panel picture: 362 x 400, its panel 334 wide from x 4 and
// kMenuPanelTop down, corners of radius 18. The in-game pages hang it at
// (229, 108) and centre the paused heading on (400, 190).
constexpr int kMenuPictureW = 362, kMenuPictureH = 400;
constexpr double kMenuPanelX = 4, kMenuPanelW = 334, kMenuPanelBottom = 374, kMenuPanelRadius = 18;
constexpr double kInGameX = 229, kInGameY = 108, kHeadingX = 400, kHeadingY = 190;

// The heading of the in-game pause pages, with the shade above the window
// that the panel picture cannot cast itself. In play the window hangs over
// the board, and a board's top rows or a step of its frame may end a few
// pixels above the window's rim, left showing as a thin strip there as they
// may beside it; the panel's own shade is short above (on the title the
// banner's gold rule lies there). Only the in-game pages draw this heading,
// centred on the window, so its picture reaches up over the rim and lays
// the rest: as deep as the shade to the right and below, fading out within
// a couple of dozen pixels, round the top corners blending into the side's
// shade. It lies wholly off the panel, so nothing of the window darkens.
static void PausedHeading(Context& ctx, const std::string& path) {
    const Canvas lettering = Lettering("Game paused", F_BLACKLETTER, 48, CS_GOLD, 80);
    // How far the shade above reaches and how deep it lies.
    constexpr double kAbove = 0.75, kAboveHold = 4, kAboveReach = 18;
    // The panel on the screen, and the heading's picture round it: as much
    // taller than the lettering above as below, so the lettering keeps its
    // place on (400, 190), and tall enough to hold the shade's reach.
    const WindowShade inGame{kInGameX + kMenuPanelX, kInGameY + kMenuPanelTop, kMenuPanelW,
                             kMenuPanelBottom - kMenuPanelTop, kMenuPanelRadius};
    const WindowShade panel{kMenuPanelX, kMenuPanelTop, kMenuPanelW, kMenuPanelBottom - kMenuPanelTop,
                            kMenuPanelRadius};
    const int up = static_cast<int>(std::ceil(kHeadingY - (inGame.y - kAboveReach))) + 2;
    const int across = static_cast<int>(std::ceil(kHeadingX - (inGame.x - kAboveReach))) + 2;
    Canvas c(2 * across, lettering.h + 2 * (up - lettering.h / 2));
    c.Paste(lettering, across - lettering.w / 2, up - lettering.h / 2);
    const double left = kHeadingX - c.w / 2.0, top = kHeadingY - c.h / 2.0;
    uint32_t* p = c.Pixels();
    const int st = c.Stride();
    for (int py = 0; py < c.h; ++py)
        for (int px = 0; px < c.w; ++px) {
            const double sx = left + px + 0.5, sy = top + py + 0.5;  // on the screen
            if (sy >= inGame.y + inGame.r || inGame.Outside(sx, sy, inGame.r) <= 1) continue;
            // How much the point lies above the panel rather than beside
            // it: wholly over the top edge, none beside the side, shared
            // round the corner.
            const double round = inGame.r / 3;
            const double beside = std::max(0.0, std::abs(sx - (inGame.x + inGame.w / 2)) - (inGame.w / 2 - round));
            const double over = std::max(0.0, inGame.y + round - sy);
            const double above = over / std::max(1e-9, over + beside);
            const double d = inGame.Outside(sx, sy, round);
            const double want = above * kAbove * (1 - WindowShade::Smooth(kAboveHold, kAboveReach, d));
            // What the panel picture already lays there.
            const double mx = sx - kInGameX, my = sy - kInGameY;
            const double laid = mx < 0 || my < 0 || mx >= kMenuPictureW || my >= kMenuPictureH ? 0.0 : panel.At(mx, my);
            if (want <= laid) continue;
            const double add = 1 - (1 - want) / (1 - laid);
            LayBlackUnder(p[py * st + px], add);
        }
    c.Flush();
    ctx.Png(c, path);
}

void Menus(std::vector<Recipe>& out) {
    out.push_back(Picture("gfx/gui/pod-menu.png", [](Context& ctx) {
        // Hung at y 200, under the greeting banner whose lower gold line runs
        // at y 212..214 and whose velvet fades out by 219: the panel's body
        // starts 20 px down (y 220), so its rim never lies over the line and
        // no gap opens on the castle behind. The options page centres "Main
        // menu" on y 520 (its ink ends near 530) and the player list puts its
        // last row of buttons at 513..535: the foot has no band of runes, its
        // inner rule runs just inside the gold rim, and the panel reaches on
        // to y 574, so the last line stands clear of the border rather than
        // pressed against it.
        // The window lies over the board in play, whose columns fall at
        // places no one width of panel can follow: a drop shadow to the right
        // and below, in a margin of its own, lays the cells beside the rim in
        // shade, so a thin slice of one left showing reads as under the
        // window rather than cut by it.
        Canvas c(kMenuPictureW, kMenuPictureH);
        const double w = kMenuPanelW, h = kMenuPanelBottom - kMenuPanelTop;
        const double footIn = std::max(4.0, std::min(w, h) * 0.04) + 2;
        NightPanel(
            c, kMenuPanelX, kMenuPanelTop, w, h, kMenuPanelRadius, ctx.seed,
            [=](cairo_t* cr) { MenuPanelInlay(cr, kMenuPanelX, kMenuPanelTop, w, h, footIn); }, footIn);
        CornerStuds(c.cr, 20, 322, kMenuPanelTop + 16, 358, 5);
        LayWindowShade(c, kMenuPanelX, kMenuPanelTop, w, h, kMenuPanelRadius);
        ctx.Png(c, "gfx/gui/pod-menu.png");
    }));
    out.push_back(Picture("gfx/fonts/game-paused.png", [](Context& ctx) { PausedHeading(ctx, "gfx/fonts/game-paused.png"); }));
    // Board selector panel at (144,200): buttons left of x 280, mini board
    // centred on (490,370) in a sunken well. Wider than the banner's gold
    // lines, so its body starts as low as the menu panel's (y 220) and the
    // banner's lower edge shows whole above it.
    out.push_back(Picture("gfx/gui/pod-selector.png", [](Context& ctx) {
        Canvas c(512, 360);
        NightPanel(c, 4, kMenuPanelTop, 504, 356 - kMenuPanelTop, 18, ctx.seed);
        cairo_t* cr = c.cr;
        RoundRect(cr, 346 - 104, 170 - 104, 208, 208, 10);
        SetColor(cr, Hex(0x06061a), 0.9);
        cairo_fill(cr);
        GoldFrame(c, 346 - 106, 170 - 106, 212, 212, 3, 10);
        // The lower rule above "Choose a board", whose picture hangs from y
        // 440 on screen.
        GoldRules(cr, 40, 232, {150, 231}, 0.35);
        c.Shadow(3, 4, 5, {0, 0, 0}, 0.6);
        ctx.Png(c, "gfx/gui/pod-selector.png");
    }));
    // The bar under the chosen player's name and the glow under a hovered
    // caption. The game lays it over the night-blue velvet at a quarter
    // strength at most (the name's bar squashed to a third of its height,
    // tinted rose), so whatever light it holds arrives thinned by the blue:
    // a pale blue or cream plate only greys the cloth, and a deep gold lands
    // as brown. It is the lightest clean yellow gold instead, its blue drawn
    // right off, so thinned over the velvet it still lands yellow.
    // One picture serves two heights. Squashed to a third under a name, its
    // rows must reach from the capitals' tops to the tails of J and Q, a
    // whole 22 px row; at seven tenths under a caption, on the pages whose
    // captions stand 30 px apart, the same rows would reach into the lines
    // above and below. So the lit body keeps to the middle rows, as tall as
    // a caption's own line at seven tenths, and a faint rim of the same gold
    // fills the rest out to the picture's edge: under a name it still frames
    // the capitals' serifs and the tails, under a caption it only just warms
    // the neighbours' outermost rows.
    // Body and rim are one rounded band: its ends are round, and the rim
    // closes round them with the body, so the band ends where it is drawn
    // to. A lozenge with a halo round it read as a slab cut from a longer
    // strip, its points trailing off into the haze.
    out.push_back(Picture("gfx/gui/podswietlacz2.png", [](Context& ctx) {
        constexpr double kW = 256, kH = 64, kMid = kH / 2;
        // The body's half height, and how far in from the picture's sides
        // the band's round ends begin.
        constexpr double kBody = 26, kEnd = 5;
        // The rim's strength against the body's middle, and the body's just
        // inside the rim: brightest along the caption's own line.
        constexpr double kRim = 0.31, kBodyEdge = 0.95;
        Canvas c(static_cast<int>(kW), static_cast<int>(kH));
        cairo_t* cr = c.cr;
        const RGB gold = Hex(0xfffa00);
        const auto band = [&](cairo_t* to, double half) {
            RoundRect(to, kEnd, kMid - half, kW - 2 * kEnd, 2 * half, half);
        };
        SoftLayer(cr, 0.6, [&](cairo_t* to) {
            band(to, kMid);
            band(to, kBody);
            cairo_set_fill_rule(to, CAIRO_FILL_RULE_EVEN_ODD);
            SetColor(to, gold, kRim);
            cairo_fill(to);
            cairo_set_fill_rule(to, CAIRO_FILL_RULE_WINDING);
            band(to, kBody);
            cairo_pattern_t* g = cairo_pattern_create_linear(0, kMid - kBody, 0, kMid + kBody);
            AddStop(g, 0, gold, kBodyEdge);
            AddStop(g, 0.5, gold, 1);
            AddStop(g, 1, gold, kBodyEdge);
            cairo_set_source(to, g);
            cairo_fill(to);
            cairo_pattern_destroy(g);
        });
        ctx.Png(c, "gfx/gui/podswietlacz2.png");
    }));
    for (int plus : {0, 1}) {
        std::string path = plus ? "gfx/gui/plus.png" : "gfx/gui/minus.png";
        out.push_back(Picture(path, [=](Context& ctx) {
            Canvas c(26, 26);
            Stud(c.cr, 13, 13, 11.5);
            cairo_set_line_width(c.cr, 3);
            cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
            cairo_move_to(c.cr, 8, 13);
            cairo_line_to(c.cr, 18, 13);
            if (plus) {
                cairo_move_to(c.cr, 13, 8);
                cairo_line_to(c.cr, 13, 18);
            }
            SetColor(c.cr, Hex(0x3a1e06));
            cairo_stroke(c.cr);
            ctx.Png(c, path);
        }));
    }
    out.push_back(Picture("gfx/gui/suwak.png", [](Context& ctx) {
        Canvas c(11, 22);
        RoundRect(c.cr, 1.5, 1, 8, 20, 3);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 11, 0);
        AddStop(g, 0, pal::goldDeep);
        AddStop(g, 0.4, pal::goldLight);
        AddStop(g, 1, pal::goldDeep);
        cairo_set_source(c.cr, g);
        cairo_fill(c.cr);
        cairo_pattern_destroy(g);
        ctx.Png(c, "gfx/gui/suwak.png");
    }));
    for (int ticked : {0, 1}) {
        std::string path = ticked ? "gfx/gui/ptaszek.png" : "gfx/gui/ptaszek-brak.png";
        out.push_back(Picture(path, [=](Context& ctx) {
            // A sunken well of the panel's velvet in a bevelled gold rim, a
            // glint on its upper corner; ticked, a gold mark outlined dark.
            Canvas c(28, 28);
            cairo_t* cr = c.cr;
            RoundRect(cr, 3, 3, 22, 22, 4);
            cairo_pattern_t* velvet = cairo_pattern_create_linear(0, 3, 0, 25);
            AddStop(velvet, 0, Hex(0x0a0624));
            AddStop(velvet, 0.45, Hex(0x1e145a));
            AddStop(velvet, 1, Hex(0x3a2c88));
            cairo_set_source(cr, velvet);
            cairo_fill(cr);
            cairo_pattern_destroy(velvet);
            // The rim's shadow falls into the well.
            cairo_move_to(cr, 5, 23);
            cairo_line_to(cr, 5, 5.5);
            cairo_line_to(cr, 23, 5.5);
            SetColor(cr, Hex(0x000000), 0.55);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            OvalGlow(cr, 14, 18, 8, 0.6, Hex(0x8a6ad8), 0.35);
            GoldFrame(c, 2, 2, 24, 24, 3, 5);
            Star(cr, 5.5, 5.5, 3.4, 0.9, 4);
            SetColor(cr, Hex(0xfffbe8), 0.95);
            cairo_fill(cr);
            if (ticked) {
                cairo_move_to(cr, 7.5, 14);
                cairo_line_to(cr, 12, 19.5);
                cairo_line_to(cr, 21.5, 7);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                SetColor(cr, Hex(0x2a1404), 0.9);
                cairo_set_line_width(cr, 5.5);
                cairo_stroke_preserve(cr);
                cairo_pattern_t* g = cairo_pattern_create_linear(0, 7, 0, 20);
                AddStop(g, 0, pal::goldLight);
                AddStop(g, 1, pal::gold);
                cairo_set_source(cr, g);
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
                cairo_pattern_destroy(g);
            }
            c.Shadow(0, 1, 1.5, {0, 0, 0}, 0.6);
            ctx.Png(c, path);
        }));
    }
    out.push_back(Picture("gfx/gui/ptaszek_01.png", [](Context& ctx) {
        Canvas c(22, 22);
        TickMark(c, 4, 11, 9, 17, 18, 4, Hex(0xffe08a), Hex(0xffb030), 0.7);
        ctx.Png(c, "gfx/gui/ptaszek_01.png");
    }));
    // A night-violet banner behind "hello" + name. The game stretches it about
    // 3x wide and 1.08x high around (400, 150), so it spans y 81..219 on
    // screen, while the two lines are written at y 164 and 185 (30-px rows,
    // ink down to 205): the banner's body therefore sits in the picture's
    // lower half, rows 62..127, and the gold rules run above and below the
    // lines, never through them. The lower rule (y 211..213 on screen) keeps
    // above the menu panels' rim, which starts at y 220, and the velvet runs
    // on below it nearly to that rim, so no slit of the scene shows between.
    out.push_back(Picture("gfx/gui/hello-plama2.png", [](Context& ctx) {
        Canvas c(256, 128);
        cairo_t* cr = c.cr;
        const double top = 62, bottom = 127.5;
        const double upperRule = top + 3.5, lowerRule = 121;
        // About as wide as the menu panels under it (x 137..663 on screen).
        RoundRect(cr, 40, top, 176, bottom - top, 16);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
        AddStop(g, 0, Hex(0x241650), 0.82);
        AddStop(g, 0.5, Hex(0x160c36), 0.88);
        AddStop(g, 1, Hex(0x0e0826), 0.88);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // Moonlight on the middle, where the name goes.
        OvalGlow(cr, 128, 96, 80, 0.36, Hex(0x7a5ac0), 0.3);
        for (double y : {upperRule, lowerRule}) {
            const double bow = y < 96 ? -2.5 : 1.5;
            cairo_move_to(cr, 52, y);
            cairo_curve_to(cr, 100, y + bow, 156, y + bow, 204, y);
            cairo_set_line_width(cr, 1.3);
            SetColor(cr, pal::gold, 0.7);
            cairo_stroke(cr);
        }
        for (double x : {52.0, 204.0})
            for (double y : {upperRule, lowerRule}) {
                Star(cr, x, y, 4, 1.2, 4);
                SetColor(cr, pal::goldLight, 0.85);
                cairo_fill(cr);
            }
        // Soft edges: the stretch makes a hard rim look cut out.
        c.Glow(5, Hex(0x140c30), 0.7);
        ctx.Png(c, "gfx/gui/hello-plama2.png");
    }));
    // Gallery and board-selector arrows.
    for (int next : {0, 1}) {
        std::string path = next ? "gfx/gui/galeria_03.png" : "gfx/gui/galeria_05.png";
        out.push_back(Picture(path, [=](Context& ctx) {
            Canvas c(44, 34);
            cairo_t* cr = c.cr;
            cairo_save(cr);
            if (!next) {
                cairo_translate(cr, 44, 0);
                cairo_scale(cr, -1, 1);
            }
            cairo_move_to(cr, 6, 11);
            cairo_line_to(cr, 22, 11);
            cairo_line_to(cr, 22, 3);
            cairo_line_to(cr, 40, 17);
            cairo_line_to(cr, 22, 31);
            cairo_line_to(cr, 22, 23);
            cairo_line_to(cr, 6, 23);
            cairo_close_path(cr);
            cairo_restore(cr);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, 2.5);
            SetColor(cr, Hex(0x2a1405));
            cairo_stroke_preserve(cr);
            GoldGradientFill(cr, 0, 3, 0, 31);
            c.Shadow(1, 2, 2, {0, 0, 0}, 0.5);
            ctx.Png(c, path);
        }));
    }
    // Nine-tile hiscore frame from one drawing, made at the size the hiscore
    // screen draws it (the box 570 by 406 at x 102, y 121; sides and foot 40
    // thick, the head 60), so every piece lies unscaled and the table's
    // ruling stays crisp across the seams. The ruling is the frame's own: the
    // ten lines of the table (tops at y 100 + 45 i, letters on rows 6..28)
    // lie between eleven gold rules 45 apart, from y 95 to y 545, every other
    // line on a lighter band. Above the first rule the head is a bronze
    // plate and under the last the foot a bronze step: no velvet there that
    // could read as a line without its row.
    out.push_back([] {
        Recipe r;
        r.name = "gfx/ramka/dialog";
        const char* names[9] = {"lg", "gora", "pg", "lewo", "srodek", "prawo", "ld", "dol", "pd"};
        for (const char* n : names) r.outputs.push_back(std::string("gfx/ramka/dialog-") + n + ".png");
        r.make = [names](Context& ctx) {
            const int T = 40, H = 60, MW = 570, MH = 406, W = 2 * T + MW, S = H + MH + T;
            constexpr int kTop = 34;          // the first rule: screen y 95
            constexpr int kPitch = 45, kLines = 10;
            constexpr int kBottom = kTop + kPitch * kLines;  // the last: screen y 545, the foot's row 18
            constexpr int kLeft = 16;         // the rules' ends, just inside the inner gold line
            Canvas full(W, S);
            cairo_t* cr = full.cr;
            RoundRect(cr, 5, 5, W - 10, S - 10, 8);
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, S);
            AddStop(g, 0, Hex(0x161440), 0.9);
            AddStop(g, 1, Hex(0x0a0a26), 0.86);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            // The bronze plate over the table and the step under it.
            auto bronze = [cr](double y0, double y1, double from, double to) {
                cairo_rectangle(cr, 11, y0, W - 22, y1 - y0);
                cairo_pattern_t* step = cairo_pattern_create_linear(0, y0, 0, y1);
                AddStop(step, 0, Darker(pal::goldDeep, from));
                AddStop(step, 0.5, Darker(pal::goldDeep, (from + to) / 2));
                AddStop(step, 1, Darker(pal::goldDeep, to));
                cairo_set_source(cr, step);
                cairo_fill(cr);
                cairo_pattern_destroy(step);
            };
            bronze(11, kTop, 0.6, 0.3);
            bronze(kBottom, S - 11, 0.2, 0.6);
            // A faint run of runes along the plate, and a stud at its middle.
            Rng rng(std::string("hiscore plate"));
            for (double x = 40; x < W - 36; x += 22) {
                if (std::fabs(x - W / 2.0) < 20) continue;
                cairo_new_path(cr);
                GlyphPath(cr, F_RUNIC, 0x16A0 + static_cast<uint32_t>(rng.Int(0, 40)), 11, x, (11 + kTop) / 2.0);
                SetColor(cr, pal::goldLight, 0.05);
                cairo_fill(cr);
            }
            Star(cr, W / 2.0, (11 + kTop) / 2.0, 9, 3, 4, 0);
            SetColor(cr, pal::gold);
            cairo_fill(cr);
            Stud(cr, W / 2.0, (11 + kTop) / 2.0, 3.5);
            // Lines 0, 2, 4, 6 and 8 on the lighter band, each from the rule
            // above to its own; then the rules between the lines.
            for (int i = 0; i < kLines; i += 2) {
                cairo_rectangle(cr, kLeft, kTop + kPitch * i + 1, W - 2 * kLeft, kPitch - 1);
                SetColor(cr, Hex(0x786ed2), 0.13);
                cairo_fill(cr);
            }
            for (int i = 1; i < kLines; ++i) {
                cairo_rectangle(cr, kLeft, kTop + kPitch * i, W - 2 * kLeft, 1);  // one whole row
                SetColor(cr, Hex(0xd6aa5a), 0.45);
                cairo_fill(cr);
            }
            // A crest engraved in the velvet under the table: a laurel
            // wreath round an eight-pointed star, cut in faint gold with a
            // dark lip below each cut. An empty table then reads as a board
            // waiting for its names rather than a bare ruled sheet, and the
            // white lettering of a full one still stands well above it.
            {
                const double cx = W / 2.0, cy = H + MH / 2.0, R = 118;
                auto crest = [cr, cx, cy, R](double dx, double dy) {
                    cairo_new_path(cr);
                    // The wreath: two sprays of leaves up from a tied foot,
                    // open at the top.
                    for (int side : {-1, 1}) {
                        for (int t = 0; t < 15; ++t) {
                            const double a = M_PI / 2 + side * (0.32 + 0.165 * t);
                            const double off = (t % 2 ? 9 : -9);
                            const double lx = cx + dx + (R + off) * std::cos(a), ly = cy + dy + (R + off) * std::sin(a);
                            cairo_save(cr);
                            cairo_translate(cr, lx, ly);
                            // Each leaf points along the spray, up and away from the foot.
                            cairo_rotate(cr, a + side * M_PI / 2 + (t % 2 ? -0.45 : 0.45) * side);
                            cairo_scale(cr, 13, 5);
                            cairo_new_sub_path(cr);
                            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                            cairo_restore(cr);
                        }
                        const double a0 = M_PI / 2 + side * 0.25, a1 = M_PI / 2 + side * 2.7;
                        cairo_new_sub_path(cr);
                        if (side > 0) {
                            cairo_arc(cr, cx + dx, cy + dy, R, a0, a1);
                            cairo_arc_negative(cr, cx + dx, cy + dy, R - 2.5, a1, a0);
                        } else {
                            cairo_arc_negative(cr, cx + dx, cy + dy, R, a0, a1);
                            cairo_arc(cr, cx + dx, cy + dy, R - 2.5, a1, a0);
                        }
                        cairo_close_path(cr);
                    }
                    // The tie at the foot, and the star inside its ring.
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, cx + dx, cy + dy + R, 6, 0, 2 * M_PI);
                    Star(cr, cx + dx, cy + dy, 58, 20, 8, M_PI / 8);
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, cx + dx, cy + dy, 72, 0, 2 * M_PI);
                    cairo_arc_negative(cr, cx + dx, cy + dy, 69, 2 * M_PI, 0);
                    cairo_close_path(cr);
                };
                cairo_save(cr);
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
                crest(1.2, 1.5);
                SetColor(cr, Hex(0x04040e), 0.12);
                cairo_fill(cr);
                crest(0, 0);
                SetColor(cr, pal::goldLight, 0.05);
                cairo_fill(cr);
                cairo_restore(cr);
            }
            // Each line is a place of the table, marked at both ends by a
            // small medallion in the margins the place number and the score
            // leave: the first three in gold, silver and bronze, the rest in
            // dim bronze. A table with one score then reads as ten places,
            // one won, not as a blank sheet ruled in bands. The place number
            // starts at screen x 101 and the score ends near x 672, so the
            // medallions stay small and lean out towards the gold line
            // (screen x 80..91 and 683..694): a medallion that touches the
            // number reads as part of it.
            const RGB medal[3] = {pal::goldLight, Hex(0xd8dce8), Hex(0xc88a4a)};
            constexpr double kMedal = 5, kMedalIn = 23.5;  // radius; centre from the frame's edge
            for (int i = 0; i < kLines; ++i) {
                const double my = kTop + kPitch * i + 22;
                const RGB face = i < 3 ? medal[i] : Darker(Hex(0xc88a4a), 0.35);
                const double alpha = i < 3 ? 0.95 : 0.6;
                for (double mx : {kMedalIn, double(W) - kMedalIn}) {
                    cairo_new_path(cr);
                    cairo_arc(cr, mx, my, kMedal, 0, 2 * M_PI);
                    cairo_pattern_t* disc = cairo_pattern_create_radial(mx - 1.5, my - 1.5, 1, mx, my, kMedal);
                    AddStop(disc, 0, Lighter(face, 0.35), alpha);
                    AddStop(disc, 1, Darker(face, 0.35), alpha);
                    cairo_set_source(cr, disc);
                    cairo_fill_preserve(cr);
                    cairo_pattern_destroy(disc);
                    cairo_set_line_width(cr, 1);
                    SetColor(cr, Darker(face, 0.6), alpha);
                    cairo_stroke(cr);
                    Star(cr, mx, my, 3, 1.1, 4, 0);
                    SetColor(cr, Darker(face, 0.55), alpha * 0.8);
                    cairo_fill(cr);
                }
            }
            // Each line's place, inlaid where the row types its own: an
            // empty table reads as ten places waiting for names, and a typed
            // place, the same letters at the same spot, lies over its inlay
            // and hides it. The letters are shaped and spaced as the hiscore
            // font's sheet shapes them (its face at 22 px on a baseline 21
            // rows down the 32-row line, the rim 2.4 wide, and each letter's
            // advance its ink and two columns). The inlay is a muted violet,
            // plainly read on the band and plainly not a typed cream place;
            // it keeps to the letter's body pared by a quarter pixel, so the
            // typed letter's rim covers it with room to spare and nothing of
            // it shows round a typed place.
            {
                constexpr double kPx = 22, kBase = 21;
                constexpr int kCellW = 80, kCellH = 32, kPen = 20;
                constexpr int kPlaceX = 102, kFirstRow = 100;  // the rows' place column and line 0's top, on screen
                constexpr int kFromScreenX = 102 - T, kFromScreenY = 121 - H;
                for (int i = 0; i < kLines; ++i) {
                    int pen = kPlaceX;
                    for (char ch : std::to_string(i + 1)) {
                        Canvas glyph(kCellW, kCellH);
                        cairo_new_path(glyph.cr);
                        TextPath(glyph.cr, F_SERIF_BOLD, kPx, kPen, kBase, std::string(1, ch));
                        Lettering(glyph.cr, kPx, kBase, 2.4, kCreamInk);
                        glyph.Flush();
                        int first = -1, last = -1;
                        for (int x = 0; x < kCellW; ++x)
                            for (int y = 0; y < kCellH; ++y)
                                if (glyph.Pixels()[y * glyph.Stride() + x] >> 24) {
                                    if (first < 0) first = x;
                                    last = x;
                                    break;
                                }
                        if (first < 0) continue;
                        Canvas body(kCellW, kCellH);
                        cairo_new_path(body.cr);
                        TextPath(body.cr, F_SERIF_BOLD, kPx, kPen, kBase, std::string(1, ch));
                        SetColor(body.cr, {1, 1, 1});
                        cairo_fill_preserve(body.cr);
                        cairo_set_operator(body.cr, CAIRO_OPERATOR_CLEAR);
                        cairo_set_line_width(body.cr, 0.5);
                        cairo_stroke(body.cr);
                        body.Flush();
                        const double gx = pen - first - kFromScreenX, gy = kFirstRow + kPitch * i - kFromScreenY;
                        SetColor(cr, Hex(0x5f5a91));
                        cairo_mask_surface(cr, body.surface, gx, gy);
                        pen += last - first + 2;
                    }
                }
                // A dotted leader under each line, from the name column to
                // the score's end: an empty place reads as a line waiting to
                // be filled in, and it lies below the letters' rows, so a
                // typed name and score stand clear above it.
                constexpr int kNameX = 172, kScoreEnd = 672, kLeaderY = 35;
                constexpr double kDotPitch = 7, kDotR = 1.05;
                for (int i = 0; i < kLines; ++i) {
                    const double y = kFirstRow + kPitch * i + kLeaderY - kFromScreenY;
                    cairo_new_path(cr);
                    for (double x = kNameX + kDotR; x <= kScoreEnd - kDotR; x += kDotPitch) {
                        cairo_new_sub_path(cr);
                        cairo_arc(cr, x - kFromScreenX, y, kDotR, 0, 2 * M_PI);
                    }
                    SetColor(cr, Hex(0x9a8fd8), 0.55);
                    cairo_fill(cr);
                }
            }
            GoldFrame(full, 3, 3, W - 6, S - 6, 8, 8);
            GoldFrame(full, 14, kTop - 0.5, W - 28, kBottom - kTop + 2, 1.5, 3);
            for (double x : {9.0, double(W) - 9})
                for (double y : {9.0, double(S) - 9}) {
                    Star(cr, x, y, 10, 3, 4, M_PI / 4);
                    SetColor(cr, pal::gold);
                    cairo_fill(cr);
                    Stud(cr, x, y, 4.5);
                }
            full.Shadow(0, 0, 4, {0, 0, 0}, 0.5);
            const int xs[3] = {0, T, T + MW}, ws[3] = {T, MW, T};
            const int ys[3] = {0, H, H + MH}, hs[3] = {H, MH, T};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    Canvas piece = full.Crop(xs[i], ys[j], ws[i], hs[j]);
                    ctx.Png(piece, std::string("gfx/ramka/dialog-") + names[j * 3 + i] + ".png");
                }
        };
        return r;
    }());
}

// ---- popups --------------------------------------------------------------------------------------
void Popups(std::vector<Recipe>& out) {
    // Game-over panel, centred on (400,300): the caption picture goes at the
    // top (y 75 here), the two buttons' normal looks are painted in.
    out.push_back(Picture("gfx/gui/lose3.png", [](Context& ctx) {
        Canvas c(340, 280);
        NightPanel(c, 4, 4, 332, 272, 18, ctx.seed);
        Plaque(c, 88, 142, 164, 44, "Try again", F_UNCIAL, 22, false, 11);
        Plaque(c, 88, 197, 164, 44, "Main menu", F_UNCIAL, 22, false, 12);
        c.Shadow(3, 4, 6, {0, 0, 0}, 0.6);
        ctx.Png(c, "gfx/gui/lose3.png");
    }));
    PlaqueButton(out, "gfx/gui/lose3_03.png", 164, 44, "Try again", F_UNCIAL, 22, true);
    PlaqueButton(out, "gfx/gui/lose3_05.png", 164, 44, "Main menu", F_UNCIAL, 22, true);
    // Named by an older summary only; a small confirmation panel.
    out.push_back(Picture("gfx/gui/areYouSure2.png", [](Context& ctx) {
        Canvas c(300, 140);
        NightPanel(c, 2, 2, 296, 136, 14, ctx.seed);
        FitCaption(c, F_BLACKLETTER, 34, 150, 70, 260, "Are you sure?", CS_GOLD);
        ctx.Png(c, "gfx/gui/areYouSure2.png");
    }));
}

// ---- map ------------------------------------------------------------------------------------------
// A small gold crown centred on (cx, cy) for a face of radius r: a circlet
// with three points, a pearl on each, outlined in deep bronze so it stands
// off a red face, and no near-black line that could read as a carved rune.
void MarkerCrown(cairo_t* cr, double cx, double cy, double r) {
    const double w = r * 0.62, top = cy - r * 0.5, side = cy - r * 0.34, valley = cy + r * 0.02;
    const double band = cy + r * 0.16, foot = cy + r * 0.42;
    auto outline = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - w * 0.86, foot);
        cairo_line_to(cr, cx - w, side);
        cairo_line_to(cr, cx - w * 0.45, valley);
        cairo_line_to(cr, cx, top);
        cairo_line_to(cr, cx + w * 0.45, valley);
        cairo_line_to(cr, cx + w, side);
        cairo_line_to(cr, cx + w * 0.86, foot);
        cairo_close_path(cr);
    };
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    outline();
    cairo_set_line_width(cr, std::max(1.0, r * 0.13));
    SetColor(cr, Hex(0x7a3c06));
    cairo_stroke(cr);
    outline();
    GoldGradientFill(cr, 0, top, 0, foot);
    // The circlet: a lighter rim over a deeper band, and three red stones.
    cairo_rectangle(cr, cx - w * 0.9, band, w * 1.8, foot - band);
    SetColor(cr, pal::goldDeep, 0.7);
    cairo_fill(cr);
    cairo_move_to(cr, cx - w * 0.92, band);
    cairo_line_to(cr, cx + w * 0.92, band);
    cairo_set_line_width(cr, std::max(0.8, r * 0.07));
    SetColor(cr, pal::goldLight);
    cairo_stroke(cr);
    for (double k : {-0.55, 0.0, 0.55}) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + w * k, (band + foot) / 2 + 0.3, r * 0.075, 0, 2 * M_PI);
        SetColor(cr, Hex(0xff5a5a));
        cairo_fill(cr);
    }
    for (const auto& [px, py] : {std::pair{cx - w, side}, std::pair{cx, top}, std::pair{cx + w, side}}) {
        cairo_new_path(cr);
        cairo_arc(cr, px, py, r * 0.1, 0, 2 * M_PI);
        SetColor(cr, Hex(0xfff6d8));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.7);
        SetColor(cr, Hex(0x7a3c06));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void MapMarkers(std::vector<Recipe>& out) {
    struct Marker {
        const char* path;
        int size;
        int kind;  // 0 level, 1 special, 2 stage end
        bool done;
    };
    static const Marker kMarkers[] = {
        {"gfx/mapa/k1b.png", 28, 0, false}, {"gfx/mapa/k1.png", 28, 0, true},  {"gfx/mapa/k2b.png", 30, 1, false},
        {"gfx/mapa/k2.png", 30, 1, true},   {"gfx/mapa/k3b.png", 38, 2, false}, {"gfx/mapa/k3.png", 38, 2, true},
    };
    for (const Marker& m : kMarkers) {
        out.push_back(Picture(m.path, [&m](Context& ctx) {
            Canvas c(m.size, m.size);
            cairo_t* cr = c.cr;
            double s = m.size, cx = s / 2, r = s * 0.4;
            RuneClass rc = RuneOf(m.done ? 15 : 2);
            rc.shape = m.kind == 0 ? 0 : (m.kind == 1 ? 3 : 5);
            if (m.kind == 2) rc.hue = m.done ? Hex(0xe8a82c) : Hex(0xc02030);
            // A played level shows one clean mark: the tick on a smooth face.
            // A carved rune under the tick would poke its dark ends out round
            // the stroke and read as a smudge on every stop already passed.
            // The red shield still to come is a stop the quest is crowned at
            // (a boss, the festival, and last the quest's end itself, shown
            // current once every level is won): it carries a gold crown, not
            // a level's rune, so beside "Quest complete" the end reads as the
            // goal reached and never as one more level left to play.
            const bool crowned = m.kind == 2 && !m.done;
            if (m.done || crowned) rc.glyph = 0;
            cairo_new_path(cr);
            GemPath(cr, rc.shape, cx, cx, r + 1.5);
            SetColor(cr, Hex(0x2a1405));
            cairo_fill(cr);
            DrawGem(c, cx - r, cx - r, 2 * r, rc, ctx.seed);
            if (crowned) MarkerCrown(cr, cx, cx - r * 0.06, r);
            if (m.done) {
                cairo_move_to(cr, cx - r * 0.45, cx);
                cairo_line_to(cr, cx - r * 0.1, cx + r * 0.4);
                cairo_line_to(cr, cx + r * 0.5, cx - r * 0.45);
                cairo_set_line_width(cr, s * 0.1);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                SetColor(cr, Hex(0xffffff), 0.95);
                cairo_stroke(cr);
            }
            c.Shadow(1, 1.5, 1.5, {0, 0, 0}, 0.6);
            ctx.Png(c, m.path);
        }));
    }
    // The current marker's highlight, laid over its not-done picture at the
    // pulse's strength (about half to full): a gold ring hugging the rim,
    // a warm halo and rays outside it, and nothing over the face, so the
    // marker keeps its own colours and reads as "you are here", not faded.
    // k3c rings the shields (bosses and the quest's end) richer: a
    // shield-shaped rim, longer rays and sparkles, the end's triumph. k1c is
    // loaded but never drawn; it keeps the disc's look.
    struct Glow {
        const char* path;
        int size;
        bool shield;
        double rim;    // the ring's middle, from the centre (the shield: its path's radius)
        double reach;  // the long rays' tips
        int rays;
    };
    static const Glow kGlows[] = {
        {"gfx/mapa/k1c.png", 64, false, 14.2, 29, 16},
        {"gfx/mapa/k2c.png", 64, false, 14.2, 29, 16},
        {"gfx/mapa/k3c.png", 72, true, 18.2, 33, 24},
    };
    for (const Glow& g : kGlows) {
        out.push_back(Picture(g.path, [&g](Context& ctx) {
            Canvas c(g.size, g.size);
            cairo_t* cr = c.cr;
            const double cx = g.size / 2.0;
            auto rimPath = [&](double r) {
                cairo_new_path(cr);
                if (g.shield) GemPath(cr, 5, cx, cx, r);
                else cairo_arc(cr, cx, cx, r, 0, 2 * M_PI);
            };
            // Everything but the ring stays outside the marker's face.
            cairo_save(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            rimPath(g.rim);
            cairo_rectangle(cr, 0, 0, g.size, g.size);
            cairo_clip(cr);
            cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cx, g.rim * 0.8, cx, cx, g.reach);
            AddStop(halo, 0, Hex(0xffa010), 1.0);
            AddStop(halo, 0.25, Hex(0xffb42a), 0.7);
            AddStop(halo, 0.6, Hex(0xffc040), 0.25);
            AddStop(halo, 1, Hex(0xffd866), 0);
            cairo_set_source(cr, halo);
            cairo_paint(cr);
            cairo_pattern_destroy(halo);
            cairo_pattern_t* fade = cairo_pattern_create_radial(cx, cx, g.rim, cx, cx, g.reach);
            AddStop(fade, 0, Hex(0xffa000), 1.0);
            AddStop(fade, 0.5, Hex(0xffb828), 0.8);
            AddStop(fade, 1, Hex(0xffe070), 0);
            cairo_set_source(cr, fade);
            if (g.shield) {
                // A broad solid gold border round the shield, so that even at
                // half strength the end reads as won; shield-shaped, to spare
                // the neighbours on the road beside a boss.
                cairo_new_path(cr);
                GemPath(cr, 5, cx, cx, g.rim + 5);
                SetColor(cr, Hex(0xffa400));
                cairo_fill(cr);
                cairo_set_source(cr, fade);
            }
            for (int i = 0; i < g.rays; ++i) {
                const double a = (i + 0.5) * 2 * M_PI / g.rays;
                const double tip = i % 2 ? g.reach * 0.8 : g.reach, base = g.rim, half = i % 2 ? 1.6 : 2.3;
                const double ux = std::cos(a), uy = std::sin(a);
                cairo_move_to(cr, cx + ux * base - uy * half, cx + uy * base + ux * half);
                cairo_line_to(cr, cx + ux * tip, cx + uy * tip);
                cairo_line_to(cr, cx + ux * base + uy * half, cx + uy * base - ux * half);
                cairo_close_path(cr);
            }
            cairo_fill(cr);
            cairo_restore(cr);
            // The ring, over the marker's own dark edge: a thin dark line
            // outside it for the pale road, gold, a light line.
            const double band = g.shield ? 4.2 : 3.8;
            rimPath(g.rim + band / 2 + 0.4);
            cairo_set_line_width(cr, 1.2);
            SetColor(cr, Hex(0x5a2a00), 0.85);
            cairo_stroke(cr);
            rimPath(g.rim);
            cairo_set_line_width(cr, band);
            SetColor(cr, Hex(0xffb400));
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 1.2);
            SetColor(cr, Hex(0xffeb8c));
            cairo_stroke(cr);
            if (g.shield) {
                Rng rng(std::string("map end sparkles"));
                for (int i = 0; i < 8; ++i) {
                    const double a = i * 2 * M_PI / 8 + rng.Range(-0.3, 0.3) - M_PI / 2, d = g.reach * rng.Range(0.62, 0.8);
                    const double sx = cx + std::cos(a) * d, sy = cx + std::sin(a) * d, sr = rng.Range(3.0, 4.5);
                    RadialGlow(cr, sx, sy, sr * 1.8, Hex(0xffb000), 0.8);
                    Star(cr, sx, sy, sr, sr * 0.28, 4, 0);
                    SetColor(cr, Hex(0xfffbe8));
                    cairo_fill(cr);
                }
            }
            ctx.Png(c, g.path);
        }));
    }
}

// ---- puzzle -----------------------------------------------------------------------------------------
void Puzzle(std::vector<Recipe>& out) {
    // A loose piece's frame: a gilt rim bevelled as if lit from the top
    // left, its outermost pixel a dark edge all round and its foot and
    // right side in shade, so the piece stands proud of the board it lies
    // on (the game casts no shadow under a piece, in flight or at rest);
    // the picture sits one step down inside it. Each face shades from its
    // outer edge to the lip smoothly: the game stretches this picture to
    // the piece, filtered.
    out.push_back(Picture("gfx/puzzle/ramka3.png", [](Context& ctx) {
        Canvas c(128, 128);
        cairo_t* cr = c.cr;
        constexpr double kOut = 0, kIn = 7, kFar = 128;
        struct Face {
            double x0, y0, x1, y1, x2, y2, x3, y3;  // outer edge first, then the lip
            double gx0, gy0, gx1, gy1;               // outer edge to lip
            uint32_t outer, inner;
        };
        const Face faces[] = {
            {kOut, kOut, kFar, kOut, kFar - kIn, kIn, kIn, kIn, 0, 0, 0, kIn, 0xfff2d4, 0xd8bc86},  // top, lit
            {kOut, kOut, kIn, kIn, kIn, kFar - kIn, kOut, kFar, 0, 0, kIn, 0, 0xf0d8a8, 0xc4a470},  // left, lit
            {kFar, kOut, kFar, kFar, kFar - kIn, kFar - kIn, kFar - kIn, kIn, kFar, 0, kFar - kIn, 0, 0x6a4c2a,
             0x9a7c52},  // right, in shade
            {kOut, kFar, kIn, kFar - kIn, kFar - kIn, kFar - kIn, kFar, kFar, 0, kFar, 0, kFar - kIn, 0x5a3e22,
             0x8c6e46},  // foot, in deepest shade
        };
        for (const Face& f : faces) {
            cairo_new_path(cr);
            cairo_move_to(cr, f.x0, f.y0);
            cairo_line_to(cr, f.x1, f.y1);
            cairo_line_to(cr, f.x2, f.y2);
            cairo_line_to(cr, f.x3, f.y3);
            cairo_close_path(cr);
            cairo_pattern_t* g = cairo_pattern_create_linear(f.gx0, f.gy0, f.gx1, f.gy1);
            AddStop(g, 0, Hex(f.outer));
            AddStop(g, 1, Hex(f.inner));
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
        // The piece's edge: dark all round, a pixel wider along the shaded
        // sides where the piece's thickness shows.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, 128, 128);
        cairo_rectangle(cr, 1, 1, 126, 126);
        SetColor(cr, Hex(0x1c1208));
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, 1, 1, 126, 126);
        cairo_rectangle(cr, 1, 1, 125, 125);
        SetColor(cr, Hex(0x2a1c0e), 0.8);
        cairo_fill(cr);
        // The lip where the picture sits down inside the rim.
        cairo_new_path(cr);
        cairo_rectangle(cr, 6, 6, 116, 116);
        cairo_rectangle(cr, 7, 7, 114, 114);
        SetColor(cr, Hex(0x1a1008), 0.75);
        cairo_fill(cr);
        ctx.Png(c, "gfx/puzzle/ramka3.png");
    }));
    // Glowing outline 6 px outside a 116-px piece.
    out.push_back(Picture("gfx/puzzle/ramka-puzle.png", [](Context& ctx) {
        Canvas c(128, 128);
        cairo_t* cr = c.cr;
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        RoundRect(cr, 0, 0, 128, 128, 5);
        cairo_rectangle(cr, 6, 6, 116, 116);
        SetColor(cr, Hex(0xffd060), 0.45);
        cairo_fill(cr);
        RoundRect(cr, 2.5, 2.5, 123, 123, 3);
        cairo_set_line_width(cr, 2.5);
        SetColor(cr, Hex(0xfff4c0), 0.95);
        cairo_stroke(cr);
        ctx.Png(c, "gfx/puzzle/ramka-puzle.png");
    }));
    // Inner shadows: dark at the outer edge of a home group, fading inwards.
    struct Shade {
        const char* name;
        int w, h;
        double x0, y0, x1, y1;  // gradient from dark to clear; radial for corners
        bool corner;
    };
    static const Shade kShades[] = {
        {"cienie_l", 7, 82, 0, 0, 7, 0, false},  {"cienie_p", 7, 82, 7, 0, 0, 0, false},
        {"cienie_g", 82, 7, 0, 0, 0, 7, false},  {"cienie_d", 82, 7, 0, 7, 0, 0, false},
        {"cienie_lg", 7, 7, 0, 0, 0, 0, true},   {"cienie_pg", 7, 7, 7, 0, 0, 0, true},
        {"cienie_ld", 7, 7, 0, 7, 0, 0, true},   {"cienie_pd", 7, 7, 7, 7, 0, 0, true},
    };
    for (const Shade& s : kShades) {
        std::string path = std::string("gfx/puzzle/") + s.name + ".png";
        out.push_back(Picture(path, [&s, path](Context& ctx) {
            Canvas c(s.w, s.h);
            cairo_pattern_t* g = s.corner ? cairo_pattern_create_radial(s.x0, s.y0, 0, s.x0, s.y0, 7)
                                          : cairo_pattern_create_linear(s.x0, s.y0, s.x1, s.y1);
            // At its darkest, at the cell's side, the outline leaves a home
            // piece (drawn at 200 of 255) as dark as a slot a piece has just
            // left (drawn at 120): where the two meet, the outline runs on
            // into the dimmed slot with no darker line between. It eases
            // in, so no pixel step shows along it.
            constexpr double kDarkest = 1.0 - 120.0 / 200.0;
            for (int k = 0; k <= 8; ++k) {
                const double t = k / 8.0, ease = (1 - t) * (1 - t) * (1 + 2 * t);
                AddStop(g, t, {0, 0, 0}, kDarkest * ease);
            }
            cairo_set_source(c.cr, g);
            cairo_paint(c.cr);
            cairo_pattern_destroy(g);
            ctx.Png(c, path);
        }));
    }
    out.push_back(Picture("gfx/gui/stage3.png", [](Context& ctx) {
        Canvas c(366, 146);
        cairo_t* cr = c.cr;
        // A ribbon banner with folded tails.
        for (int side : {-1, 1}) {
            double x = 183 + side * 150;
            cairo_move_to(cr, x, 52);
            cairo_line_to(cr, x + side * 30, 52);
            cairo_line_to(cr, x + side * 14, 80);
            cairo_line_to(cr, x + side * 30, 108);
            cairo_line_to(cr, x, 108);
            cairo_close_path(cr);
            SetColor(cr, Hex(0x6a1020));
            cairo_fill(cr);
        }
        cairo_move_to(cr, 30, 40);
        cairo_curve_to(cr, 120, 28, 246, 28, 336, 40);
        cairo_line_to(cr, 336, 100);
        cairo_curve_to(cr, 246, 88, 120, 88, 30, 100);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 30, 0, 100);
        AddStop(g, 0, Hex(0xd0304a));
        AddStop(g, 1, Hex(0x801428));
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        cairo_set_line_width(cr, 3);
        SetColor(cr, pal::gold);
        cairo_stroke(cr);
        FitCaption(c, F_BLACKLETTER, 42, 183, 64, 280, "Stage complete", CS_GOLD_LIT);
        Star(cr, 183, 122, 14, 5, 5);
        SetColor(cr, pal::gold);
        cairo_fill(cr);
        c.Shadow(3, 4, 5, {0, 0, 0}, 0.6);
        ctx.Png(c, "gfx/gui/stage3.png");
    }));
}

void All(std::vector<Recipe>& out) {
    Core(out);
    ScrollsAndPanel(out);
    Letters(out);
    Buttons(out);
    Menus(out);
    Popups(out);
    MapMarkers(out);
    Puzzle(out);
}

}  // namespace

QAB_RECIPES(All);

}  // namespace qab
