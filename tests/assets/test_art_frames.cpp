// Every board's frame read as the player meets it: one piece, not rails
// patched together from leftovers. Each board of the quest and the free
// modes is loaded as play loads it and its frame drawn headless with every
// art variant its pieces may draw (the board picks one for each piece at
// random when it loads), the tiles read back from the draw record and laid
// where the board put them. Two things are held over all of them:
// - every side piece carries the same studs (how many to a cell, their
//   colour and their size), so no rail turns from gold studs to blue gems
//   to pairs of dots halfway along;
// - where two rails stand closer than a cell, nothing of the stage shows
//   between them: they meet, or the board's shape leaves a gap a cell wide
//   or more; and where they meet back to back (an outline that leaves two
//   columns between its parts), they meet as one wide rail, with no line
//   down the join: neither a dark seam of two edgings and their shadows nor
//   a gold moulding of two beads. Either reads as two frames pushed
//   together, not as one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "art_test_util.h"
#include "board/board.h"
#include "level/level.h"
#include "level/points.h"
#include "level/spheres.h"
#include "level/timer.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/testing.h"
#include "tests/support/layout_check.h"
#include "tests/support/play_world.h"

namespace fs = std::filesystem;
namespace pt = plat::testing;

namespace {

constexpr int W = 800, H = 600;
constexpr double kSolid = 0.9;  // a frame this opaque hides the stage behind it

// ---- the studs of one piece ----------------------------------------------------------------
// The ornament of a side piece, read from its picture: the bright gold or
// the blue of the studs and gems set in the dark wood between the bar's two
// beads. Blobs of a few pixels count; the wood's grain and its soft light
// stay under both thresholds.
struct Studs {
    double perCell = 0;  // blobs to a cell
    bool blue = false;   // gems, not gold
    double area = 0;     // median blob size, px
    std::string Say() const {
        std::ostringstream s;
        s.precision(2);
        s << perCell << (blue ? " blue gem(s)" : " gold stud(s)") << " of " << area << " px to a cell";
        return s.str();
    }
    bool SameStyle(const Studs& o) const {
        const double big = std::max(area, o.area), small = std::min(area, o.area);
        return std::lround(perCell) == std::lround(o.perCell) && blue == o.blue && small * 1.6 >= big;
    }
};

bool Ornament(uint32_t v) {
    if ((v >> 24) < 200) return false;
    const double r = ((v >> 16) & 255) / 255.0, g = ((v >> 8) & 255) / 255.0, b = (v & 255) / 255.0;
    return 0.299 * r + 0.587 * g + 0.114 * b > 0.42 || b > r + 0.08;
}

// A side tile lies `d` px over the board on each side of its own cell;
// the wood field is the middle of that cell across the bar, and its length
// less the ends.
Studs StudsOf(const plat::PixmapPtr& p, bool upright, int cell, int d) {
    const int len = upright ? p->height : p->width;
    const int across0 = d + cell / 5, across1 = d + cell - cell / 5;
    std::vector<int> label(static_cast<size_t>(p->width * p->height), 0);
    auto on = [&](int x, int y) {
        const int a = upright ? x : y, l = upright ? y : x;
        return a >= across0 && a < across1 && l >= 3 && l < len - 3 && Ornament(plat::ReadPixel(p, x, y));
    };
    std::vector<int> areas;
    int blueBlobs = 0;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            if (label[static_cast<size_t>(y * p->width + x)] || !on(x, y)) continue;
            std::vector<std::pair<int, int>> stack{{x, y}};
            label[static_cast<size_t>(y * p->width + x)] = 1;
            int area = 0;
            double rb = 0;
            while (!stack.empty()) {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                ++area;
                const uint32_t v = plat::ReadPixel(p, cx, cy);
                rb += static_cast<double>(v & 255) - ((v >> 16) & 255);
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = cx + dx, ny = cy + dy;
                    if (nx < 0 || ny < 0 || nx >= p->width || ny >= p->height) continue;
                    int& l = label[static_cast<size_t>(ny * p->width + nx)];
                    if (l || !on(nx, ny)) continue;
                    l = 1;
                    stack.push_back({nx, ny});
                }
            }
            if (area < 3) continue;
            areas.push_back(area);
            blueBlobs += rb > 0;
        }
    Studs s;
    if (areas.empty()) return s;
    std::sort(areas.begin(), areas.end());
    s.perCell = static_cast<double>(areas.size()) * cell / len;
    s.blue = blueBlobs * 2 > static_cast<int>(areas.size());
    s.area = areas[areas.size() / 2];
    return s;
}

