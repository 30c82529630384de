// The scrambled form, worked out by hand, and one profile's keys.
#include <gtest/gtest.h>

#include <cerrno>

#include "profiles_fixture.h"

namespace {

// Renders each byte as two uppercase hex digits, high nibble first, with one space between bytes
// and none at either end, so an empty input gives an empty string and byte 0xE4 gives "E4".
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

TEST(ProfileScramble, GoldenBytesCycleTheFactorOneToTen) {
    // Each clear byte times (k mod 10) + 1, as 32-bit little-endian; the
    // eleventh byte is back to factor 1.
    const std::string golden =
        "50 00 00 00 E4 00 00 00 4D 01 00 00 98 01 00 00 0D 02 00 00 88 02 00 00 C3 02 00 00 "
        "D8 03 00 00 5A 00 00 00 5A 00 00 00 41 00 00 00";
    // The eleven clear characters give eleven four-byte values, 44 bytes in all, so the tenth
    // value uses factor 10 and the eleventh starts the cycle again.
    EXPECT_EQ(Hex(ScrambleProfileText("Profile{\n\tA")), golden);
    // 255 at k = 9 is the largest value stored.
    std::string nine(9, '\0');
    // Nine zero bytes take the first nine four-byte values, 36 bytes, so substr(36) keeps only the
    // tenth value, at factor 10: 255 × 10 = 2550 = 0x09F6, stored low byte first as F6 09 00 00.
    EXPECT_EQ(Hex(ScrambleProfileText(nine + "\xFF").substr(36)), "F6 09 00 00");
    EXPECT_EQ(ScrambleProfileText(""), "");

    std::string clear;
    // Unscrambling the same output must give back exactly the clear text, so the two functions are
    // checked as a pair.
    ASSERT_TRUE(UnscrambleProfileBytes(ScrambleProfileText("Profile{\n\tA"), clear));
    EXPECT_EQ(clear, "Profile{\n\tA");
}

TEST(ProfileScramble, EveryByteAtEveryFactorComesBack) {
    // Ten rounds of all 256 byte values make 2560 clear bytes, each scrambled at the factor its
    // position gives and all expected back unchanged.
    std::string all;
    for (int round = 0; round < 10; ++round)
        for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string clear;
    ASSERT_TRUE(UnscrambleProfileBytes(ScrambleProfileText(all), clear));
    EXPECT_EQ(clear, all);
}

TEST(ProfileScramble, BytesTheWriterNeverMakesAreRefused) {
    // A real scrambled text whose size is a multiple of four; the first case cuts its last byte so
    // the final value is incomplete.
    const std::string good = ScrambleProfileText("Profile{\n}\n");
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut inside a value", good.substr(0, good.size() - 1)},
        {"not a multiple of its factor", std::string("\x50\0\0\0\xE5\0\0\0", 8)},
        {"above 255 times its factor", std::string("\x00\x01\0\0", 4)},
        {"negative", std::string("\xFF\xFF\xFF\xFF", 4)},
        {"clear text", "Profile{\n}\n\n"},
    };
    // Each refusal must return false, empty the output even though it started as "left over", and
    // fill the problem text.
    for (const Case& c : cases) {
        std::string clear = "left over", problem;
        EXPECT_FALSE(UnscrambleProfileBytes(c.bytes, clear, &problem)) << c.what;
        EXPECT_TRUE(clear.empty()) << c.what;
        EXPECT_FALSE(problem.empty()) << c.what;
    }
}

class ProfileFile : public ProfilesTest {};

// "Pro" becomes twelve bytes, one four-byte value per letter, matching the first twelve bytes of
// the golden text; the empty file must stay empty through both steps.
TEST_F(ProfileFile, EncryptThenDecryptAFileInPlace) {
    const std::string path = folder + "/loose.bin";
    ASSERT_TRUE(plat::SaveText(path, "Pro"));
    EncryptFile(path);
    EXPECT_EQ(Hex(Bytes(path)), "50 00 00 00 E4 00 00 00 4D 01 00 00");
    DecryptFile(path);
    EXPECT_EQ(Bytes(path), "Pro");
    ASSERT_TRUE(plat::SaveText(path, ""));
    EncryptFile(path);
    DecryptFile(path);
    EXPECT_EQ(plat::FileSize(path), 0);
}

