// Things staged on other things, over every story page and every stage
// picture, read from the builder's listings of where each thing stands:
//
// A rune hung over its stone in a ring shows that stone, and touches no
// other thing: a rune resting on a tree's crown, its stone hidden behind
// the tree, reads as the tree's. A rune hanging free in the air lies on
// no stone of the ring: over a stone's face it reads as the stone's own.
//
// A figure's boots stand on the ground: never on a thing that stands as
// near as the figure or nearer and is painted under it (a fence's top rail,
// a well's stones), which reads as boots on the rail or legs inside a block.
// Boardwalks, bridges and boats are ground to stand on; a person before a
// person is the story's own rule.
//
// No figure's body is cut by a thing painted over it, unless its picture
// names it as standing behind: a block in front of the legs reads as
// cutting them off.
//
// No placed thing of a story picture is cut by the sides of the frame the
// page lays over it: a windmill whose sail runs under the frame's side
// reads as cut off by it, not as standing in the picture.
//
// Whoever rides in a boat shows over its gunwale and behind its near side,
// nowhere else: a hem under the stem's curve hangs out of the boat into the
// water.
//
// A thing built of stone is solid: nothing behind it shows through it. A
// wash of shade laid wider than the stones dims the sky round them into a
// ghostly rim that reads as stone one sees through.
//
// A water mill's wheel turns in water: the rows at its foot are water, not
// the grass a river passes by under it.
//
// A thing standing in a pool meets the water: a trunk, a walkway's post
// or a clump of reeds has the water closing round its foot in rings, never
// a flat cut on the pool's face.
//
// A mark carved on a thing (a seal on its stone) lies wholly inside that
// thing's outline: a seal standing proud of its stone's crown sits on the
// sea behind like a badge, one across the crown's edge reads as slipping
// off.
//
// Index: the listings · the measures · runes over their stones · boots on
//        the ground · bodies cut by things in front · things cut by the
//        frame · those aboard a boat · stone things · mill wheels in water ·
//        things standing in water · marks on their things
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "art_test_util.h"
#include "platform/pixmap.h"

namespace {

// ---- the listings -------------------------------------------------------------------------------
// A pixel as y * kWide + x: both listings' pictures are 800 wide.
constexpr int kWide = 800;

// Sorted pixel keys of a listed run string.
std::vector<int> KeysOf(const std::string& runs) {
    std::vector<int> out;
    ForEachListedPixel(runs, [&out](int x, int y) {
        if (x >= 0 && x < kWide && y >= 0) out.push_back(y * kWide + x);
    });
    std::sort(out.begin(), out.end());
    return out;
}

bool Has(const std::vector<int>& keys, int x, int y) {
    return x >= 0 && x < kWide && std::binary_search(keys.begin(), keys.end(), y * kWide + x);
}

using Box = std::array<double, 4>;  // left, top, right, foot

// A thing of a picture as painted alone, and where it stands in the
// painting order against the figures: figures before..after-1 are its own
// (a figure itself), those under `before` were painted before it, the rest
// after it.
struct Thing {
    std::string kind;
    int before = 0, after = 0;
    std::vector<int> pixels;
    bool PaintedAfter(int figure) const { return before > figure; }
    bool PaintedBefore(int figure) const { return after <= figure; }
    // The lowest row it covers: where it meets the ground.
    int Foot() const { return pixels.empty() ? -1 : pixels.back() / kWide; }
};

struct Figure {
    int index = 0;
    std::vector<int> pixels;
    std::vector<Box> boots;
    bool behind = false;
    // Riding in a boat: what it covers painted alone as the boat paints it.
    bool aboard = false;
    std::vector<int> aboardPixels;
};


// One picture: its things and figures, and the stones and runes of its
// rings in the order painted.
struct Staged {
    std::vector<Thing> things;
    std::map<int, Figure> figures;
    std::vector<std::pair<std::string, Box>> ring;
    // Each boat's near side, the gunwale first from stern to stem.
    std::vector<Outline> hulls;
    // Each thing built of stone: the share of it what lies behind shows
    // through, and its outline.
    std::vector<std::pair<double, Outline>> stones;
    // Each water mill's wheel: its middle and radius.
    std::vector<std::array<double, 3>> wheels;
    // Each pool of a marsh (middle and two radii), each foot of a thing
    // standing on the ground (a trunk, a walkway's post, a few pixels of a
    // clump of reeds: its middle and half width), and where each thing
    // standing in a pool meets the water (the middle of its rings and how
    // far they spread).
    std::vector<std::array<double, 4>> pools;
    // For each pool, the first pool of the body of water it is painted in
    // with one shoreline; a pool listed without one is painted alone.
    std::vector<int> poolBodies;
    // The water of each body joined from more than one pool, whose lobes
    // melt into each other (the pixels it covers), by the body's index; a
    // body listed without it is the plain union of its pools.
    std::map<int, std::vector<int>> bodyWater;
    std::vector<std::array<double, 3>> stands, wades;
    // Each stretch of open water (a coast's sea): the left edge of its
    // water from the horizon down; the water runs from there to the right.
    std::vector<Outline> seas;
    // Where one may stand over the water: a boat's hull, a jetty's boards.
    std::vector<Box> decks;
    // Each mark carved on a thing: its middle and the radius its ink reaches.
    std::vector<std::array<double, 3>> marks;
    // Each rune hanging free in the air, over no stone of its own: its
    // middle and radius.
    std::vector<std::array<double, 3>> airRunes;
    // Each trail of light a rising rune draws: its rune's middle and the
    // trail's outline; and every rune painted as a lit gem, wherever it
    // is: its middle and radius.
    std::vector<std::pair<std::array<double, 2>, Outline>> trails;
    std::vector<std::array<double, 3>> gems;
    // Each knee set down on the ground: its lowest point.
    std::vector<std::array<double, 2>> knees;
};

// The pools, feet and wades of a listing's line; false for any other line.
bool ReadWater(const std::string& what, int index, std::istringstream& words, Staged& s) {
    if (what == "Pool") {
        std::array<double, 4> p{};
        if (!(words >> p[0] >> p[1] >> p[2] >> p[3])) return true;
        int body = static_cast<int>(s.pools.size());
        if (!(words >> body)) body = static_cast<int>(s.pools.size());
        s.pools.push_back(p);
        s.poolBodies.push_back(body);
        return true;
    }
    if (what == "Body") {
        std::string runs;
        if (words >> runs) s.bodyWater[index] = KeysOf(runs);
        return true;
    }
    if (what == "Deck") {
        Box b{};
        if (words >> b[0] >> b[1] >> b[2] >> b[3]) s.decks.push_back(b);
        return true;
    }
    if (what == "Water") {
        std::string points;
        if (words >> points) s.seas.push_back(PointsOf(points));
        return true;
    }
    if (what == "Knee") {
        std::array<double, 2> k{};
        if (words >> k[0] >> k[1]) s.knees.push_back(k);
        return true;
    }
    if (what == "Wade" || what == "Stand") {
        std::array<double, 3> w{};
        if (words >> w[0] >> w[1] >> w[2]) (what == "Wade" ? s.wades : s.stands).push_back(w);
        return true;
    }
    return false;
}

// People and the stone Wardens: the figures, on the stage pictures as on
// the story's pages (where the builder catches them as they are painted).
const std::set<std::string> kFigureKinds = {"Apprentice", "Keeper", "Villager", "Golem"};

// A listing the builder writes, a line a thing: picture, index, kind, then
// the kind's numbers. The kinds both listings share are read here: a boot
// (its box, then on the story's pages the index of its figure; a stage
// picture's boot is the figure of its own line), a figure the picture
// means to stand behind, a water mill's wheel (its middle and radius), and
// the marsh's pools and what stands or wades in them.
// Every other line of a picture `keep` takes goes to `other`.
using OtherLine = std::function<void(const std::string& picture, const std::string& what, int index,
                                     std::istringstream& words, Staged& s)>;
std::map<std::string, Staged> ReadListing(const char* path, const std::function<bool(const std::string&, int)>& keep,
                                          const OtherLine& other) {
    std::map<std::string, Staged> out;
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string picture, what;
        int index = 0;
        if (!(words >> picture >> index >> what) || !keep(picture, index)) continue;
        Staged& s = out[picture];
        if (what == "Foot") {
            Box b{};
            int figure = index;
            words >> b[0] >> b[1] >> b[2] >> b[3];
            if (!(words >> figure)) figure = index;
            s.figures[figure].index = figure;
            s.figures[figure].boots.push_back(b);
        } else if (what == "Behind") {
            s.figures[index].behind = true;
        } else if (what == "Wheel") {
            std::array<double, 3> w{};
            if (words >> w[0] >> w[1] >> w[2]) s.wheels.push_back(w);
        } else if (what == "Mark") {
            std::array<double, 3> m{};
            if (words >> m[0] >> m[1] >> m[2]) s.marks.push_back(m);
        } else if (!ReadWater(what, index, words, s)) {
            other(picture, what, index, words, s);
        }
    }
    return out;
}

