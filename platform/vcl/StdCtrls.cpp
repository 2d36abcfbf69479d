// Labels and push buttons, drawn in the three-dimensional style of the system.
#include "vcl/StdCtrls.h"

#include "vcl/StoredControls.h"

#include <cctype>
#include <utility>

namespace vcl {

using namespace win;

// A doubled "&&" is a literal ampersand and is skipped. The first single '&' decides, comparing
// the character after it with the key's low byte, ignoring case. "&&Save &As" matches 'a'. A '&'
// as the last character is never tested.
bool IsAccel(unsigned Key, const std::string& Text) {
    for (std::size_t i = 0; i + 1 < Text.size(); ++i) {
        if (Text[i] != '&') continue;
        if (Text[i + 1] == '&') {
            ++i;
            continue;
        }
        return std::toupper(static_cast<unsigned char>(Text[i + 1])) == std::toupper(int(Key & 0xFF));
    }
    return false;
}

// --- TLabel ---------------------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    // The label paints its whole area unless transparent, and does not capture the mouse.
    FControlStyle |= csOpaque | csReplicatable;
    FControlStyle &= ~TControlStyle(csCaptureMouse);
    SetBounds(0, 0, 65, 17);
    // Setting ParentColor after the colour means the label shows its parent's colour, with
    // clBtnFace as its own colour when ParentColor is turned off.
    SetColor(clBtnFace);
    SetParentColor(true);
}

// Paint and AdjustBounds use the same flags, so the measured size matches what is drawn.
unsigned TLabel::DrawFlags() const {
    unsigned flags = DT_EXPANDTABS;
    if (FWordWrap) flags |= DT_WORDBREAK;
    if (!FShowAccelChar) flags |= DT_NOPREFIX;
    if (FAlignment == TAlignment::taCenter) flags |= DT_CENTER;
    if (FAlignment == TAlignment::taRightJustify) flags |= DT_RIGHT;
    return flags;
}

void TLabel::Paint() {
    TRect r = ClientRect();
    // A transparent label skips the fill and leaves the parent's painting behind the text.
    if (!FTransparent) {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->Brush()->SetStyle(TBrushStyle::bsSolid);
        Canvas()->FillRect(r);
    }
    std::string text = GetText();
    HDC dc = Canvas()->Handle();
    SelectObject(dc, Canvas()->Font()->Handle());
    SetBkMode(dc, TRANSPARENT);
    // A disabled label is drawn embossed: a highlight copy one pixel down and right, then the
    // shadow-coloured text in place.
    if (!Enabled()) {
        OffsetRect(&r, 1, 1);
        SetTextColor(dc, ColorToRGB(clBtnHighlight));
        DrawText(dc, text.c_str(), int(text.size()), &r, DrawFlags());
        OffsetRect(&r, -1, -1);
        SetTextColor(dc, ColorToRGB(clBtnShadow));
    } else {
        SetTextColor(dc, ColorToRGB(Font()->Color()));
    }
    DrawText(dc, text.c_str(), int(text.size()), &r, DrawFlags());
}

void TLabel::AdjustBounds() {
    // While loading, nothing is measured; Loaded calls this once all properties are set.
    if (!FAutoSize || IsLoading()) return;
    std::string text = GetText();
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    // Without word wrap the width starts at 0 and DT_CALCRECT widens it to the line. With word
    // wrap the current width is where lines break.
    RECT r{0, 0, FWordWrap ? Width() : 0, 0};
    // Empty text is measured as a space, so an empty label keeps the height of one line.
    std::string measured = text.empty() ? std::string(" ") : text;
    DrawText(dc, measured.c_str(), int(measured.size()), &r, DrawFlags() | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    int left = Left();
    // A right-justified label keeps its right edge. With left 10 and width 100, a new width of 60
    // gives left 50.
    if (FAlignment == TAlignment::taRightJustify) left += Width() - r.right;
    SetBounds(left, Top(), r.right, r.bottom);
}

void TLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TLabel::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    Invalidate();
}
void TLabel::SetAutoSize(bool Value) {
    if (Value == FAutoSize) return;
    FAutoSize = Value;
    AdjustBounds();
}
void TLabel::SetWordWrap(bool Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    AdjustBounds();
    Invalidate();
}
void TLabel::SetTransparent(bool Value) {
    if (Value == FTransparent) return;
    FTransparent = Value;
    // Dropping csOpaque lets the parent paint under the transparent label.
    if (Value)
        FControlStyle &= ~TControlStyle(csOpaque);
    else
        FControlStyle |= csOpaque;
    Invalidate();
}
void TLabel::SetShowAccelChar(bool Value) {
    if (Value == FShowAccelChar) return;
    FShowAccelChar = Value;
    AdjustBounds();
    Invalidate();
}
void TLabel::SetFocusControl(TWinControl* Value) {
    FFocusControl = Value;
    // Asking for free notification makes Notification clear FFocusControl when that control is
    // destroyed.
    if (Value) Value->FreeNotification(this);
}

void TLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TLabel::CMTextChanged(TMessage& M) {
    TGraphicControl::CMTextChanged(M);
    AdjustBounds();
}

void TLabel::CMFontChanged(TMessage& M) {
    TGraphicControl::CMFontChanged(M);
    AdjustBounds();
}

void TLabel::CMDialogChar(TMessage& M) {
    if (!Visible() || !Enabled() || !FShowAccelChar || !IsAccel(unsigned(M.WParam), GetText())) return;
    // Without a focus control of its own the label names the control made after it.
    TWinControl* target = FFocusControl ? FFocusControl : NextTabStopAfter(this);
    if (target && target->CanFocus()) {
        target->SetFocus();
        // Result 1 tells the caller the accelerator was handled.
        M.Result = 1;
    }
}

// --- TButton --------------------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TPushControl(AOwner) {
    // The face covers the whole control, so nothing is erased under it.
    FControlStyle = csSetCaption | csClickEvents | csDoubleClicks | csOpaque;
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clBtnFace);
}

void TButton::SetDefault(bool Value) {
    if (Value == FDefault) return;
    FDefault = Value;
    Invalidate();
}

// While a button has the focus, only that button acts as the default. When focus is elsewhere, the
// Default flag decides.
bool TButton::IsActiveDefault() const {
    TCustomForm* form = ParentForm();
    TWinControl* active = form ? form->ActiveControl() : nullptr;
    if (auto* focused = dynamic_cast<TButton*>(active)) return focused == this;
    return FDefault;
}

void TButton::Click() {
    // The form's modal result is set before the click handlers run.
    if (TCustomForm* form = ParentForm(); form && FModalResult != mrNone) form->SetModalResult(FModalResult);
    TCustomControl::Click();
}

void TButton::WMLButtonUp(TMessage& M) {
    // The button lets the mouse go before it reports the click, as the system's button does.
    Release();
    TPushControl::WMLButtonUp(M);
}

