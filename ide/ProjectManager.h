// The Project Manager, laid out by ProjectManager.dfm: the project's units; a double click opens
// one in the code editor. Implementations in ProjectManager.cpp.
#pragma once

#include "ide/IdeForm.h"

#include "vcl/ListCtrls.h"

#include <string>
#include <vector>

namespace ide {

class TProjectManager : public TIdeForm {
public:
    using TIdeForm::TIdeForm;

    void UnitListDblClick(vcl::TObject* Sender);
    void ShowUnits();

    vcl::TListBox* UnitList = nullptr;

private:
    std::vector<std::string> FFiles;
};

} // namespace ide
