// The title picture with its sparks, the hiscore tables and a credits page
// drawn on the real device (SDL's offscreen driver) from the built game's
// pictures and lettering, saved under test-output/ for a person to look at.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/delta_time.h"
#include "core/mouse.h"
#include "core/options.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "platform/testing.h"
#include "platform/time.h"
#include "screens/options_window.h"
#include "screens/options_window_pages.h"
#include "ui/button.h"
#include "ui/container.h"
#include "title/credits.h"
#include "title/hiscores.h"
#include "title/hiscores_screen.h"
#include "title/title_screen.h"
#include "title/title_sparks.h"
#include "ui/font.h"
#include "ui/spark.h"
#include "tests/support/display_test.h"

namespace {

using namespace quill_display;

class TitleDisplay : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (HasFatalFailure()) return;
        mouse = std::make_shared<TMouse>();
        fonts[1] = CreateFont(std::string("gfx/fonts/small-letters3.png"), "abcdefghijklmnopqrstuvwxyz0123456789",
                              32.0f, 3);
        ASSERT_TRUE(fonts[1] && fonts[1]->letters->Count() == 37);
        loadSparkImage(0, "gfx/gwiazdki/gradball.png");
        for (int i = 1; i <= 3; ++i) loadSparkImage(i, "gfx/gwiazdki/" + std::to_string(i) + ".png");
        titleScreen = std::make_shared<TTitleScreen>();
        titleScreen->loadGfx();
        ASSERT_TRUE(titleScreen->titleImage && titleScreen->hiscoresImage && titleScreen->creditsImage);
        ASSERT_TRUE(titleScreen->selectorFrame && titleScreen->selectorCaption);
        // The idle cycle runs on the wall clock: on a slow machine it can open
        // its hiscore show in the middle of a menu test, and that show reads
        // a table as the game always has one.
        hiscore = std::make_shared<THiscores>();
        delta = 1.0;
    }
    void TearDown() override {
        TSpark::destroyAll();
        titleScreen.reset();
        hiscore.reset();
        mouse.reset();
        fonts[1] = nullptr;
        sparkImages = {};
        DisplayTest::TearDown();
    }
    // The menu window as the game links it, with its own pictures.
    static void UseTheMenuWindow() {
        data = std::make_shared<TContainer>();
        options = std::make_shared<TOptions>();
        fonts[0] = CreateFont(std::string("gfx/fonts/alfabet-maly.png"),
                              "abcdefghijklmnopqrstuvwxyz,.?-!#$*&@%()<>{}'1234567890", 30.0f, 0);
        optionsWindow = std::make_shared<TOptionsWindow>();
        optionsWindow->loadGfx();
        titleLinks.setMenuState = [](int s, int refade) { optionsWindow->SetState(s, refade, 229, 200); };
        titleLinks.updateMenu = [] { optionsWindow->Update(); };
        titleLinks.menuAction = [] { return static_cast<int>(optionsWindow->action); };
        titleLinks.menuState = [] { return optionsWindow->state; };
        titleLinks.setMenuAlpha = [](float alpha) { optionsWindow->alpha = alpha; };
        titleLinks.greetingName = [] { return optionsWindow->greetingName; };
        titleLinks.currentProfileName = [] { return std::string("ada"); };
    }
    static void DropTheMenuWindow() {
        titleLinks = TTitleLinks{};
        optionsWindow.reset();
        options.reset();
        data.reset();
        fonts[0] = nullptr;
    }
    static void Begin(const plat::ImagePtr& background) {
        plat::Cls();
        plat::SetBlend(plat::ALPHABLEND);
        plat::SetTransform(0, 1, 1);
        plat::SetColor(255, 255, 255);
        plat::SetAlpha(1);
        plat::DrawImage(background, 0, 0);
    }
};

TEST_F(TitleDisplay, TheTitleWithItsSparks) {
    plat::PixmapPtr frame;
    mouse->x = 420;
    mouse->y = 330;
    for (int f = 0; f < 40; ++f) {
        Begin(titleScreen->titleImage);
        AmbientTitleSpark();
        CursorTrailSpark();
        TSpark::UpdateAll();
        if (f == 39) frame = plat::GrabPixmap(0, 0, 800, 600);
        plat::Flip(-1);
    }
    Save(frame, "title.png");
    EXPECT_GT(Colours(frame, 0, 0, 800, 600).size(), 500u) << "a picture, not a flat fill";
}

