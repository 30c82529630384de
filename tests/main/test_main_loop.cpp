// The main loop's decisions with stand-in screens: the real globals, the
// real quest sequence and a real profile on disk; the title, story, help,
// level runners and map replaced by scripted ones that record their calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "board/board.h"
#include "core/delta_time.h"
#include "core/globals.h"
#include "core/helpers.h"
#include "core/options.h"
#include "core/own_file.h"
#include "level/level.h"
#include "level/points.h"
#include "level/sequencer.h"
#include "level/spheres.h"
#include "level/timer.h"
#include "main/startup.h"
#include "modes/board_modes.h"
#include "modes/quest_loop.h"
#include "pieces/blocks.h"
#include "platform/text.h"
#include "profiles/profile_manager.h"
#include "profiles/quest_save.h"
#include "spells/spells.h"
#include "title/title_screen.h"
#include "game_test_util.h"

namespace {

namespace pt = plat::testing;

struct Calls {
    std::deque<int> titleResults;  // the title's results in turn; then the player quits
    std::vector<std::string> log;  // "story 1", "board 0", "map 3", ...
    // Each runner and the map get what the loop passed them (the resume
    // flag, the level) and return what the level's screen would.
    std::function<int(int)> board = [](int) { return 1; };
    std::function<int(int)> puzzle = [](int) { return 1; };
    std::function<int(int)> ring = [](int) { return 1; };
    std::function<int(int)> map = [](int) { return 1; };
    int tutorialResult = 0;
    // Told each screen after it is logged ("title 3", "story 3", "tutorial", "boss help").
    std::function<void(const std::string& page)> shown = [](const std::string&) {};
};
Calls* g_calls = nullptr;

class MainLoop : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(plat::Graphics(800, 600));
        CreateGlobals();
        blocks->loadBlocksDef();
        GetDataFolders();
        profile = TProfileManager::Create(myDocsFolder + "/profiles", "dat");
        options->Load();
        ASSERT_EQ(CreateNewProfile("ada"), 1);
        quit = menuQuit = readFromProfile = saveToProfile = 0;
        g_calls = &calls;
        mainLoopScreens.title = [] {
            if (g_calls->titleResults.empty()) plat::End();
            const int r = g_calls->titleResults.front();
            g_calls->titleResults.pop_front();
            g_calls->log.push_back("title " + std::to_string(r));
            g_calls->shown(g_calls->log.back());
            return r;
        };
        mainLoopScreens.story = [](int page, int) {
            g_calls->log.push_back("story " + std::to_string(page));
            g_calls->shown(g_calls->log.back());
        };
        mainLoopScreens.tutorial = [] {
            g_calls->log.push_back("tutorial");
            g_calls->shown(g_calls->log.back());
            return g_calls->tutorialResult;
        };
        mainLoopScreens.bossTutorial = [] {
            g_calls->log.push_back("boss help");
            g_calls->shown(g_calls->log.back());
        };
        mainLoopScreens.boardLevel = [](int resume) {
            g_calls->log.push_back("board " + std::to_string(sequencer->currentLevel) + " resume " +
                                   std::to_string(resume));
            return g_calls->board(resume);
        };
        mainLoopScreens.puzzleLevel = [](int resume) {
            g_calls->log.push_back("puzzle " + std::to_string(sequencer->currentLevel) + " resume " +
                                   std::to_string(resume));
            return g_calls->puzzle(resume);
        };
        mainLoopScreens.ringLevel = [](int resume) {
            g_calls->log.push_back("ring " + std::to_string(sequencer->currentLevel) + " resume " +
                                   std::to_string(resume));
            return g_calls->ring(resume);
        };
        mainLoopScreens.map = [](int level) {
            g_calls->log.push_back("map " + std::to_string(level));
            return g_calls->map(level);
        };
    }
    void TearDown() override {
        g_calls = nullptr;
        mainLoopScreens = TMainLoopScreens{};
        gameState = quit = menuQuit = readFromProfile = saveToProfile = 0;
        GameTest::TearDown();
    }

    // The quest as saved: level and game state, plus a mark in the saved
    // board that only a save of the play state replaces.
    void Saved(int levelNumber, int state) {
        profile->SetNumber("level", levelNumber, 0);
        profile->SetNumber("gameState", state, 0);
        profile->SetList("razod1", {"mark"}, 0);
        profile->SaveProfile();
        LoadProfile();
    }
    // The first quest level of a type after the first, without a story or
    // help page before it.
    static int LevelOfType(int type) {
        TLevelSequencer seq;
        seq.Start(0);
        for (int n = seq.firstLevel + 1; n <= seq.lastLevel; ++n) {
            seq.currentLevel = n;
            if (n != 7 && n % 8 != 1 && seq.Get() == 1 && seq.levelType == type) return n;
        }
        ADD_FAILURE() << "no quest level of type " << type;
        return seq.firstLevel;
    }
    // Runs the main loop from the title until the script ends the program.
    int Run() {
        plat::OnEnd(saveOnEnd);
        return plat::RunGame(0, nullptr, [] {
            for (;;) MainLoopPass();
        });
    }
    std::string Log() const {
        std::string s;
        for (const auto& l : calls.log) s += l + "; ";
        return s;
    }
    // The profile as it is on disk now.
    TProfilePtr OnDisk() {
        auto store = TProfileManager::CreateWithPortal(myDocsFolder + "/profiles", "dat", profile->portalName);
        store->SelectProfile("ada");
        disk_ = store;
        return store->current;
    }
    int DiskNumber(const std::string& key) { return OnDisk() ? disk_->GetNumber(key) : -100; }
    std::vector<std::string> DiskList(const std::string& key) {
        OnDisk();
        return disk_->GetList(key);
    }

    Calls calls;

