// A close at any moment of a game's start saves that game and no other. For
// every kind of level (board, puzzle, ring), made afresh or continued, with
// its story, help and boss-help pages, the real game is played after each
// kind of game before, and closed at the frames of its first three seconds
// (every frame of a fade and the first four of each loop, one in 45 of the
// rest), at every frame of a popup fading inside the puzzle's or the ring
// game's play loop, on entering each next page or loop, and at the odd
// moments of its play. Each close runs in a process of its own (forked at
// that frame), so each end saves for itself. One shard is one start after
// a group of games before, all compared with one run with nothing before.
//
// The file each close writes must be the file the same close writes when no
// game ran before (both reseeded at this game's start), but for what a game
// carries on purpose, listed below by what it is. Then each saved game is
// continued from a fresh start of the program (after every odd moment and
// page, and after one in 16 of the frame closes): the game it resumes is the
// one left, never a level won that was not won.
//
// Index: the carries · the games before · the start and its closes ·
//        Continue · the test
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <set>

#include "close_runs.h"
#include "modes/popup.h"

namespace {

using namespace close_runs;

// ---- the carries -------------------------------------------------------------------------

bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// The numbers in a key's value, in order (a list's "x:y:value" entries give
// all three of each).
std::vector<long> Numbers(const std::string& s) {
    std::vector<long> v;
    std::string cur;
    for (char c : s + ",") {
        if ((c >= '0' && c <= '9') || c == '-') cur += c;
        else if (!cur.empty()) {
            v.push_back(std::strtol(cur.c_str(), nullptr, 10));
            cur.clear();
        }
    }
    return v;
}
std::string ValueOf(const Keys& f, const std::string& key) {
    const auto it = f.find(key);
    return it == f.end() ? "<none>" : it->second;
}
// Two values alike but for a few frames' ms in each number.
bool ClockAlike(const std::string& a, const std::string& b) {
    const std::vector<long> x = Numbers(a), y = Numbers(b);
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (std::labs(x[i] - y[i]) > 200) return false;
    return true;
}
bool NoPuzzleSaved(const Keys& f) {
    return ValueOf(f, "puzzles").find_first_of("0123456789") == std::string::npos;
}

// What a game may carry over from the game before it, each by what it is:
// whether the key may differ between the file saved with this game before
// (`with`) and with none (`alone`).
struct Carry {
    const char* what;
    std::function<bool(const std::string& key, const Keys& with, const Keys& alone)> holds;
};
const std::vector<Carry>& Carries() {
    static const std::vector<Carry> carries = {
        // The block dealt next is kept through every game; a level made
        // afresh takes its first block in hand from it.
        {"the queued block", [](const std::string& k, const Keys&, const Keys&) {
             return k == "razodActualBlockSet" || k == "razodActualBlockColor" || k == "actualBlockSet" ||
                    k == "actualBlockColor";
         }},
        {"the last blocks dealt", [](const std::string& k, const Keys&, const Keys&) {
             return StartsWith(k, "razodPrevBlock") || StartsWith(k, "prevBlock");
         }},
        // The endless and time-attack games keep saves of their own.
        {"another mode's own save", [](const std::string& k, const Keys&, const Keys&) {
             return StartsWith(k, "endless") || StartsWith(k, "time") || StartsWith(k, "Endless") ||
                    StartsWith(k, "Time");
         }},
        // The clocks run on while the close is answered.
        {"a clock, by the frames the close came late", [](const std::string& k, const Keys& with, const Keys& alone) {
             return (k == "puzzlesTime" || k == "levelTime" || k == "rgTime") &&
                    ClockAlike(ValueOf(with, k), ValueOf(alone, k));
         }},
        // A cell that holds no rune keeps whatever age it last got: the
        // clock itself when nothing was placed on it since the board was
        // cleared (the time since the program started, which the game
        // before lengthens), or the moment the held block was last tried
        // there for the match preview (and the block in hand is carried).
        // Nothing reads it; a rune's age may differ only by the frames the
        // close came late.
        {"the age of an empty cell", [](const std::string& k, const Keys& with, const Keys& alone) {
             if (!StartsWith(k, "razodTimerLayer")) return false;
             const std::string runes = "razod" + k.substr(std::string("razodTimerLayer").size());
             const std::vector<long> a = Numbers(ValueOf(with, k)), b = Numbers(ValueOf(alone, k));
             const std::vector<long> ra = Numbers(ValueOf(with, runes)), rb = Numbers(ValueOf(alone, runes));
             if (a.size() != b.size() || ra.size() != a.size() || rb.size() != b.size()) return false;
             for (size_t i = 0; i < a.size(); i += 3) {
                 if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
                 const bool empty = ra[i + 2] == 0 && rb[i + 2] == 0;
                 if (!empty && std::labs(a[i + 2] - b[i + 2]) > 200) return false;
             }
             return true;
         }},
        // The puzzle's clock and clicks, saved beside no puzzle at all,
        // count from whenever the last puzzle began: nothing reads them.
        {"the clock of no puzzle", [](const std::string& k, const Keys& with, const Keys& alone) {
             return (k == "puzzlesTime" || k == "puzzlesClicks") && NoPuzzleSaved(with) && NoPuzzleSaved(alone);
         }},
    };
    return carries;
}

// The keys in which two closes' files differ beyond the carries.
std::vector<std::string> Differences(const Keys& with, const Keys& alone) {
    std::set<std::string> keys;
    for (const auto& [k, v] : with) keys.insert(k);
    for (const auto& [k, v] : alone) keys.insert(k);
    std::vector<std::string> out;
    for (const std::string& k : keys) {
        const std::string va = ValueOf(with, k), vb = ValueOf(alone, k);
        if (va == vb) continue;
        if (std::any_of(Carries().begin(), Carries().end(), [&](const Carry& c) { return c.holds(k, with, alone); }))
            continue;
        out.push_back(k + ": " + va.substr(0, 120) + " against " + vb.substr(0, 120));
    }
    return out;
}

// ---- the games before ----------------------------------------------------------------------

enum class Before {
    kNone,
    kEndlessOver,
    kTimeOut,
    kEndlessLeftWithSpells,
    kQuestLeftAfterASphereFilled,
    kRingLeftAfterASpellAward,
    kOtherPlayersQuest,
    kPuzzleContinued,
};
const char* Name(Before b) {
    switch (b) {
        case Before::kNone: return "nothing before";
        case Before::kEndlessOver: return "an endless game over";
        case Before::kTimeOut: return "a time-attack time-out";
        case Before::kEndlessLeftWithSpells: return "an endless game left for the menu with spells lying";
        case Before::kQuestLeftAfterASphereFilled: return "a quest level left just after a sphere filled";
        case Before::kRingLeftAfterASpellAward: return "a ring level left just after a spell award";
        case Before::kOtherPlayersQuest: return "another player's quest level";
        case Before::kPuzzleContinued: return "a quest puzzle continued and left";
    }
    return "";
}

// QUILL_CLOSE_TABLE=all, for a wider look than the suite's: every frame of
// the first seconds closed, and every close continued, where the suite
// samples the frames between fades and the closes it continues.
bool WholeTable() {
    static const bool all = [] {
        const char* table = std::getenv("QUILL_CLOSE_TABLE");
        return table != nullptr && std::string(table) == "all";
    }();
    return all;
}

// ---- the start and its closes ----------------------------------------------------------------

enum class Kind { kNewQuest, kBoardStory, kBossHelp, kBoardResumed, kPuzzleFresh, kPuzzleResumed, kRingFresh,
                  kRingResumed };
// One shard: a start, closed after some of the games before (and after
// none, which every shard plays once as the files to compare with).
struct KindCase {
    Kind kind;
    const char* name;
    std::vector<Before> befores;
};
std::string PrintKind(const ::testing::TestParamInfo<KindCase>& info) {
    std::string s;
    for (char c : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(c))) s += c;
    return s;
}

