// The .tsc parser: records made from token sequences, and the exact syntax
// error texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "config/tsc_parser.h"
#include "platform/stream.h"

namespace {

// Lexes the text from an in-memory stream and parses the token list. A TSCError from either step
// reaches the caller, so this returns only for input that both steps accept.
TTSCParser Parse(const std::string& text) {
    TTSCLexer lx;
    lx.Lex(plat::CreateMemoryStream(text));
    TTSCParser p;
    p.Parse(lx.tokenList);
    return p;
}

// Returns the exception's text for input that fails, or the "(no error)" sentinel otherwise. When
// place is given, it receives the error's line and column fields. On success place is left as it
// was.
std::string ParseError(const std::string& text, std::pair<int, int>* place = nullptr) {
    try {
        Parse(text);
    } catch (const TSCError& e) {
        if (place) *place = {e.line, e.column};
        return e.what();
    }
    return "(no error)";
}

// Copies the parser's key and group lists into vectors, so tests can index them in the order the
// parser added them.
std::vector<TTSCKeyPtr> Keys(const TTSCParser& p) { return p.keys->ToArray(); }
std::vector<TTSCGroupPtr> Groups(const TTSCParser& p) { return p.groups->ToArray(); }

// ---- records ------------------------------------------------------------------------------

TEST(Parser, NestedGroupsGiveFullKeyPaths) {
    // The keys are top at the root, k1 and k3 in A, and k2 in A::B. Since k3 gets "A" again, the
    // path drops the inner name when B closes. pathDepth back at 0 shows every brace was closed.
    TTSCParser p = Parse("top=1\nA{ k1=1 B{ k2=2 } k3=3 }\n");
    auto keys = Keys(p);
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0]->path, "");
    EXPECT_EQ(keys[1]->path, "A");
    EXPECT_EQ(keys[2]->path, "A::B");
    EXPECT_EQ(keys[3]->path, "A");  // after the inner group closed
    auto groups = Groups(p);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->parentPath, "");
    EXPECT_EQ(groups[0]->name, "A");
    EXPECT_EQ(groups[1]->parentPath, "A");
    EXPECT_EQ(groups[1]->name, "B");
    // KeyPath joins parentPath and name with "::", the same form a key's path takes.
    EXPECT_EQ(groups[1]->KeyPath(), "A::B");
    EXPECT_EQ(p.pathDepth, 0);
}

TEST(Parser, RepeatedAndEmptyGroupsAreKeptApart) {
    // Each same-named group is its own record rather than merged with the other. A group with no
    // keys still yields a group record.
    TTSCParser p = Parse("G{a=1} G{a=2} E{}");
    auto groups = Groups(p);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0]->name, "G");
    EXPECT_EQ(groups[1]->name, "G");
    EXPECT_EQ(groups[2]->name, "E");
    auto keys = Keys(p);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0]->path, "G");
    EXPECT_EQ(keys[1]->path, "G");
    EXPECT_EQ(keys[0]->Value(0), "1");
    EXPECT_EQ(keys[1]->Value(0), "2");
}

TEST(Parser, ValueTypesAndCount) {
    // 007 keeps its leading zeros as text, the quotes around 'txt' are dropped, and red is
    // replaced by the RED define's value. Indices past the last value answer empty text and type 0
    // rather than failing.
    TTSCParser p = Parse("#define RED \"ff0000\"\nG{ k = 007, 'txt', red }");
    auto keys = Keys(p);
    ASSERT_EQ(keys.size(), 1u);
    const TTSCKey& k = *keys[0];
    EXPECT_EQ(k.valueCount, 3);
    EXPECT_EQ(k.Value(0), "007");
    EXPECT_EQ(k.ValueType(0), 1);
    EXPECT_EQ(k.Value(1), "txt");
    EXPECT_EQ(k.ValueType(1), 2);
    EXPECT_EQ(k.Value(2), "ff0000");
    EXPECT_EQ(k.ValueType(2), 0);
    EXPECT_EQ(k.Value(3), "");
    EXPECT_EQ(k.ValueType(99), 0);
    EXPECT_EQ(k.Value(100), "");
}

