// "Window List", laid out by WindowList.dfm: the IDE's windows, filled when it is shown; a double
// click chooses one. Implementations in WindowList.cpp.
#pragma once

#include "vcl/Forms.h"
#include "vcl/ListCtrls.h"
#include "vcl/StdCtrls.h"

namespace ide {

class TWindowList : public vcl::TForm {
public:
    using vcl::TForm::TForm;

    void WindowListBoxDblClick(vcl::TObject* Sender);

    vcl::TListBox* WindowListBox = nullptr;
    vcl::TButton* OK = nullptr;
    vcl::TButton* Cancel = nullptr;
};

} // namespace ide
