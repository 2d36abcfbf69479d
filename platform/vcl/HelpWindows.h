// The help system's windows behind WinHelp: one help window per help file, showing a topic of
// the file wrapped to the window, with links between topics, a button bar (Contents, Search,
// Back, Close) and the keyword search. Implementation in HelpWindows.cpp; WinHelp itself is in
// Application.cpp.
#pragma once

#include "win/Windows.h"

#include <cstdint>
#include <string>

namespace vcl::detail {

// The help system's own help file, in the Windows folder; put there from this library's
// resources when it is missing.
std::string SystemHelpFile();

// Runs a WinHelp command other than HELP_QUIT on the help window of FileName (a file that is
// there, by its full name), made when there is none; a window of the file that another library
// of this process made takes the command itself. False, after telling the user, when the file is
// not a help file or has no topic for the context.
bool RunHelpCommand(win::HWND Wnd, const std::string& FileName, unsigned Command, std::uintptr_t Data);

// Closes the help window of FileName in this process, when there is one.
void CloseHelpWindow(const std::string& FileName);

} // namespace vcl::detail
