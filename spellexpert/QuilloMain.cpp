#include "spellexpert/QuilloMain.h"

#include "spellexpert/IDESpeller.h"
#include "spellexpert/QuilloOptions.h"
#include "spellexpert/Settings.h"
#include "pascal/SyntaxColour.h"

#include "rtl/Modules.h"
#include "rtl/Paths.h"
#include "rtl/ScopeGuards.h"
#include "vcl/Streaming.h"

namespace spellexpert {

using namespace vcl;

host::TIToolServices* ToolServices = nullptr;

namespace {

TMainForm* TheMainForm = nullptr;

} // namespace

// Laid out by its form file, QuilloMain.dfm.
TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner) {}

void TMainForm::AfterConstruction() {
    TForm::AfterConstruction();
    // A dialog frame gets no first size of its own: its resize rule runs once it is made.
    if (!IsDesigning()) FormResize(this);
}

TMainForm::~TMainForm() {
    if (TheMainForm == this) TheMainForm = nullptr;
}

void TMainForm::FormCreate(TObject*) { FCheck.ClearNames(); }

void TMainForm::FormShow(TObject*) {
    FSpeller.reset(Make<TIDESpeller>(nullptr));
    // Made anew each showing, so the settings file is read again.
    FOptions.reset(Make<TfrmOptions>(nullptr));
    FCheck.SetWindows(FSpeller.get(), OpenDialog1);
}

void TMainForm::FormClose(TObject*, TCloseAction&) { FreeShowingWindows(); }

void TMainForm::FreeShowingWindows() {
    FCheck.SetWindows(nullptr, nullptr);
    FOptions.reset();
    FSpeller.reset();
}

void TMainForm::FormResize(TObject*) {
    Canvas()->Font()->Assign(Font());
    int width = Canvas()->TextWidth(cbProject->Caption()) + 20;
    cbProject->SetWidth(width);
    cbProject->SetLeft(btnCheckStrings->Left() + btnCheckStrings->Width() - width);
}

void TMainForm::btnCheckStringsClick(TObject*) { Run(TMyBuffer::fmStrings); }

void TMainForm::btnCheckCommentsClick(TObject*) { Run(TMyBuffer::fmComments); }

void TMainForm::Run(TMyBuffer::TFilterMode Mode) {
    if (!FCheck.PrepareIDE()) return; // the button's modal result 1 closes the window
    Hide();
    // The selected word is drawn in the style of the text around it.
    pascal::AttributeRecord('h').Style = pascal::FindAttribute(Mode == TMyBuffer::fmStrings ? 's' : 'c').Style;
    // Whatever ends the walk, the dictionary is closed, the windows are hidden and the IDE gets
    // its project and file back before an error is reported.
    rtl::TScopeExit ended([this] {
        FCheck.EndRun();
        FCheck.RestoreIDE();
        SetModalResult(mrCancel);
    });
    if (FCheck.PlaceWindows()) FCheck.CheckFiles(Mode, cbProject->Checked());
}

void TMainForm::WriteSettings() {
    FCheck.ReadIDENames();
    spellexpert::WriteSettings(FCheck.ProjectFile(), FCheck.CurrentFile());
}

void TMainForm::btnOptionsClick(TObject*) {
    if (FOptions && FOptions->ShowModal() == mrOk) WriteSettings();
}

void TMainForm::btnCancelClick(TObject*) { Close(); }

void TMainForm::btnHtlpClick(TObject*) { Application->HelpContext(MainHelpContext); }

int QuilloCheck(host::TIToolServices* Services) {
    if (!TheMainForm) {
        ToolServices = Services;
        if (ToolServices) Application->SetHandle(reinterpret_cast<win::HWND>(ToolServices->GetParentHandle()));
        Application->SetHelpFile(rtl::ExtractFilePath(rtl::GetModuleFileName()) + "QUILLO.HLP");
        // Owned by the library's application, so it goes when the library is unloaded.
        TheMainForm = Make<TMainForm>(Application);
    }
    rtl::TScopeExit release([] {
        // Not left for the library's unloading, when the window system's state may be gone.
        TheMainForm->FreeShowingWindows();
    });
    const int result = TheMainForm->ShowModal();
    release.Dismiss();
    return result;
}

void DoneQuillo() {
    delete TheMainForm;
    TheMainForm = nullptr;
    ToolServices = nullptr;
}

TMainForm* MainForm() { return TheMainForm; }

namespace {

struct TMainFormRegistration {
    TMainFormRegistration() {
        using F = TMainForm;
        RegisterFormClass<F>("TMainForm", "TForm",
                             {
                                 VCL_PUBLISHED_FIELD(F, pnlMain),
                                 VCL_PUBLISHED_FIELD(F, Image1),
                                 VCL_PUBLISHED_FIELD(F, btnCheckStrings),
                                 VCL_PUBLISHED_FIELD(F, btnCheckComments),
                                 VCL_PUBLISHED_FIELD(F, cbProject),
                                 VCL_PUBLISHED_FIELD(F, pnlButtons),
                                 VCL_PUBLISHED_FIELD(F, btnOptions),
                                 VCL_PUBLISHED_FIELD(F, btnCancel),
                                 VCL_PUBLISHED_FIELD(F, btnHtlp),
                                 VCL_PUBLISHED_FIELD(F, OpenDialog1),
                             },
                             {
                                 VCL_PUBLISHED_METHOD(F, FormCreate),
                                 VCL_PUBLISHED_METHOD(F, FormShow),
                                 VCL_PUBLISHED_METHOD(F, FormClose),
                                 VCL_PUBLISHED_METHOD(F, FormResize),
                                 VCL_PUBLISHED_METHOD(F, btnCheckStringsClick),
                                 VCL_PUBLISHED_METHOD(F, btnCheckCommentsClick),
                                 VCL_PUBLISHED_METHOD(F, btnOptionsClick),
                                 VCL_PUBLISHED_METHOD(F, btnCancelClick),
                                 VCL_PUBLISHED_METHOD(F, btnHtlpClick),
                             });
    }
} registration;

} // namespace

} // namespace spellexpert
