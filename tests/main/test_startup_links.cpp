// After the real start-up every entry of every link table between the
// subsystems is filled: no step of the game is skipped for want of its owner.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/board_rules.h"
#include "config/bca_writer.h"
#include "core/delta_time.h"
#include "core/globals.h"
#include "core/options.h"
#include "level/level_links.h"
#include "level/spheres.h"
#include "main/startup.h"
#include "modes/mode_links.h"
#include "profiles/profile_links.h"
#include "profiles/profile_manager.h"
#include "screens/screens_links.h"
#include "title/title_links.h"
#include "game_test_util.h"

namespace {

// One table entry, as its dotted name and whether its std::function held a target when the list
// was built; the flag is a snapshot, so a list taken before start-up reports every entry as empty.
struct Entry {
    const char* name;
    bool filled;
};

// Every table holds std::function entries only; its size tells how many, so
// an entry added later and missing from the lists below fails the count.
template <class Links>
size_t EntryCount() {
    // Compilation stops if a table holds a member whose size does not divide evenly into
    // std::function slots; otherwise the division counts the entries, e.g. 160 bytes over a
    // 32-byte std::function gives 5.
    static_assert(sizeof(Links) % sizeof(std::function<void()>) == 0);
    return sizeof(Links) / sizeof(std::function<void()>);
}

// Stringizing both arguments gives names such as "playLinks.castSpell", and the cast to bool is
// true only when the std::function holds a target.
#define E(table, entry) Entry{#table "." #entry, static_cast<bool>(table.entry)}

// Each list reads the global table as it is at the moment of the call, so these functions are
// called again after each start-up or installer run rather than cached.
std::vector<Entry> PlayEntries() {
    return {E(playLinks, castSpell), E(playLinks, spellActive), E(playLinks, addSpell), E(playLinks, spellCaption),
            E(playLinks, spellAt)};
}
std::vector<Entry> LevelEntries() {
    return {E(levelLinks, addRevealedImage), E(levelLinks, preparePopups), E(levelLinks, loadPuzzle),
            E(levelLinks, loadRingGame), E(levelLinks, toSphere)};
}
std::vector<Entry> SphereEntries() { return {E(sphereLinks, ringEmiter)}; }
std::vector<Entry> OptionsEntries() {
    return {E(optionsLinks, profileCount), E(optionsLinks, selectProfile), E(optionsLinks, currentProfileName),
            E(optionsLinks, currentLevel), E(optionsLinks, saveGame)};
}
std::vector<Entry> ProfileEntries() {
    return {E(profileLinks, revealedImages), E(profileLinks, setRevealedImages), E(profileLinks, puzzleState),
            E(profileLinks, puzzlePieceCount), E(profileLinks, placePuzzlePiece), E(profileLinks, setPuzzleClock), E(profileLinks, playerMoved),
            E(profileLinks, titleImage), E(profileLinks, panelImage), E(profileLinks, highlightImage),
            E(profileLinks, updateTitleMusic)};
}
std::vector<Entry> TitleEntries() {
    return {E(titleLinks, setMenuState), E(titleLinks, updateMenu), E(titleLinks, drawMenu),
            E(titleLinks, menuAction), E(titleLinks, menuState), E(titleLinks, setMenuAlpha),
            E(titleLinks, setMenuMusic), E(titleLinks, greetingName), E(titleLinks, setSelectorFrame),
            E(titleLinks, loadLevelList), E(titleLinks, loadMiniBoard), E(titleLinks, nextLevel),
            E(titleLinks, prevLevel), E(titleLinks, selectedLevelName), E(titleLinks, levelListMode),
            E(titleLinks, profileCount), E(titleLinks, currentProfileName), E(titleLinks, profileNumber),
            E(titleLinks, showProfileScreen), E(titleLinks, showGallery), E(titleLinks, readyGallery),
            E(titleLinks, goTimeAtack), E(titleLinks, goEndless)};
}
std::vector<Entry> ScreensEntries() {
    return {E(screensLinks, loadPuzzleGfx), E(screensLinks, loadGalleryGfx), E(screensLinks, loadTitleGfx),
            E(screensLinks, loadProfileScreen), E(screensLinks, loadMap), E(screensLinks, loadSpells),
            E(screensLinks, loadRingGameGfx), E(screensLinks, loadPopups), E(screensLinks, loadHelpPictures),
            E(screensLinks, playTitleMusic),
            E(screensLinks, stopTitleMusic), E(screensLinks, titleMusicStream), E(screensLinks, selectorCaption),
            E(screensLinks, boardSelectorMode), E(screensLinks, drawMiniBoard), E(screensLinks, playFreePuzzle),
            E(screensLinks, freePuzzlePictureAhead)};
}
std::vector<Entry> ModeEntries() {
    return {E(modeLinks, getNumber), E(modeLinks, getString), E(modeLinks, setNumber), E(modeLinks, setString),
            E(modeLinks, profileName), E(modeLinks, saveGame), E(modeLinks, loadGame),
            E(modeLinks, loadQuestStats), E(modeLinks, addHiscore), E(modeLinks, bestScore),
            E(modeLinks, addSelectorLevel), E(modeLinks, copyRingSpells), E(modeLinks, stopTitleMusic),
            E(modeLinks, showTutorial), E(modeLinks, showBossTutorial), E(modeLinks, menuSetState),
            E(modeLinks, menuUpdate), E(modeLinks, menuDraw), E(modeLinks, menuState), E(modeLinks, menuFreeState),
            E(modeLinks, menuAttach)};
}

std::vector<Entry> MainLoopEntries() {
    return {E(mainLoopScreens, title), E(mainLoopScreens, story), E(mainLoopScreens, tutorial),
            E(mainLoopScreens, bossTutorial), E(mainLoopScreens, boardLevel), E(mainLoopScreens, puzzleLevel),
            E(mainLoopScreens, ringLevel), E(mainLoopScreens, map)};
}

#undef E

// Concatenates the lists in a fixed order; the table prefix keeps names distinct across tables,
// which the owner map in the second test relies on.
std::vector<Entry> AllEntries() {
    std::vector<Entry> all;
    for (auto list : {PlayEntries, LevelEntries, SphereEntries, OptionsEntries, ProfileEntries, TitleEntries,
                      ScreensEntries, ModeEntries, MainLoopEntries}) {
        const std::vector<Entry> entries = list();
        all.insert(all.end(), entries.begin(), entries.end());
    }
    return all;
}

// Assigning default-constructed tables empties every entry, so links installed by one test cannot
// make another test pass through these shared globals.
void ClearAllLinks() {
    playLinks = TPlayLinks{};
    levelLinks = TLevelLinks{};
    sphereLinks = TSphereLinks{};
    optionsLinks = TOptionsLinks{};
    profileLinks = TProfileLinks{};
    titleLinks = TTitleLinks{};
    screensLinks = TScreensLinks{};
    modeLinks = TModeLinks{};
    mainLoopScreens = TMainLoopScreens{};
}

using StartupLinks = GameTest;

// Empties the tables, runs the real start-up inside the platform loop, then checks each table
// against its declared size and each entry for a target.
TEST_F(StartupLinks, EveryEntryOfEveryTableIsFilledAfterTheRealStartUp) {
    ClearAllLinks();
    // With no arguments, the callback creates the globals and then starts up, in that order,
    // inside the game loop; the loop's return value is the exit status checked next.
    const int status = plat::RunGame(0, nullptr, [] {
        CreateGlobals();
        StartUp();
    });
    EXPECT_EQ(status, 0);
    // Any message shown to the player during a normal start counts as a failure and is printed in
    // full.
    for (const std::string& n : plat::testing::Notifications()) ADD_FAILURE() << "message: " << n;

    struct Table {
        const char* name;
        std::vector<Entry> entries;
        size_t declared;
    };
    // Built only after RunGame returns, so each filled flag reflects the tables as start-up left
    // them.
    const Table tables[] = {
        {"playLinks", PlayEntries(), EntryCount<TPlayLinks>()},
        {"levelLinks", LevelEntries(), EntryCount<TLevelLinks>()},
        {"sphereLinks", SphereEntries(), EntryCount<TSphereLinks>()},
        {"optionsLinks", OptionsEntries(), EntryCount<TOptionsLinks>()},
        {"profileLinks", ProfileEntries(), EntryCount<TProfileLinks>()},
        {"titleLinks", TitleEntries(), EntryCount<TTitleLinks>()},
        {"screensLinks", ScreensEntries(), EntryCount<TScreensLinks>()},
        {"modeLinks", ModeEntries(), EntryCount<TModeLinks>()},
        {"mainLoopScreens", MainLoopEntries(), EntryCount<TMainLoopScreens>()},
    };
    for (const Table& t : tables) {
        // A size mismatch means the table's struct gained or lost an entry that the matching list
        // above does not name.
        EXPECT_EQ(t.entries.size(), t.declared) << t.name << ": an entry is missing from this test's list";
        for (const Entry& e : t.entries) EXPECT_TRUE(e.filled) << e.name << " is empty after start-up";
    }

    // A first start: the preferences folder, the default hiscores and
    // options, no profile, no quest, and the frame timer made last.
    const std::string prefs = Prefs();
    EXPECT_TRUE(std::filesystem::is_directory(prefs + "/profiles"));
    EXPECT_TRUE(std::filesystem::exists(prefs + "/data/hiscores.dat"));
    EXPECT_TRUE(std::filesystem::exists(prefs + "/data/options.tsc"));
    // ASSERT rather than EXPECT, because the next line dereferences profile.
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->Count(), 0);
    EXPECT_EQ(gameState, 0);
    EXPECT_TRUE(deltaTime);
    ClearAllLinks();
}

