// The grid: the scramble, a frame of play (flights, clicks, swaps), the home
// map, and the shadow outline it draws around the pieces at home.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "puzzle_test_util.h"

namespace {

namespace pt = plat::testing;

// ---- the scramble ----------------------------------------------------------------------------------

struct ScrambleCase {
    // Board size and the seed the shuffle runs with.
    int columns, rows, seed;
};

class Scramble : public PuzzleTest, public ::testing::WithParamInterface<ScrambleCase> {};

// For each size, the scramble must be a permutation that leaves no piece on its own slot. Each
// piece must sit exactly at its slot's position, with nothing left flying.
TEST_P(Scramble, LeavesNoPieceHomeAndEveryPieceOnASlotOfItsOwn) {
    const ScrambleCase c = GetParam();
    puzzle->Create("", c.columns, c.rows);
    // A fixed seed makes each case's shuffle repeat from run to run.
    plat::SeedRnd(c.seed);
    const int before = pt::FlipCount();
    const int start = plat::MilliSecs();
    // The picture shows whole until 50 ms have passed: no piece moves before.
    int swapsBefore50 = 0;
    // Counts presented frames in the first 50 ms on which some piece is already away from home.
    // Any such frame means a piece moved too early.
    pt::OnFlip([&](int) {
        if (plat::MilliSecs() - start < 50 && puzzle->grid->IsSet() == 0) ++swapsBefore50;
    });
    ASSERT_EQ(Grid().Scramble(nullptr), 0);
    EXPECT_GT(pt::FlipCount(), before);
    EXPECT_EQ(swapsBefore50, 0);
    EXPECT_EQ(Grid().IsScrambled(), 1);
    EXPECT_EQ(Grid().IsSet(), 0);
    EXPECT_TRUE(IsPermutation(Slots()));
    for (const auto& p : Grid().pieces) {
        EXPECT_NE(p->slot, p->id);
        EXPECT_EQ(p->targetSlot, p->slot) << "nothing flies";
        EXPECT_EQ(p->area->x, Grid().SlotLeft(p->slot));
        EXPECT_EQ(p->area->y, Grid().SlotTop(p->slot));
    }
}

// 2 x 1 and 1 x 2 allow only a single swap. 10 x 10 is the largest size tried.
INSTANTIATE_TEST_SUITE_P(Sizes, Scramble,
                         ::testing::Values(ScrambleCase{2, 1, 1}, ScrambleCase{1, 2, 77}, ScrambleCase{3, 2, 5},
                                           ScrambleCase{8, 6, 1234}, ScrambleCase{10, 10, 99}));

// An empty grid reports both set and scrambled. A freshly created 3 x 2 grid is set but not
// scrambled.
TEST_F(PuzzleTest, IsSetAndIsScrambledOnAnEmptyGridAndWithOnePieceHome) {
    EXPECT_EQ(Grid().IsSet(), 1);
    EXPECT_EQ(Grid().IsScrambled(), 1);
    puzzle->Create("", 3, 2);
    EXPECT_EQ(Grid().IsSet(), 1);
    EXPECT_EQ(Grid().IsScrambled(), 0);
    // Shifting every piece one slot on leaves none home.
    for (int k = 0; k < 6; ++k) puzzle->RestorePiece(k, (k + 1) % 6);
    EXPECT_EQ(Grid().IsScrambled(), 1);
    puzzle->RestorePiece(0, 0);
    // Piece 5 takes slot 1, which piece 0 left, so every slot is still used once.
    puzzle->RestorePiece(5, 1);
    EXPECT_EQ(Grid().IsScrambled(), 0) << "one piece home is enough";
    EXPECT_EQ(Grid().IsSet(), 0);
}

// ---- a frame of play ----------------------------------------------------------------------------------

class GridPlay : public PuzzleTest {
protected:
    // 3 x 2; every piece one slot further on, so none is home.
    void SetUp() override {
        PuzzleTest::SetUp();
        puzzle->Create("", 3, 2);
        for (int k = 0; k < 6; ++k) puzzle->RestorePiece(k, (k + 1) % 6);
        // Restoring pieces may count clicks, so the count is reset before each test starts.
        puzzle->clicks = 0;
    }
    // One frame: fetch the mouse for the shown phase, then step the grid. State returns 1 only on
    // the frame a swap starts.
    int Frame() {
        mouse->fetchFor(TMouse::Phase::kShown);
        return Grid().State();
    }
};

TEST_F(GridPlay, TwoClicksSwapThePiecesAndTheFirstInListOrderBowsToPlusOne) {
    // With 3 columns, slot 5 is column 2, row 1, and slot 1 is column 1, row 0.
    ClickPiece(Piece(4));  // stands on slot 5
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Piece(4).selected, 1);
    ClickPiece(Piece(0));  // stands on slot 1: another row and column
    EXPECT_EQ(Frame(), 1) << "the frame a swap starts";
    EXPECT_EQ(puzzle->clicks, 2);
    EXPECT_EQ(Piece(0).targetSlot, 5);
    EXPECT_EQ(Piece(4).targetSlot, 1);
    EXPECT_EQ(Piece(0).selected + Piece(4).selected, 0);
    // Piece 0, first in the list though clicked second, bows to +1: right.
    EXPECT_EQ(Piece(0).p1x, Piece(0).p0x + 150);
    EXPECT_EQ(Piece(4).p1x, Piece(4).p0x - 150);

