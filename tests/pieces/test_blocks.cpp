// The block catalogue, the level's lists, dealing, turning, the held block's
// update and drawing, the next-block box and the freeze.
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "board/play_test_util.h"
#include "core/sound.h"
#include "platform/app.h"
#include "platform/rng.h"
#include "platform/text.h"

namespace {

// Each piece is a column,row pair inside the 4 by 4 cell grid, so Block2 is an L of three cells at
// (0,0), (1,0) and (0,1), and Blocks 3 and 4 are a row and a column of four. The later tests rely
// on these four shapes and on their ids '1' to '4'.
const char* kBlocks = R"(
List{
  Quantity=4
  Block1{ id='1' width=1 height=1 pieces=1 title='Dot' description='One cell' piece1=0,0 }
  Block2{ id='2' width=2 height=2 pieces=3 title='L' description='' piece1=0,0 piece2=1,0 piece3=0,1 }
  Block3{ id='3' width=4 height=1 pieces=4 title='I' description='' piece1=0,0 piece2=1,0 piece3=2,0 piece4=3,0 }
  Block4{ id='4' width=1 height=4 pieces=4 title='I' description='' piece1=0,0 piece2=0,1 piece3=0,2 piece4=0,3 }
}
)";

class BlocksTest : public PlayTest {
protected:
    // Every test starts with both settings files written and loaded and with the board cleared, so
    // blocks, board and the rune pictures are ready before the test body runs.
    void SetUp() override {
        PlayTest::SetUp();
        WriteFourRunePictures();
        // The files are written before loadRazodGfx and loadBlocksDef run, so both loaders find
        // razod.tsc and blocks.tsc.
        WriteSettings({{"razod.tsc", kFourRunes}, {"blocks.tsc", kBlocks}});
        razod->loadRazodGfx();
        blocks->loadBlocksDef();
        board->clearBoard();  // a full 15 x 15 board at 32 pixels, origin (240, 60)
    }

    // A held block, dealt and formed, with only the given shape and rune.
    void HoldReady(const std::string& shape, const std::string& rune = "1") {
        // Narrowing both lists to one shape and one rune makes the dealt block fully predictable
        // whatever the random seed.
        blocks->setAvailableBlocks(shape);
        blocks->setAvailableRazod(rune);
        blocks->buildNextBlock();
        // Forming takes fifteen updates and the sixteenth shows the block ready, as
        // ANewBlockFormsForFifteenDrawsThenShowsReady traces frame by frame, so sixteen is the
        // fewest updates that pass the assertion below.
        for (int n = 0; n < 16; ++n) blocks->updateBlock(-1, -1);
        ASSERT_EQ(blocks->blockReady, 1);
    }

    // The pointer over board cell (x, y), a few pixels inside it.
    static void PointAtCell(int x, int y) {
        // The 3-pixel margin keeps the pointer off the cell's edge, e.g. cell (4, 4) with origin
        // (240, 60) and size 32 gives the pixel (371, 191).
        PointAt(board->originX + x * board->cellSize + 3, board->originY + y * board->cellSize + 3);
    }
};

// Grids are indexed [column][row], so Grid({{1, 0}}) marks the cell one to the right of the
// anchor; every cell not listed stays 0.
TBlockGrid Grid(std::initializer_list<std::pair<int, int>> cells, int value = 1) {
    TBlockGrid g{};
    for (const auto& c : cells) g[c.first][c.second] = value;
    return g;
}

// ---- catalogue and lists ---------------------------------------------------------------

TEST_F(BlocksTest, CatalogueLoadsShapesInFileOrder) {
    ASSERT_EQ(blocks->blockDefs.size(), 4u);
    EXPECT_EQ(blocks->blocksFile, nullptr);  // released after loading
    // Lookup is by the id string from the file. The pointer kept here is compared after a second
    // load to show that lookups still return the first copy.
    const TBlockPtr l = blocks->_findBlockByID("2");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->cells, Grid({{0, 0}, {1, 0}, {0, 1}}));
    EXPECT_EQ(l->pieces, 3);
    EXPECT_EQ(blocks->blockDefs[0]->title, "Dot");
    EXPECT_EQ(blocks->blockDefs[0]->description, "One cell");
    // Ids are matched exactly: an id with a leading space finds nothing, and neither does an id
    // missing from the catalogue.
    EXPECT_EQ(blocks->_findBlockByID("9"), nullptr);
    EXPECT_EQ(blocks->_findBlockByID(" 2"), nullptr);
    // A second load appends a copy; lookups keep finding the first.
    blocks->loadBlocksDef();
    EXPECT_EQ(blocks->blockDefs.size(), 8u);
    EXPECT_EQ(blocks->_findBlockByID("2"), l);
}

TEST_F(BlocksTest, PiecesOutsideTheGridAreSkippedWithADiagnostic) {
    TBlocksManager m;
    ::testing::internal::CaptureStdout();
    m.loadBlocksFrom(TscFromText(
        "List{ Quantity=1 Block1{ id=7 width=2 height=2 pieces=4 piece1=1,1 piece2=4,0 piece3=0,-1 piece4=3,3 } }"));
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(m.blockDefs.size(), 1u);
    // The bound is the 4 by 4 grid, not the declared width and height. (3, 3) is kept although the
    // block says 2 by 2, while (4, 0) and (0, -1) are dropped and each one prints its key.
    EXPECT_EQ(m.blockDefs[0]->cells, Grid({{1, 1}, {3, 3}}));
    EXPECT_NE(out.find("List::Block1::piece2"), std::string::npos) << out;
    EXPECT_NE(out.find("List::Block1::piece3"), std::string::npos) << out;

    // A missing piece still stops the load, naming the key.
    TBlocksManager broken;
    // ADD_FAILURE only runs if loadBlocksFrom returns normally, so a load that does not throw
    // fails the test instead of passing silently.
    try {
        broken.loadBlocksFrom(TscFromText("List{ Quantity=1 Block1{ id=1 width=1 height=1 pieces=2 piece1=0,0 } }"));
        ADD_FAILURE() << "no error";
    } catch (const TSCError& e) {
        EXPECT_STREQ(e.what(), "The key List::Block1::piece2 does not exist");
    }
}

