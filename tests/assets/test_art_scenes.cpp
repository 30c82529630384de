// The stage pictures as the game uses them: every puzzle tile cut from its
// picture must carry something to recognise and read clear, not veiled in
// grey haze, at the tint of a piece at home, nor scratched with streaks of
// hairlines, no two full-screen scenes may
// be near-copies of each other, no figure of a scene stands cut by a
// board's frame or behind a panel of the play screen, and the title's moon
// and rune stones show whole round the menu; the boss help page's moon and
// rune stones stand clear of its words and its demonstration, and on both
// help pages each block of words stands with its own demonstration. Under water
// the light falls in shafts fanning out from one window above the picture.
// No four-armed star stands by the lettering a picture lays over its sky.
//
// Index: measuring · detail in every puzzle tile · every puzzle piece reads
//        clear · no streaks across the puzzle's tiles · distinct scenes ·
//        figures clear of the boards and panels · the title round the menu ·
//        the boss help page · the help pages' words · shafts of light ·
//        stars clear of the lettering
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "config/tsc_file.h"
#include "platform/pixmap.h"
#include "platform/testing.h"
#include "puzzle/puzzle_grid.h"
#include "puzzle/puzzle_manager.h"
#include "screens/options_window.h"
#include "story/tutorial.h"
#include "title/hiscores_screen.h"
#include "tests/support/layout_check.h"
#include "art_test_util.h"
#include "tests/support/play_world.h"
#include "ui/font.h"

namespace fs = std::filesystem;

namespace {

// ---- measuring --------------------------------------------------------------------------
// Luminance 0..255 of a pixmap, row by row.
struct Grey {
    int w = 0, h = 0;
    std::vector<double> v;
    double At(int x, int y) const { return v[static_cast<size_t>(y * w + x)]; }
};

Grey ToGrey(const plat::PixmapPtr& p) {
    Grey g;
    g.w = plat::PixmapWidth(p);
    g.h = plat::PixmapHeight(p);
    g.v.resize(static_cast<size_t>(g.w * g.h));
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            const uint32_t c = plat::ReadPixel(p, x, y);
            g.v[static_cast<size_t>(y * g.w + x)] =
                0.299 * ((c >> 16) & 255) + 0.587 * ((c >> 8) & 255) + 0.114 * (c & 255);
        }
    return g;
}

// How much of a tile is drawn, not merely shaded: the share of pixels on a
// visible edge, where the luminance steps by more than kEdgeStep to the
// pixel two to the right or two below. A smooth sky gradient across a tile
// changes by well under one level per pixel, JPEG noise and the painter's
// grain by a few levels, so neither counts; the outline of a cloud, a
// roof, a star, a blade of grass or a wave does.
constexpr double kEdgeStep = 10.0;

double EdgeShare(const Grey& g, int x0, int y0, int w, int h) {
    int edges = 0, total = 0;
    for (int y = y0; y + 2 < y0 + h; ++y)
        for (int x = x0; x + 2 < x0 + w; ++x) {
            const double d = std::max(std::fabs(g.At(x + 2, y) - g.At(x, y)), std::fabs(g.At(x, y + 2) - g.At(x, y)));
            edges += d > kEdgeStep;
            ++total;
        }
    return total ? static_cast<double>(edges) / total : 0.0;
}

// A small greyscale thumbnail, box-averaged, for comparing whole pictures.
std::vector<double> Thumb(const Grey& g, int tw, int th) {
    std::vector<double> t(static_cast<size_t>(tw * th), 0.0);
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) {
            const int x0 = tx * g.w / tw, x1 = (tx + 1) * g.w / tw, y0 = ty * g.h / th, y1 = (ty + 1) * g.h / th;
            double sum = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) sum += g.At(x, y);
            t[static_cast<size_t>(ty * tw + tx)] = sum / ((x1 - x0) * (y1 - y0));
        }
    return t;
}

double MeanAbsDiff(const std::vector<double>& a, const std::vector<double>& b) {
    double s = 0;
    for (size_t i = 0; i < a.size(); ++i) s += std::fabs(a[i] - b[i]);
    return s / static_cast<double>(a.size());
}

class StagePictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        plat::testing::Reset();
        fs::current_path(QUILL_GAME_DIR);
    }
};

// ---- detail in every puzzle tile -------------------------------------------------------
TEST(EdgeShareMeasure, CountsDrawnShapesNotGradientsOrGrain) {
    // The measure itself, on pictures whose answer is known: a sky-like
    // gradient and a faint grain have no edges; a few outlines do.
    Grey g;
    g.w = 80, g.h = 60;
    g.v.resize(80 * 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) g.v[static_cast<size_t>(y * 80 + x)] = 40 + y * 1.5 + ((x * 7 + y * 3) % 5);
    EXPECT_EQ(EdgeShare(g, 0, 0, 80, 60), 0.0);
    for (int x = 10; x < 70; ++x) g.v[static_cast<size_t>(30 * 80 + x)] = 250;  // one thin line
    EXPECT_GT(EdgeShare(g, 0, 0, 80, 60), 0.02);
    EXPECT_EQ(EdgeShare(g, 0, 0, 80, 20), 0.0);  // the strip above the line is still bare
}

// A picture as a puzzle cuts it: its columns and rows.
struct PuzzleCut {
    std::string image;
    int columns = 0, rows = 0;
};

// Every quest puzzle's picture with its own grid, as its level file sets them.
std::vector<PuzzleCut> QuestPuzzleCuts() {
    std::vector<PuzzleCut> cuts;
    const fs::path dir = fs::path(QUILL_TEST_DATA_DIR) / ".." / "assets" / "data" / "puzzle_levels";
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".tsc") continue;
        TTSCFilePtr f = CreateTSCFile();
        LoadTSCFile(f, entry.path().string());
        PuzzleCut cut;
        cut.image = GetTSCStringKey(f, "Settings", "Image", 0);
        cut.columns = static_cast<int>(GetTSCNumberKey(f, "Settings", "width", 0));
        cut.rows = static_cast<int>(GetTSCNumberKey(f, "Settings", "height", 0));
        ClampPuzzleSize(cut.columns, cut.rows);
        cuts.push_back(cut);
    }
    std::sort(cuts.begin(), cuts.end(), [](const PuzzleCut& a, const PuzzleCut& b) { return a.image < b.image; });
    return cuts;
}

// The picture scaled to the play area, as the puzzle scales it before cutting.
plat::PixmapPtr AtPlayArea(const std::string& image) {
    plat::PixmapPtr pic = plat::LoadPixmap(image);
    return pic ? plat::ResizePixmap(pic, TPuzzleManager::kAreaWidth, TPuzzleManager::kAreaHeight) : nullptr;
}

TEST_F(StagePictures, EveryPuzzleTileCarriesDetail) {
    // Cut as the puzzle cuts: the picture scaled to the play area, then
    // columns x rows cells of the area divided evenly, from the top left.
    // At least 3% of a tile must lie on drawn edges. One outline running
    // across a tile marks two or three rows of pixels along its whole
    // width, about 3% to 5% of a 10x8 tile (67x61 pixels); a tile of bare
    // sky or bare ground scores near 0.
    constexpr double kMinEdgeShare = 0.03;
    const std::vector<PuzzleCut> cuts = QuestPuzzleCuts();
    for (const PuzzleCut& cut : cuts) {
        const std::string& image = cut.image;
        const int columns = cut.columns, rows = cut.rows;
        plat::PixmapPtr pic = AtPlayArea(image);
        ASSERT_TRUE(pic) << image;
        const Grey g = ToGrey(pic);
        const int pw = TPuzzleManager::kAreaWidth / columns, ph = TPuzzleManager::kAreaHeight / rows;
        double worst = 1.0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const double share = EdgeShare(g, c * pw, r * ph, pw, ph);
                worst = std::min(worst, share);
                EXPECT_GE(share, kMinEdgeShare) << image << " tile column " << c << ", row " << r;
            }
        std::printf("%s %dx%d: least detailed tile %.3f\n", image.c_str(), columns, rows, worst);
    }
    EXPECT_GE(cuts.size(), 13u);
}

// ---- every puzzle piece reads clear ---------------------------------------------------------
// A piece at home is drawn dimmed to 200 of 255 on every channel. Where its
// picture holds a band of pale, flat haze with little colour left (a far
// shore washed to grey-blue, a grey overcast, the sky milky round the sun),
// the dimmed band reads as a grey veil over the piece beside the clear sky
// and the saturated ground. Measured in windows of 10x10 pixels of the cut
// picture at that tint: a window is a wash when its light is nearly even
// (grain and JPEG noise alone), its colour is a faint tinge of grey, and it
// is pale enough to read as a veil and not as shade, yet not the white of a
// cloud or snow. Such haze measured 134 to 157 in light and 0.13 to 0.16 in
// saturation; a white or neutral grey (clouds, even in the picture's shaded
// corners, snow, stone) stays under 0.1, a blue sky above 0.2.
constexpr double kHomeTint = 200.0 / 255.0;
constexpr int kWashWindow = 10;

struct WashMeasure {
    double flatSd;       // largest spread of luminance (standard deviation) of a flat window
    double tingeSat;     // least mean saturation of a wash: below it white or neutral grey, a thing of its own
    double greySat;      // largest mean saturation of a wash
    double paleLight;    // least mean luminance of a window that reads as a veil
    double whiteLight;   // least mean luminance of a window that reads white, a cloud or snow, not a veil
};

struct ColourField {
    int w = 0, h = 0;
    std::vector<double> light, sat;  // luminance 0..255 and saturation 0..1 per pixel
};

ColourField ToColourField(const plat::PixmapPtr& p, double tint) {
    ColourField f;
    f.w = plat::PixmapWidth(p);
    f.h = plat::PixmapHeight(p);
    f.light.resize(static_cast<size_t>(f.w * f.h));
    f.sat.resize(f.light.size());
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            const uint32_t c = plat::ReadPixel(p, x, y);
            const double r = ((c >> 16) & 255) * tint, g = ((c >> 8) & 255) * tint, b = (c & 255) * tint;
            const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
            const size_t i = static_cast<size_t>(y * f.w + x);
            f.light[i] = 0.299 * r + 0.587 * g + 0.114 * b;
            f.sat[i] = hi > 0 ? (hi - lo) / hi : 0.0;
        }
    return f;
}

