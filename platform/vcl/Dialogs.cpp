// Message boxes and the input query, built as forms with an icon, a text and buttons.
#include "vcl/Dialogs.h"

#include "vcl/DialogBuilding.h"
#include "vcl/EditCtrls.h"
#include "vcl/StdCtrls.h"

#include <algorithm>
#include <memory>

namespace vcl {

using namespace win;

namespace {

// The kinds of icon a message box can show. None draws nothing and also takes no room in
// BuildDialog's layout.
enum class TIconKind { None, Warning, Error, Information, Confirmation };

// The 32 x 32 icon of a message box, drawn with the system's colours of the kind.
class TMessageIcon : public TGraphicControl {
public:
    // The 32 x 32 size is set here; BuildDialog then places the icon at the margin.
    TMessageIcon(TComponent* AOwner, TIconKind AKind) : TGraphicControl(AOwner), FKind(AKind) {
        SetBounds(0, 0, 32, 32);
    }

protected:
    // Each kind is drawn by hand inside the 32-pixel square: Error is a red disc with a white
    // cross, Warning a yellow triangle with a black bar and dot, Information a white disc with a
    // blue mark made of three rectangles, and Confirmation a white disc with a bold blue question
    // mark.
    void Paint() override {
        TCanvas* c = Canvas();
        switch (FKind) {
        case TIconKind::Error:
            c->Pen()->SetColor(clMaroon);
            c->Brush()->SetColor(clRed);
            c->Ellipse(1, 1, 31, 31);
            c->Pen()->SetColor(clWhite);
            c->Pen()->SetWidth(3);
            c->MoveTo(10, 10);
            c->LineTo(22, 22);
            c->MoveTo(22, 10);
            c->LineTo(10, 22);
            break;
        case TIconKind::Warning:
            c->Pen()->SetColor(clBlack);
            c->Brush()->SetColor(clYellow);
            // The apex is at the top middle and the base runs along row 29, so the triangle fills
            // the square.
            c->Polygon({Point(15, 1), Point(30, 29), Point(1, 29)});
            c->Brush()->SetColor(clBlack);
            c->FillRect(Rect(14, 9, 17, 21));
            c->FillRect(Rect(14, 23, 17, 26));
            break;
        case TIconKind::Information:
        case TIconKind::Confirmation: {
            c->Pen()->SetColor(clBlack);
            c->Brush()->SetColor(clWhite);
            c->Ellipse(1, 1, 31, 31);
            if (FKind == TIconKind::Information) {
                c->Brush()->SetColor(clBlue);
                c->FillRect(Rect(14, 6, 18, 10));
                c->FillRect(Rect(14, 12, 18, 25));
                c->FillRect(Rect(12, 23, 20, 25));
            } else {
                c->Font()->SetName("Arial");
                c->Font()->SetHeight(-24);
                c->Font()->SetStyle(fsBold);
                c->Font()->SetColor(clBlue);
                // A clear brush keeps the glyph's cell from painting over the white disc behind
                // it.
                c->Brush()->SetStyle(TBrushStyle::bsClear);
                int w = c->TextWidth("?");
                // Centres the mark across the square. For example, a glyph 14 pixels wide starts
                // at x = 9.
                c->TextOut((32 - w) / 2, 3, "?");
            }
            break;
        }
        case TIconKind::None: break;
        }
    }

private:
    TIconKind FKind;
};

// One button of a built dialog. Name is the component name, which is used to find the default
// button again. Caption may carry an & accelerator. Result is the modal result the button ends the
// dialog with; mrNone marks a button that leaves the dialog open.
struct TButtonSpec {
    const char* Name;
    const char* Caption;
    TModalResult Result;
};

TFont* DialogFont() {
    // Freed with the module: a library that shows a message box may be unloaded long before exit.
    static const std::unique_ptr<TFont> font = [] {
        auto f = std::make_unique<TFont>();
        f->SetName("MS Sans Serif");
        f->SetSize(8);
        return f;
    }();
    return font.get();
}

// Measures on a screen DC with the dialog font, so it works before any window exists. DT_CALCRECT
// makes DrawText fill r without drawing. With DT_WORDBREAK the lines wrap within maxWidth, and
// bottom becomes the height of all the wrapped lines. The old object is selected back before the
// DC is released.
win::SIZE MeasureText(const std::string& text, int maxWidth, unsigned flags) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, DialogFont()->Handle());
    RECT r{0, 0, maxWidth, 0};
    DrawText(dc, text.c_str(), int(text.size()), &r, flags | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return SIZE{r.right, r.bottom};
}

// A dialog: the icon and text at the top, the buttons centred below them.
TForm* BuildDialog(const std::string& Caption, const std::string& Msg, TIconKind Icon,
                   const std::vector<TButtonSpec>& Buttons, int DefaultIndex, int CancelIndex, int HelpCtx) {
    // The unique_ptr frees the half-built form if anything throws; ownership passes to the caller
    // only at the end.
    auto form = std::unique_ptr<TForm>(Make<TForm>(Application));
    {
        TLoadingBracket loading(form.get());
        form->SetBorderStyle(TFormBorderStyle::bsDialog);
        form->SetPosition(TPosition::poScreenCenter);
        form->SetFont(DialogFont());
        form->SetCaption(Caption);
        form->SetName("MessageDlg");
        const int margin = 8, hSpacing = 10, vSpacing = 10, buttonWidth = 75, buttonHeight = 25, buttonSpacing = 6;
        // Long messages wrap at half the screen's width.
        int maxText = GetSystemMetrics(SM_CXSCREEN) / 2;
        SIZE text = MeasureText(Msg, maxText, DT_EXPANDTABS | DT_WORDBREAK | DT_NOPREFIX);
        int iconWidth = Icon == TIconKind::None ? 0 : 32 + hSpacing;
        int contentWidth = iconWidth + text.cx;
        // For example, three buttons need 3 * 75 + 2 * 6 = 237 pixels. Both callers in this file
        // pass at least one button, so the width is never negative.
        int buttonsWidth = int(Buttons.size()) * buttonWidth + (int(Buttons.size()) - 1) * buttonSpacing;
        // For example, a Warning icon (32 + 10 = 42) beside text 200 wide gives a content width of
        // 242. That is wider than 237 pixels of buttons, so the client width is 242 + 16 = 258.
        int clientWidth = std::max(contentWidth, buttonsWidth) + 2 * margin;
        int textTop = margin;
        // For example, 26 pixels of text beside an icon give 32. The buttons then start at 8 + 32
        // + 10 = 50, and the client height is 50 + 25 + 8 = 83.
        int contentHeight = std::max(Icon == TIconKind::None ? 0 : 32, int(text.cy));
        int buttonTop = margin + contentHeight + vSpacing;
        const int clientHeight = buttonTop + buttonHeight + margin;
        // The frame measured by the last box: its window is made at its size, not made and
        // then resized. The window still tells its own frame, which wins where they differ.
        static win::SIZE frame{-1, -1};
        // The first box has no measured frame yet and relies on SetClientSize alone.
        if (frame.cx >= 0) form->SetBounds(form->Left(), form->Top(), clientWidth + frame.cx, clientHeight + frame.cy);
        form->SetClientSize(clientWidth, clientHeight);
        // Remembers how much the frame adds to each dimension, for the next box built.
        frame = {form->Width() - clientWidth, form->Height() - clientHeight};
        if (Icon != TIconKind::None) {
            auto* image = new TMessageIcon(form.get(), Icon);
            image->SetName("Image");
            image->SetParent(form.get());
            image->SetBounds(margin, margin, 32, 32);
            // Text shorter than the icon is centred against it. For example, text 13 high starts
            // at 8 + 9 = 17.
            if (text.cy < 32) textTop = margin + (32 - text.cy) / 2;
        }
        auto* label = new TLabel(form.get());
        label->SetName("Message");
        label->SetParent(form.get());
        // Ampersands show as typed, matching the DT_NOPREFIX measurement, so the label wraps where
        // the text was measured.
        label->SetShowAccelChar(false);
        label->SetWordWrap(true);
        label->SetBounds(margin + iconWidth, textTop, text.cx, text.cy);
        label->SetCaption(Msg);
        // The button row is centred. With the numbers above, it starts at (258 - 237) / 2 = 10.
        int x = (clientWidth - buttonsWidth) / 2;
        for (std::size_t i = 0; i < Buttons.size(); ++i) {
            auto* button = new TButton(form.get());
            button->SetName(Buttons[i].Name);
            button->SetParent(form.get());
            button->SetCaption(Buttons[i].Caption);
            button->SetModalResult(Buttons[i].Result);
            button->SetBounds(x, buttonTop, buttonWidth, buttonHeight);
            if (int(i) == DefaultIndex) button->SetDefault(true);
            if (int(i) == CancelIndex) button->SetCancel(true);
            // A button with no modal result (Help) keeps the dialog open and shows the help
            // context when clicked.
            if (Buttons[i].Result == mrNone) {
                int ctx = HelpCtx;
                button->OnClick = [ctx](TObject*) {
                    if (Application) Application->HelpContext(ctx);
                };
            }
            x += buttonWidth + buttonSpacing;
        }
    }
    // The default button is the first to get the focus.
    if (DefaultIndex >= 0)
        if (auto* b = dynamic_cast<TWinControl*>(form->FindComponent(Buttons[std::size_t(DefaultIndex)].Name)))
            form->SetActiveControl(nullptr), b->SetTabOrder(0);
    form->SetHelpContext(HelpCtx);
    // The caller owns the form and must free it.
    return form.release();
}

// mtCustom falls to the default and gets no icon.
TIconKind IconOfType(TMsgDlgType t) {
    switch (t) {
    case TMsgDlgType::mtWarning: return TIconKind::Warning;
    case TMsgDlgType::mtError: return TIconKind::Error;
    case TMsgDlgType::mtInformation: return TIconKind::Information;
    case TMsgDlgType::mtConfirmation: return TIconKind::Confirmation;
    default: return TIconKind::None;
    }
}

// mtCustom takes the application's title, or an empty caption when there is no Application.
std::string CaptionOfType(TMsgDlgType t) {
    switch (t) {
    case TMsgDlgType::mtWarning: return "Warning";
    case TMsgDlgType::mtError: return "Error";
    case TMsgDlgType::mtInformation: return "Information";
    case TMsgDlgType::mtConfirmation: return "Confirm";
    default: return Application ? Application->Title() : std::string();
    }
}

// Buttons appear in the table's order, whatever order the flags were given in.
TForm* MessageDialog(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx) {
    static const struct {
        TMsgDlgBtn Btn;
        TButtonSpec Spec;
    } all[] = {
        {mbYes, {"Yes", "&Yes", mrYes}},
        {mbNo, {"No", "&No", mrNo}},
        {mbOK, {"OK", "OK", mrOk}},
        {mbCancel, {"Cancel", "Cancel", mrCancel}},
        {mbAbort, {"Abort", "&Abort", mrAbort}},
        {mbRetry, {"Retry", "&Retry", mrRetry}},
        {mbIgnore, {"Ignore", "&Ignore", mrIgnore}},
        {mbAll, {"All", "&All", mrAll}},
        {mbHelp, {"Help", "&Help", mrNone}},
    };
    std::vector<TButtonSpec> specs;
    int defaultIndex = -1, cancelIndex = -1;
    for (auto& b : all) {
        if (!(Buttons & b.Btn)) continue;
        // The first of OK or Yes to appear becomes the default. Yes comes first in the table, so
        // mbYes | mbOK defaults to Yes.
        if (defaultIndex < 0 && (b.Btn == mbOK || b.Btn == mbYes)) defaultIndex = int(specs.size());
        if (b.Btn == mbCancel) cancelIndex = int(specs.size());
        specs.push_back(b.Spec);
    }
    // An empty button set still shows one OK button; all[2] is the OK entry.
    if (specs.empty()) specs.push_back(all[2].Spec);
    // Escape answers Cancel where there is one, and OK where OK is the only answer; a box that
    // asks Yes or No wants one of them.
    if ((Buttons & ~TMsgDlgButtons(mbHelp)) == TMsgDlgButtons(mbOK) || (Buttons & ~TMsgDlgButtons(mbHelp)) == 0)
        cancelIndex = 0;
    // With neither OK nor Yes present, the first button is the default; for mbAbortRetryIgnore
    // that is Abort.
    if (defaultIndex < 0) defaultIndex = 0;
    return BuildDialog(CaptionOfType(DlgType), Msg, IconOfType(DlgType), specs, defaultIndex, cancelIndex, HelpCtx);
}

// Takes ownership, so the dialog is freed once its modal loop ends, whatever it returns.
TModalResult RunDialog(TForm* Dialog) {
    std::unique_ptr<TForm> owned(Dialog);
    return owned->ShowModal();
}

} // namespace