// Thrown from the frame hook when the run has nothing more to close.
struct Done {};

// A popup the puzzle or the ring game shows inside its own play loop, while
// it fades in or (after its OK) out.
bool PopupFading() {
    const auto fading = [](const std::deque<TPopupPtr>& popups) {
        if (popups.empty() || !popups.front()) return false;
        const TPopup& p = *popups.front();
        return (p.fadingIn == 1 && p.alpha < 1.0f) || (p.fadingIn == 0 && p.alpha > 0.0f);
    };
    if (In("ring/ring_play.cpp") && ringGame && ringGame->ringState == TRingGame::kPlay)
        return fading(ringGame->popups);
    return In("puzzle/puzzle_play.cpp") && puzzle && fading(puzzle->introPopups);
}

// A page fading in or out, the board fading in, the puzzle's pieces flying
// to their scramble, or a popup of a play loop fading: every one of their
// frames is closed.
bool Fading() {
    static const std::string fades[] = {
        FlipIn("story/story_player.cpp", "void TStoryPlayer::FadeIn("),
        FlipIn("story/story_player.cpp", "void TStoryPlayer::OpeningFade("),
        FlipIn("story/story_player.cpp", "void TStoryPlayer::FadeOut("),
        FlipIn("story/tutorial_loops.cpp", "void Fade("),
    };
    if (In("puzzle/puzzle_transitions.cpp") || In("puzzle/puzzle_grid.cpp")) return true;
    if (In("modes/quest_loop.cpp") && board->alpha < 1.0f) return true;
    if (PopupFading()) return true;
    return std::any_of(std::begin(fades), std::end(fades), [](const std::string& f) { return EndsWith(Site(), f); });
}

