// The game's own notice on the real device (SDL's offscreen driver, no X
// server for a system box): the text drawn in the window and a click on OK
// answering it. The frame is saved as test-output/notice.png for a person to
// look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/gfx_internal.h"
#include "platform/plat.h"
#include "platform/testing.h"
#include "tests/support/display_test.h"

namespace {
using namespace plat;
using quill_display::Brightness;
using quill_display::MeanBrightness;

class NoticeDisplay : public DisplayTest {};

void Push(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The OK button as the panel is made: its face lit from above (lighter at
// the top than at the bottom, far from one flat colour), in a rim round the
// face that is gilt (far more red than blue, brighter than the face) and
// bevelled (its top edge lighter than its bottom edge), and the word in the
// middle of the face by its letters, not high or to a side.
void ExpectAGiltButtonWithItsWordCentred(const PixmapPtr& frame, float okX, float okY, float okW, float okH) {
    const int x0 = static_cast<int>(okX), y0 = static_cast<int>(okY);
    const int w = static_cast<int>(okW), h = static_cast<int>(okH);
    // The face: a strip down its left, clear of the word.
    const double faceTop = MeanBrightness(frame, x0 + 4, y0 + 2, 10, 3);
    const double faceBottom = MeanBrightness(frame, x0 + 4, y0 + h - 5, 10, 3);
    EXPECT_GT(faceTop, faceBottom + 60) << "the face not lit from above";
    EXPECT_GE(quill_display::Colours(frame, x0 + 4, y0, 1, h, 1).size(), 8u) << "the face one flat colour";
    const double faceMean = MeanBrightness(frame, x0 + 2, y0 + 2, 12, h - 4);
    for (int x = x0 + 4; x < x0 + 14; ++x) {
        const uint32_t c = ReadPixel(frame, x, y0 + h / 2);
        EXPECT_GT(quill_display::Blue(c), quill_display::Red(c)) << "a face not night-blue at x " << x;
    }
    // The rim, 1 to 3 pixels out from the face, on all four sides.
    int rimPixels = 0, gilt = 0;
    double rimSum = 0;
    const auto rim = [&](int x, int y) {
        const uint32_t c = ReadPixel(frame, x, y);
        ++rimPixels;
        rimSum += Brightness(c);
        if (quill_display::Red(c) > quill_display::Blue(c) + 60) ++gilt;
    };
    for (int d = 1; d <= 3; ++d) {
        for (int x = x0 - d; x < x0 + w + d; ++x) rim(x, y0 - d), rim(x, y0 + h - 1 + d);
        for (int y = y0 - d; y < y0 + h + d; ++y) rim(x0 - d, y), rim(x0 + w - 1 + d, y);
    }
    EXPECT_GT(gilt, rimPixels * 9 / 10) << "a rim not gilt";
    EXPECT_GT(rimSum / rimPixels, faceMean + 100) << "a rim no lighter than the face";
    double topEdge = 0, bottomEdge = 0;
    for (int x = x0; x < x0 + w; ++x) {
        topEdge += Brightness(frame, x, y0 - 3);
        bottomEdge += Brightness(frame, x, y0 + h + 2);
    }
    EXPECT_GT(topEdge / w, bottomEdge / w + 100) << "a rim not bevelled";
    // The word's ink: the light pixels the face holds.
    int left = x0 + w, right = x0 - 1, top = y0 + h, bottom = y0 - 1;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (Brightness(frame, x, y) > 450) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_LT(left, right) << "no word on the button";
    EXPECT_NEAR((left + right + 1) / 2.0, okX + okW / 2, 1.5) << "the word off the middle across";
    EXPECT_NEAR((top + bottom + 1) / 2.0, okY + okH / 2, 1.5) << "the word off the middle down";
    EXPECT_GT(bottom - top, h / 3) << "a word too small for its button";
}

TEST_F(NoticeDisplay, ANoticeNoSystemBoxCanShowIsDrawnInTheWindowAndAnsweredWithOk) {
    // Where a system box would be asked for and fail: no X server to draw
    // it, and the notice not turned to standard error only.
    unsetenv("QUILL_NOTIFY_STDERR");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    SetAppTitle("Quillimar");
    const std::string text =
        "The options file could not be read whole:\n"
        "/home/Ada O'Neil-1990/Library/Preferences/.Velmora/data/options.tsc\n"
        "The line 'musicVol=0.25%%' is not a setting the game knows; the game plays on its default settings for "
        "everything it could not read, and keeps the old text beside the file so that nothing of it is lost.\n"
        "Its old text is kept as\n"
        "/home/Ada O'Neil-1990/Library/Preferences/.Velmora/data/options.tsc.damaged-0001";
    PixmapPtr frame;
    float okX = 0, okY = 0, okW = 0, okH = 0;
    int calls = 0;
    plat::testing::WhileNoticeUp([&](const std::string&) {
        ++calls;
        frame = GrabPixmap(0, 0, 800, 600);
        detail::NoticeOkButton(okX, okY, okW, okH);
        const int x = static_cast<int>(okX + okW / 2), y = static_cast<int>(okY + okH / 2);
        Push(SDL_MOUSEMOTION, x, y);
        Push(SDL_MOUSEBUTTONDOWN, x, y);
        Push(SDL_MOUSEBUTTONUP, x, y);
    });
    Notify(text);  // returns once OK is clicked
    plat::testing::WhileNoticeUp(nullptr);
    ASSERT_EQ(calls, 1) << "the notice was not shown in the window";
    ASSERT_TRUE(frame);
    quill_display::Save(frame, "notice.png");
    ASSERT_GT(okW, 0);

    // The panel's text: many light pixels on the dark panel, line after line
    // down its height; the button's word light on its face.
    int lightRows = 0;
    for (int y = 40; y < static_cast<int>(okY) - 10; ++y) {
        int light = 0;
        for (int x = 60; x < 740; ++x)
            if (Brightness(frame, x, y) > 500) ++light;
        if (light > 3) ++lightRows;
    }
    EXPECT_GT(lightRows, 60) << "ten and more lines of text";
    int lightOnOk = 0;
    for (int y = static_cast<int>(okY); y < static_cast<int>(okY + okH); ++y)
        for (int x = static_cast<int>(okX); x < static_cast<int>(okX + okW); ++x)
            if (Brightness(frame, x, y) > 550) ++lightOnOk;
    EXPECT_GT(lightOnOk, 20) << "the OK on its button";
    ExpectAGiltButtonWithItsWordCentred(frame, okX, okY, okW, okH);
    EXPECT_LT(Brightness(frame, 5, 5), 120) << "the window behind the panel is dark";

    // On the screen as laid out: each path line in its own colour (the
    // light blue of a path, more blue than red), no prose line in it.
    const auto bluish = [&](const detail::NoticeLine& l) {
        int n = 0;
        for (int y = static_cast<int>(l.y); y < static_cast<int>(l.y + l.h); ++y)
            for (int x = static_cast<int>(l.x); x < 760; ++x) {
                const uint32_t c = ReadPixel(frame, x, y);
                if (Brightness(c) > 450 && quill_display::Blue(c) > quill_display::Red(c) + 40) ++n;
            }
        return n;
    };
    int pathLines = 0;
    for (const detail::NoticeLine& l : detail::NoticeLayout("Quillimar", text, 800, 600)) {
        if (l.kind == detail::NoticeLine::PATH) {
            ++pathLines;
            EXPECT_GT(bluish(l), 40) << "a path drawn like prose: " << l.text;
        } else if (l.kind == detail::NoticeLine::PROSE) {
            EXPECT_LT(bluish(l), 5) << "prose drawn like a path: " << l.text;
        }
    }
    EXPECT_EQ(pathLines, 3) << "two paths, the second over two lines";

    // The title is set large in the heading face, whose slanted cuts show
    // as steps where an edge goes straight from the gold to the bare panel:
    // its lettering is smoothed, every edge passing through a mid tone, so
    // no pixel of full gold stands beside one of bare panel.
    const std::vector<detail::NoticeLine> lines = detail::NoticeLayout("Quillimar", text, 800, 600);
    ASSERT_FALSE(lines.empty());
    const detail::NoticeLine& title = lines.front();
    ASSERT_EQ(title.kind, detail::NoticeLine::TITLE);
    const uint32_t panel = ReadPixel(frame, static_cast<int>(title.x) - 4, static_cast<int>(title.y) + 2);
    const double bare = quill_display::Red(panel), gold = title.r;
    ASSERT_GT(gold - bare, 120) << "gold lettering on a dark panel";
    const auto cover = [&](int x, int y) { return (quill_display::Red(ReadPixel(frame, x, y)) - bare) / (gold - bare); };
    int inked = 0, steps = 0, firstX = 0, firstY = 0;
    const int x0 = static_cast<int>(title.x) - 2, y0 = static_cast<int>(title.y) - 2;
    const int y1 = static_cast<int>(title.y + title.h) + 2;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < 400; ++x) {
            const double c = cover(x, y);
            if (c < 0.9) continue;
            ++inked;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if (cover(x + dx, y + dy) <= 0.1 && steps++ == 0) firstX = x, firstY = y;
        }
    EXPECT_GT(inked, 150) << "the title's lettering";
    EXPECT_EQ(steps, 0) << "the title steps from full gold to bare panel at " << steps << " edges, the first at "
                        << firstX << ", " << firstY;
}

}  // namespace
