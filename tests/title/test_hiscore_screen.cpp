// Hiscore rows typing themselves out, and the screen cycling through the
// three tables.
#include "title/hiscore_rows.h"
#include "title/hiscores_screen.h"
#include "title_test_util.h"

#include <map>
#include <set>

#include "ui/frame.h"

namespace pt = plat::testing;

namespace {

class HiscoreRows : public TitleTest {
protected:
    void SetUp() override {
        TitleTest::SetUp();
        offsetX1 = 100;
        offsetX2 = 250;
        offsetX3 = 600;
    }
    static std::string Shown(const THiscoresTextPtr& r) {
        return r->placeText->text + "|" + r->nameText->text + "|" + r->scoreText->text;
    }
};

TEST_F(HiscoreRows, OneCharacterAStepPlaceThenNameThenScore) {
    THiscoresTextPtr row = THiscoresText::Create(1, "abc", 500, fonts[1], fonts[1], 2);
    EXPECT_EQ(row->placeText->dim->y, 100 + 45 * 2);
    const float scoreLeft = row->scoreText->dim->x;
    EXPECT_EQ(scoreLeft, 600 - 3 * 8) << "the whole score ends at the column's edge";

    const std::vector<std::string> steps = {"1||",       "1|a|",      "1|ab|",      "1|abc|",
                                            "1|abc|5",   "1|abc|50",  "1|abc|500",  "1|abc|500"};
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        plat::testing::AdvanceTime(21);
        const int sparksBefore = SparkList->Count();
        EXPECT_EQ(row->Update(), 0);
        EXPECT_EQ(Shown(row), steps[i]);
        // Seven sparks per shown character, none for the idle step after them.
        EXPECT_EQ(SparkList->Count() - sparksBefore, i + 1 < steps.size() ? 7 : 0);
        EXPECT_EQ(row->scoreText->dim->x, scoreLeft);
    }
    plat::testing::AdvanceTime(21);
    EXPECT_EQ(row->Update(), 1);
    EXPECT_EQ(row->Update(), 1);
}

TEST_F(HiscoreRows, StepsNeedMoreThanTwentyMillisecondsAndNeverComeTwiceInACall) {
    THiscoresTextPtr row = THiscoresText::Create(3, "", 42, fonts[1], fonts[1], 0);
    plat::testing::AdvanceTime(20);
    row->Update();
    EXPECT_EQ(Shown(row), "||") << "20 ms is not enough";
    plat::testing::AdvanceTime(1);
    row->Update();
    EXPECT_EQ(Shown(row), "3||");
    plat::testing::AdvanceTime(500);  // a long gap still reveals one character
    row->Update();
    EXPECT_EQ(Shown(row), "3||4") << "an empty name goes straight to the score";
}

TEST_F(HiscoreRows, ANameTheLetteringCannotStartIsShownInLowerCase) {
    THiscoresTextPtr row = THiscoresText::Create(1, "Tolvenk", 10000, fonts[1], fonts[1], 0);
    EXPECT_EQ(row->nameString, "tolvenk");
    EXPECT_EQ(THiscoresText::Create(1, "ada", 1, fonts[1], fonts[1], 0)->nameString, "ada");
}