// The story pictures as the builder lists them.
std::map<std::string, Staged> StoryListing() {
    return ReadListing(QUILL_STORY_FIGURES, [](const std::string&, int) { return true; },
                       [](const std::string&, const std::string& what, int index, std::istringstream& words, Staged& s) {
                           std::string runs;
                           if (what == "Thing") {
                               Thing t;
                               words >> t.kind >> t.before >> t.after >> runs;
                               t.pixels = KeysOf(runs);
                               s.things.push_back(std::move(t));
                           } else if (what == "Figure") {
                               double x = 0, y = 0, r = 0;
                               words >> x >> y >> r >> runs;
                               s.figures[index].index = index;
                               s.figures[index].pixels = KeysOf(runs);
                           } else if (what == "Aboard") {
                               words >> runs;
                               s.figures[index].aboard = true;
                               s.figures[index].aboardPixels = KeysOf(runs);
                           } else if (what == "Hull") {
                               size_t before = 0;
                               std::string points;
                               if (words >> before >> points) s.hulls.push_back(PointsOf(points));
                           } else if (what == "Stone") {
                               double share = 1;
                               std::string points;
                               if (words >> share >> points) s.stones.emplace_back(share, PointsOf(points));
                           } else if (what == "Ring") {
                               std::string kind;
                               Box b{};
                               if (words >> kind >> b[0] >> b[1] >> b[2] >> b[3] && kind != "spire") s.ring.emplace_back(kind, b);
                           } else if (what == "Rune") {
                               std::array<double, 3> r{};
                               if (words >> r[0] >> r[1] >> r[2]) s.airRunes.push_back(r);
                           } else if (what == "Trail") {
                               std::array<double, 2> rune{};
                               std::string points;
                               if (words >> rune[0] >> rune[1] >> points) s.trails.emplace_back(rune, PointsOf(points));
                           } else if (what == "RuneGem") {
                               double cls = 0;
                               std::array<double, 3> g{};
                               if (words >> cls >> g[0] >> g[1] >> g[2]) s.gems.push_back(g);
                           }
                       });
}

// The stage pictures as the builder lists them: every thing painted alone,
// in order; a figure is a thing too, painted where it stands in the list.
std::map<std::string, Staged> StageListing() {
    return ReadListing(
        QUILL_STAGE_FIGURES,
        [](const std::string& picture, int index) { return picture.rfind("gfx/slides/", 0) == 0 && index >= 0; },
        [](const std::string& picture, const std::string& what, int index, std::istringstream& words, Staged& s) {
            if (what == "Shaft") return;
            std::string rest;
            words >> rest;
            Thing t;
            t.kind = what;
            t.before = index;
            t.after = kFigureKinds.count(what) ? index + 1 : index;
            t.pixels = KeysOf(rest);
            if (static_cast<int>(s.things.size()) != index) ADD_FAILURE() << picture << ": thing " << index << " out of order";
            if (kFigureKinds.count(what)) {
                s.figures[index].index = index;
                s.figures[index].pixels = t.pixels;
            }
            s.things.push_back(std::move(t));
        });
}

// ---- the measures -------------------------------------------------------------------------------
// The share of a box's pixels (those whose middles lie inside it) a thing
// covers.
double ShareOfBox(const std::vector<int>& keys, const Box& b) {
    int n = 0, all = 0;
    for (int y = static_cast<int>(std::ceil(b[1] - 0.5)); y + 0.5 < b[3]; ++y)
        for (int x = static_cast<int>(std::ceil(b[0] - 0.5)); x + 0.5 < b[2]; ++x) n += Has(keys, x, y), ++all;
    return all ? static_cast<double>(n) / all : 0.0;
}

// What a boot stands on among the things painted under its figure: the
// share of the band along its sole (two rows above it to two under, the
// boot's width) the thing covers, counted only for a thing whose foot comes
// down as low as the sole, less a little: it stands as near as the figure
// or nearer, so the figure painted over it stands on it or in it. A thing
// standing further back shows behind the legs.
constexpr double kLevel = 3;  // pixels a thing's foot may stop above the sole and still stand level
double StandsOn(const Box& boot, const Thing& t) {
    if (t.Foot() < boot[3] - kLevel) return 0;
    return ShareOfBox(t.pixels, {boot[0], boot[3] - 2, boot[2], boot[3] + 2});
}

// The share of a figure's pixels a thing painted over it covers.
double CutShare(const Figure& f, const std::vector<int>& over) {
    if (f.pixels.empty()) return 0;
    int n = 0;
    for (int k : f.pixels) n += std::binary_search(over.begin(), over.end(), k);
    return static_cast<double>(n) / f.pixels.size();
}

Thing MadeUp(const char* kind, int x0, int y0, int x1, int y1, int before, int after) {
    Thing t;
    t.kind = kind, t.before = before, t.after = after;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) t.pixels.push_back(y * kWide + x);
    return t;
}

TEST(StagingMeasures, TheMeasuresSeeARailUnderABootAndABlockOverLegs) {
    const Box boot{100, 90, 110, 100};
    // A fence nearer than the figure, its top rail through the boot.
    EXPECT_GT(StandsOn(boot, MadeUp("Fence", 80, 92, 140, 120, 0, 0)), 0.5) << "a rail under the boot";
    EXPECT_GT(StandsOn(boot, MadeUp("Fence", 80, 98, 140, 101, 0, 0)), 0.5) << "a thin rail along the sole";
    EXPECT_GT(StandsOn(boot, MadeUp("Well", 95, 60, 130, 101, 0, 0)), 0.5) << "a well standing level with the figure";
    EXPECT_EQ(StandsOn(boot, MadeUp("Cottage", 60, 20, 160, 80, 0, 0)), 0) << "a cottage far behind";
    EXPECT_EQ(StandsOn(boot, MadeUp("Fence", 60, 70, 160, 95, 0, 0)), 0) << "a fence further back, behind the legs";
    EXPECT_EQ(StandsOn(boot, MadeUp("Rock", 120, 80, 140, 110, 0, 0)), 0) << "a rock beside the boot";
    Figure f;
    for (int y = 40; y < 100; ++y)
        for (int x = 100; x < 110; ++x) f.pixels.push_back(y * kWide + x);
    EXPECT_GT(CutShare(f, MadeUp("Well", 90, 80, 120, 100, 1, 1).pixels), 0.3) << "a block over the legs";
    EXPECT_EQ(CutShare(f, MadeUp("Bush", 111, 80, 130, 100, 1, 1).pixels), 0) << "a bush beside";
    const Thing figure = MadeUp("Villager", 0, 0, 1, 1, 2, 3), plain = MadeUp("Bush", 0, 0, 1, 1, 2, 2);
    EXPECT_TRUE(figure.PaintedBefore(3) && !figure.PaintedBefore(2) && !figure.PaintedAfter(2));
    EXPECT_TRUE(plain.PaintedBefore(2) && plain.PaintedAfter(1) && !plain.PaintedAfter(2));
}

// ---- runes over their stones ----------------------------------------------------------------------
// A ring's rune as a disc (its listed box holds the gem), and a stone as
// its listed box worn round at the top: its upper three fifths half an
// ellipse as wide as the stone, as a standing stone narrows to its crown.
struct Disc {
    double x, y, r;
};
Disc DiscOf(const Box& b) { return {(b[0] + b[2]) / 2, (b[1] + b[3]) / 2, (b[2] - b[0]) / 2}; }

bool InStone(const Box& s, double x, double y) {
    if (x < s[0] || x > s[2] || y < s[1] || y > s[3]) return false;
    const double capH = 0.6 * (s[3] - s[1]), cy = s[1] + capH;
    if (y >= cy) return true;
    const double dx = (x - (s[0] + s[2]) / 2) / ((s[2] - s[0]) / 2), dy = (y - cy) / capH;
    return dx * dx + dy * dy <= 1;
}

