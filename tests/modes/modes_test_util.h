// A play world for the loops, the pause menu and the popups: the level
// world of the level tests plus the popup manager with small pictures of
// its own, the frame timer, and fakes behind the links to the profile, the
// hiscores, the menu window and the options' save.
#pragma once
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "board/board_rules.h"
#include "board/stones.h"
#include "config/bca.h"
#include "core/delta_time.h"
#include "core/globals.h"
#include "core/options.h"
#include "core/sound.h"
#include "level/captions.h"
#include "level/level_test_util.h"
#include "modes/board_modes.h"
#include "modes/mode_links.h"
#include "modes/pause_menu.h"
#include "modes/popup_manager.h"
#include "modes/quest_loop.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "platform/time.h"
#include "spells/ring_emitter.h"
#include "spells/spells.h"
#include "spells/volcano.h"
#include "ui/comet.h"
#include "ui/spark.h"

// The quest's levels: 0 is won by filling one sphere of colour 1 with six
// runes; 1 has ten cells, eight taken, so a bar soon fits nowhere; 2 is an
// open board dealt single runes, for the endless and time-attack games.
inline const char* kModeSequence = R"(
Sequence{ FirstLevel=0 LastLevel=1
  Level0{ FileName='win.tsc' Type=1 }
  Level1{ FileName='stuck.tsc' Type=1 }
}
)";

// Counts the saves of the options (and, through them, of the quest game).
class CountingOptions : public TOptions {
public:
    int saves = 0;
    int gameSaves = 0;
    int Save() override {
        ++saves;
        if (saveToProfile != 0) ++gameSaves;
        return 0;
    }
};

// The menu window as the pause menu drives it: its page, and the action the
// script gives for each of its updates (0 none).
struct FakeMenuWindow {
    int page = -1;
    std::vector<std::tuple<int, int>> pages;  // SetState: page, refade
    std::function<int(int update)> script;
    int updates = 0;
    int draws = 0;
    int frees = 0;
    TAudioStreamPtr music;
    int returnState = -1;
};

// A block left queued before a game is resumed: its cells (column, row) and
// runes, whether the save held a block, and whether the resumed level could
// have dealt it, so that it is kept.
struct QueuedBlockCase {
    const char* what;
    std::vector<std::pair<int, int>> cells;
    std::vector<int> queued;
    bool heldSaved;
    bool kept;
};

class ModesTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        InstallModeLinks();
        WriteSettings({{"sequencer.tsc", kModeSequence}});
        const std::string win = LevelText({{"Number", "0"}, {"GoalType", "1"}, {"CopySpellsFromRMG", "0"},
                                           {"PetrifyTime", "60000"}, {"Time", "0"}, {"AvailableRazod", "'1 2'"},
                                           {"AvailableBlocks", "'3'"}, {"SpheresColors", "'1 0 0 0 0'"},
                                           {"SpheresCapacities", "'6 0 0 0 0'"}},
                                          {"1 1 1 1 1", "1 1 1 1 1", "1 1 1 1 1"});
        const std::string stuck = LevelText({{"Number", "1"}, {"GoalType", "2"}, {"CopySpellsFromRMG", "0"},
                                             {"PetrifyTime", "60000"}, {"Time", "0"}, {"AvailableRazod", "'1 2'"},
                                             {"AvailableBlocks", "'3'"}, {"SpheresColors", "'0 0 0 0 0'"}},
                                            {"1 1 1 1 1", "1 1 1 1 1"}, {"1 2 1 2 1", "2 1 2 0 0"});
        const std::string open = LevelText({{"Number", "2"}, {"GoalType", "2"}, {"CopySpellsFromRMG", "0"},
                                            {"PetrifyTime", "60000"}, {"Time", "30"}, {"AvailableRazod", "'1 2 3 4'"},
                                            {"AvailableBlocks", "'1'"}, {"SpheresColors", "'1 2 0 0 0'"},
                                            {"SpheresCapacities", "'9 9 0 0 0'"}},
                                           {"1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1",
                                            "1 1 1 1 1 1", "1 1 1 1 1 1"});
        WriteLevels({{"win.tsc", win}, {"stuck.tsc", stuck}, {"open.tsc", open}});
        for (int n = 1; n <= 3; ++n) WriteJpeg("gfx/bg/deski/deska-" + std::to_string(n) + ".jpg", 480, 480, 60, 50, 40);
        WritePopupPictures();
        WritePopups(PopupGroup("Elsewhere", 99, "BEGIN_LEVEL"));

        popupManager = std::make_shared<TPopupManager>();
        popupManager->Load();
        deltaTime = TDeltaTime::Create(60);
        testOptions = std::make_shared<CountingOptions>();
        options = testOptions;
        ClearLists();
        InstallFakes();
        quit = 0;
        gameState = 1;
        saveToProfile = 0;
    }
    void TearDown() override {
        plat::testing::OnFlip(nullptr);
        ClearLists();
        modeLinks = TModeLinks{};
        levelLinks = TLevelLinks{};
        popupManager.reset();
        if (deltaTime) deltaTime->Destroy();
        deltaTime.reset();
        quit = 0;
        saveToProfile = 0;
        LevelTest::TearDown();
    }

