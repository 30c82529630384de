// The shipped quest content: the sequence, every board level of the quest
// and of the two free modes loaded by the game's own loaders from the built
// game folder, and the texts of those files as they were written. Each rule
// is checked here on its own terms (layers, lists and raw text), not by
// asking the code that wrote or reads the files.
#include "level/level_test_util.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "level/bosses.h"
#include "level/spheres.h"
#include "modes/popup.h"
#include "puzzle/puzzle_manager.h"
#include "screens/options_window.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/testing.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(QUILL_TEST_DATA_DIR) / ".." / "assets" / "data";

struct Entry {
    std::string file;
    int type = 0;
};

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

class QuestContent : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        home_ = plat::CurrentDir();
        ASSERT_TRUE(plat::ChangeDir(QUILL_GAME_DIR)) << "the built game folder";
        razod->loadRazodGfx();
        blocks->loadBlocksDef();
        bossManager->LoadResources();
        plat::testing::ClearNotifications();
    }
    void TearDown() override {
        plat::ChangeDir(home_);
        LevelTest::TearDown();
    }

    static TTSCFilePtr Member(const std::string& archive, const std::string& name) {
        TTSCFilePtr f = CreateTSCFile();
        if (LoadTSCFileBB(f, "data/" + archive + ".bca", name) != 1) return nullptr;
        return f;
    }

    // The sequence as its file lists it: group name -> entry.
    static std::map<std::string, Entry> SequenceGroups(int* first, int* last) {
        std::map<std::string, Entry> out;
        TTSCFilePtr f = Member("settings", "sequencer.tsc");
        if (!f) return out;
        *first = static_cast<int>(f->GetNumberKey("Sequence", "FirstLevel", 0));
        *last = static_cast<int>(f->GetNumberKey("Sequence", "LastLevel", 0));
        for (const TTSCGroupPtr& g : f->GetGroupList("Sequence")->ToArray())
            out[g->name] = {f->GetStringKey(g->KeyPath(), "FileName", 0),
                            static_cast<int>(f->GetNumberKey(g->KeyPath(), "Type", 0))};
        return out;
    }

    static std::vector<std::string> ModeList(const std::string& member) {
        std::vector<std::string> out;
        if (TTSCFilePtr f = Member("settings", member))
            for (const TTSCGroupPtr& g : f->GetGroupList("")->ToArray())
                out.push_back(f->GetStringKey(g->KeyPath(), "FileName", 0));
        return out;
    }

    // Colour classes the level deals, by the catalogue the game loaded.
    static std::set<int> DealtColours(const TTSCFilePtr& f) {
        std::set<int> out;
        for (const std::string& id : Words(f->GetStringKey("Settings::Level", "AvailableRazod", 0)))
            out.insert(razod->getRuneColor(id));
        return out;
    }

    struct Board {
        std::string file;
        int number;  // quest level, or -1 for the free modes
    };
    // The quest's entries by level number.
    static std::map<int, Entry> QuestByNumber() {
        int first = 0, last = 0;
        std::map<int, Entry> quest;
        for (const auto& [name, e] : SequenceGroups(&first, &last)) quest[std::stoi(name.substr(5))] = e;
        return quest;
    }
    // Every board the game can open: the quest's board levels, then the
    // boards of the endless and the time-attack lists.
    static std::vector<Board> ShippedBoards(const std::map<int, Entry>& quest) {
        std::vector<Board> boards;
        for (const auto& [n, e] : quest)
            if (e.type == 1) boards.push_back({e.file, n});
        for (const char* list : {"endlessLevels.tsc", "timedLevels.tsc"}) {
            const auto names = ModeList(list);
            EXPECT_FALSE(names.empty()) << list;
            for (const std::string& name : names) boards.push_back({name, -1});
        }
        return boards;
    }
    // The board's file loaded as its mode loads it.
    static void LoadBoard(const Board& b) {
        board->clearBoard();
        level->Set(b.file);
        ASSERT_EQ(level->TryLoad(b.number < 0 ? 1 : 0), 1);
    }

    // The grid cells (gx, gy) = board cell (gx - 1, gy - 1) a frame piece lies on.
    static constexpr int kGrid = kBoardCells + 2;
    static std::vector<std::pair<int, int>> PieceCells(const TFrameElement& e) {
        const bool upright = e.kind == TFrameElement::Left || e.kind == TFrameElement::Right;
        const bool along = e.kind == TFrameElement::Top || e.kind == TFrameElement::Bottom;
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < (upright || along ? e.size : 1); ++i)
            out.push_back({e.x + 1 + (along ? i : 0), e.y + 1 + (upright ? i : 0)});
        return out;
    }

    // The frame as the game built it for the loaded board, against the
    // board's own shape: every cell beside the board, along a side or
    // diagonal to a corner, carries a tile, so no edge of the board stands
    // open on the scenery; and a hole inside the board has rails, never
    // corner caps alone, which read as four stray studs in the middle of
    // play.
    static void ExpectAWholeFrame() {
        auto isBoard = [](int gx, int gy) {
            return gx >= 1 && gy >= 1 && gx <= kBoardCells && gy <= kBoardCells && board->shapeLayer[gx - 1][gy - 1] > 0;
        };
        std::array<std::array<int, kGrid>, kGrid> tiled{};
        int wild = 0;
        for (const TFrameElement& e : board->frameElements)
            for (const auto& [gx, gy] : PieceCells(e)) {
                if (gx < 0 || gy < 0 || gx >= kGrid || gy >= kGrid || isBoard(gx, gy)) ++wild;
                else tiled[gx][gy] = 1;
            }
        EXPECT_EQ(wild, 0) << "frame tiles on the board or off the grid";
        for (int gx = 0; gx < kGrid; ++gx)
            for (int gy = 0; gy < kGrid; ++gy) {
                if (isBoard(gx, gy)) continue;
                bool side = false, corner = false;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        if (isBoard(gx + dx, gy + dy)) (dx == 0 || dy == 0 ? side : corner) = true;
                if (side || corner) {
                    EXPECT_TRUE(tiled[gx][gy]) << "no frame on the cell " << gx - 1 << "," << gy - 1 << " beside the board's "
                                               << (side ? "edge" : "corner");
                }
            }
        // Each hole on its own: the cells outside the board that the margin
        // cannot reach, parted into regions; region 1 is the margin's.
        std::array<std::array<int, kGrid>, kGrid> region{};
        int regions = 0;
        for (int sx = 0; sx < kGrid; ++sx)
            for (int sy = 0; sy < kGrid; ++sy) {
                if (region[sx][sy] || isBoard(sx, sy)) continue;
                ++regions;
                std::vector<std::pair<int, int>> todo = {{sx, sy}};
                while (!todo.empty()) {
                    const auto [gx, gy] = todo.back();
                    todo.pop_back();
                    if (gx < 0 || gy < 0 || gx >= kGrid || gy >= kGrid || region[gx][gy] || isBoard(gx, gy)) continue;
                    region[gx][gy] = regions;
                    for (const auto& d : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                        todo.push_back({gx + d.first, gy + d.second});
                }
            }
        std::map<int, std::pair<int, int>> cornersAndRails;
        for (const TFrameElement& e : board->frameElements) {
            const int gx = e.x + 1, gy = e.y + 1;
            if (gx < 0 || gy < 0 || gx >= kGrid || gy >= kGrid || region[gx][gy] <= 1) continue;
            auto& [corners, rails] = cornersAndRails[region[gx][gy]];
            (e.kind >= TFrameElement::LeftUpperCorner ? corners : rails)++;
        }
        for (const auto& [hole, count] : cornersAndRails) {
            EXPECT_GT(count.second, 0) << "a hole framed by " << count.first << " corner caps and no rails";
        }
        // A hole is a window on the stage: inside its frame it shows at
        // least a square of kWindowCells cells. A lone open cell among the
        // rails reads as one more tile of the board.
        constexpr int kWindowCells = 3;
        for (int hole = 2; hole <= regions; ++hole) {
            auto open = [&](int gx, int gy) {
                return gx >= 0 && gy >= 0 && gx < kGrid && gy < kGrid && region[gx][gy] == hole && !tiled[gx][gy];
            };
            bool view = false;
            int cells = 0;
            for (int gx = 0; gx < kGrid; ++gx)
                for (int gy = 0; gy < kGrid; ++gy) {
                    cells += open(gx, gy);
                    bool square = true;
                    for (int dx = 0; dx < kWindowCells; ++dx)
                        for (int dy = 0; dy < kWindowCells; ++dy) square = square && open(gx + dx, gy + dy);
                    view = view || square;
                }
            EXPECT_TRUE(view) << "a window in the board with " << cells << " open cells and no " << kWindowCells
                              << " x " << kWindowCells << " view of the stage";
        }
    }

    std::string home_;
};

