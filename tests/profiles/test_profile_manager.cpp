// The profile store: what a listing takes, what it leaves alone, and the
// list operations that must never overwrite a player's file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "core/own_file.h"
#include "support/own_file_faults.h"
#include "platform/app.h"
#include "profiles_fixture.h"

namespace {

// Fixture for the profile store's tests: it adds two ways of checking the player notifications
// that a store call raises.
class ProfileManager : public ProfilesTest {
protected:
    // Wraps the part in a one-element list, so the check passes when any notification contains
    // that text.
    bool Notified(const std::string& part) { return LevelTest::Notified({part}); }
    // Counts the notifications that contain part at least once. A notification that names it twice
    // still counts once, so a file reported on each of two listings gives 2.
    int NotifiedCount(const std::string& part) {
        int n = 0;
        // The comparison gives a bool, which adds as 0 or 1.
        for (const std::string& s : plat::testing::Notifications()) n += s.find(part) != std::string::npos;
        return n;
    }
};

// With no profile file, the getters answer fixed defaults: 0, "0" and an empty list. Setting,
// saving and listing then leave the folder empty.
TEST_F(ProfileManager, AnEmptyFolderHasNoCurrentProfileAndFixedAnswers) {
    EXPECT_EQ(profile->current, nullptr);
    EXPECT_TRUE(profile->GetProfilesList().empty());
    EXPECT_EQ(profile->GetNumber("level"), 0);
    EXPECT_EQ(profile->GetString("level"), "0");
    EXPECT_TRUE(profile->GetList("revealedImages").empty());
    // No profile is current, so this set and save must create no file; the listing that follows
    // still finds nothing and returns 0.
    profile->SetNumber("level", 4, 1);
    profile->SaveProfile();
    EXPECT_EQ(profile->UpdateList(), 0);
    EXPECT_TRUE(profile->GetProfilesList().empty());
}

// One folder holds every kind of entry a listing meets. Only "anna" is a whole profile with this
// portal's name, so it is the only one listed.
TEST_F(ProfileManager, ListingTakesOnlyWholeProfilesOfThisPortal) {
    WriteProfile("anna", Text("Velmora"));
    WriteProfile("dora", Text("Elsewhere"));
    // This profile parses but has no portal name, so it is neither listed nor changed.
    WriteProfile("gil", "Profile{\n\tlevel=1.00000000\n}\n");  // no portal name at all
    // Empty files are deleted by the listing, whatever their extension, as checked below.
    ASSERT_TRUE(plat::SaveText(folder + "/bob.dat", ""));
    ASSERT_TRUE(plat::SaveText(folder + "/empty.txt", ""));
    // A scrambled profile under another extension is kept but not listed. ".DAT" counts as another
    // extension, because the match is exact.
    ASSERT_TRUE(plat::SaveText(folder + "/notes.txt", ScrambleProfileText(Text("Velmora"))));
    ASSERT_TRUE(plat::SaveText(folder + "/cara.DAT", ScrambleProfileText(Text("Velmora"))));
    // A directory named like a profile is not listed, and it stays a directory with its contents.
    ASSERT_TRUE(plat::CreateDir(folder + "/old.dat"));
    ASSERT_TRUE(plat::SaveText(folder + "/old.dat/x", "x"));
    // A FIFO carrying the extension is reported as damaged, once, like the files below.
    ASSERT_EQ(mkfifo((folder + "/pipe.dat").c_str(), 0644), 0);
    // Damaged files: cut inside a value, a value no save makes, a text that
    // does not parse, and one far too large to be ours.
    const std::string good = ScrambleProfileText(Text("Velmora"));
    // Dropping the last two bytes cuts the scrambled text inside a value.
    ASSERT_TRUE(plat::SaveText(PathOf("cut"), good.substr(0, good.size() - 2)));
    std::string flipped = good;
    // XOR with 1 flips the lowest bit of one byte, which gives a value that no save produces.
    flipped[5] = static_cast<char>(flipped[5] ^ 1);
    ASSERT_TRUE(plat::SaveText(PathOf("flip"), flipped));
    WriteProfile("broken", "Profile{\n\tlevel=\n");
    // Eight bytes over kOwnFileMaxBytes: this file is reported, and its size shows the listing
    // left it alone.
    ASSERT_TRUE(plat::SaveText(PathOf("huge"), std::string(kOwnFileMaxBytes + 8, '\0')));
    // Snapshots taken before listing, to prove that no listing rewrites these files.
    const std::vector<std::string> untouched = {"dora", "gil", "cut", "flip", "broken"};
    std::vector<std::string> before;
    for (const std::string& n : untouched) before.push_back(Bytes(PathOf(n)));
    // Cleared so the counts below cover only the two listings.
    plat::testing::ClearNotifications();

    // The listing runs twice, so a damaged file reported on each run would count 2 instead of 1.
    profile->UpdateList();
    profile->UpdateList();

    EXPECT_EQ(profile->GetProfilesList(), (std::vector<std::string>{"anna"}));
    // The only listed profile becomes current.
    EXPECT_EQ(profile->CurrentName(), "anna");
    // In these checks FileType gives 0 for no entry, 1 for a file and 2 for a directory.
    EXPECT_EQ(plat::FileType(folder + "/bob.dat"), 0) << "an empty profile is deleted";
    EXPECT_EQ(plat::FileType(folder + "/empty.txt"), 0) << "so is any empty file";
    EXPECT_EQ(plat::FileType(folder + "/notes.txt"), 1);
    EXPECT_EQ(plat::FileType(folder + "/cara.DAT"), 1);
    EXPECT_EQ(plat::FileType(folder + "/old.dat"), 2);
    EXPECT_EQ(plat::FileSize(PathOf("huge")), kOwnFileMaxBytes + 8);
    for (size_t i = 0; i < untouched.size(); ++i) EXPECT_EQ(Bytes(PathOf(untouched[i])), before[i]) << untouched[i];
    // Each damaged file is reported, once over the two listings.
    for (const char* name : {"cut.dat", "flip.dat", "broken.dat", "huge.dat", "pipe.dat"})
        EXPECT_EQ(NotifiedCount(name), 1) << name;
    // A whole profile of another portal is skipped without any notification.
    EXPECT_EQ(NotifiedCount("dora"), 0) << "another portal's profile is no fault";
}

// NewProfile returns 1, makes the new profile current and adds it to the sorted list. Its file,
// once unscrambled, is exactly the default text with the portal name.
TEST_F(ProfileManager, NewProfileIsCreatedListedAndSelected) {
    WriteProfile("anna", Text("Velmora"));
    WriteProfile("bob", Text("Velmora"));
    profile->UpdateList();
    ASSERT_EQ(profile->SelectProfile("bob"), 1);
    EXPECT_EQ(profile->NewProfile("cara"), 1);
    EXPECT_EQ(profile->CurrentName(), "cara");
    EXPECT_EQ(profile->GetProfilesList(), (std::vector<std::string>{"anna", "bob", "cara"}));
    EXPECT_EQ(Clear(PathOf("cara")), Text("Velmora"));
}

// NewProfile refuses, with -1, any name that is already listed, belongs to another portal's file
// or an unreadable file, or holds a separator. RenameProfile refuses the same targets, and none of
// the files changes.
TEST_F(ProfileManager, NoNameWhoseFileExistsIsEverCreatedOrRenamedOnto) {
    WriteProfile("anna", Text("Velmora"));
    WriteProfile("dora", Text("Elsewhere"));
    ASSERT_TRUE(plat::SaveText(PathOf("bad"), "not scrambled"));
    profile->UpdateList();
    const std::string dora = Bytes(PathOf("dora")), bad = Bytes(PathOf("bad")), anna = Bytes(PathOf("anna"));
    struct Case {
        const char* name;
        int expected;
    } cases[] = {{"anna", -1}, {"dora", -1}, {"bad", -1}, {"a/b", -1}, {"../x", -1}};
    // Each refusal must also leave the list as it was, which is checked after the renames.
    for (const Case& c : cases) EXPECT_EQ(profile->NewProfile(c.name), c.expected) << c.name;
    for (const char* target : {"dora", "bad", "a/b", "../x"})
        EXPECT_EQ(profile->RenameProfile("anna", target), -1) << target;
    EXPECT_EQ(Bytes(PathOf("dora")), dora);
    EXPECT_EQ(Bytes(PathOf("bad")), bad);
    EXPECT_EQ(Bytes(PathOf("anna")), anna);
    EXPECT_EQ(profile->GetProfilesList(), (std::vector<std::string>{"anna"}));
    // Names compare exactly: another case is another player.
    EXPECT_EQ(profile->NewProfile("Anna"), 1);
}

// A name is refused only where its file would lie outside the profiles
// folder or be cut short: one holding "/", "\\" or a NUL. "", "." and ".."
// are names like any other: the extension follows them, so their files are
// ".dat", "..dat" and "...dat" inside the folder, and nothing else is touched.
TEST_F(ProfileManager, ANameIsRefusedOnlyForASeparatorOrANul) {
    namespace fs = std::filesystem;
    // Gives the entry names directly in dir, without recursion, so a file written beside the
    // profiles folder shows up as a new name.
    const auto entries = [](const std::string& dir) {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
        return names;
    };
    // An empty file field marks a name that must be refused with -1.
    const struct {
        std::string name;
        std::string file;  // in the folder; "" refused
    } cases[] = {
        {"", ".dat"},
        {".", "..dat"},
        {"..", "...dat"},
        {"a/b", ""},
        {"../x", ""},
        {"a\\b", ""},
        {std::string("a\0b", 3), ""},
    };
    // Every name is tried twice: first as a new profile, then as the target of renaming "anna".
    for (const bool rename : {false, true}) {
        for (const auto& c : cases) {
            std::string shown;
            // The NUL is shown as the two characters backslash and zero, so the trace for "a\0b"
            // prints a\0b.
            for (const char ch : c.name) shown += ch == '\0' ? std::string("\\0") : std::string(1, ch);
            SCOPED_TRACE(std::string(rename ? "RenameProfile to " : "NewProfile of ") + "\"" + shown + "\"");
            // The folder is emptied so every case starts from "anna.dat" alone.
            for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
            WriteProfile("anna", Text("Velmora"));
            profile->UpdateList();
            const std::string anna = Bytes(PathOf("anna"));
            // Snapshot of dir_, the directory checked as "beside the profiles folder", so a name
            // like "../x" that escaped the folder would show as a new entry.
            const std::set<std::string> besideBefore = entries(dir_);
            const int answer = rename ? profile->RenameProfile("anna", c.name) : profile->NewProfile(c.name);
            const bool usable = !c.file.empty();
            EXPECT_EQ(answer, usable ? 1 : -1);
            EXPECT_EQ(entries(dir_), besideBefore) << "nothing written beside the profiles folder";
            // A refused name leaves only "anna.dat". A rename replaces it with the target's file.
            // A new profile adds its file next to "anna.dat".
            std::set<std::string> files = {"anna.dat"};
            if (usable && rename) files = {c.file};
            if (usable && !rename) files.insert(c.file);
            EXPECT_EQ(entries(folder), files);
            if (!usable) {
                EXPECT_EQ(Bytes(PathOf("anna")), anna);
                EXPECT_EQ(profile->GetProfilesList(), std::vector<std::string>{"anna"});
                continue;
            }
            // A rename moves the player's file byte for byte instead of writing it again.
            if (rename) {
                EXPECT_EQ(Bytes(folder + "/" + c.file), anna) << "the player's file moved whole";
            }
            // Listed under its name, and saved into its own file.
            const std::vector<std::string> list = profile->GetProfilesList();
            EXPECT_NE(std::find(list.begin(), list.end(), c.name), list.end());
            // Selecting the profile and setting with 1 writes a save, which must land in the file
            // derived from the name; the unscrambled text then holds "level".
            ASSERT_EQ(profile->SelectProfile(c.name), 1);
            profile->SetNumber("level", 7, 1);
            EXPECT_NE(Clear(folder + "/" + c.file).find("level"), std::string::npos);
            // The save must leave no temporary file behind in the folder.
            EXPECT_EQ(entries(folder), files) << "the save left nothing beside it";
            if (!rename) {
                EXPECT_EQ(Bytes(PathOf("anna")), anna);
            }
        }
    }
}

// Each rename lists the folder again, and the first name in sorted order becomes current. That
// holds even when the renamed profile was not the current one.
TEST_F(ProfileManager, RenameMovesTheFileAndTheFirstListedBecomesCurrent) {
    WriteProfile("anna", Text("Velmora"));
    WriteProfile("bob", Text("Velmora"));
    WriteProfile("cara", Text("Velmora"));
    profile->UpdateList();
    profile->SelectProfile("bob");
    const std::string bytes = Bytes(PathOf("bob"));
    EXPECT_EQ(profile->RenameProfile("bob", "zed"), 1);
    EXPECT_EQ(plat::FileType(PathOf("bob")), 0);
    EXPECT_EQ(Bytes(PathOf("zed")), bytes);
    EXPECT_EQ(profile->GetProfilesList(), (std::vector<std::string>{"anna", "cara", "zed"}));
    // "bob" was current; after its rename the first listed, "anna", becomes current, not "zed".
    EXPECT_EQ(profile->CurrentName(), "anna") << "the current one renamed: the first listed";
    profile->SelectProfile("zed");
    EXPECT_EQ(profile->RenameProfile("cara", "ada"), 1);
    EXPECT_EQ(profile->GetProfilesList(), (std::vector<std::string>{"ada", "anna", "zed"}));
    // "zed" was current, yet "ada" now sorts first, so it becomes current.
    EXPECT_EQ(profile->CurrentName(), "ada") << "another renamed: the first listed, the renamed one here";
    // Renaming a name that is not listed returns 0.
    EXPECT_EQ(profile->RenameProfile("nobody", "x"), 0);
}

// Renaming to the same name returns 1 without listing the folder again. So a value set with 0, in
// memory only, survives; a listing would drop it.
TEST_F(ProfileManager, RenamingToItsOwnNameTouchesNothing) {
    WriteProfile("anna", Text("Velmora"));
    profile->UpdateList();
    profile->SetNumber("unsaved", 5, 0);
    EXPECT_EQ(profile->RenameProfile("anna", "anna"), 1);
    EXPECT_EQ(profile->GetNumber("unsaved"), 5) << "no relisting: memory kept";
}

// An unknown name is selected or deleted with 0 and nothing is listed again. Deleting any listed
// profile lists the folder again, which leaves the first listed profile current.
TEST_F(ProfileManager, DeleteAndSelect) {
    WriteProfile("anna", Text("Velmora"));
    WriteProfile("bob", Text("Velmora"));
    WriteProfile("cara", Text("Velmora"));
    profile->UpdateList();
    EXPECT_EQ(profile->SelectProfile("nobody"), 0);
    EXPECT_EQ(profile->CurrentName(), "anna");
    profile->SelectProfile("cara");
    EXPECT_EQ(profile->DeleteProfile("bob"), 1);
    EXPECT_EQ(plat::FileType(PathOf("bob")), 0);
    EXPECT_EQ(profile->CurrentName(), "anna") << "another deleted: still the first listed";
    profile->SelectProfile("cara");
    EXPECT_EQ(profile->DeleteProfile("bob"), 0);
    // This delete returned 0, so no listing ran and "cara" stays current.
    EXPECT_EQ(profile->CurrentName(), "cara") << "nothing deleted, nothing listed";
    EXPECT_EQ(profile->DeleteProfile("cara"), 1);
    EXPECT_EQ(profile->CurrentName(), "anna") << "the current one deleted: the first listed";
}

// Every listing, and so every list operation that lists the folder again,
// leaves the first listed profile current; only making a profile selects
// the one made. Bob plays before each step.
TEST_F(ProfileManager, EveryListingLeavesTheFirstListedCurrent) {
    // Each case holds a step, the call it makes, that call's result, the list expected afterwards
    // and the profile expected to be current.
    struct Case {
        const char* step;
        std::function<int()> act;
        int result;
        std::vector<std::string> listed;
        const char* current;
    };
    // Only NewProfile selects what it made. Selecting an unlisted name returns 0 and leaves "bob"
    // current, because nothing is listed again.
    const Case cases[] = {
        {"listing", [] { return profile->UpdateList(); }, 0, {"anna", "bob", "cara"}, "anna"},
        {"renaming another", [] { return profile->RenameProfile("cara", "dan"); }, 1, {"anna", "bob", "dan"}, "anna"},
        {"renaming the one current", [] { return profile->RenameProfile("bob", "ben"); }, 1, {"anna", "ben", "cara"},
         "anna"},
        {"deleting another", [] { return profile->DeleteProfile("cara"); }, 1, {"anna", "bob"}, "anna"},
        {"making a profile", [] { return profile->NewProfile("cid"); }, 1, {"anna", "bob", "cara", "cid"}, "cid"},
        {"selecting one not listed", [] { return profile->SelectProfile("zoe"); }, 0, {"anna", "bob", "cara"}, "bob"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Removes every name that any case may create, so each case starts from the same three
        // files.
        for (const char* n : {"anna", "bob", "cara", "dan", "ben", "cid"}) plat::DeleteFile(PathOf(n));
        for (const char* n : {"anna", "bob", "cara"}) WriteProfile(n, Text("Velmora"));
        profile->UpdateList();
        // "bob" is made current before each step, so "anna" ending up current shows that a listing
        // took place.
        ASSERT_EQ(profile->SelectProfile("bob"), 1);
        EXPECT_EQ(c.act(), c.result);
        EXPECT_EQ(profile->GetProfilesList(), c.listed);
        EXPECT_EQ(profile->CurrentName(), c.current);
    }
}

// A profile of another portal is left on disk, and none of the list
// operations reaches it by name.
TEST_F(ProfileManager, AnotherPortalsProfileCanBeNeitherSelectedDeletedNorRenamed) {
    // "dora" is never listed, so all three calls return 0 and its file and current profile stay as
    // they were.
    WriteProfile("anna", Text("Velmora"));
    WriteProfile("dora", Text("Elsewhere"));
    profile->UpdateList();
    const std::string dora = Bytes(PathOf("dora"));
    EXPECT_EQ(profile->SelectProfile("dora"), 0);
    EXPECT_EQ(profile->DeleteProfile("dora"), 0);
    EXPECT_EQ(profile->RenameProfile("dora", "dot"), 0);
    EXPECT_EQ(Bytes(PathOf("dora")), dora);
    EXPECT_EQ(plat::FileType(PathOf("dot")), 0);
    EXPECT_EQ(profile->CurrentName(), "anna");
}

// A player's name is the file's name less the extension: ".dat" is the
// player with the empty name, listed (first, for "." sorts before any letter
// or digit), chosen, renamed and deleted like any other. An empty one is
// deleted like any empty file, and one of another portal left alone.
TEST_F(ProfileManager, TheFileDotDatIsThePlayerWithTheEmptyName) {
    // Three kinds of ".dat" file: one of this portal, one empty and one of another portal. Each
    // row gives the list and the ".dat" entry expected after a listing.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> listed;
        int fileType;  // of ".dat" after the listing: 0 none, 1 a file
    } cases[] = {
        {"this portal's", ScrambleProfileText(Text("Velmora", "\tlevel=4.00000000\n")), {"", "anna"}, 1},
        {"empty", "", {"anna"}, 0},
        {"another portal's", ScrambleProfileText(Text("Elsewhere")), {"anna"}, 1},
    };
    WriteProfile("anna", Text("Velmora"));
    // The cases share one folder: each writes over ".dat", while "anna" stays throughout.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // PathOf("") names the ".dat" file of the empty name.
        ASSERT_TRUE(plat::SaveText(PathOf(""), c.bytes));
        profile->UpdateList();
        EXPECT_EQ(profile->GetProfilesList(), c.listed);
        EXPECT_EQ(plat::FileType(PathOf("")), c.fileType);
        // An empty ".dat" is deleted; Bytes of the missing file must equal the empty bytes for
        // this check to pass.
        EXPECT_EQ(Bytes(PathOf("")), c.bytes) << "never written over";
    }

