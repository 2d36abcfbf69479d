// Windows: classes, creation and destruction, the hierarchy and z-order, positions, texts,
// window longs and the default window procedure. The non-client area is in NonClient.cpp, its
// scroll bars in ScrollBars.cpp.
#include "win/WinInternal.h"
#include "win/TestHooks.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace win {
using namespace detail;

// --- Rectangles -----------------------------------------------------------------------------

BOOL SetRect(RECT* r, int l, int t, int rr, int b) {
    if (!r) return FALSE;
    *r = RECT{l, t, rr, b};
    return TRUE;
}
BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }
// A null pointer counts as empty, and so does any rectangle with no width or no height. For
// example, {10,10,10,20} has left equal to right and is empty.
BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }
BOOL CopyRect(RECT* d, const RECT* s) {
    if (!d || !s) return FALSE;
    *d = *s;
    return TRUE;
}
BOOL OffsetRect(RECT* r, int dx, int dy) {
    if (!r) return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}
// A negative amount shrinks the rectangle. {0,0,10,10} inflated by -2,-2 becomes {2,2,8,8}. A
// rectangle shrunk past zero width is left inverted rather than corrected.
BOOL InflateRect(RECT* r, int dx, int dy) {
    if (!r) return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}
// Touching edges do not overlap, because right and bottom are exclusive. {0,0,10,10} and
// {10,0,20,10} give left 10 and right 10, so the call writes an all-zero rectangle and returns
// FALSE.
BOOL IntersectRect(RECT* d, const RECT* a, const RECT* b) {
    if (!d || !a || !b) return FALSE;
    RECT r = Intersection(*a, *b);
    if (RectEmpty(r)) {
        *d = RECT{};
        return FALSE;
    }
    *d = r;
    return TRUE;
}
// An empty input adds nothing to the union, so it cannot stretch the result out to the origin.
// With a = {0,0,0,0} and b = {5,5,8,8}, the result is b and the call returns TRUE. It returns
// FALSE only when both inputs are empty.
BOOL UnionRect(RECT* d, const RECT* a, const RECT* b) {
    if (!d || !a || !b) return FALSE;
    if (IsRectEmpty(a)) {
        *d = *b;
    } else if (IsRectEmpty(b)) {
        *d = *a;
    } else
        *d = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                  std::max(a->bottom, b->bottom)};
    return !IsRectEmpty(d);
}
// Either pointer being null gives FALSE, even when both are null.
BOOL EqualRect(const RECT* a, const RECT* b) { return a && b && *a == *b; }
// Left and top are inside the rectangle; right and bottom are outside. The point (10,5) is
// therefore not in {0,0,10,10}, but (0,0) is.
BOOL PtInRect(const RECT* r, POINT p) {
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

namespace detail {

RECT MakeRect(int l, int t, int r, int b) { return RECT{l, t, r, b}; }
bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
// Every empty overlap comes back as the all-zero rectangle, so callers can compare the result with
// RECT{} whatever the inputs were.
RECT Intersection(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (RectEmpty(r)) return RECT{};
    return r;
}

namespace {
// The memory of the last store let go, kept for the next: a message box made and destroyed
// again and again, or a window sized on its way to the screen, takes it instead of fresh pages.
std::mutex spareStoreLock;
std::vector<std::uint32_t> spareStore;
// A freed buffer whose capacity is above this many 32-bit words (4096 × 2160) is not kept as the
// spare. It is simply released.
constexpr std::size_t kSpareStoreMax = std::size_t(4096) * 2160;

// The spare is swapped out under the lock, so only one caller can take it, and it is left empty
// behind. When its capacity covers Count, assign refills it in place. Otherwise assign
// reallocates, and the spare is freed like any other vector.
std::vector<std::uint32_t> TakeStoreMemory(std::size_t Count, std::uint32_t Fill) {
    std::vector<std::uint32_t> v;
    {
        std::lock_guard<std::mutex> lock(spareStoreLock);
        v.swap(spareStore);
    }
    v.assign(Count, Fill);
    return v;
}

// Only the larger of the offered buffer and the current spare is kept. After the swap, the
// caller's vector holds the old spare, which is freed when the caller's own object goes. In Resize
// that object is a local; in FreeTree it is the record's pixel data.
void KeepStoreMemory(std::vector<std::uint32_t>&& Memory) {
    if (Memory.capacity() > kSpareStoreMax) return;
    std::lock_guard<std::mutex> lock(spareStoreLock);
    if (Memory.capacity() > spareStore.capacity()) spareStore.swap(Memory);
}

// New stores start white and colour, not monochrome, with no damage recorded. Their memory may be
// the spare's, which is why it is filled explicitly.
std::unique_ptr<Pixels> NewStore(int Width, int Height) {
    auto p = std::make_unique<Pixels>();
    p->width = Width;
    p->height = Height;
    p->data = TakeStoreMemory(std::size_t(Width) * std::size_t(Height), 0xFFFFFF);
    return p;
}
} // namespace

// An unchanged size returns at once, keeping the pixels and the damage. Otherwise the overlap is
// copied row by row. For example, 100×50 resized to 80×60 copies 80 columns of rows 0–49 and fills
// rows 50–59 with fill. The old buffer is then offered as the spare.
void Pixels::Resize(int w, int h, std::uint32_t fill) {
    if (w == width && h == height) return;
    std::vector<std::uint32_t> n = TakeStoreMemory(std::size_t(w) * std::size_t(h), fill);
    const int cols = std::min(w, width);
    for (int y = 0; y < std::min(h, height); ++y) std::copy(Row(y), Row(y) + cols, n.data() + std::size_t(y) * w);
    data.swap(n);
    KeepStoreMemory(std::move(n));
    width = w;
    height = h;
}

// The three channels are summed and compared with 384. 0x808080 sums to exactly 384 and becomes
// white; 0x7F7F7F sums to 381 and becomes black.
std::uint32_t MonoOf(std::uint32_t p) {
    int sum = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
    return sum >= 384 ? 0xFFFFFF : 0;
}

} // namespace detail

// --- The window table -----------------------------------------------------------------------

namespace {

// Live window handles for other threads (PostMessage), which must not touch the window table.
std::mutex& AliveLock() {
    static std::mutex m;
    return m;
}
std::set<std::uintptr_t>& AliveSet() {
    static std::set<std::uintptr_t> s;
    return s;
}
// Every window added to or erased from the table is mirrored here, under the lock, so that
// HandleAlive can answer on another thread without reading the window table.
void SetAlive(HWND h, bool alive) {
    std::lock_guard<std::mutex> lk(AliveLock());
    if (alive)
        AliveSet().insert(reinterpret_cast<std::uintptr_t>(h));
    else
        AliveSet().erase(reinterpret_cast<std::uintptr_t>(h));
}

// Window records are found by handle through the table. Classes are kept in registration order.
// The desktop is held apart from the table, so W checks it separately and nothing that walks the
// table sees it.
struct State {
    THandleTable<Window> windows;
    std::vector<std::shared_ptr<WndClass>> classes;
    // MakeHandle steps this by 4 from 0x1000 and never goes back, so a destroyed window's handle
    // is never handed out again. The desktop's fixed handle lies below the first one.
    std::uintptr_t nextHandle = 0x1000;
    std::unique_ptr<Window> desktop;
};

State& S() {
    static State s;
    return s;
}

// Each char is passed through unsigned char, because std::tolower must not be given a negative
// value other than EOF.
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool SameName(const std::string& a, const char* b) { return Lower(a) == Lower(b ? b : ""); }

// An integer atom in place of a name becomes "#" followed by its decimal value; the atom 0xC001
// becomes "#49153". A null name becomes the empty string.
std::string ClassNameOf(const char* name) {
    if (!name) return {};
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(std::uintptr_t(name));
    return name;
}

// A class registered for the same instance wins at once. Otherwise the result is the first class
// of that name, replaced by any later one marked CS_GLOBALCLASS, so the last global match seen is
// returned. When no class carries the name, the result is null.
std::shared_ptr<WndClass> FindClass(HINSTANCE inst, const char* name) {
    std::string n = ClassNameOf(name);
    std::shared_ptr<WndClass> any;
    for (auto& c : S().classes) {
        if (!SameName(c->name, n.c_str())) continue;
        if (c->wc.hInstance == inst) return c;
        if ((c->wc.style & CS_GLOBALCLASS) || !any) any = c;
    }
    return any;
}

// The layout generation moves even for a window with no parent, since the caller is about to
// relink it or free it.
void Unlink(Window* w) {
    LayoutChanged();
    if (!w->parent) return;
    auto& v = w->parent->children;
    v.erase(std::remove(v.begin(), v.end(), w), v.end());
}

bool IsTopmostW(const Window* w) { return (w->exStyle & WS_EX_TOPMOST) != 0; }

// Owned windows stay above their owner: they move up with it, keeping their own order.
void RaiseOwned(Window* w) {
    LayoutChanged();
    auto& v = w->parent->children;
    std::vector<Window*> owned;
    for (Window* t : v)
        if (t->owner == w->handle && t != w) owned.push_back(t);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        v.erase(std::remove(v.begin(), v.end(), *it), v.end());
        v.insert(std::find(v.begin(), v.end(), w), *it);
    }
    for (Window* t : owned) RaiseOwned(t);
}

// Puts w among its siblings: at the top (of its topmost band), at the bottom, or after a sibling.
void LinkZ(Window* w, HWND after) {
    Unlink(w);
    auto& v = w->parent->children;
    bool top = IsTopLevel(w);
    if (after == HWND_BOTTOM) {
        v.push_back(w);
        return;
    }
    Window* a = (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) ? nullptr : W(after);
    if (a && a->parent == w->parent) {
        auto it = std::find(v.begin(), v.end(), a);
        v.insert(it + 1, w);
        return;
    }
    auto it = v.begin();
    if (top && !IsTopmostW(w))
        while (it != v.end() && IsTopmostW(*it)) ++it;
    v.insert(it, w);
    if (top) RaiseOwned(w);
}

// The upper bound is at least the minimum, so a maximum set below the minimum yields the minimum.
// With a minimum of 200, a maximum of 100 and cx of 50, clamp(50, 200, 200) gives 200. Windows
// that are not top-level, and minimized ones, are left as asked.
void SendGetMinMax(Window* w, int* cx, int* cy) {
    // A minimized window is its small caption, whatever its limits.
    if (!IsTopLevel(w) || w->iconic) return;
    MINMAXINFO mm;
    // MinMaxInfoOf sends a message whose handler may destroy the window. In that case the sizes
    // are left unchanged, and the caller checks W(h) itself.
    if (!MinMaxInfoOf(w, &mm)) return;
    // The tracking limits hold for sizeable and overlapped windows, as on Windows.
    if ((w->style & WS_THICKFRAME) || !(w->style & (WS_POPUP | WS_CHILD))) {
        *cx = std::clamp<int>(*cx, mm.ptMinTrackSize.x, std::max(mm.ptMinTrackSize.x, mm.ptMaxTrackSize.x));
        *cy = std::clamp<int>(*cy, mm.ptMinTrackSize.y, std::max(mm.ptMinTrackSize.y, mm.ptMaxTrackSize.y));
    }
}

HWND MakeHandle() {
    std::uintptr_t h = S().nextHandle;
    S().nextHandle += 4;
    return reinterpret_cast<HWND>(h);
}

} // namespace

