// A board in play on the real device (SDL's offscreen driver), drawn from
// the built game's pictures: spells of every kind lying on their runes, and
// a clear that set off the two spells on its run, their holyfire cross and
// bomb burst in flight, saved as test-output/spells.png for a person to look
// at.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <vector>
#include <string>

#include "board/board.h"
#include "core/delta_time.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "level/bosses.h"
#include "level/captions.h"
#include "level/level.h"
#include "level/points.h"
#include "level/spheres.h"
#include "level/timer.h"
#include "modes/scene.h"
#include "pieces/blocks.h"
#include "pieces/rune.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/rng.h"
#include "platform/time.h"
#include "spells/ring_emitter.h"
#include "spells/spell_actions.h"
#include "spells/spells.h"
#include "spells/volcano.h"
#include "ui/comet.h"
#include "ui/container.h"
#include "ui/spark.h"
#include "tests/support/display_test.h"
#include "tests/support/play_world.h"

namespace {

using namespace quill_display;

class SpellsDisplay : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (HasFatalFailure()) return;
        quill_test::MakePlayWorld();
        InstallSpellLinks();
        delta = 1.0;
    }
    void TearDown() override {
        quill_test::DropPlayWorld();
        DisplayTest::TearDown();
    }
};

void LoadPlayPictures() {
    quill_test::LoadPlayPictures();
    bonusManagerAlt->LoadResources();
}

using Grid = std::array<std::array<double, 3>, 16>;
Grid Shrunk(const plat::PixmapPtr& f, int x0, int y0, int cell);
int RuneBlocks(const Grid& spell, const Grid& bare);

// The player's run to come: three cells of row kRunY from column kRunX.
constexpr int kRunX = 2, kRunY = 5;
// The generator's start for the frame that casts the spells: a draw whose
// teleport makes no run of its new runes, so no caption of the board's own
// comes in under the spell's.
constexpr int kCastSeed = 1;

void PutRune(int x, int y, int id) {
    board->runeLayer[x][y] = id;
    board->colorLayer[x][y] = razod->getRuneColor(std::to_string(id));
    board->placeTimeLayer[x][y] = plat::MilliSecs();
}

// A level that grants all six kinds from its clears, its board half full of
// runes with stones here and there, as play leaves it: no run of three
// stands, for every run is cleared as it forms. The run's two ends are laid
// in colour 2 and its middle is left for the block that completes it; the
// cells either side hold other colours, so the clear will be these three.
void LayBoardWithRun() {
    bonusManagerAlt->ClearSpells();
    bonusManagerAlt->ClearEfects();
    modes::ClearEffectLists();
    ringEmiterList->Clear();
    level->Set("level_29.tsc");
    ASSERT_EQ(level->TryLoad(1), 1);
    level->loadGfx();
    board->createBoardImage(1);
    timeManager->Set(0);
    timeManager->Reset(0);
    board->lastPetrifyTime = plat::MilliSecs();
    plat::SeedRnd(2024);
    for (int x = 0; x < kBoardCells; ++x)
        for (int y = 0; y < kBoardCells; ++y) {
            board->runeLayer[x][y] = board->colorLayer[x][y] = board->highlightLayer[x][y] = 0;
            if (board->shapeLayer[x][y] == 0 || plat::Rand(0, 9) < 4) continue;
            int id = plat::Rand(1, 5);
            if (plat::Rand(0, 9) == 0) id += 20;
            PutRune(x, y, id);
        }
    for (int x = kRunX - 1; x <= kRunX + 3; ++x) ASSERT_NE(board->shapeLayer[x][kRunY], 0) << x;
    const int row[5] = {3, 2, 4, 2, 1};
    for (int k = 0; k < 5; ++k) PutRune(kRunX - 1 + k, kRunY, row[k]);
    for (int guard = 0; board->clearMatchingRazod(0) > 0; ++guard) ASSERT_LT(guard, 20);
    bonusManagerAlt->ClearSpells();
    bonusManagerAlt->ClearEfects();
    modes::ClearEffectLists();
    ASSERT_EQ(board->colorLayer[kRunX][kRunY], 2);
    ASSERT_EQ(board->colorLayer[kRunX + 2][kRunY], 2);
    magicSphere->sphereFill[0] = 5;
    magicSphere->sphereFill[3] = 9;
    points->pointsActual = 2350;
}

