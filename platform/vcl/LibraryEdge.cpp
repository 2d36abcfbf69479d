// Reporting at a library's edge through the application.
#include "vcl/LibraryEdge.h"

#include "vcl/Forms.h"

namespace vcl {

void ReportToApplication() {
    if (Application) Application->HandleException(nullptr);
}

} // namespace vcl
