// The new quest's help page and the popups' panels and icons (the first
// boss's help page is a painted scene, made with the other scenes).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "artkit.h"
#include "builder.h"
#include "config/tsc_file.h"
#include "datasrc.hpp"

namespace qab {
namespace {
// The keys and mice of the page's hints: a carved set of keycaps of aged
// bone with dark cut letters, the Space bar, which turns the block, in
// polished brass, and mice with bodies shaded round, lit from the upper
// left, the button that acts here amber. The page keeps the set at rest,
// set into it at the places the hints are drawn (the keys at (19, 177),
// the mice of the right and the left button at (158, 164) and (232, 158)),
// so they read while the hints' pulse is low; the hint pictures are the same
// set lit, lying exactly over them at the pulse's top.
struct HintLook {
    RGB keyTop0, keyTop1, keySkirt;     // Esc and P
    RGB spaceTop0, spaceTop1, spaceSkirt;
    RGB body0, body1, body2;            // a mouse's body, lit middle to shaded rim
    RGB button0, button1;               // the acting button, top to bottom
    RGB gleam;                          // the keycaps' upper edges
};
const RGB kHintInk = Hex(0x24180c), kHintRim = Hex(0x1c140c);

// At rest: kept well under the hints' own light (no colour brighter than a
// mean of 160), so the pulse reads as lighting them.
const HintLook kHintsAtRest = {Hex(0xa49878), Hex(0x7a6e54), Hex(0x4e4634), Hex(0xc8a050), Hex(0x8a6020),
                               Hex(0x5a3c14), Hex(0xa49878), Hex(0x7c7058), Hex(0x4a4234), Hex(0xd09838),
                               Hex(0x8a5418), Hex(0xb4a47c)};
// Lit: the same bone and brass in full light, the acting button glowing.
const HintLook kHintsLit = {Hex(0xf4ecd6), Hex(0xcdbf9c), Hex(0x8a7c5c), Hex(0xffe69a), Hex(0xe0aa48),
                            Hex(0x8a5a1c), Hex(0xf4ecd8), Hex(0xcfc3a2), Hex(0x8a7e62), Hex(0xffd870),
                            Hex(0xe8901c), Hex(0xfffaf0)};

// The Space, Esc and P keys, the set's top-left corner at (kx, ky).
void HintKeys(cairo_t* cr, double kx, double ky, const HintLook& look) {
    // A keycap: a darker skirt, a lit top face set in from it, and a thin
    // gleam along the face's upper edge.
    auto keycap = [&](double x, double y, double w, double h, double r, RGB top0, RGB top1, RGB skirt) {
        cairo_new_path(cr);
        RoundRect(cr, x, y, w, h, r);
        SetColor(cr, skirt);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2);
        SetColor(cr, kHintRim);
        cairo_stroke(cr);
        cairo_new_path(cr);
        RoundRect(cr, x + 3, y + 2, w - 6, h - 7, r - 2);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y + 2, 0, y + h - 5);
        AddStop(g, 0, top0);
        AddStop(g, 1, top1);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_new_path(cr);
        cairo_move_to(cr, x + r, y + 3);
        cairo_line_to(cr, x + w - r, y + 3);
        cairo_set_line_width(cr, 1);
        SetColor(cr, look.gleam, 0.8);
        cairo_stroke(cr);
    };
    // Letters cut into a face: a light lip under the groove, the groove dark.
    auto cut = [&](double cx, double cy, const char* label) {
        TextBox b = MeasureText(F_SERIF_BOLD, 16, label);
        const double x = cx - (b.x0 + b.x1) / 2, y = cy - (b.y0 + b.y1) / 2;
        cairo_new_path(cr);
        TextPath(cr, F_SERIF_BOLD, 16, x, y + 1, label);
        SetColor(cr, {1, 1, 1}, 0.12);
        cairo_fill(cr);
        cairo_new_path(cr);
        TextPath(cr, F_SERIF_BOLD, 16, x, y, label);
        SetColor(cr, kHintInk);
        cairo_fill(cr);
    };
    struct Key {
        double x, y, w;
        const char* label;
        bool acts;
    };
    for (Key k : {Key{4, 4, 116, "Space", true}, Key{4, 44, 56, "Esc", false}, Key{64, 44, 56, "P", false}}) {
        if (k.acts)
            keycap(kx + k.x, ky + k.y, k.w, 34, 6, look.spaceTop0, look.spaceTop1, look.spaceSkirt);
        else
            keycap(kx + k.x, ky + k.y, k.w, 34, 6, look.keyTop0, look.keyTop1, look.keySkirt);
        cut(kx + k.x + k.w / 2, ky + k.y + 15, k.label);
    }
}

// One mouse, its picture's top-left corner at (mx, my); `right` marks the
// right button as the one that acts, else the left.
void HintMouse(cairo_t* cr, double mx, double my, bool right, const HintLook& look) {
    cairo_new_path(cr);
    RoundRect(cr, mx + 8, my + 6, 54, 84, 26);
    cairo_pattern_t* g = cairo_pattern_create_radial(mx + 26, my + 30, 4, mx + 35, my + 48, 52);
    AddStop(g, 0, look.body0);
    AddStop(g, 0.6, look.body1);
    AddStop(g, 1, look.body2);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 2);
    SetColor(cr, kHintRim);
    cairo_stroke(cr);
    const double bx = right ? mx + 36 : mx + 9;
    cairo_save(cr);
    cairo_new_path(cr);
    RoundRect(cr, mx + 8, my + 6, 54, 84, 26);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, bx, my + 7, 25, 30);
    g = cairo_pattern_create_linear(0, my + 7, 0, my + 37);
    AddStop(g, 0, look.button0);
    AddStop(g, 1, look.button1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    // The split between the buttons and the buttons' lower edge, cut in.
    cairo_new_path(cr);
    cairo_move_to(cr, mx + 35, my + 6);
    cairo_line_to(cr, mx + 35, my + 38);
    cairo_move_to(cr, mx + 8, my + 38);
    cairo_line_to(cr, mx + 62, my + 38);
    cairo_set_line_width(cr, 2);
    SetColor(cr, kHintRim);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, mx + 10, my + 39.5);
    cairo_line_to(cr, mx + 60, my + 39.5);
    cairo_set_line_width(cr, 1);
    SetColor(cr, {1, 1, 1}, 0.12);
    cairo_stroke(cr);
}

