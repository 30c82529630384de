// The board's art measured as the player meets it: bosses told apart by
// players who see reds and greens alike, drawn whole inside their pictures
// and standing out from every board they are met on, the marks on their
// arms seen on every board (and the hint popup's boss the board's own), the
// bomb's medallion a black ball with a burning fuse, rune
// gems whose light stays on the stone, the ring game's twenty runes unlike each other and unlike
// punctuation, and frame tiles that leave the edge runes in view where the
// board draws them over the cells. The polished boards are calm behind the
// runes: no grainy speckle from pixel to pixel.
//
// Pixels come from the game folder the build makes; the boss list comes from
// the game's own settings archive and the frame's placement from the board's
// own frame code, read back from the headless draw recorder.
//
// Index: helpers · bosses · rune light · ring runes · frame margins ·
//        calm boards
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "art_test_util.h"
#include "board/board.h"
#include "config/bca.h"
#include "config/tsc_file.h"
#include "level/bosses.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/testing.h"

namespace pt = plat::testing;

namespace {

// ---- helpers ----------------------------------------------------------------------------
struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;  // 0..1, straight (not premultiplied)
};

Rgba At(const plat::PixmapPtr& p, int x, int y) {
    const uint32_t v = plat::ReadPixel(p, x, y);
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, (v >> 24) / 255.0};
}

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Encode(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// Dichromat vision after Viénot, Brettel and Mollon (1999), in linear RGB:
// what a protanope or a deuteranope sees of a colour.
enum Vision { Protanopia, Deuteranopia };
Rgba Simulate(Rgba c, Vision v) {
    static const double kProtan[3][3] = {{0.11238, 0.88762, 0}, {0.11238, 0.88762, 0}, {0.00401, -0.00401, 1}};
    static const double kDeutan[3][3] = {{0.29275, 0.70725, 0}, {0.29275, 0.70725, 0}, {-0.02234, 0.02234, 1}};
    const auto& m = v == Protanopia ? kProtan : kDeutan;
    const double l[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    double o[3];
    for (int i = 0; i < 3; ++i) o[i] = Encode(m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2]);
    return {o[0], o[1], o[2], c.a};
}

// The built game folder with the headless display open.
struct MarkOnBoard;
class BoardArt : public InGameFolder {
protected:
    static void ForEachBossBoard(const std::function<void(const plat::PixmapPtr&)>& each);
    static void ForEachMarkOnEachBossBoard(const std::function<void(const MarkOnBoard&)>& each);
};

// The boards a level can play on, and the mean colour of one: what a mark
// laid on it is seen against.
constexpr int kBoards = 9;
std::string BoardPicture(int n) { return "gfx/bg/deski/deska-" + std::to_string(n) + ".jpg"; }
Rgba MeanColour(const plat::PixmapPtr& p) {
    Rgba mean;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const Rgba c = At(p, x, y);
            mean.r += c.r, mean.g += c.g, mean.b += c.b;
        }
    const double area = static_cast<double>(p->width) * p->height;
    mean.r /= area, mean.g /= area, mean.b /= area, mean.a = 1;
    return mean;
}
double Luma(double r, double g, double b) { return 0.299 * r + 0.587 * g + 0.114 * b; }

// The marks a boss lays on its arms' cells, one picture for each board size.
const char* const kMarks[] = {"gfx/boss/sadza32.png", "gfx/boss/sadza40.png"};

// The share of a mark's cell whose pixels, laid at the game's three tenths
// over a board's mean colour, move that colour by a step a player sees: 16
// levels of 255 in colour distance, darker or warmer alike: a step that
// size is plain to see either way.
constexpr double kLaidAlpha = 0.3;        // the alpha the boss lays its marks at
constexpr double kSeenStep = 16 / 255.0;  // a colour step a player sees
constexpr double kSeenShare = 0.2;        // of the cell
std::vector<Rgba> MarkPixels(const plat::PixmapPtr& p) {
    std::vector<Rgba> px;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) px.push_back(At(p, x, y));
    return px;
}
double ShareSeen(const std::vector<Rgba>& mark, const Rgba& b) {
    if (mark.empty()) return 0;
    int seen = 0;
    for (const Rgba& m : mark) {
        const double a = m.a * kLaidAlpha;
        const double dr = (m.r - b.r) * a, dg = (m.g - b.g) * a, db = (m.b - b.b) * a;
        if (std::sqrt(dr * dr + dg * dg + db * db) >= kSeenStep) ++seen;
    }
    return static_cast<double>(seen) / mark.size();
}

// How far a mark moves a board's colour, on the mean over the soot's own
// area (where the real mark is at least half opaque; RGB distance, 0..255 a
// channel). On a dark cool board a burn shows by darkening it further; a
// bright ember glow there read as a pattern of red rings, not as scorch.
double MovedOver(const std::vector<Rgba>& mark, const std::vector<Rgba>& soot, const Rgba& b) {
    double moved = 0;
    int area = 0;
    for (size_t i = 0; i < mark.size(); ++i) {
        if (soot[i].a < 0.5) continue;
        const Rgba& m = mark[i];
        const double a = m.a * kLaidAlpha;
        const double dr = (m.r - b.r) * a, dg = (m.g - b.g) * a, db = (m.b - b.b) * a;
        moved += std::sqrt(dr * dr + dg * dg + db * db) * 255;
        ++area;
    }
    return area > 0 ? moved / area : 0;
}

// Each mark as the player sees it, laid at the game's three tenths over the
// mean colour of each board: how much darker the board shows under each of
// its pixels (luma, 0..1; below 0 where it lightens).
struct LaidMark {
    std::string name;
    int w = 0, h = 0;
    std::vector<double> dark;
};
std::vector<LaidMark> MarksOnEveryBoard(const std::function<plat::PixmapPtr(const std::string&)>& load) {
    constexpr double kLaid = kLaidAlpha;
    std::vector<LaidMark> laid;
    for (int n = 1; n <= kBoards; ++n) {
        const plat::PixmapPtr wood = load(BoardPicture(n));
        EXPECT_TRUE(wood) << BoardPicture(n);
        if (!wood) continue;
        const Rgba b = MeanColour(wood);
        const double plain = Luma(b.r, b.g, b.b);
        for (const char* mark : kMarks) {
            const plat::PixmapPtr p = load(mark);
            EXPECT_TRUE(p) << mark;
            if (!p) continue;
            LaidMark l{BoardPicture(n) + " under " + mark, p->width, p->height, {}};
            l.dark.resize(static_cast<size_t>(l.w * l.h));
            for (int y = 0; y < l.h; ++y)
                for (int x = 0; x < l.w; ++x) {
                    const Rgba m = At(p, x, y);
                    const double a = m.a * kLaid;
                    l.dark[y * l.w + x] =
                        plain - Luma(b.r + (m.r - b.r) * a, b.g + (m.g - b.g) * a, b.b + (m.b - b.b) * a);
                }
            laid.push_back(std::move(l));
        }
    }
    return laid;
}

// ---- bosses -------------------------------------------------------------------------------
// Every pair of boss kinds, at both sizes, must look different to a player
// without red or green cones: the share of pixels where the two pictures
// differ in shape (coverage) or in the colour such a player sees. Bosses that
// differ only in hue (red and green wardens of one shape) fall well under it.
TEST_F(BoardArt, BossKindsDifferUnderRedGreenColourBlindness) {
    TTSCFilePtr catalogue = CreateTSCFile();
    ASSERT_NE(LoadTSCFileBB(catalogue, "data/settings.bca", "bossRazod.tsc"), 0);
    auto kinds = GetTSCGroupList(catalogue, "List");
    ASSERT_TRUE(kinds);
    const std::vector<TTSCGroupPtr> list = kinds->ToArray();
    ASSERT_GE(list.size(), 2u);
    for (const char* key : {"fileNameBoss", "fileNameBossBig"}) {
        std::vector<std::string> names;
        std::vector<plat::PixmapPtr> pics;
        for (const TTSCGroupPtr& g : list) {
            names.push_back(GetTSCStringKey(catalogue, "List::" + g->name, key, 0));
            pics.push_back(Pixels(names.back()));
            ASSERT_TRUE(pics.back());
        }
        for (Vision v : {Protanopia, Deuteranopia})
            for (size_t i = 0; i < pics.size(); ++i)
                for (size_t j = i + 1; j < pics.size(); ++j) {
                    const auto& a = pics[i];
                    const auto& b = pics[j];
                    ASSERT_EQ(a->width, b->width);
                    ASSERT_EQ(a->height, b->height);
                    int differ = 0, shown = 0;
                    for (int y = 0; y < a->height; ++y)
                        for (int x = 0; x < a->width; ++x) {
                            const Rgba pa = Simulate(At(a, x, y), v), pb = Simulate(At(b, x, y), v);
                            if (pa.a < 0.1 && pb.a < 0.1) continue;
                            ++shown;
                            // Colour as it shows over a dark board, so a faint
                            // pixel's colour counts only as much as it shows.
                            const double dr = pa.r * pa.a - pb.r * pb.a, dg = pa.g * pa.a - pb.g * pb.a,
                                         db = pa.b * pa.a - pb.b * pb.a;
                            const double dc = std::sqrt(dr * dr + dg * dg + db * db);
                            if (std::fabs(pa.a - pb.a) > 0.35 || dc > 0.25) ++differ;
                        }
                    ASSERT_GT(shown, 0);
                    EXPECT_GT(static_cast<double>(differ) / shown, 0.25)
                        << names[i] << " and " << names[j] << (v == Protanopia ? " (protanopia)" : " (deuteranopia)");
                }
    }
}

