// The menu window: its object, the pages it registers, the clicks it reports
// and carries out, and what it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "core/display.h"
#include "config/tsc_file.h"
#include "core/music.h"
#include "core/prefs.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "screens_test_util.h"
#include "ui/button_image.h"
#include "ui/font.h"

namespace {

using screens_test::MenuTest;
namespace pt = plat::testing;

// ---- the object ---------------------------------------------------------------------------

TEST(OptionsWindowObject, ANewWindowHoldsNothingAndStartsOnTheMainPage) {
    TOptionsWindow w;
    EXPECT_FALSE(w.bg || w.selectorBg || w.highlight || w.plusImage || w.minusImage || w.sliderTick ||
                 w.checkedBox || w.emptyBox || w.profileChange || w.musicStream || w.greetingBlot ||
                 w.gamePaused || w.greetingName || w.greetingHello || w.listMark || w.areYouSure);
    // The caption table has 38 slots, all empty until the pictures are loaded.
    EXPECT_EQ(w.captionImages.size(), 38u);
    EXPECT_TRUE(std::all_of(w.captionImages.begin(), w.captionImages.end(), [](auto& i) { return !i; }));
    EXPECT_FALSE(w.arrows[0] || w.arrows[1]);
    EXPECT_EQ(w.state, 0);
    EXPECT_EQ(w.action, 0);
    // The page a back button returns to defaults to 2.
    EXPECT_EQ(w.returnState, 2);
    EXPECT_EQ(w.alpha, 0.0f);
    EXPECT_EQ(w.x, 0);
    EXPECT_EQ(w.y, 0);
}

// ---- pages ----------------------------------------------------------------------------------

struct Placed {
    // The button code the page registers in data.
    int code;
    // The expected area position. With anchor mode 1 this is the button's centre; code 81 alone
    // uses anchor mode 0.
    float x, y;
    // True when the button is both visible and active, each equal to 1.
    bool visible;
    // True when the button's reflection is the window's highlight picture.
    bool glow;
};

// Every page as built with window x 229, screen mode 0 and no quest game.
const std::map<int, std::vector<Placed>> kPages = {
    {0, {{61, 400, 290, true, true}, {10, 400, 335, true, true}, {14, 400, 375, true, true},
         {15, 400, 415, true, true}, {11, 400, 488, true, true}, {81, 22, 525, true, false}}},
    {1, {{40, 304, 300, true, false}, {41, 497, 300, true, false}, {42, 304, 360, true, false},
         {43, 497, 360, true, false}, {44, 474, 408, false, false}, {45, 474, 408, true, false},
         {12, 400, 450, true, false}, {13, 400, 485, true, false}, {46, 400, 520, true, true}}},
    {2, {{20, 400, 240, true, true}, {21, 400, 270, true, true}, {22, 400, 300, true, true},
         {25, 400, 330, true, true}, {23, 400, 360, true, true}, {24, 400, 380, false, true}}},
    {3, {{1, 400, 290, false, true}, {2, 400, 300, true, true}, {3, 400, 365, true, true}}},
    {4, {{51, 400, 198, true, true}, {52, 400, 243, true, true}, {53, 400, 288, true, true},
         {54, 400, 358, true, true}}},
    {5, {{62, 400, 335, true, true}, {63, 400, 380, true, true}, {54, 400, 470, true, true}}},
    {6, {{71, 280, 310, true, true}, {72, 515, 510, true, true}, {73, 460, 510, true, true},
         {54, 280, 500, true, true}, {74, 280, 380, true, true}, {75, 280, 410, true, true},
         {76, 280, 410, true, true}}},
    {7, {{40, 304, 213, true, false}, {41, 497, 213, true, false}, {42, 304, 273, true, false},
         {43, 497, 273, true, false}, {44, 474, 321, false, false}, {45, 474, 321, true, false},
         {46, 400, 368, true, true}}},
    {8, {{20, 400, 240, true, true}, {22, 400, 270, true, true}, {23, 400, 330, true, true},
         {24, 400, 375, false, true}}},
    {9, {{90, 360, 400, true, true}, {91, 440, 400, true, true}}},
    {10, {{92, 360, 400, true, true}, {93, 440, 400, true, true}}},
};

TEST_F(MenuTest, EachPageRegistersItsButtonsOnceWhereTheyBelong) {
    // For each page, the registered codes must match the table exactly. Sorting both lists keeps a
    // code registered twice from passing as once.
    for (const auto& [page, buttons] : kPages) {
        // From another page, so the old page's buttons must go.
        optionsWindow->SetState(page == 4 ? 6 : 4, 1, 229, 200);
        optionsWindow->SetState(page, 1, 229, 200);
        std::vector<int> want;
        for (const Placed& p : buttons) want.push_back(p.code);
        std::vector<int> got = MenuIds();
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want) << "page " << page;
        for (const Placed& p : buttons) {
            // Every page button must be a TImageButton. A failed cast gives an empty pointer and
            // stops this case.
            const auto b = std::dynamic_pointer_cast<TImageButton>(data->GetButton(p.code));
            ASSERT_TRUE(b) << "page " << page << " code " << p.code;
            EXPECT_EQ(b->area->x, p.x) << "page " << page << " code " << p.code;
            EXPECT_EQ(b->area->y, p.y) << "page " << page << " code " << p.code;
            // Anchor mode 1 centres a button on its x and y. Code 81 is the only button placed by
            // anchor mode 0.
            EXPECT_EQ(b->area->anchorMode, p.code == 81 ? 0 : 1) << "code " << p.code;
            EXPECT_EQ(b->visible == 1 && b->active == 1, p.visible) << "page " << page << " code " << p.code;
            EXPECT_EQ(b->reflection == optionsWindow->highlight, p.glow) << "page " << page << " code " << p.code;
            // Code 81 darkens on hover and has no animated zoom. Every other button enlarges.
            EXPECT_EQ(b->hoverStyle, p.code == 81 ? kHoverDarken : kHoverEnlarge) << "code " << p.code;
            EXPECT_EQ(b->animatedZoom, p.code == 81 ? 0 : 1) << "code " << p.code;
            // Until the first Update the buttons draw at the alpha in force.
            EXPECT_EQ(b->alpha, -1.0f);
            // A width above zero shows the button got its picture.
            EXPECT_GT(b->area->width, 0) << "page " << page << " code " << p.code << " has its picture";
        }
    }
}

