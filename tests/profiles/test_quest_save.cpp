// The quest's progress, the defaults of a new profile, clearing for a new
// quest, and the options file saving the quest through the store.
#include <gtest/gtest.h>

#include "core/prefs.h"
#include "profiles_fixture.h"

namespace {

// Every default key, in the order a new profile holds them (the empty
// lists written leave no key).
const char* kNewProfile =
    "Profile{\n"
    "\tPortalName=\"Velmora\"\n"
    "\tpuzzlesTime=0.00000000\n"
    "\tpuzzlesClicks=0.00000000\n"
    "\trevealedLevels=\"level_01.tsc\"\n"
    "\tprevBlock0=0.00000000\n"
    "\tprevBlock1=0.00000000\n"
    "\tprevBlock2=0.00000000\n"
    "\tlevel=1.00000000\n"
    "\tdifficulty=2.00000000\n"
    "\tpointsActual=0.00000000\n"
    "\tpointsTotal=0.00000000\n"
    "\tgameState=0.00000000\n"
    "\tendlessResume=0.00000000\n"
    "\ttimeResume=0.00000000\n"
    "\ttimeTime=0.00000000\n"
    "\trazodSpellsCounter=0.00000000\n"
    "\tendlessSpellsCounter=0.00000000\n"
    "\ttimeSpellsCounter=0.00000000\n"
    "\trazodMultipler=0.00000000\n"
    "\tendlessMultipler=0.00000000\n"
    "\ttimeMultipler=0.00000000\n"
    "\trazodMultiplerTime=0.00000000\n"
    "\tendlessMultiplerTime=0.00000000\n"
    "\ttimeMultiplerTime=0.00000000\n"
    "\tseqHits=0.00000000\n"
    "\trgTime=0.00000000\n"
    "\trecivedSpells=0.00000000\n"
    "\tshowTutorial=1.00000000\n"
    "\tlevelRrecivedSpells=0.00000000\n"
    "\tlevelDroppedSpells=0.00000000\n"
    "\tlevelTime=0.00000000\n"
    "\tlevelUsedBlocks=0.00000000\n"
    "\tballsFil0=0.00000000\n"
    "\tballsLod0=0.00000000\n"
    "\tballsFil1=0.00000000\n"
    "\tballsLod1=0.00000000\n"
    "\tballsFil2=0.00000000\n"
    "\tballsLod2=0.00000000\n"
    "\tballsFil3=0.00000000\n"
    "\tballsLod3=0.00000000\n"
    "\tballsFil4=0.00000000\n"
    "\tballsLod4=0.00000000\n"
    "\tRMGRecivedSpell1=0.00000000\n"
    "\tRMGRecivedSpell2=0.00000000\n"
    "\tRMGRecivedSpell3=0.00000000\n"
    "\tRMGRecivedSpell4=0.00000000\n"
    "\tRMGRecivedSpell5=0.00000000\n"
    "\tRMGRecivedSpell6=0.00000000\n"
    "}\n";

// Fixture that points the profile's revealed-image links at the gallery vector. Tests set and read
// the pictures a save writes and a load restores through it.
class QuestSave : public ProfilesTest {
protected:
    // Base SetUp must run before the links are set. The lambdas capture this, so they read and
    // write this fixture's gallery.
    void SetUp() override {
        ProfilesTest::SetUp();
        profileLinks.revealedImages = [this] { return gallery; };
        profileLinks.setRevealedImages = [this](const std::vector<std::string>& names) { gallery = names; };
    }
    // Revealed pictures as the links see them. A load replaces the vector as a whole.
    std::vector<std::string> gallery;
};

// CreateNewProfile returns 1 on success. The unscrambled file must equal kNewProfile byte for
// byte, so adding, dropping or reordering a default key breaks this test. A list key such as
// razod1 that was never written reads as empty.
TEST_F(QuestSave, ANewProfileHoldsEveryDefaultInOrder) {
    ASSERT_EQ(CreateNewProfile("anna"), 1);
    EXPECT_EQ(Clear(PathOf("anna")), kNewProfile);
    EXPECT_EQ(profile->CurrentName(), "anna");
    EXPECT_TRUE(profile->GetList("razod1").empty());
    EXPECT_EQ(profile->GetList("revealedLevels"), (std::vector<std::string>{"level_01.tsc"}));
}

// A second create with a name that already exists returns -1. The current profile's file bytes and
// its in-memory level of 6 must both stay as they were.
TEST_F(QuestSave, ARefusedNameWritesNothingIntoTheCurrentProfile) {
    ASSERT_EQ(CreateNewProfile("anna"), 1);
    profile->SetNumber("level", 6, 1);
    const std::string before = Bytes(PathOf("anna"));
    EXPECT_EQ(CreateNewProfile("anna"), -1);
    EXPECT_EQ(Bytes(PathOf("anna")), before);
    EXPECT_EQ(profile->GetNumber("level"), 6);
}

// Loading a fresh profile replaces every stale value with the file's defaults. Level becomes 1 and
// difficulty 2. The gallery is emptied because the file holds no revealedImages key. lastLevel 5
// shows the sequencer ran its start.
TEST_F(QuestSave, LoadingANewProfileStartsAtTheBeginning) {
    ASSERT_EQ(CreateNewProfile("anna"), 1);
    sequencer->currentLevel = 9;
    points->pointsTotal = 100;
    points->pointsActual = 10;
    gameState = 2;
    level->difficulty = 3;
    gallery = {"stale.jpg"};
    LoadProfile();
    EXPECT_EQ(sequencer->currentLevel, 1);
    EXPECT_EQ(sequencer->lastLevel, 5) << "the sequence was started";
    EXPECT_EQ(points->pointsTotal, 0);
    EXPECT_EQ(points->pointsActual, 0);
    EXPECT_EQ(gameState, 0);
    EXPECT_EQ(level->difficulty, 2);
    EXPECT_TRUE(gallery.empty());
}

// Round trip of the whole quest: values saved, zeroed in memory, then read back from the file.
TEST_F(QuestSave, SaveThenLoadRestoresTheQuest) {
    ASSERT_EQ(CreateNewProfile("anna"), 1);
    sequencer->currentLevel = 4;
    points->pointsActual = 350;
    points->pointsTotal = 12400;
    gameState = 2;
    level->difficulty = 3;
    gallery = {"gfx/slides/slide-04.jpg", "gfx/slides/slide-01.jpg"};
    SaveProfile();
    // Every value is reset between save and load, so a pass can only come from what the file
    // holds.
    sequencer->currentLevel = 0;
    points->pointsActual = points->pointsTotal = 0;
    gameState = 0;
    level->difficulty = 1;
    gallery.clear();
    profile->UpdateList();  // from the file, not memory
    LoadProfile();
    EXPECT_EQ(sequencer->currentLevel, 4);
    EXPECT_EQ(points->pointsActual, 350);
    EXPECT_EQ(points->pointsTotal, 12400);
    EXPECT_EQ(gameState, 2);
    EXPECT_EQ(level->difficulty, 3);
    EXPECT_EQ(gallery, (std::vector<std::string>{"gfx/slides/slide-04.jpg", "gfx/slides/slide-01.jpg"}));
}

// ClearProfile(1) starts a new quest. The quest's lists and numbers go to empty and 0. The endless
// lists, endlessPoints, seqHits and revealedImages keep their value of 9 or their list.
TEST_F(QuestSave, ANewQuestClearsTheWholeSavedQuestGame) {
    ASSERT_EQ(CreateNewProfile("anna"), 1);
    for (const char* key : {"razod1", "razodTimerLayer1", "razodActualBlockSet", "razodActualBlockColor",
                            "razodBonuses", "puzzles", "endless1", "revealedImages"})
        profile->SetList(key, {"1:2:3"}, 0);
    for (const char* key : {"razodPrevBlock0", "levelMatches", "levelTime", "ballsFil2", "pointsTotal",
                            "endlessPoints", "seqHits"})
        profile->SetNumber(key, 9, 0);
    // Level starts at 7. With sequencer->firstLevel set to 1, the cleared level is expected to
    // read 1.
    profile->SetNumber("level", 7, 1);
    sequencer->firstLevel = 1;
    // The saved difficulty is expected to follow level->difficulty (3), not the file's default of
    // 2.
    level->difficulty = 3;
    ClearProfile(1);
    profile->UpdateList();
    EXPECT_EQ(profile->GetNumber("level"), 1);
    // The new-quest state is checked as exactly -3.
    EXPECT_EQ(profile->GetNumber("gameState"), -3);
    EXPECT_EQ(profile->GetNumber("difficulty"), 3);
    for (const char* key : {"razod1", "razodTimerLayer1", "razodActualBlockSet", "razodActualBlockColor",
                            "razodBonuses", "puzzles"})
        EXPECT_TRUE(profile->GetList(key).empty()) << key;
    for (const char* key : {"razodPrevBlock0", "levelMatches", "levelTime", "ballsFil2", "pointsTotal"})
        EXPECT_EQ(profile->GetNumber(key), 0) << key;
    // The other modes' games, the ring game and the revealed pictures stay.
    EXPECT_FALSE(profile->GetList("endless1").empty());
    EXPECT_FALSE(profile->GetList("revealedImages").empty());
    EXPECT_EQ(profile->GetNumber("endlessPoints"), 9);
    EXPECT_EQ(profile->GetNumber("seqHits"), 9);
}

// ClearProfile(0) keeps level 7, gameState 2 and the file's difficulty 1, even though
// level->difficulty is 3. It still zeroes pointsActual and leaves the one razodBonuses entry in
// place.
TEST_F(QuestSave, ClearingWithoutANewQuestKeepsItsPlace) {
    ASSERT_EQ(CreateNewProfile("anna"), 1);
    profile->SetNumber("level", 7, 0);
    profile->SetNumber("gameState", 2, 0);
    profile->SetNumber("difficulty", 1, 0);
    profile->SetNumber("pointsActual", 40, 0);
    profile->SetList("razodBonuses", {"1:4:7:0"}, 1);
    level->difficulty = 3;
    ClearProfile(0);
    profile->UpdateList();
    EXPECT_EQ(profile->GetNumber("level"), 7);
    EXPECT_EQ(profile->GetNumber("gameState"), 2);
    EXPECT_EQ(profile->GetNumber("difficulty"), 1);
    EXPECT_EQ(profile->GetNumber("pointsActual"), 0);
    EXPECT_EQ(profile->GetList("razodBonuses").size(), 1u);
}

// The options path: the saveGame link writes the quest into whichever profile the options select.
TEST_F(QuestSave, TheOptionsSaveTheQuestGameIntoTheCurrentProfile) {
    InstallProfileLinks();
    // As start-up's link does once the level is in play.
    optionsLinks.saveGame = SaveQuestGame;
    // Options write under the test folder, so its data directory must exist first. The folder is
    // cleared again at the end so later tests do not write here.
    myDocsFolder = dir_;
    ASSERT_TRUE(plat::CreateDir(dir_ + "/data"));
    options = std::make_shared<TOptions>();
    ASSERT_EQ(CreateNewProfile("anna"), 1);
    ASSERT_EQ(CreateNewProfile("bob"), 1);
    // SaveOptionsOnly records bob as the last player. Switching to anna and then loading the
    // options proves Load selects the recorded player.
    options->SaveOptionsOnly();  // lastProfile = bob
    profile->SelectProfile("anna");
    options->Load();
    EXPECT_EQ(profile->CurrentName(), "bob") << "the options select the last player";

    // Board values, points, matches and level are set to distinct numbers so each can be found in
    // bob's file.
    board->runeLayer[2][3] = 4;
    points->pointsTotal = 777;
    level->matches = 12;
    sequencer->currentLevel = 3;
    // Save is then expected to have written these values into bob's file.
    saveToProfile = 1;
    options->Save();
    // UpdateList rereads the files, so the checks see what Save wrote to disk.
    profile->UpdateList();
    profile->SelectProfile("bob");
    EXPECT_EQ(profile->GetNumber("pointsTotal"), 777);
    EXPECT_EQ(profile->GetNumber("level"), 3);
    EXPECT_EQ(profile->GetNumber("levelMatches"), 12);
    // Rune cell [2][3] lands at list index 2 * 15 + 3 = 33 as "2:3:4", the two indices followed by
    // the value.
    EXPECT_EQ(profile->GetList("razod1")[2 * 15 + 3], "2:3:4");
    profile->SelectProfile("anna");
    // anna was created but never current during the save, so her pointsTotal stays 0.
    EXPECT_EQ(profile->GetNumber("pointsTotal"), 0) << "only the current profile is written";
    myDocsFolder.clear();
}

}  // namespace

