// Every modal loop of the game hears a close request: the real game, started
// headless from its own start-up, is played to each screen, and the request
// (the window's close button, SIGTERM) is sent in the first frame of a loop
// no earlier run has tried. The program must end through its normal exit
// within a few frames, with what that exit saves written again. A few fades
// run to their end first (the title's, its pages', the help pages', the
// game-over panel's zoom): a request in one of them ends the program once
// they have run, plus those few frames.
//
// The loops are found, not listed: every frame says where its Flip was
// called, and the runs of each row go on until they reach no loop untried.
// Every Flip call in the game's sources must then have been tried, so a new
// loop fails here until a row reaches it and it ends on the request.
//
// Index: the game's Flip calls · the rows · the runs · the test
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/board.h"
#include "core/globals.h"
#include "level/sequencer.h"
#include "level/spheres.h"
#include "pieces/blocks.h"
#include "puzzle/puzzle_manager.h"
#include "main/startup.h"
#include "modes/popup_manager.h"
#include "profiles/name_window.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_screen.h"
#include "profiles/quest_save.h"
#include "screens/gallery.h"
#include "screens/loading.h"
#include "screens/options_window.h"
#include "title/title_screen.h"
#include "bot_puzzle.h"
#include "bot_ring.h"
#include "button_aim.h"
#include "close_runs.h"
#include "game_test_util.h"

namespace {

namespace pt = plat::testing;
namespace fs = std::filesystem;
using quill_test::ButtonAt;
using quill_test::CentreOf;

// Frames from the request to the end: the frame it came in, and a couple
// more for a loop that finishes its frame's work first.
constexpr int kFewFrames = 3;
// The fades that run on after a request, and the loops a request hands to
// one: the function whose Flip draws each, and the most frames it and the
// fades it leads to run after the request's.
struct RunOnFade {
    const char* file;
    const char* function;
    int frames;
};
constexpr RunOnFade kRunOnFades[] = {
    {"title/title_screen.cpp", "TTitleScreen::show()", 51},
    // A page's fade in, then the whole fade back to the menu.
    {"title/title_pages.cpp", "void CrossFade(", 102},
    // The fade from black, the page loop's first frame, the fade to black.
    {"story/tutorial_loops.cpp", "void Fade(", 51},
    {"story/tutorial_loops.cpp", "int PageLoop(", 51},
    {"modes/popup_manager.cpp", "TPopupManager::GameOverZoomFrame(", 51},
    // A fresh puzzle's fade and scramble hand a close to its first frame of
    // play: the fade's 16 frames, then as many swaps as the scramble takes.
    {"puzzle/puzzle_transitions.cpp", "int TPuzzleManager::Begin(", 600},
    {"puzzle/puzzle_grid.cpp", "int TPuzzleGrid::Scramble(", 600},
};
// A run that reaches nothing new in this many frames is over.
constexpr int kRunCap = 12000;

// ---- the game's Flip calls ----------------------------------------------------------------

std::string SourceRoot() { return fs::weakly_canonical(fs::path(QUILL_TEST_DATA_DIR) / "..").string(); }

// A call site as the platform gives it, made relative to the source tree. A
// compiler cache may hand the compiler its sources by paths relative to the
// build folder, and then that is what the call site names.
std::string Relative(const std::string& site) {
    const std::string root = SourceRoot() + "/";
    std::string where = site;
    if (!where.empty() && where.front() != '/') {
        const std::size_t colon = where.rfind(':');
        const std::string file = where.substr(0, colon);
        const std::string line = colon == std::string::npos ? "" : where.substr(colon);
        where = fs::weakly_canonical(fs::path(QUILL_BUILD_DIR) / file).string() + line;
    }
    return where.rfind(root, 0) == 0 ? where.substr(root.size()) : where;
}

// The game's own folders: every folder of the source tree but the platform
// layer's, the tools', the benchmarks', the tests' and build trees.
std::vector<fs::path> GameFolders() {
    const std::set<std::string> notTheGame = {"platform", "tools", "bench", "tests"};
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(SourceRoot())) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory() || name.empty() || name[0] == '.' || notTheGame.count(name)) continue;
        if (fs::exists(entry.path() / "CMakeCache.txt")) continue;
        folders.push_back(entry.path());
    }
    return folders;
}

