// The loading screen's fades, its drawing and the start-up animation.
#include <gtest/gtest.h>

#include <functional>

#include <vector>

#include "core/delta_time.h"
#include "platform/app.h"
#include "platform/graphics.h"
#include "platform/testing.h"
#include "platform/time.h"
#include "screens/loading.h"
#include "screens/screens_links.h"
#include "screens_test_util.h"
#include "ui/spark.h"

namespace {

namespace pt = plat::testing;
using screens_test::Picture;

class LoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The testing platform is reset before the display is made, so the draws and flips
        // recorded from here belong to this test alone.
        pt::Reset();
        ASSERT_TRUE(plat::Graphics(800, 600, 0, 60, 0));
        screensLinks = TScreensLinks{};
        // The spark list is global. Sparks left over from an earlier doMagic would otherwise be
        // counted in this test's alive totals and velocity checks.
        TSpark::destroyAll();
        sparkImages = {};
        // Only slot 0 gets a picture. The animation test reads its handleX after the run.
        sparkImages[0] = Picture(32, 32);
        loading = std::make_shared<TLoading>();
        // What setup would load, without files.
        loading->bg = Picture(800, 600);
        loading->logo = Picture(300, 100);
        loading->loadingImage = Picture(200, 40);
        loading->ballUnlit = Picture(40, 40);
        loading->ballLit = Picture(40, 40);
        loading->currentBall = -1;
        // The caption and both balls are mid-handled, so the ball positions matched later through
        // BallX and kBallY are their centres. The background and the logo keep their default
        // handles.
        for (const auto& img : {loading->loadingImage, loading->ballUnlit, loading->ballLit}) plat::MidHandleImage(img);
    }
    void TearDown() override {
        // The loading screen is released before the globals are emptied and the platform is reset,
        // so nothing it holds outlives this test's platform state.
        loading.reset();
        screensLinks = TScreensLinks{};
        TSpark::destroyAll();
        sparkImages = {};
        pt::Reset();
    }
    // The image draws of the last presented frame.
    static std::vector<pt::DrawCall> LastFrame() {
        std::vector<pt::DrawCall> out;
        for (const auto& c : pt::DrawCalls())
            if (c.kind == pt::DrawCall::IMAGE && c.flip == pt::FlipCount() - 1) out.push_back(c);
        return out;
    }
};

TEST_F(LoadingTest, ANewLoadingScreenHoldsNothing) {
    const TLoading fresh;
    // Every picture pointer of a default-built screen is empty. Only setup, or the fixture above,
    // fills them.
    EXPECT_FALSE(fresh.bg || fresh.logo || fresh.loadingImage || fresh.ballUnlit || fresh.ballLit);
    EXPECT_EQ(fresh.currentBall, 0);
    EXPECT_EQ(fresh.phase, 0);
    EXPECT_EQ(fresh.bgAlpha, 0.0f);
}

TEST_F(LoadingTest, TheBackgroundFadesInOver20FramesWithEveryBallUnlit) {
    loading->fadeInBg();
    // One flip per fade step. The first step draws at 1/20 = 0.05 and the twentieth reaches
    // exactly 1.
    EXPECT_EQ(pt::FlipCount(), 20);
    EXPECT_EQ(loading->bgAlpha, 1.0f);
    int unlit = 0;
    for (const auto& c : pt::DrawCalls()) {
        if (c.kind != pt::DrawCall::IMAGE) continue;
        EXPECT_NE(c.image, loading->ballLit.get()) << "no ball is lit before loading starts";
        EXPECT_NE(c.image, loading->logo.get());
        if (c.image == loading->ballUnlit.get()) ++unlit;
    }
    // Five balls drawn unlit in each of the 20 frames gives 100.
    EXPECT_EQ(unlit, 5 * 20);
    // Background, caption and balls fade in together.
    const auto first = pt::DrawCalls().front().flip;
    for (const auto& c : pt::DrawCalls()) {
        if (c.kind != pt::DrawCall::IMAGE || c.flip != first) continue;
        EXPECT_NEAR(c.alpha, 0.05f, 0.005f);
    }
}

TEST_F(LoadingTest, LightingABallTakes10FramesAndDrawsTheBallsBeforeItLit) {
    // The background is already full, so only the ball fade runs.
    loading->bgAlpha = 1;
    loading->fadeInBall(2);
    EXPECT_EQ(pt::FlipCount(), 10);
    EXPECT_EQ(loading->ballAlpha, 1.0f);
    EXPECT_EQ(loading->currentBall, 2);
    // Per ball position: what was drawn there in the last frame, in order.
    std::vector<std::vector<const plat::Image*>> at(5);
    for (const auto& c : LastFrame())
        for (int i = 0; i < 5; ++i)
            if (c.x == TLoading::BallX(i) && c.y == TLoading::kBallY) at[static_cast<size_t>(i)].push_back(c.image);
    const plat::Image* lit = loading->ballLit.get();
    const plat::Image* unlit = loading->ballUnlit.get();
    // Balls below the current one show only their lit picture. The current ball gets the unlit one
    // with the lit one fading over it. Balls above it stay unlit.
    EXPECT_EQ(at[0], (std::vector<const plat::Image*>{lit}));
    EXPECT_EQ(at[1], (std::vector<const plat::Image*>{lit}));
    EXPECT_EQ(at[2], (std::vector<const plat::Image*>{unlit, lit}));
    EXPECT_EQ(at[3], (std::vector<const plat::Image*>{unlit}));
    EXPECT_EQ(at[4], (std::vector<const plat::Image*>{unlit}));

    // Outside loading no ball is lit: the call returns at once.
    loading->phase = 2;
    loading->fadeInBall(3);
    loading->phase = 0;
    loading->fadeInBall(-1);
    EXPECT_EQ(pt::FlipCount(), 10);
    EXPECT_EQ(loading->currentBall, 2);
}

