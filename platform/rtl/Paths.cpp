// Windows-form names over the host file system.
#include "rtl/Paths.h"

#include "rtl/CodePages.h"
#include "rtl/WinRoot.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <ctime>
#include <unordered_map>
#include <unistd.h>
#include <vector>

namespace rtl {
namespace {

std::mutex gCurrentMutex;
std::optional<std::string> gCurrentDir;

bool IsSep(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool HasDrive(std::string_view name) { return name.size() >= 2 && IsDriveLetter(name[0]) && name[1] == ':'; }

std::size_t LastDelimiter(std::string_view name) { return name.find_last_of("\\:"); }

// Splits at either separator, dropping empty parts.
std::vector<std::string> SplitComponents(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && IsSep(path[i])) ++i;
        std::size_t start = i;
        while (i < path.size() && !IsSep(path[i])) ++i;
        if (i > start) parts.emplace_back(path.substr(start, i - start));
    }
    return parts;
}

void Fold(std::vector<std::string>& stack, const std::vector<std::string>& parts) {
    for (const std::string& p : parts) {
        if (p == ".") continue;
        if (p == "..") {
            if (!stack.empty()) stack.pop_back();
            continue;
        }
        stack.push_back(p);
    }
}

bool PathExists(const std::string& hostPath) {
    struct stat st;
    return ::lstat(hostPath.c_str(), &st) == 0;
}

// A folder's names by their cp1252 upper case, each with its lowest spelling (so the choice
// does not depend on the order the folder lists them in), and the folder's identity and time
// when it was listed.
struct TListing {
    dev_t Dev = 0;
    ino_t Ino = 0;
    timespec Modified{};
    std::unordered_map<std::string, std::string> ByUpper;
};

std::mutex gListingsMutex;
std::unordered_map<std::string, TListing> gListings;
constexpr std::size_t MaxListings = 256;

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// The entry of folder `dir` whose cp1252 name equals `component` without regard to case. A
// folder's listing is kept while its time shows no change: any name added, removed or renamed
// there gives it a time at least that of the clock then, so a listing is kept only when the
// folder's time was already behind the clock as it was listed.
// FolderFound tells whether dir itself is a folder.
std::optional<std::string> FindCaseInsensitive(const std::string& dir, const std::string& component,
                                               bool* FolderFound = nullptr) {
    const std::string path = dir.empty() ? std::string("/") : dir;
    const std::string wanted = CharUpperStr(component);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    if (FolderFound) *FolderFound = true;
    auto answer = [&](const TListing& l) -> std::optional<std::string> {
        auto it = l.ByUpper.find(wanted);
        if (it == l.ByUpper.end()) return std::nullopt;
        return it->second;
    };
    {
        std::lock_guard lock(gListingsMutex);
        auto it = gListings.find(path);
        if (it != gListings.end() && it->second.Dev == st.st_dev && it->second.Ino == st.st_ino &&
            SameTime(it->second.Modified, st.st_mtim))
            return answer(it->second);
    }
    timespec listedAt{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &listedAt);
    DIR* d = ::opendir(path.c_str());
    if (!d) return std::nullopt;
    TListing listing;
    listing.Dev = st.st_dev;
    listing.Ino = st.st_ino;
    listing.Modified = st.st_mtim;
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..") continue;
        auto [it, added] = listing.ByUpper.try_emplace(CharUpperStr(Utf8ToAnsi(n)), n);
        if (!added && n < it->second) it->second = std::string(n);
    }
    ::closedir(d);
    std::optional<std::string> found = answer(listing);
    if (Before(st.st_mtim, listedAt)) {
        std::lock_guard lock(gListingsMutex);
        if (gListings.size() >= MaxListings) gListings.clear();
        gListings[path] = std::move(listing);
    }
    return found;
}

std::string DriveRootHost(char drive) {
    if (drive == 'C') return DriveCDir();
    return {}; // Z: is the host root
}

std::string Normal(const std::string& hostPath) {
    std::string s = std::filesystem::path(hostPath).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// "rest" of `path` below `root` (without the leading '/'), if it lies there.
std::optional<std::string> Below(const std::string& path, const std::string& root) {
    if (path == root) return std::string();
    if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/')
        return path.substr(root.size() + 1);
    return std::nullopt;
}

std::string RealCwdWinForm() {
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    if (ec) return "C:\\";
    return WinPath(cwd.string());
}

} // namespace

std::string ExtractFilePath(std::string_view fileName) {
    std::size_t i = LastDelimiter(fileName);
    return i == std::string_view::npos ? std::string() : std::string(fileName.substr(0, i + 1));
}

std::string ExtractFileDir(std::string_view fileName) {
    std::size_t i = LastDelimiter(fileName);
    if (i == std::string_view::npos) return {};
    // "C:\" and "\\" keep their separator: without it they would name another folder.
    if (i > 0 && fileName[i] == '\\' && fileName[i - 1] != '\\' && fileName[i - 1] != ':')
        return std::string(fileName.substr(0, i));
    return std::string(fileName.substr(0, i + 1));
}

std::string ExtractFileName(std::string_view fileName) {
    std::size_t i = LastDelimiter(fileName);
    return std::string(i == std::string_view::npos ? fileName : fileName.substr(i + 1));
}

std::string ExtractFileExt(std::string_view fileName) {
    std::size_t dot = fileName.find_last_of(".\\:");
    if (dot == std::string_view::npos || fileName[dot] != '.') return {};
    return std::string(fileName.substr(dot));
}

