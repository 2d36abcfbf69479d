/*
 * Paints the Object Inspector: two tab captions on the button face above a window-coloured
 * property area; a static object registers the form class.
 */
#include "ide/PropertyInspector.h"

#include "vcl/Streaming.h"

namespace ide {

void TPropertyInspector::Paint() {
    vcl::TCanvas* c = Canvas();
    c->Brush()->SetColor(vcl::clBtnFace);
    c->FillRect(ClientRect());
    c->Font()->SetColor(vcl::clWindowText);
    c->TextOut(8, 6, "Properties");
    c->TextOut(90, 6, "Events");
    c->Brush()->SetColor(vcl::clWindow);
    // The property area keeps a 2-pixel border and starts below the 24-pixel caption strip.
    c->FillRect(vcl::Rect(2, 24, ClientWidth() - 2, ClientHeight() - 2));
}

namespace {

struct TPropertyInspectorRegistration {
    TPropertyInspectorRegistration() {
        using F = TPropertyInspector;
        vcl::RegisterFormClass<F>("TPropertyInspector", "TForm", {}, {VCL_PUBLISHED_METHOD(TIdeForm, FormKeyDown)}, {},
                                  MakeWithIde<F>);
    }
} propertyInspectorRegistration;

} // namespace

} // namespace ide
