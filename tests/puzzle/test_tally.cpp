// The tally: its arithmetic on every path (counted out, cut short during the
// pieces or the hints, quest or free play), its phases, and a close request.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "puzzle_test_util.h"
#include "support/scroll_text.h"

namespace {

namespace pt = plat::testing;

struct TallyCase {
    int pieces;       // columns x 1
    int hints;
    int freePlay;
    int clickPhase;   // besides phase 6: clicked on every frame of this phase (0 none)
    int shownAtEnd;   // the "Points:" row when the scroll closes
    int bankAtEnd;    // the banked total, which starts at 1000
    bool hintsCounted;  // phase 5 counted hints one by one
};

class TallyPaths : public PuzzleTest, public ::testing::WithParamInterface<TallyCase> {};

TEST_P(TallyPaths, EndWithFiftyAPieceLessFiftyAHint) {
    const TallyCase c = GetParam();
    points->pointsTotal = 1000;
    puzzle->Create("", c.pieces, 1);
    puzzle->hintsUsed = c.hints;
    std::set<int> phases;
    int lowestHints = c.hints;
    int flips = 0;
    pt::OnFlip([&](int) {
        const auto& t = puzzle->tally;
        phases.insert(t.phase);
        if (t.phase == 5 && t.hintsLeft < lowestHints && t.hintsLeft > 0) lowestHints = t.hintsLeft;
        if (t.phase == 6 || (c.clickPhase != 0 && t.phase == c.clickPhase)) pt::ClickMouse(plat::MOUSE_LEFT);
        if (++flips > 5000) pt::RequestTerminate();  // a tally that never ends fails, not hangs
    });
    ASSERT_EQ(puzzle->summary(nullptr, nullptr, nullptr, c.freePlay), 0);
    const auto& t = puzzle->tally;
    EXPECT_EQ(t.phase, 10);
    EXPECT_EQ(t.piecesLeft, 0);
    EXPECT_EQ(t.hintsLeft, 0);
    EXPECT_EQ(t.shownPoints, c.shownAtEnd);
    EXPECT_EQ(points->pointsTotal, c.bankAtEnd);
    EXPECT_EQ(t.opening, 0);
    EXPECT_EQ(t.rollerAlpha, 0.0f);
    EXPECT_EQ(phases.count(4) != 0, c.clickPhase != 3) << "a click while the pieces count skips the pause";
    EXPECT_EQ(lowestHints < c.hints, c.hintsCounted);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TallyPaths,
    ::testing::Values(
        // Counted out, then the click on "Click to continue".
        TallyCase{6, 0, 0, 0, 1000 + 300, 1300, false},
        TallyCase{6, 2, 0, 0, 1000 + 200, 1200, true},
        // Cut short by a click while the pieces count: both rows go to 0 at once.
        TallyCase{8, 3, 0, 3, 1000 + 250, 1250, false},
        // Cut short while the hints count (the first hint goes in the frame
        // the count begins, before any click can be seen).
        TallyCase{4, 3, 0, 5, 1000 + 50, 1050, true},
        // More hints than pieces: the count ends below where it began.
        TallyCase{2, 5, 0, 0, 1000 - 150, 850, true},
        // Free play counts from 0 and banks nothing; a negative count shows as such.
        TallyCase{6, 1, 1, 0, 250, 1000, false},
        TallyCase{2, 5, 1, 3, -150, 1000, false}));

// A whole tally with fonts of real heights: every word is written within
// the scroll's margin, and the "Hints:" row (y 275) from the first frame,
// with the band still closed and the rollers fading in over it.
TEST_F(PuzzleTest, EveryWordIsWrittenWithinTheScrollsMargin) {
    puzzle->Create("", 3, 1);
    puzzle->hintsUsed = 1;
    const plat::Image* sheet = quill_test::scroll::GiveSheetAndFonts({{4000, 24}, {4001, 40}, {4005, 16}});
    const plat::FontPtr fontA = data->GetTTFont(4000), fontB = data->GetTTFont(4001);
    ASSERT_TRUE(fontA && fontB && data->GetTTFont(4005));
    int flips = 0, lines = 0;
    std::vector<std::string> stray;
    std::set<std::string> words, closed;
    pt::OnFlip([&](int) {
        const auto check = quill_test::scroll::LinesByTheMargin(pt::DrawCalls(), sheet);
        lines += check.lines;
        stray.insert(stray.end(), check.stray.begin(), check.stray.end());
        for (const auto& call : pt::DrawCalls())
            if (call.kind == pt::DrawCall::TEXT) {
                words.insert(call.text);
                if (puzzle->tally.phase == 0) closed.insert(call.text);
            }
        pt::ClearDrawCalls();
        if (puzzle->tally.phase == 6) pt::ClickMouse(plat::MOUSE_LEFT);
        if (++flips > 5000) pt::RequestTerminate();
    });
    pt::ClearDrawCalls();
    ASSERT_EQ(puzzle->summary(nullptr, fontA, fontB, 1), 0);
    for (const char* w : {"Well done!", "Puzzles:", "Hints:", "Clicks:", "Time:", "Points:", "Click to continue"})
        EXPECT_TRUE(words.count(w)) << "never written: " << w;
    EXPECT_EQ(closed, (std::set<std::string>{"Hints:", "1"})) << "written with the band closed";
    EXPECT_GT(lines, 0);
    EXPECT_TRUE(stray.empty()) << stray.size() << " stray lines, the first " << stray.front();
}

// Each line shows from the opening the scroll's margin gives it, and "Well
// done!" is measured and written in the title font (fontB), not in the
// rows' font that is in force around it: a line of the title's height,
// centred on x 400 by the title font's width.
TEST_F(PuzzleTest, TheScrollShowsItsLinesAsItOpensWithTheTitleInItsOwnFont) {
    puzzle->Create("", 3, 1);
    quill_test::scroll::GiveSheetAndFonts({{4000, 24}, {4001, 40}, {4005, 16}});
    const plat::FontPtr fontA = data->GetTTFont(4000), fontB = data->GetTTFont(4001);
    std::vector<std::string> gone;
    const auto first = quill_test::scroll::FirstShown(
        [&](int opening) {
            puzzle->tally.opening = opening;
            puzzle->DrawTally(nullptr, fontA, fontB);
        },
        &gone);
    const std::map<int, int> expected = {{180, 71}, {240, 11}, {275, 0}, {310, 1},
                                         {345, 36}, {380, 71}, {430, 121}};
    EXPECT_EQ(first, expected);
    EXPECT_TRUE(gone.empty()) << gone.front();

    const int titleHeight = quill_test::scroll::LineHeight(4001);
    ASSERT_NE(titleHeight, quill_test::scroll::LineHeight(4000));
    plat::SetImageFont(fontB);
    const float titleX = static_cast<float>(400 - plat::TextWidth("Well done!") / 2);
    plat::SetImageFont(fontA);  // the rows' font, in force before the tally draws
    puzzle->tally.opening = 155;
    pt::ClearDrawCalls();
    puzzle->DrawTally(nullptr, fontA, fontB);
    int titles = 0;
    for (const auto& call : pt::DrawCalls())
        if (call.kind == pt::DrawCall::TEXT && call.text == "Well done!") {
            ++titles;
            EXPECT_EQ(call.h, static_cast<float>(titleHeight));
            EXPECT_EQ(call.x, titleX);
            EXPECT_EQ(call.y, 180.0f);
        }
    EXPECT_EQ(titles, 1);
}

TEST_F(PuzzleTest, ACloseRequestStopsTheTallyWithThePointsBankedOnce) {
    points->pointsTotal = 100;
    puzzle->Create("", 4, 1);
    pt::OnFlip([&](int) {
        if (puzzle->tally.phase == 3) pt::RequestTerminate();
    });
    EXPECT_EQ(puzzle->summary(nullptr, nullptr, nullptr, 0), 1);
    EXPECT_EQ(points->pointsTotal, 300);
}

}  // namespace
