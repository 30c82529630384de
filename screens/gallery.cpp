// The gallery: its slides and their cross-fade, the screen's loop, and the
// free puzzle of the picture shown.
//
// Index: helpers · slides (load, Start, steps, Update, Draw, finish) ·
//        the loop (show) · the free puzzle (playPuzzles)
#include "screens/gallery.h"

#include <algorithm>
#include <functional>

#include "core/globals.h"
#include "core/helpers.h"
#include "core/mouse.h"
#include "core/music.h"
#include "core/prefs.h"
#include "core/sound.h"
#include "platform/app.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/rng.h"
#include "profiles/profile_manager.h"
#include "screens/options_window.h"
#include "screens/screens_links.h"
#include "ui/button_image.h"
#include "ui/button_strip.h"
#include "ui/dim.h"
#include "ui/spark.h"

TGalleryPtr gallery;

namespace {

// ---- helpers ----------------------------------------------------------------------------------

void UpdateTitleMusic() {
    if (!screensLinks.titleMusicStream) return;
    if (auto stream = screensLinks.titleMusicStream()) stream->update();
}

void Click() { globalSnd->click(); }

// One soft spark under the cursor; the values are drawn in this order.
void CursorSpark() {
    const int x = mouse->x + plat::Rand(-2, 2);
    const int y = mouse->y + plat::Rand(-2, 2);
    const float size = static_cast<float>(plat::Rnd(0.2, 0.6));
    const int life = plat::Rand(20, 50);
    const int r = plat::Rand(150, 200);
    const int g = plat::Rand(100, 200);
    const int b = plat::Rand(100, 200);
    const TSparkPtr spark = TSpark::Create(sparkImages[0], x, y, size, life, r, g, b, 1, 0);
    const float vx = static_cast<float>(plat::Rnd(-0.5, 0.5));
    const float vy = static_cast<float>(plat::Rnd(-0.5, 0.5));
    if (spark) spark->setVelocity(vx, vy);
}

TDimPtr At(float x, float y) { return CreateDim(x, y, 0, 0, 0, 1, 1, 0); }

TPictureSource Arrow(int slot) {
    if (!optionsWindow->arrows[static_cast<size_t>(slot)]) return std::monostate{};
    return optionsWindow->arrows[static_cast<size_t>(slot)];
}

constexpr const char* kLettering = "gfx/fonts/galeria_11.png";
constexpr int kSlideFlags = plat::FILTEREDIMAGE | plat::MIPMAPPEDIMAGE;

// The strip buttons, each of two frames: normal 1, out 0.
struct Strip {
    int id;
    const char* picture;
    float x, y;
};
constexpr Strip kStrips[] = {{TGallery::kWallpaper, "gfx/fonts/galeria_03.png", 100, 500},
                             {TGallery::kPlayPuzzle, "gfx/fonts/galeria_05.png", 600, 497},
                             {TGallery::kBack, "gfx/fonts/galeria_07.png", 335, 571}};
constexpr int kStripFrames = 2;

// The size page's answers: columns and rows of the free puzzle.
struct PuzzleSize {
    int action, columns, rows;
};
constexpr PuzzleSize kPuzzleSizes[] = {{51, 6, 5}, {52, 8, 6}, {53, 8, 8}};
constexpr int kSizeBack = 54;

}  // namespace

// ---- slides -------------------------------------------------------------------------------------

int TGallery::loadGfx() {
    backgroundPixmap = LoadJPEG2000("gfx/title/galeria.jp2");
    // Made here, while the loading screen waits anyway: made at a visit's
    // start and first draw, it held the menu on screen lit for a good part
    // of a second, and the gallery then drops the presses made meanwhile.
    framePicture = backgroundPixmap ? plat::LoadImage(backgroundPixmap, -1) : nullptr;
    plat::MakeImageTextures(framePicture);
    for (size_t i = 0; i < stripSheets.size(); ++i) stripSheets[i] = plat::LoadPixmap(kStrips[i].picture);
    // The first visit's own pieces, while the loading screen waits anyway.
    while (MakeAheadStep("")) {
    }
    return 0;
}

