// The real game started headless from its own start-up, as the close tests
// drive it: where each frame is drawn, the quest's levels by kind, the
// player's files kept and chosen, the games played before, and a close made
// in a process of its own (forked at that frame), whose end writes the file
// the test reads.
//
// Index: where the frame is · levels · the player's files · the games before ·
//        a close of its own · the saved file
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "core/globals.h"
#include "level/level.h"
#include "level/points.h"
#include "level/sequencer.h"
#include "level/spheres.h"
#include "main/startup.h"
#include "modes/board_modes.h"
#include "modes/pause_menu.h"
#include "modes/popup_manager.h"
#include "pieces/blocks.h"
#include "platform/app.h"
#include "platform/rng.h"
#include "platform/testing.h"
#include "profiles/profile_file.h"
#include "profiles/profile_manager.h"
#include "profiles/quest_save.h"
#include "puzzle/puzzle_manager.h"
#include "ring/ring_game.h"
#include "screens/options_window.h"
#include "spells/ring_emitter.h"
#include "spells/spells.h"
#include "title/title_screen.h"
#include "button_aim.h"
#include "game_test_util.h"

namespace close_runs {

namespace pt = plat::testing;
namespace fs = std::filesystem;

// ---- where the frame is ----------------------------------------------------------------

inline std::string& Site() {
    static std::string site;
    return site;
}
inline bool In(const char* file) { return Site().find(file) != std::string::npos; }
inline bool InStory() { return In("story/story_player.cpp"); }
inline bool InHelp() { return In("story/tutorial_loops.cpp"); }
inline bool PopupUp() {
    int x, y;
    const bool shown = In("modes/popup_manager.cpp") ||
                       (In("puzzle/puzzle_play.cpp") && puzzle && !puzzle->introPopups.empty()) ||
                       (In("ring/ring_play.cpp") && ringGame && !ringGame->popups.empty());
    return shown && popupManager && quill_test::CentreOf(popupManager->okButton.get(), x, y);
}
// The Flip of a function's loop: the first after the line that opens it, as
// "file:line".
inline std::string FlipIn(const char* file, const char* function) {
    std::ifstream in(std::string(QUILL_TEST_DATA_DIR) + "/../" + file);
    std::string line;
    bool inside = false;
    for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line[0] != ' ' && line.find(function) != std::string::npos) inside = true;
        if (inside && line.find("plat::Flip(") != std::string::npos) return std::string(file) + ":" + std::to_string(n);
    }
    ADD_FAILURE() << "no Flip in " << function << " of " << file;
    return "-";
}
inline bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
// The pause menu of a board, a puzzle or a ring game, shown...
inline bool MenuShown() {
    static const std::string puzzleMenu = FlipIn("puzzle/puzzle_play.cpp", "TPuzzleManager::ShowInGameMenuPuzzle(");
    static const std::string ringMenu = FlipIn("ring/ring_play.cpp", "int TRingGame::MenuFrame(");
    return In("modes/pause_menu.cpp") || EndsWith(Site(), puzzleMenu) || EndsWith(Site(), ringMenu);
}
// ...and taking clicks.
inline bool MenuUp() { return MenuShown() && optionsWindow && !(mouse && mouse->leaving()); }
inline bool BoardInPlay() {
    return (In("modes/quest_loop.cpp") || In("modes/board_modes.cpp")) && !PopupUp() && !MenuUp() && blocks &&
           blocks->heldBlock && board->alpha == 1.0f && level->summaryStage == 0;
}
inline bool PuzzleInPlay() {
    return In("puzzle/puzzle_play.cpp") && puzzle && puzzle->introPopups.empty() && !puzzle->grid->pieces.empty() &&
           !MenuUp();
}
inline bool RingInPlay() {
    return In("ring/ring_play.cpp") && ringGame && ringGame->popups.empty() && ringGame->ringState == TRingGame::kPlay &&
           !MenuUp();
}

inline void ClickAt(int x, int y) {
    pt::SetMouse(x, y);
    pt::ClickMouse(plat::MOUSE_LEFT);
}
// The pause menu's "Main menu", the hints' OK and the tallies, answered as a
// player leaving would, at most once every 12 frames.
inline void LeaveThroughTheMenus(int n, int& lastClick) {
    if (n % 3000 == 0) std::fprintf(stderr, "frame %d in %s\n", n, Site().c_str());
    if (n - lastClick < 12) return;
    int x = 0, y = 0;
    if (MenuUp() && quill_test::ButtonAt(TInGameMenu::kMainMenu, x, y)) {
        ClickAt(x, y);
        lastClick = n;
    } else if (PopupUp() && quill_test::CentreOf(popupManager->okButton.get(), x, y)) {
        ClickAt(x, y);
        lastClick = n;
    } else if ((level && level->summaryStage >= 7 && level->summaryDone == 0) || In("ring/ring_summary.cpp") ||
               In("puzzle/puzzle_summary.cpp") || In("puzzle/puzzle_transitions.cpp")) {
        ClickAt(790, 590);
        lastClick = n;
    }
}

