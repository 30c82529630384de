// Every game starts from its own pieces. The real game, started headless from
// its own start-up, plays one game to its end (a quest level won, a quest
// level left for the menu, one left while a spell holds the blocks frozen, an
// endless game over, a time-attack time-out, or a quest level left and then
// another player chosen), and then starts a saved game through the main
// loop: Continue of a quest, or the resume of an endless or time-attack game,
// each saved with a block in hand and without one. In the first frame of
// that game the block in hand and the queued one hold only runes and shapes
// its own level deals, and a block saved in hand is the one it gets back.
//
// Only the title screen is scripted (it answers Continue, or starts the
// endless and time-attack games as its menu would); the level runners, the
// pause menu and the tallies are the game's own, answered by clicks.
//
// Index: what a level deals · the frame hook · the saves · the rows · the test
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/board.h"
#include "config/bca.h"
#include "config/tsc_file.h"
#include "core/globals.h"
#include "core/helpers.h"
#include "level/level.h"
#include "level/sequencer.h"
#include "level/spheres.h"
#include "main/startup.h"
#include "modes/board_modes.h"
#include "modes/pause_menu.h"
#include "modes/popup_manager.h"
#include "pieces/blocks.h"
#include "platform/rng.h"
#include "platform/text.h"
#include "profiles/profile_manager.h"
#include "profiles/quest_save.h"
#include "screens/options_window.h"
#include "title/title_screen.h"
#include "button_aim.h"
#include "game_test_util.h"

namespace {

namespace pt = plat::testing;
namespace fs = std::filesystem;

// The games played before: levels whose runes and shapes reach well past
// those of the saved games' levels, so a block of theirs left in memory is
// one the saved game's level never deals.
constexpr int kQuestLevelBefore = 57;
constexpr const char* kEndlessBefore = "endless_08.tsc";
constexpr const char* kTimeBefore = "timed_08.tsc";
// The saved games.
constexpr int kSavedQuestLevel = 0;
constexpr const char* kSavedQuestFile = "level_00.tsc";
constexpr const char* kSavedEndless = "endless_01.tsc";
constexpr const char* kSavedTime = "timed_01.tsc";

// ---- what a level deals ------------------------------------------------------------------

struct Deals {
    std::set<int> runes;
    std::vector<TBlockGrid> shapes;  // 1 on each occupied cell

    // Whether the level could have dealt this block, as it lies when dealt.
    bool Could(const TBlock& b) const {
        TBlockGrid taken{};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                if (b.cells[i][j] == 0) continue;
                if (!runes.count(b.cells[i][j])) return false;
                taken[i][j] = 1;
            }
        for (const TBlockGrid& s : shapes)
            if (s == taken) return true;
        return false;
    }
};

// Read from the level file itself, not from what the game made of it.
Deals LevelDeals(const std::string& file) {
    Deals d;
    const TTSCFilePtr f = CreateTSCFile();
    LoadTSCFileBB(f, "data/razod_levels.bca", file);
    for (const std::string& id : splitString(GetTSCStringKey(f, "Settings::Level", "AvailableRazod", 0), " "))
        if (!id.empty()) d.runes.insert(plat::ToInt(id));
    for (const std::string& id : splitString(GetTSCStringKey(f, "Settings::Level", "AvailableBlocks", 0), " ")) {
        const TBlockPtr shape = id.empty() ? nullptr : blocks->_findBlockByID(id);
        if (!shape) continue;
        TBlockGrid g{};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) g[i][j] = shape->cells[i][j] != 0 ? 1 : 0;
        d.shapes.push_back(g);
    }
    return d;
}

std::string Describe(const TBlockPtr& b) {
    if (!b) return "none";
    std::string s;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) s += b->cells[i][j] == 0 ? '.' : static_cast<char>('0' + b->cells[i][j] % 10);
        s += j < 3 ? "/" : "";
    }
    return s;
}

// ---- the frame hook ----------------------------------------------------------------------

enum class Before { kQuestWon, kQuestLeft, kQuestLeftFrozen, kEndlessOver, kTimeOut, kPlayerChange };
enum class Mode { kQuest, kEndless, kTime };