// The marks on a boss's arms still to fill are laid at three tenths over
// whichever board the level plays on: on every board, dark wood or light,
// a good share of each mark must move the board's colour by a step a
// player sees, and that measure must refuse a mark laid at a third of its
// strength or one of the board's own colour. And they are scorch marks,
// soot and char: every ring of the mark round its middle darkens the board
// on the whole (a rim of pale ash reads as a washer lying there, not a
// burn; the thin pale line engraved along its edge is no ash), and its
// rim is ragged, not the clean circle of a ring. And the
// mark lays little colour of its own: a glowing red round a dark heart read
// as a pattern of red rings over the board.
TEST_F(BoardArt, BossArmMarksShowOnEveryBoard) {
    constexpr double kLaid = kLaidAlpha;
    constexpr double kMoved = 18;       // mean colour change over the soot, 0..255 a channel
    constexpr double kTint = 24;          // colour a mark may lay, 0..255
    std::vector<Rgba> boards;
    for (int n = 1; n <= kBoards; ++n) {
        const plat::PixmapPtr wood = Pixels(BoardPicture(n));
        ASSERT_TRUE(wood) << BoardPicture(n);
        boards.push_back(MeanColour(wood));
    }
    for (const char* mark : kMarks) {
        SCOPED_TRACE(mark);
        const plat::PixmapPtr p = Pixels(mark);
        ASSERT_TRUE(p);
        // Marks no player could make out must fall short of "seen" on some
        // board: this mark laid at a third of its strength, and the mark
        // in each board's own colour.
        std::vector<Rgba> faint = MarkPixels(p);
        for (Rgba& m : faint) m.a /= 3;
        double faintest = 1;
        for (const Rgba& b : boards) faintest = std::min(faintest, ShareSeen(faint, b));
        EXPECT_LT(faintest, kSeenShare) << "the mark at a third of its strength passes for seen";
        double faintMoved = 1e9;
        for (const Rgba& b : boards) faintMoved = std::min(faintMoved, MovedOver(faint, MarkPixels(p), b));
        EXPECT_LT(faintMoved, kMoved) << "the mark at a third of its strength passes for moving every board";
        for (const Rgba& b : boards) {
            std::vector<Rgba> hidden = MarkPixels(p);
            for (Rgba& m : hidden) m.r = b.r, m.g = b.g, m.b = b.b;
            EXPECT_LT(ShareSeen(hidden, b), kSeenShare) << "a mark of the board's own colour passes for seen";
            EXPECT_LT(MovedOver(hidden, MarkPixels(p), b), kMoved) << "a mark of the board's own colour passes for moving it";
        }
        // The rim: along each of 64 rays from the middle, the farthest point
        // where the mark is at least half opaque. A ring's rim keeps one
        // radius all round; a burn's wanders.
        const double mid = p->width / 2.0;
        std::vector<double> rim;
        for (int k = 0; k < 64; ++k) {
            const double ray = k * 2 * M_PI / 64;
            double last = 0;
            for (double r = 0; r < mid; r += 0.5)
                if (At(p, static_cast<int>(mid + std::cos(ray) * r), static_cast<int>(mid + std::sin(ray) * r)).a >= 0.5)
                    last = r;
            rim.push_back(last);
        }
        double mean = 0, spread = 0;
        for (double r : rim) mean += r;
        mean /= rim.size();
        for (double r : rim) spread += (r - mean) * (r - mean);
        spread = std::sqrt(spread / rim.size());
        ASSERT_GT(mean, p->width / 4.0) << "the mark covers the middle of its cell";
        // The colour the mark lays of its own, at three tenths: a burn's
        // scorched brown tints the board faintly, while a glowing red laid
        // round a dark heart reads as a pattern of red rings over the board.
        double tint = 0;
        for (const Rgba& m : MarkPixels(p))
            tint = std::max(tint, (std::max({m.r, m.g, m.b}) - std::min({m.r, m.g, m.b})) * m.a * kLaid);
        EXPECT_LE(tint * 255, kTint) << "the strongest colour the mark lays, 0..255";
        EXPECT_GE(spread / mean, 0.06) << "the rim's radius wanders by " << spread << " px about " << mean;
    }
    for (int n = 1; n <= kBoards; ++n) {
        const std::string board = BoardPicture(n);
        const plat::PixmapPtr wood = Pixels(board);
        ASSERT_TRUE(wood);
        const Rgba mean = MeanColour(wood);
        const double br = mean.r, bg = mean.g, bb = mean.b;
        const double plain = Luma(br, bg, bb);
        for (const char* mark : kMarks) {
            SCOPED_TRACE(board + " under " + mark);
            const plat::PixmapPtr p = Pixels(mark);
            ASSERT_TRUE(p);
            const double mid = p->width / 2.0;
            // Rings two pixels wide round the middle: the change of
            // brightness and the mark's cover, each summed over the ring.
            const size_t rings = static_cast<size_t>(p->width);
            std::vector<double> lift(rings, 0), cover(rings, 0);
            std::vector<int> count(rings, 0);
            auto shownAt = [&](int x, int y) {
                const Rgba m = At(p, x, y);
                const double a = m.a * kLaid;
                return Luma(br + (m.r - br) * a, bg + (m.g - bg) * a, bb + (m.b - bb) * a);
            };
            // A thin pale line may be engraved along the char's edge: a
            // lightening pixel within kLine px of the char is that line, and
            // is left out of its ring. Ash lying wider than that still counts.
            constexpr int kLine = 3;
            auto engraved = [&](int x, int y) {
                if (shownAt(x, y) <= plain) return false;
                for (int dy = -kLine; dy <= kLine; ++dy)
                    for (int dx = -kLine; dx <= kLine; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (dx * dx + dy * dy > kLine * kLine || nx < 0 || ny < 0 || nx >= p->width || ny >= p->height)
                            continue;
                        if (At(p, nx, ny).a >= 0.5 && shownAt(nx, ny) < plain) return true;
                    }
                return false;
            };
            for (int y = 0; y < p->height; ++y)
                for (int x = 0; x < p->width; ++x) {
                    const Rgba m = At(p, x, y);
                    if (engraved(x, y)) continue;
                    const double shown = shownAt(x, y);
                    const size_t ring = static_cast<size_t>(std::hypot(x + 0.5 - mid, y + 0.5 - mid) / 2);
                    lift[ring] += shown - plain;
                    cover[ring] += m.a;
                    ++count[ring];
                }
            EXPECT_GE(ShareSeen(MarkPixels(p), mean), kSeenShare) << "share of the mark a player sees on this board";
            EXPECT_GE(MovedOver(MarkPixels(p), MarkPixels(p), mean), kMoved) << "mean colour change over the soot";
            for (size_t ring = 0; ring < rings; ++ring) {
                if (count[ring] == 0 || cover[ring] < 0.1 * count[ring]) continue;
                EXPECT_LE(lift[ring] / count[ring] * 255, 0.0)
                    << "the ring " << 2 * ring << " to " << 2 * ring + 2 << " px from the middle lightens the board";
            }
        }
    }
}

// A mark ends inside its own cell: within two pixels of the cell's border
// it lays next to nothing, so no arm or lobe of it is cut off straight by
// the edge (a burn clipped there showed as a hard square rim round a dark
// disc) and the marks of neighbouring cells along an arm stay apart.
TEST_F(BoardArt, BossArmMarksEndInsideTheirCell) {
    constexpr int kClear = 2;       // px along the border
    constexpr double kNothing = 0.1;  // cover
    for (const char* mark : kMarks) {
        SCOPED_TRACE(mark);
        const plat::PixmapPtr p = Pixels(mark);
        ASSERT_TRUE(p);
        double most = 0;
        int mx = 0, my = 0;
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x) {
                const int border = std::min({x, y, p->width - 1 - x, p->height - 1 - y});
                if (border >= kClear || At(p, x, y).a <= most) continue;
                most = At(p, x, y).a, mx = x, my = y;
            }
        EXPECT_LT(most, kNothing) << "cover at (" << mx << ", " << my << ") on the cell's border";
    }
}

// A mark is a brand with a clean outline, not a blot that fades away: the
// fringe where its cover passes from the board to the mark (between a third
// and most of it) is little wider than a pixel round the outline, measured
// as the fringe's pixels against the pixels along the half-covered shape's
// edge. A soft scorch spread that fringe over a third of its radius, and
// laid at three tenths on every cell of an arm it read as smudges.
TEST_F(BoardArt, BossArmMarksHaveACleanOutline) {
    constexpr double kFringeWidth = 1.6;  // fringe pixels to each pixel of outline
    for (const char* mark : kMarks) {
        SCOPED_TRACE(mark);
        const plat::PixmapPtr p = Pixels(mark);
        ASSERT_TRUE(p);
        auto cover = [&](int x, int y) {
            return x < 0 || y < 0 || x >= p->width || y >= p->height ? 0.0 : At(p, x, y).a;
        };
        int fringe = 0, outline = 0;
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x) {
                const double a = cover(x, y);
                if (a > 0.35 && a < 0.85) ++fringe;
                if (a >= 0.5 && (cover(x - 1, y) < 0.5 || cover(x + 1, y) < 0.5 || cover(x, y - 1) < 0.5 ||
                                 cover(x, y + 1) < 0.5))
                    ++outline;
            }
        ASSERT_GT(outline, p->width) << "the mark has an outline to read";
        EXPECT_LE(static_cast<double>(fringe) / outline, kFringeWidth)
            << fringe << " px of fringe round " << outline << " px of outline";
    }
}

// A scorch mark is darkest at its heart and fades from there in one piece:
// at every depth of shade, the part of the mark at least that dark is a
// single patch. A mark of lumps, flecks or plates parted by bright seams
// breaks at some depth into separate dark islands, and laid on every cell
// of an arm those islands read as clods of earth strewn over the board.
// Measured as the player sees it, at the game's three tenths over each
// board, at depths from a quarter to nine tenths of the mark's darkest.
TEST_F(BoardArt, BossArmMarksFadeInOnePieceFromTheirHeart) {
    constexpr int kIsland = 3;  // smaller patches are stray pixels, no lump
    for (const LaidMark& laid : MarksOnEveryBoard([&](const std::string& file) { return Pixels(file); })) {
        SCOPED_TRACE(laid.name);
        const int w = laid.w, h = laid.h;
        const std::vector<double>& dark = laid.dark;
        const double darkest = *std::max_element(dark.begin(), dark.end());
        ASSERT_GT(darkest, 0);
        for (double depth : {0.25, 0.4, 0.55, 0.7, 0.8, 0.9}) {
            // Patches of pixels at least this dark, touching by side or corner.
            std::vector<int> patch(dark.size(), -1);
            std::vector<int> sizes;
            for (int start = 0; start < w * h; ++start) {
                if (patch[start] >= 0 || dark[start] < depth * darkest) continue;
                const int id = static_cast<int>(sizes.size());
                sizes.push_back(0);
                std::vector<int> todo = {start};
                patch[start] = id;
                while (!todo.empty()) {
                    const int at = todo.back();
                    todo.pop_back();
                    ++sizes[id];
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int x = at % w + dx, y = at / w + dy;
                            if (x < 0 || y < 0 || x >= w || y >= h) continue;
                            const int next = y * w + x;
                            if (patch[next] >= 0 || dark[next] < depth * darkest) continue;
                            patch[next] = id;
                            todo.push_back(next);
                        }
                }
            }
            const auto islands = std::count_if(sizes.begin(), sizes.end(), [](int s) { return s >= kIsland; });
            EXPECT_EQ(islands, 1) << "dark patches at " << depth << " of the darkest shade";
        }
    }
}

// A scorch mark is a soft burn: seen on each board at the game's three
// tenths, its darkness falls away from the heart along every bearing and
// never rises again (a crack of glowing ember or a fleck of char in its
// way would), and round each ring about the heart it swells and ebbs only
// as the burn's few gentle lobes do. Streaks flung out from the heart
// swell round a ring once each, and at board size a mark of many streaks
// and cracks reads as a hairy bug rather than a burn.
TEST_F(BoardArt, BossArmMarksDarkenSmoothlyTowardTheirHeart) {
    constexpr double kNoise = 2 / 255.0;  // a fall may rise again by
    constexpr double kSwell = 4 / 255.0;  // a swell round a ring must stand
    constexpr int kLobes = 4;             // swells a ring may hold
    constexpr int kBearings = 128;
    for (const LaidMark& laid : MarksOnEveryBoard([&](const std::string& file) { return Pixels(file); })) {
        SCOPED_TRACE(laid.name);
        const int w = laid.w, h = laid.h;
        // The char's darkness: where the mark lightens the board (the pale
        // line engraved round its edge) it counts as bare board, so a rise
        // is char or ember inside the burn, never the line round it.
        std::vector<double> dark = laid.dark;
        for (double& d : dark) d = std::max(d, 0.0);
        // Read between pixel centres, so a ring's samples follow the
        // picture's own shading rather than the pixel grid.
        auto darkAt = [&](double fx, double fy) {
            fx = std::clamp(fx - 0.5, 0.0, w - 1.0), fy = std::clamp(fy - 0.5, 0.0, h - 1.0);
            const int x0 = std::min(static_cast<int>(fx), w - 2), y0 = std::min(static_cast<int>(fy), h - 2);
            const double tx = fx - x0, ty = fy - y0;
            auto d = [&](int x, int y) { return dark[y * w + x]; };
            return (d(x0, y0) * (1 - tx) + d(x0 + 1, y0) * tx) * (1 - ty) +
                   (d(x0, y0 + 1) * (1 - tx) + d(x0 + 1, y0 + 1) * tx) * ty;
        };
        const double mid = w / 2.0;
        int rises = 0;
        std::string firstRise;
        for (int k = 0; k < kBearings; ++k) {
            const double ray = k * 2 * M_PI / kBearings;
            double least = 1e9;
            for (double r = 0; r < mid - 0.5; r += 0.5) {
                const double d = darkAt(mid + std::cos(ray) * r, mid + std::sin(ray) * r);
                if (d > least + kNoise && rises++ == 0)
                    firstRise = std::to_string((d - least) * 255) + " levels at " + std::to_string(r) +
                                " px along bearing " + std::to_string(k);
                least = std::min(least, d);
            }
        }
        EXPECT_EQ(rises, 0) << "the darkness rises again away from the heart, first by " << firstRise;
        for (double r = 1; r < mid - 0.5; r += 1) {
            std::vector<double> ring;
            for (int k = 0; k < kBearings; ++k) {
                const double at = k * 2 * M_PI / kBearings;
                ring.push_back(darkAt(mid + std::cos(at) * r, mid + std::sin(at) * r));
            }
            // Swells standing kSwell above the troughs either side, counted
            // round the ring from its lightest point.
            const size_t start = static_cast<size_t>(std::min_element(ring.begin(), ring.end()) - ring.begin());
            int swells = 0;
            bool up = true;
            double turn = ring[start];
            for (int k = 1; k <= kBearings; ++k) {
                const double d = ring[(start + k) % kBearings];
                if (up ? d > turn : d < turn) {
                    turn = d;
                } else if (std::fabs(d - turn) >= kSwell) {
                    if (up) ++swells;
                    up = !up;
                    turn = d;
                }
            }
            EXPECT_LE(swells, kLobes) << "swells round the ring " << r << " px from the heart";
        }
    }
}