// The main menu at rest, taken in the first frame that draws the page
// whole (the title under it at full strength, the window and each of its
// buttons faded in), however long the frames take: the idle timer runs on
// the wall clock, and on a busy machine it can open a show early, whose
// fade back draws the menu again from its first fade step.
TEST_F(TitleDisplay, TheMainMenuOverTheTitle) {
    UseTheMenuWindow();
    plat::PixmapPtr frame, bare;
    const menu_pages::MenuPage* page = menu_pages::Page(kMenuMain);
    ASSERT_TRUE(page);
    auto pageWhole = [&] {
        if (titleScreen->fadeAlpha < 1.0f || optionsWindow->state != kMenuMain || optionsWindow->alpha < 1.0f)
            return false;
        for (int code : page->drawOrder) {
            const TButtonPtr b = data->GetButton(code);
            if (!b || (b->visible != 0 && b->alpha < 1.0f)) return false;
        }
        return true;
    };
    auto drawTheMenu = [&] {
        Begin(titleScreen->titleImage);
        optionsWindow->Draw();
    };
    titleLinks.drawMenu = [&] {
        optionsWindow->Draw();
        if (frame || !pageWhole()) return;
        frame = plat::GrabPixmap(0, 0, 800, 600);
        // The same frame without the page's buttons, to tell each caption
        // from the cloth under it.
        for (int code : page->drawOrder) data->GetButton(code)->visible = 0;
        drawTheMenu();
        bare = plat::GrabPixmap(0, 0, 800, 600);
        for (int code : page->drawOrder) data->GetButton(code)->visible = 1;
        drawTheMenu();
        titleScreen->result = TTitleScreen::kNewQuest;
    };
    titleScreen->Prepare();
    titleScreen->fadeAlpha = 1.0f;
    titleScreen->show();
    ASSERT_TRUE(frame && bare);
    Save(frame, "title-menu.png");
    // Every button of the page shows plainly: most of its picture's ink
    // stands out from what lies under it.
    for (int code : page->drawOrder) {
        SCOPED_TRACE("button " + std::to_string(code));
        const TButtonPtr b = data->GetButton(code);
        ASSERT_TRUE(b && b->image && b->area);
        const plat::PixmapPtr& picture = b->image->frames.at(0);
        int ink = 0;
        for (int y = 0; y < picture->height; ++y)
            for (int x = 0; x < picture->width; ++x) ink += (plat::ReadPixel(picture, x, y) >> 24) >= 128;
        const int x0 = static_cast<int>(b->area->Left()), y0 = static_cast<int>(b->area->Top());
        int standsOut = 0;
        for (int y = std::max(y0, 0); y < std::min(y0 + picture->height, 600); ++y)
            for (int x = std::max(x0, 0); x < std::min(x0 + picture->width, 800); ++x) {
                const uint32_t a = plat::ReadPixel(frame, x, y), c = plat::ReadPixel(bare, x, y);
                standsOut += std::abs(Red(a) - Red(c)) + std::abs(Green(a) - Green(c)) + std::abs(Blue(a) - Blue(c)) > 60;
            }
        EXPECT_GE(standsOut * 2, ink) << standsOut << " pixels of a picture with " << ink << " of ink stand out";
    }
    // The menu's panel stands where the window is placed, over the picture.
    EXPECT_GT(Colours(frame, 229, 200, 340, 300).size(), 200u);
    // Down the middle, under the name: the banner's lower gold rule, then
    // rows with no gold, then the panel's gold rim, all within a few rows.
    auto goldRow = [&](int y) {
        int gold = 0;
        for (int x = 330; x < 470; ++x) {
            const uint32_t c = plat::ReadPixel(frame, x, y);
            gold += Red(c) >= 90 && Red(c) >= Blue(c) + 30;
        }
        return gold >= 120;
    };
    std::string rows;  // one letter a row from y 206: g gold, . not
    for (int y = 206; y < 226; ++y) rows += goldRow(y) ? 'g' : '.';
    EXPECT_NE(rows.find_first_of('g'), std::string::npos) << rows;
    const size_t ruleEnd = rows.find('.', rows.find('g'));
    EXPECT_TRUE(ruleEnd != std::string::npos && rows.find('g', ruleEnd) != std::string::npos)
        << "no gap between the banner's rule and the panel's rim (rows from y 206: " << rows << ")";
    DropTheMenuWindow();
}

