// The word-processor layout of the spell dialog, laid out by its form file WPSpellDlg.dfm.
// Implementations in WPSpellDlg.cpp.
#pragma once

#include "spellengine/AbsSpellDialog.h"

namespace spellengine {

// The word-processor layout: a column of labels, the replacement box and suggestions, and a
// column of bitmap buttons.
class TWPSpellDlg : public TAbsSpellDialog {
public:
    explicit TWPSpellDlg(vcl::TComponent* AOwner);

    void SetStatusText(const std::string& S) override;
    void SetBadWord(const std::string& S) override;
    void ApplyLabelLanguage() override;
    void SetAccentIcons(TAccentSet Value) override;

    vcl::TLabel* lblFound = nullptr;
    vcl::TLabel* lblNotFound = nullptr;
    vcl::TLabel* lblReplace = nullptr;
    vcl::TLabel* lblSuggestions = nullptr;
    vcl::TPanel* pnlIcons = nullptr;
    vcl::TBitBtn* btnAdd = nullptr;
    vcl::TBitBtn* btnSuggest = nullptr;
    vcl::TBitBtn* btnClose = nullptr;
};

} // namespace spellengine
