// Window frames: caption buttons and their commands, the system menu, moving and sizing within
// the tracking limits, minimized and maximized places, context help and a new screen size.
#include "WinTestSupport.h"
#include "win/TestHooks.h"

#include <functional>
#include <string>
#include <vector>

using namespace wintest;

namespace {

// Fixture for frame tests: alongside the base setup it registers a class without a working close
// box, and its helpers turn window-relative points into screen input, queue it, then pump so the
// test sees the settled result.
class Frames : public WinTest {
protected:
    // The base setup runs first; "TNoClose" differs from the windows made with "TRecorder" only by
    // CS_NOCLOSE, which the cases compare against.
    void SetUp() override {
        WinTest::SetUp();
        WNDCLASS wc;
        wc.style = CS_NOCLOSE;
        wc.lpfnWndProc = CALLBACK_Recorder;
        wc.hInstance = TestInstance();
        wc.lpszClassName = "TNoClose";
        RegisterClass(&wc);
    }
    // The class is unregistered after the base teardown, so each test's SetUp registers it anew.
    void TearDown() override {
        WinTest::TearDown();
        UnregisterClass("TNoClose", TestInstance());
    }

    // WS_VISIBLE is always added and the rectangle is given as corners: the default {100, 100,
    // 400, 300} makes a 300 x 200 window at 100,100. Activation, focus and a pump follow so the
    // window's start-up messages are handled before the test looks.
    HWND Framed(DWORD style, DWORD exStyle, const char* cls = "TRecorder", RECT r = RECT{100, 100, 400, 300}) {
        HWND h = CreateWindowEx(exStyle, cls, "Frame", style | WS_VISIBLE, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, nullptr, nullptr, TestInstance(), nullptr);
        SetActiveWindow(h);
        SetFocus(h);
        Pump();
        return h;
    }
    // A click at a point of the window (window coordinates), pressed and let go there; the keys
    // after it are for a loop the click starts.
    void ClickAt(HWND h, POINT p, bool twice = false, std::initializer_list<UINT> then = {}) {
        // The point is offset by the window's top-left: at 100,100, {286, 13} becomes screen
        // 386,113.
        RECT r;
        GetWindowRect(h, &r);
        POINT s{r.left + p.x, r.top + p.y};
        // Two down/up pairs in a row make a double click.
        for (int i = 0; i < (twice ? 2 : 1); ++i) {
            PostMouseInput(WM_LBUTTONDOWN, s);
            PostMouseInput(WM_LBUTTONUP, s);
        }
        // The keys are queued behind the clicks, so a loop the click opens reads them during the
        // same Pump.
        Keys(then);
        Pump();
    }
    // Two moves are posted, the first halfway with integer halves (dx 30 gives 15), so a size loop
    // sees two steps and sends WM_SIZING twice.
    void Drag(HWND h, POINT from, int dx, int dy) {
        RECT r;
        GetWindowRect(h, &r);
        POINT s{r.left + from.x, r.top + from.y};
        PostMouseInput(WM_LBUTTONDOWN, s);
        PostMouseInput(WM_MOUSEMOVE, POINT{s.x + dx / 2, s.y + dy / 2});
        PostMouseInput(WM_MOUSEMOVE, POINT{s.x + dx, s.y + dy});
        PostMouseInput(WM_LBUTTONUP, POINT{s.x + dx, s.y + dy});
        Pump();
    }
    // Only posts; a later Pump, or a loop that a SendMessage starts, takes the keys in order.
    void Keys(std::initializer_list<UINT> keys) {
        for (UINT k : keys) {
            PostKeyInput(WM_KEYDOWN, k);
            PostKeyInput(WM_KEYUP, k);
        }
    }
    // The system commands the window got, its system menu opening as 1.
    std::vector<UINT> Commands(HWND h) {
        // Walks the log in order; a WM_INITMENUPOPUP whose lParam high word is set is the system
        // menu's, noted as Menu.
        std::vector<UINT> out;
        for (auto& l : Log())
            if (l.hwnd == h && l.msg == WM_SYSCOMMAND)
                out.push_back(UINT(l.wParam));
            else if (l.hwnd == h && l.msg == WM_INITMENUPOPUP && HIWORD(std::uintptr_t(l.lParam)))
                out.push_back(1);
        return out;
    }
    // Screen coordinates, frame included.
    static RECT RectOf(HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        return r;
    }
    // Reads through the window DC, so x and y count from the frame's top-left corner, not the
    // client area's.
    static COLORREF At(HWND h, int x, int y) {
        HDC dc = GetWindowDC(h);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(h, dc);
        return c;
    }
};

// Distinct from 0, which means no command, and from the SC_ values.
constexpr UINT Menu = 1; // the system menu opened
constexpr DWORD Sizeable = WS_OVERLAPPEDWINDOW;
constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// Each point is hit-tested and then clicked; the hit code and the command the click produces are
// checked separately.
TEST_F(Frames, EachHitPointGivesItsCommandWhenClickedAndReleased) {
    // at is in window coordinates; a caption click's command carries its hit code in the low bits,
    // a border's the WMSZ_ edge.
    struct Point {
        POINT at;
        int ht;
        UINT command; // 0: none
    };
    struct Case {
        const char* name;
        DWORD style, exStyle;
        const char* cls;
        bool closeGreyedInMenu;
        std::vector<Point> points;
    };
    // A 300 x 200 window: a sizeable frame is 4 pixels, a fixed one 3; the caption 18 pixels with
    // 16 x 14 boxes (a tool window's 14 with a 12 x 10 close box), 2 pixels in from its right.
    const std::vector<Point> sizeable = {
        {{286, 13}, HTCLOSE, SC_CLOSE},
        {{268, 13}, HTMAXBUTTON, SC_MAXIMIZE},
        {{252, 13}, HTMINBUTTON, SC_MINIMIZE},
        {{12, 13}, HTSYSMENU, Menu},
        {{150, 13}, HTCAPTION, SC_MOVE | HTCAPTION},
        {{1, 100}, HTLEFT, SC_SIZE | WMSZ_LEFT},
        {{298, 100}, HTRIGHT, SC_SIZE | WMSZ_RIGHT},
        {{150, 1}, HTTOP, SC_SIZE | WMSZ_TOP},
        {{150, 198}, HTBOTTOM, SC_SIZE | WMSZ_BOTTOM},
        {{1, 1}, HTTOPLEFT, SC_SIZE | WMSZ_TOPLEFT},
        {{298, 1}, HTTOPRIGHT, SC_SIZE | WMSZ_TOPRIGHT},
        {{1, 198}, HTBOTTOMLEFT, SC_SIZE | WMSZ_BOTTOMLEFT},
        {{298, 198}, HTBOTTOMRIGHT, SC_SIZE | WMSZ_BOTTOMRIGHT},
        {{150, 100}, HTCLIENT, 0},
    };
    // Worked for the sizeable frame: the close box spans x 278..293 (300 - 4 - 2 = 294, less 16),
    // so 286 is inside it. A dialog's 3-pixel frame puts it at 279..294, hence 287. The dialog's
    // border points give HTBORDER and no command, since that frame is not sizeable.
    const std::vector<Case> cases = {
        {"sizeable", Sizeable, 0, "TRecorder", false, sizeable},
        {"dialog with ?",
         DialogStyle,
         WS_EX_DLGMODALFRAME | WS_EX_CONTEXTHELP,
         "TRecorder",
         false,
         {{{287, 12}, HTCLOSE, SC_CLOSE},
          {{269, 12}, HTHELP, SC_CONTEXTHELP},
          {{12, 12}, HTCAPTION, SC_MOVE | HTCAPTION},
          {{1, 100}, HTBORDER, 0},
          {{298, 198}, HTBORDER, 0}}},
        {"dialog",
         DialogStyle,
         WS_EX_DLGMODALFRAME,
         "TRecorder",
         false,
         {{{287, 12}, HTCLOSE, SC_CLOSE}, {{269, 12}, HTCAPTION, SC_MOVE | HTCAPTION}}},
        {"tool window",
         DialogStyle,
         WS_EX_TOOLWINDOW,
         "TRecorder",
         false,
         {{{289, 10}, HTCLOSE, SC_CLOSE},
          {{275, 10}, HTCAPTION, SC_MOVE | HTCAPTION},
          {{8, 10}, HTCAPTION, SC_MOVE | HTCAPTION}}},
        {"no close class",
         Sizeable,
         0,
         "TNoClose",
         false,
         {{{286, 13}, HTCLOSE, 0}, {{268, 13}, HTMAXBUTTON, SC_MAXIMIZE}}},
        {"close greyed in the menu",
         Sizeable,
         0,
         "TRecorder",
         true,
         {{{286, 13}, HTCLOSE, 0}, {{252, 13}, HTMINBUTTON, SC_MINIMIZE}}},
        {"no maximize box",
         WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
         0,
         "TRecorder",
         false,
         {{{269, 12}, HTMAXBUTTON, 0}, {{253, 12}, HTMINBUTTON, SC_MINIMIZE}}},
    };
    // A fresh window per point, so a command from one point cannot change the window the next
    // point is tried on.
    for (const Case& c : cases)
        for (const Point& p : c.points) {
            Log().clear();
            HWND h = Framed(c.style, c.exStyle, c.cls);
            // Greying Close in the menu leaves the box's hit area but takes away its command.
            if (c.closeGreyedInMenu) EnableMenuItem(GetSystemMenu(h, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
            // The command is noted and not carried out; an open system menu is closed by Escape.
            Handlers()[h] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT*) { return m == WM_SYSCOMMAND; };
            RECT r = RectOf(h);
            // The hit test takes screen coordinates packed into lParam.
            EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(r.left + p.at.x, r.top + p.at.y)), p.ht)
                << c.name << " at " << p.at.x << "," << p.at.y;
            // Clicking the system-menu box opens a menu loop, which the queued Escape ends.
            if (p.command == Menu)
                ClickAt(h, p.at, false, {VK_ESCAPE});
            else
                ClickAt(h, p.at);
            std::vector<UINT> want;
            if (p.command) want.push_back(p.command);
            EXPECT_EQ(Commands(h), want) << c.name << " at " << p.at.x << "," << p.at.y;
            DestroyWindow(h);
            // Spaces this click from the next window's in time, so the two are not paired as a
            // double click.
            rtl::AdvanceClock(1000);
        }
}

