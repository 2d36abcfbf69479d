/*
 * Finds where comments and quoted strings begin and end in one line of Pascal source.
 * FindSpanStart jumps to the next character that might open one, and FindCommentEnd finds the
 * close of an open brace or (* comment. Skip and Blank both pass the line to Read. Blank also
 * fills each span that Read reports with spaces, so the line keeps its length and columns.
 */
#include "pascal/CodeReader.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pascal {

namespace {

// The table is indexed by the byte as an unsigned char, so bytes above 127 land in 128..255.
constexpr std::array<bool, 256> kSpanStarts = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : {'{', '(', '/', '\''}) table[c] = true;
    return table;
}();

} // namespace

// Returns the first of { ( / ' at or after from, or the line's length when none is found.
std::size_t FindSpanStart(std::string_view line, std::size_t from) {
    const std::size_t n = line.size();
    const char* p = line.data();
    std::size_t i = from;
#if defined(__SSE2__)
    // Most lines are code: sixteen characters at a time.
    const __m128i brace = _mm_set1_epi8('{');
    const __m128i paren = _mm_set1_epi8('(');
    const __m128i slash = _mm_set1_epi8('/');
    const __m128i quote = _mm_set1_epi8('\'');
    // Runs while 16 whole bytes remain. Bit k of the mask is set when byte k matched, so a mask of
    // 0b1000 gives i + 3.
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(a, brace), _mm_cmpeq_epi8(a, paren)),
                                         _mm_or_si128(_mm_cmpeq_epi8(a, slash), _mm_cmpeq_epi8(a, quote)));
        if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)))
            return i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
#endif
    // Finishes the last bytes, or the whole line when SSE2 is not available.
    for (; i < n; ++i)
        if (kSpanStarts[static_cast<unsigned char>(p[i])]) return i;
    return n;
}

// Returns the index just past the closing } or *), and sets closed. For "a}" with a brace comment
// from 0, it returns 2 with closed true. When no close is found, the result is the line's length
// with closed false.
std::size_t FindCommentEnd(std::string_view line, std::size_t from, TOpenComment comment, bool& closed) {
    const std::size_t n = line.size();
    closed = false;
    if (from >= n) return n;
    if (comment == TOpenComment::Brace) {
        const void* at = std::memchr(line.data() + from, '}', n - from);
        if (!at) return n;
        closed = true;
        return static_cast<std::size_t>(static_cast<const char*>(at) - line.data()) + 1;
    }
    const std::size_t at = line.find("*)", from);
    if (at == std::string_view::npos) return n;
    closed = true;
    return at + 2;
}

void TCodeReader::Skip(std::string_view line) {
    Read(line, [](const TCodeSpan&) {});
}

void TCodeReader::Blank(std::string_view line, std::string& code) {
    code.assign(line);
    Read(line, [&](const TCodeSpan& s) { std::fill(code.begin() + s.From, code.begin() + s.To, ' '); });
}

} // namespace pascal
