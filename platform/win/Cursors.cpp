// Cursors: the stock shapes, cursors made from raw planes and bound to module resource names,
// the current cursor and its display count. Headless, so a cursor is what it is, not a picture.
#include "win/WinInternal.h"

#include <algorithm>
#include <map>

namespace win {
using namespace detail;

namespace {

// One cursor or icon: a nonzero stockId marks a shared stock object that carries only its id,
// while custom cursors keep the 1-bit planes they were made from.
struct Cursor {
    int stockId = 0;
    POINT hot;
    SIZE size{32, 32};
    std::vector<BYTE> andPlane, xorPlane;
    // An icon's picture: 24-bit rows and the 1-bit mask, both padded to 16 bits as CreateBitmap
    // takes them. Kept as bits, not bitmaps, so that an icon outlives a reset of the GDI.
    bool isIcon = false;
    std::vector<BYTE> colourBits, maskBits;
};

// Bytes per row with rows padded to 16 bits: width 3 at 24 bits is 72 bits, rounded up to 80,
// giving 10 bytes; width 32 at 1 bit gives 4 bytes.
int Stride(int width, int bpp) { return ((width * bpp + 15) / 16) * 2; }

// cursors holds every cursor and icon by handle. stock caches shared handles: keys -1 and -2 for
// the split cursors, the id for stock cursors and id+100000 for stock icons. resources binds a
// module and a normalised name to a cursor. showCount is the ShowCursor counter.
struct CursorState {
    std::map<std::uintptr_t, Cursor> cursors;
    std::map<int, HCURSOR> stock;
    std::map<std::pair<HINSTANCE, std::string>, HCURSOR> resources;
    std::uintptr_t next = 0x300000;
    HCURSOR current = nullptr;
    int showCount = 0;
};

CursorState& Cu() {
    static CursorState s;
    return s;
}

// Only these two id ranges are accepted as stock cursors; LoadCursor returns null for any other
// integer id without a module.
bool KnownStock(int id) { return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651); }

// Makes lookups independent of how a name was spelled: integer id 5 becomes "#5", and "hsplit"
// becomes "HSPLIT", so it matches "HSplit" too.
std::string ResourceKey(const char* name) {
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(std::uintptr_t(name));
    std::string s = name;
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

HCURSOR Add(Cursor c) {
    auto h = Cu().next;
    Cu().next += 4;
    Cu().cursors.emplace(h, std::move(c));
    return reinterpret_cast<HCURSOR>(h);
}

} // namespace

// The split cursors the class library offers: two bars with arrows across them, made from planes
// like any custom cursor.
HCURSOR SplitCursor(bool horizontal) {
    auto& s = Cu();
    // Negative keys cannot collide with the positive stock ids, so each split cursor is built once
    // and its handle is shared after that.
    int key = horizontal ? -1 : -2;
    auto it = s.stock.find(key);
    if (it != s.stock.end()) return it->second;
    // 32 rows of 4 bytes, the planes of a 32x32 cursor; AND all ones with XOR zero is fully
    // transparent, and each dot clears one AND bit, which leaves black there.
    BYTE andPlane[4 * 32], xorPlane[4 * 32];
    std::fill(std::begin(andPlane), std::end(andPlane), BYTE(0xFF));
    std::fill(std::begin(xorPlane), std::end(xorPlane), BYTE(0));
    auto dot = [&](int x, int y) {
        // Swapping x and y turns the drawing for the horizontal cursor into the vertical one.
        if (!horizontal) std::swap(x, y);
        // Bit 0x80 is a byte's leftmost pixel: dot(14, 8) clears 0x80 >> 6 = 0x02 in byte 8*4 +
        // 14/8 = 33.
        andPlane[y * 4 + x / 8] &= BYTE(~(0x80 >> (x % 8)));
    };
    // Two bars, in columns 14 and 17, from row 8 to row 23.
    for (int i = 8; i < 24; ++i) {
        dot(14, i);
        dot(17, i);
    }
    // Arrow heads centred on row 15: column 9+i is 2i+1 pixels tall, growing from a point at
    // column 9 to 7 pixels at column 12, mirrored from column 22 to column 19.
    for (int i = 0; i < 4; ++i)
        for (int j = -i; j <= i; ++j) {
            dot(12 - 3 + i, 15 + j);
            dot(19 + 3 - i, 15 + j);
        }
    for (int x = 9; x < 23; ++x) dot(x, 15);
    // The hot spot (15, 15) lies between the two bars.
    HCURSOR h = CreateCursor(nullptr, 15, 15, 32, 32, andPlane, xorPlane);
    s.stock[key] = h;
    return h;
}

HCURSOR LoadCursor(HINSTANCE instance, const char* name) {
    if (!name) return nullptr;
    auto& s = Cu();
    // Without a module, only the names HSPLIT and VSPLIT (any case) and known integer ids give a
    // cursor; with a module, only names bound by RegisterCursorResource are found.
    if (!instance) {
        if (!IS_INTRESOURCE(name)) {
            if (ResourceKey(name) == "HSPLIT") return SplitCursor(true);
            if (ResourceKey(name) == "VSPLIT") return SplitCursor(false);
            return nullptr;
        }
        int id = int(std::uintptr_t(name));
        if (!KnownStock(id)) return nullptr;
        auto it = s.stock.find(id);
        if (it != s.stock.end()) return it->second;
        // Stock cursors are made on first request, carry only their id, and later requests return
        // the same handle.
        Cursor c;
        c.stockId = id;
        HCURSOR h = Add(c);
        s.stock[id] = h;
        return h;
    }
    auto it = s.resources.find({instance, ResourceKey(name)});
    return it == s.resources.end() ? nullptr : it->second;
}

HICON LoadIcon(HINSTANCE instance, const char* name) {
    if (!instance && IS_INTRESOURCE(name)) {
        int id = int(std::uintptr_t(name));
        // Stock icons are kept under id+100000 so that an icon and a cursor with the same id get
        // separate handles; like stock cursors, they hold no bits.
        if (id < 32512 || id > 32517) return nullptr;
        auto& s = Cu();
        auto it = s.stock.find(id + 100000);
        if (it != s.stock.end()) return it->second;
        Cursor c;
        c.stockId = id;
        HCURSOR h = Add(c);
        s.stock[id + 100000] = h;
        return h;
    }
    // Every other name is looked up as a cursor, so a module's icons are the cursors bound by
    // RegisterCursorResource.
    return LoadCursor(instance, name);
}

HCURSOR CreateCursor(HINSTANCE, int xHot, int yHot, int width, int height, const void* andPlane, const void* xorPlane) {
    if (width <= 0 || height <= 0 || width > 32 || height > 32 || !andPlane || !xorPlane) return nullptr;
    if (xHot < 0 || yHot < 0 || xHot >= width || yHot >= height) return nullptr;
    Cursor c;
    c.hot = POINT{xHot, yHot};
    c.size = SIZE{width, height};
    // Rows are padded to 16 bits, as Stride gives for 1 bit: width 20 gives 4 bytes a row, so 32
    // rows read 128 bytes from each plane.
    std::size_t bytes = std::size_t((width + 15) / 16 * 2) * height;
    c.andPlane.assign(static_cast<const BYTE*>(andPlane), static_cast<const BYTE*>(andPlane) + bytes);
    c.xorPlane.assign(static_cast<const BYTE*>(xorPlane), static_cast<const BYTE*>(xorPlane) + bytes);
    return Add(std::move(c));
}

BOOL DestroyCursor(HCURSOR cursor) {
    auto& s = Cu();
    auto it = s.cursors.find(reinterpret_cast<std::uintptr_t>(cursor));
    // Stock cursors are shared and cannot be destroyed, and neither can cursors bound to a
    // module's resource name.
    if (it == s.cursors.end() || it->second.stockId) return FALSE;
    for (auto& [k, v] : s.resources)
        if (v == cursor) return FALSE; // owned by its module
    // Clears the current cursor so that GetCursor does not return a destroyed handle.
    if (s.current == cursor) s.current = nullptr;
    s.cursors.erase(it);
    return TRUE;
}

void RegisterCursorResource(HINSTANCE instance, const char* name, HCURSOR cursor) {
    // Only an existing cursor can be bound; binding a name again replaces the earlier cursor.
    if (!name || !Cu().cursors.count(reinterpret_cast<std::uintptr_t>(cursor))) return;
    Cu().resources[{instance, ResourceKey(name)}] = cursor;
}

HCURSOR SetCursor(HCURSOR cursor) {
    auto& s = Cu();
    HCURSOR old = s.current;
    // Null clears the cursor and an unknown handle is ignored; either way the previous cursor is
    // returned.
    if (!cursor || s.cursors.count(reinterpret_cast<std::uintptr_t>(cursor))) s.current = cursor;
    return old;
}

HCURSOR GetCursor() { return Cu().current; }

int ShowCursor(BOOL show) {
    auto& s = Cu();
    // The counter has no bounds, so it can go below zero, and each call returns its new value.
    s.showCount += show ? 1 : -1;
    return s.showCount;
}

HICON CreateIconIndirect(const ICONINFO* info) {
    if (!info || !info->hbmMask || !info->hbmColor) return nullptr;
    BITMAP mask, colour;
    if (!GetObject(info->hbmMask, sizeof mask, &mask) || !GetObject(info->hbmColor, sizeof colour, &colour))
        return nullptr;
    // The mask must be 1 bit deep and the same size as the colour picture, or no icon is made.
    if (mask.bmWidth != colour.bmWidth || mask.bmHeight != colour.bmHeight || mask.bmBitsPixel != 1) return nullptr;
    Cursor c;
    c.isIcon = true;
    c.size = SIZE{colour.bmWidth, colour.bmHeight};
    c.hot = POINT{LONG(info->xHotspot), LONG(info->yHotspot)};
    c.maskBits.resize(std::size_t(Stride(c.size.cx, 1)) * c.size.cy);
    // The mask's 1-bit rows already use the layout Stride(width, 1) describes, so they are read
    // directly.
    GetBitmapBits(info->hbmMask, LONG(c.maskBits.size()), c.maskBits.data());
    // A monochrome picture is read into colour through a memory DC.
    HDC screen = GetDC(nullptr);
    HBITMAP rgb = CreateCompatibleBitmap(screen, c.size.cx, c.size.cy);
    ReleaseDC(nullptr, screen);
    HDC src = CreateCompatibleDC(nullptr), dst = CreateCompatibleDC(nullptr);
    HGDIOBJ oldSrc = SelectObject(src, info->hbmColor), oldDst = SelectObject(dst, rgb);
    // When a monochrome bitmap is blitted into colour, 0 bits take the destination's text colour
    // and 1 bits its background colour, so here 0 becomes black and 1 white.
    SetTextColor(dst, RGB(0, 0, 0));
    SetBkColor(dst, RGB(255, 255, 255));
    BitBlt(dst, 0, 0, c.size.cx, c.size.cy, src, 0, 0, SRCCOPY);
    SelectObject(src, oldSrc);
    SelectObject(dst, oldDst);
    DeleteDC(src);
    DeleteDC(dst);
    // The colour rows are read in the padded 24-bit layout that GetIconInfo and DrawIconEx pass
    // back to CreateBitmap.
    c.colourBits.resize(std::size_t(Stride(c.size.cx, 24)) * c.size.cy);
    GetBitmapBits(rgb, LONG(c.colourBits.size()), c.colourBits.data());
    DeleteObject(rgb);
    return Add(std::move(c));
}

namespace {
// Null for plain cursors and stock icons as well as unknown handles, so functions that need icon
// bits reject them.
const Cursor* IconOf(HICON icon) {
    auto it = Cu().cursors.find(reinterpret_cast<std::uintptr_t>(icon));
    return it == Cu().cursors.end() || !it->second.isIcon ? nullptr : &it->second;
}
} // namespace

BOOL GetIconInfo(HICON icon, ICONINFO* info) {
    const Cursor* c = IconOf(icon);
    if (!c || !info) return FALSE;
    info->fIcon = TRUE;
    info->xHotspot = DWORD(c->hot.x);
    info->yHotspot = DWORD(c->hot.y);
    // Each call makes new bitmaps from the stored bits; the icon keeps no reference to them.
    info->hbmMask = CreateBitmap(c->size.cx, c->size.cy, 1, 1, c->maskBits.data());
    info->hbmColor = CreateBitmap(c->size.cx, c->size.cy, 1, 24, c->colourBits.data());
    return TRUE;
}

BOOL DestroyIcon(HICON icon) {
    // Anything that is not an icon with bits goes to DestroyCursor, with that function's rules for
    // stock and resource cursors.
    if (!IconOf(icon)) return DestroyCursor(icon);
    Cu().cursors.erase(reinterpret_cast<std::uintptr_t>(icon));
    return TRUE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT flags) {
    const Cursor* c = IconOf(icon);
    if (!c || !dc) return FALSE;
    const int w = c->size.cx, h = c->size.cy;
    // A size of zero or less means the icon's own size.
    if (cx <= 0) cx = w;
    if (cy <= 0) cy = h;
    // If neither DI_MASK nor DI_IMAGE is set, both are drawn.
    if (!(flags & DI_NORMAL)) flags = DI_NORMAL;
    HBITMAP mask = CreateBitmap(w, h, 1, 1, c->maskBits.data());
    HBITMAP colour = CreateBitmap(w, h, 1, 24, c->colourBits.data());
    HDC mem = CreateCompatibleDC(nullptr);
    // The mask goes on as black and white whatever the DC's colours are.
    COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0)), oldBk = SetBkColor(dc, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(mem, mask);
    BOOL ok = TRUE;
    // With both flags set, the mask is ANDed in (1 keeps the destination, 0 blackens it) and the
    // image is XORed over it; with only one flag set, that part is copied plain.
    if (flags & DI_MASK) ok &= StretchBlt(dc, x, y, cx, cy, mem, 0, 0, w, h, (flags & DI_IMAGE) ? SRCAND : SRCCOPY);
    SelectObject(mem, colour);
    if (flags & DI_IMAGE) ok &= StretchBlt(dc, x, y, cx, cy, mem, 0, 0, w, h, (flags & DI_MASK) ? SRCINVERT : SRCCOPY);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(mask);
    DeleteObject(colour);
    // ok is FALSE if either blit failed.
    return ok;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

BOOL GetCursorInfoOf(HCURSOR cursor, CursorInfo* info) {
    auto& s = Cu();
    auto it = s.cursors.find(reinterpret_cast<std::uintptr_t>(cursor));
    if (it == s.cursors.end() || !info) return FALSE;
    info->stockId = it->second.stockId;
    info->hotSpot = it->second.hot;
    info->size = it->second.size;
    return TRUE;
}

namespace detail {
void ResetClipboard();
// Clears the current cursor and the display count, and destroys every cursor and icon except stock
// objects, cached split cursors and cursors bound to resources, which stay valid across the reset;
// the clipboard is reset after that.
void ResetCaretCursorClipboard() {
    DestroyCaret();
    auto& s = Cu();
    s.current = nullptr;
    s.showCount = 0;
    for (auto it = s.cursors.begin(); it != s.cursors.end();) {
        bool keep = it->second.stockId != 0;
        for (auto& [k, v] : s.stock)
            if (v == reinterpret_cast<HCURSOR>(it->first)) keep = true;
        for (auto& [k, v] : s.resources)
            if (v == reinterpret_cast<HCURSOR>(it->first)) keep = true;
        it = keep ? std::next(it) : s.cursors.erase(it);
    }
    ResetClipboard();
}
} // namespace detail

} // namespace win
