// The tally over the finished picture: a scroll opens with golden sparks and
// a cheer, the pieces are counted into the points at 50 each and the hints
// out of them at 50 each (a click finishes the count at once), and a click
// closes the scroll.
#include "core/helpers.h"
#include "core/mouse.h"
#include "core/saved_numbers.h"
#include "core/sound.h"
#include "level/points.h"
#include "level/sequencer.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/rng.h"
#include "platform/time.h"
#include "puzzle/puzzle_manager.h"
#include "ui/container.h"
#include "ui/poly_draw.h"
#include "ui/spark.h"

namespace {

// Milliseconds between two steps of the count, whether a piece is added or a hint taken off.
constexpr int kStepMs = 50;
constexpr int kPointsPerPiece = 50;
// Half the scroll's open height: the band drawn is twice this, 310 pixels centred on y 300.
constexpr int kFullOpening = 155;

void PlayCount() { playSound2(puzzle->countSound, nullptr, 0); }

}  // namespace

// Returns 0 once the scroll has closed and faded (phase 10), 1 on a close request.
int TPuzzleManager::summary(const plat::ImagePtr& background, const plat::FontPtr& fontA, const plat::FontPtr& fontB,
                            int freePlay) {
    // A fresh tally each time, so a second finished puzzle starts again at phase 0.
    tally = Tally{};
    tally.piecesLeft = grid->pieceCount;
    tally.hintsLeft = hintsUsed;
    // The quest banks the whole count before the scroll opens, so whatever
    // ends the tally the points are in.
    if (freePlay == 0) {
        tally.shownPoints = points->pointsTotal;
        // Example: 20 pieces and 3 hints bank (20 - 3) * 50 = 850. The shown count starts at the
        // old total, rises by 20 * 50 and falls by 3 * 50, ending on the banked total.
        points->pointsTotal = SatAdd(points->pointsTotal, (tally.piecesLeft - tally.hintsLeft) * kPointsPerPiece);
    }
    // The time shown is fixed here; the scroll's own animation is not counted in it.
    tally.endTime = plat::MilliSecs();
    tally.stepTime = plat::MilliSecs();
    TSpark::destroyAll();
    for (;;) {
        if (musicStream) musicStream->update();
        mouse->fetchFor(TMouse::Phase::kShown);
        // The phase before this frame's step lets the click that starts the closing be told apart
        // from a later click.
        const int before = tally.phase;
        TallyPhases(mouse->leftHit != 0 ? 1 : 0);
        // A click that closes the scroll leads to the completion picture,
        // where a press fades out at once: a double-click's second press
        // must not skip it.
        if (mouse->leftHit != 0 && before < 7 && tally.phase >= 7) mouse->leavePageOnPress();
        DrawTally(background, fontA, fontB);
        plat::PollSystem();
        plat::Flip(-1);
        if (tally.phase > 9) return 0;
        if (plat::AppTerminate()) return 1;
    }
}

