// The magic spheres and their panel.
//
// Index: emitter · loading · counting · the panel's frame · sparks in a ball
#include "level/spheres.h"

#include <algorithm>
#include <cmath>

#include "core/delta_time.h"
#include "core/helpers.h"
#include "core/sound.h"
#include "pieces/blocks.h"
#include "pieces/rune.h"
#include "platform/angles.h"
#include "platform/graphics.h"
#include "platform/rng.h"
#include "platform/text.h"
#include "platform/time.h"
#include "ui/container.h"
#include "ui/poly_draw.h"
#include "ui/spark.h"

std::shared_ptr<TMagicSphere> magicSphere;
TSphereLinks sphereLinks;

// ---- emitter ---------------------------------------------------------------------------

int TMagicSphereEmiter::Update() {
    // With chance 20, a frame starts a spark only when the draw is at most 20. A chance of 100 or
    // more starts one on every call that Rand's range allows.
    if (plat::Rand(0, 100) > chance) return 0;
    // Draws in their fixed order: the sequence is part of what the game shows.
    const int red = plat::Rand(140, 180);
    const int green = plat::Rand(140, 180);
    const int blue = plat::Rand(140, 180);
    const int angle = plat::Rand(0, 360);
    const int radius = plat::Rand(3, maxRadius);
    const int life = plat::Rand(20, 70);
    const float size = static_cast<float>(plat::Rnd(0.5, 0.7));
    // Pictures 1..3 are picked here. Slot 0 is the one DoSparks uses inside a ball.
    const plat::ImagePtr picture = sparkImages[static_cast<size_t>(plat::Rand(1, 3))];
    // The spark starts on a circle of the drawn radius around the centre. The same angle and
    // radius go to setMovementType, so its circling begins from where it was placed.
    const int sx = static_cast<int>(centerX + plat::Cos(angle) * radius);
    const int sy = static_cast<int>(centerY + plat::Sin(angle) * radius);
    TSparkPtr s = TSpark::Create(picture, sx, sy, size, life, red, green, blue, 1, 0);
    if (s) s->setMovementType(angle, radius, centerX, centerY);
    return 0;
}

// ---- loading ---------------------------------------------------------------------------

TMagicSphere::TMagicSphere() {
    // The panel's middle is also the point GetColorXY gives for a colour no sphere has.
    emitter.centerX = panelX + 85;
    emitter.centerY = panelY + 85;
    emitter.maxRadius = 30;
    emitter.chance = 20;
}

std::string TMagicSphere::BallFile(int n) {
    // Numbers below 10 get a leading zero: n 7 gives "gfx/ring/k-07.png" and n 12 gives
    // "gfx/ring/k-12.png".
    return (n < 10 ? "gfx/ring/k-0" : "gfx/ring/k-") + std::to_string(n) + ".png";
}

std::string TMagicSphere::SymbolFile(int n) {
    return (n < 10 ? "gfx/ring/s-0" : "gfx/ring/s-") + std::to_string(n) + ".png";
}

int TMagicSphere::LoadResources() {
    panelImage = plat::LoadImage("gfx/ring/kulki.png", -1);
    emptyBallImage = plat::LoadImage("gfx/ring/k-black.png", -1);
    starImages[0] = plat::LoadImage("gfx/gwiazdki/volum04.png", -1);
    starImages[1] = plat::LoadImage("gfx/gwiazdki/volum05.png", -1);
    plat::MidHandleImage(starImages[0]);
    plat::MidHandleImage(starImages[1]);
    fillSound = plat::LoadSound("sfx/fx4/playgame-colorget.ogg", 0);
    static const char* const kCheers[5] = {"sfx/nelt/v-exelent.ogg", "sfx/nelt/v-1mgo.ogg", "sfx/nelt/v-j2m.ogg",
                                           "sfx/nelt/v-perfect2.ogg", "sfx/nelt/v-great2.ogg"};
    for (size_t i = 0; i < cheerSounds.size(); ++i) cheerSounds[i] = plat::LoadSound(kCheers[i], 0);
    return 0;
}

int TMagicSphere::Load(const TTSCFilePtr& file) {
    return LoadExt(GetTSCStringKey(file, "Settings::Level", "SpheresColors", 0),
                   GetTSCStringKey(file, "Settings::Level", "SpheresCapacities", 0));
}

