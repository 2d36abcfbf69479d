/*
 * Gives every IDE window the main menu's shortcuts and its Alt-key menu, and finds the process's
 * IDE for windows made without one.
 */
#include "ide/IdeForm.h"

#include "ide/Ide.h"

#include "rtl/Exceptions.h"
#include "vcl/Menus.h"

namespace ide {

namespace {

bool IsModifierKey(unsigned key) { return key == win::VK_SHIFT || key == win::VK_CONTROL || key == win::VK_MENU; }

} // namespace

void TIdeForm::FormKeyDown(vcl::TObject*, unsigned& Key, vcl::TShiftState Shift) {
    // A modifier key pressed alone is never a shortcut, so it passes through.
    if (IsModifierKey(Key)) return;
    // Only Shift, Ctrl and Alt count; any other flags in the shift state are dropped.
    vcl::TShortCut sc = vcl::ShortCut(Key, Shift & (vcl::ssShift | vcl::ssCtrl | vcl::ssAlt));
    // A zero key tells the window that the key was handled.
    if (FIde.PressShortCut(sc)) Key = 0;
}

void TIdeForm::Dispatch(vcl::TMessage& Message) {
    // The low four bits of the system command are masked off before comparing; Alt with Space is
    // left to the window's own system menu.
    if (Message.Msg == win::WM_SYSCOMMAND && (Message.WParam & 0xFFF0) == win::SC_KEYMENU && Message.LParam != ' ' &&
        !Menu() && vcl::Application) {
        vcl::TCustomForm* main = vcl::Application->MainForm();
        if (main && main != this && main->HandleAllocated() && main->Visible()) {
            Message.Result = win::SendMessage(main->Handle(), win::WM_SYSCOMMAND, Message.WParam, Message.LParam);
            return;
        }
    }
    vcl::TForm::Dispatch(Message);
}

TIde& IdeForWindows() {
    TIde* ide = TIde::Current();
    if (!ide) throw rtl::EInvalidOperation("The IDE's windows need the IDE to be made");
    return *ide;
}

} // namespace ide