// Names of every length beside scores of every width, in the columns the
// screen sets: typed out, a name ends at least a letter short of its score,
// shows whole whenever it fits with room to spare, and is otherwise its own
// first letters, cut no shorter than its column needs.
TEST_F(HiscoreRows, ANameEndsBeforeItsScoreWhateverTheirWidths) {
    offsetX1 = 102;
    offsetX2 = 172;
    offsetX3 = 672;
    constexpr float kLetter = 8;  // the test font's letters
    for (const int32_t score : {7, 24000, 987654, 2147483647, -2147483647 - 1}) {
        for (size_t length : {0u, 1u, 10u, 15u, 30u, 40u, 50u, 55u, 56u, 57u, 58u, 60u, 64u, 70u, 200u}) {
            const std::string name(length, 'q');
            SCOPED_TRACE(std::to_string(score) + " beside " + std::to_string(length) + " letters");
            THiscoresTextPtr row = THiscoresText::Create(1, name, score, fonts[1], fonts[1], 0);
            while (row->Update() == 0) plat::testing::AdvanceTime(21);
            const std::string shown = row->nameText->text;
            EXPECT_EQ(name.compare(0, shown.size(), shown), 0) << "the name's own first letters";
            const float nameRight = row->nameText->dim->x + row->nameText->Width();
            const float scoreLeft = row->scoreText->dim->x;
            EXPECT_EQ(row->scoreText->text, std::to_string(score));
            EXPECT_EQ(scoreLeft + row->scoreText->Width(), 672.0f) << "the score keeps its place";
            EXPECT_LE(nameRight, scoreLeft - kLetter) << "the name runs into its score";
            const float wholeRight = row->nameText->dim->x + kLetter * static_cast<float>(length);
            if (wholeRight <= scoreLeft - 3 * kLetter) {
                EXPECT_EQ(shown, name) << "a name that fits is cut";
            } else {
                EXPECT_GT(nameRight + 3 * kLetter, scoreLeft) << "cut shorter than its column needs";
            }
        }
    }
}

using HiscoreScreen = TitleTest;

TEST_F(HiscoreScreen, RowsOfEachTableInTurnAndOneSignalPerCycle) {
    hiscore = std::make_shared<THiscores>();
    hiscore->path = hiscorePath_;
    for (int i = 0; i < 12; ++i) hiscore->add("q" + std::string(1, static_cast<char>('a' + i)), 100 + i, 0, 1, "d", "null");
    hiscore->add("ea", 7, 0, 2, "d", "l");
    hiscore->add("eb", 7, 0, 2, "d", "l");  // a tie: consecutive places, earlier first

    THiscoresScreen screen;
    EXPECT_EQ(offsetX1, 102);
    EXPECT_EQ(offsetX2, 172);
    EXPECT_EQ(offsetX3, 672);
    EXPECT_EQ(screen.stage, 1);
    screen.Load(hiscore->GetScores(1, 10));
    ASSERT_EQ(screen.rows.size(), 10u);
    EXPECT_EQ(screen.rows[0]->nameString, "ql");
    EXPECT_EQ(screen.rows[9]->placeString, "10");
    EXPECT_EQ(screen.rows[9]->placeText->dim->y, 505);
    EXPECT_EQ(screen.rows[0]->placeText->dim->x, 102);
    EXPECT_EQ(screen.rows[0]->nameText->dim->x, 172);

    // The second row starts only after the first has reported itself done.
    for (int i = 0; i < 7; ++i) {
        plat::testing::AdvanceTime(21);
        EXPECT_EQ(screen.Update(), 0);
    }
    EXPECT_EQ(screen.revealedRows, 0);
    EXPECT_EQ(screen.rows[1]->revealedChars, 0);
    plat::testing::AdvanceTime(21);
    screen.Update();  // "1", "ql", "111": seven characters, a step, then done
    EXPECT_EQ(screen.revealedRows, 1);
    EXPECT_EQ(screen.rows[1]->revealedChars, 0);
    plat::testing::AdvanceTime(21);
    screen.Update();
    EXPECT_EQ(screen.rows[1]->revealedChars, 1);

    struct Step {
        int advance;
        int returns;
        int stage;
        size_t rows;
    } steps[] = {
        {6000 - 9 * 21, 0, 1, 10},  // exactly 6000 ms after the load: still the quest
        {1, 0, 2, 2},                // then the endless table
        {6001, 0, 3, 0},             // the time-attack table has no entries
        {6001, 1, 1, 10},            // back to the quest: the cycle is done
        {6001, 0, 2, 2},
    };
    for (const Step& s : steps) {
        plat::testing::AdvanceTime(s.advance);
        EXPECT_EQ(screen.Update(), s.returns);
        EXPECT_EQ(screen.stage, s.stage);
        EXPECT_EQ(screen.rows.size(), s.rows);
    }
    EXPECT_EQ(screen.rows[0]->nameString, "ea");
    EXPECT_EQ(screen.rows[1]->placeString, "2");
}