    // This portal's ".dat" is restored, because the last case left another portal's file there.
    ASSERT_TRUE(plat::SaveText(PathOf(""), cases[0].bytes));
    profile->UpdateList();
    // "" sorts first, so the listing makes it current and loads its level of 4.
    EXPECT_EQ(profile->CurrentName(), "");
    EXPECT_EQ(profile->GetNumber("level"), 4);
    ASSERT_EQ(profile->SelectProfile("anna"), 1);
    EXPECT_EQ(profile->SelectProfile(""), 1);
    EXPECT_EQ(profile->GetNumber("level"), 4);
    // The empty name is already listed, so NewProfile refuses it.
    EXPECT_EQ(profile->NewProfile(""), -1) << "listed already";
    EXPECT_EQ(profile->RenameProfile("", "bob"), 1);
    EXPECT_EQ(Bytes(PathOf("bob")), cases[0].bytes);
    EXPECT_EQ(profile->GetProfilesList(), (std::vector<std::string>{"anna", "bob"}));
    // The file is moved back to ".dat" outside the store, and the store lists the folder again to
    // see it.
    ASSERT_TRUE(plat::RenameFile(PathOf("bob"), PathOf("")));
    profile->UpdateList();
    EXPECT_EQ(profile->DeleteProfile(""), 1);
    EXPECT_EQ(plat::FileType(PathOf("")), 0);
    EXPECT_EQ(profile->GetProfilesList(), (std::vector<std::string>{"anna"}));
}

