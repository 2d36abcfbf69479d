/*
 * Tests the open dialog against a small project tree made on disk, checking the lists it shows,
 * the names it answers and the messages it refuses with. Each test queues robot steps (typed
 * answers, keys, clicks, checks run inside the open dialog), then calls Execute, which plays them
 * out while the dialog is modal. Checks made inside the dialog store what they see in locals, and
 * the test compares them once Execute returns. FocusLinePixels reads painted pixels so a test can
 * tell whether a list draws its focus mark.
 */
#include "CommonDialogTest.h"

#include "vcl/ButtonCtrls.h"
#include "vcl/FileCtrls.h"
#include "vcl/FileDialogs.h"

#include "rtl/Paths.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace vcl;
using testing_support::TBy;
using testing_support::TRobot;
using testing_support::UiTest;

namespace {

// The open dialog over a project in mixed case, set up as the spell checker sets it up.
class OpenDialogTest : public CommonDialogTest<TOpenDialog> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        namespace fs = std::filesystem;
        // The tests expect files made under drive_c to be seen through the C: drive, with the case
        // they were made in.
        fs::path c = fs::path(Root.Path()) / "drive_c";
        for (const char* dir : {"Projects/Demo/inc", "Projects/Other"}) fs::create_directories(c / dir);
        // The names mix upper and lower case so the tests can show that a typed name is answered
        // in the case on disk.
        for (const char* file : {"Projects/Demo/Unit1.PAS", "Projects/Demo/Main.dpr", "Projects/Demo/Readme.txt",
                                 "Projects/Demo/helpers.pas", "Projects/Demo/inc/Defs.INC", "Projects/Other/x.pas"})
            std::ofstream(c / file) << "x";
        ASSERT_TRUE(rtl::SetCurrentDir("C:\\"));
        Dialog = Make<TOpenDialog>(Application);
        Dialog->SetDefaultExt("PAS");
        // Filter indexes start at 1: *.pa? is 1, *.in? is 2 and *.dpr is 3.
        Dialog->SetFilter("Pascal Files (*.pa?)|*.pa?|Include Files (*.in?)|*.in?|Project Files (*.dpr)|*.dpr");
        Dialog->SetOptions(ofFileMustExist | ofHideReadOnly);
        // The folder is given in lower case; the dialog is expected to show it as
        // C:\Projects\Demo, the case on disk.
        Dialog->SetInitialDir("c:\\projects\\demo");
    }
    // Returns the file list's lines in the order the list shows them.
    static std::vector<std::string> Listed(TForm* Form) {
        std::vector<std::string> out;
        auto* list = Find<TFileListBox>(Form, "FileList");
        for (int i = 0; i < list->Items()->Count(); ++i) out.push_back(list->Items()->Get(i));
        return out;
    }
};

TEST_F(OpenDialogTest, ATypedNameGetsTheDefaultExtensionAndTheCaseOnDisk) {
    TRobot robot;
    std::vector<std::string> shown;
    InDialog(robot, [&](TForm* f) {
        shown = Listed(f);
        EXPECT_EQ(f->Caption(), "Open");
        EXPECT_EQ(Find<TEdit>(f, "FileNameEdit")->Text(), "*.pa?");
        EXPECT_EQ(Find<TLabel>(f, "DirLabel")->Caption(), "C:\\Projects\\Demo");
        EXPECT_FALSE(Find<TCheckBox>(f, "ReadOnlyCheck")->Visible());
        TRobot::Screenshot("/tmp/vcl-open-dialog.png", f->Handle());
    });
    robot.AnswerOpenDialog("unit1");
    ASSERT_TRUE(Execute(robot));
    // Only the two Pascal files match *.pa?, and they are listed without regard to case,
    // helpers.pas before Unit1.PAS.
    EXPECT_EQ(shown, (std::vector<std::string>{"helpers.pas", "Unit1.PAS"}));
    EXPECT_EQ(Dialog->FileName(), "C:\\Projects\\Demo\\Unit1.PAS");
    // "unit1" has no extension, so PAS is added and unit1.PAS matches Unit1.PAS on disk.
    EXPECT_EQ(Dialog->FilterIndex(), 1);
}

