/*
 * Gives the Window List form its double-click handler, which closes it with OK, and registers the
 * form class with its three published fields and that handler during static initialisation.
 */
#include "ide/WindowList.h"

#include "vcl/Streaming.h"

namespace ide {

void TWindowList::WindowListBoxDblClick(vcl::TObject*) { SetModalResult(vcl::mrOk); }

namespace {

struct TWindowListRegistration {
    TWindowListRegistration() {
        using F = TWindowList;
        vcl::RegisterFormClass<F>(
            "TWindowList", "TForm",
            {VCL_PUBLISHED_FIELD(F, WindowListBox), VCL_PUBLISHED_FIELD(F, OK), VCL_PUBLISHED_FIELD(F, Cancel)},
            {VCL_PUBLISHED_METHOD(F, WindowListBoxDblClick)});
    }
} windowListRegistration;

} // namespace

} // namespace ide