// Whether a disc grown by `clear` meets a set of pixels, or a stone.
bool DiscMeets(const Disc& d, double clear, const std::function<bool(int, int)>& at) {
    const double r = d.r + clear;
    for (int y = static_cast<int>(d.y - r); y <= static_cast<int>(d.y + r) + 1; ++y)
        for (int x = static_cast<int>(d.x - r); x <= static_cast<int>(d.x + r) + 1; ++x) {
            const double dx = x + 0.5 - d.x, dy = y + 0.5 - d.y;
            if (dx * dx + dy * dy <= r * r && at(x, y)) return true;
        }
    return false;
}

TEST(StagingMeasures, ARuneMeetsAStonesShoulderOnlyWhereTheStoneIs) {
    const Box stone{100, 100, 140, 200};  // the cap from y 100 to 160
    EXPECT_TRUE(InStone(stone, 120, 101)) << "the top's middle";
    EXPECT_FALSE(InStone(stone, 101, 101)) << "the box's corner, beside the rounded top";
    EXPECT_TRUE(InStone(stone, 101, 170)) << "the side under the cap";
    const auto stoneAt = [&stone](int x, int y) { return InStone(stone, x + 0.5, y + 0.5); };
    EXPECT_FALSE(DiscMeets({98, 92, 6}, 2, stoneAt)) << "a rune by the box's corner, clear of the round top";
    EXPECT_TRUE(DiscMeets({108, 100, 6}, 2, stoneAt)) << "a rune lying on the stone's shoulder";
}

// Each rune a ring hangs over its stone (listed after its stone, its foot
// over the stone's top): the stone shows, no more than a third of its box
// under the things painted after the ring (every placed thing: the ring is
// painted under them), and the rune, two pixels round it, meets no placed
// thing, no figure, no other stone of the ring, and keeps a pixel off every
// other rune.
constexpr double kStoneHidden = 1.0 / 3;
constexpr double kRuneClear = 2;

TEST(StagingRunes, EveryRuneOverAStoneShowsItsStoneAndTouchesNothingElse) {
    int runes = 0;
    for (const auto& [picture, s] : StoryListing()) {
        for (size_t i = 0; i + 1 < s.ring.size(); ++i) {
            const auto& [kind, stone] = s.ring[i];
            const auto& [next, rune] = s.ring[i + 1];
            if (kind != "stone" || next != "rune" || rune[3] > stone[1] + 1) continue;
            ++runes;
            const Disc d = DiscOf(rune);
            SCOPED_TRACE(picture + ": the rune at " + std::to_string(static_cast<int>(d.x)) + ", " +
                         std::to_string(static_cast<int>(d.y)));
            double hidden = 0;
            std::string by;
            for (const Thing& t : s.things) {
                hidden += ShareOfBox(t.pixels, stone);
                if (DiscMeets(d, kRuneClear, [&t](int x, int y) { return Has(t.pixels, x, y); })) by += " a " + t.kind;
            }
            for (const auto& [index, f] : s.figures)
                if (DiscMeets(d, kRuneClear, [&f = f](int x, int y) { return Has(f.pixels, x, y); }))
                    by += " figure " + std::to_string(index);
            for (size_t j = 0; j < s.ring.size(); ++j) {
                if (j == i || j == i + 1) continue;
                const Box& o = s.ring[j].second;
                if (s.ring[j].first == "stone" &&
                    DiscMeets(d, kRuneClear, [&o](int x, int y) { return InStone(o, x + 0.5, y + 0.5); }))
                    by += " another stone";
                const Disc e = DiscOf(o);
                if (s.ring[j].first == "rune" && std::hypot(d.x - e.x, d.y - e.y) < d.r + e.r + 1) by += " another rune";
            }
            EXPECT_LE(hidden, kStoneHidden) << "its stone (" << stone[0] << "-" << stone[2] << ", " << stone[1] << "-"
                                            << stone[3] << ") is " << static_cast<int>(100 * hidden) << "% hidden";
            EXPECT_EQ(by, "") << "it touches" << by;
        }
    }
    EXPECT_GE(runes, 16) << "the lit circle of the tale's first page and of its festival";
}

// The share of a disc that lies on a stone.
double ShareOnStone(const Disc& d, const Box& stone) {
    int disc = 0, on = 0;
    for (int y = static_cast<int>(d.y - d.r); y <= static_cast<int>(d.y + d.r) + 1; ++y)
        for (int x = static_cast<int>(d.x - d.r); x <= static_cast<int>(d.x + d.r) + 1; ++x) {
            const double dx = x + 0.5 - d.x, dy = y + 0.5 - d.y;
            if (dx * dx + dy * dy > d.r * d.r) continue;
            ++disc;
            on += InStone(stone, x + 0.5, y + 0.5);
        }
    return disc ? static_cast<double>(on) / disc : 0.0;
}

TEST(StagingMeasures, TheShareSeesARuneOnAStonesFaceOrShoulderAndLetsOneAboveItBy) {
    const Box stone{100, 100, 140, 200};  // the cap from y 100 to 160
    struct Case {
        const char* what;
        Disc rune;
        double least, most;
    } cases[] = {
        {"on the stone's face", {120, 170, 10}, 1, 1},
        {"astride its side", {140, 180, 10}, 0.4, 0.6},
        {"on its rounded shoulder", {136, 108, 10}, 0.06, 0.5},
        {"hanging over its top", {120, 88, 10}, 0, 0},
        {"beside the box's corner, clear of the round top", {96, 96, 6}, 0, 0},
    };
    for (const Case& c : cases) {
        const double share = ShareOnStone(c.rune, stone);
        EXPECT_GE(share, c.least) << c.what;
        EXPECT_LE(share, c.most) << c.what;
    }
}

// A rune hanging free in the air (the runes rising round the apprentice in
// the circle, the Rose among its Wardens) lies on no stone of the ring: one
// laid over a stone's face reads as that stone's own carved sign, one
// astride its side or shoulder as stuck to its edge, and two on one stone
// as a stone with two runes.
constexpr double kAirRuneOnStone = 0.05;

TEST(StagingRunes, EveryRuneInTheAirLiesOnNoStoneOfTheRing) {
    int runes = 0;
    for (const auto& [picture, s] : StoryListing())
        for (const auto& [x, y, r] : s.airRunes) {
            ++runes;
            for (const auto& [kind, stone] : s.ring) {
                if (kind != "stone") continue;
                const double share = ShareOnStone({x, y, r}, stone);
                EXPECT_LE(share, kAirRuneOnStone)
                    << picture << ": " << static_cast<int>(100 * share) << "% of the rune at " << x << ", " << y
                    << " lies on the stone " << stone[0] << "-" << stone[2] << ", " << stone[1] << "-" << stone[3];
            }
        }
    EXPECT_GE(runes, 8) << "the runes rising round the apprentice and the Rose among its Wardens";
}

// A rising rune's trail of light runs down from it and touches no other
// rune, two pixels round it: one running onto a rune below reads as the
// two runes joined, or the lower one lit from above.
bool InOrNear(const Outline& o, double x, double y, double reach);
bool TrailMeets(const Outline& trail, const Disc& rune) {
    return DiscMeets(rune, kRuneClear, [&trail](int x, int y) { return InOrNear(trail, x + 0.5, y + 0.5, 0); });
}

