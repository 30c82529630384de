#include "core/mouse.h"

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/time.h"

std::shared_ptr<TMouse> mouse;

int TMouse::loadCursor(const std::string& path, int hotX, int hotY) {
    cursorImage = plat::LoadImage(path, -1);
    // A missing cursor leaves none; Draw then skips it.
    if (cursorImage) plat::SetImageHandle(cursorImage, static_cast<float>(hotX), static_cast<float>(hotY));
    return 0;
}

namespace {
bool Counted(int button) { return button == plat::MOUSE_LEFT || button == plat::MOUSE_RIGHT; }
}  // namespace

int TMouse::fetchState() {
    if (leaving()) {
        dropPresses();
        return fetchPointer();
    }
    // Presses first, the place after: every read takes in new events, and a
    // press that came with a move between the reads would otherwise be
    // tested where the pointer was before it.
    for (int button : {plat::MOUSE_LEFT, plat::MOUSE_RIGHT}) {
        presses[button] = plat::MouseHit(button);
        // A press made on this page: whatever it holds is this page's.
        if (presses[button] != 0) stale[button] = false;
    }
    leftHit = presses[plat::MOUSE_LEFT];
    rightHit = presses[plat::MOUSE_RIGHT];
    leftDown = buttonHeld(plat::MOUSE_LEFT) ? 1 : 0;
    rightDown = buttonHeld(plat::MOUSE_RIGHT) ? 1 : 0;
    x = plat::MouseX();
    y = plat::MouseY();
    // The stand-ins hold the right button and are no right press: a reader
    // of presses (the ring's runes) does not take them for a click.
    if (plat::KeyHit(plat::KEY_SPACE) != 0) {
        rightDown = 1;
        leftDown = 0;
        leftHit = 0;
    }
    for (int key : {plat::KEY_LCONTROL, plat::KEY_LSHIFT, plat::KEY_LALT}) {
        if (plat::KeyDown(key) && (leftHit != 0 || leftDown != 0)) {
            rightDown = 1;
            leftDown = 0;
            leftHit = 0;
        }
    }
    return 0;
}

int TMouse::fetchPointer() {
    if (leaving()) dropPresses();
    leftHit = 0;
    rightHit = 0;
    presses[plat::MOUSE_LEFT] = presses[plat::MOUSE_RIGHT] = 0;
    leftDown = buttonHeld(plat::MOUSE_LEFT) ? 1 : 0;
    rightDown = buttonHeld(plat::MOUSE_RIGHT) ? 1 : 0;
    x = plat::MouseX();
    y = plat::MouseY();
    return 0;
}

bool TMouse::buttonHeld(int button) {
    if (!Counted(button)) return false;
    if (!plat::MouseDown(button)) {
        stale[button] = false;
        if (button == plat::MOUSE_RIGHT) rightKept = false;
        return false;
    }
    // A press made now is dropped, and so is what it holds.
    if (leaving() && !keeps(button)) stale[button] = true;
    return !stale[button];
}

bool TMouse::keeps(int button) const { return button == plat::MOUSE_RIGHT && (hintShown || rightKept); }

int TMouse::buttonPresses(int button) const { return Counted(button) ? presses[button] : 0; }

void TMouse::leavePage() {
    // A hold kept through a hint is the board's until the board goes: the
    // first page change after the hint takes it like any other hold.
    if (!hintShown) rightKept = false;
    for (int button : {plat::MOUSE_LEFT, plat::MOUSE_RIGHT}) {
        if (plat::MouseDown(button) && !keeps(button)) stale[button] = true;
        presses[button] = 0;
    }
    leftDown = 0;
    if (!keeps(plat::MOUSE_RIGHT)) rightDown = 0;
}

void TMouse::hintUp() {
    hintShown = true;
    leavePage();
}

void TMouse::hintGone() {
    hintShown = false;
    rightKept = plat::MouseDown(plat::MOUSE_RIGHT) && !stale[plat::MOUSE_RIGHT];
}

void TMouse::flush() {
    plat::FlushMouse();
    leftHit = rightHit = leftDown = rightDown = 0;
    presses[plat::MOUSE_LEFT] = presses[plat::MOUSE_RIGHT] = 0;
    // The platform forgets its held buttons too; should a button still read
    // as down, it waits for its release like any other left-over hold.
    stale[plat::MOUSE_LEFT] = stale[plat::MOUSE_RIGHT] = true;
    rightKept = false;
}

int TMouse::Draw() {
    plat::SetBlend(plat::ALPHABLEND);
    plat::SetColor(255, 255, 255);
    plat::SetTransform(0, 1, 1);
    plat::SetAlpha(1);
    if (cursorImage) plat::DrawImage(cursorImage, static_cast<float>(x), static_cast<float>(y), 0);
    return 0;
}

int TMouse::Clear() {
    x = 0;
    y = 0;
    leftHit = 0;
    rightHit = 0;
    return 0;
}

bool TMouse::leaving() const { return dropUntilMs != 0 && plat::MilliSecs64() < dropUntilMs; }

void TMouse::leavePageOnPress() {
    // A left press folded into the right button still clicked a strip button.
    // A button that clicks on the hold may have clicked on a press the
    // platform has counted but no sample has taken yet (a screen that
    // samples at the end of its frame): that press is this frame's too, and
    // spent, or the next sample would take it for a new one.
    const int unsampled = plat::MouseHit(plat::MOUSE_LEFT);
    const bool pressed = leftHit != 0 || presses[plat::MOUSE_LEFT] != 0 || unsampled != 0;
    leavePage();
    if (!pressed) return;
    dropUntilMs = plat::MilliSecs64() + kPageLeaveMs;
    leftHit = 0;
}

void TMouse::dropPresses() {
    plat::MouseHit(plat::MOUSE_LEFT);
    plat::MouseHit(plat::MOUSE_RIGHT);
    // A keyboard stand-in for the right button is a press too.
    plat::KeyHit(plat::KEY_SPACE);
}

int TMouse::fetchFor(Phase phase) {
    switch (phase) {
        case Phase::kShown:
            return fetchState();
        case Phase::kIn:
        case Phase::kOut:
            dropPresses();
            leavePage();
            return fetchPointer();
    }
    return 0;
}

void ForgetKeyPresses(std::initializer_list<int> keys) {
    for (int key : keys) plat::KeyHit(key);
}

void ForgetPauseKeys() { ForgetKeyPresses({plat::KEY_ESCAPE, plat::KEY_P}); }
