// Process life: End, RuntimeError, OnEnd and RunGame on both backends, and
// Notify.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/app.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/stream.h"
#include "platform/testing.h"
#include "temp_dir.h"
#include "tests/support/notice_texts.h"

using namespace plat;

namespace {

class App : public ::testing::Test {
protected:
    void SetUp() override { detail::ResetBaseState(); }
    void TearDown() override { detail::ResetBaseState(); }
    // Registers a handler that records each call's argument.
    void RecordEnds() {
        OnEnd([this](bool viaEnd) { ends_.push_back(viaEnd); });
    }
    std::vector<bool> ends_;
};

}  // namespace

TEST_F(App, TitleAndPaths) {
    EXPECT_EQ(AppTitle(), "");
    SetAppTitle("Quillimar");
    EXPECT_EQ(AppTitle(), "Quillimar");
    EXPECT_EQ(StripDir(AppFile()), "test_platform_base");
    EXPECT_EQ(FileType(AppFile()), 1);
    EXPECT_EQ(AppDir(), ExtractDir(AppFile()));
    detail::ResetBaseState();
    EXPECT_EQ(AppTitle(), "");
}

TEST_F(App, EndRunsTheHandlersOnceThenThrows) {
    RecordEnds();
    RecordEnds();
    EXPECT_THROW(End(), EndRequested);
    EXPECT_EQ(ends_, (std::vector<bool>{true, true}));
    EXPECT_THROW(End(), EndRequested);
    EXPECT_EQ(ends_.size(), 2u);
}

TEST_F(App, RuntimeErrorCarriesItsText) {
    try {
        RuntimeError("Missing key: speed");
        FAIL();
    } catch (const RuntimeErrorException& e) {
        EXPECT_STREQ(e.what(), "Missing key: speed");
    }
}

TEST_F(App, RunGameEndsEveryWay) {
    struct Case { const char* name; std::function<void()> body; int status; bool viaEnd; const char* err; };
    const Case cases[] = {
        {"return", [] {}, 0, true, ""},
        {"End", [] { End(); }, 0, true, ""},
        {"RuntimeError", [] { RuntimeError("Level file is damaged"); }, -1, false, "Level file is damaged\n"},
        // Already shown to the player: given once, not again at the end.
        {"told",
         [] {
             Notify("No window", 1);
             RuntimeErrorException told("No window");
             told.told = true;
             throw told;
         },
         -1, false, "Notify: No window\n"},
        {"stream", [] { ReadInt(CreateMemoryStream("ab")); }, -1, false, "Error reading from stream\n"},
        {"std", [] { throw std::out_of_range("index 9"); }, -1, false, "index 9\n"},
        {"other", [] { throw 42; }, -1, false, "Unknown error\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        detail::ResetBaseState();
        ends_.clear();
        RecordEnds();
        ::testing::internal::CaptureStderr();
        const int status = RunGame(0, nullptr, c.body);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.err);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(ends_, std::vector<bool>{c.viaEnd});
    }
}

TEST_F(App, AFailingHandlerDoesNotStopTheOthers) {
    OnEnd([](bool) { throw std::runtime_error("handler broke"); });
    RecordEnds();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(0, nullptr, [] { RuntimeError("first"); }), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "first\nhandler broke\n");
    EXPECT_EQ(ends_, std::vector<bool>{false});
}

TEST_F(App, NotifyIsRecordedAndPrint) {
    ::testing::internal::CaptureStderr();
    Notify("Could not read options");
    Notify("second", 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Notify: Could not read options\nNotify: second\n");
    EXPECT_EQ(plat::testing::Notifications(), (std::vector<std::string>{"Could not read options", "second"}));
    plat::testing::ClearNotifications();
    EXPECT_TRUE(plat::testing::Notifications().empty());

    ::testing::internal::CaptureStdout();
    Print("line one");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "line one\n");
}

