/*
 * Tests the options dialog against a real options store. Each test writes values into the store,
 * builds the dialog with Make or Shown, and works it either directly or through a TRobot. It then
 * reads the store back to see what OK, Save, Default, Clear All or Cancel left there. SetUp opens
 * one store that the fixture owns in Store and also hands out through OptionsIni, so the dialog
 * and the test read and write the same values. It also copies the help file and creates a few
 * source files under the root's drive_c folder, which the dialog sees as drive C. Tests that need
 * a modal loop queue their robot steps first and call ShowModal last; ShowModal returns once a
 * queued click closes the dialog.
 */
#include "declsearch/OptionsDlg.h"

#include "declsearch/About.h"
#include "declsearch/Results.h"

#include "testing/UiTest.h"

#include "rtl/Paths.h"
#include "rtl/SysUtils.h"
#include "win/TestHooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

using namespace declsearch;
using namespace vcl;
using testing_support::TBy;
using testing_support::TRobot;
using testing_support::UiTest;

namespace {

// Fixture used by every test here; one store and at most one live dialog exist per test.
class OptionsDlgTest : public UiTest {
protected:
    // OptionsIni is set only after Store holds the new store. The help file is copied before
    // Application is pointed at it, so the help checks find a real file. proj gets three .pas
    // files and one .txt, other gets two .pas files; the scope tests count on exactly these.
    void SetUp() override {
        UiTest::SetUp();
        Store = OpenOptionsStore();
        OptionsIni = Store.get();
        CopyHelpFile(SUITE_BINARY_DIR "/ide/DELVO.HLP", "C:\\DELPHI\\DELVO.HLP");
        Application->SetHelpFile("C:\\DELPHI\\DELVO.HLP");
        for (const char* name : {"Main.pas", "Unit1.pas", "Data.pas", "Notes.txt"}) MakeFile("proj", name);
        MakeFile("other", "Extra.pas");
        MakeFile("other", "A.pas");
    }
    // When the dialog already freed itself after a close, OptionsDlg is null and the delete does
    // nothing. OptionsIni is cleared before the store is released, so no pointer outlives it.
    void TearDown() override {
        delete OptionsDlg;
        OptionsIni = nullptr;
        Store.reset();
        UiTest::TearDown();
    }
    // Files keep the case given here, while the dialog lists them in lower case, e.g. Main.pas
    // shows as main.pas.
    void MakeFile(const std::string& Folder, const std::string& Name) {
        std::filesystem::path dir = std::filesystem::path(Root.Path()) / "drive_c" / Folder;
        std::filesystem::create_directories(dir);
        std::ofstream(dir / Name) << "unit x;\r\n";
    }
    // Builds the dialog without showing it and records it in OptionsDlg, which TearDown deletes.
    // CurrentFile is what the Current File scope lists, by default main.pas in C:\proj.
    TOptionsDlg* Make(const std::string& Current = "C:\\proj\\main.pas") {
        OptionsDlg = vcl::Make<TOptionsDlg>(Application);
        OptionsDlg->CurrentFile = Current;
        return OptionsDlg;
    }
    // Shows the window without a modal loop, as FormShow leaves it.
    TOptionsDlg* Shown(const std::string& Current = "C:\\proj\\main.pas") {
        TOptionsDlg* d = Make(Current);
        d->Show();
        Pump();
        return d;
    }
    // Runs the queue twenty times, so messages posted while others are handled, such as the one
    // that frees a closed dialog, also get their turn.
    void Pump() {
        for (int i = 0; i < 20; ++i) Application->ProcessMessages();
    }
    void Write(const std::string& Section, const std::string& Ident, const std::string& Value) {
        Store->WriteString(Section, Ident, Value);
    }
    std::string Read(const std::string& Section, const std::string& Ident) {
        return Store->ReadString(Section, Ident, "<none>");
    }
    // Joins the items with commas and no trailing comma; an empty list gives "". For example a, b,
    // c gives "a,b,c".
    static std::string Items(rtl::TStrings* List) {
        std::string out;
        for (int i = 0; i < List->Count(); ++i) out += (i ? "," : "") + List->Get(i);
        return out;
    }
    // Keeps only checked items, in list order; the separator depends on out, so the first checked
    // item has no leading comma even when earlier items are unchecked.
    static std::string CheckedItems(TKwCheckList* List) {
        std::string out;
        for (int i = 0; i < List->Items()->Count(); ++i)
            if (List->IsItemChecked(i)) out += (out.empty() ? "" : ",") + List->Items()->Get(i);
        return out;
    }
    // Owned from SetUp to TearDown; OptionsIni holds the same pointer without owning it.
    std::unique_ptr<TKwRegIniFile> Store;
};

} // namespace