// The close box is pressed, the mouse goes off it, back on, off again, and is let go in the client
// area.
TEST_F(Frames, APressedBoxShowsPushedAndLettingGoElsewhereTakesItBack) {
    HWND h = Framed(Sizeable, 0);
    RECT r = RectOf(h);
    // 278,6 is the close box's top-left pixel: x 278 as above, y 4 + 2.
    std::vector<COLORREF> corner; // the close box's top-left pixel each time the loop looks
    // The pair is allocated here and freed below from the hook data that removing the hook hands
    // back.
    SetMessageHook(
        [](void* data) {
            auto* seen = static_cast<std::pair<HWND, std::vector<COLORREF>*>*>(data);
            seen->second->push_back(At(seen->first, 278, 6));
        },
        new std::pair<HWND, std::vector<COLORREF>*>(h, &corner));
    PostMouseInput(WM_LBUTTONDOWN, POINT{r.left + 286, r.top + 13});
    PostMouseInput(WM_MOUSEMOVE, POINT{r.left + 200, r.top + 13});
    PostMouseInput(WM_MOUSEMOVE, POINT{r.left + 284, r.top + 12});
    PostMouseInput(WM_MOUSEMOVE, POINT{r.left + 150, r.top + 100});
    PostMouseInput(WM_LBUTTONUP, POINT{r.left + 150, r.top + 100});
    Pump();
    MessageHook hook = SetMessageHook(nullptr, nullptr);
    // SetMessageHook returns the hook it replaces, whose data is the pair allocated above.
    delete static_cast<std::pair<HWND, std::vector<COLORREF>*>*>(hook.data);
    EXPECT_TRUE(IsWindow(h)) << "let go outside the box: no close";
    // Raised (white edge), pushed (black edge), raised when the mouse left, pushed on coming
    // back, raised at the end.
    std::vector<COLORREF> changes;
    // Runs of equal colours are collapsed, so how many looks the loop takes per state does not
    // matter.
    for (COLORREF c : corner)
        if (changes.empty() || changes.back() != c) changes.push_back(c);
    EXPECT_EQ(changes, (std::vector<COLORREF>{RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0),
                                              RGB(255, 255, 255)}));
    EXPECT_EQ(At(h, 278, 6), RGB(255, 255, 255));
}

