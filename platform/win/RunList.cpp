// The list of top-level windows across the suite's processes: one small file per window in the
// machine root's run folder (class, caption, pid), so that one program can see another's windows.
// A file whose process has died (or whose pid now belongs to another process) is removed.
#include "win/WinInternal.h"

#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/WinRoot.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <sys/inotify.h>
#include <unistd.h>

namespace win {
using namespace detail;

namespace {

namespace fs = std::filesystem;

struct Entry {
    DWORD pid = 0;
    std::string start, cls, caption;
    std::uintptr_t hwnd = 0;
};

std::string StartTime(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return {};
    auto p = line.rfind(')');
    if (p == std::string::npos) return {};
    std::istringstream rest(line.substr(p + 2));
    std::string field;
    // Fields after the command name start at 3 (state); the start time is field 22.
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) return field;
    return {};
}

// Our own start time, read once per process: window searches ask for it for every file listed.
const std::string& OwnStartTime() {
    static DWORD cachedPid = 0;
    static std::string cached;
    if (cachedPid != OwnProcessId()) {
        cachedPid = OwnProcessId();
        cached = StartTime(long(cachedPid));
    }
    return cached;
}

bool Alive(const Entry& e) {
    if (e.pid == 0) return false;
    if (::kill(pid_t(e.pid), 0) != 0 && errno != EPERM) return false;
    std::string st = StartTime(long(e.pid));
    return st.empty() || e.start.empty() || st == e.start;
}

std::string Escape(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '\\')
            o += "\\\\";
        else if (c == '\n')
            o += "\\n";
        else if (c == '\r')
            o += "\\r";
        else
            o += c;
    }
    return o;
}

std::string Unescape(const std::string& s) {
    std::string o;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            o += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            o += s[i];
        }
    }
    return o;
}

bool Parse(const fs::path& p, Entry* e) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::string line;
    bool any = false;
    while (std::getline(in, line)) {
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string k = line.substr(0, eq), v = Unescape(line.substr(eq + 1));
        if (k == "pid")
            e->pid = DWORD(std::strtoul(v.c_str(), nullptr, 10));
        else if (k == "start")
            e->start = v;
        else if (k == "hwnd")
            e->hwnd = std::uintptr_t(std::strtoull(v.c_str(), nullptr, 16));
        else if (k == "class")
            e->cls = v;
        else if (k == "caption")
            e->caption = v;
        any = true;
    }
    return any && e->pid;
}

// The generation a file's name gives, 0 for a name without one ("<pid>-<hwnd>.win").
unsigned GenerationOf(const fs::path& p) {
    const std::string stem = p.stem().string();
    const auto first = stem.find('-'), last = stem.rfind('-');
    if (first == std::string::npos || last == first) return 0;
    return unsigned(std::strtoul(stem.c_str() + last + 1, nullptr, 16));
}

// Reads a window's file; when it has gone since it was listed, its window was written anew into
// a later generation, made before the file went: the next ones are read instead, and when the
// window has gone far ahead meanwhile, the latest the folder holds. False for a window that went,
// or a file that is not a window's.
bool ParseLatest(fs::path& p, Entry* e) {
    if (Parse(p, e)) return true;
    std::error_code ec;
    if (fs::exists(p, ec)) return false;
    const std::string stem = p.stem().string();
    const auto first = stem.find('-'), last = stem.rfind('-');
    if (first == std::string::npos) return false;
    const std::string base = last == first ? stem : stem.substr(0, last);
    unsigned gen = last == first ? 0 : unsigned(std::strtoul(stem.c_str() + last + 1, nullptr, 16));
    for (int round = 0; round < 8; ++round) {
        for (int ahead = 0; ahead < 64; ++ahead) {
            char name[32];
            std::snprintf(name, sizeof name, "-%x.win", ++gen);
            const fs::path at = p.parent_path() / (base + name);
            if (Parse(at, e)) {
                p = at;
                return true;
            }
        }
        // Far ahead, or gone: the folder tells.
        bool any = false;
        unsigned latest = 0;
        for (auto& de : fs::directory_iterator(p.parent_path(), ec)) {
            const std::string name = de.path().filename().string();
            if (name.size() > base.size() + 5 && name.compare(0, base.size() + 1, base + "-") == 0 &&
                de.path().extension() == ".win") {
                const unsigned g = GenerationOf(de.path());
                if (!any || g > latest) latest = g;
                any = true;
            }
        }
        if (!any) return false;
        gen = latest - 1;
    }
    return false;
}