void TButton::WMGetDlgCode(TMessage& M) {
    // Tells the dialog manager this is a push button, and whether it is currently the default one.
    M.Result = DLGC_BUTTON | (IsActiveDefault() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

void TButton::CMDialogKey(TMessage& M) {
    unsigned key = unsigned(M.WParam);
    // Enter goes to the active default and Escape to a cancel button. Either is ignored while Alt
    // or Ctrl is held, or when the button is hidden or disabled.
    bool mine = (key == VK_RETURN && IsActiveDefault()) || (key == VK_ESCAPE && FCancel);
    if (mine && Visible() && Enabled() && (KeyDataToShiftState(M.LParam) & (ssAlt | ssCtrl)) == 0) {
        Click();
        M.Result = 1;
    }
}

void TPushControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == TMouseButton::mbLeft) {
        // A left press takes the focus and captures the mouse, so the release comes here even
        // outside the control.
        if (CanFocus() && !Focused()) SetFocus();
        FPressed = true;
        SetCapture(Handle());
        LookChanged();
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

bool TPushControl::Release() {
    if (!FPressed) return false;
    FPressed = false;
    if (GetCapture() == Handle()) ReleaseCapture();
    LookChanged();
    return true;
}

void TPushControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Letting go outside the control takes the press back.
    if (Button == TMouseButton::mbLeft && Release() && FPushOnMouseUp && X >= 0 && Y >= 0 && X < Width() &&
        Y < Height())
        Push();
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TPushControl::KeyDown(unsigned& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (Key == VK_SPACE) {
        // Space shows the control pressed; its release pushes it. Losing the focus clears
        // FPressed, so leaving mid-press pushes nothing.
        FPressed = true;
        LookChanged();
    }
}

void TPushControl::KeyUp(unsigned& Key, TShiftState Shift) {
    TCustomControl::KeyUp(Key, Shift);
    if (Key == VK_SPACE && Release()) Push();
}

void TPushControl::CMDialogChar(TMessage& M) {
    // A matching accelerator focuses the control and pushes it at once.
    if (IsAccel(unsigned(M.WParam), GetText()) && CanFocus()) {
        SetFocus();
        Push();
        M.Result = 1;
    }
}

void TPushControl::WMSetFocus(TMessage& M) {
    TCustomControl::WMSetFocus(M);
    LookChanged();
}

void TPushControl::WMKillFocus(TMessage& M) {
    TCustomControl::WMKillFocus(M);
    FPressed = false;
    LookChanged();
}

// Look bits: 1 when pressed, 2 when focused. TButton adds 4 for the default frame.
unsigned TPushControl::Look() { return (FPressed ? 1u : 0u) | (Focused() ? 2u : 0u); }

// RDW_INTERNALPAINT asks for a WM_PAINT without invalidating anything. WMPaint then compares the
// look and repaints only if it changed. Without a handle there is nothing to repaint.
void TPushControl::LookChanged() {
    if (!HandleAllocated()) return;
    FLookCheck = true;
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INTERNALPAINT);
}

void TPushControl::WMPaint(TMessage& M) {
    const unsigned look = Look();
    // std::exchange clears the request flag. If the look differs from the last painted one, the
    // whole client area is invalidated and erased.
    if (std::exchange(FLookCheck, false) && look != FPaintedLook) InvalidateRect(Handle(), nullptr, TRUE);
    // Asked only to look again, and the face is as it was painted.
    if (!GetUpdateRect(Handle(), nullptr, FALSE)) return;
    // The look is recorded only when a paint actually happens, so the next comparison is against
    // what is on screen.
    FPaintedLook = look;
    TCustomControl::WMPaint(M);
}

void TPushControl::CMExit(TMessage& M) {
    TCustomControl::CMExit(M);
    FPressed = false;
}

namespace {
// Which button shows the default frame follows the focus: the default buttons show it while no
// button has the focus. The buttons gaining and losing the focus repaint themselves; the default
// buttons only when the focus moves between a button and another control, so that a dialog's
// answers do not repaint every button.
void InvalidateDefaultButtons(TWinControl* Parent) {
    // Walks the control tree of windowed children, asking only buttons flagged Default to look
    // again.
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        TControl* c = Parent->Controls(i);
        if (auto* b = dynamic_cast<TButton*>(c)) {
            if (b->Default()) b->LookChanged();
        } else if (auto* w = dynamic_cast<TWinControl*>(c)) {
            InvalidateDefaultButtons(w);
        }
    }
}

// The button a button left the focus to (the form's active control is the new one by then); only
// compared, never used.
const TButton* gEnteredFromButton = nullptr;
} // namespace

void TButton::CMEnter(TMessage& M) {
    TCustomControl::CMEnter(M);
    LookChanged();
    // A button whose focus came from another button skips the repaint. From button to button, no
    // default button's frame changes.
    const bool fromButton = gEnteredFromButton == this;
    gEnteredFromButton = nullptr;
    if (TCustomForm* form = ParentForm(); form && !fromButton) InvalidateDefaultButtons(form);
}

void TButton::CMExit(TMessage& M) {
    TPushControl::CMExit(M);
    LookChanged();
    TCustomForm* form = ParentForm();
    if (!form) return;
    // If the focus goes to another button, that button is recorded so its CMEnter skips the
    // repaint. Otherwise the focus leaves the buttons and the default buttons may take the frame
    // back.
    if (auto* next = dynamic_cast<TButton*>(form->ActiveControl()); next && next != this)
        gEnteredFromButton = next;
    else
        InvalidateDefaultButtons(form);
}

void TButton::CMTextChanged(TMessage&) { Invalidate(); }

unsigned TButton::Look() {
    // The default frame shows only while the button's form is the active one; Paint uses the same
    // test.
    const bool framed = IsActiveDefault() && ParentForm() && ParentForm()->Active();
    return TPushControl::Look() | (framed ? 4u : 0u);
}

