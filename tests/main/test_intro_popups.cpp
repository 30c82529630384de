// Every intro popup of the quest closes to the player's OK, whatever game or
// page came before it: on the real main loop from the real start-up, each
// level kind that opens on popups (a board level, the first puzzle, a ring
// level), reached through the map, a story page, the boss help or the new
// quest's help, after nothing, a board level, a puzzle or a ring game left
// for the menu, or a puzzle played to its end. Around each popup's coming
// up the player taps, holds or double-clicks on the place of its OK, each
// input in a process of its own forked at the level's start.
//
// Index: the levels and their popups · the player's input · the table
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "close_runs.h"
#include "tests/main/bot_puzzle.h"

namespace {

using namespace close_runs;

// Thrown from a frame hook once the run has seen what it came for.
struct Seen {};

// ---- the levels and their popups ---------------------------------------------------------

enum class Kind { kBoard, kPuzzle, kRing };

Kind KindOf(int level) {
    TLevelSequencer seq;
    seq.Start(0);
    seq.currentLevel = level;
    seq.Get();
    return seq.levelType == 2 ? Kind::kPuzzle : seq.levelType == 3 ? Kind::kRing : Kind::kBoard;
}

// The board level's popups that open it (the others wait for a match).
std::vector<TPopupPtr> BoardOpeners() {
    std::vector<TPopupPtr> out;
    if (!popupManager) return out;
    for (const TPopupPtr& p : *popupManager->popups)
        if (p->event == "BEGIN_LEVEL") out.push_back(p);
    return out;
}

// The popups of the level still to be closed; one whose OK was taken and
// that is fading out counts as closed only where its owner lets it go.
int Pending(Kind kind) {
    switch (kind) {
        case Kind::kRing:
            return ringGame ? static_cast<int>(ringGame->popups.size()) : 0;
        case Kind::kPuzzle:
            return puzzle ? static_cast<int>(puzzle->introPopups.size()) : 0;
        case Kind::kBoard: {
            int n = 0;
            for (const TPopupPtr& p : BoardOpeners()) n += p->fadingIn == 1 ? 1 : 0;
            return n;
        }
    }
    return 0;
}

// The popup the player is about to see, or sees.
TPopupPtr Front(Kind kind) {
    switch (kind) {
        case Kind::kRing:
            return ringGame && !ringGame->popups.empty() ? ringGame->popups.front() : nullptr;
        case Kind::kPuzzle:
            return puzzle && !puzzle->introPopups.empty() ? puzzle->introPopups.front() : nullptr;
        case Kind::kBoard:
            for (const TPopupPtr& p : BoardOpeners())
                if (p->fadingIn == 1) return p;
            return nullptr;
    }
    return nullptr;
}

// The frame just drawn shows the level's first popup.
bool PopupDrawn(Kind kind) {
    switch (kind) {
        case Kind::kRing:
            return In("ring/ring_play.cpp") && ringGame && ringGame->ringState == TRingGame::kPlay &&
                   !ringGame->popups.empty();
        case Kind::kPuzzle:
            return In("puzzle/puzzle_play.cpp") && puzzle && !puzzle->introPopups.empty();
        case Kind::kBoard:
            return In("modes/popup_manager.cpp") && Front(kind) != nullptr;
    }
    return false;
}

// The place a player aims at on the popup's OK.
std::pair<int, int> OkSpot(const TPopupPtr& p) { return {p->buttonX + 10, p->buttonY + 10}; }

void TapAt(std::pair<int, int> at) {
    pt::SetMouse(at.first, at.second);
    pt::ClickMouse(plat::MOUSE_LEFT);
}

// ---- the player's input -----------------------------------------------------------------

// What the player does with the left button, frame by frame from the flip
// that first showed the popup (0; negative: before it could be seen).
struct Input {
    std::string name;
    std::vector<std::pair<int, char>> steps;  // t tap, p press, r release
    int firstPress() const { return steps.front().first; }
};

std::vector<Input> Inputs() {
    std::vector<Input> out;
    for (int k : {-2, -1, 0, 1, 2, 3, 5, 7, 9, 12})
        out.push_back({"a tap at frame " + std::to_string(k), {{k, 't'}}});
    out.push_back({"a press held from frame -3 to 3", {{-3, 'p'}, {3, 'r'}}});
    out.push_back({"a press held from frame -1 to 14", {{-1, 'p'}, {14, 'r'}}});
    out.push_back({"a press held from frame 2 to 8", {{2, 'p'}, {8, 'r'}}});
    out.push_back({"a double-click at frames 12 and 19", {{12, 't'}, {19, 't'}}});
    return out;
}

// How long the rest of the popups must wait untouched.
constexpr int kQuiet = 40;
// A tap on a popup the player sees closes it within this many frames.
constexpr int kAnswer = 3;
// Where the test taps again after a press the popup had to ignore.
constexpr int kLater = 30;

// In a process of its own from the level's start: plays `input` about the
// first popup, then writes to `out` what the popups did ("ok" when they did
// right) and ends the process.
void PlayInputAndJudge(Kind kind, const Input& input, int arrivalIn, const std::string& out) {
    struct Watch {
        int frame = 0;
        int pending = -1;
        int closedAt = -1;
        std::pair<int, int> spot{0, 0};
        std::string fault;
    };
    auto w = std::make_shared<Watch>();
    const bool seen = input.firstPress() >= 0;
    const int end = std::max(input.steps.back().first, kLater) + kQuiet;
    const auto say = [out](const std::string& verdict) {
        std::ofstream(out) << verdict << "\n";
        std::fflush(stdout);
        _exit(0);
    };
    pt::OnFlip([=](int) {
        Site() = pt::FlipSite();
        const int t = w->frame++ - arrivalIn;  // 0 at the flip that first shows the popup
        if (w->pending < 0) {
            if (!Front(kind)) say("no popup waiting before it came up");
            w->spot = OkSpot(Front(kind));
            w->pending = Pending(kind);
        }
        if (t == 0) {
            if (!PopupDrawn(kind)) say("the popup was not up where the scout saw it");
            w->spot = OkSpot(Front(kind));
        }
        for (const auto& [at, what] : input.steps) {
            if (at != t) continue;
            pt::SetMouse(w->spot.first, w->spot.second);
            if (what == 't') pt::ClickMouse(plat::MOUSE_LEFT);
            if (what == 'p') pt::PressMouse(plat::MOUSE_LEFT);
            if (what == 'r') pt::ReleaseMouse(plat::MOUSE_LEFT);
        }
        if (!seen && t == kLater) TapAt(w->spot);
        if (t < 0) return;
        const int now = Pending(kind);
        if (w->closedAt < 0 && now < w->pending) w->closedAt = t;
        if (now < w->pending - 1 && w->fault.empty())
            w->fault = "frame " + std::to_string(t) + ": " + std::to_string(w->pending - now) +
                       " popups closed by one OK";
        if (kind == Kind::kRing && ringGame->hits != 0 && w->fault.empty())
            w->fault = "frame " + std::to_string(t) + ": a rune was judged";
        if (t < end) return;
        // The input is over: judge it.
        const int answerBy = (seen ? input.firstPress() : kLater) + kAnswer;
        std::ostringstream v;
        if (!w->fault.empty()) v << w->fault;
        else if (w->closedAt < 0) v << "the popup never closed (" << now << " of " << w->pending << " left)";
        else if (!seen && w->closedAt < kLater) v << "a press made before the popup was seen closed it at frame " << w->closedAt;
        else if (w->closedAt > answerBy) v << "closed at frame " << w->closedAt << ", later than " << answerBy;
        else v << "ok";
        say(v.str());
    });
}

// Runs `child` in a process of its own forked at this frame, which writes
// its finding to `out`: here, the child's status once it has ended; in the
// child, -1 after `child` has set its hook, and the game runs on under it.
template <class Child>
int Forked(const std::string& out, Child child) {
    std::remove(out.c_str());
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(120);
        child();
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// ---- the table ----------------------------------------------------------------------------

class IntroPopups : public CloseRunsTest {};

enum class Before { kNothing, kBoardLeft, kPuzzleLeft, kPuzzleWon, kRingLeft };
const char* Name(Before b) {
    switch (b) {
        case Before::kNothing: return "nothing before";
        case Before::kBoardLeft: return "a board level left for the menu";
        case Before::kPuzzleLeft: return "the quest puzzle left for the menu";
        case Before::kPuzzleWon: return "the quest puzzle played to its end";
        case Before::kRingLeft: return "a ring level left for the menu";
    }
    return "?";
}

struct After {
    std::string name;
    int level;
    int titleChoice;  // Continue from the map before it, or a new quest
    bool straightOn;  // played on from the puzzle won before, no title between
};

// A popup of the level before is closed as a player closes it; a level in
// play is left through its pause menu; story and help pages by Escape.
void LeaveEachGame(int n, int& lastClick, bool solvePuzzle, quill_bot::PuzzleSolver& solver) {
    Site() = pt::FlipSite();
    if ((InStory() || InHelp()) && n % 90 == 0) pt::TapKey(plat::KEY_ESCAPE);
    if (solvePuzzle && In("puzzle/")) {
        solver.OnFlip(n);
        return;
    }
    for (Kind k : {Kind::kBoard, Kind::kPuzzle, Kind::kRing}) {
        if (PopupDrawn(k) && n - lastClick >= 20 && Front(k)) {
            TapAt(OkSpot(Front(k)));
            lastClick = n;
            return;
        }
    }
    LeaveThroughTheMenus(n, lastClick);
    if ((BoardInPlay() || PuzzleInPlay() || RingInPlay()) && n - lastClick >= 30) {
        pt::TapKey(plat::KEY_ESCAPE);
        lastClick = n;
    }
}

TEST_F(IntroPopups, EachClosesToATapOnItsOkAndOnlyItAfterAnyGameBefore) {
    const int boardLevel = 1, puzzleLevel = LevelsOfKind(2).at(0), ringLevel = LevelsOfKind(3).at(0);
    const int laterRing = LevelsOfKind(3).at(1);
    ASSERT_EQ(KindOf(puzzleLevel + 1), Kind::kBoard);
    const std::vector<After> afters = {
        {"a board level after the map", boardLevel, TTitleScreen::kContinueQuest, false},
        {"the boss level after its help", 7, TTitleScreen::kContinueQuest, false},
        {"a board level after a story page", 9, TTitleScreen::kContinueQuest, false},
        {"the first level after the new quest's story and help", 0, TTitleScreen::kNewQuest, false},
        {"the quest puzzle", puzzleLevel, TTitleScreen::kContinueQuest, false},
        {"the first ring level", ringLevel, TTitleScreen::kContinueQuest, false},
        {"a later ring level", laterRing, TTitleScreen::kContinueQuest, false},
        {"the level after the puzzle, played straight on", puzzleLevel + 1, 0, true},
    };
    const std::vector<Before> befores = {Before::kNothing, Before::kBoardLeft, Before::kPuzzleLeft,
                                         Before::kPuzzleWon, Before::kRingLeft};
    const std::vector<Input> inputs = Inputs();
    const std::string results = home_ + "/../intro-popups.txt";
    std::remove(results.c_str());

    ASSERT_EQ(Run([&] {
                  ASSERT_EQ(CreateNewProfile("ada"), 1);
                  files.Keep("ada", "new");
                  for (const After& a : afters) {
                      for (Before b : befores) {
                          if (a.straightOn && b != Before::kPuzzleWon) continue;
                          const std::string row = std::string(Name(b)) + ", then " + a.name;
                          pt::AwaitSoundsAhead();
                          std::fflush(stdout);
                          std::fflush(stderr);
                          const pid_t pid = fork();
                          if (pid != 0) {
                              int status = 0;
                              waitpid(pid, &status, 0);
                              if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                                  std::ofstream(results, std::ios::app)
                                      << row << " | (the row) | ended with status " << status << "\n";
                              continue;
                          }
                          // The row's own process: the game before, then the level.
                          alarm(300);
                          Closer::Child() = true;
                          plat::OnEnd([](bool) { _exit(4); });
                          quill_bot::PuzzleSolver solver;
                          int lastClick = 0;
                          const bool solve = b == Before::kPuzzleWon;
                          int beforeLevel = -1;
                          bool playedBefore = false, tallied = false;
                          pt::OnFlip([&](int n) {
                              LeaveEachGame(n, lastClick, solve, solver);
                              if (QuestPlayStateLive() && sequencer->currentLevel == beforeLevel) playedBefore = true;
                              if (In("puzzle/puzzle_summary.cpp")) tallied = true;
                          });
                          if (b == Before::kBoardLeft) beforeLevel = 3;
                          if (b == Before::kPuzzleLeft || b == Before::kPuzzleWon) beforeLevel = puzzleLevel;
                          if (b == Before::kRingLeft) beforeLevel = ringLevel;
                          if (beforeLevel >= 0 && !a.straightOn) {
                              files.QuestAt("ada", beforeLevel - 1, 2);
                              // On to it from the map before it; won, the puzzle goes
                              // back to the title at its own map.
                              mainLoopScreens.map = [beforeLevel](int l) { return l >= beforeLevel ? 1 : 0; };
                              Pass(Continue);
                              if (!playedBefore || tallied != (b == Before::kPuzzleWon)) {
                                  std::ofstream(results, std::ios::app)
                                      << row << " | (the row) | the game before was not played as named\n";
                                  _exit(0);
                              }
                          }
                          mainLoopScreens.map = [](int) { return 0; };
                          if (a.straightOn) files.QuestAt("ada", puzzleLevel - 1, 2);
                          else files.QuestAt("ada", std::max(a.level - 1, 0), a.level == 0 ? 1 : 2);
                          const Kind kind = KindOf(a.level);
                          // Every input from one moment: the level's runner about to start.
                          bool forked = false;
                          const auto atStart = [&](int n) {
                              if (forked || !QuestPlayStateLive() || sequencer->currentLevel != a.level) {
                                  LeaveEachGame(n, lastClick, solve && !forked, solver);
                                  return;
                              }
                              forked = true;
                              // A scout finds the frame the first popup comes up in.
                              int arrivalIn = -1;
                              const std::string found = home_ + "/../scout.txt";
                              const int scoutStatus = Forked(found, [&] {
                                  auto frames = std::make_shared<int>(0);
                                  pt::OnFlip([frames, found, kind](int m) {
                                      Site() = pt::FlipSite();
                                      if ((InStory() || InHelp()) && m % 90 == 0) pt::TapKey(plat::KEY_ESCAPE);
                                      if (PopupDrawn(kind)) {
                                          std::ofstream(found) << *frames;
                                          _exit(0);
                                      }
                                      if (++*frames > 5000) {
                                          std::fprintf(stderr, "no popup came up; the game waits at %s\n", Site().c_str());
                                          _exit(5);
                                      }
                                  });
                              });
                              if (scoutStatus < 0) return;  // the game runs on under the scout's hook
                              std::ifstream(found) >> arrivalIn;
                              for (const Input& in : inputs) {
                                  std::string verdict =
                                      "the popup never came up (status " + std::to_string(scoutStatus) + ")";
                                  if (arrivalIn >= 0) {
                                      const std::string out = home_ + "/../verdict.txt";
                                      const int st = Forked(out, [&] { PlayInputAndJudge(kind, in, arrivalIn, out); });
                                      if (st < 0) return;  // the game runs on under the new hook
                                      std::ifstream vin(out);
                                      std::getline(vin, verdict);
                                      if (verdict.empty())
                                          verdict = "no verdict (status " + std::to_string(st) + ")";
                                  }
                                  std::ofstream(results, std::ios::app) << row << " | " << in.name << " | " << verdict << "\n";
                              }
                              throw Seen{};
                          };
                          pt::OnFlip(atStart);
                          try {
                              Pass([&a] { return a.straightOn ? static_cast<int>(TTitleScreen::kContinueQuest) : a.titleChoice; });
                          } catch (const Seen&) {
                          }
                          std::fflush(stdout);
                          _exit(forked ? 0 : 7);
                      }
                  }
                  plat::End();
              }),
              0);

    std::ifstream in(results);
    std::string line;
    size_t judged = 0;
    while (std::getline(in, line)) {
        ++judged;
        if (!EndsWith(line, " | ok")) ADD_FAILURE() << line;
    }
    size_t rows = 0;
    for (const After& a : afters) rows += a.straightOn ? 1 : befores.size();
    EXPECT_EQ(judged, rows * inputs.size()) << "every input judged after every game before";
}

}  // namespace
