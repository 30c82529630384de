// The built pictures measured where the screens draw them: the map's title
// row against its buttons, the board selector's list captions against the
// tick, the runes caption against its digits, the gallery's buttons against
// the frame and its window's glass, the greeting inside its banner, and two
// letters whose shape decides whether a word reads right.
//
// Positions come from the game's own objects (laid out by their own code, or
// read back from the headless draw recorder); pixels come from the game
// folder the build makes.
//
// Index: helpers · map title row · board selector · runes caption · gallery
//        buttons · gallery glass · greeting · menu panels · hiscores · lettering
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "art_test_util.h"
#include "board/board.h"
#include "core/globals.h"
#include "core/prefs.h"
#include "level/bosses.h"
#include "level/level.h"
#include "level/points.h"
#include "level/sequencer.h"
#include "map/map_core.h"
#include "modes/popup.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/testing.h"
#include "pieces/rune.h"
#include "profiles/profile_links.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_screen.h"
#include "puzzle/puzzle_manager.h"
#include "ring/ring_game.h"
#include "screens/gallery.h"
#include "screens/loading.h"
#include "screens/options_window.h"
#include "screens/options_window_pages.h"
#include "screens/slides.h"
#include "story/tutorial.h"
#include "title/hiscores_screen.h"
#include "ui/button_image.h"
#include "ui/dim.h"
#include "ui/font.h"
#include "ui/frame.h"
#include "ui/menu.h"
#include "ui/text.h"
#include "support/layout_check.h"
#include "support/play_world.h"
#include "support/scroll_text.h"

namespace pt = plat::testing;

namespace {

// ---- helpers ----------------------------------------------------------------------------
struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive; empty when x1 < x0
    bool Empty() const { return x1 < x0; }
};

int Alpha(const plat::PixmapPtr& p, int x, int y) { return static_cast<int>(plat::ReadPixel(p, x, y) >> 24); }

// Where a picture (or one cell of it) has ink at least this opaque.
Box InkBox(const plat::PixmapPtr& p, int minAlpha, int cx = 0, int cy = 0, int cw = -1, int ch = -1) {
    if (cw < 0) cw = p->width;
    if (ch < 0) ch = p->height;
    Box b{cw, ch, -1, -1};
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
            if (Alpha(p, cx + x, cy + y) >= minAlpha) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    if (b.x1 < 0) return Box{};
    return b;
}

// The bright fill of lettering (gold or white), not its dark outline or shadow.
bool Body(const plat::PixmapPtr& p, int x, int y) {
    const uint32_t c = plat::ReadPixel(p, x, y);
    return (c >> 24) >= 200 && ((c >> 16) & 255) >= 110;
}

// The row most columns of a glyph run stand on: the bottom of their fill,
// taken column by column, its most common value. Round bellies and points
// that dip under the line are outvoted by the flat feet.
int StandingRow(const plat::PixmapPtr& p, int cx, int cy, int cw, int ch) {
    std::vector<int> votes(static_cast<size_t>(ch), 0);
    for (int x = 0; x < cw; ++x)
        for (int y = ch - 1; y >= 0; --y)
            if (Body(p, cx + x, cy + y)) {
                ++votes[static_cast<size_t>(y)];
                break;
            }
    return static_cast<int>(std::max_element(votes.begin(), votes.end()) - votes.begin());
}

// Of a picture's lettering fill: how many pixels, and the share whose blue
// comes within `margin` of their red (cream or silver, where gold's red
// runs far ahead).
struct FillShare {
    int body = 0;
    double pale = 0;
};
FillShare PaleFill(const plat::PixmapPtr& p, int margin) {
    int body = 0, pale = 0;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x)
            if (Body(p, x, y)) {
                ++body;
                const uint32_t c = plat::ReadPixel(p, x, y);
                pale += static_cast<int>(c & 255) >= static_cast<int>((c >> 16) & 255) - margin;
            }
    return {body, body ? static_cast<double>(pale) / body : 0.0};
}

// Runs of columns with body ink within one cell: the letters, as far as
// they stand apart.
std::vector<Box> Letters(const plat::PixmapPtr& p, int cx, int cw) {
    std::vector<Box> out;
    int start = -1;
    for (int x = 0; x <= cw; ++x) {
        bool inked = false;
        for (int y = 0; x < cw && y < p->height && !inked; ++y) inked = Body(p, cx + x, y);
        if (inked && start < 0) start = x;
        if (!inked && start >= 0) {
            Box b{start, p->height, x - 1, -1};
            for (int y = 0; y < p->height; ++y)
                for (int xx = start; xx < x; ++xx)
                    if (Body(p, cx + xx, y)) {
                        b.y0 = std::min(b.y0, y);
                        b.y1 = std::max(b.y1, y);
                    }
            out.push_back(b);
            start = -1;
        }
    }
    return out;
}

// The screen rectangle an image draw covered, from the four corners the
// headless recorder keeps.
struct Rect {
    float x0, y0, x1, y1;
};
bool DrawnRect(const plat::ImagePtr& img, Rect& r) {
    for (const pt::DrawCall& c : pt::DrawCalls()) {
        if (c.kind != pt::DrawCall::IMAGE || c.image != img.get() || c.xy.size() < 8) continue;
        const quill_test::layout::Rect k = quill_test::layout::Covered(c);
        r = {k.x0, k.y0, k.x1, k.y1};
        return true;
    }
    return false;
}

// The headless display, working in the built game folder, with the two
// bitmap fonts start-up loads.
class ArtLayout : public InGameFolder {
protected:
    void SetUp() override {
        InGameFolder::SetUp();
        if (HasFatalFailure()) return;
        fonts[0] = CreateFont(std::string("gfx/fonts/alfabet-maly.png"),
                              "abcdefghijklmnopqrstuvwxyz,.?-!#$*&@%()<>{}'1234567890", 30.0f, 0);
        fonts[1] = CreateFont(std::string("gfx/fonts/small-letters3.png"), "abcdefghijklmnopqrstuvwxyz0123456789",
                              32.0f, 3);
        ASSERT_TRUE(fonts[0] && fonts[1]);
        quill_test::MakePlayWorld();
    }
    // The menu window with its pictures and the selector's panel, which the
    // title screen's loader hands it at start-up.
    static void LoadTheMenuWindow() {
        optionsWindow = std::make_shared<TOptionsWindow>();
        optionsWindow->loadGfx();
        optionsWindow->selectorBg = plat::LoadImage("gfx/gui/pod-selector.png", -1);
    }
    void TearDown() override {
        map.reset();
        optionsWindow.reset();
        profileLoader.reset();
        profileLinks = TProfileLinks{};
        tutorial.reset();
        quill_test::DropPlayWorld();
        fonts[0].reset();
        fonts[1].reset();
        InGameFolder::TearDown();
    }
};

// ---- map title row ------------------------------------------------------------------------
// "Level N of M" is laid out around x 392 on the row of the map's two
// buttons; for every number the quest can show, its ink stays off both.
TEST_F(ArtLayout, MapTitleRowClearsTheMapButtonsForEveryLevel) {
    sequencer = std::make_shared<TLevelSequencer>();
    sequencer->Start(0);
    ASSERT_GT(sequencer->lastLevel, 0) << "the quest sequence";
    map = std::make_shared<TMapCore>();
    map->LoadPictures();
    const TButtonPtr menuButton = map->menu->GetItem(TMapCore::kMenuButton);
    const TButtonPtr playButton = map->menu->GetItem(TMapCore::kPlayButton);
    ASSERT_TRUE(menuButton && playButton && map->labels[0] && map->labels[1]);
    const plat::PixmapPtr level = Pixels("gfx/mapa/level.png");
    ASSERT_TRUE(level);
    const Box levelInk = InkBox(level, 32);
    ASSERT_FALSE(levelInk.Empty());

    // Counted from 1: levels 1 to lastLevel + 1 of lastLevel + 1.
    const int count = sequencer->lastLevel + 1;
    map->labels[1]->text = std::to_string(count);
    std::string intoMenu, intoPlay;
    for (int n = 1; n <= count; ++n) {
        map->labels[0]->text = std::to_string(n);
        map->LayOutTitleRow();
        const float rowLeft = static_cast<float>(map->titlePositions[0] + levelInk.x0);
        const float rowRight = map->labels[1]->dim->x + map->labels[1]->Width();
        if (rowLeft <= menuButton->area->Right() + 1) intoMenu += " " + std::to_string(n);
        if (rowRight >= playButton->area->Left() - 1) intoPlay += " " + std::to_string(n);
    }
    EXPECT_EQ(intoMenu, "") << "levels whose row runs into the menu button (right edge "
                            << menuButton->area->Right() << ")";
    EXPECT_EQ(intoPlay, "") << "levels whose row runs into the play button (left edge " << playButton->area->Left()
                            << ")";
    // Once the quest is complete its words stand in the row's place.
    ASSERT_TRUE(map->completeImage);
    const plat::PixmapPtr complete = Pixels(TMapCore::kCompleteFile);
    ASSERT_TRUE(complete);
    const Box completeInk = InkBox(complete, 32);
    const float completeLeft = 392.0f - static_cast<float>(complete->width / 2);
    EXPECT_GT(completeLeft + static_cast<float>(completeInk.x0), menuButton->area->Right() + 1);
    EXPECT_LT(completeLeft + static_cast<float>(completeInk.x1), playButton->area->Left() - 1);
}

// The ring game shows the map's menu button too, centred over its progress
// bar (drawn full here).
TEST_F(ArtLayout, MenuButtonSitsCentredOverTheRingBar) {
    // Not loaded: the button takes its picture from the file.
    map = std::make_shared<TMapCore>();
    points = std::make_shared<TPointsManager>();
    TRingGame ring;
    ring.loadGfx();
    ASSERT_TRUE(ring.barImage && ring.menuButton && ring.menuButton->image);
    ring.progress = 1.0f;
    pt::ClearDrawCalls();
    ring.Draw(1);
    Rect bar{}, button{};
    ASSERT_TRUE(DrawnRect(ring.barImage, bar)) << "the bar was drawn";
    ASSERT_TRUE(DrawnRect(ring.menuButton->image, button)) << "the button was drawn";
    EXPECT_NEAR((button.x0 + button.x1) / 2, (bar.x0 + bar.x1) / 2, 1.0f)
        << "button " << button.x0 << ".." << button.x1 << ", bar " << bar.x0 << ".." << bar.x1;
    EXPECT_GE(button.y0, bar.y1) << "the button hangs below the bar";
}

// ---- board selector -----------------------------------------------------------------------
// The level-list captions zoom under the pointer; the tick beside the chosen
// list must still stand clear of the zoomed caption.
TEST_F(ArtLayout, LevelListCaptionsClearTheTickUnderTheHoverZoom) {
    optionsWindow = std::make_shared<TOptionsWindow>();
    optionsWindow->loadGfx();
    ASSERT_TRUE(optionsWindow->listMark);
    optionsWindow->state = kMenuSelector;
    optionsWindow->alpha = 1.0f;
    pt::ClearDrawCalls();
    optionsWindow->Draw();
    Rect tick{};
    ASSERT_TRUE(DrawnRect(optionsWindow->listMark, tick)) << "the tick was drawn";
    const plat::PixmapPtr tickPixels = Pixels("gfx/gui/ptaszek_01.png");
    ASSERT_TRUE(tickPixels);
    const float tickLeft = tick.x0 + static_cast<float>(InkBox(tickPixels, 32).x0);

    const menu_pages::MenuPage* page = menu_pages::Page(kMenuSelector);
    ASSERT_TRUE(page);
    const struct {
        int code;
        const char* file;
    } kLists[] = {{74, "gfx/fonts/menu-quest-lvl.png"},
                  {75, "gfx/fonts/menu-timed-lvl.png"},
                  {76, "gfx/fonts/menu-endless-lvl.png"}};
    for (const auto& list : kLists) {
        const auto it = std::find_if(page->buttons.begin(), page->buttons.end(),
                                     [&](const menu_pages::PageButton& b) { return b.code == list.code; });
        ASSERT_NE(it, page->buttons.end()) << list.code;
        const plat::PixmapPtr caption = Pixels(list.file);
        ASSERT_TRUE(caption);
        const Box ink = InkBox(caption, 32);
        // Centred on the button's spot and scaled about it.
        const float half = static_cast<float>(caption->width) / 2;
        const float right = static_cast<float>(it->x) + (static_cast<float>(ink.x1 + 1) - half) * TImageButton::kZoomMax;
        EXPECT_LT(right, tickLeft - 2) << list.file << " zoomed reaches x " << right << ", the tick starts at "
                                       << tickLeft;
    }
}

// The two gold rules of the selector's panel part "Play", the list names
// and "Choose a board": each stands in the gap between the captions it
// parts, the list names taken at their zoom under the pointer.
TEST_F(ArtLayout, SelectorRulesRunBetweenItsCaptions) {
    LoadTheMenuWindow();
    const plat::PixmapPtr panel = Pixels("gfx/gui/pod-selector.png");
    const plat::PixmapPtr choose = Pixels("gfx/fonts/download4.png");
    ASSERT_TRUE(optionsWindow->selectorBg && panel && choose);
    optionsWindow->x = kMenuWindowX;
    optionsWindow->y = kMenuWindowY;
    optionsWindow->state = kMenuSelector;
    optionsWindow->alpha = 1.0f;
    pt::ClearDrawCalls();
    optionsWindow->Draw();
    Rect drawn{};
    ASSERT_TRUE(DrawnRect(optionsWindow->selectorBg, drawn)) << "the panel was drawn";

    // Rows of the panel's left column, between its rune bands, that run
    // warmer than the velvet a few rows above and below them most of the
    // way across: a faint gold line over navy.
    auto warmth = [&](int x, int y) {
        const uint32_t c = plat::ReadPixel(panel, x, y);
        return static_cast<int>((c >> 16) & 255) - static_cast<int>(c & 255);
    };
    std::vector<float> rules;
    for (int y = 60; y < 300; ++y) {
        int gold = 0;
        for (int x = 60; x < 220; ++x)
            gold += warmth(x, y) > warmth(x, y - 3) + 15 && warmth(x, y) > warmth(x, y + 3) + 15;
        if (gold > 100 && (rules.empty() || drawn.y0 + static_cast<float>(y) > rules.back() + 2))
            rules.push_back(drawn.y0 + static_cast<float>(y));
    }
    ASSERT_EQ(rules.size(), 2u) << "two rules on the panel";

    const menu_pages::MenuPage* page = menu_pages::Page(kMenuSelector);
    ASSERT_TRUE(page);
    // A page caption's ink rows on screen, zoomed about its centre.
    auto inkRows = [&](int code, const char* file, float& top, float& bottom) {
        const auto it = std::find_if(page->buttons.begin(), page->buttons.end(),
                                     [&](const menu_pages::PageButton& b) { return b.code == code; });
        ASSERT_NE(it, page->buttons.end()) << code;
        const plat::PixmapPtr pic = Pixels(file);
        ASSERT_TRUE(pic) << file;
        const Box ink = InkBox(pic, 48);
        const float half = static_cast<float>(pic->height) / 2;
        top = static_cast<float>(it->y) + (static_cast<float>(ink.y0) - half) * TImageButton::kZoomMax;
        bottom = static_cast<float>(it->y) + (static_cast<float>(ink.y1 + 1) - half) * TImageButton::kZoomMax;
    };
    float playTop = 0, playBottom = 0, questTop = 0, questBottom = 0, timedTop = 0, timedBottom = 0;
    inkRows(71, "gfx/fonts/menu-play.png", playTop, playBottom);
    inkRows(74, "gfx/fonts/menu-quest-lvl.png", questTop, questBottom);
    inkRows(75, "gfx/fonts/menu-timed-lvl.png", timedTop, timedBottom);
    // A few clear rows either side: a rule that touches the letters reads
    // as underlining them.
    constexpr float kGap = 3;
    EXPECT_LT(playBottom, rules[0] - kGap) << "\"Play\" ends at " << playBottom << ", the upper rule at " << rules[0];
    EXPECT_GT(questTop, rules[0] + kGap) << "the list names start at " << questTop << ", the upper rule at " << rules[0];
    EXPECT_LT(timedBottom, rules[1] - kGap) << "the list names end at " << timedBottom << ", the lower rule at "
                                            << rules[1];
    // "Choose a board" is drawn by the page from its top-left (199, 440).
    const float chooseTop = 440.0f + static_cast<float>(InkBox(choose, 48).y0);
    EXPECT_GT(chooseTop, rules[1] + kGap) << "\"Choose a board\" from y " << chooseTop << ", the rule at " << rules[1];
}

// "Choose a board" is lettered in the page's own gold, as "Play", the list
// names and "Main menu" round it are: a pale legend of another style read
// as a stray widget. Of its lettering's bright fill, as of theirs, hardly a
// pixel has a blue that comes up to its red.
TEST_F(ArtLayout, ChooseABoardIsLetteredInTheMenusGold) {
    // Of the lettering's bright fill, the share of pixels whose red does not
    // outrun their blue.
    auto coolShare = [&](const char* file) {
        const plat::PixmapPtr p = Pixels(file);
        EXPECT_TRUE(p) << file;
        if (!p) return -1.0;
        const FillShare f = PaleFill(p, 0);
        EXPECT_GT(f.body, 100) << file << " has lettering";
        return f.pale;
    };
    for (const char* file : {"gfx/fonts/menu-play.png", "gfx/fonts/menu-quest-lvl.png", "gfx/fonts/menu-timed-lvl.png",
                             "gfx/fonts/menu-endless-lvl.png", "gfx/fonts/menu-main.png", "gfx/fonts/download4.png"})
        EXPECT_LT(coolShare(file), 0.1) << file << " is not in the menus' gold";
}