    // A click while they fly is lost: no count, no selection.
    ClickPiece(Piece(2));
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(puzzle->clicks, 2);
    EXPECT_EQ(Piece(2).selected, 0);
    // The flight is over within these frames; after it the two slots are exchanged.
    for (int f = 2; f <= 25; ++f) EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Piece(0).slot, 5);
    EXPECT_EQ(Piece(4).slot, 1);
    EXPECT_EQ(Piece(0).IsFlying() + Piece(4).IsFlying(), 0);
    EXPECT_EQ(Piece(0).active, 1) << "landed away from home";
}

TEST_F(GridPlay, PiecesLandingHomeAreLockedWithTheirOwnBurstAndTheirSlotsLightTheMap) {
    // Pairs on each other's home: 0-1, 2-3, 4-5.
    for (int k = 0; k < 6; ++k) puzzle->RestorePiece(k, k ^ 1);
    // The spark list starts empty, so the count below comes from these two landings alone.
    TSpark::destroyAll();
    ClickPiece(Piece(2));
    Frame();
    ClickPiece(Piece(3));
    ASSERT_EQ(Frame(), 1);
    plat::testing::SetMouse(0, 0);
    for (int f = 0; f < 25; ++f) Frame();
    EXPECT_EQ(Piece(2).active, 0);
    EXPECT_EQ(Piece(3).active, 0);
    // Each landed piece adds 101 sparks.
    EXPECT_EQ(SparkList->Count(), 2 * 101);
    Grid().doMatrix();
    Grid().doMatrix();  // twice gives the same map
    int lit = 0;
    for (const auto& column : Grid().matrix)
        for (int cell : column) lit += cell;
    EXPECT_EQ(lit, 2);
    // The matrix is indexed [column + 1][row + 1]. Slot 2 is column 2, row 0, giving [3][1]; slot
    // 3 is column 0, row 1, giving [1][2].
    EXPECT_EQ(Grid().matrix[3][1], 1) << "slot 2: column 2, row 0";
    EXPECT_EQ(Grid().matrix[1][2], 1) << "slot 3: column 0, row 1";
    // A click on a locked piece: no sound, no count, no mark.
    ClickPiece(Piece(2));
    Frame();
    EXPECT_EQ(puzzle->clicks, 2);
    EXPECT_EQ(Piece(2).selected, 0);

    // Clear drops every piece and zeroes the whole home map.
    Grid().Clear();
    EXPECT_TRUE(Grid().pieces.empty());
    for (const auto& column : Grid().matrix)
        for (int cell : column) EXPECT_EQ(cell, 0);
}

// (5 + 1) % 6 = 0 put piece 5 on slot 0. A second click on the selected piece still counts, but
// deselects it.
TEST_F(GridPlay, AClickOnTheTopLeftPieceCountsAndASecondClickDeselects) {
    ClickPiece(Piece(5));  // piece 5 stands on slot 0, the top-left corner
    Frame();
    EXPECT_EQ(puzzle->clicks, 1);
    EXPECT_EQ(Piece(5).selected, 1);
    ClickPiece(Piece(5));
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(puzzle->clicks, 2);
    EXPECT_EQ(Piece(5).selected, 0);
}

// A second loadSfx must leave the same sounds in place.
TEST_F(PuzzleTest, TheSoundsLoadOnceOverManyPuzzles) {
    Grid().loadSfx();
    const auto first = Grid().sounds;
    Grid().loadSfx();
    EXPECT_EQ(Grid().sounds, first);
}

// ---- the shadow outline ---------------------------------------------------------------------------

struct Shadow {
    // One drawn shadow: which of the eight images, its position, and its scale.
    int index;
    float x, y, sx, sy;
    // Orders by every field so drawn and expected multisets compare directly. Equality is built
    // from that order.
    bool operator<(const Shadow& o) const {
        return std::tie(index, x, y, sx, sy) < std::tie(o.index, o.x, o.y, o.sx, o.sy);
    }
    bool operator==(const Shadow& o) const { return !(*this < o) && !(o < *this); }
};

std::ostream& operator<<(std::ostream& os, const Shadow& s) {
    return os << "{" << s.index << " at " << s.x << "," << s.y << " scale " << s.sx << "," << s.sy << "}";
}

