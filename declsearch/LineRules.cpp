// Text routines of the declaration scanner.
#include "declsearch/LineRules.h"

#include "rtl/CodePages.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace declsearch {

namespace {

// Builds a lookup table with one flag per byte value, so membership is a single index.
std::array<bool, 256> MakeSet(std::string_view chars) {
    std::array<bool, 256> set{};
    for (char c : chars) set[static_cast<unsigned char>(c)] = true;
    return set;
}

const std::array<bool, 256> kTokenDelimiters = MakeSet(DefaultTokenDelimiters);

// Word boundaries are the token delimiters plus NUL, tab, line feed, carriage return and the
// double quote.
const std::array<bool, 256> kWordDelimiters = [] {
    auto set = MakeSet(DefaultTokenDelimiters);
    for (int c : {0, 9, 10, 13, int('"')}) set[static_cast<unsigned char>(c)] = true;
    return set;
}();

// Filled once from rtl::CharLower, so every later lowering is one table lookup.
const std::array<char, 256> kLower = [] {
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = rtl::CharLower(static_cast<char>(c));
    return table;
}();

char Lower(char c) { return kLower[static_cast<unsigned char>(c)]; }

// Only the token is lowered, so lowerKeyword must already be lower-case.
bool EqualsLowered(std::string_view token, std::string_view lowerKeyword) {
    if (token.size() != lowerKeyword.size()) return false;
    for (std::size_t i = 0; i < token.size(); ++i)
        if (Lower(token[i]) != lowerKeyword[i]) return false;
    return true;
}

} // namespace

std::string ExpandTabs(std::string_view line, int tabWidth) {
    std::string buffer;
    // Copies the result, so it never refers to the local buffer.
    return std::string(ExpandTabsInto(line, tabWidth, buffer));
}

std::string_view ExpandTabsInto(std::string_view line, int tabWidth, std::string& buffer) {
    // A line without tabs is returned as given, with no copy. Otherwise the returned view points
    // into buffer, which must outlive it.
    if (line.find('\t') == std::string_view::npos) return line;
    buffer.clear();
    for (char c : line) {
        if (c == '\t')
            buffer.append(static_cast<std::size_t>(tabWidth > 0 ? tabWidth : 1), ' ');
        else
            buffer.push_back(c);
    }
    return buffer;
}

TTokenizer::TTokenizer(std::string_view text, std::string_view delimiters)
    : FText(text.substr(0, text.find('\0'))), FDelimiters(&kTokenDelimiters) {
    // An empty delimiter string selects the shared default table; any other builds a private set.
    if (!delimiters.empty()) {
        FOwnDelimiters = MakeSet(delimiters);
        FDelimiters = &FOwnDelimiters;
    }
}

TToken TTokenizer::NextToken() {
    const auto& delim = *FDelimiters;
    while (FIndex < FText.size() && delim[static_cast<unsigned char>(FText[FIndex])]) ++FIndex;
    std::size_t start = FIndex;
    while (FIndex < FText.size() && !delim[static_cast<unsigned char>(FText[FIndex])]) ++FIndex;
    // An empty token signals the end of the text.
    if (start == FIndex) return {};
    // Pos is 1-based: in "  begin" the token starts at 3.
    return {FText.substr(start, FIndex - start), static_cast<int>(start) + 1};
}

TToken FirstToken(std::string_view line) { return TTokenizer(line).NextToken(); }

// The keyword must be lower-case. The result is the token right after the first match, or empty if
// the keyword is last or absent.
TToken NameAfterKeyword(std::string_view line, std::string_view keyword) {
    if (keyword.empty()) return {};
    TTokenizer tokens(line);
    for (TToken t = tokens.NextToken(); !t.Text.empty(); t = tokens.NextToken())
        if (EqualsLowered(t.Text, keyword)) return tokens.NextToken();
    return {};
}

// Returns the token before the first case-insensitive match; it is empty when the keyword is the
// first token.
TToken NameBeforeKeyword(std::string_view line, std::string_view keyword) {
    TTokenizer tokens(line);
    TToken previous;
    for (TToken t = tokens.NextToken(); !t.Text.empty(); t = tokens.NextToken()) {
        if (EqualsLowered(t.Text, keyword)) return previous;
        previous = t;
    }
    return {};
}

