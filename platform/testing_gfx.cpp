// The gfx part of plat::testing: the draw recorder, scripted input, the
// display script and the full reset.
#include "platform/backend.h"
#include "platform/gfx_internal.h"

namespace plat::testing {

using detail::Headless2D;

// Each part of the platform is reset in turn, from base state through input; a part given its own
// state needs its reset added here for tests to start fresh.
void Reset() {
    detail::ResetBaseState();
    detail::ResetAudioState();
    detail::ResetFontState();
    detail::ResetGraphicsState();
    detail::ResetHeadlessDevice();
    detail::ResetImageState();
    detail::ResetInput();
}

const std::vector<DrawCall>& DrawCalls() { return Headless2D().calls; }
void ClearDrawCalls() { Headless2D().calls.clear(); }
// Turning recording off also empties the record, so DrawCalls returns nothing rather than stale
// draws until it is turned back on.
void RecordDraws(bool on) {
    Headless2D().recordDraws = on;
    if (!on) Headless2D().calls.clear();
}
int FlipCount() { return detail::CurrentFlipCount(); }
std::string FlipSite() {
    const std::source_location site = detail::CurrentFlipSite();
    return std::string(site.file_name()) + ":" + std::to_string(site.line());
}

void PressKey(int key) { detail::InputKey(key, true, false); }
void ReleaseKey(int key) { detail::InputKey(key, false, false); }
// Press then release in one call: the hit is counted, but the key is not left down for the next
// frame.
void TapKey(int key) {
    detail::InputKey(key, true, false);
    detail::InputKey(key, false, false);
}
void TypeChar(int c) { detail::InputChar(c); }
void SetMouse(int x, int y) { detail::InputMouseMove(x, y); }
void PressMouse(int button) { detail::InputMouseButton(button, true); }
void ReleaseMouse(int button) { detail::InputMouseButton(button, false); }
void ClickMouse(int button) {
    detail::InputMouseButton(button, true);
    detail::InputMouseButton(button, false);
}
// The input layer takes "active", so suspended true passes false.
void SetSuspended(bool suspended) { detail::InputActive(!suspended); }
void RequestTerminate() { detail::InputQuit(); }

void OnFlip(std::function<void(int flipCount)> hook) { detail::SetOnFlipHook(std::move(hook)); }
void RecordFlipTimes(std::vector<FlipTime>* into) { detail::SetFlipTimesSink(into); }

void SetFullScreenModes(const std::vector<Mode>& modes) { Headless2D().modes = modes; }
void FailGraphics(bool window, bool fullScreen) {
    Headless2D().failWindow = window;
    Headless2D().failFullScreen = fullScreen;
}
// Both this and VsyncOn report false while the display is closed, whatever flag was last stored.
bool DisplayIsFullScreen() { return Headless2D().open && Headless2D().fullScreen; }
void ScriptVsync(std::function<int(int flipCount)> presentMs) {
    Headless2D().vsyncPresentMs = std::move(presentMs);
    // A null script also clears vsyncOn at once, so VsyncOn stops reporting it without another
    // Graphics call.
    if (!Headless2D().vsyncPresentMs) Headless2D().vsyncOn = false;
}
bool VsyncOn() { return Headless2D().open && Headless2D().vsyncOn; }

}  // namespace plat::testing