// Calls `each` with "folder/file.cpp:line" and the text of every line that
// is not a comment, in every source file of the game's folders.
void EachSourceLine(const std::function<void(const std::string& site, const std::string& line)>& each) {
    for (const fs::path& dir : GameFolders()) {
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                const size_t code = line.find_first_not_of(" \t");
                if (code == std::string::npos || line.compare(code, 2, "//") == 0) continue;
                each(fs::relative(entry.path(), SourceRoot()).string() + ":" + std::to_string(n), line);
            }
        }
    }
}

// Every plat::Flip call of the game.
std::set<std::string> FlipCallsInSource() {
    std::set<std::string> sites;
    EachSourceLine([&](const std::string& site, const std::string& line) {
        if (line.find("plat::Flip(") != std::string::npos) sites.insert(site);
    });
    return sites;
}

// The Flip call of each fade that runs on after a request, and its frames:
// the first Flip after the line that opens its function.
std::map<std::string, int> RunOnFadeSites() {
    std::map<std::string, int> sites;
    for (const RunOnFade& fade : kRunOnFades) {
        bool inside = false;
        std::string found;
        EachSourceLine([&](const std::string& site, const std::string& line) {
            if (site.rfind(std::string(fade.file) + ":", 0) != 0 || !found.empty()) return;
            if (line[0] != ' ' && line.find(fade.function) != std::string::npos) inside = true;
            if (inside && line.find("plat::Flip(") != std::string::npos) found = site;
        });
        if (found.empty()) ADD_FAILURE() << "no Flip in " << fade.function << " of " << fade.file;
        else sites[found] = fade.frames;
    }
    return sites;
}

// ---- the rows ------------------------------------------------------------------------------

// What the player does, step after step: each waits for its moment, at
// least `after` frames after the step before, and acts once.
struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
    int after = 30;
};

struct Row {
    const char* name;
    // Inside the game, after its start-up: the player's files, then the way
    // to the screens (the main loop as the program runs it, or one screen
    // alone; when that returns, the program ends as after the main loop).
    std::function<void()> prepare;
    std::function<void()> enter;
    std::vector<Step> steps;
    // Makes, for each run, what the player does every frame meanwhile (a
    // solver at a puzzle).
    std::function<std::function<void(int flip)>()> meanwhile;
    // Frames the runs wait on the last screen for anything new.
    int idle = 600;
};

// The loop of the frame under way, relative to the source tree.
std::string g_site;
bool In(const char* file) { return g_site.rfind(file, 0) == 0; }

bool MenuPage(int page) { return optionsWindow && optionsWindow->state == page && !(mouse && mouse->leaving()); }
bool OnMenu(int page, int code) {
    int x, y;
    return In("title/") && MenuPage(page) && ButtonAt(code, x, y);
}

void ClickAt(int x, int y) {
    pt::SetMouse(x, y);
    pt::ClickMouse(plat::MOUSE_LEFT);
}
Step Click(int page, int code, int after = 30) {
    return {[=] { return OnMenu(page, code); },
            [code] {
                int x = 0, y = 0;
                ButtonAt(code, x, y);
                ClickAt(x, y);
            },
            after};
}
Step Key(int key, int after, std::function<bool()> ready) { return {std::move(ready), [key] { pt::TapKey(key); }, after}; }
// A hint shown, over a board or a puzzle, with its OK button.
bool PopupUp() {
    int x, y;
    const bool shown = In("modes/popup_manager.cpp") ||
                       (In("puzzle/puzzle_play.cpp") && puzzle && !puzzle->introPopups.empty());
    return shown && popupManager && CentreOf(popupManager->okButton.get(), x, y);
}
bool BoardInPlay() {
    return In("modes/quest_loop.cpp") && QuestPlayStateLive() && !PopupUp() && blocks && blocks->heldBlock &&
           board->alpha == 1.0f;
}
bool InStory() { return In("story/story_player.cpp"); }
// The story's pages on screen: an Escape pressed while it still fades in
// over the screen before is dropped, as that screen's.
bool OnStoryPage() {
    static const std::string pages = close_runs::FlipIn("story/story_player.cpp", "void TStoryPlayer::PageFrame(");
    return g_site == pages;
}
bool InHelp() { return In("story/tutorial_loops.cpp"); }
// The step that never comes: the row's runs wait on its last screen.
Step Stay() { return {[] { return false; }, [] {}, 1}; }