std::vector<std::string> TMagicSphere::PicturesToLoad(const std::string& colorsText) const {
    std::vector<std::string> files;
    const std::vector<std::string> colours = splitString(colorsText, " ");
    // Only the first five tokens count, as in LoadExt. Nothing is loaded while this list is built,
    // so a colour given to two spheres lists its files twice.
    for (size_t i = 0; i < kSpheres && i < colours.size(); ++i) {
        const int c = plat::ToInt(colours[i]);
        if (c < 1 || c > 15) continue;
        const int n = colorPicture[static_cast<size_t>(c)];
        if (n <= 0) continue;
        if (!symbolImages[static_cast<size_t>(c - 1)]) files.push_back(SymbolFile(n));
        if (!ballImages[static_cast<size_t>(c - 1)]) files.push_back(BallFile(n));
    }
    return files;
}

int TMagicSphere::LoadExt(const std::string& colorsText, const std::string& capacitiesText) {
    // A new level starts with every ball empty and not yet full, whatever the last level left.
    ResetSettings();
    const std::vector<std::string> colours = splitString(colorsText, " ");
    const std::vector<std::string> capacities = splitString(capacitiesText, " ");
    // A missing token reads 0 (the sphere stays out of use) and a colour
    // outside 1..15 has no pictures, so it counts as 0 too.
    auto token = [](const std::vector<std::string>& list, size_t i) {
        return i < list.size() ? plat::ToInt(list[i]) : 0;
    };
    for (size_t i = 0; i < kSpheres; ++i) {
        int c = token(colours, i);
        // A colour of 0 looks up colorPicture[0], which is 0, so an unused sphere loads no
        // picture.
        if (c < 1 || c > 15) c = 0;
        sphereColor[i] = c;
        sphereCapacity[i] = static_cast<float>(token(capacities, i));
        const int n = colorPicture[static_cast<size_t>(c)];
        if (n > 0) {
            // A picture already held from an earlier level is reused, so each colour's files are
            // read once while that colour stays in use.
            if (!symbolImages[static_cast<size_t>(c - 1)])
                symbolImages[static_cast<size_t>(c - 1)] = plat::LoadImage(SymbolFile(n), -1);
            if (!ballImages[static_cast<size_t>(c - 1)])
                ballImages[static_cast<size_t>(c - 1)] = plat::LoadImage(BallFile(n), -1);
        }
    }
    // This drops the pictures of every colour no sphere uses now. If the last level used colour 3
    // and this one does not, colour 3's ball and symbol are released.
    for (int c = 1; c <= 15; ++c) {
        if (std::find(sphereColor.begin(), sphereColor.end(), c) != sphereColor.end()) continue;
        ballImages[static_cast<size_t>(c - 1)].reset();
        symbolImages[static_cast<size_t>(c - 1)].reset();
    }
    return 0;
}

int TMagicSphere::ResetSettings() {
    sphereColor.fill(0);
    sphereCapacity.fill(0.0f);
    sphereFill.fill(0.0f);
    shownFill.fill(0.0f);
    fullSince.fill(-1);
    return 0;
}

// ---- counting --------------------------------------------------------------------------

int TMagicSphere::OpenBallsCount() {
    int n = 0;
    for (size_t i = 0; i < kSpheres; ++i)
        if (sphereColor[i] != 0 && shownFill[i] < 1.0f) ++n;
    return n;
}

int TMagicSphere::Fill(int color) {
    // A sphere with colour 0 is skipped here, so unused spheres never fill. Every sphere of the
    // colour gains one until it reaches its capacity, and capacities read from the file are whole
    // numbers.
    if (color == 0) return 0;
    for (size_t i = 0; i < kSpheres; ++i)
        if (sphereColor[i] == color && sphereFill[i] < sphereCapacity[i]) sphereFill[i] += 1.0f;
    return 0;
}

int TMagicSphere::IsFull() {
    // This judges by the counted fill, not the animation, so the goal can be met before the last
    // ball finishes rising. With no sphere in use, or only capacities of 0, the result is 1 at
    // once.
    for (size_t i = 0; i < kSpheres; ++i)
        if (sphereColor[i] != 0 && !(sphereFill[i] >= sphereCapacity[i])) return 0;
    return 1;
}

