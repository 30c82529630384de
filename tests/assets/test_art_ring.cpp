// The ring game's pictures measured where its own drawing puts them, read
// back from the headless draw recorder: every rune on its paper slip, and
// the ring under each of the intro popups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "art_test_util.h"
#include "core/delta_time.h"
#include "level/points.h"
#include "map/map_core.h"
#include "modes/popup.h"
#include "modes/popup_manager.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/rng.h"
#include "platform/testing.h"
#include "ring/ring_game.h"
#include "support/bar_track.h"
#include "support/layout_check.h"
#include "support/play_world.h"

namespace pt = plat::testing;

namespace {

int Alpha(const plat::PixmapPtr& p, int x, int y) {
    if (x < 0 || y < 0 || x >= p->width || y >= p->height) return 0;
    return static_cast<int>(plat::ReadPixel(p, x, y) >> 24);
}

// Where one draw of a picture put its top-left pixel.
struct Placed {
    const pt::DrawCall* call = nullptr;
    int left = 0, top = 0;
};
std::vector<Placed> DrawsOf(const plat::ImagePtr& img) {
    std::vector<Placed> out;
    for (const pt::DrawCall& c : pt::DrawCalls()) {
        if (c.kind != pt::DrawCall::IMAGE || c.image != img.get()) continue;
        const quill_test::layout::Rect r = quill_test::layout::Covered(c);
        out.push_back({&c, static_cast<int>(r.x0 + 0.5f), static_cast<int>(r.y0 + 0.5f)});
    }
    return out;
}

// One frame of the ring game drawn, and the ring in it, which the measures
// below read at its own pixels: drawn once, upright and at its own size.
void DrawTheRingUpright(Placed& ring) {
    pt::ClearDrawCalls();
    ringGame->Draw(1);
    const std::vector<Placed> rings = DrawsOf(ringGame->ringImage);
    ASSERT_EQ(rings.size(), 1u);
    ASSERT_EQ(rings[0].call->rotation, 0.0f) << "the ring upright";
    ASSERT_EQ(rings[0].call->sx, 1.0f) << "the ring at its own size";
    ring = rings[0];
}

// The intro popups of every ring level, each once: the later levels share
// one reminder.
std::vector<TPopupPtr> IntroPopups() {
    std::vector<TPopupPtr> shown;
    for (int n = 1; n <= 13; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "ring-%02d.tsc", n);
        ringGame->popups.clear();
        ringGame->Load(name);
        for (const TPopupPtr& p : ringGame->popups) {
            bool seen = false;
            for (const TPopupPtr& q : shown)
                seen = seen || (q->x == p->x && q->y == p->y && q->lines == p->lines);
            if (!seen) shown.push_back(p);
        }
    }
    return shown;
}

// The ring game with its pictures, played through its intro to the frame
// play starts on, the slips at rest and the ring upright at its own size.
class RingArt : public InGameFolder {
protected:
    void SetUp() override {
        InGameFolder::SetUp();
        if (HasFatalFailure()) return;
        quill_test::MakePlayWorld();
        deltaTime = TDeltaTime::Create(60);
        popupManager = std::make_shared<TPopupManager>();
        map = std::make_shared<TMapCore>();  // not loaded: the ring's button takes its picture from the file
        ringGame = std::make_shared<TRingGame>();
        ringGame->loadGfx();
        ASSERT_TRUE(ringGame->tileImage && ringGame->tileRazod && ringGame->ringImage);
        ringGame->Load("ring-01.tsc");
        plat::SeedRnd(3);
        ringGame->StartPlay(0);
        ringGame->popups.clear();
        for (int i = 0; i < 400 && ringGame->ringState < TRingGame::kPlay; ++i) ringGame->Update();
        ASSERT_EQ(ringGame->ringState, TRingGame::kPlay);
    }
    void TearDown() override {
        ringGame.reset();
        map.reset();
        popupManager.reset();
        if (deltaTime) deltaTime->Destroy();
        deltaTime.reset();
        quill_test::DropPlayWorld();
        InGameFolder::TearDown();
    }
};