TEST(StagingMeasures, ATrailMeetsARuneOnlyWhereItRuns) {
    const Outline trail{{93, 100}, {107, 100}, {102, 170}, {98, 170}};
    struct Case {
        const char* what;
        Disc rune;
        bool meets;
    } cases[] = {
        {"a rune under the trail's faint end", {100, 160, 12}, true},
        {"a rune beside its broad top", {118, 110, 12}, true},
        {"a rune beside its narrow end, clear of it", {118, 160, 12}, false},
        {"a rune under its foot, clear of it", {100, 186, 12}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(TrailMeets(trail, c.rune), c.meets) << c.what;
}

TEST(StagingRunes, EveryRisingRunesTrailTouchesNoOtherRune) {
    int trails = 0;
    for (const auto& [picture, s] : StoryListing())
        for (const auto& [from, trail] : s.trails) {
            ++trails;
            for (const auto& [x, y, r] : s.gems) {
                if (std::hypot(x - from[0], y - from[1]) < 1) continue;
                EXPECT_FALSE(TrailMeets(trail, {x, y, r}))
                    << picture << ": the trail of the rune at " << from[0] << ", " << from[1]
                    << " runs onto the rune at " << x << ", " << y;
            }
        }
    EXPECT_GE(trails, 7) << "the runes rising round the apprentice in the circle";
}

// ---- boots on the ground ------------------------------------------------------------------------
// No boot of any figure stands on a thing painted under it that stands as
// near as the figure or nearer, other than ground one walks on.
const std::set<std::string> kWalkedOn = {"Boardwalk", "Bridge", "Boat"};
constexpr double kOnThing = 0.25;  // share of the band along the sole

void ExpectBootsOnTheGround(const std::map<std::string, Staged>& pictures, int& boots) {
    for (const auto& [picture, s] : pictures)
        for (const auto& [index, f] : s.figures)
            for (const Box& boot : f.boots) {
                ++boots;
                for (const Thing& t : s.things) {
                    if (!t.PaintedBefore(index) || kWalkedOn.count(t.kind) || kFigureKinds.count(t.kind)) continue;
                    const double on = StandsOn(boot, t);
                    EXPECT_LE(on, kOnThing) << picture << ": the boot of figure " << index << " at " << boot[0] << "-"
                                            << boot[2] << ", sole " << boot[3] << " stands on a " << t.kind
                                            << " whose foot is at y " << t.Foot() << " (" << static_cast<int>(on * 100)
                                            << "% of the boot)";
                }
            }
}

TEST(StagingBoots, EveryBootOfTheStoryStandsOnTheGround) {
    int boots = 0;
    ExpectBootsOnTheGround(StoryListing(), boots);
    EXPECT_GE(boots, 120);
}

TEST(StagingBoots, EveryBootOfTheStagePicturesStandsOnTheGround) {
    int boots = 0;
    ExpectBootsOnTheGround(StageListing(), boots);
    EXPECT_GE(boots, 30);
}

// ---- bodies cut by things in front --------------------------------------------------------------
// No placed thing painted over a figure covers more than a sliver of it,
// unless the picture names the figure as standing behind. People over
// people are judged by the story's own rule, and what a page paints by
// hand over everything (its light and mist, an anvil) by the rule on
// people cut at the waist.
constexpr double kCut = 0.04;

void ExpectNoBodyCut(const std::map<std::string, Staged>& pictures, int& figures) {
    for (const auto& [picture, s] : pictures)
        for (const auto& [index, f] : s.figures) {
            if (f.pixels.empty()) continue;
            ++figures;
            if (f.behind) continue;
            for (const Thing& t : s.things) {
                if (!t.PaintedAfter(index) || kFigureKinds.count(t.kind)) continue;
                const double cut = CutShare(f, t.pixels);
                EXPECT_LE(cut, kCut) << picture << ": a " << t.kind << " painted over figure " << index << " covers "
                                     << static_cast<int>(cut * 100) << "% of it";
            }
        }
}

TEST(StagingCuts, NoFigureOfTheStoryIsCutByAThingInFrontOfIt) {
    int figures = 0;
    ExpectNoBodyCut(StoryListing(), figures);
    EXPECT_GE(figures, 60);
}

TEST(StagingCuts, NoFigureOfTheStagePicturesIsCutByAThingInFrontOfIt) {
    int figures = 0;
    ExpectNoBodyCut(StageListing(), figures);
    EXPECT_GE(figures, 20);
}

// ---- things cut by the frame ---------------------------------------------------------------------
// The story page lays its frame (gfx/story/top.png, as large as the
// picture and laid at the same place) over every picture. Read from the
// frame as built: the window's left and right edge, where its middle row
// leaves the picture open. No thing placed from the scene library has a
// pixel out past them, under the frame's sides. The frame's top (and the
// round of its upper corners) is left out: a bookshelf or an arch standing
// up to the ceiling of a room runs on under it, and tall things are held
// whole inside the window by the story's own rule.
class StagingFrame : public InGameFolder {};

TEST_F(StagingFrame, NoThingOfTheStoryRunsUnderTheFramesSides) {
    const plat::PixmapPtr frame = Pixels("gfx/story/top.png");
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width, kWide);
    const int mid = frame->height / 2;
    auto open = [&](int x) { return (plat::ReadPixel(frame, x, mid) >> 24) < 128; };
    int left = kWide / 2, right = kWide / 2;
    ASSERT_TRUE(open(left)) << "the window is open in its middle";
    while (left > 0 && open(left - 1)) --left;
    while (right + 1 < kWide && open(right + 1)) ++right;
    EXPECT_GT(left, 0) << "the frame has a left side";
    EXPECT_LT(right, kWide - 1) << "the frame has a right side";
    int things = 0;
    for (const auto& [picture, s] : StoryListing())
        for (const Thing& t : s.things) {
            ++things;
            int under = 0, firstX = -1, firstY = -1;
            for (int k : t.pixels) {
                const int x = k % kWide, y = k / kWide;
                if (x >= left && x <= right) continue;
                if (under++ == 0) firstX = x, firstY = y;
            }
            EXPECT_EQ(under, 0) << picture << ": the " << t.kind << " runs " << under
                                << " px under the frame's side, the first at (" << firstX << ", " << firstY << ")";
        }
    EXPECT_GE(things, 100) << "the placed things of the story's pictures";
}

// ---- those aboard a boat ------------------------------------------------------------------------
// Whether (x, y) lies inside an outline, or within `reach` of its edge.
bool InOrNear(const Outline& o, double x, double y, double reach) {
    bool in = false;
    double nearest = 1e9;
    for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
        const auto [xi, yi] = o[i];
        const auto [xj, yj] = o[j];
        if ((yi > y) != (yj > y) && x < xj + (xi - xj) * (y - yj) / (yi - yj)) in = !in;
        const double dx = xi - xj, dy = yi - yj, len = dx * dx + dy * dy;
        const double t = len > 0 ? std::clamp(((x - xj) * dx + (y - yj) * dy) / len, 0.0, 1.0) : 0.0;
        nearest = std::min(nearest, std::hypot(x - (xj + t * dx), y - (yj + t * dy)));
    }
    return in || nearest <= reach;
}

// The gunwale's height at x: the near side's top edge from stern to stem
// (its first 31 points), held level past either end.
double GunwaleAt(const Outline& side, double x) {
    const size_t n = std::min<size_t>(side.size(), 31);
    if (x <= side[0].first) return side[0].second;
    for (size_t i = 1; i < n; ++i)
        if (x <= side[i].first) {
            const auto [x0, y0] = side[i - 1];
            const auto [x1, y1] = side[i];
            return y0 + (y1 - y0) * (x - x0) / std::max(1e-9, x1 - x0);
        }
    return side[n - 1].second;
}

// The pixels of a figure aboard that show in the water: under the gunwale
// and off the near side, which covers those aboard from the hip down. The
// rail drawn along the side's edge covers a pixel or two past it.
constexpr double kRailReach = 2;
int InTheWater(const std::vector<int>& pixels, const std::vector<Outline>& hulls) {
    int n = 0;
    for (int k : pixels) {
        const double x = k % kWide + 0.5, y = k / kWide + 0.5;
        bool shows = false;
        for (const Outline& side : hulls)
            shows |= y > GunwaleAt(side, x) + kRailReach && !InOrNear(side, x, y, kRailReach);
        n += shows;
    }
    return n;
}

TEST(StagingMeasures, AHemUnderTheStemShowsInTheWaterAndOneBehindTheSideDoesNot) {
    // A hull from x 100 to 200, its gunwale at y 50, its stem curving in
    // to the forefoot at x 170 on the keel at y 90.
    Outline side;
    for (int i = 0; i <= 30; ++i) side.emplace_back(100 + i * 100 / 30.0, 50);
    for (int i = 1; i <= 10; ++i) side.emplace_back(200 - 30 * (i / 10.0) * (i / 10.0), 50 + 40 * std::sin(i * M_PI / 20));
    side.emplace_back(105, 90);
    EXPECT_NEAR(GunwaleAt(side, 150), 50, 1e-9);
    EXPECT_NEAR(GunwaleAt(side, 250), 50, 1e-9) << "held level past the stem";
    struct {
        std::vector<int> pixels;
    } inside, hem, over;
    for (int y = 20; y < 88; ++y)
        for (int x = 140; x < 160; ++x) inside.pixels.push_back(y * kWide + x);
    for (int y = 70; y < 88; ++y)
        for (int x = 190; x < 199; ++x) hem.pixels.push_back(y * kWide + x);
    for (int y = 20; y < 49; ++y)
        for (int x = 190; x < 230; ++x) over.pixels.push_back(y * kWide + x);
    EXPECT_EQ(InTheWater(inside.pixels, {side}), 0) << "standing inside the hull";
    EXPECT_GT(InTheWater(hem.pixels, {side}), 20) << "a hem under the stem's curve";
    EXPECT_EQ(InTheWater(over.pixels, {side}), 0) << "an arm pointing over the bow";
}

