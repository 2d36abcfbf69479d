/*
 * Drives a real TMainDlg over an options store and three Free Pascal runtime source files,
 * searching them through TIdeHooks. The tests check header folding, match drawing read back from
 * screen pixels, type-to-search, the file popup, the modal outcome and window placement. SetUp
 * skips every test when the sources are missing, stores Files Option 2, makes the dialog, and
 * hands it the three files as project units with the first one current. Each test calls Search
 * before Show or ShowModal. Pump then runs the queued messages, so painting and layout are
 * finished before items or pixels are read.
 */
#include "declsearch/MainDlg.h"

#include "declsearch/IdeHooks.h"
#include "declsearch/LineRules.h"
#include "declsearch/OptionsStore.h"

#include "rtl/Paths.h"
#include "testing/UiTest.h"

#include <filesystem>

using namespace vcl;
using namespace declsearch;
using testing_support::TRobot;
namespace fs = std::filesystem;

namespace {

// Tests here and their fixture skip when this directory is absent.
const char* const kObjpas = "/usr/share/fpcsrc/3.2.2/rtl/objpas";

class MainDlgTest : public testing_support::UiTest {
protected:
    // GTEST_SKIP returns from SetUp before Dlg is made. The test body then does not run, and
    // TearDown deletes a null Dlg.
    void SetUp() override {
        UiTest::SetUp();
        std::error_code ec;
        if (!fs::is_directory(kObjpas, ec)) GTEST_SKIP() << "no Free Pascal sources";
        Store = OpenOptionsStore();
        // The help file is copied in so that F1 in CancelOptionsAndHelp has a file to open.
        CopyHelpFile(SUITE_BINARY_DIR "/ide/DELVO.HLP", "C:\\DELPHI\\DELVO.HLP");
        Application->SetHelpFile("C:\\DELPHI\\DELVO.HLP");
        Units = {rtl::WinPath(std::string(kObjpas) + "/math.pp"),
                 rtl::WinPath(std::string(kObjpas) + "/sysutils/sysstrh.inc"),
                 rtl::WinPath(std::string(kObjpas) + "/classes/classesh.inc")};
        // The option is written before the dialog is made, so the dialog is built on a store that
        // already holds it.
        Store->WriteInteger("Files", "Option", 2);
        Dlg = Make<TMainDlg>(nullptr, Store.get());
        Dlg->SetCurrentFile(Units[0]);
        Dlg->SetProjectUnits(Units);
    }
    void TearDown() override {
        delete Dlg;
        Dlg = nullptr;
        UiTest::TearDown();
    }
    void SearchAndShow() {
        Dlg->Search(Hooks);
        Dlg->Show();
        Pump();
    }
    // A fixed 20 rounds of message processing lets paints and posted messages finish before a test
    // reads state.
    void Pump() {
        for (int i = 0; i < 20; ++i) Application->ProcessMessages();
    }
    // Plays out the robot's queued steps, pumps once more, and requires every step to have run.
    void Run(TRobot& robot) {
        testing_support::PlayOut(robot, 200, 0);
        Pump();
        ASSERT_TRUE(robot.Done()) << robot.Describe();
    }
    // The visible row of a kind, from the top.
    int RowOf(TRowKind Kind, int Nth = 0) {
        const auto& v = Dlg->Results().Visible();
        for (std::size_t i = 0; i < v.size(); ++i)
            if (Row(int(i)).Kind == Kind && Nth-- == 0) return int(i);
        return -1;
    }
    // Maps a visible index to its result row through the Index stored in the visible list.
    const TProcLine& Row(int Visible) {
        return Dlg->Results().Results()[std::size_t(Dlg->Results().Visible()[std::size_t(Visible)].Index)].Row;
    }
    // The point sits 60 pixels in from the left and halfway down the item, inside the drawn text.
    win::POINT Middle(int Index) {
        TRect r = Dlg->ListBox->ItemRect(Index);
        return Point(60, (r.top + r.bottom) / 2);
    }
    // UpdateWindow first, so any pending paint is done before pixels are read. ColorToRGB turns
    // system colours such as clHighlight into the RGB value that GetPixel returns.
    int Count(TColor Colour, const TRect& R) {
        win::HWND h = Dlg->ListBox->Handle();
        win::UpdateWindow(h);
        win::HDC dc = win::GetDC(h);
        int n = 0;
        for (int y = R.top; y < R.bottom; ++y)
            for (int x = R.left; x < R.right; ++x)
                if (TColor(win::GetPixel(dc, x, y)) == TColor(ColorToRGB(Colour))) ++n;
        win::ReleaseDC(h, dc);
        return n;
    }
    std::unique_ptr<TKwRegIniFile> Store;
    std::vector<std::string> Units;
    TIdeHooks Hooks;
    TMainDlg* Dlg = nullptr;
};

} // namespace

