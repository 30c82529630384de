// The score panel's Menu button under real taps in the quest's play frame:
// where it begins and ends.
#include "tests/modes/modes_test_util.h"

#include <gtest/gtest.h>

#include "support/edge_taps.h"

namespace {

class ScorePanelTaps : public ModesTest {};

// The panel at (31, 352) draws the button's picture, 62 by 20, at (71, 545);
// the button takes x 71..133 and y 545..565. A tap on its edge pixels opens
// the pause menu, one just beyond them does not.
TEST_F(ScorePanelTaps, TheMenuButtonTakesATapOnItsEdgePixelsAndNotBeyond) {
    SetUpLevel(0);
    TQuestPlay play;
    play.Start(0);
    UntilShown(play);
    ASSERT_EQ(points->x, 31);
    ASSERT_EQ(points->y, 352);
    for (const EdgeTap& t : EdgeTaps(71, 133, 545, 565)) {
        SCOPED_TRACE(t.where);
        menu = FakeMenuWindow{};
        MenuAnswers(TInGameMenu::kResume, 0);
        plat::testing::AdvanceTime(kPageLeaveMs);
        plat::testing::SetMouse(t.x, t.y);
        plat::testing::ClickMouse(plat::MOUSE_LEFT);
        ASSERT_EQ(play.Frame(), TQuestPlay::kGoOn);
        EXPECT_EQ(!menu.pages.empty(), t.inside);
    }
}

}  // namespace
