// A key or a mouse press acts on the page the player saw when making it, or
// on nothing: on the real main loop from the real start-up, around each
// change of page on the way into a level (a story page or the help page left
// for the board, the new quest's story for its help page, the map for a
// board, a puzzle or a ring level), Escape or P is pressed, or either mouse
// button, at every frame, from the last frames of the page before to the
// first frames of the next, each in a process of its own forked from one
// moment. Whatever the key does (the pause menu opening, the help page
// closing), it does on the page that was on screen when it was pressed, with
// no other page between; and pressed on a level in play, it opens the pause
// menu as the level's loop has it. Whatever the next page takes of the mouse
// (a press, a held button) comes from a press made once its first frame was
// on screen; and a tap on a level in play reaches the level's next sample.
//
// Index: pages · the inputs · one change of page · the table
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "close_runs.h"
#include "map/map_core.h"

namespace {

using namespace close_runs;

struct Seen {};

// ---- pages --------------------------------------------------------------------------------

// The page on screen in the frame just presented. A popup over a level is a
// page of its own; so is the help page's fade to black, which follows the
// page once it has been closed.
std::string PageOnScreen() {
    static const std::string helpFade = FlipIn("story/tutorial_loops.cpp", "void Fade(");
    static const std::string storyFadeOut = FlipIn("story/story_player.cpp", "void TStoryPlayer::FadeOut(");
    if (MenuShown()) return "pause menu";
    if (EndsWith(Site(), storyFadeOut)) return "story fade to black";
    if (InStory()) return "story";
    if (InHelp()) return "help";
    if (In("map/")) return "map";
    if (In("modes/popup_manager.cpp")) return "hint";
    if (In("modes/quest_loop.cpp")) return "board";
    if (In("puzzle/")) return puzzle && !puzzle->introPopups.empty() && In("puzzle/puzzle_play.cpp") ? "puzzle hint"
                                                                                                     : "puzzle";
    if (In("ring/")) return ringGame && !ringGame->popups.empty() ? "ring hint" : "ring";
    return Site();
}

// The page before, past its fade-in: its loop proper, which takes clicks.
bool TakesClicks() {
    static const std::string storyPages = FlipIn("story/story_player.cpp", "void TStoryPlayer::PageFrame(");
    static const std::string helpPage = FlipIn("story/tutorial_loops.cpp", "int PageLoop(");
    if (InStory()) return EndsWith(Site(), storyPages);
    if (InHelp()) return EndsWith(Site(), helpPage);
    return In("map/") && ::map->fadeState == 0;
}

// Whether a key pressed in this frame must act, by the level loop's own
// rules: a level in play opens its pause menu on Escape or P.
bool InPlay() { return BoardInPlay() || PuzzleInPlay() || RingInPlay(); }

// The pages from frame `from` to before `to`, each with its count of frames.
std::string Between(const std::vector<std::string>& pages, int from, int to) {
    std::string s;
    for (int j = from; j < to;) {
        int n = 1;
        while (j + n < to && pages[static_cast<size_t>(j + n)] == pages[static_cast<size_t>(j)]) ++n;
        s += (s.empty() ? "" : ", ") + pages[static_cast<size_t>(j)] + " x" + std::to_string(n);
        j += n;
    }
    return s;
}

// ---- the inputs ----------------------------------------------------------------------------

struct Input {
    const char* name;
    int key;       // a key, or 0 for a mouse button
    int button;    // a mouse button, or 0 for a key
    int heldFor;   // frames it stays down; 0: a tap inside one frame
    int again;     // frames from the first tap to a second (a double-click); 0: none
    bool arrives;  // the pointer comes from afar in the frame of the press
};
const Input kKeyInputs[] = {
    {"a tap of Escape", plat::KEY_ESCAPE, 0, 0, 0, false},
    {"Escape held across the change", plat::KEY_ESCAPE, 0, 40, 0, false},
    {"a tap of P", plat::KEY_P, 0, 0, 0, false},
};
const Input kMouseInputs[] = {
    {"a tap of the left button", 0, plat::MOUSE_LEFT, 0, 0, false},
    {"a tap of the right button", 0, plat::MOUSE_RIGHT, 0, 0, false},
    {"the left button held across the change", 0, plat::MOUSE_LEFT, 40, 0, false},
    {"the right button held across the change", 0, plat::MOUSE_RIGHT, 40, 0, false},
    {"a left press as the pointer arrives", 0, plat::MOUSE_LEFT, 3, 0, true},
    {"a double-click", 0, plat::MOUSE_LEFT, 0, 2, false},
};

// ---- one change of page ----------------------------------------------------------------------

enum class Start { kContinue, kNewQuest };
struct Change {
    const char* name;
    Start start;
    int level;                 // the level made afresh (from the map of the one before)
    bool realMap;              // the real map shows before it
    const char* before;        // the page left
    std::pair<int, int> away;  // where the click that leaves it goes
    const char* next;          // the page that comes next
};

std::string Name(const ::testing::TestParamInfo<Change>& info) {
    std::string s;
    for (char c : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(c))) s += c;
    return s;
}