// Thrown from the frame hook once the starting game has shown its first
// frame: everything to look at is in memory then.
struct StartShown {};

struct Hook {
    enum class Phase { kIdle, kBefore, kStart } phase = Phase::kIdle;
    Before before = Before::kQuestLeft;
    bool acted = false;
    int lastClick = 0;
    int waited = 0;
    int mapsToPass = 0;  // maps that go on to the next level; after them a map goes back to the title
    TBlockPtr held, queued;  // as the starting game's first frame shows them
};
Hook g_hook;

void ClickAt(int x, int y) {
    pt::SetMouse(x, y);
    pt::ClickMouse(plat::MOUSE_LEFT);
}

bool InPlay(const std::string& site) {
    return site.find("modes/quest_loop.cpp") != std::string::npos ||
           site.find("modes/board_modes.cpp") != std::string::npos;
}

void OnFlip(int n) {
    Hook& h = g_hook;
    const std::string site = pt::FlipSite();
    if (h.phase == Hook::Phase::kStart) {
        if (!InPlay(site)) return;
        // A freeze left running holds the first block of a game saved
        // without one back for its last second or two.
        if (!blocks->heldBlock && ++h.waited < 600) return;
        h.held = blocks->heldBlock ? std::make_shared<TBlock>(*blocks->heldBlock) : nullptr;
        h.queued = blocks->nextBlock ? std::make_shared<TBlock>(*blocks->nextBlock) : nullptr;
        throw StartShown{};
    }
    if (h.phase != Hook::Phase::kBefore) return;
    // The pause menu was opened to leave; a tally waits for a click.
    if (n - h.lastClick >= 12) {
        int x = 0, y = 0;
        if (optionsWindow && optionsWindow->state == kMenuInGame &&
            quill_test::ButtonAt(TInGameMenu::kMainMenu, x, y)) {
            ClickAt(x, y);
            h.lastClick = n;
            return;
        }
        if (level && level->summaryStage >= 7 && level->summaryDone == 0) {
            ClickAt(790, 590);
            h.lastClick = n;
            return;
        }
        // A fresh quest level's hint popups wait for their OK.
        const TAnimButtonPtr& ok = popupManager->okButton;
        if (site.find("modes/popup_manager.cpp") != std::string::npos && !popupManager->popups->IsEmpty() && ok &&
            ok->area) {
            ClickAt(static_cast<int>(ok->area->Left()) + 10, static_cast<int>(ok->area->Top()) + 10);
            h.lastClick = n;
            return;
        }
    }
    if (h.acted || !InPlay(site) || !blocks->heldBlock || board->alpha != 1.0f) return;
    h.acted = true;
    switch (h.before) {
        case Before::kQuestWon:
            for (size_t i = 0; i < magicSphere->sphereFill.size(); ++i)
                magicSphere->sphereFill[i] = magicSphere->sphereCapacity[i];
            break;
        case Before::kQuestLeftFrozen:
            // A block just dropped set a spell off: nothing in hand, and
            // the blocks frozen while the spell holds them.
            blocks->heldBlock = nullptr;
            blocks->Freze(2000);
            pt::TapKey(plat::KEY_ESCAPE);
            break;
        case Before::kQuestLeft:
        case Before::kPlayerChange:
            pt::TapKey(plat::KEY_ESCAPE);
            break;
        case Before::kEndlessOver:
            board->gameOverFlag = 1;
            break;
        case Before::kTimeOut:
            pt::AdvanceTime(61000);
            break;
    }
}

// One turn of the main loop with a title that answers `title`.
void Pass(std::function<int()> title) {
    mainLoopScreens.title = std::move(title);
    MainLoopPass();
}

// ---- the saves ---------------------------------------------------------------------------

class OwnPieces : public GameTest {
protected:
    void TearDown() override {
        pt::OnFlip(nullptr);
        mainLoopScreens = TMainLoopScreens{};
        gameState = quit = menuQuit = readFromProfile = saveToProfile = 0;
        GameTest::TearDown();
    }

    std::string Kept(const std::string& name) const { return home_ + "/kept/" + name + ".dat"; }
    static std::string PlayerFile(const std::string& name) { return profile->PathOf(name); }

