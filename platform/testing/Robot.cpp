// The test robot over the window system's message hook.
#include "testing/Robot.h"

#include "vcl/WindowData.h"

#include "rtl/Clock.h"
#include "rtl/ScopeGuards.h"
#include "rtl/TestHooks.h"
#include "win/TestHooks.h"

#include <algorithm>
#include <cctype>

namespace testing_support {

using namespace win;

namespace {

// Drops the accelerator marks from a caption and turns "&&" into one '&'. For example, "&File"
// gives "File", "A&&B" gives "A&B", and a trailing lone '&' is dropped.
std::string WithoutAccel(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') out += '&', ++i;
            continue;
        }
        out += s[i];
    }
    return out;
}

// Compares case-insensitively over ASCII by the C locale's tolower. The cast to unsigned char
// keeps bytes above 127 from reaching tolower as negative values.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Captions compare exactly once accelerators are removed, while names and class names ignore case.
// A kind outside the switch matches nothing.
bool Matches(HWND w, const TBy& by) {
    switch (by.Kind) {
    case TBy::TKind::Caption: return WithoutAccel(GetWindowText(w)) == WithoutAccel(by.Value);
    case TBy::TKind::Name: return SameText(TRobot::NameOf(w), by.Value);
    case TBy::TKind::Class: return SameText(GetClassName(w), by.Value);
    }
    return false;
}

// Appends every descendant of parent depth-first, each child before its own children, and does not
// add parent itself.
void Descendants(HWND parent, std::vector<HWND>& out) {
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        out.push_back(c);
        Descendants(c, out);
    }
}

// The integer midpoint of the window's screen rectangle; for example, left 10 and right 21 give x
// 15.
POINT CentreOnScreen(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Moves to the point and then presses and releases there. This relies on each button's up message
// numbering one past its down message, so down may be any button's down message.
void PostClick(POINT screen, unsigned down) {
    PostMouseInput(WM_MOUSEMOVE, screen);
    PostMouseInput(down, screen);
    PostMouseInput(down + 1, screen);
}

// The key and shift that type a character on the US layout; vk 0 when none does.
std::pair<unsigned, bool> KeyOfChar(char c) {
    // A small letter maps to its capital's key code, so 'a' (97) gives 65, unshifted.
    if (c >= 'a' && c <= 'z') return {unsigned(c - 32), false};
    if (c >= 'A' && c <= 'Z') return {unsigned(c), true};
    if (c >= '0' && c <= '9') return {unsigned(c), false};
    // The character's position in this string is the digit whose shifted key types it: '@' is at
    // 2, so it gives key '2' with shift.
    static const std::string shiftedDigits = ")!@#$%^&*(";
    if (auto at = shiftedDigits.find(c); at != std::string::npos) return {unsigned('0' + at), true};
    // Each entry pairs the two characters that one key types, without and with shift.
    static const struct {
        char plain, shifted;
        unsigned vk;
    } oem[] = {
        {';', ':', VK_OEM_1},      {'=', '+', VK_OEM_PLUS}, {',', '<', VK_OEM_COMMA}, {'-', '_', VK_OEM_MINUS},
        {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2},    {'`', '~', VK_OEM_3},     {'[', '{', VK_OEM_4},
        {'\\', '|', VK_OEM_5},     {']', '}', VK_OEM_6},    {'\'', '"', VK_OEM_7},
    };
    for (auto& k : oem) {
        if (c == k.plain) return {k.vk, false};
        if (c == k.shifted) return {k.vk, true};
    }
    if (c == ' ') return {VK_SPACE, false};
    if (c == '\r' || c == '\n') return {VK_RETURN, false};
    if (c == '\t') return {VK_TAB, false};
    if (c == '\b') return {VK_BACK, false};
    return {0, false};
}

// Splits at each '|' and keeps empty parts. "File|Open" gives {"File", "Open"}, "a|" gives {"a",
// ""}, and "" gives {""}, so the result always has at least one element.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t bar = path.find('|', start);
        parts.push_back(path.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) return parts;
        start = bar + 1;
    }
}

// Cuts the menu text at its tab, where a shortcut is shown, before comparing. So "&Open\tCtrl+O"
// matches the caption "Open".
bool SameCaption(const std::string& menuText, const std::string& caption) {
    return WithoutAccel(menuText.substr(0, menuText.find('\t'))) == WithoutAccel(caption);
}

