// Conversion of binary object streams and form files to text and back; see FormFiles.h.
#include "rtl/FormFiles.h"

#include "rtl/SysUtils.h"

#include "rtl/BinaryObjects.h"
#include "rtl/CodePages.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <type_traits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace rtl {

namespace {

// Both converters enforce this limit, the binary reader on objects and values and the text parser
// on the same nesting, so anything one side writes the other can read back.
constexpr int MaxNesting = 200;         // deeper input is refused rather than overflowing the stack
// A string longer than this is split into 64-unit pieces joined by " +", unless sbWhole is asked
// for; 150 units give pieces of 64, 64 and 22.
constexpr std::size_t PieceLength = 64; // characters per piece of a broken string
// A line break comes before every 32nd byte, so 100 bytes take four lines of 32, 32, 32 and 4
// bytes.
constexpr std::size_t BinaryLine = 32;  // bytes per line of hex
constexpr const char* CRLF = "\r\n";

// Only ASCII letters change; bytes above 127 keep their case. It is used for the class name in the
// resource header.
std::string UpperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// Reads from the current position to the end. A position at or past the size gives an empty
// string.
std::string ReadRest(TStream& input) {
    std::int64_t n = input.Size() - input.Position();
    std::string s(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    // The string is trimmed to what Read actually returned, so a short read leaves no trailing
    // zero bytes.
    s.resize(static_cast<std::size_t>(input.Read(s.data(), static_cast<std::int64_t>(s.size()))));
    return s;
}

// ---- binary to text ----

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }

// What the text reader takes as one name: an identifier, or with dotted parts identifiers
// joined by dots.
bool IsName(std::string_view s, bool dotted) {
    if (s.empty()) return false;
    std::size_t start = 0;
    // The loop runs one step past the end so the last part is checked by the same branch as a dot.
    // With dotted, "Font.Name" passes, but "Font..Name", ".Font" and "Font." fail on an empty
    // part. Without dotted, '.' is not an identifier character, so "Font.Name" fails.
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || (dotted && s[i] == '.')) {
            if (i == start) return false;
            start = i + 1;
        } else if (i == start ? !IsIdentStart(s[i]) : !IsIdentChar(s[i])) {
            return false;
        }
    }
    return true;
}

// strtold and kin in the C locale: from_chars refuses the denormals, which are values too.
template <class F>
bool ParseFloat(const std::string& s, F& v) {
    // The C locale object is made once, on the first call of each instantiation, and kept. Parsing
    // therefore always expects a '.' decimal point, whatever locale the program has set.
    static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    char* end = nullptr;
    if constexpr (std::is_same_v<F, float>)
        v = strtof_l(s.c_str(), &end, c);
    else if constexpr (std::is_same_v<F, double>)
        v = strtod_l(s.c_str(), &end, c);
    else
        v = strtold_l(s.c_str(), &end, c);
    // The whole string must be consumed and the result must be finite. "1.5x", an empty string and
    // "1e5000" (which overflows to infinity) are refused. errno is not consulted, so an underflow
    // that yields a denormal is still accepted.
    return !s.empty() && end == s.c_str() + s.size() && !std::isinf(v);
}

// The shortest text that reads back as the same value, in the "1.5E-7" style; empty for a value
// the text form cannot carry (infinities, NaN).
template <class F>
std::string FloatText(F value) {
    if (!std::isfinite(value)) return {};
    char buf[64];
    // Called without a format, to_chars gives the shortest text that round-trips, in fixed or
    // scientific form, whichever is shorter.
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, r.ptr);
    std::size_t e = s.find('e');
    if (e == std::string::npos) {
        // A whole number such as 3 becomes "3.0". Without the dot, the text reader would take it
        // as an integer token and not a float.
        if (s.find('.') == std::string::npos) s += ".0";
        return s;
    }
    // Trace: "1.5e-07" gives exponent "-07", which is negative; the sign and leading zero are
    // stripped, so the result is "1.5E-7". "1e+20" becomes "1E20", which still reads as a float
    // because of its exponent.
    std::string exponent = s.substr(e + 1);
    bool negative = !exponent.empty() && exponent[0] == '-';
    if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) exponent.erase(0, 1);
    while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
    return s.substr(0, e) + (negative ? "E-" : "E") + exponent;
}

// The value counts ten-thousandths. 15000 gives "1.5C" and -12345 gives "-1.2345C"; a whole amount
// has no fraction, so 20000 gives "2C".
std::string CurrencyText(std::int64_t scaled) {
    // The magnitude is taken in unsigned arithmetic, so INT64_MIN does not overflow when negated.
    std::uint64_t a = scaled < 0 ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    std::string s = (scaled < 0 ? "-" : "") + std::to_string(a / 10000);
    unsigned frac = static_cast<unsigned>(a % 10000);
    if (frac != 0) {
        // Adding 10000 and dropping the leading '1' pads the fraction to four digits: 5 becomes
        // "10005" and then "0005". Trailing zeros are then trimmed, so 5000 ends as "5".
        std::string f = std::to_string(frac + 10000).substr(1);
        while (f.back() == '0') f.pop_back();
        s += "." + f;
    }
    return s + "C";
}