// Splitting happens at each single space. Two spaces in a row, or a leading or trailing space,
// produce empty ids, and empty text produces an empty list rather than a list holding one empty
// id.
TEST_F(BlocksTest, LevelListsSplitAtEverySpace) {
    struct Case {
        const char* text;
        std::vector<std::string> ids;
    } cases[] = {
        {"1 2 3 4", {"1", "2", "3", "4"}},
        {"1 1 2", {"1", "1", "2"}},  // repeats make an id likelier
        {"1  2", {"1", "", "2"}},
        {" 3 ", {"", "3", ""}},
        {"", {}},
    };
    // Both the rune list and the shape list go through the same splitting, so each case checks
    // both against the same expected ids.
    for (const Case& c : cases) {
        blocks->setAvailableRazod(c.text);
        blocks->setAvailableBlocks(c.text);
        EXPECT_EQ(blocks->availableRazod, c.ids) << "'" << c.text << "'";
        EXPECT_EQ(blocks->availableBlocks, c.ids) << "'" << c.text << "'";
    }
}

// availabilityProblem returns an empty string when a deal can succeed and otherwise a sentence
// naming the first list that cannot deal.
TEST_F(BlocksTest, ListsThatCannotDealAreNamedAndStopTheDeal) {
    struct Case {
        const char *runes, *shapes, *problem;
    } cases[] = {
        {"1 2", "1 2", ""},
        {"", "1", "the list of available runes (AvailableRazod) is empty"},
        {"1", "", "the list of available blocks (AvailableBlocks) is empty"},
        {"1", "1 8", "the available block \"8\" is not in blocks.tsc"},
        {"1", "1  2", "the available block \"\" is not in blocks.tsc"},
        // The board keeps only ids above 0; one such id among others is enough.
        {" ", "1", "the list of available runes (AvailableRazod) holds no rune id above 0 that a block could carry"},
        {"0 -2 x", "1",
         "the list of available runes (AvailableRazod) holds no rune id above 0 that a block could carry"},
        {"0  x 3", "1", ""},
    };
    // The lists are set fresh for each case, so no case depends on what the previous one left
    // behind.
    for (const Case& c : cases) {
        blocks->setAvailableRazod(c.runes);
        blocks->setAvailableBlocks(c.shapes);
        EXPECT_EQ(blocks->availabilityProblem(), c.problem);
    }
    blocks->setAvailableRazod("");
    blocks->setAvailableBlocks("1");
    // _buildNextBlock puts "Cannot deal a block: " in front of the same sentence
    // availabilityProblem gives, and throws instead of dealing from an empty list.
    try {
        blocks->_buildNextBlock();
        ADD_FAILURE() << "dealt from an empty list";
    } catch (const plat::RuntimeErrorException& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot deal a block: the list of available runes (AvailableRazod) is empty");
    }
    blocks->setAvailableRazod("1");
    blocks->setAvailableBlocks("8");
    // An unknown shape id stops the deal too, not only an empty list.
    EXPECT_THROW(blocks->_buildNextBlock(), plat::RuntimeErrorException);
}

// ---- dealing -------------------------------------------------------------------------------

TEST_F(BlocksTest, DealingDrawsTheShapeThenOneRunePerCellRowByRow) {
    // Stale rotation, angle, readiness and last ids are planted so the assertions after the loop
    // can show that a deal resets each of them. Rune 4 is listed twice, so it is drawn more often
    // than the others.
    blocks->setAvailableBlocks("2 3");
    blocks->setAvailableRazod("1 2 3 4 4");
    blocks->lastRazod = {7, 8, 9};
    blocks->curRotation = blocks->targetRotation = 2;
    blocks->turnAngle = 180;
    blocks->blockReady = 1;
    // (401, 125) lies in column 5, row 2: (401 - 240) / 32 and (125 - 60) / 32 both truncate down
    // to those cells.
    PointAt(240 + 5 * 32 + 1, 60 + 2 * 32 + 1);
    plat::testing::SetMouse(240 + 5 * 32 + 1, 60 + 2 * 32 + 1);

    // For each seed the expected block is rebuilt by hand from the same random sequence. The first
    // draw, Rand(0, 1), picks one of the two shapes, and then there is one Rand(0, 4) per filled
    // cell.
    for (int seed : {1, 2, 3, 99}) {
        plat::SeedRnd(seed);
        const std::string shapeId = blocks->availableBlocks[static_cast<size_t>(plat::Rand(0, 1))];
        const TBlockPtr shape = blocks->_findBlockByID(shapeId);
        TBlockGrid runes{};
        int last = 0;
        // Rows are the outer loop and columns the inner one, so the grids below only match if
        // _buildNextBlock draws its runes in exactly this row-by-row order.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                if (shape->cells[column][row] != 0)
                    last = runes[column][row] = plat::ToInt(blocks->availableRazod[static_cast<size_t>(plat::Rand(0, 4))]);
        const auto before = blocks->lastRazod;

        // Re-seeding with the same value hands _buildNextBlock the identical sequence of draws
        // that the expectation above used.
        plat::SeedRnd(seed);
        const TBlockPtr b = blocks->_buildNextBlock();
        EXPECT_EQ(b->cells, runes) << "seed " << seed;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_EQ(b->colors[i][j], runes[i][j]);  // rune n has colour n
        EXPECT_EQ(b->id, "");
        // The newest rune dealt goes to the front of lastRazod and the oldest entry drops off,
        // e.g. {7, 8, 9} becomes {last, 7, 8} on the first pass.
        EXPECT_EQ(blocks->lastRazod, (std::array<int32_t, 3>{last, before[0], before[1]}));
    }
    // These checks run after the last seed. Each deal rests the turn at 0, clears the ready flag
    // and fade, and takes the cell from the pointer at (5, 2).
    EXPECT_EQ(blocks->blockChanged, 1);
    EXPECT_EQ(blocks->cellX, 5);
    EXPECT_EQ(blocks->cellY, 2);
    EXPECT_EQ(blocks->curRotation, 0);
    EXPECT_EQ(blocks->targetRotation, 0);
    EXPECT_EQ(blocks->turnAngle, 0);
    EXPECT_EQ(blocks->blockReady, 0);
    EXPECT_FLOAT_EQ(blocks->fadeAlpha, 0.0f);
}

