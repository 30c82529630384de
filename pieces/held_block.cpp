// The held block: dealing, forming in, following the mouse cell by cell,
// quarter turns, drawing, the next-block box, the spark trail and the freeze.
//
// Index: mouse to cell · dealing · turning · per-frame update · drawing ·
//        next-block box · spark trail · freeze
#include <algorithm>
#include <cmath>

#include "board/board.h"
#include "core/delta_time.h"
#include "core/sound.h"
#include "pieces/blocks.h"
#include "pieces/rune.h"
#include "platform/angles.h"
#include "platform/app.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/rng.h"
#include "platform/text.h"
#include "platform/time.h"

// ---- mouse to cell ------------------------------------------------------------------

int TBlocksManager::getXR(int x) {
    // 0 stands for the pointer's x, so screen x 0 itself cannot be asked for. Integer division
    // truncates toward zero: with originX 240 and cellSize 32, x 250 gives 0, and x 230 gives
    // -10/32 = 0 too, so the strip just left of the board reads as column 0.
    if (x == 0) x = plat::MouseX();
    return (x - board->originX) / board->cellSize;
}

int TBlocksManager::getYR(int y) {
    if (y == 0) y = plat::MouseY();
    return (y - board->originY) / board->cellSize;
}

// Snaps to the pixel corner of the cell: x 300 gives (60/32) = 1, then 1*32 + 240 = 272.
int TBlocksManager::getX(int x) { return getXR(x) * board->cellSize + board->originX; }

int TBlocksManager::getY(int y) { return getYR(y) * board->cellSize + board->originY; }

// ---- dealing ----------------------------------------------------------------------------

int TBlocksManager::buildNextBlock() {
    // The queued block becomes the held one, so the player gets what the next-block box showed; a
    // held block is dealt directly only when nothing is queued. The second deal resets the turn
    // and forming state for the new held block.
    heldBlock = nextBlock ? nextBlock : _buildNextBlock();
    nextBlock = _buildNextBlock();
    GetNextBlockWH();
    return 0;
}

TBlockPtr TBlocksManager::_buildNextBlock() {
    // This reset serves the held block even though the returned block goes to the queue, since
    // buildNextBlock deals the queue right after handing the old queue over.
    blockChanged = 1;
    cellX = getXR(0);
    cellY = getYR(0);
    targetRotation = curRotation = turnAngle = turnProgress = 0;
    fadeAlpha = 0.0f;
    blockReady = 0;
    formFrames = 0;
    int lastRune = 0;
    TBlockPtr block = _dealBlock(lastRune);
    lastRazod[2] = lastRazod[1];
    lastRazod[1] = lastRazod[0];
    lastRazod[0] = lastRune;
    return block;
}

TBlockPtr TBlocksManager::_dealBlock(int& lastRune) {
    // A level that cannot deal is a broken data file: say so instead of
    // reading outside the lists.
    if (availableRazod.empty() || availableBlocks.empty())
        plat::RuntimeError("Cannot deal a block: " + availabilityProblem());
    // Each list entry is one draw, so an id repeated in the list gets more chances.
    const std::string& shapeId =
        availableBlocks[static_cast<size_t>(plat::Rand(0, static_cast<int>(availableBlocks.size()) - 1))];
    const TBlockPtr shape = _findBlockByID(shapeId);
    if (!shape) plat::RuntimeError("Cannot deal a block: the available block \"" + shapeId + "\" is not in blocks.tsc");

    auto block = std::make_shared<TBlock>();
    lastRune = 0;
    // Row by row, then column, so lastRune ends as the rune of the occupied cell lowest and then
    // rightmost. Each occupied cell draws its own rune, so one block can mix runes.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            if (shape->cells[column][row] == 0) continue;
            const std::string& runeId =
                availableRazod[static_cast<size_t>(plat::Rand(0, static_cast<int>(availableRazod.size()) - 1))];
            block->cells[column][row] = plat::ToInt(runeId);
            block->colors[column][row] = razod->getRuneColor(runeId);
            lastRune = block->cells[column][row];
        }
    return block;
}