TEST_F(MenuTest, ThePagesShowTheirPicturesAndTheOptionsRowsFollowTheWindow) {
    optionsWindow->SetState(1, 1, 229, 200);
    EXPECT_EQ(data->GetButton(40)->image, optionsWindow->minusImage);
    EXPECT_EQ(data->GetButton(41)->image, optionsWindow->plusImage);
    EXPECT_EQ(data->GetButton(44)->image, optionsWindow->checkedBox);
    EXPECT_EQ(data->GetButton(45)->image, optionsWindow->emptyBox);
    EXPECT_EQ(data->GetButton(46)->image, optionsWindow->captionImages[6]);
    // Button 46 takes caption 6 on page 1 and caption 18 on page 7.
    optionsWindow->SetState(7, 1, 229, 200);
    EXPECT_EQ(data->GetButton(46)->image, optionsWindow->captionImages[18]);
    optionsWindow->SetState(6, 1, 229, 200);
    // On page 6 code 72 shows arrow 1 and code 73 shows arrow 0.
    EXPECT_EQ(data->GetButton(72)->image, optionsWindow->arrows[1]);
    EXPECT_EQ(data->GetButton(73)->image, optionsWindow->arrows[0]);
    optionsWindow->SetState(0, 1, 229, 200);
    EXPECT_EQ(data->GetButton(81)->image, optionsWindow->profileChange);
    EXPECT_EQ(data->GetButton(61)->image, optionsWindow->captionImages[25]);

    // Another window x moves the volume rows and the box, nothing else.
    optionsWindow->SetState(1, 1, 100, 200);
    // Moving the window from x 229 to 100 shifts the volume rows and the box by -129. So 304
    // becomes 175, 497 becomes 368 and 474 becomes 345, while the centred buttons 46 and 61 stay
    // at 400.
    EXPECT_EQ(data->GetButton(40)->area->x, 175);
    EXPECT_EQ(data->GetButton(43)->area->x, 368);
    EXPECT_EQ(data->GetButton(45)->area->x, 345);
    EXPECT_EQ(data->GetButton(46)->area->x, 400);
    optionsWindow->SetState(0, 1, 100, 200);
    EXPECT_EQ(data->GetButton(61)->area->x, 400);
}

TEST_F(MenuTest, PageRulesFollowTheQuestAndTheScreenMode) {
    // With a game running, page 3 shows the resume button (code 1). Codes 2 and 3 move down by 35,
    // from 300 to 335 and from 365 to 400.
    gameState = 1;
    optionsWindow->SetState(3, 1, 229, 200);
    EXPECT_EQ(data->GetButton(1)->visible, 1);
    EXPECT_EQ(data->GetButton(2)->area->y, 335);
    EXPECT_EQ(data->GetButton(3)->area->y, 400);

    // Only screen mode 1 shows the ticked box (44). Modes 0 and 2 show the empty one (45), on both
    // options pages.
    struct Case { int mode; bool ticked; };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}})
        for (int page : {1, 7}) {
            options->screenMode = c.mode;
            optionsWindow->SetState(page, 1, 229, 200);
            EXPECT_EQ(data->GetButton(44)->visible == 1, c.ticked) << "mode " << c.mode << " page " << page;
            EXPECT_EQ(data->GetButton(45)->visible == 1, !c.ticked) << "mode " << c.mode << " page " << page;
        }
}

TEST_F(MenuTest, RefadeRestartsTheFadeAndAStateOutsideThePagesBuildsNothing) {
    optionsWindow->SetState(0, 1, 229, 200);
    EXPECT_EQ(optionsWindow->alpha, 0.0f);
    for (int i = 0; i < 60; ++i) optionsWindow->Update();
    const float full = optionsWindow->alpha;
    // A second argument of 0 leaves the fade where it is; 1 restarts it from 0.
    optionsWindow->SetState(5, 0, 229, 200);
    EXPECT_EQ(optionsWindow->alpha, full);
    optionsWindow->SetState(5, 1, 229, 200);
    EXPECT_EQ(optionsWindow->alpha, 0.0f);

    // State 11 is stored, but no page is built for it, so no menu code is registered.
    optionsWindow->SetState(11, 1, 229, 200);
    EXPECT_EQ(optionsWindow->state, 11);
    EXPECT_TRUE(MenuIds().empty());
    // Page 11 has nothing to drop: an item a test put under 54 survives the
    // next page change only if that page does not own 54 itself.
    data->Add(plat::CreateImage(1, 1), 54);
    optionsWindow->SetState(9, 1, 229, 200);
    EXPECT_EQ(ItemsUnder(54), 1);
    EXPECT_EQ(ItemsUnder(90), 1);
}

TEST_F(MenuTest, FreeStateEmptiesThePageButKeepsItsNumber) {
    optionsWindow->SetState(2, 1, 229, 200);
    // freeState removes the page's buttons but leaves state at 2.
    optionsWindow->freeState();
    EXPECT_EQ(optionsWindow->state, 2);
    EXPECT_TRUE(MenuIds().empty());
    data->Add(plat::CreateImage(1, 1), 500);
    optionsWindow->buttonsSetAlpha(0.5f);  // touches nothing, and nothing outside 0..100
    // The foreign item under code 500 is left alone, so the count stays at 1.
    EXPECT_EQ(data->Count(), 1);
    // Reopening the open page rebuilds it with one button a code.
    optionsWindow->SetState(2, 1, 229, 200);
    // Setting the page that is already open frees it before building it again, so each code ends
    // with exactly one item.
    optionsWindow->SetState(2, 1, 229, 200);
    for (int code : {20, 21, 22, 23, 24, 25}) EXPECT_EQ(ItemsUnder(code), 1) << code;
}