// Each case deals again, so the block queued by the previous case must become the held block and a
// new block must be queued and measured.
TEST_F(BlocksTest, TheQueuedBlockBecomesTheHeldOneAndTheNextIsMeasured) {
    struct Case {
        const char* shape;
        float w, h;  // most cells in one row, in one column
    } cases[] = {{"1", 1, 1}, {"2", 2, 2}, {"3", 4, 1}, {"4", 1, 4}};
    blocks->setAvailableRazod("1");
    for (const Case& c : cases) {
        blocks->setAvailableBlocks(c.shape);
        const TBlockPtr queued = blocks->nextBlock;
        blocks->buildNextBlock();
        // The fixture has not queued anything yet on the first pass, so the hand-over can only be
        // checked from the second case on.
        if (queued) {
            EXPECT_EQ(blocks->heldBlock, queued);
        }
        ASSERT_NE(blocks->nextBlock, nullptr);
        EXPECT_NE(blocks->nextBlock, blocks->heldBlock);
        EXPECT_FLOAT_EQ(blocks->nextBlockW, c.w) << c.shape;
        EXPECT_FLOAT_EQ(blocks->nextBlockH, c.h) << c.shape;
    }
}

// A queued block the level could not have dealt (queued by another level or
// mode) is dealt again from this level's lists and measured again for its
// box; a block it could deal stays. Nothing else of the blocks changes: the
// held block, its turn, its fade, the mouse cell and the last ids dealt are
// those of a restored game.
TEST_F(BlocksTest, AForeignQueuedBlockIsDealtAgainAndMeasuredAndNothingElseChanges) {
    // A separate manager with its own catalogue of lines of three and four, so a shape the level
    // does not deal can be queued deliberately.
    TBlocksManager m;
    m.loadBlocksFrom(TscFromText(
        "List{ Quantity=4"
        " Block1{ id='row3' width=3 height=1 pieces=3 piece1=0,0 piece2=1,0 piece3=2,0 }"
        " Block2{ id='column3' width=1 height=3 pieces=3 piece1=0,0 piece2=0,1 piece3=0,2 }"
        " Block3{ id='row4' width=4 height=1 pieces=4 piece1=0,0 piece2=1,0 piece3=2,0 piece4=3,0 }"
        " Block4{ id='column4' width=1 height=4 pieces=4 piece1=0,0 piece2=0,1 piece3=0,2 piece4=0,3 } }"));
    const TBlockGrid row3 = Grid({{0, 0}, {1, 0}, {2, 0}}), column3 = Grid({{0, 0}, {0, 1}, {0, 2}});
    const TBlockGrid row4 = Grid({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), column4 = Grid({{0, 0}, {0, 1}, {0, 2}, {0, 3}});
    struct Case {
        const char* what;
        const char* levelShape;
        TBlockGrid queued;
        int rune;
        bool kept;
        TBlockGrid dealt;  // the shape in the queue afterwards
        float w, h;
    } cases[] = {
        {"a line of four where only lines of three are dealt", "row3", row4, 1, false, row3, 3, 1},
        {"a column of four where only columns of three are dealt", "column3", column4, 1, false, column3, 1, 3},
        {"a rune the level never deals", "row3", row3, 2, false, row3, 3, 1},
        {"a block the level could deal", "row3", row3, 1, true, row3, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m.setAvailableBlocks(c.levelShape);
        m.setAvailableRazod("1");
        // The queued block is the case's shape multiplied by its rune, so every filled cell holds
        // the rune id, e.g. 2 for the case with the rune the level never deals.
        auto queued = std::make_shared<TBlock>();
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) queued->cells[i][j] = c.queued[i][j] * c.rune;
        m.nextBlock = queued;
        // The foreign block is measured first, so the box afterwards must reflect the block
        // actually queued. A line of four is measured 4 by 1, and after the block is dealt again
        // it must read 3 by 1.
        m.GetNextBlockWH();
        // Held block, turn, fade, cell, change flag and last ids are set to distinct non-default
        // values, so any of them that requeueForeignBlock touched would show in the checks below.
        auto held = std::make_shared<TBlock>();
        held->cells[0][0] = 1;
        m.heldBlock = held;
        m.curRotation = m.targetRotation = 2;
        m.turnAngle = 180;
        m.blockReady = 1;
        m.fadeAlpha = 1.0f;
        m.cellX = 5;
        m.cellY = 6;
        m.blockChanged = 0;
        m.lastRazod = {2, 3, 1};

        m.requeueForeignBlock();
        ASSERT_TRUE(m.nextBlock);
        // Pointer identity tells a kept block from one dealt again: only the block the level could
        // deal is still the very object queued.
        EXPECT_EQ(m.nextBlock == queued, c.kept);
        TBlockGrid shape{};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                // Each cell is reduced to filled or empty, so the comparison checks the shape
                // alone while the rune is checked cell by cell.
                shape[i][j] = m.nextBlock->cells[i][j] != 0 ? 1 : 0;
                if (m.nextBlock->cells[i][j] != 0) {
                    EXPECT_EQ(m.nextBlock->cells[i][j], 1) << "a rune the level deals";
                }
            }
        EXPECT_EQ(shape, c.dealt);
        EXPECT_FLOAT_EQ(m.nextBlockW, c.w) << "the box is centred for the block it shows";
        EXPECT_FLOAT_EQ(m.nextBlockH, c.h);

        EXPECT_EQ(m.heldBlock, held);
        EXPECT_EQ(m.curRotation, 2);
        EXPECT_EQ(m.targetRotation, 2);
        EXPECT_EQ(m.turnAngle, 180);
        EXPECT_EQ(m.blockReady, 1);
        EXPECT_FLOAT_EQ(m.fadeAlpha, 1.0f);
        EXPECT_EQ(m.cellX, 5);
        EXPECT_EQ(m.cellY, 6);
        EXPECT_EQ(m.blockChanged, 0);
        EXPECT_EQ(m.lastRazod, (std::array<int32_t, 3>{2, 3, 1}));
    }
}

