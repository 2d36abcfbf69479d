/*
 * Checks the declaration-line helpers against fixed tables of input and expected output. The
 * helpers covered are whole-word search, spotting procedural types and declarations that end on
 * their line, stripping one comment, tokenizing, and finding the name next to a keyword. Tab
 * expansion, padding, class-prefix stripping and lower-casing are checked too, the last against
 * rtl::CharLower byte by byte.
 */
#include "declsearch/LineRules.h"

#include "rtl/CodePages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace declsearch;

// IsWholeWord is true as soon as any one occurrence has delimiters on both sides. So "tclasslist =
// class(tlist)" passes on its second "class", while "tclasslist = tsubclass" has no such
// occurrence. An empty keyword or an empty text gives false.
TEST(DeclLineRules, WholeWordLooksAtEveryOccurrence) {
    struct Case {
        const char* keyword;
        const char* text;
        bool expected;
    } cases[] = {
        {"class", "tfoo = class(tobject)", true},
        {"class", "class", true},
        {"class", "subclass = class", true}, // the second occurrence stands alone
        {"class", "tclasslist = class(tlist)", true},
        {"class", "tclasslist = tsubclass", false},
        {"end", "end;", true},
        {"end", "\"end\"", true}, // the double quote counts as a delimiter
        {"end", "x.end", false},  // the dot does not
        {"interface", "{interface}", true},
        {"unit", "units", false},
        {"unit", "", false},
        {"", "anything", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWholeWord(c.keyword, c.text), c.expected) << c.keyword << " in [" << c.text << "]";
    // The position is 1-based: in "tclasslist = class(tlist)" the standalone "class" starts at
    // index 13, so 14 comes back. When no whole-word occurrence exists, 0 comes back.
    EXPECT_EQ(WholeWordPos("class", "tclasslist = class(tlist)"), 14);
    EXPECT_EQ(WholeWordPos("class", "tclasslist"), 0);
}

// IsProceduralType is true only when "procedure" stands as a type after ":" or "=", as in a field
// or a reference type. It is false when "procedure" is the line's own keyword, even with a
// procedure-typed parameter. EndsOnLine is true for a forward "class;", a "class(...);" and "class
// of", and false for a class body that opens on the line.
TEST(DeclLineRules, ProceduralTypesAndDeclarationsEndingOnTheirLine) {
    struct Case {
        const char* low;
        bool procType;
        bool classEnds;
    } cases[] = {
        {"tobjectlistcallback = procedure(data: tobject; arg: pointer) of object;", true, false},
        {"  fonchange: procedure(sender: tobject) of object;", true, false},
        {"tproc = reference to procedure;", true, false},
        {"procedure foo(cb: procedure);", false, false},
        {"einvalidargument = class(ematherror);", false, true},
        {"tfoo = class;", false, true},
        {"tfooclass = class of tfoo;", false, true},
        {"tfoo = class(tobject)", false, false},
        {"tfoo = class(tinterfacedobject, ifoo)", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsProceduralType(c.low, "procedure"), c.procType) << c.low;
        EXPECT_EQ(EndsOnLine(c.low, "class"), c.classEnds) << c.low;
    }
}

// Brace comments are looked for before "(* *)". Only the first comment is removed, and only when
// its closer follows its opener on the same line. In "x (*) y" the opener and closer share the
// star, so "(*)" is removed whole.
TEST(DeclLineRules, StripCommentRemovesOneCommentThatClosesOnTheLine) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a { b } c", "a  c"},
        {"a (* b *) c", "a  c"},
        {"{ a } (* b *) c", " (* b *) c"}, // braces win
        {"a { b", "a { b"},                // not closed on the line
        {"a } b { c", "a } b { c"},        // closing before opening
        {"{ one } { two }", " { two }"},   // only the first
        {"x (*) y", "x  y"},
        {"no comment", "no comment"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        StripComment(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

// Token positions are 1-based, and "=", "(", ")" and ";" are delimiters, not tokens. In "  TFoo =
// class(TObject);", TFoo starts at index 2, giving 3; "class" at 9 gives 10; "TObject" at 15 gives
// 16.
TEST(DeclLineRules, TokensAndKeywordLookups) {
    TTokenizer tokens("  TFoo = class(TObject);");
    std::vector<std::string> seen;
    for (TToken t = tokens.NextToken(); !t.Text.empty(); t = tokens.NextToken())
        seen.push_back(std::string(t.Text) + "@" + std::to_string(t.Pos));
    EXPECT_EQ(seen, (std::vector<std::string>{"TFoo@3", "class@10", "TObject@16"}));
    EXPECT_TRUE(tokens.NextToken().Text.empty()); // keeps giving the empty token

    // The line ends at a NUL, as a zero-terminated copy would.
    std::string withNul("procedure A;\0procedure B;", 25);
    EXPECT_EQ(NameAfterKeyword(withNul, "procedure").Text, "A");
    EXPECT_TRUE(NameAfterKeyword(withNul, "function").Text.empty());

    // The keyword is matched case-insensitively, and the name keeps its dotted class prefix.
    EXPECT_EQ(NameAfterKeyword("Procedure TFoo.Bar(X: Integer);", "procedure").Text, "TFoo.Bar");
    EXPECT_TRUE(NameAfterKeyword("procedure", "procedure").Text.empty());
    EXPECT_TRUE(NameAfterKeyword("procedure A;", "").Text.empty());
    EXPECT_EQ(NameBeforeKeyword("TFoo = CLASS", "class").Text, "TFoo");
    // With the keyword as the first token there is nothing before it, so the name is empty.
    EXPECT_TRUE(NameBeforeKeyword("class procedure X;", "class").Text.empty());
    EXPECT_TRUE(NameBeforeKeyword("\"class\"", "class").Text.empty()); // no token equals it

    // The second argument replaces the delimiter set, so only "." splits the text here.
    TTokenizer own("a.b.c", ".");
    EXPECT_EQ(own.NextToken().Text, "a");
    EXPECT_EQ(own.NextToken().Text, "b");
}

TEST(DeclLineRules, TabsPaddingAndPrefixes) {
    // Each TAB becomes exactly the given number of blanks, whatever its column; a width of 0 still
    // gives one blank.
    EXPECT_EQ(ExpandTabs("a\tb", 3), "a   b");
    EXPECT_EQ(ExpandTabs("\t\tx", 2), "    x"); // a fixed count, not a tab stop
    EXPECT_EQ(ExpandTabs("a\tb", 0), "a b");    // a TAB always separates words
    // PadRight both pads and cuts to the width: "1234567" at 6 loses its last character, and "ab
    // " at 3 becomes "ab" plus one '.'.
    EXPECT_EQ(PadRight("12", 6, ' '), "12    ");
    EXPECT_EQ(PadRight("1234567", 6, ' '), "123456");
    EXPECT_EQ(PadRight("ab   ", 3, '.'), "ab.");
    // Everything up to and including the first dot is dropped; a name without a dot stays as it
    // is.
    EXPECT_EQ(StripClassPrefix("TFoo.Bar.Baz"), "Bar.Baz");
    EXPECT_EQ(StripClassPrefix("Bar"), "Bar");
}

// The runtime's case mapping, whatever the line's length and wherever a character stands in it.
TEST(DeclLineRules, LowerCaseMapsAsTheRuntimeDoes) {
    // Every byte from 1 to 255 in one string, plus ASCII texts of lengths 15, 16 and 33, with high
    // bytes at either end. This checks that the result matches per-character CharLower whatever
    // the length and wherever a byte sits.
    std::string every;
    for (int c = 1; c < 256; ++c) every += static_cast<char>(c);
    const std::string ascii = "@AZ[`az{ Procedure TFOO.Bar(X: INTEGER); // Ende";
    for (const std::string& text : {every, ascii, ascii.substr(0, 15), ascii.substr(0, 16), ascii.substr(0, 33),
                                    ascii + "\xC0\xC9", "\xD6" + ascii}) {
        std::string want;
        for (char c : text) want += rtl::CharLower(c);
        EXPECT_EQ(LowerCase(text), want) << text;
    }
}
