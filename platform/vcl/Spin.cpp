// Spin buttons with their repeat while held, and the spin edit built on the edit window.
#include "vcl/Spin.h"

#include "vcl/StoredControls.h"

#include "rtl/SysUtils.h"

#include <algorithm>
#include <climits>

namespace vcl {

using namespace win;

namespace {
// Timer id for the repeat while a half is held. The delays are in milliseconds, and SpinWidth is
// the width the spin edit gives its button.
constexpr UINT_PTR RepeatTimer = 1;
constexpr UINT FirstRepeat = 400; // ms before a held button repeats
constexpr UINT NextRepeat = 100;  // ms between repeats
constexpr int SpinWidth = 15;
} // namespace

// --- TSpinButton ----------------------------------------------------------------------------

TSpinButton::TSpinButton(TComponent* AOwner) : TCustomControl(AOwner) {
    // The style is assigned outright, so csOpaque is the only flag set here.
    FControlStyle = csOpaque;
    SetBounds(0, 0, 20, 25);
}

// The top half is Up and the rest is Down. With height 25, half is 12: y 0..11 is Up, 12..24 is
// Down, and anything outside is None.
TSpinButton::TPart TSpinButton::PartAt(int Y) const {
    if (Y < 0 || Y >= Height()) return TPart::None;
    return Y < Height() / 2 ? TPart::Up : TPart::Down;
}

void TSpinButton::Step() {
    if (FPressed == TPart::Up && OnUpClick)
        OnUpClick(this);
    else if (FPressed == TPart::Down && OnDownClick)
        OnDownClick(this);
}

void TSpinButton::Dispatch(TMessage& M) {
    switch (M.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // A click moves the focus to the edit the button serves, so the keyboard keeps working in
        // the edit.
        if (FFocusControl && FFocusControl->CanFocus() && !FFocusControl->Focused()) FFocusControl->SetFocus();
        // A press outside both halves falls through to the base handling.
        FPressed = PartAt(GET_Y_LPARAM(M.LParam));
        if (FPressed == TPart::None) break;
        FInside = true;
        // Capture makes the release, and moves outside the button, come here so the press can end
        // properly.
        SetCapture(Handle());
        Invalidate();
        // The first step happens at once. The timer fires after FirstRepeat and then every
        // NextRepeat.
        SetTimer(Handle(), RepeatTimer, FirstRepeat, nullptr);
        Step();
        M.Result = 0;
        return;
    }
    case WM_MOUSEMOVE:
        if (FPressed != TPart::None) {
            int x = GET_X_LPARAM(M.LParam), y = GET_Y_LPARAM(M.LParam);
            // The pointer counts as inside only over the half that was pressed. Moving onto the
            // other half shows the press raised and pauses stepping.
            bool inside = x >= 0 && x < Width() && PartAt(y) == FPressed;
            if (inside != FInside) {
                FInside = inside;
                Invalidate();
            }
        }
        break;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
        if (FPressed != TPart::None) {
            FPressed = TPart::None;
            KillTimer(Handle(), RepeatTimer);
            // On WM_CAPTURECHANGED the capture is already gone, so it is not released again.
            // Otherwise it is released only if the button still holds it.
            if (M.Msg != WM_CAPTURECHANGED && GetCapture() == Handle()) ReleaseCapture();
            Invalidate();
        }
        break;
    case WM_TIMER:
        if (M.WParam == RepeatTimer) {
            // A tick arriving after the press has ended just stops the timer.
            if (FPressed == TPart::None)
                KillTimer(Handle(), RepeatTimer);
            else {
                // Resetting the timer turns the first, longer delay into the shorter repeat
                // interval.
                SetTimer(Handle(), RepeatTimer, NextRepeat, nullptr);
                // While the pointer is away the timer keeps running without stepping, so returning
                // to the half resumes the repeat.
                if (FInside) Step();
            }
            M.Result = 0;
            return;
        }
        break;
    }
    TCustomControl::Dispatch(M);
}

void TSpinButton::DrawPart(TRect R, bool Up, bool Pressed) {
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(R);
    RECT edge = R;
    if (Pressed) {
        c->Brush()->SetColor(clBtnShadow);
        c->FrameRect(R);
    } else {
        DrawEdge(c->Handle(), &edge, EDGE_RAISED, BF_RECT);
    }
    int shift = Pressed ? 1 : 0;
    // For an even width the centre is moved one pixel left. Width 15 gives cx 7; width 20 gives 10
    // - 1 = 9, so the 5-pixel arrow spans 7..11. A press moves the arrow one pixel down and right.
    int cx = (R.left + R.right) / 2 + shift - (((R.right - R.left) % 2) ? 0 : 1);
    int cy = (R.top + R.bottom) / 2 + shift;
    TColor arrow = Enabled() ? clBtnText : clGrayText;
    c->Brush()->SetColor(arrow);
    c->Pen()->SetColor(arrow);
    if (Up)
        c->Polygon({Point(cx - 2, cy + 1), Point(cx + 2, cy + 1), Point(cx, cy - 1)});
    else
        c->Polygon({Point(cx - 2, cy - 1), Point(cx + 2, cy - 1), Point(cx, cy + 1)});
}

void TSpinButton::Paint() {
    int half = Height() / 2;
    // A half looks pressed only while it is held and the pointer is over it.
    bool down = FInside;
    DrawPart(Rect(0, 0, Width(), half), true, down && FPressed == TPart::Up);
    DrawPart(Rect(0, half, Width(), Height()), false, down && FPressed == TPart::Down);
}