// A boss's brand must read as the boss's and never as the board's own
// pattern: on a board whose wallpaper repeated a star of four points, the
// brand's four arms on each cell of a reach were taken for more wallpaper.
// Held over every board a boss stands on (the boards the game picks for the
// numbers of the quest's levels that name bosses). A wallpaper is a motif
// repeated: the board's brightness, seen from a step back (the grain of
// velvet, wood or stone smoothed away, and the light's broad fall with
// it), is found to come round again across and down, and folded onto one
// repeat it shows its motif clear of grain. The motif, read in a disc the
// size of the brand round each of its pixels, must nowhere have the
// brand's shape: the same after a quarter turn and not after an eighth
// (four arms, where a dot, a ring, a line or a plain field answers
// nothing). The brand itself must read as four-armed by the same measure,
// or the test tells nothing; boards with no repeat (wood, stone, marble)
// carry no wallpaper to mistake it for. The velvet's stars of four points
// measured about 0.25 against the boldest of their motif, seeds ringed
// with dots under 0.04.
constexpr double kBrandArmed = 0.35;  // the brand, against itself
constexpr double kMotifArmed = 0.12;  // any place of a motif, against its boldest
constexpr double kRepeats = 0.5;      // correlation at a shift that makes a wallpaper

// Quarter-turn likeness less eighth-turn likeness, inside the disc of
// diameter n round a place: each a correlation, so -1..1.
struct DiscTurns {
    int size = 0;
    std::vector<std::pair<int, int>> inside, quarter, eighth;  // offsets from the disc's corner
    explicit DiscTurns(int n) : size(n) {
        const double mid = n / 2.0, c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
        auto at = [](double fx, double fy) {
            return std::pair{static_cast<int>(std::floor(fx)), static_cast<int>(std::floor(fy))};
        };
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const double dx = x + 0.5 - mid, dy = y + 0.5 - mid;
                if (std::hypot(dx, dy) > mid - 1) continue;
                inside.push_back({x, y});
                quarter.push_back(at(mid - dy, mid + dx));
                eighth.push_back(at(mid + dx * c - dy * s, mid + dx * s + dy * c));
            }
    }
    // value(x, y) for offsets within the disc's square; `spread`, when
    // given, takes the sum of squares the likeness is measured against.
    template <class Value>
    double Armed(Value&& value, double* spread = nullptr, double against = 0) const {
        double mean = 0;
        for (const auto& [x, y] : inside) mean += value(x, y);
        mean /= inside.size();
        double vv = 0, vq = 0, ve = 0;
        for (size_t k = 0; k < inside.size(); ++k) {
            const double v = value(inside[k].first, inside[k].second) - mean;
            vv += v * v;
            vq += v * (value(quarter[k].first, quarter[k].second) - mean);
            ve += v * (value(eighth[k].first, eighth[k].second) - mean);
        }
        if (spread) *spread = vv;
        const double scale = against > 0 ? against : vv;
        return scale <= 1e-12 ? 0 : (vq - ve) / scale;
    }
};

// The board's brightness, smoothed over five pixels square, less its mean
// over 41 pixels square.
std::vector<double> Shapes(const plat::PixmapPtr& board) {
    const int w = board->width, h = board->height;
    auto box = [&](const std::vector<double>& in, int r) {
        std::vector<double> across(in.size()), out(in.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double sum = 0;
                const int a = std::max(0, x - r), b = std::min(w - 1, x + r);
                for (int sx = a; sx <= b; ++sx) sum += in[y * w + sx];
                across[y * w + x] = sum / (b - a + 1);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double sum = 0;
                const int a = std::max(0, y - r), b = std::min(h - 1, y + r);
                for (int sy = a; sy <= b; ++sy) sum += across[sy * w + x];
                out[y * w + x] = sum / (b - a + 1);
            }
        return out;
    };
    std::vector<double> luma(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = At(board, x, y);
            luma[y * w + x] = Luma(c.r, c.g, c.b);
        }
    std::vector<double> fine = box(luma, 2), broad = box(fine, 18);
    for (size_t i = 0; i < fine.size(); ++i) fine[i] -= broad[i];
    return fine;
}

// The shortest shift along one axis, 12 to `most` px, at which the middle
// of the board correlates with itself by kRepeats or more, then on to the
// best shift of that rise; 0 for none.
int Repeat(const std::vector<double>& v, int w, int h, bool down, int most) {
    const int x0 = w / 4, y0 = h / 4, side = std::min(w, h) / 2;
    int found = 0;
    double best = 0;
    for (int s = 12; s <= most; ++s) {
        double ab = 0, aa = 0, bb = 0;
        for (int y = y0; y < y0 + side; ++y)
            for (int x = x0; x < x0 + side; ++x) {
                const int sx = down ? x : x + s, sy = down ? y + s : y;
                if (sx >= w || sy >= h) continue;
                const double a = v[y * w + x], b = v[sy * w + sx];
                ab += a * b, aa += a * a, bb += b * b;
            }
        const double r = aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
        if (found > 0 && r <= best) return found;
        if (r >= kRepeats && r > best) best = r, found = s;
    }
    return found;
}

// The boards the game picks for the numbers of the quest's levels that
// name bosses.
std::set<std::string> BoardsBossesStandOn() {
    std::set<std::string> boards;
    for (int n = 0; n <= 110; ++n) {
        TTSCFilePtr file = CreateTSCFile();
        const std::string name = "level_" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".tsc";
        if (LoadTSCFileBB(file, "data/razod_levels.bca", name) == 0) continue;
        if (GetTSCStringKey(file, "Settings::Level", "BossRazod", 0).empty()) continue;
        boards.insert(TBoardManager::BoardPictureName(static_cast<int>(GetTSCNumberKey(file, "Settings::Level", "Number", 0))));
    }
    return boards;
}

// Every boss mark laid on every board a boss stands on: the board's
// pixels, its mean colour and that colour's luma, and the mark's pixels.
struct MarkOnBoard {
    plat::PixmapPtr wood;
    Rgba mean;
    double plain;
    plat::PixmapPtr mark;
};
void BoardArt::ForEachBossBoard(const std::function<void(const plat::PixmapPtr&)>& each) {
    const std::set<std::string> boards = BoardsBossesStandOn();
    ASSERT_GE(boards.size(), 3u) << "boards a boss stands on";
    for (const std::string& board : boards) {
        SCOPED_TRACE(board);
        const plat::PixmapPtr wood = Pixels(board);
        ASSERT_TRUE(wood);
        each(wood);
        if (::testing::Test::HasFatalFailure()) return;
    }
}
void BoardArt::ForEachMarkOnEachBossBoard(const std::function<void(const MarkOnBoard&)>& each) {
    ForEachBossBoard([&](const plat::PixmapPtr& wood) {
        const Rgba mean = MeanColour(wood);
        for (const char* mark : kMarks) {
            SCOPED_TRACE(mark);
            const plat::PixmapPtr p = Pixels(mark);
            ASSERT_TRUE(p);
            each({wood, mean, Luma(mean.r, mean.g, mean.b), p});
            if (::testing::Test::HasFatalFailure()) return;
        }
    });
}
// The luma a mark's pixel shows laid at the boss's alpha over a colour.
double LaidLuma(const Rgba& m, const Rgba& under) {
    const double a = m.a * kLaidAlpha;
    return Luma(under.r + (m.r - under.r) * a, under.g + (m.g - under.g) * a, under.b + (m.b - under.b) * a);
}

TEST_F(BoardArt, BossArmMarksAreNotTheWallpaperOfTheirBoards) {
    ForEachBossBoard([&](const plat::PixmapPtr& wood) {
        const int w = wood->width, h = wood->height;
        const std::vector<double> shapes = Shapes(wood);
        const int across = Repeat(shapes, w, h, false, 100), down = Repeat(shapes, w, h, true, 160);
        if (across == 0 || down == 0) return;
        // Folded onto one repeat.
        std::vector<double> motif(static_cast<size_t>(across * down), 0.0);
        for (int y = 0; y < h / down * down; ++y)
            for (int x = 0; x < w / across * across; ++x) motif[(y % down) * across + x % across] += shapes[y * w + x];
        for (const char* mark : kMarks) {
            SCOPED_TRACE(mark);
            const plat::PixmapPtr p = Pixels(mark);
            ASSERT_TRUE(p);
            const DiscTurns turns(p->width);
            ASSERT_GE(turns.Armed([&](int x, int y) { return At(p, x, y).a; }), kBrandArmed)
                << "the brand reads as four-armed";
            // Each place's likeness is measured against the boldest place
            // of the motif, so the bare ground between its figures, where
            // what is left of the grain has no shape, counts for little.
            auto value = [&](int ox, int oy) {
                return [&, ox, oy](int x, int y) { return motif[((oy + y) % down) * across + (ox + x) % across]; };
            };
            double boldest = 0;
            for (int oy = 0; oy < down; ++oy)
                for (int ox = 0; ox < across; ++ox) {
                    double spread = 0;
                    turns.Armed(value(ox, oy), &spread);
                    boldest = std::max(boldest, spread);
                }
            double most = -1;
            int mx = 0, my = 0;
            for (int oy = 0; oy < down; ++oy)
                for (int ox = 0; ox < across; ++ox) {
                    const double armed = turns.Armed(value(ox, oy), nullptr, boldest);
                    if (armed > most) most = armed, mx = ox, my = oy;
                }
            EXPECT_LT(most, kMotifArmed) << "the wallpaper's motif, repeating every " << across << " px across and " << down
                                    << " down, has the brand's four arms round (" << mx + p->width / 2 << ", "
                                    << my + p->width / 2 << ") of its repeat";
        }
    });
}

// A board's wallpaper is woven, not dabbed: small soft rosettes far apart
// read on the velvet as smudges. Over every board whose face repeats, the
// motif folded onto one repeat (the cloth's nap and the picture's noise
// averaged away) steps by at least kCrisp of brightness between two
// neighbouring pixels somewhere, the edge of a thread laid on the cloth.
// The soft rosettes stepped by about half that.
TEST_F(BoardArt, EveryWallpaperIsWovenCrisp) {
    constexpr double kCrisp = 0.09;
    int woven = 0;
    for (int n = 1; n <= kBoards; ++n) {
        const std::string board = BoardPicture(n);
        SCOPED_TRACE(board);
        const plat::PixmapPtr wood = Pixels(board);
        ASSERT_TRUE(wood);
        const int w = wood->width, h = wood->height;
        const std::vector<double> shapes = Shapes(wood);
        const int across = Repeat(shapes, w, h, false, 100), down = Repeat(shapes, w, h, true, 160);
        if (across == 0 || down == 0) continue;
        ++woven;
        std::vector<double> motif(static_cast<size_t>(across * down), 0.0);
        std::vector<int> count(motif.size(), 0);
        for (int y = 0; y < h / down * down; ++y)
            for (int x = 0; x < w / across * across; ++x) {
                const Rgba c = At(wood, x, y);
                motif[(y % down) * across + x % across] += Luma(c.r, c.g, c.b);
                ++count[(y % down) * across + x % across];
            }
        for (size_t i = 0; i < motif.size(); ++i) motif[i] /= std::max(1, count[i]);
        double step = 0;
        for (int y = 0; y < down; ++y)
            for (int x = 0; x < across; ++x) {
                const double v = motif[y * across + x];
                step = std::max({step, std::fabs(v - motif[y * across + (x + 1) % across]),
                                 std::fabs(v - motif[((y + 1) % down) * across + x])});
            }
        EXPECT_GE(step, kCrisp) << "the sharpest step of the motif, repeating every " << across << " px across and "
                                << down << " down";
    }
    EXPECT_GE(woven, 2) << "the velvet boards carry a wallpaper";
}

