// libdelvo32.so: the declaration search's two exports. No exception leaves the library.
#include "declsearch/IdeCommands.h"

#include "vcl/LibraryEdge.h"

extern "C" __attribute__((visibility("default"))) void Initialize(host::TIToolServices* toolServices) {
    vcl::Guarded([&] { declsearch::InitializeDelvo(toolServices); });
}

extern "C" __attribute__((visibility("default"))) void CloseUp() {
    vcl::Guarded([] { declsearch::CloseUpDelvo(); });
}
