// The gallery: a visit's slides and their cross-fade, its buttons, the loop
// that runs it from the main menu, and the free puzzle of the picture shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "core/music.h"
#include "platform/app.h"
#include "platform/graphics.h"
#include "gallery_test_util.h"

namespace {

namespace pt = plat::testing;
using List = std::vector<std::string>;

// Gallery fixture: it writes every picture file the gallery reads, including three slides told
// apart only by their sizes, then loads the gallery's graphics once. Each test therefore starts
// with the frame, caption and button strips ready and no notifications pending.
class Gallery : public GalleryWorld {
protected:
    void SetUp() override {
        GalleryWorld::SetUp();
        // The frame picture. The first test expects backgroundPixmap to be filled from this .png.
        WritePicture("gfx/title/galeria.png", 800, 600, 0xFF203040);
        WritePicture("gfx/fonts/galeria_11.png", 100, 40);
        for (const char* strip : {"gfx/fonts/galeria_03.png", "gfx/fonts/galeria_05.png", "gfx/fonts/galeria_07.png"})
            WritePicture(strip, 200, 30);  // two frames of 100 x 30
        // Three pictures told apart by their size.
        WritePicture("gfx/s1.png", 80, 60);
        WritePicture("gfx/s2.png", 40, 30);
        WritePicture("gfx/s3.png", 20, 16);
        // loadGfx reads the files just written, so it must come after them. Notifications are
        // cleared afterwards so that a test checking Notifications sees only what its own steps
        // produced.
        gallery->loadGfx();
        pt::ClearNotifications();
    }
    void TearDown() override {
        // The playFreePuzzle link of GalleryLoop creates a spark on each call. Destroying every
        // spark here keeps one test's sparks out of the next.
        TSpark::destroyAll();
        GalleryWorld::TearDown();
    }

public:
    // Makes a player whose revealed list is the given paths. Start takes the gallery's pictures
    // from that list, in that order.
    static void Player(const List& revealed) {
        MakePlayer();
        profile->SetList("revealedImages", revealed, 0);
    }
    // The path an image was loaded from, or "(none)" when the pointer is empty, so a missing slide
    // fails as readable text instead of dereferencing null.
    static std::string Source(const plat::ImagePtr& img) { return img ? img->source : "(none)"; }
    // Runs n frames of gallery logic with no drawing and no input.
    static void Updates(int n) {
        for (int i = 0; i < n; ++i) gallery->Update();
    }
    // The first visit's cross-fade from nothing to the first picture.
    static void StartSettled() {
        gallery->Start(1);
        Updates(51);
    }
};

// ---- slides ---------------------------------------------------------------------------------

TEST_F(Gallery, AVisitStartsOnTheFirstPictureFadingInFromNothing) {
    Player({"gfx/s1.png", "gfx/s2.png", "gfx/s3.png"});
    ASSERT_TRUE(gallery->backgroundPixmap) << "the .png beside the .jp2 name";
    // Start(1) uses a 1-based index: 1 is the first picture. The slide fades in from an empty
    // window, so there is a next slide but no current one, and alpha is 0.
    gallery->Start(1);
    EXPECT_EQ(gallery->index, 1);
    EXPECT_EQ(gallery->fade, 1.0f);
    EXPECT_EQ(gallery->alpha, 0.0f);
    EXPECT_FALSE(gallery->currentSlide);
    EXPECT_EQ(Source(gallery->nextSlide), "gfx/s1.png");
    EXPECT_TRUE(gallery->background && gallery->titleImage);
    EXPECT_EQ(gallery->nextSlide->flags, plat::FILTEREDIMAGE | plat::MIPMAPPEDIMAGE);

    // After 50 steps fade is still slightly above 0 and nothing has swapped. The 51st Update
    // clamps fade to 0, sets alpha to 1, moves the next slide into current and empties next.
    Updates(50);
    EXPECT_GT(gallery->fade, 0.0f) << "32-bit steps leave a remainder after 50";
    EXPECT_FALSE(gallery->currentSlide);
    gallery->Update();
    EXPECT_EQ(gallery->fade, 0.0f);
    EXPECT_EQ(gallery->alpha, 1.0f);
    EXPECT_EQ(Source(gallery->currentSlide), "gfx/s1.png");
    EXPECT_FALSE(gallery->nextSlide);
}

// One step of the slide list: count pictures, the 1-based index before the step, direction, and
// the index expected after. For example, {3, 3, true, 1} wraps from the last picture to the first,
// {3, 1, false, 3} wraps from the first to the last, and with one picture both directions stay on
// 1.
struct StepCase {
    int count;
    int from;
    bool next;
    int to;
};
const StepCase kSteps[] = {
    {3, 1, true, 2}, {3, 3, true, 1}, {3, 2, false, 1}, {3, 1, false, 3}, {1, 1, true, 1}, {1, 1, false, 1},
};

TEST_F(Gallery, StepsWrapBetweenTheLastAndTheFirstPictureAndLoadItAfresh) {
    const List all = {"gfx/s1.png", "gfx/s2.png", "gfx/s3.png"};
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(std::to_string(c.count) + (c.next ? " next from " : " previous from ") + std::to_string(c.from));
        *gallery->images = List(all.begin(), all.begin() + c.count);
        gallery->index = c.from;
        // Fade 0 means no cross-fade is running, which is the only state in which a step is taken
        // (see the next test).
        gallery->fade = 0.0f;
        const plat::ImagePtr shown = plat::LoadImage(all[static_cast<size_t>(c.from - 1)]);
        gallery->currentSlide = shown;
        c.next ? gallery->nextImage() : gallery->prevImage();
        EXPECT_EQ(gallery->index, c.to);
        EXPECT_EQ(gallery->fade, 1.0f);
        EXPECT_EQ(Source(gallery->nextSlide), all[static_cast<size_t>(c.to - 1)]);
        EXPECT_NE(gallery->nextSlide, shown) << "loaded from its file at every step";
    }
}

