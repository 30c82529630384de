// The quest map's picture measured against the map file the game reads:
// every marker stands on the painted road and the road runs on from one
// marker to the next; the stage vignettes, drawn over the markers, cover
// none of them, stay on the picture and above the title row's strip.
//
// Markers, stages and their pictures come from the built game folder through
// the game's own loader (the shipped map.tsc inside data/settings.bca).
//
// Index: fixture · road · the quest's end · the last levels · you are here ·
//        a level played · the road's end lit (and the end's goal) · vignettes ·
//        bottom strip
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "art_test_util.h"
#include "config/bca.h"
#include "config/tsc_file.h"
#include "map/map_core.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/testing.h"
#include "ui/font.h"

namespace pt = plat::testing;

namespace {

// The map picture paints a dark strip from here down for "level N of M" and
// the two buttons.
constexpr int kStripTop = 556;

struct Rgb {
    double r = 0, g = 0, b = 0;
};
double Distance(const Rgb& a, const Rgb& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// The mean colour of a 3x3 patch: one JPEG pixel can stray.
Rgb Patch(const plat::PixmapPtr& p, double cx, double cy) {
    Rgb sum;
    const int x0 = static_cast<int>(std::lround(cx)), y0 = static_cast<int>(std::lround(cy));
    for (int y = y0 - 1; y <= y0 + 1; ++y)
        for (int x = x0 - 1; x <= x0 + 1; ++x) {
            const uint32_t c = plat::ReadPixel(p, x, y);
            sum.r += (c >> 16) & 255;
            sum.g += (c >> 8) & 255;
            sum.b += c & 255;
        }
    return {sum.r / 9, sum.g / 9, sum.b / 9};
}

Rgb Median(std::vector<Rgb> v) {
    auto mid = [&](double Rgb::*ch) {
        std::vector<double> xs;
        for (const Rgb& c : v) xs.push_back(c.*ch);
        std::nth_element(xs.begin(), xs.begin() + static_cast<long>(xs.size() / 2), xs.end());
        return xs[xs.size() / 2];
    };
    return {mid(&Rgb::r), mid(&Rgb::g), mid(&Rgb::b)};
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

struct Rect {
    int x0, y0, x1, y1;  // inclusive
};

// ---- fixture -------------------------------------------------------------------------------
// The headless display in the built game folder, the map's pictures and the
// shipped map file read by the map itself.
class ArtMap : public InGameFolder {
protected:
    void SetUp() override {
        InGameFolder::SetUp();
        if (HasFatalFailure()) return;
        fonts[1] = CreateFont(std::string("gfx/fonts/small-letters3.png"), "abcdefghijklmnopqrstuvwxyz0123456789",
                              32.0f, 3);
        map = std::make_shared<TMapCore>();
        map->LoadPictures();
        const TTSCFilePtr file = CreateTSCFile();
        LoadTSCFileBB(file, TMapCore::kArchive, TMapCore::kMember);
        std::string missing;
        map->ReadLayout(file, missing);
        ASSERT_EQ(missing, "") << "the shipped map file";
        for (const TMapLevelPtr& m : *map->levels) markers_.push_back(m);
        std::sort(markers_.begin(), markers_.end(),
                  [](const TMapLevelPtr& a, const TMapLevelPtr& b) { return a->number < b->number; });
        ASSERT_GE(markers_.size(), 2u) << "the shipped map file has its markers";
        picture_ = plat::LoadPixmap("gfx/mapa/mapa.jpg");
        ASSERT_TRUE(picture_) << "gfx/mapa/mapa.jpg";
    }
    void TearDown() override {
        map.reset();
        fonts[1].reset();
        InGameFolder::TearDown();
    }

    // Where a marker's pictures cover the map (they are drawn by their centre).
    static Rect MarkerRect(const TMapLevelPtr& m) {
        const int w = std::max(plat::ImageWidth(m->normalImage), plat::ImageWidth(m->doneImage));
        const int h = std::max(plat::ImageHeight(m->normalImage), plat::ImageHeight(m->doneImage));
        const int x0 = static_cast<int>(std::floor(m->x - w / 2.0f));
        const int y0 = static_cast<int>(std::floor(m->y - h / 2.0f));
        return {x0, y0, x0 + w - 1, y0 + h - 1};
    }

    std::vector<TMapLevelPtr> markers_;
    plat::PixmapPtr picture_;
};

// ---- road ----------------------------------------------------------------------------------
// The road is one colour from the first marker to the last: under each
// marker and halfway to the next. A road that wanders off the markers puts
// some of those samples on fields, water or woods instead.
TEST_F(ArtMap, EveryMarkerAndEveryStretchBetweenTwoLiesOnTheRoad) {
    struct Sample {
        std::string what;
        Rgb colour;
    };
    std::vector<Sample> samples;
    for (size_t i = 0; i < markers_.size(); ++i) {
        const TMapLevelPtr& m = markers_[i];
        samples.push_back({"under level " + std::to_string(m->number), Patch(picture_, m->x, m->y)});
        if (i + 1 < markers_.size()) {
            const TMapLevelPtr& n = markers_[i + 1];
            samples.push_back({"between levels " + std::to_string(m->number) + " and " + std::to_string(n->number),
                               Patch(picture_, (m->x + n->x) / 2, (m->y + n->y) / 2)});
        }
    }
    std::vector<Rgb> colours;
    for (const Sample& s : samples) colours.push_back(s.colour);
    const Rgb road = Median(colours);
    int off = 0;
    for (const Sample& s : samples) {
        const double d = Distance(s.colour, road);
        if (d > 40) ++off;
        EXPECT_LE(d, 40) << s.what << " is not road (" << s.colour.r << "," << s.colour.g << "," << s.colour.b
                         << " against " << road.r << "," << road.g << "," << road.b << ")";
    }
    EXPECT_EQ(off, 0);

    // ... and that colour is the road's own: away from the marker line it is
    // rare, so the samples above cannot all pass on a map painted one tone.
    int far = 0, lookalike = 0;
    for (int y = 0; y < kStripTop; y += 2)
        for (int x = 0; x < 800; x += 2) {
            double nearest = 1e9;
            for (size_t i = 0; i + 1 < markers_.size(); ++i)
                nearest = std::min(nearest, SegmentDistance(x, y, markers_[i]->x, markers_[i]->y, markers_[i + 1]->x,
                                                            markers_[i + 1]->y));
            if (nearest < 30) continue;
            ++far;
            lookalike += Distance(Patch(picture_, x, y), road) <= 40;
        }
    ASSERT_GT(far, 0);
    EXPECT_LT(static_cast<double>(lookalike) / far, 0.02)
        << lookalike << " of " << far << " samples away from the road have the road's colour";
}

// The road's last marker is the quest's end, one past the quest's last
// level and in its last region: the map after the last level makes it the
// current marker, so that region lights and every other shows as passed.
// It stands on the painted road, which runs on to it from the last level.
TEST_F(ArtMap, TheRoadEndsAtTheQuestsEndInTheLastRegion) {
    const TTSCFilePtr seq = CreateTSCFile();
    ASSERT_EQ(LoadTSCFileBB(seq, "data/settings.bca", "sequencer.tsc"), 1);
    const int last = static_cast<int>(seq->GetNumberKey("Sequence", "LastLevel", 0));
    ASSERT_GT(last, 0);
    const TMapLevelPtr& end = markers_.back();
    const TMapLevelPtr& before = markers_[markers_.size() - 2];
    ASSERT_EQ(end->number, last + 1) << "the road's last marker";
    EXPECT_EQ(before->number, last);
    EXPECT_TRUE(end->kind >= 1 && end->kind <= 5) << "a kind the map draws: " << end->kind;
    int lastStage = 0;
    for (const TMapStagePtr& s : *map->stages) lastStage = std::max(lastStage, s->number);
    EXPECT_EQ(end->stage, lastStage);
    EXPECT_EQ(before->stage, lastStage);
    const Rect r = MarkerRect(end);
    EXPECT_TRUE(r.x0 >= 0 && r.x1 < 800 && r.y0 >= 0 && r.y1 < kStripTop) << "off the map or into the title row";
    // Its centre and the stretch from the last level are the road's colour,
    // the colour under the first levels' markers.
    std::vector<Rgb> road;
    for (size_t i = 0; i < 9; ++i) road.push_back(Patch(picture_, markers_[i]->x, markers_[i]->y));
    const Rgb tone = Median(road);
    EXPECT_LE(Distance(Patch(picture_, end->x, end->y), tone), 40) << "the end marker is off the road";
    EXPECT_LE(Distance(Patch(picture_, (end->x + before->x) / 2, (end->y + before->y) / 2), tone), 40)
        << "no road from the last level to the end";
}

// The quest's end is a place of its own on the map, not one more stop on the
// road: just outside its marker's picture a ring is painted round it (the
// road opening into a laurelled place), where round a level's marker there
// is only road and the land beside it. A sample counts as painted when it is
// neither the road's colour nor the land's thereabouts (the commonest colour
// further out).
TEST_F(ArtMap, TheQuestsEndIsAPlaceOfItsOwn) {
    std::vector<Rgb> under;
    for (size_t i = 0; i < 9; ++i) under.push_back(Patch(picture_, markers_[i]->x, markers_[i]->y));
    const Rgb road = Median(under);
    auto ring = [&](const TMapLevelPtr& m, double radius) {
        std::vector<Rgb> out;
        for (int k = 0; k < 48; ++k) {
            const double a = k * 2 * M_PI / 48, x = m->x + std::cos(a) * radius, y = m->y + std::sin(a) * radius;
            if (x >= 10 && x <= 789 && y >= 10 && y <= kStripTop - 10) out.push_back(Patch(picture_, x, y));
        }
        return out;
    };
    auto paintedShare = [&](const TMapLevelPtr& m) {
        const Rgb land = Median(ring(m, 70));
        // Just outside the marker's picture, which covers a square of its size.
        const Rect r = MarkerRect(m);
        const double radius = std::max(r.x1 - r.x0, r.y1 - r.y0) / 2.0 + 8;
        const std::vector<Rgb> near = ring(m, radius);
        int painted = 0;
        for (const Rgb& c : near) painted += Distance(c, road) > 40 && Distance(c, land) > 40;
        return near.empty() ? 0.0 : static_cast<double>(painted) / static_cast<double>(near.size());
    };
    const TMapLevelPtr& end = markers_.back();
    std::vector<double> levels;  // the levels of the end's region
    for (size_t i = 0; i + 1 < markers_.size(); ++i)
        if (markers_[i]->stage == end->stage) levels.push_back(paintedShare(markers_[i]));
    ASSERT_GE(levels.size(), 3u);
    std::nth_element(levels.begin(), levels.begin() + static_cast<long>(levels.size() / 2), levels.end());
    const double levelShare = levels[levels.size() / 2];
    EXPECT_GE(paintedShare(end), 0.5) << "no place painted round the quest's end";
    EXPECT_LT(levelShare, 0.5) << "the measure sees a painted place round a typical level too";
}

// ---- the last levels ------------------------------------------------------------------------
// How far a marker's ink (alpha from half) reaches from its centre along
// the unit direction (ux, uy), over both its pictures.
double Reach(const TMapLevelPtr& m, double ux, double uy) {
    double most = 0;
    for (const plat::ImagePtr& img : {m->normalImage, m->doneImage}) {
        const plat::PixmapPtr& p = img->frames.at(0);
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x)
                if ((plat::ReadPixel(p, x, y) >> 24) >= 128)
                    most = std::max(most, (x + 0.5 - p->width / 2.0) * ux + (y + 0.5 - p->height / 2.0) * uy + 0.5);
    }
    return most;
}

// The bare map between two neighbours' inked rims, along the line joining
// their centres.
double RimGap(const TMapLevelPtr& a, const TMapLevelPtr& b) {
    const double d = std::hypot(b->x - a->x, b->y - a->y), ux = (b->x - a->x) / d, uy = (b->y - a->y) / d;
    return d - Reach(a, ux, uy) - Reach(b, -ux, -uy);
}

// The last levels' markers, three bosses' shields wider and taller than a
// board's disc, stand with a stretch of road showing between each two: at
// the disc's own spacing of a pixel or so, shields read as one crowded
// clump. None of them reaches into the laurel painted round the quest's
// end: its leaves are the green in a ring round the end's place.
TEST_F(ArtMap, TheLastLevelsKeepTheRoadsSpacingAndClearTheLaurel) {
    constexpr size_t kLast = 3;
    constexpr double kShieldRoom = 4;  // px of road between two of them
    const size_t levels = markers_.size() - 1;  // the end is last
    ASSERT_GT(levels, kLast + 2);
    std::vector<double> rest;
    for (size_t i = 0; i + 1 < levels - kLast; ++i) rest.push_back(RimGap(markers_[i], markers_[i + 1]));
    std::nth_element(rest.begin(), rest.begin() + static_cast<long>(rest.size() / 2), rest.end());
    const double usual = rest[rest.size() / 2];
    EXPECT_GT(usual, 0) << "neighbours along the road stand apart";
    for (size_t i = levels - kLast - 1; i + 1 < levels; ++i) {
        const double gap = RimGap(markers_[i], markers_[i + 1]);
        EXPECT_GE(gap, std::max(kShieldRoom, usual)) << "levels " << markers_[i]->number << " and "
                                                     << markers_[i + 1]->number << ": " << gap
                                                     << " px apart, the road's usual " << usual;
    }

    const TMapLevelPtr& end = markers_.back();
    std::vector<std::pair<int, int>> laurel;
    for (int y = static_cast<int>(end->y) - 40; y <= end->y + 40; ++y)
        for (int x = static_cast<int>(end->x) - 40; x <= end->x + 40; ++x) {
            const double r = std::hypot(x - end->x, y - end->y);
            if (r < 20 || r > 40 || x < 0 || y < 0 || x >= 800 || y >= kStripTop) continue;
            const uint32_t c = plat::ReadPixel(picture_, x, y);
            const int red = (c >> 16) & 255, green = (c >> 8) & 255, blue = c & 255;
            if (green > red + 12 && green > blue + 12) laurel.push_back({x, y});
        }
    ASSERT_GT(laurel.size(), 100u) << "a laurel round the quest's end";
    for (size_t i = levels - kLast; i < levels; ++i) {
        const TMapLevelPtr& m = markers_[i];
        int touching = 0;
        for (const auto& [x, y] : laurel) {
            const double dx = x + 0.5 - m->x, dy = y + 0.5 - m->y, d = std::hypot(dx, dy);
            touching += d < 1 || d < Reach(m, dx / d, dy / d) + 2;
        }
        EXPECT_EQ(touching, 0) << "level " << m->number << "'s marker reaches into the laurel";
    }
}

// ---- you are here ----------------------------------------------------------------------------
// One frame of a marker as the map draws it, composed in software from the
// draws it records (the headless display paints nothing), over the map
// picture alone so no neighbour's colours count: the pictures at the drawn
// corners and alphas, laid over one another. `pictures`: the marker's two,
// then the highlights.
struct Shot {
    plat::PixmapPtr pixels;  // the square round the marker, kShotHalf each way
    float glowAlpha = 0;     // the alpha the highlight was drawn at; 0 for none
};
constexpr int kShotHalf = 48;

Shot Compose(const plat::PixmapPtr& background, const std::vector<plat::testing::DrawCall>& calls,
             const std::vector<plat::ImagePtr>& pictures, const TMapLevelPtr& m) {
    Shot shot;
    const int x0 = static_cast<int>(std::lround(m->x)) - kShotHalf, y0 = static_cast<int>(std::lround(m->y)) - kShotHalf;
    const int side = 2 * kShotHalf;
    std::vector<double> rgb(static_cast<size_t>(side * side * 3));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int bx = std::clamp(x0 + x, 0, 799), by = std::clamp(y0 + y, 0, 599);
            const uint32_t c = plat::ReadPixel(background, bx, by);
            double* o = &rgb[static_cast<size_t>((y * side + x) * 3)];
            o[0] = (c >> 16) & 255;
            o[1] = (c >> 8) & 255;
            o[2] = c & 255;
        }
    for (const plat::testing::DrawCall& call : calls) {
        EXPECT_EQ(call.kind, plat::testing::DrawCall::IMAGE);
        const auto img = std::find_if(pictures.begin(), pictures.end(),
                                      [&](const plat::ImagePtr& p) { return p && p.get() == call.image; });
        if (img == pictures.end() || call.xy.size() < 2) {
            ADD_FAILURE() << "a draw of a picture that is not the marker's";
            continue;
        }
        if (img - pictures.begin() >= 2) shot.glowAlpha = call.alpha;
        const plat::PixmapPtr& p = (*img)->frames.at(0);
        const int left = static_cast<int>(std::lround(call.xy[0])) - x0, top = static_cast<int>(std::lround(call.xy[1])) - y0;
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x) {
                const int tx = left + x, ty = top + y;
                if (tx < 0 || ty < 0 || tx >= side || ty >= side) continue;
                const uint32_t c = plat::ReadPixel(p, x, y);
                const double a = ((c >> 24) & 255) / 255.0 * call.alpha;
                double* o = &rgb[static_cast<size_t>((ty * side + tx) * 3)];
                o[0] = o[0] * (1 - a) + ((c >> 16) & 255) * a;
                o[1] = o[1] * (1 - a) + ((c >> 8) & 255) * a;
                o[2] = o[2] * (1 - a) + (c & 255) * a;
            }
    }
    shot.pixels = plat::CreatePixmap(side, side, plat::PF_RGBA, 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double* o = &rgb[static_cast<size_t>((y * side + x) * 3)];
            auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
            plat::WritePixel(shot.pixels, x, y, 0xFF000000u | byte(o[0]) << 16 | byte(o[1]) << 8 | byte(o[2]));
        }
    return shot;
}

