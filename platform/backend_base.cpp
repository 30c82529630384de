// The base part of the seam: which backend runs, the clock, the message box,
// and the headless controls tests use for them.
#include <SDL.h>

#include <pthread.h>
#include <sys/prctl.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/rng.h"
#include "platform/testing.h"

namespace plat {
namespace {

std::atomic<bool> g_headless{false};
std::atomic<int64_t> g_fakeNow{0};
std::vector<std::string> g_notifications;
std::string g_fileMovesFailIn;  // a folder; empty: every move succeeds as the system lets it
std::function<void(const std::string&)> g_whileNoticeUp;
bool g_systemNoticesFail = false;
// A test's system box, shown on the box's thread, and its player at each
// poll of the wait on the game's thread; none: the system's own.
std::function<int(const std::string&)> g_boxStandIn;
std::function<void(int64_t)> g_eachBoxPoll;
// Message boxes being shown on threads of their own. A count, not a flag: a
// box left up under the end's saves may be answered while the next one forks.
std::atomic<int> g_boxesOpening{0};
std::atomic<bool> g_boxLeftUp{false};
// The game's thread polls the system (which allocates) under this while a
// box is up; a fork for the box waits for the poll under way, and holds the
// next one off until it is made.
std::mutex g_boxPoll;
bool g_boxPollHeld = false;  // the forking thread's own, from before the fork to after it

struct ForkHolds {
    std::mutex mu;
    std::vector<std::pair<std::function<void()>, std::function<void()>>> holds;
};
// Never destroyed: a fork may come while the process exits.
ForkHolds& TheForkHolds() {
    static ForkHolds* h = new ForkHolds;
    return *h;
}
void HoldAllForFork() {
    ForkHolds& h = TheForkHolds();
    h.mu.lock();
    for (auto& hold : h.holds) hold.first();
}
void ReleaseAllAfterFork() {
    ForkHolds& h = TheForkHolds();
    for (auto it = h.holds.rbegin(); it != h.holds.rend(); ++it) it->second();
    h.mu.unlock();
}

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point StartTime() {
    static const SteadyClock::time_point start = SteadyClock::now();
    return start;
}
// Pin the start to program load rather than to the first clock query.
[[maybe_unused]] const SteadyClock::time_point g_startPinned = StartTime();

}  // namespace

namespace detail {

bool Headless() { return g_headless.load(std::memory_order_relaxed); }
bool FileMoveFails(const std::string& path) {
    return Headless() && !g_fileMovesFailIn.empty() && path.rfind(g_fileMovesFailIn + "/", 0) == 0;
}

int64_t ClockNowMs() {
    if (Headless()) return g_fakeNow.load();
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - StartTime()).count();
}

void ClockSleepUntilMs(int64_t t) {
    if (Headless()) {
        int64_t now = g_fakeNow.load();
        while (t > now && !g_fakeNow.compare_exchange_weak(now, t)) {}
        return;
    }
    // An absolute deadline on the clock the steady clock reads: a relative
    // sleep would add whatever time passed since the caller read the clock,
    // and a wake-up cut short by a signal just sleeps again to the same end.
    const auto deadline =
        std::chrono::duration_cast<std::chrono::nanoseconds>((StartTime() + std::chrono::milliseconds(t)).time_since_epoch())
            .count();
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(deadline / 1000000000);
    ts.tv_nsec = static_cast<long>(deadline % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {}
}

std::function<bool(bool)>& EndAskedProbe() {
    static std::function<bool(bool)> probe;
    return probe;
}

void SetEndAskedProbe(std::function<bool(bool)> probe) { EndAskedProbe() = std::move(probe); }

bool EndAsked() { return EndAskedProbe() && EndAskedProbe()(false); }
bool TakeEndAsked() { return EndAskedProbe() && EndAskedProbe()(true); }
bool BoxLeftUp() { return g_boxLeftUp.load(); }

void HoldAtFork(std::function<void()> hold, std::function<void()> release) {
    static const int atFork = pthread_atfork(HoldAllForFork, ReleaseAllAfterFork, ReleaseAllAfterFork);
    (void)atFork;
    ForkHolds& h = TheForkHolds();
    std::lock_guard<std::mutex> lock(h.mu);
    h.holds.emplace_back(std::move(hold), std::move(release));
}

namespace {
WindowNotice& WindowNoticeSlot() {
    static WindowNotice show;
    return show;
}
}  // namespace

void SetWindowNotice(WindowNotice show) { WindowNoticeSlot() = std::move(show); }

BoxOutcome ShowWindowNotice(const std::string& title, const std::string& text, const std::function<bool()>& endAsked) {
    return WindowNoticeSlot() ? WindowNoticeSlot()(title, text, endAsked) : BoxOutcome::NotShown;
}

const std::function<void(const std::string&)>& WhileNoticeUpHook() { return g_whileNoticeUp; }

BoxOutcome ShowMessageBox(const std::string& title, const std::string& text, const std::function<bool()>& endAsked,
                          int64_t unseenMs) {
    if (Headless() && !g_boxStandIn) {
        g_notifications.push_back(text);
        if (g_systemNoticesFail) return BoxOutcome::NotShown;
        // The test's player acts while the box is up; only then is there
        // anyone to ask the program to end under it.
        if (!g_whileNoticeUp) return BoxOutcome::Answered;
        g_whileNoticeUp(text);
        return endAsked && endAsked() ? BoxOutcome::EndAsked : BoxOutcome::Answered;
    }
    if (Headless()) g_notifications.push_back(text);
    // The system's box waits for its answer on a thread of its own, so this
    // one still hears a close request (the window's button, SIGTERM from a
    // shutdown) and can end the game under it instead of being killed unsaved.
    struct Box {
        std::atomic<int> shown{-1};  // -1 up, 1 answered, 0 none could be shown
    };
    const auto box = std::make_shared<Box>();
    // The system may show its box from a process of its own (a helper it
    // forks or starts): such a process must go when the game ends under it,
    // never stay on screen after the game.
    static const int atFork = pthread_atfork(nullptr, nullptr, [] {
        if (g_boxesOpening.load() > 0) prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    (void)atFork;
    static const bool pollHeld = [] {
        HoldAtFork(
            [] {
                if (g_boxesOpening.load() == 0) return;
                g_boxPoll.lock();
                g_boxPollHeld = true;
            },
            [] {
                if (!g_boxPollHeld) return;
                g_boxPollHeld = false;
                g_boxPoll.unlock();
            });
        return true;
    }();
    (void)pollHeld;
    const std::function<int(const std::string&)> standIn = g_boxStandIn;
    const auto showBox = [standIn](const std::string& title, const std::string& text) {
        return standIn ? standIn(text)
                       : SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr);
    };
    try {
        ++g_boxesOpening;
        std::thread([box, title, text, showBox] {
            const int r = showBox(title, text);
            box->shown = r == 0 ? 1 : 0;
            --g_boxesOpening;
        }).detach();
    } catch (const std::system_error&) {
        --g_boxesOpening;
        // No thread to spare: the box blocks, as boxes do.
        return showBox(title, text) == 0 ? BoxOutcome::Answered : BoxOutcome::NotShown;
    }
    const int64_t raised = ClockNowMs();
    for (;;) {
        const int shown = box->shown.load();
        if (shown >= 0) return shown == 1 ? BoxOutcome::Answered : BoxOutcome::NotShown;
        const int64_t up = ClockNowMs() - raised;
        if (g_eachBoxPoll) g_eachBoxPoll(up);
        bool asked = false;
        {
            std::lock_guard<std::mutex> lock(g_boxPoll);
            // The box may not even be on screen yet: a close this early was
            // made before the player could read it, and answers nothing.
            if (up < unseenMs) TakeEndAsked();
            else asked = endAsked && endAsked();
        }
        if (asked) {
            g_boxLeftUp = true;
            return BoxOutcome::EndAsked;
        }
        ClockSleepUntilMs(ClockNowMs() + 20);
        // The fake clock moves at once: the box's thread still gets its turn.
        if (Headless()) std::this_thread::yield();
    }
}

void ResetBaseState() {
    g_fakeNow = 0;
    g_fileMovesFailIn.clear();
    g_notifications.clear();
    g_whileNoticeUp = nullptr;
    g_systemNoticesFail = false;
    g_boxStandIn = nullptr;
    g_eachBoxPoll = nullptr;
    SeedRnd(0);  // 0 selects the initial state
    ResetAppState();
}

}  // namespace detail

namespace testing {

void UseHeadless() { g_headless = true; }
bool IsHeadless() { return detail::Headless(); }
int64_t Now() { return detail::ClockNowMs(); }
void AdvanceTime(int64_t ms) {
    if (ms > 0) g_fakeNow += ms;
}
const std::vector<std::string>& Notifications() { return g_notifications; }
void ClearNotifications() { g_notifications.clear(); }
void FailFileMovesIn(const std::string& folder) { g_fileMovesFailIn = folder; }
void WhileNoticeUp(std::function<void(const std::string& text)> hook) { g_whileNoticeUp = std::move(hook); }
void FailSystemNotices(bool fail) { g_systemNoticesFail = fail; }
void StandInForSystemBox(std::function<int(const std::string& text)> box, std::function<void(int64_t msUp)> eachPoll) {
    g_boxStandIn = std::move(box);
    g_eachBoxPoll = std::move(eachPoll);
}
int SystemBoxesUp() { return g_boxesOpening.load(); }

}  // namespace testing
}  // namespace plat
