// The combo box: its face, the drop-down list and the edit part of csDropDown, built on the
// list box and edit control of this library.
#include "vcl/ListCtrls.h"

#include "vcl/EditCtrls.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace vcl {

using namespace win;

namespace {
constexpr int ComboButtonWidth = 16;
}

// The pop-up list of a combo box: a top-level window owned by the face that never takes the
// focus or activation from the form; the face passes it the keys while it is dropped.
class TComboBox::TComboList : public TCustomListBox {
public:
    // The list has no owner component and lives only as long as the box's pointer to it; it is
    // kept out of the Tab order so the focus never lands on it.
    TComboList(TComboBox* Combo) : TCustomListBox(nullptr), FCombo(Combo) { SetTabStop(false); }
    using TCustomListBox::KeyDown;

protected:
    // It is a bordered pop-up rather than a child, so it can reach below the form's edge; DropDown
    // places it in screen coordinates under the face.
    void CreateParams(TCreateParams& Params) override {
        TCustomListBox::CreateParams(Params);
        Params.Style = (Params.Style & ~DWORD(WS_CHILD)) | WS_POPUP | WS_BORDER;
        Params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
    }
    // Refusing activation on a click keeps the form active and the focus where it was, so the face
    // keeps handling the keys.
    void Dispatch(TMessage& M) override {
        if (M.Msg == WM_MOUSEACTIVATE) {
            M.Result = MA_NOACTIVATE;
            return;
        }
        // The list box handles the release first and picks the line. A release over a line then
        // accepts and closes; a release off the lines leaves the list dropped.
        TCustomListBox::Dispatch(M);
        if (M.Msg == WM_LBUTTONUP && ItemAtPos(Point(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)), true) >= 0)
            FCombo->CloseUp(true);
    }

private:
    TComboBox* FCombo;
};

// The edit part of csDropDown: an edit window of its own inside the face. The face stays the
// form's active control; its key events and its dialog keys see what is typed here.
class TComboBox::TComboEdit : public TCustomEdit {
public:
    explicit TComboEdit(TComboBox* Combo) : TCustomEdit(nullptr), FCombo(Combo) {
        SetTabStop(false);
        SetParentColor(true);
    }
    using TCustomEdit::SetBuffer;

protected:
    void CreateParams(TCreateParams& Params) override {
        TCustomEdit::CreateParams(Params);
        Params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
    }
    // Every change of the edit's text, typed or set by code, reaches EditChanged, which ignores
    // the ones made while FSettingText is set.
    void Change() override { FCombo->EditChanged(); }
    // The face sees each key first. When it consumes one (Key set to 0), for example an arrow
    // moving the dropped list, the edit does not also move its caret.
    void KeyDown(unsigned& Key, TShiftState Shift) override {
        FCombo->KeyDown(Key, Shift);
        if (Key != 0) TCustomEdit::KeyDown(Key, Shift);
    }
    // Key-up goes only to the box's OnKeyUp, with the box as sender; the edit's own key-up
    // handling is not run.
    void KeyUp(unsigned& Key, TShiftState Shift) override {
        if (FCombo->OnKeyUp) FCombo->OnKeyUp(FCombo, Key, Shift);
    }
    void KeyPress(char& Key) override {
        if (FCombo->OnKeyPress) FCombo->OnKeyPress(FCombo, Key);
        if (Key != 0) TCustomEdit::KeyPress(Key);
    }
    void WMGetDlgCode(TMessage& M) override {
        TCustomEdit::WMGetDlgCode(M);
        // While dropped, Enter and Escape close the list rather than pressing the form's buttons.
        if (FCombo->FDropped) M.Result |= DLGC_WANTALLKEYS;
    }
    // The previous focus is read before the base handler runs. A focus forwarded from the face
    // (see TComboBox::WMSetFocus) is not selected here, because the face selects it itself; a
    // focus moving from the edit to the face and straight back selects nothing, which keeps the
    // caret.
    void WMSetFocus(TMessage& M) override {
        HWND from = reinterpret_cast<HWND>(M.WParam);
        TCustomEdit::WMSetFocus(M);
        // The form sees the combo box as its focused control, not its part.
        if (TCustomForm* form = FCombo->ParentForm()) form->SetFocusedControl(FCombo);
        if (from != FCombo->Handle()) SelectAll();
        FCombo->Invalidate();
    }
    // EditFocusLeft closes the list unless the focus went to the face.
    void WMKillFocus(TMessage& M) override {
        TCustomEdit::WMKillFocus(M);
        FCombo->EditFocusLeft(reinterpret_cast<HWND>(M.WParam));
    }

private:
    TComboBox* FCombo;
};

