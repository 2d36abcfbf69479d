/*
 * Lists the project's units and opens the double-clicked one in the code editor; a static object
 * registers the form class at startup.
 */
#include "ide/ProjectManager.h"

#include "ide/Ide.h"

#include "rtl/Paths.h"
#include "vcl/Streaming.h"

namespace ide {

void TProjectManager::UnitListDblClick(vcl::TObject*) {
    int at = UnitList->ItemIndex();
    // FFiles keeps the full names in list order, so the row index finds the file; the editor comes
    // forward only when the file opened.
    if (at >= 0 && at < static_cast<int>(FFiles.size()) && FIde.OpenFile(FFiles[static_cast<std::size_t>(at)]))
        FIde.Windows()->ShowEditor(true);
}

void TProjectManager::ShowUnits() {
    std::vector<std::string> files = FIde.UnitFiles();
    // An unchanged list is not rebuilt.
    if (files == FFiles) return;
    FFiles = files;
    UnitList->Items()->Clear();
    for (const std::string& f : files) UnitList->Items()->Add(rtl::ExtractFileName(f));
}

namespace {

struct TProjectManagerRegistration {
    TProjectManagerRegistration() {
        using F = TProjectManager;
        vcl::RegisterFormClass<F>(
            "TProjectManager", "TForm", {VCL_PUBLISHED_FIELD(F, UnitList)},
            {VCL_PUBLISHED_METHOD(TIdeForm, FormKeyDown), VCL_PUBLISHED_METHOD(F, UnitListDblClick)}, {},
            MakeWithIde<F>);
    }
} projectManagerRegistration;

} // namespace

} // namespace ide
