// The puzzle on the real device (SDL's offscreen driver), from the built
// game's own files: a frame of play part way through (pieces at home inside
// their shadow outline, a selected piece, a swap in the middle row flown
// over the play area and landed, a hint sparkling, the hint area under the
// pointer) and the tally with its scroll
// open; saved as test-output/puzzle-play.png and puzzle-tally.png; and the
// first puzzle's intro hints over its mixed pieces, puzzle-hint-K.png; for
// a person to look at.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>
#include <string>

#include "config/fload.h"
#include "core/delta_time.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "core/sound.h"
#include "level/points.h"
#include "level/sequencer.h"
#include "modes/popup_manager.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "platform/rng.h"
#include "platform/time.h"
#include "puzzle/hints.h"
#include "puzzle/puzzle_manager.h"
#include "ui/container.h"
#include "ui/spark.h"
#include "screens/loading.h"
#include "tests/support/display_test.h"

namespace {

using namespace quill_display;

class PuzzleDisplay : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (HasFatalFailure()) return;
        mouse = std::make_shared<TMouse>();
        data = std::make_shared<TContainer>();
        globalSnd = std::make_shared<TGlobalSnd>();
        points = std::make_shared<TPointsManager>();
        sequencer = std::make_shared<TLevelSequencer>();
        deltaTime = TDeltaTime::Create(60);
        delta = 1.0;
        // What the loading screen loads for the puzzle's screens.
        for (int i = 0; i < 4; ++i)
            loadSparkImage(i, i == 0 ? "gfx/gwiazdki/gradball.png" : "gfx/gwiazdki/" + std::to_string(i) + ".png");
        LoadSharedScrollsAndFonts();
        mouse->loadCursor("gfx/gui/kursor.png", 14, 6);
        puzzle = std::make_shared<TPuzzleManager>();
        puzzle->loadGfx();
    }
    void TearDown() override {
        puzzle.reset();
        TPuzzleButton::ramka.reset();
        TPuzzleButton::ramkaOn.reset();
        mouse.reset();
        data.reset();
        globalSnd.reset();
        points.reset();
        sequencer.reset();
        if (deltaTime) deltaTime->Destroy();
        deltaTime.reset();
        TSpark::destroyAll();
        sparkImages = {};
        DisplayTest::TearDown();
    }
};

