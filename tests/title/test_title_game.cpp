// The title's hiscore and credits shows in the real game, started headless
// from its own start-up: a show's first fade frame follows the menu's last
// frame with nothing slow done between them (and the same for the gallery,
// from the menu or a free puzzle, for the help page opened from a pause
// menu, a free puzzle, a board and its first hint), and a hiscore file
// holding a name of ten thousand letters still shows its tables and hears a
// close.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/mouse.h"
#include "main/startup.h"
#include "platform/work_count.h"
#include "board/board.h"
#include "level/points.h"
#include "level/timer.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_screen.h"
#include "puzzle/puzzle_manager.h"
#include "screens/options_window.h"
#include "screens/board_selector.h"
#include "screens/gallery.h"
#include "story/tutorial.h"
#include "title/hiscores.h"
#include "title/title_screen.h"
#include "ui/button_strip.h"
#include "button_aim.h"
#include "game_test_util.h"

namespace {

namespace pt = plat::testing;
using quill_test::ButtonAt;

enum class Loop { kOther, kMenu, kFade, kShowPage };

// The title loop that drew the frame just presented: the menu's frames and
// the title's fade-in are title_screen.cpp's; the shows' cross-fades and
// pages are title_pages.cpp's, the cross-fades all from one Flip call,
// which is the first a show presents.
struct Frames {
    std::string fadeSite;
    Loop Of(const std::string& site) {
        if (site.find("title/title_screen.cpp") != std::string::npos) return Loop::kMenu;
        if (site.find("title/title_pages.cpp") == std::string::npos) return Loop::kOther;
        if (fadeSite.empty()) fadeSite = site;
        return site == fadeSite ? Loop::kFade : Loop::kShowPage;
    }
};

// Which show's picture frame n drew (its draws carry the count of the
// flips before it).
std::string ShowDrawn(int n) {
    for (const pt::DrawCall& c : pt::DrawCalls()) {
        if (c.flip != n - 1 || !titleScreen) continue;
        if (c.image == titleScreen->creditsImage.get()) return "credits";
        if (c.image == titleScreen->hiscoresImage.get()) return "hiscores";
    }
    return "?";
}

constexpr int kHelpCode = 25;  // the pause menu's help button

// The platform's work since `at` was taken.
plat::WorkCounts WorkSince(const plat::WorkCounts& at) {
    const plat::WorkCounts now = plat::WorkDone();
    return {now.picturesDecoded - at.picturesDecoded, now.imagesMade - at.imagesMade,
            now.texturesMade - at.texturesMade, now.fontsRasterised - at.fontsRasterised,
            now.soundsOpened - at.soundsOpened};
}

bool MenuPage(int page) { return optionsWindow && optionsWindow->state == page; }
bool MenuReady() { return titleScreen && titleScreen->result == 0 && !(mouse && mouse->leaving()); }

// The first start's name page answered with a name, then `next` each frame.
class Script {
public:
    std::function<void(int flip, Loop loop)> next;
    void Install() {
        pt::OnFlip([this](int n) { Frame(n); });
    }
    void Frame(int n) {
        const Loop loop = frames.Of(pt::FlipSite());
        if (n > kCap) {
            capped = true;
            pt::RequestTerminate();
            return;
        }
        if (!named) {
            if (profileLoader && profileLoader->state == 5) {
                for (char c : std::string("ada")) pt::TypeChar(c);
                pressReturnAt = n + 3;
                named = true;
            }
            return;
        }
        if (n == pressReturnAt) pt::TapKey(plat::KEY_RETURN);
        if (n <= pressReturnAt + 3) return;
        next(n, loop);
    }
    Frames frames;
    bool capped = false;

private:
    static constexpr int kCap = 20000;
    bool named = false;
    int pressReturnAt = -1;
};

// A tap on the menu button: the pointer there, and the tap two frames on.
struct Tapper {
    int at = -1, x = 0, y = 0;
    bool Aim(int code, int n) {
        if (at >= 0 || !ButtonAt(code, x, y)) return false;
        pt::SetMouse(x, y);
        at = n + 2;
        return true;
    }
    bool Tap(int n) {
        if (at < 0 || n < at) return false;
        pt::ClickMouse(plat::MOUSE_LEFT);
        at = -1;
        return true;
    }
};

// A page's frames, told by the loop that presented them.
using PageIs = std::function<bool(const std::string& site, Loop loop)>;

// The real game from its first start, played by `player` each frame: the
// platform's work from the last present of page `from` to the first present
// of page `to` after it, for each of the first `changes` such changes; the
// game is closed at the last. The player also acts in the frame of each
// change (found then at the end of `frames`), and in none after the last.
struct PageGaps {
    PageIs from, to;
    std::function<void(int n, Loop loop)> player;
    size_t changes = 1;
    std::vector<plat::WorkCounts> work;
    std::vector<int> frames;

