// The suite end to end: the stand-in IDE with the real libraries of the build, Vorl's window
// beside it, each road driven by the robot from its menu command to the files on disk.
#include "ide/e2e/Tour.h"

#include "ide/WinNames.h"
#include "libconfig/IdeSettings.h"
#include "rtl/FormFiles.h"
#include "rtl/Paths.h"
#include "rtl/Registry.h"
#include "rtl/SysUtils.h"
#include "rtl/TestHooks.h"
#include "rtl/WinRoot.h"
#include "testing/Shell.h"
#include "testing/UiTest.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using tour::DemoDir;

// Each test gets a fresh copy of the example project and a new tour whose IDE is opened over it,
// so no road sees what an earlier test changed on disk or in the IDE.
class SuiteTest : public testing_support::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Kept so TearDown can put the current folder back, whatever folder the IDE or a road left
        // current.
        FOldDir = rtl::GetCurrentDir();
        // The copy comes before the tour, because the tour's IDE opens C:\PROJECTS\Demo\Demo.dpr
        // when it is made.
        tour::CopyDemoProject(SUITE_SOURCE_DIR);
        Tour = std::make_unique<tour::TTour>(IDE_FOLDER);
        // A road whose library failed to load would only show up as robot faults later; asserting
        // here stops the test at the real cause.
        ASSERT_TRUE(Tour->Ide().IsLoaded(ide::TLibraryKind::Quillor));
        ASSERT_TRUE(Tour->Ide().IsLoaded(ide::TLibraryKind::Delvo));
        ASSERT_TRUE(Tour->Ide().IsLoaded(ide::TLibraryKind::Zestor));
    }
    void TearDown() override {
        // The IDE's windows go before the window system is reset.
        Tour.reset();
        rtl::SetCurrentDir(FOldDir);
        UiTest::TearDown();
    }
    // A file that cannot be read gives "<missing>" instead of throwing, so a comparison fails with
    // readable text and the test goes on.
    std::string Disk(const std::string& name) {
        auto text = ide::ReadWholeFile(name);
        return text ? *text : "<missing>";
    }

    std::unique_ptr<tour::TTour> Tour;

private:
    std::string FOldDir;
};

TEST_F(SuiteTest, ToolsSpellCheckShowsQuillorsMainWindowAndCloseGivesTwo) {
    // Close ends Quillor's window, and the call returns 2.
    EXPECT_EQ(Tour->OpenSpellChecker(), 2);
    EXPECT_EQ(Tour->Faults(), std::vector<std::string>{});
}

// The text of a binary form file.
std::string FormText(const std::string& formFile) {
    // One fixed scratch name, so each call overwrites the last text copy; the text is read back
    // before the function returns.
    const std::string text = "C:\\form.txt";
    rtl::ObjectResourceFileToTextFile(formFile, text);
    auto t = ide::ReadWholeFile(text);
    return t ? *t : "<missing>";
}