// The share of a cell's windows that are a wash.
double WashShare(const ColourField& f, int x0, int y0, int w, int h, const WashMeasure& m) {
    int washed = 0, windows = 0;
    for (int wy = y0; wy + kWashWindow <= y0 + h; wy += kWashWindow)
        for (int wx = x0; wx + kWashWindow <= x0 + w; wx += kWashWindow) {
            double sum = 0, sum2 = 0, sat = 0;
            for (int y = wy; y < wy + kWashWindow; ++y)
                for (int x = wx; x < wx + kWashWindow; ++x) {
                    const size_t i = static_cast<size_t>(y * f.w + x);
                    sum += f.light[i];
                    sum2 += f.light[i] * f.light[i];
                    sat += f.sat[i];
                }
            constexpr double n = kWashWindow * kWashWindow;
            const double mean = sum / n, sd = std::sqrt(std::max(0.0, sum2 / n - mean * mean));
            washed += sd <= m.flatSd && sat / n >= m.tingeSat && sat / n <= m.greySat && mean >= m.paleLight &&
                      mean < m.whiteLight;
            ++windows;
        }
    return windows ? static_cast<double>(washed) / windows : 0.0;
}

constexpr WashMeasure kWash{3.0, 0.1, 0.17, 110.0, 170.0};

TEST(WashMeasure, FindsPaleFlatGreyNotSkyShadeOrTexture) {
    // The measure on pictures whose answer is known, 40x40 each: a milky
    // grey-blue band with only a faint grain (a far shore washed into the
    // sky's haze), and things that are no veil: a pale blue sky, a cloud's
    // white, the same white greyed by the corner's shade, dark grey shade,
    // and grey-green ground with tufts drawn on it.
    const struct {
        const char* what;
        uint8_t r, g, b;
        int tufts;  // every how many pixels a dark tuft mark lies; 0 for none
        bool wash;
    } kCases[] = {
        {"milky grey haze", 172, 190, 200, 0, true},
        {"the haze a little lighter", 196, 212, 222, 0, true},
        {"pale blue sky", 170, 205, 240, 0, false},
        {"white cloud", 240, 242, 246, 0, false},
        {"cloud in the corner's shade", 196, 198, 202, 0, false},
        {"dark grey shade", 90, 96, 100, 0, false},
        {"grey-green ground with tufts", 172, 190, 180, 3, false},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.what);
        plat::PixmapPtr p = plat::CreatePixmap(40, 40);
        ASSERT_TRUE(p);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const int grain = (x * 7 + y * 3) % 5 - 2;
                const bool tuft = k.tufts && (x + y) % k.tufts == 0;
                auto ch = [&](uint8_t v) { return static_cast<uint32_t>(std::clamp(tuft ? v / 2 : v + grain, 0, 255)); };
                plat::WritePixel(p, x, y, 0xFF000000u | ch(k.r) << 16 | ch(k.g) << 8 | ch(k.b));
            }
        EXPECT_EQ(WashShare(ToColourField(p, kHomeTint), 0, 0, 40, 40, kWash), k.wash ? 1.0 : 0.0);
    }
}

// Every picture a puzzle can cut: each quest puzzle's with its grid, and
// every level background, which the gallery shows once revealed and cuts in
// its free play at each size it offers; and each of them at the first quest
// puzzle's grid too, the largest pieces.
std::vector<PuzzleCut> EveryPuzzleCut() {
    const std::pair<int, int> kSizes[] = {{6, 5}, {8, 6}, {8, 8}, {4, 3}};
    std::vector<PuzzleCut> cuts = QuestPuzzleCuts();
    std::set<std::string> backgrounds;
    const fs::path levels = fs::path(QUILL_TEST_DATA_DIR) / ".." / "assets" / "data" / "razod_levels";
    for (const auto& entry : fs::directory_iterator(levels)) {
        if (entry.path().extension() != ".tsc") continue;
        TTSCFilePtr f = CreateTSCFile();
        EXPECT_NO_THROW(LoadTSCFile(f, entry.path().string()));
        const std::string bg = GetTSCStringKey(f, "Settings::Graphics", "BackgroundImage", 0);
        if (!bg.empty()) backgrounds.insert(bg);
    }
    EXPECT_GE(backgrounds.size(), 16u);
    for (const std::string& bg : backgrounds)
        for (const auto& [columns, rows] : kSizes) cuts.push_back({bg, columns, rows});
    return cuts;
}

TEST_F(StagePictures, EveryPuzzlePieceReadsClearAtTheHomeTint) {
    // Every picture a puzzle can cut: each quest puzzle's with its grid, and
    // every level background, which the gallery shows once revealed and
    // cuts in its free play at each size it offers; and each of them at the
    // first quest puzzle's grid too, the largest pieces, where a band of
    // veil shows widest. A clear piece holds a few flat windows at most (a
    // cloud's even underside, the moon's disc): 0.1 of its windows and
    // under; a piece crossed by a band of haze, 0.12 and more.
    constexpr double kMaxWashShare = 0.1;
    const std::vector<PuzzleCut> cuts = EveryPuzzleCut();
    std::map<std::string, ColourField> fields;
    for (const PuzzleCut& cut : cuts) {
        if (!fields.count(cut.image)) {
            plat::PixmapPtr pic = AtPlayArea(cut.image);
            ASSERT_TRUE(pic) << cut.image;
            fields[cut.image] = ToColourField(pic, kHomeTint);
        }
        const ColourField& f = fields[cut.image];
        const int pw = TPuzzleManager::kAreaWidth / cut.columns, ph = TPuzzleManager::kAreaHeight / cut.rows;
        double worst = 0;
        for (int r = 0; r < cut.rows; ++r)
            for (int c = 0; c < cut.columns; ++c) {
                const double share = WashShare(f, c * pw, r * ph, pw, ph, kWash);
                worst = std::max(worst, share);
                EXPECT_LE(share, kMaxWashShare) << cut.image << " " << cut.columns << "x" << cut.rows << " piece column "
                                                << c << ", row " << r << " is veiled in grey haze";
            }
        std::printf("%s %dx%d: most veiled piece %.3f\n", cut.image.c_str(), cut.columns, cut.rows, worst);
    }
}

// ---- no streaks across the puzzle's tiles ------------------------------------------------
// A hairline painted across a picture (a thin brush mark in the sky, a
// ripple, a drift of snow, a wave crest) survives the picture's scaling to
// the play area as a row of pixels lighter or darker than the rows two
// above and two below it alike. Many of them, short and scattered, read as
// horizontal streaks scratched over the tiles. A streak pixel is one such
// ridge running on along its row, with the same sign, for kStreakRun pixels
// or more: a step between two areas (a roof's eave, a cloud's underside) is
// no ridge, a band thicker than four pixels is none, a grass blade or a
// post runs down, not along, and grain or a star is too short.
constexpr double kStreakStep = 6.0;
constexpr int kStreakRun = 12;

std::vector<char> StreakPixels(const Grey& g) {
    std::vector<int> sign(g.v.size(), 0);
    for (int y = 2; y + 2 < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            const double up = g.At(x, y) - g.At(x, y - 2), down = g.At(x, y) - g.At(x, y + 2);
            sign[static_cast<size_t>(y * g.w + x)] =
                up > kStreakStep && down > kStreakStep ? 1 : (up < -kStreakStep && down < -kStreakStep ? -1 : 0);
        }
    std::vector<char> streak(g.v.size(), 0);
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w;) {
            const int s = sign[static_cast<size_t>(y * g.w + x)];
            int end = x + 1;
            while (end < g.w && sign[static_cast<size_t>(y * g.w + end)] == s) ++end;
            if (s != 0 && end - x >= kStreakRun)
                for (int i = x; i < end; ++i) streak[static_cast<size_t>(y * g.w + i)] = 1;
            x = end;
        }
    return streak;
}

double StreakShare(const Grey& g, const std::vector<char>& streak, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) n += streak[static_cast<size_t>(y * g.w + x)];
    return static_cast<double>(n) / (w * h);
}

TEST(StreakMeasure, FindsHairlinesAlongTheRowNotBandsStepsBladesOrGrain) {
    // On 80x60 pictures whose answer is known: a sky gradient with grain,
    // and on it one thing each.
    const struct {
        const char* what;
        int x0, y0, x1, y1;  // the painted thing, a rectangle of light 60 levels over the sky
        bool streak;
    } kCases[] = {
        {"nothing but grain", 0, 0, 0, 0, false},
        {"a hairline 30 wide", 20, 30, 50, 31, true},
        {"a line two pixels thick", 10, 20, 70, 22, true},
        {"a hairline too short to streak", 30, 30, 38, 31, false},
        {"a band six pixels thick", 10, 20, 70, 26, false},
        {"a step into a lighter lower half", 0, 30, 80, 60, false},
        {"an upright blade", 40, 5, 41, 55, false},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.what);
        Grey g;
        g.w = 80, g.h = 60;
        g.v.resize(80 * 60);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) {
                const bool in = x >= k.x0 && x < k.x1 && y >= k.y0 && y < k.y1;
                g.v[static_cast<size_t>(y * 80 + x)] = 90 + y * 0.8 + ((x * 7 + y * 3) % 5) + (in ? 60 : 0);
            }
        const double share = StreakShare(g, StreakPixels(g), 0, 0, 80, 60);
        if (k.streak)
            EXPECT_GT(share, 0.005);
        else
            EXPECT_EQ(share, 0.0);
    }
}

TEST_F(StagePictures, NoPuzzleCutIsStreakedAcrossItsTiles) {
    // Cut as the puzzle cuts, every picture a puzzle can cut. A tile is
    // streaked when more than 1% of it lies on streaks: a few hairlines
    // scattered over it. A drawn thin thing (a fence's rails, a boat's
    // gunwale, a boardwalk) marks the few tiles it crosses; brush marks,
    // ripples, drifts or wave crests painted as hairlines over the sky, the
    // water or the snow marked from a third to all of a picture's tiles.
    constexpr double kStreakedTile = 0.01;
    constexpr double kMaxStreakedTiles = 0.3;
    const std::vector<PuzzleCut> cuts = EveryPuzzleCut();
    std::map<std::string, std::pair<Grey, std::vector<char>>> measured;
    for (const PuzzleCut& cut : cuts) {
        if (!measured.count(cut.image)) {
            plat::PixmapPtr pic = AtPlayArea(cut.image);
            ASSERT_TRUE(pic) << cut.image;
            Grey g = ToGrey(pic);
            std::vector<char> streak = StreakPixels(g);
            measured[cut.image] = {std::move(g), std::move(streak)};
        }
        const auto& [g, streak] = measured[cut.image];
        const int pw = TPuzzleManager::kAreaWidth / cut.columns, ph = TPuzzleManager::kAreaHeight / cut.rows;
        int streaked = 0;
        for (int r = 0; r < cut.rows; ++r)
            for (int c = 0; c < cut.columns; ++c) streaked += StreakShare(g, streak, c * pw, r * ph, pw, ph) > kStreakedTile;
        const double share = static_cast<double>(streaked) / (cut.columns * cut.rows);
        EXPECT_LE(share, kMaxStreakedTiles) << cut.image << " " << cut.columns << "x" << cut.rows << ": " << streaked
                                            << " of " << cut.columns * cut.rows << " tiles streaked";
        std::printf("%s %dx%d: streaked tiles %.2f\n", cut.image.c_str(), cut.columns, cut.rows, share);
    }
}

