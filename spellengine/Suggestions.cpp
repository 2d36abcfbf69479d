/*
 * Finds and ranks spelling suggestions. Suggest first tries splitting the word into two known
 * words, then fills the remaining places from a TSuggestList. CollectFromTrie walks each
 * dictionary file's character tree depth first. It prunes any path whose sound code disagrees with
 * the word's, or that grows more than two characters past its length. AddScored keeps candidates
 * sorted by SimilarityScore, up to the list's capacity, and user words are filtered by the same
 * sound code. CompleteWord descends the tree along a prefix and lists the words below it; results
 * go back to ANSI in the letter case of the typed word.
 */
#include "spellengine/Suggestions.h"

#include "spellengine/DCTFile.h"
#include "spellengine/Dictionary.h"

#include "rtl/CodePages.h"
#include "rtl/StringLists.h"

#include <algorithm>
#include <array>

namespace spellengine {
namespace {

// Each letter's sound code is the character at the same index in kSoundCodes, so both strings must
// keep the same length, which the static_assert checks.
constexpr std::string_view kSoundLetters{
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "\xC7\xFC\xE9\xE2\xE4\xE0\xE5\xE7\xEA\xEB\xE8\xEF\xEE\xEC\xC4\xC5\xC9\xE6\xC6\xF4\xF6\xF2\xFB\xF9\xFF\xD6\xDC"
    "\x50\x83\xE1\xED\xF3\xFA\xF1\xD1"};
constexpr std::string_view kSoundCodes{"0123012202245501262301020220000002000000000000000000011000055"};
static_assert(kSoundLetters.size() == 61 && kSoundCodes.size() == 61);

// A 256-entry lookup from a byte to its sound code, filled at compile time.
constexpr std::array<char, 256> MakeSoundTable() {
    std::array<char, 256> t{};                           // characters outside the table have the code byte 0
    for (std::size_t i = kSoundLetters.size(); i-- > 0;) // backwards, so the first P wins
        t[static_cast<unsigned char>(kSoundLetters[i])] = kSoundCodes[i];
    return t;
}
constexpr std::array<char, 256> kSoundTable = MakeSoundTable();

// Identity for every byte, with a–z raised to A–Z, then each listed byte replaced by its pair;
// some pairs map to a plain capital rather than another byte.
constexpr std::array<char, 256> MakeAccentCapitals() {
    std::array<char, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    constexpr std::pair<unsigned char, char> pairs[] = {
        {0xFC, '\xDC'}, {0xE9, '\xC9'}, {0xE2, 'A'}, {0xE4, '\xC4'}, {0xE0, 'A'}, {0xE5, '\xC5'},
        {0xE7, '\xC7'}, {0xEA, 'E'},    {0xEB, 'E'}, {0xE8, 'E'},    {0xEF, 'I'}, {0xEE, 'I'},
        {0xEC, 'I'},    {0xE6, '\xC6'}, {0xF4, 'O'}, {0xF6, '\xD6'}, {0xF2, 'O'}, {0xFB, 'U'},
        {0xFF, 'Y'},    {0xE1, 'A'},    {0xED, 'I'}, {0xF3, 'O'},    {0xFA, 'U'}, {0xF1, '\xD1'}};
    for (auto [from, to] : pairs) t[from] = to;
    return t;
}
constexpr std::array<char, 256> kAccentCapitals = MakeAccentCapitals();

// Only ASCII letters change; every other byte is returned unchanged.
char UpperAZ(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }
char LowerAZ(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// The sound code of N characters so far (N from 1) taken on by the next character C.
void SoundexNext(char (&Out)[4], std::size_t& N, char C) {
    // At most four characters are kept: the first letter and three codes.
    if (N >= 4) return;
    // The character is converted to ANSI and its ASCII letters capitalised before the lookup, so
    // the table is indexed by ANSI bytes.
    char ansi = UpperAZ(rtl::OemToAnsiChar(C));
    char code = kSoundTable[static_cast<unsigned char>(ansi)];
    if (code == '0') return; // vowels drop out, so the codes around them meet
    // Out[0] is a letter, not a code, so the first code is always taken; after that, a code equal
    // to the last one kept is dropped. With Out = "R1" and N = 2, a next code '1' is skipped and a
    // '6' gives "R16".
    if (N == 1 || code != Out[N - 1]) Out[N++] = code;
}

// The sound code into Out without allocating.
std::size_t SoundexInto(std::string_view Word, bool Pad, char (&Out)[4]) {
    std::size_t n = 0;
    if (!Word.empty()) {
        // The first character stays a capital letter instead of being coded.
        Out[n++] = UpperAZ(rtl::OemToAnsiChar(Word[0]));
        for (std::size_t p = 1; p < Word.size() && n < 4; ++p) SoundexNext(Out, n, Word[p]);
    }
    while (Pad && n < 4) Out[n++] = '0';
    return n;
}

// The sound code of a path through the tree, one per level: a node's is its parent's taken on
// by the node's character, so no path is coded again from its start.
struct TPathSound {
    // Not terminated; only the first N characters count.
    char Code[4];
    std::size_t N = 0;
};

// The longest common run of A[S1..E1] and B[S2..E2] (1-based, inclusive) counts twice its
// length, then the same for what lies left and right of it.
void Match(std::string_view A, std::string_view B, int S1, int E1, int S2, int E2, int& Total) {
    // A range whose start equals its end returns here; one whose start lies past its end runs no
    // loop, so either adds nothing.
    if (S1 == E1 || S2 == E2) return;
    const int lenA = int(A.size()), lenB = int(B.size());
    auto at = [](std::string_view s, int i) { return s[std::size_t(i - 1)]; };
    int best = 0, bestI = 0, bestJ = 0;
    int l1 = E1, l2 = E2;
    int i = S1 - 1;
    while (i < l1) {
        ++i;
        int j = S2 - 1;
        while (j < l2) {
            ++j;
            // i may have been moved past a run, beyond the word's end: nothing matches there.
            if (i > lenA || j > lenB || at(A, i) != at(B, j)) continue;
            int k = 0;
            while (i + k <= l1 && j + k <= l2 && i + k <= lenA && j + k <= lenB && at(A, i + k) == at(B, j + k)) ++k;
            if (k > best) {
                bestI = i;
                bestJ = j;
                best = k;
                l1 = E1 - best - 1;
                l2 = E2 - best - 1;
                i += k;
            }
            j += k;
        }
    }
    if (best > 0) {
        Total += 2 * best;
        Match(A, B, S1, bestI - 1, S2, bestJ - 1, Total);
        Match(A, B, bestI + best, E1, bestJ + best, E2, Total);
    }
}

// Lowers ASCII letters only.
std::string LowerWord(std::string_view Word) {
    std::string s(Word);
    for (char& c : s) c = LowerAZ(c);
    return s;
}

// Completions below one node list, depth first in file order. A tree is visited once per
// node; more visits mean looping links. Words stop growing at the word-length limit.
void Walk(const TDCTFile& File, std::uint32_t Start, const std::string& Prefix, std::string& Suffix,
          rtl::TStringList& Result, int Max, std::uint32_t& Budget) {
    // The siblings of one list lie at consecutive node indices; IsLastSibling ends the list.
    for (std::uint32_t k = Start;; ++k) {
        // Checked before every node, so Max caps the results even deep in the recursion.
        if (Result.Count() >= Max) return;
        // Budget is shared by every level of the recursion, so it bounds the whole walk.
        if (Budget-- == 0) RaiseDictionaryCorrupt();
        TNode node = File.GetNode(k);
        // Suffix is pushed here and popped after the children, so it always spells the path below
        // the start node.
        Suffix.push_back(NodeChar(node));
        if (IsEndOfWord(node)) Result.Add(Prefix + Suffix);
        if (ChildIndex(node) != 0 && Prefix.size() + Suffix.size() < MaxWordLength)
            Walk(File, ChildIndex(node), Prefix, Suffix, Result, Max, Budget);
        Suffix.pop_back();
        if (IsLastSibling(node)) return;
    }
}

} // namespace

std::string OemToAnsiWord(std::string_view Word) { return rtl::OemToAnsi(Word.substr(0, MaxWordLength)); }
std::string AnsiToOemWord(std::string_view Word) { return rtl::AnsiToOem(Word.substr(0, MaxWordLength)); }

// Twice the characters Match finds in common, as a percent of both lengths. "abc" against itself
// gives 6*100/6 = 100; "hello" against "hallo" gets 2 for 'h' and 6 for "llo", so 8*100/10 = 80.
// An empty word on either side gives 0.
std::int16_t SimilarityScore(std::string_view A, std::string_view B) {
    if (A.empty() || B.empty()) return 0;
    int total = 0;
    Match(A, B, 1, int(A.size()), 1, int(B.size()), total);
    return static_cast<std::int16_t>(total * 100 / int(A.size() + B.size()));
}

std::string Soundex(std::string_view Word, bool Pad) {
    char out[4];
    return std::string(out, SoundexInto(Word, Pad, out));
}

char UpCaseAccent(char Ch) { return kAccentCapitals[static_cast<unsigned char>(Ch)]; }

std::string UpperWord(std::string_view Word) {
    std::string s(Word);
    for (char& c : s) c = UpCaseAccent(c);
    return s;
}

// The second character of Pattern decides all capitals, since a capitalised word's second letter
// is lower case; a one-character pattern uses its only character. Anything UpCaseAccent leaves
// unchanged, capitals and digits alike, counts as upper case. "Hello" turns "word" into "Word",
// "HELLO" into "WORD", and "hello" into "word".
std::string MatchCase(std::string_view Word, std::string_view Pattern) {
    if (Pattern.empty()) return std::string(Word);
    char c = Pattern.size() >= 2 ? Pattern[1] : Pattern[0];
    if (UpCaseAccent(c) == c) return UpperWord(Word);
    std::string s(Word);
    // Only ASCII capitals are lowered here.
    for (char& ch : s) ch = LowerAZ(ch);
    if (!s.empty() && UpCaseAccent(Pattern[0]) == Pattern[0]) s[0] = UpCaseAccent(s[0]);
    return s;
}

TSuggestion::TSuggestion(std::string_view AWord, std::int16_t AScore)
    : Word(AWord.substr(0, MaxWordLength)), Score(AScore) {}

void MatchCaseList(rtl::TStrings& List, std::string_view Pattern) {
    // Each entry is converted to ANSI and cut to MaxWordLength first, because MatchCase works on
    // ANSI letters.
    for (int i = 0; i < List.Count(); ++i) List.Put(i, MatchCase(OemToAnsiWord(List.Get(i)), Pattern));
}

// Capacity is clamped to 0–255 to fit the byte-sized FMaxCount. The padded target code has four
// characters for any non-empty word. Lengths allow two characters either way: a 6-character word
// accepts candidates of 4 to 8. The list is not emptied, so entries from earlier calls stay.
void TSuggestList::Prepare(int Max, std::string_view Word) {
    FMaxCount = static_cast<std::uint8_t>(std::clamp(Max, 0, 255));
    FTargetCode = Soundex(Word, true);
    FMinLen = static_cast<std::int16_t>(int(Word.size()) - 2);
    FMaxLen = static_cast<std::int16_t>(int(Word.size()) + 2);
}

// A new entry goes before the first entry with a lower score, so equal scores keep their arrival
// order, and the tail is dropped if this pushes the count past capacity. A candidate scoring no
// higher than every entry is appended only while there is room; an empty list always takes it.
void TSuggestList::AddScored(std::string_view Target, std::string_view Candidate) {
    std::int16_t score = SimilarityScore(Target, Candidate);
    if (!Head()) {
        Append(std::make_unique<TSuggestion>(Candidate, score));
        return;
    }
    for (TLinkedListNode* n = Head(); n; n = n->Next) {
        if (static_cast<TSuggestion*>(n)->Score < score) {
            InsertBefore(n, std::make_unique<TSuggestion>(Candidate, score));
            if (Count() > FMaxCount) Delete(Tail());
            return;
        }
    }
    if (Count() < FMaxCount) Append(std::make_unique<TSuggestion>(Candidate, score));
}

bool TSuggestList::SoundexMatches(std::string_view Prefix) const {
    char code[4];
    std::size_t n = SoundexInto(Prefix, false, code);
    // Prefix's unpadded code must equal the start of the target code, so a partial word passes
    // while its code so far agrees.
    return n <= FTargetCode.size() && std::string_view(code, n) == std::string_view(FTargetCode).substr(0, n);
}

// An explicit stack replaces recursion. At level g, start[g] is the node being tried, path[0..g]
// spells the path, and sound[g+1] is its code, built from sound[g] by one SoundexNext call. A node
// passing the length and sound tests adds its word when it ends one at least FMinLen long, then
// descends. Otherwise, and after a last child, the walk climbs past every level whose node was the
// last sibling and moves to the next sibling one level up.
void TSuggestList::CollectFromTrie(const TDCTFile& Source, int Max, std::string_view Word) {
    Word = Word.substr(0, MaxWordLength);
    FSource = &Source;
    if (Word.empty()) return;
    // Run for every file; it resets capacity and target but keeps the entries already found.
    Prepare(Max, Word);

    // Levels 1 to MaxLen + 1 (the path may hold one character past MaxLen before it is pruned).
    constexpr std::size_t levels = MaxWordLength + 4;
    std::array<std::uint32_t, levels> start{};
    std::array<TNode, levels> last{};
    std::array<char, levels> path{};

    const char first = LowerAZ(Word[0]);
    TNode node = 0;
    bool found = false;
    // The top-level list starts at node 1 and is searched for the word's lowered first letter over
    // at most 255 nodes. The first letter is never varied, so every suggestion from the tree
    // starts with it.
    for (std::uint32_t k = 1; k <= 255; ++k) {
        node = Source.GetNode(k);
        if (NodeChar(node) == first) {
            found = true;
            break;
        }
        if (IsLastSibling(node)) break;
    }
    if (!found || ChildIndex(node) == 0) return;

    path[0] = first;
    std::array<TPathSound, levels> sound{};
    // Level 1 starts from the capitalised first letter, as SoundexInto does.
    sound[1].Code[0] = UpperAZ(rtl::OemToAnsiChar(first));
    sound[1].N = 1;
    const std::string_view target(FTargetCode);
    // The path's code so far must be a prefix of the target: with target "R163", a path coded "R1"
    // goes on, while "R2" is pruned with everything below it.
    auto soundsLike = [&target](const TPathSound& s) {
        if (s.N > target.size()) return false;
        for (std::size_t k = 0; k < s.N; ++k)
            if (s.Code[k] != target[k]) return false;
        return true;
    };
    int len = 1;
    start[1] = ChildIndex(node);
    // In a tree every node is reached once; more visits than nodes means the links loop.
    std::uint32_t budget = Source.NodeCount();
    while (len > 0) {
        if (budget-- == 0) RaiseDictionaryCorrupt();
        const int g = len;
        node = Source.GetNode(start[g]);
        // l is the path length including this node, whose character goes in path[g].
        int l = g + 1;
        last[l] = node;
        path[g] = NodeChar(node);
        std::string_view sofar(path.data(), std::size_t(l));
        sound[l] = sound[g];
        SoundexNext(sound[l].Code, sound[l].N, path[g]);
        // Past FMaxLen a path can only grow, so the whole subtree is skipped.
        if (l <= FMaxLen && soundsLike(sound[l])) {
            if (IsEndOfWord(node) && l >= FMinLen) AddScored(Word, sofar);
            if (ChildIndex(node) != 0) {
                start[l] = ChildIndex(node);
                len = l;
                continue;
            }
        }
        while (l != 1 && IsLastSibling(last[l])) --l;
        len = l - 1;
        // len reaches 0 once the nodes below the first letter are exhausted, which ends the loop.
        if (len > 0) ++start[len];
    }
}

// Tries each split point from one character to size−1, and both halves must be known words;
// "intothe" yields "into the" when "into" and "the" are known. Splits are listed in order of a
// growing left part.
std::unique_ptr<rtl::TStringList> TDictionary::SplitWords(std::string_view Word, int Max) const {
    auto result = std::make_unique<rtl::TStringList>();
    int found = 0;
    for (std::size_t f = 1; f < Word.size(); ++f) {
        std::string_view left = Word.substr(0, f), right = Word.substr(f);
        if (IsKnownWord(left) && IsKnownWord(right)) {
            result->Add(std::string(left) + " " + std::string(right));
            ++found;
        }
        if (found == Max) break;
    }
    return result;
}

// Split pairs come first, and ranked candidates fill only the places left. One list gathers every
// dictionary file and then the user words, so the best of all sources remain. User words are
// filtered by sound code alone, with no length limit.
std::unique_ptr<rtl::TStringList> TDictionary::Suggest(std::string_view Word, int Max) const {
    // The word comes from an edit box in ANSI; the tree and the sound codes are OEM.
    const std::string w = LowerWord(AnsiToOemWord(Word));
    if (w.empty()) return std::make_unique<rtl::TStringList>();
    std::unique_ptr<rtl::TStringList> result = SplitWords(w, Max);
    if (result->Count() < Max) {
        const int wanted = Max - result->Count();
        TSuggestList ranked;
        ranked.Prepare(wanted, w);
        for (TLinkedListNode* n = Files().Head(); n; n = n->Next)
            ranked.CollectFromTrie(*static_cast<TDCTFile*>(n), wanted, w);
        for (int i = 0; i < UserWords().Count(); ++i) {
            std::string user = UserWords().Get(i);
            if (ranked.SoundexMatches(user)) ranked.AddScored(w, user);
        }
        for (TSuggestion* s = ranked.First(); s; s = static_cast<TSuggestion*>(s->Next)) result->Add(s->Word);
    }
    // Word is the original ANSI text, so results take the case the user typed.
    MatchCaseList(*result, Word);
    return result;
}

// Follows the lowered prefix one letter per level with FindSibling. It lists the words below the
// node of its last letter through Walk, with the unlowered OEM prefix in front.
std::unique_ptr<rtl::TStringList> TDictionary::CompleteWord(std::string_view Prefix, int Max) const {
    auto result = std::make_unique<rtl::TStringList>();
    Prefix = Prefix.substr(0, MaxWordLength);
    const std::string p = AnsiToOemWord(Prefix);
    std::string_view w;
    const std::string lowered = LowerWord(p);
    w = lowered;
    const TDCTFile* file = FirstFile();
    // No dictionary file, or Max of 0 or less, gives an empty list.
    if (!file || Max <= 0) return result;
    std::uint32_t start = 1;
    while (start != 0 && !w.empty()) {
        TNode node = file->FindSibling(start, w.front());
        if (NodeChar(node) != w.front()) return result;
        w.remove_prefix(1);
        start = ChildIndex(node);
    }
    if (start == 0) return result; // the prefix is a word with nothing below it
    std::string suffix;
    // One visit per node; the walk raises the corrupt-dictionary error if it needs more.
    std::uint32_t budget = file->NodeCount();
    Walk(*file, start, p, suffix, *result, Max, budget);
    MatchCaseList(*result, Prefix);
    return result;
}

} // namespace spellengine
