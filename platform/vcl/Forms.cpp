// Forms: showing, modal loops, closing, activation, focus, border styles, position and limits.
#include "vcl/Forms.h"

#include "vcl/Menus.h"
#include "vcl/StoredControls.h"

#include "rtl/ScopeGuards.h"

#include <algorithm>

namespace vcl {

using namespace win;

// Returns nullptr for a null control; otherwise it returns whatever the control's own ParentForm
// gives.
TCustomForm* GetParentForm(TControl* Control) { return Control ? Control->ParentForm() : nullptr; }

// A new form starts hidden at 320 by 240 at the origin, with its own colour and font rather than
// its parent's. It is added to Screen when one exists, so the screen's form list and active-form
// tracking see it until the destructor removes it.
TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {
    FControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
    SetVisible(false);
    SetParentColor(false);
    SetParentFont(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 320, 240);
    if (Screen) Screen->AddForm(this);
}

// Destroying is called first, then OnDestroy. An exception from OnDestroy goes to the
// application's handler instead of leaving the destructor. The form then leaves Screen, and the
// main form is cleared if it is this one, so the application never keeps a pointer to a deleted
// form.
TCustomForm::~TCustomForm() {
    Destroying();
    if (OnDestroy) {
        try {
            OnDestroy(this);
        } catch (...) {
            if (Application) Application->HandleException(this);
        }
    }
    if (Screen) Screen->RemoveForm(this);
    if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
    FActiveControl = FFocusedControl = nullptr;
}

// OnCreate runs only after the inherited component setup, so its handler sees the children and
// properties read from the form resource; it is skipped while designing.
void TCustomForm::AfterConstruction() {
    TWinControl::AfterConstruction();
    // A form class with a form resource is laid out from it; the handlers it binds run from here.
    InitInheritedComponent(this);
    if (OnCreate && !IsDesigning()) OnCreate(this);
}

// Clears any pointer to a component being removed. The menu bar is detached from the window only
// for a top-level form, because CreateWnd attaches it only when there is no parent.
void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove) {
        if (AComponent == FActiveControl) FActiveControl = nullptr;
        if (AComponent == FFocusedControl) FFocusedControl = nullptr;
        if (AComponent == FMenu) {
            FMenu = nullptr;
            if (HandleAllocated() && !Parent()) ::win::SetMenu(Handle(), nullptr);
        }
    }
}

// Style and ExStyle from the base class are replaced, then rebuilt from border style, border
// icons, form style and the enabled state. For example, bsSizeable with system menu, minimize and
// maximize gives caption, thick frame, system menu and both boxes, but no help button, since a box
// is present.
void TCustomForm::CreateParams(TCreateParams& P) {
    TWinControl::CreateParams(P);
    P.Style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    P.ExStyle = 0;
    if (Parent()) {
        // A form put on a control is a child window of it.
        P.Style |= WS_CHILD;
        P.WndParent = Parent()->Handle();
    } else {
        // A form belongs to the application's window (a library's forms to the host's main window).
        P.WndParent = ParentWindow() ? ParentWindow() : (Application ? Application->Handle() : nullptr);
    }
    switch (FBorderStyle) {
    case TFormBorderStyle::bsNone:
        // A borderless top-level form is a popup; bsSingle and bsSizeable stay overlapped windows.
        if (!Parent()) P.Style |= WS_POPUP;
        break;
    case TFormBorderStyle::bsSingle: P.Style |= WS_CAPTION | WS_BORDER; break;
    case TFormBorderStyle::bsSizeable: P.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case TFormBorderStyle::bsDialog:
        P.Style |= (Parent() ? 0 : WS_POPUP) | WS_CAPTION | WS_BORDER;
        P.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        break;
    case TFormBorderStyle::bsToolWindow:
        P.Style |= WS_CAPTION | WS_BORDER;
        P.ExStyle |= WS_EX_TOOLWINDOW;
        break;
    }
    // The system menu needs a border. Dialogs and tool windows never get minimize or maximize
    // boxes, even when those icons are set.
    if (FBorderStyle != TFormBorderStyle::bsNone && (FBorderIcons & biSystemMenu)) {
        P.Style |= WS_SYSMENU;
        if (FBorderStyle != TFormBorderStyle::bsDialog && FBorderStyle != TFormBorderStyle::bsToolWindow) {
            if (FBorderIcons & biMinimize) P.Style |= WS_MINIMIZEBOX;
            if (FBorderIcons & biMaximize) P.Style |= WS_MAXIMIZEBOX;
        }
    }
    // "?" stands in the caption only where no minimize or maximize box does.
    if (FBorderStyle != TFormBorderStyle::bsNone && FBorderStyle != TFormBorderStyle::bsToolWindow &&
        (FBorderIcons & biSystemMenu) && (FBorderIcons & biHelp) &&
        (FBorderStyle == TFormBorderStyle::bsDialog || !(FBorderIcons & (biMinimize | biMaximize))))
        P.ExStyle |= WS_EX_CONTEXTHELP;
    // Only fsStayOnTop adds the topmost flag; any other form style leaves the window in the normal
    // z-order.
    if (FFormStyle == TFormStyle::fsStayOnTop) P.ExStyle |= WS_EX_TOPMOST;
    if (!Enabled()) P.Style |= WS_DISABLED;
}

