// The caret of the thread: inverted into its window's pixels while shown and in the visible
// half of its blink, taken out while the window paints so that it never smears.
#include "win/GdiInternal.h"

#include "rtl/Clock.h"

namespace win {
using namespace detail;

namespace {

// One state serves the caret. drawn records whether its inversion is currently in the window's
// pixels.
struct CaretState {
    HWND owner = nullptr;
    HBITMAP shape = nullptr; // our own copy of a bitmap shape
    bool gray = false;
    int width = 0, height = 0;
    POINT pos;
    // Starts at 1, so a new caret is hidden until ShowCaret is called.
    int hide = 1;      // ShowCaret and HideCaret count against it; shown at 0
    int suspended = 0; // a DC of the owner is in use
    bool drawn = false;
    bool blinkOn = true;
    std::uint64_t lastToggle = 0;
    // In milliseconds; 0 stops blinking.
    UINT blinkTime = 530;
};

CaretState& C() {
    static CaretState c;
    return c;
}

// Every drawing style is an XOR, so a second call restores the pixels; drawn flips with each call.
void Invert() {
    auto& c = C();
    Window* w = W(c.owner);
    if (!w) return;
    ++c.suspended; // GetDC below must not call back
    HDC dc = GetDC(c.owner);
    if (dc) {
        if (c.shape) {
            HDC mem = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(mem, c.shape);
            BitBlt(dc, c.pos.x, c.pos.y, c.width, c.height, mem, 0, 0, SRCINVERT);
            SelectObject(mem, old);
            DeleteDC(mem);
        } else if (c.gray) {
            WORD bits[8] = {0xAA00, 0x5500, 0xAA00, 0x5500, 0xAA00, 0x5500, 0xAA00, 0x5500};
            for (auto& b : bits) b = WORD((b >> 8) | (b << 8)); // rows are bytes in memory order
            HBITMAP pat = CreateBitmap(8, 8, 1, 1, bits);
            HBRUSH br = CreatePatternBrush(pat);
            HGDIOBJ old = SelectObject(dc, br);
            // Black text and a white background make the pattern's bits invert a checkerboard.
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkColor(dc, RGB(255, 255, 255));
            PatBlt(dc, c.pos.x, c.pos.y, c.width, c.height, PATINVERT);
            SelectObject(dc, old);
            DeleteObject(br);
            DeleteObject(pat);
        } else {
            PatBlt(dc, c.pos.x, c.pos.y, c.width, c.height, DSTINVERT);
        }
        ReleaseDC(c.owner, dc);
    }
    --c.suspended;
    c.drawn = !c.drawn;
}

bool ShouldShow() {
    auto& c = C();
    return c.owner && W(c.owner) && c.hide == 0 && c.suspended == 0 && c.blinkOn && Visible(W(c.owner)) &&
           !Frozen(W(c.owner));
}

void Sync() {
    // Inverts only when the drawn state differs from the wanted one, so repeated calls change
    // nothing.
    if (C().drawn != ShouldShow()) Invert();
}

void Undraw() {
    if (C().drawn) Invert();
}

void RestartBlink() {
    C().blinkOn = true;
    C().lastToggle = rtl::GetTickCount64();
}

} // namespace

namespace detail {

void CaretBeforePaint(Window* w) {
    auto& c = C();
    // In a nested paint, or while another suspension is active, only the count grows; each call
    // must be matched by CaretAfterPaint.
    if (!w || w->handle != c.owner || c.suspended) {
        if (w && w->handle == c.owner) ++c.suspended;
        return;
    }
    // Taken out before painting, so the paint does not trap an inverted copy in the window.
    Undraw();
    ++c.suspended;
}

void CaretAfterPaint(Window* w) {
    auto& c = C();
    if (!w || w->handle != c.owner || c.suspended == 0) return;
    --c.suspended;
    // Drawn again only when the last suspension ends.
    if (c.suspended == 0) Sync();
}

void CaretBeforeFreeze(Window* w) {
    auto& c = C();
    // Walks from the owner up through its parents, so freezing the owner or any ancestor takes the
    // caret out. ShouldShow then keeps it out while the window is frozen.
    for (Window* o = c.owner ? W(c.owner) : nullptr; o; o = o->parent)
        if (o == w) {
            Undraw();
            return;
        }
}

void CaretAfterFreeze() {
    if (C().suspended == 0) Sync();
}

void CaretWindowGone(HWND h) {
    auto& c = C();
    if (c.owner != h) return;
    if (c.shape) DeleteObject(c.shape);
    // Resets to a hidden caret with no owner, keeping only the blink time.
    c = CaretState{0, nullptr, false, 0, 0, {}, 1, 0, false, true, 0, c.blinkTime};
}

void CaretTick() {
    auto& c = C();
    if (!c.owner || !c.blinkTime) return;
    std::uint64_t now = rtl::GetTickCount64();
    // Toggles the blink phase once each blinkTime milliseconds.
    if (now - c.lastToggle < c.blinkTime) return;
    c.blinkOn = !c.blinkOn;
    c.lastToggle = now;
    if (c.suspended == 0) Sync();
}

} // namespace detail

BOOL CreateCaret(HWND h, HBITMAP bitmap, int width, int height) {
    Window* w = W(h);
    if (!w) return FALSE;
    // Any earlier caret, whoever owns it, is destroyed first.
    DestroyCaret();
    auto& c = C();
    c.owner = h;
    // A handle value of 1 asks for the gray checkerboard, not a bitmap.
    c.gray = bitmap == reinterpret_cast<HBITMAP>(1);
    if (bitmap && !c.gray) {
        BITMAP bm;
        if (!GetObject(bitmap, sizeof bm, &bm)) {
            c.owner = nullptr;
            return FALSE;
        }
        c.width = bm.bmWidth;
        c.height = bm.bmHeight;
        HDC screen = GetDC(nullptr);
        HDC src = CreateCompatibleDC(screen), dst = CreateCompatibleDC(screen);
        // The shape is copied into a bitmap compatible with the screen, so the caller's bitmap is
        // no longer referenced.
        c.shape = CreateCompatibleBitmap(screen, c.width, c.height);
        HGDIOBJ o1 = SelectObject(src, bitmap), o2 = SelectObject(dst, c.shape);
        BitBlt(dst, 0, 0, c.width, c.height, src, 0, 0, SRCCOPY);
        SelectObject(src, o1);
        SelectObject(dst, o2);
        DeleteDC(src);
        DeleteDC(dst);
        ReleaseDC(nullptr, screen);
    } else {
        // A width or height of 0 or less falls back to the border metrics.
        c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
        c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    }
    c.pos = POINT{0, 0};
    c.hide = 1;
    c.drawn = false;
    c.suspended = 0;
    RestartBlink();
    return TRUE;
}

BOOL DestroyCaret() {
    auto& c = C();
    if (!c.owner) return FALSE;
    // While suspended, the caret is not drawn, so there is nothing to undo.
    if (W(c.owner) && c.suspended == 0) Undraw();
    CaretWindowGone(c.owner);
    return TRUE;
}

BOOL ShowCaret(HWND h) {
    auto& c = C();
    // A null handle matches the current owner.
    if (!c.owner || (h && h != c.owner)) return FALSE;
    // Extra ShowCaret calls do not drive the count below 0, while HideCaret calls nest.
    if (c.hide > 0) --c.hide;
    RestartBlink();
    if (c.suspended == 0) Sync();
    return TRUE;
}

BOOL HideCaret(HWND h) {
    auto& c = C();
    if (!c.owner || (h && h != c.owner)) return FALSE;
    ++c.hide;
    if (c.suspended == 0) Sync();
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    auto& c = C();
    if (!c.owner) return FALSE;
    if (c.pos.x == x && c.pos.y == y) return TRUE;
    bool suspended = c.suspended != 0;
    // The caret is taken out at its old position before it moves; while suspended, nothing is
    // drawn.
    if (!suspended) Undraw();
    c.pos = POINT{x, y};
    RestartBlink();
    if (!suspended) Sync();
    return TRUE;
}

BOOL GetCaretPos(POINT* p) {
    if (!p || !C().owner) return FALSE;
    *p = C().pos;
    return TRUE;
}

UINT GetCaretBlinkTime() { return C().blinkTime; }

BOOL SetCaretBlinkTime(UINT ms) {
    // Takes effect from the next tick, and the current phase stays until then.
    C().blinkTime = ms;
    return TRUE;
}

} // namespace win