void EngravedHints(Canvas& c) {
    HintKeys(c.cr, 19, 177, kHintsAtRest);
    HintMouse(c.cr, 158, 164, true, kHintsAtRest);
    HintMouse(c.cr, 232, 158, false, kHintsAtRest);
}

// The hint pictures: the set lit, each at the size the page draws it.
void HintPictures(std::vector<Recipe>& out) {
    for (bool right : {false, true}) {
        const std::string path = right ? "gfx/gui/tutorial_mouse_1.png" : "gfx/gui/tutorial_mouse.png";
        out.push_back(Picture(path, [=](Context& ctx) {
            Canvas c(70, 96);
            HintMouse(c.cr, 0, 0, right, kHintsLit);
            c.Glow(4, Hex(0xffd070), 0.5);
            ctx.Png(c, path);
        }));
    }
    out.push_back(Picture("gfx/gui/tutorial_keyb.png", [](Context& ctx) {
        Canvas c(124, 84);
        HintKeys(c.cr, 0, 0, kHintsLit);
        c.Shadow(1, 2, 2, {0, 0, 0}, 0.5);
        ctx.Png(c, "gfx/gui/tutorial_keyb.png");
    }));
}

// The page's sunken wells, where the live demonstrations play: the upper
// one (a line of three, row or column), the lower pairs' (two rows of two
// colours cleared together), the lower row's (a block dropped into a row of
// five) and the turning block's alcove. Each holds every place its runes
// pass through: the upper one the row's rune sliding in from x 740, the
// lower ones their sliding pair and falling block. Each reaches under its
// lines, and the upper one under the column's last comet, which sets off
// below the column at y 190, so the glow of the comets leaving a completed
// line lies on the well's own floor and crosses its rim only on the way to
// the spheres; no further, so the row, shown first, sits in the middle of
// its well rather than on an empty floor.
enum HelpWell { kUpperWell, kPairsWell, kRowWell, kAlcove, kHelpWells };
struct WellBox {
    double x, y, w, h;
};
// The lower row's well starts 6 px above the block's first place (y 310),
// leaving the keys' line above it a clear gap.
const WellBox kWellBoxes[] = {{586, 40, 202, 168}, {556, 372, 208, 134}, {32, 304, 226, 202}};

void HelpWellPaint(Canvas& c, int i) {
    if (i != kAlcove) {
        const WellBox& w = kWellBoxes[i];
        RoundRect(c.cr, w.x, w.y, w.w, w.h, 10);
        SetColor(c.cr, Hex(0x06061a), 0.55);
        cairo_fill(c.cr);
        GoldFrame(c, w.x, w.y, w.w, w.h, 2, 10);
        return;
    }
    // The turning block's cells swing round its first cell's corner
    // (120, 60) at up to 40 x sqrt(2) pixels, so together they sweep a
    // round place about (140, 80) whose top runs flat a hair under the
    // page's edge (a rune's top at y 5 from x 116 to 163) and falls away
    // steeply beyond it. A whole ring that wide cannot fit, so the well is
    // a cradle: a round foot, straight sides and a low arch for a lid, its
    // crown a pixel under the edge over the runes' flat top and its ends
    // well down the page, hung on two ropes that run up out of the page, as
    // the play screen's panels hang, each tied on with a stud.
    const double cx = 140, cy = 80, r = 87, band = 2;
    // The lid's outer edge: an arc of this radius whose crown is at y 1.
    const double archR = 220, archCy = 1 + archR;
    cairo_t* cr = c.cr;
    // The outline `in` pixels inside the outer edge, closed.
    auto cradle = [&](double in) {
        const double rr = r - in, ar = archR - in;
        const double spring = archCy - std::sqrt(ar * ar - rr * rr);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx + rr, spring);
        cairo_line_to(cr, cx + rr, cy);
        cairo_arc(cr, cx, cy, rr, 0, M_PI);
        cairo_line_to(cr, cx - rr, spring);
        cairo_arc(cr, cx, archCy, ar, std::atan2(spring - archCy, -rr), std::atan2(spring - archCy, rr));
        cairo_close_path(cr);
    };
    auto lidY = [&](double x) { return archCy - std::sqrt(archR * archR - (x - cx) * (x - cx)); };
    // The ropes first, so the lid's gold lies over their lower ends.
    const double ropeX[2] = {cx - 70, cx + 70};
    for (double x : ropeX) RopeSegment(cr, x, 0, lidY(x) + band);
    cairo_new_path(cr);
    cradle(0);
    SetColor(cr, Hex(0x06061a), 0.55);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_path(cr);
    cradle(0);
    cradle(band);
    GoldGradientFill(cr, cx - r, cy - r, cx + r * 0.4, cy + r);
    cairo_restore(cr);
    // A lit line down the band's middle.
    cairo_new_path(cr);
    cradle(band / 2);
    cairo_set_line_width(cr, 0.8);
    SetColor(cr, pal::goldLight, 0.5);
    cairo_stroke(cr);
    for (double x : ropeX) Stud(cr, x, lidY(x) + band / 2, 3.5);
}