class CloseCarry : public CloseRunsTest, public ::testing::WithParamInterface<KindCase> {
protected:
    // The players, the levels, and the saved games the shard's rows start
    // from.
    void Prepare() {
        const KindCase& shard = GetParam();
        const bool puzzleLeft = shard.kind == Kind::kPuzzleResumed ||
                                std::count(shard.befores.begin(), shard.befores.end(), Before::kPuzzleContinued) > 0;
        ASSERT_EQ(Run([&] {
                      CreatePlayers();
                      board_ = LevelsOfKind(1);
                      puzzleLevel_ = LevelsOfKind(2).at(0);
                      ringLevel_ = LevelsOfKind(3).at(0);
                      // A level to be continued: played a moment, then left
                      // for the menu, saved by the game's own leave.
                      if (shard.kind == Kind::kBoardResumed) {
                          LeaveAfter(BoardInPlay);
                          files.QuestAt("ada", board_.at(2) - 1, 2);
                          Pass(Continue);
                          files.Keep("ada", "board-left");
                      }
                      if (puzzleLeft) {
                          LeaveAfter(PuzzleInPlay);
                          files.QuestAt("ada", puzzleLevel_ - 1, 2);
                          Pass(Continue);
                          files.Keep("ada", "puzzle-left");
                      }
                      if (shard.kind == Kind::kRingResumed) {
                          LeaveAfter(RingInPlay);
                          files.QuestAt("ada", ringLevel_ - 1, 2);
                          Pass(Continue);
                          files.Keep("ada", "ring-left");
                      }
                      pt::OnFlip(nullptr);
                      plat::End();
                  }),
                  0);
    }
    // The game before, played to its end.
    void PlayBefore(Before b) {
        bool acted = false, waitForRing = b == Before::kQuestLeftAfterASphereFilled || b == Before::kOtherPlayersQuest;
        int actedAt = -1, lastClick = 0;
        auto hook = [&](std::function<bool()> inPlay, std::function<void()> act, int leaveAfter) {
            pt::OnFlip([&, inPlay, act, leaveAfter](int n) {
                Site() = pt::FlipSite();
                if ((InStory() || InHelp()) && n % 30 == 0) pt::TapKey(plat::KEY_ESCAPE);
                LeaveThroughTheMenus(n, lastClick);
                if (!acted && inPlay()) {
                    act();
                    acted = true;
                    actedAt = n;
                }
                // A sphere's ring of sparks rises once it shows full: the
                // level is left a moment after.
                if (waitForRing && acted && ringEmiterList->Count() == 0) actedAt = n;
                if (acted && leaveAfter >= 0 && n - actedAt >= leaveAfter && (n - actedAt - leaveAfter) % 60 == 0 &&
                    !MenuUp())
                    pt::TapKey(plat::KEY_ESCAPE);
            });
        };
        const auto mode = [](std::function<void()> go) {
            return [go] {
                go();
                return static_cast<int>(TTitleScreen::kNone);
            };
        };
        switch (b) {
            case Before::kNone: return;
            case Before::kEndlessOver:
                hook(BoardInPlay, [] { board->gameOverFlag = 1; }, -1);
                files.Become("ada", "new");
                Pass(mode([] { goEndless("endless_08.tsc"); }));
                break;
            case Before::kTimeOut:
                hook(BoardInPlay, [] { pt::AdvanceTime(61000); }, -1);
                files.Become("ada", "new");
                Pass(mode([] { goTimeAtack("timed_08.tsc"); }));
                break;
            case Before::kEndlessLeftWithSpells:
                hook(BoardInPlay,
                     [] {
                         bonusManagerAlt->AddBonusExt(1, 1, 1, 1);
                         bonusManagerAlt->AddBonusExt(2, 3, 3, 2);
                         bonusManagerAlt->AddBonusExt(3, 5, 5, 3);
                     },
                     2);
                files.Become("ada", "new");
                Pass(mode([] { goEndless("endless_08.tsc"); }));
                break;
            case Before::kQuestLeftAfterASphereFilled:
            case Before::kOtherPlayersQuest:
                hook(BoardInPlay, [] { magicSphere->sphereFill[0] = magicSphere->sphereCapacity[0]; }, 20);
                files.QuestAt(b == Before::kOtherPlayersQuest ? "bea" : "ada", 57, 1);
                Pass(Continue);
                break;
            case Before::kRingLeftAfterASpellAward:
                hook(RingInPlay, [] { ringGame->AddSpell(); }, 2);
                files.QuestAt("ada", ringLevel_ - 1, 2);
                Pass(Continue);
                break;
            case Before::kPuzzleContinued:
                hook(PuzzleInPlay, [] {}, 40);
                files.Become("ada", "puzzle-left");
                Pass(Continue);
                break;
        }
        EXPECT_TRUE(acted) << "the game before was never played";
        pt::OnFlip(nullptr);
    }

