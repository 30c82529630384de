// A shipped boss level on the real device (SDL's offscreen driver): the
// level's background, the spheres, the timer, the points panel, the board
// with its frame, runes and stones, the boss and the captions of a clear,
// drawn in the play loop's order and saved as test-output/level.png for a
// person to look at; the sphere panel's states and the side panel of an
// untimed and a timed quest board beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/stones.h"
#include "core/delta_time.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "level/bosses.h"
#include "level/captions.h"
#include "level/level.h"
#include "level/points.h"
#include "level/spheres.h"
#include "level/timer.h"
#include "modes/scene.h"
#include "pieces/blocks.h"
#include "pieces/rune.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/time.h"
#include "ui/container.h"
#include "ui/spark.h"
#include "tests/support/display_test.h"
#include "tests/support/play_world.h"

namespace {

using namespace quill_display;

class LevelDisplay : public DisplayTest {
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

TEST_F(LevelDisplay, ABossLevelInPlay) {
    // What the loading screen loads for a board level.
    quill_test::LoadPlayPictures();
    blocks->loadSfx();
    board->loadSfx();
    level->loadSfx();

    // The quest's level 7 set-up, without the sequence around it.
    gameState = 1;
    level->Set("level_07.tsc");
    ASSERT_EQ(level->TryLoad(0), 1);
    level->loadGfx();
    board->createBoardImage(1);
    ASSERT_EQ(level->goalType, 3);
    ASSERT_NE(bossManager->bosses->Count(), 0);
    ASSERT_NE(level->backgroundImage, nullptr);
    ASSERT_NE(board->boardImage, nullptr);
    ASSERT_EQ(board->cellSize, 40);
    timeManager->Set(180000);
    timeManager->Reset(0);
    board->lastPetrifyTime = plat::MilliSecs();

    // A game some way in: runes and stones around the boss, two spheres
    // partly filled, a score, and the captions of a clear just made: the
    // five runes of the top row the captions rise from are gone (one left
    // under "points" showed a sliver below the word, as if the word lay on
    // a rune by mistake).
    const int runes[10][10] = {
        {1, 2, 3, 0, 0, 0, 0, 0, 1, 2}, {3, 21, 2, 4, 0, 0, 0, 2, 3, 1}, {0, 4, 22, 1, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 4, 4, 0, 0}, {2, 0, 0, 0, 0, 0, 4, 4, 0, 0}, {5, 3, 0, 0, 0, 0, 0, 0, 0, 3},
        {1, 23, 0, 0, 0, 0, 0, 0, 24, 2}, {2, 1, 5, 0, 0, 0, 0, 25, 1, 5}, {3, 2, 1, 4, 0, 0, 3, 2, 1, 3},
        {4, 5, 2, 1, 3, 22, 2, 1, 4, 2}};
    const int now = plat::MilliSecs();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            board->runeLayer[x][y] = runes[y][x];
            board->colorLayer[x][y] = razod->getRuneColor(std::to_string(runes[y][x]));
            board->placeTimeLayer[x][y] = now;
        }
    magicSphere->sphereFill[0] = 6;
    magicSphere->sphereFill[2] = 3;
    points->pointsTotal = 12400;
    points->pointsActual = 850;
    // (Placed clear of the boss, so both can be seen.)
    const int ox = board->originX, oy = board->originY;
    TCaptions::addCaption(1, 400, ox + 150, oy + 20, 1.2f, 0, 0, nullptr);
    TCaptions::addCaption(3, 5, ox + 150, oy + 60, 1.2f, 0, 0, nullptr);
    TCaptions::addCaption(2, 2, ox + 200, oy + 300, 1.2f, 0, 0, nullptr);
    blocks->heldBlock = blocks->_buildNextBlock();

    // Forty frames of the play loop, so the board has faded in and the
    // captions stand near their brightest; the last one is read back.
    plat::PixmapPtr frame;
    for (int f = 0; f < 40; ++f) {
        plat::Cls();
        modes::PlayScene();
        if (f == 39) frame = plat::GrabPixmap(0, 0, 800, 600);
        plat::Flip(-1);
    }
    ASSERT_TRUE(frame);
    Save(frame, "level.png");

