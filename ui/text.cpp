/*
 * Measures, cuts and draws one-line labels and wrapping memos, choosing at each call between a
 * TrueType image font drawn through the platform text calls and a bitmap font whose letters are
 * drawn one by one as objects. Image-font drawing sets the global alpha, font and scale, then puts
 * alpha and scale back to their defaults; the font is left set. Bitmap drawing moves a pen to the
 * right and writes alpha, scale and position into each letter's own dim before drawing it, so
 * those letter objects keep their last placement.
 */
#include "ui/text.h"

#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/text.h"

namespace {

int Trunc(double v) { return plat::TruncToInt(v); }

// Places a letter of a bitmap-font text and draws it.
void DrawLetter(TLetter& l, float alpha, const TDim& scaleFrom, float x, float y) {
    // This writes into the letter's own dim, so a letter that appears twice in a text is moved
    // again before each draw.
    l.alpha = alpha;
    l.dim->scaleX = scaleFrom.scaleX;
    l.dim->scaleY = scaleFrom.scaleY;
    l.dim->x = x;
    l.dim->y = y;
    l.Draw();
}

}  // namespace

TTextPtr CreateText(const std::string& text, const TDimPtr& dim, const TObjectRef& font, float alpha, int anchorMode,
                    float offsetX, float offsetY) {
    auto t = std::make_shared<TText>();
    t->text = text;
    t->dim = dim;
    t->font = font;
    t->alpha = alpha;
    // With a null dim the anchor mode and offsets are simply dropped.
    if (dim) {
        dim->anchorMode = anchorMode;
        dim->offsetX = offsetX;
        dim->offsetY = offsetY;
    }
    return t;
}

float TText::Height() {
    if (RefImageFont(font)) return static_cast<float>(plat::TextHeight(text));
    if (const TFontPtr f = RefAs<TFont>(font)) return f->lineHeight;
    return 0.0f;
}

float TText::Width() {
    if (RefImageFont(font)) return static_cast<float>(plat::TextWidth(text));
    if (const TFontPtr f = RefAs<TFont>(font)) {
        float w = 0;
        for (char c : text) {
            const TLetterPtr l = f->GetLetter(std::string(1, c));
            // A byte with no letter, or a letter without a dim, adds nothing to the width.
            if (l && l->dim) w += l->dim->width;
        }
        return w;
    }
    return 0.0f;
}

size_t TText::FittingLength(float room) {
    size_t keep = 0;
    if (RefImageFont(font)) {
        // A TrueType width is a truncating fold over the glyphs, so a
        // beginning is measured whole; widths grow with the text (advances
        // are never negative), so the longest that fits is found by halving.
        if (!(Width() > room)) return text.size();
        // Invariant: the beginning of length fits is not wider than room (length 0 counts as
        // fitting), and the one of length over is wider. For example, 5 bytes start with fits 0
        // and over 5, try 2, then 3 or 1, until the two are adjacent.
        size_t fits = 0, over = text.size();
        while (over - fits > 1) {
            const size_t mid = fits + (over - fits) / 2;
            if (static_cast<float>(plat::TextWidth(text.substr(0, mid))) > room) over = mid;
            else fits = mid;
        }
        return fits;
    }
    // The running sum is Width's own, term by term, so each beginning gets
    // the very width Width would give it, whatever the letters' signs.
    const TFontPtr f = RefAs<TFont>(font);
    float w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (f) {
            const TLetterPtr l = f->GetLetter(std::string(1, text[i]));
            if (l && l->dim) w += l->dim->width;
        }
        // keep moves to every beginning that fits, not only those before the first one that does
        // not. Widths 6, 6, -4 against room 10 give sums 6, 12, 8, so keep ends at 3.
        if (!(w > room)) keep = i + 1;
    }
    return keep;
}

int TText::Draw() {
    // Hidden text, or text without a dim, draws nothing; every path returns 0.
    if (visible == 0 || !dim) return 0;
    if (const plat::FontPtr tt = RefImageFont(font)) {
        plat::SetAlpha(alpha);
        plat::SetImageFont(tt);
        // A null colour draws white.
        if (color) plat::SetColor(color->red, color->green, color->blue);
        else plat::SetColor(255, 255, 255);
        plat::SetScale(dim->scaleX, dim->scaleY);
        plat::DrawText(text, dim->Left(), dim->Top());
        plat::SetAlpha(1.0f);
        plat::SetColor(255, 255, 255);
        plat::SetScale(1.0f, 1.0f);
        return 0;
    }
    if (const TFontPtr f = RefAs<TFont>(font)) {
        int pen = 0;
        for (char c : text) {
            const TLetterPtr l = f->GetLetter(std::string(1, c));
            if (!l || !l->dim) continue;
            DrawLetter(*l, alpha, *dim, dim->Left() + static_cast<float>(pen), dim->Top());
            // The pen is truncated after each letter, so widths 2.5 and 2.5 put the third letter
            // at 4, while Width sums them to 5.
            pen = Trunc(pen + l->dim->width);
        }
    }
    return 0;
}

TMemoPtr CreateMemo(const TObjectRef& font, const std::string& text, const TDimPtr& dim, int wrap, float alpha) {
    auto m = std::make_shared<TMemo>();
    m->font = font;
    m->text = text;
    m->dim = dim;
    m->wrap = wrap;
    m->alpha = alpha;
    return m;
}

int TMemo::State() { return 0; }

int TMemo::Draw() {
    if (visible == 0 || !dim) return 0;
    if (const plat::FontPtr tt = RefImageFont(font)) {
        plat::SetAlpha(alpha);
        plat::SetImageFont(tt);
        plat::SetScale(dim->scaleX, dim->scaleY);
        int x = Trunc(dim->Left());
        int y = Trunc(dim->Top());
        for (char ch : text) {
            const std::string c(1, ch);
            const int w = plat::TextWidth(c);
            // Wraps before any byte that would cross the right edge; each line step is the height
            // of the whole text as the font in force measures it.
            if (wrap == 1 && static_cast<float>(x + w) > dim->Right()) {
                x = Trunc(dim->Left());
                y += plat::TextHeight(text);
            }
            plat::DrawText(c, static_cast<float>(x), static_cast<float>(y));
            x += plat::TextWidth(c);
        }
        plat::SetAlpha(1.0f);
        plat::SetScale(1.0f, 1.0f);
        return 0;
    }
    if (const TFontPtr f = RefAs<TFont>(font)) {
        int x = Trunc(dim->Left());
        int y = Trunc(dim->Top());
        for (char ch : text) {
            const TLetterPtr l = f->GetLetter(std::string(1, ch));
            if (!l || !l->dim) continue;
            const float w = l->dim->width;
            if (wrap == 1 && static_cast<float>(x) + w > dim->Right()) {
                x = Trunc(dim->Left());
                // In a bitmap font the line step is the height of the letter that caused the wrap.
                y = Trunc(static_cast<float>(y) + l->dim->height);
            }
            DrawLetter(*l, alpha, *dim, static_cast<float>(x), static_cast<float>(y));
            x = Trunc(static_cast<float>(x) + w);
        }
    }
    return 0;
}