    // The row's start: the file it starts from and the title's answer.
    void Start(Kind kind) {
        switch (kind) {
            case Kind::kNewQuest:
                files.Become("ada", "new");
                Pass([] { return static_cast<int>(TTitleScreen::kNewQuest); });
                break;
            case Kind::kBoardStory: files.QuestAt("ada", StoryLevel() - 1, 2); Pass(Continue); break;
            case Kind::kBossHelp: files.QuestAt("ada", 6, 2); Pass(Continue); break;
            case Kind::kBoardResumed: files.Become("ada", "board-left"); Pass(Continue); break;
            case Kind::kPuzzleFresh: files.QuestAt("ada", puzzleLevel_ - 1, 2); Pass(Continue); break;
            case Kind::kPuzzleResumed: files.Become("ada", "puzzle-left"); Pass(Continue); break;
            case Kind::kRingFresh: files.QuestAt("ada", ringLevel_ - 1, 2); Pass(Continue); break;
            case Kind::kRingResumed: files.Become("ada", "ring-left"); Pass(Continue); break;
        }
    }
    // A board level with a story page before it.
    int StoryLevel() const {
        for (int l : board_)
            if (l == 9 || l == 17 || l == 25) return l;
        return 9;
    }

    // Plays the start and closes it at each moment, each close in a child.
    std::map<std::string, Closed> CloseAlong(Kind kind) {
        std::map<std::string, Closed> closes;
        Closer closer(Prefs(), "ada");
        int start = -1, entered = 0, stage = 0, stageAt = 0, lastClick = 0;
        std::string site;
        const auto close = [&](const std::string& moment) {
            Closed c = closer.CloseHere();
            if (Closer::Child()) return;
            closes[moment] = std::move(c);
        };
        const bool boardKind = kind == Kind::kNewQuest || kind == Kind::kBoardStory || kind == Kind::kBossHelp ||
                           kind == Kind::kBoardResumed;
        const bool puzzleKind = kind == Kind::kPuzzleFresh || kind == Kind::kPuzzleResumed;
        pt::OnFlip([&](int n) {
            if (Closer::ChildFrame()) return;
            Site() = pt::FlipSite();
            if (start < 0) start = n;
            const int f = n - start;
            if (Site() != site) {
                site = Site();
                entered = f;
                // Every next page and loop, once, on entering it.
                if (f >= 180) close("entering " + site + " (" + std::to_string(stage) + ")");
            }
            if (f < 180) {
                // Every frame of a fade, the first frames of each loop, and
                // a sample of the rest (or, on request, every frame).
                if (Fading() || f - entered < 4 || f % 45 == 0 || WholeTable()) close("frame " + std::to_string(f));
                return;
            }
            // The popups of the ring game and the puzzle fade in and out
            // inside their play loops, as late as the player lets them.
            if (PopupFading()) close("frame " + std::to_string(f));
            if (f > 4000) throw Done{};
            if ((InStory() || InHelp()) && f % 60 == 0) pt::TapKey(plat::KEY_ESCAPE);
            if (stage < 7 && PopupUp() && n - lastClick >= 20) {
                int x = 0, y = 0;
                if (quill_test::CentreOf(popupManager->okButton.get(), x, y)) ClickAt(x, y);
                lastClick = n;
            }
            const auto next = [&] {
                ++stage;
                stageAt = n;
            };
            // The odd moments of play, one after another.
            if (boardKind) {
                switch (stage) {
                    case 0:
                        if (BoardInPlay()) {
                            pt::ClickMouse(plat::MOUSE_RIGHT);
                            next();
                        }
                        break;
                    case 1: close("a quarter turn"); next(); break;
                    case 2:
                        if (BoardInPlay()) {
                            blocks->Freze(2000);
                            next();
                        }
                        break;
                    case 3: close("a freeze"); next(); break;
                    case 4:
                        if (BoardInPlay()) {
                            magicSphere->sphereFill[0] = magicSphere->sphereCapacity[0];
                            next();
                        }
                        break;
                    case 5:
                        // Its ring of sparks rises once the sphere shows full.
                        if (ringEmiterList->Count() > 0 || n - stageAt > 300) {
                            close("a sphere filling");
                            next();
                        }
                        break;
                    case 6:
                        if (n - stageAt > 30 && BoardInPlay()) {
                            pt::TapKey(plat::KEY_ESCAPE);
                            next();
                        }
                        break;
                    case 7:
                        if (MenuUp()) {
                            close("the pause menu");
                            pt::TapKey(plat::KEY_ESCAPE);
                            next();
                        }
                        break;
                    case 8:
                        if (n - stageAt > 20 && BoardInPlay()) {
                            if (kind == Kind::kBoardStory || kind == Kind::kBossHelp) board->gameOverFlag = 1;
                            else
                                for (size_t i = 0; i < magicSphere->sphereFill.size(); ++i)
                                    magicSphere->sphereFill[i] = magicSphere->sphereCapacity[i];
                            next();
                        }
                        break;
                    case 9:
                        if (In("modes/popup_manager.cpp") || In("modes/scene.cpp") || level->summaryStage > 0) {
                            if (n - stageAt > 40) {
                                close(kind == Kind::kBoardStory || kind == Kind::kBossHelp ? "the game-over panel"
                                                                                             : "the tally");
                                throw Done{};
                            }
                        }
                        break;
                }
            } else if (puzzleKind) {
                switch (stage) {
                    case 0:
                        if (PuzzleInPlay()) {
                            ClickAt(450, 580);
                            next();
                        }
                        break;
                    case 1:
                        if (n - stageAt == 2) {
                            close("a hint up");
                            next();
                        }
                        break;
                    case 2: pt::TapKey(plat::KEY_ESCAPE); next(); break;
                    case 3:
                        if (MenuUp()) {
                            close("the pause menu");
                            throw Done{};
                        }
                        break;
                }
            } else {
                switch (stage) {
                    case 0:
                        if (RingInPlay()) {
                            ringGame->AddSpell();
                            next();
                        }
                        break;
                    case 1: close("a spell award"); next(); break;
                    case 2: pt::TapKey(plat::KEY_ESCAPE); next(); break;
                    case 3:
                        if (MenuUp()) {
                            close("the pause menu");
                            throw Done{};
                        }
                        break;
                }
            }
        });
        try {
            Start(kind);
            if (!Closer::Child()) ADD_FAILURE() << "the start went back to the title";
        } catch (const Done&) {
        }
        pt::OnFlip(nullptr);
        EXPECT_TRUE(Closer::Child() || stage > 0) << "the odd moments were never reached";
        return closes;
    }