namespace detail {

namespace {
// This starts at 1 while the freeze count starts at 0. Both only ever increase, so
// ClipGeneration's sum changes whenever either one does.
std::uint64_t gLayoutGeneration = 1;
} // namespace

std::uint64_t gFreezeGeneration = 0;
std::uint64_t LayoutGeneration() { return gLayoutGeneration; }
void LayoutChanged() { ++gLayoutGeneration; }
std::uint64_t ClipGeneration() { return gLayoutGeneration + gFreezeGeneration; }
void FreezeChanged() { ++gFreezeGeneration; }

bool HandleAlive(HWND hwnd) {
    std::lock_guard<std::mutex> lk(AliveLock());
    return AliveSet().count(reinterpret_cast<std::uintptr_t>(hwnd)) != 0;
}

// The table's cache of the last handle found makes repeated lookups of the same window cheap. The
// desktop is not in the table and is matched by its handle afterwards.
Window* W(HWND hwnd) {
    State& s = S();
    if (Window* w = s.windows.Find(reinterpret_cast<std::uintptr_t>(hwnd))) return w;
    if (s.desktop && hwnd == s.desktop->handle) return s.desktop.get();
    return nullptr;
}

// The desktop is made on first use. Its window and client rectangles are the screen, and its store
// is sized to the screen and filled with the background system colour. Its handle, 0x10, lies
// below every handle MakeHandle gives.
Window* Desktop() {
    auto& d = S().desktop;
    if (!d) {
        d = std::make_unique<Window>();
        d->handle = reinterpret_cast<HWND>(std::uintptr_t(0x10));
        d->style = WS_VISIBLE | WS_CLIPCHILDREN;
        d->rect = RECT{0, 0, LONG(ScreenWidth()), LONG(ScreenHeight())};
        d->client = d->rect;
        d->store = std::make_unique<Pixels>(ScreenWidth(), ScreenHeight(), false, ToPix(GetSysColor(COLOR_BACKGROUND)));
        auto cls = std::make_shared<WndClass>();
        cls->name = "#32769";
        d->cls = cls;
        d->text = "";
    }
    return d.get();
}

// The final test matters before the desktop exists. A window with no parent would otherwise
// compare equal to the null desktop and pass as top-level.
bool IsTopLevel(const Window* w) { return w && w->parent == S().desktop.get() && w->parent; }

// The walk stops at the first top-level window. Called on the desktop itself, or on a window that
// has lost its parent, it returns that window.
Window* TopOf(Window* w) {
    while (w && w->parent && !IsTopLevel(w)) w = w->parent;
    return w;
}

// The desktop is always WS_VISIBLE, so the walk decides on the window and its own ancestors. A
// null window is reported visible.
bool Visible(const Window* w) {
    for (; w; w = w->parent)
        if (!(w->style & WS_VISIBLE)) return false;
    return true;
}

bool Frozen(const Window* w) {
    for (; w; w = w->parent)
        if (w->noRedraw) return true;
    return false;
}

// A top-level window and the desktop have stores of their own, so their origin in the store is
// 0,0. A child's origin is its parent's client origin plus its own rectangle. For example, a
// top-level client at (4,30) and a child at (10,20) put the child at (14,50).
POINT WindowOrgInStore(const Window* w) {
    if (!w || !w->parent || IsTopLevel(w) || w == S().desktop.get()) return POINT{0, 0};
    POINT p = ClientOrgInStore(w->parent);
    return POINT{p.x + w->rect.left, p.y + w->rect.top};
}

POINT ClientOrgInStore(const Window* w) {
    POINT p = WindowOrgInStore(w);
    return POINT{p.x + w->client.left, p.y + w->client.top};
}

// A top-level window's rectangle is already in screen coordinates. A child adds its rectangle to
// its parent's client origin on screen, recursing up through ClientOrgOnScreen.
POINT WindowOrgOnScreen(const Window* w) {
    if (!w || !w->parent) return POINT{0, 0};
    if (IsTopLevel(w)) return POINT{w->rect.left, w->rect.top};
    POINT p = ClientOrgOnScreen(w->parent);
    return POINT{p.x + w->rect.left, p.y + w->rect.top};
}

POINT ClientOrgOnScreen(const Window* w) {
    POINT p = WindowOrgOnScreen(w);
    return POINT{p.x + w->client.left, p.y + w->client.top};
}

// The region starts as the client area (or the whole window) moved to the window's place in the
// store. Visible children are cut out when WS_CLIPCHILDREN is set. Then, for each level up to the
// top-level window, it is cut to the parent's client area and, for WS_CLIPSIBLINGS, to what
// siblings in front of it do not cover. A hidden or frozen window gives an empty region.
Region VisibleInStore(const Window* w, bool wholeWindow) {
    Region reg;
    if (!w || !Visible(w) || Frozen(w)) return reg;
    POINT o = WindowOrgInStore(w);
    RECT r = wholeWindow ? RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top} : w->client;
    OffsetRect(&r, o.x, o.y);
    reg.Add(r);
    if (w->style & WS_CLIPCHILDREN)
        for (Window* c : w->children)
            if (c->style & WS_VISIBLE) {
                POINT co = WindowOrgInStore(c);
                reg.Subtract(
                    RECT{co.x, co.y, co.x + c->rect.right - c->rect.left, co.y + c->rect.bottom - c->rect.top});
            }
    // Only siblings before c in the list are subtracted, since the list runs topmost first and
    // those are the ones in front of it. Top-level windows are not clipped against each other
    // here, because each has its own store.
    for (const Window* c = w; c && !IsTopLevel(c) && c->parent; c = c->parent) {
        const Window* p = c->parent;
        RECT pc = p->client;
        POINT po = WindowOrgInStore(p);
        OffsetRect(&pc, po.x, po.y);
        reg.Intersect(pc);
        if (c->style & WS_CLIPSIBLINGS)
            for (Window* s : p->children) {
                if (s == c) break;
                if (!(s->style & WS_VISIBLE)) continue;
                POINT so = WindowOrgInStore(s);
                reg.Subtract(
                    RECT{so.x, so.y, so.x + s->rect.right - s->rect.left, so.y + s->rect.bottom - s->rect.top});
            }
    }
    return reg;
}

