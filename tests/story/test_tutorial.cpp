// The help pages: the close area, the lengths of the demonstrations'
// cycles, where the circling runes and the boss page's cells are drawn, and
// the board's cell size given back on every way out of either page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/board.h"
#include "core/mouse.h"
#include "modes/pause_menu.h"
#include "platform/app.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/testing.h"
#include "story/story_hookup.h"
#include "story/tutorial.h"
#include "story_test_util.h"
#include "support/edge_taps.h"

namespace {

using plat::testing::DrawCall;

// Fixture for both help pages, with a helper that picks out where a given rune's picture was
// drawn.
class Tutorial : public StoryTest {
protected:
    // The draws of a rune's 40-pixel picture, as (x, y).
    static std::vector<std::pair<float, float>> RuneDraws(int id, const std::function<bool(float, float)>& where) {
        // Draws are matched by image pointer, so this must be the very image object the page draws
        // with; the rune is looked up by its id written as a string.
        const plat::Image* image = razod->_findRuneByID(std::to_string(id))->image40.get();
        std::vector<std::pair<float, float>> out;
        // Walks the recorded calls in order, so the pairs come back in draw order and the expected
        // lists in the tests depend on that order.
        for (const DrawCall& c : plat::testing::DrawCalls())
            if (c.kind == DrawCall::IMAGE && c.image == image && where(c.x, c.y)) out.emplace_back(c.x, c.y);
        return out;
    }
};

TEST_F(Tutorial, TheCloseAreaHoldsItsXEdgesAndNotItsYEdges) {
    struct Case {
        int x, y, over;
    };
    // The first four are the rectangle's corner pixels, x 370 and 433 with y 571 and 593, all
    // counted as over; the last four sit one pixel outside each side and are not.
    const Case cases[] = {{370, 571, 1}, {433, 571, 1}, {370, 593, 1}, {433, 593, 1},
                          {369, 580, 0}, {434, 580, 0}, {400, 570, 0}, {400, 594, 0}};
    for (const Case& c : cases) {
        PointAt(c.x, c.y);
        // Each page is reset before its update, so overPlay reflects only the pointer's present
        // position.
        tutorial->ResetMain();
        tutorial->Update();
        EXPECT_EQ(tutorial->overPlay, c.over) << "main page at " << c.x << ", " << c.y;
        tutorial->ResetBoss();
        // The boss page is checked against the same rectangle through its own update.
        tutorial->update2();
        EXPECT_EQ(tutorial->overPlay, c.over) << "boss page at " << c.x << ", " << c.y;
    }
}

// A tap closes either page on the close area's edge pixels and not beyond.
TEST_F(Tutorial, ATapOnTheCloseAreasEdgePixelsClosesThePageAndOneBeyondDoesNot) {
    // Runs every edge tap against the main page and then the boss page.
    for (bool boss : {false, true}) {
        for (const EdgeTap& t : EdgeTaps(370, 433, 571, 593)) {
            SCOPED_TRACE(std::string(boss ? "boss page " : "main page ") + t.where);
            // Each run starts from cell size 32, so a page that leaves the size changed shows up
            // in the next run.
            board->cellSize = 32;
            int flips = 0;
            plat::testing::OnFlip([&](int) {
                ++flips;
                // The tap lands on the fifth frame, once the page is up and taking input.
                if (flips == 5) {
                    plat::testing::SetMouse(t.x, t.y);
                    plat::testing::ClickMouse(plat::MOUSE_LEFT);
                }
                // Escape on frame 30 ends a page that ignored the tap, so every run returns and a
                // close before frame 30 can only come from the tap.
                if (flips == 30) plat::testing::TapKey(plat::KEY_ESCAPE);  // a tap that missed
            });
            // Both pages return 0 whether the tap or Escape closed them.
            EXPECT_EQ(boss ? tutorial->show2(1) : tutorial->show(1), 0);
            plat::testing::OnFlip(nullptr);
            EXPECT_EQ(flips < 30, t.inside) << "closed after " << flips << " frames";
            // The clock moves on by kPageLeaveMs and the pointer is parked at 0, 0 before the next
            // run.
            plat::testing::AdvanceTime(kPageLeaveMs);
            plat::testing::SetMouse(0, 0);
            ClearLists();
        }
    }
}

// What one frame of a page did, as a number (0: nothing worth noting).
using Probe = std::function<int(const TTutorial& before, const TTutorial& after, int comets, int sparks, int rings)>;

// One row of the cycle table: which page to run, for how many frames, and the probe that turns
// each frame into a number.
struct CycleCase {
    std::string name;
    bool boss;
    int frames;
    Probe probe;
    std::vector<std::pair<int, int>> expected;  // (frame, value) of every frame with a value
};

// Each case runs a fresh page one frame at a time and compares the frames where its probe gave a
// non-zero value.
TEST_F(Tutorial, CycleLengthsAtSixtyFramesASecond) {
    std::vector<std::pair<int, int>> sparkFrames;
    // 307..373 inclusive is 67 frames of 24 sparks each.
    for (int f = 307; f <= 373; ++f) sparkFrames.emplace_back(f, 24);
    // The second sparkle window starts 540 frames after the first (847 = 307 + 540), one boss
    // cycle later.
    for (int f = 847; f <= 913; ++f) sparkFrames.emplace_back(f, 24);
    // For example the first row expects demoState to change to 2 on frame 290 and back to 1 on
    // frame 580, and no other change in 600 frames.
    const CycleCase cases[] = {
        {"the upper demonstration restarts with the other variant every 290 frames", false, 600,
         [](const TTutorial& b, const TTutorial& a, int, int, int) { return a.demoState != b.demoState ? a.demoState : 0; },
         {{290, 2}, {580, 1}}},
        {"bursts: the upper row's and the lower ones on frame 189, the column's and the lower ones 290 later", false,
         600, [](const TTutorial&, const TTutorial&, int comets, int, int) { return comets; },
         {{189, 14}, {479, 15}}},
        {"the circling runes turn once in 236 frames", false, 600,
         [](const TTutorial& b, const TTutorial& a, int, int, int) {
             // Counts the frames on which orbitAngle arrives at 2; frames 1, 237 and 473 are 236
             // apart.
             return a.orbitAngle == 2 && b.orbitAngle != 2 ? 1 : 0;
         },
         {{1, 1}, {237, 1}, {473, 1}}},
        {"the sample spheres ring when full, once in 321 frames", false, 700,
         [](const TTutorial&, const TTutorial&, int, int, int rings) { return rings; }, {{201, 2}, {522, 2}}},
        {"the sample spheres start again after 321 frames", false, 700,
         [](const TTutorial& b, const TTutorial& a, int, int, int) {
             // Counts the frames on which the first sphere's fill drops from above zero back to
             // zero: frames 321 and 642.
             return a.sphereFill[0] == 0.0f && b.sphereFill[0] > 0.0f ? 1 : 0;
         },
         {{321, 1}, {642, 1}}},
        {"the boss page sparkles from frame 307 to 373", true, 1100,
         [](const TTutorial&, const TTutorial&, int, int sparks, int) { return sparks; }, sparkFrames},
        {"the boss page's volley leaves on frame 374", true, 1100,
         [](const TTutorial&, const TTutorial&, int comets, int, int) { return comets; }, {{374, 14}, {914, 14}}},
        {"the boss page starts again every 540 frames", true, 1100,
         [](const TTutorial& b, const TTutorial& a, int, int, int) {
             // cellFade[15] is the last cell, the same one the boss fade test moves the boss's
             // alpha with.
             return a.cellFade[15] == 0.0f && b.cellFade[15] > 0.0f ? 1 : 0;
         },
         {{540, 1}, {1080, 1}}},
    };
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTutorial page;
        // Set before the reset so every case starts with the same slide angle.
        page.slideAngle = 0;
        if (c.boss) page.ResetBoss();
        else page.ResetMain();
        // One unit of delta per frame, so the expected counts are counts of frames.
        delta = 1.0;
        std::vector<std::pair<int, int>> seen;
        for (int frame = 1; frame <= c.frames; ++frame) {
            // Copied before the step so each probe can compare the state before and after one
            // frame.
            const TTutorial before = page;
            // The lists are emptied each frame, so the counts handed to the probe are only what
            // this frame added.
            ClearLists();
            if (c.boss) {
                page.update2();
            } else {
                page.Update();
                // Only the main page is also drawn, so anything its Draw adds to the lists is
                // counted in that frame; the boss page is only updated.
                page.Draw();
            }
            // The demonstration runes' sparks of the main page are not counted.
            const int value = c.probe(before, page, cometList->Count(), SparkList->Count(), ringEmiterList->Count());
            // Frames with a zero value are left out, so each expected list names only the frames
            // where something happened.
            if (value != 0) seen.emplace_back(frame, value);
        }
        EXPECT_EQ(seen, c.expected);
    }
}

