// The spark and glow pictures as the effects lay them on the board: with
// additive light, one over another, tinted with a rune's colour, over runes.
// However many a frame stacks on one spot, the light keeps the hue of its
// rune and the rune under it still reads; and the stack still shines.
//
// Index: light of a picture · how the effects stack them · the rule
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "art_test_util.h"
#include "pieces/rune.h"
#include "platform/pixmap.h"

namespace {

// ---- light of a picture ----------------------------------------------------------------------
// What one copy of a picture adds under additive blending, per channel, at
// full alpha and a white tint: its colour weighed by its own alpha (the
// blend multiplies the source by its alpha and adds it).
struct Light {
    int w = 0, h = 0;
    std::vector<double> v;  // r, g, b per pixel, 0..1
    double At(int x, int y, int c) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return v[static_cast<size_t>((y * w + x) * 3 + c)];
    }
    // Between pixels, as the filtered texture is sampled.
    double Sample(double x, double y, int c) const {
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const double fx = x - x0, fy = y - y0;
        return (At(x0, y0, c) * (1 - fx) + At(x0 + 1, y0, c) * fx) * (1 - fy) +
               (At(x0, y0 + 1, c) * (1 - fx) + At(x0 + 1, y0 + 1, c) * fx) * fy;
    }
};

Light LightOf(const plat::PixmapPtr& p) {
    Light l;
    l.w = plat::PixmapWidth(p);
    l.h = plat::PixmapHeight(p);
    l.v.resize(static_cast<size_t>(l.w * l.h * 3));
    for (int y = 0; y < l.h; ++y)
        for (int x = 0; x < l.w; ++x) {
            const uint32_t px = plat::ReadPixel(p, x, y);
            const double a = (px >> 24) / 255.0;
            for (int c = 0; c < 3; ++c)
                l.v[static_cast<size_t>((y * l.w + x) * 3 + c)] = ((px >> (16 - 8 * c)) & 255) / 255.0 * a;
        }
    return l;
}

// ---- how the effects stack them --------------------------------------------------------------
// One stack: the light summed over a field of pixels, each channel in units
// of the tint.
struct Stack {
    int w = 0, h = 0;
    std::vector<double> v;
    double& At(int x, int y, int c) { return v[static_cast<size_t>((y * w + x) * 3 + c)]; }
};

// Copies laid along a straight trail, `step` picture pixels apart (the
// effect's spacing on screen divided by its scale), the k-th at alpha
// alphas[k]: a comet's trail or a ring's sparks as a frame shows them.
Stack Trail(const Light& l, double step, const std::vector<double>& alphas) {
    Stack s;
    s.w = l.w + static_cast<int>(std::ceil(step * static_cast<double>(alphas.size())));
    s.h = l.h;
    s.v.assign(static_cast<size_t>(s.w * s.h * 3), 0.0);
    for (size_t k = 0; k < alphas.size(); ++k)
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x)
                for (int c = 0; c < 3; ++c) s.At(x, y, c) += alphas[k] * l.Sample(x - step * static_cast<double>(k), y, c);
    return s;
}

// Copies turned about the picture's middle, each at alpha `alpha`: a
// sphere's star burst, both of its pictures at each of four turns.
Stack Burst(const std::vector<Light>& pictures, const std::vector<double>& turns, double alpha) {
    Stack s;
    s.w = pictures[0].w;
    s.h = pictures[0].h;
    s.v.assign(static_cast<size_t>(s.w * s.h * 3), 0.0);
    const double cx = s.w / 2.0, cy = s.h / 2.0;
    for (const Light& l : pictures)
        for (double turn : turns) {
            const double t = turn * M_PI / 180, cs = std::cos(t), sn = std::sin(t);
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) {
                    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                    const double sx = cx + dx * cs + dy * sn - 0.5, sy = cy - dx * sn + dy * cs - 0.5;
                    for (int c = 0; c < 3; ++c) s.At(x, y, c) += alpha * l.Sample(sx, sy, c);
                }
        }
    return s;
}

