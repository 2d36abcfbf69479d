/*
 * Makes the IDE's four windows over the application object (main window, property inspector, code
 * editor and project manager) and keeps them in step with the IDE. The constructor restarts an
 * application left stale, makes the forms owned by the application, sets the main form, and hooks
 * the application's idle event and the menu's change event before showing three windows. Refresh
 * pulls the captions, the file tabs, the code view and the project manager's unit list from the
 * IDE; it runs at each idle and after each show. The other methods give handles, the screen places
 * of tabs and menu items, and the dialogs; the destructor unhooks both events.
 */
#include "ide/IdeWindows.h"

#include "ide/AppBuilder.h"
#include "ide/CodeView.h"
#include "ide/EditWindow.h"
#include "ide/Ide.h"
#include "ide/ProjectManager.h"
#include "ide/PropertyInspector.h"
#include "ide/TestHooks.h"
#include "ide/WindowList.h"

#include "rtl/Paths.h"
#include "vcl/Dialogs.h"
#include "vcl/FileDialogs.h"
#include "vcl/Forms.h"
#include "vcl/Streaming.h"
#include "vcl/TestHooks.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ide {

using namespace vcl;

// The application owns the windows too, but they go here, before it, in the reverse order of
// their making.
struct TIdeWindows::TForms {
    std::unique_ptr<TAppBuilder> Main;
    std::unique_ptr<TPropertyInspector> Inspector;
    std::unique_ptr<TEditWindow> Editor;
    std::unique_ptr<TProjectManager> Manager;
    // The project file and its buffer version last listed in the project manager; Refresh relists
    // the units only when either changes.
    std::string ShownProject;
    std::size_t ShownProjectVersion = 0;
};

TIdeWindows::TIdeWindows(TIde& ide) : FIde(ide), FForms(std::make_unique<TForms>()) {
    // A window system reset since the library started leaves the application's window behind;
    // an IDE that was left (its main window closed) leaves it terminated.
    if (Application &&
        ((Application->HandleAllocated() && !win::IsWindow(Application->Handle())) || Application->Terminated()))
        DoneApplication();
    // The stale application is released first, so the new one starts without its left-behind
    // window or terminated state.
    InitApplication();
    Application->SetTitle("Delphi 2.0");
    // Made in this order and freed in reverse, as the members are declared.
    FForms->Main.reset(Make<TAppBuilder>(Application, ide));
    FForms->Inspector.reset(Make<TPropertyInspector>(Application, ide));
    FForms->Editor.reset(Make<TEditWindow>(Application, ide));
    FForms->Manager.reset(Make<TProjectManager>(Application, ide));
    Application->SetMainForm(FForms->Main.get());
    // Refreshing at each idle lets captions and views follow changes that the libraries make
    // through the IDE.
    Application->OnIdle = [this](TObject*, bool&) { Refresh(); };
    // A change to the menu, such as an item a library adds, rebuilds the main window's menu bar.
    FIde.Menu().OnChange = [this] { MenuChanged(); };
    // Leaving the IDE closes the project and its files, each modified one asked about first.
    FForms->Main->OnCloseQuery = [this](TObject*, bool& canClose) { canClose = FIde.CloseAll(); };
    // Places are applied before the windows are shown, so they appear where the project's desktop
    // puts them; the project manager stays hidden until asked for.
    ApplyPlaces();
    FForms->Main->Show();
    FForms->Inspector->Show();
    FForms->Editor->Show();
    Refresh();
}

TIdeWindows::~TIdeWindows() {
    // Both handlers capture this object, so they are cleared before it goes.
    FIde.Menu().OnChange = nullptr;
    if (Application) Application->OnIdle = nullptr;
}

win::HWND TIdeWindows::MainWindow() const { return FForms->Main->Handle(); }
win::HWND TIdeWindows::PropertyInspector() const { return FForms->Inspector->Handle(); }
win::HWND TIdeWindows::EditWindow() const { return FForms->Editor->Handle(); }
win::HWND TIdeWindows::CodeView() const { return FForms->Editor->View->Handle(); }
win::HWND TIdeWindows::ProjectManager() const { return FForms->Manager->Handle(); }
TCodeView& TIdeWindows::View() const { return *FForms->Editor->View; }

