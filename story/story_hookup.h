// Start-up hook-up of the help pages with the pause menu.
#pragma once

// Fills modeLinks.showTutorial and showBossTutorial, and the loading
// screen's screensLinks.loadHelpPictures. The global `tutorial` is read when
// a link is used: with none made yet no page shows (0) and nothing is read.
void InstallStoryLinks();