TComboBox::TComboBox(TComponent* AOwner)
    : TCustomControl(AOwner), FList(std::make_unique<TComboList>(this)), FEdit(std::make_unique<TComboEdit>(this)) {
    // The edit part is parented and placed at once; PlaceEdit does nothing in a style without one.
    FControlStyle = csOpaque | csFixedHeight;
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    FEdit->SetParent(this);
    PlaceEdit();
}

// With FDropped already false, any CloseUp reached while the parts are destroyed returns at once.
// The list goes last, so EditChanged and the edit's other calls into the box still find it during
// the edit's teardown.
TComboBox::~TComboBox() {
    FDropped = false;
    // The edit part goes first, with the box no longer counting on it.
    FStyle = TComboBoxStyle::csDropDownList;
    FEdit.reset();
    FList.reset();
}

// The lines and the chosen index live in the list part; the face keeps no copy.
rtl::TStringList* TComboBox::Items() const { return FList->Items(); }
void TComboBox::SetItems(const rtl::TStrings& Value) { FList->SetItems(Value); }
int TComboBox::ItemIndex() const { return FList->ItemIndex(); }
bool TComboBox::Sorted() const { return FList->Sorted(); }
void TComboBox::SetSorted(bool Value) { FList->SetSorted(Value); }
int TComboBox::ItemHeight() const { return FList->ItemHeight(); }
TCustomListBox* TComboBox::List() const { return FList.get(); }
TCustomEdit* TComboBox::EditControl() const { return HasEdit() ? FEdit.get() : nullptr; }

// The focus on any of the three windows counts, so a move between the face and its parts is not
// taken as the box losing the focus.
bool TComboBox::Focused() {
    HWND focus = GetFocus();
    if (!focus) return false;
    return (HandleAllocated() && focus == Handle()) ||
           (FEdit && FEdit->HandleAllocated() && focus == FEdit->Handle()) ||
           (FList->HandleAllocated() && focus == FList->Handle());
}

void TComboBox::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // Clipping the child keeps the face's painting from drawing over the edit window.
    Params.Style |= WS_CLIPCHILDREN;
    if (Ctl3D())
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
        Params.Style |= WS_BORDER;
}

// csSimple is treated as csDropDown. The text is read before the style changes, and CloseUp(false)
// first puts back the line chosen when the list opened.
void TComboBox::SetStyle(TComboBoxStyle Value) {
    if (Value == TComboBoxStyle::csSimple) Value = TComboBoxStyle::csDropDown;
    if (Value == FStyle) return;
    std::string text = GetText();
    bool hadFocus = Focused();
    CloseUp(false);
    FStyle = Value;
    if (HasEdit()) {
        FEdit->SetParent(this);
        PlaceEdit();
        FSettingText = true;
        FEdit->SetBuffer(text, false);
        FSettingText = false;
        if (hadFocus) win::SetFocus(FEdit->Handle());
    } else {
        FEdit->SetParent(nullptr);
        // A typed text that names a line chooses it.
        if (ItemIndex() < 0) SetTextValue(text);
        if (hadFocus && HandleAllocated()) win::SetFocus(Handle());
    }
    Invalidate();
}

// A negative length becomes 0. The edit keeps the limit even while the style has no edit, so it
// still holds after a switch back.
void TComboBox::SetMaxLength(int Value) {
    FMaxLength = std::max(0, Value);
    FEdit->SetMaxLength(FMaxLength);
}

// Without an edit part, the selection reads as 0 or empty and setting it does nothing.
int TComboBox::SelStart() { return HasEdit() ? FEdit->SelStart() : 0; }
void TComboBox::SetSelStart(int Value) {
    if (HasEdit()) FEdit->SetSelStart(Value);
}
int TComboBox::SelLength() { return HasEdit() ? FEdit->SelLength() : 0; }
void TComboBox::SetSelLength(int Value) {
    if (HasEdit()) FEdit->SetSelLength(Value);
}
std::string TComboBox::SelText() { return HasEdit() ? FEdit->SelText() : std::string(); }
void TComboBox::SetSelText(const std::string& Value) {
    if (HasEdit()) FEdit->SetSelText(Value);
}
void TComboBox::SelectAll() {
    if (HasEdit()) FEdit->SelectAll();
}

