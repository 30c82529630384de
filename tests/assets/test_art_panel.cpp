// The side panel's pictures and the main help page's, measured where the
// screens draw them: the sphere panel's five sockets whole around the
// next-block box and hollow when bare, the timer's window shut wherever no
// gauge covers it, the score board's plank an ornament hung from its ropes,
// every rope of the panel tied under a stud where it meets a picture,
// the help page's demonstrations inside wells closed on the page, and its
// key and mouse hints the page's own carved set, at rest and lit.
//
// Index: helpers · sphere panel · timer window · score plank · help page
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "art_test_util.h"
#include "board/board.h"
#include "core/delta_time.h"
#include "level/level.h"
#include "level/points.h"
#include "level/spheres.h"
#include "level/timer.h"
#include "pieces/rune.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/testing.h"
#include "story/tutorial.h"
#include "tests/support/layout_check.h"
#include "tests/support/layout_check.h"
#include "tests/support/play_world.h"
#include "ui/comet.h"
#include "ui/spark.h"
#include "ui/spark.h"

namespace pt = plat::testing;

namespace {

// ---- helpers ----------------------------------------------------------------------------
struct Px {
    int r, g, b, a;
};
Px At(const plat::PixmapPtr& p, int x, int y) {
    const uint32_t v = plat::ReadPixel(p, x, y);
    return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255),
            static_cast<int>(v >> 24)};
}
double Luma(const Px& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

// The mean brightness of a ring's band between two radii, over the arc of
// directions a0..a1 (degrees, y down: 45 is the lower right).
double BandLuma(const plat::PixmapPtr& p, double cx, double cy, double r0, double r1, double a0, double a1) {
    double sum = 0;
    int n = 0;
    for (double a = a0; a <= a1; a += 2)
        for (double r = r0; r <= r1; r += 1) {
            const double t = a * M_PI / 180;
            sum += Luma(At(p, static_cast<int>(std::lround(cx + r * std::cos(t))),
                           static_cast<int>(std::lround(cy + r * std::sin(t)))));
            ++n;
        }
    return sum / n;
}

// The gold of a frame's thin band as it comes out of the page's JPEG, its
// colour halved by the chroma's coarser grid: a warm tan far brighter than
// the darkened landscape and the wells. The cream of the page's words counts
// too, and no rune belongs over them either.
bool FrameGold(const Px& c) { return c.r >= 90 && c.r >= c.g && c.g * 10 >= c.r * 7 && c.r >= c.b + 30; }

// The rope picture's middle column, from its opaque columns at its lower
// end; -1 when it has none.
float RopeMiddle(const plat::PixmapPtr& rope) {
    int left = -1, right = -1;
    for (int x = 0; x < rope->width; ++x)
        if (At(rope, x, rope->height - 1).a > 128) {
            if (left < 0) left = x;
            right = x;
        }
    return left < 0 ? -1.0f : (left + right) / 2.0f;
}

class PanelArt : public InGameFolder {
protected:
    void SetUp() override {
        InGameFolder::SetUp();
        if (HasFatalFailure()) return;
        quill_test::MakePlayWorld();
    }
    void TearDown() override {
        tutorial.reset();
        quill_test::DropPlayWorld();
        InGameFolder::TearDown();
    }
};

// ---- sphere panel -----------------------------------------------------------------------------
// Every socket shows whole: the five look alike pixel for pixel out to their
// gold rings, so nothing of the next-block box (nor anything else) lies over
// any of them, whichever way it points from the middle. The box is still
// there, dark round the place the next block is drawn.
TEST_F(PanelArt, TheNextBlockBoxLeavesEverySocketWhole) {
    const plat::PixmapPtr panel = Pixels("gfx/ring/kulki.png");
    ASSERT_TRUE(panel);
    auto centre = [](size_t i) {
        return std::pair(magicSphere->ballPositions[i][0] + 31, magicSphere->ballPositions[i][1] + 31);
    };
    for (size_t i = 1; i < TMagicSphere::kSpheres; ++i) {
        SCOPED_TRACE(i);
        int compared = 0, unlike = 0;
        for (int dy = -30; dy <= 30; ++dy)
            for (int dx = -30; dx <= 30; ++dx) {
                if (dx * dx + dy * dy > 30 * 30) continue;
                const Px a = At(panel, centre(0).first + dx, centre(0).second + dy);
                const Px b = At(panel, centre(i).first + dx, centre(i).second + dy);
                const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b),
                                        std::abs(a.a - b.a)});
                ++compared;
                unlike += d > 6 ? 1 : 0;
            }
        EXPECT_LE(unlike, compared / 200) << unlike << " of " << compared << " pixels differ from socket 0";
    }
    // The box: opaque and dark within a block's reach of (92, 95).
    int dark = 0, all = 0;
    for (int dy = -20; dy <= 20; ++dy)
        for (int dx = -20; dx <= 20; ++dx) {
            const Px c = At(panel, 92 + dx, 95 + dy);
            ++all;
            dark += c.a == 255 && Luma(c) < 60 ? 1 : 0;
        }
    EXPECT_GT(dark, all * 9 / 10) << "the box behind the next block";
}