// A close request while a notice is up ends the program there, as it would
// anywhere else: the end handlers run as for End, and the run ends with 0.
// A request nobody made, or one made only after the box was answered, does
// not end it.
TEST_F(App, ACloseRequestUnderANoticeEndsTheRun) {
    bool asked = false;
    detail::SetEndAskedProbe([&asked](bool) { return asked; });
    struct Case {
        const char* name;
        bool closeWhileUp;
        int status;
        std::vector<bool> ends;
        bool reachedAfter;
    };
    const Case cases[] = {
        {"closed while up", true, 0, {true}, false},
        {"answered", false, 0, {true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        detail::ResetBaseState();
        ends_.clear();
        asked = false;
        RecordEnds();
        plat::testing::WhileNoticeUp([&](const std::string& text) {
            EXPECT_EQ(text, "The profile is damaged");
            if (c.closeWhileUp) asked = true;
        });
        bool reachedAfter = false;
        ::testing::internal::CaptureStderr();
        const int status = RunGame(0, nullptr, [&] {
            Notify("The profile is damaged");
            reachedAfter = true;
        });
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(ends_, c.ends);
        EXPECT_EQ(reachedAfter, c.reachedAfter);
    }
    detail::SetEndAskedProbe(nullptr);
}

// The system's box does not wrap: a long line would run off the screen.
TEST(NoticeText, WrapsToTheWidthAtSpaces) {
    struct Case {
        const char* name;
        std::string text;
        size_t columns;
        std::string want;
    };
    const Case cases[] = {
        {"short stays", "All is well.", 20, "All is well."},
        {"exactly the width", "abcd efgh", 9, "abcd efgh"},
        {"breaks at the last space that fits", "one two three four", 9, "one two\nthree\nfour"},
        {"own breaks stay", "first line\nsecond", 40, "first line\nsecond"},
        {"empty lines stay", "a\n\nb", 40, "a\n\nb"},
        {"a long word is cut", "see abcdefghijklmnop now", 10, "see\nabcdefghij\nklmnop now"},
        {"a path wider than the width breaks after its folders", "see /home/ana/profiles/ana.dat now", 10,
         "see\n/home/ana/\nprofiles/\nana.dat\nnow"},
        {"a path with a space goes to the next line whole", "kept as /home/A B/x.tsc now", 16,
         "kept as\n/home/A B/x.tsc\nnow"},
        {"a folder wider than the width is cut", "/home/abcdefghijklmno/x.tsc", 10,
         "/home/\nabcdefghij\nklmno/\nx.tsc"},
        {"a slash in prose starts no path", "this / that and more", 9, "this /\nthat and\nmore"},
        {"no width", "kept as it is", 0, "kept as it is"},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapNoticeText(c.text, c.columns), c.want) << c.name;
    // The damage notice of a profile, as long as it comes.
    const std::string longest(1600 / 8, 'x');
    const std::string wrapped = WrapNoticeText("The saved quest " + longest + " goes on", kNoticeColumns);
    size_t widest = 0, at = 0;
    while (at <= wrapped.size()) {
        const size_t end = std::min(wrapped.find('\n', at), wrapped.size());
        widest = std::max(widest, end - at);
        at = end + 1;
    }
    EXPECT_LE(widest, kNoticeColumns);
}

namespace {

// Where a wrap broke the text: the index in text of the character each new
// line starts with, and whether a space of the text gave way to the break.
struct BreakMade {
    size_t at;
    bool atSpace;
};

std::vector<BreakMade> BreaksMade(const std::string& text, const std::string& wrapped) {
    std::vector<BreakMade> breaks;
    size_t i = 0;
    for (const char c : wrapped) {
        if (i < text.size() && c == text[i]) {
            ++i;
            continue;
        }
        EXPECT_EQ(c, '\n') << "the wrap changed the text";
        if (i < text.size() && text[i] == ' ') {
            breaks.push_back({i + 1, true});
            ++i;
        } else {
            breaks.push_back({i, false});
        }
    }
    EXPECT_EQ(i, text.size()) << "the wrap lost text";
    return breaks;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

// A path the game names reads as one thing wherever the text puts it: on a
// line of its own or inside a sentence, with spaces in the home folder or
// the file's name. The wrap never breaks it at a space; one wider than a
// line breaks after a separator, and inside a folder or name only when that
// alone is wider than a line. The prose around it breaks at spaces.
TEST(NoticeText, KeepsEveryPathWholeAtItsSpaces) {
    for (const quill_notices::NoticeCase& c : quill_notices::GameNoticeTexts()) {
        std::vector<std::pair<size_t, size_t>> spans;
        for (const std::string& path : c.paths) {
            const size_t from = spans.empty() ? 0 : spans.back().second;
            const size_t at = c.text.find(path, from);
            ASSERT_NE(at, std::string::npos) << path;
            spans.emplace_back(at, at + path.size());
        }
        const auto inPath = [&](size_t i) {
            return std::any_of(spans.begin(), spans.end(), [i](const auto& s) { return s.first < i && i < s.second; });
        };
        // The length of the word (a path counted whole) around a cut, or of
        // its folder or name (with the separator after it) when byFolder.
        const auto runAround = [&](size_t at, bool byFolder) {
            const auto bound = [&](size_t i) {
                return c.text[i] == '\n' || (c.text[i] == ' ' && !inPath(i)) || (byFolder && IsSeparator(c.text[i]));
            };
            size_t first = at, last = at;
            while (first > 0 && !bound(first - 1)) --first;
            while (last < c.text.size() && !bound(last)) ++last;
            if (byFolder && last < c.text.size() && IsSeparator(c.text[last])) ++last;
            return last - first;
        };
        for (size_t columns = 16; columns <= 100; ++columns) {
            SCOPED_TRACE(c.text + "\nat " + std::to_string(columns) + " columns");
            const std::string wrapped = WrapNoticeText(c.text, columns);
            for (size_t at = 0; at <= wrapped.size();) {
                const size_t end = std::min(wrapped.find('\n', at), wrapped.size());
                EXPECT_LE(end - at, columns) << wrapped.substr(at, end - at);
                at = end + 1;
            }
            for (const BreakMade& b : BreaksMade(c.text, wrapped)) {
                const std::string shown = c.text.substr(0, b.at) + "|" + c.text.substr(b.at);
                if (b.atSpace) {
                    EXPECT_FALSE(inPath(b.at - 1)) << "a path broken at a space: " << shown;
                    continue;
                }
                EXPECT_GT(runAround(b.at, false), columns) << "a word cut that fits a line: " << shown;
                if (!IsSeparator(c.text[b.at - 1])) {
                    EXPECT_GT(runAround(b.at, true), columns) << "cut short of a separator: " << shown;
                }
            }
        }
    }
}

// ---- the real backend, in a child process ---------------------------------------
namespace {

struct ProbeRun {
    int status = -100;
    std::string out, err;
};

std::string Slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class RealBackend : public TempDir {
protected:
    ProbeRun Run(const std::string& mode, const std::string& env = "QUILL_NOTIFY_STDERR=1") {
        const std::string cmd = "cd / && env " + env + " ASAN_OPTIONS=detect_leaks=0 " + QUILL_BASE_PROBE + " " +
                                mode + " >" + Path("out") + " 2>" + Path("err");
        const int rc = std::system(cmd.c_str());
        ProbeRun r;
        if (WIFEXITED(rc)) r.status = WEXITSTATUS(rc);
        r.out = Slurp(Path("out"));
        r.err = Slurp(Path("err"));
        return r;
    }
};

}  // namespace

TEST_F(RealBackend, ExitStatusesAndHandlers) {
    struct Case { const char* mode; int status; const char* out; const char* err; };
    const Case cases[] = {
        {"end", 0, "body\nhandler viaEnd=1\n", ""},
        {"return", 0, "body\nbody done\nhandler viaEnd=1\n", ""},
        {"error", 255, "body\nhandler viaEnd=0\n", "boom at start\n"},
        {"stream", 255, "body\nhandler viaEnd=0\n", "Error reading from stream\n"},
        {"throw-int", 255, "body\nhandler viaEnd=0\n", "Unknown error\n"},
        {"notify", 0, "body\nbody done\nhandler viaEnd=1\n", "Notify: hello there\n"},
    };
    for (const Case& c : cases) {
        const ProbeRun r = Run(c.mode);
        EXPECT_EQ(r.status, c.status) << c.mode;
        EXPECT_EQ(r.out, c.out) << c.mode;
        EXPECT_EQ(r.err, c.err) << c.mode;
    }
}

TEST_F(RealBackend, NotifyFallsBackToStderrWithoutADisplay) {
    const ProbeRun r = Run("notify", "-u QUILL_NOTIFY_STDERR -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("Notify: hello there\n"), std::string::npos) << r.err;
}

// The system's box is shown from a forked copy of its thread: the game's
// thread, polling for a close request meanwhile, must not be inside a poll
// (the allocator's lock held, for good in the copy) when the fork is made.
TEST_F(RealBackend, TheBoxForksBetweenPolls) {
    const ProbeRun r = Run("notify-polling", "-u QUILL_NOTIFY_STDERR -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("forked"), std::string::npos) << "no fork to look at: " << r.err;
    EXPECT_EQ(r.err.find("forked in a poll"), std::string::npos) << r.err;
}

TEST_F(RealBackend, WorksInTheApplicationFolder) {
    const ProbeRun r = Run("cwd");
    const std::string probeDir = ExtractDir(QUILL_BASE_PROBE);
    EXPECT_EQ(r.out, "body\n" + probeDir + "|" + probeDir + "\nbody done\nhandler viaEnd=1\n");
}

// The real clock's sleeps end on an absolute deadline: never before it, and
// one already past returns at once.
TEST_F(RealBackend, SleepsNeverEndBeforeTheirDeadline) {
    const ProbeRun r = Run("sleep");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "body\nearly 0\nbody done\nhandler viaEnd=1\n");
}

TEST_F(RealBackend, ClockOffsetDiffersFromRunToRun) {
    const ProbeRun a = Run("clock");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const ProbeRun b = Run("clock");
    auto offset = [](const ProbeRun& r) { return std::stoll(r.out.substr(r.out.find('\n') + 1)); };
    const long long oa = offset(a), ob = offset(b);
    for (long long o : {oa, ob}) {
        EXPECT_GE(o, 0);
        EXPECT_LE(o, 1 << 20);
    }
    EXPECT_GE(((ob - oa) % (1 << 20) + (1 << 20)) % (1 << 20), 2);
}
