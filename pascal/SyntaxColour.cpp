/*
 * Keeps one shared set of eight highlight records and the editor font, built from defaults on
 * first use, and lays the IDE's registry values over them in ReadIDEHighlight. ReadAttributeValue
 * turns one comma-separated value into a record and may take plain text's colours, which is why
 * plain text is read first. ColourLine gives each character of a line a one-letter code.
 * TCodeReader finds the comments and strings and carries an open comment across lines through
 * TSyntaxState, and the code between them is split here into words, numbers and symbols. Each
 * token's code runs on over the characters after it until the next token starts.
 */
#include "pascal/SyntaxColour.h"

#include "pascal/CodeReader.h"

#include "rtl/Registry.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace pascal {

namespace {

// The IDE's settings are read as any other program would: from its registry key.
constexpr const char* IdeKey = "\\Software\\Borland\\Delphi\\2.0";

// All the state the colouring keeps. AttributeRecord searches Attrs, and ReadIDEHighlight may
// overwrite both the records and the font.
struct TLooks {
    // In lookup order; the selection record sits before the number record.
    std::array<TSyntaxAttr, 8> Attrs;
    std::string FontName;
    int FontSize;
};

TLooks DefaultLooks() {
    using namespace vcl;
    // AttributeRecord returns the first record with a code and otherwise the record at index 0, so
    // plain text 'd' must stay first.
    return {{{
                {'d', clBlack, clWhite, 0},
                {'i', clBlack, clWhite, 0},
                {'r', clBlack, clWhite, fsBold},
                {'c', clBlack, clWhite, fsItalic},
                {'s', clRed, clWhite, 0},
                {'y', clTeal, clWhite, 0},
                {'h', clWhite, clHighlight, 0},
                {'n', clBlack, clWhite, 0},
            }},
            "Courier New",
            9};
}

// Made with their defaults on first use, so that whichever unit of the library reads the IDE's
// settings at load finds them in place, whatever the order of the units' start-ups.
TLooks& Looks() {
    // Assigning over this one object in SetDefaultAttributes keeps references returned by
    // AttributeRecord valid.
    static TLooks looks = DefaultLooks();
    return looks;
}

struct TNamedCode {
    const char* Name;
    char Code;
};
// The value names read from the Highlight key, in reading order. Selection 'h' has no entry, so it
// always keeps its built-in colours.
constexpr TNamedCode HighlightNames[] = {
    {"Plain_text", 'd'}, {"Identifier", 'i'}, {"Reserved_word", 'r'}, {"Comment", 'c'},
    {"String", 's'},     {"Symbol", 'y'},     {"Number", 'n'},
};

// Lower case and sorted, for the binary search in IsReservedWord. The words are two to fourteen
// letters long, the range it tests first.
constexpr std::string_view ReservedWords[] = {
    "and",
    "array",
    "as",
    "asm",
    "begin",
    "case",
    "class",
    "const",
    "constructor",
    "destructor",
    "div",
    "do",
    "downto",
    "else",
    "end",
    "except",
    "exports",
    "file",
    "finalization",
    "finally",
    "for",
    "function",
    "goto",
    "if",
    "implementation",
    "in",
    "inherited",
    "initialization",
    "inline",
    "interface",
    "is",
    "label",
    "library",
    "mod",
    "nil",
    "not",
    "object",
    "of",
    "or",
    "packed",
    "private",
    "procedure",
    "program",
    "property",
    "public",
    "raise",
    "record",
    "repeat",
    "set",
    "shl",
    "shr",
    "string",
    "then",
    "to",
    "try",
    "type",
    "unit",
    "until",
    "uses",
    "var",
    "while",
    "with",
    "xor",
};

// Only these start a symbol token. Other non-word characters such as '^', '-', '*' or '#' start
// none and take the code of the run before them.
bool IsSymbolChar(char c) {
    switch (c) {
    case ';':
    case '(':
    case ')':
    case '[':
    case ']':
    case ':':
    case ',':
    case '.':
    case '+':
    case '=':
    case '/':
    case '>':
    case '<': return true;
    default: return false;
    }
}

// Underscore joins identifiers: "my_end" is one identifier, not "my" and a reserved "end".
// ASCII letters and digits, as the C library classifies them in the locale the programs keep.
constexpr std::array<bool, 256> WordChars = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    return table;
}();
// Cast to unsigned char so that bytes above 127 index the table instead of going negative; they
// are never word characters.
bool IsWordChar(char c) { return WordChars[static_cast<unsigned char>(c)]; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The whole string must be a decimal int, otherwise 0: '12' gives 12, while '12a', '' and 'abc'
// give 0, and '-1' gives -1, which IdeColour turns to black.
int FieldNumber(std::string_view s) {
    int n = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    return ec == std::errc() && p == s.data() + s.size() ? n : 0;
}

// A value of the wrong type reads as missing.
bool ReadRegString(rtl::TRegistry& Reg, const std::string& Name, std::string& Out) {
    // A missing value or one of another type returns false and leaves Out as it was, so the caller
    // keeps its current setting.
    if (!Reg.ValueExists(Name) || Reg.GetDataType(Name) != rtl::TRegDataType::rdString) return false;
    Out = Reg.ReadString(Name);
    return true;
}

} // namespace

