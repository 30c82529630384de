// The notices the end's saves raise, with the real wait for the system's box
// (its box played by a stand-in on a thread of its own, the clock the fake
// one) and the game's own notice in the window. A close the player could not
// have meant for a notice (made before it came up, in the box's first
// second, with the window notice's first frame) answers nothing; a later one
// answers it; each notice waits for its own answer, and each is on stderr.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gfx_fixture.h"
#include "platform/app.h"

namespace {
using namespace plat;
namespace pt = plat::testing;

// The system's box as the player meets it: up until let go, then answered
// (0), or -1 at once for a box that cannot be shown.
struct Box {
    std::mutex mu;
    std::condition_variable cv;
    bool letGo = false;
    int answer = 0;
    void LetGo() {
        std::lock_guard<std::mutex> lock(mu);
        letGo = true;
        cv.notify_all();
    }
    int Wait() {
        std::unique_lock<std::mutex> lock(mu);
        cv.wait(lock, [this] { return letGo; });
        return answer;
    }
};

// What the player does at one notice of the end. At the system's box: closes
// at these ms after it came up, and its OK at answerAt ms (-1: never). At the
// game's own notice (boxFails): closes at these frames (0 its first) and
// Return at frame answerAt.
struct AtNotice {
    std::vector<int64_t> closes;
    int64_t answerAt = -1;
    bool boxFails = false;
};

// How the wait for a notice ended: by its own answer, or by the close at
// this ms (this frame at the game's own notice).
constexpr int64_t kByItsAnswer = -1;

struct EndSeen {
    std::vector<int64_t> lastPoll;  // per notice, the box's wait's last poll (ms after it came up)
    std::vector<int> frames;        // per notice, the game's own notice's frames presented
    int boxesLeftUp = 0;
    std::string err;
    int status = -100;
};

std::string SaveText(size_t i) { return "Save " + std::to_string(i + 1) + " could not be made."; }

// A game ends, its end handler raising one failure notice per entry of
// `at`; a close request is already made when the end begins if closedBefore.
EndSeen EndWith(const std::vector<AtNotice>& at, bool closedBefore) {
    pt::Reset();
    SetAppTitle("Quillimar");
    EXPECT_TRUE(Graphics(800, 600));
    EndSeen seen;
    seen.lastPoll.assign(at.size(), -1);
    seen.frames.assign(at.size(), 0);
    std::vector<std::shared_ptr<Box>> boxes;
    for (const AtNotice& a : at) {
        boxes.push_back(std::make_shared<Box>());
        if (a.boxFails) {
            boxes.back()->answer = -1;
            boxes.back()->LetGo();
        }
    }
    std::vector<size_t> closesMade(at.size(), 0);
    // The notice up is the last recorded: each is recorded as it comes up.
    const auto up = [] { return pt::Notifications().size() - 1; };
    const auto closeDue = [&](size_t n, int64_t t) {
        while (closesMade[n] < at[n].closes.size() && at[n].closes[closesMade[n]] <= t) {
            ++closesMade[n];
            pt::RequestTerminate();
        }
    };
    pt::StandInForSystemBox(
        [boxes](const std::string& text) {
            for (size_t i = 0; i < boxes.size(); ++i)
                if (text == SaveText(i)) return boxes[i]->Wait();
            return -1;
        },
        [&](int64_t ms) {
            const size_t n = up();
            if (at[n].boxFails) return;  // its player acts at the game's own notice
            seen.lastPoll[n] = ms;
            closeDue(n, ms);
            if (at[n].answerAt >= 0 && ms >= at[n].answerAt) boxes[n]->LetGo();
        });
    pt::OnFlip([&](int) {
        const size_t n = up();
        const int frame = seen.frames[n]++;
        closeDue(n, frame);
        if (at[n].answerAt >= 0 && frame >= at[n].answerAt) pt::TapKey(KEY_RETURN);
    });
    OnEnd([n = at.size()](bool) {
        for (size_t i = 0; i < n; ++i) Notify(SaveText(i));
    });
    if (closedBefore) pt::RequestTerminate();
    ::testing::internal::CaptureStderr();
    seen.status = RunGame(0, nullptr, [] { End(); });
    seen.err = ::testing::internal::GetCapturedStderr();
    pt::OnFlip(nullptr);
    seen.boxesLeftUp = pt::SystemBoxesUp();
    for (const auto& box : boxes) box->LetGo();
    while (pt::SystemBoxesUp() > 0) std::this_thread::yield();
    pt::StandInForSystemBox(nullptr);
    return seen;
}

size_t Count(const std::string& in, const std::string& what) {
    size_t n = 0;
    for (size_t at = in.find(what); at != std::string::npos; at = in.find(what, at + 1)) ++n;
    return n;
}

// Each notice ended as `ends` says, each told once on stderr and once by the
// system (recorded), the run ended with 0.
void ExpectEnded(const std::vector<AtNotice>& at, const EndSeen& seen, const std::vector<int64_t>& ends) {
    EXPECT_EQ(seen.status, 0);
    ASSERT_EQ(pt::Notifications().size(), at.size()) << "every notice raised, none held back";
    int leftUp = 0;
    for (size_t i = 0; i < at.size(); ++i) {
        SCOPED_TRACE("notice " + std::to_string(i + 1));
        EXPECT_EQ(pt::Notifications()[i], SaveText(i));
        EXPECT_EQ(Count(seen.err, "Notify: " + SaveText(i) + "\n"), 1u) << seen.err;
        if (at[i].boxFails) {
            // Frames presented: up to and with the one of the close or the answer.
            const int64_t last = ends[i] == kByItsAnswer ? at[i].answerAt : ends[i];
            EXPECT_EQ(seen.frames[i], last + 1) << "the game's own notice waits for its answer";
        } else if (ends[i] == kByItsAnswer) {
            EXPECT_GE(seen.lastPoll[i], at[i].answerAt) << "waited for the box's own answer";
        } else {
            ++leftUp;
            EXPECT_EQ(seen.lastPoll[i], ends[i]) << "ended by the close at " << ends[i] << " ms";
        }
    }
    EXPECT_EQ(seen.boxesLeftUp, leftUp);
}

class EndNotices : public gfxtest::Headless {};

// One failure of the end's saves, the player closing the game (a double or
// triple click on the close button, or SIGTERMs) at every moment about its
// notice. The system's box may be raised by a process of its own, unseen
// for a while; the game's own notice is seen from its first frame.
TEST_F(EndNotices, ACloseBeforeTheNoticeCouldBeSeenAnswersNothing) {
    struct Row {
        const char* name;
        bool closedBefore;
        AtNotice at;
        int64_t endsAt;
    };
    const Row rows[] = {
        {"made before it was raised, the box answered", true, {{}, 100}, kByItsAnswer},
        {"two closes in its first second, the box answered", false, {{0, 200}, 1200}, kByItsAnswer},
        {"three closes in its first second, the box answered", true, {{200, 400, 600}, 1200}, kByItsAnswer},
        {"made before, one in its first second, one later", true, {{500, 1500}, -1}, 1500},
        {"its last unseen moment and its first seen one", false, {{980, 1000}, -1}, 1000},
        {"one later while it is up", false, {{1500}, -1}, 1500},
        {"none: the box answered", false, {{}, 100}, kByItsAnswer},
        {"the box fails, made before: its own notice waits", true, {{}, 2, true}, kByItsAnswer},
        {"the box fails, with its first frame: its own notice waits", false, {{0}, 3, true}, kByItsAnswer},
        {"the box fails, a close seen", true, {{0, 1}, -1, true}, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::vector<AtNotice> at = {r.at};
        const EndSeen seen = EndWith(at, r.closedBefore);
        ExpectEnded(at, seen, {r.endsAt});
    }
}

// Two saves of the end fail: a close that answers the first notice is used
// up there, and the second waits for its own answer.
TEST_F(EndNotices, AfterACloseUnderTheFirstTheNextWaitsForItsOwnAnswer) {
    struct Row {
        const char* name;
        AtNotice first, second;
        int64_t firstEnds, secondEnds;
    };
    const Row rows[] = {
        {"both boxes", {{1500}, -1}, {{}, 3000}, 1500, kByItsAnswer},
        {"a box, then the game's own notice", {{1500}, -1}, {{}, 3, true}, 1500, kByItsAnswer},
        {"the game's own notice, then a box", {{1}, -1, true}, {{}, 3000}, 1, kByItsAnswer},
        {"both the game's own", {{2}, -1, true}, {{}, 2, true}, 2, kByItsAnswer},
        {"both boxes, each closed", {{1500}, -1}, {{1200}, -1}, 1500, 1200},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::vector<AtNotice> at = {r.first, r.second};
        const EndSeen seen = EndWith(at, false);
        ExpectEnded(at, seen, {r.firstEnds, r.secondEnds});
    }
}

}  // namespace
