// What the word-processor layout does; its controls come from its form file (WPSpellDlg.dfm).
#include "spellengine/WPSpellDlg.h"

#include "vcl/StoredControls.h"

#include <array>

namespace spellengine {

using namespace vcl;

namespace {

// The layout's captions, one row per language.
constexpr std::array<std::array<const char*, 10>, 1> kWPCaptions = {{
    {"Found", "Not Found", "Replace &With", "Sugg&estions", "&Replace", "&Add", "Skip &Once", "Skip &Always",
     "&Suggest", "Close"},
}};

} // namespace

TWPSpellDlg::TWPSpellDlg(TComponent* AOwner) : TAbsSpellDialog(AOwner) {}

void TWPSpellDlg::SetStatusText(const std::string& S) { lblFound->SetCaption(S); }
void TWPSpellDlg::SetBadWord(const std::string& S) { lblNotFound->SetCaption(S); }

void TWPSpellDlg::ApplyLabelLanguage() {
    TAbsSpellDialog::ApplyLabelLanguage();
    const auto& t = kWPCaptions[std::size_t(LabelLanguage())];
    lblFound->SetCaption(t[0]);
    lblReplace->SetCaption(t[2]);
    lblSuggestions->SetCaption(t[3]);
    btnReplace->SetCaption(t[4]);
    btnAdd->SetCaption(t[5]);
    btnSkip->SetCaption(t[6]);
    btnSkipAll->SetCaption(t[7]);
    btnSuggest->SetCaption(t[8]);
    btnClose->SetCaption(t[9]);
}

// Without accents the list starts just below the panel's top; with them it and its label move
// down by the panel's height. Both come from the places without the panel, so setting it twice
// lays out the same.
void TWPSpellDlg::SetAccentIcons(TAccentSet Value) {
    PlaceUnderAccents(pnlIcons, lstSuggest, lblSuggestions, 161, Value);
}

// --- Registration for stored forms -----------------------------------------------------------

namespace {

struct TWPSpellDlgRegistration {
    TWPSpellDlgRegistration() {
        using W = TWPSpellDlg;
        RegisterFormClass<W>("TWPSpellDlg", "TAbsSpellDialog",
                             {
                                 VCL_PUBLISHED_FIELD(W, lblFound),
                                 VCL_PUBLISHED_FIELD(W, lblNotFound),
                                 VCL_PUBLISHED_FIELD(W, lblReplace),
                                 VCL_PUBLISHED_FIELD(W, lblSuggestions),
                                 VCL_PUBLISHED_FIELD(W, pnlIcons),
                                 VCL_PUBLISHED_FIELD(W, btnAdd),
                                 VCL_PUBLISHED_FIELD(W, btnSuggest),
                                 VCL_PUBLISHED_FIELD(W, btnClose),
                             },
                             {});
    }
} registration;

} // namespace

} // namespace spellengine