struct Mine {
    DWORD pid;
    fs::path dir;
    fs::path path;       // the window's file now, empty before the first write
    unsigned gen = 0;    // of that file
    std::string written; // what the file holds
};

// "<pid>-<hwnd>-<generation>.win": each rewrite makes the next generation.
fs::path FileOf(const fs::path& dir, HWND hwnd, unsigned gen) {
    char name[80];
    std::snprintf(name, sizeof name, "%ld-%lx-%x.win", long(getpid()),
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(hwnd)), gen);
    return dir / name;
}

struct RunState {
    std::map<std::uintptr_t, Mine> mine; // our windows and where their files are
    std::map<std::pair<DWORD, std::uintptr_t>, std::uintptr_t> proxyOf;
    std::map<std::uintptr_t, fs::path> proxyPath;
    std::uintptr_t nextProxy = 0x40000000;
    ~RunState() {
        std::error_code ec;
        for (auto& [h, m] : mine)
            if (m.pid == OwnProcessId()) fs::remove(m.path, ec);
    }
};

RunState& R() {
    static RunState s;
    return s;
}

void Write(Window* w, Mine& m) {
    std::ostringstream out;
    out << "pid=" << getpid() << "\n"
        << "start=" << OwnStartTime() << "\n"
        << "hwnd=" << std::hex << reinterpret_cast<std::uintptr_t>(w->handle) << std::dec << "\n"
        << "class=" << Escape(w->cls->name) << "\n"
        << "caption=" << Escape(w->text) << "\n";
    // Shown or hidden, a window's file stays as it is: only what it holds is written again.
    std::string text = out.str();
    if (text == m.written) return;
    // Read by the other programs: the new text goes into a file of its own, named whole, beside
    // the old one, which then goes, so that a reader finds the window at every moment and takes
    // the later of two. No rename replaces a file, which on some file systems waits for the new
    // file's data to be written out. After a system crash nothing in it is worth keeping, so it
    // is never flushed; what a writer killed mid-way leaves is swept when the next program starts.
    const fs::path next = FileOf(m.dir, w->handle, m.gen + 1);
    // The next generation's name is new: the file is linked in under it. One left there by a
    // process that had our pid before is written over.
    auto put = [&](bool Fresh) {
        rtl::TAtomicFile file(rtl::TAtomicFile::THostPath{next.string(), false, Fresh});
        file.SkipFlush();
        file.Write(text);
        file.Commit();
    };
    try {
        try {
            put(true);
        } catch (const rtl::Exception&) {
            put(false);
        }
    } catch (const rtl::Exception&) {
        return; // not listed anew: other programs see the window as it was, or not at all
    }
    std::error_code ec;
    if (!m.path.empty()) fs::remove(m.path, ec);
    m.path = next;
    ++m.gen;
    m.written = std::move(text);
}

