// A whole check through the stand-in IDE: the real libquillor.so walks a copy of the example
// project with misspelt words added, the robot answering its dialog and message boxes.
#include "spellexpert/tests/FilterOracle.h"

#include "spellengine/Dictionary.h"
#include "spellengine/tests/DctFixture.h"

#include "ide/Ide.h"
#include "ide/tests/IdeFixture.h"
#include "rtl/Files.h"
#include "rtl/FormFiles.h"
#include "rtl/Paths.h"
#include "rtl/SysUtils.h"
#include "rtl/TestHooks.h"
#include "testing/UiTest.h"

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <vector>

namespace {

using testing_support::TBy;
using testing_support::TRobot;

const std::string Demo = ide_test::DemoDir;
const std::string LongRun(60, 'x');
// The form's text, with a misspelt word and an accented one in its caption.
std::string FormText(const std::string& Caption) {
    return "object MainForm: TMainForm\r\n  Left = 200\r\n  Top = 108\r\n  Caption = '" + Caption + "'\r\nend\r\n";
}

class QuillorWalkTest : public testing_support::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        FOldDir = rtl::GetCurrentDir();
        ide_test::CopyDemoProject(Root.Path());
        // The user word list is kept in the current folder.
        rtl::SetCurrentDir(rtl::WinPath(Root.Path()));
        AddMistakes();
        Ide = std::make_unique<ide::TIde>();
        ASSERT_TRUE(Ide->LoadLibrary(ide::TLibraryKind::Quillor, LibraryFile()));
        ASSERT_TRUE(Ide->OpenProject(Demo + "Demo.dpr"));
        ASSERT_TRUE(Ide->OpenFile(Demo + "Main.pas"));
        Original = Text("Main.pas");
    }
    void TearDown() override {
        rtl::SetWriteFailureHook(nullptr);
        Ide.reset();
        rtl::SetCurrentDir(FOldDir);
        UiTest::TearDown();
    }
    virtual std::string LibraryFile() { return QUILLOR_LIBRARY_FILE; }

    void Write(const std::string& Name, const std::string& Data) {
        std::ofstream(rtl::HostPath(Demo + Name), std::ios::binary | std::ios::trunc) << Data;
    }
    std::string Text(const std::string& Name) {
        auto t = ide::ReadWholeFile(Demo + Name);
        return t ? *t : std::string("<missing>");
    }
    bool Exists(const std::string& Name) { return rtl::FileExists(Demo + Name); }

    // Strings and comments with mistakes in the project file, a unit and its include file; the
    // project also names a unit that is not there.
    void AddMistakes() {
        Write("Demo.dpr", "program Demo;\r\n\r\nuses\r\n  Forms,\r\n  Main in 'MAIN.PAS' {MainForm},\r\n"
                          "  Gone in 'Gone.pas',\r\n  Helpers; { (* not a unit *) }\r\n\r\n{$R *.RES}\r\n\r\n"
                          "begin\r\n  Application.Initialize;\r\n  Application.Run;\r\nend.\r\n");
        Write("Main.pas", "unit Main;\r\n\r\ninterface\r\n\r\nuses\r\n  Forms;\r\n\r\n"
                          "type\r\n  TMainForm = class(TForm)\r\n  public\r\n    procedure Bump;\r\n  end;\r\n\r\n"
                          "implementation\r\n\r\n{$I Defs.inc}\r\n\r\n"
                          "procedure TMainForm.Bump;\r\nbegin\r\n  { Count the clickz }\r\n"
                          "  Caption := 'Helo there " +
                              LongRun + "';\r\nend;\r\n\r\nend.\r\n");
        Write("Defs.inc", "{ Shared definitionz }\r\nconst\r\n  Greeting = 'Welcom home';\r\n");
        Write("Main.dfm", Binary(FormText("Demo Formm f\xFCr you")));
    }
    // A form's text as its binary form file.
    std::string Binary(const std::string& Text) {
        Write("Form.tmp", Text);
        rtl::ObjectTextFileToResourceFile(Demo + "Form.tmp", Demo + "Form.bin");
        std::string bytes = this->Text("Form.bin");
        std::filesystem::remove(rtl::HostPath(Demo + "Form.tmp"));
        std::filesystem::remove(rtl::HostPath(Demo + "Form.bin"));
        return bytes;
    }
    void WriteSettings(const std::string& Lines) {
        std::filesystem::create_directories(Root.Path() + "/drive_c/windows");
        std::ofstream(Root.Path() + "/drive_c/windows/Quillo.INI") << "[Quillo]\n" << Lines;
    }

    static win::HWND Dialog() { return TRobot::FindWindow(TBy::Name("QuilloDlg")); }
    // Waits until the dialog offers Word as not found and waits for a choice (the change field
    // has the focus), then presses Button, after putting Replacement in the change field when one
    // is given.
    void Answer(TRobot& Robot, const std::string& Word, const char* Button, const std::string& Replacement = "") {
        Robot.WaitUntil("the dialog offering " + Word, [Word] {
            win::HWND d = Dialog();
            return d && TRobot::ChildText(d, "lblFound") == "Not found:" &&
                   TRobot::ChildText(d, "edtCurWord") == Word &&
                   win::GetFocus() == TRobot::FindControl(TBy::Name("edtWord"), d);
        });
        if (!Replacement.empty())
            Robot.Do([Replacement] {
                win::HWND edit = TRobot::FindControl(TBy::Name("edtWord"), Dialog());
                win::SendMessage(edit, win::WM_SETTEXT, 0, win::LPARAM(Replacement.c_str()));
            });
        Robot.Click(TBy::Name(Button), TBy::Name("QuilloDlg"));
    }
    // The two words of the unit's form that a strings check offers, both skipped.
    void SkipTheFormsWords(TRobot& Robot) {
        Answer(Robot, "Formm", "btnSkip");
        Answer(Robot, "f\xFCr", "btnSkip");
    }
    // Presses a check button of the main window, with "Check Entire Project" cleared first when
    // only the current file is to be checked.
    void Start(TRobot& Robot, const char* Button, bool Project = true) {
        if (!Project) Robot.Click(TBy::Name("cbProject"), TBy::Caption("Quillo Checking Expert"));
        Robot.Click(TBy::Name(Button), TBy::Caption("Quillo Checking Expert"));
    }
    // Takes the text of the next message box and presses Button there. (The robot's modal
    // answers would take the editor window for one while the IDE's windows are disabled.)
    void AnswerBox(TRobot& Robot, std::vector<std::string>& Texts, const char* Button = "OK") {
        Robot.WaitUntil("a message box", [this, &Texts] {
            win::HWND box = nullptr;
            win::EnumWindows([&](win::HWND w) {
                if (win::IsWindowVisible(w) && w != FLastBox && !TRobot::ChildText(w, "Message").empty()) box = w;
                return box == nullptr;
            });
            if (!box) return false;
            FLastBox = box;
            Texts.push_back(TRobot::ChildText(box, "Message"));
            return true;
        });
        // The box is the topmost window.
        Robot.Click(TBy::Name(Button));
    }
    void ExpectIdeRestored() {
        EXPECT_TRUE(rtl::SameText(Ide->ToolServices()->GetProjectName(), Demo + "Demo.dpr"));
        EXPECT_TRUE(rtl::SameText(Ide->CurrentFile(), Demo + "Main.pas"));
        EXPECT_EQ(TRobot::FindWindow(TBy::Name("QuilloDlg")), nullptr);
        EXPECT_EQ(TRobot::FindWindow(TBy::Name("IDESpeller")), nullptr);
    }

    std::unique_ptr<ide::TIde> Ide;
    std::string Original;

