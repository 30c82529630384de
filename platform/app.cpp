// Process life: the title, the OnEnd handlers, the two ways a run ends, and
// messages to the player.
#include "platform/app.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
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
// Set while the OnEnd handlers run: the end's saves are under way.
bool g_endHandlersRunning = false;
// What the end's handlers could not do, told once they have all run: a
// notice waiting for its answer holds back no save after it.
std::vector<std::string> g_endNotices;
// Notices the system could not show while no window was open: the game
// shows them in its window once it opens.
std::vector<std::string> g_waitingNotices;

[[noreturn]] void ExitProcess(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    // A system box closed under at the end still waits on a thread of its
    // own: the process leaves without running destructors under it.
    if (detail::BoxLeftUp()) std::_Exit(status);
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

void TellEndNotices();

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
    g_endHandlersRunning = true;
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
    TellEndNotices();
    g_endHandlersRunning = false;
}

void ResetAppState() {
    g_title.clear();
    g_endHandlers.clear();
    g_endHandlersRan = false;
    g_endHandlersRunning = false;
    g_endNotices.clear();
    g_waitingNotices.clear();
}

}  // namespace detail

void End() {
    detail::RunEndHandlers(true);
    if (detail::Headless()) throw EndRequested();
    ExitProcess(0);
}

void RuntimeError(const std::string& text) { throw RuntimeErrorException(text); }

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }
// What a path may follow on its line, besides nothing.
bool OpensPath(char c) { return std::string(" ([<\"'").find(c) != std::string::npos; }

// The length of the root a file path begins with at i ("/", "~/", "C:\", a
// share's "\\"), or 0 where none begins: a path starts a line or follows a
// space, a bracket or a quote, and a lone slash in prose is no path.
size_t PathRootAt(const std::string& s, size_t i) {
    if (i > 0 && !OpensPath(s[i - 1])) return 0;
    size_t n = 0;
    if (IsSeparator(s[i])) n = 1;
    else if (s[i] == '~' && i + 1 < s.size() && IsSeparator(s[i + 1])) n = 2;
    else if (std::isalpha(static_cast<unsigned char>(s[i])) && i + 2 < s.size() && s[i + 1] == ':' &&
             IsSeparator(s[i + 2]))
        n = 3;
    else return 0;
    while (i + n < s.size() && IsSeparator(s[i + n])) ++n;
    return i + n < s.size() && s[i + n] != ' ' ? n : 0;
}

// Which spaces of one line of text lie inside a file path. The game names
// the player's files by their whole path, and a home folder may hold spaces
// ("/home/Ada O'Neil-1990/…"): broken there, a path reads as two things.
// Most of our texts give a path a line of its own; where one stands inside
// a sentence ("The file … does not exist."), its folders run to its last
// separator before the next path and before a ": " or "; " (a reason
// follows those), and its file name runs on from there to the end of the
// last extension before those ("Ada Lovelace.dat could not be deleted"), or
// to the next space when it has no extension. A path in the game's own
// folder ("data/levels.bca") holds no spaces: it is a word like any other.
std::vector<bool> SpacesInPaths(const std::string& line) {
    std::vector<bool> inPath(line.size(), false);
    size_t i = 0;
    while (i < line.size()) {
        const size_t root = PathRootAt(line, i);
        if (root == 0) {
            ++i;
            continue;
        }
        size_t limit = std::min({line.find(": ", i), line.find("; ", i), line.size()});
        for (size_t j = i + root; j < limit; ++j)
            if (line[j - 1] == ' ' && PathRootAt(line, j) > 0) limit = j - 1;
        size_t nameStart = i;
        for (size_t j = i + root; j < limit; ++j)
            if (IsSeparator(line[j])) nameStart = j + 1;
        size_t nameEnd = line.find(' ', nameStart);
        for (size_t j = nameStart; j + 1 < limit; ++j)
            if (line[j] == '.' && std::string(" .,;:)]>\"'").find(line[j + 1]) == std::string::npos)
                nameEnd = line.find(' ', j);
        const size_t end = std::min(nameEnd, limit);
        for (size_t j = i; j < end; ++j)
            if (line[j] == ' ') inPath[j] = true;
        i = std::max(end, i + 1);
    }
    return inPath;
}