// Removes the files of processes that are gone (killed, or ended without removing them), once
// for each process and run folder, when its first window is listed.
void SweepDeadEntries(const fs::path& dir) {
    static DWORD sweptBy = 0;
    static fs::path sweptDir;
    if (sweptBy == OwnProcessId() && sweptDir == dir) return;
    sweptBy = OwnProcessId();
    sweptDir = dir;
    std::error_code ec;
    std::vector<fs::path> dead;
    std::set<std::string> rewritten; // window files some rewrite left a temporary file of
    for (auto& de : fs::directory_iterator(dir, ec)) {
        const std::string name = de.path().filename().string();
        if (const auto win = name.find(".win."); name.size() > 4 && name[0] == '.' && win != std::string::npos &&
                                                 name.compare(name.size() - 4, 4, ".tmp") == 0)
            rewritten.insert(name.substr(1, win + 3));
        if (de.path().extension() != ".win") continue;
        Entry e;
        // An entry not yet whole (or not ours to read) is left to the window searches.
        if (Parse(de.path(), &e) && !Alive(e)) dead.push_back(de.path());
    }
    for (const fs::path& p : dead) fs::remove(p, ec);
    for (const std::string& name : rewritten) rtl::RemoveStaleTemporaries((dir / name).string());
}

} // namespace

namespace detail {

void RunListAdd(Window* w) {
    std::error_code ec;
    fs::path dir = rtl::RunDir();
    fs::create_directories(dir, ec);
    SweepDeadEntries(dir);
    Mine& m = R().mine[reinterpret_cast<std::uintptr_t>(w->handle)];
    m = Mine{OwnProcessId(), dir, {}, 0, {}};
    Write(w, m);
}

void RunListUpdate(Window* w) {
    auto it = R().mine.find(reinterpret_cast<std::uintptr_t>(w->handle));
    if (it == R().mine.end() || it->second.pid != OwnProcessId()) return;
    Write(w, it->second);
}

void RunListRemove(Window* w) {
    auto it = R().mine.find(reinterpret_cast<std::uintptr_t>(w->handle));
    if (it == R().mine.end()) return;
    std::error_code ec;
    if (it->second.pid == OwnProcessId()) fs::remove(it->second.path, ec);
    R().mine.erase(it);
}

namespace {

// The other processes' window files as the run folder listed them last. The folder is watched,
// so a look costs one read of the watch until another process adds or removes a window's file;
// our own writes there say nothing new. Without a watch the folder is listed again when its time
// has changed since, or changed so lately that its time may not show a change after it.
struct ListedFiles {
    fs::path dir;
    bool valid = false;
    fs::file_time_type stamp;
    std::vector<fs::path> files;
};

struct FolderWatch {
    int fd = -1;
    DWORD pid = 0; // a forked child shares its parent's watch and makes its own
    fs::path dir;
    bool unavailable = false;

    void Drop() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    // Starts watching dir; false when the system gives no watch.
    bool Start(const fs::path& d) {
        Drop();
        if (unavailable) return false;
        fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd < 0) {
            unavailable = true;
            return false;
        }
        if (::inotify_add_watch(fd, d.c_str(),
                                IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                    IN_ONLYDIR) < 0) {
            Drop();
            return false;
        }
        pid = OwnProcessId();
        dir = d;
        return true;
    }

    // Reads what happened since the last look: true when another process's window file came or
    // went, or when the watch cannot tell (then it is dropped, to be made again).
    bool OthersChanged() {
        const std::string own = std::to_string(OwnProcessId()) + "-";
        bool changed = false;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                if (n < 0 && errno == EINTR) continue;
                if (n < 0 && errno != EAGAIN) {
                    Drop();
                    return true;
                }
                return changed;
            }
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + e->len);
                if (e->mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
                    Drop();
                    return true;
                }
                const std::string_view name = e->len ? std::string_view(e->name) : std::string_view();
                const bool window = name.size() > 4 && name.substr(name.size() - 4) == ".win";
                if (window && name.substr(0, own.size()) != own) changed = true;
            }
        }
    }
};