TEST_F(Gallery, AStepDuringACrossFadeIsDroppedNotQueued) {
    // Start leaves fade at 1, so the immediate nextImage is dropped. After 50 Updates fade is
    // still just above 0, so prev and next are dropped too, and none of them is remembered. Only
    // after the 51st Update does a step go from 1 to 2, with s1 current and s2 fading in.
    Player({"gfx/s1.png", "gfx/s2.png", "gfx/s3.png"});
    gallery->Start(1);
    gallery->nextImage();
    Updates(50);
    gallery->prevImage();
    gallery->nextImage();
    EXPECT_EQ(gallery->index, 1);
    gallery->Update();
    EXPECT_EQ(gallery->index, 1) << "nothing was queued";
    gallery->nextImage();
    EXPECT_EQ(gallery->index, 2);
    EXPECT_EQ(Source(gallery->currentSlide), "gfx/s1.png");
    EXPECT_EQ(Source(gallery->nextSlide), "gfx/s2.png");
}

TEST_F(Gallery, WithNoPictureTheWindowStaysEmptyAndStepsDoNothing) {
    // The same fixture runs both passes: first with no profile at all, then with a player whose
    // list is empty. In both, Start leaves index 0 and fade 0, and the arrows change nothing.
    for (bool player : {false, true}) {
        SCOPED_TRACE(player ? "a player without pictures" : "no player");
        if (player) MakePlayer();
        gallery->Start(1);
        EXPECT_EQ(gallery->index, 0);
        EXPECT_TRUE(gallery->images->empty());
        gallery->nextImage();
        gallery->prevImage();
        EXPECT_EQ(gallery->index, 0);
        EXPECT_EQ(gallery->fade, 0.0f);
        Updates(60);
        pt::ClearDrawCalls();
        gallery->Draw();
        for (const auto& d : pt::DrawCalls()) EXPECT_NE(d.sx, 0.7f) << "no picture in the window";
    }
}

// The window shows the picture and nothing else: no name, and no words in
// an empty frame. Around it the frame, the caption and the buttons, the
// arrows and the puzzle button included even with nothing to show.
TEST_F(Gallery, NothingButThePictureIsDrawnInTheWindow) {
    struct Case {
        const char* who;
        List revealed;
    };
    const Case kCases[] = {{"no player", {}}, {"a new player", {}}, {"the player with a picture", {"gfx/s1.png"}}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.who);
        // The cases run in order on one fixture. The second creates the player, and the third
        // reuses that profile to store its one picture.
        if (std::string(c.who) == "a new player") MakePlayer();
        if (!c.revealed.empty()) profile->SetList("revealedImages", c.revealed, 0);
        StartSettled();
        pt::ClearDrawCalls();
        gallery->Draw();
        std::vector<const plat::Image*> drawn;
        for (const auto& d : pt::DrawCalls()) drawn.push_back(d.image);
        std::vector<const plat::Image*> want;
        // Expected draw order: the current slide only when there is one, then the frame, the
        // caption, and the four buttons in the order previous, next, puzzle, back. Once settled
        // there is no next slide to draw.
        if (!c.revealed.empty()) want.push_back(gallery->currentSlide.get());
        want.push_back(gallery->background.get());
        want.push_back(gallery->titleImage.get());
        for (int id : {TGallery::kPrevious, TGallery::kNext, TGallery::kPlayPuzzle, TGallery::kBack})
            want.push_back(gallery->menu->GetItem(id)->image.get());
        EXPECT_EQ(drawn, want);
    }
}