// Frame, caption height and box size per style, read from pixels.
TEST_F(Frames, CaptionAndBoxesHaveTheirSizes) {
    struct Case {
        const char* name;
        DWORD exStyle;
        int frame, caption, boxW, boxH;
    };
    for (const Case& c : {Case{"normal", 0, 4, 18, 16, 14}, Case{"tool window", WS_EX_TOOLWINDOW, 4, 14, 12, 10}}) {
        HWND h = Framed(Sizeable, c.exStyle);
        const COLORREF navy = GetSysColor(COLOR_ACTIVECAPTION), face = GetSysColor(COLOR_BTNFACE);
        // right is one past the close box: for the normal case 294, so the box spans x 278..293
        // and y 6..19.
        int f = c.frame, right = 300 - f - 2;
        EXPECT_EQ(At(h, 150, f), navy) << c.name;
        EXPECT_EQ(At(h, 150, f + c.caption - 1), navy) << c.name;
        // Row f + caption, 22 for the normal case, is the first below the caption.
        EXPECT_EQ(At(h, 150, f + c.caption), face) << c.name << ": the line under the caption";
        // The close box: white top-left, black bottom-right, the caption around it.
        EXPECT_EQ(At(h, right - c.boxW, f + 2), RGB(255, 255, 255)) << c.name;
        EXPECT_EQ(At(h, right - 1, f + 2 + c.boxH - 1), RGB(0, 0, 0)) << c.name;
        // One pixel outside each side of the box is caption colour, which pins the box's size
        // exactly.
        EXPECT_EQ(At(h, right - c.boxW - 1, f + 2), navy) << c.name;
        EXPECT_EQ(At(h, right, f + 2), navy) << c.name;
        EXPECT_EQ(At(h, right - c.boxW, f + 1), navy) << c.name;
        EXPECT_EQ(At(h, right - c.boxW, f + 2 + c.boxH), navy) << c.name;
        DestroyWindow(h);
    }
}

