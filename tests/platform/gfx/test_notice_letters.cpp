// The game's own notice names the player's files as the system names them,
// in UTF-8: each letter of a home folder in any script drawn as one glyph of
// its own, a letter the face lacks as a mark that shows, and a line broken
// only between whole letters, never beside a space of a path.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "gfx_fixture.h"
#include "platform/app.h"
#include "platform/gfx_internal.h"

namespace {
using namespace plat;
namespace pt = plat::testing;

// The length of the UTF-8 sequence at at, 0 where none is whole there.
size_t SequenceAt(const std::string& text, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (n == 0 || at + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 0;
    return n;
}

// The characters of a text, each in UTF-8: a byte that starts no sequence
// is its Latin-1 letter.
std::vector<std::string> CharactersOf(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size();) {
        const size_t n = SequenceAt(text, at);
        if (n > 0) {
            out.push_back(text.substr(at, n));
            at += n;
        } else {
            const unsigned char b = static_cast<unsigned char>(text[at++]);
            out.push_back({static_cast<char>(0xC0 | (b >> 6)), static_cast<char>(0x80 | (b & 0x3F))});
        }
    }
    return out;
}

std::vector<std::string> BodyLines(const std::vector<detail::NoticeLine>& lines) {
    std::vector<std::string> out;
    for (const detail::NoticeLine& l : lines)
        if (l.kind != detail::NoticeLine::TITLE) out.push_back(l.text);
    return out;
}

class NoticeLetters : public gfxtest::Headless {
protected:
    // One line of text as the notice drew it in its first frame: its
    // text, the font file it is set in, and the pictures drawn for it in
    // order (a space draws none).
    struct DrawnLine {
        std::string text, face;
        std::vector<const Image*> glyphs;
        float x = 0, w = 0;
    };
    static std::vector<DrawnLine> DrawnNotice(const std::string& text) {
        pt::Reset();
        SetAppTitle("Quillimar");
        EXPECT_TRUE(Graphics(800, 600));
        pt::FailSystemNotices(true);
        int firstFrame = -1;
        pt::OnFlip([&firstFrame](int n) {
            if (firstFrame < 0) firstFrame = n - 1;
            pt::TapKey(KEY_RETURN);
        });
        Notify(text);
        pt::OnFlip(nullptr);
        const std::vector<detail::NoticeLine> laid = detail::NoticeLayout("Quillimar", text, 800, 600);
        std::vector<DrawnLine> out;
        for (const pt::DrawCall& c : pt::DrawCalls()) {
            if (c.flip != firstFrame) continue;
            if (c.kind == pt::DrawCall::TEXT) {
                out.push_back({c.text, {}, {}, c.x, c.w});
                for (const detail::NoticeLine& l : laid)
                    if (l.text == c.text) out.back().face = l.face;
            } else if (c.kind == pt::DrawCall::IMAGE && !out.empty()) {
                out.back().glyphs.push_back(c.image);
            } else {
                out.push_back({});  // the glyphs of a line follow its text, nothing between
            }
        }
        return out;
    }
};

// A home folder named in Latin letters with marks, in Latin Extended, in
// Cyrillic and in CJK, on a line of its own and inside a sentence (where the
// book face holds its letters), and in Latin-1 bytes, which are no UTF-8 and
// show each byte as its letter. Every character but a space draws one
// picture; within one face one character always draws the same picture and
// two characters two different ones; each letter a face lacks draws the
// same mark, a picture no letter it holds draws.
TEST_F(NoticeLetters, EachLetterIsOneGlyphOfItsCharacterAndALackingOneAMark) {
    struct Name {
        std::string name;
        bool ownLineOnly;  // the book face has no Cyrillic or CJK letters
        bool lacking;      // no face of the notice holds its letters
        const char* latin1 = nullptr;  // the name in Latin-1 bytes
    };
    const Name names[] = {{"Zoë Åström", false, false, "Zo\xEB \xC5str\xF6m"},
                          {"Łucja Dvořák", false, false},
                          {"Дмитрий", true, false},
                          {"王小明", true, true}};
    for (const Name& n : names) {
        const std::string path = "/home/" + n.name + "/.Velmora/data/options.tsc";
        std::vector<std::string> texts = {"The options file could not be read whole:\n" + path +
                                          "\nThe game plays on its default settings."};
        if (!n.ownLineOnly) texts.push_back("The file " + path + " does not exist.");
        if (n.lacking) {
            // Marks set as wide as they are drawn: a sentence of them keeps
            // to the panel.
            std::string folder;
            for (int i = 0; i < 24; ++i) folder += n.name;
            texts.push_back("The file /home/" + folder + " " + folder + "/options.tsc does not exist.");
        }
        if (n.latin1) {
            // The name as a file system of another encoding holds it, one
            // byte a letter, under the same name in UTF-8: the same letters.
            texts.push_back("The file " + path + " does not exist.\nThe old one was /home/" + n.latin1 +
                            "/.Velmora/data/options.tsc");
        }
        for (const std::string& text : texts) {
            SCOPED_TRACE(text);
            const std::vector<DrawnLine> drawn = DrawnNotice(text);
            std::map<std::string, std::map<std::string, const Image*>> pictureOf;  // face, character
            bool nameSeen = false;
            // The text's column: from the title's left to as far right of
            // OK's middle.
            float left = 0, right = 0;
            for (const DrawnLine& line : drawn)
                if (line.text == "Quillimar") left = line.x;
                else if (line.text == "OK") right = 2 * (line.x + line.w / 2) - left;
            ASSERT_GT(right, left + 200);
            for (const DrawnLine& line : drawn) {
                if (line.text.empty()) continue;
                EXPECT_LE(line.x + line.w, right + 1) << "a line wider than the panel: " << line.text;
                std::vector<std::string> shown;
                for (const std::string& ch : CharactersOf(line.text))
                    if (ch != " ") shown.push_back(ch);
                ASSERT_EQ(line.glyphs.size(), shown.size()) << "not one picture per character: " << line.text;
                for (size_t i = 0; i < shown.size(); ++i) {
                    const Image*& known = pictureOf[line.face][shown[i]];
                    if (!known) known = line.glyphs[i];
                    EXPECT_EQ(known, line.glyphs[i]) << "'" << shown[i] << "' drawn two ways: " << line.text;
                }
                nameSeen = nameSeen || line.text.find(n.name) != std::string::npos;
            }
            EXPECT_TRUE(nameSeen) << "the name not drawn on one line";
            for (const auto& [face, pictures] : pictureOf) {
                SCOPED_TRACE(face);
                std::map<const Image*, std::vector<std::string>> charactersOf;
                for (const auto& [ch, picture] : pictures) charactersOf[picture].push_back(ch);
                const std::vector<std::string> letters = CharactersOf(n.name);
                const Image* mark = nullptr;
                for (const std::string& ch : letters) {
                    if (ch == " " || !pictures.count(ch)) continue;
                    const std::vector<std::string>& sharing = charactersOf[pictures.at(ch)];
                    if (n.lacking) {
                        mark = mark ? mark : pictures.at(ch);
                        EXPECT_EQ(pictures.at(ch), mark) << "'" << ch << "' not drawn as the mark";
                        EXPECT_TRUE(std::all_of(sharing.begin(), sharing.end(),
                                                [&](const std::string& s) {
                                                    return std::find(letters.begin(), letters.end(), s) !=
                                                           letters.end();
                                                }))
                            << "the mark for '" << ch << "' is a letter's glyph";
                    } else {
                        EXPECT_EQ(sharing.size(), 1u) << "'" << ch << "' drawn as another character";
                    }
                }
            }
        }
    }
}

// The damaged profile's notice for a file named by 200 characters with a
// space every 9 or 10, the spaces moved along it place by place: wrapped at the
// notice's width on windows of every width, and by the system box's
// columns, the name is cut across lines, but never beside one of its
// spaces (the space would not show at a line's end or start), and the
// lines joined give the path back.
TEST_F(NoticeLetters, APathWiderThanALineIsNeverCutBesideItsSpaces) {
    for (size_t shift = 0; shift < 10; ++shift) {
        // The first word 1 to 10 letters long, then 9 and 10 in turn.
        std::string name;
        for (size_t word = 0, length = shift + 1; name.size() < 200; ++word, length = word % 2 ? 9 : 10) {
            if (!name.empty()) name += ' ';
            for (size_t i = 0; i < length; ++i) name += static_cast<char>('a' + (word + i) % 26);
        }
        name.resize(200);
        if (name.back() == ' ') name.back() = 'z';
        ASSERT_EQ(name.size(), 200u);
        const std::string path = "/home/ada/.local/share/Velmora/profiles/" + name + ".dat";
        const std::string text = "The profile " + path + " is damaged: line 3, position 1: '=' expected";
        const auto expectWhole = [&](const std::vector<std::string>& lines, const std::string& where) {
            SCOPED_TRACE(where + ", shift " + std::to_string(shift));
            std::string joined;
            for (const std::string& line : lines) {
                ASSERT_FALSE(line.empty());
                EXPECT_NE(line.front(), ' ') << "a line starts at a space: [" << line << "]";
                EXPECT_NE(line.back(), ' ') << "a line ends at a space: [" << line << "]";
                joined += line;
            }
            EXPECT_NE(joined.find(path), std::string::npos) << "the path not given back:\n" << joined;
        };
        for (int width = 480; width <= 1040; width += 80) {
            const std::vector<detail::NoticeLine> laid = detail::NoticeLayout("Quillimar", text, width, 600);
            ASSERT_FALSE(laid.empty());
            expectWhole(BodyLines(laid), "a window " + std::to_string(width) + " wide");
        }
        for (size_t columns = 16; columns <= 100; columns += 3) {
            std::vector<std::string> lines;
            const std::string wrapped = WrapNoticeText(text, columns);
            for (size_t at = 0; at <= wrapped.size();) {
                const size_t end = std::min(wrapped.find('\n', at), wrapped.size());
                lines.push_back(wrapped.substr(at, end - at));
                at = end + 1;
            }
            expectWhole(lines, std::to_string(columns) + " columns");
        }
    }
}

// A folder name of letters beyond ASCII (of two, three and four bytes)
// wider than a line is cut between its letters, never inside one, in the
// notice and in the system box's columns (each letter one column).
TEST_F(NoticeLetters, LinesBreakOnlyBetweenWholeCharacters) {
    std::string folder;
    const char* const letters[] = {"ö", "王", "ж", "𝒜", "ł", "明"};
    for (int i = 0; i < 40; ++i) folder += letters[i % 6];
    const std::string text = "The file /home/" + folder + folder + "/options.tsc does not exist.";
    const auto expectWholeCharacters = [](const std::string& line, size_t columns) {
        for (size_t at = 0; at < line.size(); at += std::max<size_t>(1, SequenceAt(line, at)))
            EXPECT_GT(SequenceAt(line, at), 0u) << "a letter cut in two: [" << line << "]";
        if (columns > 0) {
            EXPECT_LE(CharactersOf(line).size(), columns) << line;
        }
    };
    for (size_t columns = 16; columns <= 72; columns += 7) {
        SCOPED_TRACE(std::to_string(columns) + " columns");
        const std::string wrapped = WrapNoticeText(text, columns);
        bool full = false;  // the folder, one word wider than a line, cut where a line is full
        for (size_t at = 0; at <= wrapped.size();) {
            const size_t end = std::min(wrapped.find('\n', at), wrapped.size());
            expectWholeCharacters(wrapped.substr(at, end - at), columns);
            full = full || CharactersOf(wrapped.substr(at, end - at)).size() == columns;
            at = end + 1;
        }
        EXPECT_TRUE(full) << "no line holds as many letters as the box's columns:\n" << wrapped;
    }
    for (int width = 480; width <= 1024; width += 68) {
        SCOPED_TRACE("a window " + std::to_string(width) + " wide");
        for (const std::string& line : BodyLines(detail::NoticeLayout("Quillimar", text, width, 600)))
            expectWholeCharacters(line, 0);
    }
}

}  // namespace