// ---- the frame on the screen ---------------------------------------------------------------
const char* const kKindNames[] = {"left", "right", "top", "bottom", "left-upper corner", "right-upper corner",
                                  "left-lower corner", "right-lower corner"};

// The variants a piece may draw: three for corners and pieces three cells
// long, two for shorter ones.
int Variants(const TFrameElement& e) { return e.kind >= TFrameElement::LeftUpperCorner || e.size == 3 ? 3 : 2; }

struct FrameRead {
    int cell = 0;
    std::vector<std::string> studFaults, backToBack;
    // The frame's opacity at each screen pixel, the least over the variants.
    std::vector<double> cover = std::vector<double>(static_cast<size_t>(W * H), 1.0);
    std::vector<uint8_t> board = std::vector<uint8_t>(static_cast<size_t>(W * H), 0);
};

// Where the board's outline leaves two columns or two rows between its
// parts, two rails stand back to back, and the frame is one piece only if
// they meet as one wide rail: across the line where they touch its wood
// runs on in one shade. A line down that join, dark or bright, shows two
// frames pushed together: two rails each edged in its own dark line, with
// the shadow each casts over the other, read as a dark slit; two gold beads
// meeting read as a moulding between them. Each rail is read along its
// length (its ends left out, where a corner joins it): on the lines where
// another piece's solid body lies within two pixels past its outermost
// solid pixel, the four pixels straddling the join, as the frame shows
// them, must match in shade the rail's own pixels three to five pixels to
// either side of it (within kSeamLine of luma, on the mean along the join).
constexpr double kSeamLine = 0.035;
constexpr int kSeamSide[] = {-5, -4, -3, 4, 5, 6};  // across the join, away from it
// Between the faces of two rails back to back lies the two rails' edges,
// from the join out to the first brass line on either side. Laid in the
// edges' own darker brown they showed a slot between two rails, each
// edged round like a trough; the same wood as the faces makes one beam.
// Held on the median luma of that strip against the face's middle.
constexpr double kFaceWood = 0.05;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