TEST_F(Gallery, AnUnreadablePictureLeavesTheOldOneShown) {
    // The second path has no file. Stepping still moves the index to 2, but nextSlide stays empty,
    // so after the fade s1 remains current and is drawn first at full alpha, with no notification
    // raised.
    Player({"gfx/s1.png", "gfx/missing.png"});
    StartSettled();
    gallery->nextImage();
    EXPECT_EQ(gallery->index, 2);
    EXPECT_FALSE(gallery->nextSlide);
    Updates(51);
    EXPECT_EQ(gallery->index, 2);
    EXPECT_EQ(Source(gallery->currentSlide), "gfx/s1.png");
    pt::ClearDrawCalls();
    gallery->Draw();
    ASSERT_FALSE(pt::DrawCalls().empty());
    EXPECT_EQ(pt::DrawCalls()[0].image, gallery->currentSlide.get());
    EXPECT_EQ(pt::DrawCalls()[0].alpha, 1.0f);
    EXPECT_TRUE(pt::Notifications().empty()) << "nothing is reported";
}

// One restart: the stored list, the index held from the last visit, Start's argument and the index
// expected. Start(1) always goes to 1. Start(0) keeps a held index that is still inside the list
// and otherwise falls back to 1, for example held 3 against one stored picture gives 1. An empty
// list gives 0.
struct RestartCase {
    const char* what;
    List stored;
    int held;
    int reset;
    int want;
};
const RestartCase kRestarts[] = {
    {"reset: the first picture", {"gfx/s1.png", "gfx/s2.png", "gfx/s3.png"}, 3, 1, 1},
    {"back at the picture held", {"gfx/s1.png", "gfx/s2.png", "gfx/s3.png"}, 2, 0, 2},
    {"the last one held", {"gfx/s1.png", "gfx/s2.png", "gfx/s3.png"}, 3, 0, 3},
    {"held past a shorter list: the first", {"gfx/s1.png"}, 3, 0, 1},
    {"none held", {"gfx/s1.png", "gfx/s2.png"}, 0, 0, 1},
    {"no pictures", {}, 2, 0, 0},
};

TEST_F(Gallery, StartingAgainShowsThePictureHeldOrTheFirst) {
    MakePlayer();
    for (const RestartCase& c : kRestarts) {
        SCOPED_TRACE(c.what);
        profile->SetList("revealedImages", c.stored, 0);
        // These lines set up the state of an interrupted earlier visit: an index, a half-done fade
        // and a picture on screen. Start must throw away the old slide whatever it finds.
        gallery->index = c.held;
        gallery->fade = 0.5f;
        gallery->currentSlide = plat::LoadImage("gfx/s3.png");
        gallery->Start(c.reset);
        EXPECT_EQ(gallery->index, c.want);
        EXPECT_FALSE(gallery->currentSlide) << "fading in from an empty window";
        EXPECT_EQ(gallery->fade, c.want == 0 ? 0.0f : 1.0f);
        // want is 1-based, so the slide fading in is stored[want - 1]. The case with no pictures
        // expects no slide and a fade of 0.
        if (c.want != 0) { EXPECT_EQ(Source(gallery->nextSlide), c.stored[static_cast<size_t>(c.want - 1)]); }
    }
}

TEST_F(Gallery, DrawingCrossFadesThePicturesUnderTheFrame) {
    Player({"gfx/s1.png", "gfx/s2.png"});
    StartSettled();
    gallery->nextImage();
    // After settling, nextImage sets fade to 1. Ten Updates of 0.02 bring it to 0.8.
    Updates(10);  // fade 0.8
    pt::ClearDrawCalls();
    gallery->Draw();
    const auto& d = pt::DrawCalls();
    ASSERT_GE(d.size(), 4u);
    // The old slide is drawn at alpha = fade (0.8) and the new one at 1 - fade (0.2), both at
    // (120, 80), scaled 0.7 and alpha-blended, so the frame drawn next covers their edges.
    EXPECT_EQ(d[0].image, gallery->currentSlide.get());
    EXPECT_NEAR(d[0].alpha, 0.8f, 0.005f);
    EXPECT_EQ(d[1].image, gallery->nextSlide.get());
    EXPECT_NEAR(d[1].alpha, 0.2f, 0.005f);
    for (int i : {0, 1}) {
        EXPECT_EQ(d[static_cast<size_t>(i)].x, 120.0f);
        EXPECT_EQ(d[static_cast<size_t>(i)].y, 80.0f);
        EXPECT_EQ(d[static_cast<size_t>(i)].sx, 0.7f);
        EXPECT_EQ(d[static_cast<size_t>(i)].blend, plat::ALPHABLEND);
    }
    // The frame over the slides, then the caption, full size and strength.
    EXPECT_EQ(d[2].image, gallery->background.get());
    EXPECT_EQ(d[2].sx, 1.0f);
    EXPECT_EQ(d[2].alpha, 1.0f);
    EXPECT_EQ(d[3].image, gallery->titleImage.get());
    // The caption is drawn unscaled at (347, 8), over the frame.
    EXPECT_EQ(d[3].x, 347.0f);
    EXPECT_EQ(d[3].y, 8.0f);
}