// In the menus' own lettering: the captions' uncial is heavy, its strokes
// thick for its height, while a plain book serif's hairlines set it apart
// as a stray placeholder. Stroke weight: the mean length of the runs of
// lettering along the rows, over the height the lettering spans.
TEST_F(ArtLayout, ChooseABoardIsLetteredAsHeavilyAsTheMenus) {
    const auto weight = [&](const char* file, int margin) {
        const plat::PixmapPtr p = Pixels(file);
        EXPECT_TRUE(p) << file;
        if (!p) return 0.0;
        int runs = 0, inked = 0, top = p->height, bottom = -1;
        for (int y = 0; y < p->height; ++y) {
            bool in = false;
            for (int x = margin; x < p->width - margin; ++x) {
                const bool body = Body(p, x, y);
                runs += body && !in;
                inked += body;
                in = body;
                if (body) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        EXPECT_GT(runs, 10) << file << " has lettering";
        if (runs == 0) return 0.0;
        return static_cast<double>(inked) / runs / (bottom - top + 1);
    };
    const double legend = weight("gfx/fonts/download4.png", 0);
    for (const char* button : {"gfx/fonts/menu-play.png", "gfx/fonts/menu-quest-lvl.png",
                               "gfx/fonts/menu-timed-lvl.png", "gfx/fonts/menu-endless-lvl.png",
                               "gfx/fonts/menu-main.png"}) {
        const double menu = weight(button, 0);
        EXPECT_GE(legend, 0.75 * menu) << "\"Choose a board\" strokes " << legend << " of its height, " << button
                                       << " " << menu;
    }
}

// And like them it is words on the cloth, on no plate or pill of its own:
// the picture's solid dark (a letter's rim, or a plate round the letters)
// is no more than its bright lettering, as in the menu captions' pictures,
// where a plate behind the words would be several times the letters.
TEST_F(ArtLayout, ChooseABoardIsWordsOnTheClothAsTheMenusAre) {
    for (const char* file : {"gfx/fonts/menu-main.png", "gfx/fonts/menu-play.png", "gfx/fonts/download4.png"}) {
        SCOPED_TRACE(file);
        const plat::PixmapPtr p = Pixels(file);
        ASSERT_TRUE(p);
        int body = 0, dark = 0;
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x) {
                const uint32_t c = plat::ReadPixel(p, x, y);
                const double luma = 0.299 * ((c >> 16) & 255) + 0.587 * ((c >> 8) & 255) + 0.114 * (c & 255);
                body += Body(p, x, y);
                dark += (c >> 24) >= 200 && luma < 60;
            }
        EXPECT_GT(body, 100) << "it has lettering";
        EXPECT_LE(dark, body) << dark << " solid dark pixels to " << body << " of lettering";
    }
}

// ---- runes caption ------------------------------------------------------------------------------
// "N runes" and "N points" float up as one line: the word and the digits
// before it are drawn with their tops on the same y (captions.cpp) and must
// stand on the same row.
TEST_F(ArtLayout, CaptionWordsShareTheDigitsBaseline) {
    const plat::PixmapPtr digits = Pixels("gfx/fonts/CYFRY2.png");
    ASSERT_TRUE(digits);
    const int cell = 32;
    std::vector<int> rows;
    for (int d = 0; d < 10; ++d) rows.push_back(StandingRow(digits, d * cell, 0, cell, cell));
    std::sort(rows.begin(), rows.end());
    const int digitRow = rows[rows.size() / 2];
    for (const char* file : {"gfx/fonts/match.png", "gfx/fonts/points.png"}) {
        const plat::PixmapPtr word = Pixels(file);
        ASSERT_TRUE(word);
        const int wordRow = StandingRow(word, 0, 0, word->width, word->height);
        EXPECT_NEAR(wordRow, digitRow, 1) << file << " stands on row " << wordRow << ", the digits on " << digitRow;
    }
}

// The caption drawer steps through the digits by fixed advances and leaves
// 12 px before the word: figures much slimmer than their steps, or a word
// picture with a wide blank margin, spread "400 points" into "4 0 0   points".
// Measured on the opaque ink (outline included, shadow not), as a player sees
// the letters stand apart on a light board, and on the gold bodies alone, as
// a player sees them over dark runes and wood, where the dark rims between
// two figures melt into the board: a number reads as one word only where the
// gold of neighbouring figures stands no further apart than their two rims.
TEST_F(ArtLayout, CaptionDigitsAndWordsSitCloseTogether) {
    constexpr int kBodyGap = 7;  // two 3-px rims and the anti-aliased pixel between
    const std::array<int, 10> advance = {22, 10, 19, 19, 19, 19, 18, 16, 19, 19};
    const plat::PixmapPtr digits = Pixels("gfx/fonts/CYFRY2.png");
    ASSERT_TRUE(digits);
    std::array<Box, 10> ink, body;
    for (int d = 0; d < 10; ++d) {
        ink[d] = InkBox(digits, 128, d * 32, 0, 32, 32);
        ASSERT_FALSE(ink[d].Empty()) << "digit " << d;
        body[d] = Box{32, 32, -1, -1};
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (Body(digits, d * 32 + x, y)) {
                    body[d].x0 = std::min(body[d].x0, x);
                    body[d].x1 = std::max(body[d].x1, x);
                }
        ASSERT_FALSE(body[d].Empty()) << "digit " << d << " has a gold body";
    }
    for (int d = 0; d < 10; ++d)
        for (int e = 0; e < 10; ++e) {
            const int gap = advance[d] - 1 - ink[d].x1 + ink[e].x0;
            EXPECT_LE(gap, 5) << "between " << d << " and " << e;
            const int bodyGap = advance[d] - 1 - body[d].x1 + body[e].x0;
            EXPECT_LE(bodyGap, kBodyGap) << "gold between " << d << " and " << e;
        }
    for (const char* file : {"gfx/fonts/match.png", "gfx/fonts/points.png"}) {
        const plat::PixmapPtr word = Pixels(file);
        ASSERT_TRUE(word);
        const Box w = InkBox(word, 128);
        ASSERT_FALSE(w.Empty()) << file;
        for (int d = 0; d < 10; ++d) {
            const int gap = advance[d] - 1 - ink[d].x1 + 12 + w.x0;
            EXPECT_LE(gap, 17) << "between " << d << " and " << file;
        }
    }
}

// The floating captions' pictures, each cut into the frames the game draws:
// one frame of a caption, its bright letter fill found from the pixels.
struct FloatingCaption {
    const char* file;
    int frameW;  // 0: the whole picture is one frame
};
const FloatingCaption kFloatingCaptions[] = {
    {"gfx/fonts/CYFRY2.png", 32},       {"gfx/fonts/points.png", 0},         {"gfx/fonts/match.png", 0},
    {"gfx/fonts/combo.png", 256},       {"gfx/fonts/spell-holyfire.png", 0}, {"gfx/fonts/spell-vanish.png", 0},
    {"gfx/fonts/spell-bomb.png", 0},    {"gfx/fonts/spell-drain.png", 0},    {"gfx/fonts/spell-heal.png", 0},
    {"gfx/fonts/spell-teleport.png", 0},
};

struct CaptionFrame {
    plat::PixmapPtr p;
    std::string name;
    int f0 = 0, w = 0, h = 0;
    std::vector<char> fill;
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    uint32_t At(int x, int y) const { return plat::ReadPixel(p, f0 + x, y); }
    bool Fill(int x, int y) const { return Inside(x, y) && fill[static_cast<size_t>(y * w + x)]; }
    // How far the nearest fill pixel lies, within `reach`; past it, 1e9.
    double ToFill(int x, int y, int reach) const {
        double nearest = 1e9;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (Fill(x + dx, y + dy)) nearest = std::min(nearest, std::hypot(dx, dy));
        return nearest;
    }
};

double Luma(uint32_t c) {
    return (0.299 * ((c >> 16) & 255) + 0.587 * ((c >> 8) & 255) + 0.114 * (c & 255)) / 255.0;
}

std::vector<CaptionFrame> FloatingCaptionFrames(const std::function<plat::PixmapPtr(const char*)>& load) {
    std::vector<CaptionFrame> frames;
    for (const FloatingCaption& cap : kFloatingCaptions) {
        const plat::PixmapPtr p = load(cap.file);
        EXPECT_TRUE(p) << cap.file;
        if (!p) continue;
        const int fw = cap.frameW ? cap.frameW : p->width;
        for (int f0 = 0; f0 + fw <= p->width; f0 += fw) {
            CaptionFrame f;
            f.p = p;
            f.name = std::string(cap.file) + " frame from x " + std::to_string(f0);
            f.f0 = f0;
            f.w = fw;
            f.h = p->height;
            f.fill.resize(static_cast<size_t>(f.w) * f.h);
            for (int y = 0; y < f.h; ++y)
                for (int x = 0; x < f.w; ++x) {
                    const uint32_t c = f.At(x, y);
                    f.fill[static_cast<size_t>(y * f.w + x)] = (c >> 24) >= 128 && Luma(c) >= 0.3;
                }
            frames.push_back(std::move(f));
        }
    }
    return frames;
}

// The floating captions rise over the runes of the board, whatever their
// colour: gold over a yellow rune, or a dark word over a dark one, reads only
// where a band of dark lies between letter and rune. Every pixel of a
// caption picture within kRim px of a letter's bright fill (past the fill's
// own anti-aliased edge) is dark and near opaque, the band unbroken, and
// inside the picture's own frame, where the game cuts it off.
TEST_F(ArtLayout, FloatingCaptionLettersAreRingedInDark) {
    // As wide as the narrowest figure allows: a 1 and its rim keep within
    // the 10-px step the caption drawer gives it.
    constexpr int kRim = 3;
    for (const CaptionFrame& f : FloatingCaptionFrames([&](const char* file) { return Pixels(file); })) {
        SCOPED_TRACE(f.name);
        ASSERT_GT(std::count(f.fill.begin(), f.fill.end(), 1), 0) << "the caption has letters";
        int broken = 0;
        std::string first;
        // Every pixel (in the frame or just past it) within kRim of the fill.
        for (int y = -kRim; y < f.h + kRim; ++y)
            for (int x = -kRim; x < f.w + kRim; ++x) {
                const bool inside = f.Inside(x, y);
                if (f.Fill(x, y)) continue;
                const double nearest = f.ToFill(x, y, kRim);
                if (nearest <= 1.5 || nearest > kRim) continue;
                if (inside) {
                    const uint32_t c = f.At(x, y);
                    if ((c >> 24) >= 170 && Luma(c) <= 0.25) continue;
                }
                if (broken++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        EXPECT_EQ(broken, 0) << "pixels near the letters without their dark rim, the first at " << first;
    }
}

// The dark rim ends as a crisp line, whatever rune lies under the caption:
// past its opaque band there is at most one anti-aliased pixel before the
// picture is clear. A soft smudge beyond the rim piles up where letters
// crowd and thins where they stand apart, so a word reads blotchy over the
// runes, and the digits, whose fixed steps leave no room for one, stand on
// a different ground from the word beside them.
TEST_F(ArtLayout, FloatingCaptionRimsEndInOneSoftPixel) {
    for (const CaptionFrame& f : FloatingCaptionFrames([&](const char* file) { return Pixels(file); })) {
        SCOPED_TRACE(f.name);
        auto alpha = [&](int x, int y) { return f.Inside(x, y) ? static_cast<int>(f.At(x, y) >> 24) : 0; };
        int loose = 0;
        std::string first;
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x) {
                const int a = alpha(x, y);
                if (a < 10 || a >= 128) continue;
                bool touches = false;
                for (int dy = -1; dy <= 1 && !touches; ++dy)
                    for (int dx = -1; dx <= 1 && !touches; ++dx) touches = alpha(x + dx, y + dy) >= 128;
                if (touches) continue;
                if (loose++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") alpha " + std::to_string(a);
            }
        EXPECT_EQ(loose, 0) << "see-through pixels off the rim's edge, the first at " << first;
    }
}

// The captions that rise together ("400 points", "5 runes", "Combo x2", a
// spell's name) wear one rim: measured from the letters' bright fill to the
// rim's outer edge, as the median over that edge in all of a picture's
// frames, each picture's rim is as wide as every other's within a pixel; a
// caption whose rim is wider than its neighbour's reads heavier, and the
// number and its word as two things.
TEST_F(ArtLayout, FloatingCaptionsWearOneRimWidth) {
    constexpr int kReach = 9;
    std::map<std::string, std::vector<double>> edges;  // by picture
    for (const CaptionFrame& f : FloatingCaptionFrames([&](const char* file) { return Pixels(file); })) {
        auto opaque = [&](int x, int y) { return f.Inside(x, y) && (f.At(x, y) >> 24) >= 128; };
        std::vector<double>& edge = edges[f.name.substr(0, f.name.find(' '))];
        for (int y = 1; y < f.h - 1; ++y)
            for (int x = 1; x < f.w - 1; ++x) {
                if (!opaque(x, y) || f.Fill(x, y)) continue;
                if (opaque(x - 1, y) && opaque(x + 1, y) && opaque(x, y - 1) && opaque(x, y + 1)) continue;
                const double d = f.ToFill(x, y, kReach);
                if (d < 1e9) edge.push_back(d);
            }
    }
    double narrowest = 1e9, widest = 0;
    std::string narrowestIn, widestIn;
    for (auto& [name, edge] : edges) {
        ASSERT_FALSE(edge.empty()) << name;
        std::nth_element(edge.begin(), edge.begin() + static_cast<long>(edge.size() / 2), edge.end());
        const double width = edge[edge.size() / 2];
        if (width < narrowest) narrowest = width, narrowestIn = name;
        if (width > widest) widest = width, widestIn = name;
    }
    EXPECT_LE(widest - narrowest, 1.0) << "the rim is " << widest << " px wide in " << widestIn << " but " << narrowest
                                       << " in " << narrowestIn;
}

// The rim follows each letter's curves and corners: it is the letters grown
// round, so its outer edge lies one distance from their bright fill all
// round, at a figure's rounded corner as along its sides. A rim grown wider
// and cut square, at a digit's step or by a square grip, reaches farther out
// at the corners than at the sides and sits round each figure as a dark box.
// Measured over each frame's outer edge (the picture's border counts as
// clear, as the board shows past it): between the nearer and the farther
// reach of that edge (its 5th and 95th percentiles) lies at most kSpread px.
TEST_F(ArtLayout, FloatingCaptionRimsFollowTheLettersRound) {
    constexpr int kReach = 9;
    constexpr double kSpread = 1.5;
    for (const CaptionFrame& f : FloatingCaptionFrames([&](const char* file) { return Pixels(file); })) {
        SCOPED_TRACE(f.name);
        auto opaque = [&](int x, int y) { return f.Inside(x, y) && (f.At(x, y) >> 24) >= 128; };
        std::vector<double> edge;
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x) {
                if (!opaque(x, y) || f.Fill(x, y)) continue;
                if (opaque(x - 1, y) && opaque(x + 1, y) && opaque(x, y - 1) && opaque(x, y + 1)) continue;
                const double d = f.ToFill(x, y, kReach);
                if (d < 1e9) edge.push_back(d);
            }
        ASSERT_GE(edge.size(), 20u);
        std::sort(edge.begin(), edge.end());
        const double nearer = edge[edge.size() / 20], farther = edge[edge.size() * 19 / 20];
        EXPECT_LE(farther - nearer, kSpread) << "the rim's edge lies " << nearer << " to " << farther
                                             << " px from the letters";
    }
}

// "400 points": the word is set in the digits' face beside them, and in
// their weight, or the number reads bold and the word beside it light.
// Measured as the mean depth of the bright gold (how far its pixels lie
// from its edge), which grows with the strokes' width: the word's is within
// a sixth of the digits' (their median over the ten figures).
TEST_F(ArtLayout, CaptionWordsWearTheDigitsWeight) {
    auto depth = [](const CaptionFrame& f) {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x) {
                if (!f.Fill(x, y)) continue;
                double d = 1e9;
                for (int dy = -6; dy <= 6; ++dy)
                    for (int dx = -6; dx <= 6; ++dx)
                        if (!f.Fill(x + dx, y + dy)) d = std::min(d, std::hypot(dx, dy));
                sum += d;
                ++n;
            }
        return n ? sum / n : 0.0;
    };
    std::vector<double> digits;
    std::vector<std::pair<std::string, double>> words;
    for (const CaptionFrame& f : FloatingCaptionFrames([&](const char* file) { return Pixels(file); })) {
        if (f.name.find("CYFRY2") != std::string::npos) digits.push_back(depth(f));
        if (f.name.find("points.png") != std::string::npos || f.name.find("match.png") != std::string::npos)
            words.emplace_back(f.name, depth(f));
    }
    ASSERT_EQ(digits.size(), 10u);
    ASSERT_EQ(words.size(), 2u);
    std::sort(digits.begin(), digits.end());
    const double digit = (digits[4] + digits[5]) / 2;
    for (const auto& [name, word] : words)
        EXPECT_NEAR(word, digit, digit / 6) << name << ": strokes of depth " << word << ", the digits' " << digit;
}

// The figures of "400 points" are penned like the word beside them: a pen's
// stems, not the square blocks of a poster face stretched to fill their
// steps. Told by the width of the strokes a row of pixels crosses (each run
// of bright fill along a row), whose median over all ten figures is at most
// a pixel wider than over the words "points" and "runes".
TEST_F(ArtLayout, CaptionDigitsArePennedLikeTheirWords) {
    auto stems = [](const CaptionFrame& f, std::vector<int>& runs) {
        for (int y = 0; y < f.h; ++y) {
            int run = 0;
            for (int x = 0; x <= f.w; ++x) {
                if (f.Fill(x, y)) ++run;
                else if (run) runs.push_back(run), run = 0;
            }
        }
    };
    std::vector<int> digits, words;
    for (const CaptionFrame& f : FloatingCaptionFrames([&](const char* file) { return Pixels(file); })) {
        if (f.name.find("CYFRY2") != std::string::npos) stems(f, digits);
        if (f.name.find("points.png") != std::string::npos || f.name.find("match.png") != std::string::npos)
            stems(f, words);
    }
    ASSERT_FALSE(digits.empty());
    ASSERT_FALSE(words.empty());
    auto median = [](std::vector<int> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    EXPECT_LE(median(digits), median(words) + 1) << "px of stroke across a figure, against the words'";
}

// "Combo x2" rises with "400 points" and "5 runes": its words are lettered
// in their face, or the three read as set by different hands. The face is
// told by the counters of its letters (the holes of o, b, p, e): the broken
// face closes them into tall narrow slits, a book face into round bowls.
// Every counter of every caption word is at least twice as tall as wide
// ("runes" may close none: its e's eye is a speck).
TEST_F(ArtLayout, CaptionWordsShareOneFace) {
    // The holes of a frame's bright fill: what the frame's edge cannot reach
    // without crossing fill, as boxes; specks of a few pixels left out.
    auto counters = [](const CaptionFrame& f) {
        std::vector<int> seen(static_cast<size_t>(f.w * f.h), 0);
        std::vector<Box> holes;
        int mark = 0;
        for (int sy = 0; sy < f.h; ++sy)
            for (int sx = 0; sx < f.w; ++sx) {
                if (f.Fill(sx, sy) || seen[static_cast<size_t>(sy * f.w + sx)]) continue;
                ++mark;
                Box box{sx, sy, sx, sy};
                bool open = false;
                int size = 0;
                std::vector<std::pair<int, int>> todo{{sx, sy}};
                seen[static_cast<size_t>(sy * f.w + sx)] = mark;
                while (!todo.empty()) {
                    const auto [x, y] = todo.back();
                    todo.pop_back();
                    ++size;
                    box = Box{std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
                    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                        const int nx = x + dx, ny = y + dy;
                        if (!f.Inside(nx, ny)) {
                            open = true;
                            continue;
                        }
                        int& s = seen[static_cast<size_t>(ny * f.w + nx)];
                        if (s || f.Fill(nx, ny)) continue;
                        s = mark;
                        todo.emplace_back(nx, ny);
                    }
                }
                if (!open && size >= 4) holes.push_back(box);
            }
        return holes;
    };
    int words = 0, holes = 0;
    for (const CaptionFrame& f : FloatingCaptionFrames([&](const char* file) { return Pixels(file); })) {
        if (f.name.find("points.png") == std::string::npos && f.name.find("match.png") == std::string::npos &&
            f.name.find("combo.png") == std::string::npos)
            continue;
        ++words;
        SCOPED_TRACE(f.name);
        for (const Box& h : counters(f)) {
            ++holes;
            const int w = h.x1 - h.x0 + 1, ht = h.y1 - h.y0 + 1;
            EXPECT_GE(ht, 2 * w) << "a counter " << w << " wide and " << ht << " tall at (" << h.x0 << ", " << h.y0 << ")";
        }
    }
    EXPECT_EQ(words, 5) << "points, runes and the three combos";
    EXPECT_GE(holes, 2 + 3 * 3) << "the bowls of p and o, and of o, b and o in each combo";
}

// ---- gallery buttons -------------------------------------------------------------------------
// The gallery frame is part of the full-screen picture; its gold band is
// found from the pixels: outwards from the see-through window while the
// colour stays warm.
bool Warm(const plat::PixmapPtr& p, int x, int y) {
    const uint32_t c = plat::ReadPixel(p, x, y);
    const int r = (c >> 16) & 255, b = c & 255;
    return (c >> 24) >= 200 && r >= 60 && r >= b + 30;
}

TEST_F(ArtLayout, GalleryButtonLetteringLiesOffTheFrame) {
    const plat::PixmapPtr frame = Pixels("gfx/title/galeria.png");
    ASSERT_TRUE(frame);
    // The window: the see-through middle, its glass and the lip's shadow on
    // it letting the slide through.
    Box window{frame->width, frame->height, -1, -1};
    for (int y = 0; y < frame->height; ++y)
        for (int x = 0; x < frame->width; ++x)
            if (Alpha(frame, x, y) < 128) {
                window.x0 = std::min(window.x0, x);
                window.y0 = std::min(window.y0, y);
                window.x1 = std::max(window.x1, x);
                window.y1 = std::max(window.y1, y);
            }
    ASSERT_FALSE(window.Empty());
    // The bands are measured a quarter of the way along, clear of the
    // arrows' plate in the middle of the bottom rail.
    const int bandX = window.x0 + (window.x1 - window.x0) / 4, midY = (window.y0 + window.y1) / 2;
    // From the window's edge (past a thin dark lip) out to the last warm pixel.
    auto walk = [&](int x, int y, int dx, int dy) {
        int last = -1;
        for (int k = 1; k < 80; ++k) {
            const int px = x + k * dx, py = y + k * dy;
            if (px < 0 || py < 0 || px >= frame->width || py >= frame->height) break;
            if (Warm(frame, px, py)) last = k;
            else if (last >= 0 || k > 4) break;
        }
        return std::max(0, last);
    };
    Box outer = window;
    outer.y1 += walk(bandX, window.y1, 0, 1);
    outer.y0 -= walk(bandX, window.y0, 0, -1);
    outer.x1 += walk(window.x1, midY, 1, 0);
    outer.x0 -= walk(window.x0, midY, -1, 0);
    ASSERT_GT(outer.y1 - window.y1, 4) << "a frame band below the window";
    ASSERT_GT(outer.x1 - window.x1, 4) << "a frame band right of the window";

    // The strips' top-left corners are fixed by the gallery (gallery.cpp);
    // both looks (normal, under the pointer) of each strip. The arrows stand
    // on the frame by design: GalleryArrowsStandOnTheirPlate.
    const struct {
        const char* file;
        int x, y, looks;
    } kStrips[] = {{"gfx/fonts/galeria_05.png", 600, 497, 2}, {"gfx/fonts/galeria_03.png", 100, 500, 2}};
    for (const auto& s : kStrips) {
        const plat::PixmapPtr strip = Pixels(s.file);
        ASSERT_TRUE(strip);
        const int cellW = strip->width / s.looks;
        for (int look = 0; look < s.looks; ++look) {
            const Box ink = InkBox(strip, 48, look * cellW, 0, cellW, strip->height);
            ASSERT_FALSE(ink.Empty()) << s.file;
            const int x0 = s.x + ink.x0, x1 = s.x + ink.x1, y0 = s.y + ink.y0, y1 = s.y + ink.y1;
            const bool apart = x1 < outer.x0 - 1 || x0 > outer.x1 + 1 || y1 < outer.y0 - 1 || y0 > outer.y1 + 1;
            EXPECT_TRUE(apart) << s.file << " look " << look << ": lettering at " << x0 << ".." << x1 << " x " << y0
                               << ".." << y1 << ", frame " << outer.x0 << ".." << outer.x1 << " x " << outer.y0
                               << ".." << outer.y1;
        }
    }
}

// Playing the picture as a puzzle is offered beside the arrows even while
// the window is empty; bare lettering on the wall there reads as a caption,
// not a thing to press. Each look stands on a plank: solid behind and
// between its letters, a good part of the strip's width.
TEST_F(ArtLayout, GalleryPlayAsPuzzleStandsOnAPlank) {
    const plat::PixmapPtr strip = Pixels("gfx/fonts/galeria_05.png");
    ASSERT_TRUE(strip);
    const int cellW = strip->width / 2;
    for (int look = 0; look < 2; ++look) {
        const Box ink = InkBox(strip, 48, look * cellW, 0, cellW, strip->height);
        ASSERT_FALSE(ink.Empty());
        EXPECT_GE(ink.x1 - ink.x0, cellW * 3 / 4) << "look " << look;
        int open = 0;
        for (int y = ink.y0 + 3; y <= ink.y1 - 3; ++y)
            for (int x = ink.x0 + 3; x <= ink.x1 - 3; ++x) open += Alpha(strip, look * cellW + x, y) < 255;
        EXPECT_EQ(open, 0) << "look " << look << ": the wall shows through between the letters";
    }
}

// A button the pointer is over lights up: it never reads as switched off.
// Every strip the game cuts into a look at rest and a look under the pointer
// (the popups' OK, the name window's plank, the gallery's three) gives more
// light under the pointer, taken as it lies on a dark ground (each pixel's
// brightness by its opacity): in all, and at the brightest tenth of what
// the two looks paint differently (the lettering, a plank's face; a rim
// both share is left out).
TEST_F(ArtLayout, EveryButtonStripLightsUnderThePointer) {
    const char* const kStrips[] = {"gfx/info/ok.png", "gfx/gui/textButton.png", "gfx/fonts/galeria_03.png",
                                   "gfx/fonts/galeria_05.png", "gfx/fonts/galeria_07.png"};
    for (const char* file : kStrips) {
        SCOPED_TRACE(file);
        const plat::PixmapPtr strip = Pixels(file);
        ASSERT_TRUE(strip);
        const int cellW = strip->width / 2;
        auto lit = [](uint32_t c) { return Luma(c) * static_cast<double>(c >> 24) / 255.0; };
        double light[2] = {0, 0};
        std::vector<double> changed[2];
        for (int y = 0; y < strip->height; ++y)
            for (int x = 0; x < cellW; ++x) {
                const uint32_t c[2] = {plat::ReadPixel(strip, x, y), plat::ReadPixel(strip, cellW + x, y)};
                for (int look = 0; look < 2; ++look) light[look] += lit(c[look]);
                if (c[0] == c[1]) continue;
                for (int look = 0; look < 2; ++look) changed[look].push_back(lit(c[look]));
            }
        ASSERT_GT(changed[0].size(), 20u) << "the two looks alike";
        double top[2];
        for (int look = 0; look < 2; ++look) {
            std::sort(changed[look].begin(), changed[look].end());
            top[look] = changed[look][changed[look].size() * 9 / 10];
        }
        EXPECT_GT(light[1], light[0]) << "under the pointer " << light[1] << ", at rest " << light[0];
        EXPECT_GT(top[1], top[0]) << "its brightest tenth under the pointer " << top[1] << ", at rest " << top[0];
    }
}

// The puzzle size page stands over the whole gallery, the gallery's own
// buttons in sight round it: no button of the page carries the same
// lettering as one of the gallery's, or the player sees two alike that do
// different things (the page's Back returns to the pictures; the gallery's
// way out goes to the main menu). Lettering alike is ink of one size whose
// pixels nearly all coincide when the two are laid one on the other: one
// word drawn twice in the menus' face shares about 95% of its ink, two
// words of four letters in it, such as Hard and Back, under 80%.
TEST_F(ArtLayout, GallerySizePageButtonsReadApartFromTheGallerys) {
    struct Look {
        const char* file;
        int looks;  // the strips hold their look at rest first, then the lit one
    };
    const Look kPage[] = {{"gfx/fonts/menu-easy.png", 1},
                          {"gfx/fonts/menu-normal.png", 1},
                          {"gfx/fonts/menu-hard.png", 1},
                          {"gfx/fonts/menu-back.png", 1}};
    const Look kGallery[] = {{"gfx/fonts/galeria_03.png", 2}, {"gfx/fonts/galeria_05.png", 2},
                             {"gfx/fonts/galeria_07.png", 2}};
    struct Ink {
        plat::PixmapPtr p;
        Box box;
    };
    auto inkOf = [&](const Look& l) {
        Ink ink{Pixels(l.file), {}};
        if (ink.p) ink.box = InkBox(ink.p, 128, 0, 0, ink.p->width / l.looks, ink.p->height);
        return ink;
    };
    int compared = 0;
    for (const Look& a : kPage)
        for (const Look& b : kGallery) {
            SCOPED_TRACE(std::string(a.file) + " and " + b.file);
            const Ink ia = inkOf(a), ib = inkOf(b);
            ASSERT_TRUE(ia.p && ib.p && !ia.box.Empty() && !ib.box.Empty());
            const int wa = ia.box.x1 - ia.box.x0, ha = ia.box.y1 - ia.box.y0;
            const int wb = ib.box.x1 - ib.box.x0, hb = ib.box.y1 - ib.box.y0;
            if (std::abs(wa - wb) > 3 || std::abs(ha - hb) > 3) continue;  // words of their own lengths
            ++compared;
            int both = 0, either = 0;
            for (int y = 0; y <= std::max(ha, hb); ++y)
                for (int x = 0; x <= std::max(wa, wb); ++x) {
                    auto inked = [&](const Ink& i, int w, int h) {
                        return x <= w && y <= h && Alpha(i.p, i.box.x0 + x, i.box.y0 + y) >= 128;
                    };
                    const bool ka = inked(ia, wa, ha), kb = inked(ib, wb, hb);
                    both += ka && kb;
                    either += ka || kb;
                }
            const double shared = either ? static_cast<double>(both) / either : 0.0;
            EXPECT_LT(shared, 0.88) << "the same lettering: " << shared << " of their ink coincides";
        }
    std::printf("lettering of like size compared: %d pairs\n", compared);
}

// The gallery as the game opens it, on its first page, with the profile
// store and the slides it reads; all dropped again when the test ends.
struct GalleryOnItsFirstPage {
    char folder[32] = "/tmp/quill_art_gallery_XXXXXX";
    GalleryOnItsFirstPage() {
        if (!mkdtemp(folder)) throw std::runtime_error("no folder for the gallery's profile");
        profile = TProfileManager::CreateWithPortal(folder, "dat", "Velmora");
        VersionInfo = std::make_shared<OSVersionInfo>();
        slides = std::make_shared<TSlidesManager>();
        gallery = std::make_shared<TGallery>();
        gallery->loadGfx();
        gallery->Start(1);
    }
    ~GalleryOnItsFirstPage() {
        gallery.reset();
        slides.reset();
        VersionInfo.reset();
        profile.reset();
        plat::DeleteDir(folder, true);
    }
    GalleryOnItsFirstPage(const GalleryOnItsFirstPage&) = delete;
    GalleryOnItsFirstPage& operator=(const GalleryOnItsFirstPage&) = delete;
};

// The arrows stand on the frame's bottom rail, where the built gallery
// puts them: every pixel of their ink, and of their shadow, drawn as they
// are and enlarged under the pointer, lies on the dark plate the frame
// carries for them, not across the gold rail's edge, the window or the wall.
TEST_F(ArtLayout, GalleryArrowsStandOnTheirPlate) {
    LoadTheMenuWindow();
    const GalleryOnItsFirstPage opened;
    const plat::PixmapPtr frame = Pixels("gfx/title/galeria.png");
    ASSERT_TRUE(frame && gallery->menu);
    // The plate: opaque, dark and cool enough not to be the gold.
    auto onPlate = [&](int x, int y) {
        const uint32_t c = plat::ReadPixel(frame, x, y);
        const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
        return (c >> 24) == 255 && r + g + b < 3 * 90;
    };
    for (const int id : {TGallery::kPrevious, TGallery::kNext}) {
        const TButtonPtr arrow = gallery->menu->GetItem(id);
        ASSERT_TRUE(arrow && arrow->image && arrow->area);
        const plat::PixmapPtr ink = Pixels(arrow->image->source);
        ASSERT_TRUE(ink);
        for (const float zoom : {1.0f, TImageButton::kZoomMax}) {
            int off = 0, inked = 0;
            for (int y = 0; y < ink->height; ++y)
                for (int x = 0; x < ink->width; ++x) {
                    if (Alpha(ink, x, y) < 24) continue;
                    ++inked;
                    // The enlarged look grows from the button's corner.
                    const int sx = static_cast<int>(arrow->area->x + (static_cast<float>(x) + 0.5f) * zoom);
                    const int sy = static_cast<int>(arrow->area->y + (static_cast<float>(y) + 0.5f) * zoom);
                    if (!onPlate(sx, sy)) ++off;
                }
            EXPECT_GT(inked, 200) << arrow->image->source;
            EXPECT_EQ(off, 0) << arrow->image->source << " at " << arrow->area->x << ", " << arrow->area->y
                              << " zoom " << zoom << ": pixels off the plate";
        }
    }
}

// Words set on the gallery's wall stand on a clear face, not across a join
// of its panelling. A join is the bevel between two panels: a dark line
// with a lit one beside it, each standing out from the columns round it
// when the rows under the words are averaged. The wall's flat grain and its
// cloth's faint stripes (lit only) average away; letters are left out, as
// every pixel a look covers nearly opaquely is (its soft shadow lets a join
// show through). Each button's lettering, both looks, where
// the gallery hangs it, and the caption at the top.
TEST_F(ArtLayout, GalleryLetteringStandsClearOfThePanellingsJoins) {
    constexpr double kLine = 8;  // luma levels: a bevel's edge; the cloth's stripes stay near 7, lit only
    LoadTheMenuWindow();
    const GalleryOnItsFirstPage opened;
    const plat::PixmapPtr wall = Pixels("gfx/title/galeria.png");
    ASSERT_TRUE(wall && gallery->menu);
    auto luma = [&](int x, int y) {
        const uint32_t c = plat::ReadPixel(wall, x, y);
        return 0.299 * ((c >> 16) & 255) + 0.587 * ((c >> 8) & 255) + 0.114 * (c & 255);
    };
    struct Words {
        std::string file;
        int x, y, looks;
    };
    std::vector<Words> words = {{"gfx/fonts/galeria_11.png", 347, 8, 1}};
    const std::pair<int, const char*> kButtons[] = {{TGallery::kWallpaper, "gfx/fonts/galeria_03.png"},
                                                    {TGallery::kPlayPuzzle, "gfx/fonts/galeria_05.png"},
                                                    {TGallery::kBack, "gfx/fonts/galeria_07.png"}};
    for (const auto& [id, file] : kButtons) {
        const TButtonPtr b = gallery->menu->GetItem(id);
        ASSERT_TRUE(b && b->area) << "button " << id;
        words.push_back({file, static_cast<int>(b->area->x), static_cast<int>(b->area->y), 2});
    }
    for (const Words& w : words) {
        const plat::PixmapPtr strip = Pixels(w.file);
        ASSERT_TRUE(strip);
        const int cellW = strip->width / w.looks;
        for (int look = 0; look < w.looks; ++look) {
            const Box ink = InkBox(strip, 48, look * cellW, 0, cellW, strip->height);
            ASSERT_FALSE(ink.Empty()) << w.file;
            // Each column's mean over the rows of the words, of the wall the
            // look leaves bare; columns it mostly covers say nothing.
            std::map<int, double> mean;
            for (int x = ink.x0 - 8; x <= ink.x1 + 8; ++x) {
                const int sx = w.x + x;
                if (sx < 0 || sx >= wall->width) continue;
                double sum = 0;
                int bare = 0;
                for (int y = ink.y0; y <= ink.y1; ++y) {
                    const int sy = w.y + y;
                    if (sy < 0 || sy >= wall->height) continue;
                    const bool covered = x >= 0 && x < cellW && Alpha(strip, look * cellW + x, y) >= 160;
                    if (covered) continue;
                    sum += luma(sx, sy);
                    ++bare;
                }
                if (bare * 4 >= ink.y1 - ink.y0 + 1) mean[x] = sum / bare;
            }
            // How far a column stands from the median of those 2 to 6 away.
            auto standOut = [&](int x) -> std::optional<double> {
                if (!mean.count(x)) return std::nullopt;
                std::vector<double> round;
                for (int d = 2; d <= 6; ++d)
                    for (int side : {-1, 1})
                        if (mean.count(x + side * d)) round.push_back(mean[x + side * d]);
                if (round.size() < 6) return std::nullopt;
                std::nth_element(round.begin(), round.begin() + round.size() / 2, round.end());
                return mean[x] - round[round.size() / 2];
            };
            for (int x = ink.x0; x <= ink.x1; ++x) {
                const std::optional<double> dark = standOut(x);
                if (!dark || *dark > -kLine) continue;
                double lit = 0;
                for (int d = -3; d <= 3; ++d)
                    if (const std::optional<double> o = standOut(x + d)) lit = std::max(lit, *o);
                EXPECT_LT(lit, kLine) << w.file << " look " << look << ": a join of the panelling at x "
                                      << w.x + x << " under the words (" << w.x + ink.x0 << ".." << w.x + ink.x1
                                      << "), dark " << *dark << ", lit " << lit;
            }
        }
    }
}

// ---- gallery glass -------------------------------------------------------------------------------
// The gallery draws its slide at (120, 80), 560 x 420, and its picture over
// it; the picture's window is glass. A layer of opacity a keeps (1 - a) of
// the contrast of whatever lies under it, so over a slide the glass may be
// no more than a seventh opaque (86% of the slide's detail kept) anywhere
// but a thin band along the lip, where the frame throws its shadow in; and
// even there no more than half. Over a new player's empty window, the black
// of the cleared screen, the same glass must show: some of it lit, unevenly,
// as light catches glass, not a flat black hole.
TEST_F(ArtLayout, GalleryGlassShowsOverAnEmptyWindowAndKeepsASlideClear) {
    const plat::PixmapPtr frame = Pixels("gfx/title/galeria.png");
    ASSERT_TRUE(frame);
    constexpr int kX = 120, kY = 80, kW = 560, kH = 420, kLip = 12, kCell = 16;
    constexpr int kGlassMost = 36, kLipMost = 127;
    int glassMost = 0, lipMost = 0;
    // Over black each pixel shows its colour times its opacity: the
    // luminance of that, averaged over cells of the glass inside the lip.
    std::vector<double> cells;
    for (int cy = kY + kLip; cy + kCell <= kY + kH - kLip; cy += kCell)
        for (int cx = kX + kLip; cx + kCell <= kX + kW - kLip; cx += kCell) {
            double sum = 0;
            for (int y = cy; y < cy + kCell; ++y)
                for (int x = cx; x < cx + kCell; ++x) {
                    const uint32_t c = plat::ReadPixel(frame, x, y);
                    const double a = (c >> 24) / 255.0;
                    sum += a * (0.299 * ((c >> 16) & 255) + 0.587 * ((c >> 8) & 255) + 0.114 * (c & 255));
                }
            cells.push_back(sum / (kCell * kCell));
        }
    for (int y = kY; y < kY + kH; ++y)
        for (int x = kX; x < kX + kW; ++x) {
            const bool inLip = x < kX + kLip || x >= kX + kW - kLip || y < kY + kLip || y >= kY + kH - kLip;
            int& most = inLip ? lipMost : glassMost;
            most = std::max(most, Alpha(frame, x, y));
        }
    EXPECT_LE(glassMost, kGlassMost) << "the glass hides " << glassMost * 100 / 255 << "% of the slide under it";
    EXPECT_LE(lipMost, kLipMost) << "the lip's shadow hides the slide's edge";

    ASSERT_FALSE(cells.empty());
    std::sort(cells.begin(), cells.end());
    const double darkest = cells.front(), brightest = cells.back();
    const double lit = cells[cells.size() * 9 / 10];  // the brightest tenth of the glass
    std::printf("empty glass over black: darkest %.1f, brightest tenth %.1f, brightest %.1f\n", darkest, lit,
                brightest);
    EXPECT_GE(brightest, 18.0) << "no light caught anywhere on the glass";
    EXPECT_GE(lit, 10.0) << "the light on the glass is a speck, not a sheen";
    EXPECT_GE(brightest - darkest, 10.0) << "the glass is lit flat, with nothing of a sheen";
}

// A new player's window is the glass over the black of the cleared screen.
// Light caught in one streak across it read as a cracked pane over a hole;
// glass made to be looked at when empty carries its design across the
// whole pane. So over black every ninth of the glass inside the lip holds
// lines a player sees, as bright as the sheen's own.
TEST_F(ArtLayout, GalleryGlassIsEtchedAcrossTheWholeEmptyPane) {
    const plat::PixmapPtr frame = Pixels("gfx/title/galeria.png");
    ASSERT_TRUE(frame);
    constexpr int kX = 120, kY = 80, kW = 560, kH = 420, kLip = 12;
    constexpr double kSeen = 18;  // luminance over black
    constexpr int kLeastLit = 200;
    const int x0 = kX + kLip, y0 = kY + kLip, w = kW - 2 * kLip, h = kH - 2 * kLip;
    std::array<int, 9> lit{};
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint32_t c = plat::ReadPixel(frame, x, y);
            const double a = (c >> 24) / 255.0;
            const double l = a * (0.299 * ((c >> 16) & 255) + 0.587 * ((c >> 8) & 255) + 0.114 * (c & 255));
            if (l >= kSeen) ++lit[static_cast<size_t>(std::min(2, (y - y0) * 3 / h) * 3 + std::min(2, (x - x0) * 3 / w))];
        }
    for (int i = 0; i < 9; ++i)
        EXPECT_GE(lit[static_cast<size_t>(i)], kLeastLit)
            << "the glass's ninth in row " << i / 3 << ", column " << i % 3 << " is black but for "
            << lit[static_cast<size_t>(i)] << " pixels";
}

// A slide shown in the gallery is the glass over the painting. The glass
// may lay a sheen on it, thicker here and thinner there, but nothing with
// an edge of its own: lines drawn in the glass (a ring, a star, a flame's
// reflection) read as marks on the painting. Over each small patch of
// every slide as displayed, the picture seen is the slide's own with one
// tint and one fade laid evenly on it; what no even tint explains is a
// mark the glass makes.
TEST_F(ArtLayout, GalleryGlassLaysOnlyAnEvenSheenOverEverySlide) {
    const plat::PixmapPtr frame = Pixels("gfx/title/galeria.png");
    ASSERT_TRUE(frame);
    constexpr int kX = 120, kY = 80, kW = 560, kH = 420, kLip = 12, kPatch = 8;
    // Luminance levels. The glass's own 8-bit steps of opacity, over a
    // slide's hardest edges, leave up to about 3; a line etched at the
    // glass's thinness leaves 15 or more.
    constexpr double kScale = 0.7, kMostMark = 4.0;
    auto lum = [](double r, double g, double b) { return 0.299 * r + 0.587 * g + 0.114 * b; };
    std::vector<std::string> slides;
    for (const auto& entry : std::filesystem::directory_iterator("gfx/slides"))
        if (entry.path().extension() == ".jpg") slides.push_back("gfx/slides/" + entry.path().filename().string());
    std::sort(slides.begin(), slides.end());
    ASSERT_GE(slides.size(), 16u);
    for (const std::string& path : slides) {
        const plat::PixmapPtr slide = Pixels(path);
        ASSERT_TRUE(slide);
        double worst = 0;
        int worstX = 0, worstY = 0;
        for (int py = kY + kLip; py + kPatch <= kY + kH - kLip; py += kPatch)
            for (int px = kX + kLip; px + kPatch <= kX + kW - kLip; px += kPatch) {
                // Under and over the glass, as the slide is drawn at 70 %.
                double s[kPatch * kPatch], d[kPatch * kPatch];
                int n = 0;
                for (int y = py; y < py + kPatch; ++y)
                    for (int x = px; x < px + kPatch; ++x, ++n) {
                        const int sx = std::min(plat::PixmapWidth(slide) - 1, static_cast<int>((x - kX) / kScale));
                        const int sy = std::min(plat::PixmapHeight(slide) - 1, static_cast<int>((y - kY) / kScale));
                        const uint32_t u = plat::ReadPixel(slide, sx, sy), g = plat::ReadPixel(frame, x, y);
                        const double a = (g >> 24) / 255.0;
                        auto over = [&](int shift) {
                            return (1 - a) * ((u >> shift) & 255) + a * ((g >> shift) & 255);
                        };
                        s[n] = lum((u >> 16) & 255, (u >> 8) & 255, u & 255);
                        d[n] = lum(over(16), over(8), over(0));
                    }
                // The even tint that best explains the patch: d = fade * s + tint.
                double ms = 0, md = 0;
                for (int i = 0; i < n; ++i) ms += s[i] / n, md += d[i] / n;
                double sss = 0, ssd = 0;
                for (int i = 0; i < n; ++i) sss += (s[i] - ms) * (s[i] - ms), ssd += (s[i] - ms) * (d[i] - md);
                const double fade = sss > 1e-9 ? ssd / sss : 1.0, tint = md - fade * ms;
                for (int i = 0; i < n; ++i) {
                    const double mark = std::abs(d[i] - (fade * s[i] + tint));
                    if (mark > worst) worst = mark, worstX = px + i % kPatch, worstY = py + i / kPatch;
                }
            }
        EXPECT_LE(worst, kMostMark) << path << ": the glass marks the painting by " << worst << " levels at ("
                                    << worstX << ", " << worstY << ")";
    }
}

// ---- greeting ------------------------------------------------------------------------------------
// "hello" and the player's name are written over the greeting banner,
// stretched across the top of the menu; every corner of their ink stands on
// the banner's solid body.
TEST_F(ArtLayout, GreetingStaysInsideItsBanner) {
    optionsWindow = std::make_shared<TOptionsWindow>();
    optionsWindow->loadGfx();
    ASSERT_TRUE(optionsWindow->greetingBlot && optionsWindow->greetingHello && optionsWindow->greetingName);
    optionsWindow->state = kMenuMain;
    optionsWindow->alpha = 1.0f;
    pt::ClearDrawCalls();
    optionsWindow->Draw();
    Rect banner{};
    ASSERT_TRUE(DrawnRect(optionsWindow->greetingBlot, banner)) << "the banner was drawn";
    const plat::PixmapPtr blot = Pixels("gfx/gui/hello-plama2.png");
    const plat::PixmapPtr sheet = Pixels("gfx/fonts/alfabet-maly.png");
    ASSERT_TRUE(blot && sheet);
    // The letters' ink rows within their line, over the whole sheet.
    const Box letters = InkBox(sheet, 96);
    auto blotAlphaAt = [&](float sx, float sy) {
        const float u = (sx - banner.x0) / (banner.x1 - banner.x0) * static_cast<float>(blot->width);
        const float v = (sy - banner.y0) / (banner.y1 - banner.y0) * static_cast<float>(blot->height);
        return Alpha(blot, static_cast<int>(u), static_cast<int>(v));
    };
    // The longest name the name window takes, in wide letters, and a short one.
    for (const std::string name : {"mmmmmmmmmmmmmmm", "ada"}) {
        const TTextPtr nameText = optionsWindow->greetingName;
        nameText->text = name;
        nameText->dim->x = 400.0f - nameText->Width() / 2.0f;  // as the title screen places it
        for (const TTextPtr& t : {optionsWindow->greetingHello, nameText}) {
            const float x0 = t->dim->Left(), x1 = x0 + t->Width();
            const float y0 = t->dim->Top() + static_cast<float>(letters.y0);
            const float y1 = t->dim->Top() + static_cast<float>(letters.y1);
            for (float x = x0; x <= x1; x += 4)
                for (float y : {y0, y1})
                    EXPECT_GE(blotAlphaAt(x, y), 150) << "\"" << t->text << "\" at (" << x << ", " << y << ")";
            for (float y = y0; y <= y1; y += 2)
                for (float x : {x0, x1})
                    EXPECT_GE(blotAlphaAt(x, y), 150) << "\"" << t->text << "\" at (" << x << ", " << y << ")";
        }
    }
}

// "hello" is written from its fixed left edge, x 353, over the name, which
// the title screen centres on x 400: in letters as wide as that edge
// assumes, the word's ink is centred there too, so the two lines stand one
// over the other in the banner's middle.
TEST_F(ArtLayout, HelloAtItsPlaceStandsCentredOverTheName) {
    optionsWindow = std::make_shared<TOptionsWindow>();
    optionsWindow->loadGfx();
    const TTextPtr hello = optionsWindow->greetingHello;
    ASSERT_TRUE(hello && hello->text == "hello");
    hello->dim->x = 353;
    hello->dim->y = 164;
    pt::ClearDrawCalls();
    hello->Draw();
    float x0 = 1e9f, x1 = -1e9f;
    for (const quill_test::layout::Letter& l : quill_test::layout::DrawnLetters({fonts[0]})) {
        x0 = std::min(x0, l.ink.x0);
        x1 = std::max(x1, l.ink.x1);
    }
    ASSERT_LT(x0, x1) << "\"hello\" was drawn";
    EXPECT_LE(std::fabs((x0 + x1) / 2.0f - 400.0f), 10.0f) << "\"hello\" runs from x " << x0 << " to " << x1;
}

// ---- lettering ------------------------------------------------------------------------------------

// The capital N of "No more moves": both stems reach from the top of the
// letter to its foot. A face whose N is two stems hung at different heights
// and joined by a hairline reads "llo".
TEST_F(ArtLayout, NoMoreMovesBeginsWithAWholeN) {
    const plat::PixmapPtr p = Pixels("gfx/gui/no-more-movies.png");
    ASSERT_TRUE(p);
    const std::vector<Box> letters = Letters(p, 0, p->width);
    ASSERT_GE(letters.size(), 2u);
    const Box& n = letters.front();
    const int qw = std::max(1, (n.x1 - n.x0) / 4), qh = std::max(1, (n.y1 - n.y0) / 4);
    auto inked = [&](int x0, int y0) {
        for (int y = y0; y <= y0 + qh; ++y)
            for (int x = x0; x <= x0 + qw; ++x)
                if (Body(p, x, y)) return true;
        return false;
    };
    EXPECT_TRUE(inked(n.x0, n.y0)) << "top left";
    EXPECT_TRUE(inked(n.x1 - qw, n.y0)) << "top right";
    EXPECT_TRUE(inked(n.x0, n.y1 - qh)) << "foot left";
    EXPECT_TRUE(inked(n.x1 - qw, n.y1 - qh)) << "foot right";
}

// The x of "Combo x2".."x4" (the first letter after the space): two strokes
// crossing in the middle, so the upright through the middle of its box
// meets ink at the crossing and none among its arms above and below. An x
// built round one upright stem, as the blackletter one is, reads as an r.
TEST_F(ArtLayout, ComboCaptionsHaveACrossedX) {
    const plat::PixmapPtr p = Pixels("gfx/fonts/combo.png");
    ASSERT_TRUE(p);
    const int cellW = 256;
    ASSERT_EQ(p->width, 3 * cellW);
    for (int cell = 0; cell < 3; ++cell) {
        SCOPED_TRACE("Combo x" + std::to_string(cell + 2));
        const int cx = cell * cellW;
        const std::vector<Box> letters = Letters(p, cx, cellW);
        ASSERT_GE(letters.size(), 3u);
        // The space is the widest gap between letters.
        size_t after = 1;
        for (size_t i = 1; i < letters.size(); ++i)
            if (letters[i].x0 - letters[i - 1].x1 > letters[after].x0 - letters[after - 1].x1) after = i;
        const Box& x = letters[after];
        const int h = x.y1 - x.y0 + 1, w = x.x1 - x.x0 + 1;
        ASSERT_GE(h, 8);
        ASSERT_LT(w, 2 * h) << "the x stands apart from the digit after it";
        const int middle = cx + (x.x0 + x.x1) / 2;
        int arms = 0, crossing = 0;
        for (int y = x.y0; y <= x.y1; ++y) {
            const int band = (y - x.y0) * 5 / h;  // fifths of the height
            if ((band == 0 || band == 4) && Body(p, middle, y)) ++arms;
            if (band == 2 && Body(p, middle, y)) ++crossing;
        }
        EXPECT_EQ(arms, 0) << "rows with ink on the middle upright among the arms";
        EXPECT_GT(crossing, 0) << "the strokes cross in the middle";
    }
}

// ---- tally -----------------------------------------------------------------------------------------
// The emblem riding in on the left door rests at x 40, beside the tally's
// captions (written from x 290): its ink, shadow included, stops short of
// them in the quest tally and in the endless and time-attack one, and the
// glow pulsing on that door falls on it.
// With the shipped scroll and fonts, every line of every tally lies whole
// on the scroll once it stands fully open: the sheet is tall enough for
// the rows at their fixed places.
TEST_F(ArtLayout, EveryTallyWritesAllItsLinesOnItsFullyOpenScroll) {
    LoadSharedScrollsAndFonts();
    const plat::Image* sheet = data->GetImage(2002).get();
    ASSERT_TRUE(sheet);
    struct Tally {
        const char* name;
        std::function<void()> draw;
        size_t lines;
    };
    map = std::make_shared<TMapCore>();  // not loaded: the ring's button takes its picture from the file
    ringGame = std::make_shared<TRingGame>();
    ringGame->loadGfx();
    ringGame->received = 2;
    ringGame->spells[2]->count = 2;
    sequencer = std::make_shared<TLevelSequencer>();
    sequencer->currentLevel = 12;
    ringGame->tally.scrollOpen = 155;
    ringGame->tally.textAlpha = 1.0f;
    ringGame->tally.sceneAlpha = 1.0f;
    puzzle = std::make_shared<TPuzzleManager>();
    puzzle->Create("", 3, 2);
    puzzle->tally.opening = 155;
    level->summaryStage = 7;
    level->panelSlide = 155.0f;
    const Tally kTallies[] = {
        {"quest", [] { level->summaryDisplay(); }, 14},
        {"endless and time attack", [] { level->summaryDisplayET(100, 20, 5000); }, 14},
        {"puzzle", [] { puzzle->DrawTally(nullptr, data->GetTTFont(4000), data->GetTTFont(4001)); }, 12},
        // Title, caption in two lines and count, three rows of two, prompt;
        // on the first ring level "bombs" besides.
        {"ring", [] { ringGame->DrawSummary(); }, 11},
        {"first ring level", [] {
             sequencer->currentLevel = 4;
             ringGame->DrawSummary();
         }, 12},
    };
    for (const Tally& t : kTallies) {
        SCOPED_TRACE(t.name);
        pt::ClearDrawCalls();
        t.draw();
        const auto check = quill_test::scroll::LinesOnTheSheet(pt::DrawCalls(), sheet);
        EXPECT_EQ(static_cast<size_t>(check.lines), t.lines);
        EXPECT_TRUE(check.stray.empty()) << check.stray.front();
    }
    puzzle.reset();
    ringGame.reset();
    sequencer.reset();
}

// The tallies write a line whose top lies up to 50 pixels above the open
// band of the scroll or up to 10 below it, and draw the rollers over the
// lines: the upper roll, wholly above its handle line, and the lower roll,
// just below its own, cover those margins across the lines' width (screen x
// 290 to 545), so no word shows off the open sheet, not even with the
// scroll shut.
TEST_F(ArtLayout, TallyRollersCoverTheMarginsWhereLinesAreWritten) {
    const plat::PixmapPtr top = Pixels("gfx/gui/scroll_01.png");
    const plat::PixmapPtr bottom = Pixels("gfx/gui/scroll_03.png");
    ASSERT_TRUE(top && bottom);
    // Handles (175, 55) and (175, 0), drawn centred on x 400.
    struct Band {
        const char* name;
        const plat::PixmapPtr& picture;
        int y0, y1;  // picture rows that must be covered
    } bands[] = {{"upper roller", top, 55 - 49, 54}, {"lower roller", bottom, 3, 40}};
    for (const Band& b : bands) {
        SCOPED_TRACE(b.name);
        int open = 0;
        for (int y = b.y0; y <= b.y1; ++y)
            for (int x = 290 - 225; x <= 545 - 225; ++x) open += Alpha(b.picture, x, y) < 230 ? 1 : 0;
        EXPECT_EQ(open, 0) << "pixels the lines would show through";
    }
}

// Shut, opening or open, the tally's scroll shows no slit across the width
// its lines are written in (screen x 290 to 545): from the upper roll's
// first solid row to the lower roll's last, each row is covered by the
// upper roll (handle line at 300 - opening), the open band of the sheet
// (300 - opening to 299 + opening) or the lower roll (handle line at 299 +
// opening). Every tally draws these three pictures at these places, so a
// slit would show the screen behind, and any letter written under a roll,
// through the seam.
TEST_F(ArtLayout, TallyScrollShowsNoSeamAtAnyOpening) {
    const plat::PixmapPtr top = Pixels("gfx/gui/scroll_01.png");
    const plat::PixmapPtr sheet = Pixels("gfx/gui/scroll_02.png");
    const plat::PixmapPtr bottom = Pixels("gfx/gui/scroll_03.png");
    ASSERT_TRUE(top && sheet && bottom);
    const int sheetTop = 300 - sheet->height / 2, sheetLeft = 400 - sheet->width / 2;
    auto solid = [](const plat::PixmapPtr& p, int x, int y) {
        return x >= 0 && y >= 0 && x < p->width && y < p->height && Alpha(p, x, y) >= 230;
    };
    for (int opening = 0; opening <= 155; ++opening) {
        const int topY = 300 - opening - 55, bottomY = 299 + opening;
        const Box upper = InkBox(top, 230), lower = InkBox(bottom, 230);
        std::vector<int> open;
        for (int y = topY + upper.y0; y <= bottomY + lower.y1; ++y) {
            for (int x = 290; x <= 545; ++x) {
                const bool covered = solid(top, x - 225, y - topY) || solid(bottom, x - 225, y - bottomY) ||
                                     (y >= 300 - opening && y < 300 + opening && solid(sheet, x - sheetLeft, y - sheetTop));
                if (!covered) {
                    open.push_back(y);
                    break;
                }
            }
        }
        EXPECT_TRUE(open.empty()) << "opening " << opening << ": the screen shows through at y " << open.front()
                                  << " (" << open.size() << " rows)";
    }
}

// The tally's sheet winds onto its rolls: no paper sticks out past the
// rolls' ends, neither the open sheet nor the lip of it the lower roll's
// picture shows above the roll (what is seen between the rolls when shut).
// The rolls' ends are where the upper roll's body is solid a couple of rows
// below its top, above its knobs; the lower roll's body begins at the first
// row solid across exactly that span. All three are drawn centred on x 400.
TEST_F(ArtLayout, TallySheetStaysWithinItsRollsEnds) {
    const plat::PixmapPtr top = Pixels("gfx/gui/scroll_01.png");
    const plat::PixmapPtr sheet = Pixels("gfx/gui/scroll_02.png");
    const plat::PixmapPtr bottom = Pixels("gfx/gui/scroll_03.png");
    ASSERT_TRUE(top && sheet && bottom);
    auto solidSpan = [](const plat::PixmapPtr& p, int y, int minAlpha) {
        std::pair<int, int> span{p->width, -1};
        for (int x = 0; x < p->width; ++x)
            if (Alpha(p, x, y) >= minAlpha) span = {std::min(span.first, x), std::max(span.second, x)};
        return span;
    };
    const int rollLeft = 400 - top->width / 2;
    const auto body = solidSpan(top, InkBox(top, 230).y0 + 2, 230);
    ASSERT_LT(body.first, body.second);
    const int ends[2] = {rollLeft + body.first, rollLeft + body.second};
    const Box paper = InkBox(sheet, 40);
    ASSERT_FALSE(paper.Empty());
    const int sheetLeft = 400 - sheet->width / 2;
    EXPECT_GE(sheetLeft + paper.x0, ends[0]) << "the open sheet sticks out past the rolls' left ends";
    EXPECT_LE(sheetLeft + paper.x1, ends[1]) << "the open sheet sticks out past the rolls' right ends";
    int lip = 0;
    while (lip < bottom->height && solidSpan(bottom, lip, 230) != body) ++lip;
    ASSERT_LT(lip, bottom->height) << "the lower roll's body";
    const int lowerLeft = 400 - bottom->width / 2;
    for (int y = 0; y < lip; ++y) {
        const auto edge = solidSpan(bottom, y, 40);
        if (edge.second < 0) continue;
        EXPECT_GE(lowerLeft + edge.first, ends[0]) << "the lip's row " << y << " sticks out on the left";
        EXPECT_LE(lowerLeft + edge.second, ends[1]) << "the lip's row " << y << " sticks out on the right";
    }
}

// The tally's rolls read as rolls: down the middle of each, the rolled
// sheet brightens smoothly to one sheen and falls smoothly into shade, with
// no seam across it (straight dark lines along a roll made planks of it),
// and each end is closed by a gilt cap, not cut off square. The lower roll's picture begins with a lip of
// open sheet, which is not the roll.
TEST_F(ArtLayout, TallyRollsAreRoundAndCapped) {
    constexpr int kNoise = 3;       // levels a row may step against the slope
    constexpr int kSheen = 90;      // levels from the roll's darker edge to its sheen
    constexpr int kCapCols = 6;     // the roll's last columns, where its cap stands
    constexpr double kGold = 0.5;   // the median saturation down a gilt column; the paper's is lower
    const struct {
        const char* file;
        int from;  // the first row of the roll down its middle
    } kRolls[] = {{"gfx/gui/scroll_01.png", 0}, {"gfx/gui/scroll_03.png", 9}};
    for (const auto& roll : kRolls) {
        SCOPED_TRACE(roll.file);
        const plat::PixmapPtr p = Pixels(roll.file);
        ASSERT_TRUE(p);
        // The solid run down a column, from the given row.
        const auto run = [&](int x, int from) {
            std::pair<int, int> r{-1, -1};
            for (int y = from; y < p->height; ++y) {
                if (Alpha(p, x, y) >= 230) {
                    if (r.first < 0) r.first = y;
                    r.second = y;
                } else if (r.first >= 0) {
                    break;
                }
            }
            return r;
        };
        const int mid = p->width / 2;
        const auto body = run(mid, roll.from);
        ASSERT_GE(body.second - body.first, 20) << "the roll down its middle";
        const auto bright = [&](int x, int y) {
            const uint32_t c = plat::ReadPixel(p, x, y);
            return (((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255)) / 3;
        };
        for (int x : {mid - 60, mid, mid + 60}) {
            int peak = body.first;
            for (int y = body.first; y <= body.second; ++y)
                if (bright(x, y) > bright(x, peak)) peak = y;
            for (int y = body.first + 1; y <= body.second; ++y) {
                const int step = bright(x, y) - bright(x, y - 1);
                if (y <= peak)
                    EXPECT_GE(step, -kNoise) << "column " << x << ": a dark line across the roll at row " << y;
                else
                    EXPECT_LE(step, kNoise) << "column " << x << ": a light line across the roll's shade at row " << y;
            }
            EXPECT_GE(bright(x, peak) - std::max(bright(x, body.first), bright(x, body.second)), kSheen)
                << "column " << x << ": its sheen against its edges";
        }
        // The roll's ends: its outermost columns solid the roll's whole
        // height (give or take the round of a corner) are a cap, gold, not
        // the sheet's paper cut off square.
        const auto saturation = [&](int x, int y) {
            const uint32_t c = plat::ReadPixel(p, x, y);
            const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
            const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
            return hi > 0 ? static_cast<double>(hi - lo) / hi : 0.0;
        };
        const auto fullHeight = [&](int x) {
            const auto r = run(x, roll.from);
            return r.first >= 0 && r.first <= body.first + 1 && r.second >= body.second - 1;
        };
        for (const int side : {-1, 1}) {
            int end = mid;
            while (end + side >= 0 && end + side < p->width && fullHeight(end + side)) end += side;
            int gold = 0;
            for (int i = 0; i < kCapCols; ++i) {
                const int x = end - side * i;
                std::vector<double> sats;
                for (int y = body.first; y <= body.second; ++y) sats.push_back(saturation(x, y));
                std::nth_element(sats.begin(), sats.begin() + static_cast<long>(sats.size() / 2), sats.end());
                gold += sats[sats.size() / 2] >= kGold;
            }
            EXPECT_GE(gold, kCapCols / 2) << (side < 0 ? "the left" : "the right") << " end (x " << end
                                          << "): of its last " << kCapCols << " columns " << gold << " are a gold cap";
        }
    }
}

// The open sheet stands off the scene behind it: along its right edge, down
// its length, a soft shade lies on whatever is behind, dark and part
// transparent, fading within a few pixels.
TEST_F(ArtLayout, TallySheetCastsASoftShadow) {
    const plat::PixmapPtr sheet = Pixels("gfx/gui/scroll_02.png");
    ASSERT_TRUE(sheet);
    constexpr int kNear = 4;  // px past the paper's edge where the shade shows
    int rows = 0, shaded = 0;
    for (int y = 10; y < sheet->height - 10; ++y) {
        int edge = -1;
        for (int x = sheet->width - 1; x >= 0; --x)
            if (Alpha(sheet, x, y) >= 230) {
                edge = x;
                break;
            }
        if (edge < 0) continue;
        ++rows;
        double a = 0, luma = 0;
        for (int x = edge + 2; x < edge + 2 + kNear && x < sheet->width; ++x) {
            const uint32_t c = plat::ReadPixel(sheet, x, y);
            a += (c >> 24) / 255.0 / kNear;
            luma += (0.299 * ((c >> 16) & 255) + 0.587 * ((c >> 8) & 255) + 0.114 * (c & 255)) / kNear;
        }
        shaded += a >= 0.08 && a <= 0.7 && luma <= 60;
    }
    ASSERT_GT(rows, 200);
    EXPECT_GE(shaded, rows * 9 / 10) << "of " << rows << " rows, " << shaded << " show a shade past the sheet's edge";
}

// With the scroll open, every tally's last line ("Click to continue", set at
// its fixed place 25 px above the open band's edge) keeps a margin of bare
// parchment between its letters' box and the lower roll. The roll starts at
// the first row of its picture, across the lines' width, whose colour
// leaves the sheet's (the mean of the sheet's last open rows) by more than
// a fifth of full brightness.
TEST_F(ArtLayout, EveryTallysLastLineKeepsBareSheetAboveTheLowerRoll) {
    constexpr int kMargin = 12;
    LoadSharedScrollsAndFonts();
    const plat::PixmapPtr sheet = Pixels("gfx/gui/scroll_02.png");
    const plat::PixmapPtr bottom = Pixels("gfx/gui/scroll_03.png");
    ASSERT_TRUE(sheet && bottom);
    auto meanBrightness = [](const plat::PixmapPtr& p, int x0, int x1, int y) {
        double sum = 0;
        for (int x = x0; x <= x1; ++x) {
            const uint32_t c = plat::ReadPixel(p, x, y);
            sum += ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255);
        }
        return sum / (x1 - x0 + 1);
    };
    // Screen x 290..545; the sheet stands centred on x 400, the roll's
    // picture from x 225.
    const int sheetLeft = 400 - sheet->width / 2, sheetTop = 300 - sheet->height / 2;
    double parchment = 0;
    for (int y = 440; y <= 454; ++y) parchment += meanBrightness(sheet, 290 - sheetLeft, 545 - sheetLeft, y - sheetTop) / 15;
    int rollRow = 0;
    while (rollRow < bottom->height && std::abs(meanBrightness(bottom, 290 - 225, 545 - 225, rollRow) - parchment) <= 765 / 5)
        ++rollRow;
    const int rollTop = 299 + 155 + rollRow;

    map = std::make_shared<TMapCore>();
    ringGame = std::make_shared<TRingGame>();
    ringGame->loadGfx();
    ringGame->tally.scrollOpen = 155;
    ringGame->tally.textAlpha = 1.0f;
    ringGame->tally.sceneAlpha = 1.0f;
    sequencer = std::make_shared<TLevelSequencer>();
    puzzle = std::make_shared<TPuzzleManager>();
    puzzle->Create("", 3, 2);
    puzzle->tally.opening = 155;
    level->summaryStage = 7;
    level->panelSlide = 155.0f;
    const std::pair<const char*, std::function<void()>> kTallies[] = {
        {"quest", [] { level->summaryDisplay(); }},
        {"endless and time attack", [] { level->summaryDisplayET(100, 20, 5000); }},
        {"puzzle", [] { puzzle->DrawTally(nullptr, data->GetTTFont(4000), data->GetTTFont(4001)); }},
        {"ring", [] { ringGame->DrawSummary(); }},
    };
    for (const auto& [name, draw] : kTallies) {
        SCOPED_TRACE(name);
        pt::ClearDrawCalls();
        draw();
        float lowest = 0;
        std::string last;
        for (const pt::DrawCall& c : pt::DrawCalls())
            if (c.kind == pt::DrawCall::TEXT && c.y + c.h > lowest) {
                lowest = c.y + c.h;
                last = c.text;
            }
        EXPECT_EQ(last, "Click to continue");
        EXPECT_LE(lowest + kMargin, static_cast<float>(rollTop))
            << "\"" << last << "\" ends at y " << lowest << ", the roll starts at y " << rollTop;
    }
    puzzle.reset();
    ringGame.reset();
    sequencer.reset();
}

// Nothing the ring game lays over its screen covers a paper slip at rest:
// neither the tally's scroll (its rolls, their knobs and the open sheet, at
// every opening) nor the panel of any of its intro popups. The slips stand
// in the columns at x 110, 210, 589 and 689, rows y 95 to 495, their picture
// centred there; ink is what is at least half opaque.
TEST_F(ArtLayout, NothingOverTheRingGameCoversASlip) {
    const plat::PixmapPtr slip = Pixels("gfx/ring-game/papirus1.png");
    const plat::PixmapPtr top = Pixels("gfx/gui/scroll_01.png");
    const plat::PixmapPtr sheet = Pixels("gfx/gui/scroll_02.png");
    const plat::PixmapPtr bottom = Pixels("gfx/gui/scroll_03.png");
    ASSERT_TRUE(slip && top && sheet && bottom);
    std::vector<uint8_t> slips(800 * 600, 0);
    for (int cx : {110, 210, 589, 689})
        for (int cy = 95; cy <= 495; cy += 100)
            for (int y = 0; y < slip->height; ++y)
                for (int x = 0; x < slip->width; ++x)
                    if (Alpha(slip, x, y) >= 128) slips[static_cast<size_t>((cy - slip->height / 2 + y) * 800 + cx - slip->width / 2 + x)] = 1;
    // The first slip's pixel under a picture's ink, placed with its top-left
    // at (left, top) and cut to the rows from y0 to y1.
    struct Hit {
        bool found = false;
        int x = 0, y = 0;
    };
    auto over = [&](const plat::PixmapPtr& p, int left, int topY, int y0 = -10000, int y1 = 10000) {
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x) {
                const int sx = left + x, sy = topY + y;
                if (sy < y0 || sy > y1 || sx < 0 || sy < 0 || sx >= 800 || sy >= 600) continue;
                if (Alpha(p, x, y) >= 128 && slips[static_cast<size_t>(sy * 800 + sx)]) return Hit{true, sx, sy};
            }
        return Hit{};
    };
    // The gold rims of the stone pillars behind the slips, read from the
    // background as built: a roll's knob resting on a rim reads as the
    // scroll nailed to the pillar. Only the pillars' rows (the score plate
    // above them is gold too), and each rim
    // pixel with kRimClearance of room round it.
    constexpr int kRimClearance = 2;
    const plat::PixmapPtr ground = Pixels("gfx/ring-game/game-ring3.jpg");
    ASSERT_TRUE(ground);
    std::vector<uint8_t> rims(800 * 600, 0);
    int rimPixels = 0;
    for (int y = 60; y <= 512; ++y)
        for (int x = 0; x < 800; ++x) {
            const uint32_t c = plat::ReadPixel(ground, x, y);
            const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
            if (r < 110 || r - b < 50 || g - b < 20) continue;
            ++rimPixels;
            for (int dy = -kRimClearance; dy <= kRimClearance; ++dy)
                for (int dx = -kRimClearance; dx <= kRimClearance; ++dx)
                    if (x + dx >= 0 && x + dx < 800) rims[static_cast<size_t>((y + dy) * 800 + x + dx)] = 1;
        }
    EXPECT_GT(rimPixels, 4 * 2 * 400) << "each pillar has its two gold sides";
    auto onRim = [&](const plat::PixmapPtr& p, int left, int topY) {
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x) {
                const int sx = left + x, sy = topY + y;
                if (sx < 0 || sy < 0 || sx >= 800 || sy >= 600) continue;
                if (Alpha(p, x, y) >= 128 && rims[static_cast<size_t>(sy * 800 + sx)]) return Hit{true, sx, sy};
            }
        return Hit{};
    };
    for (int opening = 0; opening <= 155; opening += 5) {
        SCOPED_TRACE("the tally's scroll open by " + std::to_string(opening));
        Hit h = over(top, 225, 300 - opening - 55);
        EXPECT_FALSE(h.found) << "the upper roll covers a slip at " << h.x << ", " << h.y;
        h = over(bottom, 225, 299 + opening);
        EXPECT_FALSE(h.found) << "the lower roll covers a slip at " << h.x << ", " << h.y;
        h = onRim(top, 225, 300 - opening - 55);
        EXPECT_FALSE(h.found) << "the upper roll lies on a pillar's gold rim at " << h.x << ", " << h.y;
        h = onRim(bottom, 225, 299 + opening);
        EXPECT_FALSE(h.found) << "the lower roll lies on a pillar's gold rim at " << h.x << ", " << h.y;
        h = over(sheet, 400 - sheet->width / 2, 300 - sheet->height / 2, 300 - opening, 299 + opening);
        EXPECT_FALSE(h.found) << "the sheet covers a slip at " << h.x << ", " << h.y;
    }
    map = std::make_shared<TMapCore>();  // not loaded: the ring's button takes its picture from the file
    ringGame = std::make_shared<TRingGame>();
    // The popups' own font, as the ring game sets it for them.
    const plat::FontPtr font = plat::LoadImageFont("gfx/fonts/QueenEmpress.ttf", 16, 4);
    ASSERT_TRUE(font);
    plat::SetImageFont(font);
    int popups = 0;
    for (int n = 1; n <= 13; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "ring-%02d.tsc", n);
        ringGame->Load(name);
        for (const TPopupPtr& p : ringGame->popups) {
            SCOPED_TRACE(std::string(name) + ": the popup \"" + p->lines[0] + "\"");
            ++popups;
            const Hit h = over(p->image->frames.at(0), p->x, p->y);
            EXPECT_FALSE(h.found) << "its panel covers a slip at " << h.x << ", " << h.y;
            // Narrow as it is, the panel holds its lines inside its gold rim.
            EXPECT_GT(plat::TextWidth(p->lines[0]), 100) << "measured in the popups' font";
            for (int i = 0; i < p->lineCount; ++i)
                EXPECT_LE(plat::TextWidth(p->lines[static_cast<size_t>(i)]), p->image->width - 2 * 20)
                    << p->lines[static_cast<size_t>(i)];
        }
    }
    EXPECT_GE(popups, 3) << "the first ring level's two and the later levels' reminder";
    plat::SetImageFont(nullptr);
    ringGame.reset();
}

