/*
 * Fills the loading screen's and game modes' links so they reach the help pages through the global
 * tutorial.
 */
#include "story/story_hookup.h"

#include "modes/mode_links.h"
#include "screens/screens_links.h"
#include "story/tutorial.h"

void InstallStoryLinks() {
    screensLinks.loadHelpPictures = [] {
        // Read when the link runs, so with no tutorial made yet nothing loads.
        if (tutorial) tutorial->loadMainPictures();
    };
    modeLinks.showTutorial = [](int fromMenu) { return tutorial->show(fromMenu); };
    modeLinks.showBossTutorial = [](int fromMenu) { return tutorial->show2(fromMenu); };
}
