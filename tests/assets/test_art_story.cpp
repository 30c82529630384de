// The story pages as the player draws them: every line of every shipped
// part, set in the story font at the place the page puts it, lies on the
// parchment of the built bottom frame, and ends at least as far inside it as
// it starts. The parchment is found from the picture's own pixels, so a
// repainted frame or a longer line is measured, not assumed.
//
// The pictures tell the same weather as the words: a page that speaks of
// cold shows a cold picture, one of fire or autumn a warm one; a rune the
// words place in the middle glows there, not off to one side.
//
// The frame reads as one piece: where its two pictures meet, its rails run
// on in one colour; its button plates lie under the page's buttons.
//
// No figure of a picture stands in front of another: its face and the body
// under it show. Every face of the tale's people keeps the warmth of skin,
// however cold the light; whoever stands on boards shows boards before
// their feet.
//
// Light falls in shafts from one place above the picture, fanning out, and
// never crosses itself into letters; a thing shaped by hand (a block of ice,
// an anvil) has an outline of its own, not a box's, and a tall thing standing on the
// ground shows whole. A post stands clear of every head, and no post or
// tower runs out through the top of the frame.
//
// A coast's grass runs down to its shore along a wandering line and fades
// into the sand, not along one hard straight cut.
//
// Lava runs clear of the figures, so they stand on open ground.
//
// A rune hanging in the air stands beside the figures, not over them.
//
// Caldrin wears one look in every picture that shows him.
//
// A count the words give is the count painted; where the words put a
// place's fires or lamps out, none of them burns.
//
// Index: parchment · fixture · lines on the parchment · the frame's join and
// its button plates · pictures and words · figures in front of figures · faces ·
// shafts of light · outlines · posts and towers · the shore · lava · runes in the air ·
// counts and lights that are out
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "art_test_util.h"
#include "config/bca.h"
#include "config/tsc_file.h"
#include "core/delta_time.h"
#include "core/helpers.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/testing.h"
#include "story/story_player.h"

namespace pt = plat::testing;

namespace {

// ---- parchment ----------------------------------------------------------------------------
// Parchment is the light paper under the text; the wood around it and the
// burnt rim of the sheet are dark. A pixel counts as paper when it is light
// and not a saturated gold (the frame's band is light too, but never
// touches the sheet).
bool Paper(const plat::PixmapPtr& p, int x, int y) {
    if (x < 0 || y < 0 || x >= p->width || y >= p->height) return false;
    const uint32_t c = plat::ReadPixel(p, x, y);
    const int r = static_cast<int>((c >> 16) & 0xFF), g = static_cast<int>((c >> 8) & 0xFF),
              b = static_cast<int>(c & 0xFF);
    const int lum = (r * 3 + g * 6 + b) / 10;
    const int sat = std::max({r, g, b}) - std::min({r, g, b});
    return lum >= 150 && sat <= 110;
}

// The run of paper along row y that holds column x (the run may cross a few
// darker specks of the paper's grain): [left, right], or left > right when
// (x, y) is not on paper.
struct Span {
    int left = 1, right = 0;
};

Span PaperRun(const plat::PixmapPtr& p, int x, int y, bool across = true) {
    Span s;
    if (!Paper(p, x, y)) return s;
    constexpr int kSpeck = 3;  // grain the run may step over
    auto walk = [&](int from, int step) {
        int last = from;
        for (int at = from + step, gap = 0; gap <= kSpeck; at += step) {
            const bool paper = across ? Paper(p, at, y) : Paper(p, x, at);
            if (paper) {
                last = at;
                gap = 0;
            } else {
                ++gap;
            }
            if (at < 0 || at >= (across ? p->width : p->height)) break;
        }
        return last;
    };
    s.left = walk(across ? x : y, -1);
    s.right = walk(across ? x : y, +1);
    return s;
}

// ---- fixture --------------------------------------------------------------------------------
class StoryArt : public InGameFolder {
protected:
    void TearDown() override {
        plat::SetImageFont(nullptr);
        InGameFolder::TearDown();
    }
};

struct DrawnLine {
    std::string text;
    int x, y;
};

// One page drawn as the player draws it; its text lines and where the
// bottom frame went.
std::vector<DrawnLine> DrawPageOf(TStoryPlayer& player, int page, int& bottomX, int& bottomY) {
    player.pageIndex = page;
    player.ShowPage(page);
    player.pictureFade = player.textFade = 0;
    pt::ClearDrawCalls();
    player.DrawPage();
    std::vector<DrawnLine> lines;
    bottomX = bottomY = -1;
    for (const pt::DrawCall& d : pt::DrawCalls()) {
        if (d.kind == pt::DrawCall::TEXT) lines.push_back({d.text, static_cast<int>(d.x), static_cast<int>(d.y)});
        if (d.kind == pt::DrawCall::IMAGE && d.image == player.bottomImage.get()) {
            bottomX = static_cast<int>(d.x - d.handleX);
            bottomY = static_cast<int>(d.y - d.handleY);
        }
    }
    return lines;
}

// ---- lines on the parchment -------------------------------------------------------------------
// The paper finder itself, on a made-up frame: dark wood, a light sheet with
// a speck of grain, a gold band beside it.
TEST_F(StoryArt, PaperRunFindsTheSheetAndStopsAtWoodAndGold) {
    plat::PixmapPtr p = plat::CreatePixmap(60, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 60; ++x) {
            uint32_t c = 0xFF3A2412u;                     // wood
            if (x >= 10 && x <= 40) c = 0xFFE8D8B0u;      // paper
            if (x == 25) c = 0xFF9A8A70u;                 // a speck of grain
            if (x >= 44 && x <= 47) c = 0xFFE8B430u;      // gold band
            plat::WritePixel(p, x, y, c);
        }
    Span s = PaperRun(p, 20, 5);
    EXPECT_EQ(s.left, 10);
    EXPECT_EQ(s.right, 40);
    Span off = PaperRun(p, 5, 5);
    EXPECT_GT(off.left, off.right) << "wood is no paper";
    Span gold = PaperRun(p, 45, 5);
    EXPECT_GT(gold.left, gold.right) << "gold is no paper";
}

TEST_F(StoryArt, EveryLineEndsInsideTheParchmentWithItsStartingMargin) {
    const plat::PixmapPtr bottom = LoadJPEG2000("gfx/story/bottom.jp2");
    ASSERT_TRUE(bottom) << "the story's bottom frame";
    int checked = 0;
    for (int part = 1; part <= 16; ++part) {
        TStoryPlayer player;
        player.Load(part);
        ASSERT_TRUE(player.bottomImage);
        for (int page = 1; page <= player.part.pageCount; ++page) {
            SCOPED_TRACE("part " + std::to_string(part) + ", page " + std::to_string(page));
            int bx = 0, by = 0;
            const std::vector<DrawnLine> lines = DrawPageOf(player, page, bx, by);
            ASSERT_GE(by, 0) << "the bottom frame was not drawn";
            ASSERT_EQ(static_cast<int>(lines.size()), player.part.pages[static_cast<size_t>(page - 1)].lineCount);
            for (const DrawnLine& l : lines) {
                SCOPED_TRACE(l.text);
                const int width = plat::TextWidth(l.text), height = plat::TextHeight(l.text);
                ASSERT_GT(width, 0);
                // In the frame's own pixels: the line's box, row by row of
                // its middle, and column by column of its start.
                const int x0 = l.x - bx, top = l.y - by, mid = top + height / 2;
                const Span row = PaperRun(bottom, x0, mid);
                ASSERT_LE(row.left, row.right) << "the line starts off the parchment";
                const int margin = x0 - row.left;
                EXPECT_GT(margin, 0);
                EXPECT_LE(x0 + width, row.right - margin + 1)
                    << "ends " << x0 + width - (row.right - margin + 1) << " px past the margin it starts with";
                const Span column = PaperRun(bottom, x0, mid, false);
                EXPECT_GE(top, column.left) << "the line rises above the parchment";
                EXPECT_LE(top + height - 1, column.right) << "the line runs below the parchment";
                ++checked;
            }
        }
        player.Release();
    }
    // Every part has lines; a story without any would pass the loop above.
    EXPECT_GE(checked, 16 * 3);
    EXPECT_TRUE(pt::Notifications().empty());
}

// The words of a page stand where the eye expects a paragraph on its sheet:
// their block (first line's top to last line's foot) has its middle no lower
// than a few pixels under the parchment's own middle, measured down the
// sheet's middle column. Words that start under a wide empty band and end
// against the sheet's foot read as having slipped down the page.
TEST_F(StoryArt, EveryPagesWordsStandNoLowerThanTheMiddleOfTheirParchment) {
    constexpr int kLow = 6;  // the block's middle may sit this far under the sheet's
    const plat::PixmapPtr bottom = LoadJPEG2000("gfx/story/bottom.jp2");
    ASSERT_TRUE(bottom) << "the story's bottom frame";
    int pages = 0;
    for (int part = 1; part <= 16; ++part) {
        TStoryPlayer player;
        player.Load(part);
        for (int page = 1; page <= player.part.pageCount; ++page) {
            SCOPED_TRACE("part " + std::to_string(part) + ", page " + std::to_string(page));
            int bx = 0, by = 0;
            const std::vector<DrawnLine> lines = DrawPageOf(player, page, bx, by);
            if (lines.empty()) continue;
            const int top = lines.front().y - by, foot = lines.back().y + plat::TextHeight(lines.back().text) - by;
            const Span sheet = PaperRun(bottom, 400 - bx, (top + foot) / 2, false);
            ASSERT_LE(sheet.left, sheet.right) << "no parchment behind the words";
            const int blockMid = (top + foot) / 2, sheetMid = (sheet.left + sheet.right) / 2;
            EXPECT_LE(blockMid, sheetMid + kLow)
                << "the words (y " << top + by << " to " << foot + by << ") sit " << blockMid - sheetMid
                << " px under the middle of their parchment (y " << sheet.left + by << " to " << sheet.right + by << ")";
            ++pages;
        }
        player.Release();
    }
    EXPECT_GE(pages, 16 * 2);
}

// ---- the frame's join and its button plates --------------------------------------------------
// One pixel of the screen as the page's draws leave it, each picture laid
// over the ones before with alpha blending, on black. Only pictures drawn
// unscaled and unturned are laid; the page draws its frame and pictures so.
uint32_t ScreenPixel(const std::vector<pt::DrawCall>& draws, int x, int y) {
    double rgb[3] = {0, 0, 0};
    for (const pt::DrawCall& d : draws) {
        if (d.kind != pt::DrawCall::IMAGE || d.image == nullptr || d.sx != 1 || d.sy != 1 || d.rotation != 0) continue;
        if (static_cast<size_t>(d.frame) >= d.image->frames.size()) continue;
        const plat::PixmapPtr& p = d.image->frames[static_cast<size_t>(d.frame)];
        const int px = x - static_cast<int>(d.x - d.handleX), py = y - static_cast<int>(d.y - d.handleY);
        if (!p || px < 0 || py < 0 || px >= p->width || py >= p->height) continue;
        const uint32_t c = plat::ReadPixel(p, px, py);
        const double a = static_cast<double>(c >> 24) / 255.0 * std::clamp(static_cast<double>(d.alpha), 0.0, 1.0);
        for (int k = 0; k < 3; ++k) {
            const double src = static_cast<double>((c >> (16 - 8 * k)) & 0xFF);
            rgb[k] = src * a + rgb[k] * (1 - a);
        }
    }
    uint32_t out = 0;
    for (int k = 0; k < 3; ++k) out = (out << 8) | static_cast<uint32_t>(std::lround(rgb[k]));
    return out;
}

int ChannelStep(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift : {16, 8, 0})
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most;
}

// The frame is drawn as two pictures, the bottom one from y 381. On every
// page of the story each rail's gold band (x 14 to 23 on the left, 776 to
// 785 on the right) steps no more from the row above the join to the row of
// the join than its shading steps from row to row elsewhere: two pieces
// shaded apart meet in a band of another colour, which reads as a seam.
TEST_F(StoryArt, TheFramesRailsRunOnInOneColourAcrossTheJoin) {
    constexpr int kStep = 12;  // a rail's shading moves 2 or 3 a row
    int pages = 0;
    for (int part = 1; part <= 16; ++part) {
        TStoryPlayer player;
        player.Load(part);
        for (int page = 1; page <= player.part.pageCount; ++page) {
            SCOPED_TRACE("part " + std::to_string(part) + ", page " + std::to_string(page));
            int bx = 0, join = 0;
            DrawPageOf(player, page, bx, join);
            ASSERT_EQ(join, 381) << "the bottom frame's place";
            const std::vector<pt::DrawCall> draws = pt::DrawCalls();
            int worst = 0, worstX = -1;
            for (int x0 : {14, 776})
                for (int x = x0; x < x0 + 10; ++x) {
                    const int step = ChannelStep(ScreenPixel(draws, x, join - 1), ScreenPixel(draws, x, join));
                    if (step > worst) worst = step, worstX = x;
                }
            EXPECT_LE(worst, kStep) << "a seam at x " << worstX << ": " << std::hex
                                    << ScreenPixel(draws, worstX, join - 1) << " above, "
                                    << ScreenPixel(draws, worstX, join) << " below";
            ++pages;
        }
        player.Release();
    }
    EXPECT_GE(pages, 16 * 2);
}

// The frame's dark button plates, found along one row of its own pixels:
// the runs of plate (nearly black, darker than any wood or gold round
// them), in screen x.
std::vector<Span> PlatesAlong(const plat::PixmapPtr& frame, int frameX, int row) {
    std::vector<Span> plates;
    for (int x = 0; x < frame->width; ++x) {
        const uint32_t c = plat::ReadPixel(frame, x, row);
        const int most = std::max({static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                   static_cast<int>(c & 0xFF)});
        if (most > 40) continue;
        if (!plates.empty() && plates.back().right >= frameX + x - 3)
            plates.back().right = frameX + x;
        else
            plates.push_back({frameX + x, frameX + x});
    }
    return plates;
}

// Under the words the page draws its Skip and Next buttons over the bottom
// frame. Every dark plate the frame paints in the buttons' row lies under
// one of them, reaching no more than its rim past the button's edges, and
// every button sits on a plate: a plate with no button over it reads as a
// button with no caption.
TEST_F(StoryArt, EveryButtonPlateOfTheFrameCarriesAButton) {
    constexpr int kRim = 8;  // a plate's border round its button
    const plat::PixmapPtr bottom = LoadJPEG2000("gfx/story/bottom.jp2");
    ASSERT_TRUE(bottom) << "the story's bottom frame";
    TStoryPlayer player;
    player.Load(1);
    deltaTime = TDeltaTime::Create(60);  // the page loop starts its frame clock
    player.BeginPages();
    deltaTime->Destroy();
    deltaTime.reset();
    const TButtonE* buttons[] = {&player.skipButton, &player.nextButton};
    const int row = static_cast<int>(player.skipButton.y + player.skipButton.height / 2);
    ASSERT_EQ(row, static_cast<int>(player.nextButton.y + player.nextButton.height / 2)) << "the buttons share a row";
    const std::vector<Span> plates = PlatesAlong(bottom, 0, row - 381);
    for (const Span& p : plates) {
        SCOPED_TRACE("the plate from x " + std::to_string(p.left) + " to " + std::to_string(p.right));
        if (p.right - p.left < 6) continue;  // a speck of the wood's grain
        const TButtonE* under = nullptr;
        for (const TButtonE* b : buttons)
            if (p.left <= b->x + b->width && p.right >= b->x) under = b;
        ASSERT_NE(under, nullptr) << "no button over it";
        EXPECT_GE(p.left, under->x - kRim) << "it reaches past the left of the button over it";
        EXPECT_LE(p.right, under->x + under->width + kRim) << "it reaches past the right of the button over it";
    }
    for (const TButtonE* b : buttons) {
        const int mid = static_cast<int>(b->x + b->width / 2);
        EXPECT_TRUE(std::any_of(plates.begin(), plates.end(), [mid](const Span& p) { return p.left <= mid && mid <= p.right; }))
            << "the button at x " << b->x << " has no plate under it";
    }
    player.Release();
}

// ---- pictures and words ---------------------------------------------------------------------
// Every page's words (lines joined by spaces, with a space before and after)
// with the picture it shows, by the "<<" rule.
std::vector<std::pair<std::string, std::string>> PicturesAndWords() {
    std::vector<std::pair<std::string, std::string>> out;
    for (int part = 1; part <= 16; ++part) {
        TStoryPlayer player;
        player.Load(part);
        std::string picture;
        for (int page = 0; page < player.part.pageCount; ++page) {
            const TStoryPage& pg = player.part.pages[static_cast<size_t>(page)];
            if (pg.picture != "<<") picture = pg.picture;
            std::string text = " ";
            for (int l = 0; l < pg.lineCount; ++l) text += pg.lines[static_cast<size_t>(l)] + " ";
            out.emplace_back(picture, text);
        }
        player.Release();
    }
    return out;
}

// The picture a page shows, by the "<<" rule, for the first page whose text
// holds `phrase` (lines joined by spaces); "" when no page says it.
std::string PictureOfPageSaying(const std::string& phrase) {
    for (const auto& [picture, text] : PicturesAndWords())
        if (text.find(phrase) != std::string::npos) return picture;
    return "";
}

// That page's picture as built, its path in `path`; none, with the reason
// as a failure, when no page says it or the picture is missing.
plat::PixmapPtr PictureOfPage(const std::string& phrase, std::string& path) {
    path = PictureOfPageSaying(phrase);
    if (path.empty()) {
        ADD_FAILURE() << "no page says it";
        return nullptr;
    }
    plat::PixmapPtr pic = plat::LoadPixmap(path);
    if (!pic) ADD_FAILURE() << path << " is not built";
    return pic;
}

TEST_F(StoryArt, PicturesShowTheColdOrWarmthTheirPagesSpeakOf) {
    // Mean red against mean blue over the whole picture: snow and winter
    // skies lean blue, fields at dusk, autumn and forge fire lean red. The
    // margin keeps a nearly grey picture from passing either way.
    constexpr double kMargin = 10;
    struct Case {
        const char* phrase;
        bool cold;
    };
    const Case cases[] = {
        {"In this cold", true},                      // setting out into the Stonesleep's winter
        {"The waves stand frozen", true},            // the frozen coast
        {"snow falls but never lands", true},        // the Frostmarch
        {"One autumn Liss sailed away", false},      // an autumn harbour at dusk
        {"Wake the forge", false},                   // Emberpeak: its lava and its ember sky
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phrase);
        std::string path;
        const plat::PixmapPtr pic = PictureOfPage(c.phrase, path);
        ASSERT_TRUE(pic);
        double red = 0, blue = 0;
        for (int y = 0; y < pic->height; ++y)
            for (int x = 0; x < pic->width; ++x) {
                const uint32_t px = plat::ReadPixel(pic, x, y);
                red += (px >> 16) & 0xFF;
                blue += px & 0xFF;
            }
        const double n = static_cast<double>(pic->width) * pic->height;
        red /= n, blue /= n;
        if (c.cold)
            EXPECT_GT(blue, red + kMargin) << path << " looks warm: red " << red << ", blue " << blue;
        else
            EXPECT_GT(red, blue + kMargin) << path << " looks cold: red " << red << ", blue " << blue;
    }
}

TEST_F(StoryArt, ARuneTheWordsPutInTheMiddleGlowsThere) {
    // The rune's own colour, bright and saturated, counted over the
    // picture: most of it stands in the middle fifth, and there is enough
    // of it to be seen rather than hidden behind a figure. A gem of 72 px
    // with its glow makes several hundred such pixels; a small stone of the
    // rune's colour, dulled and half hidden at the side, none.
    struct Case {
        const char* phrase;
        uint32_t hue;  // the rune's colour in the game's palette
    };
    const Case cases[] = {
        {"guard round the Rose rune in the middle", 0xf060b0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phrase);
        std::string path;
        const plat::PixmapPtr pic = PictureOfPage(c.phrase, path);
        ASSERT_TRUE(pic);
        const int hr = (c.hue >> 16) & 0xFF, hg = (c.hue >> 8) & 0xFF, hb = c.hue & 0xFF;
        int all = 0, middle = 0;
        for (int y = 0; y < pic->height; ++y)
            for (int x = 0; x < pic->width; ++x) {
                const uint32_t px = plat::ReadPixel(pic, x, y);
                const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
                const int off = std::abs(r - hr) + std::abs(g - hg) + std::abs(b - hb);
                if (off > 90 || std::max({r, g, b}) - std::min({r, g, b}) < 80) continue;
                ++all;
                middle += x >= pic->width * 2 / 5 && x < pic->width * 3 / 5;
            }
        std::printf("%s: %d pixels of the rune's colour, %d of them in the middle\n", path.c_str(), all, middle);
        EXPECT_GE(all, 300) << path << ": the rune hardly shows";
        EXPECT_GE(middle, all * 4 / 5) << path << ": " << middle << " of " << all << " pixels of the rune's colour in the middle";
    }
}

// ---- figures in front of figures ----------------------------------------------------------------
// A figure as the builder caught it painting the picture: its head, the
// pixels it painted, and those of them that figures painted after it cover.
struct StoryFigure {
    std::string picture;
    int index = 0;
    double headX = 0, headY = 0, headR = 0;
    std::set<std::pair<int, int>> footprint, hidden;
};

std::set<std::pair<int, int>> RunsToPixels(const std::string& runs) {
    std::set<std::pair<int, int>> out;
    ForEachListedPixel(runs, [&out](int x, int y) { out.emplace(x, y); });
    return out;
}

// Every pixel from (x0, y0) up to, not including, (x1, y1): a body, a hand
// laid over it or a prop, as the measures' made-up scenes need them.
std::set<std::pair<int, int>> Block(int x0, int y0, int x1, int y1) {
    std::set<std::pair<int, int>> out;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) out.emplace(x, y);
    return out;
}

// A made-up figure for the measures: its head, and a block for what it
// painted; nothing of it hidden.
StoryFigure MadeUpFigure(double headX, double headY, double headR, const std::set<std::pair<int, int>>& body) {
    StoryFigure f;
    f.headX = headX, f.headY = headY, f.headR = headR;
    f.footprint = body;
    return f;
}

// The listing the build makes (two lines a figure: "Figure" with its head
// and footprint, "Hidden" with what later figures cover of it).
std::vector<StoryFigure> StoryFigures() {
    std::vector<StoryFigure> out;
    std::map<std::pair<std::string, int>, size_t> at;
    std::ifstream in(QUILL_STORY_FIGURES);
    EXPECT_TRUE(in) << QUILL_STORY_FIGURES;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string picture, what, runs;
        int index = 0;
        words >> picture >> index >> what;
        if (what == "Figure") {
            StoryFigure f;
            f.picture = picture, f.index = index;
            words >> f.headX >> f.headY >> f.headR >> runs;
            f.footprint = RunsToPixels(runs);
            at[{picture, index}] = out.size();
            out.push_back(std::move(f));
        } else if (what == "Hidden" && at.count({picture, index})) {
            words >> runs;
            out[at[{picture, index}]].hidden = RunsToPixels(runs);
        }
    }
    return out;
}

// How much of a figure's face, and of its body under the face, later
// figures hide. The body is the column under the head as wide as the head
// and a little more, from the head's top down: where a figure standing in
// front of another covers it, while a hand reaching across to another's
// hand, or a lantern's light, stays at the side.
struct Hiding {
    double face = 0, body = 0;
};

Hiding HiddenShare(const StoryFigure& f) {
    int face = 0, faceHidden = 0, body = 0, bodyHidden = 0;
    for (const auto& [x, y] : f.footprint) {
        const double dx = x + 0.5 - f.headX, dy = y + 0.5 - f.headY;
        const bool hidden = f.hidden.count({x, y}) != 0;
        if (dx * dx + dy * dy <= f.headR * f.headR) face += 1, faceHidden += hidden;
        if (std::fabs(dx) <= 1.2 * f.headR && dy >= -f.headR) body += 1, bodyHidden += hidden;
    }
    return {face ? static_cast<double>(faceHidden) / face : 0.0, body ? static_cast<double>(bodyHidden) / body : 0.0};
}

// The measure on made-up figures: one standing in front of another's body,
// one with only its hand reaching over the other's side.
TEST(StoryFigures, TheShareSeesABodyInFrontAndLetsAHandAtTheSideBy) {
    const StoryFigure f = MadeUpFigure(50, 20, 10, Block(30, 10, 70, 100));
    StoryFigure front = f, side = f, overFace = f;
    front.hidden = Block(40, 40, 60, 100);
    side.hidden = Block(30, 50, 36, 60);
    overFace.hidden = Block(44, 12, 56, 28);
    EXPECT_GT(HiddenShare(front).body, 0.4);
    EXPECT_EQ(HiddenShare(front).face, 0.0);
    EXPECT_EQ(HiddenShare(side).body, 0.0);
    EXPECT_GT(HiddenShare(overFace).face, 0.4);
}

// In every picture of the tale each figure's face, and its body under the
// face, show: a figure painted later may stand beside it, reach across to
// it or stand behind it, not in front of it.
TEST(StoryFigures, NoFigureStandsInFrontOfAnothersFaceOrBody) {
    constexpr double kFace = 0.1, kBody = 0.1;
    const std::vector<StoryFigure> figures = StoryFigures();
    std::set<std::string> pictures;
    for (const StoryFigure& f : figures) {
        SCOPED_TRACE(f.picture + ", figure " + std::to_string(f.index));
        pictures.insert(f.picture);
        ASSERT_FALSE(f.footprint.empty()) << "a figure that painted nothing";
        const Hiding h = HiddenShare(f);
        EXPECT_LE(h.face, kFace) << "a later figure hides the face at " << f.headX << ", " << f.headY;
        EXPECT_LE(h.body, kBody) << "a later figure stands in front of the one whose head is at " << f.headX << ", "
                                 << f.headY << " (" << static_cast<int>(h.body * 100) << "% of its body)";
    }
    // Most pages show someone; a probe that caught nobody would pass above.
    EXPECT_GE(figures.size(), 60u);
    EXPECT_GE(pictures.size(), 30u);
}

// ---- faces ---------------------------------------------------------------------------------------
// The people of the tale among a picture's figures (not a golem, a Warden
// or a ghost), by picture and figure index.
std::set<std::pair<std::string, int>> People();