private:
    std::shared_ptr<TProfileManager> disk_;
};

TEST_F(MainLoop, AStaleGameOverFlagNeverThrowsAwayAWonPuzzle) {
    const std::string n = std::to_string(LevelOfType(2));
    Saved(LevelOfType(2), 1);
    board->gameOverFlag = 1;  // left over from an endless game
    calls.titleResults = {TTitleScreen::kContinueQuest};
    calls.puzzle = [](int) { return 0; };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Log(), "title 1; puzzle " + n + " resume 1; map " + n + "; ");
    EXPECT_EQ(DiskNumber("gameState"), 2) << "the won puzzle is saved, the map comes next";
}

TEST_F(MainLoop, AGameOverOnABoardLevelGoesBackToTheTitleWithoutTheMap) {
    const int n = LevelOfType(1);
    Saved(n, 1);
    calls.titleResults = {TTitleScreen::kContinueQuest};
    calls.board = [](int) {
        board->gameOverFlag = 1;
        return 0;
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Log(), "title 1; board " + std::to_string(n) + " resume 1; ");
    EXPECT_EQ(saveToProfile, 0);
    EXPECT_EQ(DiskNumber("gameState"), 1);
}

TEST_F(MainLoop, TitleResultsDecideWhetherTheQuestRuns) {
    const int n = LevelOfType(1);
    struct Case {
        const char* what;
        int result;
        std::string log;
    } cases[] = {
        {"left without a choice: never the quest", TTitleScreen::kNone, "title 0; "},
        {"continue: resumes the saved level", TTitleScreen::kContinueQuest,
         "title 1; board " + std::to_string(n) + " resume 1; "},
        {"new quest: story, help, the first level afresh", TTitleScreen::kNewQuest,
         "title 3; story 1; tutorial; board 0 resume 0; "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Saved(n, 1);
        calls.log.clear();
        calls.titleResults = {c.result};
        pt::Reset();
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(Log(), c.log);
    }
}

TEST_F(MainLoop, AStoredStateTheGameNeverWritesGoesOnFromTheSavedLevelsMap) {
    const int n = LevelOfType(1);
    // In the range the game keeps but never written, outside it, and no
    // number at all: each is damage, and damage keeps the quest.
    for (const char* bad : {"-1", "-2", "0.5", "7", "99", "1e30", "2147483648", "nan", "garbage", ""}) {
        SCOPED_TRACE(std::string("gameState=\"") + bad + "\"");
        for (int result : {TTitleScreen::kContinueQuest, TTitleScreen::kNewQuest}) {
            Saved(n, 1);
            profile->SetNumber("pointsTotal", 5000, 0);
            SetTSCStringKey(profile->current->config, TProfile::kGroup, "gameState", bad, 0);
            profile->SaveProfile();
            calls.log.clear();
            calls.titleResults = {result};
            pt::Reset();
            EXPECT_EQ(Run(), 0) << "nothing read from the file ends the game";
            if (result == TTitleScreen::kNewQuest) {
                EXPECT_EQ(Log(), "title 3; story 1; tutorial; board 0 resume 0; ");
                continue;
            }
            EXPECT_EQ(Log(), "title 1; map " + std::to_string(n) + "; ") << "the map of the saved level";
            EXPECT_EQ(DiskNumber("level"), n);
            EXPECT_EQ(DiskNumber("pointsTotal"), 5000);
            EXPECT_EQ(GetTSCNumberKey(OnDisk()->config, TProfile::kGroup, "gameState", 0), 2.0f)
                << "the save on leaving the map repaired the file";
        }
    }
}

TEST_F(MainLoop, ALevelBelowTheFirstIsPlayedAsTheFirst) {
    Saved(-7, 1);
    calls.titleResults = {TTitleScreen::kContinueQuest};
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Log(), "title 1; board 0 resume 1; ");
}

