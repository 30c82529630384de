// The game's own notice, for when the system's message box cannot be shown:
// the whole text in the window, waited for until OK, Return or a close
// request; one raised before the window opens shown as soon as it opens.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gfx_fixture.h"
#include "platform/app.h"
#include "platform/gfx_internal.h"
#include "tests/support/notice_texts.h"

namespace {
using namespace plat;
namespace pt = plat::testing;

// A notice as the game raises them: a file name with capitals, digits and
// punctuation, and a paragraph far wider than the window.
const std::string kText =
    "The options file could not be read whole:\n"
    "/home/Ada O'Neil-1990/Library/Preferences/.Velmora/data/options.tsc\n"
    "The line 'musicVol=0.25%%' is not a setting the game knows, and neither is the one after it; the game plays "
    "on its default settings for everything it could not read, and keeps the old text beside the file so that "
    "nothing of it is lost.\n"
    "Its old text is kept as\n"
    "/home/Ada O'Neil-1990/Library/Preferences/.Velmora/data/options.tsc.damaged-0001";

std::string WithoutBlanks(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\n') out += c;
    return out;
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

class GameNotice : public gfxtest::Headless {
protected:
    // The text lines drawn in one frame, top to bottom: the title first, the
    // button's word last.
    static std::vector<pt::DrawCall> TextsOf(int flip) {
        std::vector<pt::DrawCall> out;
        for (const pt::DrawCall& c : pt::DrawCalls())
            if (c.kind == pt::DrawCall::TEXT && c.flip == flip) out.push_back(c);
        std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
        return out;
    }
    // What a player sees of the notice: its body's lines, once its first
    // frame is on the screen; answer then acts as the player.
    struct Seen {
        int atFlip = -1;
        std::vector<pt::DrawCall> lines;  // the body's
        pt::DrawCall ok;
        int flips = 0;  // frames presented while it was up
    };
    static void WatchFor(Seen& seen, const std::function<void(const Seen&)>& answer) {
        pt::OnFlip([&seen, answer](int n) {
            const std::vector<pt::DrawCall> texts = TextsOf(n - 1);
            const bool up = std::any_of(texts.begin(), texts.end(),
                                        [](const pt::DrawCall& c) { return c.text == "OK"; });
            if (!up) return;
            ++seen.flips;
            // Still up a frame after the answer: it was missed. Closing the
            // window ends the wait, so the test fails rather than waits on.
            if (seen.atFlip >= 0) {
                pt::RequestTerminate();
                return;
            }
            seen.atFlip = n;
            for (const pt::DrawCall& c : texts) {
                if (c.text == "OK") seen.ok = c;
                else if (c.text != AppTitle()) seen.lines.push_back(c);
            }
            answer(seen);
        });
    }
    static void ExpectWholeTextInTheWindow(const Seen& seen, const std::string& text) {
        ASSERT_FALSE(seen.lines.empty()) << "the notice was never drawn";
        std::string joined;
        for (size_t i = 0; i < seen.lines.size(); ++i) {
            const pt::DrawCall& c = seen.lines[i];
            joined += c.text + "\n";
            EXPECT_GT(c.h, 8) << "a face of a readable size";
            EXPECT_GE(c.x, 0) << c.text;
            EXPECT_LE(c.x + c.w, 800) << "a line wider than the window: " << c.text;
            EXPECT_LE(c.y + c.h, seen.ok.y) << "a line under the button: " << c.text;
            if (i > 0) {
                EXPECT_GE(c.y, seen.lines[i - 1].y + seen.lines[i - 1].h - 1) << "lines over each other";
            }
            // Every character has a glyph of its own in the face used.
            for (char ch : c.text) {
                if (ch == ' ') continue;
                EXPECT_GT(TextWidth(std::string(1, ch)), 0) << "'" << ch << "' drawn as nothing";
            }
        }
        EXPECT_EQ(WithoutBlanks(joined), WithoutBlanks(text)) << "the whole text, in order";
        // A path on a line of its own reads as one thing: drawn whole, or,
        // wider than the panel, broken only after a separator.
        std::string drawn = "\n" + joined;
        for (size_t at = drawn.find("/\n"); at != std::string::npos; at = drawn.find("/\n", at)) drawn.erase(at + 1, 1);
        for (const std::string& line : LinesOf(text)) {
            if (line.empty() || line[0] != '/') continue;
            EXPECT_NE(drawn.find("\n" + line + "\n"), std::string::npos) << line;
        }
        EXPECT_GT(seen.lines.size(), 5u) << "the long paragraph wrapped";
    }
};

// The system's box fails: the notice waits in the window until it is
// answered. A key pressed before it came up neither answers it nor is lost
// to the game; a close request under it ends the game, its end handlers run.
TEST_F(GameNotice, ANoticeTheSystemCannotShowIsDrawnWholeAndWaitsForItsAnswer) {
    enum Answer { kClickOk, kClickRim, kReturnKey, kClose };
    const struct Case {
        const char* what;
        Answer answer;
    } cases[] = {{"a tap on OK", kClickOk},
                 {"a tap on the button's gilt rim", kClickRim},
                 {"Return", kReturnKey},
                 {"a close request", kClose}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pt::Reset();
        SetAppTitle("Quillimar");
        ASSERT_TRUE(Graphics(800, 600));
        pt::FailSystemNotices(true);
        int handlerRuns = 0;
        OnEnd([&](bool) { ++handlerRuns; });
        pt::TapKey(KEY_SPACE);  // the game's, made before the notice
        Seen seen;
        WatchFor(seen, [&c](const Seen& s) {
            if (c.answer == kClickOk) {
                pt::SetMouse(static_cast<int>(s.ok.x + s.ok.w / 2), static_cast<int>(s.ok.y + s.ok.h / 2));
                pt::ClickMouse(MOUSE_LEFT);
            } else if (c.answer == kClickRim) {
                float x, y, w, h;
                detail::NoticeOkButton(x, y, w, h);
                pt::SetMouse(static_cast<int>(x) - 2, static_cast<int>(y + h / 2));
                pt::ClickMouse(MOUSE_LEFT);
            } else if (c.answer == kReturnKey) {
                pt::TapKey(KEY_RETURN);
            } else {
                pt::RequestTerminate();
            }
        });
        bool ended = false;
        try {
            Notify(kText);
        } catch (const EndRequested&) {
            ended = true;
        }
        pt::OnFlip(nullptr);
        ExpectWholeTextInTheWindow(seen, kText);
        EXPECT_EQ(seen.flips, 1) << "answered in the frame of the answer";
        EXPECT_EQ(ended, c.answer == kClose);
        EXPECT_EQ(handlerRuns, c.answer == kClose ? 1 : 0);
        ASSERT_EQ(pt::Notifications().size(), 1u);
        if (c.answer != kClose) {
            EXPECT_EQ(KeyHit(KEY_SPACE), 1) << "the game's own key press is still there";
            EXPECT_EQ(KeyHit(KEY_RETURN), 0);
            EXPECT_EQ(MouseHit(MOUSE_LEFT), 0) << "the tap on OK was the notice's";
        }
    }
}

// A press outside the button, and a key the box does not answer to, leave
// the notice up.
TEST_F(GameNotice, OnlyTheButtonOrAnAnsweringKeyEndsIt) {
    SetAppTitle("Quillimar");
    ASSERT_TRUE(Graphics(800, 600));
    pt::FailSystemNotices(true);
    int frame = 0;
    pt::OnFlip([&](int n) {
        const std::vector<pt::DrawCall> texts = TextsOf(n - 1);
        const auto ok = std::find_if(texts.begin(), texts.end(), [](const auto& c) { return c.text == "OK"; });
        if (ok == texts.end()) return;
        ++frame;
        if (frame == 1) {
            pt::SetMouse(static_cast<int>(ok->x + ok->w / 2), static_cast<int>(ok->y - 60));
            pt::ClickMouse(MOUSE_LEFT);
        } else if (frame == 2) {
            pt::TapKey(KEY_A);
        } else if (frame == 3) {
            pt::SetMouse(static_cast<int>(ok->x + ok->w / 2), static_cast<int>(ok->y + ok->h / 2));
            pt::ClickMouse(MOUSE_LEFT);
        }
    });
    Notify("Short");
    pt::OnFlip(nullptr);
    EXPECT_EQ(frame, 3);
}

// Before the window exists the notice waits (the text on stderr meanwhile);
// the window's opening shows it, once, before anything of the game.
TEST_F(GameNotice, ANoticeRaisedBeforeTheWindowOpensIsShownOnceItOpens) {
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "closed under it" : "answered with OK");
        pt::Reset();
        SetAppTitle("Quillimar");
        pt::FailSystemNotices(true);
        int handlerRuns = 0;
        OnEnd([&](bool) { ++handlerRuns; });
        Notify(kText);
        EXPECT_EQ(pt::FlipCount(), 0) << "nothing to wait in before the window";
        EXPECT_TRUE(pt::DrawCalls().empty());
        Seen seen;
        WatchFor(seen, [close](const Seen& s) {
            if (close) {
                pt::RequestTerminate();
                return;
            }
            pt::SetMouse(static_cast<int>(s.ok.x + 5), static_cast<int>(s.ok.y + 5));
            pt::ClickMouse(MOUSE_LEFT);
        });
        bool ended = false;
        try {
            EXPECT_TRUE(Graphics(800, 600));
        } catch (const EndRequested&) {
            ended = true;
        }
        ExpectWholeTextInTheWindow(seen, kText);
        EXPECT_EQ(seen.atFlip, 1) << "up from the window's first frame";
        EXPECT_EQ(ended, close);
        EXPECT_EQ(handlerRuns, close ? 1 : 0);
        if (close) continue;
        // A later opening (a change of screen mode) has nothing left to show.
        const int flips = pt::FlipCount();
        EXPECT_TRUE(Graphics(1024, 768));
        EXPECT_EQ(pt::FlipCount(), flips);
        pt::OnFlip(nullptr);
    }
    pt::OnFlip(nullptr);
}