private:
    std::string FOldDir;
    win::HWND FLastBox = nullptr;
};

std::string Replaced(std::string Text, const std::string& From, const std::string& To) {
    const auto at = Text.find(From);
    if (at != std::string::npos) Text.replace(at, From.size(), To);
    return Text;
}

TEST_F(QuillorWalkTest, TheStringsOfTheProjectAreCheckedAndWrittenBack) {
    ide::TIdeWindows& windows = Ide->ShowWindows();
    TRobot robot;
    std::vector<std::string> boxes;
    Start(robot, "btnCheckStrings");
    // The editor window lies over the IDE's code editor and the dialog over its Object Inspector.
    win::RECT editor{}, code{}, dialog{}, inspector{};
    robot.WaitUntil("the dialog shown", [] { return Dialog() != nullptr; });
    robot.Do([&] {
        win::GetWindowRect(TRobot::FindWindow(TBy::Name("IDESpeller")), &editor);
        win::GetWindowRect(windows.EditWindow(), &code);
        win::GetWindowRect(Dialog(), &dialog);
        win::GetWindowRect(windows.PropertyInspector(), &inspector);
    });
    robot.WaitUntil("the first word offered",
                    [] { return Dialog() && win::GetFocus() == TRobot::FindControl(TBy::Name("edtWord"), Dialog()); });
    robot.Do([] { TRobot::Screenshot(std::string(SUITE_BINARY_DIR) + "/quillor-check.png"); });
    Answer(robot, "Helo", "btnReplace", "Hello");
    Answer(robot, "Welcom", "btnSkip");
    Answer(robot, "Formm", "btnReplace", "Form");
    Answer(robot, "f\xFCr", "btnSkip");
    AnswerBox(robot, boxes, "Yes"); // the form overwritten
    AnswerBox(robot, boxes, "Yes"); // Gone.pas not found: ignored
    AnswerBox(robot, boxes);
    EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
    EXPECT_TRUE(robot.Done()) << robot.Describe();

    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], Demo + "MAIN.DFM already exists. Overwrite?");
    EXPECT_EQ(boxes[1], Demo + "Gone.pas not found... Ignore file?");
    EXPECT_EQ(boxes[2], "Quillo Checking Complete.");
    // The form is its original but for the changed word, its accented letter kept.
    EXPECT_EQ(Text("Main.dfm"), Binary(FormText("Demo Form f\xFCr you")));
    EXPECT_EQ(Text("Main.~DF"), Binary(FormText("Demo Formm f\xFCr you")));
    // The long run is passed over, not taken for the end of the check.
    EXPECT_EQ(Text("Main.pas"), Replaced(Original, "'Helo there", "'Hello there"));
    EXPECT_EQ(Text("Main.~pa"), Original);
    EXPECT_EQ(Text("Defs.inc"), "{ Shared definitionz }\r\nconst\r\n  Greeting = 'Welcom home';\r\n");
    EXPECT_TRUE(Exists("Defs.~in"));
    EXPECT_TRUE(Exists("Demo.~dp"));
    ExpectIdeRestored();
    EXPECT_EQ(Ide->Messages(), std::vector<std::string>{});
    EXPECT_EQ(std::tie(editor.left, editor.top, editor.right, editor.bottom),
              std::tie(code.left, code.top, code.right, code.bottom));
    // The dialog keeps its own width.
    EXPECT_EQ(std::tie(dialog.left, dialog.top, dialog.bottom),
              std::tie(inspector.left, inspector.top, inspector.bottom));
}

TEST_F(QuillorWalkTest, TheCommentsOfTheCurrentFileWithoutBackups) {
    WriteSettings("Backup=0\n");
    TRobot robot;
    std::vector<std::string> boxes;
    Start(robot, "btnCheckComments", false);
    Answer(robot, "Defs", "btnSkipAll"); // of the include directive
    Answer(robot, "clickz", "btnReplaceAll", "clicks");
    Answer(robot, "definitionz", "btnReplace", "definitions");
    AnswerBox(robot, boxes);
    EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
    EXPECT_TRUE(robot.Done()) << robot.Describe();

    EXPECT_EQ(boxes, std::vector<std::string>{"Quillo Checking Complete."});
    EXPECT_EQ(Text("Main.pas"), Replaced(Original, "clickz", "clicks"));
    EXPECT_EQ(Text("Defs.inc"), "{ Shared definitions }\r\nconst\r\n  Greeting = 'Welcom home';\r\n");
    for (const char* backup : {"Main.~pa", "Defs.~in", "Demo.~dp"}) EXPECT_FALSE(Exists(backup)) << backup;
    ExpectIdeRestored();
}