    // The player `name` with the file kept as `kept`, chosen as the
    // profile page chooses a player.
    void Become(const std::string& name, const std::string& kept) {
        fs::copy_file(Kept(kept), PlayerFile(name), fs::copy_options::overwrite_existing);
        profile->UpdateList();
        ASSERT_EQ(profile->SelectProfile(name), 1);
        LoadProfile();
    }
    void Keep(const std::string& name, const std::string& as) {
        fs::create_directories(home_ + "/kept");
        fs::copy_file(PlayerFile(name), Kept(as), fs::copy_options::overwrite_existing);
    }

    // A profile holding a quest saved at its first level and an endless and
    // a time-attack game saved, each by the game's own saves, with the block
    // dealt in hand or with none.
    void MakeSaves(bool held) {
        Become("ada", "new");
        ASSERT_EQ(sequencer->TryStart(kSavedQuestLevel), 1);
        ASSERT_EQ(sequencer->setupLevel(), 1);
        // The level made afresh, as its runner deals it.
        blocks->buildNextBlock();
        blocks->buildNextBlock();
        Hand(held, savedHeld_[0]);
        gameState = 1;
        SaveQuestGame();
        const TBoardModePlay::Mode modes[] = {TBoardModePlay::kEndless, TBoardModePlay::kTimeAttack};
        const char* files[] = {kSavedEndless, kSavedTime};
        for (int m = 0; m < 2; ++m) {
            TBoardModePlay play(modes[m]);
            ASSERT_EQ(play.Start(files[m]), TBoardModePlay::kGoOn);
            Hand(held, savedHeld_[m + 1]);
            play.SaveGame();
        }
        Keep("ada", held ? "held" : "none");
    }
    static void Hand(bool held, TBlockPtr& saved) {
        if (!held) blocks->heldBlock = nullptr;
        saved = blocks->heldBlock ? std::make_shared<TBlock>(*blocks->heldBlock) : nullptr;
    }

    // ---- the rows ------------------------------------------------------------------------

    // The game before, played to its end by the player "ada".
    void PlayBefore(Before before) {
        g_hook = Hook{};
        g_hook.before = before;
        g_hook.phase = Hook::Phase::kBefore;
        switch (before) {
            case Before::kQuestWon:
            case Before::kQuestLeft:
            case Before::kQuestLeftFrozen:
            case Before::kPlayerChange:
                // Continue from the map of the level before it, which goes
                // on: the level starts afresh and deals its own first block,
                // whatever a resumed game would load.
                Become("ada", "new");
                profile->SetNumber("level", kQuestLevelBefore - 1, 0);
                profile->SetNumber("gameState", 2, 1);
                g_hook.mapsToPass = 1;
                Pass([] { return static_cast<int>(TTitleScreen::kContinueQuest); });
                EXPECT_EQ(g_hook.mapsToPass, 0) << "the map before the level was never shown";
                EXPECT_EQ(sequencer->currentLevel, kQuestLevelBefore);
                break;
            case Before::kEndlessOver:
                Become("ada", "new");
                Pass([] {
                    goEndless(kEndlessBefore);
                    return static_cast<int>(TTitleScreen::kNone);
                });
                break;
            case Before::kTimeOut:
                Become("ada", "new");
                Pass([] {
                    goTimeAtack(kTimeBefore);
                    return static_cast<int>(TTitleScreen::kNone);
                });
                break;
        }
        EXPECT_TRUE(g_hook.acted) << "the game before was never played";
        g_hook.phase = Hook::Phase::kIdle;
    }

    // The saved game of `mode` started through the main loop, up to its
    // first frame: false when it never got there.
    static bool StartSaved(Mode mode) {
        g_hook.phase = Hook::Phase::kStart;
        g_hook.waited = 0;
        bool shown = false;
        try {
            Pass([mode] {
                if (mode == Mode::kEndless) goEndless("");
                if (mode == Mode::kTime) goTimeAtack("");
                return static_cast<int>(mode == Mode::kQuest ? TTitleScreen::kContinueQuest : TTitleScreen::kNone);
            });
        } catch (const StartShown&) {
            shown = true;
        }
        g_hook.phase = Hook::Phase::kIdle;
        return shown;
    }