TEST_F(ProfileFile, ANewFileHoldsOnlyThePortalName) {
    const std::string path = PathOf("Anna");
    ASSERT_TRUE(TProfile::CreateNew(path, "Velmora"));
    const std::string expected = "Profile{\n\tPortalName=\"Velmora\"\n}\n";
    // Every clear byte becomes four stored bytes, so the file is four times the clear text's
    // length.
    EXPECT_EQ(plat::FileSize(path), static_cast<int64_t>(4 * expected.size()));
    EXPECT_EQ(Hex(Bytes(path).substr(0, 12)), "50 00 00 00 E4 00 00 00 4D 01 00 00");
    EXPECT_EQ(Clear(path), expected);
}

TEST_F(ProfileFile, LoadingNeverRewritesTheFile) {
    // A leftover "temp" file sits in the folder while loading; the profile's bytes must stay
    // exactly as written, and its name comes from the file name.
    WriteProfile("Anna", Text("Velmora", "\tlevel=3.00000000\n"));
    ASSERT_TRUE(plat::SaveText(folder + "/temp", "left by an old run"));
    const std::string before = Bytes(PathOf("Anna"));
    TProfilePtr p = TProfile::Create(PathOf("Anna"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, "Anna");
    EXPECT_EQ(p->GetNumber("level"), 3);
    EXPECT_EQ(Bytes(PathOf("Anna")), before);
}

// Each number is written as ten characters of digits and point, plus a sign when negative:
// "250.000000", "60000.0000", "16777216.0".
TEST_F(ProfileFile, NumbersAreWrittenAsTheReaderReadsThem) {
    ASSERT_TRUE(TProfile::CreateNew(PathOf("Anna"), "Velmora"));
    TProfilePtr p = TProfile::Create(PathOf("Anna"));
    ASSERT_TRUE(p);
    struct Case {
        const char* key;
        int value;
        const char* text;
        int back;
    } cases[] = {
        {"zero", 0, "0.00000000", 0},          {"one", 1, "1.00000000", 1},
        {"minus", -1, "-1.00000000", -1},      {"quarter", 250, "250.000000", 250},
        {"minute", 60000, "60000.0000", 60000}, {"big", 16777216, "16777216.0", 16777216},
        {"past", 16777217, "16777216.0", 16777216},
    };
    // 16777217 is written and read back as 16777216 because 2^24 is the largest integer below
    // which a single-precision float holds every integer exactly.
    for (const Case& c : cases) p->SetNumber(c.key, c.value);
    ASSERT_TRUE(p->Save());
    const std::string clear = Clear(PathOf("Anna"));
    for (const Case& c : cases) {
        // Each key must appear as its own tab-indented line in the clear file and read back as the
        // expected whole number.
        EXPECT_NE(clear.find(std::string("\t") + c.key + "=" + c.text + "\n"), std::string::npos) << c.key;
        EXPECT_EQ(TProfile::Create(PathOf("Anna"))->GetNumber(c.key), c.back) << c.key;
    }
}

TEST_F(ProfileFile, NumbersTruncateTowardZeroAndMissingOnesRaise) {
    WriteProfile("Anna", Text("Velmora", "\tup=7.9\n\tdown=-7.9\n\tname=\"x\"\n"));
    TProfilePtr p = TProfile::Create(PathOf("Anna"));
    ASSERT_TRUE(p);
    // "7.9" reads 7 and "-7.9" reads -7, so reading drops the fraction rather than rounding.
    EXPECT_EQ(p->GetNumber("up"), 7);
    EXPECT_EQ(p->GetNumber("down"), -7);
    EXPECT_EQ(p->GetString("name"), "x");
    EXPECT_EQ(p->GetString("nothing"), "");
    EXPECT_THROW(p->GetNumber("level"), TSCError);
    // The thrown error's text names the group and the missing key.
    try {
        p->GetNumber("level");
    } catch (const TSCError& e) {
        EXPECT_EQ(e.Text(), "The key Profile::level does not exist");
    }
}

// Every key of a saved profile read as a number: texts, lists and board rows
// keep what they hold, and a number read from a text is its leading number
// ("12abc" reads 12). Only a damaged key of the saved numbers changes, in its
// own value alone.
TEST_F(ProfileFile, ReadingEveryKeyAsANumberChangesNoKeyOutsideTheTable) {
    // Ten keys plus the PortalName that Text adds make the eleven checked below.
    const std::string keys =
        "\trevealedLevels=\"level_01.tsc\",\"level_02.tsc\"\n"
        "\trevealedImages=\"gfx/slides/slide-03.jpg\"\n"
        "\trazod1=\"3:0:7\",\"1:1:1\"\n"
        "\trazodBonuses=\"12\",\"fire\"\n"
        "\tendlessLevel=\"endless_03.tsc\"\n"
        "\tnotes=\"1e999 apples\"\n"
        "\tlevel=\"12abc\"\n"
        "\tdifficulty=\"hard\",\"kept\"\n"
        "\tpointsTotal=5000.00000\n"
        "\tgameState=2.00000000\n";
    WriteProfile("Anna", Text("Velmora", keys));
    TProfilePtr p = TProfile::Create(PathOf("Anna"));
    ASSERT_TRUE(p);
    const std::string before = p->ClearText();
    std::vector<std::string> names;
    for (const TTSCKeyPtr& k : *p->config->keys) names.push_back(k->name);
    ASSERT_EQ(names.size(), 11u);
    // Reading a key as a number can rewrite it: only difficulty, whose "hard" is damaged, becomes
    // 2.00000000 in its first element while "kept" stays; "12abc", the razodBonuses list and the
    // notes text keep what they hold.
    for (const std::string& name : names) p->GetNumber(name);
    std::string expected = before;
    const std::string damaged = "\tdifficulty=\"hard\",\"kept\"\n";
    ASSERT_NE(expected.find(damaged), std::string::npos);
    expected.replace(expected.find(damaged), damaged.size(), "\tdifficulty=2.00000000,\"kept\"\n");
    EXPECT_EQ(p->ClearText(), expected);
    // A text key reads its leading number, a list reads its first element, and a text with no
    // leading number, such as PortalName, reads 0.
    EXPECT_EQ(p->GetNumber("level"), 12);
    EXPECT_EQ(p->GetNumber("PortalName"), 0);
    EXPECT_EQ(p->GetNumber("razodBonuses"), 12);
    EXPECT_EQ(p->GetNumber("notes"), 0) << "a number past any int of a key outside the table reads 0";
    EXPECT_EQ(p->ClearText(), expected) << "reading again changes nothing more";
}

// A damaged number is repaired by the next save, whatever that save is for.
TEST_F(ProfileFile, ADamagedNumberIsSavedAsTheValueUsed) {
    WriteProfile("Anna", Text("Velmora", "\tdifficulty=\"x\"\n\tlevel=4.00000000\n"));
    TProfilePtr p = TProfile::Create(PathOf("Anna"));
    ASSERT_TRUE(p);
    bool damaged = false;
    // The damaged value reads as 2 and raises the flag; the save below, made only to change level,
    // must also write difficulty as 2.00000000.
    EXPECT_EQ(p->GetNumber("difficulty", &damaged), 2);
    EXPECT_TRUE(damaged);
    p->SetNumber("level", 5);
    ASSERT_TRUE(p->Save());
    EXPECT_NE(Clear(PathOf("Anna")).find("\tdifficulty=2.00000000\n"), std::string::npos) << Clear(PathOf("Anna"));
    TProfilePtr again = TProfile::Create(PathOf("Anna"));
    // After reloading, the repaired key reads 2 again with no damage flag and no pending notice.
    EXPECT_EQ(again->GetNumber("difficulty", &damaged), 2);
    EXPECT_FALSE(damaged);
    EXPECT_EQ(again->TakeDamageNotice(), "");
}

// A mode's damaged flag keeps its saved game only while the game's level is
// named: an empty or missing name has nothing to resume.
TEST_F(ProfileFile, ADamagedResumeFlagReadsAsItsSavedGame) {
    // A damaged endlessResume reads 1 only when endlessLevel holds a non-empty name; a whole 0
    // flag stays 0 whatever the level.
    struct Case {
        const char* name;
        const char* keys;
        int want;
    } cases[] = {
        {"level named", "\tendlessResume=\"x\"\n\tendlessLevel=\"endless_02.tsc\"\n", 1},
        {"level empty", "\tendlessResume=\"x\"\n\tendlessLevel=\"\"\n", 0},
        {"level missing", "\tendlessResume=\"x\"\n", 0},
        {"flag whole", "\tendlessResume=0.00000000\n\tendlessLevel=\"endless_02.tsc\"\n", 0},
    };
    for (const Case& c : cases) {
        WriteProfile("Anna", Text("Velmora", c.keys));
        TProfilePtr p = TProfile::Create(PathOf("Anna"));
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p->GetNumber("endlessResume"), c.want) << c.name;
    }
}