// Each installer run alone on empty tables: an entry filled by two of them
// would be set twice at start-up, the later one silently winning.
TEST_F(StartupLinks, EachEntryIsFilledByExactlyOneInstaller) {
    // Maps each entry name to the first installer seen filling it.
    std::map<std::string, std::string> ownerOf;
    for (const TLinkInstaller& installer : LinkInstallers()) {
        ClearAllLinks();
        // Run on freshly emptied tables, so every entry filled afterwards was filled by this
        // installer alone.
        installer.install();
        int filled = 0;
        for (const Entry& e : AllEntries()) {
            if (!e.filled) continue;
            ++filled;
            // emplace leaves an existing key untouched and returns fresh as false; it then points
            // at the earlier owner, which the message names.
            const auto [it, fresh] = ownerOf.emplace(e.name, installer.name);
            EXPECT_TRUE(fresh) << e.name << " is filled by " << it->second << " and again by " << installer.name;
        }
        // An installer that fills no entry in any table is reported as well.
        EXPECT_GT(filled, 0) << installer.name << " fills nothing";
    }
    // Duplicate owners were caught above, so a count of 0 here means no installer fills the entry
    // at all.
    for (const Entry& e : AllEntries()) EXPECT_EQ(ownerOf.count(e.name), 1u) << e.name << " has no installer";
    ClearAllLinks();
}