// A shape matches only cell for cell at the same grid positions: the same shape shifted inside the
// 4 x 4 grid does not count.
bool TBlocksManager::couldDeal(const TBlock& block) {
    const auto anyShape = std::any_of(availableBlocks.begin(), availableBlocks.end(), [&](const std::string& id) {
        const TBlockPtr shape = _findBlockByID(id);
        if (!shape) return false;
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
                if ((shape->cells[column][row] != 0) != (block.cells[column][row] != 0)) return false;
        return true;
    });
    if (!anyShape) return false;
    // Every occupied cell's rune must be in the rune list, compared by ToInt value.
    for (const auto& column : block.cells)
        for (const int32_t rune : column) {
            if (rune == 0) continue;
            const bool dealt = std::any_of(availableRazod.begin(), availableRazod.end(),
                                           [rune](const std::string& id) { return plat::ToInt(id) == rune; });
            if (!dealt) return false;
        }
    return true;
}

void TBlocksManager::requeueForeignBlock() {
    if (!nextBlock || couldDeal(*nextBlock)) return;
    // Only the queue changes: the restored held block keeps its turn, its
    // fade and the ids saved with it.
    int lastRune = 0;
    // _dealBlock rather than _buildNextBlock, so the lastRazod history stays as restored as well.
    nextBlock = _dealBlock(lastRune);
    GetNextBlockWH();
}

// Counts cells, not span: a row with cells in columns 0 and 3 counts 2. An L of three cells down
// column 0 plus one beside the bottom one in column 1 gives W 2 and H 3.
int TBlocksManager::GetNextBlockWH() {
    int widest = 0, tallest = 0;
    if (nextBlock) {
        for (int row = 0; row < 4; ++row) {
            int n = 0;
            for (int column = 0; column < 4; ++column) n += nextBlock->cells[column][row] != 0;
            widest = std::max(widest, n);
        }
        for (int column = 0; column < 4; ++column) {
            int n = 0;
            for (int row = 0; row < 4; ++row) n += nextBlock->cells[column][row] != 0;
            tallest = std::max(tallest, n);
        }
    }
    nextBlockW = static_cast<float>(widest);
    nextBlockH = static_cast<float>(tallest);
    return 0;
}

// ---- turning --------------------------------------------------------------------------

int TBlocksManager::rotateBlock(int dir) {
    // Wraps into 0..3: from 3 with dir 1 the target is 0, from 0 with dir -1 it is 3. Based on
    // curRotation, so repeated calls during a turn keep the same target.
    targetRotation = curRotation + dir;
    if (targetRotation < 0) targetRotation = 3;
    if (targetRotation > 3) targetRotation = 0;
    // The sound starts only while no turn is animating, so a held button does not restart it each
    // frame.
    if (turnProgress == 0) rotateChannel = playSound2(rotateSound, rotateChannel, 1);
    return 0;
}

void TBlocksManager::completeTurns() {
    // With no turn pending nothing changes and blockChanged is left alone.
    if (targetRotation == curRotation) return;
    curRotation = targetRotation;
    turnProgress = 0;
    turnAngle = 90 * targetRotation;
    blockChanged = 1;
}

// ---- per-frame update ------------------------------------------------------------------

void TBlocksManager::_computeFits(int x, int y) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            int dx, dy;
            // fits is indexed by the block's own cell (i, j), while the board is asked about the
            // turned offset (dx, dy) from anchor (x, y).
            RotationOffset(curRotation, i, j, dx, dy);
            heldBlock->fits[i][j] = board->_checkMove(heldBlock, x, y, dx, dy, i, j) != 0 ? 1 : 0;
        }
}