std::string TComboBox::GetText() {
    if (HasEdit()) return FEdit->Text();
    return ItemIndex() >= 0 ? Items()->Get(ItemIndex()) : std::string();
}

// With an edit part, the text is set without touching the chosen line; FSettingText keeps
// EditChanged from clearing that line in response.
void TComboBox::SetTextValue(const std::string& Value) {
    if (!HasEdit()) {
        // A drop-down list shows only its lines: a text that is one of them chooses it.
        if (int i = FList->FindString(Value, -1, true); i >= 0) SetItemIndex(i);
        return;
    }
    FSettingText = true;
    FEdit->SetBuffer(Value, false);
    FSettingText = false;
}

void TComboBox::SetItemIndex(int Value) {
    FList->SetItemIndex(Value);
    if (HasEdit()) ShowItemInEdit();
    Invalidate();
}

// A chosen index of -1 empties the edit. A focused edit gets its text selected so that typing
// replaces it.
void TComboBox::ShowItemInEdit() {
    int i = ItemIndex();
    FSettingText = true;
    FEdit->SetBuffer(i >= 0 ? Items()->Get(i) : std::string(), false);
    FSettingText = false;
    if (FEdit->Focused()) FEdit->SelectAll();
}

// The edit sits 1 pixel in from the top, left and bottom and stops 1 pixel short of the button.
// For example, a client area 120×17 gives an edit at (1,1) that is 103×15; std::max keeps tiny
// sizes at 0.
void TComboBox::PlaceEdit() {
    if (!HasEdit()) return;
    TRect r = ClientRect();
    FEdit->SetBounds(1, 1, std::max(0, int(r.right) - ComboButtonWidth - 1), std::max(0, int(r.bottom) - 2));
}

void TComboBox::WMSize(TMessage& M) {
    TCustomControl::WMSize(M);
    PlaceEdit();
}

// The edit exists in every style, so it follows the enabled state even while it is unparented.
void TComboBox::CMEnabledChanged(TMessage& M) {
    TCustomControl::CMEnabledChanged(M);
    if (FEdit) FEdit->SetEnabled(Enabled());
    Invalidate();
}

void TComboBox::Change() {
    if (OnChange) OnChange(this);
}

void TComboBox::DropDown() {
    if (OnDropDown) OnDropDown(this);
}

// The notification code travels in the high word, where CNCommand reads it. Without a parent
// window it is performed on the box directly, with control id 0.
void TComboBox::Notify(unsigned Code) {
    // The parent hands the notification back to the box, which then runs its events.
    if (HandleAllocated() && FParent && FParent->HandleAllocated())
        SendMessage(FParent->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Handle()), int(Code)), LPARAM(Handle()));
    else
        Perform(CN_COMMAND, MAKEWPARAM(0, int(Code)), 0);
}

void TComboBox::EditChanged() {
    if (FSettingText) return;
    // What the user types is no longer the chosen line; the dropped list follows it.
    std::string text = FEdit->Text();
    // Unless the list is dropped and the text is not empty, the index becomes -1. Otherwise it
    // becomes the first non-exact match, or -1 when there is none.
    int match = FDropped && !text.empty() ? FList->FindString(text, -1, false) : -1;
    FList->SetItemIndex(match);
    Notify(CBN_EDITCHANGE);
}

void TComboBox::EditFocusLeft(HWND NewFocus) {
    if (HandleAllocated() && NewFocus == Handle()) return;
    CloseUp(false);
    Invalidate();
}

void TComboBox::ChooseByUser(int Index) {
    if (Items()->Count() == 0) return;
    Index = std::clamp(Index, 0, Items()->Count() - 1);
    if (Index == ItemIndex()) return;
    SetItemIndex(Index);
    Notify(CBN_SELCHANGE);
}