// A bare socket, unused or left by a sphere that filled and drained away,
// reads as an emptied hollow: lit from the upper left, its upper-left wall
// lies in shadow and its lower-right wall in the light, the other way round
// from a domed lid, and from the empty glass ball a sphere in use shows.
TEST_F(PanelArt, ABareSocketIsAHollowAndNotALidOrAnEmptyBall) {
    const plat::PixmapPtr panel = Pixels("gfx/ring/kulki.png");
    const plat::PixmapPtr glass = Pixels("gfx/ring/k-black.png");
    ASSERT_TRUE(panel && glass);
    for (size_t i = 0; i < TMagicSphere::kSpheres; ++i) {
        SCOPED_TRACE(i);
        const double cx = magicSphere->ballPositions[i][0] + 31, cy = magicSphere->ballPositions[i][1] + 31;
        const double shaded = BandLuma(panel, cx, cy, 18, 27, 200, 250);
        const double lit = BandLuma(panel, cx, cy, 18, 27, 20, 70);
        EXPECT_GT(lit, shaded + 12) << "lower-right wall " << lit << ", upper-left wall " << shaded;
    }
    EXPECT_GT(BandLuma(glass, 31, 31, 8, 18, 200, 250), BandLuma(glass, 31, 31, 8, 18, 20, 70) + 12)
        << "the empty ball's light stands on its upper left";
}

// ---- timer window -------------------------------------------------------------------------
// An untimed board draws the timer without a gauge: its window shows shut
// shutters, not an empty black pane. A timed board draws the gauge over the
// window, and every gauge picture covers it whole, so the shutters never
// show through the hourglass's glass.
TEST_F(PanelArt, TheTimersWindowIsShutWhereNoGaugeCoversIt) {
    const plat::PixmapPtr timer = Pixels("gfx/timer/timer.png");
    ASSERT_TRUE(timer);
    const int gx = 17, gy = 17, gw = 76, gh = 66;  // where the timer draws its gauge
    double sum = 0, sumSq = 0;
    int nightBlack = 0, gold = 0, n = 0;
    for (int y = gy; y < gy + gh; ++y)
        for (int x = gx; x < gx + gw; ++x) {
            const Px c = At(timer, x, y);
            const double l = Luma(c);
            sum += l;
            sumSq += l * l;
            nightBlack += l < 24 ? 1 : 0;
            gold += FrameGold(c) ? 1 : 0;
            ++n;
        }
    const double mean = sum / n, spread = std::sqrt(std::max(0.0, sumSq / n - mean * mean));
    EXPECT_GT(mean, 45) << "a dark, empty window";
    EXPECT_GT(spread, 15) << "a flat window";
    EXPECT_LT(nightBlack, n / 5) << "black pane showing";
    EXPECT_GT(gold, 60) << "the shutters' straps and latch";
    for (int f = 1; f <= 30; ++f) {
        SCOPED_TRACE(f);
        const plat::PixmapPtr gauge = Pixels("gfx/timer/frame" + std::to_string(f) + ".png");
        ASSERT_TRUE(gauge);
        ASSERT_EQ(std::pair(gauge->width, gauge->height), std::pair(gw, gh));
        int clear = 0;
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) clear += At(gauge, x, y).a < 255 ? 1 : 0;
        EXPECT_EQ(clear, 0) << "pixels of the window show through";
    }
}