// The list is returned by value as a copy, so callers can go on iterating while windows are
// destroyed or relinked.
std::vector<Window*> TopLevelsInZOrder() { return Desktop()->children; }

// WM_NCCALCSIZE is given the window rectangle in parent coordinates, and its answer is moved back
// into window coordinates. With rect {100,100,500,400} and an answer of {104,130,496,396}, the
// client becomes {4,30,396,296}. If the handler destroyed the window, nothing else is touched.
void RecalcClient(Window* w, bool notify, unsigned Parts) {
    RECT old = w->client;
    NCCALCSIZE_PARAMS p{};
    p.rgrc[0] = w->rect;
    SendMessage(w->handle, WM_NCCALCSIZE, TRUE, LPARAM(&p));
    if (!W(w->handle)) return;
    RECT c = p.rgrc[0];
    OffsetRect(&c, -w->rect.left, -w->rect.top);
    w->client = c;
    w->ncDirty |= Parts;
    LayoutChanged();
    // Only a change of client size, not of place, repaints the whole client and sends WM_SIZE, and
    // only when notify is true. SetWindowPos passes false and leaves WM_SIZE to
    // WM_WINDOWPOSCHANGED.
    if (notify && (old.right - old.left != c.right - c.left || old.bottom - old.top != c.bottom - c.top)) {
        InvalidateRect(w->handle, nullptr, TRUE);
        SendMessage(w->handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
    }
}

// Every descendant is marked whatever its visibility: the whole client goes into its update region
// and its whole frame is marked for painting.
void InvalidateWindowTree(Window* w, bool erase) {
    if (!w) return;
    w->ncDirty |= kNcAll;
    w->update.Add(RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top});
    w->update.Simplify();
    if (erase) w->erase = true;
    for (Window* c : w->children) InvalidateWindowTree(c, erase);
}

} // namespace detail

// --- Classes --------------------------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS* wc) {
    // A name must be present and not empty. The same name for the same instance is refused,
    // ignoring case. The stored copy keeps the name in its own string and clears the caller's name
    // pointers, so it never refers to the caller's strings. The first class gets 0xC001.
    if (!wc || !wc->lpszClassName || !wc->lpszClassName[0]) return 0;
    std::string name = ClassNameOf(wc->lpszClassName);
    for (auto& c : S().classes)
        if (c->wc.hInstance == wc->hInstance && SameName(c->name, name.c_str())) return 0;
    auto c = std::make_shared<WndClass>();
    c->name = name;
    c->wc = *wc;
    c->wc.lpszClassName = nullptr;
    c->wc.lpszMenuName = nullptr;
    c->clsExtra.resize(std::size_t(std::max(0, wc->cbClsExtra)));
    S().classes.push_back(c);
    return ATOM(0xC000 + S().classes.size());
}

// The class stays registered while any window in the table still uses it, even one being
// destroyed.
BOOL UnregisterClass(const char* className, HINSTANCE instance) {
    auto& v = S().classes;
    for (auto it = v.begin(); it != v.end(); ++it)
        if ((*it)->wc.hInstance == instance && SameName((*it)->name, ClassNameOf(className).c_str())) {
            for (auto& [h, w] : S().windows)
                if (w->cls == *it) return FALSE; // still in use
            v.erase(it);
            return TRUE;
        }
    return FALSE;
}

// Only an exact instance match counts here, unlike FindClass. The name pointer handed back is the
// caller's own.
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* wc) {
    std::string n = ClassNameOf(className);
    for (auto& c : S().classes)
        if (c->wc.hInstance == instance && SameName(c->name, n.c_str())) {
            if (wc) {
                *wc = c->wc;
                wc->lpszClassName = className;
            }
            return TRUE;
        }
    return FALSE;
}