// A boss's brand must stand out from the board it marks, and not only from
// the board's mean colour: char in the wallpaper's own hue sank into navy
// velvet and dark wood and read as footprints on sand. Laid at the game's
// three tenths over every board a boss stands on, some part of the mark (its
// char or the line round it) must step away from the board's mean brightness
// by a plain step, and by more than the wallpaper's own pattern does at all
// but its rarest two in a hundred pixels, so it is never taken for more of the pattern.
TEST_F(BoardArt, BossArmMarksStandOutFromTheWallpaperTheyMark) {
    constexpr double kPlain = 32 / 255.0;  // a step of brightness a player sees at a glance
    constexpr double kOverPattern = 1.0;   // against the wallpaper's own 98th-percentile step
    ForEachMarkOnEachBossBoard([&](const MarkOnBoard& on) {
        std::vector<double> steps;
        for (int y = 0; y < on.wood->height; ++y)
            for (int x = 0; x < on.wood->width; ++x) {
                const Rgba c = At(on.wood, x, y);
                steps.push_back(std::fabs(Luma(c.r, c.g, c.b) - on.plain));
            }
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 98 / 100, steps.end());
        const double pattern = steps[steps.size() * 98 / 100];
        double most = 0;
        for (int y = 0; y < on.mark->height; ++y)
            for (int x = 0; x < on.mark->width; ++x) {
                const Rgba m = At(on.mark, x, y);
                if (m.a < 0.5) continue;
                most = std::max(most, std::fabs(LaidLuma(m, on.mean) - on.plain));
            }
        EXPECT_GE(most, kPlain) << "the mark's strongest step, 0..255: " << most * 255;
        EXPECT_GE(most, kOverPattern * pattern)
            << "the mark's strongest step " << most * 255 << " against the wallpaper's own " << pattern * 255;
    });
}

// The pale line round a brand is what lifts it off the board, and laid at
// three tenths a hairline of it was barely there: on the pale boards
// (parchment, sandstone) most of its pixels lightened the board by less
// than a player sees, and on the dark ones it was a thread, so the brand
// read as a low, soft blot. So, over every board a boss stands on, the
// pixels the line lightens by a step a player sees are at least kLineWide
// to each pixel of the char's own outline: a line near two pixels wide all
// round. (The hairline gave 0.8 on parchment, 1.5 on sandstone.)
TEST_F(BoardArt, BossArmMarksAreRingedByALineWideEnoughToRead) {
    constexpr double kLineWide = 1.8;
    ForEachMarkOnEachBossBoard([&](const MarkOnBoard& on) {
        const plat::PixmapPtr& p = on.mark;
        const int w = p->width, h = p->height;
        auto shown = [&](int x, int y) { return LaidLuma(At(p, x, y), on.mean); };
        auto charred = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < w && y < h && At(p, x, y).a >= 0.5 && shown(x, y) < on.plain;
        };
        int lit = 0, outline = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (shown(x, y) - on.plain >= kSeenStep) ++lit;
                if (charred(x, y) && (!charred(x - 1, y) || !charred(x + 1, y) || !charred(x, y - 1) || !charred(x, y + 1)))
                    ++outline;
            }
        ASSERT_GT(outline, w) << "the char has an outline";
        EXPECT_GE(static_cast<double>(lit) / outline, kLineWide)
            << lit << " px of pale line round " << outline << " px of the char's outline";
    });
}

// The hint popup shows the bosses the player will meet on the board: each
// boss in its icon (named by the kinds it shows, in order) is the small
// board's boss of that kind, the picture the boss list names for it, pixel
// for pixel (a few levels of rounding apart), not a picture of its own that
// can drift from it. The icons are painted by kind, so this also holds each
// kind to its own Warden where the list's picture numbers are not the kinds'.
TEST_F(BoardArt, BossPopupIconsAreTheBoardsBosses) {
    TTSCFilePtr catalogue = CreateTSCFile();
    ASSERT_NE(LoadTSCFileBB(catalogue, "data/settings.bca", "bossRazod.tsc"), 0);
    std::map<int, std::string> smallPicture;
    for (const TTSCGroupPtr& g : GetTSCGroupList(catalogue, "List")->ToArray())
        smallPicture[std::stoi(GetTSCStringKey(catalogue, "List::" + g->name, "color", 0))] =
            GetTSCStringKey(catalogue, "List::" + g->name, "fileNameBoss", 0);
    ASSERT_EQ(smallPicture.size(), 6u);
    EXPECT_EQ(smallPicture[4], "gfx/boss/bm-05.png") << "the Sun Warden";
    EXPECT_EQ(smallPicture[5], "gfx/boss/bm-04.png") << "the Dusk Warden";
    const std::vector<std::vector<int>> icons = {{1}, {2}, {3}, {4}, {5}, {6}, {1, 2}, {5, 6, 3}};
    for (const std::vector<int>& kinds : icons) {
        std::string name = "gfx/info/icon-boss";
        for (int k : kinds) name += "-0" + std::to_string(k);
        SCOPED_TRACE(name);
        const plat::PixmapPtr icon = Pixels(name + ".png");
        ASSERT_TRUE(icon);
        ASSERT_EQ(icon->height, 64);
        ASSERT_EQ(icon->width, 64 * static_cast<int>(kinds.size()));
        for (size_t i = 0; i < kinds.size(); ++i) {
            const plat::PixmapPtr boss = Pixels(smallPicture[kinds[i]]);
            ASSERT_TRUE(boss);
            ASSERT_EQ(boss->width, 64);
            int off = 0, shown = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    const Rgba a = At(icon, static_cast<int>(i) * 64 + x, y), b = At(boss, x, y);
                    if (a.a > 0.1) ++shown;
                    if (std::fabs(a.r - b.r) > 0.02 || std::fabs(a.g - b.g) > 0.02 || std::fabs(a.b - b.b) > 0.02 ||
                        std::fabs(a.a - b.a) > 0.02)
                        ++off;
                }
            EXPECT_GT(shown, 64 * 64 / 4) << "boss " << i << " is shown";
            EXPECT_EQ(off, 0) << "pixels where boss " << i << " differs from the board's boss of its kind";
        }
    }
}

// The bomb's medallion, on its hint and as the ring game's award, reads as
// a bomb at the size it is drawn: a solid soot-black ball (not a pale one,
// which reads as a pot), and a spark in fire colours burning up and to the
// right of it, where its fuse ends. Only the enamel is searched, inside the
// gold rim, which is warm itself.
TEST_F(BoardArt, TheBombMedallionShowsABlackBallAndABurningFuse) {
    struct Medallion {
        std::string path;
        double cx, cy, enamel;  // the enamel disc, as painted
    };
    std::vector<Medallion> all = {{"gfx/info/icon-spell-bomb.png", 23, 23, 17}};
    for (int f = 0; f < 5; ++f) all.push_back({"gfx/ring-game/s5_000" + std::to_string(f) + ".png", 30, 30, 16});
    for (const Medallion& m : all) {
        SCOPED_TRACE(m.path);
        const plat::PixmapPtr p = Pixels(m.path);
        ASSERT_TRUE(p);
        const auto luma = [](const Rgba& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; };
        const auto inside = [&](int x, int y, double r) { return std::hypot(x + 0.5 - m.cx, y + 0.5 - m.cy) <= r; };
        const auto dark = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < p->width && y < p->height && inside(x, y, m.enamel * 0.8) &&
                   At(p, x, y).a > 0.9 && luma(At(p, x, y)) < 0.12;
        };
        int solid = 0, fire = 0;
        double bodyX = 0, bodyY = 0, fireX = 0, fireY = 0;
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x) {
                // Solid black: dark with all four neighbours dark, so a thin
                // ink outline does not count as a body.
                if (dark(x, y) && dark(x - 1, y) && dark(x + 1, y) && dark(x, y - 1) && dark(x, y + 1)) {
                    ++solid, bodyX += x, bodyY += y;
                }
                const Rgba c = At(p, x, y);
                if (inside(x, y, m.enamel - 1) && c.r > 0.85 && c.g > 0.35 && c.b < 0.45 && c.r - c.b > 0.5) {
                    ++fire, fireX += x, fireY += y;
                }
            }
        EXPECT_GE(solid, 40) << "pixels of solid black ball";
        EXPECT_GE(fire, 6) << "pixels of spark";
        if (solid < 40 || fire < 6) continue;
        bodyX /= solid, bodyY /= solid, fireX /= fire, fireY /= fire;
        EXPECT_GT(fireX - bodyX, m.enamel * 0.3) << "the spark stands right of the ball";
        EXPECT_GT(bodyY - fireY, m.enamel * 0.3) << "the spark stands above the ball";
    }
}

// Each boss of the list wears one Warden at both sizes: the board's small
// picture and the big one (the boss help page's) are closer in colour to
// each other than the big one is to any other kind's small picture.
TEST_F(BoardArt, EachBossWearsOneWardenAtBothSizes) {
    TTSCFilePtr catalogue = CreateTSCFile();
    ASSERT_NE(LoadTSCFileBB(catalogue, "data/settings.bca", "bossRazod.tsc"), 0);
    auto mean = [](const plat::PixmapPtr& p) {
        Rgba m;
        double n = 0;
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x) {
                const Rgba c = At(p, x, y);
                m.r += c.r * c.a;
                m.g += c.g * c.a;
                m.b += c.b * c.a;
                n += c.a;
            }
        m.r /= n;
        m.g /= n;
        m.b /= n;
        return m;
    };
    std::vector<std::string> names;
    std::vector<Rgba> small, big;
    for (const TTSCGroupPtr& g : GetTSCGroupList(catalogue, "List")->ToArray()) {
        const std::string path = "List::" + g->name;
        names.push_back(GetTSCStringKey(catalogue, path, "title", 0));
        const plat::PixmapPtr s = Pixels(GetTSCStringKey(catalogue, path, "fileNameBoss", 0));
        const plat::PixmapPtr b = Pixels(GetTSCStringKey(catalogue, path, "fileNameBossBig", 0));
        ASSERT_TRUE(s && b) << names.back();
        small.push_back(mean(s));
        big.push_back(mean(b));
    }
    auto apart = [](const Rgba& a, const Rgba& b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
    };
    for (size_t i = 0; i < big.size(); ++i)
        for (size_t j = 0; j < small.size(); ++j)
            if (j != i) {
                EXPECT_LT(apart(big[i], small[i]), apart(big[i], small[j])) << names[i] << " against " << names[j];
            }
}