// The game's drawing state, its font and its pointer are as it left them;
// the pointer shows while the notice is up, the game's hidden or not.
TEST_F(GameNotice, TheGamesDrawingStateIsKept) {
    ASSERT_TRUE(Graphics(800, 600));
    pt::FailSystemNotices(true);
    SetColor(10, 20, 30);
    SetAlpha(0.5f);
    SetBlend(LIGHTBLEND);
    SetScale(2, 3);
    SetOrigin(5, 6);
    // A screen may draw in the font it finds, as the story's last page
    // leaves its own for the next.
    const FontPtr gamesFont = LoadImageFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12);
    ASSERT_TRUE(gamesFont);
    SetImageFont(gamesFont);
    HideMouse();
    std::vector<bool> pointerShown;
    pt::OnFlip([&pointerShown](int) {
        pointerShown.push_back(detail::Headless2D().cursorShown);
        pt::TapKey(KEY_ESCAPE);
    });
    Notify("Short");
    pt::OnFlip(nullptr);
    EXPECT_EQ(pointerShown, std::vector<bool>{true}) << "no pointer to find OK with";
    EXPECT_EQ(GetImageFont(), gamesFont) << "the game's text left in the notice's face";
    int r, g, b;
    GetColor(r, g, b);
    EXPECT_EQ(r * 10000 + g * 100 + b, 10 * 10000 + 20 * 100 + 30);
    EXPECT_FLOAT_EQ(GetAlpha(), 0.5f);
    EXPECT_EQ(GetBlend(), LIGHTBLEND);
    float sx, sy, ox, oy;
    GetScale(sx, sy);
    GetOrigin(ox, oy);
    EXPECT_EQ(std::vector<float>({sx, sy, ox, oy}), std::vector<float>({2, 3, 5, 6}));
    EXPECT_FALSE(detail::Headless2D().cursorShown);
}

