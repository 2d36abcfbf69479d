// The registry store: one parsed tree per process, read again only when user.reg changed, and
// every change committed whole under the file's lock.
#include "rtl/Registry.h"

#include "rtl/CodePages.h"
#include "rtl/LineSplitter.h"
#include "rtl/LockedFile.h"
#include "rtl/StringLists.h"
#include "rtl/SysUtils.h"
#include "rtl/WinRoot.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace rtl {
namespace {

// The only root the file holds. Parse folds a header's prefix and compares it with this text, so
// it must stay in upper case or no header would match.
const char* const kRootName = "HKEY_CURRENT_USER";

// The key of every child and value map, so lookups ignore case while each node and value keeps the
// spelling it was first made with.
std::string Fold(std::string_view s) { return CharUpperStr(s); }

// One named value. Data holds the raw bytes: quoted text is read back with its terminating '\0'
// added, and a dword as 4 bytes, lowest first. Type may be any 32-bit number, since hex(N) lines
// carry it.
struct TRegValue {
    std::string Name;
    std::uint32_t Type = REG_NONE;
    std::string Data;
    // Its line in the file, kept so that a commit does not format every value again.
    mutable std::string Line;
};

// A key. Children is ordered by folded name, so both the file and ListNames give subkeys in that
// order. Values keep the order they were made in, and ValueIndex gives each one's position in
// Values.
struct TRegNode {
    std::string Name;
    std::map<std::string, std::unique_ptr<TRegNode>> Children; // by folded name
    std::vector<TRegValue> Values;                             // in the order they were made
    std::unordered_map<std::string, std::size_t> ValueIndex;   // folded name -> position

    // Null when no child has that name in any case.
    TRegNode* Child(std::string_view name) const {
        auto it = Children.find(Fold(name));
        return it == Children.end() ? nullptr : it->second.get();
    }
    // The map's operator[] leaves an empty slot for a new name, which is filled here. An existing
    // child keeps its spelling. made is only ever set to true, never reset, so one flag passed
    // over several calls reports whether any of them made a key.
    TRegNode* MakeChild(std::string_view name, bool* made = nullptr) {
        auto& slot = Children[Fold(name)];
        if (!slot) {
            slot = std::make_unique<TRegNode>();
            slot->Name = std::string(name);
            if (made) *made = true;
        }
        return slot.get();
    }
    // The pointer is into Values, so an AddValue that grows the vector, or any EraseValue, leaves
    // it dangling.
    TRegValue* Value(std::string_view name) {
        auto it = ValueIndex.find(Fold(name));
        return it == ValueIndex.end() ? nullptr : &Values[it->second];
    }
    // Callers first check Value for the name. A second value of the same name would take over the
    // index while the first stayed in Values and was still written.
    void AddValue(TRegValue v) {
        ValueIndex[Fold(v.Name)] = Values.size();
        Values.push_back(std::move(v));
    }
    // Erasing shifts every later value down by one, so the whole index is rebuilt rather than
    // adjusted.
    bool EraseValue(std::string_view name) {
        auto it = ValueIndex.find(Fold(name));
        if (it == ValueIndex.end()) return false;
        Values.erase(Values.begin() + static_cast<std::ptrdiff_t>(it->second));
        ValueIndex.clear();
        for (std::size_t i = 0; i < Values.size(); ++i) ValueIndex[Fold(Values[i].Name)] = i;
        return true;
    }
};

using TKeyPath = std::vector<std::string>;

// ---- REGEDIT4 text

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Callers check IsHex first. OR-ing with 0x20 lowers a letter: 'B' (0x42) becomes 'b' (0x62),
// giving 11.
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// Only '\' and '"' are escaped, the two escapes Unquote undoes. A text holding neither is appended
// as it is.
void AppendEscaped(std::string& out, std::string_view s) {
    if (s.find_first_of("\\\"") == std::string_view::npos) {
        out.append(s);
        return;
    }
    for (char c : s) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
}

const char* const kHexDigits = "0123456789abcdef";

// The room is filled with commas first, then each byte writes its two digits at a stride of 3.
// Bytes 0A FF give "0a,ff" (5 chars, 2*3-1). No bytes add nothing.
void AppendHexBytes(std::string& out, std::string_view data) {
    std::size_t at = out.size();
    out.resize(at + (data.empty() ? 0 : data.size() * 3 - 1), ',');
    for (std::size_t i = 0; i < data.size(); ++i, at += 3) {
        auto b = static_cast<unsigned char>(data[i]);
        out[at] = kHexDigits[b >> 4];
        out[at + 1] = kHexDigits[b & 15];
    }
}

// Whether a text value can be written in quotes and read back byte for byte.
bool QuotableText(const std::string& data) {
    // The trailing '\0' is dropped when written and added back by ParseValue, so it must be there.
    // A byte below 0x20 (an inner '\0', CR or LF) would break the line or be lost, so such text
    // goes out as hex with its type number instead.
    if (data.empty() || data.back() != '\0') return false;
    for (std::size_t i = 0; i + 1 < data.size(); ++i)
        if (static_cast<unsigned char>(data[i]) < 0x20) return false;
    return true;
}

// Writes one value line ending in CRLF. An empty name is the default value and is written as '@'.
void FormatValueLine(std::string& out, const TRegValue& v) {
    if (v.Name.empty()) {
        out += '@';
    } else {
        out += '"';
        AppendEscaped(out, v.Name);
        out += '"';
    }
    out += '=';
    if (v.Type == REG_SZ && QuotableText(v.Data)) {
        out += '"';
        AppendEscaped(out, std::string_view(v.Data).substr(0, v.Data.size() - 1));
        out += '"';
    } else if (v.Type == REG_DWORD && v.Data.size() == 4) {
        // Data is lowest byte first, but the digits go highest first, so byte 3 fills positions
        // 6-7. Data 01 00 00 00 gives "dword:00000001".
        char digits[] = "dword:00000000";
        for (int i = 0; i < 4; ++i) {
            auto b = static_cast<unsigned char>(v.Data[static_cast<std::size_t>(3 - i)]);
            digits[6 + 2 * i] = kHexDigits[b >> 4];
            digits[7 + 2 * i] = kHexDigits[b & 15];
        }
        out += digits;
    } else {
        // REG_BINARY, a dword of another size, text that cannot be quoted, and every other type
        // fall through to a hex list.
        if (v.Type == REG_BINARY) {
            out += "hex:";
        } else {
            // The longest output is "hex(ffffffff):", 14 characters plus the terminator.
            char buf[24];
            std::snprintf(buf, sizeof buf, "hex(%x):", v.Type);
            out += buf;
        }
        AppendHexBytes(out, v.Data);
    }
    out += "\r\n";
}

// Line is mutable so a const value can fill it once. Every change to Type or Data clears it, so a
// commit never writes a stale line.
void AppendValueLine(std::string& out, const TRegValue& v) {
    if (v.Line.empty()) FormatValueLine(v.Line, v);
    out += v.Line;
}

// path holds "\name\name" below the root and is cut back after each child. A key with no values
// still gets its header so it survives a reload. The root's header is written only when the root
// has values.
void WriteNode(const TRegNode& node, std::string& path, std::string& out) {
    if (!path.empty() || !node.Values.empty()) {
        out += '[';
        out += kRootName;
        out += path;
        out += "]\r\n";
        for (const TRegValue& v : node.Values) AppendValueLine(out, v);
        out += "\r\n";
    }
    for (const auto& [folded, child] : node.Children) {
        std::size_t len = path.size();
        path += '\\';
        path += child->Name;
        WriteNode(*child, path, out);
        path.resize(len);
    }
}

// Writes the header line and then the tree depth first.
std::string Serialize(const TRegNode& root) {
    std::string out;
    out.reserve(1 << 16);
    out = "REGEDIT4\r\n\r\n";
    std::string path;
    WriteNode(root, path, out);
    return out;
}

// Root always exists, so even a damaged file gives a tree of its sound lines. Problems being empty
// means every line was read.
struct TParsed {
    std::unique_ptr<TRegNode> Root = std::make_unique<TRegNode>();
    std::vector<std::string> Problems; // "line N: why"
};

// A quoted text starting at s[i] == '"'; i ends after the closing quote.
std::optional<std::string> Unquote(std::string_view s, std::size_t& i) {
    // On return, i is just past the closing quote. With no closing quote it reaches s.size() and
    // the result is nullopt.
    std::string r;
    for (++i; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            ++i;
            return r;
        }
        // A '\' escapes only '\' or '"'. Before any other character it is kept as a plain
        // backslash.
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) c = s[++i];
        r += c;
    }
    return std::nullopt;
}