bool TGallery::MakeAheadStep(const std::string& picture) {
    if (!picture.empty() && picture != aheadPicture_) {
        if (!aheadPicture_.empty()) plat::ForgetImageAhead(aheadPicture_, kSlideFlags);
        aheadPicture_ = picture;
    }
    struct Piece {
        std::string name;
        std::function<bool()> held;
        std::function<void()> make;
    };
    std::vector<Piece> pieces;
    pieces.push_back({kLettering, [] { return plat::ImageHeldAhead(kLettering); },
                      [] { plat::MakeImageAhead(kLettering); }});
    for (size_t i = 0; i < stripSheets.size(); ++i) {
        const plat::PixmapPtr sheet = stripSheets[i];
        if (!sheet) continue;
        // Cut as the button's factory cuts it.
        const int w = plat::PixmapWidth(sheet) / kStripFrames, h = plat::PixmapHeight(sheet);
        pieces.push_back({kStrips[i].picture, [=] { return plat::AnimImageHeldAhead(sheet, w, h, 0, kStripFrames); },
                          [=] { plat::MakeAnimImageAhead(sheet, w, h, 0, kStripFrames); }});
    }
    // The arrows are the menu window's, borrowed: textured here unless its
    // pages drew them first.
    for (size_t i = 0; optionsWindow && i < optionsWindow->arrows.size(); ++i) {
        const plat::ImagePtr arrow = optionsWindow->arrows[i];
        pieces.push_back({"arrow " + std::to_string(i), [arrow] { return plat::ImageTexturesMade(arrow); },
                          [arrow] { plat::MakeImageTextures(arrow); }});
    }
    if (!aheadPicture_.empty()) {
        // Decoded on one frame and textured on a later one: both on one
        // frame made the longest frame the menu had.
        const std::string path = aheadPicture_;
        pieces.push_back({path, [path] { return plat::ImageDecodedAhead(path, kSlideFlags); },
                          [path] { plat::DecodeImageAhead(path, kSlideFlags); }});
        pieces.push_back({path, [path] { return plat::ImageHeldAhead(path, kSlideFlags); },
                          [path] { plat::MakeImageAhead(path, kSlideFlags); }});
    }
    for (const Piece& piece : pieces) {
        if (std::find(aheadFailed_.begin(), aheadFailed_.end(), piece.name) != aheadFailed_.end() || piece.held())
            continue;
        piece.make();
        // An unreadable one is left to the visit, not read again each frame.
        if (!piece.held()) aheadFailed_.push_back(piece.name);
        return true;
    }
    return false;
}

std::string TGallery::FirstPicture() const {
    if (!profile) return std::string();
    const std::vector<std::string> stored = profile->GetList("revealedImages");
    return stored.empty() ? std::string() : stored.front();
}

int TGallery::loadSlide() {
    const size_t at = static_cast<size_t>(index - 1);
    const std::string path = index >= 1 && at < images->size() ? (*images)[at] : std::string();
    nextSlide = plat::LoadImage(path, plat::FILTEREDIMAGE | plat::MIPMAPPEDIMAGE);
    return 0;
}