// The message reads as paragraphs, not as one block: each of the text's own
// lines starts a paragraph set a gap below the last (more space than between
// the lines of one paragraph), and a path the text gives a line of its own
// is set apart from the prose on every line it takes, a wrapped one
// included: indented past the prose and in a colour of its own. Over every
// shape of notice the game raises, on the largest and the smallest window.
TEST_F(GameNotice, ParagraphsStandApartAndPathsAreSetApartFromTheProse) {
    for (const auto& [w, h] : {std::pair{800, 600}, std::pair{640, 480}}) {
        ASSERT_TRUE(Graphics(w, h));
        for (const quill_notices::NoticeCase& c : quill_notices::GameNoticeTexts()) {
            SCOPED_TRACE(c.text + "\nin " + std::to_string(w) + "x" + std::to_string(h));
            const std::vector<detail::NoticeLine> lines = detail::NoticeLayout("Quillimar", c.text, w, h);
            ASSERT_GT(lines.size(), 1u);
            const detail::NoticeLine& title = lines[0];
            EXPECT_EQ(title.kind, detail::NoticeLine::TITLE);
            EXPECT_EQ(title.text, "Quillimar");
            // Which paragraph each line of the body belongs to, read back
            // from the text itself.
            std::vector<std::string> paragraphs;
            for (const std::string& p : LinesOf(c.text))
                if (!p.empty()) paragraphs.push_back(p);
            std::vector<size_t> paragraphOf;
            size_t p = 0;
            std::string sofar;
            for (size_t i = 1; i < lines.size(); ++i) {
                ASSERT_LT(p, paragraphs.size()) << "more lines than the text: " << lines[i].text;
                sofar += WithoutBlanks(lines[i].text);
                paragraphOf.push_back(p);
                if (sofar == WithoutBlanks(paragraphs[p])) {
                    sofar.clear();
                    ++p;
                }
            }
            ASSERT_EQ(p, paragraphs.size()) << "the lines do not hold the text's paragraphs";
            const auto isPath = [&](size_t para) {
                return std::find(c.paths.begin(), c.paths.end(), paragraphs[para]) != c.paths.end();
            };
            const detail::NoticeLine* prose = nullptr;
            for (size_t i = 1; i < lines.size(); ++i)
                if (!isPath(paragraphOf[i - 1]) && !prose) prose = &lines[i];
            ASSERT_NE(prose, nullptr);
            const auto colour = [](const detail::NoticeLine& l) { return l.r * 65536 + l.g * 256 + l.b; };
            float leadingInside = 0;  // the most space between two lines of one paragraph
            for (size_t i = 2; i < lines.size(); ++i)
                if (paragraphOf[i - 1] == paragraphOf[i - 2])
                    leadingInside = std::max(leadingInside, lines[i].y - lines[i - 1].y - lines[i - 1].h);
            // A path on a line of its own sits closer under the sentence
            // that leads to it than one paragraph of prose under another,
            // by a quarter of a line at least (the path's smaller face alone
            // keeps a prose gap a pixel short of the prose's).
            const std::vector<detail::NoticeLine> two =
                detail::NoticeLayout("Quillimar", "The first paragraph.\nThe second one.", w, h);
            ASSERT_EQ(two.size(), 3u);
            const float proseGap = two[2].y - two[1].y - two[1].h;
            for (size_t i = 1; i < lines.size(); ++i) {
                const detail::NoticeLine& l = lines[i];
                const size_t para = paragraphOf[i - 1];
                if (i >= 2 && para != paragraphOf[i - 2] && isPath(para)) {
                    EXPECT_LE(l.y - lines[i - 1].y - lines[i - 1].h, proseGap - two[1].h / 4)
                        << "a path set apart as prose: " << l.text;
                }
                if (isPath(para)) {
                    EXPECT_EQ(l.kind, detail::NoticeLine::PATH) << l.text;
                    EXPECT_GE(l.x, prose->x + 12) << "a path line not indented: " << l.text;
                    EXPECT_NE(colour(l), colour(*prose)) << "a path line in the prose's colour: " << l.text;
                } else {
                    EXPECT_EQ(l.kind, detail::NoticeLine::PROSE) << l.text;
                    EXPECT_EQ(l.x, title.x) << "prose off the text's left edge: " << l.text;
                    EXPECT_EQ(colour(l), colour(*prose)) << l.text;
                }
                if (i >= 2 && para != paragraphOf[i - 2]) {
                    const detail::NoticeLine& last = lines[i - 1];
                    const float gap = l.y - last.y - last.h;
                    EXPECT_GE(gap, leadingInside + l.h / 4) << "no gap between paragraphs, above: " << l.text;
                    EXPECT_GE(gap, l.h / 2) << "paragraphs too close, above: " << l.text;
                }
            }
            // The title stands above the message, larger than its text and
            // in a colour of its own.
            EXPECT_LT(title.y + title.h, lines[1].y);
            EXPECT_GT(title.h, prose->h);
            EXPECT_NE(colour(title), colour(*prose));
        }
    }
}

