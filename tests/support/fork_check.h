// A check made in a forked copy of this process, as the system's notice box
// is shown from one: the copy holds only the forking thread, and every lock
// another thread held at the fork stays held in it for good.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace quill_test {

// Forks from this thread and runs `check` in the copy; its answer is the
// copy's exit status. -1 when the copy could not be made, did not end by
// itself (it is killed after a limit only a hang reaches), or died.
inline int InForkedCopy(const std::function<int()>& check) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) ::_exit(check());
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (r < 0 || std::chrono::steady_clock::now() > limit) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace quill_test