// The open pop-up menus of this process, the one shown last first.
std::vector<std::pair<HWND, HMENU>> OpenMenus() {
    // Keeps only visible windows of this process with the pop-up menu class, and only those that
    // hand back a menu handle.
    std::vector<std::pair<HWND, HMENU>> out;
    DWORD pid = GetCurrentProcessId();
    EnumWindows([&](HWND w) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w) && GetClassName(w) == "#32768")
            if (HMENU m = reinterpret_cast<HMENU>(SendMessage(w, MN_GETHMENU, 0, 0))) out.emplace_back(w, m);
        return true;
    });
    return out;
}

// A separator; the state of an item that opens a submenu holds its item count in the high byte.
bool IsSeparator(HMENU menu, int i) {
    UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
    return !(state & MF_POPUP) && (state & MF_SEPARATOR);
}

// Returns the first item by position, or -1 when none matches. The caption "-" matches a
// separator, and any other caption matches by its text.
int FindItem(HMENU menu, const std::string& caption) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        bool separator = IsSeparator(menu, i);
        if (separator ? caption == "-" : SameCaption(GetMenuString(menu, UINT(i), MF_BYPOSITION), caption)) return i;
    }
    return -1;
}

// Tries every open menu in turn and clicks the first one holding the caption whose item rectangle
// can be read. It returns false, leaving the step to retry, while no such menu is open yet.
bool ClickOpenMenuItem(const std::string& caption) {
    for (auto [wnd, menu] : OpenMenus()) {
        int i = FindItem(menu, caption);
        RECT r;
        if (i >= 0 && GetMenuItemRect(wnd, menu, UINT(i), &r)) {
            PostClick(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, WM_LBUTTONDOWN);
            return true;
        }
    }
    return false;
}

} // namespace

// Installs the robot as the message hook and keeps the previous hook. The destructor puts that
// hook back, so robots must be destroyed in the reverse order of their creation.
TRobot::TRobot() { FPrevious = SetMessageHook(&TRobot::Hook, this); }

TRobot::~TRobot() { SetMessageHook(FPrevious.proc, FPrevious.data); }

// Runs the previous hook first, then this robot's step.
void TRobot::Hook(void* Data) {
    auto* self = static_cast<TRobot*>(Data);
    if (self->FPrevious.proc) self->FPrevious.proc(self->FPrevious.data);
    self->Step();
}

// FRunning stops a step that pumps messages from re-entering Step through the hook. Nothing runs
// while input is still queued, so each step sees the effects of the input posted before it. The
// scope guard clears the flag even when a step throws.
void TRobot::Step() {
    if (FRunning || FSteps.empty() || HasQueuedInput()) return;
    FRunning = true;
    rtl::TScopeExit done([this] { FRunning = false; });
    // A step that leaves the loop nothing to take (an action, a check) is followed by the next
    // at once; otherwise the loop would find nothing and wait for ever.
    for (;;) {
        // A step that returns false stays at the front and is tried again on the next hook call.
        // That is how finds and waits for windows become polling.
        TStep step = FSteps.front();
        if (!step.Run()) break;
        FSteps.pop_front();
        MSG pending;
        // The loop stops as soon as input or any message waits, so the message loop handles it
        // before the next step runs.
        if (FSteps.empty() || HasQueuedInput() || PeekMessage(&pending, nullptr, 0, 0, PM_NOREMOVE)) break;
    }
}

void TRobot::Queue(std::string What, std::function<bool()> Run) { FSteps.push_back({std::move(What), std::move(Run)}); }

// Joins the names of the steps not yet done with "; ", for example "click OK; wait".
std::string TRobot::Describe() const {
    std::string out;
    for (auto& s : FSteps) out += (out.empty() ? "" : "; ") + s.What;
    return out;
}

// Visible top-level windows of this process, in the order EnumWindows gives them.
std::vector<HWND> TRobot::TopLevels() {
    std::vector<HWND> list;
    DWORD pid = GetCurrentProcessId();
    EnumWindows([&](HWND w) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w)) list.push_back(w);
        return true;
    });
    return list;
}

HWND TRobot::FindWindow(const TBy& By) {
    for (HWND w : TopLevels())
        if (Matches(w, By)) return w;
    return nullptr;
}