// Runs on every creation, including those from RecreateWnd, so the menu bar and topmost placement
// survive a change of border style or icons.
void TCustomForm::CreateWnd() {
    TWinControl::CreateWnd();
    if (FMenu && !Parent()) {
        ::win::SetMenu(Handle(), FMenu->Handle());
        FMenu->SetWindowHandle(Handle());
    }
    if (FFormStyle == TFormStyle::fsStayOnTop)
        SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Border style reaches the window only through CreateParams, so a change recreates the window;
// setting the same value is a no-op that avoids a needless recreate.
void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    RecreateWnd();
}

// Same as border style: icons are read only in CreateParams, so a change recreates the window.
void TCustomForm::SetBorderIcons(TBorderIcons Value) {
    if (Value == FBorderIcons) return;
    FBorderIcons = Value;
    RecreateWnd();
}

// Unlike border style, this changes the z-order of an existing window in place with no recreate.
// Windows made later get it from CreateParams and CreateWnd.
void TCustomForm::SetFormStyle(TFormStyle Value) {
    if (Value == FFormStyle) return;
    FFormStyle = Value;
    if (HandleAllocated())
        SetWindowPos(Handle(), Value == TFormStyle::fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The state is always stored, but applied only to a window that exists and is showing. Otherwise
// CMShowingChanged uses the stored state at the next show. wsNormal maps to SW_RESTORE.
void TCustomForm::SetWindowState(TWindowState Value) {
    FWindowState = Value;
    if (HandleAllocated() && Showing())
        ShowWindow(Handle(), Value == TWindowState::wsMinimized   ? SW_SHOWMINIMIZED
                             : Value == TWindowState::wsMaximized ? SW_SHOWMAXIMIZED
                                                                  : SW_RESTORE);
}

// A limit of zero or less means no limit on that side. Minimums are applied before maximums, so a
// maximum wins if they conflict. For example, width 350 with minimum 400 and maximum 300 becomes
// 400, then 300. Width 200 with only a minimum of 300 becomes 300.
void TCustomForm::SetTrackingLimits(int AMinWidth, int AMinHeight, int AMaxWidth, int AMaxHeight) {
    FMinWidth = AMinWidth;
    FMinHeight = AMinHeight;
    FMaxWidth = AMaxWidth;
    FMaxHeight = AMaxHeight;
    int w = Width(), h = Height();
    if (FMinWidth > 0) w = std::max(w, FMinWidth);
    if (FMinHeight > 0) h = std::max(h, FMinHeight);
    if (FMaxWidth > 0) w = std::min(w, FMaxWidth);
    if (FMaxHeight > 0) h = std::min(h, FMaxHeight);
    SetBounds(Left(), Top(), w, h);
}

// The default handler fills in the system limits first; only the positive limits are then
// overwritten. Dragging the frame therefore keeps the same bounds that SetTrackingLimits applies
// to the current size.
void TCustomForm::WMGetMinMaxInfo(TMessage& M) {
    DefaultHandler(M);
    auto* info = reinterpret_cast<MINMAXINFO*>(M.LParam);
    if (!info) return;
    if (FMinWidth > 0) info->ptMinTrackSize.x = FMinWidth;
    if (FMinHeight > 0) info->ptMinTrackSize.y = FMinHeight;
    if (FMaxWidth > 0) info->ptMaxTrackSize.x = FMaxWidth;
    if (FMaxHeight > 0) info->ptMaxTrackSize.y = FMaxHeight;
}

// Raising the window lets Show bring an already-visible form to the front, where SetVisible alone
// would change nothing.
void TCustomForm::Show() {
    SetVisible(true);
    if (HandleAllocated()) BringWindowToTop(Handle());
}

void TCustomForm::Hide() { SetVisible(false); }

// Only the centred and the two default positions move the form; poDesigned and poDefaultSizeOnly
// keep the current bounds. Centring 320 by 240 on a 1920 by 1080 screen gives (800, 420).
void TCustomForm::ApplyPosition() {
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    switch (FPosition) {
    case TPosition::poScreenCenter: SetBounds((sw - Width()) / 2, (sh - Height()) / 2, Width(), Height()); break;
    case TPosition::poDefault:
    case TPosition::poDefaultPosOnly: {
        // Cascade from the top-left as the system placed new windows.
        static int next = 0;
        int offset = 22 * (next++ % 8);
        SetBounds(offset + 10, offset + 10, Width(), Height());
        break;
    }
    default: break;
    }
}

// Only top-level forms in the normal state are adjusted. Size is first cut to the screen, then
// left and top are clamped. For example, on a 1920-wide screen a 400-wide form at left 1800 moves
// to 1520. SetBounds runs only when something changed.
void TCustomForm::KeepOnScreen() {
    if (Parent() || FWindowState != TWindowState::wsNormal) return;
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    const int w = std::min(Width(), sw), h = std::min(Height(), sh);
    const int l = std::max(0, std::min(Left(), sw - w)), t = std::max(0, std::min(Top(), sh - h));
    if (l != Left() || t != Top() || w != Width() || h != Height()) SetBounds(l, t, w, h);
}

// The position is applied only on the first show (FShown), so a form shown again stays where it
// was moved. KeepOnScreen runs on every show, and OnShow fires before the window becomes visible.
void TCustomForm::CMShowingChanged(TMessage&) {
    HWND h = Handle();
    if (Showing()) {
        if (!FShown) {
            FShown = true;
            ApplyPosition();
        }
        KeepOnScreen();
        DoShow();
        int cmd = FWindowState == TWindowState::wsMinimized   ? SW_SHOWMINIMIZED
                  : FWindowState == TWindowState::wsMaximized ? SW_SHOWMAXIMIZED
                                                              : SW_SHOWNORMAL;
        ShowWindow(h, cmd);
        SetActiveWindow(h);
        // With no active control, the first control FindNextControl returns from the start becomes
        // the active one.
        if (!FActiveControl) {
            if (TWinControl* first = FindNextControl(nullptr, true, true, false)) FActiveControl = first;
        }
        // The form takes the focus itself only when it is the active window, so a form shown
        // behind another does not take the keyboard from it.
        if (FActiveControl && FActiveControl->CanFocus())
            win::SetFocus(FActiveControl->Handle());
        else if (GetActiveWindow() == h)
            win::SetFocus(h);
    } else {
        // OnHide runs before the window hides. FActive is cleared here, so activating the form
        // after it is shown again passes WMActivate's change test and fires OnActivate.
        DoHide();
        ShowWindow(h, SW_HIDE);
        FActive = false;
    }
}

void TCustomForm::DoShow() {
    if (OnShow) OnShow(this);
}
void TCustomForm::DoHide() {
    if (OnHide) OnHide(this);
}

// Defaults to allowing the close; an OnCloseQuery handler vetoes by setting the flag to false.
bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action) {
    if (OnClose) OnClose(this, Action);
}

// While modal, Close only sets mrCancel; the modal loop then calls CloseModal, which runs the
// query and OnClose. Otherwise the default action is caHide. Hiding or freeing the main form
// terminates the application, caMinimize minimizes, and caNone leaves the form as it is.
void TCustomForm::Close() {
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = TCloseAction::caHide;
    DoClose(action);
    switch (action) {
    case TCloseAction::caNone: return;
    case TCloseAction::caHide:
        if (Application && Application->MainForm() == this) Application->Terminate();
        Hide();
        return;
    case TCloseAction::caMinimize: SetWindowState(TWindowState::wsMinimized); return;
    case TCloseAction::caFree:
        if (Application && Application->MainForm() == this) Application->Terminate();
        Release();
        return;
    }
}

// Called from ShowModal's loop once a result is set. A refused query or caNone resets the result
// to mrNone, so the loop keeps running. caHide and caMinimize keep the result, so the loop ends
// and ShowModal's exit hides the form. If a handler throws, the result is reset, the form stays
// open and the exception is reported.
void TCustomForm::CloseModal() {
    TCloseAction action = TCloseAction::caNone;
    try {
        if (CloseQuery()) {
            action = TCloseAction::caHide;
            DoClose(action);
        }
    } catch (...) {
        FModalResult = mrNone;
        if (Application) Application->HandleException(this);
        return;
    }
    if (action == TCloseAction::caNone)
        FModalResult = mrNone;
    else if (action == TCloseAction::caFree)
        Release();
}

namespace {

// Enumeration context: the one window to skip, and the windows this pass actually disabled, so
// only those are enabled again.
struct DisabledWindows {
    HWND except;
    std::vector<HWND> list;
};

// Only visible, enabled windows are disabled and recorded; hidden or already disabled ones are
// left alone and stay that way afterwards. Returning TRUE continues the enumeration.
BOOL DisableOne(HWND wnd, LPARAM param) {
    auto* d = reinterpret_cast<DisabledWindows*>(param);
    if (wnd != d->except && IsWindowVisible(wnd) && IsWindowEnabled(wnd)) {
        d->list.push_back(wnd);
        EnableWindow(wnd, FALSE);
    }
    return TRUE;
}

} // namespace

// Covers the top-level windows of the calling thread, except Except, and returns those it
// disabled.
std::vector<HWND> DisableTaskWindows(HWND Except) {
    DisabledWindows disabled{Except, {}};
    EnumThreadWindows(GetCurrentThreadId(), &DisableOne, LPARAM(&disabled));
    return std::move(disabled.list);
}

// A window destroyed while it was disabled is skipped.
void EnableTaskWindows(const std::vector<HWND>& Windows) {
    for (HWND w : Windows)
        if (IsWindow(w)) EnableWindow(w, TRUE);
}

// A form's caption is in its frame, which the window system paints again on a new one: the
// client and the controls in it have not changed.
void TCustomForm::CMTextChanged(TMessage&) {}

// Throws unless the form is hidden, enabled and not already modal. Mouse capture is released so
// that no other window keeps the mouse during the loop.
TModalResult TCustomForm::ShowModal() {
    if (Visible() || !Enabled() || FModal) throw rtl::EInvalidOperation("Cannot make a visible window modal");
    if (GetCapture()) ReleaseCapture();
    FModal = true;
    // The window active before gets the activation back at the end, even when the windows the
    // loop showed and hid on its way left none active.
    HWND activeBefore = GetActiveWindow();
    auto reactivate = [&] {
        if (activeBefore && activeBefore != Handle() && IsWindow(activeBefore) && IsWindowVisible(activeBefore) &&
            IsWindowEnabled(activeBefore))
            SetActiveWindow(activeBefore);
    };
    // Every other visible, enabled window of the thread is disabled, which limits input to this
    // form until the scope guard enables them again.
    const std::vector<HWND> disabled = DisableTaskWindows(Handle());
    bool ended = false;
    rtl::TScopeExit end([&] {
        // Other windows come back before this one hides, so that one of them gets activated.
        EnableTaskWindows(disabled);
        FModal = false;
        // The guard runs both on return and when an exception leaves the loop. In the exception
        // case it hides the form only if its window still exists.
        if (ended || HandleAllocated()) Hide();
        reactivate();
    });
    Show();
    FModalResult = mrNone;
    // One message is handled per pass. Termination forces mrCancel, and any other result goes
    // through CloseModal, which may put it back to mrNone and keep the loop running.
    do {
        Application->HandleMessage();
        if (Application->Terminated())
            FModalResult = mrCancel;
        else if (FModalResult != mrNone)
            CloseModal();
    } while (FModalResult == mrNone);
    ended = true;
    return FModalResult;
}

// With a window, deletion is posted as CM_RELEASE, so it happens after the current message
// handler, possibly one of this form's own, has returned. Without a window the form is deleted at
// once.
void TCustomForm::Release() {
    if (HandleAllocated())
        PostMessage(Handle(), CM_RELEASE, 0, 0);
    else
        delete this;
}

void TCustomForm::CMRelease(TMessage&) { delete this; }

// Checks are skipped while loading, since a stored ActiveControl can be set before its control is
// visible. The free notification lets Notification clear the pointer. Focus moves now only if the
// form is active and the control has a window; otherwise WMActivate or CMShowingChanged moves it
// later.
void TCustomForm::SetActiveControl(TWinControl* Control) {
    if (Control == FActiveControl) return;
    if (Control && (Control == this || Control->ParentForm() != this || !Control->CanFocus()) && !IsLoading())
        throw rtl::EInvalidOperation("Cannot focus a disabled or invisible window");
    FActiveControl = Control;
    if (Control) Control->FreeNotification(this);
    if (Control && FActive && Control->HandleAllocated()) win::SetFocus(Control->Handle());
}

// Unlike SetActiveControl, this does not check that the control belongs to this form; it only
// requires that the control can focus.
void TCustomForm::FocusControl(TWinControl* Control) {
    if (!Control) return;
    if (!Control->CanFocus()) throw rtl::EInvalidOperation("Cannot focus a disabled or invisible window");
    FActiveControl = Control;
    if (Showing()) win::SetFocus(Control->Handle());
}

// Example: leaving Edit1 in Panel1 for Edit2 in Panel2 gives exits to Edit1 then Panel1, and
// enters to Panel2 then Edit2. Moving to Edit3, also in Panel1, exits only Edit1 and enters only
// Edit3. Screen is told of the new control even when it did not change.
void TCustomForm::SetFocusedControl(TWinControl* Control) {
    TWinControl* previous = FFocusedControl;
    if (Control == this) {
        // The form itself took the focus (its control was disabled or hidden): that control left.
        FFocusedControl = nullptr;
        for (TWinControl* c = previous; c && c != this; c = c->Parent()) c->Perform(CM_EXIT, 0, 0);
        return;
    }
    FActiveControl = Control;
    FFocusedControl = Control;
    if (Screen) Screen->SetActiveControl(Control);
    if (previous == Control) return;
    // Exits from the old control up to the common parent, enters down to the new one.
    std::vector<TWinControl*> leaving, entering;
    for (TWinControl* c = previous; c && c != this; c = c->Parent())
        if (!c->ContainsControl(Control)) leaving.push_back(c);
    // Inserting at the front orders the enters from outermost to innermost; exits go innermost
    // first.
    for (TWinControl* c = Control; c && c != this; c = c->Parent())
        if (!previous || !c->ContainsControl(previous)) entering.insert(entering.begin(), c);
    for (TWinControl* c : leaving) c->Perform(CM_EXIT, 0, 0);
    for (TWinControl* c : entering) c->Perform(CM_ENTER, 0, 0);
}

// When Control is being removed, the screen's and this form's focused pointers into it are
// cleared. In both cases the active control is cleared if it lies inside Control. When Control is
// only hidden or disabled and holds the focus itself, the focus passes to the form.
void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
    if (Removing && Screen && Control->ContainsControl(Screen->FActiveControl)) Screen->FActiveControl = nullptr;
    if (Removing && Control->ContainsControl(FFocusedControl)) FFocusedControl = nullptr;
    if (Control->ContainsControl(FActiveControl)) {
        FActiveControl = nullptr;
        if (!Removing && Showing() && Control->Focused()) win::SetFocus(Handle());
    }
}