bool IsDelimiter(char c) { return kWordDelimiters[static_cast<unsigned char>(c)]; }

// The search is case-sensitive and tries every occurrence, including overlapping ones. Each
// occurrence is checked for delimiters or line edges on both sides. In "types type", "type" at 0
// is rejected because 's' follows, so the result is 7.
int WholeWordPos(std::string_view keyword, std::string_view text) {
    if (keyword.empty()) return 0;
    for (std::size_t at = text.find(keyword); at != std::string_view::npos; at = text.find(keyword, at + 1)) {
        std::size_t after = at + keyword.size();
        if ((at == 0 || IsDelimiter(text[at - 1])) && (after >= text.size() || IsDelimiter(text[after])))
            return static_cast<int>(at) + 1;
    }
    return 0;
}

bool IsWholeWord(std::string_view keyword, std::string_view text) { return WholeWordPos(keyword, text) > 0; }

namespace {

struct TKeywordName {
    std::string_view Name;
    TKeyword Bit;
};

constexpr std::array<TKeywordName, 8> kKeywords{{{"interface", kwInterface},
                                                 {"implementation", kwImplementation},
                                                 {"procedure", kwProcedure},
                                                 {"function", kwFunction},
                                                 {"class", kwClass},
                                                 {"constructor", kwConstructor},
                                                 {"destructor", kwDestructor},
                                                 {"property", kwProperty}}};

// A line is looked at without a branch per character: each run of word characters is hashed
// as it goes, and at its end the hash picks the keywords it may be. A word that merely shares a
// keyword's hash only costs the exact look that follows.
constexpr std::uint32_t kHashFactor = 0x9E3779B1u;
constexpr int kHashShift = 20; // 4096 slots
// Each character is added and the sum multiplied. HashOf feeds the keyword names as written, which
// are lower-case, so they match runs hashed from lowered characters.
constexpr std::uint32_t HashStep(std::uint32_t hash, unsigned char lowered) { return (hash + lowered) * kHashFactor; }
constexpr std::uint32_t HashOf(std::string_view word) {
    std::uint32_t hash = 0;
    for (char c : word) hash = HashStep(hash, static_cast<unsigned char>(c));
    return hash;
}

// The slot is the top 12 bits of a run's hash; each slot ORs the bits of every keyword that hashes
// there.
const std::array<std::uint8_t, std::size_t(1) << (32 - kHashShift)> kHashKeywords = [] {
    std::array<std::uint8_t, std::size_t(1) << (32 - kHashShift)> table{};
    for (const TKeywordName& k : kKeywords) table[HashOf(k.Name) >> kHashShift] |= static_cast<std::uint8_t>(k.Bit);
    return table;
}();
// The empty run between two delimiters hashes to slot 0, which must name no keyword.
static_assert([] {
    for (const TKeywordName& k : kKeywords)
        if ((HashOf(k.Name) >> kHashShift) == 0) return false;
    return true;
}());

// Per character: the delimiter bit (of the character once lower-cased) and the comment signs.
enum : std::uint8_t {
    csOpenBrace = 1,
    csCloseBrace = 2,
    csOpenParen = 4,
    csStar = 8,
    csCloseParen = 16,
    csDelimiter = 128
};
// Bit 7 flags a delimiter, so shifting a sign right by 7 yields 0 or 1. The lower bits flag the
// comment characters.
const std::array<std::uint8_t, 256> kCharSigns = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        std::uint8_t signs = kWordDelimiters[static_cast<unsigned char>(kLower[c])] ? csDelimiter : 0;
        switch (c) {
        case '{': signs |= csOpenBrace; break;
        case '}': signs |= csCloseBrace; break;
        case '(': signs |= csOpenParen; break;
        case '*': signs |= csStar; break;
        case ')': signs |= csCloseParen; break;
        default: break;
        }
        table[c] = signs;
    }
    return table;
}();

} // namespace