// Every lying spell lies on a plain rune, as the game grants them.
void ExpectSpellsOnPlainRunes() {
    for (const TBonusAPtr& s : bonusManagerAlt->spells) {
        const int id = board->runeLayer[s->x][s->y];
        EXPECT_NE(id, 0) << "spell " << s->kind << " on an empty cell";
        EXPECT_EQ(razod->isBlocked(id), 0) << "spell " << s->kind << " on a stone";
    }
}

// The quest's own frame, so the picture shows the play order.
plat::PixmapPtr PlayFrame(bool grab) {
    plat::Cls();
    modes::PlayScene();
    plat::PixmapPtr f = grab ? plat::GrabPixmap(0, 0, 800, 600) : nullptr;
    plat::Flip(-1);
    return f;
}

// When the spell captions come. The game counts their wait on the clock
// (the block freeze a cast starts), the effects and the teleport in frames,
// and the software renderer here may draw far below the game's 60 frames a
// second on a busy machine: left to the clock, the captions would come at
// another frame of the effect on every run. So their wait is counted in
// frames, as many as the game's 60 frames a second take.
void CountCaptionWaitInFrames(int framesSinceCast) {
    const int now = plat::MilliSecs();
    captions->ForEach([&](const TCaptionsPtr& c) {
        if (c->delay == 0) return;
        const bool over = framesSinceCast * 1000.0 / 60.0 >= c->delay;
        // Far ahead: a frame however slow does not end the wait.
        c->startTime = over ? now - c->delay : now + (1 << 20);
    });
}

// What the next frame will draw, read before it: each caption it shows, at
// the alpha its previous frame left (a caption shows the next frame's alpha
// only from the frame after), the alpha the teleport will draw its new runes
// at over the old ones, -1 when none runs, and whether a teleport has been
// and written its runes.
struct Moment {
    std::vector<int> captionKinds;
    std::vector<float> captionAlphas;
    std::vector<std::array<float, 4>> captionBoxes;  // left, top, right, bottom on the screen
    float teleportAlpha = -1.0f;
    bool teleportOver = false;
    int framesSinceCast = 0;
    bool Covers(int x0, int y0, int x1, int y1) const {
        for (const auto& b : captionBoxes)
            if (x0 < b[2] && x1 > b[0] && y0 < b[3] && y1 > b[1]) return true;
        return false;
    }
};

Moment NextFrame() {
    Moment m;
    captions->ForEach([&](const TCaptionsPtr& c) {
        if (c->delay != 0 && plat::MilliSecs() - c->startTime < c->delay) return;
        m.captionKinds.push_back(c->kind);
        m.captionAlphas.push_back(c->alpha);
        if (c->kind == TCaptions::Picture) {
            const float hw = plat::ImageWidth(c->image) * c->scale / 2, hh = plat::ImageHeight(c->image) * c->scale / 2;
            m.captionBoxes.push_back({c->x - hw, c->y - hh, c->x + hw, c->y + hh});
        } else {
            // A rising caption climbs half a pixel before it draws.
            const float w = static_cast<float>(c->GetWidth()) * c->scale;
            m.captionBoxes.push_back({c->x, c->y - 1, c->x + w, c->y + 44 * c->scale});
        }
    });
    if (bonusManagerAlt->teleportProgress < 1.0f) m.teleportAlpha = bonusManagerAlt->teleportProgress + 0.01f;
    m.teleportOver = bonusManagerAlt->teleportProgress >= 1.0f && !bonusManagerAlt->teleportCells.empty();
    return m;
}

// A caption this opaque hides the runes under its letters.
constexpr float kReadAlpha = 0.95f;

// A spell's particles still in flight: the holyfire's lines part run and
// the others' work not yet done. The game brings the spell's captions only
// once the block freeze the cast started is over, so none stands here yet.
constexpr int kInFlightFrames = 24;
bool EffectInFlight(const Moment& m) { return m.framesSinceCast >= kInFlightFrames; }

void ExpectCaptionsStillWait(const Moment& m) {
    EXPECT_TRUE(m.captionKinds.empty()) << m.captionKinds.size() << " captions drawn over an effect in flight";
}

// The first frame after a teleport: while it runs it draws each new rune
// over the old one, its last frame too, so no frame before shows a changed
// cell in one colour; now the board draws the new runes alone, and the
// sparks that marked the cells still fly.
bool TeleportJustOver(const Moment& m) { return m.teleportOver; }