// The ring tally draws the game's ground under its scroll, and the scroll's
// lower roll, fully open, rests a few pixels above the row the progress
// bar fills in play. Under the roll, across its width, the ground shows no
// gold: nothing made (a frame, a trough) peeks out as a stub of the scroll.
TEST_F(ArtLayout, NothingPeeksFromUnderTheRingTallysLowerRoll) {
    const plat::PixmapPtr ground = Pixels("gfx/ring-game/game-ring3.jpg");
    const plat::PixmapPtr bottom = Pixels("gfx/gui/scroll_03.png");
    ASSERT_TRUE(ground && bottom);
    const Box roll = InkBox(bottom, 128);
    ASSERT_FALSE(roll.Empty());
    // The roll as the fully open tally places it: handle (175, 0) at (400, 454).
    const int left = 400 - 175, top = 299 + 155;
    const int below = top + roll.y1 + 1;
    int gold = 0;
    std::string first;
    for (int y = below; y < std::min(600, below + 40); ++y)
        for (int x = left + roll.x0; x <= left + roll.x1; ++x) {
            const uint32_t c = plat::ReadPixel(ground, x, y);
            const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
            if (r < 110 || r - b < 50 || g - b < 20) continue;
            if (gold++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    EXPECT_EQ(gold, 0) << "gold pixels within 40 rows under the roll (from y " << below << "), the first at " << first;
}

TEST_F(ArtLayout, TallyEmblemLeavesTheCaptionsClear) {
    level = std::make_shared<TLevelManager>();
    level->loadSfx();
    ASSERT_TRUE(level->glowImages[0]);
    const plat::PixmapPtr emblem = Pixels("gfx/gui/Dorsime01.png");
    ASSERT_TRUE(emblem);
    const Box ink = InkBox(emblem, 40);
    level->summaryStage = 7;
    level->doorsOffset = 400.0f;
    level->panelSlide = 155.0f;
    level->panelAlpha = 1.0f;
    level->sparkFrame = 1;
    for (int et : {0, 1}) {
        SCOPED_TRACE(et ? "endless and time attack" : "quest");
        pt::ClearDrawCalls();
        if (et) level->summaryDisplayET(100, 20, 5000);
        else level->summaryDisplay();
        Rect drawn{};
        ASSERT_TRUE(DrawnRect(level->glowImages[0], drawn)) << "the emblem was drawn";
        EXPECT_EQ(drawn.x0, 40.0f) << "resting where the left door brings it";
        EXPECT_GT(ink.x0, 0) << "the emblem whole, not cut off at the picture's left side";
        // The pulsing glow riding on the same door lights the emblem's
        // jewelled boss, not bare wood: the picture is solid at its centre.
        Rect glow{};
        ASSERT_TRUE(DrawnRect(level->glowImages[1], glow));
        const int gx = static_cast<int>((glow.x0 + glow.x1) / 2 - drawn.x0);
        const int gy = static_cast<int>((glow.y0 + glow.y1) / 2 - drawn.y0);
        ASSERT_TRUE(gx >= 0 && gy >= 0 && gx < emblem->width && gy < emblem->height) << gx << ", " << gy;
        EXPECT_GE(Alpha(emblem, gx, gy), 230) << "under the glow's centre";
        float captionsLeft = 800;
        int captions = 0;
        for (const pt::DrawCall& c : pt::DrawCalls())
            if (c.kind == pt::DrawCall::TEXT && c.y >= drawn.y0 && c.y <= drawn.y1 && c.x < 300) {
                captionsLeft = std::min(captionsLeft, c.x);
                ++captions;
            }
        EXPECT_EQ(captions, 6);
        EXPECT_LT(drawn.x0 + static_cast<float>(ink.x1), captionsLeft - 3)
            << "the emblem's ink reaches x " << drawn.x0 + static_cast<float>(ink.x1);
        // Nor does any spike reach the scroll or its rollers, drawn centred
        // on x 400.
        for (const char* part : {"gfx/gui/scroll_02.png", "gfx/gui/scroll_01.png", "gfx/gui/scroll_03.png"}) {
            const plat::PixmapPtr p = Pixels(part);
            ASSERT_TRUE(p) << part;
            const float left = 400.0f - static_cast<float>(p->width / 2) + static_cast<float>(InkBox(p, 40).x0);
            EXPECT_LT(drawn.x0 + static_cast<float>(ink.x1), left) << part << " starts at x " << left;
        }
    }
}

// The endless and time-attack tallies letter "New best result!" across the
// shut doors' foot, on bare planks: no iron band of either door, nor a rivet
// riding on one, runs through or between its letters. A band is a row of the
// doors as drawn that is iron grey (little colour, unlike the brown wood and
// the gold trim) over most of the caption's width; its rivets stand on it,
// so the rows within kRivet of a band's edge count too.
TEST_F(ArtLayout, NewBestCaptionLiesOnBarePlanksOfTheShutDoors) {
    constexpr int kRivet = 5;
    level = std::make_shared<TLevelManager>();
    level->loadSfx();
    ASSERT_TRUE(level->newBestImage);
    level->summaryStage = 8;
    level->doorsOffset = 400.0f;
    level->panelSlide = 155.0f;
    level->panelAlpha = 1.0f;
    level->newBestTimer = 0;
    points->pointsActual = 9000;
    pt::ClearDrawCalls();
    level->summaryDisplayET(100, 20, 5000);
    Rect caption{};
    ASSERT_TRUE(DrawnRect(level->newBestImage, caption)) << "a better score than the best shows the caption";
    const plat::PixmapPtr letters = Pixels("gfx/fonts/newhiscore.png");
    ASSERT_TRUE(letters);
    const Box ink = InkBox(letters, 96);
    ASSERT_FALSE(ink.Empty());
    const int x0 = static_cast<int>(caption.x0) + ink.x0, x1 = static_cast<int>(caption.x0) + ink.x1;
    const int y0 = static_cast<int>(caption.y0) + ink.y0, y1 = static_cast<int>(caption.y0) + ink.y1;

    // The shut doors as the tally draws them: opaque pieces side by side.
    std::vector<uint32_t> screen(800 * 600, 0);
    int pieces = 0;
    for (const pt::DrawCall& c : pt::DrawCalls()) {
        if (c.kind != pt::DrawCall::IMAGE || !c.image) continue;
        bool door = false;
        for (const auto& side : level->doorImages)
            for (const plat::ImagePtr& piece : side) door = door || piece.get() == c.image;
        if (!door) continue;
        ++pieces;
        const plat::PixmapPtr& p = c.image->frames.at(0);
        const quill_test::layout::Rect on = quill_test::layout::Covered(c);
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x) {
                const int sx = static_cast<int>(on.x0) + x, sy = static_cast<int>(on.y0) + y;
                if (sx >= 0 && sy >= 0 && sx < 800 && sy < 600) screen[static_cast<size_t>(sy * 800 + sx)] = plat::ReadPixel(p, x, y);
            }
    }
    EXPECT_EQ(pieces, 12) << "both doors, each of six pieces";
    auto iron = [](uint32_t c) {
        const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
        return std::max({r, g, b}) - std::min({r, g, b}) < 24;
    };
    int bandRows = 0, firstRow = -1;
    for (int y = std::max(0, y0 - kRivet); y <= std::min(599, y1 + kRivet); ++y) {
        int grey = 0;
        for (int x = x0; x <= x1; ++x) grey += iron(screen[static_cast<size_t>(y * 800 + x)]);
        if (grey * 2 > x1 - x0 + 1) {
            if (firstRow < 0) firstRow = y;
            ++bandRows;
        }
    }
    EXPECT_EQ(bandRows, 0) << "the caption's ink (x " << x0 << ".." << x1 << ", y " << y0 << ".." << y1
                           << ") lies over " << bandRows << " rows of an iron band, from y " << firstRow;
}

// ---- greeting and menu panel -------------------------------------------------------------------
// The greeting's second line, the player's name, ends above the menu panel
// hung under it: the lowest ink of the small alphabet (tails included)
// stays above the panel's first solid row.
TEST_F(ArtLayout, GreetingNameClearsTheMenuPanel) {
    optionsWindow = std::make_shared<TOptionsWindow>();
    optionsWindow->loadGfx();
    optionsWindow->SetState(kMenuMain, 0, kMenuWindowX, kMenuWindowY);
    optionsWindow->alpha = 1.0f;
    pt::ClearDrawCalls();
    optionsWindow->Draw();
    Rect panel{};
    ASSERT_TRUE(DrawnRect(optionsWindow->bg, panel)) << "the panel was drawn";
    const plat::PixmapPtr panelPixels = Pixels("gfx/gui/pod-menu.png");
    const plat::PixmapPtr sheet = Pixels("gfx/fonts/alfabet-maly.png");
    ASSERT_TRUE(panelPixels && sheet);
    const float panelTop = panel.y0 + static_cast<float>(InkBox(panelPixels, 200).y0);
    const float nameBottom = optionsWindow->greetingName->dim->Top() + static_cast<float>(InkBox(sheet, 96).y1);
    EXPECT_LT(nameBottom, panelTop - 1) << "the name's ink ends at y " << nameBottom << ", the panel starts at "
                                        << panelTop;
}

// Gold in a panel picture: its border, inner rule and rune band, not its
// velvet.
bool Gilt(const plat::PixmapPtr& p, int x, int y) {
    const uint32_t c = plat::ReadPixel(p, x, y);
    const int r = (c >> 16) & 255, b = c & 255;
    return (c >> 24) >= 160 && r >= 90 && r >= b + 40;
}

// The greeting banner's lower gold rule shows whole on every page that hangs
// a panel under it: the panel's first solid row (its top rim) starts below
// the rule's last gold row, and the rule itself stays under the name's ink.
// The selector's wider panel spans the whole rule, the menu panel its middle.
TEST_F(ArtLayout, MenuPanelsHangClearOfTheBannersLowerRule) {
    LoadTheMenuWindow();
    const plat::PixmapPtr blot = Pixels("gfx/gui/hello-plama2.png");
    const plat::PixmapPtr sheet = Pixels("gfx/fonts/alfabet-maly.png");
    ASSERT_TRUE(optionsWindow->selectorBg && blot && sheet);
    // The lowest run of rows that carry a gold rule: rows with gold in many
    // of their columns (the rule bows, so it spreads over a few).
    auto goldRow = [&](int y) {
        int gold = 0;
        for (int x = 0; x < blot->width; ++x) gold += Gilt(blot, x, y);
        return gold >= 20;
    };
    int ruleBottom = blot->height - 1;
    while (ruleBottom >= 0 && !goldRow(ruleBottom)) --ruleBottom;
    int ruleTop = ruleBottom;
    while (ruleTop > 0 && goldRow(ruleTop - 1)) --ruleTop;
    ASSERT_GE(ruleTop, 0) << "a lower gold rule on the banner";
    const float nameBottom = 185.0f + static_cast<float>(InkBox(sheet, 96).y1);

    struct Case {
        int page;
        const char* file;
        plat::ImagePtr panel;
    };
    const Case cases[] = {
        {kMenuMain, "gfx/gui/pod-menu.png", optionsWindow->bg},
        {kMenuSelector, "gfx/gui/pod-selector.png", optionsWindow->selectorBg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        optionsWindow->SetState(c.page, 0, kMenuWindowX, kMenuWindowY);
        optionsWindow->alpha = 1.0f;
        pt::ClearDrawCalls();
        optionsWindow->Draw();
        Rect banner{}, panel{};
        ASSERT_TRUE(DrawnRect(optionsWindow->greetingBlot, banner)) << "the banner was drawn";
        ASSERT_TRUE(DrawnRect(c.panel, panel)) << "the panel was drawn";
        const float rowH = (banner.y1 - banner.y0) / static_cast<float>(blot->height);
        const float lineTop = banner.y0 + static_cast<float>(ruleTop) * rowH;
        const float lineBottom = banner.y0 + static_cast<float>(ruleBottom + 1) * rowH;
        const plat::PixmapPtr pixels = Pixels(c.file);
        ASSERT_TRUE(pixels);
        const float rim = panel.y0 + static_cast<float>(InkBox(pixels, 200).y0);
        EXPECT_GT(rim, lineBottom + 2) << "the panel's rim starts at y " << rim << ", the banner's rule ends at "
                                       << lineBottom;
        EXPECT_GT(lineTop, nameBottom + 2) << "the rule (from y " << lineTop << ") touches the name's ink (to "
                                           << nameBottom << ")";
    }
}

// The options page's last row ("Main menu", centred on y 520) lies on plain
// velvet, off the panel's inner border and well above it; "Full screen" ends
// short of its tick box.
TEST_F(ArtLayout, OptionsRowsClearThePanelBorderAndTheTickBox) {
    optionsWindow = std::make_shared<TOptionsWindow>();
    optionsWindow->loadGfx();
    optionsWindow->SetState(kMenuOptions, 0, kMenuWindowX, kMenuWindowY);
    optionsWindow->alpha = 1.0f;
    pt::ClearDrawCalls();
    optionsWindow->Draw();
    Rect panel{};
    ASSERT_TRUE(DrawnRect(optionsWindow->bg, panel));
    const plat::PixmapPtr panelPixels = Pixels("gfx/gui/pod-menu.png");
    const plat::PixmapPtr back = Pixels("gfx/fonts/menu-main.png");
    const plat::PixmapPtr full = Pixels("gfx/fonts/menu-fullscreen.png");
    const plat::PixmapPtr box = Pixels("gfx/gui/ptaszek.png");
    ASSERT_TRUE(panelPixels && back && full && box);
    const menu_pages::MenuPage* page = menu_pages::Page(kMenuOptions);
    ASSERT_TRUE(page);
    auto button = [&](int code) {
        const auto it = std::find_if(page->buttons.begin(), page->buttons.end(),
                                     [&](const menu_pages::PageButton& b) { return b.code == code; });
        EXPECT_NE(it, page->buttons.end()) << code;
        return *it;
    };
    // "Main menu", centred on its spot: no gold of the panel under its ink
    // or within two pixels of it.
    const menu_pages::PageButton mainMenu = button(46);
    const Box ink = InkBox(back, 64);
    const int left = mainMenu.x - back->width / 2 + ink.x0, top = mainMenu.y - back->height / 2 + ink.y0;
    const int right = mainMenu.x - back->width / 2 + ink.x1, bottom = mainMenu.y - back->height / 2 + ink.y1;
    int gilt = 0;
    for (int y = top - 2; y <= bottom + 2; ++y)
        for (int x = left; x <= right; ++x) {
            const int px = x - static_cast<int>(panel.x0), py = y - static_cast<int>(panel.y0);
            if (px >= 0 && py >= 0 && px < panelPixels->width && py < panelPixels->height && Gilt(panelPixels, px, py))
                ++gilt;
        }
    EXPECT_EQ(gilt, 0) << "\"Main menu\" (y " << top << ".." << bottom << ") lies on the panel's gold";
    // Nor is the last row pressed against the foot's rule: under its ink
    // the cloth runs on bare for at least half a row's height.
    int footGold = 0;
    for (int y = bottom + 1; y <= bottom + 14; ++y)
        for (int x = left; x <= right; ++x) {
            const int px = x - static_cast<int>(panel.x0), py = y - static_cast<int>(panel.y0);
            if (px >= 0 && py >= 0 && px < panelPixels->width && py < panelPixels->height && Gilt(panelPixels, px, py))
                ++footGold;
        }
    EXPECT_EQ(footGold, 0) << "the panel's gold runs within 14 rows under \"Main menu\" (ink to y " << bottom << ")";
    // "Full screen" is drawn centred on (390, 407 less nothing); its box is
    // centred on the window's x + 245.
    const menu_pages::PageButton tick = button(44);
    const float boxLeft = panel.x0 + static_cast<float>(tick.x) - static_cast<float>(box->width) / 2.0f +
                          static_cast<float>(InkBox(box, 64).x0);
    const float captionRight = 390.0f - static_cast<float>(full->width) / 2.0f + static_cast<float>(InkBox(full, 64).x1);
    EXPECT_LT(captionRight, boxLeft - 5) << "\"Full screen\" ends at x " << captionRight << ", its box starts at "
                                         << boxLeft;
}

// Words stacked one under another on a menu page each keep a band of bare
// cloth of their own: between the ink of two neighbours in one column (a
// quarter opaque or more, rim and shadow counted) at least 10 clear rows,
// on every page as it is built, its hidden buttons left out. The pause
// menus stand their words 30 px apart, and at the menus' size only 7 rows
// were left: the list ran together into one block.
TEST_F(ArtLayout, StackedMenuWordsKeepClearCloth) {
    constexpr int kInk = 64, kLeastClear = 10, kStacked = 40;
    LoadTheMenuWindow();
    int pairs = 0;
    for (int state = 0; state <= 10; ++state) {
        const menu_pages::MenuPage* page = menu_pages::Page(state);
        if (!page) continue;
        struct Word {
            int x, y0, y1;  // its ink rows on screen
            std::string file;
        };
        std::vector<Word> words;
        for (const menu_pages::PageButton& b : page->buttons) {
            if (b.picture.kind != menu_pages::PagePicture::kCaption || b.code == 24) continue;  // 24 is never shown
            const plat::ImagePtr image = menu_pages::Picture(*optionsWindow, b.picture);
            ASSERT_TRUE(image) << "page " << state << " button " << b.code;
            const plat::PixmapPtr p = Pixels(image->source);
            ASSERT_TRUE(p);
            const Box ink = InkBox(p, kInk);
            const int top = b.y - p->height / 2;
            const Word w{b.x, top + ink.y0, top + ink.y1, image->source};
            // Two buttons on one spot (the list names) show one at a time.
            if (std::none_of(words.begin(), words.end(), [&](const Word& o) { return o.x == w.x && o.y0 == w.y0; }))
                words.push_back(w);
        }
        std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.y0 < b.y0; });
        for (size_t i = 0; i < words.size(); ++i)
            for (size_t j = i + 1; j < words.size(); ++j) {
                if (words[i].x != words[j].x || words[j].y0 - words[i].y0 > kStacked) continue;
                ++pairs;
                const int clear = words[j].y0 - words[i].y1 - 1;
                EXPECT_GE(clear, kLeastClear) << "page " << state << ": " << words[i].file << " and " << words[j].file
                                              << " keep " << clear << " rows of cloth between them";
            }
    }
    EXPECT_GT(pairs, 5) << "stacked words found";
}