// The three runtime files give more than 200 rows, and FileText shows the file count, "3".
TEST_F(MainDlgTest, ShowsTheRowsOfASearch) {
    SearchAndShow();
    EXPECT_GT(Dlg->ListBox->Items()->Count(), 200);
    EXPECT_EQ(Dlg->ClientWidth(), 572);
    EXPECT_EQ(Dlg->FileText->Caption(), "3");
    TRobot::Screenshot("/tmp/dc/maindlg.png", Dlg->Handle());
}

TEST_F(MainDlgTest, HeadersFoldByMouseKeysAndMenu) {
    SearchAndShow();
    int all = Dlg->ListBox->Items()->Count();
    ASSERT_EQ(Row(0).Kind, TRowKind::FileHeader);
    TRobot robot;
    robot.ClickAt(Dlg->ListBox->Handle(), Middle(0));
    robot.Key(win::VK_LEFT); // folds the first file
    Run(robot);
    int folded = Dlg->ListBox->Items()->Count();
    EXPECT_LT(folded, all);
    EXPECT_FALSE(Row(0).Expanded);
    // Folding hides the first file's lines, so the next header's result index skips exactly that
    // many. For example, with 250 rows before and 240 after, 10 lines are hidden and the second
    // visible row is Index 0 + 1 + 10 = 11.
    EXPECT_EQ(Dlg->Results().Visible()[1].Index, Dlg->Results().Visible()[0].Index + 1 + (all - folded))
        << "the next header follows";
    robot.Key(win::VK_RIGHT);
    Run(robot);
    EXPECT_EQ(Dlg->ListBox->Items()->Count(), all);
    // A double click on a header folds it; on the header again unfolds it.
    robot.Wait(1000);
    robot.ClickAt(Dlg->ListBox->Handle(), Middle(0), win::WM_LBUTTONDBLCLK);
    Run(robot);
    // The double click lands on the unfolded first header and folds it back to the folded count.
    EXPECT_EQ(Dlg->ListBox->Items()->Count(), folded);
    // Left and Right on a line row change nothing.
    robot.Key(win::VK_DOWN);
    robot.Key(win::VK_RIGHT);
    Run(robot);
    EXPECT_EQ(Dlg->ListBox->Items()->Count(), folded);
    // The menu folds and unfolds every file.
    TRect r = Dlg->ListBox->ItemRect(2);
    robot.ClickAt(Dlg->ListBox->Handle(), Point(40, r.top + 3), win::WM_RBUTTONDOWN);
    robot.ChooseMenu("&Collapse All");
    Run(robot);
    // Collapse All leaves one header row for each of the three files.
    EXPECT_EQ(Dlg->ListBox->Items()->Count(), 3);
    TRobot::Screenshot("/tmp/dc/maindlg-collapsed.png", Dlg->Handle());
    robot.ClickAt(Dlg->ListBox->Handle(), Point(40, r.top + 3), win::WM_RBUTTONDOWN);
    robot.ChooseMenu("&Expand All");
    Run(robot);
    EXPECT_EQ(Dlg->ListBox->Items()->Count(), all);
}