// The page's words, one block each, and the well whose demonstration a
// block speaks of (-1: none, the heading, the keys' line and the middle
// column's rules).
constexpr int kHelpCaptions = 7;
int HelpCaption(Canvas& c, int i) {
    const RGB text = Hex(0xf4ead0);
    switch (i) {
        case 0:
            // The page's heading: centred on the page, as the sphere panel
            // under it and the Play button are, whole inside the picture's
            // top edge and above the panel (y 74), clear of the dial and the
            // upper well.
            FitCaption(c, F_BLACKLETTER, 32, 400, 21, 280, "How to play", CS_GOLD);
            return -1;
        case 1:
            // Right under the keys and both mice, a line apiece, so each says
            // what it does next to it: the pause keys too, which no
            // demonstration shows. Set close, so they keep clear of the
            // lower row's well under them.
            Paragraph(c, F_SERIF, 15, 4, 257, 310, "Space or right button turns the block,", text, true);
            Paragraph(c, F_SERIF, 15, 4, 274, 310, "left click drops it, Esc or P pauses.", text, true);
            return -1;
        case 2:
            // The middle column, centred under the dial between the lower
            // wells, narrow enough to leave a clear margin to both wells'
            // frames.
            Paragraph(c, F_SERIF, 16, 266, 384, 268,
                      "Fill each magic sphere with runes of its colour to win the level. Watch the hourglass in "
                      "timed levels.",
                      text, true);
            return -1;
        case 3:
            Paragraph(c, F_SERIF, 16, 266, 470, 268,
                      "Runes left too long turn to stone. A line cleared through a stone frees its rune.", text, true);
            return -1;
        case 4:
            // Each demonstration's words stand under its well, centred on it.
            Paragraph(c, F_SERIF, 16, kWellBoxes[kUpperWell].x + kWellBoxes[kUpperWell].w / 2 - 104, 216, 208,
                      "Three or more runes of one colour in a row or a column vanish.", text, true);
            return kUpperWell;
        case 5:
            // The lower pairs clear six runes of two colours with one move:
            // a combo, and four or more at once, so both rules are theirs and
            // stand as one block under their well, centred on it.
            Paragraph(c, F_SERIF, 15, kWellBoxes[kPairsWell].x + kWellBoxes[kPairsWell].w / 2 - 112, 508, 224,
                      "Clear runes of two or more colours at once for a combo. Clear four or more runes at once for a "
                      "spell; clear a line through it to set it off.",
                      text, true);
            return kPairsWell;
        default:
            Paragraph(c, F_SERIF, 16, 30, 508, 230, "Drop the block into a gap to complete a line.", text, true);
            return kRowWell;
    }
}

void TutorialPages(std::vector<Recipe>& out) {
    out.push_back(Picture("gfx/gui/tutorial.jpg", [](Context& ctx) {
        Canvas c(800, 600);
        Scene sc = SceneVariant(0);
        sc.moonR = 0;
        PaintLandscape(c, sc, ctx.seed);
        Darken(c, 0.6);
        for (int i = 0; i < kHelpWells; ++i) HelpWellPaint(c, i);
        EngravedHints(c);
        for (int i = 0; i < kHelpCaptions; ++i) HelpCaption(c, i);
        Plaque(c, 369, 570, 64, 24, "Play", F_UNCIAL, 18, false, 3);
        c.Opaque({0, 0, 0});
        ctx.Jpeg(c, "gfx/gui/tutorial.jpg", 90);
    }));
}

// The ring game's gold ring round its orb, with a rune glowing in the orb.
void RingIcon(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = 32, cy = 32, outer = 28, inner = 18;
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, outer, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, inner, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, inner, cx, cy, outer);
    AddStop(g, 0, pal::goldDeep);
    AddStop(g, 0.35, pal::goldLight);
    AddStop(g, 0.65, pal::gold);
    AddStop(g, 1, pal::goldDeep);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    // Light from the upper left across the band.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, outer - 1, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, inner + 1, 0, 2 * M_PI);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    g = cairo_pattern_create_linear(cx - outer, cy - outer, cx + outer, cy + outer);
    AddStop(g, 0, {1, 1, 1}, 0.35);
    AddStop(g, 0.5, {1, 1, 1}, 0);
    AddStop(g, 1, {0, 0, 0}, 0.3);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    // Runes engraved round the band.
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4 + M_PI / 8;
        CarveGlyph(cr, F_RUNIC, 0x16A0 + i * 5, 9, cx + std::cos(a) * 23, cy + std::sin(a) * 23, Hex(0x4a2a06), 0.5);
    }
    for (double rr : {outer, inner}) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, rr, 0, 2 * M_PI);
        cairo_set_line_width(cr, 1.2);
        SetColor(cr, Hex(0x3a2206));
        cairo_stroke(cr);
    }
    // The orb and its rune.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, inner - 1.5, 0, 2 * M_PI);
    g = cairo_pattern_create_radial(cx - 5, cy - 6, 1, cx, cy, inner);
    AddStop(g, 0, Hex(0x8a8af0));
    AddStop(g, 0.6, Hex(0x2a2a90));
    AddStop(g, 1, Hex(0x0a0a30));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    RadialGlow(cr, cx, cy + 1, 12, Hex(0xa080ff), 0.7);
    cairo_new_path(cr);
    GlyphPath(cr, F_RUNIC, 0x16B1, 20, cx, cy + 1);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, Hex(0x20104a), 0.9);
    cairo_stroke_preserve(cr);
    SetColor(cr, Hex(0xf4f0ff));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - 6, cy - 8);
    cairo_scale(cr, 1, 0.55);
    RadialGlow(cr, 0, 0, 6, {1, 1, 1}, 0.7);
    cairo_restore(cr);
}

