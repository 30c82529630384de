// A story page and both help pages on the real device (SDL's offscreen
// driver), from the built game's own data and pictures; saved as
// test-output/story-page.png, tutorial-main.png and tutorial-boss.png for a
// person to look at.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <set>
#include <string>

#include "board/board.h"
#include "core/delta_time.h"
#include "core/helpers.h"
#include "core/mouse.h"
#include "core/music.h"
#include "core/sound.h"
#include "level/spheres.h"
#include "level/timer.h"
#include "pieces/rune.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "screens/loading.h"
#include "spells/ring_emitter.h"
#include "story/story_player.h"
#include "story/tutorial.h"
#include "ui/comet.h"
#include "ui/container.h"
#include "ui/spark.h"
#include "tests/support/display_test.h"

namespace {

using namespace quill_display;

class StoryDisplay : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (HasFatalFailure()) return;
        razod = std::make_shared<TRuneManager>();
        board = std::make_shared<TBoardManager>();
        magicSphere = std::make_shared<TMagicSphere>();
        timeManager = std::make_shared<TTimeManager>();
        mouse = std::make_shared<TMouse>();
        data = std::make_shared<TContainer>();
        globalSnd = std::make_shared<TGlobalSnd>();
        songManager = std::make_shared<TSongManager>();
        loading = std::make_shared<TLoading>();
        tutorial = std::make_shared<TTutorial>();
        deltaTime = TDeltaTime::Create(60);
        delta = 1.0;
        razod->loadRazodGfx();
        for (int i = 0; i < 4; ++i)
            loadSparkImage(i, i == 0 ? "gfx/gwiazdki/gradball.png" : "gfx/gwiazdki/" + std::to_string(i) + ".png");
        data->Add(plat::LoadImage("gfx/gui/lina.png", -1), 5000);
        magicSphere->LoadResources();
        timeManager->LoadResources();
        mouse->loadCursor("gfx/gui/kursor.png", 14, 6);
        loading->loadingImage = plat::LoadImage("gfx/title/loading.png", -1);
        plat::MidHandleImage(loading->loadingImage);
    }
    void TearDown() override {
        razod.reset();
        board.reset();
        magicSphere.reset();
        timeManager.reset();
        mouse.reset();
        data.reset();
        globalSnd.reset();
        songManager.reset();
        loading.reset();
        tutorial.reset();
        if (deltaTime) deltaTime->Destroy();
        deltaTime.reset();
        TSpark::destroyAll();
        if (cometList) cometList->Clear();
        if (ringEmiterList) ringEmiterList->Clear();
        sparkImages = {};
        DisplayTest::TearDown();
    }
};

TEST_F(StoryDisplay, AStoryPage) {
    TStoryPlayer player;
    player.Load(1);
    ASSERT_NE(player.part.pictures[0], nullptr);
    ASSERT_NE(player.topImage, nullptr);
    ASSERT_NE(player.bottomImage, nullptr);
    player.BeginPages();
    // The pointer where a reader's would be, on its way to Next, not in
    // the screen's corner.
    plat::MoveMouse(455, 585);
    plat::PixmapPtr frame;
    for (int f = 0; f < 4; ++f) {
        player.PageDraw();
        if (f == 3) frame = plat::GrabPixmap(0, 0, 800, 600);
        plat::Flip(-1);
        player.React();
    }
    player.FadeOut();
    ASSERT_TRUE(frame);
    Save(frame, "story-page.png");
    EXPECT_GT(Colours(frame, 30, 30, 740, 340).size(), 40u) << "the page picture";
    // The text: the parchment with and without its lines.
    player.currentText.lineCount = 0;
    player.topImage = plat::LoadImage("gfx/story/top.png", 0);
    player.bottomImage = plat::LoadImage(LoadJPEG2000("gfx/story/bottom.jp2"), 0);
    player.PageDraw();
    const plat::PixmapPtr blank = plat::GrabPixmap(0, 0, 800, 600);
    plat::Flip(-1);
    EXPECT_GT(Differing(frame, blank, 100, 430, 600, 100), 100) << "the lines of text";
}