// Blank or empty input gives no bytes. Otherwise each byte needs exactly two hex digits, with
// commas between and blanks allowed around them: "0a, ff" gives two bytes, while "0a," and "a"
// fail.
std::optional<std::string> ParseHexList(std::string_view s) {
    std::string r;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    };
    skipBlanks();
    if (i == s.size()) return r;
    for (;;) {
        skipBlanks();
        if (i + 1 >= s.size() || !IsHex(s[i]) || !IsHex(s[i + 1])) return std::nullopt;
        r += static_cast<char>(HexValue(s[i]) * 16 + HexValue(s[i + 1]));
        i += 2;
        skipBlanks();
        if (i == s.size()) return r;
        if (s[i++] != ',') return std::nullopt;
    }
}

// The value of a line "name"=data; nullopt when it is not sound.
std::optional<TRegValue> ParseValue(std::string_view line) {
    TRegValue v;
    std::size_t i = 0;
    // Parse only passes lines that are not empty and start with '"' or '@'.
    if (line[0] == '@') {
        i = 1;
    } else {
        std::optional<std::string> name = Unquote(line, i);
        if (!name) return std::nullopt;
        v.Name = std::move(*name);
    }
    // The '=' must follow the name at once. "name" = ... with a blank before it is rejected.
    if (i >= line.size() || line[i] != '=') return std::nullopt;
    std::string_view data = line.substr(i + 1);
    while (!data.empty() && (data.back() == ' ' || data.back() == '\t')) data.remove_suffix(1);
    // The quoted text must end the line once trailing blanks are cut. Its '\0' is added back to
    // match QuotableText's form.
    if (!data.empty() && data[0] == '"') {
        std::size_t j = 0;
        std::optional<std::string> text = Unquote(data, j);
        if (!text || j != data.size()) return std::nullopt;
        v.Type = REG_SZ;
        v.Data = std::move(*text) + '\0';
        return v;
    }
    // Exactly eight digits, so "dword:1" is unreadable.
    if (data.substr(0, 6) == "dword:") {
        std::string_view digits = data.substr(6);
        if (digits.size() != 8) return std::nullopt;
        std::uint32_t n = 0;
        for (char c : digits) {
            if (!IsHex(c)) return std::nullopt;
            n = (n << 4) | static_cast<std::uint32_t>(HexValue(c));
        }
        v.Type = REG_DWORD;
        // Stored lowest byte first, the order FormatValueLine and ReadInteger read back.
        for (int k = 0; k < 4; ++k) v.Data += static_cast<char>((n >> (8 * k)) & 0xFF);
        return v;
    }
    if (data.substr(0, 4) == "hex:") {
        v.Type = REG_BINARY;
        data.remove_prefix(4);
    } else if (data.substr(0, 4) == "hex(") {
        std::size_t close = data.find("):");
        // close == 4 is an empty "hex():". More than eight digits would overflow 32 bits.
        // "hex(7):" gives close 5 and type 7.
        if (close == std::string_view::npos || close == 4 || close > 12) return std::nullopt;
        std::uint32_t type = 0;
        for (char c : data.substr(4, close - 4)) {
            if (!IsHex(c)) return std::nullopt;
            type = (type << 4) | static_cast<std::uint32_t>(HexValue(c));
        }
        v.Type = type;
        data.remove_prefix(close + 2);
    } else {
        return std::nullopt;
    }
    std::optional<std::string> bytes = ParseHexList(data);
    if (!bytes) return std::nullopt;
    v.Data = std::move(*bytes);
    return v;
}