// Every rune stands on clear paper: each pixel of its ink has a band of
// kMargin pixels of the slip's solid sheet round it on every side, inside
// the torn edge. The slip's edge is the pixels less than nearly opaque
// (the torn outline and the shadow outside it).
TEST_F(RingArt, EveryRuneHasClearPaperAllRoundOnItsSlip) {
    constexpr int kMargin = 4;
    constexpr int kInk = 64;
    constexpr int kSolid = 250;
    pt::ClearDrawCalls();
    ringGame->Draw(1);
    const std::vector<Placed> slips = DrawsOf(ringGame->tileImage);
    const std::vector<Placed> runes = DrawsOf(ringGame->tileRazod);
    ASSERT_EQ(slips.size(), 20u);
    ASSERT_EQ(runes.size(), 20u);
    const plat::PixmapPtr& paper = ringGame->tileImage->frames.at(0);
    for (size_t i = 0; i < runes.size(); ++i) {
        const int frame = runes[i].call->frame;
        SCOPED_TRACE("rune " + std::to_string(frame) + " at " + std::to_string(runes[i].left) + ", " +
                     std::to_string(runes[i].top));
        const plat::PixmapPtr& rune = ringGame->tileRazod->frames.at(static_cast<size_t>(frame));
        // Each rune is drawn straight after its own slip.
        const Placed& slip = slips[i];
        int inked = 0, bare = 0, firstX = 0, firstY = 0;
        for (int v = 0; v < rune->height; ++v)
            for (int u = 0; u < rune->width; ++u) {
                if (Alpha(rune, u, v) < kInk) continue;
                ++inked;
                const int px = runes[i].left + u - slip.left, py = runes[i].top + v - slip.top;
                bool clear = true;
                for (int dy = -kMargin; dy <= kMargin && clear; ++dy)
                    for (int dx = -kMargin; dx <= kMargin && clear; ++dx)
                        clear = Alpha(paper, px + dx, py + dy) >= kSolid;
                if (!clear && bare++ == 0) {
                    firstX = runes[i].left + u;
                    firstY = runes[i].top + v;
                }
            }
        EXPECT_GT(inked, 40) << "the rune has ink";
        // Nor is the rune cut short by the edge of its own frame.
        for (int v = 0; v < rune->height; ++v)
            for (int u = 0; u < rune->width; ++u)
                if (u == 0 || v == 0 || u == rune->width - 1 || v == rune->height - 1) {
                    EXPECT_EQ(Alpha(rune, u, v), 0) << "the frame's edge at " << u << ", " << v;
                }
        EXPECT_EQ(bare, 0) << bare << " pixels of ink lie within " << kMargin
                           << " of the slip's edge, the first at " << firstX << ", " << firstY;
    }
}

// An intro popup hides the ring whole or leaves it whole: no rim of the
// gold ring shows past the panel's edge. Ring ink and panel ink are what is
// at least half opaque, placed as the game draws them with that popup up.
TEST_F(RingArt, EachIntroPopupHidesTheRingWholeOrNotAtAll) {
    constexpr int kInk = 128;
    const plat::FontPtr font = plat::LoadImageFont("gfx/fonts/QueenEmpress.ttf", 16, 4);
    ASSERT_TRUE(font);
    plat::SetImageFont(font);
    const std::vector<TPopupPtr> shown = IntroPopups();
    ASSERT_GE(shown.size(), 3u) << "the first ring level's two and the later levels' reminder";
    const plat::PixmapPtr& ring = ringGame->ringImage->frames.at(0);
    for (const TPopupPtr& p : shown) {
        SCOPED_TRACE("the popup \"" + p->lines[0] + "\"");
        ringGame->popups.clear();
        ringGame->popups.push_back(p);
        Placed drawn;
        ASSERT_NO_FATAL_FAILURE(DrawTheRingUpright(drawn));
        const std::vector<Placed> panels = DrawsOf(p->image);
        ASSERT_EQ(panels.size(), 1u) << "the popup is drawn";
        const plat::PixmapPtr& panel = p->image->frames.at(0);
        int ink = 0, under = 0, outX = 0, outY = 0, inX = 0, inY = 0;
        for (int y = 0; y < ring->height; ++y)
            for (int x = 0; x < ring->width; ++x) {
                if (Alpha(ring, x, y) < kInk) continue;
                ++ink;
                const int sx = drawn.left + x, sy = drawn.top + y;
                if (Alpha(panel, sx - panels[0].left, sy - panels[0].top) >= kInk) {
                    if (under++ == 0) inX = sx, inY = sy;
                } else {
                    outX = sx, outY = sy;
                }
            }
        ASSERT_GT(ink, 1000) << "the ring has ink";
        EXPECT_TRUE(under == 0 || under == ink)
            << under << " of the ring's " << ink << " pixels lie under the panel (one at " << inX << ", " << inY
            << ") and the rest show beside it (one at " << outX << ", " << outY << ")";
    }
    plat::SetImageFont(nullptr);
}

