// Where the profile screen and the name window put their buttons and lines,
// read back from what one drawn frame of each page put down, against the
// places the game fixes for them; and what each page draws besides.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/helpers.h"
#include "core/mouse.h"
#include "platform/font.h"
#include "profiles/name_window.h"
#include "screen_fixture.h"
#include "ui/menu_rect.h"
#include "ui/spark.h"

namespace {

namespace pt = plat::testing;

struct Place {
    float x, y;
};

class FixedPlaces : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        title_ = plat::LoadImage(std::string("gfx/gui/pod-selector.png"), -1);  // any picture stands in for the title
        panel_ = plat::LoadImage(std::string("gfx/gui/pod-menu.png"), -1);
        ASSERT_TRUE(title_ && panel_);
        profileLinks.titleImage = [this] { return title_; };
        profileLinks.panelImage = [this] { return panel_; };
    }

    // The page as one frame draws it.
    void DrawState(int state) {
        profileLoader->state = state;
        profileLoader->fadeAlpha = 1.0f;
        pt::ClearDrawCalls();
        profileLoader->DrawPage();
    }

    // Each run of the screen font's letters drawn on one line, by its text,
    // at its first letter's top-left corner.
    static std::map<std::string, Place> DrawnLines() {
        std::map<const plat::Image*, std::string> letterOf;
        for (const TLetterPtr& l : *fonts[0]->letters)
            if (l && l->image) letterOf[l->image.get()] = l->character;
        std::map<std::string, Place> out;
        std::string word;
        Place at{};
        auto end = [&] {
            if (!word.empty()) out[word] = at;
            word.clear();
        };
        for (const pt::DrawCall& c : pt::DrawCalls()) {
            const auto it = c.kind == pt::DrawCall::IMAGE ? letterOf.find(c.image) : letterOf.end();
            if (it == letterOf.end()) {
                end();
                continue;
            }
            if (!word.empty() && c.y != at.y) end();
            if (word.empty()) at = {c.x, c.y};
            word += it->second;
        }
        end();
        return out;
    }

    // Where the picture of the menu's button with that id was drawn.
    static std::vector<Place> DrawnAt(const plat::ImagePtr& picture) {
        std::vector<Place> out;
        for (const pt::DrawCall& c : pt::DrawCalls())
            if (c.kind == pt::DrawCall::IMAGE && c.image == picture.get()) out.push_back({c.x, c.y});
        return out;
    }

    plat::ImagePtr title_, panel_;
};