TEST_F(MainLoop, ACloseRequestOnTheNewQuestsHelpPageEndsTheProgram) {
    Saved(2, 1);
    calls.titleResults = {TTitleScreen::kNewQuest, TTitleScreen::kNewQuest};
    calls.tutorialResult = 1;
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Log(), "title 3; story 1; tutorial; ");
    EXPECT_EQ(DiskNumber("gameState"), -3) << "the new quest, not yet played";
}

TEST_F(MainLoop, TheSavedPlayStateIsWrittenOnlyOnceItsLevelIsInPlay) {
    struct Case {
        const char* what;
        int state;
        bool playerQuitsInLevel;
        bool boardSaved;
    } cases[] = {
        {"quit at a map reached by Continue", 2, false, false},
        {"quit during a resumed level", 1, true, true},
    };
    const int n = LevelOfType(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Saved(n, c.state);
        calls.log.clear();
        calls.titleResults = {TTitleScreen::kContinueQuest};
        calls.board = [](int) -> int { plat::End(); };
        calls.map = [](int) -> int { plat::End(); };
        pt::Reset();
        EXPECT_EQ(Run(), 0);
        const std::vector<std::string> razod1 = DiskList("razod1");
        EXPECT_EQ(razod1 != std::vector<std::string>{"mark"}, c.boardSaved) << Log();
        EXPECT_EQ(DiskNumber("level"), n) << "the progress is written either way";
    }
}

// The game closed in the middle of a level while its options cannot be
// written: the notice that says so comes up during the end's saves, and the
// player, still shutting down, closes the game again under it (a second
// close, a second SIGTERM). The close answers the notice; the quest's save
// after the options still runs, and the failure is still told.
TEST_F(MainLoop, AClosedNoticeAtTheEndStillLetsTheQuestBeSaved) {
    const int n = LevelOfType(1);
    profile->SetNumber("pointsTotal", 4611, 0);
    Saved(n, 1);
    calls.titleResults = {TTitleScreen::kContinueQuest};
    calls.board = [](int) -> int {
        points->pointsTotal = 6386;
        // A folder where the options' temporary file would be made.
        std::filesystem::create_directories(OwnFileTempPath(myDocsFolder + "/data/options.tsc") + "/in-the-way");
        plat::End();  // as the level's loop does on a close request
    };
    int closed = 0;
    pt::WhileNoticeUp([&](const std::string&) {
        ++closed;
        pt::RequestTerminate();
        pt::RequestTerminate();
    });
    EXPECT_EQ(Run(), 0);
    pt::WhileNoticeUp(nullptr);
    EXPECT_EQ(closed, 1);
    ASSERT_EQ(pt::Notifications().size(), 1u);
    EXPECT_NE(pt::Notifications()[0].find("settings could not be saved"), std::string::npos)
        << pt::Notifications()[0];
    EXPECT_EQ(DiskNumber("pointsTotal"), 6386) << "the level's points, not those saved before it";
    EXPECT_EQ(DiskNumber("level"), n);
}