// The idle show begins over a still pointer (the offscreen pointer never
// moves) and runs as a chosen one: a Return pressed on the menu waits for
// the credits' first page frame, which leaves them. The menu fades back in
// over the title as the credits fade out; the picture is the menu at rest
// once that is over. Menu and cross-fade climb by the same step a frame, so
// the menu is whole first in the cross-fade's last frame, and the frame
// after it is the title's own.
TEST_F(TitleDisplay, TheMenuFadingBackAsAnIdleShowLeaves) {
    UseTheMenuWindow();
    plat::PixmapPtr frame;
    bool seenWhole = false, fadingBack = false;
    int wholeAgain = 0;
    titleLinks.setMenuAlpha = [&](float alpha) {
        optionsWindow->alpha = alpha;
        if (seenWhole && alpha == 0.0f) fadingBack = true;
    };
    titleLinks.drawMenu = [&] {
        // The menu's own fade-in is cut short: on a slow machine the idle
        // timer, which runs on the wall clock, can open the show before a
        // fade counted in frames has brought the menu whole.
        if (!seenWhole) {
            optionsWindow->alpha = 1.0f;
            seenWhole = true;
            plat::testing::TapKey(plat::KEY_RETURN);
        }
        optionsWindow->Draw();
        if (frame || !fadingBack || optionsWindow->alpha < 1.0f || ++wholeAgain < 2) return;
        frame = plat::GrabPixmap(0, 0, 800, 600);
        // Taken in the title's own frame, after the show: the loop ends here.
        titleScreen->result = TTitleScreen::kNewQuest;
    };
    titleScreen->Prepare();
    titleScreen->fadeAlpha = 1.0f;
    titleScreen->show();
    ASSERT_TRUE(frame);
    Save(frame, "title-idle-show-leaves.png");
    EXPECT_GT(Colours(frame, 229, 200, 340, 300).size(), 200u);
    DropTheMenuWindow();
}

TEST_F(TitleDisplay, TheQuestTableTyped) {
    hiscore = std::make_shared<THiscores>();
    // In memory only: the rows come from the table, no file is needed.
    const char* names[] = {"Tolvenk", "ada", "brom", "celia", "dorn", "evie", "fenn", "gale"};
    for (int i = 0; i < 8; ++i)
        hiscore->scores.push_back(TScore::Create(names[i], 24000 - i * 2750, 0, 1, "01 Jan 2026", "null"));
    THiscoresScreen screen;
    screen.Load(hiscore->GetScores(1, 10));
    plat::PixmapPtr frame;
    // Typed out without waiting: each row's last step is moved back before
    // every call, so each call shows the next character.
    for (int call = 0; call < 200 && screen.revealedRows < 8; ++call) {
        for (const THiscoresTextPtr& row : screen.rows) row->lastStep -= 25;
        screen.Update();
    }
    EXPECT_EQ(screen.revealedRows, 8);
    // Most sparks of the typing have burnt out by the time the last row is done.
    for (int f = 0; f < 50; ++f) TSpark::UpdateAll();
    Begin(titleScreen->hiscoresImage);
    screen.Draw();
    TSpark::UpdateAll();
    frame = plat::GrabPixmap(0, 0, 800, 600);
    plat::Flip(-1);
    Save(frame, "title-hiscores.png");
    // The framed panel differs from the background; the caption's row and
    // the first row hold lettering lighter than what is around it.
    int brightest = 0, darkest = 765;
    for (int x = 340; x < 460; ++x) {
        brightest = std::max(brightest, Brightness(frame, x, 45));
        darkest = std::min(darkest, Brightness(frame, x, 45));
    }
    EXPECT_GT(brightest - darkest, 150) << "the caption";
    EXPECT_GT(Colours(frame, 172, 100, 400, 30).size(), 10u) << "the first row";
}

