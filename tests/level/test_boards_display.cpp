// Boards of every outline the quest and the free modes use, each on the
// real device (SDL's offscreen driver) in the play loop's order over its
// own stage picture, with runes strewn over its lower rows and its boss, if
// it has one: saved as test-output/board-frame-NAME.png for a person to look
// over side by side, the frame above all. The square boards of the first
// stage, the boss board of stage one, the boards of two halves, the ring, the
// notched and the cut-cornered ones, boss boards on the starred velvet, time
// attack boards (one of two halves) and an endless board.
#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "core/delta_time.h"
#include "core/globals.h"
#include "level/bosses.h"
#include "level/level.h"
#include "level/spheres.h"
#include "level/timer.h"
#include "modes/scene.h"
#include "pieces/blocks.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "platform/time.h"
#include "tests/support/display_test.h"
#include "tests/support/play_world.h"

namespace {

using namespace quill_display;

class BoardsDisplay : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (HasFatalFailure()) return;
        quill_test::MakePlayWorld();
        delta = 1.0;
    }
    void TearDown() override {
        quill_test::DropPlayWorld();
        DisplayTest::TearDown();
    }
};

TEST_F(BoardsDisplay, EveryOutlineWithItsFrame) {
    quill_test::LoadPlayPictures();
    blocks->loadSfx();
    board->loadSfx();
    level->loadSfx();
    for (const char* name : {"level_00", "level_01", "level_07", "level_30", "level_38", "level_14", "level_42",
                             "level_51", "level_75", "level_70", "level_82", "level_90", "level_24", "level_105",
                             "timed_01", "timed_07", "endless_03"}) {
        SCOPED_TRACE(name);
        const std::string file = std::string(name) + ".tsc";
        const bool free = file.rfind("level_", 0) != 0;
        gameState = 1;
        level->Set(file);
        ASSERT_EQ(level->TryLoad(free ? 1 : 0), 1);
        level->loadGfx();
        board->createBoardImage(1);
        ASSERT_NE(board->boardImage, nullptr);
        timeManager->Reset(0);
        board->lastPetrifyTime = plat::MilliSecs();
        quill_test::StrewLowerRows(plat::MilliSecs());
        blocks->heldBlock = blocks->_buildNextBlock();
        magicSphere->emitter.chance = -1;
        plat::PixmapPtr frame;
        for (int f = 0; f < 30; ++f) {
            plat::Cls();
            modes::PlayScene();
            if (f == 29) frame = plat::GrabPixmap(0, 0, 800, 600);
            plat::Flip(-1);
        }
        ASSERT_TRUE(frame);
        Save(frame, "board-frame-" + std::string(name) + ".png");
        // The frame is drawn: the row of cells just above the board's top
        // left cell is not the stage picture alone but dark wood and gold.
        EXPECT_GT(Colours(frame, board->originX, board->originY - board->cellSize, board->cellSize, board->cellSize).size(),
                  10u);
    }
}

}  // namespace