// ---- distinct scenes ----------------------------------------------------------------------
TEST_F(StagePictures, NoTwoScenesAreNearCopies) {
    // Thumbnails of 40x30 keep the layout of a scene (where the sky, the
    // hills, the subject are) and drop its fine texture. Two paintings of
    // one scene with a different seed differ by a few levels on average;
    // scenes of their own differ by far more, so a mean difference under
    // 12 levels out of 255 means one picture repeats another.
    constexpr double kMinMeanDiff = 12.0;
    std::vector<std::string> paths;
    for (int n = 1; n <= 16; ++n) {
        char b[64];
        std::snprintf(b, sizeof b, "gfx/slides/slide-%02d.jpg", n);
        paths.push_back(b);
    }
    for (const char* p : {"gfx/title/velmora-title.jpg", "gfx/title/velmora-bg.jpg", "gfx/title/hiscores.jpg",
                          "gfx/title/credits.jpg", "gfx/title/portal-1.jpg"})
        paths.push_back(p);
    std::vector<std::vector<double>> thumbs;
    for (const std::string& p : paths) {
        plat::PixmapPtr pic = plat::LoadPixmap(p);
        ASSERT_TRUE(pic) << p;
        thumbs.push_back(Thumb(ToGrey(pic), 40, 30));
    }
    double closest = 1e9;
    for (size_t i = 0; i < thumbs.size(); ++i)
        for (size_t j = i + 1; j < thumbs.size(); ++j) {
            const double d = MeanAbsDiff(thumbs[i], thumbs[j]);
            closest = std::min(closest, d);
            EXPECT_GE(d, kMinMeanDiff) << paths[i] << " and " << paths[j];
        }
    std::printf("closest pair of scenes: mean difference %.1f\n", closest);
}

TEST_F(StagePictures, DefaultPuzzlePictureIsTheFirstStageScene) {
    // The puzzle falls back to this picture when a level names none; it is
    // the first stage's picture at the play area's size, so the two
    // thumbnails agree closely (only resampling and JPEG noise apart), far
    // closer than any two different scenes.
    plat::PixmapPtr first = plat::LoadPixmap("gfx/slides/slide-01.jpg");
    plat::PixmapPtr fallback = plat::LoadPixmap(TPuzzleManager::kDefaultPicture);
    ASSERT_TRUE(first);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(plat::PixmapWidth(fallback), TPuzzleManager::kAreaWidth);
    EXPECT_EQ(plat::PixmapHeight(fallback), TPuzzleManager::kAreaHeight);
    EXPECT_LT(MeanAbsDiff(Thumb(ToGrey(first), 40, 30), Thumb(ToGrey(fallback), 40, 30)), 6.0);
}

// The pages the title cross-fades with, the hiscores and the credits, stand
// on the title's own scenery: half faded into each other, one landscape over
// another reads as mud, while the same landscape only dims. Wherever a page
// shows scenery (round its panel, and not under the game's name, which only
// the title carries) its light and shade follow the title's: the correlation
// of their 10x10-pixel block means is high. A veil over the same picture
// keeps it near 1; another night scene, sharing no more than a dark ground
// and a sky lighter at the horizon, stays far below.
double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
    double ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
    ma /= static_cast<double>(a.size()), mb /= static_cast<double>(b.size());
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

TEST(SceneCorrelation, FollowsAVeilNotAnotherPicture) {
    std::vector<double> scene, veiled, other;
    for (int i = 0; i < 200; ++i) {
        scene.push_back(20 + (i * 37) % 90);
        veiled.push_back(scene.back() * 0.7 + 2);
        other.push_back(20 + (i * 53 + 11) % 90);
    }
    EXPECT_GT(Correlation(scene, veiled), 0.99);
    EXPECT_LT(Correlation(scene, other), 0.5);
}

TEST_F(StagePictures, TitlePagesStandOnTheTitlesScenery) {
    constexpr double kMinCorrelation = 0.9;
    struct Rect {
        int x0, y0, x1, y1;
        bool Holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    };
    const Rect name{230, 0, 570, 110};  // the game's name over the title's sky
    const struct {
        const char* path;
        Rect panel;  // the page's own panel with its shadow; empty for none
    } kPages[] = {
        {"gfx/title/hiscores.jpg", {0, 0, 0, 0}},
        {"gfx/title/credits.jpg", {120, 150, 680, 455}},
    };
    const plat::PixmapPtr titlePic = plat::LoadPixmap("gfx/title/velmora-title.jpg");
    ASSERT_TRUE(titlePic);
    const Grey title = ToGrey(titlePic);
    constexpr int kBlock = 10;
    auto blockMean = [&](const Grey& g, int bx, int by) {
        double s = 0;
        for (int y = by; y < by + kBlock; ++y)
            for (int x = bx; x < bx + kBlock; ++x) s += g.At(x, y);
        return s / (kBlock * kBlock);
    };
    for (const auto& page : kPages) {
        SCOPED_TRACE(page.path);
        const plat::PixmapPtr pic = plat::LoadPixmap(page.path);
        ASSERT_TRUE(pic);
        const Grey g = ToGrey(pic);
        ASSERT_EQ(g.w, title.w);
        ASSERT_EQ(g.h, title.h);
        std::vector<double> ours, titles;
        for (int by = 0; by + kBlock <= g.h; by += kBlock)
            for (int bx = 0; bx + kBlock <= g.w; bx += kBlock) {
                bool covered = false;
                for (const Rect& r : {name, page.panel})
                    for (int corner = 0; corner < 4; ++corner)
                        covered |= r.Holds(bx + (corner & 1) * (kBlock - 1), by + (corner >> 1) * (kBlock - 1));
                if (covered) continue;
                ours.push_back(blockMean(g, bx, by));
                titles.push_back(blockMean(title, bx, by));
            }
        ASSERT_GT(ours.size(), 1000u) << "enough scenery round the panel";
        const double r = Correlation(ours, titles);
        std::printf("%s: scenery follows the title's by %.3f\n", page.path, r);
        EXPECT_GE(r, kMinCorrelation) << "its scenery is not the title's: a cross-fade doubles two landscapes";
    }
}

// ---- figures clear of the boards and panels ------------------------------------------------
// How far a figure that shows keeps off a board's frame.
constexpr int kFrameClearance = 16;
// A figure that shows beside the left panels keeps this far off them: a
// face touching the score plank's end reads as a figure squeezed behind it.
constexpr int kPanelClearance = 4;
// On a panel's right, the side that faces the board, a thing that shows
// keeps this far off it: closer, a figure reads as stuck on the plank's end
// and a tower as squeezed between a panel and the board's rail.
constexpr int kBoardSideClearance = 24;
// A person or a beast that shows stands on the ground inside the screen,
// with a strip of ground below its feet: one whose foot runs off the
// screen's lower edge, or stops just short of it, reads as cut off there,
// legs missing. (Flower beds may grow on past it, as ground does.)
constexpr int kScreenFootClearance = 12;
const std::set<std::string> kWalkerKinds = {"Apprentice", "Keeper", "Villager", "Fox", "Deer", "Golem", "Sheep"};
// The story's figures: people, creatures, the Wardens and the rune stones,
// the things they use that stand whole on the ground, the water or in the
// air, and the small things standing in the grass. The title holds these
// against its menu panel.
const std::vector<std::string> kFigureKinds = {"Apprentice", "Keeper",    "Villager",  "Fox",   "Deer",
                                               "Golem",      "Sheep",     "RuneStone", "Wagon", "Boat",
                                               "Well",       "Hourglass", "Bush",      "Rock",  "Haystack",
                                               "Lantern",    "RuneGem",   "Book",      "Banner", "Bunting"};
// Over the play screen every thing a stage places is a thing of its own: a
// person, a lone tree, a fir, a cottage, a bird, the moon, and every plant
// standing up from the ground or the water (a clump of reeds, a bush, a
// flower bed). Cut by a board's frame or a panel it reads as broken, not as
// standing behind it: a reed clump whose heads a rail hides shows its bare
// stalks as a fringe hanging from the frame. Only the land itself runs on
// behind a board: the boardwalks laid across the marsh, and the castle and
// the great gate that fill the skyline. (The hills, forest bands, fields and
// the sea are the terrain, painted under every thing and never listed.)
const std::vector<std::string> kLandKinds = {"Boardwalk", "Castle", "Gate"};

// A screen-sized field of yes and no.
struct Mask {
    static constexpr int W = 800, H = 600;
    std::vector<uint8_t> on = std::vector<uint8_t>(static_cast<size_t>(W * H), 0);
    bool At(int x, int y) const { return on[static_cast<size_t>(y * W + x)] != 0; }
    void Set(int x, int y) {
        if (x >= 0 && y >= 0 && x < W && y < H) on[static_cast<size_t>(y * W + x)] = 1;
    }
    int Count() const { return static_cast<int>(std::count(on.begin(), on.end(), 1)); }
    // Every pixel within r of a set one (a square's reach, a little more
    // along the diagonals than a circle's); with `rightOnly`, only the
    // pixels on a set one's right, up to r to the right and r up or down.
    Mask Grown(int r, bool rightOnly = false) const {
        Mask across, out;
        for (int y = 0; y < H; ++y) {
            int last = -1000000;
            for (int x = 0; x < W + r; ++x) {
                if (x < W && At(x, y)) last = x;
                if (rightOnly) {
                    if (x < W && x - last <= r) across.Set(x, y);
                } else if (x - last <= 2 * r && x - r >= 0 && x - r < W) {
                    across.Set(x - r, y);
                }
            }
        }
        if (rightOnly) return across;
        for (int x = 0; x < W; ++x) {
            int last = -1000000;
            for (int y = 0; y < H + r; ++y) {
                if (y < H && across.At(x, y)) last = y;
                if (y - last <= 2 * r && y - r >= 0 && y - r < H) out.Set(x, y - r);
            }
        }
        return out;
    }
};

// A thing of a scene and the screen pixels it covers (as y * 800 + x).
struct Figure {
    int index = 0;
    std::string kind;
    std::vector<int> pixels;
};