// Reads every line and notes each unsound one, then goes on. The result is the tree of the lines
// that were sound, together with the list of problems.
TParsed Parse(const std::string& content) {
    TParsed result;
    std::vector<std::string_view> lines;
    TLineSplitter splitter(content);
    // The views point into content, which outlives them. A value's cached Line is a copy.
    for (std::string_view line; splitter.Next(line);) lines.push_back(line);
    auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        return s;
    };
    auto problem = [&](std::size_t index, const std::string& why) {
        result.Problems.push_back("line " + std::to_string(index + 1) + ": " + why);
    };

    // The first line that is not blank or a comment must be REGEDIT4. If it is not, one problem is
    // noted and that line is still read as a key or value.
    bool headerSeen = false;
    TRegNode* current = nullptr;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::string_view line = trim(lines[n]);
        if (line.empty() || line[0] == ';') continue;
        if (!headerSeen) {
            headerSeen = true;
            if (line == "REGEDIT4") continue;
            problem(n, "no REGEDIT4 header");
        }
        if (line[0] == '[') {
            // Cleared first, so values under a rejected header are reported as outside a key
            // rather than landing in the key before it.
            current = nullptr;
            std::string_view path =
                line.size() >= 2 && line.back() == ']' ? line.substr(1, line.size() - 2) : std::string_view();
            std::size_t rootLen = std::strlen(kRootName);
            // The prefix is compared without regard to case, so "[hkey_current_user\Software]" is
            // accepted. "[HKEY_CURRENT_USERX]" fails the check for a '\' after the root.
            if (path.size() < rootLen || Fold(path.substr(0, rootLen)) != kRootName ||
                (path.size() > rootLen && path[rootLen] != '\\')) {
                problem(n, "not a key of " + std::string(kRootName));
                continue;
            }
            TRegNode* node = result.Root.get();
            std::string_view rest = path.substr(rootLen);
            bool sound = true;
            // Each step starts at a '\' and drops it. A doubled or trailing '\' (for example
            // "...\a\]") leaves an empty name, which makes the header unsound.
            while (sound && !rest.empty()) {
                rest.remove_prefix(1);
                std::size_t next = rest.find('\\');
                std::string_view name = rest.substr(0, next);
                if (name.empty())
                    sound = false;
                else
                    node = node->MakeChild(name);
                rest = next == std::string_view::npos ? std::string_view() : rest.substr(next);
            }
            if (!sound) {
                problem(n, "empty key name");
                continue;
            }
            current = node;
            continue;
        }
        if (line[0] != '"' && line[0] != '@') {
            problem(n, "not a value");
            continue;
        }
        // A hex list may go on over lines ending in '\'.
        std::string joined(line);
        bool continued = false;
        // Only lines holding "=hex" are joined, so quoted text ending in '\' stays as written. n
        // moves to each joined line, so a problem reports the last of them.
        while (!joined.empty() && joined.back() == '\\' && joined.find("=hex") != std::string::npos &&
               n + 1 < lines.size()) {
            joined.pop_back();
            joined += trim(lines[++n]);
            continued = true;
        }
        std::optional<TRegValue> value = ParseValue(joined);
        if (!value) {
            problem(n, "unreadable value");
            continue;
        }
        if (!current) {
            problem(n, "value outside a key");
            continue;
        }
        // Only a single-line value keeps its trimmed line for reuse. A joined hex list is
        // formatted again at the next commit.
        if (!continued) value->Line = joined + "\r\n";
        if (TRegValue* old = current->Value(value->Name)) {
            // One value per name: the later line gives the data, the first its spelling, and
            // the next commit writes that spelling, so memory and file name it alike.
            old->Type = value->Type;
            old->Data = std::move(value->Data);
            // An identical spelling may reuse the new line. A different one clears it, so the next
            // commit writes the first spelling with the new data.
            if (old->Name == value->Name)
                old->Line = std::move(value->Line);
            else
                old->Line.clear();
        } else {
            current->AddValue(std::move(*value));
        }
    }
    return result;
}

// ---- The store

struct TKeyHandle {
    TKeyPath Path;
    bool Writable = false;
};

class TRegStore {
public:
    // Never destroyed: keys may still be closed by other libraries' static objects at exit.
    static TRegStore& Instance() {
        // Made once, on first use, through a function-local static.
        static TRegStore* store = new TRegStore;
        return *store;
    }

    // Guards Handles and the cached tree. TOpenKey holds it for each Reg* call.
    std::mutex Mutex;
    // Every live handle. Resolve looks a handle up here before treating it as a pointer, so a
    // closed or foreign handle is refused rather than followed.
    std::set<TKeyHandle*> Handles;

    // The tree as user.reg holds it now. Caller holds Mutex.
    TRegNode& Tree() {
        // The file's path is asked for on every call, so a change of path, as well as a change of
        // stamp, makes the tree be read again.
        std::string path = UserRegistryFile();
        TFileStamp now = StampOf(path);
        // The cached tree is reused while path and stamp match what was last read or written.
        if (FRoot && path == FPath && now == FStamp) return *FRoot;
        std::string content;
        TFileStamp stamp;
        // A file that cannot be read gives an empty tree with a default stamp, and the next call
        // compares stamps again.
        if (!ReadWholeFile(path, content, &stamp)) {
            Adopt(path, std::make_unique<TRegNode>(), TFileStamp{});
            return *FRoot;
        }
        TParsed parsed = Parse(content);
        if (parsed.Problems.empty()) {
            Adopt(path, std::move(parsed.Root), stamp);
            return *FRoot;
        }
        // Damaged: repair under the lock, unless another process is doing so.
        TLockedFile file(path);
        // With the lock, LoadLocked reads the file again, since it may have changed, and repairs
        // it. Without the lock the sound part is only used in memory and reported.
        if (file.Locked()) {
            LoadLocked(file, path);
        } else {
            Report(path, parsed.Problems, false);
            Adopt(path, std::move(parsed.Root), stamp);
        }
        return *FRoot;
    }