// The two volume captions carry their bars' tracks under their words. On
// both options pages, as the page draws them, each word stands the same
// clear rows above its own track, enough that the letters never sit on the
// track's rim, and the sound volume's word stands nearer its own track than
// the music bar above it, so it reads as that bar's caption and not the
// other's. Ink is what is at least a quarter opaque; a track's rows are the
// ones it runs unbroken across, which no word does.
TEST_F(ArtLayout, VolumeCaptionsStandEquallyClearOfTheirBars) {
    constexpr int kInk = 64, kTrackRun = 100, kLeastAir = 6;
    LoadTheMenuWindow();
    struct Caption {
        int top = -1, bottom = -1;            // the word's ink, on screen
        int trackTop = -1, trackBottom = -1;  // the track's unbroken rows, on screen
    };
    auto measure = [&](int slot, const char* file) {
        Caption c;
        Rect at{};
        const plat::PixmapPtr p = Pixels(file);
        EXPECT_TRUE(p && DrawnRect(optionsWindow->captionImages[static_cast<size_t>(slot)], at)) << file;
        if (!p) return c;
        const int y0 = static_cast<int>(std::lround(at.y0));
        std::vector<int> wordRows;
        for (int y = 0; y < p->height; ++y) {
            int run = 0, longest = 0;
            bool inked = false;
            for (int x = 0; x < p->width; ++x) {
                const bool ink = Alpha(p, x, y) >= kInk;
                inked |= ink;
                run = ink ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            if (longest >= kTrackRun) {
                if (c.trackTop < 0) c.trackTop = y0 + y;
                c.trackBottom = y0 + y;
            } else if (inked && c.trackTop < 0) {
                wordRows.push_back(y0 + y);
            }
        }
        EXPECT_FALSE(wordRows.empty()) << file << ": no word over the track";
        EXPECT_GE(c.trackTop, 0) << file << ": no track";
        if (!wordRows.empty()) c.top = wordRows.front(), c.bottom = wordRows.back();
        return c;
    };
    for (const int page : {kMenuOptions, kMenuOptionsInGame}) {
        SCOPED_TRACE(page == kMenuOptions ? "the title's options page" : "the pause menu's options page");
        optionsWindow->SetState(page, 0, kMenuWindowX, kMenuWindowY);
        optionsWindow->alpha = 1.0f;
        pt::ClearDrawCalls();
        optionsWindow->Draw();
        const Caption music = measure(19, "gfx/fonts/menu-music-vol.png");
        const Caption sound = measure(20, "gfx/fonts/menu-sound-vol.png");
        const int musicAir = music.trackTop - music.bottom - 1, soundAir = sound.trackTop - sound.bottom - 1;
        EXPECT_LE(std::abs(musicAir - soundAir), 1)
            << "\"Music volume\" stands " << musicAir << " rows clear of its track, \"Sound volume\" " << soundAir;
        EXPECT_GE(std::min(musicAir, soundAir), kLeastAir) << "a word all but on its track's rim";
        const int overMusic = sound.top - music.trackBottom - 1;
        EXPECT_GT(overMusic, soundAir + 2) << "\"Sound volume\" stands " << overMusic
                                           << " rows under the music track and " << soundAir << " over its own";
    }
}

// The options page's "Full screen" box: a well sunk into the panel's
// velvet, dark under its upper rim and lit towards the bottom, not a flat
// black square pasted on the cloth.
TEST_F(ArtLayout, TickBoxIsAWellOfThePanelsVelvet) {
    const plat::PixmapPtr box = Pixels("gfx/gui/ptaszek-brak.png");
    ASSERT_TRUE(box);
    // Inside the gold rim (which runs 2..26 of the 28 pixels, three wide).
    auto mean = [&](int y0, int y1, int shift) {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 8; x < 20; ++x, ++n) sum += (plat::ReadPixel(box, x, y) >> shift) & 255;
        return sum / n;
    };
    const auto luma = [&](int y0, int y1) { return 0.299 * mean(y0, y1, 16) + 0.587 * mean(y0, y1, 8) + 0.114 * mean(y0, y1, 0); };
    const double upper = luma(6, 10), lower = luma(18, 22);
    EXPECT_GE(lower - upper, 12) << "the well is as light under its upper rim (" << upper << ") as at its foot ("
                                 << lower << ")";
    EXPECT_GE(mean(6, 22, 0), 50) << "the well's cloth is no violet, but near black";
    EXPECT_GT(mean(6, 22, 0), mean(6, 22, 16) + 20) << "the well's cloth is the panel's blue violet";
}