// --- Creation and destruction ---------------------------------------------------------------

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y, int width,
                    int height, HWND parentHandle, HMENU menu, HINSTANCE instance, void* param) {
    auto cls = FindClass(instance, className);
    if (!cls) return nullptr;
    Window* parent = nullptr;
    HWND owner = nullptr;
    // A child needs a live parent. For any other window, a parent handle names its owner instead,
    // resolved to that window's top-level window, and a desktop owner means no owner.
    if (style & WS_CHILD) {
        parent = W(parentHandle);
        if (!parent) return nullptr;
    } else {
        parent = Desktop();
        if (parentHandle) {
            Window* o = W(parentHandle);
            if (!o) return nullptr;
            o = TopOf(o);
            owner = o == Desktop() ? nullptr : o->handle;
        }
    }
    // A default x also replaces y, and a default width also replaces height, so both come as
    // pairs: 100,100 and 400×300.
    if (x == CW_USEDEFAULT) {
        x = 100;
        y = 100;
    }
    if (width == CW_USEDEFAULT) {
        width = 400;
        height = 300;
    }
    x = ClampCoord(x);
    y = ClampCoord(y);
    width = ClampExtent(width);
    height = ClampExtent(height);

    auto wp = std::make_unique<Window>();
    Window* w = wp.get();
    w->handle = MakeHandle();
    w->cls = cls;
    w->proc = cls->wc.lpfnWndProc;
    // WS_VISIBLE is held back so the window stays hidden through its creation messages. If asked
    // for, ShowWindow shows it at the end.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    if (!(style & WS_CHILD)) w->style |= WS_CLIPSIBLINGS;
    w->instance = instance;
    // For a child, the menu argument is its control id.
    w->id = (style & WS_CHILD) ? LONG_PTR(menu) : 0;
    w->extra.resize(std::size_t(std::max(0, cls->wc.cbWndExtra)));
    w->parent = parent;
    w->owner = owner;
    w->rect = RECT{x, y, x + width, y + height};
    w->text = windowName && !IS_INTRESOURCE(windowName) ? windowName : "";
    w->threadId = GetCurrentThreadId();
    HWND h = w->handle;
    // The record is in the table, and the handle alive, before any message is sent, so the
    // procedure can look its window up from the first message on.
    S().windows.Add(reinterpret_cast<std::uintptr_t>(h), std::move(wp));
    SetAlive(h, true);
    LinkZ(w, (exStyle & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_TOP);
    LayoutChanged();
    // The store is capped to StoreDim. A 5000×20 window gets a 4096×20 store, and a zero width
    // gets a store 1 pixel wide.
    if (IsTopLevel(w)) w->store = NewStore(StoreDim(width), StoreDim(height));

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parentHandle;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = LONG(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    int cx = width, cy = height;
    SendGetMinMax(w, &cx, &cy);
    // Every message can reach code that destroys the window, after which w would point at a freed
    // record. So each send is followed by a fresh lookup, and a window that is gone gives a null
    // result.
    if (!W(h)) return nullptr;
    if (cx != width || cy != height) {
        LayoutChanged();
        w->rect.right = w->rect.left + cx;
        w->rect.bottom = w->rect.top + cy;
        if (w->store) w->store->Resize(StoreDim(cx), StoreDim(cy), 0xFFFFFF);
    }
    // A FALSE answer to WM_NCCREATE, or -1 to WM_CREATE, destroys the half-made window and fails
    // the creation.
    if (!SendMessage(h, WM_NCCREATE, 0, LPARAM(&cs))) {
        DestroyWindow(h);
        return nullptr;
    }
    if (!W(h)) return nullptr;
    RecalcClient(w, false);
    if (!W(h)) return nullptr;
    if (SendMessage(h, WM_CREATE, 0, LPARAM(&cs)) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    if (!(w = W(h))) return nullptr;
    SendMessage(h, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
    if (!(w = W(h))) return nullptr;
    // WM_MOVE carries the client area's origin in the parent's coordinates, not the window's.
    POINT co{w->rect.left + w->client.left, w->rect.top + w->client.top};
    SendMessage(h, WM_MOVE, 0, MAKELPARAM(co.x, co.y));
    if (!(w = W(h))) return nullptr;
    if ((style & WS_CHILD) && !(exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessage(parent->handle, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, int(w->id)), LPARAM(h));
    if (!(w = W(h))) return nullptr;
    // A top-level window joins the run list only once its creation messages have all passed.
    if (IsTopLevel(w)) RunListAdd(w);
    if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
    return W(h) ? h : nullptr;
}

HWND CreateWindow(const char* className, const char* windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

namespace {

// A parent hears WM_DESTROY before its children. Each child is marked destroying before its own
// message, and the handles are copied first because handlers may change the children list.
void SendDestroyTree(HWND h) {
    SendMessage(h, WM_DESTROY, 0, 0);
    Window* w = W(h);
    if (!w) return;
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->handle);
    for (HWND k : kids)
        if (Window* c = W(k)) {
            c->destroying = true;
            SendDestroyTree(k);
        }
}

// Children are freed first, so WM_NCDESTROY reaches the deepest windows first and each window's
// last. After that, its timers, queued messages, caret, run-list entry, menu bar and frame state
// are dropped before the record goes.
void FreeTree(HWND h) {
    Window* w = W(h);
    if (!w) return;
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->handle);
    for (HWND k : kids) FreeTree(k);
    if (!(w = W(h))) return;
    SendMessage(h, WM_NCDESTROY, 0, 0);
    if (!(w = W(h))) return;
    KillTimer(h, 0);
    ForgetWindowInQueue(h);
    CaretWindowGone(h);
    if (IsTopLevel(w)) RunListRemove(w);
    // The window's menu bar goes with it, as on Windows.
    if (w->menu) DestroyMenu(w->menu);
    FrameWindowGone(w);
    // Any child still listed is detached, so it no longer points at the record about to be erased.
    for (Window* c : w->children) c->parent = nullptr;
    Unlink(w);
    SetAlive(h, false);
    // The pixel memory is offered as the spare before Erase destroys the record that holds it.
    if (w->store) KeepStoreMemory(std::move(w->store->data));
    S().windows.Erase(reinterpret_cast<std::uintptr_t>(h));
}

} // namespace

// The window that becomes active when the active one goes: its owner when it can, else the
// topmost other window that can.
void detail::ActivateAnother(Window* w) {
    // A candidate must differ from w and be alive, not being destroyed, visible and enabled.
    auto usable = [&](Window* t) {
        return t && t != w && !t->destroying && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED);
    };
    HWND next = nullptr;
    if (Window* o = W(w->owner); usable(o)) next = o->handle;
    if (!next)
        for (Window* t : TopLevelsInZOrder())
            if (usable(t)) {
                next = t->handle;
                break;
            }
    // Activation is cleared first, so w loses it even when no other window can take it.
    SetActiveWindow(nullptr);
    if (next) SetActiveWindow(next);
}

namespace {

// The inner window itself counts as contained. A handle that names no window gives false.
bool Contains(Window* outer, HWND inner) {
    for (Window* w = W(inner); w; w = w->parent)
        if (w == outer) return true;
    return false;
}

} // namespace

// The order is: mark, destroy owned top-level windows, hide and expose what it covered, move
// capture, focus and activation elsewhere, notify the parent, send WM_DESTROY down the tree, then
// free the records from the bottom up. The destroying flag makes nested calls on the same window
// return FALSE.
BOOL DestroyWindow(HWND h) {
    Window* w = W(h);
    if (!w || w == Desktop() || w->destroying) return FALSE;
    w->destroying = true;
    // The list is copied, because each destruction unlinks windows from it.
    for (Window* t : std::vector<Window*>(TopLevelsInZOrder()))
        if (t->owner == h && W(t->handle) && t != w) DestroyWindow(t->handle);
    // Destroying the owned windows may already have destroyed this one; that still counts as
    // success.
    if (!(w = W(h))) return TRUE;
    bool wasVisible = Visible(w);
    Window* parent = w->parent;
    RECT old = w->rect;
    w->style &= ~WS_VISIBLE;
    LayoutChanged();
    if (wasVisible && parent && !IsTopLevel(w)) InvalidateUncovered(parent, old, w);
    if (Contains(w, GetCapture())) ReleaseCapture();
    // Focus inside a destroyed child moves to its parent, unless the parent is going too.
    // Otherwise nothing has the focus.
    if (Contains(w, GetFocus())) SetFocus(!IsTopLevel(w) && parent && !parent->destroying ? parent->handle : nullptr);
    if (GetActiveWindow() == h) ActivateAnother(w);
    if ((w = W(h)) && !IsTopLevel(w) && w->parent && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessage(w->parent->handle, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, int(w->id)), LPARAM(h));
    SendDestroyTree(h);
    FreeTree(h);
    return TRUE;
}

// --- State queries --------------------------------------------------------------------------

BOOL IsWindow(HWND h) {
    // A handle that names no window here may still be another program's window.
    Window* w = W(h);
    if (w) return TRUE;
    return IsForeignWindow(h);
}
BOOL IsWindowVisible(HWND h) { return Visible(W(h)); }
BOOL IsWindowEnabled(HWND h) {
    Window* w = W(h);
    return w && !(w->style & WS_DISABLED);
}
// Only a window's own ancestors below the top level are tested, so p may be a parent at any depth.
// A top-level window is never anyone's child.
BOOL IsChild(HWND parent, HWND h) {
    Window* p = W(parent);
    Window* w = W(h);
    if (!p || !w) return FALSE;
    for (Window* c = w; c && !IsTopLevel(c); c = c->parent)
        if (c->parent == p) return TRUE;
    return FALSE;
}
BOOL IsIconic(HWND h) {
    Window* w = W(h);
    return w && w->iconic;
}
BOOL IsZoomed(HWND h) {
    Window* w = W(h);
    return w && w->zoomed;
}

// The result is whether the window was visible before, not whether the call did anything.
BOOL ShowWindow(HWND h, int cmd) {
    Window* w = W(h);
    if (!w || w == Desktop()) return FALSE;
    bool was = (w->style & WS_VISIBLE) != 0;
    if (cmd == SW_HIDE) {
        if (!was) return FALSE;
        SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    bool minimize = cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE;
    // Top-level windows are moved into their minimized, maximized or normal place by PlaceForShow.
    // Children only have their flags set.
    if (IsTopLevel(w)) {
        PlaceForShow(w, cmd);
        if (!(w = W(h))) return was;
    } else if (minimize) {
        w->iconic = true;
    } else if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL) {
        w->iconic = false;
        w->zoomed = false;
    }
    // Only a top-level window is activated, and only by commands other than the non-activating
    // ones.
    bool activate = IsTopLevel(w) && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE &&
                    cmd != SW_MINIMIZE;
    // A hidden window is shown. An activating show also raises it to the top, because a null
    // insert-after with a z-order change links it at the top. A non-activating show keeps its
    // place.
    if (!was)
        SetWindowPos(h, nullptr, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | (activate ? 0 : SWP_NOZORDER) | SWP_NOACTIVATE);
    // A disabled window is shown but not activated.
    if (activate && W(h) && !(W(h)->style & WS_DISABLED)) SetActiveWindow(h);
    // A window minimized away gives the activation to another.
    if (cmd == SW_MINIMIZE && (w = W(h)) && GetActiveWindow() == h) ActivateAnother(w);
    return was;
}

// The result is whether the window was disabled before. When disabling, WM_CANCELMODE goes first
// so the window can end what it is tracking; then the style is set and focus and capture are taken
// from it and its children.
BOOL EnableWindow(HWND h, BOOL enable) {
    Window* w = W(h);
    if (!w) return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        SendMessage(h, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        SendMessage(h, WM_CANCELMODE, 0, 0);
        if (!(w = W(h))) return FALSE;
        w->style |= WS_DISABLED;
        if (Contains(w, GetFocus())) SetFocus(nullptr);
        if (Contains(w, GetCapture())) ReleaseCapture();
        SendMessage(h, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

// A nested call made from a message handler runs to completion before the outer call resumes.
BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = W(h);
    if (!w || w == Desktop()) return FALSE;
    // Every place and size is clamped both before and after WM_WINDOWPOSCHANGING, since the
    // handler may write any values into the structure.
    x = ClampCoord(x);
    y = ClampCoord(y);
    cx = ClampExtent(cx);
    cy = ClampExtent(cy);
    WINDOWPOS wp;
    wp.hwnd = h;
    wp.hwndInsertAfter = after;
    wp.x = (flags & SWP_NOMOVE) ? w->rect.left : x;
    wp.y = (flags & SWP_NOMOVE) ? w->rect.top : y;
    wp.cx = (flags & SWP_NOSIZE) ? w->rect.right - w->rect.left : std::max(0, cx);
    wp.cy = (flags & SWP_NOSIZE) ? w->rect.bottom - w->rect.top : std::max(0, cy);
    if (!(flags & SWP_NOSIZE)) {
        SendGetMinMax(w, &wp.cx, &wp.cy);
        if (!(w = W(h))) return FALSE;
    }
    // Asking for the current place or size becomes a no-op flag. Moving a window to where it is
    // sets SWP_NOMOVE, so no redraw and no WM_MOVE follow.
    if (wp.x == w->rect.left && wp.y == w->rect.top) flags |= SWP_NOMOVE;
    if (wp.cx == w->rect.right - w->rect.left && wp.cy == w->rect.bottom - w->rect.top) flags |= SWP_NOSIZE;
    // Show and hide flags are dropped when the window is already in that state, so WM_SHOWWINDOW
    // is sent only for a real change.
    if ((flags & SWP_SHOWWINDOW) && (w->style & WS_VISIBLE)) flags &= ~SWP_SHOWWINDOW;
    if ((flags & SWP_HIDEWINDOW) && !(w->style & WS_VISIBLE)) flags &= ~SWP_HIDEWINDOW;
    wp.flags = flags;
    SendMessage(h, WM_WINDOWPOSCHANGING, 0, LPARAM(&wp));
    if (!(w = W(h))) return FALSE;
    // The handler's changes to the flags take effect, as well as its changes to the place and
    // size.
    flags = wp.flags;
    wp.x = ClampCoord(wp.x);
    wp.y = ClampCoord(wp.y);
    wp.cx = ClampExtent(wp.cx);
    wp.cy = ClampExtent(wp.cy);
    if (flags & SWP_SHOWWINDOW) SendMessage(h, WM_SHOWWINDOW, TRUE, 0);
    if (flags & SWP_HIDEWINDOW) SendMessage(h, WM_SHOWWINDOW, FALSE, 0);
    if (!(w = W(h))) return FALSE;

    bool wasVisible = Visible(w);
    RECT old = w->rect;
    LayoutChanged();
    if (!(flags & SWP_NOMOVE)) {
        // A move keeps the size: right and bottom shift by the same amounts as left and top.
        w->rect.right += wp.x - w->rect.left;
        w->rect.bottom += wp.y - w->rect.top;
        w->rect.left = wp.x;
        w->rect.top = wp.y;
    }
    if (!(flags & SWP_NOSIZE)) {
        w->rect.right = w->rect.left + wp.cx;
        w->rect.bottom = w->rect.top + wp.cy;
        if (w->store) w->store->Resize(StoreDim(wp.cx), StoreDim(wp.cy), 0xFFFFFF);
    }
    if (!(flags & SWP_NOZORDER)) {
        if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
        if (after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
        LinkZ(w, after);
    }
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    // Hiding takes capture and focus out of the window and its children, and gives the activation
    // away if it was the active window.
    if (flags & SWP_HIDEWINDOW) {
        w->style &= ~WS_VISIBLE;
        LayoutChanged();
        if (Contains(w, GetCapture())) ReleaseCapture();
        if (Contains(w, GetFocus())) SetFocus(!IsTopLevel(w) && w->parent ? w->parent->handle : nullptr);
        if (GetActiveWindow() == h) ActivateAnother(w);
        if (!(w = W(h))) return FALSE;
    }
    // The client area is worked out again for a new size or a changed frame. No WM_SIZE is sent
    // here; WM_WINDOWPOSCHANGED brings it.
    if (!(flags & SWP_NOSIZE) || (flags & SWP_FRAMECHANGED)) {
        RecalcClient(w, false);
        if (!(w = W(h))) return FALSE;
    }
    bool nowVisible = Visible(w);
    // Any real move, size, z-order, visibility or frame change counts, after the no-op flags were
    // added above.
    bool changed = !(flags & SWP_NOSIZE) || !(flags & SWP_NOMOVE) || !(flags & SWP_NOZORDER) ||
                   (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED));
    if (changed && !(flags & SWP_NOREDRAW)) {
        // Top-level windows keep their pixels when they move; children expose their parent.
        if (!IsTopLevel(w) && w->parent && (wasVisible || nowVisible)) {
            if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE) || (flags & SWP_HIDEWINDOW) || !(flags & SWP_NOZORDER)) {
                if (wasVisible)
                    InvalidateUncovered(w->parent, old, w);
                else
                    InvalidateRect(w->parent->handle, &old, TRUE);
                RECT n = w->rect;
                InvalidateRect(w->parent->handle, &n, TRUE);
            }
        }
        // The window repaints itself entirely when it was resized, shown or reframed, or when it
        // is a child that moved. A moved top-level window keeps its store as it is.
        if (nowVisible && (!(flags & SWP_NOSIZE) || (flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)) ||
                           (!IsTopLevel(w) && !(flags & SWP_NOMOVE))))
            InvalidateWindowTree(w, true);
    }
    SendMessage(h, WM_WINDOWPOSCHANGED, 0, LPARAM(&wp));
    // Other programs hear about a top-level window only when it is shown or hidden.
    if (W(h) && IsTopLevel(W(h)) && (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))) RunListUpdate(W(h));
    return TRUE;
}

// Passing FALSE for repaint adds SWP_NOREDRAW, so nothing around or inside the window is
// invalidated.
BOOL MoveWindow(HWND h, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(h, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND h) { return SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// --- Text and class names -------------------------------------------------------------------

std::size_t CopyToBuffer(const std::string& text, char* buffer, std::size_t size) {
    if (!buffer || size == 0) return 0;
    std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return n;
}

int GetWindowText(HWND h, char* buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    return int(CopyToBuffer(GetWindowText(h), buffer, std::size_t(maxCount)));
}

// Another program's window is asked through ForeignInfo. A window here is asked through its
// procedure with WM_GETTEXTLENGTH and WM_GETTEXT, so a procedure that answers them itself decides
// the text.
std::string GetWindowText(HWND h) {
    Window* w = W(h);
    if (!w) {
        std::string caption;
        if (ForeignInfo(h, nullptr, &caption, nullptr)) return caption;
        return {};
    }
    int len = int(SendMessage(h, WM_GETTEXTLENGTH, 0, 0));
    if (len <= 0) return {};
    std::string buf(std::size_t(len) + 1, '\0');
    int got = int(SendMessage(h, WM_GETTEXT, WPARAM(len + 1), LPARAM(buf.data())));
    // A reply outside 0..len is pulled back into it. A handler that claims 50 characters after a
    // length of 10 gives 10.
    buf.resize(std::size_t(std::clamp(got, 0, len)));
    return buf;
}

int GetWindowTextLength(HWND h) {
    if (!W(h)) return int(GetWindowText(h).size());
    return int(SendMessage(h, WM_GETTEXTLENGTH, 0, 0));
}

// Another program's text is never set, and a null text sets the empty string.
BOOL SetWindowText(HWND h, const char* text) {
    if (!W(h)) return FALSE;
    return SendMessage(h, WM_SETTEXT, 0, LPARAM(text ? text : "")) != 0;
}

std::string GetClassName(HWND h) {
    Window* w = W(h);
    if (w) return w->cls->name;
    std::string cls;
    if (ForeignInfo(h, &cls, nullptr, nullptr)) return cls;
    return {};
}

// The name is truncated to maxCount - 1 characters and always terminated.
int GetClassName(HWND h, char* buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    std::string t = GetClassName(h);
    int n = std::min<int>(int(t.size()), maxCount - 1);
    std::memcpy(buffer, t.data(), std::size_t(n));
    buffer[n] = 0;
    return n;
}

// --- Hierarchy ------------------------------------------------------------------------------

HWND GetParent(HWND h) {
    Window* w = W(h);
    if (!w || w == Desktop()) return nullptr;
    if (w->style & WS_CHILD) return w->parent ? w->parent->handle : nullptr;
    return w->owner;
}

// A new parent that is the window itself, or one of its descendants, is refused. The window is
// hidden while it moves and shown again without activation. Becoming top-level gives it a store;
// becoming a child hands its store's memory to the spare.
HWND SetParent(HWND h, HWND newParent) {
    Window* w = W(h);
    if (!w || w == Desktop()) return nullptr;
    Window* p = newParent ? W(newParent) : Desktop();
    if (!p) return nullptr;
    // The walk starts at the new parent and climbs to the root; meeting w on the way means the
    // move would make a loop.
    for (Window* c = p; c; c = c->parent)
        if (c == w) return nullptr;
    HWND old = w->parent ? w->parent->handle : nullptr;
    bool visible = (w->style & WS_VISIBLE) != 0;
    if (visible) ShowWindow(h, SW_HIDE);
    if (!(w = W(h))) return nullptr;
    bool wasTop = IsTopLevel(w);
    if (wasTop) RunListRemove(w);
    Unlink(w);
    w->parent = p;
    LayoutChanged();
    if (p == Desktop()) {
        w->style &= ~WS_CHILD;
        if (!w->store) {
            w->store = NewStore(StoreDim(w->rect.right - w->rect.left), StoreDim(w->rect.bottom - w->rect.top));
        }
    } else {
        w->style |= WS_CHILD;
        if (w->store) KeepStoreMemory(std::move(w->store->data));
        w->store.reset();
    }
    LinkZ(w, HWND_TOP);
    if (IsTopLevel(w)) RunListAdd(w);
    if (visible) ShowWindow(h, SW_SHOWNA);
    return old == Desktop()->handle ? GetDesktopWindow() : old;
}

HWND GetDesktopWindow() { return Desktop()->handle; }

// GW_CHILD gives the topmost child. GW_OWNER applies only to top-level windows. The others read
// the sibling list, which is in z-order, topmost first.
HWND GetWindow(HWND h, UINT cmd) {
    Window* w = W(h);
    if (!w) return nullptr;
    if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle;
    if (cmd == GW_OWNER) return IsTopLevel(w) ? w->owner : nullptr;
    if (!w->parent) return nullptr;
    auto& v = w->parent->children;
    auto it = std::find(v.begin(), v.end(), w);
    switch (cmd) {
    case GW_HWNDFIRST: return v.front()->handle;
    case GW_HWNDLAST: return v.back()->handle;
    case GW_HWNDNEXT: return (it != v.end() && it + 1 != v.end()) ? (*(it + 1))->handle : nullptr;
    case GW_HWNDPREV: return (it != v.end() && it != v.begin()) ? (*(it - 1))->handle : nullptr;
    }
    return nullptr;
}

// A null handle stands for the desktop, so the result is the topmost top-level window.
HWND GetTopWindow(HWND h) { return GetWindow(h ? h : GetDesktopWindow(), GW_CHILD); }

// GA_PARENT gives the stored parent, which is the desktop for top-level windows. GA_ROOT gives the
// top-level window. Any other flag goes on to follow owners from there while they are alive.
HWND GetAncestor(HWND h, UINT flags) {
    Window* w = W(h);
    if (!w || w == Desktop()) return nullptr;
    if (flags == GA_PARENT) return w->parent ? w->parent->handle : nullptr;
    Window* t = TopOf(w);
    if (flags == GA_ROOT) return t->handle;
    while (t->owner && W(t->owner)) t = W(t->owner);
    return t->handle;
}

// The handles are gathered first, this process's top-level windows in z-order and then other
// programs'. Each is checked again before the callback, so windows destroyed by earlier callbacks
// are skipped. A callback that returns false ends the walk with FALSE.
BOOL EnumWindows(const std::function<bool(HWND)>& proc) {
    std::vector<HWND> list;
    for (Window* t : TopLevelsInZOrder()) list.push_back(t->handle);
    for (HWND f : ForeignTopLevels()) list.push_back(f);
    for (HWND x : list)
        if (IsWindow(x) && !proc(x)) return FALSE;
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM param) {
    if (!proc) return FALSE;
    return EnumWindows([&](HWND x) { return proc(x, param) != 0; });
}

// Class names compare without case, while window texts must match exactly. The first window in
// z-order that passes both tests is returned.
HWND FindWindow(const char* className, const char* windowName) {
    HWND found = nullptr;
    EnumWindows([&](HWND x) {
        if (className && !IS_INTRESOURCE(className) && !SameName(GetClassName(x), className)) return true;
        if (windowName && GetWindowText(x) != windowName) return true;
        found = x;
        return false;
    });
    return found;
}

namespace {
// Descendants are gathered depth first: each child, then its own descendants, before its next
// sibling.
void CollectDescendants(Window* w, std::vector<HWND>& out) {
    for (Window* c : w->children) {
        out.push_back(c->handle);
        CollectDescendants(c, out);
    }
}
} // namespace

// All descendants, not only direct children, are visited from a snapshot. Any that went away
// during earlier callbacks are skipped.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
    Window* w = W(parent);
    if (!w || !proc) return FALSE;
    std::vector<HWND> list;
    CollectDescendants(w, list);
    for (HWND x : list)
        if (W(x) && !proc(x, param)) return FALSE;
    return TRUE;
}

// Only top-level windows made on the given thread are visited.
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM param) {
    if (!proc) return FALSE;
    std::vector<HWND> list;
    for (Window* t : TopLevelsInZOrder())
        if (t->threadId == threadId) list.push_back(t->handle);
    for (HWND x : list)
        if (W(x) && !proc(x, param)) return FALSE;
    return TRUE;
}

namespace detail {

// The id is read once, on the first call. The fork handler is registered inside that same
// initialiser, so it is registered only once.
DWORD OwnProcessId() {
    static DWORD pid = [] {
        // A forked child has an id of its own.
        pthread_atfork(nullptr, nullptr, [] { pid = DWORD(getpid()); });
        return DWORD(getpid());
    }();
    return pid;
}

} // namespace detail

// For another program's window, the thread id reported is 1 and its process id comes from
// ForeignInfo. An unknown handle reports zeros.
DWORD GetWindowThreadProcessId(HWND h, DWORD* processId) {
    Window* w = W(h);
    if (w) {
        if (processId) *processId = OwnProcessId();
        return w->threadId;
    }
    DWORD pid = 0;
    if (ForeignInfo(h, nullptr, nullptr, &pid)) {
        if (processId) *processId = pid;
        return 1;
    }
    if (processId) *processId = 0;
    return 0;
}

// The hash of the thread id is cut to 31 bits and made odd, so the result is never 0.
DWORD GetCurrentThreadId() { return DWORD(std::hash<std::thread::id>()(std::this_thread::get_id()) & 0x7FFFFFFF) | 1; }
DWORD GetCurrentProcessId() { return OwnProcessId(); }

// --- Coordinates ----------------------------------------------------------------------------

BOOL GetWindowRect(HWND h, RECT* r) {
    Window* w = W(h);
    if (!w || !r) return FALSE;
    POINT o = WindowOrgOnScreen(w);
    *r = RECT{o.x, o.y, o.x + w->rect.right - w->rect.left, o.y + w->rect.bottom - w->rect.top};
    return TRUE;
}

// The client rectangle always starts at 0,0; only its size is stored.
BOOL GetClientRect(HWND h, RECT* r) {
    Window* w = W(h);
    if (!w || !r) return FALSE;
    *r = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND h, POINT* p) {
    Window* w = W(h);
    if (!w || !p) return FALSE;
    POINT o = ClientOrgOnScreen(w);
    p->x += o.x;
    p->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND h, POINT* p) {
    Window* w = W(h);
    if (!w || !p) return FALSE;
    POINT o = ClientOrgOnScreen(w);
    p->x -= o.x;
    p->y -= o.y;
    return TRUE;
}

// A null handle stands for the screen. The result packs the offset: a from-client at (100,50) and
// a to-client at (30,20) give dx 70 and dy 30, with 70 in the low word.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    POINT a{}, b{};
    if (from && !ClientToScreen(from, &a)) return 0;
    if (to && !ClientToScreen(to, &b)) return 0;
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELPARAM(dx, dy);
}

