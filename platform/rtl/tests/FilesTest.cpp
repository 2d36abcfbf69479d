/*
 * Tests the Windows-style file layer on a temporary root where drive C: is a host folder. It
 * covers wildcard masks, FindFirst/FindNext listings, existence and size checks, DOS date packing,
 * copying, renaming, deleting, folder creation, atomic rewrites and drive queries. The FilesOnDisk
 * fixture builds C:\Proj with a known set of entries and makes it the current folder under another
 * case, so tests can use relative names in mixed case. TearDown puts back the old current folder
 * and clears the write-failure hook. Tests check results on the host through ReadHost, WriteHost
 * and std::filesystem, inject errno values through SetWriteFailureHook, or fork writers and kill
 * them mid-write.
 */
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/Paths.h"
#include "rtl/WinRoot.h"
#include "testing/TempWinRoot.h"
#include "rtl/TestHooks.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <sstream>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads the whole host file in binary mode, so a CR LF stays two bytes; the UNIT2.PAS checks rely
// on that.
std::string ReadHost(const std::string& host) {
    std::ifstream in(host, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Creates or truncates the host file and writes the text unchanged in binary mode, setting up
// files without going through the layer.
void WriteHost(const std::string& host, const std::string& text) { std::ofstream(host, std::ios::binary) << text; }

// Each row gives a name, a Windows mask and whether they must match. The rules under test include
// letters matched without regard to case, a '?' that may match nothing at the end or before a dot,
// and '*.' for names without an extension.
TEST(Masks, WindowsMaskTable) {
    const struct {
        const char* name;
        const char* mask;
        bool matches;
    } cases[] = {
        {"Unit1.pas", "*.*", true},
        {"README", "*.*", true},
        {".dsk", "*.*", true},
        {"a.b.c", "*.*", true},
        {"Unit1.pas", "*.PAS", true},
        {"Unit1.pas.bak", "*.pas", false},
        {"a.pas", "?.pas", true},
        {"ab.pas", "?.pas", false},
        {"A.PAS", "?.pas", true},
        {"ab", "ab??", true},         // a trailing '?' may match nothing
        {"ab.txt", "ab??.txt", true}, // so may one before a '.'
        {"abcde.txt", "ab??.txt", false},
        {"README", "*.", true}, // "*." is the names without an extension
        {"README.TXT", "*.", false},
        {"unit1", "unit1.*", true},
        {"unit1.dfm", "UNIT1.*", true},
        {"unit12.dfm", "UNIT1.*", false},
        {"x.dpr", "*", true},
        {"Main.~pa", "*.~PA", true},
        {"\xC9t\xE9.pas", "\xE9T\xC9.PAS", true}, // cp1252 letters without regard to case
        {"abc", "a*c*", true},
        {"abd", "a*c*", false},
        {"same", "same", true},
        {"same", "sam", false},
        {"", "*", true},
    };
    // The index and both strings go into the failure message, since the rows have no names of
    // their own.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(rtl::MatchesWinMask(cases[i].name, cases[i].mask), cases[i].matches)
            << "case " << i << ": " << cases[i].name << " against " << cases[i].mask;
}

// The fixture's C:\Proj holds Unit1.pas, UNIT2.PAS, Unit1.dfm, README, a dot-named file, a
// read-only Locked.pas and a folder Sub. The root member is declared first, so the temporary root
// exists before SetUp runs and lasts until after TearDown.
class FilesOnDisk : public testing::Test {
protected:
    void SetUp() override {
        // Saved so that TearDown can put back whatever current folder the process had before.
        saved = rtl::GetCurrentDir();
        dir = rtl::DriveCDir() + "/Proj";
        fs::create_directories(dir + "/Sub");
        WriteHost(dir + "/Unit1.pas", "unit Unit1;");
        WriteHost(dir + "/UNIT2.PAS", "unit Unit2;\r\n");
        WriteHost(dir + "/Unit1.dfm", "x");
        WriteHost(dir + "/README", "r");
        // A leading dot makes the layer report this file as hidden: FindFirst lists it only with
        // faHidden or faAnyFile.
        WriteHost(dir + "/.hidden.pas", "h");
        WriteHost(dir + "/Locked.pas", "l");
        // Removing every write bit makes FindFirst report faReadOnly for this file and makes the
        // rewrite tests refuse it, even when the tests run as root.
        fs::permissions(dir + "/Locked.pas", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        // The folder on disk is Proj, so setting it as PROJ already needs the case-insensitive
        // lookup; relative names in the tests resolve against it.
        ASSERT_TRUE(rtl::SetCurrentDir("C:\\PROJ"));
    }
    void TearDown() override {
        // Clears any failure hook a test left set, so injected errors never reach the next test.
        rtl::SetWriteFailureHook({});
        rtl::SetCurrentDir(saved);
    }

    // Collects every name FindFirst and FindNext return until the first nonzero code; a set makes
    // the comparisons independent of listing order.
    std::set<std::string> Find(const std::string& path, int attr) {
        std::set<std::string> names;
        rtl::TSearchRec rec;
        for (int rc = rtl::FindFirst(path, attr, rec); rc == 0; rc = rtl::FindNext(rec)) names.insert(rec.Name);
        rtl::FindClose(rec);
        return names;
    }

    testing_support::TempWinRoot root;
    std::string saved;
    std::string dir;
};

// Attribute 0 and faArchive|faReadOnly both list the plain files, Locked.pas included. faDirectory
// adds '.', '..' and Sub. Only faAnyFile or faHidden bring in the dot-named file.
TEST_F(FilesOnDisk, FindFirstFiltersByAttribute) {
    using S = std::set<std::string>;
    const S files = {"Unit1.pas", "UNIT2.PAS", "Unit1.dfm", "README", "Locked.pas"};
    EXPECT_EQ(Find("C:\\Proj\\*.*", 0), files);
    EXPECT_EQ(Find("C:\\Proj\\*.*", rtl::faArchive | rtl::faReadOnly), files);
    S withDirs = files;
    withDirs.insert({".", "..", "Sub"});
    // Forward slashes and lower case name the same folder as C:\PROJ.
    EXPECT_EQ(Find("c:/proj/*.*", rtl::faDirectory), withDirs);
    S all = withDirs;
    all.insert(".hidden.pas");
    EXPECT_EQ(Find("C:\\PROJ\\*.*", rtl::faAnyFile), all);
    EXPECT_EQ(Find("*.pas", 0), (S{"Unit1.pas", "UNIT2.PAS", "Locked.pas"}));
    EXPECT_EQ(Find("*.pas", rtl::faHidden), (S{"Unit1.pas", "UNIT2.PAS", "Locked.pas", ".hidden.pas"}));
    // The '..' step is resolved and the match ignores case, yet the name reported is the one on
    // disk.
    EXPECT_EQ(Find("sub\\..\\unit2.pas", 0), (S{"UNIT2.PAS"}));
}

TEST_F(FilesOnDisk, FindFirstReportsWhatItFound) {
    rtl::TSearchRec rec;
    ASSERT_EQ(rtl::FindFirst("C:\\Proj\\unit2.*", rtl::faAnyFile, rec), 0);
    EXPECT_EQ(rec.Name, "UNIT2.PAS");
    // 13 is the eleven characters of unit Unit2; plus CR and LF.
    EXPECT_EQ(rec.Size, 13);
    EXPECT_EQ(rec.Attr, rtl::faArchive);
    // Time is in the same packed form that FileAge returns, so the two must be equal.
    EXPECT_EQ(rec.Time, rtl::FileAge("C:\\Proj\\Unit2.pas"));
    EXPECT_EQ(rtl::FindNext(rec), rtl::ERROR_NO_MORE_FILES);
    rtl::FindClose(rec);

    ASSERT_EQ(rtl::FindFirst("C:\\Proj\\Locked.pas", 0, rec), 0);
    EXPECT_EQ(rec.Attr, rtl::faArchive | rtl::faReadOnly);
    // A name without wildcards can find a folder itself, but only when faDirectory is asked for;
    // with 0 the same name is not found.
    ASSERT_EQ(rtl::FindFirst("C:\\Proj\\Sub", rtl::faDirectory, rec), 0);
    EXPECT_EQ(rec.Attr, rtl::faDirectory);
    rtl::FindClose(rec);

    EXPECT_EQ(rtl::FindFirst("C:\\Proj\\Sub", 0, rec), rtl::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(rtl::FindFirst("C:\\Proj\\*.xyz", rtl::faAnyFile, rec), rtl::ERROR_FILE_NOT_FOUND);
    // A missing folder or an unknown drive gives ERROR_PATH_NOT_FOUND, while an existing folder
    // with no match gives ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(rtl::FindFirst("C:\\Nowhere\\*.*", rtl::faAnyFile, rec), rtl::ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(rtl::FindFirst("Q:\\*.*", rtl::faAnyFile, rec), rtl::ERROR_PATH_NOT_FOUND);
    // FindNext on a record whose FindFirst failed still answers ERROR_NO_MORE_FILES.
    EXPECT_EQ(rtl::FindNext(rec), rtl::ERROR_NO_MORE_FILES);
    // a drive's root has no "." or ".."
    EXPECT_EQ(Find("C:\\*.*", rtl::faDirectory), (std::set<std::string>{"Proj", "windows"}));
}

// FileExists holds only for files and DirectoryExists only for folders, both looked up without
// regard to case. An empty name, another drive and a name below a file are not files.
// FileSizeByName gives -1 for anything that is not an existing file.
TEST_F(FilesOnDisk, ExistenceAndSize) {
    EXPECT_TRUE(rtl::FileExists("unit1.PAS"));
    EXPECT_FALSE(rtl::FileExists("C:\\Proj\\Sub"));
    EXPECT_FALSE(rtl::FileExists(""));
    EXPECT_FALSE(rtl::FileExists("D:\\Unit1.pas"));
    EXPECT_TRUE(rtl::DirectoryExists("C:\\proj\\SUB\\"));
    EXPECT_FALSE(rtl::DirectoryExists("Unit1.pas"));
    // 11 is the length of unit Unit1; as the fixture wrote it.
    EXPECT_EQ(rtl::FileSizeByName("C:\\PROJ\\UNIT1.PAS"), 11);
    EXPECT_EQ(rtl::FileSizeByName("C:\\PROJ\\none"), -1);
    // A link counts as what it names, whatever the case it is named in.
    const std::string proj = rtl::DriveCDir() + "/Proj";
    // The links are made on the host with std::filesystem, using the real case of their targets,
    // so the layer must follow them.
    fs::create_symlink(proj + "/Unit1.pas", proj + "/Linked.pas");
    fs::create_directory_symlink(proj + "/Sub", proj + "/LinkedSub");
    // Gone.pas never exists, so this link dangles and must count as neither a file nor a folder.
    fs::create_symlink(proj + "/Gone.pas", proj + "/Dangling.pas");
    const struct {
        const char* Name;
        bool File, Folder;
        std::int64_t Size;
    } cases[] = {
        {"C:\\Proj\\Linked.pas", true, false, 11},    {"C:\\PROJ\\LINKED.PAS", true, false, 11},
        {"C:\\Proj\\LinkedSub", false, true, -1},     {"C:\\proj\\linkedsub", false, true, -1},
        {"C:\\Proj\\Dangling.pas", false, false, -1}, {"C:\\Proj\\Unit1.pas\\X", false, false, -1},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE puts the name into every failure, since the three checks share one row.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(rtl::FileExists(c.Name), c.File);
        EXPECT_EQ(rtl::DirectoryExists(c.Name), c.Folder);
        EXPECT_EQ(rtl::FileSizeByName(c.Name), c.Size);
    }
}

// DateTimeToFileDate packs a day-count date into the DOS form. The high 16 bits hold
// (year-1980)<<9 | month<<5 | day, and the low 16 hold hour<<11 | minute<<5 | seconds/2. In the
// first case 1996 gives 16, March gives 3, day 15, and 30 seconds become 15.
TEST(FileDates, DosPacking) {
    // 15 March 1996 13:45:30 and the first and last DOS dates
    const struct {
        double dateTime;
        int dos;
    } cases[] = {
        {35139.0 + (13 * 3600 + 45 * 60 + 30) / 86400.0,
         int((16u << 9 | 3u << 5 | 15u) << 16 | (13u << 11 | 45u << 5 | 15u))},
        {29221.0, int((0u << 9 | 1u << 5 | 1u) << 16)},
        {75971.0 + (23 * 3600 + 59 * 60 + 58) / 86400.0,
         int((127u << 9 | 12u << 5 | 31u) << 16 | (23u << 11 | 59u << 5 | 29u))},
    };
    // Each case is checked both ways. 29221.0 is 1 January 1980 at midnight, the first DOS date,
    // with every field zero except month and day 1. The last case is 31 December 2107 at 23:59:58:
    // year field 127, and 58 seconds stored as 29.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(rtl::DateTimeToFileDate(cases[i].dateTime), cases[i].dos) << "case " << i;
        // The way back is compared within 1e-9 of a day, about 86 microseconds, because the
        // seconds pass through a division by 86400.
        EXPECT_NEAR(rtl::FileDateToDateTime(cases[i].dos), cases[i].dateTime, 1e-9) << "case " << i;
    }
    // odd seconds round down; dates before 1980 take the first DOS date
    EXPECT_EQ(rtl::DateTimeToFileDate(35139.0 + 31 / 86400.0) & 0x1F, 15);
    // Day 2.0 lies before 1980, so it becomes 1 January 1980 at midnight: year field 0, month 1,
    // day 1, time 0.
    EXPECT_EQ(rtl::DateTimeToFileDate(2.0), int((1u << 5 | 1u) << 16));
}

TEST_F(FilesOnDisk, FileDatesAndCopyKeepingThem) {
    const int age = rtl::DateTimeToFileDate(35139.5); // 15 March 1996, noon
    // FileSetDate answers 0 on success; the lower-case name finds the file Unit1.pas.
    EXPECT_EQ(rtl::FileSetDate("C:\\proj\\unit1.pas", age), 0);
    EXPECT_EQ(rtl::FileAge("C:\\Proj\\Unit1.pas"), age);
    // A missing file has age -1, and FileSetDate on it returns a nonzero code.
    EXPECT_EQ(rtl::FileAge("C:\\Proj\\missing.pas"), -1);
    EXPECT_NE(rtl::FileSetDate("C:\\Proj\\missing.pas", age), 0);

    ASSERT_TRUE(rtl::CopyFile("Unit1.pas", "Unit1.~pa", false));
    EXPECT_EQ(ReadHost(dir + "/Unit1.~pa"), "unit Unit1;");
    // CopyFile carries the file date over, so the copy's FileAge equals the one just set.
    EXPECT_EQ(rtl::FileAge("Unit1.~pa"), age);
    // failIfExists refuses; otherwise the copy replaces the old one
    WriteHost(dir + "/Unit1.pas", "changed");
    // UNIT1.~PA names the earlier copy in another case, so failIfExists sees it as present and the
    // old content stays.
    EXPECT_FALSE(rtl::CopyFile("Unit1.pas", "UNIT1.~PA", true));
    EXPECT_EQ(ReadHost(dir + "/Unit1.~pa"), "unit Unit1;");
    EXPECT_TRUE(rtl::CopyFile("Unit1.pas", "UNIT1.~PA", false));
    EXPECT_EQ(ReadHost(dir + "/Unit1.~pa"), "changed");
    EXPECT_FALSE(rtl::CopyFile("missing.pas", "x.pas", false));
    EXPECT_FALSE(rtl::CopyFile("Unit1.pas", "unit1.PAS", false)); // onto itself
    EXPECT_EQ(ReadHost(dir + "/Unit1.pas"), "changed");
}

// RenameFile compares names without regard to case. It refuses a target that exists in another
// case, yet a change of case alone renames the file, and a relative move into Sub works.
TEST_F(FilesOnDisk, RenameAndDelete) {
    EXPECT_FALSE(rtl::RenameFile("Unit1.pas", "unit2.pas")); // the target exists
    EXPECT_EQ(ReadHost(dir + "/UNIT2.PAS"), "unit Unit2;\r\n");
    EXPECT_TRUE(rtl::RenameFile("unit1.pas", "UNIT1.PAS")); // a change of case
    EXPECT_TRUE(fs::exists(dir + "/UNIT1.PAS"));
    EXPECT_FALSE(fs::exists(dir + "/Unit1.pas"));
    EXPECT_TRUE(rtl::RenameFile("unit1.pas", "Sub\\Moved.pas"));
    EXPECT_EQ(ReadHost(dir + "/Sub/Moved.pas"), "unit Unit1;");
    // The source has already moved away, so this rename fails.
    EXPECT_FALSE(rtl::RenameFile("unit1.pas", "x.pas"));

    EXPECT_TRUE(rtl::DeleteFile("sub\\moved.PAS"));
    EXPECT_FALSE(rtl::DeleteFile("sub\\moved.PAS"));
    // DeleteFile refuses a folder and leaves it in place.
    EXPECT_FALSE(rtl::DeleteFile("Sub"));
    EXPECT_TRUE(fs::exists(dir + "/Sub"));
}

// CreateDir makes one level only and fails when the name exists in any case; RemoveDir fails for a
// missing folder or one that is not empty.
TEST_F(FilesOnDisk, Folders) {
    EXPECT_TRUE(rtl::CreateDir("New"));
    EXPECT_FALSE(rtl::CreateDir("NEW"));
    EXPECT_FALSE(rtl::CreateDir("A\\B")); // no parent
    EXPECT_TRUE(rtl::RemoveDir("new"));
    EXPECT_FALSE(rtl::RemoveDir("Proj-not-there"));
    WriteHost(dir + "/Sub/f", "");
    EXPECT_FALSE(rtl::RemoveDir("Sub")); // not empty

    // ForceDirectories makes each missing level, three here, and accepts a trailing backslash.
    rtl::ForceDirectories("C:\\Proj\\a\\B\\c\\");
    EXPECT_TRUE(fs::is_directory(dir + "/a/B/c"));
    rtl::ForceDirectories("c:\\PROJ\\A\\b"); // existing, in another case
    try {
        // README is a file, so the path cannot be made, and the error must name the prefix that
        // blocked it.
        rtl::ForceDirectories("C:\\Proj\\README\\x");
        FAIL() << "no error";
    } catch (const rtl::EInOutError& e) {
        EXPECT_NE(std::string(e.Message()).find("C:\\Proj\\README"), std::string::npos) << e.Message();
    }
    // An unknown drive throws as well instead of returning quietly.
    EXPECT_THROW(rtl::ForceDirectories("Q:\\x"), rtl::EInOutError);
}

// The rewrite must keep the old file's mode, 0600 here; masking with fs::perms::all keeps only the
// rwx bits for the comparison.
TEST_F(FilesOnDisk, AtomicWriteReplacesAndKeepsPermissions) {
    fs::permissions(dir + "/Unit1.pas", fs::perms::owner_read | fs::perms::owner_write);
    rtl::WriteFileAtomic("unit1.pas", std::string_view("new text"));
    EXPECT_EQ(ReadHost(dir + "/Unit1.pas"), "new text");
    EXPECT_EQ(fs::status(dir + "/Unit1.pas").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // The callback form lets the caller write in pieces, which end up joined in order.
    rtl::WriteFileAtomic("C:\\Proj\\Sub\\New.txt", [](rtl::TAtomicFile& f) {
        f.Write("line 1\r\n");
        f.Write("line 2\r\n");
    });
    EXPECT_EQ(ReadHost(dir + "/Sub/New.txt"), "line 1\r\nline 2\r\n");
    // nothing else was left beside the targets
    EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/Sub"), fs::directory_iterator()), 1);
}

// The hook receives the Windows-form name the caller passed and returns an errno value. Here
// ENOSPC must come back as the exception's ErrorCode while the file keeps its old text.
TEST_F(FilesOnDisk, AtomicWriteFailureLeavesTheOldFile) {
    std::string asked;
    rtl::SetWriteFailureHook([&](std::string_view name) {
        asked = std::string(name);
        return ENOSPC;
    });
    try {
        rtl::WriteFileAtomic("C:\\Proj\\Unit1.pas", std::string_view("half a file"));
        FAIL() << "no error";
    } catch (const rtl::EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, ENOSPC);
        EXPECT_NE(e.Message().find("C:\\Proj\\Unit1.pas"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(asked, "C:\\Proj\\Unit1.pas");
    EXPECT_EQ(ReadHost(dir + "/Unit1.pas"), "unit Unit1;");
    rtl::SetWriteFailureHook({});

    // a writer that fails half-way loses nothing either
    EXPECT_THROW(rtl::WriteFileAtomic("C:\\Proj\\Unit1.pas",
                                      [](rtl::TAtomicFile& f) {
                                          f.Write("half");
                                          // The writer's own exception passes out unchanged as
                                          // EWriteError, and the half it wrote never reaches the
                                          // file.
                                          throw rtl::EWriteError("stopped");
                                      }),
                 rtl::EWriteError);
    EXPECT_EQ(ReadHost(dir + "/Unit1.pas"), "unit Unit1;");
    // and a file that was never there does not appear
    rtl::SetWriteFailureHook([](std::string_view) { return EIO; });
    EXPECT_THROW(rtl::WriteFileAtomic("C:\\Proj\\Fresh.pas", std::string_view("x")), rtl::EInOutError);
    EXPECT_FALSE(fs::exists(dir + "/Fresh.pas"));

    // The listing must equal the fixture's seven entries, so none of the three failures left a
    // temporary file in Proj.
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"Unit1.pas", "UNIT2.PAS", "Unit1.dfm", "README", ".hidden.pas", "Locked.pas",
                                           "Sub"}));
}

// Beside the target: every name in the folder that is not one of the fixture's own.
std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// A file for a name nothing has yet appears whole or not at all, leaves nothing beside it, and
// never takes the place of a file that has the name.
TEST_F(FilesOnDisk, AFreshFileIsLinkedInWholeAndReplacesNothing) {
    // After the first three bytes each write checks that Sub still lists exactly what it did
    // before, so an unfinished file has no name there yet.
    const std::string sub = dir + "/Sub";
    auto write = [&](const std::string& name, std::string_view text) {
        const std::set<std::string> before = NamesIn(sub);
        rtl::TAtomicFile file(rtl::TAtomicFile::THostPath{sub + "/" + name, false, true});
        file.SkipFlush();
        file.Write(text.substr(0, 3));
        EXPECT_EQ(NamesIn(sub), before) << "seen before it is whole";
        file.Write(text.substr(3));
        file.Commit();
    };
    write("1-a-1.win", "pid=1\ncaption=One\n");
    EXPECT_EQ(ReadHost(sub + "/1-a-1.win"), "pid=1\ncaption=One\n");
    // The name now exists, so this second write must throw EInOutError and leave the first content
    // as it was.
    EXPECT_THROW(write("1-a-1.win", "pid=1\ncaption=Two\n"), rtl::EInOutError);
    EXPECT_EQ(ReadHost(sub + "/1-a-1.win"), "pid=1\ncaption=One\n");
    // With writes failing, the fresh file must not appear, so only 1-a-1.win remains in Sub.
    rtl::SetWriteFailureHook([](std::string_view) { return ENOSPC; });
    EXPECT_THROW(write("1-a-2.win", "pid=1\ncaption=Three\n"), rtl::EInOutError);
    rtl::SetWriteFailureHook({});
    EXPECT_EQ(NamesIn(sub), (std::set<std::string>{"1-a-1.win"}));
}

// rfind from position 0 checks that the message starts with this text, leaving whatever reason
// follows free.
TEST_F(FilesOnDisk, AtomicWriteIntoAMissingFolderNamesTheFile) {
    try {
        rtl::WriteFileAtomic("C:\\Proj\\NoFolder\\x.ini", std::string_view("x"));
        FAIL() << "no error";
    } catch (const rtl::EFCreateError& e) {
        EXPECT_EQ(e.Message().rfind("Cannot create file C:\\Proj\\NoFolder\\x.ini", 0), 0u) << e.Message();
    }
    // A folder as target is refused with the same exception and stays a folder.
    EXPECT_THROW(rtl::WriteFileAtomic("C:\\Proj\\Sub", std::string_view("x")), rtl::EFCreateError);
    EXPECT_TRUE(fs::is_directory(dir + "/Sub"));
}

// WriteRefusal gives the reason a name cannot be written, or an empty string when it can. Each
// case is tried three ways: road 0 is the data form, road 1 is CheckFileWritable, road 2 is the
// callback form. Each must succeed when Why is empty, or else throw EFCreateError whose message is
// exactly "Cannot create file", the name, a colon and the reason.
TEST_F(FilesOnDisk, TheRewriteRefusesAReadOnlyFileEvenWhereTheRightsWouldAllowIt) {
    WriteHost(dir + "/Sub/Fresh.pas", "f");
    WriteHost(dir + "/Sub/Owner.pas", "o");
    // Mode 0422: the owner may only read while group and others may write, so only the owner's
    // bits can decide the refusal.
    fs::permissions(dir + "/Sub/Owner.pas", fs::perms::owner_read | fs::perms::group_write | fs::perms::others_write);
    // A relative link to the read-only Locked.pas: it must be refused and stay a link rather than
    // be replaced by a file.
    fs::create_symlink("../Locked.pas", dir + "/Sub/Link.pas");
    struct {
        const char* Name;
        const char* Why; // empty: written
    } cases[] = {
        {"C:\\Proj\\Locked.pas", "the file is read-only"},     // 0444, as the test user may be root
        {"c:\\proj\\locked.PAS", "the file is read-only"},     // found without regard to case
        {"C:\\Proj\\Sub\\Owner.pas", "the file is read-only"}, // others may write, its owner not
        {"C:\\Proj\\Sub\\Link.pas", "the file is read-only"},  // a link to a read-only file
        {"C:\\Proj\\Sub", "it is a folder"},
        {"C:\\Proj\\Sub\\Fresh.pas", ""},
        {"C:\\Proj\\Sub\\New.pas", ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(rtl::WriteRefusal(c.Name), c.Why) << "case " << i;
        const std::string expected = std::string("Cannot create file ") + c.Name + ": " + c.Why;
        for (int road = 0; road < 3; ++road) {
            try {
                if (road == 0) rtl::WriteFileAtomic(c.Name, std::string_view("new text"));
                if (road == 1) rtl::CheckFileWritable(c.Name);
                if (road == 2) rtl::WriteFileAtomic(c.Name, [](rtl::TAtomicFile& f) { f.Write("new text"); });
                // Reaching this line means the write went through, which is expected only for a
                // case with an empty reason.
                EXPECT_EQ(c.Why, std::string()) << "case " << i << " road " << road << ": written";
            } catch (const rtl::EFCreateError& e) {
                EXPECT_EQ(e.Message(), expected) << "case " << i << " road " << road;
            }
        }
    }
    // The refused files keep their content; Fresh.pas holds the text of the last road that wrote
    // it.
    EXPECT_EQ(ReadHost(dir + "/Locked.pas"), "l");
    EXPECT_EQ(ReadHost(dir + "/Sub/Owner.pas"), "o");
    EXPECT_EQ(ReadHost(dir + "/Sub/Fresh.pas"), "new text");
    EXPECT_TRUE(fs::is_symlink(dir + "/Sub/Link.pas"));
    // Copies follow the same rule, as the system's copy does onto a read-only file.
    EXPECT_FALSE(rtl::CopyFile("C:\\Proj\\Unit1.pas", "C:\\Proj\\Locked.pas", false));
    EXPECT_EQ(ReadHost(dir + "/Locked.pas"), "l");
    // The refused copy left no temporary file in Proj.
    EXPECT_EQ(NamesIn(dir), (std::set<std::string>{"Unit1.pas", "UNIT2.PAS", "Unit1.dfm", "README", ".hidden.pas",
                                                   "Locked.pas", "Sub"}));
    // For a missing folder the reason is the system's text for ENOENT.
    EXPECT_EQ(rtl::WriteRefusal("C:\\Proj\\NoFolder\\x.pas"), std::strerror(ENOENT));
}

TEST_F(FilesOnDisk, TheRewriteLeavesNoTemporaryFileWhateverBecomesOfItsWriter) {
    const std::string target = dir + "/Unit1.pas";
    // While the bytes are written the file has no name.
    rtl::WriteFileAtomic("C:\\Proj\\Unit1.pas", [&](rtl::TAtomicFile& f) {
        f.Write("first half ");
        // Seven is the fixture's entry count in Proj, so no temporary name may exist while the
        // bytes are being written.
        EXPECT_EQ(NamesIn(dir).size(), 7u) << "a name appeared while writing";
        f.Write("second half");
    });
    EXPECT_EQ(ReadHost(target), "first half second half");

    // Writers killed at any moment, the rename's own included: the file is always whole, and what
    // they left the next rewrite sweeps.
    const std::string big(660 * 1024, 'a'), other(660 * 1024, 'b');
    // Forty forked writers rewrite the target in an endless loop, alternating two 660 KiB
    // contents, and are killed after a varying wait. Whatever moment the kill hits, the target
    // must hold one whole content.
    for (int kill = 0; kill < 40; ++kill) {
        // The wait below is 200 plus kill*97 modulo 3000 microseconds; for kill 10 that is 1170,
        // so the kills land at many points of a write.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop; only SIGKILL ends it, so no test code runs in it
            // after the fork.
            for (int n = 0;; ++n) rtl::WriteFileAtomic("C:\\Proj\\Unit1.pas", n % 2 ? std::string_view(big) : other);
        }
        ::usleep(static_cast<useconds_t>(200 + kill * 97 % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        // Reaping the child before reading makes sure it can no longer write.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string now = ReadHost(target);
        // The earlier text stays possible when a child is killed before its first rename.
        EXPECT_TRUE(now == big || now == other || now == "first half second half")
            << "kill " << kill << ": " << now.size();
    }
    // Leftovers of dead writers go; a live writer's locked file and another file's stay.
    WriteHost(dir + "/.Unit1.pas.1-2-3.tmp", "dead writer");
    WriteHost(dir + "/Unit1.pas.tmpAb12Cd", "an earlier version's");
    // This one belongs to UNIT2.PAS, so a rewrite of Unit1.pas must leave it.
    WriteHost(dir + "/.UNIT2.PAS.4-5-6.tmp", "another file's");
    WriteHost(dir + "/.Unit1.pas.7-8-9.tmp", "live writer");
    // An exclusive flock marks this leftover's writer as alive, so the sweep must keep it until
    // the lock is released.
    int held = ::open((dir + "/.Unit1.pas.7-8-9.tmp").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    rtl::WriteFileAtomic("C:\\Proj\\Unit1.pas", std::string_view("last"));
    ::close(held);
    EXPECT_EQ(ReadHost(target), "last");
    EXPECT_EQ(NamesIn(dir),
              (std::set<std::string>{"Unit1.pas", "UNIT2.PAS", "Unit1.dfm", "README", ".hidden.pas", "Locked.pas",
                                     "Sub", ".UNIT2.PAS.4-5-6.tmp", ".Unit1.pas.7-8-9.tmp"}));
}

// The rewrite does not read its folder each time; still, a leftover that appears between two
// rewrites of one file is swept by the second, whoever made it and whatever became of the folder.
TEST_F(FilesOnDisk, LeftoversMadeBetweenTwoRewritesAreSweptByTheSecond) {
    const std::string target = dir + "/Unit1.pas";
    const struct {
        const char* road;
        std::function<void()> plant;
    } cases[] = {
        {"this process", [&] { WriteHost(dir + "/.Unit1.pas.1-2-3.tmp", "dead"); }},
        {"a child that rewrote another file here after",
         [&] {
             // The child plants its leftover and then rewrites another file in the same folder
             // before exiting, so that rewrite must not hide the Unit1.pas leftover from the
             // parent's next one.
             pid_t child = ::fork();
             if (child == 0) {
                 WriteHost(dir + "/.Unit1.pas.4-5-6.tmp", "dead");
                 rtl::WriteFileAtomic("C:\\Proj\\UNIT2.PAS", std::string_view("child"));
                 ::_exit(0);
             }
             int status = 0;
             ::waitpid(child, &status, 0);
         }},
        {"the folder made anew",
         [&] {
             // Proj is moved aside and made anew with only the target and a leftover, so the
             // second rewrite works in a different folder from the one the first saw.
             fs::rename(dir, dir + ".old");
             fs::create_directories(dir);
             WriteHost(target, "again");
             WriteHost(dir + "/Unit1.pas.tmpAb12Cd", "dead");
         }},
    };
    for (const auto& c : cases) {
        rtl::WriteFileAtomic("C:\\Proj\\Unit1.pas", std::string_view("before"));
        c.plant();
        rtl::WriteFileAtomic("C:\\Proj\\Unit1.pas", std::string_view("after"));
        EXPECT_EQ(ReadHost(target), "after") << c.road;
        // Any name still containing .tmp in Proj fails the case.
        for (const std::string& name : NamesIn(dir))
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << c.road << ": " << name << " left";
    }
    // The moved-away folder is removed here so it does not stay beside Proj.
    fs::remove_all(dir + ".old");
}

// GetLogicalDrives sets bit n for the letter n places after A, so C gives bit 2 and Z gives bit
// 25, and no other drive is present.
TEST(Drives, CAndZAreFixedDisks) {
    testing_support::TempWinRoot root; // names in Windows form touch the machine root
    EXPECT_EQ(rtl::GetLogicalDrives(), (1u << 2) | (1u << 25));
    // Roots may be written with a backslash, a slash, no separator or in lower case. An empty name
    // is reported as fixed too. A drive without a root, or a path below a root, gives
    // DRIVE_NO_ROOT_DIR.
    const struct {
        const char* root;
        unsigned type;
    } cases[] = {
        {"C:\\", rtl::DRIVE_FIXED},       {"z:\\", rtl::DRIVE_FIXED},
        {"c:", rtl::DRIVE_FIXED},         {"C:/", rtl::DRIVE_FIXED},
        {"", rtl::DRIVE_FIXED},           {"A:\\", rtl::DRIVE_NO_ROOT_DIR},
        {"D:\\", rtl::DRIVE_NO_ROOT_DIR}, {"C:\\WINDOWS", rtl::DRIVE_NO_ROOT_DIR},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(rtl::GetDriveType(cases[i].root), cases[i].type) << "case " << i << ": " << cases[i].root;
}

} // namespace
