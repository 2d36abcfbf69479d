// The alias store file and the list operations on it.
#include "libconfig/AliasStore.h"

#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Paths.h"
#include "rtl/SysUtils.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace libconfig {
namespace {

// Section names are "Alias" plus the decimal number, e.g. 3 gives "Alias3"; SectionNumber reads
// them back.
std::string SectionName(int number) { return "Alias" + std::to_string(number); }

// The nine keys in the order they are written.
std::vector<std::pair<std::string, std::string>> KeysOf(const TAliasValues& v) {
    return {{"Alias", v.AliasName},
            {"Filename", v.LibraryFile},
            {"Path", JoinText(v.SearchPath)},
            {"Unit Aliases", v.UnitAliases},
            {"MapFile", std::to_string(v.MapFile)},
            {"SaveSource", std::to_string(BoolToInt(v.SaveSource))},
            {"DebugInfo", std::to_string(BoolToInt(v.DebugInfo))},
            {"Hints", std::to_string(BoolToInt(v.Hints))},
            {"Warnings", std::to_string(BoolToInt(v.Warnings))}};
}

void WriteValues(rtl::TIniFile& ini, const std::string& section, const TAliasValues& v) {
    ini.WriteStrings(section, KeysOf(v));
}

// Reads the file's bytes whole; exists reports whether the file could be opened.
std::string ReadWhole(const std::string& hostPath, bool& exists) {
    std::ifstream in(hostPath, std::ios::binary);
    exists = static_cast<bool>(in);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A scratch folder for building the new store beside nothing the user owns.
class TScratchDir {
public:
    TScratchDir() {
        // mkdtemp replaces the trailing XXXXXX in place, so the buffer must be a writable copy; on
        // failure FPath stays empty, which RewriteStore checks.
        std::string tmpl = (std::filesystem::temp_directory_path() / "vorl-XXXXXX").string();
        if (mkdtemp(tmpl.data())) FPath = tmpl;
    }
    // Removes the folder and its copy of the store; an error is captured in ec, so the destructor
    // does not throw.
    ~TScratchDir() {
        std::error_code ec;
        if (!FPath.empty()) std::filesystem::remove_all(FPath, ec);
    }
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};

} // namespace

TIniRecord::TIniRecord(std::string sectionName, std::string aliasName, std::string libraryFile, std::string searchPath,
                       std::string unitAliases, int mapFile, bool saveSource, bool debugInfo, bool hints, bool warnings)
    : SectionName(std::move(sectionName)), AliasName(std::move(aliasName)), LibraryFile(std::move(libraryFile)),
      SearchPath(std::move(searchPath)), UnitAliases(std::move(unitAliases)), MapFile(mapFile), SaveSource(saveSource),
      DebugInfo(debugInfo), Hints(hints), Warnings(warnings) {}

// The joined search path is split on ";" with empty entries dropped, so "a;;b" comes back as the
// two folders a and b.
TAliasValues ValuesOf(const TIniRecord& r) {
    TAliasValues v;
    v.AliasName = r.AliasName;
    v.LibraryFile = r.LibraryFile;
    v.SearchPath = SplitText(r.SearchPath, ';');
    v.UnitAliases = r.UnitAliases;
    v.MapFile = r.MapFile;
    v.SaveSource = r.SaveSource;
    v.DebugInfo = r.DebugInfo;
    v.Hints = r.Hints;
    v.Warnings = r.Warnings;
    return v;
}

// Reads the digits from the sixth character onward, without checking the first five, and stops at
// the first non-digit: "Alias12" gives 12, "Alias3x" gives 3, "Alias" gives 0.
int SectionNumber(std::string_view sectionName) {
    if (sectionName.size() <= 5) return 0;
    int n = 0;
    for (char c : sectionName.substr(5)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        n = n * 10 + (c - '0');
    }
    return n;
}

TAliasStore::TAliasStore(std::string fileName) : FFileName(std::move(fileName)) {}

TAliasStore::~TAliasStore() { FreeRecords(); }

void TAliasStore::FreeRecords() {
    // The list holds the records as untyped objects, so each is cast back and deleted before Clear
    // drops the pointers.
    for (int i = 0; i < FAliases.Count(); ++i) delete static_cast<TIniRecord*>(FAliases.Objects(i));
    FAliases.Clear();
}

TIniRecord* TAliasStore::Record(int index) const { return static_cast<TIniRecord*>(FAliases.Objects(index)); }

std::unique_ptr<TIniRecord> ReadAlias(const rtl::TIniFile& ini, int number) {
    const std::string section = SectionName(number);
    std::string alias = ini.ReadString(section, "Alias", "");
    // An empty alias name ends the list, so sections after a gap in the numbering are never read.
    if (alias.empty()) return nullptr;
    return std::make_unique<TIniRecord>(
        section, alias, ini.ReadString(section, "Filename", ""), ini.ReadString(section, "Path", ""),
        ini.ReadString(section, "Unit Aliases", ""), ini.ReadInteger(section, "MapFile", 0),
        ini.ReadInteger(section, "SaveSource", 0) != 0, ini.ReadInteger(section, "DebugInfo", 0) != 0,
        ini.ReadInteger(section, "Hints", 0) != 0, ini.ReadInteger(section, "Warnings", 0) != 0);
}

void TAliasStore::LoadAll() {
    FreeRecords();
    rtl::TIniFile ini(FFileName);
    for (int n = 1;; ++n) {
        std::unique_ptr<TIniRecord> record = ReadAlias(ini, n);
        if (!record) break;
        FAliases.AddObject(record->AliasName, record.get());
        // Released only after AddObject returned, so if AddObject throws the unique_ptr still
        // frees the record; from here the list owns it.
        record.release();
    }
}

void TAliasStore::Save(const TAliasValues& v, TIniRecord* record) {
    // An existing record keeps its section's number; a new alias takes the number after the last,
    // e.g. two loaded aliases give "Alias3".
    const int number = record ? SectionNumber(record->SectionName) : FAliases.Count() + 1;
    const std::string section = SectionName(number);
    // The nine values go into the store in one rewrite: a kill on the way leaves the alias with
    // the values of one version.
    rtl::TIniFile ini(FFileName);
    WriteValues(ini, section, v);
    if (!record) {
        auto made =
            std::make_unique<TIniRecord>(section, v.AliasName, v.LibraryFile, JoinText(v.SearchPath), v.UnitAliases,
                                         v.MapFile, v.SaveSource, v.DebugInfo, v.Hints, v.Warnings);
        FAliases.AddObject(v.AliasName, made.get());
        made.release();
        return;
    }
    // Refreshes the existing record's fields from v; SectionName and AliasName are not touched
    // here.
    record->LibraryFile = v.LibraryFile;
    record->SearchPath = JoinText(v.SearchPath);
    record->UnitAliases = v.UnitAliases;
    record->MapFile = v.MapFile;
    record->SaveSource = v.SaveSource;
    record->DebugInfo = v.DebugInfo;
    record->Hints = v.Hints;
    record->Warnings = v.Warnings;
}

void TAliasStore::RewriteStore(const std::function<void(rtl::TIniFile&)>& change) const {
    // The new store is built in a scratch copy and written over the old one in one rewrite, so a
    // failure leaves the file as it was.
    const std::string target = rtl::HostPath(FFileName);
    // The old contents are copied into the scratch folder so the change starts from the file as it
    // is now.
    bool exists = false;
    const std::string old = ReadWhole(target, exists);
    TScratchDir scratch;
    // Without a scratch folder there is nowhere to build the copy, so this fails before the store
    // is touched.
    if (scratch.Path().empty()) throw rtl::EIniFileException("Unable to write to " + FFileName);
    const std::string copyHost = scratch.Path() + "/store.ini";
    std::ofstream(copyHost, std::ios::binary) << old;
    // TIniFile is given the copy's name in the same form as FFileName, which HostPath converted
    // for the file system.
    const std::string copyName = rtl::WinPath(copyHost);
    // A failure in the scratch copy is one in writing the store, as the user sees it.
    try {
        rtl::TIniFile ini(copyName);
        change(ini);
    } catch (const rtl::Exception&) {
        throw rtl::EIniFileException("Unable to write to " + FFileName);
    }
    bool copied = false;
    const std::string rewritten = ReadWhole(copyHost, copied);
    try {
        // Only this call touches the store itself; everything before it worked on the scratch
        // copy.
        rtl::WriteFileAtomic(FFileName, rewritten);
    } catch (const rtl::Exception&) {
        throw rtl::EIniFileException("Unable to write to " + FFileName);
    }
}

void TAliasStore::Delete(int index) {
    // An index outside the list is ignored, with no write.
    if (index < 0 || index >= FAliases.Count()) return;
    RewriteStore([&](rtl::TIniFile& ini) {
        // Erases every section from Alias1 up to the first without an alias name, before the
        // survivors are written back from 1.
        for (int n = 1; !ini.ReadString(SectionName(n), "Alias", "").empty(); ++n) ini.EraseSection(SectionName(n));
        int number = 0;
        for (int i = 0; i < FAliases.Count(); ++i) {
            if (i == index) continue;
            // Survivors are renumbered densely: with three aliases and index 1 deleted, the first
            // goes to Alias1 and the third to Alias2.
            WriteValues(ini, SectionName(++number), ValuesOf(*Record(i)));
        }
    });
    // The record is freed and removed only after the rewrite succeeded, so a failed write leaves
    // the list and its records as they were.
    delete Record(index);
    FAliases.Delete(index);
    // Brings each remaining record's section name in line with the numbering just written.
    for (int i = 0; i < FAliases.Count(); ++i) Record(i)->SectionName = SectionName(i + 1);
}

void FreeSeparatorList(TSeparatorList& list) { list.clear(); }

void SplitText(std::string_view text, char separator, rtl::TStrings& list) {
    TSeparatorList positions;
    // Collects every separator's offset, then the text's length as a closing position, so the last
    // segment is taken like the others.
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, at + 1))
        positions.push_back(TSeparatorPosition{static_cast<int>(at)});
    positions.push_back(TSeparatorPosition{static_cast<int>(text.size())});
    list.Clear();
    int start = 0;
    for (const TSeparatorPosition& p : positions) {
        // A segment is added only when it has characters: "a;;b" gives positions 1, 2 and 4 and
        // yields "a" and "b".
        if (p.Position > start) list.Add(std::string(text.substr(start, p.Position - start)));
        start = p.Position + 1;
    }
    FreeSeparatorList(positions);
}

std::vector<std::string> SplitText(std::string_view text, char separator) {
    rtl::TStringList list;
    SplitText(text, separator, list);
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
    return out;
}

// An empty list gives an empty string, and a single entry gives that entry alone.
std::string JoinText(const std::vector<std::string>& entries) {
    std::string out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i) out += ';';
        out += entries[i];
    }
    return out;
}

int BoolToInt(bool value) { return value ? 1 : 0; }

} // namespace libconfig
