// International settings from WIN.INI and the date and time parsing of the entry fields.
#include "editor/ZelIntl.h"

#include "editor/ZelExceptions.h"
#include "rtl/IniFiles.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace editor {

namespace {

// Reads one key of the [intl] section through a fixed 256-byte buffer, so the returned text can be
// no longer than that buffer allows.
std::string ReadIntlString(const char* key, const char* def) {
    char buffer[256];
    rtl::GetProfileString("intl", key, def, buffer, sizeof buffer);
    return buffer;
}

// The first character of the value; an empty value keeps the default rather than a zero byte.
char ReadIntlChar(const char* key, char def) {
    // A one-character C string built from def, so that the string reader can take it as its
    // default.
    const char defText[2] = {def, 0};
    std::string value = ReadIntlString(key, defText);
    return value.empty() ? def : value[0];
}

// The profile integer is narrowed by a plain cast, so values outside 0 to 255 wrap around; for
// example, 300 comes back as 44.
std::uint8_t ReadIntlByte(const char* key, int def) {
    return static_cast<std::uint8_t>(rtl::GetProfileInt("intl", key, def));
}

// Truncates to max characters and leaves shorter strings as they are; the [intl] fields use it to
// keep within their stated lengths.
std::string Cut(std::string s, std::size_t max) {
    if (s.size() > max) s.resize(max);
    return s;
}

// A table entry counts only when it is exactly one character long; an empty text (unknown
// identifier) or a longer one keeps def.
char TableChar(int id, char def) {
    std::string s = ZelLoadStr(id);
    return s.size() == 1 ? s[0] : def;
}

// The char goes through unsigned char first, because tolower and toupper take only EOF or values
// an unsigned char can hold.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

std::string UpperStr(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = Upper(c);
    return r;
}

// Start of the first run of letter (either case) in picture, or npos.
std::size_t RunStart(std::string_view picture, char letter) {
    // Each case is searched separately and the smaller position wins; npos is the largest size_t,
    // so a case that is absent never wins. For example, "dd/MM/yy" with 'm' gives min(npos, 3) =
    // 3.
    std::size_t lo = picture.find(Lower(letter));
    std::size_t up = picture.find(Upper(letter));
    return std::min(lo, up);
}

// The match ignores case, so a mixed run such as "mM" counts as one run of length 2; the run stops
// at the end of picture.
std::size_t RunLength(std::string_view picture, std::size_t start, char letter) {
    std::size_t end = start;
    while (end < picture.size() && Lower(picture[end]) == Lower(letter)) ++end;
    return end - start;
}

// The value of one field of a date or time string laid out by picture.
int ExtractField(std::string_view picture, std::string_view s, char letter, int def) {
    // Returns def when the picture has no run of letter or S is not laid out to the picture's
    // length. Returns -1 when the field is blank or unreadable.
    std::size_t start = RunStart(picture, letter);
    if (start == std::string_view::npos || picture.size() != s.size()) return def;
    std::size_t length = RunLength(picture, start, letter);
    // Blanks inside the field are dropped, so " 5" under "dd" reads as "5".
    std::string text;
    for (std::size_t i = start; i < start + length; ++i)
        if (s[i] != ' ') text += s[i];
    if (text.empty()) return -1;
    // An 'n' run is a month written as a name. The text and each month name are upper-cased and
    // padded or cut to the same length, then compared. For example, "JAN" under "nnn" matches
    // "JANUARY" cut to "JAN", giving 1.
    if (Lower(letter) == 'n') {
        std::string padded = UpperStr(text);
        padded.resize(std::max(padded.size(), length), ' ');
        for (int month = 1; month <= 12; ++month) {
            std::string name = UpperStr(rtl::LongMonthNames[month]);
            name.resize(padded.size(), ' ');
            if (name == padded) return month;
        }
        return -1;
    }
    std::int32_t value = 0;
    // Any text that Str2Long rejects gives -1, the same mark as a blank field.
    return Str2Long(text, value) ? value : -1;
}

} // namespace

TZelIntlSup::TZelIntlSup() {
    // One-character string-table entries override the built-in T, F, Y and N answers; the WIN.INI
    // values come after.
    TrueChar = TableChar(STrueChar, TrueChar);
    FalseChar = TableChar(SFalseChar, FalseChar);
    YesChar = TableChar(SYesChar, YesChar);
    NoChar = TableChar(SNoChar, NoChar);
    ReadIntl();
}