// ---- geometry ---------------------------------------------------------------------------------

TEST(RotationOffsets, QuarterTurnsClockwise) {
    // Each quarter turn maps the cell offset (i, j) to (-j, i), with y growing downward. For
    // example, (2, 1) becomes (-1, 2), then (-2, -1), then (1, -2).
    struct Case {
        int r, i, j, dx, dy;
    } cases[] = {
        {0, 2, 1, 2, 1}, {1, 2, 1, -1, 2}, {2, 2, 1, -2, -1}, {3, 2, 1, 1, -2}, {1, 0, 3, -3, 0}, {3, 3, 0, 0, -3},
    };
    for (const Case& c : cases) {
        // Both outputs start at 99, so a value RotationOffset failed to write would show up as a
        // mismatch.
        int dx = 99, dy = 99;
        RotationOffset(c.r, c.i, c.j, dx, dy);
        EXPECT_EQ(dx, c.dx) << "r " << c.r << " (" << c.i << ", " << c.j << ")";
        EXPECT_EQ(dy, c.dy) << "r " << c.r << " (" << c.i << ", " << c.j << ")";
    }
}

TEST_F(BlocksTest, PixelsMapToCellsTruncatingTowardZero) {
    struct Case {
        int pixel, cell;
    } cases[] = {{240, 0}, {230, 0}, {209, 0}, {207, -1}, {271, 0}, {272, 1}, {719, 14}, {720, 15}};
    // getXR is (pixel - 240) / 32 truncated toward zero. So 209 gives -31 / 32 = 0 and 207 gives
    // -33 / 32 = -1, and 719 and 720 fall on either side of the last column's edge. getYR with
    // pixel - 180 lands on the same cells because the board's top is 180 pixels above its left
    // edge.
    for (const Case& c : cases) {
        EXPECT_EQ(blocks->getXR(c.pixel), c.cell) << c.pixel;
        EXPECT_EQ(blocks->getYR(c.pixel - 180), c.cell) << c.pixel;
        EXPECT_EQ(blocks->getX(c.pixel), c.cell * 32 + 240) << c.pixel;
    }
    plat::testing::SetMouse(300, 100);  // 0 stands for the pointer
    // The pointer at (300, 100) lies in cell (1, 1): (300 - 240) / 32 and (100 - 60) / 32 both
    // truncate to 1.
    EXPECT_EQ(blocks->getXR(0), 1);
    EXPECT_EQ(blocks->getYR(0), 1);
}

// ---- turning --------------------------------------------------------------------------------------

TEST_F(BlocksTest, AQuarterTurnTakesSixDegreesPerFrameOfDelta) {
    // With 6 degrees per update at delta 1, a quarter takes 90 / 6 = 15 updates. At delta 2 it
    // takes 12 degrees per update, so the eighth update passes 90. Delta 0.5 needs 30. From 3 the
    // target wraps to 0 and the angle ends at 0.
    struct Case {
        int from;
        double delta;
        int updates, target;
    } cases[] = {{0, 1.0, 15, 1}, {0, 2.0, 8, 1}, {3, 1.0, 15, 0}, {2, 0.5, 30, 3}};
    for (const Case& c : cases) {
        blocks->curRotation = blocks->targetRotation = c.from;
        blocks->turnAngle = 90 * c.from;
        blocks->turnProgress = 0;
        // delta is the frame-time factor that updateBlock scales the turning step by.
        delta = c.delta;
        blocks->rotateBlock(1);
        EXPECT_EQ(blocks->targetRotation, c.target);
        int n = 0;
        while (blocks->curRotation != c.target && n < 100) {
            // The flag is cleared before every update, so the check after the loop sees only the
            // update that finished the turn.
            blocks->blockChanged = 0;
            blocks->updateBlock(-1, -1);
            ++n;
        }
        EXPECT_EQ(n, c.updates) << "from " << c.from << " delta " << c.delta;
        EXPECT_EQ(blocks->turnProgress, 0);
        EXPECT_EQ(blocks->turnAngle, 90 * c.target);
        EXPECT_EQ(blocks->blockChanged, 1);
    }
    // Turning back from 0 aims at 3.
    blocks->curRotation = blocks->targetRotation = 0;
    blocks->rotateBlock(-1);
    EXPECT_EQ(blocks->targetRotation, 3);
}

