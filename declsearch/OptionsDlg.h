// The "Delvo + Options" window: what to search for, where, and how the results look, read from
// and written to the options store; laid out by its form file OptionsDlg.dfm. Implementations in
// OptionsDlg.cpp.
#pragma once

#include "declsearch/CheckBox.h"
#include "declsearch/CheckList.h"
#include "declsearch/Commands.h"
#include "declsearch/OptionsStore.h"

#include "vcl/ButtonCtrls.h"
#include "vcl/ColorGrd.h"
#include "vcl/ComCtrls.h"
#include "vcl/EditCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/FileCtrls.h"
#include "vcl/Forms.h"
#include "vcl/ListCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

#include "rtl/StringLists.h"

#include <cstdint>
#include <memory>
#include <string>

namespace declsearch {

// The library's options store while it is loaded; the options window reads and writes it.
extern TKwRegIniFile* OptionsIni;

// A VCL form whose controls are public pointer fields that start null, and whose event methods
// take the sending object as Sender, as VCL event handlers do; it reads and writes its settings
// through OptionsIni.
class TOptionsDlg : public vcl::TForm {
public:
    explicit TOptionsDlg(vcl::TComponent* AOwner);
    // Being virtual through TForm, deleting the window through a base pointer still runs this
    // destructor and so frees what FProjectUnits holds.
    ~TOptionsDlg() override;

    vcl::TPageControl* PageControl1 = nullptr;
    vcl::TTabSheet *tsSearch = nullptr, *tsFiles = nullptr, *tsDisplay = nullptr;

    vcl::TGroupBox *gbEntity = nullptr, *gbPart = nullptr, *gbClass = nullptr, *gbSearch = nullptr;
    vcl::TCheckBox *cbFunction = nullptr, *cbProcedure = nullptr;
    vcl::TCheckBox *cbInterface = nullptr, *cbImplementation = nullptr;
    vcl::TCheckBox *cbClass = nullptr, *cbConstructor = nullptr, *cbDestructor = nullptr, *cbClassFunction = nullptr,
                   *cbClassProcedure = nullptr, *cbProperty = nullptr, *cbField = nullptr;
    // cbGivenClass is the library's own check box type rather than the VCL one, and it has a click
    // handler of its own, cbGivenClassClick.
    TKwCheckBox* cbGivenClass = nullptr;
    vcl::TComboBox* cbClassName = nullptr;
    vcl::TComboBox* cbSearch = nullptr;
    vcl::TCheckBox *cbCase = nullptr, *cbWord = nullptr;
    vcl::TButton *SaveBtn = nullptr, *DefaultBtn = nullptr, *ClearAllBtn = nullptr;

    vcl::TRadioGroup* rgFiles = nullptr;
    vcl::TGroupBox* gbFiles = nullptr;
    vcl::TLabel *lblName = nullptr, *lblDir = nullptr, *lblFile = nullptr;
    vcl::TEdit* ebName = nullptr;
    vcl::TDriveComboBox* cbDrive = nullptr;
    vcl::TDirectoryListBox* lbDir = nullptr;
    // lbFile is the library's check list type rather than a VCL list box; each FileMenu item has
    // its own handler: miSelectAllClick, miToggleAllClick and miClearAllClick.
    TKwCheckList* lbFile = nullptr;
    vcl::TPopupMenu* FileMenu = nullptr;
    vcl::TMenuItem *miSelectAll = nullptr, *miToggleAll = nullptr, *miClearAll = nullptr;

    vcl::TGroupBox *gbFont = nullptr, *gbColor = nullptr, *gbOther = nullptr;
    vcl::TComboBox *cbFontName = nullptr, *cbFontSize = nullptr;
    vcl::TLabel* lblPreview = nullptr;
    vcl::TPanel* pnlPreview = nullptr;
    vcl::TColorGrid* ColorGrid = nullptr;
    vcl::TCheckBox *cbComment = nullptr, *cbIndentation = nullptr;

    vcl::TButton *OKBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr, *AboutBtn = nullptr;

    // Set by the options command before each showing.
    std::string CurrentFile;
    // Hands out a pointer the window keeps owning through FProjectUnits: it is null while that
    // holds no list, and the caller must neither delete it nor use it after the window is gone.
    rtl::TStringList* ProjectUnits() const { return FProjectUnits.get(); }
    // What the command loop does after the window closed: a search, or nothing.
    TCommand NextAction = cmdNone;

    // Entity options take the store section as a parameter, so the same check boxes can be loaded
    // from or saved to any section; the general options take none.
    void LoadEntityOptions(const std::string& Section);
    void SaveEntityOptions(const std::string& Section);
    void LoadGeneralOptions();
    void SaveGeneralOptions();
    void ClearAll();
    void UpdateClassNameBox();
    void UpdateOkButton();
    void RebuildFileList();

    void FormCreate(vcl::TObject* Sender);
    void FormShow(vcl::TObject* Sender);
    void FormHide(vcl::TObject* Sender);
    // Action is passed by reference so the handler can change how the form closes, as the VCL
    // close event allows.
    void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
    // Key is passed by reference, so the handler can change or clear the key before the form
    // handles it further; Shift holds the modifier keys.
    void FormKeyDown(vcl::TObject* Sender, unsigned& Key, vcl::TShiftState Shift);
    void cbEntityClick(vcl::TObject* Sender);
    void cbGivenClassClick(vcl::TObject* Sender);
    void cbSearchChange(vcl::TObject* Sender);
    void SaveBtnClick(vcl::TObject* Sender);
    void DefaultBtnClick(vcl::TObject* Sender);
    void ClearAllBtnClick(vcl::TObject* Sender);
    void miSelectAllClick(vcl::TObject* Sender);
    void miToggleAllClick(vcl::TObject* Sender);
    void miClearAllClick(vcl::TObject* Sender);
    void rgFilesClick(vcl::TObject* Sender);
    void ebNameChange(vcl::TObject* Sender);
    void lbDirChange(vcl::TObject* Sender);
    void cbDriveChange(vcl::TObject* Sender);
    void cbFontNameChange(vcl::TObject* Sender);
    void OKBtnClick(vcl::TObject* Sender);
    void CancelBtnClick(vcl::TObject* Sender);
    void HelpBtnClick(vcl::TObject* Sender);
    void AboutBtnClick(vcl::TObject* Sender);

private:
    void CheckAllFiles(bool Value);
    // Both move one combo box's entries to or from a section and identifier of the store, so
    // different boxes can keep separate lists.
    void LoadHistory(vcl::TComboBox* Box, const std::string& Section, const std::string& Ident);
    void SaveHistory(vcl::TComboBox* Box, const std::string& Section, const std::string& Ident);

    // The unique_ptr frees the list with the window; until one is assigned it holds none.
    std::unique_ptr<rtl::TStringList> FProjectUnits;
    int FUpdating = 0;
    bool FInLocation = false;
};

// The library's options window while one exists.
extern TOptionsDlg* OptionsDlg;

} // namespace declsearch
