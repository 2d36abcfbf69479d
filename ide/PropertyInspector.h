// The Object Inspector, laid out by PropertyInspector.dfm: its two tabs over an empty property
// list. Implementations in PropertyInspector.cpp.
#pragma once

#include "ide/IdeForm.h"

namespace ide {

class TPropertyInspector : public TIdeForm {
public:
    using TIdeForm::TIdeForm;

protected:
    void Paint() override;
};

} // namespace ide