// --- TSpinEdit ------------------------------------------------------------------------------

TSpinEdit::TSpinEdit(TComponent* AOwner) : TCustomEdit(AOwner), FButton(new TSpinButton(nullptr)) {
    // The button has no owner; it is parented to the edit and sends the focus to it when clicked.
    FButton->SetParent(this);
    FButton->SetFocusControl(this);
    FButton->OnUpClick = [this](TObject*) { UpClick(); };
    FButton->OnDownClick = [this](TObject*) { DownClick(); };
    // The right space keeps the text clear of the button placed along the right edge.
    SetRightSpace(SpinWidth);
    SetBuffer("0", false);
    PlaceButton();
}

void TSpinEdit::CreateParams(TCreateParams& Params) {
    TCustomEdit::CreateParams(Params);
    // Clipping children keeps the edit's own painting off the button.
    Params.Style |= WS_CLIPCHILDREN;
}

int TSpinEdit::CheckValue(long long Value) const {
    // Bounds apply only when MaxValue differs from MinValue, so equal bounds (both 0 by default)
    // mean no limit. With min 1 and max 10, 15 becomes 10. The second clamp fits the wider sum
    // back into int, so INT_MAX + 1 stays INT_MAX.
    if (FMaxValue != FMinValue) Value = std::clamp<long long>(Value, FMinValue, FMaxValue);
    return int(std::clamp<long long>(Value, INT_MIN, INT_MAX));
}

int TSpinEdit::Value() {
    int v = 0;
    // Text that is not a number, such as empty text or a lone sign, reads as MinValue.
    return rtl::TryStrToInt(Text(), v) ? v : FMinValue;
}

void TSpinEdit::SetValue(int Value) { SetText(rtl::IntToStr(CheckValue(Value))); }

void TSpinEdit::UpClick() {
    // A read-only edit beeps instead of changing its value; DownClick does the same.
    if (ReadOnly())
        MessageBeep(0);
    else
        SetValue(CheckValue((long long)Value() + FIncrement));
}

void TSpinEdit::DownClick() {
    if (ReadOnly())
        MessageBeep(0);
    else
        SetValue(CheckValue((long long)Value() - FIncrement));
}

void TSpinEdit::KeyDown(unsigned& Key, TShiftState Shift) {
    if (Key == VK_UP || Key == VK_DOWN) {
        // The arrow keys go to TWinControl::KeyDown, bypassing TCustomEdit's handling. Key is
        // checked again after that call, and set to 0 so the key counts as handled.
        TWinControl::KeyDown(Key, Shift);
        if (Key == VK_UP)
            UpClick();
        else if (Key == VK_DOWN)
            DownClick();
        Key = 0;
        return;
    }
    TCustomEdit::KeyDown(Key, Shift);
}

void TSpinEdit::KeyPress(char& Key) {
    unsigned char k = static_cast<unsigned char>(Key);
    // Digits, signs and control characters pass; Enter is rejected. The signs are accepted
    // anywhere, and CMExit puts the text right later.
    bool valid = (Key >= '0' && Key <= '9') || Key == '+' || Key == '-' || (k < 32 && Key != '\r');
    if (!valid) {
        Key = 0;
        MessageBeep(0);
        return;
    }
    TCustomEdit::KeyPress(Key);
}

void TSpinEdit::CMExit(TMessage& M) {
    TCustomEdit::CMExit(M);
    // What the box shows when left is its value within the bounds: a number out of them, a
    // sign alone or nothing at all is put right.
    std::string shown = rtl::IntToStr(CheckValue(Value()));
    // The text is replaced only when it differs, so a value already in its normal form is left as
    // typed.
    if (Text() != shown) SetText(shown);
}

void TSpinEdit::PlaceButton() {
    TRect r = ClientRect();
    // The button fills the client height at the right edge. Its left is kept at 0 or more when the
    // edit is narrower than SpinWidth.
    FButton->SetBounds(std::max(0, int(r.right) - SpinWidth), 0, SpinWidth, r.bottom);
}

void TSpinEdit::WMSize(TMessage& M) {
    TCustomEdit::WMSize(M);
    PlaceButton();
}

namespace {

// The properties stored forms keep of spin edits: the bounds before the value they bound.
struct TSpinEditRegistration {
    TSpinEditRegistration() {
        using S = TSpinEdit;
        RegisterClass<S>("TSpinEdit", "",
                         With<S>(TextControlProperties<S>(),
                                 {
                                     IntegerProperty<S>("Increment", &S::Increment, &S::SetIncrement).WithDefault(1),
                                     IntegerProperty<S>("MaxLength", &S::MaxLength, &S::SetMaxLength).WithDefault(0),
                                     IntegerProperty<S>("MaxValue", &S::MaxValue, &S::SetMaxValue).WithDefault(0),
                                     IntegerProperty<S>("MinValue", &S::MinValue, &S::SetMinValue).WithDefault(0),
                                     BooleanProperty<S>("ReadOnly", &S::ReadOnly, &S::SetReadOnly).WithDefault(0),
                                     IntegerProperty<S>("Value", &S::Value, &S::SetValue),
                                 }));
    }
} spinEditRegistration;

} // namespace

} // namespace vcl
