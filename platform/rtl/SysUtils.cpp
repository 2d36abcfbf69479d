// String, number and date routines of the runtime; declarations in SysUtils.h.
#include "rtl/SysUtils.h"

#include "rtl/CodePages.h"
#include "rtl/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace rtl {

// --- Blanks and letter case ---

namespace {

// Every byte at or below space counts as blank, so tab, CR, LF and NUL are trimmed too; the
// unsigned cast keeps bytes 128-255 from being treated as blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Only 'a'-'z' and 'A'-'Z' change; bytes above 127 pass through untouched, unlike the Ansi
// variants that go through the code-page routines.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Gives -1, 0 or 1 without branching.
int Sign(int v) { return (v > 0) - (v < 0); }

} // namespace

// Left first, then right; an all-blank input gives an empty string.
std::string Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

std::string TrimLeft(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && IsBlank(s[n - 1])) --n;
    return std::string(s.substr(0, n));
}

std::string UpperCase(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = AsciiUpper(c);
    return r;
}

std::string LowerCase(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = AsciiLower(c);
    return r;
}

std::string AnsiUpperCase(std::string_view s) { return CharUpperStr(s); }
std::string AnsiLowerCase(std::string_view s) { return CharLowerStr(s); }

// --- Comparison ---

int CompareStr(std::string_view a, std::string_view b) {
    // Bytes compare as unsigned, so bytes above 127 sort after ASCII. The result is the difference
    // of the first unequal bytes, not just its sign: CompareStr("a", "c") is -2. On an equal
    // prefix the shorter string comes first.
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int d = static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
        if (d != 0) return d;
    }
    return Sign(static_cast<int>(a.size() > b.size()) - static_cast<int>(a.size() < b.size()));
}

int CompareText(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Folding to upper case puts '_' (0x5F) after every letter. Like CompareStr, it returns
        // the raw difference: CompareText("abc", "ABD") is 'C' - 'D' = -1.
        int d = static_cast<unsigned char>(AsciiUpper(a[i])) - static_cast<unsigned char>(AsciiUpper(b[i]));
        if (d != 0) return d;
    }
    return Sign(static_cast<int>(a.size() > b.size()) - static_cast<int>(a.size() < b.size()));
}

bool SameText(std::string_view a, std::string_view b) { return CompareText(a, b) == 0; }

int AnsiCompareText(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Folds with CharLower instead of upper case, so '_' sorts before letters here, the
        // opposite of CompareText. Only the sign is returned.
        int d = static_cast<unsigned char>(CharLower(a[i])) - static_cast<unsigned char>(CharLower(b[i]));
        if (d != 0) return Sign(d);
    }
    return Sign(static_cast<int>(a.size() > b.size()) - static_cast<int>(a.size() < b.size()));
}

int AnsiCompareStr(std::string_view a, std::string_view b) {
    // A nonzero result comes from different letters or from different lengths, so the loop below
    // runs only on strings of equal length and b[i] stays in range. Example: "abc" against "Abc"
    // folds equal, the strings first differ at index 0, and 'a' passes IsCharLower, so the result
    // is -1.
    if (int r = AnsiCompareText(a, b); r != 0) return r;
    // Same letters: the first difference in case decides, lower case first.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        return IsCharLower(a[i]) ? -1 : 1;
    }
    return 0;
}

bool AnsiSameText(std::string_view a, std::string_view b) { return AnsiCompareText(a, b) == 0; }

// --- Numbers ---

std::string IntToStr(long long value) { return std::to_string(value); }

// Negative values show their 32-bit two's-complement pattern: -1 gives "FFFFFFFF". The digits
// argument pads with zeros but never truncates: (255, 4) gives "00FF", and (0x12345, 2) gives
// "12345".
std::string IntToHex(int value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(value));
    std::string r(buf);
    if (digits > static_cast<int>(r.size())) r.insert(0, static_cast<std::size_t>(digits) - r.size(), '0');
    return r;
}