int TMagicSphere::GetColorXY(int color, int& x, int& y) {
    if (color != 0)
        for (size_t i = 0; i < kSpheres; ++i)
            if (sphereColor[i] == color) {
                // This gives the centre of the first ball with the colour: its socket corner plus
                // half of 62, that is 31.
                x = panelX + ballPositions[i][0] + static_cast<int>(ballWidth / 2.0f);
                y = panelY + ballPositions[i][1] + static_cast<int>(ballHeight / 2.0f);
                return 1;
            }
    x = panelX + 85;
    y = panelY + 85;
    return 0;
}

// ---- the panel's frame -----------------------------------------------------------------

int TMagicSphere::Update(int withSparks) {
    plat::SetBlend(plat::ALPHABLEND);
    plat::SetAlpha(1.0f);
    plat::SetTransform(0, 1, 1);
    plat::SetColor(255, 255, 255);
    const plat::ImagePtr rope = data->GetImage(5000);
    plat::DrawImage(rope, static_cast<float>(panelX + 53), static_cast<float>(panelY + 165), 0);
    plat::DrawImage(rope, static_cast<float>(panelX + 111), static_cast<float>(panelY + 165), 0);
    plat::DrawImage(panelImage, static_cast<float>(panelX), static_cast<float>(panelY), 0);
    // The ball rises by 0.01 per unit of delta. At a delta of 1 it goes from empty to full in 100
    // frames, and 3 of a capacity of 4 stops it at 0.75.
    const float d = static_cast<float>(delta);
    for (size_t i = 0; i < kSpheres; ++i) {
        const int c = sphereColor[i];
        if (c < 1 || c > 15) continue;
        const plat::ImagePtr& ball = ballImages[static_cast<size_t>(c - 1)];
        const plat::ImagePtr& symbol = symbolImages[static_cast<size_t>(c - 1)];
        const int bx = panelX + ballPositions[i][0], by = panelY + ballPositions[i][1];
        // Rising, never falling; a capacity of 0 gives a target that is not a
        // number, which nothing reaches, so the ball rises to the top.
        const float target = sphereFill[i] / sphereCapacity[i];
        if (!(shownFill[i] >= target)) {
            shownFill[i] += 0.01f * d;
            if (shownFill[i] > target) shownFill[i] = target;
            if (shownFill[i] > 1.0f) shownFill[i] = 1.0f;
            if (!(shownFill[i] >= 0.0f)) shownFill[i] = 0.0f;
        }
        // Moving fullSince off -1 makes the ring, the fill sound and the cheer play once per
        // sphere per level.
        if (shownFill[i] >= 1.0f && fullSince[i] == -1) {
            fullSince[i] = plat::MilliSecs();
            const int red = RuneRGB(c, 1), green = RuneRGB(c, 2), blue = RuneRGB(c, 3);
            if (sphereLinks.ringEmiter) sphereLinks.ringEmiter(bx + 30, by + 30, 26.0f, red, green, blue, 0.8f, 1.2f, 1);
            playSound2(fillSound, nullptr, 0);
            // This sphere already reads as full, so n counts the others still open. Three spheres
            // in use with the first just filled gives n 2, so cheerSounds[2] plays. The last
            // sphere to fill gives n 0, which plays cheerSounds[0].
            const int n = OpenBallsCount();
            playSound2(cheerSounds[static_cast<size_t>(n >= 1 && n <= 4 ? n : 0)], nullptr, 0);
        }
        if (fullSince[i] == -1) {
            // A sphere not yet full is drawn as the empty ball, then the coloured ball given 1 -
            // shownFill (0.25 for a ball three quarters up), then its symbol.
            plat::DrawImage(emptyBallImage, static_cast<float>(bx), static_cast<float>(by), 0);
            drawVial(ball, bx, by, 1.0f - shownFill[i], 1.0f);
            plat::DrawImage(symbol, static_cast<float>(bx + 15), static_cast<float>(by + 15), 0);
            continue;
        }
        // After its burst a full sphere drains from the bottom up and leaves
        // its socket bare: the panel's art paints every socket as an emptied
        // hollow, so a spent sphere reads as used up, not as a lid shut on a
        // socket the level never used.
        const int t = plat::MilliSecs() - fullSince[i];
        float cut = 1.0f;
        // For the first 2000 ms the full ball is whole. Over the next 500 ms cut falls from 1 to
        // 0, so at t 2250 it is 0.5.
        if (t > 2000) cut = std::clamp(1.0f - static_cast<float>(t - 2000) / 500.0f, 0.0f, 1.0f);
        if (cut <= 0.0f) continue;  // gone: the bare socket alone
        drawVial(emptyBallImage, bx, by, 0.0f, cut);
        drawVial(ball, bx, by, 0.0f, cut);
        if (t < 2000) {
            // The stars fade in over the first 300 ms and out over the last 300. At t 150, s is
            // 0.5 and the alpha is 0.35.
            float s = 1.0f;
            if (t < 300)
                s = static_cast<float>(t) / 300.0f;
            else if (t > 1700)
                s = 1.0f - static_cast<float>(t - 1700) / 300.0f;
            plat::SetBlend(plat::LIGHTBLEND);
            const int red = RuneRGB(c, 1), green = RuneRGB(c, 2), blue = RuneRGB(c, 3);
            plat::SetColor(red, green, blue);
            plat::SetAlpha(0.7f * s);
            // The four copies of each star sit 45 apart and all turn together by one for every 3
            // ms.
            const int r = t / 3;
            for (int k = 0; k < 4; ++k) {
                plat::SetRotation(static_cast<float>(r + 45 * k));
                plat::DrawImage(starImages[0], static_cast<float>(bx + 31), static_cast<float>(by + 31), 0);
                plat::DrawImage(starImages[1], static_cast<float>(bx + 31), static_cast<float>(by + 31), 0);
            }
            // These restore the panel's drawing state, so the symbol, the following balls and the
            // next block are not tinted, turned or faded.
            plat::SetBlend(plat::ALPHABLEND);
            plat::SetColor(255, 255, 255);
            plat::SetRotation(0.0f);
            plat::SetAlpha(1.0f);
        }
        drawVial(symbol, bx + 15, by + 15, 0.0f, cut);
    }
    // The next block is drawn in the middle of the ring after all five balls.
    blocks->DrawNextBlock(static_cast<float>(panelX + 92), static_cast<float>(panelY + 95));
    if (withSparks != 0) emitter.Update();
    return 0;
}