// After ResetMain the gauge sits at 29 and steps down by one only once more than 20 ms have passed
// since its last step.
TEST_F(Tutorial, TheGaugeStepsOnlyAfterItsPeriodHasPassed) {
    tutorial->ResetMain();
    EXPECT_EQ(tutorial->gaugeFrame, 29);
    plat::testing::AdvanceTime(20);
    tutorial->Update();
    EXPECT_EQ(tutorial->gaugeFrame, 29) << "exactly 20 ms is not past the period";
    plat::testing::AdvanceTime(1);
    tutorial->Update();
    EXPECT_EQ(tutorial->gaugeFrame, 28);
    // 29 steps of 21 ms: 28 of them take it from 28 down to 0, and the 29th finds it at 0 and
    // turns it to rising instead of going below.
    for (int i = 0; i < 29; ++i) {
        plat::testing::AdvanceTime(21);
        tutorial->Update();
    }
    EXPECT_EQ(tutorial->gaugeFrame, 0);
    EXPECT_EQ(tutorial->gaugeRising, 1) << "the clamped step turns the gauge";
    // At the bottom the wait is longer: 500 ms after the turn it is still 0.
    plat::testing::AdvanceTime(500);
    tutorial->Update();
    EXPECT_EQ(tutorial->gaugeFrame, 0);
    // One more millisecond, 501 in all, and it steps up to 1.
    plat::testing::AdvanceTime(1);
    tutorial->Update();
    EXPECT_EQ(tutorial->gaugeFrame, 1);
}

