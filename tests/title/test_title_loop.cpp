// The main-menu loop driven headlessly: the menu window stands in through
// the title's links, its clicked codes come from a script, and the clock
// is the fake one that Flip advances.
#include <functional>

#include "title_test_util.h"

namespace {

// The pages the idle cycle opens, recorded instead of run.
class RecordingTitle : public TTitleScreen {
public:
    std::vector<std::pair<char, int>> shows;  // 'c' credits, 'h' hiscores; at ms since the start
    int start = 0;
    size_t stopAfter = 0;  // ends the loop (as a new quest) after this many shows
    bool clearsResult = false;  // as the real pages do: they run on `result` and clear it
    int showCredits() override { return Record('c'); }
    int showHiscores(int) override { return Record('h'); }

private:
    int Record(char kind) {
        shows.push_back({kind, plat::MilliSecs() - start});
        if (clearsResult) result = kNone;
        if (shows.size() == stopAfter) result = kNewQuest;
        return 0;
    }
};

class TitleLoop : public TitleTest {
protected:
    void SetUp() override {
        TitleTest::SetUp();
        menu.Wire();
        titleLinks.profileCount = [] { return 1; };
        titleLinks.currentProfileName = [] { return std::string("ada"); };
        titleLinks.profileNumber = [this](const std::string& key) {
            auto it = numbers.find(key);
            return it == numbers.end() ? 0 : it->second;
        };
        titleLinks.loadLevelList = [this](int mode) {
            calls.push_back("list" + std::to_string(mode));
            listMode = mode;
        };
        titleLinks.levelListMode = [this] { return listMode; };
        titleLinks.loadMiniBoard = [this] { calls.push_back("mini"); };
        titleLinks.nextLevel = [this] { calls.push_back("next"); };
        titleLinks.prevLevel = [this] { calls.push_back("prev"); };
        titleLinks.selectedLevelName = [] { return std::string("t_02.tsc"); };
        // The games stop the title song when their level is loaded.
        titleLinks.goTimeAtack = [this](const std::string& name) {
            calls.push_back("time:" + name);
            titleScreen->stopMusic();
            return 0;
        };
        titleLinks.goEndless = [this](const std::string& name) {
            calls.push_back("endless:" + name);
            titleScreen->stopMusic();
            return 0;
        };
        titleLinks.showGallery = [this] { calls.push_back("gallery"); };
        titleLinks.showProfileScreen = [this](int s) { calls.push_back("profiles" + std::to_string(s)); };
        for (int id : {75, 76}) {
            buttons[id] = std::make_shared<TButton>();
            data->Add(buttons[id], id);
        }
        level->difficulty = 1;
        titleScreen = std::make_shared<TTitleScreen>();
    }

    // Runs show with the script; true when it ended the program.
    bool Run(const std::vector<int>& codes) {
        menu.script.assign(codes.begin(), codes.end());
        titleScreen->Prepare();
        try {
            titleScreen->show();
        } catch (const plat::EndRequested&) {
            return true;
        }
        return false;
    }
    std::vector<int> Pages() const {
        std::vector<int> out;
        for (auto [page, refade] : menu.pages) out.push_back(page);
        return out;
    }

    // A new title with the two pictures its idle show draws.
    void NewTitle() {
        titleScreen = std::make_shared<TTitleScreen>();
        titleScreen->titleImage = Picture(8, 8, 0xFF203040u);
        titleScreen->creditsImage = Picture(8, 8, 0xFF402010u);
    }
    // The menu as one button over the whole screen, clicked by any press its
    // frame's sample holds: Options on the main page, then Play.
    void PressesOpenOptionsThenPlay() {
        titleLinks.updateMenu = [this, inner = titleLinks.updateMenu] {
            inner();
            if (mouse->leftHit != 0) menu.action = menu.state == 0 ? 15 : 61;
        };
    }

