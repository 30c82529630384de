// What a game's start takes over from the game before it, on the real main
// loop from the real start-up: a quest puzzle closed before its first frame
// of play is never won on Continue, a puzzle or ring level closed at once
// saves no runes of the board before it, and no start turns the rings of
// sparks of a game left a moment ago nor draws the sparks it left.
//
// Index: the fixture · a puzzle closed before play · the board before a puzzle or ring level ·
//        the rings of sparks of the game before
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "close_runs.h"
#include "ui/spark.h"

namespace {

using namespace close_runs;

// Thrown from a frame hook once the run has seen what it came for.
struct Seen {};

class CloseAtStart : public CloseRunsTest {
protected:
    // The first run: the players and the files every row starts from.
    void MakePlayers() {
        ASSERT_EQ(Run([&] {
                      CreatePlayers();
                      plat::End();
                  }),
                  0);
    }
    std::string PlayerFile(const std::string& name) const { return Prefs() + "/profiles/" + name + ".dat"; }
};

// ---- a puzzle closed before play --------------------------------------------------------

TEST_F(CloseAtStart, AQuestPuzzleClosedBeforeItsFirstFrameOfPlayIsNeverWon) {
    MakePlayers();
    const struct {
        const char* name;
        const char* loop;
        int frame;  // of that loop
    } cases[] = {
        {"a close in the opening fade", "puzzle/puzzle_transitions.cpp", 2},
        {"a close in the scramble's first frame", "puzzle/puzzle_grid.cpp", 0},
        {"a close in a later frame of the scramble", "puzzle/puzzle_grid.cpp", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int puzzleLevel = 0, pointsBefore = -1;
        bool closed = false;
        // A fresh quest puzzle, after the map of the level before it.
        const int status = Run([&] {
            puzzleLevel = LevelsOfKind(2).at(0);
            files.QuestAt("ada", puzzleLevel - 1, 2);
            pointsBefore = profile->GetNumber("pointsTotal");
            int inLoop = 0;
            pt::OnFlip([&](int n) {
                Site() = pt::FlipSite();
                if ((InStory() || InHelp()) && n % 30 == 0) pt::TapKey(plat::KEY_ESCAPE);
                if (closed || !In(c.loop)) return;
                if (inLoop++ == c.frame) {
                    pt::RequestTerminate();
                    closed = true;
                }
            });
            Pass(Continue);
            ADD_FAILURE() << "the quest went back to the title";
        });
        ASSERT_TRUE(closed) << "the close was never sent";
        ASSERT_EQ(status, 0) << "the program ended through its end";
        ASSERT_TRUE(fs::exists(PlayerFile("ada"))) << "the end saved the quest";

        // Restart, and Continue.
        bool tally = false, played = false;
        int piecesHome = -1, clicks = -1, pointsAfter = -1;
        std::vector<std::string> saved;
        Run([&] {
            profile->UpdateList();
            ASSERT_EQ(profile->SelectProfile("ada"), 1);
            LoadProfile();
            saved = profile->GetList("puzzles");
            pt::OnFlip([&](int n) {
                Site() = pt::FlipSite();
                if (In("puzzle/puzzle_summary.cpp")) {
                    tally = true;
                    throw Seen{};
                }
                if ((InStory() || InHelp()) && n % 30 == 0) pt::TapKey(plat::KEY_ESCAPE);
                if (n > 5000) throw Seen{};
                if (!PuzzleInPlay()) return;
                played = true;
                piecesHome = 0;
                for (const TPuzzleButtonPtr& p : puzzle->grid->pieces) piecesHome += p->IsInPlace() != 0 ? 1 : 0;
                clicks = puzzle->clicks;
                pointsAfter = points->pointsTotal;
                throw Seen{};
            });
            try {
                Pass(Continue);
            } catch (const Seen&) {
            }
            pt::OnFlip(nullptr);
            EXPECT_EQ(sequencer->currentLevel, puzzleLevel) << "Continue comes back to the puzzle";
        });
        // The fade and the scramble run to their end: the first frame of
        // play answers the close, and saves the order it shows.
        int savedHome = 0;
        for (size_t k = 0; k < saved.size(); ++k) savedHome += saved[k] == std::to_string(k) ? 1 : 0;
        EXPECT_FALSE(saved.empty()) << "the close was answered before the first frame of play";
        EXPECT_EQ(savedHome, 0) << "pieces saved at home";
        EXPECT_FALSE(tally) << "the puzzle was won without a click";
        EXPECT_TRUE(played) << "Continue never reached the puzzle's play";
        EXPECT_EQ(piecesHome, 0) << "the puzzle starts scrambled, as a fresh one";
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(pointsAfter, pointsBefore) << "no points banked";
    }
}

// ---- the board before a puzzle or ring level ------------------------------------------------

// The end saves the whole quest game at a puzzle or ring level, the board's
// runes with it, though these levels have no board of their own: what the
// board holds there must be no other game's. A game before that never laid
// a block leaves an empty board, so these games before lay some.
TEST_F(CloseAtStart, APuzzleOrRingLevelSavesNoRunesOfTheBoardBefore) {
    MakePlayers();
    enum class Before { kNothing, kEndlessLeft, kQuestLevelLeft };
    enum class Start { kPuzzleFresh, kPuzzleResumed, kRingFresh, kRingResumed };
    int boardLevel = 0, puzzleLevel = 0, ringLevel = 0;
    int lastClick = 0;
    const auto runesOnTheBoard = [] {
        int runes = 0;
        for (int x = 0; x < kBoardCells; ++x)
            for (int y = 0; y < kBoardCells; ++y) runes += board->runeLayer[x][y] != 0 ? 1 : 0;
        return runes;
    };

    // The puzzle and the ring level to be continued, saved by their own leave.
    ASSERT_EQ(Run([&] {
                  boardLevel = LevelsOfKind(1).at(1);
                  puzzleLevel = LevelsOfKind(2).at(0);
                  ringLevel = LevelsOfKind(3).at(0);
                  const struct {
                      bool (*inPlay)();
                      int level;
                      const char* as;
                  } leaves[] = {{RingInPlay, ringLevel, "ring-left"}, {PuzzleInPlay, puzzleLevel, "puzzle-left"}};
                  for (const auto& [inPlay, level, as] : leaves) {
                      LeaveAfter(inPlay);
                      files.QuestAt("ada", level - 1, 2);
                      Pass(Continue);
                      files.Keep("ada", as);
                  }
                  pt::OnFlip(nullptr);
                  plat::End();
              }),
              0);

    struct Closing {
        int runesLeft = 0;  // on the board the game before left
        Closed close;
    };
    auto closeAt = [&](Before before, Start start) {
        Closing c;
        Closer closer(Prefs(), "ada");
        Run([&] {
            // The game before: blocks laid over the board, then left for the menu.
            if (before != Before::kNothing) {
                int laid = 0, lastLaid = 0;
                pt::OnFlip([&](int n) {
                    Site() = pt::FlipSite();
                    if ((InStory() || InHelp()) && n % 30 == 0) pt::TapKey(plat::KEY_ESCAPE);
                    LeaveThroughTheMenus(n, lastClick);
                    if (!BoardInPlay() || n - lastLaid < 20) return;
                    lastLaid = n;
                    if (runesOnTheBoard() < 4 && laid < 12) {
                        // Apart over the board's own cells, so that no
                        // match clears them.
                        const int cell = board->cellSize;
                        const int spanX = board->lastUsedColumn - board->firstUsedColumn;
                        const int spanY = board->lastUsedRow - board->firstUsedRow;
                        const int cx = board->firstUsedColumn + spanX * (1 + laid % 3) / 4;
                        const int cy = board->firstUsedRow + spanY * (1 + laid / 3 % 3) / 4;
                        ClickAt(board->originX + cx * cell + cell / 2, board->originY + cy * cell + cell / 2);
                        ++laid;
                    } else if (!MenuUp()) {
                        pt::TapKey(plat::KEY_ESCAPE);
                    }
                });
                if (before == Before::kEndlessLeft) {
                    files.Become("ada", "new");
                    Pass([] {
                        goEndless("endless_08.tsc");
                        return static_cast<int>(TTitleScreen::kNone);
                    });
                } else {
                    files.QuestAt("ada", boardLevel - 1, 2);
                    Pass(Continue);
                }
                c.runesLeft = runesOnTheBoard();
            }
            // The level, closed in its first frame.
            bool closed = false;
            pt::OnFlip([&](int) {
                if (Closer::ChildFrame()) return;
                Site() = pt::FlipSite();
                if (closed || !(In("puzzle/") || In("ring/ring_play.cpp"))) return;
                closed = true;
                Closed done = closer.CloseHere();
                if (Closer::Child()) return;
                c.close = std::move(done);
                throw Seen{};
            });
            try {
                switch (start) {
                    case Start::kPuzzleFresh: files.QuestAt("ada", puzzleLevel - 1, 2); break;
                    case Start::kPuzzleResumed: files.Become("ada", "puzzle-left"); break;
                    case Start::kRingFresh: files.QuestAt("ada", ringLevel - 1, 2); break;
                    case Start::kRingResumed: files.Become("ada", "ring-left"); break;
                }
                Pass(Continue);
                ADD_FAILURE() << "the level went back to the title unclosed";
            } catch (const Seen&) {
            }
            pt::OnFlip(nullptr);
        });
        return c;
    };

    const struct {
        Start start;
        const char* name;
    } starts[] = {
        {Start::kPuzzleFresh, "a quest puzzle afresh"},
        {Start::kPuzzleResumed, "a quest puzzle continued"},
        {Start::kRingFresh, "a ring level afresh"},
        {Start::kRingResumed, "a ring level continued"},
    };
    for (const auto& s : starts) {
        const Closing alone = closeAt(Before::kNothing, s.start);
        ASSERT_EQ(alone.close.status, 0) << s.name << ": the close ended the game through its end";
        for (Before b : {Before::kEndlessLeft, Before::kQuestLevelLeft}) {
            SCOPED_TRACE(std::string(b == Before::kEndlessLeft ? "an endless game left" : "a quest level left") +
                         " with blocks laid, then " + s.name + " closed in its first frame");
            const Closing c = closeAt(b, s.start);
            ASSERT_GE(c.runesLeft, 4) << "the game before left its blocks on the board";
            ASSERT_EQ(c.close.status, 0) << "the close ended the game through its end";
            for (const char* key : {"razod1", "razod2", "razod3"}) {
                ASSERT_TRUE(c.close.file.count(key)) << key << " saved";
                EXPECT_EQ(c.close.file.at(key), alone.close.file.at(key)) << key << " against the close alone";
            }
        }
    }
}

// ---- the rings of sparks of the game before ------------------------------------------------------

// Every board and ring start, fresh and resumed and player B's, after a game
// left with its sparks flying: no ring of sparks of that game turns in the
// first frame, none of the sparks it left is drawn, and the first frames draw
// no more spark pictures than the same start with nothing before.
TEST_F(CloseAtStart, NoStartTurnsTheRingsOfSparksOfTheGameBefore) {
    MakePlayers();
    enum class Before { kNothing, kQuestLeftAfterASphereFilled, kRingLeftAfterASpellAward };
    enum class Start { kQuestFresh, kQuestResumed, kEndless, kEndlessResumed, kTime, kTimeResumed, kRing, kRingResumed,
                       kOtherPlayersQuest };
    const char* kEndlessFile = "endless_01.tsc";
    const char* kTimeFile = "timed_01.tsc";
    int boardLevel = 0, ringLevel = 0;
    int lastClick = 0;

    // The saved games the starts resume, each made by the game's own leave.
    ASSERT_EQ(Run([&] {
                  boardLevel = LevelsOfKind(1).at(1);
                  ringLevel = LevelsOfKind(3).at(0);
                  LeaveAfter(BoardInPlay);
                  files.QuestAt("ada", boardLevel - 1, 2);
                  Pass(Continue);
                  files.Keep("ada", "board-left");
                  LeaveAfter(RingInPlay);
                  files.QuestAt("ada", ringLevel - 1, 2);
                  Pass(Continue);
                  files.Keep("ada", "ring-left");
                  files.Become("ada", "new");
                  LeaveAfter(BoardInPlay);
                  Pass([&] {
                      goEndless(kEndlessFile);
                      return static_cast<int>(TTitleScreen::kNone);
                  });
                  files.Keep("ada", "endless-left");
                  files.Become("ada", "new");
                  LeaveAfter(BoardInPlay);
                  Pass([&] {
                      goTimeAtack(kTimeFile);
                      return static_cast<int>(TTitleScreen::kNone);
                  });
                  files.Keep("ada", "time-left");
                  files.Become("ada", "board-left");
                  files.Keep("ada", "bea-board-left");
                  pt::OnFlip(nullptr);
                  plat::End();
              }),
              0);

    struct Measure {
        int firstFrameRings = -1;
        int sparksDrawn = -1;  // spark pictures drawn in the start's first kFrames frames
        int leftSparks = 0;    // sparks the game before left in the list
        int leftDrawn = -1;    // drawings of those in the start's first kFrames frames
        bool shown = false;
        bool before = false;  // the game before left a ring turning
    };
    constexpr int kFrames = 100;
    auto measure = [&](Before before, Start start) {
        Measure m;
        Run([&] {
            // The game before.
            bool acted = false;
            int actedAt = -1;
            auto hook = [&](std::function<bool()> inPlay, std::function<void()> act, int leaveAfter) {
                pt::OnFlip([&, inPlay, act, leaveAfter](int n) {
                    Site() = pt::FlipSite();
                    LeaveThroughTheMenus(n, lastClick);
                    if (!acted && inPlay()) {
                        act();
                        acted = true;
                    }
                    // Left a moment after the ring of sparks rose.
                    if (acted && actedAt < 0 && ringEmiterList->Count() > 0) actedAt = n;
                    if (actedAt >= 0 && n - actedAt == leaveAfter) m.before = ringEmiterList->Count() > 0;
                    if (actedAt >= 0 && n - actedAt >= leaveAfter && (n - actedAt - leaveAfter) % 60 == 0 &&
                        !MenuUp())
                        pt::TapKey(plat::KEY_ESCAPE);
                });
            };
            if (before == Before::kQuestLeftAfterASphereFilled) {
                hook(BoardInPlay, [] { magicSphere->sphereFill[0] = magicSphere->sphereCapacity[0]; }, 20);
                files.QuestAt("ada", 57, 1);
                Pass(Continue);
            } else if (before == Before::kRingLeftAfterASpellAward) {
                hook(RingInPlay, [] { ringGame->AddSpell(); }, 2);
                files.QuestAt("ada", ringLevel - 1, 2);
                Pass(Continue);
            }
            // The sparks the game before left in the list: the start must
            // draw none of them. Each one a frame draws has its life taken.
            std::vector<std::pair<TSparkPtr, float>> left;
            for (const TSparkPtr& sp : *SparkList) left.emplace_back(sp, sp->life);
            m.leftSparks = static_cast<int>(left.size());
            // The start, over its first frames: from the same draws of the
            // generator, the same pointer and the same phase of the clock
            // whatever came before, so its own sparks are the same.
            plat::SeedRnd(20261214);
            pt::SetMouse(20, 20);
            pt::AdvanceTime(1000 - pt::Now() % 1000);
            pt::RecordDraws(true);
            int first = -1;
            pt::OnFlip([&](int n) {
                Site() = pt::FlipSite();
                const bool inGame =
                    In("modes/quest_loop.cpp") || In("modes/board_modes.cpp") || In("ring/ring_play.cpp");
                if (first < 0 && inGame) {
                    first = n;
                    m.firstFrameRings = ringEmiterList->Count();
                    m.shown = true;
                    m.leftDrawn = 0;
                }
                for (auto& [sp, life] : left) {
                    if (first >= 0 && sp->life < life) ++m.leftDrawn;
                    life = sp->life;
                }
                if (first < 0 || n - first < kFrames - 1) return;
                // Drawn for the flips first .. first + kFrames - 1.
                m.sparksDrawn = 0;
                for (const pt::DrawCall& d : pt::DrawCalls()) {
                    if (d.kind != pt::DrawCall::IMAGE || d.flip < first - 1 || d.flip >= first - 1 + kFrames) continue;
                    for (const plat::ImagePtr& img : sparkImages)
                        if (img && d.image == img.get()) ++m.sparksDrawn;
                }
                throw Seen{};
            });
            const auto mode = [](std::function<void()> go) {
                return [go] {
                    go();
                    return static_cast<int>(TTitleScreen::kNone);
                };
            };
            try {
                switch (start) {
                    case Start::kQuestFresh:
                        files.QuestAt("ada", boardLevel - 1, 2);
                        Pass(Continue);
                        break;
                    case Start::kQuestResumed:
                        files.Become("ada", "board-left");
                        Pass(Continue);
                        break;
                    case Start::kOtherPlayersQuest:
                        files.Become("bea", "bea-board-left");
                        Pass(Continue);
                        break;
                    case Start::kEndless:
                        files.Become("ada", "new");
                        Pass(mode([&] { goEndless(kEndlessFile); }));
                        break;
                    case Start::kEndlessResumed:
                        files.Become("ada", "endless-left");
                        Pass(mode([] { goEndless(""); }));
                        break;
                    case Start::kTime:
                        files.Become("ada", "new");
                        Pass(mode([&] { goTimeAtack(kTimeFile); }));
                        break;
                    case Start::kTimeResumed:
                        files.Become("ada", "time-left");
                        Pass(mode([] { goTimeAtack(""); }));
                        break;
                    case Start::kRing:
                        files.QuestAt("ada", ringLevel - 1, 2);
                        Pass(Continue);
                        break;
                    case Start::kRingResumed:
                        files.Become("ada", "ring-left");
                        Pass(Continue);
                        break;
                }
            } catch (const Seen&) {
            }
            pt::OnFlip(nullptr);
        });
        return m;
    };

    const struct {
        Start start;
        const char* name;
    } starts[] = {
        {Start::kQuestFresh, "a quest level afresh"},     {Start::kQuestResumed, "a quest level continued"},
        {Start::kOtherPlayersQuest, "player B's quest"}, {Start::kEndless, "an endless game"},
        {Start::kEndlessResumed, "an endless game resumed"}, {Start::kTime, "a time-attack game"},
        {Start::kTimeResumed, "a time-attack game resumed"}, {Start::kRing, "a ring level afresh"},
        {Start::kRingResumed, "a ring level continued"},
    };
    for (const auto& s : starts) {
        const Measure alone = measure(Before::kNothing, s.start);
        ASSERT_TRUE(alone.shown && alone.sparksDrawn >= 0) << s.name << " never showed its first frames";
        for (Before b : {Before::kQuestLeftAfterASphereFilled, Before::kRingLeftAfterASpellAward}) {
            SCOPED_TRACE(std::string(b == Before::kQuestLeftAfterASphereFilled
                                         ? "a quest level left just after a sphere filled"
                                         : "a ring level left just after a spell award") +
                         ", then " + s.name);
            const Measure m = measure(b, s.start);
            ASSERT_TRUE(m.before) << "the game before left no ring of sparks turning";
            EXPECT_EQ(m.firstFrameRings, 0) << "rings of sparks in the first frame";
            EXPECT_EQ(m.leftDrawn, 0) << "drawings of the " << m.leftSparks
                                      << " sparks the game before left, in the first " << kFrames << " frames";
            // The new game's own sparks vary a little from run to run (they
            // follow the clock's phase), by an eighth at most where seen; the
            // sparks of a game before add about as many again as the start's own.
            EXPECT_LE(m.sparksDrawn, alone.sparksDrawn + alone.sparksDrawn / 4)
                << "spark pictures drawn in the first " << kFrames << " frames, against the same start alone";
        }
    }
}

}  // namespace