// No figure riding in a boat shows in the water round it.
TEST(StagingBoats, NoOneAboardABoatShowsBelowItsGunwaleOffItsSide) {
    int aboard = 0;
    for (const auto& [picture, s] : StoryListing())
        for (const auto& [index, f] : s.figures) {
            if (!f.aboard) continue;
            ++aboard;
            ASSERT_FALSE(s.hulls.empty()) << picture;
            EXPECT_EQ(InTheWater(f.aboardPixels, s.hulls), 0) << picture << ": figure " << index << " shows in the water round its boat";
        }
    EXPECT_GE(aboard, 5) << "Mirelle's passengers on the way into Ostrel and under its clock";
}

// ---- stone things --------------------------------------------------------------------------------
// Each thing of stone the story shapes by hand (each piece of a gate as its
// light lays it over the stone, a standing stone), painted again over a
// land of another colour, keeps nearly all of its pixels inside its
// outline: what shows through is the land behind.
TEST(StagingSolids, NoThingBuiltOfStoneLetsWhatIsBehindShowThrough) {
    constexpr double kMost = 0.02;
    std::map<std::string, int> stones;
    for (const auto& [picture, s] : StoryListing())
        for (const auto& [share, outline] : s.stones) {
            ++stones[picture];
            double x0 = 1e9, y0 = 1e9;
            for (const auto& [x, y] : outline) x0 = std::min(x0, x), y0 = std::min(y0, y);
            EXPECT_LE(share, kMost) << picture << ": the stone from x " << static_cast<int>(x0) << ", y "
                                    << static_cast<int>(y0) << " lets " << static_cast<int>(share * 100)
                                    << "% of what is behind it show through";
        }
    EXPECT_GE(stones["gfx/story/pic-38.jpg"], 3) << "the Dusk Gate's posts and arch";
    EXPECT_GE(stones["gfx/story/pic-40.jpg"], 3) << "the Dusk Gate's posts and arch";
    EXPECT_GE(stones["gfx/story/pic-50.jpg"], 8) << "the festival's stone circle";
}

// ---- mill wheels in water -----------------------------------------------------------------------
// A pixel of water in a day's light: blue well over red, and no greener
// than blue (grass and sand are green or red over blue; a wheel's wood is
// brown).
bool Water(uint32_t c) {
    const int r = static_cast<int>((c >> 16) & 0xFF), g = static_cast<int>((c >> 8) & 0xFF), b = static_cast<int>(c & 0xFF);
    return b >= r + 40 && b >= g;
}

// The share of water in the rows at a wheel's foot (two over its lowest
// point to two under it), across the middle half of the wheel, leaving out
// what a thing standing in front hides; -1 when it hides all of it.
double WaterAtTheFoot(const plat::PixmapPtr& p, const std::array<double, 3>& wheel, const std::vector<int>& hidden = {}) {
    const auto [cx, cy, r] = wheel;
    int n = 0, wet = 0;
    for (int y = static_cast<int>(std::lround(cy + r - 2)); y <= static_cast<int>(std::lround(cy + r + 2)); ++y)
        for (int x = static_cast<int>(std::lround(cx - r / 2)); x <= static_cast<int>(std::lround(cx + r / 2)); ++x) {
            if (x < 0 || y < 0 || x >= p->width || y >= p->height || Has(hidden, x, y)) continue;
            ++n;
            wet += Water(plat::ReadPixel(p, x, y));
        }
    return n ? static_cast<double>(wet) / n : -1.0;
}

// What the things painted after a wheel's mill cover (the mill is the
// thing that covers the wheel's middle).
std::vector<int> InFrontOfTheWheel(const Staged& s, const std::array<double, 3>& wheel) {
    std::vector<int> out;
    bool after = false;
    for (const Thing& t : s.things) {
        if (after) out.insert(out.end(), t.pixels.begin(), t.pixels.end());
        after |= t.kind == "Mill" && Has(t.pixels, static_cast<int>(wheel[0]), static_cast<int>(wheel[1]));
    }
    std::sort(out.begin(), out.end());
    return out;
}

using StagingWheels = InGameFolder;

TEST_F(StagingWheels, TheShareSeesARaceUnderTheWheelAndNotGrass) {
    EXPECT_TRUE(Water(0xff3a78b8)) << "the race";
    EXPECT_TRUE(Water(0xff5a8ec8)) << "the river";
    EXPECT_FALSE(Water(0xff4a8a3a)) << "grass";
    EXPECT_FALSE(Water(0xff8aa8b0)) << "the pale spill over grass";
    EXPECT_FALSE(Water(0xff6a4426)) << "the wheel's rim";
    const plat::PixmapPtr p = plat::CreatePixmap(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) plat::WritePixel(p, x, y, y < 28 ? 0xff4a8a3a : 0xff3a78b8);
    EXPECT_GT(WaterAtTheFoot(p, {20, 16, 12}), 0.5) << "water from the wheel's foot down";
    EXPECT_EQ(WaterAtTheFoot(p, {20, 10, 12}), 0) << "water six rows under the foot";
    std::vector<int> roof;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) roof.push_back(y * kWide + x);
    EXPECT_EQ(WaterAtTheFoot(p, {20, 10, 12}, roof), -1) << "a roof in front hides the foot";
}

// Every water mill's wheel, on a stage picture or a page of the story, dips
// into water.
TEST_F(StagingWheels, EveryMillWheelTurnsInWater) {
    constexpr double kWet = 0.5;
    int wheels = 0;
    for (const auto& listing : {StoryListing(), StageListing()})
        for (const auto& [picture, s] : listing) {
            if (s.wheels.empty()) continue;
            const plat::PixmapPtr p = Pixels(picture);
            ASSERT_TRUE(p);
            for (const auto& w : s.wheels) {
                const double wet = WaterAtTheFoot(p, w, InFrontOfTheWheel(s, w));
                if (wet < 0) continue;
                ++wheels;
                EXPECT_GE(wet, kWet) << picture << ": the wheel at " << w[0] << ", " << w[1] << " stands on dry ground";
            }
        }
    EXPECT_GE(wheels, 1) << "the mill by the river's mouth (Hearthmere's stands behind a cottage)";
}

// ---- things standing in water -------------------------------------------------------------------
bool InPool(const std::vector<std::array<double, 4>>& pools, double x, double y) {
    for (const auto& [px, py, rx, ry] : pools) {
        const double dx = (x - px) / rx, dy = (y - py) / ry;
        if (dx * dx + dy * dy <= 1) return true;
    }
    return false;
}

// Whether a point lies in open water: right of the water's edge at its row.
bool AtSea(const std::vector<Outline>& seas, double x, double y) {
    for (const Outline& edge : seas)
        for (size_t i = 1; i < edge.size(); ++i) {
            const auto& [x0, y0] = edge[i - 1];
            const auto& [x1, y1] = edge[i];
            if (y < y0 || y > y1 || y1 <= y0) continue;
            if (x > x0 + (x1 - x0) * (y - y0) / (y1 - y0)) return true;
            break;
        }
    return false;
}