// The user word list is written after every file's check; one that gained no word keeps its file
// as it was, the same file with the same time, so that a check waits for no disk.
TEST_F(QuillorWalkTest, AUserWordListThatGainedNoWordIsLeftUntouched) {
    WriteSettings("Backup=0\n");
    // In the current folder while the check runs: the project's.
    const std::string list = rtl::HostPath(Demo + "USERDCT.TXT");
    std::ofstream(list, std::ios::binary) << "definitionz\r\nzzz\r\n";
    struct stat before {};
    ASSERT_EQ(::stat(list.c_str(), &before), 0);
    TRobot robot;
    std::vector<std::string> boxes;
    Start(robot, "btnCheckComments", false);
    Answer(robot, "Defs", "btnSkipAll");
    Answer(robot, "clickz", "btnSkipAll");
    AnswerBox(robot, boxes);
    EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
    EXPECT_TRUE(robot.Done()) << robot.Describe();
    EXPECT_EQ(boxes, std::vector<std::string>{"Quillo Checking Complete."});
    EXPECT_EQ(Ide->Messages(), std::vector<std::string>{});

    struct stat after {};
    ASSERT_EQ(::stat(list.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    auto text = ide::ReadWholeFile(Demo + "USERDCT.TXT");
    EXPECT_EQ(text ? *text : std::string("<missing>"), "definitionz\r\nzzz\r\n");
    ExpectIdeRestored();
}

TEST_F(QuillorWalkTest, WithAFormCurrentItsUnitIncludeAndFormAreCheckedAndDecliningKeepsTheForm) {
    ASSERT_TRUE(Ide->OpenFile(Demo + "Main.dfm"));
    const std::string form = Text("Main.dfm");
    TRobot robot;
    std::vector<std::string> boxes;
    Start(robot, "btnCheckStrings", false);
    Answer(robot, "Helo", "btnSkip");
    Answer(robot, "Welcom", "btnSkip");
    Answer(robot, "Formm", "btnReplace", "Form");
    Answer(robot, "f\xFCr", "btnSkip");
    AnswerBox(robot, boxes, "No");
    AnswerBox(robot, boxes);
    EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
    EXPECT_TRUE(robot.Done()) << robot.Describe();

    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(rtl::SameText(boxes[0], Demo + "Main.DFM already exists. Overwrite?")) << boxes[0];
    EXPECT_EQ(Text("Main.dfm"), form);
    // The checked text stays beside the form.
    EXPECT_NE(Text("Main.txt").find("Demo Form f\xFCr you"), std::string::npos) << Text("Main.txt");
    EXPECT_FALSE(Exists("Demo.~dp"));
    EXPECT_TRUE(rtl::SameText(Ide->CurrentFile(), Demo + "Main.PAS")) << Ide->CurrentFile();
}

TEST_F(QuillorWalkTest, AFileThatCannotBeLoadedWholeIsSkippedWithItsNameAndTheWalkGoesOn) {
    const std::string include = "{ " + std::string(40000, 'x') + " }\r\nconst Greeting = 'Welcom';\r\n";
    Write("Defs.inc", include);
    TRobot robot;
    std::vector<std::string> boxes;
    Start(robot, "btnCheckStrings", false);
    Answer(robot, "Helo", "btnSkip");
    AnswerBox(robot, boxes);
    SkipTheFormsWords(robot);
    AnswerBox(robot, boxes);
    EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
    EXPECT_TRUE(robot.Done()) << robot.Describe();

    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("Defs.inc was not checked."), std::string::npos) << boxes[0];
    // The walk went on, but the check is not reported complete.
    EXPECT_EQ(boxes[1], "Quillo Checking did not complete: 1 file was not checked.");
    EXPECT_EQ(Text("Defs.inc"), include);
    ExpectIdeRestored();
}

TEST_F(QuillorWalkTest, AProjectFileThatCannotBeBackedUpLeavesTheCheckNotComplete) {
    // The project's folder takes no new file: the project file's backup fails.
    rtl::SetWriteFailureHook([](std::string_view name) {
        return rtl::SameText(rtl::ExtractFileName(std::string(name)), "Demo.~dp") ? 13 : 0;
    });
    TRobot robot;
    std::vector<std::string> boxes;
    Start(robot, "btnCheckStrings");
    AnswerBox(robot, boxes);
    AnswerBox(robot, boxes);
    EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
    EXPECT_TRUE(robot.Done()) << robot.Describe();

    EXPECT_EQ(boxes, (std::vector<std::string>{Demo + "Demo.dpr could not be backed up and was not checked.",
                                               "Quillo Checking did not complete: 1 file was not checked."}));
    EXPECT_EQ(Text("Main.pas"), Original);
    ExpectIdeRestored();
}

// Include files named with a folder and without an extension, a brace comment holding "(*", and
// replacements with an apostrophe inside the strings of a unit, an include file and the form.
TEST_F(QuillorWalkTest, IncludeFilesUnderTheUnitsFolderAndApostrophesInsideStrings) {
    Write("Main.pas", Replaced(Original, "{$I Defs.inc}", "{$I sub\\Defs.inc}\r\n{$I DEFS}\r\n{ see (* the note }"));
    Original = Text("Main.pas");
    std::filesystem::create_directories(rtl::HostPath(Demo) + "/sub");
    Write("sub\\Defs.inc", "const\r\n  Greeting = 'Welcom home';\r\n");
    Write("DEFS", "const\r\n  Other = 'dont go';\r\n");
    TRobot robot;
    std::vector<std::string> boxes;
    Start(robot, "btnCheckStrings", false);
    Answer(robot, "Helo", "btnReplace", "Hello");
    Answer(robot, "Welcom", "btnSkip");
    Answer(robot, "dont", "btnReplace", "don't");
    Answer(robot, "Formm", "btnReplace", "Form's");
    Answer(robot, "f\xFCr", "btnSkip");
    AnswerBox(robot, boxes, "Yes"); // the form overwritten
    AnswerBox(robot, boxes);
    EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
    EXPECT_TRUE(robot.Done()) << robot.Describe();

    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "Quillo Checking Complete.");
    EXPECT_EQ(Text("Main.pas"), Replaced(Original, "'Helo there", "'Hello there"));
    EXPECT_EQ(Text("DEFS"), "const\r\n  Other = 'don''t go';\r\n");
    EXPECT_EQ(Text("DEFS~"), "const\r\n  Other = 'dont go';\r\n");
    EXPECT_TRUE(Exists("sub\\Defs.~in"));
    EXPECT_EQ(Text("Main.dfm"), Binary(FormText("Demo Form''s f\xFCr you")));
    ExpectIdeRestored();
}