TEST_F(MainDlgTest, TheMatchIsBoldInTheChosenColour) {
    Store->WriteInteger("Interface", "Color", int(clBlue));
    SearchAndShow();
    EXPECT_EQ(Dlg->MatchColor(), clBlue);
    // The fourth hit row; rows are drawn unselected here, since the first visible row holds the
    // selection.
    int hit = RowOf(TRowKind::Hit, 3);
    int section = RowOf(TRowKind::Section, 1); // the first is selected
    ASSERT_GE(hit, 0);
    ASSERT_GE(section, 0);
    TRect hr = Dlg->ListBox->ItemRect(hit);
    EXPECT_GT(Count(clBlue, hr), 20) << "the name in the match colour";
    // Scrolling the section row to the top makes it painted before its pixels are counted.
    Dlg->ListBox->SetTopIndex(section);
    EXPECT_EQ(Count(clBlue, Dlg->ListBox->ItemRect(section)), 0) << "section keywords in the text colour";
    EXPECT_GT(Count(clWindowText, Dlg->ListBox->ItemRect(section)), 20);
    Dlg->ListBox->SetTopIndex(0);
    EXPECT_EQ(Count(clBlue, Dlg->ListBox->ItemRect(0)), 0) << "a header has no match";
    // Selected: highlight colours, no match colour.
    Dlg->Results().SetItemIndex(hit);
    EXPECT_EQ(Count(clBlue, hr), 0);
    EXPECT_GT(Count(clHighlight, hr), 100);
    // Bold: the name is wider than the same characters drawn plain.
    const std::string& key = Row(hit).Key;
    TCanvas* c = Dlg->ListBox->Canvas();
    c->Font()->Assign(Dlg->ListBox->Font());
    int plain = c->TextWidth(key);
    c->Font()->SetStyle(fsBold);
    int bold = c->TextWidth(key);
    c->Font()->SetStyle(0);
    // The selection moves back to row 0 so the hit is drawn unselected again. The span of blue
    // pixels across the row then gives the drawn width of the name.
    Dlg->Results().SetItemIndex(0);
    win::HWND h = Dlg->ListBox->Handle();
    win::UpdateWindow(h);
    win::HDC dc = win::GetDC(h);
    int left = 10000, right = -1;
    for (int y = hr.top; y < hr.bottom; ++y)
        for (int x = 0; x < Dlg->ListBox->ClientWidth(); ++x)
            if (TColor(win::GetPixel(dc, x, y)) == TColor(ColorToRGB(clBlue))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    win::ReleaseDC(h, dc);
    // The blue span must be wider than the plain width, minus a 3-pixel tolerance, and no wider
    // than the bold width.
    EXPECT_GT(right - left + 1, plain - 3);
    EXPECT_LE(right - left + 1, bold);
    TRobot::Screenshot("/tmp/dc/maindlg-blue.png", Dlg->Handle());
}

TEST_F(MainDlgTest, ARowWithoutItsKeyIsDrawnWholeAndPlain) {
    Store->WriteInteger("Interface", "Color", int(clBlue));
    SearchAndShow();
    TResultsModel& m = Dlg->Results();
    // The model is refilled by hand with one header and one row whose Key "Missing" is not in its
    // text. This checks the drawing when no match can be marked.
    m.ClearResults();
    TProcLine header;
    header.FileName = "C:\\A.PAS";
    header.Kind = TRowKind::FileHeader;
    m.AddRow("C:\\A.PAS", header);
    TProcLine row;
    row.FileName = "C:\\A.PAS";
    row.Line = 7;
    row.Pos = 3;
    row.Key = "Missing";
    m.AddRow("     7  procedure Foo;", row);
    m.RebuildVisibleList();
    Pump();
    TRect r = Dlg->ListBox->ItemRect(1);
    EXPECT_EQ(Count(clBlue, r), 0);
    // The whole row is there, in the text colour: "Foo;" far to the right of the number.
    TCanvas* c = Dlg->ListBox->Canvas();
    // Where "Foo;" starts: the dialog's text indent, 2 pixels, and the width of the text before
    // it.
    int from = Dlg->TextIndent() + 2 + c->TextWidth("     7  procedure ");
    EXPECT_GT(Count(clWindowText, Rect(from, r.top, from + c->TextWidth("Foo;"), r.bottom)), 10);
}

TEST_F(MainDlgTest, TypingSearchesTheRows) {
    SearchAndShow();
    TRobot robot;
    robot.ClickAt(Dlg->ListBox->Handle(), Middle(0));
    robot.Type("strtoint");
    Run(robot);
    // Typing while the list has focus moves the keys into the edit box and makes it the active
    // control.
    EXPECT_EQ(Dlg->Edit->Text(), "strtoint");
    EXPECT_EQ(Dlg->ActiveControl(), Dlg->Edit);
    int sel = Dlg->ListBox->ItemIndex();
    ASSERT_GT(sel, 0);
    std::string text = declsearch::LowerCase(Dlg->ListBox->Items()->Get(sel));
    EXPECT_NE(text.find("strtoint"), std::string::npos);
    // The selection is the first non-header row containing the text; every line row above it lacks
    // the text.
    for (int i = 0; i < sel; ++i) {
        if (Row(i).IsHeader()) continue;
        EXPECT_EQ(declsearch::LowerCase(Dlg->ListBox->Items()->Get(i)).find("strtoint"), std::string::npos) << i;
    }
    EXPECT_EQ(Dlg->FileNameText->Caption(), ShortFileName(Row(0).FileName)) << "the click set it, not the search";
    // Case sensitive: the lower-case text is in no row; the selection stays.
    Dlg->cbCase->SetChecked(true);
    robot.Type("x");
    Run(robot);
    EXPECT_EQ(Dlg->ListBox->ItemIndex(), sel);
    // Down from the edit box goes to the list.
    robot.Key(win::VK_DOWN);
    Run(robot);
    EXPECT_EQ(Dlg->ActiveControl(), Dlg->ListBox);
    EXPECT_EQ(Dlg->ListBox->ItemIndex(), sel + 1);
}

TEST_F(MainDlgTest, ThePopupListsTheFilesEachTimeAndJumps) {
    SearchAndShow();
    TRobot robot;
    std::vector<std::string> seen;
    robot.ClickAt(Dlg->ListBox->Handle(), Point(40, 5), win::WM_RBUTTONDOWN);
    robot.Do([&] { seen = TRobot::OpenMenuItems(); });
    robot.ChooseMenu(ShortFileName(Units[2]));
    Run(robot);
    // Six entries with a separator at index 2. The file names start at index 3, one per searched
    // file, the first being row 0's file.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[2], "-");
    EXPECT_EQ(seen[3], ShortFileName(Row(0).FileName));
    int sel = Dlg->ListBox->ItemIndex();
    ASSERT_GE(sel, 0);
    EXPECT_TRUE(Row(sel).IsHeader());
    EXPECT_TRUE(declsearch::SameText(Row(sel).FileName, Units[2]));
    EXPECT_EQ(Dlg->FileNameText->Caption(), ShortFileName(Row(sel).FileName));
    // A second search with one file less: the menu follows.
    Dlg->SetProjectUnits({Units[0], Units[1]});
    Dlg->Search(Hooks);
    robot.ClickAt(Dlg->ListBox->Handle(), Point(40, 5), win::WM_RBUTTONDOWN);
    robot.Do([&] { seen = TRobot::OpenMenuItems(); });
    robot.Key(win::VK_ESCAPE);
    Run(robot);
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Dlg->ListBoxMnu->Items()->Count(), 5);
}

