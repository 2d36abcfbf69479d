// The path-order window: its layout is its form file; here is what it does.
#include "libconfig/Vororder.h"

#include "vcl/Streaming.h"

namespace libconfig {

using namespace vcl;

// Laid out by its form file, Vororder.dfm.
TfrmPathOrder::TfrmPathOrder(TComponent* AOwner) : TForm(AOwner) {}

void TfrmPathOrder::FormCreate(TObject*) {
    lbSearchPath->SetItemIndex(0);
    // The caller fills the list after creation; once the window runs its messages the first
    // entry is chosen.
    win::PostMessage(lbSearchPath->Handle(), win::LB_SETCURSEL, 0, 0);
}

void TfrmPathOrder::btnUpClick(TObject*) { MoveItem(-1); }
void TfrmPathOrder::btnDownClick(TObject*) { MoveItem(+1); }

void TfrmPathOrder::MoveItem(int Direction) {
    int at = lbSearchPath->ItemIndex();
    int count = lbSearchPath->Items()->Count();
    int to = at + Direction;
    if (at < 0 || to < 0 || to >= count) return;
    rtl::TStrings* items = lbSearchPath->Items();
    std::string moved = items->Get(at);
    items->Put(at, items->Get(to));
    items->Put(to, moved);
    lbSearchPath->SetItemIndex(to);
    if (lbSearchPath->CanFocus()) lbSearchPath->SetFocus();
}

namespace {

struct TPathOrderRegistration {
    TPathOrderRegistration() {
        using F = TfrmPathOrder;
        RegisterFormClass<F>("TfrmPathOrder", "TForm",
                             {
                                 VCL_PUBLISHED_FIELD(F, GroupBox1),
                                 VCL_PUBLISHED_FIELD(F, lbSearchPath),
                                 VCL_PUBLISHED_FIELD(F, btnUp),
                                 VCL_PUBLISHED_FIELD(F, btnDown),
                                 VCL_PUBLISHED_FIELD(F, btnOk),
                                 VCL_PUBLISHED_FIELD(F, btnCancel),
                             },
                             {
                                 VCL_PUBLISHED_METHOD(F, FormCreate),
                                 VCL_PUBLISHED_METHOD(F, btnUpClick),
                                 VCL_PUBLISHED_METHOD(F, btnDownClick),
                             });
    }
} registration;

} // namespace

} // namespace libconfig