TEST_F(OpenDialogTest, TypedMasksAndFoldersChangeTheListsAndKeepTheWindowOpen) {
    TRobot robot;
    std::vector<std::vector<std::string>> lists;
    std::vector<std::string> folders, fields;
    auto look = [&](TForm* f) {
        lists.push_back(Listed(f));
        folders.push_back(Find<TDirectoryListBox>(f, "DirList")->Directory());
        fields.push_back(Find<TEdit>(f, "FileNameEdit")->Text());
    };
    TForm* form = nullptr;
    InDialog(robot, [&](TForm* f) { form = f; });
    // A typed mask or folder does not close the dialog; each look records the state after one
    // answer.
    robot.AnswerOpenDialog("*.dpr;*.txt");
    robot.Do([&] { look(form); });
    robot.AnswerOpenDialog("inc");
    robot.Do([&] { look(form); });
    robot.AnswerOpenDialog("..\\..\\other\\*.*");
    robot.Do([&] { look(form); });
    robot.AnswerOpenDialog("\\Projects\\Demo\\main.DPR");
    ASSERT_TRUE(Execute(robot));
    ASSERT_EQ(lists.size(), 3u);
    // The mask *.dpr;*.txt replaces *.pa?, and the name field keeps it.
    EXPECT_EQ(lists[0], (std::vector<std::string>{"Main.dpr", "Readme.txt"}));
    EXPECT_EQ(folders[0], "C:\\Projects\\Demo");
    EXPECT_EQ(fields[0], "*.dpr;*.txt");
    // "inc" is a folder, so the dialog moves into it and keeps the mask; Defs.INC matches neither
    // part of it, so the list is empty.
    EXPECT_EQ(lists[1], std::vector<std::string>{});
    EXPECT_EQ(folders[1], "C:\\Projects\\Demo\\inc");
    EXPECT_EQ(fields[1], "*.dpr;*.txt");
    // From inc, ..\.. goes up to Projects and other goes down to Other, shown in its case on disk;
    // the last part becomes the new mask.
    EXPECT_EQ(lists[2], std::vector<std::string>{"x.pas"});
    EXPECT_EQ(folders[2], "C:\\Projects\\Other");
    EXPECT_EQ(fields[2], "*.*");
    // A path that starts with a backslash is taken from the root of the current drive, and
    // main.DPR comes back as Main.dpr.
    EXPECT_EQ(Dialog->FileName(), "C:\\Projects\\Demo\\Main.dpr");
}

TEST_F(OpenDialogTest, ANameThatIsNotThereIsRefusedWithItsMessage) {
    TRobot robot;
    std::vector<std::string> messages, captions;
    auto record = [&](win::HWND box) {
        captions.push_back(win::GetWindowText(box));
        messages.push_back(TRobot::ChildText(box, "Message"));
    };
    robot.AnswerOpenDialog("nothing");
    robot.OnNextModal(record);
    robot.AnswerNextModal(TBy::Caption("OK"));
    robot.AnswerOpenDialog("Z:\\no such folder\\x.pas");
    robot.OnNextModal(record);
    robot.AnswerNextModal(TBy::Caption("OK"));
    robot.AnswerOpenDialog("\"helpers\"");
    ASSERT_TRUE(Execute(robot));
    // Each refusal is a message box over the dialog, captioned with the dialog's title; its OK
    // button is pressed and the dialog stays open for the next answer.
    EXPECT_EQ(captions, (std::vector<std::string>{"Open", "Open"}));
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "nothing.PAS\nFile not found.\nPlease verify the correct filename was given.",
                  "Z:\\no such folder\\x.pas\nPath does not exist.\nPlease verify the correct path was given.",
              }));
    // The quotes are taken off before PAS is added, so "helpers" finds helpers.pas.
    EXPECT_EQ(Dialog->FileName(), "C:\\Projects\\Demo\\helpers.pas");

    // Without the option a new name is answered as typed, in the folder shown.
    Dialog->SetOptions(ofHideReadOnly);
    TRobot again;
    again.AnswerOpenDialog("New.pas");
    ASSERT_TRUE(Execute(again));
    EXPECT_EQ(Dialog->FileName(), "C:\\Projects\\Demo\\New.pas");
}