// Gold, not the road's cream, a pale wash nor a red face: red strong, green
// a little below it, blue far below both.
bool IsGold(double r, double g, double b) { return r >= 170 && r - b >= 110 && g >= r * 0.55 && g <= r * 0.92; }

// What a look at one marker finds within rimTo of its centre: its face's
// middle, how bright it all is (the strongest channel: gold over the pale
// road lights it, a grey wash would not) and a band round its rim.
struct Seen {
    Rgb face;              // mean colour within faceRadius
    double bright = 0;     // mean of each pixel's strongest channel
    double goldShare = 0;  // share of warm gold pixels from rimFrom out
};
Seen Look(const plat::PixmapPtr& p, double faceRadius, double rimFrom, double rimTo) {
    Seen s;
    int faceN = 0, allN = 0, rimN = 0, gold = 0;
    for (int y = 0; y < 2 * kShotHalf; ++y)
        for (int x = 0; x < 2 * kShotHalf; ++x) {
            const double d = std::hypot(x + 0.5 - kShotHalf, y + 0.5 - kShotHalf);
            if (d > rimTo) continue;
            const uint32_t c = plat::ReadPixel(p, x, y);
            const double r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
            s.bright += std::max({r, g, b});
            ++allN;
            if (d < faceRadius) {
                s.face.r += r;
                s.face.g += g;
                s.face.b += b;
                ++faceN;
            }
            if (d >= rimFrom) {
                ++rimN;
                gold += IsGold(r, g, b);
            }
        }
    s.bright /= allN;
    s.face = {s.face.r / faceN, s.face.g / faceN, s.face.b / faceN};
    s.goldShare = static_cast<double>(gold) / rimN;
    return s;
}