// ---- the rule ----------------------------------------------------------------------------------
struct Rgb {
    double r, g, b;
};
double Hue(const Rgb& c) {
    const double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    if (mx - mn < 1e-9) return 0;
    double h;
    if (mx == c.r) h = std::fmod((c.g - c.b) / (mx - mn), 6.0);
    else if (mx == c.g) h = (c.b - c.r) / (mx - mn) + 2;
    else h = (c.r - c.g) / (mx - mn) + 4;
    h *= 60;
    return h < 0 ? h + 360 : h;
}
double Saturation(const Rgb& c) {
    const double mx = std::max({c.r, c.g, c.b});
    return mx <= 0 ? 0 : (mx - std::min({c.r, c.g, c.b})) / mx;
}
double HueApart(double a, double b) {
    const double d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

class SparkArt : public InGameFolder {
protected:
    void SetUp() override {
        InGameFolder::SetUp();
        if (HasFatalFailure()) return;
        razod = std::make_shared<TRuneManager>();
        razod->loadRazodGfx();
    }
    void TearDown() override {
        razod.reset();
        InGameFolder::TearDown();
    }
};

// The stacks, from how the effects lay the pictures in one frame:
// - a comet makes four sparks of the soft ball a frame, at 1.2 and 1.04 of
//   its size, fading from alpha 0.8 over lives of 20 to 60 frames; on the
//   help page it covers its distance d in about d / 6 frames (on the board
//   in d / 11.4), so along its path the sparks lie about 6 / 4 = 1.5 pixels
//   apart, 1.25 pixels of the ball at its larger size; the forty nearest
//   the head cover the ball's width several times over, each a quarter
//   frame older than the one before, fading by about a 45th of alpha a
//   frame (the mean of the trail's two lives). (Laid spark by spark as the
//   comet's rule lays them, with its scatter, a help-page comet's trail
//   stacks about as thick in mid-flight, and thicker in its first frames.)
//   A spell's stream lays its balls six pixels or more apart at full alpha
//   (its particles advance by a 50th or a 33rd of a way of 300 pixels or
//   more a frame, one spawned a frame): a third of a comet's light, so
//   three streams crossing light a spot as one comet does, and one stream
//   alone must still shine.
// - a sphere's ring of sparks makes one star a frame, 10 degrees further
//   round a circle of radius 26 (4.5 pixels on, up to 1.2 times the star's
//   size: 3.75 pixels of the star), each fading by a 50th a frame.
// - a sphere's burst draws both burst stars at four turns 45 degrees apart,
//   all centred on the ball, at alpha 0.7.
// The tint: a comet's sparks 1.3 times the rune's colour, the middle of the
// catalogue's range (they draw 1.1 to 1.5 times it, clamped), a ring's and
// a burst's the rune's colour itself.
// Under the light lies a rune of that colour at half its brightness. The
// brightest spot of a stack adds at least 0.6 of its full tint (a lone
// spell stream, the thinnest, a third).
TEST_F(SparkArt, StackedSparksKeepTheRunesHueAndStillShine) {
    struct Use {
        const char* what;
        double tintGain;
        std::function<Stack()> stack;
        double shine;  // the least share of its tint the stack must add
    };
    auto trail = [](double startAlpha, double fadePerCopy, int copies) {
        std::vector<double> a;
        for (int k = 0; k < copies; ++k) a.push_back(std::max(0.0, startAlpha - fadePerCopy * k));
        return a;
    };
    std::vector<Use> uses;
    const Light ball = LightOf(Pixels("gfx/gwiazdki/gradball.png"));
    uses.push_back({"a comet's trail of gradball.png", 1.3,
                    [&] { return Trail(ball, 1.25, trail(0.8, 1.0 / 45 / 4, 40)); }, 0.6});
    uses.push_back({"a spell's stream of gradball.png", 1.0, [&] { return Trail(ball, 6, trail(1, 0, 12)); }, 0.3});
    for (const char* star : {"gfx/gwiazdki/1.png", "gfx/gwiazdki/2.png", "gfx/gwiazdki/3.png"}) {
        const Light l = LightOf(Pixels(star));
        uses.push_back({star, 1.0, [l, trail] { return Trail(l, 3.75, trail(0.8, 1.0 / 50, 12)); }, 0.6});
    }
    const std::vector<Light> burst = {LightOf(Pixels("gfx/gwiazdki/volum04.png")),
                                      LightOf(Pixels("gfx/gwiazdki/volum05.png"))};
    uses.push_back({"a sphere's burst of volum04.png and volum05.png", 1.0,
                    [&] { return Burst(burst, {0, 45, 90, 135}, 0.7); }, 0.6});

    for (const Use& use : uses) {
        Stack s = use.stack();
        int colours = 0;
        // The worst over every rune colour, with the colour it was found on.
        double worstHue = 0, leastSat = 1, peak = 0;
        std::string hueOn, satOn;
        for (double v : s.v) peak = std::max(peak, v);
        for (const TRunePtr& rune : razod->runeList) {
            if (rune->blocked) continue;
            const Rgb mid = {(rune->redLo + rune->redHi) / 2.0, (rune->greenLo + rune->greenHi) / 2.0,
                             (rune->blueLo + rune->blueHi) / 2.0};
            // A rune of white or grey light has no hue to keep.
            if (Saturation(mid) < 0.35) continue;
            const Rgb tint = {std::min(255.0, mid.r * use.tintGain), std::min(255.0, mid.g * use.tintGain),
                              std::min(255.0, mid.b * use.tintGain)};
            const Rgb under = {mid.r / 2, mid.g / 2, mid.b / 2};
            ++colours;
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) {
                    const Rgb lit = {std::min(255.0, under.r + s.At(x, y, 0) * tint.r),
                                     std::min(255.0, under.g + s.At(x, y, 1) * tint.g),
                                     std::min(255.0, under.b + s.At(x, y, 2) * tint.b)};
                    const double sat = Saturation(lit) / Saturation(mid);
                    if (sat < leastSat) leastSat = sat, satOn = rune->title;
                    // Where the light has washed the colour out the hue
                    // means nothing; the washing out is counted above.
                    const double hue = Saturation(lit) < 0.15 ? 0 : HueApart(Hue(lit), Hue(mid));
                    if (hue > worstHue) worstHue = hue, hueOn = rune->title;
                }
        }
        ASSERT_GE(colours, 10) << "the catalogue's rune colours";
        EXPECT_LE(worstHue, 30.0) << use.what << " turns the hue of a " << hueOn;
        EXPECT_GE(leastSat, 0.5) << use.what << " washes a " << satOn << " out towards white";
        EXPECT_GE(peak, use.shine) << use.what << " hardly lights anything";
    }
}