// Start-up runs in a copy of the game folder whose data folder holds only an incomplete block
// catalogue; it must report the file and the missing key in one message and end the game with
// status 0.
TEST_F(StartupLinks, AMissingDataKeyIsNamedWithItsFileAndTheGameEndsInOrder) {
    // The game folder again, with a block catalogue that lacks a block's size.
    namespace fs = std::filesystem;
    const fs::path game = fs::current_path();
    // A scratch copy rebuilt from scratch, so files left by an earlier run cannot change what
    // start-up finds.
    const fs::path mirror = quill_test::ScratchDir() + "incomplete-data";
    fs::remove_all(mirror);
    fs::create_directories(mirror / "data");
    // Everything except data is linked rather than copied, so the real game files are reused while
    // data alone is replaced.
    for (const auto& entry : fs::directory_iterator(game))
        if (entry.path().filename() != "data") fs::create_directory_symlink(entry.path(), mirror / entry.path().filename());
    // The archive holds one block whose entry gives an id but no width, so loading the catalogue
    // fails on that key.
    std::ofstream(mirror / "data" / "settings.bca", std::ios::binary)
        << bca::PackArchive({{"blocks.tsc", "List { Quantity = 1 Block1 { id = \"1\" } }"}});
    // Start-up reads its files relative to the working directory, so the test cannot go on if the
    // change fails.
    ASSERT_TRUE(plat::ChangeDir(mirror.string()));

    ClearAllLinks();
    bool ranOn = false;
    // ranOn stays false when the game ends from inside StartUp instead of returning to the
    // callback.
    const int status = plat::RunGame(0, nullptr, [&] {
        CreateGlobals();
        StartUp();
        ranOn = true;
    });
    EXPECT_FALSE(ranOn) << "start-up never goes on without its data";
    EXPECT_EQ(status, 0) << "an orderly end, not an error";
    const std::vector<std::string> said = plat::testing::Notifications();
    // Exactly one message: the missing key is reported once and start-up shows nothing further
    // before ending.
    ASSERT_EQ(said.size(), 1u);
    // The message must name both the inner file and the archive holding it.
    EXPECT_NE(said[0].find("blocks.tsc in data/settings.bca"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("width"), std::string::npos) << "the missing key is named: " << said[0];
    ClearAllLinks();
    // The tables are emptied before the scratch folder is removed.
    fs::remove_all(mirror);
}

}  // namespace