TEST_F(MainLoop, AQuestPlayedPastItsLastLevelShowsItsLastPageAndSavesNoMore) {
    sequencer->Start(0);
    const int last = sequencer->lastLevel;
    ASSERT_GT(last, 0);
    Saved(last, 2);  // saved at the map after the last level
    calls.titleResults = {TTitleScreen::kContinueQuest, TTitleScreen::kNone};
    calls.map = [](int) { return 0; };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Log(), "title 1; map " + std::to_string(last) + "; title 0; story 16; ");
    EXPECT_EQ(saveToProfile, 0);
    EXPECT_EQ(sequencer->currentLevel, last + 1);
}

TEST_F(MainLoop, AnUncaughtErrorEndsWithItsMessageAndSavesTheOptionsOnly) {
    const int n = LevelOfType(1);
    Saved(n, 1);
    calls.titleResults = {TTitleScreen::kContinueQuest};
    calls.board = [](int) -> int {
        sequencer->currentLevel += 5;  // a half-built state
        gameState = 2;
        plat::RuntimeError("boom");
    };
    const std::string optionsPath = TOptions::Path();
    std::filesystem::remove(optionsPath);
    EXPECT_EQ(Run(), -1);
    EXPECT_TRUE(std::filesystem::exists(optionsPath)) << "the options are written";
    EXPECT_EQ(DiskNumber("level"), n);
    EXPECT_EQ(DiskNumber("gameState"), 1);
    EXPECT_EQ(DiskList("razod1"), std::vector<std::string>{"mark"});
}

TEST_F(MainLoop, AQuestLevelThatCannotBeReadGoesBackToTheTitleAndSavesNothing) {
    // The game folder again, but with the board levels' archive damaged.
    namespace fs = std::filesystem;
    const fs::path game = fs::current_path();
    const fs::path mirror = quill_test::ScratchDir() + "damaged-levels";
    fs::remove_all(mirror);
    fs::create_directories(mirror / "data");
    for (const auto& entry : fs::directory_iterator(game))
        if (entry.path().filename() != "data") fs::create_directory_symlink(entry.path(), mirror / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(game / "data"))
        if (entry.path().filename() != "razod_levels.bca")
            fs::create_symlink(entry.path(), mirror / "data" / entry.path().filename());
    std::ofstream(mirror / "data" / "razod_levels.bca", std::ios::binary) << "not an archive";
    ASSERT_TRUE(plat::ChangeDir(mirror.string()));

    const int n = LevelOfType(1);
    Saved(n, 1);
    pt::ClearNotifications();
    calls.titleResults = {TTitleScreen::kContinueQuest};
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Log(), "title 1; ") << "nothing is played";
    EXPECT_FALSE(pt::Notifications().empty()) << "the player is told";
    EXPECT_EQ(saveToProfile, 0);
    EXPECT_EQ(DiskNumber("level"), n);
    EXPECT_EQ(DiskNumber("gameState"), 1);
    EXPECT_EQ(DiskList("razod1"), std::vector<std::string>{"mark"}) << "the saved game is kept";
    fs::remove_all(mirror);
}

