// The results model: pruning, the visible rows, selection, status and the Goto decision.
#include "declsearch/Results.h"

#include "declsearch/LineRules.h"

namespace declsearch {

std::string ShortFileName(std::string_view fileName) {
    if (fileName.size() <= 32) return std::string(fileName);
    // The drive's three characters, "...", and the last 26 characters together make exactly 32. A
    // 50-character "C:\..." name gives "C:\" + "..." + its last 26. Reading index 1 is in range
    // here, since the name has more than 32 characters.
    if (fileName[1] == ':')
        return std::string(fileName.substr(0, 3)) + "..." + std::string(fileName.substr(fileName.size() - 26));
    return std::string(fileName.substr(fileName.size() - 32));
}

void TResultsModel::ListChanged() const {
    if (OnListChanged) OnListChanged();
}

void TResultsModel::StatusChanged() const {
    if (OnStatusChanged) OnStatusChanged();
}

void TResultsModel::SetItemIndex(int index) {
    // An index out of range becomes -1 rather than being clamped to the nearest row. Listeners are
    // told even when nothing changed.
    FItemIndex = index >= 0 && index < static_cast<int>(FVisible.size()) ? index : -1;
    ListChanged();
}

const TProcLine* TResultsModel::SelectedRow() const {
    if (FItemIndex < 0 || FItemIndex >= static_cast<int>(FVisible.size())) return nullptr;
    // A visible row maps to its result through Index. The pointer points into FResults, so AddRow
    // or pruning can leave it dangling.
    return &FResults[FVisible[FItemIndex].Index].Row;
}

// Neither callback fires here, and the file and hit counts keep their old values.
void TResultsModel::ClearResults() {
    FResults.clear();
    FVisible.clear();
    FItemIndex = -1;
}

void TResultsModel::AddRow(std::string text, TProcLine row) { FResults.push_back({std::move(text), std::move(row)}); }

void TResultsModel::CountAndPrune(int& files, int& hits) {
    files = hits = 0;
    int sectionHits = 0;
    int fileHits = 0;
    std::vector<bool> dropped(FResults.size(), false);
    // The walk goes backwards so that each section or file row already knows the hits that follow
    // it. Example: Header, Section "interface", Section "implementation", Hit. The Hit sets all
    // counts to 1. "implementation" is kept and resets the section count. "interface" sees 0 and
    // is dropped. The header sees one file hit, so files becomes 1.
    for (std::size_t i = FResults.size(); i-- > 0;) {
        const TProcLine& row = FResults[i].Row;
        bool drop = false;
        switch (row.Kind) {
        case TRowKind::Section:
            if (sectionHits > 0)
                sectionHits = 0;
            else
                drop = true;
            break;
        case TRowKind::FileHeader:
        // Error and "Nothing found" rows close a file's count like a header, but only a header
        // without hits is dropped.
        case TRowKind::Error:
        case TRowKind::NothingFound:
            sectionHits = 0;
            if (fileHits > 0) {
                ++files;
                fileHits = 0;
            } else if (row.Kind == TRowKind::FileHeader) {
                drop = true;
            }
            break;
        case TRowKind::Hit:
            ++sectionHits;
            ++fileHits;
            ++hits;
            break;
        }
        dropped[i] = drop;
    }
    std::size_t kept = 0;
    // The kept rows are moved forward in place, keeping their order; the check skips moving a row
    // onto itself.
    for (std::size_t i = 0; i < FResults.size(); ++i)
        if (!dropped[i]) {
            if (kept != i) FResults[kept] = std::move(FResults[i]);
            ++kept;
        }
    FResults.resize(kept);
}

void TResultsModel::RebuildVisibleList() {
    int selected = FItemIndex;
    FVisible.clear();
    FVisible.reserve(FResults.size());
    // Rows before the first header are shown. A header is always shown, and the rows under it
    // follow its Expanded flag.
    bool shown = true;
    for (std::size_t i = 0; i < FResults.size(); ++i) {
        const TResultRow& r = FResults[i];
        if (r.Row.IsHeader()) shown = r.Row.Expanded;
        if (r.Row.IsHeader() || shown) FVisible.push_back({r.Text, static_cast<int>(i)});
    }
    // The same visible index is kept, not the same result, so after folding, the selection may
    // land on a different row.
    FItemIndex = selected < static_cast<int>(FVisible.size()) ? selected : -1;
    ListChanged();
}

void TResultsModel::ExpandAll(bool expanded) {
    for (TResultRow& r : FResults)
        if (r.Row.IsHeader()) r.Row.Expanded = expanded;
    RebuildVisibleList();
}

void TResultsModel::SetExpanded(int visibleIndex, bool expanded) {
    // The index is not range-checked; the callers pass FItemIndex only after SelectedRow found a
    // row.
    FResults[FVisible[visibleIndex].Index].Row.Expanded = expanded;
    RebuildVisibleList();
}

bool TResultsModel::CollapseSelected() {
    const TProcLine* row = SelectedRow();
    if (!row) return false;
    if (row->IsHeader() && row->Expanded) SetExpanded(FItemIndex, false);
    // True whenever a row is selected, even when the row was a line or the header was already
    // folded.
    return true;
}

bool TResultsModel::ExpandSelected() {
    const TProcLine* row = SelectedRow();
    if (!row) return false;
    if (row->IsHeader() && !row->Expanded) SetExpanded(FItemIndex, true);
    return true;
}

bool TResultsModel::ActivateSelected() {
    const TProcLine* row = SelectedRow();
    if (!row) return false;
    if (!row->IsHeader()) return GotoSelected();
    // The argument is read from row before SetExpanded rebuilds the list. A header toggles and
    // keeps the window open.
    SetExpanded(FItemIndex, !row->Expanded);
    return false;
}

void TResultsModel::UpdateStatus() {
    const TProcLine* row = SelectedRow();
    // With no selection, the previous status name stays.
    if (!row) return;
    FStatusFileName = ShortFileName(row->FileName);
    StatusChanged();
}

bool TResultsModel::SpeedSearch(std::string_view text, bool caseSensitive) {
    if (text.empty()) return false;
    std::string wanted = caseSensitive ? std::string(text) : LowerCase(text);
    std::string rowText;
    // The search starts at the top of the visible rows, not at the current selection, and skips
    // headers. Pos is 1-based, so any value above 0 is a match.
    for (std::size_t i = 0; i < FVisible.size(); ++i) {
        if (FResults[FVisible[i].Index].Row.IsHeader()) continue;
        if (caseSensitive)
            rowText = FVisible[i].Text;
        else
            LowerCaseInto(FVisible[i].Text, rowText);
        if (Pos(wanted, rowText) > 0) {
            SetItemIndex(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

std::vector<TFileMenuItem> TResultsModel::FileMenuItems() const {
    std::vector<TFileMenuItem> items;
    for (std::size_t i = 0; i < FResults.size(); ++i) {
        const TProcLine& row = FResults[i].Row;
        if (row.Kind != TRowKind::FileHeader) continue;
        // The name uses the index in FResults, so a header at index 5 gives "File5".
        items.push_back({"File" + std::to_string(i), ShortFileName(row.FileName), row.FileName});
    }
    return items;
}

void TResultsModel::FileMenuItemClick(std::string_view hint) {
    for (std::size_t i = 0; i < FVisible.size(); ++i) {
        // Looks for the first visible row whose whole text equals hint, ignoring case; when none
        // does, the selection and status stay unchanged.
        if (SameText(FVisible[i].Text, hint)) {
            SetItemIndex(static_cast<int>(i));
            UpdateStatus();
            return;
        }
    }
}

bool TResultsModel::GotoSelected() {
    const TProcLine* row = SelectedRow();
    // Rows with a negative Pos, such as "Nothing found", are refused, and the window stays open.
    if (!row || row->Pos < 0) return false;
    UpdateStatus();
    FCurrentFile = row->FileName;
    if (row->IsHeader()) {
        FGotoLine = 1;
        FGotoColumn = 1;
    } else {
        FGotoLine = row->Line;
        FGotoColumn = row->Pos;
    }
    // cmdNone makes the command loop run no further search after the window closes.
    FNextAction = cmdNone;
    return true;
}

void TResultsModel::FinishSearch() {
    CountAndPrune(FFileCount, FHitCount);
    RebuildVisibleList();
    // If pruning left nothing, one "Nothing found" row with Pos -1 is added and selected,
    // GotoSelected refuses it, and the list is disabled.
    if (FVisible.empty()) {
        TProcLine none;
        none.Pos = -1;
        none.Kind = TRowKind::NothingFound;
        AddRow("Nothing found", none);
        FVisible.push_back({"Nothing found", static_cast<int>(FResults.size()) - 1});
        FItemIndex = 0;
        FStatusFileName.clear();
        FFileCount = FHitCount = 0;
        FListEnabled = false;
        ListChanged();
        StatusChanged();
        return;
    }
    // The first visible row whose result is not index 0 is selected. For visible results 0, 1 and
    // 2, the item index becomes 1. A lone row at index 0 stays selected.
    FItemIndex = 0;
    for (std::size_t i = 0; i < FVisible.size(); ++i) {
        if (FVisible[i].Index != 0) {
            FItemIndex = static_cast<int>(i);
            break;
        }
    }
    FListEnabled = true;
    ListChanged();
    UpdateStatus();
    StatusChanged();
}

} // namespace declsearch
