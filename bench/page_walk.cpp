// The page walk of quill_bench_run: a scripted player goes through the
// game's page changes on the real backend, and every change is printed with
// the time from the old page's last present to the new page's first, what
// the platform did in between, and the run's median frame beside them.
//
// A page is the loop that presents the frame (its Flip call) together with
// the menu window's page where a loop shows the window, and the profile
// screen's page. Changes behind a loading screen, or out of a page that had
// already faded to black (its last frame read back), are listed apart:
// nothing of the old page is on screen to look live.
//
// Index: frames · pages · the player · the walk · the table
#include "bench/page_walk.h"

#include <GL/gl.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "board/board.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "level/sequencer.h"
#include "level/spheres.h"
#include "level/timer.h"
#include "main/startup.h"
#include "modes/popup_manager.h"
#include "platform/gfx_internal.h"
#include "platform/plat.h"
#include "platform/testing.h"
#include "platform/work_count.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_screen.h"
#include "profiles/quest_save.h"
#include "puzzle/puzzle_manager.h"
#include "ring/ring_game.h"
#include "screens/gallery.h"
#include "screens/options_window.h"
#include "title/title_screen.h"
#include "ui/button.h"
#include "ui/container.h"

namespace {

namespace pt = plat::testing;

// ---- frames ---------------------------------------------------------------------------

struct Frame {
    std::string page;
    int64_t wallNs = 0;
    plat::WorkCounts work;
    bool black = false;  // the frame presented had faded to black
    std::string step;    // the walk's last step taken before it
};
std::vector<Frame> g_frames;

int64_t WallNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// Whether the frame just presented is black: three rows of the buffer it
// was drawn in (kept after the swap) read back, all but the pointer's few pixels dark. Read the same way
// for every page, so a fade's last frame needs no page's own word for it.
bool PresentedBlack() {
    if (plat::detail::GfxDeviceIsHeadless()) return false;
    static std::vector<unsigned char> row(800 * 4);
    int lit = 0, seen = 0;
    glReadBuffer(GL_BACK);
    for (int y : {150, 300, 450}) {
        glReadPixels(0, y, 800, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
        for (size_t i = 0; i < row.size(); i += 4) {
            ++seen;
            if (std::max({row[i], row[i + 1], row[i + 2]}) > 16) ++lit;
        }
    }
    return lit * 50 < seen;
}

// ---- pages ----------------------------------------------------------------------------

// The call site from the game's own folders on ("title/title_screen.cpp:139").
std::string Site() {
    const std::string site = pt::FlipSite();
    static const char* const kFolders[] = {"title/", "screens/", "modes/",  "story/", "map/",   "puzzle/", "ring/",
                                           "profiles/", "main/", "core/", "level/", "board/", "ui/",    "spells/"};
    size_t best = std::string::npos;
    for (const char* f : kFolders) {
        const size_t at = site.rfind(std::string("/") + f);
        if (at != std::string::npos && (best == std::string::npos || at > best)) best = at;
        if (site.rfind(f, 0) == 0 && best == std::string::npos) best = static_cast<size_t>(-1);
    }
    if (best == static_cast<size_t>(-1)) return site;
    return best == std::string::npos ? site : site.substr(best + 1);
}
bool In(const std::string& site, const char* file) { return site.rfind(file, 0) == 0; }

std::string PageOf(const std::string& site) {
    std::string page = site;
    // The loops that show the menu window draw each of its pages.
    if (optionsWindow && (In(site, "title/title_screen.cpp") || In(site, "modes/pause_menu.cpp") ||
                          In(site, "screens/gallery.cpp")))
        page += " menu " + std::to_string(optionsWindow->state);
    if (profileLoader && In(site, "profiles/")) page += " page " + std::to_string(profileLoader->state);
    return page;
}

// Where the old page is no longer on screen when the new one comes: the
// loading screen and the start-up pictures, and the story and help pages,
// which load behind their caption and leave through a fade to black.
bool Apart(const Frame& from) {
    static const char* const kApart[] = {"screens/loading.cpp", "screens/portal_screens.cpp", "story/"};
    for (const char* a : kApart)
        if (In(from.page, a)) return true;
    return from.black;
}

// ---- the player -------------------------------------------------------------------------

std::string g_site, g_lastSite;
int g_onPage = 0;  // frames the page has been shown, this one included
std::string g_step = "00 start";
bool Here(const char* file) { return In(g_site, file); }
bool MenuPage(int page) { return optionsWindow && optionsWindow->state == page && !(mouse && mouse->leaving()); }

bool CentreOf(const TButton* b, int& x, int& y) {
    if (!b || !b->area) return false;
    x = static_cast<int>((b->area->Left() + b->area->Right()) / 2);
    y = static_cast<int>((b->area->Top() + b->area->Bottom()) / 2);
    return true;
}
bool ButtonAt(int code, int& x, int& y) {
    if (!data) return false;
    const std::shared_ptr<TButton> b = data->GetButton(code);
    if (!b || b->visible == 0 || b->active == 0) return false;
    return CentreOf(b.get(), x, y);
}
void ClickAt(int x, int y) {
    pt::SetMouse(x, y);
    pt::ClickMouse(plat::MOUSE_LEFT);
}

struct Step {
    std::string name;
    std::function<bool()> ready;
    std::function<void()> act;
    int after = 40;  // frames since the last act: a player looks first
};
// A menu button, clicked once the loop that shows it draws the page (the
// title's menu, not a show fading over it).
Step Click(const char* name, int page, int code, const char* loop = "title/title_screen.cpp") {
    return {name,
            [=] {
                int x, y;
                return Here(loop) && MenuPage(page) && ButtonAt(code, x, y);
            },
            [code] {
                int x = 0, y = 0;
                ButtonAt(code, x, y);
                ClickAt(x, y);
            }};
}
Step Key(const char* name, int key, std::function<bool()> ready, int after = 40) {
    return {name, std::move(ready), [key] { pt::TapKey(key); }, after};
}
// A gallery button, clicked once the gallery's own loop shows it and no
// page change is still dropping presses.
Step GalleryClick(const char* name, int id, int after) {
    const auto at = [id](int& x, int& y) {
        return Here("screens/gallery.cpp") && !mouse->leaving() && gallery && gallery->menu &&
               CentreOf(gallery->menu->GetItem(id).get(), x, y);
    };
    return {name,
            [at] {
                int x, y;
                return at(x, y);
            },
            [at] {
                int x = 0, y = 0;
                if (at(x, y)) ClickAt(x, y);
            },
            after};
}
bool PopupUp() {
    int x, y;
    return Here("modes/popup_manager.cpp") && popupManager && CentreOf(popupManager->okButton.get(), x, y);
}
bool BoardInPlay() {
    return Here("modes/quest_loop.cpp") && QuestPlayStateLive() && !PopupUp() && blocks && blocks->heldBlock &&
           board->alpha == 1.0f;
}

// An OK button's centre, over a popup the loop draws itself (the puzzle's
// intro, the ring game's).
bool OwnPopupUp() {
    if (Here("puzzle/puzzle_play.cpp")) return puzzle && !puzzle->introPopups.empty();
    if (Here("ring/")) return ringGame && ringGame->ringState == TRingGame::kPlay && !ringGame->popups.empty();
    return false;
}
// The first quest level of a type after the first, with no story or help
// page before it.
int LevelOfType(int type) {
    TLevelSequencer seq;
    seq.Start(0);
    for (int n = seq.firstLevel + 1; n <= seq.lastLevel; ++n) {
        seq.currentLevel = n;
        if (n != 7 && n % 8 != 1 && seq.Get() == 1 && seq.levelType == type) return n;
    }
    return seq.firstLevel;
}
// The map, once faded in, left for a level of the type: the quest goes on
// from there.
Step MapOnTo(const char* name, int type) {
    return {name, [] { return Here("map/") && g_onPage > 40; },
            [type] {
                sequencer->currentLevel = LevelOfType(type) - 1;
                ClickAt(400, 300);
            },
            60};
}
void Solve() {
    for (int k = 0; k < static_cast<int>(puzzle->grid->pieces.size()); ++k) puzzle->RestorePiece(k, k);
}
bool PuzzleInPlay() { return Here("puzzle/puzzle_play.cpp") && puzzle && puzzle->introPopups.empty(); }
bool BoardModeInPlay() { return Here("modes/board_modes.cpp") && !PopupUp(); }

// ---- the walk -------------------------------------------------------------------------------

std::vector<Step> Walk() {
    // A show's first frame, straight after the menu's.
    const auto onPage = [] { return Here("title/title_pages.cpp") && In(g_lastSite, "title/title_screen.cpp"); };
    return {
        // The title's own pages.
        Click("options", kMenuMain, 15), Click("options back", kMenuOptions, 46),
        Click("other modes", kMenuMain, 10), Click("modes back", kMenuModes, 54),
        Click("exit", kMenuMain, 11), Click("quit no", kMenuQuit, 91),
        // The idle shows, each left at its first page frame.
        Key("idle credits", plat::KEY_RETURN, onPage, 0),
        Key("idle hiscores", plat::KEY_RETURN, onPage, 0),
        // The same shows from the options page.
        Click("options", kMenuMain, 15), Click("hiscores", kMenuOptions, 12),
        Key("hiscores left", plat::KEY_RETURN, onPage, 0), Click("credits", kMenuOptions, 13),
        Key("credits left", plat::KEY_RETURN, onPage, 0), Click("options back", kMenuOptions, 46),
        // The profiles.
        Click("profiles", kMenuMain, 81),
        {"profiles cancel",
         [] {
             int x, y;
             return Here("profiles/") && profileLoader && profileLoader->state == 1 &&
                    CentreOf(profileLoader->listMenu->GetItem(2).get(), x, y);
         },
         [] {
             int x = 0, y = 0;
             CentreOf(profileLoader->listMenu->GetItem(2).get(), x, y);
             ClickAt(x, y);
         }},
        // The gallery and its free puzzle's size page.
        Click("gallery", kMenuMain, 14),
        GalleryClick("gallery puzzle", TGallery::kPlayPuzzle, 90),
        Click("size back", kMenuDifficulty, 54, "screens/gallery.cpp"),
        GalleryClick("gallery puzzle", TGallery::kPlayPuzzle, 60),
        // The smallest free puzzle, solved, through its tally back to the pictures.
        Click("size 6x5", kMenuDifficulty, 51, "screens/gallery.cpp"),
        {"puzzle solved", PuzzleInPlay, Solve, 60},
        GalleryClick("gallery back", TGallery::kBack, 60),
        // Endless: the selector, a board, its pause menu and help.
        Click("other modes", kMenuMain, 10), Click("endless", kMenuModes, 63), Click("play", kMenuSelector, 71),
        Key("pause", plat::KEY_ESCAPE, [] { return Here("modes/board_modes.cpp") && !PopupUp(); }, 90),
        Click("pause help", kMenuInGame, 25, "modes/pause_menu.cpp"),
        Key("help left", plat::KEY_ESCAPE, [] { return Here("story/"); }, 60),
        Click("to the title", kMenuInGame, 23, "modes/pause_menu.cpp"),
        // The game left is resumed, then lost: its tally, and back.
        Click("other modes", kMenuMain, 10), Click("endless", kMenuModes, 63), Click("resume", kMenuResume, 1),
        {"game over", BoardModeInPlay, [] { board->gameOverFlag = 1; }, 90},
        // Time attack the same way, ended by its clock.
        Click("other modes", kMenuMain, 10), Click("time attack", kMenuModes, 62), Click("play", kMenuSelector, 71),
        Key("pause", plat::KEY_ESCAPE, [] { return Here("modes/board_modes.cpp") && !PopupUp(); }, 90),
        Click("to the title", kMenuInGame, 23, "modes/pause_menu.cpp"),
        Click("other modes", kMenuMain, 10), Click("time attack", kMenuModes, 62), Click("resume", kMenuResume, 1),
        {"time out", BoardModeInPlay, [] { timeManager->startTime -= timeManager->limit; }, 90},
        // A new quest: story, help, the first board with its hints, the pause
        // menu, the won level's tally, the next story page and the map.
        Click("quest", kMenuMain, 61),
        Key("story left", plat::KEY_ESCAPE, [] { return Here("story/story_player.cpp"); }, 60),
        Key("help left", plat::KEY_ESCAPE, [] { return Here("story/tutorial_loops.cpp"); }, 60),
        Key("pause", plat::KEY_ESCAPE, BoardInPlay, 30),
        Key("resume", plat::KEY_ESCAPE, [] { return Here("modes/pause_menu.cpp"); }, 30),
        {"win", BoardInPlay,
         [] {
             for (size_t i = 0; i < magicSphere->sphereFill.size(); ++i)
                 magicSphere->sphereFill[i] = magicSphere->sphereCapacity[i];
         },
         30},
        // On from the map to a puzzle level: its fade, scramble and intro
        // hints, solved, its tally and picture; then a ring game to its tally.
        MapOnTo("to a puzzle level", 2),
        {"quest puzzle solved", PuzzleInPlay, Solve, 60},
        MapOnTo("to a ring level", 3),
        {"ring time up",
         [] { return Here("ring/ring_play.cpp") && ringGame->ringState == TRingGame::kPlay && !OwnPopupUp(); },
         [] { ringGame->ringState = TRingGame::kTimeUp; }, 60},
        {"the map", [] { return Here("map/"); }, [] {}, 0},
    };
}

// ---- the table ---------------------------------------------------------------------------------

void PrintTable(const std::string& stuck) {
    std::vector<double> intervals;
    for (size_t i = 1; i < g_frames.size(); ++i)
        intervals.push_back(static_cast<double>(g_frames[i].wallNs - g_frames[i - 1].wallNs) / 1e6);
    std::vector<double> sorted = intervals;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    std::printf("frames %zu, median frame %.1f ms%s%s\n", g_frames.size(), median, stuck.empty() ? "" : ", stuck at: ",
                stuck.c_str());
    for (int apart = 0; apart < 2; ++apart) {
        std::printf(apart ? "\nbehind a loading screen or from black:\n" : "\npage changes (gap over 50 ms marked *):\n");
        std::printf("  %8s  %-44s -> %-44s  %s  %s\n", "gap ms", "from", "to", "decoded/images/textures/fonts/sounds",
                    "[after the walk's step]");
        for (size_t i = 1; i < g_frames.size(); ++i) {
            const Frame &a = g_frames[i - 1], &b = g_frames[i];
            if (a.page == b.page || Apart(a) != (apart == 1)) continue;
            const double gap = static_cast<double>(b.wallNs - a.wallNs) / 1e6;
            std::printf("%s %8.1f  %-44s -> %-44s  %lld/%lld/%lld/%lld/%lld%s  [%s]\n", gap > 50 ? "*" : " ", gap,
                        a.page.c_str(), b.page.c_str(),
                        static_cast<long long>(b.work.picturesDecoded - a.work.picturesDecoded),
                        static_cast<long long>(b.work.imagesMade - a.work.imagesMade),
                        static_cast<long long>(b.work.texturesMade - a.work.texturesMade),
                        static_cast<long long>(b.work.fontsRasterised - a.work.fontsRasterised),
                        static_cast<long long>(b.work.soundsOpened - a.work.soundsOpened),
                        a.black ? " (from black)" : "", b.step.c_str());
        }
    }
    std::fflush(stdout);
}

}  // namespace

void RunPageWatch() {
    CreateNewProfile("ada");
    static int64_t start = WallNs();
    static std::string lastPage;
    static std::vector<int> aimed;
    pt::OnFlip([](int) {
        g_site = Site();
        const std::string page = PageOf(g_site);
        const double ms = static_cast<double>(WallNs() - start) / 1e6;
        // Where each page's buttons are, once, the first time it settles.
        if (Here("title/title_screen.cpp") && optionsWindow && !mouse->leaving() &&
            std::find(aimed.begin(), aimed.end(), optionsWindow->state) == aimed.end()) {
            int x, y;
            bool any = false;
            for (int code : {61, 10, 14, 15, 81, 11, 46, 12, 13, 54, 62, 63, 90, 91}) {
                if (!ButtonAt(code, x, y)) continue;
                std::printf("button %d at %d %d\n", code, x, y);
                any = true;
            }
            // The title's fade-in shows no window yet: its page is printed later.
            if (any) aimed.push_back(optionsWindow->state);
        }
        if (page != lastPage) std::printf("%10.1f ms  page %s\n", ms, page.c_str());
        lastPage = page;
        // What the frame's sample took, and the code the window answered.
        if (mouse && (mouse->leftHit != 0 || mouse->leftDown != 0))
            std::printf("%10.1f ms  sample hit %d down %d at %d %d%s\n", ms, mouse->leftHit, mouse->leftDown, mouse->x,
                        mouse->y, mouse->leaving() ? " (dropping)" : "");
        if (optionsWindow && optionsWindow->action != 0)
            std::printf("%10.1f ms  menu code %d\n", ms, optionsWindow->action);
        std::fflush(stdout);
    });
    for (;;) MainLoopPass();
}

void RunPageWalk() {
    CreateNewProfile("ada");
    // One revealed picture, for the gallery and its free puzzle.
    profile->SetList("revealedImages", {"gfx/slides/slide-03.jpg"}, 0);
    profile->SaveProfile();
    LoadProfile();

    static std::vector<Step> steps;
    static size_t next = 0;
    static int lastAct = 0;
    static std::string stuck;
    steps = Walk();
    plat::OnEnd([](bool) { PrintTable(stuck); });
    pt::OnFlip([](int n) {
        g_lastSite = g_site;
        g_site = Site();
        // The read-back's own time is left out of every stamp after it.
        static int64_t probing = 0;
        const int64_t at = WallNs();
        const bool black = PresentedBlack();
        g_frames.push_back({PageOf(g_site), at - probing, plat::WorkDone(), black, g_step});
        const size_t last = g_frames.size() - 1;
        g_onPage = last > 0 && g_frames[last - 1].page == g_frames[last].page ? g_onPage + 1 : 1;
        probing += WallNs() - at;
        int x = 0, y = 0;
        // Hints stand in the way everywhere: read and closed.
        if (n % 20 == 0 && (PopupUp() || OwnPopupUp()) && CentreOf(popupManager->okButton.get(), x, y)) ClickAt(x, y);
        // On through the tallies and the completed picture, and past the
        // story page after them.
        if (n % 25 == 0 && (Here("modes/scene.cpp") || Here("puzzle/puzzle_summary.cpp") ||
                            Here("puzzle/puzzle_transitions.cpp") || Here("ring/ring_summary.cpp")))
            ClickAt(790, 590);
        if (n % 50 == 0 && gameState == 2 && Here("story/story_player.cpp")) pt::TapKey(plat::KEY_ESCAPE);
        if (next >= steps.size()) {
            if (n - lastAct > 120) pt::RequestTerminate();
            return;
        }
        if (n - lastAct > 4000) {
            stuck = steps[next].name;
            pt::RequestTerminate();
            next = steps.size();
            return;
        }
        if (n - lastAct >= steps[next].after && steps[next].ready()) {
            steps[next].act();
            char named[80];
            std::snprintf(named, sizeof named, "%02zu %s", next + 1, steps[next].name.c_str());
            g_step = named;
            ++next;
            lastAct = n;
        }
    });
    for (;;) MainLoopPass();
}
