// What the entry-box layout does; its controls come from its form file (MSSpellDlg.dfm).
#include "spellengine/MSSpellDlg.h"

#include "vcl/StoredControls.h"

#include <array>

namespace spellengine {

using namespace vcl;

namespace {

// The layout's captions, one row per language.
constexpr std::array<std::array<const char*, 15>, 1> kMSCaptions = {{
    {"In Dictionary:", "Not in Dictionary:", "Change &To:", "Suggestio&ns:", "&Change", "C&hange All", "&Add",
     "&Ignore", "I&gnore All", "&Suggest", "Cancel", "AutoCorrect", "&Options", "&Undo Last", "Help"},
}};

} // namespace

TMSSpellDlg::TMSSpellDlg(TComponent* AOwner) : TAbsSpellDialog(AOwner) {}

void TMSSpellDlg::SetStatusText(const std::string& S) { lblFound->SetCaption(S); }
void TMSSpellDlg::SetBadWord(const std::string& S) { edtCurWord->SetText(S); }

void TMSSpellDlg::ApplyLabelLanguage() {
    TAbsSpellDialog::ApplyLabelLanguage();
    const auto& t = kMSCaptions[std::size_t(LabelLanguage())];
    lblFound->SetCaption(t[0]);
    TControl* const controls[] = {lblReplace, lblSuggestions, btnReplace,     btnReplaceAll, btnAdd,
                                  btnSkip,    btnSkipAll,     btnSuggest,     btnClose,      btnAutoCorrect,
                                  btnOptions, btnUndo,        btnHelp};
    for (std::size_t i = 0; i < std::size(controls); ++i) controls[i]->SetCaption(t[i + 2]);
}

void TMSSpellDlg::SetAccentIcons(TAccentSet Value) {
    PlaceUnderAccents(pnlIcons, lstSuggest, lblSuggestions, 137, Value);
}

// --- Registration for stored forms -----------------------------------------------------------

namespace {

struct TMSSpellDlgRegistration {
    TMSSpellDlgRegistration() {
        using M = TMSSpellDlg;
        RegisterFormClass<M>("TMSSpellDlg", "TAbsSpellDialog",
                             {
                                 PublishedField("lblFound", &M::lblFound),
                                 PublishedField("edtCurWord", &M::edtCurWord),
                                 PublishedField("lblReplace", &M::lblReplace),
                                 PublishedField("lblSuggestions", &M::lblSuggestions),
                                 PublishedField("pnlIcons", &M::pnlIcons),
                                 PublishedField("btnReplaceAll", &M::btnReplaceAll),
                                 PublishedField("btnAdd", &M::btnAdd),
                                 PublishedField("btnSuggest", &M::btnSuggest),
                                 PublishedField("btnClose", &M::btnClose),
                                 PublishedField("btnAutoCorrect", &M::btnAutoCorrect),
                                 PublishedField("btnOptions", &M::btnOptions),
                                 PublishedField("btnUndo", &M::btnUndo),
                                 PublishedField("btnHelp", &M::btnHelp),
                             },
                             {});
    }
} registration;

} // namespace

} // namespace spellengine
