// The clipboard's plain text, as the controls put it there and take it back.
// Implementations in Clipbrd.cpp.
#pragma once

#include "win/Windows.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vcl {

enum class TClipboardResult { crOk, crOutOfMemory, crUnavailable };

// Empties the clipboard and puts Text there as CF_TEXT in one zero-initialised movable block.
TClipboardResult PutClipboardText(win::HWND Owner, const std::string& Text);
// The clipboard's CF_TEXT up to its zero; false when there is none or it cannot be opened.
bool GetClipboardText(win::HWND Owner, std::string& Text);
// The same text copied into what Room gives for its size in bytes (Room may throw; the clipboard
// is closed again); Size gets the size.
bool GetClipboardText(win::HWND Owner, const std::function<char*(std::size_t)>& Room, std::size_t& Size);
// The same text lent to Read while the clipboard is open, without a copy (Read may throw; the
// clipboard is closed again).
bool ReadClipboardText(win::HWND Owner, const std::function<void(std::string_view)>& Read);

} // namespace vcl
