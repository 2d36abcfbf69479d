/*
 * Tests the per-character codes of ColourLine on single lines and on lines that carry comments. It
 * compares ColourLine with a simple reference colourer over crafted texts and any compiler sources
 * found on disk. It also checks how highlight values and registry settings become records and the
 * editor font. Tests that change the shared records call SetDefaultAttributes before and after, so
 * later tests see the built-in records.
 */
#include "pascal/SyntaxColour.h"

#include "rtl/Registry.h"
#include "testing/TempWinRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace pascal {
namespace {

TEST(SyntaxColour, LinesGiveOneCodePerCharacter) {
    struct TCase {
        const char* Line;
        const char* Want;
    };
    // In 'p^.x - 1.5', '^' and '-' are not symbols, so they and the blanks around them keep the
    // preceding code, and '1.5' reads as n, y, n. In '#13#10' the first '#' takes the 'y' of ':=',
    // and the second '#' takes 'n'.
    const TCase cases[] = {
        {"x := 'abc'; // note", "iiyyysssssyyccccccc"},
        {"x := 1", "iiyyyn"},
        {"Begin BEGIN end;", "rrrrrrrrrrrrrrry"},
        {"finalization Initialization", "rrrrrrrrrrrrrrrrrrrrrrrrrrr"},
        {"s := 'it''s';", "iiyyysssssssy"},
        {"s := #13#10;", "iiyyyynnnnny"},
        {"{$I defs.inc} x", "cccccccccccccii"},
        {"(* a *) b", "cccccccii"},
        {"my_end := 12ab;", "iiiiiiiyyyiiiiy"},
        {"a[1]+b<=c;", "iynyyiyyiy"},
        {"p^.x - 1.5", "iiyiiiinyn"},
        {"x//c", "iccc"},
        {"a;b", "iyi"},
        {"s := 'open", "iiyyysssss"},
        {"", ""},
    };
    for (const auto& c : cases) {
        TSyntaxState st;
        EXPECT_EQ(ColourLine(c.Line, st), c.Want) << c.Line;
        EXPECT_EQ(st, TSyntaxState{}) << c.Line; // strings end with their line
    }
}

// The colouring as it was written before each code waited for the next token: every token's
// code written to the line's end at once.
std::string ColourTokenByToken(std::string_view Line, TSyntaxState& State) {
    const std::size_t len = Line.size();
    // The whole line starts in the carried state's code; each token then overwrites from its start
    // to the line's end, and later tokens overwrite it again.
    std::string attr(len, State.InBrace || State.InParen ? 'c' : 'i');
    auto fill = [&](std::size_t from, char code) {
        if (from < len) std::fill(attr.begin() + static_cast<std::ptrdiff_t>(from), attr.end(), code);
    };
    auto at = [&](std::size_t i) { return i < len ? Line[i] : '\0'; };
    // Uses isalnum where ColourLine uses an ASCII table; the two agree as long as isalnum accepts
    // only ASCII letters and digits in the current locale.
    auto wordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::size_t p = 0;
    while (p < len) {
        const char ch = Line[p];
        if (State.InBrace || State.InParen) {
            if (State.InBrace && ch == '}') {
                State.InBrace = false;
                ++p;
            } else if (State.InParen && ch == '*' && at(p + 1) == ')') {
                State.InParen = false;
                p += 2;
            } else {
                ++p;
            }
            // Once a comment closes, the rest of the line is set back to 'i', so what follows it
            // is not coloured as comment.
            if (!State.InBrace && !State.InParen) fill(p, 'i');
        } else if (State.InString) {
            if (ch == '\'') State.InString = false;
            ++p;
        } else if (wordChar(ch)) {
            std::size_t q = p;
            bool digits = true;
            while (q < len && wordChar(Line[q])) {
                digits = digits && std::isdigit(static_cast<unsigned char>(Line[q]));
                ++q;
            }
            fill(p, IsReservedWord(Line.substr(p, q - p)) ? 'r' : digits ? 'n' : 'i');
            p = q;
        } else if (ch == '\'') {
            // A string is coloured from its opening quote; its characters pass through the
            // InString branch without writing, so they stay 's'.
            State.InString = true;
            fill(p++, 's');
        } else if (ch == '{') {
            State.InBrace = true;
            fill(p++, 'c');
        } else if (ch == '(' && at(p + 1) == '*') {
            State.InParen = true;
            fill(p, 'c');
            p += 2;
        } else if (ch == '/' && at(p + 1) == '/') {
            fill(p, 'c');
            break;
        } else if (std::string_view(";()[]:,.+=/><").find(ch) != std::string_view::npos) {
            fill(p++, 'y');
        } else {
            ++p;
        }
    }
    // Strings end with their line here, just as in ColourLine.
    State.InString = false;
    return attr;
}

// Each code written once per line gives the codes that writing every token's code to the line's
// end gave, over crafted lines and whole Free Pascal sources, state carried line to line.
TEST(SyntaxColour, EachCodeWrittenOnceGivesTheCodesOfTokenByTokenWriting) {
    // The first text mixes carried comments, doubled quotes, a tab, an unclosed string and
    // adjacent empty comments; the second text has very long runs.
    std::vector<std::string> texts = {
        "a { b\nc } d (* e\n*) 'f'' g' // h\n  begin   end ;  x:=1.5e3; {$I x}  \n\t'open\n(**)(*)*){}}",
        std::string(3000, 'x') + " := '" + std::string(2000, 'y') + "' + 12 { " + std::string(500, ' ') + "}",
    };
    for (const char* name : {"rtl/inc/strings.pp", "rtl/objpas/sysutils/sysstr.inc", "rtl/objpas/classes/classesh.inc",
                             "packages/fcl-base/src/inifiles.pp", "rtl/inc/systemh.inc"}) {
        std::ifstream in(std::filesystem::path("/usr/share/fpcsrc/3.2.2") / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A source that cannot be opened leaves 'in' failed and is skipped, so the test still runs
        // on the crafted texts.
        if (in) texts.push_back(text.str());
    }
    for (const std::string& text : texts) {
        // 'now' feeds ColourLine and 'before' feeds the reference; the two states must match after
        // every line, so a difference shows on the line where it arises.
        TSyntaxState now, before;
        std::istringstream lines(text);
        int n = 0;
        for (std::string line; std::getline(lines, line);) {
            ++n;
            ASSERT_EQ(ColourLine(line, now), ColourTokenByToken(line, before)) << "line " << n;
            ASSERT_EQ(now, before) << "line " << n;
        }
    }
}

TEST(SyntaxColour, CommentsCarryAcrossLines) {
    struct TCase {
        std::vector<const char*> Lines;
        std::vector<const char*> Want;
        TSyntaxState End;
    };
    // In '(* a {' the brace is comment text, so only the '*)' on the next line ends the comment;
    // the '}' before it ends nothing.
    const TCase cases[] = {
        {{"a { open", "still } b"}, {"iicccccc", "cccccccii"}, {}},
        {{"(* one", "", "two *) x"}, {"cccccc", "", "ccccccii"}, {}},
        // Comments do not nest: "(*" inside braces and "}" inside "(* *)" are comment text.
        {{"{ see (* }", "s := 'x';"}, {"cccccccccc", "iiyyysssy"}, {}},
        {{"{ (* } x"}, {"ccccccii"}, {}},
        {{"(* a } b *) c", "d"}, {"cccccccccccii", "i"}, {}},
        {{"(* a {", "} b *) c"}, {"cccccc", "ccccccii"}, {}},
        {{"x := '{';", "y"}, {"iiyyysssy", "i"}, {}},
        {{"// { not open", "z"}, {"ccccccccccccc", "i"}, {}},
    };
    for (const auto& c : cases) {
        TSyntaxState st;
        for (std::size_t i = 0; i < c.Lines.size(); ++i) EXPECT_EQ(ColourLine(c.Lines[i], st), c.Want[i]) << c.Lines[i];
        EXPECT_EQ(st, c.End) << c.Lines[0];
    }
}

bool SameAttr(const TSyntaxAttr& a, const TSyntaxAttr& b) {
    return a.AttrCode == b.AttrCode && a.FontColor == b.FontColor && a.BackColor == b.BackColor && a.Style == b.Style;
}

TEST(SyntaxColour, HighlightValuesGiveRecords) {
    SetDefaultAttributes();
    // Plain text gets colours unlike its defaults, so the cases with a flag of 1 visibly take
    // plain text's colours.
    AttributeRecord('d') = {'d', vcl::clNavy, vcl::clYellow, 0};
    struct TCase {
        const char* Value;
        TSyntaxAttr Want;
    };
    const TSyntaxAttr start{'s', vcl::clRed, vcl::clWhite, vcl::fsItalic};
    // 'xxB,0,1,2,3' gives font colour 2, green; back colour 3 is replaced by plain text's yellow
    // because its flag is 1; 'xxB' holds a B within three characters, so the style is bold.
    const TCase cases[] = {
        {"", start},
        {"B,0,0", start}, // too few fields: kept
        {",0,0,0,15", {'s', vcl::clBlack, vcl::clWhite, 0}},
        {"BIU,0,0,12,9", {'s', vcl::clBlue, vcl::clRed, vcl::fsBold | vcl::fsItalic | vcl::fsUnderline}},
        {"B,1,1,4,4", {'s', vcl::clNavy, vcl::clYellow, vcl::fsBold}}, // plain text's colours
        {"xxB,0,1,2,3", {'s', vcl::clGreen, vcl::clYellow, vcl::fsBold}},
        {"xxxB,0,0,16,-1", {'s', vcl::clBlack, vcl::clBlack, 0}}, // style past three; bad indexes
        {"I,0,0,abc,7", {'s', vcl::clBlack, vcl::clSilver, vcl::fsItalic}},
        {"more,I,0,0,6,8", {'s', vcl::clTeal, vcl::clGray, vcl::fsItalic}}, // read from the end
    };
    for (const auto& c : cases) {
        // Every case starts from the same record, so a value that is ignored shows as start.
        TSyntaxAttr a = start;
        ReadAttributeValue(a, c.Value);
        EXPECT_TRUE(SameAttr(a, c.Want)) << c.Value;
    }
    // Restores the built-in records, since the plain-text record was changed above.
    SetDefaultAttributes();
}

TEST(SyntaxColour, LookupsFallBackToPlainText) {
    SetDefaultAttributes();
    EXPECT_EQ(FindAttribute('r').Style, vcl::fsBold);
    EXPECT_EQ(FindAttribute('y').FontColor, vcl::clTeal);
    EXPECT_EQ(FindAttribute('h').BackColor, vcl::clHighlight);
    EXPECT_EQ(FindAttribute('q').AttrCode, 'd');
    EXPECT_EQ(EditorFontName(), "Courier New");
    EXPECT_EQ(EditorFontSize(), 9);
}

TEST(SyntaxColour, RegistryValuesAreReadAndMistypedOnesKeepDefaults) {
    testing_support::TempWinRoot root;
    SetDefaultAttributes();
    {
        rtl::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Borland\\Delphi\\2.0\\Highlight", true));
        // Plain text is read first and becomes Maroon on Silver; Comment's back flag and both
        // Reserved_word flags then take those colours.
        reg.WriteString("Plain_text", ",0,0,1,7");
        reg.WriteString("Comment", "I,0,1,4,15");
        reg.WriteInteger("String", 5); // wrong type
        reg.WriteString("Reserved_word", "U,1,1,0,0");
    }
    {
        rtl::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Borland\\Delphi\\2.0\\Editor", true));
        // Fifty characters, so the cut to forty shows.
        reg.WriteString("FontName", std::string(50, 'F'));
        reg.WriteInteger("FontSize", 12);
    }
    ReadIDEHighlight();
    EXPECT_TRUE(SameAttr(FindAttribute('d'), {'d', vcl::clMaroon, vcl::clSilver, 0}));
    EXPECT_TRUE(SameAttr(FindAttribute('c'), {'c', vcl::clNavy, vcl::clSilver, vcl::fsItalic}));
    EXPECT_TRUE(SameAttr(FindAttribute('s'), {'s', vcl::clRed, vcl::clWhite, 0}));
    EXPECT_TRUE(SameAttr(FindAttribute('r'), {'r', vcl::clMaroon, vcl::clSilver, vcl::fsUnderline}));
    EXPECT_TRUE(SameAttr(FindAttribute('y'), {'y', vcl::clTeal, vcl::clWhite, 0})); // missing
    EXPECT_EQ(EditorFontName(), std::string(40, 'F'));
    EXPECT_EQ(EditorFontSize(), 12);

    {
        rtl::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Borland\\Delphi\\2.0\\Editor", true));
        // A name stored as an integer and a size that is not a number; after the reset, both must
        // keep their defaults.
        reg.WriteInteger("FontName", 3);
        reg.WriteString("FontSize", "big");
    }
    SetDefaultAttributes();
    ReadIDEHighlight();
    EXPECT_EQ(EditorFontName(), "Courier New");
    EXPECT_EQ(EditorFontSize(), 9);
    SetDefaultAttributes();
}

} // namespace
} // namespace pascal