bool InBodyWater(const Staged& s, double x, double y) {
    return std::any_of(s.bodyWater.begin(), s.bodyWater.end(), [&](const auto& body) {
        return Has(body.second, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    });
}

bool Wet(const Staged& s, double x, double y) {
    return InPool(s.pools, x, y) || InBodyWater(s, x, y) || AtSea(s.seas, x, y);
}

bool Wading(const std::vector<std::array<double, 3>>& wades, double x, double y) {
    for (const auto& [wx, wy, r] : wades)
        if (std::hypot(x - wx, y - wy) <= r + 2) return true;
    return false;
}

// Each foot of a thing standing on the ground (a trunk, a walkway's post, a
// clump of reeds) that lies in a pool has the water closing round it in
// rings: one ending on the pool's face with none reads as a flat cut
// pasted on the water, and a walkway whose end stands in the water with
// no post wading there leads from nowhere. Counts the feet in water.
void ExpectWadingWhereWet(const std::map<std::string, Staged>& pictures, int& wet) {
    for (const auto& [picture, s] : pictures)
        for (const auto& [x, y, hw] : s.stands) {
            if (!Wet(s, x, y)) continue;
            ++wet;
            EXPECT_TRUE(Wading(s.wades, x, y)) << picture << ": a thing meets the pool's water at " << x << ", " << y
                                               << " in a flat cut, no ring round its foot";
        }
}

TEST(StagingMeasures, AFootInAPoolNeedsARingRoundItAndOneOnTheBankDoesNot) {
    Staged s;
    s.pools = {{100, 100, 50, 10}};
    // A trunk in the pool, one on its bank, a reed clump's foot half in it.
    s.stands = {{100, 104, 4}, {200, 104, 4}, {140, 105, 4}, {152, 105, 4}};
    int wet = 0;
    const auto failures = [&wet](const Staged& st) {
        ::testing::TestPartResultArray seen;
        {
            ::testing::ScopedFakeTestPartResultReporter catcher(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &seen);
            ExpectWadingWhereWet({{"made-up", st}}, wet);
        }
        return seen.size();
    };
    EXPECT_EQ(failures(s), 2) << "the trunk and the clump's foot in the pool, not the tree on the bank nor the reeds on it";
    EXPECT_EQ(wet, 2);
    s.wades = {{100, 104, 12}, {131, 105, 7}};
    EXPECT_EQ(failures(s), 0) << "each foot in the water has its rings";
    s.wades = {{100, 104, 12}, {120, 105, 7}};
    EXPECT_EQ(failures(s), 1) << "rings further along the clump leave this foot cut flat";
    // A rock out in a coast's sea and one on the beach before it.
    Staged coast;
    coast.seas = {{{400, 50}, {420, 150}}};
    coast.stands = {{470, 120, 30}, {380, 120, 30}};
    wet = 0;
    EXPECT_EQ(failures(coast), 1) << "the rock in the sea, not the one on the beach";
    EXPECT_EQ(wet, 1);
    coast.wades = {{470, 120, 60}};
    EXPECT_EQ(failures(coast), 0) << "the sea laps round the rock";
}

// A figure's boots stand on the bank, never on a pool's face or the sea: a boot whose
// sole lies in the water reads as kneeling on the pond. A sole is in the
// pool when most of the points along it are.
bool SoleInWater(const Staged& s, const Box& boot) {
    constexpr int kAlong = 5;
    int wet = 0;
    for (int i = 0; i < kAlong; ++i) wet += Wet(s, boot[0] + (boot[2] - boot[0]) * i / (kAlong - 1), boot[3]);
    return wet * 2 > kAlong;
}

// A sole over a boat's or a jetty's boards stands on them.
bool OnDeck(const std::vector<Box>& decks, const Box& boot) {
    const double mid = (boot[0] + boot[2]) / 2;
    return std::any_of(decks.begin(), decks.end(), [&](const Box& d) {
        return mid >= d[0] && mid <= d[2] && boot[3] >= d[1] - kLevel && boot[3] <= d[3] + kLevel;
    });
}

// A figure lying down (its soles a whole boot's height or more apart, one
// beyond the other along the ground) stands on nothing: the Warden fallen
// at the ford lies in the water it fell in.
bool Lying(const Figure& f) {
    for (const Box& a : f.boots)
        for (const Box& b : f.boots)
            if (b[3] - a[3] >= a[3] - a[1]) return true;
    return false;
}

void ExpectBootsOffThePools(const std::map<std::string, Staged>& pictures, int& boots) {
    for (const auto& [picture, s] : pictures)
        for (const auto& [index, f] : s.figures)
            for (const Box& boot : f.boots) {
                if (s.pools.empty() && s.seas.empty()) continue;
                ++boots;
                if (f.aboard || Lying(f) || OnDeck(s.decks, boot)) continue;
                EXPECT_FALSE(SoleInWater(s, boot)) << picture << ": the boot of figure " << index << " at "
                                                        << boot[0] << "-" << boot[2] << ", sole " << boot[3]
                                                        << " stands in the water";
            }
}

TEST(StagingMeasures, ABootOnAPoolsFaceIsWetAndOneOnItsBankIsNot) {
    Staged s;
    s.pools = {{100, 100, 50, 10}};
    s.seas = {{{300, 50}, {300, 150}}};
    const struct {
        Box boot;
        bool wet;
        const char* what;
    } cases[] = {
        {{90, 90, 110, 104}, true, "the sole across the pool's middle"},
        {{130, 90, 150, 102}, true, "most of the sole inside the rim"},
        {{90, 100, 110, 115}, false, "the sole on the bank below the pool"},
        {{140, 95, 170, 103}, false, "the toe only dipping over the rim"},
        {{310, 90, 330, 110}, true, "out in the sea"},
        {{270, 90, 290, 110}, false, "on the beach before the sea"},
    };
    for (const auto& c : cases) EXPECT_EQ(SoleInWater(s, c.boot), c.wet) << c.what;
}

TEST(StagingWater, NoBootOfTheStoryStandsInAPool) {
    int boots = 0;
    ExpectBootsOffThePools(StoryListing(), boots);
    EXPECT_GE(boots, 2) << "the apprentice kneeling by Willowfen's pools";
}

// A knee set down rests on the bank, clear of the water by a few pixels:
// one on a pool's rim, the pool's band running under the shin, reads as
// kneeling on the water's edge.
constexpr double kBank = 6;
bool KneeAtTheWater(const Staged& s, double x, double y) {
    for (const auto& [px, py, rx, ry] : s.pools) {
        const double dx = (x - px) / (rx + kBank), dy = (y - py) / (ry + kBank);
        if (dx * dx + dy * dy <= 1) return true;
    }
    return AtSea(s.seas, x + kBank, y);
}

TEST(StagingMeasures, AKneeOnAPoolsRimIsAtTheWaterAndOneOnTheBankIsNot) {
    Staged s;
    s.pools = {{100, 100, 50, 10}};
    s.seas = {{{300, 50}, {300, 150}}};
    const struct {
        double x, y;
        bool wet;
        const char* what;
    } cases[] = {
        {100, 105, true, "in the pool"},
        {100, 113, true, "on the rim's band, three pixels under the water"},
        {100, 120, false, "on the bank, ten pixels under the water"},
        {154, 100, true, "four pixels past the pool's end"},
        {170, 100, false, "on the bank past its end"},
        {296, 100, true, "at the sea's edge"},
        {280, 100, false, "on the beach"},
    };
    for (const auto& c : cases) EXPECT_EQ(KneeAtTheWater(s, c.x, c.y), c.wet) << c.what;
}

TEST(StagingWater, EveryKneeOfTheStoryRestsOnTheBank) {
    int knees = 0;
    for (const auto& [picture, s] : StoryListing())
        for (const auto& [x, y] : s.knees) {
            ++knees;
            EXPECT_FALSE(KneeAtTheWater(s, x, y)) << picture << ": the knee at " << x << ", " << y
                                                  << " rests on the water's edge";
        }
    EXPECT_GE(knees, 3) << "Nelt at the ford, the apprentice at the willow spirits' pools, Caldrin with his letter";
}

TEST(StagingWater, NoBootOfTheStagePicturesStandsInAPool) {
    int boots = 0;
    ExpectBootsOffThePools(StageListing(), boots);
}

TEST(StagingWater, EveryThingStandingInAPoolOfTheStoryMeetsTheWater) {
    int wet = 0;
    ExpectWadingWhereWet(StoryListing(), wet);
    EXPECT_GE(wet, 61) << "the willows and reeds of Willowfen's pools, the clumps the willow spirits peek from, and "
                          "the rock out in the sea by the seal stones";
}

TEST(StagingWater, EveryThingStandingInAPoolOfTheStagePicturesMeetsTheWater) {
    int wet = 0;
    ExpectWadingWhereWet(StageListing(), wet);
    EXPECT_GE(wet, 5) << "the reeds and walkway posts in Willowfen's pools";
}

// Two pools painted apart keep a strip of bank between them: where one's
// rim band ran across the other's water the two read as flat cut-outs laid
// one on the other. Pools that meet are painted as one body of water.

// The pairs of pools, each painted apart, whose band crosses the other's water.
std::vector<std::pair<size_t, size_t>> RimsAcrossWater(const Staged& s) {
    std::vector<std::pair<size_t, size_t>> crossed;
    const auto in = [](const std::array<double, 4>& p, double x, double y) {
        const double dx = (x - p[0]) / p[2], dy = (y - p[1]) / p[3];
        return dx * dx + dy * dy <= 1;
    };
    constexpr int kRound = 180;
    for (size_t a = 0; a < s.pools.size(); ++a)
        for (size_t b = 0; b < s.pools.size(); ++b) {
            if (a == b || s.poolBodies[a] == s.poolBodies[b]) continue;
            const auto& [x, y, rx, ry] = s.pools[a];
            bool across = false;
            // The band runs from the water's edge out over the bank.
            for (double out : {0.0, kBank / 2, kBank})
                for (int i = 0; i < kRound && !across; ++i) {
                    const double t = i * 2 * M_PI / kRound;
                    across = in(s.pools[b], x + (rx + out) * std::cos(t), y + (ry + out) * std::sin(t));
                }
            if (across) crossed.push_back({a, b});
        }
    return crossed;
}

TEST(StagingMeasures, PoolsPaintedApartKeepABankBetweenThem) {
    const struct {
        std::vector<std::array<double, 4>> pools;
        std::vector<int> bodies;
        size_t crossed;
        const char* what;
    } cases[] = {
        {{{100, 100, 50, 10}, {160, 108, 50, 10}}, {0, 1}, 2, "two pools overlapping, each painted alone"},
        {{{100, 100, 50, 10}, {160, 108, 50, 10}}, {0, 0}, 0, "the same two under one shoreline"},
        {{{100, 100, 50, 10}, {204, 100, 50, 10}}, {0, 1}, 2, "apart by less than a strip of bank"},
        {{{100, 100, 50, 10}, {220, 100, 50, 10}}, {0, 1}, 0, "a strip of bank between them"},
        {{{100, 100, 50, 10}, {100, 100, 20, 4}}, {0, 1}, 1, "a small pool painted on a wide one's water"},
        {{{100, 100, 50, 10}, {160, 108, 50, 10}, {400, 100, 30, 5}}, {0, 0, 2}, 0, "a body and a pool apart"},
    };
    for (const auto& c : cases) {
        Staged s;
        s.pools = c.pools;
        s.poolBodies = c.bodies;
        EXPECT_EQ(RimsAcrossWater(s).size(), c.crossed) << c.what;
    }
}

TEST(StagingWater, NoPoolsRimRunsAcrossAnotherPoolsWater) {
    int pools = 0;
    for (const auto& listing : {StageListing(), StoryListing()})
        for (const auto& [picture, s] : listing) {
            pools += static_cast<int>(s.pools.size());
            for (const auto& [a, b] : RimsAcrossWater(s))
                ADD_FAILURE() << picture << ": the rim of the pool at " << s.pools[a][0] << ", " << s.pools[a][1]
                              << " runs across the water of the pool at " << s.pools[b][0] << ", " << s.pools[b][1];
        }
    EXPECT_GE(pools, 27) << "the pools of Willowfen and of the story's marshes";
}

// Where pools meet as one body of water, the grass left between its lobes
// is a bank: it ends round, as a bank does, never in a knife-sharp point or
// a needle spit too thin for a tuft to stand on, which read as seams cut in
// the turf. A disc rolled through the grass of the picture reaches every
// pixel of a bank that ends round; the grass it cannot reach in one place
// is a point or a spit. The disc's radius is what a tuft needs; a point
// sharper than about half a right angle leaves more than kLostAtOnce pixels
// beyond it.
constexpr int kRoll = 3;
constexpr int kLostAtOnce = 12;

struct SharpBank {
    int body = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0, pixels = 0;
};

// The points and spits of grass between the lobes of each body of a
// picture `height` pixels tall.
std::vector<SharpBank> SharpBanks(const Staged& s, int height) {
    std::vector<SharpBank> found;
    std::map<int, std::vector<size_t>> lobes;
    for (size_t i = 0; i < s.pools.size(); ++i) lobes[s.poolBodies[i]].push_back(i);
    for (const auto& [body, of] : lobes) {
        if (of.size() < 2) continue;
        // The body's water, and round it a margin wide enough that past it
        // the disc rolls freely.
        constexpr int kMargin = 3 * kRoll + 2;
        double left = kWide, top = height, right = 0, foot = 0;
        for (size_t i : of) {
            const auto& [x, y, rx, ry] = s.pools[i];
            left = std::min(left, x - rx), right = std::max(right, x + rx);
            top = std::min(top, y - ry), foot = std::max(foot, y + ry);
        }
        const int x0 = std::max(0, static_cast<int>(left) - kMargin), x1 = std::min(kWide, static_cast<int>(right) + kMargin);
        const int y0 = std::max(0, static_cast<int>(top) - kMargin), y1 = std::min(height, static_cast<int>(foot) + kMargin);
        if (x1 <= x0 || y1 <= y0) continue;
        const int w = x1 - x0, h = y1 - y0;
        const auto listed = s.bodyWater.find(body);
        std::vector<char> water(static_cast<size_t>(w) * h);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                bool wet = false;
                if (listed != s.bodyWater.end()) {
                    wet = Has(listed->second, x, y);
                } else {
                    for (size_t i : of) wet |= InPool({s.pools[i]}, x + 0.5, y + 0.5);
                }
                water[static_cast<size_t>(y - y0) * w + (x - x0)] = wet;
            }
        const auto wetAt = [&](int x, int y) {
            return x >= x0 && x < x1 && y >= y0 && y < y1 && water[static_cast<size_t>(y - y0) * w + (x - x0)];
        };
        std::vector<std::pair<int, int>> disc;
        for (int dy = -kRoll; dy <= kRoll; ++dy)
            for (int dx = -kRoll; dx <= kRoll; ++dx)
                if (dx * dx + dy * dy <= kRoll * kRoll) disc.push_back({dx, dy});
        // Where the disc's middle can stand: no water under it. Off the
        // picture and past the margin it stands anywhere.
        std::vector<char> free(water.size());
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                free[static_cast<size_t>(y - y0) * w + (x - x0)] =
                    std::none_of(disc.begin(), disc.end(), [&](const auto& d) { return wetAt(x + d.first, y + d.second); });
        const auto freeAt = [&](int x, int y) {
            return x < x0 || x >= x1 || y < y0 || y >= y1 || free[static_cast<size_t>(y - y0) * w + (x - x0)];
        };
        std::vector<char> lost(water.size());
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                lost[static_cast<size_t>(y - y0) * w + (x - x0)] =
                    !wetAt(x, y) &&
                    std::none_of(disc.begin(), disc.end(), [&](const auto& d) { return freeAt(x + d.first, y + d.second); });
        // Each place the disc cannot reach: the grass out of its reach there.
        for (size_t start = 0; start < lost.size(); ++start) {
            if (!lost[start]) continue;
            SharpBank b{body, kWide, height, 0, 0, 0};
            std::vector<size_t> todo{start};
            lost[start] = 0;
            while (!todo.empty()) {
                const size_t at = todo.back();
                todo.pop_back();
                const int x = static_cast<int>(at % w), y = static_cast<int>(at / w);
                ++b.pixels;
                b.x0 = std::min(b.x0, x0 + x), b.x1 = std::max(b.x1, x0 + x);
                b.y0 = std::min(b.y0, y0 + y), b.y1 = std::max(b.y1, y0 + y);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || nx >= w || ny < 0 || ny >= h) continue;
                        const size_t n = static_cast<size_t>(ny) * w + nx;
                        if (lost[n]) lost[n] = 0, todo.push_back(n);
                    }
            }
            if (b.pixels > kLostAtOnce) found.push_back(b);
        }
    }
    return found;
}