// ---- score plank ------------------------------------------------------------------------------
// The plank under the score board is never written on, so it must not read
// as a blank label: its middle carries an inlay, dark in a bright gold rim
// as the score's window above it is; and each rope, as the panel draws it,
// ends on a gold stud rather than on bare wood.
TEST_F(PanelArt, TheScorePlankIsAnOrnamentHungFromItsRopes) {
    quill_test::LoadPlayPictures();
    const plat::PixmapPtr plank = Pixels("gfx/gui/decha.png");
    const plat::PixmapPtr rope = Pixels("gfx/gui/lina.png");
    ASSERT_TRUE(plank && rope && points->dechaImage);
    const int w = plank->width, h = plank->height;
    int dark = 0, bright = 0;
    for (int y = h / 4; y < h * 3 / 4; ++y)
        for (int x = w / 3; x < w * 2 / 3; ++x) {
            const Px c = At(plank, x, y);
            dark += c.a == 255 && Luma(c) < 40 ? 1 : 0;
            bright += c.a == 255 && Luma(c) > 165 && c.r >= c.b + 40 ? 1 : 0;
        }
    EXPECT_GT(dark, 40) << "no dark inlay in the plank's middle";
    EXPECT_GT(bright, 20) << "no gold round the plank's middle";

    const int ropeMiddle = static_cast<int>(RopeMiddle(rope));
    ASSERT_GE(ropeMiddle, 0) << "a rope with no opaque column";
    pt::ClearDrawCalls();
    points->Draw();
    float plankX = -1, plankY = -1;
    std::vector<std::pair<float, float>> ropes;
    for (const pt::DrawCall& d : pt::DrawCalls()) {
        if (d.kind != pt::DrawCall::IMAGE) continue;
        if (d.image == points->dechaImage.get()) plankX = d.x, plankY = d.y;
        if (d.image == data->GetImage(5000).get()) ropes.emplace_back(d.x, d.y);
    }
    ASSERT_GE(plankX, 0) << "the plank was drawn";
    ASSERT_EQ(ropes.size(), 2u) << "two ropes drawn";
    for (const auto& [rx, ry] : ropes) {
        const int px = static_cast<int>(rx) + ropeMiddle - static_cast<int>(plankX);
        const int py = static_cast<int>(ry) + rope->height - 1 - static_cast<int>(plankY);
        ASSERT_TRUE(px >= 1 && px + 1 < w && py >= 1 && py + 1 < h) << "the rope ends on the plank";
        double best = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) best = std::max(best, Luma(At(plank, px + dx, py + dy)));
        EXPECT_GT(best, 165) << "the rope at plank column " << px << " ends on bare wood";
    }
}

// Every rope down the side panel hangs from a stud of the picture above it
// and ends under a stud of the picture below, as the screens draw them: the
// ropes' places differ from picture to picture, and a rope a few pixels
// beside its stud reads as tied to nothing. A stud is told from the gold rim
// it sits on by its light: its lit crown over the rope's middle, the rim a
// few pixels to either side darker.
TEST_F(PanelArt, EveryRopeHangsFromAStudAndEndsUnderOne) {
    quill_test::LoadPlayPictures();
    magicSphere->LoadResources();
    timeManager->LoadResources();
    level->Set("level_00.tsc");  // the panel shows the next block the level deals
    ASSERT_EQ(level->TryLoad(0), 1);
    const plat::PixmapPtr rope = Pixels("gfx/gui/lina.png");
    ASSERT_TRUE(rope);
    const float ropeMiddle = RopeMiddle(rope);
    ASSERT_GE(ropeMiddle, 0) << "a rope with no opaque column";
    struct Piece {
        const char* name;
        const plat::Image* image;
        plat::PixmapPtr pixels;
        float x = -1, y = -1;
    };
    Piece pieces[] = {{"the sphere panel", magicSphere->panelImage.get(), Pixels("gfx/ring/kulki.png")},
                      {"the timer", timeManager->timerImage.get(), Pixels("gfx/timer/timer.png")},
                      {"the score board", points->punktyImage.get(), Pixels("gfx/gui/punkty.png")},
                      {"the plank", points->dechaImage.get(), Pixels("gfx/gui/decha.png")}};
    for (const Piece& p : pieces) ASSERT_TRUE(p.image && p.pixels) << p.name;
    pt::ClearDrawCalls();
    magicSphere->Update(0);
    timeManager->Draw(1);
    points->Draw();
    std::vector<std::pair<float, float>> ropes;
    for (const pt::DrawCall& d : pt::DrawCalls()) {
        if (d.kind != pt::DrawCall::IMAGE) continue;
        if (d.image == data->GetImage(5000).get()) ropes.emplace_back(d.x, d.y);
        for (Piece& p : pieces)
            if (d.image == p.image) p.x = d.x, p.y = d.y;
    }
    for (const Piece& p : pieces) ASSERT_GE(p.x, 0) << p.name << " was not drawn";
    ASSERT_EQ(ropes.size(), 6u) << "two ropes under each of the three upper pictures";
    // Whether `p` shows a stud on column x (screen) within its rows y0..y1 (screen).
    auto studAt = [](const Piece& p, float sx, float sy0, float sy1) {
        const int x = static_cast<int>(std::floor(sx - p.x)), w = p.pixels->width, h = p.pixels->height;
        for (int y = std::max(0, static_cast<int>(sy0 - p.y)); y <= std::min(h - 1, static_cast<int>(sy1 - p.y)); ++y) {
            if (x - 8 < 0 || x + 9 >= w) return false;
            double crown = 0, rim = 0;
            for (int dx = 0; dx <= 1; ++dx) crown = std::max(crown, Luma(At(p.pixels, x + dx, y)));
            for (int dx : {-8, -7, -6, 7, 8, 9}) rim = std::max(rim, Luma(At(p.pixels, x + dx, y)));
            if (At(p.pixels, x, y).a == 255 && crown > 150 && crown > rim + 25) return true;
        }
        return false;
    };
    auto covering = [&](float sx, float sy) -> const Piece* {
        for (const Piece& p : pieces)
            if (sx >= p.x && sx < p.x + p.pixels->width && sy >= p.y && sy < p.y + p.pixels->height) return &p;
        return nullptr;
    };
    for (const auto& [rx, ry] : ropes) {
        const float mid = rx + ropeMiddle, top = ry, bottom = ry + rope->height - 1;
        SCOPED_TRACE(::testing::Message() << "the rope at x " << mid << ", y " << top << " to " << bottom);
        // Above: the picture the rope comes out from under, its lowest rows.
        // The sphere panel's ropes run up behind it, its lower rim the
        // spheres' own, so only their lower ends are tied under studs.
        const Piece* above = covering(mid, top);
        if (!above) above = covering(mid, top - 1);
        ASSERT_NE(above, nullptr) << "the rope's top end hangs in the air";
        const float aboveBottom = above->y + above->pixels->height - 1;
        if (above != &pieces[0]) {
            EXPECT_TRUE(studAt(*above, mid, aboveBottom - 14, aboveBottom)) << "no stud on " << above->name;
        }
        // Below: the picture over the rope's lower end, its highest rows.
        const Piece* below = covering(mid, bottom);
        ASSERT_NE(below, nullptr) << "the rope's lower end hangs in the air";
        EXPECT_TRUE(studAt(*below, mid, below->y, below->y + 14)) << "no stud on " << below->name;
    }
}

