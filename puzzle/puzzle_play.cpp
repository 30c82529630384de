// The puzzle's screen: set-up (fresh or resumed), the intro popups, the
// frames of play, the pause menu, and the end (tally, completion picture,
// save, clean-up).
//
// Index: show · set-up · frames · the end · pause menu
#include "core/delta_time.h"
#include "core/helpers.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "modes/pause_menu.h"
#include "core/sound.h"
#include "modes/popup_manager.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/time.h"
#include "profiles/profile_manager.h"
#include "profiles/quest_save.h"
#include "profiles/saved_game.h"
#include "puzzle/puzzle_manager.h"
#include "screens/options_window.h"
#include "spells/spells.h"
#include "ui/button_rect.h"
#include "ui/container.h"
#include "ui/spark.h"

namespace {

// The hot areas under the board, over the pictures the frame lights there.
TButtonE MenuArea() { return HotArea(287, 572, 73, 20); }
TButtonE HintArea() { return HotArea(417, 572, 113, 20); }

bool PiecesFly(const TPuzzleGrid& grid) {
    for (const TPuzzleButtonPtr& p : grid.pieces)
        if (p->IsFlying() != 0) return true;
    return false;
}

void RenewDelta() {
    deltaTime->Update();
    delta = deltaTime->CurrDelta();
}

std::string PlayerName() { return profile && profile->current ? profile->current->name : std::string(); }

}  // namespace

// ---- show ------------------------------------------------------------------------------------------

int TPuzzleManager::show(int /*resume*/, const std::string& imageName, int freePlay) {
    // A gallery puzzle counts hints of its own; the quest puzzle left for
    // the menu finds its count as it left it when it is continued.
    const int questHints = hintsUsed;
    Play play;
    play.freePlay = freePlay;
    StartPlay(play, imageName);
    while (play.exitCode == kPlaying && grid->IsSet() == 0) {
        if (!introPopups.empty()) PopupFrame(play);
        else PlayFrame(play);
    }
    const int result = EndPlay(play);
    if (freePlay != 0) hintsUsed = questHints;
    return result;
}

// ---- set-up -----------------------------------------------------------------------------------------

void TPuzzleManager::StartPlay(Play& play, const std::string& imageName) {
    // The pause keys pressed on the screen before the puzzle are not for it.
    ForgetPauseKeys();
    play.background = backgroundPicture ? backgroundPicture : plat::LoadImage(kBackground, 0);
    play.fontA = data->GetTTFont(4000);
    play.fontB = data->GetTTFont(4001);
    grid->loadSfx();
    const std::string picture = imageName.empty() ? image : imageName;
    startTime = plat::MilliSecs();
    clicks = 0;
    musicStream = playMusicStream(music, 1, 1.0f);
    Create(picture, width, height);
    if (readFromProfile != 0 || play.freePlay != 0) introPopups.clear();

    bool resumed = false;
    if (readFromProfile != 0) {
        restoredPieces = 0;
        LoadPuzzles();
        // The saved spells are the puzzle's whole set: a puzzle continued
        // twice in one run would otherwise hold them twice.
        bonusManagerAlt->ClearSpells();
        LoadSpells("razod");
        // Only a saved order that puts every piece on a slot of its own is
        // a puzzle; anything else starts afresh.
        resumed = restoredPieces == grid->pieceCount;
        if (resumed) {
            // The count goes on from where the puzzle was left, unless
            // another player has taken over since: it is not theirs.
            if (hintsPlayer != PlayerName()) hintsUsed = 0;
            hintsPlayer = PlayerName();
            Begin(play.background, 1);
        } else {
            for (int k = 0; k < grid->pieceCount; ++k) RestorePiece(k, k);
            startTime = plat::MilliSecs();
            clicks = 0;
        }
    }
    if (!resumed) {
        orderUnplayed = true;
        if (play.freePlay != 0) {
            hintA = 0;
            hintB = 1;
        } else {
            Begin(play.background, 0);
        }
        grid->Scramble(play.background);
        orderUnplayed = false;
        hintsUsed = 0;
        if (play.freePlay == 0) hintsPlayer = PlayerName();
        play.hints.show(*grid, 1, hintA, hintB);
    }
    if (!introPopups.empty()) {
        if (popupManager->okButton) {
            globalSnd->play(3);
            plat::SetImageFont(popupManager->font);
            // The scramble takes no press: one made while the picture fell
            // apart was aimed at no popup.
            mouse->fetchFor(TMouse::Phase::kIn);
        } else {
            introPopups.clear();  // no button to close them with
        }
    }
    play.exitCode = kPlaying;
}