// Only the first occurrence is replaced, as with the first place of each word in TIntendedChange;
// text without from comes back unchanged, e.g. Replaced("aera aera", "aera", "area") gives "area
// aera".
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(SuiteTest, TheProjectsStringsAreCheckedAndWrittenBackToAUnitItsIncludeFileAndTheForm) {
    // Each file is read before the check runs, so the write-backs and the backups can be held
    // against what was there.
    const std::string form = Disk(DemoDir + "Main.dfm"), formText = FormText(DemoDir + "Main.dfm");
    const std::string shapes = Disk(DemoDir + "Shapes.pas"), inc = Disk(DemoDir + "Demo.inc");
    const std::string main = Disk(DemoDir + "Main.pas");
    // Main.pas is made current so the test can see the IDE get back to it once the check has moved
    // through the other files.
    ASSERT_TRUE(Tour->Ide().OpenFile(DemoDir + "Main.pas"));

    // No snapAt words, so the run keeps no pictures; the answers go out in the order the dialog
    // asks.
    tour::TSpellOutcome out = Tour->CheckStrings(tour::DemoStringAnswers(), {});
    EXPECT_EQ(Tour->Faults(), std::vector<std::string>{});
    EXPECT_EQ(out.Result, 2);
    // Only the form asks to be overwritten; the closing message comes last.
    EXPECT_EQ(out.Boxes,
              (std::vector<std::string>{DemoDir + "MAIN.DFM already exists. Overwrite?", "Quillo Checking Complete."}));

    EXPECT_EQ(Disk(DemoDir + "Shapes.pas"), Replaced(shapes, "an aera of", "an area of"));
    EXPECT_EQ(Disk(DemoDir + "Demo.inc"), Replaced(inc, "recieved", "received"));
    std::string expected =
        Replaced(Replaced(Replaced(formText, "Welcom ", "Welcome "), "drawe'", "draw'"), "thier", "their");
    // At least one replacement has to find its word, or the comparison of the form's text below
    // could pass on a form nobody touched.
    EXPECT_NE(expected, formText);
    EXPECT_EQ(FormText(DemoDir + "Main.dfm"), expected);
    // A text form would start with a letter; the 0xFF first byte shows the form went back to disk
    // in binary form.
    EXPECT_EQ(Disk(DemoDir + "Main.dfm").substr(0, 1), "\xFF") << "binary again";
    EXPECT_EQ(Disk(DemoDir + "Main.pas"), main) << "no string to change";
    // Each changed file's backup holds what it was.
    EXPECT_EQ(Disk(DemoDir + "Main.~DF"), form);
    EXPECT_EQ(Disk(DemoDir + "Shapes.~pa"), shapes);
    EXPECT_EQ(Disk(DemoDir + "Demo.~in"), inc);
    // The IDE has its project and file back.
    EXPECT_TRUE(rtl::SameText(Tour->Ide().ToolServices()->GetProjectName(), DemoDir + "Demo.dpr"));
    EXPECT_TRUE(rtl::SameText(Tour->Ide().CurrentFile(), DemoDir + "Main.pas"));
    EXPECT_EQ(Tour->Ide().Messages(), std::vector<std::string>{});
}

TEST_F(SuiteTest, TheSearchShortcutPutsTheEditorAtTheChosenDeclaration) {
    tour::TSearchOutcome out = Tour->SearchDeclarations(DemoDir + "Helpers.pas");
    EXPECT_EQ(Tour->Faults(), std::vector<std::string>{});
    EXPECT_EQ(out.Caption, "Browse Search Results");
    EXPECT_TRUE(rtl::SameText(out.File, DemoDir + "Helpers.pas")) << out.File;
    // The last hit is the last heading of the unit.
    EXPECT_EQ(out.LineText, "procedure Swap(var A, B: Integer);");
    EXPECT_TRUE(Tour->Ide().Active());
}

TEST_F(SuiteTest, APropertyInsertedWithTheWizardCompiles) {
    tour::TPropertyOutcome out = Tour->InsertProperty(DemoDir + "Shapes.pas", "TCircle", "Filled");
    EXPECT_EQ(Tour->Faults(), std::vector<std::string>{});
    EXPECT_EQ(out.Caption, "Property Expert");
    const std::string& text = out.UnitText;
    // The field and the property only count as TCircle's when they come after its heading and
    // before TRectangle's, which follows it in the unit.
    std::size_t circle = text.find("TCircle = class(TShape)"), rectangle = text.find("TRectangle = class(TShape)");
    // The buffer keeps CRLF line ends, so the searched lines end in \r\n.
    std::size_t field = text.find("    FFilled: Boolean;\r\n");
    std::size_t property = text.find("    property Filled: Boolean read FFilled write FFilled;\r\n");
    ASSERT_NE(field, std::string::npos) << text;
    ASSERT_NE(property, std::string::npos) << text;
    EXPECT_TRUE(circle < field && field < rectangle) << text;
    EXPECT_TRUE(circle < property && property < rectangle) << text;
    // The code editor shows the new property where it went in.
    EXPECT_LE(out.TopLine, out.PropertyLine);
    EXPECT_LT(out.PropertyLine, out.TopLine + out.Rows);

    // The saved file must be the buffer byte for byte, so the compile below tests exactly what the
    // wizard inserted.
    ASSERT_TRUE(Tour->Ide().SaveFile(DemoDir + "Shapes.pas"));
    EXPECT_EQ(Disk(DemoDir + "Shapes.pas"), text);
    // The skip comes after the save, so the save is checked even where fpc is missing.
    if (!tour::HaveFpc()) GTEST_SKIP() << "fpc is not installed";
    std::string log;
    EXPECT_TRUE(tour::CompileProject(SUITE_SOURCE_DIR, log)) << log;
}