template <class Laid>
void BackToBack(const std::vector<Laid>& laid, const std::vector<int>& firstBody, const std::vector<int>& lastBody,
                const std::vector<double>& luma, FrameRead& out) {
    for (size_t i = 0; i < laid.size(); ++i) {
        const TFrameElement& e = *laid[i].e;
        if (e.kind >= TFrameElement::LeftUpperCorner) continue;
        const plat::PixmapPtr& p = laid[i].p;
        const bool upright = e.kind == TFrameElement::Left || e.kind == TFrameElement::Right;
        // The outward step across the rail: away from the board.
        const int step = e.kind == TFrameElement::Left || e.kind == TFrameElement::Top ? -1 : 1;
        const int length = upright ? p->height : p->width, across = upright ? p->width : p->height;
        auto screen = [&](int a, int l) {
            const int sx = laid[i].ox + (upright ? a : l), sy = laid[i].oy + (upright ? l : a);
            return sx < 0 || sy < 0 || sx >= W || sy >= H ? -1 : sy * W + sx;
        };
        int touching = 0;
        double seam = 0, beside = 0;
        // The wood between the two rails' faces, and this rail's own face:
        // its middle across, where its studs are few beside the wood.
        std::vector<double> between, face;
        const int inlay = out.cell / 5, faceFrom = across / 2 - out.cell / 4, faceTo = across / 2 + out.cell / 4;
        for (int l = 3; l < length - 3; ++l) {
            int edge = -1;  // the outermost solid pixel, across the picture
            for (int a = step < 0 ? 0 : across - 1; a >= 0 && a < across; a -= step)
                if ((plat::ReadPixel(p, upright ? a : l, upright ? l : a) >> 24) / 255.0 >= kSolid) {
                    edge = a;
                    break;
                }
            if (edge < 0) continue;
            bool other = false;
            for (int past = 1; past <= 2 && !other; ++past) {
                const int at = screen(edge + step * past, l);
                if (at < 0) break;
                const int o = firstBody[static_cast<size_t>(at)] == static_cast<int>(i) ? lastBody[static_cast<size_t>(at)]
                                                                                         : firstBody[static_cast<size_t>(at)];
                other = o >= 0 && o != static_cast<int>(i);
            }
            if (!other) continue;
            double sum = 0;
            int n = 0;
            for (int k = -1; k <= 2; ++k) {
                const int at = screen(edge + step * k, l);
                if (at >= 0) sum += luma[static_cast<size_t>(at)], ++n;
            }
            double side = 0;
            int m = 0;
            for (int k : kSeamSide) {
                const int at = screen(edge + step * k, l);
                if (at >= 0) side += luma[static_cast<size_t>(at)], ++m;
            }
            for (int k = 2 - inlay; k <= inlay - 1; ++k) {
                const int at = screen(edge + step * k, l);
                if (at >= 0) between.push_back(luma[static_cast<size_t>(at)]);
            }
            for (int a = faceFrom; a < faceTo; ++a) {
                const int at = screen(a, l);
                if (at >= 0) face.push_back(luma[static_cast<size_t>(at)]);
            }
            ++touching;
            seam += n ? sum / n : 0;
            beside += m ? side / m : 0;
        }
        if (touching * 2 < length - 6) continue;
        seam /= touching, beside /= touching;
        std::ostringstream s;
        s.precision(2);
        const double strip = Median(between), wood = Median(face);
        if (std::fabs(strip - wood) > kFaceWood) {
            s << kKindNames[e.kind] << " rail of " << e.size << " at cell (" << e.x << ", " << e.y
              << ") stands back to back with another rail, and the wood between their faces is not their face wood (luma "
              << strip << " between them, " << wood << " on the face): a slot between two edged rails, not one beam";
            out.backToBack.push_back(s.str());
            continue;
        }
        if (std::fabs(seam - beside) <= kSeamLine) continue;
        s << kKindNames[e.kind] << " rail of " << e.size << " at cell (" << e.x << ", " << e.y
          << ") stands back to back with another rail along " << touching << " px of its length, a line between them (luma "
          << seam << " on the join, " << beside << " beside it)";
        out.backToBack.push_back(s.str());
    }
}