// The builder paints each thing of each stage picture alone and lists the
// pixels it covers (the build makes the listing); by picture path.
std::map<std::string, std::vector<Figure>> StageFigures() {
    std::map<std::string, std::vector<Figure>> out;
    std::ifstream in(QUILL_STAGE_FIGURES);
    EXPECT_TRUE(in) << QUILL_STAGE_FIGURES;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string picture, spans;
        Figure f;
        words >> picture >> f.index >> f.kind >> spans;
        // Numbers, not pixels: read by the shafts' and the staging tests;
        // and a marsh's water, which is ground, not a thing standing on it.
        if (f.kind == "Shaft" || f.kind == "Foot" || f.kind == "Behind" || f.kind == "Wheel" || f.kind == "Body") continue;
        ForEachListedPixel(spans, [&f](int x, int y) {
            if (y >= 0 && y < Mask::H && x >= 0 && x < Mask::W) f.pixels.push_back(y * Mask::W + x);
        });
        out[picture].push_back(std::move(f));
    }
    return out;
}

// The ink (alpha at least half) of every picture the record holds, where
// each draw put it.
void MarkInk(Mask& m, const std::vector<plat::testing::DrawCall>& calls,
             const std::function<bool(const plat::testing::DrawCall&)>& take) {
    for (const auto& c : calls) {
        if (c.kind != plat::testing::DrawCall::IMAGE || !c.image || !take(c)) continue;
        if (c.frame < 0 || static_cast<size_t>(c.frame) >= c.image->frames.size()) continue;
        const plat::PixmapPtr& p = c.image->frames[static_cast<size_t>(c.frame)];
        const quill_test::layout::Rect on = quill_test::layout::Covered(c);
        if (!p || on.Empty()) continue;
        const float kx = static_cast<float>(p->width) / (on.x1 - on.x0);
        const float ky = static_cast<float>(p->height) / (on.y1 - on.y0);
        for (int y = std::max(0, static_cast<int>(on.y0)); y < std::min(Mask::H, static_cast<int>(std::ceil(on.y1))); ++y)
            for (int x = std::max(0, static_cast<int>(on.x0)); x < std::min(Mask::W, static_cast<int>(std::ceil(on.x1)));
                 ++x) {
                const int px = static_cast<int>((x + 0.5f - on.x0) * kx), py = static_cast<int>((y + 0.5f - on.y0) * ky);
                if (px < 0 || py < 0 || px >= p->width || py >= p->height) continue;
                if ((plat::ReadPixel(p, px, py) >> 24) >= 128) m.Set(x, y);
            }
    }
}

// What the play screen puts over a level's picture, drawn headless as the
// quest and the free modes draw it: the board's cells, its frame, and the
// panels down the left (spheres, clock and score plank with their ropes).
struct PlayCover {
    std::string picture;
    Mask cells, frame, panels;
};

// The variants a frame piece's art may take: three for corner caps and
// pieces three cells long, two for shorter pieces.
int FrameVariants(const TFrameElement& e) {
    return e.kind >= TFrameElement::LeftUpperCorner || e.size == 3 ? 3 : 2;
}

PlayCover CoverOf(const std::string& file) {
    namespace pt = plat::testing;
    PlayCover cover;
    const bool free = file.rfind("level_", 0) != 0;
    level->Set(file);
    EXPECT_EQ(level->TryLoad(free ? 1 : 0), 1) << file;
    cover.picture = level->backgroundName;
    board->createBoardImage(1);
    board->alpha = 1.0f;
    board->scale = 1.0f;
    timeManager->Set(file.rfind("timed_", 0) == 0 ? 60000 : 0);
    timeManager->Reset(0);
    pt::ClearDrawCalls();
    magicSphere->Update(1);
    timeManager->Draw(1);
    points->Draw();
    MarkInk(cover.panels, pt::DrawCalls(), [](const pt::DrawCall&) { return true; });
    // Each frame piece draws one of its variants at random when the board
    // loads, so the frame covers what every variant covers: a player may see
    // any of them, and what the test holds must not hang on the draw the
    // boards before this one left it.
    const plat::Image* cells = board->boardImage.get();
    const std::vector<TFrameElement> drawn = board->frameElements;
    for (int variant = 0; variant < 3; ++variant) {
        for (size_t i = 0; i < drawn.size(); ++i)
            board->frameElements[i].id = std::min(variant, FrameVariants(drawn[i]) - 1);
        pt::ClearDrawCalls();
        board->Draw(0);
        if (variant == 0) MarkInk(cover.cells, pt::DrawCalls(), [&](const pt::DrawCall& c) { return c.image == cells; });
        MarkInk(cover.frame, pt::DrawCalls(), [&](const pt::DrawCall& c) { return c.image != cells; });
    }
    board->frameElements = drawn;
    return cover;
}

int Overlap(const Figure& f, const Mask& m) {
    int n = 0;
    for (int i : f.pixels) n += m.on[static_cast<size_t>(i)];
    return n;
}

// The faults of one figure over one play screen, empty when it stands clear
// or wholly hidden; where it shows, the box round its visible pixels.
std::string FigureFaults(const Figure& f, const PlayCover& cover, const Mask& nearFrame, const Mask& nearPanels,
                         bool land) {
    int visible = 0, near = 0, under = 0, touching = 0, atFoot = 0;
    int x0 = Mask::W, y0 = Mask::H, x1 = -1, y1 = -1;
    for (int p : f.pixels) {
        const size_t i = static_cast<size_t>(p);
        if (!cover.cells.on[i] && !cover.frame.on[i] && !cover.panels.on[i]) {
            ++visible;
            atFoot += kWalkerKinds.count(f.kind) != 0 && p / Mask::W >= Mask::H - kScreenFootClearance;
            x0 = std::min(x0, p % Mask::W), x1 = std::max(x1, p % Mask::W);
            y0 = std::min(y0, p / Mask::W), y1 = std::max(y1, p / Mask::W);
        }
        near += !land && nearFrame.on[i];
        under += cover.panels.on[i];
        touching += nearPanels.on[i] && !cover.panels.on[i];
    }
    if (visible == 0 || (near == 0 && under == 0 && touching == 0 && atFoot == 0)) return {};
    std::ostringstream s;
    if (atFoot) s << " " << atFoot << " px in the screen's last " << kScreenFootClearance << " rows";
    if (near) s << " " << near << " px within " << kFrameClearance << " px of the frame";
    if (under) s << " " << under << " px under a panel";
    if (touching) s << " " << touching << " px near a panel (" << kPanelClearance << " px, " << kBoardSideClearance
                    << " px on its right)";
    s << "; it shows at x " << x0 << ".." << x1 << ", y " << y0 << ".." << y1;
    return s.str();
}

class FiguresOnThePlayScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        plat::testing::Reset();
        fs::current_path(QUILL_GAME_DIR);
    }
    void SetUp() override {
        quill_test::MakePlayWorld();
        quill_test::LoadPlayPictures();
    }
    void TearDown() override { quill_test::DropPlayWorld(); }
};

TEST(MaskGrowth, ReachesExactlyTheDistance) {
    Mask m;
    m.Set(100, 100);
    const Mask g = m.Grown(16);
    EXPECT_TRUE(g.At(116, 100) && g.At(84, 100) && g.At(100, 116) && g.At(100, 84) && g.At(116, 116));
    EXPECT_FALSE(g.At(117, 100) || g.At(83, 100) || g.At(100, 117) || g.At(100, 83));
    EXPECT_EQ(g.Count(), 33 * 33);
    // Reaching only rightwards: the row to the right, nothing left, above or below.
    const Mask right = m.Grown(16, true);
    EXPECT_TRUE(right.At(100, 100) && right.At(116, 100));
    EXPECT_FALSE(right.At(117, 100) || right.At(99, 100) || right.At(105, 99) || right.At(105, 101));
    EXPECT_EQ(right.Count(), 17);
}

TEST_F(FiguresOnThePlayScreen, NoFigureStandsCutByABoardOrBehindAPanel) {
    // Every board of the quest and the free modes over its own picture, in
    // the order of their names. Every thing the picture places, and its sun
    // or moon, is either hidden whole by the board and the panels or shows
    // whole: kFrameClearance px off the frame, kPanelClearance px off the
    // panels and kBoardSideClearance px off a panel's right, so nobody stands
    // half behind the score plank or at its end, nothing is squeezed between
    // a panel and a rail, no tree is cut flat by a rail, no reed stalks hang
    // headless under a rail and no stub shows under a frame's corner. Only the land (kLandKinds) may run on behind a
    // board; behind a panel it may not, nor stick out at a panel's end.
    const std::set<std::string> land = {kLandKinds.begin(), kLandKinds.end()};
    const auto stage = StageFigures();
    ASSERT_FALSE(stage.empty());
    const fs::path dir = fs::path(QUILL_TEST_DATA_DIR) / ".." / "assets" / "data" / "razod_levels";
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".tsc") files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    int boards = 0, held = 0, plants = 0;
    // The thing a free mode's picture is about shows whole over every one
    // of its boards: the time attack's hourglass tower.
    const std::map<std::string, std::string> theme = {{"gfx/slides/slide-16.jpg", "HourglassTower"}};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const PlayCover cover = CoverOf(file);
        ASSERT_TRUE(cover.cells.Count() > 0 && cover.frame.Count() > 0 && cover.panels.Count() > 0);
        const auto it = stage.find(cover.picture);
        ASSERT_NE(it, stage.end()) << cover.picture;
        ++boards;
        Mask board = cover.frame;
        for (size_t i = 0; i < board.on.size(); ++i) board.on[i] |= cover.cells.on[i];
        // A hole of one cell in a board has no frame round it: what shows
        // through it is the picture, not a figure cut by a frame.
        const Mask nearFrame = cover.frame.Grown(kFrameClearance);
        Mask nearPanels = cover.panels.Grown(kPanelClearance);
        const Mask boardSide = cover.panels.Grown(kBoardSideClearance, true);
        for (size_t i = 0; i < nearPanels.on.size(); ++i) nearPanels.on[i] |= boardSide.on[i];
        for (const Figure& f : it->second) {
            ++held;
            plants += f.kind == "Reeds" || f.kind == "Bush" || f.kind == "Flowers";
            const std::string faults = FigureFaults(f, cover, nearFrame, nearPanels, land.count(f.kind) != 0);
            EXPECT_EQ(faults, "") << file << " over " << cover.picture << ": thing " << f.index << " (" << f.kind << ")";
            const auto about = theme.find(cover.picture);
            if (about != theme.end() && about->second == f.kind) {
                const int covered = Overlap(f, board) + Overlap(f, cover.panels);
                EXPECT_TRUE(!f.pixels.empty() && covered == 0)
                    << cover.picture << ": the " << f.kind << " the picture is about is " << covered << " of "
                    << f.pixels.size() << " px covered";
            }
        }
    }
    EXPECT_GE(boards, 90);
    EXPECT_GT(held, boards * 10) << "every stage places its things, its trees and its sky's disc";
    EXPECT_GE(plants, boards) << "the stages' reeds, bushes and flower beds are held with the rest";
}