// The quest runs from level 0 to its last level with one entry for each
// number, no more, named without leading zeros, each naming a file of its
// type's archive that opens.
TEST_F(QuestContent, TheSequenceHasEveryLevelAndNoOther) {
    int first = -99, last = -99;
    const auto groups = SequenceGroups(&first, &last);
    ASSERT_EQ(first, 0);
    ASSERT_GT(last, first);
    std::set<int> numbers;
    for (const auto& [name, e] : groups) {
        SCOPED_TRACE(name);
        ASSERT_EQ(name.rfind("Level", 0), 0u);
        const std::string digits = name.substr(5);
        ASSERT_FALSE(digits.empty());
        for (char c : digits) ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(c)));
        EXPECT_EQ(std::to_string(std::stoi(digits)), digits) << "a padded name is never looked up";
        numbers.insert(std::stoi(digits));
        static const char* const kArchive[] = {"", "razod_levels", "puzzle_levels", "ring_levels"};
        static const char* const kPrefix[] = {"", "level_", "puzzle-", "ring-"};
        ASSERT_TRUE(e.type >= 1 && e.type <= 3) << e.type;
        EXPECT_EQ(e.file.rfind(kPrefix[e.type], 0), 0u) << e.file;
        EXPECT_EQ(e.file.size() > 4 ? e.file.substr(e.file.size() - 4) : "", ".tsc") << e.file;
        EXPECT_NE(Member(kArchive[e.type], e.file), nullptr) << e.file << " does not open";
    }
    std::set<int> want;
    for (int n = first; n <= last; ++n) want.insert(n);
    EXPECT_EQ(numbers, want);
    // And the game's own sequencer finds each of them.
    ASSERT_EQ(sequencer->TryStart(0), 1);
    for (int n = first; n <= last; ++n) {
        sequencer->currentLevel = n;
        EXPECT_EQ(sequencer->Get(), 1) << n;
    }
    EXPECT_TRUE(plat::testing::Notifications().empty());
}

