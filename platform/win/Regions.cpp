// Regions and clipping: the region sets and their operations, region objects, the update
// region of a window, a DC's clip region and what it leaves visible, and the clip pieces of the
// stores a DC draws into.
#include "win/GdiInternal.h"

#include <algorithm>

namespace win {
using namespace detail;

namespace detail {

// Subtracting the new rectangle from the existing ones first keeps every rectangle in FRects
// disjoint from the others. FillRgn, InvertRgn and the pairwise Intersect all rely on that.
void Region::Add(const RECT& r) {
    if (RectEmpty(r)) return;
    Subtract(r);
    FRects.push_back(r);
}
// Each rectangle that overlaps s is split into at most four pieces: full-width bands above and
// below the overlap, then left and right strips covering only the overlap's rows. For example,
// r={0,0,10,10} minus s={4,4,6,6} gives {0,0,10,4}, {0,6,10,10}, {0,4,4,6} and {6,4,10,6}.
void Region::Subtract(const RECT& s) {
    if (RectEmpty(s)) return;
    std::vector<RECT> out;
    out.reserve(FRects.size() + 4);
    for (const RECT& r : FRects) {
        RECT i = Intersection(r, s);
        if (RectEmpty(i)) {
            out.push_back(r);
            continue;
        }
        if (r.top < i.top) out.push_back(RECT{r.left, r.top, r.right, i.top});
        if (i.bottom < r.bottom) out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
        if (r.left < i.left) out.push_back(RECT{r.left, i.top, i.left, i.bottom});
        if (i.right < r.right) out.push_back(RECT{i.right, i.top, r.right, i.bottom});
    }
    FRects.swap(out);
}
void Region::Intersect(const RECT& c) {
    std::vector<RECT> out;
    for (const RECT& r : FRects) {
        RECT i = Intersection(r, c);
        if (!RectEmpty(i)) out.push_back(i);
    }
    FRects.swap(out);
}
// Every pair is intersected, so the cost is the product of the two counts. The pieces stay
// disjoint when both inputs were.
void Region::Intersect(const Region& o) {
    std::vector<RECT> out;
    for (const RECT& r : FRects)
        for (const RECT& c : o.FRects) {
            RECT i = Intersection(r, c);
            if (!RectEmpty(i)) out.push_back(i);
        }
    FRects.swap(out);
}
void Region::Offset(int dx, int dy) {
    for (RECT& r : FRects) OffsetRect(&r, dx, dy);
}
// An empty region answers the all-zero RECT. Otherwise the box grows from the first rectangle.
RECT Region::Bounds() const {
    if (FRects.empty()) return RECT{};
    RECT b = FRects[0];
    for (const RECT& r : FRects) UnionRect(&b, &b, &r);
    return b;
}
// The test is half-open. {0,0,10,10} contains (9,9) but not (10,5).
bool Region::Contains(int x, int y) const {
    for (const RECT& r : FRects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}
bool Region::Meets(const RECT& c) const {
    for (const RECT& r : FRects)
        if (!RectEmpty(Intersection(r, c))) return true;
    return false;
}
// Above 32 rectangles, the region becomes its bounding box. This can add area the region did not
// cover.
void Region::Simplify() {
    if (FRects.size() > 32) {
        RECT b = Bounds();
        FRects.assign(1, b);
    }
}

namespace {

// Builds, for the DC's kind, the pixel stores it draws into. Each piece holds the origin where
// device (0,0) falls in the store and a clip in store coordinates. userClip moves the DC's clip,
// which is in device coordinates, by that origin before narrowing the piece's clip.
void MakePieces(DC& dc, std::vector<Piece>& out) {
    out.clear();
    auto userClip = [&](Region& r, POINT org) {
        if (dc.st.clip) {
            Region c = *dc.st.clip;
            c.Offset(org.x, org.y);
            r.Intersect(c);
        }
    };
    switch (dc.kind) {
    case DcKind::Memory: {
        Pixels* p = BitmapOf(dc);
        if (!p) break;
        Piece pc{p, POINT{0, 0}, Region(RECT{0, 0, p->width, p->height})};
        userClip(pc.clip, pc.org);
        out.push_back(std::move(pc));
        break;
    }
    case DcKind::Window: {
        Window* w = W(dc.hwnd);
        if (!w) break;
        Window* top = TopOf(w);
        if (!top || !top->store) break;
        Piece pc;
        pc.px = top->store.get();
        // With whole, the origin is the window's own corner; otherwise it is the client area's.
        pc.org = dc.whole ? WindowOrgInStore(w) : ClientOrgInStore(w);
        pc.clip = VisibleInStore(w, dc.whole);
        pc.clip.Intersect(RECT{0, 0, pc.px->width, pc.px->height});
        // The paint clip is in device coordinates too, so it is moved by the same origin.
        if (dc.paintClip) {
            Region c = *dc.paintClip;
            c.Offset(pc.org.x, pc.org.y);
            pc.clip.Intersect(c);
        }
        userClip(pc.clip, pc.org);
        out.push_back(std::move(pc));
        break;
    }
    // Top-level windows are taken in z order. Each one loses what the visible windows listed
    // before it cover. covered is in screen coordinates; a window at (100,50) moves it by
    // (-100,-50), so {100,50,200,150} becomes {0,0,100,100} in its store.
    case DcKind::Screen: {
        Region covered;
        for (Window* t : TopLevelsInZOrder()) {
            if (!(t->style & WS_VISIBLE) || !t->store) continue;
            Piece pc;
            pc.px = t->store.get();
            pc.org = POINT{-t->rect.left, -t->rect.top};
            pc.clip = Region(RECT{0, 0, pc.px->width, pc.px->height});
            Region hide = covered;
            hide.Offset(pc.org.x, pc.org.y);
            pc.clip.Subtract(hide);
            userClip(pc.clip, pc.org);
            // The window's rectangle is added only after its own piece is made, so it hides later
            // windows but not itself.
            covered.Add(t->rect);
            out.push_back(std::move(pc));
        }
        // The desktop comes last and keeps only what no visible top-level window covers.
        Window* d = Desktop();
        Piece pc;
        pc.px = d->store.get();
        pc.org = POINT{0, 0};
        pc.clip = Region(RECT{0, 0, pc.px->width, pc.px->height});
        pc.clip.Subtract(covered);
        userClip(pc.clip, pc.org);
        out.push_back(std::move(pc));
        break;
    }
    case DcKind::Printer: break; // drawn as vectors, never as pixels
    }
}

} // namespace

// The pieces and their bounds are rebuilt only when none are cached or ClipGeneration has moved on
// since they were built. The damage below is marked on every call, cached or not.
const std::vector<Piece>& Pieces(DC& dc) {
    if (!dc.piecesValid || dc.piecesLayout != ClipGeneration()) {
        MakePieces(dc, dc.pieces);
        for (Piece& p : dc.pieces) p.bounds = p.clip.Bounds();
        dc.piecesLayout = ClipGeneration();
        dc.piecesValid = true;
    }
    // Whoever asks for the pieces draws through them: what they reach is shown again.
    for (Piece& p : dc.pieces) p.px->Damage(p.bounds);
    return dc.pieces;
}

} // namespace detail

// --- Regions --------------------------------------------------------------------------------

namespace {
// Rectangles are counted, not shapes. Two halves that together form one rectangle still answer
// COMPLEXREGION.
int KindOf(const Region& r) {
    if (r.Empty()) return NULLREGION;
    return r.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
} // namespace

HRGN CreateRectRgn(int l, int t, int r, int b) {
    auto o = std::make_unique<GdiObject>();
    o->type = OBJ_REGION;
    // The corners are ordered, so (10,10,0,0) makes the same region as (0,0,10,10).
    o->region.Add(RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)});
    return NewObject(std::move(o));
}

HRGN CreateRectRgnIndirect(const RECT* r) { return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr; }

// A and B are copies, so dst may be the same handle as a or b. Only RGN_COPY accepts a missing b.
// XOR is computed as the union minus the intersection.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
    GdiObject* d = Obj(dst, OBJ_REGION);
    GdiObject* ra = Obj(a, OBJ_REGION);
    GdiObject* rb = Obj(b, OBJ_REGION);
    if (!d || !ra || (mode != RGN_COPY && !rb)) return ERROR;
    Region A = ra->region;
    Region B = rb ? rb->region : Region();
    Region out;
    switch (mode) {
    case RGN_AND:
        out = A;
        out.Intersect(B);
        break;
    case RGN_OR:
        out = A;
        out.Add(B);
        break;
    case RGN_DIFF:
        out = A;
        out.Subtract(B);
        break;
    case RGN_COPY: out = A; break;
    case RGN_XOR: {
        Region both = A;
        both.Intersect(B);
        out = A;
        out.Add(B);
        out.Subtract(both);
        break;
    }
    default: return ERROR;
    }
    d->region = out;
    return KindOf(out);
}