namespace {

// What each of the quest's numbers reads as when it cannot be read.
int32_t UsedFor(const std::string& key) {
    // Fallbacks the load is expected to use for a damaged key. Any other quest key, here
    // pointsActual or pointsTotal, falls back to 0.
    if (key == "level") return 1;
    if (key == "gameState") return 2;  // the map of the saved level
    if (key == "difficulty") return 2;
    return 0;  // points
}

}  // namespace

// A profile with progress, one of the quest's numbers hostile or missing: the
// quest goes on (never "no quest"), the player hears of it once, and the file
// as it was is kept beside it before the first save over it. The damage is
// gone after that save, so a later start tells nothing.
TEST_F(QuestSave, ADamagedQuestNumberKeepsTheQuestIsToldOnceAndKeepsTheFile) {
    // One damaged quest key per case. A null text means the key is removed instead of overwritten.
    struct Case {
        const char* key;
        const char* text;  // null: the key is missing
    };
    // Cases cover a missing key, non-numbers, an empty string, "nan", negatives, and a difficulty
    // of 7.
    const Case cases[] = {
        {"gameState", nullptr}, {"gameState", "abc"},   {"gameState", "-1"},  {"level", nullptr},
        {"level", "abc"},       {"level", ""},          {"level", "nan"},     {"pointsActual", nullptr},
        {"pointsActual", "-5"}, {"pointsTotal", nullptr}, {"pointsTotal", "abc"}, {"difficulty", nullptr},
        {"difficulty", "7"},    {"difficulty", "hard"},
    };
    const std::vector<std::string> revealed = {"gfx/slides/slide-04.jpg", "gfx/slides/slide-01.jpg"};
    const std::string path = PathOf("ana");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.text ? std::string("=\"") + c.text + "\"" : " missing"));
        // Deletes the profile and both kept copies so each case starts with no .bad file left from
        // the last one.
        for (const char* leftover : {"", ".bad", ".bad2"}) plat::DeleteFile(path + leftover);
        // A fresh manager per case keeps nothing read in the last case.
        profile = TProfileManager::Create(folder, "dat");
        ASSERT_EQ(CreateNewProfile("ana"), 1);
        sequencer->currentLevel = 4;
        points->pointsActual = 120;
        points->pointsTotal = 5000;
        gameState = 1;
        level->difficulty = 3;
        gallery = revealed;
        // Saves a full quest: level 4, points 120 of 5000, gameState 1, difficulty 3.
        SaveProfile();
        // Damages the saved config directly. Text overwrites the key as a string; otherwise the
        // first key with that name is removed. The loop stops at once because the list it walks
        // has just changed.
        TTSCFilePtr config = profile->current->config;
        if (c.text) {
            SetTSCStringKey(config, TProfile::kGroup, c.key, c.text, 0);
        } else {
            for (const TTSCKeyPtr& k : *config->keys)
                if (k && k->name == c.key) {
                    config->keys->Remove(k);
                    break;
                }
        }
        // Writes the damaged file. asWas keeps its exact bytes for the later comparisons.
        ASSERT_TRUE(profile->current->Save());
        const std::string asWas = Bytes(path);

        // A later start reads it.
        profile = TProfileManager::Create(folder, "dat");
        ASSERT_EQ(profile->CurrentName(), "ana");
        // Values the load must overwrite. For example, pointsTotal -1 is never a fallback or a
        // saved value.
        gameState = 0;
        sequencer->currentLevel = 0;
        points->pointsActual = points->pointsTotal = -1;
        level->difficulty = 0;
        gallery.clear();
        plat::testing::ClearNotifications();
        LoadProfile();
        const std::string key = c.key;
        // Only the damaged key takes its fallback. For level="nan" the level becomes 1, while
        // points stay 120 and 5000, difficulty stays 3 and gameState stays 1.
        EXPECT_EQ(gameState, key == "gameState" ? 2 : 1) << "the quest goes on";
        EXPECT_EQ(sequencer->currentLevel, key == "level" ? UsedFor(key) : 4);
        EXPECT_EQ(points->pointsActual, key == "pointsActual" ? UsedFor(key) : 120);
        EXPECT_EQ(points->pointsTotal, key == "pointsTotal" ? UsedFor(key) : 5000);
        EXPECT_EQ(level->difficulty, key == "difficulty" ? UsedFor(key) : 3);
        EXPECT_EQ(gallery, revealed);
        // told is a reference, so the check after the final reload sees any notice added since.
        const auto& told = plat::testing::Notifications();
        ASSERT_EQ(told.size(), 1u) << "told once";
        // The notice must name the player, say "damaged", and quote the raw text read, or say the
        // key was missing.
        EXPECT_NE(told[0].find("ana"), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("damaged"), std::string::npos) << told[0];
        EXPECT_NE(told[0].find(c.text ? std::string("read \"") + c.text + "\"" : "was missing"), std::string::npos)
            << told[0];
        EXPECT_EQ(Bytes(path), asWas) << "reading writes nothing";

        // The first save keeps the old bytes in .bad, then rewrites the key with its fallback. For
        // level that means "\tlevel=" followed by TSCNumberToText(1.0f).
        SaveProfile();
        EXPECT_EQ(Bytes(path + ".bad"), asWas) << "the file as it was, kept before the save";
        std::string clear;
        ASSERT_TRUE(UnscrambleProfileBytes(Bytes(path), clear));
        EXPECT_NE(clear.find("\t" + key + "=" + TSCNumberToText(static_cast<float>(UsedFor(key))) + "\n"),
                  std::string::npos)
            << clear;
        // A second save makes no .bad2. FileSize returns -1 for a file that does not exist.
        SaveProfile();
        EXPECT_EQ(plat::FileSize(path + ".bad2"), -1) << "one copy, kept once";

        // Reloading the repaired file must add no notice and still find a quest, so gameState is
        // not 0.
        profile = TProfileManager::Create(folder, "dat");
        LoadProfile();
        EXPECT_EQ(told.size(), 1u) << "the repaired file tells nothing more";
        EXPECT_NE(gameState, 0);
    }
}