TEST(StagingMeasures, TheBankBetweenTwoLobesOfOneBodyEndsRound) {
    // Made-up bodies on a picture 300 tall. A listed body's water: all of
    // a box but a bank of grass `thick` pixels high running in from the
    // left to x 200, its end cut as `end` says.
    enum End { kRound, kPoint, kBlunt };
    const auto bank = [](int thick, End end) {
        std::vector<int> keys;
        const double mid = 150, half = thick / 2.0;
        for (int y = 100; y < 200; ++y)
            for (int x = 20; x < 400; ++x) {
                const double cx = x + 0.5, cy = y + 0.5, dy = std::abs(cy - mid);
                bool grass = false;
                if (end == kRound) grass = dy < half && (cx <= 200 - half || std::hypot(cx - (200 - half), dy) < half);
                if (end == kPoint) grass = cx <= 200 && dy < half * (200 - cx) / 60;  // a long taper to x 200
                if (end == kBlunt) grass = cx <= 200 && dy < half;
                if (!grass) keys.push_back(y * kWide + x);
            }
        return keys;
    };
    const struct {
        std::vector<std::array<double, 4>> pools;
        std::vector<int> bodies;
        std::vector<int> water;  // listed, or empty for the pools' union
        bool sharp;
        const char* what;
    } cases[] = {
        {{{100, 100, 60, 10}, {150, 117, 60, 10}}, {0, 0}, {}, true, "two flat pools crossing: a point of grass each side"},
        {{{100, 100, 60, 10}, {150, 117, 60, 10}}, {0, 1}, {}, false, "the same two painted apart: no bank between lobes"},
        {{{100, 100, 60, 60}, {110, 100, 60, 60}}, {0, 0}, {}, false, "two round pools, nearly one: the grass's corner is wide"},
        {{{100, 100, 80, 10}, {110, 116, 80, 10}}, {0, 0}, {}, true, "a needle of grass between two pools stacked close"},
        {{{100, 100, 80, 10}, {110, 140, 80, 10}}, {0, 0}, {}, false, "a wide bank between two pools stacked apart"},
        {{{200, 150, 180, 50}, {200, 150, 180, 50}}, {0, 0}, bank(14, kRound), false, "a bank ending round"},
        {{{200, 150, 180, 50}, {200, 150, 180, 50}}, {0, 0}, bank(14, kBlunt), false, "a bank ending square"},
        {{{200, 150, 180, 50}, {200, 150, 180, 50}}, {0, 0}, bank(14, kPoint), true, "a bank tapering to a point"},
        {{{200, 150, 180, 50}, {200, 150, 180, 50}}, {0, 0}, bank(4, kRound), true, "a spit thinner than a tuft, however round"},
    };
    for (const auto& c : cases) {
        Staged s;
        s.pools = c.pools;
        s.poolBodies = c.bodies;
        if (!c.water.empty()) s.bodyWater[0] = c.water;
        EXPECT_EQ(!SharpBanks(s, 300).empty(), c.sharp) << c.what;
    }
}

