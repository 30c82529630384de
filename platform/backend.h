// The seam between the shared platform code and the two backends (the SDL2 +
// OpenGL one and the headless one). Only platform/ includes this.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace plat::detail {

// ---- base area ------------------------------------------------------------
bool Headless();
// Clock: ms since program start (fake under headless).
int64_t ClockNowMs();
// Sleeps (headless: moves the fake clock) until the given clock time.
void ClockSleepUntilMs(int64_t t);
// A message box, waited for until it is answered, or until endAsked (asked
// every few ms while the box is up) answers true: the box is then left up
// for the caller to end the program under it.
enum class BoxOutcome { Answered, EndAsked, NotShown };
BoxOutcome ShowMessageBox(const std::string& title, const std::string& text, const std::function<bool()>& endAsked);
// Whether the player asked the program to end (the window's close button,
// SIGTERM, a test's terminate request), polling the system for it. Filled in
// by the input area; false until then.
void SetEndAskedProbe(std::function<bool()> probe);
bool EndAsked();
// Resets base state for plat::testing::Reset (clock, notifications, RNG,
// OnEnd handlers, title).
void ResetBaseState();
// The app.cpp part of it: OnEnd handlers (and their run-once mark), title.
void ResetAppState();
// Whether a test has made moving or deleting this file fail (headless only).
bool FileMoveFails(const std::string& path);

// ---- audio area -----------------------------------------------------------
// Stops every channel and forgets them (plat::testing::Reset).
void ResetAudioState();

// ---- gfx area: text ---------------------------------------------------------
// Records a TEXT call (headless); called once at the start of every DrawText.
void RecordText(const std::string& text, float x, float y, float w, float h);
// The current image font back to the default one (plat::testing::Reset).
void ResetFontState();

}  // namespace plat::detail
