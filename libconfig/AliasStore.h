// Vorl's data: named library configurations (aliases) kept in an .ini file beside the program,
// the values one holds. Implementations in AliasStore.cpp; the IDE's key is read and written
// through IdeSettings.h, and its windows looked for through IdeWindows.h.
#pragma once

#include "rtl/IniFiles.h"
#include "rtl/StringLists.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace libconfig {

// The nine values of one configuration, as they travel between the main window, the store and
// the registry. The search path is held as its list of folders.
struct TAliasValues {
    std::string AliasName;
    std::string LibraryFile;
    std::vector<std::string> SearchPath;
    std::string UnitAliases;
    int MapFile = 0; // 0 off, 1 segments, 2 publics, 3 detailed
    bool SaveSource = false;
    bool DebugInfo = false;
    bool Hints = false;
    bool Warnings = false;
};

// One stored alias: the section it was read from or written to and its values, the search path
// joined with ";".
class TIniRecord {
public:
    TIniRecord(std::string sectionName, std::string aliasName, std::string libraryFile, std::string searchPath,
               std::string unitAliases, int mapFile, bool saveSource, bool debugInfo, bool hints, bool warnings);

    std::string SectionName;
    std::string AliasName;
    std::string LibraryFile;
    std::string SearchPath;
    std::string UnitAliases;
    int MapFile;
    bool SaveSource;
    bool DebugInfo;
    bool Hints;
    bool Warnings;
};

// The alias list: alias names with their records as the entries' objects. The store owns the
// records and frees them with the list.
class TAliasStore {
public:
    explicit TAliasStore(std::string fileName);
    ~TAliasStore();
    TAliasStore(const TAliasStore&) = delete;
    TAliasStore& operator=(const TAliasStore&) = delete;

    const std::string& FileName() const { return FFileName; }
    rtl::TStringList& Aliases() { return FAliases; }
    TIniRecord* Record(int index) const;

    // Reads "Alias1", "Alias2", ... up to the first section without an alias name.
    void LoadAll();
    // Writes a new alias (record null) after the last one, or refreshes the record's own section,
    // in one rewrite of the file; on a failed write nothing changes and EIniFileException
    // "Unable to write to <file>" is raised.
    void Save(const TAliasValues& values, TIniRecord* record);
    // Removes the alias at index and renumbers the rest, in one rewrite of the file; on a failed
    // write nothing changes and EIniFileException "Unable to write to <file>" is raised.
    void Delete(int index);

private:
    void FreeRecords();
    // Makes the change on a copy of the store and writes the result over it in one rewrite;
    // any failure raises EIniFileException "Unable to write to <file>" and leaves the file as it was.
    void RewriteStore(const std::function<void(rtl::TIniFile&)>& change) const;

    std::string FFileName;
    rtl::TStringList FAliases;
};

// The alias of section "Alias<number>" as the store file holds it; null when its alias name is
// missing or empty, which ends the list.
std::unique_ptr<TIniRecord> ReadAlias(const rtl::TIniFile& ini, int number);

// A record's values in the main window's form.
TAliasValues ValuesOf(const TIniRecord& record);

// The section number of a section name "AliasN": all the digits after "Alias"; 0 when none.
int SectionNumber(std::string_view sectionName);

// The position of one separator, as SplitText collects them.
struct TSeparatorPosition {
    int Position;
};
using TSeparatorList = std::vector<TSeparatorPosition>;
void FreeSeparatorList(TSeparatorList& list);

// The non-empty segments of text between separators, in order.
void SplitText(std::string_view text, char separator, rtl::TStrings& list);
std::vector<std::string> SplitText(std::string_view text, char separator);
// The entries with ";" between them.
std::string JoinText(const std::vector<std::string>& entries);
int BoolToInt(bool value);

} // namespace libconfig
