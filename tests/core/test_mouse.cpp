#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/mouse.h"
#include "core_fixture.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/testing.h"

namespace pt = plat::testing;

namespace {
struct Sample { int leftHit, rightHit, leftDown, rightDown; };
struct Step { std::function<void()> input; Sample want; };
struct FoldCase { const char* name; std::vector<Step> steps; };

void Nothing() {}
}  // namespace

class MouseTest : public CoreTest {};

TEST_F(MouseTest, FetchStateFoldsSpaceAndModifiedLeftClicksIntoTheHeldRightButtonNotARightPress) {
    const FoldCase cases[] = {
        {"plain left click", {{[] { pt::ClickMouse(1); }, {1, 0, 0, 0}}, {Nothing, {0, 0, 0, 0}}}},
        {"two left presses between samples", {{[] { pt::ClickMouse(1); pt::ClickMouse(1); }, {2, 0, 0, 0}}}},
        {"right press and hold", {{[] { pt::PressMouse(2); }, {0, 1, 0, 1}}, {Nothing, {0, 0, 0, 1}}}},
        // A modified tap holds the right button for the sample it is seen
        // in, though nothing is held by then; it is no right press.
        {"left click with left Control holds the right button for one sample",
         {{[] { pt::PressKey(plat::KEY_LCONTROL); pt::ClickMouse(1); }, {0, 0, 0, 1}}, {Nothing, {0, 0, 0, 0}}}},
        {"two modified presses between samples", {{[] { pt::PressKey(plat::KEY_LSHIFT); pt::ClickMouse(1); pt::ClickMouse(1); }, {0, 0, 0, 1}}}},
        {"left hold with left Control stays folded, never a right press",
         {{[] { pt::PressKey(plat::KEY_LCONTROL); pt::PressMouse(1); }, {0, 0, 0, 1}},
          {Nothing, {0, 0, 0, 1}},
          {[] { pt::ReleaseKey(plat::KEY_LCONTROL); }, {0, 0, 1, 0}}}},
        {"left hold with left Shift",
         {{[] { pt::PressKey(plat::KEY_LSHIFT); pt::PressMouse(1); }, {0, 0, 0, 1}}, {Nothing, {0, 0, 0, 1}}}},
        {"left hold with left Option",
         {{[] { pt::PressKey(plat::KEY_LALT); pt::PressMouse(1); }, {0, 0, 0, 1}}, {Nothing, {0, 0, 0, 1}}}},
        {"Control pressed while the left button is already held is no new press",
         {{[] { pt::PressMouse(1); }, {1, 0, 1, 0}}, {[] { pt::PressKey(plat::KEY_LCONTROL); }, {0, 0, 0, 1}}}},
        {"right-hand modifiers do not fold",
         {{[] { pt::PressKey(plat::KEY_RCONTROL); pt::PressKey(plat::KEY_RSHIFT); pt::PressMouse(1); }, {1, 0, 1, 0}}}},
        {"modifiers alone change nothing",
         {{[] { pt::PressKey(plat::KEY_LCONTROL); pt::PressKey(plat::KEY_LSHIFT); pt::PressKey(plat::KEY_LALT); },
           {0, 0, 0, 0}}}},
        {"a Space hit holds the right button for one sample",
         {{[] { pt::TapKey(plat::KEY_SPACE); }, {0, 0, 0, 1}}, {Nothing, {0, 0, 0, 0}}}},
        {"Space held holds it only in the sample of its hit",
         {{[] { pt::PressKey(plat::KEY_SPACE); }, {0, 0, 0, 1}}, {Nothing, {0, 0, 0, 0}}}},
        {"Space while the left button is held",
         {{[] { pt::PressMouse(1); pt::TapKey(plat::KEY_SPACE); }, {0, 0, 0, 1}}, {Nothing, {0, 0, 1, 0}}}},
        {"Space with a right press: the right press alone counts",
         {{[] { pt::ClickMouse(2); pt::TapKey(plat::KEY_SPACE); }, {0, 1, 0, 1}}}},
    };
    for (const FoldCase& c : cases) {
        pt::Reset();
        mouse = std::make_shared<TMouse>();
        int n = 0;
        for (const Step& s : c.steps) {
            s.input();
            mouse->fetchFor(TMouse::Phase::kShown);
            const Sample got{mouse->leftHit, mouse->rightHit, mouse->leftDown, mouse->rightDown};
            EXPECT_EQ(got.leftHit, s.want.leftHit) << c.name << ", sample " << n;
            EXPECT_EQ(got.rightHit, s.want.rightHit) << c.name << ", sample " << n;
            EXPECT_EQ(got.leftDown, s.want.leftDown) << c.name << ", sample " << n;
            EXPECT_EQ(got.rightDown, s.want.rightDown) << c.name << ", sample " << n;
            ++n;
        }
    }
}