// The message reads as a book's page and its file names as typed: the prose
// in the book face, each path in a face of even widths (every character
// the same advance, however narrow: a line of i's as wide as one of m's),
// the title in the game's lettering; every character of each line has a
// glyph in the face it is set in.
TEST_F(GameNotice, ProseIsSetInABookFaceAndPathsInAnEvenOne) {
    const std::string book = "/usr/share/fonts/truetype/cardo/Cardo104s.ttf";
    const std::string even = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    const std::string lettering = "/usr/share/fonts/truetype/blankenburg/Blankenburg_UNZ1A.ttf";
    for (const auto& [w, h] : {std::pair{800, 600}, std::pair{640, 480}}) {
        ASSERT_TRUE(Graphics(w, h));
        for (const quill_notices::NoticeCase& c : quill_notices::GameNoticeTexts()) {
            SCOPED_TRACE(c.text + "\nin " + std::to_string(w) + "x" + std::to_string(h));
            const std::vector<detail::NoticeLine> lines = detail::NoticeLayout("Quillimar", c.text, w, h);
            ASSERT_FALSE(lines.empty());
            // The taller book face still leaves room for the button under
            // the last line, on the smallest window too.
            EXPECT_LE(lines.back().y + lines.back().h + 2 * 36, static_cast<float>(h)) << "no room for OK";
            for (const detail::NoticeLine& l : lines) {
                const std::string& want =
                    l.kind == detail::NoticeLine::TITLE ? lettering : l.kind == detail::NoticeLine::PATH ? even : book;
                EXPECT_EQ(l.face, want) << l.text;
                SetImageFont(LoadImageFont(l.face, 16));
                for (char ch : l.text)
                    if (ch != ' ') {
                        EXPECT_GT(TextWidth(std::string(1, ch)), 0) << "'" << ch << "' not in " << l.face;
                    }
            }
        }
    }
    SetImageFont(nullptr);
    // As drawn: every path line's width is its characters times one advance.
    ASSERT_TRUE(Graphics(800, 600));
    pt::FailSystemNotices(true);
    std::vector<pt::DrawCall> drawn;
    pt::OnFlip([&](int n) {
        if (drawn.empty()) drawn = TextsOf(n - 1);
        pt::TapKey(KEY_RETURN);
    });
    Notify(kText);
    pt::OnFlip(nullptr);
    std::vector<std::string> paths;
    for (const detail::NoticeLine& l : detail::NoticeLayout("Quillimar", kText, 800, 600))
        if (l.kind == detail::NoticeLine::PATH) paths.push_back(l.text);
    int pathLines = 0;
    float advance = 0;
    for (const pt::DrawCall& d : drawn) {
        if (std::find(paths.begin(), paths.end(), d.text) == paths.end()) continue;
        ++pathLines;
        const float each = d.w / static_cast<float>(d.text.size());
        if (advance == 0) advance = each;
        EXPECT_FLOAT_EQ(each, advance) << "a path in a face of uneven widths: " << d.text;
    }
    EXPECT_EQ(pathLines, 3) << "two paths, the second over two lines";
}