// The third argument of SetNumber decides whether the value is written. A listing reloads from
// disk, so only the value set with 1 survives.
TEST_F(ProfileManager, OnlySavedValuesOutliveAListing) {
    WriteProfile("anna", Text("Velmora"));
    profile->UpdateList();
    profile->SetNumber("kept", 7, 1);
    profile->SetNumber("lost", 8, 0);
    profile->UpdateList();
    EXPECT_EQ(profile->GetNumber("kept"), 7);
    EXPECT_EQ(profile->GetNumber("lost"), 0) << "a missing number reads 0";
}

// Saves made while any TProfileSaveBatch exists are held until the outermost batch is destroyed.
// They then reach the disk together, as the listing afterwards shows.
TEST_F(ProfileManager, ABatchOfSavesIsOneWrite) {
    WriteProfile("anna", Text("Velmora"));
    profile->UpdateList();
    const std::string before = Bytes(PathOf("anna"));
    {
        TProfileSaveBatch outer;
        profile->SetNumber("endlessResume", 1, 1);
        {
            TProfileSaveBatch inner;
            profile->SetString("endlessLevel", "level_03.tsc", 1);
        }
        // The inner batch has closed, but the outer one is still open, so the file is unchanged.
        EXPECT_EQ(Bytes(PathOf("anna")), before) << "nothing on disk until the last batch closes";
        profile->SetNumber("endlessTime", 4000, 1);
    }
    profile->UpdateList();
    EXPECT_EQ(profile->GetNumber("endlessResume"), 1);
    EXPECT_EQ(profile->GetString("endlessLevel"), "level_03.tsc");
    EXPECT_EQ(profile->GetNumber("endlessTime"), 4000);
}