// Every button and line of every page, where the game fixes it; the name
// itself centred on x 400 by the page.
TEST_F(FixedPlaces, TheProfileScreensButtonsAndLinesStandWhereTheyAreFixed) {
    struct Button {
        int id;
        float x, y;
    };
    struct Line {
        const char* text;
        float x, y;
    };
    struct Case {
        const char* page;
        int state;
        TMenuPtr TProfileLoader::*menu;
        std::vector<Button> buttons;
        std::vector<Line> lines;
    };
    const std::vector<Case> cases = {
        {"list",
         1,
         &TProfileLoader::listMenu,
         {{1, 339, 485}, {2, 381, 485}, {3, 291, 513}, {4, 348, 513}, {5, 434, 513}},
         {}},
        {"new name",
         2,
         &TProfileLoader::okCancelMenu,
         {{1, 339, 380}, {2, 381, 380}},
         {{"enter your", 306, 276}, {"name", 361, 299}, {"name exist", 319, 445}}},
        {"rename", 3, &TProfileLoader::okCancelMenu, {{1, 339, 380}, {2, 381, 380}},
         {{"enter your", 306, 276}, {"name", 361, 299}, {"name exist", 319, 445}}},
        {"delete question", 4, &TProfileLoader::okCancelMenu, {{1, 339, 380}, {2, 381, 380}},
         {{"do you really", 276, 276}, {"want delete", 305, 299}}},
        {"first name", 5, &TProfileLoader::okMenu, {{1, 381, 380}},
         {{"enter your", 306, 276}, {"name", 361, 299}, {"name exist", 319, 445}}},
        {"last player", 6, &TProfileLoader::okMenu, {{1, 381, 380}},
         {{"you can not", 295, 276}, {"delete last", 302, 299}, {"profile", 339, 322}}},
        {"too many players", 7, &TProfileLoader::okMenu, {{1, 381, 380}},
         {{"you can not", 295, 276}, {"create more", 294, 299}, {"profiles", 333, 322}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        profileLoader->nameText->text = "bob";
        profileLoader->nameText->dim->x = 400.0f - profileLoader->nameText->Width() / 2.0f;
        profileLoader->nameExists = 1;  // the warning shows where a page has it
        DrawState(c.state);
        const TMenuPtr& menu = (*profileLoader).*c.menu;
        for (const Button& b : c.buttons) {
            const TButtonPtr button = menu->GetItem(b.id);
            ASSERT_TRUE(button && button->image) << b.id;
            bool found = false;
            for (const Place& p : DrawnAt(button->image))
                found = found || (p.x == b.x && p.y == b.y);
            EXPECT_TRUE(found) << "button " << b.id << " drawn at " << b.x << ", " << b.y;
            EXPECT_EQ(button->area->Left(), b.x) << "button " << b.id << " clicks where it is drawn";
            EXPECT_EQ(button->area->Top(), b.y) << "button " << b.id;
        }
        const std::map<std::string, Place> lines = DrawnLines();
        for (const Line& l : c.lines) {
            const auto it = lines.find(l.text);
            ASSERT_NE(it, lines.end()) << "\"" << l.text << "\" drawn";
            EXPECT_EQ(it->second.x, l.x) << l.text;
            EXPECT_EQ(it->second.y, l.y) << l.text;
        }
        if (c.state >= 2 && c.state <= 5) {
            const auto name = lines.find("bob");
            ASSERT_NE(name, lines.end()) << "the name drawn";
            EXPECT_FLOAT_EQ(name->second.x, 400.0f - profileLoader->nameText->Width() / 2.0f);
            EXPECT_EQ(name->second.y, 332);
        }
    }
}

// Each page draws the title picture, the options window's panel at the
// window's place, its menu and lines: no picture of its own besides.
TEST_F(FixedPlaces, EveryPageStandsOnTheOptionsWindowsPanelAndDrawsNothingElseBehindItsLines) {
    std::set<const plat::Image*> known = {title_.get(), panel_.get()};
    for (const TMenuPtr& m : {profileLoader->listMenu, profileLoader->okCancelMenu, profileLoader->okMenu})
        for (const TButtonPtr& b : *m->items) known.insert(b->image.get());
    for (const TLetterPtr& l : *fonts[0]->letters)
        if (l) known.insert(l->image.get());
    for (const plat::ImagePtr& s : sparkImages) known.insert(s.get());
    if (mouse->cursorImage) known.insert(mouse->cursorImage.get());
    for (int state = 1; state <= 7; ++state) {
        SCOPED_TRACE(state);
        profileLoader->nameText->text = "bob";
        profileLoader->nameExists = 1;
        DrawState(state);
        const std::vector<Place> panels = DrawnAt(panel_);
        ASSERT_EQ(panels.size(), 1u);
        EXPECT_EQ(panels[0].x, 229);
        EXPECT_EQ(panels[0].y, 200);
        for (const pt::DrawCall& c : pt::DrawCalls()) {
            EXPECT_NE(c.kind, pt::DrawCall::RECT) << "a rectangle at " << c.x << ", " << c.y;
            if (c.kind == pt::DrawCall::IMAGE) {
                EXPECT_TRUE(known.count(c.image)) << "a picture at " << c.x << ", " << c.y;
            }
        }
    }
}

// The name window's three lines and two buttons, and the drawing state it
// leaves to its caller.
TEST_F(FixedPlaces, TheNameWindowsLinesAndButtonsStandWhereTheyAreFixed) {
    TMenuE menu;
    const plat::FontPtr font = LoadNameWindowFont();
    ASSERT_TRUE(font);
    AddNameWindowButtons(menu, font);
    ASSERT_TRUE(menu.GetItem(1) && menu.GetItem(2));
    // The caller's drawing state.
    plat::SetBlend(1);
    plat::SetTransform(30, 2, 0.5f);
    pt::ClearDrawCalls();
    DrawNameWindow("mmmmm", true, font, menu);
    EXPECT_EQ(plat::GetBlend(), 1);
    EXPECT_EQ(plat::GetRotation(), 30);
    float sx = 0, sy = 0;
    plat::GetScale(sx, sy);
    EXPECT_EQ(sx, 2);
    EXPECT_EQ(sy, 0.5f);
    plat::SetTransform(0, 1, 1);

    plat::SetImageFont(font);
    const int nameWidth = plat::TextWidth("mmmmm");
    struct Line {
        std::string text;
        float x, y;
    };
    const Line lines[] = {{"Enter your name:", 150, 100},
                          {"mmmmm", static_cast<float>(150 - nameWidth / 2), 150},
                          {"This name already exist", 100, 300}};
    std::map<std::string, Place> white;
    for (const pt::DrawCall& c : pt::DrawCalls())
        if (c.kind == pt::DrawCall::TEXT && c.r == 255 && c.g == 255 && c.b == 255) white[c.text] = {c.x, c.y};
    for (const Line& l : lines) {
        SCOPED_TRACE(l.text);
        ASSERT_TRUE(white.count(l.text));
        EXPECT_EQ(white[l.text].x, l.x);
        EXPECT_EQ(white[l.text].y, l.y);
    }
    // Nothing but the two buttons' plank and the letters.
    std::vector<Place> planks;
    for (const pt::DrawCall& c : pt::DrawCalls()) {
        if (c.kind == pt::DrawCall::IMAGE && c.image == menu.GetItem(1)->image.get()) planks.push_back({c.x, c.y});
        EXPECT_NE(c.kind, pt::DrawCall::RECT);
    }
    ASSERT_EQ(planks.size(), 2u);
    EXPECT_EQ(planks[0].x, 100);
    EXPECT_EQ(planks[0].y, 200);
    EXPECT_EQ(planks[1].x, 250);
    EXPECT_EQ(planks[1].y, 200);
}

}  // namespace