// The current marker says "you are here" all through its pulse: at the
// pulse's faintest its highlight still rings it in gold and lights it above a
// level still to come, and at the pulse's strongest it leaves the marker's
// face as clear as a level to come, not washed pale. The quest's end, shown
// current once the quest is won, shines brighter than a boss still ahead.
TEST_F(ArtMap, TheCurrentMarkerShinesGoldAtEveryPointOfItsPulse) {
    struct Case {
        const char* what;
        TMapLevelPtr marker;
    };
    auto firstOfKind = [&](int kind) {
        for (size_t i = 0; i + 1 < markers_.size(); ++i)
            if (markers_[i]->kind == kind) return markers_[i];
        return TMapLevelPtr();
    };
    const std::vector<Case> cases = {{"a disc", firstOfKind(1)},
                                     {"a diamond", firstOfKind(3)},
                                     {"a boss's shield", firstOfKind(5)},
                                     {"the quest's end", markers_.back()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.marker);
        const TMapLevelPtr& m = c.marker;
        const std::vector<plat::ImagePtr> pictures = {m->normalImage, m->doneImage, map->highlightImages[0],
                                                      map->highlightImages[1], map->highlightImages[2]};
        // Two whole swings of the pulse, keeping each frame's draws.
        std::vector<std::vector<pt::DrawCall>> frames;
        for (int f = 0; f < 64; ++f) {
            pt::ClearDrawCalls();
            m->Draw(m->number, 1.0f);
            frames.push_back(pt::DrawCalls());
        }
        pt::ClearDrawCalls();
        m->Draw(m->number - 1, 1.0f);
        const Shot toCome = Compose(picture_, pt::DrawCalls(), pictures, m);
        ASSERT_EQ(toCome.glowAlpha, 0) << "a level still to come is drawn without the highlight";
        Shot faintest, strongest;
        faintest.glowAlpha = 2;
        for (const auto& calls : frames) {
            Shot s = Compose(picture_, calls, pictures, m);
            if (s.glowAlpha < faintest.glowAlpha) faintest = s;
            if (s.glowAlpha > strongest.glowAlpha) strongest = s;
        }
        ASSERT_LT(faintest.glowAlpha, 0.6f) << "the pulse reaches its low point";
        ASSERT_GT(strongest.glowAlpha, 0.9f) << "the pulse reaches its high point";

        const double half = plat::ImageWidth(m->normalImage) / 2.0;
        auto look = [&](const Shot& s) { return Look(s.pixels, half * 0.5, half * 0.8, half + 6); };
        const Seen ahead = look(toCome), low = look(faintest), high = look(strongest);
        EXPECT_GE(low.goldShare, ahead.goldShare + 0.25)
            << "at the pulse's faintest little gold rings the marker: " << low.goldShare << " against "
            << ahead.goldShare << " round a level to come";
        EXPECT_GE(low.bright, ahead.bright + 12)
            << "at the pulse's faintest the marker is hardly brighter than a level to come: " << low.bright
            << " against " << ahead.bright;
        EXPECT_LE(Distance(high.face, ahead.face), 24)
            << "at the pulse's strongest the highlight washes the marker's face: (" << high.face.r << ","
            << high.face.g << "," << high.face.b << ") against (" << ahead.face.r << "," << ahead.face.g << ","
            << ahead.face.b << ")";
    }
}