TEST_F(QuillorWalkTest, NoSuggestionsFromTheOptionsReachTheComponentWhichRefusesThem) {
    WriteSettings("Backup=0\n[VmkSpell]\nSuggestions=0\n");
    TRobot robot;
    std::vector<std::string> boxes;
    Start(robot, "btnCheckStrings", false);
    AnswerBox(robot, boxes);
    Answer(robot, "Helo", "btnClose");
    EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
    EXPECT_TRUE(robot.Done()) << robot.Describe();

    EXPECT_EQ(boxes, std::vector<std::string>{"Invlid number of suggestions."});
    ExpectIdeRestored();
}

// Read-only files are skipped, each with a message naming it, before any of their words is
// offered; the include file a read-only unit names is still checked.
TEST_F(QuillorWalkTest, ReadOnlyFilesAreSkippedWithTheirNamesBeforeAnyWordIsOffered) {
    namespace fs = std::filesystem;
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(rtl::HostPath(Demo + "Main.pas"), readOnly);
    fs::permissions(rtl::HostPath(Demo + "Main.dfm"), readOnly);
    const std::string form = Text("Main.dfm");
    TRobot robot;
    std::vector<std::string> boxes;
    Start(robot, "btnCheckStrings");
    AnswerBox(robot, boxes);
    robot.Do([] { TRobot::Screenshot("/tmp/quillor-read-only.png"); });
    Answer(robot, "Welcom", "btnReplace", "Welcome");
    AnswerBox(robot, boxes);
    AnswerBox(robot, boxes, "Yes"); // Gone.pas not found: ignored
    AnswerBox(robot, boxes);
    EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
    EXPECT_TRUE(robot.Done()) << robot.Describe();

    EXPECT_EQ(boxes, (std::vector<std::string>{"Cannot create file " + Demo + "MAIN.PAS: the file is read-only\r" +
                                                   Demo + "MAIN.PAS was not checked.",
                                               "Cannot create file " + Demo + "MAIN.DFM: the file is read-only\r" +
                                                   Demo + "MAIN.DFM was not checked.",
                                               Demo + "Gone.pas not found... Ignore file?",
                                               "Quillo Checking did not complete: 2 files were not checked."}));
    EXPECT_EQ(Text("Main.pas"), Original);
    EXPECT_EQ(Text("Main.dfm"), form);
    EXPECT_FALSE(Exists("Main.~pa")) << "no backup of a file that is not checked";
    EXPECT_FALSE(Exists("Main.~DF"));
    EXPECT_EQ(Text("Defs.inc"), "{ Shared definitionz }\r\nconst\r\n  Greeting = 'Welcome home';\r\n");
    ExpectIdeRestored();
}

TEST_F(QuillorWalkTest, AMissingUnitNotIgnoredIsChosenInTheOpenDialog) {
    Write("Other.pas", "unit Other;\r\n\r\nconst\r\n  S = 'Wrold';\r\n\r\nend.\r\n");
    TRobot robot;
    std::vector<std::string> boxes;
    std::string title;
    Start(robot, "btnCheckStrings");
    Answer(robot, "Helo", "btnSkipAll");
    Answer(robot, "Welcom", "btnSkipAll");
    Answer(robot, "Formm", "btnSkipAll");
    Answer(robot, "f\xFCr", "btnSkipAll");
    AnswerBox(robot, boxes, "No");
    robot.OnNextModal([&title](win::HWND dialog) { title = TRobot::TextOf(dialog); });
    robot.AnswerOpenDialog(Demo + "Other.pas");
    Answer(robot, "Wrold", "btnReplace", "World");
    AnswerBox(robot, boxes);
    EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
    EXPECT_TRUE(robot.Done()) << robot.Describe();

    EXPECT_EQ(boxes,
              (std::vector<std::string>{Demo + "Gone.pas not found... Ignore file?", "Quillo Checking Complete."}));
    EXPECT_EQ(title, "Open " + Demo + "Gone.pas");
    EXPECT_EQ(Text("Other.pas"), "unit Other;\r\n\r\nconst\r\n  S = 'World';\r\n\r\nend.\r\n");
    ExpectIdeRestored();
}

TEST_F(QuillorWalkTest, CancelEndsTheWalkWithNothingSavedAndNoCompletion) {
    TRobot robot;
    std::vector<std::string> boxes;
    Start(robot, "btnCheckStrings");
    Answer(robot, "Helo", "btnReplace", "Hello");
    Answer(robot, "Welcom", "btnClose");
    EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
    EXPECT_TRUE(robot.Done()) << robot.Describe();

    EXPECT_EQ(boxes, std::vector<std::string>{});
    // The unit finished before the cancel is saved; the include file in hand is not.
    EXPECT_EQ(Text("Main.pas"), Replaced(Original, "'Helo there", "'Hello there"));
    EXPECT_EQ(Text("Defs.inc"), "{ Shared definitionz }\r\nconst\r\n  Greeting = 'Welcom home';\r\n");
    ExpectIdeRestored();
}

TEST_F(QuillorWalkTest, AFileThatCannotBeWrittenEndsTheRunWithItsErrorAndTheIdeRestored) {
    rtl::SetWriteFailureHook([](std::string_view name) {
        return rtl::SameText(rtl::ExtractFileName(std::string(name)), "Main.pas") ? 28 : 0; // disk full
    });
    TRobot robot;
    std::vector<std::string> boxes;
    Start(robot, "btnCheckStrings");
    Answer(robot, "Helo", "btnReplace", "Hello");
    AnswerBox(robot, boxes);
    EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
    EXPECT_TRUE(robot.Done()) << robot.Describe();

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(rtl::UpperCase(boxes[0]).find("MAIN.PAS"), std::string::npos) << boxes[0];
    EXPECT_EQ(Text("Main.pas"), Original);
    ExpectIdeRestored();
}

