/*
 * Builds the IDE's main window as a screen-wide strip 96 pixels high whose VCL menu mirrors the
 * IDE's own menu tree. FormCreate sizes the form, then BuildMenu empties the VCL menu and copies
 * the tree recursively. Each leaf's click is routed back through the IDE's menu, so the IDE's
 * item, not the copy, handles it. A static registration makes the form class known to streaming.
 */
#include "ide/AppBuilder.h"

#include "ide/Ide.h"

#include "vcl/Streaming.h"

namespace ide {

void TAppBuilder::FormCreate(vcl::TObject*) {
    SetBounds(0, 0, win::GetSystemMetrics(win::SM_CXSCREEN), 96);
    BuildMenu();
    SetMenu(MainMenu);
}

void TAppBuilder::BuildMenu() {
    vcl::TMenuItem* root = MainMenu->Items();
    while (root->Count() > 0) delete root->Items(root->Count() - 1);
    AddItems(root, FIde.Menu().Root());
}

void TAppBuilder::AddItems(vcl::TMenuItem* to, ide::TMenuItem& from) {
    for (int i = 0; i < from.Count(); ++i) {
        ide::TMenuItem* source = from.Items(i);
        auto* item = new vcl::TMenuItem(this);
        item->SetCaption(source->Caption);
        item->SetHint(source->Hint);
        item->SetShortCut(vcl::TShortCut(source->ShortCut));
        item->SetEnabled((source->Flags & host::mfEnabled) != 0);
        item->SetVisible((source->Flags & host::mfVisible) != 0);
        to->Add(item);
        if (source->Count()) {
            AddItems(item, *source);
        } else {
            TIde* ide = &FIde;
            item->OnClick = [ide, source](vcl::TObject*) { ide->Menu().Click(source); };
        }
    }
}

namespace {

struct TAppBuilderRegistration {
    TAppBuilderRegistration() {
        using F = TAppBuilder;
        vcl::RegisterFormClass<F>("TAppBuilder", "TForm", {VCL_PUBLISHED_FIELD(F, MainMenu)},
                                  {VCL_PUBLISHED_METHOD(TIdeForm, FormKeyDown), VCL_PUBLISHED_METHOD(F, FormCreate)},
                                  {}, MakeWithIde<F>);
    }
} appBuilderRegistration;

} // namespace

} // namespace ide
