// Process life: the title, the OnEnd handlers, the two ways a run ends, and
// messages to the player.
#include "platform/app.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/stream.h"

namespace plat {
namespace {

std::string g_title;
std::vector<std::function<void(bool)>> g_endHandlers;
bool g_endHandlersRan = false;

[[noreturn]] void ExitProcess(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(status);
}

void ReportFatal(const char* text) {
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
}

// The error path: the text on stderr (unless null: the player has it
// already), the handlers told it was no End().
int Fail(const char* text) {
    if (text) ReportFatal(text);
    detail::RunEndHandlers(false);
    if (!detail::Headless()) ExitProcess(-1);
    return -1;
}

}  // namespace

void SetAppTitle(const std::string& title) { g_title = title; }
const std::string& AppTitle() { return g_title; }

std::string AppFile() {
    std::vector<char> buf(4096);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
        buf.resize(buf.size() * 2);
    }
}

std::string AppDir() { return ExtractDir(AppFile()); }

void OnEnd(std::function<void(bool viaEnd)> handler) {
    if (handler) g_endHandlers.push_back(std::move(handler));
}

namespace detail {

void RunEndHandlers(bool viaEnd) {
    if (g_endHandlersRan) return;
    g_endHandlersRan = true;
    // A failing handler must not keep the others (the saves) from running.
    for (size_t i = 0; i < g_endHandlers.size(); ++i) {
        try {
            g_endHandlers[i](viaEnd);
        } catch (const std::exception& e) {
            ReportFatal(e.what());
        } catch (...) {
            ReportFatal("Unknown error in an end handler");
        }
    }
}

void ResetAppState() {
    g_title.clear();
    g_endHandlers.clear();
    g_endHandlersRan = false;
}

}  // namespace detail

void End() {
    detail::RunEndHandlers(true);
    if (detail::Headless()) throw EndRequested();
    ExitProcess(0);
}

void RuntimeError(const std::string& text) { throw RuntimeErrorException(text); }

std::string WrapNoticeText(const std::string& text, size_t columns) {
    if (columns == 0) return text;
    std::string out;
    size_t lineStart = 0;  // in out
    size_t at = 0;
    while (at <= text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        // One paragraph: words moved to a new line where the line would
        // pass the width, a word longer than a line cut across lines.
        size_t i = at;
        while (i < end) {
            const size_t wordEnd = std::min(text.find(' ', i), end);
            std::string word = text.substr(i, wordEnd - i);
            const size_t lineLength = out.size() - lineStart;
            if (lineLength > 0 && lineLength + 1 + word.size() > columns) {
                out += '\n';
                lineStart = out.size();
            } else if (lineLength > 0) {
                out += ' ';
            }
            while (word.size() > columns) {
                out += word.substr(0, columns) + '\n';
                lineStart = out.size();
                word.erase(0, columns);
            }
            out += word;
            i = wordEnd + 1;
        }
        if (end >= text.size()) break;
        out += '\n';
        lineStart = out.size();
        at = end + 1;
    }
    return out;
}

void Notify(const std::string& text, int /*serious*/) {
    const auto endAsked = [] { return detail::EndAsked(); };
    detail::BoxOutcome outcome = detail::BoxOutcome::NotShown;
    if (detail::Headless())
        outcome = detail::ShowMessageBox(g_title, text, endAsked);  // recorded; also echoed below for the test log
    else if (!std::getenv("QUILL_NOTIFY_STDERR"))
        outcome = detail::ShowMessageBox(g_title, WrapNoticeText(text, kNoticeColumns), endAsked);
    if (detail::Headless() || outcome == detail::BoxOutcome::NotShown) {
        std::fprintf(stderr, "Notify: %s\n", text.c_str());
        std::fflush(stderr);
    }
    if (outcome != detail::BoxOutcome::EndAsked) return;
    // Closed while the box was up: the game ends as from anywhere else,
    // its end handlers saving what is whole; the box, on a thread of its
    // own, is not waited for.
    detail::RunEndHandlers(true);
    if (detail::Headless()) throw EndRequested();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

void Print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int RunGame(int /*argc*/, char** /*argv*/, const std::function<void()>& body) {
    if (!detail::Headless()) {
        const std::string dir = AppDir();
        if (!dir.empty()) ChangeDir(dir);
    }
    try {
        body();
        End();
    } catch (const EndRequested&) {
        return 0;
    } catch (const RuntimeErrorException& e) {
        return Fail(e.told ? nullptr : e.what());
    } catch (const StreamReadError& e) {
        return Fail(e.what());
    } catch (const std::exception& e) {
        return Fail(e.what());
    } catch (const std::string& s) {
        return Fail(s.c_str());
    } catch (const char* s) {
        return Fail(s ? s : "Unknown error");
    } catch (...) {
        return Fail("Unknown error");
    }
}

}  // namespace plat