std::string ExtractFileDrive(std::string_view fileName) {
    return HasDrive(fileName) ? std::string(fileName.substr(0, 2)) : std::string();
}

std::string ChangeFileExt(std::string_view fileName, std::string_view extension) {
    std::size_t dot = fileName.find_last_of(".\\:");
    std::string_view stem =
        (dot != std::string_view::npos && fileName[dot] == '.') ? fileName.substr(0, dot) : fileName;
    std::string result(stem);
    result += extension;
    return result;
}

std::string ExpandFileName(std::string_view fileName) {
    std::string current = GetCurrentDir();
    char drive = UpperAscii(current[0]);
    std::vector<std::string> stack;
    std::string_view rest = fileName;

    if (HasDrive(fileName)) {
        char named = UpperAscii(fileName[0]);
        rest = fileName.substr(2);
        if (!rest.empty() && IsSep(rest[0])) {
            // absolute on that drive
        } else if (named == drive) {
            stack = SplitComponents(std::string_view(current).substr(2));
        }
        drive = named;
    } else if (!rest.empty() && IsSep(rest[0])) {
        // Rooted on the current drive. A host-style "/usr/..." given while the current drive is
        // C: means the host path when drive C: has nothing of that name.
        if (drive == 'C' && rest[0] == '/' && !(rest.size() > 1 && IsSep(rest[1]))) {
            std::vector<std::string> parts = SplitComponents(rest);
            if (!parts.empty() && parts[0] != "." && parts[0] != "..") {
                std::string first = AnsiToUtf8(parts[0]);
                if (!PathExists(DriveCDir() + "/" + first) && !FindCaseInsensitive(DriveCDir(), parts[0]) &&
                    PathExists("/" + first))
                    drive = 'Z';
            }
        }
    } else {
        stack = SplitComponents(std::string_view(current).substr(2));
    }

    Fold(stack, SplitComponents(rest));
    std::string result{drive, ':', '\\'};
    for (std::size_t i = 0; i < stack.size(); ++i) {
        if (i) result += '\\';
        result += stack[i];
    }
    if (!stack.empty() && !fileName.empty() && IsSep(fileName.back())) result += '\\';
    return result;
}

std::string HostPath(std::string_view fileName) { return HostPath(fileName, nullptr); }

std::string HostPath(std::string_view fileName, struct stat* Found, bool* Missing) {
    if (Found) Found->st_mode = 0;
    if (Missing) *Missing = false;
    std::string full = ExpandFileName(fileName);
    char drive = full[0];
    if (drive != 'C' && drive != 'Z') return {};
    const std::vector<std::string> parts = SplitComponents(std::string_view(full).substr(2));
    // Most names are spelled as on disk, or name a file missing from a folder that is: one look
    // at the whole name, or at its folder, answers for them as the walk below would.
    if (!parts.empty()) {
        std::string folder = DriveRootHost(drive);
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) folder += "/" + AnsiToUtf8(parts[i]);
        const std::string whole = folder + "/" + AnsiToUtf8(parts.back());
        struct stat st;
        if (::lstat(whole.c_str(), &st) == 0) {
            if (Found) *Found = st;
            return whole;
        }
        bool folderFound = false;
        const std::optional<std::string> found = FindCaseInsensitive(folder, parts.back(), &folderFound);
        if (found) return folder + "/" + *found;
        if (folderFound) {
            if (Missing) *Missing = true;
            return whole;
        }
    }
    std::string cur = DriveRootHost(drive);
    bool missing = false;
    for (const std::string& part : parts) {
        std::string utf8 = AnsiToUtf8(part);
        std::string candidate = cur + "/" + utf8;
        if (!missing && !PathExists(candidate)) {
            if (auto found = FindCaseInsensitive(cur, part))
                candidate = cur + "/" + *found;
            else
                missing = true;
        }
        cur = std::move(candidate);
    }
    return cur.empty() ? std::string("/") : cur;
}

std::string WinPath(std::string_view hostPath) {
    std::error_code ec;
    std::filesystem::path p{std::string(hostPath)};
    if (p.is_relative()) p = std::filesystem::absolute(p, ec);
    std::string path = Normal(p.string());
    std::string driveC = Normal(DriveCDir());

    std::optional<std::string> rest = Below(path, driveC);
    if (!rest) {
        // The same folder reached through a link (a temporary root under a linked /tmp).
        std::string canonPath = Normal(std::filesystem::weakly_canonical(path, ec).string());
        std::string canonC = Normal(std::filesystem::weakly_canonical(driveC, ec).string());
        if (!ec) rest = Below(canonPath, canonC);
    }
    std::string result;
    if (rest) {
        result = "C:\\" + *rest;
    } else {
        result = "Z:\\" + (path.size() > 1 ? path.substr(1) : std::string());
    }
    std::replace(result.begin(), result.end(), '/', '\\');
    return Utf8ToAnsi(result);
}

std::string GetCurrentDir() {
    {
        std::lock_guard lock(gCurrentMutex);
        if (gCurrentDir) return *gCurrentDir;
    }
    std::string start = RealCwdWinForm();
    std::lock_guard lock(gCurrentMutex);
    if (!gCurrentDir) gCurrentDir = start;
    return *gCurrentDir;
}

bool SetCurrentDir(std::string_view dir) {
    if (dir.empty()) return false;
    std::string host = HostPath(dir);
    struct stat st;
    if (host.empty() || ::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    std::string win = WinPath(host);
    std::lock_guard lock(gCurrentMutex);
    gCurrentDir = win;
    return true;
}

std::string GetWindowsDirectory() { return "C:\\WINDOWS"; }

} // namespace rtl