// items lists the menu in order: "|" is a separator and a trailing "-" marks a greyed item.
TEST_F(Frames, SystemMenuItemsAndGreyStatesPerStyle) {
    struct Case {
        const char* name;
        DWORD style, exStyle;
        int show;
        const char* cls;
        std::string items; // "-" marks a greyed item
    };
    const std::vector<Case> cases = {
        {"sizeable", Sizeable, 0, SW_SHOWNORMAL, "TRecorder",
         "&Restore- &Move &Size Mi&nimize Ma&ximize | &Close\tAlt+F4"},
        {"maximized", Sizeable, 0, SW_SHOWMAXIMIZED, "TRecorder",
         "&Restore &Move- &Size- Mi&nimize Ma&ximize- | &Close\tAlt+F4"},
        {"minimized", Sizeable, 0, SW_MINIMIZE, "TRecorder",
         "&Restore &Move &Size- Mi&nimize- Ma&ximize | &Close\tAlt+F4"},
        {"single frame, minimize only", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, SW_SHOWNORMAL,
         "TRecorder", "&Restore- &Move &Size- Mi&nimize Ma&ximize- | &Close\tAlt+F4"},
        {"dialog", DialogStyle, WS_EX_DLGMODALFRAME, SW_SHOWNORMAL, "TRecorder", "&Move &Close\tAlt+F4"},
        {"tool window", DialogStyle, WS_EX_TOOLWINDOW, SW_SHOWNORMAL, "TRecorder", "&Move &Close\tAlt+F4"},
        {"no close class", Sizeable, 0, SW_SHOWNORMAL, "TNoClose",
         "&Restore- &Move &Size Mi&nimize Ma&ximize | &Close\tAlt+F4-"},
    };
    for (const Case& c : cases) {
        Log().clear();
        HWND h = Framed(c.style, c.exStyle, c.cls);
        // The show state is applied after creation, and the window is activated again so the keys
        // reach it.
        ShowWindow(h, c.show);
        SetActiveWindow(h);
        std::string seen;
        // seen is captured by reference; returning false lets the default handling go on and open
        // the menu.
        Handlers()[h] = [&](HWND, UINT m, WPARAM w, LPARAM l, LRESULT*) {
            if (m != WM_INITMENUPOPUP || !HIWORD(std::uintptr_t(l))) return false;
            HMENU menu = reinterpret_cast<HMENU>(w);
            for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
                if (!seen.empty()) seen += ' ';
                seen += (state & MF_SEPARATOR) ? "|" : GetMenuString(menu, UINT(i), MF_BYPOSITION);
                if (state & MF_GRAYED) seen += '-';
            }
            return false;
        };
        // Alt+Space opens it, Escape closes it.
        PostKeyInput(WM_KEYDOWN, VK_MENU);
        PostKeyInput(WM_KEYDOWN, VK_SPACE);
        PostKeyInput(WM_KEYUP, VK_SPACE);
        PostKeyInput(WM_KEYDOWN, VK_ESCAPE);
        PostKeyInput(WM_KEYUP, VK_MENU);
        Pump();
        EXPECT_EQ(seen, c.items) << c.name;
        // Items are separated by single spaces: the sizeable string has 6, so 7 items, with
        // separator and Close counted.
        EXPECT_EQ(GetMenuItemCount(GetSystemMenu(h, FALSE)), int(std::count(c.items.begin(), c.items.end(), ' ') + 1));
        // Removed before the loop iteration ends, since the handler refers to seen, which goes out
        // of scope then.
        Handlers().erase(h);
        DestroyWindow(h);
    }
}