// Two Down keys in the filter box go from the first file type to the third, *.dpr, and the list
// and name field follow.
TEST_F(OpenDialogTest, AFileTypeChosenListsItsFilesAndIsKept) {
    TRobot robot;
    std::vector<std::string> shown;
    TForm* form = nullptr;
    InDialog(robot, [&](TForm* f) {
        form = f;
        Find<TComboBox>(f, "FilterCombo")->SetFocus();
    });
    robot.Key(win::VK_DOWN);
    robot.Key(win::VK_DOWN);
    robot.Do([&] {
        shown = Listed(form);
        EXPECT_EQ(Find<TEdit>(form, "FileNameEdit")->Text(), "*.dpr");
        // A double click on a file chooses it.
        auto* files = Find<TFileListBox>(form, "FileList");
        TRect r = files->ItemRect(0);
        win::POINT at{r.left + 10, (r.top + r.bottom) / 2};
        // Two clicks on the same point make a double click on the first line, which chooses
        // Main.dpr.
        robot.ClickAt(files->Handle(), at);
        robot.ClickAt(files->Handle(), at);
    });
    ASSERT_TRUE(Execute(robot));
    EXPECT_EQ(shown, std::vector<std::string>{"Main.dpr"});
    EXPECT_EQ(Dialog->FileName(), "C:\\Projects\\Demo\\Main.dpr");
    EXPECT_EQ(Dialog->FilterIndex(), 3);
}

// The name given, *.PAS, is a mask: it is shown in the field and decides the list, though filter 2
// is the include files.
TEST_F(OpenDialogTest, CancelAnswersFalseAndChangesNothing) {
    // As the spell checker asks for a file it cannot find: a title, a folder, a mask.
    Dialog->SetTitle("Open C:\\Projects\\Demo\\Gone.pas");
    Dialog->SetInitialDir("C:\\Projects\\Demo");
    Dialog->SetFileName("*.PAS");
    Dialog->SetFilterIndex(2);
    TRobot robot;
    std::vector<std::string> shown;
    std::string caption, field;
    InDialog(robot, [&](TForm* f) {
        shown = Listed(f);
        caption = f->Caption();
        field = Find<TEdit>(f, "FileNameEdit")->Text();
    });
    robot.AnswerOpenDialog("inc");
    // The first answer moves into inc; the empty answer is expected to end the dialog without a
    // choice.
    robot.AnswerOpenDialog("");
    EXPECT_FALSE(Execute(robot));
    EXPECT_EQ(shown, (std::vector<std::string>{"helpers.pas", "Unit1.PAS"}));
    EXPECT_EQ(caption, "Open C:\\Projects\\Demo\\Gone.pas");
    EXPECT_EQ(field, "*.PAS");
    EXPECT_EQ(Dialog->FileName(), "*.PAS");
    EXPECT_EQ(Dialog->FilterIndex(), 2);
    EXPECT_EQ(rtl::GetCurrentDir(), "C:\\");
}

// The pixels of the line that has (or would have) the focus mark in a list: its top and bottom rows.
std::vector<win::COLORREF> FocusLinePixels(TCustomListBox* List) {
    // Painting that is still pending is done first, so the pixels show the list's present state.
    win::UpdateWindow(List->Handle());
    TRect r = List->ItemRect(std::max(0, List->ItemIndex()));
    std::vector<win::COLORREF> out;
    // The bottom of a rect is outside it, so bottom - 1 is the last row of the line.
    for (int y : {int(r.top), int(r.bottom) - 1})
        for (int x = 0; x < List->ClientWidth(); ++x) out.push_back(testing_support::ClientPixel(List, x, y));
    return out;
}

TEST_F(OpenDialogTest, TabIntoTheFileAndFolderListsShowsTheFocusMarkAtOnce) {
    TRobot robot;
    TForm* form = nullptr;
    std::vector<std::vector<win::COLORREF>> files, folders;
    auto look = [&] {
        files.push_back(FocusLinePixels(Find<TFileListBox>(form, "FileList")));
        folders.push_back(FocusLinePixels(Find<TDirectoryListBox>(form, "DirList")));
    };
    InDialog(robot, [&](TForm* f) {
        form = f;
        look();
    });
    // Each Tab is followed by a look, so files and folders each end with three samples: open,
    // after one Tab, after two.
    robot.Key(win::VK_TAB); // from the name field into the files (none chosen)
    robot.Do(look);
    robot.Key(win::VK_TAB); // on into the folders (the current one chosen)
    robot.Do(look);
    robot.Key(win::VK_ESCAPE);
    EXPECT_FALSE(Execute(robot));
    ASSERT_EQ(files.size(), 3u);
    EXPECT_NE(files[1], files[0]) << "the file list shows the mark when Tab reaches it";
    EXPECT_EQ(files[2], files[0]) << "and takes it away when Tab leaves it";
    EXPECT_EQ(folders[1], folders[0]);
    // The folder list is unchanged after the first Tab and changes only when the second Tab
    // reaches it.
    EXPECT_NE(folders[2], folders[1]) << "the folder list shows the mark when Tab reaches it";
}

} // namespace
