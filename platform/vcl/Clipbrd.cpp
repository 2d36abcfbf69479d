// Plain text to and from the window system's clipboard.
#include "vcl/Clipbrd.h"

#include "rtl/ScopeGuards.h"

#include <cstring>

namespace vcl {

using namespace win;

TClipboardResult PutClipboardText(HWND Owner, const std::string& Text) {
    // One extra zeroed byte holds the terminator. A movable block is what the clipboard takes.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, Text.size() + 1);
    if (!mem) return TClipboardResult::crOutOfMemory;
    char* p = static_cast<char*>(GlobalLock(mem));
    if (!p) {
        GlobalFree(mem);
        return TClipboardResult::crOutOfMemory;
    }
    std::memcpy(p, Text.c_str(), Text.size() + 1);
    GlobalUnlock(mem);
    // If the clipboard cannot be opened, the block is still ours to free.
    if (!OpenClipboard(Owner)) {
        GlobalFree(mem);
        return TClipboardResult::crUnavailable;
    }
    // Clears every format before the text goes in.
    EmptyClipboard();
    bool ok = SetClipboardData(CF_TEXT, mem) != nullptr;
    // After a successful SetClipboardData the system owns mem; it is freed here only on failure.
    if (!ok) GlobalFree(mem);
    CloseClipboard();
    return ok ? TClipboardResult::crOk : TClipboardResult::crUnavailable;
}

// Text is resized to the clipboard text's length. It stays unchanged when the clipboard holds no
// text or cannot be opened.
bool GetClipboardText(HWND Owner, std::string& Text) {
    std::size_t size = 0;
    return GetClipboardText(
        Owner,
        [&](std::size_t n) {
            Text.resize(n);
            return Text.data();
        },
        size);
}

// Room is called once with the length and must return at least that many writable bytes.
bool GetClipboardText(HWND Owner, const std::function<char*(std::size_t)>& Room, std::size_t& Size) {
    return ReadClipboardText(Owner, [&](std::string_view text) {
        Size = text.size();
        std::memcpy(Room(Size), text.data(), Size);
    });
}

bool ReadClipboardText(HWND Owner, const std::function<void(std::string_view)>& Read) {
    if (!OpenClipboard(Owner)) return false;
    // Scope guards run in reverse, so the block is unlocked before the clipboard closes on every
    // return.
    rtl::TScopeExit close([] { CloseClipboard(); });
    HGLOBAL mem = GetClipboardData(CF_TEXT);
    const char* p = mem ? static_cast<const char*>(GlobalLock(mem)) : nullptr;
    if (!p) return false;
    rtl::TScopeExit unlock([mem] { GlobalUnlock(mem); });
    // strnlen bounded by GlobalSize stops at the block's end even without a terminator. The view
    // is valid only during Read.
    Read({p, strnlen(p, GlobalSize(mem))});
    return true;
}

} // namespace vcl