// The bare file a new profile starts as holds only its name: a new player,
// not a damaged quest.
TEST_F(QuestSave, TheBareNewProfileFileIsNoDamage) {
    // A file holding only the portal name loads with gameState 0 and no notice. Saving it keeps no
    // .bad copy.
    WriteProfile("bob", Text("Velmora"));
    profile = TProfileManager::Create(folder, "dat");
    ASSERT_EQ(profile->CurrentName(), "bob");
    plat::testing::ClearNotifications();
    LoadProfile();
    EXPECT_EQ(gameState, 0);
    EXPECT_TRUE(plat::testing::Notifications().empty());
    SaveProfile();
    EXPECT_EQ(plat::FileSize(PathOf("bob") + ".bad"), -1);
    EXPECT_TRUE(plat::testing::Notifications().empty());
}

// Damage is told once: the numbers the game reads later from the same
// player (a mode's saved game, say) tell nothing more, and damage first met
// in one of them is told alone.
TEST_F(QuestSave, DamageOnceToldIsNotToldAgainByLaterReads) {
    // gameState "x" and timeResume "y" are both damaged. The load itself reports only "x".
    WriteProfile("ana", Text("Velmora",
                             "\tlevel=4.00000000\n\tgameState=\"x\"\n\tpointsActual=0.00000000\n"
                             "\tpointsTotal=50.0000000\n\tdifficulty=2.00000000\n\tendlessResume=0.00000000\n"
                             "\ttimeResume=\"y\"\n"));
    profile = TProfileManager::Create(folder, "dat");
    plat::testing::ClearNotifications();
    LoadProfile();
    const auto& told = plat::testing::Notifications();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("read \"x\""), std::string::npos) << told[0];
    // Rereading keys already read adds no notice, even the damaged gameState.
    for (const char* key : {"gameState", "level", "pointsTotal", "endlessResume"}) profile->GetNumber(key);
    EXPECT_EQ(told.size(), 1u) << "nothing new to tell";
    // The first read of timeResume reports "y" alone and does not repeat "x".
    profile->GetNumber("timeResume");
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[1].find("read \"y\""), std::string::npos) << told[1];
    EXPECT_EQ(told[1].find("read \"x\""), std::string::npos) << told[1];
}