namespace {

TLineSigns HashLineSigns(std::string_view text) {
    std::uint32_t hash = 0;
    unsigned keywords = 0;
    unsigned seen = 0;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const unsigned signs = kCharSigns[c];
        seen |= signs;
        // At a delimiter the finished run's slot is ORed in, because the mask 0u - delimiter is
        // all ones. Elsewhere the mask is zero, and the hash restarts from 0 after each delimiter.
        const unsigned delimiter = signs >> 7;
        keywords |= kHashKeywords[hash >> kHashShift] & (0u - delimiter);
        const std::uint32_t next = HashStep(hash, static_cast<unsigned char>(kLower[c]));
        hash = delimiter ? 0 : next;
    }
    // The last run has no delimiter after it, so its slot is added here.
    keywords |= kHashKeywords[hash >> kHashShift];
    TLineSigns result;
    result.Keywords = keywords;
    // A comment that opens here may close on a later line: the scanner follows it there.
    result.Comment = (seen & csOpenBrace) || ((seen & csOpenParen) && (seen & csStar));
    return result;
}

// Three letters of each keyword, with the keywords they stand for.
struct TKeywordLetters {
    std::string_view Letters;
    unsigned Keywords;
};
// "ruc" occurs in both "constructor" and "destructor", so it carries both bits.
constexpr std::array<TKeywordLetters, 7> kKeywordLetters{{{"erf", kwInterface},
                                                          {"lem", kwImplementation},
                                                          {"edu", kwProcedure},
                                                          {"unc", kwFunction},
                                                          {"cla", kwClass},
                                                          {"ruc", kwConstructor | kwDestructor},
                                                          {"rty", kwProperty}}};
// Checks at compile time that every keyword contains some letter triple carrying its bit.
static_assert([] {
    for (const TKeywordName& k : kKeywords) {
        bool found = false;
        for (const TKeywordLetters& l : kKeywordLetters)
            found = found || ((l.Keywords & k.Bit) && k.Name.find(l.Letters) != std::string_view::npos);
        if (!found) return false;
    }
    return true;
}());

// The marks set bit 5 to compare letters in either case; that holds as long as no other
// character lower-cases to an ASCII letter.
const bool kLettersFoldByBit = [] {
    // Fails if any byte lowers to a-z other than through c | 0x20; the letter marks are then not
    // trusted.
    for (int c = 0; c < 256; ++c) {
        const auto low = static_cast<unsigned char>(kLower[c]);
        if (low >= 'a' && low <= 'z' && (c | 0x20) != low) return false;
    }
    return true;
}();

#if defined(__SSE2__)
// Yields 0xFF in each byte equal to c and 0 elsewhere.
inline __m128i Is(__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }

// Where three letters of a keyword start among the 16 bytes from p (18 readable), in either
// case; a holds the 16 bytes. Unrolled, so that the letters are constants.
template <std::size_t... I>
[[gnu::always_inline]] inline __m128i LetterStarts(const unsigned char* p, __m128i& a, std::index_sequence<I...>) {
    // Windows at offsets 0, 1 and 2 give each position its next two letters as well, which is why
    // 18 bytes must be readable.
    a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i fold = _mm_set1_epi8(0x20);
    const __m128i la = _mm_or_si128(a, fold);
    const __m128i lb = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1)), fold);
    const __m128i lc = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2)), fold);
    // Byte k of the result is 0xFF when the folded letters at k, k+1 and k+2 match any triple.
    __m128i starts = _mm_setzero_si128();
    ((starts = _mm_or_si128(starts, _mm_and_si128(_mm_and_si128(Is(la, kKeywordLetters[I].Letters[0]),
                                                                Is(lb, kKeywordLetters[I].Letters[1])),
                                                  Is(lc, kKeywordLetters[I].Letters[2])))),
     ...);
    return starts;
}

[[gnu::always_inline]] inline __m128i LetterStarts(const unsigned char* p, __m128i& a) {
    return LetterStarts(p, a, std::make_index_sequence<kKeywordLetters.size()>());
}
#endif

// 16 bytes from p (18 readable) to two masks, one bit per byte.
void MarkBlock(const unsigned char* p, unsigned& breaks, unsigned& signs) {
#if defined(__SSE2__)
    __m128i a;
    const __m128i starts = LetterStarts(p, a);
    // '(' is not marked; a "(*" opening is caught through its '*'.
    const __m128i sign = _mm_or_si128(starts, _mm_or_si128(Is(a, '{'), Is(a, '*')));
    breaks = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(Is(a, '\n'), Is(a, '\r'))));
    signs = static_cast<unsigned>(_mm_movemask_epi8(sign));