// Unlike CreateRectRgn, the corners are taken as given and not ordered.
BOOL SetRectRgn(HRGN rgn, int l, int t, int r, int b) {
    GdiObject* o = Obj(rgn, OBJ_REGION);
    if (!o) return FALSE;
    o->region.Clear();
    o->region.Add(RECT{l, t, r, b});
    return TRUE;
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    GdiObject* o = Obj(rgn, OBJ_REGION);
    if (!o) return ERROR;
    o->region.Offset(dx, dy);
    return KindOf(o->region);
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    GdiObject* o = Obj(rgn, OBJ_REGION);
    return o && o->region.Contains(x, y);
}

BOOL RectInRegion(HRGN rgn, const RECT* r) {
    GdiObject* o = Obj(rgn, OBJ_REGION);
    return o && r && o->region.Meets(*r);
}

int GetRgnBox(HRGN rgn, RECT* r) {
    GdiObject* o = Obj(rgn, OBJ_REGION);
    if (!o || !r) return ERROR;
    *r = o->region.Bounds();
    return KindOf(o->region);
}

// Covered areas are compared, not rectangle lists. Each side minus the other must be empty, so
// {0,0,10,10} equals its two halves {0,0,5,10} plus {5,0,10,10}.
BOOL EqualRgn(HRGN a, HRGN b) {
    GdiObject* ra = Obj(a, OBJ_REGION);
    GdiObject* rb = Obj(b, OBJ_REGION);
    if (!ra || !rb) return FALSE;
    Region x = ra->region;
    x.Subtract(rb->region);
    Region y = rb->region;
    y.Subtract(ra->region);
    return x.Empty() && y.Empty();
}

