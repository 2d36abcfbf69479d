/*
 * A single running IDE ties together the open buffers, the project, the menu, the windows and the
 * loaded host libraries. File and project commands go through TEditBuffers, and any command that
 * closes a modified buffer asks QuerySave first. Libraries of three kinds load from a host folder,
 * each with its own entry points, and the experts they register are kept until Shutdown. Shutdown
 * runs in a fixed order: release the experts, call the terminate procedures and close-ups, unload
 * the libraries in reverse, then close the project and buffers and drop the windows. Messages are
 * kept and handed to a callback or shown by the windows.
 */
#include "ide/Ide.h"

#include "host/LibraryExports.h"
#include "ide/IdeSettings.h"
#include "ide/WinNames.h"

#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/Modules.h"
#include "rtl/Paths.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <filesystem>

namespace ide {

namespace {

// Set by the constructor and cleared by the destructor. A second IDE throws while one exists.
TIde* GCurrent = nullptr;

const char* LibraryFileName(TLibraryKind kind) {
    switch (kind) {
    case TLibraryKind::Delvo: return "libdelvo32.so";
    case TLibraryKind::Zestor: return "libzestor.so";
    case TLibraryKind::Quillor: return "libquillor.so";
    }
    // Gives an empty name for a value outside the three kinds.
    return "";
}

} // namespace

// The entry points stay null when the library does not export them.
struct TIde::TLoadedLibrary {
    TLibraryKind Kind;
    std::string Path;
    rtl::HMODULE Handle = nullptr;
    host::TCloseUpProc CloseUp = nullptr;
    host::TQuilloCheckProc QuilloCheck = nullptr;
};

TIde::TIde() {
    if (GCurrent) throw rtl::EInvalidOperation("The IDE is already running");
    GCurrent = this;
    FMenu.OnError = [this](const std::string& message) { ShowMessage(message); };
    try {
        // A failure here is shown as a message, and construction goes on.
        EnsureIdeDefaults();
    } catch (const rtl::Exception& e) {
        ShowMessage(e.Message());
    }
    BuildMenu();
    FToolServices = NewToolServices(this);
}

TIde::~TIde() {
    // Shutdown runs before the tool services are detached and released.
    Shutdown();
    DetachToolServices(FToolServices);
    FToolServices->Release();
    GCurrent = nullptr;
}

TIde* TIde::Current() { return GCurrent; }

// Menus without a builder start empty: hook items fill Search, and a spell-check command may be
// added under Tools.
void TIde::BuildMenu() {
    TMenuItem& root = FMenu.Root();
    BuildFileMenu(*root.Add("FileMenu", "&File"));
    BuildEditMenu(*root.Add("EditMenu", "&Edit"));
    root.Add("SearchMenu", "&Search");
    BuildViewMenu(*root.Add("ViewMenu", "&View"));
    root.Add("ProjectMenu", "&Project");
    root.Add("RunMenu", "&Run");
    root.Add("ComponentMenu", "&Component");
    TMenuItem* tools = root.Add("ToolsMenu", "&Tools");
    tools->Add("ToolsOptionsItem", "&Options...");
    root.Add("HelpMenu", "&Help");
}

// --- project and files

bool TIde::OpenProject(const std::string& fileName) {
    if (fileName.empty() || !rtl::FileExists(fileName)) return false;
    std::string full = FullWinName(fileName);
    // An open project is closed first, and opening stops if the user cancels that.
    if (FProject.IsOpen() && !CloseProject()) return false;
    auto buffer = FBuffers.Open(full);
    if (!buffer) return false;
    // The project takes the buffer's full name, and the current folder becomes the project's
    // folder.
    FProject.Open(buffer->FileName());
    FCurrentFile = buffer->FileName();
    rtl::SetCurrentDir(FProject.Folder());
    if (FWindows) FWindows->ApplyPlaces();
    return true;
}

bool TIde::QuerySave(TEditBuffer& buffer) {
    if (!buffer.Modified()) return true;
    // The answer comes from OnQuerySave when it is set, otherwise from the windows unless the IDE
    // has shut down, otherwise it is Yes and the buffer is saved. No keeps the buffer modified but
    // lets the close go on.
    TSaveAnswer answer = TSaveAnswer::Yes;
    if (OnQuerySave)
        answer = OnQuerySave(buffer.FileName());
    else if (FWindows && !FShutDown)
        answer = FWindows->AskSave(buffer.FileName());
    if (answer == TSaveAnswer::Cancel) return false;
    if (answer == TSaveAnswer::Yes && !buffer.Save()) {
        ShowMessage("Cannot save " + buffer.FileName());
        return false;
    }
    return true;
}

bool TIde::QueryCloseAll() {
    std::vector<std::shared_ptr<TEditBuffer>> dropped;
    // A copy: the buffers stay open while the user answers.
    for (const auto& b : std::vector(FBuffers.Buffers())) {
        if (!QuerySave(*b)) return false;
        // Buffers answered No are collected, and their flags are cleared only after every buffer
        // has been answered, so a Cancel partway leaves every flag as it was.
        if (b->Modified()) dropped.push_back(b);
    }
    for (const auto& b : dropped) b->SetModified(false);
    return true;
}

bool TIde::CloseProject() {
    if (!QueryCloseAll()) return false;
    if (FProject.IsOpen()) {
        if (FWindows) FWindows->StorePlaces();
        FProject.WriteDesktop();
    }
    // The result is false both when the user cancels and when no project was open.
    bool wasOpen = FProject.IsOpen();
    FBuffers.CloseAll();
    FProject.Close();
    FCurrentFile.clear();
    return wasOpen;
}

bool TIde::CloseAll() {
    if (!QueryCloseAll()) return false;
    // Every buffer is now saved or has its flag cleared, so CloseProject's own check asks nothing
    // more.
    CloseProject();
    FBuffers.CloseAll();
    FCurrentFile.clear();
    return true;
}

bool TIde::SaveProject() {
    // Files opened on their own are saved too: callers save before reading the files from disk.
    bool ok = SaveAll();
    // The result is false with no project open, even when every save worked.
    return FProject.IsOpen() && ok;
}

bool TIde::SaveAll() {
    // A failed save is reported and the rest are still saved.
    bool ok = true;
    for (const auto& b : FBuffers.Buffers())
        if (b->Modified() && !b->Save()) {
            ShowMessage("Cannot save " + b->FileName());
            ok = false;
        }
    if (FProject.IsOpen()) {
        if (FWindows) FWindows->StorePlaces();
        ok = FProject.WriteDesktop() && ok;
    }
    return ok;
}

bool TIde::OpenFile(const std::string& fileName) {
    if (fileName.empty()) return false;
    auto buffer = FBuffers.Open(fileName);
    if (!buffer) return false;
    FCurrentFile = buffer->FileName();
    // The editor is shown, called with false.
    if (FWindows) FWindows->ShowEditor(false);
    return true;
}

bool TIde::SaveFile(const std::string& fileName) {
    auto buffer = FBuffers.Find(fileName);
    if (!buffer) return false;
    // A buffer with no changes counts as saved.
    if (!buffer->Modified() || buffer->Save()) return true;
    ShowMessage("Cannot save " + buffer->FileName());
    return false;
}

bool TIde::SaveFileAs(const std::string& fileName, const std::string& newName) {
    auto buffer = FBuffers.Find(fileName);
    if (!buffer || newName.empty()) return false;
    // These are taken before SaveAs renames the buffer.
    bool wasCurrent = buffer->FileName() == FCurrentFile;
    bool wasProject = FProject.IsOpen() && SameWinName(buffer->FileName(), FProject.FileName());
    // A name already held by another open buffer is refused.
    if (auto other = FBuffers.Find(newName); other && other != buffer) {
        ShowMessage(newName + " is open in the editor");
        return false;
    }
    if (!buffer->SaveAs(newName)) {
        ShowMessage("Cannot save " + newName);
        return false;
    }
    if (wasCurrent) FCurrentFile = buffer->FileName();
    if (wasProject) {
        FProject.Open(buffer->FileName());
        rtl::SetCurrentDir(FProject.Folder());
    }
    return true;
}

bool TIde::CloseFile(const std::string& fileName) {
    auto buffer = FBuffers.Find(fileName);
    if (!buffer || !QuerySave(*buffer)) return false;
    // The tab beside the closed one becomes the current file.
    const auto& all = FBuffers.Buffers();
    // The index is taken before the buffer leaves the list. Of A, B and C, closing C makes B
    // current (min(2, 1) = 1), and closing A also makes B current.
    auto at = std::find(all.begin(), all.end(), buffer) - all.begin();
    bool wasCurrent = buffer->FileName() == FCurrentFile;
    FBuffers.Close(buffer->FileName());
    if (wasCurrent) {
        const auto& rest = FBuffers.Buffers();
        FCurrentFile =
            rest.empty()
                ? std::string()
                : rest[static_cast<std::size_t>(std::min<std::ptrdiff_t>(at, std::ssize(rest) - 1))]->FileName();
    }
    return true;
}

std::vector<std::string> TIde::UnitFiles() const {
    if (!FProject.IsOpen()) return {};
    // An open project buffer is read with its unsaved edits. Otherwise the file on disk is read,
    // or an empty text is used when it cannot be read.
    if (auto b = FBuffers.Find(FProject.FileName())) return FProject.UnitFiles(b->Text());
    auto text = ReadWholeFile(FProject.FileName());
    return FProject.UnitFiles(text ? *text : std::string());
}

// --- experts

bool TIde::RegisterExpertProc(host::TIExpert* expert) {
    // The plain callback handed to libraries. With no running IDE, the expert is released and
    // refused.
    RecordCall("RegisterProc");
    if (TIde* ide = Current()) return ide->RegisterExpert(expert);
    if (expert) expert->Release();
    return false;
}

bool TIde::RegisterExpert(host::TIExpert* expert) {
    if (!expert) return false;
    // After shutdown a new expert is released at once and refused.
    if (FShutDown) {
        expert->Release();
        return false;
    }
    TRegisteredExpert entry;
    entry.Expert = expert;
    try {
        RecordIdeCall("Expert.GetName");
        entry.Name = expert->GetName();
        RecordIdeCall("Expert.GetIDString");
        entry.IDString = expert->GetIDString();
        RecordIdeCall("Expert.GetStyle");
        entry.Style = expert->GetStyle();
    } catch (...) {
        // A failing getter is shown, and the expert is still kept with whatever fields were read.
        ShowMessage(rtl::CurrentExceptionMessage());
    }
    FExperts.push_back(std::move(entry));
    return true;
}

// --- libraries

int TIde::LoadLibraries(const std::string& hostFolder) {
    int loaded = 0;
    for (TLibraryKind kind : {TLibraryKind::Delvo, TLibraryKind::Zestor, TLibraryKind::Quillor}) {
        std::string path = hostFolder + "/" + LibraryFileName(kind);
        std::error_code ec;
        // A missing file, or one whose existence cannot be checked, is skipped quietly. The count
        // is of libraries that loaded.
        if (std::filesystem::exists(path, ec) && LoadLibrary(kind, path)) ++loaded;
    }
    return loaded;
}

bool TIde::LoadLibrary(TLibraryKind kind, const std::string& hostPath) {
    // Each kind loads only once.
    if (FShutDown || IsLoaded(kind)) return false;
    rtl::HMODULE handle = rtl::LoadLibrary(rtl::WinPath(hostPath));
    if (!handle) {
        ShowMessage(rtl::LoadLibraryError());
        return false;
    }
    auto lib = std::make_unique<TLoadedLibrary>();
    lib->Kind = kind;
    lib->Path = hostPath;
    lib->Handle = handle;
    TLoadedLibrary& l = *lib;
    // The library is stored before its entry points run, so Shutdown unloads it even when they
    // throw. The reference stays good because the object lives on the heap.
    FLibraries.push_back(std::move(lib));
    RecordIdeCall("Load", {LibraryFileName(kind)});

    try {
        switch (kind) {
        case TLibraryKind::Delvo: {
            auto init = reinterpret_cast<host::TInitializeProc>(rtl::GetProcAddress(handle, host::InitializeName));
            // The close-up is kept for Shutdown.
            l.CloseUp = reinterpret_cast<host::TCloseUpProc>(rtl::GetProcAddress(handle, host::CloseUpName));
            if (init) {
                RecordIdeCall(host::InitializeName);
                init(FToolServices);
            }
            break;
        }
        case TLibraryKind::Zestor: {
            auto init = reinterpret_cast<host::TInitExpertProc>(rtl::GetProcAddress(handle, host::InitExpertName));
            if (init) {
                host::TExpertTerminateProc terminate = nullptr;
                RecordIdeCall(host::InitExpertName);
                init(FToolServices, &TIde::RegisterExpertProc, &terminate);
                // The library may hand back a terminate procedure, and it is kept for Shutdown.
                if (terminate) FTerminateProcs.push_back(terminate);
            }
            break;
        }
        case TLibraryKind::Quillor:
            l.QuilloCheck =
                reinterpret_cast<host::TQuilloCheckProc>(rtl::GetProcAddress(handle, host::QuilloCheckName));
            // The menu command is added only when the check entry point exists.
            if (l.QuilloCheck) AddQuilloCommand();
            break;
        }
    } catch (...) {
        ShowMessage(rtl::CurrentExceptionMessage());
    }
    // True once the library is loaded, even when its entry points threw.
    return true;
}

bool TIde::IsLoaded(TLibraryKind kind) const {
    for (const auto& l : FLibraries)
        if (l->Kind == kind) return true;
    return false;
}

void TIde::AddQuilloCommand() {
    // The Tools menu is made by BuildMenu.
    TMenuItem* tools = FMenu.Find("ToolsMenu");
    TMenuItem* item = tools->Add("ToolsQuilloCheckItem", "Spell Check...");
    item->OnClick = [this](host::TIMenuItemIntf*) { RunQuilloCheck(); };
    FMenu.Changed();
}

std::optional<int> TIde::RunQuilloCheck() {
    // Only the first library with a check runs it, and its result is kept.
    for (const auto& l : FLibraries)
        if (l->QuilloCheck) {
            RecordIdeCall(host::QuilloCheckName);
            try {
                FLastQuilloResult = l->QuilloCheck(FToolServices);
            } catch (...) {
                ShowMessage(rtl::CurrentExceptionMessage());
                return std::nullopt;
            }
            return FLastQuilloResult;
        }
    return std::nullopt;
}

void TIde::Shutdown() {
    // Running it again does nothing.
    if (FShutDown) return;
    FShutDown = true;
    // The experts' destructors take their items out of the menu, so it must still be there.
    std::vector<TRegisteredExpert> experts = std::move(FExperts);
    FExperts.clear();
    for (auto& e : experts) {
        RecordIdeCall("Expert.Release", {e.Name});
        try {
            e.Expert->Release();
        } catch (...) {
            ShowMessage(rtl::CurrentExceptionMessage());
        }
    }
    for (host::TExpertTerminateProc terminate : FTerminateProcs) {
        RecordIdeCall("Terminate");
        try {
            terminate();
        } catch (...) {
            ShowMessage(rtl::CurrentExceptionMessage());
        }
    }
    FTerminateProcs.clear();
    for (const auto& l : FLibraries)
        if (l->CloseUp) {
            RecordIdeCall(host::CloseUpName);
            try {
                l->CloseUp();
            } catch (...) {
                ShowMessage(rtl::CurrentExceptionMessage());
            }
        }
    // Libraries unload in the reverse of the order they loaded.
    for (auto it = FLibraries.rbegin(); it != FLibraries.rend(); ++it) {
        RecordIdeCall("Unload", {LibraryFileName((*it)->Kind)});
        rtl::FreeLibrary((*it)->Handle);
    }
    FLibraries.clear();
    // With FShutDown set, QuerySave skips the windows' prompt, so modified buffers are saved
    // unless OnQuerySave answers otherwise.
    if (FProject.IsOpen()) CloseProject();
    FBuffers.CloseAll();
    FCurrentFile.clear();
    FWindows.reset();
    FMainWindowHandle = 0;
}

// --- windows and messages

TIdeWindows& TIde::ShowWindows() {
    // The windows are made on the first call, and the main window's handle is kept.
    if (FShutDown) throw rtl::EInvalidOperation("The IDE has shut down");
    if (!FWindows) {
        FWindows = std::make_unique<TIdeWindows>(*this);
        FMainWindowHandle = reinterpret_cast<host::THandle>(FWindows->MainWindow());
    }
    return *FWindows;
}

void TIde::ShowMessage(const std::string& text) {
    // Every message is kept, even when nothing shows it.
    FMessages.push_back(text);
    if (OnShowMessage)
        OnShowMessage(text);
    else if (FWindows)
        FWindows->ShowMessageBox(text);
}

// --- hook library

int TIde::AddHookItem(const char* name, const char* caption, int shortCut, host::TIDEHookCallback callback,
                      void* object) {
    TMenuItem* search = FMenu.Find("SearchMenu");
    std::string itemName = name ? name : "";
    std::string itemCaption = caption ? caption : "";
    // A hook set again (a library initialized anew) takes the place of the one before.
    TMenuItem* item = nullptr;
    for (int i = 0; i < search->Count() && !item; ++i) {
        TMenuItem* old = search->Items(i);
        // An item matches by name, ignoring case, or by caption when the name is empty.
        if (rtl::SameText(old->Name, itemName) && (!itemName.empty() || old->Caption == itemCaption)) item = old;
    }
    if (item) {
        item->Caption = itemCaption;
        // The old click goes, so a null callback leaves the item inert.
        item->OnClick = nullptr;
    } else {
        item = search->Add(itemName, itemCaption);
    }
    item->ShortCut = shortCut;
    if (callback) {
        // The name is captured by value so the callback gets a string that lives as long as the
        // item's handler.
        std::string itemName = item->Name;
        item->OnClick = [callback, object, itemName](host::TIMenuItemIntf*) { callback(object, itemName.c_str()); };
    }
    FMenu.Changed();
    // Always 1.
    return 1;
}

bool TIde::PressShortCut(int shortCut) {
    TMenuItem* item = FMenu.Root().FindByShortCut(shortCut);
    return item && FMenu.Click(item);
}

std::string TIde::EditorParamStr(const std::string& name) {
    try {
        // A failing read gives an empty string. EditorParamInt gives 0 in the same case.
        return ReadEditorParamStr(name);
    } catch (const rtl::Exception&) {
        return {};
    }
}

int TIde::EditorParamInt(const std::string& name) {
    try {
        return ReadEditorParamInt(name);
    } catch (const rtl::Exception&) {
        return 0;
    }
}

bool TIde::GotoLine(const std::string& fileName, int line, int column) {
    if (!OpenFile(fileName)) return false;
    auto buffer = CurrentBuffer();
    host::TEditPos pos;
    pos.Line = line;
    // The column is clamped to the range of the host's 16-bit column. SetPos clamps the line.
    pos.Col = static_cast<std::int16_t>(std::clamp(column, 1, 32767));
    buffer->SetPos(0, pos);
    host::TEditPos cursor = buffer->Pos(0);
    // When the cursor lies above the top line, the top line moves up to the cursor.
    if (buffer->Pos(1).Line > cursor.Line) buffer->SetPos(1, {1, cursor.Line});
    if (FWindows) FWindows->ShowEditor(true);
    return true;
}

bool TIde::GotoTabbedColumn(const std::string& fileName, int line, int column) {
    if (!OpenFile(fileName)) return false;
    auto buffer = CurrentBuffer();
    const int stored = EditorParamInt("TabRack");
    // A stored width that is zero or below gives 8, and any width above 255 is cut to 255.
    const int tabWidth = stored > 0 ? std::min(stored, 255) : 8; // as the libraries read it
    int character = column;
    if (line >= 1 && line <= buffer->LinesInBuffer()) {
        const std::string& text = buffer->Line(line);
        int cell = 1; // the first column of the character at i
        character = 0;
        // Each tab takes tabWidth cells, not the way to the next stop. With width 8, text "\tab"
        // and column 10, the tab covers cells 1 to 8 and "a" cell 9, so column 10 is "b",
        // character 3.
        for (std::size_t i = 0; i < text.size() && character == 0; ++i) {
            const int width = text[i] == '\t' ? tabWidth : 1;
            if (column < cell + width) character = static_cast<int>(i) + 1;
            cell += width;
        }
        if (character == 0) // past the end of the text: as far past it as the column says
            character = static_cast<int>(text.size()) + 1 + std::max(0, column - cell);
    }
    return GotoLine(fileName, line, character);
}

std::string TIde::ProgramFileName() { return IdeProgramFile; }

// The folder is the program file's path without its name.
std::string TIde::ProgramFolder() { return rtl::ExtractFilePath(ProgramFileName()); }

} // namespace ide