// Every board the game can open, loaded as the game loads it: the quest's
// with their own goal, the free modes' with the fixed goal. What lies on
// the board after loading must keep the rules a player relies on.
TEST_F(QuestContent, EveryBoardLoadsAndKeepsTheBoardRules) {
    const std::map<int, Entry> quest = QuestByNumber();
    const std::vector<Board> boards = ShippedBoards(quest);
    ASSERT_GT(boards.size(), 16u);

    for (const Board& b : boards) {
        SCOPED_TRACE(b.file);
        const TTSCFilePtr f = Member("razod_levels", b.file);
        ASSERT_NE(f, nullptr);
        LoadBoard(b);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(plat::testing::Notifications().empty()) << "a message box while loading";
        plat::testing::ClearNotifications();
        EXPECT_GE(board->petrifyInterval, 9000);

        // Outline: the used area, and the cell size the game picks for it.
        int minX = 15, maxX = -1, minY = 15, maxY = -1, cells = 0;
        for (int x = 0; x < kBoardCells; ++x)
            for (int y = 0; y < kBoardCells; ++y)
                if (board->shapeLayer[x][y]) {
                    ++cells;
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        ASSERT_GT(cells, 0);
        const bool small = maxX - minX < 12 && maxY - minY < 12;
        if (small) {
            EXPECT_TRUE(maxX <= 11 && maxY <= 11) << "a small board off the 40-pixel picture";
        }
        board->createBoardImage(1);
        EXPECT_EQ(board->cellSize, small ? 40 : 32);

        // Start runes: on board cells, and no run of three of a colour.
        int plain = 0, seals = 0, runes = 0;
        for (int x = 0; x < kBoardCells; ++x)
            for (int y = 0; y < kBoardCells; ++y) {
                const int id = board->runeLayer[x][y];
                if (id <= 0) continue;
                ++runes;
                EXPECT_NE(board->shapeLayer[x][y], 0) << "rune off the board at " << x << "," << y;
                if (board->colorLayer[x][y] == 0) ++seals;
                else if (!razod->isBlocked(id)) ++plain;
                const int c = board->colorLayer[x][y];
                if (!c) continue;
                int across = 1, down = 1;
                while (x + across < kBoardCells && board->colorLayer[x + across][y] == c && board->runeLayer[x + across][y] > 0) ++across;
                while (y + down < kBoardCells && board->colorLayer[x][y + down] == c && board->runeLayer[x][y + down] > 0) ++down;
                EXPECT_LT(std::max(across, down), 3) << "a run at the start from " << x << "," << y;
            }

        const std::set<int> dealt = DealtColours(f);
        EXPECT_FALSE(dealt.count(0)) << "a dealt id the catalogue lacks or a colourless one";
        const std::vector<std::string> spells = level->availableSpells;
        auto grants = [&](const std::string& s) { return std::find(spells.begin(), spells.end(), s) != spells.end(); };
        if (!spells.empty()) {
            EXPECT_FALSE(std::all_of(spells.begin(), spells.end(), [](const std::string& s) { return s == "5"; }));
        }

        if (level->goalType == 1) {
            std::set<int> seen;
            for (int i = 0; i < TMagicSphere::kSpheres; ++i) {
                const int c = magicSphere->sphereColor[static_cast<size_t>(i)];
                if (!c) continue;
                EXPECT_TRUE(seen.insert(c).second) << "two spheres of colour " << c;
                EXPECT_TRUE(dealt.count(c)) << "sphere colour " << c << " is never dealt";
                EXPECT_GT(magicSphere->sphereCapacity[static_cast<size_t>(i)], 0.0f);
            }
            if (b.number >= 0) {
                EXPECT_FALSE(seen.empty()) << "no sphere: won at once";
            }
        }
        if (level->goalType == 2) {
            EXPECT_GT(runes, 0) << "an empty board to clear is won at once";
            if (seals) {
                EXPECT_TRUE(grants("1") || grants("2") || grants("3")) << "no spell can remove the seals";
            }
        }
        if (level->goalType == 3) {
            ASSERT_GT(bossManager->bosses->Count(), 0);
            std::set<std::pair<int, int>> figures;
            for (const TBossRunePtr& boss : *bossManager->bosses) {
                SCOPED_TRACE("boss at " + std::to_string(boss->x) + "," + std::to_string(boss->y));
                EXPECT_TRUE(dealt.count(boss->color)) << "its colour is never dealt";
                std::set<std::pair<int, int>> mine;
                for (int i = -2; i < 4; ++i)
                    for (int j : {0, 1}) {
                        mine.insert({boss->x + i, boss->y + j});
                        mine.insert({boss->x + j, boss->y + i});
                    }
                for (const auto& [x, y] : mine) {
                    ASSERT_TRUE(x >= 0 && x < kBoardCells && y >= 0 && y < kBoardCells) << x << "," << y;
                    EXPECT_NE(board->shapeLayer[x][y], 0) << "figure off the board at " << x << "," << y;
                    EXPECT_TRUE(figures.insert({x, y}).second) << "figures overlap at " << x << "," << y;
                }
                for (int x = boss->x; x <= boss->x + 1; ++x)
                    for (int y = boss->y; y <= boss->y + 1; ++y) EXPECT_LE(board->runeLayer[x][y], 0) << "a rune under it";
                // Its own runes in its four arms stand round the middle of its
                // 2 x 2 cells, where its picture stands, and each arm holds
                // one: sums in half cells, the middle being 2x + 1.
                const int arms[4][2] = {{boss->x - 2, boss->y}, {boss->x, boss->y - 2}, {boss->x + 2, boss->y}, {boss->x, boss->y + 2}};
                int own = 0, offX = 0, offY = 0;
                for (const auto& arm : arms) {
                    int inArm = 0;
                    for (int x = arm[0]; x <= arm[0] + 1; ++x)
                        for (int y = arm[1]; y <= arm[1] + 1; ++y)
                            if (board->runeLayer[x][y] > 0 && board->colorLayer[x][y] == boss->color) {
                                ++inArm, ++own;
                                offX += 2 * x - (2 * boss->x + 1);
                                offY += 2 * y - (2 * boss->y + 1);
                            }
                    EXPECT_GT(inArm, 0) << "an arm at " << arm[0] << "," << arm[1] << " without its rune";
                }
                EXPECT_TRUE(offX == 0 && offY == 0) << "its " << own << " runes centre " << offX << "/" << 2 * own << ","
                                                    << offY << "/" << 2 * own << " cells from its middle";
            }
        }

        // Ring spells land on the plain runes present at the start, and only
        // the board right after a ring game receives them.
        if (b.number >= 0) {
            const auto prev = quest.find(b.number - 1);
            const bool afterRing = prev != quest.end() && prev->second.type == 3;
            EXPECT_EQ(level->copySpellsFromRing != 0, afterRing) << "ring spells and the board after a ring";
            if (level->copySpellsFromRing) {
                EXPECT_GE(plain, 18) << "too few plain runes for the ring's spells";
            }
            EXPECT_EQ(level->levelNumber, b.number);
        }

        ExpectAWholeFrame();
    }
}

// Where two frame pieces meet, beside each other or only at a shared corner
// (the steps of a staircase edge, the cells round an inner corner), the
// frame is solid: nothing of the stage picture behind it shows between
// them. Every board's frame as the game builds it and draws it, with every
// art variant in every place and with both tile sets (the board's size picks
// one; either must fit every shape).
TEST_F(QuestContent, NoStageShowsWhereFramePiecesMeet) {
    ASSERT_EQ(board->loadBoardGfx(), 0);
    const std::vector<Board> boards = ShippedBoards(QuestByNumber());
    ASSERT_GT(boards.size(), 16u);
    int seams = 0;
    for (const Board& b : boards) {
        SCOPED_TRACE(b.file);
        std::ostringstream faults;
        LoadBoard(b);
        if (HasFatalFailure()) return;
        // Which piece lies on each cell round the board.
        std::array<std::array<int, kGrid>, kGrid> piece;
        for (auto& column : piece) column.fill(-1);
        for (size_t i = 0; i < board->frameElements.size(); ++i)
            for (const auto& [gx, gy] : PieceCells(board->frameElements[i]))
                if (gx >= 0 && gy >= 0 && gx < kGrid && gy < kGrid) piece[gx][gy] = static_cast<int>(i);
        for (int cell : {32, 40}) {
            // Grid cell (0, 0) one cell in from the picture's corner: room for
            // the tiles' shadow margins.
            board->cellSize = cell;
            board->originX = board->originY = 2 * cell;
            board->scale = board->alpha = 1.0f;
            const int side = (kGrid + 2) * cell;
            // Of each cell, the part within a quarter cell of a neighbour
            // that another piece covers: the seam between them.
            const int reach = cell / 4;
            std::vector<uint8_t> seam(static_cast<size_t>(side * side), 0);
            for (int gx = 0; gx < kGrid; ++gx)
                for (int gy = 0; gy < kGrid; ++gy)
                    for (int dx = -1; dx <= 1; ++dx)
                        for (int dy = -1; dy <= 1; ++dy) {
                            const int nx = gx + dx, ny = gy + dy;
                            if (piece[gx][gy] < 0 || nx < 0 || ny < 0 || nx >= kGrid || ny >= kGrid || piece[nx][ny] < 0 ||
                                piece[nx][ny] == piece[gx][gy])
                                continue;
                            const int x0 = dx > 0 ? cell - reach : 0, x1 = dx < 0 ? reach : cell;
                            const int y0 = dy > 0 ? cell - reach : 0, y1 = dy < 0 ? reach : cell;
                            for (int y = y0; y < y1; ++y)
                                for (int x = x0; x < x1; ++x)
                                    seam[static_cast<size_t>((cell + gy * cell + y) * side + cell + gx * cell + x)] = 1;
                        }
            seams += static_cast<int>(std::count(seam.begin(), seam.end(), 1));
            for (int variant = 0; variant < 3; ++variant) {
                for (TFrameElement& e : board->frameElements) {
                    const bool three = e.kind >= TFrameElement::LeftUpperCorner || e.size == 3;
                    e.id = std::min(variant, three ? 2 : 1);
                }
                // The frame's cover, tile over tile, where the draws put it.
                std::vector<double> cover(static_cast<size_t>(side * side), 0.0);
                plat::testing::ClearDrawCalls();
                board->_drawFrame();
                for (const plat::testing::DrawCall& d : plat::testing::DrawCalls()) {
                    if (d.kind != plat::testing::DrawCall::IMAGE || !d.image) continue;
                    ASSERT_FALSE(d.image->frames.empty());
                    const plat::PixmapPtr& p = d.image->frames[0];
                    const int ox = static_cast<int>(std::lround(d.x - d.handleX)), oy = static_cast<int>(std::lround(d.y - d.handleY));
                    for (int y = 0; y < p->height; ++y)
                        for (int x = 0; x < p->width; ++x) {
                            const int sx = ox + x, sy = oy + y;
                            if (sx < 0 || sy < 0 || sx >= side || sy >= side) continue;
                            const double a = (plat::ReadPixel(p, x, y) >> 24) / 255.0 * d.alpha;
                            double& c = cover[static_cast<size_t>(sy * side + sx)];
                            c += a * (1 - c);
                        }
                }
                int open = 0, firstX = 0, firstY = 0;
                for (int sy = 0; sy < side; ++sy)
                    for (int sx = 0; sx < side; ++sx) {
                        const size_t i = static_cast<size_t>(sy * side + sx);
                        if (!seam[i] || cover[i] >= 0.99) continue;
                        if (!open++) firstX = sx, firstY = sy;
                    }
                if (open) {
                    const int gx = (firstX - cell) / cell, gy = (firstY - cell) / cell;
                    faults << " " << cell << "-px tiles, variant " << variant + 1 << ": " << open
                           << " px, first in the cell " << gx - 1 << "," << gy - 1 << " at " << (firstX - cell) % cell
                           << "," << (firstY - cell) % cell << ";";
                }
            }
        }
        EXPECT_EQ(faults.str(), "") << "the stage shows between frame pieces";
    }
    // The boards do have pieces that meet (or this measured nothing).
    EXPECT_GT(seams, 0);
}

// The files as written: what the text reader would take differently from
// what the author meant. Each line is lexed on its own (no value here spans
// lines): quoted strings, numbers, names, '=', ',', braces and comments.
TEST_F(QuestContent, TheBoardFilesAndListsKeepTheTextRules) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(kAssets / "razod_levels"))
        if (e.path().extension() == ".tsc") files.push_back(e.path());
    for (const char* s : {"sequencer.tsc", "endlessLevels.tsc", "timedLevels.tsc"}) files.push_back(kAssets / "settings" / s);
    ASSERT_GT(files.size(), 20u);
    std::set<std::string> lowerNames;
    for (const fs::path& p : files) {
        SCOPED_TRACE(p.filename().string());
        std::string lower = p.filename().string();
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(lowerNames.insert(lower).second) << "two members differ only in case";
        std::ifstream in(p, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        int statements = 0;
        std::vector<std::set<std::string>> groupNames(1);
        std::string pending;
        std::istringstream lines(text);
        int lineNo = 0;
        for (std::string line; std::getline(lines, line);) {
            ++lineNo;
            SCOPED_TRACE("line " + std::to_string(lineNo));
            for (unsigned char c : line) ASSERT_TRUE(c == '\t' || (c >= 32 && c < 127)) << "not plain ASCII";
            size_t i = 0;
            while (i < line.size()) {
                const char c = line[i];
                if (c == ' ' || c == '\t') {
                    ++i;
                } else if (line.compare(i, 2, "//") == 0) {
                    break;
                } else if (c == '"') {
                    const size_t end = line.find('"', i + 1);
                    ASSERT_NE(end, std::string::npos) << "unclosed string";
                    const std::string v = line.substr(i + 1, end - i - 1);
                    // A list of numbers: one space between entries, none around.
                    if (!v.empty() && v.find_first_not_of("0123456789 ") == std::string::npos) {
                        EXPECT_TRUE(v.front() != ' ' && v.back() != ' ' && v.find("  ") == std::string::npos) << '"' << v << '"';
                    }
                    i = end + 1;
                    ++statements;
                } else if (c == '=' || c == ',') {
                    ++i;
                } else if (c == '{') {
                    ASSERT_FALSE(pending.empty()) << "a group without a name";
                    std::string lowerName = pending;
                    for (char& ch : lowerName) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                    EXPECT_TRUE(groupNames.back().insert(lowerName).second) << "group " << pending << " twice";
                    groupNames.emplace_back();
                    pending.clear();
                    ++i;
                } else if (c == '}') {
                    ASSERT_GT(groupNames.size(), 1u) << "unbalanced brace";
                    groupNames.pop_back();
                    ++i;
                } else {
                    size_t j = i;
                    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '=' && line[j] != ',' &&
                           line[j] != '{' && line[j] != '}' && line[j] != '"')
                        ++j;
                    const std::string w = line.substr(i, j - i);
                    const bool name = std::isalpha(static_cast<unsigned char>(w[0])) &&
                                      w.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
                    const size_t digitsFrom = w[0] == '-' ? 1 : 0;
                    const bool number = w.size() > digitsFrom && w.find_first_not_of("0123456789.", digitsFrom) == std::string::npos &&
                                        std::count(w.begin(), w.end(), '.') <= 1 && w.find_first_of("0123456789") != std::string::npos;
                    EXPECT_TRUE(name || number) << "stray token '" << w << "'";
                    if (name) {
                        std::string lw = w;
                        for (char& ch : lw) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                        EXPECT_NE(lw, "define");
                        pending = w;
                    } else {
                        ++statements;
                    }
                    i = j;
                }
            }
        }
        EXPECT_EQ(groupNames.size(), 1u) << "unclosed group";
        EXPECT_GT(statements, 0) << "no statement";
    }
}