    // Every part of the screen shows something: no area stayed black, and
    // the board shows more than one colour.
    struct Area {
        const char* what;
        int x, y, w, h;
    } areas[] = {
        {"spheres panel", 15, 17, 180, 180}, {"timer", 42, 211, 100, 100}, {"points panel", 31, 352, 140, 200},
        {"board", board->originX, board->originY, 400, 400}, {"boss", board->originX + 4 * 40, board->originY + 4 * 40, 80, 80},
    };
    for (const Area& a : areas) {
        std::set<uint32_t> colours;
        for (int y = a.y; y < a.y + a.h; y += 3)
            for (int x = a.x; x < a.x + a.w; x += 3) colours.insert(plat::ReadPixel(frame, x, y) & 0xFFFFFFu);
        EXPECT_GT(colours.size(), 20u) << a.what;
        EXPECT_FALSE(colours.size() == 1 && *colours.begin() == 0) << a.what;
    }
}

TEST_F(LevelDisplay, TheTallyScrollOverTheClosedDoors) {
    // The shared scroll pictures and fonts the tally draws with.
    const plat::ImagePtr top = plat::LoadImage("gfx/gui/scroll_01.png", -1);
    const plat::ImagePtr body = plat::LoadImage("gfx/gui/scroll_02.png", -1);
    const plat::ImagePtr bottom = plat::LoadImage("gfx/gui/scroll_03.png", -1);
    ASSERT_TRUE(top && body && bottom);
    plat::SetImageHandle(top, 175, 55);
    plat::MidHandleImage(body);
    plat::SetImageHandle(bottom, 175, 0);
    data->Add(top, 2001);
    data->Add(body, 2002);
    data->Add(bottom, 2003);
    data->Add(plat::LoadImageFont("gfx/fonts/OldLondon.ttf", 40), 4001);
    data->Add(plat::LoadImageFont("gfx/fonts/OldLondon.ttf", 24), 4002);
    data->Add(plat::LoadImageFont("gfx/fonts/Lombardic.ttf", 16), 4005);
    ASSERT_TRUE(data->GetTTFont(4001) && data->GetTTFont(4002) && data->GetTTFont(4005));
    level->loadSfx();
    level->backgroundName = "gfx/slides/slide-06.jpg";
    level->loadGfx();

    // Stage 7 with the doors shut and the scroll open: the bonus on its way
    // into the total.
    level->startSummary();
    level->summaryStage = 7;
    level->doorsOffset = 400;
    level->panelAlpha = 1;
    level->panelSlide = 155;
    level->pulse = 0.6f;
    level->matches = 14;
    level->combos = 3;
    level->spellsCast = 2;
    level->bonusPoints = 350;
    level->totalShown = 13250;
    timeManager->elapsed = 184000;
    level->sparkFrame = 1;  // no drifting spark in the picture
    auto picture = [&](const char* name) {
        plat::Cls();
        level->Draw();
        level->summaryDisplay();
        const plat::PixmapPtr frame = plat::GrabPixmap(0, 0, 800, 600);
        plat::Flip(-1);
        if (frame) Save(frame, name);
        return frame;
    };
    const plat::PixmapPtr frame = picture("level-tally.png");
    ASSERT_TRUE(frame);

    // The doors cover the screen's edges, the scroll its middle; the text
    // rows are darker than the parchment around them.
    auto brightness = [&](int x, int y) {
        const uint32_t p = plat::ReadPixel(frame, x, y);
        return static_cast<int>(((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255));
    };
    EXPECT_GT(brightness(20, 300) + brightness(780, 300), 60) << "door halves";
    int darkest = 765, lightest = 0;
    for (int x = 290; x < 520; ++x) {
        darkest = std::min(darkest, brightness(x, 235));
        lightest = std::max(lightest, brightness(x, 205));
    }
    EXPECT_LT(darkest + 150, lightest) << "a row of text on the parchment";

    // The scroll still shut, its rollers just in: the rows at 258 and 291
    // are written already and lie under the rollers, saved as
    // test-output/level-tally-shut.png.
    level->summaryStage = 5;
    level->panelSlide = 0;
    ASSERT_TRUE(picture("level-tally-shut.png"));
}

// The mean colour and its spread (brightest minus darkest channel) over the
// middle of sphere socket `sphere` of a grabbed frame whose top-left is the
// screen's.
struct Look {
    double r = 0, g = 0, b = 0, chroma = 0;
    double ApartFrom(const Look& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};
// Rows from and to are offsets from the socket's middle.
Look SocketLook(const plat::PixmapPtr& frame, int sphere, int from = -20, int to = 20) {
    const int cx = magicSphere->panelX + magicSphere->ballPositions[static_cast<size_t>(sphere)][0] + 31;
    const int cy = magicSphere->panelY + magicSphere->ballPositions[static_cast<size_t>(sphere)][1] + 31;
    Look l;
    int n = 0;
    for (int y = cy + from; y <= cy + to; y += 2)
        for (int x = cx - 20; x <= cx + 20; x += 2) {
            const uint32_t p = plat::ReadPixel(frame, x, y);
            const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            l.r += r;
            l.g += g;
            l.b += b;
            l.chroma += std::max({r, g, b}) - std::min({r, g, b});
            ++n;
        }
    l.r /= n;
    l.g /= n;
    l.b /= n;
    l.chroma /= n;
    return l;
}

// The spheres panel with its shipped art: a sphere filled long ago and gone,
// one still filling and three sockets the level does not use, saved as
// test-output/spheres.png. The gone sphere leaves its socket as the unused
// ones are, an emptied hollow of the panel's; the filling one shows its
// colour.
TEST_F(LevelDisplay, AGoneSphereLeavesTheHollowOfAnUnusedSocket) {
    quill_test::LoadPlayPictures();
    blocks->loadSfx();
    board->loadSfx();
    level->loadSfx();
    gameState = 1;
    level->Set("level_03.tsc");
    ASSERT_EQ(level->TryLoad(0), 1);
    magicSphere->LoadExt("6 0 3 0 0", "4 0 4 0 0");
    magicSphere->sphereFill[0] = 4;
    magicSphere->sphereFill[2] = 2;
    magicSphere->shownFill[0] = 1.0f;
    magicSphere->shownFill[2] = 0.5f;
    magicSphere->fullSince[0] = plat::MilliSecs() - 60000;
    plat::Cls();
    magicSphere->Update(0);
    const plat::PixmapPtr frame = plat::GrabPixmap(0, 0, 200, 200);
    plat::Flip(-1);
    ASSERT_TRUE(frame);
    Save(frame, "spheres.png");

    const Look gone = SocketLook(frame, 0), filling = SocketLook(frame, 2);
    for (int unused : {1, 3, 4}) {
        SCOPED_TRACE(unused);
        const Look bare = SocketLook(frame, unused);
        EXPECT_LT(gone.ApartFrom(bare), 8.0) << "the gone sphere's socket against an unused one";
        EXPECT_GT(filling.chroma, bare.chroma + 30.0) << "the filling sphere is coloured, the hollow not";
    }
}

// The whole play screen of a quest board without a time limit and of one
// with a limit, saved as test-output/board-untimed.png and board-timed.png:
// spheres gone, just full, filling and empty, the next block in its box, and
// the timer. The untimed board's hourglass window is shut, not black; the
// timed board's shows its gauge. A still of a sphere caught draining away
// shows it cut through its rune and reads as a fault, so the picture is
// taken while the full one still stands whole.
TEST_F(LevelDisplay, TheSidePanelOnAnUntimedAndATimedQuestBoard) {
    quill_test::LoadPlayPictures();
    blocks->loadSfx();
    board->loadSfx();
    level->loadSfx();
    // The widest next block and the fullest: a line of three, a cross.
    struct Case {
        const char* file;
        bool timed;
        const char* picture;
        std::vector<std::pair<int, int>> next;
    } cases[] = {{"level_08.tsc", false, "board-untimed.png", {{0, 0}, {1, 0}, {2, 0}}},
                 {"level_13.tsc", true, "board-timed.png", {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        gameState = 1;
        level->Set(c.file);
        ASSERT_EQ(level->TryLoad(0), 1);
        level->loadGfx();
        board->createBoardImage(1);
        ASSERT_EQ(level->goalType, 1);
        ASSERT_EQ(timeManager->limit > 0, c.timed);
        timeManager->Reset(0);
        board->lastPetrifyTime = plat::MilliSecs();
        quill_test::StrewLowerRows(plat::MilliSecs());
        blocks->heldBlock = blocks->_buildNextBlock();
        auto next = std::make_shared<TBlock>();
        for (size_t k = 0; k < c.next.size(); ++k) {
            const size_t i = static_cast<size_t>(c.next[k].first), j = static_cast<size_t>(c.next[k].second);
            next->cells[i][j] = next->colors[i][j] = 1 + static_cast<int>(k % 4);
        }
        blocks->nextBlock = next;
        blocks->nextBlockW = blocks->nextBlockH = 0.0f;  // measured again at the next draw
        magicSphere->emitter.chance = -1;  // no spark across a socket's middle
        plat::PixmapPtr frame;
        for (int f = 0; f < 30; ++f) {
            // Set each frame, so the states stand whatever the real clock does.
            const int t = plat::MilliSecs();
            for (size_t i = 0; i < 4; ++i) magicSphere->sphereFill[i] = i < 2 ? magicSphere->sphereCapacity[i] : 0;
            magicSphere->sphereFill[2] = magicSphere->sphereCapacity[2] / 2;
            magicSphere->shownFill = {1.0f, 1.0f, 0.5f, 0.0f, 0.0f};
            magicSphere->fullSince = {t - 60000, t - 1000, -1, -1, -1};
            plat::Cls();
            modes::PlayScene();
            if (f == 29) frame = plat::GrabPixmap(0, 0, 800, 600);
            plat::Flip(-1);
        }
        ASSERT_TRUE(frame);
        Save(frame, c.picture);
        // Sockets 0 (gone) and 4 (unused): the same hollow.
        EXPECT_LT(SocketLook(frame, 0).ApartFrom(SocketLook(frame, 4)), 8.0);
        // A sphere past full stands whole or is gone: its socket's upper
        // and lower halves alike, not one coloured and one bare.
        for (int i = 0; i < TMagicSphere::kSpheres; ++i) {
            if (magicSphere->fullSince[static_cast<size_t>(i)] == -1) continue;
            SCOPED_TRACE(i);
            const Look upper = SocketLook(frame, i, -20, -4), lower = SocketLook(frame, i, 4, 20);
            EXPECT_GE(std::min(upper.chroma, lower.chroma), 0.5 * std::max(upper.chroma, lower.chroma))
                << "a sphere cut through its middle: colour " << upper.chroma << " above, " << lower.chroma
                << " below";
        }
        // The hourglass window, where a timed board draws its gauge.
        const int gx = timeManager->x + 17, gy = timeManager->y + 17;
        double sum = 0;
        int sand = 0, n = 0;
        for (int y = gy; y < gy + 66; ++y)
            for (int x = gx; x < gx + 76; ++x) {
                const uint32_t p = plat::ReadPixel(frame, x, y);
                const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                sum += 0.299 * r + 0.587 * g + 0.114 * b;
                sand += r > 200 && g > 140 && b < 130 ? 1 : 0;
                ++n;
            }
        if (c.timed)
            EXPECT_GT(sand, 150) << "the gauge's sand";
        else
            EXPECT_GT(sum / n, 45.0) << "an empty black window";
    }
}

}  // namespace
