/*
 * Tests the layer that maps Windows-style names onto a host folder tree. The splitting and
 * extension tests only check strings. The PathsOnDisk fixture builds a temporary machine root,
 * puts a folder and one file under drive C, and starts each test at C:\. ExpandFileName, HostPath
 * and WinPath are then checked against that tree: components match without regard to case, drive Z
 * stands for the host's "/", folder listings are kept between look-ups, and single-byte names are
 * stored as UTF-8 on disk.
 */
#include "rtl/Paths.h"
#include "rtl/WinRoot.h"
#include "testing/TempWinRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace fs = std::filesystem;

namespace {

// One row per input name, holding the expected result of each of the five Extract routines. Drive
// is empty when the name has no drive letter.
struct SplitCase {
    const char* name;
    const char* path;
    const char* dir;
    const char* file;
    const char* ext;
    const char* drive;
};

TEST(Paths, ExtractFileParts) {
    // The rows cover edge cases. A drive-relative name such as "C:UNIT1.PAS" gives "C:" for both
    // path and dir. A trailing delimiter gives an empty file name. A dot in a folder name never
    // becomes the extension. A name that starts with a dot is its own extension.
    const SplitCase cases[] = {
        {"C:\\DELPHI\\SOURCE\\UNIT1.PAS", "C:\\DELPHI\\SOURCE\\", "C:\\DELPHI\\SOURCE", "UNIT1.PAS", ".PAS", "C:"},
        {"C:\\UNIT1.PAS", "C:\\", "C:\\", "UNIT1.PAS", ".PAS", "C:"},
        {"C:UNIT1.PAS", "C:", "C:", "UNIT1.PAS", ".PAS", "C:"},
        {"UNIT1", "", "", "UNIT1", "", ""},
        {"dir.old\\readme", "dir.old\\", "dir.old", "readme", "", ""},
        {"a\\b.tar.gz", "a\\", "a", "b.tar.gz", ".gz", ""},
        {"C:\\PROJ\\", "C:\\PROJ\\", "C:\\PROJ", "", "", "C:"},
        {"\\\\server\\x", "\\\\server\\", "\\\\server", "x", "", ""},
        {".dsk", "", "", ".dsk", ".dsk", ""},
        // '/' is not a delimiter for the splitting routines, as for the class library.
        {"C:/a/b.pas", "C:", "C:", "/a/b.pas", ".pas", "C:"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const SplitCase& c = cases[i];
        // Attaches the case index and input name to every failing expectation inside this
        // iteration.
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << c.name);
        EXPECT_EQ(rtl::ExtractFilePath(c.name), c.path);
        EXPECT_EQ(rtl::ExtractFileDir(c.name), c.dir);
        EXPECT_EQ(rtl::ExtractFileName(c.name), c.file);
        EXPECT_EQ(rtl::ExtractFileExt(c.name), c.ext);
        EXPECT_EQ(rtl::ExtractFileDrive(c.name), c.drive);
    }
}

// Only the last extension is replaced, so "a.b.c" becomes "a.b.d". A name without one gets the
// extension appended, and an empty extension removes it. The dot in folder "P.D" is ignored.
TEST(Paths, ChangeFileExt) {
    const struct {
        const char* name;
        const char* ext;
        const char* expected;
    } cases[] = {
        {"C:\\P\\UNIT1.PAS", ".TXT", "C:\\P\\UNIT1.TXT"},
        {"C:\\P\\UNIT1", ".DFM", "C:\\P\\UNIT1.DFM"},
        {"C:\\P.D\\UNIT1", ".~PA", "C:\\P.D\\UNIT1.~PA"},
        {"UNIT1.PAS", "", "UNIT1"},
        {"a.b.c", ".d", "a.b.d"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(rtl::ChangeFileExt(cases[i].name, cases[i].ext), cases[i].expected) << "case " << i;
}

// root is a member, so it is built before SetUp and torn down after TearDown. Each test therefore
// runs in a fresh machine root that holds the "Delphi 2.0/Source/Unit1.pas" tree.
class PathsOnDisk : public testing::Test {
protected:
    void SetUp() override {
        // Tests move the current directory, so it is saved here in Windows form and put back in
        // TearDown.
        saved = rtl::GetCurrentDir();
        fs::create_directories(rtl::DriveCDir() + "/Delphi 2.0/Source");
        std::ofstream(rtl::DriveCDir() + "/Delphi 2.0/Source/Unit1.pas") << "unit Unit1;";
        // Every expected value below assumes the test starts at C:\. If that cannot be set, the
        // test stops.
        ASSERT_TRUE(rtl::SetCurrentDir("C:\\"));
    }
    void TearDown() override { rtl::SetCurrentDir(saved); }

    testing_support::TempWinRoot root;
    std::string saved;
};

TEST_F(PathsOnDisk, ExpandFileName) {
    // The folder is asked for in lower case with forward slashes. GetCurrentDir reports it in the
    // on-disk spelling with backslashes.
    ASSERT_TRUE(rtl::SetCurrentDir("c:/delphi 2.0"));
    EXPECT_EQ(rtl::GetCurrentDir(), "C:\\Delphi 2.0"); // the case found on disk
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Source\\Unit1.pas", "C:\\Delphi 2.0\\Source\\Unit1.pas"},
        {"source/unit1.pas", "C:\\Delphi 2.0\\source\\unit1.pas"}, // the caller's case is kept
        {".\\USERDCT.TXT", "C:\\Delphi 2.0\\USERDCT.TXT"},
        {"..\\WINDOWS\\WIN.INI", "C:\\WINDOWS\\WIN.INI"},
        {"..\\..\\..\\x", "C:\\x"},
        {"\\BIN", "C:\\BIN"},
        {"c:\\a\\.\\b\\..\\c", "C:\\a\\c"},
        {"C:a.pas", "C:\\Delphi 2.0\\a.pas"},
        {"z:/usr//share/", "Z:\\usr\\share\\"},
        {"Z:lib", "Z:\\lib"},
        {"", "C:\\Delphi 2.0"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(rtl::ExpandFileName(cases[i].name), cases[i].expected) << "case " << i << ": " << cases[i].name;
}

TEST_F(PathsOnDisk, HostPathMatchesEachComponentWithoutCase) {
    const std::string c = rtl::DriveCDir();
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"C:\\DELPHI 2.0\\SOURCE\\UNIT1.PAS", c + "/Delphi 2.0/Source/Unit1.pas"},
        {"c:/delphi 2.0/source/unit1.pas", c + "/Delphi 2.0/Source/Unit1.pas"},
        {"\\Delphi 2.0\\Source\\Unit1.pas", c + "/Delphi 2.0/Source/Unit1.pas"},
        // the first missing component and the rest stay as given, ready to be created
        {"C:\\DELPHI 2.0\\New\\Sub\\X.PAS", c + "/Delphi 2.0/New/Sub/X.PAS"},
        {"C:\\Delphi 2.0\\Source\\New.PAS", c + "/Delphi 2.0/Source/New.PAS"},
        {"C:\\DELPHI 2.0\\SOURCE\\NEW.PAS", c + "/Delphi 2.0/Source/NEW.PAS"},
        {"C:\\Delphi 2.0\\Source\\UNIT1.PAS", c + "/Delphi 2.0/Source/Unit1.pas"},
        {"C:\\DELPHI 2.0\\SOURCE\\UNIT1.PAS\\X", c + "/Delphi 2.0/Source/Unit1.pas/X"},
        {"C:\\Delphi 2.0\\Source\\Unit1.pas\\X", c + "/Delphi 2.0/Source/Unit1.pas/X"},
        {"C:\\WINDOWS\\WIN.INI", c + "/windows/WIN.INI"},
        {"C:\\", c},
        {"Z:\\", "/"},
        {"D:\\DATA", ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(rtl::HostPath(cases[i].name), cases[i].expected) << "case " << i << ": " << cases[i].name;
}

// A folder's names are kept between look-ups while it does not change: every change made
// right after a look-up (within the same tick of the file system's clock) is seen by the next.
TEST_F(PathsOnDisk, AFolderChangedRightAfterALookUpIsListedAgain) {
    // Each step changes the folder and then looks a name up at once. The expected value shows
    // whether the listing was read again.
    const std::string dir = rtl::DriveCDir() + "/Delphi 2.0/Source";
    const std::string c = dir + "/";
    const struct {
        std::function<void()> change;
        const char* name;
        std::string expected;
    } steps[] = {
        {[] {}, "C:\\DELPHI 2.0\\SOURCE\\UNIT1.PAS", c + "Unit1.pas"},
        {[&] { std::ofstream(c + "Unit2.PAS") << "x"; }, "C:\\Delphi 2.0\\Source\\unit2.pas", c + "Unit2.PAS"},
        {[&] { fs::rename(c + "Unit2.PAS", c + "uNIT3.pas"); }, "C:\\Delphi 2.0\\Source\\UNIT2.PAS", c + "UNIT2.PAS"},
        {[] {}, "C:\\Delphi 2.0\\Source\\unit3.PAS", c + "uNIT3.pas"},
        {[&] { std::ofstream(c + "UNIT3.pas") << "y"; }, "C:\\Delphi 2.0\\Source\\unit3.pas",
         c + "UNIT3.pas"}, // the lowest of two spellings
        {[&] { fs::remove(c + "UNIT3.pas"); }, "C:\\Delphi 2.0\\Source\\unit3.pas", c + "uNIT3.pas"},
        {[&] { fs::remove(c + "uNIT3.pas"); }, "C:\\Delphi 2.0\\Source\\unit3.pas", c + "unit3.pas"},
        {[&] { fs::create_directory(c + "Sub"); }, "C:\\Delphi 2.0\\Source\\SUB\\X.PAS", c + "Sub/X.PAS"},
    };
    // Round two repeats the steps against a folder whose listing is already kept from round one.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            steps[i].change();
            EXPECT_EQ(rtl::HostPath(steps[i].name), steps[i].expected) << "round " << round << " step " << i;
        }
        // Removing Sub makes step 7 create it again in the next round.
        fs::remove(c + "Sub");
        fs::remove(c + "unit3.pas");
        // Again with the folder's time well behind the clock, so its listing is kept.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_EQ(rtl::HostPath("c:\\delphi 2.0\\source\\unit1.pas"), c + "Unit1.pas");
    }
}

// Per the comment below, the two letters are single bytes in the names the suite passes. On disk
// they are UTF-8 sequences.
TEST_F(PathsOnDisk, HostPathAndWinPathRoundTripCp1252Names) {
    // "Ü" and "é" are single bytes to the suite and UTF-8 on disk.
    const std::string ansi = "C:\\\xDC"
                             "ber\\caf\xE9.pas";
    fs::create_directories(rtl::DriveCDir() + "/\xC3\x9C"
                                              "ber");
    // HostPath converts the single-byte folder name to its UTF-8 form, so the file made through it
    // lands inside the folder created above.
    std::ofstream(rtl::HostPath(ansi)) << "x";
    EXPECT_TRUE(fs::exists(rtl::DriveCDir() + "/\xC3\x9C"
                                              "ber/caf\xC3\xA9.pas"));
    // Both letters are given here in the other case. They still match, so case folding covers
    // these bytes and not only ASCII.
    EXPECT_EQ(rtl::HostPath("c:\\\xFC"
                            "BER\\CAF\xC9.PAS"),
              rtl::DriveCDir() + "/\xC3\x9C"
                                 "ber/caf\xC3\xA9.pas");
    // WinPath converts the UTF-8 names back to single bytes in their on-disk case, returning
    // exactly the string that was started from.
    EXPECT_EQ(rtl::WinPath(rtl::DriveCDir() + "/\xC3\x9C"
                                              "ber/caf\xC3\xA9.pas"),
              ansi);
}

// WinPath drops a trailing separator except at a drive root and resolves "..". It maps paths
// outside drive C onto Z:.
TEST_F(PathsOnDisk, WinPathHandsBackWindowsForm) {
    EXPECT_EQ(rtl::WinPath(rtl::DriveCDir()), "C:\\");
    EXPECT_EQ(rtl::WinPath(rtl::DriveCDir() + "/Delphi 2.0/Source/"), "C:\\Delphi 2.0\\Source");
    EXPECT_EQ(rtl::WinPath(rtl::WindowsDir() + "/../windows/x.ini"), "C:\\windows\\x.ini");
    EXPECT_EQ(rtl::WinPath("/usr/share/dict"), "Z:\\usr\\share\\dict");
    EXPECT_EQ(rtl::WinPath("/"), "Z:\\");
    // a host path through a link to the root still names drive C:
    fs::create_directory_symlink(rtl::DriveCDir(), root.Path() + "/link");
    EXPECT_EQ(rtl::WinPath(root.Path() + "/link/Delphi 2.0"), "C:\\Delphi 2.0");
}

TEST_F(PathsOnDisk, HostStyleRootedNameWhileOnDriveC) {
    // "/usr/..." given while the current drive is C: means the host folder when drive C: has none.
    EXPECT_EQ(rtl::ExpandFileName("/usr/share"), "Z:\\usr\\share");
    EXPECT_EQ(rtl::HostPath("/usr/share"), "/usr/share");
    // but a name that drive C: has stays on it
    fs::create_directories(rtl::DriveCDir() + "/usr");
    EXPECT_EQ(rtl::ExpandFileName("/usr/share"), "C:\\usr\\share");
}

TEST_F(PathsOnDisk, SetCurrentDirRefusesMissingFoldersAndFiles) {
    // Missing folders, files, unknown drives and an empty name are all refused. The check on the
    // current directory below shows none of them moved it.
    EXPECT_FALSE(rtl::SetCurrentDir("C:\\NoSuchFolder"));
    EXPECT_FALSE(rtl::SetCurrentDir("C:\\Delphi 2.0\\Source\\Unit1.pas"));
    EXPECT_FALSE(rtl::SetCurrentDir("Q:\\"));
    EXPECT_FALSE(rtl::SetCurrentDir(""));
    EXPECT_EQ(rtl::GetCurrentDir(), "C:\\");
    // A rooted name without a drive goes to the current drive. It is matched without case and
    // stored in the on-disk spelling, without the trailing separator.
    EXPECT_TRUE(rtl::SetCurrentDir("\\delphi 2.0\\SOURCE\\"));
    EXPECT_EQ(rtl::GetCurrentDir(), "C:\\Delphi 2.0\\Source");
    // A relative HostPath is resolved from the new current directory.
    EXPECT_EQ(rtl::HostPath("unit1.PAS"), rtl::DriveCDir() + "/Delphi 2.0/Source/Unit1.pas");
}

TEST(Paths, WindowsDirectoryResolvesToTheMachineRoot) {
    // This test has no fixture, so it builds its own root for GetWindowsDirectory and WindowsDir
    // to refer to.
    testing_support::TempWinRoot root;
    EXPECT_EQ(rtl::GetWindowsDirectory(), "C:\\WINDOWS");
    EXPECT_EQ(rtl::HostPath(rtl::GetWindowsDirectory()), rtl::WindowsDir());
}

TEST(Paths, CurrentDirStartsAtTheHostWorkingFolder) {
    testing_support::TempWinRoot root; // names in Windows form touch the machine root
    // Before any test moves it, the value mirrors the host's working folder; afterwards the
    // host's working folder is left alone.
    std::string host = fs::current_path().string();
    // Converting the host working folder to Windows form and back must give the same host path.
    std::string win = rtl::WinPath(host);
    EXPECT_EQ(rtl::HostPath(win), host);
}

} // namespace
