// The credits and hiscore pages run whole, headlessly: their fades, how
// long they last, what leaves them, and what a close request does.
#include <functional>
#include <set>
#include <string>

#include "title_test_util.h"

namespace {

class TitlePages : public TitleTest {
protected:
    void SetUp() override {
        TitleTest::SetUp();
        menu.Wire();
        titleScreen = std::make_shared<TTitleScreen>();
        titleScreen->titleImage = Picture(800, 600, 0xFF203040u);
        titleScreen->creditsImage = Picture(800, 600, 0xFF402010u);
        titleScreen->hiscoresImage = Picture(800, 600, 0xFF104020u);
        for (const TLetterPtr& l : *fonts[1]->letters) letterImages.insert(l->image.get());
        hiscore = std::make_shared<THiscores>();
        hiscore->path = hiscorePath_;
        hiscore->add("ada", 900, 0, 1, "d", "null");
        // Each frame: what was drawn, then the record is cleared.
        plat::testing::OnFlip([this](int n) { Look(n); });
    }

    struct Frame {
        bool letters = false;     // any lettering drawn
        float titleAlpha = -1;    // the title picture's alpha, -1 when not drawn
        float pageAlpha = -1;     // the page background's
    };
    void Look(int) {
        Frame f;
        for (const auto& c : plat::testing::DrawCalls()) {
            if (letterImages.count(c.image)) f.letters = true;
            if (c.image == titleScreen->titleImage.get()) f.titleAlpha = c.alpha;
            if (c.image == titleScreen->creditsImage.get() || c.image == titleScreen->hiscoresImage.get())
                f.pageAlpha = c.alpha;
        }
        frames.push_back(f);
        if (hook) hook(static_cast<int>(frames.size()));
        plat::testing::ClearDrawCalls();
    }
    int LetterFrames(size_t from, size_t to) const {
        int n = 0;
        for (size_t i = from; i < to && i < frames.size(); ++i) n += frames[i].letters ? 1 : 0;
        return n;
    }
    template <class F>
    bool Ends(F run) {
        try {
            run();
        } catch (const plat::EndRequested&) {
            return true;
        }
        return false;
    }

    FakeMenu menu;
    std::set<const plat::Image*> letterImages;
    std::vector<Frame> frames;
    std::function<void(int)> hook;  // called after frame n was looked at
};

TEST_F(TitlePages, CreditsShowSixteenPagesBetweenTwoFades) {
    titleScreen->showCredits();
    const size_t n = frames.size();
    ASSERT_GT(n, 102u);
    // 51 frames of fade in, and 51 back with the menu fading in over them.
    EXPECT_EQ(LetterFrames(0, 51), 0);
    EXPECT_GT(frames[0].titleAlpha, 0.9f);
    EXPECT_LT(frames[0].pageAlpha, 0.1f);
    EXPECT_EQ(LetterFrames(n - 51, n), 0);
    EXPECT_EQ(menu.updates, 51);
    EXPECT_GT(frames[n - 1].titleAlpha, 0.99f);
    // Sixteen pages of 5000 ms at about 60 frames a second, each drawn for
    // its first 4500 ms; no seventeenth.
    const size_t pages = n - 102;
    EXPECT_GE(pages, 16u * 299);
    EXPECT_LE(pages, 16u * 302);
    const int drawn = LetterFrames(51, n - 51);
    EXPECT_GE(drawn, 16 * 266);
    EXPECT_LE(drawn, 16 * 272);
    EXPECT_EQ(titleScreen->result, 0);
    EXPECT_EQ(titleScreen->terminateRequested, 0);
    EXPECT_GT(titleScreen->fadeAlpha, 1.0f);
}

// Input comes after the Flip of the frame named: a key is read by that
// frame's tests, a press by the next frame's sample. The fade in is frames
// 1 to 51; a Return at frame 150 ends a page nothing else left.
TEST_F(TitlePages, ClicksAndKeysLeaveOnlyOutsideTheFades) {
    constexpr size_t kLeftByTheReturn = 150 + 51;
    struct Case {
        const char* what;
        int atFrame;
        std::function<void()> input;
        size_t frames;  // frames of the whole run
    } cases[] = {
        // Return is not read during the fade in: the first page frame reads it.
        {"return in the fade", 10, [] { plat::testing::TapKey(plat::KEY_RETURN); }, 51 + 1 + 51},
        {"return in the fade's last frame", 51, [] { plat::testing::TapKey(plat::KEY_RETURN); }, 51 + 1 + 51},
        {"space in a page", 80, [] { plat::testing::TapKey(plat::KEY_SPACE); }, 80 + 51},  // read in that frame
        {"a click in a page", 90, [] { plat::testing::ClickMouse(plat::MOUSE_LEFT); }, 90 + 1 + 51},
        // The fade in's samples take a press and drop it, also its last.
        {"a click in the fade", 10, [] { plat::testing::ClickMouse(plat::MOUSE_LEFT); }, kLeftByTheReturn},
        {"a click in the fade's last frame", 50, [] { plat::testing::ClickMouse(plat::MOUSE_LEFT); }, kLeftByTheReturn},
        {"a click after the fade's last sample", 51, [] { plat::testing::ClickMouse(plat::MOUSE_LEFT); }, 51 + 1 + 51},
        {"a right click in a page", 90, [] { plat::testing::ClickMouse(plat::MOUSE_RIGHT); }, kLeftByTheReturn},
        {"space in the fade", 10, [] { plat::testing::TapKey(plat::KEY_SPACE); }, kLeftByTheReturn},
        {"a press held from the fade", 20, [] { plat::testing::PressMouse(plat::MOUSE_LEFT); }, kLeftByTheReturn},
    };
    for (bool credits : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(credits ? "credits, " : "hiscores, ") + c.what);
            frames.clear();
            hook = [&](int n) {
                if (n == c.atFrame) c.input();
                if (n == 150) plat::testing::TapKey(plat::KEY_RETURN);
            };
            if (credits) titleScreen->showCredits();
            else titleScreen->showHiscores(1);
            plat::testing::ReleaseMouse(plat::MOUSE_LEFT);
            EXPECT_EQ(frames.size(), c.frames);
            EXPECT_EQ(titleScreen->result, 0);
            if (credits) {
                // The fade back starts from the full background, the page gone.
                EXPECT_EQ(LetterFrames(frames.size() - 51, frames.size()), 0);
            }
            plat::testing::AdvanceTime(1000);  // past the moment a leaving click keeps
        }
    }
}