// Without its copy a damaged file is never written over; the old one stays.
TEST_F(ProfileFile, ADamagedFileWhoseCopyCannotBeKeptIsNotWritten) {
    WriteProfile("Anna", Text("Velmora", "\tlevel=4.00000000\n\tgameState=\"x\"\n"));
    const std::string asWas = Bytes(PathOf("Anna"));
    TProfilePtr p = TProfile::Create(PathOf("Anna"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetNumber("gameState"), 2);
    // The hook fails only the opening of a path containing ".bad" with ENOSPC, so the copy of the
    // damaged file cannot be made while the profile file itself could be.
    SetOwnFileFault([](OwnFileStep step, const std::string& path) {
        return step == OwnFileStep::Open && path.find(".bad") != std::string::npos ? ENOSPC : 0;
    });
    std::string why;
    // Save must refuse, say the copy is why, and leave the old bytes in place.
    EXPECT_FALSE(p->Save(&why));
    SetOwnFileFault(nullptr);
    EXPECT_NE(why.find("copy"), std::string::npos) << why;
    EXPECT_EQ(Bytes(PathOf("Anna")), asWas);
    ASSERT_TRUE(p->Save()) << "once a copy can be kept";
    // With the hook removed, the save keeps the file's earlier bytes unchanged in the ".bad" copy.
    EXPECT_EQ(Bytes(PathOf("Anna") + ".bad"), asWas);
}

TEST_F(ProfileFile, ListsMoveToTheEndAndEmptyOnesVanish) {
    ASSERT_TRUE(TProfile::CreateNew(PathOf("Anna"), "Velmora"));
    TProfilePtr p = TProfile::Create(PathOf("Anna"));
    // Setting an existing list again moves its key after "after", and setting a list to empty
    // removes the key from the file.
    p->SetList("names", {"a", "b", "c"});
    p->SetNumber("after", 2);
    p->SetList("names", {"c", "d", "e"});
    p->SetList("gone", {"x"});
    p->SetList("gone", {});
    ASSERT_TRUE(p->Save());
    EXPECT_EQ(Clear(PathOf("Anna")),
              "Profile{\n\tPortalName=\"Velmora\"\n\tafter=2.00000000\n\tnames=\"c\",\"d\",\"e\"\n}\n");
    TProfilePtr q = TProfile::Create(PathOf("Anna"));
    EXPECT_EQ(q->GetList("names"), (std::vector<std::string>{"c", "d", "e"}));
    EXPECT_TRUE(q->GetList("gone").empty());
    // A text reads back as a list of one.
    q->SetString("one", "level_01.tsc");
    // A plain text key read as a list gives a list of one element.
    EXPECT_EQ(q->GetList("one"), (std::vector<std::string>{"level_01.tsc"}));
}

TEST_F(ProfileFile, AListLongerThanAKeyKeepsItsFirstHundredAndStillLoads) {
    ASSERT_TRUE(TProfile::CreateNew(PathOf("Anna"), "Velmora"));
    TProfilePtr p = TProfile::Create(PathOf("Anna"));
    std::vector<std::string> many;
    // 130 names are set, but only the first 100, in order, come back after saving and loading.
    for (int i = 0; i < 130; ++i) many.push_back("level_" + std::to_string(i) + ".tsc");
    p->SetList("revealedLevels", many);
    ASSERT_TRUE(p->Save());
    TProfilePtr q = TProfile::Create(PathOf("Anna"));
    ASSERT_TRUE(q);
    const std::vector<std::string> back = q->GetList("revealedLevels");
    ASSERT_EQ(back.size(), 100u);
    EXPECT_EQ(back.front(), "level_0.tsc");
    EXPECT_EQ(back.back(), "level_99.tsc");
}

TEST_F(ProfileFile, QuotesInAStringComeBackWhole) {
    ASSERT_TRUE(TProfile::CreateNew(PathOf("Anna"), "Velmora"));
    TProfilePtr p = TProfile::Create(PathOf("Anna"));
    // Both quotation marks and a backslash sit inside the value, and all must survive the save and
    // load.
    p->SetString("odd", "say \"hi\" \\ now");
    ASSERT_TRUE(p->Save());
    TProfilePtr q = TProfile::Create(PathOf("Anna"));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->GetString("odd"), "say \"hi\" \\ now");
}

}  // namespace

namespace {

TEST_F(ProfileFile, AProfileWithoutItsGroupStillKeepsWhatIsSavedIntoIt) {
    // Found by fuzzing: with no "Profile" group every key set was left out
    // of the written text, and the empty file was then deleted as empty.
    WriteProfile("odd", "Other{\n\tx=1\n}\n");
    TProfilePtr p = TProfile::Create(PathOf("odd"));
    ASSERT_TRUE(p);
    p->SetNumber("level", 3);
    ASSERT_TRUE(p->Save());
    TProfilePtr q = TProfile::Create(PathOf("odd"));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->GetNumber("level"), 3);
}

}  // namespace