// The mean brightness of the menu panel's cloth, inside its frame, which
// the chosen player's bar and the captions' glow lie on.
double MenuClothLuma(const plat::PixmapPtr& panel) {
    double cloth = 0;
    int n = 0;
    for (int y = 56; y < 322; y += 3)
        for (int x = 40; x < 302; x += 3, ++n) {
            const uint32_t c = plat::ReadPixel(panel, x, y);
            cloth += 0.299 * ((c >> 16) & 255) + 0.587 * ((c >> 8) & 255) + 0.114 * (c & 255);
        }
    return cloth / n;
}

// The chosen player's bar as the profile page draws it: at a quarter
// strength, tinted (255, 200, 200), squashed to 0.35 of its height and
// stretched to 1.25 times the name, so the name spans its middle 80%. Over
// the panel's cloth it lifts every column of that span clearly, and as
// evenly at the name's ends as in its middle: a soft oval left the first
// and last letters bare and the whole faint.
TEST_F(ArtLayout, ChosenPlayersBarLiftsTheWholeName) {
    const plat::PixmapPtr bar = Pixels("gfx/gui/podswietlacz2.png");
    const plat::PixmapPtr panel = Pixels("gfx/gui/pod-menu.png");
    ASSERT_TRUE(bar && panel);
    const auto luma = [](double r, double g, double b) { return 0.299 * r + 0.587 * g + 0.114 * b; };
    const double cloth = MenuClothLuma(panel);
    const int w = bar->width, h = bar->height;
    double least = 1e9, most = 0;
    for (int x = w / 10; x < w - w / 10; ++x) {
        double lift = 0;
        for (int y = 0; y < h; ++y) {
            const uint32_t c = plat::ReadPixel(bar, x, y);
            const double a = (c >> 24) / 255.0;
            const double tinted = luma((c >> 16) & 255, ((c >> 8) & 255) * 200.0 / 255, (c & 255) * 200.0 / 255);
            lift += 0.25 * a * (tinted - cloth);
        }
        lift /= h;
        least = std::min(least, lift);
        most = std::max(most, lift);
    }
    EXPECT_GE(least, 20) << "the bar lifts the cloth (" << cloth << ") under the name by as little as " << least
                         << " levels";
    EXPECT_GE(least, most * 0.7) << "the bar lifts the name's ends by " << least << " levels, its middle by " << most;
}

// The glow under a hovered menu caption as the page draws it: at most a
// quarter strength, over the panel's night-blue cloth. It lights the cloth
// and warms it towards the windows' gold: a pale cream or a paler blue
// mixed in that thinly only greyed the blue into a smudge. And its ends are
// drawn, not smeared: along its middle row it rises from nothing to full
// within a few pixels at each end, where a long fade left no end to see.
TEST_F(ArtLayout, HoverGlowLightsTheClothWithCleanEnds) {
    const plat::PixmapPtr glow = Pixels("gfx/gui/podswietlacz2.png");
    const plat::PixmapPtr panel = Pixels("gfx/gui/pod-menu.png");
    ASSERT_TRUE(glow && panel);
    // The reflection's alpha at the caption's full zoom.
    constexpr double kStrength = 0.25;
    constexpr int kEndWidth = 6;
    std::array<double, 3> cloth{};
    int n = 0;
    for (int y = 56; y < 322; y += 3)
        for (int x = 40; x < 302; x += 3, ++n) {
            const uint32_t c = plat::ReadPixel(panel, x, y);
            for (int k = 0; k < 3; ++k) cloth[static_cast<size_t>(k)] += (c >> (16 - 8 * k)) & 255;
        }
    for (double& v : cloth) v /= n;
    const auto luma = [](const std::array<double, 3>& c) { return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]; };
    // Red over blue: how warm a colour leans.
    const auto warmth = [](const std::array<double, 3>& c) { return c[0] - c[2]; };
    // A cream glow lifts it by some 20 levels, a gold one that keeps its
    // blue low by over 60.
    constexpr double kWarming = 40;
    const int w = glow->width, mid = glow->height / 2;
    const auto alphaAt = [&](int x, int y) { return (plat::ReadPixel(glow, x, y) >> 24) / 255.0; };

    std::array<double, 3> lit{};
    n = 0;
    for (int y = mid - 3; y <= mid + 3; ++y)
        for (int x = w / 10; x < w - w / 10; ++x, ++n) {
            const uint32_t c = plat::ReadPixel(glow, x, y);
            const double a = kStrength * (c >> 24) / 255.0;
            for (int k = 0; k < 3; ++k)
                lit[static_cast<size_t>(k)] +=
                    cloth[static_cast<size_t>(k)] * (1 - a) + a * ((c >> (16 - 8 * k)) & 255);
        }
    for (double& v : lit) v /= n;
    EXPECT_GE(luma(lit), luma(cloth) + 20) << "the glow lifts the cloth from " << luma(cloth) << " to " << luma(lit);
    EXPECT_GE(warmth(lit), warmth(cloth) + kWarming)
        << "the glow turns the cloth's red over blue from " << warmth(cloth) << " only to " << warmth(lit);
    // At that strength the glow lifts the cloth's red and green by some 60
    // levels at most and lowers its blue by only a quarter, so the colour it
    // lands is never more than faint; every level of blue the glow keeps
    // greys that little further into khaki. Its middle rows land as
    // saturated as a quarter of a blueless gold can make them (0.31 on the
    // cloth as built).
    constexpr double kLeastSaturation = 0.27;
    const auto saturation = [](const std::array<double, 3>& c) {
        const double hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
        return hi > 0 ? (hi - lo) / hi : 0.0;
    };
    EXPECT_GE(saturation(lit), kLeastSaturation) << "the glow lands on the cloth as (" << lit[0] << ", " << lit[1]
                                                 << ", " << lit[2] << ")";
    // Thinned that much, a deep gold lands as brown brass: row by row, from
    // its rim to its ridge, what the glow leaves on the cloth is a clean
    // yellow gold, its green near its red.
    const auto hue = [](const std::array<double, 3>& c) {
        const double hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]}), d = hi - lo;
        if (d <= 0) return 0.0;
        if (hi == c[0]) return 60 * std::fmod((c[1] - c[2]) / d + 6, 6);
        if (hi == c[1]) return 60 * ((c[2] - c[0]) / d + 2);
        return 60 * ((c[0] - c[1]) / d + 4);
    };
    constexpr double kHueLow = 45, kHueHigh = 62;  // degrees: below this the lit cloth reads brown
    int rows = 0;
    for (int y = 0; y < glow->height; ++y) {
        std::array<double, 3> row{};
        double cover = 0;
        int m = 0;
        for (int x = w / 10; x < w - w / 10; ++x, ++m) {
            const uint32_t c = plat::ReadPixel(glow, x, y);
            const double a = kStrength * (c >> 24) / 255.0;
            cover += (c >> 24) / 255.0;
            for (int k = 0; k < 3; ++k)
                row[static_cast<size_t>(k)] += cloth[static_cast<size_t>(k)] * (1 - a) + a * ((c >> (16 - 8 * k)) & 255);
        }
        if (cover / m < 0.85) continue;  // the soft fade of its very edge aside
        ++rows;
        for (double& v : row) v /= m;
        EXPECT_GE(hue(row), kHueLow) << "row " << y << " lands on the cloth as (" << row[0] << ", " << row[1] << ", "
                                     << row[2] << ")";
        EXPECT_LE(hue(row), kHueHigh) << "row " << y << " lands on the cloth as (" << row[0] << ", " << row[1]
                                      << ", " << row[2] << ")";
    }
    EXPECT_GE(rows, glow->height / 2) << "the glow's body";

    double peak = 0;
    for (int x = 0; x < w; ++x) peak = std::max(peak, alphaAt(x, mid));
    ASSERT_GT(peak, 0.5);
    for (int side : {0, 1}) {
        int fading = 0;
        for (int i = 0; i < w / 2; ++i) {
            const double a = alphaAt(side ? w - 1 - i : i, mid);
            fading += a > 0.1 * peak && a < 0.9 * peak;
        }
        EXPECT_LE(fading, kEndWidth) << (side ? "the right" : "the left") << " end fades over " << fading << " px";
    }
}

// The glow's ends are round, on both sides: through the middle third of its
// body's rows the body's end stands within a few pixels of where it stands
// on the middle row, and towards the body's top and foot it turns well in,
// as the end of a rounded band does. A pointed end (a lozenge) recedes
// steadily from the middle row and read as a slab cut from a longer strip;
// a squared one, cut off square, never turns in.
TEST_F(ArtLayout, HoverGlowEndsAreRound) {
    const plat::PixmapPtr glow = Pixels("gfx/gui/podswietlacz2.png");
    ASSERT_TRUE(glow);
    constexpr int kRecede = 3;  // px: the most a round end turns in through its middle third
    constexpr int kTurn = 6;    // px: the least it turns in on its outer rows
    const int w = glow->width, h = glow->height, mid = h / 2;
    const auto alphaAt = [&](int x, int y) { return (plat::ReadPixel(glow, x, y) >> 24) / 255.0; };
    double peak = 0;
    for (int x = 0; x < w; ++x) peak = std::max(peak, alphaAt(x, mid));
    ASSERT_GT(peak, 0.5);
    int bodyRows = 0;
    for (int y = 0; y < h; ++y) bodyRows += alphaAt(w / 2, y) >= peak / 2;
    ASSERT_GE(bodyRows, h / 2) << "the glow's body";
    // How far in from the given side the body begins on a row.
    const auto end = [&](int y, bool right) {
        for (int i = 0; i < w / 2; ++i)
            if (alphaAt(right ? w - 1 - i : i, y) >= peak / 2) return i;
        return w / 2;
    };
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right ? "the right end" : "the left end");
        const int onMiddle = end(mid, right);
        for (int y = 0; y < h; ++y) {
            const double off = std::abs(y + 0.5 - mid);
            if (off <= bodyRows / 6.0) {
                EXPECT_LE(end(y, right) - onMiddle, kRecede)
                    << "on row " << y << " the body begins " << end(y, right) << " px in, on the middle row "
                    << onMiddle;
            } else if (off >= bodyRows * 5 / 12.0 && alphaAt(w / 2, y) >= peak / 2) {
                EXPECT_GE(end(y, right) - onMiddle, kTurn)
                    << "on row " << y << " the body begins " << end(y, right) << " px in, on the middle row "
                    << onMiddle;
            }
        }
    }
}

// The one glow picture in both its uses, each as the game draws it: under
// the chosen player's name (tinted rose, squashed to a third) and under
// every hovered caption of every menu page at full zoom (seven tenths high).
// Row by row on the screen, what it adds to the panel's cloth: under the
// name it lights every row of the letters' ink, from the capitals' serifs
// to the J's tail, with a band one can see; under a caption it lights the
// caption strongly and leaves no more than a faint warmth on the ink of the
// captions above and below, which stand only 30 px apart on some pages. A
// picture too short left the name's serifs and tails on bare cloth; one
// simply made taller spread a full glow over the neighbouring captions.
TEST_F(ArtLayout, OneGlowServesTheNameBarAndTheCaptions) {
    LoadTheMenuWindow();
    const plat::ImagePtr glowImage = optionsWindow->highlight;
    const plat::PixmapPtr glow = Pixels("gfx/gui/podswietlacz2.png");
    const plat::PixmapPtr panel = Pixels("gfx/gui/pod-menu.png");
    ASSERT_TRUE(glowImage && glow && panel);
    constexpr double kSeen = 10;     // levels: a band the eye finds round the letters
    constexpr double kLit = 30;      // levels: the glow's body under its own line
    // levels: the chosen player's name is lit plainly across its ink, on
    // the mean of its rows, not through its middle rows alone with the
    // rest on a faint halo (the game hangs the bar from the capitals' tops)
    constexpr double kNameLit = 32;
    constexpr double kFaint = 15;    // levels: the most a neighbour's ink may be warmed
    const auto luma = [](double r, double g, double b) { return 0.299 * r + 0.587 * g + 0.114 * b; };
    const double cloth = MenuClothLuma(panel);
    // What one row of the picture adds to the cloth, across its even body
    // (the middle 80%), drawn with that call's tint and alpha.
    const auto rowLift = [&](const pt::DrawCall& c, int py) {
        double sum = 0;
        int m = 0;
        for (int x = glow->width / 10; x < glow->width - glow->width / 10; ++x, ++m) {
            const uint32_t p = plat::ReadPixel(glow, x, py);
            const double a = (p >> 24) / 255.0;
            const double tinted = luma(((p >> 16) & 255) * c.r / 255.0, ((p >> 8) & 255) * c.g / 255.0,
                                       (p & 255) * c.b / 255.0);
            sum += c.alpha * a * (tinted - cloth);
        }
        return sum / m;
    };
    // The same on screen row y, filtered between picture rows as the card
    // samples a stretched picture; nothing outside it.
    const auto liftAt = [&](const pt::DrawCall& c, int y) {
        const quill_test::layout::Rect on = quill_test::layout::Covered(c);
        const double v = (y + 0.5 - on.y0) / (on.y1 - on.y0) * glow->height - 0.5;
        if (v < -0.5 || v > glow->height - 0.5) return 0.0;
        const int r0 = static_cast<int>(std::floor(v));
        const double f = v - r0;
        const int a = std::clamp(r0, 0, glow->height - 1), b = std::clamp(r0 + 1, 0, glow->height - 1);
        return (1 - f) * rowLift(c, a) + f * rowLift(c, b);
    };
    struct Use {
        std::string what;
        pt::DrawCall call;
        quill_test::layout::Rect own;                 // the ink it lies under
        std::vector<quill_test::layout::Rect> others;  // ink it must leave dark
    };
    std::vector<Use> uses;
    const auto glowCall = [&]() -> std::optional<pt::DrawCall> {
        for (const pt::DrawCall& c : pt::DrawCalls())
            if (c.kind == pt::DrawCall::IMAGE && c.image == glowImage.get() && c.xy.size() >= 8) return c;
        return std::nullopt;
    };

    // The chosen player on the list page, for names with and without tails.
    profileLoader = std::make_shared<TProfileLoader>();
    profileLoader->Load();
    profileLinks.panelImage = [this] { return optionsWindow->bg; };
    profileLinks.highlightImage = [glowImage] { return glowImage; };
    const char* names[] = {"anna", "bob", "jolanta", "quig"};
    for (size_t i = 0; i < std::size(names); ++i) {
        TTextPtr row = CreateText(names[i], CreateDim(0, TProfileLoader::kFirstRowY + TProfileLoader::kRowStep * i, 0, 0, 0, 1, 1, 0),
                                  TObjectPtr(profileLoader->font), 1.0f, 0, 0, 0);
        row->dim->x = 400.0f - row->Width() / 2.0f;
        profileLoader->nameRows.push_back(row);
    }
    profileLoader->state = 1;
    for (const char* name : {"bob", "jolanta", "quig"}) {
        profileLoader->selectedName = name;
        pt::ClearDrawCalls();
        profileLoader->DrawPage();
        const auto bar = glowCall();
        ASSERT_TRUE(bar) << name;
        quill_test::layout::Rect ink{800, 600, -1, -1};
        for (const quill_test::layout::Letter& l : quill_test::layout::DrawnLetters({profileLoader->font}))
            if (l.text == name) {
                ink = {std::min(ink.x0, l.ink.x0), std::min(ink.y0, l.ink.y0), std::max(ink.x1, l.ink.x1),
                       std::max(ink.y1, l.ink.y1)};
            }
        ASSERT_FALSE(ink.Empty()) << name;
        uses.push_back({std::string("the bar under \"") + name + "\"", *bar, ink, {}});
    }
    profileLinks.panelImage = nullptr;
    profileLinks.highlightImage = nullptr;

    // Every caption that glows, on every page, at full zoom.
    for (int page = 0; page <= 10; ++page) {
        const menu_pages::MenuPage* table = menu_pages::Page(page);
        if (!table) continue;
        optionsWindow->SetState(page, 0, kMenuWindowX, kMenuWindowY);
        optionsWindow->alpha = 1.0f;
        pt::ClearDrawCalls();
        optionsWindow->Draw();
        const std::vector<pt::DrawCall> resting = pt::DrawCalls();
        for (const menu_pages::PageButton& pb : table->buttons) {
            if (!pb.glow) continue;
            const auto button = std::dynamic_pointer_cast<TImageButton>(data->GetButton(pb.code));
            ASSERT_TRUE(button) << "page " << page << ", button " << pb.code;
            if (!button->visible || button->reflection != glowImage) continue;
            std::vector<quill_test::layout::Rect> others;
            for (const pt::DrawCall& c : resting) {
                if (c.kind != pt::DrawCall::IMAGE || c.image == button->image.get() || c.image == optionsWindow->bg.get())
                    continue;
                const bool item = std::any_of(table->buttons.begin(), table->buttons.end(), [&](const auto& o) {
                    const TButtonPtr ob = data->GetButton(o.code);
                    return ob && ob->image.get() == c.image;
                });
                if (item) others.push_back(quill_test::layout::detail::PlacedInk(c, 64));
            }
            button->zoom = TImageButton::kZoomMax;
            pt::ClearDrawCalls();
            button->DrawEnlarged();
            button->zoom = 1.0f;
            const auto reflection = glowCall();
            ASSERT_TRUE(reflection) << "page " << page << ", button " << pb.code;
            quill_test::layout::Rect own{};
            for (const pt::DrawCall& c : pt::DrawCalls())
                if (c.kind == pt::DrawCall::IMAGE && c.image == button->image.get())
                    own = quill_test::layout::detail::PlacedInk(c, 64);
            // Its neighbours are the items above and below that it spreads
            // across; the yes beside a no shares its line.
            const quill_test::layout::Rect spread = quill_test::layout::Covered(*reflection);
            std::erase_if(others, [&](const quill_test::layout::Rect& o) {
                return o.Empty() || o.x1 <= spread.x0 || o.x0 >= spread.x1 || (o.y1 > own.y0 && o.y0 < own.y1);
            });
            uses.push_back({"the glow under button " + std::to_string(pb.code) + " of page " + std::to_string(page),
                            *reflection, own, others});
        }
    }
    ASSERT_GE(uses.size(), 20u);

    for (const Use& u : uses) {
        SCOPED_TRACE(u.what);
        double least = 1e9, most = 0;
        int leastRow = 0;
        for (int y = static_cast<int>(std::floor(u.own.y0)); y < static_cast<int>(std::ceil(u.own.y1)); ++y) {
            const double l = liftAt(u.call, y);
            if (l < least) least = l, leastRow = y;
            most = std::max(most, l);
        }
        EXPECT_GE(least, kSeen) << "its ink (y " << u.own.y0 << ".." << u.own.y1 << ") is lit by only " << least
                                << " levels on row " << leastRow;
        if (u.what.rfind("the bar", 0) == 0) {
            double sum = 0;
            int rows = 0;
            for (int y = static_cast<int>(std::floor(u.own.y0)); y < static_cast<int>(std::ceil(u.own.y1)); ++y, ++rows)
                sum += liftAt(u.call, y);
            EXPECT_GE(sum / rows, kNameLit) << "the chosen name's ink (y " << u.own.y0 << ".." << u.own.y1
                                            << ") is lit by " << sum / rows << " levels on the mean of its rows";
        }
        EXPECT_GE(most, kLit) << "its strongest row lifts the cloth by " << most;
        for (const quill_test::layout::Rect& o : u.others)
            for (int y = static_cast<int>(std::floor(o.y0)); y < static_cast<int>(std::ceil(o.y1)); ++y)
                EXPECT_LE(liftAt(u.call, y), kFaint)
                    << "a neighbour's ink (y " << o.y0 << ".." << o.y1 << ") is lit on row " << y;
    }
}

// A question page holds only its question and the yes and no on one row
// under it, all in the panel's upper half; left at that, the rest of the
// panel was a bare field ending in nothing, and the page read unfinished.
// As the page is drawn, from the question's top down to the gold band along
// the panel's foot, no run of rows bare across the answers' width is taller
// than kBare: something of the page's own keeps the field furnished.
TEST_F(ArtLayout, QuestionPagesLeaveNoBareFieldUnderTheirAnswers) {
    constexpr int kBare = 80;      // px, about a quarter of the panel's height
    constexpr int kFootBand = 40;  // px: the panel's foot rule and its filigree, above its lower edge
    constexpr int kInk = 64;
    LoadTheMenuWindow();
    const plat::PixmapPtr panel = Pixels("gfx/gui/pod-menu.png");
    ASSERT_TRUE(panel);
    const struct {
        int page, yes, no;
    } kPages[] = {{kMenuQuit, 90, 91}, {kMenuNewGame, 92, 93}};
    for (const auto& q : kPages) {
        SCOPED_TRACE("page " + std::to_string(q.page));
        optionsWindow->SetState(q.page, 0, kMenuWindowX, kMenuWindowY);
        optionsWindow->alpha = 1.0f;
        pt::ClearDrawCalls();
        optionsWindow->Draw();
        Rect on{};
        ASSERT_TRUE(DrawnRect(optionsWindow->bg, on));
        const int footTop = static_cast<int>(on.y0) + InkBox(panel, 230).y1 - kFootBand;
        const TButtonPtr yes = data->GetButton(q.yes), no = data->GetButton(q.no);
        ASSERT_TRUE(yes && no);
        const std::pair<plat::ImagePtr, const char*> drawn[] = {{optionsWindow->areYouSure, "gfx/fonts/menu-are-you-sure.png"},
                                                                {yes->image, "gfx/fonts/menu-yes.png"},
                                                                {no->image, "gfx/fonts/menu-no.png"}};
        Rect yesOn{}, noOn{};
        ASSERT_TRUE(DrawnRect(yes->image, yesOn) && DrawnRect(no->image, noOn));
        const float x0 = std::min(yesOn.x0, noOn.x0), x1 = std::max(yesOn.x1, noOn.x1);
        std::vector<bool> inked(600, false);
        int top = 600;
        for (const auto& [image, path] : drawn) {
            Rect r{};
            ASSERT_TRUE(DrawnRect(image, r)) << path;
            const plat::PixmapPtr p = Pixels(path);
            ASSERT_TRUE(p) << path;
            for (int y = 0; y < p->height; ++y)
                for (int x = 0; x < p->width; ++x) {
                    const float sx = r.x0 + static_cast<float>(x);
                    const int sy = static_cast<int>(r.y0) + y;
                    if (sy < 0 || sy >= 600 || sx < x0 || sx > x1 || Alpha(p, x, y) < kInk) continue;
                    inked[static_cast<size_t>(sy)] = true;
                    top = std::min(top, sy);
                }
        }
        ASSERT_LT(top, footTop) << "the question";
        int run = 0, longest = 0, longestEnd = 0;
        for (int y = top; y < footTop; ++y) {
            run = inked[static_cast<size_t>(y)] ? 0 : run + 1;
            if (run > longest) longest = run, longestEnd = y;
        }
        EXPECT_LE(longest, kBare) << "bare cloth from y " << longestEnd - longest + 1 << " to " << longestEnd
                                  << " (the foot's band from y " << footTop << ")";
    }
}