// The menu is opened by a right click in the caption and an item chosen from the keyboard.
TEST_F(Frames, TheSystemMenuOpensOnARightClickAndItsChoiceIsCarriedOut) {
    HWND h = Framed(Sizeable, 0);
    HMENU menu = GetSystemMenu(h, FALSE);
    AppendMenu(menu, MF_STRING, 0x0100, "&Extra");
    RECT r = RectOf(h);
    POINT at{r.left + 150, r.top + 13};
    PostMouseInput(WM_RBUTTONDOWN, at);
    PostMouseInput(WM_RBUTTONUP, at);
    // Up from the just-opened menu lands on its last item, the appended 0x0100.
    Keys({VK_UP, VK_RETURN}); // the last item: the program's own
    Pump();
    EXPECT_EQ(Commands(h), (std::vector<UINT>{Menu, 0x0100}));
    // Reverting returns null and restores the stock items.
    EXPECT_EQ(GetSystemMenu(h, TRUE), nullptr);
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(h, FALSE)), 7) << "revert drops the program's item";
}

// The window starts at 197 x 380, exactly the minimum height and the fixed width.
TEST_F(Frames, DraggingMovesAndSizesWithinTheTrackingLimits) {
    // As a dialog whose width is fixed at 197 and whose height is at least 380.
    HWND h = Framed(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU, 0, "TRecorder", RECT{1, 99, 198, 479});
    // Track sizes are set and false is returned, so default handling goes on with them.
    Handlers()[h] = [](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (m == WM_GETMINMAXINFO) {
            auto* mm = reinterpret_cast<MINMAXINFO*>(l);
            mm->ptMinTrackSize = POINT{197, 380};
            mm->ptMaxTrackSize = POINT{197, GetSystemMetrics(SM_CYSCREEN)};
        }
        return false;
    };
    // A caption drag moves the whole rectangle by 30,20: {1, 99, 198, 479} becomes {31, 119, 228,
    // 499}.
    Drag(h, POINT{100, 10}, 30, 20);
    EXPECT_EQ(RectOf(h), (RECT{31, 119, 228, 499}));
    Log().clear();
    // Widening by 80 would give 277, over the maximum of 197, so nothing changes, yet each of the
    // two moves still sends WM_SIZING.
    Drag(h, POINT{196, 200}, 80, 0); // the right border
    EXPECT_EQ(RectOf(h), (RECT{31, 119, 228, 499})) << "the width stays 197";
    EXPECT_EQ(MessagesOf(h, {WM_ENTERSIZEMOVE, WM_SIZING, WM_EXITSIZEMOVE}),
              (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_SIZING, WM_SIZING, WM_EXITSIZEMOVE}));
    // y 379 is the last row of the 380-high window; the bottom goes from 499 to 559.
    Drag(h, POINT{100, 379}, 0, 60); // the bottom border
    EXPECT_EQ(RectOf(h), (RECT{31, 119, 228, 559}));
    // The width is fixed, so left stays 31; a top of 519 would leave a height of 40, so it is held
    // at 559 - 380 = 179.
    Drag(h, POINT{0, 0}, -50, 400); // the top-left corner, down past the smallest height
    EXPECT_EQ(RectOf(h), (RECT{31, 179, 228, 559}));
    // From the keyboard: Move, two steps right and one down, Enter; then Size, Escape.
    Keys({VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN});
    SendMessage(h, WM_SYSCOMMAND, SC_MOVE, 0);
    EXPECT_EQ(RectOf(h), (RECT{47, 187, 244, 567}));
    Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_ESCAPE});
    SendMessage(h, WM_SYSCOMMAND, SC_SIZE, 0);
    EXPECT_EQ(RectOf(h), (RECT{47, 187, 244, 567})) << "Escape puts it back";
    // The first Down only picks the bottom edge and the next two add 8 each, 567 to 583; the fixed
    // width leaves Right nothing to do.
    Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RIGHT, VK_RETURN});
    SendMessage(h, WM_SYSCOMMAND, SC_SIZE, 0);
    EXPECT_EQ(RectOf(h), (RECT{47, 187, 244, 583})) << "down picks the bottom edge; across it, only the corner";
}