// ---- a level played --------------------------------------------------------------------
// Calls visit(r, g, b, luma) for each opaque pixel in the middle of a
// marker picture's face, clear of the rim's shading at a diamond's or
// shield's points.
template <class Visit>
void ForFaceMiddle(const plat::PixmapPtr& pic, Visit visit) {
    const int w = plat::PixmapWidth(pic), h = plat::PixmapHeight(pic);
    const double cx = w / 2.0, cy = h / 2.0, face = 0.45 * std::min(cx, cy);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > face) continue;
            const uint32_t c = plat::ReadPixel(pic, x, y);
            if ((c >> 24) < 200) continue;
            const double r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
            visit(r, g, b, 0.299 * r + 0.587 * g + 0.114 * b);
        }
}

// A played level's picture is one mark: the gem's face under a white tick.
// The not-done marker's carved rune must not show through it, or on every
// played stop a dark stub pokes out round the tick and reads as a smudge.
// Every played marker on the map is checked through the picture it draws.
TEST_F(ArtMap, APlayedLevelShowsOnlyItsTickOnAClearFace) {
    const std::array<std::pair<int, const char*>, 3> donePictures = {
        {{0, "gfx/mapa/k1.png"}, {2, "gfx/mapa/k2.png"}, {4, "gfx/mapa/k3.png"}}};
    std::vector<std::string> used;
    for (const TMapLevelPtr& m : markers_) {
        const char* path = nullptr;
        for (const auto& [row, p] : donePictures)
            if (m->doneImage == map->markerImages[row][1]) path = p;
        ASSERT_TRUE(path) << "level " << m->number << " draws a played picture of the map's own";
        if (std::find(used.begin(), used.end(), path) == used.end()) used.push_back(path);
    }
    for (const std::string& path : used) {
        SCOPED_TRACE(path);
        const plat::PixmapPtr pic = plat::LoadPixmap(path);
        ASSERT_TRUE(pic);
        int dark = 0, white = 0;
        ForFaceMiddle(pic, [&](double, double, double, double luma) {
            dark += luma < 110;
            white += luma > 230;
        });
        EXPECT_EQ(dark, 0) << "dark ink on the face round the tick";
        EXPECT_GE(white, 20) << "the white tick is drawn across the face";
    }
}

