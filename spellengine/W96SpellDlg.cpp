// What the strip layout does; its controls come from its form file (W96SpellDlg.dfm).
#include "spellengine/W96SpellDlg.h"

#include "spellengine/Dictionary.h"
#include "spellengine/Suggestions.h"
#include "vcl/StoredControls.h"

#include <array>

namespace spellengine {

using namespace vcl;

namespace {

// The layout's captions, one row per language.
constexpr std::array<std::array<const char*, 9>, 1> kW96Captions = {{
    {"Spell Check", "Word Found:", "Word in Question:", "&Replace", "Replace All", "&Add", "Skip &Once", "Skip &Always",
     "&Done"},
}};

} // namespace

TW96SpellDlg::TW96SpellDlg(TComponent* AOwner) : TAbsSpellDialog(AOwner) {}

// Status text goes to lblFound, the same label edtWordExit titles with the known or unknown
// caption.
void TW96SpellDlg::SetStatusText(const std::string& S) { lblFound->SetCaption(S); }
// This layout has no separate bad-word label, so the word is ignored.
void TW96SpellDlg::SetBadWord(const std::string&) {}

void TW96SpellDlg::ApplyLabelLanguage() {
    TAbsSpellDialog::ApplyLabelLanguage();
    // The row is picked by LabelLanguage(), and kW96Captions has one row, so only 0 indexes within
    // it. Caption 2 is not placed here; edtWordExit shows it for an unknown word.
    const auto& t = kW96Captions[std::size_t(LabelLanguage())];
    lblSpellChk->SetCaption(t[0]);
    lblFound->SetCaption(t[1]);
    btnReplace->SetCaption(t[3]);
    btnReplaceAll->SetCaption(t[4]);
    btnAdd->SetCaption(t[5]);
    btnSkip->SetCaption(t[6]);
    btnSkipAll->SetCaption(t[7]);
    btnClose->SetCaption(t[8]);
}

void TW96SpellDlg::SetAccentIcons(TAccentSet Value) {
    // The list height is reset to 48 first, so repeated calls lay out the same. When the panel
    // stays hidden its height goes to the list, e.g. 48 + 32 = 80 for a 32-pixel panel.
    lstSuggest->SetHeight(48);
    pnlIcons->SetVisible(false);
    if (Value & acSpanish)
        pnlIcons->SetVisible(true);
    else
        lstSuggest->SetHeight(48 + pnlIcons->Height());
}

void TW96SpellDlg::edtWordExit(TObject*) {
    // When focus leaves the edit for a bit button such as Replace, caption and focus are left
    // alone so the click goes through.
    if (dynamic_cast<TBitBtn*>(ActiveControl())) return;
    if (!ActiveDictionary()) return;
    const auto& t = kW96Captions[std::size_t(LabelLanguage())];
    // The box holds ANSI text and the dictionary OEM, so the word is converted before lookup.
    if (ActiveDictionary()->IsKnownWord(AnsiToOemWord(edtWord->Text()))) {
        lblFound->SetCaption(t[1]);
        // A known word moves focus to Replace, ready to apply it.
        if (btnReplace->CanFocus()) SetActiveControl(btnReplace);
    } else {
        lblFound->SetCaption(t[2]);
    }
}

// --- Registration for stored forms -----------------------------------------------------------

namespace {

struct TW96SpellDlgRegistration {
    TW96SpellDlgRegistration() {
        using N = TW96SpellDlg;
        // Registers the class under its name and its base, so the fields and the edtWordExit
        // handler named in the stored form can be bound by name when it loads.
        RegisterFormClass<N>("TW96SpellDlg", "TAbsSpellDialog",
                             {
                                 VCL_PUBLISHED_FIELD(N, pnlMain),
                                 VCL_PUBLISHED_FIELD(N, btnSuggest),
                                 VCL_PUBLISHED_FIELD(N, pnlTitle),
                                 VCL_PUBLISHED_FIELD(N, lblSpellChk),
                                 VCL_PUBLISHED_FIELD(N, lblFound),
                                 VCL_PUBLISHED_FIELD(N, pnlIcons),
                                 VCL_PUBLISHED_FIELD(N, pnlButtons),
                                 VCL_PUBLISHED_FIELD(N, btnReplaceAll),
                                 VCL_PUBLISHED_FIELD(N, btnAdd),
                                 VCL_PUBLISHED_FIELD(N, btnClose),
                             },
                             {VCL_PUBLISHED_METHOD(N, edtWordExit)});
    }
} registration;

} // namespace

} // namespace spellengine