    // Runs change on the latest tree under the file's lock and commits it when it says it
    // changed something. Caller holds Mutex.
    template <typename Change>
    long Commit(Change change) {
        // The whole read-change-write runs under the file's lock, so changes from other processes
        // are not lost.
        std::string path = UserRegistryFile();
        TLockedFile file(path);
        if (!file.Locked()) return ERROR_CANTWRITE;
        // The file is read again when the tree is missing, the path changed or the stamp differs,
        // so change always edits what the file holds now.
        if (!(FRoot && path == FPath && file.Stamp() == FStamp) && !LoadLocked(file, path)) return ERROR_CANTWRITE;
        bool changed = false;
        // change sets changed. An error, or no change, leaves the file untouched.
        long rc = change(*FRoot, changed);
        if (rc != ERROR_SUCCESS || !changed) return rc;
        if (!file.Replace(Serialize(*FRoot))) {
            FRoot.reset(); // the tree no longer matches the file: read it again
            return ERROR_CANTWRITE;
        }
        // Taking the stamp of our own write keeps the next Tree from reading it back.
        FStamp = file.Stamp();
        return ERROR_SUCCESS;
    }

private:
    // Replaces the cached tree along with the path and stamp it came from.
    void Adopt(const std::string& path, std::unique_ptr<TRegNode> root, const TFileStamp& stamp) {
        FPath = path;
        FRoot = std::move(root);
        FStamp = stamp;
    }

    // Reads the locked file; a damaged one is set aside as .bad and rewritten with its sound part.
    bool LoadLocked(TLockedFile& file, const std::string& path) {
        std::string content;
        if (!file.Read(content)) return false;
        TParsed parsed = Parse(content);
        if (!parsed.Problems.empty()) {
            // The damaged content is set aside as .bad before any rewrite. If that fails, the file
            // stays as it was and only the tree in memory holds the sound part.
            bool saved = ReplaceFile(path + ".bad", content);
            Report(path, parsed.Problems, saved);
            if (saved) file.Replace(Serialize(*parsed.Root));
        }
        // The stamp is taken after any rewrite above.
        Adopt(path, std::move(parsed.Root), file.Stamp());
        return true;
    }

    // Reports each path and first problem once per process. Without this, every Tree call on a
    // damaged file that stays unlocked would print again.
    void Report(const std::string& path, const std::vector<std::string>& problems, bool saved) {
        std::string key = path + '\n' + problems.front();
        if (FReported.count(key)) return;
        FReported.insert(key);
        std::string msg = "registry file " + path + " is damaged (" + problems.front();
        if (problems.size() > 1) msg += ", and " + std::to_string(problems.size() - 1) + " more";
        msg += "); its sound part is kept";
        if (saved) msg += ", the file as it was is in " + path + ".bad";
        std::fprintf(stderr, "%s\n", msg.c_str());
    }

    // Path of the file FRoot was read from or written to.
    std::string FPath;
    // Null until the first read, and after a failed write, so the next call reads again.
    std::unique_ptr<TRegNode> FRoot;
    // The stamp that goes with FRoot.
    TFileStamp FStamp;
    // Keys of reports already printed.
    std::set<std::string> FReported;
};

// The predefined roots. Only HKEY_CURRENT_USER resolves, and the others are refused.
bool IsRootKey(HKEY key) {
    return key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE || key == HKEY_USERS;
}

// The path and access of a key handle. Caller holds the store's mutex.
long Resolve(TRegStore& store, HKEY key, TKeyPath& path, bool& writable) {
    // The root handle needs no entry in Handles: its path is empty and it can always be written.
    if (key == HKEY_CURRENT_USER) {
        path.clear();
        writable = true;
        return ERROR_SUCCESS;
    }
    if (IsRootKey(key)) return ERROR_ACCESS_DENIED;
    // The cast only reinterprets the handle's value. It is used only after the set confirms that
    // the handle is live.
    auto* h = reinterpret_cast<TKeyHandle*>(key);
    if (!store.Handles.count(h)) return ERROR_INVALID_HANDLE;
    path = h->Path;
    writable = h->Writable;
    return ERROR_SUCCESS;
}

// Appends the names of subKey to path; false when a name would not survive the file.
bool AppendPath(TKeyPath& path, const char* subKey) {
    // A null subKey names the key itself.
    if (!subKey) return true;
    std::string_view s = subKey;
    while (!s.empty()) {
        std::size_t next = s.find('\\');
        std::string_view name = s.substr(0, next);
        // A control character would break the header line in the file, so such a name is refused.
        for (char c : name)
            if (static_cast<unsigned char>(c) < 0x20) return false;
        // Empty names are skipped, so "\Software\" and "Software" both give {"Software"}.
        if (!name.empty()) path.emplace_back(name);
        s = next == std::string_view::npos ? std::string_view() : s.substr(next + 1);
    }
    return true;
}

// Walks by folded names and gives null as soon as one is missing.
TRegNode* Find(TRegNode& root, const TKeyPath& path) {
    TRegNode* node = &root;
    for (const std::string& name : path)
        if (!(node = node->Child(name))) return nullptr;
    return node;
}

// The handle is heap-made and listed in Handles until RegCloseKey erases and deletes it.
HKEY NewHandle(TRegStore& store, TKeyPath path, bool writable) {
    auto* h = new TKeyHandle{std::move(path), writable};
    store.Handles.insert(h);
    return reinterpret_cast<HKEY>(h);
}

// A key handle resolved under the store's lock, which it holds for the call: the key's path and
// access, or the error resolving it gave.
struct TOpenKey {
    // Members are made in declaration order: Store, then Lock, then Path and Writable, then Error.
    // So the mutex is held before Resolve runs. Reordering the fields would resolve without the
    // lock.
    explicit TOpenKey(HKEY key) : Error(Resolve(Store, key, Path, Writable)) {}
    TRegStore& Store = TRegStore::Instance();
    std::lock_guard<std::mutex> Lock{Store.Mutex};
    TKeyPath Path;
    bool Writable = false;
    // Zero when the handle resolved, otherwise the error that every Reg* call returns at once.
    long Error;
};