TEST_F(LoadingTest, TheAnimationMakes82RisingSparksAndShowsTheGlowingLogo) {
    int songStarts = 0;
    // The title music link counts its calls, so the test can check the song starts exactly once.
    screensLinks.playTitleMusic = [&] { ++songStarts; };
    // The starting values are those left by a finished ball fade: background full, last ball
    // current and fully lit.
    loading->bgAlpha = 1;
    loading->currentBall = 4;
    loading->ballAlpha = 1;
    // Sparks alive after each frame; none dies before its 30th update.
    std::vector<int> alive;
    // Called after each flip with the flip number. It records the spark count at that moment.
    pt::OnFlip([&](int) { alive.push_back(SparkList->Count()); });
    const int start = plat::MilliSecs();
    loading->doMagic(3500);
    pt::OnFlip(nullptr);
    EXPECT_EQ(songStarts, 1);
    EXPECT_EQ(loading->phase, 3);
    // doMagic keeps going until more than its argument of 3500 ms has passed on plat::MilliSecs.
    // Afterwards the global delta is back at 1.0.
    EXPECT_GT(plat::MilliSecs() - start, 3500);
    EXPECT_EQ(delta, 1.0);
    ASSERT_GT(alive.size(), 200u);
    // Two sparks are born per frame and none dies before its 30th update. So frame n (index n-1)
    // holds 2n sparks for the first 29 frames. 41 frames of births make the 82 sparks in the test
    // name.
    for (size_t f = 0; f < 29; ++f) EXPECT_EQ(alive[f], 2 * static_cast<int>(f + 1)) << "frame " << f + 1;
    // From frame 42 on there are no births, so the count can only hold or fall.
    for (size_t f = 41; f < alive.size(); ++f) EXPECT_LE(alive[f], alive[f - 1]) << "no sparks after frame 41";
    // The logo became full after 201 frames and stood a few frames more.
    EXPECT_EQ(loading->logoAlpha, 1.0f);
    EXPECT_EQ(loading->ballAlpha, 0.0f);
    const auto last = LastFrame();
    int logos = 0;
    for (const auto& c : last)
        if (c.image == loading->logo.get()) {
            EXPECT_EQ(c.x, TLoading::kLogoX);
            // The logo is drawn once with blend 3, then again with blend 4 at the same x.
            EXPECT_EQ(c.blend, logos == 0 ? 3 : 4) << "drawn, then added on top";
            ++logos;
        }
    EXPECT_EQ(logos, 2);
    EXPECT_EQ(sparkImages[0]->handleX, 0.0f) << "the ball's handle is back at its corner";
}

TEST_F(LoadingTest, TheSparksRiseFromTheRowOfBalls) {
    // A 50 ms run is enough for some sparks to be born and moved, and short enough that all of
    // them are still alive.
    loading->doMagic(50);
    ASSERT_GT(SparkList->Count(), 0);
    int straightUp = 0;
    for (const TSparkPtr& s : *SparkList) {
        EXPECT_EQ(s->velocityX, 0.0f);
        EXPECT_LE(s->velocityY, -2.0f);
        EXPECT_GE(s->velocityY, -3.5f);
        straightUp += s->velocityY == -2.0f ? 1 : 0;
        EXPECT_GE(s->size, 2.0f);
        EXPECT_LE(s->size, 6.0f);
        // Each spark's red value is at least 150.
        EXPECT_GE(s->red, 150);
        EXPECT_EQ(s->blend, 1);
        // Born in the band x 240..595, y 425..535, then moved up a few frames.
        EXPECT_GE(s->x, 240);
        EXPECT_LE(s->x, 595);
        EXPECT_LE(s->y, 535);
    }
    // At least half of the sparks have a vertical speed of exactly -2.
    EXPECT_GE(straightUp, SparkList->Count() / 2) << "every second spark rises at exactly 2";
}

TEST_F(LoadingTest, ACloseRequestDuringTheLoadingScreensEndsTheProgramInItsFrame) {
    // Each of the three loops, the request made in its third frame: the
    // program ends there, not seconds later at the title.
    const std::function<void()> loops[] = {[] { loading->fadeInBg(); }, [] { loading->fadeInBall(0); },
                                           [] { loading->doMagic(2000); }};
    for (const auto& loop : loops) {
        // Each loop starts from an empty background and phase 0. Otherwise fadeInBall(0) would
        // return at once without flipping.
        loading->bgAlpha = 0;
        loading->phase = 0;
        const int start = pt::FlipCount();
        // The close request is made inside the third flip of this loop. The loop must throw
        // plat::EndRequested before it flips again, which leaves the count at start + 3.
        pt::OnFlip([start](int n) {
            if (n == start + 3) pt::RequestTerminate();
        });
        EXPECT_THROW(loop(), plat::EndRequested);
        EXPECT_EQ(pt::FlipCount(), start + 3);
        pt::OnFlip(nullptr);
    }
}

}  // namespace
