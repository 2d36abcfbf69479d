// Files and folders by Windows-form name.
#include "rtl/Files.h"

#include "rtl/CodePages.h"
#include "rtl/Exceptions.h"
#include "rtl/Paths.h"
#include "rtl/TestHooks.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <set>
#include <sys/inotify.h>
#include <unordered_map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rtl {

// Maps Windows-form names to host files through HostPath and offers existence, size and date
// queries, DOS-packed date conversions, copying, renaming, deleting, folder creation, wildcard
// searches and whole-file rewrites. A search reads its folder once in FindFirst: it keeps the
// entries that match the mask and sorts them into a TFindData that the TSearchRec shares; FindNext
// steps a cursor through it and FindClose releases it. A rewrite goes through TAtomicFile: Open
// creates an unnamed or locked temporary file beside the resolved target, Write appends to it, and
// Commit flushes it and then links or renames it over the target. If Commit never runs, the
// destructor throws the work away. Temporary files left by writers that died are swept through a
// process-wide TLeftoverWatch, which keeps inotify-current name lists per folder. A test hook,
// guarded by its own mutex, can make any Commit fail.
struct TFindData {
    std::vector<TSearchRec> Entries;
    std::size_t Next = 0;
};

namespace {

// Guards gWriteFailureHook: SetWriteFailureHook replaces it while Commit may be calling it from
// another thread.
std::mutex gHookMutex;
// When set, Commit calls it with the file name, and a nonzero result makes that Commit fail with
// the result as the error code.
std::function<int(std::string_view)> gWriteFailureHook;

// An empty host path, which is how HostPath reports an unmappable name, counts as not found, and
// stat is never called with it.
bool StatHost(const std::string& host, struct stat& st) { return !host.empty() && ::stat(host.c_str(), &st) == 0; }

// What a suite name names, a link followed: the look that resolved the name serves when it
// found no link.
bool StatName(std::string_view fileName, struct stat& st) {
    // An empty name never names anything.
    if (fileName.empty()) return false;
    bool missing = false;
    // HostPath also hands back what it saw of the name while resolving it, and whether the name
    // was missing.
    const std::string host = HostPath(fileName, &st, &missing);
    if (host.empty() || missing) return false;
    // A nonzero st_mode that is not a link is taken as the resolution's own look and reused. A
    // zero mode or a link falls through to stat, which follows links.
    if (st.st_mode != 0 && !S_ISLNK(st.st_mode)) return true;
    return ::stat(host.c_str(), &st) == 0;
}

// --- dates -------------------------------------------------------------------------------

// Days since 1 January 1970 of a proleptic Gregorian date.
long long DaysFromCivil(int y, int m, int d) {
    // Counts years from March, so that a leap day is the last day of its year. Example, 1 January
    // 1970: y=1969, era=4, yoe=369, doy=306, doe=135080, and 4*146097+135080-719468 = 0.
    y -= m <= 2;
    // Floors the division for negative years, so each era is a whole 400-year cycle.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Day of the year counted from 1 March: March maps to 0 and February to 11.
    const unsigned doy = (153 * unsigned(m + (m > 2 ? -3 : 9)) + 2) / 5 + unsigned(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

// Inverse of DaysFromCivil. Example: z=-25569 gives doe=109511, yoe=299, doy=304 and mp=9, so the
// date is 30 December 1899.
void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Corrects for leap days within the era to find the year of the era, with years running March
    // to February.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the next civil year in the March-based count.
    y = int(yoe + era * 400 + (m <= 2));
}

// TDateTime day counts are Unix day counts minus this value; 1 January 1970 is TDateTime 25569.
constexpr long long kUnixDayOfDateTimeZero = -25569; // 30 December 1899

// Packs into one int with the year minus 1980 in bits 25-31, the month in bits 21-24, the day in
// bits 16-20, the hour in bits 11-15, the minute in bits 5-10 and the seconds halved in bits 0-4.
int PackDos(int year, int month, int day, int hour, int minute, int second) {
    // Dates before 1980 cannot be packed. They become month 1, day 1, year offset 0 at midnight.
    if (year < 1980) return int(((1u << 5) | 1u) << 16); // the earliest DOS date, 1 January 1980
    // 2107 is 1980+127, the largest year the 7 bits hold. Later dates keep their month, day and
    // time with the year held at 2107.
    if (year > 2107) year = 2107;
    unsigned date = unsigned((year - 1980) << 9 | month << 5 | day);
    unsigned time = unsigned(hour << 11 | minute << 5 | second / 2);
    return int(date << 16 | time);
}

// Packs a modification time as local time, with odd seconds rounded down to even. Returns -1 when
// localtime_r fails.
int DosFromTime(time_t t) {
    struct tm tm;
    if (!::localtime_r(&t, &tm)) return -1;
    return PackDos(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// Unpacks a DOS date into local time. False when a field is out of range or mktime cannot
// represent it.
bool TimeFromDos(int age, time_t& out) {
    unsigned u = unsigned(age);
    struct tm tm {};
    // tm_year counts from 1900, so 1980 is offset 80.
    tm.tm_year = int((u >> 25) & 0x7F) + 80;
    tm.tm_mon = int((u >> 21) & 0x0F) - 1;
    tm.tm_mday = int((u >> 16) & 0x1F);
    tm.tm_hour = int((u >> 11) & 0x1F);
    tm.tm_min = int((u >> 5) & 0x3F);
    tm.tm_sec = int(u & 0x1F) * 2;
    // Lets mktime decide whether daylight saving applies to that date.
    tm.tm_isdst = -1;
    if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 59)
        return false;
    // mktime normalizes a day beyond its month's end, such as day 31 of February, into the
    // following month.
    out = ::mktime(&tm);
    return out != time_t(-1);
}

// Sets both access and modification times to t in whole seconds. Returns 0 or the errno of the
// failure.
int SetTimes(int dirFd, const char* path, int fd, time_t t) {
    struct timespec ts[2];
    ts[0].tv_sec = ts[1].tv_sec = t;
    ts[0].tv_nsec = ts[1].tv_nsec = 0;
    // An open handle, or a null path, uses futimens on fd. Otherwise utimensat works on path
    // relative to dirFd and follows links, because the flags are 0.
    int rc = fd >= 0 || !path ? ::futimens(fd, ts) : ::utimensat(dirFd, path, ts, 0);
    return rc == 0 ? 0 : errno;
}

// --- searches ----------------------------------------------------------------------------

enum class Tok { Lit, Star, Qm, DosStar, DosQm, DosDot };

// One mask element. ch is only used by Lit and is stored upper-cased.
struct MaskTok {
    Tok kind;
    char ch;
};

// Read as the system reads a mask: a run of '?' before a '.' or at the end, a '.' before a wildcard or
// at the end and a '*' before a '.' take their DOS meanings.
std::vector<MaskTok> Tokenize(std::string_view mask) {
    std::vector<MaskTok> toks;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        char c = mask[i];
        char next = i + 1 < mask.size() ? mask[i + 1] : '\0';
        bool atEnd = i + 1 == mask.size();
        // "*." keeps its DOS meaning of any run up to the name's last dot.
        if (c == '*') {
            toks.push_back({next == '.' ? Tok::DosStar : Tok::Star, 0});
        } else if (c == '?') {
            std::size_t after = mask.find_first_not_of('?', i);
            bool dos = after == std::string_view::npos || mask[after] == '.';
            toks.push_back({dos ? Tok::DosQm : Tok::Qm, 0});
        } else if (c == '.' && (atEnd || next == '?' || next == '*')) {
            toks.push_back({Tok::DosDot, 0});
        } else {
            // Upper-cased, so literals match without regard to case against the upper-cased name.
            toks.push_back({Tok::Lit, CharUpper(c)});
        }
    }
    return toks;
}

// Tracks, token by token, the set of name prefixes the tokens can consume, and succeeds when the
// whole name is consumed after the last token.
bool MatchTokens(const std::vector<MaskTok>& toks, std::string_view name) {
    const std::size_t n = name.size();
    // npos when the name has no dot, so DosStar may then run to the end.
    const std::size_t lastDot = name.rfind('.');
    // Only literals compare against the upper-cased copy. DosQm and DosDot look for '.' in the
    // name itself.
    std::string upper = CharUpperStr(name);
    // reach[j]: the tokens so far can consume exactly the first j characters.
    std::vector<char> reach(n + 1, 0), next(n + 1, 0);
    reach[0] = 1;
    for (const MaskTok& t : toks) {
        // next is rebuilt for each token, because a position is reachable only through the token
        // just taken.
        std::fill(next.begin(), next.end(), 0);
        for (std::size_t j = 0; j <= n; ++j) {
            if (!reach[j]) continue;
            switch (t.kind) {
            case Tok::Lit:
                if (j < n && upper[j] == t.ch) next[j + 1] = 1;
                break;
            case Tok::Qm:
                if (j < n) next[j + 1] = 1;
                break;
            case Tok::Star:
                // A plain star may consume any tail, including an empty one.
                for (std::size_t k = j; k <= n; ++k) next[k] = 1;
                break;
            case Tok::DosStar:
                // any run that leaves the name's last dot unconsumed
                for (std::size_t k = j; k <= n; ++k) {
                    next[k] = 1;
                    // Stops after the position of the last dot, so that dot stays for the next
                    // token. Example: "*.txt" against "a.b.txt" reaches positions 0 to 3, and the
                    // literal '.' then takes the dot at 3.
                    if (k < n && lastDot == k) break;
                }
                break;
            case Tok::DosQm:
                if (j == n || name[j] == '.')
                    next[j] = 1;
                else
                    next[j + 1] = 1;
                break;
            case Tok::DosDot:
                // Matches the end of the name without consuming, or a literal dot. So "*.*"
                // matches "README": DosStar runs to the end, DosDot matches there and Star takes
                // nothing.
                if (j == n)
                    next[j] = 1;
                else if (name[j] == '.')
                    next[j + 1] = 1;
                break;
            }
        }
        reach.swap(next);
    }
    // An empty mask leaves only position 0 reachable, so it matches only an empty name.
    return reach[n] != 0;
}

// Folders get faDirectory, regular files faArchive, and anything else, such as devices or FIFOs,
// faSysFile.
int AttrOf(std::string_view name, const struct stat& st) {
    int attr = 0;
    if (S_ISDIR(st.st_mode))
        attr |= faDirectory;
    else if (S_ISREG(st.st_mode))
        attr |= faArchive;
    else
        attr |= faSysFile;
    // Read-only comes from the owner write bit and is not given to folders.
    if (!S_ISDIR(st.st_mode) && !(st.st_mode & S_IWUSR)) attr |= faReadOnly;
    // Dot-names are hidden, but "." and ".." are not: the size test excludes ".".
    if (name.size() > 1 && name[0] == '.' && name != "..") attr |= faHidden;
    return attr;
}

// Orders names case-insensitively and breaks ties by bytes, so "A" and "a" get a fixed order and
// the sort never treats them as equal.
bool NameBefore(const TSearchRec& a, const TSearchRec& b) {
    std::string ua = CharUpperStr(a.Name), ub = CharUpperStr(b.Name);
    return ua != ub ? ua < ub : a.Name < b.Name;
}

// Advances the shared cursor past entries whose attributes are excluded and copies the next one
// into rec. Returns ERROR_NO_MORE_FILES when there is no handle or no entry is left.
int NextMatch(TSearchRec& rec) {
    if (!rec.FindHandle) return ERROR_NO_MORE_FILES;
    TFindData& data = *rec.FindHandle;
    while (data.Next < data.Entries.size()) {
        const TSearchRec& e = data.Entries[data.Next++];
        if (e.Attr & rec.ExcludeAttr) continue;
        rec.Time = e.Time;
        rec.Size = e.Size;
        rec.Attr = e.Attr;
        rec.Name = e.Name;
        return 0;
    }
    return ERROR_NO_MORE_FILES;
}

std::string ErrorText(int code) { return std::strerror(code); }

// Example message: "I/O error 13 writing C:\x.txt: " followed by the system's text for 13.
[[noreturn]] void RaiseInOut(const std::string& action, std::string_view fileName, int code) {
    throw EInOutError("I/O error " + std::to_string(code) + " " + action + " " + std::string(fileName) + ": " +
                          ErrorText(code),
                      code);
}

// dir keeps its trailing slash, and a path with no slash gets "./". Example: "/a/b.txt" becomes
// "/a/" and "b.txt".
void SplitHostPath(const std::string& path, std::string& dir, std::string& base) {
    std::size_t slash = path.rfind('/');
    dir = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    base = slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".<name>.<pid>-<count>-<random>.tmp", hidden beside the target.
std::string TempNameBeside(const std::string& target) {
    // The counter is shared atomically across threads. The generator is per thread, so no lock is
    // needed.
    static std::atomic<unsigned> counter{0};
    static thread_local std::mt19937 rng{std::random_device{}()};
    std::string dir, base;
    SplitHostPath(target, dir, base);
    char suffix[48];
    // Process id, counter and 16 random bits, each in hex. Example: target "/d/f.txt" becomes
    // "/d/.f.txt.1a2b-0-3c4d.tmp".
    std::snprintf(suffix, sizeof suffix, ".%x-%x-%x.tmp", unsigned(::getpid()), counter++, unsigned(rng() & 0xFFFF));
    return dir + "." + base + suffix;
}

bool IsHexRun(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Whether name is a temporary file of a rewrite of base: ours, or "<base>.tmpXXXXXX" as
// earlier versions of the suite made them.
bool IsTemporaryOf(std::string_view name, std::string_view base) {
    // Needs at least one character between the prefix and ".tmp".
    std::string prefix = "." + std::string(base) + ".";
    if (name.size() > prefix.size() + 4 && name.substr(0, prefix.size()) == prefix &&
        name.substr(name.size() - 4) == ".tmp") {
        std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        // The middle must be exactly three hex runs split by two dashes: a third dash would land
        // in the middle run and fail IsHexRun.
        std::size_t a = middle.find('-'), b = middle.rfind('-');
        return a != std::string_view::npos && b != a && IsHexRun(middle.substr(0, a)) &&
               IsHexRun(middle.substr(a + 1, b - a - 1)) && IsHexRun(middle.substr(b + 1));
    }
    // The older form is base, ".tmp", then exactly six letters or digits.
    std::string legacy = std::string(base) + ".tmp";
    if (name.size() == legacy.size() + 6 && name.substr(0, legacy.size()) == legacy)
        return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(legacy.size()), name.end(),
                           [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    return false;
}

// The target a rewrite replaces: a link is written through to the file it names, so that the
// link stays a link.
std::string ResolvedTarget(const std::string& host) {
    // Only a link is resolved. If realpath fails, as for a link to a missing file, the link's own
    // path comes back.
    char resolved[PATH_MAX];
    struct stat lst;
    if (::lstat(host.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode) && ::realpath(host.c_str(), resolved)) return resolved;
    return host;
}

// The one rule of writing a file: a read-only file is refused even to a user whose rights would
// allow it (as the read-only attribute refuses an administrator), and so is a file or folder the
// user may not write. Empty when the file may be written, else why not.
// Known, when given, is what target names (no link).
std::string RefusalOf(const std::string& target, const struct stat* Known = nullptr) {
    // A given Known skips the stat.
    struct stat st {};
    if (Known) st = *Known;
    // A missing target refuses nothing about itself; only its folder is checked below.
    if (Known || ::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return "it is a folder";
        if (!(st.st_mode & S_IWUSR)) return "the file is read-only";
        // access checks the process's real ids, which the mode bit above does not.
        if (::access(target.c_str(), W_OK) != 0) return ErrorText(errno);
    }
    std::string dir, base;
    SplitHostPath(target, dir, base);
    // The folder needs write and search rights for the temporary file and the rename or link into
    // it.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return ErrorText(errno);
    return {};
}

// Syncs the folder that holds path, so that a newly made or replaced name survives a crash. A
// folder that cannot be opened is passed over.
void SyncFolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    // "/x" gives "/", and a bare "x" gives ".".
    std::string dir =
        slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : path.substr(0, slash));
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// --- existence and size --------------------------------------------------------------------

bool FileExists(std::string_view fileName) {
    struct stat st;
    // Links are followed, and anything that is not a folder counts, devices included.
    return StatName(fileName, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(std::string_view name) {
    struct stat st;
    return StatName(name, st) && S_ISDIR(st.st_mode);
}

std::int64_t FileSizeByName(std::string_view fileName) {
    struct stat st;
    // -1 for a missing name or a folder.
    if (!StatName(fileName, st) || S_ISDIR(st.st_mode)) return -1;
    return st.st_size;
}

// --- dates ---------------------------------------------------------------------------------

int FileAge(std::string_view fileName) {
    struct stat st;
    // Returns the modification time packed as a local DOS date, or -1.
    if (!StatName(fileName, st) || S_ISDIR(st.st_mode)) return -1;
    return DosFromTime(st.st_mtime);
}

int FileGetDate(int handle) {
    struct stat st;
    if (::fstat(handle, &st) != 0) return -1;
    return DosFromTime(st.st_mtime);
}

int FileSetDate(int handle, int age) {
    time_t t;
    // EINVAL for a packed value that does not decode. Otherwise both file times are set.
    if (!TimeFromDos(age, t)) return EINVAL;
    return SetTimes(AT_FDCWD, nullptr, handle, t);
}

int FileSetDate(std::string_view fileName, int age) {
    time_t t;
    if (!TimeFromDos(age, t)) return EINVAL;
    std::string host = HostPath(fileName);
    // ENOENT when the name maps to no host path.
    if (host.empty()) return ENOENT;
    return SetTimes(AT_FDCWD, host.c_str(), -1, t);
}

TDateTime FileDateToDateTime(int fileDate) {
    // Decodes without checking ranges. Example: 1 January 1980 at midnight gives DaysFromCivil
    // 3652 plus 25569, which is 29221.0, and 12:00 adds 0.5.
    unsigned u = unsigned(fileDate);
    int year = int((u >> 25) & 0x7F) + 1980, month = int((u >> 21) & 0x0F), day = int((u >> 16) & 0x1F);
    int hour = int((u >> 11) & 0x1F), minute = int((u >> 5) & 0x3F), second = int(u & 0x1F) * 2;
    double days = double(DaysFromCivil(year, month, day) - kUnixDayOfDateTimeZero);
    return days + (hour * 3600 + minute * 60 + second) / 86400.0;
}

int DateTimeToFileDate(TDateTime dateTime) {
    // Rounds to milliseconds first, so a value a hair under a whole second does not floor a second
    // early.
    long long ms = std::llround(dateTime * 86400000.0);
    long long day = ms / 86400000, rest = ms % 86400000;
    // Floors toward the earlier day for negative values. Example: -0.25 gives day -1 and rest
    // 64800000, which is 29 December 1899 at 18:00; that is before 1980, so the earliest DOS date
    // is packed.
    if (rest < 0) {
        rest += 86400000;
        --day;
    }
    int y, m, d;
    CivilFromDays(day + kUnixDayOfDateTimeZero, y, m, d);
    int secs = int(rest / 1000);
    return PackDos(y, m, d, secs / 3600, secs / 60 % 60, secs % 60);
}

// --- copy, rename, delete, folders -----------------------------------------------------------

bool CopyFile(std::string_view existingFileName, std::string_view newFileName, bool failIfExists) {
    std::string source = HostPath(existingFileName);
    struct stat st;
    // The source must exist and not be a folder. Links are followed.
    if (!StatHost(source, st) || S_ISDIR(st.st_mode)) return false;
    std::string target = HostPath(newFileName);
    struct stat tst;
    // lstat, so even a link to a missing file counts as an existing target.
    if (target.empty() || (failIfExists && ::lstat(target.c_str(), &tst) == 0)) return false;
    // Copying a file onto itself, under another name or through a link, returns false.
    if (StatHost(target, tst) && tst.st_dev == st.st_dev && tst.st_ino == st.st_ino) return false;
    // Closes the source on every way out, exceptions included.
    struct Source {
        int Fd;
        ~Source() {
            if (Fd >= 0) ::close(Fd);
        }
    } in{::open(source.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.Fd < 0) return false;
    try {
        // Streams the source in 64 KiB chunks through an atomic rewrite, so the target is replaced
        // whole or left as it was.
        WriteFileAtomic(newFileName, [&in](TAtomicFile& out) {
            char buf[65536];
            for (;;) {
                ssize_t got = ::read(in.Fd, buf, sizeof buf);
                // An interrupted read is retried.
                if (got < 0 && errno == EINTR) continue;
                if (got < 0) throw EInOutError("read failed", errno);
                if (got == 0) break;
                out.Write(buf, std::size_t(got));
            }
        });
    } catch (const Exception&) {
        return false;
    }
    // Copies the source's access and modification times. Their failure does not change the result.
    struct timespec ts[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, HostPath(newFileName).c_str(), ts, 0);
    return true;
}

bool RenameFile(std::string_view oldName, std::string_view newName) {
    std::string from = HostPath(oldName);
    std::string to = HostPath(newName);
    struct stat fst, tst;
    // lstat, so a link is renamed itself and not the file it names.
    if (from.empty() || to.empty() || ::lstat(from.c_str(), &fst) != 0) return false;
    // An existing target is refused unless it is the same file.
    if (::lstat(to.c_str(), &tst) == 0) {
        if (tst.st_dev != fst.st_dev || tst.st_ino != fst.st_ino) return false;
        // The new name found the old file: a change of case. Give it the new spelling.
        std::string spelled = AnsiToUtf8(ExtractFileName(ExpandFileName(newName)));
        to = to.substr(0, to.rfind('/') + 1) + spelled;
        // Identical spelling leaves nothing to do.
        if (to == from) return true;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool DeleteFile(std::string_view fileName) {
    std::string host = HostPath(fileName);
    struct stat st;
    // lstat, so a link, even one to a folder, is removed itself. Folders are refused.
    if (host.empty() || ::lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(host.c_str()) == 0;
}

bool CreateDir(std::string_view dir) {
    std::string host = HostPath(dir);
    // Makes one level only, with mode 0777 narrowed by the umask.
    return !host.empty() && ::mkdir(host.c_str(), 0777) == 0;
}

bool RemoveDir(std::string_view dir) {
    std::string host = HostPath(dir);
    // rmdir removes only empty folders.
    return !host.empty() && ::rmdir(host.c_str()) == 0;
}

void ForceDirectories(std::string_view dir) {
    // Works on the expanded Windows-form name. Trailing backslashes are stripped, but never below
    // three characters, so "C:\" stays.
    std::string full = ExpandFileName(dir);
    while (full.size() > 3 && full.back() == '\\') full.pop_back();
    if (DirectoryExists(full)) return;
    std::string parent = ExtractFileDir(full);
    // Creates parents first, recursing until ExtractFileDir returns its input, which happens at
    // the root.
    if (parent != full) ForceDirectories(parent);
    std::string host = HostPath(full);
    if (host.empty()) throw EInOutError("Cannot create folder " + full + ": no such drive", ENOENT);
    // EEXIST is accepted when a folder is now there, as when another process made it meanwhile.
    if (::mkdir(host.c_str(), 0777) != 0 && !(errno == EEXIST && DirectoryExists(full)))
        RaiseInOut("creating folder", full, errno);
}

// --- searches ------------------------------------------------------------------------------

bool MatchesWinMask(std::string_view name, std::string_view mask) { return MatchTokens(Tokenize(mask), name); }

int FindFirst(std::string_view path, int attr, TSearchRec& searchRec) {
    // Releases any search this record still holds.
    FindClose(searchRec);
    // Splits at the last '\', '/' or ':'. Example: "C:*.txt" gives folder "C:" and mask "*.txt".
    std::size_t cut = path.find_last_of("\\/:");
    std::string_view folder = cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
    std::string_view mask = cut == std::string_view::npos ? path : path.substr(cut + 1);
    // No folder part means the current folder.
    std::string fullFolder = ExpandFileName(folder.empty() ? std::string_view(".") : folder);
    std::string host = HostPath(fullFolder);
    struct stat st;
    if (!StatHost(host, st) || !S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
    // An existing folder with an empty mask is ERROR_FILE_NOT_FOUND and not ERROR_PATH_NOT_FOUND.
    if (mask.empty()) return ERROR_FILE_NOT_FOUND;

    DIR* d = ::opendir(host.c_str());
    if (!d) return ERROR_PATH_NOT_FOUND;
    auto data = std::make_shared<TFindData>();
    const std::vector<MaskTok> toks = Tokenize(mask);
    // A full name of three characters or fewer is a drive root such as "C:\", where "." and ".."
    // are left out.
    const bool atRoot = fullFolder.size() <= 3;
    std::vector<TSearchRec> dots;
    while (dirent* e = ::readdir(d)) {
        std::string_view raw = e->d_name;
        bool isDot = raw == "." || raw == "..";
        if (isDot && atRoot) continue;
        // Converted to ANSI before matching, and returned in that form.
        std::string name = Utf8ToAnsi(raw);
        if (!MatchTokens(toks, name)) continue;
        std::string entryHost = host + (host == "/" ? "" : "/") + std::string(raw);
        struct stat est;
        // Follows links, and falls back to the link itself when it points nowhere. Entries that
        // vanished since readdir are skipped.
        if (::stat(entryHost.c_str(), &est) != 0 && ::lstat(entryHost.c_str(), &est) != 0) continue;
        TSearchRec rec;
        rec.Name = std::move(name);
        rec.Attr = AttrOf(rec.Name, est);
        // Folders report size 0.
        rec.Size = S_ISDIR(est.st_mode) ? 0 : std::int64_t(est.st_size);
        rec.Time = DosFromTime(est.st_mtime);
        (isDot ? dots : data->Entries).push_back(std::move(rec));
    }
    ::closedir(d);
    // Other entries sort case-insensitively. Then "." and ".." are put ahead of them.
    std::sort(data->Entries.begin(), data->Entries.end(), NameBefore);
    std::sort(dots.begin(), dots.end(), [](const TSearchRec& a, const TSearchRec& b) { return a.Name < b.Name; });
    data->Entries.insert(data->Entries.begin(), dots.begin(), dots.end());

    // Hidden, system, volume and folder entries are excluded unless asked for; read-only and
    // archive entries never are. Example: attr 0 lists only plain files.
    searchRec.ExcludeAttr = ~attr & (faHidden | faSysFile | faVolumeID | faDirectory);
    searchRec.FindHandle = std::move(data);
    // No first match releases the handle and reports ERROR_FILE_NOT_FOUND.
    int rc = NextMatch(searchRec);
    if (rc != 0) {
        FindClose(searchRec);
        return ERROR_FILE_NOT_FOUND;
    }
    return 0;
}

int FindNext(TSearchRec& searchRec) { return NextMatch(searchRec); }

// After this, FindNext reports ERROR_NO_MORE_FILES.
void FindClose(TSearchRec& searchRec) { searchRec.FindHandle.reset(); }

// --- drives --------------------------------------------------------------------------------

std::uint32_t GetLogicalDrives() { return (1u << ('C' - 'A')) | (1u << ('Z' - 'A')); }

unsigned GetDriveType(std::string_view rootPathName) {
    // An empty root means the current folder's drive, taken from its first three characters.
    std::string root = rootPathName.empty() ? GetCurrentDir().substr(0, 3) : std::string(rootPathName);
    if (root.size() < 2 || root[1] != ':') return DRIVE_NO_ROOT_DIR;
    // Only "C:", "C:\" and "C:/" forms are drive roots.
    if (root.size() > 3 || (root.size() == 3 && root[2] != '\\' && root[2] != '/')) return DRIVE_NO_ROOT_DIR;
    char drive = CharUpper(root[0]);
    return (drive == 'C' || drive == 'Z') ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
}

// --- atomic rewrite ------------------------------------------------------------------------

TAtomicFile::TAtomicFile(std::string_view fileName) : FFileName(fileName) {
    // A target that cannot be mapped, or an empty name, is refused before anything is opened.
    FTarget = HostPath(fileName);
    if (FTarget.empty() || fileName.empty()) throw EFCreateError("Cannot create file " + FFileName);
    Open();
}

TAtomicFile::TAtomicFile(THostPath target)
    : FFileName(target.Path), FTarget(std::move(target.Path)), FSweep(target.Sweep), FFresh(target.Fresh) {
    if (FTarget.empty()) throw EFCreateError("Cannot create file " + FFileName);
    Open();
}

void TAtomicFile::Open() {
    // A target known not to exist first tries the shorter unnamed path.
    if (FFresh && OpenFresh()) return;
    // Resolving the link means the file it names is replaced and the link stays a link.
    FTarget = ResolvedTarget(FTarget);
    if (std::string why = RefusalOf(FTarget); !why.empty())
        throw EFCreateError("Cannot create file " + FFileName + ": " + why);
    struct stat st;
    // Notes an existing target so that its mode bits carry over below.
    bool replacing = ::stat(FTarget.c_str(), &st) == 0;
    // Leftovers of writers that died before their rename. A live writer holds the lock on its
    // file from before the file has a name until after the rename, so none of its is taken.
    if (FSweep) RemoveStaleTemporaries(FTarget);
    std::string dir, base;
    SplitHostPath(FTarget, dir, base);
    // Written without a name, so that a writer killed before Commit leaves nothing behind.
    FHandle = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (FHandle >= 0) {
        ::flock(FHandle, LOCK_EX);
    } else {
        // Named temporaries use O_EXCL, with up to 100 tries on name collisions.
        for (int attempt = 0; attempt < 100 && FHandle < 0; ++attempt) {
            FTemp = TempNameBeside(FTarget);
            FHandle = ::open(FTemp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            // Any error other than a collision stops the tries.
            if (FHandle < 0 && errno != EEXIST) break;
            if (FHandle < 0) continue;
            // Another writer's sweep may have taken the file before it was locked: then anew.
            ::flock(FHandle, LOCK_EX);
            struct stat held, named;
            // The name must still refer to the locked file. A sweep could have unlinked it between
            // open and flock.
            if (::fstat(FHandle, &held) != 0 || ::stat(FTemp.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
                held.st_dev != named.st_dev) {
                ::close(FHandle);
                FHandle = -1;
            }
        }
    }
    // Reached with no handle after the tries or on an open error; no temporary name is kept to
    // unlink.
    if (FHandle < 0) {
        int code = errno;
        FTemp.clear();
        throw EFCreateError("Cannot create file " + FFileName + ": " + ErrorText(code));
    }
    // The new file gets the old permission bits, including 07000, so the rewrite keeps them.
    if (replacing) ::fchmod(FHandle, st.st_mode & 07777);
}

// An unnamed file for a target that does not exist yet: nothing to resolve, replace or sweep, and
// no temporary name for a sweep to take, so no lock. False where the folder cannot hold one.
bool TAtomicFile::OpenFresh() {
    std::string dir, base;
    SplitHostPath(FTarget, dir, base);
    // Links are not resolved and nothing is swept, since the target did not exist when the name
    // was resolved.
    FHandle = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (FHandle >= 0) return true;
    // Cleared so that Open takes the full path and Commit takes the rename route.
    FFresh = false;
    return false;
}

// Gives the unnamed file a temporary name beside the target, ready to be renamed over it.
void TAtomicFile::Name() {
    // The named fallback already has a temporary name.
    if (!FTemp.empty()) return;
    const std::string self = "/proc/self/fd/" + std::to_string(FHandle);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = TempNameBeside(FTarget);
        // Links the unnamed file through its /proc entry. The AT_EMPTY_PATH form is tried when
        // that fails for another reason than a collision.
        int rc = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW);
        if (rc != 0 && errno != EEXIST) rc = ::linkat(FHandle, "", AT_FDCWD, temp.c_str(), AT_EMPTY_PATH);
        if (rc == 0) {
            FTemp = std::move(temp);
            return;
        }
        // A collision tries another name. Any other error, or 100 collisions, raises through Fail.
        if (errno != EEXIST) break;
    }
    Fail(errno);
}

// An uncommitted file is thrown away: an unnamed one vanishes on close, and a named one is
// unlinked.
TAtomicFile::~TAtomicFile() { Discard(); }

void TAtomicFile::Discard() {
    if (FHandle >= 0) ::close(FHandle);
    FHandle = -1;
    // After Commit FTemp is empty, so the new target is never unlinked here.
    if (!FTemp.empty()) ::unlink(FTemp.c_str());
    FTemp.clear();
}

void TAtomicFile::Fail(int code) {
    // Discards before raising, so after a failed Write or Commit the object is closed and later
    // calls throw EBADF.
    Discard();
    RaiseInOut("writing", FFileName, code);
}

void TAtomicFile::Write(const void* data, std::size_t count) {
    if (FHandle < 0 || FCommitted) throw EInOutError("File not open for writing: " + FFileName, EBADF);
    const char* p = static_cast<const char*>(data);
    // Loops over partial writes. EINTR is retried, and a write of zero bytes fails with EIO.
    while (count > 0) {
        ssize_t put = ::write(FHandle, p, count);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) Fail(put < 0 ? errno : EIO);
        p += put;
        count -= std::size_t(put);
    }
}

void TAtomicFile::Commit() {
    if (FHandle < 0 || FCommitted) throw EInOutError("File not open for writing: " + FFileName, EBADF);
    // The test hook may fail the commit before anything is flushed or named.
    int injected = 0;
    {
        std::lock_guard lock(gHookMutex);
        if (gWriteFailureHook) injected = gWriteFailureHook(FFileName);
    }
    if (injected) Fail(injected);
    // Flushed before the rename, so that even a system crash leaves the old or the new file whole.
    if (FFlush && ::fsync(FHandle) != 0) Fail(errno);
    // The unnamed file is linked straight to the target name. If the target appeared meanwhile,
    // linkat fails with EEXIST and the commit raises, leaving that file alone.
    if (FFresh) {
        // Locked before the name appears, so a kept handle is locked from the moment the file is
        // visible.
        if (FKeepLocked) ::flock(FHandle, LOCK_EX);
        const std::string self = "/proc/self/fd/" + std::to_string(FHandle);
        int rc = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, FTarget.c_str(), AT_SYMLINK_FOLLOW);
        if (rc != 0 && errno != EEXIST) rc = ::linkat(FHandle, "", AT_FDCWD, FTarget.c_str(), AT_EMPTY_PATH);
        if (rc != 0) Fail(errno);
        FCommitted = true;
        // A kept handle stays open for TakeHandle.
        if (!FKeepLocked) {
            ::close(FHandle);
            FHandle = -1;
        }
        // Syncs the folder so the new name itself is durable.
        if (FFlush) SyncFolderOf(FTarget);
        return;
    }
    Name();
    // The lock is held over the rename: an unlocked temporary file is a dead writer's.
    if (::rename(FTemp.c_str(), FTarget.c_str()) != 0) Fail(errno);
    // Cleared so Discard does not unlink a path another writer may since have taken.
    FTemp.clear();
    FCommitted = true;
    if (!FKeepLocked) {
        ::close(FHandle);
        FHandle = -1;
    }
    if (FFlush) SyncFolderOf(FTarget);
}

int TAtomicFile::TakeHandle() {
    // Returns -1 before Commit, or when the handle was not kept. Otherwise the caller owns the
    // descriptor, and the destructor no longer closes it.
    if (!FCommitted) return -1;
    int handle = FHandle;
    FHandle = -1;
    return handle;
}

namespace {

// Whether name could be a temporary file of some rewrite: ".<base>.<x>.tmp" or "<base>.tmpXXXXXX".
bool LooksTemporary(std::string_view name) {
    // A cheap filter that covers both temporary forms. It is wider than IsTemporaryOf, which then
    // checks the base.
    if (name.size() > 5 && name.front() == '.' && name.substr(name.size() - 4) == ".tmp") return true;
    return name.size() > 10 && name.substr(name.size() - 10, 4) == ".tmp";
}

std::vector<std::string> ListTemporaries(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    // A folder that cannot be opened lists nothing.
    if (!d) return names;
    while (dirent* e = ::readdir(d))
        if (LooksTemporary(e->d_name)) names.emplace_back(e->d_name);
    ::closedir(d);
    return names;
}

// The names in each folder that may be leftovers of rewrites, listed once and then kept current
// by the kernel's notices of names made and removed there, so that a rewrite finds its own
// target's leftovers without reading the whole folder. Where notices cannot be had, the folder
// is listed every time.
class TLeftoverWatch {
public:
    // Returns this base's temporary names among the folder's candidates, under the lock because a
    // single instance serves the whole process.
    std::vector<std::string> Of(const std::string& dir, std::string_view base) {
        std::lock_guard lock(FMutex);
        std::vector<std::string> found;
        auto take = [&](const auto& names) {
            for (const std::string& n : names)
                if (IsTemporaryOf(n, base)) found.push_back(n);
        };
        // Uses the kept set when it can be had, else a fresh listing.
        if (const std::set<std::string>* kept = Names(dir))
            take(*kept);
        else
            take(ListTemporaries(dir));
        return found;
    }

private:
    // Dev and Ino tell whether a path still names the folder that was watched.
    struct TFolder {
        dev_t Dev = 0;
        ino_t Ino = 0;
        std::set<std::string> Names;
    };
    // Reaching this many folders drops all watches before a new one is added.
    static constexpr std::size_t MaxFolders = 32;
    // Names made, moved in, removed or moved out, and the folder itself removed or moved.
    // IN_ONLYDIR refuses anything that is not a folder.
    static constexpr uint32_t Events =
        IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

    // The candidate names of dir, or none when they cannot be kept.
    const std::set<std::string>* Names(const std::string& dir) {
        // A forked child shares its parent's queue: reading it would take the parent's notices.
        if (FOwner != ::getpid()) {
            // The child gets its own queue and starts with no folders.
            if (FQueue >= 0) ::close(FQueue);
            FQueue = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            FOwner = ::getpid();
            FFolders.clear();
            FWatchOf.clear();
        }
        // With no queue, callers fall back to listing.
        if (FQueue < 0) return nullptr;
        struct stat st;
        if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
        // Applies pending notices before any kept set is trusted.
        Drain();
        auto w = FWatchOf.find(dir);
        if (w != FWatchOf.end()) {
            auto f = FFolders.find(w->second);
            // The same folder still lives at this path, so its set is current.
            if (f != FFolders.end() && f->second.Dev == st.st_dev && f->second.Ino == st.st_ino)
                return &f->second.Names;
            Forget(w->second);
        }
        if (FWatchOf.size() >= MaxFolders) {
            while (!FWatchOf.empty()) Forget(FWatchOf.begin()->second);
        }
        // Watched before it is listed, so that no name made in between is missed.
        int wd = ::inotify_add_watch(FQueue, dir.c_str(), Events);
        // Past the system's watch limit, callers fall back to listing.
        if (wd < 0) return nullptr;
        TFolder& folder = FFolders[wd];
        folder.Dev = st.st_dev;
        folder.Ino = st.st_ino;
        for (std::string& n : ListTemporaries(dir)) folder.Names.insert(std::move(n));
        // Keyed by dir as passed, which from SplitHostPath ends with a slash.
        FWatchOf[dir] = wd;
        return &folder.Names;
    }

    void Drain() {
        // Aligned so the records can be read in place.
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            ssize_t got = ::read(FQueue, buffer, sizeof buffer);
            // The queue is nonblocking, so an empty queue ends the drain.
            if (got <= 0) return;
            for (ssize_t at = 0; at < got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                // Each record is the header plus len bytes of name.
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                if (e->mask & IN_Q_OVERFLOW) {
                    // Notices were lost: every folder is listed again when next asked for.
                    while (!FWatchOf.empty()) Forget(FWatchOf.begin()->second);
                    FFolders.clear();
                    continue;
                }
                auto f = FFolders.find(e->wd);
                if (f == FFolders.end()) continue;
                // IN_IGNORED arrives when a watch ends, whether removed here or by the kernel.
                if (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                    Forget(e->wd);
                    continue;
                }
                // Keeps only names that ListTemporaries would list, so the set matches a fresh
                // listing.
                if (e->len == 0 || !LooksTemporary(e->name)) continue;
                if (e->mask & (IN_CREATE | IN_MOVED_TO))
                    f->second.Names.insert(e->name);
                else
                    f->second.Names.erase(e->name);
            }
        }
    }

    void Forget(int wd) {
        // Only known watches are removed from the kernel. Every path that mapped to wd is dropped.
        if (FFolders.erase(wd)) ::inotify_rm_watch(FQueue, wd);
        std::erase_if(FWatchOf, [wd](const auto& entry) { return entry.second == wd; });
    }

    std::mutex FMutex;
    // The process that made FQueue. It is checked to catch a fork.
    pid_t FOwner = 0;
    int FQueue = -1;
    // Kept name sets by watch descriptor.
    std::unordered_map<int, TFolder> FFolders;
    // Folder path to watch descriptor.
    std::unordered_map<std::string, int> FWatchOf;
};

// Never destroyed: a rewrite may run in another object's destructor at exit.
TLeftoverWatch& LeftoverWatch() {
    // Built on first use; later callers share it.
    static auto* watch = new TLeftoverWatch;
    return *watch;
}

} // namespace

void RemoveStaleTemporaries(const std::string& hostPath) {
    std::string dir, base;
    SplitHostPath(hostPath, dir, base);
    // Called by Open when the rewrite asked for a sweep.
    for (const std::string& name : LeftoverWatch().Of(dir, base)) {
        const std::string path = dir + name;
        // O_NOFOLLOW keeps a link named like a temporary from being opened through. O_NONBLOCK
        // keeps a FIFO from blocking the open.
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        // Only the file that was locked goes: the name may have been renamed away meanwhile.
        struct stat st, now;
        // The lock is free only when no writer holds it, since a live writer holds it from
        // creation until after its rename. The identity check ensures that the name still refers
        // to the file that was locked.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(path.c_str(), &now) == 0 && now.st_ino == st.st_ino && now.st_dev == st.st_dev)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

std::string WriteRefusal(std::string_view fileName) {
    struct stat found;
    // HostPath also reports what it found at the name.
    std::string host = HostPath(fileName, &found);
    // An unmappable name or an empty one is refused as "no such drive".
    if (host.empty() || fileName.empty()) return "no such drive";
    // A name that is no link is its own target, as its resolution found it.
    if (found.st_mode != 0 && !S_ISLNK(found.st_mode)) return RefusalOf(host, &found);
    // A link, or a name the resolution did not look at, is resolved before the checks. A missing
    // file has only its folder checked.
    return RefusalOf(ResolvedTarget(host));
}

void CheckFileWritable(std::string_view fileName) {
    // Throws the refusal reason; returns quietly when the file may be written.
    if (std::string why = WriteRefusal(fileName); !why.empty())
        throw EFCreateError("Cannot create file " + std::string(fileName) + ": " + why);
}

namespace {

// Whether the file at host path holds exactly bytes.
bool HoldsBytes(const std::string& host, std::string_view bytes) {
    // O_NONBLOCK keeps a FIFO from blocking. The size must match before any byte is read.
    int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::uint64_t(st.st_size) == bytes.size();
    char buffer[65536];
    for (std::size_t at = 0; same && at < bytes.size();) {
        // Reads at most what is left to compare, so a longer file is caught by the size check and
        // not by the reads.
        const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, bytes.size() - at));
        if (got < 0 && errno == EINTR) continue;
        // An early end of file, with got of 0, or a read error counts as different.
        same = got > 0 && std::memcmp(buffer, bytes.data() + at, std::size_t(got)) == 0;
        at += got > 0 ? std::size_t(got) : 0;
    }
    ::close(fd);
    return same;
}

} // namespace

void WriteFileAtomic(std::string_view fileName, std::string_view bytes) {
    // A rewrite that would write the same bytes writes nothing: the file keeps its time, and
    // nothing waits for the disk. A target that may not be written is still refused.
    const std::string host = HostPath(fileName);
    if (!host.empty() && !fileName.empty()) {
        const std::string target = ResolvedTarget(host);
        // Only a writable target may be skipped. A read-only file holding the same bytes still
        // goes on to TAtomicFile and is refused there.
        if (RefusalOf(target).empty() && HoldsBytes(target, bytes)) return;
    }
    TAtomicFile file(fileName);
    file.Write(bytes);
    file.Commit();
}

void WriteFileAtomic(std::string_view fileName, const std::function<void(TAtomicFile&)>& writer) {
    TAtomicFile file(fileName);
    // If writer throws, Commit is never reached and the destructor discards the file, leaving the
    // target unchanged.
    writer(file);
    file.Commit();
}

void SetWriteFailureHook(std::function<int(std::string_view fileName)> hook) {
    std::lock_guard lock(gHookMutex);
    // An empty function turns the hook off. While set, it is consulted at every Commit in the
    // process.
    gWriteFailureHook = std::move(hook);
}

} // namespace rtl
