/*
 * The options window: on creation it reads the settings file and shows the shared settings in its
 * check boxes and suggestion count, and its OK handler copies the controls back into those
 * settings. It does not write the file itself. The main window makes this window anew on each
 * showing and calls its own WriteSettings only when ShowModal answers mrOk.
 */
#include "spellexpert/QuilloOptions.h"

#include "spellexpert/Settings.h"
#include "vcl/Streaming.h"

namespace spellexpert {

using namespace vcl;

// Laid out by its form file, QuilloOptions.dfm.
TfrmOptions::TfrmOptions(TComponent* AOwner) : TForm(AOwner) {}

// Since a new window is made on each showing of the main window, the file is read again each time
// before the controls are filled.
void TfrmOptions::FormCreate(TObject*) {
    ReadSettings();
    const TQuilloSettings& s = Settings();
    cbOverwrite->SetChecked(s.OverWrite);
    cbBackup->SetChecked(s.Backup);
    cbSyntaxHi->SetChecked(s.SyntaxHi);
    cbAutoSuggest->SetChecked(s.AutoSuggest);
    cbShowGlyphs->SetChecked(s.ShowGlyphs);
    seSuggestions->SetValue(s.Suggestions);
}

// Changes only the settings object that Settings() refers to; nothing reaches the file unless the
// main window's ShowModal call answers mrOk and it then writes them.
void TfrmOptions::btnOkClick(TObject*) {
    TQuilloSettings& s = Settings();
    s.OverWrite = cbOverwrite->Checked();
    s.Backup = cbBackup->Checked();
    s.SyntaxHi = cbSyntaxHi->Checked();
    s.AutoSuggest = cbAutoSuggest->Checked();
    s.ShowGlyphs = cbShowGlyphs->Checked();
    s.Suggestions = seSuggestions->Value();
}

// OptionsHelpContext picks this window's topic in the help file that QuilloCheck sets on the
// application.
void TfrmOptions::btnHtlpClick(TObject*) { Application->HelpContext(OptionsHelpContext); }

namespace {

// A static object whose constructor registers the class under its name and parent, listing the
// fields and handlers its form file names.
struct TOptionsRegistration {
    TOptionsRegistration() {
        using F = TfrmOptions;
        RegisterFormClass<F>("TfrmOptions", "TForm",
                             {
                                 VCL_PUBLISHED_FIELD(F, gbQuillo),
                                 VCL_PUBLISHED_FIELD(F, imgQuillo),
                                 VCL_PUBLISHED_FIELD(F, cbOverwrite),
                                 VCL_PUBLISHED_FIELD(F, cbBackup),
                                 VCL_PUBLISHED_FIELD(F, cbSyntaxHi),
                                 VCL_PUBLISHED_FIELD(F, gbVmkSpell),
                                 VCL_PUBLISHED_FIELD(F, Bevel1),
                                 VCL_PUBLISHED_FIELD(F, imgVmkSpell),
                                 VCL_PUBLISHED_FIELD(F, cbAutoSuggest),
                                 VCL_PUBLISHED_FIELD(F, cbShowGlyphs),
                                 VCL_PUBLISHED_FIELD(F, lblSuggestions),
                                 VCL_PUBLISHED_FIELD(F, seSuggestions),
                                 VCL_PUBLISHED_FIELD(F, btnOk),
                                 VCL_PUBLISHED_FIELD(F, btnCancel),
                                 VCL_PUBLISHED_FIELD(F, btnHtlp),
                             },
                             {
                                 VCL_PUBLISHED_METHOD(F, FormCreate),
                                 VCL_PUBLISHED_METHOD(F, btnOkClick),
                                 VCL_PUBLISHED_METHOD(F, btnHtlpClick),
                             });
    }
} registration;

} // namespace

} // namespace spellexpert