// With cells of 40, the first rune stays at (120, 60) and the second one's places move with the
// angle: right and then down at 0, down and then left at 90, left and then up at 180, up and then
// right at 270.
TEST_F(Tutorial, TheCirclingRunesTurnAboutTheirFirstCell) {
    struct Case {
        int angle;
        std::vector<std::pair<float, float>> places;
    };
    // A y a hair below a whole number truncates: 99 and 59, not 100 and 60.
    const Case cases[] = {{0, {{120, 60}, {160, 60}, {160, 99}}},
                          {90, {{120, 60}, {120, 100}, {80, 99}}},
                          {180, {{120, 60}, {80, 60}, {80, 20}}},
                          {270, {{120, 60}, {120, 20}, {160, 20}}},
                          {360, {{120, 60}, {160, 59}, {160, 99}}}};
    // A cell size of 40 gives the 40-pixel spacing in the expected places.
    board->cellSize = 40;
    for (const Case& c : cases) {
        tutorial->orbitAngle = c.angle;
        // Both tick counts are fixed at 150 so that only orbitAngle differs between cases.
        tutorial->lowerTicks = 150;
        tutorial->slideTicks = 150;
        plat::testing::ClearDrawCalls();
        tutorial->Draw();
        // Keeps only draws in the upper-left corner, so the same runes drawn elsewhere on the page
        // are not counted.
        const auto near = [](float x, float y) { return x <= 170 && y <= 110; };
        // Rune 1's draws come first and rune 2's after, which is the order the expected lists use.
        std::vector<std::pair<float, float>> drawn = RuneDraws(1, near);
        for (const auto& p : RuneDraws(2, near)) drawn.push_back(p);
        EXPECT_EQ(drawn, c.places) << "angle " << c.angle;
    }
}

