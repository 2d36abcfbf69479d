// Scroll bars of a window's non-client area: their range, page, position and enabled state,
// a bar shown or hidden with its range, the bar's picture, and the tracking of clicks and thumb
// drags on it.
#include "win/WinInternal.h"

#include "rtl/ScopeGuards.h"

#include <algorithm>
#include <cstdint>

namespace win {
using namespace detail;

// --- Scroll bars ----------------------------------------------------------------------------

namespace {

// Only SB_HORZ and SB_VERT name a bar of the window; SB_CTL, SB_BOTH or a missing window give
// null, which callers treat as failure.
ScrollBar* BarOf(Window* w, int bar) {
    if (!w) return nullptr;
    if (bar == SB_HORZ) return &w->hbar;
    if (bar == SB_VERT) return &w->vbar;
    return nullptr;
}

// The highest position leaves a full page in view: max minus page plus 1, or max when the page is
// 0. With min 0, max 99 and page 10 the position stays within 0 to 90; a page wider than the range
// pins it to min.
void ClampPos(ScrollBar& b) {
    int top = b.max - std::max(0, int(b.page) - 1);
    if (top < b.min) top = b.min;
    b.pos = std::clamp(b.pos, b.min, top);
}

unsigned BarPart(int bar) { return bar == SB_HORZ ? kNcHBar : kNcVBar; }
unsigned ThumbPart(int bar) { return bar == SB_HORZ ? kNcHThumb : kNcVThumb; }

// A copy with another position, so that two bars can be compared apart from where the thumb is.
ScrollBar WithPos(ScrollBar b, int pos) {
    b.pos = pos;
    return b;
}

// trackPos and the painted thumb rectangle are left out: they change with dragging and painting,
// not with the bar's settings.
bool SameBar(const ScrollBar& a, const ScrollBar& b) {
    return a.min == b.min && a.max == b.max && a.pos == b.pos && a.page == b.page && a.disabled == b.disabled;
}

// Changes the WS_HSCROLL or WS_VSCROLL style bit and the client area with it; nothing happens when
// the bar already has the asked state.
void ShowBar(Window* w, int bar, bool show) {
    DWORD bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    bool has = (w->style & bit) != 0;
    if (has == show) return;
    if (show)
        w->style |= bit;
    else
        w->style &= ~bit;
    LayoutChanged();
    // The border and edge stay where they were: a bar shown paints itself, and the place of one
    // hidden is the client's now, painted with it. Beside the other bar the corner changes too.
    const bool other = (w->style & (bar == SB_HORZ ? WS_VSCROLL : WS_HSCROLL)) != 0;
    // The parts marked for repainting: the whole frame when the other bar is shown, else the bar
    // alone when shown, else nothing.
    RecalcClient(w, true, other ? unsigned(kNcAll) : show ? BarPart(bar) : 0u);
}

} // namespace

int SetScrollInfo(HWND h, int bar, const SCROLLINFO* info, BOOL redraw) {
    Window* w = W(h);
    ScrollBar* b = BarOf(w, bar);
    if (!b || !info) return 0;
    // Kept to decide afterwards what must be repainted.
    const ScrollBar before = *b;
    if (info->fMask & SIF_RANGE) {
        b->min = info->nMin;
        b->max = info->nMax;
    }
    if (info->fMask & SIF_PAGE) b->page = info->nPage;
    if (info->fMask & SIF_POS) b->pos = info->nPos;
    // Whatever fields were set, the position is brought back into range, so a new range or page
    // alone can move it.
    ClampPos(*b);
    // The answer is the position after clamping.
    int pos = b->pos;
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
        // A bar has nothing to scroll when its range is empty or a nonzero page is wider than max
        // minus min: with min 0, max 9 and page 10, 10 > 9 makes it empty. Only a call that sets
        // the range or page shows, hides or disables the bar.
        bool empty = b->max <= b->min || (b->page > 0 && int(b->page) > b->max - b->min);
        // With SIF_DISABLENOSCROLL the bar stays shown and is disabled instead of hidden.
        if (info->fMask & SIF_DISABLENOSCROLL) {
            b->disabled = empty;
            ShowBar(w, bar, true);
        } else {
            ShowBar(w, bar, !empty);
        }
    }
    // The bar alone is painted again, or only its thumb when the position alone moved; a bar
    // shown or hidden has changed the frame already.
    if ((w = W(h)) && redraw && !SameBar(before, *BarOf(w, bar)))
        w->ncDirty |= SameBar(before, WithPos(*BarOf(w, bar), before.pos)) ? ThumbPart(bar) : BarPart(bar);
    return pos;
}