TEST_F(StoryDisplay, TheMainHelpPage) {
    tutorial->loadGfx();
    ASSERT_NE(tutorial->pageImage, nullptr);
    board->cellSize = 40;
    tutorial->ResetMain();
    TMagicSphereEmiter emitter;
    emitter.centerX = 397;
    emitter.centerY = 159;
    emitter.maxRadius = 30;
    plat::PixmapPtr frame, hintsTop, hintsBottom, again;
    int upperTicks = -1, lowerTicks = -1;
    const auto runPage = [&](TMagicSphereEmiter& sphere, int frames, const std::function<void(int)>& grab) {
        for (int f = 1; f <= frames; ++f) {
            plat::MoveMouse(400, 580);
            mouse->fetchFor(TMouse::Phase::kShown);
            delta = 1.0;
            tutorial->Update();
            tutorial->Draw();
            sphere.Update();
            TSpark::UpdateAll();
            TCometEmiter::updateAll();
            TRingEmiter::UpdateAll();
            mouse->Draw();
            grab(f);
            plat::Flip(-1);
        }
    };
    // The first showing, as a new quest opens it. At frame 110 every line
    // stands whole and sparkles before it clears. The hints' pulse is at its
    // top in frame 50 and at its bottom in frame 100.
    runPage(emitter, 110, [&](int f) {
        if (f == 50) hintsTop = plat::GrabPixmap(0, 0, 800, 600);
        if (f == 100) hintsBottom = plat::GrabPixmap(0, 0, 800, 600);
        if (f == 110) {
            frame = plat::GrabPixmap(0, 0, 800, 600);
            upperTicks = tutorial->slideTicks;
            lowerTicks = tutorial->lowerTicks;
        }
    });
    // Closed there and opened again from the pause menu: the upper rune's
    // slide is not reset, so its row stands whole from the first frame while
    // the lower block still falls. Frame 30 of that showing is the one still
    // in which every demonstration shows its point: the row of three whole,
    // the pair sliding into its two rows, the block above the gap it is
    // about to fill. That is the page's picture.
    TSpark::destroyAll();
    cometList->Clear();
    ringEmiterList->Clear();
    tutorial->free();
    tutorial->loadGfx();
    tutorial->ResetMain();
    TMagicSphereEmiter emitterAgain;
    emitterAgain.centerX = 397;
    emitterAgain.centerY = 159;
    emitterAgain.maxRadius = 30;
    int upperAgain = -1, lowerAgain = -1;
    float blockAngle = -1;
    runPage(emitterAgain, 30, [&](int f) {
        if (f != 30) return;
        again = plat::GrabPixmap(0, 0, 800, 600);
        upperAgain = tutorial->slideTicks;
        lowerAgain = tutorial->lowerTicks;
        blockAngle = tutorial->lowerAngle;
    });
    ASSERT_TRUE(frame && hintsTop && hintsBottom && again);
    Save(again, "tutorial-main.png");
    EXPECT_EQ(tutorial->overPlay, 1);
    EXPECT_GT(Colours(frame, 312, 74, 180, 180).size(), 40u) << "the sphere panel";
    EXPECT_GT(Colours(frame, 590, 40, 140, 130).size(), 20u) << "the upper demonstration";
    // Ticks 1 to 99 of each demonstration: its rune, pair or block has landed
    // and its lines sparkle whole, before they fade.
    EXPECT_TRUE(upperTicks > 0 && upperTicks < 100) << "the upper row is whole: tick " << upperTicks;
    EXPECT_TRUE(lowerTicks > 0 && lowerTicks < 100) << "the lower lines are whole: tick " << lowerTicks;
    // The strip between the row's second and third cells: a rune's red, not
    // the dark panel, once the slid rune stands in its place.
    int redInGap = 0;
    for (int y = 108; y < 132; ++y)
        for (int x = 682; x < 698; ++x) {
            const uint32_t c = plat::ReadPixel(frame, x, y);
            redInGap += Red(c) > 150 && Green(c) < 100 ? 1 : 0;
        }
    EXPECT_GT(redInGap, 100) << "the third rune of the upper row in its cell";
    // The still saved: the upper row whole and sparkling, the lower block
    // still falling, its red rune above the gap of the row of five and the
    // gap itself open.
    EXPECT_TRUE(upperAgain > 0 && upperAgain < 100) << "the upper row is whole: tick " << upperAgain;
    EXPECT_EQ(lowerAgain, 0) << "the lower block still falls";
    EXPECT_TRUE(blockAngle > 10 && blockAngle < 60) << "the block is on its way down: " << blockAngle;
    const auto reds = [](const plat::PixmapPtr& p, int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const uint32_t c = plat::ReadPixel(p, x, y);
                n += Red(c) > 150 && Green(c) < 100 ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(reds(again, 682, 108, 16, 24), 100) << "the third rune of the upper row in its cell";
    EXPECT_GT(reds(again, 130, 396, 30, 30), 200) << "the block's red rune above the gap";
    EXPECT_LT(reds(again, 130, 438, 30, 26), 40) << "the gap of the row of five still open";
    EXPECT_GT(reds(again, 90, 438, 30, 26), 200) << "the row's rune left of the gap";
    // The Space, Esc and P keys and the two mice read as light keycaps on the
    // dark page at the top of their pulse, and fade out at its bottom.
    auto light = [](const plat::PixmapPtr& p, int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += Brightness(p, x, y) > 480 ? 1 : 0;
        return n;
    };
    struct Hint {
        const char* what;
        int x, y, w, h, lightPixels;
    };
    const Hint hints[] = {{"the keys", 19, 177, 124, 84, 1200},
                          {"the mouse of the right button", 158, 164, 70, 96, 1000},
                          {"the mouse of the left button", 232, 158, 70, 96, 1000}};
    for (const Hint& h : hints) {
        EXPECT_GT(light(hintsTop, h.x, h.y, h.w, h.h), h.lightPixels) << h.what << " at the pulse's top";
        EXPECT_LT(light(hintsBottom, h.x, h.y, h.w, h.h), h.lightPixels / 10) << h.what << " at the pulse's bottom";
    }
}

TEST_F(StoryDisplay, TheBossHelpPage) {
    tutorial->loadGfx2();
    ASSERT_NE(tutorial->sampleImage, nullptr);
    board->cellSize = 40;
    tutorial->ResetBoss();
    plat::PixmapPtr frame, empty;
    // Frame 330: every rune in place and sparkling.
    for (int f = 1; f <= 330; ++f) {
        plat::MoveMouse(600, 500);
        mouse->fetchFor(TMouse::Phase::kShown);
        delta = 1.0;
        tutorial->update2();
        tutorial->draw2();
        TSpark::UpdateAll();
        TCometEmiter::updateAll();
        mouse->Draw();
        if (f == 1) empty = plat::GrabPixmap(0, 0, 800, 600);
        if (f == 330) frame = plat::GrabPixmap(0, 0, 800, 600);
        plat::Flip(-1);
    }
    ASSERT_TRUE(frame);
    Save(frame, "tutorial-boss.png");
    EXPECT_GT(Differing(empty, frame, 280, 215, 40, 40), 100) << "the left area's runes";
    EXPECT_GT(Differing(empty, frame, 360, 335, 80, 40), 100) << "the bottom area's runes";
}

}  // namespace