// --- the word filter on the lines of real projects --------------------------------------------

// A unit of the demo with Body as its implementation part.
std::string UnitWith(const std::string& Body) {
    return "unit Main;\r\n\r\ninterface\r\n\r\nuses\r\n  Forms;\r\n\r\nimplementation\r\n\r\n" + Body + "\r\nend.\r\n";
}

// A typographic quote (0x92) inside a string ends nothing: the string's words are offered and
// the code after it is not, so Change All leaves the variable alone.
TEST_F(QuillorWalkTest, ATypographicQuoteInAStringLeavesTheCodeAfterItAlone) {
    Write("Main.pas", UnitWith("procedure Bump;\r\nvar\r\n  Recieve: Integer;\r\nbegin\r\n"
                               "  ShowMessage('Don\x92t recieve');\r\n  Recieve := 1;\r\nend;\r\n"));
    Original = Text("Main.pas");
    TRobot robot;
    std::vector<std::string> boxes;
    Start(robot, "btnCheckStrings", false);
    Answer(robot, "recieve", "btnReplaceAll", "receive");
    SkipTheFormsWords(robot);
    AnswerBox(robot, boxes);
    EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
    EXPECT_TRUE(robot.Done()) << robot.Describe();

    EXPECT_EQ(boxes, std::vector<std::string>{"Quillo Checking Complete."});
    EXPECT_EQ(Text("Main.pas"), Replaced(Original, "Don\x92t recieve", "Don\x92t receive"));
}

// A form string longer than a line of the form's text is one string to the filter: the word
// across the place where the text would break it is offered whole and written back whole.
TEST_F(QuillorWalkTest, AWordOfALongFormStringIsOfferedAndReplacedWhole) {
    const std::string caption = "A caption long enough to be broken in two by the writer at an explanasion of it";
    Write("Main.dfm", Binary(FormText(caption)));
    TRobot robot;
    std::vector<std::string> boxes;
    Start(robot, "btnCheckStrings", false);
    Answer(robot, "Helo", "btnSkip");
    Answer(robot, "Welcom", "btnSkip");
    Answer(robot, "explanasion", "btnReplace", "explanation");
    AnswerBox(robot, boxes, "Yes"); // the form overwritten
    AnswerBox(robot, boxes);
    EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
    EXPECT_TRUE(robot.Done()) << robot.Describe();

    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "Quillo Checking Complete.");
    EXPECT_EQ(Text("Main.dfm"), Binary(FormText(Replaced(caption, "explanasion", "explanation"))));
}

// A "}" at the end of a line inside a "(* *)" comment (and a "*)" inside braces) does not end
// the comment: the lines after it are checked as the colouring shows them, comment.
TEST_F(QuillorWalkTest, ACommentCloserOfTheOtherKindDoesNotEndTheComment) {
    WriteSettings("Backup=0\n");
    Write("Main.pas", UnitWith("(* A note that ends its line with a brace }\r\n   a misspeled word *)\r\n"
                               "{ and one that ends with the other closer *)\r\n   a secund word }\r\n"
                               "const Cde = 'notacomment';\r\n"));
    Original = Text("Main.pas");
    TRobot robot;
    std::vector<std::string> boxes;
    Start(robot, "btnCheckComments", false);
    Answer(robot, "misspeled", "btnReplace", "misspelled");
    Answer(robot, "secund", "btnReplace", "second");
    AnswerBox(robot, boxes);
    EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
    EXPECT_TRUE(robot.Done()) << robot.Describe();

    EXPECT_EQ(boxes, std::vector<std::string>{"Quillo Checking Complete."});
    EXPECT_EQ(Text("Main.pas"), Replaced(Replaced(Original, "misspeled", "misspelled"), "secund", "second"));
}

// Cancel in the accelerator question keeps the word as the text holds it: a letter without an
// OEM form (the o with a stroke) is not written back as its best fit.
TEST_F(QuillorWalkTest, CancelInTheAcceleratorQuestionKeepsTheWordByteForByte) {
    WriteSettings("Backup=0\n");
    Write("Main.pas", UnitWith("const City = 'K\xF8&benhavnn';\r\n"));
    Original = Text("Main.pas");
    TRobot robot;
    std::vector<std::string> boxes;
    std::string offered;
    Start(robot, "btnCheckStrings", false);
    robot.WaitUntil("the city offered", [&offered] {
        win::HWND d = Dialog();
        if (!d || win::GetFocus() != TRobot::FindControl(TBy::Name("edtWord"), d)) return false;
        offered = TRobot::ChildText(d, "edtCurWord");
        return true;
    });
    robot.Do([] {
        win::HWND edit = TRobot::FindControl(TBy::Name("edtWord"), Dialog());
        win::SendMessage(edit, win::WM_SETTEXT, 0, win::LPARAM("Kopenhagen"));
    });
    robot.Click(TBy::Name("btnReplace"), TBy::Name("QuilloDlg"));
    robot.Click(TBy::Caption("Cancel"), TBy::Caption("Replace Word"));
    SkipTheFormsWords(robot);
    AnswerBox(robot, boxes);
    EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
    EXPECT_TRUE(robot.Done()) << robot.Describe();

    EXPECT_EQ(boxes, std::vector<std::string>{"Quillo Checking Complete."});
    EXPECT_NE(offered.find("benhavnn"), std::string::npos) << offered;
    EXPECT_EQ(Text("Main.pas"), Original);
}