// The maximized rectangle puts the 4-pixel frame just outside a 1024 x 768 screen.
TEST_F(Frames, DoubleClickMaximizesAndRestoresAndMinimizedWindowsLineUpAtTheBottom) {
    HWND h = Framed(Sizeable, 0);
    ClickAt(h, POINT{150, 13}, true);
    EXPECT_TRUE(IsZoomed(h));
    EXPECT_EQ(RectOf(h), (RECT{-4, -4, 1028, 772}));
    // x 1027 lies in the frame past the screen's edge: a plain border, not a sizing edge.
    EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(1027, 300)), HTBORDER) << "no sizing while maximized";
    // Keeps the next double click from pairing with the clicks before it.
    rtl::AdvanceClock(1000);
    ClickAt(h, POINT{150, 13}, true);
    EXPECT_FALSE(IsZoomed(h));
    EXPECT_EQ(RectOf(h), (RECT{100, 100, 400, 300}));

    HWND other = Framed(Sizeable, 0, "TRecorder", RECT{200, 200, 500, 400});
    ShowWindow(h, SW_MINIMIZE);
    ShowWindow(other, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(h));
    // Minimized windows are 160 x 24, lined up from the left at the bottom: 768 - 24 = 744, the
    // second from x 160.
    EXPECT_EQ(RectOf(h), (RECT{0, 744, 160, 768}));
    EXPECT_EQ(RectOf(other), (RECT{160, 744, 320, 768}));
    EXPECT_NE(GetActiveWindow(), other);
    RECT client;
    GetClientRect(h, &client);
    EXPECT_TRUE(IsRectEmpty(&client));
    // x 140 lies near the right end of h's 160-wide strip, where its close box is.
    EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(140, 755)), HTCLOSE);
    // Its first box restores it.
    rtl::AdvanceClock(1000);
    ClickAt(other, POINT{112, 10});
    EXPECT_FALSE(IsIconic(other));
    EXPECT_EQ(RectOf(other), (RECT{200, 200, 500, 400}));
    rtl::AdvanceClock(1000);
    // A double click on the strip's caption restores h too.
    ClickAt(h, POINT{60, 10}, true);
    EXPECT_EQ(RectOf(h), (RECT{100, 100, 400, 300}));
}