// UTF-8 as UTF-16 units; a byte that is not part of a valid sequence stands for its cp1252 character.
std::u16string Utf8ToUnits(const std::string& s) {
    std::u16string out;
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0;
        // The lead byte gives the sequence length. A stray continuation byte or a byte of 0xF8 and
        // above gives 0, which means invalid.
        std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        bool ok = n != 0 && i + n <= s.size();
        if (ok) {
            // Keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
            // for four.
            cp = n == 1 ? c : c & (0x7F >> n);
            for (std::size_t k = 1; k < n; ++k) {
                unsigned char cc = static_cast<unsigned char>(s[i + k]);
                if ((cc & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                cp = (cp << 6) | (cc & 0x3F);
            }
            static const char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
            // Refuses overlong forms (C0 80 decodes to 0, below the two-byte minimum of 0x80),
            // values above U+10FFFF and surrogate code points.
            if (ok && (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        }
        if (!ok) {
            // On any failure only the lead byte is consumed and taken as cp1252. The bytes after
            // it are decoded again from scratch.
            cp = AnsiToUnicode(c);
            n = 1;
        }
        // A code point above the BMP becomes a surrogate pair: U+1F600 leaves 0xF600, giving
        // 0xD83D then 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += n;
    }
    return out;
}

// Units of a string value: bytes of a byte string, UTF-16 units of a wide one.
struct TStringUnits {
    // 32-bit slots hold either bytes or UTF-16 units, so one encoder serves both kinds of string.
    std::vector<std::uint32_t> Units;
    bool Wide = false;
};

// Runs of literal units go inside quotes and every other unit is written as #n; the quote opens
// and closes as the kind of unit changes. The bytes 'A', 10, 'B' give 'A'#10'B'. A wide string
// keeps only 32..126 literal, because the parser reads quoted bytes back as cp1252. A byte string
// keeps 32..255 literal.
std::string EncodePiece(const TStringUnits& s, std::size_t from, std::size_t to) {
    std::string out;
    bool quoted = false;
    for (std::size_t i = from; i < to; ++i) {
        std::uint32_t u = s.Units[i];
        bool literal = u >= 32 && (s.Wide ? u < 127 : u < 256);
        if (literal) {
            if (!quoted) out += '\'';
            quoted = true;
            // The apostrophe is doubled inside quotes: it's becomes 'it''s'.
            if (u == '\'') out += '\'';
            out += static_cast<char>(u);
        } else {
            if (quoted) out += '\'';
            quoted = false;
            out += '#' + std::to_string(u);
        }
    }
    if (quoted) out += '\'';
    // An empty range still produces a token, '' , so an empty string reads back as a string.
    return out.empty() ? "''" : out;
}

// Walks a binary object stream through R and appends its text form to Out. Object, Property and
// Value recurse in the order the stream holds them. Any name or float that the text reader would
// not read back identically raises EReadError with the stream offset, and no lossy text is
// produced.
class TBinaryToText {
public:
    // BinaryToText reads the signature off the stream before this reader is constructed, so R
    // starts at the first object header.
    TBinaryToText(TStream& input, std::string& out, TStringBreaks breaks) : R(input), Out(out), Breaks(breaks) {}

    void Object(const std::string& indent, int depth) {
        if (depth > MaxNesting) throw EReadError("Invalid stream format: objects nested too deeply");
        int flags;
        std::int64_t childPos;
        std::string className, name;
        // The offset is taken before the header is read, so errors about its names point at the
        // object's start.
        const std::int64_t at = R.Position();
        R.ReadObjectHeader(flags, childPos, className, name);
        CheckName(className, false, "class name", at);
        if (!name.empty()) CheckName(name, false, "object name", at);
        Out += indent;
        // When both flags are set, inherited takes precedence over inline.
        Out += (flags & ffInherited) ? "inherited " : (flags & ffInline) ? "inline " : "object ";
        if (!name.empty()) Out += name + ": ";
        Out += className;
        // With ffChildPos set, a position of 3 is written as " [3]" after the class name.
        if (flags & ffChildPos) Out += " [" + std::to_string(childPos) + "]";
        Out += CRLF;
        std::string inner = indent + "  ";
        while (!R.EndOfList()) Property(inner, depth);
        R.ReadListEnd();
        while (!R.EndOfList()) Object(inner, depth + 1);
        R.ReadListEnd();
        Out += indent + "end" + CRLF;
    }

private:
    // A name the text reader would not read back is refused, rather than written as it stands.
    [[noreturn]] void Untextual(const std::string& what, std::int64_t at) {
        throw EReadError("Invalid stream format: " + what + " has no text form at offset " + std::to_string(at));
    }
    void CheckName(const std::string& name, bool dotted, const char* what, std::int64_t at) {
        if (!IsName(name, dotted)) Untextual(std::string(what) + " '" + name + "'", at);
    }

    // A float is written only if its text parses back to exactly the same bytes. Only the leading
    // bytes count (10 for extended, 4 for single, 8 for a date), so any storage beyond the value
    // is not compared. NaN and infinities fail, because FloatText gives an empty string, which
    // ParseFloat refuses.
    template <class F>
    std::string CheckedFloat(F value, std::int64_t at, std::size_t bytes) {
        std::string text = FloatText(value);
        F back{};
        if (!ParseFloat(text, back) || std::memcmp(&back, &value, bytes) != 0) Untextual("floating point value", at);
        return text;
    }

    // Property values start one level deeper than the object, so their nesting counts toward
    // MaxNesting too.
    void Property(const std::string& indent, int depth) {
        const std::int64_t at = R.Position();
        std::string name = R.ReadStr();
        CheckName(name, true, "property name", at);
        // The text reader takes these words, at the start of a line, for the object's structure.
        std::string_view first = std::string_view(name).substr(0, name.find('.'));
        for (const char* word : {"end", "object", "inherited", "inline"})
            if (SameText(first, word)) Untextual("property name '" + name + "'", at);
        Out += indent + name + " = ";
        Value(R.ReadValue(), indent, false, depth + 1);
        Out += CRLF;
    }

    // indent is that of the line the value starts on; atLineStart when nothing precedes it there.
    void Value(TValueType type, const std::string& indent, bool atLineStart, int depth) {
        // Lists, collections and their items each add a level, so deep value nesting is refused
        // before it can exhaust the stack.
        if (depth > MaxNesting) throw EReadError("Invalid stream format: values nested too deeply");
        switch (type) {
        case vaNull: Out += "Null"; return;
        // Each element goes on its own line, two spaces deeper, with atLineStart true. A long
        // string inside therefore continues at that indent and does not open another line.
        case vaList: {
            Out += "(";
            std::string inner = indent + "  ";
            while (!R.EndOfList()) {
                Out += CRLF + inner;
                Value(R.ReadValue(), inner, true, depth + 1);
            }
            R.ReadListEnd();
            Out += ")";
            return;
        }
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64: Out += std::to_string(R.ReadInteger(type)); return;
        // An unsigned 64-bit value prints in decimal. The parser writes a decimal above INT64_MAX
        // back through WriteUnsigned.
        case vaQWord: Out += std::to_string(R.ReadQWord()); return;
        case vaExtended: {
            // The offset is taken before the value is read, so a refused float is reported where
            // it begins.
            const std::int64_t at = R.Position();
            Out += CheckedFloat(R.ReadExtended(), at, 10);
            return;
        }
        case vaSingle: {
            const std::int64_t at = R.Position();
            // The suffixes S (single) and D (date) tell the parser which type to write back.
            // Extended has no suffix, which is the parser's default float type.
            Out += CheckedFloat(R.ReadSingle(), at, 4) + "S";
            return;
        }
        case vaDate: {
            const std::int64_t at = R.Position();
            Out += CheckedFloat(R.ReadDate(), at, 8) + "D";
            return;
        }
        case vaCurrency: Out += CurrencyText(R.ReadCurrency()); return;
        case vaString:
        case vaLString: {
            TStringUnits s;
            // Each byte becomes one unit with Wide false, so bytes 32..255 stay literal.
            for (unsigned char c : R.ReadString(type)) s.Units.push_back(c);
            String(s, indent, atLineStart);
            return;
        }
        case vaUTF8String:
        case vaWString:
        case vaUString: {
            // UTF-8 is turned into UTF-16 units and handled like the wide kinds. A string of any
            // of these three kinds is written under the wide rules.
            std::u16string w = type == vaUTF8String ? Utf8ToUnits(R.ReadString(type)) : R.ReadWideString(type);
            TStringUnits s;
            s.Wide = true;
            s.Units.assign(w.begin(), w.end());
            String(s, indent, atLineStart);
            return;
        }
        case vaIdent: {
            const std::int64_t at = R.Position();
            std::string ident = R.ReadString(type);
            // Dotted identifiers are allowed here, as in a reference such as Form2.Button1.
            CheckName(ident, true, "identifier", at);
            Out += ident;
            return;
        }
        case vaFalse: Out += "False"; return;
        case vaTrue: Out += "True"; return;
        case vaNil: Out += "nil"; return;
        case vaSet: {
            Out += "[";
            bool first = true;
            // The set's starting offset is used for every element, so an error names where the set
            // begins.
            const std::int64_t at = R.Position();
            for (const std::string& e : R.ReadSet()) {
                // Elements must be single identifiers, because the parser reads each one as a
                // single symbol.
                CheckName(e, false, "set element", at);
                if (!first) Out += ", ";
                first = false;
                Out += e;
            }
            Out += "]";
            return;
        }
        case vaBinary: {
            std::string data = R.ReadBinary();
            static const char hex[] = "0123456789ABCDEF";
            Out += "{";
            for (std::size_t i = 0; i < data.size(); ++i) {
                // The break also comes before byte 0, so even one byte sits on its own line. Empty
                // data gives "{}".
                if (i % BinaryLine == 0) Out += CRLF + indent + "  ";
                unsigned char b = static_cast<unsigned char>(data[i]);
                Out += hex[b >> 4];
                Out += hex[b & 15];
            }
            Out += "}";
            return;
        }
        case vaCollection: {
            Out += "<";
            std::string item = indent + "  ";
            while (!R.EndOfList()) {
                Out += CRLF + item + "item";
                TValueType t = R.ReadValue();
                // An item is either a list or an integer index followed by a list. The index is
                // written as "item [n]".
                if (t != vaList) {
                    if (t != vaInt8 && t != vaInt16 && t != vaInt32 && t != vaInt64)
                        throw EReadError("Invalid stream format: collection item expected at offset " +
                                         std::to_string(R.Position() - 1));
                    Out += " [" + std::to_string(R.ReadInteger(t)) + "]";
                    std::int64_t at = R.Position();
                    if (R.ReadValue() != vaList)
                        throw EReadError("Invalid stream format: collection item expected at offset " +
                                         std::to_string(at));
                }
                Out += CRLF;
                while (!R.EndOfList()) Property(item + "  ", depth + 1);
                R.ReadListEnd();
                Out += item + "end";
            }
            R.ReadListEnd();
            Out += ">";
            return;
        }
        }
    }

    void String(const TStringUnits& s, const std::string& indent, bool atLineStart) {
        std::size_t n = s.Units.size();
        // Strings of up to 64 units, and every string under sbWhole, stay on one line.
        if (n <= PieceLength || Breaks == TStringBreaks::sbWhole) {
            Out += EncodePiece(s, 0, n);
            return;
        }
        // A value that starts a line keeps its indent for the pieces. Otherwise the first piece
        // moves to a new line two spaces deeper than the property, and each later piece follows "
        // +" on a line of its own.
        std::string cont = atLineStart ? indent : indent + "  ";
        if (!atLineStart) Out += CRLF + cont;
        for (std::size_t i = 0; i < n; i += PieceLength) {
            if (i > 0) Out += " +" + std::string(CRLF) + cont;
            Out += EncodePiece(s, i, std::min(n, i + PieceLength));
        }
    }

    TBinaryObjectReader R;
    // A reference to the caller's string, which must outlive the converter.
    std::string& Out;
    TStringBreaks Breaks;
};

// ---- text to binary ----

enum TTokenKind { tkEOF, tkSymbol, tkInteger, tkFloat, tkString, tkChar };

// One lookahead token. A string token keeps both its byte form and its wide form, so the value can
// be written either way once all its "+" pieces have been joined.
struct TToken {
    TTokenKind Kind = tkEOF;
    std::string Text;    // symbol, number without its suffix
    char Char = 0;       // tkChar
    char FloatType = 0;  // 'S', 'C', 'D' or 0
    std::string Bytes;   // tkString as a byte string
    std::u16string Wide; // tkString as a wide string
    bool IsWide = false; // a character above 255 needs the wide form
    // The line where the token starts; error messages use it.
    int Line = 1;
};

// Any character that is not a hex digit gives -1, and callers test for a negative result.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A recursive-descent parser over the text with one token of lookahead in T. It writes through W
// while it parses, so the binary output grows token by token. Errors raise EParserError naming the
// line.
class TTextToBinary {
public:
    // FText is only a view, so the text must outlive the parser. The constructor reads the first
    // token to prime T.
    TTextToBinary(std::string_view text, TStream& out) : FText(text), W(out) { NextToken(); }

    // Converts the one object; answers the offset just after its "end".
    std::size_t Convert() {
        W.WriteSignature();
        Object(0);
        return FEndOffset;
    }

private:
    [[noreturn]] void Error(const std::string& what, int line) {
        throw EParserError(what + " on line " + std::to_string(line));
    }
    [[noreturn]] void Error(const std::string& what) { Error(what, T.Line); }

    bool IsChar(char c) const { return T.Kind == tkChar && T.Char == c; }
    bool IsSymbol(std::string_view s) const { return T.Kind == tkSymbol && SameText(T.Text, s); }
    void ExpectChar(char c) {
        if (!IsChar(c)) Error(std::string("'") + c + "' expected");
    }
    void ExpectSymbol() {
        if (T.Kind != tkSymbol) Error("Identifier expected");
    }

    // Blanks and control characters separate tokens; a line ends at CR LF, LF or CR.
    void SkipBlanks() {
        // Runs while the text lasts. Control characters other than NUL are skipped as blanks.
        while (FPos < FText.size()) {
            char c = FText[FPos];
            // A line is counted at each LF, and at a CR only when no LF follows it, so a CR LF
            // pair counts once.
            if (c == '\n' || (c == '\r' && (FPos + 1 >= FText.size() || FText[FPos + 1] != '\n')))
                ++FLine;
            else if (static_cast<unsigned char>(c) > ' ' || c == '\0')
                return;
            ++FPos;
        }
    }

    void NextToken() {
        SkipBlanks();
        // The token is reset so that string bytes and flags from the previous token do not carry
        // over.
        T = TToken();
        T.Line = FLine;
        if (FPos >= FText.size()) return;
        char c = FText[FPos];
        if (IsIdentStart(c)) {
            std::size_t start = FPos;
            while (FPos < FText.size() && IsIdentChar(FText[FPos])) ++FPos;
            T.Kind = tkSymbol;
            T.Text = FText.substr(start, FPos - start);
            // Symbols are limited to 255 characters; DottedName applies the same limit to a whole
            // dotted name.
            if (T.Text.size() > 255) Error("Identifier too long");
        } else if (c == '$') {
            std::size_t start = ++FPos;
            while (FPos < FText.size() && HexValue(FText[FPos]) >= 0) ++FPos;
            // A hex integer has 1 to 16 digits and may not run into a letter, digit or underscore,
            // so "$1G" and "$" alone are refused. Its text keeps the '$' for IntegerValue.
            if (FPos == start || FPos - start > 16 || (FPos < FText.size() && IsIdentChar(FText[FPos])))
                Error("Invalid integer");
            T.Kind = tkInteger;
            T.Text = "$" + std::string(FText.substr(start, FPos - start));
        } else if (IsDigit(c) || (c == '-' && FPos + 1 < FText.size() && IsDigit(FText[FPos + 1]))) {
            Number();
        } else if (c == '\'' || c == '#') {
            String();
        } else {
            // Any other byte, punctuation included, becomes a one-character token.
            T.Kind = tkChar;
            T.Char = c;
            ++FPos;
        }
    }

    // Trace: "12" is an integer. "1.5E-7" is a float with text "1.5E-7". "12.5C" is a float with
    // FloatType 'C' and text "12.5". "3s" is a single. "1." is also a float, because the fraction
    // digits are optional.
    void Number() {
        std::size_t start = FPos;
        auto digits = [&] {
            std::size_t from = FPos;
            while (FPos < FText.size() && IsDigit(FText[FPos])) ++FPos;
            return FPos > from;
        };
        if (FText[FPos] == '-') ++FPos;
        digits();
        T.Kind = tkInteger;
        if (FPos < FText.size() && FText[FPos] == '.') {
            ++FPos;
            digits();
            T.Kind = tkFloat;
        }
        if (FPos < FText.size() && (FText[FPos] == 'e' || FText[FPos] == 'E')) {
            ++FPos;
            if (FPos < FText.size() && (FText[FPos] == '+' || FText[FPos] == '-')) ++FPos;
            // An exponent needs at least one digit, so "5E" and "5E+" are refused.
            if (!digits()) Error("Invalid number");
            T.Kind = tkFloat;
        }
        T.Text = FText.substr(start, FPos - start);
        if (FPos < FText.size()) {
            // Clearing bit 0x20 folds a lowercase letter to uppercase, so "s", "c" and "d" are
            // accepted as well. A digit or a '.' never folds to one of the three letters.
            char s = static_cast<char>(FText[FPos] & ~0x20);
            if (s == 'S' || s == 'C' || s == 'D') {
                T.Kind = tkFloat;
                T.FloatType = s;
                ++FPos;
            }
        }
        // Refuses trailing identifier characters or a second dot, as in "12abc" or "1.2.3".
        if (FPos < FText.size() && (IsIdentChar(FText[FPos]) || FText[FPos] == '.')) Error("Invalid number");
    }

    void String() {
        T.Kind = tkString;
        // Quoted runs and #codes join into one token when nothing separates them: 'a'#13#10'b' is
        // a single string.
        while (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) {
            if (FText[FPos] == '\'') {
                ++FPos;
                for (;;) {
                    // A quoted run may not cross a line break or the end of the text.
                    if (FPos >= FText.size() || FText[FPos] == '\r' || FText[FPos] == '\n')
                        Error("Unterminated string");
                    char c = FText[FPos++];
                    if (c == '\'') {
                        // A doubled quote stands for one quote character. A single quote closes
                        // the run.
                        if (FPos < FText.size() && FText[FPos] == '\'')
                            ++FPos;
                        else
                            break;
                    }
                    T.Bytes += c;
                    // Each quoted byte is also stored as its cp1252 character, for the case where
                    // the whole value has to be written wide.
                    T.Wide += static_cast<char16_t>(AnsiToUnicode(static_cast<unsigned char>(c)));
                }
            } else {
                std::size_t start = ++FPos;
                std::uint32_t code = 0;
                while (FPos < FText.size() && IsDigit(FText[FPos])) {
                    code = code * 10 + static_cast<std::uint32_t>(FText[FPos] - '0');
                    // Checked digit by digit, so a long run such as #99999 fails at its fifth
                    // digit and does not overflow.
                    if (code > 0xFFFF) Error("Invalid character code");
                    ++FPos;
                }
                if (FPos == start) Error("Invalid character code");
                // A code above 255 makes the value wide. Bytes then gets only the low byte, which
                // is unused because the wide form is what gets written.
                if (code > 255) T.IsWide = true;
                T.Bytes += static_cast<char>(code & 0xFF);
                T.Wide += static_cast<char16_t>(code);
            }
        }
    }

    // Structure: keyword, then "Name: Class" or just "Class", an optional "[n]" child position,
    // properties, child objects, and "end".
    void Object(int depth) {
        if (depth > MaxNesting) Error("Objects nested too deeply");
        int flags = 0;
        if (IsSymbol("inherited"))
            flags = ffInherited;
        else if (IsSymbol("inline"))
            flags = ffInline;
        else if (!IsSymbol("object"))
            Error("'object' expected");
        NextToken();
        ExpectSymbol();
        std::string name, className = T.Text;
        NextToken();
        if (IsChar(':')) {
            NextToken();
            ExpectSymbol();
            // With a colon present, the first symbol was the object's name: "object Form1: TForm1"
            // gives name Form1 and class TForm1.
            name = className;
            className = T.Text;
            NextToken();
        }
        std::int64_t childPos = 0;
        if (IsChar('[')) {
            NextToken();
            childPos = Integer("Number expected");
            NextToken();
            ExpectChar(']');
            NextToken();
            // Only an explicit "[n]" sets ffChildPos. Without it the position stays 0 and is not
            // flagged.
            flags |= ffChildPos;
        }
        W.WriteObjectHeader(flags, childPos, className, name);
        // Properties end at "end" or at a keyword that opens a child object. Those keywords
        // therefore cannot start a property name, which TBinaryToText refuses to write for the
        // same reason.
        while (!IsSymbol("end") && !IsSymbol("object") && !IsSymbol("inherited") && !IsSymbol("inline")) {
            if (T.Kind == tkEOF) Error("'end' expected");
            Property(depth);
        }
        W.WriteListEnd();
        while (!IsSymbol("end")) {
            if (T.Kind == tkEOF) Error("'end' expected");
            Object(depth + 1);
        }
        W.WriteListEnd();
        // What follows the outermost object is not ours to read.
        if (depth == 0)
            FEndOffset = FPos;
        else
            NextToken();
    }

    // A name or identifier with its dotted parts: Font.Name, Form2.Button1.
    std::string DottedName() {
        // Parts are separate tokens, so blanks between them ("Font . Name") are accepted. The name
        // is joined without them.
        ExpectSymbol();
        std::string name = T.Text;
        NextToken();
        while (IsChar('.')) {
            NextToken();
            ExpectSymbol();
            name += "." + T.Text;
            NextToken();
        }
        // The limit applies to the joined name, dots included.
        if (name.size() > 255) Error("Identifier too long");
        return name;
    }

    void Property(int depth) {
        // Writes the name first, then requires '='. The value is parsed outside a list, so Null
        // there becomes a null value.
        W.WriteStr(DottedName());
        ExpectChar('=');
        NextToken();
        Value(depth + 1, false);
    }

    // Used where a signed value is needed, for child positions and item indices. A decimal above
    // INT64_MAX is refused. Hex is reinterpreted, so $FFFFFFFFFFFFFFFF gives -1.
    std::int64_t Integer(const char* expected) {
        if (T.Kind != tkInteger) Error(expected);
        bool big;
        std::uint64_t u = IntegerValue(big);
        if (big) Error("Invalid integer");
        return static_cast<std::int64_t>(u);
    }

    // The token's value as a 64-bit pattern; big when it is a positive decimal above the Int64 range.
    std::uint64_t IntegerValue(bool& big) {
        big = false;
        const std::string& s = T.Text;
        std::uint64_t v = 0;
        if (s[0] == '$') {
            // At most 16 digits get here, so no bits are shifted out, and hex is never flagged
            // big: $8000000000000000 is the bit pattern of INT64_MIN.
            for (std::size_t i = 1; i < s.size(); ++i) v = (v << 4) | static_cast<std::uint64_t>(HexValue(s[i]));
            return v;
        }
        bool negative = s[0] == '-';
        // from_chars reports an error for a value beyond 64 bits, which is refused.
        auto r = std::from_chars(s.data() + (negative ? 1 : 0), s.data() + s.size(), v);
        if (r.ec != std::errc()) Error("Invalid integer");
        if (negative) {
            // Allows magnitudes up to 2^63, so -9223372036854775808 is accepted and 0 - v gives
            // INT64_MIN's bit pattern.
            if (v > static_cast<std::uint64_t>(INT64_MAX) + 1) Error("Invalid integer");
            return 0 - v;
        }
        // 18446744073709551615 is big and goes to WriteUnsigned. 9223372036854775807 is not big.
        big = v > static_cast<std::uint64_t>(INT64_MAX);
        return v;
    }

    template <class F>
    F FloatValue(const std::string& s) {
        F v;
        if (!ParseFloat(s, v)) Error("Invalid floating point number");
        return v;
    }

    // Currency exactly, from the decimal digits: ten-thousandths, rounded half away from zero.
    std::int64_t CurrencyValue(const std::string& s) {
        // Trace for "1.23456": digits "123456" and exponent -5, plus 4, give -1. The digits are
        // worth 10000, 2000, 300, 40 and 5, and the '6' sits at power -1, so it rounds the total
        // up to 12346, that is 1.2346. The sign is applied afterwards, so rounding works on the
        // magnitude.
        bool negative = s[0] == '-';
        std::string digits;
        int exponent = 0;
        std::size_t i = negative ? 1 : 0;
        for (; i < s.size() && IsDigit(s[i]); ++i) digits += s[i];
        if (i < s.size() && s[i] == '.')
            for (++i; i < s.size() && IsDigit(s[i]); ++i, --exponent) digits += s[i];
        if (i < s.size()) {
            int e = 0;
            // s[i] is the 'e' or 'E'. A '+' is skipped by hand because from_chars accepts only a
            // '-' sign.
            auto r = std::from_chars(s.data() + i + 1 + (s[i + 1] == '+' ? 1 : 0), s.data() + s.size(), e);
            if (r.ec != std::errc()) Error("Invalid floating point number");
            exponent += e;
        }
        exponent += 4;
        // Leading zeros are dropped so they do not trip the power check: "0.5" becomes digits "5"
        // at power 3, giving 5000.
        std::size_t zeros = digits.find_first_not_of('0');
        digits.erase(0, zeros == std::string::npos ? digits.size() : zeros);
        __int128 v = 0;
        for (std::size_t k = 0; k < digits.size(); ++k) {
            int pos = static_cast<int>(digits.size() - k) - 1 + exponent; // power of ten of this digit
            // Only the first dropped digit decides the rounding: 1.234549 gives 12345 and 1.23455
            // gives 12346.
            if (pos < -1) break;
            if (pos == -1) {
                if (digits[k] >= '5') ++v;
                break;
            }
            // A digit at power 20 or above cannot fit. The check also keeps d well inside 128
            // bits.
            if (pos > 19) Error("Invalid floating point number");
            __int128 d = digits[k] - '0';
            for (int p = 0; p < pos; ++p) d *= 10;
            v += d;
            // Up to INT64_MAX + 1 is allowed here so that the negative minimum passes. The
            // positive case is checked afterwards.
            if (v > static_cast<__int128>(INT64_MAX) + 1) Error("Invalid floating point number");
        }
        if (!negative && v > INT64_MAX) Error("Invalid floating point number");
        return static_cast<std::int64_t>(negative ? -v : v);
    }

    // inList is true only for elements of a parenthesized list.
    void Value(int depth, bool inList) {
        if (depth > MaxNesting) Error("Values nested too deeply");
        switch (T.Kind) {
        case tkInteger: {
            bool big;
            std::uint64_t u = IntegerValue(big);
            if (big)
                W.WriteUnsigned(u);
            else
                W.WriteInteger(static_cast<std::int64_t>(u));
            NextToken();
            return;
        }
        case tkFloat:
            switch (T.FloatType) {
            case 'S': W.WriteSingle(FloatValue<float>(T.Text)); break;
            case 'D': W.WriteDate(FloatValue<double>(T.Text)); break;
            case 'C': W.WriteCurrency(CurrencyValue(T.Text)); break;
            default: W.WriteExtended(FloatValue<long double>(T.Text)); break;
            }
            NextToken();
            return;
        case tkString: {
            // Pieces joined by '+' become one value. If any piece needs the wide form, the whole
            // joined value is written wide from the wide halves of all the pieces.
            std::string bytes = T.Bytes;
            std::u16string wide = T.Wide;
            bool isWide = T.IsWide;
            NextToken();
            while (IsChar('+')) {
                NextToken();
                if (T.Kind != tkString) Error("String expected");
                bytes += T.Bytes;
                wide += T.Wide;
                isWide = isWide || T.IsWide;
                NextToken();
            }
            if (isWide)
                W.WriteWideString(wide);
            else
                W.WriteString(bytes);
            return;
        }
        case tkSymbol: {
            std::string ident = DottedName();
            // In a list a null would end the list; there it stays an identifier.
            if (!inList && SameText(ident, "Null"))
                W.WriteValue(vaNull);
            else
                W.WriteIdent(ident);
            return;
        }
        // Punctuation tokens go on to the second switch, which handles them by character.
        case tkChar: break;
        case tkEOF: Error("Unexpected end of text");
        }
        switch (T.Char) {
        // Elements are single symbols separated by commas. "[]" gives an empty set, and a trailing
        // comma is refused.
        case '[': {
            std::vector<std::string> elements;
            NextToken();
            if (!IsChar(']')) {
                for (;;) {
                    ExpectSymbol();
                    elements.push_back(T.Text);
                    NextToken();
                    if (IsChar(']')) break;
                    ExpectChar(',');
                    NextToken();
                }
            }
            W.WriteSet(elements);
            NextToken();
            return;
        }
        case '(':
            NextToken();
            W.WriteValue(vaList);
            while (!IsChar(')')) {
                if (T.Kind == tkEOF) Error("')' expected");
                Value(depth + 1, true);
            }
            W.WriteListEnd();
            NextToken();
            return;
        // Each item is "item", an optional "[n]" index written as an integer, then its properties
        // up to "end". This mirrors what TBinaryToText writes for a collection.
        case '<':
            NextToken();
            W.WriteValue(vaCollection);
            while (!IsChar('>')) {
                if (!IsSymbol("item")) Error("'item' expected");
                NextToken();
                if (IsChar('[')) {
                    NextToken();
                    W.WriteInteger(Integer("Number expected"));
                    NextToken();
                    ExpectChar(']');
                    NextToken();
                }
                W.WriteValue(vaList);
                while (!IsSymbol("end")) {
                    if (T.Kind == tkEOF) Error("'end' expected");
                    Property(depth + 1);
                }
                W.WriteListEnd();
                NextToken();
            }
            W.WriteListEnd();
            NextToken();
            return;
        // Only the '{' has been consumed, so FPos sits just after it and Binary scans the raw
        // characters. NextToken resumes after the '}'.
        case '{':
            Binary();
            NextToken();
            return;
        default: Error("Invalid property value");
        }
    }

    // The hex digits after '{', up to '}', in pairs with blanks anywhere between the pairs.
    void Binary() {
        std::string data;
        for (;;) {
            // Blanks, including line breaks (which are counted), may come between pairs. The two
            // digits of a pair must be adjacent, so "A B" is refused.
            SkipBlanks();
            // FLine is used because T.Line still holds the line of the '{'.
            if (FPos >= FText.size()) Error("Invalid binary value", FLine);
            if (FText[FPos] == '}') break;
            int hi = HexValue(FText[FPos]);
            int lo = FPos + 1 < FText.size() ? HexValue(FText[FPos + 1]) : -1;
            if (hi < 0 || lo < 0) Error("Invalid binary value", FLine);
            data += static_cast<char>(hi * 16 + lo);
            FPos += 2;
        }
        // Steps over the '}' so the next token starts after it.
        ++FPos;
        W.WriteBinary(data.data(), data.size());
    }

    std::string_view FText;
    // Always just past the current token T, or inside a binary value while Binary runs.
    std::size_t FPos = 0;
    int FLine = 1;
    // Set only when the outermost object closes, and relative to the start of FText.
    std::size_t FEndOffset = 0;
    TToken T;
    TBinaryObjectWriter W;
};

// Assembled in memory and written with one call: three marker bytes that ReadResourceHeader
// checks, the uppercased class name ending in NUL, the two bytes ReadResourceHeader skips as
// memory flags, and the data size in little-endian order (300 gives 2C 01 00 00).
void WriteResourceHeader(TStream& output, const std::string& className, std::uint32_t dataSize) {
    std::string h;
    h += '\xFF';
    h += '\x0A';
    h += '\0';
    h += UpperAscii(className);
    h += '\0';
    h += '\x30';
    h += '\x10';
    for (int i = 0; i < 4; ++i) h += static_cast<char>((dataSize >> (8 * i)) & 0xFF);
    output.WriteBuffer(h.data(), static_cast<std::int64_t>(h.size()));
}

[[noreturn]] void fail(const std::string& what) { throw EReadError("Invalid form file: " + what); }

// Skips the resource header. Its data size is not relied on, as the class library did not: the
// object's own structure tells where it ends.
void ReadResourceHeader(TStream& input) {
    // Any short read fails with a message, so a truncated header never reads as a complete one.
    unsigned char b[4];
    if (input.Read(b, 3) != 3) fail("resource header expected");
    if (b[0] != 0xFF || b[1] != 0x0A || b[2] != 0x00) fail("resource header expected");
    if (input.Read(b, 1) != 1) fail("truncated resource header");
    // The name is either 0xFF followed by two bytes or a NUL-terminated string.
    // WriteResourceHeader always uses the string form.
    if (b[0] == 0xFF) {
        if (input.Read(b, 2) != 2) fail("truncated resource header");
    } else {
        while (b[0] != 0)
            if (input.Read(b, 1) != 1) fail("truncated resource header");
    }
    // The memory flags are not checked: they do not change how the data reads.
    if (input.Read(b, 2) != 2 || input.Read(b, 4) != 4) fail("truncated resource header");
}

void BinaryToText(TStream& input, std::string& text, TStringBreaks breaks) {
    // This reader only consumes the signature. The converter then builds its own reader over the
    // same stream at the first object.
    TBinaryObjectReader reader(input);
    reader.ReadSignature();
    TBinaryToText(input, text, breaks).Object("", 0);
}

void TextToBinary(TStream& input, TMemoryStream& binary) {
    // Trace: with the input at position 100 and the outermost "end" finishing at offset 250 of the
    // text, the input is left at 350. Whatever follows stays unread for the caller.
    std::int64_t start = input.Position();
    std::string text = ReadRest(input);
    std::size_t end = TTextToBinary(text, binary).Convert();
    input.SetPosition(start + static_cast<std::int64_t>(end));
}

} // namespace

void ObjectBinaryToText(TStream& input, TStream& output, TStringBreaks breaks) {
    // The whole text is built in memory first, so output receives nothing if the conversion throws
    // partway.
    std::string text;
    BinaryToText(input, text, breaks);
    output.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

void ObjectTextToBinary(TStream& input, TStream& output) {
    // The binary is built in a memory stream first, so output is written only after the whole text
    // has parsed.
    TMemoryStream binary;
    TextToBinary(input, binary);
    output.WriteBuffer(binary.Memory(), binary.Size());
}

void ObjectResourceToText(TStream& input, TStream& output, TStringBreaks breaks) {
    // The resource header is skipped first; the object stream follows it directly.
    ReadResourceHeader(input);
    std::string text;
    BinaryToText(input, text, breaks);
    output.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

void ObjectTextToResource(TStream& input, TStream& output) {
    TMemoryStream binary;
    TextToBinary(input, binary);
    // The finished binary is read back from the start to get the outermost class name, which the
    // resource header carries.
    binary.SetPosition(0);
    TBinaryObjectReader reader(binary);
    reader.ReadSignature();
    int flags;
    std::int64_t childPos;
    std::string className, name;
    reader.ReadObjectHeader(flags, childPos, className, name);
    // The header stores the size in 32 bits, so a larger form is refused before the cast.
    if (binary.Size() > UINT32_MAX) throw EWriteError("Form too large");
    TMemoryStream result;
    WriteResourceHeader(result, className, static_cast<std::uint32_t>(binary.Size()));
    result.WriteBuffer(binary.Memory(), binary.Size());
    output.WriteBuffer(result.Memory(), result.Size());
}

void ObjectResourceFileToTextFile(std::string_view resourceFile, std::string_view textFile, TStringBreaks breaks) {
    TMemoryStream text;
    {
        // The block closes the input before the rewrite begins. The text reaches the target
        // through an atomic rewrite, so the target is unchanged if conversion or writing fails.
        TFileStream input(resourceFile, fmOpenRead | fmShareDenyWrite);
        ObjectResourceToText(input, text, breaks);
    }
    WriteFileAtomic(textFile,
                    std::string_view(static_cast<const char*>(text.Memory()), static_cast<std::size_t>(text.Size())));
}

void ObjectTextFileToResourceFile(std::string_view textFile, std::string_view resourceFile) {
    TMemoryStream binary;
    {
        // As in ObjectResourceFileToTextFile, the text file is closed before the resource file is
        // atomically rewritten with the finished bytes.
        TFileStream input(textFile, fmOpenRead | fmShareDenyWrite);
        ObjectTextToResource(input, binary);
    }
    WriteFileAtomic(resourceFile, std::string_view(static_cast<const char*>(binary.Memory()),
                                                   static_cast<std::size_t>(binary.Size())));
}

} // namespace rtl
