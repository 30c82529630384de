// Cutting a text to its room in one pass gives exactly the beginning that
// cutting its last byte off, one at a time, while it is too wide gives:
// over generated fonts (letters of any width, negative and zero among
// them), texts (letters the font lacks among them) and rooms (negative,
// zero, exact sums, NaN).
#include <cmath>
#include <limits>
#include <random>

#include "ui/text.h"
#include "ui_fixture.h"

namespace {

// The cut as rows always made it.
size_t CutByteByByte(TText t, float room) {
    while (!t.text.empty() && t.Width() > room) t.text.pop_back();
    return t.text.size();
}

using TextFit = UiTest;

TEST_F(TextFit, OnePassKeepsTheBeginningTheByteByByteCutKeeps) {
    std::mt19937 rng(20261214);
    const std::string alphabet = "abcdefgh";
    for (int fontCase = 0; fontCase < 40; ++fontCase) {
        auto font = std::make_shared<TFont>();
        font->lineHeight = 16;
        std::uniform_int_distribution<int> count(1, 6), width(-4, 12), pick(0, 9);
        const int letters = count(rng);
        for (int i = 0; i < letters; ++i) {
            // Fractions too: the sum is float, as Width's is.
            const float w = static_cast<float>(width(rng)) + (i % 2 ? 0.3f : 0.0f);
            font->letters->AddLast(CreateLetter(Image(4, 16), std::string(1, alphabet[static_cast<size_t>(i)]),
                                                CreateDim(0, 0, w, 16, 0, 1, 1, 0)));
        }
        if (fontCase % 3 != 0)  // some fonts have no space letter to stand in
            font->letters->AddLast(CreateLetter(Image(8, 16), " ", CreateDim(0, 0, 8, 16, 0, 1, 1, 0)));
        for (int textCase = 0; textCase < 25; ++textCase) {
            std::string text;
            const int length = std::uniform_int_distribution<int>(0, 30)(rng);
            for (int i = 0; i < length; ++i) {
                const int p = pick(rng);
                text += p < 8 ? alphabet[static_cast<size_t>(p)] : (p == 8 ? 'Z' : ' ');
            }
            TTextPtr t = CreateText(text, CreateDim(0, 0, 0, 0, 0, 1, 1, 0), TObjectPtr(font), 1.0f, 0, 0, 0);
            std::vector<float> rooms = {-5.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), 1e9f};
            // Every beginning's own width, and just either side of it.
            for (size_t n = 0; n <= text.size(); ++n) {
                TText prefix = *t;
                prefix.text = text.substr(0, n);
                const float w = prefix.Width();
                rooms.insert(rooms.end(), {w, std::nextafter(w, -1e9f), std::nextafter(w, 1e9f)});
            }
            for (float room : rooms) {
                SCOPED_TRACE("font " + std::to_string(fontCase) + " text \"" + text + "\" room " + std::to_string(room));
                EXPECT_EQ(t->FittingLength(room), CutByteByByte(*t, room));
            }
        }
    }
}

// The same for a TrueType font, measured with the font in force.
TEST_F(TextFit, AnImageFontTextIsCutWhereTheByteByByteCutLeavesIt) {
    const plat::FontPtr face = plat::LoadImageFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 18, plat::SMOOTHFONT);
    if (!face) GTEST_SKIP() << "no DejaVu font on this machine";
    plat::SetImageFont(face);
    TTextPtr t = CreateText("Wide names, iiii WWWW and all", CreateDim(0, 0, 0, 0, 0, 1, 1, 0), face,
                            1.0f, 0, 0, 0);
    for (float room = -3.0f; room < t->Width() + 5.0f; room += 0.5f) {
        SCOPED_TRACE(room);
        EXPECT_EQ(t->FittingLength(room), CutByteByByte(*t, room));
    }
}

}  // namespace
