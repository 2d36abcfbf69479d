// The borderless strip layout of the spell dialog, laid out by its form file W96SpellDlg.dfm.
// Implementations in W96SpellDlg.cpp.
#pragma once

#include "spellengine/AbsSpellDialog.h"

namespace spellengine {

// A borderless strip: suggestions on the left, buttons on a lowered panel at the right.
class TW96SpellDlg : public TAbsSpellDialog {
public:
    explicit TW96SpellDlg(vcl::TComponent* AOwner);

    void SetStatusText(const std::string& S) override;
    void SetBadWord(const std::string& S) override;
    void ApplyLabelLanguage() override;
    void SetAccentIcons(TAccentSet Value) override;
    // Tells whether the typed word is known, unless the focus went to a button.
    void edtWordExit(vcl::TObject* Sender);

    vcl::TPanel* pnlMain = nullptr;
    vcl::TSpeedButton* btnSuggest = nullptr;
    vcl::TPanel* pnlTitle = nullptr;
    vcl::TLabel* lblSpellChk = nullptr;
    vcl::TLabel* lblFound = nullptr;
    vcl::TPanel* pnlIcons = nullptr;
    vcl::TPanel* pnlButtons = nullptr;
    vcl::TBitBtn* btnReplaceAll = nullptr;
    vcl::TBitBtn* btnAdd = nullptr;
    vcl::TBitBtn* btnClose = nullptr;
};

} // namespace spellengine