// ---- what the notice answers to, and what it gives back -----------------------------------
// The notice answers to OK (a tap on it), Return, Escape and Space given
// while it is up, and to nothing else: not to a press beside OK, A or Tab
// given on it, nor to any of its answers given before it came up. What the
// game had before it is the game's after, and nothing pressed on it: a key
// or button held when it opened and let go on it is not held after, and the
// pointer is where the player left it on the notice. Every case is answered
// in the notice's third frame, so it must stay up until then.
TEST_F(GameNotice, ItAnswersOnlyToWhatIsGivenWhileItIsUpAndGivesTheGameBackItsOwn) {
    SetAppTitle("Quillimar");
    ASSERT_TRUE(Graphics(800, 600));
    pt::FailSystemNotices(true);
    // Where OK stands for this notice, so a tap can come there before it.
    float okX = 0, okY = 0, okW = 0, okH = 0;
    pt::OnFlip([&](int) {
        detail::NoticeOkButton(okX, okY, okW, okH);
        pt::TapKey(KEY_RETURN);
    });
    Notify("Short");
    ASSERT_GT(okW, 0);
    const int okMidX = static_cast<int>(okX + okW / 2), okMidY = static_cast<int>(okY + okH / 2);
    const auto tapOk = [&] {
        pt::SetMouse(okMidX, okMidY);
        pt::ClickMouse(MOUSE_LEFT);
    };
    const auto none = [] {};
    struct Case {
        const char* what;
        std::function<void()> before;  // the game's, before the notice
        std::function<void()> early;   // on the notice's first two frames, answering nothing
        std::function<void()> answer;  // on its third
        std::function<void()> after;   // what the game finds after it
    };
    const auto key = [](int k) { return [k] { pt::TapKey(k); }; };
    const auto held = [](int k) {
        return Case{"", [k] { pt::PressKey(k); }, [k] { pt::ReleaseKey(k); }, [] { pt::TapKey(KEY_RETURN); },
                    [k] { EXPECT_FALSE(KeyDown(k)) << "a key let go on the notice still held"; }};
    };
    const auto heldButton = [](int b) {
        return Case{"", [b] { pt::PressMouse(b); },
                    [b] {
                        pt::ReleaseMouse(b);
                        pt::SetMouse(123, 45);
                    },
                    [] { pt::TapKey(KEY_RETURN); },
                    [b] {
                        EXPECT_FALSE(MouseDown(b)) << "a button let go on the notice still held";
                        EXPECT_EQ(MouseX() * 1000 + MouseY(), 123 * 1000 + 45) << "the pointer read where it was";
                    }};
    };
    std::vector<Case> cases = {
        {"a tap on OK answers", none, none, tapOk, [] { EXPECT_EQ(MouseHit(MOUSE_LEFT), 0); }},
        {"Return answers", none, none, key(KEY_RETURN), [] { EXPECT_EQ(KeyHit(KEY_RETURN), 0); }},
        {"Escape answers", none, none, key(KEY_ESCAPE), [] { EXPECT_EQ(KeyHit(KEY_ESCAPE), 0); }},
        {"Space answers", none, none, key(KEY_SPACE), [] { EXPECT_EQ(KeyHit(KEY_SPACE), 0); }},
        {"a press beside OK does not",
         none,
         [&] {
             pt::SetMouse(okMidX, okMidY - 60);
             pt::ClickMouse(MOUSE_LEFT);
         },
         key(KEY_RETURN), [] { EXPECT_EQ(MouseHit(MOUSE_LEFT), 0) << "the notice's press given to the game"; }},
        {"A does not", none, key(KEY_A), key(KEY_RETURN), [] { EXPECT_EQ(KeyHit(KEY_A), 0); }},
        {"Tab does not", none, key(KEY_TAB), key(KEY_RETURN), [] { EXPECT_EQ(KeyHit(KEY_TAB), 0); }},
        {"Space tapped before it does not", key(KEY_SPACE), none, key(KEY_RETURN),
         [] { EXPECT_EQ(KeyHit(KEY_SPACE), 1) << "the game's own press lost"; }},
        {"Return tapped before it does not", key(KEY_RETURN), none, key(KEY_ESCAPE),
         [] { EXPECT_EQ(KeyHit(KEY_RETURN), 1) << "the game's own press lost"; }},
        {"Escape tapped before it does not", key(KEY_ESCAPE), none, key(KEY_RETURN),
         [] { EXPECT_EQ(KeyHit(KEY_ESCAPE), 1) << "the game's own press lost"; }},
        {"a tap where OK comes, before it, does not", tapOk, none, key(KEY_RETURN),
         [] { EXPECT_EQ(MouseHit(MOUSE_LEFT), 1) << "the game's own press lost"; }},
    };
    for (const auto& [k, name] : {std::pair{KEY_LCONTROL, "Ctrl"}, std::pair{KEY_RSHIFT, "Shift"},
                                   std::pair{KEY_LALT, "Alt"}, std::pair{KEY_SPACE, "Space"}}) {
        cases.push_back(held(k));
        cases.back().what = name;
    }
    cases.push_back(heldButton(MOUSE_RIGHT));
    cases.back().what = "the right button";
    cases.push_back(heldButton(MOUSE_LEFT));
    cases.back().what = "the left button";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlushKeys();
        FlushMouse();
        pt::SetMouse(400, 100);
        c.before();
        int frames = 0;
        pt::OnFlip([&](int n) {
            const std::vector<pt::DrawCall> texts = TextsOf(n - 1);
            if (std::none_of(texts.begin(), texts.end(), [](const pt::DrawCall& t) { return t.text == "OK"; })) return;
            ++frames;
            if (frames <= 2) c.early();
            else if (frames == 3) c.answer();
            else pt::RequestTerminate();  // missed its answer: closed, so the test fails rather than waits
        });
        bool ended = false;
        try {
            Notify("Short");
        } catch (const EndRequested&) {
            ended = true;
        }
        pt::OnFlip(nullptr);
        EXPECT_FALSE(ended);
        EXPECT_EQ(frames, 3) << "not answered by what was given in its third frame";
        c.after();
    }
}