// How warm a face reads in the built picture: red less blue over the skin
// in the middle of the head, where it shows between the hair above and a
// beard below, taken at the warmer quarter (eyes and brows are dark and
// grey). Daylit skin gives 40 and more; skin under a blue night light with
// nothing warm on it goes grey or blue, near 0 or under. Pixels a later
// figure covers are left out.
double FaceWarmth(const plat::PixmapPtr& pic, const StoryFigure& f) {
    std::vector<int> warmth;
    const double r = 0.5 * f.headR;
    for (const auto& [x, y] : f.footprint) {
        const double dx = x + 0.5 - f.headX, dy = y + 0.5 - f.headY;
        if (dx * dx + dy * dy > r * r || f.hidden.count({x, y}) || x >= pic->width || y >= pic->height) continue;
        const uint32_t c = plat::ReadPixel(pic, x, y);
        warmth.push_back(static_cast<int>((c >> 16) & 0xFF) - static_cast<int>(c & 0xFF));
    }
    if (warmth.empty()) return -1000;
    std::sort(warmth.begin(), warmth.end());
    return warmth[warmth.size() * 3 / 4];
}

// The measure on made-up faces: a skin-coloured head, the same head under
// a blue night light, and a grey one.
TEST_F(StoryArt, TheWarmthOfAFaceSeesSkinAndNotGrey) {
    StoryFigure f = MadeUpFigure(10, 10, 8, Block(0, 0, 20, 20));
    auto face = [](uint32_t rgb) {
        plat::PixmapPtr p = plat::CreatePixmap(20, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) plat::WritePixel(p, x, y, 0xFF000000u | rgb);
        return p;
    };
    EXPECT_GE(FaceWarmth(face(0xf0c8a0), f), 60) << "skin by day";
    EXPECT_LT(FaceWarmth(face(0x5b5a70), f), 0) << "skin under the night's blue";
    EXPECT_EQ(FaceWarmth(face(0x808080), f), 0) << "grey";
    f.hidden = f.footprint;
    EXPECT_EQ(FaceWarmth(face(0xf0c8a0), f), -1000) << "a face all hidden has no warmth to show";
}

// Every face of the tale's people keeps the warmth of skin in its picture,
// night or day, chilled or not: a blue night light or the Stonesleep's grey
// washing over a face leaves a grey mask. At night a lantern or a fire on
// them keeps them warm.
TEST_F(StoryArt, EveryFaceKeepsTheWarmthOfSkin) {
    constexpr double kWarm = 6;
    const std::set<std::pair<std::string, int>> people = People();
    std::map<std::string, plat::PixmapPtr> pictures;
    int faces = 0;
    for (const StoryFigure& f : StoryFigures()) {
        if (!people.count({f.picture, f.index})) continue;
        if (!pictures.count(f.picture)) pictures[f.picture] = Pixels(f.picture);
        const plat::PixmapPtr& pic = pictures[f.picture];
        ASSERT_TRUE(pic) << f.picture;
        const double warmth = FaceWarmth(pic, f);
        if (warmth == -1000) continue;  // hidden, which the figures' own test judges
        ++faces;
        std::printf("%s, figure %d at %.0f,%.0f: warmth %.0f\n", f.picture.c_str(), f.index, f.headX, f.headY, warmth);
        EXPECT_GE(warmth, kWarm) << f.picture << ": the face of figure " << f.index << " at " << f.headX << ", "
                                 << f.headY << " reads grey";
    }
    EXPECT_GE(faces, 60);
}

// ---- shafts of light ----------------------------------------------------------------------------
// The other lines of the builder's listing, word by word after the picture,
// index and kind: the picture, the index and the numbers, for every line of
// that kind.
struct ListedLine {
    std::string picture;
    int index = 0;
    std::string numbers;
};
std::vector<ListedLine> ListedLines(const std::string& kind) {
    std::vector<ListedLine> out;
    std::ifstream in(QUILL_STORY_FIGURES);
    EXPECT_TRUE(in) << QUILL_STORY_FIGURES;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        ListedLine l;
        std::string what;
        if (!(words >> l.picture >> l.index >> what) || what != kind) continue;
        std::getline(words, l.numbers);
        out.push_back(std::move(l));
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> ListedOfKind(const std::string& kind) {
    std::vector<std::pair<std::string, std::string>> out;
    for (ListedLine& l : ListedLines(kind)) out.emplace_back(std::move(l.picture), std::move(l.numbers));
    return out;
}

std::set<std::pair<std::string, int>> People() {
    std::set<std::pair<std::string, int>> out;
    for (const ListedLine& l : ListedLines("Person")) out.emplace(l.picture, l.index);
    return out;
}

// The lines of a kind that name a thing and give its box: by picture, each
// thing's name and its left, top, right and foot.
using NamedBoxes = std::map<std::string, std::vector<std::pair<std::string, std::array<double, 4>>>>;
NamedBoxes NamedBoxesOfKind(const std::string& kind) {
    NamedBoxes out;
    for (const auto& [picture, rest] : ListedOfKind(kind)) {
        std::istringstream in(rest);
        std::string what;
        std::array<double, 4> b{};
        if (in >> what >> b[0] >> b[1] >> b[2] >> b[3]) out[picture].emplace_back(what, b);
        else ADD_FAILURE() << kind << " line unread: " << picture << ":" << rest;
    }
    return out;
}

// A disc the listing ties to one figure of its page (a carried gem, a hand):
// its centre and radius, and the figure's own listing.
struct HeldDisc {
    std::string picture;
    double x = 0, y = 0, r = 0;
    const StoryFigure* by = nullptr;
};
std::vector<HeldDisc> HeldDiscs(const std::string& kind, const std::vector<StoryFigure>& figures) {
    std::map<std::pair<std::string, int>, const StoryFigure*> byIndex;
    for (const StoryFigure& f : figures) byIndex[{f.picture, f.index}] = &f;
    std::vector<HeldDisc> out;
    for (const auto& [picture, numbers] : ListedOfKind(kind)) {
        std::istringstream in(numbers);
        HeldDisc d{picture};
        int by = -1;
        if (!(in >> d.x >> d.y >> d.r >> by)) {
            ADD_FAILURE() << kind << " line unread: " << picture << ":" << numbers;
            continue;
        }
        const auto it = byIndex.find({picture, by});
        if (it == byIndex.end()) {
            ADD_FAILURE() << picture << ": no figure " << by << " holds the " << kind << " at " << d.x << ", " << d.y;
            continue;
        }
        d.by = it->second;
        out.push_back(d);
    }
    return out;
}

// The measure on made-up shafts in a picture 300 high.
TEST(StoryShafts, TheMeetingOfEdgesSeesLettersAndLetsAFanBy) {
    struct Case {
        const char* what;
        std::vector<Shaft> shafts;
        bool letters;
    };
    const Case cases[] = {
        {"a fan from one window above", {ShaftOf(0, 90, 110, 300, 40, 80), ShaftOf(0, 140, 160, 300, 130, 170),
                                         ShaftOf(0, 190, 210, 300, 220, 260)}, false},
        {"parallel shafts", {ShaftOf(0, 50, 70, 300, 110, 130), ShaftOf(0, 150, 170, 300, 210, 230)}, false},
        {"one shaft widening as it falls", {ShaftOf(0, 90, 110, 300, 70, 130)}, false},
        {"two shafts leaning into a V", {ShaftOf(0, 40, 60, 300, 140, 160), ShaftOf(0, 240, 260, 300, 140, 160)}, true},
        {"two shafts crossing in an X", {ShaftOf(0, 40, 60, 300, 240, 260), ShaftOf(0, 240, 260, 300, 40, 60)}, true},
        {"one shaft narrowing to a point below", {ShaftOf(0, 80, 120, 300, 95, 105)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(!MeetingsUnder(c.shafts, 0).empty(), c.letters);
    }
}

// In every picture of the tale the shafts of light the water lets down come
// from one place above the picture: no two of their edges meet inside it or
// under it.
TEST(StoryShafts, EveryPicturesShaftsOfLightFanOutFromAboveIt) {
    std::map<std::string, std::vector<Shaft>> byPicture;
    for (const auto& [picture, numbers] : ListedOfKind("Shaft")) {
        std::istringstream in(numbers);
        double y0 = 0, l0 = 0, r0 = 0, y1 = 0, l1 = 0, r1 = 0;
        ASSERT_TRUE(in >> y0 >> l0 >> r0 >> y1 >> l1 >> r1) << picture << ":" << numbers;
        byPicture[picture].push_back(ShaftOf(y0, l0, r0, y1, l1, r1));
    }
    for (const auto& [picture, shafts] : byPicture) {
        const double foot = shafts.front().left.y1;
        const std::vector<double> meetings = MeetingsUnder(shafts, 0);
        const auto inside = std::count_if(meetings.begin(), meetings.end(), [foot](double y) { return y <= foot; });
        EXPECT_TRUE(meetings.empty()) << picture << ": edges of its shafts of light meet " << inside
                                      << " times inside the picture and converge " << meetings.size() - inside
                                      << " times to meet under it";
    }
    // The four pictures under water; a listing without shafts passes above.
    EXPECT_GE(byPicture.size(), 4u);
}

// ---- outlines ------------------------------------------------------------------------------------

// The sides of an outline, and whether two of them are a box's: long (a
// quarter of the thing's narrower extent or more), as long as each other
// and running the same way. A card or a slab has two such pairs; a block of
// ice broken into facets, or a fall of ice with wandering sides, none. A
// run of pieces bending less than a few degrees is one side, so a curve
// drawn as short straight pieces is not taken for a stack of parallel ones.
struct Sides {
    int count = 0;
    bool boxPair = false;
};

Sides SidesOf(const Outline& o) {
    constexpr double kBend = 6 * M_PI / 180, kAngle = 5 * M_PI / 180, kLength = 0.15;
    const auto turn = [](double a, double b) {
        const double t = std::fmod(std::fabs(a - b), 2 * M_PI);
        return std::min(t, 2 * M_PI - t);
    };
    struct Side {
        std::pair<double, double> from, to;
        double Angle() const { return std::atan2(to.second - from.second, to.first - from.first); }
        double Length() const { return std::hypot(to.first - from.first, to.second - from.second); }
    };
    std::vector<Side> sides;
    for (size_t i = 0; i < o.size(); ++i) {
        const Side piece{o[i], o[(i + 1) % o.size()]};
        if (!sides.empty() && turn(sides.back().Angle(), piece.Angle()) < kBend)
            sides.back().to = piece.to;
        else
            sides.push_back(piece);
    }
    if (sides.size() > 1 && turn(sides.back().Angle(), sides.front().Angle()) < kBend) {
        sides.front().from = sides.back().from;
        sides.pop_back();
    }
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const auto& [x, y] : o) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    const double longSide = 0.25 * std::min(x1 - x0, y1 - y0);
    Sides out;
    out.count = static_cast<int>(sides.size());
    for (size_t i = 0; i < sides.size(); ++i)
        for (size_t j = i + 1; j < sides.size(); ++j) {
            const double li = sides[i].Length(), lj = sides[j].Length();
            if (li < longSide || lj < longSide) continue;
            const double t = turn(sides[i].Angle(), sides[j].Angle());
            const bool parallel = std::min(t, M_PI - t) < kAngle;
            out.boxPair |= parallel && std::fabs(li - lj) <= kLength * std::max(li, lj);
        }
    return out;
}

// The measure on made-up outlines.
TEST(StoryOutlines, TheSidesSeeABoxAndLetFacetsBy) {
    struct Case {
        const char* what;
        Outline outline;
        int sides;
        bool box;
    };
    // A side of 100 drawn as ten pieces bending a degree or two each way.
    Outline wavy;
    for (int i = 0; i < 10; ++i) wavy.emplace_back(i * 10, (i % 2) * 0.3);
    for (const auto& p : Outline{{100, 0}, {130, 60}, {70, 110}, {-20, 70}}) wavy.push_back(p);
    const Case cases[] = {
        {"a box", {{0, 0}, {100, 0}, {100, 60}, {0, 60}}, 4, true},
        {"a box with its corners cut round",
         {{4, 0}, {96, 0}, {99, 1}, {100, 4}, {100, 56}, {99, 59}, {96, 60}, {4, 60}, {1, 59}, {0, 56}, {0, 4}, {1, 1}}, 12, true},
        {"a curtain: straight top and foot, sides drawn as pieces",
         {{0, 0}, {100, 0}, {102, 30}, {101, 60}, {103, 90}, {96, 90}, {0, 92}, {-1, 60}, {1, 30}}, 4, true},
        {"a block broken into facets", {{10, 0}, {70, 8}, {104, 30}, {96, 66}, {52, 80}, {4, 70}, {-6, 34}}, 7, false},
        {"a long side drawn as short pieces", wavy, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Sides s = SidesOf(c.outline);
        EXPECT_EQ(s.count, c.sides);
        EXPECT_EQ(s.boxPair, c.box);
    }
}

// Every solid thing a story picture shapes by hand (the block of ice round
// the sack of letters, the forge and its anvil, the broken wall behind the
// cold forge, the frozen fall and its cliff, Caldrin's cloak, every Warden
// and the shards the last one breaks into, the lantern lying on the map
// and those along the road) has an outline of its own: no two of its long
// sides are a box's. A Warden stacked from rounded blocks reads as a heap
// of boxes, not as a carved figure. A cliff or a ruin taken from the shared
// scenery kit is a flat shape with ruled lines across it, so these are
// shaped here and must be listed.
TEST(StoryOutlines, NoShapedThingIsABox) {
    std::map<std::string, int> pictures;
    for (const auto& [picture, corners] : ListedOfKind("Outline")) {
        SCOPED_TRACE(picture);
        const Outline o = PointsOf(corners);
        EXPECT_FALSE(SidesOf(o).boxPair) << "two long sides as long as each other and running the same way: a card, not a thing";
        ++pictures[picture];
    }
    EXPECT_TRUE(pictures.count("gfx/story/pic-34.jpg")) << "the block of ice round the sack of letters";
    EXPECT_GE(pictures["gfx/story/pic-27.jpg"], 2) << "the frozen fall and the rock face it fell from";
    EXPECT_GE(pictures["gfx/story/pic-29.jpg"], 3) << "the forge, its anvil and the broken wall behind them";
    EXPECT_GE(pictures["gfx/story/pic-31.jpg"], 2) << "the forge and its anvil";
    for (const char* caldrin : {"gfx/story/pic-02.jpg", "gfx/story/pic-25.jpg", "gfx/story/pic-42.jpg", "gfx/story/pic-48.jpg"})
        EXPECT_TRUE(pictures.count(caldrin)) << caldrin << ": Caldrin's cloak";
    struct Wardens {
        const char* picture;
        int least;
    };
    for (const Wardens& w : {Wardens{"gfx/story/pic-28.jpg", 5}, Wardens{"gfx/story/pic-30.jpg", 6},
                             Wardens{"gfx/story/pic-38.jpg", 2}, Wardens{"gfx/story/pic-44.jpg", 3}})
        EXPECT_GE(pictures[w.picture], w.least) << w.picture << ": its Wardens";
    EXPECT_GE(pictures["gfx/story/pic-47.jpg"], 9) << "Caldrin's cloak and the lumps of snow the last Warden crumbles into";
    EXPECT_TRUE(pictures.count("gfx/story/pic-06.jpg")) << "the lantern lying on the map";
    EXPECT_GE(pictures["gfx/story/pic-24.jpg"], 4) << "the lanterns along the road";
}

// ---- solid bodies --------------------------------------------------------------------------------
// Every figure's body a picture paints by hand (each Warden, standing or
// fallen, and Caldrin, standing or kneeling) is solid stone or cloth: the
// picture painted again over a land of another colour changes hardly any
// of its pixels inside its outline. A figure cut off where it sinks into
// the snow, or a body built of pieces with the ground between them, lets
// the land show where the body should be. A body lying down is listed with
// its legs together, so the ground seen between them is a gap in it.
TEST(StorySolids, NoFiguresBodyLetsTheLandBehindShowThrough) {
    constexpr double kMost = 0.02;
    std::map<std::string, int> pictures;
    for (const auto& [picture, share] : ListedOfKind("Solid")) {
        SCOPED_TRACE(picture);
        EXPECT_LE(std::stod(share), kMost) << "the land shows through the body";
        ++pictures[picture];
    }
    EXPECT_TRUE(pictures.count("gfx/story/pic-09.jpg")) << "the Warden fallen at the ford";
    EXPECT_TRUE(pictures.count("gfx/story/pic-47.jpg")) << "Caldrin kneeling in the snow";
    for (const char* caldrin : {"gfx/story/pic-02.jpg", "gfx/story/pic-25.jpg", "gfx/story/pic-42.jpg", "gfx/story/pic-48.jpg"})
        EXPECT_TRUE(pictures.count(caldrin)) << caldrin << ": Caldrin";
    EXPECT_GE(pictures["gfx/story/pic-30.jpg"], 6) << "the Wardens";
}

// Caldrin standing on the ground throws his shade on it: the rows just
// under his hem, across its middle, are darker than the same ground a
// little further down. With nothing under him he hangs over the land like
// a sheet. He stands where his face is over the middle of his hem
// (kneeling, the cloak spreads out behind him) and the hem rests on the
// near ground, the lower part of the picture (over the stone circle he
// looms in the sky's half and stands on nothing). Kneeling, with a knee
// listed under his cloak, he sits in the snow heaped round him instead.
TEST_F(StoryArt, CaldrinThrowsHisShadeOnTheGroundHeStandsOn) {
    constexpr double kDarker = 8;
    std::map<std::string, std::vector<Outline>> bodies;
    for (const auto& [picture, listed] : ListedOfKind("Solid")) {
        std::istringstream in(listed);
        double share = 0;
        std::string points;
        ASSERT_TRUE(in >> share >> points) << picture << ":" << listed;
        bodies[picture].push_back(PointsOf(points));
    }
    std::map<std::string, std::vector<double>> kneesAt;
    for (const auto& [picture, listed] : ListedOfKind("Knee")) kneesAt[picture].push_back(std::stod(listed));
    std::set<std::string> judged;
    for (const auto& [picture, listed] : ListedOfKind("Caldrin")) {
        std::istringstream in(listed);
        double x = 0, y = 0, r = 0;
        ASSERT_TRUE(in >> x >> y >> r) << picture << ":" << listed;
        const plat::PixmapPtr pic = Pixels(picture);
        ASSERT_TRUE(pic) << picture;
        for (const Outline& o : bodies[picture]) {
            double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
            for (const auto& [px, py] : o) x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
            if (x < x0 || x > x1 || y < y0 - 3 * r || y > y1) continue;  // not his cloak
            const bool upright = std::fabs(x - (x0 + x1) / 2) < 0.08 * (x1 - x0);
            const auto& knees = kneesAt[picture];
            const bool kneels = std::any_of(knees.begin(), knees.end(), [&](double kx) { return kx >= x0 && kx <= x1; });
            if (!upright || kneels || y1 < 0.6 * pic->height) continue;  // kneeling, or over the circle
            const auto luma = [&](int rows) {
                double sum = 0;
                int n = 0;
                const double mid = (x0 + x1) / 2, half = (x1 - x0) / 4;
                for (int py = static_cast<int>(y1) + rows; py < static_cast<int>(y1) + rows + 4 && py < pic->height; ++py)
                    for (int px = static_cast<int>(mid - half); px < mid + half; ++px) {
                        const uint32_t c = plat::ReadPixel(pic, px, py);
                        sum += 0.3 * ((c >> 16) & 0xFF) + 0.59 * ((c >> 8) & 0xFF) + 0.11 * (c & 0xFF), ++n;
                    }
                return n ? sum / n : 0.0;
            };
            const double under = luma(2), further = luma(14);
            std::printf("%s: under his hem %.0f, further down %.0f\n", picture.c_str(), under, further);
            EXPECT_GE(further - under, kDarker) << picture << ": no shade on the ground under Caldrin's hem at y " << y1;
            judged.insert(picture);
        }
    }
    for (const char* standing : {"gfx/story/pic-25.jpg", "gfx/story/pic-42.jpg", "gfx/story/pic-43.jpg", "gfx/story/pic-48.jpg"})
        EXPECT_TRUE(judged.count(standing)) << standing << ": Caldrin standing";
}

// ---- feet on the ground --------------------------------------------------------------------------
// Where a figure's foot rests: the lowest row it painted under its head,
// in the columns a head wide either side of it.
std::pair<double, double> FootOf(const StoryFigure& f) {
    double foot = -1;
    for (const auto& [x, y] : f.footprint)
        if (std::fabs(x + 0.5 - f.headX) <= f.headR && y > f.headY) foot = std::max(foot, y + 1.0);
    return {f.headX, foot};
}

// Whether (x, y) lies in the water right of an edge given from the horizon down.
bool InWater(const std::vector<std::pair<double, double>>& edge, double x, double y) {
    for (size_t i = 0; i + 1 < edge.size(); ++i) {
        const auto [x0, y0] = edge[i];
        const auto [x1, y1] = edge[i + 1];
        if (y < y0 || y > y1 || y1 <= y0) continue;
        return x > x0 + (x1 - x0) * (y - y0) / (y1 - y0);
    }
    return false;
}

// The measures on a made-up figure: its foot under its head, and a coast's
// water edge bending to the right as it comes nearer.
TEST(StoryFeet, TheFootIsTheLowestRowUnderTheHeadAndTheEdgeSplitsLandFromSea) {
    StoryFigure f = MadeUpFigure(50, 20, 8, Block(44, 12, 56, 90));
    f.footprint.emplace(20, 120);  // a staff's foot off to the side
    EXPECT_EQ(FootOf(f), std::make_pair(50.0, 90.0));
    const std::vector<std::pair<double, double>> edge{{100, 50}, {200, 150}};
    EXPECT_FALSE(InWater(edge, 120, 100));
    EXPECT_TRUE(InWater(edge, 160, 100));
    EXPECT_FALSE(InWater(edge, 300, 20)) << "above the horizon is no water";
}

// No figure in a picture of the tale stands on open water: its foot is on
// the land of a coast, or on a boat or a jetty where the land is drowned.
TEST(StoryFeet, NoFigureStandsOnOpenWater) {
    std::map<std::string, std::vector<std::vector<std::pair<double, double>>>> waters;
    for (const auto& [picture, points] : ListedOfKind("Water")) waters[picture].push_back(PointsOf(points));
    std::map<std::string, std::vector<std::array<double, 4>>> decks;
    for (const auto& [picture, box] : ListedOfKind("Deck")) {
        std::istringstream in(box);
        std::array<double, 4> b{};
        in >> b[0] >> b[1] >> b[2] >> b[3];
        decks[picture].push_back(b);
    }
    EXPECT_GE(waters.size(), 4u) << "the coasts and the drowned city tell where their water lies";
    int checked = 0;
    for (const StoryFigure& f : StoryFigures()) {
        if (!waters.count(f.picture)) continue;
        const auto [x, y] = FootOf(f);
        SCOPED_TRACE(f.picture + ", the figure whose head is at " + std::to_string(static_cast<int>(f.headX)) + ", " +
                     std::to_string(static_cast<int>(f.headY)) + ", foot at y " + std::to_string(static_cast<int>(y)));
        bool wet = false;
        for (const auto& edge : waters[f.picture]) wet |= InWater(edge, x, y);
        bool onDeck = false;
        // A foot may show a little over a deck's top edge, hardly under its foot.
        constexpr double kOver = 6, kUnder = 6;
        for (const auto& b : decks[f.picture])
            onDeck |= x >= b[0] && x <= b[2] && y >= b[1] - kOver && y <= b[3] + kUnder;
        EXPECT_TRUE(!wet || onDeck) << "the foot is on the water";
        ++checked;
    }
    EXPECT_GE(checked, 5) << "figures by the water were checked";
}

// The boxes of one kind the builder lists (left, top, right, foot) by picture.
std::map<std::string, std::vector<std::array<double, 4>>> ListedBoxes(const std::string& kind) {
    std::map<std::string, std::vector<std::array<double, 4>>> out;
    for (const auto& [picture, box] : ListedOfKind(kind)) {
        std::istringstream in(box);
        std::array<double, 4> b{};
        EXPECT_TRUE(in >> b[0] >> b[1] >> b[2] >> b[3]) << picture << ":" << box;
        out[picture].push_back(b);
    }
    return out;
}

// The rows of an outline a level line crosses at least `times` times,
// counted over the band from `from` to `to` (parts of the outline's height,
// 0 its top); the number of such rows a pixel apart.
int RowsCrossedAtLeast(const Outline& o, int times, double from, double to) {
    double y0 = 1e9, y1 = -1e9;
    for (const auto& p : o) y0 = std::min(y0, p.second), y1 = std::max(y1, p.second);
    int rows = 0;
    for (double y = y0 + from * (y1 - y0) + 0.5; y < y0 + to * (y1 - y0); y += 1) {
        int crossed = 0;
        for (size_t i = 0; i < o.size(); ++i) {
            const double a = o[i].second, b = o[(i + 1) % o.size()].second;
            crossed += (a <= y) != (b <= y);
        }
        rows += crossed >= times;
    }
    return rows;
}

// The measure on made-up outlines: a skittle, a creature with its forepaws
// off its sides and two legs, one with legs and no arms.
TEST(StoryOutlines, TheCrossingsSeeLegsAndArmsAndNotASkittle) {
    const Outline skittle{{0, 0}, {20, 10}, {24, 60}, {16, 100}, {-16, 100}, {-24, 60}, {-20, 10}};
    const Outline creature{{0, 0},   {20, 10},   {36, 50},   {30, 52},  {22, 30},   {24, 80},  {20, 100},
                           {6, 100}, {4, 85},    {-4, 85},   {-6, 100}, {-20, 100}, {-24, 80}, {-22, 30},
                           {-30, 52}, {-36, 50}, {-20, 10}};
    const Outline legsOnly{{0, 0},  {20, 10},   {24, 60},   {20, 100},  {6, 100},
                           {4, 85}, {-4, 85},   {-6, 100},  {-20, 100}, {-24, 60}, {-20, 10}};
    EXPECT_EQ(RowsCrossedAtLeast(skittle, 4, 0, 1), 0);
    EXPECT_GE(RowsCrossedAtLeast(creature, 4, 0.75, 1), 10) << "legs";
    EXPECT_GE(RowsCrossedAtLeast(creature, 6, 0.2, 0.6), 10) << "arms";
    EXPECT_GE(RowsCrossedAtLeast(legsOnly, 4, 0.75, 1), 10);
    EXPECT_EQ(RowsCrossedAtLeast(legsOnly, 6, 0.2, 0.6), 0);
}

// Every creature in a story picture (the badger archivist, the Wardens) stands on two
// legs parted below its hips and holds its forepaws off its sides: the
// outline of its body is crossed four times by rows low down and six times
// by rows across its arms. A body with neither reads as a skittle.
TEST(StoryOutlines, EveryCreatureHasLegsAndArms) {
    std::set<std::string> pictures;
    for (const auto& [picture, corners] : ListedOfKind("Creature")) {
        SCOPED_TRACE(picture);
        const Outline o = PointsOf(corners);
        double y0 = 1e9, y1 = -1e9;
        for (const auto& p : o) y0 = std::min(y0, p.second), y1 = std::max(y1, p.second);
        const double tall = y1 - y0;
        EXPECT_GE(RowsCrossedAtLeast(o, 4, 0.8, 1), 0.06 * tall) << "no legs";
        EXPECT_GE(RowsCrossedAtLeast(o, 6, 0.2, 0.75), 0.1 * tall) << "no arms standing off the body";
        pictures.insert(picture);
    }
    for (const char* picture : {"gfx/story/pic-33.jpg", "gfx/story/pic-34.jpg", "gfx/story/pic-50.jpg"})
        EXPECT_TRUE(pictures.count(picture)) << picture << ": the badger";
    for (const char* picture : {"gfx/story/pic-28.jpg", "gfx/story/pic-30.jpg", "gfx/story/pic-38.jpg", "gfx/story/pic-44.jpg"})
        EXPECT_TRUE(pictures.count(picture)) << picture << ": the Wardens";
}

// Every tall thing a story picture stands on its ground by hand (a tree
// of glass, a gate) shows whole inside the frame's window: its top under the
// window's top edge (y 22), its foot inside the picture. A thing running off
// the top and the foot of its picture reads as a band laid over it, not as
// a thing standing there.
TEST(StoryOutlines, EveryTallThingStandsWholeInsideTheWindow) {
    constexpr double kWindowTop = 22, kFoot = 381;
    std::set<std::string> pictures;
    for (const auto& [picture, numbers] : ListedOfKind("Standing")) {
        SCOPED_TRACE(picture + ":" + numbers);
        std::istringstream in(numbers);
        double left = 0, top = 0, right = 0, foot = 0;
        ASSERT_TRUE(in >> left >> top >> right >> foot);
        EXPECT_GE(top, kWindowTop) << "its top is cut by the frame";
        EXPECT_LE(foot, kFoot) << "its foot is cut by the picture's bottom";
        EXPECT_GE(foot - top, 150) << "not a tall thing";
        EXPECT_TRUE(left >= 0 && right <= 800) << "cut at the side";
        pictures.insert(picture);
    }
    for (const char* picture : {"gfx/story/pic-22.jpg", "gfx/story/pic-38.jpg", "gfx/story/pic-40.jpg"})
        EXPECT_TRUE(pictures.count(picture)) << picture << ": the tree of glass with the names, the Dusk Gate";
}

// The Dusk Gate, tall as a hill, stands with its crown clear under the
// frame's rail, by 12 pixels or more: a keystone all but touching the rail
// reads as cut by it, and the gate as pressed into the picture.
TEST(StoryOutlines, TheDuskGatesCrownStandsClearUnderTheFrame) {
    constexpr double kWindowTop = 22, kClear = 12;
    std::set<std::string> gates;
    for (const auto& [picture, numbers] : ListedOfKind("Standing")) {
        if (picture != "gfx/story/pic-38.jpg" && picture != "gfx/story/pic-40.jpg") continue;
        std::istringstream in(numbers);
        double left = 0, top = 0;
        ASSERT_TRUE(in >> left >> top) << picture << ":" << numbers;
        EXPECT_GE(top, kWindowTop + kClear) << picture << ": the gate's crown all but touches the frame";
        gates.insert(picture);
    }
    EXPECT_EQ(gates.size(), 2u) << "the Dusk Gate on both its pages";
}

// ---- figures before a tall thing ----------------------------------------------------------------
// A tall thing the builder listed: its box and how many figures were
// painted before it.
struct TallThing {
    double left = 0, top = 0, right = 0, foot = 0;
    int paintedBefore = 0;
};

std::map<std::string, std::vector<TallThing>> TallThings() {
    std::map<std::string, std::vector<TallThing>> out;
    for (const auto& [picture, numbers] : ListedOfKind("Standing")) {
        std::istringstream in(numbers);
        TallThing t;
        EXPECT_TRUE(in >> t.left >> t.top >> t.right >> t.foot >> t.paintedBefore) << picture << ":" << numbers;
        out[picture].push_back(t);
    }
    return out;
}

// How far a figure standing before a tall thing reaches across the thing's
// nearer side, measured over the figure's body from the top of its head to
// just above its feet (the shade it throws on the ground left out); 0 when
// it stands clear of the thing, the figure's own width when it stands
// wholly inside the thing's span.
double ReachInto(const StoryFigure& f, const TallThing& t) {
    const double top = f.headY - f.headR, foot = FootOf(f).second;
    double x0 = 1e9, x1 = -1e9;
    for (const auto& [x, y] : f.footprint)
        if (y >= top && y < top + (foot - top) * 0.9) x0 = std::min(x0, x + 0.0), x1 = std::max(x1, x + 1.0);
    if (x1 <= t.left || x0 >= t.right) return 0;
    if (x0 >= t.left && x1 <= t.right) return x1 - x0;
    return f.headX < (t.left + t.right) / 2 ? x1 - t.left : t.right - x0;
}

// The measure on a made-up gate 100..200: a figure clear of it, one whose
// arm just meets its side, one well across it, one inside its span.
TEST(StoryTallThings, TheReachSeesASideTouchingAndOneCrossing) {
    const TallThing gate{100, 0, 200, 300, 0};
    const auto standing = [](int x0, int x1) {
        return MadeUpFigure((x0 + x1) / 2.0, 120, 10, Block(x0, 110, x1, 300));
    };
    EXPECT_EQ(ReachInto(standing(20, 90), gate), 0);
    EXPECT_EQ(ReachInto(standing(40, 104), gate), 4);
    EXPECT_EQ(ReachInto(standing(60, 130), gate), 30);
    EXPECT_EQ(ReachInto(standing(230, 290), gate), 0);
    EXPECT_EQ(ReachInto(standing(185, 260), gate), 15);
    EXPECT_EQ(ReachInto(standing(130, 170), gate), 40);
}

// A figure standing before a tall thing (a gate, a tree of glass) is
// painted after it and either stands clear of it or overlaps it plainly:
// a side that only meets the thing's edge leaves the eye no way to tell
// which is in front, and the thing reads as laid over the figure. And the
// thing a figure stands before is plainly taller than the figure: a gate
// no taller than its Wardens is not the great gate they guard.
TEST(StoryTallThings, FiguresBeforeATallThingOverlapItPlainlyAndStandShorter) {
    constexpr double kPlainly = 14, kTaller = 1.2;
    const std::map<std::string, std::vector<TallThing>> things = TallThings();
    int before = 0;
    for (const StoryFigure& f : StoryFigures()) {
        if (!things.count(f.picture)) continue;
        const double foot = FootOf(f).second, height = foot - (f.headY - f.headR);
        for (const TallThing& t : things.at(f.picture)) {
            const double reach = ReachInto(f, t);
            if (reach <= 0 || foot < t.foot) continue;
            SCOPED_TRACE(f.picture + ", the figure whose head is at " + std::to_string(static_cast<int>(f.headX)) + ", " +
                         std::to_string(static_cast<int>(f.headY)));
            ++before;
            EXPECT_GT(f.index, t.paintedBefore - 1) << "the thing is painted over the figure standing before it";
            EXPECT_GE(reach, kPlainly) << "its side only meets the thing's edge (" << reach << " pixels across it)";
            EXPECT_GE(t.foot - t.top, kTaller * height)
                << "the thing, " << t.foot - t.top << " tall, hardly rises over the figure, " << height << " tall";
        }
    }
    // The Wardens and the travellers before the Dusk Gate.
    EXPECT_GE(before, 4);
}

// ---- posts and towers ---------------------------------------------------------------------------
// A post or a tower listed by the builder: its kind and its box.
struct Prop {
    std::string kind;
    double left = 0, top = 0, right = 0, foot = 0;
};

std::map<std::string, std::vector<Prop>> StoryProps() {
    std::map<std::string, std::vector<Prop>> out;
    for (const auto& [picture, numbers] : ListedOfKind("Prop")) {
        std::istringstream in(numbers);
        Prop p;
        EXPECT_TRUE(in >> p.kind >> p.left >> p.top >> p.right >> p.foot) << picture << ":" << numbers;
        out[picture].push_back(p);
    }
    return out;
}

// Whether a thin post seems to grow out of a head or sit on it: it stands
// in the head's column (widened by a few pixels) and its top comes up to
// within a few pixels under the head's chin or higher, while its foot is
// no higher than a few pixels over the crown.
constexpr double kHeadGap = 6;
bool PostMeetsHead(const Prop& p, double headX, double headY, double headR) {
    const bool column = p.right > headX - headR - kHeadGap && p.left < headX + headR + kHeadGap;
    return column && p.top < headY + headR + kHeadGap && p.foot > headY - headR - kHeadGap;
}

TEST(StoryProps, APostMeetsAHeadOnlyInItsColumnAndAtItsHeight) {
    struct Case {
        const char* what;
        Prop post;
        bool meets;
    } cases[] = {
        {"rising out of the crown", {"post", 98, 40, 102, 120}, true},
        {"its hooked top on the hair", {"post", 108, 52, 126, 130}, true},
        {"ending at the chin", {"post", 100, 78, 103, 140}, true},
        {"well beside the head", {"post", 140, 30, 143, 130}, false},
        {"ending low behind the body", {"post", 100, 100, 103, 140}, false},
        {"far off over the head", {"post", 100, 10, 103, 40}, false},
        {"a broad stone behind the whole head", {"stone", 82, 30, 122, 160}, true},
        {"a broad stone with only its edge behind the cheek", {"stone", 110, 30, 150, 160}, true},
        {"a broad stone clear at the side", {"stone", 124, 30, 164, 160}, false},
    };
    for (const Case& c : cases)  // a head at (100, 60), 14 across the middle
        EXPECT_EQ(PostMeetsHead(c.post, 100, 60, 14), c.meets) << c.what;
}

// A post behind a figure stands clear of its head: one rising straight out
// of a crown or with its top on the hair reads as part of the figure.
TEST(StoryProps, NoPostRisesOutOfOrSitsOnAHead) {
    const std::map<std::string, std::vector<Prop>> props = StoryProps();
    int posts = 0;
    for (const StoryFigure& f : StoryFigures()) {
        const auto it = props.find(f.picture);
        if (it == props.end()) continue;
        for (const Prop& p : it->second) {
            if (p.kind != "post") continue;
            ++posts;
            EXPECT_FALSE(PostMeetsHead(p, f.headX, f.headY, f.headR))
                << f.picture << ": the post at " << p.left << "-" << p.right << ", " << p.top << "-" << p.foot
                << " meets the head of figure " << f.index << " at " << f.headX << "," << f.headY;
        }
    }
    EXPECT_GT(posts, 0) << "no post listed";
    for (const char* picture : {"gfx/story/pic-23.jpg", "gfx/story/pic-24.jpg"})
        EXPECT_TRUE(props.count(picture)) << picture << ": the lanterns along the road";
}

// A standing stone rises behind a figure only clear beside its head: one
// whose top stands right behind a head reads as a tall pointed hat, and one
// whose edge runs behind a cheek cuts the face's outline.
TEST(StoryProps, NoStandingStoneRisesBehindAHead) {
    const std::map<std::string, std::vector<Prop>> props = StoryProps();
    int stones = 0;
    std::set<std::string> pictures;
    for (const StoryFigure& f : StoryFigures()) {
        const auto it = props.find(f.picture);
        if (it == props.end()) continue;
        for (const Prop& p : it->second) {
            if (p.kind != "stone") continue;
            ++stones, pictures.insert(f.picture);
            EXPECT_FALSE(PostMeetsHead(p, f.headX, f.headY, f.headR))
                << f.picture << ": the stone at " << p.left << "-" << p.right << ", " << p.top << "-" << p.foot
                << " stands behind the head of figure " << f.index << " at " << f.headX << "," << f.headY;
        }
    }
    EXPECT_GT(stones, 0) << "no standing stone listed";
    EXPECT_TRUE(pictures.count("gfx/story/pic-50.jpg")) << "the festival at the circle";
}

// Every post and tower shows whole inside the frame's window: one running
// out through the top frame (a lighthouse without its lamp room) reads as
// cut off.
TEST(StoryProps, EveryPostAndTowerStandsUnderTheWindowsTop) {
    constexpr double kWindowTop = 22;
    const std::map<std::string, std::vector<Prop>> props = StoryProps();
    for (const auto& [picture, list] : props)
        for (const Prop& p : list)
            EXPECT_GE(p.top, kWindowTop + 2) << picture << ": the " << p.kind << " at " << p.left << "-" << p.right
                                             << " is cut by the frame";
    for (const char* picture : {"gfx/story/pic-14.jpg", "gfx/story/pic-16.jpg"})
        EXPECT_TRUE(props.count(picture)) << picture << ": the lighthouse";
    // The towers of drowned Ostrel, its clock tower among them, and the
    // tower over the forge.
    for (const char* picture :
         {"gfx/story/pic-17.jpg", "gfx/story/pic-19.jpg", "gfx/story/pic-20.jpg", "gfx/story/pic-29.jpg"}) {
        const auto it = props.find(picture);
        EXPECT_TRUE(it != props.end() && std::any_of(it->second.begin(), it->second.end(),
                                                     [](const Prop& p) { return p.kind == "tower"; }))
            << picture << ": a tower";
    }
}

// ---- the shore ----------------------------------------------------------------------------------
// The farthest a line's points stand off the straight chord between its ends.
double BowOf(const Outline& line) {
    if (line.size() < 2) return 0;
    const auto [x0, y0] = line.front();
    const auto [x1, y1] = line.back();
    const double len = std::hypot(x1 - x0, y1 - y0);
    double most = 0;
    for (const auto& [x, y] : line)
        most = std::max(most, std::fabs((x1 - x0) * (y0 - y) - (x0 - x) * (y1 - y0)) / std::max(len, 1e-9));
    return most;
}

// Across an edge, the largest step between neighbouring values as a share
// of the whole change from one end of the run to the other: near 1 for a
// hard cut, small where the colour fades over many pixels. A run that
// barely changes (under kSeenChange levels) has no edge to judge: -1.
constexpr double kSeenChange = 20;
double HardnessOf(const std::vector<double>& run) {
    if (run.size() < 2) return -1;
    const double whole = std::fabs(run.back() - run.front());
    if (whole < kSeenChange) return -1;
    double step = 0;
    for (size_t i = 1; i < run.size(); ++i) step = std::max(step, std::fabs(run[i] - run[i - 1]));
    return std::min(1.0, step / whole);
}

TEST(StoryShore, TheMeasuresTellACutFromAFadeAndALineFromABend) {
    struct Run {
        const char* what;
        std::vector<double> run;
        double least, most;
    };
    const Run runs[] = {
        {"a hard cut", {90, 90, 90, 90, 40, 40, 40, 40}, 0.99, 1.0},
        {"a cut with a one-pixel ink line", {90, 90, 90, 20, 40, 40, 40}, 0.99, 1.0},
        {"a fade over ten pixels", {90, 85, 80, 75, 70, 65, 60, 55, 50, 45, 40}, 0.09, 0.11},
        {"a flat run", {60, 62, 61, 63, 60}, -1, -1},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.what);
        EXPECT_GE(HardnessOf(r.run), r.least);
        EXPECT_LE(HardnessOf(r.run), r.most);
    }
    EXPECT_NEAR(BowOf({{0, 0}, {5, 50}, {10, 100}}), 0, 1e-9);
    EXPECT_NEAR(BowOf({{0, 0}, {30, 50}, {0, 100}}), 30, 1e-9);
}

// How far the grass's edge must bow off its chord on an 800-wide picture,
// and how hard the fade from grass to shore may be at most, taken at the
// middle of its points (a figure standing on the edge hides some).
constexpr double kShoreBow = 20, kShoreHardness = 0.4;
constexpr int kShoreSpan = 10;  // px either side of the edge

TEST_F(StoryArt, EveryCoastRunsDownToItsShoreSoftlyAndNotStraight) {
    int coasts = 0;
    for (const auto& [picture, points] : ListedOfKind("Shore")) {
        SCOPED_TRACE(picture);
        const Outline edge = PointsOf(points);
        ASSERT_GE(edge.size(), 10u);
        ++coasts;
        EXPECT_GE(BowOf(edge), kShoreBow) << "the grass meets the shore along one straight cut";
        const plat::PixmapPtr pic = Pixels(picture);
        ASSERT_TRUE(pic);
        std::vector<double> hardness;
        for (const auto& [ex, ey] : edge) {
            const int x = static_cast<int>(std::lround(ex)), y = static_cast<int>(std::lround(ey));
            if (y < 0 || y >= pic->height || x - kShoreSpan < 0 || x + kShoreSpan >= pic->width) continue;
            std::vector<double> run;
            for (int dx = -kShoreSpan; dx <= kShoreSpan; ++dx) {
                const uint32_t c = plat::ReadPixel(pic, x + dx, y);
                run.push_back(0.299 * ((c >> 16) & 255) + 0.587 * ((c >> 8) & 255) + 0.114 * (c & 255));
            }
            const double h = HardnessOf(run);
            if (h >= 0) hardness.push_back(h);
        }
        ASSERT_GE(hardness.size(), edge.size() / 3) << "the grass and the shore look alike along most of the edge";
        std::sort(hardness.begin(), hardness.end());
        EXPECT_LE(hardness[hardness.size() / 2], kShoreHardness) << "the grass stops at a hard cut, not fading into sand";
    }
    EXPECT_GE(coasts, 4) << "the story's coasts list where their grass meets the shore";
}

// ---- lava ---------------------------------------------------------------------------------------
// The nearest any of a figure's pixels (their middles) comes to the middle
// line of a course of lava.
double NearestOf(const std::set<std::pair<int, int>>& pixels, const Outline& course) {
    double best = 1e9;
    for (const auto& [px, py] : pixels) {
        const double x = px + 0.5, y = py + 0.5;
        for (size_t i = 0; i + 1 < course.size(); ++i) {
            const auto [x0, y0] = course[i];
            const auto [x1, y1] = course[i + 1];
            const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
            const double t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0) : 0.0;
            best = std::min(best, std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)));
        }
    }
    return best;
}