// Every picture drawn behind a hovered or chosen item is gilt, of the
// windows' gold: its opaque pixels, taken together, have a hue in the gold
// range and a clear saturation, and next to none of them is grey. A pale
// blue or cream plate read as a grey smudge on the night-blue cloth.
TEST_F(ArtLayout, HoverGlowsAreGilt) {
    constexpr double kHueLow = 30, kHueHigh = 60;  // degrees: amber to yellow gold
    constexpr double kLeastSaturation = 0.45;
    constexpr double kGrey = 0.2;  // a pixel's saturation below this reads grey
    const auto hsv = [](double r, double g, double b, double* hue, double* sat) {
        const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
        *sat = hi > 0 ? d / hi : 0;
        double h = 0;
        if (d > 0) {
            if (hi == r) h = std::fmod((g - b) / d + 6, 6);
            else if (hi == g) h = (b - r) / d + 2;
            else h = (r - g) / d + 4;
        }
        *hue = h * 60;
    };
    for (const char* path : {"gfx/gui/podswietlacz2.png"}) {
        SCOPED_TRACE(path);
        const plat::PixmapPtr p = Pixels(path);
        ASSERT_TRUE(p);
        double sum[3] = {0, 0, 0}, weight = 0;
        int opaque = 0, grey = 0;
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x) {
                const uint32_t c = plat::ReadPixel(p, x, y);
                const double a = (c >> 24) / 255.0;
                if (a < 0.5) continue;
                const double r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
                sum[0] += a * r, sum[1] += a * g, sum[2] += a * b, weight += a;
                double hue = 0, sat = 0;
                hsv(r, g, b, &hue, &sat);
                ++opaque;
                grey += sat < kGrey;
            }
        ASSERT_GT(opaque, p->width * p->height / 4) << "the glow is mostly empty";
        double hue = 0, sat = 0;
        hsv(sum[0] / weight, sum[1] / weight, sum[2] / weight, &hue, &sat);
        EXPECT_GE(hue, kHueLow) << "its colour's hue";
        EXPECT_LE(hue, kHueHigh) << "its colour's hue";
        EXPECT_GE(sat, kLeastSaturation) << "its colour is greyed";
        EXPECT_LE(grey, opaque / 20) << grey << " of its " << opaque << " opaque pixels are grey";
    }
}

// Every hint panel lies over a board, and several boards are parchment or
// pale wood themselves: the panel's own outermost pixels, inside the box
// that lies on the board's cell lines, are a dark edge, opaque and far
// darker than its parchment, so it reads as a sheet over the board and not
// as stripes on it.
TEST_F(ArtLayout, HintPanelsHaveADarkEdgeAgainstPaleBoards) {
    constexpr int kRim = 3;  // the clear rim round the panel's box
    const auto luma = [](uint32_t c) {
        return 0.299 * ((c >> 16) & 255) + 0.587 * ((c >> 8) & 255) + 0.114 * (c & 255);
    };
    int panels = 0;
    for (const auto& entry : std::filesystem::directory_iterator("gfx/info")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("panel", 0) != 0 || entry.path().extension() != ".png") continue;
        SCOPED_TRACE(name);
        ++panels;
        const plat::PixmapPtr p = Pixels("gfx/info/" + name);
        ASSERT_TRUE(p);
        const int w = p->width, h = p->height;
        double parchment = 0, edge = 0, least = 255;
        int np = 0, ne = 0;
        for (int y = h / 2 - 20; y <= h / 2 + 20; ++y) {
            for (int x = w / 2 - 20; x <= w / 2 + 20; ++x, ++np) parchment += luma(plat::ReadPixel(p, x, y));
            for (int x : {kRim, kRim + 1, w - 1 - kRim, w - 2 - kRim}) {
                const uint32_t c = plat::ReadPixel(p, x, y);
                edge += luma(c);
                least = std::min(least, (c >> 24) / 255.0);
                ++ne;
            }
        }
        for (int x = w / 2 - 20; x <= w / 2 + 20; ++x)
            for (int y : {kRim, kRim + 1, h - 1 - kRim, h - 2 - kRim}) {
                const uint32_t c = plat::ReadPixel(p, x, y);
                edge += luma(c);
                least = std::min(least, (c >> 24) / 255.0);
                ++ne;
            }
        parchment /= np;
        edge /= ne;
        EXPECT_GE(least, 0.9) << "the edge is see-through";
        EXPECT_LE(edge, parchment - 120) << "the edge (" << edge << ") against the parchment (" << parchment << ")";
    }
    EXPECT_GE(panels, 7);
}

// Every hint panel lies on its board, lifted by its own shade, not pasted
// on it edge to edge: the clear rim round the panel's box holds the shade
// the sheet casts with the light from the upper left. Under the sheet and
// at its right the rim is shaded, deepest against the sheet and fading out
// to the picture's edge; the head and the left side get less of it than
// the foot and the right. No rim pixel is half opaque, so what is solid of
// the picture is still the sheet's box on the board's cell lines.
TEST_F(ArtLayout, HintPanelsLieOnTheirBoardsByTheirShade) {
    constexpr int kRim = 3;
    constexpr int kLeastFoot = 60;  // alpha of the foot's shade next to the sheet
    const auto alpha = [](const plat::PixmapPtr& p, int x, int y) { return static_cast<int>(plat::ReadPixel(p, x, y) >> 24); };
    int panels = 0;
    for (const auto& entry : std::filesystem::directory_iterator("gfx/info")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("panel", 0) != 0 || entry.path().extension() != ".png") continue;
        SCOPED_TRACE(name);
        ++panels;
        const plat::PixmapPtr p = Pixels("gfx/info/" + name);
        ASSERT_TRUE(p);
        const int w = p->width, h = p->height;
        // Rim rows (columns) counted outwards from the sheet, 0 next to it,
        // summed over the middle of each side.
        int foot[kRim] = {}, head[kRim] = {}, right[kRim] = {}, left[kRim] = {}, strongest = 0;
        for (int k = 0; k < kRim; ++k) {
            for (int x = w / 2 - 20; x <= w / 2 + 20; ++x) {
                foot[k] += alpha(p, x, h - kRim + k);
                head[k] += alpha(p, x, kRim - 1 - k);
            }
            for (int y = h / 2 - 20; y <= h / 2 + 20; ++y) {
                right[k] += alpha(p, w - kRim + k, y);
                left[k] += alpha(p, kRim - 1 - k, y);
            }
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x < kRim || y < kRim || x >= w - kRim || y >= h - kRim) strongest = std::max(strongest, alpha(p, x, y));
        EXPECT_GE(foot[0] / 41, kLeastFoot) << "no shade under the sheet";
        EXPECT_GT(right[0], 0) << "no shade at the sheet's right";
        for (int k = 1; k < kRim; ++k) {
            EXPECT_LT(foot[k], foot[k - 1]) << "the shade under the sheet does not fade outwards";
            EXPECT_LT(right[k], right[k - 1]) << "the shade at the sheet's right does not fade outwards";
        }
        EXPECT_GT(foot[0], 2 * head[0]) << "the sheet's head is shaded as deep as its foot";
        EXPECT_GT(right[0], left[0]) << "the sheet's left is shaded as deep as its right";
        EXPECT_LT(strongest, 128) << "the rim holds a half opaque pixel: the sheet's solid box grows";
    }
    EXPECT_GE(panels, 7);
}

// The profile list's five words, each on its plate at its place: two
// plates of a row stand a clear gap of the panel apart, so the row reads as
// words, not one gold band ("Ok Cancel", "New Rename Delete").
TEST_F(ArtLayout, ProfileWordsStandApartOnTheirPlates) {
    profileLoader = std::make_shared<TProfileLoader>();
    profileLoader->Load();
    const char* files[] = {"gfx/gui/profile-ok.png", "gfx/gui/profile-cancel.png", "gfx/gui/profile-new.png",
                           "gfx/gui/profile-rename.png", "gfx/gui/profile-delete.png"};
    struct Placed {
        float x0, x1, y;
    };
    std::vector<Placed> placed;
    for (int id = 1; id <= 5; ++id) {
        const TButtonPtr b = profileLoader->listMenu->GetItem(id);
        const plat::PixmapPtr p = Pixels(files[id - 1]);
        ASSERT_TRUE(b && p) << files[id - 1];
        const Box ink = InkBox(p, 64);
        placed.push_back({b->area->Left() + static_cast<float>(ink.x0), b->area->Left() + static_cast<float>(ink.x1 + 1),
                          b->area->Top()});
    }
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = 0; j < placed.size(); ++j) {
            if (i == j || placed[i].y != placed[j].y || placed[j].x0 < placed[i].x0) continue;
            EXPECT_GE(placed[j].x0 - placed[i].x1, 8.0f) << files[i] << " and " << files[j] << " run together";
        }
}

// The cloth inside the menu panel's gold rule, where the options pages and
// the profile pages write: patterned, so a page of three names and two rows
// of buttons does not stand on a bare field, yet quiet, so the gold and
// cream lettering keeps its contrast wherever a page puts it. Each pixel is
// weighed against the 9 x 9 around it, which the velvet's own grain never
// leaves by more than a few levels of brightness.
TEST_F(ArtLayout, MenuPanelClothIsPatternedButQuietUnderTheLettering) {
    const plat::PixmapPtr p = Pixels("gfx/gui/pod-menu.png");
    ASSERT_TRUE(p);
    // Inside the inner rule (26..316 x 42..336) and clear of its corner stars.
    const int x0 = 40, x1 = 302, y0 = 56, y1 = 322, middle = (y0 + y1) / 2;
    // No mark steps further than this from the cloth around it: the rune
    // circle's engraving stays a third of the way from the velvet to the
    // lettering's fills.
    const int kQuiet = 48;
    const int kDimmest = 100;  // the gold and cream fills of the lettering are brighter than 150
    const int kMark = 6;       // a step the grain alone never makes
    auto luma = [&](int x, int y) {
        const uint32_t c = plat::ReadPixel(p, x, y);
        return 0.299 * ((c >> 16) & 255) + 0.587 * ((c >> 8) & 255) + 0.114 * (c & 255);
    };
    int loud = 0, bright = 0, warm = 0, marked = 0, lower = 0;
    double worstStep = 0, brightest = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            double around = 0;
            for (int dy = -4; dy <= 4; ++dy)
                for (int dx = -4; dx <= 4; ++dx) around += luma(x + dx, y + dy);
            const double here = luma(x, y), step = std::fabs(here - around / 81);
            const uint32_t c = plat::ReadPixel(p, x, y);
            worstStep = std::max(worstStep, step);
            brightest = std::max(brightest, here);
            loud += step > kQuiet;
            bright += here > kDimmest;
            warm += static_cast<int>((c >> 16) & 255) > static_cast<int>(c & 255);
            if (y >= middle) {
                ++lower;
                marked += step >= kMark;
            }
        }
    EXPECT_EQ(loud, 0) << "marks step up to " << worstStep << " from the cloth around them";
    EXPECT_EQ(bright, 0) << "the cloth reaches a brightness of " << brightest;
    EXPECT_EQ(warm, 0) << "warm pixels on the cloth, read as the gold of the border";
    EXPECT_GE(marked * 100, lower * 3) << "the lower half is a bare field: " << marked << " of " << lower
                                       << " pixels carry a pattern";
}

// How far each pixel of a panel picture's cloth stands from the 9 x 9
// around it, in levels of brightness; the gold and the rim, with a margin
// of four pixels, and the picture's edge count as no cloth (-1).
class ClothMarks {
public:
    explicit ClothMarks(const plat::PixmapPtr& p) : w_(p->width), h_(p->height) {
        std::vector<double> luma(static_cast<size_t>(w_) * h_), sum(static_cast<size_t>(w_ + 1) * (h_ + 1), 0.0);
        std::vector<char> gilt(static_cast<size_t>(w_) * h_, 0);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const uint32_t c = plat::ReadPixel(p, x, y);
                luma[Index(x, y)] = 0.299 * ((c >> 16) & 255) + 0.587 * ((c >> 8) & 255) + 0.114 * (c & 255);
                if (!Gilt(p, x, y) && (c >> 24) >= 250) continue;
                for (int dy = -4; dy <= 4; ++dy)
                    for (int dx = -4; dx <= 4; ++dx)
                        if (x + dx >= 0 && y + dy >= 0 && x + dx < w_ && y + dy < h_) gilt[Index(x + dx, y + dy)] = 1;
            }
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                sum[static_cast<size_t>(y + 1) * (w_ + 1) + x + 1] = luma[Index(x, y)] +
                                                                  sum[static_cast<size_t>(y) * (w_ + 1) + x + 1] +
                                                                  sum[static_cast<size_t>(y + 1) * (w_ + 1) + x] -
                                                                  sum[static_cast<size_t>(y) * (w_ + 1) + x];
        step_.assign(static_cast<size_t>(w_) * h_, -1.0);
        auto at = [&](int x, int y) { return sum[static_cast<size_t>(y) * (w_ + 1) + x]; };
        for (int y = 4; y < h_ - 4; ++y)
            for (int x = 4; x < w_ - 4; ++x) {
                if (gilt[Index(x, y)]) continue;
                const double around = at(x + 5, y + 5) - at(x - 4, y + 5) - at(x + 5, y - 4) + at(x - 4, y - 4);
                step_[Index(x, y)] = std::fabs(luma[Index(x, y)] - around / 81);
            }
    }
    double Step(int x, int y) const {
        return x < 0 || y < 0 || x >= w_ || y >= h_ ? -1.0 : step_[Index(x, y)];
    }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * w_ + x; }
    int w_, h_;
    std::vector<double> step_;
};

// The box of a thing's ink (alpha at least minAlpha) that lies on the
// panel, where the panel's picture (drawn at `panel`) is opaque. Ink off the
// panel writes on no cloth: the paused heading lays the window's shade
// above its rim, over the board in play, and the box of all its ink would
// reach from there across the panel's top to the lettering.
quill_test::layout::Rect InkOnThePanel(const pt::DrawCall& c, int minAlpha, const Rect& panel,
                                       const plat::PixmapPtr& panelPixels) {
    using Placed = quill_test::layout::Rect;
    const Placed on = quill_test::layout::Covered(c);
    if (on.Empty() || !c.image || c.frame < 0 || static_cast<size_t>(c.frame) >= c.image->frames.size()) return Placed{};
    const plat::PixmapPtr& p = c.image->frames[static_cast<size_t>(c.frame)];
    if (!p || p->width <= 0 || p->height <= 0) return Placed{};
    const float kx = (on.x1 - on.x0) / static_cast<float>(p->width), ky = (on.y1 - on.y0) / static_cast<float>(p->height);
    Placed ink{1e9f, 1e9f, -1e9f, -1e9f};
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            if (static_cast<int>(plat::ReadPixel(p, x, y) >> 24) < minAlpha) continue;
            const int px = static_cast<int>(std::floor(on.x0 + (static_cast<float>(x) + 0.5f) * kx - panel.x0));
            const int py = static_cast<int>(std::floor(on.y0 + (static_cast<float>(y) + 0.5f) * ky - panel.y0));
            if (px < 0 || py < 0 || px >= panelPixels->width || py >= panelPixels->height ||
                (plat::ReadPixel(panelPixels, px, py) >> 24) < 250)
                continue;
            ink.x0 = std::min(ink.x0, on.x0 + static_cast<float>(x) * kx);
            ink.y0 = std::min(ink.y0, on.y0 + static_cast<float>(y) * ky);
            ink.x1 = std::max(ink.x1, on.x0 + static_cast<float>(x + 1) * kx);
            ink.y1 = std::max(ink.y1, on.y0 + static_cast<float>(y + 1) * ky);
        }
    return ink.x1 < ink.x0 ? Placed{} : ink;
}

// Every page the menu panel carries, drawn into the recorder one at a time:
// the window's pages (the resume question with and without a saved game),
// then the profile pages on the same panel (ten players on the list, the
// longest name, the warning shown). `each` is told the page's name, the
// panel picture it drew and the glow under a chosen name, which lies on
// the cloth and is no thing written there.
// `beforeDraw`, when given, is run on each window page once it is set up,
// before it is drawn.
void DrawEveryPageOfTheMenuPanel(
    const std::function<void(const std::string&, const plat::ImagePtr&, const plat::ImagePtr&)>& each,
    const std::function<void()>& beforeDraw = nullptr) {
    const int savedGame = gameState;
    for (const int page : {kMenuMain, kMenuOptions, kMenuInGame, kMenuResume, kMenuDifficulty, kMenuModes,
                           kMenuOptionsInGame, kMenuMiniGame, kMenuQuit, kMenuNewGame})
        for (const int state : {0, 1}) {
            if (state == 1 && page != kMenuResume) continue;
            gameState = state;
            optionsWindow->SetState(page, 0, kMenuWindowX, kMenuWindowY);
            optionsWindow->alpha = 1.0f;
            if (beforeDraw) beforeDraw();
            pt::ClearDrawCalls();
            optionsWindow->Draw();
            each("menu page " + std::to_string(page), optionsWindow->bg, optionsWindow->highlight);
        }
    gameState = savedGame;

    profileLoader = std::make_shared<TProfileLoader>();
    profileLoader->Load();
    const plat::ImagePtr panelImage = optionsWindow->bg;
    const plat::ImagePtr bar = optionsWindow->highlight;
    profileLinks.panelImage = [panelImage] { return panelImage; };
    profileLinks.highlightImage = [bar] { return bar; };
    const char* names[] = {"anna", "bob", "cara lee", "dora", "emil", "fay", "gus", "hana", "ivo", "mmmmmmmmmm"};
    for (size_t i = 0; i < 10; ++i) {
        TTextPtr row = CreateText(names[i], CreateDim(0, TProfileLoader::kFirstRowY + TProfileLoader::kRowStep * i, 0, 0, 0, 1, 1, 0),
                                  TObjectPtr(profileLoader->font), 1.0f, 0, 0, 0);
        row->dim->x = 400.0f - row->Width() / 2.0f;
        profileLoader->nameRows.push_back(row);
    }
    profileLoader->selectedName = "cara lee";
    profileLoader->nameText->text = "mmmmmmmmmm";
    profileLoader->nameText->dim->x = 400.0f - profileLoader->nameText->Width() / 2.0f;
    profileLoader->nameExists = 1;
    profileLoader->fadeAlpha = 1.0f;
    for (int state = 1; state <= 7; ++state) {
        profileLoader->state = state;
        pt::ClearDrawCalls();
        profileLoader->DrawPage();
        each("profile page " + std::to_string(state), panelImage, bar);
    }
    profileLinks.panelImage = nullptr;
    profileLinks.highlightImage = nullptr;
}

// Each image drawn on a page after its panel (what came before lies under
// the panel) whose ink (alpha 64 and up) falls on the panel, with that ink's
// box and the panel's place on the screen.
void ForEachInkOnThePanel(
    const std::string& page, const plat::ImagePtr& panelImage, const plat::PixmapPtr& panelPixels,
    const std::function<void(const pt::DrawCall&, const quill_test::layout::Rect& ink, const Rect& panel)>& each) {
    Rect panel{};
    ASSERT_TRUE(DrawnRect(panelImage, panel)) << page << ": the panel";
    bool after = false;
    for (const pt::DrawCall& c : pt::DrawCalls()) {
        if (c.kind != pt::DrawCall::IMAGE) continue;
        if (c.image == panelImage.get()) {
            after = true;
            continue;
        }
        if (!after) continue;
        const auto ink = InkOnThePanel(c, 64, panel, panelPixels);
        if (!ink.Empty()) each(c, ink, panel);
    }
}

// Every page drawn on the menu panel, as the player sees it: the title's
// pages and the in-game ones over the window's panel, and each profile page
// (ten players on the list, the longest name, the warning shown). Not one
// thing a page puts on the panel (a caption, a button, a letter, a tick)
// lies on a line of the panel's cloth: a pixel that stands out from the
// 9 x 9 around it as far as a groove the eye follows through a letter does.
// The velvet's grain and its damask stay under that; the gold rule and the
// rim, which other rules hold, are left out.
TEST_F(ArtLayout, NoPageOfTheMenuPanelWritesOnALineOfItsCloth) {
    LoadTheMenuWindow();
    const plat::PixmapPtr pixels = Pixels("gfx/gui/pod-menu.png");
    ASSERT_TRUE(pixels && optionsWindow->bg);
    const ClothMarks cloth(pixels);
    // The damask and the velvet's grain step up to about 9; the engraving
    // that read as strokes through "Yes" and "No" stepped 25 to 45.
    constexpr double kLine = 14;
    auto line = [&](int x, int y) { return cloth.Step(x, y) >= kLine; };
    int linesUnderItems = 0;
    // Each thing drawn after the panel: the cloth's line pixels under its ink.
    DrawEveryPageOfTheMenuPanel([&](const std::string& page, const plat::ImagePtr& panelImage, const plat::ImagePtr&) {
        ForEachInkOnThePanel(page, panelImage, pixels, [&](const pt::DrawCall& c, const auto& ink, const Rect& panel) {
            int hits = 0;
            for (int y = static_cast<int>(std::floor(ink.y0)) - 1; y <= static_cast<int>(std::ceil(ink.y1)); ++y)
                for (int x = static_cast<int>(std::floor(ink.x0)) - 1; x <= static_cast<int>(std::ceil(ink.x1)); ++x)
                    hits += line(x - static_cast<int>(panel.x0), y - static_cast<int>(panel.y0));
            linesUnderItems += hits;
            EXPECT_EQ(hits, 0) << page << ": the thing drawn at (" << c.x << ", " << c.y << "), ink " << ink.x0
                               << ".." << ink.x1 << " x " << ink.y0 << ".." << ink.y1 << ", lies on a line of the cloth";
        });
    });
    EXPECT_EQ(linesUnderItems, 0);
}

// The light a colour gives off as the eye weighs it (sRGB, 0..1), for a
// contrast ratio as type on a page is judged.
double RelativeLuminance(uint32_t c) {
    const auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin((c >> 16) & 255) + 0.7152 * lin((c >> 8) & 255) + 0.0722 * lin(c & 255);
}

// How plainly a thing drawn over the panel reads on the cloth under it: the
// contrast ratio of its face (the brighter half of its solid ink) to the
// brightest cloth under its ink box (the 99th in a hundred, so a thin bright
// line running through the word counts, a stray grain of the velvet not).
// 0 when none of its ink lies on the panel.
double ContrastOnTheCloth(const pt::DrawCall& c, const Rect& panel, const plat::PixmapPtr& panelPixels) {
    const quill_test::layout::Rect box = InkOnThePanel(c, 200, panel, panelPixels);
    if (box.Empty()) return 0;
    const plat::PixmapPtr& p = c.image->frames[static_cast<size_t>(c.frame)];
    std::vector<double> face;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const uint32_t v = plat::ReadPixel(p, x, y);
            if ((v >> 24) >= 200) face.push_back(RelativeLuminance(v));
        }
    std::vector<double> cloth;
    for (int y = static_cast<int>(std::floor(box.y0)); y < static_cast<int>(std::ceil(box.y1)); ++y)
        for (int x = static_cast<int>(std::floor(box.x0)); x < static_cast<int>(std::ceil(box.x1)); ++x) {
            const int px = x - static_cast<int>(panel.x0), py = y - static_cast<int>(panel.y0);
            if (px < 0 || py < 0 || px >= panelPixels->width || py >= panelPixels->height) continue;
            const uint32_t v = plat::ReadPixel(panelPixels, px, py);
            if ((v >> 24) >= 250) cloth.push_back(RelativeLuminance(v));
        }
    if (face.empty() || cloth.empty()) return 0;
    std::sort(face.begin(), face.end());
    double lit = 0;
    for (size_t i = face.size() / 2; i < face.size(); ++i) lit += face[i];
    lit /= static_cast<double>(face.size() - face.size() / 2);
    std::sort(cloth.begin(), cloth.end());
    const double under = cloth[std::min(cloth.size() - 1, cloth.size() * 99 / 100)];
    return (lit + 0.05) / (under + 0.05);
}

// The measure on a made-up word: gold letters over bare velvet read
// plainly; the same over a gold line drawn through them do not.
TEST_F(ArtLayout, TheClothContrastSeesABrightLineUnderAWord) {
    const auto fill = [](int w, int h, uint32_t v) {
        plat::PixmapPtr p = plat::CreatePixmap(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) plat::WritePixel(p, x, y, v);
        return p;
    };
    const plat::PixmapPtr velvet = fill(100, 40, 0xFF1c1c50u);
    const plat::PixmapPtr lined = fill(100, 40, 0xFF1c1c50u);
    for (int y = 10; y < 30; ++y)
        for (int x = 48; x < 51; ++x) plat::WritePixel(lined, x, y, 0xFFd8b060u);
    const plat::ImagePtr word = plat::LoadImage(fill(60, 20, 0xFFf0c860u), 0);
    ASSERT_TRUE(word);
    pt::ClearDrawCalls();
    plat::DrawImage(word, 20, 10, 0);
    ASSERT_FALSE(pt::DrawCalls().empty());
    const pt::DrawCall c = pt::DrawCalls().back();
    const Rect panel{0, 0, 100, 40};
    EXPECT_GE(ContrastOnTheCloth(c, panel, velvet), 4.5) << "gold on bare velvet";
    EXPECT_LT(ContrastOnTheCloth(c, panel, lined), 2.0) << "gold over a gold line";
}

// Whatever the cloth carries, every word and button of every page on it
// reads: each thing drawn over the panel keeps a contrast of at least 2 to
// 1 against the brightest cloth under it. The darkest of them, the volume
// bars' wells and the tick box, stand near 2.5 on the bare velvet; the
// gold captions 3.5 and over. An ornament that lifted the cloth under a
// word as bright as gilt brought it near 1, the word's face gone.
TEST_F(ArtLayout, EveryWordOnTheMenuPanelReadsOnItsCloth) {
    constexpr double kLeast = 2.0;
    LoadTheMenuWindow();
    const plat::PixmapPtr pixels = Pixels("gfx/gui/pod-menu.png");
    ASSERT_TRUE(pixels && optionsWindow->bg);
    int judged = 0;
    double lowest = 1e9;
    DrawEveryPageOfTheMenuPanel([&](const std::string& page, const plat::ImagePtr& panelImage,
                                    const plat::ImagePtr& glow) {
        Rect panel{};
        ASSERT_TRUE(DrawnRect(panelImage, panel)) << page << ": the panel";
        bool after = false;
        for (const pt::DrawCall& c : pt::DrawCalls()) {
            if (c.kind != pt::DrawCall::IMAGE || c.image == glow.get()) continue;
            if (c.image == panelImage.get()) {
                after = true;
                continue;
            }
            if (!after) continue;
            const double contrast = ContrastOnTheCloth(c, panel, pixels);
            if (contrast == 0) continue;
            ++judged;
            lowest = std::min(lowest, contrast);
            EXPECT_GE(contrast, kLeast) << page << ": the thing drawn at (" << c.x << ", " << c.y
                                        << ") stands out from the cloth under it by " << contrast << " to 1";
        }
    });
    std::printf("the lowest contrast of a thing on the menu panel: %.2f to 1\n", lowest);
    EXPECT_GE(judged, 60) << "things written on the panel";
}

