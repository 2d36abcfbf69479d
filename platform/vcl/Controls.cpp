// Controls over the window system: the tree, handles, dispatch, focus, Tab order, alignment.
#include "vcl/Controls.h"

#include "vcl/Forms.h"
#include "vcl/Menus.h"

#include "rtl/Modules.h"
#include "rtl/ScopeGuards.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace vcl {

using namespace win;

namespace {
// A place or size read from a stored value is kept to what the window system carries, so that
// adding a place and a size cannot overflow.
int Coord(int v) { return std::clamp(v, -32768, 32767); }
// Coord and Extent keep values inside the window system's range, and sizes are never negative.
// Extent(-5) gives 0, and Coord(40000) and Extent(40000) both give 32767. A place plus a size
// therefore stays between -32768 and 65534, well inside an int.
int Extent(int v) { return std::clamp(v, 0, 32767); }
} // namespace

namespace {

// The windows this copy of the class library made, and the control being created right now.
std::unordered_map<HWND, TWinControl*>& Windows() {
    // The map is built on first use. CreateWindowHandle and CALLBACK_WndProc add entries, and
    // DestroyWindowHandle and WMNCDestroy remove them. FromHandle returns null for any window that
    // is not in it.
    static std::unordered_map<HWND, TWinControl*> map;
    return map;
}
// CreateWindowHandle sets this only while CreateWindowEx runs, so that the callback can bind
// messages that arrive before the handle is returned. The previous value is kept and restored
// afterwards, so a window made inside another window's creation does not lose the outer control.
TWinControl* CreationControl = nullptr;
// A graphic control that holds the mouse between a button's down and up.
TControl* CaptureControl = nullptr;

// The key flags in a mouse message's WParam carry no Alt bit, so Alt is read from the live key
// state. GetKeyState is negative while a key is held down.
TShiftState MouseShift(WPARAM keys) {
    TShiftState s = 0;
    if (keys & MK_SHIFT) s |= ssShift;
    if (keys & MK_CONTROL) s |= ssCtrl;
    if (keys & MK_LBUTTON) s |= ssLeft;
    if (keys & MK_RBUTTON) s |= ssRight;
    if (keys & MK_MBUTTON) s |= ssMiddle;
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    return s;
}

// This covers the button, move and wheel messages in the system's mouse range, and only those.
bool IsMouseMessage(unsigned msg) { return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST; }

} // namespace

HINSTANCE ModuleInstance() {
    // The module instance is read once, on the first call, and the same value is returned after
    // that. Window classes are registered against it.
    static HINSTANCE instance = reinterpret_cast<HINSTANCE>(rtl::HInstance());
    return instance;
}

// Bit 29 of keyboard message data is the context code, which the system sets when Alt is held.
// Shift and Ctrl are never in that data, so they always come from the live key state.
TShiftState KeyDataToShiftState(LPARAM KeyData) {
    TShiftState s = 0;
    if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
    if ((KeyData & 0x20000000) || GetKeyState(VK_MENU) < 0) s |= ssAlt;
    return s;
}

// Key data of 0 has no context bit, so only the live state of Shift, Ctrl and Alt counts.
TShiftState KeyboardStateToShiftState() { return KeyDataToShiftState(0); }

TWinControl* FindControl(HWND Wnd) { return TWinControl::FromHandle(Wnd); }

// The window under the screen point is found first. Inside it, a graphic child is looked up in
// that window's client coordinates. When no graphic child is there, the window's own control is
// returned. The result is null when the window does not belong to this library.
TControl* FindDragTarget(TPoint Pos, bool AllowDisabled) {
    HWND wnd = WindowFromPoint(Pos);
    TWinControl* ctl = FindControl(wnd);
    if (!ctl) return nullptr;
    TControl* inner = ctl->ControlAtPos(ctl->ScreenToClient(Pos), AllowDisabled);
    return inner ? inner : ctl;
}

// --- TControl -------------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
    // Every change to the owned font reaches FontChanged. The font lives in a unique_ptr that is
    // freed with the control, so the captured this is never used after the control is gone.
    FFont->OnChange = [this](TObject* s) { FontChanged(s); };
}

// The capture is cleared so that WndProc never routes mouse input to a freed control. Leaving the
// parent removes this control from the parent's control list.
TControl::~TControl() {
    Destroying();
    if (CaptureControl == this) CaptureControl = nullptr;
    if (FParent) FParent->RemoveControl(this);
}

// Only a direct self-parent is rejected. After the control is inserted, the four parent-changed
// messages let it take on the new parent's font, color, hint and 3D setting wherever the matching
// Parent flag is set.
void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent) return;
    if (AParent == this) throw rtl::EInvalidOperation("A control cannot have itself as its parent");
    if (FParent) FParent->RemoveControl(this);
    if (AParent) {
        AParent->InsertControl(this);
        Perform(CM_PARENTCOLORCHANGED, 0, 0);
        Perform(CM_PARENTFONTCHANGED, 0, 0);
        Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        Perform(CM_PARENTCTL3DCHANGED, 0, 0);
    }
}

// Values are clamped before they are compared, so SetBounds(10,10,-20,50) stores a width of 0. The
// parent is invalidated before the fields change, which repaints the old area. Invalidate then
// covers the new area, and RequestAlign lets the parent place its aligned children again.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    ALeft = Coord(ALeft);
    ATop = Coord(ATop);
    AWidth = Extent(AWidth);
    AHeight = Extent(AHeight);
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    if (FParent && Visible()) FParent->Invalidate();
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    Invalidate();
    RequestAlign();
}

// A graphic control has no frame, so its client area is its whole size, measured from (0,0).
TRect TControl::ClientRect() { return Rect(0, 0, FWidth, FHeight); }

// With no frame, the client size and the bounds size are the same.
void TControl::SetClientSize(int AWidth, int AHeight) { SetBounds(FLeft, FTop, AWidth, AHeight); }

// A windowed control that has a handle asks the system where its client area starts. Any other
// control adds its left and top to its parent's origin. For example, a parent origin of (100,50)
// and a control at (10,20) give (110,70). A control with no parent returns its own left and top.
TPoint TControl::ClientOrigin() {
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated()) {
        POINT p{0, 0};
        win::ClientToScreen(w->Handle(), &p);
        return p;
    }
    if (!FParent) return Point(FLeft, FTop);
    TPoint o = FParent->ClientOrigin();
    return Point(o.x + FLeft, o.y + FTop);
}

// The origin is added here, and ScreenToClient subtracts the same origin, so each undoes the
// other.
TPoint TControl::ClientToScreen(TPoint P) {
    TPoint o = ClientOrigin();
    return Point(P.x + o.x, P.y + o.y);
}

TPoint TControl::ScreenToClient(TPoint P) {
    TPoint o = ClientOrigin();
    return Point(P.x - o.x, P.y - o.y);
}

void TControl::SetAlign(TAlign Value) {
    if (Value == FAlign) return;
    FAlign = Value;
    RequestAlign();
}

// Nothing is aligned while loading. Loaded calls this again once the stored values are in place.
void TControl::RequestAlign() {
    if (FParent && !IsLoading()) FParent->AlignAll(this);
}

// CM_VISIBLECHANGED carries the new value in WParam. AlignControls skips hidden controls, so
// showing or hiding an aligned control makes its siblings move.
void TControl::SetVisible(bool Value) {
    if (Value == FVisible) return;
    VisibleChanging();
    FVisible = Value;
    Perform(CM_VISIBLECHANGED, Value, 0);
    if (FAlign != TAlign::alNone) RequestAlign();
}

// The parent's ShowControl passes the request up the chain before this control becomes visible
// itself.
void TControl::Show() {
    if (FParent) FParent->ShowControl(this);
    SetVisible(true);
}

void TControl::Hide() { SetVisible(false); }

// A graphic control is showing only when it and every windowed parent above it are showing.
// TWinControl uses its own FShowing flag instead.
bool TControl::Showing() const { return FVisible && FParent && FParent->Showing(); }

void TControl::CMVisibleChanged(TMessage&) {
    if (FParent) FParent->Invalidate();
}

void TControl::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