TEST_F(Gallery, TheMenuHoldsFiveButtonsAndHidesTheWallpaperOnThisSystem) {
    Player({"gfx/s1.png"});
    // Start runs again for each osVersion because it decides at build time whether the wallpaper
    // button (id 4) shows: it shows only from 5 up. The ids stay 1, 2, 4, 5, 6 in every pass.
    for (int os : {0, 4, 5}) {
        SCOPED_TRACE(os);
        VersionInfo->osVersion = os;
        gallery->Start(1);
        ASSERT_TRUE(gallery->menu);
        std::vector<int> ids;
        for (const TButtonPtr& b : *gallery->menu->items) ids.push_back(b->id);
        EXPECT_EQ(ids, (std::vector<int>{1, 2, 4, 5, 6}));
        EXPECT_EQ(gallery->menu->GetItem(4)->visible, os >= 5 ? 1 : 0);
        // The arrows reuse the option window's two arrow images rather than images of the
        // gallery's own.
        EXPECT_EQ(gallery->menu->GetItem(1)->image, optionsWindow->arrows[0]);
        EXPECT_EQ(gallery->menu->GetItem(2)->image, optionsWindow->arrows[1]);
        EXPECT_EQ(gallery->menu->GetItem(6)->area->x, 335.0f);
        EXPECT_EQ(gallery->menu->GetItem(6)->area->width, 100.0f) << "one frame of the strip";
        // A press on the wallpaper button is reported only while it shows.
        pt::SetMouse(150, 510);
        pt::PressMouse(1);
        mouse->fetchFor(TMouse::Phase::kShown);
        EXPECT_EQ(gallery->menu->State(), os >= 5 ? 4 : 0);
        pt::ReleaseMouse(1);
    }
}

TEST_F(Gallery, FinishDropsTheVisitButKeepsThePlace) {
    // finish releases the frame, the menu and both slides. It keeps the caption, the pixmap, the
    // index, the fade and the list, which is what lets a later Start(0) return to the held
    // picture.
    Player({"gfx/s1.png", "gfx/s2.png"});
    StartSettled();
    gallery->nextImage();
    gallery->finish();
    EXPECT_FALSE(gallery->background || gallery->menu || gallery->currentSlide || gallery->nextSlide);
    EXPECT_TRUE(gallery->titleImage && gallery->backgroundPixmap);
    EXPECT_EQ(gallery->index, 2);
    EXPECT_EQ(gallery->fade, 1.0f);
    EXPECT_EQ(gallery->images->size(), 2u);
}

// ---- the loop ---------------------------------------------------------------------------------------

class GalleryLoop : public Gallery {
protected:
    // The loop fixture plays every sound at full volume, and slot 6 is the only sound given, so
    // each playing channel counted is one play of it. The title-music links log "stop title" and
    // "play title" into calls and swap titleStream. The puzzle link logs its arguments with
    // readFromProfile, leaves a spark and returns 0.
    void SetUp() override {
        Gallery::SetUp();
        options->soundVol = 1.0f;
        globalSnd->sounds[6] = screens_test::Tone();
        sparkImages[0] = plat::CreateImage(4, 4);
        titleStream = std::make_shared<TAudioStream>();
        screensLinks.titleMusicStream = [this] { return titleStream; };
        screensLinks.stopTitleMusic = [this] {
            calls.push_back("stop title");
            titleStream = nullptr;
        };
        screensLinks.playTitleMusic = [this] {
            calls.push_back("play title");
            titleStream = std::make_shared<TAudioStream>();
        };
        screensLinks.playFreePuzzle = [this](int columns, int rows, const std::string& music, const std::string& name) {
            calls.push_back("puzzle " + std::to_string(columns) + "x" + std::to_string(rows) + " " + music + " " +
                            name + " readFromProfile " + std::to_string(readFromProfile));
            // A puzzle leaves sparks behind.
            TSpark::Create(sparkImages[0], 10, 10, 1, 30, 255, 255, 255, 1, 0);
            return 0;
        };
        optionsWindow->musicStream = nullptr;
    }
    void TearDown() override {
        // The flip callback captures the test's locals, so it is removed before anything else is
        // torn down.
        pt::OnFlip(nullptr);
        Gallery::TearDown();
    }

public:
    // The script: on flip n, put the pointer on (x, y) and press or click.
    struct Act {
        int flip;
        int x, y;
        enum { Click, Press, Release, Terminate } what;
    };
    // The acts are copied into the callback, so the caller's vector may go away. On each flip,
    // every act scheduled for it moves the pointer and then acts, so several acts can share a
    // flip.
    void Script(std::vector<Act> acts) {
        pt::OnFlip([acts](int flip) {
            for (const Act& a : acts) {
                if (a.flip != flip) continue;
                pt::SetMouse(a.x, a.y);
                switch (a.what) {
                    case Act::Click: pt::ClickMouse(1); break;
                    case Act::Press: pt::PressMouse(1); break;
                    case Act::Release: pt::ReleaseMouse(1); break;
                    case Act::Terminate: pt::RequestTerminate(); break;
                }
            }
        });
    }
    // Where the window's button for that code stands, once its page is up.
    static void Centre(int code, int& x, int& y) {
        // When the button is missing, ASSERT leaves only this helper. x and y then keep the
        // caller's values (0, 0 at every call site) and the test has already failed.
        const TButtonPtr b = data->GetButton(code);
        ASSERT_TRUE(b) << code;
        x = static_cast<int>(b->area->Left() + b->area->width / 2);
        y = static_cast<int>(b->area->Top() + b->area->height / 2);
    }