int TGallery::Start(int reset) {
    if (framePicture) background = framePicture;
    else background = backgroundPixmap ? plat::LoadImage(backgroundPixmap, -1) : nullptr;
    titleImage = plat::LoadImage(kLettering, -1);
    aheadFailed_.clear();
    currentSlide = nullptr;
    nextSlide = nullptr;
    alpha = 0.0f;
    fade = 0.0f;
    index = reset != 0 ? 0 : index - 1;
    if (index < 0) index = 0;

    // Without a current profile the list is empty: the gallery shows an
    // empty window and every step does nothing.
    auto stored = std::make_shared<TRevealedList>(profile->GetList("revealedImages"));
    slides->revealedList = stored;
    images = stored;
    // The step is always taken here (no cross-fade runs yet); it also brings
    // an index left past a shorter list back to the first picture.
    if (!images->empty()) nextImage();
    else index = 0;  // no picture to stand on, whatever was held

    menu = std::make_shared<TMenu>();
    // The arrows sit on the plate the frame carries below its window.
    menu->AddItem(CreateImageButton(Arrow(0), At(365, kArrowY), kPrevious, 1.0f, kHoverEnlarge));
    menu->AddItem(CreateImageButton(Arrow(1), At(420, kArrowY), kNext, 1.0f, kHoverEnlarge));
    for (size_t i = 0; i < stripSheets.size(); ++i) {
        const Strip& strip = kStrips[i];
        const TPictureSource source = stripSheets[i] ? TPictureSource(stripSheets[i]) : std::string(strip.picture);
        menu->AddItem(CreateAnimButton(source, At(strip.x, strip.y), strip.id, kStripFrames, 1, 0, 1.0f, -1));
    }
    // The wallpaper needs a system this platform is not.
    if (VersionInfo->osVersion < 5) {
        if (const TButtonPtr wallpaper = menu->GetItem(kWallpaper)) wallpaper->visible = 0;
    }
    return 0;
}

int TGallery::StepTo(int newIndex) {
    index = newIndex;
    fade = 1.0f;
    loadSlide();
    return 0;
}

int TGallery::nextImage() {
    if (images->empty() || fade != 0.0f) return 0;
    const int count = static_cast<int>(images->size());
    return StepTo(index + 1 > count ? 1 : index + 1);
}

int TGallery::prevImage() {
    if (images->empty() || fade != 0.0f) return 0;
    const int count = static_cast<int>(images->size());
    return StepTo(index - 1 < 1 ? count : index - 1);
}

int TGallery::Update() {
    alpha += kFadeStep;
    if (alpha > 1.0f) alpha = 1.0f;
    fade -= kFadeStep;
    if (fade < 0.0f) fade = 0.0f;
    // An unreadable picture hands nothing over: the old one stays shown.
    if (fade == 0.0f && nextSlide) {
        currentSlide = nextSlide;
        nextSlide = nullptr;
    }
    return 0;
}

int TGallery::Draw() {
    plat::SetBlend(plat::ALPHABLEND);
    plat::SetColor(255, 255, 255);
    plat::SetScale(kSlideScale, kSlideScale);
    if (fade == 0.0f) {
        plat::SetAlpha(alpha);
        if (currentSlide) plat::DrawImage(currentSlide, kSlideX, kSlideY, 0);
    } else {
        plat::SetAlpha(fade);
        if (currentSlide) plat::DrawImage(currentSlide, kSlideX, kSlideY, 0);
        plat::SetAlpha(1.0f - fade);
        if (nextSlide) plat::DrawImage(nextSlide, kSlideX, kSlideY, 0);
    }
    // The frame over the slide: the slide shows only through its window.
    plat::SetTransform(0, 1, 1);
    plat::SetAlpha(1);
    if (background) plat::DrawImage(background, 0, 0, 0);
    if (titleImage) plat::DrawImage(titleImage, 347, 8, 0);
    plat::SetAlpha(1);
    plat::SetScale(1, 1);
    if (menu) menu->Draw(1.0f);
    return 0;
}

int TGallery::finish() {
    background = nullptr;
    menu = nullptr;
    currentSlide = nullptr;
    nextSlide = nullptr;
    return 0;
}

int TGallery::SetWallpaper() { return 0; }

// ---- the loop -------------------------------------------------------------------------------------

