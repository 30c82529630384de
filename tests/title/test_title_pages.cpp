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
        bool clearedFirst = false;  // the screen cleared before anything was drawn
    };
    void Look(int) {
        Frame f;
        const auto& calls = plat::testing::DrawCalls();
        f.clearedFirst = !calls.empty() && calls.front().kind == plat::testing::DrawCall::CLS;
        for (const auto& c : calls) {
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
// On the page the program ends in the request's frame, also when a move came
// in that frame too; a click that frame sampled, or Return or Space, leaves
// the page instead, the request lost: the page fades back and the game goes
// on.
TEST_F(TitlePages, ACloseRequestLetsTheFadesRunAndEndsThePageAtOnce) {
    enum Outcome { kEnds, kHandedToTitle, kLost };
    struct Case {
        const char* what;
        int requestAt;
        std::function<void()> also;  // input in the request's frame, before it
        std::function<void()> before;  // at frame 60
        Outcome outcome;
        size_t frames;  // when it ends, or when the page returns
    } cases[] = {
        {"in the fade in's first frame", 1, [] {}, [] {}, kHandedToTitle, 51 + 51},
        {"in the fade in", 5, [] {}, [] {}, kHandedToTitle, 51 + 51},
        {"in the fade in's last frame", 51, [] {}, [] {}, kHandedToTitle, 51 + 51},
        {"on the page", 200, [] {}, [] {}, kEnds, 200},
        // A press made after the frame's sample is the next frame's.
        {"on the page with a click the next frame samples", 200, [] { plat::testing::ClickMouse(plat::MOUSE_LEFT); },
         [] {}, kEnds, 200},
        {"on the page with a click sampled", 200, [] {}, [] {}, kLost, 200 + 51},
        {"on the page with Return", 200, [] { plat::testing::TapKey(plat::KEY_RETURN); }, [] {}, kLost, 200 + 51},
        {"on the page with Space", 200, [] { plat::testing::TapKey(plat::KEY_SPACE); }, [] {}, kLost, 200 + 51},
        {"on the page with a move", 200, [] { plat::testing::SetMouse(123, 321); }, [] {}, kEnds, 200},
        {"in the fade back", 80, [] {}, [] { plat::testing::TapKey(plat::KEY_RETURN); }, kHandedToTitle, 60 + 51},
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
            EXPECT_EQ(ended, c.outcome == kEnds);
            EXPECT_EQ(frames.size(), c.frames);
            if (c.outcome != kEnds) {
                EXPECT_EQ(titleScreen->terminateRequested, c.outcome == kHandedToTitle ? 1 : 0)
                    << "handed to the title, which ends the program; or lost, and the game goes on";
                EXPECT_EQ(titleScreen->result, 0);
                EXPECT_GT(frames.back().titleAlpha, 0.99f) << "the fade back ran to its end";
            }
            plat::testing::AdvanceTime(1000);
        }
    }
}

// The last credits page running out leaves the credits as a click does: a
// close request in that very frame is lost, the credits fade back and the
// game goes on. One earlier on that page ends the program there.
TEST_F(TitlePages, ACloseInTheFrameTheLastCreditsPageRunsOutIsLost) {
    for (const bool inTheFrameItRunsOut : {true, false}) {
        SCOPED_TRACE(inTheFrameItRunsOut ? "in the frame it runs out" : "100 ms before");
        frames.clear();
        titleScreen->Prepare();
        // The pages followed on the fake clock, which the hook reads as the
        // credits read it after the Flip: the page phase starts after the
        // fade in's last frame, and a page lasts until more than 5000 ms
        // have passed.
        int pageStart = -1, page = 0, requestAt = -1;
        hook = [&](int n) {
            const int now = plat::MilliSecs();
            if (n == 51) pageStart = now;
            if (n <= 51 || requestAt > 0) return;
            const bool runsOut = now - pageStart > 5000;
            const bool due = page == 15 && (inTheFrameItRunsOut ? runsOut : now - pageStart > 4900);
            if (due) {
                requestAt = n;
                plat::testing::RequestTerminate();
            }
            if (runsOut) {
                pageStart = now;
                ++page;
            }
        };
        const bool ended = Ends([&] { titleScreen->showCredits(); });
        ASSERT_GT(requestAt, 0);
        EXPECT_EQ(ended, !inTheFrameItRunsOut);
        if (!inTheFrameItRunsOut) {
            EXPECT_EQ(frames.size(), static_cast<size_t>(requestAt)) << "ended on the page";
        } else {
            EXPECT_EQ(frames.size(), static_cast<size_t>(requestAt + 51)) << "the fade back followed the last page";
            EXPECT_EQ(titleScreen->terminateRequested, 0) << "the game goes on";
            EXPECT_EQ(titleScreen->result, 0);
            EXPECT_GT(frames.back().titleAlpha, 0.99f) << "the fade back ran to its end";
        }
        plat::testing::AdvanceTime(1000);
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
    for (size_t i = 0; i < 51; ++i) {
        EXPECT_EQ(frames[i].titleAlpha, -1.0f) << i;
        EXPECT_TRUE(frames[i].clearedFirst) << i << ": the page fades in over black, not over what was there";
    }
    EXPECT_GT(frames.back().titleAlpha, 0.99f);
}

// A left button pressed in the hiscores' fade in and held is aimed at a page
// not yet there: when the page is left with Return or Space, the menu fading
// back never reads it as held (its strip buttons would click on it). A press
// made in the fade back is the menu's.
TEST_F(TitlePages, ALeftButtonHeldThroughTheHiscoresFadeInIsNotTheMenus) {
    for (const int key : {plat::KEY_RETURN, plat::KEY_SPACE}) {
        SCOPED_TRACE(key == plat::KEY_RETURN ? "left with Return" : "left with Space");
        int heldFrames = 0, heldAfterNewPress = 0, backFrame = 0;
        titleLinks.updateMenu = [&, inner = titleLinks.updateMenu] {
            inner();
            ++backFrame;
            const bool held = mouse->heldInFrame(plat::MOUSE_LEFT) || mouse->leftDown != 0 || mouse->leftHit != 0;
            if (backFrame <= 30 && held) ++heldFrames;
            if (backFrame > 30 && held) ++heldAfterNewPress;
        };
        frames.clear();
        hook = [&](int n) {
            if (n == 20) plat::testing::PressMouse(plat::MOUSE_LEFT);
            if (n == 100) plat::testing::TapKey(key);
            if (backFrame == 30) {
                plat::testing::ReleaseMouse(plat::MOUSE_LEFT);
                plat::testing::PressMouse(plat::MOUSE_LEFT);
            }
        };
        titleScreen->showHiscores(1);
        EXPECT_EQ(frames.size(), 100u + 51u) << "left by the key in its frame";
        EXPECT_EQ(heldFrames, 0) << "the hold from the fade in reached the menu";
        EXPECT_GT(heldAfterNewPress, 0) << "a press of the fade back is the menu's";
        menu.Wire();
        plat::testing::ReleaseMouse(plat::MOUSE_LEFT);
        plat::testing::AdvanceTime(1000);
    }
}

}  // namespace