TEST_F(MouseTest, SamplingTakesThePressesAndClearKeepsTheHeldButtons) {
    pt::SetMouse(123, 456);
    pt::PressMouse(1);
    pt::ClickMouse(2);
    pt::TapKey(plat::KEY_SPACE);
    mouse->fetchFor(TMouse::Phase::kShown);
    EXPECT_EQ(mouse->x, 123);
    EXPECT_EQ(mouse->y, 456);
    // The frame's readers share the one sample: asking the platform again
    // finds the presses already taken.
    EXPECT_EQ(plat::MouseHit(1), 0);
    EXPECT_EQ(plat::MouseHit(2), 0);
    EXPECT_EQ(plat::KeyHit(plat::KEY_SPACE), 0);

    mouse->fetchFor(TMouse::Phase::kShown);
    EXPECT_EQ(mouse->leftDown, 1);
    mouse->rightDown = 1;
    mouse->leftHit = 3;
    mouse->rightHit = 4;
    mouse->Clear();
    EXPECT_EQ(mouse->x, 0);
    EXPECT_EQ(mouse->y, 0);
    EXPECT_EQ(mouse->leftHit, 0);
    EXPECT_EQ(mouse->rightHit, 0);
    EXPECT_EQ(mouse->leftDown, 1);
    EXPECT_EQ(mouse->rightDown, 1);
}

// A fade in samples the pointer and the held buttons, and the presses made
// meanwhile are spent there: none reaches the page once it is shown.
TEST_F(MouseTest, AFadeInSampleTakesThePointerAndDropsThePresses) {
    pt::SetMouse(10, 20);
    pt::ClickMouse(1);
    pt::PressMouse(2);
    mouse->leftHit = 5;  // an older sample's press is not this frame's
    mouse->fetchFor(TMouse::Phase::kIn);
    EXPECT_EQ(mouse->x, 10);
    EXPECT_EQ(mouse->y, 20);
    EXPECT_EQ(mouse->leftHit, 0);
    EXPECT_EQ(mouse->rightHit, 0);
    // The right press was dropped, and so is what it holds.
    EXPECT_EQ(mouse->rightDown, 0);
    pt::ClickMouse(1);
    pt::SetMouse(30, 40);
    mouse->fetchFor(TMouse::Phase::kIn);
    EXPECT_EQ(mouse->x, 30);
    mouse->fetchFor(TMouse::Phase::kShown);
    EXPECT_EQ(mouse->leftHit, 0);
    EXPECT_EQ(mouse->rightHit, 0);
    EXPECT_EQ(mouse->rightDown, 0) << "held since the fade: up until let go";
    pt::ReleaseMouse(2);
    mouse->fetchFor(TMouse::Phase::kShown);
    pt::PressMouse(2);
    mouse->fetchFor(TMouse::Phase::kShown);
    EXPECT_EQ(mouse->rightDown, 1) << "a new press on the shown page";
    // A press after the fade's last sample is the shown page's.
    pt::ClickMouse(1);
    mouse->fetchFor(TMouse::Phase::kShown);
    EXPECT_EQ(mouse->leftHit, 1);
}