// An intro popup hides the pendulum whole, at any swing the game gives it
// (up to 30 degrees either way): the string coming out bare from under the
// sheet's lower edge read as hanging from the sheet. Pendulum ink is what
// is at least half opaque, placed as the game draws it, turned about its
// pivot; hidden is under the sheet's solid parchment and edge.
TEST_F(RingArt, EachIntroPopupHidesThePendulumAtAnySwing) {
    constexpr int kInk = 128, kSolid = 250;
    const plat::FontPtr font = plat::LoadImageFont("gfx/fonts/QueenEmpress.ttf", 16, 4);
    ASSERT_TRUE(font);
    plat::SetImageFont(font);
    const std::vector<TPopupPtr> shown = IntroPopups();
    ASSERT_GE(shown.size(), 3u);
    const plat::PixmapPtr& bob = ringGame->pendulumImage->frames.at(0);
    for (const TPopupPtr& p : shown) {
        SCOPED_TRACE("the popup \"" + p->lines[0] + "\"");
        ringGame->popups.clear();
        ringGame->popups.push_back(p);
        const plat::PixmapPtr& panel = p->image->frames.at(0);
        for (int degrees = -30; degrees <= 30; degrees += 2) {
            SCOPED_TRACE("swung " + std::to_string(degrees) + " degrees");
            ringGame->pendulumAngle = static_cast<float>(degrees);
            pt::ClearDrawCalls();
            ringGame->Draw(1);
            const std::vector<Placed> panels = DrawsOf(p->image), pendulums = DrawsOf(ringGame->pendulumImage);
            ASSERT_EQ(panels.size(), 1u) << "the popup is drawn";
            ASSERT_EQ(pendulums.size(), 1u) << "the pendulum is drawn";
            const std::vector<float>& q = pendulums[0].call->xy;
            ASSERT_EQ(q.size(), 8u);
            int ink = 0, bare = 0, bareX = 0, bareY = 0;
            for (int v = 0; v < bob->height; ++v)
                for (int u = 0; u < bob->width; ++u) {
                    if (Alpha(bob, u, v) < kInk) continue;
                    ++ink;
                    // The quad's corners: top left, top right, bottom right, bottom left.
                    const float s = (u + 0.5f) / bob->width, t = (v + 0.5f) / bob->height;
                    const float sx = q[0] + (q[2] - q[0]) * s + (q[6] - q[0]) * t;
                    const float sy = q[1] + (q[3] - q[1]) * s + (q[7] - q[1]) * t;
                    const int px = static_cast<int>(std::floor(sx)) - panels[0].left;
                    const int py = static_cast<int>(std::floor(sy)) - panels[0].top;
                    if (Alpha(panel, px, py) >= kSolid) continue;
                    if (bare++ == 0) bareX = static_cast<int>(sx), bareY = static_cast<int>(sy);
                }
            ASSERT_GT(ink, 300) << "the pendulum has ink";
            EXPECT_EQ(bare, 0) << bare << " of the pendulum's " << ink << " pixels show beside the sheet, one at "
                               << bareX << ", " << bareY;
        }
    }
    ringGame->pendulumAngle = 0.0f;
    plat::SetImageFont(nullptr);
}