const std::vector<fs::path>& OtherWindowFiles(const fs::path& dir) {
    static ListedFiles listed;
    static FolderWatch watch;
    if (watch.fd >= 0 && (watch.pid != OwnProcessId() || watch.dir != dir)) {
        watch.Drop();
        listed.valid = false;
    }
    std::error_code ec;
    if (watch.fd >= 0) {
        if (!watch.OthersChanged() && listed.valid && watch.fd >= 0) return listed.files;
        listed.valid = false;
    }
    // Watched from before the listing, so nothing that comes after it is missed.
    const bool watched = watch.fd >= 0 || watch.Start(dir);
    fs::file_time_type stamp = fs::last_write_time(dir, ec);
    if (!watched) {
        bool settled = !ec && fs::file_time_type::clock::now() - stamp > std::chrono::milliseconds(100);
        if (settled && listed.valid && listed.dir == dir && listed.stamp == stamp) return listed.files;
    }
    auto& s = R();
    std::set<fs::path> own;
    for (auto& [h, m] : s.mine)
        if (m.pid == OwnProcessId()) own.insert(m.path);
    listed.files.clear();
    for (auto& de : fs::directory_iterator(dir, ec))
        if (de.path().extension() == ".win" && !own.count(de.path())) listed.files.push_back(de.path());
    std::sort(listed.files.begin(), listed.files.end());
    listed.dir = dir;
    listed.stamp = stamp;
    listed.valid = watched || (!ec && fs::file_time_type::clock::now() - stamp > std::chrono::milliseconds(100));
    return listed.files;
}

} // namespace

std::vector<HWND> ForeignTopLevels() {
    std::vector<HWND> out;
    std::error_code ec;
    fs::path dir = rtl::RunDir();
    auto& s = R();
    // A window being written anew has two files for a moment: the later generation holds. A
    // file gone since the listing was replaced by a later one, which a listing made now shows.
    std::map<std::pair<DWORD, std::uintptr_t>, std::pair<unsigned, fs::path>> latest;
    std::vector<std::pair<DWORD, std::uintptr_t>> order;
    bool vanished = true;
    for (int listing = 0; listing < 8 && vanished; ++listing) {
        vanished = false;
        latest.clear();
        order.clear();
        // A copy: removing a dead process's file below changes the folder.
        const std::vector<fs::path> files = OtherWindowFiles(dir);
        for (const fs::path& listed : files) {
            Entry e;
            fs::path p = listed;
            if (!ParseLatest(p, &e)) {
                vanished = vanished || !fs::exists(listed, ec);
                continue;
            }
            bool ours = e.pid == OwnProcessId() && (e.start.empty() || e.start == OwnStartTime());
            if (ours) continue;
            if (!Alive(e)) {
                fs::remove(p, ec);
                continue;
            }
            const auto key = std::make_pair(e.pid, e.hwnd);
            const unsigned gen = GenerationOf(p);
            auto [at, added] = latest.try_emplace(key, gen, p);
            if (added)
                order.push_back(key);
            else if (gen > at->second.first)
                at->second = {gen, p};
        }
    }
    for (const auto& key : order) {
        const fs::path& p = latest[key].second;
        auto it = s.proxyOf.find(key);
        std::uintptr_t h;
        if (it == s.proxyOf.end()) {
            h = s.nextProxy;
            s.nextProxy += 4;
            s.proxyOf[key] = h;
        } else {
            h = it->second;
        }
        s.proxyPath[h] = p;
        out.push_back(reinterpret_cast<HWND>(h));
    }
    return out;
}

bool ForeignInfo(HWND hwnd, std::string* cls, std::string* caption, DWORD* pid) {
    auto& s = R();
    auto it = s.proxyPath.find(reinterpret_cast<std::uintptr_t>(hwnd));
    if (it == s.proxyPath.end()) return false;
    Entry e;
    if (!ParseLatest(it->second, &e)) return false;
    if (!Alive(e)) return false;
    if (cls) *cls = e.cls;
    if (caption) *caption = e.caption;
    if (pid) *pid = e.pid;
    return true;
}

bool IsForeignWindow(HWND hwnd) { return ForeignInfo(hwnd, nullptr, nullptr, nullptr); }

void ResetRunList() {
    auto& s = R();
    std::error_code ec;
    for (auto& [h, m] : s.mine)
        if (m.pid == OwnProcessId()) fs::remove(m.path, ec);
    s.mine.clear();
    s.proxyPath.clear();
}

} // namespace detail
} // namespace win