// Token counts the readers rely on: fifteen numbers in every outline and
// start-rune line, five in each sphere list.
TEST_F(QuestContent, EveryBoardLineHoldsFifteenNumbers) {
    for (const auto& e : fs::directory_iterator(kAssets / "razod_levels")) {
        if (e.path().extension() != ".tsc") continue;
        const std::string name = e.path().filename().string();
        SCOPED_TRACE(name);
        const TTSCFilePtr f = Member("razod_levels", name);
        ASSERT_NE(f, nullptr) << "not packed";
        const bool runes = f->GetStringKey("Razod", "Read", 0) == "1";
        for (int n = 1; n <= 15; ++n) {
            const std::string key = "Line" + std::to_string(n);
            EXPECT_EQ(Words(f->GetStringKey("Board", key, 0)).size(), 15u) << "Board::" << key;
            if (runes) {
                EXPECT_EQ(Words(f->GetStringKey("Razod", key, 0)).size(), 15u) << "Razod::" << key;
            }
        }
        for (const char* key : {"SpheresColors", "SpheresCapacities"})
            EXPECT_EQ(Words(f->GetStringKey("Settings::Level", key, 0)).size(), 5u) << key;
        for (const char* key : {"AvailableRazod", "AvailableBlocks"})
            EXPECT_FALSE(Words(f->GetStringKey("Settings::Level", key, 0)).empty()) << key;
    }
}

}  // namespace

// ---- hints ---------------------------------------------------------------------------------
// Every hint of the quest's boards against the level it shows in. A hint
// picture that shows runes names their colour classes in its file name
// (gfx/info/icon-combo-01-02.png: red and blue; icon-boss-05: the violet
// warden), and a rune picture of the catalogue has its class there.
class QuestHints : public QuestContent {
protected:
    // The two-digit groups after the picture's stem: icon-boss-05-06-03 -> 5 6 3.
    static std::vector<int> NamedColours(const std::string& path) {
        std::vector<int> out;
        std::string stem = fs::path(path).stem().string();
        for (size_t dash = stem.rfind('-'); dash != std::string::npos && stem.size() - dash == 3; dash = stem.rfind('-')) {
            const std::string two = stem.substr(dash + 1);
            if (!std::isdigit(static_cast<unsigned char>(two[0])) || !std::isdigit(static_cast<unsigned char>(two[1])))
                break;
            out.insert(out.begin(), std::stoi(two));
            stem.resize(dash);
        }
        return out;
    }
    // The blocks a picture names, each with its count of runes from the
    // game's block list: icon-blocks-b07-b09-02-01 -> {7: 4, 9: 4}. A block
    // the list lacks counts 0 runes.
    static std::map<int, int> NamedBlocks(const std::string& path) {
        std::map<int, int> out;
        const std::string stem = fs::path(path).stem().string();
        if (stem.rfind("icon-blocks-", 0) != 0) return out;
        const TTSCFilePtr f = Member("settings", "blocks.tsc");
        if (!f) return out;
        for (size_t at = stem.find("-b"); at != std::string::npos; at = stem.find("-b", at + 2)) {
            const size_t end = stem.find('-', at + 2);
            const std::string digits = stem.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
            const int id = std::stoi(digits);
            out[id] = 0;
            for (const TTSCGroupPtr& g : f->GetGroupList("List")->ToArray())
                if (f->GetStringKey(g->KeyPath(), "id", 0) == std::to_string(id))
                    out[id] = static_cast<int>(f->GetNumberKey(g->KeyPath(), "pieces", 0));
        }
        return out;
    }
    // The pictures a board of `cell`-pixel cells draws for the catalogue
    // runes that pass `take` (given the rune's id, colour and blocked flag).
    template <class Take>
    static std::vector<std::string> CataloguePictures(int cell, Take take) {
        std::vector<std::string> out;
        const TTSCFilePtr f = Member("settings", "razod.tsc");
        if (!f) return out;
        for (const TTSCGroupPtr& g : f->GetGroupList("List")->ToArray()) {
            const std::string id = f->GetStringKey(g->KeyPath(), "id", 0);
            const int colour = std::stoi(f->GetStringKey(g->KeyPath(), "color", 0));
            const int blocked = static_cast<int>(f->GetNumberKey(g->KeyPath(), "blocked", 0));
            if (take(id, colour, blocked)) out.push_back(f->GetStringKey(g->KeyPath(), cell == 40 ? "fileName2" : "fileName", 0));
        }
        return out;
    }
    // Whether `part` lies in `picture` as it is: every solid pixel of it at
    // one place, each channel within 2 levels (the picture's own shadow may
    // tint only its soft rim).
    static bool Holds(const plat::PixmapPtr& picture, const plat::PixmapPtr& part) {
        if (!picture || !part) return false;
        std::vector<std::array<int, 3>> solid;
        for (int y = 0; y < part->height; ++y)
            for (int x = 0; x < part->width; ++x)
                if ((plat::ReadPixel(part, x, y) >> 24) == 255) solid.push_back({x, y, static_cast<int>(plat::ReadPixel(part, x, y))});
        if (solid.size() < 16) return false;
        for (int oy = 0; oy + part->height <= picture->height; ++oy)
            for (int ox = 0; ox + part->width <= picture->width; ++ox) {
                bool all = true;
                for (const auto& [x, y, c] : solid) {
                    const uint32_t q = plat::ReadPixel(picture, ox + x, oy + y), k = static_cast<uint32_t>(c);
                    for (int shift : {0, 8, 16, 24})
                        if (std::abs(static_cast<int>((q >> shift) & 255) - static_cast<int>((k >> shift) & 255)) > 2) {
                            all = false;
                            break;
                        }
                    if (!all) break;
                }
                if (all) return true;
            }
        return false;
    }
    // The colour of a catalogue rune picture, or -1 when the path is none.
    static int CatalogueColour(const std::string& path) {
        const TTSCFilePtr f = Member("settings", "razod.tsc");
        if (!f) return -1;
        for (const TTSCGroupPtr& g : f->GetGroupList("List")->ToArray())
            for (const char* key : {"fileName", "fileName2"})
                if (f->GetStringKey(g->KeyPath(), key, 0) == path)
                    return static_cast<int>(std::stoi(f->GetStringKey(g->KeyPath(), "color", 0)));
        return -1;
    }
};

struct HintedLevel {
    int cell = 32;
    std::set<int> dealt, spheres, blocks;
    std::multiset<int> bosses;
    std::vector<std::string> spells;
};