// A Warden wears its runes' colour as cleanly as the runes do: yellow reads
// yellow and orange orange on the board, where the turning ring is laid
// over it, not cream or pink. The body's colour is the mean of its face's
// pixels, the brightest and darkest sixths left out (the eyes, their glints
// and the mouth), seen through the ring's frames at the middle of their
// cross-fade, where both frames lie over the boss at half strength; the
// rune's the same mean over its gem. Every pair of neighbouring frames is
// held, and every kind of the boss list at both sizes.
struct Hsv {
    double h = 0, s = 0, v = 0;  // degrees, 0..1, 0..1
};
Hsv ToHsv(const Rgba& c) {
    const double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), d = hi - lo;
    Hsv o;
    o.v = hi;
    o.s = hi > 0 ? d / hi : 0;
    if (d <= 0) return o;
    if (hi == c.r) o.h = 60 * std::fmod((c.g - c.b) / d + 6, 6.0);
    else if (hi == c.g) o.h = 60 * ((c.b - c.r) / d + 2);
    else o.h = 60 * ((c.r - c.g) / d + 4);
    return o;
}
Rgba TrimmedMean(std::vector<Rgba> px) {
    std::sort(px.begin(), px.end(), [](const Rgba& a, const Rgba& b) { return Luma(a.r, a.g, a.b) < Luma(b.r, b.g, b.b); });
    const size_t cut = px.size() / 6;
    Rgba m;
    for (size_t i = cut; i + cut < px.size(); ++i) m.r += px[i].r, m.g += px[i].g, m.b += px[i].b;
    const double n = static_cast<double>(px.size() - 2 * cut);
    m.r /= n, m.g /= n, m.b /= n, m.a = 1;
    return m;
}
Rgba Over(const Rgba& under, const Rgba& ink, double alpha) {
    const double a = ink.a * alpha;
    return {ink.r * a + under.r * (1 - a), ink.g * a + under.g * (1 - a), ink.b * a + under.b * (1 - a), 1};
}

TEST_F(BoardArt, WardensWearTheirRunesColourUnderTheirRing) {
    constexpr double kHueApart = 8;       // degrees
    constexpr double kSaturation = 0.85;  // of the rune's
    TTSCFilePtr catalogue = CreateTSCFile();
    ASSERT_NE(LoadTSCFileBB(catalogue, "data/settings.bca", "bossRazod.tsc"), 0);
    struct Set {
        const char* key;
        const char* runes;
        const char* frames;
    };
    const Set sets[] = {{"fileNameBoss", "gfx/runy/rune-", "gfx/boss/boss-efm"},
                        {"fileNameBossBig", "gfx/runy-40x40/rune-", "gfx/boss/boss-ef"}};
    int held = 0;
    for (const TTSCGroupPtr& g : GetTSCGroupList(catalogue, "List")->ToArray())
        for (const Set& set : sets) {
            const std::string path = "List::" + g->name;
            const int colour = std::stoi(GetTSCStringKey(catalogue, path, "color", 0));
            const std::string name = GetTSCStringKey(catalogue, path, set.key, 0);
            char runeName[64];
            std::snprintf(runeName, sizeof runeName, "%s%02d.png", set.runes, colour);
            SCOPED_TRACE(name + " against " + runeName);
            const plat::PixmapPtr boss = Pixels(name), rune = Pixels(runeName);
            ASSERT_TRUE(boss && rune);
            std::vector<Rgba> gem;
            for (int y = 0; y < rune->height; ++y)
                for (int x = 0; x < rune->width; ++x)
                    if (std::hypot(x + 0.5 - rune->width / 2.0, y + 0.5 - rune->height / 2.0) <= rune->width * 0.3)
                        gem.push_back(At(rune, x, y));
            const Hsv want = ToHsv(TrimmedMean(gem));
            std::vector<plat::PixmapPtr> frames;
            for (int f = 0; f < 16; ++f) {
                char frame[64];
                std::snprintf(frame, sizeof frame, "%s%04d.png", set.frames, f);
                frames.push_back(Pixels(frame));
                ASSERT_TRUE(frames.back() && frames.back()->width == boss->width) << frame;
            }
            // The face: a disc about the head's middle, which sits a little
            // below the picture's for the headdress's sake.
            const double s = boss->width, cx = s / 2, cy = s * 0.54, reach = s * 0.25;
            double worstSaturation = 2, worstHue = 0;
            for (int f = 0; f < 16; ++f) {
                std::vector<Rgba> face;
                for (int y = 0; y < boss->height; ++y)
                    for (int x = 0; x < boss->width; ++x) {
                        if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > reach) continue;
                        Rgba c = Over({0.2, 0.2, 0.2, 1}, At(boss, x, y), 1);
                        c = Over(c, At(frames[static_cast<size_t>(f)], x, y), 0.5);
                        c = Over(c, At(frames[static_cast<size_t>((f + 15) % 16)], x, y), 0.5);
                        face.push_back(c);
                    }
                const Hsv seen = ToHsv(TrimmedMean(face));
                const double apart = std::fabs(seen.h - want.h);
                worstHue = std::max(worstHue, std::min(apart, 360 - apart));
                worstSaturation = std::min(worstSaturation, seen.s / want.s);
            }
            EXPECT_LE(worstHue, kHueApart) << "degrees of hue between the warden's face and its rune";
            EXPECT_GE(worstSaturation, kSaturation) << "the warden's saturation, as a share of its rune's";
            ++held;
        }
    EXPECT_EQ(held, 12) << "six wardens at two sizes";
}

// Every picture the bosses draw (the wardens at both sizes, the frames of
// their turning ring, their shadow and the marks on their arms) and every
// warden of the hint popups' icons (one 64-pixel square each) keeps a clear
// margin all round: a horn, fin or antler that runs out of its picture is
// cut off square where the picture ends, and a mark that reaches the edge of
// its cell runs into its neighbour's. The wardens of every kind are held,
// with the picture folder listed so a new one is held too.
TEST_F(BoardArt, BossPicturesKeepClearOfTheirBorder) {
    constexpr int kMargin = 2;       // px along every edge left clear
    constexpr double kClear = 16 / 255.0;  // fainter than this is empty
    struct Square {
        std::string name;
        int x0, size;  // the square's left edge in its picture, and its side
    };
    std::vector<Square> squares;
    for (const auto& entry : std::filesystem::directory_iterator("gfx/boss"))
        if (entry.path().extension() == ".png") squares.push_back({"gfx/boss/" + entry.path().filename().string(), 0, 0});
    for (const auto& entry : std::filesystem::directory_iterator("gfx/info")) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("icon-boss", 0) != 0) continue;
        const plat::PixmapPtr icon = Pixels("gfx/info/" + file);
        ASSERT_TRUE(icon);
        for (int x0 = 0; x0 + icon->height <= icon->width; x0 += icon->height)
            squares.push_back({"gfx/info/" + file, x0, icon->height});
    }
    std::sort(squares.begin(), squares.end(), [](const Square& a, const Square& b) {
        return std::tie(a.name, a.x0) < std::tie(b.name, b.x0);
    });
    int wardens = 0, frames = 0, icons = 0;
    for (const Square& sq : squares) {
        const plat::PixmapPtr p = Pixels(sq.name);
        ASSERT_TRUE(p);
        const int x0 = sq.x0, w = sq.size ? sq.size : p->width, h = p->height;
        const bool warden = sq.name.find("/b-") != std::string::npos || sq.name.find("/bm-") != std::string::npos;
        wardens += warden;
        frames += sq.name.find("boss-ef") != std::string::npos;
        icons += sq.size != 0;
        int touching = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (x >= kMargin && y >= kMargin && x < w - kMargin && y < h - kMargin) continue;
                if (At(p, x0 + x, y).a <= kClear) continue;
                if (touching++ == 0) firstX = x, firstY = y;
            }
        EXPECT_EQ(touching, 0) << sq.name << (sq.size ? " square at " + std::to_string(x0) : std::string())
                               << ": pixels drawn within " << kMargin << " px of the border, the first at (" << firstX
                               << ", " << firstY << ")";
    }
    EXPECT_EQ(wardens, 12) << "six wardens at two sizes";
    EXPECT_EQ(frames, 32) << "sixteen ring frames at two sizes";
    EXPECT_GE(icons, 6) << "the popups' wardens";
}

// Every Warden of the quest laid where the quest lays it: over the board
// picture of every boss level at its real cell, with the shadow the game
// draws under it; the placements come from the boss list and the board's
// own code, read back from the draw recorder.
struct LaidWarden {
    std::string warden, boards;
    int x = 0, y = 0;  // the picture's top-left in the board picture
    std::string shadow;
    int shadowX = 0, shadowY = 0;
    int cell = 0, level = 0;
};
void LayTheQuestsWardens(std::vector<LaidWarden>& laid) {
    TTSCFilePtr sequence = CreateTSCFile();
    ASSERT_NE(LoadTSCFileBB(sequence, "data/settings.bca", "sequencer.tsc"), 0);
    board = std::make_shared<TBoardManager>();
    level = std::make_shared<TLevelManager>();
    bossManager = std::make_shared<TBossManager>();
    // Dropped however the walk ends: the next test starts without them.
    struct DropManagers {
        ~DropManagers() {
            board.reset();
            level.reset();
            bossManager.reset();
        }
    } dropManagers;
    bossManager->LoadResources();
    const int first = std::stoi(GetTSCStringKey(sequence, "Sequence", "FirstLevel", 0));
    const int last = std::stoi(GetTSCStringKey(sequence, "Sequence", "LastLevel", 0));
    for (int n = first; n <= last; ++n) {
        const std::string g = n == -1 ? "Sequence::LevelA" : "Sequence::Level" + std::to_string(n);
        if (GetTSCStringKey(sequence, g, "Type", 0) != "1") continue;
        const std::string file = GetTSCStringKey(sequence, g, "FileName", 0);
        TTSCFilePtr f = CreateTSCFile();
        ASSERT_NE(LoadTSCFileBB(f, "data/razod_levels.bca", file), 0) << file;
        if (GetTSCStringKey(f, "Settings::Level", "GoalType", 0) != "3") continue;
        level->levelNumber = std::stoi(GetTSCStringKey(f, "Settings::Level", "Number", 0));
        board->loadBoard(f);
        board->createBoardImage(1);
        bossManager->Load(f, 3);
        pt::ClearDrawCalls();
        bossManager->Draw();
        std::string shadow;
        int sx = 0, sy = 0;
        for (const pt::DrawCall& d : pt::DrawCalls()) {
            if (d.kind != pt::DrawCall::IMAGE || !d.image) continue;
            const std::string& source = d.image->source;
            const int x = static_cast<int>(std::lround(d.x - d.handleX)) - board->originX;
            const int y = static_cast<int>(std::lround(d.y - d.handleY)) - board->originY;
            if (source.find("cien_boss") != std::string::npos) {
                shadow = source, sx = x, sy = y;
            } else if (source.find("/b-") != std::string::npos || source.find("/bm-") != std::string::npos) {
                laid.push_back({source, board->backgroundName, x, y, shadow, sx, sy, board->cellSize, level->levelNumber});
            }
        }
    }
}