// The menu fades back in over the page, and its buttons take the pointer
// there: a click in the fade back reaches the menu's Update in its frame,
// and does not cut the fade short. After a page left by a click, the presses
// of the next moment are dropped all the same.
TEST_F(TitlePages, TheMenuFadingBackTakesAClick) {
    struct Case {
        const char* what;
        bool credits;
        std::function<bool(int)> leaveAt;  // frame n: leave the page now
        std::function<void()> leave;
        int clickAfter;  // frames into the fade back
        int seen;        // presses the menu's Update saw in the fade
    } cases[] = {
        {"credits left by Return", true, [](int n) { return n == 60; }, [] { plat::testing::TapKey(plat::KEY_RETURN); }, 20, 1},
        {"hiscores left by Return", false, [](int n) { return n == 60; }, [] { plat::testing::TapKey(plat::KEY_RETURN); }, 20, 1},
        {"hiscores left by Space", false, [](int n) { return n == 60; }, [] { plat::testing::TapKey(plat::KEY_SPACE); }, 20, 1},
        {"hiscores left by their time", false, [](int) { return false; }, [] {}, 20, 1},
        {"hiscores left by a click, clicked again at once", false, [](int n) { return n == 60; },
         [] { plat::testing::ClickMouse(plat::MOUSE_LEFT); }, 3, 0},
        {"hiscores left by a click, clicked again later", false, [](int n) { return n == 60; },
         [] { plat::testing::ClickMouse(plat::MOUSE_LEFT); }, 30, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        menu.updates = 0;
        int pressesSeenInFade = 0;
        titleLinks.updateMenu = [&, inner = titleLinks.updateMenu] {
            inner();
            pressesSeenInFade += mouse->leftHit;
        };
        frames.clear();
        int backFrom = -1;
        hook = [&](int n) {
            if (c.leaveAt(n)) c.leave();
            if (backFrom < 0 && menu.updates > 0) backFrom = n;
            if (backFrom > 0 && n == backFrom + c.clickAfter - 1) plat::testing::ClickMouse(plat::MOUSE_LEFT);
        };
        if (c.credits) titleScreen->showCredits();
        else titleScreen->showHiscores(1);
        ASSERT_GT(backFrom, 0);
        EXPECT_EQ(frames.size(), static_cast<size_t>(backFrom + 50)) << "the click does not cut the fade short";
        EXPECT_EQ(menu.updates, 51);
        EXPECT_EQ(pressesSeenInFade, c.seen);
        EXPECT_EQ(mouse->leftHit, 0) << "taken in the fade, not again by the menu's next frame";
        menu.Wire();
        plat::testing::AdvanceTime(1000);
    }
}

// A page stays while the pointer moves over it, however it was opened (the
// idle cycle's shows are the same pages); a click leaves it.
TEST_F(TitlePages, APageStaysWhenThePointerMoves) {
    for (bool credits : {true, false}) {
        SCOPED_TRACE(credits ? "credits" : "hiscores");
        frames.clear();
        hook = [](int n) {
            if (n == 20) plat::testing::SetMouse(500, 500);
            if (n == 60) plat::testing::SetMouse(300, 200);
            if (n == 90) plat::testing::SetMouse(300, 450);
            if (n == 200) plat::testing::ClickMouse(plat::MOUSE_LEFT);
        };
        if (credits) titleScreen->showCredits();
        else titleScreen->showHiscores(1);
        EXPECT_EQ(frames.size(), 200u + 1u + 51u);
        plat::testing::AdvanceTime(1000);
    }
}

// A close request in a fade lets it run to its end and is handed to the
// title; one in the fade in skips the page, the fade back following at once.
// On the page the program ends in the request's frame, also when a click,
// Return, Space or a move came in that frame too.
TEST_F(TitlePages, ACloseRequestLetsTheFadesRunAndEndsThePageAtOnce) {
    struct Case {
        const char* what;
        int requestAt;
        std::function<void()> also;  // input in the request's frame, before it
        std::function<void()> before;  // at frame 60
        bool ends;      // the page ends the program itself
        size_t frames;  // when it ends, or when the page returns
    } cases[] = {
        {"in the fade in's first frame", 1, [] {}, [] {}, false, 51 + 51},
        {"in the fade in", 5, [] {}, [] {}, false, 51 + 51},
        {"in the fade in's last frame", 51, [] {}, [] {}, false, 51 + 51},
        {"on the page", 200, [] {}, [] {}, true, 200},
        {"on the page with a click", 200, [] { plat::testing::ClickMouse(plat::MOUSE_LEFT); }, [] {}, true, 200},
        {"on the page with a click sampled", 200, [] {}, [] {}, true, 200},
        {"on the page with Return", 200, [] { plat::testing::TapKey(plat::KEY_RETURN); }, [] {}, true, 200},
        {"on the page with Space", 200, [] { plat::testing::TapKey(plat::KEY_SPACE); }, [] {}, true, 200},
        {"on the page with a move", 200, [] { plat::testing::SetMouse(123, 321); }, [] {}, true, 200},
        {"in the fade back", 80, [] {}, [] { plat::testing::TapKey(plat::KEY_RETURN); }, false, 60 + 51},
    };
    for (bool credits : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(credits ? "credits, " : "hiscores, ") + c.what);
            frames.clear();
            titleScreen->Prepare();
            plat::FlushKeys();  // each case begins with no key pending
            const bool clickSampled = std::string(c.what) == "on the page with a click sampled";
            hook = [&](int n) {
                if (n == 60) c.before();
                if (clickSampled && n == c.requestAt - 1) plat::testing::ClickMouse(plat::MOUSE_LEFT);
                if (n == c.requestAt) {
                    c.also();
                    plat::testing::RequestTerminate();
                }
            };
            const bool ended = Ends([&] {
                if (credits) titleScreen->showCredits();
                else titleScreen->showHiscores(1);
            });
            EXPECT_EQ(ended, c.ends);
            EXPECT_EQ(frames.size(), c.frames);
            if (!c.ends) {
                EXPECT_EQ(titleScreen->terminateRequested, 1) << "handed to the title, which ends the program";
                EXPECT_EQ(titleScreen->result, 0);
                EXPECT_GT(frames.back().titleAlpha, 0.99f) << "the fade back ran to its end";
            }
            plat::testing::AdvanceTime(1000);
        }
    }
}

TEST_F(TitlePages, HiscoresRunTheirThreeTablesBetweenCrossFades) {
    titleScreen->showHiscores(1);
    const size_t n = frames.size();
    // About 18 s of tables, the first counted from before the fade in.
    EXPECT_GE(n, 51u + 1040u);
    EXPECT_LE(n, 51u + 1100u);
    EXPECT_GT(frames[0].titleAlpha, 0.9f) << "cross-fading from the title";
    EXPECT_GT(LetterFrames(51, n - 51), 0);
    EXPECT_EQ(menu.updates, 51);
    EXPECT_EQ(titleScreen->result, 0);

    // From black: no title picture in the fade in.
    frames.clear();
    hook = [](int n) {
        if (n == 55) plat::testing::ClickMouse(plat::MOUSE_LEFT);
    };
    titleScreen->showHiscores(0);
    ASSERT_EQ(frames.size(), 56u + 51u);
    for (size_t i = 0; i < 51; ++i) EXPECT_EQ(frames[i].titleAlpha, -1.0f) << i;
    EXPECT_GT(frames.back().titleAlpha, 0.99f);
}

}  // namespace