public:
    static void ClearLists() {
        stonesList->Clear();
        cometList->Clear();
        volcanoList->Clear();
        ringEmiterList->Clear();
        soundQueue->Clear();
        TCaptions::destroyAll();
        TSpark::destroyAll();
    }

    static void WritePopupPictures() {
        WritePicture("gfx/info/ok.png", 112, 30);
        WritePicture("gfx/info/panel.png", 240, 200);
        WritePicture("gfx/info/icon.png", 30, 30);
        WritePicture("gfx/gui/lose3.png", 300, 250);
        WritePicture("gfx/gui/lose3_03.png", 164, 44);
        WritePicture("gfx/gui/lose3_05.png", 164, 44);
        WritePicture("gfx/gui/no-more-movies.png", 200, 40);
        WritePicture("gfx/gui/time_out.png", 180, 40);
    }
    // data/popups.bca with the given "info.tsc".
    static void WritePopups(const std::string& info) {
        plat::CreateDir("data", true);
        ASSERT_TRUE(plat::SaveText("data/popups.bca", bca::PackArchive({{"info.tsc", info}})));
    }
    // One popup group on the 240 x 200 panel at (280, 150).
    static std::string PopupGroup(const std::string& name, int levelNumber, const std::string& event,
                                  int condition = 0, const std::string& extra = "") {
        return name + "{ Level=" + std::to_string(levelNumber) + " Image='gfx/info/panel.png' X=280 Y=150 Event='" +
               event + "' Lines=2 Line1='first line' Line2='second' Condition=" + std::to_string(condition) +
               " Spell=0 ButtonY=-1 TextY=-1 " + extra + "}\n";
    }

    // The quest driver's set-up of level n: its file, pictures and popups.
    static void SetUpLevel(int n) {
        ASSERT_EQ(sequencer->TryStart(n), 1);
        ASSERT_EQ(sequencer->setupLevel(), 1);
    }

    // The held block: a bar of three runes, or one rune.
    static void Deal(std::vector<int> runes) {
        auto b = std::make_shared<TBlock>();
        b->id = runes.size() == 1 ? "1" : "3";
        for (size_t i = 0; i < runes.size(); ++i) {
            b->cells[i][0] = runes[i];
            b->colors[i][0] = razod->getRuneColor(std::to_string(runes[i]));
        }
        blocks->heldBlock = b;
        blocks->curRotation = blocks->targetRotation = 0;
        blocks->turnProgress = 0;
        blocks->blockReady = 1;
        blocks->blockChanged = 1;
    }
    // A dealt block with the given runes on the given cells (column, row).
    static TBlockPtr Dealt(const std::vector<std::pair<int, int>>& cells, const std::vector<int>& runes) {
        auto b = std::make_shared<TBlock>();
        for (size_t k = 0; k < cells.size(); ++k) {
            b->cells[cells[k].first][cells[k].second] = runes[k];
            b->colors[cells[k].first][cells[k].second] = razod->getRuneColor(std::to_string(runes[k]));
        }
        return b;
    }
    // Whether a block holds only the given runes, on cells that make one of the given shapes.
    static bool HoldsOnly(const TBlockPtr& b, const std::vector<int>& runes,
                          const std::vector<std::vector<std::pair<int, int>>>& shapes) {
        if (!b) return false;
        std::vector<std::pair<int, int>> taken;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                if (b->cells[i][j] == 0) continue;
                if (std::find(runes.begin(), runes.end(), b->cells[i][j]) == runes.end()) return false;
                taken.emplace_back(i, j);
            }
        for (auto shape : shapes) {
            std::sort(shape.begin(), shape.end());
            if (shape == taken) return true;
        }
        return false;
    }
    // The pointer over board cell (x, y) and a left click there, for the next frame.
    static void ClickCell(int x, int y) {
        plat::testing::SetMouse(board->originX + x * board->cellSize + 5, board->originY + y * board->cellSize + 5);
        plat::testing::ClickMouse(plat::MOUSE_LEFT);
    }
    // The ways a player turns the held block, each as a player gives it, with
    // the frames (of the loop's own, at delta 1) in which a quarter starts:
    // the block turns every frame the right button is held, a quarter after
    // the other, and a tap acts as one frame of holding. A request during a
    // running quarter asks for its target again and is not heard.
    struct TurnCase {
        const char* name;
        std::function<void(int)> input;  // given before frame n is sampled
        int frames;                      // frames of input; then 40 more without
        std::vector<int> starts;
    };
    static std::vector<TurnCase> TurnCases() {
        namespace pt = plat::testing;
        const int right = plat::MOUSE_RIGHT, left = plat::MOUSE_LEFT;
        const auto heldFor = [=](int button, int key, int frames) {
            return [=](int n) {
                if (n == 0) {
                    if (key != 0) pt::PressKey(key);
                    pt::PressMouse(button);
                }
                if (n == frames) {
                    pt::ReleaseMouse(button);
                    if (key != 0) pt::ReleaseKey(key);
                }
            };
        };
        const auto tapsAt = [=](std::vector<int> at, std::function<void()> tap) {
            return [=](int n) {
                for (int f : at)
                    if (f == n) tap();
            };
        };
        const auto rightTap = [=] { pt::ClickMouse(right); };
        // A left tap with the key held down across the frame's sample.
        const auto modifiedTap = [=](int key) {
            return [=](int n) {
                if (n == 0) {
                    pt::PressKey(key);
                    pt::ClickMouse(left);
                }
                if (n == 1) pt::ReleaseKey(key);
            };
        };
        return {
            {"a bare right tap", tapsAt({0}, rightTap), 1, {0}},
            {"two right taps within one turn", tapsAt({0, 6}, rightTap), 7, {0}},
            {"two right taps in one frame", tapsAt({0, 0}, rightTap), 1, {0}},
            {"a right tap after the turn of the one before", tapsAt({0, 15}, rightTap), 16, {0, 15}},
            {"the right button held 60 frames", heldFor(right, 0, 60), 61, {0, 15, 30, 45}},
            {"a Space hit", tapsAt({0}, [] { pt::TapKey(plat::KEY_SPACE); }), 1, {0}},
            {"Space held a second turns for its hit alone",
             [](int n) {
                 if (n == 0) pt::PressKey(plat::KEY_SPACE);
                 if (n == 60) pt::ReleaseKey(plat::KEY_SPACE);
             },
             61, {0}},
            {"a left Control tap", modifiedTap(plat::KEY_LCONTROL), 2, {0}},
            {"a short left Control click, under a turn", heldFor(left, plat::KEY_LCONTROL, 8), 9, {0}},
            {"a left Control click held 40 frames", heldFor(left, plat::KEY_LCONTROL, 40), 41, {0, 15, 30}},
            {"a left Shift click held 20 frames", heldFor(left, plat::KEY_LSHIFT, 20), 21, {0, 15}},
            {"a left Option tap", modifiedTap(plat::KEY_LALT), 2, {0}},
        };
    }
    // Each way, with the pointer over the board where a plain click would
    // drop the block: the quarters start in the frames the case names, each
    // heard as it starts, and nothing is dropped.
    template <class Loop>
    static void ExpectTurnsWhileTheRightButtonIsHeld(Loop& loop) {
        // Delta 1 for the turn: the pacing's frames last 16 or 17 ms, and
        // with 16 ms a frame both step the turn by a whole 6 degrees.
        deltaTime->SetFPS(62.5f);
        options->soundVol = 1.0f;
        blocks->rotateSound = std::make_shared<plat::Sound>();
        blocks->rotateSound->samples.assign(44100 * 2, 1000);
        for (const TurnCase& c : TurnCases()) {
            SCOPED_TRACE(c.name);
            Deal({1, 2, 1});
            const auto dealt = blocks->heldBlock;
            plat::testing::SetMouse(board->originX + 2 * board->cellSize + 5, board->originY + 2 * board->cellSize + 5);
            loop.Frame();
            std::vector<int> starts;
            int sounds = 0;
            for (int n = 0; n < c.frames + 40; ++n) {
                if (n < c.frames) c.input(n);
                const bool resting = blocks->targetRotation == blocks->curRotation;
                const plat::ChannelPtr heard = blocks->rotateChannel;
                loop.Frame();
                if (resting && blocks->targetRotation != blocks->curRotation) starts.push_back(n);
                if (blocks->rotateChannel != heard) ++sounds;
            }
            EXPECT_EQ(starts, c.starts);
            EXPECT_EQ(sounds, static_cast<int>(c.starts.size())) << "each quarter heard once, as it starts";
            EXPECT_EQ(blocks->curRotation, static_cast<int>(c.starts.size()) % 4);
            EXPECT_EQ(blocks->targetRotation, blocks->curRotation);
            EXPECT_EQ(blocks->heldBlock, dealt) << "nothing was dropped";
        }
        deltaTime->SetFPS(60.0f);
    }
    // Quick presses within one turn (a quarter takes a quarter of a second)
    // ask for that quarter again: only a press after the turn has ended
    // turns the block on.
    struct QuickPresses {
        const char* name;
        std::function<void()> press;  // one press, given between two frames
        int gapMs;                    // from one press to the next; 0: all in one frame
        int presses;
        int quarters;
    };
    static std::vector<QuickPresses> QuickPressCases() {
        namespace pt = plat::testing;
        const auto right = [] { pt::ClickMouse(plat::MOUSE_RIGHT); };
        return {
            {"two right taps 100 ms apart", right, 100, 2, 1},
            {"three right taps 100 ms apart", right, 100, 3, 1},
            {"five right taps 60 ms apart, past the first turn", right, 60, 5, 2},
            {"two right taps in one frame", right, 0, 2, 1},
            {"two right taps 300 ms apart, the second after the turn", right, 300, 2, 2},
            {"two Space taps 100 ms apart", [] { pt::TapKey(plat::KEY_SPACE); }, 100, 2, 1},
            {"two Control taps 100 ms apart",
             [] {
                 pt::PressKey(plat::KEY_LCONTROL);
                 pt::ClickMouse(plat::MOUSE_LEFT);
             },
             100, 2, 1},
        };
    }
    template <class Loop>
    static void ExpectAQuarterForEveryTurnQuickPressesFallIn(Loop& loop) {
        for (const QuickPresses& c : QuickPressCases()) {
            SCOPED_TRACE(c.name);
            Deal({1, 2, 1});
            const auto dealt = blocks->heldBlock;
            plat::testing::SetMouse(board->originX + 2 * board->cellSize + 5, board->originY + 2 * board->cellSize + 5);
            loop.Frame();
            int quarters = 0;
            int last = blocks->curRotation;
            const auto frame = [&] {
                loop.Frame();
                if (blocks->curRotation == last) return;
                EXPECT_EQ(blocks->curRotation, (last + 1) % 4) << "one quarter at a time";
                last = blocks->curRotation;
                ++quarters;
            };
            for (int n = 0; n < c.presses; ++n) {
                c.press();
                if (c.gapMs == 0 && n + 1 < c.presses) continue;
                const int64_t pressedAt = plat::MilliSecs64();
                frame();
                while (n + 1 < c.presses && plat::MilliSecs64() - pressedAt < c.gapMs) frame();
            }
            plat::testing::ReleaseKey(plat::KEY_LCONTROL);
            for (int i = 0; i < 30 * c.presses; ++i) frame();  // every turn ends
            EXPECT_EQ(quarters, c.quarters);
            EXPECT_EQ(blocks->curRotation, c.quarters % 4);
            EXPECT_EQ(blocks->targetRotation, blocks->curRotation);
            EXPECT_EQ(blocks->turnProgress, 0);
            EXPECT_EQ(blocks->heldBlock, dealt) << "nothing was dropped";
        }
    }
    // A tap on the score panel's Menu button made in the frame the pointer
    // gets there, from wherever it was.
    template <class Loop>
    static void TapMenuAsThePointerArrives(Loop& loop) {
        plat::testing::SetMouse(10, 10);
        loop.Frame();
        plat::testing::SetMouse(points->x + 60, points->y + 200);
        plat::testing::ClickMouse(plat::MOUSE_LEFT);
        loop.Frame();
    }

    // Frames of a step-driven loop until the board has faded in.
    template <class Loop>
    static void UntilShown(Loop& loop) {
        for (int i = 0; i < 100 && board->alpha < 1.0f; ++i) loop.Frame();
        ASSERT_EQ(board->alpha, 1.0f);
    }
    // Clicks through the tally panel once it waits for a click.
    static void ClickThroughTallies() {
        plat::testing::OnFlip([](int) {
            if (level && level->summaryStage >= 7) plat::testing::ClickMouse(plat::MOUSE_LEFT);
        });
    }

    void InstallFakes() {
        modeLinks = TModeLinks{};
        modeLinks.getNumber = [this](const std::string& k) {
            auto it = profileValues.find(k);
            return it == profileValues.end() ? 0.0f : plat::ToFloat(it->second);
        };
        modeLinks.getString = [this](const std::string& k) {
            auto it = profileValues.find(k);
            return it == profileValues.end() ? std::string() : it->second;
        };
        modeLinks.setNumber = [this](const std::string& k, float v, int now) {
            profileValues[k] = std::to_string(static_cast<int>(v));
            profileWrites.emplace_back(k, now);
        };
        modeLinks.setString = [this](const std::string& k, const std::string& v, int now) {
            profileValues[k] = v;
            profileWrites.emplace_back(k, now);
        };
        modeLinks.profileName = [] { return std::string("Ada"); };
        modeLinks.saveGame = [this](const std::string& prefix) { gameSaves.push_back(prefix); };
        modeLinks.loadGame = [this](const std::string& prefix) { gameLoads.push_back(prefix); };
        modeLinks.addHiscore = [this](const std::string& name, int score, int gameId, int typeId,
                                      const std::string&, const std::string& helpVar) {
            hiscores.push_back({name, score, gameId, typeId, helpVar});
        };
        modeLinks.bestScore = [this](int typeId, const std::string& helpVar) {
            int best = 0;
            for (const auto& h : hiscores)
                if (h.typeId == typeId && h.helpVar == helpVar && h.score > best) best = h.score;
            return best;
        };
        modeLinks.addSelectorLevel = [this](const std::string& name) {
            selectorLevels.push_back(name);
            return 1;
        };
        modeLinks.menuSetState = [this](int page, int refade, int, int) {
            menu.page = page;
            menu.pages.emplace_back(page, refade);
        };
        modeLinks.menuUpdate = [this] {
            const int n = menu.updates++;
            return menu.script ? menu.script(n) : 0;
        };
        modeLinks.menuDraw = [this] { ++menu.draws; };
        modeLinks.menuState = [this] { return menu.page; };
        modeLinks.menuFreeState = [this] { ++menu.frees; };
        modeLinks.menuAttach = [this](const TAudioStreamPtr& music, int returnState) {
            menu.music = music;
            menu.returnState = returnState;
        };
    }
    // The pause menu answers with this action on its given update (from 0).
    void MenuAnswers(int action, int onUpdate = 2) {
        menu.updates = 0;
        menu.script = [action, onUpdate](int n) { return n == onUpdate ? action : 0; };
    }

    struct Hiscore {
        std::string name;
        int score, gameId, typeId;
        std::string helpVar;
    };
    std::map<std::string, std::string> profileValues;
    std::vector<std::pair<std::string, int>> profileWrites;
    std::vector<std::string> gameSaves, gameLoads, selectorLevels;
    std::vector<Hiscore> hiscores;
    FakeMenuWindow menu;
    std::shared_ptr<CountingOptions> testOptions;
};