// Every Warden stands out from every board it meets: along its silhouette
// (the ring of its opaque pixels that meets the open board) the picture is
// lighter or darker than the board behind by a step a player sees, within
// two pixels of the edge, on nearly all of the way round, and no one
// stretch of it (a fin, a horn, a ray) melts into the board. A dark outline
// reads on the pale boards and a lit rim on the dark ones; a Warden with
// only one of them disappears into half of them. Each Warden is laid where
// the quest lays it, over the board picture of every boss level at its real
// cell, with the shadow the game draws under it; the placements come from
// the boss list and the board's own code, read back from the draw recorder.
// The ring of runes turning over it is left out: the Warden must read
// without it.
TEST_F(BoardArt, WardensStandOutFromEveryBoardTheyMeet) {
    constexpr double kStep = 0.16;    // luma apart (0..1): a step plain to see
    constexpr int kBand = 2;          // px inside the edge that may carry it
    constexpr double kShare = 0.9;    // of the silhouette's edge
    constexpr int kLongestLost = 6;   // px of edge in one run that may melt in
    std::vector<LaidWarden> laid;
    LayTheQuestsWardens(laid);
    if (HasFatalFailure()) return;
    ASSERT_FALSE(laid.empty()) << "the quest has boss levels";

    std::map<std::string, plat::PixmapPtr> pictures;
    auto picture = [&](const std::string& name) -> const plat::PixmapPtr& {
        auto it = pictures.find(name);
        if (it == pictures.end()) it = pictures.emplace(name, Pixels(name)).first;
        return it->second;
    };
    std::set<std::string> seen;
    for (const LaidWarden& l : laid) {
        const std::string where = l.warden + " over " + l.boards + " at (" + std::to_string(l.x) + ", " + std::to_string(l.y) + ")";
        if (!seen.insert(where).second) continue;
        SCOPED_TRACE(where);
        const plat::PixmapPtr &boss = picture(l.warden), &boards = picture(l.boards), &shadow = picture(l.shadow);
        ASSERT_TRUE(boss && boards && shadow);
        const int w = boss->width, h = boss->height;
        ASSERT_TRUE(l.x >= 0 && l.y >= 0 && l.x + w <= boards->width && l.y + h <= boards->height);
        // The board with the shadow on it, and the Warden laid over that.
        std::vector<Rgba> back(static_cast<size_t>(w * h)), shown(back.size());
        std::vector<bool> inside(back.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Rgba b = At(boards, l.x + x, l.y + y);
                const int hx = l.x + x - l.shadowX, hy = l.y + y - l.shadowY;
                if (hx >= 0 && hy >= 0 && hx < shadow->width && hy < shadow->height) b = Over(b, At(shadow, hx, hy), 1);
                const Rgba ink = At(boss, x, y);
                back[static_cast<size_t>(y * w + x)] = b;
                shown[static_cast<size_t>(y * w + x)] = Over(b, ink, 1);
                inside[static_cast<size_t>(y * w + x)] = ink.a >= 0.5;
            }
        auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && inside[static_cast<size_t>(y * w + x)]; };
        // The edge walked as a chain of its pixels is more than the test
        // needs: a lost stretch is counted as lost pixels that touch.
        std::vector<int> lost(back.size(), 0);
        int edge = 0, read = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!in(x, y) || (in(x - 1, y) && in(x + 1, y) && in(x, y - 1) && in(x, y + 1))) continue;
                ++edge;
                const Rgba& b = back[static_cast<size_t>(y * w + x)];
                const double under = Luma(b.r, b.g, b.b);
                double apart = 0;
                for (int dy = -kBand; dy <= kBand; ++dy)
                    for (int dx = -kBand; dx <= kBand; ++dx)
                        if (in(x + dx, y + dy)) {
                            const Rgba& s = shown[static_cast<size_t>((y + dy) * w + x + dx)];
                            apart = std::max(apart, std::fabs(Luma(s.r, s.g, s.b) - under));
                        }
                if (apart >= kStep) ++read;
                else lost[static_cast<size_t>(y * w + x)] = 1;
            }
        // The largest group of lost edge pixels that touch (8-connected).
        int longest = 0, atX = -1, atY = -1;
        for (size_t i = 0; i < lost.size(); ++i) {
            if (lost[i] != 1) continue;
            int size = 0;
            std::vector<size_t> todo = {i};
            lost[i] = 2;
            while (!todo.empty()) {
                const size_t k = todo.back();
                todo.pop_back();
                ++size;
                const int kx = static_cast<int>(k) % w, ky = static_cast<int>(k) / w;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = kx + dx, ny = ky + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const size_t j = static_cast<size_t>(ny * w + nx);
                        if (lost[j] == 1) lost[j] = 2, todo.push_back(j);
                    }
            }
            if (size > longest) longest = size, atX = static_cast<int>(i) % w, atY = static_cast<int>(i) / w;
        }
        ASSERT_GT(edge, 0);
        const double share = static_cast<double>(read) / edge;
        EXPECT_GE(share, kShare) << "of the edge stands out from the board";
        EXPECT_LE(longest, kLongestLost) << "px of edge melt into the board in one stretch, from (" << atX << ", " << atY
                                         << ") in the picture";
    }
}

// Every Warden fills the square of four cells it stands for, as the quest
// lays it: its picture lies on exactly those cells, and its silhouette (the
// pixels at least half opaque) reaches across the square, in its widest row
// and its tallest column away from the square's outer eighths (where only a
// headdress's tips may reach), to within a few pixels of its edges. A Warden drawn a size smaller left a frame of bare
// board round it, and at the corners the board showed more than the boss.
TEST_F(BoardArt, WardensFillTheFourCellsTheyStandFor) {
    constexpr double kFill = 0.84;  // of the square's side
    std::vector<LaidWarden> laid;
    LayTheQuestsWardens(laid);
    if (HasFatalFailure()) return;
    std::set<std::string> seen, wardens;
    for (const LaidWarden& l : laid) {
        const std::string where = l.warden + " on level " + std::to_string(l.level) + " at (" + std::to_string(l.x) +
                                  ", " + std::to_string(l.y) + ")";
        if (!seen.insert(l.warden + std::to_string(l.cell)).second) continue;
        SCOPED_TRACE(where);
        wardens.insert(l.warden);
        const plat::PixmapPtr boss = Pixels(l.warden);
        ASSERT_TRUE(boss);
        const int side = 2 * l.cell;
        EXPECT_EQ(boss->width, side) << "the picture spans two cells across";
        EXPECT_EQ(boss->height, side) << "the picture spans two cells down";
        EXPECT_TRUE(l.x % l.cell == 0 && l.y % l.cell == 0) << "the picture lies on its cells";
        auto solid = [&](int x, int y) { return At(boss, x, y).a >= 0.5; };
        int widest = 0, tallest = 0;
        for (int k = side / 8; k < side - side / 8; ++k) {
            int x0 = side, x1 = -1, y0 = side, y1 = -1;
            for (int i = 0; i < side; ++i) {
                if (solid(i, k)) x0 = std::min(x0, i), x1 = std::max(x1, i);
                if (solid(k, i)) y0 = std::min(y0, i), y1 = std::max(y1, i);
            }
            widest = std::max(widest, x1 - x0 + 1);
            tallest = std::max(tallest, y1 - y0 + 1);
        }
        EXPECT_GE(widest, kFill * side) << "px across the Warden's widest row, of " << side;
        EXPECT_GE(tallest, kFill * side) << "px down the Warden's tallest column, of " << side;
    }
    EXPECT_EQ(wardens.size(), 12u) << "the six Wardens at both sizes meet the player in the quest";
}

// ---- rune light ---------------------------------------------------------------------------
// The highlight and the sparkle of every rune gem lie on the stone: a lit
// pixel (near white) is fully opaque and none of its neighbours is open
// board. A light painted off a narrow cut shows as a pale smear beside it.
TEST_F(BoardArt, RuneHighlightsStayInsideTheGem) {
    for (const char* dir : {"gfx/runy/", "gfx/runy-40x40/"})
        for (int c = 1; c <= 15; ++c) {
            char name[64];
            std::snprintf(name, sizeof name, "%srune-%02d.png", dir, c);
            plat::PixmapPtr p = Pixels(name);
            ASSERT_TRUE(p);
            int lit = 0, astray = 0;
            for (int y = 0; y < p->height; ++y)
                for (int x = 0; x < p->width; ++x) {
                    const Rgba px = At(p, x, y);
                    if (px.a < 0.06 || std::min({px.r, px.g, px.b}) < 0.86) continue;
                    ++lit;
                    bool inside = px.a > 0.97;
                    for (int dy = -1; dy <= 1 && inside; ++dy)
                        for (int dx = -1; dx <= 1 && inside; ++dx) {
                            const int nx = x + dx, ny = y + dy;
                            if (nx < 0 || ny < 0 || nx >= p->width || ny >= p->height || At(p, nx, ny).a < 0.75)
                                inside = false;
                        }
                    if (!inside) ++astray;
                }
            EXPECT_GT(lit, 0) << name << ": the gem has a highlight";
            EXPECT_EQ(astray, 0) << name << ": lit pixels off the gem";
        }
}

// ---- ring runes ---------------------------------------------------------------------------
// The twenty runes of the ring game, on slips and in the orb: each one tall
// and full enough not to pass for a dot, a bar or a comma, and no two alike
// (their ink compared at the best of small offsets, as the eye lines them up).
struct GlyphMask {
    int w = 0, h = 0;
    std::vector<uint8_t> ink;
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // ink box, inclusive
    int count = 0;
};

GlyphMask MaskOf(const plat::PixmapPtr& p, int cx, int cw, int ch) {
    GlyphMask m;
    m.w = cw;
    m.h = ch;
    m.ink.assign(static_cast<size_t>(cw * ch), 0);
    m.x0 = cw;
    m.y0 = ch;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            const Rgba px = At(p, cx + x, y);
            // Slips: dark ink. Orb: a pale rune over its glow.
            const bool on = px.a > 0.5 && (px.r + px.g + px.b < 1.2 || std::min({px.r, px.g, px.b}) > 0.8);
            if (!on) continue;
            m.ink[static_cast<size_t>(y * cw + x)] = 1;
            ++m.count;
            m.x0 = std::min(m.x0, x);
            m.y0 = std::min(m.y0, y);
            m.x1 = std::max(m.x1, x);
            m.y1 = std::max(m.y1, y);
        }
    return m;
}

// 1 - intersection / union at the best alignment within +-3 pixels.
double Unlike(const GlyphMask& a, const GlyphMask& b) {
    double best = 1;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            int both = 0, either = 0;
            for (int y = 0; y < a.h; ++y)
                for (int x = 0; x < a.w; ++x) {
                    const bool ia = a.ink[static_cast<size_t>(y * a.w + x)] != 0;
                    const int bx = x + dx, by = y + dy;
                    const bool ib = bx >= 0 && by >= 0 && bx < b.w && by < b.h &&
                                    b.ink[static_cast<size_t>(by * b.w + bx)] != 0;
                    both += ia && ib;
                    either += ia || ib;
                }
            if (either > 0) best = std::min(best, 1.0 - static_cast<double>(both) / either);
        }
    return best;
}

TEST_F(BoardArt, RingRunesAreDistinctAndNotPunctuation) {
    struct Strip {
        const char* file;
        int cell;
    };
    for (Strip s : {Strip{"gfx/ring-game/runy-papier.png", 32}, Strip{"gfx/ring-game/runy-kula.png", 64}}) {
        plat::PixmapPtr p = Pixels(s.file);
        ASSERT_TRUE(p);
        ASSERT_EQ(p->width, 20 * s.cell) << s.file;
        std::vector<GlyphMask> masks;
        for (int i = 0; i < 20; ++i) masks.push_back(MaskOf(p, i * s.cell, s.cell, p->height));
        for (int i = 0; i < 20; ++i) {
            const GlyphMask& m = masks[static_cast<size_t>(i)];
            SCOPED_TRACE(std::string(s.file) + " rune " + std::to_string(i));
            ASSERT_GT(m.count, 0);
            const int w = m.x1 - m.x0 + 1, h = m.y1 - m.y0 + 1;
            // Tall as a letter: a dot, a comma or a short dash is not.
            EXPECT_GE(h, p->height * 0.3);
            // Wider than a bar: an upright stroke alone reads as "|" or "l".
            EXPECT_GE(w, h * 0.4);
            // Enough ink for several strokes, not one thin line.
            EXPECT_GE(m.count, w * h * 0.22);
        }
        for (int i = 0; i < 20; ++i)
            for (int j = i + 1; j < 20; ++j)
                EXPECT_GT(Unlike(masks[static_cast<size_t>(i)], masks[static_cast<size_t>(j)]), 0.35)
                    << s.file << ": runes " << i << " and " << j << " look alike";
    }
}