// A notice longer than the window holds at the largest size is set
// smaller, until its OK stands inside the window under the whole text.
TEST_F(GameNotice, ALongNoticeIsSetSmallerUntilItsOkIsOnTheWindow) {
    SetAppTitle("Quillimar");
    std::string text = "The hiscore file held 10 damaged entries, left out:";
    for (int i = 1; i <= 10; ++i) text += "\nEntry " + std::to_string(i) + " names a player the file does not hold.";
    for (const auto& [w, h] : {std::pair{800, 600}, std::pair{640, 480}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_TRUE(Graphics(w, h));
        pt::FailSystemNotices(true);
        Seen seen;
        float okX = 0, okY = 0, okW = 0, okH = 0;
        WatchFor(seen, [&](const Seen&) {
            detail::NoticeOkButton(okX, okY, okW, okH);
            pt::TapKey(KEY_RETURN);
        });
        Notify(text);
        pt::OnFlip(nullptr);
        ASSERT_EQ(seen.lines.size(), 11u);
        EXPECT_LE(okY + okH, static_cast<float>(h)) << "OK off the window's foot";
        EXPECT_LE(seen.lines.back().y + seen.lines.back().h, okY) << "the text runs under OK";
        // A short notice in the same window is set at the largest size: the
        // long one is set smaller.
        const std::vector<detail::NoticeLine> shortOne = detail::NoticeLayout("Quillimar", "Short", w, h);
        ASSERT_EQ(shortOne.size(), 2u);
        EXPECT_LT(seen.lines.front().h, shortOne[1].h) << "not set smaller";
    }
}

}  // namespace