    TBlockPtr savedHeld_[3];  // quest, endless, time attack
};

// ---- the test ------------------------------------------------------------------------------

TEST_F(OwnPieces, EveryResumedGameHoldsOnlyBlocksItsOwnLevelDeals) {
    struct BeforeCase {
        Before before;
        const char* what;
        bool leavesABlock;  // whether memory keeps a block in hand after it (a won level banks it)
    } befores[] = {
        {Before::kQuestWon, "a quest level won", false},
        {Before::kQuestLeft, "a quest level left for the menu", true},
        {Before::kQuestLeftFrozen, "a quest level left during a spell's freeze", false},
        {Before::kEndlessOver, "an endless game over", true},
        {Before::kTimeOut, "a time-attack time-out", true},
        {Before::kPlayerChange, "a quest level left, then another player", true},
    };
    struct NextCase {
        Mode mode;
        bool held;
        const char* what;
    } nexts[] = {
        {Mode::kQuest, true, "Continue of a quest saved with a block in hand"},
        {Mode::kQuest, false, "Continue of a quest saved with none"},
        {Mode::kEndless, true, "an endless game resumed with a block in hand"},
        {Mode::kEndless, false, "an endless game resumed with none"},
        {Mode::kTime, true, "a time-attack game resumed with a block in hand"},
        {Mode::kTime, false, "a time-attack game resumed with none"},
    };

    const int status = plat::RunGame(0, nullptr, [&] {
        CreateGlobals();
        StartUp();
        pt::RecordDraws(false);
        ASSERT_EQ(CreateNewProfile("ada"), 1);
        Keep("ada", "new");
        mainLoopScreens.story = [](int, int) {};
        mainLoopScreens.bossTutorial = [] {};
        mainLoopScreens.map = [](int) {
            if (g_hook.mapsToPass == 0) return 1;
            --g_hook.mapsToPass;
            return 0;
        };
        MakeSaves(true);
        MakeSaves(false);
        pt::OnFlip(OnFlip);

        const Deals deals[] = {LevelDeals(kSavedQuestFile), LevelDeals(kSavedEndless), LevelDeals(kSavedTime)};
        for (const BeforeCase& b : befores) {
            for (const NextCase& n : nexts) {
                SCOPED_TRACE(std::string(b.what) + ", then " + n.what);
                const Deals& own = deals[static_cast<int>(n.mode)];
                // The game before, played again on other deals until it
                // leaves a block in hand this level never deals: only then
                // can the row tell that block from the level's own.
                TBlockPtr left;
                for (int seed = 1; seed <= 8; ++seed) {
                    plat::SeedRnd(seed);
                    PlayBefore(b.before);
                    left = blocks->heldBlock;
                    if (!b.leavesABlock || (left && !own.Could(*left))) break;
                }
                if (b.leavesABlock) {
                    if (!left || own.Could(*left)) {
                        ADD_FAILURE() << "no game before left a foreign block in hand: " << Describe(left);
                        continue;
                    }
                } else {
                    EXPECT_FALSE(left) << "left with nothing in hand";
                }

                Become(b.before == Before::kPlayerChange ? "bea" : "ada", n.held ? "held" : "none");
                if (!StartSaved(n.mode)) {
                    ADD_FAILURE() << "the saved game never showed a frame";
                    continue;
                }
                const TBlockPtr& held = g_hook.held;
                const TBlockPtr& queued = g_hook.queued;
                EXPECT_TRUE(held && own.Could(*held))
                    << "held " << Describe(held) << "; the game before left " << Describe(left);
                EXPECT_TRUE(queued && own.Could(*queued)) << "queued " << Describe(queued);
                const TBlockPtr& saved = savedHeld_[static_cast<int>(n.mode)];
                if (n.held && held && saved) {
                    EXPECT_EQ(held->cells, saved->cells) << "the block saved in hand comes back";
                    EXPECT_EQ(held->colors, saved->colors);
                }
            }
        }
        plat::End();
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