TEST_F(QuestHints, EveryHintPictureAndWordMatchesItsLevel) {
    int first = 0, last = 0;
    const auto groups = SequenceGroups(&first, &last);
    std::map<int, Entry> quest;
    for (const auto& [name, e] : groups) quest[std::stoi(name.substr(5))] = e;

    // What each board deals, fills and fights, through the game's loader.
    std::map<int, HintedLevel> levels;
    for (const auto& [n, e] : quest) {
        if (e.type != 1) continue;
        SCOPED_TRACE(e.file);
        board->clearBoard();
        level->Set(e.file);
        ASSERT_EQ(level->TryLoad(0), 1);
        HintedLevel& h = levels[n];
        h.cell = board->fitCellSize();  // the size the level is played at
        h.dealt = DealtColours(Member("razod_levels", e.file));
        for (const std::string& id : Words(Member("razod_levels", e.file)->GetStringKey("Settings::Level", "AvailableBlocks", 0)))
            h.blocks.insert(std::stoi(id));
        for (int c : magicSphere->sphereColor)
            if (c && level->goalType == 1) h.spheres.insert(c);
        if (level->goalType == 3)
            for (const TBossRunePtr& boss : *bossManager->bosses) h.bosses.insert(boss->color);
        h.spells = level->availableSpells;
    }
    plat::testing::ClearNotifications();

    // A colour's kin name ("Dusk runes") is the player's from the first board
    // that asks for a sphere of it; the story tells it there.
    const TTSCFilePtr catalogue = Member("settings", "razod.tsc");
    ASSERT_NE(catalogue, nullptr);
    std::map<std::string, int> kinFrom;
    for (const TTSCGroupPtr& g : catalogue->GetGroupList("List")->ToArray()) {
        const std::string title = catalogue->GetStringKey(g->KeyPath(), "title", 0);
        const int colour = std::stoi(catalogue->GetStringKey(g->KeyPath(), "color", 0));
        if (colour <= 0 || title.size() < 6 || title.substr(title.size() - 5) != " rune") continue;
        int from = 1 << 20;
        for (const auto& [n, h] : levels)
            if (h.spheres.count(colour)) {
                from = n;
                break;
            }
        kinFrom[title.substr(0, title.size() - 5)] = from;
    }
    ASSERT_GE(kinFrom.size(), 8u);

    const TTSCFilePtr info = Member("popups", "info.tsc");
    ASSERT_NE(info, nullptr);
    const plat::FontPtr font = plat::LoadImageFont("gfx/fonts/QueenEmpress.ttf", 16, 4);
    ASSERT_NE(font, nullptr);
    plat::SetImageFont(font);
    const int lineHeight = plat::TextHeight();
    ASSERT_GT(lineHeight, 10);
    int hints = 0;
    for (const TTSCGroupPtr& g : info->GetGroupList("")->ToArray()) {
        SCOPED_TRACE(g->name);
        const TPopupPtr p = TPopup::Create(info, g);
        ASSERT_NE(p, nullptr);
        ++hints;
        const int n = static_cast<int>(info->GetNumberKey(g->KeyPath(), "Level", 0));
        ASSERT_TRUE(levels.count(n)) << "level " << n << " is no quest board";
        const HintedLevel& h = levels[n];

        // The picture: what it shows is on this board.
        int pictureTop = 0, pictureBottom = 0;
        if (p->spell > 0) {
            const std::string kind = std::to_string(p->spell);
            EXPECT_NE(std::find(h.spells.begin(), h.spells.end(), kind), h.spells.end())
                << "spell " << kind << " is never granted on level " << n;
            pictureTop = p->textY + p->lineCount * lineHeight + 20;
            pictureBottom = pictureTop + 30;
        }
        if (p->spell == -1) {
            const std::string icon = info->GetStringKey(g->KeyPath(), "IconImg", 0);
            ASSERT_NE(p->iconImage, nullptr) << icon;
            pictureTop = p->y + p->iconY;
            pictureBottom = pictureTop + plat::ImageHeight(p->iconImage);
            const std::vector<int> shown = NamedColours(icon);
            const bool bossIcon = fs::path(icon).stem().string().rfind("icon-boss", 0) == 0;
            if (bossIcon) {
                EXPECT_EQ(std::multiset<int>(shown.begin(), shown.end()), h.bosses) << icon << " on level " << n;
            }
            for (int c : shown) EXPECT_TRUE(h.dealt.count(c)) << icon << " shows colour " << c << ", level " << n << " never deals it";
            // Words that teach a rule of one colour show runes of one colour:
            // three colours side by side read as the opposite rule.
            std::string words;
            for (int l = 0; l < p->lineCount; ++l) words += p->lines[static_cast<size_t>(l)] + " ";
            if (words.find("of one colour") != std::string::npos && !bossIcon && !shown.empty()) {
                EXPECT_EQ(std::set<int>(shown.begin(), shown.end()).size(), 1u)
                    << icon << " shows " << shown.size() << " runes of more than one colour under \"" << words << "\"";
            }
            if (fs::path(icon).stem().string().rfind("icon-sphere", 0) == 0) {
                for (int c : shown) EXPECT_TRUE(h.spheres.count(c)) << icon << ": no sphere of colour " << c << " on level " << n;
            }
            // A spell's emblem (icon-spell-holyfire) names the spell: one
            // the board grants.
            static const char* const kSpellNames[7] = {"", "holyfire", "vanish", "bomb", "drain", "heal", "teleport"};
            const std::string stem = fs::path(icon).stem().string();
            if (stem.rfind("icon-spell-", 0) == 0) {
                const std::string name = stem.substr(11);
                const auto at = std::find(std::begin(kSpellNames) + 1, std::end(kSpellNames), name);
                ASSERT_NE(at, std::end(kSpellNames)) << icon << " names no spell";
                const std::string kind = std::to_string(at - std::begin(kSpellNames));
                EXPECT_NE(std::find(h.spells.begin(), h.spells.end(), kind), h.spells.end())
                    << icon << ": that spell is never granted on level " << n;
            }
            // A picture of blocks names them (icon-blocks-b09-b06: blocks 9
            // and 6 of the block list): blocks the board deals, and blocks of
            // four where the words speak of shapes of four.
            const std::map<int, int> blocks = NamedBlocks(icon);
            for (const auto& [id, pieces] : blocks) {
                EXPECT_TRUE(h.blocks.count(id)) << icon << " shows block " << id << ", level " << n << " never deals it";
                if (words.find("of four") != std::string::npos) {
                    EXPECT_EQ(pieces, 4) << icon << " shows block " << id << " under \"" << words << "\"";
                }
            }
            if (words.find("of four") != std::string::npos) {
                EXPECT_GE(blocks.size(), 2u) << icon << " shows no blocks of four under \"" << words << "\"";
            }
            const int catalogued = CatalogueColour(icon);
            if (catalogued > 0) {
                EXPECT_TRUE(h.dealt.count(catalogued)) << icon << " is a rune level " << n << " never deals";
            }
        }
        {
            std::string words;
            for (int l = 0; l < p->lineCount; ++l) words += p->lines[static_cast<size_t>(l)] + " ";
            if (words.find("of four") != std::string::npos) {
                EXPECT_EQ(p->spell, -1) << "no picture of the blocks of four under \"" << words << "\"";
            }
            // Words telling that cleared runes fly into the spheres show that
            // flight (icon-sphere-flight-NN: a rune's light into a sphere of
            // its colour); a rune alone shows nothing of where it goes.
            if (words.find("fly into") != std::string::npos) {
                const std::string icon = p->spell == -1 ? info->GetStringKey(g->KeyPath(), "IconImg", 0) : "";
                EXPECT_EQ(fs::path(icon).stem().string().rfind("icon-sphere-flight-", 0), 0u)
                    << "\"" << icon << "\" shows no rune flying into a sphere under \"" << words << "\"";
            }
        }
        // Words about seals show one as the board draws it: a grey seal is
        // a plain rock, and a stone is a rock too, so only the board's own
        // pictures tell the player which is which. Where the words say a
        // seal becomes a stone, the picture holds that stone as well, in a
        // colour the board deals.
        {
            std::string words;
            for (int l = 0; l < p->lineCount; ++l) words += p->lines[static_cast<size_t>(l)] + " ";
            if (words.find("seal") != std::string::npos) {
                const std::string icon = p->spell == -1 ? info->GetStringKey(g->KeyPath(), "IconImg", 0) : "";
                const plat::PixmapPtr picture = icon.empty() ? nullptr : plat::LoadPixmap(icon);
                const auto seals = CataloguePictures(h.cell, [](const std::string& id, int, int) { return id == "13"; });
                ASSERT_EQ(seals.size(), 1u);
                EXPECT_TRUE(Holds(picture, plat::LoadPixmap(seals[0])))
                    << "\"" << icon << "\" shows no seal as the board draws it (" << seals[0] << ") under \"" << words << "\"";
                if (words.find("into stones") != std::string::npos) {
                    const auto stones = CataloguePictures(h.cell, [&h](const std::string& id, int colour, int blocked) {
                        return id != "13" && blocked != 0 && h.dealt.count(colour) > 0;
                    });
                    bool shown = false;
                    for (const std::string& stone : stones) shown = shown || Holds(picture, plat::LoadPixmap(stone));
                    EXPECT_TRUE(shown) << "\"" << icon << "\" shows no stone the seal becomes under \"" << words << "\"";
                }
            }
        }
        if (!h.bosses.empty() && p->event == "BEGIN_LEVEL") {
            const std::string icon = p->spell == -1 ? info->GetStringKey(g->KeyPath(), "IconImg", 0) : "";
            EXPECT_EQ(fs::path(icon).stem().string().rfind("icon-boss", 0), 0u) << "the boss level's hint shows no boss";
        }

        // The words: a kin name only once the player has met it.
        std::string text;
        for (int i = 0; i < p->lineCount; ++i) text += p->lines[static_cast<size_t>(i)] + " ";
        for (const auto& [kin, from] : kinFrom)
            if (text.find(kin + " rune") != std::string::npos) {
                EXPECT_GE(n, from) << "\"" << kin << " runes\" before the board that brings them (" << from << ")";
            }

        // The panel: the picture between the text and the button, and no
        // wide empty band where a hint has none.
        const int textBottom = p->textY + p->lineCount * lineHeight;
        if (pictureBottom > pictureTop) {
            // A spell's picture is placed below the text by the popup itself;
            // a picture hint places its own, which can land on the text.
            if (p->spell == -1) {
                EXPECT_GE(pictureTop, textBottom - 4) << "the picture covers the text";
            }
            EXPECT_LE(pictureBottom, p->buttonY + 4) << "the picture covers the button";
            EXPECT_LE(p->buttonY - pictureBottom, 2 * lineHeight) << "an empty band under the picture";
        } else {
            EXPECT_LE(p->buttonY - textBottom, 2 * lineHeight) << "an empty band where no picture is";
        }
    }
    EXPECT_GT(hints, 20);
}

// ---- hint panels over their boards ---------------------------------------------------------
// A hint stands over its board, centred on it, with at least one whole row
// and column of board showing round it between its gold and the frame, so
// it reads as a note laid on the board. Its edges keep to the
// board's own lines: a rune cell, a frame rail or corner cap and a warden is
// wholly under the panel or wholly clear of it. An edge along the inner half
// of a rail leaves a thin strip of brass beside the parchment, and one
// across a cell leaves part of a rune peeking out; both read as a panel
// dropped askew. A frame piece's picture ends where its brass does, which
// need not be the cell line: within kFrameSlack pixels of it an edge counts
// as on it.
constexpr int kFrameSlack = 2;
// The panel picture's clear rim, and its gold frame inside that, as drawn.
constexpr int kPanelRim = 3, kPanelFrame = 8;
// Text keeps this far clear of the gold frame.
constexpr int kTextMargin = 8;
// How far a panel's middle may stand from its board's, in pixels.
constexpr int kCentreSlack = 2;
// How much board shows at the least between a panel's edge and a rune left
// in sight beside it.
constexpr int kRuneClearance = 10;