// A handle can write only when asked for set-value or create-subkey access, so KEY_READ gives a
// read-only handle.
bool WantsWrite(REGSAM access) { return (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0; }

// Value or subkey names of an open key, in the store's order.
long ListNames(HKEY key, bool subKeys, std::vector<std::string>& names) {
    TOpenKey k(key);
    if (k.Error) return k.Error;
    TRegNode* node = Find(k.Store.Tree(), k.Path);
    // Handles hold paths rather than nodes, so a key deleted after opening gives
    // ERROR_KEY_DELETED.
    if (!node) return ERROR_KEY_DELETED;
    names.clear();
    if (subKeys)
        for (const auto& [folded, child] : node->Children) names.push_back(child->Name);
    else
        for (const TRegValue& v : node->Values) names.push_back(v.Name);
    return ERROR_SUCCESS;
}

// Null is the default value and is valid. A control character could not be written to the file.
bool ValidValueName(const char* name) {
    if (!name) return true;
    for (const char* p = name; *p; ++p)
        if (static_cast<unsigned char>(*p) < 0x20) return false;
    return true;
}

} // namespace

// ---- Reg* calls

long RegOpenKeyEx(HKEY key, const char* subKey, std::uint32_t, REGSAM access, HKEY* result) {
    // Cleared first, so the caller never keeps a stale handle on failure.
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    TOpenKey k(key);
    if (k.Error) return k.Error;
    if (!AppendPath(k.Path, subKey)) return ERROR_INVALID_PARAMETER;
    // The handle keeps the names as they were made.
    TKeyPath actual;
    // Tree reads the file again if it changed, so the walk sees keys made by other processes.
    TRegNode* node = &k.Store.Tree();
    for (const std::string& name : k.Path) {
        // The handle stores each key's own spelling, not the one asked for, so later paths match
        // what the file writes.
        if (!(node = node->Child(name))) return ERROR_FILE_NOT_FOUND;
        actual.push_back(node->Name);
    }
    *result = NewHandle(k.Store, std::move(actual), WantsWrite(access));
    return ERROR_SUCCESS;
}

// Finds or makes each key below the base in one commit, and writes the file only when a key was
// made.
long RegCreateKeyEx(HKEY key, const char* subKey, std::uint32_t, const char*, std::uint32_t, REGSAM access, const void*,
                    HKEY* result, std::uint32_t* disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    TOpenKey k(key);
    if (k.Error) return k.Error;
    std::size_t baseDepth = k.Path.size();
    if (!AppendPath(k.Path, subKey)) return ERROR_INVALID_PARAMETER;
    // A read-only handle may not make keys below it, but with no subKey it may still reopen
    // itself.
    if (k.Path.size() > baseDepth && !k.Writable) return ERROR_ACCESS_DENIED;
    bool made = false;
    TKeyPath actual;
    // The tree may be read again inside Commit, so the base is found in the tree as it is there.
    long rc = k.Store.Commit([&](TRegNode& root, bool& changed) -> long {
        actual.assign(k.Path.begin(), k.Path.begin() + static_cast<std::ptrdiff_t>(baseDepth));
        TRegNode* node = Find(root, actual);
        if (!node) return ERROR_KEY_DELETED;
        for (std::size_t i = baseDepth; i < k.Path.size(); ++i) {
            // made stays true once any key is made, which decides both changed and the
            // disposition.
            node = node->MakeChild(k.Path[i], &made);
            actual.push_back(node->Name);
        }
        changed = made;
        return ERROR_SUCCESS;
    });
    if (rc != ERROR_SUCCESS) return rc;
    // REG_CREATED_NEW_KEY when any key on the path was made, even if the last already existed.
    if (disposition) *disposition = made ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = NewHandle(k.Store, std::move(actual), WantsWrite(access));
    return ERROR_SUCCESS;
}

// Closing a predefined root is accepted and does nothing.
long RegCloseKey(HKEY key) {
    if (IsRootKey(key)) return ERROR_SUCCESS;
    TRegStore& store = TRegStore::Instance();
    std::lock_guard lock(store.Mutex);
    auto* h = reinterpret_cast<TKeyHandle*>(key);
    // Erasing first means a second close of the same handle gives ERROR_INVALID_HANDLE instead of
    // a second delete.
    if (!store.Handles.erase(h)) return ERROR_INVALID_HANDLE;
    delete h;
    return ERROR_SUCCESS;
}

// Deletes a named subkey and everything below it.
long RegDeleteKey(HKEY key, const char* subKey) {
    TOpenKey k(key);
    if (k.Error) return k.Error;
    std::size_t baseDepth = k.Path.size();
    // subKey must name something: an empty or null one would delete the key itself and is refused.
    if (!AppendPath(k.Path, subKey) || k.Path.size() == baseDepth) return ERROR_INVALID_PARAMETER;
    if (!k.Writable) return ERROR_ACCESS_DENIED;
    return k.Store.Commit([&](TRegNode& root, bool& changed) -> long {
        TRegNode* parent = Find(root, TKeyPath(k.Path.begin(), k.Path.end() - 1));
        // The whole subtree goes, including keys other handles point at. Those handles then get
        // ERROR_KEY_DELETED.
        if (!parent || !parent->Children.erase(Fold(k.Path.back()))) return ERROR_FILE_NOT_FOUND;
        changed = true;
        return ERROR_SUCCESS;
    });
}

// A null name means the default value.
long RegDeleteValue(HKEY key, const char* valueName) {
    TOpenKey k(key);
    if (k.Error) return k.Error;
    if (!k.Writable) return ERROR_ACCESS_DENIED;
    // Copied before Commit, which may reload the tree.
    std::string name = valueName ? valueName : "";
    return k.Store.Commit([&](TRegNode& root, bool& changed) -> long {
        TRegNode* node = Find(root, k.Path);
        if (!node) return ERROR_KEY_DELETED;
        if (!node->EraseValue(name)) return ERROR_FILE_NOT_FOUND;
        changed = true;
        return ERROR_SUCCESS;
    });
}

