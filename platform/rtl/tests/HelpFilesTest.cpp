/*
 * Tests the help-file parser through THelpFile::Parse. The first test parses one hand-written text
 * and checks the parsed help file: its title, its topics, context lookup, the keyword index, and
 * each paragraph with its runs. The second test feeds malformed texts and expects an
 * EHelpFileError carrying a line number and a reason. The Runs helper flattens a paragraph into
 * one string, so a whole paragraph can be compared in a single check.
 */
#include "rtl/HelpFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using rtl::EHelpFileError;
using rtl::THelpFile;
using rtl::THelpParagraph;
using rtl::THelpRun;

namespace {

// The runs of a paragraph as text: [link>target], *bold*, plain.
std::string Runs(const THelpParagraph& p) {
    std::string out;
    for (const THelpRun& r : p.Runs) {
        // A link prints its target topic index after '>', so a link that resolves to the wrong
        // topic fails the string comparison.
        if (r.Kind == THelpRun::TKind::Link)
            out += "[" + r.Text + ">" + std::to_string(r.Target) + "]";
        else if (r.Kind == THelpRun::TKind::Bold)
            out += "*" + r.Text + "*";
        else
            out += r.Text;
    }
    return out;
}

} // namespace

TEST(HelpFiles, TopicsContextsKeywordsParagraphsAndLinks) {
    // The text mixes "\n", "\r\n" and a bare "\r" line end, and has a '#' comment line and extra
    // blanks around the title. The expectations below show that all of these are accepted and that
    // the title is trimmed.
    const char* text = "# made by hand\n"
                       "\n"
                       "@help  Some Help \r\n"
                       "@topic contents The Contents\r"
                       "@keywords b one;  A two ; ;\n"
                       "Go to [[Second]] or [[second|there]].\n"
                       "A **bold** word\n"
                       "  on two lines.\n"
                       "\n"
                       "= A Heading\n"
                       "- an item\n"
                       "  going on\n"
                       "after the item\n"
                       "@topic second Second Topic\n"
                       "@context 7\t 4294967295\n"
                       "@keywords a two\n";
    THelpFile f = THelpFile::Parse(text);
    EXPECT_EQ(f.Title(), "Some Help");
    ASSERT_EQ(f.Topics().size(), 2u);
    EXPECT_EQ(f.Topics()[0].Title, "The Contents");
    // 4294967295 is the largest 32-bit unsigned value and still maps to topic 1. A context that
    // was never declared, such as 8, gives -1.
    EXPECT_EQ(f.FindContext(7), 1);
    EXPECT_EQ(f.FindContext(4294967295u), 1);
    EXPECT_EQ(f.FindContext(8), -1);
    // Keywords are split on ';' and trimmed, and empty entries are dropped. "A two" is declared by
    // both topics but appears once, and the sort ignores case, so it comes before "b one".
    EXPECT_EQ(f.Keywords(), (std::vector<std::string>{"A two", "b one"})) << "sorted, once without regard to case";
    // Lookup ignores case and returns every topic index that carries the keyword, in topic order.
    EXPECT_EQ(f.TopicsOfKeyword("A TWO"), (std::vector<int>{0, 1}));
    EXPECT_EQ(f.TopicsOfKeyword("none"), std::vector<int>{});
    // Both [[Second]] and [[second|there]] resolve to topic 1 without regard to case. The first
    // shows the topic's title and the second shows the text after '|'. Wrapped lines join with one
    // space, and a blank line ends a paragraph. "= " starts a heading and "- " starts an item. An
    // indented line continues the item, while an unindented line starts a new body paragraph.
    const auto& ps = f.Topics()[0].Paragraphs;
    struct Want {
        THelpParagraph::TKind Kind;
        const char* Runs;
    } want[] = {
        {THelpParagraph::TKind::Body, "Go to [Second Topic>1] or [there>1]. A *bold* word on two lines."},
        {THelpParagraph::TKind::Heading, "A Heading"},
        {THelpParagraph::TKind::Item, "an item going on"},
        {THelpParagraph::TKind::Body, "after the item"},
    };
    ASSERT_EQ(ps.size(), std::size(want));
    for (std::size_t i = 0; i < ps.size(); ++i) {
        EXPECT_EQ(ps[i].Kind, want[i].Kind) << i;
        EXPECT_EQ(Runs(ps[i]), want[i].Runs) << i;
    }
    // The second topic holds only directives, so it has no paragraphs.
    EXPECT_TRUE(f.Topics()[1].Paragraphs.empty());
}

TEST(HelpFiles, WhatIsNoHelpFileIsRefusedWithItsLine) {
    struct Case {
        const char* Text;
        // 0 is expected when the fault concerns the whole file, such as a missing header or no
        // topics. Otherwise it is the 1-based line where parsing stopped.
        int Line;
        const char* Reason;
    } cases[] = {
        {"", 0, "not a help file"},
        {"\xff\xfe binary", 0, "not a help file"},
        {"@topic a A\n", 0, "not a help file"},
        {"@help\n@topic a A\n", 0, "not a help file"},
        {"@help T\n", 0, "a help file without topics"},
        {"@help T\ntext\n", 2, "text before the first topic"},
        {"@help T\n@context 1\n", 2, "@context before the first topic"},
        {"@help T\n@topic a\n", 2, "a topic needs a name and a title"},
        {"@help T\n@topic a A\n@topic A B\n", 3, "the topic \"A\" is there twice"},
        {"@help T\n@topic a A\n@context 1\n@topic b B\n@context 2 1\n", 5, "the help context 1 is given twice"},
        {"@help T\n@topic a A\n@context x\n", 3, "\"x\" is not a help context"},
        {"@help T\n@topic a A\n@context 4294967296\n", 3, "\"4294967296\" is not a help context"},
        {"@help T\n@topic a A\n@context -1\n", 3, "\"-1\" is not a help context"},
        {"@help T\n@topic a A\n@see b\n", 3, "unknown directive @see"},
        {"@help T\n@topic a A\nsee [[b]]\n", 3, "a link to the topic \"b\", which is not there"},
        {"@help T\n@topic a A\nsee [[a\n", 3, "a link without its closing ]]"},
        {"@help T\n@topic a A\nsee [[a|]]\n", 3, "a link without text"},
        {"@help T\n@topic a A\nsome **bold\n", 3, "bold text without its closing **"},
    };
    for (const Case& c : cases) {
        // ADD_FAILURE records the failure and lets the loop go on, so each malformed case is still
        // checked. Cases of note: "A" clashes with "a" because topic names are compared without
        // case, and 4294967296 is one past the 32-bit range.
        try {
            (void)THelpFile::Parse(c.Text);
            ADD_FAILURE() << "accepted: " << c.Text;
        } catch (const EHelpFileError& e) {
            EXPECT_EQ(e.Line(), c.Line) << c.Text;
            EXPECT_EQ(e.Reason(), c.Reason) << c.Text;
        }
    }
}
