// libquillor.so: the spell-check expert's one export. No exception leaves the library.
#include "spellexpert/QuilloMain.h"
#include "pascal/SyntaxColour.h"

#include "rtl/Modules.h"
#include "vcl/Forms.h"
#include "vcl/LibraryEdge.h"

namespace {

// The IDE's editor colours and font, read once at load over the built-in ones. A registry that
// cannot be read leaves those: the load does not fail for it.
void ReadIdeLooksAtLoad() {
    try {
        pascal::ReadIDEHighlight();
    } catch (...) {}
}

rtl::TUnitInit unit(&ReadIdeLooksAtLoad);

} // namespace

extern "C" __attribute__((visibility("default"))) int QUILLOCHECK(host::TIToolServices* toolServices) {
    return vcl::Guarded([&] { return spellexpert::QuilloCheck(toolServices); }, vcl::mrCancel);
}