TEST_F(BlocksTest, RequestsDuringATurnAskForItsTargetAgainAndAreNotHeard) {
    // Two seconds of samples give the rotate sound a real body, so a second request would be heard
    // as a new channel.
    blocks->rotateSound = std::make_shared<plat::Sound>();
    blocks->rotateSound->samples.assign(44100 * 2, 1000);
    blocks->rotateBlock(1);
    const plat::ChannelPtr first = blocks->rotateChannel;
    ASSERT_NE(first, nullptr);
    // This is the first update of the turn. The counting loop below therefore starts at 2, and the
    // turn's end shows up at update 15.
    blocks->updateBlock(-1, -1);
    blocks->rotateBlock(1);  // curRotation is still 0
    blocks->rotateBlock(1);
    EXPECT_EQ(blocks->rotateChannel, first) << "nothing heard during a turn";
    EXPECT_EQ(blocks->targetRotation, 1) << "one quarter at a time";
    // The quarter runs its 15 updates and the block rests.
    std::vector<int> endedAfter;
    // Requests every fourth update while the quarter runs must neither extend the turn nor queue
    // another one. The loop stops at the first change of curRotation.
    for (int n = 2; n <= 60; ++n) {
        const int before = blocks->curRotation;
        blocks->updateBlock(-1, -1);
        if (blocks->curRotation != before) endedAfter.push_back(n);
        if (n % 4 == 0) blocks->rotateBlock(1);  // asked again and again while it runs
        if (!endedAfter.empty()) break;
    }
    EXPECT_EQ(endedAfter, (std::vector<int>{15}));
    EXPECT_EQ(blocks->curRotation, 1);
    EXPECT_EQ(blocks->targetRotation, 1);
    EXPECT_EQ(blocks->turnAngle, 90);
    EXPECT_EQ(blocks->rotateChannel, first);
    // Thirty more updates with no request show that none of the requests made during the turn was
    // stored for later.
    for (int n = 0; n < 30; ++n) blocks->updateBlock(-1, -1);
    EXPECT_EQ(blocks->curRotation, 1) << "nothing waits to turn on";
    // At rest again: the next request starts at once, heard.
    blocks->rotateBlock(1);
    // A request at rest both advances the target and starts a new channel, unlike requests made
    // during the turn.
    EXPECT_EQ(blocks->targetRotation, 2);
    EXPECT_NE(blocks->rotateChannel, first);
}

TEST_F(BlocksTest, AFlurryOfRequestsWithinOneTurnTurnsOneQuarter) {
    // However many requests one frame or one turn brings, from rest the
    // block turns one quarter and stops.
    for (const int requests : {1, 2, 4, 5, 40}) {
        SCOPED_TRACE(requests);
        blocks->curRotation = blocks->targetRotation = blocks->turnAngle = blocks->turnProgress = 0;
        // All requests arrive before the first update, so the target rises only once, from 0 to 1.
        for (int n = 0; n < requests; ++n) blocks->rotateBlock(1);
        EXPECT_EQ(blocks->targetRotation, 1);
        int updates = 0;
        while (blocks->targetRotation != blocks->curRotation && updates < 1000) {
            blocks->updateBlock(-1, -1);
            // Requests keep arriving every third update; the turn still takes exactly 15 updates
            // and stops at 1.
            if (updates % 3 == 0) blocks->rotateBlock(1);
            ++updates;
        }
        EXPECT_EQ(blocks->curRotation, 1);
        EXPECT_EQ(updates, 15);
    }
}

TEST_F(BlocksTest, CompletingTheTurnRestsTheBlockAtItsTarget) {
    struct Case {
        int from, requests, updates, rests;
        bool running;  // the turn still ran when it was completed
    } cases[] = {{0, 1, 5, 1, true},  {0, 3, 20, 1, false}, {3, 1, 1, 0, true},
                 {3, 2, 14, 0, true}, {1, 4, 40, 2, false}, {2, 0, 0, 2, false}};
    // Cases cover a turn stopped mid-way, one already finished, one wrapping from 3 to 0, one a
    // single update short of its 15, and a block that never turned. For example, from 0 with five
    // of fifteen updates done, the block rests at 1 with the change flag set.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.from << ", " << c.requests << " requests, " << c.updates
                                          << " updates");
        blocks->curRotation = blocks->targetRotation = c.from;
        blocks->turnAngle = 90 * c.from;
        blocks->turnProgress = 0;
        for (int n = 0; n < c.requests; ++n) blocks->rotateBlock(1);
        for (int n = 0; n < c.updates; ++n) blocks->updateBlock(-1, -1);
        // The flag is cleared just before completeTurns, so the expectation sees only what
        // completeTurns itself set: 1 if a turn was cut short, 0 if the block was already at rest.
        blocks->blockChanged = 0;
        blocks->completeTurns();
        EXPECT_EQ(blocks->curRotation, c.rests);
        EXPECT_EQ(blocks->targetRotation, c.rests);
        EXPECT_EQ(blocks->turnProgress, 0);
        EXPECT_EQ(blocks->turnAngle, 90 * c.rests);
        EXPECT_EQ(blocks->blockChanged, c.running ? 1 : 0) << "the board previews the landing";
        for (int n = 0; n < 20; ++n) blocks->updateBlock(-1, -1);
        EXPECT_EQ(blocks->curRotation, c.rests) << "nothing turns on afterwards";
    }
}

// ---- the held block --------------------------------------------------------------------------------

