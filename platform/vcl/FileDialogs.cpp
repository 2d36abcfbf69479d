// The open-file dialog, built as a form over the drive box, the folder list and the file list.
#include "vcl/FileDialogs.h"

#include "vcl/ButtonCtrls.h"
#include "vcl/DialogBuilding.h"
#include "vcl/Dialogs.h"
#include "vcl/FileCtrls.h"
#include "vcl/Streaming.h"

#include "rtl/Files.h"
#include "rtl/Paths.h"
#include "rtl/SysUtils.h"

#include <memory>
#include <vector>

namespace vcl {

using namespace win;

namespace {

// Any '*' or '?' makes the name a mask, so "*.pas" and "a?.txt" are masks and "a.pas" is not.
bool IsMask(const std::string& Name) { return Name.find_first_of("*?") != std::string::npos; }

// Description and mask of each pair of a filter.
std::vector<std::pair<std::string, std::string>> ParseFilter(const std::string& Filter) {
    // Splitting at every '|' keeps empty pieces: k bars give k+1 parts, and a trailing bar gives a
    // last empty part because start may equal the size. An empty filter gives no parts at all.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= Filter.size() && !Filter.empty()) {
        std::size_t end = Filter.find('|', start);
        if (end == std::string::npos) end = Filter.size();
        parts.push_back(Filter.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    // Parts are paired two at a time, so "Text|*.txt|All|*.*" gives two pairs, and an odd last
    // part with no mask is dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

// The window with its controls and the rules for what OK does with the typed name.
class TOpenForm : public TForm {
public:
    // The form keeps a reference to the dialog, so the dialog must outlive it. Save picks the
    // title, hides the read-only box and is the only case in which the overwrite prompt can be
    // shown.
    TOpenForm(TComponent* AOwner, TOpenDialog& Dialog, bool Save) : TForm(AOwner), FDialog(Dialog), FSave(Save) {}

    void Build();
    void Start();
    void Finish();

private:
    void OkClick();
    void ChooseFileName(std::string Text);
    void Refuse(const std::string& Message);
    std::string InFolder(const std::string& Name) const;

    TOpenDialog& FDialog;
    bool FSave;
    std::vector<std::pair<std::string, std::string>> FFilters;
    TEdit* FEdit = nullptr;
    TFileListBox* FFiles = nullptr;
    TLabel* FFolder = nullptr;
    TDirectoryListBox* FDirs = nullptr;
    TComboBox* FTypes = nullptr;
    TDriveComboBox* FDrives = nullptr;
    TCheckBox* FReadOnly = nullptr;
    std::string FChosen;
};

void TOpenForm::Build() {
    TLoadingBracket loading(this);
    SetUpDialogForm(this, "OpenDialog", FDialog.Title().empty() ? (FSave ? "Save As" : "Open") : FDialog.Title(), 402,
                    218);
    SetHelpContext(FDialog.HelpContext());

    FEdit = AddControl<TEdit>(this, this, "FileNameEdit", 9, 24, 135, 21);
    AddLabel(this, this, "FileNameLabel", "File &Name:", 9, 8, FEdit);
    FFiles = AddControl<TFileListBox>(this, this, "FileList", 9, 50, 135, 110);
    FFolder = AddControl<TLabel>(this, this, "DirLabel", 165, 28, 138, 13);
    FFolder->SetAutoSize(false);
    FFolder->SetShowAccelChar(false);
    FDirs = AddControl<TDirectoryListBox>(this, this, "DirList", 165, 50, 138, 110);
    AddLabel(this, this, "DirectoriesLabel", "&Directories:", 165, 8, FDirs);
    FTypes = AddControl<TComboBox>(this, this, "FilterCombo", 9, 184, 135, 21);
    FTypes->SetStyle(TComboBoxStyle::csDropDownList);
    AddLabel(this, this, "FilterLabel", "List Files of &Type:", 9, 168, FTypes);
    FDrives = AddControl<TDriveComboBox>(this, this, "DriveCombo", 165, 184, 138, 21);
    AddLabel(this, this, "DrivesLabel", "Dri&ves:", 165, 168, FDrives);

    // OK runs OkClick, which closes the form only through SetModalResult once a name is accepted;
    // a refused name leaves the form open.
    AddOkCancel(this, Point(318, 8), Point(318, 37), 75, 23, [this] { OkClick(); });
    FReadOnly = AddControl<TCheckBox>(this, this, "ReadOnlyCheck", 318, 110, 80, 17);
    FReadOnly->SetCaption("&Read only");
    // The box is hidden when saving or under ofHideReadOnly, and it is checked from ofReadOnly
    // either way.
    FReadOnly->SetVisible(!FSave && !(FDialog.Options() & ofHideReadOnly));
    FReadOnly->SetChecked(FDialog.Options() & ofReadOnly);
    SetActiveControl(FEdit);
}

void TOpenForm::Start() {
    // The folder: InitialDir, else FileName's, else the current one.
    std::string start;
    // The first candidate that is non-empty and exists wins. For example, a missing InitialDir
    // "D:\Work" with FileName "C:\Docs\a.txt" starts in "C:\Docs". With neither, the folder list
    // keeps the folder it already shows.
    for (const std::string& candidate : {FDialog.InitialDir(), rtl::ExtractFileDir(FDialog.FileName())})
        if (start.empty() && !candidate.empty() && rtl::DirectoryExists(candidate)) start = candidate;
    if (!start.empty()) FDirs->SetDirectory(start);
    FDirs->SetDirLabel(FFolder);
    FDirs->SetFileList(FFiles);
    FDrives->SetDirList(FDirs);

    FFilters = ParseFilter(FDialog.Filter());
    for (auto& f : FFilters) FTypes->Items()->Add(f.first);
    // FilterIndex counts from 1, so 2 picks the second pair. Both 0 and 5 with two pairs fall back
    // to the first pair.
    int index = FDialog.FilterIndex() - 1;
    if (index < 0 || index >= int(FFilters.size())) index = 0;
    std::string name = rtl::ExtractFileName(FDialog.FileName());
    std::string mask = FFilters.empty() ? "*.*" : FFilters[std::size_t(index)].second;
    if (!FFilters.empty()) FTypes->SetItemIndex(index);
    // A FileName whose name part is a mask overrides the filter's mask, while the type box still
    // shows the chosen filter.
    if (IsMask(name)) mask = name;
    FFiles->SetMask(mask);
    FFiles->SetFileEdit(FEdit);
    // Combo lines were added from FFilters in the same order, so a line index is also an index
    // into FFilters. With no line chosen, nothing changes.
    FTypes->OnChange = [this](TObject*) {
        int at = FTypes->ItemIndex();
        if (at < 0) return;
        FFiles->SetMask(FFilters[std::size_t(at)].second);
        FEdit->SetText(FFiles->Mask());
    };
    // The double-clicked line is a bare name, so it goes through the same rules as a typed one and
    // is resolved against the shown folder.
    FFiles->OnDblClick = [this](TObject*) {
        if (FFiles->ItemIndex() >= 0) ChooseFileName(FFiles->Items()->Get(FFiles->ItemIndex()));
    };
    // The text is selected so that typing replaces it.
    FEdit->SetText(name.empty() ? mask : name);
    FEdit->SelectAll();
}

void TOpenForm::Finish() {
    FDialog.SetFileName(FChosen);
    if (FTypes->ItemIndex() >= 0) FDialog.SetFilterIndex(FTypes->ItemIndex() + 1);
    // Only the read-only bit is rewritten. For example, options 9 (ofReadOnly | ofFileMustExist)
    // with the box unchecked become 8.
    TOpenOptions options = FDialog.Options() & ~TOpenOptions(ofReadOnly);
    if (FReadOnly->Checked()) options |= ofReadOnly;
    FDialog.SetOptions(options);
}

// A name typed relative to the folder shown; "\x" is on the shown drive.
std::string TOpenForm::InFolder(const std::string& Name) const {
    // A drive-letter name is expanded as it stands. A leading '\' or '/' takes the shown drive, so
    // "\tmp" with D: shown gives "D:\tmp". Anything else is appended to the shown folder, adding
    // '\' unless the folder already ends with one, as a root like "C:\" does.
    if (Name.size() >= 2 && Name[1] == ':') return rtl::ExpandFileName(Name);
    if (!Name.empty() && (Name[0] == '\\' || Name[0] == '/'))
        return rtl::ExpandFileName(std::string(1, FDirs->Drive()) + ":" + Name);
    std::string folder = FDirs->Directory();
    if (folder.back() != '\\') folder += '\\';
    return rtl::ExpandFileName(folder + Name);
}

// The form stays open and focus goes back to the field with its text selected, so the user can
// retype.
void TOpenForm::Refuse(const std::string& Message) {
    MessageBox(Handle(), Message, Caption(), MB_OK | MB_ICONWARNING);
    FocusControl(FEdit);
    FEdit->SelectAll();
}

void TOpenForm::OkClick() {
    // A name in quotes may hold blanks at its ends.
    std::string text = rtl::Trim(FEdit->Text());
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    ChooseFileName(text);
}

// The order of the tests matters. Masks come first, then folders, so a typed folder name opens
// rather than gaining DefaultExt. After that come the extension, the path check, the file check
// and the overwrite prompt, and only then acceptance.
void TOpenForm::ChooseFileName(std::string Text) {
    if (Text.empty()) return;
    std::string folderPart = rtl::ExtractFilePath(Text);
    std::string namePart = rtl::ExtractFileName(Text);
    // A mask lists its files, in its folder when it names one.
    if (IsMask(namePart)) {
        if (!folderPart.empty()) {
            std::string folder = InFolder(folderPart);
            if (!rtl::DirectoryExists(folder)) {
                Refuse(Text + "\nPath does not exist.\nPlease verify the correct path was given.");
                return;
            }
            FDirs->SetDirectory(folder);
        }
        FFiles->SetMask(namePart);
        FEdit->SetText(namePart);
        FEdit->SelectAll();
        return;
    }
    std::string full = InFolder(Text);
    // A folder opens.
    if (rtl::DirectoryExists(full)) {
        FDirs->SetDirectory(full);
        FEdit->SetText(FFiles->Mask());
        FEdit->SelectAll();
        return;
    }
    // DefaultExt applies only when the typed name has no extension. With "txt", "notes" becomes
    // "notes.txt" if that exists or if "notes" does not; an existing "notes" with no "notes.txt"
    // stays "notes".
    if (rtl::ExtractFileExt(namePart).empty() && !FDialog.DefaultExt().empty()) {
        std::string withExt = full + "." + FDialog.DefaultExt();
        if (rtl::FileExists(withExt) || !rtl::FileExists(full)) full = withExt;
    }
    TOpenOptions options = FDialog.Options();
    // A missing folder is refused under either ofPathMustExist or ofFileMustExist.
    if (!rtl::DirectoryExists(rtl::ExtractFileDir(full)) && (options & (ofPathMustExist | ofFileMustExist))) {
        Refuse(Text + "\nPath does not exist.\nPlease verify the correct path was given.");
        return;
    }
    if (!rtl::FileExists(full) && (options & ofFileMustExist)) {
        Refuse(rtl::ExtractFileName(full) + "\nFile not found.\nPlease verify the correct filename was given.");
        return;
    }
    // The prompt appears only when saving over an existing file with ofOverwritePrompt set. Any
    // answer but Yes returns to the field without choosing.
    if (FSave && rtl::FileExists(full) && (options & ofOverwritePrompt) &&
        MessageBox(Handle(), full + " already exists.\nDo you want to replace it?", Caption(),
                   MB_YESNO | MB_ICONWARNING) != IDYES) {
        FocusControl(FEdit);
        FEdit->SelectAll();
        return;
    }
    // The name in the case found on disk, as far as it is there.
    std::string host = rtl::HostPath(full);
    // When HostPath gives nothing, the expanded name is kept as typed.
    FChosen = host.empty() ? full : rtl::WinPath(host);
    SetModalResult(mrOk);
}

} // namespace

bool TOpenDialog::Execute() { return Run(false); }

bool TSaveDialog::Execute() { return Run(true); }

bool TOpenDialog::Run(bool save) { return RunDialogForm<TOpenForm>(*this, save); }

namespace {

// A form keeps its file dialogs with their design-time settings.
struct TFileDialogsRegistration {
    // Both dialog classes share this list. The defaults match the field initialisers (FilterIndex
    // 1, HelpContext 0, Options 0), and the set names follow the order of the flag values 1
    // through 16.
    template <class D>
    static std::vector<TPropInfo> Properties() {
        return {
            StringProperty<D>("DefaultExt", &D::DefaultExt, &D::SetDefaultExt),
            StringProperty<D>("FileName", &D::FileName, &D::SetFileName),
            StringProperty<D>("Filter", &D::Filter, &D::SetFilter),
            IntegerProperty<D>("FilterIndex", &D::FilterIndex, &D::SetFilterIndex).WithDefault(1),
            IntegerProperty<D>("HelpContext", &D::HelpContext, &D::SetHelpContext).WithDefault(0),
            StringProperty<D>("InitialDir", &D::InitialDir, &D::SetInitialDir),
            SetProperty<D>("Options", &D::Options, &D::SetOptions,
                           {"ofReadOnly", "ofHideReadOnly", "ofPathMustExist", "ofFileMustExist", "ofOverwritePrompt"})
                .WithDefault(0),
            StringProperty<D>("Title", &D::Title, &D::SetTitle),
        };
    }
    // The registrations run at start-up, when the namespace-scope object below is constructed.
    TFileDialogsRegistration() {
        RegisterClass<TOpenDialog>("TOpenDialog", "", Properties<TOpenDialog>());
        RegisterClass<TSaveDialog>("TSaveDialog", "", Properties<TSaveDialog>());
    }
} fileDialogsRegistration;

} // namespace

} // namespace vcl