// A new quest played through with every level won: each story page comes
// once, before its level (after the first level for page 2), the boss help
// before level 7, and the map after every level.
TEST_F(MainLoop, ANewQuestShowsEachStoryAndHelpPageOnceAtItsLevel) {
    const std::map<int, int> pageBefore = {{9, 3},   {17, 4},  {25, 5},  {33, 6},  {41, 7},
                                           {49, 8},  {57, 9},  {65, 10}, {73, 11}, {81, 12},
                                           {89, 13}, {96, 14}, {105, 15}, {106, 16}};
    sequencer->Start(0);
    const int first = sequencer->firstLevel, last = sequencer->lastLevel;
    ASSERT_EQ(first, 0);
    ASSERT_EQ(last, 106) << "the quest's 107 levels";
    std::string want = "story 1; tutorial; ";
    for (int n = first; n <= last; ++n) {
        if (pageBefore.count(n) != 0) want += "story " + std::to_string(pageBefore.at(n)) + "; ";
        if (n == 7) want += "boss help; ";
        want += "play " + std::to_string(n) + "; ";
        if (n == 0) want += "story 2; ";
        want += "map " + std::to_string(n) + "; ";
    }

    calls.titleResults = {TTitleScreen::kNewQuest};
    calls.board = calls.puzzle = calls.ring = [](int resume) {
        EXPECT_EQ(resume, 0) << sequencer->currentLevel;
        return 0;
    };
    calls.map = [](int) { return 0; };
    EXPECT_EQ(Run(), 0);
    // Which runner plays a level is not the question here.
    std::string got;
    for (const std::string& l : calls.log) {
        if (l.rfind("title", 0) == 0) continue;
        if (l.rfind("board ", 0) == 0 || l.rfind("puzzle ", 0) == 0 || l.rfind("ring ", 0) == 0) {
            got += "play " + l.substr(l.find(' ') + 1, l.find(" resume") - l.find(' ') - 1) + "; ";
        } else {
            got += l + "; ";
        }
    }
    EXPECT_EQ(got, want);
}

}  // namespace

namespace {

// ---- a close before a level's runner starts ---------------------------------------------------

// The quest's play state as the profile keeps it, and as a resumed level has it in memory.
struct PlayState {
    TBoardLayer board{};
    std::vector<std::string> spells;  // "kind:x:y:colour"
    std::vector<int> stats;           // received and cast spells, blocks, matches, combos, clock ms
    std::vector<int> spheres;
};

// Level 8's game as saved in the middle of its play: rune 3 in cell (0, 0),
// a spell, a held bar, statistics, a clock and a sphere part filled.
void SavedMidLevel(int levelNumber, int state) {
    profile->SetNumber("level", levelNumber, 0);
    profile->SetNumber("gameState", state, 0);
    for (const char* key : {"razod2", "razod3", "razodTimerLayer1", "razodTimerLayer2", "razodTimerLayer3"})
        profile->SetList(key, {}, 0);
    profile->SetList("razod1", {"0:0:3"}, 0);
    profile->SetList("razodBonuses", {"1:4:7:0"}, 0);
    std::vector<std::string> cells, colours;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            cells.push_back(std::to_string(i) + ":" + std::to_string(j) + ":" + (j == 0 && i < 3 ? "3" : "0"));
            colours.push_back(std::to_string(i) + ":" + std::to_string(j) + ":0");
        }
    profile->SetList("razodActualBlockSet", cells, 0);
    profile->SetList("razodActualBlockColor", colours, 0);
    const std::pair<const char*, int> numbers[] = {{"levelRrecivedSpells", 2}, {"levelDroppedSpells", 1},
                                                   {"levelUsedBlocks", 40},   {"levelMatches", 5},
                                                   {"levelCombos", 3},        {"levelTime", 30000},
                                                   {"ballsFil0", 4}};
    for (const auto& [key, value] : numbers) profile->SetNumber(key, value, 0);
    profile->SetList("revealedLevels", {"level_01.tsc"}, 0);
    profile->SaveProfile();
    LoadProfile();
}

// What a level played before leaves in memory after it is won or left.
void LeaveAPlayedLevelInMemory() {
    bonusManagerAlt->AddBonusExt(4, 10, 2, 3);
    level->spellsReceived = 6;
    level->spellsCast = 2;
    level->blocksUsed = 50;
    level->matches = 7;
    level->combos = 4;
    timeManager->LoadFromProfile(45000);
    auto held = std::make_shared<TBlock>();
    held->cells[0][0] = 4;
    blocks->heldBlock = held;
}

