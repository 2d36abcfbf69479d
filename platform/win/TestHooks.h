// What tests reach in the window system besides its contract: the hook a test robot feeds
// input through, the paints a window made, the beeps that were asked for, and the reset between
// cases, the GDI objects alive. Implementations in MessageQueue.cpp, Window.cpp, Screen.cpp and
// Gdi.cpp.
#pragma once

#include "win/Windows.h"

#include <vector>

namespace win {

// Called whenever GetMessage, PeekMessage or WaitMessage looks for messages (not again while it
// runs), so that a test robot can feed input to whichever loop is running. Answers the previous.
using MessageHookProc = void (*)(void* data);
struct MessageHook {
    MessageHookProc proc = nullptr;
    void* data = nullptr;
};
MessageHook SetMessageHook(MessageHookProc proc, void* data);

// How often a window has painted since it was made: its client area (BeginPaint), its frame
// (the whole non-client area; a scroll bar painted alone does not count) and its caption bar
// painted alone.
struct PaintCounts {
    int client = 0;
    int frame = 0;
    int caption = 0;
};
PaintCounts PaintCountsOf(HWND hwnd);

// The beeps MessageBeep was asked for, oldest first.
std::vector<UINT> RecordedBeeps();
void ClearRecordedBeeps();

// The pens, brushes, fonts, bitmaps and regions made and not yet deleted (stock objects and
// the system colours' brushes not counted): what Windows counted against a process's quota.
std::size_t LiveGdiObjects();

// Removes every window, timer, queued message and input state of this process, as at start-up
// (tests call it between cases).
void ResetWindowSystem();

} // namespace win