// Gives a value's type and bytes.
long RegQueryValueEx(HKEY key, const char* valueName, std::uint32_t*, std::uint32_t* type, unsigned char* data,
                     std::uint32_t* dataSize) {
    // A buffer needs a size. With data null, only the type and size are given.
    if (data && !dataSize) return ERROR_INVALID_PARAMETER;
    TOpenKey k(key);
    if (k.Error) return k.Error;
    TRegNode* node = Find(k.Store.Tree(), k.Path);
    if (!node) return ERROR_KEY_DELETED;
    TRegValue* v = node->Value(valueName ? valueName : "");
    if (!v) return ERROR_FILE_NOT_FOUND;
    if (type) *type = v->Type;
    auto size = static_cast<std::uint32_t>(v->Data.size());
    if (data) {
        // A short buffer is left untouched and the size needed comes back. A 6-byte "hello\0" with
        // *dataSize 4 gives 6 and ERROR_MORE_DATA.
        if (*dataSize < size) {
            *dataSize = size;
            return ERROR_MORE_DATA;
        }
        std::memcpy(data, v->Data.data(), size);
    }
    if (dataSize) *dataSize = size;
    return ERROR_SUCCESS;
}

// Sets one value, and writes the file only when it really changes.
long RegSetValueEx(HKEY key, const char* valueName, std::uint32_t, std::uint32_t type, const unsigned char* data,
                   std::uint32_t dataSize) {
    // A null data pointer is allowed only with a size of 0, which stores no bytes.
    if ((!data && dataSize) || !ValidValueName(valueName)) return ERROR_INVALID_PARAMETER;
    TOpenKey k(key);
    if (k.Error) return k.Error;
    if (!k.Writable) return ERROR_ACCESS_DENIED;
    std::string name = valueName ? valueName : "";
    // data may be null here when the size is 0, so the length is forced to 0.
    std::string bytes(reinterpret_cast<const char*>(data), data ? dataSize : 0);
    return k.Store.Commit([&](TRegNode& root, bool& changed) -> long {
        TRegNode* node = Find(root, k.Path);
        if (!node) return ERROR_KEY_DELETED;
        if (TRegValue* v = node->Value(name)) {
            // Writing the same type and bytes again leaves changed false, so the file is not
            // written.
            changed = v->Type != type || v->Data != bytes;
            v->Type = type;
            v->Data = std::move(bytes);
            // The data changed, so the cached line is dropped and formatted again at the commit.
            v->Line.clear();
        } else {
            node->AddValue({name, type, std::move(bytes), {}});
            changed = true;
        }
        return ERROR_SUCCESS;
    });
}

// All values go in one commit, and one file write. Every name is checked first, so a bad name
// applies none of them.
long RegSetValues(HKEY key, const std::vector<TRegValueData>& values) {
    for (const TRegValueData& v : values)
        if (!ValidValueName(v.Name.c_str())) return ERROR_INVALID_PARAMETER;
    TOpenKey k(key);
    if (k.Error) return k.Error;
    if (!k.Writable) return ERROR_ACCESS_DENIED;
    return k.Store.Commit([&](TRegNode& root, bool& changed) -> long {
        TRegNode* node = Find(root, k.Path);
        if (!node) return ERROR_KEY_DELETED;
        for (const TRegValueData& data : values) {
            if (TRegValue* v = node->Value(data.Name)) {
                // Once any value changed, the rest cannot reset changed to false.
                changed = changed || v->Type != data.Type || v->Data != data.Data;
                v->Type = data.Type;
                v->Data = data.Data;
                v->Line.clear();
            } else {
                node->AddValue({data.Name, data.Type, data.Data, {}});
                changed = true;
            }
        }
        return ERROR_SUCCESS;
    });
}

// ---- TRegistry

namespace {

// These give each TRegistry failure the value's name in its message.
[[noreturn]] void RaiseGet(const std::string& name) {
    throw ERegistryException("Failed to get data for '" + name + "'");
}
[[noreturn]] void RaiseType(const std::string& name) {
    throw ERegistryException("Invalid data type for '" + name + "'");
}
[[noreturn]] void RaiseSet(const std::string& name) {
    throw ERegistryException("Failed to set data for '" + name + "'");
}

// The text of a string value; nullopt when missing; raises for another type.
std::optional<std::string> QueryText(HKEY key, const std::string& name) {
    // 256 bytes is a first guess. A longer text is read again at the size it reports.
    std::string data(256, '\0');
    for (;;) {
        std::uint32_t type = 0, size = static_cast<std::uint32_t>(data.size());
        long rc =
            RegQueryValueEx(key, name.c_str(), nullptr, &type, reinterpret_cast<unsigned char*>(data.data()), &size);
        // Only text types are retried. ERROR_MORE_DATA for another type goes on to the type check
        // below and raises.
        if (rc == ERROR_MORE_DATA && (type == REG_SZ || type == REG_EXPAND_SZ)) {
            data.resize(size);
            continue;
        }
        // A missing value and any other error give nullopt.
        if (rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA) return std::nullopt;
        if (type != REG_SZ && type != REG_EXPAND_SZ) RaiseType(name);
        data.resize(size);
        // Stops at the first '\0'. Data with no '\0' gives all its bytes, since find then returns
        // npos.
        return data.substr(0, data.find('\0'));
    }
}

// Writes value.size() + 1 bytes from c_str(), so the stored text keeps its '\0' and can be written
// quoted.
void SetText(HKEY key, const std::string& name, const std::string& value) {
    if (RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const unsigned char*>(value.c_str()),
                      static_cast<std::uint32_t>(value.size() + 1)) != ERROR_SUCCESS)
        RaiseSet(name);
}

// Clears the list before adding, so a failed lookup leaves the list empty.
void Fill(TStrings& strings, const std::vector<std::string>& names) {
    strings.BeginUpdate();
    strings.Clear();
    for (const std::string& s : names) strings.Add(s);
    strings.EndUpdate();
}