// ---- frames ------------------------------------------------------------------------------------------

void TPuzzleManager::PopupFrame(Play& play) {
    RenewDelta();
    if (musicStream) musicStream->update();
    const TPopupPtr shown = introPopups.front();
    DrawPopup(play.background);
    plat::PollSystem();
    plat::Flip(-1);
    EndOnCloseRequest();
    // Its OK was clicked in its Update, which spent the press and drops a
    // double-click's second one, so the next popup stays up.
    if (shown->fadingIn == 0) {
        globalSnd->play(2);
        // Gone at once: its fade-out is not waited for.
        introPopups.pop_front();
        // The popup reads no key: the pause keys pressed while it stood
        // were aimed at it, not at the puzzle that comes back.
        ForgetPauseKeys();
        if (!introPopups.empty()) globalSnd->play(3);
    }
}

void TPuzzleManager::DrawPopup(const plat::ImagePtr& background) {
    plat::DrawImage(background, 0, 0, 0);
    // A tap made while the popup fades in waits until it is all there.
    mouse->fetchFor(introPopups.front()->Phase());
    // The board takes the state the last frame ended with: the cursor's
    // full alpha, not the popup text's.
    grid->Draw();
    introPopups.front()->Update(popupManager->okButton);
    TSpark::UpdateAll();
    mouse->Draw();
}

void TPuzzleManager::PlayFrame(Play& play) {
    RenewDelta();
    if (musicStream) musicStream->update();
    plat::DrawImage(play.background, 0, 0, 0);
    mouse->fetchFor(TMouse::Phase::kShown);
    if (grid->State() != 0) play.hints.Hide();
    DrawPlay(play);
    plat::Flip(-1);
    plat::PollSystem();

    if (plat::AppTerminate()) play.exitCode = kEndProgram;
    if (plat::KeyHit(plat::KEY_ESCAPE) != 0 || plat::KeyHit(plat::KEY_P) != 0)
        play.exitCode = ShowInGameMenuPuzzle(play.background, play.hints);
    if (plat::KeyHit(plat::KEY_G) != 0 && plat::FileType("cheats.txt") != 0) play.exitCode = kSkipped;
    TButtonE menu = MenuArea(), hint = HintArea();
    const bool hintClicked = hint.State() != 0;
    const bool menuClicked = menu.State() != 0;
    play.menuOver = menu.hover;
    play.hintOver = hint.hover;
    // While pieces fly their areas lie in the air, and a hint would mark
    // places between the slots: the clicks wait for the last landing and are
    // then answered together, each counted, with one sound.
    if (hintClicked) ++play.heldHintClicks;
    if (play.heldHintClicks > 0 && !PiecesFly(*grid)) {
        if (play.hints.showing == 0) globalSnd->play(0);
        play.hints.show(*grid, 0, 0, 0);
        // Counted even while a hint already shows.
        hintsUsed += play.heldHintClicks;
        play.heldHintClicks = 0;
    }
    if (menuClicked) {
        globalSnd->click();
        // The pause menu, or the menu screen, comes up under the pointer.
        mouse->leavePageOnPress();
        if (play.freePlay != 0) play.exitCode = kToMenu;
        else play.exitCode = ShowInGameMenuPuzzle(play.background, play.hints);
    }
    if (play.freePlay == 0 && plat::AppSuspended()) play.exitCode = ShowInGameMenuPuzzle(play.background, play.hints);
}