// Tab without Ctrl or Alt moves through the tab order, and Shift reverses it. Result 1 marks the
// key as handled.
void TCustomForm::CMDialogKey(TMessage& M) {
    unsigned key = unsigned(M.WParam);
    if (key == VK_TAB && !(GetKeyState(VK_CONTROL) < 0) && !(GetKeyState(VK_MENU) < 0)) {
        SelectNext(FActiveControl, !(GetKeyState(VK_SHIFT) < 0), true);
        M.Result = 1;
        return;
    }
    // Arrows move among the siblings of the active control inside its parent, with the last
    // argument false where Tab passes true. Arrows never reach the inherited handler; Result is
    // set only when a move was attempted.
    if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) {
        if (FActiveControl && FActiveControl->Parent()) {
            FActiveControl->Parent()->SelectNext(FActiveControl, key == VK_RIGHT || key == VK_DOWN, false);
            M.Result = 1;
        }
        return;
    }
    TWinControl::CMDialogKey(M);
}

// The old menu is detached from the window and the new one is bound, but only on a top-level form
// with a window. For example, while loading, a stored 300 by 200 client area stays 300 by 200 and
// the outer window grows by the bar.
void TCustomForm::SetMenu(TMainMenu* Value) {
    if (Value == FMenu) return;
    if (FMenu) FMenu->SetWindowHandle(nullptr);
    FMenu = Value;
    if (Value) Value->FreeNotification(this);
    if (HandleAllocated() && !Parent()) {
        // A stored client size is the area below the menu bar: the menu is bound after it is read,
        // so the window grows by the bar instead of the client area shrinking.
        const bool keepClient = IsLoading();
        const TRect client = keepClient ? ClientRect() : TRect{};
        ::win::SetMenu(Handle(), Value ? Value->Handle() : nullptr);
        if (Value) Value->SetWindowHandle(Handle());
        if (keepClient) SetClientSize(client.right, client.bottom);
    }
}