std::string TControl::GetText() { return FText; }
void TControl::SetTextValue(const std::string& Value) { FText = Value; }

// The comparison uses GetText, which for a windowed control with a handle reads the live window
// text. CM_TEXTCHANGED is sent only when the text really changes.
void TControl::SetText(const std::string& Value) {
    if (GetText() == Value) return;
    SetTextValue(Value);
    Perform(CM_TEXTCHANGED, 0, 0);
}

// follow is worked out before the rename, because afterwards Name() returns the new name. For
// example, a button named Button1 whose caption is Button1, renamed to OK, gets the caption OK. A
// caption that was edited by hand stays as it is.
void TControl::SetNameValue(const std::string& Value) {
    // A control whose caption still shows its old name follows the new one, as when designed.
    bool follow = (FControlStyle & csSetCaption) && GetText() == Name() && !IsLoading();
    TComponent::SetNameValue(Value);
    if (follow) SetText(Value);
}

void TControl::SetName(const std::string& Value) { TComponent::SetName(Value); }

// Only windowed controls can hold other controls, so any other component given here is ignored.
void TControl::SetParentComponent(TComponent* Value) {
    if (auto* parent = dynamic_cast<TWinControl*>(Value)) SetParent(parent);
}

// CMParentFontChanged sets FChangingFont while it copies the parent's font. Any other change to
// the font means the control now has a font of its own, so it stops following its parent.
void TControl::FontChanged(TObject*) {
    if (!FChangingFont) FParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value) {
    if (Value == FParentFont) return;
    FParentFont = Value;
    if (Value) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

// Setting the same color still goes through while the control follows its parent. An explicit set
// therefore always detaches the control from the parent's color.
void TControl::SetColor(TColor Value) {
    if (Value == FColor && !FParentColor) return;
    FColor = Value;
    FParentColor = false;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value) {
    if (Value == FParentColor) return;
    FParentColor = Value;
    if (Value) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

// FParentCtl3D is cleared even when the value does not change. An explicit set always ends
// inheritance.
void TControl::SetCtl3D(bool Value) {
    FParentCtl3D = false;
    if (Value == FCtl3D) return;
    FCtl3D = Value;
    Perform(CM_CTL3DCHANGED, 0, 0);
}

void TControl::SetParentCtl3D(bool Value) {
    if (Value == FParentCtl3D) return;
    FParentCtl3D = Value;
    if (Value) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

// Like SetCtl3D, an explicit set ends inheritance of the hint setting, even when the value stays
// the same.
void TControl::SetShowHint(bool Value) {
    FParentShowHint = false;
    if (Value == FShowHint) return;
    FShowHint = Value;
    Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool Value) {
    if (Value == FParentShowHint) return;
    FParentShowHint = Value;
    if (Value) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor Value) {
    if (Value == FCursor) return;
    FCursor = Value;
    Perform(CM_CURSORCHANGED, 0, 0);
}

// FreeNotification makes the menu call Notification when it is destroyed, which clears FPopupMenu
// so no dangling pointer is kept.
void TControl::SetPopupMenu(TComponent* Value) {
    FPopupMenu = Value;
    if (Value) Value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

// The parent may have been assigned while loading, when inherited values were not taken. They are
// taken now, and the alignment that was put off while loading runs here.
void TControl::Loaded() {
    TComponent::Loaded();
    if (FParent) {
        Perform(CM_PARENTFONTCHANGED, 0, 0);
        Perform(CM_PARENTCOLORCHANGED, 0, 0);
    }
    RequestAlign();
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }
void TControl::CMFontChanged(TMessage&) { Invalidate(); }
void TControl::CMColorChanged(TMessage&) { Invalidate(); }
void TControl::CMTextChanged(TMessage&) { Invalidate(); }

// Assign fires the font's OnChange, which calls FontChanged. FChangingFont keeps that call from
// clearing FParentFont.
void TControl::CMParentFontChanged(TMessage&) {
    if (!FParentFont || !FParent) return;
    FChangingFont = true;
    FFont->Assign(FParent->Font());
    FChangingFont = false;
}

// CM_COLORCHANGED is sent only on a real change, so children are not repainted or notified for
// nothing.
void TControl::CMParentColorChanged(TMessage&) {
    if (!FParentColor || !FParent) return;
    if (FColor != FParent->Color()) {
        FColor = FParent->Color();
        Perform(CM_COLORCHANGED, 0, 0);
    }
    FParentColor = true;
}

void TControl::CMParentCtl3DChanged(TMessage&) {
    if (!FParentCtl3D || !FParent) return;
    if (FCtl3D != FParent->Ctl3D()) {
        FCtl3D = FParent->Ctl3D();
        Perform(CM_CTL3DCHANGED, 0, 0);
    }
    FParentCtl3D = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
    if (!FParentShowHint || !FParent) return;
    if (FShowHint != FParent->ShowHint()) {
        FShowHint = FParent->ShowHint();
        Perform(CM_SHOWHINTCHANGED, 0, 0);
    }
    FParentShowHint = true;
}

// Perform runs the message at once through WndProc, so overrides in derived classes see it. It
// returns the message's Result, which starts at 0.
LRESULT TControl::Perform(unsigned Msg, WPARAM WParam, LPARAM LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    WndProc(m);
    return m.Result;
}

// The application's hint handling sees each mouse message before the control handles it.
void TControl::WndProc(TMessage& Message) {
    if (IsMouseMessage(Message.Msg) || Message.Msg == WM_MOUSEMOVE) {
        if (Application) Application->HintMouseMessage(this, Message);
    }
    Dispatch(Message);
}

void TControl::Dispatch(TMessage& M) {
    switch (M.Msg) {
    case WM_LBUTTONDOWN: WMLButtonDown(M); return;
    case WM_LBUTTONUP: WMLButtonUp(M); return;
    case WM_RBUTTONDOWN: WMRButtonDown(M); return;
    case WM_RBUTTONUP: WMRButtonUp(M); return;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(M); return;
    case WM_MOUSEMOVE: WMMouseMove(M); return;
    case WM_CANCELMODE:
        // As the system's buttons do, a cancelled press does not click when the button goes up.
        FControlState &= ~TControlState(csClicked | csLButtonDown);
        DefaultHandler(M);
        return;
    case CM_ENABLEDCHANGED: CMEnabledChanged(M); return;
    case CM_FONTCHANGED: CMFontChanged(M); return;
    case CM_COLORCHANGED: CMColorChanged(M); return;
    case CM_TEXTCHANGED: CMTextChanged(M); return;
    case CM_CTL3DCHANGED: CMCtl3DChanged(M); return;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(M); return;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(M); return;
    case CM_PARENTCTL3DCHANGED: CMParentCtl3DChanged(M); return;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(M); return;
    case CM_SHOWHINTCHANGED: CMShowHintChanged(M); return;
    case CM_SYSCOLORCHANGE: CMSysColorChange(M); return;
    case CM_VISIBLECHANGED: CMVisibleChanged(M); return;
    case CM_HITTEST: CMHitTest(M); return;
    case CM_DIALOGCHAR: CMDialogChar(M); return;
    case CM_BUTTONPRESSED: CMButtonPressed(M); return;
    case CM_CURSORCHANGED: CMCursorChanged(M); return;
    // Answering 1 lets other code tell this library's controls apart from foreign windows. A
    // window that does not handle this message normally leaves the result at 0.
    case CM_ISVCLCONTROL: M.Result = 1; return;
    // WParam is the buffer size and LParam points to the buffer. The result is the name's length
    // plus one for the terminator, whatever the buffer size was, so Edit1 gives 6.
    case CM_GETCOMPONENTNAME: {
        const std::string& name = Name();
        CopyToBuffer(name, reinterpret_cast<char*>(M.LParam), std::size_t(M.WParam));
        M.Result = LRESULT(name.size() + 1);
        return;
    }
    default: DefaultHandler(M);
    }
}

// Without a window, only the text length is answered. For every other message the result stays as
// it was.
void TControl::DefaultHandler(TMessage& Message) {
    if (Message.Msg == WM_GETTEXTLENGTH) Message.Result = LRESULT(FText.size());
}

// A graphic control has no window, so it captures its parent's window. It also records itself in
// CaptureControl, so that the parent's WndProc sends it every mouse message, even outside its
// bounds, until the button goes up.
void TControl::WMLButtonDown(TMessage& M) {
    if (FControlStyle & csCaptureMouse) {
        if (FParent && !dynamic_cast<TWinControl*>(this)) {
            CaptureControl = this;
            if (FParent->HandleAllocated()) SetCapture(FParent->Handle());
        }
    }
    if (FControlStyle & csClickEvents) FControlState |= csClicked;
    FControlState |= csLButtonDown;
    MouseDown(TMouseButton::mbLeft, MouseShift(M.WParam), GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
}

// Both flags are cleared before any handler runs, so a handler that throws cannot leave a pending
// click. A click needs the release to fall inside the control's own bounds. With a width of 75, a
// release at x=80 calls MouseUp but not Click.
void TControl::WMLButtonUp(TMessage& M) {
    int x = GET_X_LPARAM(M.LParam), y = GET_Y_LPARAM(M.LParam);
    bool clicked = FControlState & csClicked;
    FControlState &= ~TControlState(csClicked | csLButtonDown);
    if (CaptureControl == this) {
        CaptureControl = nullptr;
        ReleaseCapture();
    }
    if (clicked && x >= 0 && y >= 0 && x < FWidth && y < FHeight) Click();
    MouseUp(TMouseButton::mbLeft, MouseShift(M.WParam), x, y);
}

void TControl::WMRButtonDown(TMessage& M) {
    MouseDown(TMouseButton::mbRight, MouseShift(M.WParam), GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
}

// When a popup menu is shown, it takes the release, and MouseUp is not called.
void TControl::WMRButtonUp(TMessage& M) {
    if (AutoPopupMenu(this, GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam))) {
        M.Result = 1;
        return;
    }
    MouseUp(TMouseButton::mbRight, MouseShift(M.WParam), GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
}

// The system sends this message in place of the second button-down. MouseDown therefore still
// runs, marked with ssDouble.
void TControl::WMLButtonDblClk(TMessage& M) {
    if (FControlStyle & csDoubleClicks) DblClick();
    MouseDown(TMouseButton::mbLeft, MouseShift(M.WParam) | ssDouble, GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
}

void TControl::WMMouseMove(TMessage& M) {
    MouseMove(MouseShift(M.WParam), GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}
void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

// The control's bounds in the parent's client coordinates are invalidated in the parent's window.
// Nothing happens while the parent has no handle or the control is hidden.
void TControl::Invalidate() {
    if (FParent && FParent->HandleAllocated() && FVisible) {
        TRect r = BoundsRect();
        InvalidateRect(FParent->Handle(), &r, TRUE);
    }
}

// A graphic control paints inside its parent's window, so updating means updating the parent.
void TControl::Update() {
    if (FParent) FParent->Update();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

// The end of the parent's list is topmost. ControlAtPos searches from the end and PaintControls
// paints in list order, so the last control is painted last and hit first. A windowed control is
// also moved up in the system's z-order.
void TControl::BringToFront() {
    if (!FParent) return;
    auto& list = FParent->FControls;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.push_back(this);
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
        SetWindowPos(w->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Invalidate();
}

// This mirrors BringToFront: the control moves to the front of the list, which is painted first
// and hit last.
void TControl::SendToBack() {
    if (!FParent) return;
    auto& list = FParent->FControls;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.insert(list.begin(), this);
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
        SetWindowPos(w->Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Invalidate();
}

// The walk goes to the root of the parent chain. The result is null when the root is not a form.
TCustomForm* TControl::ParentForm() const {
    const TControl* c = this;
    while (c->FParent) c = c->FParent;
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

// --- TWinControl ----------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

// Each child is detached before it is deleted, so the child's own destructor finds no parent and
// does not call back into this list. Components are freed next, and the window goes last.
TWinControl::~TWinControl() {
    Destroying();
    // Leaves the parent while it is still a windowed control, so the parent's Tab list lets go.
    if (FParent) FParent->RemoveControl(this);
    // Children go first, while this is still a windowed control they can leave.
    while (!FControls.empty()) {
        TControl* c = FControls.back();
        RemoveControl(c);
        delete c;
    }
    DestroyComponents();
    DestroyHandle();
}

// Windows that this library did not make give null.
TWinControl* TWinControl::FromHandle(HWND Wnd) {
    auto it = Windows().find(Wnd);
    return it == Windows().end() ? nullptr : it->second;
}

// Reading the handle can create the window, and every parent window above it.
HWND TWinControl::Handle() {
    HandleNeeded();
    return FHandle;
}

// Parents are created first, because CreateParams asks the parent for the window to create this
// one inside.
void TWinControl::HandleNeeded() {
    if (FHandle) return;
    if (FParent) FParent->HandleNeeded();
    CreateHandle();
}

// With a parent control, the host window is only stored. Without one, a new host makes an existing
// window be created again inside that host.
void TWinControl::SetParentWindow(HWND Value) {
    if (FParent || Value == FParentWindow) {
        FParentWindow = Value;
        return;
    }
    FParentWindow = Value;
    if (HandleAllocated()) RecreateWnd();
}

// All creation settings come from the control's current state. Asking for the parent's Handle may
// create the parent's window. Each class registers a window class under its own ClassName.
// CS_DBLCLKS is needed for the system to send WM_LBUTTONDBLCLK at all.
void TWinControl::CreateParams(TCreateParams& Params) {
    Params.Caption = FText;
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (FControlStyle & csAcceptsControls) Params.Style |= WS_CLIPCHILDREN;
    if (!Enabled()) Params.Style |= WS_DISABLED;
    if (FTabStop) Params.Style |= WS_TABSTOP;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    Params.WndParent = FParent ? FParent->Handle() : FParentWindow;
    Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    Params.WindowClass.lpfnWndProc = &TWinControl::CALLBACK_WndProc;
    Params.WindowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    Params.WindowClass.hInstance = ModuleInstance();
    Params.WinClassName = ClassName();
}

// A class already registered by this module is reused. A class of the same name from another
// module does not count, so this module registers its own.
void TWinControl::RegisterWindowClass(TCreateParams& Params) {
    WNDCLASS existing;
    if (GetClassInfo(Params.WindowClass.hInstance, Params.WinClassName.c_str(), &existing) &&
        existing.hInstance == Params.WindowClass.hInstance)
        return;
    Params.WindowClass.lpszClassName = Params.WinClassName.c_str();
    if (!RegisterClass(&Params.WindowClass))
        throw EOutOfResources("Cannot register the window class " + Params.WinClassName);
}

// A child window with no parent window cannot be made, so this fails before a class is registered.
void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    if ((params.Style & WS_CHILD) && !params.WndParent)
        throw rtl::EInvalidOperation("Control '" + Name() + "' has no parent window");
    RegisterWindowClass(params);
    CreateWindowHandle(params);
    if (!FHandle) throw EOutOfResources("Error creating window");
}

// The scope guard restores the outer creation control even when CreateWindowEx throws. If the
// callback already bound FHandle on an early message, the returned handle is not stored again.
// Otherwise it is bound here.
void TWinControl::CreateWindowHandle(const TCreateParams& P) {
    TWinControl* outer = CreationControl;
    CreationControl = this;
    HWND made = nullptr;
    {
        rtl::TScopeExit restore([outer] { CreationControl = outer; });
        made = CreateWindowEx(P.ExStyle, P.WinClassName.c_str(), P.Caption.c_str(), P.Style, P.X, P.Y, P.Width,
                              P.Height, P.WndParent, nullptr, P.WindowClass.hInstance, P.Param);
    }
    if (made && !FHandle) {
        FHandle = made;
        Windows()[made] = this;
    }
}

// csCreating is set while the window is made and is cleared even if that fails.
void TWinControl::CreateHandle() {
    if (FHandle) return;
    FControlState |= csCreating;
    {
        rtl::TScopeExit created([this] { FControlState &= ~TControlState(csCreating); });
        CreateWnd();
    }
    // A child made later than its siblings still lies where the control list has it.
    if (FParent) {
        HWND above = HWND_TOP;
        auto& list = FParent->FControls;
        auto self = std::find(list.begin(), list.end(), this);
        // Controls later in the list sit above this one. The window is placed behind the first
        // later sibling that has a window. For example, in list A, B, C, where only C has a
        // window, B goes behind C. When no later sibling has a window, B goes to the top.
        for (auto it = self == list.end() ? list.end() : self + 1; it != list.end(); ++it)
            if (auto* w = dynamic_cast<TWinControl*>(*it); w && w->FHandle) {
                above = w->FHandle;
                break;
            }
        if (above == HWND_TOP)
            SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        else
            SetWindowPos(FHandle, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // The bounds the system actually gave are read back. Child windows that already exist are then
    // moved into the new window.
    UpdateBounds();
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->HandleAllocated()) win::SetParent(w->FHandle, FHandle);
}

// The window text is saved first, so GetText and a later creation still have the caption.
void TWinControl::DestroyWnd() {
    FText = GetWindowText(FHandle);
    DestroyWindowHandle();
}

// Every canvas that holds a DC releases it first, not only this control's canvas. The local h lets
// the map entry be erased even if WM_NCDESTROY already cleared FHandle during DestroyWindow.
void TWinControl::DestroyWindowHandle() {
    HWND h = FHandle;
    if (!h) return;
    FreeDeviceContexts();
    FControlState |= csDestroyingHandle;
    DestroyWindow(h);
    FControlState &= ~TControlState(csDestroyingHandle);
    Windows().erase(h);
    FHandle = nullptr;
}

// Child windows are destroyed depth-first, before this one. Clearing FShowing makes the next
// UpdateShowing see a change and show the window again.
void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
    DestroyWnd();
    FShowing = false;
}

// Focus is noted before the window goes. UpdateShowing makes the window again when the control
// should be showing, and focus is given back when it can still be taken.
void TWinControl::RecreateWnd() {
    if (!FHandle) return;
    bool wasFocused = Focused();
    DestroyHandle();
    UpdateShowing();
    if (!FHandle && FShowing) HandleNeeded();
    if (wasFocused && CanFocus()) SetFocus();
}

// GetWindowRect gives screen coordinates. For a child window they are turned into the parent's
// client coordinates. For example, a screen rect from (110,70) to (210,100) with a parent client
// origin of (100,50) gives left 10, top 20, width 100 and height 30. These values are not clamped.
void TWinControl::UpdateBounds() {
    if (!FHandle) return;
    RECT r;
    GetWindowRect(FHandle, &r);
    if (FParent || (GetWindowLong(FHandle, GWL_STYLE) & WS_CHILD)) {
        HWND parent = win::GetParent(FHandle);
        POINT tl{r.left, r.top};
        win::ScreenToClient(parent, &tl);
        r = RECT{tl.x, tl.y, tl.x + (r.right - r.left), tl.y + (r.bottom - r.top)};
    }
    bool sized = r.right - r.left != FWidth || r.bottom - r.top != FHeight;
    bool moved = r.left != FLeft || r.top != FTop;
    if (!sized && !moved) return;
    FLeft = r.left;
    FTop = r.top;
    FWidth = r.right - r.left;
    FHeight = r.bottom - r.top;
    if (FParent && Align() != TAlign::alNone) RequestAlign();
}

// When a window exists, the system moves it, and the bounds it accepted are read back. WM_SIZE
// then realigns the children. Without a window no WM_SIZE comes, so a change in size realigns the
// children here.
void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    ALeft = Coord(ALeft);
    ATop = Coord(ATop);
    AWidth = Extent(AWidth);
    AHeight = Extent(AHeight);
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    bool sized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (FHandle) {
        SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        UpdateBounds(); // the window may have refused (tracking limits)
    } else if (sized) {
        Realign();
    }
    RequestAlign();
}

// Without a window, the whole bounds are returned.
TRect TWinControl::ClientRect() {
    // The client area needs the window's frame, as the window system measures it.
    if (!FHandle && (FParent || dynamic_cast<TCustomForm*>(this)) && !IsDestroying()) HandleNeeded();
    if (FHandle) {
        RECT r;
        GetClientRect(FHandle, &r);
        return r;
    }
    return TControl::ClientRect();
}

// The frame is the difference between the bounds and the client area. With a width of 300 and a
// client width of 284, the frame is 16, so asking for a client width of 400 sets the width to 416.
void TWinControl::SetClientSize(int AWidth, int AHeight) {
    TRect client = ClientRect();
    SetBounds(FLeft, FTop, FWidth - client.right + AWidth, FHeight - client.bottom + AHeight);
}

bool TWinControl::Showing() const { return FShowing; }

// The window is made before CM_SHOWINGCHANGED is sent, so the handler has a handle to show. If the
// handler throws, the guard sets FShowing back, so the next call tries again. Every windowed child
// is updated from a copy of the list, because handlers may change the list.
void TWinControl::UpdateShowing() {
    bool showing = Visible() && (FParent ? FParent->FShowing : true);
    // A top-level control shows only when asked; children follow their parent.
    if (!FParent && !dynamic_cast<TCustomForm*>(this)) showing = Visible() && FParentWindow;
    if (showing) HandleNeeded();
    if (showing != FShowing) {
        FShowing = showing;
        rtl::TScopeExit undo([this, showing] { FShowing = !showing; });
        Perform(CM_SHOWINGCHANGED, 0, 0);
        undo.Dismiss();
    }
    std::vector<TControl*> children = FControls;
    for (TControl* c : children)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->UpdateShowing();
}

// SW_SHOWNOACTIVATE shows the window without taking activation from the active window.
void TWinControl::CMShowingChanged(TMessage&) {
    if (!FHandle) return;
    ShowWindow(FHandle, FShowing ? SW_SHOWNOACTIVATE : SW_HIDE);
}

// A hidden control gives up the focus in its form. UpdateShowing runs only for a control that has
// a parent, is a form, or is hosted in another window.
void TWinControl::CMVisibleChanged(TMessage& M) {
    TControl::CMVisibleChanged(M);
    if (!Visible() && FParent) {
        if (TCustomForm* form = ParentForm()) form->DefocusControl(this, false);
    }
    if (FParent || dynamic_cast<TCustomForm*>(this) || FParentWindow) UpdateShowing();
}

// A new control goes to the end of both lists, which puts it on top and last in Tab order. Its
// window moves into this one when both windows exist. The message's WParam is the control and
// LParam is TRUE for an insert. An aligned control is placed as the one being added.
void TWinControl::InsertControl(TControl* AControl) {
    AControl->FParent = this;
    FControls.push_back(AControl);
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        FTabList.push_back(w);
        if (FHandle && w->FHandle) win::SetParent(w->FHandle, FHandle);
        w->UpdateShowing();
    } else {
        AControl->Invalidate();
    }
    Perform(CM_CONTROLLISTCHANGE, WPARAM(AControl), TRUE);
    if (AControl->Align() != TAlign::alNone) AlignAll(AControl);
}

// A control that is not a child here is ignored. Focus leaves before the window is destroyed.
// Invalidate runs while FParent is still set, because a graphic control needs it to find the area
// to repaint. While this control is being destroyed, the notification and the realign are skipped.
void TWinControl::RemoveControl(TControl* AControl) {
    if (AControl->FParent != this) return;
    if (TCustomForm* form = ParentForm())
        if (auto* w = dynamic_cast<TWinControl*>(AControl)) form->DefocusControl(w, true);
    AControl->Invalidate();
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        if (!IsDestroying()) w->DestroyHandle();
        FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), w), FTabList.end());
    }
    FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
    AControl->FParent = nullptr;
    if (!IsDestroying()) {
        Perform(CM_CONTROLLISTCHANGE, WPARAM(AControl), FALSE);
        if (AControl->Align() != TAlign::alNone) Realign();
    }
}

// The walk goes up the parent chain from Control, so this returns true for this control itself and
// for any control below it.
bool TWinControl::ContainsControl(TControl* Control) const {
    for (TControl* c = Control; c; c = c->FParent)
        if (c == this) return true;
    return false;
}

// Only graphic children are searched, because windowed children get their own mouse messages from
// the system. The search runs from the end of the list, so the topmost control wins. Pos is in
// this control's client coordinates. A child at (30,20) that is 75 by 25 is hit by (50,40) but not
// by (105,40).
TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled) {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (dynamic_cast<TWinControl*>(c)) continue;
        if (!c->Visible() || (!AllowDisabled && !c->Enabled())) continue;
        if (Pos.x >= c->FLeft && Pos.y >= c->FTop && Pos.x < c->FLeft + c->FWidth && Pos.y < c->FTop + c->FHeight)
            return c;
    }
    return nullptr;
}

// Only children owned by the root of the parent chain are listed. Parts that a composite control
// made and owns itself are left out.
void TWinControl::GetChildren(const std::function<void(TComponent*)>& Proc) const {
    // Controls a composite control made for itself are not the form's.
    const TControl* top = this;
    while (top->Parent()) top = top->Parent();
    for (TControl* c : FControls)
        if (c->Owner() == top) Proc(c);
}

// The loop works on a copy and skips any child removed meanwhile. It stops at the first child that
// sets a nonzero Result.
void TWinControl::Broadcast(TMessage& Message) {
    std::vector<TControl*> children = FControls;
    for (TControl* c : children) {
        if (std::find(FControls.begin(), FControls.end(), c) == FControls.end()) continue;
        c->WndProc(Message);
        if (Message.Result != 0) return;
    }
}

// Every child receives the message, with Result reset to 0 each time. Nothing stops the walk
// early.
void TWinControl::NotifyControls(unsigned Msg) {
    TMessage m{Msg, 0, 0, 0};
    std::vector<TControl*> children = FControls;
    for (TControl* c : children) {
        m.Result = 0;
        c->WndProc(m);
    }
}

// The window's style bit is changed in place, so the window does not have to be made again.
void TWinControl::SetTabStop(bool Value) {
    if (Value == FTabStop) return;
    FTabStop = Value;
    if (FHandle) {
        LONG style = GetWindowLong(FHandle, GWL_STYLE);
        SetWindowLong(FHandle, GWL_STYLE, Value ? (style | LONG(WS_TABSTOP)) : (style & ~LONG(WS_TABSTOP)));
    }
    Perform(CM_TABSTOPCHANGED, 0, 0);
}

// The Tab order is the index in the parent's Tab list. It is -1 without a parent.
int TWinControl::TabOrder() const {
    if (!FParent) return -1;
    auto& list = FParent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

// A value out of range moves the control to the end. With 4 controls, SetTabOrder(9) makes the
// value 3. After the erase, inserting at 3 in the 3 remaining places puts the control last.
void TWinControl::SetTabOrder(int Value) {
    if (!FParent) return;
    auto& list = FParent->FTabList;
    int current = TabOrder();
    if (current < 0) return;
    int count = int(list.size());
    if (Value < 0 || Value >= count) Value = count - 1;
    if (Value == current) return;
    list.erase(list.begin() + current);
    list.insert(list.begin() + Value, this);
}

// The list is built depth-first in pre-order: each control comes first, followed by its own
// children in their Tab order.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
    for (TWinControl* c : FTabList) {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

// The search wraps around and stops on reaching CurControl again. In the list [A,B,C], starting
// from B and going forward tries C and then A. When CurControl is not in the list, going forward
// starts at the last index, so index 0 is tried first.
TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    int count = int(list.size());
    int start = -1;
    for (int i = 0; i < count; ++i)
        if (list[std::size_t(i)] == CurControl) start = i;
    if (start < 0) start = GoForward ? count - 1 : 0;
    int i = start;
    for (int n = 0; n < count; ++n) {
        i = GoForward ? (i + 1) % count : (i + count - 1) % count;
        TWinControl* c = list[std::size_t(i)];
        if (c == CurControl) break;
        if (CheckTabStop && !c->TabStop()) continue;
        if (CheckParent && c->FParent != this) continue;
        if (c->CanFocus()) return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    // When Tab stops are not checked, only direct children of this control are candidates.
    TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop);
    if (next) next->SetFocus();
}

// Without a window this is false, and no window is made.
bool TWinControl::Focused() { return FHandle && GetFocus() == FHandle; }

// The control can take focus only when it has a form, the form is visible and enabled, and every
// control from this one up to the root is visible and enabled.
bool TWinControl::CanFocus() {
    TCustomForm* form = ParentForm();
    if (!form || !form->Visible() || !form->Enabled()) return false;
    for (TControl* c = this; c; c = c->FParent)
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

// With a form, focus goes through FocusControl, so the form tracks its active control.
void TWinControl::SetFocus() {
    TCustomForm* form = ParentForm();
    if (form)
        form->FocusControl(this);
    else if (CanFocus())
        win::SetFocus(Handle());
}

// Calls nest. Two DisableAlign calls need two EnableAlign calls, and any alignment asked for in
// between runs once, when the count returns to 0.
void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
    if (--FAlignLevel == 0 && FAlignPending) Realign();
}

void TWinControl::Realign() { AlignAll(nullptr); }

void TWinControl::RequestAlign() { TControl::RequestAlign(); }

// While alignment is held off, loading or destroying, a request is only marked pending. Raising
// FAlignLevel during placement means that a child's SetBounds calling RequestAlign only marks a
// request pending, and does not realign this control again inside itself.
void TWinControl::AlignAll(TControl* AControl) {
    if (FAlignLevel > 0 || IsLoading() || IsDestroying()) {
        FAlignPending = true;
        return;
    }
    FAlignPending = false;
    if (std::none_of(FControls.begin(), FControls.end(), [](TControl* c) { return c->Align() != TAlign::alNone; }))
        return;
    ++FAlignLevel;
    rtl::TScopeExit aligned([this] { --FAlignLevel; });
    TRect r = ClientRect();
    AlignControls(AControl, r);
}

// Each side, in this order, takes a slice from R, and alClient gets what is left. For
// R=(0,0,400,300), a top control 30 high, a bottom control 20 high and a left control 100 wide,
// the top takes y 0 to 30, the bottom y 280 to 300, the left x 0 to 100 over y 30 to 280, and a
// client control gets x 100 to 400 over y 30 to 280.
void TWinControl::AlignControls(TControl* AControl, TRect& R) {
    static const TAlign order[] = {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient};
    for (TAlign align : order) {
        std::vector<TControl*> list;
        for (TControl* c : FControls)
            if (c->Align() == align && c->Visible()) list.push_back(c);
        // The one being placed goes where it was put; the others keep their order on that side.
        auto key = [&](TControl* c) {
            switch (align) {
            case TAlign::alTop: return c->FTop;
            case TAlign::alBottom: return -(c->FTop + c->FHeight);
            case TAlign::alLeft: return c->FLeft;
            case TAlign::alRight: return -(c->FLeft + c->FWidth);
            default: return 0;
            }
        };
        // Bottom and right controls sort by the negated outer edge, so the one nearest that edge
        // comes first. Ties keep list order, except that AControl goes first.
        std::stable_sort(list.begin(), list.end(), [&](TControl* a, TControl* b) {
            int ka = key(a), kb = key(b);
            if (ka != kb) return ka < kb;
            return a == AControl && b != AControl;
        });
        for (TControl* c : list) {
            // w and h can go below zero when the sides overfill R. SetBounds clamps a side
            // control's size to 0, and the client case clamps both sizes itself.
            int w = R.right - R.left, h = R.bottom - R.top;
            switch (align) {
            case TAlign::alTop:
                c->SetBounds(R.left, R.top, w, c->FHeight);
                R.top += c->FHeight;
                break;
            case TAlign::alBottom:
                c->SetBounds(R.left, R.bottom - c->FHeight, w, c->FHeight);
                R.bottom -= c->FHeight;
                break;
            case TAlign::alLeft:
                c->SetBounds(R.left, R.top, c->FWidth, h);
                R.left += c->FWidth;
                break;
            case TAlign::alRight:
                c->SetBounds(R.right - c->FWidth, R.top, c->FWidth, h);
                R.right -= c->FWidth;
                break;
            default: c->SetBounds(R.left, R.top, std::max(0, w), std::max(0, h));
            }
        }
    }
}

// The request passes up the chain. The argument is not used at this level.
void TWinControl::ShowControl(TControl*) {
    if (FParent) FParent->ShowControl(this);
}

void TWinControl::CMShowControl(TMessage& M) { ShowControl(reinterpret_cast<TControl*>(M.LParam)); }

// A windowed control repaints its whole client area. Nothing happens while it has no window.
void TWinControl::Invalidate() {
    if (FHandle) InvalidateRect(FHandle, nullptr, TRUE);
}

void TWinControl::Update() {
    if (FHandle) UpdateWindow(FHandle);
}

// Drawing is moved to (X,Y) and clipped to this control's size. Only this control's own painting
// and its graphic children are drawn. The DC's state is restored afterwards.
void TWinControl::PaintTo(HDC DC, int X, int Y) {
    int saved = SaveDC(DC);
    OffsetViewportOrgEx(DC, X, Y, nullptr);
    IntersectClipRect(DC, 0, 0, FWidth, FHeight);
    PaintWindow(DC);
    PaintControls(DC, nullptr);
    RestoreDC(DC, saved);
}

// With a window, the live window text is returned, so it can differ from FText.
std::string TWinControl::GetText() { return FHandle ? GetWindowText(FHandle) : FText; }

void TWinControl::SetTextValue(const std::string& Value) {
    FText = Value;
    if (FHandle) SetWindowText(FHandle, Value.c_str());
}

void TWinControl::Notification(TComponent* AComponent, TOperation Operation) {
    TControl::Notification(AComponent, Operation);
}

void TWinControl::Loaded() {
    TControl::Loaded();
    if (FAlignPending) Realign();
}

// No exception may cross the system's callback, so every exception is caught here and the
// message's result is 0.
LRESULT TWinControl::CALLBACK_WndProc(HWND Wnd, unsigned Msg, WPARAM WParam, LPARAM LParam) {
    // The first message of a window being made binds it to its control, over any entry left
    // by a window system that was reset under living controls.
    TWinControl* ctl = nullptr;
    if (CreationControl && !CreationControl->FHandle) {
        ctl = CreationControl;
        ctl->FHandle = Wnd;
        Windows()[Wnd] = ctl;
    } else {
        ctl = FromHandle(Wnd);
    }
    if (!ctl) return DefWindowProc(Wnd, Msg, WParam, LParam);
    TMessage m{Msg, WParam, LParam, 0};
    try {
        ctl->WndProc(m);
    } catch (...) {
        // Errors end the handler, never the loop: the application reports them. A capture
        // the handler would have released goes too, or the mouse would stay with this window.
        if (GetCapture() == Wnd) ReleaseCapture();
        CaptureControl = nullptr;
        if (Application) Application->HandleException(ctl);
        m.Result = 0;
    }
    return m.Result;
}

void TWinControl::WndProc(TMessage& Message) {
    // Mouse input over a graphic child goes to it, in its coordinates.
    if (IsMouseMessage(Message.Msg)) {
        // The capturing graphic control gets the input only when this control is its parent.
        // Otherwise the control under the point gets it. Coordinates move to the target's own: a
        // point at (50,40) over a child at (30,20) reaches the child as (20,20).
        TControl* target = CaptureControl && CaptureControl->FParent == this ? CaptureControl : nullptr;
        if (!target) target = ControlAtPos(Point(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)), false);
        if (target) {
            TMessage inner = Message;
            inner.LParam =
                MAKELPARAM(GET_X_LPARAM(Message.LParam) - target->FLeft, GET_Y_LPARAM(Message.LParam) - target->FTop);
            target->WndProc(inner);
            Message.Result = inner.Result;
            return;
        }
        // A click on this window's own area focuses it when it is a Tab stop.
        if (Message.Msg == WM_LBUTTONDOWN && FTabStop && CanFocus() && !Focused()) SetFocus();
    }
    TControl::WndProc(Message);
}

void TWinControl::Dispatch(TMessage& M) {
    switch (M.Msg) {
    case WM_PAINT: WMPaint(M); return;
    case WM_ERASEBKGND: WMEraseBkgnd(M); return;
    case WM_SIZE: WMSize(M); return;
    case WM_MOVE: WMMove(M); return;
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(M); return;
    case WM_SETFOCUS: WMSetFocus(M); return;
    case WM_KILLFOCUS: WMKillFocus(M); return;
    case WM_KEYDOWN: WMKeyDown(M); return;
    case WM_KEYUP: WMKeyUp(M); return;
    case WM_CHAR: WMChar(M); return;
    case WM_SYSKEYDOWN: WMSysKeyDown(M); return;
    case WM_SYSCHAR: WMSysChar(M); return;
    case WM_HELP: WMHelp(M); return;
    case WM_SETCURSOR: WMSetCursor(M); return;
    case WM_COMMAND: WMCommand(M); return;
    case WM_NCDESTROY: WMNCDestroy(M); return;
    case WM_GETDLGCODE: WMGetDlgCode(M); return;
    case WM_GETTEXT: WMGetText(M); return;
    case WM_GETTEXTLENGTH: WMGetTextLength(M); return;
    case WM_SYSCOLORCHANGE:
        Perform(CM_SYSCOLORCHANGE, 0, 0);
        DefaultHandler(M);
        return;
    case CM_ENTER: CMEnter(M); return;
    case CM_EXIT: CMExit(M); return;
    case CM_DIALOGKEY: CMDialogKey(M); return;
    case CM_SHOWINGCHANGED: CMShowingChanged(M); return;
    case CM_SHOWCONTROL: CMShowControl(M); return;
    // Descendants at every depth are searched breadth-first by name, and the first match supplies
    // the text. The result is 1 when a match is found, and 0 when none is found or the query is
    // incomplete.
    case CM_GETCHILDTEXT: {
        auto* query = reinterpret_cast<TChildTextQuery*>(M.LParam);
        M.Result = 0;
        if (!query || !query->Name || !query->Buffer || query->BufferSize <= 0) return;
        std::vector<TControl*> pending = FControls;
        while (!pending.empty()) {
            TControl* c = pending.front();
            pending.erase(pending.begin());
            if (c->Name() == query->Name) {
                CopyToBuffer(c->GetText(), query->Buffer, std::size_t(query->BufferSize));
                M.Result = 1;
                return;
            }
            if (auto* w = dynamic_cast<TWinControl*>(c))
                pending.insert(pending.end(), w->FControls.begin(), w->FControls.end());
        }
        return;
    }
    default: TControl::Dispatch(M);
    }
}

// When KeepsText() is false, the system's default handler answers. Otherwise the text comes from
// GetText, and the result is whatever CopyToBuffer returns.
void TWinControl::WMGetText(TMessage& M) {
    if (!KeepsText()) {
        DefaultHandler(M);
        return;
    }
    M.Result = LRESULT(CopyToBuffer(GetText(), reinterpret_cast<char*>(M.LParam), std::size_t(M.WParam)));
}

void TWinControl::WMGetTextLength(TMessage& M) {
    if (!KeepsText()) {
        DefaultHandler(M);
        return;
    }
    M.Result = LRESULT(GetText().size());
}

// With a window, the message goes to the system's default handler. Without one, it falls back to
// the graphic control's handling.
void TWinControl::DefaultHandler(TMessage& M) {
    if (FHandle)
        M.Result = DefWindowProc(FHandle, M.Msg, M.WParam, M.LParam);
    else
        TControl::DefaultHandler(M);
}

// WM_NCDESTROY is the last message a window gets, so the control is unbound here. This holds even
// when the window is destroyed by something other than DestroyWindowHandle.
void TWinControl::WMNCDestroy(TMessage& M) {
    DefaultHandler(M);
    if (FHandle) {
        Windows().erase(FHandle);
        FHandle = nullptr;
        FShowing = false;
    }
}

void TWinControl::PaintWindow(HDC) {}

// Painting starts at First, or at the start of the list when First is null. Only visible graphic
// children that cross the clip area are painted. Each child's origin and clip are set for it, and
// restored even when its Paint throws.
void TWinControl::PaintControls(HDC DC, TControl* First) {
    bool started = First == nullptr;
    std::vector<TControl*> children = FControls;
    for (TControl* c : children) {
        if (!started) {
            started = c == First;
            if (!started) continue;
        }
        auto* g = dynamic_cast<TGraphicControl*>(c);
        if (!g || !g->Visible()) continue;
        TRect bounds = g->BoundsRect();
        if (!RectVisible(DC, &bounds)) continue;
        int saved = SaveDC(DC);
        OffsetViewportOrgEx(DC, g->FLeft, g->FTop, nullptr);
        IntersectClipRect(DC, 0, 0, g->FWidth, g->FHeight);
        rtl::TScopeExit restore([DC, saved] { RestoreDC(DC, saved); });
        g->PaintOn(DC);
    }
}

// BeginPaint and EndPaint are always paired, because the guard ends painting even when PaintWindow
// throws.
void TWinControl::PaintHandler(TMessage&) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(FHandle, &ps);
    rtl::TScopeExit end([&] { EndPaint(FHandle, &ps); });
    PaintWindow(dc);
    PaintControls(dc, nullptr);
}

void TWinControl::WMPaint(TMessage& M) { PaintHandler(M); }

// An opaque control paints its whole area itself, so erasing is only reported as done. Otherwise
// the client area is filled with Color, and the brush is deleted after use.
void TWinControl::WMEraseBkgnd(TMessage& M) {
    if (FControlStyle & csOpaque) {
        M.Result = 1;
        return;
    }
    HDC dc = reinterpret_cast<HDC>(M.WParam);
    RECT r;
    GetClientRect(FHandle, &r);
    HBRUSH brush = CreateSolidBrush(ColorToRGB(Color()));
    win::FillRect(dc, &r, brush);
    DeleteObject(brush);
    M.Result = 1;
}

// The new bounds are recorded first, so the realign uses the new client area.
void TWinControl::WMSize(TMessage& M) {
    UpdateBounds();
    DefaultHandler(M);
    Realign();
}

void TWinControl::WMMove(TMessage& M) {
    UpdateBounds();
    DefaultHandler(M);
}

void TWinControl::WMWindowPosChanged(TMessage& M) {
    DefaultHandler(M);
    UpdateBounds();
}

void TWinControl::WMSetFocus(TMessage& M) {
    DefaultHandler(M);
    if (TCustomForm* form = ParentForm()) form->SetFocusedControl(this);
}

void TWinControl::WMKillFocus(TMessage& M) { DefaultHandler(M); }

// Only Tab, the arrow keys, Enter, Escape and Cancel can be dialog keys. The control keeps a key
// when it answers CM_WANTSPECIALKEY or reports the matching WM_GETDLGCODE bit. Otherwise the form
// may take the key, and true means the form took it.
bool TWinControl::IsDialogKey(unsigned Key, LPARAM KeyData) {
    LRESULT mask = 0;
    switch (Key) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    default: return false;
    }
    if (Perform(CM_WANTSPECIALKEY, Key, KeyData) != 0) return false;
    if (Perform(WM_GETDLGCODE, 0, 0) & mask) return false;
    TCustomForm* form = ParentForm();
    return form && form->Perform(CM_DIALOGKEY, Key, KeyData) != 0;
}

// Menu shortcuts come first, then dialog keys, then the key handlers. The default handler runs
// only when no handler set the key to 0.
void TWinControl::WMKeyDown(TMessage& M) {
    unsigned key = unsigned(M.WParam);
    if (IsMenuKey(this, key, KeyDataToShiftState(M.LParam))) return;
    if (IsDialogKey(key, M.LParam)) return;
    if (!DoKeyDown(key, KeyDataToShiftState(M.LParam))) DefaultHandler(M);
}

// System keys always carry ssAlt. They skip the dialog-key step and go through menu shortcuts and
// handlers only.
void TWinControl::WMSysKeyDown(TMessage& M) {
    unsigned key = unsigned(M.WParam);
    if (IsMenuKey(this, key, KeyDataToShiftState(M.LParam) | ssAlt)) return;
    if (!DoKeyDown(key, KeyDataToShiftState(M.LParam) | ssAlt)) DefaultHandler(M);
}

void TWinControl::WMKeyUp(TMessage& M) {
    unsigned key = unsigned(M.WParam);
    if (!DoKeyUp(key, KeyDataToShiftState(M.LParam))) DefaultHandler(M);
}

void TWinControl::WMChar(TMessage& M) {
    char key = char(M.WParam);
    if (DoKeyPress(key)) return;
    // A letter typed on a control that takes no text (a button, a check box) is a mnemonic, as
    // in the system's dialogs and message boxes.
    unsigned char k = static_cast<unsigned char>(key);
    // Space, control characters and delete (127) are never taken as mnemonics.
    if (k > ' ' && k != 127 && !(Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS))
        if (TCustomForm* form = ParentForm(); form && form->Perform(CM_DIALOGCHAR, k, M.LParam) != 0) return;
    DefaultHandler(M);
}

void TWinControl::WMSysChar(TMessage& M) {
    TCustomForm* form = ParentForm();
    if (form && form->Perform(CM_DIALOGCHAR, M.WParam, M.LParam) != 0) return;
    DefaultHandler(M);
}

void TWinControl::WMHelp(TMessage& M) {
    M.Result = 1;
    auto* info = reinterpret_cast<const HELPINFO*>(M.LParam);
    if (!info || !Application) return;
    TControl* asked = FindControl(info->hItemHandle);
    if (!asked) asked = this;
    // A graphic control has no window: the one under the click in its parent is meant. F1 asks
    // about the focused control, wherever the mouse is.
    if (GetKeyState(VK_F1) >= 0)
        if (auto* parent = dynamic_cast<TWinControl*>(asked))
            if (TControl* inner = parent->ControlAtPos(parent->ScreenToClient(info->MousePos), false)) asked = inner;
    // The control's own context, else that of what holds it up to its window, else the contents.
    for (TControl* c = asked; c; c = c->Parent())
        if (c->HelpContext() != 0) {
            Application->HelpContext(c->HelpContext());
            return;
        }
    Application->HelpCommand(HELP_CONTENTS, 0);
}

// A form with KeyPreview sees the key before the control does, and setting the key to 0 there
// stops it. The return value is true when the key was used up. The check form != this keeps a form
// from previewing its own keys.
bool TWinControl::DoKeyDown(unsigned& Key, TShiftState Shift) {
    TCustomForm* form = ParentForm();
    if (form && form != this && form->KeyPreview()) {
        form->KeyDown(Key, Shift);
        if (Key == 0) return true;
    }
    KeyDown(Key, Shift);
    return Key == 0;
}

bool TWinControl::DoKeyUp(unsigned& Key, TShiftState Shift) {
    TCustomForm* form = ParentForm();
    if (form && form != this && form->KeyPreview()) {
        form->KeyUp(Key, Shift);
        if (Key == 0) return true;
    }
    KeyUp(Key, Shift);
    return Key == 0;
}

bool TWinControl::DoKeyPress(char& Key) {
    TCustomForm* form = ParentForm();
    if (form && form != this && form->KeyPreview()) {
        form->KeyPress(Key);
        if (Key == 0) return true;
    }
    KeyPress(Key);
    return Key == 0;
}

void TWinControl::KeyDown(unsigned& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}
void TWinControl::KeyUp(unsigned& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}
void TWinControl::KeyPress(char& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}
void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}
void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