    // The title stream now playing. The play link replaces it and the stop link clears it.
    std::shared_ptr<TAudioStream> titleStream;
    // Ordered log of link calls. The tests compare it whole.
    std::vector<std::string> calls;
};

// Next arrow (420, 502, 40 x 40 here), back strip (335, 571, 100 x 30), puzzle strip (600, 497).
constexpr int kNextX = 440, kNextY = 522, kBackX = 385, kBackY = 585, kPuzzleX = 650, kPuzzleY = 510;

TEST_F(GalleryLoop, ArrowsStepBackLeavesForTheMainMenuWithTheTitleSong) {
    Player({"gfx/s1.png", "gfx/s2.png", "gfx/s3.png"});
    optionsWindow->SetState(kMenuMain, 0, 229, 200);
    optionsWindow->alpha = 1.0f;
    // The click on flip 3 comes during the first fade, so its step is dropped but its sound still
    // plays. That makes three channels in all, with the flip-60 click and the Back press.
    Script({{3, kNextX, kNextY, Act::Click},    // during the first fade: dropped, still a click
            {60, kNextX, kNextY, Act::Click},   // to the second picture
            {70, kBackX, kBackY, Act::Press},
            {71, kBackX, kBackY, Act::Release}});
    EXPECT_EQ(gallery->show(), 0);
    EXPECT_EQ(gallery->index, 2);
    EXPECT_FALSE(gallery->menu) << "the visit is over";
    EXPECT_EQ(optionsWindow->state, kMenuMain);
    EXPECT_EQ(optionsWindow->alpha, 0.0f) << "the menu fades in again";
    // On leaving, the gallery gives the menu window the stream the titleMusicStream link returns.
    EXPECT_EQ(optionsWindow->musicStream, titleStream);
    EXPECT_EQ(pt::PlayingChannels(), 3) << "three clicks, the dropped step's too";
    EXPECT_TRUE(calls.empty());
}

// The arrow and the back strip each take a press made in the frame the
// pointer arrives on them once, whether it is a tap (0) or held for frames.
class GalleryPress : public GalleryLoop, public ::testing::WithParamInterface<int> {};

TEST_P(GalleryPress, AsThePointerArrivesActsOnce) {
    // 0 means a tap. Any other value is the number of frames between press and release, for
    // example press on flip 60 and release on 85.
    const int held = GetParam();
    Player({"gfx/s1.png", "gfx/s2.png", "gfx/s3.png"});
    std::vector<Act> acts;
    for (const auto& [flip, x, y] : {std::tuple{60, kNextX, kNextY}, std::tuple{120, kBackX, kBackY}}) {
        if (held == 0) {
            acts.push_back({flip, x, y, Act::Click});
        } else {
            acts.push_back({flip, x, y, Act::Press});
            acts.push_back({flip + held, x, y, Act::Release});
        }
    }
    Script(acts);
    EXPECT_EQ(gallery->show(), 0);
    // With a held press the loop can end before the scripted release, so the button is let go
    // here.
    pt::ReleaseMouse(1);
    // One step from 1 to 2 proves that a press held for 25 frames on the next arrow acted only on
    // the frame it arrived.
    EXPECT_EQ(gallery->index, 2) << "one step";
    EXPECT_EQ(pt::PlayingChannels(), 2) << "one click each";
}

INSTANTIATE_TEST_SUITE_P(TappedOrHeld, GalleryPress, ::testing::Values(0, 25));