// A spell's stream lays its balls six pixels apart at full size (see the
// stacks above). Where each ball is a pin-point of light with little between,
// the stream is a dotted line ruled across the board, and the crossing
// streams of a few spells at once a speckled net over the runes. Along the
// middle of a stream, away from its two ends, the light between two balls
// keeps most of the light on one: the stream reads as one soft trail.
TEST_F(SparkArt, ASpellsStreamOfBallsReadsAsOneSoftTrail) {
    constexpr double kStep = 6;
    constexpr int kBalls = 12;
    const Light ball = LightOf(Pixels("gfx/gwiazdki/gradball.png"));
    ASSERT_GT(ball.w, 0);
    const Stack s = Trail(ball, kStep, std::vector<double>(kBalls, 1.0));
    // Every row through the ball's bright middle, from the third ball's
    // centre to the ninth's.
    const int x0 = ball.w / 2 + static_cast<int>(3 * kStep), x1 = ball.w / 2 + static_cast<int>(9 * kStep);
    for (int y = ball.h / 2 - 1; y <= ball.h / 2; ++y) {
        double lo = 1e9, hi = 0;
        for (int x = x0; x <= x1; ++x) {
            const double v = s.v[static_cast<size_t>((y * s.w + x) * 3)];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        ASSERT_GT(hi, 0) << "row " << y;
        EXPECT_GE(lo / hi, 0.75) << "row " << y << ": between the balls the light falls to " << lo << " of " << hi;
    }
}

}  // namespace
