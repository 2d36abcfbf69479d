/*
 * Tests the alias store against a real file under a temporary root, checking the bytes on disk,
 * what a fresh store reads back, and what survives failed writes. The fixture builds sample values
 * per name, reads the raw file and compares values field by field. Write failures are injected
 * through the write-failure hook, which sees each target name and returns an errno. Tests cover a
 * missing file, section numbering, gaps, renumbering on delete and one rewrite per save, plus the
 * path joining and section-number helpers.
 */
#include "libconfig/AliasStore.h"

#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Paths.h"
#include "rtl/SysUtils.h"
#include "testing/TempWinRoot.h"
#include "rtl/TestHooks.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace libconfig {
namespace {

class AliasStoreTest : public ::testing::Test {
protected:
    // Root is a member, so it exists before this body runs. The store's folder is created under
    // it, with HostPath mapping the Windows-style path onto the host.
    AliasStoreTest() { std::filesystem::create_directories(rtl::HostPath("C:\\VORL")); }
    // Read in binary so the CRLF line ends are compared exactly as written.
    std::string Disk() const {
        std::ifstream in(rtl::HostPath(Store), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The name also feeds the library file name. SaveSource and Hints keep their defaults, which
    // the first-save test expects as 0.
    TAliasValues Values(const std::string& name, std::vector<std::string> path = {"C:\\LIB"}) {
        TAliasValues v;
        v.AliasName = name;
        v.LibraryFile = "C:\\DELPHI\\BIN\\" + name + ".DCL";
        v.SearchPath = std::move(path);
        v.UnitAliases = "WinTypes=Windows;WinProcs=Windows";
        v.MapFile = 2;
        v.DebugInfo = true;
        v.Warnings = true;
        return v;
    }
    void ExpectSame(const TAliasValues& a, const TAliasValues& b) {
        EXPECT_EQ(a.AliasName, b.AliasName);
        EXPECT_EQ(a.LibraryFile, b.LibraryFile);
        EXPECT_EQ(a.SearchPath, b.SearchPath);
        EXPECT_EQ(a.UnitAliases, b.UnitAliases);
        EXPECT_EQ(a.MapFile, b.MapFile);
        EXPECT_EQ(a.SaveSource, b.SaveSource);
        EXPECT_EQ(a.DebugInfo, b.DebugInfo);
        EXPECT_EQ(a.Hints, b.Hints);
        EXPECT_EQ(a.Warnings, b.Warnings);
    }

    testing_support::TempWinRoot Root;
    const std::string Store = "C:\\VORL\\VORL.ini";
};

// A missing file loads as an empty list. The first save creates section Alias1, with keys in a
// fixed order, CRLF line ends, and booleans written as 0 or 1.
TEST_F(AliasStoreTest, MissingFileThenFirstSave) {
    TAliasStore store(Store);
    store.LoadAll();
    EXPECT_EQ(store.Aliases().Count(), 0);
    store.Save(Values("Default"), nullptr);
    EXPECT_EQ(store.Record(0)->SectionName, "Alias1");
    EXPECT_EQ(Disk(), "[Alias1]\r\nAlias=Default\r\nFilename=C:\\DELPHI\\BIN\\Default.DCL\r\nPath=C:\\LIB\r\n"
                      "Unit Aliases=WinTypes=Windows;WinProcs=Windows\r\nMapFile=2\r\nSaveSource=0\r\n"
                      "DebugInfo=1\r\nHints=0\r\nWarnings=1\r\n");
}

TEST_F(AliasStoreTest, RoundTripsOfOddValues) {
    std::string longFolder(2000, 'x');
    const std::vector<TAliasValues> cases = {
        Values("empty path", {}),
        Values("two folders", {"C:\\A", "D:\\B"}),
        Values("long path", {"C:\\" + longFolder, "C:\\B"}),
    };
    {
        // Written by one store and read back by a fresh one, so nothing comes from memory. This
        // covers an empty path, two folders and a 2000-character folder.
        TAliasStore store(Store);
        for (const auto& v : cases) store.Save(v, nullptr);
    }
    TAliasStore store(Store);
    store.LoadAll();
    ASSERT_EQ(store.Aliases().Count(), 3);
    for (int i = 0; i < 3; ++i) ExpectSame(ValuesOf(*store.Record(i)), cases[i]);
}

TEST_F(AliasStoreTest, ManyAliasesAndRefreshOfAHighSection) {
    TAliasStore store(Store);
    for (int i = 1; i <= 1000; ++i) store.Save(Values("A" + std::to_string(i)), nullptr);
    TAliasStore again(Store);
    again.LoadAll();
    ASSERT_EQ(again.Aliases().Count(), 1000);
    // Sections are numbered by position, so record 999 is Alias1000. Refreshing it must leave
    // Alias100 alone, which shows section names are matched whole rather than by prefix.
    TIniRecord* last = again.Record(999);
    EXPECT_EQ(last->SectionName, "Alias1000");
    TAliasValues v = ValuesOf(*last);
    v.LibraryFile = "C:\\NEW.DCL";
    again.Save(v, last);
    EXPECT_EQ(rtl::TIniFile(Store).ReadString("Alias1000", "Filename", ""), "C:\\NEW.DCL");
    EXPECT_EQ(rtl::TIniFile(Store).ReadString("Alias100", "Filename", ""), "C:\\DELPHI\\BIN\\A100.DCL");
}

TEST_F(AliasStoreTest, GapEndsTheListAndTheNextAliasFillsIt) {
    // Section and key names match regardless of case, and values are trimmed, so " alias = One "
    // reads as One. Numbering stops at the first missing number, so Alias3 is not loaded and the
    // next new alias takes Alias2.
    std::ofstream(rtl::HostPath(Store), std::ios::binary) << "; edited by hand\r\n[alias1]\r\n alias = One \r\n"
                                                             "[Alias3]\r\nAlias=Three\r\n";
    TAliasStore store(Store);
    store.LoadAll();
    ASSERT_EQ(store.Aliases().Count(), 1);
    EXPECT_EQ(store.Aliases()[0], "One");
    store.Save(Values("Two"), nullptr);
    EXPECT_EQ(rtl::TIniFile(Store).ReadString("Alias2", "Alias", ""), "Two");
}

TEST_F(AliasStoreTest, DeleteInTheMiddleRenumbers) {
    TAliasStore store(Store);
    for (const char* n : {"One", "Two", "Three"}) store.Save(Values(n), nullptr);
    // Deleting the first alias shifts later sections down one and removes the last. The records'
    // section names follow the shift.
    store.Delete(0);
    ASSERT_EQ(store.Aliases().Count(), 2);
    EXPECT_EQ(store.Record(0)->SectionName, "Alias1");
    EXPECT_EQ(store.Record(1)->SectionName, "Alias2");
    rtl::TIniFile ini(Store);
    EXPECT_EQ(ini.ReadString("Alias1", "Alias", ""), "Two");
    EXPECT_EQ(ini.ReadString("Alias2", "Alias", ""), "Three");
    EXPECT_FALSE(ini.SectionExists("Alias3"));
    // A later refresh writes into the record's own section.
    TAliasValues v = ValuesOf(*store.Record(1));
    v.MapFile = 3;
    store.Save(v, store.Record(1));
    EXPECT_EQ(rtl::TIniFile(Store).ReadInteger("Alias2", "MapFile", 0), 3);
}

TEST_F(AliasStoreTest, FailedDeleteChangesNothing) {
    TAliasStore store(Store);
    for (const char* n : {"One", "Two"}) store.Save(Values(n), nullptr);
    const std::string before = Disk();
    // Every write fails with ENOSPC. Delete must throw with the store's name in the message and
    // leave both the file and the loaded list as they were.
    rtl::SetWriteFailureHook([](std::string_view) { return ENOSPC; });
    try {
        store.Delete(0);
        ADD_FAILURE() << "no error";
    } catch (const rtl::EIniFileException& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + Store);
    }
    rtl::SetWriteFailureHook({});
    EXPECT_EQ(Disk(), before);
    ASSERT_EQ(store.Aliases().Count(), 2);
    EXPECT_EQ(store.Record(0)->AliasName, "One");
    EXPECT_EQ(store.Record(1)->SectionName, "Alias2");
}

// Saving an alias, new or refreshed, is one rewrite of the store: a failure (or a kill) on the
// way leaves the store as it was, never with values of two versions of the alias.
TEST_F(AliasStoreTest, SaveIsOneRewriteOfTheStore) {
    TAliasStore store(Store);
    for (const char* n : {"One", "Two"}) store.Save(Values(n), nullptr);
    TAliasValues refreshed = ValuesOf(*store.Record(1));
    refreshed.LibraryFile = "C:\\NEW.DCL";
    refreshed.SearchPath = {"C:\\NEW"};
    refreshed.MapFile = 3;
    // A rewrite names its target as it was given or by its path on disk.
    auto isStore = [this](std::string_view name) {
        // The hook may see the store either as the name it was given, compared without regard to
        // case, or as its host path.
        return rtl::SameText(std::string(name), Store) || std::string(name) == rtl::HostPath(Store);
    };
    for (bool refresh : {false, true}) {
        SCOPED_TRACE(refresh ? "refresh" : "new");
        const std::string before = Disk();
        int rewrites = 0;
        const TAliasValues values = refresh ? refreshed : Values("Three");
        TIniRecord* record = refresh ? store.Record(1) : nullptr;
        // Only writes to the store fail, so a failed save leaves the file and the list unchanged.
        // In the refresh pass the count is already 3 from the new pass.
        rtl::SetWriteFailureHook([&](std::string_view name) { return isStore(name) ? ENOSPC : 0; });
        EXPECT_THROW(store.Save(values, record), rtl::EIniFileException);
        EXPECT_EQ(Disk(), before);
        EXPECT_EQ(store.Aliases().Count(), refresh ? 3 : 2);
        EXPECT_EQ(store.Record(1)->LibraryFile, "C:\\DELPHI\\BIN\\Two.DCL");
        rtl::SetWriteFailureHook([&](std::string_view name) {
            if (isStore(name)) ++rewrites;
            return 0;
        });
        store.Save(values, record);
        rtl::SetWriteFailureHook({});
        // A successful save, new or refresh, writes the store exactly once.
        EXPECT_EQ(rewrites, 1);
    }
    TAliasStore again(Store);
    again.LoadAll();
    ASSERT_EQ(again.Aliases().Count(), 3);
    ExpectSame(ValuesOf(*again.Record(1)), refreshed);
    ExpectSame(ValuesOf(*again.Record(2)), Values("Three"));
}

TEST(SplitText, Segments) {
    struct Case {
        const char* text;
        std::vector<std::string> parts;
    };
    // Empty segments are dropped, so ";" gives no parts. Joining and splitting again gives back
    // the same parts.
    const Case cases[] = {
        {"", {}},         {";", {}}, {"C:\\A;D:\\B;", {"C:\\A", "D:\\B"}}, {";;C:\\A;;;D:\\B", {"C:\\A", "D:\\B"}},
        {"one", {"one"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitText(c.text, ';'), c.parts) << c.text;
        EXPECT_EQ(SplitText(JoinText(c.parts), ';'), c.parts) << c.text;
    }
    EXPECT_EQ(JoinText({}), "");
    EXPECT_EQ(JoinText({"a", "b"}), "a;b");
}

TEST(SectionNumber, AllDigitsAfterAlias) {
    // The number is the digits after "Alias"; with no digits it is 0.
    EXPECT_EQ(SectionNumber("Alias1"), 1);
    EXPECT_EQ(SectionNumber("Alias1000"), 1000);
    EXPECT_EQ(SectionNumber("Alias"), 0);
}

} // namespace
} // namespace libconfig