TEST_F(MainDlgTest, TheChosenRowIsTheOutcome) {
    Dlg->Search(Hooks);
    int hit = RowOf(TRowKind::Hit, 5);
    TProcLine want = Row(hit);
    TRobot robot;
    // Both steps run inside the modal loop. Middle(hit) is read in the second step, after
    // SetTopIndex has scrolled the row into view.
    robot.Do([&] { Dlg->ListBox->SetTopIndex(hit); });
    robot.Do([&] { robot.ClickAt(Dlg->ListBox->Handle(), Middle(hit), win::WM_LBUTTONDBLCLK); });
    EXPECT_EQ(Dlg->ShowModal(), mrOk);
    EXPECT_EQ(Dlg->GotoLine(), want.Line);
    EXPECT_EQ(Dlg->GotoColumn(), want.Pos);
    EXPECT_EQ(Dlg->CurrentFile(), want.FileName);
    EXPECT_EQ(Dlg->NextAction(), 0);
    EXPECT_FALSE(Dlg->Visible());

    // Enter on a file header: its line 1, column 1.
    int header = RowOf(TRowKind::FileHeader, 1);
    Dlg->Results().SetItemIndex(header);
    robot.Key(win::VK_RETURN);
    Dlg->ShowModal();
    EXPECT_TRUE(robot.Done());
    EXPECT_EQ(Dlg->GotoLine(), 1);
    EXPECT_EQ(Dlg->GotoColumn(), 1);
    EXPECT_EQ(Dlg->CurrentFile(), Row(header).FileName);
}

TEST_F(MainDlgTest, CancelOptionsAndHelp) {
    Dlg->Search(Hooks);
    // Before any choice the outcome line is -1.
    EXPECT_EQ(Dlg->GotoLine(), -1);
    TRobot robot;
    robot.Key(win::VK_F1);
    // The help window shows the window's topic; Escape closes it.
    robot.Do([&] { EXPECT_EQ(ShownHelpTopic("DELVO.HLP"), "The Browse Search Results window"); });
    robot.Key(win::VK_ESCAPE);
    robot.Do([&] {
        EXPECT_EQ(ShownHelpTopic("DELVO.HLP"), "");
        // The Back button sits on TopBar, so the click uses the button's own Left and Top within
        // the bar.
        robot.ClickAt(Dlg->TopBar->Handle(), Point(Dlg->btnBack->Left() + 10, Dlg->btnBack->Top() + 10));
    });
    try {
        Dlg->ShowModal();
    } catch (const std::exception& e) {
        FAIL() << e.what() << robot.Describe();
    }
    // The Back button closes the window with next action 2 and no line chosen. Escape afterwards
    // gives 0.
    EXPECT_EQ(Dlg->NextAction(), 2);
    EXPECT_EQ(Dlg->GotoLine(), -1);
    ASSERT_FALSE(RecordedHelpCalls().empty());
    EXPECT_EQ(RecordedHelpCalls().back().Data, 4u);
    robot.Key(win::VK_ESCAPE);
    Dlg->ShowModal();
    EXPECT_TRUE(robot.Done());
    EXPECT_EQ(Dlg->NextAction(), 0);
    EXPECT_EQ(Dlg->GotoLine(), -1);
    // Goto on "Nothing found" does nothing.
    Store->WriteString("Options Last", "Search Text", "NoSuchTextAnywhere");
    Store->WriteBool("Options Last", "Function", false);
    Store->WriteBool("Options Last", "Procedure", false);
    Dlg->Search(Hooks);
    ASSERT_EQ(Dlg->ListBox->Items()->Get(0), "Nothing found");
    Dlg->Show();
    Dlg->BtnFind->Click();
    EXPECT_TRUE(Dlg->Visible());
    EXPECT_EQ(Dlg->GotoLine(), -1);
}