void NewPlayer() {
    if (CreateNewProfile("ada") != 1) ADD_FAILURE() << "no profile";
}
// A player with a quest saved at the first level of the type (1 board, 2
// puzzle, 3 ring) in the state given.
std::function<void()> QuestSaved(int type, int state) {
    return [=] {
        NewPlayer();
        TLevelSequencer seq;
        seq.Start(0);
        for (int l = seq.firstLevel + 1; l <= seq.lastLevel; ++l) {
            seq.currentLevel = l;
            if (l % 8 == 1 || l == 7 || seq.Get() != 1 || seq.levelType != type) continue;
            profile->SetNumber("level", l, 0);
            profile->SetNumber("gameState", state, 0);
            profile->SaveProfile();
            LoadProfile();
            return;
        }
        ADD_FAILURE() << "no quest level of type " << type;
    };
}
void MainLoop() {
    for (;;) MainLoopPass();
}
// The main loop from a title that always answers `result`.
std::function<void()> TitleAnswers(int result) {
    return [result] {
        mainLoopScreens.title = [result] { return result; };
        MainLoop();
    };
}
// A new quest's story and help pages, passed with Escape, to its first board.
std::vector<Step> ToFirstBoard(std::vector<Step> then) {
    std::vector<Step> steps = {Key(plat::KEY_ESCAPE, 60, OnStoryPage), Key(plat::KEY_ESCAPE, 60, InHelp)};
    steps.insert(steps.end(), then.begin(), then.end());
    return steps;
}