vcl::TColor IdeColour(int Index) {
    static constexpr vcl::TColor Palette[16] = {
        vcl::clBlack, vcl::clMaroon,  vcl::clGreen, vcl::clOlive, vcl::clNavy, vcl::clPurple,
        vcl::clTeal,  vcl::clSilver,  vcl::clGray,  vcl::clRed,   vcl::clLime, vcl::clYellow,
        vcl::clBlue,  vcl::clFuchsia, vcl::clAqua,  vcl::clWhite,
    };
    // Indexes outside 0..15, such as 16 or a bad field's -1, give black instead of reading past
    // the palette.
    return Index >= 0 && Index < 16 ? Palette[Index] : vcl::clBlack;
}

void SetDefaultAttributes() { Looks() = DefaultLooks(); }

TSyntaxAttr& AttributeRecord(char Code) {
    auto& attrs = Looks().Attrs;
    for (auto& a : attrs)
        if (a.AttrCode == Code) return a;
    // An unknown code gets the plain-text record itself, so writing through the result for an
    // unknown code changes plain text.
    return attrs[0];
}

TSyntaxAttr FindAttribute(char Code) { return AttributeRecord(Code); }

const std::string& EditorFontName() { return Looks().FontName; }
int EditorFontSize() { return Looks().FontSize; }