// ---- sparks in a ball ------------------------------------------------------------------

int TMagicSphere::DoSparks(int sphere) {
    if (sphere < 0 || sphere >= kSpheres) return 0;
    const size_t i = static_cast<size_t>(sphere);
    const int c = sphereColor[i];
    const int bx = panelX + ballPositions[i][0], by = panelY + ballPositions[i][1];
    const int cx = bx + 31, cy = by + 31;
    // The number of tries grows with delta: a delta of 1 gives 3 random points, and any point that
    // fails the tests below is simply dropped.
    const int tries = static_cast<int>(delta * 2.0) + 1;
    for (int n = 0; n < tries; ++n) {
        const int x = plat::Rand(cx - 31, cx + 31);
        const int y = plat::Rand(cy - 31, cy + 31);
        // Points above the fill line are dropped, so sparks appear only in the coloured part. At a
        // shown fill of 0.5 the line is by + 31, and an empty ball gives no sparks.
        if (static_cast<float>(y) < static_cast<float>(by) + 62.0f * (1.0f - shownFill[i])) continue;
        const double dx = x - cx, dy = y - cy;
        // Points more than 22 pixels from the ball's centre are dropped as well, keeping the
        // sparks inside the ball's round body.
        if (std::sqrt(dx * dx + dy * dy) > 22.0) continue;
        const int red = RuneRGB(c, 1), green = RuneRGB(c, 2), blue = RuneRGB(c, 3);
        const float size = static_cast<float>(plat::Rnd(0.3, 0.5));
        const int life = plat::Rand(20, 60);
        const plat::ImagePtr& img = sparkImages[0];
        const int w = plat::ImageWidth(img), h = plat::ImageHeight(img);
        // This shifts the position back by half the scaled picture, so the spark's middle lands on
        // the chosen point.
        TSparkPtr s = TSpark::Create(img, static_cast<int>(x - (w / 2) * size), static_cast<int>(y - (h / 2) * size),
                                     size, life, red, green, blue, 1, 0);
        const float vx = static_cast<float>(plat::Rnd(-0.05, 0.05));
        // vy is never negative and vx is small either way, so each spark drifts one way in y with
        // a slight sideways spread.
        const float vy = static_cast<float>(plat::Rnd(0.0, 0.1));
        if (s) s->setVelocity(vx, vy);
    }
    return 0;
}
