// The quest's first level on the real device (SDL's offscreen driver): a
// frame of play with runes and spells on the board, the pause menu over the
// frozen scene, and the level's welcome popup; saved as
// test-output/modes-play.png, modes-pause.png and modes-popup.png for a
// person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <sys/stat.h>

#include <set>
#include <string>

#include "board/board.h"
#include "core/delta_time.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "core/music.h"
#include "core/sound.h"
#include "level/bosses.h"
#include "level/captions.h"
#include "level/level.h"
#include "level/level_links.h"
#include "level/points.h"
#include "level/sequencer.h"
#include "level/spheres.h"
#include "level/timer.h"
#include "modes/mode_links.h"
#include "modes/pause_menu.h"
#include "modes/popup_manager.h"
#include "modes/quest_loop.h"
#include "modes/scene.h"
#include "pieces/blocks.h"
#include "pieces/rune.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "platform/time.h"
#include "screens/options_window.h"
#include "screens/screens_hookup.h"
#include "spells/ring_emitter.h"
#include "spells/spells.h"
#include "spells/volcano.h"
#include "ui/container.h"
#include "ui/spark.h"
#include "tests/support/display_test.h"
#include "tests/support/play_world.h"

namespace {

using namespace quill_display;

class ModesDisplay : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (HasFatalFailure()) return;
        quill_test::MakePlayWorld();
        popupManager = std::make_shared<TPopupManager>();
        deltaTime = TDeltaTime::Create(60);
        delta = 1.0;
    }
    void TearDown() override {
        modeLinks = TModeLinks{};
        levelLinks = TLevelLinks{};
        quill_test::DropPlayWorld();
        optionsWindow.reset();
        popupManager.reset();
        if (deltaTime) deltaTime->Destroy();
        deltaTime.reset();
        DisplayTest::TearDown();
    }
};

// A hint waits for its OK: the pointer rests on the button, where a
// player's would be, rather than in the screen's corner; on its lower right,
// so the arrow leaves the button's word readable.
void PointAtOk(const TPopupPtr& p) {
    const plat::ImagePtr ok = popupManager->okButton->image;
    plat::MoveMouse(p->buttonX + plat::ImageWidth(ok) * 4 / 5, p->buttonY + plat::ImageHeight(ok) * 3 / 4);
}

// What the loading screen loads for a board level.
void LoadBoardLevel() {
    quill_test::LoadPlayPictures();
    blocks->loadSfx();
    board->loadSfx();
    level->loadSfx();
    bonusManagerAlt->LoadResources();
    popupManager->Load();
    mouse->loadCursor("gfx/gui/kursor.png", 14, 6);
    InstallSpellLinks();
    InstallModeLinks();
}