void ReadAttributeValue(TSyntaxAttr& Attr, const std::string& Value) {
    // Splits on every comma and keeps empty fields, so ',0,0,0,15' gives five fields with an empty
    // style. A value without commas gives one field.
    std::vector<std::string_view> f;
    std::string_view rest = Value;
    for (;;) {
        auto comma = rest.find(',');
        f.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (Value.empty() || f.size() < 5) return;
    // Fields are counted from the end, so extra leading fields are ignored: 'more,I,0,0,6,8' takes
    // 'I' as the style and 6 and 8 as the colours.
    const auto n = f.size();
    const TSyntaxAttr& plain = AttributeRecord('d');
    Attr.BackColor = IdeColour(FieldNumber(f[n - 1]));
    Attr.FontColor = IdeColour(FieldNumber(f[n - 2]));
    // A flag field of exactly 1 replaces the indexed colour with plain text's current one:
    // 'B,1,1,4,4' gives plain text's font and back colours, whatever index 4 is.
    if (FieldNumber(f[n - 3]) == 1) Attr.BackColor = plain.BackColor;
    if (FieldNumber(f[n - 4]) == 1) Attr.FontColor = plain.FontColor;
    // Only the first three characters of the style count, in any order: 'xxB' is bold, 'xxxB' is
    // plain. The style is replaced, not merged with the built-in one.
    const std::string_view letters = f[n - 5].substr(0, 3);
    vcl::TFontStyles style = 0;
    if (letters.find('B') != std::string_view::npos) style |= vcl::fsBold;
    if (letters.find('I') != std::string_view::npos) style |= vcl::fsItalic;
    if (letters.find('U') != std::string_view::npos) style |= vcl::fsUnderline;
    Attr.Style = style;
}

void ReadIDEHighlight() {
    {
        // The first TRegistry is destroyed at the end of this block, before the Editor key is
        // opened with a second one.
        rtl::TRegistry reg;
        if (reg.OpenKey(std::string(IdeKey) + "\\Highlight", false)) {
            std::string v;
            // Plain text first: the others may take its colours.
            for (const auto& h : HighlightNames)
                if (ReadRegString(reg, h.Name, v)) ReadAttributeValue(AttributeRecord(h.Code), v);
        }
    }
    rtl::TRegistry reg;
    if (!reg.OpenKey(std::string(IdeKey) + "\\Editor", false)) return;
    std::string name;
    std::string& fontName = Looks().FontName;
    int& fontSize = Looks().FontSize;
    // An empty or non-string name is ignored, and a longer one is cut to its first 40 characters.
    if (ReadRegString(reg, "FontName", name) && !name.empty()) fontName = name.substr(0, 40);
    // The size may be an integer or a decimal string; a string that is not a positive number keeps
    // the current size.
    if (reg.ValueExists("FontSize")) {
        if (reg.GetDataType("FontSize") == rtl::TRegDataType::rdInteger)
            fontSize = reg.ReadInteger("FontSize");
        else if (ReadRegString(reg, "FontSize", name) && FieldNumber(name) > 0)
            fontSize = FieldNumber(name);
    }
    // A stored integer of zero or below falls back to 9.
    if (fontSize <= 0) fontSize = 9;
}

bool IsReservedWord(std::string_view Word) {
    static_assert(std::is_sorted(std::begin(ReservedWords), std::end(ReservedWords)));
    // Words outside two to fourteen characters cannot match, and this also keeps the lowered copy
    // inside the 16-byte buffer.
    if (Word.size() < 2 || Word.size() > 14) return false;
    char lower[16];
    for (std::size_t i = 0; i < Word.size(); ++i) {
        const char c = Word[i];
        lower[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
    }
    return std::binary_search(std::begin(ReservedWords), std::end(ReservedWords), std::string_view(lower, Word.size()));
}

// Each token calls token(), which writes the pending run and starts its own. For 'a;b', 'a' starts
// an 'i' run, ';' writes [0,1) as 'i', 'b' writes [1,2) as 'y', and token(len, 0) writes [2,3),
// giving 'iyi'.
std::string ColourLine(std::string_view Line, TSyntaxState& State) {
    const std::size_t len = Line.size();
    std::string attr(len, '\0');
    // A token's code runs on over the blanks after it, up to the next token: a run is written
    // out when the next one starts.
    std::size_t runFrom = 0;
    char runCode = State.InBrace || State.InParen ? 'c' : 'i';
    auto token = [&](std::size_t at, char code) {
        std::fill(attr.begin() + static_cast<std::ptrdiff_t>(runFrom), attr.begin() + static_cast<std::ptrdiff_t>(at),
                  runCode);
        runFrom = at;
        runCode = code;
    };
    // The words, numbers and symbols of the code in [from, to).
    auto code = [&](std::size_t from, std::size_t to) {
        for (std::size_t p = from; p < to;) {
            const char ch = Line[p];
            if (IsWordChar(ch)) {
                std::size_t q = p;
                bool digits = true;
                while (q < to && IsWordChar(Line[q])) {
                    digits = digits && IsDigit(Line[q]);
                    ++q;
                }
                // Reserved words are checked first, whatever their case. A word counts as a number
                // only if every character is a digit, so '12' is 'n' and '12ab' is 'i'.
                token(p, IsReservedWord(Line.substr(p, q - p)) ? 'r' : digits ? 'n' : 'i');
                p = q;
            } else {
                if (IsSymbolChar(ch)) token(p, 'y');
                ++p;
            }
        }
    };
    // The reader takes over the comment carried from the line before; if both flags are set, the
    // brace wins.
    TCodeReader reader(State.InBrace ? TOpenComment::Brace : State.InParen ? TOpenComment::Paren : TOpenComment::None);
    std::size_t from = 0;
    if (State.InString && reader.Open() == TOpenComment::None) {
        // A string the caller left open: its rest and its closing quote keep the line's first code.
        const std::size_t close = Line.find('\'');
        from = close == std::string_view::npos ? len : close + 1;
    }
    // The reader sees only the line after a carried string, so base is added back to its span
    // offsets.
    const std::size_t base = from;
    reader.Read(Line.substr(base), [&](const TCodeSpan& s) {
        // Code between the previous span's end and this span's start is tokenized before the
        // span's own run begins.
        code(from, base + s.From);
        if (s.Kind == TSpanKind::String) {
            token(base + s.From, 's');
        } else {
            token(base + s.From, 'c');
            // After a closed comment the following characters start an 'i' run, so '(* a *) b'
            // gives seven 'c' then 'ii'. Strings get no such run, so blanks after a string stay
            // 's'.
            if (s.Closed && base + s.To < len) token(base + s.To, 'i');
        }
        from = base + s.To;
    });
    code(from, len);
    // Flushes the last run up to the line's end; the code 0 is never written, because its run is
    // empty.
    token(len, 0);
    // Only an open comment carries to the next line; InString is always cleared.
    State = {reader.Open() == TOpenComment::Brace, reader.Open() == TOpenComment::Paren, false};
    return attr;
}

} // namespace pascal