// ---- the road's end lit ------------------------------------------------------------------
// A highlight's alpha (of 255) that still shows gold over the map.
constexpr int kVisibleGlow = 48;

// Whether the picture drawn centred on (cx, cy) covers the map's pixel
// (x, y) with at least `least` alpha.
bool Inked(const plat::ImagePtr& img, double cx, double cy, int x, int y, int least) {
    const plat::PixmapPtr& p = img->frames.at(0);
    const int px = x - static_cast<int>(std::floor(cx - p->width / 2.0));
    const int py = y - static_cast<int>(std::floor(cy - p->height / 2.0));
    if (px < 0 || py < 0 || px >= p->width || py >= p->height) return false;
    return static_cast<int>(plat::ReadPixel(p, px, py) >> 24) >= least;
}

// The highlight the map itself picks and places for marker m drawn current.
plat::ImagePtr HighlightOf(const TMapCore& map, const TMapLevelPtr& m) {
    pt::ClearDrawCalls();
    m->Draw(m->number, 1.0f);
    for (const plat::ImagePtr& h : map.highlightImages)
        for (const pt::DrawCall& call : pt::DrawCalls())
            if (h && call.image == h.get()) return h;
    return nullptr;
}

// At the road's end the markers stand close: the last levels' shields and
// the quest's end. Whichever of them is current, its highlight (rays and
// halo at the pulse's strongest) stays off the other shields' pictures and
// off the sea band along the map's west edge; where it met them the end of
// the quest read as one gold smear running into the water.
TEST_F(ArtMap, TheHighlightAtTheRoadsEndClearsTheOtherShieldsAndTheSea) {
    constexpr size_t kLast = 4;  // three bosses' shields and the end
    ASSERT_GT(markers_.size(), kLast);
    // The sea band: row by row, the run of water (blue well above red) that
    // starts inside the map's dark edge.
    auto water = [&](int x, int y) {
        const Rgb c = Patch(picture_, x, y);
        return c.b >= c.r + 20;
    };
    std::vector<int> seaEdge(kStripTop, -1);  // the sea's last column
    for (int y = 1; y + 1 < kStripTop; ++y) {
        int x = 1;
        while (x < 16 && !water(x, y)) ++x;
        while (x < 120 && water(x, y)) seaEdge[static_cast<size_t>(y)] = x++;
    }
    for (int y : {400, 450, 500})
        ASSERT_GE(seaEdge[static_cast<size_t>(y)], 12) << "a sea band along the west edge, row " << y;
    for (size_t i = markers_.size() - kLast; i < markers_.size(); ++i) {
        const TMapLevelPtr& m = markers_[i];
        SCOPED_TRACE("level " + std::to_string(m->number) + " current");
        const plat::ImagePtr glow = HighlightOf(*map, m);
        ASSERT_TRUE(glow) << "the current marker is drawn with a highlight";
        const int half = std::max(plat::ImageWidth(glow), plat::ImageHeight(glow)) / 2 + 1;
        int sea = 0;
        std::vector<int> onShield(kLast, 0);
        for (int y = static_cast<int>(m->y) - half; y <= m->y + half; ++y)
            for (int x = static_cast<int>(m->x) - half; x <= m->x + half; ++x) {
                if (!Inked(glow, m->x, m->y, x, y, kVisibleGlow)) continue;
                if (y >= 0 && y < kStripTop && x <= seaEdge[static_cast<size_t>(y)]) ++sea;
                for (size_t j = markers_.size() - kLast; j < markers_.size(); ++j) {
                    const TMapLevelPtr& n = markers_[j];
                    if (j != i && (Inked(n->normalImage, n->x, n->y, x, y, 128) ||
                                   Inked(n->doneImage, n->x, n->y, x, y, 128)))
                        ++onShield[j - (markers_.size() - kLast)];
                }
            }
        EXPECT_EQ(sea, 0) << "pixels of the highlight over the sea band";
        for (size_t k = 0; k < kLast; ++k)
            EXPECT_EQ(onShield[k], 0) << "pixels of the highlight over level "
                                      << markers_[markers_.size() - kLast + k]->number << "'s marker";
    }
}