// The spell's three captions stand in the picture, none of them so faded
// that the runes under them show through their letters.
void ExpectCaptionsRead(const Moment& m) {
    std::multiset<int> kinds(m.captionKinds.begin(), m.captionKinds.end());
    EXPECT_EQ(kinds, (std::multiset<int>{TCaptions::Points, TCaptions::Match, TCaptions::Picture}))
        << "the spell's points, runes and name";
    for (size_t i = 0; i < m.captionAlphas.size(); ++i)
        EXPECT_GE(m.captionAlphas[i], kReadAlpha) << "caption of kind " << m.captionKinds[i] << " half faded";
}

// No rune the teleport changes shows in the picture as a blend of its old
// rune and its new one.
void ExpectNoRuneMidBlend(const Moment& m) {
    EXPECT_LT(m.teleportAlpha, 0.0f) << "the teleport draws its new runes over the old ones";
}

// The teleport has been: each cell it chose holds its new rune (or is empty,
// where the new runes made a run that the board cleared), and sparks in the
// new runes' colours still fly round those cells.
void ExpectTeleportShows(const Moment& m) {
    EXPECT_TRUE(m.teleportOver);
    ASSERT_FALSE(bonusManagerAlt->teleportCells.empty());
    const int cell = board->cellSize;
    int sparks = 0;
    for (const auto& [x, y, id] : bonusManagerAlt->teleportCells) {
        const int now = board->runeLayer[x][y];
        EXPECT_TRUE(now == id || now == 0) << "cell " << x << "," << y << " holds " << now << ", not " << id;
        const float cx = board->originX + (x + 0.5f) * cell, cy = board->originY + (y + 0.5f) * cell;
        SparkList->ForEach([&](const TSparkPtr& s) {
            if (std::fabs(s->x - cx) < cell && std::fabs(s->y - cy) < cell) ++sparks;
        });
    }
    EXPECT_GT(sparks, 0) << "nothing of the teleport shows";
}

// The block lands on the middle of the run and the board clears it: the
// clear empties the three cells and sets off the `setOff` spells on them,
// with nothing else under way. They wait out their delay, however slowly the
// software renderer draws, and go off; `frame` is the picture of the first
// frame after the cast that `moment` picks, `drawn` what that frame showed,
// and `cleared` the runes the clear left.
void ClearTheRunAndCast(int setOff, const std::function<bool(const Moment&)>& moment,
                        plat::PixmapPtr& frame, Moment& drawn, TBoardLayer& cleared) {
    for (int f = 0; f < 24; ++f) PlayFrame(false);
    PutRune(kRunX + 1, kRunY, 2);
    ASSERT_EQ(board->clearMatchingRazod(0), 3);
    cleared = board->runeLayer;
    ASSERT_EQ(bonusManagerAlt->activeSpells.Count(), setOff);
    for (const TBonusAPtr& s : bonusManagerAlt->activeSpells)
        EXPECT_EQ(board->runeLayer[s->x][s->y], 0) << "spell " << s->kind << " set off over a rune";
    EXPECT_TRUE(volcanoList->IsEmpty());
    EXPECT_GE(bonusManagerAlt->teleportProgress, 1.0f);
    // Each frame until the cast starts the generator afresh, so whichever
    // frame the clock lets the spells go in, they draw the same numbers.
    for (int f = 0; !bonusManagerAlt->activeSpells.IsEmpty(); ++f) {
        ASSERT_LT(f, 100000);
        plat::SeedRnd(kCastSeed);
        PlayFrame(false);
    }
    for (int f = 1;; ++f) {
        ASSERT_LT(f, 400) << "no frame after the cast shows the moment";
        CountCaptionWaitInFrames(f);
        Moment m = NextFrame();
        m.framesSinceCast = f;
        const bool pick = moment(m);
        frame = PlayFrame(pick);
        if (pick) {
            drawn = m;
            break;
        }
    }
    ASSERT_TRUE(frame);
}

// The cells whose rune has gone or changed since `before`.
std::set<std::pair<int, int>> Changed(const TBoardLayer& before) {
    std::set<std::pair<int, int>> cells;
    for (int x = 0; x < kBoardCells; ++x)
        for (int y = 0; y < kBoardCells; ++y)
            if (board->runeLayer[x][y] != before[x][y]) cells.insert({x, y});
    return cells;
}