// Without a parent it searches every top-level window. It takes the first visible match in
// depth-first order, and a hidden window's descendants are still searched.
HWND TRobot::FindControl(const TBy& By, HWND Parent) {
    std::vector<HWND> roots = Parent ? std::vector<HWND>{Parent} : TopLevels();
    for (HWND root : roots) {
        std::vector<HWND> all;
        Descendants(root, all);
        for (HWND w : all)
            if (IsWindowVisible(w) && Matches(w, By)) return w;
    }
    return nullptr;
}

// Asks the window for its component name through a 256-byte buffer. A result of 0 or less, such as
// from a window that does not answer, gives "".
std::string TRobot::NameOf(HWND Wnd) {
    char buffer[256] = {};
    LRESULT n = SendMessage(Wnd, vcl::CM_GETCOMPONENTNAME, sizeof buffer, LPARAM(buffer));
    return n > 0 ? std::string(buffer) : std::string();
}

std::string TRobot::TextOf(HWND Wnd) { return GetWindowText(Wnd); }

// A result of 0 means the parent found no child of that name, which gives "".
std::string TRobot::ChildText(HWND Parent, const std::string& Name) {
    std::vector<char> buffer(4096);
    vcl::TChildTextQuery query{Name.c_str(), buffer.data(), int(buffer.size())};
    if (SendMessage(Parent, vcl::CM_GETCHILDTEXT, 0, LPARAM(&query)) == 0) return {};
    return buffer.data();
}

// A window that answers CM_ISMODAL with 1 wins. Failing that, if some top-level window is
// disabled, the first enabled one is taken as the window that disabled the rest. If all are
// enabled, there is no modal window.
HWND TRobot::ModalWindow() {
    std::vector<HWND> tops = TopLevels();
    for (HWND w : tops)
        if (IsWindowEnabled(w) && SendMessage(w, vcl::CM_ISMODAL, 0, 0) == 1) return w;
    bool anyDisabled = std::any_of(tops.begin(), tops.end(), [](HWND w) { return !IsWindowEnabled(w); });
    if (!anyDisabled) return nullptr;
    for (HWND w : tops)
        if (IsWindowEnabled(w)) return w;
    return nullptr;
}

// An empty Window value searches all top-level windows. A named window that is not yet shown, or a
// control that is missing or disabled, keeps the step waiting.
void TRobot::Click(const TBy& Control, const TBy& Window) {
    Queue("click " + Control.Value, [Control, Window] {
        HWND parent = Window.Value.empty() ? nullptr : FindWindow(Window);
        if (!Window.Value.empty() && !parent) return false;
        HWND target = FindControl(Control, parent);
        if (!target || !IsWindowEnabled(target)) return false;
        PostClick(CentreOnScreen(target), WM_LBUTTONDOWN);
        return true;
    });
}

// Client is in Wnd's client coordinates and is turned into screen coordinates when the step runs.
// Button is the down message to post.
void TRobot::ClickAt(HWND Wnd, POINT Client, unsigned Button) {
    Queue("click at a point", [Wnd, Client, Button] {
        if (!IsWindow(Wnd)) return false;
        POINT p = Client;
        win::ClientToScreen(Wnd, &p);
        PostClick(p, Button);
        return true;
    });
}

// The moves are integer interpolation. For example, from x 0 to x 10 in 3 steps posts 3, 6 and 10,
// so the last move always lands on To. A Steps value below 1 counts as 1.
void TRobot::Drag(HWND Wnd, POINT From, POINT To, int Steps) {
    Queue("drag", [=] {
        if (!IsWindow(Wnd)) return false;
        POINT a = From, b = To;
        win::ClientToScreen(Wnd, &a);
        win::ClientToScreen(Wnd, &b);
        PostMouseInput(WM_MOUSEMOVE, a);
        PostMouseInput(WM_LBUTTONDOWN, a);
        int n = std::max(1, Steps);
        for (int i = 1; i <= n; ++i)
            PostMouseInput(WM_MOUSEMOVE, POINT{a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n});
        PostMouseInput(WM_LBUTTONUP, b);
        return true;
    });
}

void TRobot::MoveTo(const TBy& Control) {
    Queue("move to " + Control.Value, [Control] {
        HWND target = FindControl(Control);
        if (!target) return false;
        PostMouseInput(WM_MOUSEMOVE, CentreOnScreen(target));
        return true;
    });
}