TEST_F(MouseTest, DrawPutsTheCursorHotSpotAtThePointerWithAPlainState) {
    ASSERT_TRUE(plat::Graphics(800, 600, 0, 60, 0));
    auto p = plat::CreatePixmap(32, 32, plat::PF_RGBA, 4);
    plat::ClearPixels(p, 0xFFFFFFFFu);
    const std::string path = home_ + "/kursor.png";
    ASSERT_TRUE(plat::SavePixmapPNG(p, path));

    // Without a cursor picture nothing is drawn, and nothing fails.
    mouse->Draw();
    mouse->loadCursor(home_ + "/missing.png", 14, 6);
    EXPECT_FALSE(mouse->cursorImage);
    mouse->Draw();
    for (const auto& c : pt::DrawCalls()) EXPECT_NE(c.kind, pt::DrawCall::IMAGE);

    mouse->loadCursor(path, 14, 6);
    ASSERT_TRUE(mouse->cursorImage);
    pt::SetMouse(400, 300);
    mouse->fetchFor(TMouse::Phase::kShown);
    plat::SetBlend(plat::LIGHTBLEND);
    plat::SetColor(1, 2, 3);
    plat::SetTransform(45, 2, 2);
    plat::SetAlpha(0.25f);
    pt::ClearDrawCalls();
    mouse->Draw();
    ASSERT_EQ(pt::DrawCalls().size(), 1u);
    const auto& d = pt::DrawCalls()[0];
    EXPECT_EQ(d.kind, pt::DrawCall::IMAGE);
    EXPECT_EQ(d.image, mouse->cursorImage.get());
    EXPECT_FLOAT_EQ(d.x, 400);
    EXPECT_FLOAT_EQ(d.y, 300);
    // The hot spot lands on the pointer: the picture's corner is 14, 6 up-left.
    ASSERT_EQ(d.xy.size(), 8u);
    EXPECT_FLOAT_EQ(d.xy[0], 400 - 14);
    EXPECT_FLOAT_EQ(d.xy[1], 300 - 6);
    EXPECT_EQ(d.blend, plat::ALPHABLEND);
    EXPECT_EQ(d.r + d.g + d.b, 3 * 255);
    EXPECT_FLOAT_EQ(d.alpha, 1.0f);
    EXPECT_FLOAT_EQ(d.sx, 1.0f);
    EXPECT_FLOAT_EQ(d.rotation, 0.0f);
    // The state stays as Draw left it.
    EXPECT_EQ(plat::GetBlend(), plat::ALPHABLEND);
    EXPECT_FLOAT_EQ(plat::GetRotation(), 0.0f);
}

// A press acts on the page the player saw when making it: the phase of the
// page decides whether a frame takes, keeps or drops the presses since the
// last one, and a press that changed the page drops those that follow it
// for a moment, fade or no fade.
TEST_F(MouseTest, PagePhasesTakeOrDropPresses) {
    // A tap while a page is shown counts once.
    pt::ClickMouse(1);
    mouse->fetchFor(TMouse::Phase::kShown);
    EXPECT_EQ(mouse->leftHit, 1);
    mouse->fetchFor(TMouse::Phase::kShown);
    EXPECT_EQ(mouse->leftHit, 0);

    // A tap of either button while a page fades in never reaches it, nor
    // one while a page fades out the next.
    for (TMouse::Phase fading : {TMouse::Phase::kIn, TMouse::Phase::kOut}) {
        pt::ClickMouse(1);
        pt::ClickMouse(2);
        mouse->fetchFor(fading);
        mouse->fetchFor(TMouse::Phase::kShown);
        EXPECT_EQ(mouse->leftHit, 0);
        EXPECT_EQ(mouse->rightHit, 0);
    }
}

TEST_F(MouseTest, TheSecondClickOfADoubleClickNeverReachesTheNextPage) {
    pt::SetMouse(400, 300);
    pt::ClickMouse(1);
    mouse->fetchFor(TMouse::Phase::kShown);
    ASSERT_EQ(mouse->leftHit, 1);
    mouse->leavePageOnPress();  // that press opened the next page, drawn at once
    EXPECT_EQ(mouse->leftHit, 0);  // spent: nothing later in the frame takes it

    // The second click 120 ms later, on the new page, is dropped, whether the
    // new page is shown or still fading in.
    pt::AdvanceTime(120);
    pt::ClickMouse(1);
    mouse->fetchFor(TMouse::Phase::kIn);
    pt::AdvanceTime(kPageLeaveMs);
    mouse->fetchFor(TMouse::Phase::kShown);
    EXPECT_EQ(mouse->leftHit, 0);
    EXPECT_EQ(mouse->x, 400);

    // A deliberate press once the moment has passed acts.
    pt::ClickMouse(1);
    mouse->fetchFor(TMouse::Phase::kShown);
    EXPECT_EQ(mouse->leftHit, 1);
}