// Every lying spell's cell shows its icon: many colours, not the board's few.
void ExpectIconsShow(const plat::PixmapPtr& frame) {
    const int cell = board->cellSize;
    for (const TBonusAPtr& s : bonusManagerAlt->spells) {
        EXPECT_NE(board->runeLayer[s->x][s->y], 0) << "spell " << s->kind << " left on an emptied cell";
        std::set<uint32_t> colours;
        const int x0 = board->originX + s->x * cell, y0 = board->originY + s->y * cell;
        for (int y = y0; y < y0 + cell; y += 2)
            for (int x = x0; x < x0 + cell; x += 2) colours.insert(plat::ReadPixel(frame, x, y) & 0xFFFFFFu);
        EXPECT_GT(colours.size(), 30u) << "spell " << s->kind << " at " << s->x << "," << s->y;
    }
}

TEST_F(SpellsDisplay, SpellsAndTheirEffectsOnABoard) {
    LoadPlayPictures();
    for (size_t k = 1; k <= 6; ++k) ASSERT_NE(bonusManagerAlt->spellIcons[k], nullptr) << k;
    for (const auto& g : bonusManagerAlt->glowImages) ASSERT_NE(g, nullptr);
    LayBoardWithRun();
    if (HasFatalFailure()) return;

    // The spells the board has granted so far: four where the game's own
    // choice puts them, on a draw that leaves them out of the way of the two
    // effects to come (the holyfire's row and column, the bomb's square) so
    // the picture shows all six kinds; then the holyfire and the bomb at the
    // ends of the run.
    const auto onCross = [](int x, int y) { return x == kRunX || y == kRunY; };
    const auto inSquare = [](int x, int y) { return std::abs(x - (kRunX + 2)) <= 2 && std::abs(y - kRunY) <= 2; };
    const auto inTheWay = [&](int x, int y) { return onCross(x, y) || inSquare(x, y); };
    for (int seed = 1;; ++seed) {
        ASSERT_LT(seed, 1000);
        bonusManagerAlt->spells.Clear();
        plat::SeedRnd(seed);
        for (int kind : {kVanish, kDrain, kHeal, kTeleport}) bonusManagerAlt->AddBonus(kind);
        bool clear = bonusManagerAlt->spells.Count() == 4;
        for (const TBonusAPtr& s : bonusManagerAlt->spells) clear = clear && !inTheWay(s->x, s->y);
        if (clear) break;
    }
    bonusManagerAlt->AddBonusExt(kHolyfire, kRunX, kRunY, 0);
    bonusManagerAlt->AddBonusExt(kBomb, kRunX + 2, kRunY, 0);
    ExpectSpellsOnPlainRunes();
    std::set<int> kinds;
    for (const TBonusAPtr& s : bonusManagerAlt->spells) kinds.insert(s->kind);
    ASSERT_EQ(kinds.size(), 6u) << "every kind lies on the board once";

    // Both go off in one update; the picture is taken with the holyfire's
    // lines part run, runes still ahead of them, and the bomb's square
    // burning but not yet struck; their captions wait for the freeze.
    plat::PixmapPtr frame;
    Moment drawn;
    TBoardLayer cleared{};
    ClearTheRunAndCast(2, EffectInFlight, frame, drawn, cleared);
    if (HasFatalFailure()) return;
    Save(frame, "spells.png");
    ExpectCaptionsStillWait(drawn);
    int ahead = 0;
    for (int x = 0; x < kBoardCells; ++x)
        for (int y = 0; y < kBoardCells; ++y)
            if (onCross(x, y) && board->runeLayer[x][y] != 0) ++ahead;
    EXPECT_GT(ahead, 0) << "the holyfire's sweep is over";
    const std::set<std::pair<int, int>> gone = Changed(cleared);
    EXPECT_FALSE(gone.empty()) << "the holyfire has taken nothing yet";
    for (const auto& [x, y] : gone) EXPECT_TRUE(onCross(x, y)) << "the bomb has struck at " << x << "," << y;
    EXPECT_FALSE(volcanoList->IsEmpty());
    EXPECT_GE(bonusManagerAlt->teleportProgress, 1.0f);
    EXPECT_EQ(bonusManagerAlt->spells.Count(), 4);
    ExpectIconsShow(frame);

    // A rune no effect works on reads as itself under whatever trail passes
    // over it: shrunk to a few blocks, at least ten of its sixteen blocks keep
    // the colour of the same cell drawn without the effects. The captions
    // stand over some of them by design and hide them.
    plat::Cls();
    level->Draw();
    board->Draw(0);
    const plat::PixmapPtr bare = plat::GrabPixmap(0, 0, 800, 600);
    plat::Flip(-1);
    ASSERT_TRUE(bare);
    const int cell = board->cellSize;
    int looked = 0;
    for (int x = 0; x < kBoardCells; ++x)
        for (int y = 0; y < kBoardCells; ++y) {
            if (board->runeLayer[x][y] == 0 || inTheWay(x, y) || bonusManagerAlt->FindBonus(x, y) != 0) continue;
            const int x0 = board->originX + x * cell, y0 = board->originY + y * cell;
            if (drawn.Covers(x0, y0, x0 + cell, y0 + cell)) continue;
            ++looked;
            EXPECT_GE(RuneBlocks(Shrunk(frame, x0, y0, cell), Shrunk(bare, x0, y0, cell)), 10)
                << "the rune at " << x << "," << y << " is washed out by a trail it is not hit by";
        }
    EXPECT_GT(looked, 20);
}