// A leftover temporary file, the profile's path plus ".own-save.tmp", is neither listed nor read.
// The profile keeps level 4, and a later save still succeeds.
TEST_F(ProfileManager, ASaveCutShortBeforeItsRenameLeavesTheOldProfile) {
    WriteProfile("anna", Text("Velmora", "\tlevel=4.00000000\n"));
    // What a crash between the temporary write and the rename leaves.
    const std::string half = ScrambleProfileText(Text("Velmora", "\tlevel=9.0"));
    // The half-written text is cut inside "9.0" and has no closing brace.
    ASSERT_TRUE(plat::SaveText(PathOf("anna") + ".own-save.tmp", half));
    profile->UpdateList();
    EXPECT_EQ(profile->GetProfilesList(), (std::vector<std::string>{"anna"}));
    EXPECT_EQ(profile->GetNumber("level"), 4);
    profile->SetNumber("level", 5, 1);
    profile->UpdateList();
    EXPECT_EQ(profile->GetNumber("level"), 5);
}

// Every step of a save that can fail on a real disk: the profile on disk stays whole as it was
// (so a save that set the old file aside before its replacement was whole is caught), the player
// hears the cause, nothing is left beside it, and the next save that can succeed does.
TEST_F(ProfileManager, AFailingSaveLeavesTheOldProfileWholeAndTellsThePlayer) {
    // OwnFileTempPath gives the temporary path a save writes before its rename. It must be gone
    // after every failure.
    const std::string path = PathOf("anna");
    const std::string temp = OwnFileTempPath(path);
    // SaveFaults lists one fault for each save step that can fail. Each runs on a fresh profile
    // holding level 4.
    for (const quill_test::SaveFault& c : quill_test::SaveFaults(path)) {
        SCOPED_TRACE(static_cast<int>(c.step));
        WriteProfile("anna", Text("Velmora", "\tlevel=4.00000000\n"));
        // A fresh store reads the rewritten file, so each case starts with level 4 current.
        profile = TProfileManager::Create(folder, "dat");
        const std::string before = Bytes(path);
        plat::testing::ClearNotifications();
        quill_test::Inject(c);
        profile->SetNumber("level", 5, 1);
        // The fault is cleared right after the failing save, so the save of 6 below can succeed.
        SetOwnFileFault(nullptr);
        EXPECT_EQ(Bytes(path), before) << "the old profile, whole";
        EXPECT_EQ(plat::FileType(temp), 0);
        // There is exactly one notification naming the path, and one carries strerror's text for
        // the fault's errno.
        EXPECT_EQ(NotifiedCount(path), 1);
        EXPECT_TRUE(Notified(std::strerror(c.err)));
        // The save of 6, then a listing, proves that the next save after the failure reaches the
        // disk.
        profile->SetNumber("level", 6, 1);
        profile->UpdateList();
        EXPECT_EQ(profile->GetNumber("level"), 6);
    }
}