// A player who has played only endless or time attack holds none of the
// quest's keys: no quest is made up for them, nothing is told, and their
// saved game stays.
TEST_F(QuestSave, APlayerOfTheFreeModesOnlyHasNoQuest) {
    // The file holds only endless and time-attack keys, with no quest key at all.
    WriteProfile("eve", Text("Velmora",
                             "\tendlessResume=1.00000000\n\tendlessLevel=\"endless_02.tsc\"\n"
                             "\tendlessPoints=300.000000\n\tendlessTime=5000.00000\n\tendlessBlocks=12.0000000\n"
                             "\ttimeResume=0.00000000\n\ttimeTime=0.00000000\n"));
    profile = TProfileManager::Create(folder, "dat");
    ASSERT_EQ(profile->CurrentName(), "eve");
    plat::testing::ClearNotifications();
    // Preset values that a quest load would keep. With no quest, both are expected back at 0.
    gameState = 1;
    points->pointsTotal = 77;
    LoadProfile();
    EXPECT_EQ(gameState, 0) << "no quest";
    EXPECT_EQ(points->pointsTotal, 0);
    EXPECT_EQ(profile->GetNumber("endlessResume"), 1);
    EXPECT_EQ(profile->GetNumber("endlessPoints"), 300);
    EXPECT_TRUE(plat::testing::Notifications().empty());
    SaveProfile();
    EXPECT_EQ(plat::FileSize(PathOf("eve") + ".bad"), -1) << "nothing damaged to keep";
}

