/*
 * Edits the search options in two parts: the entity boxes, class name and search text, kept under
 * "Options Last" or "Options Default", and the general options, which are the choice of files, the
 * display font, the colour and the search histories. Every value goes through the global
 * OptionsIni; FormShow loads the last entity options and then the general ones, and OKBtnClick
 * saves both and sets NextAction to cmdSearch. The file page ties the radio group, path edit,
 * drive box, directory list and file list together: each change funnels into RebuildFileList, with
 * FUpdating and FInLocation keeping the controls' own change events from re-entering it.
 */
#include "declsearch/OptionsDlg.h"

#include "declsearch/About.h"
#include "declsearch/IdeHooks.h"

#include "rtl/Files.h"
#include "rtl/Paths.h"
#include "rtl/SysUtils.h"
#include "vcl/Streaming.h"

#include <utility>

namespace declsearch {

using namespace vcl;

// The options form in use, if any; the destructor resets it when that form is freed.
TOptionsDlg* OptionsDlg = nullptr;

namespace {

// What the name entry takes; the other stored texts are cut shorter.
constexpr std::size_t NameLength = 128;
// Font names, sizes and history entries read from the store are cut to 64 characters.
constexpr std::size_t ValueLength = 64;
// At most ten entries of each history are written.
constexpr int HistoryLength = 10;

// Keeps the first n characters: Cut("abcdef", 4) gives "abcd", and a shorter text comes back
// unchanged.
std::string Cut(std::string s, std::size_t n) {
    if (s.size() > n) s.resize(n);
    return s;
}

// Exactly one "\" between a folder and a name.
std::string JoinPath(std::string Folder, const std::string& Name) {
    while (!Folder.empty() && Folder.back() == '\\') Folder.pop_back();
    // Example: "C:\src\\" and "*.pas" give "C:\src\*.pas"; an empty folder gives "\*.pas".
    return Folder + "\\" + Name;
}

std::string FolderOf(const std::string& Path) {
    std::string folder = rtl::ExtractFilePath(Path);
    // A root keeps its "\"; any other folder loses it.
    if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    // When the extracted folder ends in "\" and is longer than three characters the "\" goes:
    // "C:\src\" becomes "C:\src" while "C:\" stays.
    return folder;
}

} // namespace

// The store that every load and save works on; while it is null, the load and save methods and the
// coordinate handlers do nothing.
TKwRegIniFile* OptionsIni = nullptr;

// Laid out by its form file, OptionsDlg.dfm.
TOptionsDlg::TOptionsDlg(TComponent* AOwner) : TForm(AOwner), FProjectUnits(std::make_unique<rtl::TStringList>()) {
    RegisterDeclsearchControls();
}

TOptionsDlg::~TOptionsDlg() {
    // Only the form the global points at clears it, so freeing another instance leaves the global
    // alone.
    if (OptionsDlg == this) OptionsDlg = nullptr;
}

void TOptionsDlg::cbEntityClick(TObject*) { UpdateOkButton(); }

void TOptionsDlg::cbGivenClassClick(TObject*) { UpdateClassNameBox(); }

void TOptionsDlg::cbSearchChange(TObject*) {
    UpdateOkButton();
    UpdateClassNameBox();
}

void TOptionsDlg::SaveBtnClick(TObject*) { SaveEntityOptions("Options Default"); }

void TOptionsDlg::DefaultBtnClick(TObject*) {
    LoadEntityOptions("Options Default");
    UpdateClassNameBox();
    UpdateOkButton();
}

void TOptionsDlg::ClearAllBtnClick(TObject*) { ClearAll(); }

void TOptionsDlg::CheckAllFiles(bool Value) {
    lbFile->BeginCheck();
    for (int i = 0; i < lbFile->Items()->Count(); ++i) lbFile->SetItemChecked(i, Value);
    lbFile->EndCheck();
}

void TOptionsDlg::miSelectAllClick(TObject*) { CheckAllFiles(true); }

void TOptionsDlg::miClearAllClick(TObject*) { CheckAllFiles(false); }

void TOptionsDlg::miToggleAllClick(TObject*) {
    lbFile->BeginCheck();
    for (int i = 0; i < lbFile->Items()->Count(); ++i) lbFile->ToggleItem(i);
    lbFile->EndCheck();
}

namespace {

// One checkbox field of the form, its store ident, and the value it takes from "Options Default"
// when that ident is missing.
struct TEntityValue {
    TCheckBox* TOptionsDlg::*Box;
    const char* Ident;
    bool OnByDefault;
};

// Loading, saving and ClearAll all run over this table, so a box added here is read, written and
// cleared with the rest; Case Sensitive and Word Search are in it too, though UpdateOkButton
// ignores them.
const TEntityValue EntityValues[] = {
    {&TOptionsDlg::cbFunction, "Function", true},
    {&TOptionsDlg::cbProcedure, "Procedure", true},
    {&TOptionsDlg::cbInterface, "Interface", true},
    {&TOptionsDlg::cbImplementation, "Implementation", true},
    {&TOptionsDlg::cbClass, "Class", false},
    {&TOptionsDlg::cbConstructor, "Constructor", false},
    {&TOptionsDlg::cbDestructor, "Destructor", false},
    {&TOptionsDlg::cbField, "Field", false},
    {&TOptionsDlg::cbClassFunction, "Class Function", false},
    {&TOptionsDlg::cbClassProcedure, "Class Procedure", false},
    {&TOptionsDlg::cbProperty, "Property", false},
    {&TOptionsDlg::cbCase, "Case Sensitive", false},
    {&TOptionsDlg::cbWord, "Word Search", false},
};

} // namespace

void TOptionsDlg::LoadEntityOptions(const std::string& Section) {
    if (!OptionsIni) return;
    bool defaults = Section == "Options Default";
    // A missing ident reads as its OnByDefault value only in the default section; in "Options
    // Last" or any other section it reads as unchecked.
    for (const TEntityValue& v : EntityValues)
        (this->*v.Box)->SetChecked(OptionsIni->ReadBool(Section, v.Ident, defaults && v.OnByDefault));
    cbGivenClass->SetChecked(OptionsIni->ReadBool(Section, "Given Class", false));
    cbClassName->SetText(OptionsIni->ReadString(Section, "Class Name", ""));
    cbSearch->SetText(OptionsIni->ReadString(Section, "Search Text", ""));
}

void TOptionsDlg::SaveEntityOptions(const std::string& Section) {
    if (!OptionsIni) return;
    for (const TEntityValue& v : EntityValues) OptionsIni->WriteBool(Section, v.Ident, (this->*v.Box)->Checked());
    OptionsIni->WriteBool(Section, "Given Class", cbGivenClass->Checked());
    OptionsIni->WriteString(Section, "Class Name", cbClassName->Text());
    OptionsIni->WriteString(Section, "Search Text", cbSearch->Text());
}

void TOptionsDlg::LoadGeneralOptions() {
    if (!OptionsIni) return;
    TKwRegIniFile& ini = *OptionsIni;
    // FUpdating stays raised across rgFilesClick and the path text below, so neither the click nor
    // the edit's change event rebuilds the list; it is rebuilt once afterwards.
    ++FUpdating;
    int option = ini.ReadInteger("Files", "Option", 1);
    // A stored option of 1 to 3 selects radio item 0 to 2; any other value selects item 0.
    rgFiles->SetItemIndex(option >= 1 && option <= 3 ? option - 1 : 0);
    rgFilesClick(rgFiles);
    // The default path is the current folder joined with "*.pas"; a stored path is cut to
    // NameLength.
    ebName->SetText(Cut(ini.ReadString("User Defined", "Path", JoinPath(rtl::GetCurrentDir(), "*.pas")), NameLength));
    --FUpdating;
    // The stored choice of files applies to the list as rebuilt from the path, not before it.
    RebuildFileList();
    bool first = true;
    // Names are read as File0, File1 and so on up to the first missing one. The first name found
    // clears the marks RebuildFileList set, so only stored names end up checked; with none stored
    // every file stays checked unless "No File" was written.
    for (int i = 0;; ++i) {
        // Whole, as they were written: a cut name would match no listed file.
        std::string name = ini.ReadString("User Defined", "File" + std::to_string(i), "");
        if (name.empty()) break;
        if (first) lbFile->Checked()->Clear();
        first = false;
        lbFile->SetCheckedByName(name, true);
    }
    if (first && ini.ReadBool("User Defined", "No File", false)) CheckAllFiles(false);

    std::string fontName =
        Cut(ini.ReadString("Interface", "Font Name", IdeHooks().GetIDEParamStr("FontName")), ValueLength);
    int fontIndex = cbFontName->Items()->IndexOf(fontName);
    cbFontName->SetItemIndex(fontIndex >= 0 ? fontIndex : (cbFontName->Items()->Count() > 0 ? 0 : -1));
    int ideSize = IdeHooks().GetIDEParamInt("FontSize");
    // The default size is the IDE's when it is above 0, else 10.
    std::string defaultSize = std::to_string(ideSize > 0 ? ideSize : 10);
    std::string fontSize = Cut(ini.ReadString("Interface", "Font Size", defaultSize), ValueLength);
    // A stored size that is no number would stop the window from showing at all.
    int parsed = 0;
    // cbFontNameChange below converts the size with StrToInt, so a stored text that is no number
    // is replaced by the default first.
    if (!rtl::TryStrToInt(fontSize, parsed)) fontSize = defaultSize;
    int sizeIndex = cbFontSize->Items()->IndexOf(fontSize);
    // A size found in the list is selected; any other number is kept as typed text.
    if (sizeIndex >= 0)
        cbFontSize->SetItemIndex(sizeIndex);
    else
        cbFontSize->SetText(fontSize);
    int colorIndex = ini.ReadInteger("Interface", "Color Index", 9);
    // A colour index outside 0 to 15 falls back to 9.
    ColorGrid->SetForegroundIndex(colorIndex >= 0 && colorIndex < 16 ? colorIndex : 9);
    // Refreshes the preview panel with the loaded font, size and colour.
    cbFontNameChange(this);
    cbComment->SetChecked(ini.ReadBool("Interface", "Comment", false));
    cbIndentation->SetChecked(ini.ReadBool("Interface", "Indent", false));

    // The histories come after the entity options, since each history keeps the box's current text
    // as its first entry.
    LoadHistory(cbSearch, "Search Text", "Search");
    LoadHistory(cbClassName, "Class Name", "Class");
}

void TOptionsDlg::LoadHistory(TComboBox* Box, const std::string& Section, const std::string& Ident) {
    // Entries Ident0, Ident1 and so on, each cut to ValueLength, follow the current text until the
    // first empty one. OptionsIni must be set; LoadGeneralOptions checks it before calling.
    std::string current = Box->Text();
    Box->Items()->Clear();
    if (!current.empty()) Box->Items()->Add(current);
    for (int i = 0;; ++i) {
        std::string entry = Cut(OptionsIni->ReadString(Section, Ident + std::to_string(i), ""), ValueLength);
        if (entry.empty()) break;
        Box->Items()->Add(entry);
    }
    // Emptying the list must not take the text with it.
    if (Box->Text() != current) Box->SetText(current);
}

void TOptionsDlg::SaveGeneralOptions() {
    if (!OptionsIni) return;
    TKwRegIniFile& ini = *OptionsIni;
    // Radio item 0 to 2 is stored as 1 to 3, the range LoadGeneralOptions reads back.
    ini.WriteInteger("Files", "Option", rgFiles->ItemIndex() + 1);
    // The section is erased first so File entries of an earlier, longer choice do not survive.
    ini.EraseSection("User Defined");
    ini.WriteString("User Defined", "Path", ebName->Text());
    int listed = lbFile->Items()->Count();
    int written = 0;
    for (int i = 0; i < listed; ++i)
        if (lbFile->IsItemChecked(i)) ++written;
    // When every listed file is checked no names are written, and loading leaves the rebuilt list
    // all checked. Example: 5 files with items 1 and 3 checked write File0 and File1 with their
    // keys; none checked writes only "No File".
    if (written < listed) {
        // None checked means none searched, not the whole scope.
        if (written == 0) ini.WriteBool("User Defined", "No File", true);
        written = 0;
        for (int i = 0; i < listed; ++i)
            if (lbFile->IsItemChecked(i))
                ini.WriteString("User Defined", "File" + std::to_string(written++), lbFile->ItemKey(i));
    }
    ini.WriteString("Interface", "Font Name", cbFontName->Text());
    ini.WriteString("Interface", "Font Size", cbFontSize->Text());
    ini.WriteInteger("Interface", "Color Index", ColorGrid->ForegroundIndex());
    // The colour itself is stored beside its index; only the index is read back here.
    ini.WriteInteger("Interface", "Color", int(ColorGrid->ForegroundColor()));
    ini.WriteBool("Interface", "Comment", cbComment->Checked());
    ini.WriteBool("Interface", "Indent", cbIndentation->Checked());
    SaveHistory(cbSearch, "Search Text", "Search");
    SaveHistory(cbClassName, "Class Name", "Class");
}

void TOptionsDlg::SaveHistory(TComboBox* Box, const std::string& Section, const std::string& Ident) {
    // The history is rewritten from the box's items, at most HistoryLength of them, skipping any
    // that equals the current text in any case; the current text is kept in "Options Last", and
    // LoadHistory puts it first again.
    OptionsIni->EraseSection(Section);
    std::string current = Box->Text();
    int n = 0;
    for (int i = 0; i < Box->Items()->Count() && n < HistoryLength; ++i) {
        std::string entry = Box->Items()->Get(i);
        if (rtl::AnsiCompareText(entry, current) != 0)
            OptionsIni->WriteString(Section, Ident + std::to_string(n++), entry);
    }
}

void TOptionsDlg::ClearAll() {
    // Every box in the table is cleared, case and word search included; with no part checked,
    // UpdateOkButton then disables OK.
    for (const TEntityValue& v : EntityValues) (this->*v.Box)->SetChecked(false);
    cbGivenClass->SetChecked(false);
    cbClassName->SetText("");
    cbSearch->SetText("");
    UpdateClassNameBox();
    UpdateOkButton();
}

void TOptionsDlg::UpdateClassNameBox() {
    bool on = cbGivenClass->Checked();
    // Unchecking Given Class also empties the class name, so SaveEntityOptions does not store a
    // leftover name.
    if (!on) cbClassName->SetText("");
    cbClassName->SetEnabled(on);
    cbClassName->SetColor(on ? clWindow : clBtnFace);
}

void TOptionsDlg::UpdateOkButton() {
    // OK needs at least one part and either one kind of declaration or a search text; case and
    // word search count for neither.
    bool part = cbInterface->Checked() || cbImplementation->Checked();
    bool entity = cbFunction->Checked() || cbProcedure->Checked() || cbClass->Checked() || cbConstructor->Checked() ||
                  cbDestructor->Checked() || cbField->Checked() || cbClassFunction->Checked() ||
                  cbClassProcedure->Checked() || cbProperty->Checked() || !cbSearch->Text().empty();
    OKBtn->SetEnabled(part && entity);
}

void TOptionsDlg::rgFilesClick(TObject*) {
    ++FUpdating;
    // Item 0 is the current file, 1 the project's units and 2 a directory; only item 2 lets the
    // path, drive and directory be edited, and the file list is disabled for item 0.
    int scope = rgFiles->ItemIndex();
    bool directory = scope == 2;
    ebName->SetEnabled(directory);
    cbDrive->SetEnabled(directory);
    lbDir->SetEnabled(directory);
    lbFile->SetEnabled(scope != 0);
    TColor location = directory ? clWindow : clBtnFace;
    ebName->SetColor(location);
    cbDrive->SetColor(location);
    lbDir->SetColor(location);
    lbFile->SetColor(scope == 0 ? clBtnFace : clWindow);
    std::string firstUnitFolder =
        FProjectUnits->Count() > 0 ? Cut(FolderOf(FProjectUnits->Get(0)), NameLength) : std::string();
    switch (scope) {
    case 0: ebName->SetText(rtl::ExpandFileName(CurrentFile)); break;
    case 1: ebName->SetText(FProjectUnits->Count() > 0 ? JoinPath(firstUnitFolder, "*.*") : CurrentFile); break;
    case 2: ebName->SetText(FProjectUnits->Count() > 0 ? JoinPath(firstUnitFolder, "*.pas") : CurrentFile); break;
    default: break;
    }
    --FUpdating;
    // The text change above did not rebuild the list while FUpdating was raised, so it is rebuilt
    // here once, unless a caller such as LoadGeneralOptions still holds FUpdating.
    RebuildFileList();
}

void TOptionsDlg::RebuildFileList() {
    // Skipped while a caller is setting several controls; that caller rebuilds afterwards.
    if (FUpdating > 0) return;
    // FInLocation is raised so the directory, path and drive changes made here do not run their
    // handlers; its earlier value comes back at the end, because those handlers call this with it
    // already raised.
    bool wasIn = std::exchange(FInLocation, true);
    std::string path = ebName->Text();
    std::string folder = FolderOf(path);
    std::string mask = rtl::ExtractFileName(path);
    // An existing folder moves the directory list to it; a missing or empty folder keeps the
    // list's directory and rewrites the path there with the same mask, so "X:\gone\*.pas" becomes
    // that directory plus "\*.pas".
    if (!folder.empty() && rtl::DirectoryExists(folder)) {
        lbDir->SetDirectory(folder);
    } else {
        path = JoinPath(lbDir->Directory(), mask);
        ebName->SetText(path);
    }
    cbDrive->SetDrive(lbDir->Drive());

    rtl::TStringList* items = lbFile->Items();
    items->BeginUpdate();
    items->Clear();
    int scope = rgFiles->ItemIndex();
    // The current-file choice lists only that file's name, lower-cased, and nothing when there is
    // no current file.
    if (scope == 0) {
        if (!rtl::ExtractFileName(CurrentFile).empty())
            items->Add(rtl::AnsiLowerCase(rtl::ExtractFileName(CurrentFile)));
    } else {
        rtl::TSearchRec rec;
        // Folders, hidden and system files are left out, and the project choice keeps only names
        // equal, in any case, to a project unit's file name.
        for (int r = rtl::FindFirst(ebName->Text(), 0, rec); r == 0; r = rtl::FindNext(rec)) {
            if (rec.Attr & (rtl::faDirectory | rtl::faHidden | rtl::faSysFile)) continue;
            if (scope == 1) {
                bool inProject = false;
                for (int i = 0; i < FProjectUnits->Count() && !inProject; ++i)
                    inProject = rtl::AnsiCompareText(rtl::ExtractFileName(FProjectUnits->Get(i)), rec.Name) == 0;
                if (!inProject) continue;
            }
            items->Add(rtl::AnsiLowerCase(rec.Name));
        }
        rtl::FindClose(rec);
    }
    items->EndUpdate();
    lbFile->BeginCheck();
    // Every rebuilt entry starts checked; LoadGeneralOptions then applies the stored choice.
    for (int i = 0; i < items->Count(); ++i) lbFile->SetItemChecked(i, true);
    lbFile->EndCheck();
    FInLocation = wasIn;
}

void TOptionsDlg::ebNameChange(TObject*) {
    // Ignored while RebuildFileList or another location handler is changing the controls, since
    // those changes would call back here.
    if (FInLocation) return;
    FInLocation = true;
    RebuildFileList();
    FInLocation = false;
}

void TOptionsDlg::lbDirChange(TObject*) {
    if (FInLocation) return;
    FInLocation = true;
    // The path keeps its mask and takes the newly chosen directory.
    ebName->SetText(JoinPath(lbDir->Directory(), rtl::ExtractFileName(ebName->Text())));
    RebuildFileList();
    FInLocation = false;
}

void TOptionsDlg::cbDriveChange(TObject*) {
    if (FInLocation) return;
    FInLocation = true;
    // The directory list follows the drive first, so the path is built from that drive's
    // directory.
    lbDir->SetDrive(cbDrive->Drive());
    ebName->SetText(JoinPath(lbDir->Directory(), rtl::ExtractFileName(ebName->Text())));
    RebuildFileList();
    FInLocation = false;
}

void TOptionsDlg::cbFontNameChange(TObject*) {
    std::string size = cbFontSize->Text();
    // An empty size leaves the preview as it is, since StrToInt could not convert it.
    if (size.empty()) return;
    TFont* font = pnlPreview->Font();
    font->SetName(cbFontName->Text());
    font->SetSize(rtl::StrToInt(size));
    font->SetColor(ColorGrid->ForegroundColor());
    pnlPreview->SetCaption(cbFontName->Text());
}

void TOptionsDlg::FormCreate(TObject*) {
    if (OptionsIni) {
        // The stored position is restored once, when the form is created; FormHide writes it back.
        SetLeft(OptionsIni->ReadInteger("Options Coords", "Left", Left()));
        SetTop(OptionsIni->ReadInteger("Options Coords", "Top", Top()));
    }
    // The font list is filled here, before FormShow's LoadGeneralOptions looks the stored font up
    // in it.
    GetFixedPitchFonts(*cbFontName->Items());
}

void TOptionsDlg::FormShow(TObject*) {
    // Each showing reloads the last entity options and then the general ones, and only then sets
    // the class box and OK button from them.
    LoadEntityOptions("Options Last");
    LoadGeneralOptions();
    UpdateClassNameBox();
    UpdateOkButton();
}

void TOptionsDlg::FormHide(TObject*) {
    if (!OptionsIni) return;
    OptionsIni->WriteInteger("Options Coords", "Left", Left());
    OptionsIni->WriteInteger("Options Coords", "Top", Top());
}

// The form frees itself on closing, and its destructor then clears OptionsDlg.
void TOptionsDlg::FormClose(TObject*, TCloseAction& Action) { Action = TCloseAction::caFree; }

void TOptionsDlg::FormKeyDown(TObject*, unsigned& Key, TShiftState Shift) {
    // Only a bare F1 is handled; Key is set to 0 so no control also acts on it.
    if (Key != win::VK_F1 || Shift != TShiftState()) return;
    Key = 0;
    // The focused control's context, or that of the page or group it lies on.
    for (TWinControl* c = ActiveControl(); c && c != this; c = c->Parent())
        if (c->HelpContext() != 0) {
            if (Application->HelpContext(c->HelpContext())) return;
            break;
        }
    HelpBtnClick(this);
}

void TOptionsDlg::OKBtnClick(TObject*) {
    // Both parts are saved before closing, so the stored options match what the user confirmed
    // when NextAction is acted on.
    SaveEntityOptions("Options Last");
    SaveGeneralOptions();
    NextAction = cmdSearch;
    Close();
}

void TOptionsDlg::CancelBtnClick(TObject*) {
    // Cancel saves nothing and asks for no further step.
    NextAction = cmdNone;
    Close();
}

void TOptionsDlg::HelpBtnClick(TObject*) {
    // When the form's context cannot be shown, the help contents open instead.
    if (!Application->HelpContext(HelpContext())) Application->HelpCommand(HELP_CONTENTS, 0);
}

void TOptionsDlg::AboutBtnClick(TObject*) {
    AboutDlg = Make<TAboutDlg>(Application);
    // The unique_ptr deletes the about box when the handler returns, after ShowModal has ended.
    std::unique_ptr<TAboutDlg> about(AboutDlg);
    about->ShowModal();
}

namespace {

// Registers the form class by name with its fields and handlers on program load; unlike TMainDlg's
// registration, it gives no factory.
struct TOptionsRegistration {
    TOptionsRegistration() {
        using F = TOptionsDlg;
        RegisterFormClass<F>("TOptionsDlg", "TForm",
                             {
                                 VCL_PUBLISHED_FIELD(F, PageControl1),
                                 VCL_PUBLISHED_FIELD(F, tsSearch),
                                 VCL_PUBLISHED_FIELD(F, tsFiles),
                                 VCL_PUBLISHED_FIELD(F, tsDisplay),
                                 VCL_PUBLISHED_FIELD(F, gbEntity),
                                 VCL_PUBLISHED_FIELD(F, gbPart),
                                 VCL_PUBLISHED_FIELD(F, gbClass),
                                 VCL_PUBLISHED_FIELD(F, gbSearch),
                                 VCL_PUBLISHED_FIELD(F, cbFunction),
                                 VCL_PUBLISHED_FIELD(F, cbProcedure),
                                 VCL_PUBLISHED_FIELD(F, cbInterface),
                                 VCL_PUBLISHED_FIELD(F, cbImplementation),
                                 VCL_PUBLISHED_FIELD(F, cbClass),
                                 VCL_PUBLISHED_FIELD(F, cbConstructor),
                                 VCL_PUBLISHED_FIELD(F, cbDestructor),
                                 VCL_PUBLISHED_FIELD(F, cbClassFunction),
                                 VCL_PUBLISHED_FIELD(F, cbClassProcedure),
                                 VCL_PUBLISHED_FIELD(F, cbProperty),
                                 VCL_PUBLISHED_FIELD(F, cbField),
                                 VCL_PUBLISHED_FIELD(F, cbGivenClass),
                                 VCL_PUBLISHED_FIELD(F, cbClassName),
                                 VCL_PUBLISHED_FIELD(F, cbSearch),
                                 VCL_PUBLISHED_FIELD(F, cbCase),
                                 VCL_PUBLISHED_FIELD(F, cbWord),
                                 VCL_PUBLISHED_FIELD(F, SaveBtn),
                                 VCL_PUBLISHED_FIELD(F, DefaultBtn),
                                 VCL_PUBLISHED_FIELD(F, ClearAllBtn),
                                 VCL_PUBLISHED_FIELD(F, rgFiles),
                                 VCL_PUBLISHED_FIELD(F, gbFiles),
                                 VCL_PUBLISHED_FIELD(F, lblName),
                                 VCL_PUBLISHED_FIELD(F, lblDir),
                                 VCL_PUBLISHED_FIELD(F, lblFile),
                                 VCL_PUBLISHED_FIELD(F, ebName),
                                 VCL_PUBLISHED_FIELD(F, cbDrive),
                                 VCL_PUBLISHED_FIELD(F, lbDir),
                                 VCL_PUBLISHED_FIELD(F, lbFile),
                                 VCL_PUBLISHED_FIELD(F, FileMenu),
                                 VCL_PUBLISHED_FIELD(F, miSelectAll),
                                 VCL_PUBLISHED_FIELD(F, miToggleAll),
                                 VCL_PUBLISHED_FIELD(F, miClearAll),
                                 VCL_PUBLISHED_FIELD(F, gbFont),
                                 VCL_PUBLISHED_FIELD(F, gbColor),
                                 VCL_PUBLISHED_FIELD(F, gbOther),
                                 VCL_PUBLISHED_FIELD(F, cbFontName),
                                 VCL_PUBLISHED_FIELD(F, cbFontSize),
                                 VCL_PUBLISHED_FIELD(F, lblPreview),
                                 VCL_PUBLISHED_FIELD(F, pnlPreview),
                                 VCL_PUBLISHED_FIELD(F, ColorGrid),
                                 VCL_PUBLISHED_FIELD(F, cbComment),
                                 VCL_PUBLISHED_FIELD(F, cbIndentation),
                                 VCL_PUBLISHED_FIELD(F, OKBtn),
                                 VCL_PUBLISHED_FIELD(F, CancelBtn),
                                 VCL_PUBLISHED_FIELD(F, HelpBtn),
                                 VCL_PUBLISHED_FIELD(F, AboutBtn),
                             },
                             {
                                 VCL_PUBLISHED_METHOD(F, FormCreate),        VCL_PUBLISHED_METHOD(F, FormShow),
                                 VCL_PUBLISHED_METHOD(F, FormHide),          VCL_PUBLISHED_METHOD(F, FormClose),
                                 VCL_PUBLISHED_METHOD(F, FormKeyDown),       VCL_PUBLISHED_METHOD(F, cbEntityClick),
                                 VCL_PUBLISHED_METHOD(F, cbGivenClassClick), VCL_PUBLISHED_METHOD(F, cbSearchChange),
                                 VCL_PUBLISHED_METHOD(F, SaveBtnClick),      VCL_PUBLISHED_METHOD(F, DefaultBtnClick),
                                 VCL_PUBLISHED_METHOD(F, ClearAllBtnClick),  VCL_PUBLISHED_METHOD(F, rgFilesClick),
                                 VCL_PUBLISHED_METHOD(F, ebNameChange),      VCL_PUBLISHED_METHOD(F, lbDirChange),
                                 VCL_PUBLISHED_METHOD(F, cbDriveChange),     VCL_PUBLISHED_METHOD(F, miSelectAllClick),
                                 VCL_PUBLISHED_METHOD(F, miToggleAllClick),  VCL_PUBLISHED_METHOD(F, miClearAllClick),
                                 VCL_PUBLISHED_METHOD(F, cbFontNameChange),  VCL_PUBLISHED_METHOD(F, OKBtnClick),
                                 VCL_PUBLISHED_METHOD(F, CancelBtnClick),    VCL_PUBLISHED_METHOD(F, HelpBtnClick),
                                 VCL_PUBLISHED_METHOD(F, AboutBtnClick),
                             });
    }
} optionsRegistration;

} // namespace

} // namespace declsearch
