// Whole puzzles through the play loop, driven frame by frame by scripted
// clicks: solved to the tally and the completion picture, left for the menu
// and resumed, a bad saved order, the ways out through the pause menu, a
// close request during the tally or the completion picture, the debug skip
// and the free puzzle of the gallery.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

#include "level/level_links.h"
#include "tests/main/bot_puzzle.h"
#include "modes/popup_manager.h"
#include "platform/app.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_screen.h"
#include "profiles/saved_game.h"
#include "puzzle_test_util.h"
#include "spells/spells.h"
#include "support/edge_taps.h"
#include "ui/font.h"

namespace {

namespace pt = plat::testing;

class PlayPuzzle : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        const std::string folder = dir_ + "/profiles";
        ASSERT_TRUE(plat::CreateDir(folder, true));
        profile = TProfileManager::CreateWithPortal(folder, "dat", "Velmora");
        ASSERT_EQ(profile->NewProfile("Ada"), 1);
        points->pointsTotal = 1000;
        levelLinks.loadPuzzle("pz.tsc");  // 3 x 2, start hint on pieces 0 and 5
        puzzle->tally = {};
    }
    void TearDown() override {
        profile.reset();
        PuzzleTest::TearDown();
    }

    // Plays like a person (the bot's puzzle hand): clicks pieces home, then
    // on through the tally and the completion picture. `extra` runs first
    // on every frame.
    void Solve(std::function<void()> extra = nullptr) {
        solver = quill_bot::PuzzleSolver{};
        pt::OnFlip([this, extra](int flip) {
            if (++flips > 20000) pt::RequestTerminate();  // a loop that never ends fails, not hangs
            if (extra) extra();
            solver.OnFlip(flip);
        });
    }
    // The menu window answers `action` on its update number `onUpdate`.
    void MenuAnswers(int action, int onUpdate = 2) {
        menuWindow->updates = 0;
        menuWindow->script = [action, onUpdate](int n) { return n == onUpdate ? action : 0; };
    }
    // The first puzzle, whose two intro popups lie at one place.
    void LoadFirstPuzzleWithTwoIntroPopups() {
        WritePicture("gfx/info/ok.png", 112, 30);
        WritePicture("gfx/info/panel.png", 240, 200);
        const std::string popup = " Image='gfx/info/panel.png' X=280 Y=150 Event='BEGIN_LEVEL' Lines=1 Line1='hi'"
                                  " Condition=0 Spell=0 ButtonY=-1 TextY=-1 }\n";
        ASSERT_TRUE(plat::SaveText(TPopup::kArchive,
                                   bca::PackArchive({{"infoPZ.tsc", "A{ Level=1" + popup + "B{ Level=1" + popup}})));
        WritePuzzleLevels({{"puzzle-01.tsc", PuzzleLevel("", "3", "2", "0", "5")}});
        popupManager = std::make_shared<TPopupManager>();
        popupManager->Load();
        ASSERT_TRUE(popupManager->okButton && popupManager->okButton->image);
        levelLinks.loadPuzzle("puzzle-01.tsc");
    }
    int flips = 0;
    quill_bot::PuzzleSolver solver;
};

TEST_F(PlayPuzzle, AQuestPuzzleSolvedByClicksBanksItsPointsOnceAndSavesNothing) {
    int firstPlayFrame = -1;
    Solve([&] {
        if (firstPlayFrame < 0 && Grid().IsScrambled() && puzzle->grid->pieces.size() == 6) firstPlayFrame = flips;
    });
    EXPECT_EQ(puzzle->show(0, "", 0), 0);
    EXPECT_GT(firstPlayFrame, 0);
    EXPECT_EQ(points->pointsTotal, 1000 + 6 * 50);
    EXPECT_EQ(puzzle->tally.phase, 10) << "the tally ran to its end";
    EXPECT_EQ(puzzle->tally.shownPoints, 1300);
    EXPECT_GT(puzzle->clicks, 0);
    EXPECT_EQ(puzzle->hintsUsed, 0);
    EXPECT_TRUE(Grid().pieces.empty()) << "the grid is emptied when the puzzle ends";
    EXPECT_TRUE(profile->GetList("puzzles").empty()) << "a won puzzle is not saved";
    EXPECT_EQ(gameState, 1) << "the quest driver records the win";
}

TEST_F(PlayPuzzle, LeftForTheMenuItIsSavedAndResumedOnItsSlotsKeepingItsHintCount) {
    std::vector<int> slotsAtMenu;
    bool pressed = false;
    Solve([&] {
        // Two swaps in, Escape opens the pause menu, whose main-menu button answers.
        if (!pressed && puzzle->clicks >= 4 && !Grid().pieces.empty()) {
            for (const auto& p : Grid().pieces)
                if (p->IsFlying()) return;
            pt::TapKey(plat::KEY_ESCAPE);
            pressed = true;
        }
    });
    menuWindow->script = [&](int n) {
        if (n == 0) slotsAtMenu = Slots();
        return n == 2 ? int(TPuzzleManager::kMainMenu) : 0;
    };
    puzzle->hintsUsed = 0;
    EXPECT_EQ(puzzle->show(0, "", 0), 1);
    ASSERT_EQ(menuWindow->pages.size(), 1u);
    EXPECT_EQ(menuWindow->pages[0], (std::pair<int, int>{8, 1}));
    EXPECT_EQ(menuWindow->returnState, 8);
    ASSERT_EQ(slotsAtMenu.size(), 6u);
    EXPECT_EQ(profile->GetList("puzzles").size(), 6u);
    EXPECT_EQ(points->pointsTotal, 1000);
    const int savedClicks = profile->GetNumber("puzzlesClicks");
    EXPECT_GE(savedClicks, 4);
    const int savedElapsed = profile->GetNumber("puzzlesTime");

    // Continue: the same slots, the clock set back by the time played.
    pt::OnFlip(nullptr);
    pt::AdvanceTime(5000);
    mouse->Clear();  // the click that chose Continue is long gone
    readFromProfile = 1;
    puzzle->hintsUsed = 7;
    TPuzzleManager::Play play;
    puzzle->StartPlay(play, "");
    EXPECT_EQ(Slots(), slotsAtMenu);
    EXPECT_EQ(puzzle->clicks, savedClicks);
    EXPECT_NEAR(plat::MilliSecs() - puzzle->startTime, savedElapsed + 300, 300) << "plus the short fade-in";
    EXPECT_EQ(puzzle->hintsUsed, 7) << "the count of the same run goes on";
    EXPECT_EQ(play.hints.showing, 0) << "no start hint on a resumed puzzle";
    for (const auto& p : Grid().pieces) {
        if (p->IsInPlace()) { EXPECT_EQ(p->active, 0) << "pieces at home are locked before play"; }
    }
}