    std::vector<int> board_;
    int puzzleLevel_ = 0, ringLevel_ = 0;
};

// ---- Continue ----------------------------------------------------------------------------------

// What the game Continue resumes shows in its first frame of play: the
// level, whether it ran a tally first, and the counts of its play.
std::string ResumedGame() {
    std::string s = "level " + std::to_string(sequencer->currentLevel) + ", points " +
                    std::to_string(points->pointsTotal);
    if (In("puzzle/")) {
        int home = 0;
        for (const TPuzzleButtonPtr& p : puzzle->grid->pieces) home += p->IsInPlace() != 0 ? 1 : 0;
        s += ", puzzle pieces home " + std::to_string(home) + ", clicks " + std::to_string(puzzle->clicks) +
             ", hints " + std::to_string(puzzle->hintsUsed);
    } else if (In("ring/")) {
        s += ", ring hits " + std::to_string(ringGame->hits);
        for (const TRingSpellPtr& sp : ringGame->spells)
            if (sp) s += " " + std::to_string(sp->count);
    } else {
        int runes = 0;
        for (int x = 0; x < kBoardCells; ++x)
            for (int y = 0; y < kBoardCells; ++y) runes += board->runeLayer[x][y] > 0 ? 1 : 0;
        s += ", board runes " + std::to_string(runes) + ", spells " + std::to_string(bonusManagerAlt->spells.Count()) +
             ", spheres";
        for (float f : magicSphere->sphereFill) s += " " + std::to_string(static_cast<int>(f));
    }
    return s;
}