// Alt+I (Ignore) pressed while the change field has the focus: the key's release is no typing,
// so the next word keeps the suggestions the dictionary gave it.
TEST_F(QuillorWalkTest, AltIInTheChangeFieldKeepsTheNextWordsSuggestions) {
    auto suggestions = [] {
        std::vector<std::string> items;
        win::HWND list = TRobot::FindControl(TBy::Name("lstSuggest"), Dialog());
        const auto n = win::SendMessage(list, win::LB_GETCOUNT, 0, 0);
        for (win::LRESULT i = 0; i < n; ++i) {
            char item[256] = {};
            win::SendMessage(list, win::LB_GETTEXT, win::WPARAM(i), win::LPARAM(item));
            items.emplace_back(item);
        }
        return items;
    };
    std::vector<std::string> byClick, byKey, byKeyAltFirst;
    for (int key : {0, 1, 2}) {
        TRobot robot;
        std::vector<std::string> boxes;
        Start(robot, "btnCheckStrings", false);
        robot.WaitUntil("Helo offered", [] {
            win::HWND d = Dialog();
            return d && TRobot::ChildText(d, "edtCurWord") == "Helo" &&
                   win::GetFocus() == TRobot::FindControl(TBy::Name("edtWord"), d);
        });
        // The letter goes up only once the next word is shown, as under a person's fingers:
        // with Alt still held, or after Alt.
        if (key == 0) {
            robot.Click(TBy::Name("btnSkip"), TBy::Name("QuilloDlg"));
        } else {
            robot.Do([] {
                win::PostKeyInput(win::WM_KEYDOWN, win::VK_MENU);
                win::PostKeyInput(win::WM_KEYDOWN, 'I');
            });
        }
        robot.WaitUntil("Welcom offered", [&] {
            win::HWND d = Dialog();
            return d && TRobot::ChildText(d, "edtCurWord") == "Welcom" &&
                   win::GetFocus() == TRobot::FindControl(TBy::Name("edtWord"), d);
        });
        if (key == 1) {
            robot.Do([] {
                win::PostKeyInput(win::WM_KEYUP, 'I');
                win::PostKeyInput(win::WM_KEYUP, win::VK_MENU);
            });
        } else if (key == 2) {
            robot.Do([] {
                win::PostKeyInput(win::WM_KEYUP, win::VK_MENU);
                win::PostKeyInput(win::WM_KEYUP, 'I');
            });
        }
        // Whatever the key's release set off has run by the next step.
        robot.Do([&] { (key == 0 ? byClick : key == 1 ? byKey : byKeyAltFirst) = suggestions(); });
        robot.Click(TBy::Name("btnClose"), TBy::Name("QuilloDlg"));
        EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
        EXPECT_TRUE(robot.Done()) << robot.Describe();
        ASSERT_TRUE(Ide->OpenProject(Demo + "Demo.dpr"));
        ASSERT_TRUE(Ide->OpenFile(Demo + "Main.pas"));
    }
    EXPECT_FALSE(byClick.empty());
    EXPECT_EQ(byKey, byClick);
    EXPECT_EQ(byKeyAltFirst, byClick);
}

// An Ignore All run over a project of real-looking units, strings and then comments: each word
// of a string (a comment) that the dictionary does not know is offered once, whole, in the
// order of the walk, nothing else is offered, and every file stays as it was, byte for byte.
TEST_F(QuillorWalkTest, IgnoreAllOverRealUnitsOffersEachWordOnceAndLeavesEveryFile) {
    if (!dct_fixture::HaveEnglishDct()) GTEST_SKIP() << "ENGLISH.DCT is not built";
    Write("Demo.dpr", "program Demo;\r\n\r\nuses\r\n  Forms,\r\n  Main in 'Main.pas' {MainForm},\r\n"
                      "  Tools in 'Tools.pas';\r\n\r\n{$R *.RES}\r\n\r\nbegin\r\n  Application.Initialize;\r\n"
                      "  Application.Run;\r\nend.\r\n");
    for (const auto& u : filter_oracle::RealUnits) Write(u.Name, u.Text);
    Write("Main.dfm", Binary("object MainForm: TMainForm\r\n  Caption = 'Invoise \x91tool\x92 for M\xFCnchen'\r\n"
                             "  Hint = 'A hint long enough to be broken in two when it is written by the form writer, "
                             "with an explanasion of E&xit'\r\nend\r\n"));
    const char* files[] = {"Demo.dpr", "Main.pas", "Main.dfm", "Tools.pas", "Tools.inc"};
    std::vector<std::string> before;
    for (const char* f : files) before.push_back(Text(f));

    spellengine::TDictionary dictionary;
    ASSERT_TRUE(dictionary.OpenMain(rtl::WinPath(dct_fixture::EnglishDct())));
    auto lowerAZ = [](std::string w) {
        for (char& c : w)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        return w;
    };
    for (int mode : {0, 1}) {
        // What the walk must offer: the files in its order (strings: the form through its text).
        std::vector<std::string> want;
        std::set<std::string> seen;
        for (std::size_t i = 0; i < std::size(files); ++i) {
            std::string text = before[i];
            if (std::string(files[i]) == "Main.dfm") {
                if (mode == 1) continue;
                rtl::TStringStream in(text), out;
                rtl::ObjectResourceToText(in, out, rtl::TStringBreaks::sbWhole);
                text = out.DataString();
            }
            for (const auto& w : filter_oracle::Words(filter_oracle::Lines(text), mode)) {
                const bool digits = w.Word.find_first_not_of("0123456789") == std::string::npos;
                if (w.Word.size() < 2 || digits || dictionary.IsKnownWord(w.Word)) continue;
                if (seen.insert(lowerAZ(w.Word)).second) want.push_back(rtl::OemToAnsi(w.Word));
            }
        }
        ASSERT_GT(want.size(), 10u);

        TRobot robot;
        std::vector<std::string> offered, boxes;
        Start(robot, mode == 0 ? "btnCheckStrings" : "btnCheckComments");
        robot.WaitUntil("the end of the walk", [&] {
            win::HWND d = Dialog();
            if (d && win::IsWindowVisible(d) && win::GetFocus() == TRobot::FindControl(TBy::Name("edtWord"), d)) {
                const std::string word = TRobot::ChildText(d, "edtCurWord");
                if (offered.empty() || offered.back() != word) {
                    offered.push_back(word);
                    win::RECT r{};
                    win::GetWindowRect(TRobot::FindControl(TBy::Name("btnSkipAll"), d), &r);
                    const win::POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                    win::PostMouseInput(win::WM_MOUSEMOVE, at);
                    win::PostMouseInput(win::WM_LBUTTONDOWN, at);
                    win::PostMouseInput(win::WM_LBUTTONUP, at);
                }
                return false;
            }
            bool done = false;
            win::EnumWindows([&](win::HWND w) {
                if (win::IsWindowVisible(w) && !TRobot::ChildText(w, "Message").empty()) done = true;
                return !done;
            });
            return done;
        });
        AnswerBox(robot, boxes);
        EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
        EXPECT_TRUE(robot.Done()) << robot.Describe();

        EXPECT_EQ(boxes, std::vector<std::string>{"Quillo Checking Complete."}) << mode;
        EXPECT_EQ(offered, want) << (mode == 0 ? "strings" : "comments");
        for (std::size_t i = 0; i < std::size(files); ++i) EXPECT_EQ(Text(files[i]), before[i]) << files[i];
        ASSERT_TRUE(Ide->OpenProject(Demo + "Demo.dpr"));
        ASSERT_TRUE(Ide->OpenFile(Demo + "Main.pas"));
    }
}

