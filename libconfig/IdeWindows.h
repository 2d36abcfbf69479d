// Whether the IDE runs: a top-level window of one of its classes in any process of the machine.
// Implementations in IdeWindows.cpp.
#pragma once

namespace libconfig {

inline constexpr const char* IDEWindowClasses[] = {"TAppBuilder", "TPropertyInspector", "TProjectManager",
                                                   "TWatchWindow"};

bool IsIDERunning();

} // namespace libconfig
