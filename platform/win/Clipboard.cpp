// Global memory blocks and the process's clipboard, which owns the blocks put on it.
#include "win/WinInternal.h"

#include "rtl/CodePages.h"

#include <cstring>
#include <map>

namespace win {
using namespace detail;

namespace {

// A global memory block: its bytes, the flags it was allocated with, and how many GlobalLock calls
// have not yet been matched by GlobalUnlock.
struct Block {
    std::vector<BYTE> data;
    UINT flags = 0;
    int locks = 0;
};

// Handles are keys into blocks, taken from next in steps of 4; next only grows, so no handle is
// handed out twice. formats maps each clipboard format to the block the clipboard owns for it, and
// owner is the window that last emptied the clipboard.
struct ClipState {
    std::map<std::uintptr_t, Block> blocks;
    std::uintptr_t next = 0x500000;
    bool open = false;
    HWND openedBy = nullptr, owner = nullptr;
    std::map<UINT, HGLOBAL> formats;
};

ClipState& Cl() {
    static ClipState s;
    return s;
}

// Yields null for a null, unknown or freed handle, so each entry point checks the result before
// touching the block.
Block* B(HGLOBAL h) {
    auto it = Cl().blocks.find(reinterpret_cast<std::uintptr_t>(h));
    return it == Cl().blocks.end() ? nullptr : &it->second;
}

// Frees every block the clipboard owns, then forgets the formats; if one block serves two formats,
// the second erase finds nothing and does nothing.
void FreeFormats() {
    for (auto& [f, h] : Cl().formats) Cl().blocks.erase(reinterpret_cast<std::uintptr_t>(h));
    Cl().formats.clear();
}

// GlobalFree uses this scan to refuse blocks that have been handed to the clipboard.
bool OwnedByClipboard(HGLOBAL h) {
    for (auto& [f, x] : Cl().formats)
        if (x == h) return true;
    return false;
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
    // Requests over 2^31 bytes fail with null instead of being attempted.
    if (bytes > (std::size_t(1) << 31)) return nullptr;
    Block b;
    b.flags = flags;
    b.data.assign(bytes, 0); // zero even without GMEM_ZEROINIT: nothing stale leaks
    auto h = Cl().next;
    Cl().next += 4;
    Cl().blocks.emplace(h, std::move(b));
    return reinterpret_cast<HGLOBAL>(h);
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, std::size_t bytes, UINT flags) {
    Block* b = B(mem);
    // A block that is locked and lacks GMEM_MOVEABLE is refused; otherwise the handle stays the
    // same, so mem itself is returned.
    if (!b || (b->locks && !(b->flags & GMEM_MOVEABLE))) return nullptr;
    std::size_t old = b->data.size();
    b->data.resize(bytes);
    if ((flags & GMEM_ZEROINIT) && bytes > old) std::memset(b->data.data() + old, 0, bytes - old);
    return mem;
}

void* GlobalLock(HGLOBAL mem) {
    Block* b = B(mem);
    // An empty block gives null and is not counted as locked.
    if (!b || b->data.empty()) return nullptr;
    ++b->locks;
    return b->data.data();
}

BOOL GlobalUnlock(HGLOBAL mem) {
    Block* b = B(mem);
    // Returns whether the block is still locked afterwards: after two locks, the first unlock
    // gives TRUE and the second FALSE; unlocking an unlocked block fails and the count never goes
    // below zero.
    if (!b || b->locks == 0) return FALSE;
    --b->locks;
    return b->locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
    // Returns the handle on failure and null on success; a block the clipboard owns stays, so the
    // clipboard's entry keeps pointing at live bytes.
    if (!B(mem) || OwnedByClipboard(mem)) return mem;
    Cl().blocks.erase(reinterpret_cast<std::uintptr_t>(mem));
    return nullptr;
}

std::size_t GlobalSize(HGLOBAL mem) {
    Block* b = B(mem);
    return b ? b->data.size() : 0;
}

BOOL OpenClipboard(HWND owner) {
    auto& s = Cl();
    // Only one opener at a time: a second OpenClipboard fails until CloseClipboard.
    if (s.open) return FALSE;
    if (owner && !IsWindow(owner)) return FALSE;
    s.open = true;
    s.openedBy = owner;
    // Text copied on the desktop since the last look replaces what this process put here.
    std::string desktop;
    if (DisplayClipboardIn(&desktop)) {
        FreeFormats();
        s.owner = nullptr;
        // One byte beyond the text, left zero by GlobalAlloc, ends the copied text with a NUL.
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, desktop.size() + 1);
        std::memcpy(B(h)->data.data(), desktop.data(), desktop.size());
        s.formats[CF_TEXT] = h;
    }
    return TRUE;
}

BOOL CloseClipboard() {
    auto& s = Cl();
    if (!s.open) return FALSE;
    // Closing leaves the owner and the formats as they are.
    s.open = false;
    s.openedBy = nullptr;
    return TRUE;
}

BOOL EmptyClipboard() {
    auto& s = Cl();
    if (!s.open) return FALSE;
    FreeFormats();
    // The window that opened the clipboard becomes its owner; opened with a null window, the
    // clipboard has no owner.
    s.owner = s.openedBy;
    return TRUE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL mem) {
    auto& s = Cl();
    // Format 0 and unknown handles are refused, and the clipboard stays unchanged.
    if (!s.open || !B(mem) || format == 0) return nullptr;
    auto it = s.formats.find(format);
    // The block previously set for this format is freed because the clipboard owns it; setting the
    // same handle again keeps it.
    if (it != s.formats.end() && it->second != mem) s.blocks.erase(reinterpret_cast<std::uintptr_t>(it->second));
    s.formats[format] = mem;
    // The text ends at the first NUL or at the block's end, so an unterminated block is read only
    // up to its size; OEM text goes to the desktop converted to ANSI.
    if (format == CF_TEXT || format == CF_OEMTEXT) {
        Block* b = B(mem);
        std::string text(reinterpret_cast<const char*>(b->data.data()),
                         strnlen(reinterpret_cast<const char*>(b->data.data()), b->data.size()));
        DisplayClipboardOut(format == CF_OEMTEXT ? rtl::OemToAnsi(text) : text);
    }
    return mem;
}

HGLOBAL GetClipboardData(UINT format) {
    auto& s = Cl();
    if (!s.open) return nullptr;
    auto it = s.formats.find(format);
    if (it != s.formats.end()) return it->second;
    // Text in the other code page is made on demand, as Windows does.
    UINT other = format == CF_OEMTEXT ? CF_TEXT : format == CF_TEXT ? CF_OEMTEXT : 0;
    auto src = other ? s.formats.find(other) : s.formats.end();
    if (src == s.formats.end()) return nullptr;
    Block* b = B(src->second);
    std::string text(reinterpret_cast<const char*>(b->data.data()),
                     strnlen(reinterpret_cast<const char*>(b->data.data()), b->data.size()));
    std::string conv = format == CF_OEMTEXT ? rtl::AnsiToOem(text) : rtl::OemToAnsi(text);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, conv.size() + 1);
    std::memcpy(B(h)->data.data(), conv.data(), conv.size());
    // The converted block becomes a format of its own: the clipboard owns and frees it, a second
    // request returns the same handle, and CountClipboardFormats counts it.
    s.formats[format] = h;
    return h;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    // Unlike the other queries, this one works while the clipboard is closed.
    auto& f = Cl().formats;
    if (f.count(format)) return TRUE;
    if (format == CF_TEXT) return f.count(CF_OEMTEXT) != 0;
    if (format == CF_OEMTEXT) return f.count(CF_TEXT) != 0;
    return FALSE;
}

int CountClipboardFormats() { return int(Cl().formats.size()); }

HWND GetClipboardOwner() { return Cl().owner; }

namespace detail {
// Returns the clipboard to its starting state and frees the blocks it owns; blocks still held by
// the program, and the next handle, are left alone.
void ResetClipboard() {
    auto& s = Cl();
    FreeFormats();
    s.open = false;
    s.openedBy = s.owner = nullptr;
}
} // namespace detail

} // namespace win