class PageChange : public CloseRunsTest, public ::testing::WithParamInterface<Change> {
protected:
    void PressAtEveryFrame(const Change& c, const Input* inputs, size_t count);
};
class PageKeys : public PageChange {};
class PageMouse : public PageChange {};

// The frames after the moment of the fork, 0 the first: the page before is
// left by a click at frame kLeave, the key goes down at frame k, and the
// child writes what came of it.
constexpr int kLeave = 2;
// Frames the next page is watched after the press, or after it came up.
constexpr int kWatch = 30;

void PressAndJudge(const Change& c, const Input& in, int k, const std::string& out) {
    struct Watch {
        int t = 0;
        std::vector<std::string> pages;
        int nextAt = -1;  // the first frame of the next page
        int lastClick = -100;
        bool helpSeen = false;
        bool owed = false;  // pressed on a level in play
        int taking = 0;     // frames the next page took keys after the press
        bool clicked = false;  // the watcher has clicked a hint
    };
    auto w = std::make_shared<Watch>();
    const auto say = [out, w](const std::string& verdict) {
        std::ofstream(out) << w->nextAt << " " << verdict << "\n";
        std::fflush(stdout);
        _exit(0);
    };
    pt::OnFlip([=](int) {
        Site() = pt::FlipSite();
        const int t = w->t++;
        const std::string page = PageOnScreen();
        w->pages.push_back(page);
        if (w->nextAt < 0 && t > kLeave && page == c.next) w->nextAt = t;
        // What the key did, seen in this frame: the pause menu up, or the
        // help page gone to black before anything closed it.
        std::string did;
        if (in.key != 0 && page == "pause menu") did = "opened the pause menu";
        static const std::string helpFade = FlipIn("story/tutorial_loops.cpp", "void Fade(");
        const bool helpLoop = InHelp() && !EndsWith(Site(), helpFade);
        if (in.key != 0 && std::string(c.next) == "help") {
            if (helpLoop)
                w->helpSeen = true;
            else if (w->helpSeen && InHelp())
                did = "closed the help page";
        }
        if (!did.empty()) {
            if (t <= k) say("frame " + std::to_string(t) + ": " + did + " before the key went down");
            // Acted on the page of the frame before it showed; every frame
            // from the press to then must be that page.
            const std::string on = w->pages[static_cast<size_t>(t - 1)];
            for (int j = k; j < t; ++j)
                if (w->pages[static_cast<size_t>(j)] != on)
                    say("pressed on the " + w->pages[static_cast<size_t>(k)] + ", it " + did + " at frame " +
                        std::to_string(t) + ", the pages between: " + Between(w->pages, k, t));
            say("ok");
        }
        // The mouse as the page of this frame sampled it before drawing it.
        const int last = k + in.again;  // the input's last press
        if (in.button != 0 && t > k && w->nextAt >= 0 && last < w->nextAt && !w->clicked &&
            (mouse->leftHit != 0 || mouse->rightHit != 0 || mouse->leftDown != 0 || mouse->rightDown != 0))
            say("pressed on the " + w->pages[static_cast<size_t>(k)] + " at frame " + std::to_string(k) + ", the " +
                page + " took it at frame " + std::to_string(t) + ", the pages between: " +
                Between(w->pages, k, t + 1));
        // The ring game reads its taps by a path of its own, not judged here.
        if (in.button != 0 && in.heldFor == 0 && t == last + 1 && w->owed && InPlay() && !RingInPlay() &&
            mouse->buttonPresses(in.button) == 0)
            say("tapped on the " + page + " in play at frame " + std::to_string(last) +
                ", its next sample missed it");
        if (in.key != 0 && t == k) {
            // Pressed on a level in play: the menu is owed.
            w->owed = InPlay();
            if (in.heldFor == 0) pt::TapKey(in.key);
            else pt::PressKey(in.key);
        }
        if (in.key != 0 && in.heldFor > 0 && t == k + in.heldFor) pt::ReleaseKey(in.key);
        if (in.button != 0 && (t == k || (in.again != 0 && t == last))) {
            // A tap on a level in play is owed to its next sample.
            w->owed = InPlay();
            pt::SetMouse(c.away.first, c.away.second);
            if (in.heldFor == 0) pt::ClickMouse(in.button);
            else pt::PressMouse(in.button);
        }
        if (in.button != 0 && in.heldFor > 0 && t == k + in.heldFor) pt::ReleaseMouse(in.button);
        // Away from the place until the press, once the leaving click has
        // been sampled where it was made.
        if (in.arrives && t == k - 1 && t > kLeave) pt::SetMouse(c.away.first, c.away.second - 150);
        if (t == kLeave) ClickAt(c.away.first, c.away.second);
        if (in.key != 0 && w->owed && t > k + 4)
            say("pressed on the " + w->pages[static_cast<size_t>(k)] + " in play, it did nothing by frame " +
                std::to_string(t));
        // Hints over the next page are closed as a player closes them; the
        // mouse is judged no further, its presses are the watcher's.
        if (PopupUp() && t - w->lastClick >= 20) {
            int x = 0, y = 0;
            if (quill_test::CentreOf(popupManager->okButton.get(), x, y)) ClickAt(x, y);
            w->lastClick = t;
            w->clicked = true;
        }
        // Watched until the next page has taken keys a while: a level in
        // play, or the help page's own loop.
        const bool takes = std::string(c.next) == "help" ? helpLoop : InPlay();
        if (t > k && t > kLeave && takes && ++w->taking > kWatch) say("ok");
        if (t > 3000) say("the next page never came (at " + page + ")");
    });
}

