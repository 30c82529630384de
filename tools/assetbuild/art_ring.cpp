// The ring game: its background, ring and the runes it deals.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "artkit.h"
#include "builder.h"

namespace qab {
namespace {
// The twenty runes the ring deals. Picked by hand from the Runic block: each
// tall, with enough strokes to read at slip size, and none sharing its frame
// with another (the plain vertical-stem family all look alike at a glance);
// the block's dots and short strokes read as punctuation and stay out.
constexpr uint32_t kRingGlyphs[20] = {0x16A1, 0x16A5, 0x16A7, 0x16B1, 0x16B7, 0x16BA, 0x16C3,
                                      0x16C7, 0x16C8, 0x16C9, 0x16CB, 0x16D4, 0x16DC, 0x16DE,
                                      0x16DF, 0x16E4, 0x16E6, 0x16E8, 0x16E9, 0x16F0};

void Ring(std::vector<Recipe>& out) {
    out.push_back(Picture("gfx/ring-game/game-ring3.jpg", [](Context& ctx) {
        Canvas c(800, 600);
        Scene s = SceneVariant(4);
        s.moonX = 0.5;
        s.moonY = 0.43;
        s.moonR = 0;
        // Its lone tower would stand half behind a slip pillar: a dark sliver.
        s.tower = false;
        PaintLandscape(c, s, ctx.seed);
        Darken(c, 0.35);
        cairo_t* cr = c.cr;
        RadialGlow(cr, 400, 260, 220, Hex(0x6a5ad0), 0.45);
        // Slip columns: four stone pillars behind the slips, snug round
        // them (a slip spans 52 px) so the tally's scroll rolls, between
        // the inner two, keep clear of their gold rims.
        for (double x : {110.0, 210.0, 589.0, 689.0}) {
            RoundRect(cr, x - 28, 60, 56, 470, 10);
            cairo_pattern_t* g = cairo_pattern_create_linear(x - 28, 0, x + 28, 0);
            AddStop(g, 0, Hex(0x22203a));
            AddStop(g, 0.5, Hex(0x3a3656));
            AddStop(g, 1, Hex(0x18162a));
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            GoldFrame(c, x - 28, 60, 56, 470, 3, 10);
        }
        // Score plate at the top.
        RoundRect(cr, 332, 2, 132, 32, 8);
        SetColor(cr, Hex(0x0a0a18));
        cairo_fill(cr);
        GoldFrame(c, 332, 2, 132, 32, 3, 8);
        // The progress bar's track, its whole length (130 from x 335, the
        // bar's 14 rows from y 523) drawn as an empty glass tube, so the
        // player sees how far the bar has to go before it fills. The tally
        // draws this ground too, its scroll's lower roll resting just above
        // the track: a gilt trough there read as a stub of the scroll, so the
        // tube is dark glass in a cold steel rim, nothing of the scroll's gold.
        {
            constexpr double kX = 335, kY = 523, kLen = 130, kRows = 14;
            RoundRect(cr, kX - 1.5, kY - 1.5, kLen + 3, kRows + 3, 5);
            cairo_pattern_t* g = cairo_pattern_create_linear(0, kY, 0, kY + kRows);
            AddStop(g, 0, Hex(0x05060e));
            AddStop(g, 0.6, Hex(0x0c1024));
            AddStop(g, 1, Hex(0x1a2040));
            cairo_set_source(cr, g);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(g);
            SetColor(cr, Hex(0x8c9cc4));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            // The glass's sheen under its upper rim.
            cairo_rectangle(cr, kX + 4, kY + 1.5, kLen - 8, 1.2);
            SetColor(cr, Hex(0xb8c8ec), 0.35);
            cairo_fill(cr);
        }
        c.Opaque({0, 0, 0});
        ctx.Jpeg(c, "gfx/ring-game/game-ring3.jpg", 90);
    }));
    // The magic ring, scaled from 5.5x down to 1x with nearest filtering:
    // the edges are anti-aliased in the picture itself.
    out.push_back(Picture("gfx/ring-game/ring0000.png", [](Context& ctx) {
        Canvas c(280, 280);
        cairo_t* cr = c.cr;
        double cx = 140, cy = 140;
        RadialGlow(cr, cx, cy, 140, Hex(0x8a70ff), 0.35);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_arc(cr, cx, cy, 128, 0, 2 * M_PI);
        cairo_arc(cr, cx, cy, 76, 0, 2 * M_PI);
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 76, cx, cy, 128);
        AddStop(g, 0, pal::goldDeep);
        AddStop(g, 0.3, pal::goldLight);
        AddStop(g, 0.6, pal::gold);
        AddStop(g, 1, pal::goldDeep);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        // The six spell medallions sit on the band every 60 degrees from
        // its right; the runes stand in pairs between them, 22.5 degrees
        // off each, so a medallion never lies half over one.
        for (int i = 0; i < 12; ++i) {
            double a = (i / 2 * 60 + (i % 2 ? 37.5 : 22.5)) * M_PI / 180;
            cairo_new_path(cr);
            GlyphPath(cr, F_RUNIC, 0x16A0 + i * 6, 17, cx + std::cos(a) * 102, cy + std::sin(a) * 102);
            SetColor(cr, Hex(0x4a2a06), 0.85);
            cairo_fill(cr);
        }
        // The centre ball holding the rune to click.
        cairo_arc(cr, cx, cy + 5, 46, 0, 2 * M_PI);
        g = cairo_pattern_create_radial(cx - 14, cy - 10, 4, cx, cy + 5, 46);
        AddStop(g, 0, Hex(0x6a6ae0), 0.8);
        AddStop(g, 1, Hex(0x0a0a30), 0.9);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_set_line_width(cr, 2);
        cairo_arc(cr, cx, cy, 128, 0, 2 * M_PI);
        SetColor(cr, Hex(0x3a2206));
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, 76, 0, 2 * M_PI);
        cairo_stroke(cr);
        ctx.Png(c, "gfx/ring-game/ring0000.png");
    }));
    out.push_back(Picture("gfx/ring-game/wahadlo-c.png", [](Context& ctx) {
        Canvas c(40, 180);
        cairo_t* cr = c.cr;
        // The picture hangs 72 pixels below the pivot, which stands 3 to
        // the right of the ring's centre, inside the ring's hole (radius
        // 76, its dark rim to 77): the string starts far enough down that
        // the band hides its top at any swing, never in the hole.
        cairo_rectangle(cr, 18.5, 12, 3, 130);
        SetColor(cr, pal::goldDeep);
        cairo_fill(cr);
        // The pin the rod seems to hang from, where it comes out under the
        // band's outer rim (128 from the centre): the intro's diagram shows
        // the pendulum swinging on it, and a bare rod sliding out from under
        // the gold looked unfastened. Its top tucks under the rim, and it
        // swings with the rod, so it stays on the rim at any angle.
        cairo_arc(cr, 20, 132 - 72, 5.5, 0, 2 * M_PI);
        SetColor(cr, pal::gold);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.6);
        SetColor(cr, Hex(0x3a2206));
        cairo_stroke(cr);
        cairo_arc(cr, 18.6, 132 - 72 - 1.6, 1.8, 0, 2 * M_PI);
        SetColor(cr, pal::goldLight, 0.8);
        cairo_fill(cr);
        cairo_arc(cr, 20, 158, 18, 0, 2 * M_PI);
        cairo_pattern_t* g = cairo_pattern_create_radial(14, 152, 2, 20, 158, 18);
        AddStop(g, 0, pal::goldLight);
        AddStop(g, 0.6, pal::gold);
        AddStop(g, 1, pal::goldDeep);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        RuneClass rc = RuneOf(5);
        DrawGem(c, 11, 149, 18, rc, 1);
        ctx.Png(c, "gfx/ring-game/wahadlo-c.png");
    }));
    out.push_back(Picture("gfx/ring-game/papirus1.png", [](Context& ctx) {
        Canvas c(52, 62);
        ParchmentSheet(c, 3, 3, 46, 56, ctx.seed);
        c.Shadow(1, 2, 2, {0, 0, 0}, 0.5);
        ctx.Png(c, "gfx/ring-game/papirus1.png");
    }));
    out.push_back(Picture("gfx/ring-game/switelko.png", [](Context& ctx) {
        Canvas c(60, 70);
        // Amber, not cream: drawn at 0.6 over a parchment slip, a pale glow
        // would not tell the player which slip the pointer is on.
        OvalGlow(c.cr, 30, 35, 30, 70.0 / 60.0, Hex(0xff9a20), 1.0);
        ctx.Png(c, "gfx/ring-game/switelko.png");
    }));
    // Twenty ring runes: inked on slips, and glowing in the centre ball.
    // A slip's rune frame is laid with its pixel (15, 18) on the slip's
    // centre, so each rune is centred there, in the upper part of its tall
    // frame, and kept within 28 by 34 pixels: clear paper all round it
    // inside the torn edge, and none of it in the next rune's frame.
    out.push_back(Picture("gfx/ring-game/runy-papier.png", [](Context& ctx) {
        Canvas c(640, 64);
        for (int i = 0; i < 20; ++i) {
            const TextBox b = MeasureText(F_RUNIC, 40, Utf8(kRingGlyphs[i]));
            const double px = 40 * std::min({1.0, 28 / b.Width(), 34 / b.Height()});
            Canvas cell(32, 64);
            cairo_new_path(cell.cr);
            GlyphPath(cell.cr, F_RUNIC, kRingGlyphs[i], px, 15, 18);
            SetColor(cell.cr, Hex(0x3a1a06), 0.92);
            cairo_fill(cell.cr);
            c.Paste(cell, i * 32, 0);
        }
        ctx.Png(c, "gfx/ring-game/runy-papier.png");
    }));
    out.push_back(Picture("gfx/ring-game/runy-kula.png", [](Context& ctx) {
        Canvas c(1280, 64);
        for (int i = 0; i < 20; ++i) {
            Canvas cell(64, 64);
            cairo_new_path(cell.cr);
            GlyphPath(cell.cr, F_RUNIC, kRingGlyphs[i], 50, 32, 32);
            cairo_set_line_width(cell.cr, 2);
            SetColor(cell.cr, Hex(0x20104a), 0.9);
            cairo_stroke_preserve(cell.cr);
            SetColor(cell.cr, Hex(0xf4f0ff));
            cairo_fill(cell.cr);
            cell.Glow(5, Hex(0xa080ff), 0.8);
            c.Paste(cell, i * 64, 0);
        }
        ctx.Png(c, "gfx/ring-game/runy-kula.png");
    }));
    // The progress bar: a glass tube of green light in a gilt sleeve. The
    // game stretches this one column sideways to the bar's length, so every
    // row is one colour and the finish reads the same at any length: a
    // dark outer line and a lit gilt band top and foot (the foot's gilt in
    // shade), a bright sheen under the top rim and the light falling off
    // to a darker foot, as over a rounded tube.
    out.push_back(Picture("gfx/ring-game/bar.png", [](Context& ctx) {
        static constexpr uint32_t kRows[] = {
            0x4a300a, 0xf6d67a, 0xb08024,                                // top rim: edge, lit gilt, its inner shade
            0xdcfff2, 0x9cf2ca, 0x62dca8, 0x48c892, 0x3ab684, 0x2ea274,  // the tube, lit from above
            0x238a62, 0x166c4c,                                          // its shaded foot
            0xc8962e, 0x8a5a14, 0x3a2608,                                // foot rim: gilt in shade, edge
        };
        constexpr int kHeight = static_cast<int>(sizeof kRows / sizeof kRows[0]);
        Canvas c(1, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            cairo_rectangle(c.cr, 0, y, 1, 1);
            SetColor(c.cr, Hex(kRows[y]));
            cairo_fill(c.cr);
        }
        ctx.Png(c, "gfx/ring-game/bar.png");
    }));
}

}  // namespace

QAB_RECIPES(Ring);

}  // namespace qab