// ---- figures clear of the puzzle's tally scroll ----------------------------------------------
// The puzzle's tally unrolls its scroll over the finished picture, which
// fills the play area (the picture scaled to it). Fully open, the sheet and
// its two rolls stand over the middle of every picture a puzzle shows: the
// quest's puzzles and the gallery's free ones, any stage picture. Each
// person and beast, with what it holds (a staff, a lantern, a book), is
// hidden whole under the scroll or stands whole clear of its edge by
// kScrollClearance px: a staff cut off by the sheet's edge reads as broken.
constexpr int kScrollClearance = 3;

Mask TallyScrollInk() {
    Mask m;
    const auto mark = [&m](const char* path, int left, int top, int clipTop, int clipBottom) {
        const plat::PixmapPtr p = plat::LoadPixmap(path);
        EXPECT_TRUE(p) << path;
        if (!p) return;
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x)
                if (top + y >= clipTop && top + y < clipBottom && (plat::ReadPixel(p, x, y) >> 24) >= 128)
                    m.Set(left + x, top + y);
    };
    // As the tally draws it fully open: the sheet centred on (400, 300) and
    // shown between the rolls, the top roll hung by (175, 55) from its upper
    // edge, the lower by (175, 0) from its lower one.
    constexpr int kOpen = 155;  // the tally's full opening
    const plat::PixmapPtr sheet = plat::LoadPixmap("gfx/gui/scroll_02.png");
    EXPECT_TRUE(sheet);
    if (sheet) mark("gfx/gui/scroll_02.png", 400 - sheet->width / 2, 300 - sheet->height / 2, 300 - kOpen, 300 + kOpen);
    mark("gfx/gui/scroll_01.png", 400 - 175, 300 - kOpen - 55, 0, Mask::H);
    mark("gfx/gui/scroll_03.png", 400 - 175, 299 + kOpen, 0, Mask::H);
    return m;
}

TEST_F(FiguresOnThePlayScreen, NoFigureStandsCutByThePuzzleTallysScroll) {
    const Mask scroll = TallyScrollInk();
    ASSERT_GT(scroll.Count(), 250 * 300) << "the open scroll";
    const Mask nearScroll = scroll.Grown(kScrollClearance);
    int pictures = 0, held = 0;
    for (const auto& [picture, things] : StageFigures()) {
        if (picture.rfind("gfx/slides/", 0) != 0) continue;
        ++pictures;
        for (const Figure& f : things) {
            if (!kWalkerKinds.count(f.kind)) continue;
            ++held;
            // The figure where the play area shows the picture.
            Mask on;
            for (int i : f.pixels) {
                const int x = i % Mask::W, y = i / Mask::W;
                on.Set(TPuzzleManager::kAreaX + x * TPuzzleManager::kAreaWidth / Mask::W,
                       TPuzzleManager::kAreaY + y * TPuzzleManager::kAreaHeight / Mask::H);
            }
            int total = 0, under = 0, near = 0;
            int x0 = Mask::W, y0 = Mask::H, x1 = -1, y1 = -1;
            for (size_t i = 0; i < on.on.size(); ++i) {
                if (!on.on[i]) continue;
                ++total;
                under += scroll.on[i];
                if (!scroll.on[i] && nearScroll.on[i]) {
                    ++near;
                    const int x = static_cast<int>(i) % Mask::W, y = static_cast<int>(i) / Mask::W;
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
            }
            if (under == total) continue;
            EXPECT_TRUE(under == 0 && near == 0)
                << picture << ": thing " << f.index << " (" << f.kind << ") has " << under << " of its " << total
                << " px under the scroll and " << near << " px within " << kScrollClearance
                << " px of its edge, at x " << x0 << ".." << x1 << ", y " << y0 << ".." << y1;
        }
    }
    EXPECT_GE(pictures, 13) << "every slide a puzzle may show";
    EXPECT_GT(held, pictures) << "the slides place their people and beasts";
}

// ---- the title round the menu ---------------------------------------------------------------
// Every menu page shown over the title hangs the greeting banner across the
// sky and its panel over the ground. The moon's disc and each rune stone of
// the title picture lie wholly outside the rectangles they cover (their ink
// counted from a faint alpha, so a soft rim over a stone counts too), and
// wholly on the picture.
class TitleRoundTheMenu : public FiguresOnThePlayScreen {
protected:
    void SetUp() override {
        FiguresOnThePlayScreen::SetUp();
        fonts[0] = CreateFont(std::string("gfx/fonts/alfabet-maly.png"),
                              "abcdefghijklmnopqrstuvwxyz,.?-!#$*&@%()<>{}'1234567890", 30.0f, 0);
        fonts[1] = CreateFont(std::string("gfx/fonts/small-letters3.png"), "abcdefghijklmnopqrstuvwxyz0123456789",
                              32.0f, 3);
        optionsWindow = std::make_shared<TOptionsWindow>();
        optionsWindow->loadGfx();
        optionsWindow->selectorBg = plat::LoadImage("gfx/gui/pod-selector.png", -1);
    }
    void TearDown() override {
        optionsWindow.reset();
        fonts[0].reset();
        fonts[1].reset();
        FiguresOnThePlayScreen::TearDown();
    }
};

// The screen rectangle round a drawn picture's ink, from alpha `from`.
constexpr uint32_t kFaint = 32;
quill_test::layout::Rect InkOnScreen(const plat::testing::DrawCall& c, uint32_t from = kFaint) {
    const plat::PixmapPtr& p = c.image->frames[static_cast<size_t>(c.frame)];
    const quill_test::layout::Rect on = quill_test::layout::Covered(c);
    int x0 = p->width, y0 = p->height, x1 = -1, y1 = -1;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x)
            if ((plat::ReadPixel(p, x, y) >> 24) >= from) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    const float kx = (on.x1 - on.x0) / static_cast<float>(p->width), ky = (on.y1 - on.y0) / static_cast<float>(p->height);
    return {on.x0 + static_cast<float>(x0) * kx, on.y0 + static_cast<float>(y0) * ky,
            on.x0 + static_cast<float>(x1 + 1) * kx, on.y0 + static_cast<float>(y1 + 1) * ky};
}

// Every menu page over the title, with where its greeting banner and its
// panel lie: the ink from a faint alpha, and the body (alpha 200 up) the
// picture cannot show through. The pause and difficulty pages raise the
// panel and show no banner (the game's own pages, over the title when the
// game is paused from the menu); the profile pages stand on the same panel
// at the options page's place, without the banner.
struct TitlePage {
    const char* name;
    bool banner;
    quill_test::layout::Rect bannerInk, bannerBody, panelInk, panelBody;
    bool plaque = false;  // the main page's "change profile" plaque, low on the left
    quill_test::layout::Rect plaqueInk;
};

std::vector<TitlePage> TitlePages(TOptionsWindow& window) {
    struct Page {
        int state;
        const char* name;
        bool banner;
    };
    const Page pages[] = {{kMenuMain, "main", true},
                          {kMenuOptions, "options", true},
                          {kMenuResume, "resume", true},
                          {kMenuModes, "modes", true},
                          {kMenuSelector, "selector", true},
                          {kMenuQuit, "quit", true},
                          {kMenuNewGame, "new game", true},
                          {kMenuInGame, "pause", false},
                          {kMenuDifficulty, "difficulty", false},
                          {kMenuMiniGame, "mini-game pause", false},
                          {kMenuOptionsInGame, "options in play", false}};
    std::vector<TitlePage> out;
    for (const Page& page : pages) {
        window.SetState(page.state, page.banner ? 0 : 1, kMenuWindowX, kMenuWindowY);
        window.alpha = 1.0f;
        plat::testing::ClearDrawCalls();
        window.Draw();
        const plat::Image* panel = (page.state == kMenuSelector ? window.selectorBg : window.bg).get();
        TitlePage t{page.name, false, {}, {}, {}, {}, false, {}};
        int found = 0;
        for (const auto& c : plat::testing::DrawCalls()) {
            if (c.kind != plat::testing::DrawCall::IMAGE || !c.image || c.frame < 0) continue;
            if (c.image == window.greetingBlot.get()) t.bannerInk = InkOnScreen(c), t.bannerBody = InkOnScreen(c, 200), ++found;
            if (c.image == panel) t.panelInk = InkOnScreen(c), t.panelBody = InkOnScreen(c, 200), ++found;
            if (c.image == window.profileChange.get()) t.plaqueInk = InkOnScreen(c), t.plaque = true;
        }
        EXPECT_EQ(found, page.banner ? 2 : 1) << page.name << ": the panel was drawn, the banner "
                                              << (page.banner ? "too" : "not in play");
        t.banner = page.banner;
        out.push_back(t);
    }
    return out;
}

bool Within(const quill_test::layout::Rect& r, int x, int y) { return x + 1 > r.x0 && x < r.x1 && y + 1 > r.y0 && y < r.y1; }

TEST_F(TitleRoundTheMenu, MoonAndRuneStonesShowWholeOnEveryTitlePage) {
    const auto scenes = StageFigures();
    const auto it = scenes.find("gfx/title/velmora-title.jpg");
    ASSERT_NE(it, scenes.end()) << "the title picture's things are listed";
    std::vector<const Figure*> shown;
    for (const Figure& f : it->second)
        if (f.kind == "Moon" || f.kind == "RuneStone") shown.push_back(&f);
    const auto count = [&](const char* kind) {
        return std::count_if(shown.begin(), shown.end(), [&](const Figure* f) { return f->kind == kind; });
    };
    ASSERT_EQ(count("Moon"), 1) << "the title's night sky has its moon";
    ASSERT_GE(count("RuneStone"), 1) << "the title's rune stones";

    for (const TitlePage& page : TitlePages(*optionsWindow)) {
        std::vector<std::pair<const char*, quill_test::layout::Rect>> covers = {{"the menu panel", page.panelInk}};
        if (page.banner) covers.push_back({"the greeting banner", page.bannerInk});
        if (page.plaque) covers.push_back({"the change-profile plaque", page.plaqueInk});
        for (const Figure* f : shown) {
            int edge = 0;
            std::map<std::string, int> under;
            for (int i : f->pixels) {
                const int x = i % Mask::W, y = i / Mask::W;
                edge += x == 0 || y == 0 || x == Mask::W - 1 || y == Mask::H - 1;
                for (const auto& [what, r] : covers) under[what] += Within(r, x, y);
            }
            EXPECT_EQ(edge, 0) << f->kind << " " << f->index << " runs off the picture";
            for (const auto& [what, n] : under) {
                EXPECT_EQ(n, 0) << page.name << " page: " << n << " of " << f->pixels.size() << " px of the "
                                << f->kind << " (thing " << f->index << ") lie within " << what;
            }
        }
    }
}

