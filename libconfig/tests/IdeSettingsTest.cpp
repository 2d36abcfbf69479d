/*
 * Tests the functions that copy an alias's library settings into the IDE's registry key and read
 * them back. Every test first builds a testing_support::TempWinRoot, and all registry access goes
 * through rtl::TRegistry. ApplyToIDE writes a TAliasValues into the key at LibraryKey and returns
 * a TApplyResult holding a Refused flag and a message for the user. ReadIDESettings fills a
 * TAliasValues from the same key. IsIDERunning decides whether a refusal happens, and the tests
 * drive it with a ForeignWindow of a given class owned by another process.
 */
#include "libconfig/IdeSettings.h"
#include "libconfig/IdeWindows.h"

#include "rtl/Registry.h"
#include "testing/TempWinRoot.h"
#include "ForeignWindow.h"
#include "win/Windows.h"

#include <gtest/gtest.h>

namespace libconfig {
namespace {

// One alias with a two-entry search path, map setting 3 and only SaveSource and Hints on, so the
// read-back can also show that switches left off come back false.
TAliasValues Sample() {
    TAliasValues v;
    v.LibraryFile = "C:\\DELPHI 2.0\\BIN\\CMPLIB32.DCL";
    v.SearchPath = {"C:\\DELPHI 2.0\\LIB", "C:\\MINE"};
    v.UnitAliases = "WinTypes=Windows;WinProcs=Windows;DbiTypes=BDE";
    v.MapFile = 3;
    v.SaveSource = true;
    v.Hints = true;
    return v;
}

TEST(IdeSettings, ApplyThenReadBack) {
    testing_support::TempWinRoot root;
    TApplyResult r = ApplyToIDE(Sample());
    EXPECT_FALSE(r.Refused);
    EXPECT_EQ(r.Message, "Registry updated. New library configuration\nwill take effect next time you start Delphi.");
    rtl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(std::string("\\") + LibraryKey, false));
    // The search path goes into the registry as one string with its entries joined by ';'.
    EXPECT_EQ(reg.ReadString("SearchPath"), "C:\\DELPHI 2.0\\LIB;C:\\MINE");
    EXPECT_EQ(reg.ReadString("MapFile"), "3");
    // Switches are stored as text, so ShowHints must have the string type and not the integer
    // type.
    EXPECT_EQ(reg.GetDataType("ShowHints"), rtl::TRegDataType::rdString);
    TAliasValues back;
    ReadIDESettings(back);
    EXPECT_EQ(back.SearchPath, Sample().SearchPath);
    EXPECT_EQ(back.LibraryFile, Sample().LibraryFile);
    EXPECT_EQ(back.UnitAliases, Sample().UnitAliases);
    EXPECT_EQ(back.MapFile, 3);
    EXPECT_TRUE(back.SaveSource);
    EXPECT_TRUE(back.Hints);
    EXPECT_FALSE(back.DebugInfo);
    EXPECT_FALSE(back.Warnings);
}

TEST(IdeSettings, MissingOddAndWrongTypedValues) {
    testing_support::TempWinRoot root;
    TAliasValues v;
    v.MapFile = 2;
    v.Hints = true;
    ReadIDESettings(v); // the key is made empty
    EXPECT_TRUE(v.SearchPath.empty());
    // A missing value overwrites the caller's field: MapFile 2 becomes 0, Hints true becomes
    // false.
    EXPECT_EQ(v.MapFile, 0);
    EXPECT_FALSE(v.Hints);
    {
        rtl::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(std::string("\\") + LibraryKey, true));
        reg.WriteString("MapFile", "7");
        // "0x10" is expected to read as on and "yes" as off, while MapFile "7" lies outside the
        // accepted range.
        reg.WriteString("DebugInfo", "0x10");
        reg.WriteString("ShowWarnings", "yes");
    }
    v.MapFile = 1;
    ReadIDESettings(v);
    EXPECT_EQ(v.MapFile, 1); // out of range keeps the caller's
    EXPECT_TRUE(v.DebugInfo);
    EXPECT_FALSE(v.Warnings);
    {
        rtl::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(std::string("\\") + LibraryKey, true));
        reg.WriteInteger("ShowHints", 1);
        reg.WriteInteger("MapFile", 3);
    }
    // The IDE's switches are read as numbers or as texts, whichever it wrote.
    ReadIDESettings(v);
    EXPECT_TRUE(v.Hints);
    EXPECT_EQ(v.MapFile, 3);
    {
        rtl::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(std::string("\\") + LibraryKey, true));
        reg.WriteInteger("SearchPath", 1);
    }
    // An integer SearchPath is accepted in neither form, so the read throws instead of falling
    // back to a default.
    EXPECT_THROW(ReadIDESettings(v), rtl::ERegistryException);
}

TEST(IdeSettings, ApplyRefusedWhileAnotherProcessShowsTheIde) {
    testing_support::TempWinRoot root;
    // Class names match without regard to case ("tappbuilder"), and more than one window class
    // counts as the IDE.
    for (const char* cls : {"TAppBuilder", "tappbuilder", "TWatchWindow"}) {
        ForeignWindow ide(cls);
        ASSERT_TRUE(ide.Ready()) << cls;
        EXPECT_TRUE(IsIDERunning()) << cls;
        TApplyResult r = ApplyToIDE(Sample());
        EXPECT_TRUE(r.Refused);
        EXPECT_EQ(r.Message, "Delphi IDE is running, library configuration cannot be changed!");
        rtl::TRegistry reg;
        // A refused apply must not even create the key.
        EXPECT_FALSE(reg.OpenKey(std::string("\\") + LibraryKey, false)) << "nothing written";
        ide.End();
        EXPECT_FALSE(IsIDERunning()) << cls;
    }
    // A window of an unrelated class must not count as the IDE, and with it present the apply goes
    // through.
    ForeignWindow other("TForm1");
    ASSERT_TRUE(other.Ready());
    EXPECT_FALSE(IsIDERunning());
    EXPECT_FALSE(ApplyToIDE(Sample()).Refused);
}

} // namespace
} // namespace libconfig