// The ring game as its intro sheets show it, the sheet hiding the real one:
// the ring with the rune in its ball, and under it the pendulum, with the
// swing it makes drawn faint to either side.
void RingAndPendulum(Canvas& c) {
    cairo_t* cr = c.cr;
    // The ring stands centred on (60, 46), 42 across its half; the pendulum
    // hangs from a pin just under its rim, where the strings of its swing
    // are seen to meet. Hung from the ring's hidden middle, the faint
    // strings came out of the rim apart from one another and looked tied to
    // the ring's edge.
    constexpr double kRingX = 60, kRingY = 46, kRingHalf = 42;
    constexpr double kPivotX = kRingX, kPivotY = kRingY + kRingHalf + 5, kLength = 57, kBob = 12;
    constexpr double kSwing = 30 * M_PI / 180;
    auto pendulum = [&](double angle, double alpha) {
        const double bx = kPivotX + std::sin(angle) * kLength, by = kPivotY + std::cos(angle) * kLength;
        cairo_new_path(cr);
        cairo_move_to(cr, kPivotX, kPivotY);
        cairo_line_to(cr, bx, by);
        cairo_set_line_width(cr, 3);
        SetColor(cr, pal::goldDeep, alpha);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_arc(cr, bx, by, kBob, 0, 2 * M_PI);
        cairo_pattern_t* g = cairo_pattern_create_radial(bx - 4, by - 4, 1, bx, by, kBob);
        AddStop(g, 0, pal::goldLight, alpha);
        AddStop(g, 0.6, pal::gold, alpha);
        AddStop(g, 1, pal::goldDeep, alpha);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        cairo_set_line_width(cr, 1.2);
        SetColor(cr, Hex(0x3a2206), alpha);
        cairo_stroke(cr);
    };
    // The path of the bob, dashed, and the bob at either end of its swing.
    cairo_new_path(cr);
    cairo_arc(cr, kPivotX, kPivotY, kLength, M_PI / 2 - kSwing - 0.12, M_PI / 2 + kSwing + 0.12);
    const double dash[] = {4, 4};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, Hex(0x6a4410), 0.6);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    pendulum(-kSwing, 0.3);
    pendulum(kSwing, 0.3);
    pendulum(0, 1);
    DrawGem(c, kPivotX - 7, kPivotY + kLength - 7, 14, RuneOf(5), 1);
    // The pin's stem up into the ring's rim, under the ring.
    cairo_new_path(cr);
    cairo_move_to(cr, kPivotX, kRingY);
    cairo_line_to(cr, kPivotX, kPivotY);
    cairo_set_line_width(cr, 3);
    SetColor(cr, pal::goldDeep);
    cairo_stroke(cr);
    // The ring over the pendulum's top, as the game lays it.
    cairo_save(cr);
    cairo_translate(cr, kRingX - 48, kRingY - 48);
    cairo_scale(cr, 1.5, 1.5);
    RingIcon(c);
    cairo_restore(cr);
    // The pin the pendulum swings on.
    cairo_new_path(cr);
    cairo_arc(cr, kPivotX, kPivotY, 3.5, 0, 2 * M_PI);
    SetColor(cr, pal::gold);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    SetColor(cr, Hex(0x3a2206));
    cairo_stroke(cr);
}

// A jigsaw cut of side `a` at (x, y); tabs: +1 out, -1 in, 0 flat, for the
// top, right, bottom and left edges.
void JigsawPath(cairo_t* cr, double x, double y, double a, const int tabs[4]) {
    // Corners, clockwise from the top left, and each edge's outward normal.
    const double px[4] = {x, x + a, x + a, x}, py[4] = {y, y, y + a, y + a};
    const double nx[4] = {0, 1, 0, -1}, ny[4] = {-1, 0, 1, 0};
    cairo_new_path(cr);
    cairo_move_to(cr, px[0], py[0]);
    for (int e = 0; e < 4; ++e) {
        double x0 = px[e], y0 = py[e], x1 = px[(e + 1) % 4], y1 = py[(e + 1) % 4];
        double dx = (x1 - x0) / a, dy = (y1 - y0) / a;
        if (tabs[e] == 0) {
            cairo_line_to(cr, x1, y1);
            continue;
        }
        double h = tabs[e] * a * 0.24;
        auto P = [&](double along, double out, double& ox, double& oy) {
            ox = x0 + dx * a * along + nx[e] * out;
            oy = y0 + dy * a * along + ny[e] * out;
        };
        double ax, ay, bx, by, c1x, c1y, c2x, c2y, tx, ty;
        P(0.38, 0, ax, ay);
        cairo_line_to(cr, ax, ay);
        P(0.3, h * 0.9, c1x, c1y);
        P(0.3, h * 1.2, c2x, c2y);
        P(0.5, h * 1.2, tx, ty);
        cairo_curve_to(cr, c1x, c1y, c2x, c2y, tx, ty);
        P(0.7, h * 1.2, c1x, c1y);
        P(0.7, h * 0.9, c2x, c2y);
        P(0.62, 0, bx, by);
        cairo_curve_to(cr, c1x, c1y, c2x, c2y, bx, by);
        cairo_line_to(cr, x1, y1);
    }
    cairo_close_path(cr);
}