// Accepts leading spaces (not tabs), an optional sign, an optional '$' for hex, then digits only.
// Trailing blanks or any other character fail. value is written only on success.
bool TryStrToInt(std::string_view s, int& value) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    bool hex = i < s.size() && s[i] == '$';
    if (hex) ++i;
    // Fails on "", "   ", "-" and "$", where no digit follows.
    if (i == s.size()) return false;

    unsigned long long acc = 0;
    // Decimal allows up to 2147483647, or 2147483648 after '-'. Hex allows the full 32 bits, so
    // "$FFFFFFFF" gives -1, and "-$1" also gives -1.
    const unsigned long long limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    for (; i < s.size(); ++i) {
        char c = s[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return false;
        acc = acc * (hex ? 16 : 10) + static_cast<unsigned>(d);
        // Checking after each digit keeps acc below limit * 16 + 16, so an overlong digit string
        // fails instead of wrapping the 64-bit accumulator.
        if (acc > limit) return false;
    }
    auto bits = static_cast<std::uint32_t>(acc);
    // Negating in unsigned 32-bit arithmetic turns "-2147483648" into the INT_MIN pattern without
    // any signed overflow.
    if (negative) bits = 0u - bits;
    value = static_cast<int>(static_cast<std::int32_t>(bits));
    return true;
}

int StrToInt(std::string_view s) {
    int v = 0;
    // The message quotes the input exactly as given, spaces included.
    if (!TryStrToInt(s, v)) throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
    return v;
}

int StrToIntDef(std::string_view s, int defaultValue) {
    int v = 0;
    return TryStrToInt(s, v) ? v : defaultValue;
}

// --- 1-based positions ---