namespace {
// The first visible child in z-order whose window holds the point wins. The search descends into
// it only when the point is in its client area. With skipDisabled, a disabled child at the point
// hides what lies behind it and gives null, so the caller answers with the window that holds it.
Window* ChildAt(Window* w, POINT screen, bool skipDisabled) {
    for (Window* c : w->children) {
        if (!(c->style & WS_VISIBLE)) continue;
        RECT r;
        GetWindowRect(c->handle, &r);
        if (!PtInRect(&r, screen)) continue;
        if (skipDisabled && (c->style & WS_DISABLED)) return nullptr;
        POINT co = ClientOrgOnScreen(c);
        RECT cr{co.x, co.y, co.x + c->client.right - c->client.left, co.y + c->client.bottom - c->client.top};
        if (PtInRect(&cr, screen))
            if (Window* d = ChildAt(c, screen, skipDisabled)) return d;
        return c;
    }
    return nullptr;
}
} // namespace

// A point that hits no visible top-level window belongs to the desktop. A point in a window's
// frame belongs to that window, not to its children.
HWND WindowFromPoint(POINT screen) {
    for (Window* t : TopLevelsInZOrder()) {
        if (!(t->style & WS_VISIBLE)) continue;
        if (!PtInRect(&t->rect, screen)) continue;
        POINT co = ClientOrgOnScreen(t);
        RECT cr{co.x, co.y, co.x + t->client.right - t->client.left, co.y + t->client.bottom - t->client.top};
        if (PtInRect(&cr, screen))
            if (Window* c = ChildAt(t, screen, true)) return c->handle;
        return t->handle;
    }
    return GetDesktopWindow();
}