TEST_F(ModesDisplay, PlayThePauseMenuAndAPopup) {
    LoadBoardLevel();
    ASSERT_NE(popupManager->okButton->image, nullptr);
    ASSERT_NE(popupManager->font, nullptr);

    // The quest's first level, as the quest driver sets it up.
    gameState = 1;
    ASSERT_EQ(sequencer->TryStart(0), 1);
    ASSERT_EQ(sequencer->setupLevel(), 1);
    ASSERT_FALSE(popupManager->popups->IsEmpty()) << "the first level greets the player";
    const TPopupPtr welcome = popupManager->popups->First();

    TQuestPlay play;
    play.Start(0);
    popupManager->Free();  // no input here to close popups with
    // Some way in: runes in the lower rows, two spells lying on them, a
    // sphere part filled and a score.
    const int w = board->usedWidth, h = board->usedHeight;
    const int fx = board->firstUsedColumn, fy = board->firstUsedRow;
    quill_test::StrewLowerRows(plat::MilliSecs());
    // The game grants a spell only onto a rune, and a spell whose rune is
    // cleared is set off: one lying on a bare cell, ringed by its halo over
    // the empty wood, showed a dark pit no player ever meets.
    auto onARune = [&](int x, int y) {
        while (board->runeLayer[x][y] <= 0 && x < fx + w - 1) ++x;
        return x;
    };
    bonusManagerAlt->AddBonusExt(1, onARune(fx + 1, fy + h - 1), fy + h - 1, 0);
    bonusManagerAlt->AddBonusExt(3, onARune(fx + w - 2, fy + h - 2), fy + h - 2, 0);
    for (const TBonusAPtr& s : bonusManagerAlt->spells) ASSERT_GT(board->runeLayer[s->x][s->y], 0) << "a spell off its rune";
    magicSphere->sphereFill[0] = magicSphere->sphereCapacity[0] / 2;
    points->pointsActual = 640;

    // The pointer where a player's would be: over the board's empty upper
    // rows, the held block following it there.
    const int cs = board->cellSize;
    const int aimX = board->originX + (fx + 1) * cs + cs / 2, aimY = board->originY + (fy + 1) * cs + cs / 2;
    plat::PixmapPtr playFrame;
    for (int f = 0; f < 40; ++f) {
        plat::MoveMouse(aimX, aimY);
        ASSERT_EQ(play.Step(), TQuestPlay::kGoOn);
        if (f == 39) playFrame = plat::GrabPixmap(0, 0, 800, 600);
        play.Present();
    }
    ASSERT_TRUE(playFrame);
    // The same scene with the pointer off the board: no block there.
    plat::MoveMouse(790, 590);
    ASSERT_EQ(play.Step(), TQuestPlay::kGoOn);
    const plat::PixmapPtr offBoardFrame = plat::GrabPixmap(0, 0, 800, 600);
    play.Present();
    plat::MoveMouse(aimX, aimY);

    // The pause menu as the player sees it: the game's own menu window on
    // its in-game page, faded in over the frozen scene.
    optionsWindow = std::make_shared<TOptionsWindow>();
    optionsWindow->loadGfx();
    InstallScreensLinks();
    TInGameMenu menu;
    menu.Open();
    plat::PixmapPtr pauseFrame;
    for (int f = 0; f < 60; ++f) {
        menu.Draw();
        if (f == 59) pauseFrame = plat::GrabPixmap(0, 0, 800, 600);
        plat::Flip(-1);
    }
    menu.Close();
    ASSERT_TRUE(pauseFrame);

    // The level's welcome popup, faded in, the pointer on its way to OK.
    plat::PixmapPtr popupFrame;
    PointAtOk(welcome);
    for (int f = 0; f < 12; ++f) {
        ASSERT_EQ(popupManager->DrawPopup(welcome), 0);
        if (f == 11) popupFrame = plat::GrabPixmap(0, 0, 800, 600);
        plat::Flip(-1);
    }

    Save(playFrame, "modes-play.png");
    Save(pauseFrame, "modes-pause.png");
    Save(popupFrame, "modes-popup.png");

    // The play frame shows the spheres, the clock, the panel and the board;
    // the menu and the popup change their own areas and leave the rest.
    EXPECT_GT(Colours(playFrame, 15, 17, 180, 180).size(), 20u) << "spheres";
    EXPECT_GT(Colours(playFrame, 31, 352, 140, 200).size(), 20u) << "points panel";
    EXPECT_GT(Colours(playFrame, board->originX, board->originY, w * board->cellSize, h * board->cellSize).size(), 20u)
        << "board";
    // A block spans up to four cells right and down of the pointer's cell.
    EXPECT_GT(Differing(playFrame, offBoardFrame, aimX - cs / 2, aimY - cs / 2, 2 * cs, 2 * cs), cs * cs / 2)
        << "the held block at the pointer";
    EXPECT_GT(Differing(playFrame, pauseFrame, 260, 230, 280, 40), 200) << "the menu's caption";
    // The window's panel hangs from y 108 at the window's x, its caption
    // centred at (400, 190): the band of the caption's line is the panel
    // from side to side, not the play screen under it (every second pixel
    // sampled).
    EXPECT_GT(Differing(playFrame, pauseFrame, kMenuWindowX + 20, 145, 342 - 40, 30), (302 / 2) * (30 / 2) * 9 / 10)
        << "the panel's top";
    EXPECT_GT(Differing(playFrame, pauseFrame, 360, 170, 80, 40), 400) << "the paused caption";
    EXPECT_GT(Differing(playFrame, popupFrame, welcome->x + 20, welcome->textY, 200, 40), 100) << "the popup's text";
    EXPECT_GT(Colours(popupFrame, welcome->x, welcome->y, plat::ImageWidth(welcome->image), 100).size(), 20u);
}