// The window draws its colour grid and buttons with brushes it changes while they sit in memory
// DCs: opened and closed again and again it must give every one back.
TEST_F(OptionsDlgTest, OpenedAgainAndAgainItLeavesNoGdiObjectBehind) {
    // Each round shows the dialog, closes it and pumps until it frees itself; the delete is then
    // on a null pointer and does nothing.
    auto once = [&] {
        Shown();
        OptionsDlg->Close();
        Pump();
        delete OptionsDlg;
        OptionsDlg = nullptr;
    };
    once();
    // The count is taken after the first showing, so objects made on first use and kept afterwards
    // are not counted; only growth over the next 20 rounds fails.
    const std::size_t after1 = win::LiveGdiObjects();
    for (int i = 0; i < 20; ++i) once();
    EXPECT_EQ(win::LiveGdiObjects(), after1) << "GDI objects after 1 and after 21 showings";
}

// Stores one value per control, shows the dialog modally and checks, inside the loop, that each
// control shows its value; after OK every value must be back in the store unchanged.
TEST_F(OptionsDlgTest, EveryControlShowsItsStoredValueAndOkStoresItBack) {
    struct TCase {
        const char* Section;
        const char* Ident;
        const char* Stored;
        std::function<std::string(TOptionsDlg*)> Shown;
    };
    // Turns a pointer to a checkbox member into a reader giving "1" or "0", the same text the
    // store keeps for booleans.
    auto box = [](TCheckBox* TOptionsDlg::*b) {
        return [b](TOptionsDlg* d) { return std::string((d->*b)->Checked() ? "1" : "0"); };
    };
    // Files Option 3 shows as ItemIndex 2, because the radio group counts from 0 and the store
    // from 1. File0 names the one file that must come up checked.
    const TCase cases[] = {
        {"Options Last", "Function", "0", box(&TOptionsDlg::cbFunction)},
        {"Options Last", "Procedure", "1", box(&TOptionsDlg::cbProcedure)},
        {"Options Last", "Interface", "0", box(&TOptionsDlg::cbInterface)},
        {"Options Last", "Implementation", "1", box(&TOptionsDlg::cbImplementation)},
        {"Options Last", "Class", "1", box(&TOptionsDlg::cbClass)},
        {"Options Last", "Constructor", "1", box(&TOptionsDlg::cbConstructor)},
        {"Options Last", "Destructor", "1", box(&TOptionsDlg::cbDestructor)},
        {"Options Last", "Field", "1", box(&TOptionsDlg::cbField)},
        {"Options Last", "Class Function", "1", box(&TOptionsDlg::cbClassFunction)},
        {"Options Last", "Class Procedure", "1", box(&TOptionsDlg::cbClassProcedure)},
        {"Options Last", "Property", "1", box(&TOptionsDlg::cbProperty)},
        {"Options Last", "Case Sensitive", "1", box(&TOptionsDlg::cbCase)},
        {"Options Last", "Word Search", "1", box(&TOptionsDlg::cbWord)},
        {"Options Last", "Given Class", "1",
         [](TOptionsDlg* d) { return std::string(d->cbGivenClass->Checked() ? "1" : "0"); }},
        {"Options Last", "Class Name", "TForm1", [](TOptionsDlg* d) { return d->cbClassName->Text(); }},
        {"Options Last", "Search Text", "Caption", [](TOptionsDlg* d) { return d->cbSearch->Text(); }},
        {"Files", "Option", "3", [](TOptionsDlg* d) { return std::to_string(d->rgFiles->ItemIndex() + 1); }},
        {"User Defined", "Path", "c:\\proj\\*.pas", [](TOptionsDlg* d) { return d->ebName->Text(); }},
        {"User Defined", "File0", "data.pas", [](TOptionsDlg* d) { return CheckedItems(d->lbFile); }},
        {"Interface", "Font Name", "Courier", [](TOptionsDlg* d) { return d->cbFontName->Text(); }},
        {"Interface", "Font Size", "11", [](TOptionsDlg* d) { return d->cbFontSize->Text(); }},
        {"Interface", "Color Index", "4",
         [](TOptionsDlg* d) { return std::to_string(d->ColorGrid->ForegroundIndex()); }},
        {"Interface", "Comment", "1", box(&TOptionsDlg::cbComment)},
        {"Interface", "Indent", "1", box(&TOptionsDlg::cbIndentation)},
    };
    // Everything is written before Make, so the dialog finds the values when it loads them.
    for (const TCase& c : cases) Write(c.Section, c.Ident, c.Stored);

    TOptionsDlg* d = Make();
    TRobot robot;
    robot.Do([&] {
        for (std::size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(cases[i].Shown(d), cases[i].Stored) << "case " << i << ": " << cases[i].Ident;
        // These run inside the modal loop: OK is on because the stored switches give a search, and
        // the class name is open because Given Class is 1.
        EXPECT_TRUE(d->OKBtn->Enabled());
        EXPECT_TRUE(d->cbClassName->Enabled());
    });
    // Queued after the checks, this click ends the loop, and only then does ShowModal return.
    robot.Click(TBy::Name("OKBtn"));
    d->ShowModal();
    // OK leaves NextAction at 1; Cancel leaves it at 0, as the next test shows.
    EXPECT_EQ(d->NextAction, 1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Read(cases[i].Section, cases[i].Ident), cases[i].Stored) << "case " << i << ": " << cases[i].Ident;
    // Besides the index, the dialog stores the colour itself, taken from TColorGrid::ColorOf for
    // that index.
    EXPECT_EQ(Read("Interface", "Color"), std::to_string(int(TColorGrid::ColorOf(4))));
    // Only one file was checked, so only File0 is written.
    EXPECT_EQ(Read("User Defined", "File1"), "<none>");
    // Hidden after its modal showing, the window leaves its place behind.
    EXPECT_EQ(Read("Options Coords", "Left"), std::to_string(d->Left()));
    EXPECT_EQ(Read("Options Coords", "Top"), std::to_string(d->Top()));

    // The window is freed once the loop runs again; the outcome was read before.
    Pump();
    // The dialog clears the global OptionsDlg when it frees itself, so TearDown has nothing left
    // to delete.
    EXPECT_EQ(OptionsDlg, nullptr);
}

// With an empty store every control shows its first-showing default: the six boxes off, OK off,
// scope 0 and colour index 9.
TEST_F(OptionsDlgTest, FirstShowingDefaultsSavedDefaultsClearAllAndCancel) {
    TOptionsDlg* d = Shown();
    for (TCheckBox* b :
         {d->cbFunction, d->cbProcedure, d->cbInterface, d->cbImplementation, d->cbComment, d->cbIndentation})
        EXPECT_FALSE(b->Checked()) << b->Name();
    EXPECT_FALSE(d->OKBtn->Enabled());
    EXPECT_FALSE(d->cbClassName->Enabled());
    EXPECT_EQ(d->cbClassName->Color(), clBtnFace);
    EXPECT_EQ(d->rgFiles->ItemIndex(), 0);
    EXPECT_EQ(d->ColorGrid->ForegroundIndex(), 9);

    // "Options Default" that was never saved has the four switches on.
    d->DefaultBtn->Click();
    EXPECT_TRUE(d->cbFunction->Checked() && d->cbProcedure->Checked() && d->cbInterface->Checked() &&
                d->cbImplementation->Checked());
    EXPECT_TRUE(d->OKBtn->Enabled());

    // Implementation off and a text instead of an entity still makes a search.
    d->cbFunction->SetChecked(false);
    d->cbProcedure->SetChecked(false);
    // Interface and Implementation alone leave OK off; the text typed next turns it on.
    EXPECT_FALSE(d->OKBtn->Enabled());
    TRobot robot;
    // PlayOut runs the queued click and keys here, since this dialog was shown without a modal
    // loop.
    robot.ClickAt(d->cbSearch->Handle(), win::POINT{20, 8});
    robot.Type("Caption");
    ASSERT_TRUE(testing_support::PlayOut(robot, 100, 0)) << robot.Describe();
    EXPECT_EQ(d->cbSearch->Text(), "Caption");
    EXPECT_TRUE(d->OKBtn->Enabled());
    d->cbProperty->SetChecked(true);
    // Save writes to Options Default, not to Options Last, which the Cancel below confirms stays
    // empty.
    d->SaveBtn->Click();
    EXPECT_EQ(Read("Options Default", "Property"), "1");
    EXPECT_EQ(Read("Options Default", "Function"), "0");
    EXPECT_EQ(Read("Options Default", "Search Text"), "Caption");

    // Clear All turns every box off and empties the search text, so OK goes off again.
    d->ClearAllBtn->Click();
    EXPECT_FALSE(d->cbProperty->Checked());
    EXPECT_FALSE(d->cbInterface->Checked());
    EXPECT_EQ(d->cbSearch->Text(), "");
    EXPECT_FALSE(d->OKBtn->Enabled());
    // Default now brings back the saved set, not the four switches: Property on, Function off, and
    // the text restored.
    d->DefaultBtn->Click();
    EXPECT_TRUE(d->cbProperty->Checked());
    EXPECT_FALSE(d->cbFunction->Checked());
    EXPECT_EQ(d->cbSearch->Text(), "Caption");

    // Cancel writes nothing to Options Last, even though Save already wrote Options Default.
    d->CancelBtn->Click();
    EXPECT_EQ(d->NextAction, 0);
    EXPECT_EQ(Read("Options Last", "Property"), "<none>");
    Pump();
    EXPECT_EQ(OptionsDlg, nullptr);
}

// The place stored under Options Coords is applied on showing. The class name field follows Given
// Class: open on a white background when checked, greyed otherwise.
TEST_F(OptionsDlgTest, TheClassNameFollowsGivenClassAndThePlaceIsKept) {
    Write("Options Coords", "Left", "33");
    Write("Options Coords", "Top", "44");
    Write("Options Last", "Given Class", "0");
    Write("Options Last", "Class Name", "TStale");
    TOptionsDlg* d = Shown();
    EXPECT_EQ(d->Left(), 33);
    EXPECT_EQ(d->Top(), 44);
    // TStale is not shown, because the stored Given Class is 0.
    EXPECT_EQ(d->cbClassName->Text(), "");

    TRobot robot;
    // A click at 5,8 lands on the box itself and toggles it.
    robot.ClickAt(d->cbGivenClass->Handle(), win::POINT{5, 8});
    robot.Do([&] {
        EXPECT_TRUE(d->cbGivenClass->Checked());
        EXPECT_TRUE(d->cbClassName->Enabled());
        EXPECT_EQ(d->cbClassName->Color(), clWindow);
        // Set inside the step, so the name is typed between the two clicks on the box.
        d->cbClassName->SetText("TMine");
    });
    robot.ClickAt(d->cbGivenClass->Handle(), win::POINT{5, 8});
    testing_support::PlayOut(robot, 50, 0);
    EXPECT_FALSE(d->cbClassName->Enabled());
    d->cbInterface->SetChecked(true);
    d->cbFunction->SetChecked(true);
    d->OKBtn->Click();
    // TMine is not kept: with Given Class off, the name is saved empty.
    EXPECT_EQ(Read("Options Last", "Class Name"), "");
    EXPECT_EQ(Read("Options Last", "Given Class"), "0");
}

TEST_F(OptionsDlgTest, HistoriesKeepTheirOrderTenEntriesAndLeaveTheCurrentTextOut) {
    Write("Options Last", "Search Text", "beta");
    // Search0 to Search11 are stored, and Search3 is then emptied, so loading stops after text2.
    for (int i = 0; i < 12; ++i) Write("Search Text", "Search" + std::to_string(i), "text" + std::to_string(i));
    Write("Search Text", "Search3", "");
    Write("Class Name", "Class0", "TOne");
    // The 70-character name comes back cut to 64 characters.
    Write("Class Name", "Class1", std::string(70, 'C'));
    Write("Options Last", "Given Class", "1");
    Write("Options Last", "Class Name", "TCur");
    TOptionsDlg* d = Shown();
    // The loop stops at the first empty value; the current text leads.
    EXPECT_EQ(Items(d->cbSearch->Items()), "beta,text0,text1,text2");
    // TCur leads because it is the current class name and Given Class is 1.
    EXPECT_EQ(Items(d->cbClassName->Items()), "TCur,TOne," + std::string(64, 'C'));
    EXPECT_EQ(d->cbSearch->Text(), "beta");

    // The list becomes beta, text0 to text2, more3 to more11, BETA. With Beta as the text, both
    // beta and BETA are left out, so names are matched without case. The first ten of the rest are
    // saved, which drops more10 and more11.
    for (int i = 3; i < 12; ++i) d->cbSearch->Items()->Add("more" + std::to_string(i));
    d->cbSearch->Items()->Add("BETA");
    d->cbSearch->SetText("Beta");
    d->cbInterface->SetChecked(true);
    d->OKBtn->Click();
    const char* expected[] = {"text0", "text1", "text2", "more3", "more4", "more5", "more6", "more7", "more8", "more9"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Read("Search Text", "Search" + std::to_string(i)), expected[i]) << i;
    // The stale Search10 and Search11 from before are gone, so saving rewrites the whole section.
    EXPECT_EQ(Read("Search Text", "Search10"), "<none>");
    EXPECT_EQ(Read("Search Text", "Search11"), "<none>");
    EXPECT_EQ(Read("Class Name", "Class0"), "TOne");
    // The current text is kept as typed, in its own key.
    EXPECT_EQ(Read("Options Last", "Search Text"), "Beta");
}

TEST_F(OptionsDlgTest, TheScopePageListsFilesByMaskFolderAndDrive) {
    TOptionsDlg* d = Shown();
    d->PageControl1->SetActivePage(d->tsFiles);
    Pump();
    // Current File: only its name, every location control greyed.
    EXPECT_EQ(Items(d->lbFile->Items()), "main.pas");
    EXPECT_FALSE(d->ebName->Enabled() || d->lbDir->Enabled() || d->cbDrive->Enabled() || d->lbFile->Enabled());
    EXPECT_EQ(d->lbFile->Color(), clBtnFace);
    win::UpdateWindow(d->lbFile->Handle());
    TRobot::Screenshot(SUITE_BINARY_DIR "/delvo-options-files-current.png", d->Handle());

    d->ProjectUnits()->Add("C:\\proj\\MAIN.PAS");
    d->ProjectUnits()->Add("C:\\proj\\unit1.pas");
    d->ProjectUnits()->Add("C:\\proj\\sub\\DATA.PAS");
    // "a.pas" lies inside "DATA.PAS", but is not a unit of the project.
    d->ProjectUnits()->Add("C:\\other\\Extra.pas");
    // Scope 2 fills the name field from the current file's folder with *.pas and lists every match
    // in that folder, sorted and all checked. The project units added above do not narrow it:
    // Extra.pas is not listed.
    d->rgFiles->SetItemIndex(2);
    EXPECT_EQ(d->ebName->Text(), "c:\\proj\\*.pas");
    EXPECT_EQ(Items(d->lbFile->Items()), "data.pas,main.pas,unit1.pas");
    EXPECT_EQ(CheckedItems(d->lbFile), "data.pas,main.pas,unit1.pas");
    EXPECT_TRUE(d->ebName->Enabled() && d->lbDir->Enabled() && d->cbDrive->Enabled() && d->lbFile->Enabled());
    EXPECT_EQ(rtl::CompareText(d->lbDir->Directory(), "C:\\proj"), 0) << d->lbDir->Directory();

    // A new mask relists at once; c:\other holds A.pas and Extra.pas.
    d->ebName->SetText("c:\\other\\*.*");
    EXPECT_EQ(Items(d->lbFile->Items()), "a.pas,extra.pas");
    // Scope 1 resets the mask to *.* in the current folder and greys the name field. It lists only
    // project units: in c:\other it keeps Extra.pas and drops A.pas.
    d->rgFiles->SetItemIndex(1);
    EXPECT_EQ(d->ebName->Text(), "c:\\proj\\*.*");
    EXPECT_FALSE(d->ebName->Enabled());
    EXPECT_TRUE(d->lbFile->Enabled());
    d->ebName->SetText("c:\\other\\*.*");
    EXPECT_EQ(Items(d->lbFile->Items()), "extra.pas");

    d->rgFiles->SetItemIndex(2);
    // A folder that does not exist gives way to the folder list's folder.
    d->ebName->SetText("c:\\nowhere\\*.txt");
    EXPECT_EQ(d->ebName->Text(), "c:\\proj\\*.txt");
    EXPECT_EQ(Items(d->lbFile->Items()), "notes.txt");
    // A new folder in the list keeps the mask.
    d->lbDir->SetDirectory("C:\\other");
    EXPECT_EQ(rtl::CompareText(d->ebName->Text(), "c:\\other\\*.txt"), 0) << d->ebName->Text();
    // c:\other holds no .txt file, so the list is empty.
    EXPECT_EQ(Items(d->lbFile->Items()), "");
    // The drive box moves the folder list and the name field to Z, though nothing is created
    // there.
    d->cbDrive->SetDrive('Z');
    EXPECT_EQ(d->lbDir->Drive(), 'Z');
    EXPECT_EQ(d->ebName->Text().substr(0, 2), "z:");
}

TEST_F(OptionsDlgTest, StoredFileChoicesSurviveTheRebuildAndNoneCheckedSearchesNothing) {
    // Over 100 characters with a .. step, the path checks that the name field keeps and stores the
    // text as typed.
    std::string longPath = "c:\\proj\\" + std::string(100, 'x') + "\\..\\*.pas";
    Write("Files", "Option", "3");
    Write("User Defined", "Path", "c:\\proj\\*.pas");
    // An upper-case UNIT1.PAS still checks unit1.pas, since names are matched without case.
    Write("User Defined", "File0", "UNIT1.PAS");
    Write("User Defined", "File1", "main.pas");
    TOptionsDlg* d = Shown();
    d->PageControl1->SetActivePage(d->tsFiles);
    Pump();
    EXPECT_EQ(CheckedItems(d->lbFile), "main.pas,unit1.pas");

    // The pop-up menu of the list.
    TRobot robot;
    // A right click inside the list opens its pop-up menu.
    robot.ClickAt(d->lbFile->Handle(), win::POINT{40, 120}, win::WM_RBUTTONDOWN);
    robot.ChooseMenu("&Toggle All");
    ASSERT_TRUE(testing_support::PlayOut(robot, 50, 0)) << robot.Describe();
    // Toggle All flips each check: main and unit1 were checked, so only data remains.
    EXPECT_EQ(CheckedItems(d->lbFile), "data.pas");
    d->miSelectAll->Click();
    EXPECT_EQ(CheckedItems(d->lbFile), "data.pas,main.pas,unit1.pas");
    d->ebName->SetText(longPath);
    EXPECT_EQ(d->ebName->Text(), longPath);
    d->miClearAll->Click();
    EXPECT_EQ(CheckedItems(d->lbFile), "");
    d->cbFunction->SetChecked(true);
    d->cbInterface->SetChecked(true);
    d->OKBtn->Click();
    // With nothing checked no File key is written, and the File0 and File1 stored before are
    // removed.
    EXPECT_EQ(Read("User Defined", "Path"), longPath);
    EXPECT_EQ(Read("User Defined", "File0"), "<none>");
    // The results model reads the same store and searches no file when none is checked.
    TResultsModel model;
    EXPECT_TRUE(model.SearchFiles(*Store).empty());
    Pump();

    // The whole path comes back, and with every file checked the scope decides again.
    d = Shown();
    EXPECT_EQ(d->ebName->Text(), longPath);
    EXPECT_EQ(CheckedItems(d->lbFile), "");
    d->miSelectAll->Click();
    d->OKBtn->Click();
    EXPECT_EQ(Read("User Defined", "No File"), "<none>");
    // The .. step leads back to c:\proj, whose three .pas files are all searched.
    EXPECT_EQ(model.SearchFiles(*Store).size(), 3u);
}

TEST_F(OptionsDlgTest, ThePreviewShowsTheChosenFontSizeAndColour) {
    Write("Interface", "Font Name", "Courier New");
    Write("Interface", "Font Size", "14");
    TOptionsDlg* d = Shown();
    d->PageControl1->SetActivePage(d->tsDisplay);
    Pump();
    // The preview caption shows the font name, drawn at the chosen size.
    EXPECT_EQ(d->pnlPreview->Caption(), "Courier New");
    EXPECT_EQ(d->pnlPreview->Font()->Size(), 14);
    EXPECT_EQ(d->pnlPreview->Font()->Color(), TColorGrid::ColorOf(9));
    // Forces a paint, then compares every pixel of the panel with the colour as RGB; ColorToRGB
    // also turns system colours into RGB. Only a lower bound of 41 pixels is checked, so glyph
    // shapes do not matter.
    auto count = [&](TColor colour) {
        win::UpdateWindow(d->pnlPreview->Handle());
        win::HDC dc = win::GetDC(d->pnlPreview->Handle());
        int n = 0;
        for (int y = 0; y < d->pnlPreview->Height(); ++y)
            for (int x = 0; x < d->pnlPreview->Width(); ++x)
                if (TColor(win::GetPixel(dc, x, y)) == TColor(ColorToRGB(colour))) ++n;
        win::ReleaseDC(d->pnlPreview->Handle(), dc);
        return n;
    };
    EXPECT_GT(count(clRed), 40);
    TRobot::Screenshot(SUITE_BINARY_DIR "/delvo-options-display.png", d->Handle());

    // A click on the blue cell (8 by 2: the second row's fifth) recolours the text.
    TRobot robot;
    // The grid has 8 columns and 2 rows. The click is at the middle of column 4, row 1, counting
    // from 0, which gives index 1 × 8 + 4 = 12.
    int cellW = d->ColorGrid->Width() / 8, cellH = d->ColorGrid->Height() / 2;
    robot.ClickAt(d->ColorGrid->Handle(), win::POINT{4 * cellW + cellW / 2, cellH + cellH / 2});
    testing_support::PlayOut(robot, 50, 0);
    EXPECT_EQ(d->ColorGrid->ForegroundIndex(), 12);
    // After recolouring, no pixel is left in the old colour.
    EXPECT_EQ(count(clRed), 0);
    EXPECT_GT(count(clBlue), 40);

    d->cbFontSize->SetText("");
    // An empty size leaves the preview at its last size.
    EXPECT_EQ(d->pnlPreview->Font()->Size(), 14);
    d->cbFontSize->SetText("big");
    // The handler is called directly, so the conversion error reaches the test instead of the
    // message loop.
    EXPECT_THROW(d->cbFontNameChange(d->cbFontSize), rtl::EConvertError);

    // Stored that way, the size gives way to the IDE's.
    d->Close();
    Pump();
    Write("Interface", "Font Size", "big");
    d = Shown();
    // A stored size that is not a number shows as 10, in both the field and the preview.
    EXPECT_EQ(d->cbFontSize->Text(), "10");
    EXPECT_EQ(d->pnlPreview->Font()->Size(), 10);
}

TEST_F(OptionsDlgTest, PagesHelpAndTheAboutBox) {
    TOptionsDlg* d = Make();
    TRobot robot;
    robot.Do([&] {
        EXPECT_EQ(d->Caption(), "Delvo + Options");
        TRobot::Screenshot(SUITE_BINARY_DIR "/delvo-options-search.png", d->Handle());
    });
    // The Help button asks for context 3, the topic of the whole window.
    robot.Click(TBy::Name("HelpBtn"));
    robot.Do([&] {
        ASSERT_FALSE(RecordedHelpCalls().empty());
        EXPECT_EQ(RecordedHelpCalls().back().Command, HELP_CONTEXT);
        EXPECT_EQ(RecordedHelpCalls().back().Data, 3u);
        EXPECT_EQ(ShownHelpTopic("DELVO.HLP"), "The Delvo + Options window");
    });
    // The help window has the focus: Escape closes it.
    robot.Key(win::VK_ESCAPE);
    robot.Do([&] {
        EXPECT_EQ(ShownHelpTopic("DELVO.HLP"), "");
        d->PageControl1->SetActivePage(d->tsFiles);
        d->rgFiles->SetItemIndex(2);
        TRobot::Screenshot(SUITE_BINARY_DIR "/delvo-options-files.png", d->Handle());
    });
    // F1 asks for the focused control's context, here 23 for the name field, rather than the
    // window's.
    robot.Click(TBy::Name("ebName"));
    robot.Key(win::VK_F1);
    robot.Do([&] {
        EXPECT_EQ(d->ActiveControl(), d->ebName);
        EXPECT_EQ(RecordedHelpCalls().back().Data, 23u);
        EXPECT_EQ(ShownHelpTopic("DELVO.HLP"), "The File Options page");
    });
    robot.Key(win::VK_ESCAPE);
    robot.Click(TBy::Name("AboutBtn"));
    // The credits scroll on a timer: half a second later their offset must be smaller than the one
    // read here.
    int offset = 0;
    robot.Do([&] {
        ASSERT_NE(AboutDlg, nullptr);
        EXPECT_EQ(TRobot::ModalWindow(), AboutDlg->Handle());
        EXPECT_EQ(AboutDlg->Caption(), "About Delvo32 2.0 ...");
        EXPECT_EQ(AboutDlg->FileVersion->Caption(), "2.0.1");
        offset = AboutDlg->Credits1->ScrollOffset();
    });
    robot.Wait(500);
    robot.Do([&] {
        Application->ProcessMessages();
        EXPECT_LT(AboutDlg->Credits1->ScrollOffset(), offset);
    });
    // OK is looked up inside the About window only, so the options dialog's own OK is not clicked.
    robot.Click(TBy::Caption("OK"), TBy::Caption("About Delvo32 2.0 ..."));
    robot.Click(TBy::Name("CancelBtn"));
    d->ShowModal();
    EXPECT_TRUE(robot.Done()) << robot.Describe();
    EXPECT_EQ(d->NextAction, 0);
    // The About box frees itself and clears its global once closed.
    EXPECT_EQ(AboutDlg, nullptr);
}

TEST_F(OptionsDlgTest, F1OnEachPageAndTheHelpButtonShowTheirTopicsOfDelvosHelpFile) {
    TOptionsDlg* d = Make();
    struct Case {
        // A member pointer, so each case picks its page from whichever dialog d points to.
        vcl::TTabSheet* TOptionsDlg::*Page;
        vcl::TWinControl* Focus; // nullptr: the Help button
        const char* Topic;
    };
    TRobot robot;
    std::vector<std::string> shown;
    robot.Do([&] {
        const Case cases[] = {
            {&TOptionsDlg::tsSearch, d->cbFunction, "The Search Options page"},
            {&TOptionsDlg::tsFiles, d->ebName, "The File Options page"},
            {&TOptionsDlg::tsDisplay, d->cbComment, "The Display Options page"},
            {&TOptionsDlg::tsDisplay, nullptr, "The Delvo + Options window"},
        };
        for (const Case& c : cases) {
            // c is captured by value because the step runs after the loop has moved on. Steps
            // queued from inside this step run after it, in order, before the final Cancel.
            robot.Do([&, c] {
                d->PageControl1->SetActivePage(d->*c.Page);
                // The file name is open to typing for a folder's files only.
                d->rgFiles->SetItemIndex(2);
                if (c.Focus) c.Focus->SetFocus();
            });
            if (c.Focus)
                robot.Key(win::VK_F1);
            else
                robot.Click(TBy::Name("HelpBtn"), TBy::Caption("Delvo + Options"));
            robot.Do([&] { shown.push_back(ShownHelpTopic("DELVO.HLP")); });
            // Escape in the help window closes it; the options stay.
            robot.Key(win::VK_ESCAPE);
        }
        robot.Click(TBy::Name("CancelBtn"), TBy::Caption("Delvo + Options"));
    });
    d->ShowModal();
    EXPECT_TRUE(robot.Done()) << robot.Describe();
    EXPECT_EQ(shown, (std::vector<std::string>{"The Search Options page", "The File Options page",
                                               "The Display Options page", "The Delvo + Options window"}));
    // Every help window opened here was closed again by Escape.
    EXPECT_EQ(ShownHelpTopic("DELVO.HLP"), "");
}