BOOL GetScrollInfo(HWND h, int bar, SCROLLINFO* info) {
    ScrollBar* b = BarOf(W(h), bar);
    if (!b || !info) return FALSE;
    // Only the fields named in fMask are written; the others in info keep what the caller put
    // there.
    if (info->fMask & SIF_RANGE) {
        info->nMin = b->min;
        info->nMax = b->max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = b->page;
    if (info->fMask & SIF_POS) info->nPos = b->pos;
    // trackPos holds the position last reached by a thumb drag in TrackScrollBar.
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = b->trackPos;
    return TRUE;
}

BOOL SetScrollRange(HWND h, int bar, int minPos, int maxPos, BOOL redraw) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    si.nMin = minPos;
    si.nMax = maxPos;
    // The bar is checked here so that a bad handle or bar fails; SetScrollInfo's answer, the
    // position, is not used.
    if (!BarOf(W(h), bar)) return FALSE;
    SetScrollInfo(h, bar, &si, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND h, int bar, int* minPos, int* maxPos) {
    ScrollBar* b = BarOf(W(h), bar);
    if (!b) return FALSE;
    if (minPos) *minPos = b->min;
    if (maxPos) *maxPos = b->max;
    return TRUE;
}

int SetScrollPos(HWND h, int bar, int pos, BOOL redraw) {
    ScrollBar* b = BarOf(W(h), bar);
    if (!b) return 0;
    int old = b->pos;
    b->pos = pos;
    // The new position is clamped before comparing, so a request beyond the end that leaves the
    // thumb where it was repaints nothing.
    ClampPos(*b);
    if (redraw && b->pos != old) W(h)->ncDirty |= ThumbPart(bar);
    // The answer is the position before the call, not the clamped new one.
    return old;
}

int GetScrollPos(HWND h, int bar) {
    ScrollBar* b = BarOf(W(h), bar);
    return b ? b->pos : 0;
}

BOOL ShowScrollBar(HWND h, int bar, BOOL show) {
    Window* w = W(h);
    if (!w) return FALSE;
    if (bar == SB_HORZ || bar == SB_BOTH) ShowBar(w, SB_HORZ, show);
    // SB_BOTH shows or hides the horizontal bar first, then resolves the handle again before the
    // vertical one.
    if ((w = W(h)) && (bar == SB_VERT || bar == SB_BOTH)) ShowBar(w, SB_VERT, show);
    return TRUE;
}

BOOL EnableScrollBar(HWND h, UINT bar, UINT arrows) {
    Window* w = W(h);
    if (!w) return FALSE;
    // Any arrows value other than ESB_DISABLE_BOTH enables the whole bar; single arrows are not
    // disabled apart.
    bool dis = arrows == ESB_DISABLE_BOTH;
    if (bar == SB_HORZ || bar == SB_BOTH) w->hbar.disabled = dis;
    if (bar == SB_VERT || bar == SB_BOTH) w->vbar.disabled = dis;
    // SB_HORZ marks the horizontal bar, SB_VERT the vertical, and SB_BOTH both for repainting.
    w->ncDirty |= (bar == SB_HORZ ? 0u : kNcVBar) | (bar == SB_VERT ? 0u : kNcHBar);
    return TRUE;
}

namespace detail {

namespace {

// Draws a solid triangle of four rows, 1, 3, 5 and 7 pixels wide, about the rectangle's centre,
// pointing the arrow's way: up and left put the narrow row first, down and right last.
void Arrow(HDC dc, RECT r, int dir, bool disabled) { // 0 up, 1 down, 2 left, 3 right
    // A disabled bar draws its arrows in the grey text colour.
    COLORREF c = disabled ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT);
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    for (int i = 0; i < 4; ++i) {
        for (int j = -i; j <= i; ++j) {
            switch (dir) {
            case 0: SetPixel(dc, cx + j - 1 + 1, cy - 2 + i, c); break;
            case 1: SetPixel(dc, cx + j, cy + 1 - i, c); break;
            case 2: SetPixel(dc, cx - 2 + i, cy + j, c); break;
            case 3: SetPixel(dc, cx + 1 - i, cy + j, c); break;
            }
        }
    }
}

// A button face with a raised 3-D edge, used for both arrows and the thumb.
void Button(HDC dc, RECT r) {
    FillSolid(dc, r, GetSysColor(COLOR_BTNFACE));
    RECT e = r;
    // DrawEdge takes a non-const rectangle, so a copy is passed.
    DrawEdge(dc, &e, EDGE_RAISED, BF_RECT);
}

// The checkerboard of button highlight and face, highlight where x + y is even; made again when
// the system colours change.
HBRUSH TrackBrush() {
    static HBRUSH brush = nullptr;
    static COLORREF face = CLR_INVALID, light = CLR_INVALID;
    COLORREF f = GetSysColor(COLOR_BTNFACE), l = GetSysColor(COLOR_BTNHIGHLIGHT);
    // The cached brush is reused while both colours are unchanged and the handle still names a
    // brush, so a brush deleted elsewhere, for instance by a GDI reset, is made again.
    if (brush && GetObjectType(brush) == OBJ_BRUSH && f == face && l == light) return brush;
    if (brush) DeleteObject(brush);
    face = f;
    light = l;
    // An 8 by 8 bitmap at 24 bits, three bytes a pixel in blue, green, red order; a row of 24
    // bytes needs no padding.
    BYTE bits[8 * 3 * 8];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            COLORREF c = ((x + y) & 1) ? f : l;
            BYTE* p = bits + (y * 8 + x) * 3;
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    HBITMAP bmp = CreateBitmap(8, 8, 1, 24, bits);
    brush = CreatePatternBrush(bmp);
    DeleteObject(bmp);
    return brush;
}

} // namespace

namespace {

// Rectangles of the two arrow buttons (top or left first), the track between them and the thumb,
// plus whether the bar draws as disabled.
struct BarGeometry {
    RECT a1, a2, track, thumb; // thumb empty when none shows
    bool disabled;
};

BarGeometry Geometry(const ScrollBar& b, bool vert, RECT r) {
    // A bar with an empty range draws as disabled even when not marked so.
    BarGeometry g{r, r, r, RECT{0, 0, 0, 0}, b.disabled || b.max <= b.min};
    int len = vert ? r.bottom - r.top : r.right - r.left;
    int arrow = vert ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
    // A bar shorter than two arrows splits its length between them: with 16-pixel arrows a
    // 20-pixel bar gets two arrows of 10 and no track.
    if (len < 2 * arrow) arrow = len / 2;
    if (vert) {
        g.a1.bottom = r.top + arrow;
        g.a2.top = r.bottom - arrow;
        g.track.top = g.a1.bottom;
        g.track.bottom = g.a2.top;
    } else {
        g.a1.right = r.left + arrow;
        g.a2.left = r.right - arrow;
        g.track.left = g.a1.right;
        g.track.right = g.a2.left;
    }
    if (g.disabled) return g;
    RECT th = g.track;
    int tlen = vert ? g.track.bottom - g.track.top : g.track.right - g.track.left;
    int range = b.max - b.min + 1;
    // The thumb's length is the page's share of the track, at least 8; without a page it is as
    // long as an arrow. Track 100, min 0, max 99, page 10: range 100, thumb 10.
    int thumb = b.page ? std::max(8, int(std::int64_t(tlen) * b.page / range)) : arrow;
    // A thumb that does not fit in the track is not drawn.
    if (thumb > tlen) return g;
    int span = range - std::max(1, int(b.page));
    // The offset scales the position over the positions a page leaves: with the numbers above span
    // is 90, so position 45 puts the thumb 45 pixels along the track. The 64-bit product keeps
    // large ranges from overflowing.
    int off = span > 0 ? int(std::int64_t(tlen - thumb) * (b.pos - b.min) / span) : 0;
    if (vert) {
        th.top = g.track.top + off;
        th.bottom = th.top + thumb;
    } else {
        th.left = g.track.left + off;
        th.right = th.left + thumb;
    }
    g.thumb = th;
    return g;
}

} // namespace

void PaintScrollBar(HDC dc, Window* w, int bar, RECT r) {
    ScrollBar& b = bar == SB_VERT ? w->vbar : w->hbar;
    // Cleared first so that an empty rectangle leaves no thumb recorded for PaintScrollThumb to
    // erase.
    b.thumbPainted = RECT{0, 0, 0, 0};
    if (RectEmpty(r)) return;
    bool vert = bar == SB_VERT;
    const BarGeometry g = Geometry(b, vert, r);
    // The track is dithered from button face and highlight, as the classic scroll bar is.
    if (!RectEmpty(g.track)) FillRect(dc, &g.track, TrackBrush());
    Button(dc, g.a1);
    Button(dc, g.a2);
    Arrow(dc, g.a1, vert ? 0 : 2, g.disabled);
    Arrow(dc, g.a2, vert ? 1 : 3, g.disabled);
    if (!RectEmpty(g.thumb)) Button(dc, g.thumb);
    // Remembered so that a later PaintScrollThumb can erase exactly this thumb.
    b.thumbPainted = g.thumb;
}

// Redraws only the thumb after its position moved, relying on the rest of the bar as
// PaintScrollBar last drew it; nothing is done when the thumb would land where it already is.
void PaintScrollThumb(HDC dc, Window* w, int bar, RECT r) {
    ScrollBar& b = bar == SB_VERT ? w->vbar : w->hbar;
    if (RectEmpty(r)) return;
    const BarGeometry g = Geometry(b, bar == SB_VERT, r);
    if (EqualRect(&g.thumb, &b.thumbPainted)) return;
    // The track pattern follows the window's coordinates, so a piece of it matches the rest.
    const RECT old = Intersection(b.thumbPainted, g.track);
    if (!RectEmpty(old)) FillRect(dc, &old, TrackBrush());
    if (!RectEmpty(g.thumb)) Button(dc, g.thumb);
    b.thumbPainted = g.thumb;
}

// Clicks on a scroll bar: arrows send line codes, the track page codes, and dragging the thumb
// sends thumb-track codes and a thumb position when released.
void TrackScrollBar(Window* w, int bar, POINT screen) {
    // The hit test uses the same arrow, thumb and offset sums as Geometry, on the bar rectangle
    // from the frame layout, in coordinates relative to the window's top-left.
    HWND h = w->handle;
    NcLayout l = Layout(w);
    bool vert = bar == SB_VERT;
    RECT r = vert ? l.vbar : l.hbar;
    POINT o = WindowOrgOnScreen(w);
    POINT p{screen.x - o.x, screen.y - o.y};
    int arrow = vert ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
    int len = vert ? r.bottom - r.top : r.right - r.left;
    if (len < 2 * arrow) arrow = len / 2;
    int at = vert ? p.y - r.top : p.x - r.left;
    ScrollBar& b = vert ? w->vbar : w->hbar;
    // A disabled bar or one with an empty range takes no clicks.
    if (b.disabled || b.max <= b.min) return;
    UINT msg = vert ? WM_VSCROLL : WM_HSCROLL;
    int tlen = len - 2 * arrow;
    int range = b.max - b.min + 1;
    int thumb = b.page ? std::max(8, int(std::int64_t(tlen) * b.page / range)) : arrow;
    int span = range - std::max(1, int(b.page));
    // Unlike Geometry, a thumb at least as long as the track gives offset 0 rather than no thumb,
    // so the whole track then acts as the thumb.
    int off = span > 0 && tlen > thumb ? int(std::int64_t(tlen - thumb) * (b.pos - b.min) / span) : 0;
    int code;
    bool thumbDrag = false;
    // The press picks one code by where it falls: the first arrow, the second, the track before
    // the thumb, the track after it, or the thumb.
    if (at < arrow)
        code = SB_LINEUP;
    else if (at >= len - arrow)
        code = SB_LINEDOWN;
    else if (at - arrow < off)
        code = SB_PAGEUP;
    else if (at - arrow >= off + thumb)
        code = SB_PAGEDOWN;
    else {
        code = SB_THUMBTRACK;
        thumbDrag = true;
    }
    // Arrow and track clicks send their code once at the press; holding the button does not repeat
    // it.
    if (!thumbDrag) SendMessage(h, msg, MAKEWPARAM(code, 0), 0);
    // The window takes the capture so that moves and the release outside the bar still come to it.
    SetCapture(h);
    // How far into the thumb the press fell, kept so the thumb follows the pointer without
    // jumping.
    int grab = at - arrow - off;
    int pos = b.pos;
    MSG m;
    {
        // The capture goes however the loop ends, before the end of the scroll is told.
        rtl::TScopeExit release([h] {
            if (GetCapture() == h) ReleaseCapture();
        });
        // Runs its own message loop until the button is released: this window's moves and release
        // drive the drag, other mouse messages are dropped, and everything else is dispatched as
        // usual.
        while (GetMessage(&m, nullptr, 0, 0)) {
            // The window may be destroyed by anything dispatched or sent here; returning then
            // skips SB_ENDSCROLL, and the guard still releases the capture.
            if (!W(h)) return;
            if (m.hwnd == h && (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP)) {
                if (thumbDrag) {
                    POINT cp{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
                    // Mouse messages carry client coordinates; these are turned into the
                    // window-relative ones of the bar rectangle.
                    ClientToScreen(h, &cp);
                    int a = (vert ? cp.y - o.y - r.top : cp.x - o.x - r.left) - arrow - grab;
                    int room = tlen - thumb;
                    // The pointer's place in the track, clamped to 0 to room, is scaled back to a
                    // position: track 100, thumb 10, min 0, max 99, page 10 give room 90 and span
                    // 90, so 45 pixels in is position 45.
                    pos = room > 0 ? b.min + int(std::int64_t(std::clamp(a, 0, room)) * span / room) : b.min;
                    // Stored before sending so the window can read it with SIF_TRACKPOS while
                    // handling the message; the bar's own position is left for the window to set.
                    if (vert)
                        W(h)->vbar.trackPos = pos;
                    else
                        W(h)->hbar.trackPos = pos;
                    // The position rides in the high word of wParam, so only its low 16 bits reach
                    // the window; the release sends SB_THUMBPOSITION in place of a last
                    // SB_THUMBTRACK.
                    SendMessage(h, msg, MAKEWPARAM(m.message == WM_LBUTTONUP ? SB_THUMBPOSITION : SB_THUMBTRACK, pos),
                                0);
                    if (!W(h)) return;
                }
                if (m.message == WM_LBUTTONUP) break;
                continue;
            }
            if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) continue;
            TranslateMessage(&m);
            DispatchMessage(&m);
            if (!W(h)) return;
        }
    }
    // SB_ENDSCROLL follows every completed click or drag, after the capture is gone.
    if (W(h)) SendMessage(h, msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

} // namespace detail

} // namespace win