// The hiscores' and the credits' pages stand on the title's meadow round a
// panel: the frame the game lays round the tables, and the credits' own
// panel in its picture. Every thing of the page's picture (its moon, rune
// stones, obelisks, trees, houses, whatever it places) is either hidden
// whole behind the panel or shows whole, kPagePanelClearance px off its rim:
// a moon or a stone half behind the frame's edge reads as sawn off by it.
constexpr int kPagePanelClearance = 8;

TEST_F(FiguresOnThePlayScreen, TitlePagesThingsStandClearOfTheirPanelOrWhollyBehindIt) {
    const auto scenes = StageFigures();
    Mask hiscores;
    {
        THiscoresScreen tables;
        tables.frame->alpha = 1.0f;
        plat::testing::ClearDrawCalls();
        tables.frame->Draw();
        MarkInk(hiscores, plat::testing::DrawCalls(), [](const plat::testing::DrawCall&) { return true; });
    }
    ASSERT_GT(hiscores.Count(), 500 * 400) << "the tables' frame with its middle";
    const auto credits = scenes.find("gfx/title/credits.jpg");
    ASSERT_NE(credits, scenes.end());
    Mask creditsPanel;
    for (const Figure& f : credits->second)
        if (f.kind == "Panel")
            for (int i : f.pixels) creditsPanel.on[static_cast<size_t>(i)] = 1;
    ASSERT_GT(creditsPanel.Count(), 500 * 250) << "the credits' panel is listed";

    const std::pair<const char*, const Mask*> pages[] = {{"gfx/title/hiscores.jpg", &hiscores},
                                                         {"gfx/title/credits.jpg", &creditsPanel}};
    for (const auto& [picture, panel] : pages) {
        const auto it = scenes.find(picture);
        ASSERT_NE(it, scenes.end()) << picture << ": its things are listed";
        const Mask reach = panel->Grown(kPagePanelClearance);
        for (const Figure& f : it->second) {
            // The castle and the forest's tall firs are the land, and run on
            // behind a panel.
            if (f.kind == "Panel" || f.kind == "Castle" || f.kind == "TreePine") continue;
            int visible = 0, under = 0, near = 0;
            int x0 = Mask::W, y0 = Mask::H, x1 = -1, y1 = -1;
            for (int p : f.pixels) {
                const size_t i = static_cast<size_t>(p);
                under += panel->on[i];
                near += reach.on[i] && !panel->on[i];
                if (panel->on[i]) continue;
                ++visible;
                x0 = std::min(x0, p % Mask::W), x1 = std::max(x1, p % Mask::W);
                y0 = std::min(y0, p / Mask::W), y1 = std::max(y1, p / Mask::W);
            }
            if (visible == 0) continue;
            EXPECT_TRUE(under == 0 && near == 0)
                << picture << ": the " << f.kind << " (thing " << f.index << ") shows at x " << x0 << ".." << x1
                << ", y " << y0 << ".." << y1 << " with " << under << " px behind the panel and " << near
                << " px within " << kPagePanelClearance << " px of it";
        }
        EXPECT_GT(it->second.size(), 1u) << picture << ": the meadow's things are listed";
    }
}

// The small things of the title's village (a well, a lantern, a stone, a
// figure) stand wholly behind the menu panel or wholly clear of it, a few
// pixels off its rim, at both of its heights: a well's base showing under
// the raised panel reads as a thing sawn off by it. The castle, the
// cottages, the trees, the fence and the flower beds are the land and may
// run behind it.
TEST_F(TitleRoundTheMenu, NoThingOfTheVillageStandsCutByThePanel) {
    const auto scenes = StageFigures();
    const auto it = scenes.find("gfx/title/velmora-title.jpg");
    ASSERT_NE(it, scenes.end());
    std::set<std::string> things = {kFigureKinds.begin(), kFigureKinds.end()};
    things.insert("Lantern");
    int checked = 0;
    for (const TitlePage& page : TitlePages(*optionsWindow)) {
        const quill_test::layout::Rect& r = page.panelInk;
        for (const Figure& f : it->second) {
            if (!things.count(f.kind)) continue;
            ++checked;
            int under = 0, near = 0;
            for (int i : f.pixels) {
                const int x = i % Mask::W, y = i / Mask::W;
                under += Within(r, x, y);
                near += !Within(r, x, y) && x + 1 + kPanelClearance > r.x0 && x - kPanelClearance < r.x1 &&
                        y + 1 + kPanelClearance > r.y0 && y - kPanelClearance < r.y1;
            }
            const int shows = static_cast<int>(f.pixels.size()) - under;
            EXPECT_TRUE(shows == 0 || (under == 0 && near == 0))
                << page.name << " page: the " << f.kind << " (thing " << f.index << ") shows " << shows << " px, "
                << under << " px under the panel (y " << r.y0 << ".." << r.y1 << "), " << near << " px within "
                << kPanelClearance << " px of it";
        }
    }
    EXPECT_GT(checked, 0) << "the title's village has its well, lanterns and stones";
}

// Between the greeting banner's body and the panel's rim a slit of the
// title shows, two or three rows high: no lit window or star may sit in it,
// where it reads as a stray spark. Each pixel of the slit is weighed against
// the slit's median over the 25 columns round it (the castle's wall and the
// night sky in it are dark, a cloud's streak a little lighter).
TEST_F(TitleRoundTheMenu, NoSparkShowsInTheSlitUnderTheBanner) {
    constexpr int kReach = 12;
    constexpr double kSpark = 30;
    const plat::ImagePtr title = plat::LoadImage("gfx/title/velmora-title.jpg", -1);
    ASSERT_TRUE(title && !title->frames.empty());
    const Grey g = ToGrey(title->frames[0]);
    int slits = 0;
    for (const TitlePage& page : TitlePages(*optionsWindow)) {
        const int y0 = static_cast<int>(std::floor(page.bannerBody.y1)), y1 = static_cast<int>(std::ceil(page.panelBody.y0));
        const int x0 = std::max(0, static_cast<int>(std::max(page.bannerInk.x0, page.panelInk.x0)));
        const int x1 = std::min(g.w, static_cast<int>(std::min(page.bannerInk.x1, page.panelInk.x1)));
        if (!page.banner || y1 <= y0 || y0 < 0 || y1 > g.h || x1 <= x0 || page.panelBody.y0 < page.bannerBody.y0) continue;
        ++slits;
        int sparks = 0, firstX = -1, firstY = -1;
        double firstLift = 0;
        std::vector<double> round;
        for (int x = x0; x < x1; ++x) {
            round.clear();
            for (int y = y0; y < y1; ++y)
                for (int xx = std::max(x0, x - kReach); xx < std::min(x1, x + kReach + 1); ++xx) round.push_back(g.At(xx, y));
            const auto mid = round.begin() + static_cast<long>(round.size() / 2);
            std::nth_element(round.begin(), mid, round.end());
            for (int y = y0; y < y1; ++y)
                if (g.At(x, y) > *mid + kSpark) {
                    if (!sparks) firstX = x, firstY = y, firstLift = g.At(x, y) - *mid;
                    ++sparks;
                }
        }
        EXPECT_EQ(sparks, 0) << page.name << " page: " << sparks << " bright px in the slit y " << y0 << ".." << y1
                             << ", first at (" << firstX << ", " << firstY << "), " << firstLift
                             << " levels over the slit round it";
    }
    EXPECT_GT(slits, 0) << "some page shows the slit between banner and panel";
}

// The rune stones in the title's corners read as solid stones lying in
// front of the grass, not as faded ghosts of them: the stone's body stands
// well lighter than the night just round it (past its dark rim), and its
// own shading, from its lit shoulder to the carved rune, spans a good part
// of the range (no veil of the corners' shade flattening it).
TEST_F(TitleRoundTheMenu, RuneStonesShowSolidAndSharp) {
    constexpr double kLift = 90, kShading = 100;
    const auto scenes = StageFigures();
    const auto it = scenes.find("gfx/title/velmora-title.jpg");
    ASSERT_NE(it, scenes.end());
    const plat::ImagePtr title = plat::LoadImage("gfx/title/velmora-title.jpg", -1);
    ASSERT_TRUE(title && !title->frames.empty());
    const Grey g = ToGrey(title->frames[0]);
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    int stones = 0;
    for (const Figure& f : it->second) {
        if (f.kind != "RuneStone") continue;
        ++stones;
        Mask m;
        for (int i : f.pixels) m.on[static_cast<size_t>(i)] = 1;
        const Mask near = m.Grown(3), far = m.Grown(6);
        std::vector<double> body, round;
        for (int y = 0; y < Mask::H; ++y)
            for (int x = 0; x < Mask::W; ++x) {
                if (far.At(x, y) && !near.At(x, y)) round.push_back(g.At(x, y));
                if (!m.At(x, y)) continue;
                bool deep = true;
                for (int dy = -3; dy <= 3 && deep; ++dy)
                    for (int dx = -3; dx <= 3 && deep; ++dx) deep = m.At(x + dx, y + dy);
                if (deep) body.push_back(g.At(x, y));
            }
        ASSERT_FALSE(body.empty() || round.empty()) << "stone " << f.index;
        std::sort(body.begin(), body.end());
        const double lift = median(body) - median(round);
        const double shading = body[body.size() * 95 / 100] - body[body.size() * 5 / 100];
        EXPECT_GE(lift, kLift) << "stone " << f.index << ": its body stands " << lift << " levels over the night round it";
        EXPECT_GE(shading, kShading) << "stone " << f.index << ": its shading spans " << shading << " levels";
    }
    EXPECT_EQ(stones, 2) << "the title's two rune stones";
}

// ---- the boss help page -------------------------------------------------------------------------------
// The boss help page is one picture with the demonstration laid over it:
// the boss and its sixteen runes, drawn by the game at their fixed places.
// The picture's moon and rune stones keep kHelpClearance px off each block
// of its words (the block's whole box, its lines and the gaps between them,
// so no pale line runs over the pale moon), off the well the demonstration
// plays in (its frame's box: a stone there shows half through the empty
// cells), off every cell, the boss and the lit Play plaque the game draws,
// and stand wholly on the picture.
constexpr int kHelpClearance = 6;