// Each child is offered the key in turn, and the first one that answers ends the walk.
void TWinControl::CMDialogKey(TMessage& M) { Broadcast(M); }
namespace {
// The form that walks its controls for a mnemonic, asking each one by itself: a container in it
// then answers for its own accelerator only. A box that a control opens walks its own. Windows
// live on the one user-interface thread.
TWinControl* GMnemonicForm = nullptr;
} // namespace

// Visible, enabled controls are listed in pre-order, graphic controls included. A hidden or
// disabled container is skipped together with all its children.
void TWinControl::GetMnemonicOrder(std::vector<TControl*>& List) {
    for (TControl* c : FControls) {
        if (!c->Visible() || !c->Enabled()) continue;
        List.push_back(c);
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->GetMnemonicOrder(List);
    }
}

void TWinControl::CMDialogChar(TMessage& M) {
    // While a form is walking its controls, a container inside it returns here, because the form
    // asks each descendant itself.
    if (GMnemonicForm && GMnemonicForm != this && GMnemonicForm->ContainsControl(this)) return;
    if (!dynamic_cast<TCustomForm*>(this)) {
        Broadcast(M);
        return;
    }
    // A form gives the key to the first control after the focused one that takes it, round to
    // the focused one itself, as the system's dialogs do: a label and a button that share a
    // letter are told apart by where the focus is.
    std::vector<TControl*> order;
    GetMnemonicOrder(order);
    if (order.empty()) return;
    auto* form = static_cast<TCustomForm*>(this);
    // With no focused control in the list, the start is the last index, so the walk begins at the
    // first control. For [Label1, Edit1, Button1] with Edit1 focused, the walk tries Button1, then
    // Label1, then Edit1.
    std::size_t start = order.size() - 1;
    if (TWinControl* focus = form->ActiveControl())
        if (auto it = std::find(order.begin(), order.end(), focus); it != order.end())
            start = std::size_t(it - order.begin());
    TWinControl* outer = GMnemonicForm;
    GMnemonicForm = this;
    rtl::TScopeExit done([outer] { GMnemonicForm = outer; });
    for (std::size_t k = 1; k <= order.size(); ++k) {
        // A control that acts on the key answers it, so none acts after another has.
        TControl* c = order[(start + k) % order.size()];
        M.Result = 0;
        c->WndProc(M);
        if (M.Result != 0) return;
    }
}