// The base class supplies the controls first, then the owned menus. After those come other owned
// components whose class is registered with a factory and whose exact dynamic type matches that
// registration, so a subclass is never stored as its base class.
void TCustomForm::GetChildren(const std::function<void(TComponent*)>& Proc) const {
    TWinControl::GetChildren(Proc);
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* menu = dynamic_cast<TMenu*>(Components(i))) Proc(menu);
    // Then the other components it owns that a stored form can make again (timers and the like);
    // menu items go with their menus.
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        if (dynamic_cast<TControl*>(c) || dynamic_cast<TMenu*>(c) || dynamic_cast<TMenuItem*>(c)) continue;
        const TClassInfo* info = GetClass(c->ClassName());
        if (info && info->Create && info->Type == typeid(*c)) Proc(c);
    }
}

// Shortcuts count only while the menu is attached to a window.
bool TCustomForm::IsShortCut(unsigned Key, TShiftState Shift) {
    return FMenu && FMenu->WindowHandle() && FMenu->IsShortCut(Key, Shift);
}

// WM_INITMENUPOPUP and WM_MENUSELECT are handled here and do not reach the base class. CM_ISMODAL
// answers 1 while ShowModal's loop runs.
void TCustomForm::Dispatch(TMessage& M) {
    switch (M.Msg) {
    case WM_COMMAND:
        // A menu's command: no control sent it.
        if (M.LParam == 0 && HIWORD(M.WParam) == 0 && FMenu && FMenu->DispatchCommand(LOWORD(M.WParam))) return;
        TWinControl::Dispatch(M);
        return;
    case WM_INITMENUPOPUP:
        if (FMenu) FMenu->DispatchPopup(reinterpret_cast<HMENU>(M.WParam));
        return;
    case WM_MENUSELECT:
        if (FMenu) MenuSelectHint(FMenu, M.WParam, M.LParam);
        return;
    case WM_ACTIVATE: WMActivate(M); return;
    case WM_CLOSE: WMClose(M); return;
    case WM_GETMINMAXINFO: WMGetMinMaxInfo(M); return;
    case CM_RELEASE: CMRelease(M); return;
    case CM_ISMODAL: M.Result = FModal ? 1 : 0; return;
    case WM_NEXTDLGCTL:
        // lParam 0: the next control (wParam 0) or the previous one; otherwise wParam is the window.
        if (M.LParam) {
            if (TWinControl* target = FindControl(reinterpret_cast<HWND>(M.WParam)); target && target->CanFocus())
                target->SetFocus();
        } else {
            SelectNext(FActiveControl, M.WParam == 0, true);
        }
        M.Result = 0;
        return;
    default: TWinControl::Dispatch(M);
    }
}