// The gilt the menu panel's cloth carries inside its gold rule (the foot's
// band of beads, its lozenge and end stars, the rule's corner stars) is an
// ornament of its own: on every page on the panel each word, button and
// glow keeps a clear margin round it, so nothing written seems pressed
// against the gold or laid over it. The vines that once climbed the lower
// corners stood level with "Main menu" and its glow and a few pixels from
// the player list's "New" and "Delete".
TEST_F(ArtLayout, EveryThingOnTheMenuPanelKeepsClearOfItsGilt) {
    constexpr int kClear = 6;
    LoadTheMenuWindow();
    const plat::PixmapPtr pixels = Pixels("gfx/gui/pod-menu.png");
    ASSERT_TRUE(pixels && optionsWindow->bg);
    // Inside the gold rule, which runs round the cloth this far in (and
    // higher off the foot); the rule's own line is the border, not ornament.
    constexpr int kLeft = 4, kTop = 20, kWidth = 334, kBottom = 374, kRuleIn = 22, kFootIn = 15;
    const int gx0 = kLeft + kRuleIn + 2, gx1 = kLeft + kWidth - kRuleIn - 2;
    const int gy0 = kTop + kRuleIn + 2, gy1 = kBottom - kFootIn - 2;
    std::vector<std::pair<int, int>> gilt;
    for (int y = gy0; y < gy1; ++y)
        for (int x = gx0; x < gx1; ++x)
            if (Gilt(pixels, x, y)) gilt.emplace_back(x, y);
    ASSERT_FALSE(gilt.empty()) << "the cloth carries no gilt to keep clear of";
    int judged = 0;
    // Every caption of the window's pages under the pointer at once, at its
    // full zoom with its glow laid under it.
    const auto hoverEvery = [] {
        for (int code = 0; code <= 100; ++code)
            if (auto button = data->GetButton(code)) {
                button->hover = 1;
                button->zoom = TImageButton::kZoomMax;
            }
    };
    DrawEveryPageOfTheMenuPanel([&](const std::string& page, const plat::ImagePtr& panelImage, const plat::ImagePtr&) {
        ForEachInkOnThePanel(page, panelImage, pixels, [&](const pt::DrawCall& c, const auto& ink, const Rect& panel) {
            ++judged;
            // The ink's box on the panel picture, and the nearest gilt to it.
            const float x0 = ink.x0 - panel.x0, x1 = ink.x1 - panel.x0, y0 = ink.y0 - panel.y0, y1 = ink.y1 - panel.y0;
            double nearest = 1e9;
            int nx = 0, ny = 0;
            for (const auto& [gx, gy] : gilt) {
                const double dx = std::max({0.0, x0 - (gx + 1.0), gx - static_cast<double>(x1)});
                const double dy = std::max({0.0, y0 - (gy + 1.0), gy - static_cast<double>(y1)});
                const double d = std::max(dx, dy);
                if (d < nearest) nearest = d, nx = gx, ny = gy;
            }
            EXPECT_GE(nearest, kClear) << page << ": the thing drawn at (" << c.x << ", " << c.y << "), ink "
                                       << ink.x0 << ".." << ink.x1 << " x " << ink.y0 << ".." << ink.y1 << ", comes "
                                       << nearest << " px from the panel's gilt at (" << nx + panel.x0 << ", "
                                       << ny + panel.y0 << ")";
        });
    }, hoverEvery);
    EXPECT_GE(judged, 60) << "things written on the panel";
}

// The pages of few lines (the quit question, the name pages) write only
// the panel's upper part: its lower third, inside the gold rule, is no bare
// field but carries an ornament one sees at a glance, marks standing out
// from the velvet as a line or as gilt do, across its left, middle and
// right alike (a grain of the velvet or the pressed circle's soft edge
// makes none).
TEST_F(ArtLayout, TheMenuPanelsLowerThirdIsNoBareCloth) {
    const plat::PixmapPtr pixels = Pixels("gfx/gui/pod-menu.png");
    ASSERT_TRUE(pixels);
    const ClothMarks cloth(pixels);
    // The panel's body and its gold rule, as the picture lays them.
    constexpr int kLeft = 4, kTop = 20, kWidth = 334, kBottom = 374;
    constexpr int kRuleIn = 23, kFootIn = 16, kMargin = 6;
    const int x0 = kLeft + kRuleIn + kMargin, x1 = kLeft + kWidth - kRuleIn - kMargin;
    // Down to the rows just above the foot's rule, which is gold all along.
    const int y0 = kTop + (kBottom - kTop) * 2 / 3, y1 = kBottom - kFootIn - 2;
    std::array<int, 3> marked{}, all{};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const size_t third = static_cast<size_t>(std::min(2, (x - x0) * 3 / (x1 - x0)));
            ++all[third];
            marked[third] += cloth.Step(x, y) >= 14 || Gilt(pixels, x, y);
        }
    for (size_t third = 0; third < 3; ++third) {
        const double share = static_cast<double>(marked[third]) / all[third];
        EXPECT_GE(share, 0.01) << (third == 0 ? "left" : third == 1 ? "middle" : "right") << " of the lower third: "
                               << share * 100 << "% of its cloth marked";
    }
}

// The in-game pages hang the panel higher, at y 108, and write only its
// upper part: the cloth under their last item, down to the foot, is no
// bare field but carries the panel's pattern as the rest of the cloth does.
TEST_F(ArtLayout, InGamePagesLeaveNoBareClothUnderTheirItems) {
    LoadTheMenuWindow();
    const plat::PixmapPtr pixels = Pixels("gfx/gui/pod-menu.png");
    ASSERT_TRUE(pixels && optionsWindow->bg);
    const ClothMarks cloth(pixels);
    const int w = pixels->width;
    int foot = pixels->height - 1;  // the cloth's last row down its middle
    while (foot > 0 && cloth.Step(w / 2, foot) < 0) --foot;
    for (const int page : {kMenuInGame, kMenuDifficulty, kMenuOptionsInGame, kMenuMiniGame}) {
        SCOPED_TRACE("menu page " + std::to_string(page));
        optionsWindow->SetState(page, 0, kMenuWindowX, kMenuWindowY);
        optionsWindow->alpha = 1.0f;
        pt::ClearDrawCalls();
        optionsWindow->Draw();
        Rect panel{};
        ASSERT_TRUE(DrawnRect(optionsWindow->bg, panel));
        float lowest = panel.y0;
        bool after = false;
        for (const pt::DrawCall& c : pt::DrawCalls()) {
            if (c.kind != pt::DrawCall::IMAGE) continue;
            if (c.image == optionsWindow->bg.get()) after = true;
            else if (after) lowest = std::max(lowest, quill_test::layout::detail::PlacedInk(c, 64).y1);
        }
        const int from = static_cast<int>(lowest - panel.y0) + 6;
        ASSERT_GT(foot - from, 40) << "a band of cloth under the last item";
        // A row is bare when nothing across the middle half of its cloth
        // stands out as far as the panel's pressed circle does; the velvet's
        // grain and its damask alone leave rows bare.
        int run = 0, longest = 0, longestEnd = from;
        for (int y = from; y < foot; ++y) {
            int marked = 0;
            for (int x = w / 4; x < 3 * w / 4; ++x) marked += cloth.Step(x, y) >= 8;
            run = marked == 0 ? run + 1 : 0;
            if (run > longest) {
                longest = run;
                longestEnd = y;
            }
        }
        EXPECT_LE(longest, 12) << "the cloth is bare for " << longest << " rows, to y "
                               << panel.y0 + static_cast<float>(longestEnd);
    }
}

// The player list of one or two names writes only the panel's top rows:
// from under its last name down to the middle of the panel, where the
// rune circle rises, the cloth is no bare field but carries a pattern that
// stands out as far as the pressed circle does, no run of rows bare.
TEST_F(ArtLayout, AShortPlayerListLeavesNoBareClothUnderItsNames) {
    LoadTheMenuWindow();
    const plat::PixmapPtr pixels = Pixels("gfx/gui/pod-menu.png");
    ASSERT_TRUE(pixels && optionsWindow->bg);
    const ClothMarks cloth(pixels);
    const int w = pixels->width;
    profileLoader = std::make_shared<TProfileLoader>();
    profileLoader->Load();
    const plat::ImagePtr panelImage = optionsWindow->bg;
    profileLinks.panelImage = [panelImage] { return panelImage; };
    profileLinks.highlightImage = [bar = optionsWindow->highlight] { return bar; };
    for (const size_t names : {1u, 2u}) {
        SCOPED_TRACE(std::to_string(names) + " names");
        profileLoader->nameRows.clear();
        for (size_t i = 0; i < names; ++i) {
            TTextPtr row = CreateText(i ? "bob" : "anna",
                                      CreateDim(0, TProfileLoader::kFirstRowY + TProfileLoader::kRowStep * i, 0, 0, 0, 1, 1, 0),
                                      TObjectPtr(profileLoader->font), 1.0f, 0, 0, 0);
            row->dim->x = 400.0f - row->Width() / 2.0f;
            profileLoader->nameRows.push_back(row);
        }
        profileLoader->selectedName = "anna";
        profileLoader->fadeAlpha = 1.0f;
        profileLoader->state = 1;
        pt::ClearDrawCalls();
        profileLoader->DrawPage();
        Rect panel{};
        ASSERT_TRUE(DrawnRect(panelImage, panel));
        float lowest = panel.y0;
        for (const TTextPtr& row : profileLoader->nameRows) lowest = std::max(lowest, row->dim->y + row->Height());
        const int from = static_cast<int>(lowest - panel.y0) + 4, to = static_cast<int>((panel.y1 - panel.y0) / 2);
        ASSERT_GT(to - from, 40) << "cloth between the names and the middle";
        int run = 0, longest = 0, longestEnd = from;
        for (int y = from; y < to; ++y) {
            int marked = 0;
            for (int x = w / 4; x < 3 * w / 4; ++x) marked += cloth.Step(x, y) >= 8;
            run = marked == 0 ? run + 1 : 0;
            if (run > longest) longest = run, longestEnd = y;
        }
        EXPECT_LE(longest, 12) << "the cloth is bare for " << longest << " rows, to y "
                               << panel.y0 + static_cast<float>(longestEnd);
    }
    profileLinks.panelImage = nullptr;
    profileLinks.highlightImage = nullptr;
}

// The brightness that best parts a set of lights into two groups (the
// split with the most variance between them); a word's fill above it.
double BestSplit(const std::vector<double>& all) {
    const auto [lo, hi] = std::minmax_element(all.begin(), all.end());
    double split = *hi, bestSpread = -1;
    for (int k = 1; k < 255; ++k) {
        const double t = *lo + (*hi - *lo) * k / 255.0;
        double sa = 0, sb = 0;
        int na = 0, nb = 0;
        for (const double v : all) (v < t ? (sa += v, ++na) : (sb += v, ++nb));
        if (!na || !nb) continue;
        const double d = sb / nb - sa / na, spread = static_cast<double>(na) * nb * d * d;
        if (spread > bestSpread) bestSpread = spread, split = t;
    }
    return split;
}

// ---- lettered planks -----------------------------------------------------------------------------
// The buttons that carry their own gold words on a rimmed plank or plate
// (the popups' OK, which every popup shares, the map's, the gallery's, the
// title's, the side panel's, the lost level's, the tutorials' painted ones
// and the profile list's velvet plates), each look: the word reads against
// its plank, and sits in a margin of bare plank, never pressed to the rim.
// The plank's inside, a rim's width in, splits at the brightness that best
// parts two groups (the letters' fill above it); the bare face is the
// inside clear of the fill's box and its outline. The fill's dimmer quarter
// keeps a contrast of 4.5 to 1 with the face's median (relative luminance,
// as for small type).
TEST_F(ArtLayout, LetteredPlanksKeepTheirWordsContrasted) {
    constexpr double kContrast = 4.5;
    // Bare plank between the word and the rim, in the word's own height: at
    // either end of its line, and above and below it.
    constexpr double kAir = 0.6, kAirOver = 0.2;
    constexpr int kOutline = 3, kCorner = 6;
    // Every plank the game shows with a word on it: the buttons' own
    // pictures, and the planks painted into a larger picture (x, y, w, h: the
    // plank there; w 0 for a picture that is its planks). A wooden plank's
    // gold rim is up to four pixels wide, less on a small plank; a velvet
    // plate's is a line. A painted plank's look under the pointer is the
    // `hover` picture the game lays over it at the plank's corner.
    struct Plank {
        const char* file;
        int looks = 1, rim = 4;
        int x = 0, y = 0, w = 0, h = 0;
        const char* hover = nullptr;
    };
    const Plank kPlanks[] = {{.file = "gfx/info/ok.png", .looks = 2},
                             {.file = "gfx/fonts/galeria_05.png", .looks = 2},
                             {.file = "gfx/fonts/menu_mapa.png"},
                             {.file = "gfx/fonts/play_mapa.png"},
                             {.file = "gfx/gui/profile-change.png"},
                             {.file = "gfx/gui/menuS1.png", .rim = 3},
                             {.file = "gfx/gui/menuS2.png", .rim = 3},
                             {.file = "gfx/gui/lose3_03.png"},
                             {.file = "gfx/gui/lose3_05.png"},
                             {.file = "gfx/gui/lose3.png", .x = 88, .y = 142, .w = 164, .h = 44},
                             {.file = "gfx/gui/lose3.png", .x = 88, .y = 197, .w = 164, .h = 44},
                             {.file = "gfx/gui/tutorial.jpg", .rim = 3, .x = 369, .y = 570, .w = 64, .h = 24,
                              .hover = "gfx/gui/tut-play.png"},
                             {.file = "gfx/gui/tutorial2boss.jpg", .rim = 3, .x = 371, .y = 571, .w = 64, .h = 24,
                              .hover = "gfx/gui/tut-play2.png"},
                             {.file = "gfx/gui/profile-ok.png", .rim = 2},
                             {.file = "gfx/gui/profile-cancel.png", .rim = 2},
                             {.file = "gfx/gui/profile-new.png", .rim = 2},
                             {.file = "gfx/gui/profile-rename.png", .rim = 2},
                             {.file = "gfx/gui/profile-delete.png", .rim = 2}};
    auto linear = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // One look of one plank; a plank found wanting stops only its own check.
    auto check = [&](const Plank& plank, const plat::PixmapPtr& p, int look) {
        const int cellW = p->width / plank.looks;
        // The velvet plates are a shade see-through; every plank is more
        // solid than the soft edge round it.
        const Box solid = plank.w ? Box{plank.x, plank.y, plank.x + plank.w - 1, plank.y + plank.h - 1}
                                  : InkBox(p, 200, look * cellW, 0, cellW, p->height);
        ASSERT_FALSE(solid.Empty());
        const Box inside{solid.x0 + plank.rim, solid.y0 + plank.rim, solid.x1 - plank.rim, solid.y1 - plank.rim};
        auto lum = [&](int x, int y) {
            const uint32_t c = plat::ReadPixel(p, look * cellW + x, y);
            return 0.2126 * linear((c >> 16) & 255) + 0.7152 * linear((c >> 8) & 255) + 0.0722 * linear(c & 255);
        };
        // The inside's corners are rounded as the plank's are, so the rim's
        // gold where it turns is never taken for the word.
        auto in = [&](int x, int y) {
            const int dx = std::max({inside.x0 + kCorner - x, x - (inside.x1 - kCorner), 0});
            const int dy = std::max({inside.y0 + kCorner - y, y - (inside.y1 - kCorner), 0});
            return dx * dx + dy * dy <= kCorner * kCorner;
        };
        std::vector<double> all;
        for (int y = inside.y0; y <= inside.y1; ++y)
            for (int x = inside.x0; x <= inside.x1; ++x)
                if (in(x, y)) all.push_back(lum(x, y));
        ASSERT_FALSE(all.empty());
        const double split = BestSplit(all);
        std::vector<double> fill, face;
        Box word{cellW, p->height, -1, -1};
        for (int y = inside.y0; y <= inside.y1; ++y)
            for (int x = inside.x0; x <= inside.x1; ++x)
                if (in(x, y) && lum(x, y) >= split) {
                    fill.push_back(lum(x, y));
                    word = {std::min(word.x0, x), std::min(word.y0, y), std::max(word.x1, x), std::max(word.y1, y)};
                }
        for (int y = inside.y0; y <= inside.y1; ++y)
            for (int x = inside.x0; x <= inside.x1; ++x)
                if (in(x, y) && (x < word.x0 - kOutline || x > word.x1 + kOutline || y < word.y0 - kOutline ||
                                 y > word.y1 + kOutline))
                    face.push_back(lum(x, y));
        ASSERT_GE(fill.size(), 50u);
        ASSERT_GE(face.size(), 50u) << "bare plank round the word";
        std::sort(fill.begin(), fill.end());
        std::sort(face.begin(), face.end());
        const double dimFill = fill[fill.size() / 4], faceMid = face[face.size() / 2];
        const double contrast = (dimFill + 0.05) / (faceMid + 0.05);
        EXPECT_GE(contrast, kContrast) << "the word's dimmer quarter " << dimFill << " on a face of " << faceMid;
        // A plank with its word pressed to the rim reads as a tag pulled
        // tight round it.
        const int wordH = word.y1 - word.y0 + 1;
        const int ends = std::min(word.x0 - inside.x0, inside.x1 - word.x1);
        EXPECT_GE(ends, kAir * wordH) << "the word (" << wordH << " px high) keeps " << word.x0 - inside.x0
                                      << " px of plank on its left and " << inside.x1 - word.x1 << " on its right";
        const int over = std::min(word.y0 - inside.y0, inside.y1 - word.y1);
        EXPECT_GE(over, kAirOver * wordH) << "the word (" << wordH << " px high) keeps " << word.y0 - inside.y0
                                          << " px of plank above it and " << inside.y1 - word.y1 << " below";
    };
    for (const Plank& plank : kPlanks) {
        const plat::PixmapPtr p = Pixels(plank.file);
        ASSERT_TRUE(p) << plank.file;
        for (int look = 0; look < plank.looks; ++look) {
            SCOPED_TRACE(std::string(plank.file) + " look " + std::to_string(look) + " at " + std::to_string(plank.x) +
                         ", " + std::to_string(plank.y));
            check(plank, p, look);
        }
        if (!plank.hover) continue;
        const plat::PixmapPtr lit = Pixels(plank.hover), shown = plat::CopyPixmap(p);
        ASSERT_TRUE(lit) << plank.hover;
        for (int y = 0; y < lit->height; ++y)
            for (int x = 0; x < lit->width; ++x) {
                const uint32_t a = plat::ReadPixel(lit, x, y), b = plat::ReadPixel(shown, plank.x + x, plank.y + y);
                const uint32_t alpha = a >> 24;
                uint32_t mixed = 0xff000000u;
                for (int shift : {16, 8, 0})
                    mixed |= ((((a >> shift) & 255) * alpha + ((b >> shift) & 255) * (255 - alpha) + 127) / 255)
                             << shift;
                plat::WritePixel(shown, plank.x + x, plank.y + y, mixed);
            }
        SCOPED_TRACE(std::string(plank.file) + " under the pointer, with " + plank.hover);
        check(plank, shown, 0);
    }
}

// ---- darkened buttons ------------------------------------------------------------------------------
// A button darkened under the pointer must still read as a lit label, not
// a dimmed, disabled one: at the tint it is drawn with, its lettering keeps
// a clear contrast of light to the plank it stands on. Every such button
// the game shows: the image buttons that darken, found on the screens that
// make them (map, ring game, player list, main menu), and the two pages that
// draw their own darkened labels over a plate painted into the page (the
// story's Skip and Next, the puzzle's Menu and Hint).
// The look is composed as the screen shows it (the page's plate under the
// label, untinted; the label at its tint); the lettering is the bright
// group of the plain look's pixels (the split that best parts two groups),
// the plank what lies more than kOutline px from any letter. The letters'
// dimmer quarter keeps kContrast to the plank's median, hovered.
TEST_F(ArtLayout, DarkenedButtonsKeepTheirLabelsLit) {
    constexpr double kContrast = 5.0;  // the map's plaques, which read well darkened, give 5.5 to 5.8
    constexpr int kOutline = 2, kGrow = 2;
    struct Look {
        std::string what;
        plat::PixmapPtr label, page;  // page: the full-screen picture under the label, or none
        int x = 0, y = 0, pageY = 0;
        int tint[3] = {255, 255, 255};
    };
    std::vector<Look> looks;
    // The image buttons that darken, with the tint their own draw sets.
    auto addButton = [&](const std::string& what, const TButtonPtr& button) {
        const TImageButtonPtr b = std::dynamic_pointer_cast<TImageButton>(button);
        ASSERT_TRUE(b && b->image) << what;
        if (b->hoverStyle != kHoverDarken) return;
        b->hover = 1;
        pt::ClearDrawCalls();
        b->Draw();
        b->hover = 0;
        Look l{what, b->image->frames.at(0), nullptr};
        for (const pt::DrawCall& c : pt::DrawCalls())
            if (c.kind == pt::DrawCall::IMAGE && c.image == b->image.get()) l.tint[0] = c.r, l.tint[1] = c.g, l.tint[2] = c.b;
        looks.push_back(l);
    };
    map = std::make_shared<TMapCore>();
    map->LoadPictures();
    addButton("the map's menu", map->menu->GetItem(TMapCore::kMenuButton));
    addButton("the map's play", map->menu->GetItem(TMapCore::kPlayButton));
    points = std::make_shared<TPointsManager>();
    TRingGame ring;
    ring.loadGfx();
    addButton("the ring game's menu", ring.menuButton);
    profileLoader = std::make_shared<TProfileLoader>();
    profileLoader->Load();
    for (int id = 1; id <= 5; ++id) addButton("player list button " + std::to_string(id), profileLoader->listMenu->GetItem(id));
    LoadTheMenuWindow();
    optionsWindow->SetState(kMenuMain, 0, kMenuWindowX, kMenuWindowY);
    addButton("the main menu's change profile", data->GetButton(81));
    ASSERT_GE(looks.size(), 9u) << "the darkening image buttons";
    // The pages' own: drawn at 200, 200, 200 over their plates.
    const plat::PixmapPtr story = Pixels("gfx/story/bottom.png"), puzzle = Pixels("gfx/puzzle/game-puzle.jpg");
    ASSERT_TRUE(story && puzzle);
    const struct {
        const char* what;
        const char* label;
        const plat::PixmapPtr& page;
        int x, y, pageY;
    } kDrawnOnPages[] = {{"the story's Skip", "gfx/story/skip-g.png", story, 319, 572, 381},
                         {"the story's Next", "gfx/story/next-g.png", story, 413, 572, 381},
                         {"the puzzle's Menu", "gfx/puzzle/b-menu.png", puzzle, 287, 572, 0},
                         {"the puzzle's Hint", "gfx/puzzle/b-hint.png", puzzle, 417, 572, 0}};
    for (const auto& d : kDrawnOnPages) {
        Look l{d.what, Pixels(d.label), d.page, d.x, d.y, d.pageY, {200, 200, 200}};
        ASSERT_TRUE(l.label) << d.label;
        looks.push_back(l);
    }

    for (const Look& l : looks) {
        SCOPED_TRACE(l.what);
        const int grow = l.page ? kGrow : 0;
        const int w = l.label->width + 2 * grow, h = l.label->height + 2 * grow;
        // Each pixel of the box round the label, plain and hovered; on a
        // button without a page only its solid pixels count.
        std::vector<double> plain(static_cast<size_t>(w * h), -1), lit(static_cast<size_t>(w * h), -1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double under[3] = {0, 0, 0};
                if (l.page) {
                    const uint32_t c = plat::ReadPixel(l.page, l.x - grow + x, l.y - grow + y - l.pageY);
                    under[0] = (c >> 16) & 255, under[1] = (c >> 8) & 255, under[2] = c & 255;
                }
                const int lx = x - grow, ly = y - grow;
                const uint32_t c = lx >= 0 && ly >= 0 && lx < l.label->width && ly < l.label->height
                                       ? plat::ReadPixel(l.label, lx, ly)
                                       : 0;
                const double a = (c >> 24) / 255.0;
                if (!l.page && a < 200 / 255.0) continue;
                double p[3], q[3];
                for (int k = 0; k < 3; ++k) {
                    const double v = (c >> (16 - 8 * k)) & 255;
                    p[k] = under[k] * (1 - a) + v * a;
                    q[k] = under[k] * (1 - a) + v * l.tint[k] / 255.0 * a;
                }
                auto lum = [](const double* v) {
                    return RelativeLuminance(static_cast<uint32_t>(std::lround(v[0])) << 16 |
                                             static_cast<uint32_t>(std::lround(v[1])) << 8 |
                                             static_cast<uint32_t>(std::lround(v[2])));
                };
                plain[static_cast<size_t>(y * w + x)] = lum(p);
                lit[static_cast<size_t>(y * w + x)] = lum(q);
            }
        std::vector<double> all;
        for (const double v : plain)
            if (v >= 0) all.push_back(v);
        ASSERT_GE(all.size(), 200u);
        const double split = BestSplit(all);
        std::vector<double> letters, plank;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double v = plain[static_cast<size_t>(y * w + x)];
                if (v < 0) continue;
                if (v >= split) {
                    letters.push_back(lit[static_cast<size_t>(y * w + x)]);
                    continue;
                }
                bool nearLetter = false;
                for (int dy = -kOutline; dy <= kOutline && !nearLetter; ++dy)
                    for (int dx = -kOutline; dx <= kOutline && !nearLetter; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        nearLetter = nx >= 0 && ny >= 0 && nx < w && ny < h &&
                                     plain[static_cast<size_t>(ny * w + nx)] >= split;
                    }
                if (!nearLetter) plank.push_back(lit[static_cast<size_t>(y * w + x)]);
            }
        ASSERT_GE(letters.size(), 40u);
        ASSERT_GE(plank.size(), 16u) << "bare plank round the letters";
        std::sort(letters.begin(), letters.end());
        std::sort(plank.begin(), plank.end());
        const double dim = letters[letters.size() / 4], face = plank[plank.size() / 2];
        const double contrast = (dim + 0.05) / (face + 0.05);
        EXPECT_GE(contrast, kContrast) << "hovered, the letters' dimmer quarter " << dim << " on a plank of " << face;
    }
}

// ---- name dialog -----------------------------------------------------------------------------------
// Naming a player: the page stands on the options window's panel at the
// window's place, with no field or caret of its own, and the longest name
// and every line at their fixed places lie well inside the panel.
TEST_F(ArtLayout, NameDialogStandsOnTheOptionsWindowsPanel) {
    profileLoader = std::make_shared<TProfileLoader>();
    profileLoader->Load();
    const plat::ImagePtr panelImage = plat::LoadImage(std::string("gfx/gui/pod-menu.png"), -1);
    ASSERT_TRUE(panelImage);
    profileLinks.panelImage = [panelImage] { return panelImage; };
    profileLoader->state = 2;
    profileLoader->nameText->text = "mmmmmmmmmm";  // the longest name, in the widest letters
    profileLoader->nameExists = 1;
    profileLoader->nameText->dim->x = 400.0f - profileLoader->nameText->Width() / 2.0f;
    pt::ClearDrawCalls();
    profileLoader->DrawPage();
    profileLinks.panelImage = nullptr;
    Rect panel{};
    ASSERT_TRUE(DrawnRect(panelImage, panel)) << "the options window's panel";
    EXPECT_EQ(panel.x0, 229);
    EXPECT_EQ(panel.y0, 200);
    for (const pt::DrawCall& c : pt::DrawCalls()) EXPECT_NE(c.kind, pt::DrawCall::RECT) << "no caret";
    for (const TTextPtr& t : {profileLoader->nameText, profileLoader->promptTexts[0], profileLoader->promptTexts[1],
                              profileLoader->nameExistsText}) {
        EXPECT_GT(t->dim->y, panel.y0 + 30) << t->text;
        EXPECT_LT(t->dim->y + 30, panel.y1 - 30) << t->text;
        EXPECT_GT(t->dim->x, panel.x0 + 30) << t->text;
        EXPECT_LT(t->dim->x + t->Width(), panel.x1 - 30) << t->text;
    }
}

// ---- hiscores --------------------------------------------------------------------------------------
auto HiscoreEntry(const std::string& name, int score) {
    auto e = std::make_shared<TScore>();
    e->name = name;
    e->score = score;
    return e;
}

// Letters a bitmap-font text drew on the row whose top is y.
std::vector<pt::DrawCall> LettersOnRow(float y) {
    std::vector<pt::DrawCall> out;
    for (const pt::DrawCall& c : pt::DrawCalls())
        if (c.kind == pt::DrawCall::IMAGE && c.y == y) out.push_back(c);
    return out;
}