// The hints that show a picture of the level's own things, each over its
// board: the wardens of the boss levels, the first runes, spheres and
// combo, a spell, and the shape and clearing hints that show none; saved as
// test-output/modes-hint-NN-K.png for a person to look at.
TEST_F(ModesDisplay, HintPopupsOverTheirBoards) {
    LoadBoardLevel();
    gameState = 1;
    ASSERT_EQ(sequencer->TryStart(0), 1);
    for (int n : {0, 1, 3, 5, 7, 9, 11, 13, 19, 22, 24, 25, 105}) {
        SCOPED_TRACE(n);
        sequencer->currentLevel = n;
        ASSERT_EQ(sequencer->setupLevel(), 1);
        std::vector<TPopupPtr> hints;
        for (const TPopupPtr& p : *popupManager->popups)
            if (p->event == "BEGIN_LEVEL") hints.push_back(p);
        ASSERT_FALSE(hints.empty());
        TQuestPlay play;
        play.Start(0);
        popupManager->Free();
        // The game shows a level's first hints once its board has faded in
        // whole, so the hint stands over the board and its Wardens.
        for (int f = 0; f < 600 && board->alpha < 1.0f; ++f) {
            ASSERT_EQ(play.Step(), TQuestPlay::kGoOn);
            play.Present();
        }
        ASSERT_EQ(board->alpha, 1.0f);
        for (size_t k = 0; k < hints.size(); ++k) {
            plat::PixmapPtr frame;
            PointAtOk(hints[k]);
            for (int f = 0; f < 12; ++f) {
                ASSERT_EQ(popupManager->DrawPopup(hints[k]), 0);
                if (f == 11) frame = plat::GrabPixmap(0, 0, 800, 600);
                plat::Flip(-1);
            }
            ASSERT_TRUE(frame);
            char name[64];
            std::snprintf(name, sizeof name, "modes-hint-%02d-%zu.png", n, k + 1);
            Save(frame, name);
        }
    }
}

struct Box {
    int x0, y0, x1, y1;
};

// Where each piece of the loaded board's frame shows on the screen: drawn
// alone on a black screen, the box of what lights up round its cell.
std::vector<Box> FramePieces() {
    const std::vector<TFrameElement> all = board->frameElements;
    const int cs = board->cellSize;
    std::vector<Box> out;
    plat::SetClsColor(0, 0, 0);
    plat::SetBlend(plat::ALPHABLEND);
    board->alpha = board->scale = 1.0f;
    for (const TFrameElement& e : all) {
        board->frameElements = {e};
        plat::Cls();
        board->_drawFrame();
        const int gx = std::max(0, board->originX + (e.x - 1) * cs), gy = std::max(0, board->originY + (e.y - 1) * cs);
        const int gw = std::min(800 - gx, 3 * cs), gh = std::min(600 - gy, 3 * cs);
        const plat::PixmapPtr grab = plat::GrabPixmap(gx, gy, gw, gh);
        Box box{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x)
                if (Brightness(grab, x, y) > 45)
                    box = {std::min(box.x0, gx + x), std::min(box.y0, gy + y), std::max(box.x1, gx + x + 1),
                           std::max(box.y1, gy + y + 1)};
        if (box.x1 > box.x0) out.push_back(box);
    }
    board->frameElements = all;
    plat::Cls();
    return out;
}