void TZelIntlSup::ReadIntl() {
    DecimalChar = ReadIntlChar("sDecimal", '.');
    CommaChar = ReadIntlChar("sThousand", ',');
    CurrencyDigits = ReadIntlByte("iCurrDigits", 2);
    NegCurrFormat = ReadIntlByte("iNegCurr", 0);
    ListChar = ReadIntlChar("sList", ',');
    Country = ReadIntlString("sCountry", "");
    // Both currency strings start from sCurrency cut to 5 characters. iCurrency 2 adds a space
    // after the left string and 3 adds one before the right string, each cut to 5 again. For
    // example, "$" with format 2 gives "$ ".
    CurrencyLtStr = Cut(ReadIntlString("sCurrency", "$"), 5);
    CurrencyRtStr = CurrencyLtStr;
    CurrencyFormat = ReadIntlByte("iCurrency", 0);
    if (CurrencyFormat == 2) CurrencyLtStr = Cut(CurrencyLtStr + ' ', 5);
    if (CurrencyFormat == 3) CurrencyRtStr = Cut(' ' + CurrencyRtStr, 5);
    // Any nonzero iTLZero means hours are shown with a leading zero.
    HourLeadingZero = rtl::GetProfileInt("intl", "iTLZero", 0) != 0;
    TimeSepChar = ReadIntlChar("sTime", ':');
    SlashChar = ReadIntlChar("sDate", '/');
    AMString = Cut(ReadIntlString("s1159", "AM"), 5);
    PMString = Cut(ReadIntlString("s2359", "PM"), 5);
    ShortDatePicture = Cut(ReadIntlString("sShortDate", "MM/dd/yy"), 29);
    // The locale's date separator is replaced by '/'; for example, "dd.MM.yy" with sDate "."
    // becomes "dd/MM/yy".
    std::replace(ShortDatePicture.begin(), ShortDatePicture.end(), SlashChar, '/');
    SetLongDatePicture(ReadIntlString("sLongDate", "dddd, MMMM dd, yyyy"));
}

void TZelIntlSup::SetLongDatePicture(std::string p) {
    static constexpr char slotLetters[3] = {'f', 'g', 'h'};
    // Up to three quoted literals are lifted out. Each opening quote is erased, and the text up to
    // the next quote (at most 6 characters) is kept in its slot. That text and its closing quote
    // are then replaced by as many slot letters. For example, "d 'de' MMMM" gives LiteralText[0]
    // "de" and the picture "d ff MMMM".
    for (int slot = 0; slot < 3; ++slot) {
        // Clearing first leaves any slot without a quoted literal empty. An opening quote without
        // a closing one is still erased.
        LiteralText[slot].clear();
        std::size_t open = p.find('\'');
        if (open == std::string::npos) continue;
        p.erase(open, 1);
        std::size_t close = p.find('\'', open);
        if (close == std::string::npos) continue;
        std::size_t length = close - open;
        std::size_t kept = std::min<std::size_t>(length, 6);
        LiteralText[slot] = p.substr(open, kept);
        p.replace(open, length + 1, kept, slotLetters[slot]);
    }
    // Only the first occurrence of run is changed, together with every same letter after it. So
    // "dddd" becomes "wwww" and "MMMM" becomes "nnnn", the run that ExtractField reads as a month
    // name.
    auto widen = [&p](const char* run, char to) {
        std::size_t start = p.find(run);
        if (start == std::string::npos) return;
        std::size_t end = start;
        while (end < p.size() && p[end] == run[0]) p[end++] = to;
    };
    widen("ddd", 'w');
    widen("MMM", 'n');
    // A space is put after each ',' or '.' that lacks one, including one at the end. For example,
    // "dd.MM.yyyy" becomes "dd. MM. yyyy"; the inserted space is then seen as the next character,
    // so no second space is added.
    for (std::size_t i = 0; i < p.size(); ++i)
        if ((p[i] == ',' || p[i] == '.') && (i + 1 >= p.size() || p[i + 1] != ' ')) p.insert(i + 1, 1, ' ');
    LongDatePicture = Cut(std::move(p), 39);
}

std::string TZelIntlSup::DateMask(bool FourDigitYear) const {
    std::string mask = ShortDatePicture;
    // Each d, m and y run (lower case looked for first) is widened to at least 2 letters, or 4 for
    // the year when FourDigitYear is set, by inserting copies of its letter. A lone lower-case day
    // or month then becomes upper case, and a two-letter upper-case run becomes lower case. For
    // example, "M/d/yy" with four digits gives "MM/DD/yyyy".
    for (char letter : {'d', 'm', 'y'}) {
        std::size_t start = mask.find(letter);
        if (start == std::string::npos) start = mask.find(Upper(letter));
        if (start == std::string::npos) continue;
        const char written = mask[start];
        const std::size_t length = RunLength(mask, start, written);
        const std::size_t wanted = letter == 'y' && FourDigitYear ? 4 : 2;
        if (length < wanted) mask.insert(start, wanted - length, written);
        if (letter == 'y') continue;
        const std::size_t now = std::max(length, wanted);
        char to = written;
        if (length == 1 && written == letter) to = Upper(letter);
        if (length == 2 && written == Upper(letter)) to = letter;
        for (std::size_t i = start; i < start + now; ++i) mask[i] = to;
    }
    return mask;
}

std::string TZelIntlSup::TimeMask(bool WithSeconds) const {
    // Without a leading zero the first letter becomes 'H'. Without seconds the mask is cut to
    // "hh:mm". A space and as many 't' as the longer of the AM and PM strings follow. For example,
    // "AM"/"PM" with neither option gives "Hh:mm tt".
    std::string mask = "hh:mm:ss";
    if (!HourLeadingZero) mask[0] = 'H';
    if (!WithSeconds) mask.resize(5);
    if (!AMString.empty() || !PMString.empty())
        mask += ' ' + std::string(std::max(AMString.size(), PMString.size()), 't');
    return mask;
}