// The measure on a made-up figure, a block 20 wide, and courses running
// behind it, along its side and well clear of it.
TEST(StoryLava, TheNearestSeesACourseBehindAFigureAndOneBesideIt) {
    const std::set<std::pair<int, int>> figure = Block(40, 100, 60, 160);
    struct Case {
        const char* what;
        Outline course;
        double least, most;
    };
    const Case cases[] = {
        {"through its body", {{0, 130}, {100, 130}}, 0, 0.5},
        {"down its side, past its edge", {{62, 90}, {62, 200}}, 2.4, 2.6},
        {"past its feet, bending", {{0, 200}, {50, 180}, {100, 200}}, 20, 20.6},
        {"off its corner", {{70, 80}, {90, 80}}, 22.9, 23.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double d = NearestOf(figure, c.course);
        EXPECT_GE(d, c.least);
        EXPECT_LE(d, c.most);
    }
}

// In every picture with lava, the lava and its glow keep off the figures:
// none of it runs behind someone standing there, nor under their feet, so
// they stand on clear ground and read against it. A bright stroke through a
// body reads as a crack in the picture.
TEST(StoryLava, NoLavaRunsBehindOrUnderAFigure) {
    constexpr double kClear = 4;  // px between a figure and the edge of the lava's glow
    std::map<std::string, std::vector<std::pair<double, Outline>>> lava;
    for (const auto& [picture, listed] : ListedOfKind("Lava")) {
        std::istringstream in(listed);
        double width = 0;
        std::string points;
        ASSERT_TRUE(in >> width >> points) << picture << ":" << listed;
        lava[picture].emplace_back(width, PointsOf(points));
    }
    int judged = 0;
    for (const StoryFigure& f : StoryFigures()) {
        if (!lava.count(f.picture)) continue;
        ++judged;
        for (const auto& [width, course] : lava[f.picture]) {
            const double gap = NearestOf(f.footprint, course) - width / 2;
            EXPECT_GE(gap, kClear) << f.picture << ": lava " << width << " wide runs " << gap
                                   << " px from the figure whose head is at " << f.headX << ", " << f.headY;
        }
    }
    // Emberpeak's forge woken, with the keeper and the apprentice at it (by
    // night, before it is woken, its lava lies cold); a listing without
    // lava or without them passes above.
    EXPECT_GE(lava.size(), 1u);
    EXPECT_GE(judged, 2);
}

// ---- the sea ------------------------------------------------------------------------------------
// How speckled a stretch of picture is: the share of its pixels whose
// brightness stands more than a few levels off the mean of the nine pixels
// along their row around them. Smooth swells hardly change over nine
// pixels, and a long wave line runs along the row, so neither stands off;
// a dab of pebble or a short fleck does at each of its pixels, and water
// strewn with them reads as gravel.
double Speckle(const std::vector<std::vector<double>>& rows) {
    constexpr int kHalf = 4;
    constexpr double kLevels = 4;
    size_t n = 0, off = 0;
    for (const std::vector<double>& row : rows)
        for (size_t x = kHalf; x + kHalf < row.size(); ++x) {
            double mean = 0;
            for (size_t k = x - kHalf; k <= x + kHalf; ++k) mean += row[k];
            mean /= 2 * kHalf + 1;
            ++n;
            off += std::fabs(row[x] - mean) > kLevels;
        }
    return n ? static_cast<double>(off) / static_cast<double>(n) : 0.0;
}

// The most of open water that may stand off its row: the pictures' grain,
// the compression's ripple and the ends of wave lines stay under it.
constexpr double kSeaSpeckle = 0.04;

// The measure on made-up water: a smooth swell with long lines across it
// passes; the same swell strewn with small dark and light dabs does not.
TEST(StorySea, SpeckleSeesGravelAndLetsLongWaveLinesBy) {
    std::vector<std::vector<double>> swell(60, std::vector<double>(200));
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            swell[y][x] = 90 + 20 * std::sin(x / 40.0 + y / 9.0) + (y % 15 == 0 && x > 30 && x < 170 ? 60 : 0);
    EXPECT_LE(Speckle(swell), kSeaSpeckle);
    std::vector<std::vector<double>> gravel = swell;
    for (int y = 0; y < 60; y += 3)
        for (int x = (y * 7) % 11; x + 3 < 200; x += 11)
            for (int k = 0; k < 3; ++k) gravel[y][x + k] += (x + y) % 2 ? 18 : -18;
    EXPECT_GT(Speckle(gravel), kSeaSpeckle);
}

// The open water of the drowned city, seen from above it, lies smooth
// between its wave lines: the nearer half of it, clear of the boats, the
// jetties and those on them, measured in the built picture. (Under the
// water, where light falls in shafts, the floor is stones, as it should be.)
TEST_F(StoryArt, TheDrownedCitysWaterLiesSmoothAndIsNotStrewnWithGravel) {
    std::map<std::string, std::vector<std::array<double, 4>>> clear;  // boxes to leave out
    for (const auto& [picture, box] : ListedOfKind("Deck")) {
        std::istringstream in(box);
        std::array<double, 4> b{};
        in >> b[0] >> b[1] >> b[2] >> b[3];
        clear[picture].push_back({b[0] - 30, b[1] - 150, b[2] + 30, b[3] + 30});
    }
    for (const StoryFigure& f : StoryFigures()) {
        std::array<double, 4> box{1e9, 1e9, -1e9, -1e9};
        for (const auto& [x, y] : f.footprint)
            box = {std::min<double>(box[0], x), std::min<double>(box[1], y), std::max<double>(box[2], x),
                   std::max<double>(box[3], y)};
        clear[f.picture].push_back({box[0] - 10, box[1] - 10, box[2] + 10, box[3] + 10});
    }
    std::set<std::string> underWater;
    for (const auto& [picture, shaft] : ListedOfKind("Shaft")) underWater.insert(picture);
    int seas = 0;
    for (const auto& [picture, points] : ListedOfKind("Water")) {
        const Outline edge = PointsOf(points);
        ASSERT_GE(edge.size(), 2u);
        // A coast's water begins at its shore; the drowned land's runs edge to edge.
        if (edge.front().first >= 0 || underWater.count(picture)) continue;
        SCOPED_TRACE(picture);
        const plat::PixmapPtr pic = Pixels(picture);
        ASSERT_TRUE(pic);
        const double top = edge.front().second, foot = std::min<double>(edge.back().second, pic->height) - 6;
        std::vector<std::vector<double>> rows;
        for (int y = static_cast<int>(top + (foot - top) * 0.45); y < foot; ++y) {
            std::vector<double> row;
            for (int x = 30; x < 770; ++x) {
                bool out = false;
                for (const auto& b : clear[picture]) out |= x >= b[0] && x <= b[2] && y >= b[1] && y <= b[3];
                if (out) {
                    if (row.size() > 12) rows.push_back(row);
                    row.clear();
                    continue;
                }
                const uint32_t c = plat::ReadPixel(pic, x, y);
                row.push_back(0.299 * ((c >> 16) & 255) + 0.587 * ((c >> 8) & 255) + 0.114 * (c & 255));
            }
            if (row.size() > 12) rows.push_back(row);
        }
        size_t pixels = 0;
        for (const auto& r : rows) pixels += r.size();
        ASSERT_GE(pixels, 2000u) << "hardly any open water left to measure";
        ++seas;
        const double speckle = Speckle(rows);
        std::printf("%s: %.3f of the open water speckled\n", picture.c_str(), speckle);
        EXPECT_LE(speckle, kSeaSpeckle) << "the water is strewn with flecks like gravel";
    }
    // Into Ostrel, under its clock, and its harbour lit again.
    EXPECT_GE(seas, 3);
}

// ---- boats --------------------------------------------------------------------------------------
// A boat the builder drew by hand: its near side's outline and how many of
// the picture's figures were painted before it (those it can hide).
struct Hull {
    size_t paintedBefore = 0;
    Outline side;
};

std::map<std::string, std::vector<Hull>> ListedHulls() {
    std::map<std::string, std::vector<Hull>> out;
    for (const auto& [picture, listed] : ListedOfKind("Hull")) {
        std::istringstream in(listed);
        Hull h;
        std::string points;
        EXPECT_TRUE(in >> h.paintedBefore >> points) << picture << ":" << listed;
        h.side = PointsOf(points);
        out[picture].push_back(std::move(h));
    }
    return out;
}

// Where the upright line at x crosses an outline: its highest and its
// lowest crossing (the gunwale and the keel of a hull), or top > foot when
// the line misses it.
struct Crossing {
    double top = 1e9, foot = -1e9;
};

Crossing CrossingAt(const Outline& o, double x) {
    Crossing c;
    for (size_t i = 0; i < o.size(); ++i) {
        const auto [x0, y0] = o[i];
        const auto [x1, y1] = o[(i + 1) % o.size()];
        if ((x < x0) == (x < x1)) continue;
        const double y = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        c.top = std::min(c.top, y), c.foot = std::max(c.foot, y);
    }
    return c;
}

// Where the near gunwale cuts a figure standing in the boat, as a part of
// the figure's height from the top of its head (0) to its foot (1).
constexpr double kWaistFrom = 0.55, kHipTo = 0.75;
// A jetty's boards are a few pixels deep; a deck deeper than this is a boat's.
constexpr double kBoardsDeep = 12;

// The measure on a made-up hull: its gunwale sags mid-boat and rises to the
// stem and the stern post; the keel is flat.
TEST(StoryBoats, TheCrossingFindsTheGunwaleAndTheKeel) {
    const Outline hull{{0, 40}, {50, 60}, {100, 30}, {80, 100}, {10, 100}};
    const Crossing mid = CrossingAt(hull, 50);
    EXPECT_NEAR(mid.top, 60, 1e-9);
    EXPECT_NEAR(mid.foot, 100, 1e-9);
    EXPECT_NEAR(CrossingAt(hull, 75).top, 45, 1e-9);
    EXPECT_GT(CrossingAt(hull, 120).top, CrossingAt(hull, 120).foot) << "past the stem the line misses the boat";
}

// Whoever rides in a boat is in it: the boat's near side is painted over
// them and its gunwale cuts them between the waist and the hip, so they
// stand inside the hull. A rail laid over them lower down reads as a plank
// across their knees, and a hull under their feet as a raft. The gunwale
// runs on into the stem and the stern post, rising to both.
TEST(StoryBoats, EveryoneInABoatStandsInsideItsHullCutAtTheHip) {
    std::map<std::string, std::vector<std::array<double, 4>>> decks;
    for (const auto& [picture, box] : ListedOfKind("Deck")) {
        std::istringstream in(box);
        std::array<double, 4> b{};
        in >> b[0] >> b[1] >> b[2] >> b[3];
        decks[picture].push_back(b);
    }
    const std::map<std::string, std::vector<Hull>> hulls = ListedHulls();
    for (const auto& [picture, list] : hulls)
        for (const Hull& h : list) {
            SCOPED_TRACE(picture);
            ASSERT_GE(h.side.size(), 10u);
            double x0 = 1e9, x1 = -1e9;
            for (const auto& [x, y] : h.side) x0 = std::min(x0, x), x1 = std::max(x1, x);
            const double sag = CrossingAt(h.side, (x0 + x1) / 2).top;
            EXPECT_LE(CrossingAt(h.side, x0 + (x1 - x0) * 0.03).top, sag - 6) << "the gunwale does not rise to the stern";
            EXPECT_LE(CrossingAt(h.side, x1 - (x1 - x0) * 0.03).top, sag - 6) << "the gunwale does not rise to the stem";
        }
    int aboard = 0;
    for (const StoryFigure& f : StoryFigures()) {
        const auto [x, y] = FootOf(f);
        bool inBoat = false;
        for (const auto& b : decks[f.picture])
            inBoat |= b[3] - b[1] > kBoardsDeep && x >= b[0] && x <= b[2] && y >= b[1] - 6 && y <= b[3] + 6;
        if (!inBoat) continue;
        ++aboard;
        SCOPED_TRACE(f.picture + ", the figure whose head is at " + std::to_string(static_cast<int>(f.headX)) + ", " +
                     std::to_string(static_cast<int>(f.headY)));
        bool inside = false;
        std::string why = "no boat's near side is drawn over it";
        for (const Hull& h : hulls.count(f.picture) ? hulls.at(f.picture) : std::vector<Hull>{}) {
            const Crossing at = CrossingAt(h.side, f.headX);
            if (at.top > at.foot) continue;
            const double headTop = f.headY - f.headR, cut = (at.top - headTop) / (y - headTop);
            if (static_cast<size_t>(f.index) >= h.paintedBefore) {
                why = "the hull is painted before it, so it stands in front of its own boat";
            } else if (cut < kWaistFrom || cut > kHipTo) {
                why = "the gunwale cuts it at " + std::to_string(static_cast<int>(cut * 100)) + "% of its height";
            } else if (y > at.foot + 2) {
                why = "its feet show under the keel";
            } else {
                inside = true;
            }
        }
        EXPECT_TRUE(inside) << why;
    }
    // Mirelle's passengers on the way into Ostrel and under its clock.
    EXPECT_GE(aboard, 5);
}

// Whether a foot at (x, y) stands on a pier's deck box (its far edge, near
// edge), the few pixels a hem or a foot's shade reaches past it allowed.
bool OnPier(const std::array<double, 4>& deck, double x, double y) {
    constexpr double kReach = 10;
    return x >= deck[0] && x <= deck[2] && y >= deck[1] - kReach && y <= deck[3] + kReach;
}

// Whoever stands on boards (a pier, a jetty, a boat's deck: every deck no
// deeper than a jetty's, the deeper ones being hulls stood in) stands on
// them, with boards showing between their feet and the deck's near edge:
// where the edge and the plank ends under it run along a long skirt's hem,
// the plank reads as laid across the skirt, as if she stood inside the pier.
TEST(StoryFeet, WhoeverStandsOnAPierShowsItsBoardsBeforeTheirFeet) {
    constexpr double kBoardsBefore = 4;
    // Made up: a deck from y 100 to 112 and feet on it, past it and beside it.
    const std::array<double, 4> deck{0, 100, 200, 112};
    EXPECT_TRUE(OnPier(deck, 50, 106));
    EXPECT_TRUE(OnPier(deck, 50, 113)) << "the hem on the near edge";
    EXPECT_FALSE(OnPier(deck, 250, 106)) << "beside the pier";
    EXPECT_FALSE(OnPier(deck, 50, 160)) << "on the ground in front of it";
    std::map<std::string, std::vector<std::array<double, 4>>> piers;
    for (const auto& [picture, decks] : ListedBoxes("Deck"))
        for (const auto& b : decks)
            if (b[3] - b[1] <= kBoardsDeep) piers[picture].push_back(b);
    int judged = 0;
    for (const StoryFigure& f : StoryFigures()) {
        const auto [x, y] = FootOf(f);
        for (const auto& b : piers.count(f.picture) ? piers.at(f.picture) : std::vector<std::array<double, 4>>{}) {
            if (!OnPier(b, x, y)) continue;
            ++judged;
            SCOPED_TRACE(f.picture + ", the figure whose head is at " + std::to_string(static_cast<int>(f.headX)) + ", " +
                         std::to_string(static_cast<int>(f.headY)) + ", foot at y " + std::to_string(y));
            EXPECT_GE(y, b[1]) << "the foot is behind the deck's far edge " << b[1];
            EXPECT_LE(y, b[3] - kBoardsBefore) << "the deck's near edge " << b[3] << " runs along the foot";
        }
    }
    EXPECT_GE(judged, 2) << "Mirelle at her pier and at Ostrel's harbour";
}

// ---- Mirelle ------------------------------------------------------------------------------------
// Every picture shown with a page whose words name `who`.
std::set<std::string> PicturesOfPagesNaming(const std::string& who) {
    std::set<std::string> out;
    for (int part = 1; part <= 16; ++part) {
        TStoryPlayer player;
        player.Load(part);
        std::string picture;
        for (int page = 0; page < player.part.pageCount; ++page) {
            const TStoryPage& pg = player.part.pages[static_cast<size_t>(page)];
            if (pg.picture != "<<") picture = pg.picture;
            for (int l = 0; l < pg.lineCount; ++l)
                if (pg.lines[static_cast<size_t>(l)].find(who) != std::string::npos) out.insert(picture);
        }
        player.Release();
    }
    return out;
}

// The ferrywoman is one person wherever the tale shows her: on every page
// that names her, one villager of the same look (the same variant, so the
// same hair, clothes and coat, and the same size) is in the picture.
TEST_F(StoryArt, MirelleLooksTheSameOnEveryPageThatNamesHer) {
    std::map<std::string, std::set<std::string>> villagers;  // picture -> "variant scale"
    for (const auto& [picture, listed] : ListedOfKind("Cast")) {
        std::istringstream in(listed);
        std::string kind, variant, scale;
        ASSERT_TRUE(in >> kind >> variant >> scale) << picture << ":" << listed;
        if (kind == "Villager") villagers[picture].insert(variant + " " + scale);
    }
    const std::set<std::string> pictures = PicturesOfPagesNaming("Mirelle");
    ASSERT_GE(pictures.size(), 4u) << "the pier, the boat, the clock and the harbour";
    std::optional<std::set<std::string>> common;
    for (const std::string& picture : pictures) {
        const std::set<std::string>& here = villagers[picture];
        if (!common) {
            common = here;
            continue;
        }
        std::set<std::string> both;
        std::set_intersection(common->begin(), common->end(), here.begin(), here.end(), std::inserter(both, both.end()));
        common = both;
    }
    std::string seen;
    for (const std::string& picture : pictures) {
        seen += "\n  " + picture + ":";
        for (const std::string& v : villagers[picture]) seen += " [" + v + "]";
    }
    EXPECT_FALSE(common->empty()) << "no one look of her is on every page that names her (variant, scale):" << seen;
}

// ---- Caldrin --------------------------------------------------------------------------------------
// The frost-mage is one man wherever the tale shows him, standing or
// kneeling, from the front or from behind: every picture that draws him
// lists him, and where he faces us his face is living skin, as warm as in
// every other picture, not the grey-blue of his frost. Measured from the
// built pictures round the face the builder lists for him.
TEST_F(StoryArt, CaldrinLooksTheSameInEveryPictureThatShowsHim) {
    struct Look {
        std::string picture;
        bool front = false;
        double face[3] = {0, 0, 0};  // mean r, g, b
    };
    std::vector<Look> looks;
    for (const auto& [picture, listed] : ListedOfKind("Caldrin")) {
        std::istringstream in(listed);
        double x = 0, y = 0, r = 0;
        std::string facing;
        ASSERT_TRUE(in >> x >> y >> r >> facing) << picture << ":" << listed;
        const plat::PixmapPtr pic = Pixels(picture);
        ASSERT_TRUE(pic) << picture;
        Look look;
        look.picture = picture, look.front = facing == "front";
        // The mean colour of the middle of his face.
        auto mean = [&](double r1, double out[3]) {
            int n = 0;
            for (int py = static_cast<int>(y - r1) - 1; py <= y + r1 + 1; ++py)
                for (int px = static_cast<int>(x - r1) - 1; px <= x + r1 + 1; ++px) {
                    if (std::hypot(px + 0.5 - x, py + 0.5 - y) > r1) continue;
                    if (px < 0 || py < 0 || px >= pic->width || py >= pic->height) continue;
                    const uint32_t c = plat::ReadPixel(pic, px, py);
                    out[0] += (c >> 16) & 0xFF, out[1] += (c >> 8) & 0xFF, out[2] += c & 0xFF;
                    ++n;
                }
            for (int i = 0; i < 3; ++i) out[i] /= std::max(n, 1);
        };
        mean(0.3 * r, look.face);
        std::printf("%s %s face %.0f %.0f %.0f\n", picture.c_str(), facing.c_str(), look.face[0], look.face[1], look.face[2]);
        looks.push_back(look);
    }
    std::set<std::string> shown;
    for (const Look& l : looks) shown.insert(l.picture);
    // Every picture of a page naming him that draws him lists him, and he
    // is drawn standing, kneeling and turned away.
    for (const char* picture : {"gfx/story/pic-25.jpg", "gfx/story/pic-42.jpg", "gfx/story/pic-43.jpg", "gfx/story/pic-47.jpg",
                                "gfx/story/pic-48.jpg"})
        EXPECT_TRUE(shown.count(picture)) << picture << " draws Caldrin but does not list him";
    ASSERT_GE(looks.size(), 5u);
    for (const Look& l : looks) {
        if (!l.front) continue;
        SCOPED_TRACE(l.picture);
        const double warmth = l.face[0] - l.face[2];
        // Where the Stonesleep drains a page towards grey his face is drained
        // with it, but never goes over to the blue of his frost.
        EXPECT_GE(warmth, -6) << "his face reads as frost, not skin";
        for (const Look& o : looks) {
            if (o.front) {
                EXPECT_LE(std::fabs(warmth - (o.face[0] - o.face[2])), 45) << "his face here is not the face in " << o.picture;
            }
        }
    }
}

// His two hands show on every page that draws him, in front or hanging at
// his sides from behind, and read as hands: as big as a hand is beside his
// face, and of skin (warm, shaded), not a white sliver of cuff or a blue
// end of sleeve.
TEST_F(StoryArt, CaldrinsHandsAreSkinOnEveryPictureThatShowsHim) {
    // Where the Stonesleep drains a page towards grey his hands are drained
    // with his face: there they need only be as warm as it, less a little.
    std::map<std::string, double> faceR, skinWarmth;
    std::map<std::string, int> shown;
    for (const auto& [picture, listed] : ListedOfKind("Caldrin")) {
        std::istringstream in(listed);
        double x = 0, y = 0, r = 0;
        std::string facing;
        ASSERT_TRUE(in >> x >> y >> r >> facing) << picture << ":" << listed;
        faceR[picture] = r;
        ++shown[picture];
        skinWarmth[picture] = 12;
        if (facing != "front") continue;
        const plat::PixmapPtr pic = Pixels(picture);
        ASSERT_TRUE(pic);
        double warmth = 0;
        int n = 0;
        for (int py = static_cast<int>(y - r); py <= y + r; ++py)
            for (int px = static_cast<int>(x - r); px <= x + r; ++px) {
                if (std::hypot(px + 0.5 - x, py + 0.5 - y) > 0.3 * r) continue;
                const uint32_t c = plat::ReadPixel(pic, px, py);
                warmth += static_cast<double>((c >> 16) & 0xFF) - (c & 0xFF);
                ++n;
            }
        skinWarmth[picture] = std::min(12.0, warmth / std::max(n, 1) - 15);
    }
    std::map<std::string, int> hands;
    for (const auto& [picture, listed] : ListedOfKind("CaldrinHand")) {
        std::istringstream in(listed);
        double x = 0, y = 0, r = 0;
        ASSERT_TRUE(in >> x >> y >> r) << picture << ":" << listed;
        SCOPED_TRACE(picture + ", the hand at " + std::to_string(static_cast<int>(x)) + ", " + std::to_string(static_cast<int>(y)));
        ++hands[picture];
        ASSERT_TRUE(faceR.count(picture)) << "a hand of his where he is not listed";
        EXPECT_GE(r, 0.3 * faceR[picture]) << "a sliver, not a hand";
        EXPECT_LE(r, 0.75 * faceR[picture]) << "a hand bigger than his face allows";
        const plat::PixmapPtr pic = Pixels(picture);
        ASSERT_TRUE(pic);
        double sum[3] = {0, 0, 0}, low = 1e9, high = -1e9;
        int n = 0;
        for (int py = static_cast<int>(y - r); py <= y + r; ++py)
            for (int px = static_cast<int>(x - r); px <= x + r; ++px) {
                if (std::hypot(px + 0.5 - x, py + 0.5 - y) > 0.5 * r) continue;
                const uint32_t c = plat::ReadPixel(pic, px, py);
                const double red = (c >> 16) & 0xFF, green = (c >> 8) & 0xFF, blue = c & 0xFF;
                sum[0] += red, sum[1] += green, sum[2] += blue;
                low = std::min(low, red + green + blue), high = std::max(high, red + green + blue);
                ++n;
            }
        ASSERT_GT(n, 0);
        for (double& v : sum) v /= n;
        EXPECT_GE(sum[0] - sum[2], skinWarmth[picture])
            << "its colour " << sum[0] << " " << sum[1] << " " << sum[2] << " is not skin";
        EXPECT_LE(sum[0] + sum[1] + sum[2], 3 * 236) << "white as frost, not skin";
        EXPECT_GE(high - low, 30) << "a flat patch, not a shaded hand";
    }
    for (const auto& [picture, times] : shown) EXPECT_EQ(hands[picture], 2 * times) << picture << ": his two hands";
}

// A spiky fringe keeps its points clear of the brows between the eyes: a
// point hanging down there reads as a strand of hair run down between the
// brows. Listed from the face's middle in hundredths of the head's radius;
// the brows rise to about 44 over the head's middle, their inner ends
// about 20 either side of the face's middle.
TEST(StoryFaces, NoFringePointHangsBetweenTheBrows) {
    int fringes = 0;
    std::set<std::string> pictures;
    for (const auto& [picture, points] : ListedOfKind("Fringe")) {
        SCOPED_TRACE(picture);
        const auto edge = PointsOf(points);
        ASSERT_GE(edge.size(), 3u);
        // The lowest the fringe comes between the brows, along its edge.
        double lowest = -1e9, at = 0;
        for (size_t i = 1; i < edge.size(); ++i)
            for (double f = 0; f <= 1; f += 0.05) {
                const double x = edge[i - 1].first + (edge[i].first - edge[i - 1].first) * f;
                const double y = edge[i - 1].second + (edge[i].second - edge[i - 1].second) * f;
                if (std::fabs(x) <= 20 && y > lowest) lowest = y, at = x;
            }
        EXPECT_LE(lowest, -50) << "the fringe hangs down between the brows to " << at << ", " << lowest;
        ++fringes;
        pictures.insert(picture);
    }
    EXPECT_TRUE(pictures.count("gfx/story/pic-43.jpg")) << "the apprentice holding up the sack";
    EXPECT_GE(fringes, 20) << "the fringes of the tale's people";
}

// The rows of a footprint as runs left to right, joined across gaps
// narrower than `bridge`: a footprint leaves out the pixels of a body that
// happen to match what lies behind it.
std::map<int, std::vector<std::pair<int, int>>> RowRuns(const std::set<std::pair<int, int>>& footprint, int bridge) {
    std::map<int, std::vector<std::pair<int, int>>> rows;
    for (const auto& [x, y] : footprint) {
        auto& runs = rows[y];
        if (!runs.empty() && x - runs.back().second < bridge) runs.back().second = x + 1;
        else runs.emplace_back(x, x + 1);
    }
    return rows;
}

TEST(StoryKneel, RowRunsSplitARowOnlyWherePixelsPartWidely) {
    const std::set<std::pair<int, int>> pixels{{3, 1}, {4, 1}, {5, 1}, {7, 1}, {12, 1}, {13, 1}, {2, 2}};
    const auto rows = RowRuns(pixels, 3);
    ASSERT_EQ(rows.at(1).size(), 2u);
    EXPECT_EQ(rows.at(1)[0], std::make_pair(3, 8)) << "a pixel's gap is bridged";
    EXPECT_EQ(rows.at(1)[1], std::make_pair(12, 14));
    EXPECT_EQ(rows.at(2).size(), 1u);
    EXPECT_EQ(RowRuns(pixels, 1).at(1).size(), 3u);
}

// Caldrin kneels on one knee, not sat on his robe: under the raised thigh
// his legs part and the snow shows between the near shin and the knee set
// down behind it; the thigh bridges that gap higher up; the near foot lies
// flat, longer on the snow than the shin is wide; and the far lower leg
// lies along the snow behind him. He kneels turned to the left.
TEST(StoryKneel, CaldrinKneelsOnOneKneeWithTheOtherRaised) {
    const std::string picture = "gfx/story/pic-47.jpg";
    double hx = 0, hy = 0, hr = 0;
    for (const auto& [pic, listed] : ListedOfKind("Caldrin"))
        if (pic == picture) std::istringstream(listed) >> hx >> hy >> hr;
    ASSERT_GT(hr, 0) << "he kneels on this page";
    const StoryFigure* him = nullptr;
    const std::vector<StoryFigure> figures = StoryFigures();
    for (const StoryFigure& f : figures)
        if (f.picture == picture && std::hypot(f.headX - hx, f.headY - hy) < hr) him = &f;
    ASSERT_TRUE(him) << "his figure is listed";
    const int ground = std::max_element(him->footprint.begin(), him->footprint.end(), [](auto a, auto b) {
                           return a.second < b.second;
                       })->second;
    const double tall = ground - (him->headY - him->headR);
    const double wide = 0.12 * tall;  // a gap between his legs, wider than a gap in a footprint's cloth
    const auto rows = RowRuns(him->footprint, static_cast<int>(wide));
    auto row = [&](double up) { return rows.at(ground - static_cast<int>(std::lround(up * tall))); };
    // Near the snow: the front run (the near shin and foot) apart from the
    // rest by a clear gap.
    int parted = 0, checked = 0;
    int gapL = 0, gapR = 0;
    for (int y = ground - static_cast<int>(0.14 * tall); y <= ground - static_cast<int>(0.08 * tall); ++y, ++checked) {
        const auto& runs = rows.at(y);
        if (runs.size() >= 2 && runs[1].first - runs[0].second >= wide) {
            ++parted;
            gapL = runs[0].second, gapR = runs[1].first;
        }
    }
    ASSERT_GT(checked, 0);
    EXPECT_EQ(parted, checked) << "his legs do not part under the raised knee: he sits on a block of robe";
    if (parted == 0) return;
    // Higher up the cloth over the thigh is lit like the snow behind it, and
    // its footprint has wider holes; still none as wide as the legs' gap.
    const auto thigh = RowRuns(him->footprint, static_cast<int>(0.8 * (gapR - gapL))).at(ground - static_cast<int>(0.3 * tall));
    EXPECT_TRUE(std::any_of(thigh.begin(), thigh.end(), [&](auto run) { return run.first <= gapL && run.second >= gapR; }))
        << "no raised thigh over the gap";
    const auto& shin = row(0.11);
    const auto& foot = row(0.015);
    const int shinW = shin.front().second - shin.front().first, footW = foot.front().second - foot.front().first;
    EXPECT_GE(footW, 1.5 * shinW) << "the near foot does not lie flat on the snow";
    EXPECT_LT(foot.front().first, shin.front().first) << "the near foot points the way he faces";
    EXPECT_GE(foot.back().second - gapR, 0.2 * tall) << "no lower leg lies behind him along the snow";
    EXPECT_LT(hx, foot.back().second - 0.2 * tall) << "he faces left, his lower leg behind him";
}

// A gem a figure carries (the keeper's staff) is seen whole beside or above
// its bearer's head, never behind it: a gem the head covers shows only as
// its glow leaking round the head, a smudge of light on the hair.
TEST(StoryFigures, ACarriedGemStandsClearOfItsBearersHead) {
    const std::vector<StoryFigure> figures = StoryFigures();
    int judged = 0;
    for (const auto& [picture, x, y, r, bearer] : HeldDiscs("Gem", figures)) {
        const StoryFigure& f = *bearer;
        ++judged;
        EXPECT_GE(std::hypot(x - f.headX, y - f.headY), f.headR + r)
            << picture << ": the gem at " << x << ", " << y << " lies behind the head at " << f.headX << ", " << f.headY;
    }
    // Nelt carries his staff through most of the tale.
    EXPECT_GE(judged, 15);
}

// ---- runes in the air -----------------------------------------------------------------------------
// The share of a rune's disc that lies on a figure's face or on its body
// under the face (the column HiddenShare judges), where the figure painted.
double RuneOnFigure(const StoryFigure& f, double x, double y, double r) {
    int disc = 0, on = 0;
    for (int py = static_cast<int>(y - r); py <= static_cast<int>(y + r); ++py)
        for (int px = static_cast<int>(x - r); px <= static_cast<int>(x + r); ++px) {
            const double dx = px + 0.5 - x, dy = py + 0.5 - y;
            if (dx * dx + dy * dy > r * r) continue;
            ++disc;
            const double bx = px + 0.5 - f.headX, by = py + 0.5 - f.headY;
            const bool face = bx * bx + by * by <= f.headR * f.headR;
            const bool body = std::fabs(bx) <= 1.2 * f.headR && by >= -f.headR;
            on += (face || body) && f.footprint.count({px, py});
        }
    return disc ? static_cast<double>(on) / disc : 0.0;
}

// The measure on a made-up figure: a rune on its chest, one beside it.
TEST(StoryRunes, TheShareSeesARuneOnTheChestAndLetsOneBesideBy) {
    const StoryFigure f = MadeUpFigure(50, 20, 10, Block(30, 10, 70, 100));
    EXPECT_GT(RuneOnFigure(f, 50, 50, 10), 0.9);
    EXPECT_EQ(RuneOnFigure(f, 90, 50, 10), 0.0);
    EXPECT_EQ(RuneOnFigure(f, 50, -20, 10), 0.0) << "over its head";
}

// A rune hanging in the air of a story picture (the runes rising round the
// apprentice in the circle, the Rose among its Wardens) stands beside the
// figures, never over one's face or body: a gem on a chest reads as a
// badge, not as a rune in the air around them.
TEST(StoryRunes, NoRuneInTheAirHangsOverAFigure) {
    constexpr double kMost = 0.1;
    std::map<std::string, std::vector<std::array<double, 3>>> runes;
    for (const auto& [picture, numbers] : ListedOfKind("Rune")) {
        std::istringstream in(numbers);
        std::array<double, 3> r{};
        ASSERT_TRUE(in >> r[0] >> r[1] >> r[2]) << picture << ":" << numbers;
        runes[picture].push_back(r);
    }
    int judged = 0;
    for (const StoryFigure& f : StoryFigures()) {
        if (!runes.count(f.picture)) continue;
        for (const auto& [x, y, r] : runes[f.picture]) {
            ++judged;
            EXPECT_LE(RuneOnFigure(f, x, y, r), kMost) << f.picture << ": the rune at " << x << ", " << y
                                                       << " hangs over the figure whose head is at " << f.headX
                                                       << ", " << f.headY;
        }
    }
    EXPECT_GE(runes["gfx/story/pic-46.jpg"].size(), 7u) << "the runes rising round the apprentice";
    EXPECT_EQ(runes["gfx/story/pic-44.jpg"].size(), 1u) << "the Rose among the Wardens";
    EXPECT_GE(judged, 10);
}

// The runes scattering from the Stonesleep read as runes to the last: each
// at least 20 pixels across, as the nearer ones, and whole inside the
// frame's window with room to spare (its top at y 22, its sides at x 24
// and 776). One shrunk to a speck against the frame's rail read as a pale
// triangle, not as one of the flock.
TEST(StoryRunes, EveryRuneOfAFlightReadsWholeInsideTheWindow) {
    constexpr double kLeast = 20, kClear = 12, kTop = 22, kLeft = 24, kRight = 776;
    int flown = 0;
    for (const auto& [picture, numbers] : ListedOfKind("Flight")) {
        std::istringstream in(numbers);
        double x = 0, y = 0, size = 0;
        ASSERT_TRUE(in >> x >> y >> size) << picture << ":" << numbers;
        SCOPED_TRACE(picture + ": the rune at " + std::to_string(x) + ", " + std::to_string(y));
        EXPECT_GE(size, kLeast) << "shrunk to a speck";
        EXPECT_GE(x - size / 2, kLeft + kClear) << "against the frame's left rail";
        EXPECT_LE(x + size / 2, kRight - kClear) << "against the frame's right rail";
        EXPECT_GE(y - size / 2, kTop + kClear) << "against the frame's top";
        ++flown;
    }
    EXPECT_GE(flown, 6) << "the runes fleeing the Stonesleep";
}

// ---- props painted over figures ---------------------------------------------------------------
// What a page paints over everything placed on it, as listed.
std::map<std::string, std::set<std::pair<int, int>>> FrontCover() {
    std::map<std::string, std::set<std::pair<int, int>>> out;
    for (const auto& [picture, rest] : ListedOfKind("Front")) {
        std::istringstream words(rest);
        std::string runs;
        words >> runs;
        out[picture] = RunsToPixels(runs);
    }
    return out;
}

// The share of a figure's body from the waist down that the page paints
// over (a figure's waist lies some three head radii under its head).
double LowerBodyCovered(const StoryFigure& f, const std::set<std::pair<int, int>>& cover) {
    int lower = 0, covered = 0;
    for (const auto& p : f.footprint) {
        if (p.second + 0.5 < f.headY + 3 * f.headR) continue;
        ++lower;
        covered += cover.count(p) != 0;
    }
    return lower ? static_cast<double>(covered) / lower : 0.0;
}

TEST(StoryFigures, TheCoverSeesAPropOverTheLegsAndLetsOneBesideBy) {
    const StoryFigure f = MadeUpFigure(50, 20, 5, Block(44, 15, 56, 80));
    const std::set<std::pair<int, int>> anvil = Block(30, 40, 70, 80), beside = Block(70, 40, 110, 80);
    EXPECT_GT(LowerBodyCovered(f, anvil), 0.8);
    EXPECT_EQ(LowerBodyCovered(f, beside), 0.0);
}

// No person of the tale stands inside a prop the page paints over them, cut
// off at the waist: one stands beside an anvil or a counter, or far enough
// behind it that their legs show.
TEST(StoryFigures, NoPersonIsCutAtTheWaistByAPropPaintedOverThem) {
    constexpr double kCovered = 0.3;
    const std::set<std::pair<std::string, int>> people = People();
    const std::map<std::string, std::set<std::pair<int, int>>> cover = FrontCover();
    ASSERT_FALSE(cover.empty());
    int judged = 0;
    for (const StoryFigure& f : StoryFigures()) {
        if (!people.count({f.picture, f.index}) || !cover.count(f.picture)) continue;
        ++judged;
        const double share = LowerBodyCovered(f, cover.at(f.picture));
        std::printf("%s, figure %d at %.0f,%.0f: %.0f%% of the lower body painted over\n", f.picture.c_str(), f.index,
                    f.headX, f.headY, share * 100);
        EXPECT_LE(share, kCovered) << f.picture << ": the figure at " << f.headX << ", " << f.headY
                                   << " stands inside what the page paints over it";
    }
    EXPECT_GE(judged, 10);
}


// ---- falling leaves and held lanterns -------------------------------------------------------------
// The listed spots of one kind ("x y r" after the picture), by picture.
std::map<std::string, std::vector<std::array<double, 3>>> ListedSpots(const std::string& kind) {
    std::map<std::string, std::vector<std::array<double, 3>>> out;
    for (const auto& [picture, numbers] : ListedOfKind(kind)) {
        std::istringstream in(numbers);
        std::array<double, 3> s{};
        EXPECT_TRUE(in >> s[0] >> s[1] >> s[2]) << picture << " " << kind << ":" << numbers;
        out[picture].push_back(s);
    }
    return out;
}

// A falling leaf of an autumn page lies clear of every face and hand, with
// a few pixels to spare past its tip: a red leaf by a hand reads as blood,
// one on a face as a wound.
TEST(StoryLeaves, NoFallingLeafLiesOnAFaceOrAHand) {
    constexpr double kClear = 4;
    std::map<std::string, std::vector<std::array<double, 3>>> spots;
    for (const StoryFigure& f : StoryFigures()) spots[f.picture].push_back({f.headX, f.headY, f.headR});
    for (const char* kind : {"Caldrin", "CaldrinHand", "Hand"})
        for (const auto& [picture, listed] : ListedSpots(kind))
            spots[picture].insert(spots[picture].end(), listed.begin(), listed.end());
    const auto leaves = ListedSpots("Leaf");
    ASSERT_TRUE(leaves.count("gfx/story/pic-25.jpg")) << "Liss sails away in autumn";
    int judged = 0;
    for (const auto& [picture, listed] : leaves)
        for (const auto& [x, y, r] : listed)
            for (const auto& [sx, sy, sr] : spots[picture]) {
                ++judged;
                EXPECT_GE(std::hypot(x - sx, y - sy), sr + r + kClear)
                    << picture << ": the leaf at " << x << ", " << y << " lies on the face or hand at " << sx << ", " << sy;
            }
    EXPECT_GE(judged, 40) << "leaves against faces and hands";
}

// A lantern held in a hand hangs below the fist on its bail: the fist shows
// whole above the cap's peak, and the cap hangs no further below it than
// the bail reaches. Hung straight from the fist, the cap covered the hand
// and nothing showed what held the lantern up.
TEST(StoryLanterns, EveryHeldLanternHangsOnItsBailBelowTheFist) {
    const auto hands = ListedSpots("Hand");
    int judged = 0;
    for (const auto& [picture, numbers] : ListedOfKind("HeldLantern")) {
        std::istringstream in(numbers);
        double x = 0, y = 0, r = 0;
        size_t holder = 0;
        ASSERT_TRUE(in >> x >> y >> r >> holder) << picture << ":" << numbers;
        SCOPED_TRACE(picture + ", the lantern at " + std::to_string(static_cast<int>(x)) + ", " +
                     std::to_string(static_cast<int>(y)));
        ASSERT_TRUE(hands.count(picture) && holder < hands.at(picture).size()) << "a lantern held by no hand";
        ++judged;
        const auto& [hx, hy, hr] = hands.at(picture)[holder];
        EXPECT_LE(std::fabs(hx - x), hr) << "hangs beside the fist, not under it";
        EXPECT_GE(y - hy, hr) << "the cap covers the fist";
        EXPECT_LE(y - hy, 3 * hr) << "hangs below the bail's reach";
    }
    EXPECT_GE(judged, 9) << "Nelt's lantern through the tale";
}

// ---- Nelt's staff ------------------------------------------------------------------------------
// Nelt walks the whole tale with his staff: on every page that shows him
// standing or walking, a person of the picture bears its gem as it is
// painted. Kneeling or sitting he may lay it down. An arm swing set after
// the staff took it out of his hand, and he walked on empty-handed.
TEST(StoryFigures, NeltCarriesHisStaffWhereverHeStands) {
    std::map<std::string, int> standing;
    for (const auto& [picture, listed] : ListedOfKind("Cast")) {
        std::istringstream in(listed);
        std::string kind, variant, scale, posture;
        ASSERT_TRUE(in >> kind >> variant >> scale >> posture) << picture << ":" << listed;
        if (kind == "Keeper" && posture == "stands") ++standing[picture];
    }
    const std::set<std::pair<std::string, int>> people = People();
    std::map<std::string, int> borne;
    for (const auto& [picture, numbers] : ListedOfKind("Gem")) {
        std::istringstream in(numbers);
        double x = 0, y = 0, r = 0;
        int bearer = -1;
        ASSERT_TRUE(in >> x >> y >> r >> bearer) << picture << ":" << numbers;
        if (people.count({picture, bearer})) ++borne[picture];
    }
    for (const auto& [picture, count] : standing)
        EXPECT_GE(borne[picture], count) << picture << ": Nelt stands without his staff";
    // From the first page that shows him to the last.
    EXPECT_GE(standing.size(), 20u);
}

// ---- a ring's stones and runes before the ice ----------------------------------------------------
// One thing of a ring as listed, in the order painted: a stone's or rune's
// box (left, top, right, foot), or a spire's three corners.
struct RingPart {
    std::string kind;
    std::vector<double> v;
};

std::map<std::string, std::vector<RingPart>> RingParts() {
    std::map<std::string, std::vector<RingPart>> out;
    for (const auto& [picture, rest] : ListedOfKind("Ring")) {
        std::istringstream in(rest);
        RingPart p;
        in >> p.kind;
        for (double v = 0; in >> v;) p.v.push_back(v);
        EXPECT_EQ(p.v.size(), p.kind == "spire" ? 6u : 4u) << picture << ":" << rest;
        out[picture].push_back(p);
    }
    return out;
}

bool InTriangle(const std::vector<double>& t, double x, double y) {
    auto side = [&](int a, int b) {
        return (t[2 * b] - t[2 * a]) * (y - t[2 * a + 1]) - (t[2 * b + 1] - t[2 * a + 1]) * (x - t[2 * a]);
    };
    const double d0 = side(0, 1), d1 = side(1, 2), d2 = side(2, 0);
    return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
}

// The share of a box that the spires hide, sampled every half pixel.
double BoxHidden(const std::vector<double>& box, const std::vector<std::vector<double>>& spires) {
    int all = 0, hidden = 0;
    for (double y = box[1] + 0.25; y < box[3]; y += 0.5)
        for (double x = box[0] + 0.25; x < box[2]; x += 0.5) {
            ++all;
            hidden += std::any_of(spires.begin(), spires.end(), [&](const auto& t) { return InTriangle(t, x, y); });
        }
    return all ? static_cast<double>(hidden) / all : 0.0;
}

TEST(StoryRings, TheHiddenShareCountsOnlyWhatASpireStandsOver) {
    const std::vector<double> stone{100, 100, 120, 140};
    struct Case {
        const char* what;
        std::vector<std::vector<double>> spires;
        double least, most;
    } cases[] = {
        {"no spire", {}, 0, 0},
        {"a broad spire over the whole stone", {{60, 160, 110, 0, 160, 160}}, 1, 1},
        {"a spire beside it", {{125, 160, 140, 100, 155, 160}}, 0, 0},
        {"a low stub in front, under its foot", {{105, 160, 110, 145, 115, 160}}, 0, 0},
        {"a spire over its left half", {{50, 160, 110, 0, 110, 160}}, 0.3, 0.6},
        {"two spires over either side", {{50, 160, 105, 0, 105, 160}, {115, 160, 115, 0, 170, 160}}, 0.4, 0.6},
    };
    for (const Case& c : cases) {
        const double share = BoxHidden(stone, c.spires);
        EXPECT_GE(share, c.least - 1e-9) << c.what;
        EXPECT_LE(share, c.most + 1e-9) << c.what;
    }
}

// A ring's stones and runes show whole: no ice spire painted after one
// stands over more than a sliver of it. Tall near spires in the middle of
// the ring hid the centre stone and the runes at its foot, as if the ice
// grew inside the circle rather than round it.
TEST(StoryRings, NoSpirePaintedAfterAStoneOrRuneHidesIt) {
    constexpr double kSliver = 0.08;
    const auto rings = RingParts();
    int judged = 0;
    std::set<std::string> iced;
    for (const auto& [picture, parts] : rings)
        for (size_t i = 0; i < parts.size(); ++i) {
            if (parts[i].kind == "spire") continue;
            std::vector<std::vector<double>> later;
            for (size_t j = i + 1; j < parts.size(); ++j)
                if (parts[j].kind == "spire") later.push_back(parts[j].v);
            if (!later.empty()) iced.insert(picture);
            ++judged;
            const std::vector<double>& b = parts[i].v;
            EXPECT_LE(BoxHidden(b, later), kSliver) << picture << ": the " << parts[i].kind << " at " << b[0] << "-"
                                                    << b[2] << ", " << b[1] << "-" << b[3] << " is hidden by ice";
        }
    EXPECT_GE(judged, 16) << "the stones and runes of the rings";
    for (const char* picture : {"gfx/story/pic-37.jpg", "gfx/story/pic-41.jpg"})
        EXPECT_TRUE(iced.count(picture)) << picture << ": the circle in its crown of ice";
}

// ---- knees and feet on the ground -----------------------------------------------------------------
// Where figures meet the ground as the builder lists it: each boot (or a
// robe's hem) as a box with its figure's index, each knee set down with the
// ground's y under it, its figure's index and whether the figure's own
// cloth holds it, each stone or cobble laid on
// the ground by hand as a box.
struct GroundBox {
    std::array<double, 4> box{};  // left, top, right, foot
    int figure = -1;
    std::string kind;
};

std::map<std::string, std::vector<GroundBox>> ListedGroundBoxes(const std::string& what) {
    std::map<std::string, std::vector<GroundBox>> out;
    for (const auto& [picture, rest] : ListedOfKind(what)) {
        std::istringstream in(rest);
        GroundBox g;
        if (what == "Ground") in >> g.kind;
        EXPECT_TRUE(in >> g.box[0] >> g.box[1] >> g.box[2] >> g.box[3]) << picture << ":" << rest;
        if (what == "Foot") in >> g.figure;
        out[picture].push_back(g);
    }
    return out;
}

// The area two boxes share, each first shrunk by `inset` on every side, so
// boxes that only brush at an antialiased edge share nothing.
double SharedArea(const std::array<double, 4>& a, const std::array<double, 4>& b, double inset) {
    const double w = std::min(a[2], b[2]) - std::max(a[0], b[0]) - 2 * inset;
    const double h = std::min(a[3], b[3]) - std::max(a[1], b[1]) - 2 * inset;
    return w > 0 && h > 0 ? w * h : 0.0;
}

// Whether a thing laid on the ground lies at a boot: their boxes share
// more than an edge, and the thing's foot is no further down the picture
// than a boot's height below the sole. One nearer than that stands in
// front of the figure, hiding its feet as any nearer thing does.
bool LiesAtFoot(const std::array<double, 4>& boot, const std::array<double, 4>& thing) {
    return SharedArea(boot, thing, 1.0) > 0 && thing[3] <= boot[3] + (boot[3] - boot[1]);
}

TEST(StoryGround, ACobbleOrStoneLiesAtABootOnlyTouchingItOnItsOwnLine) {
    const std::array<double, 4> boot{100, 90, 112, 100};
    struct Case {
        const char* what;
        std::array<double, 4> thing;
        bool meets;
    } cases[] = {
        {"a cobble lying into the toe", {108, 88, 120, 100}, true},
        {"a cobble beside the boot", {114, 88, 126, 100}, false},
        {"a cobble brushing the boot's edge", {111.5, 88, 124, 100}, false},
        {"a stone standing on the boot's line", {90, 40, 104, 98}, true},
        {"a stone standing well behind", {90, 20, 104, 85}, false},
        {"a cobble just before the toe, over it", {104, 92, 116, 106}, true},
        {"a stone standing well in front, over the boot", {95, 80, 110, 140}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(LiesAtFoot(boot, c.thing), c.meets) << c.what;
}

// Whoever kneels in a picture has the knee set down on the very ground
// they stand on: the knee's lowest point on the ground's line, held in the
// figure's own cloth as the builder lists it, and level with the sole of
// its planted foot. A knee held over the snow reads as a lunge, not a
// kneel. The cloth is the figure's own shape: read off the picture's
// pixels, a dark robe over dark ground left the knee on the edge of what
// the figure was seen to paint.
TEST(StoryKneel, EveryKneelingFigureRestsItsKneeOnItsGround) {
    constexpr double kOff = 3;  // pixels between the knee and the ground, at most
    std::map<std::string, int> kneelers;
    for (const auto& [picture, rest] : ListedOfKind("Cast"))
        if (rest.find("kneels") != std::string::npos) ++kneelers[picture];
    ++kneelers["gfx/story/pic-47.jpg"];  // Caldrin, drawn by hand, opening the letter
    const auto feet = ListedGroundBoxes("Foot");
    std::map<std::pair<std::string, int>, const StoryFigure*> byIndex;
    const std::vector<StoryFigure> figures = StoryFigures();
    for (const StoryFigure& f : figures) byIndex[{f.picture, f.index}] = &f;
    std::map<std::string, int> knees;
    for (const auto& [picture, rest] : ListedOfKind("Knee")) {
        std::istringstream in(rest);
        double x = 0, y = 0, ground = 0;
        int figure = -1, cloth = 0;
        ASSERT_TRUE(in >> x >> y >> ground >> figure >> cloth) << picture << ":" << rest;
        ++knees[picture];
        SCOPED_TRACE(picture + ", the knee at " + std::to_string(static_cast<int>(x)) + ", " +
                     std::to_string(static_cast<int>(y)));
        EXPECT_LE(std::fabs(y - ground), kOff) << "the knee is off the ground at y " << ground;
        const auto it = byIndex.find({picture, figure});
        ASSERT_TRUE(it != byIndex.end()) << "no figure " << figure << " kneels there";
        EXPECT_EQ(cloth, 1) << "the figure's cloth does not reach its knee";
        // The planted foot is the one whose sole is highest: a boot knelt
        // on digs its toes into the ground.
        double sole = 1e9;
        for (const GroundBox& b : feet.count(picture) ? feet.at(picture) : std::vector<GroundBox>{})
            if (b.figure == figure) sole = std::min(sole, b.box[3]);
        ASSERT_LT(sole, 1e9) << "its planted foot is listed";
        EXPECT_LE(std::fabs(y - sole), kOff) << "the knee is not level with the planted foot's sole at y " << sole;
    }
    for (const auto& [picture, n] : kneelers) EXPECT_GE(knees[picture], n) << picture << ": a kneeler's knee is not listed";
    EXPECT_GE(kneelers.size(), 3u) << "the keeper at the ford, the apprentice at the water, Caldrin with his letter";
}

// No stone or rune cobble laid on the ground lies at a figure's feet, on
// any page: a cobble touching a boot reads as a foot stepping into it, a
// stone standing on the boot's own line as a foot inside the stone.
TEST(StoryGround, NoStoneOrCobbleLiesAtAFiguresFeet) {
    const auto feet = ListedGroundBoxes("Foot");
    const auto things = ListedGroundBoxes("Ground");
    int judged = 0;
    for (const auto& [picture, laid] : things) {
        if (!feet.count(picture)) continue;
        for (const GroundBox& foot : feet.at(picture))
            for (const GroundBox& thing : laid) {
                ++judged;
                EXPECT_FALSE(LiesAtFoot(foot.box, thing.box))
                    << picture << ": the " << thing.kind << " at " << thing.box[0] << "-" << thing.box[2] << ", "
                    << thing.box[1] << "-" << thing.box[3] << " lies at the foot of figure " << foot.figure << " ("
                    << foot.box[0] << "-" << foot.box[2] << ", " << foot.box[1] << "-" << foot.box[3] << ")";
            }
    }
    for (const char* picture : {"gfx/story/pic-44.jpg", "gfx/story/pic-46.jpg", "gfx/story/pic-47.jpg"})
        EXPECT_TRUE(feet.count(picture) && things.count(picture)) << picture << ": feet and cobbles in the circle";
    EXPECT_GE(judged, 50);
}

// ---- what the words say is painted: counts and lights that are out -------------------------------

// How many of something the words give, "three Wardens" or "eight runes":
// the number word just before `noun` (either case at its start); -1 when
// the words give none.
int CountBefore(const std::string& text, const std::string& noun) {
    static const char* const kWords[] = {"one", "two", "three", "four", "five", "six",
                                         "seven", "eight", "nine", "ten", "eleven", "twelve"};
    for (int n = 0; n < 12; ++n) {
        std::string word = kWords[n];
        for (int upper = 0; upper < 2; ++upper) {
            if (upper) word[0] = static_cast<char>(word[0] - 'a' + 'A');
            if (text.find(" " + word + " " + noun) != std::string::npos) return n + 1;
        }
    }
    return -1;
}

TEST(StoryCounts, CountBeforeReadsTheNumberWordOfItsNounOnly) {
    EXPECT_EQ(CountBefore(" Only three Wardens remain ", "Warden"), 3);
    EXPECT_EQ(CountBefore(" Eight runes lived ", "runes"), 8);
    EXPECT_EQ(CountBefore(" one Warden stands ", "Warden"), 1);
    EXPECT_EQ(CountBefore(" Wardens, one for every colour ", "Warden"), -1);
    EXPECT_EQ(CountBefore(" three runes and the Wardens ", "Warden"), -1);
}

// A count the words give is the count painted: "Only three Wardens remain"
// shows three, and the Wardens carved "one for every colour" are as many as
// the circle's runes (the tale opens on "Eight runes lived in the stone
// circle"). Six carved for eight colours left two runes unguarded.
TEST_F(StoryArt, EveryCountOfWardensTheWordsGiveIsPainted) {
    std::map<std::string, int> painted;
    for (const auto& [picture, numbers] : ListedOfKind("Warden")) ++painted[picture];
    const auto pages = PicturesAndWords();
    int colours = -1;
    for (const auto& [picture, text] : pages)
        if (text.find("runes lived in the stone circle") != std::string::npos) colours = CountBefore(text, "runes lived");
    ASSERT_GT(colours, 0) << "the tale no longer says how many runes the circle holds";
    int judged = 0;
    for (const auto& [picture, text] : pages) {
        int said = CountBefore(text, "Warden");
        if (text.find("one for every colour") != std::string::npos && text.find("Warden") != std::string::npos)
            said = colours;
        if (said < 0) continue;
        ++judged;
        EXPECT_EQ(painted[picture], said) << picture << ": the words say" << text;
    }
    EXPECT_GE(judged, 2) << "the carving hall and the last guard";
}

// Reads a lamp's glass off the built picture: lit glass is bright and
// warm, glass gone out dark or cold. The mean of the brightest channel and
// red less blue over the glass, a pixel in from its frame. A burning lamp
// gives near 200 and 65; dark glass under 105 and below 0; pale yellow
// glass let through at half strength, which still reads as a flame, 136
// and more and 26 and more.
struct Glass {
    double bright = 0, warm = 0;
    bool Lit() const { return bright >= 120 && warm >= 15; }
};

Glass GlassOf(const plat::PixmapPtr& pic, double x0, double y0, double x1, double y1) {
    Glass g;
    int n = 0;
    for (int y = static_cast<int>(std::ceil(y0)) + 1; y < static_cast<int>(y1) - 1; ++y)
        for (int x = static_cast<int>(std::ceil(x0)) + 1; x < static_cast<int>(x1) - 1; ++x) {
            if (x < 0 || y < 0 || x >= pic->width || y >= pic->height) continue;
            const uint32_t px = plat::ReadPixel(pic, x, y);
            const int r = (px >> 16) & 0xFF, gr = (px >> 8) & 0xFF, b = px & 0xFF;
            g.bright += std::max({r, gr, b});
            g.warm += r - b;
            ++n;
        }
    if (n) g.bright /= n, g.warm /= n;
    return g;
}

// The firelight about a fire's place: the share of the pixels of its box,
// grown by `reach` each side, that a fire's light paints bright and warm
// (red bright and over blue). Orange fire and a lit window count, and so
// does the faint warmth a glow leaves on ice or snow; dark ash, cold stone,
// ice and snow in their own light do not, nor does timber in the shade.
double FirelightAbout(const plat::PixmapPtr& pic, const std::array<double, 4>& box, int reach) {
    int n = 0, lit = 0;
    for (int y = static_cast<int>(box[1]) - reach; y < static_cast<int>(box[3]) + reach; ++y)
        for (int x = static_cast<int>(box[0]) - reach; x < static_cast<int>(box[2]) + reach; ++x) {
            if (x < 0 || y < 0 || x >= pic->width || y >= pic->height) continue;
            const uint32_t px = plat::ReadPixel(pic, x, y);
            const int r = (px >> 16) & 0xFF, b = px & 0xFF;
            ++n;
            lit += r >= 150 && r - b >= 20;
        }
    return n ? 1.0 * lit / n : 0;
}

// Where the words put a place's fires or lamps out, or say a fire is not
// yet lit, none of them burns: no lava runs molten, no crater, forge or
// lantern on a post is lit, every lamp's glass reads dark in the finished
// picture, and no hearth throws firelight about it. A lantern carried in a
// hand is the walkers' own light and may burn. Where the words name one
// fire, only that one is held: the forge Nelt would wake stands under a
// mountain whose lava still runs. Emberpeak's "great fires are cold"
// showed glowing lava and a glowing crater; the library's lamps that "went
// out" were painted with pale yellow glass that read lit; the hut's fire
// "waiting for a spark" glowed orange through the ice, and the forge to be
// woken roared.
TEST_F(StoryArt, WhereTheWordsPutTheFiresOutNoneBurns) {
    constexpr int kReach = 8;          // how far round a hearth its light would fall
    constexpr double kFirelit = 0.02;  // of that, what a fire gone out may still show (embers, the sky)
    struct Out {
        const char* phrase;
        const char* only;  // the one fire the words name; null: every fire of the page
    };
    const Out kOut[] = {
        {"every one of them is dark", nullptr},  // the Lantern Steppe's road
        {"waiting for a spark", nullptr},        // the hut behind the frozen waterfall
        {"great fires are cold", nullptr},       // Emberpeak
        {"lamps went out", nullptr},             // the Sunken Library
        {"Wake the forge", "forge"},             // Emberpeak's forge, before it is woken
    };
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> burning;
    for (const auto& [picture, rest] : ListedOfKind("Flame")) {
        const std::string what = rest.substr(1, rest.find(' ', 1) - 1);
        burning[picture].emplace_back(what, "a " + what);
    }
    NamedBoxes hearths = NamedBoxesOfKind("Hearth");
    for (const auto& [picture, rest] : ListedOfKind("Lava")) burning[picture].emplace_back("lava", "molten lava");
    std::map<std::string, std::vector<std::array<double, 4>>> lamps;
    for (const auto& [picture, rest] : ListedOfKind("Lamp")) {
        std::istringstream in(rest);
        std::array<double, 4> b{};
        ASSERT_TRUE(in >> b[0] >> b[1] >> b[2] >> b[3]) << picture << ":" << rest;
        lamps[picture].push_back(b);
    }
    // The measure on a lamp the tale keeps burning (the steppe's last
    // lantern, still lit as Nelt tells of the Rose), so it is seen to tell
    // lit glass from dark.
    {
        const std::string lit = PictureOfPageSaying("Nelt tells the story as you walk");
        ASSERT_FALSE(lit.empty());
        const plat::PixmapPtr pic = Pixels(lit);
        ASSERT_TRUE(pic);
        int seen = 0;
        for (const auto& b : lamps[lit]) seen += GlassOf(pic, b[0], b[1], b[2], b[3]).Lit();
        EXPECT_GE(seen, 1) << lit << ": the burning lamp's glass does not read lit";
        // And the firelight measure sees the light that lamp throws.
        double most = 0;
        for (const auto& b : lamps[lit]) most = std::max(most, FirelightAbout(pic, b, kReach));
        EXPECT_GT(most, kFirelit) << lit << ": the burning lamp throws no firelight about it";
    }
    int judged = 0, hearthsJudged = 0;
    for (const Out& out : kOut) {
        SCOPED_TRACE(out.phrase);
        const std::string picture = PictureOfPageSaying(out.phrase);
        ASSERT_FALSE(picture.empty()) << "no page says it";
        const auto named = [&out](const std::string& what) { return !out.only || what == out.only; };
        for (const auto& [what, said] : burning[picture])
            if (named(what)) ADD_FAILURE() << picture << " paints " << said << " burning";
        const plat::PixmapPtr pic = Pixels(picture);
        ASSERT_TRUE(pic);
        for (const auto& [what, b] : hearths[picture]) {
            if (!named(what)) continue;
            ++hearthsJudged;
            const double light = FirelightAbout(pic, b, kReach);
            EXPECT_LE(light, kFirelit) << picture << ": the " << what << "'s hearth at " << b[0] << ", " << b[1]
                                       << " throws firelight (" << light << " of the pixels about it)";
        }
        for (const auto& b : lamps[picture]) {
            if (!named("lamp")) continue;
            ++judged;
            const Glass g = GlassOf(pic, b[0], b[1], b[2], b[3]);
            EXPECT_FALSE(g.Lit()) << picture << ": the lamp at " << b[0] << ", " << b[1] << " reads lit (brightness "
                                  << g.bright << ", warmth " << g.warm << ")";
        }
    }
    EXPECT_GE(judged, 8) << "the steppe's and the library's lamps";
    EXPECT_GE(hearthsJudged, 3) << "the hut's hearth and Emberpeak's forge, cold and before it is woken";
}

// ---- where things rest: feet, grass, snores, gems, hands --------------------------------------------
// The nearest ground's skyline the builder lists for a picture, read at x.
double SkylineAt(const Outline& skyline, double x) {
    for (size_t i = 0; i + 1 < skyline.size(); ++i) {
        const auto [x0, y0] = skyline[i];
        const auto [x1, y1] = skyline[i + 1];
        if (x >= x0 && x <= x1 && x1 > x0) return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
    }
    return skyline.empty() ? 0 : skyline.back().second;
}

// Every figure of the tale stands on the ground: its foot is at or under
// the skyline of the nearest ground below it. One whose hem ends above the
// land, against the far hills, hangs in the air.
TEST(StoryFeet, EveryFigureStandsOnTheGroundAndNotInTheSky) {
    constexpr double kOver = 3;
    std::map<std::string, Outline> skylines;
    for (const auto& [picture, points] : ListedOfKind("Skyline")) skylines[picture] = PointsOf(points);
    ASSERT_GE(skylines.size(), 40u) << "every picture lists its ground";
    int judged = 0;
    for (const StoryFigure& f : StoryFigures()) {
        const auto it = skylines.find(f.picture);
        if (it == skylines.end()) continue;
        const auto [x, foot] = FootOf(f);
        if (foot < 0) continue;  // lying down: nothing of it under its head
        const double ground = SkylineAt(it->second, x);
        ++judged;
        EXPECT_GE(foot, ground - kOver) << f.picture << ": the figure whose head is at " << f.headX << ", " << f.headY
                                        << " ends at y " << foot << ", over the ground at y " << ground;
    }
    EXPECT_GE(judged, 60) << "the figures of the tale";
}

// A marsh's grass grows on the land between its pools: no tuft has its root
// or its blades' tips in the water, where it reads as scribbled on the
// water's face.
TEST(StoryMarsh, NoTuftOfGrassStandsInAPool) {
    std::map<std::string, std::vector<std::array<double, 4>>> pools;
    for (const auto& [picture, numbers] : ListedOfKind("Pool")) {
        std::istringstream in(numbers);
        std::array<double, 4> p{};
        ASSERT_TRUE(in >> p[0] >> p[1] >> p[2] >> p[3]) << picture << ":" << numbers;
        pools[picture].push_back(p);
    }
    const auto inPool = [](const std::array<double, 4>& p, double x, double y) {
        return std::hypot((x - p[0]) / p[2], (y - p[1]) / p[3]) <= 1;
    };
    // Where pools join, their lobes melt into each other: the water
    // between them is listed pixel by pixel.
    std::map<std::string, std::set<std::pair<int, int>>> melted;
    for (const auto& [picture, runs] : ListedOfKind("Body"))
        ForEachListedPixel(runs, [&, &picture = picture](int x, int y) { melted[picture].insert({x, y}); });
    std::map<std::string, int> grass;
    for (const auto& [picture, spot] : ListedSpots("Tuft")) {
        for (const auto& [x, y, len] : spot) {
            ++grass[picture];
            for (const auto& [tx, ty] : {std::pair{x, y}, std::pair{x - len / 2, y - len}, std::pair{x + len / 2, y - len}}) {
                for (const auto& p : pools[picture])
                    EXPECT_FALSE(inPool(p, tx, ty)) << picture << ": the tuft rooted at " << x << ", " << y
                                                    << " stands in the pool at " << p[0] << ", " << p[1];
                EXPECT_FALSE(melted[picture].count({static_cast<int>(std::floor(tx)), static_cast<int>(std::floor(ty))}))
                    << picture << ": the tuft rooted at " << x << ", " << y << " stands in the water where pools join";
            }
        }
    }
    for (const char* marsh : {"gfx/story/pic-08.jpg", "gfx/story/pic-09.jpg", "gfx/story/pic-10.jpg"}) {
        EXPECT_GE(pools[marsh].size(), 5u) << marsh << ": the marsh's pools";
        EXPECT_GE(grass[marsh], 100) << marsh << ": the grass between them";
    }
}

// A snore rises from the sleeper's head: its first, smallest z starts close
// beside a head whose eyes are shut, and that head is the one nearest it.
// Started a head or more away it seems to come from whatever stands there (a
// haystack), not from the sleeper.
TEST(StorySnores, EverySnoreStartsBesideASleepersHead) {
    constexpr double kReach = 2.2;  // head radii from the head's middle
    std::map<std::pair<std::string, int>, bool> shut;
    {
        std::ifstream in(QUILL_STORY_FIGURES);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string picture, what;
            int index = 0, open = 1;
            if (words >> picture >> index >> what && what == "Person" && words >> open) shut[{picture, index}] = open == 0;
        }
    }
    const std::vector<StoryFigure> figures = StoryFigures();
    int snores = 0;
    for (const auto& [picture, letters] : ListedSpots("Snore")) {
        for (size_t i = 0; i < letters.size(); i += 3) {
            const auto [x, y, size] = letters[i];
            const StoryFigure* nearest = nullptr;
            for (const StoryFigure& f : figures)
                if (f.picture == picture &&
                    (!nearest || std::hypot(x - f.headX, y - f.headY) < std::hypot(x - nearest->headX, y - nearest->headY)))
                    nearest = &f;
            ++snores;
            ASSERT_TRUE(nearest) << picture << ": a snore with nobody to snore it";
            EXPECT_TRUE((shut[{picture, nearest->index}])) << picture << ": the snore at " << x << ", " << y
                                                         << " is nearest a head with open eyes";
            EXPECT_LE(std::hypot(x - nearest->headX, y - nearest->headY), kReach * nearest->headR)
                << picture << ": the snore's first letter at " << x << ", " << y << " is far from the head at "
                << nearest->headX << ", " << nearest->headY;
        }
    }
    EXPECT_GE(snores, 2) << "the shepherds asleep on the Amber Downs";
}

// A gem a figure carries stands clear of every mast and post: one laid over
// a mast's or a post's line reads as a lamp fixed to it, not as the head of
// a staff.
TEST(StoryFigures, ACarriedGemStandsClearOfEveryMastAndPost) {
    constexpr double kGap = 6;
    const std::map<std::string, std::vector<Prop>> props = StoryProps();
    int masts = 0, judged = 0;
    for (const auto& [picture, numbers] : ListedOfKind("Gem")) {
        std::istringstream in(numbers);
        double x = 0, y = 0, r = 0;
        ASSERT_TRUE(in >> x >> y >> r) << picture << ":" << numbers;
        const auto it = props.find(picture);
        if (it == props.end()) continue;
        for (const Prop& p : it->second) {
            if (p.kind != "mast" && p.kind != "post") continue;
            masts += p.kind == "mast";
            ++judged;
            const bool level = y + r > p.top && y - r < p.foot;
            const bool across = x + r + kGap > p.left && x - r - kGap < p.right;
            EXPECT_FALSE(level && across) << picture << ": the gem at " << x << ", " << y << " lies on the " << p.kind
                                          << " at " << p.left << "-" << p.right << ", " << p.top << "-" << p.foot;
        }
    }
    EXPECT_GE(masts, 1) << "Nelt aboard Mirelle's boat";
    EXPECT_GE(judged, 2);
}

// A hand laid on another person rests on the shoulder nearer its owner:
// one reaching past the middle of the other's head lies across the neck,
// the arm drawn over the throat, and one up by the jaw lies on the face.
// The hand is among the other's head and shoulders when it is from the
// crown to a little over two head radii down, two and a half radii either
// side; it rests on the shoulder when it is under the chin, on its owner's
// side, half a radius or more off the neck's middle.
struct RestingHand {
    double x, y, ownerX;
};
bool AcrossTheNeck(const RestingHand& h, double headX, double headY, double headR) {
    const bool near = h.y > headY - headR && h.y < headY + 2.2 * headR && std::fabs(h.x - headX) < 2.5 * headR;
    const bool shoulder = h.y >= headY + 1.1 * headR && (h.x - headX) * (h.ownerX - headX) > 0 &&
                          std::fabs(h.x - headX) >= 0.5 * headR;
    return near && !shoulder;
}

TEST(StoryFigures, TheNeckMeasureSeesAnArmAcrossAndLetsAHandOnTheShoulderBy) {
    struct Case {
        const char* what;
        RestingHand hand;
        bool across;
    } cases[] = {  // a head at (100, 100), radius 20; the owner stands to its left
        {"past the middle, at the far shoulder", {122, 118, 50}, true},
        {"on the throat", {104, 124, 50}, true},
        {"on the near side, up by the jaw", {80, 114, 50}, true},
        {"on the near shoulder", {78, 126, 50}, false},
        {"the owner on the right, on that shoulder", {124, 126, 160}, false},
        {"held out at the side, clear of the body", {160, 120, 50}, false},
        {"low at the other's waist", {122, 170, 50}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(AcrossTheNeck(c.hand, 100, 100, 20), c.across) << c.what;
}

TEST(StoryFigures, NoHandLiesAcrossAnotherPersonsNeck) {
    const std::vector<StoryFigure> figures = StoryFigures();
    const std::set<std::pair<std::string, int>> people = People();
    int judged = 0;
    for (const auto& [picture, x, y, r, owner] : HeldDiscs("Hand", figures)) {
        ++judged;
        for (const StoryFigure& other : figures) {
            if (other.picture != picture || other.index == owner->index || !people.count({picture, other.index})) continue;
            EXPECT_FALSE(AcrossTheNeck({x, y, owner->headX}, other.headX, other.headY, other.headR))
                << picture << ": the hand at " << x << ", " << y << " lies across the neck of the figure whose head is at "
                << other.headX << ", " << other.headY;
        }
    }
    EXPECT_GE(judged, 40) << "the hands of the tale's people";
}

// ---- what the words light, and the runes the Wardens guard -----------------------------------------
// How plainly a thing glows: the brightness its brighter quarter reaches
// (the 75th percentile of luminance over its own box) above the middle
// brightness of the ring around it, from half its size out to a whole size
// away (its own spill of light nearer in is left out). A grey well on grass
// under a thin haze scores under 20; a well lit from its mouth, 45 and more.
double GlowAbove(const plat::PixmapPtr& pic, double x0, double y0, double x1, double y1) {
    const double size = std::max(x1 - x0, y1 - y0);
    std::vector<double> inside, ring;
    for (int y = static_cast<int>(y0 - size); y < static_cast<int>(y1 + size); ++y)
        for (int x = static_cast<int>(x0 - size); x < static_cast<int>(x1 + size); ++x) {
            if (x < 0 || y < 0 || x >= pic->width || y >= pic->height) continue;
            const uint32_t px = plat::ReadPixel(pic, x, y);
            const double lum = 0.3 * ((px >> 16) & 0xFF) + 0.59 * ((px >> 8) & 0xFF) + 0.11 * (px & 0xFF);
            if (x >= x0 && x < x1 && y >= y0 && y < y1)
                inside.push_back(lum);
            else if (x < x0 - size / 2 || x >= x1 + size / 2 || y < y0 - size / 2 || y >= y1 + size / 2)
                ring.push_back(lum);
        }
    if (inside.empty() || ring.empty()) return 0;
    std::sort(inside.begin(), inside.end());
    std::sort(ring.begin(), ring.end());
    return inside[inside.size() * 3 / 4] - ring[ring.size() / 2];
}

TEST(StoryLight, GlowAboveSeesALitThingAndNotADullOne) {
    // A 20 px square on a mid-grey field: dull grey, then lit white.
    auto field = [](uint32_t thing) {
        plat::PixmapPtr p = plat::CreatePixmap(120, 120);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) plat::WritePixel(p, x, y, x >= 50 && x < 70 && y >= 50 && y < 70 ? thing : 0xff787878u);
        return p;
    };
    EXPECT_LT(GlowAbove(field(0xff808080u), 50, 50, 70, 70), 10);
    EXPECT_GT(GlowAbove(field(0xfff0f8ffu), 50, 50, 70, 70), 100);
}

// What the words say gives light now (glows, glimmers, shines, is bright,
// is lit, hums with light) is painted plainly alight: each thing the builder
// lists as lit for that page stands out bright from what is round it. "The
// well of Hearthmere glows again!" showed a grey well under a thin cyan
// haze (18 on the measure above); the Rose rune "glowing warm and bright"
// was a pink gem no brighter than the dawn behind it (0), the dimmest Flame
// rune "glowing in the branches" 14, the drowned city that "hums with
// light" a few small windows in dark towers (18), and the runes that
// "glimmer like lost coins" dull gems on the sea floor (13). Every page whose
// words speak of light is in one table or the other, so a new one is not
// forgotten: a light held in a hand is read off the listed lantern.
std::string Lower(std::string text);

TEST_F(StoryArt, WhatTheWordsSayGlowsIsPaintedPlainlyAlight) {
    constexpr double kPlain = 30;
    struct Case {
        const char* phrase;
        const char* thing;  // as the builder lists it
    };
    const Case cases[] = {
        {"Nelt, last keeper of the circle, lit his lantern", "lantern"},
        {"The well of Hearthmere glows again", "well"},
        {"runes glimmer like lost coins", "runes"},
        {"the drowned city hums with light", "city"},
        {"Flame runes glow in the", "Flame"},
        {"Frost, as bright as the winter sky", "Frost"},
        {"I will follow your light", "lantern"},
        {"the Rose rune glows warm and bright", "Rose"},
    };
    // Words of light that say nothing in the picture gives it now.
    const char* const notNow[] = {
        "their light ran like water",    // long ago, before the Stonesleep
        "fill the spheres with light",   // a bidding, for the levels to come
        "Stay close to the light",       // a bidding; the Wardens march alone
        "Light the circle",              // a bidding, for the last level
    };
    const auto held = [&](const std::string& text) {
        return std::any_of(std::begin(cases), std::end(cases), [&](const Case& c) { return text.find(c.phrase) != std::string::npos; }) ||
               std::any_of(std::begin(notNow), std::end(notNow), [&](const char* p) { return text.find(p) != std::string::npos; });
    };
    for (const auto& [picture, text] : PicturesAndWords())
        for (const char* said : {" glow", " glimmer", " shine", " bright", " lit ", "lit again", "light"}) {
            if (Lower(text).find(said) == std::string::npos) continue;
            EXPECT_TRUE(held(text)) << picture << ": the words speak of light (\"" << said << "\"), and no case holds it:" << text;
        }
    NamedBoxes lit = NamedBoxesOfKind("Lit");
    for (const auto& [picture, numbers] : ListedOfKind("HeldLantern")) {
        // Its glass hangs from the cap's peak, as wide as the cap and
        // nearly three times as tall as it is half wide.
        std::istringstream in(numbers);
        double x = 0, y = 0, r = 0;
        if (in >> x >> y >> r) lit[picture].emplace_back("lantern", std::array<double, 4>{x - 0.7 * r, y + r, x + 0.7 * r, y + 2.6 * r});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phrase);
        std::string path;
        const plat::PixmapPtr pic = PictureOfPage(c.phrase, path);
        ASSERT_TRUE(pic);
        int judged = 0;
        for (const auto& [what, b] : lit[path]) {
            if (what != c.thing) continue;
            ++judged;
            const double glow = GlowAbove(pic, b[0], b[1], b[2], b[3]);
            std::printf("%s: the %s glows %.0f above what is round it\n", path.c_str(), what.c_str(), glow);
            EXPECT_GE(glow, kPlain) << path << ": the " << what << " at " << b[0] << "-" << b[2] << ", " << b[1] << "-"
                                    << b[3] << " hardly glows";
        }
        EXPECT_GE(judged, 1) << path << ": the builder lists no lit " << c.thing;
    }
}

// A Warden standing guard round a rune the words name never bears that
// rune's own sign on its chest: the back Warden of "Only three Wardens
// remain, standing guard round the Rose rune" carried the Rose's sign and
// read as the rune itself, as did the one crumbling under the Rose "glowing
// warm and bright". The runes are named by their titles in the rune
// catalogue ("Rose rune"), each with its colour class, which is the sign
// the builder lists for a Warden.
// The runes of the catalogue by title, each with its colour class:
// "Rose rune" -> 8.
std::map<std::string, int> RuneClassesByTitle() {
    std::map<std::string, int> classOf;
    TTSCFilePtr catalogue = CreateTSCFile();
    EXPECT_NE(LoadTSCFileBB(catalogue, "data/settings.bca", "razod.tsc"), 0);
    auto groups = GetTSCGroupList(catalogue, "List");
    EXPECT_TRUE(groups);
    if (!groups) return classOf;
    for (const TTSCGroupPtr& g : groups->ToArray()) {
        const std::string title = GetTSCStringKey(catalogue, "List::" + g->name, "title", 0);
        if (title.size() > 5 && title.compare(title.size() - 5, 5, " rune") == 0)
            classOf[title] = std::atoi(GetTSCStringKey(catalogue, "List::" + g->name, "color", 0).c_str());
    }
    return classOf;
}

TEST_F(StoryArt, NoWardenBearsTheSignOfTheRuneTheWordsName) {
    const std::map<std::string, int> classOf = RuneClassesByTitle();
    ASSERT_GE(classOf.size(), 8u) << "the catalogue's runes";
    std::map<std::string, std::vector<int>> signs;
    for (const auto& [picture, rest] : ListedOfKind("Warden")) {
        std::istringstream in(rest);
        double x = 0, foot = 0;
        int sign = 0;
        ASSERT_TRUE(in >> x >> foot >> sign) << picture << ": a Warden listed without its sign:" << rest;
        signs[picture].push_back(sign);
    }
    int pages = 0, wardens = 0;
    for (const auto& [picture, text] : PicturesAndWords()) {
        if (text.find("Warden") == std::string::npos || !signs.count(picture)) continue;
        for (const auto& [title, colour] : classOf) {
            if (text.find(" " + title) == std::string::npos) continue;
            ++pages;
            for (int sign : signs.at(picture)) {
                ++wardens;
                EXPECT_NE(sign, colour) << picture << ": a Warden bears the sign of the " << title << " the words name:"
                                        << text;
            }
        }
    }
    EXPECT_GE(pages, 2) << "the last three Wardens and the last one crumbling";
    EXPECT_GE(wardens, 4);
}

// The story's census of the circle's eight runes: no picture shows a rune
// free before the words have freed it. A rune painted awake, as a lit gem
// (the listing's RuneGem: over its stone in a lit ring, rising or hanging in
// the air, in flight, in a hand, lying lit), is free; one asleep as a grey
// cobble or stone is no gem and is not counted. The page that frees each
// rune is found by its words: the Rose is freed only when "the Rose rune
// glows warm and bright", so the runes that "rise around you" as you step
// into the circle the page before are seven: they showed the Rose rising
// among them. The pages that tell of the past, or show a rune the words
// keep held (caught in ice, guarded by Wardens), are listed with their
// reason and the runes they may show.
TEST_F(StoryArt, NoRuneIsShownFreeBeforeTheStoryFreesIt) {
    struct Freed {
        const char* rune;     // its title in the catalogue
        const char* phrase;   // words of the page that frees it
    };
    const Freed census[] = {
        // Not named as they wake: the apprentice's play wakes them from
        // the first glowing well on.
        {"Ember rune", "Every rune you clear flies home to them"},
        {"Tide rune", "Every rune you clear flies home to them"},
        {"Fern rune", "Every rune you clear flies home to them"},
        {"Sun rune", "Every rune you clear flies home to them"},
        {"Dusk rune", "Nelt hums, and the runes wake and follow you"},
        // Seen caught in the glass, never told freed: awake by the time
        // only the Rose is missing.
        {"Flame rune", "Only the Rose is missing now"},
        {"Frost rune", "the seventh rune, Frost"},
        {"Rose rune", "the Rose rune glows warm and bright"},
    };
    struct Apart {
        const char* phrase;
        std::vector<const char*> runes;  // those it may show, free or not
        const char* why;
    };
    const std::vector<const char*> all{"Ember rune", "Tide rune", "Fern rune", "Sun rune",
                                       "Dusk rune",  "Flame rune", "Frost rune", "Rose rune"};
    const Apart apart[] = {
        {"Long ago, the land of Velmora sang", all, "long ago, before the Stonesleep"},
        {"The runes scattered like frightened birds", all, "the night they scattered"},
        {"Flame runes glow in the branches like embers caught in ice", {"Flame rune"}, "caught in the glass"},
        {"Liss kept the Rose, the eighth rune", {"Rose rune"}, "Nelt's tale of Liss, long ago"},
        {"standing guard round the Rose rune", {"Rose rune"}, "held by the last Wardens"},
    };
    const std::map<std::string, int> classOf = RuneClassesByTitle();
    // Each page in telling order, and each picture's first page.
    const auto pages = PicturesAndWords();
    const auto pageSaying = [&pages](const std::string& phrase) {
        for (size_t i = 0; i < pages.size(); ++i)
            if (pages[i].second.find(phrase) != std::string::npos) return static_cast<int>(i);
        ADD_FAILURE() << "no page says \"" << phrase << "\"";
        return -1;
    };
    std::map<std::string, int> firstPage;
    for (size_t i = 0; i < pages.size(); ++i) firstPage.emplace(pages[i].first, static_cast<int>(i));
    std::map<int, int> freedOn;  // colour class -> page
    std::map<int, std::string> titleOf;
    for (const Freed& f : census) {
        ASSERT_TRUE(classOf.count(f.rune)) << f.rune << " is not in the catalogue";
        freedOn[classOf.at(f.rune)] = pageSaying(f.phrase);
        titleOf[classOf.at(f.rune)] = f.rune;
    }
    std::map<std::string, std::set<int>> excused;  // picture -> classes
    for (const Apart& a : apart) {
        const int page = pageSaying(a.phrase);
        if (page < 0) continue;
        for (const char* rune : a.runes) excused[pages[static_cast<size_t>(page)].first].insert(classOf.at(rune));
    }
    std::map<std::string, int> shown;
    int judged = 0;
    for (const auto& [picture, numbers] : ListedOfKind("RuneGem")) {
        std::istringstream in(numbers);
        int cls = 0;
        double x = 0, y = 0, r = 0;
        ASSERT_TRUE(in >> cls >> x >> y >> r) << picture << ":" << numbers;
        ++shown[picture];
        if (!freedOn.count(cls) || excused[picture].count(cls)) continue;  // not one of the circle's eight
        ASSERT_TRUE(firstPage.count(picture)) << picture << " is on no page";
        ++judged;
        EXPECT_GE(firstPage.at(picture), freedOn.at(cls))
            << picture << ": the " << titleOf.at(cls) << " is shown free at " << x << ", " << y << " (r " << r
            << "), but the words free it only on \"" << pages[static_cast<size_t>(freedOn.at(cls))].second << "\"";
    }
    // The listing sees the gems: the lit circle of old, the runes rising
    // round the apprentice (the Rose not yet among them), the Rose freed.
    EXPECT_EQ(shown["gfx/story/pic-01.jpg"], 8) << "the circle's eight runes, long ago";
    EXPECT_EQ(shown[PictureOfPageSaying("the runes rise around you")], 7) << "the seven woken runes rising";
    EXPECT_GE(shown[PictureOfPageSaying("the Rose rune glows warm and bright")], 1) << "the Rose freed";
    EXPECT_GE(judged, 30);
}

// ---- snow lying in heaps, not in beads ---------------------------------------------------------
// A patch of snow as the picture shows it: a run of near-white pixels
// joined side by side, its middle, its area and its box.
struct SnowPatch {
    double x = 0, y = 0;
    int area = 0, w = 0, h = 0;
};

// The patches of lying snow small enough to be a lump (a drift or a bank
// is larger, a falling flake smaller) and round: they fill most of their
// box, and the box is not much wider than tall or taller than wide. Only
// the picture's window inside the frame is read.
std::vector<SnowPatch> RoundSnowLumps(const plat::PixmapPtr& pic) {
    const int x0 = 24, x1 = std::min(776, pic->width), y0 = 22, y1 = std::min(381, pic->height);
    const auto snow = [&pic](int x, int y) {
        const uint32_t px = plat::ReadPixel(pic, x, y);
        const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
        return std::min({r, g, b}) >= 225 && std::max({r, g, b}) - std::min({r, g, b}) <= 30;
    };
    std::vector<uint8_t> seen(static_cast<size_t>(pic->width) * pic->height, 0);
    std::vector<SnowPatch> out;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (seen[static_cast<size_t>(y) * pic->width + x] || !snow(x, y)) continue;
            std::vector<std::pair<int, int>> stack{{x, y}};
            seen[static_cast<size_t>(y) * pic->width + x] = 1;
            long sx = 0, sy = 0;
            int n = 0, lx = x, hx = x, ly = y, hy = y;
            while (!stack.empty()) {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                sx += cx, sy += cy, ++n;
                lx = std::min(lx, cx), hx = std::max(hx, cx), ly = std::min(ly, cy), hy = std::max(hy, cy);
                for (const auto& [nx, ny] : {std::pair{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}}) {
                    if (nx < x0 || nx >= x1 || ny < y0 || ny >= y1) continue;
                    uint8_t& s = seen[static_cast<size_t>(ny) * pic->width + nx];
                    if (!s && snow(nx, ny)) s = 1, stack.emplace_back(nx, ny);
                }
            }
            const int w = hx - lx + 1, h = hy - ly + 1;
            if (n < 12 || n > 600 || n < 0.55 * w * h || w > 2 * h || h > 2 * w) continue;
            out.push_back({1.0 * sx / n, 1.0 * sy / n, n, w, h});
        }
    return out;
}

// The longest string of beads among the lumps: lumps of about one size,
// each the next along to the right on about the same row, a diameter or
// more apart, at even spacing (the gaps' spread under a third of their
// mean).
std::vector<SnowPatch> StringOfBeads(std::vector<SnowPatch> lumps) {
    std::sort(lumps.begin(), lumps.end(), [](const SnowPatch& a, const SnowPatch& b) { return a.x < b.x; });
    std::vector<SnowPatch> longest;
    for (size_t i = 0; i < lumps.size(); ++i) {
        std::vector<SnowPatch> chain{lumps[i]};
        for (size_t j = i + 1; j < lumps.size(); ++j) {
            const SnowPatch &c = chain.back(), &d = lumps[j];
            const double across = (c.w + c.h) / 2.0, dx = d.x - c.x, size = 1.0 * d.area / c.area;
            if (std::fabs(d.y - c.y) <= 8 && dx >= 1.2 * across && dx <= 5 * across && size >= 0.6 && size <= 1.6)
                chain.push_back(d);
        }
        if (chain.size() < 5 || chain.size() <= longest.size()) continue;
        double mean = 0, spread = 0;
        for (size_t k = 0; k + 1 < chain.size(); ++k) mean += chain[k + 1].x - chain[k].x;
        mean /= static_cast<double>(chain.size() - 1);
        for (size_t k = 0; k + 1 < chain.size(); ++k) spread += std::pow(chain[k + 1].x - chain[k].x - mean, 2);
        spread = std::sqrt(spread / static_cast<double>(chain.size() - 1));
        if (spread < 0.3 * mean) longest = chain;
    }
    return longest;
}

// Snow settles in heaps and drifts, uneven and run together: no picture
// lays it in a row of round lumps of one size at even spacing. The snow
// along the last Warden's broken shoulders was six such lumps, one to each
// hollow of the break, and read as a string of beads.
TEST_F(StoryArt, NoPictureLaysItsSnowInAStringOfBeads) {
    std::set<std::string> pictures;
    for (const auto& [picture, rest] : ListedOfKind("Skyline")) pictures.insert(picture);
    ASSERT_GE(pictures.size(), 40u) << "every picture lists its ground";
    for (const std::string& picture : pictures) {
        const plat::PixmapPtr pic = Pixels(picture);
        ASSERT_TRUE(pic) << picture;
        const std::vector<SnowPatch> beads = StringOfBeads(RoundSnowLumps(pic));
        if (beads.empty()) continue;
        std::string where;
        for (const SnowPatch& b : beads)
            where += " (" + std::to_string(static_cast<int>(b.x)) + ", " + std::to_string(static_cast<int>(b.y)) + ")";
        ADD_FAILURE() << picture << ": " << beads.size() << " round lumps of snow in a row at even spacing:" << where;
    }
}

// ---- the scene's own ground things at the figures' feet -------------------------------------------
// What the scene library lays on a page's ground of itself (a rock, a
// fence, flowers, reeds, a rune stone, a haystack, a well, and the
// terrain's own pebbles and tufts of grass) keeps off every boot and hem
// as the stones and cobbles laid by hand do: a pebble at a toe reads as a
// foot stepping into it, a tuft over a boot as the boot sunk in it.
TEST(StoryGround, NothingTheSceneLaysOnTheGroundLiesAtAFiguresFeet) {
    const auto feet = ListedGroundBoxes("Foot");
    std::map<std::string, int> kinds;
    std::map<std::string, std::vector<GroundBox>> things;
    for (const auto& [picture, rest] : ListedOfKind("Underfoot")) {
        std::istringstream in(rest);
        GroundBox g;
        ASSERT_TRUE(in >> g.kind >> g.box[0] >> g.box[1] >> g.box[2] >> g.box[3]) << picture << ":" << rest;
        ++kinds[g.kind];
        things[picture].push_back(g);
    }
    // Every kind the pages lay is listed: a thing the listing leaves out
    // is one the rule below never sees.
    for (const char* kind : {"rock", "fence", "flowers", "reeds", "runestone", "haystack", "well", "pebble"})
        EXPECT_GT(kinds[kind], 0) << "no " << kind << " is listed";
    int judged = 0;
    for (const auto& [picture, laid] : things) {
        if (!feet.count(picture)) continue;
        int at = 0;
        std::string first;
        for (const GroundBox& foot : feet.at(picture))
            for (const GroundBox& thing : laid) {
                ++judged;
                if (!LiesAtFoot(foot.box, thing.box)) continue;
                if (!at++) {
                    std::ostringstream what;
                    what << "the " << thing.kind << " at " << thing.box[0] << "-" << thing.box[2] << ", " << thing.box[1]
                         << "-" << thing.box[3] << " at the foot of figure " << foot.figure << " (" << foot.box[0] << "-"
                         << foot.box[2] << ", " << foot.box[1] << "-" << foot.box[3] << ")";
                    first = what.str();
                }
            }
        EXPECT_EQ(at, 0) << picture << ": " << at << " things lie at a figure's feet, first " << first;
    }
    EXPECT_GE(judged, 20000) << "boots against the things on their ground";
}

// ---- night and day, falling snow and snores ---------------------------------------------------
// Words lower-cased, for looking up a word however a line starts.
std::string Lower(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// The mean brightness (0-255) of the sky band: the top quarter of the
// picture's window inside the frame.
double SkyBandBrightness(const plat::PixmapPtr& pic) {
    const int x0 = 24, x1 = std::min(776, pic->width), y0 = 22, y1 = 22 + (381 - 22) / 4;
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const uint32_t c = plat::ReadPixel(pic, x, y);
            sum += 0.299 * ((c >> 16) & 0xFF) + 0.587 * ((c >> 8) & 0xFF) + 0.114 * (c & 0xFF);
        }
    return n ? sum / n : 0;
}

// A page whose words put the scene itself at night shows a night sky; one
// that only tells of a night gone by keeps the light of its own hour. Every page that speaks of night or the moon is named here,
// so a new one must be judged. The Stonesleep's coming "one winter night"
// was painted under a pale daytime sky and read as a snowy day. A page
// whose words put it in the day is never night-dark; the Amber Downs
// under their clear sky show the measure tells a day sky. Night skies here
// measure 40-90, the day skies 110-200.
TEST_F(StoryArt, ANightTheWordsPutTheSceneInHasANightSky) {
    constexpr double kNight = 95, kDay = 105;
    struct Case {
        const char* phrase;
        bool shown;  // the scene is that night, not a page telling of it
    };
    const Case cases[] = {
        {"Then one winter night the Stonesleep", true},
        {"Tonight the whole land gathers", true},
        {"lamps went out the night the", false},                        // the library under its lake, now
        {"Nothing here has moved since that winter night", false},      // the Quiet Crown, now
        {"the city that sank the night the Stonesleep began", false},  // the drowned city, now
        {"Its hands froze at midnight", false},                         // the clock, now
    };
    int nights = 0, days = 0;
    for (const auto& [picture, text] : PicturesAndWords()) {
        const std::string words = Lower(text);
        if (words.find("night") != std::string::npos || words.find("moon") != std::string::npos) {
            const Case* c = nullptr;
            for (const Case& k : cases)
                if (text.find(k.phrase) != std::string::npos) c = &k;
            if (!c) {
                ADD_FAILURE() << picture << ": the words speak of night and no case judges the page:" << text;
                continue;
            }
            if (!c->shown) continue;
            ++nights;
            const plat::PixmapPtr pic = Pixels(picture);
            ASSERT_TRUE(pic);
            const double sky = SkyBandBrightness(pic);
            std::printf("%s: night sky %.0f\n", picture.c_str(), sky);
            EXPECT_LE(sky, kNight) << picture << ": the words put it at night and its sky is as bright as day ("
                                   << sky << "):" << text;
        }
        for (const char* day : {"dawn", "morning", "sunrise", "daylight", "midday", "noon", " day ", " day."}) {
            if (words.find(day) == std::string::npos) continue;
            ++days;
            const plat::PixmapPtr pic = Pixels(picture);
            ASSERT_TRUE(pic);
            EXPECT_GE(SkyBandBrightness(pic), kDay) << picture << ": the words put it in the day and its sky is "
                                                    << "night-dark:" << text;
            break;
        }
    }
    EXPECT_GE(nights, 2) << "the Stonesleep's coming and the last gathering";
    std::string downs;
    const plat::PixmapPtr day = PictureOfPage("The Amber Downs roll gold to the sky", downs);
    ASSERT_TRUE(day);
    EXPECT_GE(SkyBandBrightness(day), kDay) << downs << ": the measure misses a day sky";
    std::printf("pages put in the day by their words: %d\n", days);
}

// The falling flakes in a picture: small white specks standing clear of a
// darker ground round them, in the picture's window inside the frame. Each
// counts once, at its brightest pixel. The ground round a flake is darker
// than the moon's face, so its marks do not count.
int FallingFlakes(const plat::PixmapPtr& pic) {
    const auto lum = [&pic](int x, int y) {
        const uint32_t c = plat::ReadPixel(pic, x, y);
        return 0.299 * ((c >> 16) & 0xFF) + 0.587 * ((c >> 8) & 0xFF) + 0.114 * (c & 0xFF);
    };
    const auto white = [&pic](int x, int y) {
        const uint32_t c = plat::ReadPixel(pic, x, y);
        const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        return std::min({r, g, b}) >= 225 && std::max({r, g, b}) - std::min({r, g, b}) <= 20;
    };
    constexpr int kRing = 4;  // a flake is smaller than this across
    constexpr double kStandsOut = 35, kDarkerRound = 190;
    int flakes = 0;
    for (int x = 24 + kRing; x < std::min(776, pic->width) - kRing; ++x)
        for (int y = 22 + kRing; y < std::min(381, pic->height) - kRing; ++y) {
            if (!white(x, y)) continue;
            const double here = lum(x, y);
            bool peak = true;
            double ring = 0;
            int n = 0;
            for (int dy = -kRing; dy <= kRing && peak; ++dy)
                for (int dx = -kRing; dx <= kRing; ++dx) {
                    if (dx == 0 && dy == 0) continue;
                    const double there = lum(x + dx, y + dy);
                    if (there > here || (there == here && (dy < 0 || (dy == 0 && dx < 0)))) {
                        peak = false;
                        break;
                    }
                    if (std::max(std::abs(dx), std::abs(dy)) == kRing) ring += there, ++n;
                }
            if (peak && here - ring / n >= kStandsOut && ring / n <= kDarkerRound) ++flakes;
        }
    return flakes;
}

// Where the words say the snow has stopped, the picture's snowfall has
// stopped too: at most the last few flakes. The quiet beyond the Dusk Gate
// still showed snow falling through the gate's opening, which read as snow
// falling where they stand. The Stonesleep's coming, with its snow
// falling, shows the count finds a snowfall.
TEST_F(StoryArt, WhereTheWordsSayTheSnowHasStoppedNoneFalls) {
    constexpr int kLastFew = 4, kFalling = 15;
    std::string snowing;
    const plat::PixmapPtr falls = PictureOfPage("Then one winter night the Stonesleep", snowing);
    ASSERT_TRUE(falls);
    const int seen = FallingFlakes(falls);
    std::printf("%s: %d flakes falling\n", snowing.c_str(), seen);
    EXPECT_GE(seen, kFalling) << snowing << ": the count misses a snowfall";
    int stopped = 0;
    for (const auto& [picture, text] : PicturesAndWords()) {
        const std::string words = Lower(text);
        bool said = false;
        for (const char* stop : {"snow gives way", "snow stops", "snow has stopped", "snow stopped", "snow ceases"})
            said = said || words.find(stop) != std::string::npos;
        if (!said) continue;
        ++stopped;
        const plat::PixmapPtr pic = Pixels(picture);
        ASSERT_TRUE(pic);
        const int flakes = FallingFlakes(pic);
        std::printf("%s: %d flakes falling\n", picture.c_str(), flakes);
        EXPECT_LE(flakes, kLastFew) << picture << ": the words say the snow has stopped and " << flakes
                                    << " flakes fall:" << text;
    }
    EXPECT_GE(stopped, 1) << "the quiet beyond the Dusk Gate";
}

// The share of a letter's columns whose topmost ink lies within a pixel
// of the highest: near 1 when one straight bar runs along its top, less
// when an end of its top curls down, as a two's does. The letter is the
// listed one, centre (x, y) and height h; its ink is its pale, nearly grey
// fill.
double ShareOfTopOnOneRow(const plat::PixmapPtr& pic, double x, double y, double h) {
    const auto ink = [&pic](int px, int py) {
        const uint32_t c = plat::ReadPixel(pic, px, py);
        const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        return 0.299 * r + 0.587 * g + 0.114 * b >= 212 && std::max({r, g, b}) - std::min({r, g, b}) <= 20;
    };
    std::vector<int> tops;
    for (int px = static_cast<int>(x - 0.8 * h); px <= static_cast<int>(x + 0.8 * h); ++px)
        for (int py = static_cast<int>(y - 0.7 * h); py <= static_cast<int>(y + 0.7 * h); ++py)
            if (ink(px, py)) {
                tops.push_back(py);
                break;
            }
    if (tops.empty()) return 0;
    const int highest = *std::min_element(tops.begin(), tops.end());
    return 1.0 * std::count_if(tops.begin(), tops.end(), [highest](int t) { return t <= highest + 1; }) / tops.size();
}

// Every letter of a snore reads as a z: its top is one straight bar. Set in
// the story's lettering, the z's top curled down at its left end and the
// letters read as the digit two.
TEST_F(StoryArt, EverySnoreLetterHasAStraightTopBar) {
    constexpr double kStraight = 0.9;
    int letters = 0;
    for (const auto& [picture, spots] : ListedSpots("Snore")) {
        const plat::PixmapPtr pic = Pixels(picture);
        ASSERT_TRUE(pic);
        for (const auto& [x, y, h] : spots) {
            ++letters;
            const double share = ShareOfTopOnOneRow(pic, x, y, h);
            EXPECT_GE(share, kStraight) << picture << ": the snore letter at " << x << ", " << y << " has only " << share
                                        << " of its columns topped on one row";
        }
    }
    EXPECT_GE(letters, 6) << "the two shepherds' snores";
}

// ---- things apart: Wardens, rune discs, stones and shoulders ----------------------------------------
// The share of the smaller of two footprints that the other covers too.
double SharedShare(const std::set<std::pair<int, int>>& a, const std::set<std::pair<int, int>>& b) {
    const auto& [small, large] = a.size() <= b.size() ? std::tie(a, b) : std::tie(b, a);
    if (small.empty()) return 0.0;
    size_t both = 0;
    for (const auto& p : small) both += large.count(p);
    return static_cast<double>(both) / small.size();
}

TEST(StoryApart, TheSharedShareSeesArmsMeetingAndLetsAGapBy) {
    const auto body = Block(0, 0, 40, 100);
    EXPECT_GT(SharedShare(body, Block(34, 10, 80, 100)), 0.1) << "an arm over the neighbour's shoulder";
    EXPECT_EQ(SharedShare(body, Block(46, 10, 80, 100)), 0.0) << "a gap between them";
    EXPECT_EQ(SharedShare(body, {}), 0.0);
}

// Wardens (and whatever else a picture shows that is none of the tale's
// people) are carved of one grey: two whose outlines meet read as one
// block of stone, so each stands clear of the others.
TEST(StoryApart, NoTwoWardensRunTogether) {
    constexpr double kMost = 0.01;
    const std::set<std::pair<std::string, int>> people = People();
    std::map<std::string, std::vector<const StoryFigure*>> stone;
    const std::vector<StoryFigure> figures = StoryFigures();
    for (const StoryFigure& f : figures)
        if (!people.count({f.picture, f.index})) stone[f.picture].push_back(&f);
    for (const auto& [picture, row] : stone)
        for (size_t i = 0; i < row.size(); ++i)
            for (size_t j = i + 1; j < row.size(); ++j)
                EXPECT_LE(SharedShare(row[i]->footprint, row[j]->footprint), kMost)
                    << picture << ": the figures with heads at " << row[i]->headX << "," << row[i]->headY << " and "
                    << row[j]->headX << "," << row[j]->headY << " run together";
    EXPECT_GE(stone["gfx/story/pic-28.jpg"].size(), 5u) << "the Wardens marching through the snow";
}

// Every rune disc the listing gives, by picture: a ring's gems and sleeping
// cobbles, runes hanging in the air or in flight, gems carried: middle and
// radius.
std::map<std::string, std::vector<std::array<double, 3>>> RuneDiscs() {
    std::map<std::string, std::vector<std::array<double, 3>>> out;
    for (const auto& [picture, parts] : RingParts())
        for (const RingPart& p : parts)
            if (p.kind == "rune" && p.v.size() == 4)
                out[picture].push_back({(p.v[0] + p.v[2]) / 2, (p.v[1] + p.v[3]) / 2, (p.v[2] - p.v[0]) / 2});
    for (const char* kind : {"Rune", "Flight", "Gem"})
        for (const auto& [picture, numbers] : ListedOfKind(kind)) {
            std::istringstream in(numbers);
            std::array<double, 3> d{};
            EXPECT_TRUE(in >> d[0] >> d[1] >> d[2]) << picture << ":" << numbers;
            if (std::string(kind) == "Flight") d[2] /= 2;  // listed by its size across
            out[picture].push_back(d);
        }
    return out;
}

bool DiscsMeet(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1]) < a[2] + b[2];
}

