// The product's spell dialog: its layout is its form file (QuilloDialog.dfm), inherited from the
// spell dialog family's; here is what it does.
#include "spellexpert/QuilloDialog.h"

#include "vcl/Streaming.h"
#include "win/Windows.h"

#include <algorithm>
#include <initializer_list>

namespace spellexpert {

using namespace vcl;
using namespace spellengine;

// Out of line, so that a module making the window links its registration too.
TQuilloDlg::TQuilloDlg(TComponent* AOwner) : TAbsSpellDialog(AOwner) {}

void TQuilloDlg::AfterConstruction() {
    TAbsSpellDialog::AfterConstruction();
    if (IsDesigning()) return;
    SetTrackingLimits(197, 380, 197, win::GetSystemMetrics(win::SM_CYSCREEN));
    FormResize(this);
}

void TQuilloDlg::SetStatusText(const std::string& S) {
    lblFound->SetCaption(S);
    FormResize(this);
}
void TQuilloDlg::SetBadWord(const std::string& S) { edtCurWord->SetText(S); }

void TQuilloDlg::FormResize(TObject*) {
    const int w = ClientWidth();
    lstSuggest->SetLeft(w - lstSuggest->Width() - 2);
    // The two fields keep their design width, less what would cover the end of a label before them.
    const int fieldWidth = 120;
    const int labels = std::max(lblFound->Left() + lblFound->Width(), lblChange->Left() + lblChange->Width()) + 2;
    const int left = std::max(w - 2 - fieldWidth, std::min(labels, w - 2 - 40));
    for (TControl* c : std::initializer_list<TControl*>{edtCurWord, edtWord})
        c->SetBounds(left, c->Top(), w - 2 - left, c->Height());
    Image1->SetLeft(w / 2 - Image1->Width() / 2);
    for (TButton* b : std::initializer_list<TButton*>{btnSuggest, btnReplace, btnSkip, btnHelp})
        b->SetBounds(1, b->Top(), w / 2 - 1, b->Height());
    for (TButton* b : std::initializer_list<TButton*>{btnAdd, btnReplaceAll, btnSkipAll, btnClose}) {
        b->SetWidth(w / 2 - 1);
        b->SetLeft(w - b->Width() - 1);
    }
}

void TQuilloDlg::FormShow(TObject* Sender) {
    FormResize(Sender);
    SetVisible(true);
}

void TQuilloDlg::edtWordChange(TObject*) { SetVisible(true); }

namespace {

struct TQuilloDlgRegistration {
    TQuilloDlgRegistration() {
        using F = TQuilloDlg;
        RegisterFormClass<F>("TQuilloDlg", "TAbsSpellDialog",
                             {
                                 VCL_PUBLISHED_FIELD(F, Image1),
                                 VCL_PUBLISHED_FIELD(F, lblFound),
                                 VCL_PUBLISHED_FIELD(F, edtCurWord),
                                 VCL_PUBLISHED_FIELD(F, lblChange),
                                 VCL_PUBLISHED_FIELD(F, btnSuggest),
                                 VCL_PUBLISHED_FIELD(F, btnAdd),
                                 VCL_PUBLISHED_FIELD(F, btnReplaceAll),
                                 VCL_PUBLISHED_FIELD(F, btnHelp),
                                 VCL_PUBLISHED_FIELD(F, btnClose),
                             },
                             {
                                 VCL_PUBLISHED_METHOD(F, FormResize),
                                 VCL_PUBLISHED_METHOD(F, FormShow),
                                 VCL_PUBLISHED_METHOD(F, edtWordChange),
                             });
    }
} registration;

} // namespace

} // namespace spellexpert