// ---- frame margins ------------------------------------------------------------------------
// The frame is built and drawn by the board's own code around an outline with
// outer and inner corners; each tile is laid on the screen where the recorder
// saw it drawn. Over board cells a tile may only darken softly (no pixel
// above the shadow's strength, and little on average), so the edge runes stay
// in view; on the frame's own cells the wood is solid.
class FrameMargins : public BoardArt {
protected:
    // The picture each table entry holds, as the tile folders name them.
    std::map<const plat::Image*, std::string> Names(const TBoardManager& b, bool big) {
        std::map<const plat::Image*, std::string> names;
        const std::string dir = big ? "gfx/ramka-40x40/" : "gfx/ramka/";
        const TTileTable& sides = big ? b.leftRightTiles40 : b.leftRightTiles32;
        const TTileTable& tops = big ? b.topBottomTiles40 : b.topBottomTiles32;
        const TTileTable& corners = big ? b.cornerTiles40 : b.cornerTiles32;
        for (int n = 1; n <= 3; ++n)
            for (int v = 0; v < (n == 3 ? 3 : 2); ++v) {
                const std::string stem = dir + std::to_string(n) + static_cast<char>('a' + v);
                names[sides[n][v].get()] = stem + ".png";
                names[tops[n][v].get()] = stem + "-p.png";
            }
        const char* cn[4] = {"lg", "rg", "ld", "rd"};
        const char* suffix[3] = {"", "_v2", "_v3"};
        for (int k = 0; k < 4; ++k)
            for (int v = 0; v < 3; ++v) names[corners[k][v].get()] = dir + "1b-" + cn[k] + suffix[v] + ".png";
        names.erase(nullptr);
        return names;
    }
};

TEST_F(FrameMargins, TilesLeaveTheEdgeRunesInView) {
    // A plus with a notch: outer corners, inner corners and runs of every length.
    TBoardManager b;
    for (int x = 0; x < kBoardCells; ++x)
        for (int y = 0; y < kBoardCells; ++y) {
            const bool across = y >= 5 && y <= 8 && x >= 1 && x <= 13;
            const bool down = x >= 5 && x <= 8 && y >= 1 && y <= 13;
            b.shapeLayer[x][y] = (across || down) && !(x == 8 && y == 1) ? 1 : 0;
        }
    ASSERT_EQ(b.loadBoardGfx(), 0);
    b.buildFrame();
    ASSERT_FALSE(b.frameElements.empty());
    for (int cell : {32, 40}) {
        SCOPED_TRACE("cell " + std::to_string(cell));
        b.cellSize = cell;
        b.originX = 8;
        b.originY = 4;
        b.scale = 1.0f;
        b.alpha = 1.0f;
        const auto names = Names(b, cell == 40);
        const int W = b.originX + (kBoardCells + 2) * cell, H = b.originY + (kBoardCells + 2) * cell;
        // The frame composited over the screen, and the strongest single tile.
        std::vector<double> over(static_cast<size_t>(W * H), 0.0), single(static_cast<size_t>(W * H), 0.0);
        pt::ClearDrawCalls();
        b._drawFrame();
        int drawn = 0;
        for (const pt::DrawCall& d : pt::DrawCalls()) {
            if (d.kind != pt::DrawCall::IMAGE) continue;
            auto it = names.find(d.image);
            ASSERT_NE(it, names.end()) << "a frame draw of a picture outside the tile tables";
            plat::PixmapPtr p = Pixels(it->second);
            ASSERT_TRUE(p);
            ++drawn;
            const int ox = static_cast<int>(std::lround(d.x - d.handleX)), oy = static_cast<int>(std::lround(d.y - d.handleY));
            for (int y = 0; y < p->height; ++y)
                for (int x = 0; x < p->width; ++x) {
                    const int sx = ox + x, sy = oy + y;
                    if (sx < 0 || sy < 0 || sx >= W || sy >= H) continue;
                    const double a = At(p, x, y).a;
                    double& o = over[static_cast<size_t>(sy * W + sx)];
                    o = o + a * (1 - o);
                    double& s = single[static_cast<size_t>(sy * W + sx)];
                    s = std::max(s, a);
                }
        }
        ASSERT_EQ(drawn, static_cast<int>(b.frameElements.size()));
        double sum = 0, worst = 0;
        int onBoard = 0, solidFrame = 0;
        for (int sy = b.originY; sy < b.originY + kBoardCells * cell; ++sy)
            for (int sx = b.originX; sx < b.originX + kBoardCells * cell; ++sx) {
                const int cx = (sx - b.originX) / cell, cy = (sy - b.originY) / cell;
                const size_t i = static_cast<size_t>(sy * W + sx);
                if (b.shapeLayer[cx][cy] == 0) {
                    if (single[i] > 0.98) ++solidFrame;
                    continue;
                }
                if (over[i] <= 0) continue;
                ++onBoard;
                sum += over[i];
                worst = std::max(worst, single[i]);
            }
        // The margins do reach over the board (or this measures nothing)...
        ASSERT_GT(onBoard, 0);
        // ...but only as a soft shadow.
        EXPECT_LE(worst, 0.45) << "a tile covers an edge rune";
        EXPECT_LE(sum / onBoard, 0.2) << "the frame darkens the edge cells too much";
        // And the frame itself is there: most of every frame cell is solid.
        EXPECT_GE(solidFrame, static_cast<int>(b.frameElements.size()) * cell * cell / 2);
    }
}


// Every corner picture of the frames: both sizes, the four corners, the
// three carvings. The block lies on its cell away from the tile's margin,
// which is on the sides the bars come in from (to its right or left, below
// or above).
struct CornerPiece {
    std::string dir, name;
    int cell, d;
    bool right, down;
};
std::vector<CornerPiece> CornerPieces() {
    std::vector<CornerPiece> out;
    const struct {
        const char* dir;
        int cell, d;
    } sets[] = {{"gfx/ramka/", 32, 7}, {"gfx/ramka-40x40/", 40, 6}};
    const struct {
        const char* name;
        bool right, down;
    } corners[] = {{"lg", true, true}, {"rg", false, true}, {"ld", true, false}, {"rd", false, false}};
    for (const auto& set : sets)
        for (const auto& cn : corners)
            for (const char* suffix : {"", "_v2", "_v3"})
                out.push_back({set.dir, std::string(set.dir) + "1b-" + cn.name + suffix + ".png", set.cell, set.d, cn.right,
                               cn.down});
    return out;
}

// A corner is one carved piece: inlaid lines round a wooden field. Where a
// board's outline steps in, corners stand side by side down the stair, and
// a stud, star or gem in each one makes the stair a row of trinkets. So the
// field inside the beads is wood alone: no pixel of it stands off the
// field's median brightness by more than the grain and the carving's soft
// light do (kOff), but for a sliver (kLoud) where the beads' shading meets
// the wood.
TEST_F(FrameMargins, CornerCapsAreOneQuietCarvedBlock) {
    constexpr double kOff = 0.2, kLoud = 0.02;
    auto luma = [](const Rgba& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; };
    int checked = 0;
    for (const CornerPiece& cp : CornerPieces()) {
        SCOPED_TRACE(cp.name);
        const plat::PixmapPtr p = Pixels(cp.name);
        ASSERT_TRUE(p);
        ASSERT_EQ(p->width, cp.cell + cp.d);
        // The field: the block on its cell inside the inlaid lines that run
        // round it a fifth of the way in, less a pixel of their shading.
        const int inset = static_cast<int>(std::ceil(cp.cell * 0.265)) + 1;
        const int bx = cp.right ? cp.d : 0, by = cp.down ? cp.d : 0;
        std::vector<double> field;
        for (int y = by + inset; y < by + cp.cell - inset; ++y)
            for (int x = bx + inset; x < bx + cp.cell - inset; ++x) field.push_back(luma(At(p, x, y)));
        ASSERT_GT(field.size(), 100u);
        std::vector<double> sorted = field;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
        const double median = sorted[sorted.size() / 2];
        const auto loud = std::count_if(field.begin(), field.end(), [&](double l) { return std::abs(l - median) > kOff; });
        EXPECT_LE(static_cast<double>(loud) / static_cast<double>(field.size()), kLoud)
            << loud << " of " << field.size() << " pixels of the field stand out of the wood";
        ++checked;
    }
    EXPECT_EQ(checked, 24);
}

// A corner turns the band of the two bars it joins: on each side a bar
// comes in from, the line of pixels just inside the corner's edge is that
// bar's own cross-section, its beads where the bar's are and wood between,
// so the band runs on unbroken. A cap whose gold rim runs across the band
// there parts each step of an inset outline into a knob of its own, and a
// small frame's stair into a cluster of caps out of line with each other.
TEST_F(FrameMargins, CornersCarryTheBarsTheyJoinRoundUnbroken) {
    constexpr double kBright = 0.45;  // gold beads and rims; the wood and its dark edges stay under
    constexpr double kMismatch = 0.12;
    auto bright = [](const Rgba& c) { return (0.299 * c.r + 0.587 * c.g + 0.114 * c.b) > kBright; };
    int checked = 0;
    for (const CornerPiece& cp : CornerPieces()) {
        SCOPED_TRACE(cp.name);
        // The bars' cross-sections, a few pixels in from a piece's end, past
        // its collar and short of its ornaments.
        const plat::PixmapPtr lying = Pixels(cp.dir + "1a-p.png");
        const plat::PixmapPtr upright = Pixels(cp.dir + "1a.png");
        const plat::PixmapPtr p = Pixels(cp.name);
        ASSERT_TRUE(lying && upright && p);
        const int bx = cp.right ? cp.d : 0, by = cp.down ? cp.d : 0;
        const int inX = cp.right ? bx + cp.cell - 3 : bx + 2;
        const int inY = cp.down ? by + cp.cell - 3 : by + 2;
        int acrossOff = 0, uprightOff = 0;
        for (int i = 0; i < cp.cell; ++i) {
            acrossOff += bright(At(p, inX, by + i)) != bright(At(lying, 4, cp.d + i));
            uprightOff += bright(At(p, bx + i, inY)) != bright(At(upright, cp.d + i, 4));
        }
        EXPECT_LE(acrossOff, kMismatch * cp.cell)
            << acrossOff << " of " << cp.cell << " pixels where the bar across comes in differ from it";
        EXPECT_LE(uprightOff, kMismatch * cp.cell)
            << uprightOff << " of " << cp.cell << " pixels where the upright bar comes in differ from it";
        ++checked;
    }
    EXPECT_EQ(checked, 24);
}

// ---- calm boards -------------------------------------------------------------------------------
// The grain of a picture: how far each pixel's luminance stands off the mean
// of its 3x3 neighbourhood, as a standard deviation over the picture, its
// rim of `margin` px left out. Soft veins and clouds of tone follow their
// neighbours and add almost nothing; speckle that changes from one pixel to
// the next adds its full size.
double FineGrain(const plat::PixmapPtr& p, int margin) {
    const int w = plat::PixmapWidth(p), h = plat::PixmapHeight(p);
    std::vector<double> lum(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = plat::ReadPixel(p, x, y);
            lum[static_cast<size_t>(y * w + x)] = 0.299 * ((c >> 16) & 255) + 0.587 * ((c >> 8) & 255) + 0.114 * (c & 255);
        }
    double sum = 0, sum2 = 0;
    int n = 0;
    for (int y = std::max(1, margin); y < h - std::max(1, margin); ++y)
        for (int x = std::max(1, margin); x < w - std::max(1, margin); ++x) {
            double mean = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) mean += lum[static_cast<size_t>((y + dy) * w + x + dx)];
            const double d = lum[static_cast<size_t>(y * w + x)] - mean / 9;
            sum += d, sum2 += d * d, ++n;
        }
    if (n == 0) return 0;
    const double m = sum / n;
    return std::sqrt(std::max(0.0, sum2 / n - m * m));
}

// The polished stone boards, where runes lie on a smooth face.
constexpr double kCalmGrain = 0.55;
// The slate's rough face measured 0.98 before it was given light and tone;
// the light, brightening its upper left, scales that grain by a hair.
constexpr double kSlateGrain = 1.02;

TEST_F(BoardArt, PolishedBoardsHaveNoSpeckle) {
    for (const char* board : {"gfx/bg/deski/deska-4.jpg"}) {
        SCOPED_TRACE(board);
        const plat::PixmapPtr p = Pixels(board);
        ASSERT_TRUE(p);
        EXPECT_LE(FineGrain(p, 20), kCalmGrain) << "grain from pixel to pixel muddies the runes";
    }
}