namespace {
struct PressInput {
    const char* name;
    std::function<void()> make;
};
// A tap of each kind a player gives: either button, Space, and a left tap
// with left Control held, which holds the right button for one sample.
std::vector<PressInput> EveryPress() {
    return {{"left tap", [] { pt::ClickMouse(1); }},
            {"right tap", [] { pt::ClickMouse(2); }},
            {"Space", [] { pt::TapKey(plat::KEY_SPACE); }},
            {"left tap with left Control held", [] {
                 pt::PressKey(plat::KEY_LCONTROL);
                 pt::ClickMouse(1);
             }}};
}
// What the sample hands its readers of presses and of held buttons.
int Presses() { return mouse->leftHit + mouse->rightHit + mouse->rightDown; }
}  // namespace

// A page fading out or fading in drops a press of any kind: it never reaches
// the page shown after the fade.
TEST_F(MouseTest, AFadeDropsEveryKindOfPress) {
    for (TMouse::Phase phase : {TMouse::Phase::kOut, TMouse::Phase::kIn}) {
        const bool out = phase == TMouse::Phase::kOut;
        for (const PressInput& in : EveryPress()) {
            SCOPED_TRACE(std::string(out ? "fading out, " : "fading in, ") + in.name);
            pt::Reset();
            mouse = std::make_shared<TMouse>();
            in.make();
            mouse->fetchFor(phase);
            EXPECT_EQ(Presses(), 0) << "a fade acts on no press";
            mouse->fetchFor(TMouse::Phase::kShown);
            EXPECT_EQ(Presses(), 0);
            EXPECT_EQ(mouse->rightDown, 0) << "nothing stands in for the right button";
            mouse->fetchFor(TMouse::Phase::kShown);
            EXPECT_EQ(Presses(), 0) << "taken once";
        }
    }
}

// For a moment after a press changed the page, every press is dropped
// whatever the phase of the sample, and is not handed to a later one either.
TEST_F(MouseTest, EveryPressOfTheMomentAfterAPageChangeIsDroppedInEveryPhase) {
    for (TMouse::Phase phase : {TMouse::Phase::kShown, TMouse::Phase::kIn, TMouse::Phase::kOut}) {
        for (const PressInput& in : EveryPress()) {
            SCOPED_TRACE(std::string(in.name) + " in phase " + std::to_string(static_cast<int>(phase)));
            pt::Reset();
            mouse = std::make_shared<TMouse>();
            pt::SetMouse(400, 300);
            pt::ClickMouse(1);
            mouse->fetchFor(TMouse::Phase::kShown);
            mouse->leavePageOnPress();
            ASSERT_TRUE(mouse->leaving());
            pt::AdvanceTime(120);
            in.make();
            pt::SetMouse(410, 310);
            mouse->fetchFor(phase);
            EXPECT_EQ(Presses(), 0);
            EXPECT_EQ(mouse->rightDown, 0);
            EXPECT_EQ(mouse->x, 410) << "the pointer is still followed";
            pt::AdvanceTime(kPageLeaveMs);
            ASSERT_FALSE(mouse->leaving());
            mouse->fetchFor(TMouse::Phase::kShown);
            EXPECT_EQ(Presses(), 0) << "dropped, not kept for later";
        }
    }
}