// A quest puzzle left for the menu and continued in the same run is charged
// the hints its player used before leaving, and only those: not a gallery
// puzzle's played in between, not another player's.
class HintsAcrossAContinue : public PlayPuzzle {
protected:
    // A fresh quest puzzle of the current player: `hintTaps` taps on the
    // hint area, `flyingTaps` more while two pieces fly, then the Menu area
    // and the pause menu's main-menu answer, all before the pieces land.
    void PlayAndLeave(int hintTaps, int flyingTaps) {
        readFromProfile = 0;
        levelLinks.loadPuzzle("pz.tsc");
        TPuzzleManager::Play play;
        puzzle->StartPlay(play, "");
        const int layout[] = {1, 2, 0, 3, 4, 5};
        for (int k = 0; k < 6; ++k) {
            puzzle->RestorePiece(k, layout[k]);
            Piece(k).active = 1;
            Piece(k).selected = 0;
        }
        const auto tap = [&](int x) {
            pt::AdvanceTime(kPageLeaveMs);
            pt::SetMouse(x, 580);
            pt::ClickMouse(plat::MOUSE_LEFT);
            puzzle->PlayFrame(play);
        };
        for (int i = 0; i < hintTaps; ++i) tap(450);
        if (flyingTaps > 0) {
            ClickPiece(Piece(0));
            puzzle->PlayFrame(play);
            ClickPiece(Piece(2));
            puzzle->PlayFrame(play);
            ASSERT_TRUE(Piece(0).IsFlying());
            for (int i = 0; i < flyingTaps; ++i) {
                pt::SetMouse(450, 580);
                pt::ClickMouse(plat::MOUSE_LEFT);
                puzzle->PlayFrame(play);
            }
            ASSERT_TRUE(Piece(0).IsFlying()) << "the taps were made in flight";
        }
        MenuAnswers(TPuzzleManager::kMainMenu);
        tap(300);
        ASSERT_EQ(play.exitCode, TPuzzleManager::kToMenu);
        ASSERT_EQ(puzzle->EndPlay(play), 1);
        ASSERT_EQ(profile->GetList("puzzles").size(), 6u) << "saved for Continue";
        pt::AdvanceTime(kPageLeaveMs);
        mouse->Clear();
    }
    // The gallery's free puzzle with three hints asked, left from its Menu area.
    void PlayGalleryPuzzleWithThreeHints() {
        readFromProfile = 0;
        int frame = 0, hintsInGallery = -1;
        pt::OnFlip([&](int) {
            if (++flips > 5000) pt::RequestTerminate();
            if (Grid().pieces.empty() || !Grid().IsScrambled()) return;
            ++frame;
            if (frame % 10 == 0 && frame <= 30) {
                pt::SetMouse(450, 580);
                pt::ClickMouse(plat::MOUSE_LEFT);
            }
            if (frame == 40) {
                hintsInGallery = puzzle->hintsUsed;
                pt::SetMouse(300, 580);
                pt::ClickMouse(plat::MOUSE_LEFT);
            }
        });
        ASSERT_EQ(screensLinks.playFreePuzzle(3, 2, "sfx/velmora-puzzle.ogg", "gfx/slides/small.jpg"), 1);
        pt::OnFlip(nullptr);
        ASSERT_EQ(hintsInGallery, 3) << "the gallery counted its own hints";
        pt::AdvanceTime(kPageLeaveMs);
        mouse->Clear();
    }
    // The profile screen as the title opens it, on its list page, with the
    // game's own buttons and font.
    void OpenProfileScreen() {
        std::filesystem::create_directories("gfx/gui");
        for (const char* f :
             {"profile-ok.png", "profile-cancel.png", "profile-new.png", "profile-rename.png", "profile-delete.png"})
            std::filesystem::copy_file(std::string(QUILL_GAME_DIR) + "/gfx/gui/" + f, std::string("gfx/gui/") + f,
                                       std::filesystem::copy_options::overwrite_existing);
        if (!fonts[0])
            fonts[0] = CreateFont(std::string(QUILL_GAME_DIR) + "/gfx/fonts/alfabet-maly.png",
                                  "abcdefghijklmnopqrstuvwxyz,.?-!#$*&@%()<>{}'1234567890", 30, 0);
        ASSERT_TRUE(fonts[0] && fonts[0]->letters->Count() > 0);
        profileLoader = std::make_shared<TProfileLoader>();
        profileLoader->Load();
        profileLoader->Open(TProfileLoader::kListPage);
    }
    static void ScreenFrame() {
        profileLoader->Update();
        profileLoader->Draw();
    }
    static void ScreenClick(int x, int y) {
        pt::AdvanceTime(kPageLeaveMs);
        pt::SetMouse(x, y);
        pt::ClickMouse(plat::MOUSE_LEFT);
        ScreenFrame();
    }
    static void ScreenKey(int key) {
        pt::TapKey(key);
        ScreenFrame();
    }
    // The current player renamed on the profile screen: Rename, the old
    // name rubbed out, the new one typed, Return.
    void RenameOnScreen(const std::string& to) {
        OpenProfileScreen();
        const std::string from = profile->current->name;
        ScreenClick(kRenameX, kLowY);
        ASSERT_EQ(profileLoader->state, TProfileLoader::kRenamePage);
        for (size_t i = 0; i < from.size(); ++i) ScreenKey(plat::KEY_BACKSPACE);
        for (char c : to) {
            pt::TypeChar(static_cast<unsigned char>(c));
            ScreenFrame();
        }
        ScreenKey(plat::KEY_RETURN);
        ASSERT_EQ(profileLoader->state, TProfileLoader::kListPage);
        ASSERT_EQ(profile->current->name, to);
    }
    // The current player deleted on the profile screen: Delete, Return.
    void DeleteOnScreen() {
        OpenProfileScreen();
        const std::string gone = profile->current->name;
        ScreenClick(kDeleteX, kLowY);
        ASSERT_EQ(profileLoader->state, TProfileLoader::kDeletePage);
        ScreenKey(plat::KEY_RETURN);
        ASSERT_EQ(profileLoader->state, TProfileLoader::kListPage);
        ASSERT_EQ(profile->SelectProfile(gone), 0) << "deleted";
    }
    void Become(const std::string& name) {
        if (profile->SelectProfile(name) != 1) {
            ASSERT_EQ(profile->NewProfile(name), 1);
            ASSERT_EQ(profile->SelectProfile(name), 1);
        }
    }
    static constexpr int kLowY = 526, kRenameX = 390, kDeleteX = 471;