// ---- the test ------------------------------------------------------------------------------------

TEST_P(CloseCarry, EachCloseSavesThisGameAndNoOther) {
    const Kind kind = GetParam().kind;
    Prepare();
    if (HasFatalFailure()) return;

    std::vector<Before> befores = {Before::kNone};
    befores.insert(befores.end(), GetParam().befores.begin(), GetParam().befores.end());
    std::map<Before, std::map<std::string, Closed>> closes;
    for (Before b : befores) {
        SCOPED_TRACE(Name(b));
        Run([&] {
            PlayBefore(b);
            plat::SeedRnd(20261214);
            pt::SetMouse(400, 300);
            closes[b] = CloseAlong(kind);
        });
    }

    // Every close saved, and saved this game.
    const std::map<std::string, Closed>& alone = closes[Before::kNone];
    ASSERT_GE(alone.size(), 8u) << "closes made with nothing before";
    for (Before b : befores) {
        for (const auto& [moment, c] : closes[b]) {
            SCOPED_TRACE(std::string(Name(b)) + ", a close at " + moment + " in " + c.site);
            EXPECT_EQ(c.status, 0) << "the close ended the game through its end";
            EXPECT_TRUE(c.file.count("level")) << "the close saved the player's file";
            const auto ref = alone.find(moment);
            if (ref == alone.end()) {
                ADD_FAILURE() << "no close at this moment with nothing before";
                continue;
            }
            for (const std::string& d : Differences(c.file, ref->second.file)) ADD_FAILURE() << d;
        }
        EXPECT_GE(closes[b].size(), alone.size()) << Name(b) << ": fewer closes than with nothing before";
    }

    // Continue from each close's file, in a program started afresh: the
    // game it resumes is the one the same close resumes with nothing before.
    std::map<std::string, std::map<Before, std::string>> resumed;
    Run([&] {
        for (Before b : befores) {
            int k = 0;
            for (const auto& [moment, c] : closes[b]) {
                // Every odd moment and page, and a sample of the frames.
                if (StartsWith(moment, "frame ") && k++ % 16 != 0 && !WholeTable()) continue;
                const std::string out = home_ + "/../resumed.txt";
                fs::remove(out);
                pt::AwaitSoundsAhead();
                std::fflush(stdout);
                const pid_t pid = fork();
                if (pid == 0) {
                    Closer::Child() = true;
                    // An empty file would be taken for no player at all.
                    if (c.raw.empty()) {
                        std::ofstream(out) << "the close left no player's file";
                        _exit(0);
                    }
                    PutFile(Files::PlayerFile("ada"), c.raw);
                    profile->UpdateList();
                    // Another player's game resumed instead would read as a
                    // wrong level, not as the player lost.
                    if (profile->SelectProfile("ada") != 1) {
                        std::ofstream(out) << "the player's file not listed; " << Files::Listing();
                        _exit(0);
                    }
                    LoadProfile();
                    // Bounded by frames, never by the clock: a loaded machine
                    // only makes each frame slower.
                    pt::OnFlip([out](int) {
                        Site() = pt::FlipSite();
                        static int frames = 0;
                        if (++frames > 6000) {
                            std::ofstream(out) << "nothing in play after 6000 frames, in " << Site();
                            _exit(0);
                        }
                        const bool tally = In("puzzle/puzzle_summary.cpp") || In("ring/ring_summary.cpp") ||
                                           (In("modes/scene.cpp") && level->summaryStage > 0);
                        if (!tally && !BoardInPlay() && !PuzzleInPlay() && !RingInPlay() && !In("map/")) {
                            if (PopupUp() && pt::FlipCount() % 20 == 0) {
                                int x = 0, y = 0;
                                if (quill_test::CentreOf(popupManager->okButton.get(), x, y)) ClickAt(x, y);
                            }
                            if ((InStory() || InHelp()) && pt::FlipCount() % 30 == 0) pt::TapKey(plat::KEY_ESCAPE);
                            return;
                        }
                        std::ofstream(out) << (tally ? "a tally first; " : "") << ResumedGame();
                        std::fflush(stdout);
                        _exit(0);
                    });
                    mainLoopScreens.map = [out](int) {
                        std::ofstream(out) << "the map: the level counted won; " << ResumedGame();
                        _exit(0);
                        return 1;
                    };
                    Pass(Continue);
                    std::ofstream(out) << "back at the title";
                    _exit(0);
                }
                int status = 0;
                waitpid(pid, &status, 0);
                std::ifstream in(out);
                std::string line;
                std::getline(in, line);
                resumed[moment][b] = line.empty() ? "nothing resumed (status " + std::to_string(status) + ")" : line;
            }
        }
        plat::End();
    });
    for (const auto& [moment, byBefore] : resumed) {
        const auto ref = byBefore.find(Before::kNone);
        if (ref == byBefore.end()) continue;
        for (const auto& [b, what] : byBefore)
            EXPECT_EQ(what, ref->second) << Name(b) << ", a close at " << moment << ", then Continue";
    }
}