struct Box {
    int l = 0, t = 0, r = 0, b = 0;  // right and bottom excluded
};
std::ostream& operator<<(std::ostream& os, const Box& x) {
    return os << "x " << x.l << "-" << x.r << ", y " << x.t << "-" << x.b;
}

enum class Cover { Clear, Under, Cut };
Cover Covers(const Box& panel, const Box& thing, int slack) {
    const int ox = std::min(panel.r, thing.r) - std::max(panel.l, thing.l);
    const int oy = std::min(panel.b, thing.b) - std::max(panel.t, thing.t);
    if (ox <= slack || oy <= slack) return Cover::Clear;
    if (ox >= thing.r - thing.l - slack && oy >= thing.b - thing.t - slack) return Cover::Under;
    return Cover::Cut;
}

// What lies under a hint: the board's cells (the used rectangle round
// them), the pieces of its frame as drawn, and its wardens.
struct HintGround {
    Box used;
    int cellW = 0, cellH = 0;
    std::vector<Box> cells;
    std::vector<std::pair<std::string, Box>> frame;
    std::vector<std::pair<std::string, Box>> wardens;
    std::vector<std::pair<std::string, Box>> runes;  // as drawn, their shadows left out
};

// The opaque part (alpha at least half) of each picture the calls drew, on
// the screen, but for the pictures of `skip`.
std::vector<Box> DrawnBoxes(const plat::Image* skip = nullptr) {
    std::vector<Box> out;
    for (const plat::testing::DrawCall& d : plat::testing::DrawCalls()) {
        if (d.kind != plat::testing::DrawCall::IMAGE || !d.image || d.image->frames.empty() || d.image == skip) continue;
        const plat::PixmapPtr& p = d.image->frames[0];
        Box box{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x)
                if ((plat::ReadPixel(p, x, y) >> 24) >= 128)
                    box = {std::min(box.l, x), std::min(box.t, y), std::max(box.r, x + 1), std::max(box.b, y + 1)};
        if (box.r <= box.l) continue;
        const int ox = static_cast<int>(std::lround(d.x - d.handleX)), oy = static_cast<int>(std::lround(d.y - d.handleY));
        out.push_back({box.l + ox, box.t + oy, box.r + ox, box.b + oy});
    }
    return out;
}

// The opaque part of a picture drawn with its top left at (x, y).
Box OpaqueBox(const plat::ImagePtr& image, int x, int y) {
    plat::testing::ClearDrawCalls();
    plat::SetScale(1, 1);
    plat::SetRotation(0);
    plat::DrawImage(image, static_cast<float>(x), static_cast<float>(y), 0);
    const std::vector<Box> drawn = DrawnBoxes();
    return drawn.empty() ? Box{} : drawn.front();
}

// The loaded quest board as the hint sees it.
HintGround QuestGround() {
    HintGround g;
    const int cs = board->cellSize;
    g.cellW = g.cellH = cs;
    g.used.l = board->originX + board->firstUsedColumn * cs;
    g.used.t = board->originY + board->firstUsedRow * cs;
    g.used.r = g.used.l + board->usedWidth * cs;
    g.used.b = g.used.t + board->usedHeight * cs;
    for (int x = 0; x < kBoardCells; ++x)
        for (int y = 0; y < kBoardCells; ++y)
            if (board->shapeLayer[x][y]) {
                const int l = board->originX + x * cs, t = board->originY + y * cs;
                g.cells.push_back({l, t, l + cs, t + cs});
            }
    board->scale = board->alpha = 1.0f;
    plat::testing::ClearDrawCalls();
    board->_drawFrame();
    const std::vector<Box> drawn = DrawnBoxes();
    EXPECT_EQ(drawn.size(), board->frameElements.size()) << "a frame piece drew nothing";
    for (size_t i = 0; i < drawn.size() && i < board->frameElements.size(); ++i) {
        const TFrameElement& e = board->frameElements[i];
        static const char* const kKind[] = {"left rail", "right rail", "top rail", "bottom rail",
                                            "corner cap", "corner cap", "corner cap", "corner cap"};
        g.frame.push_back({std::string(kKind[e.kind & 7]) + " at cell " + std::to_string(e.x) + "," + std::to_string(e.y), drawn[i]});
    }
    for (const TBossRunePtr& boss : *bossManager->bosses) {
        const int w = boss->image ? plat::ImageWidth(boss->image) : 2 * cs;
        const int h = boss->image ? plat::ImageHeight(boss->image) : 2 * cs;
        const int l = board->originX + boss->x * cs, t = board->originY + boss->y * cs;
        g.wardens.push_back({"the warden at cell " + std::to_string(boss->x) + "," + std::to_string(boss->y), {l, t, l + w, t + h}});
    }
    plat::testing::ClearDrawCalls();
    board->_drawRazod();
    for (const Box& r : DrawnBoxes(board->ghostImage.get()))
        g.runes.push_back({"the rune at " + (std::ostringstream() << r).str(), r});
    return g;
}

// The picture puzzle's slots, columns x rows as its level file sets them,
// laid from the play area's corner; the gold frame stands round the area.
HintGround PuzzleGround(int columns, int rows) {
    HintGround g;
    g.cellW = TPuzzleManager::kAreaWidth / columns;
    g.cellH = TPuzzleManager::kAreaHeight / rows;
    g.used = {TPuzzleManager::kAreaX, TPuzzleManager::kAreaY, TPuzzleManager::kAreaX + columns * g.cellW,
              TPuzzleManager::kAreaY + rows * g.cellH};
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            const int l = g.used.l + c * g.cellW, t = g.used.t + r * g.cellH;
            g.cells.push_back({l, t, l + g.cellW, t + g.cellH});
        }
    const Box& a = g.used;
    g.frame = {{"the frame's top", {0, 0, 800, a.t}},
               {"the frame's bottom", {0, a.b, 800, 600}},
               {"the frame's left", {0, 0, a.l, 600}},
               {"the frame's right", {a.r, 0, 800, 600}}};
    return g;
}

// Every rule of a panel over its ground: the panel's box, then the faults,
// one a line; only the box when it keeps them all.
std::string PanelFaults(const TPopupPtr& p, const HintGround& g, int lineHeight, int okHeight) {
    std::ostringstream out;
    const int w = plat::ImageWidth(p->image), h = plat::ImageHeight(p->image);
    const Box panel{p->x + kPanelRim, p->y + kPanelRim, p->x + w - kPanelRim, p->y + h - kPanelRim};
    out << "the panel: " << panel << "\n";
    int cut = 0;
    for (const Box& c : g.cells)
        if (Covers(panel, c, 0) == Cover::Cut && !cut++) out << "it cuts the cell at " << c;
    if (cut) out << " and " << cut - 1 << " more\n";
    for (const auto& [name, box] : g.frame)
        if (Covers(panel, box, kFrameSlack) == Cover::Cut) out << "it cuts the " << name << " (" << box << ")\n";
    for (const auto& [name, box] : g.wardens)
        if (Covers(panel, box, 0) == Cover::Cut) out << "it shows " << name << " in part\n";
    // Where the edge stands inside the board, whole rows (columns) show
    // beyond it or none.
    const struct {
        const char* side;
        int band, cell;
        const char* line;
    } bands[] = {{"top", panel.t - g.used.t, g.cellH, "row"},
                 {"bottom", g.used.b - panel.b, g.cellH, "row"},
                 {"left", panel.l - g.used.l, g.cellW, "column"},
                 {"right", g.used.r - panel.r, g.cellW, "column"}};
    for (const auto& b : bands)
        if (b.band > 0 && b.band < b.cell)
            out << b.side << ": a band of " << b.band << " px of a " << b.cell << " px " << b.line << " shows\n";
    // Centred on the board: a panel covering as many rows (columns) fewer
    // than the board as both sides share evenly stands on its middle.
    const int dx = (panel.l + panel.r) - (g.used.l + g.used.r), dy = (panel.t + panel.b) - (g.used.t + g.used.b);
    if (std::abs(dy) > 2 * kCentreSlack)
        out << "the panel's middle stands " << dy / 2 << " px off the board's middle height\n";
    if (std::abs(dx) > 2 * kCentreSlack)
        out << "the panel's middle stands " << dx / 2 << " px off the board's middle\n";
    // A note laid on the board, not a lid jammed in its frame: a whole row
    // (column) of board shows between its gold and the frame on every side,
    // also where the frame steps into the board round a cut corner. A piece
    // of frame facing no side of the panel, only a corner, stands across no
    // band of board from it.
    for (const auto& b : bands)
        if (b.band < b.cell) out << b.side << ": the gold stands " << b.band << " px from the frame, less than a " << b.line << "\n";
    for (const auto& [name, box] : g.frame) {
        const int gapX = std::max(box.l - panel.r, panel.l - box.r), gapY = std::max(box.t - panel.b, panel.t - box.b);
        if (gapX < 0 && gapY < g.cellH - kFrameSlack)
            out << "the gold stands " << gapY << " px above or below the " << name << " (" << box << ")\n";
        if (gapY < 0 && gapX < g.cellW - kFrameSlack)
            out << "the gold stands " << gapX << " px beside the " << name << " (" << box << ")\n";
    }
    // What the panel carries stays on its parchment.
    const int inner = w - 2 * (kPanelFrame + kTextMargin);
    for (int i = 0; i < p->lineCount; ++i) {
        const int tw = plat::TextWidth(p->lines[static_cast<size_t>(i)]);
        if (tw > inner) out << "line " << i + 1 << " is " << tw << " px wide, the panel holds " << inner << "\n";
    }
    if (p->textY < p->y + kPanelFrame + kTextMargin) out << "the text starts on the panel's rim\n";
    if (p->textY + p->lineCount * lineHeight > p->buttonY) out << "the text runs into the OK button\n";
    if (p->buttonY + okHeight > p->y + h - kPanelFrame) out << "the OK button hangs off the panel\n";
    return out.str();
}

