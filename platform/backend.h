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
// for the caller to end the program under it. For its first unseenMs ms a
// close request is taken instead and answers nothing.
enum class BoxOutcome { Answered, EndAsked, NotShown };
BoxOutcome ShowMessageBox(const std::string& title, const std::string& text, const std::function<bool()>& endAsked,
                          int64_t unseenMs = 0);
// The game's own notice in its window, for a text the system's box could
// not show: waited for like the box, endAsked asked once after each frame
// is presented; NotShown while no window is open (or on a thread other
// than the display's). Filled in by the gfx area.
using WindowNotice = std::function<BoxOutcome(const std::string& title, const std::string& text,
                                              const std::function<bool()>& endAsked)>;
void SetWindowNotice(WindowNotice show);
BoxOutcome ShowWindowNotice(const std::string& title, const std::string& text, const std::function<bool()>& endAsked);
// Shows, in the window just opened, the notices that waited for it.
void ShowWaitingNotices();
// The test's hook while a notice is up (testing::WhileNoticeUp), or null.
const std::function<void(const std::string&)>& WhileNoticeUpHook();

// Whether the player asked the program to end (the window's close button,
// SIGTERM, a test's terminate request), polling the system for it; with take
// the request is also cleared. Filled in by the input area; false until then.
void SetEndAskedProbe(std::function<bool(bool take)> probe);
bool EndAsked();
bool TakeEndAsked();
// Whether a system box was left up on its thread (its answer never waited for).
bool BoxLeftUp();
// A fork copies only the thread that makes it (the system's box is shown
// from such a copy): any other thread's lock, the allocator's among them, is
// held for good in the copy, which hangs on it. Threads of ours that work
// beside the game's thread register here: `hold` runs on the forking thread
// before every fork and returns once they are between items and kept there;
// `release` lets them go on after it, in the parent and the child alike.
void HoldAtFork(std::function<void()> hold, std::function<void()> release);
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