class ShadowOutline : public PuzzleTest {
protected:
    // A 4 x 4 board without pieces (167 x 123 cells at 65, 53) and the
    // given home cells (1-based column, row).
    std::multiset<Shadow> Draw(const std::vector<std::pair<int, int>>& home) {
        TPuzzleGrid& g = Grid();
        // The board area starts at 65, 53 and is 670 by 494.
        g.area = CreateDim(65, 53, 670, 494, 0, 1, 1, 0);
        g.columns = g.rows = 4;
        g.pieceWidth = 167;
        g.pieceHeight = 123;
        // Sets the given home cells, 1-based, in the home map. Draw never clears the map.
        for (auto [x, y] : home) g.matrix[static_cast<size_t>(x)][static_cast<size_t>(y)] = 1;
        pt::ClearDrawCalls();
        g.Draw();
        std::multiset<Shadow> out;
        // Keeps only image draws whose image is one of the eight shadows, tagged with that
        // shadow's index.
        for (const auto& call : pt::DrawCalls()) {
            if (call.kind != pt::DrawCall::IMAGE) continue;
            for (int i = 0; i < 8; ++i)
                if (call.image == g.shadows[static_cast<size_t>(i)].get())
                    out.insert({i, call.x, call.y, call.sx, call.sy});
        }
        return out;
    }
    // Edge scales: piece width or height over 82. For example, 167 / 82 is about 2.04.
    static constexpr float kW = 167.0f / 82, kH = 123.0f / 82;
};

// Cell (2,3) has its left edge at 65 + 167 = 232 and its top at 53 + 2 * 123 = 299. The far
// corners sit 7 in from the cell's edges: 232 + 167 - 7 = 392 and 299 + 123 - 7 = 415.
TEST_F(ShadowOutline, ALoneHomeCellGetsFourEdgesAndFourCorners) {
    const auto drawn = Draw({{2, 3}});
    const std::multiset<Shadow> expected = {
        {4, 232, 299, 1, kH},  {6, 392, 299, 1, kH}, {5, 232, 299, kW, 1}, {7, 232, 415, kW, 1},
        {0, 232, 299, 1, 1},   {1, 392, 299, 1, 1},  {2, 232, 415, 1, 1},  {3, 392, 415, 1, 1}};
    EXPECT_EQ(drawn, expected);
}

TEST_F(ShadowOutline, NoHomeCellDrawsNoShadowAndTheWholePictureOneOutline) {
    EXPECT_TRUE(Draw({}).empty());
    std::vector<std::pair<int, int>> all;
    for (int y = 1; y <= 4; ++y)
        for (int x = 1; x <= 4; ++x) all.emplace_back(x, y);
    const auto drawn = Draw(all);
    int edges = 0, corners = 0;
    for (const Shadow& s : drawn) (s.index >= 4 ? edges : corners) += 1;
    // A full picture draws edges only along its border, and corners only at its four outer
    // corners.
    EXPECT_EQ(edges, 16) << "four cells a side, no edge inside";
    EXPECT_EQ(corners, 4);
    EXPECT_EQ(drawn.count({0, 65, 53, 1, 1}), 1u);
    // The bottom-right corner sits at 65 + 668 - 7 = 726, 53 + 492 - 7 = 538.
    EXPECT_EQ(drawn.count({3, 65 + 4 * 167 - 7, 53 + 4 * 123 - 7, 1, 1}), 1u);
}

TEST_F(ShadowOutline, AnLGetsAnInnerCornerAndADiagonalPairNone) {
    // (2,2), (3,2), (2,3): the open cell (3,3) gets an inner corner at the
    // bottom-right of (2,2), and (2,2) no right or lower edge.
    const auto l = Draw({{2, 2}, {3, 2}, {2, 3}});
    // Right and bottom edges of cell (2,2): 399 and 299.
    const float right = 65 + 2 * 167, bottom = 53 + 2 * 123;
    EXPECT_EQ(l.count({3, right - 7, bottom - 7, 1, 1}), 1u);
    EXPECT_EQ(l.count({6, right - 7, 53 + 123, 1, kH}), 0u);
    EXPECT_EQ(l.count({7, 65 + 167, bottom - 7, kW, 1}), 0u);

    // Clears the L so the diagonal case starts from an empty map.
    Grid().matrix = {};
    const auto diagonal = Draw({{1, 1}, {2, 2}});
    // Cells that touch only at a corner each get their full eight shadows.
    EXPECT_EQ(diagonal.size(), 16u) << "two full outlines, nothing between them";
}

TEST_F(ShadowOutline, ACellOnTheLastColumnAndRowOfATenByTenGridReadsTheEmptyMargin) {
    TPuzzleGrid& g = Grid();
    g.area = CreateDim(65, 53, 670, 494, 0, 1, 1, 0);
    g.columns = g.rows = 10;
    g.pieceWidth = 67;
    g.pieceHeight = 49;
    // The last cell on both axes sits at [10][10]. Its neighbours at index 11 are empty, so it
    // draws a lone cell's eight shadows.
    g.matrix[10][10] = 1;
    pt::ClearDrawCalls();
    g.Draw();
    int shadows = 0;
    for (const auto& call : pt::DrawCalls())
        for (const auto& s : g.shadows)
            if (call.image == s.get()) ++shadows;
    EXPECT_EQ(shadows, 8);
}

}  // namespace