// A rune left showing beside the panel stands clear of its outer edge
// (the picture's opaque part), so a band of board lies between them and the
// panel reads as laid on the board, not wedged between its runes. Runes fill
// their cells nearly to the line, so a panel edge on the line beside a
// rune leaves none: the cells round a panel hold no rune, or the panel
// covers them. One line a rune too close; empty when none is.
std::string RunesCrowdingThePanel(const TPopupPtr& p, const HintGround& g) {
    std::ostringstream out;
    const int w = plat::ImageWidth(p->image), h = plat::ImageHeight(p->image);
    const Box panel{p->x + kPanelRim, p->y + kPanelRim, p->x + w - kPanelRim, p->y + h - kPanelRim};
    const Box outer = OpaqueBox(p->image, p->x, p->y);
    for (const auto& [name, box] : g.runes) {
        if (Covers(panel, box, 0) == Cover::Under) continue;
        const int gap = std::max(std::max(box.l - outer.r, outer.l - box.r), std::max(box.t - outer.b, outer.t - box.b));
        if (gap < kRuneClearance) out << name << " stands " << gap << " px from the panel's edge\n";
    }
    return out.str();
}

TEST_F(QuestHints, NoHintCutsASliverOfItsBoardOrAWarden) {
    int first = 0, last = 0;
    const auto groups = SequenceGroups(&first, &last);
    ASSERT_EQ(board->loadBoardGfx(), 0);
    const plat::FontPtr font = plat::LoadImageFont("gfx/fonts/QueenEmpress.ttf", 16, 4);
    ASSERT_NE(font, nullptr);
    plat::SetImageFont(font);
    const int lineHeight = plat::TextHeight();
    ASSERT_GT(lineHeight, 10);
    const plat::ImagePtr ok = plat::LoadImage("gfx/info/ok.png", -1);
    ASSERT_NE(ok, nullptr);
    const int okHeight = plat::ImageHeight(ok);

    // The puzzle's intro hints stand over the first quest puzzle's pieces.
    const TTSCFilePtr firstPuzzle = Member("puzzle_levels", TPuzzleManager::kFirstLevel);
    ASSERT_NE(firstPuzzle, nullptr);
    const int columns = static_cast<int>(firstPuzzle->GetNumberKey("Settings", "width", 0));
    const int rows = static_cast<int>(firstPuzzle->GetNumberKey("Settings", "height", 0));
    ASSERT_TRUE(columns > 0 && rows > 0);

    const struct {
        const char* member;
        bool quest;
        int least;
    } files[] = {{"info.tsc", true, 20}, {TPuzzleManager::kPopupMember, false, 2}};
    // A debt: on these boards a rune stands beside every place a centred
    // panel with room for its words and picture could take (a rune in every
    // row, or in the rows and columns round the middle), so their hints
    // still stand against a rune until a panel may stand off the board's
    // middle or the words shrink.
    const std::set<std::string> kStillCrowded = {"L13_Timer", "L19_OldStones", "L105_Final"};
    for (const auto& file : files) {
        SCOPED_TRACE(file.member);
        const TTSCFilePtr info = Member("popups", file.member);
        ASSERT_NE(info, nullptr);
        int checked = 0;
        for (const TTSCGroupPtr& g : info->GetGroupList("")->ToArray()) {
            SCOPED_TRACE(g->name);
            const TPopupPtr p = TPopup::Create(info, g);
            ASSERT_NE(p, nullptr);
            HintGround ground;
            if (file.quest) {
                const int n = static_cast<int>(info->GetNumberKey(g->KeyPath(), "Level", 0));
                const auto e = groups.find("Level" + std::to_string(n));
                ASSERT_NE(e, groups.end()) << "level " << n;
                board->clearBoard();
                level->Set(e->second.file);
                ASSERT_EQ(level->TryLoad(0), 1);
                board->createBoardImage(1);
                ground = QuestGround();
            } else {
                ground = PuzzleGround(columns, rows);
            }
            const std::string faults = PanelFaults(p, ground, lineHeight, okHeight);
            EXPECT_EQ(std::count(faults.begin(), faults.end(), '\n'), 1) << faults;
            const std::string crowding = RunesCrowdingThePanel(p, ground);
            if (kStillCrowded.count(g->name))
                EXPECT_NE(crowding, "") << "the runes stand clear of it now: take it off the list";
            else
                EXPECT_EQ(crowding, "") << faults;
            ++checked;
        }
        EXPECT_GE(checked, file.least);
    }
}

// A hint's picture stands clear of its OK button, a band of parchment
// between what each draws, so the button reads as a button and not as a
// tag hung on the picture. The button's place follows the panel; the
// picture's is the hint's own (or, for a spell, under its words), so every
// hint of the quest, the puzzle and the ring game is measured as drawn.
constexpr int kPictureButtonGap = 10;