// The time-attack table before anyone has played it is the frame and its
// caption, nothing else; a table whose one name is as long as a file can
// hold shows that name cut short of its score, with nothing of the row out
// past the score's column.
TEST_F(TitleDisplay, AnEmptyTableAndALongName) {
    const std::string longName(30, 'w');
    const struct {
        const char* file;
        std::vector<TScorePtr> entries;
    } kTables[] = {
        {"title-hiscores-empty.png", {}},
        {"title-hiscores-long-name.png", {TScore::Create(longName, 987654, 0, 3, "01 Jan 2026", "x")}},
    };
    for (const auto& table : kTables) {
        SCOPED_TRACE(table.file);
        THiscoresScreen screen;
        screen.stage = 3;
        screen.Load(table.entries);
        for (int call = 0; call < 400 && screen.revealedRows < static_cast<int>(table.entries.size()); ++call) {
            for (const THiscoresTextPtr& row : screen.rows) row->lastStep -= 25;
            screen.Update();
        }
        TSpark::destroyAll();
        Begin(titleScreen->hiscoresImage);
        screen.Draw();
        const plat::PixmapPtr frame = plat::GrabPixmap(0, 0, 800, 600);
        plat::Flip(-1);
        Save(frame, table.file);
        // The same frame and caption with no table at all.
        Begin(titleScreen->hiscoresImage);
        screen.frame->Draw();
        screen.titles[2]->Draw();
        const plat::PixmapPtr bare = plat::GrabPixmap(0, 0, 800, 600);
        plat::Flip(-1);
        int differing = 0, rightOfScore = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                if (plat::ReadPixel(frame, x, y) == plat::ReadPixel(bare, x, y)) continue;
                ++differing;
                if (y >= offsetY && y < offsetY + spaceY && x > offsetX3 + 4) ++rightOfScore;
            }
        if (table.entries.empty()) {
            EXPECT_EQ(differing, 0) << "the frame and the caption only";
            continue;
        }
        ASSERT_EQ(screen.rows.size(), 1u);
        const TTextPtr& name = screen.rows[0]->nameText;
        const TTextPtr& score = screen.rows[0]->scoreText;
        ASSERT_EQ(score->text, "987654") << "typed out";
        EXPECT_GT(name->text.size(), 10u) << "as much of the name as its column holds";
        EXPECT_EQ(longName.compare(0, name->text.size(), name->text), 0);
        EXPECT_LT(name->dim->x + name->Width(), score->dim->x - 8) << "the name runs into its score";
        EXPECT_EQ(rightOfScore, 0) << "the name's last letters, right of the score";
    }
}

// A table no one has played yet still shows its ten places, each inlaid
// where its row would type it: on its band, as the player sees the screen,
// every line's place stands out plainly from the band beside it, a muted
// mark well short of the cream of a typed place. Luminance levels, over
// the pixels of the place's column that differ from the band at all.
TEST_F(TitleDisplay, AnEmptyTableShowsEveryPlaceWaiting) {
    constexpr int kLeastLift = 40, kMostLift = 110, kLeastPixels = 20;
    THiscoresScreen screen;
    screen.stage = 1;
    screen.Load({});
    TSpark::destroyAll();
    Begin(titleScreen->hiscoresImage);
    screen.Draw();
    const plat::PixmapPtr frame = plat::GrabPixmap(0, 0, 800, 600);
    plat::Flip(-1);
    auto luma = [](uint32_t c) { return 0.299 * Red(c) + 0.587 * Green(c) + 0.114 * Blue(c); };
    for (int line = 0; line < 10; ++line) {
        SCOPED_TRACE("line " + std::to_string(line + 1));
        const int top = offsetY + line * spaceY + 6, bottom = offsetY + line * spaceY + 29;
        int marked = 0;
        double lift = 0;
        for (int y = top; y < bottom; ++y) {
            // The band in the same row, right of the widest place.
            const uint32_t band = plat::ReadPixel(frame, offsetX1 + 50, y);
            for (int x = offsetX1; x < offsetX1 + 40; ++x) {
                const uint32_t c = plat::ReadPixel(frame, x, y);
                if (std::abs(Red(c) - Red(band)) + std::abs(Green(c) - Green(band)) + std::abs(Blue(c) - Blue(band)) <= 45)
                    continue;
                ++marked;
                lift += luma(c) - luma(band);
            }
        }
        ASSERT_GE(marked, kLeastPixels) << "no place to be seen";
        lift /= marked;
        EXPECT_GE(lift, kLeastLift) << "the place stands only " << lift << " levels over its band";
        EXPECT_LE(lift, kMostLift) << "the place stands " << lift << " levels over its band, as bright as a typed one";
    }
}