// The slate the free modes play on is no flat grey: light falls on it from
// the upper left, its far corner a shade deeper, and broad clouds of it run
// cooler (bluer) or warmer, measured as block means 40 px wide so speckle
// counts for nothing; and that life adds no grain from pixel to pixel.
TEST_F(BoardArt, SlateIsLitAndVariedWithoutGrain) {
    const plat::PixmapPtr p = Pixels(BoardPicture(2));
    ASSERT_TRUE(p);
    constexpr int kBlock = 40;
    const int blocks = p->width / kBlock;
    struct Mean {
        double light = 0, warm = 0;  // warm: red less blue
    };
    std::vector<Mean> means(static_cast<size_t>(blocks * blocks));
    for (int by = 0; by < blocks; ++by)
        for (int bx = 0; bx < blocks; ++bx) {
            Mean& m = means[static_cast<size_t>(by * blocks + bx)];
            for (int y = by * kBlock; y < (by + 1) * kBlock; ++y)
                for (int x = bx * kBlock; x < (bx + 1) * kBlock; ++x) {
                    const Rgba c = At(p, x, y);
                    m.light += 255 * (0.299 * c.r + 0.587 * c.g + 0.114 * c.b);
                    m.warm += 255 * (c.r - c.b);
                }
            m.light /= kBlock * kBlock;
            m.warm /= kBlock * kBlock;
        }
    auto at = [&](int bx, int by) { return means[static_cast<size_t>(by * blocks + bx)]; };
    // The two corners at the same distance from the middle, past the
    // vignette's even darkening: a block in from each.
    const double upperLeft = (at(1, 1).light + at(2, 1).light + at(1, 2).light) / 3;
    const double lowerRight = (at(blocks - 2, blocks - 2).light + at(blocks - 3, blocks - 2).light +
                               at(blocks - 2, blocks - 3).light) / 3;
    EXPECT_GE(upperLeft - lowerRight, 8) << "upper left " << upperLeft << ", lower right " << lowerRight;
    // Cool and warm: the blocks' red-less-blue spread over the board's middle.
    double cool = 1e9, warm = -1e9;
    for (int by = 2; by < blocks - 2; ++by)
        for (int bx = 2; bx < blocks - 2; ++bx) {
            cool = std::min(cool, at(bx, by).warm);
            warm = std::max(warm, at(bx, by).warm);
        }
    EXPECT_GE(warm - cool, 8) << "red less blue runs only from " << cool << " to " << warm;
    EXPECT_LE(FineGrain(p, 20), kSlateGrain) << "grain from pixel to pixel muddies the runes";
}

TEST(CalmBoards, FineGrainSeesSpeckleNotSoftTone) {
    struct Case {
        const char* what;
        std::function<uint32_t(int, int)> colour;
        double least, most;
    };
    const auto grey = [](double v) {
        const uint32_t g = static_cast<uint32_t>(std::clamp(v, 0.0, 255.0));
        return 0xFF000000u | g << 16 | g << 8 | g;
    };
    const Case cases[] = {
        {"flat", [&](int, int) { return grey(100); }, 0, 0.01},
        {"a soft vein across", [&](int x, int y) { return grey(100 + 20 * std::exp(-std::pow((x + y - 64) / 12.0, 2))); }, 0, 0.5},
        {"speckle of one level in four", [&](int x, int y) { return grey(100 + ((x * 7 + y * 13) % 4 == 0 ? 12 : 0)); }, 3, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::PixmapPtr p = plat::CreatePixmap(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) plat::WritePixel(p, x, y, c.colour(x, y));
        const double g = FineGrain(p, 0);
        EXPECT_GE(g, c.least);
        EXPECT_LE(g, c.most);
    }
}


// The longest patch of marked pixels (joined with their eight neighbours),
// in pixels along the longer side of its box.
int LongestPatch(const std::vector<bool>& marked, int w, int h) {
    auto index = [w](int x, int y) { return static_cast<size_t>(y * w + x); };
    std::vector<bool> seen(marked.size());
    std::vector<std::pair<int, int>> todo;
    int longest = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!marked[index(x, y)] || seen[index(x, y)]) continue;
            int x0 = x, x1 = x, y0 = y, y1 = y;
            todo.assign(1, {x, y});
            seen[index(x, y)] = true;
            while (!todo.empty()) {
                const auto [cx, cy] = todo.back();
                todo.pop_back();
                x0 = std::min(x0, cx), x1 = std::max(x1, cx), y0 = std::min(y0, cy), y1 = std::max(y1, cy);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = cx + dx, ny = cy + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        if (!marked[index(nx, ny)] || seen[index(nx, ny)]) continue;
                        seen[index(nx, ny)] = true;
                        todo.push_back({nx, ny});
                    }
            }
            longest = std::max(longest, std::max(x1 - x0, y1 - y0) + 1);
        }
    return longest;
}

// The longest thin hard dark stroke in a picture, in pixels along its longer
// side: pixels darker by `dip` levels of light than the stone three pixels
// off on both sides across some direction (a line one or two pixels wide
// with sharp edges), joined with their neighbours. A vein that fades softly
// into the stone, or a seam shaded on one side and lit on the other, leaves
// no such pixels; a pen line scratched over the stone leaves a long run.
int LongestHardStroke(const plat::PixmapPtr& p, double dip) {
    const int w = p->width, h = p->height;
    auto index = [w](int x, int y) { return static_cast<size_t>(y * w + x); };
    std::vector<double> lum(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = plat::ReadPixel(p, x, y);
            lum[index(x, y)] = 0.299 * ((c >> 16) & 255) + 0.587 * ((c >> 8) & 255) + 0.114 * (c & 255);
        }
    constexpr int kOff = 3;
    const int across[4][2] = {{kOff, 0}, {0, kOff}, {2, 2}, {2, -2}};
    std::vector<bool> dark(lum.size());
    for (int y = kOff; y < h - kOff; ++y)
        for (int x = kOff; x < w - kOff; ++x)
            for (const auto& d : across) {
                const double side = std::min(lum[index(x - d[0], y - d[1])], lum[index(x + d[0], y + d[1])]);
                if (side - lum[index(x, y)] >= dip) dark[index(x, y)] = true;
            }
    return LongestPatch(dark, w, h);
}

// How much darker than the stone beside it a stroke must be to read as a
// line drawn on it, and how long before the eye follows it as a scribble.
constexpr double kHardDip = 6;
constexpr int kLongStroke = 24;

// Any fissure in the slate is a soft vein, shaded and lit across its width,
// never a thin hard line scratched straight from turn to turn.
TEST_F(BoardArt, SlateHasNoScribbledCracks) {
    const plat::PixmapPtr p = Pixels(BoardPicture(2));
    ASSERT_TRUE(p);
    EXPECT_LT(LongestHardStroke(p, kHardDip), kLongStroke);
}

TEST(CalmBoards, HardStrokesAreLinesNotVeinsOrSpeckle) {
    struct Case {
        const char* what;
        std::function<double(int, int)> light;
        bool stroke;
    };
    const auto zigzag = [](int x, int y) {  // a one-pixel line turning sharply every 16 px
        const int leg = x % 32 < 16 ? x % 16 : 16 - x % 16;
        return y == 20 + leg;
    };
    const Case cases[] = {
        {"flat", [](int, int) { return 100.0; }, false},
        {"speckle of one level in four", [](int x, int y) { return 100.0 + ((x * 7 + y * 13) % 4 == 0 ? 12 : 0); }, false},
        {"a soft vein, shaded and lit across",
         [](int x, int y) {
             const double t = y - 32 - x * 0.3;
             return 100 - 12 * std::exp(-t * t / 25) + 6 * std::exp(-(t - 6) * (t - 6) / 9);
         },
         false},
        {"a hard zig-zag line", [&](int x, int y) { return zigzag(x, y) ? 88.0 : 100.0; }, true},
    };
    const auto grey = [](double v) {
        const uint32_t g = static_cast<uint32_t>(std::clamp(v, 0.0, 255.0));
        return 0xFF000000u | g << 16 | g << 8 | g;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::PixmapPtr p = plat::CreatePixmap(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) plat::WritePixel(p, x, y, grey(c.light(x, y)));
        EXPECT_EQ(LongestHardStroke(p, kHardDip) >= kLongStroke, c.stroke) << LongestHardStroke(p, kHardDip);
    }
}

// ---- the fins' tips ---------------------------------------------------------------------------
// How far the longest thin part of a picture's silhouette (its pixels at
// least half there) runs: the parts a disc five pixels across cannot sweep,
// each measured along its longer side. A tip whose edges meet at a wide
// angle leaves only a few such pixels; one drawn out into a streak leaves a
// long run of them.
int LongestThinPart(const plat::PixmapPtr& p) {
    const int w = p->width, h = p->height;
    auto index = [w](int x, int y) { return static_cast<size_t>(y * w + x); };
    std::vector<bool> shape(static_cast<size_t>(w * h)), core(shape.size()), swept(shape.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) shape[index(x, y)] = At(p, x, y).a >= 0.5;
    // The disc: the offsets within a radius of two and a little.
    std::vector<std::pair<int, int>> disc;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (dx * dx + dy * dy <= 5) disc.emplace_back(dx, dy);
    auto inside = [w, h](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            core[index(x, y)] = std::all_of(disc.begin(), disc.end(), [&](const std::pair<int, int>& d) {
                return inside(x + d.first, y + d.second) && shape[index(x + d.first, y + d.second)];
            });
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (core[index(x, y)])
                for (const auto& [dx, dy] : disc) swept[index(x + dx, y + dy)] = true;
    std::vector<bool> thin(shape.size());
    for (size_t i = 0; i < shape.size(); ++i) thin[i] = shape[i] && !swept[i];
    return LongestPatch(thin, w, h);
}

// The measure on made-up spikes rising from a block: a tip a right angle
// wide, and a needle.
TEST(WardenFins, TheThinPartSeesANeedleAndLetsAWideTipBy) {
    auto spike = [](double halfAngle) {
        plat::PixmapPtr p = plat::CreatePixmap(80, 80);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) {
                const bool in = y >= 50 ? x >= 20 && x < 60 : y >= 10 && std::fabs(x + 0.5 - 40) <= (y + 0.5 - 10) * std::tan(halfAngle);
                plat::WritePixel(p, x, y, in ? 0xFF4060A0u : 0u);
            }
        return p;
    };
    EXPECT_LE(LongestThinPart(spike(M_PI / 4)), 4) << "a right-angled tip";
    EXPECT_GE(LongestThinPart(spike(0.12)), 10) << "a needle";
}

// The finned Warden's fins end in shaped tips at both sizes, never drawn
// out into a hairline streak (one that the rim turned into a bright
// scratch beside the head). The hint popups show the same pictures.
TEST_F(BoardArt, TheFinnedWardensFinsEndInShapedTipsAtBothSizes) {
    constexpr int kFins = 2;  // the kind whose headdress is a crest of fins
    constexpr int kLongestThin = 4;
    TTSCFilePtr catalogue = CreateTSCFile();
    ASSERT_NE(LoadTSCFileBB(catalogue, "data/settings.bca", "bossRazod.tsc"), 0);
    int judged = 0;
    for (const TTSCGroupPtr& g : GetTSCGroupList(catalogue, "List")->ToArray()) {
        const std::string path = "List::" + g->name;
        if (std::stoi(GetTSCStringKey(catalogue, path, "color", 0)) != kFins) continue;
        for (const char* size : {"fileNameBoss", "fileNameBossBig"}) {
            const std::string name = GetTSCStringKey(catalogue, path, size, 0);
            const plat::PixmapPtr p = Pixels(name);
            ASSERT_TRUE(p) << name;
            ++judged;
            EXPECT_LE(LongestThinPart(p), kLongestThin) << name << ": a fin drawn out into a streak";
        }
    }
    EXPECT_EQ(judged, 2) << "the finned Warden at both sizes";
}

}  // namespace