TEST_F(BlocksTest, ANewBlockFormsForFifteenDrawsThenShowsReady) {
    // One L with one rune at cell (4, 4) gives three cells whose landing pixels are (368, 188),
    // (368, 220) and (400, 188).
    blocks->setAvailableBlocks("2");
    blocks->setAvailableRazod("1");
    PointAtCell(4, 4);
    blocks->buildNextBlock();
    // Where the L's cells (0,0), (0,1), (1,0) are drawn while forming: they
    // fly in from below right and land on the cells at (368, 188).
    const std::map<int, std::vector<std::pair<float, float>>> flyIn = {
        {1, {{424, 225}, {424, 322}, {521.0f + 1.0f / 3.0f, 225}}},  // 14/15 of the way out
        {5, {{408, 214}, {408, 293}, {486.0f + 2.0f / 3.0f, 214}}},
        {15, {{368, 188}, {368, 220}, {400, 188}}},                   // landed
    };
    // Frames 16 and 17 show that the block stays ready once formed.
    for (int frame = 1; frame <= 17; ++frame) {
        blocks->updateBlock(-1, -1);
        // The recorded calls are cleared before each draw, so calls holds only this frame's draws.
        plat::testing::ClearDrawCalls();
        blocks->drawBlock(0, 0);
        const auto& calls = plat::testing::DrawCalls();
        if (frame <= 15) {
            // Forming: one draw per cell, larger than a cell until it lands.
            ASSERT_EQ(calls.size(), 3u) << frame;
            // k counts the updates left before landing. Frame 5, for example, gives k = 10 and a
            // scale of 1 + 10/15.
            const float k = static_cast<float>(15 - frame);
            EXPECT_FLOAT_EQ(calls[0].sx, 1.0f + k / 15.0f) << frame;
            EXPECT_EQ(calls[0].blend, 3);
            if (auto at = flyIn.find(frame); at != flyIn.end())
                for (size_t n = 0; n < 3; ++n) {
                    EXPECT_FLOAT_EQ(calls[n].x, at->second[n].first) << frame << " cell " << n;
                    EXPECT_FLOAT_EQ(calls[n].y, at->second[n].second) << frame << " cell " << n;
                }
            // The fade climbs by 1/15 per update and is capped at 1.
            EXPECT_NEAR(blocks->fadeAlpha, std::min(1.0f, frame / 15.0f), 1e-5f);
        } else {
            // Ready: a plain pass and a glow pass per cell.
            ASSERT_EQ(calls.size(), 6u) << frame;
            // In the ready state the plain pass and the glow pass alternate per cell, so index 1
            // is the first cell's glow pass.
            EXPECT_EQ(calls[1].blend, 4);
            EXPECT_FLOAT_EQ(blocks->fadeAlpha, 1.0f);
        }
    }
}

TEST_F(BlocksTest, TheUpdateThatReadiesABlockAlsoMarksItsFits) {
    // The L's cell (1, 0) lands on a rune: the ready block must show it as
    // not fitting and the others as fitting from its first ready frame.
    board->runeLayer[5][4] = 2;
    // The L anchored at (4, 4) puts its cell (1, 0) on board cell (5, 4), where the rune was
    // placed just above.
    blocks->setAvailableBlocks("2");
    blocks->setAvailableRazod("1");
    PointAtCell(4, 4);
    blocks->buildNextBlock();
    for (int n = 0; n < 16; ++n) blocks->updateBlock(-1, -1);
    ASSERT_EQ(blocks->blockReady, 1);
    // fits is indexed [column][row] like the cells: only fits[1][0] is 0, and every other entry,
    // including the block's empty cells, is 1.
    EXPECT_EQ(blocks->heldBlock->fits, (TBlockGrid{{{1, 1, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}}));
}

TEST_F(BlocksTest, FitsMarkEveryCellThatCannotBePutDown) {
    // The L at anchor (13, 13): cells (13,13), (14,13), (13,14).
    struct Case {
        const char* what;
        int anchorX, anchorY, rotation;
        std::function<void()> arrange;
        TBlockGrid refused;  // 1 at the block cells that must not fit
    } cases[] = {
        {"free", 13, 13, 0, [] {}, Grid({})},
        {"off the grid", 14, 13, 0, [] {}, Grid({{1, 0}})},
        {"off the outline", 13, 13, 0, [] { board->shapeLayer[13][14] = 0; }, Grid({{0, 1}})},
        {"on a rune", 13, 13, 0, [] { board->runeLayer[14][13] = 3; }, Grid({{1, 0}})},
        {"on an emptied rune", 13, 13, 0, [] { board->runeLayer[14][13] = -1; }, Grid({})},
        {"under a boss", 13, 13, 0, [] { PutBoss(12, 12); },
         Grid({{0, 0}})},
        {"turned off the top", 13, 0, 3, [] {}, Grid({{1, 0}})},  // (1, 0) turns to (0, -1)
    };
    // Each case clears the board and replaces the boss manager, so no refusal carries over from
    // the previous case.
    for (Case& c : cases) {
        board->clearBoard();
        // A fresh manager drops the boss placed by the "under a boss" case.
        bossManager = std::make_shared<TBossManager>();
        c.arrange();
        HoldReady("2");
        blocks->curRotation = blocks->targetRotation = c.rotation;
        // Passing a cell places the anchor there. The other tests pass -1, -1 and rely on the
        // pointer's cell.
        blocks->updateBlock(c.anchorX, c.anchorY);
        TBlockGrid expected{};  // empty block cells always fit
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) expected[i][j] = c.refused[i][j] ? 0 : 1;
        EXPECT_EQ(blocks->heldBlock->fits, expected) << c.what;
    }
}

