// The spell dialogs' base form: the operations shared over the layouts' controls, and the edit
// box and list box every layout uses; the controls come from the layouts' form files.
#include "spellengine/AbsSpellDialog.h"

#include "spellengine/Dictionary.h"
#include "spellengine/Suggestions.h"
#include "spellengine/WordBuffers.h"
#include "vcl/StoredControls.h"

#include <array>

namespace spellengine {

using namespace vcl;

namespace {

// The form's caption, one per language.
constexpr std::array<const char*, 1> kFormCaptions = {"Spell Checker"};

// Shows the hourglass until it goes out of scope.
class THourGlass {
public:
    // Saves the cursor the screen shows now, so the destructor can put back exactly that one, not
    // a fixed default.
    THourGlass() : FSaved(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
    ~THourGlass() { Screen->SetCursor(FSaved); }
    // Copying is deleted so that a single destructor restores the cursor; two copies would each
    // restore the same saved value.
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;

private:
    TCursor FSaved;
};

} // namespace

// --- TNewListBox, TEnterEdit ------------------------------------------------------------------

void TNewListBox::Change() {
    // OnChange fires only when a handler is assigned, so a list box loaded without one stays
    // silent.
    if (OnChange) OnChange(this);
}

void TNewListBox::Click() {
    TListBox::Click();
    // ItemIndex is -1 when no row is selected, so a click on empty space under the rows raises no
    // Change.
    if (ItemIndex() != -1) Change();
}

void TEnterEdit::KeyDown(unsigned& Key, TShiftState Shift) {
    // Records the key as typed only when neither Alt nor Ctrl is held; Ctrl+A, for example, leaves
    // FTypedKey at 0.
    FTypedKey = Shift & (ssAlt | ssCtrl) ? 0 : Key;
    // Ctrl+Up upper-cases the whole word; Ctrl+Down upper-cases the first letter and lower-cases
    // the rest, so "hELLO" becomes "Hello".
    if ((Shift & ssCtrl) && (Key == win::VK_UP || Key == win::VK_DOWN)) {
        std::string text = Text();
        for (std::size_t i = 0; i < text.size(); ++i) {
            char& c = text[i];
            if (Key == win::VK_UP || i == 0) {
                // ASCII letters differ by 32 between cases, as 'a' (97) and 'A' (65).
                if (c >= 'a' && c <= 'z') c = char(c - 32);
            } else if (c >= 'A' && c <= 'Z') {
                c = char(c + 32);
            }
        }
        SetText(text);
        // The key is consumed and the return skips TEdit::KeyDown, so the base edit never handles
        // this Ctrl+arrow press.
        Key = 0;
        return;
    }
    TEdit::KeyDown(Key, Shift);
}

void TEnterEdit::KeyUp(unsigned& Key, TShiftState Shift) {
    // Key is kept before the base call because that call takes it by reference and may change it.
    const unsigned released = Key;
    // FTypedKey is cleared only after the base key-up has run, so any key-up handler it triggers
    // still sees the key as typed.
    TEdit::KeyUp(Key, Shift);
    if (released == FTypedKey) FTypedKey = 0;
}

void TEnterEdit::KeyPress(char& Key) {
    if (Key == '\r') {
        // WM_NEXTDLGCTL with wParam 0 moves focus to the next control, so Enter acts like Tab
        // inside the dialog.
        if (TCustomForm* form = GetParentForm(this)) form->Perform(win::WM_NEXTDLGCTL, 0, 0);
        // Clearing Key keeps the edit from handling the Enter itself.
        Key = 0;
        return;
    }
    TEdit::KeyPress(Key);
}

// --- TAbsSpellDialog ------------------------------------------------------------------------------

TAbsSpellDialog::TAbsSpellDialog(TComponent* AOwner) : TForm(AOwner) {}

void TAbsSpellDialog::AfterConstruction() {
    TForm::AfterConstruction();
    // The base SetAccentIcons throws, so at run time every layout must override it; in the
    // designer the call is skipped.
    if (!IsDesigning()) SetAccentIcons(0);
}

// These base versions throw EAbstractError, and each layout supplies its own.
void TAbsSpellDialog::SetStatusText(const std::string&) { throw rtl::EAbstractError("Abstract Error"); }
void TAbsSpellDialog::SetBadWord(const std::string&) { throw rtl::EAbstractError("Abstract Error"); }
void TAbsSpellDialog::SetAccentIcons(TAccentSet) { throw rtl::EAbstractError("Abstract Error"); }

void TAbsSpellDialog::CreateParams(TCreateParams& Params) {
    TForm::CreateParams(Params);
    // When the dialog has a parent control, its window is created as owned by that control's
    // window.
    if (Parent()) Params.WndParent = Parent()->Handle();
}

void TAbsSpellDialog::SetLabelLanguage(TLanguages Value) {
    FLabelLanguage = Value;
    ApplyLabelLanguage();
}

void TAbsSpellDialog::HideGlyphs() {
    // One empty bitmap is given to every bit button whose glyph is not already empty, which clears
    // the glyphs from all such buttons the form owns.
    TBitmap none;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* button = dynamic_cast<TBitBtn*>(Components(i)))
            if (!button->Glyph()->Empty()) button->SetGlyph(&none);
}

void TAbsSpellDialog::SetReplacement(const std::string& S) {
    if (edtWord) edtWord->SetText(S);
}

// Gives an empty string when the layout has no edit box.
void TAbsSpellDialog::GetReplacement(std::string& S) { S = edtWord ? edtWord->Text() : std::string(); }

void TAbsSpellDialog::FocusReplacement() {
    // Replace is set first only as a fallback; when the edit box can take focus, it wins.
    if (btnReplace && btnReplace->CanFocus()) SetActiveControl(btnReplace);
    if (edtWord && edtWord->CanFocus()) SetActiveControl(edtWord);
}

void TAbsSpellDialog::ApplyLabelLanguage() {
    if (FLabelLanguage != TLanguages::lgEnglish) SetCaption(kFormCaptions[std::size_t(FLabelLanguage)]);
}

void TAbsSpellDialog::EnableSkip() {
    if (btnSkip) btnSkip->SetEnabled(true);
    if (btnSkipAll) btnSkipAll->SetEnabled(true);
}

void TAbsSpellDialog::DisableSkip() {
    if (btnSkip) btnSkip->SetEnabled(false);
    if (btnSkipAll) btnSkipAll->SetEnabled(false);
}

void TAbsSpellDialog::ClearSuggestions() {
    if (lstSuggest) lstSuggest->Clear();
}

void TAbsSpellDialog::ShowSuggestions() {
    {
        // The hourglass shows while suggestions are built and the messages run; it is restored at
        // the end of this block, before focus moves.
        THourGlass busy;
        // The messages run once the list is filled: the word, its suggestions and the replacement
        // are painted together, not an emptied list first and the same rows again after it.
        if (ActiveDictionary() && edtWord && lstSuggest) {
            // Only the first 255 characters of the word are passed to Suggest.
            std::string word = edtWord->Text().substr(0, 255);
            auto list = ActiveDictionary()->Suggest(word, FSuggestions);
            lstSuggest->Items()->Assign(*list);
            // The first suggestion goes into the edit box as the proposed replacement; an empty
            // list leaves the box unchanged.
            if (lstSuggest->Items()->Count() > 0) SetReplacement(lstSuggest->Items()->Strings(0));
        }
        Application->ProcessMessages();
    }
    if (btnReplace && btnReplace->CanFocus()) SetActiveControl(btnReplace);
}

// The click handlers only record a result in FResult for the caller to read.
void TAbsSpellDialog::btnReplaceClick(TObject*) { FResult = srReplace; }
void TAbsSpellDialog::btnReplaceAllClick(TObject*) { FResult = srReplaceAll; }
void TAbsSpellDialog::btnAddClick(TObject*) { FResult = srAdd; }
void TAbsSpellDialog::btnSkipClick(TObject*) { FResult = srSkip; }
void TAbsSpellDialog::btnSkipAllClick(TObject*) { FResult = srSkipAll; }
void TAbsSpellDialog::btnCloseClick(TObject*) { FResult = srClose; }
void TAbsSpellDialog::btnSuggestClick(TObject*) { ShowSuggestions(); }

void TAbsSpellDialog::TakeSelectedSuggestion() {
    // Does nothing while no row is selected, so the edit box keeps what the user typed.
    if (lstSuggest && edtWord && lstSuggest->ItemIndex() != -1)
        edtWord->SetText(lstSuggest->Items()->Strings(lstSuggest->ItemIndex()));
}

void TAbsSpellDialog::lstSuggestChange(TObject*) { TakeSelectedSuggestion(); }
void TAbsSpellDialog::lstSuggestClick(TObject*) { TakeSelectedSuggestion(); }
void TAbsSpellDialog::lstSuggestEnter(TObject*) { TakeSelectedSuggestion(); }

void TAbsSpellDialog::lstSuggestDblClick(TObject* Sender) {
    TakeSelectedSuggestion();
    // A double-click copies the row into the edit box and then records srReplace, just as a click
    // on Replace would.
    btnReplaceClick(Sender);
}

void TAbsSpellDialog::AccentClick(TObject* Sender) {
    auto* button = dynamic_cast<TSpeedButton*>(Sender);
    if (!button || !edtWord) return;
    std::string caption = button->Caption();
    // The first character of the button's caption replaces the edit box's selection, or is
    // inserted at the caret when nothing is selected.
    if (!caption.empty()) edtWord->SetSelText(caption.substr(0, 1));
}

void TAbsSpellDialog::QuickSuggest(TObject*, unsigned& Key, TShiftState Shift) {
    // Any modifier key or held mouse button cancels quick suggestions.
    if (Shift & (ssShift | ssCtrl | ssAlt | ssLeft | ssRight | ssMiddle)) return;
    // Keys above 255 are rejected before WordChars is indexed, and only word characters trigger a
    // lookup.
    if (Key > 255 || !WordChars()[Key]) return;
    if (!edtWord || !lstSuggest) return;
    // With a TEnterEdit box, only a key it recorded as typed counts, so Ctrl or Alt combinations
    // do not fill the list.
    if (auto* field = dynamic_cast<TEnterEdit*>(edtWord); field && !field->TypedKey(Key)) return;
    const std::string text = edtWord->Text();
    // Empty text clears the list rather than completing an empty prefix.
    if (text.empty()) {
        lstSuggest->Clear();
    } else if (ActiveDictionary()) {
        auto list = ActiveDictionary()->CompleteWord(text, FSuggestions);
        lstSuggest->Items()->Assign(*list);
    }
}

void TAbsSpellDialog::PlaceUnderAccents(TPanel* Icons, TNewListBox* List, TLabel* Label, int ListHeight,
                                        TAccentSet Value) {
    // For example, with Icons at Top 10 and Height 24, ListHeight 100 and Spanish set, the list
    // goes to top 35 with height 76 and the label to 38; without Spanish the icons are hidden, the
    // list sits at 11 with height 100, and the label at 14.
    const int top = Icons->Top() + 1;
    const int h = (Value & acSpanish) ? Icons->Height() : 0;
    Icons->SetVisible(h != 0);
    List->SetBounds(List->Left(), top + h, List->Width(), ListHeight - h);
    Label->SetTop(top + 3 + h);
}

// --- Registration for stored forms -----------------------------------------------------------

namespace {

struct TAbsSpellDialogRegistration {
    // Runs during static initialisation through the namespace-scope object, so these names are
    // registered before any form file is loaded.
    TAbsSpellDialogRegistration() {
        // OnChange is exposed as an event property so that form files can bind it by name.
        RegisterClass<TNewListBox>("TNewListBox", "TListBox",
                                   {EventProperty<TNewListBox>("OnChange", &TNewListBox::OnChange)});
        RegisterClass<TEnterEdit>("TEnterEdit", "TEdit");
        using A = TAbsSpellDialog;
        // These fields and handlers are published so the form-file loader can wire the layouts'
        // controls and events to them.
        RegisterFormClass<A>("TAbsSpellDialog", "TForm",
                             {
                                 VCL_PUBLISHED_FIELD(A, edtWord),
                                 VCL_PUBLISHED_FIELD(A, lstSuggest),
                                 VCL_PUBLISHED_FIELD(A, btnReplace),
                                 VCL_PUBLISHED_FIELD(A, btnSkip),
                                 VCL_PUBLISHED_FIELD(A, btnSkipAll),
                             },
                             {
                                 VCL_PUBLISHED_METHOD(A, btnReplaceClick),
                                 VCL_PUBLISHED_METHOD(A, btnReplaceAllClick),
                                 VCL_PUBLISHED_METHOD(A, btnAddClick),
                                 VCL_PUBLISHED_METHOD(A, btnSkipClick),
                                 VCL_PUBLISHED_METHOD(A, btnSkipAllClick),
                                 VCL_PUBLISHED_METHOD(A, btnCloseClick),
                                 VCL_PUBLISHED_METHOD(A, btnSuggestClick),
                                 VCL_PUBLISHED_METHOD(A, lstSuggestChange),
                                 VCL_PUBLISHED_METHOD(A, lstSuggestClick),
                                 VCL_PUBLISHED_METHOD(A, lstSuggestEnter),
                                 VCL_PUBLISHED_METHOD(A, lstSuggestDblClick),
                                 VCL_PUBLISHED_METHOD(A, AccentClick),
                                 VCL_PUBLISHED_METHOD(A, QuickSuggest),
                             });
    }
} registration;

} // namespace

} // namespace spellengine