// A unit that is a named pipe or a device is refused, each with a message naming it, before it
// is opened or backed up; the walk goes on with the next file.
TEST_F(QuillorWalkTest, AUnitThatIsNotARegularFileIsRefusedAndTheWalkGoesOn) {
    Write("Demo.dpr", "program Demo;\r\n\r\nuses\r\n  Forms,\r\n  Pipe in 'Pipe.pas',\r\n  Zero in 'Z:\\dev\\zero',\r\n"
                      "  Main in 'MAIN.PAS' {MainForm};\r\n\r\nbegin\r\nend.\r\n");
    ASSERT_EQ(::mkfifo((rtl::HostPath(Demo) + "/Pipe.pas").c_str(), 0644), 0);
    TRobot robot;
    std::vector<std::string> boxes;
    Start(robot, "btnCheckStrings");
    Answer(robot, "dev", "btnSkip"); // of the project file's strings
    AnswerBox(robot, boxes);
    AnswerBox(robot, boxes);
    Answer(robot, "Helo", "btnSkip");
    Answer(robot, "Welcom", "btnSkip");
    SkipTheFormsWords(robot);
    AnswerBox(robot, boxes);
    EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
    EXPECT_TRUE(robot.Done()) << robot.Describe();

    const std::string pipe = Demo + "Pipe.pas";
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "Cannot open file " + pipe + ": it is not a regular file\r" + pipe + " was not checked.",
                         "Cannot open file Z:\\dev\\zero: it is not a regular file\rZ:\\dev\\zero was not checked.",
                         "Quillo Checking did not complete: 2 files were not checked."}));
    EXPECT_FALSE(Exists("Pipe.~pa"));
    EXPECT_FALSE(std::filesystem::exists("/dev/zero~"));
    ExpectIdeRestored();
}

// A check killed after saving the form's text copy and before converting it back leaves the
// copy: the next check knows it for its own, makes it again and checks the form; a .TXT the
// user made beside a form is still refused.
TEST_F(QuillorWalkTest, ACopyLeftByAnInterruptedCheckIsMadeAgain) {
    WriteSettings("OverWrite=1\nBackup=0\n");
    const std::string form = Text("Main.dfm");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The kill: the process ends as the form is about to be written back.
        rtl::SetWriteFailureHook([](std::string_view name) {
            if (rtl::SameText(rtl::ExtractFileName(std::string(name)), "MAIN.DFM")) ::_exit(3);
            return 0;
        });
        TRobot robot;
        Start(robot, "btnCheckStrings", false);
        Answer(robot, "Helo", "btnSkip");
        Answer(robot, "Welcom", "btnSkip");
        Answer(robot, "Formm", "btnReplace", "Form");
        Answer(robot, "f\xFCr", "btnSkip");
        (void)Ide->RunQuilloCheck();
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
    ASSERT_NE(Text("Main.txt").find("Demo Form f\xFCr"), std::string::npos) << Text("Main.txt");
    ASSERT_EQ(Text("Main.dfm"), form);

    TRobot robot;
    std::vector<std::string> boxes;
    Start(robot, "btnCheckStrings", false);
    Answer(robot, "Helo", "btnSkip");
    Answer(robot, "Welcom", "btnSkip");
    Answer(robot, "Formm", "btnReplace", "Form");
    Answer(robot, "f\xFCr", "btnSkip");
    AnswerBox(robot, boxes);
    EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
    EXPECT_TRUE(robot.Done()) << robot.Describe();
    EXPECT_EQ(boxes, std::vector<std::string>{"Quillo Checking Complete."});
    EXPECT_EQ(Text("Main.dfm"), Binary(FormText("Demo Form f\xFCr you")));

    // A text the user wrote is left alone, and the form skipped with a warning.
    ASSERT_TRUE(Ide->OpenProject(Demo + "Demo.dpr"));
    ASSERT_TRUE(Ide->OpenFile(Demo + "Main.pas"));
    Write("Main.txt", "my own notes\r\n");
    TRobot again;
    boxes.clear();
    Start(again, "btnCheckStrings"); // "Check Entire Project" stays cleared from the run before
    Answer(again, "Helo", "btnSkip");
    Answer(again, "Welcom", "btnSkip");
    AnswerBox(again, boxes);
    AnswerBox(again, boxes);
    EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
    EXPECT_TRUE(again.Done()) << again.Describe();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("already exists and is not its text copy"), std::string::npos) << boxes[0];
    EXPECT_EQ(boxes[1], "Quillo Checking did not complete: 1 file was not checked.");
    EXPECT_EQ(Text("Main.txt"), "my own notes\r\n");
}