TEST_F(MenuTest, AMissingPictureLeavesADeadButtonAndNoMessage) {
    // The test relies on code 14 taking its picture from caption slot 15. Without that picture the
    // button is still registered, but a click on it reports 0 and drawing raises no notification.
    optionsWindow->captionImages[15].reset();
    optionsWindow->SetState(0, 1, 229, 200);
    EXPECT_EQ(ItemsUnder(14), 1);
    EXPECT_EQ(Click(14), 0);
    optionsWindow->Draw();
    EXPECT_TRUE(pt::Notifications().empty());
}

// ---- actions --------------------------------------------------------------------------------

// A click on each button of each page: the code reported and the page after.
TEST_F(MenuTest, EveryButtonReportsItsCodeAndOnlyTheBackButtonsChangeThePage) {
    struct Case {
        int page;
        int code;
        int action;     // 0: the click does nothing
        int pageAfter;
        // The page that page 7's back button (46) goes to: 2 or 8 in the cases below.
        int returnState = 2;
        // 1 means a game is running. The two page 3 cases with 0 hide the resume button, yet
        // buttons 2 and 3 still report their codes.
        int gameState = 1;
    };
    // Each case is page, code, reported action, page after, and optionally the return state and
    // game state. Only 46 changes the page: to 0 from page 1, and to the return state from page 7.
    const Case cases[] = {
        {0, 61, 61, 0}, {0, 10, 10, 0}, {0, 14, 14, 0}, {0, 15, 15, 0}, {0, 11, 11, 0}, {0, 81, 81, 0},
        {1, 40, 40, 1}, {1, 41, 41, 1}, {1, 42, 42, 1}, {1, 43, 43, 1}, {1, 45, 45, 1}, {1, 12, 12, 1},
        {1, 13, 13, 1}, {1, 46, 46, 0},
        {2, 20, 20, 2}, {2, 21, 21, 2}, {2, 22, 22, 2}, {2, 25, 25, 2}, {2, 23, 23, 2},
        {2, 24, 0, 2},  // hidden quit button
        {3, 1, 1, 3}, {3, 2, 2, 3}, {3, 3, 3, 3},
        {3, 2, 2, 3, 2, 0}, {3, 3, 3, 3, 2, 0},
        {4, 51, 51, 4}, {4, 52, 52, 4}, {4, 53, 53, 4}, {4, 54, 54, 4},
        {5, 62, 62, 5}, {5, 63, 63, 5}, {5, 54, 54, 5},
        {6, 71, 71, 6}, {6, 72, 72, 6}, {6, 73, 73, 6}, {6, 74, 74, 6}, {6, 54, 54, 6},
        {6, 75, 76, 6},  // 75 and 76 share a spot until the owner hides one: the later code wins
        {7, 40, 40, 7}, {7, 43, 43, 7}, {7, 45, 45, 7},
        {7, 46, 46, 2, 2}, {7, 46, 46, 8, 8},
        {8, 20, 20, 8}, {8, 22, 22, 8}, {8, 23, 23, 8}, {8, 24, 0, 8},
        {9, 90, 90, 9}, {9, 91, 91, 9}, {10, 92, 92, 10}, {10, 93, 93, 10},
    };
    // The only full-screen mode offered matches the 800x600 display, so the click on box 45 in the
    // cases can switch modes.
    pt::SetFullScreenModes({{800, 600, 32, 60}});
    ASSERT_TRUE(plat::Graphics(800, 600, 0, 60, 0));
    for (const Case& c : cases) {
        gameState = c.gameState;
        optionsWindow->returnState = c.returnState;
        // The page, return state, game state and screen mode are set again for every case, so a
        // mode switch made by one case's click does not change the next case's page.
        options->screenMode = 0;
        optionsWindow->SetState(c.page, 1, 229, 200);
        EXPECT_EQ(Click(c.code), c.action) << "page " << c.page << " code " << c.code;
        EXPECT_EQ(optionsWindow->state, c.pageAfter) << "page " << c.page << " code " << c.code;
        // The next frame without a click reports nothing.
        mouse->fetchFor(TMouse::Phase::kShown);
        optionsWindow->Update();
        EXPECT_EQ(optionsWindow->action, 0) << "page " << c.page << " code " << c.code;
    }
    // Page 3 with no game: the resume button is hidden and its spot is empty.
    gameState = 0;
    optionsWindow->SetState(3, 1, 229, 200);
    // (400, 290) is where the resume button stands on page 3, so an empty spot reports nothing.
    EXPECT_EQ(ClickAt(400, 290), 0);
}

TEST_F(MenuTest, WhenTwoButtonsTakeOneClickTheOnePolledLaterWins) {
    options->musicVol = 0.5f;
    optionsWindow->SetState(1, 1, 229, 200);
    // The hiscores button moved over music-minus: 12 is polled after 40.
    const TButtonPtr minus = data->GetButton(40), hiscores = data->GetButton(12);
    hiscores->area->x = minus->area->x;
    hiscores->area->y = minus->area->y;
    EXPECT_EQ(Click(40), 12);
    // The volume steps only when 40 itself is the reported action. Here 12 won, so the music
    // volume stays at 0.5.
    EXPECT_EQ(options->musicVol, 0.5f) << "no volume step when another code wins";

    optionsWindow->SetState(5, 1, 229, 200);
    // Moving 54 onto 62's row lets the back button, polled later, win the click.
    data->GetButton(54)->area->y = data->GetButton(62)->area->y;
    EXPECT_EQ(Click(62), 54);
}

