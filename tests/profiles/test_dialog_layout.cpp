// The profile screen's dialogs as drawn with the built game's panel (the
// options window's, at its place) and font: every line each can show at its
// fixed place, the "name exist" warning included, stands on the panel's
// plain velvet, off its frame, rune band and corner studs; and each line,
// written from its fixed left edge, stands centred on the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "screen_fixture.h"
#include "support/layout_check.h"

namespace {

namespace layout = quill_test::layout;

class DialogLayout : public ScreenTest {};

TEST_F(DialogLayout, NoLineOfAnyDialogCrossesThePanelBorder) {
    const plat::ImagePtr panel = plat::LoadImage(std::string("gfx/gui/pod-menu.png"), -1);
    ASSERT_TRUE(panel);
    profileLinks.panelImage = [panel] { return panel; };
    struct Case {
        const char* page;
        int state;
        bool taken;  // the typed name is another player's: the warning shows
    };
    const Case kCases[] = {{"new player, name taken", 2, true},  {"rename, name taken", 3, true},
                           {"first player, name taken", 5, true}, {"new player", 2, false},
                           {"delete question", 4, false},        {"last player notice", 6, false},
                           {"too many players notice", 7, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.page);
        profileLoader->state = c.state;
        profileLoader->fadeAlpha = 1.0f;
        profileLoader->nameText->text = "mmmmmmmmmm";  // the longest name, in the widest letters
        profileLoader->nameText->dim->x = 400.0f - profileLoader->nameText->Width() / 2.0f;
        profileLoader->nameExists = c.taken ? 1 : 0;
        plat::testing::ClearDrawCalls();
        profileLoader->DrawPage();
        const std::vector<layout::Letter> letters = layout::DrawnLetters({fonts[0]});
        ASSERT_FALSE(letters.empty());
        if (c.taken) {
            const bool warned = std::any_of(letters.begin(), letters.end(),
                                            [](const layout::Letter& l) { return l.text == "name exist"; });
            EXPECT_TRUE(warned) << "the warning was drawn";
        }
        for (const std::string& fault : layout::LettersOnBorder(panel, letters))
            ADD_FAILURE() << fault;
    }
}

// The same lines measured the way the game lays them out: each is written
// from its fixed left edge, so the font's advances alone decide where its
// middle falls. Every one of them, in the built font, ends as far right of
// x 400 (the middle of the panel and of the names) as it starts left of it,
// within 2 px; lines one under another then stand as one centred block.
TEST_F(DialogLayout, EveryFixedLineIsAsWideAsItsLeftEdgeAssumes) {
    using Texts = std::array<TTextPtr, 3>;
    const Texts prompt{profileLoader->promptTexts[0], profileLoader->promptTexts[1], nullptr};
    const Texts question{profileLoader->deleteQuestionTexts[0], profileLoader->deleteQuestionTexts[1], nullptr};
    const Texts last = profileLoader->lastProfileTexts;
    const Texts tooMany = profileLoader->tooManyTexts;
    const Texts warning{profileLoader->nameExistsText, nullptr, nullptr};
    struct Case {
        const Texts* page;
        int line;
        const char* text;
        float x;
    };
    const Case kCases[] = {
        {&prompt, 0, "enter your", 306},    {&prompt, 1, "name", 361},
        {&warning, 0, "name exist", 319},   {&question, 0, "do you really", 276},
        {&question, 1, "want delete", 305}, {&last, 0, "you can not", 295},
        {&last, 1, "delete last", 302},     {&last, 2, "profile", 339},
        {&tooMany, 0, "you can not", 295},  {&tooMany, 1, "create more", 294},
        {&tooMany, 2, "profiles", 333},
    };
    for (const Case& c : kCases) {
        const TTextPtr& t = (*c.page)[static_cast<size_t>(c.line)];
        ASSERT_TRUE(t) << c.text;
        ASSERT_EQ(t->text, c.text);
        ASSERT_EQ(t->dim->Left(), c.x) << c.text;
        const float middle = t->dim->Left() + t->Width() / 2.0f;
        EXPECT_LE(std::fabs(middle - 400.0f), 2.0f)
            << "\"" << c.text << "\" is " << t->Width() << " px wide from x " << c.x << ": its middle is x " << middle;
    }
}

// The dialogs' lines are written from fixed left edges that centre them on
// the panel only when the font's letters are as wide as those edges assume:
// in narrower letters every line stands left of the middle and ends early.
// Each line's ink, from its first letter to its last, is centred on the
// panel's middle within a few pixels.
TEST_F(DialogLayout, EveryLineStandsCentredOnThePanel) {
    const plat::ImagePtr panel = plat::LoadImage(std::string("gfx/gui/pod-menu.png"), -1);
    ASSERT_TRUE(panel);
    profileLinks.panelImage = [panel] { return panel; };
    const float kTolerance = 10.0f;
    for (const int state : {2, 4, 6, 7}) {
        SCOPED_TRACE(state);
        profileLoader->state = state;
        profileLoader->fadeAlpha = 1.0f;
        profileLoader->nameText->text = "cara lee";
        profileLoader->nameText->dim->x = 400.0f - profileLoader->nameText->Width() / 2.0f;
        profileLoader->nameExists = 1;
        plat::testing::ClearDrawCalls();
        profileLoader->DrawPage();
        layout::Rect drawn{};
        for (const plat::testing::DrawCall& c : plat::testing::DrawCalls())
            if (c.kind == plat::testing::DrawCall::IMAGE && c.image == panel.get())
                drawn = layout::detail::PlacedInk(c, 255);  // the panel itself, not the shade round it
        ASSERT_FALSE(drawn.Empty()) << "the panel was drawn";
        const float middle = (drawn.x0 + drawn.x1) / 2.0f;
        std::map<std::string, layout::Rect> lines;
        for (const layout::Letter& l : layout::DrawnLetters({fonts[0]})) {
            layout::Rect& r = lines[l.text];
            if (r.Empty()) r = l.ink;
            r.x0 = std::min(r.x0, l.ink.x0);
            r.x1 = std::max(r.x1, l.ink.x1);
        }
        EXPECT_GE(lines.size(), 3u) << "the page's lines";
        for (const auto& [text, ink] : lines)
            EXPECT_LE(std::fabs((ink.x0 + ink.x1) / 2.0f - middle), kTolerance)
                << "\"" << text << "\" runs from x " << ink.x0 << " to " << ink.x1 << ", the panel's middle is "
                << middle;
    }
}

}  // namespace
