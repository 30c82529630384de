// Fonts: the TrueType files the game opens (copied from Debian font
// packages), the two bitmap-font sheets and the digit strips.
//
// Index: TrueType copies · sheet cutting (the game's rule) · bitmap sheets ·
//        digit strips
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "artkit.h"
#include "builder.h"
#include "sheetcut.h"

namespace qab {
namespace {

// ---- TrueType copies -------------------------------------------------------------------
void TrueType(std::vector<Recipe>& out) {
    struct Copy {
        const char* path;
        FontId from;
    };
    for (Copy c : {Copy{"gfx/fonts/OldLondon.ttf", F_BLACKLETTER}, Copy{"gfx/fonts/Lombardic.ttf", F_UNCIAL},
                   Copy{"gfx/fonts/QueenEmpress.ttf", F_SERIF}, Copy{"gfx/gui/comic.ttf", F_COMIC}}) {
        Recipe r;
        r.name = c.path;
        r.outputs = {c.path};
        r.inputs = {FontFile(c.from).file};
        std::string src = FontFile(c.from).file, dst = c.path;
        r.make = [src, dst](Context& ctx) { ctx.Copy(src, dst); };
        out.push_back(std::move(r));
    }
}

// ---- bitmap sheets ----------------------------------------------------------------------
struct SheetDesc {
    const char* path;
    const char* chars;
    int band;      // line height
    int cut;       // spacing cut
    FontId font;
    double px;
    double baseline;
    bool capitals = false;  // letters drawn as capitals under their lower-case keys
    int tracking = 0;       // blank columns shared before and after each glyph
    bool gold = false;      // warm gold letters in place of cream
    const struct LetterFit* fits = nullptr;  // per-letter widths and bearings, ended by a 0 character
};

// One letter's own fitting: its body drawn that many pixels narrower or
// wider than the face gives it, and its own blank columns before and after
// (in place of the sheet's tracking).
struct LetterFit {
    char ch;
    int body;
    int before, after;
};

const LetterFit* FitOf(const SheetDesc& s, char ch) {
    for (const LetterFit* f = s.fits; f && f->ch; ++f)
        if (f->ch == ch) return f;
    return nullptr;
}

// One glyph drawn on its own: returns its picture trimmed to its ink columns
// plus the trailing columns that give the advance the font needs.
Canvas GlyphCell(const SheetDesc& s, char ch) {
    const int W = 80, H = s.band, x0 = 20;
    const bool letter = ch >= 'a' && ch <= 'z';
    std::string text(1, s.capitals && letter ? static_cast<char>(ch - 'a' + 'A') : ch);
    const LetterFit* fit = FitOf(s, ch);
    // The body's own columns, before any shadow: first and last inked.
    auto inkedAt = [&](Canvas& c, int x) {
        const uint32_t* p = c.Pixels();
        for (int y = 0; y < H; ++y)
            if (p[y * c.Stride() + x] >> 24) return true;
        return false;
    };
    auto span = [&](Canvas& c, int& a, int& b) {
        a = b = -1;
        for (int x = 0; x < W; ++x)
            if (inkedAt(c, x)) {
                if (a < 0) a = x;
                b = x;
            }
        if (a < 0) throw std::runtime_error("no ink for character " + text);
        return b - a + 1;
    };
    // The outline is laid in the face's shape squeezed or stretched across,
    // and the rim stroked unscaled, so a fitted letter keeps the others' rim.
    auto draw = [&](double sx) {
        auto c = std::make_unique<Canvas>(W, H);
        cairo_t* cr = c->cr;
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, x0, 0);
        cairo_scale(cr, sx, 1.0);
        TextPath(cr, s.font, s.px, 0, s.baseline, text);
        cairo_restore(cr);
        Lettering(cr, s.px, s.baseline, 2.4, s.gold ? kGoldInk : kCreamInk);
        c->Flush();
        return c;
    };
    std::unique_ptr<Canvas> cell = draw(1.0);
    int a = -1, b = -1;
    const int natural = span(*cell, a, b);
    if (fit && fit->body != 0) {
        // The body's width grows with the scale a step at a time: halve the
        // range until it gives the wanted width, else the nearest seen.
        const int want = natural + fit->body;
        double lo = fit->body < 0 ? 0.3 : 1.0, hi = fit->body < 0 ? 1.0 : 1.8, best = 1.0;
        int bestMiss = std::abs(fit->body);
        for (int i = 0; i < 24 && bestMiss > 0; ++i) {
            const double sx = (lo + hi) / 2;
            std::unique_ptr<Canvas> c = draw(sx);
            int ca, cb;
            const int w = span(*c, ca, cb);
            if (std::abs(w - want) < bestMiss) {
                bestMiss = std::abs(w - want);
                best = sx;
            }
            (w < want ? lo : hi) = sx;
        }
        if (bestMiss > 0) throw std::runtime_error("letter " + text + " cannot be fitted to its width");
        cell = draw(best);
        span(*cell, a, b);
    }
    Canvas& c = *cell;
    uint32_t* p = c.Pixels();
    int st = c.Stride();
    // Font 1 overlaps letters by its cut: give it a soft shadow reaching that far.
    if (s.cut > 0) {
        c.Shadow(2, 2, 1.5, Hex(0x000000), 0.75);
        p = c.Pixels();
    }
    // Extend the run: the cut plus one column of spacing, and the tracking
    // split before and after the ink (or the letter's own bearings), held by
    // alpha-1 pixels (invisible) so the loader sees one unbroken glyph.
    const int before = fit ? fit->before : s.tracking / 2;
    const int after = fit ? fit->after : 1 + (s.tracking - s.tracking / 2);
    a -= before;
    int end = b + s.cut + after;
    if (a < 0 || end >= W) throw std::runtime_error(std::string("glyph cell too small for ") + text);
    int baseRow = std::min(H - 1, static_cast<int>(s.baseline));
    for (int x = a; x <= end; ++x)
        if (!inkedAt(c, x)) p[baseRow * st + x] = 0x01000000u;
    c.Flush();
    return c.Crop(a, 0, end - a + 1, H);
}

void BitmapSheet(const SheetDesc& s, Context& ctx) {
    std::string chars = s.chars;
    std::vector<Canvas> cells;
    int total = 2;
    for (char ch : chars) {
        cells.push_back(GlyphCell(s, ch));
        total += cells.back().w + 2;
    }
    total += 1;  // the sheet's last column stays clear
    Canvas sheet(total, s.band);
    int x = 2;
    for (Canvas& cl : cells) {
        sheet.Paste(cl, x, 0);
        x += cl.w + 2;
    }
    // Cut it the way the game does and insist on one glyph per character.
    std::vector<SheetGlyph> glyphs = CutSheet(sheet.Pixels(), sheet.Stride(), sheet.w, sheet.h, s.band);
    if (glyphs.size() != chars.size())
        throw std::runtime_error(std::string(s.path) + ": cut gives " + std::to_string(glyphs.size()) +
                                 " glyphs for " + std::to_string(chars.size()) + " characters");
    ctx.Png(sheet, s.path);
}

// The small alphabet's letters as the profile dialogs need them. Those lines
// are written from fixed left edges, each chosen so that the line ends as far
// right of the panel's middle as it starts left of it: the edges ask for a
// narrow W, N and X and a broad C and L beside the face's own capitals. The
// open-sided letters (A, T, V, W, X, Y) stand a column closer to their
// neighbours and the round C and the stemmed M, R and U a column further off,
// so the gaps still look even between shapes that touch their box at a point
// and shapes that fill it.
const LetterFit kSmallAlphabetFits[] = {
    {'a', 1, 0, 1},  {'c', 3, 1, 2},  {'d', -1, 0, 2}, {'e', -1, 0, 2}, {'h', -2, 0, 2}, {'i', -2, 0, 2},
    {'l', 3, 0, 2},  {'m', -2, 1, 2}, {'n', -4, 0, 2}, {'p', 1, 0, 2},  {'r', 2, 1, 2},  {'s', 1, 0, 2},
    {'t', 1, 0, 1},  {'u', 1, 1, 2},  {'v', 0, 0, 1},  {'w', -8, 0, 1}, {'x', -4, 0, 1}, {'y', -1, 0, 1},
    {0, 0, 0, 0},
};

void Sheets(std::vector<Recipe>& out) {
    static const SheetDesc kSheets[] = {
        // The profile dialogs and "hello" are written from fixed left edges
        // that centre them on the menu panel only in letters about 19 px
        // wide: spaced capitals give that width and stay low enough for the
        // greeting, whose second line is written 21 px under "hello" and 20
        // above the menu panel (the capitals keep to the row's top 16 px, the
        // J's and Q's tails to 21). Warm gold: the profile dialog warns a
        // taken name in these letters, and cream read as one more plain line
        // on the blue panel.
        {"gfx/fonts/alfabet-maly.png", "abcdefghijklmnopqrstuvwxyz,.?-!#$*&@%()<>{}'1234567890", 30, 0, F_SERIF_BOLD,
         19, 15, true, 1, true, kSmallAlphabetFits},
        {"gfx/fonts/small-letters3.png", "abcdefghijklmnopqrstuvwxyz0123456789", 32, 3, F_SERIF_BOLD, 22, 21},
    };
    for (const SheetDesc& s : kSheets) {
        Recipe r = Picture(s.path, [&s](Context& ctx) { BitmapSheet(s, ctx); });
        r.inputs = {FontFile(s.font).file};
        out.push_back(std::move(r));
    }
}

// ---- digit strips --------------------------------------------------------------------------
struct DigitDesc {
    std::vector<const char*> paths;
    int cellW, cellH;
    int widths[10];  // the room each digit's ink may take, from the left
    double px;
    CaptionStyle style;
};

void DigitStrip(const DigitDesc& d, Context& ctx) {
    Canvas c(d.cellW * 10, d.cellH);
    cairo_t* cr = c.cr;
    double asc, desc;
    FontMetrics(F_SERIF_BOLD, d.px, asc, desc);
    TextBox zero = MeasureText(F_SERIF_BOLD, d.px, "0");
    double outline = d.style == CS_WHITE ? 1.0 : 1.4;
    for (int i = 0; i < 10; ++i) {
        std::string t(1, static_cast<char>('0' + i));
        TextBox b = MeasureText(F_SERIF_BOLD, d.px, t);
        double room = d.widths[i] - 2 * outline - 1;
        double sx = std::min(1.0, room / b.Width());
        double baseline = (d.cellH - zero.Height()) / 2 - zero.y0;
        cairo_save(cr);
        cairo_translate(cr, i * d.cellW + outline + 0.5 - b.x0 * sx, baseline);
        cairo_scale(cr, sx, 1.0);
        cairo_new_path(cr);
        TextPath(cr, F_SERIF_BOLD, d.px, 0, 0, t);
        cairo_restore(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, outline * 2);
        SetColor(cr, d.style == CS_WHITE ? Hex(0x101030) : Hex(0x2a1405), 0.9);
        cairo_stroke_preserve(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, baseline + zero.y0, 0, baseline);
        if (d.style == CS_WHITE) {
            AddStop(g, 0, Hex(0xffffff));
            AddStop(g, 1, Hex(0xdce4ff));
        } else {
            AddStop(g, 0, Hex(0xfff6c8));
            AddStop(g, 0.5, Hex(0xf2c85a));
            AddStop(g, 1, Hex(0xb87a20));
        }
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    for (const char* p : d.paths) ctx.Png(c, p);
}

// The floating captions set these digits straight before a blackletter word
// ("400 points", "5 runes"), in its bright gold and dark rim, standing on the
// same baseline. The figures are the bold book face's: the blackletter's own
// are square blocks without a pen's thick and thin, and stretched to their
// steps they read as a plain poster face beside the word's penned letters.
// The caption drawer steps by fixed advances, so each figure is widened or narrowed to fill its own:
// a slim figure in a wide step reads as a gap. The rim alone parts a figure
// from the runes, as it does the words; it is kept to the three pixels that
// still part them, and the face's hairlines are thickened, so the gold of one
// figure stands close to the next and a number reads as one word over dark
// wood, where the rims melt into it. The rim is the gold grown round by one
// reach all about it, so it rounds the figure's corners as the words' rims
// do and ends where the step does: a rim grown wider and cut square at the
// step sits round each figure as a dark box.
void CaptionDigitStrip(const DigitDesc& d, Context& ctx) {
    constexpr FontId kFace = F_SERIF_BOLD;
    const double px = 30, bold = 0.9;
    const double left = 3.2;  // where the gold starts, the rim before it
    const int rimCols = 3;    // whole columns of rim after the gold, inside the step
    TextBox zero = MeasureText(F_SERIF_BOLD, d.px, "0");
    const double baseline = (d.cellH - zero.Height()) / 2 - zero.y0;
    Canvas strip(d.cellW * 10, d.cellH);
    for (int i = 0; i < 10; ++i) {
        const std::string t(1, static_cast<char>('0' + i));
        const TextBox b = MeasureText(kFace, px, t);
        // Aim the gold at the step, less its rim.
        double sx = std::clamp((d.widths[i] - rimCols - 0.6 - left - 2 * bold) / b.Width(), 0.3, 1.6);
        for (;; sx *= 0.97) {
            Canvas cell(d.cellW, d.cellH);
            cairo_save(cell.cr);
            // Squat by the thickening, so the gold keeps the face's own
            // height and baseline, and its rim the cell.
            const double sy = (-b.y0 - 2 * bold) / -b.y0;
            cairo_translate(cell.cr, 0, baseline - bold);
            cairo_scale(cell.cr, sx, sy);
            DrawCaptionText(cell, kFace, px, (left + bold + b.Width() * sx / 2) / sx, 0, t, CS_GOLD_LIT, 0,
                            bold);
            cairo_restore(cell.cr);
            uint32_t* p = cell.Pixels();
            const int st = cell.Stride();
            // The gold's last column: bright and mostly opaque.
            int gold = -1;
            for (int y = 0; y < cell.h; ++y)
                for (int x = 0; x < cell.w; ++x) {
                    const uint32_t v = p[y * st + x];
                    const double a = (v >> 24) / 255.0;
                    // A serif's faint tip counts too: half-covered gold laid
                    // on the dark rim still shows as letter, and wants its rim.
                    const double over = (0.299 * ((v >> 16) & 255) + 0.587 * ((v >> 8) & 255) + 0.114 * (v & 255)) / 255.0;
                    if ((a >= 0.5 && (((v >> 16) & 255) + ((v >> 8) & 255)) / (2 * 255.0 * a) >= 0.45) || over >= 0.28)
                        gold = std::max(gold, x);
                }
            // The book face's 1 stands on a foot that its 10-px step holds
            // only narrowed well below the other figures.
            if (gold + rimCols >= d.widths[i] && sx > 0.15) continue;
            // The rim reaches from the gold past the picture's left edge by
            // half a pixel, and as far on every other side, so its third
            // column is solid where the step cuts it. It is grown from the
            // gold alone: the outline, drawn in the narrowed or widened
            // figure's own scale, is thicker across one way than the other,
            // so it is kept inside.
            Canvas rim(d.cellW, d.cellH);
            cairo_save(rim.cr);
            cairo_translate(rim.cr, 0, baseline - bold);
            cairo_scale(rim.cr, sx, sy);
            cairo_new_path(rim.cr);
            TextPath(rim.cr, kFace, px, (left + bold + b.Width() * sx / 2) / sx - (b.x0 + b.x1) / 2, 0, t);
            cairo_identity_matrix(rim.cr);
            cairo_set_line_join(rim.cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(rim.cr, 2 * bold);
            SetColor(rim.cr, Hex(kCaptionRimInk), 1.0);
            cairo_fill_preserve(rim.cr);
            cairo_stroke(rim.cr);
            cairo_restore(rim.cr);
            FloatingCaptionRim(rim, left + 0.5);
            Canvas within = rim.Crop(0, 0, rim.w, rim.h);
            cairo_set_source_surface(rim.cr, cell.surface, 0, 0);
            cairo_mask_surface(rim.cr, within.surface, 0, 0);
            rim.Flush();
            p = rim.Pixels();
            for (int y = 0; y < rim.h; ++y)
                for (int x = d.widths[i]; x < rim.w; ++x) p[y * st + x] = 0;
            rim.Flush();
            strip.Paste(rim, i * d.cellW, 0);
            break;
        }
    }
    for (const char* p : d.paths) ctx.Png(strip, p);
}

void Digits(std::vector<Recipe>& out) {
    static const DigitDesc kStrips[] = {
        {{"gfx/fonts/cyfry1.png"}, 16, 24, {12, 12, 12, 12, 12, 12, 12, 12, 12, 12}, 21, CS_WHITE},
        {{"gfx/fonts/level.png"}, 16, 21, {12, 7, 12, 12, 12, 12, 12, 12, 12, 12}, 18, CS_WHITE},
        // Two names that are one file on a case-insensitive disk: the same bytes.
        {{"gfx/fonts/CYFRY2.png", "gfx/fonts/cyfry2.png"}, 32, 32, {22, 10, 19, 19, 19, 19, 18, 16, 19, 19}, 28,
         CS_GOLD},
    };
    for (const DigitDesc& d : kStrips) {
        Recipe r;
        r.name = d.paths[0];
        for (const char* p : d.paths) r.outputs.push_back(p);
        r.make = [&d](Context& ctx) { d.style == CS_GOLD ? CaptionDigitStrip(d, ctx) : DigitStrip(d, ctx); };
        out.push_back(std::move(r));
    }
}

void All(std::vector<Recipe>& out) {
    TrueType(out);
    Sheets(out);
    Digits(out);
}

}  // namespace

QAB_RECIPES(All);

}  // namespace qab