// Back leaves for the menu, and the puzzle button, a size and the size
// page's Back each bring up another page where the press was: the press is
// spent, and a double-click's second press, 120 ms on, is dropped. An arrow
// steps the picture on the same page, where a quick second step is the
// cross-fade's to drop.
TEST_F(GalleryLoop, APressThatTurnsThePageIsSpentAndTheSecondOfADoubleClickDropped) {
    Player({"gfx/s1.png", "gfx/s2.png"});
    const struct {
        const char* name;
        int sizeCode;  // 0: the gallery's own button at (x, y)
        int x, y;
        bool turns;
    } cases[] = {
        {"Back", 0, kBackX, kBackY, true},
        {"the puzzle button", 0, kPuzzleX, kPuzzleY, true},
        {"a size", 51, 0, 0, true},
        {"the size page's Back", 54, 0, 0, true},
        {"the next arrow", 0, kNextX, kNextY, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Moving the clock on by kPageLeaveMs keeps this case's first press from counting as the
        // second click of the previous case's last one.
        pt::AdvanceTime(kPageLeaveMs);
        // flips counts this case's frames, and pressAt records the flip of the press under test.
        // spent and dropping are read on the frame after that press.
        int flips = 0, pressAt = -1;
        bool spent = false, dropping = false, sizePage = false;
        pt::OnFlip([&](int) {
            ++flips;
            if (flips > 2000) pt::RequestTerminate();  // a lost tap fails, not hangs
            // The gallery's own buttons are pressed at flip 60. The size cases instead click the
            // puzzle button at flip 60, which brings the size page up.
            if (pressAt < 0 && flips == 60 && c.sizeCode == 0) {
                pt::SetMouse(c.x, c.y);
                pt::ClickMouse(1);
                pressAt = flips;
            } else if (flips == 60) {
                pt::SetMouse(kPuzzleX, kPuzzleY);
                pt::ClickMouse(1);
            } else if (pressAt < 0 && c.sizeCode != 0 && optionsWindow->state == kMenuDifficulty &&
                       optionsWindow->alpha >= 1.0f) {
                sizePage = true;
                int x = 0, y = 0;
                Centre(c.sizeCode, x, y);
                pt::SetMouse(x, y);
                pt::ClickMouse(1);
                pressAt = flips;
            } else if (pressAt > 0 && flips == pressAt + 1) {
                // The frame after the press: leftHit 0 means the press was used up. leaving() is
                // expected only where the press turned the page.
                spent = mouse->leftHit == 0;
                dropping = mouse->leaving();
            } else if (pressAt > 0 && flips == pressAt + 40) {
                pt::SetMouse(kBackX, kBackY);
                pt::ClickMouse(1);
            } else if (pressAt > 0 && flips == pressAt + 60) {
                // The size page, if it is still up: its own Back.
                if (optionsWindow->state == kMenuDifficulty) {
                    int x = 0, y = 0;
                    Centre(54, x, y);
                    pt::SetMouse(x, y);
                    pt::ClickMouse(1);
                }
            } else if (pressAt > 0 && flips == pressAt + 100) {
                pt::SetMouse(kBackX, kBackY);
                pt::ClickMouse(1);
            }
        });
        EXPECT_EQ(gallery->show(), 0);
        pt::OnFlip(nullptr);
        ASSERT_GT(pressAt, 0);
        if (c.sizeCode != 0) {
            EXPECT_TRUE(sizePage);
        }
        // Back ends show() on the press's own frame, so pressAt + 1 never runs. The values are
        // instead read from the mouse as the menu finds it on its first frame.
        if (std::string(c.name) == "Back") {
            // The loop is over: what the menu's first frame finds.
            spent = mouse->leftHit == 0;
            dropping = mouse->leaving();
        }
        EXPECT_EQ(dropping, c.turns);
        if (c.turns) {
            EXPECT_TRUE(spent);
        }
    }
}

TEST_F(GalleryLoop, ACloseRequestEndsTheProgram) {
    Player({"gfx/s1.png"});
    Script({{5, 0, 0, Act::Terminate}});
    // A close request on flip 5 makes show() throw plat::EndRequested instead of returning.
    EXPECT_THROW(gallery->show(), plat::EndRequested);
}

// A new player's gallery shows its arrows and the puzzle button as any
// other; a tap or a held press on one plays the click and changes nothing:
// no step, no size page, no puzzle.
TEST_F(GalleryLoop, WithNoPictureEachButtonPlaysTheClickAndChangesNothing) {
    MakePlayer();
    const struct {
        const char* name;
        int id;
        int x, y;
        int held;  // frames between press and release; 0 a tap
    } kCases[] = {
        {"previous", TGallery::kPrevious, 385, kNextY, 0}, {"previous held", TGallery::kPrevious, 385, kNextY, 20},
        {"next", TGallery::kNext, kNextX, kNextY, 0},       {"next held", TGallery::kNext, kNextX, kNextY, 20},
        {"play puzzle", TGallery::kPlayPuzzle, kPuzzleX, kPuzzleY, 0},
        {"play puzzle held", TGallery::kPlayPuzzle, kPuzzleX, kPuzzleY, 20},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        pt::AdvanceTime(kPageLeaveMs);
        calls.clear();
        // Each case starts with the menu window on its main page, whatever the case before left.
        optionsWindow->state = kMenuMain;
        // Earlier cases' tones can still be playing for their full second, so only the increase is
        // counted.
        const int channelsBefore = pt::PlayingChannels();
        bool shown = false, drawn = false, sizePage = false, changed = false;
        std::vector<Act> acts;
        if (c.held == 0) {
            acts.push_back({5, c.x, c.y, Act::Click});
        } else {
            acts.push_back({5, c.x, c.y, Act::Press});
            acts.push_back({5 + c.held, c.x, c.y, Act::Release});
        }
        acts.push_back({60, kBackX, kBackY, Act::Press});
        acts.push_back({61, kBackX, kBackY, Act::Release});
        pt::ClearDrawCalls();
        int flip = 0;  // this visit's frames
        // The acts are copied in, and the flags are captured by reference so the checks after
        // show() see them.
        pt::OnFlip([&, acts](int) {
            ++flip;
            // By frame 4 the button must be visible and its image among the draws recorded since
            // ClearDrawCalls.
            if (flip == 4) {
                const TButtonPtr b = gallery->menu->GetItem(c.id);
                shown = b && b->visible == 1;
                for (const auto& d : pt::DrawCalls()) drawn = drawn || (b && d.image == b->image.get());
            }
            sizePage = sizePage || optionsWindow->state == kMenuDifficulty;
            // Any move of the index, any fade, or any slide queued would count as a step, and with
            // no pictures none may happen.
            changed = changed || gallery->index != 0 || gallery->fade != 0.0f || gallery->nextSlide;
            for (const Act& a : acts) {
                if (a.flip != flip) continue;
                pt::SetMouse(a.x, a.y);
                if (a.what == Act::Click) pt::ClickMouse(1);
                if (a.what == Act::Press) pt::PressMouse(1);
                if (a.what == Act::Release) pt::ReleaseMouse(1);
            }
        });
        EXPECT_EQ(gallery->show(), 0);
        pt::OnFlip(nullptr);
        EXPECT_TRUE(shown && drawn) << "the button shows";
        EXPECT_EQ(pt::PlayingChannels() - channelsBefore, 2) << "its click and Back's";
        EXPECT_FALSE(changed) << "no step";
        EXPECT_FALSE(sizePage);
        EXPECT_TRUE(calls.empty()) << "no puzzle";
        EXPECT_EQ(gallery->index, 0);
    }
}

// The arrows stand at (365, 502) and (420, 502), on the frame's plate under
// the window, whether or not there is a picture; the puzzle button and Back
// where they always stand.
TEST_F(Gallery, TheButtonsStandInTheirPlacesWithOrWithoutPictures) {
    MakePlayer();
    for (bool pictures : {false, true}) {
        SCOPED_TRACE(pictures ? "with a picture" : "a new player");
        // The second pass stores one picture on the same player, so only the pictures differ
        // between the passes.
        if (pictures) profile->SetList("revealedImages", {"gfx/s1.png"}, 0);
        StartSettled();
        pt::ClearDrawCalls();
        gallery->Draw();
        const struct {
            int id;
            float x, y;
        } kPlaces[] = {{TGallery::kPrevious, 365, 502}, {TGallery::kNext, 420, 502},
                       {TGallery::kPlayPuzzle, 600, 497}, {TGallery::kBack, 335, 571}};
        for (const auto& p : kPlaces) {
            SCOPED_TRACE(p.id);
            const TButtonPtr b = gallery->menu->GetItem(p.id);
            ASSERT_TRUE(b && b->image);
            EXPECT_EQ(b->visible, 1);
            int draws = 0;
            for (const auto& d : pt::DrawCalls())
                if (d.image == b->image.get()) {
                    ++draws;
                    EXPECT_EQ(d.x, p.x);
                    EXPECT_EQ(d.y, p.y);
                }
            EXPECT_EQ(draws, 1);
        }
    }
}

// One choice on the size page. Codes 51 to 53 ask for a puzzle size, and 54 is the page's Back.
struct SizeCase {
    int code;
    const char* puzzle;  // nullptr: back to the gallery, no puzzle
};
// Strings in the form the puzzle link logs: columns x rows, music, the picture's path, and
// readFromProfile as the puzzle saw it.
const SizeCase kSizes[] = {
    {51, "puzzle 6x5 sfx/velmora-puzzle.ogg gfx/s2.png readFromProfile 0"},
    {52, "puzzle 8x6 sfx/velmora-puzzle.ogg gfx/s2.png readFromProfile 0"},
    {53, "puzzle 8x8 sfx/velmora-puzzle.ogg gfx/s2.png readFromProfile 0"},
    {54, nullptr},
};

TEST_F(GalleryLoop, TheSizePageChoosesThePuzzleOfThePictureShown) {
    Player({"gfx/s1.png", "gfx/s2.png", "gfx/s3.png"});
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(c.code);
        // Each case is a visit of its own, not a double-click on the last.
        pt::AdvanceTime(kPageLeaveMs);
        calls.clear();
        TSpark::destroyAll();
        // The visit is moved to s2 and settled, so the puzzle must be of the picture shown and not
        // of the first one.
        StartSettled();
        gallery->nextImage();
        Updates(51);
        const TMenuPtr menuBefore = gallery->menu;
        readFromProfile = 1;  // a quest waits to be resumed
        bool clicked = false;
        pt::OnFlip([this, &c, &clicked](int) {
            // The page's button is clicked once, as soon as the size page is up and at least a
            // tenth faded in.
            if (clicked || optionsWindow->state != kMenuDifficulty || optionsWindow->alpha < 0.1f) return;
            int x = 0, y = 0;
            Centre(c.code, x, y);
            pt::SetMouse(x, y);
            pt::ClickMouse(1);
            clicked = true;
        });
        EXPECT_EQ(gallery->playPuzzles(), 0);
        pt::OnFlip(nullptr);
        EXPECT_EQ(readFromProfile, 1);
        EXPECT_EQ(gallery->index, 2);
        if (c.puzzle) {
            // The title song stops before the puzzle and restarts after it. Sparks are destroyed,
            // the menu is rebuilt, and the same picture fades in again from an empty window.
            EXPECT_EQ(calls, (List{"stop title", c.puzzle, "play title"}));
            EXPECT_EQ(TSpark::allDestroyed(), 1) << "no spark left by the puzzle";
            EXPECT_NE(gallery->menu, menuBefore) << "built again";
            EXPECT_FALSE(gallery->currentSlide);
            EXPECT_EQ(Source(gallery->nextSlide), "gfx/s2.png") << "the same picture fades in again";
            for (int code : {51, 52, 53, 54}) EXPECT_FALSE(data->GetButton(code)) << "the page's buttons are gone";
        } else {
            EXPECT_TRUE(calls.empty());
            // The page's Back returns to the gallery as it was, with s2 still current and no music
            // calls.
            EXPECT_EQ(gallery->menu, menuBefore) << "neither released nor rebuilt";
            EXPECT_EQ(Source(gallery->currentSlide), "gfx/s2.png");
        }
    }
}