int PascalPos(std::string_view sub, std::string_view s) {
    // Positions are 1-based and 0 means not found. An empty sub gives 0, not 1. Example: ("lo",
    // "hello") gives 4.
    if (sub.empty()) return 0;
    std::size_t p = s.find(sub);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

// An index below 1 counts as 1, an index past the end gives empty, and substr clips count at the
// end. ("hello", 2, 3) gives "ell"; ("hello", 0, 2) gives "he".
std::string PascalCopy(std::string_view s, int index, int count) {
    if (index < 1) index = 1;
    auto start = static_cast<std::size_t>(index - 1);
    if (count <= 0 || start >= s.size()) return {};
    return std::string(s.substr(start, static_cast<std::size_t>(count)));
}

void PascalDelete(std::string& s, int index, int count) {
    // An index outside 1..size or a nonpositive count leaves s unchanged. A count past the end
    // erases to the end: ("hello", 2, 2) leaves "hlo".
    if (index < 1 || static_cast<std::size_t>(index) > s.size() || count <= 0) return;
    s.erase(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
}

void PascalInsert(std::string_view source, std::string& s, int index) {
    if (index < 1) index = 1;
    // An index below 1 inserts at the front; one past the end appends.
    auto at = std::min(static_cast<std::size_t>(index - 1), s.size());
    s.insert(at, source);
}

std::string StringOfChar(char ch, int count) {
    return count > 0 ? std::string(static_cast<std::size_t>(count), ch) : std::string();
}

// Embedded single quotes are doubled: it's becomes 'it''s'.
std::string QuotedStr(std::string_view s) {
    std::string r = "'";
    for (char c : s) {
        if (c == '\'') r += '\'';
        r += c;
    }
    r += '\'';
    return r;
}

// --- Format ---

namespace {

// Marked noreturn, so callers can use it as the last statement of a switch case or an else branch
// without a value or a break.
[[noreturn]] void FormatError(std::string_view format) {
    throw EConvertError("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

// Inserts thousands separators into the integer part of a fixed-point number.
std::string WithThousands(const std::string& fixed) {
    // A leading '-' is kept outside the grouping. A comma goes before each digit that has a
    // multiple of three digits left before the point. "-1234567.89" gives "-1,234,567.89".
    std::size_t start = (!fixed.empty() && fixed[0] == '-') ? 1 : 0;
    std::size_t end = fixed.find('.');
    if (end == std::string::npos) end = fixed.size();
    std::string r = fixed.substr(0, start);
    for (std::size_t i = start; i < end; ++i) {
        if (i > start && (end - i) % 3 == 0) r += ',';
        r += fixed[i];
    }
    return r + fixed.substr(end);
}

std::string FormatFloatArg(char type, double v, int precision) {
    // NaN and infinities bypass the type and precision; width padding still applies later in
    // Format.
    if (!std::isfinite(v)) return std::isnan(v) ? "NAN" : (v > 0 ? "INF" : "-INF");
    char buf[400];
    switch (type) {
    case 'f':
    case 'n':
        // Precision defaults to 2 decimals and is capped at 18. The 400-byte buffer holds the
        // widest double in %f, which has 309 integer digits plus sign, point and 18 decimals.
        std::snprintf(buf, sizeof buf, "%.*f", precision < 0 ? 2 : std::min(precision, 18), v);
        return type == 'n' ? WithThousands(buf) : std::string(buf);
    case 'e':
        // Here precision counts significant digits, so %E gets one less after the point. The
        // default of 14 gives 15 significant digits. "%.3e" of 1234.5 gives "1.23E+03".
        std::snprintf(buf, sizeof buf, "%.*E", precision < 0 ? 14 : std::max(0, std::min(precision, 18) - 1), v);
        return buf;
    default: // 'g'
        // Precision 0 is raised to 1 significant digit; the default is 15.
        std::snprintf(buf, sizeof buf, "%.*G", precision < 0 ? 15 : std::max(1, std::min(precision, 18)), v);
        return buf;
    }
}

} // namespace

// Handles specifiers of the form %[index:][-][width][.precision]type, with type one of d u x f e g
// n s in either case. Each specifier takes the next argument unless it gives an index. Unknown
// types, wrong argument kinds and malformed specifiers throw EConvertError.
std::string Format(std::string_view format, std::initializer_list<TFormatArg> args) {
    std::string out;
    // An explicit index resets this counter, so later specifiers without an index continue from
    // index + 1.
    std::size_t next = 0; // the argument the next specifier without index takes
    std::size_t i = 0;
    auto readNumber = [&](int& n) {
        bool any = false;
        n = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
            // Keeps n within about a million so n * 10 cannot overflow int; a longer number
            // throws.
            if (n > 100000) FormatError(format);
            n = n * 10 + (format[i++] - '0');
            any = true;
        }
        return any;
    };
    while (i < format.size()) {
        char c = format[i++];
        if (c != '%') {
            out += c;
            continue;
        }
        // "%%" writes one '%' and takes no argument.
        if (i < format.size() && format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        int width = 0, precision = -1, number = 0;
        bool left = false;
        std::size_t mark = i;
        // Digits followed by ':' are an argument index. Otherwise i rewinds to mark, so the same
        // digits are read again as the width: "%1:s" takes args[1], while "%5s" has width 5.
        if (readNumber(number) && i < format.size() && format[i] == ':') {
            next = static_cast<std::size_t>(number);
            ++i;
        } else {
            i = mark;
        }
        if (i < format.size() && format[i] == '-') {
            left = true;
            ++i;
        }
        readNumber(width);
        if (i < format.size() && format[i] == '.') {
            ++i;
            // A '.' must be followed by digits.
            if (!readNumber(precision)) FormatError(format);
        }
        // A format that ends inside a specifier throws.
        if (i >= format.size()) FormatError(format);
        char type = static_cast<char>(AsciiLower(format[i++]));
        if (next >= args.size()) throw EConvertError("No argument for format '" + std::string(format) + "'");
        const TFormatArg& arg = *(args.begin() + next++);
        using K = TFormatArg::TKind;

        std::string text;
        switch (type) {
        case 'd':
        case 'u':
        case 'x': {
            // Only integer kinds are accepted here; a Float given for %d throws.
            if (arg.Kind() != K::Int && arg.Kind() != K::UInt) FormatError(format);
            bool negative = false;
            unsigned long long magnitude;
            if (type == 'x') {
                // A negative Integer shows its 32-bit pattern.
                magnitude = arg.Kind() == K::UInt
                                ? arg.AsUInt()
                                : (arg.AsInt() < 0 && arg.AsInt() >= std::numeric_limits<std::int32_t>::min()
                                       ? static_cast<std::uint32_t>(arg.AsInt())
                                       : static_cast<unsigned long long>(arg.AsInt()));
            } else if (arg.Kind() == K::UInt) {
                magnitude = arg.AsUInt();
            } else if (type == 'u' && arg.AsInt() < 0) {
                magnitude = static_cast<std::uint32_t>(arg.AsInt());
            } else {
                negative = arg.AsInt() < 0;
                // Negating in unsigned arithmetic handles the most negative long long without
                // overflow.
                magnitude = negative ? 0ull - static_cast<unsigned long long>(arg.AsInt())
                                     : static_cast<unsigned long long>(arg.AsInt());
            }
            char buf[32];
            std::snprintf(buf, sizeof buf, type == 'x' ? "%llX" : "%llu", magnitude);
            text = buf;
            // Zero padding goes before the sign is added: "%.4d" of -5 gives "-0005".
            if (precision > static_cast<int>(text.size()))
                text.insert(0, static_cast<std::size_t>(precision) - text.size(), '0');
            if (negative) text.insert(0, 1, '-');
            break;
        }
        case 'f':
        case 'e':
        case 'g':
        case 'n': {
            double v;
            // Integer arguments are accepted for float types by converting them to double.
            if (arg.Kind() == K::Float)
                v = arg.AsFloat();
            else if (arg.Kind() == K::Int)
                v = static_cast<double>(arg.AsInt());
            else if (arg.Kind() == K::UInt)
                v = static_cast<double>(arg.AsUInt());
            else
                FormatError(format);
            // A precision of -1 means none was given, and FormatFloatArg then picks its per-type
            // default.
            text = FormatFloatArg(type, v, precision);
            break;
        }
        case 's':
            if (arg.Kind() != K::Text) FormatError(format);
            text = arg.AsText();
            // For strings, precision is a maximum length: "%.2s" of "hello" gives "he".
            if (precision >= 0 && static_cast<std::size_t>(precision) < text.size())
                text.resize(static_cast<std::size_t>(precision));
            break;
        default: FormatError(format);
        }
        // Width is a minimum and never cuts text. "%5d" of 42 gives "   42", and "%-5d" gives "42
        // ".
        if (width > static_cast<int>(text.size())) {
            std::string pad(static_cast<std::size_t>(width) - text.size(), ' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

// --- Dates and times ---

const std::array<std::string_view, 13> ShortMonthNames = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Index 0 of every name table is empty, so month numbers 1-12 and DayOfWeek results 1-7 (Sunday
// first) index the tables directly.
const std::array<std::string_view, 13> LongMonthNames = {"",        "January",  "February", "March",  "April",
                                                         "May",     "June",     "July",     "August", "September",
                                                         "October", "November", "December"};
const std::array<std::string_view, 8> ShortDayNames = {"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const std::array<std::string_view, 8> LongDayNames = {"",          "Sunday",   "Monday", "Tuesday",
                                                      "Wednesday", "Thursday", "Friday", "Saturday"};

// These globals are read on every FormatDateTime call, so changes take effect immediately,
// including inside the 'c', 't' and 'ddddd' expansions.
std::string ShortDateFormat = "M/d/yy";
std::string LongDateFormat = "dddd, MMMM dd, yyyy";
std::string ShortTimeFormat = "h:mm AMPM";
std::string LongTimeFormat = "h:mm:ss AMPM";
std::string TimeAMString = "AM";
std::string TimePMString = "PM";
char DateSeparator = '/';
char TimeSeparator = ':';

namespace {

constexpr long long MSecsPerDay = 86400000;
constexpr long long DaysTo1970 = 25569;     // 30 Dec 1899 to 1 Jan 1970
// Only DayOfWeek uses this; adding it makes day 0 (a Saturday) fall on 6 modulo 7.
constexpr long long DaysFromYear1 = 693594; // 1 Jan 0001 (day 1) to 30 Dec 1899

// Days since 1 Jan 1970 of a civil date, and back (proleptic Gregorian calendar).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Treats January and February as the end of the previous year, so a leap day is the last day
    // of its year.
    y -= m <= 2;
    // Floor division by 400 years (146097 days) for negative years as well.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Shifts the count so that 1970-01-01 is 0. Trace: y = 1969, era 4, yoe 369, doy 306, doe
    // 135080, and 4 * 146097 + 135080 = 719468.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // The subtractions undo the leap days inside the era so that the division by 365 gives the
    // year of the era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp runs 0-9 for March-December and 10-11 for January-February, which belong to the next
    // calendar year; the + (month <= 2) on the year below applies that.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (month <= 2));
}

// The whole days (signed, towards zero) and the milliseconds of the day, rounded together so
// that a time a hair before midnight becomes the next day.
void Split(TDateTime dt, long long& days, long long& msOfDay) {
    // Rejects NaN, infinities and values beyond 3e6 days, which keeps the millisecond product far
    // inside long long.
    if (!std::isfinite(dt) || std::fabs(dt) > 3.0e6) throw EConvertError("Invalid argument to date decode");
    // Rounding the absolute total once lets 0.99999999 become day 1 at 0 ms. For negatives the
    // time part is taken as a magnitude: -1.25 gives 108000000 ms, so days = -1 and msOfDay is six
    // hours.
    long long total = std::llround(std::fabs(dt) * static_cast<double>(MSecsPerDay));
    days = total / MSecsPerDay;
    if (dt < 0) days = -days;
    msOfDay = total % MSecsPerDay;
}

} // namespace

// 1900 is not a leap year; 2000 is.
bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    // The bool adds one day to February in leap years. A month outside 1-12 gives 0, which makes
    // EncodeDate's day check fail.
    return days[month - 1] + (month == 2 && IsLeapYear(year));
}

TDateTime EncodeDate(int year, int month, int day) {
    // Years 1-9999 only. EncodeDate(1899, 12, 30) gives 0.0, and EncodeDate(1970, 1, 1) gives
    // 25569.0.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw EConvertError("Invalid argument to date encode");
    return static_cast<TDateTime>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                                  DaysTo1970);
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        throw EConvertError("Invalid argument to time encode");
    // Gives a fraction of a day: 12:00:00.000 gives 0.5.
    return static_cast<TDateTime>(((hour * 60LL + min) * 60 + sec) * 1000 + msec) / static_cast<double>(MSecsPerDay);
}

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
    long long days, ms;
    Split(date, days, ms);
    CivilFromDays(days - DaysTo1970, year, month, day);
}

void DecodeTime(TDateTime time, int& hour, int& min, int& sec, int& msec) {
    long long days, ms;
    Split(time, days, ms);
    msec = static_cast<int>(ms % 1000);
    ms /= 1000;
    sec = static_cast<int>(ms % 60);
    ms /= 60;
    min = static_cast<int>(ms % 60);
    hour = static_cast<int>(ms / 60);
}

int DayOfWeek(TDateTime date) {
    long long days, ms;
    Split(date, days, ms);
    // Day 0 gives 693594 % 7 = 6, plus 1 is 7, which is Saturday in LongDayNames.
    long long n = (days + DaysFromYear1) % 7;
    // In C++, % of a negative number is negative for dates before day 0, so it is moved into 0-6.
    if (n < 0) n += 7;
    return static_cast<int>(n) + 1;
}

namespace {

// Decodes a date-time once into fields and then expands pattern letters from them; Run may call
// itself for the 'c', 't' and 'ddddd' shortcuts.
class TDateFormatter {
public:
    // Each decode call splits the value again; an out-of-range value throws here, before any
    // formatting.
    explicit TDateFormatter(TDateTime dt) {
        DecodeDate(dt, FYear, FMonth, FDay);
        DecodeTime(dt, FHour, FMin, FSec, FMSec);
        FDayOfWeek = DayOfWeek(dt);
    }

    // Letters are matched case-insensitively, and runs of the same letter are counted. level stops
    // nesting after two expansions, so a global format that contains 'c' cannot recurse forever.
    std::string Run(std::string_view format, int level = 0) {
        std::string out;
        // Only letters update this, so in "h:mm" the 'm' still follows 'H' and is read as minutes.
        // After that, lastToken is 'N', so a later 'm' means the month again.
        char lastToken = ' ';
        std::size_t i = 0;
        // Starts at 1 for the letter already read and consumes any following copies of it,
        // ignoring case.
        auto count = [&](char token) {
            std::size_t n = 1;
            while (i < format.size() && AsciiUpper(format[i]) == token) ++i, ++n;
            return n;
        };
        // Pads only 0-9 with a zero; a value such as 2024 is left as it is.
        auto two = [](int v) {
            std::string s = std::to_string(v);
            if (v >= 0 && v < 10) s.insert(s.begin(), '0');
            return s;
        };
        while (i < format.size()) {
            char raw = format[i++];
            char token = AsciiUpper(raw);
            if (token >= 'A' && token <= 'Z') {
                if (token == 'M' && lastToken == 'H') token = 'N';
                lastToken = token;
            }
            switch (token) {
            // One or two 'y' give two digits (2005 gives "05"); three or more give the full year.
            case 'Y': out += count('Y') <= 2 ? two(FYear % 100) : std::to_string(FYear); break;
            case 'M': {
                std::size_t n = count('M');
                if (n == 1)
                    out += std::to_string(FMonth);
                else if (n == 2)
                    out += two(FMonth);
                else if (n == 3)
                    out += ShortMonthNames[static_cast<std::size_t>(FMonth)];
                else
                    out += LongMonthNames[static_cast<std::size_t>(FMonth)];
                break;
            }
            case 'D': {
                std::size_t n = count('D');
                if (n == 1)
                    out += std::to_string(FDay);
                else if (n == 2)
                    out += two(FDay);
                else if (n == 3)
                    out += ShortDayNames[static_cast<std::size_t>(FDayOfWeek)];
                else if (n == 4)
                    out += LongDayNames[static_cast<std::size_t>(FDayOfWeek)];
                else if (level < 2)
                    out += Run(n == 5 ? ShortDateFormat : LongDateFormat, level + 1);
                break;
            }
            case 'H': {
                std::size_t n = count('H');
                int h = FHour;
                // Switches to 12-hour only if an am/pm specifier follows later in the pattern.
                // Hour 0 shows as 12, and 13 shows as 1.
                if (TwelveHourClockFollows(format.substr(i))) {
                    h %= 12;
                    if (h == 0) h = 12;
                }
                out += n == 1 ? std::to_string(h) : two(h);
                break;
            }
            case 'N': {
                // A minute token that came from 'm' after 'h' consumes further 'm's; a literal 'n'
                // consumes 'n's.
                std::size_t n = raw == 'm' || raw == 'M' ? count('M') : count('N');
                out += n == 1 ? std::to_string(FMin) : two(FMin);
                break;
            }
            case 'S': out += count('S') == 1 ? std::to_string(FSec) : two(FSec); break;
            case 'Z': {
                std::string ms = std::to_string(FMSec);
                // A single 'z' gives unpadded milliseconds; two or more give three digits, so 7
                // becomes "007".
                out += count('Z') == 1 ? ms : std::string(3 - ms.size(), '0') + ms;
                break;
            }
            case 'T':
                if (level < 2) out += Run(count('T') == 1 ? ShortTimeFormat : LongTimeFormat, level + 1);
                break;
            case 'C':
                // The repeats are consumed first. The long time is added only when the time of day
                // is not exactly midnight.
                count('C');
                if (level < 2) {
                    out += Run(ShortDateFormat, level + 1);
                    if (FHour != 0 || FMin != 0 || FSec != 0 || FMSec != 0) out += ' ' + Run(LongTimeFormat, level + 1);
                }
                break;
            case 'A': {
                // i has already passed the 'a', so rest starts at it. For "am/pm" and "a/p" the
                // output is copied from the pattern itself, so its case is kept ("AM/PM" prints
                // "PM"), and i skips the remaining letters. Any other 'a' is copied literally.
                std::string_view rest = format.substr(i - 1);
                bool pm = FHour >= 12;
                if (StartsWithText(rest, "am/pm")) {
                    out += rest.substr(pm ? 3 : 0, 2);
                    i += 4;
                } else if (StartsWithText(rest, "a/p")) {
                    out += rest[pm ? 2 : 0];
                    i += 2;
                } else if (StartsWithText(rest, "ampm")) {
                    out += pm ? TimePMString : TimeAMString;
                    i += 3;
                } else {
                    out += raw;
                }
                break;
            }
            case '/': out += DateSeparator; break;
            case ':': out += TimeSeparator; break;
            case '\'':
            case '"': {
                // Quoted text is copied without its quotes. An unclosed quote runs to the end of
                // the pattern, and min keeps i from passing size.
                std::size_t close = format.find(raw, i);
                if (close == std::string_view::npos) close = format.size();
                out += format.substr(i, close - i);
                i = std::min(close + 1, format.size());
                break;
            }
            // Unrecognized letters and symbols are copied unchanged.
            default: out += raw;
            }
        }
        return out;
    }

private:
    static bool StartsWithText(std::string_view s, std::string_view prefix) {
        return s.size() >= prefix.size() && CompareText(s.substr(0, prefix.size()), prefix) == 0;
    }

    // An am/pm specifier later in the pattern, outside quotes, switches hours to 12.
    static bool TwelveHourClockFollows(std::string_view rest) {
        // Skips quoted sections, so an "am/pm" inside quotes does not switch the clock.
        char quote = 0;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            char c = rest[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (AsciiUpper(c) == 'A') {
                std::string_view s = rest.substr(i);
                if (StartsWithText(s, "am/pm") || StartsWithText(s, "a/p") || StartsWithText(s, "ampm")) return true;
            }
        }
        return false;
    }

    // Set once in the constructor. FDayOfWeek is 1-7 and FMonth is 1-12, matching the name tables.
    int FYear, FMonth, FDay, FHour, FMin, FSec, FMSec, FDayOfWeek;
};

} // namespace

std::string FormatDateTime(std::string_view format, TDateTime dateTime) {
    TDateFormatter f(dateTime);
    // An empty format means "c": short date, plus long time when it is not midnight.
    return f.Run(format.empty() ? std::string_view("c") : format);
}

} // namespace rtl