// The screen draws its frame, then the rows, then the caption of the table
// shown: nothing else, whatever the table holds. A long name is cut to its
// column, and one whose first letter the lettering lacks shows in lower
// case.
TEST_F(HiscoreScreen, DrawsTheFrameTheRowsAndTheCaptionOnly) {
    const std::string longName = "W" + std::string(59, 'w');
    std::vector<TScorePtr> full;
    for (int i = 0; i < 10; ++i)
        full.push_back(TScore::Create(i == 2 ? longName : std::string(1, static_cast<char>('a' + i)) + "da",
                                      90000 - i * 7000, 0, 1, "d", "x"));
    const struct {
        const char* what;
        std::vector<TScorePtr> entries;
    } kTables[] = {{"an empty table", {}}, {"a full table with a long name", full}};

    for (const auto& table : kTables) {
        SCOPED_TRACE(table.what);
        THiscoresScreen screen;
        screen.Load(table.entries);
        ASSERT_EQ(screen.rows.size(), table.entries.size());
        for (const THiscoresTextPtr& row : screen.rows) {  // typed out in full
            row->placeText->text = row->placeString;
            row->nameText->text = row->nameString;
            row->scoreText->text = row->scoreString;
        }
        // Pictures for the frame's pieces, which this folder lacks.
        std::set<const plat::Image*> pieces;
        for (int placement = 0; placement < 9; ++placement) {
            const TSliceImagePtr piece = screen.frame->GetImage(placement);
            ASSERT_TRUE(piece);
            piece->image = Picture(8, 8, 0xFF302050u);
            pieces.insert(piece->image.get());
        }
        std::map<const plat::Image*, std::string> letters;
        for (const TLetterPtr& l : *fonts[1]->letters) letters[l->image.get()] = l->character;

        pt::ClearDrawCalls();
        screen.Draw();
        enum Part { kFrame, kRows, kCaption } part = kFrame;
        int frameDraws = 0, captionLetters = 0;
        std::map<float, std::string> lines;  // by y, the letters drawn there in order
        for (const pt::DrawCall& c : pt::DrawCalls()) {
            if (c.kind == pt::DrawCall::IMAGE && pieces.count(c.image)) {
                EXPECT_EQ(part, kFrame) << "the frame first";
                ++frameDraws;
                continue;
            }
            if (c.kind != pt::DrawCall::IMAGE || !letters.count(c.image)) {
                ADD_FAILURE() << "a draw of kind " << c.kind << " at " << c.x << ", " << c.y;
                continue;
            }
            if (c.y == 30.0f) {
                part = kCaption;
                ++captionLetters;
                continue;
            }
            EXPECT_NE(part, kCaption) << "the caption last";
            part = kRows;
            lines[c.y] += letters[c.image];
        }
        EXPECT_EQ(frameDraws, 9);
        EXPECT_GE(captionLetters, 5) << "the caption of the quest table";
        std::map<float, std::string> want;
        for (const THiscoresTextPtr& row : screen.rows)
            want[row->placeText->dim->y] = row->placeString + row->nameString + row->scoreString;
        EXPECT_EQ(lines, want);
    }
    const std::string shown = THiscoresText::Create(3, longName, 1, fonts[1], fonts[1], 2)->nameString;
    EXPECT_LT(shown.size(), longName.size()) << "cut to its column";
    EXPECT_GE(shown.size(), 50u);
    EXPECT_EQ(shown, "w" + longName.substr(1, shown.size() - 1));
}

}  // namespace