// Because the rectangles are disjoint, each pixel is filled once. InvertRgn depends on this too,
// since a pixel reached twice would be inverted back.
BOOL FillRgn(HDC h, HRGN rgn, HBRUSH brush) {
    GdiObject* o = Obj(rgn, OBJ_REGION);
    if (!o || !Dc(h)) return FALSE;
    for (const RECT& r : o->region.Rects()) FillRect(h, &r, brush);
    return TRUE;
}

BOOL InvertRgn(HDC h, HRGN rgn) {
    GdiObject* o = Obj(rgn, OBJ_REGION);
    if (!o || !Dc(h)) return FALSE;
    for (const RECT& r : o->region.Rects()) InvertRect(h, &r);
    return TRUE;
}

// A null region invalidates the whole window. Otherwise each rectangle is invalidated on its own.
BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    if (!rgn) return InvalidateRect(hwnd, nullptr, erase);
    GdiObject* o = Obj(rgn, OBJ_REGION);
    if (!o || !W(hwnd)) return FALSE;
    for (const RECT& r : o->region.Rects()) InvalidateRect(hwnd, &r, erase);
    return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN rgn) {
    if (!rgn) return ValidateRect(hwnd, nullptr);
    GdiObject* o = Obj(rgn, OBJ_REGION);
    if (!o || !W(hwnd)) return FALSE;
    for (const RECT& r : o->region.Rects()) ValidateRect(hwnd, &r);
    return TRUE;
}

// The third argument is ignored; the window's update region is copied as it is stored.
int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL) {
    Window* w = W(hwnd);
    GdiObject* o = Obj(rgn, OBJ_REGION);
    if (!w || !o) return ERROR;
    o->region = w->update;
    return KindOf(o->region);
}

int SelectClipRgn(HDC h, HRGN rgn) { return ExtSelectClipRgn(h, rgn, RGN_COPY); }

// A null region is accepted only with RGN_COPY, and it removes the clip. When no clip is set, the
// other modes combine against the device's bounds. The DC keeps its own copy, so later changes to
// rgn do not reach it.
int ExtSelectClipRgn(HDC h, HRGN rgn, int mode) {
    DC* dc = Dc(h);
    if (!dc) return ERROR;
    GdiObject* o = rgn ? Obj(rgn, OBJ_REGION) : nullptr;
    if (rgn && !o) return ERROR;
    if (!o) {
        if (mode != RGN_COPY) return ERROR;
        dc->st.clip.reset();
        dc->ClipChanged();
        return SIMPLEREGION;
    }
    Region cur = dc->st.clip ? *dc->st.clip : Region(DeviceBounds(*dc));
    switch (mode) {
    case RGN_COPY: cur = o->region; break;
    case RGN_AND: cur.Intersect(o->region); break;
    case RGN_OR: cur.Add(o->region); break;
    case RGN_DIFF: cur.Subtract(o->region); break;
    case RGN_XOR: {
        Region both = cur;
        both.Intersect(o->region);
        cur.Add(o->region);
        cur.Subtract(both);
        break;
    }
    default: return ERROR;
    }
    dc->st.clip = cur;
    dc->ClipChanged();
    return KindOf(cur);
}