// The size page keeps the whole gallery in sight behind the window: its
// picture and its buttons, drawn by the gallery as in its own loop, every
// frame, under the page. Only the page answers a press.
TEST_F(GalleryLoop, TheSizePageDrawsTheGalleryWithItsButtonsBehindIt) {
    Player({"gfx/s1.png", "gfx/s2.png"});
    StartSettled();
    const TMenuPtr menu = gallery->menu;
    std::vector<const plat::Image*> galleryButtons;
    for (int id : {TGallery::kPrevious, TGallery::kNext, TGallery::kPlayPuzzle, TGallery::kBack})
        galleryButtons.push_back(menu->GetItem(id)->image.get());
    int pageFrames = 0;
    bool clicked = false;
    pt::ClearDrawCalls();
    pt::OnFlip([&](int) {
        if (clicked || optionsWindow->state != kMenuDifficulty) return;
        ++pageFrames;
        if (pageFrames == 10) {
            // The gallery's own next arrow, under the page.
            pt::SetMouse(kNextX, kNextY);
            pt::ClickMouse(1);
        }
        // From the page's thirtieth frame its own Back is clicked, once.
        if (pageFrames < 30) return;
        int x = 0, y = 0;
        Centre(54, x, y);
        pt::SetMouse(x, y);
        pt::ClickMouse(1);
        clicked = true;
    });
    EXPECT_EQ(gallery->playPuzzles(), 0);
    pt::OnFlip(nullptr);
    ASSERT_TRUE(clicked) << "the page's own Back was there to click";
    EXPECT_EQ(gallery->index, 1) << "the gallery's arrow does not answer under the page";
    // Frame by frame: the slide, then the gallery's four buttons, then the
    // page's buttons over them.
    std::map<int, std::vector<const plat::Image*>> frames;
    // Image draws are grouped by flip. A frame whose first image is the current slide is one the
    // gallery drew under the page.
    for (const auto& d : pt::DrawCalls())
        if (d.kind == pt::DrawCall::IMAGE) frames[d.flip].push_back(d.image);
    int checked = 0;
    for (const auto& [flip, drawn] : frames) {
        if (drawn.empty() || drawn.front() != gallery->currentSlide.get()) continue;
        ++checked;
        size_t at = 0;
        for (const plat::Image* button : galleryButtons) {
            // Each search starts where the previous button was found, so the buttons must appear
            // in order. The window background must then come after all four.
            const auto it = std::find(drawn.begin() + static_cast<long>(at), drawn.end(), button);
            ASSERT_NE(it, drawn.end()) << "a gallery button missing on flip " << flip;
            at = static_cast<size_t>(it - drawn.begin());
        }
        EXPECT_NE(std::find(drawn.begin() + static_cast<long>(at), drawn.end(), optionsWindow->bg.get()), drawn.end())
            << "the window over the gallery on flip " << flip;
    }
    // The page's Back comes on its thirtieth frame, so at least 29 of the page's frames must have
    // the gallery drawn beneath.
    EXPECT_GE(checked, 29) << "every frame of the page";
}

TEST_F(GalleryLoop, ACloseRequestOnTheSizePageEndsTheProgram) {
    Player({"gfx/s1.png"});
    StartSettled();
    // The close request comes on flip 4, before any size is chosen, so playPuzzles throws and the
    // puzzle link is never called.
    Script({{4, 0, 0, Act::Terminate}});
    EXPECT_THROW(gallery->playPuzzles(), plat::EndRequested);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