TEST_F(SuiteTest, OpenOfAnotherUnitMakesItTheCurrentFileForThePropertyExpert) {
    // The project file is current after opening the project; the expert takes only units.
    ASSERT_EQ(Tour->Ide().CurrentFile(), DemoDir + "Demo.dpr");
    ASSERT_TRUE(Tour->OpenThroughDialog(DemoDir + "Shapes.pas"));
    EXPECT_EQ(Tour->Ide().ToolServices()->GetCurrentFile(), DemoDir + "Shapes.pas");
    // An empty unit file makes the expert use the IDE's current file, which the dialog has just
    // set to Shapes.pas.
    tour::TPropertyOutcome out = Tour->InsertProperty("", "TCircle", "Filled");
    EXPECT_EQ(Tour->Faults(), std::vector<std::string>{});
    EXPECT_EQ(out.File, DemoDir + "Shapes.pas");
    EXPECT_NE(out.UnitText.find("    property Filled: Boolean read FFilled write FFilled;\r\n"), std::string::npos);
    EXPECT_EQ(Tour->Ide().Messages(), std::vector<std::string>{});
}

TEST_F(SuiteTest, ASnippetGoesInAtTheEditorsCursor) {
    const std::string before = Disk(DemoDir + "Drawing.pas");
    // A search's Goto leaves the cursor elsewhere first; the user's caret is what counts.
    ASSERT_TRUE(Tour->Ide().GotoLine(DemoDir + "Drawing.pas", 20, 5));
    tour::TSnippetOutcome out = Tour->InsertSnippet(DemoDir + "Drawing.pas", 66, 3, "trye");
    EXPECT_EQ(Tour->Faults(), std::vector<std::string>{});
    EXPECT_EQ(out.Caption, "Quick Code Expert");
    EXPECT_NE(out.UnitText.find("  Result := 0;\r\n  try\r\n    |\r\n  except\r\n  end;\r\n\r\n  for I"),
              std::string::npos)
        << out.UnitText;
    EXPECT_EQ(Disk(DemoDir + "Drawing.pas"), before) << "the buffer changes, the file waits for a save";
}

TEST_F(SuiteTest, VorlAppliesAConfigurationOnlyOnceTheIdeHasClosed) {
    // The refusal and the apply both happen inside this call, which ends the IDE; Tour is still
    // reset in TearDown.
    tour::TVorlOutcome out = Tour->ApplyLibraryConfiguration("Demo Library");
    EXPECT_EQ(Tour->Faults(), std::vector<std::string>{});
    EXPECT_EQ(out.Refused, "Delphi IDE is running, library configuration cannot be changed!");
    EXPECT_TRUE(out.KeyKeptWhileRefused);
    EXPECT_EQ(out.Applied, "Registry updated. New library configuration\nwill take effect next time you start Delphi.");

    rtl::TRegistry reg;
    // The leading backslash names the key from the root, not from a key left open.
    ASSERT_TRUE(reg.OpenKey(std::string("\\") + libconfig::LibraryKey, false));
    // These two values are the ones the new configuration sets; the rest must match the IDE's key.
    EXPECT_EQ(reg.ReadString("MapFile"), "3");
    EXPECT_EQ(reg.ReadString("SaveLibrarySource"), "1");
    // The rest came from the IDE's own key, unchanged.
    EXPECT_EQ(reg.ReadString("ComponentLibrary"), "C:\\BORLAND\\DELPHI 2.0\\BIN\\CMPLIB32.DCL");
    EXPECT_EQ(reg.ReadString("SearchPath"), "C:\\BORLAND\\DELPHI 2.0\\LIB");
    EXPECT_EQ(reg.ReadString("UnitAliases"), "WinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;DbiProcs=BDE;DbiErrs=BDE");
    EXPECT_EQ(reg.ReadString("DebugInfo"), "1");
    // Vorl also keeps the configuration in its own store under its alias, apart from the registry.
    std::string store = Disk("C:\\VORL\\vorl.ini");
    EXPECT_NE(store.find("Alias=Demo Library"), std::string::npos) << store;
    EXPECT_NE(store.find("MapFile=3"), std::string::npos) << store;
}

