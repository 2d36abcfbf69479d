// The spell dialog layout with the word in an entry box, laid out by its form file MSSpellDlg.dfm.
// Implementations in MSSpellDlg.cpp.
#pragma once

#include "spellengine/AbsSpellDialog.h"

namespace spellengine {

// The word-processor layout of the other kind: the word in an entry box, two columns of buttons.
class TMSSpellDlg : public TAbsSpellDialog {
public:
    explicit TMSSpellDlg(vcl::TComponent* AOwner);

    void SetStatusText(const std::string& S) override;
    void SetBadWord(const std::string& S) override;
    void ApplyLabelLanguage() override;
    void SetAccentIcons(TAccentSet Value) override;

    vcl::TLabel* lblFound = nullptr;
    TEnterEdit* edtCurWord = nullptr;
    vcl::TLabel* lblReplace = nullptr;
    vcl::TLabel* lblSuggestions = nullptr;
    vcl::TPanel* pnlIcons = nullptr;
    vcl::TButton* btnReplaceAll = nullptr;
    vcl::TButton* btnAdd = nullptr;
    vcl::TButton* btnSuggest = nullptr;
    vcl::TButton* btnClose = nullptr;
    vcl::TButton* btnAutoCorrect = nullptr;
    vcl::TButton* btnOptions = nullptr;
    vcl::TButton* btnUndo = nullptr;
    vcl::TButton* btnHelp = nullptr;
};

} // namespace spellengine
