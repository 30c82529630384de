// The puzzle board's pictures as built: the outline round the pieces at
// home, and the frame of a loose piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "art_test_util.h"
#include "platform/pixmap.h"

namespace {

int Alpha(const plat::PixmapPtr& p, int x, int y) { return static_cast<int>(plat::ReadPixel(p, x, y) >> 24); }
double Light(const plat::PixmapPtr& p, int x, int y) {
    const uint32_t c = plat::ReadPixel(p, x, y);
    return 0.3 * ((c >> 16) & 255) + 0.59 * ((c >> 8) & 255) + 0.11 * (c & 255);
}

class PuzzleArt : public InGameFolder {};

// The outline round the pieces at home lies inside their cells, darkest at
// the cell's side. Beside it may lie a slot a piece has just left, which
// the board shows dimmed (drawn at 120 of 255 where a home piece is drawn
// at 200): at its darkest the outline leaves the home piece no darker than
// that slot, so the two meet without a darker line between them; it fades
// in pixel by pixel from the clear side, with no step, and still shows.
TEST_F(PuzzleArt, TheHomeOutlineRunsIntoADimmedSlotWithoutAHardEdge) {
    constexpr double kHome = 200, kLeft = 120;
    const int darkest = static_cast<int>(std::lround(255 * (1 - kLeft / kHome))) + 2;
    struct Edge {
        const char* name;
        int dx, dy;  // from the cell's side inwards
    };
    // The edges, each walked from its dark side; the corners from their corner.
    const Edge kEdges[] = {{"cienie_l", 1, 0}, {"cienie_p", -1, 0}, {"cienie_g", 0, 1}, {"cienie_d", 0, -1},
                           {"cienie_lg", 1, 1}, {"cienie_pg", -1, 1}, {"cienie_ld", 1, -1}, {"cienie_pd", -1, -1}};
    for (const Edge& e : kEdges) {
        SCOPED_TRACE(e.name);
        const plat::PixmapPtr p = Pixels(std::string("gfx/puzzle/") + e.name + ".png");
        ASSERT_TRUE(p);
        int most = 0;
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x) most = std::max(most, Alpha(p, x, y));
        EXPECT_LE(most, darkest) << "the outline darker than a dimmed slot beside it";
        EXPECT_GE(most, darkest / 2) << "an outline that hardly shows";
        // Along every line from the dark side inwards: never darker further
        // in, and no step between two pixels of more than a quarter of it.
        const int steps = 7;
        for (int along = 0; along < std::max(p->width, p->height); ++along) {
            int x = e.dx > 0 ? 0 : p->width - 1, y = e.dy > 0 ? 0 : p->height - 1;
            if (e.dx == 0) x = along;
            if (e.dy == 0) y = along;
            if (x >= p->width || y >= p->height) break;
            int last = Alpha(p, x, y);
            for (int k = 1; k < steps; ++k) {
                x += e.dx, y += e.dy;
                if (x < 0 || y < 0 || x >= p->width || y >= p->height) break;
                const int a = Alpha(p, x, y);
                EXPECT_LE(a, last + 1) << "darker further in at " << x << ", " << y;
                EXPECT_LE(last - a, (e.dx != 0 && e.dy != 0 ? 1.5 : 1.0) * darkest / 4 + 1)  // a corner's steps are diagonal
                    << "a step at " << x << ", " << y;
                last = a;
            }
            if (e.dx != 0 && e.dy != 0) break;  // a corner: its one diagonal
        }
    }
}

// A loose piece stands proud of the board: the game casts no shadow under
// it, at rest or in flight, so its frame carries its edge. The frame's
// outermost pixel is dark all round, parting it from whatever it lies on
// (a lit piece, a dimmed slot, the sky); the frame is lit from the top
// left: its top and left faces lighter than its foot and right side.
TEST_F(PuzzleArt, ALoosePiecesFrameStandsProudOfTheBoard) {
    const plat::PixmapPtr f = Pixels("gfx/puzzle/ramka3.png");
    ASSERT_TRUE(f);
    const int w = f->width, h = f->height;
    constexpr int kBand = 7;  // the frame's width, as the game's pieces are drawn
    int lightEdge = 0;
    for (int t = 0; t < w; ++t)
        for (const auto& [x, y] : {std::pair{t, 0}, std::pair{t, h - 1}, std::pair{0, t}, std::pair{w - 1, t}}) {
            EXPECT_GE(Alpha(f, x, y), 250) << "the edge is solid at " << x << ", " << y;
            if (Light(f, x, y) > 70 && lightEdge++ < 3) ADD_FAILURE() << "a light edge pixel at " << x << ", " << y;
        }
    EXPECT_EQ(lightEdge, 0) << "pixels of the outermost ring that do not read as the piece's edge";
    // Each face's middle, away from the corners and the outer edge.
    const auto face = [&](int x0, int y0, int x1, int y1) {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += Light(f, x, y), ++n;
        return sum / n;
    };
    const int a = kBand + 4, b = w - kBand - 4;
    const double top = face(a, 2, b, kBand - 1), left = face(2, a, kBand - 1, b);
    const double right = face(w - kBand + 1, a, w - 2, b), foot = face(a, h - kBand + 1, b, h - 2);
    EXPECT_GT(std::min(top, left), std::max(right, foot) + 40)
        << "top " << top << ", left " << left << ", right " << right << ", foot " << foot;
}

}  // namespace