// Each kind going off alone, as a clear over the run sets it off, saved as
// test-output/spell-cast-NAME.png at a frame a player reads: the spell's
// particles in flight, before their work is done and before its captions
// come; the teleport, whose new runes fade in over the old ones the whole
// time it runs, just after it, its runes whole in their new colours and its
// captions come as the game brings them.
TEST_F(SpellsDisplay, EachSpellGoingOffAlone) {
    LoadPlayPictures();
    const struct {
        int kind;
        const char* name;
        bool (*moment)(const Moment&);
    } casts[] = {{kHolyfire, "holyfire", EffectInFlight},
                 {kVanish, "vanish", EffectInFlight},
                 {kBomb, "bomb", EffectInFlight},
                 {kDrain, "drain", EffectInFlight},
                 {kHeal, "heal", EffectInFlight},
                 {kTeleport, "teleport", TeleportJustOver}};
    for (const auto& c : casts) {
        SCOPED_TRACE(c.name);
        LayBoardWithRun();
        if (HasFatalFailure()) return;
        // A heal is granted only while a stone lies on the board.
        ASSERT_EQ(bonusManagerAlt->StonesOnBoard(), 1);
        bonusManagerAlt->AddBonusExt(c.kind, kRunX + 2, kRunY, board->colorLayer[kRunX + 2][kRunY]);
        ExpectSpellsOnPlainRunes();
        plat::PixmapPtr frame;
        Moment drawn;
        TBoardLayer cleared{};
        ClearTheRunAndCast(1, c.moment, frame, drawn, cleared);
        if (HasFatalFailure()) return;
        Save(frame, std::string("spell-cast-") + c.name + ".png");
        if (c.kind == kTeleport)
            ExpectCaptionsRead(drawn);
        else
            ExpectCaptionsStillWait(drawn);
        ExpectNoRuneMidBlend(drawn);
        // The holyfire takes its runes as its lines run, the teleport has
        // written its own; the others take theirs all at once when
        // their particles arrive, which has not happened yet.
        const size_t gone = Changed(cleared).size();
        if (c.kind == kHolyfire || c.kind == kTeleport)
            EXPECT_GT(gone, 0u);
        else
            EXPECT_EQ(gone, 0u) << "the effect's work is done before the picture";
        if (c.kind == kTeleport) {
            ExpectTeleportShows(drawn);
        } else {
            EXPECT_FALSE(volcanoList->IsEmpty());
        }
    }
}

// ---- telling the spells apart --------------------------------------------------------------
// A cell's picture shrunk to a 4 x 4 grid of mean colours: what a player
// makes out of a cell from the usual distance.

Grid Shrunk(const plat::PixmapPtr& f, int x0, int y0, int cell) {
    Grid g{};
    const int step = cell / 4;
    for (int by = 0; by < 4; ++by)
        for (int bx = 0; bx < 4; ++bx) {
            std::array<double, 3>& m = g[static_cast<size_t>(by * 4 + bx)];
            for (int y = 0; y < step; ++y)
                for (int x = 0; x < step; ++x) {
                    const uint32_t c = plat::ReadPixel(f, x0 + bx * step + x, y0 + by * step + y);
                    m[0] += Red(c), m[1] += Green(c), m[2] += Blue(c);
                }
            for (double& v : m) v /= step * step;
        }
    return g;
}