#else
    // Same marks byte by byte for builds without SSE2; it reads q[2], so the 18-byte rule still
    // holds.
    auto isSignAt = [](const unsigned char* q) {
        if (q[0] == '{' || q[0] == '*') return true;
        for (const TKeywordLetters& l : kKeywordLetters)
            if ((q[0] | 0x20) == l.Letters[0] && (q[1] | 0x20) == l.Letters[1] && (q[2] | 0x20) == l.Letters[2])
                return true;
        return false;
    };
    breaks = signs = 0;
    for (int i = 0; i < 16; ++i) {
        if (p[i] == '\n' || p[i] == '\r') breaks |= 1u << i;
        if (isSignAt(p + i)) signs |= 1u << i;
    }
#endif
}

// The keywords whose three letters start at p.
unsigned KeywordsOfLetters(const unsigned char* p) {
    // Reads three bytes from p and ORs the bits of every triple that matches after folding.
    unsigned keywords = 0;
    for (const TKeywordLetters& l : kKeywordLetters)
        if ((p[0] | 0x20) == l.Letters[0] && (p[1] | 0x20) == l.Letters[1] && (p[2] | 0x20) == l.Letters[2])
            keywords |= l.Keywords;
    return keywords;
}

#if defined(__SSE2__)
// The signs of a line of 18 characters or more from three letters of each keyword, as the marks
// of a whole text give them, sixteen characters at a time.
TLineSigns BlockSigns(std::string_view text) {
    // Requires n >= 18, so that n - 18 does not wrap.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    unsigned keywords = 0;
    __m128i brace = _mm_setzero_si128(), paren = brace, star = brace;
    for (std::size_t i = 0;; i += 16) {
        // The last block ends where the line does, over what the one before looked at.
        if (i > n - 18) i = n - 18;
        __m128i a;
        // Each set bit is one letter start, whose keywords are read exactly. Overlap with the
        // previous block only ORs the same bits again.
        for (unsigned starts = static_cast<unsigned>(_mm_movemask_epi8(LetterStarts(p + i, a))); starts != 0;
             starts &= starts - 1)
            keywords |= KeywordsOfLetters(p + i + static_cast<std::size_t>(std::countr_zero(starts)));
        brace = _mm_or_si128(brace, Is(a, '{'));
        paren = _mm_or_si128(paren, Is(a, '('));
        star = _mm_or_si128(star, Is(a, '*'));
        // With n = 40 the blocks start at 0, 16 and then 22, whose reads end at the line's last
        // byte.
        if (i == n - 18) break;
    }
    // The last two characters start no three letters; they may be signs of a comment.
    auto last = [&](char c) { return p[n - 2] == c || p[n - 1] == c; };
    // The blocks' byte sets reach only to n - 3, so the last two bytes are checked separately.
    const bool hasBrace = _mm_movemask_epi8(brace) != 0 || last('{');
    const bool hasParen = _mm_movemask_epi8(paren) != 0 || last('(');
    const bool hasStar = _mm_movemask_epi8(star) != 0 || last('*');
    return {keywords, hasBrace || (hasParen && hasStar)};
}
#endif

} // namespace

TLineSigns ReadLineSigns(std::string_view text) {
#if defined(__SSE2__)
    // Three letters of a keyword stand for it, as in the marks of a whole text: a word that only
    // shares them costs the exact look that follows, as a shared hash does; short lines are hashed.
    if (kLettersFoldByBit && text.size() >= 18) return BlockSigns(text);
#endif
    // Lines under 18 bytes, or builds where the letter fold is not trusted, use the hash path.
    return HashLineSigns(text);
}

