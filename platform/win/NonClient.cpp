// The non-client area of a window: the layout of its frame, caption, menu bar, client edge and
// scroll bars, the frame's painting, and the hit test of a screen point.
#include "win/WinInternal.h"

#include <algorithm>

namespace win {
using namespace detail;

namespace detail {

// The order of the tests decides the width. A minimized window with a full caption takes the
// dialog-frame width even when it has a sizing frame. Otherwise a sizing frame beats a dialog
// frame, and a plain border is one pixel. Since WS_CAPTION holds both WS_BORDER and WS_DLGFRAME, a
// captioned window without a sizing frame takes the dialog-frame width.
int FrameWidth(const Window* w) {
    if (w->iconic && (w->style & WS_CAPTION) == WS_CAPTION) return GetSystemMetrics(SM_CXDLGFRAME);
    if (w->style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    if ((w->style & WS_DLGFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME)) return GetSystemMetrics(SM_CXDLGFRAME);
    if (w->style & WS_BORDER) return 1;
    return 0;
}

// Both bits of WS_CAPTION must be set. WS_BORDER or WS_DLGFRAME alone gives no caption. Tool
// windows take the small caption height.
int CaptionHeight(const Window* w) {
    if ((w->style & WS_CAPTION) != WS_CAPTION) return 0;
    return GetSystemMetrics((w->exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

// The two edges add up: a window with both a client edge and a static edge gets an edge three
// pixels wide.
int EdgeWidth(const Window* w) {
    int e = 0;
    if (w->exStyle & WS_EX_CLIENTEDGE) e += 2;
    if (w->exStyle & WS_EX_STATICEDGE) e += 1;
    return e;
}

// All rectangles are in window coordinates, with (0, 0) at the window's top-left corner. The
// layout peels layers from the outside in: frame, caption, menu bar, client edge, then the scroll
// bars, and what remains is the client. For example, a 200 x 100 window with a 4-pixel frame and
// an 18-pixel caption gets the caption {4, 4, 196, 21}, and the layout below it starts at y = 22.
NcLayout Layout(const Window* w) {
    NcLayout l{};
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    RECT r{0, 0, width, height};
    int f = FrameWidth(w);
    InflateRect(&r, -f, -f);
    int cap = CaptionHeight(w);
    if (cap) {
        // The caption stops one row short of its height. PaintNonClient fills that row as the line
        // under the caption.
        l.caption = RECT{r.left, r.top, r.right, r.top + cap - 1};
        r.top += cap;
    }
    if (w->iconic) {
        // A minimized window has no menu, edges or bars. Its client is an empty rectangle, pinned
        // to the bottom if the caption overran the frame.
        l.client = RECT{r.left, std::min(r.top, r.bottom), r.right, std::min(r.top, r.bottom)};
        return l;
    }
    // The menu bar's height depends on the width available, since the bar can wrap. It is clamped
    // so it never reaches below the frame.
    if (int mh = MenuBarHeight(w, r.right - r.left)) {
        l.menu = RECT{r.left, r.top, r.right, std::min<LONG>(r.bottom, r.top + mh)};
        r.top = l.menu.bottom;
    }
    int e = EdgeWidth(w);
    InflateRect(&r, -e, -e);
    if (w->style & WS_VSCROLL) {
        int sw = GetSystemMetrics(SM_CXVSCROLL);
        // std::max keeps the bar from crossing the left side when the window is narrower than a
        // scroll bar.
        l.vbar = RECT{std::max(r.left, r.right - sw), r.top, r.right, r.bottom};
        r.right = l.vbar.left;
    }
    if (w->style & WS_HSCROLL) {
        int sh = GetSystemMetrics(SM_CYHSCROLL);
        l.hbar = RECT{r.left, std::max(r.top, r.bottom - sh), r.right, r.bottom};
        r.bottom = l.hbar.top;
        // With both bars, the square where they meet becomes the corner, and the vertical bar
        // stops above the horizontal one.
        if (w->style & WS_VSCROLL) {
            l.corner = RECT{l.vbar.left, l.hbar.top, l.vbar.right, l.hbar.bottom};
            l.vbar.bottom = l.hbar.top;
        }
    }
    // The clamps keep the client from turning inside out when the bars and edges take more than
    // the space left.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    l.client = r;
    return l;
}

// The whole layout is computed again just to get the menu bar.
RECT MenuBarRect(const Window* w) { return Layout(w).menu; }

void FillSolid(HDC dc, RECT r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

// The dirty parts are handed to the WM_NCPAINT handler through ncPainting. After the send, the
// window is looked up again by its handle rather than through w, because the handler runs before
// SendMessage returns. Resetting ncPainting makes a later WM_NCPAINT from elsewhere paint the
// whole frame.
void SendNcPaint(Window* w) {
    HWND h = w->handle;
    w->ncPainting = w->ncDirty;
    w->ncDirty = 0;
    SendMessage(h, WM_NCPAINT, 1, 0);
    if ((w = W(h))) w->ncPainting = 0;
}

void PaintNonClient(Window* w) {
    // A WM_NCPAINT sent from outside paints the whole frame.
    unsigned parts = w->ncPainting ? w->ncPainting : unsigned(kNcAll);
    // A whole bar painted has its thumb where it belongs.
    if (parts & (kNcFrame | kNcVBar)) parts |= kNcVThumb;
    if (parts & (kNcFrame | kNcHBar)) parts |= kNcHThumb;
    // This is cleared at once, so a WM_NCPAINT sent while painting paints everything.
    w->ncPainting = 0;
    // Nothing can be drawn: the parts wait for the redraw to be switched on again.
    if (Frozen(w)) {
        w->ncDirty |= parts;
        return;
    }
    // The parts about to be drawn stop being dirty. A hidden window simply drops them.
    w->ncDirty &= ~parts;
    if (!Visible(w)) return;
    HDC dc = GetWindowDC(w->handle);
    if (!dc) return;
    NcLayout l = Layout(w);
    if (parts & kNcFrame) ++w->framePaints;
    // A partial repaint touches only the caption and the scroll bars. A whole bar takes precedence
    // over repainting just its thumb.
    if (!(parts & kNcFrame)) {
        if ((parts & kNcCaption) && !RectEmpty(l.caption)) {
            ++w->captionPaints;
            PaintCaption(w, dc, l.caption);
        }
        if ((parts & kNcVBar) && (w->style & WS_VSCROLL))
            PaintScrollBar(dc, w, SB_VERT, l.vbar);
        else if ((parts & kNcVThumb) && (w->style & WS_VSCROLL))
            PaintScrollThumb(dc, w, SB_VERT, l.vbar);
        if ((parts & kNcHBar) && (w->style & WS_HSCROLL))
            PaintScrollBar(dc, w, SB_HORZ, l.hbar);
        else if ((parts & kNcHThumb) && (w->style & WS_HSCROLL))
            PaintScrollThumb(dc, w, SB_HORZ, l.hbar);
        ReleaseDC(w->handle, dc);
        return;
    }
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    RECT r{0, 0, width, height};
    int f = FrameWidth(w);
    // A one-pixel frame is a single line in the window-frame colour. A wider frame gets a raised
    // edge, which BF_ADJUST shrinks two pixels inward, and then button-face rings for the rest. A
    // 4-pixel frame is the edge plus two rings.
    if (f == 1) {
        HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
        FrameRect(dc, &r, b);
        DeleteObject(b);
    } else if (f > 1) {
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        for (int i = 2; i < f; ++i) {
            HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
            FrameRect(dc, &r, b);
            DeleteObject(b);
            InflateRect(&r, -1, -1);
        }
    }
    if (!RectEmpty(l.caption)) {
        // This fills the row that Layout left below the caption.
        RECT line{l.caption.left, l.caption.bottom, l.caption.right, l.caption.bottom + 1};
        FillSolid(dc, line, GetSysColor(COLOR_BTNFACE));
        PaintCaption(w, dc, l.caption);
    }
    if (!RectEmpty(l.menu)) PaintMenuBar(w, dc, l.menu);
    if (w->iconic) {
        ReleaseDC(w->handle, dc);
        return;
    }
    // The edge grows the client back out by the edge width and is stretched over the scroll bars,
    // since the bars sit inside the edge.
    if (w->exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) {
        RECT e{l.client.left - EdgeWidth(w), l.client.top - EdgeWidth(w), l.client.right + EdgeWidth(w),
               l.client.bottom + EdgeWidth(w)};
        if (w->style & WS_VSCROLL) e.right = l.vbar.right + EdgeWidth(w);
        if (w->style & WS_HSCROLL) e.bottom = l.hbar.bottom + EdgeWidth(w);
        DrawEdge(dc, &e, (w->exStyle & WS_EX_CLIENTEDGE) ? EDGE_SUNKEN : BDR_SUNKENOUTER, BF_RECT);
    }
    if (w->style & WS_VSCROLL) PaintScrollBar(dc, w, SB_VERT, l.vbar);
    if (w->style & WS_HSCROLL) PaintScrollBar(dc, w, SB_HORZ, l.hbar);
    if (!RectEmpty(l.corner)) FillSolid(dc, l.corner, GetSysColor(COLOR_BTNFACE));
    ReleaseDC(w->handle, dc);
}

int NonClientHitTest(Window* w, POINT screen) {
    POINT o = WindowOrgOnScreen(w);
    POINT p{screen.x - o.x, screen.y - o.y};
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    RECT all{0, 0, width, height};
    // The point is moved into window coordinates first. Points outside the window are HTNOWHERE.
    if (!PtInRect(&all, p)) return HTNOWHERE;
    NcLayout l = Layout(w);
    if (PtInRect(&l.client, p)) return HTCLIENT;
    if (PtInRect(&l.vbar, p)) return HTVSCROLL;
    if (PtInRect(&l.hbar, p)) return HTHSCROLL;
    if (PtInRect(&l.caption, p)) return CaptionHitTest(w, l.caption, p);
    if (PtInRect(&l.menu, p)) return HTMENU;
    // A maximized or minimized window has no sizing borders.
    if ((w->style & WS_THICKFRAME) && !w->zoomed && !w->iconic) {
        int f = FrameWidth(w);
        // Each sizing band is f pixels deep, measured from the window's outside. For example, with
        // f = 4, the point (2, 1) is both top and left, so it is HTTOPLEFT.
        bool left = p.x < f, right = p.x >= width - f, top = p.y < f, bottom = p.y >= height - f;
        if (top && left) return HTTOPLEFT;
        if (top && right) return HTTOPRIGHT;
        if (bottom && left) return HTBOTTOMLEFT;
        if (bottom && right) return HTBOTTOMRIGHT;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
    }
    // The rest lands here: the frame of a window that cannot be sized, the client edge, and the
    // square between the scroll bars.
    return HTBORDER;
}

} // namespace detail

} // namespace win
