// Shared pieces of the game's art: the rune colour classes, gems and stones,
// painted landscapes, buttons, plaques and frames.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "paint.h"

namespace qab {

// ---- rune colour classes ---------------------------------------------------------
// One gem colour, cut and rune glyph per colour class. The rune pictures, the
// sphere balls and symbols and the bosses all read this table, so a colour
// looks the same everywhere.
struct RuneClass {
    int id;            // colour class 1..15
    const char* name;  // used in file names
    RGB hue;
    uint32_t glyph;    // code point in the Runic block
    int shape;         // gem cut, see GemPath
};
constexpr int kRuneClasses = 15;
const RuneClass& RuneOf(int colourClass);
// The sphere pictures are numbered by a fixed table: ball number of a class.
int BallNumberOf(int colourClass);

std::string Utf8(uint32_t cp);

// Gem outline of the given cut centred on (cx, cy), radius r.
void GemPath(cairo_t* cr, int shape, double cx, double cy, double r);
// A rune gem filling the square (x, y, size).
void DrawGem(Canvas& c, double x, double y, double size, const RuneClass& rc, uint32_t seed);
// While set, told of each rune painted awake as a gem (by DrawGem, or by a
// hand that paints its own small one): its colour class, its middle and
// radius in device pixels. The story listing reads it to hold which runes a
// picture shows free.
using RuneGemProbe = std::function<void(int cls, double x, double y, double r)>;
void SetRuneGemProbe(RuneGemProbe probe);
// Tells the probe, if set, of a gem centred on (cx, cy) of radius r in cr's
// user space.
void NoteRuneGem(cairo_t* cr, int cls, double cx, double cy, double r);
// A petrified rune: a grey cobble tinted by the class, with its glyph carved.
// rc == nullptr draws the plain rock that no colour owns.
void DrawStone(Canvas& c, double x, double y, double size, const RuneClass* rc, uint32_t seed);
// The glyph's outline centred on (cx, cy), at `px` pixels per em.
void GlyphPath(cairo_t* cr, FontId f, uint32_t cp, double px, double cx, double cy);
// The rune circle the menus' cloth and the gallery's glass carry: 24 runes
// round (cx, cy) at radius r, each `px` per em and turned to face the
// middle, filled in one colour.
void RuneRing(cairo_t* cr, double cx, double cy, double r, double px, RGB colour, double alpha);
// A carved (engraved) glyph: dark groove, light lower edge.
void CarveGlyph(cairo_t* cr, FontId f, uint32_t cp, double px, double cx, double cy, RGB groove, double depth);

// ---- scenes -----------------------------------------------------------------------
struct Scene {
    RGB skyTop, skyHorizon;
    RGB hillFar, hillNear;
    double horizon = 0.62;     // fraction of the height
    double moonX = 0.75, moonY = 0.2, moonR = 38;  // moonR 0: no moon
    bool stars = true;
    bool castle = true;
    double castleX = 0.3;
    bool forest = true;
    bool water = false;
    bool mist = true;
    int ridges = 3;
    // Landmarks on the middle ground (0: none).
    int menhirs = 0;      // standing stones with glowing runes
    bool tower = false;   // a lone tower with a lit window
    int houses = 0;       // a village with warm windows
    double landmarkX = 0.7;
};
// A painted night landscape filling the canvas.
void PaintLandscape(Canvas& c, const Scene& s, uint32_t seed);
Scene SceneVariant(int n);  // a family of related scenes
// Two-digit, zero-padded number, as the numbered picture names use it.
std::string Two(int n);
// Word-wrapped text; returns the y below the last line.
double Paragraph(Canvas& c, FontId f, double px, double x, double y, double width, const std::string& text, RGB color,
                 bool centred, double alpha = 1.0);
// A smooth curve through every point (Catmull-Rom): `perSpan` points from
// each point up to the next, or about one a pixel (at least two) when 0;
// the last point closes it.
std::vector<std::pair<double, double>> CurveThrough(const std::vector<std::pair<double, double>>& p, int perSpan);
// An axis-aligned ellipse added to the path as a closed sub-path.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// Night-blue veil over a whole picture, so panels and text stand out on it.
void Darken(Canvas& c, double a);
// The small letters of the bitmap alphabets: a dark rim round the glyphs and
// a body shading from its first colour at the cap height to its last at the
// baseline.
struct LetteringInk {
    RGB rim;
    double rimAlpha;
    std::vector<std::pair<double, RGB>> body;  // (place from cap height to baseline, colour)
};
// Cream, lighter at the top; gold, deeper toward the baseline, as the menu's
// gold words are, so they read warm on the night-blue panels.
extern const LetteringInk kCreamInk, kGoldInk;
// The current path (text set on `baseline` at `px`) drawn in `ink`; the path
// is used up.
void Lettering(cairo_t* cr, double px, double baseline, double outline, const LetteringInk& ink);

// ---- widgets -----------------------------------------------------------------------
// The size, at most `px`, at which `text` sits on a plank's face (faceW by
// faceH, inside its rim) with a margin of bare face all round it.
double PlankWordSize(FontId f, double px, const std::string& text, double faceW, double faceH);
// The size, at most `px`, of the word on a plaque w by h (as Plaque sets it).
double PlaqueWordSize(FontId f, double px, const std::string& text, double w, double h);
// A wooden plaque with gold rim and a caption (buttons, labels).
void Plaque(Canvas& c, double x, double y, double w, double h, const std::string& text, FontId f, double px,
            bool lit, uint32_t seed);
// A flat parchment button (used on parchment panels): only the caption, with an
// optional glow behind it.
void InkButton(Canvas& c, double x, double y, double w, double h, const std::string& text, FontId f, double px,
               bool lit);
// An ornate gold frame band around the rectangle's inside edge.
void GoldFrame(Canvas& c, double x, double y, double w, double h, double band, double r);
// A rounded night-blue glass panel with gold rim. `inlay`, when given, paints
// on the bare velvet (clipped to it) before the grain, rules and runes, so
// whatever it draws reads as woven into the cloth, under the gold.
// `footIn`, when given, sets the inner rule's inset along the foot alone,
// lower than along the other sides, for a panel whose pages write close to
// its foot: the foot then has no band of runes.
void NightPanel(Canvas& c, double x, double y, double w, double h, double r, uint32_t seed,
                const std::function<void(cairo_t*)>& inlay = nullptr, double footIn = -1);
// The inset of NightPanel's inner rule from the panel's sides.
double NightPanelRuleInset(double w, double h);
// Parchment sheet with burnt, slightly irregular edges.
void ParchmentSheet(Canvas& c, double x, double y, double w, double h, uint32_t seed);
// Fills the current path with the light-to-deep gold ramp from (x0, y0) to (x1, y1).
void GoldGradientFill(cairo_t* cr, double x0, double y0, double x1, double y1);
// A gold stud or rivet.
void Stud(cairo_t* cr, double cx, double cy, double r);
// A length of the panels' hanging rope, 5 px thick, centred on x = cx
// from y0 down to y1, its twist cut off square at both ends.
void RopeSegment(cairo_t* cr, double cx, double y0, double y1);
// A stud in each corner of a panel, left column first.
void CornerStuds(cairo_t* cr, double left, double right, double top, double bottom, double r);
// One damask flower added to the path: a lozenge of four leaves round a
// bud, a seed dot in each diagonal; about 34 * s across.
void DamaskMotif(cairo_t* cr, double x, double y, double s);

}  // namespace qab