// A painted night picture cut in four jigsaw shapes, one lifted out.
void PuzzleIcon(Canvas& c, uint32_t seed) {
    cairo_t* cr = c.cr;
    // The picture on the jigsaw: night sky, moon and a hill, on parchment.
    Canvas pic(64, 64);
    ParchmentFill(pic, 0, 0, 64, 64, seed);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 64);
    AddStop(g, 0, Hex(0x1a2050), 0.75);
    AddStop(g, 0.7, Hex(0x4a4a8a), 0.55);
    AddStop(g, 1, Hex(0x2a4a2a), 0.7);
    cairo_set_source(pic.cr, g);
    cairo_paint(pic.cr);
    cairo_pattern_destroy(g);
    RadialGlow(pic.cr, 40, 18, 12, pal::moon, 0.8);
    cairo_new_path(pic.cr);
    cairo_arc(pic.cr, 40, 18, 5, 0, 2 * M_PI);
    SetColor(pic.cr, pal::moon);
    cairo_fill(pic.cr);
    cairo_move_to(pic.cr, 0, 50);
    cairo_curve_to(pic.cr, 18, 36, 36, 40, 64, 46);
    cairo_line_to(pic.cr, 64, 64);
    cairo_line_to(pic.cr, 0, 64);
    cairo_close_path(pic.cr);
    SetColor(pic.cr, Hex(0x1a2a14), 0.85);
    cairo_fill(pic.cr);
    const double a = 24, ox = 6, oy = 8;
    const int tabs[4][4] = {{0, 1, -1, 0}, {0, 0, 1, -1}, {1, -1, 0, 0}, {-1, 0, 0, 1}};
    for (int k = 0; k < 4; ++k) {
        double x = ox + (k % 2) * a, y = oy + (k / 2) * a;
        bool lifted = k == 1;
        double lx = lifted ? 10 : 0, ly = lifted ? -5 : 0;
        cairo_save(cr);
        if (lifted) {
            // Its shadow on the table first.
            JigsawPath(cr, x + 2, y + 3, a, tabs[k]);
            SetColor(cr, {0, 0, 0}, 0.45);
            cairo_fill(cr);
            cairo_translate(cr, x + a / 2 + lx, y + a / 2 + ly);
            cairo_rotate(cr, 0.18);
            cairo_translate(cr, -(x + a / 2), -(y + a / 2));
        }
        JigsawPath(cr, x, y, a, tabs[k]);
        cairo_save(cr);
        cairo_clip_preserve(cr);
        cairo_set_source_surface(cr, pic.surface, 0, 0);
        cairo_paint(cr);
        // A bevel: light on the upper left of every shape, shade lower right.
        g = cairo_pattern_create_linear(x, y, x + a, y + a);
        AddStop(g, 0, {1, 1, 1}, 0.25);
        AddStop(g, 0.5, {1, 1, 1}, 0);
        AddStop(g, 1, {0, 0, 0}, 0.3);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
        cairo_set_line_width(cr, 1.2);
        SetColor(cr, lifted ? pal::goldLight : pal::goldDeep);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// Where cleared runes go: a rune on the right, its light arcing up and to
// the left, as on the board, into a glass sphere that is filling with its
// colour. The sphere is the board's own: dark glass in a gold ring, the
// rune's glyph on it, its colour welling up from the bottom.
// Laid on pale parchment, every edge of the picture is inked dark, as the
// other hint pictures are: a walnut line round the sphere's gold ring (whose
// lit side is as pale as the paper), and the flight a comet of the rune's
// colour in a deep rim of that colour. The comet narrows to a thread at the
// rune and opens wide into the sphere, so its way reads at a glance; its
// light may fade towards the tail, its rim never does.
void SphereFlight(Canvas& c, const RuneClass& rc) {
    cairo_t* cr = c.cr;
    const double sx = 30, sy = 31, r = 25;
    const RGB walnut = Hex(0x2a1806), deep = Darker(rc.hue, 0.6);
    // The glass, its lower part filled with the rune's colour.
    cairo_new_path(cr);
    cairo_arc(cr, sx, sy, r, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(sx - r * 0.3, sy - r * 0.35, r * 0.1, sx, sy, r);
    AddStop(g, 0, Hex(0x3a3a5a));
    AddStop(g, 0.6, Hex(0x14142a));
    AddStop(g, 1, Hex(0x06060e));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, sx, sy, r - 1, 0, 2 * M_PI);
    cairo_clip(cr);
    const double level = sy + r * 0.15;
    g = cairo_pattern_create_linear(0, level, 0, sy + r);
    AddStop(g, 0, Lighter(rc.hue, 0.25));
    AddStop(g, 1, Darker(rc.hue, 0.6));
    cairo_set_source(cr, g);
    cairo_rectangle(cr, sx - r, level, 2 * r, r);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    cairo_new_path(cr);
    GlyphPath(cr, F_RUNIC, rc.glyph, 26, sx, sy);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, Hex(0x000000), 0.6);
    cairo_stroke_preserve(cr);
    SetColor(cr, Hex(0xfffaf0));
    cairo_fill(cr);
    GlassGlint(cr, sx, sy, r, 0.8);
    cairo_new_path(cr);
    cairo_arc(cr, sx, sy, r, 0, 2 * M_PI);
    cairo_set_line_width(cr, 3);
    g = cairo_pattern_create_linear(sx - r, sy - r, sx + r, sy + r);
    AddStop(g, 0, pal::goldLight);
    AddStop(g, 1, pal::goldDeep);
    cairo_set_source(cr, g);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
    cairo_new_path(cr);
    cairo_arc(cr, sx, sy, r + 2.2, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1.6);
    SetColor(cr, walnut);
    cairo_stroke(cr);

    // The flight: from the rune (right, low) up over an arc and down into
    // the sphere's upper right, ending inside the glass.
    const double x0 = 116, y0 = 42, cx = 88, cy = 0, x1 = sx + r * 0.45, y1 = sy - r * 0.45;
    const auto at = [&](double t, double& x, double& y) {
        x = (1 - t) * (1 - t) * x0 + 2 * (1 - t) * t * cx + t * t * x1;
        y = (1 - t) * (1 - t) * y0 + 2 * (1 - t) * t * cy + t * t * y1;
    };
    // The comet leaves the rune a little behind it, in flight, its tail a
    // point and its head as wide as a sphere's mouth.
    const auto comet = [&](double widest) {
        constexpr int kSteps = 40;
        constexpr double kTail = 0.2;
        double px[kSteps + 1], py[kSteps + 1], nx[kSteps + 1], ny[kSteps + 1];
        for (int i = 0; i <= kSteps; ++i) {
            const double u = static_cast<double>(i) / kSteps, t = kTail + (1 - kTail) * u;
            at(t, px[i], py[i]);
            const double dx = 2 * (1 - t) * (cx - x0) + 2 * t * (x1 - cx), dy = 2 * (1 - t) * (cy - y0) + 2 * t * (y1 - cy);
            const double len = std::hypot(dx, dy), w = widest * std::pow(u, 0.8);
            nx[i] = -dy / len * w;
            ny[i] = dx / len * w;
        }
        cairo_new_path(cr);
        for (int i = 0; i <= kSteps; ++i) cairo_line_to(cr, px[i] + nx[i], py[i] + ny[i]);
        for (int i = kSteps; i >= 0; --i) cairo_line_to(cr, px[i] - nx[i], py[i] - ny[i]);
        cairo_close_path(cr);
    };
    // It pours into the glass: outside the ring it is drawn whole, rim and
    // all; over the glass only its light shows, so no line crosses the ring.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    cairo_arc_negative(cr, sx, sy, r + 1.5, 2 * M_PI, 0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    comet(6.5);
    g = cairo_pattern_create_linear(x0, y0, x1, y1);
    AddStop(g, 0, rc.hue, 0.55);
    AddStop(g, 0.5, rc.hue, 0.9);
    AddStop(g, 1, Lighter(rc.hue, 0.3));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, deep);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Its light core, brightest where it enters.
    cairo_save(cr);
    comet(2.4);
    g = cairo_pattern_create_linear(x0, y0, x1, y1);
    AddStop(g, 0, Lighter(rc.hue, 0.6), 0);
    AddStop(g, 0.6, Lighter(rc.hue, 0.7), 0.8);
    AddStop(g, 1, Lighter(rc.hue, 0.85));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    RadialGlow(cr, x1, y1, 9, Lighter(rc.hue, 0.6), 0.9);
    // Sparks shed along the way, each in its own dark rim.
    const double sparks[3][3] = {{0.3, -2, 9}, {0.55, 3, -7}, {0.78, -3, 9}};
    for (const auto& sp : sparks) {
        double x, y;
        at(sp[0], x, y);
        cairo_new_path(cr);
        Star(cr, x + sp[1], y + sp[2], 4.8, 1.8, 4);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColor(cr, walnut);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke_preserve(cr);
        SetColor(cr, pal::goldLight);
        cairo_fill(cr);
    }
    // The rune itself, at a board cell's size, where the flight begins.
    DrawGem(c, 104, 28, 34, rc, 1);
}

