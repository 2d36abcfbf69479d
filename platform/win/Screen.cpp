// The virtual screen: its size, the system colours and metrics, the new shell look flag,
// screenshots as PNG files, and the reset to a fresh window system.
#include "win/GdiInternal.h"
#include "win/TestHooks.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

namespace win {
using namespace detail;

namespace {

// Holds the whole screen's settable state in one place: its size in pixels, its dots per inch, the
// shell look flag and the 25 system colours indexed by the COLOR_ constants, 0 to 24.
struct ScreenState {
    int width = 1024, height = 768, dpi = 96;
    bool newLook = true;
    COLORREF colours[25] = {
        RGB(192, 192, 192), // scroll bar
        RGB(0, 128, 128),   // background (desktop)
        RGB(0, 0, 128),     // active caption
        RGB(128, 128, 128), // inactive caption
        RGB(192, 192, 192), // menu
        RGB(255, 255, 255), // window
        RGB(0, 0, 0),       // window frame
        RGB(0, 0, 0),       // menu text
        RGB(0, 0, 0),       // window text
        RGB(255, 255, 255), // caption text
        RGB(192, 192, 192), // active border
        RGB(192, 192, 192), // inactive border
        RGB(128, 128, 128), // application workspace
        RGB(0, 0, 128),     // highlight
        RGB(255, 255, 255), // highlight text
        RGB(192, 192, 192), // button face
        RGB(128, 128, 128), // button shadow
        RGB(128, 128, 128), // grey text
        RGB(0, 0, 0),       // button text
        RGB(192, 192, 192), // inactive caption text
        RGB(255, 255, 255), // button highlight
        RGB(0, 0, 0),       // 3-D dark shadow
        RGB(192, 192, 192), // 3-D light
        RGB(0, 0, 0),       // tooltip text
        RGB(255, 255, 225), // tooltip background
    };
};

// Built on first use rather than at load, so callers in other files never see it unconstructed.
ScreenState& Sc() {
    static ScreenState s;
    return s;
}

// An untouched copy of the initial values, which ResetWindowSystem restores from.
const ScreenState kDefaults;

} // namespace

namespace detail {
std::uint32_t ScreenWidth() { return std::uint32_t(Sc().width); }
std::uint32_t ScreenHeight() { return std::uint32_t(Sc().height); }
int ScreenDpi() { return Sc().dpi; }

// Copies the pixels row by row into a buffer laid out with cairo's stride for RGB24 (for a width
// of 1024, 4096 bytes a row), wraps it in an image surface and writes a PNG. The answer is false
// when the surface cannot be made or the file cannot be written. The surface is destroyed before
// the buffer it points into.
bool WritePng(const Pixels& px, const std::string& path) {
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, px.width);
    std::vector<unsigned char> buf(std::size_t(stride) * px.height);
    for (int y = 0; y < px.height; ++y)
        std::memcpy(buf.data() + std::size_t(y) * stride, px.data.data() + std::size_t(y) * px.width,
                    std::size_t(px.width) * 4);
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(buf.data(), CAIRO_FORMAT_RGB24, px.width, px.height, stride);
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
              cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

void ResetQueue();
} // namespace detail

void SetScreenSize(int width, int height, int dpi) {
    // A size or resolution of zero or less is ignored, leaving the screen as it was.
    if (width <= 0 || height <= 0 || dpi <= 0) return;
    width = StoreDim(width);
    height = StoreDim(height);
    auto& s = Sc();
    // Compared after StoreDim, so only a change in the stored size counts as a resize; a change of
    // dpi alone does not reach ScreenSizeChanged.
    bool resized = width != s.width || height != s.height;
    s.width = width;
    s.height = height;
    s.dpi = dpi;
    Window* d = Desktop();
    // The desktop covers the screen exactly with no frame, so its window and client rectangles are
    // the same.
    d->rect = d->client = RECT{0, 0, width, height};
    LayoutChanged();
    // The desktop's backing store takes the new size and is given the desktop colour as a pixel.
    d->store->Resize(width, height, ToPix(GetSysColor(COLOR_BACKGROUND)));
    if (resized) ScreenSizeChanged();
}

namespace detail {
void ComposeScreen(Pixels& out) {
    const Pixels& desk = *Desktop()->store;
    // The output is reallocated only when its size differs from the desktop's, so repeated shots
    // of one size reuse it.
    if (out.width != desk.width || out.height != desk.height) out = Pixels(desk.width, desk.height, false, 0);
    ComposeScreenRect(out, RECT{0, 0, out.width, out.height});
}

void ComposeScreenRect(Pixels& out, RECT r) {
    const Pixels& desk = *Desktop()->store;
    // Limited to the area both the output and the desktop store cover: for an 800 by 600 output
    // over a 1024 by 768 desktop, the whole screen becomes 0,0,800,600.
    r = Intersection(r, RECT{0, 0, std::min(out.width, desk.width), std::min(out.height, desk.height)});
    if (RectEmpty(r)) return;
    // The desktop is laid down first, then each top-level window over it.
    for (int y = r.top; y < r.bottom; ++y) std::copy(desk.Row(y) + r.left, desk.Row(y) + r.right, out.Row(y) + r.left);
    auto tops = TopLevelsInZOrder();
    // Walked from the end of the list to its front, so the window first in the list is copied last
    // and lies over the rest.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* t = *it;
        // Hidden windows and those without a backing store leave the desktop or lower windows
        // showing.
        if (!(t->style & WS_VISIBLE) || !t->store) continue;
        const int left = t->rect.left, top = t->rect.top;
        // The window's store is placed at its window rectangle's top-left; the overlap is cut to
        // the store's own size, and the row loop does nothing when the overlap has no width.
        const int x0 = std::max<int>(r.left, left), x1 = std::min<int>(r.right, left + t->store->width);
        const int y0 = std::max<int>(r.top, top), y1 = std::min<int>(r.bottom, top + t->store->height);
        for (int y = y0; y < y1 && x0 < x1; ++y) {
            const std::uint32_t* src = t->store->Row(y - top);
            std::copy(src + (x0 - left), src + (x1 - left), out.Row(y) + x0);
        }
    }
}
} // namespace detail