// Each character becomes key presses on the US layout, with shift held around the key when needed.
// All characters go in one step.
void TRobot::Type(const std::string& Text) {
    Queue("type " + Text, [Text] {
        for (char c : Text) {
            auto [vk, shift] = KeyOfChar(c);
            // A character without a key is posted to the focused window with a repeat count of 1.
            // It is dropped when nothing has focus.
            if (!vk) {
                // Characters no key types arrive as characters.
                if (HWND focus = GetFocus()) PostMessage(focus, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 1);
                continue;
            }
            if (shift) PostKeyInput(WM_KEYDOWN, VK_SHIFT);
            PostKeyInput(WM_KEYDOWN, vk);
            PostKeyInput(WM_KEYUP, vk);
            if (shift) PostKeyInput(WM_KEYUP, VK_SHIFT);
        }
        return true;
    });
}

// The modifiers go down as shift, ctrl, alt and come up in the reverse order, as a user's fingers
// would.
void TRobot::Key(unsigned VirtualKey, bool Shift, bool Ctrl, bool Alt) {
    Queue("key " + std::to_string(VirtualKey), [=] {
        if (Shift) PostKeyInput(WM_KEYDOWN, VK_SHIFT);
        if (Ctrl) PostKeyInput(WM_KEYDOWN, VK_CONTROL);
        if (Alt) PostKeyInput(WM_KEYDOWN, VK_MENU);
        PostKeyInput(WM_KEYDOWN, VirtualKey);
        PostKeyInput(WM_KEYUP, VirtualKey);
        if (Alt) PostKeyInput(WM_KEYUP, VK_MENU);
        if (Ctrl) PostKeyInput(WM_KEYUP, VK_CONTROL);
        if (Shift) PostKeyInput(WM_KEYUP, VK_SHIFT);
        return true;
    });
}

// Each caption becomes its own step. A step waits until a menu holding that caption is open, so
// clicking one level's item lets the next level open first.
void TRobot::ChooseMenu(const std::string& Path) {
    for (const std::string& caption : SplitPath(Path))
        Queue("choose menu item " + caption, [caption] { return ClickOpenMenuItem(caption); });
}

// The first part is clicked on the window's menu bar. The rest are found in the pop-up menus that
// open after it.
void TRobot::ChooseMenu(const TBy& Window, const std::string& Path) {
    std::vector<std::string> parts = SplitPath(Path);
    Queue("choose " + parts.front() + " on the menu bar", [Window, caption = parts.front()] {
        HWND wnd = FindWindow(Window);
        HMENU bar = wnd ? GetMenu(wnd) : nullptr;
        int i = bar ? FindItem(bar, caption) : -1;
        RECT r;
        if (i < 0 || !GetMenuItemRect(wnd, bar, UINT(i), &r)) return false;
        PostClick(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, WM_LBUTTONDOWN);
        return true;
    });
    for (std::size_t k = 1; k < parts.size(); ++k)
        Queue("choose menu item " + parts[k], [caption = parts[k]] { return ClickOpenMenuItem(caption); });
}

// Lists only the menu that OpenMenus puts first, with "-" for each separator.
std::vector<std::string> TRobot::OpenMenuItems() {
    std::vector<std::string> out;
    auto menus = OpenMenus();
    if (menus.empty()) return out;
    HMENU menu = menus.front().second;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (IsSeparator(menu, i))
            out.push_back("-");
        else
            out.push_back(GetMenuString(menu, UINT(i), MF_BYPOSITION));
    }
    return out;
}

// The window list is taken when the step is queued, not when it runs. Only a modal window that did
// not exist then counts, so a dialog already open is not acted on twice.
void TRobot::OnNextModal(std::function<void(HWND)> Action) {
    std::vector<HWND> before;
    EnumWindows([&](HWND w) {
        before.push_back(w);
        return true;
    });
    Queue("the next modal window", [before, Action] {
        HWND modal = ModalWindow();
        if (!modal || std::find(before.begin(), before.end(), modal) != before.end()) return false;
        Action(modal);
        return true;
    });
}