void TComboBox::SetDroppedDown(bool Value) {
    if (Value == FDropped) return;
    if (!Value) {
        CloseUp(false);
        return;
    }
    if (!HandleAllocated() || !Showing()) return;
    // CBN_DROPDOWN runs OnDropDown before the lines are counted and searched, so the handler can
    // still fill Items.
    Notify(CBN_DROPDOWN);
    FDropped = true;
    if (HasEdit()) {
        // The list opens on the line the edit part names.
        std::string text = FEdit->Text();
        // An exact match is looked for first, then a non-exact one.
        int i = FList->FindString(text, -1, true);
        if (i < 0 && !text.empty()) i = FList->FindString(text, -1, false);
        FList->SetItemIndex(i);
    }
    // The line shown when the list opens is kept, so that Escape or a lost focus can restore it in
    // CloseUp.
    FStart = ItemIndex();
    FList->Font()->Assign(Font());
    int h = FList->ItemHeight();
    // At least one line high and at most FDropDownCount lines. For example, 20 lines with
    // FDropDownCount 8 give a list 8*h+2 pixels tall, where the 2 is for the border; 0 lines still
    // give 1*h+2.
    int lines = std::clamp(Items()->Count(), 1, FDropDownCount);
    RECT frame{};
    GetWindowRect(Handle(), &frame);
    FList->SetParentWindow(Handle());
    FList->SetBounds(frame.left, frame.bottom, frame.right - frame.left, lines * h + 2);
    // Shown without activation, like the mouse handling in TComboList.
    ShowWindow(FList->Handle(), SW_SHOWNA);
    // The chosen line is scrolled to the top; with -1 the list starts at its first line.
    FList->SetTopIndex(std::max(0, ItemIndex()));
    if (!Focused()) SetFocus();
    Invalidate();
}

void TComboBox::CloseUp(bool Accept) {
    if (!FDropped) return;
    FDropped = false;
    // The user's line is read before a cancel resets the list to FStart.
    int chosen = FList->ItemIndex();
    int start = FStart;
    if (FList->HandleAllocated()) ShowWindow(FList->Handle(), SW_HIDE);
    if (!Accept) FList->SetItemIndex(start);
    Invalidate();
    Notify(CBN_CLOSEUP);
    if (!Accept || chosen < 0) return;
    bool changed = chosen != start;
    if (HasEdit()) {
        changed = changed || FEdit->Text() != Items()->Get(chosen);
        ShowItemInEdit();
    }
    if (changed) Notify(CBN_SELCHANGE);
}

void TComboBox::KeyDown(unsigned& Key, TShiftState Shift) {
    // The base handler runs OnKeyDown, which may consume the key before the box acts on it.
    TCustomControl::KeyDown(Key, Shift);
    if (Key == 0) return;
    if (FDropped) {
        // Home and End move the list only in a drop-down list, because with an edit they move the
        // caret. In a drop-down list, keys the dropped list does not use are consumed.
        bool toList = Key == VK_UP || Key == VK_DOWN || Key == VK_PRIOR || Key == VK_NEXT ||
                      (!HasEdit() && (Key == VK_HOME || Key == VK_END));
        if (Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_F4 || (Key == VK_UP && (Shift & ssAlt)))
            CloseUp(Key != VK_ESCAPE);
        else if (toList)
            static_cast<TComboList*>(FList.get())->KeyDown(Key, Shift);
        else if (HasEdit())
            return; // typing and caret keys stay with the edit part
        Key = 0;
        return;
    }
    bool alt = Shift & ssAlt;
    switch (Key) {
    case VK_F4: SetDroppedDown(true); break;
    case VK_DOWN:
        if (alt)
            SetDroppedDown(true);
        else
            ChooseByUser(ItemIndex() + 1);
        break;
    case VK_UP: ChooseByUser(ItemIndex() < 0 ? 0 : ItemIndex() - 1); break;
    case VK_HOME:
        if (HasEdit()) return;
        ChooseByUser(0);
        break;
    case VK_END:
        if (HasEdit()) return;
        ChooseByUser(Items()->Count() - 1);
        break;
    default: return;
    }
    Key = 0;
}

void TComboBox::WMGetDlgCode(TMessage& M) {
    // All keys are wanted only while the list is dropped, so that Enter and Escape reach KeyDown
    // rather than the form's default and cancel buttons.
    M.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (FDropped ? DLGC_WANTALLKEYS : 0);
}