    void Run() {
        plat::WorkCounts atFrom;
        bool sawFrom = false;
        Script s;
        s.next = [&](int n, Loop loop) {
            if (work.size() >= changes) return;
            const std::string site = pt::FlipSite();
            if (sawFrom && to(site, loop)) {
                work.push_back(WorkSince(atFrom));
                frames.push_back(n);
                sawFrom = false;
                if (work.size() == changes) pt::RequestTerminate();
            } else if (from(site, loop)) {
                atFrom = plat::WorkDone();
                sawFrom = true;
            }
            player(n, loop);
        };
        s.Install();
        const int status = plat::RunGame(0, nullptr, [] { GameMain(); });
        EXPECT_FALSE(s.capped) << "stuck after " << work.size() << " of " << changes << " page changes";
        EXPECT_EQ(status, 0);
        ASSERT_EQ(work.size(), changes) << "a page change never came";
    }
};

// Each count of the platform's work as wanted.
void ExpectWork(const plat::WorkCounts& got, const plat::WorkCounts& want) {
    EXPECT_EQ(got.picturesDecoded, want.picturesDecoded) << "pictures decoded";
    EXPECT_EQ(got.imagesMade, want.imagesMade) << "images made";
    EXPECT_EQ(got.texturesMade, want.texturesMade) << "textures made";
    EXPECT_EQ(got.fontsRasterised, want.fontsRasterised) << "fonts rasterised";
    EXPECT_EQ(got.soundsOpened, want.soundsOpened) << "sounds opened";
}

bool In(const std::string& site, const char* file) { return site.find(file) != std::string::npos; }

// The pointer onto a gallery button, and the tap two frames on.
bool AimAtGallery(Tapper& tap, int id, int n) {
    int x = 0, y = 0;
    if (tap.at >= 0 || !gallery || !gallery->menu || !quill_test::CentreOf(gallery->menu->GetItem(id).get(), x, y))
        return false;
    pt::SetMouse(x, y);
    tap.at = n + 2;
    return true;
}

// On the menu: a picture revealed to the player, then the gallery opened.
void OpenTheGalleryWithAPicture(Tapper& tap, bool& revealed, int n) {
    if (!revealed) {
        profile->SetList("revealedImages", {"gfx/slides/slide-03.jpg"}, 0);
        revealed = true;
    }
    if (MenuPage(kMenuMain)) tap.Aim(14, n);
}

class TitleGame : public GameTest {};

TEST_F(TitleGame, NothingSlowIsDoneBetweenTheMenusLastFrameAndAShowsFirstFadeFrame) {
    std::vector<std::string> shows;
    // The shows in turn: the idle credits and hiscores, then the hiscores
    // and the credits from the options page's buttons.
    bool leftPage = false;
    Tapper tap;
    PageGaps g;
    g.changes = 4;
    g.from = [](const std::string&, Loop loop) { return loop == Loop::kMenu; };
    g.to = [](const std::string&, Loop loop) { return loop == Loop::kFade; };
    g.player = [&](int n, Loop loop) {
        if (!g.frames.empty() && g.frames.back() == n) {
            shows.push_back(ShowDrawn(n));
            leftPage = false;
        }
        const size_t step = g.work.size();
        // Each show is left by a tap on its page.
        if (loop == Loop::kShowPage && !leftPage) {
            pt::ClickMouse(plat::MOUSE_LEFT);
            leftPage = true;
            return;
        }
        if (loop != Loop::kMenu || !MenuReady() || tap.Tap(n)) return;
        // Steps 0 and 1 wait, pointer still, for the idle shows.
        if (step == 2 && MenuPage(kMenuMain)) tap.Aim(15, n);            // options
        else if (step == 2 && MenuPage(kMenuOptions)) tap.Aim(12, n);    // hiscores
        else if (step == 3 && MenuPage(kMenuOptions)) tap.Aim(13, n);    // credits
    };
    g.Run();

    const char* const kWhich[] = {"the first idle show", "the second idle show", "the hiscores button",
                                  "the credits button"};
    const char* const kShow[] = {"credits", "hiscores", "hiscores", "credits"};
    ASSERT_EQ(shows.size(), 4u);
    for (size_t i = 0; i < shows.size(); ++i) {
        SCOPED_TRACE(kWhich[i]);
        EXPECT_EQ(shows[i], kShow[i]);
        ExpectWork(g.work[i], {});
    }
}

// The gallery opened from the main page, by a player with no picture
// revealed yet: between the menu's last present and the gallery's first
// nothing is decoded, made or textured, neither the frame picture nor the
// visit's own lettering and button strips, which it takes made.
TEST_F(TitleGame, NothingOfTheGallerysFrameIsMadeBetweenTheMenusLastFrameAndTheGallerysFirst) {
    Tapper tap;
    PageGaps g;
    g.from = [](const std::string&, Loop loop) { return loop == Loop::kMenu; };
    g.to = [](const std::string& site, Loop) { return In(site, "screens/gallery.cpp"); };
    g.player = [&](int n, Loop loop) {
        if (loop != Loop::kMenu || !MenuReady() || tap.Tap(n)) return;
        if (MenuPage(kMenuMain)) tap.Aim(14, n);
    };
    g.Run();
    ASSERT_TRUE(gallery && gallery->menu && gallery->background);

    // The visit's own pieces, the lettering and the three strips, and the
    // arrows it borrows, all taken ready to draw.
    std::vector<plat::ImagePtr> pieces = {gallery->titleImage, optionsWindow->arrows[0], optionsWindow->arrows[1]};
    for (int id : {TGallery::kWallpaper, TGallery::kPlayPuzzle, TGallery::kBack})
        if (auto strip = std::dynamic_pointer_cast<TAnimButton>(gallery->menu->GetItem(id))) pieces.push_back(strip->image);
    ASSERT_EQ(pieces.size(), 6u);
    for (size_t i = 0; i < pieces.size(); ++i) {
        ASSERT_TRUE(pieces[i]) << "piece " << i;
        EXPECT_TRUE(plat::ImageTexturesMade(pieces[i])) << "piece " << i;
    }
    EXPECT_TRUE(plat::ImageTexturesMade(gallery->background));
    ExpectWork(g.work[0], {});
}

// The help page opened from the pause menu of an endless game: between the
// menu's last present and the page's first, the pictures the page draws are
// neither decoded nor made nor textured, its own or the game's beside them.
// Only the timer gauge's pictures are made, as the page takes each afresh
// from the level clock's pixels at its opening and at each of the gauge's
// steps, and the one shown is textured.
TEST_F(TitleGame, NothingOfTheHelpPageIsMadeBetweenThePauseMenusLastFrameAndThePagesFirst) {
    bool inGame = false;
    int boardFrames = 0;
    Tapper tap;
    PageGaps g;
    g.from = [](const std::string& site, Loop) { return In(site, "modes/pause_menu.cpp"); };
    g.to = [](const std::string& site, Loop) { return In(site, "story/tutorial_loops.cpp"); };
    g.player = [&](int n, Loop loop) {
        const std::string site = pt::FlipSite();
        if (In(site, "modes/pause_menu.cpp")) {
            if (!(mouse && mouse->leaving()) && !tap.Tap(n)) tap.Aim(kHelpCode, n);
            return;
        }
        // A few frames of play, then the pause menu by its key.
        if (In(site, "modes/board_modes.cpp")) {
            if (!inGame && ++boardFrames == 30) {
                pt::TapKey(plat::KEY_ESCAPE);
                inGame = true;
            }
            return;
        }
        if (loop != Loop::kMenu || !MenuReady() || tap.Tap(n)) return;
        if (MenuPage(kMenuMain)) tap.Aim(10, n);            // other modes
        else if (MenuPage(kMenuModes)) tap.Aim(63, n);      // endless
        else if (MenuPage(kMenuSelector)) tap.Aim(71, n);   // play
    };
    g.Run();
    ASSERT_TRUE(tutorial->gaugeImage);
    ExpectWork(g.work[0], {0, 1 + (29 - tutorial->gaugeFrame), 1, 0, 0});
}

// A free puzzle chosen on the gallery's size page, by a player with one
// picture revealed: between the page's last present and the puzzle's first
// only the chosen picture is cut to the chosen size, and only its pieces get
// textures: the picture was read while the size page showed. The board's
// backdrop, its frames and marks, its sounds and song are the same for
// every puzzle and were all made before.
TEST_F(TitleGame, OnlyTheChosenPicturesPiecesAreMadeBetweenTheSizePagesLastFrameAndTheFreePuzzlesFirst) {
    bool revealed = false, sized = false;
    Tapper tap;
    PageGaps g;
    g.from = [](const std::string& site, Loop) {
        return In(site, "screens/gallery.cpp") && MenuPage(kMenuDifficulty);
    };
    g.to = [](const std::string& site, Loop) { return In(site, "puzzle/"); };
    g.player = [&](int n, Loop loop) {
        const std::string site = pt::FlipSite();
        if (In(site, "puzzle/")) return;
        if (In(site, "screens/gallery.cpp")) {
            if (mouse->leaving() || tap.Tap(n)) return;
            if (MenuPage(kMenuDifficulty)) {
                if (!sized) sized = tap.Aim(51, n);  // six by five
                return;
            }
            if (!sized) AimAtGallery(tap, TGallery::kPlayPuzzle, n);
            return;
        }
        if (loop != Loop::kMenu || !MenuReady() || tap.Tap(n)) return;
        OpenTheGalleryWithAPicture(tap, revealed, n);
    };
    g.Run();
    ASSERT_TRUE(puzzle && puzzle->grid->picture);
    const plat::ImagePtr& pieces = puzzle->grid->picture;
    const int64_t piecesTextured =
        std::count_if(pieces->textures.begin(), pieces->textures.end(), [](unsigned t) { return t != 0; });
    // Not the chosen picture decoded, nor one beside it; no image or
    // texture beside the pieces'.
    ExpectWork(g.work[0], {0, 1, piecesTextured, 0, 0});
}

// A new quest's first board, through its story and help pages: between the
// board's last present and the first present of the hint that opens it,
// nothing of the hint is made. Its letters' textures were made while
// loading; made at the hint's first frame, they held the board on screen,
// lit, while the hint's fade-in then dropped the presses made meanwhile.
TEST_F(TitleGame, NothingOfTheHintIsMadeBetweenTheBoardsLastFrameAndTheHintsFirst) {
    std::vector<std::pair<std::string, bool>> pagesLeft = {{"story/story_player.cpp", false},
                                                           {"story/tutorial_loops.cpp", false}};
    int pageFrames = 0;
    Tapper tap;
    PageGaps g;
    g.from = [](const std::string& site, Loop) { return In(site, "modes/quest_loop.cpp"); };
    g.to = [](const std::string& site, Loop) { return In(site, "modes/popup_manager.cpp"); };
    g.player = [&](int n, Loop loop) {
        const std::string site = pt::FlipSite();
        if (In(site, "modes/popup_manager.cpp") || In(site, "modes/quest_loop.cpp")) return;
        // The story page and the help page, each left by one key once shown.
        for (auto& [page, left] : pagesLeft) {
            if (!In(site, page.c_str())) continue;
            if (!left && ++pageFrames == 30) {
                pt::TapKey(plat::KEY_ESCAPE);
                left = true;
                pageFrames = 0;
            }
            return;
        }
        if (loop != Loop::kMenu || !MenuReady() || tap.Tap(n)) return;
        if (MenuPage(kMenuMain)) tap.Aim(61, n);  // a new quest
    };
    g.Run();
    // No letters or pictures textured at the hint's first frame.
    ExpectWork(g.work[0], {});
}

// The textured frames of the pictures every board draws whatever its level:
// its frame's tiles, large and small, and the score panel's pictures.
int64_t SharedBoardPicturesTextured() {
    const auto textured = [](const plat::ImagePtr& img) {
        return img ? std::count_if(img->textures.begin(), img->textures.end(), [](unsigned t) { return t != 0; }) : 0;
    };
    int64_t n = 0;
    for (const TTileTable* table : {&board->leftRightTiles32, &board->topBottomTiles32, &board->cornerTiles32,
                                    &board->leftRightTiles40, &board->topBottomTiles40, &board->cornerTiles40})
        for (const auto& row : *table)
            for (const plat::ImagePtr& tile : row) n += textured(tile);
    for (const plat::ImagePtr& img : {points->cyfry1Font, points->cyfry2Font, points->levelFont, points->punktyImage,
                                      points->dechaImage, points->menuImage, points->menuHoverImage})
        n += textured(img);
    return n;
}

// An endless or time-attack game started from the selector's Play: between
// the selector's last present and the board's first, none of the pictures
// every board draws gets its texture, nothing is read or decoded, no song
// or font is opened, and only the pictures the game builds afresh for this
// board are made.
void ExpectNothingSharedMadeBeforeTheBoard(int modeButton) {
    int64_t sharedAtMenu = 0, sharedAtBoard = 0;
    Tapper tap;
    PageGaps g;
    g.from = [](const std::string&, Loop loop) { return loop == Loop::kMenu; };
    g.to = [](const std::string& site, Loop) { return In(site, "modes/board_modes.cpp"); };
    g.player = [&](int n, Loop loop) {
        if (!g.frames.empty() && g.frames.back() == n) {
            sharedAtBoard = SharedBoardPicturesTextured();
            return;
        }
        if (loop != Loop::kMenu) return;
        sharedAtMenu = SharedBoardPicturesTextured();
        if (!MenuReady() || tap.Tap(n)) return;
        if (MenuPage(kMenuMain)) tap.Aim(10, n);                // other modes
        else if (MenuPage(kMenuModes)) tap.Aim(modeButton, n);  // endless or time attack
        // Play, once the player has looked at the level's miniature.
        else if (MenuPage(kMenuSelector) && boardSelector->WorkAheadLeft() == 0) tap.Aim(71, n);
    };
    g.Run();
    EXPECT_EQ(sharedAtBoard - sharedAtMenu, 0) << "a shared picture textured in the gap";
    // The level's background, its spheres' pictures, its board picture's
    // decode and its song were all made while the selector showed: only the
    // board's own picture, cut to the level's outline, is made, and the time
    // attack's clock gauge, which the clock takes afresh from its pixels at
    // each of its steps; and their textures.
    ASSERT_TRUE(board->boardImage);
    std::vector<plat::ImagePtr> own = {board->boardImage};
    if (modeButton == 62) own.push_back(timeManager->gaugeImage);
    int64_t ownTextured = 0;
    for (const plat::ImagePtr& img : own) {
        ASSERT_TRUE(img);
        ownTextured += std::count_if(img->textures.begin(), img->textures.end(), [](unsigned t) { return t != 0; });
    }
    // No image or texture beside those of the board's and the clock's.
    ExpectWork(g.work[0], {0, static_cast<int64_t>(own.size()), ownTextured, 0, 0});
}

TEST_F(TitleGame, OnlyTheBoardsOwnPicturesAreMadeBetweenTheSelectorsLastFrameAndAnEndlessBoardsFirst) {
    ExpectNothingSharedMadeBeforeTheBoard(63);
}

TEST_F(TitleGame, OnlyTheBoardsOwnPicturesAreMadeBetweenTheSelectorsLastFrameAndATimeAttackBoardsFirst) {
    ExpectNothingSharedMadeBeforeTheBoard(62);
}

// The gallery opened from the main page, by a player with a picture
// revealed, and again at the end of a free puzzle of it: between the menu's
// last present, or the puzzle tally's, and the gallery's first, nothing is
// decoded, made or textured. The visit's lettering, strips and picture are
// taken made, done over the frames of the pages before; made at the
// gallery's opening, they held the old page on screen, lit, while the
// presses made meanwhile were dropped.
TEST_F(TitleGame, NothingIsMadeBetweenTheMenusOrAFreePuzzlesLastFrameAndTheGallerysFirst) {
    bool revealed = false, solved = false;
    int pageFrames = 0;
    Tapper tap;
    PageGaps g;
    g.changes = 2;
    g.from = [](const std::string& site, Loop loop) { return loop == Loop::kMenu || In(site, "puzzle/"); };
    g.to = [](const std::string& site, Loop) { return In(site, "screens/gallery.cpp"); };
    g.player = [&](int n, Loop loop) {
        const std::string site = pt::FlipSite();
        if (In(site, "puzzle/")) {
            // Solved a little after the intro, then the tally's count and
            // scroll each hurried by a tap.
            if (puzzle && puzzle->introPopups.empty() && ++pageFrames % 30 == 0) {
                if (!solved && In(site, "puzzle/puzzle_play.cpp")) {
                    for (int k = 0; k < static_cast<int>(puzzle->grid->pieces.size()); ++k) puzzle->RestorePiece(k, k);
                    solved = true;
                } else if (solved) {
                    pt::ClickMouse(plat::MOUSE_LEFT);
                }
            }
            return;
        }
        if (In(site, "screens/gallery.cpp")) {
            // The player looks at the picture, then at the sizes, before a tap.
            if (mouse->leaving() || tap.Tap(n) || tap.at >= 0 || solved || ++pageFrames < 30) return;
            pageFrames = 0;
            if (MenuPage(kMenuDifficulty)) tap.Aim(51, n);  // six by five
            else AimAtGallery(tap, TGallery::kPlayPuzzle, n);
            return;
        }
        if (loop != Loop::kMenu || !MenuReady() || tap.Tap(n)) return;
        OpenTheGalleryWithAPicture(tap, revealed, n);
    };
    g.Run();
    ASSERT_EQ(g.work.size(), 2u);
    ASSERT_TRUE(gallery && gallery->menu);
    EXPECT_EQ(gallery->ShownPicture(), "gfx/slides/slide-03.jpg");
    const char* const kWhich[] = {"from the menu", "from the free puzzle"};
    for (size_t i = 0; i < g.work.size(); ++i) {
        SCOPED_TRACE(kWhich[i]);
        ExpectWork(g.work[i], {});
    }
}

// A picture revealed while the menu rests: the gallery's slide, made ahead
// over the menu's frames, is decoded on one frame and textured on a later
// one, never both on one frame. Both at once made the longest frame the
// menu had.
TEST_F(TitleGame, TheMenuNeverDecodesAndTexturesTheGallerysSlideOnOneFrame) {
    bool revealed = false;
    int menuFrames = 0;
    plat::WorkCounts atLastFrame = plat::WorkDone();
    std::vector<plat::WorkCounts> perFrame;
    Script s;
    s.next = [&](int, Loop loop) {
        const plat::WorkCounts work = WorkSince(atLastFrame);
        atLastFrame = plat::WorkDone();
        if (loop != Loop::kMenu || !MenuReady() || !MenuPage(kMenuMain)) return;
        if (revealed) perFrame.push_back(work);
        if (!revealed) {
            profile->SetList("revealedImages", {"gfx/slides/slide-03.jpg"}, 0);
            revealed = true;
        } else if (++menuFrames == 20) {
            pt::RequestTerminate();
        }
    };
    s.Install();
    EXPECT_EQ(plat::RunGame(0, nullptr, [] { GameMain(); }), 0);
    EXPECT_FALSE(s.capped);
    ASSERT_EQ(perFrame.size(), 20u);

    int decodedOn = -1, texturedOn = -1;
    for (size_t i = 0; i < perFrame.size(); ++i) {
        SCOPED_TRACE("menu frame " + std::to_string(i));
        const plat::WorkCounts& w = perFrame[i];
        EXPECT_FALSE(w.picturesDecoded > 0 && w.texturesMade > 0) << w.picturesDecoded << " decoded, "
                                                                 << w.texturesMade << " textured";
        if (w.picturesDecoded > 0 && decodedOn < 0) decodedOn = static_cast<int>(i);
        if (w.texturesMade > 0 && texturedOn < 0) texturedOn = static_cast<int>(i);
    }
    // The slide was made ahead meanwhile, not left to the gallery.
    EXPECT_GE(decodedOn, 0) << "the slide was never decoded";
    EXPECT_GE(texturedOn, 0) << "the slide was never textured";
    EXPECT_TRUE(plat::ImageDecodedAhead("gfx/slides/slide-03.jpg", plat::FILTEREDIMAGE | plat::MIPMAPPEDIMAGE));
}

TEST_F(TitleGame, AHiscoreNameOfTenThousandLettersShowsItsTableAndACloseThereEndsTheGameInThatFrame) {
    // The quest's best entry, as a hand edit leaves it.
    std::filesystem::create_directories(Prefs() + "/data");
    {
        THiscores table;
        table.scores.push_back(TScore::Create(std::string(10000, 'q'), 999999, 0, kScoreQuest, "2026-12-14", "null"));
        std::ofstream(Prefs() + "/data/hiscores.dat", std::ios::binary) << table.RenderFile();
    }
    int closedAt = -1;
    Tapper tap;
    Script s;
    s.next = [&](int n, Loop loop) {
        if (closedAt >= 0) return;
        if (loop == Loop::kShowPage && ShowDrawn(n) == "hiscores") {
            pt::RequestTerminate();
            closedAt = n;
            return;
        }
        if (loop != Loop::kMenu || !MenuReady() || tap.Tap(n)) return;
        if (MenuPage(kMenuMain)) tap.Aim(15, n);
        else if (MenuPage(kMenuOptions)) tap.Aim(12, n);
    };
    s.Install();
    const int status = plat::RunGame(0, nullptr, [] { GameMain(); });
    EXPECT_FALSE(s.capped);
    EXPECT_EQ(status, 0);
    ASSERT_GE(closedAt, 0) << "the tables never showed";
    EXPECT_EQ(pt::FlipCount(), closedAt) << "the game ended in the frame of the close";
    // The entry stays whole in its file.
    std::ifstream in(Prefs() + "/data/hiscores.dat", std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(file.find(std::string(10000, 'q')), std::string::npos);
}

}  // namespace
