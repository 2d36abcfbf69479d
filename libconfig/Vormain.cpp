// The main window: its layout is its form file; here is what it does.
#include "libconfig/Vormain.h"

#include "libconfig/ConfigReport.h"
#include "libconfig/IdeSettings.h"
#include "libconfig/Vorabout.h"
#include "libconfig/Vororder.h"
#include "libconfig/Vorpath.h"

#include "rtl/Modules.h"
#include "rtl/Paths.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/PrintDialogs.h"
#include "vcl/Streaming.h"

#include <utility>

namespace libconfig {

using namespace vcl;

// The store path is the program's own file path with its extension changed to ".ini". For example,
// a program at C:\TOOLS\VORL.EXE gives C:\TOOLS\VORL.ini. The form falls back to it when it is
// given no store file.
std::string ProgramAliasStoreName() { return rtl::ChangeFileExt(rtl::GetModuleFileName(), ".ini"); }

// Laid out by its form file, Vormain.dfm.
TForm1::TForm1(TComponent* AOwner, std::string StoreFile) : TForm(AOwner), FStoreFile(std::move(StoreFile)) {
    // Neither smaller nor larger: the window cannot be resized.
    SetTrackingLimits(401, 469, 401, 469);
}

// The form's own destruction would run OnDestroy once this part of it is gone; FormDestroy
// needs the store and the bitmap, so it runs here.
TForm1::~TForm1() {
    // Moving the handler out and clearing OnDestroy means it runs at most once: the base
    // destructor later finds no handler. While designing it is skipped. An exception from it goes
    // to the application's handler instead of leaving the destructor.
    TNotifyEvent destroy = std::move(OnDestroy);
    OnDestroy = nullptr;
    if (!destroy || IsDesigning()) return;
    try {
        destroy(this);
    } catch (...) {
        if (Application) Application->HandleException(this);
    }
}

// --- Showing ----------------------------------------------------------------------------------

void TForm1::SetButtonStates(bool Apply, bool New, bool Refresh, bool Delete, bool Print, bool Help) {
    // Each flag enables a toolbar button and its menu item together, so the two never disagree.
    // The order is Apply (ebSelect/Select1), New, Refresh, Delete, Print, Help.
    ebSelect->SetEnabled(Apply);
    Select1->SetEnabled(Apply);
    ebNew->SetEnabled(New);
    New1->SetEnabled(New);
    ebRefresh->SetEnabled(Refresh);
    Refresh1->SetEnabled(Refresh);
    ebDelete->SetEnabled(Delete);
    Delete1->SetEnabled(Delete);
    ebPrint->SetEnabled(Print);
    Print1->SetEnabled(Print);
    ebHelp->SetEnabled(Help);
    Help1->SetEnabled(Help);
}

// Rebuilds the combo from the store's alias list, carrying each entry's object along. The combo's
// index i is then the index passed to FStore->Record, which ShowAlias, Save and Delete rely on.
void TForm1::FillAliasBox() {
    comboAlias->Items()->Clear();
    rtl::TStringList& aliases = FStore->Aliases();
    for (int i = 0; i < aliases.Count(); ++i) comboAlias->Items()->AddObject(aliases.Get(i), aliases.Objects(i));
}

// Maps the checked radio button to 0..3. When none of segments, publics or detailed is checked,
// the result is 0, whether or not rbNoMap is checked.
int TForm1::MapLevel() const {
    if (rbSegments->Checked()) return 1;
    if (rbPublics->Checked()) return 2;
    if (rbDetailed->Checked()) return 3;
    return 0;
}

// The array order matches MapLevel's numbers, so 2 checks rbPublics and unchecks the other three.
// A level outside 0..3 leaves all four buttons as they were.
void TForm1::SetMapLevel(int Level) {
    TRadioButton* buttons[] = {rbNoMap, rbSegments, rbPublics, rbDetailed};
    if (Level < 0 || Level > 3) return;
    for (int i = 0; i < 4; ++i) buttons[i]->SetChecked(i == Level);
}

// The search path list is cleared before the entries are added in their stored order, so nothing
// from the previously shown alias remains.
void TForm1::ShowValues(const TAliasValues& Values) {
    etLibFilename->SetText(Values.LibraryFile);
    lbSearchPath->Items()->Clear();
    for (const std::string& entry : Values.SearchPath) lbSearchPath->Items()->Add(entry);
    etUnitAliases->SetText(Values.UnitAliases);
    SetMapLevel(Values.MapFile);
    cbSaveSource->SetChecked(Values.SaveSource);
    cbDebugInfo->SetChecked(Values.DebugInfo);
    cbShowHints->SetChecked(Values.Hints);
    cbShowWarnings->SetChecked(Values.Warnings);
}

// The alias name comes from the combo's text, so a name typed into the drop-down during a New edit
// is what gets saved.
TAliasValues TForm1::ShownValues() {
    TAliasValues v;
    v.AliasName = comboAlias->Text();
    v.LibraryFile = etLibFilename->Text();
    for (int i = 0; i < lbSearchPath->Items()->Count(); ++i) v.SearchPath.push_back(lbSearchPath->Items()->Get(i));
    v.UnitAliases = etUnitAliases->Text();
    v.MapFile = MapLevel();
    v.SaveSource = cbSaveSource->Checked();
    v.DebugInfo = cbDebugInfo->Checked();
    v.Hints = cbShowHints->Checked();
    v.Warnings = cbShowWarnings->Checked();
    return v;
}

// A negative index, or one the store has no record for, shows empty values and leaves only New and
// Help enabled, with FShownIndex set to -1. Otherwise the record's values are shown and every
// command is enabled. FShownIndex is what Save, Cancel, Delete and the path popup work from.
void TForm1::ShowAlias(int Index) {
    TIniRecord* record = Index >= 0 ? FStore->Record(Index) : nullptr;
    FShownIndex = record ? Index : -1;
    if (!record) {
        ShowValues(TAliasValues{});
        SetButtonStates(false, true, false, false, false, true);
        return;
    }
    ShowValues(ValuesOf(*record));
    SetButtonStates(true, true, true, true, true, true);
}

// Returns the combo to a pick-only, enabled list and gives back the change handler parked by
// ebNewClick. The exchange empties the parked slot, so a second call cannot hand the handler back
// twice.
void TForm1::AliasBoxToList() {
    comboAlias->SetStyle(TComboBoxStyle::csDropDownList);
    comboAlias->SetEnabled(true);
    if (FUnboundChange) comboAlias->OnChange = std::exchange(FUnboundChange, nullptr);
}

// The Save button doubles as the "an edit is open" flag: every step that starts an edit enables
// it, and every step that ends one disables it.
bool TForm1::Editing() const { return btnSave->Enabled(); }

// --- Life ---------------------------------------------------------------------------------------

void TForm1::FormCreate(TObject*) {
    // The help file is looked for beside the program, as vorl.hlp.
    Application->SetHelpFile(rtl::ExtractFilePath(rtl::GetModuleFileName()) + "vorl.hlp");
    FToolbarBitmap = std::make_unique<TBitmap>();
    FToolbarBitmap->LoadFromResourceName(nullptr, "MYBITMAP");
    // An empty store file name given to the constructor means the program's own alias store.
    FStore = std::make_unique<TAliasStore>(FStoreFile.empty() ? ProgramAliasStoreName() : FStoreFile);
    FStore->LoadAll();
    FillAliasBox();
    // The first alias is chosen when there is one; otherwise -1 makes ShowAlias show the empty
    // view.
    const int first = comboAlias->Items()->Count() > 0 ? 0 : -1;
    comboAlias->SetItemIndex(first);
    ShowAlias(first);
}

// Runs from the destructor. It closes help, then releases the store and the bitmap;
// DrawPanel1Paint checks the bitmap for null.
void TForm1::FormDestroy(TObject*) {
    Application->HelpCommand(HELP_QUIT, 0);
    FStore.reset();
    FToolbarBitmap.reset();
}

// Copies the bitmap from (2,2) to the panel at (2,2), covering the panel's width minus 6 and
// height minus 4. For a 401 by 40 panel that is 395 by 36. Nothing is drawn while there is no
// bitmap or it is empty.
void TForm1::DrawPanel1Paint(TObject*) {
    if (!FToolbarBitmap || FToolbarBitmap->Empty()) return;
    const int right = DrawPanel1->Width() - 4, bottom = DrawPanel1->Height() - 2;
    win::BitBlt(DrawPanel1->Canvas()->Handle(), 2, 2, right - 2, bottom - 2, FToolbarBitmap->Canvas()->Handle(), 2, 2,
                win::SRCCOPY);
}

// --- Aliases ------------------------------------------------------------------------------------

void TForm1::comboAliasChange(TObject*) {
    // Choosing another alias drops a pending path edit with the values it was made on.
    btnSave->SetEnabled(false);
    btnC1->SetEnabled(false);
    // The combo's index is -1 when nothing is chosen, which shows the empty view.
    ShowAlias(comboAlias->ItemIndex());
}

// A new alias starts from the shown values, overlaid by the IDE's settings. The combo becomes a
// free-text box for the new name.
void TForm1::ebNewClick(TObject*) {
    // The IDE's settings are read first: when they cannot be, the error box says why and the
    // window stays as it was.
    TAliasValues v = ShownValues();
    ReadIDESettings(v);
    FEditKind = TEditKind::ekNew;
    SetButtonStates(false, false, false, false, false, true);
    // The change handler is parked while a name is typed. Otherwise comboAliasChange would fire on
    // each keystroke, disable Save and show another alias in the middle of the edit.
    if (comboAlias->OnChange) FUnboundChange = std::exchange(comboAlias->OnChange, nullptr);
    comboAlias->SetStyle(TComboBoxStyle::csDropDown);
    comboAlias->SetText("");
    btnSave->SetEnabled(true);
    btnC1->SetEnabled(true);
    ShowValues(v);
    comboAlias->SetFocus();
}

// An edit of the shown alias: the combo is disabled so the name and FShownIndex cannot change.
// Save then overwrites the record at FShownIndex.
void TForm1::ebRefreshClick(TObject*) {
    TAliasValues v = ShownValues();
    ReadIDESettings(v);
    FEditKind = TEditKind::ekExisting;
    SetButtonStates(false, false, false, false, false, true);
    comboAlias->SetEnabled(false);
    btnSave->SetEnabled(true);
    btnC1->SetEnabled(true);
    ShowValues(v);
}

void TForm1::btnSaveClick(TObject*) {
    TAliasValues v = ShownValues();
    // Only a Refresh or path edit (ekExisting) targets the shown record. A New edit passes
    // nullptr, so the store adds a section.
    TIniRecord* record = FEditKind == TEditKind::ekExisting ? FStore->Record(FShownIndex) : nullptr;
    if (record) {
        if (MessageDlg("Ok to overwrite library configuration for \n'" + v.AliasName + "'?",
                       TMsgDlgType::mtConfirmation, mbYes | mbNo, 0) != mrYes)
            return;
    }
    // The blank check trims first, so a name of only spaces is refused. For refreshes it comes
    // after the overwrite question.
    if (rtl::Trim(v.AliasName).empty()) {
        MessageDlg("Library alias must not be blank!", TMsgDlgType::mtError, mbOK, 0);
        if (comboAlias->CanFocus()) comboAlias->SetFocus();
        return;
    }
    // Written first: a refused write leaves the edit open as it was, and the error box tells why.
    FStore->Save(v, record);
    // A new alias is taken to be the last entry in the store's list. For example, with 3 aliases
    // before, it is shown at index 3.
    const int shown = record ? FShownIndex : FStore->Aliases().Count() - 1;
    // The edit ends only after Save returns. If Save throws, Save stays enabled and the values
    // remain on screen.
    btnSave->SetEnabled(false);
    btnC1->SetEnabled(false);
    FillAliasBox();
    AliasBoxToList();
    comboAlias->SetItemIndex(shown);
    ShowAlias(shown);
}

// Cancel discards what was typed and reloads the alias shown before the edit from the store. With
// FShownIndex at -1 this gives the empty view.
void TForm1::btnC1Click(TObject*) {
    btnSave->SetEnabled(false);
    btnC1->SetEnabled(false);
    AliasBoxToList();
    comboAlias->SetItemIndex(FShownIndex);
    ShowAlias(FShownIndex);
}

// Does nothing when no alias is shown. After a deletion the first remaining alias is shown, not
// the deleted one's neighbour.
void TForm1::ebDeleteClick(TObject*) {
    if (FShownIndex < 0) return;
    if (MessageDlg("Delete the selected library configuration entry?", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0) !=
        mrYes)
        return;
    FStore->Delete(FShownIndex);
    FillAliasBox();
    const int first = comboAlias->Items()->Count() > 0 ? 0 : -1;
    comboAlias->SetItemIndex(first);
    ShowAlias(first);
}

void TForm1::ebSelectClick(TObject*) {
    // Applies the values on screen, including unsaved edits. A refusal outranks a failure when
    // choosing the box type; otherwise the message is informational.
    TApplyResult result = ApplyToIDE(ShownValues());
    const TMsgDlgType type = result.Refused  ? TMsgDlgType::mtWarning
                             : result.Failed ? TMsgDlgType::mtError
                                             : TMsgDlgType::mtInformation;
    MessageDlg(result.Message, type, mbOK, 0);
}

void TForm1::ebPrintClick(TObject*) {
    if (MessageDlg("Ok to print library configuration report?", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0) != mrYes)
        return;
    // The guard is made before the hourglass is set. Its destructor restores the default cursor
    // however the function leaves, including when printing throws.
    struct TCursorBack {
        ~TCursorBack() { Screen->SetCursor(crDefault); }
    } cursorBack;
    Screen->SetCursor(crHourGlass);
    TDelphiConfigReport report;
    // The report reads the store, so unsaved edits on screen are not printed.
    report.SetAliasStore(FStore.get());
    report.PrintReport();
}

// --- Other commands ----------------------------------------------------------------------------

void TForm1::Exit1Click(TObject*) { Close(); }

void TForm1::About1Click(TObject*) {
    // The about window is owned here and freed when the modal loop returns.
    std::unique_ptr<TfrmAbout> about(Make<TfrmAbout>(this));
    about->ShowModal();
}

void TForm1::Contents1Click(TObject*) { Application->HelpCommand(HELP_CONTENTS, 0); }

void TForm1::SearchforHelpOn1Click(TObject*) {
    // The key text is passed by address, so it lives in a static array that outlives the call.
    static const char none[] = "";
    Application->HelpCommand(HELP_PARTIALKEY, std::uintptr_t(none));
}

void TForm1::HowtouseHelp2Click(TObject*) {
    // The help file is switched to winhelp.hlp for one call. The guard puts the program's own help
    // file back on any exit from this function.
    const std::string own = Application->HelpFile();
    Application->SetHelpFile("winhelp.hlp");
    struct TBack {
        std::string File;
        ~TBack() { Application->SetHelpFile(File); }
    } back{own};
    Application->HelpCommand(HELP_CONTENTS, 0);
}

void TForm1::PrinterSetup1Click(TObject*) {
    // No owner is given, and the dialog's result is not used.
    TPrinterSetupDialog dialog(nullptr);
    dialog.Execute();
}

// --- The search path ----------------------------------------------------------------------------

void TForm1::PopupMenu1Popup(TObject*) {
    // An alias must be shown, or one being made; Add needs no entry, so an empty path gets its
    // first one, and the last entry can go.
    const bool alias = FShownIndex >= 0 || Editing();
    // Change and Delete need a selected entry. Order needs at least two entries, since one cannot
    // be reordered.
    const bool selected = alias && lbSearchPath->ItemIndex() >= 0;
    Add1->SetEnabled(alias);
    Change1->SetEnabled(selected);
    Delete2->SetEnabled(selected);
    Order1->SetEnabled(selected && lbSearchPath->Items()->Count() >= 2);
}

// Puts the form into edit mode like Refresh, but leaves the combo enabled. During a New edit the
// kind stays ekNew.
void TForm1::PathEdited() {
    // A path edit begun while browsing is one of the shown alias.
    if (!Editing()) FEditKind = TEditKind::ekExisting;
    SetButtonStates(false, false, false, false, false, true);
    btnSave->SetEnabled(true);
    btnC1->SetEnabled(true);
}

void TForm1::Add1Click(TObject*) {
    // A fresh dialog per use. It closes with mrOk only after its own check, which refuses an empty
    // text, any ';' and a folder that does not exist, so no entry can split when the path is
    // joined by ';'.
    std::unique_ptr<TfrmPathEdit> edit(Make<TfrmPathEdit>(this));
    edit->SetChangeMode(false);
    edit->Edit1->SetText("");
    if (edit->ShowModal() != mrOk) return;
    lbSearchPath->Items()->Add(edit->Edit1->Text());
    // The added entry becomes the selection.
    lbSearchPath->SetItemIndex(lbSearchPath->Items()->Count() - 1);
    PathEdited();
}

void TForm1::Change1Click(TObject*) {
    const int index = lbSearchPath->ItemIndex();
    if (index < 0) return;
    std::unique_ptr<TfrmPathEdit> edit(Make<TfrmPathEdit>(this));
    edit->SetChangeMode(true);
    edit->Edit1->SetText(lbSearchPath->Items()->Get(index));
    if (edit->ShowModal() != mrOk) return;
    // Replaces the entry in place, keeping its position in the path.
    lbSearchPath->Items()->Put(index, edit->Edit1->Text());
    lbSearchPath->SetItemIndex(index);
    PathEdited();
}

void TForm1::Delete2Click(TObject*) {
    const int index = lbSearchPath->ItemIndex();
    if (index < 0) return;
    lbSearchPath->Items()->Delete(index);
    // The selection moves to the first entry, or to -1 once the list is empty.
    lbSearchPath->SetItemIndex(lbSearchPath->Items()->Count() > 0 ? 0 : -1);
    PathEdited();
}

void TForm1::Order1Click(TObject*) {
    {
        // The order window works on a copy of the list, which is copied back only on OK. The inner
        // block frees that window before the selection and focus are set here.
        std::unique_ptr<TfrmPathOrder> order(Make<TfrmPathOrder>(this));
        order->lbSearchPath->Items()->Assign(*lbSearchPath->Items());
        if (order->ShowModal() == mrOk) {
            lbSearchPath->Items()->Assign(*order->lbSearchPath->Items());
            PathEdited();
        }
    }
    // The selection returns to the first entry whether the order window was confirmed or
    // cancelled.
    lbSearchPath->SetItemIndex(lbSearchPath->Items()->Count() > 0 ? 0 : -1);
    if (lbSearchPath->CanFocus()) lbSearchPath->SetFocus();
}

namespace {

// A file-scope object whose constructor registers TForm1 by name with the streaming layer before
// main runs. The field and method names listed are what loading the form can bind to this class's
// members.
struct TMainRegistration {
    TMainRegistration() {
        using F = TForm1;
        RegisterFormClass<F>("TForm1", "TForm",
                             {
                                 VCL_PUBLISHED_FIELD(F, DrawPanel1),
                                 VCL_PUBLISHED_FIELD(F, ebSelect),
                                 VCL_PUBLISHED_FIELD(F, ebNew),
                                 VCL_PUBLISHED_FIELD(F, ebRefresh),
                                 VCL_PUBLISHED_FIELD(F, ebDelete),
                                 VCL_PUBLISHED_FIELD(F, ebPrint),
                                 VCL_PUBLISHED_FIELD(F, ebHelp),
                                 VCL_PUBLISHED_FIELD(F, ebExit),
                                 VCL_PUBLISHED_FIELD(F, Panel1),
                                 VCL_PUBLISHED_FIELD(F, Label1),
                                 VCL_PUBLISHED_FIELD(F, comboAlias),
                                 VCL_PUBLISHED_FIELD(F, Label2),
                                 VCL_PUBLISHED_FIELD(F, etLibFilename),
                                 VCL_PUBLISHED_FIELD(F, Label3),
                                 VCL_PUBLISHED_FIELD(F, lbSearchPath),
                                 VCL_PUBLISHED_FIELD(F, Label4),
                                 VCL_PUBLISHED_FIELD(F, etUnitAliases),
                                 VCL_PUBLISHED_FIELD(F, GroupBox1),
                                 VCL_PUBLISHED_FIELD(F, rbNoMap),
                                 VCL_PUBLISHED_FIELD(F, rbSegments),
                                 VCL_PUBLISHED_FIELD(F, rbPublics),
                                 VCL_PUBLISHED_FIELD(F, rbDetailed),
                                 VCL_PUBLISHED_FIELD(F, cbSaveSource),
                                 VCL_PUBLISHED_FIELD(F, cbDebugInfo),
                                 VCL_PUBLISHED_FIELD(F, cbShowHints),
                                 VCL_PUBLISHED_FIELD(F, cbShowWarnings),
                                 VCL_PUBLISHED_FIELD(F, btnSave),
                                 VCL_PUBLISHED_FIELD(F, btnC1),
                                 VCL_PUBLISHED_FIELD(F, MainMenu1),
                                 VCL_PUBLISHED_FIELD(F, File1),
                                 VCL_PUBLISHED_FIELD(F, Print1),
                                 VCL_PUBLISHED_FIELD(F, PrinterSetup1),
                                 VCL_PUBLISHED_FIELD(F, N1),
                                 VCL_PUBLISHED_FIELD(F, Exit1),
                                 VCL_PUBLISHED_FIELD(F, Library1),
                                 VCL_PUBLISHED_FIELD(F, Select1),
                                 VCL_PUBLISHED_FIELD(F, New1),
                                 VCL_PUBLISHED_FIELD(F, Refresh1),
                                 VCL_PUBLISHED_FIELD(F, Delete1),
                                 VCL_PUBLISHED_FIELD(F, Help1),
                                 VCL_PUBLISHED_FIELD(F, Contents1),
                                 VCL_PUBLISHED_FIELD(F, SearchforHelpOn1),
                                 VCL_PUBLISHED_FIELD(F, HowtouseHelp2),
                                 VCL_PUBLISHED_FIELD(F, N2),
                                 VCL_PUBLISHED_FIELD(F, About1),
                                 VCL_PUBLISHED_FIELD(F, PopupMenu1),
                                 VCL_PUBLISHED_FIELD(F, Add1),
                                 VCL_PUBLISHED_FIELD(F, Change1),
                                 VCL_PUBLISHED_FIELD(F, Delete2),
                                 VCL_PUBLISHED_FIELD(F, N3),
                                 VCL_PUBLISHED_FIELD(F, Order1),
                             },
                             {
                                 VCL_PUBLISHED_METHOD(F, FormCreate),
                                 VCL_PUBLISHED_METHOD(F, FormDestroy),
                                 VCL_PUBLISHED_METHOD(F, DrawPanel1Paint),
                                 VCL_PUBLISHED_METHOD(F, comboAliasChange),
                                 VCL_PUBLISHED_METHOD(F, ebNewClick),
                                 VCL_PUBLISHED_METHOD(F, ebRefreshClick),
                                 VCL_PUBLISHED_METHOD(F, btnSaveClick),
                                 VCL_PUBLISHED_METHOD(F, btnC1Click),
                                 VCL_PUBLISHED_METHOD(F, ebDeleteClick),
                                 VCL_PUBLISHED_METHOD(F, ebSelectClick),
                                 VCL_PUBLISHED_METHOD(F, ebPrintClick),
                                 VCL_PUBLISHED_METHOD(F, Exit1Click),
                                 VCL_PUBLISHED_METHOD(F, About1Click),
                                 VCL_PUBLISHED_METHOD(F, Contents1Click),
                                 VCL_PUBLISHED_METHOD(F, SearchforHelpOn1Click),
                                 VCL_PUBLISHED_METHOD(F, HowtouseHelp2Click),
                                 VCL_PUBLISHED_METHOD(F, PrinterSetup1Click),
                                 VCL_PUBLISHED_METHOD(F, PopupMenu1Popup),
                                 VCL_PUBLISHED_METHOD(F, Add1Click),
                                 VCL_PUBLISHED_METHOD(F, Change1Click),
                                 VCL_PUBLISHED_METHOD(F, Delete2Click),
                                 VCL_PUBLISHED_METHOD(F, Order1Click),
                             });
    }
} registration;

} // namespace

} // namespace libconfig