TEST_F(PuzzleDisplay, APuzzleMidPlayAndItsTally) {
    ASSERT_TRUE(puzzle->grid->ramka && puzzle->grid->ramkaOn && puzzle->hintHover && puzzle->completeImage);
    for (const auto& s : puzzle->grid->shadows) ASSERT_TRUE(s);
    TPuzzleManager::Play play;
    play.background = plat::LoadImage(TPuzzleManager::kBackground, 0);
    ASSERT_TRUE(play.background);
    play.fontA = data->GetTTFont(4000);
    play.fontB = data->GetTTFont(4001);

    // The first quest puzzle's picture, 4 x 3; the top row and the first
    // piece of the second row at home, the rest mixed.
    puzzle->Create("gfx/slides/slide-02.jpg", 4, 3);
    ASSERT_EQ(puzzle->grid->pieces.size(), 12u);
    const int slots[12] = {0, 1, 2, 3, 4, 9, 11, 10, 6, 5, 8, 7};
    for (int k = 0; k < 12; ++k) puzzle->RestorePiece(k, slots[k]);
    for (int k = 0; k < 5; ++k) puzzle->grid->pieces[static_cast<size_t>(k)]->active = 0;
    // Piece 9 selected; pieces 8 and 11, side by side in the middle row,
    // half-way through a swap. A swap along the bottom row bows one piece
    // down over the frame and the buttons for a few frames, as the game
    // flies it; that is no still to show of the board.
    puzzle->grid->pieces[9]->selected = 1;
    TPuzzleButton& a = *puzzle->grid->pieces[8];
    TPuzzleButton& b = *puzzle->grid->pieces[11];
    a.targetSlot = b.slot;
    b.targetSlot = a.slot;
    a.Prepare(1);
    b.Prepare(-1);
    for (int i = 0; i < 12; ++i) {
        a.Move();
        b.Move();
    }
    for (TPuzzleButton* p : {&a, &b}) {
        ASSERT_TRUE(p->IsFlying());
        EXPECT_GE(p->area->Left(), 65.0f);
        EXPECT_GE(p->area->Top(), 53.0f);
        EXPECT_LE(p->area->Left() + p->area->width, 65.0f + 670.0f);
        EXPECT_LE(p->area->Top() + p->area->height, 53.0f + 494.0f) << "a flying piece stays over the play area";
    }
    // The picture is of the board at rest: a still caught mid-swap shows
    // two pieces piled on each other, which the player only ever glimpses.
    for (int i = 0; i < 25 && (a.IsFlying() || b.IsFlying()); ++i) {
        if (a.IsFlying()) a.Move();
        if (b.IsFlying()) b.Move();
    }
    for (const auto& p : puzzle->grid->pieces) ASSERT_FALSE(p->IsFlying()) << "piece " << p->id << " still flying";
    for (size_t i = 0; i < puzzle->grid->pieces.size(); ++i)
        for (size_t j = i + 1; j < puzzle->grid->pieces.size(); ++j) {
            TDim& p = *puzzle->grid->pieces[i]->area;
            TDim& q = *puzzle->grid->pieces[j]->area;
            const float across = std::min(p.Left() + p.width, q.Left() + q.width) - std::max(p.Left(), q.Left());
            const float down = std::min(p.Top() + p.height, q.Top() + q.height) - std::max(p.Top(), q.Top());
            EXPECT_FALSE(across > 0.5f && down > 0.5f) << "pieces " << i << " and " << j << " overlap at rest";
        }
    plat::SeedRnd(7);
    play.hints.show(*puzzle->grid, 0, 0, 0);
    play.hintOver = 1;
    plat::MoveMouse(470, 582);
    mouse->fetchFor(TMouse::Phase::kShown);

    plat::PixmapPtr playFrame;
    for (int f = 0; f < 30; ++f) {
        plat::Cls();
        plat::DrawImage(play.background, 0, 0, 0);
        puzzle->DrawPlay(play);
        if (f == 29) playFrame = plat::GrabPixmap(0, 0, 800, 600);
        plat::Flip(-1);
    }
    ASSERT_TRUE(playFrame);
    Save(playFrame, "puzzle-play.png");
    // The pieces show the picture: many colours in the play area.
    EXPECT_GT(Colours(playFrame, 70, 60, 660, 480).size(), 200u);
    // The locked top row is tinted grey-darker than the same cell drawn
    // bright elsewhere would be; the shadow darkens its lower edge.
    const uint32_t inside = plat::ReadPixel(playFrame, 150, 100) & 0xFFFFFFu;
    const uint32_t shadowEdge = plat::ReadPixel(playFrame, 150, 53 + 164 - 2) & 0xFFFFFFu;
    EXPECT_NE(inside, shadowEdge);

    // The tally, its scroll open and the pieces counting.
    for (int k = 0; k < 12; ++k) puzzle->RestorePiece(k, k);
    for (const auto& p : puzzle->grid->pieces) {
        p->active = 0;
        p->selected = 0;
    }
    puzzle->grid->doMatrix();
    TSpark::destroyAll();
    puzzle->hintsUsed = 1;
    puzzle->clicks = 23;
    puzzle->tally = {};
    puzzle->tally.piecesLeft = 5;
    puzzle->tally.hintsLeft = 1;
    puzzle->tally.shownPoints = 1350;
    puzzle->tally.opening = 155;
    puzzle->tally.rollerAlpha = 1;
    puzzle->tally.phase = 3;
    puzzle->tally.endTime = puzzle->startTime + 83000;
    puzzle->tally.stepTime = plat::MilliSecs() + 100000;  // the count stands still for the picture
    plat::PixmapPtr tallyFrame;
    for (int f = 0; f < 20; ++f) {
        puzzle->TallyPhases(0);
        puzzle->DrawTally(play.background, play.fontA, play.fontB);
        if (f == 19) tallyFrame = plat::GrabPixmap(0, 0, 800, 600);
        plat::Flip(-1);
    }
    ASSERT_TRUE(tallyFrame);
    Save(tallyFrame, "puzzle-tally.png");
    // The parchment is light where the board showed the picture, and the
    // text on it is dark.
    int dark = 0, light = 0;
    for (int y = 240; y < 400; y += 2)
        for (int x = 300; x < 500; x += 2) {
            const uint32_t v = Brightness(plat::ReadPixel(tallyFrame, x, y) & 0xFFFFFFu);
            dark += v < 200 ? 1 : 0;
            light += v > 450 ? 1 : 0;
        }
    EXPECT_GT(light, 1000);
    EXPECT_GT(dark, 100);
}