// The spell medallions sit on the ring's gold band, where the game puts
// them; each rune inked round the band either shows whole beside them or
// not at all, never half hidden under one. A rune is a patch of dark ink
// on the band (its pixels joined side by side); a medallion's ink is what
// is at least half opaque in any of its five pictures, where the game
// draws it with every counter showing.
TEST_F(RingArt, NoRuneOnTheRingIsHalfHiddenByAMedallion) {
    constexpr int kInk = 128;
    const plat::PixmapPtr& ring = ringGame->ringImage->frames.at(0);
    for (const TRingSpellPtr& s : ringGame->spells) {
        ASSERT_TRUE(s);
        s->count = 1;
    }
    Placed drawn;
    ASSERT_NO_FATAL_FAILURE(DrawTheRingUpright(drawn));
    std::vector<uint8_t> covered(800 * 600, 0);
    int medallions = 0;
    for (const TRingSpellPtr& s : ringGame->spells) {
        std::vector<Placed> at;
        for (const plat::ImagePtr& f : s->frames)
            for (const Placed& p : DrawsOf(f)) at.push_back(p);
        ASSERT_FALSE(at.empty()) << "the medallion of kind " << s->kind << " is drawn";
        ++medallions;
        for (const plat::ImagePtr& f : s->frames) {
            const plat::PixmapPtr& px = f->frames.at(0);
            for (int y = 0; y < px->height; ++y)
                for (int x = 0; x < px->width; ++x) {
                    const int sx = at[0].left + x, sy = at[0].top + y;
                    if (sx >= 0 && sy >= 0 && sx < 800 && sy < 600 && Alpha(px, x, y) >= kInk)
                        covered[static_cast<size_t>(sy * 800 + sx)] = 1;
                }
        }
    }
    EXPECT_EQ(medallions, 6);
    // The runes' ink: dark on the bright band, between its two rims.
    const int w = ring->width, h = ring->height;
    const double cx = w / 2.0, cy = h / 2.0;
    std::vector<int> label(static_cast<size_t>(w * h), 0);
    auto dark = [&](int x, int y) {
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        if (d < 84 || d > 120 || Alpha(ring, x, y) < 250) return false;
        return ((plat::ReadPixel(ring, x, y) >> 16) & 255) < 130;
    };
    int runes = 0;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (label[static_cast<size_t>(y0 * w + x0)] || !dark(x0, y0)) continue;
            ++runes;
            std::vector<std::pair<int, int>> todo{{x0, y0}};
            label[static_cast<size_t>(y0 * w + x0)] = runes;
            int ink = 0, under = 0, ux = 0, uy = 0, ox = 0, oy = 0;
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                ++ink;
                const int sx = drawn.left + x, sy = drawn.top + y;
                if (covered[static_cast<size_t>(sy * 800 + sx)]) ++under, ux = sx, uy = sy;
                else ox = sx, oy = sy;
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || label[static_cast<size_t>(ny * w + nx)] || !dark(nx, ny))
                        continue;
                    label[static_cast<size_t>(ny * w + nx)] = runes;
                    todo.push_back({nx, ny});
                }
            }
            EXPECT_TRUE(under == 0 || under == ink)
                << "a rune of " << ink << " px on the ring is " << under << " px under a medallion (one at " << ux
                << ", " << uy << ") and shows beside it (one at " << ox << ", " << oy << ")";
        }
    EXPECT_GE(runes, 12) << "runes round the band";
}

// The progress bar is its one-column picture stretched sideways to the
// bar's length, so its finish is all in its rows: every column alike, or
// stretching smears it; a gilt rim top and foot whose outer rows read as
// an edge against the tube, darker or golder than its middle; and inside
// the rim a rounded tube, lit at the top and falling off to a darker foot,
// not one flat band of colour.
TEST_F(RingArt, ProgressBarIsAFinishedGaugeAtAnyLength) {
    ringGame->progress = 1.0f;
    pt::ClearDrawCalls();
    ringGame->Draw(1);
    const std::vector<Placed> bars = DrawsOf(ringGame->barImage);
    ASSERT_EQ(bars.size(), 1u);
    ASSERT_EQ(bars[0].call->sy, 1.0f) << "stretched only sideways";
    ASSERT_GT(bars[0].call->sx, 1.0f);

    const plat::PixmapPtr& bar = ringGame->barImage->frames.at(0);
    const int w = bar->width, h = bar->height;
    ASSERT_GE(h, 8) << "room for a rim and a tube";
    struct Shade {
        int r, g, b, a;
        double Light() const { return 0.3 * r + 0.59 * g + 0.11 * b; }
        bool Gold() const { return r >= 110 && r - b >= 50 && g - b >= 20; }
    };
    auto at = [&](int x, int y) {
        const uint32_t c = plat::ReadPixel(bar, x, y);
        return Shade{static_cast<int>((c >> 16) & 255), static_cast<int>((c >> 8) & 255), static_cast<int>(c & 255),
                     static_cast<int>(c >> 24)};
    };
    for (int y = 0; y < h; ++y) {
        EXPECT_EQ(at(0, y).a, 255) << "row " << y << ": solid, so the rim holds at the bar's own alpha";
        for (int x = 1; x < w; ++x) EXPECT_EQ(plat::ReadPixel(bar, x, y), plat::ReadPixel(bar, 0, y)) << x << ", " << y;
    }

    // The gilt: a gold row within the outer three at the top and at the foot.
    int topGilt = -1, footGilt = -1;
    for (int y = 0; y < 3; ++y)
        if (at(0, y).Gold()) topGilt = y;
    for (int y = h - 1; y >= h - 3; --y)
        if (at(0, y).Gold()) footGilt = y;
    EXPECT_GE(topGilt, 0) << "a gilt rim along the top";
    EXPECT_GE(footGilt, 0) << "a gilt rim along the foot";

    const Shade middle = at(0, h / 2);
    ASSERT_FALSE(middle.Gold()) << "the tube is not gilt";
    for (int y : {0, h - 1}) {
        const Shade edge = at(0, y);
        EXPECT_TRUE(edge.Light() <= middle.Light() - 40 || (edge.Gold() && edge.r - edge.b >= middle.r - middle.b + 50))
            << "row " << y << " (" << edge.r << ", " << edge.g << ", " << edge.b << ") against the middle ("
            << middle.r << ", " << middle.g << ", " << middle.b << ")";
    }

    // The tube between the rims: its brightest row in its upper half, a
    // clear step of light above its foot.
    const int tubeTop = topGilt + 1, tubeFoot = (footGilt < 0 ? h : footGilt) - 1;
    ASSERT_GT(tubeFoot - tubeTop, 3) << "a tube of some height between the rims";
    int brightest = tubeTop;
    for (int y = tubeTop; y <= tubeFoot; ++y)
        if (at(0, y).Light() > at(0, brightest).Light()) brightest = y;
    EXPECT_LT(brightest, (tubeTop + tubeFoot + 1) / 2) << "lit from above";
    EXPECT_GE(at(0, brightest).Light() - at(0, tubeFoot).Light(), 80) << "a darker foot";
    EXPECT_GE(at(0, (tubeTop + tubeFoot) / 2).Light() - at(0, tubeFoot).Light(), 25)
        << "the light falls off down the tube's lower half";
}


