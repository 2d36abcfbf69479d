// Window frames: the caption's icon and buttons, the system menu, the move and size loop,
// minimized and maximized places, context help and the screen's work area.
#include "win/WinInternal.h"

#include "rtl/ScopeGuards.h"

#include <algorithm>
#include <set>

namespace win {
using namespace detail;

namespace {

// WS_CAPTION is two style bits, the border and the dialog frame, so only a window with both counts
// as captioned; either bit alone does not.
bool Captioned(const Window* w) { return (w->style & WS_CAPTION) == WS_CAPTION; }
bool HasSysMenu(const Window* w) { return Captioned(w) && (w->style & WS_SYSMENU); }
bool IsTool(const Window* w) { return (w->exStyle & WS_EX_TOOLWINDOW) != 0; }
// Minimize and maximize buttons need a system menu and a window that is not a tool window; either
// box style is enough to show both buttons, and the missing one is then drawn greyed.
bool HasMinMax(const Window* w) {
    return HasSysMenu(w) && !IsTool(w) && (w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
}
// The help button appears only when there are no minimize or maximize buttons, because it takes
// the slot beside Close that those buttons would use.
bool HasHelp(const Window* w) {
    return HasSysMenu(w) && !IsTool(w) && (w->exStyle & WS_EX_CONTEXTHELP) && !HasMinMax(w);
}
// Dialog frames and tool windows show no icon, though they have a system menu.
bool HasIcon(const Window* w) { return HasSysMenu(w) && !IsTool(w) && !(w->exStyle & WS_EX_DLGMODALFRAME); }
// A fixed frame without boxes has the short system menu.
bool ShortMenu(const Window* w) { return !(w->style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)); }

// Holds every menu that GetSystemMenu has built, so that IsSystemMenu can tell system menus from
// the program's own menus. FrameWindowGone removes entries.
std::set<HMENU>& SystemMenus() {
    static std::set<HMENU> menus;
    return menus;
}

// A class with CS_NOCLOSE always greys Close. Otherwise the system menu's SC_CLOSE item decides,
// and GetMenuState's -1 for an item that is no longer there counts as greyed. A window with no
// system menu yet is never greyed.
bool CloseGreyed(const Window* w) {
    if (w->cls && (w->cls->wc.style & CS_NOCLOSE)) return true;
    if (!w->sysMenu) return false;
    UINT state = GetMenuState(w->sysMenu, SC_CLOSE, MF_BYCOMMAND);
    return state == UINT(-1) || (state & (MF_GRAYED | MF_DISABLED));
}

// Minimize and maximize are greyed when the style lacks their own box, which happens when only one
// of the pair is set. Help and any other code are never greyed.
bool ButtonGreyed(const Window* w, int ht) {
    switch (ht) {
    case HTCLOSE: return CloseGreyed(w);
    case HTMINBUTTON: return !(w->style & WS_MINIMIZEBOX);
    case HTMAXBUTTON: return !(w->style & WS_MAXIMIZEBOX);
    }
    return false;
}

// An empty rectangle stands for a part the frame does not show; painting skips it and PtInRect
// never matches it.
struct CaptionParts {
    RECT icon{}, help{}, min{}, max{}, close{};
};

// Buttons are 2 pixels narrower and 4 lower than the caption, 2 from its top and right edge;
// maximize sits 2 pixels left of close, minimize against maximize.
CaptionParts CaptionLayout(const Window* w, RECT cap) {
    CaptionParts p;
    // Without a system menu, or with no room in the caption, every part stays empty, so nothing is
    // drawn and the whole caption hit-tests as HTCAPTION.
    if (!HasSysMenu(w) || RectEmpty(cap)) return p;
    // For an 18-pixel caption whose right edge is 200: bh is 14 and bw is 16. Close is then x
    // 182..198, maximize is 164..180 and minimize is 148..164, all from cap.top+2 to cap.top+16.
    int bh = cap.bottom - cap.top - 4, bw = bh + 2, top = cap.top + 2;
    p.close = RECT{cap.right - 2 - bw, top, cap.right - 2, top + bh};
    int right = p.close.left - 2;
    if (HasMinMax(w)) {
        p.max = RECT{right - bw, top, right, top + bh};
        p.min = RECT{p.max.left - bw, top, p.max.left, top + bh};
    } else if (HasHelp(w)) {
        p.help = RECT{right - bw, top, right, top + bh};
    }
    // The icon is always 16 x 16, one pixel in from the caption's top-left corner, whatever the
    // caption's height.
    if (HasIcon(w)) p.icon = RECT{cap.left + 1, cap.top + 1, cap.left + 17, cap.top + 17};
    return p;
}

// --- Painting -------------------------------------------------------------------------------

struct Glyph {
    // Offsets added to the button's corner, and one pixel more on each axis while it is pressed.
    int dx, dy; // from the button's top-left corner, unpressed
    std::vector<const char*> rows;
};

// The pictures of a 16 x 14 caption button and of a tool window's 12 x 10 close box.
const Glyph kClose{4, 3, {"##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"}};
// Used in place of kClose for tool windows; its smaller offsets fit the 12 x 10 box.
const Glyph kSmallClose{3, 2, {"##..##", ".####.", "..##..", ".####.", "##..##"}};
const Glyph kMinimize{4, 9, {"######", "######"}};
const Glyph kMaximize{3,
                      2,
                      {"#########", "#########", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#",
                       "#.......#", "#########"}};
const Glyph kRestore{
    3, 2, {"..######", "..######", "..#....#", "######.#", "######.#", "#....###", "#....#..", "#....#..", "######.."}};
const Glyph kHelp{5, 2, {".####.", "##..##", "....##", "...##.", "..##..", "..##..", "......", "..##..", "..##.."}};

// Fills with the system's stock brush for the colour index; that brush is not created here, so it
// is not deleted.
void FillPix(HDC dc, int l, int t, int r, int b, int colour) {
    RECT rc{l, t, r, b};
    FillRect(dc, &rc, GetSysColorBrush(colour));
}

// Each row is a nul-terminated string that is read up to its end, so rows may differ in length.
// Only '#' sets a pixel; every other character leaves the button face showing.
void DrawGlyph(HDC dc, int x, int y, const Glyph& g, COLORREF c) {
    for (std::size_t row = 0; row < g.rows.size(); ++row)
        for (int col = 0; g.rows[row][col]; ++col)
            if (g.rows[row][col] == '#') SetPixel(dc, x + g.dx + col, y + g.dy + int(row), c);
}

// Draws the face, then a two-pixel bevel, then the glyph. Pressed and greyed states change only
// the edge colours, the glyph's offset and the glyph's colour.
void PaintButton(HDC dc, RECT r, const Glyph& g, bool pushed, bool greyed) {
    int l = r.left, t = r.top, rr = r.right, b = r.bottom;
    FillPix(dc, l, t, rr, b, COLOR_BTNFACE);
    // Two edges, outer then inner: raised, or sunk with the colours the other way round.
    const int raised[4] = {COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT, COLOR_BTNSHADOW};
    const int sunk[4] = {COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_3DLIGHT};
    const int* c = pushed ? sunk : raised;
    // Pass 0 draws the outermost ring of pixels and pass 1 the ring inside it. Bottom and right
    // lines are filled after top and left, so they take the shared corner pixels.
    for (int i = 0; i < 2; ++i) {
        int topLeft = c[2 * i], bottomRight = c[2 * i + 1];
        FillPix(dc, l + i, t + i, rr - i, t + i + 1, topLeft);
        FillPix(dc, l + i, t + i, l + i + 1, b - i, topLeft);
        FillPix(dc, l + i, b - i - 1, rr - i, b - i, bottomRight);
        FillPix(dc, rr - i - 1, t + i, rr - i, b - i, bottomRight);
    }
    // A pressed button shifts its glyph one pixel down and to the right, so the picture seems to
    // sink with the edges.
    int x = l + (pushed ? 1 : 0), y = t + (pushed ? 1 : 0);
    // A greyed glyph is embossed: it is drawn in highlight one pixel down and right, then in
    // shadow at its own place over that.
    if (greyed) {
        DrawGlyph(dc, x + 1, y + 1, g, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawGlyph(dc, x, y, g, GetSysColor(COLOR_BTNSHADOW));
    } else {
        DrawGlyph(dc, x, y, g, GetSysColor(COLOR_BTNTEXT));
    }
}

// The picture of a window without an icon of its own: a small window.
void PaintDefaultIcon(HDC dc, RECT r) {
    // Three fills are layered inside the icon box: a frame-coloured outline, a caption-coloured
    // bar near its top and a window-coloured client area below.
    FillPix(dc, r.left + 1, r.top + 2, r.right - 1, r.bottom - 2, COLOR_WINDOWFRAME);
    FillPix(dc, r.left + 2, r.top + 3, r.right - 2, r.top + 6, COLOR_ACTIVECAPTION);
    FillPix(dc, r.left + 2, r.top + 7, r.right - 2, r.bottom - 3, COLOR_WINDOW);
}

} // namespace

namespace detail {

// Stores the active state and the text it paints on the window. It then fills the background, the
// icon and the buttons, and finally draws the title in whatever room the icon and buttons leave.
void PaintCaption(Window* w, HDC dc, RECT cap) {
    bool active = GetActiveWindow() == w->handle;
    w->captionActive = active;
    w->captionText = w->text;
    RECT bg = cap;
    FillRect(dc, &bg, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    CaptionParts p = CaptionLayout(w, cap);
    RECT text = cap;
    text.left += 4;
    if (!RectEmpty(p.icon)) {
        // Uses the class icon at 16 x 16. When the class has none, or DrawIconEx fails, the drawn
        // default picture is used instead.
        HICON icon = w->cls ? w->cls->wc.hIcon : nullptr;
        if (!icon || !DrawIconEx(dc, p.icon.left, p.icon.top, icon, 16, 16, 0, nullptr, DI_NORMAL))
            PaintDefaultIcon(dc, p.icon);
        // The title starts 2 pixels right of the icon, or 4 pixels in from the caption's left edge
        // when there is no icon.
        text.left = p.icon.right + 2;
    }
    bool small = IsTool(w);
    struct {
        RECT r;
        int ht;
        const Glyph* g;
    } buttons[] = {
        {p.help, HTHELP, &kHelp},
        {p.min, HTMINBUTTON, w->iconic ? &kRestore : &kMinimize},
        {p.max, HTMAXBUTTON, w->zoomed ? &kRestore : &kMaximize},
        {p.close, HTCLOSE, small ? &kSmallClose : &kClose},
    };
    // Each button that is shown pulls the title's right edge to 2 pixels short of it. Taking the
    // minimum leaves the edge before the leftmost button.
    for (auto& b : buttons) {
        if (RectEmpty(b.r)) continue;
        // w->pushed holds the hit-test code that ShowPushed set during tracking. Only the button
        // with that code draws sunk.
        PaintButton(dc, b.r, *b.g, w->pushed == b.ht, ButtonGreyed(w, b.ht));
        text.right = std::min(text.right, b.r.left - 2);
    }
    // The font is made and deleted on each paint. In GDI a negative height asks for a character
    // height of 11 pixels.
    HFONT font = CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    // DrawText is skipped when the buttons and icon leave no width for the title; otherwise the
    // ellipsis trims text that does not fit.
    if (text.right > text.left)
        DrawText(dc, w->text.c_str(), int(w->text.size()), &text,
                 DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The old font is put back before the new one is deleted, because GDI must not delete a font
    // while it is selected into a DC.
    SelectObject(dc, old);
    DeleteObject(font);
}

// Uses the same layout as painting, so clicks match the drawn parts. Any point in the caption that
// misses every part is HTCAPTION; absent parts are empty and never match.
int CaptionHitTest(const Window* w, RECT cap, POINT p) {
    CaptionParts parts = CaptionLayout(w, cap);
    if (PtInRect(&parts.icon, p)) return HTSYSMENU;
    if (PtInRect(&parts.close, p)) return HTCLOSE;
    if (PtInRect(&parts.max, p)) return HTMAXBUTTON;
    if (PtInRect(&parts.min, p)) return HTMINBUTTON;
    if (PtInRect(&parts.help, p)) return HTHELP;
    return HTCAPTION;
}

// A null menu is never a system menu.
bool IsSystemMenu(HMENU menu) { return menu && SystemMenus().count(menu) != 0; }

// Also serves GetSystemMenu's revert. Clearing the field makes the next GetSystemMenu build a
// fresh default menu.
void FrameWindowGone(Window* w) {
    if (!w->sysMenu) return;
    SystemMenus().erase(w->sysMenu);
    DestroyMenu(w->sysMenu);
    w->sysMenu = nullptr;
}

} // namespace detail

// --- The system menu ------------------------------------------------------------------------

HMENU GetSystemMenu(HWND h, BOOL revert) {
    // Returns null for an unknown handle or for a window without WS_SYSMENU, even if it has a
    // caption.
    Window* w = W(h);
    if (!w || !(w->style & WS_SYSMENU)) return nullptr;
    // Reverting discards the program's changes by dropping the menu. It returns null, and the
    // default menu is rebuilt on the next call.
    if (revert) {
        FrameWindowGone(w);
        return nullptr;
    }
    // The menu is built again when none exists or when the stored handle no longer names a menu.
    if (!w->sysMenu || !IsMenu(w->sysMenu)) {
        HMENU m = CreatePopupMenu();
        // Windows with neither a thick frame nor boxes get only Move and Close.
        if (ShortMenu(w)) {
            AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
            AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
        } else {
            AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
            AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
            AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
            AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
            AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
            AppendMenu(m, MF_SEPARATOR, 0, nullptr);
            AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
        }
        w->sysMenu = m;
        // Registered so that IsSystemMenu can recognise it until FrameWindowGone removes it.
        SystemMenus().insert(m);
    }
    return w->sysMenu;
}

namespace {

// The items that do not apply now are greyed each time the menu opens; Close keeps the state
// the program gave it.
void UpdateSystemMenu(Window* w) {
    // Close is left as the program set it unless the class has CS_NOCLOSE. The other five items
    // follow the window's style and whether it is minimized or maximized.
    HMENU m = w->sysMenu;
    auto set = [&](UINT id, bool on) { EnableMenuItem(m, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    bool sizeable = (w->style & WS_THICKFRAME) != 0;
    set(SC_RESTORE, w->iconic || w->zoomed);
    set(SC_MOVE, !w->zoomed);
    set(SC_SIZE, sizeable && !w->iconic && !w->zoomed);
    set(SC_MINIMIZE, (w->style & WS_MINIMIZEBOX) && !w->iconic);
    set(SC_MAXIMIZE, (w->style & WS_MAXIMIZEBOX) && !w->zoomed);
    if (w->cls && (w->cls->wc.style & CS_NOCLOSE)) set(SC_CLOSE, false);
}

// Gets or builds the menu and greys the items that do not apply. It then lets the program adjust
// the menu through WM_INITMENU, so the window and menu are checked again after that message.
// TPM_RETURNCMD makes TrackPopupMenu return the chosen id, 0 for none, and the choice is sent on
// as WM_SYSCOMMAND.
void ShowSystemMenu(Window* w, POINT at, UINT flags) {
    HWND h = w->handle;
    HMENU m = GetSystemMenu(h, FALSE);
    if (!m) return;
    UpdateSystemMenu(w);
    SendMessage(h, WM_INITMENU, WPARAM(m), 0);
    if (!IsMenu(m) || !W(h)) return;
    UINT cmd = UINT(TrackPopupMenu(m, flags | TPM_RETURNCMD, at.x, at.y, 0, h, nullptr));
    if (cmd && W(h)) SendMessage(h, WM_SYSCOMMAND, cmd, 0);
}

// Below the icon, where the keyboard and the icon open it.
POINT SystemMenuPoint(const Window* w) {
    // The caption's bottom-left corner, moved from window coordinates to the screen by the
    // window's origin.
    NcLayout l = Layout(w);
    POINT o = WindowOrgOnScreen(w);
    return POINT{o.x + l.caption.left, o.y + l.caption.bottom};
}

// --- Caption buttons ------------------------------------------------------------------------

void ShowPushed(HWND h, int ht) {
    // Repaints only when the pushed code changes, so mouse moves over the same button do not
    // redraw the frame. WM_NCPAINT with 1 repaints the whole frame.
    Window* w = W(h);
    if (!w || w->pushed == ht) return;
    w->pushed = ht;
    SendMessage(h, WM_NCPAINT, 1, 0);
}

// The minimize button restores a minimized window, and maximize restores a maximized one. Codes
// that are not buttons give 0.
UINT CommandOf(const Window* w, int ht) {
    switch (ht) {
    case HTCLOSE: return SC_CLOSE;
    case HTMINBUTTON: return w->iconic ? SC_RESTORE : SC_MINIMIZE;
    case HTMAXBUTTON: return w->zoomed ? SC_RESTORE : SC_MAXIMIZE;
    case HTHELP: return SC_CONTEXTHELP;
    }
    return 0;
}

// The button shows pushed while the mouse is over it; letting go there gives its command.
void TrackCaptionButton(Window* w, int ht, POINT pt) {
    // A greyed button never shows pressed and never sends a command.
    if (ButtonGreyed(w, ht)) return;
    HWND h = w->handle;
    ShowPushed(h, ht);
    // Capture keeps mouse messages coming here while the pointer is off the button, so releasing
    // it elsewhere is still seen.
    SetCapture(h);
    bool over = true;
    MSG m;
    {
        // Runs on every way out, including the early returns when the window is destroyed: it
        // releases capture and draws the button unpressed.
        rtl::TScopeExit release([h] {
            if (GetCapture() == h) ReleaseCapture();
            ShowPushed(h, HTNOWHERE);
        });
        while (GetMessage(&m, nullptr, 0, 0)) {
            if (!W(h)) return;
            // Losing capture to someone else ends tracking without a command.
            if (GetCapture() != h) {
                over = false;
                break;
            }
            if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
                // The window's own hit test decides whether the pointer is still on the button, so
                // a program that changes WM_NCHITTEST also changes what counts as over.
                over = SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(m.pt.x, m.pt.y)) == ht;
                if (!W(h)) return;
                ShowPushed(h, over ? ht : HTNOWHERE);
                pt = m.pt;
                // The release ends the loop, and over then holds the answer for the release point.
                if (m.message == WM_LBUTTONUP) break;
                continue;
            }
            // Other mouse messages are swallowed while tracking. All remaining messages are
            // dispatched, so painting and timers go on.
            if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) continue;
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    // The command goes out only when the button was let go over itself and the window still
    // exists. Its lParam carries the last pointer position.
    if (over && (w = W(h))) SendMessage(h, WM_SYSCOMMAND, CommandOf(w, ht), MAKELPARAM(pt.x, pt.y));
}

// --- Moving and sizing ----------------------------------------------------------------------

constexpr int KeyStep = 8;

// Tells whether a hit-test edge drags the given side. A corner drags two sides; HTCAPTION and
// HTNOWHERE drag none.
bool Moves(int edge, int side) {
    switch (side) {
    case HTLEFT: return edge == HTLEFT || edge == HTTOPLEFT || edge == HTBOTTOMLEFT;
    case HTRIGHT: return edge == HTRIGHT || edge == HTTOPRIGHT || edge == HTBOTTOMRIGHT;
    case HTTOP: return edge == HTTOP || edge == HTTOPLEFT || edge == HTTOPRIGHT;
    case HTBOTTOM: return edge == HTBOTTOM || edge == HTBOTTOMLEFT || edge == HTBOTTOMRIGHT;
    }
    return false;
}

// A side chosen by the keyboard turns into a corner with the arrow across it.
int EdgeForKey(int edge, UINT vk) {
    // Any key other than left, right or up is taken as down, since the caller passes only arrows.
    int side = vk == VK_LEFT ? HTLEFT : vk == VK_RIGHT ? HTRIGHT : vk == VK_UP ? HTTOP : HTBOTTOM;
    bool horizontal = side == HTLEFT || side == HTRIGHT;
    // The first arrow picks a side; for example HTTOP with VK_LEFT gives HTTOPLEFT. A corner, or
    // an arrow along the side's own axis such as VK_RIGHT on HTLEFT, leaves the edge as it is.
    if (edge == HTNOWHERE) return side;
    if ((edge == HTTOP || edge == HTBOTTOM) && horizontal)
        return edge == HTTOP ? (side == HTLEFT ? HTTOPLEFT : HTTOPRIGHT)
                             : (side == HTLEFT ? HTBOTTOMLEFT : HTBOTTOMRIGHT);
    if ((edge == HTLEFT || edge == HTRIGHT) && !horizontal)
        return side == HTTOP ? (edge == HTLEFT ? HTTOPLEFT : HTTOPRIGHT)
                             : (edge == HTLEFT ? HTBOTTOMLEFT : HTBOTTOMRIGHT);
    return edge;
}

// The rectangle for the pointer moved by dx, dy from where the loop started: the edges it drags
// move, held at the tracking limits with the opposite edge in place.
RECT SizedRect(RECT r, int edge, int dx, int dy, const MINMAXINFO& mm) {
    // The maxima are raised to at least the minima because std::clamp needs its low bound no
    // greater than its high bound.
    int minX = mm.ptMinTrackSize.x, maxX = std::max(mm.ptMinTrackSize.x, mm.ptMaxTrackSize.x);
    int minY = mm.ptMinTrackSize.y, maxY = std::max(mm.ptMinTrackSize.y, mm.ptMaxTrackSize.y);
    // Example: for left 100, right 400 and dx -50, the width 350 is clamped and left becomes 50
    // while right stays at 400. At the minimum width the left edge stops moving.
    if (Moves(edge, HTLEFT)) r.left = r.right - std::clamp<int>(r.right - r.left - dx, minX, maxX);
    if (Moves(edge, HTRIGHT)) r.right = r.left + std::clamp<int>(r.right - r.left + dx, minX, maxX);
    if (Moves(edge, HTTOP)) r.top = r.bottom - std::clamp<int>(r.bottom - r.top - dy, minY, maxY);
    if (Moves(edge, HTBOTTOM)) r.bottom = r.top + std::clamp<int>(r.bottom - r.top + dy, minY, maxY);
    return r;
}

// HTLEFT through HTBOTTOMRIGHT run in the same order as WM_SIZING's edge values 1 to 8, so
// subtracting HTLEFT and adding 1 maps one onto the other. The same number rides in SC_SIZE's low
// bits, and FrameDefault reverses it.
UINT SizingEdge(int ht) { return UINT(ht - HTLEFT + 1); }

// One loop for both: by the mouse (edge the hit-test code the press was on) until the button is
// let go, or by the keyboard (edge HTNOWHERE; a sizing edge is chosen by the first arrow) until
// Enter or a click; Escape puts the window back.
void MoveSizeLoop(Window* w, bool sizing, int edge, POINT start) {
    HWND h = w->handle;
    // Maximized windows neither move nor size. Sizing also needs a thick frame and a window that
    // is not minimized, though a minimized window may still be moved.
    if (w->zoomed || (sizing && (!(w->style & WS_THICKFRAME) || w->iconic))) return;
    bool keyboard = edge == HTNOWHERE;
    RECT orig;
    GetWindowRect(h, &orig);
    // The keyboard has no pointer, so a reference point is made up: the window's centre for
    // sizing, or its horizontal centre 10 pixels below the top for moving. Arrow steps accumulate
    // from it.
    if (keyboard) start = POINT{(orig.left + orig.right) / 2, sizing ? (orig.top + orig.bottom) / 2 : orig.top + 10};
    // Moving uses HTCAPTION, which Moves treats as dragging no side.
    if (!sizing) edge = HTCAPTION;
    MINMAXINFO mm{};
    // Fails when the window was destroyed while answering WM_GETMINMAXINFO; in that case no enter
    // or exit message is sent.
    if (!MinMaxInfoOf(w, &mm)) return;
    SendMessage(h, WM_ENTERSIZEMOVE, 0, 0);
    if (!W(h)) return;
    SetCapture(h);
    POINT at = start;
    bool cancel = false;
    // The offset is always applied to the original rectangle rather than the last one, so clamping
    // at a size limit does not build up drift. WM_MOVING and WM_SIZING handlers may change r
    // before it is applied.
    auto follow = [&](POINT to) {
        int dx = to.x - start.x, dy = to.y - start.y;
        RECT r = orig;
        if (!sizing) {
            OffsetRect(&r, dx, dy);
            SendMessage(h, WM_MOVING, 0, LPARAM(&r));
        } else {
            r = SizedRect(orig, edge, dx, dy, mm);
            SendMessage(h, WM_SIZING, SizingEdge(edge), LPARAM(&r));
        }
        if (W(h))
            SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE | (sizing ? 0 : SWP_NOSIZE));
        at = to;
    };
    MSG m;
    // Guarded so that it runs on every way out of the loop: it releases capture, puts the window
    // back on Escape and then sends WM_EXITSIZEMOVE if the window still exists.
    auto finish = [&] {
        if (GetCapture() == h) ReleaseCapture();
        if (!W(h)) return;
        if (cancel)
            SetWindowPos(h, nullptr, orig.left, orig.top, orig.right - orig.left, orig.bottom - orig.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        if (W(h)) SendMessage(h, WM_EXITSIZEMOVE, 0, 0);
    };
    rtl::TScopeExit finished(finish);
    while (GetMessage(&m, nullptr, 0, 0)) {
        if (!W(h)) return;
        // Losing capture ends the loop and keeps the current place, as Enter does.
        if (GetCapture() != h) break;
        UINT msg = m.message;
        if (msg == WM_MOUSEMOVE) {
            // Keyboard loops ignore the mouse's movement, and repeated positions cause no
            // repositioning.
            if (!keyboard && (m.pt.x != at.x || m.pt.y != at.y)) follow(m.pt);
            continue;
        }
        // A mouse loop ends when the button is let go; a keyboard loop ignores releases and ends
        // on the next press instead.
        if (msg == WM_LBUTTONUP) {
            if (!keyboard) break;
            continue;
        }
        if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) {
            if (keyboard) break;
            continue;
        }
        if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) continue;
        if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
            UINT vk = UINT(m.wParam);
            if (vk == VK_RETURN) break;
            if (vk == VK_ESCAPE) {
                cancel = true;
                break;
            }
            if (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN) {
                // Keyboard sizing: the first Left picks HTLEFT without moving it. The next Left
                // keeps HTLEFT and moves the edge 8 pixels. A following Up turns it into HTTOPLEFT
                // and also moves the top, because a corner is not treated as a fresh choice.
                if (sizing && keyboard) {
                    int next = EdgeForKey(edge, vk);
                    bool chosen = next != edge;
                    edge = next;
                    // Choosing the edge does not move it; the arrows after that do.
                    if (chosen && (edge == HTLEFT || edge == HTRIGHT || edge == HTTOP || edge == HTBOTTOM)) continue;
                }
                POINT to = at;
                if (vk == VK_LEFT) to.x -= KeyStep;
                if (vk == VK_RIGHT) to.x += KeyStep;
                if (vk == VK_UP) to.y -= KeyStep;
                if (vk == VK_DOWN) to.y += KeyStep;
                if (sizing && edge == HTNOWHERE) continue;
                follow(to);
            }
            continue;
        }
        // Key releases and characters are swallowed, so the keys that steer the loop do not reach
        // the program.
        if (msg == WM_KEYUP || msg == WM_SYSKEYUP || msg == WM_CHAR || msg == WM_SYSCHAR) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

// --- Context help ---------------------------------------------------------------------------

// The help cursor until the next click: a click on the window or one of its controls sends that
// control WM_HELP; Escape, a right click or a click elsewhere ends it without help.
void ContextHelpLoop(Window* w) {
    HWND h = w->handle;
    // The cursor in use beforehand is kept so that it can be put back when help mode ends.
    HCURSOR before = GetCursor();
    HCURSOR help = LoadCursor(nullptr, IDC_HELP);
    SetCapture(h);
    SetCursor(help);
    MSG m;
    HWND target = nullptr;
    POINT at{};
    {
        rtl::TScopeExit release([h, before] {
            if (GetCapture() == h) ReleaseCapture();
            SetCursor(before);
        });
        while (GetMessage(&m, nullptr, 0, 0)) {
            if (!W(h) || GetCapture() != h) break;
            UINT msg = m.message;
            if (msg == WM_LBUTTONDOWN) {
                // Only a click on this window or one of its descendants chooses a target. Any
                // other left click ends the mode with no help.
                HWND under = WindowFromPoint(m.pt);
                if (under && (under == h || IsChild(h, under))) {
                    target = under;
                    at = m.pt;
                }
                break;
            }
            if (msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN) break;
            if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
                // The help cursor is set again on every mouse message so that it stays in place
                // while the pointer moves.
                SetCursor(help);
                continue;
            }
            if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
                if (m.wParam == VK_ESCAPE) break;
                continue;
            }
            if (msg == WM_KEYUP || msg == WM_SYSKEYUP || msg == WM_CHAR || msg == WM_SYSCHAR) continue;
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    // The target is checked again before WM_HELP goes to it, with the click point and its control
    // id.
    if (target && IsWindow(target)) {
        HELPINFO info;
        info.iCtrlId = GetDlgCtrlID(target);
        info.hItemHandle = target;
        info.MousePos = at;
        SendMessage(target, WM_HELP, 0, LPARAM(&info));
    }
}

// The eight border codes, which run consecutively from HTLEFT to HTBOTTOMRIGHT.
bool IsSizingBorder(WPARAM ht) { return ht >= WPARAM(HTLEFT) && ht <= WPARAM(HTBOTTOMRIGHT); }
bool IsCaptionButton(WPARAM ht) {
    return ht == WPARAM(HTMINBUTTON) || ht == WPARAM(HTMAXBUTTON) || ht == WPARAM(HTCLOSE) || ht == WPARAM(HTHELP);
}

// Only a top-level window that is not already active is activated.
void ActivateFor(Window* w) {
    if (IsTopLevel(w) && GetActiveWindow() != w->handle) SetActiveWindow(w->handle);
}

} // namespace

// --- Minimized and maximized places ---------------------------------------------------------

BOOL SystemParametersInfo(UINT action, UINT, void* value, UINT) {
    // Only SPI_GETWORKAREA is answered, and the work area is the whole screen. Any other action,
    // or a null buffer, returns FALSE.
    if (action != SPI_GETWORKAREA || !value) return FALSE;
    *static_cast<RECT*>(value) = RECT{0, 0, LONG(ScreenWidth()), LONG(ScreenHeight())};
    return TRUE;
}

namespace {

RECT WorkArea() {
    RECT r;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

// A probe copies only the styles and marks itself minimized, so the frame functions measure a
// minimized frame without changing w. For example, a frame of 4 and a caption of 19 give a height
// of 2*4 + 18 = 26.
SIZE MinimizedSize(const Window* w) {
    Window probe;
    probe.style = w->style;
    probe.exStyle = w->exStyle;
    probe.iconic = true;
    int cap = CaptionHeight(&probe);
    return SIZE{GetSystemMetrics(SM_CXMINIMIZED), 2 * FrameWidth(&probe) + std::max(0, cap - 1)};
}

// The first free place in the rows of minimized windows, from the bottom-left of the work area.
POINT MinimizedPlace(const Window* w, SIZE size) {
    // Slot i lies in column i % perRow and in row i / perRow, counting up from the bottom. With
    // 640 pixels of width and a spacing of 160, perRow is 4, and slot 5 sits 160 pixels in, two
    // icon heights above the bottom.
    RECT work = WorkArea();
    int spacing = std::max<int>({1, int(size.cx), GetSystemMetrics(SM_CXMINSPACING)});
    int perRow = std::max(1, int(work.right - work.left) / spacing);
    for (int i = 0;; ++i) {
        POINT p{work.left + (i % perRow) * spacing, work.bottom - size.cy - (i / perRow) * size.cy};
        bool taken = false;
        // A slot is taken only by another visible minimized top-level window whose corner sits
        // exactly on it.
        for (Window* t : TopLevelsInZOrder())
            if (t != w && t->iconic && (t->style & WS_VISIBLE) && t->rect.left == p.x && t->rect.top == p.y)
                taken = true;
        // After 257 taken slots the next one is used anyway, which bounds the search.
        if (!taken || i > 256) return p;
    }
}

// SWP_FRAMECHANGED makes the frame be worked out again, since minimizing and maximizing change the
// caption and buttons.
void Place(Window* w, RECT r) {
    SetWindowPos(w->handle, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Gives an empty rectangle when the window is destroyed during WM_GETMINMAXINFO.
RECT MaximizedRect(Window* w) {
    MINMAXINFO mm{};
    if (!MinMaxInfoOf(w, &mm)) return RECT{};
    return RECT{mm.ptMaxPosition.x, mm.ptMaxPosition.y, mm.ptMaxPosition.x + mm.ptMaxSize.x,
                mm.ptMaxPosition.y + mm.ptMaxSize.y};
}

} // namespace

namespace detail {

// Fills defaults and then lets the window change them through WM_GETMINMAXINFO. The probe copies
// only w's styles for measuring the frame. Example: a 640 x 480 work area with a frame of 4 gives
// a maximized size of 648 x 488 at (-4, -4).
bool MinMaxInfoOf(Window* w, MINMAXINFO* mm) {
    RECT work = WorkArea();
    // A maximized window's frame lies just outside the work area.
    int f = 0;
    {
        Window probe;
        probe.style = w->style;
        probe.exStyle = w->exStyle;
        f = FrameWidth(&probe);
    }
    mm->ptMaxSize = POINT{work.right - work.left + 2 * f, work.bottom - work.top + 2 * f};
    mm->ptMaxPosition = POINT{work.left - f, work.top - f};
    mm->ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    // The largest tracking size is the screen plus 12 pixels in each direction.
    mm->ptMaxTrackSize = POINT{LONG(ScreenWidth()) + 12, LONG(ScreenHeight()) + 12};
    HWND h = w->handle;
    SendMessage(h, WM_GETMINMAXINFO, 0, LPARAM(mm));
    // True only if the window survived the message.
    return W(h) != nullptr;
}

// The show command picks one of three changes: minimize, maximize (or return to maximized), or
// restore. A command that would not change the state does nothing.
void PlaceForShow(Window* w, int cmd) {
    HWND h = w->handle;
    bool minimize = cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE;
    bool maximize = cmd == SW_SHOWMAXIMIZED;
    bool restore = cmd == SW_RESTORE || cmd == SW_SHOWNORMAL || cmd == SW_SHOWDEFAULT;
    if (minimize && !w->iconic) {
        // The normal rectangle is saved only when leaving the normal state, so minimizing a
        // maximized window keeps the rectangle from before it was maximized.
        if (!w->zoomed) w->normal = w->rect;
        // Remembered so that SW_RESTORE from minimized returns a maximized window to maximized.
        w->zoomedBeforeIconic = w->zoomed;
        w->zoomed = false;
        w->iconic = true;
        SIZE size = MinimizedSize(w);
        POINT p = MinimizedPlace(w, size);
        Place(w, RECT{p.x, p.y, p.x + size.cx, p.y + size.cy});
    } else if ((maximize && !w->zoomed) || (cmd == SW_RESTORE && w->iconic && w->zoomedBeforeIconic)) {
        if (!w->iconic) w->normal = w->rect;
        w->iconic = false;
        w->zoomed = true;
        RECT r = MaximizedRect(w);
        // MaximizedRect sends a message, so the window is looked up again before it is placed.
        if ((w = W(h))) Place(w, r);
    } else if (restore && (w->iconic || w->zoomed)) {
        w->iconic = false;
        w->zoomed = false;
        w->zoomedBeforeIconic = false;
        // With no saved normal rectangle, the window keeps its place and only its frame is
        // redrawn.
        if (RectEmpty(w->normal))
            SetWindowPos(h, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        else
            Place(w, w->normal);
    }
}

// Handles are gathered first because each step sends messages that can destroy windows or reorder
// them. Every use looks the window up again.
void ScreenSizeChanged() {
    std::vector<HWND> tops;
    for (Window* t : TopLevelsInZOrder()) tops.push_back(t->handle);
    for (HWND h : tops) {
        Window* w = W(h);
        if (w && w->zoomed) {
            RECT r = MaximizedRect(w);
            if ((w = W(h))) Place(w, r);
        }
    }
    // A normal window that the smaller screen leaves beyond its right or bottom edge comes back
    // (shrunk where it is larger than the screen), so that its caption can still be reached.
    const int sw = int(ScreenWidth()), sh = int(ScreenHeight());
    for (HWND h : tops) {
        Window* w = W(h);
        if (!w || w->zoomed || w->iconic || !(w->style & WS_VISIBLE)) continue;
        const RECT r = w->rect;
        const int cx = std::min<int>(r.right - r.left, sw), cy = std::min<int>(r.bottom - r.top, sh);
        // Example: on a 640 x 480 screen, a 300 x 200 window at (600, 100) keeps its size and
        // moves to x 340, which is min(600, 640 - 300).
        const int x = std::max(0, std::min<int>(r.left, sw - cx)), y = std::max(0, std::min<int>(r.top, sh - cy));
        if (x != r.left || y != r.top || cx != r.right - r.left || cy != r.bottom - r.top)
            SetWindowPos(h, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Minimized windows line up again, in the order they stood.
    std::vector<std::pair<POINT, HWND>> icons;
    for (HWND h : tops)
        if (Window* w = W(h); w && w->iconic) icons.push_back({POINT{w->rect.left, w->rect.top}, h});
    // Bottom row first, then left to right: the order in which MinimizedPlace hands out slots, so
    // the icons keep their relative order.
    std::sort(icons.begin(), icons.end(),
              [](auto& a, auto& b) { return a.first.y != b.first.y ? a.first.y > b.first.y : a.first.x < b.first.x; });
    // All icons are parked off-screen first, setting the rectangle directly, so their old spots do
    // not count as taken while they are laid out again.
    for (auto& [at, h] : icons)
        if (Window* w = W(h))
            w->rect =
                RECT{-30000, -30000, -30000 + (w->rect.right - w->rect.left), -30000 + (w->rect.bottom - w->rect.top)};
    for (auto& [at, h] : icons)
        if (Window* w = W(h)) {
            SIZE size = MinimizedSize(w);
            POINT p = MinimizedPlace(w, size);
            // Each icon in turn takes the next free slot.
            SetWindowPos(h, nullptr, p.x, p.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    LPARAM dims = MAKELPARAM(int(ScreenWidth()), int(ScreenHeight()));
    // WM_DISPLAYCHANGE carries the bits per pixel, fixed at 24 here, and the new width and height
    // packed into lParam.
    for (HWND h : tops)
        if (W(h)) SendMessage(h, WM_DISPLAYCHANGE, 24, dims);
}

// Returns true when the frame handled the message, with the answer in *result. That answer is 0
// except for WM_HELP passed on to a parent.
bool FrameDefault(Window* w, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    HWND h = w->handle;
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    *result = 0;
    // The frame's own handling is a top-level window's; a control only passes questions on.
    if (!IsTopLevel(w) && msg != WM_HELP && msg != WM_SYSCHAR) return false;
    switch (msg) {
    case WM_NCLBUTTONDOWN:
        if (wParam == WPARAM(HTCAPTION)) {
            ActivateFor(w);
            // Activation can destroy the window, hence the check. HTCAPTION in SC_MOVE's low bits
            // marks a mouse move, and the SC_MOVE case below reads those bits to choose between
            // mouse and keyboard.
            if (W(h)) SendMessage(h, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
            return true;
        }
        if (IsSizingBorder(wParam)) {
            ActivateFor(w);
            // The edge number from SizingEdge travels in SC_SIZE's low four bits.
            if (W(h)) SendMessage(h, WM_SYSCOMMAND, SC_SIZE + SizingEdge(int(wParam)), lParam);
            return true;
        }
        if (wParam == WPARAM(HTSYSMENU)) {
            ActivateFor(w);
            if ((w = W(h))) ShowSystemMenu(w, SystemMenuPoint(w), TPM_LEFTBUTTON);
            return true;
        }
        if (IsCaptionButton(wParam)) {
            ActivateFor(w);
            if ((w = W(h))) TrackCaptionButton(w, int(wParam), pt);
            return true;
        }
        return false;
    case WM_NCLBUTTONDBLCLK:
        if (wParam == WPARAM(HTCAPTION)) {
            // On the caption, a double-click restores a minimized window; otherwise it toggles
            // maximize, but only when the window has a maximize box.
            if (w->iconic)
                SendMessage(h, WM_SYSCOMMAND, SC_RESTORE, lParam);
            else if (w->style & WS_MAXIMIZEBOX)
                SendMessage(h, WM_SYSCOMMAND, w->zoomed ? SC_RESTORE : SC_MAXIMIZE, lParam);
            return true;
        }
        if (wParam == WPARAM(HTSYSMENU)) {
            // A double-click on the icon closes the window unless Close is greyed.
            if (!CloseGreyed(w)) SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, lParam);
            return true;
        }
        // A second quick press on a box is a press like the first.
        if (IsCaptionButton(wParam)) {
            TrackCaptionButton(w, int(wParam), pt);
            return true;
        }
        return false;
    // Right presses on the caption's parts are only consumed; the action comes on release.
    case WM_NCRBUTTONDOWN: return wParam == WPARAM(HTCAPTION) || wParam == WPARAM(HTSYSMENU) || IsCaptionButton(wParam);
    case WM_NCRBUTTONUP:
        if (wParam == WPARAM(HTCAPTION) || wParam == WPARAM(HTSYSMENU) || IsCaptionButton(wParam)) {
            // WM_CONTEXTMENU carries the window and the screen point, and the handler below
            // decides whether to show the system menu.
            SendMessage(h, WM_CONTEXTMENU, WPARAM(h), lParam);
            return true;
        }
        return false;
    case WM_CONTEXTMENU: {
        if (!IsTopLevel(w)) return false;
        // The point is hit-tested again so the system menu opens only over the caption or the
        // icon.
        int ht = int(SendMessage(h, WM_NCHITTEST, 0, lParam));
        if ((w = W(h)) && (ht == HTCAPTION || ht == HTSYSMENU)) ShowSystemMenu(w, pt, TPM_LEFTBUTTON | TPM_RIGHTBUTTON);
        return true;
    }
    case WM_SYSCHAR:
        if (wParam != VK_SPACE) return false;
        // Alt+Space in any window, controls included, opens the system menu of the top-level
        // window that holds it.
        SendMessage(GetAncestor(h, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, LPARAM(' '));
        return true;
    case WM_HELP:
        // A control's question goes on to its parent until someone answers it.
        if (!IsTopLevel(w) && w->parent) *result = SendMessage(w->parent->handle, WM_HELP, wParam, lParam);
        return true;
    case WM_SYSCOMMAND:
        // The low four bits of a system command carry extra data, such as the edge or the mouse
        // flag, so they are masked off before matching.
        switch (wParam & 0xFFF0) {
        case SC_MOVE: MoveSizeLoop(w, false, (wParam & 0x0F) ? HTCAPTION : HTNOWHERE, pt); return true;
        case SC_SIZE: {
            int edge = (wParam & 0x0F) ? HTLEFT + int(wParam & 0x0F) - 1 : HTNOWHERE;
            MoveSizeLoop(w, true, edge, pt);
            return true;
        }
        case SC_CONTEXTHELP: ContextHelpLoop(w); return true;
        // A greyed Close counts as handled and does nothing; otherwise false leaves the close to
        // other handling.
        case SC_CLOSE: return CloseGreyed(w); // a greyed Close does nothing
        case SC_KEYMENU:
            // Only the space-key menu, the system menu, is handled here; other key menus are
            // passed on.
            if (lParam != LPARAM(' ')) return false;
            if (HasSysMenu(w))
                ShowSystemMenu(w, SystemMenuPoint(w), TPM_LEFTBUTTON);
            else
                MessageBeep(0);
            return true;
        }
        return false;
    }
    return false;
}

} // namespace detail

} // namespace win