// The system combo box's messages are answered here from the list and edit parts, so code that
// sends them works with this control.
void TComboBox::Dispatch(TMessage& M) {
    switch (M.Msg) {
    case WM_SETTEXT: WMSetText(M); return;
    case CB_GETEDITSEL: CBGetEditSel(M); return;
    case CB_SETEDITSEL: CBSetEditSel(M); return;
    case CB_LIMITTEXT: CBLimitText(M); return;
    case CB_ADDSTRING: CBAddString(M); return;
    case CB_INSERTSTRING: CBInsertString(M); return;
    case CB_DELETESTRING: CBDeleteString(M); return;
    case CB_RESETCONTENT: CBResetContent(M); return;
    case CB_GETCOUNT: CBGetCount(M); return;
    case CB_GETCURSEL: CBGetCurSel(M); return;
    case CB_SETCURSEL: CBSetCurSel(M); return;
    case CB_GETLBTEXTLEN: CBGetLBTextLen(M); return;
    case CB_GETLBTEXT: CBGetLBText(M); return;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT: CBFindString(M); return;
    case CB_SELECTSTRING: CBSelectString(M); return;
    case CB_GETITEMDATA: CBGetItemData(M); return;
    case CB_SETITEMDATA: CBSetItemData(M); return;
    case CB_GETITEMHEIGHT: CBGetItemHeight(M); return;
    case CB_SHOWDROPDOWN: CBShowDropDown(M); return;
    case CB_GETDROPPEDSTATE: CBGetDroppedState(M); return;
    case CN_COMMAND: CNCommand(M); return;
    default: TCustomControl::Dispatch(M);
    }
}

// WPARAM is read as an int, so -1 or any value past the last line fails.
bool TComboBox::ValidIndex(WPARAM W) { return int(W) >= 0 && int(W) < Items()->Count(); }

namespace {
// The text is read as a NUL-terminated string; each caller checks for a null LParam first.
std::string TextOf(const TMessage& M) { return std::string(reinterpret_cast<const char*>(M.LParam)); }
} // namespace

void TComboBox::WMSetText(TMessage& M) {
    SetText(M.LParam ? TextOf(M) : std::string());
    M.Result = TRUE;
}

void TComboBox::CBGetEditSel(TMessage& M) {
    if (!HasEdit()) {
        M.Result = CB_ERR;
        return;
    }
    // The full positions are written through the pointers, while the result packs two 16-bit words
    // clamped to 0xFFFF. For example, a selection from 70000 to 70005 returns 0xFFFF in both
    // words.
    int s = SelStart(), e = s + SelLength();
    if (M.WParam) *reinterpret_cast<DWORD*>(M.WParam) = DWORD(s);
    if (M.LParam) *reinterpret_cast<DWORD*>(M.LParam) = DWORD(e);
    M.Result = MAKELRESULT(std::min(s, 0xFFFF), std::min(e, 0xFFFF));
}

void TComboBox::CBSetEditSel(TMessage& M) {
    if (!HasEdit()) {
        M.Result = CB_ERR;
        return;
    }
    // The low word starts, the high word ends; -1 in either as the edit message takes it.
    int s = SHORT(LOWORD(std::uintptr_t(M.LParam))), e = SHORT(HIWORD(std::uintptr_t(M.LParam)));
    // SHORT sign-extends each word, so 0xFFFF reaches EM_SETSEL as -1.
    SendMessage(FEdit->Handle(), EM_SETSEL, WPARAM(std::intptr_t(s)), LPARAM(std::intptr_t(e)));
    M.Result = TRUE;
}

void TComboBox::CBLimitText(TMessage& M) {
    if (!HasEdit()) {
        M.Result = CB_ERR;
        return;
    }
    SetMaxLength(int(M.WParam));
    M.Result = TRUE;
}

// The result is the index Add returns, which in a sorted list is the sorted position.
void TComboBox::CBAddString(TMessage& M) { M.Result = M.LParam ? Items()->Add(TextOf(M)) : CB_ERR; }