// How far the pieces' own picture shows through the frame bands of the
// unlocked pieces, away from the panel: 0 when the bands keep the frame
// picture's colour, 1 when they show only the picture under them.
double FrameShowThrough(const plat::PixmapPtr& frame, const TPuzzleGrid& grid, const plat::PixmapPtr& picture,
                        const plat::PixmapPtr& ramka, int panelX, int panelY, int panelW, int panelH) {
    const int fw = plat::PixmapWidth(ramka), fh = plat::PixmapHeight(ramka);
    const int pw = static_cast<int>(grid.pieceWidth), ph = static_cast<int>(grid.pieceHeight);
    // Points in the middle of the frame picture's bands: its border is 7
    // pixels thick.
    std::vector<std::pair<int, int>> band;
    for (int t = 16; t <= fw - 16; t += 8) {
        band.push_back({3, t * fh / fw});
        band.push_back({fw - 4, t * fh / fw});
        band.push_back({t, 3});
        band.push_back({t, fh - 4});
    }
    double through = 0, apart = 0;
    for (const auto& p : grid.pieces) {
        if (p->active == 0) continue;
        const int left = static_cast<int>(p->area->Left()), top = static_cast<int>(p->area->Top());
        const int cellX = (p->id % grid.columns) * pw, cellY = (p->id / grid.columns) * ph;
        for (const auto& [fx, fy] : band) {
            const int dx = static_cast<int>((fx + 0.5) * pw / fw), dy = static_cast<int>((fy + 0.5) * ph / fh);
            const int x = left + dx, y = top + dy;
            if (x >= panelX - 8 && x < panelX + panelW + 8 && y >= panelY - 8 && y < panelY + panelH + 8) continue;
            const uint32_t shown = plat::ReadPixel(frame, x, y);
            const uint32_t own = plat::ReadPixel(ramka, fx, fy);
            const uint32_t under = plat::ReadPixel(picture, cellX + dx, cellY + dy);
            for (int shift : {0, 8, 16}) {
                const int s = (shown >> shift) & 255, o = (own >> shift) & 255, u = (under >> shift) & 255;
                through += std::abs(s - o);
                apart += std::abs(u - o);
            }
        }
    }
    return apart > 0 ? through / apart : 0;
}