// A save asked for while the damage notice is up (as the end handlers of a
// close request ask) writes nothing: the reading the notice stands in may be
// half done. Once the notice is answered, saving keeps the copy and repairs.
TEST_F(QuestSave, NothingIsSavedWhileTheDamageNoticeIsUp) {
    // The damage notice comes up during LoadProfile, and the hook saves while it is up.
    WriteProfile("ana", Text("Velmora", "\tlevel=4.00000000\n\tgameState=\"x\"\n\tpointsTotal=50.0000000\n"));
    profile = TProfileManager::Create(folder, "dat");
    const std::string asWas = Bytes(PathOf("ana"));
    int up = 0;
    // up counts how many times the notice shows. Each showing tries a save.
    plat::testing::WhileNoticeUp([&up](const std::string&) {
        ++up;
        SaveProfile();
    });
    LoadProfile();
    // Removes the hook so the saves after it run normally.
    plat::testing::WhileNoticeUp(nullptr);
    EXPECT_EQ(up, 1);
    EXPECT_EQ(Bytes(PathOf("ana")), asWas);
    EXPECT_EQ(plat::FileSize(PathOf("ana") + ".bad"), -1);
    // After the notice, a save keeps the old bytes in .bad and writes gameState back as its
    // fallback, 2.
    SaveProfile();
    EXPECT_EQ(Bytes(PathOf("ana") + ".bad"), asWas);
    EXPECT_NE(Clear(PathOf("ana")).find("\tgameState=2.00000000\n"), std::string::npos);
}