// Cell alpha follows each cell's own value up to 1, then 3 less the value once fading; the boss
// stays at 1 while filling and then follows the last cell, so last 2.5 gives the boss 0.5, first
// 2.2 gives 0.8, and 3.8 clamps to 0.
TEST_F(Tutorial, TheBossPageFadesItsCellsByTheLastOne) {
    struct Case {
        std::string name;
        float all, first, last;
        float bossAlpha, firstAlpha, lastAlpha;
    };
    const Case cases[] = {
        {"all 0: the boss only", 0, 0, 0, 1, 0, 0},
        {"filling: each cell at its own value", 1.7f, 0.1f, 2.0f, 1, 0.1f, 1},
        {"fading: boss and cells at 3 less their value", 2.5f, 2.2f, 2.5f, 0.5f, 0.8f, 0.5f},
        {"faded out", 3.8f, 3.8f, 3.8f, 0, 0, 0},
    };
    board->cellSize = 40;
    // A picture of its own, so the boss's draw can be found by pointer.
    tutorial->sampleImage = plat::CreateImage(80, 80);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tutorial->cellFade.fill(c.all);
        tutorial->cellFade[0] = c.first;
        // The first and last cells are set apart from the rest so each one's alpha can be checked
        // on its own.
        tutorial->cellFade[15] = c.last;
        plat::testing::ClearDrawCalls();
        tutorial->draw2();
        float boss = -1;
        for (const DrawCall& d : plat::testing::DrawCalls())
            if (d.image == tutorial->sampleImage.get()) boss = d.alpha;
        EXPECT_NEAR(boss, c.bossAlpha, 1.0 / 255);
        // Builds a test for one exact position, since the two cells are told apart only by where
        // they are drawn.
        const auto at = [](float x, float y) { return [x, y](float cx, float cy) { return cx == x && cy == y; }; };
        const plat::Image* rune = razod->_findRuneByID("5")->image40.get();
        float first = -1, last = -1;
        for (const DrawCall& d : plat::testing::DrawCalls()) {
            if (d.image != rune) continue;
            // The two positions are 120 pixels apart on each axis, three cells of 40.
            if (at(280, 215)(d.x, d.y)) first = d.alpha;
            if (at(400, 335)(d.x, d.y)) last = d.alpha;
        }
        EXPECT_NEAR(first, c.firstAlpha, 1.0 / 255);
        EXPECT_NEAR(last, c.lastAlpha, 1.0 / 255);
    }
}

// The key and mouse hints pulse with the wave itself: in from nothing to full
// strength and out again, all three at one alpha. Then the same over a run of
// the page, where the wave's bottom really comes round.
TEST_F(Tutorial, TheKeyAndMouseHintsPulseFromNothingToFullStrength) {
    // The hint pictures are made here so their draws can be found by pointer.
    tutorial->mouseHintImage = plat::CreateImage(70, 96);
    tutorial->hintImages[0] = plat::CreateImage(124, 84);
    tutorial->hintImages[1] = plat::CreateImage(70, 96);
    const plat::Image* hints[3] = {tutorial->mouseHintImage.get(), tutorial->hintImages[0].get(),
                                   tutorial->hintImages[1].get()};
    // The alpha each hint was drawn at in the last Draw; -1 when not drawn.
    const auto hintAlphas = [&] {
        std::vector<float> alphas(3, -1.0f);
        for (const DrawCall& d : plat::testing::DrawCalls())
            for (size_t h = 0; h < 3; ++h)
                if (d.image == hints[h]) alphas[h] = d.alpha;
        return alphas;
    };
    tutorial->ResetMain();
    struct Case {
        float pulse, alpha;
    };
    // The largest float below 2, so the alpha 2 - pulse there is a tiny positive value rather than
    // 0.
    const float justBelowTwo = std::nextafter(2.0f, 0.0f);
    // Alpha rises with the pulse up to 1 and falls as 2 - pulse above it: 0.5 gives 0.5, 1.5 gives
    // 0.5 again.
    const Case cases[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {1.5f, 0.5f}, {justBelowTwo, 2.0f - justBelowTwo}};
    for (const Case& c : cases) {
        SCOPED_TRACE("hintPulse " + std::to_string(c.pulse));
        tutorial->hintPulse = c.pulse;
        plat::testing::ClearDrawCalls();
        tutorial->Draw();
        for (float a : hintAlphas()) EXPECT_FLOAT_EQ(a, c.alpha);
    }

    tutorial->ResetMain();
    // The run starts halfway up the wave.
    tutorial->hintPulse = 0.5f;
    delta = 1.0;
    float faintest = 2, brightest = -1;
    // 150 frames at one unit each are enough to reach both the top and the bottom of the wave.
    for (int frame = 0; frame < 150; ++frame) {
        plat::testing::ClearDrawCalls();
        tutorial->Update();
        tutorial->Draw();
        const std::vector<float> alphas = hintAlphas();
        // All three hints must share one alpha on every frame, and a missing hint's -1 breaks the
        // count.
        ASSERT_EQ(std::count(alphas.begin(), alphas.end(), alphas[0]), 3) << "frame " << frame;
        faintest = std::min(faintest, alphas[0]);
        brightest = std::max(brightest, alphas[0]);
    }
    EXPECT_LE(faintest, 0.02f) << "the wave's bottom, one step of 0.02 from nothing";
    EXPECT_GE(brightest, 0.98f);
}

