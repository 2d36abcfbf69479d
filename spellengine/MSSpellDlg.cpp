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

// The status shares lblFound with the first caption ApplyLabelLanguage sets, so a status set
// before that call is overwritten.
void TMSSpellDlg::SetStatusText(const std::string& S) { lblFound->SetCaption(S); }
// The unknown word goes into the edtCurWord box, not a label.
void TMSSpellDlg::SetBadWord(const std::string& S) { edtCurWord->SetText(S); }

void TMSSpellDlg::ApplyLabelLanguage() {
    TAbsSpellDialog::ApplyLabelLanguage();
    // The row is chosen by LabelLanguage's number; the table has one row, so only lgEnglish, which
    // is 0, is in range.
    const auto& t = kMSCaptions[std::size_t(LabelLanguage())];
    lblFound->SetCaption(t[0]);
    // The order must match the row: control i gets caption i + 2, so lblReplace gets "Change &To:"
    // and btnHelp gets "Help". No control gets "Not in Dictionary:".
    TControl* const controls[] = {lblReplace, lblSuggestions, btnReplace, btnReplaceAll, btnAdd,
                                  btnSkip,    btnSkipAll,     btnSuggest, btnClose,      btnAutoCorrect,
                                  btnOptions, btnUndo,        btnHelp};
    for (std::size_t i = 0; i < std::size(controls); ++i) controls[i]->SetCaption(t[i + 2]);
}

void TMSSpellDlg::SetAccentIcons(TAccentSet Value) {
    // 137 is the list height that PlaceUnderAccents shrinks by the panel's height when accents are
    // shown.
    PlaceUnderAccents(pnlIcons, lstSuggest, lblSuggestions, 137, Value);
}

// --- Registration for stored forms -----------------------------------------------------------

namespace {

// Because this is a namespace-scope object, the registration runs during static initialization.
struct TMSSpellDlgRegistration {
    TMSSpellDlgRegistration() {
        using M = TMSSpellDlg;
        // Lists this layout's own fields under the parent's class name, so the inherited form file
        // can bind them; TAbsSpellDialog's fields are not listed.
        RegisterFormClass<M>("TMSSpellDlg", "TAbsSpellDialog",
                             {
                                 VCL_PUBLISHED_FIELD(M, lblFound),
                                 VCL_PUBLISHED_FIELD(M, edtCurWord),
                                 VCL_PUBLISHED_FIELD(M, lblReplace),
                                 VCL_PUBLISHED_FIELD(M, lblSuggestions),
                                 VCL_PUBLISHED_FIELD(M, pnlIcons),
                                 VCL_PUBLISHED_FIELD(M, btnReplaceAll),
                                 VCL_PUBLISHED_FIELD(M, btnAdd),
                                 VCL_PUBLISHED_FIELD(M, btnSuggest),
                                 VCL_PUBLISHED_FIELD(M, btnClose),
                                 VCL_PUBLISHED_FIELD(M, btnAutoCorrect),
                                 VCL_PUBLISHED_FIELD(M, btnOptions),
                                 VCL_PUBLISHED_FIELD(M, btnUndo),
                                 VCL_PUBLISHED_FIELD(M, btnHelp),
                             },
                             {});
    }
} registration;

} // namespace

} // namespace spellengine