TEST_F(MenuTest, TheClickSoundPlaysOnlyForAClick) {
    // Sound slot 6 is the click sound. A click on empty space plays nothing, while a click that
    // reports a code plays one channel.
    globalSnd->sounds[6] = screens_test::Tone();
    options->soundVol = 0.5f;
    optionsWindow->SetState(0, 1, 229, 200);
    ClickAt(5, 5);  // nowhere
    EXPECT_EQ(optionsWindow->action, 0);
    EXPECT_EQ(pt::PlayingChannels(), 0);
    EXPECT_EQ(Click(15), 15);
    EXPECT_EQ(pt::PlayingChannels(), 1);

    // A state outside the pages polls nothing, but the fade still runs.
    optionsWindow->SetState(12, 1, 229, 200);
    ClickAt(400, 290);
    EXPECT_EQ(optionsWindow->action, 0);
    EXPECT_GT(optionsWindow->alpha, 0.0f);
}

TEST_F(MenuTest, TheFadeReachesFullOnThe51stFrameAndTheButtonsFollowIt) {
    optionsWindow->SetState(9, 1, 229, 200);
    // The fade adds a fixed step each Update, and the float sum is still under 1 after 50 steps.
    // The 51st step lifts it to about 1.02, and from there it no longer steps.
    for (int i = 1; i <= 50; ++i) optionsWindow->Update();
    EXPECT_LT(optionsWindow->alpha, 1.0f);
    optionsWindow->Update();
    EXPECT_GE(optionsWindow->alpha, 1.0f);
    EXPECT_NEAR(optionsWindow->alpha, 1.02f, 0.001f);
    const float reached = optionsWindow->alpha;
    optionsWindow->Update();
    EXPECT_EQ(optionsWindow->alpha, reached) << "no step once at 1 or more";
    // Each Update also passes the window alpha to the page's buttons, so they draw at 1.02 too.
    EXPECT_EQ(data->GetButton(90)->alpha, reached);
    EXPECT_EQ(data->GetButton(91)->alpha, reached);
}

// The pause menu's way of running the window, frame by frame with scripted
// clicks: options, music up, back, resume.
TEST_F(MenuTest, APauseMenuLoopGoesToTheOptionsAndBack) {
    ASSERT_TRUE(plat::Graphics(800, 600, 0, 60, 0));
    options->musicVol = 0.5f;
    struct Step {
        int frame, x, y;
    };
    // The clicks are made inside flips 5, 10, 15 and 20. They hit code 22 on page 2, then music-up
    // (41) and back (46) on page 7, then 20 on page 2.
    const Step script[] = {{5, 400, 300}, {10, 497, 213}, {15, 400, 368}, {20, 400, 240}};
    // A click set inside flip n is read by the fetchFor at the start of the next loop frame.
    pt::OnFlip([&](int n) {
        for (const Step& s : script)
            if (s.frame == n) {
                pt::SetMouse(s.x, s.y);
                pt::ClickMouse(1);
            }
    });
    // The expectation below shows this page as 2 and the options page as 7.
    optionsWindow->SetState(kMenuInGame, 1, 229, 200);
    optionsWindow->returnState = kMenuInGame;
    std::vector<std::pair<int, int>> seen;  // (page, code) of each click
    int resumedAt = -1;
    for (int frame = 0; frame < 60 && resumedAt < 0; ++frame) {
        mouse->fetchFor(TMouse::Phase::kShown);
        // The page is read before Update, because a back click changes the state during Update.
        const int page = optionsWindow->state;
        optionsWindow->Update();
        optionsWindow->Draw();
        plat::Flip(-1);
        const int code = optionsWindow->action;
        if (code == 0) continue;
        seen.emplace_back(page, code);
        // Code 22 leaves the window on page 2. The loop opens the options page itself, with 0 so
        // the fade is not restarted.
        if (code == 22) optionsWindow->SetState(kMenuOptionsInGame, 0, 229, 200);
        // Code 20 ends the loop, which checks resumedAt at the top of each frame.
        if (code == 20) resumedAt = frame;
    }
    pt::OnFlip(nullptr);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, 22}, {7, 41}, {7, 46}, {2, 20}}));
    // One music-up step from 0.5 gives 0.6.
    EXPECT_FLOAT_EQ(options->musicVol, 0.6f);
    EXPECT_EQ(optionsWindow->state, kMenuInGame);
    EXPECT_GT(resumedAt, 0);
}

// ---- volumes and screen mode ---------------------------------------------------------------

