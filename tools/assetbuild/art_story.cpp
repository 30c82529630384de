// The story pages: the parchment frame and the pictures above the text.
//
// Every page picture is a scene from the scene library (sky, land, placed
// things) with, where the tale needs it, a few things of its own painted
// between the land and the placed things (a stone circle, an ice crown) or
// over them (spheres, letters, a badger). The pictures are 800x381 and sit
// under the frame, which leaves x 24..776, y 22..381 in view.
//
// Index: frame · story things · finishing · the pictures · recipes
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>
#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "artkit.h"
#include "builder.h"
#include "scenekit.h"

namespace qab {
namespace {

using scene::Element;
using scene::Hold;
using scene::Kind;
using scene::Mood;
using scene::Pose;
using scene::SceneDesc;
using scene::Sky;
using scene::Terrain;
using scene::Weather;

constexpr int kPicW = 800, kPicH = 381;

// ---- frame ----------------------------------------------------------------------------------
// The page draws the frame as two pictures, the top one at (0, 0) and the
// bottom one at (0, 381). They are painted as one frame the height of the
// screen and then cut there, so the gold rails, their shading and the wood
// run on across the join; two frames painted apart each shade their rails
// along their own height and meet in a step.
constexpr int kFrameCut = 381;

void Frame(std::vector<Recipe>& out) {
    Recipe r;
    r.name = "gfx/story/frame";
    r.outputs = {"gfx/story/top.png", "gfx/story/bottom.png"};
    r.make = [](Context& ctx) {
        Canvas c(800, 600);
        cairo_t* cr = c.cr;
        // The page picture's window: round at the top, square at the cut,
        // where the picture ends and the text board begins.
        const auto window = [cr] {
            constexpr double x0 = 24, y0 = 22, x1 = 776, y1 = kFrameCut, rad = 16;
            cairo_new_sub_path(cr);
            cairo_arc(cr, x0 + rad, y0 + rad, rad, M_PI, 1.5 * M_PI);
            cairo_arc(cr, x1 - rad, y0 + rad, rad, 1.5 * M_PI, 2 * M_PI);
            cairo_line_to(cr, x1, y1);
            cairo_line_to(cr, x0, y1);
            cairo_close_path(cr);
        };
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr, 0, 0, 800, 600);
        window();
        cairo_clip(cr);
        WoodFill(c, 0, 0, 800, 600, pal::wood, ctx.seed);
        cairo_reset_clip(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        // The page sets its words from y 440 (four lines reach 544), so the
        // sheet is hung round them: as much paper above the first line as
        // under the last, and a band of wood with a gold sill between the
        // picture and the sheet. A sheet starting right under the picture
        // leaves a wide empty band over the words and reads as if they had
        // slipped to its foot.
        constexpr double sheetTop = 414, sheetFoot = 566;
        cairo_rectangle(cr, 24, kFrameCut, 752, 6);
        GoldGradientFill(cr, 0, kFrameCut, 0, kFrameCut + 6);
        cairo_rectangle(cr, 24, kFrameCut + 6, 752, 1.5);
        SetColor(cr, {0, 0, 0}, 0.5);
        cairo_fill(cr);
        ParchmentSheet(c, 70, sheetTop, 660, sheetFoot - sheetTop, ctx.seed + 1);
        // One gold band round the picture and the text board together.
        GoldFrame(c, 14, 12, 772, sheetFoot + 12 - 12, 10, 18);
        for (double x : {40.0, 400.0, 760.0}) Stud(cr, x, 8, 5);
        // A plate under each of the page's two buttons (Skip drawn at
        // (319, 572), 64 wide; Next at (413, 572), 58 wide; both 20 tall),
        // and a gold boss between them. One strip under both leaves dark
        // plate round and between the words, which reads as a third,
        // empty button.
        struct Plate {
            double x, w;
        };
        for (const Plate& b : {Plate{319, 64}, Plate{413, 58}}) {
            RoundRect(cr, b.x - 4, 568, b.w + 8, 28, 7);
            SetColor(cr, Hex(0x1a1008), 0.9);
            cairo_fill(cr);
            GoldFrame(c, b.x - 4, 568, b.w + 8, 28, 2, 7);
        }
        Stud(cr, 398, 582, 4);
        Canvas bottom = c.Crop(0, kFrameCut, 800, 600 - kFrameCut);
        bottom.Opaque({0, 0, 0});
        ctx.Png(c.Crop(0, 0, 800, kFrameCut), "gfx/story/top.png");
        ctx.Png(bottom, "gfx/story/bottom.png");
    };
    out.push_back(r);
}

// ---- story things -----------------------------------------------------------------------------
// A thing standing on the scene's ground at fraction x; depth 0 is the far
// edge of the ground, 1 the bottom of the picture.
Element On(const SceneDesc& s, Kind k, double x, double depth, double scale, int variant = 0, bool flip = false) {
    Element e;
    e.kind = k;
    e.x = x;
    e.y = scene::GroundAt(s, x, depth);
    e.scale = scale;
    e.variant = variant;
    e.flip = flip;
    return e;
}

// A thing floating at (x, y), fractions of the picture.
Element At(Kind k, double x, double y, double scale, int variant = 0, bool flip = false) {
    Element e;
    e.kind = k;
    e.x = x;
    e.y = y;
    e.scale = scale;
    e.variant = variant;
    e.flip = flip;
    return e;
}

// What a figure does on its page, built up from its mood: which hand holds
// what, where it looks, whether it kneels.
struct Act : Pose {
    explicit Act(Mood m = Mood::Calm, double look = 0.35) {
        set = true;
        mood = m;
        turn = look;
    }
    Act& Front(double upper, double fore, Hold h = Hold::None) {
        frontUpper = upper, frontFore = fore, frontHold = h;
        return *this;
    }
    Act& Back(double upper, double fore, Hold h = Hold::None) {
        backUpper = upper, backFore = fore, backHold = h;
        return *this;
    }
    Act& Tilt(double t) {
        tilt = t;
        return *this;
    }
    Act& Lean(double l) {
        lean = l;
        return *this;
    }
    Act& Kneel() {
        kneel = true;
        return *this;
    }
    Act& Sit() {
        sit = true;
        return *this;
    }
    Act& Holding(int colourClass) {
        rune = colourClass;
        return *this;
    }
    // Nelt's staff in his far hand, planted out at his side and gripped at
    // the chest, so its gem stands beside his head: held in close, the gem
    // hid behind the head and only its glow showed, a smudge on his hair.
    Act& Staff() { return Back(-0.5, -0.9, Hold::Staff); }
    // Arms swinging mid-stride.
    Act& Walk() { return Back(-0.4, -0.2).Front(0.35, 0.6); }
    Act& PointAt(double up) { return Front(up, up + 0.1, Hold::Point); }
    // A lantern held low before the body, or raised (up > 1) to see by.
    Act& Lantern(double up = 0.3) { return Front(up, up < 1 ? 1.5 : up + 0.35, Hold::Lantern); }
    Act& Reach(double up, double fore) { return Front(up, fore, Hold::Open); }
};

Element Posed(Element e, const Pose& pose) {
    e.pose = pose;
    return e;
}

// A closed polygon from x, y pairs, added to the current path.
void Poly(cairo_t* cr, std::initializer_list<double> xy) {
    const double* v = xy.begin();
    cairo_move_to(cr, v[0], v[1]);
    for (size_t i = 2; i + 1 < xy.size(); i += 2) cairo_line_to(cr, v[i], v[i + 1]);
    cairo_close_path(cr);
}

// Fills the current path with gradient g (and releases it), then inks the
// path's edge.
void FillInked(cairo_t* cr, cairo_pattern_t* g, RGB ink, double alpha, double width) {
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColor(cr, ink, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Fills the current path with stone lit at (x0, y0) and shaded towards
// (x1, y1), and inks its edge.
void StoneFill(cairo_t* cr, double x0, double y0, double x1, double y1, RGB lit, RGB tone, RGB shade) {
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
    AddStop(g, 0, lit);
    AddStop(g, 0.5, tone);
    AddStop(g, 1, shade);
    FillInked(cr, g, Darker(tone, 0.6), 0.6, 1.2);
}

// Each thin post, standing stone or tall tower a picture stands up, as it
// is painted: its kind ("post", "stone", "tower"), then its left, top, right
// and foot in pixels.
std::function<void(const char*, double, double, double, double)> propProbe;

// Each fire a picture lights by hand (a forge's hearth, a lantern burning on
// its post or a mast), as it is painted: what it is and where it burns.
std::function<void(const char*, double, double)> flameProbe;
// Each hearth a picture lays by hand, lit or not (a forge's mouth, the
// hut's fire behind the frozen fall): what it is and the box round where
// its fire lies, so the light it throws or doesn't can be read off the
// finished picture.
std::function<void(const char*, double, double, double, double)> hearthProbe;
// The glass of each lamp on a post, lit or not: its left, top, right and
// foot in pixels, so its look can be read off the finished picture.
std::function<void(double, double, double, double)> lampProbe;
// Each Warden a picture shows, standing, fallen or crumbling: its foot and
// the rune class whose sign is carved on its chest.
std::function<void(double, double, int)> wardenProbe;
// Each thing a page's words say glows, as it is painted: what it is, then
// the box of the thing itself (its left, top, right and foot), not of the
// light it throws, so that light can be read off the finished picture.
std::function<void(const char*, double, double, double, double)> litProbe;

// Each stone and rune of a ring and each ice spire, in the order painted:
// its kind ("stone", "rune", "spire"), then a stone's or rune's left, top,
// right and foot, or a spire's three corners (left foot, peak, right foot).
std::function<void(const char*, const std::vector<double>&)> ringProbe;

// A box on the picture (left, top, right, foot) that nothing painted later
// may stand in front of.
using ClearBox = std::array<double, 4>;

// Each thing the pictures lay or stand on the ground by hand (a standing
// stone, a rune cobble), as it is painted: its kind ("stone", "cobble"),
// then its left, top, right and foot in pixels. A figure's boots keep off
// them: a cobble at a boot reads as a foot stepping into it.
std::function<void(const char*, double, double, double, double)> groundProbe;

void NoteGround(cairo_t* cr, const char* kind, double x0, double y0, double x1, double y1) {
    if (!groundProbe) return;
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    groundProbe(kind, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
}

// Where the solid things this file shapes by hand stand, for the listing
// the tests read: while set, each is told its outline as a closed polygon
// in canvas pixels.
using OutlineProbe = std::function<void(const std::vector<std::pair<double, double>>&)>;
OutlineProbe outlineProbe;
// And where each creature's body stands with its limbs, head aside.
OutlineProbe creatureProbe;
// And each figure's solid body, which nothing behind it may show through.
OutlineProbe solidProbe;
// And each thing built of stone, which nothing behind it may show through
// either: a gate's arch, a standing stone.
OutlineProbe stoneProbe;

void NoteOutline(cairo_t* cr, const OutlineProbe& probe = outlineProbe);
// The same for each closed piece of the current path apart.
void NoteEachOutline(cairo_t* cr, const OutlineProbe& probe);

// A standing stone's outline, base centred on (x, y), added to the path.
void MenhirPath(cairo_t* cr, double x, double y, double w, double h) {
    cairo_move_to(cr, x - w / 2, y);
    cairo_curve_to(cr, x - w * 0.55, y - h * 0.6, x - w * 0.35, y - h, x, y - h);
    cairo_curve_to(cr, x + w * 0.4, y - h, x + w * 0.55, y - h * 0.5, x + w / 2, y);
    cairo_close_path(cr);
}

// One tall standing stone, base centred on (x, y), lit from the left.
void Menhir(cairo_t* cr, double x, double y, double w, double h, RGB tone) {
    NoteGround(cr, "stone", x - w / 2, y - h, x + w / 2, y);
    MenhirPath(cr, x, y, w, h);
    NoteOutline(cr, stoneProbe);
    StoneFill(cr, x - w / 2, 0, x + w / 2, 0, Lighter(tone, 0.25), tone, Darker(tone, 0.45));
    // A shadow on the grass behind it.
    Ellipse(cr, x + w * 0.2, y, w * 0.7, w * 0.154);
    SetColor(cr, Hex(0x000000), 0.18);
    cairo_fill(cr);
}

// The stone circle of Quillimar: eight stones round an oval, each with its
// rune gem hovering over it (lit) or a grey cobble at its foot (asleep).
// Stones are painted back to front so the near ones overlap the far ones.
// Where `shown` is given, each stone's and rune's box is added to it. A
// sleeping rune's cobble lies at its stone's right foot, or at its left
// where bit `rune` of `leftCobbles` is set: the side a figure stands on
// is kept clear, so no boot steps into a cobble. With `onlyRune` set to
// kRunesRisen every rune has left its stone: the stones stand bare.
constexpr int kRunesRisen = -1;
void StoneCircle(Canvas& c, double cx, double cy, double rx, double ry, double stoneH, bool lit, uint32_t seed,
                 int onlyRune = 0, int leaveOut = 0, double turn = 0.2, std::vector<ClearBox>* shown = nullptr,
                 unsigned leftCobbles = 0) {
    auto note = [shown](const char* kind, double x0, double y0, double x1, double y1) {
        if (shown) shown->push_back({x0, y0, x1, y1});
        if (ringProbe) ringProbe(kind, {x0, y0, x1, y1});
    };
    cairo_t* cr = c.cr;
    // The worn ring of grass inside.
    Ellipse(cr, cx, cy, rx * 1.08, ry * 1.08);
    SetColor(cr, lit ? Hex(0x6a7a3a) : Hex(0x5a5a60), 0.45);
    cairo_fill(cr);
    if (lit) OvalGlow(cr, cx, cy - stoneH * 0.3, rx * 0.9, ry / rx + 0.2, Hex(0xfff0c0), 0.35);
    struct Slot {
        int idx;
        double x, y;
    };
    std::vector<Slot> slots;
    for (int i = 0; i < 8; ++i) {
        double a = -M_PI / 2 + i * M_PI / 4 + turn;
        slots.push_back({i, cx + std::cos(a) * rx, cy + std::sin(a) * ry});
    }
    std::sort(slots.begin(), slots.end(), [](const Slot& p, const Slot& q) { return p.y < q.y; });
    // The gems already hung (middle and radius): where two stones stand
    // close at the oval's ends, a nearer stone's gem is moved aside along
    // the row until it clears the farther one's, or the two run together.
    std::vector<std::array<double, 3>> hung;
    // The stones already standing (foot middle, width, height): a nearer
    // stone's gem is moved aside off their tops too, or it reads as resting
    // on a stone not its own.
    std::vector<std::array<double, 4>> stood;
    const auto onAStone = [cr, &stood](double gx, double gy, double r) {
        bool meets = false;
        for (const auto& [x, y, w, h] : stood) {
            cairo_new_path(cr);
            MenhirPath(cr, x, y, w, h);
            for (int i = 0; i < 32 && !meets; ++i)
                meets = cairo_in_fill(cr, gx + r * std::cos(i * M_PI / 16), gy + r * std::sin(i * M_PI / 16));
            cairo_new_path(cr);
            if (meets) return x;
        }
        return -1.0;
    };
    for (const Slot& s : slots) {
        const int idx = s.idx;
        double depth = (s.y - (cy - ry)) / (2 * ry);  // 0 far, 1 near
        double k = 0.75 + 0.35 * depth;
        if (propProbe) propProbe("stone", s.x - stoneH * 0.21 * k, s.y - stoneH * k, s.x + stoneH * 0.21 * k, s.y);
        note("stone", s.x - stoneH * 0.21 * k, s.y - stoneH * k, s.x + stoneH * 0.21 * k, s.y);
        Menhir(cr, s.x, s.y, stoneH * 0.42 * k, stoneH * k, lit ? Hex(0x9a9288) : Hex(0x7a7a80));
        stood.push_back({s.x, s.y, stoneH * 0.42 * k, stoneH * k});
        const int rune = idx + 1;
        if ((onlyRune && rune != onlyRune) || rune == leaveOut) continue;
        double gs = stoneH * 0.34 * k;
        if (lit) {
            double gx = s.x;
            const double gy = s.y - stoneH * k - gs * 0.7;
            for (int pass = 0; pass < 3; ++pass) {
                for (const auto& [hx, hy, hr] : hung) {
                    const double dy = gy - hy, reach = hr + gs / 2 + 2;
                    if (std::fabs(dy) >= reach) continue;
                    const double need = std::sqrt(reach * reach - dy * dy);
                    if (std::fabs(gx - hx) < need) gx = hx + (gx < hx || (gx == hx && s.x < cx) ? -need : need);
                }
                for (int step = 0; step < 40; ++step) {
                    const double from = onAStone(gx, gy, gs / 2 + 3);
                    if (from < 0) break;
                    gx += gx < from ? -1 : 1;
                }
            }
            hung.push_back({gx, gy, gs / 2});
            RadialGlow(cr, gx, gy + gs * 0.1, gs * 2.2, RuneOf(rune).hue, 0.55);
            DrawGem(c, gx - gs / 2, gy - gs / 2, gs, RuneOf(rune), seed + rune);
            note("rune", gx - gs / 2, gy - gs / 2, gx + gs / 2, gy + gs / 2);
        } else {
            const double side = (leftCobbles >> rune) & 1u ? -1 : 1;
            const double x0 = s.x - gs / 2 + side * stoneH * 0.25 * k, y0 = s.y - gs * 0.7;
            // Its own shade on the ground under it: without it the cobble
            // hung over the snow like a badge.
            OvalGlow(cr, x0 + gs / 2, y0 + gs * 0.95, gs * 0.65, 0.28, Hex(0x2a2234), 0.55);
            DrawStone(c, x0, y0, gs, &RuneOf(rune), seed + rune);
            NoteGround(cr, "cobble", x0, y0, x0 + gs, y0 + gs);
            note("rune", x0, y0, x0 + gs, y0 + gs);
        }
    }
}

// The mark carved on every standing stone: a snowflake in a circle.
void SnowSeal(cairo_t* cr, double cx, double cy, double r, RGB ink, double alpha) {
    cairo_set_line_width(cr, r * 0.12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3;
        double ex = cx + std::cos(a) * r * 0.78, ey = cy + std::sin(a) * r * 0.78;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, ex, ey);
        for (double side : {-1.0, 1.0}) {
            double mx = cx + std::cos(a) * r * 0.5, my = cy + std::sin(a) * r * 0.5;
            cairo_move_to(cr, mx, my);
            cairo_line_to(cr, mx + std::cos(a + side * 0.8) * r * 0.22, my + std::sin(a + side * 0.8) * r * 0.22);
        }
    }
    SetColor(cr, ink, alpha);
    cairo_stroke(cr);
}

// Where each mark carved on a thing lies, for the listing the tests read:
// its middle and the radius its ink reaches, in canvas pixels.
std::function<void(double, double, double)> markProbe;

// The seal carved on a stone: told to the mark probe, so a seal that slips
// off its stone's face onto the sea or across its crown is caught.
void CarveSeal(cairo_t* cr, double cx, double cy, double r, RGB ink, double alpha) {
    if (markProbe) {
        double x = cx, y = cy, reach = r * 1.06, zero = 0;
        cairo_user_to_device(cr, &x, &y);
        cairo_user_to_device_distance(cr, &reach, &zero);
        markProbe(x, y, reach);
    }
    SnowSeal(cr, cx, cy, r, ink, alpha);
}

// A low boulder of the coast the Stonesleep greyed, its foot centred on
// (x, foot), w wide and h high, its edge soft as every stone's: a seal is
// carved on its face, so it is told as stone.
void SealStone(cairo_t* cr, double x, double foot, double w, double h, RGB tone) {
    Ellipse(cr, x + w * 0.12, foot, w * 0.62, w * 0.1);
    SetColor(cr, Hex(0x000000), 0.16);
    cairo_fill(cr);
    cairo_move_to(cr, x - w / 2, foot);
    cairo_curve_to(cr, x - w * 0.56, foot - h * 0.62, x - w * 0.32, foot - h, x, foot - h);
    cairo_curve_to(cr, x + w * 0.34, foot - h, x + w * 0.56, foot - h * 0.58, x + w / 2, foot);
    cairo_curve_to(cr, x + w * 0.2, foot + h * 0.06, x - w * 0.2, foot + h * 0.06, x - w / 2, foot);
    cairo_close_path(cr);
    NoteOutline(cr, stoneProbe);
    StoneFill(cr, x - w / 2, 0, x + w / 2, 0, Lighter(tone, 0.25), tone, Darker(tone, 0.4));
}

// A nest of straw round the things set in it (standing on their ground
// points): its hollow and far rim, or, `near`, only the rim in front of
// their feet, each rim a twist of golden stalks.
void StrawNest(cairo_t* cr, const std::array<scene::Element, 3>& in, double w, double h, bool near) {
    double x0 = 1e9, x1 = -1e9, top = 1e9, foot = -1e9, k = 0;
    for (const scene::Element& e : in) {
        x0 = std::min(x0, e.x * w), x1 = std::max(x1, e.x * w);
        top = std::min(top, e.y * h), foot = std::max(foot, e.y * h);
        k = std::max(k, e.scale * w / 800.0);
    }
    const double cx = (x0 + x1) / 2, rx = (x1 - x0) / 2 + 24 * k, cy = (top + foot) / 2 - 3 * k;
    const double ry = (foot - top) / 2 + 9 * k;
    Rng r(1212);
    if (!near) {
        Ellipse(cr, cx + 4 * k, cy + ry * 0.5, rx * 1.1, ry * 0.7);
        SetColor(cr, Hex(0x000000), 0.18);
        cairo_fill(cr);
        Ellipse(cr, cx, cy, rx, ry);
        SetColor(cr, Hex(0xa07a3a));
        cairo_fill(cr);
        Ellipse(cr, cx, cy + ry * 0.15, rx * 0.82, ry * 0.7);
        SetColor(cr, Hex(0x6a4a22), 0.8);
        cairo_fill(cr);
    }
    // Stalks laid round the rim, the far half (the upper arc) under the
    // runes, the near half over their feet.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 110; ++i) {
        const double a = r.Range(0, 2 * M_PI), len = r.Range(0.25, 0.5);
        if ((std::sin(a) > 0) != near) continue;
        const double wobble = r.Range(-0.12, 0.12);
        const double ax = cx + std::cos(a) * rx * (1 + wobble), ay = cy + std::sin(a) * ry * (1 + wobble);
        const double bx = cx + std::cos(a + len) * rx * (1 - wobble), by = cy + std::sin(a + len) * ry * (1 - wobble);
        cairo_move_to(cr, ax, ay);
        cairo_curve_to(cr, ax, ay, cx + std::cos(a + len / 2) * rx * 1.08, cy + std::sin(a + len / 2) * ry * 1.12, bx, by);
        SetColor(cr, i % 3 ? Hex(0xc89a4a) : Hex(0xe8c070), 0.9);
        cairo_set_line_width(cr, r.Range(1.4, 2.8) * k);
        cairo_stroke(cr);
    }
}

// The seal stones of the grey coast: foot's middle, width and height.
constexpr std::array<std::array<double, 4>, 3> kSealStones = {
    {{278, 318, 54, 50}, {400, 346, 74, 62}, {513, 318, 56, 46}}};

// A hold's name as the pose spells it, for the listing the tests read.
const char* HoldName(scene::Hold h) {
    switch (h) {
        case scene::Hold::None: return "None";
        case scene::Hold::Rune: return "Rune";
        case scene::Hold::Lantern: return "Lantern";
        case scene::Hold::Book: return "Book";
        case scene::Hold::Letter: return "Letter";
        case scene::Hold::Staff: return "Staff";
        case scene::Hold::Point: return "Point";
        case scene::Hold::Open: return "Open";
        case scene::Hold::Mask: return "Mask";
    }
    return "None";
}

// Each thing a hand may hold that the figures do not draw themselves, for
// the listing the tests read: what it is and its left, top, right and foot.
std::function<void(const char*, double, double, double, double)> heldProbe;

// Where each glass sphere hangs, for the listing the tests read: its
// middle and radius in canvas pixels.
std::function<void(double, double, double)> sphereProbe;

// A glass sphere with light swirling inside it.
void Sphere(Canvas& c, double cx, double cy, double r, RGB light, double fill) {
    cairo_t* cr = c.cr;
    if (sphereProbe) sphereProbe(cx, cy, r);
    RadialGlow(cr, cx, cy, r * 2.2, light, 0.35 * fill);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
    AddStop(g, 0, Lighter(light, 0.7), 0.95);
    AddStop(g, 0.5, light, 0.35 + 0.5 * fill);
    AddStop(g, 1, Darker(light, 0.5), 0.8);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    SetColor(cr, Hex(0xfff4d0), 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_arc(cr, cx - r * 0.35, cy - r * 0.4, r * 0.18, 0, 2 * M_PI);
    SetColor(cr, Hex(0xffffff), 0.8);
    cairo_fill(cr);
}

void Letter(cairo_t* cr, double x, double y, double w, double tilt, bool open);

// A fold in cloth: the current path stroked as a shadowed valley, with the
// lit ridge beside it a little to the left, where the light comes from.
void FoldStroke(cairo_t* cr, RGB shade, RGB lit) {
    SetColor(cr, shade, 0.55);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke_preserve(cr);
    cairo_translate(cr, -1.6, 0);
    SetColor(cr, lit, 0.35);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_translate(cr, 1.6, 0);
}

// Caldrin's one look, standing or kneeling: a frost-blue cloak lit pale on
// its near side, the hood rounded over his head and falling onto his
// shoulders, and a pale face of living skin in its opening.
namespace caldrin {
const RGB kCloth = Hex(0x5a6c9c), kLit = Hex(0xa8bce0), kShade = Hex(0x2a3456), kInk = Hex(0x1e2640);
// Warm enough to stay skin under the cold light of his winter pages.
const RGB kSkin = Hex(0xf6ccb4), kSkinShade = Hex(0xb88c94);

// Where each of his hands is drawn, for the listing the tests read: its
// middle and its half height in canvas pixels.
thread_local std::function<void(double, double, double)> handProbe;

void NoteHand(cairo_t* cr, double x, double y, double r) {
    if (!handProbe) return;
    double ex = x, ey = y + r;
    cairo_user_to_device(cr, &x, &y);
    cairo_user_to_device(cr, &ex, &ey);
    handProbe(x, y, std::hypot(ex - x, ey - y));
}

// One of his long pale hands, rx by ry about (x, y), the fingers lying
// over what it holds.
void Hand(cairo_t* cr, double x, double y, double rx, double ry) {
    NoteHand(cr, x, y, ry);
    Ellipse(cr, x, y, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(x - 1.5, y - 2, 0.5, x, y, ry + 0.4);
    AddStop(g, 0, Lighter(kSkin, 0.4));
    AddStop(g, 1, kSkinShade);
    FillInked(cr, g, Hex(0x6a5060), 0.85, 0.9);
    for (int f = 0; f < 3; ++f) {
        cairo_move_to(cr, x - 3 + f * 2.2, y - 3.5);
        cairo_line_to(cr, x - 3.5 + f * 2.2, y + 1);
    }
    SetColor(cr, Hex(0x8a6a78), 0.7);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
}

// A hand hanging from a sleeve at his side, seen from behind: the back of
// the hand lit from the left, the fingers parting at its tip and the thumb
// curled in towards his body (`side` is -1 for his left, 1 for his right).
void HangingHand(cairo_t* cr, double x, double y, double side) {
    NoteHand(cr, x, y, 6.4);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -side * 0.12);
    Ellipse(cr, -side * 3.2, -1.5, 1.8, 3);
    SetColor(cr, kSkinShade);
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x6a5060), 0.85);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_move_to(cr, -3.8, -6);
    cairo_curve_to(cr, -4.6, -1, -4.4, 4, -2.4, 6.2);
    cairo_curve_to(cr, -0.8, 7.2, 0.8, 7.2, 2.4, 6.2);
    cairo_curve_to(cr, 4.4, 4, 4.6, -1, 3.8, -6);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(-4.5, 0, 4.5, 0);
    AddStop(g, 0, Lighter(kSkin, 0.3));
    AddStop(g, 0.5, kSkin);
    AddStop(g, 1, kSkinShade);
    FillInked(cr, g, Hex(0x6a5060), 0.85, 0.9);
    for (double f : {-1.3, 1.3}) {
        cairo_move_to(cr, f, 2.2);
        cairo_line_to(cr, f * 1.1, 6.4);
    }
    SetColor(cr, Hex(0x8a6a78), 0.75);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    cairo_restore(cr);
}
}  // namespace caldrin

// Where each Caldrin is drawn, for the listing the tests read: his face's
// middle and radius in canvas pixels, and whether he faces us.
thread_local std::function<void(double, double, double, bool)> caldrinProbe;

void NoteCaldrin(cairo_t* cr, double fx, double fy, double r, bool front) {
    if (!caldrinProbe) return;
    double ex = fx + r, ey = fy;
    cairo_user_to_device(cr, &fx, &fy);
    cairo_user_to_device(cr, &ex, &ey);
    caldrinProbe(fx, fy, std::hypot(ex - fx, ey - fy), front);
}

// Caldrin: tall and pale, a hooded cloak stitched with frost. Stands on
// (x, y), h pixels tall; thawing > 0 lets rain run off the cloak. His
// hands rest folded before him, or, with `reading`, hold a letter open at
// his chest.
void Caldrin(Canvas& c, double x, double y, double h, bool facingAway, double thawing = 0, bool reading = false) {
    using namespace caldrin;
    cairo_t* cr = c.cr;
    const double k = h / 200.0;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, k, k);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    RadialGlow(cr, 0, -110, 140, Hex(0xc8e8ff), 0.25);
    scene::NoteFigureBegins();
    // His hem, ragged with frost, is where he meets the ground.
    scene::NoteFoot(cr, -64, -12, 64, 0);
    // Cloak: from under the hood's mantle at the shoulders, a little in at
    // the waist and flaring to a hem ragged with frost.
    auto cloak = [&]() {
        cairo_move_to(cr, -30, -146);
        cairo_curve_to(cr, -42, -142, -44, -120, -42, -96);
        cairo_curve_to(cr, -44, -60, -54, -28, -64, 0);
        for (int i = 0; i <= 16; ++i) cairo_line_to(cr, -64 + i * 8, i % 2 ? -9 : 0);
        cairo_curve_to(cr, 54, -28, 44, -60, 42, -96);
        cairo_curve_to(cr, 44, -120, 42, -142, 30, -146);
        cairo_close_path(cr);
    };
    cloak();
    NoteOutline(cr);
    NoteOutline(cr, solidProbe);
    scene::NoteKneeCloth(cr);
    // Lit from the upper left: a sideways fall from the pale lit side to the
    // shade, and a darker foot.
    cairo_pattern_t* g = cairo_pattern_create_linear(-60, 0, 60, 0);
    AddStop(g, 0, kLit);
    AddStop(g, 0.45, kCloth);
    AddStop(g, 1, Darker(kCloth, 0.45));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    FillFade(cr, -60, 0, kShade, 0, 0.35);
    // Folds falling from under the mantle to the hem, each a shadowed
    // valley beside a lit ridge.
    for (double fx : {-30.0, -14.0, 12.0, 28.0}) {
        cairo_move_to(cr, fx * 0.7, -112);
        cairo_curve_to(cr, fx * 0.75, -70, fx * 1.1, -30, fx * 1.45, -6);
        FoldStroke(cr, kShade, kLit);
    }
    // The stitched frost: a fern of ice climbing from the hem and down each
    // front edge, each sprig a stem with leaves, and a band of it round the
    // hem, so the pattern follows the cloak's shape.
    auto sprig = [&](double sx, double sy, double ang, double len) {
        const double dx = std::cos(ang), dy = std::sin(ang);
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, sx + dx * len, sy + dy * len);
        for (double t : {0.35, 0.6, 0.85}) {
            const double px = sx + dx * len * t, py = sy + dy * len * t, l = len * 0.4 * (1.1 - t);
            for (double side : {-0.7, 0.7}) {
                cairo_move_to(cr, px, py);
                cairo_line_to(cr, px + std::cos(ang + side) * l, py + std::sin(ang + side) * l);
            }
        }
    };
    for (int i = 0; i < 8; ++i) {
        const double hx = -56 + i * 16;
        sprig(hx, -4, -M_PI / 2 + (hx / 64) * 0.5, 16);
    }
    // The front edges' fern shows only from the front.
    for (int i = 0; i < (facingAway ? 0 : 6); ++i) {
        const double yy = -66 + i * 10;
        sprig(-3, yy, M_PI + 0.9 + i * 0.04, 9 + i);
        sprig(3, yy, -0.9 - i * 0.04, 9 + i);
    }
    SetColor(cr, Hex(0xf4faff), 0.8);
    cairo_set_line_width(cr, 1.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    if (!facingAway) {
        // The cloak's two front edges meeting down the middle.
        cairo_move_to(cr, 0, -110);
        cairo_curve_to(cr, 1, -70, -1, -36, 0, -2);
        SetColor(cr, kShade, 0.6);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    cloak();
    SetColor(cr, kInk, 0.85);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // The arms in their wide sleeves: from the shoulder to the elbow at the
    // side, then forward to the hands. From behind they hang at his sides.
    for (double sx : {-1.0, 1.0}) {
        const double ex = sx * 48, ey = facingAway ? -92 : (reading ? -104 : -100);
        const double cx = facingAway ? sx * 46 : sx * (reading ? 24 : 14), cy = facingAway ? -66 : (reading ? -98 : -86);
        cairo_move_to(cr, sx * 34, -138);
        cairo_curve_to(cr, sx * 48, -130, sx * 52, -116, ex, ey);
        cairo_curve_to(cr, ex - sx * 6, ey + 14, cx + sx * 10, cy + 12, cx, cy + 6);
        cairo_line_to(cr, cx - sx * 2, cy - 8);
        cairo_curve_to(cr, cx + sx * 10, cy - 10, ex - sx * 14, ey - 4, ex - sx * 14, ey - 18);
        cairo_curve_to(cr, ex - sx * 16, ey - 30, sx * 30, -128, sx * 22, -136);
        cairo_close_path(cr);
        cairo_pattern_t* sg = cairo_pattern_create_linear(sx * 50, 0, 0, 0);
        AddStop(sg, 0, sx < 0 ? Lighter(kLit, 0.1) : Darker(kCloth, 0.4));
        AddStop(sg, 1, sx < 0 ? kCloth : Darker(kCloth, 0.15));
        FillInked(cr, sg, kInk, 0.85, 1.4);
        // The sleeve's fold at the elbow, and a frosted cuff.
        cairo_move_to(cr, ex - sx * 4, ey - 6);
        cairo_curve_to(cr, ex - sx * 10, ey, ex - sx * 16, ey + 4, ex - sx * 24, ey + 4);
        SetColor(cr, kShade, 0.5);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        // From behind, each hand hangs out of its sleeve, the frosted cuff
        // round its wrist.
        if (facingAway) HangingHand(cr, cx + sx * 0.5, cy + 10, sx);
        cairo_move_to(cr, cx + sx * 2, cy + 6);
        cairo_line_to(cr, cx - sx * 2, cy - 8);
        SetColor(cr, Hex(0xf4faff), 0.85);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // The letter is held below the hood's mantle, so the hands on it show whole.
    if (reading) Letter(cr, 0, -95, 34, -0.1, true);
    if (!facingAway) {
        // Long pale hands: folded over each other, or gripping the letter's sides.
        for (double sx : {-1.0, 1.0}) {
            const double hx = reading ? sx * 17 : sx * 5, hy = reading ? -94 : -84;
            Hand(cr, hx, hy, 4.8, 6.2);
        }
    }
    // The hood, rounded over his head and falling onto his shoulders as a
    // short mantle that hangs over the tops of the sleeves.
    auto hood = [&]() {
        cairo_move_to(cr, 0, -201);
        cairo_curve_to(cr, -17, -201, -27, -189, -27, -170);
        cairo_curve_to(cr, -27, -158, -32, -150, -40, -144);
        cairo_curve_to(cr, -49, -137, -51, -126, -47, -116);
        cairo_curve_to(cr, -32, -108, -14, -106, 0, -108);
        cairo_curve_to(cr, 14, -106, 32, -108, 47, -116);
        cairo_curve_to(cr, 51, -126, 49, -137, 40, -144);
        cairo_curve_to(cr, 32, -150, 27, -158, 27, -170);
        cairo_curve_to(cr, 27, -189, 17, -201, 0, -201);
        cairo_close_path(cr);
    };
    hood();
    cairo_pattern_t* hg = cairo_pattern_create_linear(-40, -190, 40, -120);
    AddStop(hg, 0, kLit);
    AddStop(hg, 0.5, kCloth);
    AddStop(hg, 1, Darker(kCloth, 0.35));
    FillInked(cr, hg, kInk, 0.85, 1.6);
    // The mantle's folds falling from the hood over each shoulder, and the
    // light on the near shoulder's round.
    for (double sx : {-1.0, 1.0}) {
        cairo_move_to(cr, sx * 22, -150);
        cairo_curve_to(cr, sx * 28, -138, sx * 30, -124, sx * 30, -110);
        cairo_move_to(cr, sx * 34, -146);
        cairo_curve_to(cr, sx * 40, -136, sx * 42, -126, sx * 41, -115);
    }
    SetColor(cr, kShade, 0.5);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    RadialGlow(cr, -34, -136, 12, Lighter(kLit, 0.5), 0.45);
    if (facingAway) {
        // From behind: the seam down the back of the hood.
        cairo_move_to(cr, 0, -200);
        cairo_curve_to(cr, 2, -180, 1, -150, 0, -110);
        SetColor(cr, kShade, 0.6);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    } else {
        // The opening: the hood's lit rim round a shadow framing the face.
        Ellipse(cr, 0, -166, 17, 21);
        SetColor(cr, Darker(kShade, 0.2));
        cairo_fill_preserve(cr);
        SetColor(cr, Lighter(kLit, 0.2), 0.8);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        Ellipse(cr, 0, -164, 11.5, 15);
        cairo_pattern_t* fg = cairo_pattern_create_radial(-3.5, -168, 1, 0, -164, 15);
        AddStop(fg, 0, Lighter(kSkin, 0.3));
        AddStop(fg, 0.7, kSkin);
        AddStop(fg, 1, kSkinShade);
        FillInked(cr, fg, Hex(0x5a4050), 0.8, 0.9);
        // The hood's shadow over the brow.
        cairo_save(cr);
        Ellipse(cr, 0, -164, 11.5, 15);
        cairo_clip(cr);
        PaintFade(cr, -180, -170, Darker(kShade, 0.1), 0.55, 0);
        cairo_restore(cr);
        // Pale eyes with ice-blue irises, looking down once he reads; frosted
        // brows; a long nose; a mouth set hard until the thaw.
        const double look = thawing > 0 || reading ? 0.8 : 0;
        for (double ex : {-4.4, 4.4}) {
            Ellipse(cr, ex, -167, 2.8, 1.6);
            SetColor(cr, Hex(0xf8f6fa));
            cairo_fill(cr);
            cairo_arc(cr, ex, -167 + look * 0.6, 1.3, 0, 2 * M_PI);
            SetColor(cr, Hex(0x4a8ac8));
            cairo_fill(cr);
            cairo_arc(cr, ex, -167 + look * 0.6, 0.6, 0, 2 * M_PI);
            SetColor(cr, Hex(0x101828));
            cairo_fill(cr);
            cairo_move_to(cr, ex - 3, -166.6);
            cairo_curve_to(cr, ex - 1.4, -169.2 + look, ex + 1.4, -169.2 + look, ex + 3, -167.2);
            SetColor(cr, Hex(0x2a2a44));
            cairo_set_line_width(cr, 0.9);
            cairo_stroke(cr);
            // The inner ends drawn down in a frown, lifted once he thaws.
            const double inner = thawing > 0 ? -0.8 : 1.1;
            cairo_move_to(cr, ex - 3.2, -171.2 + (ex > 0 ? inner : 0));
            cairo_line_to(cr, ex + 3.2, -171.2 + (ex < 0 ? inner : 0));
            SetColor(cr, Hex(0xe8eef8));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        cairo_move_to(cr, 0.4, -165);
        cairo_curve_to(cr, 1.8, -161.5, 2, -160.4, 0.2, -159.6);
        SetColor(cr, kSkinShade);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
        if (thawing > 0) {
            cairo_move_to(cr, -3.2, -155.6);
            cairo_curve_to(cr, -1.2, -154, 1.2, -154, 3.2, -155.6);
        } else {
            cairo_move_to(cr, -3.2, -155.2);
            cairo_line_to(cr, 3.2, -155.6);
        }
        SetColor(cr, Hex(0x8a5060));
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        for (double ex : {-6.5, 6.5}) RadialGlow(cr, ex, -159, 3.5, Hex(0xff9a9a), 0.2);
    }
    // A few soft glimmers where the light catches the frost on the mantle.
    Rng r(77);
    for (int i = 0; i < 9; ++i) {
        const double a = r.Range(M_PI * 1.05, M_PI * 1.45), rr = r.Range(30, 42);
        RadialGlow(cr, std::cos(a) * rr + 4, -132 - std::sin(a) * rr * -0.3, r.Range(2, 4), Hex(0xffffff), 0.7);
    }
    if (thawing > 0) {
        for (int i = 0; i < 30; ++i) {
            double xx = r.Range(-60, 60), yy = r.Range(-170, -10);
            cairo_move_to(cr, xx, yy);
            cairo_line_to(cr, xx - 2, yy + 12);
        }
        SetColor(cr, Hex(0xd0f0ff), 0.7 * thawing);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    NoteCaldrin(cr, 0, -164, 13, !facingAway);
    if (!facingAway) scene::NoteFace(cr, 0, -164, 14);
    cairo_restore(cr);
}

// A letter, folded, with a red seal; held open when `open`.
void Letter(cairo_t* cr, double x, double y, double w, double tilt, bool open) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, tilt);
    const double h = open ? w * 1.25 : w * 0.62;
    cairo_rectangle(cr, -w / 2, -h / 2, w, h);
    SetColor(cr, Hex(0xf4ead0));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x8a7050), 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (open) {
        for (double ly = -h / 2 + w * 0.18; ly < h / 2 - w * 0.1; ly += w * 0.1) {
            cairo_move_to(cr, -w * 0.38, ly);
            cairo_line_to(cr, w * 0.38 - std::fmod(ly * 7, w * 0.2), ly);
        }
        SetColor(cr, Hex(0x4a3a6a), 0.75);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
    } else {
        cairo_move_to(cr, -w / 2, -h / 2);
        cairo_line_to(cr, 0, h * 0.1);
        cairo_line_to(cr, w / 2, -h / 2);
        SetColor(cr, Hex(0xa08a68), 0.8);
        cairo_stroke(cr);
        cairo_arc(cr, 0, h * 0.1, w * 0.08, 0, 2 * M_PI);
        SetColor(cr, Hex(0xb02a2a));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The current path, flattened, to the outline probe; the path stays.
void NoteOutline(cairo_t* cr, const OutlineProbe& probe) {
    if (!probe) return;
    std::vector<std::pair<double, double>> pts;
    cairo_path_t* path = cairo_copy_path_flat(cr);
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& d = path->data[i];
        if (d.header.type != CAIRO_PATH_MOVE_TO && d.header.type != CAIRO_PATH_LINE_TO) continue;
        double x = path->data[i + 1].point.x, y = path->data[i + 1].point.y;
        cairo_user_to_device(cr, &x, &y);
        if (pts.empty() || std::hypot(x - pts.back().first, y - pts.back().second) > 0.01) pts.emplace_back(x, y);
    }
    cairo_path_destroy(path);
    if (pts.size() > 1 && std::hypot(pts.front().first - pts.back().first, pts.front().second - pts.back().second) < 0.01)
        pts.pop_back();
    probe(pts);
}

void NoteEachOutline(cairo_t* cr, const OutlineProbe& probe) {
    if (!probe) return;
    cairo_path_t* path = cairo_copy_path(cr);
    for (int i = 0; i < path->num_data; i += path->data[i].header.length)
        if (path->data[i].header.type == CAIRO_PATH_MOVE_TO) {
            int j = i + path->data[i].header.length;
            while (j < path->num_data && path->data[j].header.type != CAIRO_PATH_MOVE_TO) j += path->data[j].header.length;
            // A closed piece leaves a lone move to its start behind it.
            if (j - i <= path->data[i].header.length) continue;
            cairo_path_t piece{CAIRO_STATUS_SUCCESS, path->data + i, j - i};
            cairo_new_path(cr);
            cairo_append_path(cr, &piece);
            NoteOutline(cr, probe);
        }
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
}

// A block of ice as it was hacked free, about 150 wide and 118 tall with
// its foot on y 0, over whatever was painted under it: a broken outline,
// three faces lit from the upper left (the top brightest, the right in
// shade), light caught along the edges that face the light and none along
// the others, cracks inside and frost gathered at the foot. An even
// rounded outline with a white rim reads as a card laid over the picture,
// not as ice.
void IceBlock(cairo_t* cr) {
    using P = std::pair<double, double>;
    const P a{-62, -92}, b{-18, -106}, c{30, -100}, d{66, -82}, e{74, -38}, f{62, 6}, g{10, 12}, h{-48, 8},
        i{-74, -22}, j{-76, -64};
    const P p{-50, -74}, q{-8, -70}, r{44, -70}, foot{-4, 11};  // the ridges between the faces
    const auto path = [cr](std::initializer_list<P> pts) {
        bool first = true;
        for (const auto& [x, y] : pts) {
            if (first) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
            first = false;
        }
        cairo_close_path(cr);
    };
    const auto outline = [&] { path({a, b, c, d, e, f, g, h, i, j}); };
    // The body: clear enough that the sack shows through, bluer in depth.
    outline();
    NoteOutline(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(-76, -106, 74, 12);
    AddStop(body, 0, Hex(0xe4f6ff), 0.5);
    AddStop(body, 0.55, Hex(0x8ccaee), 0.3);
    AddStop(body, 1, Hex(0x3a7ab0), 0.5);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // The faces: the top takes the light, the right turns away from it.
    path({a, b, c, d, r, q, p});
    SetColor(cr, Hex(0xf0fbff), 0.55);
    cairo_fill(cr);
    path({q, r, d, e, f, g, foot});
    SetColor(cr, Hex(0x245a8c), 0.22);
    cairo_fill(cr);
    path({j, a, p, q, foot, h, i});
    cairo_pattern_t* left = cairo_pattern_create_linear(-76, 0, -4, 0);
    AddStop(left, 0, Hex(0xd8f0ff), 0.22);
    AddStop(left, 1, Hex(0xa8d8f4), 0.05);
    cairo_set_source(cr, left);
    cairo_fill(cr);
    cairo_pattern_destroy(left);
    // Frost grown thick at the foot and thin up the faces.
    cairo_save(cr);
    outline();
    cairo_clip(cr);
    PaintFade(cr, 12, -40, Hex(0xffffff), 0.55, 0);
    Rng rng(34);
    for (int n = 0; n < 60; ++n) {
        const double x = rng.Range(-74, 72), y = 10 - 60 * rng.Uniform() * rng.Uniform();
        cairo_arc(cr, x, y, rng.Range(0.5, 1.5), 0, 2 * M_PI);
        SetColor(cr, Hex(0xffffff), rng.Range(0.35, 0.8));
        cairo_fill(cr);
    }
    // Cracks deep inside: a dark seam with a bright lip, forking.
    const auto crack = [cr](std::initializer_list<P> pts) {
        for (int pass = 0; pass < 2; ++pass) {
            bool first = true;
            for (const auto& [x, y] : pts) {
                if (first) cairo_move_to(cr, x + pass * 0.7, y + pass * 0.5);
                else cairo_line_to(cr, x + pass * 0.7, y + pass * 0.5);
                first = false;
            }
            SetColor(cr, pass ? Hex(0x1e4a78) : Hex(0xffffff), pass ? 0.35 : 0.55);
            cairo_set_line_width(cr, pass ? 0.6 : 0.8);
            cairo_stroke(cr);
        }
    };
    crack({{18, -62}, {24, -48}, {21, -40}, {33, -27}, {29, -12}});
    crack({{33, -27}, {47, -22}, {55, -25}});
    crack({{-42, -56}, {-35, -44}, {-38, -33}, {-30, -18}});
    crack({{-35, -44}, {-24, -41}});
    crack({{-66, -40}, {-58, -36}, {-60, -28}});
    cairo_restore(cr);
    // Light along the edges facing it, strongest on the top's front ridge;
    // the edges turned away take a dark line, and none an even rim.
    const auto edge = [cr](P from, P to, RGB col, double alpha, double width) {
        cairo_move_to(cr, from.first, from.second);
        cairo_line_to(cr, to.first, to.second);
        SetColor(cr, col, alpha);
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    };
    for (auto [from, to] : {std::pair{g, f}, {f, e}, {e, d}, {h, g}}) edge(from, to, Hex(0x1a3e66), 0.55, 1.1);
    edge(i, h, Hex(0x5a8ab8), 0.5, 1);
    edge(j, i, Hex(0xe8f8ff), 0.55, 1.1);
    edge(a, j, Hex(0xffffff), 0.7, 1.3);
    edge(a, b, Hex(0xffffff), 0.8, 1.4);
    edge(b, c, Hex(0xffffff), 0.7, 1.2);
    edge(c, d, Hex(0xe8f8ff), 0.55, 1);
    edge(p, q, Hex(0xffffff), 0.9, 1.6);
    edge(q, r, Hex(0xffffff), 0.75, 1.3);
    edge(r, d, Hex(0xd8f0ff), 0.5, 1);
    edge(a, p, Hex(0xffffff), 0.6, 1);
    edge(q, foot, Hex(0xf0faff), 0.45, 0.9);
    // Glints where the facets meet the light, and a sheen down the left face.
    for (auto [x, y, rad] : {std::tuple{-8.0, -70.0, 7.0}, {-18.0, -106.0, 5.0}, {-62.0, -92.0, 4.0}}) {
        RadialGlow(cr, x, y, rad * 1.8, Hex(0xffffff), 0.6);
        Star(cr, x, y, rad, rad * 0.18, 4);
        SetColor(cr, Hex(0xffffff), 0.85);
        cairo_fill(cr);
    }
    cairo_move_to(cr, -60, -62);
    cairo_line_to(cr, -48, -66);
    cairo_line_to(cr, -56, -12);
    cairo_line_to(cr, -64, -10);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xffffff), 0.16);
    cairo_fill(cr);
}

// A sack of letters, either frozen in a block of ice or held up.
void LetterSack(Canvas& c, double x, double y, double s, bool iced) {
    cairo_t* cr = c.cr;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    if (iced) {
        // The block's shadow on the floor, cast down and away from the light.
        Ellipse(cr, 8, 9, 86, 9);
        SetColor(cr, Hex(0x000000), 0.3);
        cairo_fill(cr);
    }
    // The letters crowd out of the sack's mouth; all of them stay below the
    // ridge of the block's top face, so they read as inside the ice.
    for (int i = 0; i < 5; ++i) Letter(cr, -20 + i * 10, -56 - (i % 2) * 3, 20, -0.3 + i * 0.15, false);
    // A round sack gathered at the neck, its mouth frilled open.
    const auto sack = [cr] {
        cairo_move_to(cr, -40, 0);
        cairo_curve_to(cr, -54, -24, -40, -42, -12, -44);
        cairo_curve_to(cr, -8, -45, -8, -48, -10, -50);
        cairo_curve_to(cr, -16, -52, -20, -56, -18, -58);
        for (int k = 0; k < 6; ++k) {
            const double x0 = -18 + k * 6;
            cairo_curve_to(cr, x0 + 2, -54, x0 + 4, -54, x0 + 6, k % 2 ? -58 : -55);
        }
        cairo_curve_to(cr, 20, -56, 16, -52, 10, -50);
        cairo_curve_to(cr, 8, -48, 8, -45, 12, -44);
        cairo_curve_to(cr, 40, -42, 54, -24, 40, 0);
        cairo_curve_to(cr, 14, 4, -14, 4, -40, 0);
        cairo_close_path(cr);
    };
    sack();
    cairo_pattern_t* g = cairo_pattern_create_linear(-45, -40, 45, 0);
    AddStop(g, 0, Hex(0xd8b888));
    AddStop(g, 0.5, Hex(0xa88458));
    AddStop(g, 1, Hex(0x6a4a2c));
    FillInked(cr, g, Hex(0x4a3018), 0.7, 1.2);
    // Folds drawn up towards the neck by the cord.
    for (double fx : {-22.0, -6.0, 12.0, 28.0}) {
        cairo_move_to(cr, fx * 0.3, -44);
        cairo_curve_to(cr, fx * 0.7, -34, fx, -20, fx * 1.1, -6);
        SetColor(cr, Hex(0x5a3a1e), 0.45);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // The cord round the neck, knotted, its ends hanging.
    cairo_move_to(cr, -11, -47);
    cairo_curve_to(cr, -4, -45, 4, -45, 11, -47);
    SetColor(cr, Hex(0x5a3a20));
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
    cairo_arc(cr, 4, -46, 2.4, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, 4, -45);
    cairo_curve_to(cr, 6, -40, 3, -36, 6, -32);
    cairo_move_to(cr, 5, -45);
    cairo_curve_to(cr, 10, -41, 10, -37, 13, -35);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    if (iced) IceBlock(cr);
    // Carried, not frozen: a hand may hold it, so its box is told.
    if (heldProbe && !iced) {
        sack();
        double x0, y0, x1, y1;
        cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
        cairo_new_path(cr);
        cairo_user_to_device(cr, &x0, &y0);
        cairo_user_to_device(cr, &x1, &y1);
        heldProbe("sack", std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
    }
    cairo_restore(cr);
}

// Tobble the archivist: a badger in a waistcoat with round glasses, short
// legs and forepaws held a little out from his sides. Stands on (x, y),
// s = scale (1: 120 px). Lit from the upper left like everyone else.
void Badger(Canvas& c, double x, double y, double s) {
    cairo_t* cr = c.cr;
    scene::NoteFigureBegins();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    // Body, arms and legs as one outline, round from the nape: the arms
    // stand off the body below the armpits and the legs part below the hips.
    const auto half = [cr](double sx) {
        if (sx > 0) cairo_move_to(cr, 0, -90);
        const auto seg = [cr](std::initializer_list<double> v) {
            const double* p = v.begin();
            cairo_curve_to(cr, p[0], p[1], p[2], p[3], p[4], p[5]);
        };
        if (sx > 0) {
            seg({14, -90, 24, -88, 30, -82});    // shoulder
            seg({38, -76, 46, -62, 50, -46});    // upper arm
            seg({54, -36, 50, -30, 44, -31});    // forepaw
            seg({40, -40, 36, -54, 33, -63});    // inside of the arm, up to the armpit
            seg({38, -50, 38, -30, 27, -17});    // flank down to the hip
            seg({27, -10, 28, -4, 29, 0});       // outside of the leg
            seg({24, 3, 14, 3, 10, 0});          // hind foot
            seg({10, -6, 8, -12, 0, -13});       // inside of the leg, to the fork
        } else {
            seg({-8, -12, -10, -6, -10, 0});
            seg({-14, 3, -24, 3, -29, 0});
            seg({-28, -4, -27, -10, -27, -17});
            seg({-38, -30, -38, -50, -33, -63});
            seg({-36, -54, -40, -40, -44, -31});
            seg({-50, -30, -54, -36, -50, -46});
            seg({-46, -62, -38, -76, -30, -82});
            seg({-24, -88, -14, -90, 0, -90});
            cairo_close_path(cr);
        }
    };
    const auto outline = [&] {
        half(1);
        half(-1);
    };
    outline();
    NoteOutline(cr, creatureProbe);
    cairo_pattern_t* fur = cairo_pattern_create_linear(-50, -80, 50, 0);
    AddStop(fur, 0, Hex(0x6a6468));
    AddStop(fur, 0.5, Hex(0x48434a));
    AddStop(fur, 1, Hex(0x242226));
    FillInked(cr, fur, Hex(0x141214), 0.8, 1.6);
    // The waistcoat over the chest, its shade on the far side, and the legs
    // and paws darker than the coat, as a badger's are.
    cairo_save(cr);
    outline();
    cairo_clip(cr);
    Poly(cr, {-24, -86, 24, -86, 31, -18, 0, -22, -31, -18});
    cairo_pattern_t* vest = cairo_pattern_create_linear(-30, -80, 30, -20);
    AddStop(vest, 0, Hex(0x3a8a62));
    AddStop(vest, 1, Hex(0x1e4e36));
    FillInked(cr, vest, Hex(0x10301e), 0.7, 1.2);
    Poly(cr, {-4, -86, 4, -86, 0, -60});
    SetColor(cr, Hex(0xeee6d6));
    cairo_fill(cr);
    cairo_rectangle(cr, -40, -18, 80, 24);
    SetColor(cr, Hex(0x141216), 0.55);
    cairo_fill(cr);
    for (double sx : {-1.0, 1.0}) {
        Ellipse(cr, sx * 47, -36, 8, 7);
        SetColor(cr, Hex(0x141216), 0.5);
        cairo_fill(cr);
    }
    // Light down the near flank and along the top of the near arm.
    cairo_move_to(cr, -30, -80);
    cairo_curve_to(cr, -40, -70, -46, -58, -48, -46);
    SetColor(cr, Hex(0xb0aab0), 0.45);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, 0, -54 + i * 12, 2.2, 0, 2 * M_PI);
        SetColor(cr, Hex(0xe8c060));
        cairo_fill(cr);
    }
    // Claws on the forepaws and the hind feet.
    for (double sx : {-1.0, 1.0})
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(cr, sx * (44 + k * 3), -31 + (k == 1 ? 1 : 0));
            cairo_line_to(cr, sx * (44 + k * 3), -27);
            cairo_move_to(cr, sx * (13 + k * 6), 1.5);
            cairo_line_to(cr, sx * (13 + k * 6), 4);
        }
    SetColor(cr, Hex(0xe6e0d0));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Head: grey, wedge-shaped towards the nose, with round ears; a white
    // stripe from the nose over the crown between two black bands that run
    // through the eyes, white cheeks below them.
    for (double sx : {-1.0, 1.0}) {
        cairo_arc(cr, sx * 24, -124, 7, 0, 2 * M_PI);
        SetColor(cr, Hex(0x2a282c));
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0xf0ede8));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    const auto head = [cr] {
        cairo_move_to(cr, 0, -134);
        cairo_curve_to(cr, 22, -134, 32, -118, 30, -104);
        cairo_curve_to(cr, 28, -94, 12, -84, 0, -82);
        cairo_curve_to(cr, -12, -84, -28, -94, -30, -104);
        cairo_curve_to(cr, -32, -118, -22, -134, 0, -134);
        cairo_close_path(cr);
    };
    head();
    cairo_pattern_t* grey = cairo_pattern_create_linear(-30, -130, 30, -84);
    AddStop(grey, 0, Hex(0xb8b4b8));
    AddStop(grey, 1, Hex(0x6a666c));
    FillInked(cr, grey, Hex(0x141214), 0.8, 1.4);
    cairo_save(cr);
    head();
    cairo_clip(cr);
    for (double sx : {-1.0, 1.0}) {
        // The cheek, white.
        Ellipse(cr, sx * 20, -96, 12, 10);
        SetColor(cr, Hex(0xf0ede8));
        cairo_fill(cr);
        // The band through the eye, from the ear down to the muzzle.
        cairo_move_to(cr, sx * 5, -136);
        cairo_curve_to(cr, sx * 12, -120, sx * 12, -100, sx * 5, -86);
        cairo_line_to(cr, sx * 14, -88);
        cairo_curve_to(cr, sx * 24, -102, sx * 26, -122, sx * 20, -136);
        cairo_close_path(cr);
        SetColor(cr, Hex(0x1a1a1e));
        cairo_fill(cr);
    }
    // The white stripe down the middle of the face.
    cairo_move_to(cr, -5, -136);
    cairo_curve_to(cr, -7, -116, -5, -96, -3, -86);
    cairo_line_to(cr, 3, -86);
    cairo_curve_to(cr, 5, -96, 7, -116, 5, -136);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xf6f3ee));
    cairo_fill(cr);
    // The far side of the head in shade.
    Ellipse(cr, 26, -104, 14, 30);
    SetColor(cr, Hex(0x000000), 0.18);
    cairo_fill(cr);
    cairo_restore(cr);
    for (double sx : {-1.0, 1.0}) {
        // Glasses.
        cairo_arc(cr, sx * 11, -106, 7.5, 0, 2 * M_PI);
        SetColor(cr, Hex(0xe0f0ff), 0.3);
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0xc89a30));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, sx * 11, -106, 2.5, 0, 2 * M_PI);
        SetColor(cr, Hex(0x101010));
        cairo_fill(cr);
        cairo_arc(cr, sx * 11 - 1, -107, 0.9, 0, 2 * M_PI);
        SetColor(cr, Hex(0xffffff), 0.9);
        cairo_fill(cr);
    }
    cairo_move_to(cr, -3.5, -106);
    cairo_line_to(cr, 3.5, -106);
    SetColor(cr, Hex(0xc89a30));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Ellipse(cr, 0, -86, 5, 4);
    SetColor(cr, Hex(0x101010));
    cairo_fill(cr);
    cairo_arc(cr, -1.5, -87.5, 1.2, 0, 2 * M_PI);
    SetColor(cr, Hex(0xffffff), 0.6);
    cairo_fill(cr);
    scene::NoteFace(cr, 0, -106, 28);
    cairo_restore(cr);
}

// The Quiet Crown: a ring of ice spires round an oval; back spires are
// painted before whatever stands inside, front ones after.
// Whether a spire with its foot's middle at (x, y), hh tall and w wide
// either side, stands in front of any of the boxes (a pixel to spare for
// its rim). Its rows widen towards the foot, so the lowest row it shares
// with a box is where it reaches furthest across it.
bool SpireMeets(double x, double y, double hh, double w, const std::vector<ClearBox>& boxes) {
    constexpr double kRim = 1.5;
    for (const auto& [l, t, r, b] : boxes) {
        const double row = std::min(b + kRim, y);
        if (row <= y - hh || t - kRim >= y) continue;
        const double up = (y - row) / hh;
        if (x - w + 0.85 * w * up < r + kRim && x + w - 1.15 * w * up > l - kRim) return true;
    }
    return false;
}

// Near spires that would stand in front of a box in `keepClear` are
// painted shorter, down to a stub; one that would hide it even then is
// left out, so what stands inside the crown shows between them.
void IceSpires(Canvas& c, double cx, double cy, double rx, double ry, double h, bool front, uint32_t seed,
               const std::vector<ClearBox>& keepClear = {}) {
    cairo_t* cr = c.cr;
    Rng r(seed);
    std::vector<std::pair<double, double>> spires;
    for (int i = 0; i < 22; ++i) spires.push_back({-M_PI + i * 2 * M_PI / 22 + r.Range(-0.05, 0.05), r.Range(0.6, 1.1)});
    std::sort(spires.begin(), spires.end(),
              [](const auto& p, const auto& q) { return std::sin(p.first) < std::sin(q.first); });
    for (auto [a, t] : spires) {
        bool near = std::sin(a) > 0;
        if (near != front) continue;
        double x = cx + std::cos(a) * rx, y = cy + std::sin(a) * ry;
        double hh = h * t * (0.8 + 0.3 * (std::sin(a) + 1) / 2);
        const double whole = hh;
        while (hh > whole * 0.25 && SpireMeets(x, y, hh, hh * 0.22, keepClear)) hh *= 0.9;
        if (SpireMeets(x, y, hh, hh * 0.22, keepClear)) continue;
        const double w = hh * 0.22;
        if (ringProbe) ringProbe("spire", {x - w, y, x - w * 0.15, y - hh, x + w, y});
        cairo_move_to(cr, x - w, y);
        cairo_line_to(cr, x - w * 0.15, y - hh);
        cairo_line_to(cr, x + w, y);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(x - w, 0, x + w, 0);
        AddStop(g, 0, Hex(0xf4fcff), 0.95);
        AddStop(g, 0.45, Hex(0xa8d8f4), 0.9);
        AddStop(g, 1, Hex(0x4a7aa8), 0.95);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        SetColor(cr, Hex(0xffffff), 0.5);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

// Velmora as a painted map: parchment, hills, the sea, and a road running
// from Hearthmere to the circle in the north.
void MapOfVelmora(Canvas& c, uint32_t seed) {
    cairo_t* cr = c.cr;
    WoodFill(c, 0, 0, c.w, c.h, pal::woodDark, seed);
    ParchmentSheet(c, 90, 40, 620, 330, seed + 1);
    // The sea on the right, drawn in soft blue washes.
    cairo_move_to(cr, 560, 50);
    cairo_curve_to(cr, 520, 140, 600, 220, 540, 360);
    cairo_line_to(cr, 700, 360);
    cairo_line_to(cr, 700, 50);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x5a8ab0), 0.35);
    cairo_fill_preserve(cr);
    cairo_new_path(cr);
    // The coast inked, and waves marked out at sea.
    cairo_move_to(cr, 560, 50);
    cairo_curve_to(cr, 520, 140, 600, 220, 540, 360);
    SetColor(cr, Hex(0x3a5a7a), 0.6);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    Rng r(seed);
    const RGB ink = Hex(0x6a5030);
    for (int i = 0; i < 12; ++i) {
        const double x = r.Range(600, 690), y = r.Range(70, 350);
        if (std::hypot(x - 640, y - 110) < 40 || std::hypot(x - 600, y - 250) < 40) continue;
        cairo_move_to(cr, x - 8, y);
        cairo_curve_to(cr, x - 5, y - 4, x - 1, y - 4, x, y);
        cairo_curve_to(cr, x + 1, y - 4, x + 5, y - 4, x + 8, y);
        SetColor(cr, Hex(0x3a5a7a), 0.55);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // Drowned Ostrel: its towers and roofs faint under the water, ringed by
    // ripples.
    for (const auto& [tx, ty, th] : {std::array<double, 3>{584, 262, 26}, {600, 256, 36}, {616, 264, 22}, {628, 260, 14}}) {
        Poly(cr, {tx - 5, ty, tx - 4, ty - th, tx, ty - th - 9, tx + 4, ty - th, tx + 5, ty});
        SetColor(cr, Hex(0x3a5a7a), 0.45);
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0x2a4058), 0.5);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    for (double rr : {34.0, 44.0}) {
        Ellipse(cr, 606, 258, rr, rr * 0.35);
        SetColor(cr, Hex(0x3a5a7a), 0.35);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // Willowfen's marsh round the road's first miles: tufts of reeds over
    // little strokes of water.
    for (int i = 0; i < 16; ++i) {
        const double x = r.Range(180, 340), y = r.Range(300, 352);
        for (int b = -2; b <= 2; ++b) {
            cairo_move_to(cr, x + b * 1.5, y);
            cairo_line_to(cr, x + b * 3.5, y - 9 + std::abs(b) * 2);
        }
        SetColor(cr, Hex(0x4a6a3a), 0.7);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
        cairo_move_to(cr, x - 9, y + 3);
        cairo_line_to(cr, x - 2, y + 3);
        cairo_move_to(cr, x + 3, y + 3);
        cairo_line_to(cr, x + 9, y + 3);
        SetColor(cr, Hex(0x3a5a7a), 0.5);
        cairo_stroke(cr);
    }
    // The hill country the road winds through, each hill washed in a
    // green-brown so it reads as ground and not as a stroke of the pen, and
    // shaded on its far side with hatching.
    for (int i = 0; i < 22; ++i) {
        const double x = r.Range(300, 520), y = r.Range(120, 300), s = r.Range(0.8, 1.4);
        cairo_move_to(cr, x - 14 * s, y);
        cairo_curve_to(cr, x - 7 * s, y - 15 * s, x + 7 * s, y - 15 * s, x + 14 * s, y);
        cairo_pattern_t* wash = cairo_pattern_create_linear(x - 14 * s, 0, x + 14 * s, 0);
        AddStop(wash, 0, Hex(0xa8b070), 0.45);
        AddStop(wash, 1, Hex(0x8a7a48), 0.5);
        cairo_set_source(cr, wash);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(wash);
        SetColor(cr, ink, 0.65);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        for (int h = 0; h < 3; ++h) {
            const double hx = x + (3 + h * 3.5) * s;
            cairo_move_to(cr, hx, y - (9 - h * 2.5) * s);
            cairo_line_to(cr, hx - 2 * s, y - 1);
        }
        SetColor(cr, ink, 0.4);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // Pines towards the north, where the snow begins.
    for (int i = 0; i < 14; ++i) {
        const double x = r.Range(140, 330), y = r.Range(90, 200);
        if (std::hypot(x - 250, y - 80) < 40) continue;
        Poly(cr, {x, y - 12, x + 5, y, x - 5, y});
        SetColor(cr, Hex(0x3a5a40), 0.55);
        cairo_fill(cr);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y + 3);
        SetColor(cr, ink, 0.6);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // The road, dashed, with a dot for each place.
    const double pts[][2] = {{160, 320}, {230, 290}, {300, 300}, {360, 250}, {450, 260},
                             {520, 200}, {470, 150}, {380, 140}, {300, 110}, {250, 80}};
    cairo_move_to(cr, pts[0][0], pts[0][1]);
    for (size_t i = 1; i < std::size(pts); ++i) {
        const double* p0 = pts[i - 1];
        const double* p1 = pts[i];
        cairo_curve_to(cr, (p0[0] * 2 + p1[0]) / 3, p0[1] - 15, (p0[0] + p1[0] * 2) / 3, p1[1] + 15, p1[0], p1[1]);
    }
    const double dash[] = {8, 6};
    cairo_set_dash(cr, dash, 2, 0);
    SetColor(cr, Hex(0x8a2a1a), 0.85);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    for (size_t i = 0; i < std::size(pts); ++i) {
        cairo_arc(cr, pts[i][0], pts[i][1], i == 0 || i + 1 == std::size(pts) ? 7 : 4.5, 0, 2 * M_PI);
        SetColor(cr, i + 1 == std::size(pts) ? Hex(0x4a6ad0) : Hex(0x6a3a1a));
        cairo_fill(cr);
    }
    // The circle in the north: a ring of standing stones round the frost
    // that holds it; and a compass rose.
    for (int i = 0; i < 9; ++i) {
        const double a = i * 2 * M_PI / 9, sx = 250 + std::cos(a) * 26, sy = 80 + std::sin(a) * 13;
        Poly(cr, {sx - 3, sy + 3, sx - 2.5, sy - 6, sx, sy - 8, sx + 2.5, sy - 6, sx + 3, sy + 3});
        SetColor(cr, Hex(0x6a6a72), 0.85);
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0x3a3a40), 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    SnowSeal(cr, 250, 80, 12, Hex(0x3a5a9a), 0.8);
    Star(cr, 640, 110, 30, 8, 4);
    SetColor(cr, Hex(0x8a6a3a), 0.8);
    cairo_fill(cr);
    cairo_arc(cr, 640, 110, 6, 0, 2 * M_PI);
    SetColor(cr, Hex(0xd0a040));
    cairo_fill(cr);
    // A lantern lying on its side on the map by the road's start, lit:
    // a pointed cap, glass in a frame of four bars, a broad foot.
    RadialGlow(cr, 150, 338, 70, Hex(0xffd080), 0.5);
    cairo_save(cr);
    cairo_translate(cr, 138, 340);
    cairo_rotate(cr, -1.25);
    Ellipse(cr, 0, 0, 17, 14);
    SetColor(cr, Hex(0x000000), 0.15);
    cairo_fill(cr);
    Poly(cr, {0, -24, 10, -14, 8, -13, 10, 10, 12, 12, -12, 12, -10, 10, -8, -13, -10, -14});
    NoteOutline(cr);
    SetColor(cr, Hex(0x3a2a20));
    cairo_fill(cr);
    Poly(cr, {-6, -11, 6, -11, 7.5, 9, -7.5, 9});
    cairo_pattern_t* glass = cairo_pattern_create_radial(0, 0, 1, 0, 0, 12);
    AddStop(glass, 0, Hex(0xfff4c0));
    AddStop(glass, 1, Hex(0xf0a040));
    cairo_set_source(cr, glass);
    cairo_fill(cr);
    cairo_pattern_destroy(glass);
    cairo_move_to(cr, 0, -11);
    cairo_line_to(cr, 0, 9);
    SetColor(cr, Hex(0x3a2a20), 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_arc(cr, 0, -28, 4, 0, 2 * M_PI);
    SetColor(cr, Hex(0x3a2a20));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A clock face on a tower, hands at midnight (or chiming: golden glow).
void ClockFace(cairo_t* cr, double cx, double cy, double r, bool chiming) {
    if (chiming) RadialGlow(cr, cx, cy, r * 4, Hex(0xffd890), 0.6);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    SetColor(cr, chiming ? Hex(0xfff0c0) : Hex(0xd8d0c0));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x4a3a2a));
    cairo_set_line_width(cr, r * 0.12);
    cairo_stroke(cr);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.75, cy + std::sin(a) * r * 0.75);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.9, cy + std::sin(a) * r * 0.9);
    }
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 0.75);
    cairo_move_to(cr, cx + 1, cy);
    cairo_line_to(cr, cx + 1, cy - r * 0.55);
    cairo_set_line_width(cr, r * 0.1);
    cairo_stroke(cr);
}

// Ostrel's clock set into the top of a tower of the scene library, over its
// upper window: the library's tower rises 150 + 30 * variant above its foot
// before its battlements, and is 32 across there.
void TowerClock(Canvas& c, const Element& tower, bool chiming) {
    const double k = tower.scale * c.w / 800.0, body = 150 + 30 * tower.variant;
    ClockFace(c.cr, tower.x * c.w, tower.y * c.h - (body - 27) * k, 14 * k, chiming);
}

// A drowned tower of Ostrel awake again: three windows to a floor, lit warm,
// from under its top window down to over its door, with the glow of its
// rooms on the stone round them; none lower than `clear` (the picture's y),
// where a nearer thing stands before the tower. The lit body goes to the
// listing.
void LitTower(Canvas& c, const Element& t, double clear) {
    cairo_t* cr = c.cr;
    const double k = t.scale * c.w / 800.0, x = t.x * c.w, foot = t.y * c.h, body = 150 + 30 * t.variant;
    const double top = foot - (body - 40) * k, bottom = foot - 24 * k;
    RadialGlow(cr, x, (top + std::min(bottom, clear)) / 2, 34 * k, Hex(0xffb050), 0.35);
    for (double y = top; y + 12 * k <= bottom; y += 19 * k) {
        if (y + 12 * k > clear) break;
        for (const double dx : {-12.5, -3.5, 5.5}) {
            cairo_rectangle(cr, x + dx * k, y, 7 * k, 12 * k);
            cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + 12 * k);
            AddStop(g, 0, Hex(0xffe6a0));
            AddStop(g, 1, Hex(0xffb850));
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            // The mullion and the sill, dark against the light.
            cairo_move_to(cr, x + (dx + 3.5) * k, y);
            cairo_line_to(cr, x + (dx + 3.5) * k, y + 12 * k);
            cairo_move_to(cr, x + dx * k, y + 12 * k);
            cairo_line_to(cr, x + (dx + 7) * k, y + 12 * k);
            SetColor(cr, Hex(0x3a2a28), 0.7);
            cairo_set_line_width(cr, 0.9 * k);
            cairo_stroke(cr);
        }
    }
    if (litProbe) litProbe("city", x - 14 * k, top, x + 14 * k, bottom);
}

// The light of the awake city on the still water: a warm glow along the
// foot of each tower and ruin, and its lit windows drawn out on the water
// under it in broken streaks, fading as they come nearer.
void CityLightOnWater(Canvas& c, const std::vector<Element>& buildings) {
    cairo_t* cr = c.cr;
    Rng r(2020);
    for (const Element& e : buildings) {
        const double k = e.scale * c.w / 800.0, x = e.x * c.w, foot = e.y * c.h;
        const bool tower = e.kind == Kind::Tower;
        const double half = (tower ? 16 : 50) * k;
        RadialGlow(cr, x, foot, (tower ? 60 : 80) * k, Hex(0xffb050), 0.45);
        for (double y = foot + 3; y < foot + (tower ? 110 : 60) * k; y += r.Range(3.5, 6)) {
            const double t = (y - foot) / ((tower ? 110 : 60) * k);
            const double w = half * r.Range(0.5, 1.1) * (1 - 0.4 * t);
            const double cx = x + r.Range(-4, 4) * k;
            cairo_move_to(cr, cx - w, y);
            cairo_line_to(cr, cx + w, y);
            SetColor(cr, Hex(0xffd080), 0.75 * (1 - t));
            cairo_set_line_width(cr, r.Range(1.2, 2.4));
            cairo_stroke(cr);
        }
    }
}

// The outline of a ribbon along the line `mid`, as far as `end` (a share of
// the way along): `half(i, t, dx)` gives its half-width at point i, t of the
// way along, where the line heads dx across (its unit direction's x).
void Ribbon(cairo_t* cr, const std::vector<std::pair<double, double>>& mid, double end,
            const std::function<double(size_t, double, double)>& half) {
    std::vector<std::pair<double, double>> left, right;
    const size_t m = mid.size();
    for (size_t i = 0; i < m; ++i) {
        const double t = static_cast<double>(i) / (m - 1);
        if (t > end) break;
        const auto& [px, py] = mid[i];
        const auto& q = mid[std::min(i + 1, m - 1)];
        const auto& o = mid[i > 0 ? i - 1 : 0];
        double dx = q.first - o.first, dy = q.second - o.second;
        const double len = std::max(std::hypot(dx, dy), 1e-6);
        dx /= len, dy /= len;
        const double h = half(i, t, dx);
        left.emplace_back(px - dy * h, py + dx * h);
        right.emplace_back(px + dy * h, py - dx * h);
    }
    if (left.empty()) return;
    cairo_move_to(cr, left[0].first, left[0].second);
    for (const auto& [x, y] : left) cairo_line_to(cr, x, y);
    for (size_t i = right.size(); i-- > 0;) cairo_line_to(cr, right[i].first, right[i].second);
    cairo_close_path(cr);
}

// A course of lava through the given points (canvas pixels), drawn smooth
// through them: molten down its middle, crusted dark along its banks,
// widening from w0 at its head to w1 at its foot as it comes nearer. When
// it `cools`, its last stretch crusts over and goes dull, as a flow's tongue
// does where it stops. Its glow lights the rock about it; the course and
// the glow's width go to the lava probe. Zigzags of even width read as
// lightning lying on the ground, not as something that flows. A `cold`
// course stopped long ago: a channel of black rock, ropy and cracked, with
// no light in it at all.
void LavaCourse(cairo_t* cr, const std::vector<std::pair<double, double>>& through, double w0, double w1, bool cools,
                uint32_t seed, bool cold = false) {
    using P = std::pair<double, double>;
    // The middle line, smooth through every point.
    const std::vector<P> mid = CurveThrough(through, 10);
    const size_t m = mid.size();
    // Its banks swell and pinch where the lava pooled or squeezed through.
    Rng r(seed);
    const double ph0 = r.Range(0, 6.3), ph1 = r.Range(0, 6.3);
    // A band along the middle line, `share` of the course's width at each
    // point, ending in a point at `end` (a share of the way along).
    const auto band = [&](double share, double end) {
        Ribbon(cr, mid, end, [&](size_t i, double t, double) {
            const double taper = std::clamp((end - t) / 0.12, 0.0, 1.0) * std::min(1.0, 0.35 + t * 8);
            const double swell = 1 + 0.22 * std::sin(ph0 + i * 0.45) + 0.12 * std::sin(ph1 + i * 1.3);
            return (w0 + (w1 - w0) * t) * share * swell * std::sqrt(taper) / 2;
        });
    };
    if (cold) {
        band(1.5, 1.0);
        SetColor(cr, Hex(0x141016), 0.95);
        cairo_fill(cr);
        band(1.0, 0.98);
        SetColor(cr, Hex(0x2c2630), 0.95);
        cairo_fill(cr);
        band(0.35, 0.95);
        SetColor(cr, Hex(0x4a4452), 0.5);
        cairo_fill(cr);
        // Ropes and cracks across the crust where it set as it ran.
        for (size_t i = 2; i + 2 < m; i += 3) {
            const double t = static_cast<double>(i) / (m - 1), w = (w0 + (w1 - w0) * t) * 0.45;
            const auto& [px, py] = mid[i];
            const auto& [qx, qy] = mid[i + 1];
            const double len = std::max(std::hypot(qx - px, qy - py), 1e-6);
            const double nx = -(qy - py) / len, ny = (qx - px) / len;
            cairo_move_to(cr, px - nx * w, py - ny * w);
            cairo_curve_to(cr, px + (qx - px) * 0.6, py + (qy - py) * 0.6, px + (qx - px) * 0.6, py + (qy - py) * 0.6,
                           px + nx * w, py + ny * w);
        }
        SetColor(cr, Hex(0x5a5464), 0.5);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
        return;
    }
    const double molten = cools ? 0.72 : 1.0;
    // The glow on the rock: widest where the course runs widest.
    constexpr double kGlow = 2.6;
    scene::NoteLava(mid, w1 * kGlow * 1.34);
    for (const auto& [share, alpha] : {std::pair{kGlow, 0.16}, std::pair{kGlow * 0.6, 0.2}}) {
        cairo_push_group(cr);
        band(share, molten + 0.1);
        SetColor(cr, Hex(0xff5a14));
        cairo_fill(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    // The crust along its banks, and over its tongue where it cools; the
    // lava shows red through it where it meets the molten flow.
    band(1.5, 1.0);
    SetColor(cr, Hex(0x3a1a12), 0.95);
    cairo_fill(cr);
    band(1.15, std::min(1.0, molten + 0.06));
    SetColor(cr, Hex(0xa8320e), 0.9);
    cairo_fill(cr);
    // The molten flow, hotter down its middle.
    band(0.9, molten);
    SetColor(cr, Hex(0xf0641a));
    cairo_fill(cr);
    band(0.5, molten - 0.03);
    SetColor(cr, Hex(0xffa030));
    cairo_fill(cr);
    band(0.16, molten - 0.08);
    SetColor(cr, Hex(0xfff0b0), 0.85);
    cairo_fill(cr);
    // Plates of crust riding on it, broken apart where it runs fastest.
    for (int i = 0; i < static_cast<int>(m) / 2; ++i) {
        const size_t at = static_cast<size_t>(r.Range(0.05, molten * 0.95) * (m - 1));
        const double t = static_cast<double>(at) / (m - 1), w = w0 + (w1 - w0) * t;
        const P& p = mid[at];
        const P& q = mid[std::min(at + 1, m - 1)];
        cairo_save(cr);
        cairo_translate(cr, p.first + r.Range(-0.25, 0.25) * w, p.second + r.Range(-0.2, 0.2) * w);
        cairo_rotate(cr, std::atan2(q.second - p.second, q.first - p.first) + r.Range(-0.5, 0.5));
        const double a = w * r.Range(0.15, 0.35), b = w * r.Range(0.08, 0.18);
        Poly(cr, {-a, -b * 0.4, -a * 0.3, -b, a * 0.6, -b * 0.7, a, b * 0.2, a * 0.2, b, -a * 0.7, b * 0.8});
        cairo_restore(cr);
        SetColor(cr, Hex(0x4a1c10), r.Range(0.5, 0.8));
        cairo_fill(cr);
    }
}

// Emberpeak's lava, laid where nobody stands: three flows pour from the
// crater down the cone, two of them cooling to a stop on its flanks and the
// third running on behind the forge; past the forge it comes on across the
// ground in a channel, and another runs down the far left, so the middle
// ground where the keeper and the apprentice stand lies clear.
// While the forge is cold the same courses lie set hard, black and dark.
void EmberpeakLava(cairo_t* cr, bool cold) {
    LavaCourse(cr, {{248, 94}, {230, 116}, {198, 146}, {160, 170}, {124, 188}, {100, 204}}, 2.5, 7, true, 301, cold);
    LavaCourse(cr, {{257, 96}, {262, 118}, {254, 142}, {259, 166}}, 2.5, 5, true, 302, cold);
    LavaCourse(cr, {{264, 94}, {292, 116}, {330, 142}, {372, 164}, {416, 186}, {452, 212}, {490, 232}}, 2.5, 8, false, 303,
               cold);
    LavaCourse(cr, {{584, 236}, {628, 252}, {668, 276}, {690, 308}, {694, 344}, {718, 392}}, 5, 17, false, 304, cold);
    LavaCourse(cr, {{-12, 246}, {30, 268}, {58, 302}, {56, 340}, {34, 392}}, 6, 15, false, 305, cold);
}

// The smith's anvil, its horn to the left and its heel to the right, the
// face at y 299 and the feet on y 351: a horn tapering to its tip, a flat
// polished face, a narrow waist and a foot that splays to four feet with an
// arch between. Steel lit warm from the forge on its right (cold and
// moonlit when the forge is out), the face bright along its top, the waist
// in the shade of the face, the foot darker still.
void Anvil(cairo_t* cr, bool lit) {
    const auto outline = [cr] {
        cairo_move_to(cr, 210, 305);
        cairo_curve_to(cr, 224, 300, 238, 299, 252, 299);
        cairo_line_to(cr, 330, 297);
        cairo_line_to(cr, 332, 309);
        cairo_curve_to(cr, 318, 310, 308, 314, 304, 323);
        cairo_line_to(cr, 305, 333);
        cairo_curve_to(cr, 312, 338, 322, 342, 327, 351);
        cairo_line_to(cr, 301, 351);
        cairo_curve_to(cr, 296, 345, 280, 344, 272, 351);
        cairo_line_to(cr, 237, 351);
        cairo_curve_to(cr, 244, 342, 252, 338, 259, 333);
        cairo_line_to(cr, 262, 323);
        cairo_curve_to(cr, 256, 314, 244, 311, 230, 310);
        cairo_curve_to(cr, 222, 309, 215, 308, 210, 305);
        cairo_close_path(cr);
    };
    const RGB steel = Hex(0x44424c), warm = lit ? Hex(0xffa050) : Hex(0x8a9ab8);
    // Its shadow on the ground, thrown away from the forge.
    OvalGlow(cr, 262, 352, 70, 0.14, Hex(0x000000), 0.55);
    outline();
    NoteOutline(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(210, 0, 334, 0);
    AddStop(g, 0, Darker(steel, 0.35));
    AddStop(g, 0.6, steel);
    AddStop(g, 1, Mix(steel, warm, 0.35));
    FillInked(cr, g, Hex(0x141218), 0.8, 1.2);
    cairo_save(cr);
    outline();
    cairo_clip(cr);
    // The face's underside and the waist in shade; the foot darker below.
    cairo_pattern_t* v = cairo_pattern_create_linear(0, 299, 0, 351);
    AddStop(v, 0, Hex(0x000000), 0);
    AddStop(v, 0.2, Hex(0x000000), 0);
    AddStop(v, 0.3, Hex(0x000000), 0.45);
    AddStop(v, 0.62, Hex(0x000000), 0.2);
    AddStop(v, 0.7, Hex(0xffffff), 0.08);
    AddStop(v, 1, Hex(0x000000), 0.4);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
    // The face, polished bright along its top, and the hardy hole.
    Poly(cr, {250, 299, 330, 297, 330, 302, 250, 304});
    SetColor(cr, Lighter(steel, 0.55), 0.85);
    cairo_fill(cr);
    cairo_rectangle(cr, 314, 298, 5, 3);
    SetColor(cr, Hex(0x18161c));
    cairo_fill(cr);
    // The horn's curve catching the light.
    cairo_move_to(cr, 214, 304.5);
    cairo_curve_to(cr, 226, 301, 238, 300.5, 250, 300.5);
    SetColor(cr, Lighter(steel, 0.6), 0.8);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // The edge towards the forge lit by it, down the heel and the foot.
    cairo_move_to(cr, 330, 298);
    cairo_line_to(cr, 331.5, 309);
    cairo_move_to(cr, 305.5, 333);
    cairo_curve_to(cr, 312, 338, 321, 342, 326, 350);
    SetColor(cr, warm, lit ? 0.85 : 0.45);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // A glint on the face.
    RadialGlow(cr, 300, 299.5, 10, Hex(0xffffff), lit ? 0.7 : 0.45);
    cairo_restore(cr);
}

// The courses over the current path, from the foot up to the top:
// mortar lines across, joints staggered from course to course, each stone's
// top lit and its foot in shade, its face a shade off its neighbours'.
void StoneCourses(cairo_t* cr, RGB tone, double x0, double x1, double lean, uint32_t seed, double foot = 340,
                  double top = 130) {
    cairo_save(cr);
    cairo_clip(cr);
    Rng r(seed);
    for (double y = foot; y > top;) {
        const double h = r.Range(14, 19);
        double x = x0 - r.Range(0, 24);
        while (x < x1) {
            const double w = r.Range(26, 42), dy = (x - x0) * lean;
            Poly(cr, {x + 1, y + dy - 1, x + w - 1, y + dy + w * lean - 1, x + w - 1, y + dy + w * lean - h + 1, x + 1,
                      y + dy - h + 1});
            SetColor(cr, r.Range(0, 1) < 0.5 ? Lighter(tone, 0.25) : Darker(tone, 0.35), r.Range(0.1, 0.35));
            cairo_fill(cr);
            cairo_move_to(cr, x, y + dy);
            cairo_line_to(cr, x, y + dy - h);
            cairo_rectangle(cr, x + 1.5, y + dy - h + 1, w - 3, 2);
            SetColor(cr, Lighter(tone, 0.3), 0.3);
            cairo_fill(cr);
            cairo_rectangle(cr, x + 1.5, y + dy - 4, w - 3, 3);
            SetColor(cr, Darker(tone, 0.45), 0.35);
            cairo_fill(cr);
            x += w;
        }
        cairo_move_to(cr, x0 - 8, y);
        cairo_line_to(cr, x1 + 8, y + (x1 - x0 + 16) * lean + r.Range(-1.5, 1.5));
        y -= h;
    }
    SetColor(cr, Darker(tone, 0.6), 0.7);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Emberpeak's forge: a hearth of rough-laid stone under a hood that
// narrows to its chimney, the arched mouth cold or roaring. Built course by
// course with its stones' edges showing, each stone a little lighter or
// darker than the next, so it stands as masonry; its right side turns away
// into shade and a hearth stone juts from the mouth, so it stands in depth;
// a smooth slab with round corners read as a panel pasted on the picture.
// When lit, the fire lights the stones round the mouth and the ground in
// front, and smoke leaves the chimney. Cold, it may keep a few `embers`
// in the ash: dull red specks that light nothing round them.
void Forge(Canvas& c, bool lit, bool embers = false) {
    cairo_t* cr = c.cr;
    const RGB stone = lit ? Hex(0x4a302c) : Hex(0x3c363c);
    if (lit && flameProbe) flameProbe("forge", 500, 300);
    if (hearthProbe) hearthProbe("forge", 458, 233, 542, 334);
    const auto outline = [cr] {
        Poly(cr, {410, 334, 404, 252, 418, 238, 450, 228, 468, 200, 473, 152, 484, 146, 526, 149, 531, 190, 552, 222,
                  586, 232, 600, 262, 592, 334});
    };
    // Its shadow on the ground, thrown away from the light.
    OvalGlow(cr, 530, 334, 120, 0.14, Hex(0x000000), 0.5);
    // The right side of the hearth and of the chimney, turning away.
    const RGB side = Darker(stone, 0.4);
    const auto face = [cr](const std::vector<double>& xy) {
        cairo_move_to(cr, xy[0], xy[1]);
        for (size_t i = 2; i + 1 < xy.size(); i += 2) cairo_line_to(cr, xy[i], xy[i + 1]);
        cairo_close_path(cr);
    };
    for (const std::vector<double>& xy : {std::vector<double>{592, 334, 600, 262, 586, 232, 612, 226, 626, 254, 620, 326},
                                          std::vector<double>{526, 149, 540, 143, 545, 184, 568, 214, 552, 222, 531, 190}}) {
        face(xy);
        StoneFill(cr, xy[0], 0, xy[0] + 40, 0, side, side, Darker(side, 0.4));
        face(xy);
        StoneCourses(cr, side, xy[0], xy[0] + 40, -0.15, static_cast<uint32_t>(xy[0]));
    }
    // The shelf between them, open to the sky.
    face({552, 222, 568, 214, 612, 226, 586, 232});
    StoneFill(cr, 552, 0, 612, 0, Lighter(stone, 0.3), Lighter(stone, 0.1), stone);
    outline();
    NoteOutline(cr);
    StoneFill(cr, 404, 0, 600, 0, Lighter(stone, 0.18), stone, Darker(stone, 0.5));
    outline();
    StoneCourses(cr, stone, 396, 604, 0, 29);
    cairo_save(cr);
    outline();
    cairo_clip(cr);
    // Soot over the mouth, up the hood; the fire's light on the stones
    // round the mouth.
    OvalGlow(cr, 500, 222, 54, 1.6, Hex(0x0c0808), 0.55);
    PaintFade(cr, 140, 270, Hex(0x000000), 0.45, 0);
    if (lit) OvalGlow(cr, 500, 318, 100, 0.8, Hex(0xff9040), 0.4);
    cairo_restore(cr);
    // The mouth: a round arch of wedge stones over the hearth.
    const auto mouth = [cr] {
        cairo_arc(cr, 500, 275, 42, M_PI, 2 * M_PI);
        cairo_line_to(cr, 542, 334);
        cairo_line_to(cr, 458, 334);
        cairo_close_path(cr);
    };
    if (lit) RadialGlow(cr, 500, 300, 150, Hex(0xff8020), 0.3);
    mouth();
    if (lit) {
        cairo_pattern_t* g = cairo_pattern_create_radial(500, 318, 6, 500, 300, 64);
        AddStop(g, 0, Hex(0xfff0a0));
        AddStop(g, 0.5, Hex(0xffa030));
        AddStop(g, 1, Hex(0xb8400c));
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // The back of the hearth, deep in the mouth, and the coals.
        cairo_save(cr);
        mouth();
        cairo_clip(cr);
        PaintFade(cr, 233, 300, Hex(0x401008), 0.75, 0);
        Rng r(31);
        for (int i = 0; i < 14; ++i) {
            Ellipse(cr, r.Range(464, 536), r.Range(324, 332), r.Range(2.5, 5), r.Range(1.5, 2.5));
            SetColor(cr, r.Range(0, 1) < 0.4 ? Hex(0xffe080) : Hex(0x6a1a08), 0.85);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    } else {
        SetColor(cr, Hex(0x151215));
        cairo_fill(cr);
        // Grey ash on the hearth floor, and in it the last embers: small,
        // dim and deep red, with no glow about them.
        if (embers) {
            cairo_save(cr);
            mouth();
            cairo_clip(cr);
            Rng r(29);
            for (int i = 0; i < 10; ++i) {
                Ellipse(cr, r.Range(466, 534), r.Range(326, 332), r.Range(4, 8), r.Range(1.5, 2.5));
                SetColor(cr, Hex(0x4a4446), r.Range(0.5, 0.8));
                cairo_fill(cr);
            }
            for (int i = 0; i < 4; ++i) {
                Ellipse(cr, r.Range(474, 526), r.Range(327, 331), r.Range(1.2, 2), r.Range(0.8, 1.2));
                SetColor(cr, Hex(0x8a2a10), 0.75);
                cairo_fill(cr);
            }
            cairo_restore(cr);
        }
    }
    for (int i = 0; i <= 8; ++i) {
        const double a = M_PI + i * M_PI / 8;
        cairo_move_to(cr, 500 + std::cos(a) * 42, 275 + std::sin(a) * 42);
        cairo_line_to(cr, 500 + std::cos(a) * 56, 275 + std::sin(a) * 56);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, 500, 275, 56, M_PI, 2 * M_PI);
    SetColor(cr, Darker(stone, 0.6), 0.8);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    // The lit edge of the stonework on the side of the light.
    cairo_move_to(cr, 410, 334);
    cairo_line_to(cr, 404, 252);
    cairo_line_to(cr, 418, 238);
    cairo_line_to(cr, 450, 228);
    cairo_line_to(cr, 468, 200);
    cairo_line_to(cr, 473, 152);
    SetColor(cr, Lighter(stone, 0.45), 0.6);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // The hearth stone jutting from the mouth, its top lit by the fire.
    Poly(cr, {450, 334, 550, 334, 562, 346, 440, 346});
    StoneFill(cr, 440, 0, 562, 0, Lighter(stone, 0.2), stone, Darker(stone, 0.5));
    Poly(cr, {450, 334, 550, 334, 554, 338, 446, 338});
    SetColor(cr, lit ? Hex(0xffb060) : Lighter(stone, 0.3), lit ? 0.7 : 0.4);
    cairo_fill(cr);
    // The chimney's lip, and smoke leaving it.
    Poly(cr, {476, 152, 478, 140, 530, 142, 542, 137, 546, 148, 534, 154});
    StoneFill(cr, 476, 0, 546, 0, Lighter(stone, 0.3), stone, Darker(stone, 0.5));
    if (lit) {
        Rng r(30);
        for (int i = 0; i < 6; ++i)
            OvalGlow(cr, 506 + i * 10 + r.Range(-6, 6), 128 - i * 20, 22 + i * 7, 0.7, Hex(0x2a1814), 0.5);
    }
    // The fire's light on the ground before the mouth.
    if (lit) {
        OvalGlow(cr, 500, 356, 180, 0.24, Hex(0xff9a40), 0.9);
        OvalGlow(cr, 500, 350, 90, 0.24, Hex(0xffd080), 0.8);
    }
}

// The broken wall behind the forge, under the moon on its right: a pier
// standing tall at its left end and the courses falling away in steps to
// the right where the stones came down, lit along the broken tops, a window
// gaping, and the fallen stones heaped at its foot. A flat unshaded shape
// read as a hill cut from paper.
void ForgeRuin(cairo_t* cr) {
    const RGB stone = Hex(0x4c4a5a);
    const auto outline = [cr] {
        Poly(cr, {458, 252, 460, 150, 466, 118, 472, 96, 486, 89, 494, 100, 504, 93, 512, 112, 520, 110, 524, 122,
                  538, 118, 548, 141, 556, 138, 560, 146, 578, 144, 590, 170, 604, 166, 608, 176, 630, 178, 640, 203,
                  652, 205, 668, 252, 640, 255, 600, 250, 560, 256, 520, 249, 484, 255});
    };
    OvalGlow(cr, 560, 254, 120, 0.12, Hex(0x000000), 0.5);
    outline();
    NoteOutline(cr);
    StoneFill(cr, 668, 0, 458, 0, Lighter(stone, 0.3), stone, Darker(stone, 0.45));
    outline();
    StoneCourses(cr, stone, 452, 672, 0.02, 290, 252, 86);
    cairo_save(cr);
    outline();
    cairo_clip(cr);
    // Night settles at its foot.
    PaintFade(cr, 180, 256, Hex(0x000000), 0, 0.4);
    cairo_restore(cr);
    // The window, its arch half fallen.
    cairo_move_to(cr, 572, 214);
    cairo_line_to(cr, 572, 180);
    cairo_curve_to(cr, 573, 168, 586, 166, 589, 174);
    cairo_line_to(cr, 593, 171);
    cairo_line_to(cr, 592, 214);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x14121a), 0.9);
    cairo_fill(cr);
    // Moonlight along the broken tops of the courses, facing the moon.
    const double tops[][4] = {{486, 89, 494, 100}, {504, 93, 512, 112}, {520, 110, 524, 122}, {538, 118, 548, 141},
                              {556, 138, 560, 146}, {578, 144, 590, 170}, {604, 166, 608, 176}, {630, 178, 640, 203},
                              {652, 205, 668, 252}};
    for (const auto& t : tops) {
        cairo_move_to(cr, t[0] - 8, t[1] + 1);
        cairo_line_to(cr, t[0], t[1]);
        cairo_line_to(cr, t[2], t[3]);
    }
    SetColor(cr, Hex(0xc8d0f0), 0.5);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // Fallen stones at the foot, broken and tumbled, their tops lit.
    Rng r(291);
    for (int i = 0; i < 7; ++i) {
        const double x = r.Range(600, 672), y = 256 + r.Range(-3, 3), w = r.Range(9, 16), h = r.Range(6, 10);
        Poly(cr, {x, y, x + r.Range(-2, 2), y - h * 0.7, x + w * 0.3, y - h, x + w, y - h * r.Range(0.6, 0.95), x + w + 2,
                  y});
        StoneFill(cr, x + w, 0, x, 0, Lighter(stone, 0.2), stone, Darker(stone, 0.5));
    }
}

// The lip of the brow the fall poured over, left to right: worn deepest
// where the water ran, broken into steps either side. Drawn straight across
// it hung the ice from a rail like a curtain.
const std::vector<std::pair<double, double>> kBrowLip = {
    {192, 36}, {202, 44}, {214, 46}, {222, 54}, {236, 56}, {246, 58}, {254, 64}, {262, 60}, {268, 62}, {278, 71}, {290, 72}, {300, 76},
    {310, 74}, {318, 67}, {326, 68}, {334, 73}, {342, 64}, {354, 61}, {364, 54}, {376, 53}, {386, 45}, {394, 44}, {402, 34}};

// Where the lip hangs at x.
double BrowLipAt(double x) {
    const auto& l = kBrowLip;
    if (x <= l.front().first) return l.front().second;
    for (size_t i = 1; i < l.size(); ++i)
        if (x <= l[i].first)
            return l[i - 1].second +
                   (l[i].second - l[i - 1].second) * (x - l[i - 1].first) / (l[i].first - l[i - 1].first);
    return l.back().second;
}

// The frozen fall and the hut behind it, back to front: the cliff the
// water fell from, its crag rising off the top of the picture and its
// shoulders broken against the sky, standing on the ground, and the hollow
// the water wore under it, where the hut stands in shadow. The face is
// rock, not a slab: planes of it catching the light or turning away, strata
// that wander, tilt and break off, snow only on the ledges that hold it.
void FrozenCliff(cairo_t* cr) {
    Rng r(27);
    const auto outline = [cr] {
        Poly(cr, {186, 0, 412, 0, 420, 22, 432, 30, 440, 56, 452, 62, 446, 96, 456, 124, 444, 150, 460, 182, 452, 210,
                  462, 238, 450, 262, 470, 284, 466, 302, 420, 306, 360, 298, 290, 304, 220, 299, 160, 305, 118, 300,
                  128, 276, 122, 250, 136, 222, 126, 196, 140, 168, 134, 140, 146, 112, 138, 84, 150, 66, 158, 44,
                  170, 50, 178, 24});
    };
    outline();
    NoteOutline(cr);
    StoneFill(cr, 120, 0, 470, 0, Hex(0x8a8894), Hex(0x62606c), Hex(0x3a3844));
    cairo_save(cr);
    outline();
    cairo_clip(cr);
    // The planes of the face: each a broken facet, lit where it faces the
    // upper left, in shade where it turns away.
    for (int i = 0; i < 46; ++i) {
        const double x = r.Range(110, 470), y = r.Range(0, 300), w = r.Range(18, 46), h = r.Range(14, 40);
        Poly(cr, {x, y, x + w * r.Range(0.5, 0.9), y + r.Range(-6, 4), x + w, y + h * r.Range(0.4, 0.8),
                  x + w * r.Range(0.3, 0.7), y + h, x + r.Range(-6, 4), y + h * r.Range(0.5, 0.9)});
        const bool lit = r.Range(0, 1) < 0.45;
        SetColor(cr, lit ? Hex(0xb4b2c0) : Hex(0x24222c), r.Range(0.12, 0.3));
        cairo_fill(cr);
    }
    // The strata: each tilts its own way, drifts up and down as it goes and
    // breaks off where the rock cracked; the ledge on top holds a little snow.
    for (const double base : {74.0, 124.0, 176.0, 222.0, 266.0}) {
        const double tilt = r.Range(-0.09, 0.09);
        double x = 112, y = base + r.Range(-6, 6);
        bool drawing = true;
        std::vector<std::pair<double, double>> run;
        const auto flush = [&] {
            if (run.size() > 1) {
                for (const double up : {0.0, 2.0}) {
                    cairo_move_to(cr, run[0].first, run[0].second - up);
                    for (const auto& [px, py] : run) cairo_line_to(cr, px, py - up);
                    SetColor(cr, up > 0 ? Hex(0xf4f8ff) : Hex(0x24222c), up > 0 ? 0.45 : 0.55);
                    cairo_set_line_width(cr, up > 0 ? 1.0 : 1.5);
                    cairo_stroke(cr);
                }
            }
            run.clear();
        };
        while (x < 475) {
            if (drawing) run.emplace_back(x, y);
            const double step = r.Range(8, 22);
            x += step;
            y += step * tilt + r.Range(-3.5, 3.5);
            if (r.Range(0, 1) < 0.18) {
                if (drawing) {
                    run.emplace_back(x, y);
                    flush();
                }
                drawing = !drawing;
            }
        }
        if (drawing) run.emplace_back(x, y);
        flush();
    }
    // Cracks running down the face.
    for (int i = 0; i < 9; ++i) {
        double x = r.Range(130, 460), y = r.Range(10, 240);
        cairo_move_to(cr, x, y);
        for (int k = 0; k < 4; ++k) {
            x += r.Range(-6, 6);
            y += r.Range(8, 16);
            cairo_line_to(cr, x, y);
        }
        SetColor(cr, Hex(0x1e1c26), 0.5);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
    }
    // Light along the broken shoulders, as the sky catches them.
    cairo_restore(cr);
    for (const std::vector<double>& edge : {std::vector<double>{118, 300, 128, 276, 122, 250, 136, 222, 126, 196, 140, 168,
                                                                134, 140, 146, 112, 138, 84, 150, 66, 158, 44, 170, 50, 178, 24},
                                            std::vector<double>{412, 0, 420, 22, 432, 30, 440, 56}}) {
        cairo_move_to(cr, edge[0], edge[1]);
        for (size_t i = 2; i + 1 < edge.size(); i += 2) cairo_line_to(cr, edge[i], edge[i + 1]);
        SetColor(cr, Hex(0xe8ecf8), 0.45);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    // The hollow: dark at its back, its mouth lit a little by the snow.
    cairo_move_to(cr, 184, 300);
    cairo_curve_to(cr, 186, 200, 210, 120, 260, 96);
    cairo_curve_to(cr, 320, 70, 396, 96, 420, 150);
    cairo_curve_to(cr, 440, 200, 438, 260, 446, 300);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(300, 250, 10, 300, 220, 170);
    AddStop(g, 0, Hex(0x3a3440));
    AddStop(g, 0.7, Hex(0x1e1c28));
    AddStop(g, 1, Hex(0x2a2a36));
    FillInked(cr, g, Hex(0x1a1820), 0.6, 1.4);
    // Inside the mouth: the rock's lip turned in, catching the sky's light
    // along its edge, the snow's pale light rising from the floor, and the
    // rock of the back wall in dim planes. A flat dark fill read as a hole
    // cut in the picture.
    const auto hollow = [cr] {
        cairo_move_to(cr, 184, 300);
        cairo_curve_to(cr, 186, 200, 210, 120, 260, 96);
        cairo_curve_to(cr, 320, 70, 396, 96, 420, 150);
        cairo_curve_to(cr, 440, 200, 438, 260, 446, 300);
        cairo_close_path(cr);
    };
    cairo_save(cr);
    hollow();
    cairo_clip(cr);
    hollow();
    SetColor(cr, Hex(0x6a6878), 0.35);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    hollow();
    SetColor(cr, Hex(0xa8a6b8), 0.35);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int i = 0; i < 10; ++i) {
        const double x = r.Range(370, 440), y = r.Range(130, 290), w = r.Range(12, 26), h = r.Range(14, 30);
        Poly(cr, {x, y, x + w * 0.7, y + r.Range(-4, 3), x + w, y + h * 0.6, x + w * 0.4, y + h, x - 3, y + h * 0.7});
        SetColor(cr, Hex(0x4a4658), r.Range(0.25, 0.45));
        cairo_fill(cr);
    }
    PaintFade(cr, 236, 300, Hex(0xa8b8d8), 0, 0.4);
    cairo_restore(cr);
    // Icicles hung from the lip, longest where it overhangs most.
    for (int i = 0; i < 6; ++i) {
        // Along the arch's curve from its crown over the fall to its side.
        const double t = 0.72 + 0.24 * i / 5 + r.Range(-0.015, 0.015), u = 1 - t;
        const double x = u * u * u * 260 + 3 * u * u * t * 320 + 3 * u * t * t * 396 + t * t * t * 420;
        const double top = u * u * u * 96 + 3 * u * u * t * 70 + 3 * u * t * t * 96 + t * t * t * 150 - 1;
        const double len = r.Range(4, 16) * (1.3 - i * 0.1);
        Poly(cr, {x - 2.2, top, x + 2.2, top, x + r.Range(-0.8, 0.8), top + len});
        SetColor(cr, Hex(0xdce8f8), 0.85);
        cairo_fill(cr);
    }
    // No light from the hut: its fire is laid but not yet lit.
}

// The hut's door standing open on the dark inside, and on the hearthstone
// there the fire laid and waiting: split logs crossed over kindling, cold
// grey-brown wood with no ember in it. (x, foot) is the hut's middle on
// the ground, k its scale.
void LaidFire(cairo_t* cr, double x, double foot, double k) {
    cairo_rectangle(cr, x - 6 * k, foot - 20 * k, 12 * k, 20 * k);
    SetColor(cr, Hex(0x14121a));
    cairo_fill(cr);
    // The door swung in against the jamb.
    cairo_rectangle(cr, x - 6 * k, foot - 20 * k, 2.5 * k, 20 * k);
    SetColor(cr, Hex(0x5a3418));
    cairo_fill(cr);
    // The hearthstone and the logs on it.
    cairo_rectangle(cr, x - 3 * k, foot - 2.2 * k, 8.5 * k, 2.2 * k);
    SetColor(cr, Hex(0x5a5660));
    cairo_fill(cr);
    for (const auto& [x0, y0, x1, y1] : {std::array<double, 4>{-2.5, -2.5, 4.5, -6.5}, std::array<double, 4>{-2, -6.8, 5, -2.6},
                                         std::array<double, 4>{-1.5, -3.6, 5, -3.8}}) {
        cairo_move_to(cr, x + x0 * k, foot + y0 * k);
        cairo_line_to(cr, x + x1 * k, foot + y1 * k);
        SetColor(cr, Hex(0x6a5040));
        cairo_set_line_width(cr, 1.6 * k);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// The fall itself, over the hut: water that poured over the brow and
// stopped, in rounded columns of uneven width that bulge where the ice
// built up, lit blue-white down their left and shaded down their right,
// clear enough between the bulges that the hut shows through. Some columns
// stop short in a fringe of icicles; the rest run down into a frozen pool,
// heaped where they meet it. Its sides wander and its top and foot are
// ragged; cut straight across, it read as a pale curtain.
void FrozenIce(cairo_t* cr, double hutX, double hutFoot) {
    Rng r(127);
    // The frozen pool at its foot, catching the sky.
    Ellipse(cr, 292, 306, 124, 14);
    cairo_pattern_t* pool = cairo_pattern_create_linear(0, 292, 0, 320);
    AddStop(pool, 0, Hex(0xb8d4e8), 0.9);
    AddStop(pool, 0.5, Hex(0x9cc0dc), 0.9);
    AddStop(pool, 1, Hex(0x6a94b8), 0.9);
    FillInked(cr, pool, Hex(0x4a6a8a), 0.5, 1.2);
    for (int i = 0; i < 6; ++i) {
        const double x = r.Range(170, 400), y = r.Range(298, 318);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + r.Range(12, 30), y + r.Range(-2, 2));
        SetColor(cr, Hex(0xffffff), 0.7);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // The body, from under the brow down to the pool.
    const auto body = [cr] {
        cairo_move_to(cr, 214, BrowLipAt(214) - 2);
        cairo_curve_to(cr, 204, 110, 192, 170, 200, 214);
        cairo_curve_to(cr, 206, 246, 186, 270, 190, 300);
        cairo_curve_to(cr, 240, 310, 330, 312, 392, 298);
        cairo_curve_to(cr, 388, 250, 396, 200, 384, 150);
        cairo_curve_to(cr, 376, 110, 386, 80, 384, 50);
        // Up under the lip, so the ice leaves the rock where it does.
        for (size_t i = kBrowLip.size(); i-- > 0;)
            if (kBrowLip[i].first > 214 && kBrowLip[i].first < 384)
                cairo_line_to(cr, kBrowLip[i].first, kBrowLip[i].second - 2);
        cairo_close_path(cr);
    };
    body();
    NoteOutline(cr);
    // Thin, clear ice between the columns: the hollow and the hut show.
    // Over the hut itself the water thinned to a glassy sheet before it
    // froze, so its dark shape and its door read through.
    const auto pane = [cr, hutX, hutFoot] {
        cairo_move_to(cr, hutX - 50, hutFoot + 2);
        cairo_line_to(cr, hutX - 50, hutFoot - 60);
        cairo_curve_to(cr, hutX - 44, hutFoot - 100, hutX + 44, hutFoot - 100, hutX + 50, hutFoot - 60);
        cairo_line_to(cr, hutX + 50, hutFoot + 2);
        cairo_close_path(cr);
    };
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 50, 0, 300);
    AddStop(g, 0, Hex(0xd8eefa), 0.8);
    AddStop(g, 0.4, Hex(0xa8d0ea), 0.45);
    AddStop(g, 1, Hex(0xc8e4f4), 0.5);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, 4000, 4000);
    pane();
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    body();
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(g);
    // The hut stands in the hollow's shade, and the sheet over it tints it
    // cold: its timber must not read as a fire's glow through the ice.
    pane();
    SetColor(cr, Hex(0x283048), 0.3);
    cairo_fill(cr);
    pane();
    SetColor(cr, Hex(0xa8cce8), 0.22);
    cairo_fill_preserve(cr);
    // The sheet's edge, where it thickens into the curtain round it: a
    // frosted rim fading out from the gap.
    for (const auto& [width, alpha] : {std::pair{7.0, 0.18}, std::pair{3.5, 0.3}, std::pair{1.4, 0.55}}) {
        SetColor(cr, Hex(0xe4f4ff), alpha);
        cairo_set_line_width(cr, width);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
    cairo_save(cr);
    body();
    cairo_clip(cr);
    // The columns, back ones first: x, width, where it stops (a column that
    // stops short of the pool ends in icicles).
    // Those over the hut stopped short above its roof, in the gap the
    // thin sheet fills.
    const double cols[][3] = {{208, 13, 304}, {234, 10, 236}, {256, 15, 186}, {284, 9, 176}, {304, 14, 190},
                              {328, 10, 182}, {350, 15, 304}, {376, 12, 304}, {318, 7, 164}, {242, 7, 150}};
    for (const auto& col : cols) {
        const double x = col[0], w = col[1], foot = col[2], top = BrowLipAt(x) - 4;
        const double phase = r.Range(0, 6.3), bulge = r.Range(0.06, 0.14), sway = r.Range(-3, 3);
        // Thin where it left the brow, thickening as it ran down, with
        // here and there a bulge where the ice built up; a column that
        // stopped short narrows to where its icicles hang.
        std::vector<std::pair<double, double>> left, right;
        for (double y = top; y <= foot; y += 4) {
            const double t = (y - top) / (foot - top);
            const double rings = 1 + bulge * std::sin(phase + y * 0.05) + bulge * 0.6 * std::sin(phase * 2 + y * 0.11);
            const double half = w * rings * (foot < 300 ? 1 - 0.6 * t * t : 0.75 + 0.4 * t);
            const double cx = x + sway * std::sin(t * 3);
            left.emplace_back(cx - half, y);
            right.emplace_back(cx + half, y);
        }
        const auto path = [&] {
            cairo_move_to(cr, left[0].first, left[0].second);
            for (const auto& [px, py] : left) cairo_line_to(cr, px, py);
            if (foot < 300) cairo_line_to(cr, x + sway * std::sin(3.0), foot + 10);
            for (size_t i = right.size(); i-- > 0;) cairo_line_to(cr, right[i].first, right[i].second);
            cairo_close_path(cr);
        };
        path();
        cairo_pattern_t* cg = cairo_pattern_create_linear(x - w, 0, x + w, 0);
        AddStop(cg, 0, Hex(0xf4fcff), 0.85);
        AddStop(cg, 0.3, Hex(0xd8f0fc), 0.7);
        AddStop(cg, 0.7, Hex(0x8cc0e4), 0.6);
        AddStop(cg, 1, Hex(0x3a6a9a), 0.8);
        cairo_set_source(cr, cg);
        cairo_fill(cr);
        cairo_pattern_destroy(cg);
        // The glint down its rounded left side.
        cairo_move_to(cr, left[0].first + w * 0.45, top + 4);
        for (size_t i = 1; i + 2 < left.size(); ++i) cairo_line_to(cr, left[i].first + w * 0.45, left[i].second);
        SetColor(cr, Hex(0xffffff), 0.75);
        cairo_set_line_width(cr, r.Range(1.2, 2.2));
        cairo_stroke(cr);
        // Its shaded right edge.
        cairo_move_to(cr, right[0].first - 0.8, top);
        for (const auto& [px, py] : right) cairo_line_to(cr, px - 0.8, py);
        SetColor(cr, Hex(0x2a5a8a), 0.55);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // Bubbles and frost caught in the ice.
    for (int i = 0; i < 50; ++i) {
        const double x = r.Range(200, 390), y = r.Range(60, 290), rad = r.Range(0.6, 1.6), a = r.Range(0.35, 0.75);
        if (std::fabs(x - hutX) < 50 && y > hutFoot - 90) continue;
        cairo_arc(cr, x, y, rad, 0, 2 * M_PI);
        SetColor(cr, Hex(0xffffff), a);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The hut's hearth is laid but unlit: its windows stay dark behind the
    // ice, and the listing marks where the fire waits so its dark can be
    // checked.
    if (hearthProbe) hearthProbe("hut", hutX - 40, hutFoot - 56, hutX + 40, hutFoot);
    // The heap of ice where the columns meet the pool.
    for (int i = 0; i < 9; ++i) {
        const double x = 196 + i * 23 + r.Range(-4, 4), rx = r.Range(14, 22);
        Ellipse(cr, x, 302 + r.Range(-2, 3), rx, rx * 0.45);
        cairo_pattern_t* hg = cairo_pattern_create_linear(0, 292, 0, 312);
        AddStop(hg, 0, Hex(0xffffff), 0.95);
        AddStop(hg, 1, Hex(0x9ac4e0), 0.95);
        cairo_set_source(cr, hg);
        cairo_fill(cr);
        cairo_pattern_destroy(hg);
    }
    // The brow it pours over, with short icicles along its lip either side.
    const auto brow = [cr] {
        cairo_move_to(cr, 182, 0);
        cairo_line_to(cr, 414, 0);
        cairo_line_to(cr, 410, 20);
        for (size_t i = kBrowLip.size(); i-- > 0;) cairo_line_to(cr, kBrowLip[i].first, kBrowLip[i].second);
        cairo_line_to(cr, 186, 18);
        cairo_close_path(cr);
    };
    brow();
    StoneFill(cr, 184, 0, 410, 0, Hex(0x9a96a0), Hex(0x6a6672), Hex(0x3a3642));
    // The rock of the brow is as broken as the face under it: planes in
    // light and shade, and a ledge of snow.
    cairo_save(cr);
    brow();
    cairo_clip(cr);
    for (int i = 0; i < 14; ++i) {
        const double x = r.Range(180, 400), y = r.Range(-4, 56), w = r.Range(16, 34), h = r.Range(10, 22);
        Poly(cr, {x, y, x + w * 0.7, y + r.Range(-4, 3), x + w, y + h * 0.6, x + w * 0.4, y + h, x - 3, y + h * 0.7});
        SetColor(cr, r.Range(0, 1) < 0.45 ? Hex(0xc4c2d0) : Hex(0x22202a), r.Range(0.15, 0.3));
        cairo_fill(cr);
    }
    cairo_move_to(cr, 186, 24);
    for (double x = 196; x < 410; x += 12) cairo_line_to(cr, x, 24 + (x - 190) * 0.04 + r.Range(-4, 4));
    SetColor(cr, Hex(0x24222c), 0.5);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_move_to(cr, kBrowLip.front().first, kBrowLip.front().second);
    for (const auto& [x, y] : kBrowLip) cairo_line_to(cr, x, y);
    SetColor(cr, Hex(0xffffff), 0.6);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    // Icicles hanging from the ends of the columns that stopped short and
    // from the brow beside the fall.
    const auto icicle = [cr](double x, double y, double w, double len) {
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + w * 0.1, y + len * 0.5, x + w * 0.4, y + len * 0.9, x + w * 0.45, y + len);
        cairo_curve_to(cr, x + w * 0.55, y + len * 0.8, x + w * 0.9, y + len * 0.4, x + w, y);
        cairo_close_path(cr);
        cairo_pattern_t* ig = cairo_pattern_create_linear(x, 0, x + w, 0);
        AddStop(ig, 0, Hex(0xf4fcff), 0.95);
        AddStop(ig, 1, Hex(0x6a9ac4), 0.9);
        cairo_set_source(cr, ig);
        cairo_fill(cr);
        cairo_pattern_destroy(ig);
    };
    for (const auto& col : cols)
        if (col[2] < 300)
            for (int i = 0; i < 3; ++i) icicle(col[0] - 5 + i * 3.5 + r.Range(-1, 1), col[2] - 6, 4, r.Range(10, 22));
    for (double x = 192; x < 400;) {
        const double w = r.Range(4, 7);
        if (x < 204 || x > 386) icicle(x, BrowLipAt(x + w / 2) - 2, w, r.Range(8, 24));
        x += w + r.Range(0, 3);
    }
}

// Where each rune of a flight is drawn, for the listing: its middle and
// its size across.
std::function<void(double, double, double)> flightProbe;

// Runes scattering like birds (or rising round the apprentice): gems along
// a sweep, shrinking away, the furthest still as big as a rune reads (a gem
// shrunk to a speck at the frame's edge read as a pale triangle).
void RuneFlight(Canvas& c, double x0, double y0, double x1, double y1, int n, double size, uint32_t seed,
                bool grey = false) {
    Rng r(seed);
    for (int i = 0; i < n; ++i) {
        double t = (i + 0.5) / n;
        double x = x0 + (x1 - x0) * t + r.Range(-6, 6), y = y0 + (y1 - y0) * t + r.Range(-24, 24);
        double s = size * (1.0 - 0.33 * t);
        if (flightProbe) flightProbe(x, y, s);
        const RuneClass& rc = RuneOf(1 + i % 8);
        if (grey) {
            DrawStone(c, x - s / 2, y - s / 2, s, &rc, seed + i);
        } else {
            RadialGlow(c.cr, x, y, s * 1.4, rc.hue, 0.5);
            DrawGem(c, x - s / 2, y - s / 2, s, rc, seed + i);
        }
    }
}

// A Warden fallen at the ford, its head knocked off: the carved figure the
// other pages stand up, toppled on its back in the shallows with its feet
// towards the bank, its arms still at its sides, the neck a broken stump
// where Nelt took the face from. (x, y) is the middle of where it lies,
// s its scale (1: 150 px from the boots to the neck).
void WardenFigure(Canvas& c, double x, double foot, double k, bool flip, RGB stone, bool lit, double haze, RGB air,
                  int variant, bool listed);
std::vector<std::pair<double, double>> WardenBody();
void SmoothClosed(cairo_t* cr, const std::vector<std::pair<double, double>>& p);
constexpr double kWardenNeck = -124;

void FallenWarden(Canvas& c, double x, double y, double s) {
    cairo_t* cr = c.cr;
    // Dark, wet stone, so it lies as heavy as the living in the mist.
    const RGB st = Hex(0x40363e), air = Hex(0xc8b8c8);
    const double k = s * 150 / -kWardenNeck, len = -kWardenNeck * k;
    // The water dark under it and a rim of ripples round it, laid before
    // the stone so the body lies on the water, not sunk under a sheet of it.
    Ellipse(cr, x, y + 10, len * 0.62, 16);
    cairo_pattern_t* wet = cairo_pattern_create_radial(x, y + 10, 4, x, y + 10, len * 0.62);
    AddStop(wet, 0, Hex(0x2a2030), 0.6);
    AddStop(wet, 1, Hex(0x4a3a52), 0);
    cairo_set_source(cr, wet);
    cairo_fill(cr);
    cairo_pattern_destroy(wet);
    for (int i = 0; i < 3; ++i) {
        Ellipse(cr, x, y + 12 + i * 2, len * (0.6 + i * 0.08), 9 + i * 3);
        SetColor(cr, Hex(0xe8d8f0), 0.3 - i * 0.08);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // Where the stone presses on the ground under it the shade is deepest:
    // without it the body reads as a cut-out laid flat on the picture.
    // It spreads out past the body's lower edge and along it, soft at its
    // rim: kept under the stone, it hid there and the body floated.
    // Its underside runs lower under the arm it lies on than under its
    // legs: one shade under each.
    for (const auto& [sx, sy, sw, sh] : {std::array<double, 4>{0.12, 49, 0.52, 9}, std::array<double, 4>{-0.36, 34, 0.26, 8}}) {
        cairo_save(cr);
        cairo_translate(cr, x + len * sx, y + sy);
        cairo_scale(cr, len * sw, sh);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_pattern_t* press = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        AddStop(press, 0, Hex(0x140e14), 0.85);
        AddStop(press, 0.55, Hex(0x140e14), 0.6);
        AddStop(press, 1, Hex(0x140e14), 0);
        cairo_set_source(cr, press);
        cairo_fill(cr);
        cairo_pattern_destroy(press);
        cairo_restore(cr);
    }
    // Lying, it is seen from a little above: the figure laid along the
    // ground and foreshortened across it, the neck towards the right.
    cairo_save(cr);
    cairo_translate(cr, x - len / 2, y);
    cairo_scale(cr, 1, 0.6);
    cairo_rotate(cr, M_PI / 2);
    cairo_save(cr);
    cairo_scale(cr, k, k);
    // Cut at the neck, and at the soles: the shadow it would throw standing
    // has no place under a body lying down. It reaches up past the soles
    // either side of the boots, so by the feet only the boots are kept.
    double boots = 0;
    for (const auto& [bx, by] : WardenBody())
        if (by > -8) boots = std::max(boots, std::fabs(bx));
    cairo_rectangle(cr, -80, kWardenNeck, 160, -8 - kWardenNeck);
    cairo_rectangle(cr, -boots - 1, -8, 2 * boots + 2, 9.5);
    cairo_restore(cr);
    cairo_clip(cr);
    // Its body as it lies, from the boots to the broken neck, the legs laid
    // together: the ground seen between the legs of a body lying down read
    // as a gap in the stone. Laid down and foreshortened, its sides run long
    // and alike, so it is listed as a solid body and not as an outline to
    // judge as a box.
    std::vector<std::pair<double, double>> body;
    for (const auto& pt : WardenBody())
        if (pt.second >= kWardenNeck && !(std::fabs(pt.first) < 9 && pt.second > -32)) body.push_back(pt);
    cairo_save(cr);
    cairo_scale(cr, k, k);
    Poly(cr, {-11, -34, 11, -34, 10, 0, -10, 0});
    SetColor(cr, Darker(st, 0.45));
    cairo_fill(cr);
    cairo_restore(cr);
    WardenFigure(c, 0, 0, k, false, st, false, 0, air, 9, false);
    cairo_reset_clip(cr);
    cairo_scale(cr, k, k);
    cairo_new_path(cr);
    SmoothClosed(cr, body);
    NoteOutline(cr, solidProbe);
    // A dark rim round the whole body, so it stands off the wet ground as
    // firmly as the living beside it.
    SetColor(cr, Hex(0x16121a), 0.9);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // The stump: the fresh break paler than the weathered stone, jagged.
    Poly(cr, {-13, kWardenNeck + 3, -10, kWardenNeck - 4, -5, kWardenNeck - 1, -1, kWardenNeck - 6, 4, kWardenNeck - 2,
              9, kWardenNeck - 5, 13, kWardenNeck + 3});
    StoneFill(cr, -13, kWardenNeck - 6, 13, kWardenNeck + 3, Lighter(st, 0.45), Lighter(st, 0.2), st);
    cairo_restore(cr);
    // Moss and weed caught on it from the water.
    Rng r(9);
    for (int i = 0; i < 12; ++i) {
        Ellipse(cr, x + r.Range(-0.4, 0.35) * len, y + r.Range(-14, 4), r.Range(3, 7), 2.2);
        SetColor(cr, Hex(0x3a6a30), 0.85);
        cairo_fill(cr);
    }
}

// A thick screen of reeds and cattails along the water, in front of what
// hides behind it; (x, y) the middle of its foot, w its width, h its height.
// A clump of reeds standing in the marsh's water about (x, y), w wide and
// h tall: its stems rise from the water at depths a little apart, so the
// clump's foot is ragged, and the water closes round them in a dark line
// with rings spreading from it. Stems all cut at one y read as a strip
// pasted on the water.
void ReedScreen(Canvas& c, double x, double y, double w, double h, uint32_t seed) {
    cairo_t* cr = c.cr;
    Rng r(seed);
    for (double fx = x - w / 2; fx <= x + w / 2; fx += 8) scene::NoteStand(fx, y, 4);
    Ellipse(cr, x, y + 1, w / 2 + 6, 5);
    SetColor(cr, Hex(0x10182a), 0.5);
    cairo_fill(cr);
    for (int i = 0; i < 46; ++i) {
        const double bx = x + r.Range(-w / 2, w / 2), hh = h * r.Range(0.55, 1.0), lean = r.Range(-0.25, 0.25) * hh;
        const double bw = r.Range(2.2, 4.0);
        // The stems further back rise from the water a little higher up.
        const double foot = y - r.Range(0, 7);
        cairo_move_to(cr, bx - bw, foot);
        cairo_curve_to(cr, bx - bw * 0.6, foot - hh * 0.5, bx + lean * 0.5, foot - hh * 0.8, bx + lean, foot - hh);
        cairo_curve_to(cr, bx + lean * 0.5 + bw * 0.3, foot - hh * 0.8, bx + bw * 0.6, foot - hh * 0.5, bx + bw, foot);
        cairo_close_path(cr);
        const RGB blade = r.Uniform() < 0.5 ? Hex(0x3a5a34) : Hex(0x4e6a3a);
        cairo_pattern_t* g = cairo_pattern_create_linear(bx - bw, 0, bx + bw, 0);
        AddStop(g, 0, Lighter(blade, 0.35));
        AddStop(g, 1, Darker(blade, 0.35));
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        if (r.Uniform() < 0.25) {
            Ellipse(cr, bx + lean * 0.92, foot - hh * 0.9, 2.6, 8);
            SetColor(cr, Hex(0x5a3a22));
            cairo_fill(cr);
        }
    }
    // Rings spreading from the stems, along the whole foot.
    const int rings = std::max(1, static_cast<int>(std::ceil(w / 26)));
    for (int i = 0; i < rings; ++i) {
        const double cx = x - w / 2 + (i + 0.5) * w / rings, rx = w / rings * 0.5 + 6;
        cairo_save(cr);
        cairo_translate(cr, cx, y + 2);
        cairo_scale(cr, rx, 3.5);
        cairo_arc(cr, 0, 0, 1, 0.2, M_PI - 0.2);
        cairo_restore(cr);
        SetColor(cr, Hex(0xb8c8e8), 0.45);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
        scene::NoteWade(cx, y, rx + 2);
    }
}

// A willow spirit: a small pale being of leaf and mist, willow fronds for
// hair, big shy eyes glancing to one side, holding out a rune it kept safe.
// Stands on (x, y), s = scale (1: 60 px tall); lookX < 0 glances left.
void WillowSpirit(Canvas& c, double x, double y, double s, int rune, double lookX) {
    cairo_t* cr = c.cr;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    RadialGlow(cr, 0, -32, 46, Hex(0xc8ffe0), 0.45);
    scene::NoteFigureBegins();
    // The body: a soft drop of mist, paler where the moon falls.
    cairo_move_to(cr, -13, 0);
    cairo_curve_to(cr, -15, -18, -16, -34, -12, -44);
    cairo_curve_to(cr, -6, -56, 6, -56, 12, -44);
    cairo_curve_to(cr, 16, -34, 15, -18, 13, 0);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(-4, -40, 2, 0, -30, 30);
    AddStop(g, 0, Hex(0xf0fff4), 0.95);
    AddStop(g, 0.6, Hex(0xb0e8c8), 0.85);
    AddStop(g, 1, Hex(0x6aa888), 0.6);
    FillInked(cr, g, Hex(0x3a6a50), 0.5, 0.9);
    // Willow fronds falling from the crown, leaves along them.
    Rng r(static_cast<uint32_t>(rune * 31 + 7));
    for (int i = 0; i < 9; ++i) {
        const double a = -1 + i * 0.25, sx = a * 9, tip = (a < 0 ? -1 : 1) * (10 + std::fabs(a) * 8);
        const double len = 22 + r.Range(0, 14) - std::fabs(a) * 4;
        cairo_move_to(cr, sx * 0.4, -54);
        cairo_curve_to(cr, sx, -60, tip, -52, tip * 1.1, -54 + len);
        SetColor(cr, Hex(0x5a9a5a), 0.9);
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
        for (double t = 0.35; t < 1; t += 0.2) {
            const double lx = tip * (0.5 + 0.6 * t), ly = -58 + len * t;
            Ellipse(cr, lx, ly, 1.4, 3);
            SetColor(cr, t > 0.7 ? Hex(0xa8e0a0) : Hex(0x7ac07a), 0.9);
            cairo_fill(cr);
        }
    }
    // Big dark eyes with two glints each, glancing shyly aside, a blush and
    // a small smile.
    for (double ex : {-5.5, 5.5}) {
        Ellipse(cr, ex, -38, 3.4, 4.4);
        SetColor(cr, Hex(0x14281e));
        cairo_fill(cr);
        cairo_arc(cr, ex + lookX * 1.3 - 0.6, -39.6, 1.3, 0, 2 * M_PI);
        SetColor(cr, Hex(0xffffff), 0.95);
        cairo_fill(cr);
        cairo_arc(cr, ex + lookX * 1.3 + 1.0, -36.6, 0.6, 0, 2 * M_PI);
        cairo_fill(cr);
        RadialGlow(cr, ex * 1.5, -31, 4, Hex(0xf09a9a), 0.6);
    }
    cairo_move_to(cr, -2.2, -30.5);
    cairo_curve_to(cr, -1, -29.2, 1, -29.2, 2.2, -30.5);
    SetColor(cr, Hex(0x2a5a40));
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    // Two small hands cupped round the rune.
    const RuneClass& rc = RuneOf(rune);
    RadialGlow(cr, 0, -19, 24, rc.hue, 0.75);
    DrawGem(c, -8, -28, 16, rc, 100 + rune);
    for (double hx : {-6.0, 6.0}) {
        Ellipse(cr, hx, -15, 3.2, 2.4);
        SetColor(cr, Hex(0xd8f8e4), 0.95);
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0x3a6a50), 0.6);
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
    }
    scene::NoteFace(cr, 0, -38, 12);
    cairo_restore(cr);
}

// A drowsy "z" drifting up from a sleeper's head.
// Each letter of a sleeper's snore, for the listing the tests read: its
// middle and its height in canvas pixels, the smallest (first) first.
std::function<void(double, double, double)> snoreProbe;

// A sleeper's snore: three z's growing as they rise from (x, y), the
// first one's left foot, drifting `drift` letters' widths sideways each (+
// to the right), so they can rise away from what stands beside the head.
// Each z is drawn as straight bars, not set in the story's lettering: its
// z's top curls down at the left and reads as the digit two at this size.
void Snore(cairo_t* cr, double x, double y, double size, double alpha, double drift = 0.7) {
    TextBox b = MeasureText(F_UNCIAL, size, "z");
    for (int i = 0; i < 3; ++i) {
        const double k = 1 + i * 0.35;
        const double lx = x + i * size * drift - b.x0, ly = y - i * size * 1.1;
        // The outline of a z with its sides flush: a top bar, a bottom bar
        // and the diagonal between them, each as thick as a fifth of the
        // letter's height; the diagonal a little wider across, as a pen
        // draws it.
        const double l = lx + b.x0 * k, r = lx + b.x1 * k, t = ly + b.y0 * k, bottom = ly + b.y1 * k;
        const double w = (bottom - t) * 0.2, d = w * 1.3;
        Poly(cr, {l, t, r, t, r, t + w, l + d, bottom - w, r, bottom - w, r, bottom, l, bottom, l, bottom - w, r - d, t + w,
                  l, t + w});
        if (snoreProbe) {
            double mx = lx + (b.x0 + b.x1) / 2 * k, my = ly + (b.y0 + b.y1) / 2 * k, hh = (b.y1 - b.y0) * k;
            cairo_user_to_device(cr, &mx, &my);
            snoreProbe(mx, my, hh);
        }
    }
    SetColor(cr, Hex(0x5a4a6a), alpha * 0.7);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke_preserve(cr);
    SetColor(cr, Hex(0xfff8e8), alpha);
    cairo_fill(cr);
}

// Stars falling high in the sky, drawn before what stands on the land so
// they pass behind it: `count` streaks, their bright heads no lower than
// `lowest`, their tails trailing up and away.
void FallingStars(cairo_t* cr, uint32_t seed, int count, double lowest) {
    Rng r(seed);
    for (int i = 0; i < count; ++i) {
        const double x = r.Range(60, 780), y = r.Range(14, lowest), len = r.Range(50, 120);
        const double tx = x + len * 0.8, ty = y - len * 0.6;
        cairo_pattern_t* g = cairo_pattern_create_linear(x, y, tx, ty);
        AddStop(g, 0, Hex(0xffffff), 0.9);
        AddStop(g, 1, Hex(0xa0c0ff), 0);
        cairo_set_source(cr, g);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, tx, ty);
        cairo_set_line_width(cr, r.Range(1.2, 2.4));
        cairo_stroke(cr);
        cairo_pattern_destroy(g);
        RadialGlow(cr, x, y, 9, Hex(0xe0f0ff), 0.75);
    }
}

// ---- the Wardens ----------------------------------------------------------------------------------
// Caldrin's Wardens are carved figures, not heaps of blocks: a helmed head,
// broad shoulders under rounded pauldrons, a breastplate, arms hanging
// clear of the body to heavy fists, a belted skirt of stone plates falling
// in folds, and two legs with knee guards. Every page draws them with this
// one body so they read as the same carvings wherever they stand.
using Points = std::vector<std::pair<double, double>>;

// A smooth closed curve through the points (each piece a Bezier from its
// neighbours), added to the current path.
void SmoothClosed(cairo_t* cr, const Points& p) {
    const size_t n = p.size();
    cairo_move_to(cr, p[0].first, p[0].second);
    for (size_t i = 0; i < n; ++i) {
        const auto& a = p[(i + n - 1) % n];
        const auto& b = p[i];
        const auto& c = p[(i + 1) % n];
        const auto& d = p[(i + 2) % n];
        cairo_curve_to(cr, b.first + (c.first - a.first) / 6, b.second + (c.second - a.second) / 6,
                       c.first - (d.first - b.first) / 6, c.second - (d.second - b.second) / 6, c.first, c.second);
    }
    cairo_close_path(cr);
}

// Where the rune burns on a Warden's chest, above its foot, in its units.
constexpr double kWardenChest = 96;
// The hips, where the skirt's belt runs.
constexpr double kWardenHips = 64;

// The Warden's outline, facing the viewer, foot at y 0, 152 units tall.
// The two sides differ a little (the right fist carried further out), as a
// carving by hand does.
Points WardenBody() {
    const Points right{{0, -152},  {9, -150},  {14, -142}, {15, -132}, {12, -125}, {18, -121}, {30, -120},
                       {42, -117}, {49, -108}, {51, -98},  {53, -85},  {56, -72},  {54, -60},  {56, -50},
                       {52, -42},  {44, -40},  {39, -47},  {41, -60},  {42, -73},  {38, -87},  {34, -95},
                       {30, -84},  {27, -71},  {30, -62},  {35, -48},  {39, -35},  {32, -31},  {27, -28},
                       {28, -18},  {25, -8},   {31, -4},   {32, 0},    {18, 0},    {9, -1},    {9, -12},
                       {8, -24},   {4, -30}};
    Points all = right;
    all.emplace_back(0, -31);
    for (size_t i = right.size() - 1; i >= 1; --i) {
        // The left arm hangs a little closer and straighter than the right.
        const bool arm = i >= 10 && i <= 17;
        all.emplace_back(-right[i].first + (arm ? 2.5 : 0), right[i].second + (arm ? -1.5 : 0));
    }
    return all;
}

// The helm: a rounded dome with a heavy brow, deep eye slits with a cold
// light kept in them (none when `lit` is false) and a seam of a mouth; the
// head's middle at (0, 0).
void WardenHead(cairo_t* cr, RGB stone, bool lit) {
    cairo_new_path(cr);
    SmoothClosed(cr, {{0, -16}, {9, -14}, {14, -6}, {15, 4}, {12, 11}, {0, 14}, {-12, 11}, {-15, 4}, {-14, -6}, {-9, -14}});
    StoneFill(cr, -15, -16, 15, 14, Lighter(stone, 0.3), stone, Darker(stone, 0.45));
    // The brow, a ridge across the helm.
    cairo_move_to(cr, -14, -3);
    cairo_curve_to(cr, -7, -7, 7, -7, 14, -3);
    cairo_curve_to(cr, 7, -2, -7, -2, -14, -3);
    SetColor(cr, Lighter(stone, 0.25));
    cairo_fill_preserve(cr);
    SetColor(cr, Darker(stone, 0.6), 0.7);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // The nose guard running down from it.
    Poly(cr, {-1.5, -3, 1.5, -3, 1, 7, -1, 7});
    SetColor(cr, Darker(stone, 0.15));
    cairo_fill(cr);
    for (double ex : {-6.5, 6.5}) {
        Ellipse(cr, ex, 0.5, 4, 1.8);
        SetColor(cr, Hex(0x120e16));
        cairo_fill(cr);
        if (lit) {
            RadialGlow(cr, ex, 0.5, 8, Hex(0x9ad0ff), 0.6);
            Ellipse(cr, ex, 0.5, 1.9, 1.0);
            SetColor(cr, Hex(0xd8f0ff), 0.95);
            cairo_fill(cr);
        }
    }
    cairo_move_to(cr, -5, 9);
    cairo_curve_to(cr, -2, 8, 2, 10, 5, 8.5);
    SetColor(cr, Darker(stone, 0.6));
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
}

// One Warden standing on (x, foot), k canvas pixels a unit, mirrored with
// `flip`. `stone` is its colour in the picture's light, `haze` how far the
// air greys it towards `air`. The light in its eyes burns while `lit`.
// Listed as a figure; while `listed` its outline goes to the outline and
// creature probes (a Warden partly drawn is not listed).
void WardenFigure(Canvas& c, double x, double foot, double k, bool flip, RGB stone, bool lit, double haze, RGB air,
                  int variant, bool listed = true) {
    cairo_t* cr = c.cr;
    const RGB tone = Mix(stone, air, haze);
    const RGB lit0 = Lighter(tone, 0.2), shade = Darker(tone, 0.5), ink = Darker(tone, 0.7);
    // The sign carved on its chest: a Warden guarding a rune never bears
    // that rune's own sign, or it reads as the rune itself.
    const int sign = 1 + variant % 15;
    if (wardenProbe) wardenProbe(x, foot, sign);
    cairo_save(cr);
    cairo_translate(cr, x, foot);
    cairo_scale(cr, flip ? -k : k, k);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    scene::NoteFigureBegins();
    Ellipse(cr, 0, 0, 50, 7);
    SetColor(cr, Hex(0x000000), 0.3 * (1 - haze));
    cairo_fill(cr);
    const Points body = WardenBody();
    cairo_new_path(cr);
    SmoothClosed(cr, body);
    if (listed) {
        NoteOutline(cr);
        NoteOutline(cr, creatureProbe);
        NoteOutline(cr, solidProbe);
    }
    // Lit from the upper left, darker towards the feet.
    cairo_pattern_t* g = cairo_pattern_create_linear(-56, -140, 56, -20);
    AddStop(g, 0, lit0);
    AddStop(g, 0.45, tone);
    AddStop(g, 1, shade);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_save(cr);
    cairo_clip(cr);
    PaintFade(cr, -60, 0, Hex(0x000000), 0, 0.18);
    auto line = [&](RGB col, double a, double w) {
        SetColor(cr, col, a);
        cairo_set_line_width(cr, w);
        cairo_stroke(cr);
    };
    // The arms: each a shaded limb with the elbow's band and the fist's knuckles.
    for (double sx : {1.0, -1.0}) {
        cairo_move_to(cr, sx * 36, -96);
        cairo_curve_to(cr, sx * 38, -80, sx * 42, -66, sx * 40, -56);
        line(shade, 0.8, 2.2);
        cairo_move_to(cr, sx * 41, -74);
        cairo_curve_to(cr, sx * 46, -71, sx * 51, -71, sx * 56, -73);
        line(ink, 0.6, 1.4);
        for (double ky : {-47.0, -44.0}) {
            cairo_move_to(cr, sx * 42, ky);
            cairo_line_to(cr, sx * 52, ky + 1);
            line(ink, 0.45, 0.9);
        }
        // The arm's far edge in shade, its near edge catching light.
        cairo_move_to(cr, sx * 52, -96);
        cairo_curve_to(cr, sx * 55, -80, sx * 57, -64, sx * 54, -46);
        line(sx < 0 ? lit0 : shade, 0.55, 3);
    }
    // The skirt: plates falling from the belt and parting over the legs,
    // every other one in shade, each fold inked.
    // The hem bows down towards the middle, as a skirt round a body seen a
    // little from above; a ruled hem reads as a pane laid over the legs.
    auto hem = [](double x) { return -28 + 3 * (1 - x * x / (45 * 45)); };
    // Each shin a lit column of stone from under the hem to the boot, so
    // the legs stand as solid as the body and never go to the ground's hue.
    for (double sx : {1.0, -1.0}) {
        cairo_new_path(cr);
        SmoothClosed(cr, {{sx * 8, hem(sx * 8) - 2}, {sx * 28, hem(sx * 28) - 2}, {sx * 27, -14}, {sx * 25, -7},
                          {sx * 10, -7}, {sx * 9, -14}});
        StoneFill(cr, sx * 8, 0, sx * 28, 0, Lighter(tone, sx < 0 ? 0.22 : 0.1), tone, Darker(tone, 0.3));
    }
    for (int i = 0; i < 6; ++i) {
        const double x0 = -28 + i * 11.2, x1 = -38 + i * 15.2;
        Poly(cr, {x0, -62, x0 + 11.2, -62, x1 + 15.2, hem(x1 + 15.2), x1, hem(x1)});
        SetColor(cr, i % 2 ? Hex(0x000000) : Hex(0xffffff), i % 2 ? 0.16 : 0.06);
        cairo_fill(cr);
        cairo_move_to(cr, x0, -62);
        cairo_curve_to(cr, x0 - 1, -50, x1 + 2, -40, x1, -28);
        line(ink, 0.55, 1.0);
    }
    // The shadow the skirt throws on the legs, falling from the hem itself
    // and fading in, so no ruled edge runs across the figure; then the knee
    // guards.
    cairo_move_to(cr, -40, hem(-40));
    for (int i = 1; i <= 16; ++i) cairo_line_to(cr, -40 + i * 5, hem(-40 + i * 5));
    cairo_line_to(cr, 40, -14);
    cairo_line_to(cr, -40, -14);
    cairo_close_path(cr);
    cairo_pattern_t* sh = cairo_pattern_create_linear(0, -28, 0, -14);
    AddStop(sh, 0, Hex(0x000000), 0.12);
    AddStop(sh, 0.3, Hex(0x000000), 0.16);
    AddStop(sh, 1, Hex(0x000000), 0);
    cairo_set_source(cr, sh);
    cairo_fill(cr);
    cairo_pattern_destroy(sh);
    for (double sx : {1.0, -1.0}) {
        // Heavy boots below the shin, their tops following the inked cuff.
        cairo_move_to(cr, sx * 6, -4);
        cairo_curve_to(cr, sx * 14, -7, sx * 26, -7, sx * 36, -3);
        cairo_line_to(cr, sx * 36, 1);
        cairo_line_to(cr, sx * 6, 1);
        cairo_close_path(cr);
        SetColor(cr, Hex(0x000000), 0.18);
        cairo_fill(cr);
        scene::NoteFoot(cr, sx * 8, -8, sx * 34, 1);
        const double kx = sx * 17.5;
        cairo_new_path(cr);
        SmoothClosed(cr, {{kx - 6, -16}, {kx, -21}, {kx + 6, -16}, {kx + 4, -10}, {kx - 4, -10}});
        StoneFill(cr, kx - 6, -21, kx + 6, -10, Lighter(tone, 0.12), tone, Darker(tone, 0.3));
        cairo_move_to(cr, sx * 10, -4);
        cairo_curve_to(cr, sx * 16, -6, sx * 24, -6, sx * 30, -3);
        line(ink, 0.6, 1.1);
    }
    // The belt and its round clasp.
    cairo_move_to(cr, -29, -70);
    cairo_curve_to(cr, -10, -66, 10, -66, 29, -70);
    cairo_line_to(cr, 31, -62);
    cairo_curve_to(cr, 10, -58, -10, -58, -31, -62);
    cairo_close_path(cr);
    StoneFill(cr, 0, -70, 0, -58, Darker(tone, 0.1), Darker(tone, 0.25), Darker(tone, 0.45));
    cairo_arc(cr, 0, -63, 4.5, 0, 2 * M_PI);
    StoneFill(cr, -4, -68, 4, -58, lit0, tone, shade);
    // The breastplate, its middle ridge, the carved rune dull in the stone.
    cairo_move_to(cr, -25, -116);
    cairo_curve_to(cr, -10, -120, 10, -120, 25, -116);
    cairo_curve_to(cr, 27, -98, 22, -80, 0, -73);
    cairo_curve_to(cr, -22, -80, -27, -98, -25, -116);
    cairo_close_path(cr);
    cairo_pattern_t* bp = cairo_pattern_create_linear(-25, -116, 25, -76);
    AddStop(bp, 0, Lighter(tone, 0.35));
    AddStop(bp, 0.5, Lighter(tone, 0.05));
    AddStop(bp, 1, Darker(tone, 0.35));
    FillInked(cr, bp, ink, 0.7, 1.2);
    cairo_move_to(cr, 0, -118);
    cairo_line_to(cr, 0, -108);
    line(Lighter(tone, 0.4), 0.6, 1.0);
    // The rune reads the right way round on a Warden drawn mirrored.
    cairo_save(cr);
    if (flip) cairo_scale(cr, -1, 1);
    cairo_new_path(cr);
    GlyphPath(cr, F_RUNIC, RuneOf(sign).glyph, 22, 0, -kWardenChest);
    SetColor(cr, Darker(tone, 0.45), 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
    // The pauldrons, rounded plates over the shoulders, in two bands.
    for (double sx : {-1.0, 1.0}) {
        cairo_new_path(cr);
        SmoothClosed(cr, {{sx * 28, -121}, {sx * 42, -119}, {sx * 51, -108}, {sx * 52, -98}, {sx * 40, -96}, {sx * 29, -102}});
        StoneFill(cr, sx * 28 - 10, -122, sx * 52, -96, Lighter(tone, sx < 0 ? 0.4 : 0.2), tone, shade);
        cairo_move_to(cr, sx * 33, -104);
        cairo_curve_to(cr, sx * 40, -106, sx * 47, -104, sx * 51, -101);
        line(ink, 0.5, 1.0);
    }
    // Cracks with a lit lip, and moss where rain would sit.
    Rng r(static_cast<uint64_t>(variant) * 31 + 7);
    for (int i = 0; i < 5; ++i) {
        const double cx = r.Range(-20, 20), cy = r.Range(-112, -36);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r.Range(-5, 5), cy + r.Range(4, 9));
        cairo_line_to(cr, cx + r.Range(-7, 7), cy + r.Range(9, 15));
        line(Hex(0x1a1820), 0.7, 0.9);
    }
    for (int i = 0; i < 10; ++i) {
        const double side = i % 2 ? 1 : -1, mx = side * r.Range(30, 48);
        Ellipse(cr, mx, -119 + std::fabs(mx) * 0.25 - 10 + r.Range(0, 4), r.Range(2.5, 5), 1.8);
        SetColor(cr, Mix(Hex(0x4a7a3a), air, haze), 0.85);
        cairo_fill(cr);
    }
    for (int i = 0; i < 6; ++i) {
        Ellipse(cr, r.Range(-26, 26), -66 + r.Range(-2, 2), r.Range(2, 4), 1.5);
        SetColor(cr, Mix(Hex(0x4a7a3a), air, haze), 0.7);
        cairo_fill(cr);
    }
    cairo_restore(cr);  // the clip
    // The whole figure inked round.
    SetColor(cr, ink, 0.85);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, -136);
    WardenHead(cr, tone, lit);
    cairo_restore(cr);
    scene::NoteFace(cr, 0, -136, 15);
    cairo_restore(cr);
}

// The stone and the air a Warden shows under each sky of the tale.
void WardenLight(scene::Sky sky, RGB& stone, RGB& air) {
    switch (sky) {
        case Sky::Night: stone = Hex(0x50526a), air = Hex(0x3a4680); break;
        case Sky::Violet: stone = Hex(0x6a5a7a), air = Hex(0x7a4a8a); break;
        case Sky::Dawn: stone = Hex(0x8a7a80), air = Hex(0xe8b8b0); break;
        default: stone = Hex(0x8a8c96), air = Hex(0xc8d4e4); break;
    }
}

// A Warden standing where the element says, greyed by distance as the
// scene's own things are.
void Warden(Canvas& c, const SceneDesc& s, const Element& e) {
    RGB stone, air;
    WardenLight(s.sky, stone, air);
    double haze = e.haze;
    if (haze < 0) {
        const double dist = std::clamp((e.y - s.horizon) / std::max(0.05, 1 - s.horizon), 0.0, 1.0);
        haze = 0.45 * (1 - dist) * (1 - dist);
    }
    WardenFigure(c, e.x * c.w, e.y * c.h, e.scale * c.w / 800.0, e.flip, stone, e.lit, haze, air, e.variant);
}

// Wardens standing in a row of elements, drawn back to front as given.
void Wardens(Canvas& c, const SceneDesc& s, const std::vector<Element>& row) {
    for (const Element& e : row) Warden(c, s, e);
}

// Where each rune hanging in the air stands, for the listing the tests
// read: its middle and radius in canvas pixels.
std::function<void(double, double, double)> runeProbe;

// A rune hanging in the air in its own light, `size` across, centred on (x, y).
void FloatingRune(Canvas& c, double x, double y, double size, int rune, uint32_t seed, double glow = 30,
                  double alpha = 0.6) {
    RadialGlow(c.cr, x, y, glow, RuneOf(rune).hue, alpha);
    DrawGem(c, x - size / 2, y - size / 2, size, RuneOf(rune), seed);
    if (runeProbe) runeProbe(x, y, size / 2);
}

// Where each rune's trail of light runs, for the listing: the middle of
// its rune and the trail's outline in canvas pixels.
std::function<void(double, double, const std::vector<std::pair<double, double>>&)> trailProbe;

// The fading trail of light a rune rising at (x, y) draws up from below
// it, `length` long: a narrowing streak of its own colour.
void RuneTrail(Canvas& c, double x, double y, double length, int rune) {
    cairo_pattern_t* trail = cairo_pattern_create_linear(0, y, 0, y + length);
    AddStop(trail, 0, RuneOf(rune).hue, 0.45);
    AddStop(trail, 1, RuneOf(rune).hue, 0);
    const std::vector<std::pair<double, double>> outline{{x - 7, y}, {x + 7, y}, {x + 2, y + length}, {x - 2, y + length}};
    Poly(c.cr, {x - 7, y, x + 7, y, x + 2, y + length, x - 2, y + length});
    cairo_set_source(c.cr, trail);
    cairo_fill(c.cr);
    cairo_pattern_destroy(trail);
    if (trailProbe) trailProbe(x, y, outline);
}

// A lantern on a post by the road, foot on (x, foot), k canvas pixels a
// unit (the post 60 tall): a tapering post, an iron bracket, and hanging
// from it a lantern with a pointed cap, glass narrowing to the cap between
// two bars, and a broad foot; its glass warm and glowing while `lit`, dark
// with a glint of the sky otherwise.

void HungLantern(cairo_t* cr, bool lit);

void PostLantern(Canvas& c, double x, double foot, double k, bool lit) {
    cairo_t* cr = c.cr;
    // The post and the lantern hung from its arm, without the light's glow.
    if (propProbe) propProbe("post", x - 1.8 * k, foot - 62 * k, x + 17 * k, foot);
    if (lampProbe) lampProbe(x + 6.5 * k, foot - 49 * k, x + 14.3 * k, foot - 39 * k);
    if (lit && flameProbe) flameProbe("lantern", x + 10 * k, foot - 44 * k);
    cairo_save(cr);
    cairo_translate(cr, x, foot);
    cairo_scale(cr, k, k);
    const RGB iron = Hex(0x2a2420), wood = Hex(0x4a3424);
    Ellipse(cr, 0, 0, 7, 1.6);
    SetColor(cr, Hex(0x000000), 0.3);
    cairo_fill(cr);
    Poly(cr, {-1.8, 0, -1.2, -60, 1.2, -60, 1.8, 0});
    StoneFill(cr, -2, 0, 2, 0, Lighter(wood, 0.3), wood, Darker(wood, 0.5));
    cairo_move_to(cr, 0, -57);
    cairo_curve_to(cr, 4, -62, 8, -62, 10, -59);
    cairo_line_to(cr, 10, -57);
    cairo_move_to(cr, 0, -52);
    cairo_line_to(cr, 5, -60);
    SetColor(cr, iron);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_translate(cr, 10, -57);
    HungLantern(cr, lit);
    cairo_restore(cr);
}

// A lantern hanging from its ring at (0, 0) of the current user space, its
// glass and light (when lit) under it; in a post's units.
void HungLantern(cairo_t* cr, bool lit) {
    const RGB iron = Hex(0x2a2420);
    cairo_save(cr);
    // Its shape was drawn on the post, where the ring hangs at (10, -57).
    cairo_translate(cr, -10, 57);
    if (lit) RadialGlow(cr, 10, -44, 34, Hex(0xffd27a), 0.8);
    Poly(cr, {10, -57, 17, -51, 14.5, -50, 15.5, -38, 16.5, -36, 3.5, -36, 4.5, -38, 5.5, -50, 3, -51});
    NoteOutline(cr);
    SetColor(cr, iron);
    cairo_fill(cr);
    Poly(cr, {6.5, -49, 13.5, -49, 14.3, -39, 5.7, -39});
    cairo_pattern_t* glass = cairo_pattern_create_linear(6, -49, 14, -39);
    AddStop(glass, 0, lit ? Hex(0xfff4c8) : Hex(0x6a7890));
    AddStop(glass, 1, lit ? Hex(0xf0a040) : Hex(0x2a3040));
    cairo_set_source(cr, glass);
    cairo_fill(cr);
    cairo_pattern_destroy(glass);
    for (double bx : {8.6, 11.4}) {
        cairo_move_to(cr, bx, -49);
        cairo_line_to(cr, bx + (bx - 10) * 0.1, -39);
    }
    SetColor(cr, iron, 0.9);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    if (lit) {
        RadialGlow(cr, 10, -43, 5, Hex(0xffffff), 0.8);
    } else {
        cairo_move_to(cr, 7.2, -47);
        cairo_line_to(cr, 7.6, -42);
        SetColor(cr, Hex(0xc8d8f0), 0.6);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// A lit lantern hung from a peg on a boat's mast at x, the peg at row y,
// its light falling round it on those aboard; k is its size, in a post's
// units.
void MastLantern(Canvas& c, double x, double y, double k) {
    cairo_t* cr = c.cr;
    const double ringX = x - 7 * k;
    if (flameProbe) flameProbe("lantern", ringX, y + 14 * k);
    RadialGlow(cr, ringX, y + 14 * k, 110, Hex(0xffc070), 0.5);
    cairo_move_to(cr, x + 1.5 * k, y - 0.5 * k);
    cairo_line_to(cr, ringX, y);
    SetColor(cr, Hex(0x2a2420));
    cairo_set_line_width(cr, 1.4 * k);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, ringX, y);
    cairo_scale(cr, k, k);
    HungLantern(cr, true);
    cairo_restore(cr);
}

RGB Tint(RGB c, RGB l);

// Each pier drawn here by hand, as its deck's box: left, top, right, foot.
std::function<void(double, double, double, double)> pierProbe;

// A plank pier seen from a little above, running from the land at x0 out
// over the water to x1, for someone standing on it at row `feet`: its deck
// from a little behind their feet to well in front of them, the planks'
// ends showing under its near edge, and stout posts going down from it into
// the water, each with its broken reflection. A deck whose near edge runs
// along the hem of a long skirt reads as a plank in front of her, as if she
// stood inside the pier: the boards must show between her feet and the edge.
void Pier(Canvas& c, double x0, double x1, double feet, double k, RGB light) {
    cairo_t* cr = c.cr;
    const RGB wood = Tint(Hex(0x8a6a44), light), dark = Tint(Hex(0x3e2a1a), light);
    const double top = feet - 2 * k, edge = feet + 5 * k, face = edge + 3 * k, water = face + 18 * k;
    // The posts first, so the deck lies over their heads.
    const int posts = std::max(2, static_cast<int>((x1 - x0) / (34 * k)));
    for (int i = 0; i <= posts; ++i) {
        const double x = x0 + 8 * k + (x1 - x0 - 16 * k) * i / posts;
        cairo_rectangle(cr, x - 3 * k, top + 4 * k, 6 * k, water - top - 4 * k);
        SetColor(cr, dark);
        cairo_fill(cr);
        for (int j = 0; j < 3; ++j) {
            cairo_rectangle(cr, x - 3 * k + (j % 2) * 1.5 * k, water + 2 * k + j * 4 * k, 6 * k - j * k, 2 * k);
            SetColor(cr, dark, 0.45 - j * 0.12);
            cairo_fill(cr);
        }
    }
    // The near edge of the deck: the planks' ends, a little darker.
    cairo_rectangle(cr, x0, edge, x1 - x0, face - edge);
    SetColor(cr, Darker(wood, 0.35));
    cairo_fill(cr);
    // The deck's top, plank by plank across it.
    cairo_rectangle(cr, x0, top, x1 - x0, edge - top);
    SetColor(cr, wood);
    cairo_fill(cr);
    Rng r(static_cast<uint64_t>(x0 * 7 + top));
    for (double x = x0; x < x1; x += 7 * k) {
        const double w = std::min(7 * k, x1 - x);
        cairo_rectangle(cr, x, top, w - 0.8 * k, edge - top);
        SetColor(cr, r.Uniform() < 0.3 ? Darker(wood, 0.12) : Lighter(wood, 0.08), 0.8);
        cairo_fill(cr);
    }
    cairo_move_to(cr, x0, edge);
    cairo_line_to(cr, x1, edge);
    SetColor(cr, dark, 0.8);
    cairo_set_line_width(cr, 0.8 * k);
    cairo_stroke(cr);
    if (pierProbe) pierProbe(x0, top, x1, edge);
}

// A lump of packed snow, round and uneven, about r across its middle at
// (x, y), lit from the upper left; listed as a solid thing of its own.
void SnowLump(cairo_t* cr, double x, double y, double r, uint32_t seed) {
    Rng g(seed);
    Points pts;
    for (int i = 0; i < 7; ++i) {
        const double a = i * 2 * M_PI / 7 + g.Range(-0.2, 0.2), rr = r * g.Range(0.75, 1.1);
        pts.emplace_back(x + std::cos(a) * rr, y + std::sin(a) * rr * 0.85);
    }
    cairo_new_path(cr);
    SmoothClosed(cr, pts);
    NoteOutline(cr);
    cairo_pattern_t* f = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, r * 0.1, x, y, r * 1.1);
    AddStop(f, 0, Hex(0xffffff));
    AddStop(f, 0.55, Hex(0xe8e6f4));
    AddStop(f, 1, Hex(0xa8acd0));
    FillInked(cr, f, Hex(0x7a7ea8), 0.7, 1.0);
}

// The last Warden crumbling into snow: still a body of stone, solid and
// dark, but sheared off across the shoulders, its helm fallen into the
// drift at its feet; cracks run down from the break through the chest and
// the arms; pieces of it tumble away on the wind, the nearer still stone,
// the further breaking up into snow and then into flakes. Painted as snow
// above the belt it read as a pale sheet hung on a pair of legs.
void CrumblingWarden(Canvas& c, const SceneDesc& s, double fx, double depth, double scale) {
    cairo_t* cr = c.cr;
    const double k = scale * c.w / 800.0, bx = fx * c.w, by = scene::GroundAt(s, fx, depth) * c.h;
    RGB stone, air;
    WardenLight(s.sky, stone, air);
    stone = Hex(0x7f7073);  // the stone as the dawn lights it
    const RGB snow = Hex(0xf4f2fa), snowInk = Hex(0x7a7ea8);
    const RGB fresh = Lighter(stone, 0.35), ink = Darker(stone, 0.7);
    // Where it has sheared: a jagged line across the shoulders, the stone
    // above it gone.
    const Points brk{{-58, -99},  {-52, -104}, {-44, -100}, {-35, -109}, {-25, -103}, {-16, -112}, {-7, -105},
                     {2, -115},   {11, -107},  {20, -111},  {29, -102},  {38, -108},  {47, -99},   {58, -103}};
    const auto breakPath = [&]() {
        cairo_move_to(cr, brk[0].first, brk[0].second);
        for (const auto& [px, py] : brk) cairo_line_to(cr, px, py);
    };
    cairo_save(cr);
    cairo_translate(cr, bx, by);
    cairo_scale(cr, k, k);
    breakPath();
    cairo_line_to(cr, 90, 20);
    cairo_line_to(cr, -90, 20);
    cairo_close_path(cr);
    cairo_clip(cr);
    cairo_identity_matrix(cr);
    // The light in its eyes has gone out with its helm. Its chest keeps a
    // sign of its own (the Tide's), not the Rose's that glows over it.
    WardenFigure(c, bx, by, k, false, stone, false, 0, air, 1, false);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, bx, by);
    cairo_scale(cr, k, k);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const Points body = WardenBody();
    // What is left of it is listed as a body nothing may show through: the
    // carving's own outline under the break, the break a little inside.
    {
        Points solid;
        for (const auto& pt : body)
            if (pt.second > -97) solid.push_back(pt);
        for (size_t i = 1; i + 1 < brk.size(); ++i) solid.emplace_back(brk[i].first * 0.92, brk[i].second + 5);
        cairo_new_path(cr);
        cairo_move_to(cr, solid[0].first, solid[0].second);
        for (const auto& [px, py] : solid) cairo_line_to(cr, px, py);
        cairo_close_path(cr);
        NoteOutline(cr, solidProbe);
        cairo_new_path(cr);
    }
    cairo_save(cr);
    SmoothClosed(cr, body);
    cairo_clip(cr);
    // The broken faces: fresh stone, paler than the weathered skin, a band
    // under the jagged edge, with the snow already settling on them.
    breakPath();
    SetColor(cr, fresh, 0.9);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, 2.5);
    breakPath();
    SetColor(cr, Darker(stone, 0.35), 0.5);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Cracks running down from the break through the chest, the belt and
    // the arms, each a dark split with a lit lip beside it, forking.
    Rng crack(473);
    const double starts[][2] = {{-35, -107}, {2, -113}, {29, -104}, {-49, -101}};
    for (const auto& st : starts) {
        double px = st[0], py = st[1];
        cairo_move_to(cr, px, py);
        const int steps = 3 + static_cast<int>(crack.Range(0, 3));
        double forkX = 0, forkY = 0;
        for (int j = 0; j < steps; ++j) {
            px += crack.Range(-5, 5), py += crack.Range(6, 11);
            cairo_line_to(cr, px, py);
            if (j == 1) forkX = px, forkY = py;
        }
        cairo_move_to(cr, forkX, forkY);
        cairo_line_to(cr, forkX + crack.Range(-9, 9), forkY + crack.Range(6, 10));
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, Darker(stone, 0.7), 0.9);
    cairo_stroke_preserve(cr);
    cairo_translate(cr, 0.9, 0.6);
    SetColor(cr, fresh, 0.5);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The jagged top inked as the carving is, and the first snow lying in
    // its hollows.
    cairo_save(cr);
    SmoothClosed(cr, body);
    cairo_clip(cr);
    breakPath();
    SetColor(cr, ink, 0.8);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Snow blown onto the break on the wind from the left: it fills the
    // hollows between the teeth to one uneven bank, heaped deepest over the
    // windward shoulder, where the teeth are buried or barely show, and
    // thinning to the right, where a few hollows hold a little and the
    // teeth stand bare. Each patch is rounded over as drifts are, with a
    // soft rim. Lumps set one to a hollow read as a string of beads.
    {
        const auto breakAt = [&brk](double x) {
            for (size_t i = 0; i + 1 < brk.size(); ++i)
                if (x <= brk[i + 1].first) {
                    const double t = (x - brk[i].first) / (brk[i + 1].first - brk[i].first);
                    return brk[i].second + (brk[i + 1].second - brk[i].second) * std::clamp(t, 0.0, 1.0);
                }
            return brk.back().second;
        };
        const auto bank = [](double x) {
            const double t = (x + 58) / 116;
            return -112.5 + 11 * t + 2.2 * std::sin(x * 0.09 + 0.8) + 1.2 * std::sin(x * 0.23);
        };
        std::vector<Points> patches;
        Points tops;
        for (double x = brk.front().first + 1; x <= brk.back().first - 1; x += 0.5) {
            const double under = breakAt(x), dust = 1.6 * std::max(0.0, 1 - (x + 58) / 50);
            const double top = std::min(bank(x), under - dust);
            if (top < under - 0.6) {
                tops.emplace_back(x, top);
            } else if (!tops.empty()) {
                patches.push_back(tops);
                tops.clear();
            }
        }
        if (!tops.empty()) patches.push_back(tops);
        for (Points& p : patches) {
            const double x0 = p.front().first, span = p.back().first - x0;
            if (span < 2) continue;
            for (auto& [px, py] : p) py -= 1.6 * std::min(1.0, span / 18) * std::sin(M_PI * (px - x0) / span);
            const auto path = [&] {
                cairo_move_to(cr, p.front().first - 0.5, breakAt(p.front().first) + 1);
                for (const auto& [px, py] : p) cairo_line_to(cr, px, py);
                for (size_t i = p.size(); i-- > 0;) cairo_line_to(cr, p[i].first, breakAt(p[i].first) + 1.8);
                cairo_close_path(cr);
            };
            // Its shadow on the stone under it, then a soft rim, then the
            // snow: lit white along its crest, bluer down into the hollow.
            cairo_save(cr);
            cairo_translate(cr, 0.6, 1.4);
            path();
            SetColor(cr, snowInk, 0.3);
            cairo_fill(cr);
            cairo_restore(cr);
            path();
            SetColor(cr, Hex(0xeceaf6), 0.4);
            cairo_set_line_width(cr, 2.2);
            cairo_stroke_preserve(cr);
            cairo_pattern_t* f = cairo_pattern_create_linear(0, -114, 0, -98);
            AddStop(f, 0, Hex(0xffffff));
            AddStop(f, 0.55, Hex(0xf0eef8));
            AddStop(f, 1, Hex(0xbcbedc));
            cairo_set_source(cr, f);
            cairo_fill(cr);
            cairo_pattern_destroy(f);
        }
    }
    cairo_restore(cr);
    // The pieces sheared off, tumbling up and away on the wind: the nearest
    // still stone, each inked and lit as the body, the further ones gone to
    // snow and breaking into flakes streaming away to the right.
    struct Piece {
        double dx, dy, r, turn;
        bool snowy;
    };
    const Piece pieces[] = {{-44, -118, 9, 0.4, false}, {-12, -126, 10, -0.3, false}, {22, -124, 8.5, 0.9, false},
                            {50, -116, 7, 0.2, false},  {6, -142, 6.5, 1.3, false},    {36, -146, 5.5, -0.6, true},
                            {-28, -144, 5, 0.7, true},  {64, -134, 4.5, 0.1, true},     {58, -156, 3.5, 0.5, true}};
    Rng r(470);
    for (const Piece& pc : pieces) {
        const double px = bx + pc.dx * k, py = by + pc.dy * k, pr = pc.r * k;
        if (pc.snowy) {
            SnowLump(cr, px, py, pr, static_cast<uint32_t>(470 + pc.dy));
        } else {
            cairo_save(cr);
            cairo_translate(cr, px, py);
            cairo_rotate(cr, pc.turn);
            Points shard;
            for (int i = 0; i < 5; ++i) {
                const double a = i * 2 * M_PI / 5 + r.Range(-0.3, 0.3), d = pr * r.Range(0.7, 1.1);
                shard.emplace_back(std::cos(a) * d, std::sin(a) * d * 0.8);
            }
            cairo_move_to(cr, shard[0].first, shard[0].second);
            for (const auto& [sx, sy] : shard) cairo_line_to(cr, sx, sy);
            cairo_close_path(cr);
            NoteOutline(cr);
            StoneFill(cr, -pr, -pr, pr, pr, Lighter(stone, 0.3), stone, Darker(stone, 0.45));
            // Snow dusting its upper face.
            cairo_move_to(cr, shard[3].first, shard[3].second);
            cairo_line_to(cr, shard[4].first, shard[4].second);
            SetColor(cr, snow, 0.85);
            cairo_set_line_width(cr, 1.6 * k);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        // Each crumbling as it goes: a trail of snow grains behind it.
        for (int i = 0; i < 7; ++i) {
            const double t = r.Uniform(), qx = px + (pc.r + t * 30) * k, qy = py + (r.Range(-6, 8) + t * 10) * k;
            cairo_arc(cr, qx, qy, (1.5 - t) * k, 0, 2 * M_PI);
            SetColor(cr, Hex(0xffffff), 0.9 - 0.5 * t);
            cairo_fill(cr);
        }
    }
    // A drift grown round its boots, and its helm fallen into it. It
    // rounds under into the snow it lies on, in a soft blue shade: closed
    // along a straight line it was a white wedge laid on the ground.
    OvalGlow(cr, bx + 5 * k, by + 5 * k, 80 * k, 0.16, Hex(0x5a5e90), 0.5);
    const auto crest = [&] {
        cairo_move_to(cr, bx - 62 * k, by + 3 * k);
        cairo_curve_to(cr, bx - 50 * k, by - 14 * k, bx - 30 * k, by - 16 * k, bx - 12 * k, by - 10 * k);
        cairo_curve_to(cr, bx + 10 * k, by - 18 * k, bx + 48 * k, by - 22 * k, bx + 72 * k, by + 3 * k);
    };
    cairo_new_path(cr);
    crest();
    cairo_curve_to(cr, bx + 50 * k, by + 10 * k, bx + 12 * k, by + 6 * k, bx - 8 * k, by + 9 * k);
    cairo_curve_to(cr, bx - 32 * k, by + 11 * k, bx - 54 * k, by + 8 * k, bx - 62 * k, by + 3 * k);
    cairo_close_path(cr);
    cairo_pattern_t* d = cairo_pattern_create_linear(0, by - 22 * k, 0, by + 10 * k);
    AddStop(d, 0, Hex(0xffffff));
    AddStop(d, 0.55, Hex(0xe4e4f4));
    AddStop(d, 1, Hex(0xb4b6d8));
    cairo_set_source(cr, d);
    cairo_fill(cr);
    cairo_pattern_destroy(d);
    cairo_new_path(cr);
    crest();
    SetColor(cr, snowInk, 0.45);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, bx + 40 * k, by - 16 * k);
    cairo_rotate(cr, 0.5);
    cairo_scale(cr, k, k);
    WardenHead(cr, Lighter(stone, 0.1), false);
    cairo_restore(cr);
    // Snow heaped over the helm's lower side.
    cairo_new_path(cr);
    cairo_move_to(cr, bx + 18 * k, by + 2 * k);
    cairo_curve_to(cr, bx + 26 * k, by - 10 * k, bx + 44 * k, by - 6 * k, bx + 50 * k, by - 12 * k);
    cairo_curve_to(cr, bx + 58 * k, by - 8 * k, bx + 64 * k, by - 2 * k, bx + 70 * k, by + 2 * k);
    cairo_curve_to(cr, bx + 56 * k, by + 7 * k, bx + 32 * k, by + 7 * k, bx + 18 * k, by + 2 * k);
    cairo_close_path(cr);
    cairo_pattern_t* h = cairo_pattern_create_linear(0, by - 12 * k, 0, by + 7 * k);
    AddStop(h, 0, Hex(0xfcfcff));
    AddStop(h, 1, Hex(0xc8cae4));
    cairo_set_source(cr, h);
    cairo_fill(cr);
    cairo_pattern_destroy(h);
}

// Caldrin down on one knee in the snow, turned to the left, where the
// woken rune burns: his body upright and bent a little to the letter, the
// near knee raised with its foot flat before him, the far knee set down
// on the snow under his seat with its lower leg lying behind along the
// snow, the boot's toes dug in. The frost-blue cloak falls over the raised
// thigh and parts at the knee, so the shin and the snow under the thigh
// show between his legs; behind, it falls from his seat straight to the
// snow over the knee set down, and the lower leg shows from under its hem.
// Draped over that leg the cloak's back read as a second leg striding
// out behind him, its knee in the air. The hood has fallen open round a
// face bent to the letter he holds out in both hands. The rune's warm
// light rims his near side. (x, y) is where his knee rests, h his standing
// height.
void KneelingCaldrin(Canvas& c, double x, double y, double h) {
    cairo_t* cr = c.cr;
    const double k = h / 200.0;
    const RGB cloth = caldrin::kCloth, lit = caldrin::kLit, shade = caldrin::kShade, ink = caldrin::kInk;
    const RGB warm = Hex(0xffc8b0), skin = caldrin::kSkin, skinShade = caldrin::kSkinShade;
    const RGB leg = Hex(0x3c4260), boot = Hex(0x54443e);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, k, k);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // His shadow on the snow is the ground's, not his own shape.
    Ellipse(cr, 0, 2, 76, 8);
    SetColor(cr, Hex(0x3a3a6a), 0.3);
    cairo_fill(cr);
    scene::NoteFigureBegins();
    // A boot of worn leather lit from the left, its sole paler.
    auto bootFill = [&](double x0, double x1) {
        cairo_pattern_t* bg = cairo_pattern_create_linear(x0, 0, x1, 0);
        AddStop(bg, 0, Lighter(boot, 0.3));
        AddStop(bg, 1, Darker(boot, 0.35));
        FillInked(cr, bg, ink, 0.85, 1.3);
    };
    // The far lower leg lying along the snow from the knee under his seat
    // to the ankle, and its boot, the heel turned up and the toes dug into
    // the snow.
    cairo_move_to(cr, 8, 0);
    cairo_curve_to(cr, 6, -8, 10, -14, 18, -14);
    cairo_curve_to(cr, 28, -14, 38, -13, 48, -12);
    cairo_line_to(cr, 50, -1);
    cairo_curve_to(cr, 36, 0, 20, 0, 8, 0);
    cairo_close_path(cr);
    cairo_pattern_t* shin = cairo_pattern_create_linear(0, -14, 0, 0);
    AddStop(shin, 0, Lighter(leg, 0.3));
    AddStop(shin, 1, Darker(leg, 0.35));
    FillInked(cr, shin, ink, 0.85, 1.3);
    cairo_move_to(cr, 20, -12);
    cairo_curve_to(cr, 30, -12.5, 38, -11.5, 46, -10.5);
    SetColor(cr, Lighter(leg, 0.5), 0.6);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    scene::NoteKnee(cr, 12, 0, 0);
    cairo_move_to(cr, 44, -15);
    cairo_curve_to(cr, 50, -19, 58, -21, 63, -18);
    cairo_curve_to(cr, 66, -15, 64, -10, 60, -6);
    cairo_curve_to(cr, 56, -2, 52, 0, 46, 0);
    cairo_line_to(cr, 42, 0);
    cairo_close_path(cr);
    bootFill(44, 64);
    scene::NoteFoot(cr, 42, -21, 66, 0);
    cairo_move_to(cr, 63, -17);
    cairo_curve_to(cr, 64, -12, 60, -5, 52, -0.5);
    SetColor(cr, Lighter(boot, 0.55), 0.8);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    // The near leg: the shin standing from the raised knee to the foot set
    // flat on the snow before him, the toe pointing at the Warden.
    cairo_move_to(cr, -56, -58);
    cairo_curve_to(cr, -54, -42, -53, -26, -52, -12);
    cairo_line_to(cr, -41, -12);
    cairo_curve_to(cr, -38, -26, -37, -40, -38, -58);
    cairo_close_path(cr);
    cairo_pattern_t* lg = cairo_pattern_create_linear(-56, 0, -37, 0);
    AddStop(lg, 0, Lighter(leg, 0.35));
    AddStop(lg, 1, Darker(leg, 0.3));
    FillInked(cr, lg, ink, 0.85, 1.3);
    cairo_move_to(cr, -40, -15);
    cairo_line_to(cr, -53, -15);
    cairo_curve_to(cr, -60, -11, -68, -8, -70, -3);
    cairo_curve_to(cr, -70, -1, -69, 0, -67, 0);
    cairo_line_to(cr, -38, 0);
    cairo_curve_to(cr, -37, -5, -38, -10, -40, -15);
    cairo_close_path(cr);
    bootFill(-70, -37);
    scene::NoteFoot(cr, -70, -15, -37, 0);
    cairo_move_to(cr, -68, -0.6);
    cairo_line_to(cr, -38, -0.6);
    SetColor(cr, Lighter(boot, 0.55), 0.8);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // The cloak: the back upright to the seat, and from there straight down
    // to the snow over the knee set down on it; along the snow; up in an arch under the raised thigh to the back of the near
    // knee; the cloth hanging from the knee down over the shin, parted from
    // the far leg; round over the knee, back along the thigh to the waist
    // and up the chest.
    auto cloak = [&]() {
        cairo_move_to(cr, -6, -134);
        cairo_curve_to(cr, 8, -136, 20, -130, 23, -118);
        cairo_curve_to(cr, 26, -102, 22, -86, 22, -76);
        cairo_curve_to(cr, 22, -64, 28, -52, 29, -40);
        cairo_curve_to(cr, 30, -26, 28, -12, 27, 0);
        cairo_line_to(cr, 4, 0);
        cairo_curve_to(cr, 2, -16, -10, -32, -22, -34);
        cairo_curve_to(cr, -30, -35, -35, -38, -37, -44);
        cairo_curve_to(cr, -40, -36, -44, -28, -48, -22);
        cairo_curve_to(cr, -53, -30, -58, -44, -58, -54);
        cairo_curve_to(cr, -58, -62, -53, -68, -45, -69);
        cairo_curve_to(cr, -34, -70, -24, -71, -16, -73);
        cairo_curve_to(cr, -21, -90, -23, -110, -19, -124);
        cairo_curve_to(cr, -15, -130, -12, -133, -6, -134);
        cairo_close_path(cr);
    };
    cloak();
    NoteOutline(cr);
    NoteOutline(cr, solidProbe);
    scene::NoteKneeCloth(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(-50, -120, 60, 0);
    AddStop(g, 0, lit);
    AddStop(g, 0.45, cloth);
    AddStop(g, 1, Darker(cloth, 0.45));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_save(cr);
    cairo_clip(cr);
    // The rune's light along his near side, and the cloak darker at the foot.
    cairo_pattern_t* rim = cairo_pattern_create_linear(-58, 0, -36, 0);
    AddStop(rim, 0, warm, 0.55);
    AddStop(rim, 1, warm, 0);
    cairo_set_source(cr, rim);
    cairo_paint(cr);
    cairo_pattern_destroy(rim);
    PaintFade(cr, -20, 4, shade, 0, 0.35);
    // Shade under the raised thigh, where the cloth turns in over the arch.
    PaintFade(cr, -44, -28, Darker(shade, 0.2), 0, 0.3);
    // Folds: from the seat down over the far thigh to the knee on the
    // snow and along the lower leg behind, from the knee down the hanging
    // cloth, and on the chest.
    for (const auto& [x0, y0, x1, y1, bend] : std::initializer_list<std::tuple<double, double, double, double, double>>{
             {2, -70, 8, -4, 3}, {12, -74, 18, -4, 4}, {20, -66, 24, -6, 2}, {-46, -62, -49, -26, -2},
             {-52, -60, -55, -40, -2}, {2, -120, 6, -78, 3}, {14, -118, 20, -84, 3}}) {
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, x0 + bend, y0 + (y1 - y0) * 0.35, x1 - bend, y1 - (y1 - y0) * 0.35, x1, y1);
        FoldStroke(cr, shade, lit);
    }
    // The top of the thigh catching the light, up to the knee's round.
    cairo_move_to(cr, -16, -70);
    cairo_curve_to(cr, -26, -69, -38, -68, -50, -64);
    SetColor(cr, Lighter(lit, 0.3), 0.7);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // The stitched frost along the hem lying on the snow behind him.
    for (int i = 0; i < 3; ++i) {
        const double hx = 9 + i * 7, hy = 0;
        cairo_move_to(cr, hx, hy);
        cairo_line_to(cr, hx, hy - 12);
        for (double t : {-4.0, -8.0}) {
            cairo_move_to(cr, hx, hy + t);
            cairo_line_to(cr, hx - 3, hy + t - 3);
            cairo_move_to(cr, hx, hy + t);
            cairo_line_to(cr, hx + 3, hy + t - 3);
        }
    }
    SetColor(cr, Hex(0xf4faff), 0.75);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_restore(cr);
    cloak();
    SetColor(cr, ink, 0.85);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // A cord round the waist, its knotted ends hanging over the thigh.
    cairo_move_to(cr, -17, -71);
    cairo_curve_to(cr, -6, -75, 8, -78, 22, -84);
    cairo_move_to(cr, -12, -73);
    cairo_curve_to(cr, -14, -66, -12, -60, -14, -54);
    cairo_move_to(cr, -12, -73);
    cairo_curve_to(cr, -9, -66, -8, -62, -8, -56);
    SetColor(cr, ink, 0.8);
    cairo_set_line_width(cr, 3.2);
    cairo_stroke_preserve(cr);
    SetColor(cr, Hex(0xd8e4f4));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    // The far arm, mostly behind the letter, its hand on the letter's far edge.
    cairo_move_to(cr, 6, -118);
    cairo_curve_to(cr, 4, -100, -8, -92, -22, -96);
    cairo_line_to(cr, -24, -104);
    cairo_curve_to(cr, -12, -104, -6, -110, -6, -122);
    cairo_close_path(cr);
    SetColor(cr, Darker(cloth, 0.25));
    cairo_fill_preserve(cr);
    SetColor(cr, ink, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The letter held out before him, a little down, where his eyes fall.
    Letter(cr, -42, -104, 30, -0.12, true);
    // The near arm in its wide sleeve, from the shoulder to the hand on
    // the letter's near edge.
    auto sleeve = [&]() {
        cairo_move_to(cr, -8, -126);
        cairo_curve_to(cr, -2, -112, 2, -96, -6, -86);
        cairo_curve_to(cr, -14, -80, -24, -84, -32, -88);
        cairo_line_to(cr, -33, -99);
        cairo_curve_to(cr, -24, -98, -18, -100, -16, -104);
        cairo_curve_to(cr, -18, -112, -20, -120, -18, -128);
        cairo_close_path(cr);
    };
    sleeve();
    cairo_pattern_t* sg = cairo_pattern_create_linear(-30, -120, 0, -90);
    AddStop(sg, 0, Lighter(lit, 0.1));
    AddStop(sg, 1, cloth);
    FillInked(cr, sg, ink, 0.85, 1.4);
    cairo_move_to(cr, -33, -99);
    cairo_line_to(cr, -32, -88);
    SetColor(cr, Hex(0xf4faff), 0.85);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Both hands on the letter: long fingers over its edges.
    for (const auto& [hx, hy] : {std::pair{-35.0, -95.0}, std::pair{-56.0, -102.0}}) {
        caldrin::Hand(cr, hx, hy, 4.6, 5.6);
    }
    // The hood fallen back, and his head bowed over the letter: a face in
    // three-quarter view, eyes lowered, a long nose, the mouth softening.
    auto hood = [&]() {
        cairo_move_to(cr, -24, -134);
        cairo_curve_to(cr, -30, -150, -24, -170, -4, -172);
        cairo_curve_to(cr, 14, -172, 22, -156, 22, -140);
        cairo_curve_to(cr, 20, -130, 12, -124, 0, -124);
        cairo_curve_to(cr, -10, -124, -20, -128, -24, -134);
        cairo_close_path(cr);
    };
    hood();
    cairo_pattern_t* hg = cairo_pattern_create_linear(-26, -160, 22, -130);
    AddStop(hg, 0, lit);
    AddStop(hg, 1, Darker(cloth, 0.3));
    FillInked(cr, hg, ink, 0.85, 1.5);
    // The inside of the hood, in shadow round the face.
    Ellipse(cr, -10, -146, 14, 17);
    SetColor(cr, Darker(shade, 0.2));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, -13, -144);
    cairo_rotate(cr, -0.25);
    Ellipse(cr, 0, 0, 10, 13);
    cairo_pattern_t* fg = cairo_pattern_create_radial(-4, -4, 1, 0, 0, 13);
    AddStop(fg, 0, Lighter(skin, 0.3));
    AddStop(fg, 0.7, skin);
    AddStop(fg, 1, skinShade);
    FillInked(cr, fg, Hex(0x5a4050), 0.8, 0.9);
    // Frosted brows, eyes lowered to the letter, a long nose, the mouth.
    for (double ex : {-5.5, 1.5}) {
        cairo_move_to(cr, ex - 2.4, -1.5);
        cairo_curve_to(cr, ex - 1, 0.2, ex + 1, 0.2, ex + 2.4, -1.2);
        SetColor(cr, Hex(0x2a2a44));
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        cairo_move_to(cr, ex - 2.8, -4.6);
        cairo_line_to(cr, ex + 2.6, -5.2);
        SetColor(cr, Hex(0xe8eef8));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, -2.2, -3);
    cairo_curve_to(cr, -4.4, 1.5, -5.4, 3.5, -3.2, 4.2);
    SetColor(cr, skinShade);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    cairo_move_to(cr, -5.5, 7.5);
    cairo_curve_to(cr, -3.5, 8.8, -1, 8.8, 1, 7.4);
    SetColor(cr, Hex(0x8a5060));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    RadialGlow(cr, -6, 3, 4, Hex(0xff9a9a), 0.3);
    NoteCaldrin(cr, 0, 0, 12, true);
    scene::NoteFace(cr, 0, 0, 12);
    cairo_restore(cr);
    cairo_restore(cr);
    // Snow heaped a little round where the cloak meets the ground.
    OvalGlow(cr, x + 10 * k, y + 2, 78 * k, 0.1, Hex(0xffffff), 0.7);
}

// Where the tall things this file stands on the ground reach, for the
// listing the tests read: while set, each is told its left, top, right and
// foot in canvas pixels, measured from the paths it fills.
std::function<void(double, double, double, double)> standingProbe;

// The reach of the paths added to it, in canvas pixels.
struct Reach {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    // The current path's box joins the reach; the path stays.
    void Add(cairo_t* cr) {
        double a = 0, b = 0, c = 0, d = 0;
        cairo_path_extents(cr, &a, &b, &c, &d);
        if (c <= a && d <= b) return;
        cairo_user_to_device(cr, &a, &b);
        cairo_user_to_device(cr, &c, &d);
        x0 = std::min({x0, a, c}), x1 = std::max({x1, a, c});
        y0 = std::min({y0, b, d}), y1 = std::max({y1, b, d});
    }
    void Note() const {
        if (standingProbe && x1 > x0) standingProbe(x0, y0, x1, y1);
    }
};

// A tapering limb of glass (or a root) from (bx, by) bending through
// (mx, my) to (tx, ty), w0 wide at its base and w1 at its tip, filled as
// glass lit from the left.
void GlassLimb(cairo_t* cr, Reach& reach, double bx, double by, double mx, double my, double tx, double ty, double w0,
               double w1) {
    const double a0 = std::atan2(my - by, mx - bx), a1 = std::atan2(ty - my, tx - mx), am = (a0 + a1) / 2;
    const double n0x = -std::sin(a0), n0y = std::cos(a0), n1x = -std::sin(a1), n1y = std::cos(a1);
    const double nmx = -std::sin(am), nmy = std::cos(am), wm = (w0 + w1) / 2;
    cairo_move_to(cr, bx + n0x * w0 / 2, by + n0y * w0 / 2);
    cairo_curve_to(cr, mx + nmx * wm / 2, my + nmy * wm / 2, mx + nmx * wm / 2, my + nmy * wm / 2, tx + n1x * w1 / 2,
                   ty + n1y * w1 / 2);
    cairo_line_to(cr, tx - n1x * w1 / 2, ty - n1y * w1 / 2);
    cairo_curve_to(cr, mx - nmx * wm / 2, my - nmy * wm / 2, mx - nmx * wm / 2, my - nmy * wm / 2, bx - n0x * w0 / 2,
                   by - n0y * w0 / 2);
    cairo_close_path(cr);
    reach.Add(cr);
    const double left = std::min({bx, mx, tx}) - w0, right = std::max({bx, mx, tx}) + w0;
    cairo_pattern_t* g = cairo_pattern_create_linear(left, 0, right, 0);
    AddStop(g, 0, Hex(0xeaf8ff), 0.9);
    AddStop(g, 0.45, Hex(0xa4d2ee), 0.75);
    AddStop(g, 1, Hex(0x4a78a6), 0.9);
    FillInked(cr, g, Hex(0x23405e), 0.6, 1.0);
    // Light caught along the lit edge.
    cairo_move_to(cr, bx - n0x * w0 * 0.3, by - n0y * w0 * 0.3);
    cairo_curve_to(cr, mx - nmx * wm * 0.3, my - nmy * wm * 0.3, mx - nmx * wm * 0.3, my - nmy * wm * 0.3, tx, ty);
    SetColor(cr, Hex(0xffffff), 0.55);
    cairo_set_line_width(cr, std::max(1.0, w1 * 0.5));
    cairo_stroke(cr);
}

// The tree of glass the names are carved in, standing on (x, foot): roots
// spread over the snow, a faceted trunk wide enough to carve in, and limbs
// branching into a crown that ends inside the picture. Lit from the upper
// left: the left facets pale, the right ones deep blue.
void GlassTree(Canvas& c, double x, double foot) {
    cairo_t* cr = c.cr;
    Reach reach;
    Ellipse(cr, x + 24, foot + 6, 170, 16);
    SetColor(cr, Hex(0x0a1a30), 0.3);
    cairo_fill(cr);
    // The crown, behind the trunk: two great limbs forking from it and a
    // leader between them, a lesser limb off each great one, each with two
    // twigs.
    struct Limb {
        double bx, by, mx, my, tx, ty, w0;
    };
    const Limb limbs[] = {
        {-16, -196, -64, -252, -178, -290, 36}, {-60, -250, -74, -290, -88, -318, 16},
        {0, -200, 8, -262, -4, -322, 26},       {58, -244, 76, -284, 88, -316, 16},
        {16, -196, 72, -246, 186, -280, 36},
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const Limb& l : limbs) {
        GlassLimb(cr, reach, x + l.bx, foot + l.by, x + l.mx, foot + l.my, x + l.tx, foot + l.ty, l.w0, 4);
        for (double t : {0.45, 0.72}) {
            const double px = x + (1 - t) * (1 - t) * l.bx + 2 * t * (1 - t) * l.mx + t * t * l.tx;
            const double py = foot + (1 - t) * (1 - t) * l.by + 2 * t * (1 - t) * l.my + t * t * l.ty;
            const double out = l.tx > l.bx + 20 ? 1 : (l.tx < l.bx - 20 ? -1 : (t < 0.6 ? -1 : 1));
            GlassLimb(cr, reach, px, py, px + out * 18, py - 20, px + out * 40, py - 30 + t * 10, 7, 2);
        }
    }
    // Roots gripping the ground, the near ones reaching towards the viewer.
    const Limb roots[] = {
        {-52, -22, -110, -10, -170, 2, 26}, {-40, -14, -70, 4, -104, 16, 24}, {44, -20, 100, -8, 160, 0, 26},
        {36, -12, 64, 6, 96, 20, 24},       {-6, -8, -4, 10, 8, 24, 22},
    };
    for (const Limb& l : roots) GlassLimb(cr, reach, x + l.bx, foot + l.by, x + l.mx, foot + l.my, x + l.tx, foot + l.ty, l.w0, 5);
    // The trunk, flaring into the roots at its foot and forking at its head
    // into the two great limbs: each prong runs on along its limb, as wide
    // as the limb where it ends, and the crotch between them is round.
    const auto trunk = [&](bool tips) {
        cairo_move_to(cr, x - 84, foot);
        cairo_curve_to(cr, x - 58, foot - 14, x - 54, foot - 50, x - 54, foot - 90);
        cairo_curve_to(cr, x - 54, foot - 150, x - 48, foot - 190, x - 55, foot - 209);
        if (tips) cairo_line_to(cr, x - 33, foot - 237);
        else cairo_move_to(cr, x - 33, foot - 237);
        cairo_curve_to(cr, x - 22, foot - 222, x - 10, foot - 212, x + 2, foot - 211);
        cairo_curve_to(cr, x + 14, foot - 212, x + 26, foot - 222, x + 38, foot - 235);
        if (tips) cairo_line_to(cr, x + 57, foot - 206);
        else cairo_move_to(cr, x + 57, foot - 206);
        cairo_curve_to(cr, x + 48, foot - 186, x + 54, foot - 150, x + 54, foot - 90);
        cairo_curve_to(cr, x + 54, foot - 50, x + 60, foot - 14, x + 88, foot);
        cairo_curve_to(cr, x + 30, foot + 10, x - 30, foot + 10, x - 84, foot);
        if (tips) cairo_close_path(cr);
    };
    trunk(true);
    reach.Add(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(x - 70, 0, x + 70, 0);
    AddStop(g, 0, Hex(0xcdeaf8), 0.92);
    AddStop(g, 0.4, Hex(0x84b6da), 0.85);
    AddStop(g, 1, Hex(0x305c8a), 0.95);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Inked along its sides and crotch only: where a prong meets its limb the
    // glass runs on unbroken.
    trunk(false);
    SetColor(cr, Hex(0x1e3a58), 0.7);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // Facets running up the trunk: bands a shade lighter or darker, and light
    // caught along their edges.
    cairo_save(cr);
    trunk(true);
    cairo_clip(cr);
    const double edges[] = {-78, -46, -20, 8, 34, 60, 90};
    for (size_t i = 0; i + 1 < std::size(edges); ++i) {
        const double a = edges[i], b = edges[i + 1];
        Poly(cr, {x + a, foot + 4, x + b, foot + 4, x + b * 0.7, foot - 240, x + a * 0.7, foot - 240});
        SetColor(cr, i % 2 ? Hex(0x10305a) : Hex(0xffffff), i % 2 ? 0.14 : 0.1);
        cairo_fill(cr);
        cairo_move_to(cr, x + a, foot + 4);
        cairo_line_to(cr, x + a * 0.7, foot - 240);
        SetColor(cr, Hex(0xf4fbff), i < 3 ? 0.55 : 0.3);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // The gleam down the lit side.
    cairo_move_to(cr, x - 50, foot - 20);
    cairo_curve_to(cr, x - 46, foot - 90, x - 50, foot - 150, x - 34, foot - 200);
    SetColor(cr, Hex(0xffffff), 0.5);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_restore(cr);
    reach.Note();
}

// Two names cut into glass at (x, y) and (x, y + gap): frost gathered round
// them, each stroke a dark groove with light caught on its lower wall.
void CarvedNames(Canvas& c, double x, double y, double gap, Rng r) {
    cairo_t* cr = c.cr;
    const double cy = y + gap / 2 - 10;
    OvalGlow(cr, x, cy, 62, 1.1, Hex(0xf4fbff), 0.9);
    // Feathers of frost creeping out from the names.
    for (int i = 0; i < 90; ++i) {
        const double a = r.Range(0, 2 * M_PI), d = r.Range(20, 50), fx = x + std::cos(a) * d, fy = cy + std::sin(a) * d * 1.1;
        const double len = r.Range(3, 8);
        cairo_move_to(cr, fx, fy);
        cairo_line_to(cr, fx + std::cos(a) * len, fy + std::sin(a) * len);
        cairo_move_to(cr, fx + std::cos(a) * len * 0.5, fy + std::sin(a) * len * 0.5);
        cairo_line_to(cr, fx + std::cos(a + 0.7) * len * 0.9, fy + std::sin(a + 0.7) * len * 0.9);
        SetColor(cr, Hex(0xffffff), r.Range(0.45, 0.85));
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
    }
    const char* names[] = {"Caldrin", "Liss"};
    for (int i = 0; i < 2; ++i) {
        const double px = 30, ny = y + i * gap;
        const TextBox b = MeasureText(F_BLACKLETTER, px, names[i]);
        const double nx = x - b.Width() / 2 - b.x0;
        // Cut into the glass: a light lip where the cut's lower edge catches
        // the light, the groove dark, and its lit far wall showing inside.
        cairo_save(cr);
        cairo_translate(cr, x, ny);
        cairo_rotate(cr, (i ? 0.03 : -0.04));
        cairo_translate(cr, -x, -ny);
        TextPath(cr, F_BLACKLETTER, px, nx + 0.4, ny + 1.6, names[i]);
        SetColor(cr, Hex(0xffffff), 0.75);
        cairo_fill(cr);
        TextPath(cr, F_BLACKLETTER, px, nx, ny, names[i]);
        SetColor(cr, Hex(0x0c1e34), 0.9);
        cairo_fill_preserve(cr);
        cairo_clip(cr);
        TextPath(cr, F_BLACKLETTER, px, nx - 0.6, ny - 1.8, names[i]);
        cairo_rectangle(cr, nx - 10, ny - 60, b.Width() + 40, 120);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        SetColor(cr, Hex(0x6a9ac4), 0.7);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_restore(cr);
    }
}

// The Dusk Gate, standing on (x, foot): two posts laid in courses of violet
// stone on their plinths, capitals where the arch springs, the arch's
// voussoirs round a keystone, runes glowing in the posts, and dusk light in
// the opening. Its crown stays inside the picture.
constexpr double kGateOpening = 72, kGateSpring = 122;

// The Dusk Gate's opening under its arch, as a path, for the gate on (x, foot).
void DuskGateOpening(cairo_t* cr, double x, double foot) {
    const double spring = foot - kGateSpring;
    cairo_move_to(cr, x - kGateOpening, foot);
    cairo_line_to(cr, x - kGateOpening, spring);
    cairo_arc(cr, x, spring, kGateOpening, M_PI, 2 * M_PI);
    cairo_line_to(cr, x + kGateOpening, foot);
    cairo_close_path(cr);
}

void DuskGate(Canvas& c, double x, double foot, uint32_t seed) {
    cairo_t* cr = c.cr;
    Reach reach;
    Rng r(seed);
    // A deep violet, well off the violet sky's own lilac: paler, the gate
    // melted into the dusk behind it and read as grey card.
    const RGB tone = Hex(0x644290);
    constexpr double opening = kGateOpening, post = 42, course = 19;
    const double spring = foot - kGateSpring, outer = opening + post;
    Ellipse(cr, x + 16, foot + 4, outer + 60, 14);
    SetColor(cr, Hex(0x000000), 0.3);
    cairo_fill(cr);
    // The light in the opening.
    DuskGateOpening(cr, x, foot);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, foot, 0, spring - opening);
    AddStop(g, 0, Hex(0xffe4ff), 0.7);
    AddStop(g, 1, Hex(0x9a6ae0), 0.25);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The gate's depth inside the opening: the inner face of the left post
    // and the underside of the arch, turned towards the moon on the right.
    cairo_save(cr);
    DuskGateOpening(cr, x, foot);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    DuskGateOpening(cr, x, foot);
    cairo_save(cr);
    cairo_translate(cr, 16, 6);
    DuskGateOpening(cr, x, foot);
    cairo_restore(cr);
    g = cairo_pattern_create_linear(x - opening, 0, x + opening, 0);
    AddStop(g, 0, Lighter(tone, 0.25));
    AddStop(g, 1, Darker(tone, 0.35));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_restore(cr);
    const auto block = [&](double x0, double y0, double w, double h, double lift) {
        RoundRect(cr, x0, y0, w, h, 2);
        reach.Add(cr);
        const RGB t = Lighter(tone, lift);
        StoneFill(cr, x0, y0, x0 + w, y0 + h, Lighter(t, 0.3), t, Darker(t, 0.4));
    };
    for (double side : {-1.0, 1.0}) {
        const double px0 = side < 0 ? x - outer : x + opening;
        // Plinth, courses, capital.
        block(px0 - 7, foot - 16, post + 14, 16, 0.0);
        int row = 0;
        for (double y = foot - 16; y > spring + 10; y -= course, ++row) {
            const double h = std::min(course, y - (spring + 10));
            if (row % 2 == 0) {
                block(px0, y - h, post, h, r.Range(-0.05, 0.08));
            } else {
                const double cut = post * r.Range(0.35, 0.6);
                block(px0, y - h, cut, h, r.Range(-0.05, 0.08));
                block(px0 + cut, y - h, post - cut, h, r.Range(-0.05, 0.08));
            }
        }
        block(px0 - 8, spring, post + 16, 10, 0.15);
        // Runes cut in the post, glowing.
        for (int i = 0; i < 3; ++i) {
            const double gx = px0 + post / 2, gy = foot - 36 - i * 30;
            RadialGlow(cr, gx, gy - 4, 16, Hex(0xb080ff), 0.55);
            cairo_new_path(cr);
            GlyphPath(cr, F_RUNIC, RuneOf(1 + (i * 2 + (side > 0)) % 15).glyph, 16, gx, gy);
            SetColor(cr, Hex(0xe0c8ff), 0.95);
            cairo_fill(cr);
        }
    }
    // The arch: voussoirs round from capital to capital, the keystone
    // standing proud at the crown.
    constexpr int kStones = 11;
    for (int i = 0; i < kStones; ++i) {
        const double a0 = M_PI + i * M_PI / kStones, a1 = M_PI + (i + 1) * M_PI / kStones;
        const bool key = i == kStones / 2;
        const double ro = outer + (key ? 10 : 0);
        cairo_new_path(cr);
        cairo_arc(cr, x, spring, ro, a0, a1);
        cairo_arc_negative(cr, x, spring, opening, a1, a0);
        cairo_close_path(cr);
        reach.Add(cr);
        const RGB t = Lighter(tone, key ? 0.15 : r.Range(-0.05, 0.08));
        const double mx = x + std::cos((a0 + a1) / 2) * ro, my = spring + std::sin((a0 + a1) / 2) * ro;
        StoneFill(cr, mx - 30, my - 30, mx + 30, my + 30, Lighter(t, 0.3), t, Darker(t, 0.4));
        if (key) {
            RadialGlow(cr, x, spring - opening - 22, 22, Hex(0xc090ff), 0.6);
            cairo_new_path(cr);
            GlyphPath(cr, F_RUNIC, RuneOf(8).glyph, 18, x, spring - opening - 20);
            SetColor(cr, Hex(0xf0e0ff), 0.95);
            cairo_fill(cr);
        }
    }
    // The whole gate in one light, from the moon on its right: each stone
    // shaded alone left it a flat wall of tiles. The left post turns to
    // shade, the right one takes the light along its outer edge. The light
    // keeps to the stones themselves, plinths, capitals and the proud
    // keystone with them: laid over a wider band round the arch and beside
    // the posts, it dimmed the sky there into a see-through rim of stone.
    const auto stone = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x - outer, foot);
        cairo_line_to(cr, x - outer, spring);
        cairo_arc(cr, x, spring, outer, M_PI, 2 * M_PI);
        cairo_line_to(cr, x + outer, foot);
        cairo_line_to(cr, x + opening, foot);
        cairo_line_to(cr, x + opening, spring);
        cairo_arc_negative(cr, x, spring, opening, 2 * M_PI, M_PI);
        cairo_line_to(cr, x - opening, foot);
        cairo_close_path(cr);
    };
    const auto silhouette = [&] {
        stone();
        for (const double px0 : {x - outer, x + opening}) {
            cairo_rectangle(cr, px0 - 7, foot - 16, post + 14, 16);
            cairo_rectangle(cr, px0 - 8, spring, post + 16, 10);
        }
        const double a0 = M_PI + (kStones / 2) * M_PI / kStones, a1 = a0 + M_PI / kStones;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, spring, outer + 10, a0, a1);
        cairo_arc_negative(cr, x, spring, outer - 1, a1, a0);
        cairo_close_path(cr);
    };
    // The stone as the light lays it, each piece, for the listing.
    cairo_new_path(cr);
    silhouette();
    NoteEachOutline(cr, stoneProbe);
    cairo_new_path(cr);
    cairo_save(cr);
    silhouette();
    cairo_clip(cr);
    g = cairo_pattern_create_linear(x - outer, 0, x + outer, 0);
    AddStop(g, 0, Hex(0x140a24), 0.45);
    AddStop(g, 0.55, Hex(0x140a24), 0.05);
    AddStop(g, 1, Hex(0xffe8ff), 0.12);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Darker towards its foot, where the dusk light no longer reaches.
    g = cairo_pattern_create_linear(0, spring - outer, 0, foot);
    AddStop(g, 0, Hex(0x000000), 0);
    AddStop(g, 1, Hex(0x0a0414), 0.3);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    // The moonlit rim down the right post's outer edge and over the arch.
    cairo_new_path(cr);
    cairo_arc(cr, x, spring, outer + 1, 1.55 * M_PI, 2 * M_PI);
    cairo_move_to(cr, x + outer - 1, spring + 10);
    cairo_line_to(cr, x + outer - 1, foot - 16);
    SetColor(cr, Hex(0xf0d8ff), 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    reach.Note();
}

// A trail of footprints in the snow from the foot of the gate's opening
// at (x, foot) out to each walker's feet, the prints growing as they near.
void TracksFromTheGate(cairo_t* cr, double x, double foot, const std::vector<std::pair<double, double>>& feet) {
    for (size_t w = 0; w < feet.size(); ++w) {
        const auto [fx, fy] = feet[w];
        const double sx = x + (w == 0 ? -14 : 14), sy = foot - 2;
        const int steps = 9;
        for (int i = 0; i < steps; ++i) {
            const double t = (i + 0.5) / steps, px = sx + (fx - sx) * t, py = sy + (fy - sy) * t;
            const double size = 2.2 + 2.6 * t, side = (i % 2 ? 1 : -1) * size * 0.9;
            Ellipse(cr, px + side, py, size, size * 0.45);
            SetColor(cr, Hex(0x4a3a6a), 0.45);
            cairo_fill(cr);
        }
    }
}

// The hall the Wardens were carved in, its floor at y floor: a far wall laid
// in courses, and pillars carrying the arches of the vault, `bays` of them
// across the picture, the first pillar at x0.
void HallOfWardens(Canvas& c, double floor, int bays, double x0) {
    cairo_t* cr = c.cr;
    const double W = c.w;
    // The far wall, laid in courses, dark but for the light the Wardens give.
    cairo_rectangle(cr, 0, 0, W, floor);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, floor);
    AddStop(g, 0, Hex(0x141018));
    AddStop(g, 1, Hex(0x3a3036));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Rng r(30);
    for (double y = floor; y > 0; y -= 22) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, W, y);
        const double shift = std::fmod(y, 44) < 22 ? 0 : 26;
        for (double x = shift + r.Range(0, 10); x < W; x += 52) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y - 22);
        }
    }
    SetColor(cr, Hex(0x0a080c), 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Pillars between the Wardens, carrying the vault's arches.
    const double bay = (W - 2 * x0) / bays, span = bay / 2;
    for (int i = 0; i <= bays; ++i) {
        const double px = x0 + i * bay;
        cairo_rectangle(cr, px - 14, 30, 28, floor - 30);
        StoneFill(cr, px - 14, 0, px + 14, 0, Hex(0x6a5e62), Hex(0x463c42), Hex(0x201a20));
        RoundRect(cr, px - 20, floor - 12, 40, 12, 2);
        StoneFill(cr, px - 20, 0, px + 20, 0, Hex(0x6a5e62), Hex(0x463c42), Hex(0x201a20));
        RoundRect(cr, px - 20, 84, 40, 10, 2);
        StoneFill(cr, px - 20, 0, px + 20, 0, Hex(0x7a6e70), Hex(0x504648), Hex(0x241e22));
        if (i < bays) {
            cairo_new_path(cr);
            cairo_arc(cr, px + span, 84, span, M_PI, 2 * M_PI);
            cairo_arc_negative(cr, px + span, 84, span - 14, 2 * M_PI, M_PI);
            cairo_close_path(cr);
            StoneFill(cr, px, 20, px + bay, 84, Hex(0x6a5e62), Hex(0x463c42), Hex(0x201a20));
        }
    }
}

// ---- finishing ----------------------------------------------------------------------------------
// One page picture: its scene, and what it paints between the land and the
// placed things (back) and over them (front).
// A wave frozen as it broke, its foot at (x, y) and h tall, curling to the
// right: a body of green-blue ice paling to the crest, the hollow under its
// lip in shadow, a rim of white foam along the curl, and the spray it threw
// hanging in beads over it.
void FrozenWave(Canvas& c, double x, double y, double h, uint32_t seed) {
    cairo_t* cr = c.cr;
    const double w = h * 1.3;
    // Its shadow on the water before it.
    Ellipse(cr, x, y + h * 0.04, w * 0.7, h * 0.08);
    SetColor(cr, Hex(0x0a2a3a), 0.35);
    cairo_fill(cr);
    const auto body = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, x - w * 0.75, y);
        cairo_curve_to(cr, x - w * 0.4, y - h * 0.2, x - w * 0.15, y - h * 1.0, x + w * 0.15, y - h);
        cairo_curve_to(cr, x + w * 0.42, y - h * 1.0, x + w * 0.55, y - h * 0.72, x + w * 0.46, y - h * 0.5);
        cairo_curve_to(cr, x + w * 0.36, y - h * 0.62, x + w * 0.18, y - h * 0.6, x + w * 0.16, y - h * 0.35);
        cairo_curve_to(cr, x + w * 0.15, y - h * 0.18, x + w * 0.3, y - h * 0.05, x + w * 0.45, y);
        cairo_close_path(cr);
    };
    body();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y - h, 0, y);
    AddStop(g, 0, Hex(0xe4f6fa));
    AddStop(g, 0.45, Hex(0x9ccad8));
    AddStop(g, 1, Hex(0x3a7088));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The hollow under the lip.
    cairo_save(cr);
    body();
    cairo_clip(cr);
    Ellipse(cr, x + w * 0.3, y - h * 0.38, w * 0.22, h * 0.3);
    SetColor(cr, Hex(0x2a5a72), 0.45);
    cairo_fill(cr);
    // Light through the thin ice of its back.
    for (int i = 0; i < 3; ++i) {
        const double t = 0.3 + i * 0.18;
        cairo_move_to(cr, x - w * (0.6 - t * 0.5), y - h * t * 0.6);
        cairo_curve_to(cr, x - w * 0.2, y - h * (t + 0.1), x, y - h * (t + 0.25), x + w * 0.12, y - h * (t + 0.3));
        SetColor(cr, Hex(0xf4fcff), 0.35);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    body();
    SetColor(cr, Hex(0x2a5468), 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Foam along the curl, thick at the crest and thinning to the lip.
    cairo_move_to(cr, x - w * 0.2, y - h * 0.9);
    cairo_curve_to(cr, x - w * 0.05, y - h * 1.0, x + w * 0.1, y - h * 1.0, x + w * 0.15, y - h);
    cairo_curve_to(cr, x + w * 0.42, y - h * 1.0, x + w * 0.55, y - h * 0.72, x + w * 0.46, y - h * 0.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, Hex(0xffffff), 0.95);
    cairo_set_line_width(cr, std::max(2.0, h * 0.07));
    cairo_stroke(cr);
    // Spray thrown from the lip, stopped in the air.
    Rng r(seed);
    for (int i = 0; i < 14; ++i) {
        const double a = r.Range(-0.9, 0.6), d = h * r.Range(0.15, 0.5);
        const double bx = x + w * 0.46 + std::cos(a) * d, by = y - h * 0.62 - std::sin(a + 0.6) * d * 0.9;
        const double br = std::max(1.2, h * r.Range(0.02, 0.045));
        Ellipse(cr, bx, by, br, br);
        SetColor(cr, Hex(0xf0fbff), 0.9);
        cairo_fill(cr);
        Ellipse(cr, bx - br * 0.3, by - br * 0.3, br * 0.35, br * 0.35);
        SetColor(cr, Hex(0xffffff));
        cairo_fill(cr);
    }
}

// ---- the drowned city's water and a boat with people in it ------------------------------------
// A colour under a light of colour l.
RGB Tint(RGB c, RGB l) { return {c.r * l.r, c.g * l.g, c.b * l.b}; }

// The colour of the sky along a row, averaged across the picture, read back
// from what the sky painted; the water takes its colours from it.
RGB SkyRow(Canvas& c, int y) {
    c.Flush();
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int x = 0; x < c.w; x += 4, ++n) {
        const uint32_t v = c.Pixels()[y * c.Stride() + x];
        r += (v >> 16) & 0xFF, g += (v >> 8) & 0xFF, b += v & 0xFF;
    }
    return {r / n / 255.0, g / n / 255.0, b / n / 255.0};
}

// Still, open water over all the ground of a drowned land, mirroring its
// sky: a smooth fall from the pale horizon to the deep near water, broad
// swells light on their backs, long wave lines that lengthen and part as
// they come nearer, and the sun's or moon's glitter laid under its disc.
// The terrain's own floor of dabbed pebbles would show through it as gravel.
void StillSea(Canvas& c, const SceneDesc& s) {
    cairo_t* cr = c.cr;
    const double W = c.w, H = c.h, hz = H * s.horizon;
    const RGB high = SkyRow(c, 3), low = SkyRow(c, static_cast<int>(hz * 0.8));
    const RGB teal = Hex(0x2a5a6a);
    const RGB far = Mix(Mix(low, high, 0.25), teal, 0.15), mid = Darker(Mix(Mix(low, high, 0.6), teal, 0.3), 0.3),
              near = Darker(Mix(high, teal, 0.35), 0.5);
    double top = H;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, H);
    for (double x = 0; x <= W + 4; x += 4) {
        const double y = scene::GroundY(c, s, std::min(x, W)) - 1;
        top = std::min(top, y);
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, H);
    AddStop(g, 0, far);
    AddStop(g, 0.35, mid);
    AddStop(g, 1, near);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Rng r(s.seed + 313);
    // Swells: broad bands across the water, lit along their backs and
    // fading into the trough behind.
    constexpr int kSwells = 9;
    for (int i = 0; i < kSwells; ++i) {
        const double t = std::pow((i + 0.6) / kSwells, 1.5), y = top + (H - top) * t, amp = 2 + 7 * t;
        const double period = 160 + 220 * t, phase = r.Range(0, 2 * M_PI), depth = 6 + 22 * t;
        cairo_new_path(cr);
        for (double x = -4; x <= W + 4; x += 4) cairo_line_to(cr, x, y + amp * std::sin(x / period * 2 * M_PI + phase));
        for (double x = W + 4; x >= -4; x -= 4)
            cairo_line_to(cr, x, y + depth + amp * std::sin(x / period * 2 * M_PI + phase + 0.6));
        cairo_close_path(cr);
        g = cairo_pattern_create_linear(0, y - amp, 0, y + depth + amp);
        AddStop(g, 0, Lighter(Mix(low, mid, t), 0.2), 0.28);
        AddStop(g, 0.5, Mix(low, mid, t), 0.08);
        AddStop(g, 1, Darker(mid, 0.3), 0.22);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // Long wave lines, a light crest with its shadow under it.
    for (int i = 0; i < 46; ++i) {
        const double t = std::pow(r.Uniform(), 0.8), y = top + 4 + (H - top) * t;
        const double len = 50 + 200 * t * r.Range(0.6, 1.2), x = r.Range(-len / 2, W), rise = 1.2 + 3 * t;
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + len * 0.3, y - rise, x + len * 0.7, y - rise, x + len, y);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColor(cr, Lighter(low, 0.35), 0.22 + 0.25 * t);
        cairo_set_line_width(cr, 0.8 + 1.2 * t);
        cairo_stroke(cr);
        cairo_move_to(cr, x + len * 0.1, y + 1.5 + 1.5 * t);
        cairo_curve_to(cr, x + len * 0.35, y - rise + 2 + 1.5 * t, x + len * 0.65, y - rise + 2 + 1.5 * t, x + len * 0.9,
                       y + 1.5 + 1.5 * t);
        SetColor(cr, Darker(mid, 0.45), 0.15 + 0.15 * t);
        cairo_set_line_width(cr, 0.8 + 1.0 * t);
        cairo_stroke(cr);
    }
    // The disc's glitter: a soft column of light and long dashes across it,
    // wider and further apart nearer the viewer.
    scene::Disc d;
    if (scene::SunDisc(s, W, H, d)) {
        const RGB glint = d.moon ? Hex(0xe8f0ff) : Hex(0xfff0d0);
        g = cairo_pattern_create_linear(d.x - 60, 0, d.x + 60, 0);
        AddStop(g, 0, glint, 0);
        AddStop(g, 0.5, glint, d.moon ? 0.12 : 0.16);
        AddStop(g, 1, glint, 0);
        cairo_rectangle(cr, d.x - 60, top, 120, H - top);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        for (int i = 0; i < 16; ++i) {
            const double t = (i + r.Uniform()) / 16, y = top + 3 + (H - top) * t * t;
            const double len = 14 + 50 * t, x = d.x + r.Range(-20, 20) * (0.4 + t);
            cairo_move_to(cr, x - len / 2, y);
            cairo_line_to(cr, x + len / 2, y);
            SetColor(cr, glint, 0.55 - 0.3 * t);
            cairo_set_line_width(cr, 1 + t);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

// A boat's near side as the tests read it: its outline in pixels, and how
// many figures were painted before it (those it may hide).
std::function<void(const std::vector<std::pair<double, double>>&)> hullProbe;

// A rowing boat seen from the side and a little above, those aboard
// standing in it: the inside of its far side shows over the near gunwale,
// and the near side, painted after them, hides them from the hip down. Its
// top edge is the gunwale, one line rising from its lowest mid-boat to the
// stern post and to the stem.
struct Rowboat {
    double stern = 0, bow = 0;  // x of the stern post and of the stem's head
    double rail = 0;            // y of the near gunwale at its lowest
    double keel = 0;            // y of the keel, under the feet of those aboard
    double water = 0;           // y of the waterline along the hull
    RGB light{1, 1, 1};         // the scene's light on the wood
    bool sail = true;
    std::vector<Element> aboard;

    double Length() const { return bow - stern; }
    // The near gunwale at t (0 the stern, 1 the stem).
    // The sheer, for a boat about as long as Mirelle's with three aboard.
    double Sheer() const { return Length() / 290; }
    double RailAt(double t) const { return rail - Sheer() * (22 * std::pow(1 - t, 4) + 32 * std::pow(t, 4)); }
    // The far gunwale, seen over the near one where the boat is widest.
    double FarRailAt(double t) const { return RailAt(t) - 11 * Sheer() * std::pow(std::sin(M_PI * t), 0.8); }
    // The near side's outline: the gunwale from stern to stem, the stem
    // curving down to the forefoot, the keel, and the raked stern.
    std::vector<std::pair<double, double>> Side() const {
        std::vector<std::pair<double, double>> pts;
        const double L = Length();
        for (int i = 0; i <= 30; ++i) pts.push_back({stern + L * i / 30.0, RailAt(i / 30.0)});
        const double stemTop = RailAt(1), foreX = bow - 0.2 * L;
        for (int i = 1; i <= 10; ++i) {
            const double u = i / 10.0;
            pts.push_back({bow - 0.2 * L * u * u, stemTop + (keel - stemTop) * std::sin(u * M_PI / 2)});
        }
        const double aftX = stern + 0.07 * L;
        for (int i = 1; i < 10; ++i) {
            const double u = i / 10.0;
            pts.push_back({foreX + (aftX - foreX) * u, keel + 2.5 * std::sin(u * M_PI)});
        }
        pts.push_back({aftX, keel});
        return pts;
    }
};

void PathOf(cairo_t* cr, const std::vector<std::pair<double, double>>& pts) {
    cairo_new_path(cr);
    for (const auto& [x, y] : pts) cairo_line_to(cr, x, y);
    cairo_close_path(cr);
}

constexpr uint32_t kHullPaint = 0x8a3a2a, kRailWood = 0xc8a878;

// What shows of the boat behind those aboard: the inside of the far side
// between the two gunwales, the far gunwale, and the mast with its sail.
void BoatInside(Canvas& c, const Rowboat& b) {
    cairo_t* cr = c.cr;
    const RGB paint = Tint(Hex(kHullPaint), b.light), wood = Tint(Hex(kRailWood), b.light);
    const double L = b.Length();
    cairo_new_path(cr);
    for (int i = 0; i <= 30; ++i) cairo_line_to(cr, b.stern + L * i / 30.0, b.FarRailAt(i / 30.0));
    for (int i = 30; i >= 0; --i) cairo_line_to(cr, b.stern + L * i / 30.0, b.RailAt(i / 30.0) + 2);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, b.rail - 12, 0, b.rail);
    AddStop(g, 0, Darker(Mix(paint, wood, 0.5), 0.25));
    AddStop(g, 1, Darker(Mix(paint, wood, 0.5), 0.6));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_new_path(cr);
    for (int i = 0; i <= 30; ++i) cairo_line_to(cr, b.stern + L * i / 30.0, b.FarRailAt(i / 30.0));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, Darker(wood, 0.15));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    if (!b.sail) return;
    // The mast stepped a little forward of the middle, the same cream sail
    // as at the pier, furled half-way for the still water.
    const double mx = b.stern + 0.56 * L, foot = b.RailAt(0.56), head = foot - 2.05 * (b.keel - b.rail) - 40;
    if (propProbe) propProbe("mast", mx - 1.5, head, mx + 1.5, foot);
    cairo_move_to(cr, mx, foot);
    cairo_line_to(cr, mx, head);
    SetColor(cr, Tint(Hex(0x4a3020), b.light));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, mx + 2, head + 4);
    cairo_curve_to(cr, mx + 40, head + 30, mx + 48, foot - 50, mx + 44, foot - 14);
    cairo_line_to(cr, mx + 2, foot - 14);
    cairo_close_path(cr);
    g = cairo_pattern_create_linear(mx, 0, mx + 48, 0);
    AddStop(g, 0, Darker(Tint(Hex(0xf0e0c0), b.light), 0.15));
    AddStop(g, 1, Tint(Hex(0xf0e0c0), b.light));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColor(cr, Darker(Tint(Hex(0xf0e0c0), b.light), 0.45), 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The near side over those aboard: painted planks running with the
// gunwale, a wooden rail along its top that turns down into the stem and
// the stern post, and the water lapping along its foot.
void BoatSide(Canvas& c, const Rowboat& b) {
    cairo_t* cr = c.cr;
    const RGB paint = Tint(Hex(kHullPaint), b.light), wood = Tint(Hex(kRailWood), b.light);
    const std::vector<std::pair<double, double>> side = b.Side();
    if (hullProbe) hullProbe(side);
    // The water's colour just past the bow, for the lap along the foot.
    c.Flush();
    const int sx = static_cast<int>(std::min(b.bow + 24, c.w - 1.0)), sy = static_cast<int>(std::min(b.water + 6, c.h - 1.0));
    const uint32_t v = c.Pixels()[sy * c.Stride() + sx];
    const RGB sea{((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
    const double L = b.Length();
    // Its reflection, dark and broken, under the hull.
    for (int i = 0; i < 6; ++i) {
        const double y = b.water + 4 + i * 4.5, inset = L * (0.08 + 0.05 * i);
        cairo_move_to(cr, b.stern + inset, y);
        cairo_line_to(cr, b.bow - inset * 1.4, y);
        SetColor(cr, Darker(paint, 0.55), 0.35 - 0.04 * i);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    PathOf(cr, side);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, b.rail - 20, 0, b.keel);
    AddStop(g, 0, Lighter(paint, 0.12));
    AddStop(g, 0.55, paint);
    AddStop(g, 1, Darker(paint, 0.5));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Planking: strakes following the gunwale, closing towards the ends.
    cairo_save(cr);
    PathOf(cr, side);
    cairo_clip(cr);
    for (int k = 1; k <= 4; ++k) {
        const double f = k / 5.0;
        cairo_new_path(cr);
        for (int i = 0; i <= 30; ++i) {
            const double t = i / 30.0, top = b.RailAt(t);
            cairo_line_to(cr, b.stern + L * t, top + (b.keel - top) * f * (0.55 + 0.45 * std::sin(M_PI * t)));
        }
        SetColor(cr, Darker(paint, 0.55), 0.75);
        cairo_set_line_width(cr, 1.3);
        cairo_stroke_preserve(cr);
        cairo_translate(cr, 0, 1.6);
        SetColor(cr, Lighter(paint, 0.3), 0.3);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
        cairo_translate(cr, 0, -1.6);
    }
    // The water along its foot.
    cairo_new_path(cr);
    cairo_move_to(cr, b.stern - 10, b.water);
    for (double x = b.stern - 10; x <= b.bow + 10; x += 6) cairo_line_to(cr, x, b.water + 1.5 * std::sin(x / 9.0));
    cairo_line_to(cr, b.bow + 10, b.keel + 6);
    cairo_line_to(cr, b.stern - 10, b.keel + 6);
    cairo_close_path(cr);
    SetColor(cr, sea, 0.8);
    cairo_fill(cr);
    cairo_restore(cr);
    PathOf(cr, side);
    SetColor(cr, Darker(paint, 0.7), 0.9);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // The rail: along the gunwale and down the stem and the stern post.
    cairo_new_path(cr);
    const size_t railEnd = 31;
    cairo_move_to(cr, side.back().first, side.back().second);
    cairo_line_to(cr, side[0].first, side[0].second);
    for (size_t i = 1; i < railEnd + 10 && i < side.size(); ++i) cairo_line_to(cr, side[i].first, side[i].second);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, Darker(wood, 0.55));
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    SetColor(cr, wood);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    // Ripples running out from the hull.
    for (int i = 0; i < 4; ++i) {
        const double y = b.water + 2 + i * 3, reach = 14 + i * 10;
        for (double x0 : {b.stern - reach - 20, b.bow - 6}) {
            cairo_move_to(cr, x0, y);
            cairo_line_to(cr, x0 + 26 + i * 4, y);
        }
        SetColor(cr, Lighter(sea, 0.45), 0.45 - 0.08 * i);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
}

// `each` paints one of those aboard (the listing for the tests watches
// each figure as it is painted).
using PaintOne = std::function<void(Canvas&, const SceneDesc&, const Element&)>;
//
// Those aboard show over the near gunwale and behind the near side, nowhere
// else: under the stem's curve and the raked stern lies water, and a robe's
// hem painted there hangs out of the boat into the sea.
void PaintAboard(Canvas& c, const SceneDesc& s, const Rowboat& b, const Element& e, const PaintOne& each) {
    cairo_t* cr = c.cr;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, b.RailAt(0));
    for (int i = 0; i <= 30; ++i) cairo_line_to(cr, b.stern + b.Length() * i / 30.0, b.RailAt(i / 30.0));
    cairo_line_to(cr, c.w, b.RailAt(1));
    cairo_line_to(cr, c.w, 0);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    for (const auto& [x, y] : b.Side()) cairo_line_to(cr, x, y);
    cairo_close_path(cr);
    cairo_clip(cr);
    each(c, s, e);
    cairo_restore(cr);
}

void PaintBoat(Canvas& c, const SceneDesc& s, const Rowboat& b, const PaintOne& each = scene::PaintElement) {
    BoatInside(c, b);
    for (const Element& e : b.aboard) PaintAboard(c, s, b, e, each);
    BoatSide(c, b);
}

// Mirelle as she looks on every page: the ferrywoman in her coat of patched
// sails, one build and one height beside the others.
constexpr int kMirelle = 1;
constexpr double kMirelleScale = 2.0;
Element Mirelle(const SceneDesc& s, double x, double depth, const Pose& pose, bool flip = false) {
    return Posed(On(s, Kind::Villager, x, depth, kMirelleScale, kMirelle, flip), pose);
}

struct Page {
    SceneDesc view;
    std::function<void(Canvas&)> back, front;
    std::optional<Rowboat> boat;  // painted after the placed things, before front
    double chill = 0;  // 0..1 drains the colour towards grey (the Stonesleep's hold)
};

void Desaturate(Canvas& c, double amount) {
    if (amount <= 0) return;
    c.Flush();
    uint32_t* px = c.Pixels();
    const int n = c.Stride() * c.h;
    for (int i = 0; i < n; ++i) {
        uint32_t v = px[i];
        double r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
        double l = 0.3 * r + 0.59 * g + 0.11 * b;
        auto mix = [&](double ch, double tint) { return std::clamp(ch + (l * tint - ch) * amount, 0.0, 255.0); };
        r = mix(r, 0.95), g = mix(g, 0.98), b = mix(b, 1.08);
        px[i] = (v & 0xFF000000u) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
                static_cast<uint32_t>(b);
    }
    cairo_surface_mark_dirty(c.surface);
}

// Where the page's figures meet the ground, every boot and hem as the foot
// probe tells it: the page's things painted once on a scratch canvas, so
// the terrain under them can keep its pebbles off their boots.
// Call with no other probe listening.
std::vector<ClearBox> SolesOf(const Page& pg, int w = kPicW, int h = kPicH) {
    std::vector<ClearBox> soles;
    scene::SetFootProbe([&soles](double x0, double y0, double x1, double y1) { soles.push_back({x0, y0, x1, y1}); });
    Canvas scratch(w, h);
    if (pg.back) pg.back(scratch);
    scene::PaintElements(scratch, pg.view);
    if (pg.boat) PaintBoat(scratch, pg.view, *pg.boat);
    if (pg.front) pg.front(scratch);
    scene::SetFootProbe({});
    return soles;
}

// The page's terrain, its pebbles kept off the given boots.
void PaintTerrainUnder(Canvas& c, const Page& pg, std::vector<ClearBox> soles) {
    scene::SetSoles(std::move(soles));
    scene::PaintTerrain(c, pg.view);
    scene::SetSoles({});
}

void Paint(Canvas& c, const Page& pg) {
    scene::PaintSky(c, pg.view);
    PaintTerrainUnder(c, pg, SolesOf(pg, c.w, c.h));
    if (pg.back) pg.back(c);
    // Falling leaves keep off the faces and hands of everyone painted under
    // them: a red leaf lying by Caldrin's hand read as blood.
    std::vector<scene::Clearing> clear;
    const bool leaves = pg.view.weather == Weather::Leaves;
    if (leaves) {
        const auto spot = [&clear](double x, double y, double r) { clear.push_back({x, y, r}); };
        scene::SetFigureProbe({nullptr, spot});
        scene::SetHandProbe(spot);
        caldrin::handProbe = spot;
        caldrinProbe = [&clear](double x, double y, double r, bool) { clear.push_back({x, y, r}); };
    }
    scene::PaintElements(c, pg.view);
    if (pg.boat) PaintBoat(c, pg.view, *pg.boat);
    if (pg.front) pg.front(c);
    if (leaves) {
        scene::SetFigureProbe({});
        scene::SetHandProbe({});
        caldrin::handProbe = nullptr;
        caldrinProbe = nullptr;
    }
    scene::PaintWeather(c, pg.view, clear);
    Desaturate(c, pg.chill);
    // The same soft vignette and grain as every scene, weighted to the part
    // of the picture the frame leaves in view.
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h;
    cairo_pattern_t* g = cairo_pattern_create_radial(W / 2, H * 0.45, H * 0.45, W / 2, H * 0.45, W * 0.62);
    AddStop(g, 0, {0, 0, 0}, 0);
    AddStop(g, 1, {0, 0, 0}, 0.38);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    c.Grain(0.05, 3.0, pg.view.seed + 99, 3);
}

SceneDesc Setting(Sky sky, Terrain terrain, uint32_t seed, Weather weather = Weather::None, double horizon = 0.6) {
    SceneDesc s;
    s.sky = sky;
    s.terrain = terrain;
    s.seed = seed;
    s.weather = weather;
    s.horizon = horizon;
    s.warmSkin = true;  // a face in a moonlit page still reads as a face, not a grey mask
    return s;
}

// The shade Caldrin throws on the ground he stands on, (x, foot) and h as
// he is drawn: a little wider than his hem and towards us, so he stands on
// the ground and does not hang over it like a sheet.
// The well of Hearthmere lit again from below: the library's well, then
// the light of the spheres welling up out of its mouth, catching the
// stones from the rim down, the underside of its roof, and lying in a pool
// on the grass round its foot. Painted before the people, so they stand in
// the light and not under it. The well's own box (what it covers half
// opaque or more) goes to the listing, for its light to be read off the
// finished picture.
void GlowingWell(Canvas& c, const SceneDesc& s, const Element& e, RGB light) {
    if (litProbe) {
        Canvas alone(c.w, c.h);
        scene::PaintElement(alone, s, e);
        alone.Flush();
        int x0 = c.w, y0 = c.h, x1 = -1, y1 = -1;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                if ((alone.Pixels()[y * alone.Stride() + x] >> 24) >= 128)
                    x0 = std::min(x0, x), x1 = std::max(x1, x + 1), y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
        if (x1 > x0) litProbe("well", x0, y0, x1, y1);
    }
    cairo_t* cr = c.cr;
    const double k = e.scale * c.w / 800.0, x = e.x * c.w, foot = e.y * c.h;
    const double rim = foot - 22 * k, half = 20 * k;
    // The pool of light on the ground first, under the well's own stones.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    OvalGlow(cr, x, foot - 2 * k, 70 * k, 0.22, light, 0.5);
    OvalGlow(cr, x, foot - 2 * k, 38 * k, 0.22, Hex(0xffffff), 0.2);
    cairo_restore(cr);
    scene::PaintElement(c, s, e);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    // The stones lit from the rim down, brightest where the light spills
    // over the lip; their courses still show through.
    cairo_rectangle(cr, x - half, rim, 2 * half, 22 * k);
    cairo_pattern_t* stones = cairo_pattern_create_linear(0, rim, 0, foot);
    AddStop(stones, 0, light, 0.5);
    AddStop(stones, 0.5, light, 0.2);
    AddStop(stones, 1, light, 0.06);
    cairo_set_source(cr, stones);
    cairo_fill(cr);
    cairo_pattern_destroy(stones);
    // The light rising out of the mouth: full between the posts, where the
    // roof holds it, and soft past its eaves, fading as it climbs.
    OvalGlow(cr, x, rim - 12 * k, 22 * k, 1.1, light, 0.7);
    OvalGlow(cr, x, rim - 10 * k, 12 * k, 1.4, Hex(0xffffff), 0.45);
    OvalGlow(cr, x, rim - 56 * k, 30 * k, 1.9, Lighter(light, 0.4), 0.45);
    // The mouth itself white hot.
    OvalGlow(cr, x, rim, 26 * k, 0.3, Hex(0xffffff), 0.8);
    cairo_restore(cr);
    Ellipse(cr, x, rim, half * 0.92, 3.2 * k);
    SetColor(cr, Hex(0xf4fcff), 0.9);
    cairo_fill(cr);
}

void CaldrinsShade(cairo_t* cr, double x, double foot, double h, RGB shade) {
    const double k = h / 200.0;
    Ellipse(cr, x + 8 * k, foot + 2 * k, 80 * k, 9 * k);
    SetColor(cr, shade, 0.35);
    cairo_fill(cr);
}

// A river running through the fields to the sea along the given points
// (canvas pixels, from its far end), w0 wide there and w1 at its mouth:
// dark banks, water that takes the sky's blue nearer, and light on it.
void River(cairo_t* cr, const std::vector<std::pair<double, double>>& through, double w0, double w1) {
    using P = std::pair<double, double>;
    const std::vector<P> mid = CurveThrough(through, 10);
    const size_t m = mid.size();
    const auto band = [&](double grow, double share) {
        // Seen from above at a slant, a river is wide across and thin along
        // the line of sight.
        Ribbon(cr, mid, 1.0, [&](size_t, double t, double dx) {
            return ((w0 + (w1 - w0) * t) * share + grow) / 2 * (0.45 + 0.55 * std::fabs(dx));
        });
    };
    // A soft darker bank of wet grass, then the water, the sky's pale blue
    // far off and deeper near, like the sea it runs into.
    band(5, 1);
    SetColor(cr, Hex(0x2e4a22), 0.35);
    cairo_fill(cr);
    band(1.5, 1);
    SetColor(cr, Hex(0x3a4a2a), 0.5);
    cairo_fill(cr);
    band(0, 1);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, through.front().second, 0, through.back().second);
    AddStop(g, 0, Hex(0xa8cce8));
    AddStop(g, 0.5, Hex(0x5a8ec8));
    AddStop(g, 1, Hex(0x3a6eac));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Ripples catching the light, short and broken across the current.
    Rng r(49);
    for (size_t i = 4; i + 2 < m; i += 2) {
        const double t = static_cast<double>(i) / (m - 1), w = (w0 + (w1 - w0) * t) * 0.5;
        const double off = r.Range(-0.5, 0.5) * w * 0.5, len = w * r.Range(0.3, 0.7);
        cairo_move_to(cr, mid[i].first + off - len, mid[i].second + r.Range(-0.3, 0.3) * w * 0.3);
        cairo_rel_line_to(cr, 2 * len, 0);
    }
    SetColor(cr, Hex(0xf0f8ff), 0.55);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// ---- the pictures ---------------------------------------------------------------------------------
// Numbered in the order the tale shows them (the story part files name them).
Page StoryPicture(int n) {
    Page pg;
    SceneDesc& s = pg.view;
    auto add = [&](const Element& e) { s.elements.push_back(e); };
    switch (n) {
        // Velmora sings: the circle bright above the land.
        case 1:
            // The sun rises at the left, over the open fields: at the right
            // it sat low behind the circle's far runes, a pale rim peeping
            // out between them.
            s = Setting(Sky::Dawn, Terrain::Hills, 101, Weather::Sparkle, 0.55);
            s.sunX = 0.07, s.sunY = 0.36;
            add(On(s, Kind::Cottage, 0.12, 0.1, 0.8, 1));
            // The windmill stands off beyond the circle, its sails turning
            // clear of the runes and of the frame's side, and no tree grows
            // among the stones: a crown at the right hid a stone and held
            // its rune up as if the tree's own, and cut the windmill's sail.
            // A bush low in the right corner answers the tree on the left.
            add(On(s, Kind::Windmill, 0.885, 0.05, 0.8));
            add(On(s, Kind::TreeRound, 0.2, 0.3, 1.2, 1));
            add(On(s, Kind::Bush, 0.9, 0.72, 1.3, 2));
            add(On(s, Kind::Bird, 0.7, 0.0, 1.0, 1));
            pg.back = [](Canvas& c) { StoneCircle(c, 430, 250, 190, 48, 110, true, 11); };
            break;
        // The Stonesleep comes: a pale figure over the circle, runes fleeing.
        // It comes on a winter night: a dark sky with the snow still falling,
        // the moon to the left, clear of the fleeing runes, and the pale glow
        // round him lighting the figure and the stones.
        case 2:
            s = Setting(Sky::Night, Terrain::Hills, 102, Weather::Snow, 0.58);
            s.sunX = 0.2, s.sunY = 0.2;
            s.clouds = 4;
            s.wind = 0.6;
            add(On(s, Kind::TreeDead, 0.125, 0.3, 1.4, 1));
            add(On(s, Kind::TreeDead, 0.885, 0.25, 1.2, 2));
            // He looms behind the circle, his hem on the land beyond its far
            // stones and his shade on it: drawn over the circle with his hem
            // against the far hills he hung in the air. The circle turns
            // and lies so that he stands in the gap between its two farthest
            // stones, their cobbles on their outer sides: no stone stands
            // over his robe, no cobble lies at its foot, and no near stone
            // hides the shade under him.
            pg.back = [foot = scene::GroundAt(s, 0.5, 0.04) * kPicH](Canvas& c) {
                OvalGlow(c.cr, 400, 120, 260, 0.5, Hex(0xe8f4ff), 0.5);
                // The snow-light about him lies on the ground at his hem too:
                // on the dark ground of the night his shade shows only on it.
                OvalGlow(c.cr, 400, foot + 14, 150, 0.3, Hex(0xd8e4ff), 0.4);
                CaldrinsShade(c.cr, 400, foot, 180, Hex(0x141a28));
                Caldrin(c, 400, foot, 180, false);
                StoneCircle(c, 378.6, 270, 200, 46, 100, false, 12, 0, 0, 0.5, nullptr, 1u << 8);
            };
            pg.front = [](Canvas& c) { RuneFlight(c, 470, 150, 745, 50, 7, 30, 13); };
            pg.chill = 0.55;
            break;
        // Grey Hearthmere at night; Nelt with his lantern.
        case 3:
            s = Setting(Sky::Night, Terrain::Hills, 103, Weather::Mist, 0.56);
            s.sunX = 0.85, s.sunY = 0.18;
            add(On(s, Kind::Cottage, 0.14, 0.12, 1.1, 0));
            add(On(s, Kind::Cottage, 0.32, 0.05, 0.8, 1));
            add(On(s, Kind::Cottage, 0.72, 0.08, 1.0, 2));
            add(On(s, Kind::TreePine, 0.88, 0.15, 1.3));
            add(On(s, Kind::Fence, 0.3, 0.5, 1.2));
            add(Posed(On(s, Kind::Keeper, 0.52, 0.68, 2.7), Act(Mood::Sad, 0.6).Staff().Lantern(1.7)));
            pg.chill = 0.45;
            break;
        // Nelt finds the apprentice by the well.
        case 4:
            s = Setting(Sky::Night, Terrain::Hills, 104, Weather::None, 0.55);
            s.sunX = 0.2, s.sunY = 0.2;
            add(On(s, Kind::Cottage, 0.85, 0.05, 0.9, 2));
            add(On(s, Kind::TreeRound, 0.112, 0.2, 1.5, 0));
            add(On(s, Kind::Well, 0.5, 0.5, 1.8));
            // Humming with eyes shut, an open hand raised to the tune; Nelt
            // holds his lantern out to see who it is. No rune glows in the
            // hand: none wakes before the first level is played.
            add(Posed(On(s, Kind::Apprentice, 0.36, 0.68, 2.4, 1),
                      Act(Mood::Asleep, 0.25).Tilt(-0.12).Front(0.5, 1.7, Hold::Open).Back(-0.25, -0.1)));
            add(Posed(On(s, Kind::Keeper, 0.66, 0.66, 2.5, 0, true), Act(Mood::Smile, 0.5).Staff().Lantern(1.25)));
            pg.chill = 0.25;
            break;
        // The well glows again; five spheres catch the light.
        case 5:
            s = Setting(Sky::Dawn, Terrain::Hills, 105, Weather::Sparkle, 0.55);
            add(On(s, Kind::Cottage, 0.12, 0.08, 0.9, 1));
            add(On(s, Kind::Cottage, 0.88, 0.08, 0.9, 0));
            // The well is painted with its light before the two stand by it.
            pg.back = [s, well = On(s, Kind::Well, 0.5, 0.55, 2.0)](Canvas& c) { GlowingWell(c, s, well, Hex(0x8ad4ff)); };
            add(Posed(On(s, Kind::Keeper, 0.7, 0.7, 2.2, 0, true), Act(Mood::Laugh, 0.4).Tilt(-0.15).Staff().Reach(2.5, 2.8)));
            add(Posed(On(s, Kind::Apprentice, 0.3, 0.72, 2.2, 1),
                      Act(Mood::Wonder, 0.5).Tilt(-0.2).Front(2.0, 2.5, Hold::Rune).Back(-0.3, -0.1)));
            // The spheres hang in an arc that swings down to Nelt's raised
            // hand, the last resting on his fingertips as he taps it: hung
            // level across the sky they floated far over his reach, and the
            // last sat over the pale dawn sun as over a moon.
            pg.front = [](Canvas& c) {
                const int cls[5] = {1, 2, 3, 4, 5};
                const double at[5][2] = {{200, 70}, {280, 76}, {360, 88}, {440, 110}, {520, 152}};
                for (int i = 0; i < 5; ++i) Sphere(c, at[i][0], at[i][1], 24, RuneOf(cls[i]).hue, 0.8);
            };
            break;
        // The road on a painted map.
        case 6:
            pg.back = [](Canvas& c) { MapOfVelmora(c, 106); };
            s = Setting(Sky::Day, Terrain::Hills, 106);
            break;
        // "In this cold...": setting out from the snowbound village, Nelt
        // pointing the road, the apprentice with the lantern packed.
        case 7:
            s = Setting(Sky::Winter, Terrain::Snow, 107, Weather::Snow, 0.6);
            s.sunY = -1;
            s.wind = 0.3;
            add(On(s, Kind::Cottage, 0.1, 0.05, 0.8, 0));
            add(On(s, Kind::Fence, 0.2, 0.4, 1.0, 2));
            add(On(s, Kind::TreePine, 0.9, 0.3, 1.4, 1));
            add(On(s, Kind::TreeDead, 0.78, 0.15, 1.0, 1));
            add(Posed(On(s, Kind::Keeper, 0.44, 0.7, 2.3), Act(Mood::Stern, 0.5).Staff().PointAt(1.95)));
            add(Posed(On(s, Kind::Apprentice, 0.63, 0.72, 2.2, 1), Act(Mood::Smile, -0.3).Lantern()));
            break;
        // Willowfen: grey willows over still water.
        case 8:
            s = Setting(Sky::Winter, Terrain::Marsh, 108, Weather::Mist, 0.55);
            s.sunY = -1;
            add(On(s, Kind::TreeWillow, 0.15, 0.3, 1.8, 1));
            add(On(s, Kind::TreeWillow, 0.72, 0.2, 1.5, 2));
            add(On(s, Kind::TreeWillow, 0.84, 0.45, 2.0, 3));
            add(On(s, Kind::Reeds, 0.35, 0.7, 1.6));
            add(On(s, Kind::Reeds, 0.6, 0.85, 1.8, 1));
            add(On(s, Kind::Boardwalk, 0.5, 0.5, 1.0));
            pg.chill = 0.5;
            break;
        // At the ford the Warden lies fallen, its head broken off; Nelt kneels
        // and turns its stone face in his hands, the apprentice looking on.
        case 9:
            // The mist lies over the far marsh and the willows, behind those
            // at the ford: laid over them it paled the stone body until the
            // ground showed through it.
            s = Setting(Sky::Dusk, Terrain::Marsh, 109, Weather::None, 0.55);
            pg.back = [s](Canvas& c) {
                scene::PaintElement(c, s, On(s, Kind::TreeWillow, 0.08, 0.25, 1.6, 0));
                scene::PaintElement(c, s, On(s, Kind::TreeWillow, 0.9, 0.12, 1.2, 2));
                SceneDesc mist = s;
                mist.weather = Weather::Mist;
                scene::PaintWeather(c, mist);
                FallenWarden(c, 190, 292, 1.3);
            };
            add(Posed(On(s, Kind::Keeper, 0.5, 0.8, 3.4, 0, true),
                      Act(Mood::Sad, 0.7).Tilt(0.3).Lean(0.3).Kneel().Front(0.45, 2.1, Hold::Mask).Back(-0.25, 1.2)));
            add(Posed(On(s, Kind::Apprentice, 0.61, 0.7, 2.8, 0, true),
                      Act(Mood::Wonder, 0.45).Tilt(0.12).Front(0.5, 1.1, Hold::Open).Back(-0.25, 0.1)));
            add(On(s, Kind::Reeds, 0.915, 0.96, 1.8, 2));
            pg.chill = 0.3;
            break;
        // Shy willow spirits peek from the reeds, each holding out a rune it
        // kept safe; the apprentice kneels at the water to take them.
        case 10:
            s = Setting(Sky::Night, Terrain::Marsh, 110, Weather::Sparkle, 0.52);
            s.sunX = 0.2;
            add(On(s, Kind::TreeWillow, 0.845, 0.2, 1.8, 4));
            add(On(s, Kind::TreeWillow, 0.56, 0.04, 1.1, 1));
            // He kneels on the bank between the near pools, where the
            // grass runs up to the reeds: further left his knee came down
            // on the near pool's rim.
            add(Posed(On(s, Kind::Apprentice, 0.25, 0.87, 3.1, 1),
                      Act(Mood::Wonder, 0.55).Tilt(0.08).Kneel().Reach(1.05, 1.8).Back(-0.2, 0.3)));
            pg.front = [](Canvas& c) {
                ReedScreen(c, 560, 262, 420, 60, 103);
                WillowSpirit(c, 400, 330, 1.9, 3, -1);
                WillowSpirit(c, 545, 296, 1.5, 2, -1);
                WillowSpirit(c, 680, 322, 1.7, 1, -0.7);
                ReedScreen(c, 400, 346, 130, 52, 101);
                ReedScreen(c, 548, 306, 100, 40, 102);
                ReedScreen(c, 690, 340, 130, 50, 104);
                ReedScreen(c, 296, 350, 74, 50, 105);
            };
            break;
        // The Amber Downs: gold hills, every windmill still, shepherds asleep
        // beside their sleeping flock.
        case 11:
            s = Setting(Sky::Day, Terrain::Fields, 111, Weather::None, 0.52);
            s.autumn = true;
            add(On(s, Kind::Windmill, 0.15, 0.04, 1.2, 0));
            add(On(s, Kind::Windmill, 0.8, 0.02, 0.9, 1));
            for (auto [x, d, k] : {std::tuple{0.56, 0.22, 0.8}, {0.66, 0.26, 0.85}, {0.74, 0.2, 0.8}, {0.9, 0.3, 0.9}})
                add(On(s, Kind::Sheep, x, d, k, 1));
            add(On(s, Kind::Haystack, 0.33, 0.42, 1.9));
            // One leans back on the haystack, her hands let fall at her
            // sides; the other nods over his arms folded on his chest.
            add(Posed(On(s, Kind::Villager, 0.27, 0.74, 2.6, 3),
                      Act(Mood::Asleep, 0.3).Tilt(-0.35).Lean(-0.2).Sit().Front(0.3, 0.55).Back(-0.15, -0.3)));
            add(Posed(On(s, Kind::Villager, 0.6, 0.82, 2.6, 0, true),
                      Act(Mood::Asleep, 0.25).Tilt(0.45).Lean(0.1).Sit().Front(0.2, -1.35).Back(-0.05, 1.45)));
            add(On(s, Kind::Sheep, 0.45, 0.75, 1.8, 1, true));
            add(On(s, Kind::Sheep, 0.79, 0.74, 1.7, 1, true));
            add(On(s, Kind::Sheep, 0.9, 0.92, 2.1, 1));
            add(On(s, Kind::Sheep, 0.1, 0.9, 2.0, 1));
            // Each snore rises from its sleeper's head: hers straight up
            // from her brow, clear of the haystack beside her, his up and
            // away from his bowed head.
            pg.front = [](Canvas& c) {
                Snore(c.cr, 184, 210, 16, 0.95, -0.15);
                Snore(c.cr, 486, 222, 16, 0.95, 0.5);
            };
            pg.chill = 0.3;
            break;
        // A sleeping shepherd beside a nest of violet Dusk runes.
        case 12:
            s = Setting(Sky::Dusk, Terrain::Fields, 112, Weather::Sparkle, 0.55);
            s.autumn = true;
            add(On(s, Kind::Windmill, 0.85, 0.05, 1.0, 2));
            add(On(s, Kind::Haystack, 0.2, 0.4, 1.6, 1));
            add(Posed(On(s, Kind::Villager, 0.35, 0.75, 2.0, 0),
                      Act(Mood::Asleep, 0.2).Tilt(0.4).Sit().Front(0.25, 0.8).Back(0.2, 1.4)));
            // The runes lie in a nest of straw pressed into the field: its
            // hollow and far rim under them, its near rim over their feet.
            {
                const std::array<Element, 3> runes = {On(s, Kind::RuneGem, 0.52, 0.8, 1.3, 5),
                                                      On(s, Kind::RuneGem, 0.57, 0.78, 1.1, 5),
                                                      On(s, Kind::RuneGem, 0.55, 0.85, 1.2, 5)};
                for (const Element& e : runes) add(e);
                pg.back = [runes](Canvas& c) { StrawNest(c.cr, runes, c.w, c.h, false); };
                pg.front = [runes](Canvas& c) { StrawNest(c.cr, runes, c.w, c.h, true); };
            }
            // Nelt hums to the runes, eyes shut, a hand held out to them.
            add(Posed(On(s, Kind::Keeper, 0.75, 0.72, 2.2, 0, true), Act(Mood::Asleep, 0.5).Tilt(0.15).Staff().Reach(0.9, 1.2)));
            break;
        // A standing stone carved with Caldrin's seal.
        case 13:
            s = Setting(Sky::Dusk, Terrain::Fields, 113, Weather::None, 0.6);
            s.autumn = true;
            add(On(s, Kind::Windmill, 0.15, 0.05, 0.8, 1));
            add(Posed(On(s, Kind::Keeper, 0.7, 0.72, 2.2, 0, true), Act(Mood::Stern, 0.5).Tilt(-0.1).Staff().PointAt(1.9)));
            add(Posed(On(s, Kind::Apprentice, 0.84, 0.7, 2.0, 0, true), Act(Mood::Wonder, 0.4).Tilt(-0.2)));
            pg.front = [](Canvas& c) {
                Menhir(c.cr, 400, 350, 130, 290, Hex(0x9a9288));
                CarveSeal(c.cr, 400, 170, 38, Hex(0x2a3a5a), 0.75);
                RadialGlow(c.cr, 400, 170, 70, Hex(0xc8e0ff), 0.35);
            };
            break;
        // The Mistral Coast: frozen waves, gulls hanging still.
        case 14:
            s = Setting(Sky::Winter, Terrain::Coast, 114, Weather::None, 0.5);
            s.sunY = -1;
            add(On(s, Kind::Lighthouse, 0.18, 0.2, 0.85));
            add(At(Kind::Bird, 0.5, 0.3, 2.2, 3));
            add(At(Kind::Bird, 0.64, 0.2, 1.8, 4));
            add(At(Kind::Bird, 0.8, 0.36, 2.4, 3));
            add(At(Kind::Bird, 0.38, 0.16, 1.5, 4));
            pg.front = [](Canvas& c) {
                // Waves caught mid-crash, the far ones small, the near ones
                // tall and lower in the picture, each with its spray hung
                // over it.
                struct Crest {
                    double x, y, h;
                };
                for (const Crest& w : {Crest{500, 262, 46}, Crest{648, 258, 40}, Crest{742, 270, 50}, Crest{560, 318, 72},
                                       Crest{700, 336, 80}})
                    FrozenWave(c, w.x, w.y, w.h, static_cast<uint32_t>(w.x));
            };
            pg.chill = 0.45;
            break;
        // Grey seal stones on the rocks.
        case 15:
            s = Setting(Sky::Winter, Terrain::Coast, 115, Weather::None, 0.45);
            s.sunY = -1;
            add(On(s, Kind::Rock, 0.2, 0.6, 2.4, 1));
            add(On(s, Kind::Rock, 0.8, 0.7, 2.8, 2));
            // Nelt on the grass before the stones, reaching towards them.
            add(Posed(On(s, Kind::Keeper, 0.13, 0.9, 2.4, 0), Act(Mood::Stern, 0.45).Tilt(0.15).Staff().Reach(1.0, 1.2)));
            // A rune the Stonesleep turned to a grey cobble, lying on the
            // grass between the seal stones.
            add(On(s, Kind::RuneStone, 0.42, 0.95, 0.9, 0));
            // Three seal stones, two on the grass and one out in the
            // shallows, each seal carved in the middle of its face.
            pg.back = [](Canvas& c) {
                // The sea laps round the foot of the one in the shallows, in
                // the sea's own colour there.
                const auto& [x, foot, w, h] = kSealStones[2];
                const RGB sea = Hex(0x49708e);
                for (const auto& [sx, sf, sw, sh] : kSealStones) SealStone(c.cr, sx, sf, sw, sh, Hex(0x94969c));
                // The water wraps round the stone's round foot, bowed towards
                // the viewer, with one even line of foam along it and a faint
                // ripple spreading in front: three rows of broken dashes
                // there read as a scribble.
                const double half = w * 0.6;
                const auto crest = [&](double t) { return foot - 4.5 + 1.6 * std::sin(t * M_PI); };
                const auto along = [&](double lift, double spread) {
                    cairo_move_to(c.cr, x - half * spread, crest(0) + lift);
                    for (int i = 1; i <= 24; ++i) {
                        const double t = i / 24.0;
                        cairo_line_to(c.cr, x - half * spread + 2 * half * spread * t, crest(t) + lift);
                    }
                };
                along(0, 1);
                cairo_curve_to(c.cr, x + half * 0.5, foot + 4, x - half * 0.5, foot + 4, x - half, crest(0));
                cairo_close_path(c.cr);
                cairo_pattern_t* g = cairo_pattern_create_linear(0, crest(0.5), 0, foot + 4);
                AddStop(g, 0, sea, 0.95);
                AddStop(g, 0.6, sea, 0.8);
                AddStop(g, 1, sea, 0);
                cairo_set_source(c.cr, g);
                cairo_fill(c.cr);
                cairo_pattern_destroy(g);
                cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
                cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
                along(0, 1);
                SetColor(c.cr, Hex(0xe4eef6), 0.7);
                cairo_set_line_width(c.cr, 1.5);
                cairo_stroke(c.cr);
                along(4.5, 1.25);
                SetColor(c.cr, Hex(0xd8e8f4), 0.3);
                cairo_set_line_width(c.cr, 1.0);
                cairo_stroke(c.cr);
            };
            pg.front = [](Canvas& c) {
                for (const auto& [x, foot, w, h] : kSealStones)
                    CarveSeal(c.cr, x, foot - h * 0.48, std::min(w, h) * 0.22, Hex(0xe8f0ff), 0.55);
            };
            pg.chill = 0.3;
            break;
        // Mirelle waiting on the pier beside her boat.
        case 16:
            s = Setting(Sky::Dawn, Terrain::Coast, 116, Weather::None, 0.5);
            add(On(s, Kind::Lighthouse, 0.12, 0.15, 0.8));
            // The pier from the sand out over the water, Mirelle on its
            // planks.
            pg.back = [s](Canvas& c) {
                const double k = 1.6 * c.w / 800.0, feet = scene::GroundAt(s, 0.5, 0.45) * c.h;
                Pier(c, 0.44 * c.w, 0.74 * c.w, feet, k, Hex(0xfff0e8));
            };
            add(Mirelle(s, 0.5, 0.45, Act(Mood::Smile, 0.5).Reach(2.6, 3.0), true));
            add(Posed(On(s, Kind::Keeper, 0.25, 0.75, 2.1), Act(Mood::Smile, 0.6).Staff()));
            add(Posed(On(s, Kind::Apprentice, 0.34, 0.78, 2.0), Act(Mood::Wonder, 0.6).Tilt(-0.15).Back(-0.2, 0)));
            add(At(Kind::Bird, 0.8, 0.2, 1.0, 2));
            // Her boat at the pier, the one she rows into Ostrel.
            {
                Rowboat b;
                b.stern = 500, b.bow = 664, b.rail = 298, b.keel = 328, b.water = 318;
                b.light = Hex(0xfff0e8);
                pg.boat = b;
            }
            break;
        // Mirelle's boat among the towers of sunken Ostrel.
        case 17:
        case 20:
            s = Setting(n == 17 ? Sky::Dusk : Sky::Night, Terrain::Flooded, 100 + n, Weather::None, 0.55);
            s.sunX = 0.3, s.sunY = 0.2;
            // The towers stand whole under the frame, the clock's among them:
            // one running out of the picture's top reads as cut off.
            add(On(s, Kind::Tower, 0.15, 0.15, 0.8, 1));
            add(On(s, Kind::Ruin, 0.3, 0.1, 1.2, 2));
            add(On(s, Kind::Tower, 0.62, 0.12, 0.88, 0));
            add(On(s, Kind::Tower, 0.86, 0.2, 0.9, 0));
            pg.back = [s](Canvas& c) { StillSea(c, s); };
            if (n == 20) {
                // The harbour's pier running in from the quay off the
                // picture's edge, Mirelle at its end.
                pg.back = [s](Canvas& c) {
                    StillSea(c, s);
                    CityLightOnWater(c, {s.elements[0], s.elements[1], s.elements[2], s.elements[3]});
                    const double k = 1.5 * c.w / 800.0, feet = scene::GroundAt(s, 0.26, 0.7) * c.h;
                    Pier(c, 0, 0.36 * c.w, feet, k, Hex(0x9aa4c8));
                };
                add(Mirelle(s, 0.26, 0.7, Act(Mood::Laugh, 0.5).Reach(2.6, 3.1).Back(-0.3, -0.1)));
                // Her boat moored off the harbour, empty now.
                Rowboat b;
                b.stern = 556, b.bow = 716, b.rail = 322, b.keel = 350, b.water = 340;
                b.light = Hex(0x9aa4c8);
                pg.boat = b;
                // The city awake: every tower lit from its door to the
                // clock, floor over floor; the sail of the moored boat
                // stands before the last tower's lower floors.
                pg.front = [clock = s.elements[2], ruin = s.elements[1],
                            towers = std::vector<Element>{s.elements[0], s.elements[2], s.elements[3]}](Canvas& c) {
                    TowerClock(c, clock, true);
                    for (const Element& t : towers) LitTower(c, t, t.x > 0.8 ? 218 : c.h);
                    // The ruin's arched window lit from within, high over
                    // Mirelle's head.
                    const double k = ruin.scale * c.w / 800.0, x = ruin.x * c.w, foot = ruin.y * c.h;
                    cairo_move_to(c.cr, x - 38 * k, foot - 42 * k);
                    cairo_line_to(c.cr, x - 38 * k, foot - 62 * k);
                    cairo_arc(c.cr, x - 30 * k, foot - 62 * k, 8 * k, M_PI, 2 * M_PI);
                    cairo_line_to(c.cr, x - 22 * k, foot - 42 * k);
                    cairo_close_path(c.cr);
                    SetColor(c.cr, Hex(0xffc868), 0.9);
                    cairo_fill(c.cr);
                    RadialGlow(c.cr, x - 30 * k, foot - 56 * k, 30 * k, Hex(0xffb050), 0.35);
                };
            } else {
                // Mirelle at the stern with her steering oar, her passengers
                // looking up at the drowned towers, all three in the boat.
                Rowboat b;
                b.stern = 200, b.bow = 490, b.rail = 281, b.keel = 326, b.water = 310;
                b.light = Hex(0xf0d4d4);
                b.aboard = {Mirelle(s, 0.345, 0.635, Act(Mood::Smile, 0.5).Front(0.45, 0.9).Back(0.3, 0.8)),
                            // Nelt forward of the mast, so his staff's gem
                            // stands clear of it and does not read as a lamp
                            // hung on the mast.
                            Posed(On(s, Kind::Keeper, 0.56, 0.63, 2.0), Act(Mood::Sad, 0.5).Staff().PointAt(2.2)),
                            Posed(On(s, Kind::Apprentice, 0.425, 0.64, 1.9), Act(Mood::Wonder, 0.6).Tilt(-0.25))};
                pg.boat = b;
                pg.front = [clock = s.elements[2]](Canvas& c) {
                    TowerClock(c, clock, false);
                    // The steering oar from Mirelle's hands over the stern,
                    // its blade trailing in the water behind.
                    cairo_move_to(c.cr, 292, 238);
                    cairo_line_to(c.cr, 176, 284);
                    SetColor(c.cr, Hex(0x3a2412));
                    cairo_set_line_width(c.cr, 4);
                    cairo_stroke(c.cr);
                    cairo_save(c.cr);
                    cairo_translate(c.cr, 172, 286);
                    cairo_rotate(c.cr, -0.38);
                    Ellipse(c.cr, 0, 0, 12, 4.5);
                    SetColor(c.cr, Hex(0x6a4a2a));
                    cairo_fill(c.cr);
                    cairo_restore(c.cr);
                };
                pg.chill = 0.3;
            }
            break;
        // Runes glimmering under the water like lost coins.
        case 18:
            s = Setting(Sky::Deep, Terrain::Flooded, 118, Weather::Bubbles, 0.3);
            s.sunY = -1;
            s.shaftX = 0.6;
            add(On(s, Kind::Ruin, 0.2, 0.2, 1.6, 1));
            add(On(s, Kind::Arch, 0.7, 0.15, 1.4, 2));
            {
                // Lost, not laid out: a few lie together where the current
                // left them, others alone, the nearer ones larger.
                const double lost[14][2] = {{0.07, 0.44}, {0.115, 0.5},  {0.2, 0.78},  {0.3, 0.4},   {0.34, 0.47},
                                            {0.385, 0.42}, {0.45, 0.88}, {0.53, 0.62}, {0.6, 0.37},  {0.66, 0.8},
                                            {0.705, 0.86}, {0.8, 0.55},  {0.88, 0.7},  {0.935, 0.43}};
                for (int i = 0; i < 14; ++i)
                    add(On(s, Kind::RuneGem, lost[i][0], lost[i][1], 0.72 + 0.3 * lost[i][1], 1 + i % 5));
            }
            // Each lies on the sand in its own shade, the floor darkened
            // close round its foot: without it they hang before the floor.
            pg.back = [gems = s.elements](Canvas& c) {
                for (const Element& e : gems) {
                    if (e.kind != Kind::RuneGem) continue;
                    const double k = e.scale * c.w / 800.0, x = e.x * c.w, y = e.y * c.h;
                    OvalGlow(c.cr, x + 3 * k, y - 1 * k, 24 * k, 0.28, Hex(0x04141a), 0.7);
                    Ellipse(c.cr, x + 1 * k, y - 1.5 * k, 13 * k, 3.2 * k);
                    SetColor(c.cr, Hex(0x03101a), 0.55);
                    cairo_fill(c.cr);
                }
            };
            // Each gem catches the light through the water like a coin: a
            // pale sheen over its face and a glint at its edge.
            pg.front = [gems = s.elements](Canvas& c) {
                for (const Element& e : gems) {
                    if (e.kind != Kind::RuneGem) continue;
                    const double k = e.scale * c.w / 800.0, x = e.x * c.w, y = e.y * c.h;
                    RadialGlow(c.cr, x, y - 16 * k, 18 * k, Hex(0xfff4d8), 0.6);
                    const double gx = x + 6 * k, gy = y - 23 * k;
                    for (const auto& [dx, dy, len] : {std::array<double, 3>{1, 0, 7}, std::array<double, 3>{0, 1, 7},
                                                      std::array<double, 3>{0.7, 0.7, 3}, std::array<double, 3>{0.7, -0.7, 3}}) {
                        cairo_move_to(c.cr, gx - dx * len * k, gy - dy * len * k);
                        cairo_line_to(c.cr, gx + dx * len * k, gy + dy * len * k);
                    }
                    SetColor(c.cr, Hex(0xffffff), 0.9);
                    cairo_set_line_width(c.cr, 1.2 * k);
                    cairo_stroke(c.cr);
                    if (litProbe) litProbe("runes", x - 16 * k, y - 32 * k, x + 16 * k, y);
                }
            };
            break;
        // Mirelle points at the clock tower stuck at midnight.
        case 19: {
            s = Setting(Sky::Night, Terrain::Flooded, 119, Weather::None, 0.6);
            s.sunX = 0.15, s.sunY = 0.15;
            add(On(s, Kind::Ruin, 0.2, 0.1, 1.0, 3));
            // The clock tower nearer than the ruin, so it stands tall and
            // still shows whole, its flag under the frame.
            add(On(s, Kind::Tower, 0.6, 0.3, 1.05, 0));
            pg.back = [s](Canvas& c) { StillSea(c, s); };
            Rowboat b;
            b.stern = 150, b.bow = 372, b.rail = 282, b.keel = 328, b.water = 312;
            b.light = Hex(0x9aa4c8);
            // Mirelle forward, pointing up past the bow at the clock; the
            // apprentice behind her, so nothing stands in her arm's way.
            b.aboard = {Posed(On(s, Kind::Apprentice, 0.245, 0.63, 1.8), Act(Mood::Wonder, 0.5).Tilt(-0.25)),
                        Mirelle(s, 0.385, 0.62, Act(Mood::Stern, 0.6).Tilt(-0.2).PointAt(2.1))};
            pg.boat = b;
            // A lantern hung on the mast between the two, lit: the night's
            // blue greys skin, and its warm light keeps their faces alive.
            pg.front = [clock = s.elements[1], mast = b.stern + 0.56 * b.Length()](Canvas& c) {
                TowerClock(c, clock, false);
                MastLantern(c, mast, 190, 1.5);
            };
            pg.chill = 0.35;
            break;
        }
        // The Glasswood: glass trees hung with Flame runes.
        case 21:
            s = Setting(Sky::Night, Terrain::Forest, 121, Weather::Sparkle, 0.58);
            s.sunX = 0.5, s.sunY = 0.15;
            // The Flame runes sit in the glass crowns, two to a tree, each
            // lighting the shards about it and glazed over by one: embers
            // in ice. Hung loose in the sky they had nothing to glow in.
            {
                std::vector<Element> trees;
                for (int i = 0; i < 6; ++i)
                    trees.push_back(On(s, Kind::TreeCrystal, 0.08 + i * 0.17, 0.2 + (i % 3) * 0.15, 1.5 + (i % 2) * 0.5, i));
                pg.back = [trees, s](Canvas& c) {
                    Rng r(21);
                    for (const Element& e : trees) {
                        scene::PaintElement(c, s, e);
                        const double k = e.scale * c.w / 800.0, tx = e.x * c.w, ty = e.y * c.h;
                        // Within the crown: 30 either side of the trunk,
                        // from 45 to 100 above its foot.
                        for (const auto& [dx, dy] : {std::pair{-13.0, -80.0}, std::pair{12.0, -60.0}}) {
                            const double x = tx + (dx + r.Range(-4, 4)) * k, y = ty + (dy + r.Range(-5, 5)) * k;
                            const double sz = 7.5 * k;
                            RadialGlow(c.cr, x, y, 16 * k, RuneOf(6).hue, 0.55);
                            RadialGlow(c.cr, x, y, 9 * k, Hex(0xfff0c8), 0.9);
                            DrawGem(c, x - sz / 2, y - sz / 2, sz, RuneOf(6), static_cast<uint32_t>(200 + x));
                            // An ember's heart: the gem lit from within.
                            cairo_save(c.cr);
                            cairo_set_operator(c.cr, CAIRO_OPERATOR_ADD);
                            RadialGlow(c.cr, x, y, sz * 0.6, Hex(0xffd8a0), 0.6);
                            cairo_restore(c.cr);
                            if (litProbe) litProbe("Flame", x - sz / 2, y - sz / 2, x + sz / 2, y + sz / 2);
                            cairo_save(c.cr);
                            cairo_translate(c.cr, x + 2 * k, y);
                            cairo_rotate(c.cr, r.Range(-0.5, 0.5));
                            Poly(c.cr, {0, -11 * k, 3.5 * k, 0, 0, 11 * k, -3.5 * k, 0});
                            cairo_restore(c.cr);
                            SetColor(c.cr, Hex(0xe8f4ff), 0.28);
                            cairo_fill(c.cr);
                        }
                    }
                };
            }
            add(Posed(On(s, Kind::Apprentice, 0.5, 0.82, 2.3, 1), Act(Mood::Wonder, 0.3).Tilt(-0.3).Reach(2.2, 2.6)));
            add(Posed(On(s, Kind::Keeper, 0.4, 0.8, 2.4), Act(Mood::Smile, 0.4).Tilt(-0.2).Staff()));
            break;
        // Two names carved in a frosted glass trunk.
        case 22:
            s = Setting(Sky::Winter, Terrain::Forest, 122, Weather::Snow, 0.62);
            s.sunY = -1;
            add(On(s, Kind::TreeCrystal, 0.15, 0.2, 1.4, 1));
            add(On(s, Kind::TreeCrystal, 0.85, 0.25, 1.6, 2));
            add(Posed(On(s, Kind::Keeper, 0.72, 0.8, 2.3, 0, true), Act(Mood::Sad, 0.6).Staff().Reach(1.4, 1.6)));
            pg.back = [](Canvas& c) {
                GlassTree(c, 395, 352);
                CarvedNames(c, 395, 220, 44, Rng(22));
            };
            break;
        // The Lantern Steppe: a road lined with dark lanterns.
        case 23:
            s = Setting(Sky::Dusk, Terrain::Steppe, 123, Weather::None, 0.55);
            // Every one of them dark, glass and all; the near ones stand
            // wide of the road so none rises behind a head.
            pg.back = [s](Canvas& c) {
                constexpr double along[6] = {0.36, 0.68, 0.27, 0.77, 0.15, 0.9};
                for (int i = 0; i < 6; ++i)
                    PostLantern(c, along[i] * c.w, scene::GroundAt(s, along[i], 0.1 + i * 0.17) * c.h,
                                (0.8 + i * 0.3) * c.w / 800.0, false);
            };
            add(Posed(On(s, Kind::Keeper, 0.46, 0.85, 2.4), Act(Mood::Sad, 0.5).Staff().Lantern()));
            add(Posed(On(s, Kind::Apprentice, 0.59, 0.86, 2.3), Act(Mood::Calm, 0.6).Walk()));
            pg.chill = 0.3;
            break;
        // Nelt holds up the Rose as he tells of it.
        case 24:
            s = Setting(Sky::Night, Terrain::Steppe, 124, Weather::None, 0.55);
            s.sunX = 0.85;
            // The lanterns along the road, the ones ahead still dark; the one
            // just lit stands behind Nelt, clear of his raised hand, so
            // nothing hangs there but the rune he holds.
            pg.back = [s](Canvas& c) {
                for (int i = 0; i < 3; ++i) {
                    const double fx = 0.08 + i * 0.1;
                    PostLantern(c, fx * c.w, scene::GroundAt(s, fx, 0.1 + i * 0.08) * c.h, c.w / 800.0, false);
                }
                PostLantern(c, 0.79 * c.w, scene::GroundAt(s, 0.79, 0.5) * c.h, 2.0 * c.w / 800.0, true);
            };
            // Nelt tells of the Rose with the rune glowing in his raised
            // hand; the apprentice walks beside him, listening.
            add(Posed(On(s, Kind::Keeper, 0.65, 0.72, 2.4, 0, true),
                      Act(Mood::Smile, 0.5).Staff().Front(1.5, 2.0, Hold::Rune).Holding(8)));
            add(Posed(On(s, Kind::Apprentice, 0.42, 0.74, 2.2, 0), Act(Mood::Smile, 0.6).Walk()));
            break;
        // Liss's sail leaves the harbour in autumn; Caldrin watches.
        case 25:
            s = Setting(Sky::Dusk, Terrain::Coast, 125, Weather::Leaves, 0.5);
            s.autumn = true;
            add(On(s, Kind::TreeRound, 0.112, 0.4, 1.5, 11));
            add(On(s, Kind::Boardwalk, 0.35, 0.5, 1.4));
            add(At(Kind::Boat, 0.72, 0.56, 1.0, 1));
            // Caldrin stands on the grass before the rail, not in line with
            // it, and throws his shade on the ground towards us: level with
            // the rail and with nothing under him he read as a sheet hung on it.
            pg.front = [](Canvas& c) {
                Ellipse(c.cr, 262, 336, 62, 8);
                SetColor(c.cr, Hex(0x1a1008), 0.35);
                cairo_fill(c.cr);
                Caldrin(c, 250, 334, 150, true);
            };
            break;
        // The Frostmarch: snow hanging in the air.
        case 26:
            s = Setting(Sky::Winter, Terrain::Snow, 126, Weather::Snow, 0.58);
            s.sunY = -1;
            add(On(s, Kind::TreePine, 0.12, 0.3, 1.6, 1));
            add(On(s, Kind::TreePine, 0.22, 0.2, 1.2, 1));
            add(On(s, Kind::TreePine, 0.85, 0.4, 1.8, 1));
            add(Posed(On(s, Kind::Keeper, 0.49, 0.78, 2.3), Act(Mood::Wonder, 0.4).Tilt(-0.25).Staff().Reach(1.2, 1.6)));
            add(Posed(On(s, Kind::Apprentice, 0.64, 0.8, 2.2, 1), Act(Mood::Smile, 0.2).Tilt(-0.3).Reach(2.3, 2.7)));
            pg.front = [](Canvas& c) {
                Rng r(26);
                for (int i = 0; i < 40; ++i) {
                    double x = r.Range(30, 770), y = r.Range(30, 240);
                    RadialGlow(c.cr, x, y, 6, Hex(0xffffff), 0.8);
                }
            };
            break;
        // A hut behind a frozen waterfall, a fire laid but unlit.
        case 27:
            s = Setting(Sky::Winter, Terrain::Mountains, 127, Weather::None, 0.6);
            s.sunY = -1;
            // The hut stands in the hollow behind the fall, whole behind
            // the ice, so only its shape and its glow come through; the
            // fall is painted over it.
            add(On(s, Kind::Cottage, 0.37, 0.4, 1.2, 2));
            add(On(s, Kind::TreePine, 0.2, 0.4, 1.5, 1));
            add(Posed(On(s, Kind::Keeper, 0.78, 0.75, 2.2, 0, true), Act(Mood::Smile, 0.5).Staff().Reach(1.1, 1.4)));
            s.elements.front().lit = false;
            pg.back = [](Canvas& c) { FrozenCliff(c.cr); };
            pg.front = [hut = s.elements.front()](Canvas& c) {
                LaidFire(c.cr, hut.x * c.w, hut.y * c.h, hut.scale * c.w / 800.0);
                FrozenIce(c.cr, hut.x * c.w, hut.y * c.h);
            };
            break;
        // Stone Wardens marching through the snow.
        case 28:
            s = Setting(Sky::Winter, Terrain::Snow, 128, Weather::Snow, 0.5);
            s.sunY = -1;
            pg.back = [s](Canvas& c) {
                // Each a little apart from the next, spaced by their widths:
                // the nearer ones are broader, and at an even step their
                // arms met their neighbours' shoulders in one grey, so two
                // read as one block.
                constexpr double kAcross[] = {0.1325, 0.27125, 0.43625, 0.63, 0.85};
                std::vector<Element> row;
                for (int i = 0; i < 5; ++i) row.push_back(On(s, Kind::Golem, kAcross[i], 0.15 + i * 0.12, 0.8 + i * 0.2, i));
                Wardens(c, s, row);
            };
            pg.chill = 0.2;
            break;
        // Emberpeak's cold forge.
        case 29:
        case 31:
            s = Setting(n == 29 ? Sky::Night : Sky::Ember, Terrain::Volcano, 100 + n,
                     n == 29 ? Weather::None : Weather::Embers, 0.6);
            s.lava = false;
            // Before the forge is woken its fires are all out: the crater,
            // the lava and the watchtower's windows dark.
            s.fires = n == 31;
            pg.back = [n](Canvas& c) {
                ForgeRuin(c.cr);
                EmberpeakLava(c.cr, n == 29);
            };
            add(On(s, Kind::Tower, 0.9, 0.1, 0.8, 1));
            s.elements.back().lit = n == 31;
            pg.front = [n](Canvas& c) {
                cairo_t* cr = c.cr;
                // The forge and its anvil.
                // Still cold: the page's words are Nelt's call to wake it.
                Forge(c, false, n == 31);
                if (n == 31) {
                    RadialGlow(c.cr, 420, 206, 50, RuneOf(1).hue, 0.8);
                    DrawGem(c, 402, 188, 36, RuneOf(1), 31);
                }
                Anvil(cr, false);
            };
            if (n == 31) {
                add(Posed(On(s, Kind::Keeper, 0.225, 0.8, 2.0), Act(Mood::Smile, 0.5).Staff().PointAt(1.5)));
                // The apprentice stands clear of the anvil's heel, between
                // it and the forge: behind it he was cut off at the waist.
                add(Posed(On(s, Kind::Apprentice, 0.445, 0.82, 1.9, 1),
                          Act(Mood::Stern, 0.6).Front(2.0, 2.5, Hold::Rune).Holding(1)));
            } else {
                pg.chill = 0.4;
            }
            break;
        // Half-carved Wardens in a dark hall, one for each of the circle's
        // eight colours, each in its own bay.
        case 30:
            s = Setting(Sky::Night, Terrain::Ruins, 130, Weather::None, 0.5);
            s.sunY = -1;
            {
                constexpr int kColours = 8;
                constexpr double kFirst = 0.085, kStep = (1 - 2 * kFirst) / (kColours - 1);
                std::vector<Element> wardens;
                for (int i = 0; i < kColours; ++i) {
                    // Near enough to be seen whole: the hall holds no far haze.
                    Element e = On(s, Kind::Golem, kFirst + i * kStep, 0.35 + (i % 2) * 0.15, 0.88, i);
                    e.haze = 0;
                    wardens.push_back(e);
                }
                // Each Warden's colour lights the wall behind it and burns in the
                // rune on its chest.
                pg.back = [wardens, s](Canvas& c) {
                    const double bay = kStep * c.w;
                    // A pillar between each two, and one beyond either end.
                    HallOfWardens(c, c.h * 0.5 + 6, kColours, kFirst * c.w - bay / 2);
                    for (const Element& e : wardens)
                        RadialGlow(c.cr, e.x * c.w, e.y * c.h - kWardenChest * e.scale, 96, RuneOf(1 + e.variant).hue, 0.6);
                    Wardens(c, s, wardens);
                };
                pg.front = [wardens](Canvas& c) {
                    for (const Element& e : wardens) {
                        const double x = e.x * c.w, y = e.y * c.h - kWardenChest * e.scale;
                        const RGB hue = RuneOf(1 + e.variant).hue;
                        RadialGlow(c.cr, x, y - 8, 30, hue, 0.75);
                        cairo_new_path(c.cr);
                        GlyphPath(c.cr, F_RUNIC, RuneOf(1 + e.variant).glyph, 26 * e.scale, x, y);
                        SetColor(c.cr, Lighter(hue, 0.35), 0.95);
                        cairo_fill(c.cr);
                    }
                };
            }
            break;
        // The Sunken Library under the frozen lake.
        case 32:
            s = Setting(Sky::Deep, Terrain::Ruins, 132, Weather::Bubbles, 0.4);
            s.sunY = -1;
            s.shaftX = 0.5;
            for (int i = 0; i < 5; ++i) add(On(s, Kind::Bookshelf, 0.115 + i * 0.1925, 0.2, 1.6, i));
            add(On(s, Kind::Lantern, 0.3, 0.6, 1.4, 0));
            add(On(s, Kind::Lantern, 0.7, 0.6, 1.4, 0));
            add(Posed(On(s, Kind::Keeper, 0.44, 0.85, 2.4), Act(Mood::Wonder, 0.5).Tilt(-0.2).Staff().Lantern(1.8)));
            add(Posed(On(s, Kind::Apprentice, 0.61, 0.86, 2.3, 1), Act(Mood::Wonder, 0.4).Tilt(-0.25)));
            for (Element& e : s.elements)
                if (e.kind == Kind::Lantern) e.lit = false;
            break;
        // Tobble over his books.
        case 33:
            s = Setting(Sky::Deep, Terrain::Ruins, 133, Weather::None, 0.35);
            s.sunY = -1;
            s.shaftX = 0.55;
            add(On(s, Kind::Bookshelf, 0.15, 0.1, 1.8, 1));
            add(On(s, Kind::Bookshelf, 0.85, 0.1, 1.8, 2));
            add(On(s, Kind::Lantern, 0.68, 0.5, 1.4));
            pg.front = [](Canvas& c) {
                Badger(c, 400, 330, 1.7);
                // The pile of books he peers over.
                for (int i = 0; i < 6; ++i) {
                    const double x = 300 + (i % 2) * 12, y = 330 - i * 16, w = 200 - (i % 3) * 10;
                    const RGB cover = i % 3 == 0 ? Hex(0x7a2a2a) : (i % 3 == 1 ? Hex(0x2a4a7a) : Hex(0x4a6a2a));
                    RoundRect(c.cr, x, y, w, 16, 2);
                    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + 16);
                    AddStop(g, 0, Lighter(cover, 0.25));
                    AddStop(g, 1, Darker(cover, 0.35));
                    cairo_set_source(c.cr, g);
                    cairo_fill(c.cr);
                    cairo_pattern_destroy(g);
                    // Pages showing at the fore-edge, and a gilt band on the spine.
                    cairo_rectangle(c.cr, x + w - 8, y + 3, 6, 10);
                    SetColor(c.cr, Hex(0xeee0c0));
                    cairo_fill(c.cr);
                    cairo_rectangle(c.cr, x + 14, y + 2, 4, 12);
                    SetColor(c.cr, pal::gold, 0.9);
                    cairo_fill(c.cr);
                }
                // His forepaws come down over the top book, holding it.
                for (double sx : {-1.0, 1.0}) {
                    cairo_move_to(c.cr, 400 + sx * 52, 206);
                    cairo_curve_to(c.cr, 400 + sx * 62, 220, 400 + sx * 58, 238, 400 + sx * 48, 250);
                    SetColor(c.cr, Hex(0x141214), 0.8);
                    cairo_set_line_width(c.cr, 17);
                    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
                    cairo_stroke_preserve(c.cr);
                    SetColor(c.cr, Hex(0x3a363c));
                    cairo_set_line_width(c.cr, 14);
                    cairo_stroke(c.cr);
                    Ellipse(c.cr, 400 + sx * 48, 251, 12, 8);
                    SetColor(c.cr, Hex(0x2a282c));
                    cairo_fill_preserve(c.cr);
                    SetColor(c.cr, Hex(0x141214), 0.8);
                    cairo_set_line_width(c.cr, 1.4);
                    cairo_stroke(c.cr);
                    for (int k = -1; k <= 1; ++k) {
                        cairo_move_to(c.cr, 400 + sx * 48 + k * 6, 255);
                        cairo_line_to(c.cr, 400 + sx * 48 + k * 6, 261);
                    }
                    SetColor(c.cr, Hex(0xe6e0d0));
                    cairo_set_line_width(c.cr, 1.6);
                    cairo_stroke(c.cr);
                }
                RadialGlow(c.cr, 540, 220, 120, Hex(0xffd080), 0.35);
            };
            break;
        // The sack of Liss's letters frozen in ice.
        case 34:
            s = Setting(Sky::Deep, Terrain::Ruins, 134, Weather::None, 0.35);
            s.sunY = -1;
            s.shaftX = 0.42;
            add(On(s, Kind::Bookshelf, 0.12, 0.1, 1.6, 3));
            // Tobble stands beside his sack, Nelt a step further off: the
            // old man whole behind neither of them.
            add(Posed(On(s, Kind::Keeper, 0.87, 0.75, 2.3, 0, true), Act(Mood::Sad, 0.55).Tilt(0.2).Staff().Reach(1.1, 1.3)));
            pg.front = [](Canvas& c) {
                Badger(c, 562, 345, 1.0);
                LetterSack(c, 360, 330, 2.0, true);
                RadialGlow(c.cr, 360, 230, 150, Hex(0xc8f0ff), 0.3);
            };
            break;
        // The observatory on the Starfall Heights; Velmora waking below.
        case 35:
            // The stars fall in the open sky behind the observatory, which
            // stands small enough for its telescope to stay in the picture.
            s = Setting(Sky::Violet, Terrain::Mountains, 135, Weather::None, 0.62);
            add(On(s, Kind::Observatory, 0.72, 0.2, 1.3));
            add(Posed(On(s, Kind::Keeper, 0.29, 0.82, 2.4), Act(Mood::Smile, 0.4).Staff()));
            add(Posed(On(s, Kind::Apprentice, 0.41, 0.84, 2.3, 1), Act(Mood::Laugh, -0.4).PointAt(1.3).Back(-0.2, 0)));
            pg.back = [](Canvas& c) {
                Rng r(35);
                for (int i = 0; i < 8; ++i)
                    OvalGlow(c.cr, r.Range(60, 740), r.Range(230, 260), r.Range(30, 60), 0.3, RuneOf(1 + i).hue, 0.35);
                FallingStars(c.cr, 135, 12, 78);
            };
            break;
        // A star cools into the seventh rune, Frost, in the apprentice's palm.
        case 36:
            s = Setting(Sky::Night, Terrain::Mountains, 136, Weather::Starfall, 0.65);
            s.sunY = -1;
            add(On(s, Kind::Observatory, 0.15, 0.15, 1.1));
            add(Posed(On(s, Kind::Apprentice, 0.5, 0.85, 2.8, 1), Act(Mood::Wonder, 0.5).Tilt(0.2).Reach(1.2, 2.2)));
            // The star's cold light spreads behind the apprentice, so the
            // palm it rests on still shows in front of it.
            pg.back = [](Canvas& c) { RadialGlow(c.cr, 474, 218, 90, RuneOf(7).hue, 0.75); };
            pg.front = [](Canvas& c) {
                // The star comes to rest on the apprentice's open palm (its
                // middle at 474, 239), the gem's foot on the palm's top, the
                // palm lit under it and left showing.
                constexpr double gx = 458, gy = 202, gs = 32;
                cairo_move_to(c.cr, 700, 30);
                cairo_line_to(c.cr, gx + gs / 2, gy + gs / 2);
                SetColor(c.cr, Hex(0xe0f8ff), 0.5);
                cairo_set_line_width(c.cr, 3);
                cairo_stroke(c.cr);
                RadialGlow(c.cr, gx + gs / 2, gy + gs / 2, 24, RuneOf(7).hue, 0.45);
                DrawGem(c, gx, gy, gs, RuneOf(7), 36);
                if (litProbe) litProbe("Frost", gx, gy, gx + gs, gy + gs);
                if (heldProbe) heldProbe("rune", gx, gy, gx + gs, gy + gs);
            };
            break;
        // Far north: the circle inside its crown of ice.
        case 37:
        case 41:
            s = Setting(n == 37 ? Sky::Night : Sky::Winter, Terrain::Snow, 100 + n, Weather::None, 0.6);
            if (n == 41) s.sunY = -1;
            pg.back = [n](Canvas& c) {
                double k = n == 37 ? 0.55 : 1.0, cy = n == 37 ? 250 : 300;
                IceSpires(c, 400, cy, 250 * k, 55 * k, 200 * k, false, 37);
                std::vector<ClearBox> circle;
                StoneCircle(c, 400, cy, 150 * k, 34 * k, 70 * k, false, 37, 0, 0, 0.2, &circle);
                // The near spires stay low and stand only in the gaps, so
                // the sleeping circle shows between them, every stone and
                // rune whole.
                IceSpires(c, 400, cy, 250 * k, 55 * k, (n == 37 ? 200 : 90) * k, true, 37, circle);
            };
            if (n == 37) {
                add(Posed(On(s, Kind::Keeper, 0.15, 0.85, 2.3), Act(Mood::Stern, 0.6).Staff().PointAt(2.05)));
                add(Posed(On(s, Kind::Apprentice, 0.3, 0.86, 2.2, 1), Act(Mood::Wonder, 0.6).Lantern()));
            }
            pg.chill = 0.3;
            break;
        // The violet Dusk Gate and its great Wardens.
        case 38:
        case 40:
            s = Setting(Sky::Violet, n == 38 ? Terrain::Mountains : Terrain::Snow, 100 + n, Weather::None, 0.66);
            // The gate a little nearer than the far ground, so its crown
            // stands clear under the frame: at the far ground's line its
            // keystone all but touched the frame's top rail.
            pg.back = [foot = scene::GroundAt(s, 0.5, 0.2) * kPicH + 10](Canvas& c) { DuskGate(c, 400, foot, 38); };
            if (n == 38) {
                // The Wardens stand before the gate's posts, each well across
                // one, and a head and shoulders under its arch: an arm that
                // only met a post's edge read as if the post stood in front.
                const std::vector<Element> great{On(s, Kind::Golem, 0.295, 0.5, 1.2, 4), On(s, Kind::Golem, 0.705, 0.5, 1.2, 3, true)};
                pg.back = [gate = pg.back, great, s](Canvas& c) {
                    gate(c);
                    Wardens(c, s, great);
                };
                add(Posed(On(s, Kind::Keeper, 0.43, 0.93, 2.1), Act(Mood::Stern, 0.3).Tilt(-0.2).Staff()));
                add(Posed(On(s, Kind::Apprentice, 0.55, 0.94, 2.0, 1), Act(Mood::Stern, 0.2).Tilt(-0.2).Front(1.8, 2.4, Hold::Rune)));
            } else {
                // Through the gate and out on its quiet side, where the snow
                // has stopped: no flake falls, not even in the opening, and
                // their tracks lead out of it to their feet.
                pg.back = [gate = pg.back, foot = scene::GroundAt(s, 0.5, 0.2) * kPicH + 10](Canvas& c) {
                    gate(c);
                    TracksFromTheGate(c.cr, 400, foot, {{312, 362}, {404, 366}});
                };
                add(Posed(On(s, Kind::Apprentice, 0.5, 0.88, 2.3, 1), Act(Mood::Calm, 0.6).Lantern(1.6)));
                // Mid-stride, the near arm swinging, the staff in the far hand.
                add(Posed(On(s, Kind::Keeper, 0.39, 0.86, 2.3), Act(Mood::Tired, 0.5).Front(0.35, 0.6).Staff()));
                pg.chill = 0.25;
            }
            break;
        // Nelt, tired, leans on the apprentice, who holds the lantern.
        case 39:
            s = Setting(Sky::Violet, Terrain::Snow, 139, Weather::Snow, 0.58);
            add(On(s, Kind::TreeDead, 0.15, 0.3, 1.4));
            // The apprentice leads with the lantern, looking back; Nelt
            // leans on the apprentice's shoulder.
            // His hand rests on the near shoulder: reaching on to the far
            // one laid his arm across the apprentice's neck.
            add(Posed(On(s, Kind::Keeper, 0.49, 0.75, 2.5), Act(Mood::Tired, 0.5).Tilt(0.15).Lean(0.12).Staff().Front(0.1, 2.3)));
            add(Posed(On(s, Kind::Apprentice, 0.57, 0.77, 2.3, 1), Act(Mood::Smile, -0.45).Lantern(1.5)));
            break;
        // Caldrin waits in the Quiet Crown.
        case 42:
        case 43:
            s = Setting(Sky::Winter, Terrain::Snow, 100 + n, Weather::Snow, 0.6);
            s.sunY = -1;
            pg.back = [](Canvas& c) { IceSpires(c, 400, 260, 360, 50, 200, false, 42); };
            pg.front = [n](Canvas& c) {
                // Alone in the crown he stands within its ring: the near
                // spires rise at either side of him, the middle left open.
                if (n == 42) {
                    cairo_save(c.cr);
                    cairo_rectangle(c.cr, 0, 0, 230, c.h);
                    cairo_rectangle(c.cr, 590, 0, c.w - 590, c.h);
                    cairo_clip(c.cr);
                    IceSpires(c, 400, 262, 380, 56, 120, true, 42);
                    cairo_restore(c.cr);
                }
                const double x = n == 42 ? 420 : 560;
                CaldrinsShade(c.cr, x, 345, 260, Hex(0x24304a));
                Caldrin(c, x, 345, 260, n == 43);
                if (n == 43) LetterSack(c, 318, 204, 0.75, false);
            };
            if (n == 43) {
                add(Posed(On(s, Kind::Apprentice, 0.33, 0.85, 2.6, 0), Act(Mood::Stern, 0.6).Tilt(-0.15).Reach(2.3, 2.6)));
                add(Posed(On(s, Kind::Keeper, 0.15, 0.8, 2.4), Act(Mood::Sad, 0.6).Staff()));
            }
            pg.chill = 0.3;
            break;
        // Three Wardens stand guard round the Rose rune in the middle of the
        // circle: one either side and one further back, off to the left so
        // the rune never sits on his chest, and the rune raised on its
        // plinth in front of them all, the brightest thing in the picture.
        // The sleeping circle's own Rose cobble is left out, so no second
        // pink rune reads as the one the page means.
        case 44:
            s = Setting(Sky::Night, Terrain::Snow, 144, Weather::None, 0.62);
            s.sunY = -1;
            // None of them bears the Rose's sign on its chest, or the one
            // behind the rune reads as the rune itself.
            pg.back = [s, guard = std::vector<Element>{On(s, Kind::Golem, 0.36, 0.1, 1.0, 1), On(s, Kind::Golem, 0.175, 0.55, 1.3, 0),
                                                       On(s, Kind::Golem, 0.78, 0.55, 1.3, 5, true)}](Canvas& c) {
                IceSpires(c, 400, 270, 360, 60, 150, false, 44);
                // The cobble of the stone behind the left Warden lies
                // whole behind him, not as a sliver at his side.
                StoneCircle(c, 400, 280, 230, 50, 70, false, 44, 0, 8, 0.2, nullptr, 1u << 7);
                Wardens(c, s, guard);
            };
            pg.front = [](Canvas& c) {
                const RuneClass& rose = RuneOf(8);
                OvalGlow(c.cr, 400, 302, 130, 0.3, rose.hue, 0.4);
                Menhir(c.cr, 400, 306, 50, 56, Hex(0x8a8a92));
                FloatingRune(c, 400, 212, 72, 8, 44, 140, 0.9);
            };
            break;
        // Nelt's hand on the apprentice's shoulder.
        case 45:
            s = Setting(Sky::Dawn, Terrain::Snow, 145, Weather::None, 0.6);
            s.sunX = 0.5, s.sunY = 0.5;
            pg.back = [](Canvas& c) {
                IceSpires(c, 400, 250, 300, 40, 120, false, 45);
                IceSpires(c, 400, 250, 300, 40, 120, true, 45);
            };
            // Nelt squeezes the apprentice's hand, the two looking at each other.
            add(Posed(On(s, Kind::Apprentice, 0.455, 0.85, 3.2, 1), Act(Mood::Calm, 0.6).Tilt(-0.15).Front(0.3, 0.75, Hold::Open)));
            add(Posed(On(s, Kind::Keeper, 0.585, 0.83, 3.3, 0, true), Act(Mood::Smile, 0.6).Tilt(0.15).Staff().Front(0.3, 0.7, Hold::Open)));
            break;
        // Into the circle; runes rise round the apprentice.
        case 46:
            s = Setting(Sky::Night, Terrain::Snow, 146, Weather::Sparkle, 0.6);
            s.sunY = -1;
            // The runes have left their stones, so none lies at a stone's
            // foot to double one rising. The ring is wide and turned so its
            // nearest two stones stand out past his raised hands, their tops
            // under them: one rising behind his shoulder read as part of him.
            pg.back = [](Canvas& c) { StoneCircle(c, 400, 290, 300, 50, 90, false, 46, kRunesRisen, 0, 0.26); };
            add(Posed(On(s, Kind::Apprentice, 0.5, 0.8, 2.6, 1),
                      Act(Mood::Wonder, 0.1).Tilt(-0.15).Reach(1.9, 2.2).Back(-1.9, -2.2, Hold::Open)));
            // The runes rise round the apprentice, none over him: the ring is
            // turned so the apprentice stands between its nearest two and
            // its farthest two, and each rune draws a fading trail of light
            // up from the stones below it. Seven rise: the Rose is still
            // held by the last Warden and is freed only on the next page.
            // The lone rune on his right stands square across from the two
            // on his left, so the ring reads whole and not as a gap. The
            // runes' ring is drawn in narrower than the stones' so each
            // hangs clear of them: wider, two lay on the face and shoulder
            // of one stone at the left and one astride a near stone's side,
            // as if carved on them.
            pg.front = [](Canvas& c) {
                // A trail fades out short of a rune rising under it: run on
                // to it, it joined the two.
                const double degrees[7] = {0, 67.5, 112.5, 157.5, 202.5, 247.5, 292.5};
                double xs[7], ys[7];
                for (int i = 0; i < 7; ++i) {
                    const double a = degrees[i] * M_PI / 180;
                    xs[i] = 400 + std::cos(a) * 125, ys[i] = 205 + std::sin(a) * 62;
                }
                for (int i = 0; i < 7; ++i) {
                    double length = 70;
                    for (int j = 0; j < 7; ++j)
                        if (ys[j] > ys[i] && std::fabs(xs[j] - xs[i]) < 24) length = std::min(length, ys[j] - ys[i] - 22);
                    RuneTrail(c, xs[i], ys[i], length, 1 + i);
                    FloatingRune(c, xs[i], ys[i], 26, 1 + i, 460 + i);
                }
            };
            break;
        // The last Warden crumbles into snow; the Rose rune glows warm and
        // bright; Caldrin kneels in the snow and opens the first letter.
        case 47:
            s = Setting(Sky::Dawn, Terrain::Snow, 147, Weather::Snow, 0.6);
            // The cobbles by the Warden's and by Caldrin's boots lie on the
            // far side of their stones.
            pg.back = [](Canvas& c) { StoneCircle(c, 400, 290, 260, 50, 80, false, 47, 0, 8, 0.2, nullptr, 1u << 4 | 1u << 6); };
            pg.front = [s](Canvas& c) {
                cairo_t* cr = c.cr;
                CrumblingWarden(c, s, 0.31, 0.62, 1.35);
                // The Rose rune: a warm sun of its own over the circle.
                RadialGlow(cr, 420, 170, 190, Hex(0xffc890), 0.55);
                RadialGlow(cr, 420, 170, 110, RuneOf(8).hue, 0.85);
                for (int i = 0; i < 14; ++i) {
                    const double a = i * M_PI / 7 + 0.1, r0 = 40, r1 = i % 2 ? 95 : 130;
                    cairo_move_to(cr, 420 + std::cos(a - 0.05) * r0, 170 + std::sin(a - 0.05) * r0);
                    cairo_line_to(cr, 420 + std::cos(a) * r1, 170 + std::sin(a) * r1);
                    cairo_line_to(cr, 420 + std::cos(a + 0.05) * r0, 170 + std::sin(a + 0.05) * r0);
                    cairo_close_path(cr);
                }
                SetColor(cr, Hex(0xffe8c0), 0.35);
                cairo_fill(cr);
                // Its heart white hot, so it reads as the brightest thing
                // in the sky and not as a pink stone against the dawn.
                RadialGlow(cr, 420, 172, 52, Hex(0xfff6ea), 0.95);
                DrawGem(c, 392, 142, 56, RuneOf(8), 47);
                // Lit from within: its face warms to near white at its heart.
                cairo_save(cr);
                cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
                RadialGlow(cr, 420, 174, 30, Hex(0xffd8c0), 0.55);
                cairo_restore(cr);
                if (litProbe) litProbe("Rose", 392, 142, 448, 198);
                // Clear of the stones' rune cobbles: each shows whole or
                // hides whole behind him, never as a coloured sliver.
                KneelingCaldrin(c, 645, 356, 280);
            };
            break;
        // Caldrin reads; his frost melts into spring rain.
        case 48:
            s = Setting(Sky::Dawn, Terrain::Hills, 148, Weather::Rain, 0.62);
            s.sunX = 0.8, s.sunY = 0.3;
            add(On(s, Kind::Flowers, 0.2, 0.6, 1.5, 1));
            add(On(s, Kind::Flowers, 0.75, 0.7, 1.5, 2));
            pg.back = [](Canvas& c) { IceSpires(c, 400, 250, 380, 40, 80, false, 48); };
            pg.front = [](Canvas& c) {
                CaldrinsShade(c.cr, 400, 350, 280, Hex(0x1a1008));
                Caldrin(c, 400, 350, 280, false, 1.0, true);
            };
            break;
        // Velmora in full colour; a white sail on the horizon.
        case 49:
            s = Setting(Sky::Day, Terrain::Coast, 149, Weather::None, 0.5);
            s.sunX = 0.8, s.sunY = 0.2;
            // The windmill stands clear of the tree with its sails whole, and
            // the water mill down by the shore, its wheel at the water.
            add(On(s, Kind::Windmill, 0.2, 0.05, 0.9));
            add(On(s, Kind::Cottage, 0.3, 0.1, 0.8, 1));
            add(On(s, Kind::Mill, 0.4, 0.2, 0.9));
            add(On(s, Kind::TreeRound, 0.11, 0.4, 1.6, 1));
            add(On(s, Kind::Flowers, 0.25, 0.8, 2.0));
            add(At(Kind::Boat, 0.8, 0.5, 0.6, 1));
            add(At(Kind::Bird, 0.6, 0.25, 1.0, 1));
            // The river running again: in from the fields past the
            // picture's left edge, behind the tree and in front of the
            // windmill, under the mill's wheel and out over the sand into
            // the sea. Begun as a point in the grass it came from nowhere,
            // and passing under the mill it left the wheel on dry grass.
            pg.back = [](Canvas& c) {
                // It melts into the sea over the last of the sand rather
                // than ending in a cut across the waves.
                cairo_push_group(c.cr);
                River(c.cr, {{-12, 212}, {40, 218}, {110, 222}, {180, 224}, {250, 230}, {300, 234}, {350, 238}, {390, 248},
                             {420, 262}},
                      12, 30);
                cairo_pop_group_to_source(c.cr);
                cairo_pattern_t* fade = cairo_pattern_create_linear(376, 0, 418, 0);
                cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 1);
                cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
                cairo_mask(c.cr, fade);
                cairo_pattern_destroy(fade);
            };
            pg.front = [](Canvas& c) { RadialGlow(c.cr, 640, 190, 60, Hex(0xffffff), 0.5); };
            break;
        // The festival: the whole land at the circle; Nelt hands over his lantern.
        case 50:
            s = Setting(Sky::Night, Terrain::Hills, 150, Weather::Sparkle, 0.52);
            s.sunX = 0.85, s.sunY = 0.15;
            // The ring wide and turned so its stones stand in the gaps
            // between the people: a stone rising straight behind a head read
            // as a tall pointed hat, and one whose top stood at Nelt's
            // shoulder as the stone his staff's light sat on.
            pg.back = [](Canvas& c) { StoneCircle(c, 400, 230, 295, 56, 90, true, 50, 0, 0, 0.30); };
            add(On(s, Kind::Bunting, 0.5, 0.0, 1.8));
            add(On(s, Kind::Villager, 0.08, 0.5, 1.8, 5));
            add(On(s, Kind::Villager, 0.25, 0.55, 1.7, 6));
            add(On(s, Kind::Villager, 0.75, 0.52, 1.8, 7));
            add(On(s, Kind::Villager, 0.92, 0.56, 1.7, 8));
            // Nelt hands over his lantern by its bail; the apprentice reaches
            // low for it, his hand at the lantern's side: reaching high
            // across, his sleeve covered Nelt's fist and the lantern hung
            // from nothing.
            add(Posed(On(s, Kind::Keeper, 0.55, 0.8, 2.4, 0, true), Act(Mood::Smile, 0.5).Tilt(0.1).Staff().Front(0.25, 0.85, Hold::Lantern)));
            add(Posed(On(s, Kind::Apprentice, 0.45, 0.82, 2.3, 1), Act(Mood::Laugh, 0.5).Reach(0.2, 0.6)));
            pg.front = [](Canvas& c) { Badger(c, 700, 370, 0.7); };
            break;
        default:
            break;
    }
    return pg;
}

constexpr int kPictures = 50;

// ---- recipes ------------------------------------------------------------------------------------------
void Story(std::vector<Recipe>& out) {
    Frame(out);
    // The pictures are painted by the scene library too: its source is an
    // input, so a change there remakes them (the builder's module digest
    // covers only this file and the shared kit).
    const std::string library = (std::filesystem::path(QAB_SOURCE_DIR) / "scenekit.cpp").string();
    for (int n = 1; n <= kPictures; ++n) {
        std::string path = "gfx/story/pic-" + Two(n) + ".jpg";
        Recipe r = Picture(path, [n, path](Context& ctx) {
            Canvas c(kPicW, kPicH);
            Paint(c, StoryPicture(n));
            c.Opaque({0, 0, 0});
            ctx.Jpeg(c, path, 88);
        });
        if (std::filesystem::exists(library)) r.inputs.push_back(library);
        out.push_back(std::move(r));
    }
}

}  // namespace

// Each picture is painted as its recipe paints it, up to its weather, and
// every figure is caught as it is painted: what it changed is its footprint,
// and what the figures painted after it changed there is what they hide of
// it. A pixel counts as changed when a channel moved by more than 40, which
// lets a thin wash of light through but not a thing. Two lines a figure:
// picture, its index in painting order, "Figure", its head's middle and
// radius, then its footprint; picture, index, "Hidden", then the part of the
// footprint later figures cover. Pixels as "y,x0,x1[,x0,x1...]" runs (x1
// past the run), rows apart by ';'.
//
// Then each shaft of light the sky lets down: picture, index, "Shaft", and
// its left and right edge where they cross the top and the foot of the
// picture ("y0 left right y1 left right"). And each solid thing shaped here
// by hand: picture, index, "Outline", its corners "x,y" apart by ';'. And
// each creature's body with its limbs: picture, index, "Creature", its
// corners as an outline's. And each figure's solid body: picture, index,
// "Solid", the share of its pixels inside its outline that change when the
// land behind is painted another colour, then its outline's points; each
// thing built of stone the same way: picture, index, "Stone", the share,
// its outline's points. And each tall thing standing on the ground:
// picture, index, "Standing", its left, top, right and foot, and how many
// figures were painted before it (those it can stand in front of); each rune
// hanging in the air: picture, index, "Rune", its middle and radius; each
// trail of light a rising rune draws: picture, index, "Trail", its rune's
// middle, then the trail's outline as an outline's points; each
// rune of a flight: picture, index, "Flight", its middle and size across; each
// rune painted awake as a lit gem, wherever it is (hung over its stone in a
// lit ring, in the air, in flight, in a hand, lying on the ground or under
// water): picture, index, "RuneGem", its colour class, middle and radius (a
// rune asleep as a grey cobble is no gem); each
// time Caldrin is drawn: picture, index, "Caldrin", his face's middle and
// radius and "front" or "back" for the way he faces; each of his hands:
// picture, index, "CaldrinHand", its middle and half height; each hand of
// a posed figure: picture, index, "Hand", its middle, radius and the index
// of its figure; the arm of each such hand, in the same order: picture,
// index, "Arm", its elbow and wrist, how many pixels its sleeve painted
// and the share of them the picture shows once every thing is painted, the
// same two for its hand, how many of its sleeve's pixels its own
// figure's head painted over, what the pose puts in the hand, 1 if its
// figure sits, how many pixels of its own figure (not this arm) lie within
// three pixels round the hand, and how far the hand's lowest point stops
// above its figure's soles (999 with no boots listed); each
// lantern held in a hand: picture, index, "HeldLantern", the peak of its cap,
// its half width and the index of the hand holding it; on a page
// of falling leaves, each leaf the finished picture paints: picture, index,
// "Leaf", its middle and half length; each spiky
// fringe's edge: picture, index, "Fringe", its points "x,y" from temple to
// temple in hundredths of the head's radius from the face's middle; each
// gem a figure carries: picture, index, "Gem", its middle, radius and the
// index of the figure carrying it; each
// thin post, standing stone or tall tower: picture, index, "Prop", "post",
// "stone" or "tower", its
// left, top, right and foot; each stone and rune of a ring and each ice
// spire, in the order painted: picture, index, "Ring", "stone" or "rune"
// and its left, top, right and foot, or "spire" and its three corners;
// where a coast's grass meets its shore: picture, index, "Shore", the edge's
// points "x,y" from the horizon down, apart by ';'; where open water begins:
// picture, index, "Water", its left edge the same way; and each boat's hull
// or jetty one may stand on: picture, index, "Deck", its left, top, right and
// foot.
// A boat drawn here by hand: picture, index, "Hull", how many figures were
// painted before its near side, then that side's outline as an outline's
// points (the gunwale first, stern to stem). And each person in the picture:
// picture, index, "Cast", their kind, variant, scale and whether they
// stand, kneel or sit; and which of the
// figures caught are people of the tale (not a golem, a Warden or a ghost):
// picture, the figure's index, "Person", 1 if the eyes are open. And each
// boot (or a robe's hem) where a figure meets the ground: picture, index,
// "Foot", its left, top, right and foot and the index of its figure; each
// knee set down: picture, index, "Knee", its lowest point, the ground's y
// under it, its figure's index and 1 if the figure's own cloth holds it; each stone or rune cobble laid on the
// ground by hand: picture, index, "Ground", "stone" or "cobble" and its
// left, top, right and foot; each thing the scene library lays or stands
// low on the ground itself: picture, index, "Underfoot", its kind ("rock",
// "bush", "fence", "flowers", "reeds", "runestone", "haystack", "well", or
// the terrain's own "pebble") and its left, top, right and foot. And what
// the page paints over
// everything placed (its anvils, counters, screens of reeds): picture, 0,
// "Front", the pixels it covers half opaque or more as a figure's runs.
// And each fire that burns, not carried in a hand (a crater, a forge, a
// lantern on a post or a mast): picture, index, "Flame", what it is and
// where; each lamp's glass on a post, lit or not: picture, index, "Lamp",
// its left, top, right and foot; each hearth laid by hand, lit or not:
// picture, index, "Hearth", what it is and the box round its fire; and
// each Warden: picture, index, "Warden", its foot and the rune class of
// the sign on its chest; each thing the words say glows: picture, index,
// "Lit", what it is and the box of the thing itself (left, top, right,
// foot). Each glass sphere: picture, index, "Sphere", its middle and
// radius; each thing a hand may hold that is not drawn by the figure
// holding it (a sack of letters): picture, index, "Held", what it is and its
// left, top, right and foot; each mark carved on a thing (a seal on its
// stone): picture, index, "Mark", its middle and the radius its ink
// reaches; the sun's or moon's disc where the sky shows
// one: picture, 0, "SkyDisc", "sun" or "moon", its middle and radius.
// And the skyline of the nearest ground: picture, 0, "Skyline", its points
// "x,y" apart by ';'; each pool of a marsh: picture, index, "Pool", its
// middle, two radii and the body of water it is painted in; each body
// joined from more than one pool: picture, its index, "Body", the runs of
// its water; where each
// thing standing in a pool meets the water: picture, index, "Wade", the middle of its rings and how far they
// spread; where each thing standing on the ground meets it (a trunk, each
// post of a walkway, every few pixels of a clump of reeds): picture, index,
// "Stand", its middle and half width; each tuft of
// grass where there are pools: picture,
// index, "Tuft", its root and height; each water mill's wheel: picture,
// index, "Wheel", its middle and radius; each sleeper's first snore letter:
// picture, index, "Snore", its middle and half height. Each thing placed
// from the scene library, painted alone: picture, its index among them,
// "Thing", its kind, how many figures were painted before it and how many
// once it was painted (more when it is a figure), and the pixels it covers half opaque or more as a figure's runs; and each figure
// the picture means to stand behind what is painted over it: picture, the
// figure's index, "Behind"; each figure riding in the boat: picture, the
// figure's index, "Aboard", and the pixels it covers half opaque or more
// painted alone as the boat paints it, as a figure's runs.
void ListStoryFigures(std::FILE* out) {
    using Mask = std::vector<uint8_t>;
    auto runs = [out](const Mask& m, int w, int h) {
        const char* sep = "";
        for (int y = 0; y < h; ++y) {
            bool any = false;
            for (int x = 0; x < w;) {
                if (!m[static_cast<size_t>(y * w + x)]) {
                    ++x;
                    continue;
                }
                const int x0 = x;
                while (x < w && m[static_cast<size_t>(y * w + x)]) ++x;
                if (!any) std::fprintf(out, "%s%d", sep, y);
                std::fprintf(out, ",%d,%d", x0, x);
                any = true;
                sep = ";";
            }
        }
        std::fprintf(out, "\n");
    };
    for (int n = 1; n <= kPictures; ++n) {
        const Page pg = StoryPicture(n);
        // Before any probe listens: the boots the terrain keeps clear.
        const std::vector<ClearBox> soles = SolesOf(pg);
        Canvas c(kPicW, kPicH);
        const int w = c.w, h = c.h;
        auto grab = [&c, w, h] {
            c.Flush();
            std::vector<uint32_t> px(static_cast<size_t>(w * h));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) px[static_cast<size_t>(y * w + x)] = c.Pixels()[y * c.Stride() + x];
            return px;
        };
        // Each arm's sleeve and hand as painted, and the picture
        // as each left it, to tell at the end how much of them shows.
        struct CaughtArm {
            double ex, ey, wx, wy;
            // Pixel and its value once painted: the sleeve (cuff and all) and the hand.
            std::vector<std::pair<size_t, uint32_t>> sleeve, hand;
            size_t underHead = 0;  // sleeve pixels its own figure's head painted over
            // What its hand may rest on: the pixels of its own figure other
            // than this arm (body, lap, the other arm) within a few pixels
            // round the hand, and the figure it belongs to.
            size_t bodyTouch = 0;
            int figure = -1;
            // What the pose puts in the hand, and whether its figure sits.
            const char* hold = "None";
            bool sits = false;
        };
        std::vector<CaughtArm> arms;
        std::vector<uint32_t> beforeSleeve, beforeHand, beforeHead;
        size_t figureArms = 0;  // the first arm of the figure being painted
        struct Caught {
            double x, y, r;
            Mask footprint;
        };
        std::vector<Caught> figures;
        std::vector<uint32_t> before;
        std::vector<std::array<double, 4>> heldHands;  // each posed hand and its figure
        scene::FigureProbe probe;
        probe.begins = [&] {
            before = grab();
            figureArms = arms.size();
        };
        probe.done = [&](double x, double y, double r) {
            const std::vector<uint32_t> after = grab();
            Caught f{x, y, r, Mask(after.size(), 0)};
            for (size_t i = 0; i < after.size() && i < before.size(); ++i) {
                int most = 0;
                for (int sh : {0, 8, 16})
                    most = std::max(most, std::abs(static_cast<int>((before[i] >> sh) & 0xFF) -
                                                   static_cast<int>((after[i] >> sh) & 0xFF)));
                f.footprint[i] = most > 40;
            }
            for (size_t a = figureArms; a < arms.size() && a < heldHands.size(); ++a) {
                CaughtArm& arm = arms[a];
                arm.figure = static_cast<int>(figures.size());
                std::set<size_t> own;
                for (const auto& [i, v] : arm.sleeve) own.insert(i);
                for (const auto& [i, v] : arm.hand) own.insert(i);
                const auto& [hx, hy, hr, by] = heldHands[a];
                constexpr double kNear = 3;
                for (int py = static_cast<int>(hy - hr - kNear); py <= static_cast<int>(hy + hr + kNear); ++py)
                    for (int px = static_cast<int>(hx - hr - kNear); px <= static_cast<int>(hx + hr + kNear); ++px) {
                        if (px < 0 || py < 0 || px >= w || py >= h) continue;
                        const double d = std::hypot(px + 0.5 - hx, py + 0.5 - hy);
                        const size_t i = static_cast<size_t>(py * w + px);
                        if (d > hr && d <= hr + kNear && f.footprint[i] && !own.count(i)) ++arm.bodyTouch;
                    }
            }
            figures.push_back(std::move(f));
        };
        struct Shaft {
            double y0, l0, r0, y1, l1, r1;
        };
        std::vector<Shaft> shafts;
        std::vector<std::vector<std::pair<double, double>>> outlines;
        scene::SetFigureProbe(probe);
        scene::SetShaftProbe([&shafts](double y0, double l0, double r0, double y1, double l1, double r1) {
            shafts.push_back({y0, l0, r0, y1, l1, r1});
        });
        outlineProbe = [&outlines](const std::vector<std::pair<double, double>>& pts) { outlines.push_back(pts); };
        std::vector<std::vector<std::pair<double, double>>> creatures;
        creatureProbe = [&creatures](const std::vector<std::pair<double, double>>& pts) { creatures.push_back(pts); };
        std::vector<std::vector<std::pair<double, double>>> solids, stones;
        solidProbe = [&solids](const std::vector<std::pair<double, double>>& pts) { solids.push_back(pts); };
        stoneProbe = [&stones](const std::vector<std::pair<double, double>>& pts) { stones.push_back(pts); };
        std::vector<std::array<double, 5>> standing;
        standingProbe = [&standing, &figures](double x0, double y0, double x1, double y1) {
            standing.push_back({x0, y0, x1, y1, static_cast<double>(figures.size())});
        };
        std::vector<std::pair<std::string, std::vector<double>>> ring;
        ringProbe = [&ring](const char* kind, const std::vector<double>& v) { ring.emplace_back(kind, v); };
        std::vector<std::array<double, 4>> awake;
        SetRuneGemProbe([&awake](int cls, double x, double y, double r) { awake.push_back({1.0 * cls, x, y, r}); });
        std::vector<std::array<double, 3>> runes;
        runeProbe = [&runes](double x, double y, double r) { runes.push_back({x, y, r}); };
        std::vector<std::pair<std::array<double, 2>, std::vector<std::pair<double, double>>>> trails;
        trailProbe = [&trails](double x, double y, const std::vector<std::pair<double, double>>& outline) {
            trails.push_back({{x, y}, outline});
        };
        std::vector<std::array<double, 3>> flight;
        flightProbe = [&flight](double x, double y, double s) { flight.push_back({x, y, s}); };
        std::vector<std::array<double, 4>> caldrins;
        caldrinProbe = [&caldrins](double x, double y, double r, bool front) { caldrins.push_back({x, y, r, front ? 1.0 : 0.0}); };
        std::vector<std::array<double, 3>> hands;
        caldrin::handProbe = [&hands](double x, double y, double r) { hands.push_back({x, y, r}); };
        // A hand belongs to the figure being painted: the next one to be caught.
        scene::SetHandProbe([&heldHands, &figures](double x, double y, double r) {
            heldHands.push_back({x, y, r, static_cast<double>(figures.size())});
        });
        const auto changed = [](const std::vector<uint32_t>& from, const std::vector<uint32_t>& to) {
            std::vector<std::pair<size_t, uint32_t>> out;
            for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
                int most = 0;
                for (int sh : {0, 8, 16})
                    most = std::max(most, std::abs(static_cast<int>((from[i] >> sh) & 0xFF) -
                                                   static_cast<int>((to[i] >> sh) & 0xFF)));
                if (most > 40) out.emplace_back(i, to[i]);
            }
            return out;
        };
        scene::ArmProbe armProbe;
        armProbe.sleeve = [&] { beforeSleeve = grab(); };
        armProbe.hand = [&] { beforeHand = grab(); };
        armProbe.head = [&] { beforeHead = grab(); };
        armProbe.headDone = [&] {
            const std::vector<uint32_t> head = grab();
            for (size_t a = figureArms; a < arms.size(); ++a)
                for (const auto& [i, v] : arms[a].sleeve) {
                    int most = 0;
                    for (int sh : {0, 8, 16})
                        most = std::max(most, std::abs(static_cast<int>((beforeHead[i] >> sh) & 0xFF) -
                                                       static_cast<int>((head[i] >> sh) & 0xFF)));
                    arms[a].underHead += most > 40;
                }
        };
        armProbe.done = [&](double ex, double ey, double wx, double wy) {
            arms.push_back({ex, ey, wx, wy, changed(beforeSleeve, beforeHand), changed(beforeHand, grab())});
        };
        scene::SetArmProbe(armProbe);
        std::vector<std::array<double, 3>> snores;
        snoreProbe = [&snores](double x, double y, double hh) { snores.push_back({x, y, hh}); };
        std::vector<std::array<double, 5>> pools;
        scene::SetPoolProbe(
            [&pools](double x, double y, double rx, double ry, int body) { pools.push_back({x, y, rx, ry, double(body)}); });
        std::vector<std::pair<int, std::string>> bodies;
        scene::SetBodyProbe([&bodies](int body, const std::string& runs) { bodies.emplace_back(body, runs); });
        std::vector<std::array<double, 3>> wades, stands;
        scene::SetWadeProbe([&wades](double x, double y, double r) { wades.push_back({x, y, r}); });
        scene::SetStandProbe([&stands](double x, double y, double hw) { stands.push_back({x, y, hw}); });
        std::vector<std::array<double, 3>> wheels;
        scene::SetWheelProbe([&wheels](double x, double y, double r) { wheels.push_back({x, y, r}); });
        std::vector<std::array<double, 3>> tufts;
        scene::SetTuftProbe([&tufts](double x, double y, double len) { tufts.push_back({x, y, len}); });
        // A lantern belongs to the hand just caught: its fist is told first.
        std::vector<std::array<double, 4>> lanterns;
        scene::SetLanternProbe([&lanterns, &heldHands](double x, double y, double r) {
            lanterns.push_back({x, y, r, heldHands.size() - 1.0});
        });
        // A carried gem belongs to the figure being painted: the next one
        // to be caught.
        std::vector<std::array<double, 4>> gems;
        scene::SetGemProbe([&gems, &figures](double x, double y, double r) {
            gems.push_back({x, y, r, static_cast<double>(figures.size())});
        });
        std::vector<std::vector<std::pair<double, double>>> fringes;
        scene::SetFringeProbe([&fringes](const std::vector<std::pair<double, double>>& edge) { fringes.push_back(edge); });
        std::vector<std::vector<std::pair<double, double>>> shores;
        scene::SetShoreProbe([&shores](const std::vector<std::pair<double, double>>& pts) { shores.push_back(pts); });
        std::vector<std::vector<std::pair<double, double>>> waters;
        scene::SetWaterProbe([&waters](const std::vector<std::pair<double, double>>& pts) { waters.push_back(pts); });
        std::vector<std::array<double, 4>> decks;
        scene::SetDeckProbe([&decks](double x0, double y0, double x1, double y1) { decks.push_back({x0, y0, x1, y1}); });
        pierProbe = [&decks](double x0, double y0, double x1, double y1) { decks.push_back({x0, y0, x1, y1}); };
        // A hand-drawn boat's near side, with the figures painted before it;
        // those aboard stand on its floor, so it is a deck too.
        std::vector<std::pair<size_t, std::vector<std::pair<double, double>>>> hulls;
        hullProbe = [&](const std::vector<std::pair<double, double>>& side) {
            hulls.emplace_back(figures.size(), side);
            double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
            for (const auto& [x, y] : side) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            decks.push_back({x0, y0, x1, y1});
        };
        std::vector<std::pair<double, std::vector<std::pair<double, double>>>> lava;
        scene::SetLavaProbe([&lava](const std::vector<std::pair<double, double>>& pts, double width) {
            lava.emplace_back(width, pts);
        });
        std::vector<std::pair<std::string, std::array<double, 4>>> props;
        propProbe = [&props](const char* kind, double x0, double y0, double x1, double y1) {
            props.emplace_back(kind, std::array<double, 4>{x0, y0, x1, y1});
        };
        // Feet and knees belong to the figure being painted, the next one
        // to be caught.
        std::vector<std::array<double, 5>> feet, knees;
        scene::SetFootProbe([&feet, &figures](double x0, double y0, double x1, double y1) {
            feet.push_back({x0, y0, x1, y1, static_cast<double>(figures.size())});
        });
        scene::SetKneeProbe([&knees, &figures](double x, double y, double ground) {
            knees.push_back({x, y, ground, static_cast<double>(figures.size()), 0});
        });
        scene::SetKneeClothProbe([&knees](bool held) {
            if (!knees.empty()) knees.back()[4] = held;
        });
        std::vector<std::pair<std::string, std::array<double, 4>>> grounds;
        groundProbe = [&grounds](const char* kind, double x0, double y0, double x1, double y1) {
            grounds.emplace_back(kind, std::array<double, 4>{x0, y0, x1, y1});
        };
        std::vector<std::pair<std::string, std::array<double, 4>>> lying;
        scene::SetLyingProbe([&lying](const char* kind, double x0, double y0, double x1, double y1) {
            lying.emplace_back(kind, std::array<double, 4>{x0, y0, x1, y1});
        });
        std::vector<std::pair<std::string, std::array<double, 2>>> flames;
        flameProbe = [&flames](const char* what, double x, double y) { flames.emplace_back(what, std::array<double, 2>{x, y}); };
        std::vector<std::pair<std::string, std::array<double, 4>>> hearths;
        hearthProbe = [&hearths](const char* what, double x0, double y0, double x1, double y1) {
            hearths.emplace_back(what, std::array<double, 4>{x0, y0, x1, y1});
        };
        std::vector<std::array<double, 4>> lamps;
        lampProbe = [&lamps](double x0, double y0, double x1, double y1) { lamps.push_back({x0, y0, x1, y1}); };
        std::vector<std::array<double, 3>> wardens;
        wardenProbe = [&wardens](double x, double foot, int sign) { wardens.push_back({x, foot, 1.0 * sign}); };
        std::vector<std::pair<std::string, std::array<double, 4>>> lit;
        litProbe = [&lit](const char* what, double x0, double y0, double x1, double y1) {
            lit.emplace_back(what, std::array<double, 4>{x0, y0, x1, y1});
        };
        std::vector<std::array<double, 3>> spheres;
        sphereProbe = [&spheres](double x, double y, double r) { spheres.push_back({x, y, r}); };
        std::vector<std::pair<std::string, std::array<double, 4>>> held;
        std::vector<std::array<double, 3>> marks;
        markProbe = [&marks](double x, double y, double r) { marks.push_back({x, y, r}); };
        heldProbe = [&held](const char* what, double x0, double y0, double x1, double y1) {
            held.emplace_back(what, std::array<double, 4>{x0, y0, x1, y1});
        };
        scene::PaintSky(c, pg.view);
        PaintTerrainUnder(c, pg, soles);
        if (pg.back) pg.back(c);
        // The elements one by one, to tell the people of the tale among
        // the figures caught (a golem or a Warden is a figure too).
        // Whether each person's eyes are open (asleep or laughing they are
        // shut, with no whites to show).
        std::vector<size_t> people, behind;
        std::vector<int> eyesOpen;
        const PaintOne paintOne = [&figures, &people, &eyesOpen, &behind, &arms](Canvas& on, const SceneDesc& view,
                                                                                 const Element& e) {
            const size_t first = figures.size(), firstArm = arms.size();
            scene::PaintElement(on, view, e);
            // A posed figure paints its far arm, then its near one.
            if (e.pose.set && arms.size() == firstArm + 2) {
                arms[firstArm].hold = HoldName(e.pose.backHold);
                arms[firstArm + 1].hold = HoldName(e.pose.frontHold);
                arms[firstArm].sits = arms[firstArm + 1].sits = e.pose.sit;
            }
            if (e.behind)
                for (size_t i = first; i < figures.size(); ++i) behind.push_back(i);
            const Mood mood = e.pose.set ? e.pose.mood
                                         : (e.kind == Kind::Villager && e.variant >= 5 ? Mood::Laugh : Mood::Calm);
            if (e.kind == Kind::Villager || e.kind == Kind::Keeper || e.kind == Kind::Apprentice)
                for (size_t i = first; i < figures.size(); ++i)
                    people.push_back(i), eyesOpen.push_back(mood != Mood::Asleep && mood != Mood::Laugh);
        };
        // How many figures each placed thing finds painted before it (those
        // it may stand in front of) and leaves painted after it (a figure
        // itself among them).
        std::vector<std::pair<size_t, size_t>> figuresAround;
        for (const Element& e : pg.view.elements) {
            const size_t before = figures.size();
            paintOne(c, pg.view, e);
            figuresAround.emplace_back(before, figures.size());
        }
        // Who rides in the boat: the figures caught while those aboard are
        // painted.
        std::vector<size_t> aboard;
        if (pg.boat)
            PaintBoat(c, pg.view, *pg.boat, [&](Canvas& on, const SceneDesc& view, const Element& e) {
                const size_t first = figures.size();
                paintOne(on, view, e);
                for (size_t i = first; i < figures.size(); ++i) aboard.push_back(i);
            });
        if (pg.front) pg.front(c);
        scene::SetArmProbe({});
        // How much of each arm's sleeve and hand the finished picture still
        // shows: the share of their pixels nothing painted later changed.
        {
            const std::vector<uint32_t> finished = grab();
            const auto shown = [&finished](const std::vector<std::pair<size_t, uint32_t>>& px) {
                int seen = 0;
                for (const auto& [i, v] : px) {
                    int most = 0;
                    for (int sh : {0, 8, 16})
                        most = std::max(most, std::abs(static_cast<int>((finished[i] >> sh) & 0xFF) -
                                                       static_cast<int>((v >> sh) & 0xFF)));
                    seen += most <= 40;
                }
                return px.empty() ? 0.0 : static_cast<double>(seen) / px.size();
            };
            const std::string picture = "gfx/story/pic-" + Two(n) + ".jpg";
            for (size_t i = 0; i < arms.size(); ++i) {
                const CaughtArm& a = arms[i];
                // How far the hand's lowest point stops above the ground its
                // figure stands or sits on (its boots' soles).
                double ground = -1;
                for (const auto& f : feet)
                    if (static_cast<int>(f[4]) == a.figure) ground = std::max(ground, f[3]);
                const double lowest = i < heldHands.size() ? heldHands[i][1] + heldHands[i][2] : a.wy;
                std::fprintf(out, "%s %zu Arm %.2f %.2f %.2f %.2f %zu %.3f %zu %.3f %zu %s %d %zu %.2f\n", picture.c_str(),
                             i, a.ex, a.ey, a.wx, a.wy, a.sleeve.size(), shown(a.sleeve), a.hand.size(), shown(a.hand),
                             a.underHead, a.hold, a.sits ? 1 : 0, a.bodyTouch, ground < 0 ? 999.0 : ground - lowest);
            }
        }
        scene::SetFootProbe({});
        scene::SetKneeProbe({});
        scene::SetKneeClothProbe({});
        scene::SetLyingProbe({});
        groundProbe = nullptr;
        // The library's posts and towers, each painted alone on a clear
        // canvas: what it covers (half opaque or more, so a glow is left
        // out) is its box.
        for (const Element& e : pg.view.elements) {
            const bool post = e.kind == Kind::Lantern && e.variant != 1;
            if (!post && e.kind != Kind::Lighthouse && e.kind != Kind::Tower) continue;
            Canvas alone(kPicW, kPicH);
            scene::PaintElement(alone, pg.view, e);
            alone.Flush();
            int x0 = w, y0 = h, x1 = -1, y1 = -1;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if ((alone.Pixels()[y * alone.Stride() + x] >> 24) >= 128)
                        x0 = std::min(x0, x), x1 = std::max(x1, x + 1), y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
            if (x1 > x0) props.emplace_back(post ? "post" : "tower", std::array<double, 4>{1.0 * x0, 1.0 * y0, 1.0 * x1, 1.0 * y1});
        }
        // The library's lamps on posts and its volcano's crater burn or
        // not as the scene says; a lantern carried in a hand is the walkers'
        // own light and is listed with their hands.
        for (const Element& e : pg.view.elements) {
            if (e.kind != Kind::Lantern || e.variant == 1) continue;
            const double k = e.scale * w / 800.0, gx = e.x * w + (e.flip ? -10 : 10) * k, gy = e.y * h;
            lamps.push_back({gx - 5 * k, gy - 54 * k, gx + 5 * k, gy - 40 * k});
            if (e.lit) flames.emplace_back("lantern", std::array<double, 2>{gx, gy - 47 * k});
        }
        if (pg.view.terrain == Terrain::Volcano && pg.view.fires)
            flames.emplace_back("crater", std::array<double, 2>{0.32 * w, 0.0});
        hullProbe = nullptr;
        propProbe = nullptr;
        flameProbe = nullptr;
        hearthProbe = nullptr;
        lampProbe = nullptr;
        wardenProbe = nullptr;
        litProbe = nullptr;
        sphereProbe = nullptr;
        heldProbe = nullptr;
        markProbe = nullptr;
        snoreProbe = nullptr;
        scene::SetPoolProbe({});
        scene::SetBodyProbe({});
        scene::SetWadeProbe({});
        scene::SetStandProbe({});
        scene::SetWheelProbe({});
        scene::SetTuftProbe({});
        pierProbe = nullptr;
        scene::SetFigureProbe({});
        scene::SetShaftProbe({});
        scene::SetShoreProbe({});
        scene::SetLavaProbe({});
        scene::SetWaterProbe({});
        scene::SetDeckProbe({});
        scene::SetGemProbe({});
        scene::SetFringeProbe({});
        scene::SetHandProbe({});
        scene::SetLanternProbe({});
        outlineProbe = nullptr;
        creatureProbe = nullptr;
        standingProbe = nullptr;
        runeProbe = nullptr;
        trailProbe = nullptr;
        SetRuneGemProbe({});
        ringProbe = nullptr;
        flightProbe = nullptr;
        caldrinProbe = nullptr;
        caldrin::handProbe = nullptr;
        solidProbe = nullptr;
        stoneProbe = nullptr;
        // Each solid body's and stone thing's share of what lies behind it
        // showing through: the picture painted again over a land of one
        // flat colour, and its pixels compared within the outline, two
        // pixels in from its edge (an inked rim may be soft).
        std::vector<double> seenThrough, stoneSeenThrough;
        if (!solids.empty() || !stones.empty()) {
            const std::vector<uint32_t> painted = grab();
            Canvas bare(kPicW, kPicH);
            scene::PaintSky(bare, pg.view);
            PaintTerrainUnder(bare, pg, soles);
            cairo_set_source_rgb(bare.cr, 1, 0, 1);
            cairo_paint(bare.cr);
            if (pg.back) pg.back(bare);
            scene::PaintElements(bare, pg.view);
            if (pg.boat) PaintBoat(bare, pg.view, *pg.boat);
            if (pg.front) pg.front(bare);
            bare.Flush();
            const auto share = [&](const std::vector<std::pair<double, double>>& outline) {
                Canvas inside(kPicW, kPicH);
                PathOf(inside.cr, outline);
                cairo_set_source_rgb(inside.cr, 1, 1, 1);
                cairo_fill_preserve(inside.cr);
                cairo_set_operator(inside.cr, CAIRO_OPERATOR_CLEAR);
                cairo_set_line_width(inside.cr, 4);
                cairo_stroke(inside.cr);
                inside.Flush();
                int n = 0, seen = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        if ((inside.Pixels()[y * inside.Stride() + x] >> 24) < 255) continue;
                        const uint32_t a = painted[static_cast<size_t>(y * w + x)], b = bare.Pixels()[y * bare.Stride() + x];
                        int most = 0;
                        for (int sh : {0, 8, 16})
                            most = std::max(most, std::abs(static_cast<int>((a >> sh) & 0xFF) - static_cast<int>((b >> sh) & 0xFF)));
                        ++n;
                        seen += most > 40;
                    }
                return n ? static_cast<double>(seen) / n : 1.0;
            };
            for (const auto& outline : solids) seenThrough.push_back(share(outline));
            for (const auto& outline : stones) stoneSeenThrough.push_back(share(outline));
        }
        const std::string picture = "gfx/story/pic-" + Two(n) + ".jpg";
        for (size_t i = 0; i < shafts.size(); ++i) {
            const Shaft& q = shafts[i];
            std::fprintf(out, "%s %zu Shaft %.2f %.2f %.2f %.2f %.2f %.2f\n", picture.c_str(), i, q.y0, q.l0, q.r0, q.y1,
                         q.l1, q.r1);
        }
        // A line of points "x,y" apart by ';', one listing line per line.
        const auto writePoints = [out](const std::vector<std::pair<double, double>>& line) {
            const char* sep = "";
            for (const auto& [x, y] : line) {
                std::fprintf(out, "%s%.2f,%.2f", sep, x, y);
                sep = ";";
            }
            std::fprintf(out, "\n");
        };
        const auto listPoints = [&](const char* kind, const auto& lines) {
            for (size_t i = 0; i < lines.size(); ++i) {
                std::fprintf(out, "%s %zu %s ", picture.c_str(), i, kind);
                writePoints(lines[i]);
            }
        };
        listPoints("Outline", outlines);
        listPoints("Creature", creatures);
        for (size_t i = 0; i < seenThrough.size(); ++i) {
            std::fprintf(out, "%s %zu Solid %.4f ", picture.c_str(), i, seenThrough[i]);
            writePoints(solids[i]);
        }
        for (size_t i = 0; i < stoneSeenThrough.size(); ++i) {
            std::fprintf(out, "%s %zu Stone %.4f ", picture.c_str(), i, stoneSeenThrough[i]);
            writePoints(stones[i]);
        }
        for (size_t i = 0; i < standing.size(); ++i) {
            const std::array<double, 5>& b = standing[i];
            std::fprintf(out, "%s %zu Standing %.2f %.2f %.2f %.2f %.0f\n", picture.c_str(), i, b[0], b[1], b[2], b[3],
                         b[4]);
        }
        for (size_t i = 0; i < props.size(); ++i) {
            const std::array<double, 4>& b = props[i].second;
            std::fprintf(out, "%s %zu Prop %s %.2f %.2f %.2f %.2f\n", picture.c_str(), i, props[i].first.c_str(), b[0], b[1],
                         b[2], b[3]);
        }
        for (size_t i = 0; i < ring.size(); ++i) {
            std::fprintf(out, "%s %zu Ring %s", picture.c_str(), i, ring[i].first.c_str());
            for (double v : ring[i].second) std::fprintf(out, " %.2f", v);
            std::fprintf(out, "\n");
        }
        for (size_t i = 0; i < runes.size(); ++i)
            std::fprintf(out, "%s %zu Rune %.2f %.2f %.2f\n", picture.c_str(), i, runes[i][0], runes[i][1], runes[i][2]);
        for (size_t i = 0; i < trails.size(); ++i) {
            std::fprintf(out, "%s %zu Trail %.2f %.2f ", picture.c_str(), i, trails[i].first[0], trails[i].first[1]);
            writePoints(trails[i].second);
        }
        for (size_t i = 0; i < flight.size(); ++i)
            std::fprintf(out, "%s %zu Flight %.2f %.2f %.2f\n", picture.c_str(), i, flight[i][0], flight[i][1], flight[i][2]);
        for (size_t i = 0; i < awake.size(); ++i)
            std::fprintf(out, "%s %zu RuneGem %.0f %.2f %.2f %.2f\n", picture.c_str(), i, awake[i][0], awake[i][1], awake[i][2],
                         awake[i][3]);
        for (size_t i = 0; i < gems.size(); ++i)
            std::fprintf(out, "%s %zu Gem %.2f %.2f %.2f %.0f\n", picture.c_str(), i, gems[i][0], gems[i][1], gems[i][2],
                         gems[i][3]);
        for (size_t i = 0; i < caldrins.size(); ++i)
            std::fprintf(out, "%s %zu Caldrin %.2f %.2f %.2f %s\n", picture.c_str(), i, caldrins[i][0], caldrins[i][1],
                         caldrins[i][2], caldrins[i][3] > 0 ? "front" : "back");
        for (size_t i = 0; i < hands.size(); ++i)
            std::fprintf(out, "%s %zu CaldrinHand %.2f %.2f %.2f\n", picture.c_str(), i, hands[i][0], hands[i][1], hands[i][2]);
        for (size_t i = 0; i < heldHands.size(); ++i)
            std::fprintf(out, "%s %zu Hand %.2f %.2f %.2f %.0f\n", picture.c_str(), i, heldHands[i][0], heldHands[i][1],
                         heldHands[i][2], heldHands[i][3]);
        for (size_t i = 0; i < snores.size(); ++i)
            std::fprintf(out, "%s %zu Snore %.2f %.2f %.2f\n", picture.c_str(), i, snores[i][0], snores[i][1], snores[i][2]);
        for (size_t i = 0; i < wheels.size(); ++i)
            std::fprintf(out, "%s %zu Wheel %.2f %.2f %.2f\n", picture.c_str(), i, wheels[i][0], wheels[i][1], wheels[i][2]);
        for (size_t i = 0; i < pools.size(); ++i)
            std::fprintf(out, "%s %zu Pool %.2f %.2f %.2f %.2f %.0f\n", picture.c_str(), i, pools[i][0], pools[i][1],
                         pools[i][2], pools[i][3], pools[i][4]);
        for (const auto& [body, runs] : bodies) std::fprintf(out, "%s %d Body %s\n", picture.c_str(), body, runs.c_str());
        for (size_t i = 0; i < wades.size(); ++i)
            std::fprintf(out, "%s %zu Wade %.2f %.2f %.2f\n", picture.c_str(), i, wades[i][0], wades[i][1], wades[i][2]);
        for (size_t i = 0; i < stands.size(); ++i)
            std::fprintf(out, "%s %zu Stand %.2f %.2f %.2f\n", picture.c_str(), i, stands[i][0], stands[i][1],
                         stands[i][2]);
        // The tufts only where there is water for them to keep out of.
        for (size_t i = 0; i < tufts.size() && !pools.empty(); ++i)
            std::fprintf(out, "%s %zu Tuft %.2f %.2f %.2f\n", picture.c_str(), i, tufts[i][0], tufts[i][1], tufts[i][2]);
        // The skyline of the nearest ground, where a figure standing on the
        // land has its feet at or under.
        std::fprintf(out, "%s 0 Skyline ", picture.c_str());
        {
            std::vector<std::pair<double, double>> skyline;
            for (int x = 0; x <= w; x += 10) skyline.emplace_back(x, scene::GroundY(c, pg.view, x));
            writePoints(skyline);
        }
        for (size_t i = 0; i < lanterns.size(); ++i)
            std::fprintf(out, "%s %zu HeldLantern %.2f %.2f %.2f %.0f\n", picture.c_str(), i, lanterns[i][0],
                         lanterns[i][1], lanterns[i][2], lanterns[i][3]);
        // The falling leaves, as the picture itself paints them (its
        // weather comes last, over everything caught above).
        if (pg.view.weather == Weather::Leaves) {
            std::vector<std::array<double, 3>> leaves;
            scene::SetLeafProbe([&leaves](double x, double y, double r) { leaves.push_back({x, y, r}); });
            Canvas whole(kPicW, kPicH);
            Paint(whole, pg);
            scene::SetLeafProbe({});
            for (size_t i = 0; i < leaves.size(); ++i)
                std::fprintf(out, "%s %zu Leaf %.2f %.2f %.2f\n", picture.c_str(), i, leaves[i][0], leaves[i][1],
                             leaves[i][2]);
        }
        listPoints("Fringe", fringes);
        listPoints("Shore", shores);
        listPoints("Water", waters);
        for (size_t i = 0; i < decks.size(); ++i) {
            const std::array<double, 4>& b = decks[i];
            std::fprintf(out, "%s %zu Deck %.2f %.2f %.2f %.2f\n", picture.c_str(), i, b[0], b[1], b[2], b[3]);
        }
        for (size_t i = 0; i < hulls.size(); ++i) {
            std::fprintf(out, "%s %zu Hull %zu ", picture.c_str(), i, hulls[i].first);
            writePoints(hulls[i].second);
        }
        std::vector<Element> cast = pg.view.elements;
        if (pg.boat) cast.insert(cast.end(), pg.boat->aboard.begin(), pg.boat->aboard.end());
        size_t castIndex = 0;
        for (const Element& e : cast)
            if (e.kind == Kind::Villager || e.kind == Kind::Keeper || e.kind == Kind::Apprentice)
                std::fprintf(out, "%s %zu Cast %s %d %.2f %s\n", picture.c_str(), castIndex++, scene::KindName(e.kind),
                             e.variant, e.scale, e.pose.kneel ? "kneels" : e.pose.sit ? "sits" : "stands");
        for (size_t i = 0; i < people.size(); ++i)
            std::fprintf(out, "%s %zu Person %d\n", picture.c_str(), people[i], eyesOpen[i]);
        for (size_t i = 0; i < feet.size(); ++i)
            std::fprintf(out, "%s %zu Foot %.2f %.2f %.2f %.2f %.0f\n", picture.c_str(), i, feet[i][0], feet[i][1],
                         feet[i][2], feet[i][3], feet[i][4]);
        for (size_t i = 0; i < knees.size(); ++i)
            std::fprintf(out, "%s %zu Knee %.2f %.2f %.2f %.0f %.0f\n", picture.c_str(), i, knees[i][0], knees[i][1],
                         knees[i][2], knees[i][3], knees[i][4]);
        for (size_t i = 0; i < grounds.size(); ++i) {
            const std::array<double, 4>& b = grounds[i].second;
            std::fprintf(out, "%s %zu Ground %s %.2f %.2f %.2f %.2f\n", picture.c_str(), i, grounds[i].first.c_str(), b[0],
                         b[1], b[2], b[3]);
        }
        for (size_t i = 0; i < lying.size(); ++i) {
            const std::array<double, 4>& b = lying[i].second;
            std::fprintf(out, "%s %zu Underfoot %s %.2f %.2f %.2f %.2f\n", picture.c_str(), i, lying[i].first.c_str(), b[0],
                         b[1], b[2], b[3]);
        }
        for (size_t i = 0; i < flames.size(); ++i)
            std::fprintf(out, "%s %zu Flame %s %.2f %.2f\n", picture.c_str(), i, flames[i].first.c_str(),
                         flames[i].second[0], flames[i].second[1]);
        for (size_t i = 0; i < hearths.size(); ++i) {
            const std::array<double, 4>& b = hearths[i].second;
            std::fprintf(out, "%s %zu Hearth %s %.2f %.2f %.2f %.2f\n", picture.c_str(), i, hearths[i].first.c_str(), b[0],
                         b[1], b[2], b[3]);
        }
        for (size_t i = 0; i < lamps.size(); ++i)
            std::fprintf(out, "%s %zu Lamp %.2f %.2f %.2f %.2f\n", picture.c_str(), i, lamps[i][0], lamps[i][1],
                         lamps[i][2], lamps[i][3]);
        for (size_t i = 0; i < wardens.size(); ++i)
            std::fprintf(out, "%s %zu Warden %.2f %.2f %.0f\n", picture.c_str(), i, wardens[i][0], wardens[i][1],
                         wardens[i][2]);
        for (size_t i = 0; i < lit.size(); ++i)
            std::fprintf(out, "%s %zu Lit %s %.2f %.2f %.2f %.2f\n", picture.c_str(), i, lit[i].first.c_str(),
                         lit[i].second[0], lit[i].second[1], lit[i].second[2], lit[i].second[3]);
        for (size_t i = 0; i < spheres.size(); ++i)
            std::fprintf(out, "%s %zu Sphere %.2f %.2f %.2f\n", picture.c_str(), i, spheres[i][0], spheres[i][1],
                         spheres[i][2]);
        for (size_t i = 0; i < held.size(); ++i)
            std::fprintf(out, "%s %zu Held %s %.2f %.2f %.2f %.2f\n", picture.c_str(), i, held[i].first.c_str(),
                         held[i].second[0], held[i].second[1], held[i].second[2], held[i].second[3]);
        if (scene::Disc d; scene::SunDisc(pg.view, w, h, d))
            std::fprintf(out, "%s 0 SkyDisc %s %.2f %.2f %.2f\n", picture.c_str(), d.moon ? "moon" : "sun", d.x, d.y,
                         d.r);
        for (size_t i = 0; i < lava.size(); ++i) {
            std::fprintf(out, "%s %zu Lava %.2f ", picture.c_str(), i, lava[i].first);
            writePoints(lava[i].second);
        }
        for (size_t i = 0; i < marks.size(); ++i)
            std::fprintf(out, "%s %zu Mark %.2f %.2f %.2f\n", picture.c_str(), i, marks[i][0], marks[i][1], marks[i][2]);
        if (pg.front) {
            Canvas alone(kPicW, kPicH);
            pg.front(alone);
            alone.Flush();
            Mask covered(static_cast<size_t>(w * h), 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    covered[static_cast<size_t>(y * w + x)] = (alone.Pixels()[y * alone.Stride() + x] >> 24) >= 128;
            std::fprintf(out, "%s 0 Front ", picture.c_str());
            runs(covered, w, h);
        }
        for (size_t i = 0; i < pg.view.elements.size(); ++i) {
            const Element& e = pg.view.elements[i];
            Canvas alone(kPicW, kPicH);
            scene::PaintElement(alone, pg.view, e);
            alone.Flush();
            Mask covered(static_cast<size_t>(w * h), 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    covered[static_cast<size_t>(y * w + x)] = (alone.Pixels()[y * alone.Stride() + x] >> 24) >= 128;
            std::fprintf(out, "%s %zu Thing %s %zu %zu ", picture.c_str(), i, scene::KindName(e.kind),
                         figuresAround[i].first, figuresAround[i].second);
            runs(covered, w, h);
        }
        for (size_t i : behind) std::fprintf(out, "%s %zu Behind\n", picture.c_str(), i);
        // Each of those aboard painted alone as the boat paints them: a
        // dark robe over the dark sea hardly changes a pixel, so the
        // footprint caught in the picture misses it.
        if (pg.boat)
            for (size_t k = 0; k < pg.boat->aboard.size() && k < aboard.size(); ++k) {
                Canvas alone(kPicW, kPicH);
                PaintAboard(alone, pg.view, *pg.boat, pg.boat->aboard[k], scene::PaintElement);
                alone.Flush();
                Mask covered(static_cast<size_t>(w * h), 0);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        covered[static_cast<size_t>(y * w + x)] = (alone.Pixels()[y * alone.Stride() + x] >> 24) >= 128;
                std::fprintf(out, "%s %zu Aboard ", picture.c_str(), aboard[k]);
                runs(covered, w, h);
            }
        for (size_t i = 0; i < figures.size(); ++i) {
            const Caught& f = figures[i];
            std::fprintf(out, "%s %zu Figure %.1f %.1f %.1f ", picture.c_str(), i, f.x, f.y, f.r);
            runs(f.footprint, w, h);
            Mask hidden(f.footprint.size(), 0);
            for (size_t j = i + 1; j < figures.size(); ++j)
                for (size_t k = 0; k < hidden.size(); ++k) hidden[k] |= f.footprint[k] & figures[j].footprint[k];
            std::fprintf(out, "%s %zu Hidden ", picture.c_str(), i);
            runs(hidden, w, h);
        }
    }
}

QAB_RECIPES(Story);

}  // namespace qab