// ---- help page ------------------------------------------------------------------------------
// Every rune the main help page draws, through whole cycles of its four
// demonstrations (both variants of the upper one, a full turn and more of
// the circling block), stands on the page's picture where no gold of a
// well's frame lies under it: none swings or slides out over a border.
// Every place (top-left corner) at which the main help page draws a whole
// rune, at full size, over two cycles of its demonstrations.
std::set<std::pair<int, int>> HelpPageRunePlaces() {
    razod->loadRazodGfx();
    board->cellSize = 40;
    magicSphere->LoadResources();
    timeManager->LoadResources();
    tutorial = std::make_shared<TTutorial>();
    tutorial->loadGfx();
    EXPECT_TRUE(tutorial->pageImage);
    std::set<const plat::Image*> runes;
    for (const TRunePtr& r : razod->runeList)
        if (r && r->image40) runes.insert(r->image40.get());
    EXPECT_FALSE(runes.empty());
    tutorial->ResetMain();
    delta = 1.0;
    std::set<std::pair<int, int>> places;
    for (int f = 0; f < 620; ++f) {
        tutorial->Update();
        pt::ClearDrawCalls();
        tutorial->Draw();
        for (const pt::DrawCall& d : pt::DrawCalls())
            if (d.kind == pt::DrawCall::IMAGE && runes.count(d.image) && d.sx == 1.0f)
                places.emplace(static_cast<int>(d.x), static_cast<int>(d.y));
    }
    return places;
}

TEST_F(PanelArt, TheHelpPagesRunesStayInsideTheirWells) {
    const plat::PixmapPtr page = Pixels("gfx/gui/tutorial.jpg");
    ASSERT_TRUE(page);
    // The measure sees a frame's band where it crosses a line through it:
    // the lower-left well's left side, the dial's foot, the upper well's top
    // and foot.
    struct Crossing {
        int x, y, dx, dy;
    } crossings[] = {{26, 388, 1, 0}, {140, 158, 0, 1}, {700, 34, 0, 1}, {600, 200, 0, 1}};
    for (const Crossing& c : crossings) {
        int gold = 0;
        for (int k = 0; k < 14; ++k) gold += FrameGold(At(page, c.x + k * c.dx, c.y + k * c.dy)) ? 1 : 0;
        EXPECT_GE(gold, 1) << "no frame seen across " << c.x << ", " << c.y;
    }

    const std::set<std::pair<int, int>> places = HelpPageRunePlaces();
    ASSERT_GT(places.size(), 150u) << "the demonstrations moved";
    int bad = 0;
    for (const auto& [x0, y0] : places) {
        int gold = 0;
        for (int y = std::max(0, y0 + 2); y < std::min(600, y0 + 38); ++y)
            for (int x = std::max(0, x0 + 2); x < std::min(800, x0 + 38); ++x) gold += FrameGold(At(page, x, y));
        if (gold > 0 && ++bad <= 5) ADD_FAILURE() << "a rune at " << x0 << ", " << y0 << " covers " << gold << " gold pixels";
        EXPECT_TRUE(x0 >= 0 && y0 >= 0 && x0 + 40 <= 800 && y0 + 40 <= 600) << x0 << ", " << y0;
    }
    EXPECT_EQ(bad, 0);
}