// The quest's end is the goal, not one more level. Its picture, shown while
// the end is still to come and, once the quest is won, as the current
// marker beside "Quest complete", carries a gold emblem on its face and no
// near-black carved rune: a rune there read as a level still to play. The
// red face and the emblem's bronze outline stay well above the carved
// groove's near-black. The victory glow round it, placed as the map draws
// it when the end is current, stays off every other stop's pictures.
TEST_F(ArtMap, TheQuestsEndShowsItsGoalAndItsGlowSparesEveryOtherStop) {
    const TMapLevelPtr& end = markers_.back();
    const plat::ImagePtr glow = HighlightOf(*map, end);
    ASSERT_TRUE(glow) << "the end drawn current has a highlight";
    bool faceDrawn = false;
    for (const pt::DrawCall& call : pt::DrawCalls()) faceDrawn |= call.image == end->normalImage.get();
    ASSERT_TRUE(faceDrawn) << "the end drawn current shows its own picture";

    int ink = 0, gold = 0;
    ForFaceMiddle(end->normalImage->frames.at(0), [&](double r, double g, double b, double luma) {
        ink += luma < 45;
        gold += IsGold(r, g, b);
    });
    EXPECT_EQ(ink, 0) << "near-black ink, a level's carved rune, on the end's face";
    EXPECT_GE(gold, 40) << "no gold emblem on the end's face";

    const int half = std::max(plat::ImageWidth(glow), plat::ImageHeight(glow)) / 2 + 1;
    for (const TMapLevelPtr& n : markers_) {
        if (n == end) continue;
        int over = 0;
        for (int y = static_cast<int>(end->y) - half; y <= end->y + half; ++y)
            for (int x = static_cast<int>(end->x) - half; x <= end->x + half; ++x)
                over += Inked(glow, end->x, end->y, x, y, kVisibleGlow) &&
                        (Inked(n->normalImage, n->x, n->y, x, y, 128) || Inked(n->doneImage, n->x, n->y, x, y, 128));
        EXPECT_EQ(over, 0) << "pixels of the end's glow over level " << n->number << "'s marker";
    }
}