// The list wraps around and never returns Control itself. The result is null when Control has no
// form, is hidden or disabled so it is not in the list, or no other control is a focusable Tab
// stop.
TWinControl* NextTabStopAfter(TControl* Control) {
    TCustomForm* form = Control->ParentForm();
    if (!form) return nullptr;
    std::vector<TControl*> order;
    form->GetMnemonicOrder(order);
    auto it = std::find(order.begin(), order.end(), Control);
    if (it == order.end()) return nullptr;
    std::size_t at = std::size_t(it - order.begin());
    for (std::size_t k = 1; k < order.size(); ++k) {
        auto* w = dynamic_cast<TWinControl*>(order[(at + k) % order.size()]);
        if (w && w->TabStop() && w->CanFocus()) return w;
    }
    return nullptr;
}

// This applies only to this window's own client area. A screen-wide cursor comes first, then the
// cursor of the graphic child under the mouse, then this control's own. With crDefault, the
// system's default handling decides.
void TWinControl::WMSetCursor(TMessage& M) {
    if (reinterpret_cast<HWND>(M.WParam) == FHandle && LOWORD(std::uintptr_t(M.LParam)) == HTCLIENT) {
        TCursor cursor = Screen ? Screen->Cursor() : crDefault;
        if (cursor == crDefault) {
            POINT p;
            GetCursorPos(&p);
            TControl* under = ControlAtPos(ScreenToClient(p), false);
            cursor = under && under->Cursor() != crDefault ? under->Cursor() : TControl::Cursor();
        }
        if (cursor != crDefault && Screen) {
            win::SetCursor(Screen->Cursors(cursor));
            M.Result = 1;
            return;
        }
    }
    DefaultHandler(M);
}