void TPuzzleManager::DrawPlay(Play& play) {
    grid->doMatrix();
    grid->Draw();
    play.hints.Update();
    TSpark::UpdateAll();
    plat::SetBlend(3);
    plat::SetAlpha(1);
    plat::SetTransform(0, 1, 1);
    plat::SetColor(200, 200, 200);
    // The hover looks follow the previous frame's pointer.
    if (play.menuOver != 0) plat::DrawImage(menuHover, 287, 572, 0);
    if (play.hintOver != 0) plat::DrawImage(hintHover, 417, 572, 0);
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(1);
    mouse->Draw();
}

// ---- the end ------------------------------------------------------------------------------------------

void TPuzzleManager::EndProgram(int won) {
    // As a won board level does: its points are banked, so a stored 1
    // would play it (and bank them) again on Continue.
    if (won != 0) gameState = 2;
    if (musicStream) {
        musicStream->stop();
        musicStream->free();
        musicStream = nullptr;
    }
    plat::End();
}

int TPuzzleManager::EndPlay(Play& play) {
    const bool quest = play.freePlay == 0;
    // A hint asked while a piece flew was asked all the same.
    hintsUsed += play.heldHintClicks;
    play.heldHintClicks = 0;
    if (play.exitCode == kEndProgram) EndProgram(0);
    introPopups.clear();
    // A puzzle completed in the frame the player left is still won: tally,
    // completion picture, and no save of the solved grid to be won again.
    const bool solved = grid->IsSet() != 0;
    if (solved) {
        playSound2(grid->sounds[TPuzzleGrid::kSoundSolved], nullptr, 0);
        if (summary(play.background, play.fontA, play.fontB, play.freePlay) == 1) EndProgram(quest ? 1 : 0);
    }
    if (quest && (solved || play.exitCode == kSkipped)) {
        if (Finish(play.background) == 1) EndProgram(1);
    }
    if (quest && play.exitCode == kToMenu && !solved) {
        SavePuzzles();
        SaveProfile();
    }
    grid->Clear();
    TSpark::destroyAll();
    if (musicStream) {
        musicStream->stop();
        musicStream->free();
    }
    return play.exitCode == kToMenu && !solved ? 1 : 0;
}

// ---- pause menu ---------------------------------------------------------------------------------------

int TPuzzleManager::ShowInGameMenuPuzzle(const plat::ImagePtr& background, THints& hints) {
    int code = kPlaying;
    optionsWindow->SetState(kMenuPage, 1, kMenuX, kMenuY);
    optionsWindow->musicStream = musicStream;
    optionsWindow->returnState = kMenuPage;
    while (code == kPlaying) {
        RenewDelta();
        if (musicStream) musicStream->update();
        plat::DrawImage(background, 0, 0, 0);
        mouse->fetchFor(TMouse::Phase::kShown);
        // Drawn, not updated: flying pieces wait where they are.
        grid->Draw();
        hints.Update();
        TSpark::UpdateAll();
        plat::SetBlend(3);
        plat::SetAlpha(1);
        plat::SetTransform(0, 1, 1);
        plat::SetColor(255, 255, 255);
        optionsWindow->Update();
        optionsWindow->Draw();
        const int action = optionsWindow->action;
        mouse->Draw();
        plat::PollSystem();
        plat::Flip(-1);
        if (plat::KeyHit(plat::KEY_ESCAPE) != 0) break;
        // Closing the window ends the game; the end of the program saves it.
        if (plat::AppTerminate()) code = kEndProgram;
        if (TInGameMenu::LeavesPage(action)) mouse->leavePageOnPress();
        if (action == kResume) break;
        if (action == kOptions) optionsWindow->SetState(kOptionsPage, 0, kMenuX, kMenuY);
        if (action == kMainMenu) code = kToMenu;
        if (action == kQuitGame) code = kEndProgram;
    }
    plat::FlushKeys();
    mouse->flush();
    return code;
}