// Only the inspector and the editor take places from the project; the main window and the project
// manager keep their own.
void TIdeWindows::ApplyPlaces() {
    const TProject& p = FIde.Project();
    // Without a project, or with a desktop file that has no place, the windows stand where the
    // IDE puts them by default.
    auto place = [](TForm* form, const TWindowPlace& w, const TWindowPlace& fallback) {
        // A place without a positive width and height is replaced as a whole: {10, 10, 0, 300}
        // uses the default place.
        const TWindowPlace& use = w.Width > 0 && w.Height > 0 ? w : fallback;
        form->SetBounds(use.Left, use.Top, use.Width, use.Height);
        form->KeepOnScreen(); // a desktop file made on a larger screen, or edited by hand
    };
    place(FForms->Inspector.get(), p.PropertyInspector, TProject::DefaultPropertyInspector);
    place(FForms->Editor.get(), p.EditWindow, TProject::DefaultEditWindow);
}

// The counterpart of ApplyPlaces: the current bounds of the same two windows go back into the
// project.
void TIdeWindows::StorePlaces() {
    auto place = [](TForm* form) { return TWindowPlace{form->Left(), form->Top(), form->Width(), form->Height()}; };
    FIde.Project().PropertyInspector = place(FForms->Inspector.get());
    FIde.Project().EditWindow = place(FForms->Editor.get());
}

void TIdeWindows::Refresh() {
    TForms& f = *FForms;
    const TProject& p = FIde.Project();
    std::string project = p.IsOpen() ? rtl::ChangeFileExt(rtl::ExtractFileName(p.FileName()), "") : "";
    std::string caption = project.empty() ? "Delphi 2.0" : "Delphi 2.0 - " + project;
    // Captions are set only when they differ. A project file Demo.dpr makes the main caption the
    // title followed by " - Demo".
    if (f.Main->Caption() != caption) f.Main->SetCaption(caption);
    auto buffer = FIde.CurrentBuffer();
    std::string file = buffer ? buffer->FileName() : "";
    // The editor's caption is the bare file name of the current buffer, empty when no file is
    // current.
    std::string editCaption = file.empty() ? "" : rtl::ExtractFileName(file);
    if (f.Editor->Caption() != editCaption) f.Editor->SetCaption(editCaption);
    f.Editor->ShowFiles();
    f.Editor->View->Sync();
    // A hidden project manager is not updated; once visible, it relists when another project opens
    // or the project source's buffer version changes after an edit.
    if (f.Manager->Visible()) {
        auto projectBuffer = p.IsOpen() ? FIde.Buffers().Find(p.FileName()) : nullptr;
        std::size_t version = projectBuffer ? projectBuffer->Version() : 0;
        if (p.FileName() != f.ShownProject || version != f.ShownProjectVersion) {
            f.ShownProject = p.FileName();
            f.ShownProjectVersion = version;
            f.Manager->ShowUnits();
        }
    }
}

void TIdeWindows::ShowEditor(bool activate) {
    TEditWindow* e = FForms->Editor.get();
    if (!e->Visible()) e->Show();
    // Activating brings the editor to the front, makes it the active window and focuses the code
    // view when that view can take focus.
    if (activate) {
        e->BringToFront();
        win::SetActiveWindow(e->Handle());
        if (e->View->CanFocus()) e->View->SetFocus();
    }
    Refresh();
}

void TIdeWindows::ShowInspector() {
    FForms->Inspector->Show();
    FForms->Inspector->BringToFront();
}

void TIdeWindows::ShowProjectManager() {
    // Clearing the shown project makes the following Refresh relist the units even when nothing
    // changed.
    FForms->ShownProject.clear();
    FForms->Manager->Show();
    FForms->Manager->BringToFront();
    Refresh();
}

// Offers three fixed entries; the editor's entry shows its caption, the current file's name, or
// "Code Editor" when there is none. The editor's entry is selected first; only OK with an index in
// range runs that entry's show, and the list window is freed on return.
void TIdeWindows::ShowWindowList() {
    struct TEntry {
        std::string Caption;
        std::function<void()> Show;
    };
    std::vector<TEntry> entries = {
        {"Object Inspector", [this] { ShowInspector(); }},
        {FForms->Editor->Caption().empty() ? "Code Editor" : FForms->Editor->Caption(), [this] { ShowEditor(true); }},
        {"Project Manager", [this] { ShowProjectManager(); }},
    };
    auto form = std::unique_ptr<TWindowList>(Make<TWindowList>(Application));
    TListBox* list = form->WindowListBox;
    for (const TEntry& e : entries) list->Items()->Add(e.Caption);
    list->SetItemIndex(1);
    if (form->ShowModal() != mrOk) return;
    int at = list->ItemIndex();
    if (at >= 0 && at < static_cast<int>(entries.size())) entries[static_cast<std::size_t>(at)].Show();
}

// The editor's tab captions, in tab order.
std::vector<std::string> TIdeWindows::FileTabs() const {
    std::vector<std::string> captions;
    rtl::TStrings* tabs = FForms->Editor->FileTabs->Tabs();
    for (int i = 0; i < tabs->Count(); ++i) captions.push_back(tabs->Get(i));
    return captions;
}