// Level n's board as setupLevel makes it, and its file's name.
TBoardLayer FreshBoard(int n, std::string& fileName) {
    sequencer->Start(n);
    EXPECT_EQ(sequencer->setupLevel(), 1);
    fileName = sequencer->fileName;
    return board->runeLayer;
}

}  // namespace

// A close on a page before a level's runner starts (its story page, the boss
// help before level 7, a new quest's first pages) saves the level the
// profile names: a level made afresh with its own fresh state, a resumed one
// untouched, a new quest with nothing of the game before; and Continue
// resumes exactly that, revealing a level it enters for the first time.
TEST_F(MainLoop, ACloseBeforeALevelsRunnerSavesThatLevelAndContinueResumesIt) {
    enum Kind { kFresh, kResumed, kNone };
    const struct Case {
        const char* what;
        int savedLevel;                // saved in the middle of its play, Continue resumes it
        std::deque<int> titles;
        int playedResult;              // what the saved level's runner returns
        bool endlessAfter;             // an endless game played at the second title
        const char* closeOn;
        int named;                     // the level the profile then names
        Kind kind;
    } cases[] = {
        {"the story page before a fresh level", 8, {TTitleScreen::kContinueQuest}, 0, false, "story 3", 9, kFresh},
        {"the boss help before a fresh level 7", 6, {TTitleScreen::kContinueQuest}, 0, false, "boss help", 7, kFresh},
        {"the boss help of a resumed level 7", 7, {TTitleScreen::kContinueQuest}, 0, false, "boss help", 7, kResumed},
        {"a new quest's story page after an earlier level", 8,
         {TTitleScreen::kContinueQuest, TTitleScreen::kNewQuest}, 1, false, "story 1", 0, kNone},
        {"a new quest's help page after an earlier level", 8,
         {TTitleScreen::kContinueQuest, TTitleScreen::kNewQuest}, 1, false, "tutorial", 0, kNone},
        {"a new quest's story page after an endless game", 8,
         {TTitleScreen::kContinueQuest, TTitleScreen::kNewQuest}, 1, true, "story 1", 0, kNone},
    };
    deltaTime = TDeltaTime::Create(60.0f);  // the board's start renews it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file;
        const TBoardLayer fresh = FreshBoard(c.named, file);
        SavedMidLevel(c.savedLevel, 1);
        LeaveAPlayedLevelInMemory();

        // The run that closes.
        calls = Calls{};
        calls.titleResults = c.titles;
        calls.board = calls.puzzle = [&c](int) {
            LeaveAPlayedLevelInMemory();
            return c.playedResult;
        };
        calls.map = [](int) { return 0; };
        calls.shown = [&c](const std::string& screen) {
            if (c.endlessAfter && screen == "title 3") {
                TBoardModePlay endless(TBoardModePlay::kEndless);
                ASSERT_EQ(endless.Start("level_11.tsc"), TBoardModePlay::kGoOn);
                LeaveAPlayedLevelInMemory();
            }
            if (screen == c.closeOn) plat::End();
        };
        pt::Reset();
        EXPECT_EQ(Run(), 0);
        ASSERT_EQ(calls.log.back(), c.closeOn) << Log();

        EXPECT_EQ(DiskNumber("level"), c.named);
        EXPECT_EQ(DiskNumber("gameState"), c.kind == kNone ? -3 : 1);
        PlayState saved;
        std::vector<std::string> boardEntries;
        for (const char* key : {"razod1", "razod2", "razod3"})
            for (const std::string& e : DiskList(key)) boardEntries.push_back(e);
        for (const std::string& e : boardEntries) {
            const std::vector<std::string> v = splitString(e, ":");
            ASSERT_EQ(v.size(), 3u) << e;
            saved.board[plat::ToInt(v[0])][plat::ToInt(v[1])] = plat::ToInt(v[2]);
        }
        saved.spells = DiskList("razodBonuses");
        for (const char* key : {"levelRrecivedSpells", "levelDroppedSpells", "levelUsedBlocks", "levelMatches",
                                "levelCombos", "levelTime"})
            saved.stats.push_back(DiskNumber(key));
        for (int k = 0; k < TMagicSphere::kSpheres; ++k) saved.spheres.push_back(DiskNumber("ballsFil" + std::to_string(k)));
        const std::vector<std::string> held = DiskList("razodActualBlockSet");

        switch (c.kind) {
            case kFresh:
                EXPECT_EQ(boardEntries.size(), 225u) << "every cell of the board";
                EXPECT_EQ(saved.board, fresh) << "the level's board as it was set up";
                EXPECT_TRUE(saved.spells.empty());
                EXPECT_EQ(saved.stats, std::vector<int>(6, 0));
                EXPECT_EQ(saved.spheres, std::vector<int>(5, 0));
                EXPECT_TRUE(held.empty());
                break;
            case kResumed:
                EXPECT_EQ(boardEntries, std::vector<std::string>{"0:0:3"}) << "the saved game, untouched";
                EXPECT_EQ(saved.spells, std::vector<std::string>{"1:4:7:0"});
                EXPECT_EQ(saved.stats, (std::vector<int>{2, 1, 40, 5, 3, 30000}));
                EXPECT_EQ(saved.spheres, (std::vector<int>{4, 0, 0, 0, 0}));
                EXPECT_EQ(held.size(), 16u);
                break;
            case kNone:
                EXPECT_TRUE(boardEntries.empty()) << "the lists of the new quest stay empty";
                EXPECT_TRUE(saved.spells.empty());
                EXPECT_EQ(saved.stats, std::vector<int>(6, 0));
                EXPECT_EQ(saved.spheres, std::vector<int>(5, 0));
                EXPECT_TRUE(held.empty());
                break;
        }

        // Continue, with another level's play in memory again.
        LeaveAPlayedLevelInMemory();
        calls = Calls{};
        calls.titleResults = {TTitleScreen::kContinueQuest};
        PlayState resumed;
        calls.board = [&](int resume) -> int {
            EXPECT_EQ(resume, 1);
            TQuestPlay play;
            play.Start(resume);
            resumed.board = board->runeLayer;
            for (const TBonusAPtr& b : bonusManagerAlt->spells)
                resumed.spells.push_back(std::to_string(b->kind) + ":" + std::to_string(b->x) + ":" +
                                         std::to_string(b->y) + ":" + std::to_string(b->color));
            resumed.stats = {level->spellsReceived, level->spellsCast, level->blocksUsed,
                             level->matches,        level->combos,     timeManager->elapsed};
            plat::End();
        };
        pt::Reset();
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(Log(), "title 1; " + std::string(c.named == 7 ? "boss help; " : "") + "board " +
                             std::to_string(c.named) + " resume 1; ");
        TBoardLayer expectBoard = fresh;  // what the save holds over the level as set up
        for (int x = 0; x < 15; ++x)
            for (int y = 0; y < 15; ++y)
                if (c.kind == kFresh || (c.kind == kResumed && x == 0 && y == 0)) expectBoard[x][y] = saved.board[x][y];
        EXPECT_EQ(resumed.board, expectBoard);
        EXPECT_EQ(resumed.spells, saved.spells);
        EXPECT_EQ(resumed.stats, saved.stats);
        if (c.kind != kResumed) {
            const std::vector<std::string> revealed = DiskList("revealedLevels");
            EXPECT_NE(std::find(revealed.begin(), revealed.end(), file), revealed.end())
                << file << " is first entered by Continue";
        }
    }
    deltaTime->Destroy();
    deltaTime.reset();
}