TEST_F(SuiteTest, VorlSaysWhenTheIdesKeyCannotBeWrittenAndWritesNothingElsewhere) {
    // The registry's file takes no change from here on, as with its lock held by another program;
    // the values the configuration shares with the key need none, the first that differs fails.
    const std::string registryFile = rtl::UserRegistryFile();
    // A nonzero result makes writes to the registry's file fail, and zero lets every other file be
    // written, so only the registry is hit.
    rtl::SetWriteFailureHook([registryFile](std::string_view name) { return name == registryFile ? 11 : 0; });
    tour::TVorlOutcome out = Tour->ApplyLibraryConfiguration("Demo Library");
    // The hook is cleared at once, so TearDown and later tests can write the registry again.
    rtl::SetWriteFailureHook({});
    EXPECT_EQ(out.Refused, "Delphi IDE is running, library configuration cannot be changed!");
    // The message names the value whose write failed, and says that nothing changed.
    EXPECT_EQ(out.Applied, "Unable to write to registry key HKEY_CURRENT_USER\\Software\\Borland\\Delphi\\2.0\\Library "
                           "(Failed to set data for 'SaveLibrarySource').\nThe library configuration was not changed.");
    rtl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(std::string("\\") + libconfig::LibraryKey, false));
    // Both values still hold what they held before, so the failed apply changed nothing in the
    // key.
    EXPECT_EQ(reg.ReadString("MapFile"), "0");
    EXPECT_EQ(reg.ReadString("SaveLibrarySource"), "0");
    // The root key holds none of the configuration's values, so Vorl wrote nothing to another
    // place instead.
    ASSERT_TRUE(reg.OpenKey("\\", false));
    EXPECT_FALSE(reg.ValueExists("MapFile"));
    EXPECT_FALSE(reg.ValueExists("ComponentLibrary"));
}

TEST(SuiteProject, TheExampleProjectCompilesWithFpc) {
    if (!tour::HaveFpc()) GTEST_SKIP() << "fpc is not installed";
    // Without the fixture, the test needs its own machine root for the copy to go into.
    testing_support::TempWinRoot root;
    tour::CopyDemoProject(SUITE_SOURCE_DIR);
    std::string log;
    EXPECT_TRUE(tour::CompileProject(SUITE_SOURCE_DIR, log)) << log;
    // Nothing of fpc's is left in the project.
    for (const auto& e : fs::directory_iterator(rtl::HostPath(DemoDir)))
        EXPECT_NE(e.path().extension(), ".ppu") << e.path();
}

TEST(SuiteTour, TheTourRunsEveryRoadAndKeepsAPictureOfEachStep) {
    testing_support::TempWinRoot root;
    const std::string shots = root.Path() + "/shots";
    // The tour runs as its own process over the temporary root through WINROOT; 2>&1 brings its
    // stderr, where its exception report goes, into the output.
    std::string command = "env WINROOT='" + root.Path() +
                          "' '" TOUR_PROGRAM_FILE "' '" SUITE_SOURCE_DIR "' '" IDE_FOLDER "' '" + shots + "' 2>&1";
    int status = -1;
    std::string output = testing_support::Shell(command, &status);
    // The exit status only means something when the process ended normally and was not killed by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_EQ(output.find("FAULT"), std::string::npos) << output;
    int pictures = 0;
    // The shot folder holds nothing but the tour's pictures, and their count has to match the
    // count the tour prints.
    for (const auto& e : fs::directory_iterator(shots)) {
        EXPECT_EQ(e.path().extension(), ".png") << e.path();
        ++pictures;
    }
    EXPECT_NE(output.find("demo: " + std::to_string(pictures) + " pictures in"), std::string::npos) << output;
    // Each road's account line must appear, along with the check that the project changed only
    // where a road meant it to.
    for (const char* road :
         {"Spell Check...", "Spell Check Strings", "Ctrl+Alt+X", "Property Expert", "Quick Code Expert", "Vorl made",
          "differs from examples/Demo only where a road changed it: yes"})
        EXPECT_NE(output.find(road), std::string::npos) << road << "\n" << output;
}

} // namespace