std::vector<Row> Rows() {
    std::vector<Row> rows;
    // The start-up's pictures, and the first start's name page over the title.
    rows.push_back({"first start",
                    nullptr,
                    MainLoop,
                    {{[] { return profileLoader && profileLoader->state == 5; },
                      [] {
                          for (char c : std::string("ada")) pt::TypeChar(c);
                          pt::TapKey(plat::KEY_RETURN);
                      }},
                     Stay()},
                    nullptr});
    // The title's menu and the pages it opens over itself.
    rows.push_back({"the hiscores and the credits",
                    NewPlayer,
                    MainLoop,
                    {Click(kMenuMain, 15), Click(kMenuOptions, 12),
                     Key(plat::KEY_RETURN, 120, [] { return In("title/title_pages.cpp"); }),
                     Click(kMenuOptions, 13, 120), Key(plat::KEY_RETURN, 120, [] { return In("title/title_pages.cpp"); }),
                     Stay()},
                    nullptr});
    rows.push_back({"the profiles", NewPlayer, MainLoop, {Click(kMenuMain, 81), Stay()}, nullptr});
    // The board selector, and an endless game with its pause menu.
    rows.push_back({"an endless game",
                    NewPlayer,
                    MainLoop,
                    {Click(kMenuMain, 10), Click(kMenuModes, 63), Click(kMenuSelector, 71),
                     Key(plat::KEY_ESCAPE, 90, [] { return In("modes/board_modes.cpp") && !PopupUp(); }),
                     Key(plat::KEY_ESCAPE, 60, [] { return In("modes/pause_menu.cpp"); }),
                     {[] { return In("modes/board_modes.cpp"); }, [] { board->gameOverFlag = 1; }}, Stay()},
                    [] {
                        return [](int flip) {
                            if (flip % 25 == 0 && In("modes/scene.cpp")) ClickAt(790, 590);
                        };
                    }});
    // The gallery and its free puzzle's size page.
    rows.push_back({"the gallery",
                    [] {
                        NewPlayer();
                        profile->SetList("revealedImages", {"gfx/slides/slide-03.jpg"}, 0);
                        profile->SaveProfile();
                    },
                    [] { gallery->show(); },
                    {{[] { return In("screens/gallery.cpp"); }, [] { ClickAt(650, 510); }, 90}, Stay()},
                    nullptr});
    // A new quest: its story page, its help page, the first level's hints,
    // play, the pause menu, the won level's tally, the next story page and
    // the map.
    rows.push_back({"a new quest",
                    NewPlayer,
                    TitleAnswers(TTitleScreen::kNewQuest),
                    ToFirstBoard({Key(plat::KEY_ESCAPE, 30, BoardInPlay),
                                  Key(plat::KEY_ESCAPE, 30, [] { return In("modes/pause_menu.cpp"); }),
                                  {BoardInPlay,
                                   [] {
                                       for (size_t i = 0; i < magicSphere->sphereFill.size(); ++i)
                                           magicSphere->sphereFill[i] = magicSphere->sphereCapacity[i];
                                   }},
                                  Stay()}),
                    [] {
                        return [](int flip) {
                            // On through the tally, and past the story page after it.
                            if (flip % 25 == 0 && In("modes/scene.cpp")) ClickAt(790, 590);
                            if (flip % 50 == 0 && gameState == 2 && InStory()) pt::TapKey(plat::KEY_ESCAPE);
                        };
                    }});
    // A game over on the first board.
    rows.push_back({"a game over",
                    NewPlayer,
                    TitleAnswers(TTitleScreen::kNewQuest),
                    // The board filled where it was empty and the block in
                    // hand dropped: the next block fits nowhere.
                    ToFirstBoard({{BoardInPlay,
                                   [] {
                                       for (int x = 0; x < kBoardCells; ++x)
                                           for (int y = 0; y < kBoardCells; ++y)
                                               if (board->shapeLayer[x][y] != 0 && board->runeLayer[x][y] <= 0)
                                                   board->runeLayer[x][y] = board->colorLayer[x][y] = 1 + (x + 2 * y) % 3;
                                       blocks->heldBlock = nullptr;
                                   }},
                                  Stay()}),
                    nullptr});
    // A saved quest that waits on the map.
    rows.push_back({"the map", QuestSaved(1, 2), TitleAnswers(TTitleScreen::kContinueQuest), {Stay()}, nullptr});
    // A puzzle level: its fade, hints, scramble, play, pause menu, completion
    // and tally.
    rows.push_back({"a puzzle level",
                    QuestSaved(2, 1),
                    TitleAnswers(TTitleScreen::kContinueQuest),
                    {Key(plat::KEY_ESCAPE, 120,
                         [] { return In("puzzle/puzzle_play.cpp") && puzzle && puzzle->introPopups.empty(); }),
                     Key(plat::KEY_ESCAPE, 30, [] { return In("puzzle/puzzle_play.cpp"); }), Stay()},
                    [] {
                        auto solver = std::make_shared<quill_bot::PuzzleSolver>();
                        return [solver](int flip) {
                            if (In("puzzle/")) solver->OnFlip(flip);
                        };
                    }});
    // A ring level: play, its pause menu, and its tally.
    rows.push_back({"a ring level",
                    QuestSaved(3, 1),
                    TitleAnswers(TTitleScreen::kContinueQuest),
                    {Key(plat::KEY_ESCAPE, 120, [] { return In("ring/ring_play.cpp") && !PopupUp(); }),
                     Key(plat::KEY_ESCAPE, 30, [] { return In("ring/ring_play.cpp"); }), Stay()},
                    [] {
                        auto solver = std::make_shared<quill_bot::RingSolver>();
                        return [solver](int flip) {
                            if (In("ring/")) solver->OnFlip(flip);
                        };
                    },
                    8000});
    // A puzzle level begun afresh, with its hints.
    rows.push_back({"a puzzle level afresh",
                    NewPlayer,
                    [] {
                        TLevelSequencer seq;
                        seq.Start(0);
                        for (int l = seq.firstLevel + 1; l <= seq.lastLevel; ++l) {
                            seq.currentLevel = l;
                            if (seq.Get() == 1 && seq.levelType == 2) {
                                sequencer->Start(l);
                                break;
                            }
                        }
                        if (sequencer->setupLevel() != 1) ADD_FAILURE() << "no puzzle level";
                        mainLoopScreens.puzzleLevel(0);
                    },
                    {Stay()},
                    nullptr});
    // The loading screen's logo, which the shipped start-up pictures skip
    // (they open on a full-screen picture).
    rows.push_back({"the loading screen's logo", nullptr, [] { loading->doMagic(2000); }, {Stay()}, nullptr});
    // The name window, on its own.
    rows.push_back({"the name window",
                    NewPlayer,
                    [] { GetNameWindow({}); },
                    {Stay()},
                    nullptr});
    return rows;
}

// ---- the runs ------------------------------------------------------------------------------

// Thrown from the frame hook to stop a run: the game went on after the
// request, or the row has nothing more to reach.
struct CloseIgnored : std::exception {
    const char* what() const noexcept override { return "the close-request test stopped the run"; }
};

struct Attempt {
    std::string site;       // the loop the request was sent in; empty: none was new
    int requestedAt = -1;   // its frame
    int allowed = kFewFrames;  // frames the program may run on after it
    bool saving = false;    // whether the quest was being saved then
    bool ignored = false;
    bool stuck = false;
    bool returned = false;  // the way in came back instead of ending
    int status = -100;
    int endFrame = -1;
};

class CloseRequest : public GameTest {
protected:
    void TearDown() override {
        mainLoopScreens = TMainLoopScreens{};
        gameState = quit = menuQuit = readFromProfile = saveToProfile = 0;
        GameTest::TearDown();
    }

