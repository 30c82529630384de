#include "story/tutorial.h"

#include "board/board.h"
#include "level/spheres.h"
#include "level/timer.h"
#include "pieces/rune.h"
#include "platform/image.h"
#include "ui/button_rect.h"
#include "ui/container.h"
#include "ui/poly_draw.h"

TTutorialPtr tutorial;

namespace {

TTutorial::MainPictures ReadMainPictures() {
    TTutorial::MainPictures p;
    p.page = plat::LoadImage("gfx/gui/tutorial.jpg", 0);
    p.play = plat::LoadImage("gfx/gui/tut-play2.png", -1);
    p.mouseHint = plat::LoadImage("gfx/gui/tutorial_mouse.png", -1);
    p.spheres[0] = plat::LoadImage("gfx/ring/k-14.png", -1);
    p.spheres[1] = plat::LoadImage("gfx/ring/k-05.png", -1);
    p.overlays[0] = plat::LoadImage("gfx/ring/s-14.png", -1);
    p.overlays[1] = plat::LoadImage("gfx/ring/s-05.png", -1);
    p.hints[0] = plat::LoadImage("gfx/gui/tutorial_keyb.png", -1);
    p.hints[1] = plat::LoadImage("gfx/gui/tutorial_mouse_1.png", -1);
    p.read = true;
    return p;
}

}  // namespace

void TTutorial::loadMainPictures() {
    mainPictures = ReadMainPictures();
    const MainPictures& p = mainPictures;
    // With them the game's own pictures the page draws beside, which a game
    // may never have drawn before its pause menu.
    const plat::ImagePtr shared[] = {data ? data->GetImage(5000) : nullptr,
                                     magicSphere ? magicSphere->panelImage : nullptr,
                                     magicSphere ? magicSphere->emptyBallImage : nullptr,
                                     timeManager ? timeManager->timerImage : nullptr};
    for (const plat::ImagePtr& img : {p.page, p.play, p.mouseHint, p.spheres[0], p.spheres[1], p.overlays[0],
                                      p.overlays[1], p.hints[0], p.hints[1]})
        plat::MakeImageTextures(img);
    for (const plat::ImagePtr& img : shared) plat::MakeImageTextures(img);
    // The page's runes are the large ones, which a game on small cells never drew.
    if (razod)
        for (const TRunePtr& rune : razod->runeList)
            if (rune) plat::MakeImageTextures(rune->image40);
    // Its spheres fill as polygons.
    plat::MakeImageTextures(PolygonAfterImage());
}

void TTutorial::loadGfx() {
    const MainPictures p = mainPictures.read ? mainPictures : ReadMainPictures();
    pageImage = p.page;
    playImage = p.play;
    mouseHintImage = p.mouseHint;
    sphereImages = p.spheres;
    sphereOverlayImages = p.overlays;
    hintImages = p.hints;
}

void TTutorial::loadGfx2() {
    pageImage = plat::LoadImage("gfx/gui/tutorial2boss.jpg", 0);
    // The Dusk Warden, the first of the quest: the page's demonstration fills
    // its cross with its own rune (colour 5), as the page's text says.
    sampleImage = plat::LoadImage("gfx/boss/b-04.png", -1);
    playImage = plat::LoadImage("gfx/gui/tut-play.png", -1);
}

void TTutorial::free() {
    pageImage.reset();
    playImage.reset();
    sampleImage.reset();
    mouseHintImage.reset();
    gaugeImage.reset();
    for (auto& image : sphereImages) image.reset();
    for (auto& image : sphereOverlayImages) image.reset();
    for (auto& image : hintImages) image.reset();
}

bool TTutorial::OverClose() {
    TButtonE close = HotArea(kCloseX, kCloseY, kCloseWidth, kCloseHeight);
    close.State();
    return close.hover != 0;
}

TCellSizeLoan::TCellSizeLoan() : board_(board) {
    kept_ = board_->cellSize;
    board_->cellSize = 40;
}

TCellSizeLoan::~TCellSizeLoan() { Restore(); }

void TCellSizeLoan::Restore() {
    if (!board_) return;
    board_->cellSize = kept_;
    board_.reset();
}
