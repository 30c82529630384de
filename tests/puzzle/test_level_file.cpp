// The puzzle level file, its intro popups, and the grid's fill from a picture.
#include <gtest/gtest.h>

#include "modes/popup_manager.h"
#include "puzzle_test_util.h"

namespace {

namespace pt = plat::testing;

// Fixture for the level-file tests. It writes a 240 x 200 panel picture, and its helpers build
// popup groups and store them in the popup archive.
class LevelFile : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        // Every group from Popup names this picture. A level-1 popup whose picture does not load
        // is skipped, so the file must exist for such popups to be read.
        WritePicture("gfx/info/panel.png", 240, 200);
    }
    // Builds one popup group with fixed keys. An empty level leaves out the Level key:
    // Popup("Nameless", "") gives "Nameless{  Image=...", a group with no level number.
    static std::string Popup(const std::string& name, const std::string& level) {
        return name + "{ " + (level.empty() ? "" : "Level=" + level) +
               " Image='gfx/info/panel.png' X=280 Y=150 Event='BEGIN_LEVEL' Lines=1 Line1='hello' Condition=0"
               " Spell=0 ButtonY=-1 TextY=-1 }\n";
    }
    // Packs the text as the popup member of the popup archive file, replacing whatever an earlier
    // call stored there.
    static void WritePopups(const std::string& text) {
        ASSERT_TRUE(plat::SaveText(TPopup::kArchive, bca::PackArchive({{TPuzzleManager::kPopupMember, text}})));
    }
};

// Fractional numbers are cut toward zero: width "6.9" becomes 6 and hintA "2.5" becomes 2, and no
// notification is raised.
TEST_F(LevelFile, ReadsItsSettingsAndTruncatesNumbers) {
    WritePuzzleLevels({{"a.tsc", PuzzleLevel("gfx/slides/x.jpg", "6.9", "4", "2.5", "7")}});
    puzzle->Load("a.tsc");
    EXPECT_EQ(puzzle->image, "gfx/slides/x.jpg");
    EXPECT_EQ(puzzle->music, "sfx/puzzle-song.ogg");
    EXPECT_EQ(puzzle->width, 6);
    EXPECT_EQ(puzzle->height, 4);
    EXPECT_EQ(puzzle->hintA, 2);
    EXPECT_EQ(puzzle->hintB, 7);
    EXPECT_TRUE(pt::Notifications().empty());
}

// The width and height as written in the level file, and the columns and rows expected once the
// limits are applied.
struct BadSize {
    std::string width, height;
    int columns, rows;
};

class SizeLimits : public LevelFile, public ::testing::WithParamInterface<BadSize> {};