TEST_F(BlocksTest, AMoveToAnotherCellLeavesSparksWhereTheBlockWas) {
    // Spark pictures 1 to 3 exist, so the trail below has images to use.
    for (int i = 1; i <= 3; ++i) sparkImages[static_cast<size_t>(i)] = plat::CreateImage(4, 4);
    PointAtCell(3, 3);
    HoldReady("2");
    blocks->blockChanged = 0;
    TSpark::destroyAll();
    blocks->updateBlock(-1, -1);  // same cell: nothing
    EXPECT_EQ(SparkList->Count(), 0);
    EXPECT_EQ(blocks->blockChanged, 0);

    // Column 6 is three cells from column 3, so the L leaves the cells in columns 3 and 4.
    PointAtCell(6, 3);
    blocks->updateBlock(-1, -1);
    EXPECT_EQ(SparkList->Count(), 15);  // five per cell of the L
    EXPECT_EQ(blocks->cellX, 6);
    EXPECT_EQ(blocks->blockChanged, 1);
    // Each spark lies within a few pixels of the old cells: from 7 left of column 3's edge to 12
    // right of column 4's, which is 329 to 380.
    for (const TSparkPtr& s : SparkList->ToArray()) {
        EXPECT_GE(s->x, 240 + 3 * 32 - 7);  // at the cells being left
        EXPECT_LE(s->x, 240 + 4 * 32 + 12);
    }

    // Off the board the block moves without a trail.
    TSpark::destroyAll();
    // (20, 20) is left of and above the board by more than a cell, so truncation gives a cell
    // outside it.
    PointAt(20, 20);
    blocks->updateBlock(-1, -1);
    EXPECT_EQ(SparkList->Count(), 0);
    EXPECT_EQ(blocks->blockChanged, 1);
}

TEST_F(BlocksTest, CellsThatDoNotFitDrawSmallShiftedGreyAndWithoutGlow) {
    // The rune on board cell (5, 4) makes the L's cell (1, 0) the only one that does not fit.
    board->runeLayer[5][4] = 2;
    PointAtCell(4, 4);
    HoldReady("2");
    plat::testing::ClearDrawCalls();
    blocks->drawBlock(0, 0);
    const auto& calls = plat::testing::DrawCalls();
    // Column-major: (0,0) plain+glow, (0,1) plain+glow, (1,0) shaded only.
    ASSERT_EQ(calls.size(), 5u);
    // The anchor cell's top-left corner is (368, 188). The shaded cell is drawn 5 pixels right of
    // its column's edge at 400, which is 405, and 6 pixels down, which is 194.
    const float x0 = 240 + 4 * 32, y0 = 60 + 4 * 32;
    EXPECT_FLOAT_EQ(calls[0].x, x0);
    EXPECT_FLOAT_EQ(calls[0].sx, 1.0f);
    EXPECT_EQ(calls[0].r, 255);
    EXPECT_EQ(calls[1].blend, 4);
    EXPECT_FLOAT_EQ(calls[2].y, y0 + 32);
    // The shaded cell has no glow pass, so it is the last of the five calls.
    const auto& shaded = calls[4];
    EXPECT_FLOAT_EQ(shaded.x, x0 + 32 + 5);
    EXPECT_FLOAT_EQ(shaded.y, y0 + 6);
    EXPECT_FLOAT_EQ(shaded.sx, 0.7f);
    EXPECT_EQ(shaded.r, 190);
    EXPECT_EQ(shaded.blend, 3);
}

TEST_F(BlocksTest, NothingIsDrawnAndTheGlowPausesOffTheBoard) {
    PointAtCell(4, 4);
    HoldReady("1");
    // (10, 10) is well off the board, so drawing does nothing and the glow keeps its value.
    PointAt(10, 10);
    const float glow = blocks->glow;
    plat::testing::ClearDrawCalls();
    blocks->drawBlock(0, 0);
    EXPECT_TRUE(plat::testing::DrawCalls().empty());
    EXPECT_FLOAT_EQ(blocks->glow, glow);
    // Just left of the board still counts as over it (column 0 by truncation).
    PointAt(240 - 20, 100);
    // Pixel 220 gives (220 - 240) / 32 = 0 by truncation, so column 0 still counts as on the
    // board.
    blocks->drawBlock(0, 0);
    EXPECT_FALSE(plat::testing::DrawCalls().empty());
}

TEST_F(BlocksTest, TheGlowRisesFastOnceThenPulses) {
    PointAtCell(4, 4);
    std::vector<float> glows;
    for (int n = 0; n < 20; ++n) {
        blocks->drawBlock(0, 0);  // with no held block the glow still pulses
        glows.push_back(blocks->glow);
    }
    // The first rise takes steps of 0.05; after the first turn at the top
    // every step is 0.025 either way, and the glow never goes below 0.
    EXPECT_NEAR(glows[0], 0.05f, 1e-6f);
    // The second sample being 0.10 shows the fast steps continue past the first draw.
    EXPECT_NEAR(glows[1], 0.10f, 1e-6f);
    // top ends at the last rising sample. The assertion below requires a fall within the 20 draws.
    size_t top = 0;
    while (top + 1 < glows.size() && glows[top + 1] > glows[top]) ++top;
    ASSERT_LT(top + 1, glows.size());
    EXPECT_GT(glows[top], 0.3f);
    for (size_t n = top + 1; n < glows.size(); ++n) {
        EXPECT_NEAR(std::fabs(glows[n] - glows[n - 1]), 0.025f, 1e-5f) << n;
        EXPECT_GE(glows[n], -1e-6f);
    }
}

TEST_F(BlocksTest, AReadyBlockIsDrawnInItsRotation) {
    // The L's cells (0,0), (0,1), (1,0), in drawing order, land at these
    // cell offsets from the anchor after each number of quarter turns.
    struct Case {
        int rotation;
        std::array<std::pair<int, int>, 3> offsets;
    } cases[] = {
        {0, {{{0, 0}, {0, 1}, {1, 0}}}},
        {1, {{{0, 0}, {-1, 0}, {0, 1}}}},
        {2, {{{0, 0}, {0, -1}, {-1, 0}}}},
        {3, {{{0, 0}, {1, 0}, {0, -1}}}},
    };
    // The anchor stays at cell (6, 6), top-left (432, 252), for every rotation, so only the
    // rotated offsets change.
    PointAtCell(6, 6);
    const float x0 = 240 + 6 * 32, y0 = 60 + 6 * 32;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        HoldReady("2");
        blocks->curRotation = blocks->targetRotation = c.rotation;
        // The update after the rotation is set prepares the block in that rotation before it is
        // drawn.
        blocks->updateBlock(-1, -1);
        plat::testing::ClearDrawCalls();
        blocks->drawBlock(0, 0);
        const auto& calls = plat::testing::DrawCalls();
        ASSERT_EQ(calls.size(), 6u) << "every cell fits: a plain and a glow pass";
        for (size_t n = 0; n < 3; ++n) {
            // Even indices are the plain passes. Rotation 1, for example, puts cell (0, 1) at (-1,
            // 0), 32 pixels left of the anchor.
            EXPECT_FLOAT_EQ(calls[2 * n].x, x0 + 32.0f * static_cast<float>(c.offsets[n].first)) << n;
            EXPECT_FLOAT_EQ(calls[2 * n].y, y0 + 32.0f * static_cast<float>(c.offsets[n].second)) << n;
        }
    }
}