// Steps of 0.1 summed in 32 bits. The values are the single-precision sums
// written out: from the floor the steps never land on whole tenths again
// until the ceiling, and from 1 they fall just below each tenth; the options
// file keeps every one of them as it is.
TEST_F(MenuTest, VolumeStepsAre32BitSumsBetweenTheFloorAndTheCeilingAndAreSavedAsSuch) {
    // The options file is saved under myDocsFolder, so it is pointed at a fresh temp folder that
    // has a data subfolder. The folder is removed and the old value put back at the end.
    char folder[] = "/tmp/quill_volume_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string keptDocs = myDocsFolder;
    myDocsFolder = folder;
    ASSERT_TRUE(plat::CreateDir(myDocsFolder + "/data"));
    // Saves the options, loads the file back and returns its musicVol and soundVol keys. A key
    // that is not found reads as 0.
    auto saved = [] {
        options->SaveOptionsOnly();
        TTSCFilePtr f = CreateTSCFile();
        EXPECT_EQ(LoadTSCFile(f, TOptions::Path()), 0);
        return std::pair(GetTSCNumberKey(f, "Settings", "musicVol", 0), GetTSCNumberKey(f, "Settings", "soundVol", 0));
    };
    optionsWindow->SetState(1, 1, 229, 200);
    // Each minus step subtracts 0.1 in float from 1. So 1 - 0.1 gives 0.899999976, and the error
    // carries into every later step. One step below 0.099999927 would be negative, so the floor of
    // 0.001 is used.
    const float down[] = {0.899999976f, 0.799999952f, 0.699999928f, 0.599999905f, 0.499999911f,
                          0.399999917f, 0.299999923f, 0.199999928f, 0.099999927f, 0.001f};
    // Each plus step adds 0.1 to the floor of 0.001. The tenth step would give 1.001, so the
    // ceiling of 1.0 is used.
    const float up[] = {0.101000004f, 0.201000005f, 0.300999999f, 0.400999993f, 0.500999987f,
                        0.601000011f, 0.701000035f, 0.801000059f, 0.901000082f, 1.0f};
    options->musicVol = 1.0f;
    for (const float want : down) {
        Click(40);
        EXPECT_EQ(options->musicVol, want);
        EXPECT_EQ(saved().first, want);
    }
    Click(40);
    EXPECT_EQ(options->musicVol, 0.001f) << "the floor holds, never 0";
    for (const float want : up) {
        Click(41);
        EXPECT_EQ(options->musicVol, want);
        EXPECT_EQ(saved().first, want);
    }
    for (int tenth = 1; tenth <= 9; ++tenth)
        EXPECT_NE(up[tenth - 1], static_cast<float>(tenth) / 10.0f) << "no whole tenth from the floor";
    Click(41);
    EXPECT_EQ(options->musicVol, 1.0f) << "the ceiling holds";

    // The sound volume on the in-game page, the same arithmetic.
    optionsWindow->SetState(7, 1, 229, 200);
    // 0.05 minus 0.1 goes below the floor, so the floor is used. One plus step then gives the same
    // 0.101000004 as the music did.
    options->soundVol = 0.05f;
    Click(42);
    EXPECT_EQ(options->soundVol, 0.001f);
    Click(43);
    EXPECT_EQ(options->soundVol, 0.101000004f);
    EXPECT_EQ(saved(), std::pair(1.0f, 0.101000004f)) << "the sound buttons leave the music alone";

    // From the middle the fifth step down lands a hair above 0 in 32 bits
    // (1.49e-8), under the floor: the floor it is, and the way up starts
    // from there.
    options->musicVol = 0.5f;
    // 0.5 minus 0.1 in float gives 0.400000006, and the other values follow from the same error.
    const float fromHalf[] = {0.400000006f, 0.300000012f, 0.200000018f, 0.100000016f, 0.001f, 0.001f};
    for (const float want : fromHalf) {
        Click(40);
        EXPECT_EQ(options->musicVol, want);
    }
    EXPECT_EQ(saved().first, 0.001f);
    // Climbing from the floor gives the same sums as before: 0.001 + 0.1 = 0.101000004.
    Click(41);
    EXPECT_EQ(options->musicVol, 0.101000004f);

    std::filesystem::remove_all(folder);
    myDocsFolder = keptDocs;
}

TEST_F(MenuTest, TheMusicStepReachesThePlayingSongAndTheSoundStepIsHeard) {
    auto song = std::make_shared<TMusicFile>();
    song->sound = screens_test::Tone(4096, true);
    song->loaded = 1;
    // The song is already playing on a channel. A volume step must reach that channel, not only
    // the stored setting.
    song->channel = plat::PlaySound(song->sound);
    auto stream = std::make_shared<TAudioStream>();
    stream->musicFile = song;
    optionsWindow->musicStream = stream;
    options->musicVol = 0.5f;
    optionsWindow->SetState(1, 1, 229, 200);
    Click(41);
    EXPECT_FLOAT_EQ(options->musicVol, 0.6f);
    // The first sample pulled equals the tone's 4096 level times the music volume, give or take 2:
    // 0.6 x 4096.
    EXPECT_NEAR(pt::PullAudio(1)[0], 0.6 * 4096, 2);
    Click(40);
    // Two minus steps from 0.6 leave 0.4, so the sample becomes 0.4 x 4096.
    Click(40);
    EXPECT_NEAR(pt::PullAudio(1)[0], 0.4 * 4096, 2);

    // Without a stream only the setting moves.
    optionsWindow->musicStream.reset();
    Click(41);
    EXPECT_FLOAT_EQ(options->musicVol, 0.5f);
    // With no stream the setting climbs back to 0.5, but the channel still plays at 0.4.
    EXPECT_NEAR(pt::PullAudio(1)[0], 0.4 * 4096, 2);

    plat::StopChannel(song->channel);
    // The test sound: the block-turn sound at the new sound volume (the
    // click sound is not loaded here).
    blocks->rotateSound = screens_test::Tone(1000);
    options->soundVol = 0.3f;
    // The sound plus step plays the block-turn sound at the new volume: 0.3 + 0.1 = 0.4, so the
    // first sample is about 400.
    Click(43);
    EXPECT_EQ(pt::PlayingChannels(), 1);
    EXPECT_NEAR(pt::PullAudio(1)[0], 0.4 * 1000, 2);
}

