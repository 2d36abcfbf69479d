// Help files: the text format the help system reads and the help compiler checks, parsed into
// topics with their contexts, keywords and paragraphs. Implementation in HelpFiles.cpp.
//
// A help file is cp1252 text, one directive or line of topic text a line ('#' at the start of a
// line makes it a comment):
//     @help Delvo + Help           first: the file's title (the help window's caption)
//     @topic options Options       a topic: its name (no blanks), then its title
//     @context 3 11                help contexts that show the topic
//     @keywords options; scope     keywords of the topic, separated by ';'
//     text ...                     lines of text; a blank line ends a paragraph
//     = Heading                    a heading paragraph
//     - item                       a paragraph of a list; its further lines are indented
//     [[name]] [[name|text]]       a link to a topic (its title, or the text given)
//     **text**                     text in bold
// The first topic is the file's contents.
#pragma once

#include "rtl/Exceptions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

// A help file that cannot be read: the line (1-based, 0 for the whole file) and what is wrong.
class EHelpFileError : public Exception {
public:
    EHelpFileError(int line, const std::string& message)
        : Exception(line ? "line " + std::to_string(line) + ": " + message : message), FLine(line), FReason(message) {}
    const char* ClassName() const override { return "EHelpFileError"; }
    int Line() const { return FLine; }
    const std::string& Reason() const { return FReason; }

private:
    int FLine;
    std::string FReason;
};

struct THelpRun {
    enum class TKind { Text, Bold, Link };
    TKind Kind = TKind::Text;
    std::string Text;
    int Target = -1; // a link's topic index
};

struct THelpParagraph {
    enum class TKind { Body, Heading, Item };
    TKind Kind = TKind::Body;
    std::vector<THelpRun> Runs;
};

struct THelpTopic {
    std::string Name;
    std::string Title;
    std::vector<std::uint32_t> Contexts;
    std::vector<std::string> Keywords;
    std::vector<THelpParagraph> Paragraphs;
};

class THelpFile {
public:
    // Raises EHelpFileError for text that is not a help file: no title line, no topic, a link
    // to a topic that is not there, a context given twice, an unfinished link or bold run.
    static THelpFile Parse(std::string_view text);

    const std::string& Title() const { return FTitle; }
    const std::vector<THelpTopic>& Topics() const { return FTopics; }
    // The topic a help context shows, -1 when none.
    int FindContext(std::uint32_t context) const;
    int FindName(std::string_view name) const;
    // Every keyword once, in alphabetical order without regard to case.
    std::vector<std::string> Keywords() const;
    // The topics that carry a keyword (without regard to case), in file order.
    std::vector<int> TopicsOfKeyword(std::string_view keyword) const;

private:
    std::string FTitle;
    std::vector<THelpTopic> FTopics;
};

} // namespace rtl