FrameRead ReadFrame(const std::string& file) {
    FrameRead out;
    const bool free = file.rfind("level_", 0) != 0;
    level->Set(file);
    EXPECT_EQ(level->TryLoad(free ? 1 : 0), 1) << file;
    board->createBoardImage(1);
    board->alpha = 1.0f;
    board->scale = 1.0f;
    out.cell = board->cellSize;
    const int d = out.cell == 40 ? 6 : 7;
    for (int x = 0; x < kBoardCells; ++x)
        for (int y = 0; y < kBoardCells; ++y) {
            if (board->shapeLayer[x][y] <= 0) continue;
            for (int py = 0; py < out.cell; ++py)
                for (int px = 0; px < out.cell; ++px) {
                    const int sx = board->originX + x * out.cell + px, sy = board->originY + y * out.cell + py;
                    if (sx >= 0 && sy >= 0 && sx < W && sy < H) out.board[static_cast<size_t>(sy * W + sx)] = 1;
                }
        }
    const std::vector<TFrameElement> built = board->frameElements;
    const Studs* first = nullptr;
    std::string firstWhere;
    std::map<const plat::Image*, Studs> studs;
    for (int variant = 0; variant < 3; ++variant) {
        std::vector<size_t> drawnFrom;  // the element of each piece drawn
        for (size_t i = 0; i < built.size(); ++i) {
            board->frameElements[i].id = std::min(variant, Variants(built[i]) - 1);
            drawnFrom.push_back(i);
        }
        pt::ClearDrawCalls();
        board->_drawFrame();
        std::vector<double> over(static_cast<size_t>(W * H), 0.0);
        // The pieces whose own solid wood or gold lies on each pixel (the
        // first and the last drawn there).
        std::vector<int> firstBody(static_cast<size_t>(W * H), -1), lastBody(firstBody);
        std::vector<double> luma(static_cast<size_t>(W * H), 0.0);  // the frame over black
        struct Laid {
            const TFrameElement* e;
            plat::PixmapPtr p;
            int ox, oy;
        };
        std::vector<Laid> laid;
        size_t k = 0;
        for (const pt::DrawCall& c : pt::DrawCalls()) {
            if (c.kind != pt::DrawCall::IMAGE || !c.image || c.image->frames.empty()) continue;
            const TFrameElement& e = built[drawnFrom[std::min(k++, drawnFrom.size() - 1)]];
            const plat::PixmapPtr& p = c.image->frames[0];
            const quill_test::layout::Rect at = quill_test::layout::Covered(c);
            const int ox = static_cast<int>(std::lround(at.x0)), oy = static_cast<int>(std::lround(at.y0));
            for (int y = 0; y < p->height; ++y)
                for (int x = 0; x < p->width; ++x) {
                    const int sx = ox + x, sy = oy + y;
                    if (sx < 0 || sy < 0 || sx >= W || sy >= H) continue;
                    const uint32_t v = plat::ReadPixel(p, x, y);
                    const double a = (v >> 24) / 255.0;
                    const size_t i = static_cast<size_t>(sy * W + sx);
                    over[i] = over[i] + a * (1 - over[i]);
                    const double l = (0.299 * ((v >> 16) & 255) + 0.587 * ((v >> 8) & 255) + 0.114 * (v & 255)) / 255;
                    luma[i] = luma[i] * (1 - a) + l * a;
                    if (a < kSolid) continue;
                    if (firstBody[i] < 0) firstBody[i] = static_cast<int>(k - 1);
                    lastBody[i] = static_cast<int>(k - 1);
                }
            laid.push_back({&e, p, ox, oy});
            if (e.kind >= TFrameElement::LeftUpperCorner) continue;
            auto it = studs.find(c.image);
            if (it == studs.end()) {
                const bool upright = e.kind == TFrameElement::Left || e.kind == TFrameElement::Right;
                it = studs.emplace(c.image, StudsOf(p, upright, out.cell, d)).first;
            }
            std::ostringstream where;
            where << kKindNames[e.kind] << " piece of " << e.size << " at cell (" << e.x << ", " << e.y
                  << ") in its variant " << std::min(variant, Variants(e) - 1) << ": " << it->second.Say();
            if (!first) {
                first = &it->second;
                firstWhere = where.str();
            } else if (!first->SameStyle(it->second)) {
                out.studFaults.push_back(where.str() + ", where the " + firstWhere);
            }
        }
        EXPECT_EQ(k, built.size()) << file << ": a piece drew nothing";
        if (variant == 0) BackToBack(laid, firstBody, lastBody, luma, out);
        for (size_t i = 0; i < over.size(); ++i) out.cover[i] = std::min(out.cover[i], over[i]);
    }
    board->frameElements = built;
    return out;
}