// ---- levels ------------------------------------------------------------------------------

// The quest's levels of a kind (1 board, 2 puzzle, 3 ring), in order.
inline std::vector<int> LevelsOfKind(int kind) {
    TLevelSequencer seq;
    seq.Start(0);
    std::vector<int> out;
    for (int l = seq.firstLevel; l <= seq.lastLevel; ++l) {
        seq.currentLevel = l;
        if (seq.Get() != 1) continue;
        const int type = seq.levelType == 2 || seq.levelType == 3 ? seq.levelType : 1;
        if (type == kind) out.push_back(l);
    }
    return out;
}

// One turn of the main loop with a title that answers `title`.
inline void Pass(std::function<int()> title) {
    mainLoopScreens.title = std::move(title);
    MainLoopPass();
}
inline int Continue() { return TTitleScreen::kContinueQuest; }

// Plays the games that follow as a player who leaves: the pages on the way
// left by Escape, the hints, tallies and pause menu answered, and once
// `inPlay` has held 60 frames, Escape to the menu, whose "Main menu" leaves.
inline void LeaveAfter(std::function<bool()> inPlay) {
    auto played = std::make_shared<int>(0);
    auto last = std::make_shared<int>(0);
    pt::OnFlip([inPlay, played, last](int n) {
        Site() = pt::FlipSite();
        if ((InStory() || InHelp()) && n % 30 == 0) pt::TapKey(plat::KEY_ESCAPE);
        LeaveThroughTheMenus(n, *last);
        if (inPlay() && ++*played % 60 == 0) pt::TapKey(plat::KEY_ESCAPE);
    });
}

// ---- the player's files ------------------------------------------------------------------

// A file's bytes; empty when it cannot be read.
inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
// A file put in place whole: written under another name beside it, closed,
// then renamed over it. The game deletes a player's file it finds empty,
// so a copy written in place must never be seen half made, whether by this
// process or by a close's process forked from it.
inline void PutFile(const std::string& path, const std::string& bytes) {
    const std::string part = path + ".copying";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << bytes;
        out.close();
        if (!out) ADD_FAILURE() << "could not write " << part;
    }
    std::error_code ec;
    fs::rename(part, path, ec);
    if (ec) ADD_FAILURE() << "could not put " << path << " in place: " << ec.message();
}
// A player's file copied whole; an empty one is no player.
inline void CopyPlayerFile(const std::string& from, const std::string& to) {
    const std::string bytes = FileBytes(from);
    if (bytes.empty()) ADD_FAILURE() << from << " is empty or missing: no player to copy";
    PutFile(to, bytes);
}

class Files {
public:
    explicit Files(std::string home) : home_(std::move(home)) {}
    std::string Kept(const std::string& as) const { return home_ + "/../kept/" + as + ".dat"; }
    static std::string PlayerFile(const std::string& name) { return profile->PathOf(name); }
    void Keep(const std::string& name, const std::string& as) const {
        fs::create_directories(home_ + "/../kept");
        CopyPlayerFile(PlayerFile(name), Kept(as));
    }
    bool Has(const std::string& as) const { return fs::exists(Kept(as)); }
    // The player `name` with the file kept as `as`, chosen as the profile
    // page chooses a player.
    void Become(const std::string& name, const std::string& as) const {
        CopyPlayerFile(Kept(as), PlayerFile(name));
        profile->UpdateList();
        EXPECT_EQ(profile->SelectProfile(name), 1) << "the player " << name << " was not listed; " << Listing();
        LoadProfile();
    }
    // What the profile folder holds and which of it the game lists.
    static std::string Listing() {
        std::string s = "listed:";
        for (const std::string& n : profile->GetProfilesList()) s += " " + n;
        s += "; in the folder:";
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(profile->folder, ec))
            s += " " + e.path().filename().string() + " (" +
                 std::to_string(e.is_regular_file(ec) ? e.file_size(ec) : 0) + " bytes)";
        return s;
    }
    // A new player whose quest waits at `level` in `state` (2: on the map
    // after the level before it, so the next is made afresh).
    void QuestAt(const std::string& name, int level, int state) const {
        Become(name, "new");
        profile->SetNumber("level", level, 0);
        profile->SetNumber("gameState", state, 1);
        LoadProfile();
    }