// Shrinks the screen to 800 x 600 and checks where each kind of window ends up.
TEST_F(Frames, ANewScreenSizeMovesMaximizedAndMinimizedWindowsAndIsAnnounced) {
    HWND big = Framed(Sizeable, 0);
    HWND small = Framed(Sizeable, 0, "TRecorder", RECT{50, 50, 250, 150});
    HWND plain = Framed(Sizeable, 0, "TRecorder", RECT{300, 300, 500, 400});
    // Beyond the smaller screen's edges: brought back whole, shrunk where larger than it.
    HWND beyond = Framed(Sizeable, 0, "TRecorder", RECT{600, 500, 1000, 700});
    HWND wide = Framed(Sizeable, 0, "TRecorder", RECT{10, 20, 1024, 700});
    ShowWindow(big, SW_SHOWMAXIMIZED);
    ShowWindow(small, SW_MINIMIZE);
    Log().clear();
    SetScreenSize(800, 600);
    // The maximized window fills the new screen with its frame outside, and the minimized one
    // moves to y 600 - 24 = 576.
    EXPECT_EQ(RectOf(big), (RECT{-4, -4, 804, 604}));
    EXPECT_EQ(RectOf(small), (RECT{0, 576, 160, 600}));
    EXPECT_EQ(RectOf(plain), (RECT{300, 300, 500, 400}));
    // beyond, 400 x 200, fits and is moved back until its right and bottom meet the edges; wide,
    // 1014 x 680, is cut to the screen.
    EXPECT_EQ(RectOf(beyond), (RECT{400, 400, 800, 600}));
    EXPECT_EQ(RectOf(wide), (RECT{0, 0, 800, 600}));
    RECT work;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work, (RECT{0, 0, 800, 600}));
    // WM_DISPLAYCHANGE carries the width in the low word of lParam and the height in the high
    // word.
    for (HWND h : {big, small, plain}) {
        auto it = std::find_if(Log().begin(), Log().end(),
                               [&](const Logged& l) { return l.hwnd == h && l.msg == WM_DISPLAYCHANGE; });
        ASSERT_NE(it, Log().end());
        EXPECT_EQ(it->lParam, MAKELPARAM(800, 600));
    }
    ShowWindow(small, SW_RESTORE);
    // Restoring returns the window to where it was before it was minimized.
    EXPECT_EQ(RectOf(small), (RECT{50, 50, 250, 150}));
}

