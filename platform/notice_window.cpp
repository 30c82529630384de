// The game's own notice: when the system cannot show its message box (an X
// server without the core fonts its box draws with), the same text is drawn
// in the game's window with an OK button and waited for as the box would be.
// The text is set in a TrueType face, never the game's image fonts: a file
// name must be readable to its last character, capitals and digits included.
// It is set by its characters, not its bytes: a home folder named in any
// script shows each letter the face holds, and a mark for each it lacks.
//
// Index: layout · drawing · the wait · the hook into Notify
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "platform/app.h"
#include "platform/backend.h"
#include "platform/font.h"
#include "platform/gfx_internal.h"
#include "platform/input.h"

namespace plat::detail {
namespace {

// The face every Debian desktop has (fonts-dejavu-core): clear capitals,
// digits and punctuation, the whole of Latin-1; the last resort of each
// list below.
constexpr const char* kFacePath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The title in the lettering of the game's headings where the system has it
// (the archive may be the very thing the notice is about, so nothing of the
// game's own art is used), else a serif.
constexpr const char* kTitleFaces[] = {"/usr/share/fonts/truetype/blankenburg/Blankenburg_UNZ1A.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf", kFacePath};
// The button's word in the book face's bold: the heading face's capital K
// is drawn like a small one, and "OK" must read as it is spelled.
constexpr const char* kOkFaces[] = {"/usr/share/fonts/truetype/cardo/Cardob101.ttf",
                                    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf", kFacePath};
// The message in a book face, as the game's own pages read.
constexpr const char* kProseFaces[] = {"/usr/share/fonts/truetype/cardo/Cardo104s.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", kFacePath};
// A path in a face of even widths: every character of a file name stands
// apart, an l never taken for an I.
constexpr const char* kPathFaces[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", kFacePath};
constexpr int kLargestSize = 17;
constexpr int kSmallestSize = 9;
constexpr float kMargin = 24;   // window edge to panel
constexpr float kPadding = 30;  // panel edge to text
constexpr float kPathIndent = 22, kPathGoOn = 18;
constexpr int kPathSmaller = 2;
constexpr float kOkWidth = 112, kOkHeight = 36;
constexpr float kOkRim = 3;  // the gilt round the button's face
constexpr int kOkWordSize = 20;
constexpr const char* kOkWord = "OK";
struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kGold{240, 200, 112};
constexpr Rgb kProse{236, 232, 222};
constexpr Rgb kPathColour{156, 206, 242};

std::thread::id g_displayThread;
bool g_up = false;
float g_okX = 0, g_okY = 0, g_okW = 0, g_okH = 0;

// ---- layout ---------------------------------------------------------------------------------
// A font and the file it was loaded from.
struct Face {
    FontPtr font;
    const char* file = nullptr;
};

// The first face of files that loads, with the glyphs of text's characters.
template <size_t N>
Face FirstFace(const char* const (&files)[N], int size, const std::string& text, int style = SMOOTHFONT) {
    for (const char* file : files)
        if (FontPtr font = LoadFontForText(file, size, style, text)) return {font, file};
    return {};
}

struct Layout {
    Face prose, path, title, ok;
    std::vector<NoticeLine> lines;  // the title first
    float panelX = 0, panelY = 0, panelW = 0, panelH = 0;
    float ruleY = 0;
    float okX = 0, okY = 0;
    float wordX = 0, wordY = 0;  // where the button's word is drawn
};

std::vector<std::string> Lines(const std::string& wrapped) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (;;) {
        const size_t end = wrapped.find('\n', at);
        lines.push_back(wrapped.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) return lines;
        at = end + 1;
    }
}

// The message's lines at one size, from y = 0 down, and the height they take.
// A path the text gives a line of its own belongs to the line that leads to
// it: a narrow gap sets it apart, as before the sentence going on after it
// (lower case); every other paragraph stands a wide gap below the last.
float SetText(const std::string& text, float width, const Face& prose, const Face& pathFace,
              std::vector<NoticeLine>& out) {
    SetImageFont(prose.font);
    const float proseHeight = static_cast<float>(TextHeight());
    const float wideGap = std::round(proseHeight * 0.8f), narrowGap = std::round(proseHeight * 0.35f);
    const auto widthOf = [](const std::string& s) { return CharactersWidth(s); };
    float y = 0;
    bool first = true, lastWasPath = false;
    for (const std::string& paragraph : Lines(text)) {
        if (paragraph.empty()) continue;
        const bool path = IsPathLine(paragraph);
        const bool goesOn = std::islower(static_cast<unsigned char>(paragraph[0])) != 0;
        const Face& face = path ? pathFace : prose;
        SetImageFont(face.font);
        const float lineHeight = static_cast<float>(TextHeight());
        const float leading = std::round(lineHeight * 1.25f) - lineHeight;
        if (!first) y += leading + (path || (lastWasPath && goesOn) ? narrowGap : wideGap);
        // A path wider than the panel goes on further in, so its second
        // line reads as the rest of it and not as a path of its own.
        const float indent = path ? kPathIndent : 0, goOn = path ? kPathGoOn : 0;
        const Rgb c = path ? kPathColour : kProse;
        bool firstLine = true;
        for (const std::string& line : Lines(WrapText(paragraph, static_cast<int>(width - indent - goOn), widthOf))) {
            if (!firstLine) y += lineHeight + leading;
            out.push_back({path ? NoticeLine::PATH : NoticeLine::PROSE, line, firstLine ? indent : indent + goOn, y,
                           lineHeight, c.r, c.g, c.b, face.file});
            firstLine = false;
        }
        y += lineHeight;
        first = false;
        lastWasPath = path;
    }
    return y;
}

// The largest size at which the whole text fits the window; the smallest
// one tried when none does (a notice is never cut short for its length by
// more than the window can hold).
Layout Lay(const std::string& title, const std::string& text, int screenW, int screenH) {
    Layout l;
    const float panelW = std::min(static_cast<float>(screenW) - 2 * kMargin, 720.0f);
    const float textWidth = panelW - 2 * kPadding;
    float titleH = 0, textTop = 0, textH = 0;
    for (int size = kLargestSize; size >= kSmallestSize; size -= 2) {
        Face prose = FirstFace(kProseFaces, size, text);
        if (!prose.font) continue;
        l.prose = prose;
        // The even-width face runs wider than the book face: a size smaller
        // sets the two to one colour on the page.
        l.path = FirstFace(kPathFaces, std::max(kSmallestSize, size - kPathSmaller), text);
        if (!l.path.font) l.path = prose;
        l.title = FirstFace(kTitleFaces, size * 2, title, SMOOTHFONT | kFeatheredFont);
        if (!l.title.font) l.title = prose;
        SetImageFont(l.title.font);
        titleH = static_cast<float>(TextHeight(title));
        // The title, a rule under it, the message, a gap, the button.
        l.ruleY = titleH + std::round(static_cast<float>(size) * 0.4f);
        textTop = l.ruleY + std::round(static_cast<float>(size) * 1.1f);
        l.lines.clear();
        textH = SetText(text, textWidth, l.prose, l.path, l.lines);
        l.panelW = panelW;
        l.panelH = 2 * kPadding + textTop + textH + static_cast<float>(size) * 1.5f + kOkHeight;
        if (l.panelH <= static_cast<float>(screenH) - 2 * kMargin) break;
    }
    if (!l.prose.font) return l;
    l.panelX = std::round((static_cast<float>(screenW) - l.panelW) / 2);
    l.panelY = std::round(std::max(kMargin / 2, (static_cast<float>(screenH) - l.panelH) / 2));
    const float left = l.panelX + kPadding, top = l.panelY + kPadding;
    for (NoticeLine& line : l.lines) {
        line.x += left;
        line.y += top + textTop;
    }
    l.lines.insert(l.lines.begin(),
                   NoticeLine{NoticeLine::TITLE, title, left, top, titleH, kGold.r, kGold.g, kGold.b, l.title.file});
    l.ruleY += top;
    l.okX = std::round(l.panelX + (l.panelW - kOkWidth) / 2);
    l.okY = std::round(l.panelY + l.panelH - kPadding - kOkHeight);
    // The word stands in the middle of the button by its letters: a line's
    // box would set capitals high, over the room left for descenders.
    l.ok = FirstFace(kOkFaces, kOkWordSize, kOkWord);
    if (!l.ok.font) l.ok = l.prose;
    SetImageFont(l.ok.font);
    float inkL = 0, inkT = 0, inkR = 0, inkB = 0;
    if (!TextInkBox(kOkWord, inkL, inkT, inkR, inkB)) {
        inkR = static_cast<float>(TextWidth(kOkWord));
        inkB = static_cast<float>(TextHeight());
    }
    l.wordX = std::round(l.okX + (kOkWidth - (inkR - inkL)) / 2 - inkL);
    l.wordY = std::round(l.okY + (kOkHeight - (inkB - inkT)) / 2 - inkT);
    return l;
}

// ---- drawing ---------------------------------------------------------------------------------
bool OverOk(const Layout& l, int x, int y) {
    // The rim is the button too: a press on any of what is drawn answers.
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    return fx >= l.okX - kOkRim && fx < l.okX + kOkWidth + kOkRim && fy >= l.okY - kOkRim &&
           fy < l.okY + kOkHeight + kOkRim;
}

void Frame(float x, float y, float w, float h) {
    DrawLine(x, y, x + w, y);
    DrawLine(x, y + h, x + w, y + h);
    DrawLine(x, y, x, y + h);
    DrawLine(x + w, y, x + w, y + h);
}

// The panel as the game's own are framed: night-blue, in a gilt edge with a
// fine inner line and a stud at each corner.
void DrawPanel(const Layout& l) {
    const float x = l.panelX, y = l.panelY, w = l.panelW, h = l.panelH;
    SetColor(8, 8, 16);
    DrawRect(x - 8, y - 8, w + 16, h + 16);
    SetColor(120, 84, 34);
    DrawRect(x - 7, y - 7, w + 14, h + 14);
    SetColor(214, 168, 80);
    DrawRect(x - 6, y - 6, w + 12, h + 12);
    SetColor(246, 214, 140);
    DrawRect(x - 6, y - 6, w + 12, 1);
    DrawRect(x - 6, y - 6, 1, h + 12);
    SetColor(120, 84, 34);
    DrawRect(x - 1, y - 1, w + 2, h + 2);
    SetColor(30, 30, 72);
    DrawRect(x, y, w, h);
    SetColor(150, 120, 70);
    Frame(x + 8.5f, y + 8.5f, w - 17, h - 17);
    for (const float cx : {x - 3, x + w + 3})
        for (const float cy : {y - 3, y + h + 3}) {
            SetColor(120, 84, 34);
            DrawRect(cx - 6, cy - 6, 12, 12);
            SetColor(250, 222, 150);
            DrawRect(cx - 5, cy - 5, 10, 10);
            SetColor(196, 148, 62);
            DrawRect(cx - 3, cy - 3, 7, 7);
        }
}

// The OK button in the panel's own make: a gilt rim bevelled as if lit from
// the top left, round a night-blue face lit from above (brighter under the
// pointer), the word in the title's lettering. The rim lies outside the
// button's box, so the face and the word are all the box holds.
void DrawOkButton(const Layout& l, bool hover) {
    const float x = l.okX, y = l.okY, w = kOkWidth, h = kOkHeight;
    SetColor(8, 8, 16);
    DrawRect(x - kOkRim - 1, y - kOkRim - 1, w + 2 * kOkRim + 2, h + 2 * kOkRim + 2);
    // The outer bevel: shade below and right, light above and left.
    SetColor(142, 98, 40);
    DrawRect(x - kOkRim, y - kOkRim, w + 2 * kOkRim, h + 2 * kOkRim);
    SetColor(252, 230, 164);
    DrawRect(x - kOkRim, y - kOkRim, w + 2 * kOkRim - 1, h + 2 * kOkRim - 1);
    SetColor(218, 172, 84);
    DrawRect(x - kOkRim + 1, y - kOkRim + 1, w + 2 * kOkRim - 2, h + 2 * kOkRim - 2);
    SetColor(92, 64, 26);
    DrawRect(x - 1, y - 1, w + 2, h + 2);
    const Rgb top = hover ? Rgb{92, 100, 188} : Rgb{66, 72, 150};
    const Rgb bottom = hover ? Rgb{36, 40, 98} : Rgb{22, 24, 66};
    for (int row = 0; row < static_cast<int>(h); ++row) {
        const float t = static_cast<float>(row) / (h - 1);
        const auto mix = [t](uint8_t a, uint8_t b) {
            return static_cast<int>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
        };
        SetColor(mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b));
        DrawRect(x, y + static_cast<float>(row), w, 1);
    }
    SetImageFont(l.ok.font);
    SetColor(255, 228, 156);
    DrawText(kOkWord, l.wordX, l.wordY);
}

void DrawNotice(const Layout& l, bool hover) {
    SetClsColor(14, 14, 28);
    Cls();
    SetBlend(ALPHABLEND);
    SetAlpha(1);
    DrawPanel(l);
    for (const NoticeLine& line : l.lines) {
        SetImageFont(line.kind == NoticeLine::TITLE ? l.title.font
                     : line.kind == NoticeLine::PATH ? l.path.font
                                                     : l.prose.font);
        SetColor(line.r, line.g, line.b);
        DrawCharacters(line.text, line.x, line.y);
    }
    // A gilt rule under the title, across the text's width.
    const float left = l.panelX + kPadding, width = l.panelW - 2 * kPadding;
    SetColor(196, 150, 66);
    DrawRect(left, l.ruleY, width, 1);
    SetColor(12, 12, 34);
    DrawRect(left, l.ruleY + 1, width, 1);
    DrawOkButton(l, hover);
}

// The drawing state the game had, given back as it was.
struct SavedState {
    State2D s = State();
    FontPtr font = GetImageFont();
    ~SavedState() {
        SetColor(s.r, s.g, s.b);
        SetAlpha(s.alpha);
        SetBlend(s.blend);
        SetScale(s.sx, s.sy);
        SetRotation(s.rotation);
        SetOrigin(s.originX, s.originY);
        SetHandle(s.handleX, s.handleY);
        SetClsColor(s.clsR, s.clsG, s.clsB);
        SetImageFont(font);
    }
};

// ---- the wait ---------------------------------------------------------------------------------
BoxOutcome ShowInWindow(const std::string& title, const std::string& text, const std::function<bool()>& endAsked) {
    if (g_up || !GraphicsOpen() || std::this_thread::get_id() != g_displayThread) return BoxOutcome::NotShown;
    SavedState saved;
    const Layout l = Lay(title, text, GraphicsWidth(), GraphicsHeight());
    if (!l.prose.font) return BoxOutcome::NotShown;  // no face to set it in: stderr has it
    g_up = true;
    g_okX = l.okX, g_okY = l.okY, g_okW = kOkWidth, g_okH = kOkHeight;
    const bool cursorWas = CursorShown();
    PutInputAside();
    SetTransform(0, 1, 1);
    SetOrigin(0, 0);
    SetHandle(0, 0);
    ShowMouse();
    const auto done = [&] {
        g_up = false;
        g_okX = g_okY = g_okW = g_okH = 0;
        BringInputBack();
        if (!cursorWas) HideMouse();
    };
    BoxOutcome outcome = BoxOutcome::Answered;
    try {
        for (int frame = 0;; ++frame) {
            DrawNotice(l, OverOk(l, MouseX(), MouseY()));
            // The player has seen the notice from its first frame on.
            if (frame == 1 && WhileNoticeUpHook()) WhileNoticeUpHook()(text);
            Flip(-1);
            if (endAsked && endAsked()) {
                outcome = BoxOutcome::EndAsked;
                break;
            }
            const int clicks = MouseHit(MOUSE_LEFT);
            if (clicks > 0 && OverOk(l, MouseX(), MouseY())) break;
            const int keys = KeyHit(KEY_RETURN) + KeyHit(KEY_ESCAPE) + KeyHit(KEY_SPACE);
            if (keys > 0) break;
        }
    } catch (...) {
        done();
        throw;
    }
    done();
    return outcome;
}

// ---- the hook into Notify ---------------------------------------------------------------------
const bool g_hooked = [] {
    SetWindowNotice(ShowInWindow);
    return true;
}();

}  // namespace

void NoteDisplayThread() { g_displayThread = std::this_thread::get_id(); }

std::vector<NoticeLine> NoticeLayout(const std::string& title, const std::string& text, int width, int height) {
    const FontPtr font = GetImageFont();
    Layout l = Lay(title, text, width, height);
    SetImageFont(font);
    if (!l.prose.font) return {};
    return std::move(l.lines);
}

void NoticeOkButton(float& x, float& y, float& w, float& h) {
    x = g_okX;
    y = g_okY;
    w = g_okW;
    h = g_okH;
}

}  // namespace plat::detail