// ---- the table ----------------------------------------------------------------------------------

void PageChange::PressAtEveryFrame(const Change& c, const Input* inputs, size_t count) {
    const std::string results = home_ + "/../page-keys.txt";
    std::remove(results.c_str());
    int judged = 0;
    ASSERT_EQ(Run([&] {
                  ASSERT_EQ(CreateNewProfile("ada"), 1);
                  files.Keep("ada", "new");
                  if (c.realMap) mainLoopScreens.map = [](int l) { return ::map->Show(l); };
                  // The moment of the fork: the page before shown for a while.
                  int shownFor = 0, lastClick = 0;
                  pt::OnFlip([&](int n) {
                      Site() = pt::FlipSite();
                      const std::string page = PageOnScreen();
                      if (page != c.before || !TakesClicks()) {
                          // Pages on the way are left by a click where their
                          // Skip or close button is.
                          if ((page == "story" || page == "help") && n - lastClick >= 60) {
                              ClickAt(page == "story" ? 350 : 400, 582);
                              lastClick = n;
                          }
                          return;
                      }
                      if (++shownFor < 8 || (mouse && mouse->leaving())) return;
                      // A mouse press before the click that leaves the
                      // page is the page's own business: the mouse is
                      // pressed from the click on.
                      for (int k = inputs[0].button != 0 ? kLeave + 1 : 0;; ++k) {
                          int nextAt = -1;
                          for (const Input& in : std::vector<Input>(inputs, inputs + count)) {
                              const std::string out = home_ + "/../page-key.txt";
                              std::remove(out.c_str());
                              pt::AwaitSoundsAhead();
                              std::fflush(stdout);
                              std::fflush(stderr);
                              const pid_t pid = fork();
                              if (pid == 0) {
                                  Closer::Child() = true;
                                  PressAndJudge(c, in, k, out);
                                  return;  // the game runs on under the child's hook
                              }
                              int status = 0;
                              waitpid(pid, &status, 0);
                              std::string verdict;
                              std::ifstream said(out);
                              if (said >> nextAt) {
                                  said.get();
                                  std::getline(said, verdict);
                              } else {
                                  verdict = "no verdict (status " + std::to_string(status) + ")";
                              }
                              ++judged;
                              std::ofstream(results, std::ios::app)
                                  << in.name << " at frame " << k << " | " << verdict << "\n";
                          }
                          // From the last frames of the page before to the
                          // first of the next.
                          if (nextAt < 0 || k > nextAt + 6) break;
                      }
                      throw Seen{};
                  });
                  try {
                      if (c.start == Start::kNewQuest) {
                          files.Become("ada", "new");
                          Pass([] { return static_cast<int>(TTitleScreen::kNewQuest); });
                      } else {
                          files.QuestAt("ada", c.level - 1, 2);
                          Pass(Continue);
                      }
                      ADD_FAILURE() << "the quest went back to the title";
                  } catch (const Seen&) {
                  }
                  pt::OnFlip(nullptr);
                  plat::End();
              }),
              0);
    std::ifstream in(results);
    std::string line;
    int read = 0;
    while (std::getline(in, line)) {
        ++read;
        if (!EndsWith(line, "| ok")) ADD_FAILURE() << c.name << ": " << line;
    }
    EXPECT_EQ(read, judged);
    EXPECT_GE(judged, 20 * static_cast<int>(count)) << "the frames of the change were pressed";
}