TEST(Parser, DefinesAreLatestWinsScopelessAndCaseFoldedAZ) {
    // Defines apply in text order, ignoring group scope: a sees the first X, while b and c see the
    // redefinition. The directive word may be spaced from # and written in any case. Y's value is
    // the name X, kept as literal text. defines holds one entry per directive, three in all.
    TTSCParser p = Parse(
        "# define X 1\n"
        "G{ a = x  #DEFINE X 2  b = X  #Define Y X }\n"
        "H{ c = X, Y }\n");
    auto keys = Keys(p);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0]->Value(0), "1");
    EXPECT_EQ(keys[1]->Value(0), "2");
    EXPECT_EQ(keys[2]->Value(0), "2");
    EXPECT_EQ(keys[2]->Value(1), "X");  // an Ident define value is plain text
    EXPECT_EQ(p.defines.size(), 3u);
}

TEST(Parser, LayoutCarriesNoMeaning) {
    // Line breaks neither end a key nor cut its value list: c's values continue across two breaks
    // after commas.
    TTSCParser p = Parse("G{a=1 b=2\nc=1,\n2,\n3}");
    auto keys = Keys(p);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[2]->valueCount, 3);
    EXPECT_EQ(keys[2]->Value(2), "3");
}

TEST(Parser, LimitsOfOneHundredParseAndOneMoreIsRefused) {
    // Builds "k=0,1,...,99", exactly 100 values. Appending ",100" makes a 101st value, which must
    // be refused.
    std::string values = "k=0";
    for (int i = 1; i < 100; ++i) values += "," + std::to_string(i);
    TTSCParser p = Parse(values + "\n");
    EXPECT_EQ(Keys(p)[0]->valueCount, 100);
    EXPECT_EQ(Keys(p)[0]->Value(99), "99");
    EXPECT_NE(ParseError(values + ",100\n").find("More than 100 values"), std::string::npos);

    std::string open, close;
    // 100 nested "g{" give a path of 100 one-letter names joined by 99 two-character separators:
    // 100 + 198 = 298 characters. One more outer g{ makes the nesting 101 deep, which is refused.
    for (int i = 0; i < 100; ++i) open += "g{", close += "}";
    TTSCParser deep = Parse(open + "x=1\n" + close);
    EXPECT_EQ(Keys(deep)[0]->path.size(), 100u * 3 - 2);
    EXPECT_EQ(Groups(deep).size(), 100u);
    EXPECT_NE(ParseError("g{" + open + "x=1\n" + close + "}").find("nested more than 100 deep"), std::string::npos);
}

TEST(Parser, ErrorLeavesTheListsToTheFailedParseOnly) {
    TTSCLexer lx;
    lx.Lex(plat::CreateMemoryStream("G{a=1} H{b=}"));
    TTSCParser p;
    // b has no value, so the parse throws. The key lists keep what was built up to that point;
    // nothing is rolled back.
    EXPECT_THROW(p.Parse(lx.tokenList), TSCError);
    // The key without values was made before its values were read.
    ASSERT_EQ(p.keys->Count(), 2);
    EXPECT_EQ(p.keys->Last()->valueCount, 0);
    EXPECT_EQ(p.keys->Last()->name, "b");
    EXPECT_EQ(p.keys->Last()->path, "H");
}

// ---- errors -----------------------------------------------------------------------------------

struct ErrorCase {
    // Becomes the generated test's name suffix, so each name must be unique and a valid
    // identifier.
    const char* name;
    std::string input;
    // The exact what() text, including the place it names.
    std::string error;
};

// The line and the character (or position) an expected text names.
std::pair<int, int> PlaceNamedIn(const std::string& text) {
    const size_t at = text.find(" at line ");
    if (at == std::string::npos) return {0, 0};
    const size_t comma = text.find(", ", at);
    const size_t number = text.find_first_of("0123456789", comma);
    return {std::atoi(text.c_str() + at + 9), std::atoi(text.c_str() + number)};
}

