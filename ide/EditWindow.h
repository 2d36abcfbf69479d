// The code editor, laid out by EditWindow.dfm: a tab for each open file over the editing view
// (CodeView.h), and the status bar with the cursor's place, the modified flag and the typing
// mode. Implementations in EditWindow.cpp.
#pragma once

#include "ide/IdeForm.h"

#include "vcl/ComCtrls.h"

#include <string>
#include <vector>

namespace ide {

class TCodeView;

class TEditWindow : public TIdeForm {
public:
    using TIdeForm::TIdeForm;

    // The editing view is the core's, made with the window rather than laid out; it is made as
    // the window's own components are read, so it becomes the active control unfocused.
    void FormCreate(vcl::TObject* Sender);
    // Closing only hides it; View|Code Editor, a Goto or a tool brings it back.
    void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
    void FileTabsChange(vcl::TObject* Sender);

    // The tabs follow the open buffers and the current file.
    void ShowFiles();
    void ShowStatus();

    vcl::TStatusBar* StatusBar = nullptr;
    vcl::TTabControl* FileTabs = nullptr;
    TCodeView* View = nullptr;

private:
    std::vector<std::string> FFiles;
    bool FShowing = false;
};

} // namespace ide