    // Continue: the saved puzzle solved to its tally; the hints it was charged.
    int ContinueAndSolve() {
        readFromProfile = 1;
        levelLinks.loadPuzzle("pz.tsc");
        const int before = points->pointsTotal;
        Solve();
        EXPECT_EQ(puzzle->show(0, "", 0), 0);
        pt::OnFlip(nullptr);
        EXPECT_EQ(puzzle->tally.phase, 10) << "the tally ran to its end";
        const int banked = points->pointsTotal - before;
        EXPECT_EQ(banked % 50, 0);
        return 6 - banked / 50;
    }
};

TEST_F(HintsAcrossAContinue, AreThoseItsPlayerUsedBeforeLeaving) {
    enum class Between {
        Nothing,
        GalleryPuzzle,
        PlayerChange,
        // The other player plays a gallery puzzle before continuing.
        PlayerChangeThenGallery,
        // On the profile screen: the player renamed, and continuing.
        Renamed,
        // The player deleted, the other renamed to the deleted one's name.
        DeletedAndNameTaken,
        // The player renamed, the other renamed to the first one's old name.
        RenamedAndNameTaken,
    };
    const struct {
        const char* name;
        int hintTaps, flyingTaps;
        Between between;
        int charged;
    } cases[] = {
        {"two hints, then Continue", 2, 0, Between::Nothing, 2},
        {"a hint, and one asked in flight and left unanswered", 1, 1, Between::Nothing, 2},
        {"two hints, a gallery puzzle of three between", 2, 0, Between::GalleryPuzzle, 2},
        {"another player's puzzle continued after a player change", 2, 0, Between::PlayerChange, 0},
        {"a player change, and that player's gallery puzzle before their own puzzle", 2, 0,
         Between::PlayerChangeThenGallery, 0},
        {"the player renamed continues under the new name", 2, 0, Between::Renamed, 2},
        {"the player deleted, another renamed to that name continues", 2, 0, Between::DeletedAndNameTaken, 0},
        {"the player renamed, another renamed to the old name continues", 2, 0, Between::RenamedAndNameTaken, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Names the profile screen keeps as typed (it lowers every letter).
        const std::string player = "ana", other = "bo";
        for (const std::string& n : {player, other, std::string("ava")}) profile->DeleteProfile(n);
        const bool twoPlayers = c.between != Between::Nothing && c.between != Between::GalleryPuzzle &&
                                c.between != Between::Renamed;
        if (twoPlayers) {
            // The other player's own puzzle, left with no hint asked.
            Become(other);
            PlayAndLeave(0, 0);
        }
        Become(player);
        PlayAndLeave(c.hintTaps, c.flyingTaps);
        switch (c.between) {
            case Between::Nothing: break;
            case Between::GalleryPuzzle: PlayGalleryPuzzleWithThreeHints(); break;
            case Between::PlayerChange: Become(other); break;
            case Between::PlayerChangeThenGallery:
                Become(other);
                PlayGalleryPuzzleWithThreeHints();
                break;
            case Between::Renamed: RenameOnScreen("ava"); break;
            case Between::DeletedAndNameTaken:
                DeleteOnScreen();
                Become(other);
                RenameOnScreen(player);
                break;
            case Between::RenamedAndNameTaken:
                RenameOnScreen("ava");
                Become(other);
                RenameOnScreen(player);
                break;
        }
        EXPECT_EQ(ContinueAndSolve(), c.charged);
        puzzle->tally = {};
        flips = 0;
        profileLoader.reset();
    }
    fonts[0] = nullptr;
}

// The end's save of the quest, made while a fresh quest puzzle fades in or
// scrambles, keeps no order: the pieces stand where no player put them. From
// the first frame of play it keeps the order shown.
TEST_F(PlayPuzzle, TheEndsSaveKeepsNoOrderBeforeTheFirstFrameOfPlay) {
    std::vector<size_t> inFade, inScramble, inPlay;
    pt::OnFlip([&](int) {
        const std::string site = pt::FlipSite();
        std::vector<size_t>* into = site.find("puzzle_transitions.cpp") != std::string::npos ? &inFade
                                    : site.find("puzzle_grid.cpp") != std::string::npos      ? &inScramble
                                    : site.find("puzzle_play.cpp") != std::string::npos      ? &inPlay
                                                                                             : nullptr;
        if (!into) return;
        SavePuzzles();
        into->push_back(profile->GetList("puzzles").size());
        if (into == &inPlay) pt::RequestTerminate();
    });
    EXPECT_THROW(puzzle->show(0, "", 0), plat::EndRequested);
    pt::OnFlip(nullptr);
    ASSERT_FALSE(inFade.empty());
    ASSERT_FALSE(inScramble.empty());
    ASSERT_FALSE(inPlay.empty());
    for (size_t n : inFade) EXPECT_EQ(n, 0u) << "saved in the fade";
    for (size_t n : inScramble) EXPECT_EQ(n, 0u) << "saved in the scramble";
    EXPECT_EQ(inPlay.front(), 6u) << "saved in the first frame of play";
}

// A quest puzzle continued twice in one run holds the quest's saved spells
// once: they are the whole set, not more of them.
TEST_F(PlayPuzzle, ContinuedTwiceItHoldsTheSavedSpellsOnce) {
    bonusManagerAlt->AddBonusExt(1, 1, 1, 0);
    bonusManagerAlt->AddBonusExt(2, 3, 4, 0);
    SaveSpells("razod");
    profile->SetList("puzzles", {"1", "0", "3", "2", "5", "4"}, 0);
    profile->SetNumber("puzzlesTime", 0, 0);
    profile->SetNumber("puzzlesClicks", 0, 0);
    bonusManagerAlt->ClearSpells();
    for (int run = 1; run <= 2; ++run) {
        readFromProfile = 1;
        TPuzzleManager::Play play;
        puzzle->StartPlay(play, "");
        EXPECT_EQ(bonusManagerAlt->spells.Count(), 2) << "after Continue number " << run;
    }
}

class BadSavedOrder : public PlayPuzzle, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(BadSavedOrder, StartsThePuzzleAfresh) {
    profile->SetList("puzzles", GetParam(), 0);
    profile->SetNumber("puzzlesClicks", 9, 0);
    profile->SetNumber("puzzlesTime", 60000, 0);
    readFromProfile = 1;
    puzzle->hintsUsed = 3;
    TPuzzleManager::Play play;
    puzzle->StartPlay(play, "");
    EXPECT_TRUE(Grid().IsScrambled()) << "no piece restored to its home";
    EXPECT_EQ(play.hints.showing, 1) << "the start hint of a fresh puzzle";
    EXPECT_TRUE(IsPermutation(Slots()));
    EXPECT_EQ(puzzle->clicks, 0);
    EXPECT_EQ(puzzle->hintsUsed, 0);
    EXPECT_LT(plat::MilliSecs() - puzzle->startTime, 1000);
}

INSTANTIATE_TEST_SUITE_P(Orders, BadSavedOrder,
                         ::testing::Values(std::vector<std::string>{},                           // none saved
                                           std::vector<std::string>{"1", "0", "3", "2", "5"},  // too few
                                           std::vector<std::string>{"1", "0", "3", "2", "5", "4", "6"},
                                           std::vector<std::string>{"1", "1", "3", "2", "5", "4"},  // twice
                                           std::vector<std::string>{"1", "0", "3", "2", "5", "9"},  // off the grid
                                           std::vector<std::string>{"1", "0", "x", "2", "5", "4"}));

TEST_F(PlayPuzzle, SolvedInTheFrameThePlayerLeavesItIsAWonLevelNotASave) {
    TPuzzleManager::Play play;
    puzzle->StartPlay(play, "");
    for (int k = 0; k < 6; ++k) puzzle->RestorePiece(k, k);
    play.exitCode = TPuzzleManager::kToMenu;
    Solve();
    EXPECT_EQ(puzzle->EndPlay(play), 0);
    EXPECT_EQ(points->pointsTotal, 1300);
    EXPECT_TRUE(profile->GetList("puzzles").empty());
}

struct CloseCase {
    const char* name;
    int freePlay;
    bool duringTally;  // else during the completion picture
    int gameStateAfter;
};

class CloseAtTheEnd : public PlayPuzzle, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseAtTheEnd, EndsTheProgramWithAQuestWinKept) {
    const CloseCase c = GetParam();
    TPuzzleManager::Play play;
    play.freePlay = c.freePlay;
    puzzle->StartPlay(play, "");
    for (int k = 0; k < 6; ++k) puzzle->RestorePiece(k, k);
    pt::OnFlip([&](int) {
        const auto& t = puzzle->tally;
        if (c.duringTally && t.phase == 3) pt::RequestTerminate();
        if (!c.duringTally) {
            if (t.phase == 6) pt::ClickMouse(plat::MOUSE_LEFT);
            if (t.phase == 10) pt::RequestTerminate();
        }
    });
    EXPECT_THROW(puzzle->EndPlay(play), plat::EndRequested);
    EXPECT_EQ(gameState, c.gameStateAfter);
    EXPECT_EQ(points->pointsTotal, c.freePlay ? 1000 : 1300);
    EXPECT_EQ(puzzle->musicStream, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseAtTheEnd,
                         ::testing::Values(CloseCase{"quest tally", 0, true, 2},
                                           CloseCase{"quest completion picture", 0, false, 2},
                                           CloseCase{"free play tally", 1, true, 1}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST_F(PlayPuzzle, ThePauseMenuResumesOpensTheOptionsAndLetsACloseRequestEndTheGame) {
    // Escape, then the options page, then resume: play goes on.
    bool escaped = false;
    Solve([&] {
        if (!escaped && !Grid().pieces.empty() && Grid().IsScrambled()) {
            pt::TapKey(plat::KEY_ESCAPE);
            escaped = true;
        }
    });
    menuWindow->script = [](int n) {
        return n == 1 ? int(TPuzzleManager::kOptions) : n == 3 ? int(TPuzzleManager::kResume) : 0;
    };
    EXPECT_EQ(puzzle->show(0, "", 0), 0) << "solved after the menu";
    ASSERT_GE(menuWindow->pages.size(), 2u);
    EXPECT_EQ(menuWindow->pages[1], (std::pair<int, int>{7, 0}));

    // A close request inside the menu ends the program; the quest stays where it was.
    puzzle->tally = {};
    escaped = false;
    menuWindow->pages.clear();
    menuWindow->updates = 0;
    menuWindow->script = [](int n) {
        if (n == 1) pt::RequestTerminate();
        return 0;
    };
    EXPECT_THROW(puzzle->show(0, "", 0), plat::EndRequested);
    EXPECT_EQ(gameState, 1);
    EXPECT_EQ(points->pointsTotal, 1300);
}

// The board comes back under the pointer when the pause menu resumes: the
// second press of a double-click on Resume never picks up the piece drawn
// there; a press the player makes later does.
class ResumeFromThePauseMenu : public PlayPuzzle {
protected:
    // The clicks on pieces counted after a press on a piece made gapFrames
    // after the frame whose press resumed the game.
    int PieceClicksAfter(int gapFrames) {
        int frame = 0, resumedAt = -1, clicksAtResume = -1;
        bool escaped = false;
        pt::OnFlip([&](int) {
            if (++frame > 2000) pt::RequestTerminate();
            if (Grid().pieces.empty() || !Grid().IsScrambled()) return;
            if (!escaped) {
                pt::TapKey(plat::KEY_ESCAPE);
                escaped = true;
            }
            // The press on Resume, for the window's update that answers it.
            if (resumedAt < 0 && menuWindow->updates == 2) pt::ClickMouse(plat::MOUSE_LEFT);
            if (resumedAt < 0 && menuWindow->updates == 3) {  // the flip of the update that resumed
                resumedAt = frame;
                clicksAtResume = puzzle->clicks;
            }
            if (resumedAt > 0 && frame == resumedAt + gapFrames) {
                for (const auto& p : Grid().pieces) {
                    if (p->active == 0) continue;
                    ClickPiece(*p);
                    break;
                }
            }
            if (resumedAt > 0 && frame == resumedAt + 40) pt::RequestTerminate();
        });
        MenuAnswers(TPuzzleManager::kResume);
        EXPECT_THROW(puzzle->show(0, "", 0), plat::EndRequested);
        pt::OnFlip(nullptr);
        EXPECT_GT(resumedAt, 0);
        return puzzle->clicks - clicksAtResume;
    }
};

TEST_F(ResumeFromThePauseMenu, ADoubleClicksSecondPressNeverReachesTheBoard) {
    EXPECT_EQ(PieceClicksAfter(7), 0) << "about 120 ms after the press on Resume";
}

TEST_F(ResumeFromThePauseMenu, ALaterPressPicksUpAPiece) { EXPECT_EQ(PieceClicksAfter(30), 1); }

TEST_F(PlayPuzzle, TheQuitButtonEndsTheProgram) {
    bool escaped = false;
    Solve([&] {
        if (!escaped && !Grid().pieces.empty() && Grid().IsScrambled()) {
            pt::TapKey(plat::KEY_P);
            escaped = true;
        }
    });
    MenuAnswers(TPuzzleManager::kQuitGame);
    EXPECT_THROW(puzzle->show(0, "", 0), plat::EndRequested);
}

TEST_F(PlayPuzzle, TheDebugKeySkipsAQuestPuzzleWithoutPointsOnlyWithTheMarkerFile) {
    ASSERT_TRUE(plat::SaveText("cheats.txt", ""));
    bool pressed = false;
    pt::OnFlip([&](int) {
        if (++flips > 5000) pt::RequestTerminate();
        if (!Grid().pieces.empty() && Grid().IsScrambled() && !pressed) {
            pt::TapKey(plat::KEY_G);
            pressed = true;
        } else if (pressed) {
            pt::ClickMouse(plat::MOUSE_LEFT);  // the completion picture waits for a click
        }
    });
    EXPECT_EQ(puzzle->show(0, "", 0), 0);
    EXPECT_EQ(points->pointsTotal, 1000);
    EXPECT_EQ(puzzle->tally.phase, 0) << "no tally";
}

TEST_F(PlayPuzzle, TheGalleryPuzzleLeavesAtOnceFromTheMenuAreaAndSavesNothing) {
    int menuFrames = 0;
    pt::OnFlip([&](int) {
        if (++flips > 5000) pt::RequestTerminate();
        if (!Grid().pieces.empty() && Grid().IsScrambled()) {
            pt::SetMouse(300, 580);
            pt::ClickMouse(plat::MOUSE_LEFT);
            ++menuFrames;
        }
    });
    EXPECT_EQ(screensLinks.playFreePuzzle(4, 4, "sfx/velmora-puzzle.ogg", "gfx/slides/small.jpg"), 1);
    EXPECT_GT(menuFrames, 0);
    EXPECT_EQ(puzzle->width, 4);
    EXPECT_EQ(puzzle->music, "sfx/velmora-puzzle.ogg");
    EXPECT_EQ(puzzle->hintA, 0);
    EXPECT_EQ(puzzle->hintB, 1);
    EXPECT_TRUE(menuWindow->pages.empty()) << "no pause menu in free play";
    EXPECT_TRUE(profile->GetList("puzzles").empty());
    EXPECT_EQ(points->pointsTotal, 1000);
}

TEST_F(PlayPuzzle, TheHintAreaCountsEveryClickButKeepsTheHintShown) {
    TPuzzleManager::Play play;
    puzzle->StartPlay(play, "");
    play.hints.Hide();
    for (int f = 0; f < 3; ++f) {
        pt::SetMouse(450, 580);
        pt::ClickMouse(plat::MOUSE_LEFT);
        puzzle->PlayFrame(play);
        ASSERT_EQ(play.hints.showing, 1);
        if (f == 0) { EXPECT_EQ(play.hintOver, 1); }
    }
    const THints first = play.hints;
    EXPECT_EQ(puzzle->hintsUsed, 3) << "every click counts, also while a hint shows";
    // The edge of the area is outside it.
    pt::SetMouse(417, 580);
    pt::ClickMouse(plat::MOUSE_LEFT);
    puzzle->PlayFrame(play);
    EXPECT_EQ(puzzle->hintsUsed, 3);
    EXPECT_EQ(play.hintOver, 0);
    EXPECT_EQ(play.hints.firstX, first.firstX);
    EXPECT_EQ(play.exitCode, TPuzzleManager::kPlaying);
}

// A hint asked while two pieces fly is answered in the frame the last one
// lands, on the slots they land on: 3 x 2, pieces 0, 1 and 2 on slots 1, 2
// and 0 (or 2, 1 and 0), and pieces 0 and 2 swapped. Hint taps are given in
// frames counted from the frame that sets the swap up (0) to the landing
// (25).
struct HintInFlight {
    const char* name;
    std::vector<int> slots;     // of pieces 0 to 5 before the swap
    std::vector<int> tapFrames;
    bool completes;             // the landing puts every piece home
};

class AHintAskedInFlight : public PlayPuzzle, public ::testing::WithParamInterface<HintInFlight> {};

TEST_P(AHintAskedInFlight, IsAnsweredAtTheLandingOnTheSlots) {
    const HintInFlight& c = GetParam();
    TPuzzleManager::Play play;
    puzzle->StartPlay(play, "");
    for (int k = 0; k < 6; ++k) {
        puzzle->RestorePiece(k, c.slots[static_cast<size_t>(k)]);
        Piece(k).active = 1;
        Piece(k).selected = 0;
    }
    play.hints.Hide();
    puzzle->hintsUsed = 0;
    // The get-hint sound alone is heard, so the mixer counts its starts.
    Grid().sounds.fill(nullptr);
    options->soundVol = 1.0f;
    auto getHint = std::make_shared<plat::Sound>();
    getHint->samples.assign(size_t(1) << 21, 1000);  // stereo, long enough to outlast the frames
    globalSnd->sounds[0] = getHint;

    ClickPiece(Piece(0));
    puzzle->PlayFrame(play);
    ASSERT_EQ(Piece(0).selected, 1);
    const auto tapsIn = [&](int frame) {
        return std::count(c.tapFrames.begin(), c.tapFrames.end(), frame) > 0;
    };
    const int landing = TPuzzleButton::kFlightSteps;
    for (int frame = 0; frame <= landing; ++frame) {
        SCOPED_TRACE(frame);
        if (frame == 0) ClickPiece(Piece(2));
        if (tapsIn(frame)) {
            pt::SetMouse(450, 580);
            pt::ClickMouse(plat::MOUSE_LEFT);
        }
        puzzle->PlayFrame(play);
        ASSERT_EQ(Piece(0).IsFlying() && Piece(2).IsFlying(), frame < landing);
        if (frame < landing) {
            EXPECT_EQ(play.hints.showing, 0) << "no hint marks a piece in the air";
            EXPECT_EQ(puzzle->hintsUsed, 0);
        }
    }
    EXPECT_EQ(Grid().IsSet(), c.completes ? 1 : 0);
    EXPECT_EQ(puzzle->hintsUsed, static_cast<int>(c.tapFrames.size())) << "every tap counts";
    EXPECT_EQ(pt::PullAudio(1)[0], 1000) << "one get-hint sound";
    if (c.completes) {
        EXPECT_EQ(play.hints.showing, 0) << "as a tap with every piece home";
        return;
    }
    ASSERT_EQ(play.hints.showing, 1);
    using Corner = std::pair<int, int>;
    const auto corner = [](int slot) {
        return Corner{static_cast<int>(Grid().SlotLeft(slot)), static_cast<int>(Grid().SlotTop(slot))};
    };
    // Pieces 1 and 2 are the two left away: on slots 2 and 1.
    std::vector<Corner> marked = {{play.hints.firstX, play.hints.firstY}, {play.hints.secondX, play.hints.secondY}};
    std::sort(marked.begin(), marked.end());
    EXPECT_EQ(marked, (std::vector<Corner>{corner(1), corner(2)}));
    EXPECT_EQ(Piece(1).slot, 2);
    EXPECT_EQ(Piece(2).slot, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AHintAskedInFlight,
    ::testing::Values(HintInFlight{"OneTapMidSwap", {1, 2, 0, 3, 4, 5}, {10}, false},
                      HintInFlight{"ATapTheFrameBeforeTheLanding", {1, 2, 0, 3, 4, 5}, {24}, false},
                      HintInFlight{"TwoTapsHeldThroughOneFlight", {1, 2, 0, 3, 4, 5}, {3, 17}, false},
                      HintInFlight{"ATapInFlightAndOneAtTheLanding", {1, 2, 0, 3, 4, 5}, {12, 25}, false},
                      HintInFlight{"TheLandingCompletesThePicture", {2, 1, 0, 3, 4, 5}, {10}, true}),
    [](const ::testing::TestParamInfo<HintInFlight>& i) { return std::string(i.param.name); });

// The menu area lies over x 288..359 and the hint area over 418..529, both
// over y 573..591: a tap on their edge pixels acts, one just beyond them
// does nothing.
TEST_F(PlayPuzzle, TheAreasUnderTheBoardTakeATapOnTheirEdgePixelsAndNotBeyond) {
    TPuzzleManager::Play play;
    play.freePlay = 1;  // the menu area leaves at once, with no pause menu
    puzzle->StartPlay(play, "");
    const struct {
        const char* name;
        int firstX, lastX;
        bool menu;
    } areas[] = {{"menu", 288, 359, true}, {"hint", 418, 529, false}};
    for (const auto& a : areas) {
        for (const EdgeTap& t : EdgeTaps(a.firstX, a.lastX, 573, 591)) {
            SCOPED_TRACE(std::string(a.name) + " " + t.where);
            pt::AdvanceTime(kPageLeaveMs);
            play.exitCode = TPuzzleManager::kPlaying;
            const int hintsBefore = puzzle->hintsUsed;
            pt::SetMouse(t.x, t.y);
            pt::ClickMouse(plat::MOUSE_LEFT);
            puzzle->PlayFrame(play);
            EXPECT_EQ(play.exitCode == TPuzzleManager::kToMenu, a.menu && t.inside);
            EXPECT_EQ(puzzle->hintsUsed != hintsBefore, !a.menu && t.inside);
        }
    }
}

// The fade in acts on no press, up to and with the one its last frame
// leaves: the loop samples again after the fade and drops it.
TEST_F(PlayPuzzle, APressMadeDuringTheFadeInIsDropped) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "a held press" : "taps after every fade frame");
        int presses = 0;
        pt::OnFlip([&](int) {
            // The fade's frames alone: the scramble's are a screen of its own.
            if (pt::FlipSite().find("puzzle_transitions.cpp") == std::string::npos) return;
            if (held && presses > 0) return;
            ++presses;
            pt::SetMouse(450, 580);  // the hint area, which counts every click
            pt::PressMouse(plat::MOUSE_LEFT);
            if (!held) pt::ReleaseMouse(plat::MOUSE_LEFT);
        });
        TPuzzleManager::Play play;
        puzzle->StartPlay(play, "");
        pt::OnFlip(nullptr);
        ASSERT_GT(presses, 0) << "the fade drew no frame";
        for (int f = 0; f < 3; ++f) puzzle->PlayFrame(play);
        EXPECT_EQ(puzzle->hintsUsed, 0);
        pt::ReleaseMouse(plat::MOUSE_LEFT);
        // The hint area takes a press once the puzzle is there.
        pt::ClickMouse(plat::MOUSE_LEFT);
        puzzle->PlayFrame(play);
        EXPECT_EQ(puzzle->hintsUsed, 1);
        puzzle->hintsUsed = 0;
    }
}

TEST_F(PlayPuzzle, TheFirstPuzzleShowsItsIntroPopupsBeforePlayAndOkClosesEach) {
    LoadFirstPuzzleWithTwoIntroPopups();
    ASSERT_EQ(puzzle->introPopups.size(), 2u);

    int popupFrames = 0, closed = 0;
    size_t shown = 2;
    std::vector<int> slotsUnderPopups;
    int playFrames = 0;
    pt::OnFlip([&](int) {
        if (Grid().pieces.empty() || !Grid().IsScrambled()) return;
        if (puzzle->introPopups.empty()) {
            // Play has begun: the close request is read again.
            pt::ReleaseMouse(plat::MOUSE_LEFT);
            if (++playFrames == 3) pt::RequestTerminate();
            return;
        }
        if (++flips > 2000) throw std::runtime_error("the popups never closed");
        ++popupFrames;
        if (slotsUnderPopups.empty()) slotsUnderPopups = Slots();
        EXPECT_EQ(Slots(), slotsUnderPopups) << "nothing of the puzzle moves under a popup";
        if (puzzle->introPopups.size() < shown) {
            ++closed;
            shown = puzzle->introPopups.size();
        }
        // Press OK once the popup has faded in a little.
        const auto& ok = popupManager->okButton;
        if (popupFrames % 5 == 0) {
            pt::SetMouse(static_cast<int>(ok->area->Left() + 10), static_cast<int>(ok->area->Top() + 10));
            pt::PressMouse(plat::MOUSE_LEFT);
        }
    });
    EXPECT_THROW(puzzle->show(0, "", 0), plat::EndRequested);
    EXPECT_GE(popupFrames, 2);
    EXPECT_EQ(closed, 1) << "the first closed while the second stayed up";
    EXPECT_TRUE(puzzle->introPopups.empty());
    EXPECT_EQ(playFrames, 3);
    popupManager.reset();
}

// The intro popups' OK buttons lie at one place, and a closed popup goes at
// once: a double-click (two taps seven frames, about 120 ms, apart) on the
// first one's OK must not close the second one unread.
TEST_F(PlayPuzzle, ADoubleClickOnAnIntroPopupsOkLeavesTheNextOneUp) {
    LoadFirstPuzzleWithTwoIntroPopups();
    ASSERT_EQ(puzzle->introPopups.size(), 2u);

    int popupFrames = 0, secondUp = -1, secondClosed = -1;
    const auto tapOk = [] {
        const auto& ok = popupManager->okButton;
        pt::SetMouse(static_cast<int>(ok->area->Left() + 10), static_cast<int>(ok->area->Top() + 10));
        pt::ClickMouse(plat::MOUSE_LEFT);
    };
    pt::OnFlip([&](int) {
        if (Grid().pieces.empty() || !Grid().IsScrambled()) return;
        if (++popupFrames > 400) throw std::runtime_error("the popups never closed");
        if (secondUp < 0 && puzzle->introPopups.size() == 1) secondUp = popupFrames;
        if (secondUp > 0 && secondClosed < 0 && puzzle->introPopups.empty()) {
            secondClosed = popupFrames;
            pt::RequestTerminate();
        }
        if (popupFrames == 12 || popupFrames == 19) tapOk();
        if (secondUp > 0 && popupFrames == secondUp + 40) tapOk();
    });
    EXPECT_THROW(puzzle->show(0, "", 0), plat::EndRequested);
    ASSERT_GT(secondUp, 0);
    EXPECT_GT(secondClosed, secondUp + 40) << "the second popup stayed up until its own OK";
    popupManager.reset();
}

}  // namespace

