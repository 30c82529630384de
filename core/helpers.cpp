/*
 * Small shared helpers: splitting text on one character, taking a 1-based substring, formatting
 * seconds as clock text, drawing shadowed text through the platform graphics calls, loading an
 * image from a .png path and ending on a close request.
 */
#include "core/helpers.h"

#include "platform/app.h"
#include "platform/files.h"
#include "platform/graphics.h"

std::vector<std::string> splitString(const std::string& text, const std::string& separator) {
    // Empty text gives no pieces, and a separator that is not one character gives the whole text.
    // Adjacent separators give empty pieces, so 'a,,b' splits into 'a', '', 'b'.
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    if (separator.size() != 1) {
        pieces.push_back(text);
        return pieces;
    }
    const char sep = separator[0];
    std::string::size_type start = 0;
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        if (text[i] == sep) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string Pos(const std::string& text, int from, int to) {
    // from and to are 1-based and inclusive: Pos('hello', 2, 4) is 'ell'. A range outside the text
    // gives empty text.
    if (from < 1 || from > to || static_cast<std::string::size_type>(to) > text.size()) return {};
    return text.substr(static_cast<std::string::size_type>(from - 1), static_cast<std::string::size_type>(to - from + 1));
}

std::string SecToTime(int seconds) {
    // Minutes are padded only when hours show: 75 gives '1:15', and 3725 gives '1:02:05'.
    if (seconds < 0) seconds = 0;
    const int s = seconds % 60;
    const int m = (seconds / 60) % 60;
    const int h = seconds / 3600;
    std::string secText = (s < 10 ? "0" : "") + std::to_string(s);
    std::string minText = (m < 10 && h != 0 ? "0" : "") + std::to_string(m);
    if (h > 0) return std::to_string(h) + ":" + minText + ":" + secText;
    return minText + ":" + secText;
}

int DrawShadowedText(const std::string& text, int x, int y, const plat::FontPtr& font,
                     int align, int r, int g, int b) {
    if (font) plat::SetImageFont(font);
    int w = 0;
    // align 1 centres the text on x, 2 right-aligns it, and any other value left-aligns it; the
    // colour is left white afterwards.
    if (align == 1) w = plat::TextWidth(text) / 2;
    else if (align == 2) w = plat::TextWidth(text);
    const float left = static_cast<float>(x - w);
    const float top = static_cast<float>(y);
    plat::SetColor(0, 0, 0);
    plat::DrawText(text, left + 1, top + 1);
    plat::SetColor(100, 100, 100);
    plat::DrawText(text, left - 1, top - 1);
    plat::SetColor(r, g, b);
    plat::DrawText(text, left, top);
    plat::SetColor(255, 255, 255);
    return 0;
}

plat::PixmapPtr LoadJPEG2000(const std::string& path) {
    return plat::LoadPixmap(plat::StripExt(path) + ".png");
}

void EndOnCloseRequest() {
    if (plat::AppTerminate()) plat::End();
}
