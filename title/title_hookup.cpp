/*
 * Fills the function tables that the title, the other screens, the game modes and the profile code
 * call through, with lambdas that forward to the shared global objects. Each lambda reads its
 * global pointer only when it is called, so this can run before those objects are made, but each
 * object must exist before its entry is first used. While a table entry is still empty, the title
 * skips that step.
 */
#include "title/title_hookup.h"

#include "modes/board_modes.h"
#include "modes/mode_links.h"
#include "profiles/profile_links.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_screen.h"
#include "screens/board_selector.h"
#include "screens/gallery.h"
#include "screens/options_window.h"
#include "screens/screens_links.h"
#include "title/hiscores.h"
#include "title/title_links.h"
#include "title/title_screen.h"

void InstallTitleLinks() {
    titleLinks.setMenuState = [](int state, int refade) {
        // Every page the title opens is placed at the same fixed menu position.
        optionsWindow->SetState(state, refade, kMenuWindowX, kMenuWindowY);
    };
    titleLinks.updateMenu = [] { optionsWindow->Update(); };
    titleLinks.drawMenu = [] { optionsWindow->Draw(); };
    // Cast to int because the title compares this value with its own int code table, where 0 means
    // no press.
    titleLinks.menuAction = [] { return static_cast<int>(optionsWindow->action); };
    titleLinks.menuState = [] { return optionsWindow->state; };
    titleLinks.setMenuAlpha = [](float alpha) { optionsWindow->alpha = alpha; };
    titleLinks.setMenuMusic = [](const TAudioStreamPtr& stream) { optionsWindow->musicStream = stream; };
    titleLinks.greetingName = [] { return optionsWindow->greetingName; };
    titleLinks.setSelectorFrame = [](const plat::ImagePtr& image) { optionsWindow->selectorBg = image; };
    titleLinks.loadLevelList = [](int listMode) { boardSelector->LoadList(listMode); };
    titleLinks.loadMiniBoard = [] { boardSelector->LoadMiniBoard(); };
    titleLinks.nextLevel = [] { boardSelector->nextLevel(); };
    titleLinks.prevLevel = [] { boardSelector->PrevLevel(); };
    titleLinks.selectedLevelName = [] { return boardSelector->SelectedLevelName(); };
    titleLinks.levelListMode = [] { return boardSelector->listMode; };
    titleLinks.showGallery = [] { gallery->show(); };
    // The title calls this once per menu frame, so the gallery's pieces get their textures made a
    // step at a time instead of all at once when it opens.
    titleLinks.readyGallery = [] { gallery->MakeAheadStep(gallery->FirstPicture()); };

    titleLinks.profileCount = [] { return profile->Count(); };
    titleLinks.currentProfileName = [] { return profile->CurrentName(); };
    titleLinks.profileNumber = [](const std::string& key) { return profile->GetNumber(key); };
    titleLinks.showProfileScreen = [](int startState) { profileLoader->show(startState); };
    // The title passes "" to resume a saved game and the selected level's name to start a new one.
    titleLinks.goTimeAtack = [](const std::string& levelFile) { return goTimeAtack(levelFile); };
    titleLinks.goEndless = [](const std::string& levelFile) { return goEndless(levelFile); };

    screensLinks.loadTitleGfx = [] { titleScreen->loadGfx(); };
    screensLinks.playTitleMusic = [] { titleScreen->playMusic(); };
    screensLinks.stopTitleMusic = [] { titleScreen->stopMusic(); };
    screensLinks.titleMusicStream = [] { return titleScreen->musicStream; };
    screensLinks.selectorCaption = [] { return titleScreen->selectorCaption; };

    // stopMusic clears musicOn and frees the stream, so the next playMusic starts the song from
    // its beginning.
    modeLinks.stopTitleMusic = [] { titleScreen->stopMusic(); };
    modeLinks.addHiscore = [](const std::string& name, int score, int gameId, int typeId, const std::string& date,
                              const std::string& helpVar) {
        hiscore->add(name, score, gameId, typeId, date, helpVar);
    };
    modeLinks.bestScore = [](int typeId, const std::string& helpVar) { return hiscore->GetBestScore(typeId, helpVar); };

    profileLinks.titleImage = [] { return titleScreen->titleImage; };
    profileLinks.updateTitleMusic = [] {
        // The stream is null after stopMusic, so it is checked before updating.
        if (titleScreen->musicStream) titleScreen->musicStream->update();
    };
}