// Splits a TRegistry key path into its relative flag and the path below the base.
std::pair<bool, std::string> SplitKey(const std::string& key) {
    // A leading '\' starts from the root key, while any other key, even an empty one, is relative
    // to the open key.
    bool relative = key.empty() || key[0] != '\\';
    return {relative, relative ? key : key.substr(1)};
}

} // namespace

// Starts with HKEY_CURRENT_USER as its root and no key open.
TRegistry::TRegistry() : FRootKey(HKEY_CURRENT_USER) {}

TRegistry::~TRegistry() { CloseKey(); }

// Any other root throws. Changing to the same root keeps the open key.
void TRegistry::SetRootKey(HKEY value) {
    if (value != HKEY_CURRENT_USER)
        throw ERegistryException("Only the root key HKEY_CURRENT_USER is kept on this machine");
    if (value == FRootKey) return;
    CloseKey();
    FRootKey = value;
}

// Opens or makes the key with full access and makes it the current key.
bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    auto [relative, path] = SplitKey(key);
    HKEY h = nullptr;
    long rc = canCreate
                  ? RegCreateKeyEx(BaseKey(relative), path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr)
                  : RegOpenKeyEx(BaseKey(relative), path.c_str(), 0, KEY_ALL_ACCESS, &h);
    // A failure also closes the key that was open.
    if (rc != ERROR_SUCCESS) {
        CloseKey();
        return false;
    }
    // Builds the text path. With "Software" open, the relative key "Foo\" gives "Software\Foo". An
    // absolute key starts from an empty path.
    std::string newPath = relative && FCurrentKey ? FCurrentPath : std::string();
    while (!path.empty() && path.back() == '\\') path.pop_back();
    if (!path.empty()) newPath += newPath.empty() ? path : "\\" + path;
    // The old key is closed only after the new one opens, since a relative open used it as its
    // base.
    CloseKey();
    FCurrentKey = h;
    FCurrentPath = newPath;
    return true;
}

// Leaves no key open and an empty path.
void TRegistry::CloseKey() {
    if (FCurrentKey) RegCloseKey(FCurrentKey);
    FCurrentKey = nullptr;
    FCurrentPath.clear();
}