TEST_F(BlocksTest, ATurningBlockCirclesItsAnchorCorner) {
    PointAtCell(4, 4);
    HoldReady("3");  // a row of four
    blocks->rotateBlock(1);
    for (int n = 0; n < 4; ++n) blocks->updateBlock(-1, -1);  // 24 degrees
    // Four updates at 6 degrees each give 24.
    ASSERT_EQ(blocks->turnAngle, 24);
    plat::testing::ClearDrawCalls();
    blocks->drawBlock(0, 0);
    const auto& calls = plat::testing::DrawCalls();
    ASSERT_EQ(calls.size(), 8u);
    // The fourth cell of the row sits 3 cells, or 96 pixels, from the anchor corner. During the
    // turn it is drawn on a circle of that radius, with the position truncated to whole pixels.
    const double a = 24.0 * 3.14159265358979 / 180.0;
    const float x0 = 240 + 4 * 32, y0 = 60 + 4 * 32;
    // calls[6] is the fourth cell's plain pass.
    EXPECT_FLOAT_EQ(calls[6].x, static_cast<float>(static_cast<int>(x0 + 96 * std::cos(a))));
    EXPECT_FLOAT_EQ(calls[6].y, static_cast<float>(static_cast<int>(y0 + 96 * std::sin(a))));
}

TEST_F(BlocksTest, TheNextBlockBoxScalesByShapeAndCellSize) {
    struct Case {
        const char* shape;
        int cellSize;
        float scale;
        size_t cells;
    } cases[] = {{"3", 32, 0.5f, 4}, {"4", 32, 0.6f, 4}, {"2", 32, 0.6f, 3}, {"3", 40, 0.4f, 4}, {"4", 40, 0.48f, 4}};
    // A single rune and one shape per case make the drawn cell count equal to the shape's cell
    // count.
    blocks->setAvailableRazod("2");
    for (const Case& c : cases) {
        blocks->setAvailableBlocks(c.shape);
        // Clearing the queue and its size makes DrawNextBlock deal and measure again under the
        // case's cell size.
        blocks->nextBlock = nullptr;
        blocks->nextBlockW = blocks->nextBlockH = 0;
        // The scale shrinks as the cell grows, so a cell keeps the same size in the box. For
        // example, 32 × 0.5 and 40 × 0.4 both give 16 pixels for the row of four.
        board->cellSize = c.cellSize;
        plat::testing::ClearDrawCalls();
        blocks->DrawNextBlock(100, 200);  // builds and measures the queued block first
        const auto& calls = plat::testing::DrawCalls();
        ASSERT_EQ(calls.size(), 2 * c.cells) << c.shape;  // a plain and a glow pass each
        EXPECT_NEAR(calls[0].sx, c.scale, 1e-6f) << c.shape << " at " << c.cellSize;
        // Centred on (100, 200): the first cell sits half the block up-left.
        const float s = calls[0].sx;
        // For the row of four at size 32, x is 100 - 4 × 32 × 0.5 / 2 = 68 and y is 200 - 1 × 16 /
        // 2 = 192.
        EXPECT_FLOAT_EQ(calls[0].x, static_cast<float>(static_cast<int>(100 - blocks->nextBlockW * c.cellSize * s / 2)));
        EXPECT_FLOAT_EQ(calls[0].y, static_cast<float>(static_cast<int>(200 - blocks->nextBlockH * c.cellSize * s / 2)));
    }
}

// ---- freeze ---------------------------------------------------------------------------------------------

TEST_F(BlocksTest, AFreezeRunsItsTimeAndOnlyALongerOneReplacesIt) {
    // A fresh manager reports no freeze.
    EXPECT_EQ(blocks->IsFreze(), 0);
    blocks->Freze(-1);  // nothing running: still no freeze
    EXPECT_EQ(blocks->IsFreze(), 0);

    // ToDefreze counts down with the platform clock: 5000 ms minus the 2000 ms elapsed leaves
    // 3000.
    blocks->Freze(5000);
    plat::testing::AdvanceTime(2000);
    EXPECT_EQ(blocks->ToDefreze(), 3000);
    blocks->Freze(2000);  // shorter than what is left: ignored
    EXPECT_EQ(blocks->ToDefreze(), 3000);
    blocks->Freze(-1);
    EXPECT_EQ(blocks->ToDefreze(), 3000);
    blocks->Freze(5000);  // longer: restarts
    EXPECT_EQ(blocks->ToDefreze(), 5000);
    // At exactly the freeze's length the freeze still holds; one more millisecond ends it, and the
    // remaining time goes negative instead of stopping at 0.
    plat::testing::AdvanceTime(5000);
    EXPECT_EQ(blocks->IsFreze(), 1);  // the last millisecond still counts
    plat::testing::AdvanceTime(1);
    EXPECT_EQ(blocks->IsFreze(), 0);
    EXPECT_LT(blocks->ToDefreze(), 0);
}

}  // namespace