// Each start after the games before, in shards small enough to run beside
// the rest of the suite on a small machine: the games before in two groups,
// each group closed against one run with nothing before, which costs far
// less than a run with nothing before for every game before.
std::vector<KindCase> Shards() {
    const struct {
        std::vector<Before> befores;
        const char* name;
    } groups[] = {
        {{Before::kEndlessOver, Before::kTimeOut, Before::kEndlessLeftWithSpells, Before::kQuestLeftAfterASphereFilled},
         "after endless and quest games"},
        {{Before::kRingLeftAfterASpellAward, Before::kOtherPlayersQuest, Before::kPuzzleContinued},
         "after ring, other player and puzzle"},
    };
    const struct {
        Kind kind;
        const char* name;
    } starts[] = {
        {Kind::kPuzzleFresh, "puzzle afresh"},   {Kind::kPuzzleResumed, "puzzle continued"},
        {Kind::kRingFresh, "ring afresh"},       {Kind::kRingResumed, "ring continued"},
        {Kind::kNewQuest, "new quest"},          {Kind::kBoardStory, "board after story"},
        {Kind::kBossHelp, "board after boss help"}, {Kind::kBoardResumed, "board continued"},
    };
    static std::vector<std::string> names;
    std::vector<KindCase> out;
    names.reserve(std::size(starts) * std::size(groups));
    for (const auto& start : starts)
        for (const auto& group : groups) {
            names.push_back(std::string(start.name) + " " + group.name);
            out.push_back({start.kind, names.back().c_str(), group.befores});
        }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Starts, CloseCarry, ::testing::ValuesIn(Shards()), PrintKind);

}  // namespace