// The first quest puzzle's intro hints as the player meets them, over the
// mixed pieces of its own level file: frames as the game draws them.
TEST_F(PuzzleDisplay, TheFirstPuzzlesIntroHints) {
    popupManager = std::make_shared<TPopupManager>();
    ASSERT_EQ(popupManager->Load(), 0);
    ASSERT_TRUE(popupManager->okButton && popupManager->font);
    ASSERT_EQ(puzzle->Load(TPuzzleManager::kFirstLevel), 0);
    ASSERT_GE(puzzle->introPopups.size(), 2u);
    const plat::ImagePtr background = plat::LoadImage(TPuzzleManager::kBackground, 0);
    ASSERT_TRUE(background);
    puzzle->Create(puzzle->image, puzzle->width, puzzle->height);
    plat::SeedRnd(11);
    ASSERT_EQ(puzzle->grid->Scramble(background), 0);
    // As the game lays them: the start hint's two tiles each on the other's
    // home, sparkling once the notes are read.
    THints hints;
    hints.show(*puzzle->grid, 1, puzzle->hintA, puzzle->hintB);
    ASSERT_EQ(hints.showing, 1);
    plat::SetImageFont(popupManager->font);
    // The picture as the pieces are cut from it: fitted to the play area.
    const plat::PixmapPtr source = FLoadPixmap(puzzle->image);
    const plat::PixmapPtr ramka = FLoadPixmap(std::string("gfx/puzzle/ramka3.png"));
    ASSERT_TRUE(source && ramka);
    ASSERT_GT(plat::PixmapWidth(source), 0);
    ASSERT_EQ(plat::PixmapWidth(ramka), 128);
    const plat::PixmapPtr picture =
        plat::ResizePixmap(source, TPuzzleManager::kAreaWidth, TPuzzleManager::kAreaHeight);
    plat::MoveMouse(790, 590);
    int k = 0;
    while (!puzzle->introPopups.empty()) {
        const TPopupPtr hint = puzzle->introPopups.front();
        plat::PixmapPtr frame;
        for (int f = 0; f < 12; ++f) {
            plat::Cls();
            puzzle->DrawPopup(background);
            if (f == 11) frame = plat::GrabPixmap(0, 0, 800, 600);
            plat::Flip(-1);
        }
        ASSERT_TRUE(frame);
        Save(frame, "puzzle-hint-" + std::to_string(++k) + ".png");
        // The notes talk of the two tiles the start hint sparkles: no note
        // lies over either of them, not even over a corner of where the
        // sparks start (the top-left four fifths of each tile).
        const int left = hint->x, top = hint->y;
        const int right = left + plat::ImageWidth(hint->image), bottom = top + plat::ImageHeight(hint->image);
        for (const auto& [x, y] : {std::pair{hints.firstX, hints.firstY}, std::pair{hints.secondX, hints.secondY}}) {
            const int w = hints.rectWidth, h = hints.rectHeight;
            const int coveredW = std::max(0, std::min(right, x + w) - std::max(left, x));
            const int coveredH = std::max(0, std::min(bottom, y + h) - std::max(top, y));
            EXPECT_LE(static_cast<double>(coveredW) * coveredH / (w * h), 0.05)
                << "popup " << k << " lies over the hinted tile at (" << x << ", " << y << ")";
            const bool sparksUnder = x < right && x + w * 4 / 5 > left && y < bottom && y + h * 4 / 5 > top;
            EXPECT_FALSE(sparksUnder) << "popup " << k << " hides the sparks of the tile at (" << x << ", " << y << ")";
        }
        // What the words promise is on screen while they are read. The
        // start hint makes its sparks only once play begins, so a note that
        // speaks of sparkling tiles shows them in its own picture.
        std::string words;
        for (int l = 0; l < hint->lineCount; ++l) words += hint->lines[static_cast<size_t>(l)] + " ";
        if (words.find("sparkl") != std::string::npos) {
            const int sparks = SparkList ? SparkList->Count() : 0;
            EXPECT_TRUE(sparks > 0 || hint->iconImage)
                << "popup " << k << " speaks of sparkling tiles over " << sparks << " sparks and no picture: \"" << words << "\"";
        }
        // The hint's text is drawn on its panel.
        EXPECT_GT(Colours(frame, hint->x + 20, hint->textY, plat::ImageWidth(hint->image) - 40, 20).size(), 20u);
        // The board under the popup is as solid as in play: the pieces'
        // picture does not read through their frames.
        const double through = FrameShowThrough(frame, *puzzle->grid, picture, ramka, hint->x, hint->y,
                                                plat::ImageWidth(hint->image), plat::ImageHeight(hint->image));
        EXPECT_LT(through, 0.08) << "popup " << k;
        puzzle->introPopups.pop_front();
    }
    popupManager.reset();
}

}  // namespace
