/*
 * Shared frame pieces for the play loop and its modal steps: the frozen scene drawn behind menus,
 * popups and the game-over panel, the live play scene, the effect-list sweep, the level song and
 * the frame timer. DrawFrozenScene and PlayScene draw the same layers in the same order; only
 * PlayScene updates the spells and the held block and draws that block. BeginFrame runs before
 * PlayScene so the delta and mouse are fresh for it, and tally frames wrap the summary's drawing
 * between BeginTallyFrame and EndTallyFrame.
 */
#include "modes/scene.h"

#include "board/board.h"
#include "core/delta_time.h"
#include "core/mouse.h"
#include "core/sound.h"
#include "level/bosses.h"
#include "level/captions.h"
#include "level/level.h"
#include "level/points.h"
#include "level/spheres.h"
#include "level/timer.h"
#include "pieces/blocks.h"
#include "platform/app.h"
#include "platform/graphics.h"
#include "spells/ring_emitter.h"
#include "spells/spells.h"
#include "spells/volcano.h"
#include "ui/comet.h"
#include "ui/spark.h"

namespace modes {

void DrawFrozenScene(int boardUpdate) {
    level->Draw();
    magicSphere->Update(1);
    timeManager->DrawAndUpdate();
    points->Draw();
    // The quest's popups pass 0 here, so the board stays exactly as it was when the popup opened.
    if (boardUpdate != 0) board->Update(1);
    board->Draw(0);
    bossManager->Draw();
    bonusManagerAlt->Draw();
    UpdateEffectLists();
    // Particles leave their scale and tint behind; what is drawn over the
    // frozen scene (the menu window, a popup, the game-over panel) starts
    // from a plain state.
    plat::SetTransform(0.0f, 1.0f, 1.0f);
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(1.0f);
}

void PlayScene() {
    level->Draw();
    magicSphere->Update(1);
    timeManager->DrawAndUpdate();
    points->Draw();
    board->Update(0);
    board->Draw(0);
    bossManager->Draw();
    bonusManagerAlt->Update();
    bonusManagerAlt->Draw();
    blocks->updateBlock(-1, -1);
    blocks->drawBlock(0, 0);
    UpdateEffectLists();
}

void UpdateEffectLists() {
    TCometEmiter::updateAll();
    TVolcanoEmiter::updateAll();
    TRingEmiter::UpdateAll();
    TSpark::UpdateAll();
    TCaptions::updateAll();
    TSoundQ::updateAll();
}

void ClearEffectLists() {
    cometList->Clear();
    TCaptions::destroyAll();
    TSpark::destroyAll();
    soundQueue->Clear();
}

void UpdateLevelMusic() {
    if (level->music) level->music->update();
}

void StopMusicAndEnd() {
    if (level->music) {
        level->music->stop();
        level->music->free();
        // Nulled after free, so a later UpdateLevelMusic finds no song to update.
        level->music = nullptr;
    }
    plat::End();
}

void CompleteTurn() { blocks->completeTurns(); }

int SpellsPending() { return bonusManagerAlt->activeSpells.IsEmpty() ? 0 : 1; }

void BeginFrame(bool shown) {
    UpdateLevelMusic();
    plat::Cls();
    deltaTime->Update();
    delta = deltaTime->CurrDelta();
    mouse->fetchFor(shown ? TMouse::Phase::kShown : TMouse::Phase::kIn);
}

void BeginTallyFrame() {
    deltaTime->Update();
    delta = deltaTime->CurrDelta();
    level->updateSummary();
    level->Draw();
}

bool EndTallyFrame() {
    mouse->Draw();
    plat::PollSystem();
    plat::Flip(-1);
    // Read before the song and mouse updates, which still run in a frame that brings a close
    // request.
    const bool closing = plat::AppTerminate();
    UpdateLevelMusic();
    mouse->fetchFor(TMouse::Phase::kShown);
    return closing;
}

void RenewDelta() {
    deltaTime->Update();
}

}  // namespace modes
