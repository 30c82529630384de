/*
 * Connects the global puzzle to the level, screens and profile code by filling their link function
 * objects with lambdas, so those modules reach the puzzle only through these links. The lambdas
 * read the global puzzle when called, not when installed, so it must exist before any link is
 * used.
 */
#include "puzzle/puzzle_hookup.h"

#include "level/level_links.h"
#include "profiles/profile_links.h"
#include "puzzle/puzzle_manager.h"
#include "screens/screens_links.h"

void InstallPuzzleLinks() {
    levelLinks.loadPuzzle = [](const std::string& fileName) { puzzle->Load(fileName); };
    screensLinks.loadPuzzleGfx = [] { puzzle->loadGfx(); };
    screensLinks.playFreePuzzle = [](int columns, int rows, const std::string& music, const std::string& imageName) {
        puzzle->width = columns;
        puzzle->height = rows;
        puzzle->music = music;
        return puzzle->show(0, imageName, 1);
    };
    screensLinks.freePuzzlePictureAhead = [](const std::string& imageName) { puzzle->PictureAhead(imageName); };
    profileLinks.puzzleState = [] {
        TPuzzleSnapshot s;
        // While orderUnplayed is set, the snapshot has no slots, so a fresh puzzle saves no order
        // and LoadPuzzles leaves its pieces where they stand.
        if (!puzzle->orderUnplayed)
            for (const TPuzzleButtonPtr& p : puzzle->grid->pieces) s.slots.push_back(p->slot);
        s.startTime = puzzle->startTime;
        s.clicks = puzzle->clicks;
        return s;
    };
    profileLinks.puzzlePieceCount = [] { return static_cast<int>(puzzle->grid->pieces.size()); };
    profileLinks.placePuzzlePiece = [](int k, int slot) { puzzle->RestorePiece(k, slot); };
    // The hint count belongs to a player, whatever name they go by: a
    // later profile of a deleted player's name starts at none.
    profileLinks.playerMoved = [](const std::string& from, const std::optional<std::string>& to) {
        // A moved player's hint count follows the new name; a deletion (no name) leaves the count
        // owned by "".
        if (puzzle->hintsPlayer == from) puzzle->hintsPlayer = to.value_or("");
    };
    profileLinks.setPuzzleClock = [](int startTime, int clicks) {
        puzzle->startTime = startTime;
        puzzle->clicks = clicks;
    };
}