// The phases are separate ifs, so one call can pass through several of them when a phase ends.
// Phase 7 goes straight to 9.
void TPuzzleManager::TallyPhases(int click) {
    Tally& t = tally;
    if (t.phase == 0) {
        // The rollers fade in over about ten frames.
        t.rollerAlpha += 0.1f;
        if (t.rollerAlpha >= 1.0f) {
            t.phase = 1;
            t.stepTime = plat::MilliSecs();
        }
    }
    if (t.phase == 1) {
        // Opens faster and faster: the step grows with the time since the phase began.
        t.opening += (plat::MilliSecs() - t.stepTime) / 50;
        const int life = plat::Rand(30, 50);
        const float size = static_cast<float>(plat::Rnd(0.4, 0.7));
        // One spark a frame, just below the top roller, which rises as the scroll opens.
        const int y = plat::Rand(280 - t.opening, 290 - t.opening);
        const int x = plat::Rand(250, 550);
        TSparkPtr s = TSpark::Create(sparkImages[1], x, y, size, life, 255, 200, 100, 1, 0);
        const float vy = static_cast<float>(plat::Rnd(0, 1.5));
        const float vx = static_cast<float>(plat::Rnd(-1, 1));
        s->setVelocity(vx, vy);
        if (t.opening > kFullOpening) {
            t.opening = kFullOpening;
            t.phase = 2;
            t.stepTime = plat::MilliSecs();
            // The level picks one of sounds 8 to 12: level 3 gives (3 + 2) % 5 + 8 = 8.
            globalSnd->play((sequencer->currentLevel + 2) % 5 + 8);
        }
    }
    // A half-second pause before the count starts.
    if (t.phase == 2 && plat::MilliSecs() - t.stepTime > 500) t.phase = 3;
    if (t.phase == 3) {
        if (t.piecesLeft <= 0) {
            t.phase = 4;
        } else if (plat::MilliSecs() - t.stepTime > kStepMs) {
            t.piecesLeft -= 1;
            t.shownPoints += kPointsPerPiece;
            t.stepTime = plat::MilliSecs();
            // The click is only read on a frame where a step is due. With 12 pieces and 3 hints
            // left, it adds 12 * 50 - 3 * 50 = 450 at once and skips phases 4 to 6.
            if (click != 0) {
                t.shownPoints += t.piecesLeft * kPointsPerPiece - t.hintsLeft * kPointsPerPiece;
                t.piecesLeft = 0;
                t.hintsLeft = 0;
                // stepTime was just reset, so the closing starts slowly.
                t.phase = 7;
                PlayCount();
            }
        }
    }
    // A 300 ms pause between the pieces and the hints.
    if (t.phase == 4 && plat::MilliSecs() - t.stepTime > 300) t.phase = 5;
    if (t.phase == 5) {
        // With no hints used, the count goes straight to waiting for a click.
        if (t.hintsLeft <= 0) {
            t.phase = 6;
        } else if (plat::MilliSecs() - t.stepTime > kStepMs) {
            t.hintsLeft -= 1;
            t.shownPoints -= kPointsPerPiece;
            t.stepTime = plat::MilliSecs();
            if (click != 0) {
                t.shownPoints -= t.hintsLeft * kPointsPerPiece;
                t.hintsLeft = 0;
                t.phase = 7;
                PlayCount();
            }
        }
    }
    // Once both counts are done, the scroll stays open until a click.
    if (t.phase == 6 && click != 0) {
        t.phase = 7;
        t.stepTime = plat::MilliSecs();
        PlayCount();
    }
    if (t.phase == 7) {
        // The scroll closes with the same speed-up as its opening.
        t.opening -= (plat::MilliSecs() - t.stepTime) / 50;
        if (t.opening < 0) {
            t.opening = 0;
            t.phase = 9;
        }
    }
    if (t.phase == 9) {
        // The rollers fade out over about ten frames, after which summary returns.
        t.rollerAlpha -= 0.1f;
        if (t.rollerAlpha < 0) {
            t.rollerAlpha = 0;
            t.phase = 10;
        }
    }
}

void TPuzzleManager::DrawTally(const plat::ImagePtr& background, const plat::FontPtr& fontA,
                               const plat::FontPtr& fontB) {
    const Tally& t = tally;
    plat::Cls();
    plat::DrawImage(background, 0, 0, 0);
    grid->Draw();
    plat::SetColor(255, 255, 255);
    plat::SetTransform(0, 1, 1);
    const plat::ImagePtr sheet = data->GetImage(2002);
    // Only the band from 300 - opening, 2 * opening high, of the sheet is drawn, so the scroll
    // grows from its middle.
    drawInViewPort(sheet, 400, 300, 0, 300 - t.opening, 800, 2 * t.opening);
    plat::SetColor(0, 0, 0);
    const int top = 300 - t.opening;
    const int band = 2 * t.opening;
    // Text is drawn only where isTextInViewport finds its y within the open band.
    auto onScroll = [&](int y) { return isTextInViewport(y, top, band) != 0; };
    auto centred = [](const std::string& text, int y) {
        plat::DrawText(text, static_cast<float>(400 - plat::TextWidth(text) / 2), static_cast<float>(y));
    };
    plat::SetImageFont(fontB);
    if (onScroll(180)) centred("Well done!", 180);
    plat::SetImageFont(fontA);
    const std::string rows[5][2] = {{"Puzzles:", std::to_string(t.piecesLeft)},
                                    {"Hints:", std::to_string(t.hintsLeft)},
                                    {"Clicks:", std::to_string(clicks)},
                                    {"Time:", SecToTime((t.endTime - startTime) / 1000)},
                                    {"Points:", std::to_string(t.shownPoints)}};
    for (int i = 0; i < 5; ++i) {
        // The rows stand at y 240, 275, 310, 345 and 380.
        const int y = 240 + 35 * i;
        if (!onScroll(y)) continue;
        plat::DrawText(rows[i][0], 320, static_cast<float>(y));
        plat::DrawText(rows[i][1], 420, static_cast<float>(y));
    }
    plat::SetImageFont(data->GetTTFont(4005));
    if (onScroll(430)) centred("Click to continue", 430);
    plat::SetColor(255, 255, 255);
    // The rollers are drawn after the text, at the band's top and bottom edges, faded by
    // rollerAlpha.
    plat::SetAlpha(t.rollerAlpha);
    plat::DrawImage(data->GetImage(2001), 400, static_cast<float>(300 - t.opening), 0);
    plat::DrawImage(data->GetImage(2003), 400, static_cast<float>(299 + t.opening), 0);
    TSpark::UpdateAll();
    // Full alpha again, so the cursor is not faded with the rollers.
    plat::SetAlpha(1);
    mouse->Draw();
}