// Loads the entries and shows every row typed out in full.
void LoadTyped(THiscoresScreen& screen, const std::vector<TScorePtr>& entries) {
    screen.Load(entries);
    for (const THiscoresTextPtr& row : screen.rows) {
        row->placeText->text = row->placeString;
        row->nameText->text = row->nameString;
        row->scoreText->text = row->scoreString;
    }
}

// The letters of the hiscore lettering the record holds, as drawn.
std::vector<pt::DrawCall> HiscoreLetters() {
    std::vector<pt::DrawCall> out;
    for (const pt::DrawCall& c : pt::DrawCalls())
        for (const TLetterPtr& l : *fonts[1]->letters)
            if (c.kind == pt::DrawCall::IMAGE && l->image && c.image == l->image.get()) out.push_back(c);
    return out;
}

// The hiscore frame as the player sees it: the pixel of the piece the last
// draw put over a screen point, 0 where none is.
class DrawnFrame {
public:
    explicit DrawnFrame(const TImageFramePtr& frame) {
        const char* files[9] = {"lg", "gora", "pg", "lewo", "prawo", "ld", "dol", "pd", "srodek"};
        for (int placement = 0; placement < 9; ++placement) {
            const TSliceImagePtr piece = frame->GetImage(placement);
            Piece p{{}, plat::LoadPixmap(std::string("gfx/ramka/dialog-") + files[placement] + ".png")};
            if (piece && piece->image && p.pixels && DrawnRect(piece->image, p.drawn)) pieces_.push_back(p);
        }
    }
    size_t Pieces() const { return pieces_.size(); }
    uint32_t At(float x, float y) const {
        for (const Piece& p : pieces_) {
            if (x < p.drawn.x0 || x >= p.drawn.x1 || y < p.drawn.y0 || y >= p.drawn.y1) continue;
            const int px = static_cast<int>((x - p.drawn.x0) * p.pixels->width / (p.drawn.x1 - p.drawn.x0));
            const int py = static_cast<int>((y - p.drawn.y0) * p.pixels->height / (p.drawn.y1 - p.drawn.y0));
            return plat::ReadPixel(p.pixels, px, py);
        }
        return 0;
    }
    // Gold or bronze (a ruling, the frame's plate and step) against the
    // velvet's blue, on the solid part of the frame.
    bool Ruled(float x, float y) const {
        const uint32_t c = At(x + 0.5f, y + 0.5f);
        return (c >> 24) >= 160 && static_cast<int>((c >> 16) & 255) > static_cast<int>(c & 255) + 10;
    }
    bool Velvet(float x, float y) const {
        const uint32_t c = At(x + 0.5f, y + 0.5f);
        return (c >> 24) >= 200 && (c & 255) > ((c >> 16) & 255);
    }
    // Runs of ruled rows down screen column x, from y0 up to y1: first and
    // last rows of each.
    std::vector<std::pair<int, int>> Rulings(float x, int y0, int y1) const {
        std::vector<std::pair<int, int>> runs;
        for (int y = y0; y < y1; ++y) {
            if (!Ruled(x, static_cast<float>(y))) continue;
            if (!runs.empty() && runs.back().second == y - 1) runs.back().second = y;
            else runs.push_back({y, y});
        }
        return runs;
    }

private:
    struct Piece {
        Rect drawn;
        plat::PixmapPtr pixels;
    };
    std::vector<Piece> pieces_;
};

// The screen draws its frame, the rows and the caption, nothing else, with
// no row, one, the longest name a player can type next to the longest
// score, and names as long as a hiscore file can hold, in narrow letters,
// wide ones and a mix; every name ends clear of its score.
TEST_F(ArtLayout, HiscoreTableReadsAsATable) {
    THiscoresScreen screen;
    struct Case {
        const char* what;
        std::vector<TScorePtr> entries;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one row", {HiscoreEntry("ada", 24000)}},
        {"ten wide letters and the widest score", {HiscoreEntry(std::string(10, 'm'), 2147483647)}},
        {"long names of every width",
         {HiscoreEntry(std::string(30, 'm'), 123456), HiscoreEntry(std::string(25, 'w'), 2147483647),
          HiscoreEntry(std::string(60, 'i'), 7), HiscoreEntry(std::string(45, 'l'), 99999),
          HiscoreEntry("abcdefghijklmnopqrstuvwxyz0123456789", 1234567890), HiscoreEntry(std::string(21, 'o'), 5),
          HiscoreEntry("mimimimimimimimimimimimimimi", 42), HiscoreEntry(std::string(14, 'm'), 80000)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadTyped(screen, c.entries);
        pt::ClearDrawCalls();
        screen.Draw();
        const std::vector<pt::DrawCall> letters = HiscoreLetters();
        const DrawnFrame frame(screen.frame);
        EXPECT_EQ(frame.Pieces(), 9u);
        EXPECT_EQ(pt::DrawCalls().size(), 9 + letters.size()) << "the frame's pieces and lettering only";
        size_t onRows = 0;
        for (const THiscoresTextPtr& row : screen.rows) {
            const auto onRow = LettersOnRow(row->nameText->dim->y);
            onRows += onRow.size();
            EXPECT_EQ(onRow.size(), row->placeString.size() + row->nameString.size() + row->scoreString.size())
                << "the row whole";
            // The letters as drawn: the place's, the name's, then the score's;
            // the name's last ink a letter's gap short of the score's first,
            // and nothing of the row out past the table's right edge.
            const size_t p = row->placeString.size(), n = row->nameString.size();
            if (onRow.size() != p + n + row->scoreString.size()) continue;
            float nameRight = 0, scoreLeft = 1e9f, rowRight = 0;
            for (size_t i = p; i < onRow.size(); ++i) {
                const auto ink = quill_test::layout::detail::PlacedInk(onRow[i], 64);
                if (ink.Empty()) continue;
                if (i < p + n) nameRight = std::max(nameRight, ink.x1);
                else scoreLeft = std::min(scoreLeft, ink.x0);
                rowRight = std::max(rowRight, ink.x1);
            }
            EXPECT_LT(nameRight, scoreLeft - 8) << "the name (" << row->nameString.size() << " letters) runs into its score";
            EXPECT_LE(rowRight, static_cast<float>(offsetX3) + 1) << "the row runs out over the frame";
        }
        EXPECT_EQ(letters.size() - onRows, LettersOnRow(30).size()) << "the caption's letters, and no others";
        EXPECT_GT(LettersOnRow(30).size(), 0u);
    }
}

// The frame carries the table's ruling: down the table, from the inner gold
// line over line 0 to the one under line 9, eleven rulings 45 rows apart,
// the same across the table's width; each line's letters stand between its
// two; every other line lies on a lighter band; and above the first ruling
// and under the last the frame shows bronze and gold, no velvet that would
// read as a line without a row.
TEST_F(ArtLayout, HiscoreStripesRunFromRuleToRule) {
    THiscoresScreen screen;
    std::vector<TScorePtr> entries;
    for (int i = 0; i < 10; ++i) entries.push_back(HiscoreEntry("player" + std::to_string(i), 90000 - 7000 * i));
    LoadTyped(screen, entries);
    pt::ClearDrawCalls();
    screen.Draw();
    const DrawnFrame frame(screen.frame);
    ASSERT_EQ(frame.Pieces(), 9u) << "the frame was drawn";
    const Rect top = [&] {
        Rect r{};
        DrawnRect(screen.frame->GetImage(1)->image, r);
        return r;
    }();
    const Rect foot = [&] {
        Rect r{};
        DrawnRect(screen.frame->GetImage(6)->image, r);
        return r;
    }();
    const int y0 = static_cast<int>(top.y0), y1 = static_cast<int>(foot.y1);
    const auto rulings = frame.Rulings(400, y0, y1);
    ASSERT_EQ(rulings.size(), 11u) << "the top, a rule under each of lines 0 to 8, and the bottom";
    // Past the rows' ends by as much as the frame's medallions leave clear.
    for (float x : {static_cast<float>(offsetX1) - 8, static_cast<float>(offsetX3) + 8})
        EXPECT_EQ(frame.Rulings(x, y0, y1), rulings) << "the ruling runs on to x " << x;
    double lineBlue[10] = {};
    for (size_t i = 0; i < 10; ++i) {
        const int from = rulings[i].second + 1, to = rulings[i + 1].first;  // the line's own rows
        EXPECT_EQ(to - from, spaceY - 1) << "line " << i << " from y " << from << " to " << to;
        const float rowY = static_cast<float>(offsetY + spaceY * static_cast<int>(i));
        for (const pt::DrawCall& d : LettersOnRow(rowY)) {
            const auto ink = quill_test::layout::detail::PlacedInk(d, 64);
            if (ink.Empty()) continue;
            EXPECT_GE(ink.y0, from) << "a letter of line " << i << " over the ruling above";
            EXPECT_LE(ink.y1, to) << "a letter of line " << i << " over its rule";
        }
        int n = 0;
        for (int y = from; y < to; ++y, ++n) lineBlue[i] += frame.At(400.5f, static_cast<float>(y) + 0.5f) & 255;
        lineBlue[i] /= std::max(1, n);
    }
    for (size_t i = 0; i + 1 < 10; i += 2)
        EXPECT_GT(lineBlue[i], lineBlue[i + 1] + 4) << "line " << i << " on the lighter band";
    for (float x : {static_cast<float>(offsetX1) - 20, 400.0f, static_cast<float>(offsetX3) + 20}) {
        for (int y = y0; y < rulings.front().first; ++y)
            EXPECT_FALSE(frame.Velvet(x, static_cast<float>(y))) << "velvet over the first ruling at " << x << ", " << y;
        for (int y = rulings.back().second + 1; y < y1; ++y)
            EXPECT_FALSE(frame.Velvet(x, static_cast<float>(y))) << "velvet under the last ruling at " << x << ", " << y;
    }
}

// The hiscore font's letter pictures, by the image a draw names.
std::map<const plat::Image*, plat::ImagePtr> HiscoreLetterImages() {
    std::map<const plat::Image*, plat::ImagePtr> out;
    for (const TLetterPtr& l : *fonts[1]->letters)
        if (l->image) out[l->image.get()] = l->image;
    return out;
}

// Relative luminance of a pixel's colour, 0 (black) to 1 (white).
double Luminance(uint32_t c) {
    auto lin = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin((c >> 16) & 255) + 0.7152 * lin((c >> 8) & 255) + 0.0722 * lin(c & 255);
}

// The white lettering of every line of a full table stands out of whatever
// the frame's middle paints under it (a crest, the bands, the rules): at the
// rows' own places, in the real font, each light pixel of a letter against
// the frame's pixel under it. The dimmest twentieth of a line's letter
// pixels keeps a contrast of kRowContrast to one or better; a crest or a
// band bright enough to fog the names brings it under.
constexpr double kRowContrast = 7.0;

TEST_F(ArtLayout, HiscoreRowsKeepTheirContrastOverTheFramesMiddle) {
    THiscoresScreen screen;
    std::vector<TScorePtr> entries;
    // Names across the whole middle, wide letters and narrow, and the widest score.
    for (int i = 0; i < 10; ++i)
        entries.push_back(HiscoreEntry(i % 2 ? std::string(24, 'm') : "abcdefghijklmnopqrstuvwxyz", 2147483647 - i));
    LoadTyped(screen, entries);
    pt::ClearDrawCalls();
    screen.Draw();
    const DrawnFrame frame(screen.frame);
    ASSERT_EQ(frame.Pieces(), 9u);
    const std::map<const plat::Image*, plat::ImagePtr> letterImages = HiscoreLetterImages();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        std::vector<double> ratios;
        for (const pt::DrawCall& d : LettersOnRow(static_cast<float>(offsetY + spaceY * i))) {
            const auto img = letterImages.find(d.image);
            if (img == letterImages.end()) continue;
            const plat::PixmapPtr& px = img->second->frames[static_cast<size_t>(d.frame) % img->second->frames.size()];
            const quill_test::layout::Rect on = quill_test::layout::Covered(d);
            for (int y = 0; y < px->height; ++y)
                for (int x = 0; x < px->width; ++x) {
                    const uint32_t letter = plat::ReadPixel(px, x, y);
                    if ((letter >> 24) < 200 || Luminance(letter) < 0.5) continue;
                    const float sx = on.x0 + (x + 0.5f) * (on.x1 - on.x0) / px->width;
                    const float sy = on.y0 + (y + 0.5f) * (on.y1 - on.y0) / px->height;
                    const uint32_t under = frame.At(sx, sy);
                    ratios.push_back((Luminance(letter) + 0.05) / (Luminance(under) + 0.05));
                }
        }
        ASSERT_GT(ratios.size(), 500u) << "the line's letters were drawn";
        std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 20, ratios.end());
        EXPECT_GE(ratios[ratios.size() / 20], kRowContrast) << "the letters fade into the frame under them";
    }
}

// With no score in it, the table's middle carries a picture of its own,
// centred on the table, so the screen reads as a board waiting for names,
// not an empty ruled sheet. Bands and rules run the table's whole width,
// so along any pixel row they are one colour: what differs from its row's
// usual colour by kCrestInk (red, green and blue differences summed) or more
// is the picture. It is sought from the name column to as far short of the
// table's right edge, leaving out the places engraved down the left.
constexpr int kCrestInk = 8;

TEST_F(ArtLayout, AnEmptyHiscoreTableShowsACrestInItsMiddle) {
    THiscoresScreen screen;
    LoadTyped(screen, {});
    pt::ClearDrawCalls();
    screen.Draw();
    const DrawnFrame frame(screen.frame);
    ASSERT_EQ(frame.Pieces(), 9u);
    const int x0 = offsetX2, x1 = offsetX1 + offsetX3 - offsetX2, y0 = 121, y1 = 527;
    long ink = 0;
    double sumX = 0, sumY = 0;
    int top = y1, bottom = y0;
    for (int y = y0; y < y1; ++y) {
        // The row's usual colour, channel by channel.
        std::vector<uint32_t> row;
        for (int x = x0; x < x1; ++x) row.push_back(frame.At(x + 0.5f, y + 0.5f));
        int usual[3];
        for (int ch = 0; ch < 3; ++ch) {
            std::vector<int> v;
            for (uint32_t c : row) v.push_back(static_cast<int>((c >> (16 - 8 * ch)) & 255));
            std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
            usual[ch] = v[v.size() / 2];
        }
        for (int x = x0; x < x1; ++x) {
            const uint32_t c = row[static_cast<size_t>(x - x0)];
            int off = 0;
            for (int ch = 0; ch < 3; ++ch) off += std::abs(static_cast<int>((c >> (16 - 8 * ch)) & 255) - usual[ch]);
            if (off >= kCrestInk) {
                ++ink, sumX += x, sumY += y;
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    const long area = static_cast<long>(x1 - x0) * (y1 - y0);
    ASSERT_GE(ink, area / 20) << "the middle holds " << ink << " pixels off its bands' colour of " << area;
    EXPECT_NEAR(sumX / ink, (x0 + x1) / 2.0, 4) << "the picture stands off the table's middle";
    EXPECT_NEAR(sumY / ink, (y0 + y1) / 2.0, 8) << "the picture stands off the table's middle height";
    EXPECT_GE(bottom - top, (y1 - y0) / 2) << "the picture is a speck, y " << top << " to " << bottom;
}

// An empty line is a line waiting to be filled: under the name and score
// columns, from the name's left edge to the score's right edge, it shows a
// row of marks with no gap wider than a short stretch, and these lie below
// the lowest ink of any letter the row can type (descenders too), above
// the line's own rule, so a typed name and score never stand on them.
TEST_F(ArtLayout, EveryEmptyHiscoreLineShowsALeaderClearOfItsLetters) {
    THiscoresScreen screen;
    std::vector<TScorePtr> entries;
    for (int i = 0; i < 10; ++i) entries.push_back(HiscoreEntry(i % 2 ? "gjpqy" : "abcdefghijklmnopqrstuvwxyz", 2147483647 - i));
    LoadTyped(screen, entries);
    pt::ClearDrawCalls();
    screen.Draw();
    int lowestInk = 0;  // below the line's top
    for (int i = 0; i < 10; ++i)
        for (const pt::DrawCall& d : LettersOnRow(static_cast<float>(offsetY + spaceY * i))) {
            const auto ink = quill_test::layout::detail::PlacedInk(d, 64);
            if (!ink.Empty()) lowestInk = std::max(lowestInk, static_cast<int>(std::ceil(ink.y1)) - (offsetY + spaceY * i));
        }
    ASSERT_GT(lowestInk, 0) << "the letters were drawn";
    LoadTyped(screen, {});
    pt::ClearDrawCalls();
    screen.Draw();
    const DrawnFrame frame(screen.frame);
    ASSERT_EQ(frame.Pieces(), 9u);
    constexpr int kLongestGap = 21;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        const int top = offsetY + spaceY * i;
        const auto rules = frame.Rulings(400, top, top + spaceY + 2);
        ASSERT_FALSE(rules.empty()) << "the line's rule";
        const int from = top + lowestInk + 1, to = rules.back().first;  // clear of the letters, short of the rule
        ASSERT_LT(from, to);
        std::vector<int> marked;
        for (int x = offsetX2; x < offsetX3; ++x) {
            bool mark = false;
            for (int y = from; y < to && !mark; ++y) {
                // Against the line's usual colour on that row, the far margin's.
                const uint32_t c = frame.At(x + 0.5f, y + 0.5f), usual = frame.At(offsetX1 - 6 + 0.5f, y + 0.5f);
                int off = 0;
                for (int ch = 0; ch < 3; ++ch)
                    off += std::abs(static_cast<int>((c >> (8 * ch)) & 255) - static_cast<int>((usual >> (8 * ch)) & 255));
                mark = off >= kCrestInk;
            }
            if (mark) marked.push_back(x);
        }
        ASSERT_FALSE(marked.empty()) << "no mark under the line from y " << from << " to " << to;
        int gap = std::max(marked.front() - offsetX2, offsetX3 - 1 - marked.back());
        for (size_t k = 1; k < marked.size(); ++k) gap = std::max(gap, marked[k] - marked[k - 1] - 1);
        EXPECT_LE(gap, kLongestGap) << "the line shows a bare stretch " << gap << " wide";
    }
}

// An empty table still shows each line's place, faint in the frame where
// the row would type it, so it reads as ten places waiting for names: on
// every line the place column holds marks off the line's usual colour. And
// a typed place lies over its mark and hides it: every mark pixel of a
// full table's place column lies under the typed place's letters (their
// bodies, soft rims or shade), so no engraving shows beside a number as a
// ghost of it.
TEST_F(ArtLayout, EveryHiscoreLineShowsItsPlaceUnderWhereTheRowTypesIt) {
    THiscoresScreen screen;
    std::vector<TScorePtr> entries;
    for (int i = 0; i < 10; ++i) entries.push_back(HiscoreEntry("player", 90000 - 7000 * i));
    LoadTyped(screen, entries);
    pt::ClearDrawCalls();
    screen.Draw();
    const DrawnFrame frame(screen.frame);
    ASSERT_EQ(frame.Pieces(), 9u);
    const std::map<const plat::Image*, plat::ImagePtr> letterImages = HiscoreLetterImages();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        const int top = offsetY + spaceY * i;
        // The pixels the typed place covers at all (the glyphs' spacing
        // pixels, nearly clear, left out), on the screen.
        std::set<std::pair<int, int>> typed;
        const size_t digits = std::to_string(i + 1).size();
        const std::vector<pt::DrawCall> row = LettersOnRow(static_cast<float>(top));
        ASSERT_GE(row.size(), digits);
        for (size_t k = 0; k < digits; ++k) {
            const auto img = letterImages.find(row[k].image);
            ASSERT_TRUE(img != letterImages.end());
            const plat::PixmapPtr& px = img->second->frames[static_cast<size_t>(row[k].frame) % img->second->frames.size()];
            const quill_test::layout::Rect on = quill_test::layout::Covered(row[k]);
            for (int y = 0; y < px->height; ++y)
                for (int x = 0; x < px->width; ++x)
                    if ((plat::ReadPixel(px, x, y) >> 24) >= 8)
                        typed.emplace(static_cast<int>(on.x0) + x, static_cast<int>(on.y0) + y);
        }
        // The marks: pixels of the place column off the line's usual colour
        // (read in the middle of the line, clear of the crest).
        int marks = 0, loose = 0;
        for (int y = top + 2; y < top + spaceY - 4; ++y) {
            const uint32_t usual = frame.At(offsetX2 + 40.5f, y + 0.5f);
            for (int x = offsetX1 - 2; x < offsetX2 - 20; ++x) {
                const uint32_t c = frame.At(x + 0.5f, y + 0.5f);
                int off = 0;
                for (int ch = 0; ch < 3; ++ch)
                    off += std::abs(static_cast<int>((c >> (16 - 8 * ch)) & 255) - static_cast<int>((usual >> (16 - 8 * ch)) & 255));
                if (off < kCrestInk) continue;
                ++marks;
                loose += !typed.count({x, y});
            }
        }
        EXPECT_GE(marks, 40) << "the empty line shows no place";
        EXPECT_LE(loose, marks / 50) << loose << " of the place's " << marks << " marked pixels show beside the typed place";
    }
}

// ---- help pages -------------------------------------------------------------------------------------
// The boss help page fills the cross round its boss picture with a rune:
// the picture is the boss that rune's colour beats.
TEST_F(ArtLayout, BossHelpPictureIsTheBossItsRunesBeat) {
    razod = std::make_shared<TRuneManager>();
    razod->loadRazodGfx();
    board = std::make_shared<TBoardManager>();
    board->cellSize = 40;
    bossManager = std::make_shared<TBossManager>();
    bossManager->LoadResources();
    ASSERT_TRUE(bossManager->catalogue);
    tutorial = std::make_shared<TTutorial>();
    tutorial->loadGfx2();
    ASSERT_TRUE(tutorial->sampleImage);
    tutorial->cellFade.fill(1.0f);
    pt::ClearDrawCalls();
    tutorial->draw2();
    std::string runeColour;
    for (const pt::DrawCall& d : pt::DrawCalls()) {
        if (d.kind != pt::DrawCall::IMAGE || d.x != 280 || d.y != 215 || d.image == tutorial->sampleImage.get()) continue;
        for (const TRunePtr& r : razod->runeList)
            if (r && r->image40.get() == d.image) runeColour = r->color;
    }
    ASSERT_FALSE(runeColour.empty()) << "a rune fills the cross's first cell";
    std::string bossPicture;
    for (const TTSCGroupPtr& g : bossManager->catalogue->GetGroupList("List")->ToArray())
        if (bossManager->catalogue->GetStringKey(g->KeyPath(), "color", 0) == runeColour)
            bossPicture = bossManager->catalogue->GetStringKey(g->KeyPath(), "fileNameBossBig", 0);
    EXPECT_EQ(tutorial->sampleImage->source, bossPicture) << "the runes are of colour " << runeColour;
    // The page's fixed picture, and the Warden the list gives it.
    EXPECT_EQ(runeColour, "5");
    EXPECT_EQ(tutorial->sampleImage->source, "gfx/boss/b-04.png");
}

// The combo popup's picture speaks of two colours: its runes come in two
// clearly different hues.
TEST_F(ArtLayout, ComboPictureShowsTwoColours) {
    const plat::PixmapPtr p = Pixels("gfx/info/icon-combo-01-02.png");
    ASSERT_TRUE(p);
    std::array<int, 6> hues{};  // saturated pixels by sixth of the colour wheel
    int saturated = 0;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const uint32_t c = plat::ReadPixel(p, x, y);
            if ((c >> 24) < 200) continue;
            const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
            const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
            if (hi < 80 || hi - lo < hi / 2) continue;
            double h = hi == r ? std::fmod((g - b) / double(hi - lo), 6.0) : hi == g ? (b - r) / double(hi - lo) + 2
                                                                                      : (r - g) / double(hi - lo) + 4;
            if (h < 0) h += 6;
            ++hues[static_cast<size_t>(std::min(5.0, h))];
            ++saturated;
        }
    ASSERT_GT(saturated, 200);
    int strong = 0;
    for (int n : hues)
        if (n > saturated / 5) ++strong;
    EXPECT_GE(strong, 2) << "runes of one colour only";
}

// Gold lettering on a help page's picture: warm and bright, where the night
// behind it is blue and dark.
bool WarmInk(const plat::PixmapPtr& p, int x, int y) {
    const uint32_t c = plat::ReadPixel(p, x, y);
    const int r = (c >> 16) & 255, b = c & 255;
    return r >= 120 && r >= b + 50;
}

// "How to play" stands whole on its page: no ink of the title on the
// picture's top rows.
TEST_F(ArtLayout, HowToPlayTitleIsNotCutByThePageTop) {
    const plat::PixmapPtr p = Pixels("gfx/gui/tutorial.jpg");
    ASSERT_TRUE(p);
    int warm = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 240; x < 720; ++x) warm += WarmInk(p, x, y);
    EXPECT_EQ(warm, 0) << "gold lettering on the top rows: the title is cut";
}

// "How to play" heads the page: its lettering is centred on the page the
// player sees (800 wide, drawn at 0, 0), not on one corner of it.
TEST_F(ArtLayout, HowToPlayTitleIsCentredOnThePage) {
    const plat::PixmapPtr p = Pixels("gfx/gui/tutorial.jpg");
    ASSERT_TRUE(p);
    ASSERT_EQ(p->width, 800);
    // Gold lettering by column over the heading's rows (the wells' frames
    // start at y 39); runs of inked columns closer than a word's gap are one
    // piece of lettering, and the heading is the piece with the most ink
    // (the dial's thin ring also crosses these rows).
    std::vector<int> ink(800, 0);
    for (int y = 0; y < 38; ++y)
        for (int x = 0; x < 800; ++x)
            ink[static_cast<size_t>(x)] += WarmInk(p, x, y);
    struct Run {
        int x0, x1, ink;
    };
    Run best{0, -1, 0}, cur{0, -1, 0};
    for (int x = 0; x <= 800; ++x) {
        const bool inked = x < 800 && ink[static_cast<size_t>(x)] > 0;
        if (inked && (cur.x1 < 0 || x - cur.x1 > 16)) {
            if (cur.ink > best.ink) best = cur;
            cur = {x, x, 0};
        }
        if (inked) {
            cur.x1 = x;
            cur.ink += ink[static_cast<size_t>(x)];
        }
    }
    if (cur.ink > best.ink) best = cur;
    ASSERT_GT(best.ink, 300) << "no gold heading on the page's top rows";
    EXPECT_NEAR((best.x0 + best.x1 + 1) / 2.0, 400.0, 2.0)
        << "the heading's lettering runs from x " << best.x0 << " to " << best.x1;
}

// ---- map footer --------------------------------------------------------------------------------------
// "Level N of M": the words stand on the numbers' baseline (the numbers'
// tops at y 564, the words' at 572) and share their cream serif.
TEST_F(ArtLayout, MapFooterWordsStandOnTheNumbersBaseline) {
    const plat::PixmapPtr sheet = Pixels("gfx/fonts/small-letters3.png");
    ASSERT_TRUE(sheet);
    const int numbersRow = 564 + StandingRow(sheet, 0, 0, sheet->width, sheet->height);
    for (const char* file : {"gfx/mapa/level.png", "gfx/mapa/of.png", "gfx/mapa/complete.png"}) {
        const plat::PixmapPtr word = Pixels(file);
        ASSERT_TRUE(word);
        const int wordRow = 572 + StandingRow(word, 0, 0, word->width, word->height);
        EXPECT_NEAR(wordRow, numbersRow, 1) << file;
        // Cream, as the numbers: the body's blue is close to its red.
        EXPECT_GT(PaleFill(word, 70).pale, 0.75) << file << " is not in the numbers' cream";
    }
}

}  // namespace
