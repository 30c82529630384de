// Drawing the end-of-level tally: the glow at the board's centre, the doors,
// the scroll with the level's statistics, the picture riding in with the left
// door, the new-best effect of the endless and time-attack modes and the fade.
#include <array>
#include <string>

#include "core/helpers.h"
#include "level/level.h"
#include "level/points.h"
#include "level/timer.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/rng.h"
#include "ui/container.h"
#include "ui/poly_draw.h"
#include "ui/spark.h"

namespace {
// The y of each of the six caption and value rows, 33 pixels apart, one per entry of the arrays
// that _drawScroll takes.
constexpr std::array<int, 6> kRowY = {225, 258, 291, 324, 357, 390};

plat::FontPtr Font(int id) { return data->GetTTFont(id); }
plat::ImagePtr Picture(int id) { return data->GetImage(id); }

// The clock counts milliseconds; integer division truncates, so 125999 ms shows as 125 seconds.
int ElapsedSeconds() { return timeManager->elapsed / 1000; }
}  // namespace

// The scroll of stages 4 to 11 with its texts and rollers (steps 3.1 to 3.7).
void TLevelManager::_drawScroll(const std::array<std::string, 6>& captions, const std::array<std::string, 6>& values) {
    // The scroll opens from the screen's middle: with panelSlide 100 the visible band runs from y
    // 200 to 400, and at 0 it has no height.
    const int top = static_cast<int>(300.0f - panelSlide);
    const int height = static_cast<int>(2.0f * panelSlide);
    drawInViewPort(Picture(2002), 400, 300, 0, top, 800, height);
    // Past stage 9 the texts are drawn with alpha 0, so they vanish while the scroll picture
    // stays.
    if (summaryStage > 9) plat::SetAlpha(0.0f);
    plat::SetColor(0, 0, 0);
    // Each text is drawn only when isTextInViewport reports its y inside the current band, so rows
    // appear one by one as the scroll opens.
    auto onScroll = [&](int y) { return isTextInViewport(y, top, height) != 0; };
    plat::SetImageFont(Font(4001));
    if (onScroll(175)) {
        const std::string title = "Well done!";
        // Centred on x 400 by subtracting half the measured width, which is rounded down by
        // integer division.
        plat::DrawText(title, static_cast<float>(400 - plat::TextWidth(title) / 2), 175.0f);
    }
    plat::SetImageFont(Font(4002));
    for (size_t i = 0; i < kRowY.size(); ++i) {
        if (!onScroll(kRowY[i])) continue;
        plat::DrawText(captions[i], 290.0f, static_cast<float>(kRowY[i]));
        plat::DrawText(values[i], 445.0f, static_cast<float>(kRowY[i]));
    }
    plat::SetImageFont(Font(4005));
    if (onScroll(430)) {
        const std::string prompt = "Click to continue";
        plat::DrawText(prompt, static_cast<float>(400 - plat::TextWidth(prompt) / 2), 430.0f);
    }
    // The texts were black; white and panelAlpha are restored before the two rollers are drawn at
    // the band's upper and lower edges.
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(panelAlpha);
    plat::DrawImage(Picture(2001), 400.0f, 300.0f - panelSlide, 0);
    plat::DrawImage(Picture(2003), 400.0f, 300.0f + panelSlide - 1.0f, 0);
}

// The parts both summaries share: the centre glow and the doors under the
// scroll, and the two glows on the doors over it.
void TLevelManager::drawSummaryBack() {
    // Blend, scale and rotation are reset so the glow is drawn plainly, whatever an earlier
    // drawing left set.
    plat::SetBlend(plat::ALPHABLEND);
    plat::SetScale(1.0f, 1.0f);
    plat::SetRotation(0.0f);
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(centreGlowAlpha);
    plat::DrawImage(centreGlowImage, static_cast<float>(summaryAnchor[0]), static_cast<float>(summaryAnchor[1]), 0);
    plat::SetAlpha(1.0f);
    // -1 keeps the stored doorsOffset; the doors appear only after stage 1 and while they are not
    // fully open.
    if (summaryStage > 1 && doorsOffset > 0.0f) drawDoors(-1);
}

