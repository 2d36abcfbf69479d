// The Quick Code window.
#include "experts/CodeForm.h"

#include "experts/CodeParser.h"
#include "experts/PropDefaults.h"

#include "host/Interface.h"
#include "rtl/Files.h"
#include "rtl/Registry.h"
#include "rtl/StringLists.h"
#include "rtl/ScopeGuards.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/Streaming.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <tuple>
#include <utility>

namespace experts {

using namespace vcl;

namespace {

// Used when the registry holds no CodeFile string.
constexpr const char* kDefaultCodeFile = "C:\\BORLAND\\DELPHI 2.0\\DELPHI32.DCI";
constexpr const char* kTitle = "Quick Code Expert";

// A stored integer; the default when it is missing or of another kind.
int ReadInt(rtl::TRegistry& Reg, const char* Name, int Default, bool* Found = nullptr) {
    // A value stored under the name but of another kind counts as missing; Found lets callers tell
    // a stored value from the default.
    bool found = Reg.ValueExists(Name) && Reg.GetDataType(Name) == rtl::TRegDataType::rdInteger;
    if (Found) *Found = found;
    return found ? Reg.ReadInteger(Name) : Default;
}

// Empty when the value is missing or not a string, and callers treat empty as unset.
std::string ReadText(rtl::TRegistry& Reg, const char* Name) {
    if (!Reg.ValueExists(Name) || Reg.GetDataType(Name) != rtl::TRegDataType::rdString) return {};
    return Reg.ReadString(Name);
}

// A control that cannot take focus is skipped instead of being given it.
void FocusIfCan(TWinControl* Control) {
    if (Control->CanFocus()) Control->SetFocus();
}

} // namespace

// Laid out by its form file, CodeForm.dfm.
TfrmCodeForm::TfrmCodeForm(TComponent* AOwner) : TForm(AOwner) {}

TfrmCodeForm::~TfrmCodeForm() {
    // The form's destroy event runs in the base destructor, after this class's members are gone.
    OnDestroy = nullptr;
    // FormDestroy runs here, while the list, the snippet file and the code font still exist.
    FormDestroy(this);
}

// Each list entry carries its TCodeFrag as the item's object; any index outside the list,
// including -1 for no selection, gives null.
TCodeFrag* TfrmCodeForm::Snippet(int Index) const {
    if (Index < 0 || Index >= lstName->Items()->Count()) return nullptr;
    return static_cast<TCodeFrag*>(lstName->Items()->Objects(Index));
}

// Gives -1 both for null and for a snippet no longer listed, which is how FCurrent is checked
// after the list is rebuilt.
int TfrmCodeForm::IndexOfSnippet(const TCodeFrag* Frag) const {
    return Frag ? lstName->Items()->IndexOfObject(Frag) : -1;
}

void TfrmCodeForm::ClearSnippets() {
    // FCurrent points into FFile's snippets, so it is dropped before the file is cleared.
    FCurrent = nullptr;
    if (lstName) lstName->Items()->Clear();
    FFile.Clear();
}

// --- the snippet file --------------------------------------------------------------------------

void TfrmCodeForm::LoadSnippets(const std::string& FileName) {
    // The old list is gone before Load runs, so a throwing Load leaves an empty list for the
    // caller to report.
    ClearSnippets();
    FFile.Load(FileName);
    // The list is filled unsorted and sorted once, stably: entries of the same name keep the
    // order of the file.
    lstName->SetSorted(false);
    for (const auto& frag : FFile.Snippets()) lstName->Items()->AddObject(frag->Name, frag.get());
    lstName->SetSorted(true);
}

void TfrmCodeForm::SaveSnippets(const std::string& FileName) {
    // A throwing Save leaves the list untouched and reaches the caller, whose scope guard undoes
    // its change.
    FFile.Save(FileName);
    // The file may now hold snippets another window saved, and lack ones it deleted.
    const int top = lstName->TopIndex();
    lstName->Items()->BeginUpdate();
    lstName->Items()->Clear();
    lstName->SetSorted(false);
    for (const auto& frag : FFile.Snippets()) lstName->Items()->AddObject(frag->Name, frag.get());
    lstName->SetSorted(true);
    lstName->Items()->EndUpdate();
    // The scroll position is kept but clamped to the last entry: a top of 12 over 5 entries
    // becomes 4, and an empty list gives 0.
    lstName->SetTopIndex(std::min(top, std::max(0, lstName->Items()->Count() - 1)));
    // FCurrent is dropped when the rebuilt list no longer holds it.
    if (IndexOfSnippet(FCurrent) < 0) FCurrent = nullptr;
}

void TfrmCodeForm::AddEntry(const std::string& Name, TCodeFrag* Frag) {
    // After the entries of the same name, where it will stand when the file is read again.
    rtl::TStringList* items = lstName->Items();
    int index = 0;
    // Find leaves index at the first entry of that name or where it would go; the loop then passes
    // every entry equal without letter case. With "a", "b", "b", "c" and name "B", Find gives 1
    // and the loop stops at 3.
    items->Find(Name, index);
    while (index < items->Count() && rtl::AnsiCompareText(items->Get(index), Name) == 0) ++index;
    // Sorting is off while the entry goes in at the chosen index, then turned back on.
    lstName->SetSorted(false);
    items->Insert(index, Name);
    items->PutObject(index, Frag);
    lstName->SetSorted(true);
}

// --- creation, settings, closing ---------------------------------------------------------------

void TfrmCodeForm::FormCreate(TObject*) {
    // A name given twice is two snippets.
    lstName->Items()->SetDuplicates(rtl::dupAccept);
    // The code font starts as Courier New 10; ReadSettings may replace its name and size.
    FCodeFont = std::make_unique<TFont>();
    FCodeFont->SetName("Courier New");
    FCodeFont->SetSize(10);
    rtl::TRegistry reg;
    reg.OpenKey(ZestorKey, true);

    FCodeFile = ReadText(reg, "CodeFile");
    if (FCodeFile.empty()) FCodeFile = kDefaultCodeFile;
    // A file that cannot be read leaves an empty list and a message; the window still opens.
    try {
        LoadSnippets(FCodeFile);
    } catch (const std::exception&) {
        ClearSnippets();
        MessageDlg("Could not load code snippets", TMsgDlgType::mtError, mbOK, 0);
    }
    // Browse mode first, then the stored settings, then the font is pushed to the controls, the
    // widths are fitted and the fields cleared.
    SetEditMode(emBrowse);
    ReadSettings();
    ApplyCodeFont();
    FormResize(this);
    ClearForBrowsing();
}

void TfrmCodeForm::ReadSettings() {
    rtl::TRegistry reg;
    if (!reg.OpenKey(ZestorKey, true)) return;
    // Every value missing takes the designed one; the designed place is the centre of the screen.
    const int designedLeft = (Screen->Width() - Width()) / 2, designedTop = (Screen->Height() - Height()) / 2;
    bool hasLeft = false, hasTop = false, hasRight = false, hasBottom = false;
    // Stored values may be anything: the sums and differences are taken without overflow, and
    // the window is then kept on the screen.
    const std::int64_t left = ReadInt(reg, "PosLeft", designedLeft, &hasLeft);
    const std::int64_t top = ReadInt(reg, "PosTop", designedTop, &hasTop);
    const std::int64_t right =
        ReadInt(reg, "PosRight", int(std::clamp<std::int64_t>(left + Width(), INT_MIN, INT_MAX)), &hasRight);
    const std::int64_t bottom =
        ReadInt(reg, "PosBottom", int(std::clamp<std::int64_t>(top + Height(), INT_MIN, INT_MAX)), &hasBottom);
    // With no stored edge at all the window keeps its designed size and place.
    if (hasLeft || hasTop || hasRight || hasBottom) {
        std::int64_t width = right - left, height = bottom - top;
        // A width that is not positive or wider than the screen is replaced by the current width,
        // at most the screen's; e.g. a stored right left of the left edge.
        if (width <= 0 || width > Screen->Width()) width = std::min<std::int64_t>(Width(), Screen->Width());
        if (height <= 0 || height > Screen->Height()) height = std::min<std::int64_t>(Height(), Screen->Height());
        // Clamps into 0..hi, with hi never below 0: a left of 1900 for a 500-wide window on a
        // 1920-wide screen becomes 1420.
        auto within = [](std::int64_t v, std::int64_t hi) {
            return int(std::clamp<std::int64_t>(v, 0, std::max<std::int64_t>(0, hi)));
        };
        SetBounds(within(left, Screen->Width() - width), within(top, Screen->Height() - height), int(width),
                  int(height));
        if (hasLeft || hasTop) SetPosition(TPosition::poDesigned);
    }
    int listWidth = ReadInt(reg, "ListWidth", pnlLeft->Width());
    // The list width stays between 1 and the client width less 40: a stored 900 with a client
    // width of 600 becomes 560; 0 or less is ignored.
    if (listWidth > 0) pnlLeft->SetWidth(std::min(listWidth, std::max(1, ClientWidth() - 40)));
    std::string fontName = ReadText(reg, "FontName");
    if (!fontName.empty()) FCodeFont->SetName(fontName);
    int fontSize = ReadInt(reg, "FontSize", FCodeFont->Size());
    // 0 or less keeps the current size; 100 becomes 72.
    if (fontSize > 0) FCodeFont->SetSize(std::min(fontSize, 72)); // no larger than a screen shows
}

void TfrmCodeForm::WriteSettings() {
    rtl::TRegistry reg;
    if (!reg.OpenKey(ZestorKey, true)) return;
    reg.WriteString("FontName", FCodeFont->Name());
    reg.WriteInteger("FontSize", FCodeFont->Size());
    reg.WriteInteger("PosLeft", Left());
    reg.WriteInteger("PosTop", Top());
    // Right and bottom edges are stored, and ReadSettings turns them back into a width and height.
    reg.WriteInteger("PosRight", Left() + Width());
    reg.WriteInteger("PosBottom", Top() + Height());
    reg.WriteInteger("ListWidth", pnlLeft->Width());
}

void TfrmCodeForm::ApplyCodeFont() {
    // The one code font is applied to the memo, the list and the name edit; the font dialog calls
    // this again after a change.
    mmoCode->SetFont(FCodeFont.get());
    lstName->SetFont(FCodeFont.get());
    edtName->SetFont(FCodeFont.get());
}

void TfrmCodeForm::ClearForBrowsing() {
    edtName->SetText("");
    edtDescription->SetText("");
    lstName->SetItemIndex(-1);
    mmoCode->SetText("");
    FCurrent = nullptr;
    SetEditMode(emBrowse);
}

void TfrmCodeForm::FormCloseQuery(TObject*, bool& CanClose) {
    // Browse mode has nothing unsaved, so closing goes ahead without asking.
    if (FEditMode == emBrowse) return;
    const int answer = MessageDlg(std::string(kTitle) + "\rDo you want to save your changes ?",
                                  TMsgDlgType::mtConfirmation, mbYesNoCancel, 0);
    if (answer == mrYes) {
        // A snippet still without its name keeps the window open for it.
        if (!SaveChanges()) CanClose = false;
    } else if (answer == mrNo) {
        // No discards the edits the way Cancel does and lets the window close; Cancel or a closed
        // dialog keeps it open.
        btnCancelClick(this);
    } else {
        CanClose = false;
    }
}

void TfrmCodeForm::FormClose(TObject*, TCloseAction&) {
    try {
        // A failure to store the settings is reported through the application but does not stop
        // the window closing.
        WriteSettings();
    } catch (const std::exception&) {
        Application->HandleException(this);
    }
}

void TfrmCodeForm::FormDestroy(TObject*) {
    ClearSnippets();
    FCodeFont.reset();
}

void TfrmCodeForm::Dispatch(TMessage& Message) {
    // The base handling runs first, then the minimum tracking size is overridden, but only while
    // lstName and btnClose are set.
    TForm::Dispatch(Message);
    if (Message.Msg == win::WM_GETMINMAXINFO && Message.LParam && lstName && btnClose) {
        auto* info = reinterpret_cast<win::MINMAXINFO*>(Message.LParam);
        info->ptMinTrackSize.x = lstName->Width() + btnClose->Left() + 90;
        info->ptMinTrackSize.y = 150;
    }
}

void TfrmCodeForm::FormResize(TObject*) {
    // The description edit stays 58 pixels narrower than its panel, and the name edit follows the
    // list.
    edtDescription->SetWidth(pnlDescription->Width() - 58);
    pnlLeftResize(this);
}

void TfrmCodeForm::pnlLeftResize(TObject*) {
    // The name edit is as wide as the list less the system width of a vertical scroll bar.
    edtName->SetWidth(lstName->Width() - win::GetSystemMetrics(win::SM_CXVSCROLL));
}

// --- modes and the list ------------------------------------------------------------------------

void TfrmCodeForm::SetEditMode(TEditMode Mode) {
    // A repeated mode changes nothing except, in browse mode, whether Insert is enabled, since the
    // selection may have changed.
    if (Mode == FEditMode) {
        if (Mode == emBrowse) btnInsert->SetEnabled(lstName->ItemIndex() >= 0);
        return;
    }
    FEditMode = Mode;
    switch (Mode) {
    // Browse: nothing to save, the list and Add and Delete usable, the name edit hidden.
    case emBrowse:
        btnAdd->SetDown(false);
        btnSave->SetEnabled(false);
        btnCancel->SetEnabled(false);
        btnAdd->SetEnabled(true);
        btnDelete->SetEnabled(true);
        lstName->SetEnabled(true);
        edtName->SetVisible(false);
        btnInsert->SetEnabled(lstName->ItemIndex() >= 0);
        break;
    // Adding: an empty name edit over the list takes focus, and the list, Delete and Insert are
    // disabled until the snippet is saved or cancelled.
    case emAdding:
        edtName->SetText("");
        edtName->SetVisible(true);
        edtName->BringToFront();
        FocusIfCan(edtName);
        btnSave->SetEnabled(true);
        btnCancel->SetEnabled(true);
        btnDelete->SetEnabled(false);
        btnInsert->SetEnabled(false);
        lstName->SetEnabled(false);
        break;
    // Modified only enables Save and Cancel and leaves the other controls as they were.
    case emModified:
        btnSave->SetEnabled(true);
        btnCancel->SetEnabled(true);
        break;
    }
}

void TfrmCodeForm::lstNameClick(TObject*) {
    // Clicking blank space under the entries leaves the shown snippet as it is.
    TCodeFrag* frag = Snippet(lstName->ItemIndex());
    if (!frag) return;
    FCurrent = frag;
    edtDescription->SetText(frag->Description);
    mmoCode->SetText(frag->Code);
    // Browse mode is set after the texts, so change events raised by setting them do not leave the
    // form marked as modified.
    SetEditMode(emBrowse);
}

void TfrmCodeForm::lstNameDblClick(TObject* Sender) { btnInsertClick(Sender); }

void TfrmCodeForm::mmoCodeChange(TObject*) {
    // In adding mode typing keeps the mode; only browse turns into modified.
    if (FEditMode == emBrowse) SetEditMode(emModified);
}

void TfrmCodeForm::edtDescriptionChange(TObject*) {
    if (FEditMode == emBrowse) SetEditMode(emModified);
}

// --- the buttons -------------------------------------------------------------------------------

void TfrmCodeForm::btnAddClick(TObject*) {
    btnAdd->SetDown(false);
    SetEditMode(emAdding);
}

// Returns false when nothing was saved: a new snippet without a name keeps focus on the name edit,
// and edits with no snippet chosen switch to adding so a name can be given.
bool TfrmCodeForm::SaveChanges() {
    TCodeFrag* target = nullptr;
    const bool adding = FEditMode == emAdding;
    if (adding) {
        const std::string name = edtName->Text();
        if (rtl::Trim(name).empty()) {
            FocusIfCan(edtName);
            return false;
        }
        target = FFile.Add(name);
        AddEntry(name, target);
    } else {
        target = IndexOfSnippet(FCurrent) >= 0 ? FCurrent : nullptr;
        if (!target) {
            // Text typed with no snippet chosen becomes a new snippet once it has a name.
            SetEditMode(emAdding);
            return false;
        }
    }
    // A copy of the snippet as it was, for the guard to put back.
    const TCodeFrag before = *target;
    target->Description = edtDescription->Text();
    target->Code = mmoCode->Text();
    {
        // The file is as it was; so is the list, and the typed text stays for another try.
        rtl::TScopeExit undo([&] {
            // A new snippet is taken out of the list and out of the file again.
            if (adding) {
                lstName->Items()->Delete(IndexOfSnippet(target));
                std::ignore = FFile.Take(target);
            } else {
                *target = before;
            }
        });
        // When saving throws, the guard runs while the exception passes on to the caller, and none
        // of the steps below run.
        SaveSnippets(FCodeFile);
        undo.Dismiss();
    }
    // The typed name is cleared only after a successful save.
    if (adding) edtName->SetText("");
    FCurrent = target;
    lstName->SetItemIndex(IndexOfSnippet(target));
    SetEditMode(emBrowse);
    FocusIfCan(lstName);
    // The saved snippet is shown again from the file's copy and the form returns to browse mode.
    lstNameClick(this);
    return true;
}

void TfrmCodeForm::btnSaveClick(TObject*) {
    btnSave->SetDown(false);
    SaveChanges();
}

void TfrmCodeForm::btnCancelClick(TObject*) {
    btnCancel->SetDown(false);
    SetEditMode(emBrowse);
    FocusIfCan(lstName);
    // With a snippet chosen, its stored texts replace the edits.
    if (lstName->ItemIndex() >= 0) {
        lstNameClick(this);
        return;
    }
    FCurrent = nullptr;
    edtDescription->SetText("");
    mmoCode->SetText("");
    // Browse mode is set again because clearing the texts can go through the change handlers.
    SetEditMode(emBrowse);
}

void TfrmCodeForm::btnDeleteClick(TObject*) {
    btnDelete->SetDown(false);
    const int index = lstName->ItemIndex();
    const int count = lstName->Items()->Count();
    TCodeFrag* frag = Snippet(index);
    // Nothing is deleted when no entry is chosen.
    if (!frag) return;
    const std::string name = lstName->Items()->Get(index);
    mmoCode->SetText("");
    edtDescription->SetText("");
    lstName->Items()->Delete(index);
    // Take removes the snippet from the file and returns what PutBack needs to restore it in its
    // place.
    auto taken = FFile.Take(frag);
    {
        // When saving throws, the snippet goes back into the file and the list and is chosen and
        // shown again, and the exception passes on.
        rtl::TScopeExit restore([&] {
            // Nothing is deleted when the file keeps the snippet.
            FFile.PutBack(std::move(taken.first), taken.second);
            AddEntry(name, frag);
            lstName->SetItemIndex(IndexOfSnippet(frag));
            lstNameClick(this);
        });
        SaveSnippets(FCodeFile);
        restore.Dismiss();
    }
    if (FCurrent == frag) FCurrent = nullptr;
    btnSave->SetEnabled(false);
    // The entry after the deleted one takes its place; after deleting the last, the one before:
    // deleting index 4 of 5 gives 3, index 2 gives 2, and the only entry gives -1.
    lstName->SetItemIndex(std::min(index == count - 1 ? index - 1 : index, lstName->Items()->Count() - 1));
    lstNameClick(this);
    SetEditMode(emBrowse);
}

void TfrmCodeForm::btnRefreshClick(TObject*) {
    btnRefresh->SetDown(false);
    const int index = lstName->ItemIndex();
    // Only the name is kept across the reload, because the reload replaces every snippet object.
    const std::string selected = index >= 0 ? lstName->Items()->Get(index) : std::string();
    try {
        LoadSnippets(FCodeFile);
    } catch (const std::exception&) {
        ClearSnippets();
        MessageDlg("Could not load code snippets", TMsgDlgType::mtError, mbOK, 0);
    }
    // The snippet shown before is shown again when it is still there.
    const int again = index >= 0 ? lstName->Items()->IndexOf(selected) : -1;
    if (again >= 0) {
        lstName->SetItemIndex(again);
        lstNameClick(this);
    } else {
        ClearForBrowsing();
    }
    SetEditMode(emBrowse);
}

void TfrmCodeForm::btnCloseClick(TObject*) { Close(); }

// --- the code menu -----------------------------------------------------------------------------

void TfrmCodeForm::mnuCodeCutClick(TObject*) { mmoCode->CutToClipboard(); }
void TfrmCodeForm::mnuCodeCopyClick(TObject*) { mmoCode->CopyToClipboard(); }
void TfrmCodeForm::mnuCodePasteClick(TObject*) { mmoCode->PasteFromClipboard(); }

void TfrmCodeForm::mnuCodeFontClick(TObject*) {
    // The dialog starts from the current code font; when it is cancelled nothing changes.
    dlgFont->SetFont(FCodeFont.get());
    if (!dlgFont->Execute()) return;
    FCodeFont->Assign(dlgFont->Font());
    ApplyCodeFont();
}

// --- insertion ---------------------------------------------------------------------------------

void TfrmCodeForm::btnInsertClick(TObject*) {
    // Blank code is refused with a message before the editor is touched.
    if (rtl::Trim(mmoCode->Text()).empty()) {
        MessageDlg(std::string(kTitle) + "\rThere is no code to insert", TMsgDlgType::mtInformation, mbOK, 0);
        return;
    }
    try {
        LocateCursor();
        InsertSnippet();
    } catch (const ECodeParseError& e) {
        // Only parse errors are shown here; any other exception passes on.
        MessageDlg(e.Message(), TMsgDlgType::mtError, mbOK, 0);
    }
}

void TfrmCodeForm::LocateCursor() {
    TCodeParser parser(pmCode);
    {
        // The view reference is released at the end of this block, before the reader is made.
        host::TInterfaceRef<host::TIEditView> view(parser.Editor()->GetView(0));
        if (!view) throw ECodeParseError("Could not open " + parser.FileName());
        const host::TEditPos pos = view->GetPos(0);
        // The cursor is taken as 1-based, with anything below 1 raised to 1.
        FCursorCol = std::max<int>(1, pos.Col);
        FCursorLine = std::max<int>(1, pos.Line);
    }
    host::TInterfaceRef<host::TIEditReader> reader(parser.CreateReader());
    parser.SetPosition(0);
    parser.ResetReader();
    const int lineCount = parser.Editor()->LinesInBuffer();
    // A delivered line starts at `at`: the first with its text, every later one with the LF of
    // the break before it.
    int next = 0;
    for (int read = 0; read < lineCount && !parser.AtEnd(); ++read) {
        const int at = next;
        const std::string line = parser.ReadLine(reader.Get());
        next = at + static_cast<int>(line.size()) + 1;
        // Lines above the cursor line only move next on.
        if (read + 1 < FCursorLine) continue;
        const bool leadingBreak = read > 0 && !line.empty() && line[0] == '\n';
        const int textStart = leadingBreak ? at + 1 : at;
        const int textLength = static_cast<int>(line.size()) - (leadingBreak ? 1 : 0);
        // A column past the line's text falls back to the line start. A line "\n  begin" starting
        // at 20 with the cursor in column 3: textStart 21, length 7, offset 23.
        FInsertOffset = FCursorCol <= textLength ? textStart + FCursorCol - 1 : textStart;
        return;
    }
    // A cursor below the text: the end of the text.
    FInsertOffset = std::max(0, next - 1);
}

std::string TfrmCodeForm::IndentSnippet() {
    // Each memo line is indented by the cursor column less one and ended with CR LF: a cursor in
    // column 5 gives four spaces.
    const std::string indent(static_cast<std::size_t>(FCursorCol > 1 ? FCursorCol - 1 : 0), ' ');
    rtl::TStringList lines;
    lines.SetText(mmoCode->Text());
    std::string text;
    for (int i = 0; i < lines.Count(); ++i) text += indent + lines.Get(i) + "\r\n";
    return text;
}

void TfrmCodeForm::InsertSnippet() {
    const std::string text = IndentSnippet();
    TCodeParser parser(pmCode);
    {
        // The writer is released at the end of this block, before the view is fetched.
        host::TInterfaceRef<host::TIEditWriter> writer(parser.CreateWriter());
        writer->CopyTo(FInsertOffset);
        writer->Insert(text.c_str());
    }
    host::TInterfaceRef<host::TIEditView> view(parser.Editor()->GetView(0));
    if (!view) return;
    view->SetPos(1, host::TEditPos{1, std::max(1, FCursorLine - 1)});
    view->SetPos(0, host::TEditPos{1, FCursorLine});
}

namespace {

// Registers TfrmCodeForm with base TForm together with its published fields and event handlers;
// the namespace-scope object does this when the module's static objects are constructed.
struct TCodeFormRegistration {
    TCodeFormRegistration() {
        using F = TfrmCodeForm;
        RegisterFormClass<F>(
            "TfrmCodeForm", "TForm",
            {
                VCL_PUBLISHED_FIELD(F, pnlLeft),        VCL_PUBLISHED_FIELD(F, pnlNameHeader),
                VCL_PUBLISHED_FIELD(F, lstName),        VCL_PUBLISHED_FIELD(F, edtName),
                VCL_PUBLISHED_FIELD(F, pnlMove),        VCL_PUBLISHED_FIELD(F, pnlRight),
                VCL_PUBLISHED_FIELD(F, pnlDescription), VCL_PUBLISHED_FIELD(F, edtDescription),
                VCL_PUBLISHED_FIELD(F, mmoCode),        VCL_PUBLISHED_FIELD(F, pnlButtons),
                VCL_PUBLISHED_FIELD(F, btnInsert),      VCL_PUBLISHED_FIELD(F, btnAdd),
                VCL_PUBLISHED_FIELD(F, btnDelete),      VCL_PUBLISHED_FIELD(F, btnSave),
                VCL_PUBLISHED_FIELD(F, btnCancel),      VCL_PUBLISHED_FIELD(F, btnClose),
                VCL_PUBLISHED_FIELD(F, btnRefresh),     VCL_PUBLISHED_FIELD(F, mnuCode),
                VCL_PUBLISHED_FIELD(F, mnuCodeCut),     VCL_PUBLISHED_FIELD(F, mnuCodeCopy),
                VCL_PUBLISHED_FIELD(F, mnuCodePaste),   VCL_PUBLISHED_FIELD(F, mnuCodeSep),
                VCL_PUBLISHED_FIELD(F, mnuCodeFont),    VCL_PUBLISHED_FIELD(F, dlgFont),
            },
            {
                VCL_PUBLISHED_METHOD(F, FormCreate),       VCL_PUBLISHED_METHOD(F, FormClose),
                VCL_PUBLISHED_METHOD(F, FormCloseQuery),   VCL_PUBLISHED_METHOD(F, FormDestroy),
                VCL_PUBLISHED_METHOD(F, FormResize),       VCL_PUBLISHED_METHOD(F, lstNameClick),
                VCL_PUBLISHED_METHOD(F, lstNameDblClick),  VCL_PUBLISHED_METHOD(F, btnInsertClick),
                VCL_PUBLISHED_METHOD(F, btnAddClick),      VCL_PUBLISHED_METHOD(F, btnDeleteClick),
                VCL_PUBLISHED_METHOD(F, btnSaveClick),     VCL_PUBLISHED_METHOD(F, btnCancelClick),
                VCL_PUBLISHED_METHOD(F, btnCloseClick),    VCL_PUBLISHED_METHOD(F, btnRefreshClick),
                VCL_PUBLISHED_METHOD(F, mmoCodeChange),    VCL_PUBLISHED_METHOD(F, edtDescriptionChange),
                VCL_PUBLISHED_METHOD(F, pnlLeftResize),    VCL_PUBLISHED_METHOD(F, mnuCodeCutClick),
                VCL_PUBLISHED_METHOD(F, mnuCodeCopyClick), VCL_PUBLISHED_METHOD(F, mnuCodePasteClick),
                VCL_PUBLISHED_METHOD(F, mnuCodeFontClick),
            });
    }
} registration;

} // namespace

} // namespace experts