// Each well of the three rune demonstrations fits round them: from the box
// of every place its runes are drawn at, the well's gold lies no further out
// on any side than one cell and the 6 pixels a comet's trail spreads, so no
// demonstration sits at one end of a well that is empty at the other.
TEST_F(PanelArt, TheHelpPagesWellsFitTheirDemonstrations) {
    constexpr int kSlack = 40 + 6;
    const plat::PixmapPtr page = Pixels("gfx/gui/tutorial.jpg");
    ASSERT_TRUE(page);
    const std::set<std::pair<int, int>> places = HelpPageRunePlaces();
    struct Box {
        const char* what;
        int x0, y0, x1, y1;  // where its runes' places lie
        int rx0 = 800, ry0 = 600, rx1 = -1, ry1 = -1;  // the runes' box, measured
    };
    Box boxes[] = {{"the upper demonstration", 560, 0, 800, 300},
                   {"the lower pairs", 540, 300, 800, 600},
                   {"the lower row", 0, 280, 300, 600}};
    for (const auto& [x, y] : places)
        for (Box& b : boxes)
            if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1)
                b.rx0 = std::min(b.rx0, x), b.ry0 = std::min(b.ry0, y), b.rx1 = std::max(b.rx1, x + 40),
                b.ry1 = std::max(b.ry1, y + 40);
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.what);
        ASSERT_GE(b.rx1, 0) << "no rune drawn";
        const int cx = (b.rx0 + b.rx1) / 2, cy = (b.ry0 + b.ry1) / 2;
        struct Side {
            const char* name;
            int dx, dy, edge;  // the runes' box edge the scan passes
        };
        const Side sides[] = {{"left", -1, 0, b.rx0}, {"right", 1, 0, b.rx1}, {"top", 0, -1, b.ry0}, {"foot", 0, 1, b.ry1}};
        for (const Side& s : sides) {
            int x = cx, y = cy;
            while (x >= 0 && y >= 0 && x < 800 && y < 600 && !FrameGold(At(page, x, y))) x += s.dx, y += s.dy;
            const int slack = s.dx != 0 ? (x - s.edge) * s.dx : (y - s.edge) * s.dy;
            EXPECT_LE(slack, kSlack) << "the well's " << s.name << " lies " << slack << " px out from the runes";
        }
    }
}

