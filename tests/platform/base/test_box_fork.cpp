// Two system boxes up at once (one left up under the end's saves, the next
// raised): the first answered while the second's process is being forked.
// The second box's process is still a box's: it goes with the game. Decided
// by order alone: the second box forks only once the first one's thread has
// had its answer.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/backend.h"
#include "platform/testing.h"

namespace {

using namespace plat;
namespace pt = plat::testing;

struct Gate {
    std::mutex mu;
    std::condition_variable cv;
    bool open = false;
    void Open() {
        std::lock_guard<std::mutex> lock(mu);
        open = true;
        cv.notify_all();
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(mu);
        cv.wait(lock, [this] { return open; });
    }
};

TEST(BoxFork, ABoxForkedAsAnEarlierOneIsAnsweredIsStillABoxs) {
    detail::ResetBaseState();
    detail::SetEndAskedProbe([](bool) { return false; });
    const auto firstUp = std::make_shared<Gate>();
    // The signal the second box's process would have from the game's end,
    // as the process saw it (-1: no fork made).
    const auto deathSignal = std::make_shared<int>(-1);
    pt::StandInForSystemBox([firstUp, deathSignal](const std::string& text) {
        if (text == "first") {
            firstUp->Wait();
            return 0;
        }
        firstUp->Open();
        while (pt::SystemBoxesUp() > 1) std::this_thread::yield();
        const pid_t child = fork();
        if (child == 0) {
            int sig = 0;
            prctl(PR_GET_PDEATHSIG, &sig);
            _exit(sig);
        }
        int status = 0;
        if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) *deathSignal = WEXITSTATUS(status);
        return 0;
    });
    // The first box left up, as a close under it at the end leaves it.
    EXPECT_EQ(detail::ShowMessageBox("Quillimar", "first", [] { return true; }), detail::BoxOutcome::EndAsked);
    EXPECT_EQ(detail::ShowMessageBox("Quillimar", "second", [] { return false; }), detail::BoxOutcome::Answered);
    EXPECT_EQ(*deathSignal, SIGKILL) << "the second box's process would stay on screen after the game";
    while (pt::SystemBoxesUp() > 0) std::this_thread::yield();
    detail::SetEndAskedProbe(nullptr);
    detail::ResetBaseState();
}

}  // namespace