// Before the bar fills, its whole length shows as an empty track on the
// ground, where the full bar stands at progress 1, so the player sees how
// far the bar has to go.
TEST_F(RingArt, ProgressTrackShowsTheBarsWholeLengthBeforeItFills) {
    ringGame->progress = 1.0f;
    pt::ClearDrawCalls();
    ringGame->Draw(1);
    const std::vector<Placed> full = DrawsOf(ringGame->barImage);
    ASSERT_EQ(full.size(), 1u);
    const quill_test::layout::Rect bar = quill_test::layout::Covered(*full[0].call);
    const int left = static_cast<int>(std::lround(bar.x0)), right = static_cast<int>(std::lround(bar.x1));
    const int top = static_cast<int>(std::lround(bar.y0)), bottom = static_cast<int>(std::lround(bar.y1));
    ASSERT_GT(right - left, 100);

    ringGame->progress = 0.0f;
    pt::ClearDrawCalls();
    ringGame->Draw(1);
    for (const Placed& empty : DrawsOf(ringGame->barImage))
        ASSERT_EQ(empty.call->sx, 0.0f) << "no bar at all before it fills";
    const std::vector<Placed> grounds = DrawsOf(ringGame->backgroundImage);
    ASSERT_EQ(grounds.size(), 1u);
    ASSERT_EQ(grounds[0].left, 0);
    ASSERT_EQ(grounds[0].top, 0);
    const plat::PixmapPtr& ground = ringGame->backgroundImage->frames.at(0);
    auto light = [&](int x, int y) {
        const uint32_t c = plat::ReadPixel(ground, x, y);
        return 0.3 * ((c >> 16) & 255) + 0.59 * ((c >> 8) & 255) + 0.11 * (c & 255);
    };
    const quill_test::BarTrack track = quill_test::MeasureBarTrack(light, left, right, top, bottom);
    EXPECT_EQ(track.Faults(), "");
}

