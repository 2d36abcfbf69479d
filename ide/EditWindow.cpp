/*
 * Runs the code editor window: it makes the code view inside the tab strip, keeps one tab per open
 * buffer with the current file selected, opens the file of any tab the user picks, and shows the
 * cursor's place, the modified flag and the typing mode in three status panels. A static object
 * registers the form class, so its published fields and handlers are bound by name when the layout
 * is read.
 */
#include "ide/EditWindow.h"

#include "ide/CodeView.h"
#include "ide/Ide.h"

#include "rtl/Paths.h"
#include "vcl/Streaming.h"

#include <algorithm>

namespace ide {

void TEditWindow::FormCreate(vcl::TObject*) {
    vcl::TLoadingBracket loading(this);
    // The strip holds the view: painting the strip leaves the view's pixels (and its caret)
    // alone.
    FileTabs->SetControlStyle(FileTabs->ControlStyle() | vcl::csAcceptsControls);
    View = new TCodeView(this, FIde);
    View->SetParent(FileTabs);
    View->SetAlign(vcl::TAlign::alClient);
    // Any change in the view's state refreshes the status bar.
    View->OnStateChange = [this] { ShowStatus(); };
    SetActiveControl(View);
}

void TEditWindow::FormClose(vcl::TObject*, vcl::TCloseAction& Action) { Action = vcl::TCloseAction::caHide; }

void TEditWindow::FileTabsChange(vcl::TObject*) {
    if (FShowing) return;
    int at = FileTabs->TabIndex();
    // A tab out of range opens nothing, but the windows are still refreshed.
    if (at >= 0 && at < static_cast<int>(FFiles.size())) FIde.OpenFile(FFiles[static_cast<std::size_t>(at)]);
    FIde.Windows()->Refresh();
    if (View->CanFocus()) View->SetFocus();
}

void TEditWindow::ShowFiles() {
    // The tab control tells of changes made here too; only the user's choice opens a file.
    FShowing = true;
    std::vector<std::string> files;
    for (const auto& b : FIde.Buffers().Buffers()) files.push_back(b->FileName());
    // The tabs are rebuilt only when the list of files changes. Captions drop the folder and the
    // extension.
    if (files != FFiles) {
        FFiles = files;
        rtl::TStringList captions;
        for (const std::string& f : files) captions.Add(rtl::ChangeFileExt(rtl::ExtractFileName(f), ""));
        FileTabs->SetTabs(captions);
    }
    auto at = std::find(FFiles.begin(), FFiles.end(), FIde.CurrentFile());
    // -1 leaves no tab selected when the current file has no buffer.
    int index = at == FFiles.end() ? -1 : static_cast<int>(at - FFiles.begin());
    if (FileTabs->TabIndex() != index) FileTabs->SetTabIndex(index);
    FShowing = false;
    View->ShowBuffer(FIde.CurrentBuffer());
}

void TEditWindow::ShowStatus() {
    TEditBuffer* b = View->Buffer();
    TTextPos cursor = b ? b->Cursor() : TTextPos{};
    std::string place = b ? std::to_string(cursor.Line) + ": " + std::to_string(cursor.Col) : "";
    std::string texts[] = {place, b && b->Modified() ? "Modified" : "",
                           b ? (View->Overwrite() ? "Overwrite" : "Insert") : ""};
    // Only panels whose text differs are set again.
    for (int i = 0; i < 3; ++i)
        if (StatusBar->Panels()->Items(i)->Text() != texts[i]) StatusBar->Panels()->Items(i)->SetText(texts[i]);
}

namespace {

// Built at program start, so the class is registered before any window is read.
struct TEditWindowRegistration {
    TEditWindowRegistration() {
        using F = TEditWindow;
        vcl::RegisterFormClass<F>("TEditWindow", "TForm",
                                  {VCL_PUBLISHED_FIELD(F, StatusBar), VCL_PUBLISHED_FIELD(F, FileTabs)},
                                  {VCL_PUBLISHED_METHOD(TIdeForm, FormKeyDown), VCL_PUBLISHED_METHOD(F, FormCreate),
                                   VCL_PUBLISHED_METHOD(F, FormClose), VCL_PUBLISHED_METHOD(F, FileTabsChange)},
                                  {}, MakeWithIde<F>);
    }
} editWindowRegistration;

} // namespace

} // namespace ide