TEST_F(QuestHints, EveryHintPictureStandsClearOfItsOKButton) {
    const plat::FontPtr font = plat::LoadImageFont("gfx/fonts/QueenEmpress.ttf", 16, 4);
    ASSERT_NE(font, nullptr);
    plat::SetImageFont(font);
    const int lineHeight = plat::TextHeight();
    // The button is a strip of two frames; either may show.
    const plat::PixmapPtr strip = plat::LoadPixmap("gfx/info/ok.png");
    ASSERT_NE(strip, nullptr);
    const int cell = strip->width / 2;
    Box plaque{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    for (int y = 0; y < strip->height; ++y)
        for (int x = 0; x < strip->width; ++x)
            if ((plat::ReadPixel(strip, x, y) >> 24) >= 128)
                plaque = {std::min(plaque.l, x % cell), std::min(plaque.t, y), std::max(plaque.r, x % cell + 1),
                          std::max(plaque.b, y + 1)};
    ASSERT_LT(plaque.l, plaque.r);
    // The spell manager's pictures by kind, drawn by their middle.
    static const char* const kSpellIcons[7] = {nullptr, "gfx/bonusy/mag_06.png", "gfx/bonusy/mag_03.png",
                                               "gfx/bonusy/mag_04.png", "gfx/bonusy/mag_01.png",
                                               "gfx/bonusy/mag_05.png", "gfx/bonusy/mag_02.png"};
    int checked = 0;
    for (const char* member : {"info.tsc", TPuzzleManager::kPopupMember, "infoRG.tsc"}) {
        SCOPED_TRACE(member);
        const TTSCFilePtr info = Member("popups", member);
        ASSERT_NE(info, nullptr);
        for (const TTSCGroupPtr& g : info->GetGroupList("")->ToArray()) {
            SCOPED_TRACE(g->name);
            const TPopupPtr p = TPopup::Create(info, g);
            ASSERT_NE(p, nullptr);
            Box picture;
            if (p->spell == -1) {
                ASSERT_NE(p->iconImage, nullptr);
                picture = OpaqueBox(p->iconImage, p->x + p->iconX, p->y + p->iconY);
            } else if (p->spell >= 1 && p->spell <= 6) {
                const plat::ImagePtr icon = plat::LoadImage(kSpellIcons[p->spell], -1);
                ASSERT_NE(icon, nullptr);
                plat::MidHandleImage(icon);
                picture = OpaqueBox(icon, p->x + plat::ImageWidth(p->image) / 2 - 2,
                                    p->textY + p->lineCount * lineHeight + 20);
            } else {
                continue;
            }
            const Box button{p->buttonX + plaque.l, p->buttonY + plaque.t, p->buttonX + plaque.r,
                             p->buttonY + plaque.b};
            const int gap = std::max(std::max(button.l - picture.r, picture.l - button.r),
                                     std::max(button.t - picture.b, picture.t - button.b));
            EXPECT_GE(gap, kPictureButtonGap) << "the picture (" << picture << ") stands " << gap
                                              << " px from the OK button (" << button << ")";
            ++checked;
        }
    }
    EXPECT_GE(checked, 15);
}

// ---- the pause window over the boards -------------------------------------------------------
// The pause window hangs at its fixed place over whatever board is in play,
// and the boards lie where their shapes put them, so its edges cut frame
// pieces and cells wherever they fall. Where a piece (or a cell, between the
// window and the frame) is left showing only as a strip thinner than
// kSliver beside the window's face, the strip must lie in the window's own
// shade, each of its lines darkened by at least kSliverShade, so it reads as
// under the window rather than as a thin slice cut off by it. A wider strip
// reads as the board going on beside the window and needs no shade.
constexpr int kSliver = 10;
constexpr double kSliverShade = 0.5;

// Each picture a record's calls drew, pixel by pixel where it landed on
// the screen (the corners it was drawn to; unturned): visit(x, y, alpha).
template <class Visit>
void ForEachDrawnPixel(const plat::testing::DrawCall& d, Visit visit) {
    if (d.kind != plat::testing::DrawCall::IMAGE || !d.image || d.image->frames.empty() || d.xy.size() < 8) return;
    EXPECT_EQ(d.rotation, 0.0f);
    const plat::PixmapPtr& p = d.image->frames[static_cast<size_t>(d.frame) % d.image->frames.size()];
    float x0 = d.xy[0], y0 = d.xy[1], x1 = d.xy[0], y1 = d.xy[1];
    for (size_t i = 2; i + 1 < d.xy.size(); i += 2) {
        x0 = std::min(x0, d.xy[i]), x1 = std::max(x1, d.xy[i]);
        y0 = std::min(y0, d.xy[i + 1]), y1 = std::max(y1, d.xy[i + 1]);
    }
    if (x1 <= x0 || y1 <= y0) return;
    const double kx = p->width / (x1 - x0), ky = p->height / (y1 - y0);
    for (int y = std::max(0, static_cast<int>(std::floor(y0))); y < std::min(600, static_cast<int>(std::ceil(y1))); ++y)
        for (int x = std::max(0, static_cast<int>(std::floor(x0))); x < std::min(800, static_cast<int>(std::ceil(x1))); ++x) {
            const int px = static_cast<int>(std::floor((x + 0.5 - x0) * kx)), py = static_cast<int>(std::floor((y + 0.5 - y0) * ky));
            if (px < 0 || py < 0 || px >= p->width || py >= p->height) continue;
            visit(x, y, (plat::ReadPixel(p, px, py) >> 24) / 255.0 * d.alpha);
        }
}

// How much of the screen under it the window hides, pixel by pixel, from
// the pictures its in-game page draws where it draws them.
std::vector<double> PauseWindowCover() {
    optionsWindow = std::make_shared<TOptionsWindow>();
    optionsWindow->loadGfx();
    optionsWindow->SetState(kMenuInGame, 0, kMenuWindowX, kMenuWindowY);
    optionsWindow->alpha = 1.0f;
    plat::testing::ClearDrawCalls();
    optionsWindow->Draw();
    std::vector<double> cover(800 * 600, 0.0);
    for (const plat::testing::DrawCall& d : plat::testing::DrawCalls())
        ForEachDrawnPixel(d, [&](int x, int y, double a) {
            double& c = cover[static_cast<size_t>(y * 800 + x)];
            c += a * (1 - c);
        });
    optionsWindow.reset();
    return cover;
}

TEST_F(QuestContent, ThePauseWindowLeavesNoBareSliverOfABoard) {
    ASSERT_EQ(board->loadBoardGfx(), 0);
    const std::vector<double> cover = PauseWindowCover();
    // The face: where the window hides all, down and across its middle.
    const int midX = kMenuWindowX + 171, midY = 300;
    Box face{midX, midY, midX, midY};
    while (face.l > 0 && cover[midY * 800 + face.l - 1] >= 0.99) --face.l;
    while (face.r < 800 && cover[midY * 800 + face.r] >= 0.99) ++face.r;
    while (face.t > 0 && cover[(face.t - 1) * 800 + midX] >= 0.99) --face.t;
    while (face.b < 600 && cover[face.b * 800 + midX] >= 0.99) ++face.b;
    // The window's face is where the page hangs it, whatever shade it casts.
    EXPECT_EQ(face.l, 233);
    EXPECT_EQ(face.r, 567);
    EXPECT_EQ(face.t, 128);
    EXPECT_EQ(face.b, 482);

    const std::vector<Board> boards = ShippedBoards(QuestByNumber());
    ASSERT_GT(boards.size(), 16u);
    int slivers = 0;
    for (const Board& b : boards) {
        SCOPED_TRACE(b.file);
        LoadBoard(b);
        if (HasFatalFailure()) return;
        // Where the play loops lay it: centred on the play area.
        board->createBoardImage(1);
        // What shows on each pixel: its cell, or the frame piece drawn over it.
        std::vector<int> owner(800 * 600, -1);
        const int cs = board->cellSize;
        int id = 0;
        std::vector<std::string> names;
        for (int x = 0; x < kBoardCells; ++x)
            for (int y = 0; y < kBoardCells; ++y) {
                if (!board->shapeLayer[x][y]) continue;
                const int l = board->originX + x * cs, t = board->originY + y * cs;
                for (int py = std::max(0, t); py < std::min(600, t + cs); ++py)
                    for (int px = std::max(0, l); px < std::min(800, l + cs); ++px) owner[static_cast<size_t>(py * 800 + px)] = id;
                names.push_back("the cell " + std::to_string(x) + "," + std::to_string(y));
                ++id;
            }
        board->scale = board->alpha = 1.0f;
        plat::testing::ClearDrawCalls();
        board->_drawFrame();
        for (const plat::testing::DrawCall& d : plat::testing::DrawCalls()) {
            if (d.kind != plat::testing::DrawCall::IMAGE) continue;
            ForEachDrawnPixel(d, [&](int x, int y, double a) {
                if (a >= 0.5) owner[static_cast<size_t>(y * 800 + x)] = id;
            });
            const int ox = static_cast<int>(std::lround(d.xy.empty() ? d.x : d.xy[0])),
                      oy = static_cast<int>(std::lround(d.xy.empty() ? d.y : d.xy[1]));
            names.push_back("the frame piece at " + std::to_string(ox) + "," + std::to_string(oy));
            ++id;
        }

        // Each side of the face: the lines outward from its edge (distance
        // d = 1, 2, ...), each line running along the edge.
        struct Side {
            const char* name;
            int dx, dy;  // outward
        };
        const Side sides[] = {{"above", 0, -1}, {"below", 0, 1}, {"left of", -1, 0}, {"right of", 1, 0}};
        std::ostringstream faults;
        for (const Side& s : sides) {
            const bool across = s.dy != 0;  // lines run across the screen
            const int edge = s.dy < 0 ? face.t : s.dy > 0 ? face.b - 1 : s.dx < 0 ? face.l : face.r - 1;
            const int from = across ? face.l : face.t, to = across ? face.r : face.b;
            auto at = [&](int d, int i) -> std::pair<int, int> {
                return across ? std::pair{i, edge + s.dy * d} : std::pair{edge + s.dx * d, i};
            };
            auto onScreen = [](std::pair<int, int> p) { return p.first >= 0 && p.second >= 0 && p.first < 800 && p.second < 600; };
            // The things the face cuts on this side: showing on its first
            // line out and going on under it.
            std::set<int> cut;
            for (int i = from; i < to; ++i) {
                const auto out = at(1, i), in = at(0, i);
                if (!onScreen(out)) continue;
                const int o = owner[static_cast<size_t>(out.second * 800 + out.first)];
                if (o >= 0 && o == owner[static_cast<size_t>(in.second * 800 + in.first)]) cut.insert(o);
            }
            for (int o : cut) {
                // How far out it shows, line after line.
                int depth = 0;
                std::vector<double> lineCover;
                for (int d = 1;; ++d) {
                    double sum = 0;
                    int n = 0;
                    for (int i = from; i < to; ++i) {
                        const auto p = at(d, i);
                        if (!onScreen(p) || owner[static_cast<size_t>(p.second * 800 + p.first)] != o) continue;
                        sum += cover[static_cast<size_t>(p.second * 800 + p.first)];
                        ++n;
                    }
                    if (!n) break;
                    depth = d;
                    lineCover.push_back(sum / n);
                }
                if (depth >= kSliver) continue;
                ++slivers;
                for (int d = 1; d <= depth; ++d)
                    if (lineCover[static_cast<size_t>(d - 1)] < kSliverShade)
                        faults << names[static_cast<size_t>(o)] << " shows " << depth << " px " << s.name
                               << " the window; its line " << d << " px out lies under " << lineCover[static_cast<size_t>(d - 1)]
                               << " of shade\n";
            }
        }
        EXPECT_EQ(faults.str(), "");
    }
    // Some board does leave a sliver beside the window (or this measured nothing).
    EXPECT_GT(slivers, 0);
}