// Only a left press in the frame's sample leaves the page: a frame whose
// page a key changed, or whose sample holds no new left press, drops
// nothing that follows.
TEST_F(MouseTest, LeavingAPageDropsTheNextMomentsPressesOnlyAfterALeftPress) {
    const struct {
        const char* name;
        std::function<void()> frame;  // the input before the frame's sample
        bool leaves;
    } cases[] = {
        {"a left tap", [] { pt::ClickMouse(1); }, true},
        {"a left press made in the frame and held", [] { pt::PressMouse(1); }, true},
        {"no press (a key changed the page)", [] {}, false},
        {"a right tap", [] { pt::ClickMouse(2); }, false},
        {"Space", [] { pt::TapKey(plat::KEY_SPACE); }, false},
        {"a left button held since the frame before",
         [] {
             pt::PressMouse(1);
             mouse->fetchFor(TMouse::Phase::kShown);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pt::Reset();
        mouse = std::make_shared<TMouse>();
        c.frame();
        mouse->fetchFor(TMouse::Phase::kShown);
        mouse->leavePageOnPress();
        EXPECT_EQ(mouse->leaving(), c.leaves);
        EXPECT_EQ(mouse->leftHit, 0) << "a leaving press is spent; without one there is none";
        pt::ReleaseMouse(1);
        pt::AdvanceTime(120);
        pt::ClickMouse(1);
        mouse->fetchFor(TMouse::Phase::kShown);
        EXPECT_EQ(mouse->leftHit, c.leaves ? 0 : 1);
    }
}

// ---- the live reading: held buttons and the page they were pressed on ------------------

namespace {
constexpr int kLeft = plat::MOUSE_LEFT;
constexpr int kRight = plat::MOUSE_RIGHT;
}  // namespace

// The readers that act on a button itself get it unfolded, live, and with a
// tap as one frame of holding.
TEST_F(MouseTest, TheLiveReadingIsUnfoldedAndTakesATapAsOneFrameOfHolding) {
    // Held with left Control: the sample folds it into the right button, the
    // live reading still sees the left one, pressed once.
    pt::PressKey(plat::KEY_LCONTROL);
    pt::PressMouse(kLeft);
    mouse->fetchFor(TMouse::Phase::kShown);
    EXPECT_EQ(mouse->leftDown, 0);
    EXPECT_EQ(mouse->rightDown, 1);
    EXPECT_TRUE(mouse->buttonHeld(kLeft));
    EXPECT_EQ(mouse->buttonPresses(kLeft), 1);
    EXPECT_FALSE(mouse->buttonHeld(kRight)) << "the right button itself is up";
    mouse->fetchFor(TMouse::Phase::kShown);
    EXPECT_EQ(mouse->buttonPresses(kLeft), 0);
    EXPECT_TRUE(mouse->heldInFrame(kLeft));
    pt::ReleaseMouse(kLeft);
    EXPECT_FALSE(mouse->buttonHeld(kLeft)) << "live: the release shows before the next sample";
    pt::ReleaseKey(plat::KEY_LCONTROL);

    // Space holds no button of the platform.
    pt::TapKey(plat::KEY_SPACE);
    mouse->fetchFor(TMouse::Phase::kShown);
    EXPECT_EQ(mouse->rightDown, 1);
    EXPECT_TRUE(mouse->rightHeldInFrame());
    EXPECT_FALSE(mouse->heldInFrame(kRight));

    // A tap of either button: nothing held, one press, one frame of holding.
    for (int button : {kLeft, kRight}) {
        SCOPED_TRACE(button);
        pt::ClickMouse(button);
        mouse->fetchFor(TMouse::Phase::kShown);
        EXPECT_FALSE(mouse->buttonHeld(button));
        EXPECT_EQ(mouse->buttonPresses(button), 1);
        EXPECT_TRUE(mouse->heldInFrame(button));
        EXPECT_EQ(button == kRight, mouse->rightHeldInFrame());
        mouse->fetchFor(TMouse::Phase::kShown);
        EXPECT_FALSE(mouse->heldInFrame(button)) << "once";
        EXPECT_FALSE(mouse->rightHeldInFrame());
    }
    EXPECT_FALSE(mouse->buttonHeld(plat::MOUSE_MIDDLE));
    EXPECT_EQ(mouse->buttonPresses(0), 0);
}

// A button held since before the page changed, or held by a press that was
// dropped, reads as up on the new page, in the sample and live, until it is
// let go; a new press afterwards holds again.
TEST_F(MouseTest, AHoldStaysWithThePageItWasPressedOnUntilLetGo) {
    const struct {
        const char* name;
        int button;
        std::function<void()> change;  // with the button held since the frame before
    } cases[] = {
        {"a left press that changed the page", kLeft,
         [] {
             pt::ClickMouse(kLeft);
             pt::PressMouse(kLeft);
             mouse->fetchFor(TMouse::Phase::kShown);
             mouse->leavePageOnPress();
         }},
        {"a key that changed the page", kLeft, [] { mouse->leavePageOnPress(); }},
        {"a page that came up by itself", kLeft, [] { mouse->leavePage(); }},
        {"a fade out", kLeft, [] { mouse->fetchFor(TMouse::Phase::kOut); }},
        {"the right button through a fade out", kRight, [] { mouse->fetchFor(TMouse::Phase::kOut); }},
        {"the right button through a page change", kRight, [] { mouse->leavePage(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pt::Reset();
        mouse = std::make_shared<TMouse>();
        pt::PressMouse(c.button);
        mouse->fetchFor(TMouse::Phase::kShown);
        ASSERT_TRUE(mouse->buttonHeld(c.button));
        c.change();
        EXPECT_FALSE(mouse->buttonHeld(c.button)) << "at once, for the next page's readers";
        for (int frame = 0; frame < 40; ++frame) {
            pt::AdvanceTime(17);
            mouse->fetchFor(TMouse::Phase::kShown);
            EXPECT_EQ(mouse->leftDown + mouse->rightDown, 0) << frame;
            EXPECT_FALSE(mouse->heldInFrame(c.button)) << frame;
            EXPECT_FALSE(mouse->rightHeldInFrame()) << frame;
        }
        pt::ReleaseMouse(c.button);
        mouse->fetchFor(TMouse::Phase::kShown);
        pt::PressMouse(c.button);
        mouse->fetchFor(TMouse::Phase::kShown);
        EXPECT_TRUE(mouse->buttonHeld(c.button)) << "a new press on the new page holds";
        EXPECT_EQ(c.button == kLeft ? mouse->leftDown : mouse->rightDown, 1);
    }

    // Let go and pressed again between two samples: the new press is the new
    // page's, held or not.
    pt::Reset();
    mouse = std::make_shared<TMouse>();
    pt::PressMouse(kLeft);
    mouse->fetchFor(TMouse::Phase::kShown);
    mouse->leavePage();
    pt::ReleaseMouse(kLeft);
    pt::PressMouse(kLeft);
    mouse->fetchFor(TMouse::Phase::kShown);
    EXPECT_TRUE(mouse->buttonHeld(kLeft));
    EXPECT_EQ(mouse->leftDown, 1);
}

TEST_F(MouseTest, APressDroppedAfterAPageChangeHoldsNothingAfterwards) {
    pt::SetMouse(400, 300);
    pt::ClickMouse(kLeft);
    mouse->fetchFor(TMouse::Phase::kShown);
    mouse->leavePageOnPress();
    pt::AdvanceTime(120);
    // The second press of a double-click, held past the dropping moment.
    pt::PressMouse(kLeft);
    pt::PressMouse(kRight);
    mouse->fetchFor(TMouse::Phase::kShown);
    EXPECT_FALSE(mouse->buttonHeld(kLeft));
    pt::AdvanceTime(kPageLeaveMs);
    ASSERT_FALSE(mouse->leaving());
    for (int frame = 0; frame < 3; ++frame) {
        mouse->fetchFor(TMouse::Phase::kShown);
        EXPECT_EQ(mouse->leftDown, 0);
        EXPECT_EQ(mouse->rightDown, 0);
        EXPECT_FALSE(mouse->heldInFrame(kLeft));
        EXPECT_FALSE(mouse->heldInFrame(kRight));
    }
    pt::ReleaseMouse(kLeft);
    pt::ClickMouse(kLeft);
    mouse->fetchFor(TMouse::Phase::kShown);
    EXPECT_EQ(mouse->leftHit, 1) << "a deliberate press afterwards acts";
    EXPECT_EQ(mouse->rightDown, 0) << "the right button is still the dropped press's";
}

// A hint over the board takes no right press: the right button held under
// it stays held through every change the hint makes, and back on the board
// for as long as the hold lasts, inside the moment after the OK that drops
// presses and past it. The left button held from before stays with the page
// before, and presses keep the page rule.
TEST_F(MouseTest, UnderAHintOnlyTheRightButtonsHoldLastsThroughItsChanges) {
    const auto okClick = [] {
        pt::ClickMouse(kLeft);
        mouse->fetchFor(TMouse::Phase::kShown);
        mouse->leavePageOnPress();
    };
    const struct {
        const char* name;
        std::function<void()> change;  // under the hint, the right button held
    } cases[] = {
        {"the hint coming up", [] {}},
        {"a click on its OK", okClick},
        {"its fade out", [] { mouse->fetchFor(TMouse::Phase::kOut); }},
        {"its OK, then its fade out inside the OK's moment",
         [=] {
             okClick();
             pt::AdvanceTime(100);
             mouse->fetchFor(TMouse::Phase::kOut);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pt::Reset();
        mouse = std::make_shared<TMouse>();
        pt::PressMouse(kLeft);
        pt::PressMouse(kRight);
        mouse->fetchFor(TMouse::Phase::kShown);  // the play frame's sample
        mouse->hintUp();
        EXPECT_FALSE(mouse->buttonHeld(kLeft)) << "the left button stays with the board";
        EXPECT_TRUE(mouse->buttonHeld(kRight));
        pt::ReleaseMouse(kLeft);
        c.change();
        EXPECT_TRUE(mouse->buttonHeld(kRight));
        mouse->hintGone();
        for (int frame = 0; frame < 30; ++frame) {
            mouse->fetchFor(TMouse::Phase::kShown);
            EXPECT_EQ(mouse->rightDown, 1) << frame;
            EXPECT_TRUE(mouse->rightHeldInFrame()) << frame;
            pt::AdvanceTime(17);
        }
    }

    // Let go after the hint, a right press inside the OK's moment is
    // dropped and holds nothing, as on any page.
    pt::Reset();
    mouse = std::make_shared<TMouse>();
    pt::PressMouse(kRight);
    mouse->fetchFor(TMouse::Phase::kShown);
    mouse->hintUp();
    okClick();
    mouse->hintGone();
    pt::ReleaseMouse(kRight);
    mouse->fetchFor(TMouse::Phase::kShown);
    pt::PressMouse(kRight);
    mouse->fetchFor(TMouse::Phase::kShown);
    EXPECT_EQ(mouse->rightHit + mouse->rightDown, 0);
    pt::AdvanceTime(kPageLeaveMs);
    mouse->fetchFor(TMouse::Phase::kShown);
    EXPECT_EQ(mouse->rightDown, 0);

    // A hold an earlier page left behind is not given back by a hint.
    pt::Reset();
    mouse = std::make_shared<TMouse>();
    pt::PressMouse(kRight);
    mouse->fetchFor(TMouse::Phase::kShown);
    mouse->leavePage();
    mouse->hintUp();
    mouse->fetchFor(TMouse::Phase::kShown);
    EXPECT_EQ(mouse->rightDown, 0);
    mouse->hintGone();
    mouse->fetchFor(TMouse::Phase::kShown);
    EXPECT_EQ(mouse->rightDown, 0);
}

// The flush forgets at once what the platform and the sample hold: a reader
// later in the same frame sees nothing held until a new press.
TEST_F(MouseTest, AFlushLeavesNothingHeldOrPressedUntilANewPress) {
    pt::PressMouse(kLeft);
    pt::PressMouse(kRight);
    pt::TapKey(plat::KEY_SPACE);
    mouse->fetchFor(TMouse::Phase::kShown);
    ASSERT_TRUE(mouse->heldInFrame(kLeft));
    pt::ClickMouse(kLeft);  // a tap the sample has not taken yet
    mouse->flush();
    EXPECT_EQ(mouse->leftHit + mouse->rightHit + mouse->leftDown + mouse->rightDown, 0);
    EXPECT_FALSE(mouse->heldInFrame(kLeft));
    EXPECT_FALSE(mouse->heldInFrame(kRight));
    EXPECT_EQ(plat::MouseHit(kLeft), 0) << "the platform's presses went too";
    mouse->fetchFor(TMouse::Phase::kShown);
    EXPECT_EQ(mouse->leftHit, 0);
    EXPECT_EQ(mouse->leftDown + mouse->rightDown, 0);
    pt::ReleaseMouse(kLeft);
    pt::PressMouse(kLeft);
    mouse->fetchFor(TMouse::Phase::kShown);
    EXPECT_EQ(mouse->leftHit, 1);
    EXPECT_TRUE(mouse->heldInFrame(kLeft));
}

// A right button kept through a hint stays the board's for as long as the
// board stands, and no longer: the first page change after the hint takes
// it as it takes any hold, until it is let go.
TEST_F(MouseTest, AHoldKeptThroughAHintGoesWithTheFirstPageChangeAfterIt) {
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"a page that came up by itself", [] { mouse->leavePage(); }},
        {"a click that changed the page",
         [] {
             pt::ClickMouse(kLeft);
             mouse->fetchFor(TMouse::Phase::kShown);
             mouse->leavePageOnPress();
         }},
        {"a page fading in", [] { mouse->fetchFor(TMouse::Phase::kIn); }},
        {"the board fading out", [] { mouse->fetchFor(TMouse::Phase::kOut); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pt::Reset();
        mouse = std::make_shared<TMouse>();
        pt::PressMouse(kRight);
        mouse->fetchFor(TMouse::Phase::kShown);
        mouse->hintUp();
        mouse->fetchFor(TMouse::Phase::kOut);
        mouse->hintGone();
        for (int frame = 0; frame < 30; ++frame) {
            pt::AdvanceTime(17);
            mouse->fetchFor(TMouse::Phase::kShown);
            ASSERT_EQ(mouse->rightDown, 1) << "the board's, frame " << frame;
        }
        c.change();
        EXPECT_FALSE(mouse->buttonHeld(kRight)) << "later in the same frame";
        for (int frame = 0; frame < 30; ++frame) {
            pt::AdvanceTime(17);
            mouse->fetchFor(TMouse::Phase::kShown);
            EXPECT_EQ(mouse->rightDown, 0) << "frame " << frame << " of the next page";
            EXPECT_FALSE(mouse->rightHeldInFrame()) << "frame " << frame << " of the next page";
        }
        pt::ReleaseMouse(kRight);
        mouse->fetchFor(TMouse::Phase::kShown);
        pt::PressMouse(kRight);
        mouse->fetchFor(TMouse::Phase::kShown);
        EXPECT_EQ(mouse->rightDown, 1) << "a new press holds";
    }
}

// A left press the sample folds into the right button (left Control, Shift
// or Option held) still clicks a button that acts on the left button itself;
// when that click changes the page, the second press of a double-click is
// dropped as for a plain click.
TEST_F(MouseTest, AFoldedLeftPressThatChangesThePageDropsTheSecondPressOfADoubleClick) {
    for (int key : {plat::KEY_LCONTROL, plat::KEY_LSHIFT, plat::KEY_LALT}) {
        SCOPED_TRACE(key);
        pt::Reset();
        mouse = std::make_shared<TMouse>();
        pt::PressKey(key);
        pt::ClickMouse(kLeft);
        mouse->fetchFor(TMouse::Phase::kShown);
        ASSERT_EQ(mouse->leftHit, 0) << "folded";
        ASSERT_TRUE(mouse->heldInFrame(kLeft)) << "but a strip button takes it";
        mouse->leavePageOnPress();
        pt::ReleaseKey(key);
        pt::AdvanceTime(120);
        pt::ClickMouse(kLeft);
        mouse->fetchFor(TMouse::Phase::kShown);
        EXPECT_EQ(mouse->leftHit, 0) << "the second press of the double-click";
        EXPECT_FALSE(mouse->heldInFrame(kLeft));
        pt::AdvanceTime(kPageLeaveMs);
        pt::ClickMouse(kLeft);
        mouse->fetchFor(TMouse::Phase::kShown);
        EXPECT_EQ(mouse->leftHit, 1) << "a deliberate press afterwards acts";
    }
}

// ---- one reader -------------------------------------------------------------------------

namespace {
namespace fs = std::filesystem;

// "folder/file:line" of every call of the platform's button reads in the
// game's source tree, every folder but the platform's and the tests'.
std::set<std::string> ButtonReadsInSource(std::set<std::string>& folders) {
    const fs::path root = fs::weakly_canonical(fs::path(QUILL_TEST_DATA_DIR) / "..");
    std::set<std::string> sites;
    for (const auto& top : fs::directory_iterator(root)) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || name.empty() || name[0] == '.' || name.rfind("build", 0) == 0 ||
            name == "platform" || name == "tests")
            continue;
        folders.insert(name);
        for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".cc" && ext != ".hpp") continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                const size_t code = line.find_first_not_of(" \t");
                if (code == std::string::npos || line.compare(code, 2, "//") == 0) continue;
                for (const char* call : {"plat::MouseHit(", "plat::MouseDown(", "plat::FlushMouse("})
                    if (line.find(call) != std::string::npos)
                        sites.insert(fs::relative(entry.path(), root).string() + ":" + std::to_string(n));
            }
        }
    }
    return sites;
}
}  // namespace

// A screen that asked the platform for its buttons itself would lose taps and
// act on pages the player never saw: the mouse object is the one reader.
TEST(OneReader, NoCodeOutsideTheMouseObjectAndThePlatformReadsOrFlushesTheButtons) {
    std::set<std::string> folders;
    const std::set<std::string> sites = ButtonReadsInSource(folders);
    for (const char* folder : {"core", "modes", "ring", "puzzle", "title", "screens", "ui", "story", "map"})
        EXPECT_EQ(folders.count(folder), 1u) << folder << " is scanned";
    bool seenMouse = false;
    for (const std::string& site : sites) {
        if (site.rfind("core/mouse.cpp:", 0) == 0) {
            seenMouse = true;
            continue;
        }
        ADD_FAILURE() << site << " reads the buttons past the mouse object (core/mouse.h)";
    }
    EXPECT_TRUE(seenMouse) << "the scan finds the mouse object's own reads";
}