private:
    std::string home_;
};

// ---- the saved file ----------------------------------------------------------------------

// A profile file's keys and values, unscrambled.
using Keys = std::map<std::string, std::string>;
inline Keys ReadProfileKeys(const std::string& path) {
    Keys keys;
    std::ifstream in(path, std::ios::binary);
    if (!in) return keys;
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string clear;
    if (!UnscrambleProfileBytes(bytes.str(), clear)) {
        keys["<damaged>"] = "1";
        return keys;
    }
    std::istringstream lines(clear);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        size_t a = line.find_first_not_of(" \t");
        std::string key = line.substr(a, eq - a);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
        std::string value = line.substr(eq + 1);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        keys[key] = value;
    }
    return keys;
}

// ---- a close of its own --------------------------------------------------------------------

// What one close wrote, and how its process ended.
struct Closed {
    int status = -1;     // the child's exit status; 0 when the game ended through its end
    Keys file;           // the player's file it left
    std::string raw;     // the same, as its bytes
    std::string site;    // the loop it was sent in
};

// The close sent in a process of its own: the game runs on in a child from
// this very frame, is asked to close, and ends through its own end and
// saves; the parent waits, reads what was written, and puts the home
// folder back as it was, then goes on as if nothing had happened.
class Closer {
public:
    Closer(std::string prefs, std::string player) : prefs_(std::move(prefs)), player_(std::move(player)) {}

    // Call from the frame hook only.
    Closed CloseHere() {
        const std::map<std::string, std::string> snap = Snapshot();
        pt::AwaitSoundsAhead();
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t pid = fork();
        if (pid == 0) {
            Child() = true;
            // A close that is never answered shows as the child's status
            // (ChildFrame); an end that hangs, as the test's time limit.
            plat::OnEnd([](bool) {
                std::fflush(stdout);
                _exit(0);
            });
            pt::RequestTerminate();
            return {};
        }
        Closed c;
        c.site = Site();
        int status = 0;
        waitpid(pid, &status, 0);
        c.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        const std::string path = prefs_ + "/profiles/" + player_ + ".dat";
        c.file = ReadProfileKeys(path);
        c.raw = FileBytes(path);
        // The home folder's files as they were before the close.
        for (const auto& [file, now] : Snapshot())
            if (!snap.count(file)) fs::remove(file);
        for (const auto& [file, bytes] : snap) {
            fs::create_directories(fs::path(file).parent_path());
            PutFile(file, bytes);
        }
        return c;
    }
    // In the child: the frames it has run since its close.
    static bool& Child() {
        static bool child = false;
        return child;
    }
    // From every frame hook first: a child still running frames long after
    // its close has ignored it.
    static bool ChildFrame() {
        if (!Child()) return false;
        static int frames = 0;
        if (++frames > 3000) _exit(3);
        return true;
    }

private:
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(prefs_, ec)) {
            if (!e.is_regular_file()) continue;
            files[e.path().string()] = FileBytes(e.path().string());
        }
        return files;
    }

    std::string prefs_;
    std::string player_;
};

// ---- the fixture --------------------------------------------------------------------------

class CloseRunsTest : public GameTest {
protected:
    void TearDown() override {
        pt::OnFlip(nullptr);
        mainLoopScreens = TMainLoopScreens{};
        gameState = quit = menuQuit = readFromProfile = saveToProfile = 0;
        GameTest::TearDown();
    }

    // One start of the program, as from its own command: its start-up,
    // then `body`; the map moves on at once. In a close's child the run
    // is the child's whole life.
    int Run(const std::function<void()>& body) {
        pt::Reset();
        pt::ClearNotifications();
        const int status = plat::RunGame(0, nullptr, [&] {
            CreateGlobals();
            StartUp();
            pt::RecordDraws(false);
            mainLoopScreens.map = [](int) { return 0; };
            body();
        });
        if (Closer::Child()) _exit(status);
        return status;
    }

    // Inside a run: the players every row starts from, ada (kept as "new")
    // and bea.
    void CreatePlayers() {
        ASSERT_EQ(CreateNewProfile("ada"), 1);
        files.Keep("ada", "new");
        ASSERT_EQ(CreateNewProfile("bea"), 1);
    }

    Files files{home_};
};

}  // namespace close_runs