void MarkText(std::string_view text, TTextMarks& marks) {
    // One bit per byte in 64-bit words; the +1 keeps at least one word, even for empty text.
    const std::size_t words = text.size() / 64 + 1;
    marks.Breaks.assign(words, 0);
    marks.Signs.assign(words, 0);
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    // Whole blocks while 18 bytes can be read, then the rest from a copy with room after it.
    for (; i + 18 <= size; i += 16) {
        unsigned breaks, signs;
        MarkBlock(data + i, breaks, signs);
        // Blocks start on multiples of 16, so a 16-bit mask never straddles a 64-bit word.
        marks.Breaks[i / 64] |= std::uint64_t(breaks) << (i % 64);
        marks.Signs[i / 64] |= std::uint64_t(signs) << (i % 64);
    }
    for (; i < size; i += 16) {
        // The tail holds at most 17 bytes. The zero padding matches no mark, so bytes past the
        // text set no bits.
        unsigned char tail[18 + 16] = {};
        std::memcpy(tail, data + i, size - i);
        unsigned breaks, signs;
        MarkBlock(tail, breaks, signs);
        marks.Breaks[i / 64] |= std::uint64_t(breaks) << (i % 64);
        marks.Signs[i / 64] |= std::uint64_t(signs) << (i % 64);
    }
    // Every bit set makes MarkedSigns report all keywords and a comment for any range.
    if (!kLettersFoldByBit) std::fill(marks.Signs.begin(), marks.Signs.end(), ~std::uint64_t(0));
}

// Reads marks over the half-open byte range [from, to).
TLineSigns MarkedSigns(std::string_view text, const TTextMarks& marks, std::size_t from, std::size_t to) {
    TLineSigns signs;
    for (std::size_t word = from / 64; word * 64 < to; ++word) {
        std::uint64_t bits = marks.Signs[word];
        // Clears bits before from in the first word and bits at or after to in the last. For
        // from=70 and to=130, word 1 keeps bits 6 and up, and word 2 keeps bits 0 and 1.
        if (word == from / 64) bits &= ~std::uint64_t(0) << (from % 64);
        if (to - word * 64 < 64) bits &= (std::uint64_t(1) << (to - word * 64)) - 1;
        for (; bits != 0; bits &= bits - 1) {
            const std::size_t at = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            const char c = text[at];
            if (c == '{' || c == '*') {
                // A comment opens only at "{" or "(*"; StripComment decides.
                signs.Comment = true;
                continue;
            }
            // Without a trusted fold the marks cannot be read as letters, so everything is
            // reported.
            if (!kLettersFoldByBit) return {~0u, true};
            // Three letters read past the line are no keyword of it.
            if (to - at < 3) continue;
            signs.Keywords |= KeywordsOfLetters(reinterpret_cast<const unsigned char*>(text.data()) + at);
        }
    }
    return signs;
}

// Keeps only the candidate bits whose keyword occurs as a whole word; low must be lower-case,
// since the match is case-sensitive.
unsigned WholeKeywords(unsigned candidates, std::string_view low) {
    unsigned found = 0;
    for (const TKeywordName& k : kKeywords)
        if ((candidates & k.Bit) && IsWholeWord(k.Name, low)) found |= k.Bit;
    return found;
}

int SectionKeywordPos(std::string_view keyword, std::string_view low) {
    for (std::size_t from = 0;;) {
        int at = WholeWordPos(keyword, low.substr(from));
        if (at == 0) return 0;
        std::size_t i = from + static_cast<std::size_t>(at - 1);
        std::size_t j = i;
        while (j > 0 && static_cast<unsigned char>(low[j - 1]) <= ' ') --j;
        // An occurrence preceded by '=' is skipped, ignoring whitespace. For example, "ifoo =
        // interface" gives 0, while "interface" alone gives 1.
        if (j == 0 || low[j - 1] != '=') return static_cast<int>(i) + 1;
        from = i + keyword.size();
    }
}

namespace {

// The first token of low that equals keyword, with the one before it.
std::pair<TToken, TToken> KeywordToken(std::string_view low, std::string_view keyword) {
    TTokenizer tokens(low);
    TToken previous;
    for (TToken t = tokens.NextToken(); !t.Text.empty(); t = tokens.NextToken()) {
        // An exact comparison, so low is expected to be lower-case already.
        if (t.Text == keyword) return {t, previous};
        previous = t;
    }
    return {};
}

} // namespace

bool IsProceduralType(std::string_view low, std::string_view keyword) {
    auto [token, previous] = KeywordToken(low, keyword);
    if (token.Pos == 0) return false;
    std::size_t i = static_cast<std::size_t>(token.Pos - 1);
    while (i > 0 && static_cast<unsigned char>(low[i - 1]) <= ' ') --i;
    // "x: function" or "t = procedure" count as types, as does a keyword right after the token
    // "to".
    if (i > 0 && (low[i - 1] == '=' || low[i - 1] == ':')) return true;
    return previous.Text == "to";
}

