// The IDE's own File, Edit and View commands. Each goes through the same operations as the
// tool-services object, so the tools and the user see one IDE.
#include "ide/Ide.h"

#include "ide/WinNames.h"

#include "rtl/Files.h"
#include "rtl/Paths.h"
#include "rtl/SysUtils.h"
#include "vcl/Clipbrd.h"
#include "vcl/Menus.h"

namespace ide {

namespace {

// Builds a shortcut number from a virtual key and a shift state; the shift defaults to none, so
// Key(VK_F11) is plain F11 while Key(VK_F11, ssCtrl) is Ctrl+F11.
int Key(unsigned key, vcl::TShiftState shift = 0) { return static_cast<int>(vcl::ShortCut(key, shift)); }

// Adds a named item under the menu, with 0 as "no shortcut". The command is moved into the click
// handler, so the item keeps it alive, and the menu-item argument the handler gets is ignored.
TMenuItem* AddCommand(TMenuItem& menu, const char* name, const char* caption, int shortCut,
                      std::function<void()> command) {
    TMenuItem* item = menu.Add(name, caption);
    item->ShortCut = shortCut;
    item->OnClick = [command = std::move(command)](host::TIMenuItemIntf*) { command(); };
    return item;
}

// Each filter is description and pattern pairs joined by '|'. The project dialog offers project
// files only; the file dialog offers four choices, the last one any file.
constexpr const char* ProjectFilter = "Delphi project (*.dpr)|*.dpr";
constexpr const char* FileFilter =
    "Delphi unit (*.pas)|*.pas|Delphi project (*.dpr)|*.dpr|Include file (*.inc)|*.inc|Any file (*.*)|*.*";

} // namespace

// Three commands share F11 and differ only in shift state: Ctrl opens a project here, and the View
// menu uses plain F11 and Ctrl+Alt+F11.
void TIde::BuildFileMenu(TMenuItem& menu) {
    using namespace win;
    AddCommand(menu, "FileOpenProjectItem", "Open &Project...", Key(VK_F11, vcl::ssCtrl),
               [this] { OpenCommand(true); });
    AddCommand(menu, "FileOpenItem", "&Open...", 0, [this] { OpenCommand(false); });
    menu.Add("FileSep1", "-");
    // Save and Close act only on the current file and do nothing when no file is current.
    AddCommand(menu, "FileSaveItem", "&Save", Key('S', vcl::ssCtrl), [this] {
        if (!FCurrentFile.empty()) SaveFile(FCurrentFile);
    });
    AddCommand(menu, "FileSaveAsItem", "Save &As...", 0, [this] { SaveAsCommand(); });
    AddCommand(menu, "FileSaveAllItem", "Save A&ll", 0, [this] { SaveAll(); });
    menu.Add("FileSep2", "-");
    AddCommand(menu, "FileCloseItem", "&Close", 0, [this] {
        if (!FCurrentFile.empty()) CloseFile(FCurrentFile);
    });
    AddCommand(menu, "FileCloseAllItem", "C&lose All", 0, [this] { CloseAll(); });
    menu.Add("FileSep3", "-");
    // With windows, closing the main window runs its close query, which calls CloseAll, so a
    // Cancel keeps the IDE open.
    AddCommand(menu, "FileExitItem", "E&xit", 0, [this] {
        // The main window asks before it closes; without windows there is nothing to leave.
        if (FWindows)
            FWindows->CloseMain();
        else
            CloseAll();
    });
}

void TIde::BuildEditMenu(TMenuItem& menu) {
    AddCommand(menu, "EditUndoItem", "&Undo", Key('Z', vcl::ssCtrl), [this] { Undo(); });
    AddCommand(menu, "EditRedoItem", "&Redo", Key('Z', vcl::ssCtrl | vcl::ssShift), [this] { Redo(); });
    menu.Add("EditSep1", "-");
    AddCommand(menu, "EditCutItem", "Cu&t", Key('X', vcl::ssCtrl), [this] { CutSelection(); });
    AddCommand(menu, "EditCopyItem", "&Copy", Key('C', vcl::ssCtrl), [this] { CopySelection(); });
    AddCommand(menu, "EditPasteItem", "&Paste", Key('V', vcl::ssCtrl), [this] { PasteClipboard(); });
    menu.Add("EditSep2", "-");
    AddCommand(menu, "EditSelectAllItem", "Select &All", 0, [this] { SelectAll(); });
}

void TIde::BuildViewMenu(TMenuItem& menu) {
    AddCommand(menu, "ViewPrjMgrItem", "&Project Manager", Key(win::VK_F11, vcl::ssCtrl | vcl::ssAlt), [this] {
        if (FWindows) FWindows->ShowProjectManager();
    });
    AddCommand(menu, "ViewObjInspItem", "&Object Inspector", Key(win::VK_F11), [this] {
        if (FWindows) FWindows->ShowInspector();
    });
    AddCommand(menu, "ViewEditorItem", "&Code Editor", 0, [this] {
        if (FWindows) FWindows->ShowEditor(true);
    });
    menu.Add("ViewSep1", "-");
    AddCommand(menu, "ViewWindowListItem", "&Window List...", Key('0', vcl::ssAlt), [this] {
        if (FWindows) FWindows->ShowWindowList();
    });
}

// Needs the windows for the dialog, so it does nothing without them. The dialog starts in the open
// project's folder, else the current directory. A file picked in the plain Open dialog whose
// extension is .dpr, in any letter case, is handled as a project too.
void TIde::OpenCommand(bool project) {
    if (!FWindows) return;
    std::string initial = FProject.IsOpen() ? FProject.Folder() : rtl::GetCurrentDir();
    std::string name = FWindows->ChooseFile(false, project ? "Open Project" : "Open",
                                            project ? ProjectFilter : FileFilter, project ? "dpr" : "pas", initial, "");
    if (name.empty()) return;
    if (!rtl::FileExists(name)) {
        ShowMessage("File " + name + " not found");
        return;
    }
    if (project || rtl::SameText(rtl::ExtractFileExt(name), ".dpr")) {
        // Picking the project that is already open does not reopen it; its source is only made the
        // current file. The names are compared in full.
        if (FProject.IsOpen() && SameWinName(FullWinName(name), FProject.FileName())) {
            OpenFile(FProject.FileName());
            return;
        }
        // Answered Cancel, the project that is open stays.
        if (FProject.IsOpen() && !CloseProject()) return;
        if (!OpenProject(name)) ShowMessage("Cannot open the project " + name);
        return;
    }
    // The editor is brought forward only when the file actually opened.
    if (!OpenFile(name))
        ShowMessage("Cannot open " + name);
    else
        FWindows->ShowEditor(true);
}

// Needs a current buffer and the windows. The dialog proposes the buffer's own folder and name:
// for Unit1.pas the title is "Save Unit1.pas As" and the default extension is "pas", without the
// dot.
void TIde::SaveAsCommand() {
    auto buffer = CurrentBuffer();
    if (!buffer || !FWindows) return;
    std::string name =
        FWindows->ChooseFile(true, "Save " + rtl::ExtractFileName(buffer->FileName()) + " As", FileFilter,
                             rtl::ExtractFileExt(buffer->FileName()).substr(1),
                             rtl::ExtractFilePath(buffer->FileName()), rtl::ExtractFileName(buffer->FileName()));
    // A cancelled dialog gives an empty name, and nothing is saved.
    if (!name.empty()) SaveFileAs(buffer->FileName(), name);
}

// Undo, Redo and SelectAll do nothing without a current buffer.
void TIde::Undo() {
    if (auto b = CurrentBuffer()) b->Undo();
}

void TIde::Redo() {
    if (auto b = CurrentBuffer()) b->Redo();
}

void TIde::CopySelection() {
    auto b = CurrentBuffer();
    // Copies only when there is a selection; the clipboard is taken on behalf of the main window's
    // handle.
    if (b && b->HasSelection()) vcl::PutClipboardText(reinterpret_cast<win::HWND>(FMainWindowHandle), b->SelText());
}

void TIde::CutSelection() {
    auto b = CurrentBuffer();
    if (!b || !b->HasSelection()) return;
    // The selection is deleted only when the clipboard took the text, so a failed clipboard write
    // leaves the buffer as it was.
    if (vcl::PutClipboardText(reinterpret_cast<win::HWND>(FMainWindowHandle), b->SelText()) ==
        vcl::TClipboardResult::crOk)
        b->DeleteSelection();
}

void TIde::PasteClipboard() {
    auto b = CurrentBuffer();
    std::string text;
    // Inserts at the cursor only when the clipboard read succeeds and gives non-empty text.
    if (b && vcl::GetClipboardText(reinterpret_cast<win::HWND>(FMainWindowHandle), text) && !text.empty())
        b->InsertAtCursor(text);
}

void TIde::SelectAll() {
    if (auto b = CurrentBuffer()) b->SelectAll();
}

} // namespace ide