    FakeMenu menu;
    std::map<std::string, int> numbers;
    std::vector<std::string> calls;
    int listMode = -1;
    std::map<int, TButtonPtr> buttons;
};

TEST_F(TitleLoop, QuestChoicesEndTheLoopWithTheirResults) {
    struct Case {
        const char* what;
        int gameState;
        std::vector<int> codes;
        int result;
        std::vector<int> pages;  // after the main page the loop opens on
        int difficulty;
    } cases[] = {
        {"play with no quest saved starts one at once", 0, {61}, 3, {}, 2},
        {"play with a quest saved, then resume", 4, {61, 1}, 1, {3, 0}, 1},
        {"new game asks, no goes back to the question, yes starts", 4, {61, 2, 93, 2, 92}, 3, {3, 10, 3, 10}, 2},
        {"the options page and back, then play", 0, {0, 15, 46, 3, 61}, 3, {1, 0}, 2},
        {"exit answered no, then play", 0, {11, 91, 61}, 3, {9, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        menu.pages.clear();
        numbers = {{"gameState", c.gameState}};
        level->difficulty = 1;
        ASSERT_FALSE(Run(c.codes));
        EXPECT_EQ(titleScreen->result, c.result);
        std::vector<int> pages = Pages();
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(menu.pages.front(), std::make_pair(0, 1)) << "the main page fades in first";
        pages.erase(pages.begin());
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(level->difficulty, c.difficulty);
        EXPECT_EQ(gameState, c.gameState);
        // Leaving for the quest: the song stopped, no sparks, no stream in the menu.
        EXPECT_EQ(titleScreen->musicOn, 0);
        EXPECT_EQ(titleScreen->musicStream, nullptr);
        EXPECT_EQ(SparkList->Count(), 0);
        EXPECT_EQ(menu.music, nullptr);
        EXPECT_EQ(menu.greeting->text, "ada");
        EXPECT_FLOAT_EQ(menu.greeting->dim->x, 400 - 3 * 8 / 2.0f);
    }
}

TEST_F(TitleLoop, QuittingEndsTheProgramWithTheSongStopped) {
    EXPECT_TRUE(Run({11, 90}));
    EXPECT_EQ(Pages(), (std::vector<int>{0, 9}));
    EXPECT_EQ(titleScreen->musicOn, 0);
    EXPECT_EQ(titleScreen->musicStream, nullptr);
}

TEST_F(TitleLoop, ACloseRequestEndsTheProgramAlsoDuringTheFadeIn) {
    // During the menu.
    plat::testing::OnFlip([](int n) {
        if (n == 60) plat::testing::RequestTerminate();
    });
    EXPECT_TRUE(Run({}));
    EXPECT_EQ(titleScreen->musicOn, 0);

    // During the fade-in: the fade runs to its end, no menu frame follows,
    // and the program ends rather than returning with nothing chosen.
    plat::testing::Reset();
    ASSERT_TRUE(plat::Graphics(800, 600));
    menu.updates = 0;
    plat::testing::OnFlip([](int n) {
        if (n == 10) plat::testing::RequestTerminate();
    });
    EXPECT_TRUE(Run({61}));
    EXPECT_EQ(plat::testing::FlipCount(), 51);
    EXPECT_EQ(menu.updates, 0);
    EXPECT_EQ(titleScreen->result, 0);
    EXPECT_EQ(titleScreen->musicOn, 0);
}

TEST_F(TitleLoop, TimeAttackAndEndlessRunFromTheMenuAndComeBackToIt) {
    numbers = {{"gameState", 0}, {"timeResume", 0}, {"endlessResume", 1}};
    // Time attack without a saved game: the selector on the timed list, its
    // button shown; the quest list, the timed list again, browsing, play.
    // Then endless with a saved game: the question, resume. Then the quest.
    ASSERT_FALSE(Run({10, 62, 74, 74, 75, 72, 73, 71, 10, 63, 1, 61}));
    EXPECT_EQ(calls, (std::vector<std::string>{"list1", "mini", "list0", "mini", "list1", "mini", "next", "prev",
                                               "time:t_02.tsc", "endless:"}));
    EXPECT_EQ(Pages(), (std::vector<int>{0, 5, 6, 0, 5, 3, 0}));
    // After each game the main page fades in again.
    EXPECT_EQ(menu.pages[3], std::make_pair(0, 1));
    EXPECT_EQ(menu.pages[6], std::make_pair(0, 1));
    EXPECT_EQ(buttons[75]->visible, 1);
    EXPECT_EQ(buttons[75]->active, 1);
    EXPECT_EQ(buttons[76]->visible, 0);
    EXPECT_EQ(buttons[76]->active, 0);
    EXPECT_EQ(titleScreen->result, 3);
    EXPECT_EQ(gameState, 0) << "the last play read the quest's state";
    // The title handed the menu window each new song: the first on entry,
    // then one after each game.
    EXPECT_EQ(menu.musicSets, 4) << "entry, two games, and none when leaving";
    EXPECT_EQ(menu.music, nullptr);
}

TEST_F(TitleLoop, AfterAGameTheMenuHoldsTheSongThatPlays) {
    numbers = {{"timeResume", 0}};
    TAudioStreamPtr handed;
    titleLinks.loadMiniBoard = [&] {};
    titleLinks.showGallery = [&] { handed = menu.music; };  // look while the loop still runs
    titleScreen->playMusic();
    const TAudioStreamPtr before = titleScreen->musicStream;
    ASSERT_FALSE(Run({10, 62, 71, 14, 61}));
    ASSERT_NE(handed, nullptr);
    EXPECT_NE(handed, before) << "a game restarts the song as a new stream";
    EXPECT_EQ(menu.pages.back(), std::make_pair(0, 1));
}

TEST_F(TitleLoop, EndlessWithoutASaveOpensTheSelectorOnItsOwnList) {
    numbers = {{"endlessResume", 0}, {"timeResume", 3}};
    ASSERT_FALSE(Run({10, 63, 76, 54, 10, 62, 2, 54, 61}));
    EXPECT_EQ(calls, (std::vector<std::string>{"list2", "mini", "list1", "mini"}));
    EXPECT_EQ(Pages(), (std::vector<int>{0, 5, 6, 0, 5, 3, 6, 0}));
    EXPECT_EQ(buttons[75]->visible, 1) << "time attack's new game shows the timed list's button";
    EXPECT_EQ(buttons[76]->visible, 0);
}

TEST_F(TitleLoop, WithoutAProfileTheNameEntryComesFirst) {
    int profiles = 0;
    titleLinks.profileCount = [&] { return profiles; };
    titleLinks.showProfileScreen = [&](int s) {
        calls.push_back("profiles" + std::to_string(s));
        profiles = 1;
    };
    ASSERT_FALSE(Run({0, 81, 61}));
    EXPECT_EQ(calls, (std::vector<std::string>{"profiles5", "profiles1"}));
    EXPECT_EQ(menu.alpha, 1.0f) << "the menu shows at once after the name entry";
}

TEST_F(TitleLoop, AnIdleMainPageShowsCreditsHiscoresAndARest) {
    auto title = std::make_shared<RecordingTitle>();
    titleScreen = title;
    title->start = plat::MilliSecs();
    title->stopAfter = 4;
    Run({});
    ASSERT_EQ(title->shows.size(), 4u);
    const char kinds[] = {'c', 'h', 'c', 'h'};
    int previous = 0;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(title->shows[i].first, kinds[i]) << i;
        const int gap = title->shows[i].second - previous;
        // More than 5.5 s of stillness, and the third step (between the
        // hiscores and the next credits) is a rest of the same length.
        const int periods = i == 2 ? 2 : 1;
        EXPECT_GT(gap, periods * 5500) << i;
        EXPECT_LT(gap, periods * 5500 + (i == 0 ? 51 * 17 + 34 : 34)) << i;
        previous = title->shows[i].second;
    }
}

// The idle show falls due in the very frame of a choice or a close request:
// the choice stands and no show runs over it.
TEST_F(TitleLoop, AChoiceInTheFrameTheIdleShowFallsDueIsKept) {
    struct Case {
        const char* what;
        int code;        // the menu's answer in that frame, or 0
        bool close;      // a close request in that frame
        bool ends;       // the program ends
        int result;
    } cases[] = {
        {"play the quest", 61, false, false, TTitleScreen::kNewQuest},
        {"resume", 1, false, false, TTitleScreen::kContinueQuest},
        {"quit answered yes", 90, false, true, TTitleScreen::kQuit},
        {"the window's close button", 0, true, true, TTitleScreen::kQuit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto title = std::make_shared<RecordingTitle>();
        titleScreen = title;
        title->clearsResult = true;
        title->stopAfter = 2;  // a lost choice would otherwise idle on for good
        int mainPageAt = -1;
        bool answered = false;
        titleLinks.setMenuState = [&, inner = titleLinks.setMenuState](int s, int refade) {
            inner(s, refade);
            if (mainPageAt < 0) mainPageAt = plat::MilliSecs();
        };
        // Inside the frame's Flip, after the clock moved: the frame whose
        // idle test finds more than 5.5 s of stillness gets the answer.
        plat::testing::OnFlip([&](int) {
            if (answered || mainPageAt < 0 || plat::MilliSecs() - mainPageAt <= 5500) return;
            answered = true;
            if (c.code != 0) menu.action = c.code;
            if (c.close) plat::testing::RequestTerminate();
        });
        EXPECT_EQ(Run({}), c.ends);
        EXPECT_TRUE(answered);
        EXPECT_TRUE(title->shows.empty()) << title->shows.size() << " shows ran over the choice";
        EXPECT_EQ(title->result, c.result);
        plat::testing::OnFlip(nullptr);
        menu.Wire();
    }
}

TEST_F(TitleLoop, ActivityRestartsTheIdleTime) {
    auto title = std::make_shared<RecordingTitle>();
    titleScreen = title;
    title->stopAfter = 1;
    title->start = plat::MilliSecs();
    // A one-pixel move at 3 s, then the options page from 6 s to 12 s.
    plat::testing::OnFlip([&](int) {
        const int t = plat::MilliSecs() - title->start;
        if (t > 3000 && t < 3020) plat::testing::SetMouse(1, 0);
        if (t > 6000 && t < 6020) menu.script.push_back(15);
        if (t > 12000 && t < 12020) menu.script.push_back(46);
    });
    titleLinks.updateMenu = [&, inner = titleLinks.updateMenu] {
        inner();
        if (menu.action == 46) menu.state = 0;  // the options page's own back button
    };
    Run({});
    ASSERT_EQ(title->shows.size(), 1u);
    EXPECT_EQ(title->shows[0].first, 'c');
    EXPECT_GT(title->shows[0].second, 12000 + 5500);
    EXPECT_LT(title->shows[0].second, 12000 + 5500 + 60);
}

// The credits come up by themselves over a still pointer. The player moving
// the pointer, in their fade in or on a page, leaves them running; a click,
// Return or Space leaves them, as it leaves the credits the player chose.
TEST_F(TitleLoop, AnIdleShowStaysThroughMovesAndLeavesOnAClickReturnOrSpace) {
    struct Case {
        const char* what;
        std::function<void()> leave;  // 3000 ms after the show fell due; none: the show runs on
    } cases[] = {
        {"a click", [] { plat::testing::ClickMouse(plat::MOUSE_LEFT); }},
        {"return", [] { plat::testing::TapKey(plat::KEY_RETURN); }},
        {"space", [] { plat::testing::TapKey(plat::KEY_SPACE); }},
        {"nothing", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewTitle();
        menu.pages.clear();
        int mainPageAt = -1, dueAt = -1, backAt = -1;
        bool left = false;
        titleLinks.setMenuState = [&, inner = titleLinks.setMenuState](int s, int refade) {
            inner(s, refade);
            if (mainPageAt < 0) mainPageAt = plat::MilliSecs();
        };
        titleLinks.setMenuAlpha = [&](float a) {
            menu.alpha = a;
            if (a == 0.0f && backAt < 0) backAt = plat::MilliSecs();  // the fade back begins
        };
        plat::testing::SetMouse(100, 100);
        plat::testing::OnFlip([&](int) {
            const int now = plat::MilliSecs();
            if (dueAt < 0 && mainPageAt >= 0 && now - mainPageAt > 5500) dueAt = now;
            if (dueAt < 0) return;
            const int t = now - dueAt;
            if (t >= 300 && t < 317) plat::testing::SetMouse(300, 100);     // in the fade in
            if (t >= 1500 && t < 1517) plat::testing::SetMouse(100, 300);   // on a page
            if (t >= 2500 && t < 2517) plat::testing::SetMouse(400, 415);
            if (c.leave && !left && t >= 3000) {
                left = true;
                c.leave();
            }
            if (t > 5000) plat::testing::RequestTerminate();
        });
        EXPECT_TRUE(Run({}));
        plat::testing::OnFlip(nullptr);
        ASSERT_GT(dueAt, 0);
        if (c.leave) {
            ASSERT_GT(backAt, 0);
            EXPECT_GE(backAt - dueAt, 3000);
            EXPECT_LT(backAt - dueAt, 3000 + 60);
        } else {
            EXPECT_LT(backAt, 0) << "the credits ran on";
        }
        EXPECT_EQ(Pages(), std::vector<int>({0})) << "the menu took nothing";
        menu.Wire();
        titleScreen = std::make_shared<TTitleScreen>();
    }
}

// A press acts on the page the player saw when making it. The menu stands in
// as one button over the whole screen on each page, so the second click of a
// double-click (120 ms after the first) lands on whatever the next page has
// at the same place; the window's codes for a press come from `codes`.
TEST_F(TitleLoop, TheSecondClickOfADoubleClickNeverReachesTheNextPage) {
    struct Case {
        const char* what;
        std::map<int, std::deque<int>> codes;  // page: the codes of its presses, in turn
        std::vector<int> clicksAt;             // ms after the menu came
        std::vector<int> pages;
        int endState;
        bool creditsStay;  // the credits opened by the first click still run at the end
    } cases[] = {
        {"other game modes, then time attack at its place", {{0, {10}}, {5, {62}}}, {500, 620}, {0, 5}, 5, false},
        {"exit, then yes at its place", {{0, {11}}, {9, {90}}}, {500, 620}, {0, 9}, 9, false},
        // The window turns this page itself.
        {"the options page's way back, then exit", {{0, {15, 11}}, {1, {46}}}, {500, 1500, 1620}, {0, 1}, 0, false},
        {"credits, whose fade in takes no click", {{0, {15}}, {1, {13}}}, {500, 1500, 1620}, {0, 1}, 1, true},
    };
    NewTitle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        numbers = {{"timeResume", 1}};
        menu.pages.clear();
        auto codes = c.codes;
        titleLinks.updateMenu = [&, inner = titleLinks.updateMenu] {
            inner();
            auto it = codes.find(menu.state);
            if (mouse->leftHit != 0 && it != codes.end() && !it->second.empty()) {
                menu.action = it->second.front();
                it->second.pop_front();
            }
            if (menu.action == 46) menu.state = 0;
        };
        int menuAt = -1;
        int lastAt = 0;
        int updatesAtQuiet = -1;
        titleLinks.setMenuState = [&, inner = titleLinks.setMenuState](int s, int refade) {
            inner(s, refade);
            if (menuAt < 0) menuAt = plat::MilliSecs();
        };
        plat::testing::SetMouse(400, 300);
        plat::testing::OnFlip([&](int) {
            if (menuAt < 0) return;
            const int t = plat::MilliSecs() - menuAt;
            lastAt = t;
            for (int at : c.clicksAt)
                if (t >= at && t < at + 17) plat::testing::ClickMouse(plat::MOUSE_LEFT);
            if (t >= 3000 && updatesAtQuiet < 0) updatesAtQuiet = menu.updates;
            if (t >= 4000) plat::testing::RequestTerminate();
        });
        EXPECT_TRUE(Run({}));
        plat::testing::OnFlip(nullptr);
        EXPECT_EQ(Pages(), c.pages);
        EXPECT_EQ(menu.state, c.endState);
        EXPECT_GE(lastAt, 4000) << "the close request ended the run, not a choice";
        if (c.creditsStay) {
            EXPECT_EQ(menu.updates, updatesAtQuiet) << "the credits were left for the menu";
        }
        menu.Wire();
        NewTitle();
    }
}

// The title's own fade in drops a tap, but for one its last frame samples:
// the menu's first frame answers that sample.
TEST_F(TitleLoop, OnlyATapInTheTitlesLastFadeFrameActsOnTheMenu) {
    struct Case {
        int frame;  // the tap comes after this frame's Flip, for the next frame's sample
        bool acts;
    } cases[] = {{0, false}, {5, false}, {30, false}, {49, false}, {50, true}, {51, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        menu.pages.clear();
        menu.state = 0;
        PressesOpenOptionsThenPlay();
        int optionsAt = -1;
        const int before = plat::testing::FlipCount();
        if (c.frame == 0) plat::testing::ClickMouse(plat::MOUSE_LEFT);
        plat::testing::OnFlip([&](int flips) {
            const int n = flips - before;
            if (c.frame > 0 && n == c.frame) plat::testing::ClickMouse(plat::MOUSE_LEFT);
            // Once on the options page, play, to end the run.
            if (optionsAt < 0 && menu.state == 1) optionsAt = n;
            if (optionsAt >= 0 && n == optionsAt + 30) plat::testing::ClickMouse(plat::MOUSE_LEFT);
            if (n > 150) plat::testing::RequestTerminate();
        });
        EXPECT_EQ(Run({}), !c.acts);
        plat::testing::OnFlip(nullptr);
        EXPECT_EQ(Pages(), c.acts ? std::vector<int>({0, 1}) : std::vector<int>({0}));
        if (c.acts) {
            EXPECT_LT(optionsAt, 51 + 4) << "at the menu's first frames";
        }
        menu.Wire();
        titleScreen = std::make_shared<TTitleScreen>();
    }
}

// The idle show begins over a still pointer resting on Options. A tap the
// menu's last frame sampled is the menu's: the show waits a frame for it.
// One after that falls in the show's fade in, which drops it.
TEST_F(TitleLoop, ATapAsTheIdleShowBeginsActsOnTheMenuOnlyBeforeTheShow) {
    struct Case {
        int tapFrame;  // frames after the one whose idle test starts the show; -1 the frame before
        bool options;
    } cases[] = {{-1, true}, {0, false}, {1, false}, {14, false}, {49, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tapFrame);
        NewTitle();
        menu.pages.clear();
        menu.state = 0;
        PressesOpenOptionsThenPlay();
        bool menuCame = false;
        int stillSince = -1;
        int dueFrame = -1;
        titleLinks.setMenuState = [&, inner = titleLinks.setMenuState](int s, int refade) {
            inner(s, refade);
            menuCame = true;
        };
        plat::testing::SetMouse(404, 415);
        int optionsAt = -1;
        bool tapped = false;
        plat::testing::OnFlip([&](int n) {
            // The pointer last moved for the menu's first frame (from 0, 0).
            if (menuCame && stillSince < 0) stillSince = plat::MilliSecs();
            const int still = stillSince < 0 ? 0 : plat::MilliSecs() - stillSince;
            // The last frame or two before the one whose idle test starts
            // the show (a frame is 16 or 17 ms): at the latest, that one's
            // sample holds the tap.
            if (c.tapFrame < 0 && !tapped && still > 5500 - 17 && still <= 5500) {
                tapped = true;
                plat::testing::ClickMouse(plat::MOUSE_LEFT);
            }
            // As in the loop's Flip: the frame whose idle test finds more
            // than 5.5 s of stillness.
            if (dueFrame < 0 && still > 5500) dueFrame = n;
            if (dueFrame < 0) return;
            if (c.tapFrame >= 0 && n == dueFrame + c.tapFrame) plat::testing::ClickMouse(plat::MOUSE_LEFT);
            if (optionsAt < 0 && menu.state == 1) optionsAt = n;
            if (optionsAt >= 0 && n == optionsAt + 30) plat::testing::ClickMouse(plat::MOUSE_LEFT);
            if (n > dueFrame + 200) plat::testing::RequestTerminate();
        });
        EXPECT_EQ(Run({}), !c.options);
        plat::testing::OnFlip(nullptr);
        EXPECT_EQ(Pages(), c.options ? std::vector<int>({0, 1}) : std::vector<int>({0}));
        if (c.options) {
            EXPECT_LT(optionsAt, dueFrame + 4) << "at once, not after a show";
        }
        menu.Wire();
        titleScreen = std::make_shared<TTitleScreen>();
    }
}

// A pointer that keeps moving over the main page is a player there, however
// it moves: no idle show comes until it has been still for 5.5 s.
TEST_F(TitleLoop, APointerThatKeepsMovingHoldsTheIdleShowOff) {
    struct Case {
        const char* what;
        std::function<std::pair<int, int>(int)> at;  // the pointer in frame n
    } cases[] = {
        {"along x", [](int n) { return std::make_pair(100 + n % 400, 300); }},
        {"along y", [](int n) { return std::make_pair(400, 100 + n % 400); }},
        {"to and fro by a pixel", [](int n) { return std::make_pair(300 + n % 2, 200 + n % 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto title = std::make_shared<RecordingTitle>();
        titleScreen = title;
        title->stopAfter = 1;
        title->start = plat::MilliSecs();
        int lastMoveAt = -1;
        // Moving in every frame from 1 s to 9 s: longer than the idle time.
        plat::testing::OnFlip([&](int n) {
            const int t = plat::MilliSecs() - title->start;
            if (t > 1000 && t < 9000) {
                const auto [x, y] = c.at(n);
                plat::testing::SetMouse(x, y);
                lastMoveAt = t;
            }
            if (t > 30000) plat::testing::RequestTerminate();
        });
        EXPECT_FALSE(Run({}));
        plat::testing::OnFlip(nullptr);
        ASSERT_EQ(title->shows.size(), 1u);
        EXPECT_GT(title->shows[0].second, lastMoveAt + 5500) << "the show came while the pointer moved";
        EXPECT_LT(title->shows[0].second, lastMoveAt + 5500 + 60);
        menu.Wire();
    }
}

// The idle show falls due in the very frame whose sample holds a tap on
// Options: the tap is the menu's, answered in its next frame, and the show
// does not run over it (its fade in would drop the tap unanswered).
TEST_F(TitleLoop, ATapSampledInTheFrameTheIdleShowFallsDueOpensItsPage) {
    auto title = std::make_shared<RecordingTitle>();
    titleScreen = title;
    title->titleImage = Picture(8, 8, 0xFF203040u);
    PressesOpenOptionsThenPlay();
    bool menuCame = false;
    titleLinks.setMenuState = [&, inner = titleLinks.setMenuState](int s, int refade) {
        inner(s, refade);
        menuCame = true;
    };
    plat::testing::SetMouse(404, 415);
    // The clock is read in the hook as the idle test reads it after the
    // Flip. A jump puts a frame at 5485 ms of stillness and makes the next
    // Flip late, so it stays there; the tap follows that frame, and the
    // frame after it, paced one period on, is the first past 5500 ms.
    int stillSince = -1, jumpFrame = -1, tapFrame = -1, optionsAt = -1;
    std::map<int, int> stillAt;
    plat::testing::OnFlip([&](int n) {
        if (menuCame && stillSince < 0) stillSince = plat::MilliSecs();
        if (stillSince < 0) return;
        int still = plat::MilliSecs() - stillSince;
        if (jumpFrame < 0 && still >= 5000) {
            plat::testing::AdvanceTime(5485 - still);
            still = 5485;
            jumpFrame = n;
        }
        stillAt[n] = still;
        if (jumpFrame > 0 && n == jumpFrame + 1) {
            tapFrame = n;
            plat::testing::ClickMouse(plat::MOUSE_LEFT);
        }
        if (optionsAt < 0 && menu.state == 1) optionsAt = n;
        if (jumpFrame > 0 && n == jumpFrame + 20) plat::testing::RequestTerminate();
    });
    EXPECT_TRUE(Run({}));
    plat::testing::OnFlip(nullptr);
    ASSERT_GT(tapFrame, 0);
    ASSERT_LE(stillAt[tapFrame], 5500) << "the tap came before the show was due";
    ASSERT_GT(stillAt[tapFrame + 1], 5500) << "the frame that sampled the tap is the one the show fell due in";
    EXPECT_TRUE(title->shows.empty()) << "the show ran over the tap";
    EXPECT_EQ(Pages(), std::vector<int>({0, 1})) << "the tap opened the options page";
    // The menu's next frame answers it; its page shows from the frame after.
    EXPECT_EQ(optionsAt, tapFrame + 3) << "at once, not after a show";
}

// The idle show fades in as a chosen one does: from the title picture, with
// the menu gone from its first frame.
TEST_F(TitleLoop, AnIdleShowFadesInAsAChosenOneDoes) {
    NewTitle();
    std::vector<int> drawn;  // the frames the menu was drawn in
    int frame = 0;
    titleLinks.drawMenu = [&] { drawn.push_back(frame); };
    int mainPageAt = -1;
    titleLinks.setMenuState = [&, inner = titleLinks.setMenuState](int s, int refade) {
        inner(s, refade);
        if (mainPageAt < 0) mainPageAt = plat::MilliSecs();
    };
    int dueFrame = -1;
    plat::testing::OnFlip([&](int n) {
        frame = n + 1;
        if (dueFrame < 0 && mainPageAt >= 0 && plat::MilliSecs() - mainPageAt > 5500) dueFrame = n;
        if (dueFrame >= 0 && n > dueFrame + 200) plat::testing::RequestTerminate();
    });
    Run({});
    plat::testing::OnFlip(nullptr);
    ASSERT_GT(dueFrame, 0);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), dueFrame) << "the menu's last frame is the one before the show";
}

// Activity restarts the idle time; a click that leaves the pointer where it
// was is none, whatever it hit: the background, the right button, or the
// gallery, back after four seconds to a cycle that ran on meanwhile.
TEST_F(TitleLoop, AClickWithoutMotionIsNoActivity) {
    struct Click {
        const char* what;
        int button;
        int code;     // the menu's answer to the click
        int takesMs;  // what the click opened ran this long
    } clicks[] = {{"beside every button", plat::MOUSE_LEFT, 0, 0},
                  {"the right button", plat::MOUSE_RIGHT, 0, 0},
                  {"on the gallery", plat::MOUSE_LEFT, 14, 4000}};
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.what);
        auto title = std::make_shared<RecordingTitle>();
        titleScreen = title;
        title->stopAfter = 1;
        title->start = plat::MilliSecs();
        titleLinks.showGallery = [&] { plat::testing::AdvanceTime(c.takesMs); };
        titleLinks.updateMenu = [&, inner = titleLinks.updateMenu] {
            inner();
            if (mouse->leftHit != 0) menu.action = c.code;
        };
        int clickedAt = -1;
        plat::testing::OnFlip([&](int) {
            const int t = plat::MilliSecs() - title->start;
            if (clickedAt < 0 && t > 3000) {
                clickedAt = t;
                plat::testing::ClickMouse(c.button);
            }
        });
        Run({});
        plat::testing::OnFlip(nullptr);
        ASSERT_EQ(title->shows.size(), 1u);
        // The fade in, then 5.5 s from the menu's first frame, or the first
        // frame after the gallery when it ran past them.
        const int due = std::max(51 * 16 + 5500, clickedAt + c.takesMs);
        EXPECT_GT(title->shows[0].second, due);
        EXPECT_LT(title->shows[0].second, due + 100);
        menu.Wire();
    }
}

TEST_F(TitleLoop, ChoosingHiscoresOrCreditsRestartsTheCycleAtTheCredits) {
    auto title = std::make_shared<RecordingTitle>();
    titleScreen = title;
    title->stopAfter = 4;
    // Idle once (credits), then the hiscores button on the options page.
    plat::testing::OnFlip([&](int) {
        if (title->shows.size() == 1 && menu.script.empty() && menu.state == 0 && menu.pages.size() == 1)
            menu.script.assign({15, 12, 46});
    });
    titleLinks.updateMenu = [&, inner = titleLinks.updateMenu] {
        inner();
        if (menu.action == 46) menu.state = 0;
    };
    Run({});
    ASSERT_EQ(title->shows.size(), 4u);
    EXPECT_EQ(title->shows[0].first, 'c');
    EXPECT_EQ(title->shows[1].first, 'h') << "the button";
    EXPECT_EQ(title->shows[2].first, 'c') << "the cycle starts again at the credits";
    EXPECT_EQ(title->shows[3].first, 'h');
}

// The hiscores and credits fade back through the menu window, whose buttons
// take the pointer: a code clicked in the fade's last frame is still the
// window's when the show returns, and the rows after the show's own answer
// it in that frame; the rows before it have been passed.
TEST_F(TitleLoop, ACodeLeftInTheLastFrameOfAShowsFadeBackIsAnsweredByTheRowsAfterItsOwn) {
    class ShowingTitle : public TTitleScreen {
    public:
        std::string shows;
        int startedAt = -1;  // the flip count when the last show began
        int showCredits() override { return Begin('c', [this] { return TTitleScreen::showCredits(); }); }
        int showHiscores(int crossFade) override {
            return Begin('h', [this, crossFade] { return TTitleScreen::showHiscores(crossFade); });
        }

    private:
        int Begin(char kind, const std::function<int()>& show) {
            shows += kind;
            startedAt = plat::testing::FlipCount();
            return show();
        }
    };
    const struct Case {
        int chosen;  // on the options page: 12 hiscores, 13 credits
        int left;    // clicked in the last frame of its fade back
        const char* shows;
        bool profiles;
        std::vector<int> pages;
    } kCases[] = {
        {12, 13, "hc", false, {0, 1}},  // the credits' row follows the hiscores'
        {12, 81, "h", false, {0, 1}},
        {12, 15, "h", false, {0, 1}},   // options: a row before the hiscores'
        {13, 12, "c", false, {0, 1}},   // hiscores: a row before the credits'
        {13, 91, "c", false, {0, 1, 0}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.chosen << " then " << c.left);
        menu.Wire();
        menu.pages.clear();
        menu.state = 0;
        calls.clear();
        auto title = std::make_shared<ShowingTitle>();
        title->titleImage = Picture(8, 8, 0xFF203040u);
        title->creditsImage = Picture(8, 8, 0xFF402010u);
        titleScreen = title;
        bool fadingBack = false, left = false;
        titleLinks.setMenuAlpha = [&, inner = titleLinks.setMenuAlpha](float a) {
            inner(a);
            if (a == 0.0f) fadingBack = true;  // the show has left its page
        };
        titleLinks.updateMenu = [&, inner = titleLinks.updateMenu] {
            inner();
            if (fadingBack && !left && titleScreen->fadeAlpha >= 1.0f) {
                menu.action = c.left;
                left = true;
            }
        };
        plat::testing::OnFlip([&](int n) {
            if (title->startedAt >= 0 && n == title->startedAt + 60)
                plat::testing::ClickMouse(plat::MOUSE_LEFT);  // leaves the page
            if (title->startedAt >= 0 && n == title->startedAt + 250) plat::testing::RequestTerminate();
        });
        EXPECT_TRUE(Run({15, c.chosen}));
        plat::testing::OnFlip(nullptr);
        EXPECT_TRUE(left);
        EXPECT_EQ(title->shows, c.shows);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "profiles1"), c.left == 81 ? 1 : 0);
        EXPECT_EQ(Pages(), c.pages);
    }
}

}  // namespace