namespace {

namespace pt = plat::testing;

// The presses around the pages a solved puzzle leads through: the tally's
// "Click to continue", the completion picture, and the Menu area that opens
// the pause menu under the pointer. The second press of a double-click never
// acts on the page the first one brought; a press the player makes later
// does.
class PressesAcrossThePages : public PlayPuzzle {
protected:
    void TearDown() override {
        menuWindow->script = nullptr;
        plat::EndGraphics();
        PlayPuzzle::TearDown();
    }
};

TEST_F(PressesAcrossThePages, ADoubleClickOnContinueNeverSkipsTheCompletionPicture) {
    // A fast display: the scroll rolls up and fades within a double-click's gap.
    ASSERT_TRUE(plat::Graphics(800, 600, 0, 360, 0));
    puzzle->Create("", 6, 1);
    int64_t clickAt = -1, secondAt = -1;
    pt::OnFlip([&](int) {
        if (++flips > 20000) pt::RequestTerminate();
        const int phase = puzzle->tally.phase;
        if (clickAt < 0 && phase == 6) {
            pt::ClickMouse(plat::MOUSE_LEFT);
            clickAt = pt::Now();
        } else if (clickAt >= 0 && secondAt < 0 && phase == 10) {
            pt::ClickMouse(plat::MOUSE_LEFT);  // as the scroll has gone
            secondAt = pt::Now();
        }
    });
    ASSERT_EQ(puzzle->summary(nullptr, nullptr, nullptr, 0), 0);
    ASSERT_GT(secondAt, 0);
    ASSERT_LT(secondAt - clickAt, kPageLeaveMs) << "the two presses are one double-click";
    int64_t laterAt = -1;
    pt::OnFlip([&](int) {
        if (++flips > 20000) pt::RequestTerminate();
        if (laterAt < 0 && pt::Now() - clickAt >= 1000) {
            pt::ClickMouse(plat::MOUSE_LEFT);
            laterAt = pt::Now();
        }
    });
    ASSERT_EQ(puzzle->Finish(nullptr), 0);
    EXPECT_GT(laterAt, 0) << "the completion picture stayed for a later press";
}

TEST_F(PressesAcrossThePages, ADoubleClickOnTheCompletionPictureNeverReachesTheNextScreen) {
    ASSERT_TRUE(plat::Graphics(800, 600, 0, 60, 0));
    puzzle->Create("", 6, 1);
    int64_t clickAt = -1;
    pt::OnFlip([&](int) {
        if (++flips > 20000) pt::RequestTerminate();
        if (flips == 20) {
            pt::ClickMouse(plat::MOUSE_LEFT);
            clickAt = pt::Now();
        }
    });
    ASSERT_EQ(puzzle->Finish(nullptr), 0);
    ASSERT_GT(clickAt, 0);
    ASSERT_LT(pt::Now() - clickAt, kPageLeaveMs) << "the picture went within a double-click's gap";
    pt::ClickMouse(plat::MOUSE_LEFT);  // the second press, as the picture has gone
    mouse->fetchFor(TMouse::Phase::kShown);               // the next screen's first frame
    EXPECT_EQ(mouse->leftHit, 0) << "the second press never reaches the next screen";
    pt::AdvanceTime(kPageLeaveMs);
    pt::ClickMouse(plat::MOUSE_LEFT);
    mouse->fetchFor(TMouse::Phase::kShown);
    EXPECT_EQ(mouse->leftHit, 1) << "a later press does";
}

TEST_F(PressesAcrossThePages, ADoubleClickOnTheMenuAreaNeverActsOnThePauseMenu) {
    // The pause menu's Resume comes up under the pointer: any press resumes.
    int scrambledAt = -1, menuAt = -1, resumedAt = -1;
    menuWindow->script = [&](int) {
        if (mouse->leftHit == 0 || resumedAt >= 0) return 0;
        resumedAt = flips;
        return static_cast<int>(TPuzzleManager::kResume);
    };
    pt::OnFlip([&](int) {
        if (++flips > 3000) pt::RequestTerminate();
        if (scrambledAt < 0 && !Grid().pieces.empty() && Grid().IsScrambled()) scrambledAt = flips;
        if (scrambledAt < 0) return;
        menuAt = scrambledAt + 60;  // the puzzle long there
        if (flips == menuAt || flips == menuAt + 7) {  // 120 ms apart
            pt::SetMouse(300, 580);
            pt::ClickMouse(plat::MOUSE_LEFT);
        }
        if (flips == menuAt + 40) pt::ClickMouse(plat::MOUSE_LEFT);
        if (flips == menuAt + 80) pt::RequestTerminate();
    });
    EXPECT_THROW(puzzle->show(0, "", 0), plat::EndRequested);
    pt::OnFlip(nullptr);
    ASSERT_FALSE(menuWindow->pages.empty()) << "the Menu area opened the pause menu";
    EXPECT_GE(resumedAt, menuAt + 40) << "the pause menu waited for the later press";
}

// An intro popup's OK takes a tap from the popup's first frame on: a tap
// the player makes while it fades in, after any of its fade frames, closes
// it in the next frame, and only it: the next popup, drawn where it stood,
// stays up for its own OK.
TEST_F(PressesAcrossThePages, ATapWhileAnIntroPopupFadesInClosesItAndOnlyIt) {
    // The fade in takes ten frames of 0.1 each: the tenth shows it whole.
    for (int tapAfter = 1; tapAfter <= 9; ++tapAfter) {
        SCOPED_TRACE("a tap after the popup's fade frame " + std::to_string(tapAfter));
        LoadFirstPuzzleWithTwoIntroPopups();
        TPuzzleManager::Play play;
        puzzle->StartPlay(play, "");
        ASSERT_EQ(puzzle->introPopups.size(), 2u);
        int closedIn = -1, frame = 0;
        for (frame = 1; frame <= tapAfter + 40 && !puzzle->introPopups.empty(); ++frame) {
            puzzle->PopupFrame(play);
            if (frame == tapAfter) {
                EXPECT_LT(puzzle->introPopups.front()->alpha, 0.95f) << "the popup the player saw was still fading in";
                const auto& ok = popupManager->okButton;
                pt::SetMouse(static_cast<int>(ok->area->Left() + 10), static_cast<int>(ok->area->Top() + 10));
                pt::ClickMouse(plat::MOUSE_LEFT);
            }
            if (closedIn < 0 && puzzle->introPopups.size() < 2) closedIn = frame;
        }
        EXPECT_EQ(closedIn, tapAfter + 1) << "closed by the frame that sampled the tap";
        EXPECT_EQ(puzzle->introPopups.size(), 1u) << "the next popup waits for its own OK";
        puzzle->introPopups.clear();
        pt::AdvanceTime(kPageLeaveMs);
    }
    popupManager.reset();
}

}  // namespace