void TComboBox::CBInsertString(TMessage& M) {
    const int count = Items()->Count();
    // -1 appends. For example, with 3 lines, -1 gives index 3 and 5 gives CB_ERR; a sorted list
    // ignores the index and reports where Add put the line.
    int index = int(M.WParam) == -1 ? count : int(M.WParam);
    if (!M.LParam || index < 0 || index > count) {
        M.Result = CB_ERR;
        return;
    }
    if (Items()->Sorted())
        index = Items()->Add(TextOf(M));
    else
        Items()->Insert(index, TextOf(M));
    M.Result = index;
}

void TComboBox::CBDeleteString(TMessage& M) {
    if (!ValidIndex(M.WParam)) {
        M.Result = CB_ERR;
        return;
    }
    Items()->Delete(int(M.WParam));
    Invalidate();
    // The result is the number of lines left.
    M.Result = Items()->Count();
}

void TComboBox::CBResetContent(TMessage& M) {
    Items()->Clear();
    if (HasEdit()) ShowItemInEdit();
    Invalidate();
    M.Result = 0;
}

void TComboBox::CBGetCount(TMessage& M) { M.Result = Items()->Count(); }

void TComboBox::CBGetCurSel(TMessage& M) { M.Result = ItemIndex(); }

void TComboBox::CBSetCurSel(TMessage& M) {
    const bool valid = ValidIndex(M.WParam);
    // An out-of-range index, -1 included, still goes to SetItemIndex, but the result reports
    // CB_ERR.
    SetItemIndex(int(M.WParam));
    M.Result = valid ? LRESULT(M.WParam) : CB_ERR;
}

void TComboBox::CBGetLBTextLen(TMessage& M) {
    M.Result = ValidIndex(M.WParam) ? LRESULT(Items()->Get(int(M.WParam)).size()) : CB_ERR;
}

void TComboBox::CBGetLBText(TMessage& M) {
    if (!ValidIndex(M.WParam) || !M.LParam) {
        M.Result = CB_ERR;
        return;
    }
    std::string s = Items()->Get(int(M.WParam));
    // The caller's buffer must hold the text plus its terminating NUL; the length returned leaves
    // the NUL out.
    std::memcpy(reinterpret_cast<char*>(M.LParam), s.c_str(), s.size() + 1);
    M.Result = LRESULT(s.size());
}

void TComboBox::CBFindString(TMessage& M) {
    // WParam is passed as the index the search starts from.
    M.Result = M.LParam ? FList->FindString(TextOf(M), int(M.WParam), M.Msg == CB_FINDSTRINGEXACT) : CB_ERR;
}

void TComboBox::CBSelectString(TMessage& M) {
    int i = M.LParam ? FList->FindString(TextOf(M), int(M.WParam), false) : -1;
    if (i >= 0) SetItemIndex(i);
    M.Result = i >= 0 ? i : CB_ERR;
}

void TComboBox::CBGetItemData(TMessage& M) {
    M.Result =
        ValidIndex(M.WParam) ? LRESULT(reinterpret_cast<std::intptr_t>(Items()->Objects(int(M.WParam)))) : CB_ERR;
}

void TComboBox::CBSetItemData(TMessage& M) {
    if (!ValidIndex(M.WParam)) {
        M.Result = CB_ERR;
        return;
    }
    Items()->SetObjects(int(M.WParam), reinterpret_cast<void*>(M.LParam));
    M.Result = TRUE;
}

void TComboBox::CBGetItemHeight(TMessage& M) { M.Result = ItemHeight(); }

void TComboBox::CBShowDropDown(TMessage& M) {
    SetDroppedDown(M.WParam != 0);
    M.Result = TRUE;
}

// The result is 1 while the list is dropped and 0 otherwise.
void TComboBox::CBGetDroppedState(TMessage& M) { M.Result = FDropped; }

void TComboBox::CNCommand(TMessage& M) {
    switch (HIWORD(std::uintptr_t(M.WParam))) {
    // A new line fires OnClick and then OnChange, typing fires only OnChange, and CBN_CLOSEUP
    // fires no event.
    case CBN_SELCHANGE:
        Click();
        Change();
        break;
    case CBN_EDITCHANGE: Change(); break;
    case CBN_DROPDOWN: DropDown(); break;
    default: break;
    }
    M.Result = 0;
}

void TComboBox::WMLButtonDown(TMessage& M) {
    TCustomControl::WMLButtonDown(M);
    // In a drop-down list any click toggles the list; with an edit part, only a click on the
    // button does. A click while dropped closes it with SetDroppedDown(false), which cancels.
    if (RECT b = ButtonRect();
        !HasEdit() || FDropped || PtInRect(&b, POINT{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)}))
        SetDroppedDown(!FDropped);
}