// No help context is given; the caller shows and frees the form.
TForm* CreateMessageDialog(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
    return MessageDialog(Msg, DlgType, Buttons, 0);
}

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx) {
    return MessageDlgPos(Msg, DlgType, Buttons, HelpCtx, -1, -1);
}

// An X or Y of -1 leaves that coordinate as it is. Giving either one turns off the centring on the
// screen.
int MessageDlgPos(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx, int X, int Y) {
    TForm* dlg = MessageDialog(Msg, DlgType, Buttons, HelpCtx);
    if (X >= 0) {
        dlg->SetPosition(TPosition::poDesigned);
        dlg->SetLeft(X);
    }
    if (Y >= 0) {
        dlg->SetPosition(TPosition::poDesigned);
        dlg->SetTop(Y);
    }
    return RunDialog(dlg);
}

// mtCustom gives no icon and the application's title as the caption.
void ShowMessage(const std::string& Msg) { MessageDlg(Msg, TMsgDlgType::mtCustom, mbOK, 0); }

// The low four bits of Flags pick the buttons, the next four the icon, and bits 8 to 11 the
// default button. Each button's Result is an ID value, so that is what ShowModal returns.
int MessageBox(HWND Owner, const std::string& Text, const std::string& Caption, unsigned Flags) {
    std::vector<TButtonSpec> specs;
    // Any value without a case of its own, MB_OK (0) among them, shows a lone OK.
    switch (Flags & 0x0F) {
    case MB_OKCANCEL: specs = {{"OK", "OK", IDOK}, {"Cancel", "Cancel", IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
        specs = {{"Abort", "&Abort", IDABORT}, {"Retry", "&Retry", IDRETRY}, {"Ignore", "&Ignore", IDIGNORE}};
        break;
    case MB_YESNOCANCEL: specs = {{"Yes", "&Yes", IDYES}, {"No", "&No", IDNO}, {"Cancel", "Cancel", IDCANCEL}}; break;
    case MB_YESNO: specs = {{"Yes", "&Yes", IDYES}, {"No", "&No", IDNO}}; break;
    case MB_RETRYCANCEL: specs = {{"Retry", "&Retry", IDRETRY}, {"Cancel", "Cancel", IDCANCEL}}; break;
    default: specs = {{"OK", "OK", IDOK}};
    }
    TIconKind icon = TIconKind::None;
    switch (Flags & 0xF0) {
    case MB_ICONHAND: icon = TIconKind::Error; break;
    case MB_ICONQUESTION: icon = TIconKind::Confirmation; break;
    case MB_ICONEXCLAMATION: icon = TIconKind::Warning; break;
    case MB_ICONASTERISK: icon = TIconKind::Information; break;
    default: break;
    }
    // MB_DEFBUTTON2 (0x100) gives index 1. The index is capped at the last button, so
    // MB_DEFBUTTON3 with MB_YESNO picks No.
    int defaultIndex = std::min<int>(int((Flags >> 8) & 0x0F), int(specs.size()) - 1);
    int cancelIndex = -1;
    for (std::size_t i = 0; i < specs.size(); ++i)
        if (specs[i].Result == IDCANCEL) cancelIndex = int(i);
    if (specs.size() == 1) cancelIndex = 0; // a lone OK answers Escape with OK
    // The system beep is chosen by the icon flag itself.
    if (Flags & 0xF0) MessageBeep(Flags & 0xF0);
    TForm* dlg = BuildDialog(Caption.empty() ? "Error" : Caption, Text, icon, specs, defaultIndex, cancelIndex, 0);
    // Only a live owner window becomes the dialog's parent.
    if (Owner && IsWindow(Owner)) dlg->SetParentWindow(Owner);
    return RunDialog(dlg);
}

bool InputQuery(const std::string& ACaption, const std::string& APrompt, std::string& Value) {
    auto form = std::unique_ptr<TForm>(Make<TForm>(Application));
    TEdit* edit = nullptr;
    {
        TLoadingBracket loading(form.get());
        form->SetBorderStyle(TFormBorderStyle::bsDialog);
        form->SetPosition(TPosition::poScreenCenter);
        form->SetFont(DialogFont());
        form->SetCaption(ACaption);
        form->SetName("InputQuery");
        // The layout is fixed: the prompt over an edit box of the full width, then OK and Cancel.
        // The buttons span 39 to 193 of the 232 pixels, so there are 39 pixels of margin on each
        // side.
        form->SetClientSize(232, 90);
        AddControl<TLabel>(form.get(), form.get(), "Prompt", 8, 8, 216, 13)->SetCaption(APrompt);
        edit = AddControl<TEdit>(form.get(), form.get(), "Edit", 8, 26, 216, 21);
        edit->SetText(Value);
        edit->SelectAll(); // typing replaces the old value
        // No OnOk handler is passed, so OK ends the dialog with mrOk, and Cancel or Escape ends it
        // with mrCancel.
        AddOkCancel(form.get(), Point(39, 58), Point(118, 58), 75, 25);
    }
    bool ok = form->ShowModal() == mrOk;
    // The edit box is still alive here because the form owns it and lives until the function
    // returns.
    if (ok) Value = edit->Text();
    return ok;
}

std::string InputBox(const std::string& ACaption, const std::string& APrompt, const std::string& ADefault) {
    std::string value = ADefault;
    // The result is ignored: on Cancel, value keeps ADefault because InputQuery writes only on OK.
    InputQuery(ACaption, APrompt, value);
    return value;
}

} // namespace vcl