// Traced cases: "1" x "1" is one piece, so rows rise to 2, giving 1 x 2. "0" x "0" also gives 1 x
// 2. "-3" x "5" gives 1 x 5. "11" x "12" is capped to 10 x 10. "2" x "1" already has two pieces
// and stays as it is.
TEST_P(SizeLimits, AreBroughtWithinOneToTenWithTwoPiecesAtLeast) {
    const BadSize c = GetParam();
    WritePuzzleLevels({{"a.tsc", PuzzleLevel("", c.width, c.height, "0", "1")}});
    puzzle->Load("a.tsc");
    EXPECT_EQ(puzzle->width, c.columns);
    EXPECT_EQ(puzzle->height, c.rows);
    // Create brings a size set from outside (the gallery) within the limits too.
    puzzle->Create("", std::stoi(c.width), std::stoi(c.height));
    EXPECT_EQ(Grid().columns, c.columns);
    EXPECT_EQ(Grid().rows, c.rows);
    // The grid holds one piece per cell, for example 10 * 10 = 100 after capping.
    EXPECT_EQ(static_cast<int>(Grid().pieces.size()), c.columns * c.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, SizeLimits,
                         ::testing::Values(BadSize{"1", "1", 1, 2}, BadSize{"0", "0", 1, 2}, BadSize{"-3", "5", 1, 5},
                                           BadSize{"11", "12", 10, 10}, BadSize{"10", "10", 10, 10},
                                           BadSize{"2", "1", 2, 1}));

// Both missing numbers go into a single notification. Width falls back to 6 and hintA to 0, while
// height and hintB keep their written values.
TEST_F(LevelFile, AMissingNumberIsReportedAndASafeValueUsed) {
    WritePuzzleLevels({{"a.tsc", PuzzleLevel("", "-", "3", "-", "2")}});
    puzzle->Load("a.tsc");
    ASSERT_EQ(pt::Notifications().size(), 1u);
    EXPECT_NE(pt::Notifications()[0].find("width"), std::string::npos);
    EXPECT_NE(pt::Notifications()[0].find("hintA"), std::string::npos);
    EXPECT_EQ(puzzle->width, 6);
    EXPECT_EQ(puzzle->height, 3);
    EXPECT_EQ(puzzle->hintA, 0);
    EXPECT_EQ(puzzle->hintB, 2);
    EXPECT_EQ(puzzle->image, "");
}

// Whatever size the fallback gives, the puzzle still has at least two pieces.
TEST_F(LevelFile, AFileTheArchiveLacksGivesOneMessageAndAPlayablePuzzle) {
    puzzle->Load("missing.tsc");
    EXPECT_EQ(pt::Notifications().size(), 1u) << "the archive reader's own message, no second one";
    EXPECT_EQ(puzzle->width * puzzle->height >= 2, true);
}

// The group order is One(1), Two(2), Nameless(no level), Three(1), Half(1.5). One is read and Two,
// of level 2, is passed over. Nameless ends the reading, so Three and Half are never reached.
TEST_F(LevelFile, OnlyTheFirstLevelReadsItsIntroPopupsAndEachLoadStartsWithNone) {
    WritePopups(Popup("One", "1") + Popup("Two", "2") + Popup("Nameless", "") + Popup("Three", "1") +
                Popup("Half", "1.5"));
    WritePuzzleLevels({{"puzzle-01.tsc", PuzzleLevel("", "3", "2", "0", "1")},
                       {"puzzle-02.tsc", PuzzleLevel("", "3", "2", "0", "1")}});
    puzzle->Load("puzzle-01.tsc");
    // A group without its level number ends the reading: "One" before it is
    // read, "Three" after it is not.
    EXPECT_EQ(puzzle->introPopups.size(), 1u);
    puzzle->Load("puzzle-01.tsc");
    EXPECT_EQ(puzzle->introPopups.size(), 1u) << "not piled on the last load's";
    puzzle->Load("Puzzle-01.tsc");
    EXPECT_TRUE(puzzle->introPopups.empty()) << "the name is compared with its case";
    puzzle->Load("puzzle-01.tsc");
    puzzle->Load("puzzle-02.tsc");
    EXPECT_TRUE(puzzle->introPopups.empty());
}

// Between two popups of level 1, a group that lacks a number key ends the
// reading, whether it is its level number or a key of a level-1 popup; the
// level still loads, with no message, and a line says where the reading
// stopped (and no popup there is called skipped). A popup the game cannot
// show is passed over, with its own line, and the reading goes on; so is a
// group of another level, silently.
TEST_F(LevelFile, TheIntroPopupsStopAtAGroupLackingANumberKey) {
    // What stdout must show: nothing, the "not read" line, or a line naming Middle with "popup
    // skipped".
    enum Said { kNothing, kStopped, kSkipped };
    const std::string keys =
        " Image='gfx/info/panel.png' Event='BEGIN_LEVEL' Lines=1 Condition=0 Spell=0 ButtonY=-1 TextY=-1 ";
    const struct {
        const char* name;
        std::string group;
        std::vector<std::string> lines;  // of the popups read, in file order
        Said said;
    } cases[] = {
        {"no level number", "Middle{ X=1 Y=1" + keys + "}", {"before"}, kStopped},
        {"a level-1 popup without X", "Middle{ Level=1 Y=1" + keys + "}", {"before"}, kStopped},
        {"a level-1 popup without Spell",
         "Middle{ Level=1 X=1 Y=1 Image='gfx/info/panel.png' Event='E' Lines=0 Condition=0 ButtonY=-1 TextY=-1 }",
         {"before"}, kStopped},
        {"a level-1 popup whose picture does not load",
         "Middle{ Level=1 X=1 Y=1 Image='gfx/info/none.png' Event='E' Lines=0 Condition=0 Spell=0 ButtonY=-1 "
         "TextY=-1 }",
         {"before", "after"}, kSkipped},
        {"a level-2 group without X", "Middle{ Level=2 Y=1" + keys + "}", {"before", "after"}, kNothing},
    };
    WritePuzzleLevels({{"puzzle-01.tsc", PuzzleLevel("", "3", "2", "0", "1")}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pt::ClearNotifications();
        // The file is rewritten for each case, with the case's Middle group between a level-1
        // popup that reads "before" and one that reads "after".
        WritePopups("Before{ Level=1 X=1 Y=1" + keys + "Line1='before' }\n" + c.group + "\n" +
                    "After{ Level=1 X=1 Y=1" + keys + "Line1='after' }\n");
        ::testing::internal::CaptureStdout();
        puzzle->Load("puzzle-01.tsc");
        const std::string printed = ::testing::internal::GetCapturedStdout();
        std::vector<std::string> lines;
        for (const TPopupPtr& p : puzzle->introPopups) lines.push_back(p->lines[0]);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(printed.find("; the popups from there on are not read") != std::string::npos, c.said == kStopped)
            << printed;
        EXPECT_EQ(printed.find("Popup Middle") != std::string::npos, c.said == kSkipped) << printed;
        EXPECT_EQ(printed.find("popup skipped") != std::string::npos, c.said == kSkipped) << printed;
        EXPECT_EQ(puzzle->width, 3) << "the level itself is read";
        EXPECT_TRUE(pt::Notifications().empty());
    }
}

// With the 670 x 494 stretch, the piece size is 670 / 8 = 83.75, cut to 83, and 494 / 6 = 82.3,
// cut to 82.
TEST_F(LevelFile, CreateCutsThePictureRowByRow) {
    puzzle->Create("gfx/slides/small.jpg", 8, 6);  // stretched to 670 x 494 first
    EXPECT_EQ(Grid().pieceWidth, 83);
    EXPECT_EQ(Grid().pieceHeight, 82);
    ASSERT_EQ(Grid().pieces.size(), 48u);
    ASSERT_TRUE(Grid().picture);
    EXPECT_EQ(plat::ImageFrames(Grid().picture), 48);
    EXPECT_EQ(plat::ImageWidth(Grid().picture), 83);
    // Pieces are made row by row, so id, frame and slot all equal the creation index, and every
    // piece starts active.
    for (int k = 0; k < 48; ++k) {
        EXPECT_EQ(Piece(k).id, k);
        EXPECT_EQ(Piece(k).frame, k);
        EXPECT_EQ(Piece(k).slot, k);
        EXPECT_EQ(Piece(k).active, 1);
    }
    // Piece 9 of an 8-wide grid is column 9 % 8 = 1 and row 9 / 8 = 1. It sits one piece step
    // right and down from the board corner at (65, 53).
    EXPECT_EQ(Piece(9).column, 1);
    EXPECT_EQ(Piece(9).row, 1);
    EXPECT_EQ(Piece(9).area->x, 65 + 83);
    EXPECT_EQ(Piece(9).area->y, 53 + 82);
}

// A failed load raises one notification naming the path, and a plain picture is still cut into 4 *
// 3 = 12 frames.
TEST_F(LevelFile, APictureThatDoesNotLoadGivesAPlainOneToCut) {
    puzzle->Create("gfx/slides/nowhere.jpg", 4, 3);
    ASSERT_EQ(pt::Notifications().size(), 1u);
    EXPECT_NE(pt::Notifications()[0].find("gfx/slides/nowhere.jpg"), std::string::npos);
    ASSERT_TRUE(Grid().picture);
    EXPECT_EQ(plat::ImageFrames(Grid().picture), 12);
    EXPECT_EQ(Grid().pieces.size(), 12u);
    // The empty path is the default picture, which loads.
    pt::ClearNotifications();
    puzzle->Create("", 4, 3);
    EXPECT_TRUE(pt::Notifications().empty());
}

}  // namespace
