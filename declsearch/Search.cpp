// The search: the file list, the settings, and one scan over every file of the list.
#include "declsearch/Results.h"

#include "declsearch/IdeHooks.h"
#include "declsearch/OptionsStore.h"
#include "declsearch/SourceFiles.h"
#include "rtl/CodePages.h"

#include <algorithm>

namespace declsearch {

namespace {

// The hourglass for as long as the search runs, also when an error passes.
class TBusyGuard {
public:
    // Keeps a reference to the callback rather than a copy, so the std::function it names must
    // outlive the guard; the destructor calls that same object with false, which clears the
    // hourglass on a normal return or when an exception unwinds Search.
    explicit TBusyGuard(const std::function<void(bool)>& onBusy) : FOnBusy(onBusy) {
        if (FOnBusy) FOnBusy(true);
    }
    ~TBusyGuard() {
        if (FOnBusy) FOnBusy(false);
    }
    // Copying is barred so that each true call is matched by exactly one false call.
    TBusyGuard(const TBusyGuard&) = delete;
    TBusyGuard& operator=(const TBusyGuard&) = delete;

private:
    const std::function<void(bool)>& FOnBusy;
};

} // namespace

// The display settings are read and announced through OnDisplaySettings before any row is made, so
// the list is already set up when ScanFiles fills it; ScanFiles clears the results a second time.
void TResultsModel::Search(TKwRegIniFile& store, const TIdeHooks& hooks) {
    TBusyGuard busy(OnBusy);
    ClearResults();
    std::vector<std::string> files = SearchFiles(store);

    int tabWidth = hooks.TabRack();
    TSearchSettings settings = LoadSearchOptions(store);
    FFontName = store.ReadString("Interface", "Font Name", "Courier New");
    // A stored size beyond what a list shows is brought within it.
    FFontSize = std::clamp(store.ReadInteger("Interface", "Font Size", 10), 1, 72);
    FMatchColor = static_cast<uint32_t>(store.ReadInteger("Interface", "Color", 255));
    if (OnDisplaySettings) OnDisplaySettings();

    ScanFiles(files, settings, tabWidth);
}

// Reads File0, File1, … until the first empty name, so a gap ends the list: with File0 and File2
// stored, only File0 is searched. Each name is resolved against the folder part of the stored
// Path.
std::vector<std::string> TResultsModel::SearchFiles(TKwRegIniFile& store) const {
    std::vector<std::string> files;
    std::string path = store.ReadString("User Defined", "Path", "");
    std::string folder = FolderPart(path);
    for (int i = 0;; ++i) {
        std::string name = store.ReadString("User Defined", "File" + std::to_string(i), "");
        if (name.empty()) break;
        files.push_back(ResolveInFolder(folder, name));
    }
    if (!files.empty()) return files;
    // The options window stores this when the user unchecked every file of the list.
    if (store.ReadBool("User Defined", "No File", false)) return files;

    // 1 is the current file, 2 the project units (or the current file when there are none), 3
    // FindFiles over Path; any other value leaves the list empty and nothing is scanned.
    switch (store.ReadInteger("Files", "Option", 1)) {
    case 1: files.push_back(FCurrentFile); break;
    case 2:
        if (FProjectUnits.empty())
            files.push_back(FCurrentFile);
        else
            files = FProjectUnits;
        break;
    case 3: files = FindFiles(path); break;
    default: break;
    }
    return files;
}

// One scanner, reader and marks buffer are reused for every file. The scanner is reset per file,
// so an open comment or class from one file never reaches the next.
void TResultsModel::ScanFiles(const std::vector<std::string>& files, const TSearchSettings& settings, int tabWidth) {
    ClearResults();
    FGotoLine = -1;
    TLineScanner scanner(settings, tabWidth);
    // One buffer for every file, scanned in place.
    TFileReader file;
    TTextMarks marks;
    std::vector<TScanHit> hits;
    for (const std::string& name : files) {
        // A file that cannot be read gets a single Error row with Pos -1 and no header row, and
        // the loop goes on with the next file.
        if (!file.Read(name)) {
            TProcLine error;
            error.Pos = -1;
            error.Kind = TRowKind::Error;
            AddRow(rtl::CharUpperStr(name) + ": File could not be opened", std::move(error));
            continue;
        }
        TProcLine header;
        header.FileName = name;
        header.Kind = TRowKind::FileHeader;
        AddRow(rtl::CharUpperStr(name), std::move(header));

        scanner.Reset();
        // The marks are filled before the line reader is built, because it reads them to hand each
        // line its signs.
        MarkText(file.Text(), marks);
        TLineReader lines(file.Text(), &marks);
        int lineNo = 0;
        TLineSigns signs;
        for (std::string_view line; lines.Next(line, signs);) {
            ++lineNo;
            if (lineNo % 100 == 0 && OnProcessMessages) OnProcessMessages();
            // ScanLine appends to hits, so the vector is emptied for every line.
            hits.clear();
            scanner.ScanLine(lineNo, line, signs, hits);
            for (TScanHit& hit : hits) {
                TProcLine row;
                row.FileName = name;
                row.Line = hit.Line;
                row.Pos = hit.Pos;
                row.Key = std::move(hit.Key);
                row.Kind = hit.Kind;
                row.TextPos = hit.TextPos;
                AddRow(std::move(hit.Text), std::move(row));
            }
        }
    }
    FinishSearch();
}

} // namespace declsearch