namespace {

// The first quest board level after the first whose goal is to clear the
// board (goal 2), set up as the quest would; -1 when the quest has none.
int ClearTheBoardLevel() {
    sequencer->Start(0);
    const int first = sequencer->firstLevel, last = sequencer->lastLevel;
    for (int n = first + 1; n <= last; ++n) {
        sequencer->Start(n);
        if (sequencer->setupLevel() == 1 && sequencer->levelType == 1 && level->goalType == 2) return n;
    }
    return -1;
}

}  // namespace

// A level made afresh and then left for the menu; a new quest closed on its
// first pages: the close saves the new quest's progress alone, never the
// board, spells and block that level left in memory.
TEST_F(MainLoop, ANewQuestClosedOnItsFirstPagesAfterAFreshLevelSavesItsProgressOnly) {
    const int n = LevelOfType(1);
    deltaTime = TDeltaTime::Create(60.0f);
    for (const std::string closeOn : {"story 1", "tutorial"}) {
        SCOPED_TRACE(closeOn);
        Saved(n - 1, 2);  // at the map before level n: Continue makes n afresh
        calls = Calls{};
        calls.titleResults = {TTitleScreen::kContinueQuest, TTitleScreen::kNewQuest};
        calls.map = [](int) { return 0; };
        calls.board = [](int resume) {
            EXPECT_EQ(resume, 0) << "the level is made afresh";
            LeaveAPlayedLevelInMemory();
            return 1;  // left for the menu
        };
        calls.shown = [&closeOn](const std::string& screen) {
            if (screen == closeOn) plat::End();
        };
        pt::Reset();
        EXPECT_EQ(Run(), 0);
        ASSERT_EQ(calls.log.back(), closeOn) << Log();
        ASSERT_NE(Log().find("board " + std::to_string(n) + " resume 0"), std::string::npos) << Log();
        EXPECT_EQ(DiskNumber("gameState"), -3) << "the new quest";
        for (const char* key : {"razod1", "razod2", "razod3", "razodBonuses", "razodActualBlockSet"})
            EXPECT_TRUE(DiskList(key).empty()) << key << " holds the level before the new quest";
        for (const char* key : {"levelRrecivedSpells", "levelUsedBlocks", "levelTime"})
            EXPECT_EQ(DiskNumber(key), 0) << key;
    }
    deltaTime->Destroy();
    deltaTime.reset();
}