// The point is in the parent's client coordinates. Outside the client area the result is null.
// Otherwise it is the first child in z-order whose rectangle holds the point, whether hidden or
// disabled, or else the parent.
HWND ChildWindowFromPoint(HWND parent, POINT client) {
    Window* w = W(parent);
    if (!w) return nullptr;
    RECT cr{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    if (!PtInRect(&cr, client)) return nullptr;
    for (Window* c : w->children)
        if (PtInRect(&c->rect, client)) return c->handle;
    return parent;
}

// --- Window longs ---------------------------------------------------------------------------

LONG_PTR GetWindowLongPtr(HWND h, int index) {
    Window* w = W(h);
    if (!w) return 0;
    switch (index) {
    case GWL_WNDPROC: return LONG_PTR(w->proc);
    case GWL_HINSTANCE: return LONG_PTR(w->instance);
    case GWL_HWNDPARENT: return LONG_PTR(IsTopLevel(w) ? w->owner : (w->parent ? w->parent->handle : nullptr));
    case GWL_STYLE: return LONG_PTR(LONG(w->style));
    case GWL_EXSTYLE: return LONG_PTR(LONG(w->exStyle));
    case GWL_USERDATA: return w->userData;
    case GWL_ID: return w->id;
    }
    if (index >= 0 && std::size_t(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        LONG_PTR v;
        std::memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
    }
    return 0;
}

// The result is always the value read before the change, or 0 for an index that cannot be set.
LONG_PTR SetWindowLongPtr(HWND h, int index, LONG_PTR value) {
    Window* w = W(h);
    if (!w) return 0;
    LONG_PTR old = GetWindowLongPtr(h, index);
    switch (index) {
    case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); return old;
    case GWL_HWNDPARENT:
        // Only a top-level window's owner can be changed this way; for a child the call is
        // ignored.
        if (IsTopLevel(w)) w->owner = reinterpret_cast<HWND>(value);
        return old;
    // WS_VISIBLE can be added through the style but never removed: a visible window stays visible
    // whatever the new value.
    case GWL_STYLE: {
        LayoutChanged();
        DWORD keep = w->style & WS_VISIBLE;
        w->style = (DWORD(value) & ~WS_VISIBLE) | keep;
        if ((DWORD(value) & WS_VISIBLE) && !keep) w->style |= WS_VISIBLE;
        return old;
    }
    case GWL_EXSTYLE:
        w->exStyle = DWORD(value);
        LayoutChanged();
        return old;
    case GWL_USERDATA: w->userData = value; return old;
    case GWL_ID: w->id = value; return old;
    }
    if (index >= 0 && std::size_t(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        std::memcpy(w->extra.data() + index, &value, sizeof value);
        return old;
    }
    return 0;
}

// A 4-byte value is read directly only when it fits and a LONG_PTR at the same index would not,
// which happens in the last bytes of the extra area. With 12 extra bytes, index 8 reads bytes
// 8–11. Anything else is read as a LONG_PTR and truncated.
LONG GetWindowLong(HWND h, int index) {
    Window* w = W(h);
    if (w && index >= 0 && std::size_t(index) + sizeof(LONG) <= w->extra.size() &&
        std::size_t(index) + sizeof(LONG_PTR) > w->extra.size()) {
        LONG v;
        std::memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
    }
    return LONG(GetWindowLongPtr(h, index));
}

// The direct write has the same bounds as in GetWindowLong. Otherwise the value is widened to
// LONG_PTR, sign-extended, and goes through SetWindowLongPtr.
LONG SetWindowLong(HWND h, int index, LONG value) {
    Window* w = W(h);
    if (w && index >= 0 && std::size_t(index) + sizeof(LONG) <= w->extra.size() &&
        std::size_t(index) + sizeof(LONG_PTR) > w->extra.size()) {
        LONG old;
        std::memcpy(&old, w->extra.data() + index, sizeof old);
        std::memcpy(w->extra.data() + index, &value, sizeof value);
        return old;
    }
    return LONG(SetWindowLongPtr(h, index, value));
}

// The class record is shared by every window of the class, so a change through SetClassLongPtr
// shows in all of them. Each window copied its procedure when it was created, though, so a new
// class procedure reaches only windows made afterwards.
LONG_PTR GetClassLongPtr(HWND h, int index) {
    Window* w = W(h);
    if (!w) return 0;
    switch (index) {
    case GCL_HBRBACKGROUND: return LONG_PTR(w->cls->wc.hbrBackground);
    case GCL_HCURSOR: return LONG_PTR(w->cls->wc.hCursor);
    case GCL_STYLE: return LONG_PTR(w->cls->wc.style);
    case GCL_WNDPROC: return LONG_PTR(w->cls->wc.lpfnWndProc);
    }
    return 0;
}

LONG_PTR SetClassLongPtr(HWND h, int index, LONG_PTR value) {
    Window* w = W(h);
    if (!w) return 0;
    LONG_PTR old = GetClassLongPtr(h, index);
    switch (index) {
    case GCL_HBRBACKGROUND: w->cls->wc.hbrBackground = reinterpret_cast<HBRUSH>(value); break;
    case GCL_HCURSOR: w->cls->wc.hCursor = reinterpret_cast<HCURSOR>(value); break;
    case GCL_STYLE: w->cls->wc.style = UINT(value); break;
    case GCL_WNDPROC: w->cls->wc.lpfnWndProc = reinterpret_cast<WNDPROC>(value); break;
    default: return 0;
    }
    return old;
}

namespace {
// Property names are matched without case by upper-casing them, and atoms become "#" and their
// number.
std::string PropKey(const char* name) {
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(std::uintptr_t(name));
    std::string k = name;
    for (char& c : k) c = char(std::toupper(static_cast<unsigned char>(c)));
    return k;
}
} // namespace

// Setting a name that is already present replaces its value.
BOOL SetProp(HWND h, const char* name, void* value) {
    Window* w = W(h);
    if (!w || !name) return FALSE;
    w->props[PropKey(name)] = value;
    return TRUE;
}

void* GetProp(HWND h, const char* name) {
    Window* w = W(h);
    if (!w || !name) return nullptr;
    auto it = w->props.find(PropKey(name));
    return it == w->props.end() ? nullptr : it->second;
}

void* RemoveProp(HWND h, const char* name) {
    Window* w = W(h);
    if (!w || !name) return nullptr;
    auto it = w->props.find(PropKey(name));
    if (it == w->props.end()) return nullptr;
    void* v = it->second;
    w->props.erase(it);
    return v;
}

// Names match without case. The first name gets 0xC000, and ids run up to 0xFFFE. Once 0x3FFF
// names exist, a new one gets 0. A name asked for again gets its first id.
UINT RegisterWindowMessage(const char* name) {
    static std::map<std::string, UINT> names;
    if (!name || !name[0]) return 0;
    std::string k = Lower(name);
    auto it = names.find(k);
    if (it != names.end()) return it->second;
    if (names.size() >= 0x3FFF) return 0;
    UINT id = UINT(0xC000 + names.size());
    names[k] = id;
    return id;
}

// A top-level window has no control id here, so it reports 0.
int GetDlgCtrlID(HWND h) {
    Window* w = W(h);
    return w && !IsTopLevel(w) ? int(w->id) : 0;
}

// Only direct children are searched; the first in z-order with the id wins.
HWND GetDlgItem(HWND parent, int id) {
    Window* w = W(parent);
    if (!w) return nullptr;
    for (Window* c : w->children)
        if (c->id == id) return c->handle;
    return nullptr;
}

// --- Default window procedure ---------------------------------------------------------------

namespace {

// The caption bar waits for a paint exactly while it shows another text or activation than the
// window has: a change undone before the paint (a box shown and answered, a caption set back)
// paints nothing.
void MarkCaption(Window* w, bool Active) {
    // The caption's remembered activation starts at -1, so the first call always marks the caption
    // for painting.
    if (w->captionActive != int(Active) || w->captionText != w->text)
        w->ncDirty |= kNcCaption;
    else
        w->ncDirty &= ~unsigned(kNcCaption);
}

} // namespace

// The frame's handling comes first; the switch sees only the messages FrameDefault leaves.
LRESULT DefWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = W(h);
    if (!w) return 0;
    if (LRESULT r = 0; FrameDefault(w, msg, wParam, lParam, &r)) return r;
    switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_NCCALCSIZE: {
        auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
        if (!p) return 0;
        // The window's rectangle is swapped for the proposed one just long enough for Layout to
        // measure it. The client rectangle Layout returns, in window coordinates, is then placed
        // at the proposed rectangle's origin.
        RECT save = w->rect;
        w->rect = p->rgrc[0];
        NcLayout l = Layout(w);
        w->rect = save;
        RECT c = l.client;
        OffsetRect(&c, p->rgrc[0].left, p->rgrc[0].top);
        p->rgrc[0] = c;
        return 0;
    }
    case WM_NCPAINT: PaintNonClient(w); return 0;
    case WM_SETREDRAW:
        // Switched back on, what changed meanwhile is painted from its update region, and other
        // programs see its caption as it now is.
        if (w->noRedraw == (wParam == 0)) return 0;
        // The caret comes off before the redraw is switched off, while its pixels can still be
        // drawn, and goes back only after it is switched on again.
        if (!wParam) CaretBeforeFreeze(w);
        w->noRedraw = wParam == 0;
        // Device contexts clip to the freeze state as well as the layout, so this moves their clip
        // generation on.
        FreezeChanged();
        if (wParam) CaretAfterFreeze();
        if (wParam && w->runListStale) {
            w->runListStale = false;
            RunListUpdate(w);
        }
        return 0;
    case WM_NCACTIVATE:
        // Only a caption shows the activation: one painted so already is not painted again.
        MarkCaption(w, wParam != 0);
        return TRUE;
    case WM_NCHITTEST: return NonClientHitTest(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCLBUTTONDOWN:
        if (wParam == HTVSCROLL || wParam == HTHSCROLL)
            TrackScrollBar(w, wParam == HTVSCROLL ? SB_VERT : SB_HORZ,
                           POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        else if (wParam == HTMENU)
            TrackMenuBar(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, 0, true);
        else if (IsTopLevel(w) && GetActiveWindow() != h)
            SetActiveWindow(h);
        return 0;
    case WM_SETTEXT: {
        const char* t = reinterpret_cast<const char*>(lParam);
        std::string text = t ? t : "";
        // The text shows in the frame only in a caption, and only a new one paints it again.
        w->text = std::move(text);
        // Only a full caption shows the text, and MarkCaption paints it only if it now differs
        // from what was painted.
        if ((w->style & WS_CAPTION) == WS_CAPTION) MarkCaption(w, GetActiveWindow() == h);
        // Other programs see a window whose redraw is off as it was, like this one's screen.
        if (IsTopLevel(w) && w->noRedraw)
            w->runListStale = true;
        else if (IsTopLevel(w))
            RunListUpdate(w);
        return TRUE;
    }
    case WM_GETTEXT: {
        // wParam is the buffer's size; the result is the count copied, without the terminator.
        return LRESULT(CopyToBuffer(w->text, reinterpret_cast<char*>(lParam), wParam));
    }
    case WM_GETTEXTLENGTH: return LRESULT(w->text.size());
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wParam);
        // A nonzero low word of lParam asks for the whole client to be repainted with the new
        // font.
        if (LOWORD(std::uintptr_t(lParam))) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return LRESULT(w->font);
    case WM_CLOSE: DestroyWindow(h); return 0;
    // BeginPaint and EndPaint validate the update region, so a window that paints nothing does not
    // receive WM_PAINT again and again.
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH b = w->cls->wc.hbrBackground;
        if (!b) return 0;
        // A small value is a system colour index plus one: COLOR_WINDOW + 1 becomes the
        // COLOR_WINDOW system brush. The result 1 tells the caller the background was erased.
        if (std::uintptr_t(b) <= 64) b = GetSysColorBrush(int(std::uintptr_t(b)) - 1);
        RECT r;
        GetClientRect(h, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, b);
        return 1;
    }
    // WM_MOVE is sent for a move, and WM_SIZE for a new size or a changed frame. WM_SIZE carries
    // the minimized or maximized state and the client size.
    case WM_WINDOWPOSCHANGED: {
        auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!wp) return 0;
        if (!(wp->flags & SWP_NOMOVE)) {
            POINT co{w->rect.left + w->client.left, w->rect.top + w->client.top};
            SendMessage(h, WM_MOVE, 0, MAKELPARAM(co.x, co.y));
        }
        if ((w = W(h)) && (!(wp->flags & SWP_NOSIZE) || (wp->flags & SWP_FRAMECHANGED)))
            SendMessage(h, WM_SIZE,
                        w->iconic   ? SIZE_MINIMIZED
                        : w->zoomed ? SIZE_MAXIMIZED
                                    : SIZE_RESTORED,
                        MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
        return 0;
    }
    case WM_SETCURSOR: {
        // The parent is asked first, and a nonzero answer from it decides the cursor.
        if (!IsTopLevel(w) && w->parent && SendMessage(w->parent->handle, WM_SETCURSOR, wParam, lParam)) return TRUE;
        // The hit-test code is signed, and HTERROR is negative, so the low word is read as SHORT.
        int ht = SHORT(LOWORD(std::uintptr_t(lParam)));
        if (ht == HTERROR) {
            UINT m = HIWORD(std::uintptr_t(lParam));
            // Over a non-responding area, only a button press beeps; mere movement is silent.
            if (m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN) MessageBeep(0);
            return FALSE;
        }
        if (ht == HTCLIENT) {
            if (w->cls->wc.hCursor) SetCursor(w->cls->wc.hCursor);
            return FALSE;
        }
        const char* id = IDC_ARROW;
        if (ht == HTLEFT || ht == HTRIGHT)
            id = IDC_SIZEWE;
        else if (ht == HTTOP || ht == HTBOTTOM)
            id = IDC_SIZENS;
        else if (ht == HTTOPLEFT || ht == HTBOTTOMRIGHT)
            id = IDC_SIZENWSE;
        else if (ht == HTTOPRIGHT || ht == HTBOTTOMLEFT)
            id = IDC_SIZENESW;
        SetCursor(LoadCursor(nullptr, id));
        return FALSE;
    }
    // A nonzero answer from the parent chain is returned unchanged; otherwise the window is
    // activated.
    case WM_MOUSEACTIVATE:
        if (!IsTopLevel(w) && w->parent) {
            LRESULT r = SendMessage(w->parent->handle, WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        // A nonzero high word means the window is minimized, and a minimized window does not take
        // the focus.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(h);
        return 0;
    case WM_CANCELMODE:
        if (GetCapture() == h) ReleaseCapture();
        return 0;
    case WM_GETDLGCODE: return 0;
    case WM_NEXTDLGCTL: return 0;
    // GetKeyState is negative while a key is held, so F1 together with Ctrl or Alt is left alone.
    case WM_KEYDOWN:
        // F1 asks for help on the window with the focus; a window without help of its own hands
        // WM_HELP on to its parent.
        if (wParam == VK_F1 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0) {
            HELPINFO info;
            info.iCtrlId = GetDlgCtrlID(h);
            info.hItemHandle = h;
            GetCursorPos(&info.MousePos);
            SendMessage(h, WM_HELP, 0, LPARAM(&info));
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 in a control closes the window that holds it.
        if (wParam == VK_F4)
            PostMessage(GetAncestor(h, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
        else if (wParam == VK_F10)
            SendMessage(GetAncestor(h, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    case WM_SYSKEYUP:
        // Alt pressed and let go with no other key between activates the menu bar.
        if (wParam == VK_MENU && TakeAltAlone()) SendMessage(GetAncestor(h, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    // Alt with a character opens the menu bar at the item with that accelerator, passing the
    // character's low byte. Alt+Space is left out.
    case WM_SYSCHAR:
        if (wParam != VK_SPACE) SendMessage(GetAncestor(h, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wParam & 0xFF));
        return 0;
    case WM_SHOWWINDOW: return 0;
    case WM_PARENTNOTIFY: return 0;
    case WM_SYSCOMMAND:
        // The low four bits of the command are masked off before it is compared. SC_KEYMENU does
        // anything only for a window with a menu bar.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessage(h, WM_CLOSE, 0, 0);
        else if ((wParam & 0xFFF0) == SC_MINIMIZE)
            ShowWindow(h, SW_MINIMIZE);
        else if ((wParam & 0xFFF0) == SC_MAXIMIZE)
            ShowWindow(h, SW_SHOWMAXIMIZED);
        else if ((wParam & 0xFFF0) == SC_RESTORE)
            ShowWindow(h, SW_RESTORE);
        else if ((wParam & 0xFFF0) == SC_KEYMENU && GetMenu(h))
            TrackMenuBar(w, POINT{}, int(lParam), false);
        return 0;
    }
    return 0;
}

// An unknown handle gives all-zero counts.
PaintCounts PaintCountsOf(HWND hwnd) {
    Window* w = W(hwnd);
    return w ? PaintCounts{w->clientPaints, w->framePaints, w->captionPaints} : PaintCounts{};
}

// With a null procedure, the message goes to DefWindowProc.
LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc) return DefWindowProc(h, msg, wParam, lParam);
    return proc(h, msg, wParam, lParam);
}

} // namespace win