int TBlocksManager::updateBlock(int x, int y) {
    if (x == -1) {
        x = getXR(0);
        y = getYR(0);
    }
    if (blockReady != 0 && heldBlock) {
        if (x != cellX || y != cellY) {
            // Sparks start from the old cell, since cellX and cellY move only after this call.
            if (board->MouseOnBoard() != 0) _doParticles();
            cellX = x;
            cellY = y;
            blockChanged = 1;
        }
        // Recomputed on every ready frame, moved or not.
        _computeFits(x, y);
    }

    if (targetRotation != curRotation) {
        // Both advance 6 degrees per unit of delta: at delta 1 the progress goes 6, 12, up to 90,
        // passing 89 on the 15th frame.
        turnProgress = plat::TruncToInt(turnProgress + 6.0 * delta);
        turnAngle = plat::TruncToInt(turnAngle + 6.0 * delta);
        if (turnAngle > 360) turnAngle -= 360;
        if (turnAngle < 0) turnAngle += 360;
        // Past 89 the turn snaps to 90 times the target, so truncated steps never leave the block
        // off-square.
        if (turnProgress > 89) {
            turnProgress = 0;
            curRotation = targetRotation;
            turnAngle = 90 * targetRotation;
            blockChanged = 1;
        }
    }

    // Counted in frames, not delta: formFrames passes 15 on the 16th frame, by when fadeAlpha has
    // reached 1 after 15 steps of 1/15.
    if (blockReady == 0) {
        formFrames += 1;
        fadeAlpha = std::min(fadeAlpha + 1.0f / 15.0f, 1.0f);
        if (formFrames > 15) {
            formFrames = 0;
            blockReady = 1;
            // The block is drawn ready from this frame on: its fit marks must
            // be right already, or it shows one frame as "cannot place".
            if (heldBlock) _computeFits(x, y);
        }
    }
    return 0;
}

// ---- drawing ------------------------------------------------------------------------------

int TBlocksManager::drawBlock(float x, float y) {
    // (0, 0) asks for the pointer's cell corner.
    if (x == 0.0f && y == 0.0f) {
        x = static_cast<float>(getX(0));
        y = static_cast<float>(getY(0));
    }
    // Off the board nothing is drawn and the glow stands still.
    if (board->MouseOnBoard() == 0) return 0;
    glow += glowStep;
    // The glow pulses between about 0 and 0.3, rising by 0.05 until its first peak, then by 0.025
    // each way.
    if (glow > 0.3f) glowStep = -0.025f;
    if (!(glow > 0.0f)) glowStep = 0.025f;
    if (!heldBlock) return 0;
    if (blockReady == 0) _formBlock(x, y);
    else _drawBlock(x, y);
    return 0;
}

int TBlocksManager::_formBlock(float x, float y) {
    // k falls from 15 to 0 while the block forms: at k 15 each rune is drawn at scale 2, shifted
    // 70i+60 right and 70j+40 down, and it closes in on its unturned cell as k falls.
    const int k = 15 - formFrames;
    const int cell = board->cellSize;
    plat::SetBlend(3);
    plat::SetAlpha(fadeAlpha);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const int rune = heldBlock->cells[i][j];
            if (rune == 0) continue;
            const float s = 1.0f + static_cast<float>(k) / 15.0f;
            plat::SetScale(s, s);
            const float px = x + static_cast<float>(i * cell) + static_cast<float>((70 * i + 60) * k) / 15.0f;
            const float py = y + static_cast<float>(j * cell) + static_cast<float>((70 * j + 40) * k) / 15.0f;
            razod->Draw(rune, px, plat::TruncToInt(py));
            plat::SetScale(1, 1);
        }
    plat::SetAlpha(1);
    return 0;
}

int TBlocksManager::_drawBlock(float x, float y) {
    const int cell = board->cellSize;
    const bool turning = targetRotation != curRotation;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const int rune = heldBlock->cells[i][j];
            if (rune == 0) continue;
            const bool fits = heldBlock->fits[i][j] != 0;
            // A cell that cannot go down is drawn at 0.7 scale, nudged 5 right and 6 down, and
            // greyed by _drawRune.
            const float offX = fits ? 0.0f : 5.0f;
            const float offY = fits ? 0.0f : 6.0f;
            if (fits) plat::SetScale(1, 1);
            else plat::SetScale(0.7f, 0.7f);
            int px, py;
            // During a turn each cell rides a circle round the anchor, its distance from cell (0,
            // 0) times cell size, at its grid angle plus turnAngle: cell (1, 1) at cell size 32
            // has radius about 45.3.
            if (turning) {
                // The block turns about the pixel corner of its anchor cell.
                const double radius = std::sqrt(static_cast<double>(i * i + j * j)) * cell;
                const double angle = turnAngle + plat::ATan2(j, i);
                px = plat::TruncToInt(x + radius * plat::Cos(angle) + offX);
                py = plat::TruncToInt(y + radius * plat::Sin(angle) + offY);
            } else {
                int dx, dy;
                RotationOffset(curRotation, i, j, dx, dy);
                px = plat::TruncToInt(x + static_cast<float>(dx * cell) + offX);
                py = plat::TruncToInt(y + static_cast<float>(dy * cell) + offY);
            }
            _drawRune(rune, px, py, fits ? 0 : 1);
        }
    plat::SetScale(1, 1);
    return 0;
}

