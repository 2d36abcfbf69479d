// What the IDE's own windows share: each is laid out by its form file, named after the window
// (AppBuilder.dfm), and hands the keys it is given to the main menu, so that a shortcut works in
// all. Implementations in IdeForm.cpp.
#pragma once

#include "vcl/Forms.h"

namespace ide {

class TIde;

class TIdeForm : public vcl::TForm {
public:
    TIdeForm(vcl::TComponent* AOwner, TIde& ide) : vcl::TForm(AOwner), FIde(ide) {}

    void FormKeyDown(vcl::TObject* Sender, unsigned& Key, vcl::TShiftState Shift);

protected:
    // A window without a menu bar of its own opens the main window's: Alt with a letter, Alt
    // alone and F10 work in the code editor and the other windows as in the main window. Alt
    // with Space still opens the window's own system menu.
    void Dispatch(vcl::TMessage& Message) override;

    TIde& FIde;
};

// The process's IDE, for a window made by a designer or by the check of the form files.
TIde& IdeForWindows();

// What a designer, or the check of the form files, makes an IDE window with: the process's IDE.
template <class F>
vcl::TComponent* MakeWithIde(vcl::TComponent* owner) {
    return vcl::Make<F>(owner, IdeForWindows());
}

} // namespace ide
