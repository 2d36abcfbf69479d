// The about window: laid out by its form file (Vorabout.dfm); the texts are set when it is made.
#include "libconfig/Vorabout.h"

#include "vcl/Streaming.h"

namespace libconfig {

using namespace vcl;

// Out of line, so that a module making the window links its registration too.
TfrmAbout::TfrmAbout(TComponent* AOwner) : TForm(AOwner) {}

void TfrmAbout::FormCreate(TObject*) {
    lblVersion->SetCaption("Version 1.1");
    lblFreeware->SetCaption("");
}

namespace {

struct TAboutRegistration {
    TAboutRegistration() {
        using F = TfrmAbout;
        RegisterFormClass<F>("TfrmAbout", "TForm",
                             {
                                 VCL_PUBLISHED_FIELD(F, Panel1),
                                 VCL_PUBLISHED_FIELD(F, LuLabel1),
                                 VCL_PUBLISHED_FIELD(F, lblVersion),
                                 VCL_PUBLISHED_FIELD(F, lblFreeware),
                                 VCL_PUBLISHED_FIELD(F, Image1),
                                 VCL_PUBLISHED_FIELD(F, OKButton),
                             },
                             {VCL_PUBLISHED_METHOD(F, FormCreate)});
    }
} registration;

} // namespace

} // namespace libconfig