TEST_F(MenuTest, TheScreenModeBoxesFollowWhatTheDisplayBecame) {
    ASSERT_TRUE(plat::Graphics(800, 600, 0, 60, 0));
    struct Case {
        const char* what;
        int startMode;
        std::vector<pt::Mode> fullScreenModes;
        int code;
        int modeAfter;
        bool fullScreenAfter;
    };
    // Each case is a start mode, the full-screen modes on offer and the box clicked. Box 45
    // switches to mode 1 when an 800x600 mode is offered, even at 16 bits. When none is offered
    // the mode becomes 2 and stays windowed. Box 44 goes back to mode 0.
    const Case cases[] = {
        {"to full screen", 0, {{800, 600, 32, 60}}, 45, 1, true},
        {"to full screen at 16 bits", 2, {{800, 600, 16, 60}}, 45, 1, true},
        {"full screen refused", 0, {{1024, 768, 32, 60}}, 45, 2, false},
        {"back to a window", 1, {{800, 600, 32, 60}}, 44, 0, false},
    };
    for (const Case& c : cases) {
        pt::SetFullScreenModes(c.fullScreenModes);
        options->screenMode = c.startMode;
        SetGraphicsMode(c.startMode, 800, 600, 32);
        for (int page : {1, 7}) {
            options->screenMode = c.startMode;
            // The mode and display are set again before each page, so page 7 starts from the same
            // place page 1 did.
            SetGraphicsMode(c.startMode, 800, 600, 32);
            optionsWindow->SetState(page, 1, 229, 200);
            EXPECT_EQ(Click(c.code), c.code) << c.what;
            EXPECT_EQ(options->screenMode, c.modeAfter) << c.what;
            EXPECT_EQ(pt::DisplayIsFullScreen(), c.fullScreenAfter) << c.what;
            // After the click the page is rebuilt to match the mode actually reached. The box
            // ticked only in mode 1 says nothing about the mode that was asked for.
            EXPECT_EQ(data->GetButton(44)->visible == 1, c.modeAfter == 1) << c.what << " page " << page;
            EXPECT_EQ(data->GetButton(45)->visible == 1, c.modeAfter != 1) << c.what << " page " << page;
            EXPECT_EQ(optionsWindow->state, page);
        }
    }
}

// ---- drawing --------------------------------------------------------------------------------

class MenuDrawTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_TRUE(plat::Graphics(800, 600, 0, 60, 0));
        // Letters for "hello": a greeting that draws leaves alpha 1 behind it.
        fonts[0] = std::make_shared<TFont>();
        for (const char* c : {"h", "e", "l", "o"})
            fonts[0]->letters->AddLast(CreateLetter(screens_test::Picture(10, 20), c, CreateDim(0, 0, 10, 20, 0, 1, 1, 0)));
        // The name row sits at y 185 and the hello row at (353, 164). Both use the same
        // four-letter font.
        optionsWindow->greetingName = CreateText("", CreateDim(0, 185, 0, 0, 0, 1, 1, 0), TObjectPtr(fonts[0]), 1, 0, 0, 0);
        optionsWindow->greetingHello =
            CreateText("hello", CreateDim(353, 164, 0, 0, 0, 1, 1, 0), TObjectPtr(fonts[0]), 1, 0, 0, 0);
    }
    void TearDown() override {
        fonts[0].reset();
        MenuTest::TearDown();
    }
    // The draws of one frame of the page at the given window alpha.
    std::vector<pt::DrawCall> Frame(int page, float windowAlpha) {
        optionsWindow->SetState(page, 1, 229, 200);
        optionsWindow->Update();
        optionsWindow->alpha = windowAlpha;
        optionsWindow->buttonsSetAlpha(windowAlpha);
        pt::ClearDrawCalls();
        optionsWindow->Draw();
        return pt::DrawCalls();
    }
    // Keeps the image draws of one picture, matched by pointer.
    static std::vector<pt::DrawCall> Of(const std::vector<pt::DrawCall>& calls, const plat::ImagePtr& img) {
        std::vector<pt::DrawCall> out;
        for (const auto& c : calls)
            if (c.kind == pt::DrawCall::IMAGE && c.image == img.get()) out.push_back(c);
        return out;
    }
};

// "hello" keeps the place it was made at, (353, 164), whatever the name
// under it: only the name is centred on x 400 (by the title screen).
TEST_F(MenuDrawTest, TheGreetingsHelloStaysAt353By164) {
    for (const std::string name : {"", "he", "hellohellohello"}) {
        SCOPED_TRACE("name \"" + name + "\"");
        optionsWindow->greetingName->text = name;
        // Centres the name on 400 the way the title screen does: 400 minus half its width.
        optionsWindow->greetingName->dim->x = 400.0f - optionsWindow->greetingName->Width() / 2.0f;
        const auto calls = Frame(0, 1.0f);
        float left = 800;
        int letters = 0;
        for (const auto& c : calls)
            if (c.kind == pt::DrawCall::IMAGE && c.y == 164.0f && c.image && c.image->width == 10) {
                left = std::min(left, c.x);
                ++letters;
            }
        // Letters of the name lie at y 185, so the five counted here are all from hello.
        ASSERT_EQ(letters, 5) << "the five letters of hello";
        EXPECT_EQ(left, 353.0f);
    }
}

// While the window fades in, the body and the buttons come up with it, but
// the greeting's letters ("hello" and the player's name) stand at full
// strength from the first frame.
TEST_F(MenuDrawTest, TheGreetingStandsAtFullStrengthWhileTheWindowFadesIn) {
    optionsWindow->greetingName->text = "hole";
    const struct {
        int page;
        int button;  // one of the page's buttons
    } pages[] = {{0, 61}, {9, 90}};
    for (const auto& p : pages) {
        SCOPED_TRACE("page " + std::to_string(p.page));
        optionsWindow->SetState(p.page, 1, 229, 200);
        int fadingFrames = 0;
        // The loop runs until the window reaches full alpha, or for 80 frames at most.
        for (int frame = 0; frame < 80 && optionsWindow->alpha < 1.0f; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            optionsWindow->Update();
            pt::ClearDrawCalls();
            optionsWindow->Draw();
            const auto calls = pt::DrawCalls();
            const TButtonPtr button = data->GetButton(p.button);
            ASSERT_TRUE(button && button->image);
            const auto buttonDraws = Of(calls, button->image);
            ASSERT_FALSE(buttonDraws.empty());
            // The button draws at the window alpha, capped at 1.
            EXPECT_NEAR(buttonDraws.front().alpha, std::min(optionsWindow->alpha, 1.0f), 0.01f);
            if (optionsWindow->alpha < 0.9f) ++fadingFrames;
            int letters = 0;
            for (const auto& c : calls)
                if (c.kind == pt::DrawCall::IMAGE && (c.y == 164.0f || c.y == 185.0f) && c.image &&
                    c.image->width == 10) {
                    ++letters;
                    EXPECT_EQ(c.alpha, 1.0f) << "a letter of the greeting at y " << c.y;
                }
            // Hello's five letters and the four of "hole" make 9, each drawn at alpha 1.
            EXPECT_EQ(letters, 9) << "hello and the name's four letters";
        }
        EXPECT_GT(fadingFrames, 10) << "the window faded in";
    }
}