namespace {
// Narrows the DC's clip to a rectangle in logical coordinates, or cuts the rectangle out of it.
int ClipRect(HDC h, int l, int t, int r, int b, bool exclude) {
    DC* dc = Dc(h);
    if (!dc) return ERROR;
    POINT a = ToDevice(*dc, l, t), c = ToDevice(*dc, r, b);
    // Without a clip, this starts from a square reaching 100000 each way rather than from the
    // device bounds that ExtSelectClipRgn uses.
    Region cur = dc->st.clip ? *dc->st.clip : Region(RECT{-100000, -100000, 100000, 100000});
    if (exclude)
        cur.Subtract(RECT{a.x, a.y, c.x, c.y});
    else
        cur.Intersect(RECT{a.x, a.y, c.x, c.y});
    dc->st.clip = cur;
    dc->ClipChanged();
    return KindOf(cur);
}
} // namespace

int IntersectClipRect(HDC h, int l, int t, int r, int b) { return ClipRect(h, l, t, r, b, false); }

int ExcludeClipRect(HDC h, int l, int t, int r, int b) { return ClipRect(h, l, t, r, b, true); }

// When there is no clip, there is nothing to move.
int OffsetClipRgn(HDC h, int dx, int dy) {
    DC* dc = Dc(h);
    if (!dc) return ERROR;
    if (!dc->st.clip) return SIMPLEREGION;
    dc->st.clip->Offset(dx, dy);
    dc->ClipChanged();
    return KindOf(*dc->st.clip);
}

namespace {
// The visible region is the device bounds narrowed by the paint clip and then by the DC's clip. It
// is cached per ClipGeneration, except for printer DCs.
const Region& VisibleOf(DC& dc) {
    // A printer's page may change under the DC; it is read each time.
    if (!dc.visibleValid || dc.visibleLayout != ClipGeneration() || dc.kind == DcKind::Printer) {
        dc.visible = Region(DeviceBounds(dc));
        if (dc.paintClip) dc.visible.Intersect(*dc.paintClip);
        if (dc.st.clip) dc.visible.Intersect(*dc.st.clip);
        dc.visibleLayout = ClipGeneration();
        dc.visibleValid = true;
    }
    return dc.visible;
}
} // namespace

// The box is found in device coordinates and moved back by winOrg minus vpOrg, so only a
// translation is undone. For example, winOrg (0,0) and vpOrg (10,20) turn {10,20,110,120} into
// {0,0,100,100}. An empty region answers the all-zero box unmoved.
int GetClipBox(HDC h, RECT* r) {
    DC* dc = Dc(h);
    if (!dc || !r) return ERROR;
    const Region& vis = VisibleOf(*dc);
    RECT b = vis.Bounds();
    int ox = dc->st.winOrg.x - dc->st.vpOrg.x, oy = dc->st.winOrg.y - dc->st.vpOrg.y;
    if (!vis.Empty()) OffsetRect(&b, ox, oy);
    *r = b;
    return KindOf(vis);
}

// Answers -1 for a bad handle, 0 when no clip is set (rgn untouched), and 1 after copying the clip
// in device coordinates.
int GetClipRgn(HDC h, HRGN rgn) {
    DC* dc = Dc(h);
    GdiObject* o = Obj(rgn, OBJ_REGION);
    if (!dc || !o) return -1;
    if (!dc->st.clip) return 0;
    o->region = *dc->st.clip;
    return 1;
}

BOOL PtVisible(HDC h, int x, int y) {
    DC* dc = Dc(h);
    if (!dc) return FALSE;
    POINT p = ToDevice(*dc, x, y);
    const Region& vis = VisibleOf(*dc);
    return vis.Contains(p.x, p.y);
}

// The rectangle's corners are mapped to device coordinates. The answer is TRUE when any part of it
// meets the visible region.
BOOL RectVisible(HDC h, const RECT* r) {
    DC* dc = Dc(h);
    if (!dc || !r) return FALSE;
    POINT a = ToDevice(*dc, r->left, r->top), c = ToDevice(*dc, r->right, r->bottom);
    const Region& vis = VisibleOf(*dc);
    return vis.Meets(RECT{a.x, a.y, c.x, c.y});
}

} // namespace win