// Opens read-only and closes at once. A missing key and any error both give false.
bool TRegistry::KeyExists(const std::string& key) {
    auto [relative, path] = SplitKey(key);
    HKEY h = nullptr;
    if (RegOpenKeyEx(BaseKey(relative), path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}

// Fails when the key is missing, or when key names no subkey.
bool TRegistry::DeleteKey(const std::string& key) {
    auto [relative, path] = SplitKey(key);
    return RegDeleteKey(BaseKey(relative), path.c_str()) == ERROR_SUCCESS;
}

// An error from ListNames leaves names empty, so the list just ends up empty.
void TRegistry::GetKeyNames(TStrings& strings) {
    std::vector<std::string> names;
    ListNames(ValueKey(), true, names);
    Fill(strings, names);
}

// Only asks for the value, with no buffer.
bool TRegistry::ValueExists(const std::string& name) {
    return RegQueryValueEx(ValueKey(), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// Fails when the value is missing or the key is read-only.
bool TRegistry::DeleteValue(const std::string& name) {
    return RegDeleteValue(ValueKey(), name.c_str()) == ERROR_SUCCESS;
}

// Value names in the order they were made.
void TRegistry::GetValueNames(TStrings& strings) {
    std::vector<std::string> names;
    ListNames(ValueKey(), false, names);
    Fill(strings, names);
}

// A missing value and any type not listed here both give rdUnknown.
TRegDataType TRegistry::GetDataType(const std::string& name) {
    std::uint32_t type = 0;
    if (RegQueryValueEx(ValueKey(), name.c_str(), nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS)
        return TRegDataType::rdUnknown;
    switch (type) {
    case REG_SZ: return TRegDataType::rdString;
    case REG_EXPAND_SZ: return TRegDataType::rdExpandString;
    case REG_DWORD: return TRegDataType::rdInteger;
    case REG_BINARY: return TRegDataType::rdBinary;
    default: return TRegDataType::rdUnknown;
    }
}

// Empty for a missing value. A value that is not text raises.
std::string TRegistry::ReadString(const std::string& name) {
    return QueryText(ValueKey(), name).value_or(std::string());
}

// Needs a 4-byte dword and raises otherwise.
int TRegistry::ReadInteger(const std::string& name) {
    std::uint32_t type = 0, size = 4;
    unsigned char data[4] = {};
    long rc = RegQueryValueEx(ValueKey(), name.c_str(), nullptr, &type, data, &size);
    // ERROR_MORE_DATA means more than 4 bytes, so it counts as the wrong type.
    if (rc == ERROR_MORE_DATA) RaiseType(name);
    if (rc != ERROR_SUCCESS) RaiseGet(name);
    // A dword of another size, or a 4-byte value of another type, is refused.
    if (type != REG_DWORD || size != 4) RaiseType(name);
    // The top byte is widened before its shift to 24, so it does not shift into an int's sign bit.
    std::uint32_t n = data[0] | (data[1] << 8) | (data[2] << 16) | (std::uint32_t(data[3]) << 24);
    return static_cast<int>(n);
}

// Any non-zero dword reads as true.
bool TRegistry::ReadBool(const std::string& name) { return ReadInteger(name) != 0; }

// Writes value as text with a '\0' after it, and raises on failure.
void TRegistry::WriteString(const std::string& name, const std::string& value) { SetText(ValueKey(), name, value); }

// All the texts go in one commit.
void TRegistry::WriteStrings(const std::vector<std::pair<std::string, std::string>>& values) {
    if (values.empty()) return;
    std::vector<TRegValueData> data;
    for (const auto& [name, value] : values) data.push_back({name, REG_SZ, value + std::string(1, '\0')});
    if (RegSetValues(ValueKey(), data) == ERROR_SUCCESS) return;
    // Values that already held their text needed no change: the error names the first that did.
    for (const auto& [name, value] : values) {
        std::optional<std::string> now;
        try {
            // A value that is not text raises inside QueryText. now then stays nullopt and is
            // taken as not matching.
            now = QueryText(ValueKey(), name);
        } catch (const ERegistryException&) {}
        if (now != value) RaiseSet(name);
    }
    // Every value already matched and the commit still failed, so the first name is named.
    RaiseSet(values.front().first);
}

// Stored lowest byte first, the order ReadInteger reads.
void TRegistry::WriteInteger(const std::string& name, int value) {
    auto n = static_cast<std::uint32_t>(value);
    unsigned char data[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                             static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
    if (RegSetValueEx(ValueKey(), name.c_str(), 0, REG_DWORD, data, 4) != ERROR_SUCCESS) RaiseSet(name);
}

// True is written as 1 and false as 0.
void TRegistry::WriteBool(const std::string& name, bool value) { WriteInteger(name, value ? 1 : 0); }

// ---- TRegIniFile

namespace {

// A section's key, closed when it goes; null when the section is missing and not to be made.
class TSectionKey {
public:
    // An empty section means the file's own key, which is used without being opened or closed.
    TSectionKey(HKEY fileKey, const std::string& section, bool create) {
        if (section.empty()) {
            FKey = fileKey;
            return;
        }
        HKEY h = nullptr;
        long rc = create ? RegCreateKeyEx(fileKey, section.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr)
                         : RegOpenKeyEx(fileKey, section.c_str(), 0, KEY_ALL_ACCESS, &h);
        // Only a handle opened here is owned, and the destructor closes it.
        if (rc == ERROR_SUCCESS) FKey = FOwned = h;
    }
    // Closes only a handle it opened, never the file's own key.
    ~TSectionKey() {
        if (FOwned) RegCloseKey(FOwned);
    }
    TSectionKey(const TSectionKey&) = delete;
    TSectionKey& operator=(const TSectionKey&) = delete;
    // Null when the section was missing or failed to open.
    HKEY Key() const { return FKey; }

private:
    HKEY FKey = nullptr;
    HKEY FOwned = nullptr;
};

// A leading "0x" or "0X" is rewritten to '$' before TryStrToInt, so "0x1F" becomes "$1F". A bare
// "0x" is left as it is.
std::optional<int> ParseInteger(std::string_view s) {
    std::string t(s);
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t.replace(0, 2, "$");
    int v = 0;
    if (!TryStrToInt(t, v)) return std::nullopt;
    return v;
}

} // namespace

// Uses HKEY_CURRENT_USER as the root.
TRegIniFile::TRegIniFile(const std::string& fileName) : TRegIniFile(HKEY_CURRENT_USER, fileName) {}

TRegIniFile::TRegIniFile(HKEY rootKey, const std::string& fileName) : FFileName(fileName) {
    SetRootKey(rootKey);
    // Opening without making the key is tried only when making it fails.
    if (!OpenKey(fileName, true) && !OpenKey(fileName, false))
        throw ERegistryException("Failed to open key '" + fileName + "'");
}

// Reading never makes the section.
std::string TRegIniFile::ReadString(const std::string& section, const std::string& ident,
                                    const std::string& defaultValue) {
    TSectionKey key(ValueKey(), section, false);
    if (!key.Key()) return defaultValue;
    // A missing value gives the default. A value that is not text raises from QueryText.
    return QueryText(key.Key(), ident).value_or(defaultValue);
}

// Text that ParseInteger cannot read gives the default.
int TRegIniFile::ReadInteger(const std::string& section, const std::string& ident, int defaultValue) {
    return ParseInteger(ReadString(section, ident, "")).value_or(defaultValue);
}

// The default goes in as 1 or 0, and any non-zero result is true.
bool TRegIniFile::ReadBool(const std::string& section, const std::string& ident, bool defaultValue) {
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

// Writing makes the section when it is missing.
void TRegIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
    TSectionKey key(ValueKey(), section, true);
    // A section that cannot be made or opened raises with the value's name.
    if (!key.Key()) RaiseSet(ident);
    SetText(key.Key(), ident, value);
}

void TRegIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
    // Stored as text, which ReadInteger parses back.
    WriteString(section, ident, IntToStr(value));
}

void TRegIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
    // Written as "1" or "0", which ReadBool reads through ReadInteger.
    WriteString(section, ident, value ? "1" : "0");
}

// A missing section gives an empty list.
void TRegIniFile::ReadSection(const std::string& section, TStrings& strings) {
    std::vector<std::string> names;
    TSectionKey key(ValueKey(), section, false);
    if (key.Key()) ListNames(key.Key(), false, names);
    Fill(strings, names);
}

// Subkeys of the file's key are its sections.
void TRegIniFile::ReadSections(TStrings& strings) {
    std::vector<std::string> names;
    ListNames(ValueKey(), true, names);
    Fill(strings, names);
}

// Each line is "name=text". A value that is not text raises from QueryText.
void TRegIniFile::ReadSectionValues(const std::string& section, TStrings& strings) {
    std::vector<std::string> lines;
    TSectionKey key(ValueKey(), section, false);
    if (key.Key()) {
        std::vector<std::string> names;
        ListNames(key.Key(), false, names);
        for (const std::string& n : names) lines.push_back(n + "=" + QueryText(key.Key(), n).value_or(std::string()));
    }
    Fill(strings, lines);
}

// A missing section is ignored, but an empty section name is refused by RegDeleteKey and throws.
void TRegIniFile::EraseSection(const std::string& section) {
    long rc = RegDeleteKey(ValueKey(), section.c_str());
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND)
        throw ERegistryException("Failed to delete key '" + section + "'");
}

// Removes one value. A missing section or value is ignored.
void TRegIniFile::DeleteKey(const std::string& section, const std::string& ident) {
    TSectionKey key(ValueKey(), section, false);
    if (!key.Key()) return;
    long rc = RegDeleteValue(key.Key(), ident.c_str());
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND)
        throw ERegistryException("Failed to delete value '" + ident + "'");
}

} // namespace rtl