// ---- vignettes -----------------------------------------------------------------------------
// Stage pictures are drawn after the markers, so any opaque pixel over a
// marker's rectangle would hide some of it; they must also stay on the
// picture, above the bottom strip, and clear of each other.
TEST_F(ArtMap, StageVignettesCoverNoMarkerAndStayOnTheMapAboveTheStrip) {
    ASSERT_EQ(map->stages->Count(), 13) << "one vignette per stage";
    std::vector<Rect> inked;
    for (const TMapStagePtr& s : *map->stages) {
        SCOPED_TRACE("stage " + std::to_string(s->number) + " " + s->imageName);
        const plat::PixmapPtr pic = plat::LoadPixmap(s->imageName);
        ASSERT_TRUE(pic);
        const int w = plat::PixmapWidth(pic), h = plat::PixmapHeight(pic);
        Rect ink{1 << 20, 1 << 20, -1, -1};
        int opaque = 0;
        std::vector<std::string> covered;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if ((plat::ReadPixel(pic, x, y) >> 24) <= 8) continue;
                ++opaque;
                const int mx = s->x + x, my = s->y + y;
                ink = {std::min(ink.x0, mx), std::min(ink.y0, my), std::max(ink.x1, mx), std::max(ink.y1, my)};
                for (const TMapLevelPtr& m : markers_) {
                    const Rect r = MarkerRect(m);
                    if (mx >= r.x0 && mx <= r.x1 && my >= r.y0 && my <= r.y1) {
                        const std::string name = "level " + std::to_string(m->number);
                        if (std::find(covered.begin(), covered.end(), name) == covered.end()) covered.push_back(name);
                    }
                }
            }
        // A blank picture would pass everything below.
        EXPECT_GT(opaque, w * h / 2) << "the vignette is mostly empty";
        for (const std::string& c : covered) ADD_FAILURE() << "covers the marker of " << c;
        EXPECT_GE(ink.x0, 0);
        EXPECT_GE(ink.y0, 0);
        EXPECT_LT(ink.x1, 800);
        EXPECT_LT(ink.y1, kStripTop) << "runs into the strip of the title row and buttons";
        inked.push_back(ink);
    }
    for (size_t i = 0; i < inked.size(); ++i)
        for (size_t j = i + 1; j < inked.size(); ++j) {
            const Rect& a = inked[i];
            const Rect& b = inked[j];
            EXPECT_TRUE(a.x1 < b.x0 || b.x1 < a.x0 || a.y1 < b.y0 || b.y1 < a.y0)
                << "vignettes " << i + 1 << " and " << j + 1 << " overlap";
        }
}

// ---- bottom strip ----------------------------------------------------------------------------
// The title row's gold lettering and the two buttons sit on a dark strip;
// map paint running down into it would make them hard to read.
TEST_F(ArtMap, TheBottomStripStaysDarkUnderTheTitleRow) {
    double brightest = 0;
    for (int y = kStripTop + 3; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const Rgb c = Patch(picture_, x, y);
            brightest = std::max(brightest, (c.r + c.g + c.b) / 3);
        }
    EXPECT_LT(brightest, 70);
}

}  // namespace