    std::string OptionsFile() const { return Prefs() + "/data/options.tsc"; }
    std::string ProfileFile() const { return Prefs() + "/profiles/ada.dat"; }

    // One start of the game, played along the row until the first frame of
    // a loop not in `tried`, where the request is sent.
    Attempt RunOnce(const Row& row, const std::set<std::string>& tried, const std::map<std::string, int>& fades) {
        pt::Reset();
        pt::ClearNotifications();
        fs::remove_all(home_);
        fs::create_directories(home_);
        Attempt run;
        size_t next = 0;
        int lastAct = 0, enteredAt = -1;
        const std::function<void(int)> meanwhile = row.meanwhile ? row.meanwhile() : nullptr;
        pt::OnFlip([&](int n) {
            const std::string site = Relative(pt::FlipSite());
            g_site = site;
            if (run.requestedAt >= 0) {
                if (n - run.requestedAt > run.allowed) {
                    run.ignored = true;
                    throw CloseIgnored{};
                }
                return;
            }
            if (!tried.count(site)) {
                run.site = site;
                run.requestedAt = n;
                if (const auto fade = fades.find(site); fade != fades.end()) run.allowed += fade->second;
                run.saving = saveToProfile != 0;
                // Gone now, so the end must write them again.
                fs::remove(OptionsFile());
                if (run.saving) fs::remove(ProfileFile());
                pt::RequestTerminate();
                return;
            }
            // Nothing to wait for in the start-up's pictures once tried.
            if (In("screens/loading.cpp") || In("screens/portal_screens.cpp")) pt::AdvanceTime(100);
            if (n > kRunCap) {
                run.stuck = true;
                throw CloseIgnored{};
            }
            if (meanwhile) meanwhile(n);
            if (next < row.steps.size() && n - lastAct >= row.steps[next].after && row.steps[next].ready()) {
                row.steps[next].act();
                ++next;
                lastAct = n;
            }
            // Hints stand in the way everywhere: read and closed.
            int x = 0, y = 0;
            if (n % 20 == 0 && PopupUp() && CentreOf(popupManager->okButton.get(), x, y)) ClickAt(x, y);
            // Waiting on the last screen and nothing new: the row is done.
            if (enteredAt >= 0 && next + 1 >= row.steps.size() && n - std::max(lastAct, enteredAt) > row.idle)
                throw CloseIgnored{};
        });
        run.status = plat::RunGame(0, nullptr, [&] {
            CreateGlobals();
            StartUp();
            enteredAt = pt::FlipCount();
            if (row.prepare) row.prepare();
            row.enter();
            run.returned = true;
        });
        run.endFrame = pt::FlipCount();
        pt::OnFlip(nullptr);
        return run;
    }
};

TEST_F(CloseRequest, EveryLoopEndsTheProgramWithItsSaves) {
    std::set<std::string> tried;
    std::map<std::string, std::string> faults;  // site: what went wrong
    std::map<std::string, std::string> reachedBy;
    const std::map<std::string, int> fades = RunOnFadeSites();
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        for (int attempt = 0; attempt < 25; ++attempt) {
            const Attempt run = RunOnce(row, tried, fades);
            if (run.site.empty()) break;
            tried.insert(run.site);
            reachedBy[run.site] = row.name;
            std::string fault;
            if (run.ignored) fault = "still running " + std::to_string(run.allowed) + " frames after the request";
            else if (run.returned) fault = "the screen returned instead of ending the program";
            else if (run.status != 0) fault = "ended with status " + std::to_string(run.status);
            else if (!fs::exists(OptionsFile())) fault = "the options were not saved on the way out";
            else if (run.saving && !fs::exists(ProfileFile())) fault = "the quest was not saved on the way out";
            if (!fault.empty()) faults[run.site] = fault;
            std::printf("%s: %s, %s\n", row.name, run.site.c_str(), fault.empty() ? "ended" : fault.c_str());
        }
    }
    for (const auto& [site, fault] : faults) ADD_FAILURE() << site << " (" << reachedBy[site] << "): " << fault;
    for (const std::string& site : FlipCallsInSource())
        if (!tried.count(site))
            ADD_FAILURE() << site << ": a loop no row of this test reaches; play a row to it, so a close request "
                                     "is tried there";
    for (const std::string& site : tried)
        if (!FlipCallsInSource().count(site)) ADD_FAILURE() << site << ": not a Flip call found in the sources";
}

}  // namespace