// The slits: runs of the stage showing (neither board nor solid frame)
// with solid frame at both ends, shorter than a cell, along the rows and
// the columns. Each as the box round its pixels, for the message.
struct Slit {
    int x0 = W, y0 = H, x1 = -1, y1 = -1, pixels = 0;
};

std::vector<Slit> Slits(const FrameRead& f) {
    std::vector<uint8_t> slit(static_cast<size_t>(W * H), 0);
    auto solid = [&](int x, int y) { return f.cover[static_cast<size_t>(y * W + x)] >= kSolid; };
    auto open = [&](int x, int y) { return !solid(x, y) && !f.board[static_cast<size_t>(y * W + x)]; };
    auto scan = [&](int lines, int length, auto at) {
        for (int line = 0; line < lines; ++line) {
            int start = -1;
            for (int i = 0; i < length; ++i) {
                const auto [x, y] = at(line, i);
                if (open(x, y)) {
                    if (start < 0) start = i;
                    continue;
                }
                if (start > 0 && solid(x, y)) {
                    const auto [bx, by] = at(line, start - 1);
                    if (solid(bx, by) && i - start < f.cell)
                        for (int j = start; j < i; ++j) {
                            const auto [sx, sy] = at(line, j);
                            slit[static_cast<size_t>(sy * W + sx)] = 1;
                        }
                }
                start = -1;
            }
        }
    };
    scan(H, W, [](int line, int i) { return std::pair{i, line}; });
    scan(W, H, [](int line, int i) { return std::pair{line, i}; });
    // Grouped into pieces that touch.
    std::vector<Slit> out;
    std::vector<uint8_t> seen(slit.size(), 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (!slit[static_cast<size_t>(y * W + x)] || seen[static_cast<size_t>(y * W + x)]) continue;
            Slit s;
            std::vector<std::pair<int, int>> stack{{x, y}};
            seen[static_cast<size_t>(y * W + x)] = 1;
            while (!stack.empty()) {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                ++s.pixels;
                s.x0 = std::min(s.x0, cx), s.x1 = std::max(s.x1, cx);
                s.y0 = std::min(s.y0, cy), s.y1 = std::max(s.y1, cy);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = cx + dx, ny = cy + dy;
                        if (nx < 0 || ny < 0 || nx >= W || ny >= H) continue;
                        const size_t i = static_cast<size_t>(ny * W + nx);
                        if (!slit[i] || seen[i]) continue;
                        seen[i] = 1;
                        stack.push_back({nx, ny});
                    }
            }
            out.push_back(s);
        }
    return out;
}

class BoardFrames : public InGameFolder {
protected:
    void SetUp() override {
        InGameFolder::SetUp();
        quill_test::MakePlayWorld();
        quill_test::LoadPlayPictures();
    }
    void TearDown() override {
        quill_test::DropPlayWorld();
        InGameFolder::TearDown();
    }
};

TEST_F(BoardFrames, EachIsOnePieceWithOneStudAndNoSlitBetweenItsRails) {
    const fs::path dir = fs::path(QUILL_TEST_DATA_DIR) / ".." / "assets" / "data" / "razod_levels";
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".tsc") files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    int boards = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const FrameRead f = ReadFrame(file);
        ++boards;
        for (size_t i = 0; i < std::min<size_t>(f.studFaults.size(), 3); ++i)
            ADD_FAILURE() << file << ": the " << f.studFaults[i];
        if (f.studFaults.size() > 3)
            ADD_FAILURE() << file << ": and " << f.studFaults.size() - 3 << " more pieces of another stud";
        for (const std::string& fault : f.backToBack) ADD_FAILURE() << file << ": the " << fault;
        for (const Slit& s : Slits(f))
            ADD_FAILURE() << file << ": the stage shows between two rails at x " << s.x0 << ".." << s.x1 << ", y " << s.y0
                          << ".." << s.y1 << " (" << s.pixels << " px), narrower than a cell";
    }
    EXPECT_GE(boards, 90);
}

}  // namespace