// The puzzle's start hint as the player will find it once the notes are
// read: two tiles of the picture, each in the other's place, sparkling, and
// the swap that sends both home. The sparks only fly once play begins, so
// the note shows them. Tiles in the puzzle's own bevelled frame, sparks
// and arrows in gold inked walnut, so every edge shows on the parchment.
void SwapTiles(Canvas& c) {
    cairo_t* cr = c.cr;
    const RGB walnut = Hex(0x2a1806);
    constexpr double kTile = 32, kTop = 4;
    const double lefts[2] = {8, 96};
    for (int t = 0; t < 2; ++t) {
        const double x = lefts[t], y = kTop;
        // The scene on the tile: evening sky over a meadow; the left tile
        // holds the sun, the right one the hill's crest.
        cairo_save(cr);
        cairo_rectangle(cr, x, y, kTile, kTile);
        cairo_clip(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + kTile);
        AddStop(g, 0, Hex(0x6a5aa8));
        AddStop(g, 0.55, Hex(0xe8a0a8));
        AddStop(g, 1, Hex(0xf0c890));
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        if (t == 0) {
            cairo_new_path(cr);
            cairo_arc(cr, x + 21, y + 13, 5.5, 0, 2 * M_PI);
            SetColor(cr, Hex(0xfff4d8));
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        cairo_move_to(cr, x, y + (t == 0 ? 26 : 21));
        cairo_curve_to(cr, x + 10, y + (t == 0 ? 22 : 12), x + 21, y + (t == 0 ? 25 : 14), x + kTile, y + (t == 0 ? 24 : 21));
        cairo_line_to(cr, x + kTile, y + kTile);
        cairo_line_to(cr, x, y + kTile);
        cairo_close_path(cr);
        SetColor(cr, Hex(0x5a7a2a));
        cairo_fill(cr);
        cairo_restore(cr);
        // The frame: light on the upper left, dark on the lower right, as
        // every piece of the puzzle wears it, inked walnut outside.
        cairo_new_path(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr, x, y, kTile, kTile);
        cairo_rectangle(cr, x + 2.5, y + 2.5, kTile - 5, kTile - 5);
        g = cairo_pattern_create_linear(x, y, x + kTile, y + kTile);
        AddStop(g, 0, Hex(0xfff0d0));
        AddStop(g, 0.5, Hex(0xa08a6a));
        AddStop(g, 1, Hex(0x3a2a1a));
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_rectangle(cr, x + 0.75, y + 0.75, kTile - 1.5, kTile - 1.5);
        SetColor(cr, walnut);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // The swap: one arrow each way between the tiles.
    const auto arrow = [&](double y, double from, double to) {
        const double dir = to > from ? 1 : -1, shaft = 2.2, head = 5.5, headLen = 8;
        cairo_new_path(cr);
        cairo_move_to(cr, from, y - shaft);
        cairo_line_to(cr, to - dir * headLen, y - shaft);
        cairo_line_to(cr, to - dir * headLen, y - head);
        cairo_line_to(cr, to, y);
        cairo_line_to(cr, to - dir * headLen, y + head);
        cairo_line_to(cr, to - dir * headLen, y + shaft);
        cairo_line_to(cr, from, y + shaft);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColor(cr, walnut, 0.95);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke_preserve(cr);
        GoldGradientFill(cr, std::min(from, to), y - head, std::max(from, to), y + head);
    };
    arrow(kTop + 10, 48, 88);
    arrow(kTop + 23, 88, 48);
    // The sparkle on both tiles.
    const double sparks[][3] = {{11, 6, 5}, {37, 19, 4}, {22, 35, 4}, {100, 8, 4}, {126, 27, 5}, {110, 35, 4}};
    for (const auto& sp : sparks) {
        RadialGlow(cr, sp[0], sp[1], sp[2] * 1.8, pal::goldLight, 0.6);
        cairo_new_path(cr);
        Star(cr, sp[0], sp[1], sp[2], sp[2] * 0.36, 4);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColor(cr, walnut);
        cairo_set_line_width(cr, 1.3);
        cairo_stroke_preserve(cr);
        SetColor(cr, Hex(0xfff4c0));
        cairo_fill(cr);
    }
}

// The shade a sheet of the given inset and corner radius casts in the clear
// rim round it, the light falling from the upper left: deepest under its
// foot, less at its right, a breath at its head and left, and gone at the
// picture's edge. Drawn edge to edge with the board under it, the sheet
// read as pasted on; lifted by its shade it lies on the board. The shade
// stays under half strength, so the sheet's opaque part keeps its box.
void SheetShade(Canvas& c, double inset, double radius) {
    constexpr double kReach = 3, kHead = 0.2, kFoot = 0.45;
    const double lightX = 0.45 / std::hypot(0.45, 0.9), lightY = 0.9 / std::hypot(0.45, 0.9);
    const double cx = c.w / 2.0, cy = c.h / 2.0;
    const double hx = cx - inset - radius, hy = cy - inset - radius;
    uint32_t* px = c.Pixels();
    const int st = c.Stride();
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double ox = std::max(std::fabs(dx) - hx, 0.0), oy = std::max(std::fabs(dy) - hy, 0.0);
            const double out = std::hypot(ox, oy), d = out - radius;
            if (d <= 0 || d >= kReach) continue;
            const double facing = std::max(0.0, (std::copysign(ox, dx) * lightX + std::copysign(oy, dy) * lightY) / out);
            const double fall = 1 - d / kReach;
            const double shade = (kHead + kFoot * facing) * fall * fall;
            const uint32_t v = px[y * st + x];
            const double a = (v >> 24) / 255.0;
            const uint32_t alpha = static_cast<uint32_t>(std::lround((a + shade * (1 - a)) * 255));
            // Premultiplied: black laid under adds alpha and no colour.
            px[y * st + x] = (alpha << 24) | (v & 0xFFFFFFu);
        }
    c.Flush();
}

void PopupPictures(std::vector<Recipe>& out) {
    // Hint popup panels: light parchment under black text, OK at 72 % height.
    struct Panel {
        const char* name;
        int w, h;
    };
    // A hint lies over its board on the board's own lines: inside the frame,
    // covering whole rows and columns of cells, so no rail is half hidden
    // and no rune peeks out from under the edge. Inside their 3-pixel clear
    // rim the board panels are 320 wide, eight 40-pixel columns or ten
    // 32-pixel ones; the tall one is as high (eight or ten rows), the short
    // one 160 (four or five), the plain one 240 (six 40-pixel rows, for the
    // boards of large cells it serves).
    // The puzzle's pair stand on its first puzzle's 167 x 164 slots: two
    // slots wide, two high or one; its intro hints take the low one, on the
    // middle row, the only place clear of its frame by a slot all round.
    // The narrow tall one is the ring game's: 304 wide, at x 248 it stands
    // between its two inner columns of slips, clear of the slips and of the
    // stone pillars behind them (their gold rims end at x 238 and start at
    // 561). It hides the ring whole (256 across, centred on y 260; a
    // shorter sheet left a thin gold arc showing above it) and the pendulum
    // under it too, down to its bob, at any swing: the string coming out
    // bare from under the sheet's lower edge read as hanging from it. At
    // y 112 its foot stays clear of the progress bar's track below.
    // A hint is a note laid on its board, not a lid on it: on every board
    // at least one whole row or column shows round it, and it stands centred,
    // so it covers a count of rows (columns) of the board's own parity. The
    // sized panels below are named by their picture's size and serve those
    // boards: 246 and 286 wide are six and seven 40-pixel columns, 294 and
    // 358 nine and eleven 32-pixel ones; 198 high is six 32-pixel rows.
    // The 366 x 126 band is nine 40-pixel columns by three rows: laid
    // across the middle of a board whose runes keep to its outer rows, it
    // holds a few long lines and no picture; the 366 x 286 one is the same
    // nine columns by seven rows, for long lines over a picture. The 206 square is five
    // 40-pixel columns by five rows: the bare middle of a board ringed by
    // runes, holding four short lines over its picture.
    for (Panel p : {Panel{"panel", 326, 246}, Panel{"panel-wide", 340, 334}, Panel{"panel-small", 340, 170},
                    Panel{"panel-tall", 326, 326}, Panel{"panel-short", 326, 166}, Panel{"panel-narrow-tall", 304, 402},
                    Panel{"panel-246x246", 246, 246},
                    Panel{"panel-246x166", 246, 166}, Panel{"panel-286x286", 286, 286}, Panel{"panel-286x246", 286, 246},
                    Panel{"panel-286x206", 286, 206}, Panel{"panel-326x206", 326, 206}, Panel{"panel-326x198", 326, 198},
                    Panel{"panel-358x358", 358, 358}, Panel{"panel-294x166", 294, 166},
                    Panel{"panel-366x126", 366, 126}, Panel{"panel-206x206", 206, 206},
                    Panel{"panel-366x286", 366, 286}}) {
        std::string path = std::string("gfx/info/") + p.name + ".png";
        out.push_back(Picture(path, [=](Context& ctx) {
            Canvas c(p.w, p.h);
            RoundRect(c.cr, 3, 3, p.w - 6, p.h - 6, 14);
            cairo_clip(c.cr);
            ParchmentFill(c, 0, 0, p.w, p.h, ctx.seed);
            cairo_reset_clip(c.cr);
            GoldFrame(c, 3, 3, p.w - 6, p.h - 6, 5, 14);
            // Several boards are parchment or pale wood themselves: a gold
            // rim alone melts into them and the panel reads as stripes on
            // the board. A dark walnut edge round the gold, and the
            // parchment shaded where it meets the frame, set the panel
            // apart as a sheet lying over the board. Both keep inside the
            // panel's box, which lies on the board's cell lines; the box's
            // clear rim holds the shade the sheet casts (below).
            cairo_t* cr = c.cr;
            RoundRect(cr, 4.25, 4.25, p.w - 8.5, p.h - 8.5, 13);
            SetColor(cr, Darker(pal::woodDark, 0.6), 0.95);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            cairo_save(cr);
            RoundRect(cr, 8, 8, p.w - 16, p.h - 16, 8);
            cairo_clip(cr);
            for (int k = 0; k < 5; ++k) {
                RoundRect(cr, 8.5 + k, 8.5 + k, p.w - 17 - 2 * k, p.h - 17 - 2 * k, std::max(1.0, 7.5 - k));
                SetColor(cr, Darker(pal::woodDark, 0.6), 0.22 - 0.04 * k);
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
            }
            cairo_restore(cr);
            CornerStuds(c.cr, 12, p.w - 12.0, 12, p.h - 12.0, 4);
            SheetShade(c, 3, 14);
            ctx.Png(c, path);
        }));
    }
    // Popup illustrations. A picture that shows runes names their colour
    // classes in its file name (icon-combo-01-02: red and blue), so the hint
    // data can be checked against the level it shows in.
    struct Icon {
        const char* name;
        int kind;
        std::vector<int> colours;
    };
    // The boss and hourglass icons are made beside the boss and timer art
    // (art_board.cpp), so they always match what the board shows.
    static const Icon kIcons[] = {{"icon-rune", 0, {1, 1, 1}}, {"icon-stone", 1, {2}}, {"icon-sphere-flight", 2, {1}},
                                  {"icon-combo", 5, {1, 2}},   {"icon-ring", 6, {}},  {"icon-puzzle", 7, {}},
                                  {"icon-swap-tiles", 8, {}}};
    for (const Icon& ic : kIcons) {
        std::string path = std::string("gfx/info/") + ic.name;
        for (int k : ic.colours) path += "-" + Two(k);
        path += ".png";
        out.push_back(Picture(path, [&ic, path](Context& ctx) {
            // Runes in a hint stand at about the size they have on a board
            // (34 pixels), so every hint's picture reads at one scale.
            constexpr double kRune = 34;
            const int w = ic.kind == 5 ? 112 : ic.kind == 0 ? 108 : ic.kind == 2 ? 140 : ic.kind == 8 ? 136 : ic.kind == 6 ? 120 : 64;
            const int h = ic.kind == 5 ? 88 : ic.kind == 0 ? 38 : ic.kind == 8 ? 42 : ic.kind == 6 ? 168 : 64;
            Canvas c(w, h);
            cairo_t* cr = c.cr;
            const std::vector<int>& k = ic.colours;
            switch (ic.kind) {
                case 0:
                    // A row of runes as the board lines them up to clear.
                    for (size_t i = 0; i < k.size(); ++i) DrawGem(c, 2 + 34.0 * i, 0, kRune, RuneOf(k[i]), 1);
                    break;
                case 1: DrawStone(c, 6, 6, 52, &RuneOf(k[0]), 9); break;
                case 2: SphereFlight(c, RuneOf(k[0])); break;
                case 5:
                    // A combo is two colours cleared by one drop: a row of
                    // each, stacked as they would lie on the board, and a
                    // gold star for the bonus, rimmed dark so it shows on
                    // the parchment.
                    for (int i = 0; i < 3; ++i) DrawGem(c, 1 + i * 33, 18, 32, RuneOf(k[0]), 1);
                    for (int i = 0; i < 3; ++i) DrawGem(c, 1 + i * 33, 52, 32, RuneOf(k[1]), 1);
                    Star(cr, 96, 15, 13, 5.5, 5);
                    GoldGradientFill(cr, 83, 2, 109, 28);
                    Star(cr, 96, 15, 13, 5.5, 5);
                    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                    SetColor(cr, Hex(0x2a1806), 0.95);
                    cairo_set_line_width(cr, 2);
                    cairo_stroke(cr);
                    break;
                case 6: RingAndPendulum(c); break;
                case 8: SwapTiles(c); break;
                default: PuzzleIcon(c, ctx.seed); break;
            }
            c.Shadow(1, 2, 2, {0, 0, 0}, 0.5);
            ctx.Png(c, path);
        }));
    }
    // The bigger blocks a board starts dealing, laid side by side in small
    // rune tiles, each block in one colour so its shape reads at a glance.
    // The shapes come from the game's own block list, so the picture always
    // shows the blocks the board deals; the file names them (b09: block 9)
    // and then their colours, in the same order.
    struct Blocks {
        std::vector<int> ids, colours;
    };
    static const Blocks kBlocks[] = {{{7, 9, 6}, {2, 1, 3}}};
    const std::string blockFile = DataSourceDir() + "/settings/blocks.tsc";
    for (const Blocks& b : kBlocks) {
        std::string path = "gfx/info/icon-blocks";
        for (int id : b.ids) path += "-b" + Two(id);
        for (int k : b.colours) path += "-" + Two(k);
        path += ".png";
        Recipe r = Picture(path, [&b, path, blockFile](Context& ctx) {
            TTSCFile f;
            f.Load(blockFile);
            struct Shape {
                int w = 0, h = 0;
                std::vector<std::pair<int, int>> cells;
            };
            std::vector<Shape> shapes;
            for (int id : b.ids) {
                Shape s;
                const auto list = f.GetGroupList("List");
                for (const TTSCGroupPtr& g : *list) {
                    const std::string key = "List::" + g->name;
                    if (f.GetStringKey(key, "id", 0) != std::to_string(id)) continue;
                    s.w = static_cast<int>(f.GetNumberKey(key, "width", 0));
                    s.h = static_cast<int>(f.GetNumberKey(key, "height", 0));
                    const int n = static_cast<int>(f.GetNumberKey(key, "pieces", 0));
                    for (int i = 1; i <= n; ++i) {
                        const std::string cell = "piece" + std::to_string(i);
                        s.cells.push_back({static_cast<int>(f.GetNumberKey(key, cell, 0)),
                                           static_cast<int>(f.GetNumberKey(key, cell, 1))});
                    }
                }
                if (s.cells.empty()) throw std::runtime_error("no block " + std::to_string(id) + " in blocks.tsc");
                shapes.push_back(s);
            }
            // Tiles about half a board cell: three shapes fit under a few
            // lines of words on a board-sized panel.
            constexpr double kTile = 22, kGap = 18;
            int rows = 0;
            double width = 0;
            for (const Shape& s : shapes) rows = std::max(rows, s.h), width += s.w * kTile;
            width += kGap * (shapes.size() - 1);
            Canvas c(static_cast<int>(std::ceil(width)) + 4, static_cast<int>(rows * kTile) + 4);
            double x = 1;
            for (size_t i = 0; i < shapes.size(); ++i) {
                const Shape& s = shapes[i];
                const double y = 1 + (rows - s.h) * kTile / 2;
                for (const auto& [cx, cy] : s.cells)
                    DrawGem(c, x + cx * kTile, y + cy * kTile, kTile, RuneOf(b.colours[i]), 1);
                x += s.w * kTile + kGap;
            }
            c.Shadow(1, 2, 2, {0, 0, 0}, 0.5);
            ctx.Png(c, path);
        });
        r.inputs.push_back(blockFile);
        out.push_back(r);
    }
}

void All(std::vector<Recipe>& out) {
    TutorialPages(out);
    HintPictures(out);
    PopupPictures(out);
}

}  // namespace

// Each well of the main help page, then each block of its words, numbered by
// the well it speaks of.
void ListHelpPageFigures(std::FILE* out) {
    const std::string page = "gfx/gui/tutorial.jpg";
    for (int i = 0; i < kHelpWells; ++i) {
        Canvas c(800, 600);
        HelpWellPaint(c, i);
        ListCoveredRuns(out, page, i, "Well", c);
    }
    for (int i = 0; i < kHelpCaptions; ++i) {
        Canvas c(800, 600);
        const int well = HelpCaption(c, i);
        ListCoveredRuns(out, page, well, "Caption", c);
    }
}

QAB_RECIPES(All);

}  // namespace qab