// ---- the page loops ----------------------------------------------------------------------------------

enum class Exit { Escape, ClickClose, HoldClose, CloseRequest };

// One way out of a page: which page, the value passed as fromMenu, the exit taken on frame 30, and
// the result expected.
struct ExitCase {
    std::string name;
    bool boss;
    int fromMenu;
    Exit exit;
    int result;   // -1: the program ends
};

TEST_F(Tutorial, TheCellSizeComesBackOnEveryWayOut) {
    const ExitCase cases[] = {
        {"main page, Escape", false, 0, Exit::Escape, 0},
        {"main page, close area", false, 0, Exit::ClickClose, 0},
        {"main page, close area held", false, 0, Exit::HoldClose, 0},
        {"main page, close request", false, 0, Exit::CloseRequest, 1},
        {"main page from the menu, Escape", false, 1, Exit::Escape, 0},
        {"main page from the menu, close request", false, 1, Exit::CloseRequest, 1},
        {"boss page, Escape", true, 0, Exit::Escape, 0},
        {"boss page, close area", true, 0, Exit::ClickClose, 0},
        {"boss page, close area held", true, 0, Exit::HoldClose, 0},
        {"boss page, close request", true, 0, Exit::CloseRequest, -1},
        {"boss page from the menu, close request", true, 1, Exit::CloseRequest, -1},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        board->cellSize = 32;
        // sizeWhileUp holds the cell size seen at the latest flip, which is still within the
        // page's run.
        int flips = 0, sizeWhileUp = 0;
        plat::testing::OnFlip([&](int) {
            ++flips;
            sizeWhileUp = board->cellSize;
            // Every exit is taken on frame 30 and on no other frame.
            if (flips != 30) return;
            switch (c.exit) {
                case Exit::Escape: plat::testing::TapKey(plat::KEY_ESCAPE); break;
                case Exit::ClickClose:
                    // (433, 593) is the close area's lower right corner pixel.
                    plat::testing::SetMouse(433, 593);
                    plat::testing::ClickMouse(plat::MOUSE_LEFT);
                    break;
                case Exit::HoldClose:  // pressed as the pointer arrives, not let go while the page is up
                    plat::testing::SetMouse(433, 593);
                    // The button is pressed and left down; it is let go only after the page has
                    // closed.
                    plat::testing::PressMouse(plat::MOUSE_LEFT);
                    break;
                case Exit::CloseRequest: plat::testing::RequestTerminate(); break;
            }
        });
        // -2 differs from every expected result, -1 included, so a show call that never returns a
        // value cannot pass.
        int result = -2;
        bool ended = false;
        try {
            // On a close request the boss page throws EndRequested, while the main page returns 1.
            result = c.boss ? tutorial->show2(c.fromMenu) : tutorial->show(c.fromMenu);
        } catch (const plat::EndRequested&) {
            ended = true;
        }
        plat::testing::OnFlip(nullptr);
        // The page shows its board at cell size 40 up to its last frame.
        EXPECT_EQ(sizeWhileUp, 40);
        // Cell size 32 comes back on every way out, the thrown one included.
        EXPECT_EQ(board->cellSize, 32);
        if (c.result == -1) {
            EXPECT_TRUE(ended);
        } else {
            EXPECT_FALSE(ended) << "the main page leaves ending the program to its caller";
            EXPECT_EQ(result, c.result);
        }
        // The page is expected to close within 40 frames of the exit on frame 30.
        EXPECT_LT(flips, 30 + 40) << "closed soon after";
        // The held button from the HoldClose case is let go so it cannot carry into the next case.
        plat::testing::ReleaseMouse(plat::MOUSE_LEFT);
        plat::testing::SetMouse(0, 0);
        plat::AppTerminate();
        ClearLists();
    }
}