// The well the boss's demonstration plays in reads as one board: the page
// fills the whole square inside its gold frame, the four corners round the
// cross that no rune reaches included, so no sky or hill shows through
// between the arms.
TEST_F(FiguresOnThePlayScreen, BossHelpWellIsOneBoardInsideItsFrame) {
    const auto scenes = StageFigures();
    const auto it = scenes.find("gfx/gui/tutorial2boss.jpg");
    ASSERT_NE(it, scenes.end()) << "the boss help page's things are listed";
    const Figure* well = nullptr;
    for (const Figure& f : it->second)
        if (f.kind == "Well") well = &f;
    ASSERT_NE(well, nullptr) << "the demonstration's well is listed";
    std::vector<uint8_t> covered(static_cast<size_t>(Mask::W * Mask::H), 0);
    int x0 = Mask::W, y0 = Mask::H, x1 = -1, y1 = -1;
    for (int i : well->pixels) {
        covered[static_cast<size_t>(i)] = 1;
        x0 = std::min(x0, i % Mask::W), x1 = std::max(x1, i % Mask::W + 1);
        y0 = std::min(y0, i / Mask::W), y1 = std::max(y1, i / Mask::W + 1);
    }
    // The frame's band with its rounded corners lies within 5 px of the box.
    constexpr int kBand = 5;
    ASSERT_GT(x1 - x0, 240) << "the frame round the cross";
    ASSERT_GT(y1 - y0, 240) << "the frame round the cross";
    // Counted by the quarter of the square, so a failure names the corner.
    const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    int open[2][2] = {{0, 0}, {0, 0}};
    for (int y = y0 + kBand; y < y1 - kBand; ++y)
        for (int x = x0 + kBand; x < x1 - kBand; ++x)
            if (!covered[static_cast<size_t>(y * Mask::W + x)]) ++open[y >= my][x >= mx];
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx)
            EXPECT_EQ(open[qy][qx], 0) << "the page shows through the well's " << (qy ? "lower" : "upper") << " "
                                       << (qx ? "right" : "left") << " corner";
}

TEST_F(FiguresOnThePlayScreen, BossHelpMoonAndRuneStonesStandClearOfItsWordsAndDemonstration) {
    namespace pt = plat::testing;
    using quill_test::layout::Rect;
    const auto scenes = StageFigures();
    const auto it = scenes.find("gfx/gui/tutorial2boss.jpg");
    ASSERT_NE(it, scenes.end()) << "the boss help page's things are listed";
    const auto boxOf = [](const Figure& f) {
        Rect r{Mask::W, Mask::H, -1, -1};
        for (int i : f.pixels) {
            const float x = static_cast<float>(i % Mask::W), y = static_cast<float>(i / Mask::W);
            r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x + 1), std::max(r.y1, y + 1)};
        }
        return r;
    };
    std::vector<std::pair<std::string, Rect>> keepOff;
    std::vector<const Figure*> shown;
    int moons = 0, stones = 0, blocks = 0;
    for (const Figure& f : it->second) {
        if (f.kind == "Caption") keepOff.push_back({"words block " + std::to_string(blocks++), boxOf(f)});
        if (f.kind == "Well") keepOff.push_back({"the demonstration's well", boxOf(f)});
        // The sky's disc is listed as a sun or a moon by the sky's light; the
        // dusk page's disc is its moon whichever name the light gives it.
        const bool disc = f.kind == "Moon" || f.kind == "Sun";
        if (!disc && f.kind != "RuneStone") continue;
        shown.push_back(&f);
        (disc ? moons : stones) += 1;
    }
    ASSERT_EQ(keepOff.size(), 5u) << "the heading, three paragraphs and the well";
    ASSERT_EQ(moons, 1) << "the page's dusk has its moon";
    ASSERT_GE(stones, 1) << "the page's rune stones";

    // The demonstration as the game draws it, every rune shown and the Play
    // plaque lit.
    board->cellSize = 40;
    tutorial = std::make_shared<TTutorial>();
    tutorial->loadGfx2();
    ASSERT_TRUE(tutorial->pageImage && tutorial->sampleImage);
    tutorial->cellFade.fill(1.0f);
    tutorial->overPlay = 1;
    pt::ClearDrawCalls();
    tutorial->draw2();
    int drawn = 0;
    for (const auto& c : pt::DrawCalls()) {
        if (c.kind != pt::DrawCall::IMAGE || !c.image || c.image == tutorial->pageImage.get()) continue;
        const char* what = c.image == tutorial->sampleImage.get() ? "the boss"
                           : c.image == tutorial->playImage.get() ? "the lit Play plaque"
                                                                   : "a rune cell";
        keepOff.push_back({std::string(what) + " drawn at (" + std::to_string(static_cast<int>(c.x)) + ", " +
                               std::to_string(static_cast<int>(c.y)) + ")",
                           quill_test::layout::Covered(c)});
        ++drawn;
    }
    tutorial.reset();
    EXPECT_EQ(drawn, 18) << "the boss, sixteen runes and the lit plaque";

    for (const Figure* f : shown) {
        int edge = 0;
        std::map<std::string, int> near;
        for (int i : f->pixels) {
            const int x = i % Mask::W, y = i / Mask::W;
            edge += x == 0 || y == 0 || x == Mask::W - 1 || y == Mask::H - 1;
            for (const auto& [what, r] : keepOff)
                near[what] += x + 1 + kHelpClearance > r.x0 && x - kHelpClearance < r.x1 &&
                              y + 1 + kHelpClearance > r.y0 && y - kHelpClearance < r.y1;
        }
        EXPECT_EQ(edge, 0) << f->kind << " " << f->index << " runs off the page";
        for (const auto& [what, n] : near)
            EXPECT_EQ(n, 0) << n << " of " << f->pixels.size() << " px of the " << f->kind << " (thing " << f->index
                            << ") lie within " << kHelpClearance << " px of " << what;
    }
}

// ---- the help pages' words ---------------------------------------------------------------------------
// Both help pages' words read with their own demonstrations. The builder
// lists each block of words with the well whose demonstration it speaks of
// (or none). Such a block stands nearer its own well than any other, and
// under or beside it, never over it: the pages caption a picture from below
// or the side, so a block over a well reads as the words of the well above
// it, or of none. A well's words under it stand as one block: two blocks
// under one well read as two captions, one of them astray. Every block keeps
// kWordsOffOtherWells px off every well it does not speak of: half a line
// of the words, wider than the few pixels under its own well at which a
// caption stands, so no block crowds a demonstration not its own.
constexpr double kWordsOffOtherWells = 8;

TEST(HelpPages, EveryBlockOfWordsStandsWithItsOwnDemonstration) {
    struct Box {
        int x0 = Mask::W, y0 = Mask::H, x1 = -1, y1 = -1;
        std::string Name() const {
            return "(" + std::to_string(x0) + ", " + std::to_string(y0) + ")-(" + std::to_string(x1) + ", " +
                   std::to_string(y1) + ")";
        }
    };
    const auto boxOf = [](const Figure& f) {
        Box b;
        for (int i : f.pixels) {
            const int x = i % Mask::W, y = i / Mask::W;
            b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
        }
        return b;
    };
    const auto gap = [](const Box& a, const Box& b) {
        const int dx = std::max({0, a.x0 - b.x1, b.x0 - a.x1}), dy = std::max({0, a.y0 - b.y1, b.y0 - a.y1});
        return std::hypot(dx, dy);
    };
    const auto across = [](const Box& a, const Box& b) { return a.x0 < b.x1 && a.x1 > b.x0; };
    struct Page {
        const char* picture;
        size_t wells;
        std::set<int> spokenOf;  // the wells whose demonstrations the words explain
    };
    // The main page's wells: the upper line, the lower pairs, the lower row
    // and the turning block's alcove, which the keys' line explains.
    const Page pages[] = {{"gfx/gui/tutorial.jpg", 4, {0, 1, 2}}, {"gfx/gui/tutorial2boss.jpg", 1, {0}}};
    const auto figures = StageFigures();
    for (const Page& page : pages) {
        SCOPED_TRACE(page.picture);
        const auto it = figures.find(page.picture);
        ASSERT_NE(it, figures.end()) << "the page's wells and words are listed";
        std::map<int, Box> wells;
        std::vector<std::pair<int, Box>> words;
        for (const Figure& f : it->second) {
            if (f.kind == "Well") wells[f.index] = boxOf(f);
            if (f.kind == "Caption") words.push_back({f.index, boxOf(f)});
        }
        ASSERT_EQ(wells.size(), page.wells);
        std::set<int> spoken;
        std::map<int, int> blocksUnder;
        for (const auto& [own, w] : words) {
            ASSERT_TRUE(own == -1 || wells.count(own)) << "the words at " << w.Name() << " speak of well " << own;
            for (const auto& [i, well] : wells) {
                if (i == own) continue;
                EXPECT_GE(gap(w, well), kWordsOffOtherWells)
                    << "the words at " << w.Name() << " stand " << gap(w, well) << " px off well " << i << "'s rim";
                if (own >= 0) {
                    EXPECT_LT(gap(w, wells[own]), gap(w, well))
                        << "the words at " << w.Name() << " stand " << gap(w, wells[own]) << " px off their well "
                        << own << " and " << gap(w, well) << " px off well " << i;
                }
            }
            if (own < 0) continue;
            spoken.insert(own);
            const Box& mine = wells[own];
            EXPECT_FALSE(w.y1 <= mine.y0 && across(w, mine))
                << "the words at " << w.Name() << " stand over their well " << own << ", " << mine.y0 - w.y1
                << " px above its rim";
            if (w.y0 >= mine.y1 && across(w, mine)) ++blocksUnder[own];
        }
        EXPECT_EQ(spoken, page.spokenOf) << "every demonstration has its words";
        for (const auto& [i, n] : blocksUnder) EXPECT_EQ(n, 1) << n << " blocks of words under well " << i;
    }
}

// Someone aboard a boat stands on its floor inside the hull: the hull is
// painted after them, so its side hides their legs, and their feet stay
// above its keel. Painted over the hull with the feet under it, the legs
// ran down the boat's face into the water and read as upside down.
TEST(StageBoats, WhoeverIsAboardStandsInsideTheHull) {
    const std::set<std::string> people = {"Apprentice", "Keeper", "Villager"};
    const auto lowest = [](const Figure& f) {
        int y = -1;
        for (int p : f.pixels) y = std::max(y, p / Mask::W);
        return y;
    };
    int aboard = 0;
    for (const auto& [picture, things] : StageFigures()) {
        for (const Figure& boat : things) {
            if (boat.kind != "Boat") continue;
            const std::set<int> hull(boat.pixels.begin(), boat.pixels.end());
            for (const Figure& f : things) {
                if (!people.count(f.kind)) continue;
                if (std::none_of(f.pixels.begin(), f.pixels.end(), [&](int p) { return hull.count(p) != 0; }))
                    continue;
                SCOPED_TRACE(picture + ": the " + f.kind + " " + std::to_string(f.index) + " in the boat " +
                             std::to_string(boat.index));
                EXPECT_LT(f.index, boat.index) << "painted over the hull, the legs show down its side";
                EXPECT_LT(lowest(f), lowest(boat)) << "the feet hang under the keel";
                ++aboard;
            }
        }
    }
    EXPECT_GE(aboard, 1) << "the marsh's boatman was checked";
}