// A cell's brightness on an 8 x 8 grid: the pictogram's shape with its
// colour left out.
std::array<double, 64> Shape(const plat::PixmapPtr& f, int x0, int y0, int cell) {
    std::array<double, 64> g{};
    const int step = cell / 8;
    for (int by = 0; by < 8; ++by)
        for (int bx = 0; bx < 8; ++bx) {
            double sum = 0;
            for (int y = 0; y < step; ++y)
                for (int x = 0; x < step; ++x) sum += Brightness(plat::ReadPixel(f, x0 + bx * step + x, y0 + by * step + y));
            g[static_cast<size_t>(by * 8 + bx)] = sum / (3.0 * step * step);
        }
    return g;
}

double ShapeApart(const std::array<double, 64>& a, const std::array<double, 64>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
    return sum / static_cast<double>(a.size());
}

// The mean over the grid of each block's largest channel difference, 0..255.
double Apart(const Grid& a, const Grid& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::max({std::fabs(a[i][0] - b[i][0]), std::fabs(a[i][1] - b[i][1]), std::fabs(a[i][2] - b[i][2])});
    return sum / static_cast<double>(a.size());
}

// Blocks of the 4 x 4 grid whose colour is still the bare rune's: within a
// small distance of the same block without the spell.
int RuneBlocks(const Grid& spell, const Grid& bare) {
    int n = 0;
    for (size_t i = 0; i < spell.size(); ++i) {
        const double d = std::fabs(spell[i][0] - bare[i][0]) + std::fabs(spell[i][1] - bare[i][1]) +
                         std::fabs(spell[i][2] - bare[i][2]);
        if (d < 60) ++n;
    }
    return n;
}

// The six spells as the board draws them on their runes, glow at either end
// of its pulse, at both cell sizes: every two of them differ clearly when
// each cell is shrunk to a few blocks, in colour and in the shape of their
// light and dark, and around each one enough of the rune beneath keeps its
// own colour to be read (a drain takes that colour).
TEST_F(SpellsDisplay, TheSixSpellsReadApartOnTheirRunesAtCellSize) {
    LoadPlayPictures();
    for (const char* file : {"level_100.tsc", "timed_06.tsc"}) {
        SCOPED_TRACE(file);
        bonusManagerAlt->spells.Clear();
        bonusManagerAlt->activeSpells.Clear();
        level->Set(file);
        ASSERT_EQ(level->TryLoad(1), 1);
        level->loadGfx();
        board->createBoardImage(1);
        const int cell = board->cellSize;
        board->alpha = 1.0f;
        board->scale = 1.0f;
        board->petrifyInterval = 1 << 30;
        board->lastPetrifyTime = plat::MilliSecs();
        // One rune colour at a time: the six spells on runes of that colour,
        // an empty cell apart so no glow falls on another spell, and the bare
        // rune beside them.
        const int spots[7][2] = {{3, 3}, {1, 1}, {3, 1}, {5, 1}, {7, 1}, {9, 1}, {1, 3}};
        for (int colour : {1, 2, 3, 4}) {
            bonusManagerAlt->spells.Clear();
            for (int x = 0; x < kBoardCells; ++x)
                for (int y = 0; y < kBoardCells; ++y) board->runeLayer[x][y] = 0, board->colorLayer[x][y] = 0;
            for (int k = 0; k <= 6; ++k) {
                const int cx = spots[k][0], cy = spots[k][1];
                ASSERT_NE(board->shapeLayer[cx][cy], 0);
                board->runeLayer[cx][cy] = colour;
                board->colorLayer[cx][cy] = razod->getRuneColor(std::to_string(colour));
                if (k > 0) bonusManagerAlt->AddBonusExt(k, cx, cy, board->colorLayer[cx][cy]);
            }
            for (float glow : {1.0f, 0.0f}) {
                SCOPED_TRACE(glow == 1.0f ? "glow a at its height" : "glow b at its height");
                for (const TBonusAPtr& s : bonusManagerAlt->spells) {
                    s->appearAlpha = 1.0f;
                    s->glow = glow;
                    s->glowRising = glow == 1.0f ? 1 : 0;
                }
                plat::Cls();
                level->Draw();
                board->Draw(0);
                bonusManagerAlt->Draw();
                const plat::PixmapPtr frame = plat::GrabPixmap(0, 0, 800, 600);
                plat::Flip(-1);
                ASSERT_TRUE(frame);
                if (glow == 1.0f && colour == 2) Save(frame, "spells-apart-" + std::to_string(cell) + ".png");
                auto at = [&](int k) {
                    return Shrunk(frame, board->originX + spots[k][0] * cell, board->originY + spots[k][1] * cell, cell);
                };
                const Grid bare = at(0);
                for (int i = 1; i <= 6; ++i) {
                    const Grid a = at(i);
                    EXPECT_GE(RuneBlocks(a, bare), 4) << "spell " << i << " hides rune colour " << colour << " (cell " << cell << ")";
                    for (int j = i + 1; j <= 6; ++j) {
                        const double apart = Apart(a, at(j));
                        const auto shape = [&](int k) {
                            return Shape(frame, board->originX + spots[k][0] * cell, board->originY + spots[k][1] * cell, cell);
                        };
                        // Under a disc and a star-burst the pictograms differ by 3 or so.
                        EXPECT_GE(ShapeApart(shape(i), shape(j)), 7.0)
                            << "the shapes of spells " << i << " and " << j << " on rune colour " << colour
                            << " (cell " << cell << ")";
                        EXPECT_GE(apart, 10.0) << "spells " << i << " and " << j << " on rune colour " << colour
                                               << " (cell " << cell << ")";
                    }
                }
            }
        }
    }
}