TEST_F(MainDlgTest, PlacementIsStoredAndRestored) {
    Dlg->Show();
    // Hiding the window writes its bounds and state under "Main Coords". A dialog made afterwards
    // from the same store starts with those bounds.
    Dlg->SetBounds(40, 30, 640, 300);
    Dlg->Hide();
    EXPECT_EQ(Store->ReadInteger("Main Coords", "Left", 0), 40);
    EXPECT_EQ(Store->ReadInteger("Main Coords", "Width", 0), 640);
    EXPECT_EQ(Store->ReadInteger("Main Coords", "WindowState", -1), 0);
    auto* again = Make<TMainDlg>(nullptr, Store.get());
    EXPECT_EQ(again->Left(), 40);
    EXPECT_EQ(again->Top(), 30);
    EXPECT_EQ(again->Height(), 300);
    delete again;
    // A stored WindowState of 2 makes the next dialog start maximized.
    Store->WriteInteger("Main Coords", "WindowState", 2);
    again = Make<TMainDlg>(nullptr, Store.get());
    EXPECT_EQ(again->WindowState(), TWindowState::wsMaximized);
    delete again;
    // Never smaller than 580 by 100.
    Dlg->Show();
    Dlg->SetBounds(40, 30, 200, 50);
    win::MINMAXINFO info{};
    // Whatever size was set, WM_GETMINMAXINFO reports a minimum tracking size of 580 by 100.
    win::SendMessage(Dlg->Handle(), win::WM_GETMINMAXINFO, 0, reinterpret_cast<win::LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 580);
    EXPECT_EQ(info.ptMinTrackSize.y, 100);
}

TEST_F(MainDlgTest, EachSearchShowsItsOwnFileAsTheCurrentFile) {
    // With Files Option 1 each search takes the dialog's current file, so the caption follows
    // SetCurrentFile from one search to the next.
    Store->WriteInteger("Files", "Option", 1);
    SearchAndShow();
    EXPECT_EQ(Dlg->FileNameText->Caption(), ShortFileName(Units[0]));
    Dlg->Hide();
    Dlg->SetCurrentFile(Units[1]);
    Dlg->Search(Hooks);
    Dlg->Show();
    Pump();
    EXPECT_EQ(Dlg->FileNameText->Caption(), ShortFileName(Units[1]));
    // What the screen shows is the new name, as a fresh painting of the whole window draws it.
    auto pixels = [&] {
        win::HWND h = Dlg->FileNameText->Parent()->Handle();
        win::UpdateWindow(h);
        TRect r = Dlg->FileNameText->BoundsRect();
        win::HDC dc = win::GetDC(h);
        std::vector<win::COLORREF> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) out.push_back(win::GetPixel(dc, x, y));
        win::ReleaseDC(h, dc);
        return out;
    };
    const auto shown = pixels();
    // A full repaint of the window and all its children must give the same pixels as the caption
    // already shows.
    win::InvalidateRect(Dlg->Handle(), nullptr, true);
    win::RedrawWindow(Dlg->Handle(), nullptr, nullptr, win::RDW_INVALIDATE | win::RDW_ALLCHILDREN | win::RDW_UPDATENOW);
    Pump();
    EXPECT_TRUE(shown == pixels());
    // A search that finds nothing names no file.
    Dlg->SetCurrentFile("C:\\NOWHERE\\NONE.PAS");
    Dlg->Search(Hooks);
    Pump();
    EXPECT_EQ(Dlg->FileNameText->Caption(), "");
}