// The tick count is int(volume x 10) with the stored float widened first:
// 0.7 as read from the options file lies just below it and shows 6, where
// the product in 32 bits would give exactly 7.
TEST_F(MenuDrawTest, VolumeBarsShowTruncatedTenthsAtFullStrength) {
    struct Case { float volume; int ticks; };
    for (const Case c : {Case{1.0f, 10}, Case{0.001f, 0}, Case{0.7f, 6}, Case{0.5f, 5}, Case{0.9f, 8},
                         Case{0.101f, 1}, Case{0.75f, 7}, Case{0.099999927f, 0}}) {
        options->musicVol = c.volume;
        options->soundVol = 1.0f;
        for (int page : {1, 7}) {
            // Drawn at window alpha 0.1, yet every tick must stand at about 1.
            const auto ticks = Of(Frame(page, 0.1f), optionsWindow->sliderTick);
            // Each music bar row lies one pixel above its minus button's y (300 on page 1, 213 on
            // page 7).
            const int musicY = page == 1 ? 299 : 212;
            int music = 0;
            for (const auto& t : ticks) {
                if (t.y != static_cast<float>(musicY)) continue;
                ++music;
                // The n-th tick sits at window x + 100 + 13n. The first is at 229 + 100 + 13 =
                // 342, and the rest follow 13 apart.
                EXPECT_EQ(t.x, 229 + 100 + 13 * music) << c.volume;
                EXPECT_GE(t.alpha, 0.99f) << "bars stand at full strength while the page fades in";
            }
            EXPECT_EQ(music, c.ticks) << "volume " << c.volume << " page " << page;
            // The sound bar is set to 1.0, so it always shows 10 ticks besides the music ones.
            EXPECT_EQ(static_cast<int>(ticks.size()) - music, 10) << "the sound bar at 1.0";
        }
    }
}

// A tap on a volume button, then the bar as the page draws it, on both bars
// and both pages: the 32-bit step and the truncated count together. One tap
// down from full shows 8 (0.9 lies just below), one up from the floor 1.
TEST_F(MenuDrawTest, EveryVolumeTapShowsTheBarOfItsStoredSum) {
    struct Case {
        float volume;
        bool up;
        int before, after;
    } cases[] = {{1.0f, false, 10, 8}, {1.0f, true, 10, 10}, {0.9f, true, 8, 10},  {0.7f, false, 6, 5},
                 {0.7f, true, 6, 8},   {0.5f, true, 5, 6},   {0.5f, false, 5, 4},  {0.101f, true, 1, 2},
                 {0.05f, false, 0, 0}, {0.001f, true, 0, 1}, {0.001f, false, 0, 0}};
    const auto barTicks = [this](int page, bool music) {
        mouse->fetchFor(TMouse::Phase::kShown);  // the next frame's sample: the tap was the last one's
        // The sound bar lies 60 pixels below the music bar.
        const int y = (page == 1 ? 299 : 212) + (music ? 0 : 60);
        int n = 0;
        for (const auto& t : Of(Frame(page, 1.0f), optionsWindow->sliderTick)) n += t.y == static_cast<float>(y);
        return n;
    };
    for (int page : {1, 7})
        for (bool music : {true, false})
            for (const Case& c : cases) {
                SCOPED_TRACE(::testing::Message() << "page " << page << (music ? " music " : " sound ") << c.volume
                                                  << (c.up ? " +" : " -"));
                // Both volumes start at 0.5, so the bar not tapped must show 5 before and after.
                options->musicVol = options->soundVol = 0.5f;
                (music ? options->musicVol : options->soundVol) = c.volume;
                EXPECT_EQ(barTicks(page, music), c.before);
                // Codes 40/41 step the music and 42/43 the sound, minus before plus.
                Click(music ? (c.up ? 41 : 40) : (c.up ? 43 : 42));
                EXPECT_EQ(barTicks(page, music), c.after);
                EXPECT_EQ(barTicks(page, !music), 5) << "the other bar stays";
            }
    // From full, one tap after another down to the floor and back: the bar
    // runs one tick below each tenth on the way down (none at about 0.1),
    // and on each tenth on the way up.
    options->musicVol = 1.0f;
    // Going down from 1.0: 0.899999976 shows 8 and so on, until 0.099999927 shows 0. The floor
    // then shows 0 again.
    for (int want : {8, 7, 6, 5, 4, 3, 2, 1, 0, 0}) {
        // The page is rebuilt before each tap, as Click needs a built page to hit.
        Frame(1, 1.0f);
        Click(40);
        EXPECT_EQ(barTicks(1, true), want);
    }
    // Going up from the floor: 0.101000004 shows 1, up to 0.901000082 showing 9. The ceiling of
    // 1.0 shows 10.
    for (int want = 1; want <= 10; ++want) {
        Frame(1, 1.0f);
        Click(41);
        EXPECT_EQ(barTicks(1, true), want);
    }
}