// The free modes' boards over their scenery, with the side panel as those
// modes draw it (spheres, clock, score plank): no hourglass, lantern or
// glowing stone of the scenery stands against a board's frame (gold, sand or
// a warm glow in the strip round the frame, on the ground), every rope ends
// on the panel it holds and not in the open air, and the widest of each mode
// is saved as test-output/free-mode-endless.png and free-mode-timed.png for a
// person to look at.
TEST_F(SpellsDisplay, TheFreeModeBoardsOverTheirScenery) {
    LoadPlayPictures();
    const plat::ImagePtr rope = data->GetImage(5000);
    ASSERT_TRUE(rope);
    for (const char* file : {"timed_01.tsc", "timed_02.tsc", "timed_03.tsc", "timed_04.tsc", "timed_05.tsc",
                             "timed_06.tsc", "timed_07.tsc", "timed_08.tsc", "endless_01.tsc", "endless_02.tsc",
                             "endless_03.tsc", "endless_04.tsc", "endless_05.tsc", "endless_06.tsc",
                             "endless_07.tsc", "endless_08.tsc"}) {
        SCOPED_TRACE(file);
        const bool endless = file[0] == 'e';
        bonusManagerAlt->spells.Clear();
        level->Set(file);
        ASSERT_EQ(level->TryLoad(1), 1);
        level->loadGfx();
        board->createBoardImage(1);
        board->alpha = 1.0f;
        board->scale = 1.0f;
        board->lastPetrifyTime = plat::MilliSecs();
        // The clock as the mode sets it: untimed in endless, a minute in time
        // attack.
        timeManager->Set(endless ? 0 : 60000);
        timeManager->Reset(0);
        // The play screen with its scenery, and the same without it.
        plat::PixmapPtr frames[2];
        for (int scenery : {1, 0})
            for (int f = 0; f < 3; ++f) {
                plat::Cls();
                if (scenery) level->Draw();
                magicSphere->Update(1);
                timeManager->Draw(1);
                points->Draw();
                board->Draw(0);
                if (f == 2) frames[scenery] = plat::GrabPixmap(0, 0, 800, 600);
                plat::Flip(-1);
            }
        ASSERT_TRUE(frames[0] && frames[1]);
        const std::string name = file;
        if (name == "timed_06.tsc" || name == "endless_08.tsc")
            Save(frames[1], std::string("free-mode-") + (endless ? "endless" : "timed") + ".png");
        if (name == "timed_01.tsc" || name == "endless_02.tsc")
            Save(frames[1], "free-mode-" + name.substr(0, name.size() - 4) + ".png");
        // Each rope's lower end rests on a panel: the pixel just under it is
        // the same with and without the scenery, not sky or grass.
        const int ropeW = plat::ImageWidth(rope), ropeH = plat::ImageHeight(rope);
        const int ropes[6][2] = {{magicSphere->panelX + 53, magicSphere->panelY + 165},
                                 {magicSphere->panelX + 111, magicSphere->panelY + 165},
                                 {timeManager->x + 24, timeManager->y + 100},
                                 {timeManager->x + 82, timeManager->y + 100},
                                 {points->x + 36, points->y + 85},
                                 {points->x + 92, points->y + 85}};
        for (const auto& r : ropes) {
            const int x = r[0] + ropeW / 2, y = r[1] + ropeH;
            EXPECT_EQ(plat::ReadPixel(frames[1], x, y) & 0xFFFFFFu, plat::ReadPixel(frames[0], x, y) & 0xFFFFFFu)
                << "the rope from " << r[0] << "," << r[1] << " ends in the open air at " << x << "," << y;
        }
        // The frame stands one cell round the used cells.
        const int cell = board->cellSize;
        const int left = board->originX + (board->firstUsedColumn - 1) * cell;
        const int top = board->originY + (board->firstUsedRow - 1) * cell;
        const int right = board->originX + (board->lastUsedColumn + 2) * cell;
        const int bottom = board->originY + (board->lastUsedRow + 2) * cell;
        const int ring = 16;
        int against = 0;
        for (int y = std::max(380, top - ring); y < std::min(600, bottom + ring); ++y)
            for (int x = std::max(0, left - ring); x < std::min(800, right + ring); ++x) {
                if (x >= left && x < right && y >= top && y < bottom) continue;
                const uint32_t c = plat::ReadPixel(frames[1], x, y);
                if ((c & 0xFFFFFFu) == (plat::ReadPixel(frames[0], x, y) & 0xFFFFFFu)) continue;  // not scenery
                // Gold and sand, and the dimmer amber of a lantern's or a
                // stone's glow seen through the frame's shadow.
                if (Red(c) > 120 && Green(c) > 80 && Red(c) - Blue(c) > 70) ++against;
            }
        EXPECT_LT(against, 20) << "gold, sand or glow of the scenery within " << ring << " px of the frame "
                               << left << "," << top << " - " << right << "," << bottom;
    }
}