void TButton::Paint() {
    TCanvas* c = Canvas();
    HDC dc = c->Handle();
    RECT r = ClientRect();
    bool isDefault = IsActiveDefault() && ParentForm() && ParentForm()->Active();
    // A default or focused button gets a one-pixel frame, and its face shrinks inside it.
    if (isDefault || Focused()) {
        HBRUSH black = CreateSolidBrush(ColorToRGB(clWindowFrame));
        win::FrameRect(dc, &r, black);
        DeleteObject(black);
        InflateRect(&r, -1, -1);
    }
    HBRUSH face = CreateSolidBrush(ColorToRGB(Color()));
    win::FillRect(dc, &r, face);
    DeleteObject(face);
    RECT edge = r;
    // Pressed, the edge is a flat shadow line. Raised, two nested frames give the
    // three-dimensional edge.
    if (FPressed) {
        Frame3D(dc, &edge, ColorToRGB(clBtnShadow), ColorToRGB(clBtnShadow), 1);
    } else {
        Frame3D(dc, &edge, ColorToRGB(clBtnHighlight), ColorToRGB(cl3DDkShadow), 1);
        Frame3D(dc, &edge, ColorToRGB(cl3DLight), ColorToRGB(clBtnShadow), 1);
    }
    RECT tr = r;
    // The caption moves one pixel down and right while pressed.
    if (FPressed) OffsetRect(&tr, 1, 1);
    PaintContent(dc, tr);
    if (Focused()) {
        RECT focus = r;
        // The focus rectangle sits 3 pixels inside the face.
        InflateRect(&focus, -3, -3);
        win::DrawFocusRect(dc, &focus);
    }
}

void TButton::PaintContent(HDC dc, TRect tr) {
    std::string text = GetText();
    SelectObject(dc, Font()->Handle());
    SetBkMode(dc, TRANSPARENT);
    // Without DT_NOPREFIX, DrawText underlines the character after '&' and shows "&&" as one
    // ampersand.
    unsigned flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (!Enabled()) {
        RECT shadow = tr;
        OffsetRect(&shadow, 1, 1);
        SetTextColor(dc, ColorToRGB(clBtnHighlight));
        DrawText(dc, text.c_str(), int(text.size()), &shadow, flags);
        SetTextColor(dc, ColorToRGB(clBtnShadow));
    } else {
        SetTextColor(dc, ColorToRGB(Font()->Color()));
    }
    DrawText(dc, text.c_str(), int(text.size()), &tr, flags);
}

namespace {

// The properties a stored form keeps of labels and buttons.
struct TStdCtrlsRegistration {
    TStdCtrlsRegistration() {
        using L = TLabel;
        // A label is stored with the control properties plus its own, with defaults matching a
        // freshly made label.
        RegisterClass<L>(
            "TLabel", "",
            With<L>(ControlProperties<L>(),
                    {
                        EnumProperty<L>("Alignment", &L::Alignment, &L::SetAlignment,
                                        {"taLeftJustify", "taRightJustify", "taCenter"})
                            .WithDefault(int(TAlignment::taLeftJustify)),
                        BooleanProperty<L>("AutoSize", &L::AutoSize, &L::SetAutoSize).WithDefault(1),
                        ComponentProperty<L>("FocusControl", &L::FocusControl, &L::SetFocusControl),
                        BooleanProperty<L>("ShowAccelChar", &L::ShowAccelChar, &L::SetShowAccelChar).WithDefault(1),
                        BooleanProperty<L>("Transparent", &L::Transparent, &L::SetTransparent).WithDefault(0),
                        BooleanProperty<L>("WordWrap", &L::WordWrap, &L::SetWordWrap).WithDefault(0),
                    }));
        using B = TButton;
        // The button's stored defaults (TabStop on, Color clBtnFace, ParentColor off) match what
        // its constructor sets, so unchanged values are not written.
        RegisterClass<B>(
            "TButton", "",
            With<B>(WinControlProperties<B>(),
                    {
                        BooleanProperty<B>("TabStop", &B::TabStop, &B::SetTabStop).WithDefault(1),
                        // A button is drawn in the face colour, not its parent's.
                        ColorProperty<B>("Color", &B::Color, &B::SetColor).WithDefault(clBtnFace),
                        BooleanProperty<B>("ParentColor", &B::ParentColor, &B::SetParentColor).WithDefault(0),
                        BooleanProperty<B>("Cancel", &B::Cancel, &B::SetCancel).WithDefault(0),
                        BooleanProperty<B>("Default", &B::Default, &B::SetDefault).WithDefault(0),
                        IntegerProperty<B>("ModalResult", &B::ModalResult, &B::SetModalResult).WithDefault(0),
                    }));
    }
} stdCtrlsRegistration;

} // namespace

} // namespace vcl