// The selector offers in the free modes only board levels the player has
// entered. Continue at a saved puzzle or ring level, or at a level whose goal
// is to clear the board, adds nothing to it; nor does a close on a fresh
// level's story page, before the level is ever played.
TEST_F(MainLoop, ContinueAndAStoryPageCloseLeaveTheSelectorsListAsItWas) {
    const int clearTheBoard = ClearTheBoardLevel();
    ASSERT_GT(clearTheBoard, 0) << "the quest has a level whose goal is to clear the board";
    const struct Case {
        const char* what;
        int saved;
        int state;
        const char* closeOn;  // a page to close on, or null: the runner closes
    } cases[] = {
        {"Continue at a puzzle level", LevelOfType(2), 1, nullptr},
        {"Continue at a ring level", LevelOfType(3), 1, nullptr},
        {"Continue at a clear-the-board level", clearTheBoard, 1, nullptr},
        {"a close on a fresh level's story page", 8, 2, "story 3"},
    };
    const std::vector<std::string> listed = {"level_01.tsc"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        profile->SetList("revealedLevels", listed, 0);
        Saved(c.saved, c.state);
        level->goalType = 1;  // as an ordinary board level played before leaves it
        calls = Calls{};
        calls.titleResults = {TTitleScreen::kContinueQuest};
        calls.map = [](int) { return 0; };
        calls.board = calls.puzzle = calls.ring = [](int) -> int { plat::End(); };
        calls.shown = [&c](const std::string& screen) {
            if (c.closeOn && screen == c.closeOn) plat::End();
        };
        pt::Reset();
        EXPECT_EQ(Run(), 0);
        if (c.closeOn) {
            ASSERT_EQ(calls.log.back(), c.closeOn) << Log();
        }
        EXPECT_EQ(profile->GetList("revealedLevels"), listed) << Log();
        EXPECT_EQ(DiskList("revealedLevels"), listed) << Log();
    }
}