// A board whose level lays no runes is empty only until the first block
// lands, and a picture of it then shows a bare tray. Plays the level's own
// blocks, as the game deals them, onto free cells the way a player drops
// them, each placement cleared as the game clears it, until `count` have
// landed.
void PlayTheFirstBlocks(int count) {
    plat::SeedRnd(1060);
    const int x0 = board->firstUsedColumn, y0 = board->firstUsedRow;
    int landed = 0;
    for (int tries = 0; landed < count && tries < 4000; ++tries) {
        const TBlockPtr block = blocks->_buildNextBlock();
        const int x = plat::Rand(x0, x0 + board->usedWidth - 1), y = plat::Rand(y0, y0 + board->usedHeight - 1);
        if (board->placeBlock(block, x, y, 0) == 0) continue;
        board->clearMatchingRazod(0);
        ++landed;
    }
    blocks->heldBlock = nullptr;
    board->clearHighlights();
}

// Quest boards over their stage pictures, with the side panel and the
// Wardens as the quest draws them, saved as test-output/quest-board-NN.png
// for a person to look at: the first stage's smallest board and its boss
// level, the boards of later stages whose figures stand nearest the frames
// and panels, boards with a window or a parted middle, a boss board of the
// ruined city, and the last two. A board that starts empty is shown a few
// blocks into play, as a player sees it.
TEST_F(SpellsDisplay, QuestBoardsOverTheirStagePictures) {
    LoadPlayPictures();
    for (const char* file : {"level_00.tsc", "level_07.tsc", "level_14.tsc", "level_24.tsc", "level_27.tsc",
                             "level_30.tsc", "level_40.tsc", "level_51.tsc", "level_70.tsc", "level_105.tsc",
                             "level_106.tsc"}) {
        SCOPED_TRACE(file);
        bonusManagerAlt->spells.Clear();
        level->Set(file);
        ASSERT_EQ(level->TryLoad(0), 1);
        level->loadGfx();
        ASSERT_NE(level->backgroundImage, nullptr);
        board->createBoardImage(1);
        board->alpha = 1.0f;
        board->scale = 1.0f;
        timeManager->Reset(0);
        if (board->IsEmpty() != 0) {
            PlayTheFirstBlocks(14);
            ASSERT_EQ(board->IsEmpty(), 0) << "no block landed";
        }
        plat::PixmapPtr frame;
        for (int f = 0; f < 3; ++f) {
            plat::Cls();
            level->Draw();
            magicSphere->Update(1);
            timeManager->Draw(1);
            points->Draw();
            board->Draw(0);
            bossManager->Draw();
            if (f == 2) frame = plat::GrabPixmap(0, 0, 800, 600);
            plat::Flip(-1);
        }
        ASSERT_TRUE(frame);
        const std::string name = file;
        Save(frame, "quest-board-" + name.substr(6, name.size() - 10) + ".png");
    }
}

}  // namespace