// The longest head of word that fits limit, at least one character, cut
// only between whole characters. A path wider than a line ends its head
// after a separator where one fits (never after its root alone), so each
// line holds whole folders. A word holds spaces only inside a path, and a
// cut is never made beside one: the line's end or start would hide it.
size_t HeadThatFits(const std::string& word, int limit, const std::function<int(const std::string&)>& width) {
    std::vector<size_t> ends;  // where each character of word ends
    for (size_t at = 0; at < word.size();) ends.push_back(at = detail::NextCharacter(word, at));
    size_t fit = 0;  // characters that fit, less one
    while (fit + 1 < ends.size() && width(word.substr(0, ends[fit + 1])) <= limit) ++fit;
    const auto besideSpace = [&word](size_t cut) {
        return word[cut - 1] == ' ' || (cut < word.size() && word[cut] == ' ');
    };
    for (size_t cut = ends[fit]; cut > 1; --cut) {
        const char before = word[cut - 2];
        const bool inRoot = IsSeparator(before) || before == ':' || before == '~' || OpensPath(before);
        if (IsSeparator(word[cut - 1]) && !inRoot && !besideSpace(cut)) return cut;
    }
    for (size_t k = fit + 1; k-- > 0;)
        if (!besideSpace(ends[k])) return ends[k];
    return ends[fit];  // single characters between spaces: no cut can help
}

}  // namespace