// The pendulum hangs from behind the ring: at any angle it swings to, none
// of it shows in the ring's hole. A pendulum pixel that is more than faintly
// there may fall on the ring's band (which hides it), or outside the ring;
// never on a pixel of the ring picture, inside its outer rim, that lets the
// board through (the hole, or the glow round the band).
TEST_F(RingArt, PendulumNeverShowsInTheRingsHole) {
    constexpr int kSeen = 24, kBand = 250;
    ringGame->pendulumAngle = 0.0f;
    Placed drawn;
    ASSERT_NO_FATAL_FAILURE(DrawTheRingUpright(drawn));
    std::vector<const pt::DrawCall*> pendulums;
    for (const pt::DrawCall& c : pt::DrawCalls())
        if (c.kind == pt::DrawCall::IMAGE && c.image == ringGame->pendulumImage.get()) pendulums.push_back(&c);
    ASSERT_EQ(pendulums.size(), 1u);
    const pt::DrawCall& pend = *pendulums[0];
    ASSERT_EQ(pend.xy.size(), 8u);
    ASSERT_EQ(pend.rotation, 0.0f);
    const plat::PixmapPtr& ring = ringGame->ringImage->frames.at(0);
    const plat::PixmapPtr& bob = ringGame->pendulumImage->frames.at(0);
    const double rcx = drawn.left + ring->width / 2.0, rcy = drawn.top + ring->height / 2.0;
    const double outer = ring->width / 2.0 - 14;  // inside the glow: the band's outer rim and what it holds
    // The widest swing the game gives the pendulum is 30 degrees each way.
    for (int deg = -30; deg <= 30; ++deg) {
        const double a = deg * M_PI / 180, ca = std::cos(a), sa = std::sin(a);
        int shows = 0, firstX = 0, firstY = 0;
        for (int v = 0; v < bob->height; ++v)
            for (int u = 0; u < bob->width; ++u) {
                if (Alpha(bob, u, v) < kSeen) continue;
                // Where the upright picture puts the pixel, from the corners
                // drawn, about the pivot the picture swings on.
                const double fu = (u + 0.5) / bob->width, fv = (v + 0.5) / bob->height;
                const double ox = pend.xy[0] + fu * (pend.xy[2] - pend.xy[0]) + fv * (pend.xy[6] - pend.xy[0]) - pend.x;
                const double oy = pend.xy[1] + fu * (pend.xy[3] - pend.xy[1]) + fv * (pend.xy[7] - pend.xy[1]) - pend.y;
                const double sx = pend.x + ox * ca - oy * sa, sy = pend.y + ox * sa + oy * ca;
                if (std::hypot(sx - rcx, sy - rcy) >= outer) continue;
                const int rx = static_cast<int>(std::floor(sx)) - drawn.left;
                const int ry = static_cast<int>(std::floor(sy)) - drawn.top;
                if (Alpha(ring, rx, ry) >= kBand) continue;
                if (shows++ == 0) firstX = static_cast<int>(sx), firstY = static_cast<int>(sy);
            }
        EXPECT_EQ(shows, 0) << "at " << deg << " degrees " << shows << " px of the pendulum show in the ring's hole,"
                            << " the first at " << firstX << ", " << firstY;
    }
}

}  // namespace

// The intro sheets' picture of the ring game draws the pendulum's swing
// faint to either side. Its faint strings are seen to hang from one pin:
// followed up, the left and the right string end where they meet, not on
// the ring's rim apart from each other, which read as tied to the ring's
// edge. A faint string's pixel: a warm, thin veil (alpha kFaintLow to
// kFaintHigh) with no solid pixel within kClear.
TEST_F(RingArt, TheIntroPendulumsFaintSwingHangsFromOnePin) {
    constexpr int kFaintLow = 40, kFaintHigh = 120, kSolid = 200, kClear = 2;
    constexpr int kMeet = 10;  // px between the two strings' visible tops
    const plat::PixmapPtr p = Pixels("gfx/info/icon-ring.png");
    ASSERT_TRUE(p);
    auto px = [&](int x, int y) { return plat::ReadPixel(p, x, y); };
    const int mid = p->width / 2;
    struct Top {
        int x = -1, y = 1 << 20;
    } tops[2];
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const uint32_t c = px(x, y);
            const int a = static_cast<int>(c >> 24), r = (c >> 16) & 255, b = c & 255;
            if (a < kFaintLow || a > kFaintHigh || r - b < 40 || x == mid) continue;
            bool nearSolid = false;
            for (int dy = -kClear; dy <= kClear && !nearSolid; ++dy)
                for (int dx = -kClear; dx <= kClear && !nearSolid; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    nearSolid = nx >= 0 && ny >= 0 && nx < p->width && ny < p->height &&
                                static_cast<int>(px(nx, ny) >> 24) >= kSolid;
                }
            if (nearSolid) continue;
            Top& t = tops[x < mid ? 0 : 1];
            if (y < t.y) t = {x, y};
        }
    ASSERT_GE(tops[0].x, 0) << "a faint string on the left";
    ASSERT_GE(tops[1].x, 0) << "a faint string on the right";
    EXPECT_LE(std::hypot(tops[1].x - tops[0].x, tops[1].y - tops[0].y), kMeet)
        << "the left string is seen from (" << tops[0].x << ", " << tops[0].y << "), the right from (" << tops[1].x
        << ", " << tops[1].y << ")";
}