// The default handling runs first, then only real changes are acted on. On activation, the form
// becomes the screen's active form, the remembered control gets the focus back, and OnActivate
// fires.
void TCustomForm::WMActivate(TMessage& M) {
    DefaultHandler(M);
    bool active = LOWORD(M.WParam) != WA_INACTIVE;
    if (active == FActive) return;
    FActive = active;
    if (active) {
        if (Screen) Screen->SetActiveForm(this);
        if (FActiveControl && FActiveControl->CanFocus() && FActiveControl->HandleAllocated())
            win::SetFocus(FActiveControl->Handle());
        Activate();
    } else {
        Deactivate();
    }
}

void TCustomForm::Activate() {
    if (OnActivate) OnActivate(this);
}
void TCustomForm::Deactivate() {
    if (OnDeactivate) OnDeactivate(this);
}

// The close button and system menu go through Close, so a modal form gets mrCancel, and query and
// close actions apply instead of the window being destroyed.
void TCustomForm::WMClose(TMessage&) { Close(); }

// The stored window state follows the size type: minimized, maximized, and wsNormal for every
// other type. This keeps it in step with user actions as well as with SetWindowState.
void TCustomForm::WMSize(TMessage& M) {
    // A minimized window has no client area: its controls keep their places for its restoring
    // rather than being aligned into nothing over its small caption.
    if (M.WParam == SIZE_MINIMIZED) {
        UpdateBounds();
        DefaultHandler(M);
    } else {
        TWinControl::WMSize(M);
    }
    if (M.WParam == SIZE_MINIMIZED)
        FWindowState = TWindowState::wsMinimized;
    else if (M.WParam == SIZE_MAXIMIZED)
        FWindowState = TWindowState::wsMaximized;
    else
        FWindowState = TWindowState::wsNormal;
    Resize();
}