std::string WrapText(const std::string& text, int limit, const std::function<int(const std::string&)>& width) {
    if (limit <= 0) return text;
    std::string out;
    size_t lineStart = 0;  // in out
    size_t at = 0;
    while (at <= text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        // One paragraph: words moved to a new line where the line would
        // pass the width, a word longer than a line cut across lines. A
        // path is one word, its spaces and all.
        const std::vector<bool> inPath = SpacesInPaths(text.substr(at, end - at));
        size_t i = at;
        while (i < end) {
            size_t wordEnd = i;
            while (wordEnd < end && (text[wordEnd] != ' ' || inPath[wordEnd - at])) ++wordEnd;
            std::string word = text.substr(i, wordEnd - i);
            const std::string line = out.substr(lineStart);
            if (!line.empty() && width(line + " " + word) > limit) {
                out += '\n';
                lineStart = out.size();
            } else if (!line.empty()) {
                out += ' ';
            }
            while (width(word) > limit) {
                const size_t head = HeadThatFits(word, limit, width);
                out += word.substr(0, head) + '\n';
                lineStart = out.size();
                word.erase(0, head);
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

std::string WrapNoticeText(const std::string& text, size_t columns) {
    if (columns == 0) return text;
    return WrapText(text, static_cast<int>(columns), [](const std::string& s) {
        int characters = 0;
        for (size_t at = 0; at < s.size(); at = detail::NextCharacter(s, at)) ++characters;
        return characters;
    });
}

namespace {

// What a notice's answer means. A close request under it ends the game as
// from anywhere else, its end handlers saving what is whole; a system box,
// on a thread of its own, is not waited for. Under the end's saves the game
// is already ending: the close answers the notice, and the end's other
// notices are still told, each taking a close made before it could be seen
// as no answer, so the next waits for its own.
void AfterNotice(detail::BoxOutcome outcome) {
    if (outcome != detail::BoxOutcome::EndAsked) return;
    if (g_endHandlersRunning) return;
    detail::RunEndHandlers(true);
    if (detail::Headless()) throw EndRequested();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

}  // namespace

namespace detail {

char32_t CharacterAt(const std::string& text, size_t at, size_t& length) {
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    length = 1;
    // The sequence's length and the smallest code point it may carry: a
    // longer form of a smaller one is no valid sequence.
    size_t n = 0;
    char32_t cp = 0, least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) n = 2, cp = lead & 0x1Fu, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) n = 3, cp = lead & 0x0Fu, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) n = 4, cp = lead & 0x07u, least = 0x10000;
    else return lead;
    if (at + n > text.size()) return lead;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return lead;
        cp = (cp << 6) | (byte(at + k) & 0x3Fu);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return lead;
    length = n;
    return cp;
}

size_t NextCharacter(const std::string& text, size_t at) {
    size_t length = 1;
    CharacterAt(text, at, length);
    return at + length;
}

bool IsPathLine(const std::string& line) {
    if (line.empty() || PathRootAt(line, 0) == 0) return false;
    const std::vector<bool> inPath = SpacesInPaths(line);
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == ' ' && !inPath[i]) return false;
    return true;
}

void ShowWaitingNotices() {
    while (!g_waitingNotices.empty()) {
        const std::string text = g_waitingNotices.front();
        const BoxOutcome outcome = ShowWindowNotice(g_title, text, [] { return EndAsked(); });
        if (outcome == BoxOutcome::NotShown) return;
        g_waitingNotices.erase(g_waitingNotices.begin());
        AfterNotice(outcome);
    }
}

}  // namespace detail

namespace {

bool ToStderrOnly() { return !detail::Headless() && std::getenv("QUILL_NOTIFY_STDERR"); }

// Each notice of the end's saves in turn, each waiting for its own answer.
// A close the player could not have meant for it answers nothing: one made
// before it came up (in play, during the saves, or under the notice
// before), one in the system box's first second (it may not be on screen
// yet, and the game cannot tell), or one polled with the game's own
// notice's first frame. A later close answers it.
void TellEndNotices() {
    constexpr int64_t kBoxUnseenMs = 1000;
    const std::vector<std::string> notices = std::move(g_endNotices);
    g_endNotices.clear();
    for (const std::string& text : notices) {
        // On the way out: on stderr too, whatever shows it.
        std::fprintf(stderr, "Notify: %s\n", text.c_str());
        std::fflush(stderr);
        if (ToStderrOnly()) continue;
        const std::string shown = detail::Headless() ? text : WrapNoticeText(text, kNoticeColumns);
        detail::BoxOutcome outcome =
            detail::ShowMessageBox(g_title, shown, [] { return detail::EndAsked(); }, kBoxUnseenMs);
        if (outcome == detail::BoxOutcome::NotShown) {
            bool firstFrame = true;
            outcome = detail::ShowWindowNotice(g_title, text, [&firstFrame] {
                if (!firstFrame) return detail::EndAsked();
                firstFrame = false;
                detail::TakeEndAsked();
                return false;
            });
        }
        AfterNotice(outcome);
    }
}

}  // namespace

void Notify(const std::string& text, int /*serious*/) {
    if (g_endHandlersRunning) {
        g_endNotices.push_back(text);
        return;
    }
    const auto endAsked = [] { return detail::EndAsked(); };
    const bool toStderrOnly = ToStderrOnly();
    detail::BoxOutcome outcome = detail::BoxOutcome::NotShown;
    if (detail::Headless())
        outcome = detail::ShowMessageBox(g_title, text, endAsked);  // recorded; also echoed below for the test log
    else if (!toStderrOnly)
        outcome = detail::ShowMessageBox(g_title, WrapNoticeText(text, kNoticeColumns), endAsked);
    if (detail::Headless() || outcome == detail::BoxOutcome::NotShown) {
        std::fprintf(stderr, "Notify: %s\n", text.c_str());
        std::fflush(stderr);
    }
    if (outcome == detail::BoxOutcome::NotShown && !toStderrOnly) {
        // The system has no box to show (an X server without its core
        // fonts, say): the game's window shows the text, or, before the
        // window opens, keeps it for then.
        outcome = detail::ShowWindowNotice(g_title, text, endAsked);
        if (outcome == detail::BoxOutcome::NotShown) {
            g_waitingNotices.push_back(text);
            return;
        }
    }
    AfterNotice(outcome);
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
