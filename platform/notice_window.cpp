// The game's own notice: when the system cannot show its message box (an X
// server without the core fonts its box draws with), the same text is drawn
// in the game's window with an OK button and waited for as the box would be.
// The text is set in a TrueType face, never the game's image fonts: a file
// name must be readable to its last character, capitals and digits included.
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
// digits and punctuation, the whole of Latin-1.
constexpr const char* kFacePath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The title in the lettering of the game's headings where the system has it
// (the archive may be the very thing the notice is about, so nothing of the
// game's own art is used), else a serif, else the text's face.
constexpr const char* kTitleFaces[] = {"/usr/share/fonts/truetype/blankenburg/Blankenburg_UNZ1A.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf", kFacePath};
constexpr int kLargestSize = 17;
constexpr int kSmallestSize = 9;
constexpr float kMargin = 24;   // window edge to panel
constexpr float kPadding = 30;  // panel edge to text
constexpr float kPathIndent = 22, kPathGoOn = 18;
constexpr float kOkWidth = 110, kOkHeight = 34;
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
struct Layout {
    FontPtr font, titleFont;
    std::vector<NoticeLine> lines;  // the title first
    float panelX = 0, panelY = 0, panelW = 0, panelH = 0;
    float ruleY = 0;
    float okX = 0, okY = 0;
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

FontPtr TitleFont(int size) {
    for (const char* face : kTitleFaces)
        if (FontPtr font = LoadImageFont(face, size, SMOOTHFONT)) return font;
    return nullptr;
}

// The message's lines at one size, from y = 0 down, and the height they take.
// A path the text gives a line of its own belongs to the line that leads to
// it: a narrow gap sets it apart, as before the sentence going on after it
// (lower case); every other paragraph stands a wide gap below the last.
float SetText(const std::string& text, float width, std::vector<NoticeLine>& out) {
    const float lineHeight = static_cast<float>(TextHeight());
    const float step = std::round(lineHeight * 1.25f);
    const float wideGap = std::round(lineHeight * 0.8f), narrowGap = std::round(lineHeight * 0.35f);
    const auto widthOf = [](const std::string& s) { return TextWidth(s); };
    float y = 0;
    bool first = true, lastWasPath = false;
    for (const std::string& paragraph : Lines(text)) {
        if (paragraph.empty()) continue;
        const bool path = IsPathLine(paragraph);
        const bool goesOn = std::islower(static_cast<unsigned char>(paragraph[0])) != 0;
        if (!first) y += step - lineHeight + (path || (lastWasPath && goesOn) ? narrowGap : wideGap);
        // A path wider than the panel goes on further in, so its second
        // line reads as the rest of it and not as a path of its own.
        const float indent = path ? kPathIndent : 0, goOn = path ? kPathGoOn : 0;
        const Rgb c = path ? kPathColour : kProse;
        bool firstLine = true;
        for (const std::string& line : Lines(WrapText(paragraph, static_cast<int>(width - indent - goOn), widthOf))) {
            if (!firstLine) y += step;
            out.push_back({path ? NoticeLine::PATH : NoticeLine::PROSE, line, firstLine ? indent : indent + goOn, y,
                           lineHeight, c.r, c.g, c.b});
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
        FontPtr font = LoadImageFont(kFacePath, size, SMOOTHFONT);
        if (!font) continue;
        l.font = font;
        l.titleFont = TitleFont(size * 2);
        if (!l.titleFont) l.titleFont = font;
        SetImageFont(l.titleFont);
        titleH = static_cast<float>(TextHeight(title));
        // The title, a rule under it, the message, a gap, the button.
        l.ruleY = titleH + std::round(static_cast<float>(size) * 0.4f);
        textTop = l.ruleY + std::round(static_cast<float>(size) * 1.1f);
        SetImageFont(font);
        l.lines.clear();
        textH = SetText(text, textWidth, l.lines);
        l.panelW = panelW;
        l.panelH = 2 * kPadding + textTop + textH + static_cast<float>(size) * 1.5f + kOkHeight;
        if (l.panelH <= static_cast<float>(screenH) - 2 * kMargin) break;
    }
    if (!l.font) return l;
    l.panelX = std::round((static_cast<float>(screenW) - l.panelW) / 2);
    l.panelY = std::round(std::max(kMargin / 2, (static_cast<float>(screenH) - l.panelH) / 2));
    const float left = l.panelX + kPadding, top = l.panelY + kPadding;
    for (NoticeLine& line : l.lines) {
        line.x += left;
        line.y += top + textTop;
    }
    l.lines.insert(l.lines.begin(), NoticeLine{NoticeLine::TITLE, title, left, top, titleH, kGold.r, kGold.g, kGold.b});
    l.ruleY += top;
    l.okX = std::round(l.panelX + (l.panelW - kOkWidth) / 2);
    l.okY = l.panelY + l.panelH - kPadding - kOkHeight;
    return l;
}

// ---- drawing ---------------------------------------------------------------------------------
bool OverOk(const Layout& l, int x, int y) {
    return x >= l.okX && x < l.okX + kOkWidth && y >= l.okY && y < l.okY + kOkHeight;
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

void DrawNotice(const Layout& l, bool hover) {
    SetClsColor(14, 14, 28);
    Cls();
    SetBlend(ALPHABLEND);
    SetAlpha(1);
    DrawPanel(l);
    for (const NoticeLine& line : l.lines) {
        SetImageFont(line.kind == NoticeLine::TITLE ? l.titleFont : l.font);
        SetColor(line.r, line.g, line.b);
        DrawText(line.text, line.x, line.y);
    }
    // A gilt rule under the title, across the text's width.
    const float left = l.panelX + kPadding, width = l.panelW - 2 * kPadding;
    SetColor(196, 150, 66);
    DrawRect(left, l.ruleY, width, 1);
    SetColor(12, 12, 34);
    DrawRect(left, l.ruleY + 1, width, 1);
    SetImageFont(l.font);
    SetColor(214, 168, 80);
    DrawRect(l.okX - 1, l.okY - 1, kOkWidth + 2, kOkHeight + 2);
    if (hover) SetColor(120, 84, 40);
    else SetColor(84, 58, 30);
    DrawRect(l.okX, l.okY, kOkWidth, kOkHeight);
    SetColor(255, 234, 180);
    const std::string ok = "OK";
    DrawText(ok, l.okX + (kOkWidth - static_cast<float>(TextWidth(ok))) / 2,
             l.okY + (kOkHeight - static_cast<float>(TextHeight(ok))) / 2);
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
    if (!l.font) return BoxOutcome::NotShown;  // no face to set it in: stderr has it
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
    if (!l.font) return {};
    return std::move(l.lines);
}

void NoticeOkButton(float& x, float& y, float& w, float& h) {
    x = g_okX;
    y = g_okY;
    w = g_okW;
    h = g_okH;
}

}  // namespace plat::detail