int TGallery::show() {
    Start(1);
    UpdateTitleMusic();
    bool leave = false;
    bool terminate = false;
    // The screen before is still what the player sees: a press made while
    // the gallery was built was aimed at it.
    mouse->fetchFor(TMouse::Phase::kOut);
    while (!leave && !terminate) {
        plat::Cls();
        Update();
        Draw();
        CursorSpark();
        TSpark::UpdateAll();
        mouse->Draw();
        plat::Flip(-1);
        // The sample right before the buttons test it: taken before the
        // frame was drawn, its press would be tested where the pointer went
        // during the frame, and a press on one button could click another.
        mouse->fetchFor(TMouse::Phase::kShown);
        switch (menu ? menu->State() : 0) {
            case kPrevious:
                Click();
                prevImage();
                break;
            case kNext:
                Click();
                nextImage();
                break;
            case kWallpaper: SetWallpaper(); break;
            case kPlayPuzzle:
                Click();
                // The sizes come up over the pictures: a double-click's
                // second press is not a size.
                mouse->leavePageOnPress();
                playPuzzles();
                mouse->flush();
                break;
            case kBack:
                Click();
                mouse->leavePageOnPress();
                leave = true;
                break;
            default:
                // The next visit's lettering and strips, a piece a frame
                // while nothing else is asked of this one.
                MakeAheadStep("");
                break;
        }
        if (plat::AppTerminate()) terminate = true;
        plat::PollSystem();
        UpdateTitleMusic();
    }
    if (terminate) plat::End();
    finish();
    optionsWindow->SetState(kMenuMain, 1, kMenuWindowX, kMenuWindowY);
    // After a free puzzle this is a new stream: the volume steps must reach
    // the song that plays.
    optionsWindow->musicStream = screensLinks.titleMusicStream ? screensLinks.titleMusicStream() : nullptr;
    plat::PollSystem();
    return 0;
}

// ---- the free puzzle ----------------------------------------------------------------------------

std::string TGallery::ShownPicture() const {
    const size_t at = static_cast<size_t>(index - 1);
    return images && at < images->size() ? (*images)[at] : std::string();
}

int TGallery::playPuzzles() {
    if (index == 0) return 0;
    optionsWindow->SetState(kMenuDifficulty, 1, kMenuWindowX, kMenuWindowY);
    const PuzzleSize* chosen = nullptr;
    bool terminate = false;
    // The picture is read for its puzzle after the page's first frame, while
    // the player chooses a size: read once the size is chosen, it held the
    // page on screen, lit, while the presses made meanwhile were dropped.
    bool readAhead = false;
    while (!chosen && !terminate) {
        mouse->fetchFor(TMouse::Phase::kShown);
        plat::Cls();
        // The gallery stays behind the window, buttons and all, still
        // cross-fading; only the page's buttons answer.
        Update();
        Draw();
        optionsWindow->Update();
        optionsWindow->Draw();
        mouse->Draw();
        const int action = optionsWindow->action;
        // Either way the page goes, for the pictures or for the puzzle.
        if (action == kSizeBack) {
            mouse->leavePageOnPress();
            return 0;
        }
        for (const PuzzleSize& size : kPuzzleSizes)
            if (size.action == action) chosen = &size;
        if (chosen) mouse->leavePageOnPress();
        plat::PollSystem();
        plat::Flip(-1);
        if (!readAhead && screensLinks.freePuzzlePictureAhead) screensLinks.freePuzzlePictureAhead(ShownPicture());
        // Then, a piece a frame, what the gallery is built of again after
        // the puzzle, at this picture; not once a size is chosen, when it
        // would hold up the puzzle's first frame.
        else if (!chosen) MakeAheadStep(ShownPicture());
        readAhead = true;
        if (plat::AppTerminate()) terminate = true;
        UpdateTitleMusic();
    }
    if (terminate) plat::End();

    optionsWindow->freeState();
    const std::string picture = ShownPicture();
    finish();
    // The free puzzle never restores the quest's saved puzzle.
    const int keptReadFromProfile = readFromProfile;
    readFromProfile = 0;
    if (screensLinks.stopTitleMusic) screensLinks.stopTitleMusic();
    if (screensLinks.playFreePuzzle) screensLinks.playFreePuzzle(chosen->columns, chosen->rows, kPuzzleSong, picture);
    readFromProfile = keptReadFromProfile;
    if (screensLinks.playTitleMusic) screensLinks.playTitleMusic();
    TSpark::destroyAll();
    Start(0);
    return 0;
}