TEST_P(PageKeys, AKeyActsOnThePageItWasPressedOnOrOnNothing) {
    PressAtEveryFrame(GetParam(), kKeyInputs, std::size(kKeyInputs));
}

TEST_P(PageMouse, APressActsOnThePageItWasMadeOnOrOnNothing) {
    PressAtEveryFrame(GetParam(), kMouseInputs, std::size(kMouseInputs));
}

const Change kChanges[] = {
    {"a story page, then a board", Start::kContinue, 41, false, "story", {350, 582}, "board"},
    {"a story page, then a board under its hint", Start::kContinue, 9, false, "story", {350, 582}, "board"},
    {"the new quest's story, then its help page", Start::kNewQuest, 0, false, "story", {350, 582}, "help"},
    {"the new quest's help page, then its board", Start::kNewQuest, 0, false, "help", {400, 582}, "board"},
    {"the boss help, then the boss level", Start::kContinue, 7, false, "help", {400, 582}, "board"},
    {"the map, then a board", Start::kContinue, 14, true, "map", {600, 300}, "board"},
    {"the map, then the puzzle", Start::kContinue, 6, true, "map", {600, 300}, "puzzle"},
    {"the map, then a ring level", Start::kContinue, 4, true, "map", {600, 300}, "ring"},
};
INSTANTIATE_TEST_SUITE_P(Changes, PageKeys, ::testing::ValuesIn(kChanges), Name);
INSTANTIATE_TEST_SUITE_P(Changes, PageMouse, ::testing::ValuesIn(kChanges), Name);

}  // namespace