// ---- shafts of light ---------------------------------------------------------------------------------
// In every stage picture under water the shafts of light come down from one
// window above it: no two of their edges meet inside the picture or under
// it. Scattered shafts leaning every way cross into letters.
TEST(StageShafts, EveryUnderWaterStagesShaftsFanOutFromAboveIt) {
    std::map<std::string, std::vector<Shaft>> byPicture;
    std::ifstream in(QUILL_STAGE_FIGURES);
    ASSERT_TRUE(in) << QUILL_STAGE_FIGURES;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string picture, kind;
        int index = 0;
        double y0 = 0, l0 = 0, r0 = 0, y1 = 0, l1 = 0, r1 = 0;
        words >> picture >> index >> kind;
        if (kind != "Shaft") continue;
        ASSERT_TRUE(words >> y0 >> l0 >> r0 >> y1 >> l1 >> r1) << line;
        byPicture[picture].push_back(ShaftOf(y0, l0, r0, y1, l1, r1));
    }
    for (const auto& [picture, shafts] : byPicture)
        EXPECT_TRUE(MeetingsUnder(shafts, 0).empty())
            << picture << ": edges of its shafts of light meet " << MeetingsUnder(shafts, 0).size()
            << " times inside or under the picture";
    // The Sunken Library; a listing without shafts passes above.
    EXPECT_TRUE(byPicture.count("gfx/slides/slide-10.jpg"));
}

// ---- stars clear of the lettering ---------------------------------------------------------------------
// A picture that lays words over a starry sky keeps its four-armed stars
// off them: one between two words, or on a letter's rim, reads as a plus
// sign in the line. Where the ink lies comes from the builder's listing,
// not from the picture, whose compression wears the dark rim off tall
// strokes, so a stroke's bright edge there passes for a bright spot of sky.

// A star as a sky's painter lays it: a bright centre whose light runs out
// along four thin arms (up, down, left, right), while between the arms it
// falls straight to the sky's, as it does not round a round star or a glow.
struct Spike {
    int x = 0, y = 0;
    double lift = 0;  // the centre over the sky round it
    double arms = 0;  // the dimmest arm over the brightest gap between arms
};

// The sky round a centre is read on the square rings this far out and one
// further; the arms and the gaps between them at kSpikeReach from it.
constexpr int kSpikeSky = 6;
constexpr double kSpikeReach = 2.0;
constexpr double kSpikeLift = 40, kSpikeArms = 12;

// Bilinear luminance at (x, y), inside the picture.
double Sample(const Grey& g, double x, double y) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    return (g.At(x0, y0) * (1 - fx) + g.At(x0 + 1, y0) * fx) * (1 - fy) +
           (g.At(x0, y0 + 1) * (1 - fx) + g.At(x0 + 1, y0 + 1) * fx) * fy;
}

// Every star whose centre lies in `where` and off `ink`. A sample that
// touches ink tells nothing of a star's shape and is left out, so a star on
// a letter's rim is still told by its three arms on the sky; a centre with
// fewer than three arms and two gaps on the sky is no star anyone sees.
std::vector<Spike> SpikesIn(const Grey& g, const Mask& where, const Mask& ink) {
    const int margin = kSpikeSky + 2;
    const auto inked = [&](double x, double y) {
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        return ink.At(x0, y0) || ink.At(x0 + 1, y0) || ink.At(x0, y0 + 1) || ink.At(x0 + 1, y0 + 1);
    };
    std::vector<Spike> found;
    std::vector<double> sky;
    for (int y = margin; y < std::min(g.h, Mask::H) - margin; ++y)
        for (int x = margin; x < std::min(g.w, Mask::W) - margin; ++x) {
            if (!where.At(x, y) || ink.At(x, y)) continue;
            const double c = g.At(x, y);
            bool peak = true;
            for (int dy = -1; dy <= 1 && peak; ++dy)
                for (int dx = -1; dx <= 1 && peak; ++dx) peak = g.At(x + dx, y + dy) <= c;
            if (!peak) continue;
            sky.clear();
            for (int r = kSpikeSky; r <= kSpikeSky + 1; ++r)
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx)
                        if (std::max(std::abs(dx), std::abs(dy)) == r && !ink.At(x + dx, y + dy))
                            sky.push_back(g.At(x + dx, y + dy));
            if (sky.size() < 24) continue;
            const auto mid = sky.begin() + static_cast<long>(sky.size() / 2);
            std::nth_element(sky.begin(), mid, sky.end());
            const double lift = c - *mid;
            if (lift < kSpikeLift) continue;
            double dimmestArm = 1e9, brightestGap = -1e9;
            int arms = 0, gaps = 0;
            for (int k = 0; k < 8; ++k) {
                const double a = k * M_PI / 4, sx = x + kSpikeReach * std::cos(a), sy = y + kSpikeReach * std::sin(a);
                if (inked(sx, sy)) continue;
                const double v = Sample(g, sx, sy);
                if (k % 2 == 0) dimmestArm = std::min(dimmestArm, v), ++arms;
                else brightestGap = std::max(brightestGap, v), ++gaps;
            }
            if (arms < 3 || gaps < 2 || dimmestArm - brightestGap < kSpikeArms) continue;
            found.push_back({x, y, lift, dimmestArm - brightestGap});
        }
    return found;
}

// The measure on made-up skies whose answer is known.
TEST(SpikeMeasure, FindsAFourArmedStarButNoRoundStarOrLettersEdge) {
    constexpr int W = 64, H = 48, CX = 32, CY = 24;
    const auto put = [](Grey& g, int x, int y, double v) {
        g.v[static_cast<size_t>(y * g.w + x)] = std::max(g.At(x, y), v);
    };
    const auto set = [](Grey& g, int x, int y, double v) { g.v[static_cast<size_t>(y * g.w + x)] = v; };
    // A star: its centre 220, each arm fading over five pixels, a faint glow round.
    const auto star = [&](Grey& g) {
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) put(g, CX + dx, CY + dy, 30 + 20 * std::max(0.0, 1 - std::hypot(dx, dy) / 4));
        put(g, CX, CY, 220);
        for (int d = 1; d <= 5; ++d)
            for (const auto& [ux, uy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) put(g, CX + ux * d, CY + uy * d, 220 - d * 36);
    };
    // A letter's upright stroke, 4 px wide, gold darkening to its foot,
    // ending at y = CY - 1 in a point; the ink is the stroke, with its dark
    // rim when `rim`. Worn, the rim is gone, and the compression smears the
    // point's light a pixel past it, brighter than the point, with a
    // hairline serif either side too faint to be listed as ink.
    const auto stroke = [&](Grey& g, Mask& ink, bool rim) {
        for (int y = CY - 20; y < CY; ++y) {
            const int half = std::min(2, CY - 1 - y);
            for (int x = CX - half - 2; x <= CX + half + 2; ++x) {
                const bool body = std::abs(x - CX) <= half;
                if (!body && !rim) continue;
                set(g, x, y, body ? 120 + 4 * (CY - y) : 12);
                ink.Set(x, y);
            }
        }
        if (rim) return;
        for (int x = CX - 4; x <= CX + 4; ++x) set(g, x, CY, 140);
        set(g, CX, CY, 150);
    };
    struct Case {
        const char* what;
        std::function<void(Grey&, Mask&)> paint;
        int stars;
    };
    const Case cases[] = {
        {"a four-armed star on dark sky", [&](Grey& g, Mask&) { star(g); }, 1},
        {"a four-armed star whose upper arm runs onto a letter's rim",
         [&](Grey& g, Mask& ink) {
             star(g);
             for (int y = CY - 12; y <= CY - 2; ++y)
                 for (int x = CX - 6; x <= CX + 6; ++x) set(g, x, y, 12), ink.Set(x, y);
         },
         1},
        {"a round star as bright, a disc of radius two in its glow",
         [&](Grey& g, Mask&) {
             for (int dy = -5; dy <= 5; ++dy)
                 for (int dx = -5; dx <= 5; ++dx) {
                     const double r = std::hypot(dx, dy);
                     put(g, CX + dx, CY + dy, r <= 2 ? 220 - r * 30 : 30 + 130 * std::max(0.0, 1 - (r - 2) / 3));
                 }
         },
         0},
        {"a stroke's pointed end in its dark rim", [&](Grey& g, Mask& ink) { stroke(g, ink, true); }, 0},
        {"a stroke's pointed end, its rim worn off", [&](Grey& g, Mask& ink) { stroke(g, ink, false); }, 0},
        {"bare sky", [](Grey&, Mask&) {}, 0},
    };
    for (const Case& c : cases) {
        Grey g;
        g.w = W, g.h = H;
        g.v.resize(static_cast<size_t>(W * H));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) set(g, x, y, 30 + (x * 7 + y * 3) % 5);
        Mask ink, where;
        c.paint(g, ink);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) where.Set(x, y);
        const std::vector<Spike> found = SpikesIn(g, where, ink);
        EXPECT_EQ(static_cast<int>(found.size()), c.stars) << c.what;
        if (c.stars == 1 && found.size() == 1u) {
            EXPECT_TRUE(found[0].x == CX && found[0].y == CY) << c.what;
        }
    }
}

// Every picture whose lettering the builder lists: no star within
// kLetteringCalm px of the ink.
constexpr int kLetteringCalm = 12;

TEST_F(StagePictures, NoStarStandsByThePicturesLettering) {
    std::map<std::string, Mask> inkOf;
    for (const auto& [picture, things] : StageFigures())
        for (const Figure& f : things)
            if (f.kind == "Caption")
                for (int i : f.pixels) inkOf[picture].on[static_cast<size_t>(i)] = 1;
    // The title's name and the start-up picture's lines over the night, the
    // boss help page's words over its dusk.
    for (const char* p : {"gfx/title/velmora-title.jpg", "gfx/title/portal-1.jpg", "gfx/gui/tutorial2boss.jpg"})
        ASSERT_TRUE(inkOf.count(p) && inkOf[p].Count() > 1000) << p << ": its lettering is listed";
    for (const auto& [picture, ink] : inkOf) {
        const plat::PixmapPtr pic = plat::LoadPixmap(picture);
        ASSERT_TRUE(pic) << picture;
        const Grey g = ToGrey(pic);
        const std::vector<Spike> stars = SpikesIn(g, ink.Grown(kLetteringCalm), ink);
        std::ostringstream where;
        for (size_t i = 0; i < std::min<size_t>(stars.size(), 6); ++i)
            where << " (" << stars[i].x << ", " << stars[i].y << ") " << static_cast<int>(stars[i].lift) << "/"
                  << static_cast<int>(stars[i].arms);
        EXPECT_TRUE(stars.empty()) << picture << ": " << stars.size() << " stars within " << kLetteringCalm
                                   << " px of its lettering, at (x, y) lift/arms:" << where.str();
    }
}

}  // namespace