// The fades test no input: a tap on the close area made while a page fades
// in from black is dropped, and the page stays until it is closed.
TEST_F(Tutorial, ATapInTheFadeFromBlackIsDropped) {
    for (bool boss : {false, true}) {
        SCOPED_TRACE(boss ? "boss page" : "main page");
        board->cellSize = 32;
        int flips = 0;
        plat::testing::OnFlip([&](int) {
            ++flips;
            // Frame 3 falls within the fade from black, where the tap is to be dropped.
            if (flips == 3) {
                plat::testing::SetMouse(400, 580);
                plat::testing::ClickMouse(plat::MOUSE_LEFT);
            }
            // Escape on frame 100 ends the page, so the test cannot hang if the tap was dropped.
            if (flips == 100) plat::testing::TapKey(plat::KEY_ESCAPE);
        });
        const int result = boss ? tutorial->show2(0) : tutorial->show(0);
        plat::testing::OnFlip(nullptr);
        EXPECT_EQ(result, 0);
        EXPECT_GT(flips, 100) << "the page stayed until Escape";
        plat::testing::SetMouse(0, 0);
        ClearLists();
    }
}

// A close request lets the fades run: one in the fade from black is seen by
// the page loop's first frame, and the fade to black runs after it. Then the
// main page hands the end to its caller, the boss page ends the program.
TEST_F(Tutorial, ACloseRequestLetsTheFadesRunToTheirEnd) {
    // A request made on frame 3 leaves 12 or 13 frames of the fade in, then one page frame and 14
    // to 16 frames of the fade out, 27 to 30 frames in all.
    struct Case {
        const char* what;
        bool boss;
        int requestAt;
        int atLeast, atMost;  // frames after the request's
    } cases[] = {
        // About 15 frames each fade of 250 ms, and the page loop's one.
        {"main page, in the fade from black", false, 3, 12 + 1 + 14, 13 + 1 + 16},
        {"main page, on the page", false, 30, 1 + 14, 1 + 16},
        {"boss page, in the fade from black", true, 3, 12 + 1 + 14, 13 + 1 + 16},
        {"boss page, on the page", true, 30, 1 + 14, 1 + 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board->cellSize = 32;
        int flips = 0;
        plat::testing::OnFlip([&](int) {
            if (++flips == c.requestAt) plat::testing::RequestTerminate();
        });
        int result = -2;
        bool ended = false;
        try {
            result = c.boss ? tutorial->show2(0) : tutorial->show(0);
        } catch (const plat::EndRequested&) {
            ended = true;
        }
        plat::testing::OnFlip(nullptr);
        // Only the boss page ends the program itself.
        EXPECT_EQ(ended, c.boss);
        if (!c.boss) {
            // The main page hands the close request back as a result of 1.
            EXPECT_EQ(result, 1);
        }
        EXPECT_GE(flips - c.requestAt, c.atLeast);
        EXPECT_LE(flips - c.requestAt, c.atMost);
        // The cell size is given back on this path as well.
        EXPECT_EQ(board->cellSize, 32);
        ClearLists();
    }
}

// The second press of a double-click on the close area never reaches the
// screen the page goes back to; a later press does.
TEST_F(Tutorial, ADoubleClickOnTheCloseAreaNeverReachesTheScreenUnder) {
    struct Case {
        std::string name;
        bool boss;
        int fromMenu;
        int gapMs;
        int hits;  // the presses the screen under takes
    };
    const Case cases[] = {
        {"main page from the menu", false, 1, 120, 0},
        {"boss page from the menu", true, 1, 120, 0},
        {"main page, the second press just after its fade to black", false, 0, 120, 0},
        {"main page from the menu, a second press 400 ms on", false, 1, 400, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board->cellSize = 32;
        int flips = 0;
        // The time of the first press on the close area, read from the test clock.
        int64_t clickedAt = -1;
        plat::testing::OnFlip([&](int) {
            if (++flips != 30) return;
            plat::testing::SetMouse(400, 580);
            plat::testing::ClickMouse(plat::MOUSE_LEFT);
            clickedAt = plat::testing::Now();
        });
        const int result = c.boss ? tutorial->show2(c.fromMenu) : tutorial->show(c.fromMenu);
        plat::testing::OnFlip(nullptr);
        EXPECT_EQ(result, 0);
        ASSERT_GT(clickedAt, 0);
        // The second press, made where the first was, on the screen under.
        if (plat::testing::Now() < clickedAt + c.gapMs)
            plat::testing::AdvanceTime(clickedAt + c.gapMs - plat::testing::Now());
        plat::testing::ClickMouse(plat::MOUSE_LEFT);
        // Reads the mouse as the screen under the page would while it is shown.
        mouse->fetchFor(TMouse::Phase::kShown);
        // With a gap of 120 ms the second press is swallowed; with 400 ms it reaches the screen
        // under as one hit.
        EXPECT_EQ(mouse->leftHit, c.hits);
        plat::testing::AdvanceTime(kPageLeaveMs);
        plat::testing::SetMouse(0, 0);
        ClearLists();
    }
}

TEST_F(Tutorial, TheMainPageStaysShutWhenTheProfileSaysSo) {
    // With showTutorial at 0 the main page returns 0 at once: no frame is shown and no page
    // picture is loaded.
    profile["showTutorial"] = 0;
    board->cellSize = 32;
    EXPECT_EQ(tutorial->show(0), 0);
    EXPECT_EQ(plat::testing::FlipCount(), 0);
    EXPECT_EQ(tutorial->pageImage, nullptr);
    // With no profile reader at all the page also stays shut.
    modeLinks.getNumber = nullptr;  // no profile at all
    EXPECT_EQ(tutorial->show(1), 0);
    EXPECT_EQ(plat::testing::FlipCount(), 0);
}

TEST_F(Tutorial, TheMainPageTidiesUpAfterANormalCloseAndLeavesTheRestOnAClose) {
    for (bool terminate : {false, true}) {
        SCOPED_TRACE(terminate ? "close request" : "Escape");
        // A spark left on the list shows whether the page clears the spark list when it closes.
        TSpark::Create(nullptr, 1, 1, 1, 100, 0, 0, 0, 1, 0);
        // Writes the picture file so that the page has a play picture to load.
        WritePicture("gfx/gui/tut-play2.png", 64, 24);
        int flips = 0;
        plat::testing::OnFlip([&](int) {
            if (++flips == 20) {
                if (terminate) plat::testing::RequestTerminate();
                else plat::testing::TapKey(plat::KEY_ESCAPE);
            }
        });
        tutorial->show(1);
        plat::testing::OnFlip(nullptr);
        // After Escape the play picture is freed; after a close request it is still held.
        EXPECT_EQ(tutorial->playImage != nullptr, terminate) << "pictures freed only after a normal close";
        // Sparks are cleared only on the normal close.
        EXPECT_EQ(SparkList->IsEmpty(), !terminate);
        ClearLists();
    }
}

TEST_F(Tutorial, ThePauseMenuTurnsACloseRequestOnTheHelpPageIntoEndingTheProgram) {
    InstallStoryLinks();
    board->cellSize = 32;
    int flips = 0;
    plat::testing::OnFlip([&](int) {
        if (++flips == 10) plat::testing::RequestTerminate();
    });
    TInGameMenu menu;
    // Set to 0 first, so the 4 can only come from React.
    menu.result = 0;
    // Opening help from the pause menu with a close request on frame 10 leaves the menu's result
    // at 4 and the cell size back at 32.
    menu.React(TInGameMenu::kHelp);
    EXPECT_EQ(menu.result, 4);
    EXPECT_EQ(board->cellSize, 32);
}

}  // namespace