void TCustomForm::Resize() {
    if (OnResize) OnResize(this);
}

// The canvas is tied to the given DC only for the length of Paint.
void TCustomForm::PaintWindow(HDC DC) {
    FCanvas->PaintWith(DC, [this] { Paint(); });
}

void TCustomForm::Paint() {
    if (OnPaint) OnPaint(this);
}

// --- THintWindow ----------------------------------------------------------------------------

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
    // Hints use the system's info colours for background and text.
    SetVisible(false);
    SetParentColor(false);
    SetColor(clInfoBk);
    Font()->SetColor(clInfoText);
}

// A disabled topmost popup never takes input or activation. The tool-window style keeps it off the
// taskbar, and the application window owns it.
void THintWindow::CreateParams(TCreateParams& P) {
    TCustomControl::CreateParams(P);
    P.Style = WS_POPUP | WS_BORDER | WS_DISABLED;
    P.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    P.WndParent = Application ? Application->Handle() : nullptr;
}

// Visibility is handled directly by ActivateHint and ReleaseHint, not through the control's
// showing logic.
void THintWindow::UpdateShowing() {}

// The text is measured word-wrapped to MaxWidth with the hint font, then padded by 6 across and 2
// down, room for Paint's inset of 2 and 1. For example, text measuring 100 by 16 gives 0, 0, 106,
// 18.
TRect THintWindow::CalcHintRect(int MaxWidth, const std::string& AHint) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    RECT r{0, 0, MaxWidth, 0};
    DrawText(dc, AHint.c_str(), int(AHint.size()), &r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    r.right += 6;
    r.bottom += 2;
    return r;
}

