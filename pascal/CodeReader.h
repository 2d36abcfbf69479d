// Pascal source told apart into code, comments and strings a line at a time, as the compiler
// reads it: comments "{ }", "(* *)" and "//", strings '...'. A comment a line leaves open goes on
// on the next line; comments do not nest, so inside one kind only its own end counts ("(*" in
// braces and "}" in "(* *)" are comment text). A string ends at its line's end at the latest, and
// a doubled quote inside it reads as two strings side by side. The colouring, the declaration
// scanner and the Property Expert's class scan all read code through it.
// Implementations in CodeReader.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pascal {

// The comment a line leaves open for the next.
enum class TOpenComment : std::uint8_t { None, Brace, Paren };

enum class TSpanKind : std::uint8_t { Comment, String };

// A comment or string of a line, [From, To) of it. Closed is false for a comment that goes on on
// the next line and for a string that its line ends.
struct TCodeSpan {
    TSpanKind Kind;
    std::size_t From;
    std::size_t To;
    bool Closed;
};

// The first place at or after from where a comment or string may start ("{", "(", "/" or a
// quote); line.size() when there is none.
std::size_t FindSpanStart(std::string_view line, std::size_t from);
// The end of a comment of that kind (not None) open at from: just past its closing mark, or
// line.size() when the line does not close it.
std::size_t FindCommentEnd(std::string_view line, std::size_t from, TOpenComment comment, bool& closed);

class TCodeReader {
public:
    explicit TCodeReader(TOpenComment open = TOpenComment::None) : FOpen(open) {}

    // The comment the lines read so far leave open.
    TOpenComment Open() const { return FOpen; }
    void SetOpen(TOpenComment open) { FOpen = open; }

    // Reads the next line: OnSpan(const TCodeSpan&) is called for each comment and string of it,
    // left to right.
    template <class TOnSpan>
    void Read(std::string_view line, TOnSpan&& OnSpan);
    // Reads the next line for the comment it leaves open alone.
    void Skip(std::string_view line);
    // Reads the next line into code: the line with a blank for every character of a comment or
    // string, so that every column stays and no two words join.
    void Blank(std::string_view line, std::string& code);

private:
    TOpenComment FOpen;
};

template <class TOnSpan>
void TCodeReader::Read(std::string_view line, TOnSpan&& OnSpan) {
    const std::size_t n = line.size();
    std::size_t i = 0;
    if (FOpen != TOpenComment::None) {
        bool closed;
        i = FindCommentEnd(line, 0, FOpen, closed);
        if (closed) FOpen = TOpenComment::None;
        OnSpan(TCodeSpan{TSpanKind::Comment, 0, i, closed});
    }
    while ((i = FindSpanStart(line, i)) < n) {
        const char c = line[i];
        const char next = i + 1 < n ? line[i + 1] : '\0';
        TOpenComment opens = TOpenComment::None;
        if (c == '{') {
            opens = TOpenComment::Brace;
        } else if (c == '(' && next == '*') {
            opens = TOpenComment::Paren;
        } else if (c == '/' && next == '/') {
            OnSpan(TCodeSpan{TSpanKind::Comment, i, n, true});
            return;
        } else if (c == '\'') {
            const std::size_t close = line.find('\'', i + 1);
            const std::size_t end = close == std::string_view::npos ? n : close + 1;
            OnSpan(TCodeSpan{TSpanKind::String, i, end, close != std::string_view::npos});
            i = end;
            continue;
        } else {
            ++i; // a parenthesis or a division sign
            continue;
        }
        bool closed;
        const std::size_t end = FindCommentEnd(line, i + (opens == TOpenComment::Brace ? 1 : 2), opens, closed);
        if (!closed) FOpen = opens;
        OnSpan(TCodeSpan{TSpanKind::Comment, i, end, closed});
        i = end;
    }
}

} // namespace pascal