// The light a completed line throws off stays in its well but for the way
// to the sphere panel. The sparks and the comets' trails are drawn adding
// light, so their light is summed over each frame as the screen sums it;
// where the sum comes to a third of full light or more on a frame's gold
// (or on the page's words, which the measure of gold takes in too), that
// pixel must lie on the comets' side of the demonstration nearest it: seen
// from the demonstration's middle, within a right angle of the way the
// comets take. They fly from the lines to the sphere panel on curves pulled
// through the page's middle (the pull lies about (250, 350)), so their way
// leads towards (323, 254), halfway between the pull and the panel, and
// they cross the wells' rims on that side; light over a rim on the far side
// has nowhere to go.
TEST_F(PanelArt, TheHelpPagesLightLeavesItsWellsOnlyTheCometsWay) {
    constexpr float kLit = 1.0f / 3;
    razod->loadRazodGfx();
    board->cellSize = 40;
    magicSphere->LoadResources();
    timeManager->LoadResources();
    loadSparkImage(0, "gfx/gwiazdki/gradball.png");
    for (int i = 1; i <= 3; ++i) loadSparkImage(i, "gfx/gwiazdki/" + std::to_string(i) + ".png");
    tutorial = std::make_shared<TTutorial>();
    tutorial->loadGfx();
    const plat::PixmapPtr page = Pixels("gfx/gui/tutorial.jpg");
    ASSERT_TRUE(page);
    // The middles of the cells each demonstration completes its lines on:
    // the upper row and column, the lower pairs, the lower row.
    const std::vector<std::vector<std::pair<double, double>>> demonstrations = {
        {{620, 120}, {660, 120}, {700, 120}, {660, 70}, {660, 110}, {660, 150}},
        {{650, 405}, {690, 405}, {730, 405}, {650, 445}, {690, 445}, {730, 445}},
        {{65, 450}, {105, 450}, {145, 450}, {185, 450}, {225, 450}}};
    const double sx = 323, sy = 254;  // where the comets' way leads
    std::vector<uint8_t> farSide(800 * 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            if (!FrameGold(At(page, x, y))) continue;
            double best = 1e9, mx = 0, my = 0;
            for (const auto& cells : demonstrations) {
                double cx = 0, cy = 0;
                for (const auto& [px, py] : cells) {
                    cx += px / static_cast<double>(cells.size()), cy += py / static_cast<double>(cells.size());
                    if (std::hypot(px - x, py - y) < best) best = std::hypot(px - x, py - y), mx = -1;
                }
                if (mx < 0) mx = cx, my = cy;
            }
            farSide[static_cast<size_t>(y * 800 + x)] = (x - mx) * (sx - mx) + (y - my) * (sy - my) <= 0;
        }
    std::set<const plat::Image*> lights;
    for (int i = 0; i <= 3; ++i)
        if (sparkImages[static_cast<size_t>(i)]) lights.insert(sparkImages[static_cast<size_t>(i)].get());
    ASSERT_EQ(lights.size(), 4u);
    TSpark::destroyAll();
    tutorial->ResetMain();
    delta = 1.0;
    int drawn = 0, bad = 0;
    std::vector<float> light(800 * 600);
    for (int f = 0; f < 620; ++f) {
        tutorial->Update();
        pt::ClearDrawCalls();
        tutorial->Draw();
        TCometEmiter::updateAll();
        TSpark::UpdateAll();
        std::fill(light.begin(), light.end(), 0.0f);
        for (const pt::DrawCall& d : pt::DrawCalls()) {
            if (d.kind != pt::DrawCall::IMAGE || !lights.count(d.image) || d.image->frames.empty()) continue;
            const plat::PixmapPtr& p = d.image->frames[0];
            const quill_test::layout::Rect on = quill_test::layout::Covered(d);
            if (!p || on.Empty()) continue;
            ++drawn;
            const float kx = static_cast<float>(p->width) / (on.x1 - on.x0);
            const float ky = static_cast<float>(p->height) / (on.y1 - on.y0);
            const float strength =
                std::clamp(d.alpha, 0.0f, 1.0f) * std::min(255, std::max({d.r, d.g, d.b})) / 255.0f;
            for (int y = std::max(0, static_cast<int>(on.y0)); y < std::min(600, static_cast<int>(std::ceil(on.y1))); ++y)
                for (int x = std::max(0, static_cast<int>(on.x0)); x < std::min(800, static_cast<int>(std::ceil(on.x1)));
                     ++x) {
                    // Only the light on the far side's gold is wanted.
                    if (!farSide[static_cast<size_t>(y * 800 + x)]) continue;
                    const int px = static_cast<int>((x + 0.5f - on.x0) * kx), py = static_cast<int>((y + 0.5f - on.y0) * ky);
                    if (px < 0 || py < 0 || px >= p->width || py >= p->height) continue;
                    light[static_cast<size_t>(y * 800 + x)] += strength * static_cast<float>(At(p, px, py).a) / 255.0f;
                }
        }
        int lit = 0, litX = 0, litY = 0;
        for (size_t i = 0; i < light.size(); ++i)
            if (light[i] >= kLit && farSide[i]) ++lit, litX = static_cast<int>(i % 800), litY = static_cast<int>(i / 800);
        if (lit > 0 && ++bad <= 8)
            ADD_FAILURE() << "frame " << f << ": the lines' light spills onto " << lit
                          << " pixels of gold or words off the comets' way, e.g. " << litX << ", " << litY;
    }
    TSpark::destroyAll();
    cometList->Clear();
    EXPECT_GT(drawn, 1000) << "the completed lines threw sparks and comets";
    EXPECT_EQ(bad, 0);
}

// The key and mouse hints pulse from nothing to full strength and back, so
// the page keeps their shapes itself: at every point of the pulse the hint's
// body (where its picture is solid) stands out from the page round it by a
// clear step of brightness, the bright picture at the top and the page's
// own engraved keys and mice at the bottom.
TEST_F(PanelArt, TheHelpPagesKeyAndMouseHintsShowAtEveryPointOfTheirPulse) {
    constexpr double kStep = 40;  // mean brightness, 0..255
    const plat::PixmapPtr page = Pixels("gfx/gui/tutorial.jpg");
    ASSERT_TRUE(page);
    struct Hint {
        const char* path;
        int x, y;
    };
    const Hint hints[] = {{"gfx/gui/tutorial_keyb.png", 19, 177},
                          {"gfx/gui/tutorial_mouse_1.png", 158, 164},
                          {"gfx/gui/tutorial_mouse.png", 232, 158}};
    for (const Hint& h : hints) {
        const plat::PixmapPtr hint = Pixels(h.path);
        ASSERT_TRUE(hint);
        for (double a : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            SCOPED_TRACE(std::string(h.path) + " at alpha " + std::to_string(a));
            // The screen as the page draws the hint over its picture; the
            // ground is the page round the hint, up to 8 pixels out.
            double body = 0, ground = 0;
            int bodyN = 0, groundN = 0;
            for (int y = -8; y < hint->height + 8; ++y)
                for (int x = -8; x < hint->width + 8; ++x) {
                    const bool inside = x >= 0 && y >= 0 && x < hint->width && y < hint->height;
                    const Px over = inside ? At(hint, x, y) : Px{0, 0, 0, 0};
                    const Px under = At(page, h.x + x, h.y + y);
                    const double k = a * over.a / 255.0;
                    const double luma = Luma(under) * (1 - k) + Luma(over) * k;
                    if (over.a >= 230) body += luma, ++bodyN;
                    else if (over.a <= 10) ground += luma, ++groundN;
                }
            ASSERT_GT(bodyN, 1000);
            ASSERT_GT(groundN, 500);
            body /= bodyN, ground /= groundN;
            EXPECT_GE(body - ground, kStep) << "the hint " << body << ", the page round it " << ground;
        }
    }
}

