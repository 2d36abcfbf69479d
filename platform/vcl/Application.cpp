// The application object: its window, the message loop, exceptions, hints and help calls.
#include "vcl/Forms.h"
#include "vcl/TestHooks.h"

#include "vcl/Dialogs.h"
#include "vcl/HelpWindows.h"
#include "vcl/Menus.h"

#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/Paths.h"
#include "rtl/SysUtils.h"

namespace vcl {

using namespace win;

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

// Creates only the globals that are missing, so a second call while both exist changes nothing.
// The test fixture pairs it with DoneApplication to start each test from fresh objects.
void InitApplication() {
    if (!Application) Application = new TApplication(nullptr);
    if (!Screen) Screen = new TScreen(nullptr);
}

// Deleting a null pointer does nothing, so a second call in a row only resets pointers that are
// already null.
void DoneApplication() {
    delete Application;
    Application = nullptr;
    delete Screen;
    Screen = nullptr;
}

namespace {
// Made before the application and gone after it: its forms still call for help as they go.
std::vector<THelpCall> RecordedCalls;

// The application and the screen exist from the start of the module to its end.
struct ApplicationUnit {
    ApplicationUnit() {
        // The window system's state and the menus' are made before the application (a window,
        // a DC, a font, the queue, the menu commands), so that they are still there when the
        // application's forms go at the end.
        detail::MakeMenuState();
        InitApplication();
        // Each call below touches one piece of the window system's state only so that it is
        // created now. The measured size and the values returned are thrown away.
        HWND wnd = Application->Handle();
        HDC dc = GetDC(wnd);
        LOGFONT lf;
        // A negative lfHeight asks for a character height of 11, not a cell height.
        lf.lfHeight = -11;
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size;
        GetTextExtentPoint32(dc, "x", 1, &size);
        SelectObject(dc, old);
        DeleteObject(font);
        ReleaseDC(wnd, dc);
        HasQueuedInput();
        GetCursor();
        GetFocus();
        GetKeyState(VK_SHIFT);
        IsClipboardFormatAvailable(CF_TEXT);
        GetCaretBlinkTime();
    }
    ~ApplicationUnit() { DoneApplication(); }
} Unit;

std::vector<THelpCall>& HelpCalls() { return RecordedCalls; }
} // namespace

namespace {
// A help file named without a folder is looked for in the current folder, then in Windows'; its
// full name, or empty when it is not there.
std::string LocateHelpFile(const std::string& HelpFile) {
    // An empty name is never looked up, and the caller gets an empty result.
    if (HelpFile.empty()) return {};
    // With a folder in the name, only that exact path is checked and then made absolute. For
    // example, "C:\Help\app.hlp" comes back in full when it exists, and empty otherwise.
    if (!rtl::ExtractFilePath(HelpFile).empty())
        return rtl::FileExists(HelpFile) ? rtl::ExpandFileName(HelpFile) : std::string();
    for (std::string dir : {rtl::GetCurrentDir(), rtl::GetWindowsDirectory()}) {
        // The backslash is added only when it is missing, so "C:\WINDOWS" and "C:\WINDOWS\" both
        // give "C:\WINDOWS\app.hlp". dir is a copy, so the list is not changed.
        if (!dir.empty() && dir.back() != '\\') dir += '\\';
        if (rtl::FileExists(dir + HelpFile)) return dir + HelpFile;
    }
    // The help system's own file is asked for by its name alone.
    if (rtl::AnsiSameText(HelpFile, rtl::ExtractFileName(detail::SystemHelpFile()))) {
        std::string own = detail::SystemHelpFile();
        if (rtl::FileExists(own)) return own;
    }
    return {};
}
} // namespace

bool WinHelp(HWND Wnd, const std::string& HelpFile, unsigned Command, std::uintptr_t Data) {
    // Every call is recorded before anything else, failed ones included, for RecordedHelpCalls.
    // Key is filled from the text Data points to only for the two key commands and only when Data
    // is nonzero.
    THelpCall call{Wnd, HelpFile, Command, Data, {}};
    if ((Command == HELP_KEY || Command == HELP_PARTIALKEY) && Data) call.Key = reinterpret_cast<const char*>(Data);
    HelpCalls().push_back(call);
    // Quitting reports success whether or not a help window was open for the file.
    if (Command == HELP_QUIT) {
        if (std::string file = LocateHelpFile(HelpFile); !file.empty()) detail::CloseHelpWindow(file);
        return true;
    }
    // Setting the contents topic only reports whether a file was named; the file is not looked up.
    if (Command == HELP_SETCONTENTS) return !HelpFile.empty();
    // Help on help is the help system's own file, whatever file the program has.
    std::string asked = Command == HELP_HELPONHELP ? detail::SystemHelpFile() : HelpFile;
    // A program that named no help file has none to show.
    if (asked.empty()) return false;
    std::string file = LocateHelpFile(asked);
    if (file.empty()) {
        // As the help system does, the user hears which file is missing: by its name, as the
        // folders of the machine are none of the user's concern.
        MessageBox(Wnd, "Cannot find the " + rtl::ExtractFileName(asked) + " file.", "Windows Help",
                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Help on help opens the system's file at its contents. Every other command goes on unchanged
    // with the located full name.
    return detail::RunHelpCommand(Wnd, file, Command == HELP_HELPONHELP ? HELP_CONTENTS : Command, Data);
}

const std::vector<THelpCall>& RecordedHelpCalls() { return HelpCalls(); }
void ClearRecordedHelpCalls() { HelpCalls().clear(); }

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

// The hint timer is stopped before the components go, because its callback reaches the object
// through Application, which still points here. DestroyComponents frees the hint window, which the
// application owns, so FHintWindow is then only cleared.
TApplication::~TApplication() {
    Destroying();
    StopHintTimer();
    DestroyComponents();
    FHintWindow = nullptr;
    if (FOwnHandle && FHandle && IsWindow(FHandle)) DestroyWindow(FHandle);
}

LRESULT TApplication::CALLBACK_AppWndProc(HWND Wnd, unsigned Msg, WPARAM WParam, LPARAM LParam) {
    // Only messages for the current application's own window are handled here; the rest fall to
    // the default procedure.
    if (Application && Application->FHandle == Wnd) {
        if (Msg == WM_ACTIVATEAPP) {
            // A nonzero WParam means activation. An exception from the handler goes to
            // HandleException instead of leaving the window procedure.
            TNotifyEvent& handler = WParam ? Application->OnActivate : Application->OnDeactivate;
            if (handler) {
                try {
                    handler(Application);
                } catch (...) {
                    Application->HandleException(Application);
                }
            }
        }
        if (Msg == WM_CLOSE) {
            // Closing the application's window closes the main form instead. Returning 0 keeps
            // DefWindowProc from destroying the window itself.
            if (Application->FMainForm) Application->FMainForm->Close();
            return 0;
        }
    }
    return DefWindowProc(Wnd, Msg, WParam, LParam);
}

HWND TApplication::Handle() {
    // A window destroyed elsewhere is forgotten, so this call makes a new one.
    if (FHandle && !IsWindow(FHandle)) FHandle = nullptr;
    if (!FHandle) {
        static const char* className = "TApplication";
        WNDCLASS wc;
        // The class is registered when it is absent or was registered for another module instance,
        // so that windows made here use this module's CALLBACK_AppWndProc.
        if (!GetClassInfo(ModuleInstance(), className, &wc) || wc.hInstance != ModuleInstance()) {
            WNDCLASS made;
            made.lpfnWndProc = &CALLBACK_AppWndProc;
            made.hInstance = ModuleInstance();
            made.lpszClassName = className;
            RegisterClass(&made);
        }
        // Hidden and out of sight, as the application's window was.
        FHandle = CreateWindowEx(0, className, FTitle.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                 GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
                                 nullptr, ModuleInstance(), nullptr);
        // FOwnHandle records that the window was made here. The destructor and SetHandle destroy
        // only such a window.
        FOwnHandle = FHandle != nullptr;
    }
    return FHandle;
}

// Adopts a window the application did not make. Its own previous window is destroyed. The adopted
// one is never destroyed or retitled by the application.
void TApplication::SetHandle(HWND Value) {
    if (Value == FHandle) return;
    if (FOwnHandle && FHandle && IsWindow(FHandle)) DestroyWindow(FHandle);
    FHandle = Value;
    FOwnHandle = false;
}

bool TApplication::Active() const {
    HWND active = GetActiveWindow();
    // The application counts as active when the active window is its own window or one that
    // FindControl maps to a control.
    return active && (active == FHandle || FindControl(active));
}

void TApplication::SetTitle(const std::string& Value) {
    FTitle = Value;
    if (FHandle && FOwnHandle) SetWindowText(FHandle, Value.c_str());
}

void TApplication::SetHint(const std::string& Value) {
    if (Value == FHint) return;
    FHint = Value;
    if (OnHint) {
        try {
            OnHint(this);
        } catch (...) {
            HandleException(this);
        }
    }
}

// Returns false only when the queue is empty. WM_QUIT ends Run's loop through FTerminated but
// still counts as processed, so ProcessMessages goes on draining the queue.
bool TApplication::ProcessMessage() {
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (msg.message == WM_QUIT) {
        FTerminated = true;
        return true;
    }
    bool handled = false;
    if (OnMessage) {
        try {
            OnMessage(msg, handled);
        } catch (...) {
            HandleException(this);
            // A message whose OnMessage handler threw counts as handled and is not dispatched.
            handled = true;
        }
    }
    if (!handled) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return true;
}

void TApplication::ProcessMessages() {
    while (ProcessMessage()) {}
}

void TApplication::Idle() {
    // done starts true; an OnIdle handler can set it false to be called again without blocking.
    // Device contexts are freed on each idle pass, before WaitMessage blocks until new input
    // arrives.
    bool done = true;
    if (OnIdle) {
        try {
            OnIdle(this, done);
        } catch (...) {
            HandleException(this);
        }
    }
    FreeDeviceContexts();
    if (done) WaitMessage();
}

void TApplication::HandleMessage() {
    if (!ProcessMessage()) Idle();
}

void TApplication::Run() {
    // FTerminated is reset, so Run can be entered again after an earlier Terminate. Terminate only
    // posts WM_QUIT, so the loop ends when a later ProcessMessage takes that message.
    FTerminated = false;
    if (FMainForm) FMainForm->Show();
    while (!FTerminated) HandleMessage();
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::HandleException(TObject* Sender) {
    std::exception_ptr current = std::current_exception();
    // Outside a catch block there is no exception to handle.
    if (!current) return;
    try {
        std::rethrow_exception(current);
    } catch (const rtl::EAbort&) {
        return;
    } catch (const EMessageLoopIdle&) {
        throw; // a test's loop that would wait for ever ends here
    } catch (const std::exception& e) {
        // FHandlingException drops any exception that arrives while one is being shown, for
        // example from a message loop inside OnException. The flag is reset before a rethrow so
        // that the next exception is shown again.
        if (FHandlingException) return;
        FHandlingException = true;
        try {
            if (OnException)
                OnException(Sender, e);
            else
                ShowException(e);
        } catch (const EMessageLoopIdle&) {
            FHandlingException = false;
            throw;
        } catch (...) {}
        FHandlingException = false;
    } catch (...) {
        // An exception of no standard type is shown as a generic message, with no re-entry guard.
        rtl::Exception unknown("Unknown exception");
        try {
            ShowException(unknown);
        } catch (const EMessageLoopIdle&) {
            throw;
        } catch (...) {}
    }
}

void TApplication::ShowException(const std::exception& E) {
    std::string text = E.what();
    // A period is added when the last character's code is above '.'. For example, "Disk full"
    // becomes "Disk full.", while text ending in '.', '!' or a space stays as it is.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    MessageBox(text, FTitle, MB_OK | MB_ICONHAND);
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, unsigned Flags) {
    return vcl::MessageBox(Handle(), Text, Caption, Flags);
}

bool TApplication::HelpCommand(unsigned Command, std::uintptr_t Data) {
    return WinHelp(Handle(), FHelpFile, Command, Data);
}

bool TApplication::HelpContext(int Context) { return HelpCommand(HELP_CONTEXT, std::uintptr_t(Context)); }

bool TApplication::HelpJump(const std::string& JumpID) {
    // Data carries the address of JumpID's characters, which are valid only during this call;
    // WinHelp reads them before returning.
    return WinHelp(Handle(), FHelpFile, HELP_KEY, std::uintptr_t(JumpID.c_str()));
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Only removals matter here. Pointers to the component being freed are cleared. When the hint
    // control goes, its hint is also cancelled; HintMouseMessage asks for that notice through
    // FreeNotification.
    if (Operation != TOperation::opRemove) return;
    if (AComponent == FHintControl) {
        FHintControl = nullptr;
        CancelHint();
    }
    if (AComponent == FHintWindow) FHintWindow = nullptr;
    if (AComponent == FMainForm) FMainForm = nullptr;
}

// --- Hints ----------------------------------------------------------------------------------

void TApplication::CALLBACK_HintTimer(HWND, unsigned, UINT_PTR, DWORD) {
    // The timer callback is static and reaches whichever application is current.
    if (Application) Application->HintTimerExpired();
}

void TApplication::StartHintTimer(unsigned Ms) {
    // Only one hint timer exists at a time; starting one kills the previous one.
    StopHintTimer();
    FHintTimer = SetTimer(nullptr, 0, Ms, &CALLBACK_HintTimer);
}

void TApplication::StopHintTimer() {
    if (FHintTimer) KillTimer(nullptr, FHintTimer);
    FHintTimer = 0;
}

void TApplication::HintMouseMessage(TControl* Control, TMessage& Message) {
    if (Message.Msg == WM_MOUSEMOVE) {
        // Hint state changes only when the mouse moves onto a different control, so moving within
        // one control keeps its timer running. The timer starts only when both the application and
        // the control allow hints and the short hint is not empty.
        if (Control != FHintControl) {
            CancelHint();
            FHintControl = Control;
            if (Control) Control->FreeNotification(this);
            SetHint(Control ? GetLongHint(Control->Hint()) : std::string());
            if (Control && FShowHint && Control->ShowHint() && !GetShortHint(Control->Hint()).empty())
                StartHintTimer(unsigned(FHintPause));
        }
        return;
    }
    // Any button message in the range WM_LBUTTONDOWN to WM_MOUSELAST cancels the hint.
    if (Message.Msg >= WM_LBUTTONDOWN && Message.Msg <= WM_MOUSELAST) CancelHint();
}

void TApplication::CancelHint() {
    StopHintTimer();
    if (FHintWindow) FHintWindow->ReleaseHint();
    FHintShowing = false;
}

void TApplication::HintTimerExpired() {
    StopHintTimer();
    // One timer serves both steps: its first expiry, after FHintPause, shows the hint, and the
    // next, after FHintHidePause, hides it.
    if (FHintShowing) {
        CancelHint();
        return;
    }
    POINT p;
    GetCursorPos(&p);
    ActivateHint(p);
}

void TApplication::ActivateHint(TPoint CursorPos) {
    TControl* control = FHintControl;
    // The control may have been hidden since the timer was started.
    if (!control || !control->Showing()) return;
    std::string text = GetShortHint(control->Hint());
    if (text.empty()) return;
    if (!FHintWindow) {
        FHintWindow = new THintWindow(this);
        FHintWindow->SetName("HintWindow");
    }
    TRect r = FHintWindow->CalcHintRect(GetSystemMetrics(SM_CXSCREEN), text);
    // The hint goes 20 pixels below the cursor. With the cursor at (100,200) and a calculated rect
    // of (0,0,60,18), it lands at (100,220,160,238).
    OffsetRect(&r, CursorPos.x, CursorPos.y + 20);
    FHintWindow->ActivateHint(r, text);
    FHintShowing = true;
    StartHintTimer(unsigned(FHintHidePause));
}

} // namespace vcl