namespace {

using TitleResources = TitleTest;

TEST_F(TitleResources, TheSongStartsOnceAndRestartsAsANewStream) {
    TTitleScreen title;
    title.playMusic();
    const TAudioStreamPtr first = title.musicStream;
    ASSERT_NE(first, nullptr);
    title.playMusic();
    EXPECT_EQ(title.musicStream, first) << "a second start while it plays changes nothing";
    title.Prepare();
    EXPECT_EQ(title.musicStream, first);
    EXPECT_EQ(title.musicOn, 1);
    title.stopMusic();
    title.stopMusic();
    EXPECT_EQ(title.musicOn, 0);
    EXPECT_EQ(title.musicStream, nullptr);
    title.playMusic();
    EXPECT_NE(title.musicStream, nullptr);
    EXPECT_NE(title.musicStream, first);
}

TEST_F(TitleResources, TheMenuWindowGetsTheSameBoardSelectorPicture) {
    const std::string old = plat::CurrentDir();
    ASSERT_TRUE(plat::ChangeDir(dir_));
    plat::CreateDir("gfx/gui", true);
    plat::PixmapPtr p = plat::CreatePixmap(4, 4, plat::PF_RGBA, 4);
    plat::ClearPixels(p, 0xFF336699u);
    ASSERT_TRUE(plat::SavePixmapPNG(p, "gfx/gui/pod-selector.png"));
    plat::ImagePtr handed;
    titleLinks.setSelectorFrame = [&](const plat::ImagePtr& image) { handed = image; };
    TTitleScreen title;
    title.loadGfx();
    plat::DeleteDir(dir_ + "gfx", true);
    plat::ChangeDir(old);
    ASSERT_NE(title.selectorFrame, nullptr) << "read from the PNG of the .jp2 name";
    EXPECT_EQ(handed, title.selectorFrame);
}

}  // namespace