TEST_F(Frames, ContextHelpSendsWmHelpToTheClickedControlAndOnToItsParent) {
    HWND h = Framed(DialogStyle, WS_EX_DLGMODALFRAME | WS_EX_CONTEXTHELP);
    // The child has control id 7, which HELPINFO should report.
    HWND child = Child(h, 20, 20, 80, 30, WS_CHILD | WS_VISIBLE, 7);
    std::vector<std::pair<HWND, HWND>> asked; // who was asked, about which control
    std::vector<int> ids;
    Handler note = [&](HWND w, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (m == WM_HELP) {
            auto* info = reinterpret_cast<const HELPINFO*>(l);
            asked.push_back({w, info->hItemHandle});
            ids.push_back(info->iCtrlId);
        }
        return false;
    };
    // One recorder serves both windows, so asked shows the order in which they were asked.
    Handlers()[h] = Handlers()[child] = note;
    bool helpCursor = false;
    // Samples the cursor during the loop, since help mode's cursor is gone by the time Pump
    // returns.
    SetMessageHook(
        [](void* data) {
            if (GetCursor() == LoadCursor(nullptr, IDC_HELP)) *static_cast<bool*>(data) = true;
        },
        &helpCursor);
    RECT r = RectOf(h), cr = RectOf(child);
    // 269,12 is the ? box (HTHELP in the first test); the second click lands on the child.
    PostMouseInput(WM_LBUTTONDOWN, POINT{r.left + 269, r.top + 12});
    PostMouseInput(WM_LBUTTONUP, POINT{r.left + 269, r.top + 12});
    PostMouseInput(WM_LBUTTONDOWN, POINT{cr.left + 5, cr.top + 5});
    PostMouseInput(WM_LBUTTONUP, POINT{cr.left + 5, cr.top + 5});
    Pump();
    SetMessageHook(nullptr, nullptr);
    EXPECT_TRUE(helpCursor);
    EXPECT_NE(GetCursor(), LoadCursor(nullptr, IDC_HELP));
    // The child is asked first, then its parent about the same control.
    EXPECT_EQ(asked, (std::vector<std::pair<HWND, HWND>>{{child, child}, {h, child}}));
    EXPECT_EQ(ids, (std::vector<int>{7, 7}));
    EXPECT_TRUE(MessagesOf(child, {WM_LBUTTONDOWN}).empty()) << "the click is help's, not the control's";

    // Escape ends it without help.
    Log().clear();
    rtl::AdvanceClock(1000);
    Keys({VK_ESCAPE});
    SendMessage(h, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
    EXPECT_TRUE(MessagesOf(child, {WM_HELP}).empty());
    EXPECT_EQ(GetCapture(), nullptr);
}

// A window minimized away hands the activation on: its small caption is drawn inactive, and only
// the window that now has the focus shows an active one.
TEST_F(Frames, AfterMinimizingOnlyTheWindowWithTheFocusHasAnActiveCaption) {
    HWND first = Framed(Sizeable, 0);
    HWND second = Framed(Sizeable, 0, "TRecorder", RECT{200, 200, 500, 400});
    const COLORREF navy = GetSysColor(COLOR_ACTIVECAPTION), grey = GetSysColor(COLOR_INACTIVECAPTION);
    // Round 0 minimizes with ShowWindow, round 1 with a click on the minimize box at 252,13.
    for (UINT how : {0u, 1u}) {
        SCOPED_TRACE(how ? "by its minimize box" : "by ShowWindow");
        SetActiveWindow(second);
        SetFocus(second);
        Pump();
        if (how)
            ClickAt(second, POINT{252, 13});
        else
            ShowWindow(second, SW_MINIMIZE);
        Pump();
        ASSERT_TRUE(IsIconic(second));
        EXPECT_EQ(GetActiveWindow(), first);
        EXPECT_EQ(GetFocus(), first);
        EXPECT_EQ(At(first, 150, 10), navy);
        EXPECT_EQ(At(second, 40, 10), grey) << "the minimized window's caption";
        // The window is restored and the clock advanced so the next round's click is not paired
        // with this one.
        ShowWindow(second, SW_RESTORE);
        Pump();
        rtl::AdvanceClock(1000);
    }
}

// A new caption text or activation paints the caption bar alone, and a change undone before the
// paint paints nothing; each time the window looks as a whole frame paints it.
TEST_F(Frames, ACaptionsTextOrActivationPaintsTheCaptionBarAlone) {
    // The scroll bar and client edge give the frame more parts than the caption, which a
    // caption-only paint must leave alone.
    HWND other = Framed(Sizeable, 0, "TRecorder", RECT{500, 300, 700, 450});
    HWND w = Framed(Sizeable | WS_VSCROLL, WS_EX_CLIENTEDGE);
    SetScrollRange(w, SB_VERT, 0, 100, TRUE);
    Pump();
    // Captions is how many caption paints the change should cause. The cases run in order on one
    // window, each starting from the text and activation the one before left.
    const struct {
        const char* Name;
        std::function<void()> Change;
        int Captions;
    } cases[] = {
        {"new text", [&] { SetWindowText(w, "Another caption"); }, 1},
        {"the same text", [&] { SetWindowText(w, "Another caption"); }, 0},
        {"deactivated", [&] { SetActiveWindow(other); }, 1},
        {"new text while inactive", [&] { SetWindowText(w, "Frame"); }, 1},
        {"activated", [&] { SetActiveWindow(w); }, 1},
        {"text set and set back", [&] { SetWindowText(w, "X"), SetWindowText(w, "Frame"); }, 0},
        {"deactivated and activated again", [&] { SetActiveWindow(other), SetActiveWindow(w); }, 0},
        {"both at once", [&] { SetWindowText(w, "Both"), SetActiveWindow(other); }, 1},
    };
    // Every pixel of the whole window, frame included, read through the window DC.
    auto pixels = [&] {
        std::vector<COLORREF> out;
        const RECT r = RectOf(w);
        for (int y = 0; y < r.bottom - r.top; ++y)
            for (int x = 0; x < r.right - r.left; ++x) out.push_back(At(w, x, y));
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const PaintCounts before = PaintCountsOf(w);
        c.Change();
        Pump();
        // Only the caption count may grow; frame and client counts stay as they were.
        EXPECT_EQ(PaintCountsOf(w).caption, before.caption + c.Captions);
        EXPECT_EQ(PaintCountsOf(w).frame, before.frame);
        EXPECT_EQ(PaintCountsOf(w).client, before.client);
        // After a full frame repaint the pixels must match the snapshot, so the caption-only paint
        // left the same picture.
        const std::vector<COLORREF> seen = pixels();
        RedrawWindow(w, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(PaintCountsOf(w).frame, before.frame + 1);
        EXPECT_TRUE(seen == pixels());
    }
}

} // namespace