int TBlocksManager::_drawRune(int rune, int x, int y, int shaded) {
    plat::SetBlend(3);
    plat::SetAlpha(fadeAlpha);
    if (shaded != 0) plat::SetColor(190, 190, 190);
    else plat::SetColor(255, 255, 255);
    razod->Draw(rune, static_cast<float>(x), y);
    // Only unshaded runes get the second pass at glow alpha with blend 4.
    if (shaded == 0) {
        plat::SetBlend(4);
        plat::SetAlpha(glow);
        razod->Draw(rune, static_cast<float>(x), y);
    }
    return 0;
}

// ---- next-block box -------------------------------------------------------------------------

int TBlocksManager::DrawNextBlock(float x, float y) {
    if (!nextBlock) nextBlock = _buildNextBlock();
    if (nextBlockW == 0.0f && nextBlockH == 0.0f) GetNextBlockWH();
    // 0.6, or 0.5 when any row is full across all four columns; at cell size 40 divided by 1.25 to
    // 0.48 or 0.4, since 40 x 0.48 = 32 x 0.6 = 19.2 pixels per cell.
    float s = 0.6f;
    for (int row = 0; row < 4; ++row) {
        bool full = true;
        for (int column = 0; column < 4; ++column) full = full && nextBlock->cells[column][row] != 0;
        if (full) s = 0.5f;
    }
    const int cell = board->cellSize;
    if (cell == 40) s = s / 1.25f;  // the box shows the same pixel size at both cell sizes
    plat::SetScale(s, s);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const int rune = nextBlock->cells[i][j];
            if (rune == 0) continue;
            // Shifted left and up by half the counted width and height in scaled cells, centring a
            // compact shape on (x, y).
            const float px = x + i * cell * s - nextBlockW * cell * s / 2;
            const float py = y + j * cell * s - nextBlockH * cell * s / 2;
            _drawRune(rune, plat::TruncToInt(px), plat::TruncToInt(py), 0);
        }
    plat::SetScale(1, 1);
    return 0;
}

// ---- spark trail ----------------------------------------------------------------------------

int TBlocksManager::_doParticles() {
    if (!heldBlock) return 0;
    // The direction of the move; the trail's colour class does not use it.
    const int toX = getXR(0), toY = getYR(0);
    // Each axis is 0.5, -0.5 or 0 by the sign of the move away from the old cell.
    const float velX = toX > cellX ? 0.5f : toX < cellX ? -0.5f : 0.0f;
    const float velY = toY > cellY ? 0.5f : toY < cellY ? -0.5f : 0.0f;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            if (heldBlock->cells[i][j] == 0) continue;
            int dx, dy;
            RotationOffset(curRotation, i, j, dx, dy);
            // Five particles per occupied cell, placed at the old cell plus that cell's turned
            // offset.
            for (int n = 0; n < 5; ++n) razod->particleRune(7, cellX + dx, cellY + dy, velX, velY, 0, 0);
        }
    return 0;
}

// ---- freeze -------------------------------------------------------------------------------------

int TBlocksManager::Freze(int ms) {
    // The new freeze replaces the running one unless that has more than ms left: with 300 ms left,
    // Freze(200) is ignored and Freze(500) restarts the clock at 500.
    if (IsFreze() == 1 && ToDefreze() > ms) return 0;  // a longer freeze goes on
    freezeStart = plat::MilliSecs();
    freezeLength = ms;
    return 0;
}

int TBlocksManager::IsFreze() {
    if (freezeLength == -1) return 0;
    // The last millisecond counts as frozen; freezeLength stays set after the freeze ends, so only
    // the clock decides.
    return plat::MilliSecs() - freezeStart <= freezeLength ? 1 : 0;
}

// Turns negative once the freeze has run out; Freze reads it only while IsFreze is 1.
int TBlocksManager::ToDefreze() { return freezeLength - (plat::MilliSecs() - freezeStart); }