bool SaveScreenshot(const std::string& path, HWND hwnd) {
    // No window means the whole composed screen.
    if (!hwnd) {
        Pixels shot;
        ComposeScreen(shot);
        return WritePng(shot, path);
    }
    Window* w = W(hwnd);
    if (!w) return false;
    Window* top = TopOf(w);
    if (!top || !top->store) return false;
    // A child draws into its top-level window's store, so the shot is read from that store
    // starting at the child's origin within it.
    POINT o = WindowOrgInStore(w);
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    if (width <= 0 || height <= 0) return false;
    // The size is kept within the store; pixels whose source lies outside the store keep the value
    // the shot was created with.
    width = std::min(width, top->store->width);
    height = std::min(height, top->store->height);
    Pixels shot(width, height, false, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (top->store->Inside(x + o.x, y + o.y)) shot.Row(y)[x] = top->store->At(x + o.x, y + o.y);
    return WritePng(shot, path);
}

COLORREF GetSysColor(int index) {
    // Indexes outside 0 to 24 answer 0, which is black.
    if (index < 0 || index > 24) return 0;
    return Sc().colours[index];
}

BOOL SetSysColors(int count, const int* indexes, const COLORREF* colours) {
    // A negative count fails, and so does a positive count with either array missing; a count of 0
    // with null arrays succeeds.
    if (count < 0 || (count && (!indexes || !colours))) return FALSE;
    for (int i = 0; i < count; ++i)
        if (indexes[i] >= 0 && indexes[i] <= 24) Sc().colours[indexes[i]] = colours[i] & 0xFFFFFF;
    // Every top-level window is told by a posted message, even when nothing changed, so the
    // notices arrive through the message loop after the call returns.
    for (Window* t : TopLevelsInZOrder()) PostMessage(t->handle, WM_SYSCOLORCHANGE, 0, 0);
    return TRUE;
}

// Mostly fixed sizes of the classic look; only the screen-size entries follow SetScreenSize.
// Unknown indexes answer 0.
int GetSystemMetrics(int index) {
    auto& s = Sc();
    switch (index) {
    case SM_CXSCREEN: return s.width;
    case SM_CYSCREEN: return s.height;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL: return 16;
    case SM_CXHTHUMB:
    case SM_CYVTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CYSMCAPTION: return 15;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return 19;
    case SM_CXFULLSCREEN: return s.width;
    // The full-screen client height leaves out a caption of 19, so 768 gives 749.
    case SM_CYFULLSCREEN: return s.height - 19;
    // A maximised window is 8 larger each way, twice the frame width of 4: 1032 by 776 on the
    // default screen.
    case SM_CXMAXIMIZED: return s.width + 8;
    case SM_CYMAXIMIZED: return s.height + 8;
    case SM_CXMINIMIZED:
    case SM_CXMINSPACING: return 160;
    case SM_CYMINIMIZED:
    case SM_CYMINSPACING: return 24;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXDRAG:
    case SM_CYDRAG: return 2;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return 75;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
    case SM_MOUSEPRESENT: return 1;
    case SM_SWAPBUTTON: {
        // SwapMouseButton answers the previous setting, so swapping to FALSE and back reads the
        // setting without changing it.
        BOOL was = SwapMouseButton(FALSE);
        SwapMouseButton(was);
        return was;
    }
    case SM_DEBUG: return 0;
    }
    return 0;
}

bool NewShellLook() { return Sc().newLook; }
void SetNewShellLook(bool on) { Sc().newLook = on; }

void ResetWindowSystem() {
    // The list is copied first because each DestroyWindow changes the list being walked.
    for (Window* t : std::vector<Window*>(TopLevelsInZOrder())) DestroyWindow(t->handle);
    // The queue is emptied after the windows are gone, so messages their destruction posted are
    // dropped too.
    ResetQueue();
    ResetMenus();
    ResetCaretCursorClipboard();
    ResetGdi();
    ResetRunList();
    LayoutChanged();
    auto& s = Sc();
    // Colours and the shell look go back to their defaults; the screen is set again only when its
    // size or dpi differs from the defaults.
    std::copy(std::begin(kDefaults.colours), std::end(kDefaults.colours), s.colours);
    s.newLook = true;
    if (s.width != kDefaults.width || s.height != kDefaults.height || s.dpi != kDefaults.dpi)
        SetScreenSize(kDefaults.width, kDefaults.height, kDefaults.dpi);
    Pixels& d = *Desktop()->store;
    // The desktop is painted in the restored background colour here because SetScreenSize is
    // skipped when the size already matches, and the colour may have been changed.
    std::fill(d.data.begin(), d.data.end(), ToPix(GetSysColor(COLOR_BACKGROUND)));
}

} // namespace win
