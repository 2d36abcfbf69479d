// The IDE's main window, laid out by AppBuilder.dfm: it spans the top of the screen, and its menu
// bar shows the core's menu tree. Implementations in AppBuilder.cpp.
#pragma once

#include "ide/IdeForm.h"

#include "vcl/Menus.h"

namespace ide {

class TMenuItem;

// Each change of the core's tree makes the bar's items again, and choosing one clicks the core's
// item.
class TAppBuilder : public TIdeForm {
public:
    using TIdeForm::TIdeForm;

    // The bar shows the core's menu, which has no items until the core's tree is there; the
    // window spans the screen.
    void FormCreate(vcl::TObject* Sender);
    void BuildMenu();

    vcl::TMainMenu* MainMenu = nullptr;

private:
    void AddItems(vcl::TMenuItem* to, ide::TMenuItem& from);
};

} // namespace ide