void TLevelManager::drawSummaryGlows() {
    if (summaryStage <= 1) return;
    plat::SetAlpha(1.0f);
    plat::DrawImage(glowImages[0], doorsOffset - 360.0f, 138.0f, 0);
    plat::SetAlpha(pulse);
    // The lower glow flickers with pulse, while the upper one stays opaque.
    plat::DrawImage(glowImages[1], doorsOffset - 243.0f, 383.0f, 0);
}

int TLevelManager::summaryDisplay() {
    drawSummaryBack();
    if (summaryStage > 3) {
        _drawScroll({"Matches:", "Combos:", "Spells cast:", "Time:", "Bonus points:", "Total points:"},
                    {std::to_string(matches), std::to_string(combos), std::to_string(spellsCast),
                     SecToTime(ElapsedSeconds()), std::to_string(bonusPoints), std::to_string(totalShown)});
        // With sparkFrame starting at 0, a spark is made on the first frame and then on every
        // 40th.
        if (sparkFrame % 40 == 0) createSpark();
        sparkFrame += 1;
    }
    drawSummaryGlows();
    plat::SetAlpha(fadeAlpha);
    plat::SetColor(0, 0, 0);
    // The black rectangle covers all 800×600 last, so fadeAlpha darkens everything drawn before
    // it.
    plat::DrawRect(0.0f, 0.0f, 800.0f, 600.0f);
    plat::SetColor(255, 255, 255);
    return 0;
}

int TLevelManager::summaryDisplayET(int seconds, int usedBlocks, int bestResult) {
    drawSummaryBack();
    if (summaryStage > 3)
        _drawScroll({"Received spells:", "Used blocks", "Time:", "Bonus points:", "Total points:", "Best result:"},
                    {std::to_string(spellsReceived), std::to_string(usedBlocks), SecToTime(seconds),
                     std::to_string(bonusPoints), std::to_string(totalShown), std::to_string(bestResult)});
    drawSummaryGlows();
    const int levelScore = points->pointsActual;
    // The new-best effect shows only after stage 6, and only when the level's actual points beat
    // the stored best.
    if (summaryStage > 6 && levelScore > bestResult) {
        if (newBestTimer != 0 && summaryStage < 9) {
            // Each frame takes 2 from the timer and adds two rising sparks, until the timer
            // reaches 0 or stage 9 is reached.
            newBestTimer -= 2;
            for (int i = 0; i < 2; ++i) {
                const int x = plat::Rand(175, 500);
                const int y = plat::Rand(475, 525);
                const float size = static_cast<float>(plat::Rand(2, 4));
                const int life = plat::Rand(50, 100);
                const int r = plat::Rand(150, 200);
                const int g = plat::Rand(100, 200);
                const int b = plat::Rand(100, 200);
                TSparkPtr spark = TSpark::Create(sparkImages[0], x, y, size, life, r, g, b, 1, 0);
                // The first spark rises at a random speed between 1 and 2.5, the second at a
                // steady 1.
                const float vy = i == 0 ? static_cast<float>(plat::Rnd(-2.5, -1.0)) : -1.0f;
                if (spark) spark->setVelocity(0.0f, vy);
            }
        }
        if (newBestTimer < 40) {
            // The picture fades in as the timer drops below 40: at 30 its alpha is 0.25, and at 0
            // it is fully shown.
            plat::SetAlpha(1.0f - static_cast<float>(newBestTimer) / 40.0f);
            plat::DrawImage(newBestImage, 400.0f, 540.0f, 0);
        }
    }
    plat::SetAlpha(fadeAlpha);
    plat::SetColor(0, 0, 0);
    plat::DrawRect(0.0f, 0.0f, 800.0f, 600.0f);
    plat::SetColor(255, 255, 255);
    return 0;
}

int TLevelManager::drawDoors(int offset) {
    if (offset != -1) doorsOffset = static_cast<float>(offset);
    // An offset of 400 puts the left door at x 0 and the right door at 400, closing them; an
    // offset of 0 pushes both off screen.
    const float xs[2] = {doorsOffset - 400.0f, 800.0f - doorsOffset};
    const float dx[3] = {0.0f, 256.0f, 384.0f};
    for (int side = 0; side < 2; ++side)
        for (int piece = 0; piece < 6; ++piece) {
            // Each door has six pieces: three columns at 0, 256 and 384 pixels, in rows at y 0 and
            // 512.
            plat::DrawImage(doorImages[side][piece], xs[side] + dx[piece % 3], piece < 3 ? 0.0f : 512.0f, 0);
        }
    return 0;
}
