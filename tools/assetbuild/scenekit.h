// Painted scenes built from a library of elements: a sky for the time of day,
// a terrain, weather, and placed things (houses, trees, figures, creatures,
// runes). One SceneDesc describes a picture; PaintScene paints it at any size.
//
// Coordinates: an element's (x, y) is where it stands on the ground, as a
// fraction of the canvas width and height; `scale` 1 is its natural size on
// an 800x600 picture (a cottage is about 70 px wide, a figure about 60 px
// tall) and grows with the canvas width. Elements are painted in the order
// given, so list far things first. Things standing high up (near the
// horizon) take on the sky's haze automatically.
//
// Index: sky, terrain, weather · elements · scene · painting
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "paint.h"

namespace qab {
namespace scene {

// ---- sky, terrain, weather ---------------------------------------------------------
enum class Sky {
    Dawn,    // rose and gold, low sun
    Day,     // clear blue, high sun
    Dusk,    // orange to violet, low sun
    Night,   // deep blue, moon and stars
    Violet,  // purple dusk with early stars
    Ember,   // dark red, smoke and glow (volcano)
    Deep,    // blue-green, under water light
    Winter,  // pale grey-blue overcast
    Storm,   // heavy grey-green overcast, no sun
};

enum class Terrain {
    Hills,      // green rolling hills
    Fields,     // golden fields in strips
    Coast,      // land on the left, sea to the right, cliffs
    Mountains,  // high peaks with snow caps
    Forest,     // tree-covered hills
    Marsh,      // pools and reeds
    Steppe,     // wide flat grassland
    Volcano,    // dark rock, a glowing cone and lava rivers
    Snow,       // snowy hills and a frozen river
    Flooded,    // still water over a stone floor
    Garden,     // lawn, paths and hedges
    Ruins,      // broken paving and rubble
};

enum class Weather { None, Snow, Rain, Mist, Leaves, Sparkle, Starfall, Embers, Bubbles };

// ---- elements ----------------------------------------------------------------------
enum class Kind {
    // Buildings and structures.
    Cottage, Mill, Windmill, Tower, Castle, Bridge, Boat, Lighthouse, Arch, Ruin, Gate,
    Observatory, HourglassTower, Boardwalk, Haystack, Fence, Wagon, Well,
    // Plants and ground things.
    TreeRound, TreePine, TreeWillow, TreeDead, TreeCrystal, Bush, Reeds, Rock, Flowers,
    // Figures and creatures.
    Apprentice,  // young, with a satchel
    Keeper,      // old rune-keeper, staff and beard
    Villager,    // variant picks the clothes
    Bird, Fox, Deer, Golem,
    Sheep,       // variant 1 lies asleep
    // Small things and magic.
    Banner, Lantern, Bookshelf, Book, RuneGem, RuneStone, Hourglass, Bunting,
};

// How a figure (Apprentice, Keeper, Villager) stands and what its hands do,
// so a picture can have it act out its page. The figure faces its own right
// (the canvas right unless flipped). Arm angles are radians from hanging
// straight down, growing towards the way the figure faces: pi/2 reaches
// straight ahead, pi straight up, negative angles swing behind it. Each arm
// has its shoulder (upper arm) and elbow (forearm) angle.
// Mask: a broken stone face, held up in the hand.
enum class Hold { None, Rune, Lantern, Book, Letter, Staff, Point, Open, Mask };
enum class Mood { Calm, Smile, Laugh, Sad, Asleep, Wonder, Stern, Tired };
struct Pose {
    bool set = false;       // false: the kind's own stance for its variant
    double turn = 0.35;     // 0 faces the viewer, 1 in profile towards its right
    double tilt = 0;        // head nod, radians; + bows towards its right
    double lean = 0;        // the body's lean from the hips, radians; + forwards
    double backUpper = 0.1, backFore = 0.3;   // the far arm
    double frontUpper = 0.1, frontFore = 0.3; // the near arm
    Hold backHold = Hold::None, frontHold = Hold::None;
    Mood mood = Mood::Calm;
    bool kneel = false;     // down on one knee
    bool sit = false;       // sitting on the ground, legs out in front
    int rune = 0;           // colour class of a held rune; 0: the figure's own
};

struct Element {
    Kind kind = Kind::Cottage;
    double x = 0.5, y = 0.7;  // ground point, fractions of the canvas
    double scale = 1.0;
    int variant = 0;          // shape or colour variant; for runes the colour class 1..15
    bool flip = false;        // mirrored left-right
    double haze = -1;         // 0..1 blend towards the sky; < 0: from the height
    bool lit = true;          // windows, lanterns and gems glow
    Pose pose;                // figures only
    // Figures only: the picture means it to stand behind whatever painted
    // after it overlaps it (a wall it leans on, a bed of flowers it wades
    // in). Without it, a thing painted over a figure's body reads as a
    // block cutting it, and the art rules hold it so.
    bool behind = false;
};

// ---- scene -------------------------------------------------------------------------
struct SceneDesc {
    Sky sky = Sky::Night;
    Terrain terrain = Terrain::Hills;
    Weather weather = Weather::None;
    bool autumn = false;      // trees and fields in red and gold
    double horizon = 0.58;    // fraction of the height
    double sunX = 0.75, sunY = 0.22;  // sun or moon; sunY < 0: none
    int clouds = 6;
    double wind = 0;          // leans clouds, rain and flags (-1..1)
    // Under water: the light falls from one high window this far across (a
    // fraction of the width, the window itself above the picture), its
    // shafts fanning out from it. < 0: shafts scattered at random.
    double shaftX = -1;
    // Volcano: the terrain pours its own lava down the cone and across the
    // ground; false leaves both to a picture that lays its lava by hand
    // around what stands there.
    bool lava = true;
    // Volcano: its crater glows and smokes; false: its fires have gone cold.
    bool fires = true;
    // People's skin keeps its own warmth under a cold light (night, deep
    // water, winter): the light darkens it but does not turn it grey-blue,
    // as a painter keeps a face alive in a moonlit scene.
    bool warmSkin = false;
    // The picture is also cut into puzzle pieces, each dimmed once it is
    // home: its far land keeps its colour and its copses and hedgerows
    // instead of fading into the sky's haze, which on a dimmed piece reads
    // as a grey veil across it.
    bool clearDistance = false;
    // More colour in the sky's gradient than its light gives, 0 for none: a
    // pale grey-blue sky, cut into pieces, keeps its blue.
    double skyColour = 0;
    uint32_t seed = 1;
    std::vector<Element> elements;
};

// ---- painting ----------------------------------------------------------------------
// The whole picture: sky, terrain, elements, weather and a final light wash.
void PaintScene(Canvas& c, const SceneDesc& s);

// The steps, for pictures that put their own things between them.
void PaintSky(Canvas& c, const SceneDesc& s);
void PaintTerrain(Canvas& c, const SceneDesc& s);
void PaintElements(Canvas& c, const SceneDesc& s);
void PaintWeather(Canvas& c, const SceneDesc& s);
// The same, its falling leaves kept clear of the given spots (the faces and
// hands of the figures painted under them): a red leaf beside a hand reads
// as blood. The other leaves fall where they would without them.
struct Clearing {
    double x = 0, y = 0, r = 0;  // canvas pixels
};
void PaintWeather(Canvas& c, const SceneDesc& s, const std::vector<Clearing>& clear);

// The sun's or moon's disc on a canvas of w x h, where the sky paints it;
// false when the sky shows none.
struct Disc {
    double x = 0, y = 0, r = 0;
    bool moon = false;  // a night sky's moon, not the sun
};
bool SunDisc(const SceneDesc& s, double w, double h, Disc& out);

// One element on its own, lit by the scene's sky (e.g. a figure over a page).
void PaintElement(Canvas& c, const SceneDesc& s, const Element& e);

// The kind's name as the enum spells it, for listings and messages.
const char* KindName(Kind k);

// Where figures and their faces end up, for the listings the tests read:
// while a probe is set, every figure tells it when it starts and, once it
// is painted, its head's middle and radius in canvas pixels. Pictures paint
// as before when none is set.
struct FigureProbe {
    std::function<void()> begins;
    std::function<void(double x, double y, double r)> done;
};
void SetFigureProbe(FigureProbe probe);
void NoteFigureBegins();
// The figure just painted, its head at (x, y) of radius r in the current user space.
void NoteFace(cairo_t* cr, double x, double y, double r);

// Where the sky's shafts of light fall, for the listings the tests read:
// while set, each shaft the sky paints is told as its left and right edge
// where they cross the top (y0) and the foot (y1) of the canvas, in pixels.
using ShaftProbe = std::function<void(double y0, double left0, double right0, double y1, double left1, double right1)>;
void SetShaftProbe(ShaftProbe probe);

// Where a coast's land meets its shore, for the listings the tests read:
// while set, the coast tells the edge of the grass from the horizon down to
// the foot of the canvas, as points in pixels.
using ShoreProbe = std::function<void(const std::vector<std::pair<double, double>>& landEdge)>;
void SetShoreProbe(ShoreProbe probe);

// Where open water lies, for the listings the tests read: while set, a
// coast or a drowned land tells the left edge of its water from the horizon
// down, as points in pixels; the water runs from there to the right edge.
using WaterProbe = std::function<void(const std::vector<std::pair<double, double>>& waterEdge)>;
void SetWaterProbe(WaterProbe probe);

// Where one may stand over water (a boat's hull, a jetty's boards), for the
// listings the tests read: while set, each tells its box in pixels.
using DeckProbe = std::function<void(double x0, double y0, double x1, double y1)>;
void SetDeckProbe(DeckProbe probe);

// Where a gem a figure carries burns (the keeper's staff), for the listings
// the tests read: while set, each tells its middle and radius in pixels.
using GemProbe = std::function<void(double x, double y, double r)>;
void SetGemProbe(GemProbe probe);

// The edge of each spiky fringe over a brow, for the listings the tests
// read: while set, each tells its points from temple to temple in
// hundredths of the head's radius, from the middle of the face between
// the eyes (x) and the head's middle (y), up negative.
using FringeProbe = std::function<void(const std::vector<std::pair<double, double>>& edge)>;
void SetFringeProbe(FringeProbe probe);

// Where lava runs, for the listings the tests read: while set, every course
// of lava tells its middle line as points in pixels and the width its glow
// spreads over. Pictures laying lava by hand tell theirs through NoteLava.
using LavaProbe = std::function<void(const std::vector<std::pair<double, double>>& course, double width)>;
void SetLavaProbe(LavaProbe probe);

// Where each hand of a posed figure is drawn, and each falling leaf the
// weather paints, for the listings the tests read: while set, each tells
// its middle and radius (a leaf its half length) in canvas pixels. Set on
// one thread, they hear only what that thread paints.
using SpotProbe = std::function<void(double x, double y, double r)>;
void SetHandProbe(SpotProbe probe);
void SetLeafProbe(SpotProbe probe);
// Each lantern held in a hand: the peak of its cap and its half width.
void SetLanternProbe(SpotProbe probe);
// Each arm of a posed figure as it is painted, so a listing can catch what
// its sleeve and its hand put down: told as the sleeve begins (the upper
// arm, then the forearm), as its cuff begins, as its hand begins, and once
// the hand is down (before what it holds) with its elbow and wrist in
// canvas pixels. Its hand is told to the hand probe in the same order. And
// the figure's head, as it begins and once it is down (the far arm is
// painted before it, the near one after).
struct ArmProbe {
    std::function<void()> sleeve, hand, head, headDone;
    std::function<void(double ex, double ey, double wx, double wy)> done;
};
void SetArmProbe(ArmProbe probe);
void NoteLava(const std::vector<std::pair<double, double>>& course, double width);

// Where figures meet the ground, for the listings the tests read: while
// set, each boot (or a robe's hem where no boot shows) tells its box in
// pixels, and each knee set down on the ground tells its lowest point and
// the y of the ground the figure stands on there. Pictures drawing their
// own figures tell theirs through NoteFoot and NoteKnee, in user space.
using FootProbe = std::function<void(double x0, double y0, double x1, double y1)>;
using KneeProbe = std::function<void(double x, double y, double ground)>;
void SetFootProbe(FootProbe probe);
void SetKneeProbe(KneeProbe probe);
void NoteFoot(cairo_t* cr, double x0, double y0, double x1, double y1);
void NoteKnee(cairo_t* cr, double x, double y, double groundY);
// Whether the cloth whose path is current (not yet filled) holds the knee
// last noted: any pixel from the knee's lowest point up three rows and two
// columns either side lies inside it. Told to its probe, so the knee's
// place is checked against the figure's own shape and not against pixels
// that may match the ground behind.
using KneeClothProbe = std::function<void(bool held)>;
void SetKneeClothProbe(KneeClothProbe probe);
void NoteKneeCloth(cairo_t* cr);
// Where a marsh's pools lie and where its grass grows, for the listings the
// tests read: while set, each pool tells its middle and its two radii (an
// ellipse) and the body of water it is painted in (the index of that body's
// first pool), and each tuft of grass its root and height, in pixels.
using PoolProbe = std::function<void(double x, double y, double rx, double ry, int body)>;
void SetPoolProbe(PoolProbe probe);
// The water of each body of a marsh joined from more than one pool, whose
// lobes melt into each other, for the listings the tests read: while set,
// each tells its index and the pixels it covers, row by row as
// "y,x0,x1,x0,x1;y,..." (x1 past the run's end).
using BodyProbe = std::function<void(int body, const std::string& runs)>;
void SetBodyProbe(BodyProbe probe);
// Where a water mill's wheel turns, for the listings the tests read: while
// set, each wheel tells its middle and radius in pixels.
using WheelProbe = std::function<void(double x, double y, double r)>;
void SetWheelProbe(WheelProbe probe);
void SetTuftProbe(SpotProbe probe);
// Where a thing standing in a marsh's pool meets the water (a trunk, a
// post, a clump of reeds): while set, each foot tells the middle of its
// ripples and how far they spread, in pixels.
void SetWadeProbe(SpotProbe probe);
// Where each thing standing on the ground meets it (a trunk's or stems'
// foot, each post of a walkway or a fence), for the listings the tests
// read: while set, each foot tells its middle and half width in pixels.
void SetStandProbe(SpotProbe probe);
// Pictures painting their own such things tell theirs the same ways.
void NoteWade(double x, double y, double r);
void NoteStand(double x, double y, double hw);
// Each thing the library lays or stands low on the ground, where a figure's
// boot might meet it (a rock, a bush, a fence, flowers, reeds, a rune
// stone, a haystack, a well, and the terrain's own pebbles), for the
// listings the tests read: while set, each tells its kind and its box
// (left, top, right, foot) in pixels.
using LyingProbe = std::function<void(const char* kind, double x0, double y0, double x1, double y1)>;
void SetLyingProbe(LyingProbe probe);
// The boots (boxes in pixels, as the foot probe tells them) of the figures
// a picture stands on the terrain painted next: while set, the terrain's
// pebbles are moved aside off them. Set on one thread.
void SetSoles(std::vector<std::array<double, 4>> boxes);

// The y (fraction of the height) to give an Element standing at fraction x:
// depth 0 is on the skyline of the nearest ground, 1 the bottom edge.
double GroundAt(const SceneDesc& s, double x, double depth = 0);
// The same in pixels of canvas c, at canvas x in pixels, depth 0.
double GroundY(const Canvas& c, const SceneDesc& s, double x);

}  // namespace scene
}  // namespace qab