bool EndsOnLine(std::string_view low, std::string_view keyword) {
    TToken token = KeywordToken(low, keyword).first;
    if (token.Pos == 0) return false;
    int depth = 0;
    // Semicolons inside parentheses are skipped, so "procedure a(x: integer; y: integer);" ends on
    // this line at its final ';'.
    for (std::size_t i = static_cast<std::size_t>(token.Pos - 1) + token.Text.size(); i < low.size(); ++i) {
        if (low[i] == '(')
            ++depth;
        else if (low[i] == ')')
            --depth;
        else if (low[i] == ';' && depth == 0)
            return true;
    }
    return false;
}

TRemovedRange StripComment(std::string& text) {
    // A brace is preferred for both the opening and the closing, each searched independently of
    // the other.
    std::size_t open = text.find('{');
    if (open == std::string::npos) open = text.find("(*");
    std::size_t close = text.find('}');
    std::size_t closeLength = 1;
    if (close == std::string::npos) {
        close = text.find("*)");
        closeLength = 2;
    }
    // Removes at most one range; nothing is removed when either end is missing or the close comes
    // first. "a { b } c" loses the five bytes from index 2, leaving "a  c".
    if (open == std::string::npos || close == std::string::npos || close <= open) return {};
    TRemovedRange removed{open, close + closeLength - open};
    text.erase(removed.Start, removed.Length);
    return removed;
}

// Cuts at the first dot only: "A.B.C" gives "B.C".
std::string_view StripClassPrefix(std::string_view name) {
    std::size_t dot = name.find('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

std::string PadRight(std::string_view text, std::size_t width, char fill) {
    // Trailing whitespace is dropped before padding; text longer than width is truncated.
    std::string out(TrimRight(text));
    out.resize(width, fill);
    return out;
}

void LowerCaseInto(std::string_view text, std::string& out) {
    out.resize(text.size());
    // ASCII without a branch, sixteen characters at a time; the table only for a line with other
    // characters.
    const auto* __restrict in = reinterpret_cast<const unsigned char*>(text.data());
    auto* __restrict low = reinterpret_cast<unsigned char*>(out.data());
    const std::size_t size = text.size();
    unsigned char high = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // A..Z are the bytes that, moved down by 'A' and then to start at -128, lie below -128 + 26.
    __m128i highs = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        highs = _mm_or_si128(highs, c);
        // For example, 'C' (67) + 63 = 130, which is -126 as a signed byte and below -102, so 0x20
        // is added to give 'c'.
        const __m128i shifted = _mm_add_epi8(c, _mm_set1_epi8(static_cast<char>(128 - 'A')));
        const __m128i upper = _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + 26)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(low + i),
                         _mm_add_epi8(c, _mm_and_si128(upper, _mm_set1_epi8(0x20))));
    }
    // Any byte with its high bit set routes the whole line through the table below.
    if (_mm_movemask_epi8(highs) != 0) high = 0x80;
#endif
    for (; i < size; ++i) {
        const unsigned char c = in[i];
        high |= c;
        // The unsigned subtraction wraps bytes below 'A' to large values, so only 'A'..'Z' gain
        // 0x20.
        low[i] = static_cast<unsigned char>(c + ((static_cast<unsigned char>(c - 'A') < 26 ? 1 : 0) << 5));
    }
    // Redoes the entire output, discarding the ASCII-only result.
    if (high & 0x80)
        for (std::size_t i = 0; i < size; ++i) low[i] = static_cast<unsigned char>(Lower(static_cast<char>(in[i])));
}

std::string LowerCase(std::string_view text) {
    std::string out;
    LowerCaseInto(text, out);
    return out;
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// 1-based; 0 means not found or an empty sub.
int Pos(std::string_view sub, std::string_view text) {
    if (sub.empty()) return 0;
    std::size_t at = text.find(sub);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// Strips every byte up to and including the space, so control characters count as whitespace.
std::string_view TrimLeft(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
    return text.substr(i);
}

std::string_view TrimRight(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && static_cast<unsigned char>(text[n - 1]) <= ' ') --n;
    return text.substr(0, n);
}

std::string_view Trim(std::string_view text) { return TrimRight(TrimLeft(text)); }

} // namespace declsearch