// At rest, before the hints light, the page's own keys and mice read as a
// real set and mark what acts on this page: the Space bar and the button
// that acts on each mouse are warm against the keys and buttons beside them,
// and every key's letters are cut dark into a lighter face.
TEST_F(PanelArt, TheHelpPagesRestingKeysAndMiceMarkWhatActs) {
    const plat::PixmapPtr page = Pixels("gfx/gui/tutorial.jpg");
    ASSERT_TRUE(page);
    struct Area {
        int x0, y0, x1, y1;
    };
    auto warmth = [&](Area a) {
        double sum = 0;
        for (int y = a.y0; y < a.y1; ++y)
            for (int x = a.x0; x < a.x1; ++x) {
                const Px c = At(page, x, y);
                sum += static_cast<double>(c.r) - c.b;
            }
        return sum / ((a.x1 - a.x0) * (a.y1 - a.y0));
    };
    // What acts and what stands beside it, on the page as the hints place
    // them: the keys at (19, 177), the mice at (158, 164) and (232, 158).
    struct Pair {
        const char* what;
        Area acts, beside;
    };
    const Pair pairs[] = {
        {"the Space bar beside Esc", {27, 184, 135, 204}, {27, 224, 75, 244}},
        {"the Space bar beside P", {27, 184, 135, 204}, {87, 224, 135, 244}},
        {"the right mouse's right button", {196, 174, 216, 198}, {169, 174, 189, 198}},
        {"the left mouse's left button", {243, 168, 263, 192}, {270, 168, 290, 192}},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.what);
        const double acts = warmth(p.acts), beside = warmth(p.beside);
        EXPECT_GE(acts, 60) << "warm, red over blue by " << acts;
        EXPECT_GE(acts - beside, 30) << "warmer than beside it: " << acts << " against " << beside;
    }
    // Each key's face: its middle brightness against its darkest strokes.
    const Area faces[] = {{27, 183, 135, 207}, {27, 223, 75, 247}, {87, 223, 135, 247}};
    for (const Area& f : faces) {
        std::vector<double> l;
        for (int y = f.y0; y < f.y1; ++y)
            for (int x = f.x0; x < f.x1; ++x) l.push_back(Luma(At(page, x, y)));
        std::sort(l.begin(), l.end());
        const double dark = l[l.size() / 50], face = l[l.size() / 2];
        SCOPED_TRACE("the key at x " + std::to_string(f.x0));
        EXPECT_LE(dark, 70) << "the letters are cut dark";
        EXPECT_GE(face - dark, 60) << "on a lighter face: " << face << " against " << dark;
    }
}

// At the top of their pulse the hint pictures lie over the page's resting
// set as that same set in full light: every key face and mouse body that
// does not act is the set's warm bone, lit, not a cold grey stand-in.
TEST_F(PanelArt, TheHelpPagesLitHintsAreItsKeysAndMiceInFullLight) {
    struct Part {
        const char* what;
        const char* path;
        int hx, hy;          // where the page draws the hint
        int x0, y0, x1, y1;  // the part, in page pixels
    };
    const Part parts[] = {
        {"the Esc key", "gfx/gui/tutorial_keyb.png", 19, 177, 27, 223, 75, 247},
        {"the P key", "gfx/gui/tutorial_keyb.png", 19, 177, 87, 223, 135, 247},
        {"the right mouse's body", "gfx/gui/tutorial_mouse_1.png", 158, 164, 170, 210, 214, 240},
        {"the left mouse's body", "gfx/gui/tutorial_mouse.png", 232, 158, 244, 204, 288, 234},
    };
    for (const Part& p : parts) {
        const plat::PixmapPtr hint = Pixels(p.path);
        ASSERT_TRUE(hint);
        double warmth = 0, luma = 0;
        int n = 0;
        for (int y = p.y0; y < p.y1; ++y)
            for (int x = p.x0; x < p.x1; ++x) {
                const Px c = At(hint, x - p.hx, y - p.hy);
                if (c.a < 230) continue;
                warmth += c.r - c.b, luma += Luma(c), ++n;
            }
        ASSERT_GT(n, (p.x1 - p.x0) * (p.y1 - p.y0) / 2) << p.what << " is solid";
        EXPECT_GE(warmth / n, 15) << p.what << ": warm bone, red over blue by " << warmth / n;
        EXPECT_GE(luma / n, 150) << p.what << ": in full light";
    }
}