void TRobot::AnswerNextModal(const TBy& Button) {
    std::vector<HWND> before;
    EnumWindows([&](HWND w) {
        before.push_back(w);
        return true;
    });
    Queue("answer " + Button.Value, [before, Button] {
        HWND modal = ModalWindow();
        if (!modal || std::find(before.begin(), before.end(), modal) != before.end()) return false;
        HWND target = FindControl(Button, modal);
        if (!target) return false;
        PostClick(CentreOnScreen(target), WM_LBUTTONDOWN);
        return true;
    });
}

namespace {

// What a dialog's field holds is typed into the edit window itself: for a combo box, its edit part.
void SetFieldText(HWND Field, const std::string& Text) {
    // The field's first child window, when it has one, gets the text; otherwise the field itself
    // does.
    HWND edit = GetWindow(Field, GW_CHILD);
    SendMessage(edit ? edit : Field, WM_SETTEXT, 0, LPARAM(Text.c_str()));
}

} // namespace

// An empty FileName cancels the dialog instead of choosing. The name field must still be present
// before the button is clicked.
void TRobot::AnswerOpenDialog(const std::string& FileName) {
    std::vector<HWND> before;
    EnumWindows([&](HWND w) {
        before.push_back(w);
        return true;
    });
    Queue("answer the open dialog with " + FileName, [before, FileName] {
        HWND modal = ModalWindow();
        if (!modal || std::find(before.begin(), before.end(), modal) != before.end()) return false;
        HWND field = FindControl(TBy::Name("FileNameEdit"), modal);
        // Which button is pressed depends on FileName: "OK" when a name is given, "Cancel" when it
        // is empty.
        HWND button = FindControl(TBy::Name(FileName.empty() ? "Cancel" : "OK"), modal);
        if (!field || !button) return false;
        if (!FileName.empty()) SetFieldText(field, FileName);
        PostClick(CentreOnScreen(button), WM_LBUTTONDOWN);
        return true;
    });
}

// The step waits until the face, style and size fields and OK are all found. It then fills in all
// three fields before clicking OK.
void TRobot::AnswerFontDialog(const std::string& Face, const std::string& Style, int Size) {
    std::vector<HWND> before;
    EnumWindows([&](HWND w) {
        before.push_back(w);
        return true;
    });
    Queue("answer the font dialog with " + Face, [before, Face, Style, Size] {
        HWND modal = ModalWindow();
        if (!modal || std::find(before.begin(), before.end(), modal) != before.end()) return false;
        HWND face = FindControl(TBy::Name("FaceCombo"), modal);
        HWND style = FindControl(TBy::Name("StyleCombo"), modal);
        HWND size = FindControl(TBy::Name("SizeCombo"), modal);
        HWND ok = FindControl(TBy::Name("OK"), modal);
        if (!face || !style || !size || !ok) return false;
        SetFieldText(face, Face);
        SetFieldText(style, Style);
        SetFieldText(size, std::to_string(Size));
        PostClick(CentreOnScreen(ok), WM_LBUTTONDOWN);
        return true;
    });
}

// Moves the runtime's clock forward instead of sleeping, so timers due in that time become due at
// once.
void TRobot::Wait(unsigned Milliseconds) {
    Queue("wait", [Milliseconds] {
        AdvanceClock(Milliseconds);
        return true;
    });
}

// Runs Action inside the message loop in queue order. It always succeeds, so the next step can
// follow at once.
void TRobot::Do(std::function<void()> Action) {
    Queue("action", [Action] {
        Action();
        return true;
    });
}

// Ready is polled on each hook call until it returns true. What is the name that Describe reports
// while the step is pending.
void TRobot::WaitUntil(std::string What, std::function<bool()> Ready) { Queue(std::move(What), std::move(Ready)); }

void TRobot::AdvanceClock(unsigned Milliseconds) { rtl::AdvanceClock(Milliseconds); }

// With a null Wnd, every visible top-level window is repainted. SaveScreenshot receives that same
// null handle.
bool TRobot::Screenshot(const std::string& PngPath, HWND Wnd) {
    // What waits to be painted is painted first, so the picture shows what the user would see.
    std::vector<HWND> windows = Wnd ? std::vector<HWND>{Wnd} : TopLevels();
    for (HWND w : windows) {
        std::vector<HWND> all{w};
        Descendants(w, all);
        for (HWND x : all) UpdateWindow(x);
    }
    return SaveScreenshot(PngPath, Wnd);
}

} // namespace testing_support