void TWinControl::WMCommand(TMessage& M) {
    // Notifications from child windows go back to the control that sent them.
    if (M.LParam) {
        // Control notifications carry the child window's handle in LParam, and they come back to
        // the child as CN_COMMAND. Menus and accelerators send LParam 0 and go to the default
        // handler.
        if (TWinControl* child = FromHandle(reinterpret_cast<HWND>(M.LParam))) {
            M.Result = child->Perform(CN_COMMAND, M.WParam, M.LParam);
            return;
        }
    }
    DefaultHandler(M);
}

// A disabled control gives up the focus, and the window's enabled state follows the property.
void TWinControl::CMEnabledChanged(TMessage& M) {
    if (!Enabled() && FParent) {
        if (TCustomForm* form = ParentForm()) form->DefocusControl(this, false);
    }
    if (FHandle) EnableWindow(FHandle, Enabled());
    TControl::CMEnabledChanged(M);
}

// Children that follow their parent's font take the new one. Each of them then notifies its own
// children, so the change passes down the tree.
void TWinControl::CMFontChanged(TMessage& M) {
    TControl::CMFontChanged(M);
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMColorChanged(TMessage& M) {
    TControl::CMColorChanged(M);
    NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMCtl3DChanged(TMessage& M) {
    TControl::CMCtl3DChanged(M);
    NotifyControls(CM_PARENTCTL3DCHANGED);
}

void TWinControl::CMShowHintChanged(TMessage& M) {
    TControl::CMShowHintChanged(M);
    NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

// Every child is told about the system color change, with Result reset each time.
void TWinControl::CMSysColorChange(TMessage& M) {
    TControl::CMSysColorChange(M);
    TMessage m{CM_SYSCOLORCHANGE, 0, 0, 0};
    std::vector<TControl*> children = FControls;
    for (TControl* c : children) {
        m.Result = 0;
        c->WndProc(m);
    }
}

// --- TControlCanvas -------------------------------------------------------------------------

namespace {
// The list holds only the canvases that currently own a DC. CreateHandle adds to it and FreeHandle
// removes from it.
std::vector<TControlCanvas*>& CanvasesWithDC() {
    static std::vector<TControlCanvas*> list;
    return list;
}
} // namespace

// The loop works on a copy, because each FreeHandle call removes its canvas from the list.
void FreeDeviceContexts() {
    std::vector<TControlCanvas*> list = CanvasesWithDC();
    for (TControlCanvas* c : list) c->FreeHandle();
}

TControlCanvas::~TControlCanvas() { FreeHandle(); }

// The fields are cleared before the DC is released. IsWindow skips the release when the window is
// already gone.
void TControlCanvas::FreeHandle() {
    if (!FOwnDC) return;
    HDC dc = FOwnDC;
    FOwnDC = nullptr;
    SetHandle(nullptr);
    if (IsWindow(FWnd)) ReleaseDC(FWnd, dc);
    FWnd = nullptr;
    auto& list = CanvasesWithDC();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Any DC the canvas owns is freed first. The DC passed in is only borrowed, and the guard detaches
// it after painting, even when paint throws, so the canvas never keeps a DC it did not get itself.
void TControlCanvas::PaintWith(HDC DC, const std::function<void()>& paint) {
    FreeHandle();
    SetHandle(DC);
    Font()->Assign(FControl->Font());
    rtl::TScopeExit release([this] {
        if (!FOwnDC) SetHandle(nullptr);
    });
    paint();
}

// A windowed control uses a DC for its own window. A graphic control uses its parent's window,
// with the origin moved to its corner and drawing clipped to its size, so with left 30 and top 20,
// drawing at (0,0) lands at (30,20). A graphic control without a parent gets no DC.
void TControlCanvas::CreateHandle() {
    TControl* c = FControl;
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
        FWnd = w->Handle();
        FOwnDC = GetDC(FWnd);
    } else if (c->Parent()) {
        FWnd = c->Parent()->Handle();
        FOwnDC = GetDC(FWnd);
        if (FOwnDC) {
            SetViewportOrgEx(FOwnDC, c->Left(), c->Top(), nullptr);
            IntersectClipRect(FOwnDC, 0, 0, c->Width(), c->Height());
        }
    }
    if (!FOwnDC) return;
    CanvasesWithDC().push_back(this);
    SetHandle(FOwnDC);
}

// --- TGraphicControl, TCustomControl --------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TGraphicControl::~TGraphicControl() = default;

// PaintControls has already moved the DC's origin to this control and clipped it, so Paint draws
// in the control's own coordinates.
void TGraphicControl::PaintOn(HDC DC) {
    FCanvas->PaintWith(DC, [this] { Paint(); });
}

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TCustomControl::~TCustomControl() = default;

// The paint DC is lent to the canvas only while Paint runs.
void TCustomControl::PaintWindow(HDC DC) {
    FCanvas->PaintWith(DC, [this] { Paint(); });
}

} // namespace vcl