// Every line of a full table keeps its place number and its score clear of
// the frame's medallions and other ornaments: across 8 px either side of
// every letter's ink the frame drawn alone is bare velvet, as it is in the
// middle of the same pixel row, wherever the lettering leaves it to be
// seen. Drawn over black, so the picture behind the frame's velvet cannot
// pass for an ornament; scores of six digits and the two-digit tenth place
// reach furthest out. The frame's inlaid places lie under the typed ones:
// of the frame, what counts is what the lettering lets through (the
// lettering drawn over black and over white tells how much), so an inlay
// the typed letters cover is unseen, and one that peeks out beside them is
// held to the same limit as any ornament.
TEST_F(TitleDisplay, EveryLineKeepsClearOfTheFramesOrnaments) {
    constexpr int kClear = 8;
    hiscore = std::make_shared<THiscores>();
    for (int i = 0; i < 10; ++i)
        hiscore->scores.push_back(
            TScore::Create("ada", 999999 - i * 111111 + (i % 2) * 80, 0, 1, "01 Jan 2026", "null"));
    THiscoresScreen screen;
    screen.Load(hiscore->GetScores(1, 10));
    for (int call = 0; call < 400 && screen.revealedRows < 10; ++call) {
        for (const THiscoresTextPtr& row : screen.rows) row->lastStep -= 25;
        screen.Update();
    }
    ASSERT_EQ(screen.revealedRows, 10);
    TSpark::destroyAll();
    auto overBlack = [](const std::function<void()>& draw) {
        plat::Cls();
        plat::SetBlend(plat::ALPHABLEND);
        plat::SetTransform(0, 1, 1);
        plat::SetColor(255, 255, 255);
        plat::SetAlpha(1);
        draw();
        const plat::PixmapPtr grab = plat::GrabPixmap(0, 0, 800, 600);
        plat::Flip(-1);
        return grab;
    };
    const plat::PixmapPtr table = overBlack([&] { screen.Draw(); });
    const plat::PixmapPtr bare = overBlack([&] { screen.frame->Draw(); });
    auto drawRows = [&] {
        for (const THiscoresTextPtr& row : screen.rows) row->Draw();
    };
    const plat::PixmapPtr rowsOverBlack = overBlack(drawRows);
    plat::SetClsColor(255, 255, 255);
    const plat::PixmapPtr rowsOverWhite = overBlack(drawRows);
    plat::SetClsColor(0, 0, 0);
    auto differ = [](uint32_t a, uint32_t b) {
        return std::abs(Red(a) - Red(b)) + std::abs(Green(a) - Green(b)) + std::abs(Blue(a) - Blue(b));
    };
    // How much of what lies under it the lettering lets through, 0 to 1.
    auto through = [&](int x, int y) {
        const uint32_t b = plat::ReadPixel(rowsOverBlack, x, y), w = plat::ReadPixel(rowsOverWhite, x, y);
        return std::max({Red(w) - Red(b), Green(w) - Green(b), Blue(w) - Blue(b), 0}) / 255.0;
    };
    for (int line = 0; line < 10; ++line) {
        SCOPED_TRACE("line " + std::to_string(line + 1));
        int inked = 0, crowded = 0, firstX = 800, lastX = -1, worstX = -1, worstY = -1;
        for (int y = offsetY + line * spaceY; y < offsetY + (line + 1) * spaceY; ++y) {
            const uint32_t velvet = plat::ReadPixel(bare, 390, y);
            for (int x = kClear; x < 800 - kClear; ++x) {
                if (differ(plat::ReadPixel(table, x, y), plat::ReadPixel(bare, x, y)) < 90) continue;
                ++inked;
                firstX = std::min(firstX, x);
                lastX = std::max(lastX, x);
                for (int dx = -kClear; dx <= kClear; ++dx)
                    if (differ(plat::ReadPixel(bare, x + dx, y), velvet) * through(x + dx, y) > 45) {
                        ++crowded;
                        worstX = x + dx, worstY = y;
                        break;
                    }
            }
        }
        EXPECT_GT(inked, 100) << "the line is written";
        EXPECT_EQ(crowded, 0) << "the lettering from x " << firstX << " to " << lastX << " comes within " << kClear
                              << " px of the frame's ink at (" << worstX << ", " << worstY << ")";
    }
}

TEST_F(TitleDisplay, ACreditsPageTyped) {
    TCreditsPage page;
    const TCreditsEntry& entry = CreditsList()[2];
    page.AddTitle(entry.role);
    for (const char* line : entry.lines) page.AddField(line);
    page.Prepare();
    // Typed out without waiting, as the hiscore rows above.
    for (int call = 0; call < 200 && page.typingIndex <= page.lineCount; ++call) {
        page.title->lastTypeTime -= 25;
        for (const TCreditsTextPtr& line : page.lines) line->lastTypeTime -= 25;
        page.Update(1.0f);
    }
    EXPECT_GT(page.typingIndex, page.lineCount);
    TSpark::UpdateAll();
    Begin(titleScreen->creditsImage);
    page.Update(1.0f);
    const plat::PixmapPtr frame = plat::GrabPixmap(0, 0, 800, 600);
    plat::Flip(-1);
    Save(frame, "title-credits.png");
    // Lettering on the title's line and on each name's line.
    for (int y : {205 + 16, 275 + 16, 315 + 16, 355 + 16}) {
        int brightest = 0, darkest = 765;
        for (int x = 300; x < 500; ++x) {
            brightest = std::max(brightest, Brightness(frame, x, y));
            darkest = std::min(darkest, Brightness(frame, x, y));
        }
        EXPECT_GT(brightest - darkest, 150) << "line at " << y;
    }
}

}  // namespace