class ParserErrors : public ::testing::TestWithParam<ErrorCase> {};

// Readers that skip a broken line take its place from the error's fields:
// they must be the place the text names.
TEST_P(ParserErrors, RaisesTheExactTextWithItsPlace) {
    // The -1 seeds are named by no expected text, so a place that is never written shows up as a
    // mismatch.
    std::pair<int, int> place{-1, -1};
    EXPECT_EQ(ParseError(GetParam().input, &place), GetParam().error);
    EXPECT_EQ(place, PlaceNamedIn(GetParam().error));
}

// NoTokens expects column 0, so the place comparison also covers a column that no token supplies.
INSTANTIATE_TEST_SUITE_P(
    Table, ParserErrors,
    ::testing::Values(
        ErrorCase{"SemicolonAfterValue", "G{a=1;}", "ERROR: Unexpected ; at line 1, character 6"},
        ErrorCase{"SemicolonAfterName", "a;", "ERROR: Unexpected ; at line 1, character 2"},
        ErrorCase{"SemicolonAsValue", "a=;", "ERROR: Unexpected token ; at line 1, character 3"},
        ErrorCase{"TrailingCommaBeforeBrace", "G{a=1,}", "ERROR: Unexpected token } at line 1, character 7"},
        ErrorCase{"StrayCloseBrace", "}", "ERROR: Unexpected } at line 1, character 1"},
        ErrorCase{"NumberAsStatement", "12 ", "ERROR: Unexpected Number at line 1, character 3"},
        // Reported at the identifier, not at the offending token.
        ErrorCase{"IdentFollowedByNumber", "abc\n  5 ", "ERROR: Unexpected Number at line 2, character 1"},
        ErrorCase{"UndefinedName", "a=RED\n", "ERROR: Unexpected token Ident at line 2, character 1"},
        ErrorCase{"DefinedOnlyAfterUse", "a=X\n#define X 1\n", "ERROR: Unexpected token Ident at line 2, character 1"},
        ErrorCase{"UnknownDirective", "#include 'x'", "ERROR: Unknown directive \"Ident\" at line 1, character 9"},
        ErrorCase{"HashThenString", "#'x'", "ERROR: Unknown directive \"String\" at line 1, character 4"},
        ErrorCase{"DefineNameIsNumber", "#define 5 6\n", "ERROR: Expecting token \"Ident\" at line 1, position 10"},
        ErrorCase{"DefineValueIsBrace", "#define A {", "ERROR: Unexpected token { at line 1, character 11"},
        ErrorCase{"KeyNamedDefine", "define=1\n", "ERROR: Unexpected Define at line 1, character 7"},
        ErrorCase{"GroupNamedDefine", "G{DEFINE{}}", "ERROR: Unexpected Define at line 1, character 9"},
        ErrorCase{"EqualsThenEquals", "a==1\n", "ERROR: Unexpected token = at line 1, character 3"},
        ErrorCase{"MissingCloseBrace", "G{a=1\n", "ERROR: Unexpected end of file at line 2, character 1"},
        ErrorCase{"GroupNotOpened", "G a ", "ERROR: Unexpected Ident at line 1, character 2"},
        ErrorCase{"NameAtEnd", "a{} b ", "ERROR: Unexpected end of file at line 1, character 6"},
        ErrorCase{"HashAtEnd", "#", "ERROR: Unexpected end of file at line 1, character 1"},
        ErrorCase{"NoTokens", "// nothing\n", "ERROR: Nothing to parse at line 1, character 0"}),
    [](const ::testing::TestParamInfo<ErrorCase>& i) { return std::string(i.param.name); });

// The last key's value list may end at the end of input with nothing closing it.
TEST(Parser, CompleteTopLevelKeyMayEndTheText) { EXPECT_EQ(ParseError("a=1\n"), "(no error)"); }

}  // namespace