// The pause window over every quest board's first screen. The boards are
// centred on their own middle, so their columns and rows fall where they
// will against the window's rim, and now and then a cell shows only a thin
// slice beside it. Such a slice must lie in the window's shade, darkened
// line by line by at least a quarter on every side (above the window the
// paused heading lays the shade the panel picture leaves short there), so
// that it reads as under the window and not as cut by it. One board of
// each set of slices is drawn; the first
// few are saved as test-output/modes-pause-board-NN.png for a person to
// look at.
TEST_F(ModesDisplay, PauseWindowShadesTheThinSlicesOfCellsBesideIt) {
    constexpr int kThin = 12;           // a slice narrower than this is a sliver
    constexpr double kShade = 0.75;     // the most light a sliver's line keeps
    constexpr int kInGameTop = 108;     // where the in-game page hangs the picture
    LoadBoardLevel();
    optionsWindow = std::make_shared<TOptionsWindow>();
    optionsWindow->loadGfx();
    InstallScreensLinks();
    // No gallery or board selector here to hear of the levels played.
    levelLinks.addRevealedImage = nullptr;
    modeLinks.addSelectorLevel = nullptr;

    // The window's face: its fully opaque span, down and across its middle.
    const plat::PixmapPtr panel = plat::LoadPixmap("gfx/gui/pod-menu.png");
    ASSERT_TRUE(panel);
    const int pw = plat::PixmapWidth(panel), ph = plat::PixmapHeight(panel);
    const auto solid = [&](int x, int y) { return (plat::ReadPixel(panel, x, y) >> 24) == 255; };
    int fx0 = pw, fx1 = 0, fy0 = ph, fy1 = 0;
    for (int x = 0; x < pw; ++x)
        if (solid(x, ph / 2)) fx0 = std::min(fx0, x), fx1 = x + 1;
    for (int y = 0; y < ph; ++y)
        if (solid(pw / 2, y)) fy0 = std::min(fy0, y), fy1 = y + 1;
    ASSERT_LT(fx0, fx1);
    fx0 += kMenuWindowX, fx1 += kMenuWindowX, fy0 += kInGameTop, fy1 += kInGameTop;
    // The shade is the picture's own: the face stays where the page hangs it.
    EXPECT_EQ(fx0, 233);
    EXPECT_EQ(fx1, 567);
    EXPECT_EQ(fy0, 128);
    EXPECT_EQ(fy1, 482);

    // A sliver's lines, each running along the rim: x0..x1 by y0..y1.
    struct Line {
        int x0, y0, x1, y1;
    };
    gameState = 1;
    ASSERT_EQ(sequencer->TryStart(0), 1);
    std::set<std::string> seen;
    int boards = 0, slivers = 0;
    for (int n = sequencer->firstLevel; n <= sequencer->lastLevel; ++n) {
        sequencer->currentLevel = n;
        if (sequencer->Get() != 1 || sequencer->levelType != 1) continue;
        SCOPED_TRACE("quest level " + std::to_string(n));
        ASSERT_EQ(sequencer->setupLevel(), 1);
        TQuestPlay play;
        play.Start(0);
        popupManager->Free();
        ++boards;
        const int cs = board->cellSize;
        std::vector<Line> lines;
        std::string key;
        // The slices of a thing (x0..x1 by y0..y1) left showing on each
        // side of the face. None of the boards reaches far enough left to
        // leave a slice of a cell there, but a rail beside the leftmost
        // cells may show a pixel or two.
        const auto slices = [&](int x0, int y0, int x1, int y1, bool cell) {
            if (x1 <= fx0 || x0 >= fx1 || y1 <= fy0 || y0 >= fy1) return;  // clear of the face
            const int right = x1 - fx1, below = y1 - fy1, left = fx0 - x0, above = fy0 - y0;
            EXPECT_FALSE(cell && left > 0 && left < kThin) << "a " << left << " px slice of a cell left of the window";
            if (left > 0 && left < kThin)
                for (int x = x0; x < fx0; ++x) lines.push_back({x, std::max(y0, fy0), x + 1, std::min(y1, fy1)});
            if (right > 0 && right < kThin)
                for (int x = fx1; x < x1; ++x) lines.push_back({x, std::max(y0, fy0), x + 1, std::min(y1, fy1)});
            if (below > 0 && below < kThin)
                for (int y = fy1; y < y1; ++y) lines.push_back({std::max(x0, fx0), y, std::min(x1, fx1), y + 1});
            if (above > 0 && above < kThin)
                for (int y = y0; y < fy0; ++y) lines.push_back({std::max(x0, fx0), y, std::min(x1, fx1), y + 1});
        };
        for (int cx = 0; cx < kBoardCells; ++cx)
            for (int cy = 0; cy < kBoardCells; ++cy) {
                if (board->shapeLayer[cx][cy] == 0) continue;
                const int x0 = board->originX + cx * cs, y0 = board->originY + cy * cs;
                slices(x0, y0, x0 + cs, y0 + cs, true);
            }
        // The frame's rails and corner caps reach past their cells by a few
        // pixels: each is drawn alone on black to find where it shows.
        for (const Box& piece : FramePieces()) slices(piece.x0, piece.y0, piece.x1, piece.y1, false);
        for (const Line& l : lines)
            key += std::to_string(l.x0) + "," + std::to_string(l.y0) + "," + std::to_string(l.x1) + "," +
                   std::to_string(l.y1) + ";";
        if (lines.empty() || !seen.insert(key).second) continue;

        // The board as the window will cover it, then the window over it.
        board->alpha = 1.0f;
        mouse->x = 790, mouse->y = 590;
        modes::DrawFrozenScene(1);
        const plat::PixmapPtr bare = plat::GrabPixmap(0, 0, 800, 600);
        plat::Flip(-1);
        TInGameMenu menu;
        menu.Open();
        optionsWindow->alpha = 1.0f;
        menu.Draw();
        const plat::PixmapPtr paused = plat::GrabPixmap(0, 0, 800, 600);
        plat::Flip(-1);
        menu.Close();
        ASSERT_TRUE(bare && paused);
        if (seen.size() <= 4) {  // a few to look at: saving is slow
            char name[40];
            std::snprintf(name, sizeof name, "modes-pause-board-%02d.png", n);
            Save(paused, name);
        }
        for (const Line& l : lines) {
            double lit = 0, shaded = 0;
            for (int y = l.y0; y < l.y1; ++y)
                for (int x = l.x0; x < l.x1; ++x) {
                    lit += Brightness(bare, x, y);
                    shaded += Brightness(paused, x, y);
                }
            ++slivers;
            EXPECT_LE(shaded, lit * kShade)
                << "the sliver's line " << l.x0 << "," << l.y0 << ".." << l.x1 << "," << l.y1 << " keeps "
                << shaded / std::max(lit, 1.0) << " of its light";
        }
    }
    EXPECT_GT(boards, 10) << "the quest's board levels";
    EXPECT_GT(slivers, 0) << "some board shows a sliver beside the window";
}

}  // namespace