using StagingBanks = InGameFolder;

TEST_F(StagingBanks, TheBanksBetweenTheLobesOfEveryJoinedBodyEndRound) {
    int joined = 0;
    for (const auto& listing : {StageListing(), StoryListing()})
        for (const auto& [picture, s] : listing) {
            if (std::set<int>(s.poolBodies.begin(), s.poolBodies.end()).size() == s.pools.size()) continue;
            const plat::PixmapPtr p = Pixels(picture);
            ASSERT_TRUE(p) << picture;
            ++joined;
            for (const SharpBank& b : SharpBanks(s, p->height))
                ADD_FAILURE() << picture << ": the grass between the lobes of body " << b.body << " ends in a point or a "
                              << "thin spit at x " << b.x0 << "-" << b.x1 << ", y " << b.y0 << "-" << b.y1 << " ("
                              << b.pixels << " pixels no tuft could stand on)";
        }
    EXPECT_GE(joined, 9) << "Willowfen and a drowned stage, the story's three marshes and four drowned lands";
}

// A plant of the land (a flower bed, a bush) grows on the bank, never out
// on a pool or the sea: rooted in the water it floats on the water's face.
// (Reeds grow in the water and wade there.) Its roots are the lowest pixel
// it covers in each column where that lies in its lower half, where each
// stem meets the ground; beside a stem the lowest pixel is the rim of a
// flower's head, which may stand over the water behind the bed.
const std::set<std::string> kLandPlantKinds = {"Flowers", "Bush"};

int RootsInWater(const Staged& s, const std::vector<int>& pixels) {
    if (pixels.empty()) return 0;
    std::map<int, int> lowest;
    int top = pixels.front() / kWide, foot = top;
    for (int key : pixels) {
        int& y = lowest[key % kWide];
        y = std::max(y, key / kWide);
        top = std::min(top, key / kWide), foot = std::max(foot, key / kWide);
    }
    int wet = 0;
    for (const auto& [x, y] : lowest) wet += 2 * y >= top + foot && Wet(s, x + 0.5, y + 0.5);
    return wet;
}

void ExpectLandPlantsOnTheBank(const std::map<std::string, Staged>& pictures, int& plants) {
    for (const auto& [picture, s] : pictures)
        for (const Thing& t : s.things) {
            if (!kLandPlantKinds.count(t.kind)) continue;
            ++plants;
            if (s.pools.empty() && s.seas.empty()) continue;
            EXPECT_EQ(RootsInWater(s, t.pixels), 0) << picture << ": the " << t.kind << " whose foot is at y "
                                                    << t.Foot() << " grows in the water";
        }
}

TEST(StagingMeasures, APlantRootedInThePoolIsWetAndOneOnTheBankBeforeItIsNot) {
    Staged s;
    s.pools = {{100, 100, 50, 10}};
    s.seas = {{{300, 50}, {300, 150}}};
    // A bed of stems eight pixels tall, a head of three by three on each.
    const auto bed = [](int x0, int x1, int root) {
        std::vector<int> keys;
        for (int x = x0; x <= x1; x += 4) {
            for (int y = root - 8; y <= root; ++y) keys.push_back(y * kWide + x);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) keys.push_back((root - 9 + dy) * kWide + x + dx);
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    const struct {
        std::vector<int> plant;
        bool wet;
        const char* what;
    } cases[] = {
        {bed(80, 120, 104), true, "rooted in the pool's middle"},
        {bed(80, 120, 116), false, "on the bank before the pool, its heads over the water"},
        {bed(130, 170, 100), true, "half of it rooted past the pool's end, half in it"},
        {bed(80, 120, 80), false, "on the bank behind the pool"},
        {bed(305, 325, 100), true, "out in the sea"},
        {bed(270, 290, 100), false, "on the beach before the sea"},
    };
    for (const auto& c : cases) EXPECT_EQ(RootsInWater(s, c.plant) > 0, c.wet) << c.what;
}

TEST(StagingWater, EveryFlowerBedAndBushGrowsOnTheBank) {
    int plants = 0;
    ExpectLandPlantsOnTheBank(StageListing(), plants);
    ExpectLandPlantsOnTheBank(StoryListing(), plants);
    EXPECT_GE(plants, 20) << "the flower beds and bushes of the stages and the story";
}

// ---- marks on their things -----------------------------------------------------------------------
// The points round a mark's rim (a circle of its reach) that lie outside
// the outline.
int RimOutside(const std::array<double, 3>& mark, const Outline& thing) {
    constexpr int kRound = 48;
    int out = 0;
    for (int i = 0; i < kRound; ++i) {
        const double a = i * 2 * M_PI / kRound;
        out += !InOrNear(thing, mark[0] + mark[2] * std::cos(a), mark[1] + mark[2] * std::sin(a), 0);
    }
    return out;
}

TEST(StagingMeasures, TheRimSeesAMarkOffItsStonesCrownAndOneOnItsFace) {
    // A boulder from x 100 to 160, its crown at y 100, its foot at y 160.
    Outline stone;
    for (int i = 0; i <= 24; ++i) {
        const double a = M_PI * i / 24;
        stone.emplace_back(130 - 30 * std::cos(a), 160 - 60 * std::sin(a));
    }
    struct {
        const char* what;
        std::array<double, 3> mark;
        bool inside;
    } cases[] = {
        {"in the middle of its face", {130, 135, 12}, true},
        {"standing proud of its crown", {130, 98, 12}, false},
        {"across its crown's edge", {124, 112, 12}, false},
        {"off its side on the sea", {175, 140, 10}, false},
        {"low on its face, clear of the foot", {130, 146, 12}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(RimOutside(c.mark, stone) == 0, c.inside) << c.what;
}

// Every mark the story carves on a thing lies wholly inside the outline of
// a thing of stone the picture lists.
TEST(StagingMarks, EveryMarkLiesWhollyInsideItsThing) {
    int marks = 0;
    for (const auto& [picture, s] : StoryListing())
        for (const auto& m : s.marks) {
            ++marks;
            int fewest = 48;
            for (const auto& [share, outline] : s.stones) fewest = std::min(fewest, RimOutside(m, outline));
            EXPECT_EQ(fewest, 0) << picture << ": the mark at " << static_cast<int>(m[0]) << ", "
                                 << static_cast<int>(m[1]) << " (r " << m[2] << ") runs off its thing at " << fewest
                                 << " of 48 points round its rim";
        }
    EXPECT_GE(marks, 4) << "the seal of Caldrin's standing stone and the three grey seal stones of the coast";
}

}  // namespace