// saveToProfile stays 1 while the current profile remains "anna", even across a listing. Selecting
// another profile sets it to 0.
TEST_F(ProfileManager, AnotherCurrentProfileStopsTheQuestSavingIntoIt) {
    WriteProfile("anna", Text("Velmora"));
    WriteProfile("bob", Text("Velmora"));
    profile->UpdateList();
    saveToProfile = 1;
    profile->SelectProfile("anna");
    profile->UpdateList();
    EXPECT_EQ(saveToProfile, 1) << "still the same player";
    profile->SelectProfile("bob");
    EXPECT_EQ(saveToProfile, 0);
}

// The fixture's store has the portal name "Velmora" and the folder and "dat" extension it was
// created with.
TEST_F(ProfileManager, TheStoreReadsThePortalNameFromTheSettingsArchive) {
    EXPECT_EQ(profile->portalName, "Velmora");
    EXPECT_EQ(profile->folder, folder);
    EXPECT_EQ(profile->extension, "dat");
}

// A folder that cannot be read makes creation throw plat::RuntimeErrorException instead of
// returning an empty store.
TEST_F(ProfileManager, AnUnreadableFolderIsFatal) {
    EXPECT_THROW(TProfileManager::CreateWithPortal(folder + "/none", "dat", "Velmora"),
                 plat::RuntimeErrorException);
}

}  // namespace
