// The folder picker and its window.
#include "libconfig/Avpdlg.h"

#include "rtl/Files.h"
#include "rtl/Paths.h"
#include "vcl/Streaming.h"

#include <cctype>

namespace libconfig {

using namespace vcl;

namespace {

// std::toupper needs a value representable as unsigned char, hence the cast before it.
char Upper(char C) { return char(std::toupper(static_cast<unsigned char>(C))); }

} // namespace

// --- TdialogPath ------------------------------------------------------------------------------

// Laid out by its form file, Avpdlg.dfm.
TdialogPath::TdialogPath(TComponent* AOwner) : TForm(AOwner) {}

// The picker starts at the process's current folder; Execute may replace it afterwards.
void TdialogPath::FormCreate(TObject*) { SetPath(rtl::GetCurrentDir()); }

void TdialogPath::SetPath(const std::string& Value) {
    // An unchanged path returns at once; an empty one is stored but leaves the drive box and list
    // untouched.
    if (Value == FPath) return;
    FPath = Value;
    if (Value.empty()) return;
    // The first character is taken as the drive letter: "C:\Work" selects drive C in both
    // controls.
    dcbPathDrv->SetDrive(Value[0]);
    dlbPath->SetDrive(Value[0]);
    // A folder that has gone since it was chosen leaves the list where it stands.
    if (rtl::DirectoryExists(Value)) dlbPath->SetDirectory(Value);
}

void TdialogPath::OnDcbPathDrvChange(TObject*) {
    char drive = Upper(dcbPathDrv->Drive());
    // With FixedOnly set, choosing A or B is undone: both controls go back to the drive of the
    // current path, or to the list's own drive when the path is empty.
    if (FFixedOnly && (drive == 'A' || drive == 'B')) {
        char kept = FPath.empty() ? dlbPath->Drive() : FPath[0];
        dcbPathDrv->SetDrive(kept);
        dlbPath->SetDrive(kept);
        return;
    }
    dlbPath->SetDrive(drive);
}

// OK takes the folder shown in the list; Execute reads it back through Path after the window
// closes.
void TdialogPath::btnOkClick(TObject*) { FPath = dlbPath->Directory(); }

// --- TAvPathDialog -----------------------------------------------------------------------------

TAvPathDialog::TAvPathDialog(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
    // The font starts as the owner's when the owner is a control.
    CopyOwnerFont();
}

TAvPathDialog::~TAvPathDialog() = default;

void TAvPathDialog::CopyOwnerFont() {
    if (auto* window = dynamic_cast<TControl*>(Owner())) FFont->Assign(window->Font());
}

// Giving an explicit top or left switches the position to posDesigned.
void TAvPathDialog::SetDialogTop(int Value) {
    FDialogTop = Value;
    FPosition = TPathDialogPosition::posDesigned;
}

void TAvPathDialog::SetDialogLeft(int Value) {
    FDialogLeft = Value;
    FPosition = TPathDialogPosition::posDesigned;
}

// Choosing a position resets top and left to 0, so a place set before it is lost.
void TAvPathDialog::SetPosition(TPathDialogPosition Value) {
    FPosition = Value;
    FDialogTop = 0;
    FDialogLeft = 0;
}

void TAvPathDialog::SetFont(TFont* Value) {
    FFont->Assign(Value);
    FParentFont = false;
}

void TAvPathDialog::SetParentFont(bool Value) {
    // Turning ParentFont on copies the owner's font at once; turning it off keeps the current
    // font.
    if (Value && !FParentFont) CopyOwnerFont();
    FParentFont = Value;
}

bool TAvPathDialog::Execute() {
    // The picker is created anew for each call and freed on return by the unique_ptr.
    std::unique_ptr<TdialogPath> picker(Make<TdialogPath>(Application));
    // With ParentFont on, the owner's font is copied again, so a change since construction is
    // picked up.
    if (FParentFont) CopyOwnerFont();
    picker->Font()->Assign(FFont.get());
    picker->SetCaption(FCaption);
    picker->SetFixedOnly(FFixedOnly);
    // An empty Path leaves the picker at the folder it started with.
    if (!FPath.empty()) picker->SetPath(FPath);
    if (FPosition == TPathDialogPosition::posScreenCenter) {
        picker->SetPosition(TPosition::poScreenCenter);
    } else {
        picker->SetPosition(TPosition::poDesigned);
        // The designed position places the window at DialogLeft and DialogTop and keeps the form's
        // own size.
        picker->SetBounds(FDialogLeft, FDialogTop, picker->Width(), picker->Height());
    }
    bool ok = picker->ShowModal() == mrOk;
    // Path is copied back whatever the result; after Cancel it holds the folder the picker was
    // given or started from.
    FPath = picker->Path();
    return ok;
}

namespace {

struct TPickerRegistration {
    TPickerRegistration() {
        using F = TdialogPath;
        // Registers the form file's component and handler names, so loading Avpdlg.dfm can bind
        // them to these members.
        RegisterFormClass<F>("TdialogPath", "TForm",
                             {
                                 VCL_PUBLISHED_FIELD(F, Panel1),
                                 VCL_PUBLISHED_FIELD(F, Label1),
                                 VCL_PUBLISHED_FIELD(F, lblPath),
                                 VCL_PUBLISHED_FIELD(F, dlbPath),
                                 VCL_PUBLISHED_FIELD(F, Label2),
                                 VCL_PUBLISHED_FIELD(F, dcbPathDrv),
                                 VCL_PUBLISHED_FIELD(F, btnOk),
                                 VCL_PUBLISHED_FIELD(F, btnCancel),
                             },
                             {
                                 VCL_PUBLISHED_METHOD(F, FormCreate),
                                 VCL_PUBLISHED_METHOD(F, OnDcbPathDrvChange),
                                 VCL_PUBLISHED_METHOD(F, btnOkClick),
                             });
    }
} pickerRegistration;

struct TRegistration {
    TRegistration() {
        using D = TAvPathDialog;
        RegisterClass<D>(
            "TAvPathDialog", "",
            {
                StringProperty<D>("Caption", &D::Caption, &D::SetCaption),
                StringProperty<D>("Path", &D::Path, &D::SetPath),
                // Position is read first: setting it clears the place the two after it give.
                EnumProperty<D>("Position", &D::Position, &D::SetPosition, {"posDesigned", "posScreenCenter"})
                    .WithDefault(int(TPathDialogPosition::posScreenCenter)),
                IntegerProperty<D>("DialogTop", &D::DialogTop, &D::SetDialogTop).WithDefault(0),
                IntegerProperty<D>("DialogLeft", &D::DialogLeft, &D::SetDialogLeft).WithDefault(0),
                ClassProperty<D>("Font", &D::Font).StoredWhen([](TPersistent* O) {
                    // Font is written only when it is the dialog's own, not a copy of the owner's.
                    return !static_cast<D*>(O)->ParentFont();
                }),
                BooleanProperty<D>("ParentFont", &D::ParentFont, &D::SetParentFont).WithDefault(1),
                BooleanProperty<D>("FixedOnly", &D::FixedOnly, &D::SetFixedOnly).WithDefault(0),
            });
    }
} registration;

} // namespace

} // namespace libconfig