// The rectangle is kept on screen: with a 1920-wide screen and width 106, left 1900 becomes 1814,
// and negatives become 0. The window shows without activation, and UpdateBounds resyncs the
// control with the position SetWindowPos set.
void THintWindow::ActivateHint(const TRect& R, const std::string& AHint) {
    SetText(AHint);
    HWND h = Handle();
    int w = R.right - R.left, hh = R.bottom - R.top;
    int x = std::min<int>(R.left, GetSystemMetrics(SM_CXSCREEN) - w);
    int y = std::min<int>(R.top, GetSystemMetrics(SM_CYSCREEN) - hh);
    SetWindowPos(h, HWND_TOPMOST, std::max(0, x), std::max(0, y), w, hh, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    UpdateBounds();
    Invalidate();
}

void THintWindow::ReleaseHint() {
    if (HandleAllocated() && IsWindowVisible(Handle())) ShowWindow(Handle(), SW_HIDE);
}

// The whole client area is filled first; the text is then drawn transparently, inset 2 from the
// left and 1 from the top.
void THintWindow::Paint() {
    TRect r = ClientRect();
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(r);
    r.left += 2;
    r.top += 1;
    Canvas()->Font()->SetColor(clInfoText);
    Canvas()->Brush()->SetStyle(TBrushStyle::bsClear);
    std::string text = Caption();
    HDC dc = Canvas()->Handle();
    SelectObject(dc, Canvas()->Font()->Handle());
    SetTextColor(dc, ColorToRGB(clInfoText));
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, text.c_str(), int(text.size()), &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

// Text before the first bar; with no bar, the whole hint. "Open|Opens a file" gives "Open".
std::string GetShortHint(const std::string& Hint) {
    auto bar = Hint.find('|');
    return bar == std::string::npos ? Hint : Hint.substr(0, bar);
}

// Text after the first bar only, so "a|b|c" gives "b|c"; with no bar, the whole hint.
std::string GetLongHint(const std::string& Hint) {
    auto bar = Hint.find('|');
    return bar == std::string::npos ? Hint : Hint.substr(bar + 1);
}

// --- TScreen --------------------------------------------------------------------------------

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

TScreen::~TScreen() = default;

int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

// Vertical logical pixels per inch of the screen, or 96 when the device reports none.
int TScreen::PixelsPerInch() const {
    HDC dc = GetDC(nullptr);
    int ppi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return ppi > 0 ? ppi : 96;
}

// For crDefault the arrow is set at once, then the window under the mouse is asked to set its own
// cursor. This happens only when it is one of this library's controls.
void TScreen::SetCursor(TCursor Value) {
    if (Value == FCursor) return;
    FCursor = Value;
    if (Value == crDefault) {
        // The control under the mouse picks its own again.
        win::SetCursor(Cursors(crArrow));
        POINT p;
        GetCursorPos(&p);
        HWND wnd = WindowFromPoint(p);
        if (FindControl(wnd)) SendMessage(wnd, WM_SETCURSOR, WPARAM(wnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    } else {
        win::SetCursor(Cursors(Value));
    }
}

// Cursors set through SetCursors take precedence, even for stock indexes. crNone gives no cursor,
// and unknown indexes give the arrow.
HCURSOR TScreen::Cursors(TCursor Index) {
    for (auto& [id, cursor] : FCursors)
        if (id == Index) return cursor;
    const char* stock = IDC_ARROW;
    switch (Index) {
    case crNone: return nullptr;
    case crCross: stock = IDC_CROSS; break;
    case crIBeam: stock = IDC_IBEAM; break;
    case crSize: stock = IDC_SIZEALL; break;
    case crSizeNESW: stock = IDC_SIZENESW; break;
    case crSizeNS: stock = IDC_SIZENS; break;
    case crSizeNWSE: stock = IDC_SIZENWSE; break;
    case crSizeWE: stock = IDC_SIZEWE; break;
    case crUpArrow: stock = IDC_UPARROW; break;
    case crHourGlass: stock = IDC_WAIT; break;
    case crNoDrop: stock = IDC_NO; break;
    case crHelp: stock = IDC_HELP; break;
    default: break;
    }
    return LoadCursor(nullptr, stock);
}

// Replaces an existing entry for Index or appends a new one, so each index appears once.
void TScreen::SetCursors(TCursor Index, HCURSOR Value) {
    for (auto& entry : FCursors)
        if (entry.first == Index) {
            entry.second = Value;
            return;
        }
    FCursors.emplace_back(Index, Value);
}

namespace {
// Returning 1 continues the enumeration.
int AddFontFamily(const LOGFONT* lf, const TEXTMETRIC*, DWORD, LPARAM param) {
    auto* list = reinterpret_cast<rtl::TStringList*>(param);
    list->Add(lf->lfFaceName);
    return 1;
}
} // namespace

// Built once on first use and cached sorted; fonts installed later are not listed.
rtl::TStrings* TScreen::Fonts() {
    if (!FFonts) {
        FFonts = std::make_unique<rtl::TStringList>();
        FFonts->SetSorted(true);
        HDC dc = GetDC(nullptr);
        EnumFontFamilies(dc, nullptr, &AddFontFamily, LPARAM(FFonts.get()));
        ReleaseDC(nullptr, dc);
    }
    return FFonts.get();
}

// No duplicate check; RemoveForm erases every occurrence.
void TScreen::AddForm(TCustomForm* Form) { FForms.push_back(Form); }

void TScreen::RemoveForm(TCustomForm* Form) {
    FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
    if (FActiveForm == Form) {
        FActiveForm = nullptr;
        FActiveControl = nullptr;
    }
    // A remembered control on the departing form is dropped even when that form was not the active
    // one.
    if (FActiveControl && FActiveControl->ParentForm() == Form) FActiveControl = nullptr;
}

// The active form is rotated to the front, keeping the others in order: [A, B, C] activating C
// gives [C, A, B]. A form not in the list still becomes active but leaves the list unchanged.
void TScreen::SetActiveForm(TCustomForm* Form) {
    if (Form == FActiveForm) return;
    FActiveForm = Form;
    // The active form comes first in the list.
    auto it = std::find(FForms.begin(), FForms.end(), Form);
    if (it != FForms.end()) std::rotate(FForms.begin(), it, it + 1);
    if (OnActiveFormChange) OnActiveFormChange(this);
}

void TScreen::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FActiveControl) FActiveControl = nullptr;
}

// Activating a control also makes its form the active form, before OnActiveControlChange fires.
void TScreen::SetActiveControl(TWinControl* Control) {
    if (Control == FActiveControl) return;
    FActiveControl = Control;
    if (Control) {
        Control->FreeNotification(this);
        if (TCustomForm* form = Control->ParentForm()) SetActiveForm(form);
    }
    if (OnActiveControlChange) OnActiveControlChange(this);
}

namespace {

// What a stored form keeps of the form itself: its client size rather than its outer one, with
// the border first, since the frame around the client area depends on it.
struct TFormRegistration {
    // Runs during static initialisation through the file-scope object below, registering TForm and
    // its stored properties.
    TFormRegistration() {
        using F = TForm;
        // Menu is listed after ClientHeight and ClientWidth, matching SetMenu's rule that the
        // stored client size is in place before the menu bar binds.
        RegisterClass<F>(
            "TForm", "",
            {
                IntegerProperty<F>("Left", &F::Left, &F::SetLeft),
                IntegerProperty<F>("Top", &F::Top, &F::SetTop),
                SetProperty<F>("BorderIcons", &F::BorderIcons, &F::SetBorderIcons,
                               {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"})
                    .WithDefault(biSystemMenu | biMinimize | biMaximize),
                EnumProperty<F>("BorderStyle", &F::BorderStyle, &F::SetBorderStyle,
                                {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow"})
                    .WithDefault(int(TFormBorderStyle::bsSizeable)),
                StringProperty<F>("Caption", &F::Caption, &F::SetCaption),
                IntegerProperty<F>("ClientHeight", &F::ClientHeight, &F::SetClientHeight),
                IntegerProperty<F>("ClientWidth", &F::ClientWidth, &F::SetClientWidth),
                ColorProperty<F>("Color", &F::Color, &F::SetColor).WithDefault(clBtnFace),
                ClassProperty<F>("Font", &F::Font),
                EnumProperty<F>("FormStyle", &F::FormStyle, &F::SetFormStyle, {"fsNormal", "fsStayOnTop"})
                    .WithDefault(0),
                IntegerProperty<F>("HelpContext", &F::HelpContext, &F::SetHelpContext).WithDefault(0),
                StringProperty<F>("Hint", &F::Hint, &F::SetHint),
                BooleanProperty<F>("KeyPreview", &F::KeyPreview, &F::SetKeyPreview).WithDefault(0),
                ComponentProperty<F>("ActiveControl", &F::ActiveControl, &F::SetActiveControl),
                ComponentProperty<F>("Menu", &F::Menu, &F::SetMenu),
                EnumProperty<F>("Position", &F::Position, &F::SetPosition,
                                {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter"})
                    .WithDefault(int(TPosition::poDesigned)),
                BooleanProperty<F>("ShowHint", &F::ShowHint, &F::SetShowHint).WithDefault(0),
                EventProperty<F>("OnActivate", &F::OnActivate),
                EventProperty<F>("OnClick", &F::OnClick),
                EventProperty<F>("OnClose", &F::OnClose),
                EventProperty<F>("OnCloseQuery", &F::OnCloseQuery),
                EventProperty<F>("OnCreate", &F::OnCreate),
                EventProperty<F>("OnDeactivate", &F::OnDeactivate),
                EventProperty<F>("OnDestroy", &F::OnDestroy),
                EventProperty<F>("OnHide", &F::OnHide),
                EventProperty<F>("OnKeyDown", &F::OnKeyDown),
                EventProperty<F>("OnKeyPress", &F::OnKeyPress),
                EventProperty<F>("OnPaint", &F::OnPaint),
                EventProperty<F>("OnResize", &F::OnResize),
                EventProperty<F>("OnShow", &F::OnShow),
            });
    }
} formRegistration;

} // namespace

} // namespace vcl
