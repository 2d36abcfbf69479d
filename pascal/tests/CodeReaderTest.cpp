/*
 * Checks TCodeReader on small lines read one after another, with the open comment carried between
 * them. The first test compares Blank's output with the line's comments and strings turned to
 * blanks. It also checks that Skip, fed the same lines, leaves the same open comment after each
 * one. The second test checks the kind, bounds and closing of each span that Read reports from a
 * given starting comment.
 */
#include "pascal/CodeReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pascal {
namespace {

// Each line read in turn from the state the one before left; Code is the line with its comments
// and strings blanked.
struct TCase {
    std::vector<const char*> Lines;
    std::vector<const char*> Code;
    TOpenComment End;
};

TEST(CodeReader, CommentsAndStringsBecomeBlanks) {
    // In the '(*)' case the end of a paren comment is looked for only past its opening two
    // characters, so its ')' does not close it and the comment runs on to the next line's '*)'.
    // The last case leaves End at its default, None.
    const TCase cases[] = {
        {{"x := 1; // note"}, {"x := 1;        "}, TOpenComment::None},
        {{"{$I defs.inc} x"}, {"              x"}, TOpenComment::None},
        {{"a (* b *) c"}, {"a         c"}, TOpenComment::None},
        {{"s := 'it''s'; t"}, {"s :=        ; t"}, TOpenComment::None},
        {{"s := '{'; x", "y"}, {"s :=    ; x", "y"}, TOpenComment::None},
        {{"s := '(*'; // x"}, {"s :=     ;     "}, TOpenComment::None},
        {{"s := 'open"}, {"s :=      "}, TOpenComment::None},
        {{"a div (b / c) * d"}, {"a div (b / c) * d"}, TOpenComment::None},
        // Comments do not nest: "(*" in braces and "}" in "(* *)" are comment text.
        {{"{ (* } x"}, {"       x"}, TOpenComment::None},
        {{"(* a } b *) c"}, {"            c"}, TOpenComment::None},
        {{"(*) still", "*) x"}, {"         ", "   x"}, TOpenComment::None},
        {{"// { not open", "z"}, {"             ", "z"}, TOpenComment::None},
        {{"a { open", "'still' } b", "(* one", "", "two *) x"},
         {"a       ", "          b", "      ", "", "       x"},
         TOpenComment::None},
        {{"a { open"}, {"a       "}, TOpenComment::Brace},
        {{"b (* open {"}, {"b          "}, TOpenComment::Paren},
        // Past sixteen characters, where the reader looks at several at a time.
        {{"FirstIdentifier, SecondIdentifier: Integer; { the (* rest"},
         {"FirstIdentifier, SecondIdentifier: Integer;              "},
         TOpenComment::Brace},
        {{"", "abcdefghijklmnopqrstuvwxyz0123456789'q'"}, {"", "abcdefghijklmnopqrstuvwxyz0123456789   "}, {}},
    };
    for (const TCase& c : cases) {
        // A fresh pair of readers for each case, so no open comment leaks from one case into the
        // next.
        TCodeReader reader;
        TCodeReader skipper;
        for (std::size_t i = 0; i < c.Lines.size(); ++i) {
            std::string code;
            reader.Blank(c.Lines[i], code);
            EXPECT_EQ(code, c.Code[i]) << c.Lines[i];
            // Skip tracks only the open comment, and it must agree with Blank after every line,
            // not only at the end.
            skipper.Skip(c.Lines[i]);
            EXPECT_EQ(skipper.Open(), reader.Open()) << c.Lines[i];
        }
        EXPECT_EQ(reader.Open(), c.End) << c.Lines[0];
    }
}

TEST(CodeReader, SpansTellCommentsFromStringsAndWhetherTheyClose) {
    struct TSpanCase {
        const char* Line;
        TOpenComment Start;
        std::vector<TCodeSpan> Want;
    };
    using enum TSpanKind;
    // The brace case starts inside a comment, so the first span runs from column 0 to just past
    // '}'. The '(*' after it opens a new comment that stays unclosed.
    const TSpanCase cases[] = {
        {"a 'b' {c} 'd", TOpenComment::None, {{String, 2, 5, true}, {Comment, 6, 9, true}, {String, 10, 12, false}}},
        {"x } y (* z", TOpenComment::Brace, {{Comment, 0, 3, true}, {Comment, 6, 10, false}}},
        {"no end", TOpenComment::Paren, {{Comment, 0, 6, false}}},
        {"p // q", TOpenComment::None, {{Comment, 2, 6, true}}},
        {"plain code;", TOpenComment::None, {}},
    };
    for (const TSpanCase& c : cases) {
        TCodeReader reader(c.Start);
        std::vector<TCodeSpan> got;
        // Spans are collected in the order Read reports them, left to right.
        reader.Read(c.Line, [&](const TCodeSpan& s) { got.push_back(s); });
        ASSERT_EQ(got.size(), c.Want.size()) << c.Line;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].Kind, c.Want[i].Kind) << c.Line << " #" << i;
            EXPECT_EQ(got[i].From, c.Want[i].From) << c.Line << " #" << i;
            EXPECT_EQ(got[i].To, c.Want[i].To) << c.Line << " #" << i;
            EXPECT_EQ(got[i].Closed, c.Want[i].Closed) << c.Line << " #" << i;
        }
    }
}

} // namespace
} // namespace pascal
