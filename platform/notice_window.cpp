// The game's own notice: when the system cannot show its message box (an X
// server without the core fonts its box draws with), the same text is drawn
// in the game's window with an OK button and waited for as the box would be.
// The text is set in a TrueType face, never the game's image fonts: a file
// name must be readable to its last character, capitals and digits included.
//
// Index: layout · drawing · the wait · the hook into Notify
#include <algorithm>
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
constexpr int kLargestSize = 17;
constexpr int kSmallestSize = 9;
constexpr float kMargin = 24;   // window edge to panel
constexpr float kPadding = 22;  // panel edge to text
constexpr float kOkWidth = 110, kOkHeight = 34;

std::thread::id g_displayThread;
bool g_up = false;
float g_okX = 0, g_okY = 0, g_okW = 0, g_okH = 0;

// ---- layout ---------------------------------------------------------------------------------
struct Layout {
    FontPtr font;
    std::vector<std::string> lines;
    float lineHeight = 0;
    float panelX = 0, panelY = 0, panelW = 0, panelH = 0;
    float titleY = 0, textY = 0;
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

// The largest size at which the whole text fits the window; the smallest
// one tried when none does (a notice is never cut short for its length by
// more than the window can hold).
Layout Lay(const std::string& text, int screenW, int screenH) {
    Layout l;
    const float panelW = std::min(static_cast<float>(screenW) - 2 * kMargin, 720.0f);
    const int textWidth = static_cast<int>(panelW - 2 * kPadding);
    for (int size = kLargestSize; size >= kSmallestSize; size -= 2) {
        FontPtr font = LoadImageFont(kFacePath, size, SMOOTHFONT);
        if (!font) continue;
        SetImageFont(font);
        l.font = font;
        l.lines = Lines(WrapText(text, textWidth, [](const std::string& s) { return TextWidth(s); }));
        l.lineHeight = static_cast<float>(TextHeight());
        l.panelW = panelW;
        // Title, a gap, the lines, a gap, the button.
        l.panelH = 2 * kPadding + l.lineHeight * 1.5f + static_cast<float>(l.lines.size()) * l.lineHeight + 20 +
                   kOkHeight;
        if (l.panelH <= static_cast<float>(screenH) - 2 * kMargin) break;
    }
    l.panelX = (static_cast<float>(screenW) - l.panelW) / 2;
    l.panelY = std::max(kMargin / 2, (static_cast<float>(screenH) - l.panelH) / 2);
    l.titleY = l.panelY + kPadding;
    l.textY = l.titleY + l.lineHeight * 1.5f;
    l.okX = l.panelX + (l.panelW - kOkWidth) / 2;
    l.okY = l.panelY + l.panelH - kPadding - kOkHeight;
    return l;
}

// ---- drawing ---------------------------------------------------------------------------------
bool OverOk(const Layout& l, int x, int y) {
    return x >= l.okX && x < l.okX + kOkWidth && y >= l.okY && y < l.okY + kOkHeight;
}

void DrawNotice(const Layout& l, const std::string& title, bool hover) {
    SetClsColor(22, 20, 30);
    Cls();
    SetBlend(ALPHABLEND);
    SetAlpha(1);
    // The panel, its edge a line of lighter stone.
    SetColor(92, 82, 110);
    DrawRect(l.panelX - 2, l.panelY - 2, l.panelW + 4, l.panelH + 4);
    SetColor(44, 38, 56);
    DrawRect(l.panelX, l.panelY, l.panelW, l.panelH);
    SetImageFont(l.font);
    SetColor(240, 206, 128);
    DrawText(title, l.panelX + kPadding, l.titleY);
    SetColor(236, 232, 222);
    float y = l.textY;
    for (const std::string& line : l.lines) {
        DrawText(line, l.panelX + kPadding, y);
        y += l.lineHeight;
    }
    SetColor(150, 120, 60);
    DrawRect(l.okX - 1, l.okY - 1, kOkWidth + 2, kOkHeight + 2);
    if (hover) SetColor(120, 92, 44);
    else SetColor(96, 72, 36);
    DrawRect(l.okX, l.okY, kOkWidth, kOkHeight);
    SetColor(255, 240, 200);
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
    const Layout l = Lay(text, GraphicsWidth(), GraphicsHeight());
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
            DrawNotice(l, title, OverOk(l, MouseX(), MouseY()));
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

void NoticeOkButton(float& x, float& y, float& w, float& h) {
    x = g_okX;
    y = g_okY;
    w = g_okW;
    h = g_okH;
}

}  // namespace plat::detail