bool TZelIntlSup::DateStringToDMY(std::string_view Picture, std::string_view S, int& Day, int& Month, int& Year,
                                  int Epoch) const {
    if (Picture.size() != S.size()) return false;
    // ExtractField gives the default 0 only when the picture has no 'n' run. A month name that
    // fails to match gives -1, so in that case the numeric month is not tried.
    Month = ExtractField(Picture, S, 'n', 0);
    if (Month == 0) Month = ExtractField(Picture, S, 'm', CurrentMonth);
    Day = ExtractField(Picture, S, 'd', 1);
    Year = ExtractField(Picture, S, 'y', CurrentYear);
    return ValidDate(Day, Month, Year, Epoch);
}

TDayNumber TZelIntlSup::DateStringToDate(std::string_view Picture, std::string_view S, int Epoch) const {
    int day = 0, month = 0, year = 0;
    // Any failure of the parse or of ValidDate gives BadDate without calling DMYToDate.
    if (!DateStringToDMY(Picture, S, day, month, year, Epoch)) return BadDate;
    return DMYToDate(day, month, year, Epoch);
}

TDayNumber TZelIntlSup::DateStringToDate(const char* Picture, const char* S, int Epoch) const {
    // Null pointers are turned away before they reach string_view, which cannot be built from a
    // null pointer.
    if (!Picture || !S) return BadDate;
    return DateStringToDate(std::string_view(Picture), std::string_view(S), Epoch);
}

bool TZelIntlSup::TimeStringToHMS(std::string_view Picture, std::string_view S, int& Hours, int& Minutes,
                                  int& Seconds) const {
    if (Picture.size() != S.size()) return false;
    // Fields missing from the picture count as 0; a blank or unreadable field gives -1 and ends
    // the parse with false.
    Hours = ExtractField(Picture, S, 'h', 0);
    Minutes = ExtractField(Picture, S, 'm', 0);
    Seconds = ExtractField(Picture, S, 's', 0);
    if (Hours == -1 || Minutes == -1 || Seconds == -1) return false;
    std::size_t start = RunStart(Picture, 't');
    // The AM/PM run is read only when both strings are set. Its text, after TrimTrailPChar and
    // upper-casing, is compared with each string cut to the run length. With PM, hours 1 to 11
    // gain 12, 12 stays, and above 12 is refused. With AM, 12 becomes 0, and 0 or above 12 is
    // refused. For example, "01:15 PM" gives 13:15 and "12:30 AM" gives 0:30.
    if (start != std::string_view::npos && !AMString.empty() && !PMString.empty()) {
        std::size_t length = RunLength(Picture, start, 't');
        std::string text = UpperStr(TrimTrailPChar(S.substr(start, length)));
        if (text.empty())
            Hours = -1;
        else if (text == UpperStr(Cut(PMString, length))) {
            if (Hours > 12)
                Hours = -1;
            else if (Hours < 12)
                Hours += 12;
        } else if (text == UpperStr(Cut(AMString, length))) {
            if (Hours == 0 || Hours > 12)
                Hours = -1;
            else if (Hours == 12)
                Hours = 0;
        } else
            Hours = -1;
    }
    // A refused hour is left as -1, and the verdict is left to ValidTime.
    return ValidTime(Hours, Minutes, Seconds);
}

TTimeOfDay TZelIntlSup::TimeStringToTime(std::string_view Picture, std::string_view S) const {
    int h = 0, m = 0, s = 0;
    // -1 is the failure value of TTimeOfDay; the byte casts run only after ValidTime has accepted
    // the values.
    if (!TimeStringToHMS(Picture, S, h, m, s)) return -1;
    return HMSToTime(static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(s));
}

TTimeOfDay TZelIntlSup::TimeStringToTime(const char* Picture, const char* S) const {
    if (!Picture || !S) return -1;
    return TimeStringToTime(std::string_view(Picture), std::string_view(S));
}

TZelUserData::TZelUserData() {
    for (auto& set : UserCharSet) {
        // Each of the eight user sets starts by allowing every character except 0.
        set.set();
        set.reset(0);
    }
    // The substitution characters are the bytes 241 to 248, one per user mask character.
    for (int i = 0; i < 8; ++i) SubstChar[i] = static_cast<char>(241 + i);
}

TZelIntlSup& DefaultIntlSup() {
    // Made on the first call; C++ runs that initialization once, even with concurrent callers. The
    // object itself stays changeable through the returned reference.
    static const std::unique_ptr<TZelIntlSup> instance = std::make_unique<TZelIntlSup>();
    return *instance;
}

TZelUserData& DefaultUserData() {
    static const std::unique_ptr<TZelUserData> instance = std::make_unique<TZelUserData>();
    return *instance;
}

} // namespace editor
