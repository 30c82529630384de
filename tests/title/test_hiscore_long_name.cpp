// A hiscore name far longer than its column (a hand-edited file): its row
// is made at the cost of its length, not of its length squared.
#include "title/hiscore_rows.h"
#include "title_test_util.h"

namespace {

// The test font, counting the letters looked up; past `limit` it stops the
// row being made, so a cut that looks up letters without end fails at once.
struct CountingFont : TFont {
    int64_t lookups = 0;
    int64_t limit = 0;
    TLetterPtr GetLetter(const std::string& character) override {
        if (++lookups > limit) throw std::runtime_error("more letter lookups than the limit");
        return TFont::GetLetter(character);
    }
};

using HiscoreLongName = TitleTest;

TEST_F(HiscoreLongName, ARowForATenThousandLetterNameLooksUpFewerThanThreeLettersEach) {
    auto counting = std::make_shared<CountingFont>();
    counting->letters = fonts[1]->letters;
    counting->characters = fonts[1]->characters;
    counting->lineHeight = fonts[1]->lineHeight;
    constexpr int64_t kLetters = 10000;
    counting->limit = 3 * kLetters - 1;
    offsetX1 = 100;
    offsetX2 = 250;
    offsetX3 = 600;
    const std::string name(kLetters, 'w');
    THiscoresTextPtr row;
    ASSERT_NO_THROW(row = THiscoresText::Create(1, name, 120, TObjectPtr(counting), TObjectPtr(counting), 0));
    EXPECT_LT(counting->lookups, 3 * kLetters);
    // Test letters are 8 wide: the name ends 16 short of the score's edge.
    const float scoreLeft = 600.0f - 3 * 8;
    EXPECT_EQ(row->nameString, std::string(static_cast<size_t>((scoreLeft - 16 - 250) / 8), 'w'));
}

}  // namespace