TEST(StoryApart, DiscsMeetOnlyWhenTheyOverlap) {
    struct Case {
        const char* what;
        std::array<double, 3> other;
        bool meets;
    } cases[] = {
        {"one rune half over the other", {110, 100, 10}, true},
        {"rims crossing by a pixel", {119, 100, 10}, true},
        {"rims crossing on a slant", {114, 114, 10}, true},
        {"a pixel apart", {121, 100, 10}, false},
        {"well apart above", {100, 70, 10}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(DiscsMeet({100, 100, 10}, c.other), c.meets) << c.what;
}

// No rune disc lies over another: a glowing rune over a dull one reads as
// clutter, and two gems run together as one shape.
TEST(StoryApart, NoTwoRuneDiscsOverlap) {
    const auto discs = RuneDiscs();
    int judged = 0;
    for (const auto& [picture, all] : discs)
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                ++judged;
                EXPECT_FALSE(DiscsMeet(all[i], all[j]))
                    << picture << ": the rune at " << all[i][0] << "," << all[i][1] << " (r " << all[i][2]
                    << ") overlaps the one at " << all[j][0] << "," << all[j][1] << " (r " << all[j][2] << ")";
            }
    for (const char* picture : {"gfx/story/pic-01.jpg", "gfx/story/pic-50.jpg"})
        EXPECT_GE(discs.count(picture) ? discs.at(picture).size() : 0u, 8u) << picture << ": the circle's eight runes";
    EXPECT_GE(discs.count("gfx/story/pic-46.jpg") ? discs.at("gfx/story/pic-46.jpg").size() : 0u, 7u)
        << "the seven woken runes rising round the apprentice";
    EXPECT_GE(judged, 200);
}

// Whether a standing stone's top lies at a figure's shoulder line: in a
// column of the stone's middle half, the top is within a few pixels over
// the figure's outline, or hidden under it by less than a head's radius
// (so the stone comes out from under the shoulder or arm). A stone rising
// well clear above, or hidden low behind the body, reads as apart.
bool StoneTopAtShoulder(const Prop& p, const StoryFigure& f) {
    constexpr double kOver = 8;
    std::map<int, int> line;  // the figure's topmost pixel in each column
    for (const auto& [x, y] : f.footprint) {
        const auto it = line.find(x);
        if (it == line.end() || y < it->second) line[x] = y;
    }
    const double quarter = (p.right - p.left) / 4;
    for (int x = static_cast<int>(std::ceil(p.left + quarter)); x <= static_cast<int>(p.right - quarter); ++x) {
        const auto it = line.find(x);
        if (it == line.end()) continue;
        const double below = p.top - it->second;
        if (below >= -kOver && below <= f.headR) return true;
    }
    return false;
}

TEST(StoryApart, AStoneTopMeetsAShoulderOnlyAtItsLine) {
    // A head 28 across over shoulders 60 wide, their line at y 80.
    auto figure = Block(86, 46, 114, 80);
    for (const auto& p : Block(70, 80, 130, 160)) figure.insert(p);
    const StoryFigure f = MadeUpFigure(100, 60, 14, figure);
    struct Case {
        const char* what;
        Prop stone;
        bool meets;
    } cases[] = {
        {"its top hidden just under the shoulder", {"stone", 110, 84, 130, 200}, true},
        {"its top a little over the shoulder", {"stone", 110, 74, 130, 200}, true},
        {"rising well clear over the shoulder", {"stone", 110, 40, 130, 200}, false},
        {"its top low behind the body", {"stone", 110, 110, 130, 200}, false},
        {"beside the figure", {"stone", 140, 84, 160, 200}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(StoneTopAtShoulder(c.stone, f), c.meets) << c.what;
}

// No standing stone behind one of the tale's people has its top at their
// shoulder or arm: its edge and theirs run as one line, and the stone
// reads as part of them.
TEST(StoryApart, NoStandingStoneTopsAPersonsShoulder) {
    const std::map<std::string, std::vector<Prop>> props = StoryProps();
    const std::set<std::pair<std::string, int>> people = People();
    int judged = 0;
    for (const StoryFigure& f : StoryFigures()) {
        const auto it = props.find(f.picture);
        if (it == props.end() || !people.count({f.picture, f.index})) continue;
        for (const Prop& p : it->second) {
            if (p.kind != "stone") continue;
            ++judged;
            EXPECT_FALSE(StoneTopAtShoulder(p, f))
                << f.picture << ": the stone at " << p.left << "-" << p.right << ", top " << p.top
                << " stands at the shoulder of figure " << f.index << " (head at " << f.headX << "," << f.headY << ")";
        }
    }
    EXPECT_GE(judged, 40) << "people before the circle's stones";
}


// ---- hands on things and the sky's disc ------------------------------------------------------
// What the words say a hand does, the hand does: where a page's words put a
// person's hand on a thing (taps it, holds it up, gives it, squeezes it),
// one of that person's hands reaches the thing in the picture, not a hand's
// length short of it. And nothing hanging in the sky (a sphere, a rune)
// lies over the sun's or moon's disc, so the disc never peeps out behind it
// as a sliver.

// A thing a hand may reach: a box with its corners rounded by r (a disc is
// a box of no size at its middle).
struct Reachable {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, r = 0;
};

// The pixels between a hand's rim (middle x, y, radius r) and the thing's
// edge; 0 or less where they meet.
double GapToHand(double x, double y, double r, const Reachable& t) {
    const double dx = std::max({t.x0 - x, 0.0, x - t.x1}), dy = std::max({t.y0 - y, 0.0, y - t.y1});
    return std::hypot(dx, dy) - t.r - r;
}

TEST(StoryHands, TheGapSeesAHandOnAThingAndOneShortOfIt) {
    const Reachable sphere{100, 100, 100, 100, 20}, box{100, 100, 140, 160, 0};
    struct Case {
        const char* what;
        double x, y;
        const Reachable& thing;
        double gap;
    } cases[] = {
        {"fingertips on the sphere's underside", 100, 125, sphere, 0},
        {"a hand's length under the sphere", 100, 200, sphere, 75},
        {"beside the sphere on a slant", 130, 140, sphere, 25},
        {"the fist inside the box", 120, 150, box, -5},
        {"under the box's corner", 143, 164, box, 0},
        {"left of the box", 80, 130, box, 15},
    };
    for (const Case& c : cases) EXPECT_NEAR(GapToHand(c.x, c.y, 5, c.thing), c.gap, 1e-9) << c.what;
}

// Each person's figure index on their picture, by kind ("Keeper",
// "Apprentice"): the people are cast in the order their figures are caught.
std::map<std::string, std::map<std::string, std::vector<int>>> CastFigures() {
    std::map<std::string, std::vector<int>> people;
    for (const ListedLine& l : ListedLines("Person")) people[l.picture].push_back(l.index);
    std::map<std::string, std::map<std::string, std::vector<int>>> out;
    for (const ListedLine& l : ListedLines("Cast")) {
        std::istringstream in(l.numbers);
        std::string kind;
        EXPECT_TRUE(in >> kind) << l.picture << ":" << l.numbers;
        const std::vector<int>& figures = people[l.picture];
        if (l.index < static_cast<int>(figures.size()))
            out[l.picture][kind].push_back(figures[static_cast<size_t>(l.index)]);
        else
            ADD_FAILURE() << l.picture << ": cast " << l.index << " is no person of the picture";
    }
    return out;
}

// A posed figure's hand: middle, radius, and the figure's index.
struct ListedHand {
    double x = 0, y = 0, r = 0;
    int figure = -1;
};
std::map<std::string, std::vector<ListedHand>> ListedHands() {
    std::map<std::string, std::vector<ListedHand>> out;
    for (const ListedLine& l : ListedLines("Hand")) {
        std::istringstream in(l.numbers);
        ListedHand h;
        EXPECT_TRUE(in >> h.x >> h.y >> h.r >> h.figure) << l.picture << ":" << l.numbers;
        out[l.picture].push_back(h);
    }
    return out;
}

// The arm of each posed figure's hand, in the hands' order: its elbow and
// wrist, the pixels its sleeve painted and the share of them the finished
// picture shows, the same two for its hand, and the sleeve's pixels its own
// figure's head painted over.
using ListedArm = std::array<double, 9>;
std::map<std::string, std::vector<ListedArm>> ListedArms() {
    std::map<std::string, std::vector<ListedArm>> arms;
    for (const ListedLine& l : ListedLines("Arm")) {
        std::istringstream in(l.numbers);
        ListedArm a{};
        for (double& v : a) EXPECT_TRUE(in >> v) << l.picture << ":" << l.numbers;
        arms[l.picture].push_back(a);
    }
    return arms;
}

// A hand is always on the end of its own arm. Each posed figure's hand, as
// listed, lies where its forearm ends (its middle within its radius of the
// wrist), and a hand the finished picture shows is joined to its body by
// that arm: the sleeve does not run in behind its own figure's head, where
// the face and beard cut it off. A hand raised by the face with its elbow
// tucked behind the beard read as a hand floating on its own; a far arm
// hanging or reaching out beside the body leaves the head a sliver at most.
TEST(StoryHands, EveryHandShowsJoinedToItsArm) {
    constexpr double kHandShows = 0.5, kMostUnderHead = 0.15;
    const std::map<std::string, std::vector<ListedHand>> hands = ListedHands();
    const std::map<std::string, std::vector<ListedArm>> arms = ListedArms();
    int shown = 0;
    for (const auto& [picture, listed] : hands) {
        SCOPED_TRACE(picture);
        const auto it = arms.find(picture);
        ASSERT_TRUE(it != arms.end() && it->second.size() == listed.size()) << "one arm for each hand";
        for (size_t i = 0; i < listed.size(); ++i) {
            const ListedHand& h = listed[i];
            const auto& [ex, ey, wx, wy, sleeve, sleeveShown, handPixels, handShown, underHead] = it->second[i];
            EXPECT_LE(std::hypot(h.x - wx, h.y - wy), h.r) << "the hand at " << h.x << ", " << h.y
                                                           << " lies off its wrist at " << wx << ", " << wy;
            if (handShown < kHandShows || handPixels < 4) continue;
            ++shown;
            EXPECT_GT(sleeve, 0) << "the hand at " << h.x << ", " << h.y << " with no sleeve painted";
            EXPECT_LE(underHead, kMostUnderHead * sleeve)
                << "the hand at " << static_cast<int>(h.x) << ", " << static_cast<int>(h.y) << " of figure " << h.figure
                << ": its arm, elbow at " << static_cast<int>(ex) << ", " << static_cast<int>(ey) << ", runs behind its "
                << "own head for " << static_cast<int>(underHead) << " of its " << static_cast<int>(sleeve)
                << " sleeve pixels";
        }
    }
    EXPECT_GE(shown, 60) << "hands that show";
}

// At the ford Nelt kneels over the Warden's broken face and turns it in
// his hand. Bent at the hip towards it, his head stands out ahead of the
// knee he kneels on, towards the hand that holds the face, by its own
// radius at least: kneeling upright over the knee he stood stiff as a
// post. And that hand shows nearly whole, its fingers laid over the
// stone: under the face it showed as a stub of three pale strokes.
TEST(StoryKneel, NeltBendsOverTheWardensFaceAndHoldsItInAWholeHand) {
    constexpr double kHandShows = 0.9;
    const std::string picture = "gfx/story/pic-09.jpg";
    const auto cast = CastFigures();
    ASSERT_TRUE(cast.count(picture) && cast.at(picture).count("Keeper")) << "Nelt is cast at the ford";
    const int nelt = cast.at(picture).at("Keeper").front();
    const std::vector<StoryFigure> figures = StoryFigures();
    const auto him = std::find_if(figures.begin(), figures.end(),
                                  [&](const StoryFigure& f) { return f.picture == picture && f.index == nelt; });
    ASSERT_TRUE(him != figures.end()) << "his figure is listed";
    std::optional<double> kneeX;
    for (const auto& [pic, rest] : ListedOfKind("Knee")) {
        std::istringstream in(rest);
        double x = 0, y = 0, ground = 0;
        int figure = -1;
        if (pic == picture && in >> x >> y >> ground >> figure && figure == nelt) kneeX = x;
    }
    ASSERT_TRUE(kneeX) << "he kneels";
    // His raised hand, the higher of his two, holds the face.
    const auto hands = ListedHands().at(picture);
    const auto arms = ListedArms().at(picture);
    ASSERT_EQ(hands.size(), arms.size());
    std::optional<size_t> raised;
    for (size_t i = 0; i < hands.size(); ++i)
        if (hands[i].figure == nelt && (!raised || hands[i].y < hands[*raised].y)) raised = i;
    ASSERT_TRUE(raised) << "his hands are listed";
    const ListedHand& hand = hands[*raised];
    const double towards = hand.x < *kneeX ? -1 : 1;
    EXPECT_GE(towards * (him->headX - *kneeX), him->headR)
        << "his head at x " << him->headX << " stands over the knee at x " << *kneeX << ": he kneels upright";
    const double handPixels = arms[*raised][6], handShown = arms[*raised][7];
    EXPECT_GE(handPixels, 4) << "the hand that holds the face paints nothing";
    EXPECT_GE(handShown, kHandShows) << "the face covers the hand that holds it: " << static_cast<int>(handShown * 100)
                                     << "% of it shows";
}

// A posed arm as the listing gives it, beside its hand: where its hand
// lies, how much of its sleeve and hand the finished picture shows, what
// the pose puts in the hand, whether its figure sits, how many pixels of
// its own figure (not this arm) lie just round the hand, and how far the
// hand stops above its figure's soles.
struct PosedArm {
    ListedHand hand;
    double sleevePixels = 0, sleeveShown = 0, handPixels = 0, handShown = 0;
    std::string hold;
    bool sits = false;
    double bodyTouch = 0, overGround = 999;
};

std::map<std::string, std::vector<PosedArm>> PosedArms() {
    const std::map<std::string, std::vector<ListedHand>> hands = ListedHands();
    std::map<std::string, std::vector<PosedArm>> out;
    for (const ListedLine& l : ListedLines("Arm")) {
        std::istringstream in(l.numbers);
        PosedArm a;
        double ex = 0, ey = 0, wx = 0, wy = 0, underHead = 0;
        int sits = 0;
        EXPECT_TRUE(in >> ex >> ey >> wx >> wy >> a.sleevePixels >> a.sleeveShown >> a.handPixels >> a.handShown >>
                    underHead >> a.hold >> sits >> a.bodyTouch >> a.overGround)
            << l.picture << ":" << l.numbers;
        a.sits = sits != 0;
        const auto it = hands.find(l.picture);
        if (it != hands.end() && l.index < static_cast<int>(it->second.size())) a.hand = it->second[static_cast<size_t>(l.index)];
        out[l.picture].push_back(a);
    }
    return out;
}

// What a resting hand may lie on: its own body, lap or other arm (a few
// pixels of them round it), the ground its figure sits on (its lowest
// point no more than a few pixels above the soles), or a thing the pose
// puts in it.
constexpr double kTouching = 6;  // pixels of the figure round the hand
constexpr double kOnTheGround = 3;
const std::set<std::string> kThingsHeld = {"Rune", "Lantern", "Book", "Letter", "Staff", "Mask"};
bool HandRests(const PosedArm& a) {
    return a.bodyTouch >= kTouching || a.overGround <= kOnTheGround || kThingsHeld.count(a.hold);
}

TEST(StoryHands, RestingSeesAHandOnTheLapOrTheGroundAndNotOneInTheAir) {
    struct Case {
        const char* what;
        double bodyTouch, overGround;
        const char* hold;
        bool rests;
    } cases[] = {
        {"in the lap", 20, 30, "None", true},
        {"flat on the grass beside her", 0, 1, "None", true},
        {"round a lantern's bail", 0, 40, "Lantern", true},
        {"held out at the chest, open", 0, 40, "Open", false},
        {"hanging off a stiff arm, brushing one pixel of skirt", 2, 12, "None", false},
    };
    for (const Case& c : cases) {
        PosedArm a;
        a.bodyTouch = c.bodyTouch, a.overGround = c.overGround, a.hold = c.hold;
        EXPECT_EQ(HandRests(a), c.rests) << c.what;
    }
}

// A figure sitting on the ground, asleep or at rest, lets its hands rest:
// on its body or lap, on the ground, or round a thing it holds, never held
// out in the air. A sleeper's arm stuck out stiffly with the hand hanging
// beside the skirt, or held straight out at the chest, reads as a doll's.
TEST(StoryHands, EverySittingFiguresHandRestsOnSomething) {
    int judged = 0;
    for (const auto& [picture, arms] : PosedArms())
        for (const PosedArm& a : arms) {
            if (!a.sits) continue;
            ++judged;
            EXPECT_TRUE(HandRests(a)) << picture << ": the hand at " << static_cast<int>(a.hand.x) << ", "
                                      << static_cast<int>(a.hand.y) << " of sitting figure " << a.hand.figure
                                      << " hangs in the air (" << a.bodyTouch << " px of its body round it, "
                                      << a.overGround << " px over its soles, holding " << a.hold << ")";
        }
    EXPECT_GE(judged, 6) << "the shepherds asleep on the downs and at dusk";
}

// A thing a figure does not draw itself but holds (a sack of letters, a
// rune in a palm) is held by a hand the picture shows, touching it: a
// sleeve ending in a rounded stump beside a floating rune holds nothing.
TEST(StoryHands, EveryHeldThingIsInAHandThePictureShows) {
    constexpr double kHandShows = 0.5, kFew = 3;
    const auto arms = PosedArms();
    int held = 0;
    for (const auto& [picture, things] : NamedBoxesOfKind("Held")) {
        const auto it = arms.find(picture);
        for (const auto& [what, b] : things) {
            ++held;
            double nearest = 1e9;
            if (it != arms.end())
                for (const PosedArm& a : it->second)
                    if (a.handShown >= kHandShows && a.handPixels >= 4)
                        nearest = std::min(nearest, GapToHand(a.hand.x, a.hand.y, a.hand.r, {b[0], b[1], b[2], b[3], 0}));
            EXPECT_LE(nearest, kFew) << picture << ": the " << what << " at " << b[0] << "-" << b[2] << ", " << b[1]
                                     << "-" << b[3] << " is in no hand the picture shows (nearest " << nearest << " px)";
        }
    }
    EXPECT_GE(held, 2) << "the sack of letters, the star cooling in a palm";
}

// The things of the pictures the words may put a hand on, by picture and
// by what the table below calls them: "sphere", a held thing by its name
// ("sack"), "lantern" (its glass and the bail up to the fist that carries
// it), and "hand of KIND" (a person's hands).
std::map<std::string, std::map<std::string, std::vector<Reachable>>> ThingsToReach(
    const std::map<std::string, std::vector<ListedHand>>& hands,
    const std::map<std::string, std::map<std::string, std::vector<int>>>& cast) {
    std::map<std::string, std::map<std::string, std::vector<Reachable>>> out;
    for (const auto& [picture, spheres] : ListedSpots("Sphere"))
        for (const auto& [x, y, r] : spheres) out[picture]["sphere"].push_back({x, y, x, y, r});
    for (const auto& [picture, numbers] : ListedOfKind("HeldLantern")) {
        std::istringstream in(numbers);
        double x = 0, y = 0, half = 0;
        size_t hand = 0;
        EXPECT_TRUE(in >> x >> y >> half >> hand) << picture << ":" << numbers;
        const auto it = hands.find(picture);
        const double top = it != hands.end() && hand < it->second.size() ? std::min(y, it->second[hand].y) : y;
        out[picture]["lantern"].push_back({x - half, top, x + half, y + 2 * half, 0});
    }
    for (const auto& [picture, people] : cast) {
        const auto it = hands.find(picture);
        if (it == hands.end()) continue;
        for (const auto& [kind, figures] : people)
            for (const ListedHand& h : it->second)
                if (std::count(figures.begin(), figures.end(), h.figure))
                    out[picture]["hand of " + kind].push_back({h.x, h.y, h.x, h.y, h.r});
    }
    for (const auto& [picture, things] : NamedBoxesOfKind("Held"))
        for (const auto& [what, b] : things) out[picture][what].push_back({b[0], b[1], b[2], b[3], 0});
    return out;
}

// Every page whose words have a hand word in them is judged here or left
// out here, with the thing the words mean and why.
struct HandOnThing {
    const char* phrase;  // says which page
    const char* who;     // the person whose hand it is; nullptr: left out
    const char* thing;   // what the hand reaches, or why the page is left out
};
const HandOnThing kHandsOnThings[] = {
    {"Nelt laughs and taps the magic spheres", "Keeper", "sphere"},
    {"You hold up the sack of letters", "Apprentice", "sack"},
    {"Nelt squeezes your hand", "Keeper", "hand of Apprentice"},
    {"Nelt gives you his lantern", "Keeper", "lantern"},
    {"Nelt gives you his lantern", "Apprentice", "lantern"},
    {"Nelt turns its broken face in his hands", nullptr, "the face rests on his palm as his own figure paints it"},
    {"Caldrin kneels and opens a letter", nullptr, "his hands are painted on the letter's edges with the letter"},
    {"Mirelle points at the great clock", nullptr, "she points across the harbour: an aim, not a touch"},
    {"Its hands froze at midnight", nullptr, "the clock's hands"},
    {"\"Take care, apprentice.", nullptr, "a warning, nothing taken"},
    {"as you take the north road", nullptr, "a road taken"},
    {"the Lantern Steppe opens", nullptr, "the land opens"},
    {"warm as a kind hand", nullptr, "a likeness"},
    {"a fire is laid in a hut", nullptr, "laid before the page, by no one in it"},
    {"You took your time", nullptr, "time taken"},
    {"He shows you a sack of letters frozen", nullptr, "shown, not held: the sack stands frozen in its ice"},
    {"The Stonesleep held her letters back", nullptr, "the Stonesleep, no hand"},
    {"the snow gives way to a quiet", nullptr, "the snow gives way"},
    {"waiting for your hand", nullptr, "not yet reached"},
    {"they will show you the way", nullptr, "a way shown"},
    {"The road reaches the Mistral Coast", nullptr, "a road reaching"},
};

// Every page whose words tell of a hand, or of a hand's deed, is in the
// table: a new page that puts a hand on a thing is judged, or left out on
// purpose.
TEST_F(StoryArt, EveryPageThatSpeaksOfAHandIsInTheTable) {
    static const std::set<std::string> kHandWords = {
        "tap",   "taps",  "touch", "touches", "hold", "holds", "held",    "hand",     "hands", "give",  "gives",
        "gave",  "point", "points", "squeeze", "squeezes", "open", "opens", "lay", "lays", "laid",  "grip",
        "grips", "take",  "takes", "took",    "show", "shows", "reach",   "reaches",  "offers", "carries", "lifts"};
    int spoken = 0;
    for (const auto& [picture, text] : PicturesAndWords()) {
        std::string word, lower;
        bool speaks = false;
        for (const char ch : text + " ") {
            if (std::isalpha(static_cast<unsigned char>(ch))) {
                word += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                continue;
            }
            speaks = speaks || kHandWords.count(word);
            word.clear();
        }
        if (!speaks) continue;
        ++spoken;
        const auto says = [&text = text](const HandOnThing& h) { return text.find(h.phrase) != std::string::npos; };
        const bool listed = std::any_of(std::begin(kHandsOnThings), std::end(kHandsOnThings), says);
        EXPECT_TRUE(listed) << picture << ": the words speak of a hand, and the table neither judges nor leaves out"
                            << text;
    }
    EXPECT_GE(spoken, 18);
}

TEST_F(StoryArt, AHandTheWordsPutOnAThingReachesIt) {
    constexpr double kFew = 3;  // pixels from the hand's rim to the thing, at most
    const auto hands = ListedHands();
    const auto cast = CastFigures();
    const auto things = ThingsToReach(hands, cast);
    const auto pages = PicturesAndWords();
    int judged = 0;
    for (const HandOnThing& h : kHandsOnThings) {
        const auto page = std::find_if(pages.begin(), pages.end(), [&h](const auto& pw) {
            return pw.second.find(h.phrase) != std::string::npos;
        });
        EXPECT_TRUE(page != pages.end()) << "no page says \"" << h.phrase << "\"";
        if (!h.who || page == pages.end()) continue;
        const std::string& picture = page->first;
        SCOPED_TRACE(picture + ": \"" + h.phrase + "\"");
        const auto here = things.find(picture);
        ASSERT_TRUE(here != things.end() && here->second.count(h.thing)) << "the listing shows no " << h.thing;
        const std::string hand = std::string("hand of ") + h.who;
        ASSERT_TRUE(here->second.count(hand)) << "no hand of the " << h.who << " in the picture";
        double nearest = 1e9;
        std::string at;
        for (const Reachable& by : here->second.at(hand))
            for (const Reachable& t : here->second.at(h.thing)) {
                const double gap = GapToHand(by.x0, by.y0, by.r, t);
                if (gap >= nearest) continue;
                nearest = gap;
                at = std::to_string(static_cast<int>(by.x0)) + "," + std::to_string(static_cast<int>(by.y0));
            }
        ++judged;
        EXPECT_LE(nearest, kFew) << "the " << h.who << "'s nearest hand (at " << at << ") stops " << nearest
                                 << " px short of the " << h.thing;
    }
    EXPECT_GE(judged, 5);
}

// The sun's or moon's disc of each picture whose sky shows one: middle and
// radius.
std::map<std::string, std::array<double, 3>> SkyDiscs() {
    std::map<std::string, std::array<double, 3>> out;
    for (const auto& [picture, rest] : ListedOfKind("SkyDisc")) {
        std::istringstream in(rest);
        std::string what;
        std::array<double, 3> d{};
        if (in >> what >> d[0] >> d[1] >> d[2]) out[picture] = d;
        else ADD_FAILURE() << "SkyDisc line unread: " << picture << ":" << rest;
    }
    return out;
}

// No sphere or rune disc lies over the sun's or moon's disc: the disc's rim
// peeping out behind a sphere reads as a crescent moon, and the two as one
// muddled shape.
TEST(StoryApart, NoSphereOrRuneCoversTheSkysDisc) {
    auto things = RuneDiscs();
    for (const auto& [picture, spheres] : ListedSpots("Sphere"))
        for (const auto& s : spheres) things[picture].push_back(s);
    const auto discs = SkyDiscs();
    int judged = 0;
    for (const auto& [picture, disc] : discs) {
        const auto it = things.find(picture);
        if (it == things.end()) continue;
        for (const auto& t : it->second) {
            ++judged;
            EXPECT_FALSE(DiscsMeet(t, disc)) << picture << ": the sphere or rune at " << t[0] << "," << t[1] << " (r "
                                             << t[2] << ") lies over the sky's disc at " << disc[0] << "," << disc[1]
                                             << " (r " << disc[2] << ")";
        }
    }
    EXPECT_GE(discs.size(), 30u) << "the pictures whose sky shows the sun or the moon";
    EXPECT_GE(judged, 40);
}

// ---- lights held, huts behind ice --------------------------------------------------------------
// A light a figure holds, as the listing gives it: a staff's gem as the box
// round its disc, a lantern as the box from its cap's peak down its glass,
// nearly three times as tall as the cap is half wide; and the index of the
// figure holding it (a lantern's through the hand that holds it).
struct HeldLight {
    std::string picture, what;
    std::array<double, 4> box{};
    int figure = -1;
};

std::vector<HeldLight> HeldLights() {
    std::vector<HeldLight> out;
    for (const auto& [picture, numbers] : ListedOfKind("Gem")) {
        std::istringstream in(numbers);
        double x = 0, y = 0, r = 0;
        int by = -1;
        if (in >> x >> y >> r >> by) out.push_back({picture, "gem", {x - r, y - r, x + r, y + r}, by});
    }
    std::map<std::pair<std::string, int>, int> handOf;
    for (const ListedLine& l : ListedLines("Hand")) {
        std::istringstream in(l.numbers);
        double x = 0, y = 0, r = 0;
        int by = -1;
        if (in >> x >> y >> r >> by) handOf[{l.picture, l.index}] = by;
    }
    for (const auto& [picture, numbers] : ListedOfKind("HeldLantern")) {
        std::istringstream in(numbers);
        double x = 0, y = 0, r = 0;
        int hand = -1;
        if (in >> x >> y >> r >> hand && handOf.count({picture, hand}))
            out.push_back({picture, "lantern", {x - r, y, x + r, y + 2.85 * r}, handOf[{picture, hand}]});
    }
    return out;
}

// What a held light is seen against, within `gap` pixels round it: the
// standing stones whose boxes come that near, and the pixels of figures
// painted before its bearer (so drawn behind it) that still show there.
struct Against {
    int stones = 0, figurePixels = 0;
};

Against AgainstOf(const HeldLight& light, double gap, const std::vector<Prop>& props, const std::vector<StoryFigure>& figures) {
    Against a;
    const std::array<double, 4> near{light.box[0] - gap, light.box[1] - gap, light.box[2] + gap, light.box[3] + gap};
    for (const Prop& p : props)
        if (p.kind == "stone" && SharedArea(near, {p.left, p.top, p.right, p.foot}, 0) > 0) ++a.stones;
    for (const StoryFigure& f : figures) {
        if (f.picture != light.picture || f.index >= light.figure) continue;
        for (const auto& [x, y] : f.footprint)
            if (x + 1 > near[0] && x < near[2] && y + 1 > near[1] && y < near[3] && !f.hidden.count({x, y})) ++a.figurePixels;
    }
    return a;
}

TEST(StoryLights, AgainstSeesAStoneOrAFigureBehindTheLightAndLetsOneInFrontOrAsideBy) {
    const HeldLight gem{"p", "gem", {100, 100, 120, 120}, 2};
    const std::vector<Prop> stones = {{"stone", 95, 40, 125, 98}, {"stone", 140, 40, 170, 130}, {"post", 100, 60, 104, 130}};
    EXPECT_EQ(AgainstOf(gem, 3, stones, {}).stones, 1) << "the stone whose foot the gem sits at, and not the one aside nor the post";
    EXPECT_EQ(AgainstOf(gem, 1, stones, {}).stones, 0) << "two pixels of sky between them";
    StoryFigure behind = MadeUpFigure(130, 80, 8, Block(118, 90, 140, 140)), front = behind, covered = behind;
    behind.picture = front.picture = covered.picture = "p";
    behind.index = 1, front.index = 3, covered.index = 0;
    covered.hidden = covered.footprint;
    EXPECT_GT(AgainstOf(gem, 3, {}, {behind}).figurePixels, 0) << "a figure painted before the bearer";
    EXPECT_EQ(AgainstOf(gem, 3, {}, {front}).figurePixels, 0) << "one painted after it stands in front";
    EXPECT_EQ(AgainstOf(gem, 3, {}, {covered}).figurePixels, 0) << "one wholly covered shows nothing there";
}

// A light a figure holds (a staff's gem, a lantern) stands clear, a few
// pixels of sky or ground round it, of every standing stone and of every
// figure drawn behind it: the gem of Nelt's staff at the festival sat at
// the foot of a far standing stone and read as a lamp set on it.
TEST(StoryLights, EveryHeldLightStandsClearOfTheStonesAndFiguresBehindIt) {
    constexpr double kClear = 3;
    const std::map<std::string, std::vector<Prop>> props = StoryProps();
    const std::vector<StoryFigure> figures = StoryFigures();
    int gems = 0, lanterns = 0;
    for (const HeldLight& light : HeldLights()) {
        (light.what == "gem" ? gems : lanterns) += 1;
        const auto it = props.find(light.picture);
        const Against a = AgainstOf(light, kClear, it == props.end() ? std::vector<Prop>{} : it->second, figures);
        EXPECT_EQ(a.stones, 0) << light.picture << ": the " << light.what << " at " << light.box[0] << "-" << light.box[2]
                               << ", " << light.box[1] << "-" << light.box[3] << " stands against a standing stone";
        EXPECT_EQ(a.figurePixels, 0) << light.picture << ": the " << light.what << " at " << light.box[0] << "-"
                                     << light.box[2] << ", " << light.box[1] << "-" << light.box[3] << " stands against "
                                     << a.figurePixels << " pixels of a figure behind it";
    }
    EXPECT_GE(gems, 20) << "Nelt's staff through the tale";
    EXPECT_GE(lanterns, 9) << "Nelt's lantern through the tale";
}

// The luminance step at a thing's outline: the middle luminance of its box
// (two pixels in, below its top quarter, where a roof may stand) against
// that of a band five pixels wide down each of its sides, three pixels out;
// the stronger side's. A hut seen plainly through clear ice steps from the
// hollow beside it by far more than one whose shape the ice washes out.
double OutlineStep(const plat::PixmapPtr& pic, const std::array<double, 4>& box) {
    std::vector<double> inside, left, right;
    const int x0 = static_cast<int>(box[0]), x1 = static_cast<int>(box[2]), y1 = static_cast<int>(box[3]);
    const int y0 = static_cast<int>(box[1] + (box[3] - box[1]) / 4);
    for (int y = y0; y < y1 - 2; ++y)
        for (int x = x0 - 8; x < x1 + 8; ++x) {
            if (x < 0 || y < 0 || x >= pic->width || y >= pic->height) continue;
            const uint32_t px = plat::ReadPixel(pic, x, y);
            const double lum = 0.3 * ((px >> 16) & 0xFF) + 0.59 * ((px >> 8) & 0xFF) + 0.11 * (px & 0xFF);
            if (x >= x0 + 2 && x < x1 - 2) inside.push_back(lum);
            else if (x < x0 - 3) left.push_back(lum);
            else if (x >= x1 + 3) right.push_back(lum);
        }
    const auto middle = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    if (inside.empty() || left.empty() || right.empty()) return 0;
    const double in = middle(inside);
    return std::max(std::fabs(in - middle(left)), std::fabs(in - middle(right)));
}

TEST(StoryLight, OutlineStepSeesAShapeThroughClearIceAndNotOneWashedOut) {
    // A 40 px hut on a dark hollow, under ice that lets it show, then under
    // ice that paints both alike.
    auto scene = [](uint32_t hut, uint32_t hollow) {
        plat::PixmapPtr p = plat::CreatePixmap(100, 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) plat::WritePixel(p, x, y, x >= 30 && x < 70 && y >= 40 && y < 80 ? hut : hollow);
        return p;
    };
    EXPECT_GT(OutlineStep(scene(0xffc8c0b0u, 0xff302c38u), {30, 40, 70, 80}), 100);
    EXPECT_LT(OutlineStep(scene(0xffb8d0e0u, 0xffa8c8e0u), {30, 40, 70, 80}), 15);
}

// The hut behind the frozen waterfall, where a fire waits for a spark,
// reads through the ice: its listed walls step plainly from the ice and
// the hollow round them. Under a curtain of columns and milky ice it showed
// only as a faint shape (39).
TEST_F(StoryArt, TheHutBehindTheFrozenFallReadsThroughTheIce) {
    constexpr double kPlain = 55;
    std::string path;
    const plat::PixmapPtr pic = PictureOfPage("Behind a frozen waterfall a fire is laid in a hut", path);
    ASSERT_TRUE(pic);
    const NamedBoxes hearths = NamedBoxesOfKind("Hearth");
    int judged = 0;
    for (const auto& [what, b] : hearths.count(path) ? hearths.at(path) : NamedBoxes::mapped_type{}) {
        if (what != "hut") continue;
        ++judged;
        const double step = OutlineStep(pic, b);
        std::printf("%s: the hut's walls step %.0f from the ice round them\n", path.c_str(), step);
        EXPECT_GE(step, kPlain) << path << ": the hut at " << b[0] << "-" << b[2] << ", " << b[1] << "-" << b[3]
                                << " hardly shows through the ice";
    }
    EXPECT_EQ(judged, 1) << path << ": the hut is not listed";
}

}  // namespace