TEST_F(MenuDrawTest, EachPageDrawsItsBodyAndHeadings) {
    struct Pic {
        // A pointer to one ImagePtr member of the window, so a single table can name each picture
        // to look for.
        plat::ImagePtr TOptionsWindow::*field;
        float x, y;
    };
    struct Case {
        int page;
        std::vector<Pic> drawn;
        std::vector<plat::ImagePtr TOptionsWindow::*> absent;
    };
    using W = TOptionsWindow;
    // Pages 0, 9 and 10 draw the body at the window's y of 200. Pages 2, 4, 7 and 8 draw it at
    // 108. Page 6 draws the selector background instead.
    const Case cases[] = {
        {0, {{&W::greetingBlot, 400, 150}, {&W::bg, 229, 200}}, {&W::gamePaused, &W::areYouSure, &W::selectorBg}},
        {2, {{&W::bg, 229, 108}, {&W::gamePaused, 400, 190}}, {&W::greetingBlot, &W::areYouSure}},
        {8, {{&W::bg, 229, 108}, {&W::gamePaused, 400, 190}}, {&W::greetingBlot}},
        {4, {{&W::bg, 229, 108}}, {&W::greetingBlot, &W::gamePaused}},
        {7, {{&W::bg, 229, 108}}, {&W::greetingBlot, &W::gamePaused}},
        {6, {{&W::greetingBlot, 400, 150}, {&W::selectorBg, 144, 200}, {&W::listMark, 350, 380}}, {&W::bg}},
        {9, {{&W::greetingBlot, 400, 150}, {&W::bg, 229, 200}, {&W::areYouSure, 400, 310}}, {&W::gamePaused}},
        {10, {{&W::bg, 229, 200}, {&W::areYouSure, 400, 310}}, {&W::listMark}},
    };
    for (const Case& c : cases) {
        const auto calls = Frame(c.page, 0.25f);
        for (const Pic& p : c.drawn) {
            // Reads the named member from the live window, after Frame has built and drawn it.
            const auto got = Of(calls, (*optionsWindow).*p.field);
            ASSERT_EQ(got.size(), 1u) << "page " << c.page << " at " << p.x << "," << p.y;
            EXPECT_EQ(got[0].x, p.x) << "page " << c.page;
            EXPECT_EQ(got[0].y, p.y) << "page " << c.page;
        }
        for (auto field : c.absent) EXPECT_TRUE(Of(calls, (*optionsWindow).*field).empty()) << "page " << c.page;
    }
    // The body fades with the window; the heading of a question does not.
    const auto calls = Frame(9, 0.25f);
    // The body draws at the window alpha of 0.25.
    EXPECT_NEAR(Of(calls, optionsWindow->bg)[0].alpha, 0.25f, 0.01f);
    const auto blot = Of(calls, optionsWindow->greetingBlot)[0];
    EXPECT_NEAR(blot.alpha, 0.25f, 0.01f);
    // The blot is drawn at these fixed scales, separately from its alpha.
    EXPECT_FLOAT_EQ(blot.sx, 2.9921875f);
    EXPECT_FLOAT_EQ(blot.sy, 1.078125f);
    // The question heading stays at 1 while the body fades.
    EXPECT_EQ(Of(calls, optionsWindow->areYouSure)[0].alpha, 1.0f);
}

TEST_F(MenuDrawTest, TheSelectorPageDrawsTheListMarkTheCaptionAndTheMiniBoard) {
    int mode = 0, miniBoards = 0;
    const plat::ImagePtr caption = screens_test::Picture(200, 60);
    // The selector mode, caption and mini-board come through screensLinks. The lambdas let the
    // test choose the mode and count the mini-board draws.
    screensLinks.boardSelectorMode = [&] { return mode; };
    screensLinks.selectorCaption = [&] { return caption; };
    screensLinks.drawMiniBoard = [&] { ++miniBoards; };
    // Mode 0 puts the list mark at y 380. Modes 1 and 2 both put it at y 410.
    for (const auto& [m, y] : {std::pair{0, 380.0f}, {1, 410.0f}, {2, 410.0f}}) {
        mode = m;
        const auto calls = Frame(6, 0.5f);
        const auto mark = Of(calls, optionsWindow->listMark);
        ASSERT_EQ(mark.size(), 1u);
        EXPECT_EQ(mark[0].x, 350) << "mode " << m;
        EXPECT_EQ(mark[0].y, y) << "mode " << m;
        const auto cap = Of(calls, caption);
        ASSERT_EQ(cap.size(), 1u);
        EXPECT_EQ(cap[0].x, 199);
        EXPECT_EQ(cap[0].y, 440);
    }
    // One mini-board draw per frame, three frames in all.
    EXPECT_EQ(miniBoards, 3);
}

TEST_F(MenuDrawTest, HiddenButtonsAreNotDrawnAndButtonsFadeWithTheWindow) {
    // With no game running, page 3 hides its resume button, which uses caption slot 4.
    gameState = 0;
    const auto calls = Frame(3, 0.3f);
    EXPECT_TRUE(Of(calls, optionsWindow->captionImages[4]).empty()) << "the hidden resume button";
    const auto newGame = Of(calls, optionsWindow->captionImages[5]);
    ASSERT_EQ(newGame.size(), 1u);
    EXPECT_NEAR(newGame[0].alpha, 0.3f, 0.01f);
    EXPECT_EQ(newGame[0].y, 300 - 10);  // centred: the picture's top edge
    const auto page2 = Frame(2, 1.0f);
    // Page 2's quit button (caption slot 8) is hidden, so it is not drawn even at full alpha.
    EXPECT_TRUE(Of(page2, optionsWindow->captionImages[8]).empty()) << "the hidden quit button";
}

}  // namespace