// The turning block's well is closed wherever the page shows it: from the
// block's turning middle, every way out meets the well's gold within its
// reach and on the page, the way up too, where the well meets the page's
// top edge.
TEST_F(PanelArt, TheTurningBlocksWellIsClosedOnThePage) {
    const plat::PixmapPtr page = Pixels("gfx/gui/tutorial.jpg");
    ASSERT_TRUE(page);
    // The cells' middles turn about (140, 80) at up to 40 x sqrt(2), a rune
    // reaching 20 x sqrt(2) further: the rim lies beyond 85 pixels, and a
    // corner where a rim meets the page's top no further than 130.
    const double cx = 140, cy = 80, reach = 130;
    int open = 0;
    for (int deg = 0; deg < 360; deg += 3) {
        const double t = deg * M_PI / 180;
        bool closed = false;
        for (double r = 0; r <= reach && !closed; r += 0.5) {
            const int x = static_cast<int>(std::lround(cx + r * std::cos(t)));
            const int y = static_cast<int>(std::lround(cy + r * std::sin(t)));
            if (x < 0 || y < 0 || x >= page->width || y >= page->height) break;
            closed = FrameGold(At(page, x, y));
        }
        if (!closed && ++open <= 5) ADD_FAILURE() << "the well is open toward " << deg << " degrees (y down)";
    }
    EXPECT_EQ(open, 0);
}

// The help pages' words keep clear of the demonstrations' frames: no cream
// ink of a line of text lies on a frame's gold or within a margin of it, on
// either page, so no letter reads as part of a frame and no paragraph is
// pressed against one. The frames are given by their outer boxes (the
// turning block's alcove by the box round it); the words are the page's
// pale cream, which the frames' gold, lit or deep, never reaches.
TEST_F(PanelArt, TheHelpPagesWordsKeepAMarginFromTheDemonstrationsFrames) {
    constexpr int kMargin = 6;
    auto cream = [](const Px& c) { return c.r >= 190 && c.g >= 180 && c.b >= 150 && c.r - c.b <= 55; };
    struct Frame {
        const char* page;
        const char* what;
        int x, y, w, h;
        int fromRow = 0;  // the first row looked at
    };
    const Frame frames[] = {{"gfx/gui/tutorial.jpg", "the upper well", 586, 40, 202, 168},
                            {"gfx/gui/tutorial.jpg", "the lower pairs' well", 556, 372, 208, 134},
                            {"gfx/gui/tutorial.jpg", "the lower row's well", 32, 304, 226, 202},
                            {"gfx/gui/tutorial.jpg", "the turning block's alcove", 53, 0, 174, 167, 16},
                            {"gfx/gui/tutorial2boss.jpg", "the boss's board", 276, 131, 248, 248}};
    for (const Frame& f : frames) {
        SCOPED_TRACE(std::string(f.page) + ", " + f.what);
        const plat::PixmapPtr page = Pixels(f.page);
        ASSERT_TRUE(page);
        // The box stands where the frame is: gold on both sides, half way down.
        for (int side : {f.x, f.x + f.w - 3}) {
            int gold = 0;
            for (int x = side; x < side + 3; ++x) gold += FrameGold(At(page, x, f.y + f.h / 2)) ? 1 : 0;
            EXPECT_GE(gold, 1) << "no frame at x " << side;
        }
        // Cream ink less than the margin out from the frame. The band itself
        // is left out, its lit corner being as pale as the words; a letter on
        // the band spills over its outer edge all the same.
        int ink = 0, nearest = kMargin;
        for (int y = std::max(f.fromRow, f.y - kMargin + 1); y < std::min(600, f.y + f.h + kMargin - 1); ++y)
            for (int x = std::max(0, f.x - kMargin + 1); x < std::min(800, f.x + f.w + kMargin - 1); ++x) {
                if (!cream(At(page, x, y))) continue;
                const int out = std::max({f.x - x, x - (f.x + f.w - 1), f.y - y, y - (f.y + f.h - 1)});
                if (out < 1) continue;
                ++ink;
                nearest = std::min(nearest, out);
                if (ink <= 3) ADD_FAILURE() << "cream ink at " << x << ", " << y;
            }
        EXPECT_EQ(ink, 0) << "words " << nearest << " px out from the frame";
    }
}

}  // namespace