// An empty tab rectangle gives false; otherwise the point is the tab's centre on the tab control:
// a tab at (0, 0, 80, 20) gives (40, 10).
bool TIdeWindows::TabPlace(int index, win::HWND& wnd, win::POINT& point) const {
    TRect r = FForms->Editor->FileTabs->TabRect(index);
    if (r.right <= r.left) return false;
    wnd = FForms->Editor->FileTabs->Handle();
    point = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    return true;
}

// Runs the main window's close query, which can refuse.
void TIdeWindows::CloseMain() { FForms->Main->Close(); }

// Any result other than Yes or No, closing the dialog included, counts as Cancel.
TSaveAnswer TIdeWindows::AskSave(const std::string& fileName) {
    switch (MessageDlg("Save changes to " + fileName + "?", TMsgDlgType::mtConfirmation, mbYesNoCancel, 0)) {
    case mrYes: return TSaveAnswer::Yes;
    case mrNo: return TSaveAnswer::No;
    default: return TSaveAnswer::Cancel;
    }
}

// The save dialog needs an existing folder and asks before overwriting; the open dialog needs an
// existing file. A cancelled dialog gives an empty name.
std::string TIdeWindows::ChooseFile(bool save, const std::string& title, const std::string& filter,
                                    const std::string& defaultExt, const std::string& initialDir,
                                    const std::string& fileName) {
    std::unique_ptr<TOpenDialog> dialog(save ? new TSaveDialog(nullptr) : new TOpenDialog(nullptr));
    dialog->SetTitle(title);
    dialog->SetFilter(filter);
    dialog->SetDefaultExt(defaultExt);
    dialog->SetInitialDir(initialDir);
    dialog->SetFileName(fileName);
    dialog->SetOptions(save ? ofPathMustExist | ofOverwritePrompt : ofHideReadOnly | ofFileMustExist);
    return dialog->Execute() ? dialog->FileName() : std::string();
}

void TIdeWindows::MenuChanged() { FForms->Main->BuildMenu(); }

// Every message is shown as an error box with an OK button only.
void TIdeWindows::ShowMessageBox(const std::string& text) { MessageDlg(text, TMsgDlgType::mtError, mbOK, 0); }

// Finds where a named menu item is shown, as a point in the main window. The root, an unknown name
// or a hidden item gives false.
bool TIdeWindows::ItemPlace(const std::string& name, win::HWND& wnd, win::POINT& point) {
    TMenuItem* item = FIde.Menu().Find(name);
    if (!item || !item->Parent() || !(item->Flags & host::mfVisible)) return false;
    // The shown menu that holds the item: the bar, or a drop-down menu that is open.
    int position = 0;
    // Hidden siblings are absent from the shown menu, so only visible items before it count: at
    // index 3 with one hidden item before it, the item is shown at position 2.
    for (int i = 0; i < item->Index(); ++i) position += (item->Parent()->Items(i)->Flags & host::mfVisible) != 0;
    win::HWND main = FForms->Main->Handle();
    win::HMENU shown = win::GetMenu(main);
    std::vector<int> path;
    // The visible position of each ancestor below the root, inserted at the front so that the path
    // runs from the bar downwards; an item directly on the bar leaves it empty.
    for (TMenuItem* p = item->Parent(); p && p->Parent(); p = p->Parent()) {
        int at = 0;
        for (int i = 0; i < p->Index(); ++i) at += (p->Parent()->Items(i)->Flags & host::mfVisible) != 0;
        path.insert(path.begin(), at);
    }
    for (int at : path) shown = win::GetSubMenu(shown, at);
    win::RECT r{};
    // The item rectangle comes in screen coordinates, so its centre is converted to the main
    // window's client area.
    if (!shown || !win::GetMenuItemRect(main, shown, win::UINT(position), &r)) return false;
    wnd = main;
    point = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    win::ScreenToClient(main, &point);
    return true;
}

// Stays in the application's message loop until it ends.
void TIdeWindows::Run() { Application->Run(); }

void TIdeWindows::ProcessMessages() {
    // Refreshes before the waiting messages are handled, so they meet windows that match the IDE's
    // state.
    Refresh();
    Application->ProcessMessages();
}

// These three pass on the form resource checks of the window library.
std::vector<std::string> FormResourceNames() { return vcl::FormResourceNames(); }
std::vector<std::string> FormResourceMismatches() { return vcl::FormResourceMismatches(); }
std::vector<std::string> FormLayoutProblems() { return vcl::FormLayoutProblems(); }

} // namespace ide