// The library loaded from a folder of its own, without a dictionary beside it.
// Files go by without being drawn until one is seen; whenever the user can look (a word offered,
// a box shown) the editor window shows the file in hand whole: its caption, as other programs see
// it too, and pixels as a fresh paint of everything draws them.
TEST_F(QuillorWalkTest, EveryFileSeenIsShownWholeWithItsNameAndFilesNobodySeesAreNotDrawn) {
    WriteSettings("Backup=0\n");
    Write("Demo.dpr", "program Demo;\r\n\r\nuses\r\n  Forms,\r\n  Main in 'Main.pas',\r\n  Quiet in 'Quiet.pas',\r\n"
                      "  Lost in 'Lost.pas',\r\n  Last in 'Last.pas';\r\n\r\nbegin\r\nend.\r\n");
    Write("Main.pas", "unit Main;\r\ninterface\r\nconst\r\n  A = 'Mainzz';\r\nimplementation\r\nend.\r\n");
    Write("Quiet.pas", "unit Quiet;\r\ninterface\r\nconst\r\n  B = 1;\r\nimplementation\r\nend.\r\n");
    Write("Lost.pas", "unit Lost;\r\ninterface\r\n{$I Nowhere.inc}\r\nimplementation\r\nend.\r\n");
    Write("Last.pas", "unit Last;\r\ninterface\r\nconst\r\n  C = 'Lastzz';\r\nimplementation\r\nend.\r\n");
    std::filesystem::remove(rtl::HostPath(Demo + "Main.dfm"));

    struct TSeen {
        std::string What, Caption, Listed;
        bool Whole;
    };
    std::vector<TSeen> seen;
    // What the window shows now: its caption, its caption in the run folder, and whether its
    // pixels are those that painting everything anew gives.
    auto look = [&](const std::string& What) {
        win::HWND w = TRobot::FindWindow(TBy::Name("IDESpeller"));
        win::UpdateWindow(w);
        auto pixels = [w] {
            win::RECT r{};
            win::GetWindowRect(w, &r);
            std::vector<win::COLORREF> out;
            win::HDC dc = win::GetWindowDC(w);
            for (int y = 0; y < r.bottom - r.top; ++y)
                for (int x = 0; x < r.right - r.left; ++x) out.push_back(win::GetPixel(dc, x, y));
            win::ReleaseDC(w, dc);
            return out;
        };
        const std::vector<win::COLORREF> before = pixels();
        win::RedrawWindow(w, nullptr, nullptr,
                          win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_FRAME | win::RDW_ALLCHILDREN |
                              win::RDW_UPDATENOW);
        char prefix[64];
        std::snprintf(prefix, sizeof prefix, "%ld-%lx-", long(getpid()),
                      static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(w)));
        std::string listed = "<not listed>";
        for (const auto& e : std::filesystem::directory_iterator(rtl::RunDir()))
            if (e.path().filename().string().rfind(prefix, 0) == 0) {
                std::ifstream in(e.path());
                for (std::string line; std::getline(in, line);)
                    if (line.rfind("caption=", 0) == 0) listed = line.substr(8);
                // The file's escape of the backslash.
                for (std::size_t at = 0; (at = listed.find("\\\\", at)) != std::string::npos; ++at) listed.erase(at, 1);
            }
        seen.push_back({What, win::GetWindowText(w), listed, before == pixels()});
    };
    // Clicked at once, as the robot's own clicks would wait for the end of the wait.
    auto press = [](win::HWND Button) {
        win::RECT r{};
        win::GetWindowRect(Button, &r);
        const win::POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        win::PostMouseInput(win::WM_MOUSEMOVE, at);
        win::PostMouseInput(win::WM_LBUTTONDOWN, at);
        win::PostMouseInput(win::WM_LBUTTONUP, at);
    };
    TRobot robot;
    Start(robot, "btnCheckStrings");
    robot.WaitUntil("the end of the walk", [&] {
        win::HWND d = Dialog();
        if (d && win::IsWindowVisible(d) && win::GetFocus() == TRobot::FindControl(TBy::Name("edtWord"), d)) {
            const std::string word = TRobot::ChildText(d, "edtCurWord");
            if (seen.empty() || seen.back().What != word) {
                look(word);
                press(TRobot::FindControl(TBy::Name("btnSkipAll"), d));
            }
            return false;
        }
        win::HWND box = nullptr;
        win::EnumWindows([&](win::HWND w) {
            if (win::IsWindowVisible(w) && !TRobot::ChildText(w, "Message").empty()) box = w;
            return box == nullptr;
        });
        if (!box || (!seen.empty() && seen.back().What == TRobot::ChildText(box, "Message"))) return false;
        look(TRobot::ChildText(box, "Message"));
        win::HWND yes = TRobot::FindControl(TBy::Name("Yes"), box);
        press(yes ? yes : TRobot::FindControl(TBy::Name("OK"), box));
        return seen.back().What == "Quillo Checking Complete.";
    });
    EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
    EXPECT_TRUE(robot.Done()) << robot.Describe();

    const std::string folder = rtl::UpperCase(Demo);
    const std::map<std::string, std::string> in = {{"Mainzz", "MAIN.PAS"},
                                                   {"Lastzz", "LAST.PAS"},
                                                   {Demo + "Nowhere.inc not found... Ignore file?", "LOST.PAS"},
                                                   {"Quillo Checking Complete.", "LAST.PAS"}};
    std::set<std::string> found;
    for (const TSeen& s : seen) {
        SCOPED_TRACE(s.What);
        EXPECT_TRUE(s.Whole);
        EXPECT_EQ(s.Listed, s.Caption);
        EXPECT_NE(s.Caption, folder + "QUIET.PAS");
        if (auto it = in.find(s.What); it != in.end()) {
            EXPECT_EQ(s.Caption, folder + it->second);
            found.insert(s.What);
        }
    }
    EXPECT_EQ(found.size(), in.size());
    ExpectIdeRestored();
}

class QuillorNoDictionaryTest : public QuillorWalkTest {
protected:
    std::string LibraryFile() override {
        const std::filesystem::path folder = std::filesystem::path(Root.Path()) / "lib";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(QUILLOR_LIBRARY_FILE, folder / "libquillor.so");
        return (folder / "libquillor.so").string();
    }
};

TEST_F(QuillorNoDictionaryTest, ADictionaryThatCannotBeOpenedChecksNothing) {
    TRobot robot;
    std::vector<std::string> boxes;
    Start(robot, "btnCheckStrings");
    AnswerBox(robot, boxes);
    EXPECT_EQ(Ide->RunQuilloCheck(), std::optional<int>(2));
    EXPECT_TRUE(robot.Done()) << robot.Describe();

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Error opening dictionary ", 0), 0u) << boxes[0];
    EXPECT_FALSE(Exists("Demo.~dp"));
    EXPECT_EQ(Text("Main.pas"), Original);
    ExpectIdeRestored();
}

} // namespace
