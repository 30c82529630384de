// The end's saves, on the real main loop, headless: a quest level in play is
// closed, and the player goes on closing the game (a double or triple click
// on the close button, or SIGTERMs: headless, both are the one close request
// SDL makes of them) at every moment about the end: before it began, during
// its saves, while a notice is up but cannot yet be seen, later while it is
// up, and after it was answered. None, one or both of the saves fail (a
// folder where its temporary file goes), or the disk is full. The failures
// show in the system's box (played by a stand-in on its own thread, waited
// for by the game's real wait), in the game's own notice, or, with no
// display, only on stderr.
//
// What must hold in every row: each failure is told once, where the player
// can see it, and always on stderr; every save the disk allows is made; and
// the game ends once each notice has had an answer the player could have
// meant for it: a close made once the notice could be seen (the box's first
// second, the game's notice's first frame), or the player's own OK.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/board.h"
#include "core/globals.h"
#include "core/options.h"
#include "core/own_file.h"
#include "level/points.h"
#include "level/sequencer.h"
#include "main/startup.h"
#include "pieces/blocks.h"
#include "profiles/profile_manager.h"
#include "profiles/quest_save.h"
#include "title/title_screen.h"
#include "game_test_util.h"

namespace {

namespace pt = plat::testing;
namespace fs = std::filesystem;

enum class Moment { kBeforeTheEnd, kDuringTheSaves, kUnseen, kLaterWhileUp, kAfterTheAnswer };
enum class Fails { kNone, kOptions, kQuest, kBoth, kFullDisk };
enum class Shown { kSystemBox, kGameNotice, kNoDisplay };

const char* const kMomentNames[] = {"before the end began", "during the end's saves", "before the notice could be seen",
                                    "later while the notice is up", "after the notice was answered"};
const char* const kFailsNames[] = {"no save fails", "the options' save fails", "the quest's save fails",
                                   "both saves fail", "the disk is full"};
const char* const kShownNames[] = {"the system's box", "the game's own notice", "no display"};

// The player's OK, at each notice still up this long after it came up.
constexpr int64_t kOkAfterMs = 2500;
constexpr int kOkAtFrame = 80;
// The system's box may not be on screen for its first second; the game's
// own notice is from its first frame.
constexpr int64_t kBoxUnseenMs = 1000;
// Frames the game may still draw after the close that ends it.
constexpr int kFewFrames = 3;

const char* const kOptionsFailure = "The settings could not be saved";
const char* const kQuestFailure = "Your progress could not be saved";

// The player's further closes, in ms after the first notice came up (at the
// box) or in frames of the game's notices from the first one's first (at
// the game's own notice): 1, 2 or 3 of them, 0.2 s apart.
std::vector<int64_t> CloseTimes(Moment m, Shown s, int closes) {
    std::vector<int64_t> at;
    for (int k = 0; k < closes; ++k) {
        if (s == Shown::kSystemBox) {
            if (m == Moment::kUnseen) at.push_back(200 + 200 * k);
            if (m == Moment::kLaterWhileUp) at.push_back(1500 + 200 * k);
            if (m == Moment::kAfterTheAnswer) at.push_back(kOkAfterMs + 200 + 200 * k);
        } else {
            if (m == Moment::kUnseen) at.push_back(0);  // all with the first frame
            if (m == Moment::kLaterWhileUp) at.push_back(30 + 12 * k);
            if (m == Moment::kAfterTheAnswer) at.push_back(kOkAtFrame + 12 + 12 * k);
        }
    }
    return at;
}

// A stand-in for the system's box: each text's box, up until let go.
struct Boxes {
    struct Box {
        bool letGo = false;
        int answer = 0;
    };
    std::mutex mu;
    std::condition_variable cv;
    std::map<std::string, Box> boxes;
    bool fail = false;
    int Show(const std::string& text) {
        std::unique_lock<std::mutex> lock(mu);
        if (fail) return -1;
        cv.wait(lock, [&] { return boxes[text].letGo; });
        return boxes[text].answer;
    }
    void LetGo(const std::string& text) {
        std::lock_guard<std::mutex> lock(mu);
        boxes[text].letGo = true;
        cv.notify_all();
    }
    void LetAllGo() {
        std::lock_guard<std::mutex> lock(mu);
        for (auto& [text, box] : boxes) box.letGo = true;
        fail = true;
        cv.notify_all();
    }
};

// One notice as the player met it.
struct Met {
    std::string text;
    int64_t upAt = -1;      // box: ms after the first came up; game's: frame
    int64_t endedAt = -1;   // its wait's last poll (ms) or its last frame
    bool answered = false;  // by the player's OK
    int inWindow = 0;       // times the game's own notice showed it
};

// The file's identity: a save replaces the file with a new one.
ino_t FileId(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

struct Outcome {
    ino_t optionsBefore = 0;  // the options file as the end began
    int status = -100;
    std::vector<Met> notices;
    std::string err;
    int framesAfterTheEnd = 0;
    bool endBegun = false;
};

class EndSaves : public GameTest {
protected:
    void TearDown() override {
        SetOwnFileFault(nullptr);
        mainLoopScreens = TMainLoopScreens{};
        gameState = quit = menuQuit = readFromProfile = saveToProfile = 0;
        GameTest::TearDown();
    }

    std::string OptionsFile() const { return Prefs() + "/data/options.tsc"; }
    std::string ProfileFile() const { return Prefs() + "/profiles/ada.dat"; }

    // A player with a quest saved at a board level, and options on disk.
    void Seed() {
        pt::Reset();
        fs::remove_all(home_);
        fs::create_directories(home_);
        CreateGlobals();
        GetDataFolders();
        fs::create_directories(myDocsFolder + "/profiles");
        profile = TProfileManager::Create(myDocsFolder + "/profiles", "dat");
        ASSERT_EQ(CreateNewProfile("ada"), 1);
        TLevelSequencer seq;
        seq.Start(0);
        for (int l = seq.firstLevel + 1; l <= seq.lastLevel; ++l) {
            seq.currentLevel = l;
            if (l % 8 == 1 || l == 7 || seq.Get() != 1 || seq.levelType != 1) continue;
            profile->SetNumber("level", l, 0);
            profile->SetNumber("gameState", 1, 0);
            profile->SetNumber("pointsTotal", 1000, 0);
            profile->SaveProfile();
            break;
        }
        options->Load();
        options->SaveOptionsOnly();
        profile.reset();
        ASSERT_EQ(ProfileFile(), myDocsFolder + "/profiles/ada.dat");
    }

    float DiskMusic() const {
        const TTSCFilePtr f = ReadTsc(OptionsFile());
        return f ? GetTSCNumberKey(f, "Settings", "musicVol", 0) : -1;
    }
    int DiskPoints() const {
        auto store = TProfileManager::Create(Prefs() + "/profiles", "dat");
        return store->SelectProfile("ada") == 1 ? store->GetNumber("pointsTotal") : -1;
    }

    Outcome Play(int closes, Moment moment, Fails fails, Shown shown) {
        Outcome out;
        Seed();
        if (HasFatalFailure()) return out;
        auto boxes = std::make_shared<Boxes>();
        boxes->fail = shown != Shown::kSystemBox;
        const std::vector<int64_t> later = CloseTimes(moment, shown, closes);
        size_t laterMade = 0;
        int64_t firstUp = -1;   // the fake clock when the first box came up
        int64_t noticeFrames = 0;
        int inPlay = 0;
        bool closeInSaves = moment == Moment::kDuringTheSaves;
        const auto makeDue = [&](int64_t t) {
            while (laterMade < later.size() && later[laterMade] <= t) {
                ++laterMade;
                pt::RequestTerminate();
            }
        };
        // The notice up: the last one recorded (each is as it comes up).
        const auto metNow = [&]() -> Met& {
            const auto& told = pt::Notifications();
            while (out.notices.size() < told.size()) {
                Met m;
                m.text = told[out.notices.size()];
                out.notices.push_back(m);
            }
            if (out.notices.empty()) out.notices.emplace_back();  // none recorded: a stray one
            return out.notices.back();
        };
        const bool fullDisk = fails == Fails::kFullDisk;
        // The end begins: the level's play marked in memory, the saves made
        // to fail, and the closes made.
        const auto beginTheEnd = [&] {
            out.endBegun = true;
            out.optionsBefore = FileId(OptionsFile());
            if (shown != Shown::kNoDisplay) {
                options->musicVol = 0.37f;
                points->pointsTotal = 4242;
            }
            if (fails == Fails::kOptions || fails == Fails::kBoth)
                fs::create_directories(OwnFileTempPath(OptionsFile()) + "/in-the-way");
            if (fails == Fails::kQuest || fails == Fails::kBoth)
                fs::create_directories(OwnFileTempPath(ProfileFile()) + "/in-the-way");
            SetOwnFileFault([&, fullDisk](OwnFileStep step, const std::string& path) {
                // The end's saves are the game's only writes after its start-up.
                const bool aSave = path.size() > 13 && path.compare(path.size() - 13, 13, ".own-save.tmp") == 0;
                if (aSave && closeInSaves) {
                    closeInSaves = false;
                    for (int k = 0; k < closes; ++k) pt::RequestTerminate();
                }
                return fullDisk && step == OwnFileStep::Write ? ENOSPC : 0;
            });
            const int now = moment == Moment::kBeforeTheEnd ? closes : 1;
            for (int k = 0; k < now; ++k) pt::RequestTerminate();
        };
        pt::StandInForSystemBox([boxes](const std::string& text) { return boxes->Show(text); },
                                [&](int64_t ms) {
                                    // A box that cannot be shown has no player.
                                    if (shown != Shown::kSystemBox) return;
                                    Met& m = metNow();
                                    if (firstUp < 0) firstUp = pt::Now() - ms;
                                    const int64_t t = pt::Now() - firstUp;
                                    if (m.upAt < 0) m.upAt = t - ms;
                                    m.endedAt = t;
                                    makeDue(t);
                                    if (ms < kOkAfterMs || m.answered) return;
                                    // The player's OK, waited for until the box's thread has it.
                                    m.answered = true;
                                    int leftUp = 0;
                                    for (const Met& n : out.notices) leftUp += n.answered ? 0 : 1;
                                    boxes->LetGo(m.text);
                                    while (pt::SystemBoxesUp() > leftUp) std::this_thread::yield();
                                });
        pt::WhileNoticeUp([&](const std::string& text) {
            Met& m = metNow();
            if (m.text == text) ++m.inWindow;
        });
        pt::OnFlip([&](int) {
            const std::string site = pt::FlipSite();
            if (site.find("notice_window") != std::string::npos) {
                Met& m = metNow();
                const int64_t frame = noticeFrames++;
                if (m.upAt < 0) m.upAt = frame;
                m.endedAt = frame;
                makeDue(frame);
                if (frame - m.upAt >= kOkAtFrame && !m.answered) {
                    m.answered = true;
                    pt::TapKey(plat::KEY_RETURN);
                }
                return;
            }
            if (out.endBegun) {
                ++out.framesAfterTheEnd;
                return;
            }
            const bool inPlayNow = site.find("modes/quest_loop.cpp") != std::string::npos && QuestPlayStateLive() &&
                                   blocks && blocks->heldBlock && board->alpha == 1.0f;
            if (inPlayNow && ++inPlay == 20) beginTheEnd();
            if (pt::FlipCount() > 6000) {
                ADD_FAILURE() << "the level was never in play";
                beginTheEnd();
            }
        });
        if (shown == Shown::kNoDisplay) {
            pt::FailGraphics(true, true);
            // No window, so nothing to play: the end begins at the start-up.
            beginTheEnd();
        }
        ::testing::internal::CaptureStderr();
        out.status = plat::RunGame(0, nullptr, [] {
            CreateGlobals();
            StartUp();
            mainLoopScreens.title = [] { return TTitleScreen::kContinueQuest; };
            for (;;) MainLoopPass();
        });
        out.err = ::testing::internal::GetCapturedStderr();
        pt::OnFlip(nullptr);
        pt::WhileNoticeUp(nullptr);
        SetOwnFileFault(nullptr);
        if (!pt::Notifications().empty()) metNow();
        boxes->LetAllGo();
        while (pt::SystemBoxesUp() > 0) std::this_thread::yield();
        pt::StandInForSystemBox(nullptr);
        return out;
    }
};

size_t Count(const std::string& in, const std::string& what) {
    size_t n = 0;
    for (size_t at = in.find(what); at != std::string::npos; at = in.find(what, at + 1)) ++n;
    return n;
}

// One display per test, so each runs on its own.
class EndSavesShown : public EndSaves, public ::testing::WithParamInterface<Shown> {};

TEST_P(EndSavesShown, EveryFailureIsToldWhereItCanBeSeenEverySaveIsMadeAndEachNoticeHasItsAnswer) {
    const Shown shown = GetParam();
    {
        for (Fails fails : {Fails::kNone, Fails::kOptions, Fails::kQuest, Fails::kBoth, Fails::kFullDisk}) {
            for (Moment moment : {Moment::kBeforeTheEnd, Moment::kDuringTheSaves, Moment::kUnseen,
                                  Moment::kLaterWhileUp, Moment::kAfterTheAnswer}) {
                // With no display nothing is up to be seen or answered.
                if (shown == Shown::kNoDisplay && moment > Moment::kDuringTheSaves) continue;
                // 1, 2 or 3 closes, each count met at every moment and display
                // across the saves that fail (the whole product is too slow).
                {
                    const int closes = 1 + (static_cast<int>(fails) + static_cast<int>(moment)) % 3;
                    const std::string row = std::string(kShownNames[static_cast<int>(shown)]) + ", " +
                                            kFailsNames[static_cast<int>(fails)] + ", " + std::to_string(closes) +
                                            " close(s) " + kMomentNames[static_cast<int>(moment)];
                    SCOPED_TRACE(row);
                    const Outcome out = Play(closes, moment, fails, shown);
                    if (HasFatalFailure()) return;
                    ASSERT_TRUE(out.endBegun);
                    EXPECT_EQ(out.status, 0);
                    EXPECT_LE(out.framesAfterTheEnd, kFewFrames) << "the game went on after its end began";

                    // With no display the quest was never resumed: the end
                    // saves the options alone.
                    const bool questSaved = shown != Shown::kNoDisplay;
                    const bool optionsFail = fails == Fails::kOptions || fails == Fails::kBoth || fails == Fails::kFullDisk;
                    const bool questFails =
                        questSaved && (fails == Fails::kQuest || fails == Fails::kBoth || fails == Fails::kFullDisk);
                    std::vector<std::string> failures;
                    if (optionsFail) failures.push_back(kOptionsFailure);
                    if (questFails) failures.push_back(kQuestFailure);

                    // Every save the disk allows is made.
                    EXPECT_EQ(FileId(OptionsFile()) != out.optionsBefore, !optionsFail) << "the options saved";
                    if (questSaved) {
                        EXPECT_EQ(DiskMusic() == 0.37f, !optionsFail) << "options on disk: " << DiskMusic();
                        EXPECT_EQ(DiskPoints() == 4242, !questFails) << "quest on disk: " << DiskPoints();
                    } else {
                        EXPECT_EQ(DiskPoints(), 1000);
                    }

                    // Each failure told once on stderr, and once where it can be seen.
                    for (const std::string& f : failures) EXPECT_EQ(Count(out.err, "Notify: " + f), 1u) << out.err;
                    std::vector<Met> told;
                    for (const Met& m : out.notices)
                        if (m.text.find("could not be saved") != std::string::npos) told.push_back(m);
                    ASSERT_EQ(told.size(), failures.size()) << out.err;
                    for (size_t i = 0; i < told.size(); ++i) {
                        SCOPED_TRACE(told[i].text);
                        EXPECT_EQ(told[i].text.rfind(failures[i], 0), 0u);
                        if (shown == Shown::kNoDisplay) continue;
                        if (shown == Shown::kGameNotice) {
                            EXPECT_EQ(told[i].inWindow, 1) << "shown in the game's window";
                            // Up for a frame after its first, at least: nothing
                            // made before it could be seen answered it.
                            EXPECT_GE(told[i].endedAt - told[i].upAt, 1);
                        } else {
                            EXPECT_GE(told[i].endedAt - told[i].upAt, kBoxUnseenMs)
                                << "the box's wait ended before it could be seen";
                        }
                    }
                }
            }
        }
    }
}

std::string DisplayName(const ::testing::TestParamInfo<Shown>& info) {
    static const char* const names[] = {"SystemBox", "GameNotice", "NoDisplay"};
    return names[static_cast<int>(info.param)];
}
INSTANTIATE_TEST_SUITE_P(Displays, EndSavesShown,
                         ::testing::Values(Shown::kSystemBox, Shown::kGameNotice, Shown::kNoDisplay), DisplayName);

}  // namespace
