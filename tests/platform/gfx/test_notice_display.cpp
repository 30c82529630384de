// The game's own notice on the real device (SDL's offscreen driver, no X
// server for a system box): the text drawn in the window and a click on OK
// answering it. The frame is saved as test-output/notice.png for a person to
// look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gfx_internal.h"
#include "platform/plat.h"
#include "platform/testing.h"
#include "tests/support/display_test.h"

namespace {
using namespace plat;
using quill_display::Brightness;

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
}

}  // namespace