void TComboBox::WMSysKeyDown(TMessage& M) {
    // Alt+Down drops the list, as on the system's combo box.
    if (M.WParam == VK_DOWN || (M.WParam == VK_UP && FDropped)) {
        // Alt+Down while dropped, and Alt+Up, accept and close; Alt+Up while closed goes to the
        // base handler.
        if (M.WParam == VK_DOWN && !FDropped)
            SetDroppedDown(true);
        else
            CloseUp(true);
        M.Result = 0;
        return;
    }
    TCustomControl::WMSysKeyDown(M);
}

void TComboBox::WMSetFocus(TMessage& M) {
    HWND from = reinterpret_cast<HWND>(M.WParam);
    TCustomControl::WMSetFocus(M);
    // The edit part takes the focus the box is given, with its text chosen, so that typing after
    // Tab, a mnemonic or a click on the button replaces it.
    if (HasEdit()) {
        win::SetFocus(FEdit->Handle());
        if (FEdit->HandleAllocated() && from != FEdit->Handle() && FEdit->Focused()) FEdit->SelectAll();
    }
    Invalidate();
}

void TComboBox::WMKillFocus(TMessage& M) {
    TCustomControl::WMKillFocus(M);
    // The focus moving into the edit part is not a leave; any other loss cancels the dropped list.
    if (!(HasEdit() && FEdit->HandleAllocated() && reinterpret_cast<HWND>(M.WParam) == FEdit->Handle())) CloseUp(false);
    Invalidate();
}

TRect TComboBox::ButtonRect() {
    TRect r = ClientRect();
    // The rightmost ComboButtonWidth pixels; the left edge is clamped at 0 for narrow boxes.
    return Rect(std::max(0, int(r.right) - ComboButtonWidth), r.top, r.right, r.bottom);
}

void TComboBox::DrawFace(int Index, TRect Rect) {
    TCanvas* c = Canvas();
    std::string s = Items()->Get(Index);
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    // The text is indented 2 pixels and centred vertically. The clear brush lets the highlight
    // filled by Paint show behind it.
    c->TextRect(Rect, Rect.left + 2, Rect.top + (Rect.bottom - Rect.top - c->TextHeight(s)) / 2, s);
}

void TComboBox::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    TRect b = ButtonRect();
    TRect face = Rect(r.left, r.top, b.left, r.bottom);
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(face);
    // Only a drop-down list paints its line here; with an edit part, the edit window shows the
    // text.
    if (!HasEdit()) {
        TRect text = Rect(face.left + 1, face.top + 1, face.right - 1, face.bottom - 1);
        bool focused = Focused() && !FDropped;
        if (focused) {
            c->Brush()->SetColor(clHighlight);
            c->FillRect(text);
            c->Font()->SetColor(clHighlightText);
        } else if (!Enabled()) {
            c->Font()->SetColor(clGrayText);
        }
        if (ItemIndex() >= 0) DrawFace(ItemIndex(), text);
        c->Brush()->SetStyle(TBrushStyle::bsSolid);
        if (focused) c->DrawFocusRect(text);
    }
    // The drop button: raised, or pushed while the list is down; its arrow.
    HDC dc = c->Handle();
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(b);
    RECT edge = b;
    if (FDropped) {
        c->Brush()->SetColor(clBtnShadow);
        c->FrameRect(b);
    } else {
        DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
    }
    int shift = FDropped ? 1 : 0;
    // The arrow is a triangle 7 pixels wide, moved 1 pixel down and right while pushed. For
    // example, a button spanning 125–141 across and 0–17 down gives cx 133 and cy 7, so the points
    // are (130,6), (136,6) and (133,9).
    int cx = (b.left + b.right) / 2 + shift, cy = (b.top + b.bottom) / 2 - 1 + shift;
    TColor arrow = Enabled() ? clBtnText : clGrayText;
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->Brush()->SetColor(arrow);
    c->Pen()->SetColor(arrow);
    c->Polygon({Point(cx - 3, cy - 1), Point(cx + 3, cy - 1), Point(cx, cy + 2)});
}

} // namespace vcl
