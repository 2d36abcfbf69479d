/*
 * Tests a registry stored as a REGEDIT4 text file under a temporary machine root. Values are
 * reached through Win32-style functions and the TRegistry and TRegIniFile classes. Tests then
 * inspect the raw file with ReadRaw, or write it by hand with WriteRaw and read it back. Failures
 * are forced with SetWriteFailureHook and TFileSizeLimit, and forked processes act as concurrent
 * or killed writers. Together these show that a failed commit leaves the old file whole and that
 * leftover temporary files are removed. Only HKEY_CURRENT_USER is accepted, and key and value
 * names match without regard to case.
 */
#include "rtl/Registry.h"

#include "rtl/Files.h"

#include "rtl/StringLists.h"
#include "rtl/WinRoot.h"
#include "testing/TempWinRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>
#include <sys/file.h>
#include <algorithm>
#include <functional>

#include "TestFiles.h"
#include "rtl/TestHooks.h"

namespace {

using rtl_test::ReadRaw;
using rtl_test::TFileSizeLimit;
using rtl_test::WriteRaw;

// One stored value: its name, registry type number and raw bytes. data is a std::string so that
// embedded zero bytes survive.
struct TStoredValue {
    const char* name;
    std::uint32_t type;
    std::string data;
};

// Returns all 256 byte values in order, for a binary value that must come back unchanged.
std::string Bytes256() {
    std::string s;
    for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
    return s;
}

// The lengths given with std::string include the terminating zero, which a plain literal would cut
// off. The rows cover an empty name, which is written as "@". They also cover a string without a
// terminator, a dword of only two bytes, an empty binary and a type number outside the known ones.
const TStoredValue kEveryType[] = {
    {"", rtl::REG_SZ, std::string("default\0", 8)},
    {"Text", rtl::REG_SZ, std::string("C:\\Path \"quoted\" \xE9t\xE9\0", 21)},
    {"Two \"lines\\\"", rtl::REG_SZ, std::string("one\r\ntwo\0", 9)},
    {"Unterminated", rtl::REG_SZ, "no zero"},
    {"Empty", rtl::REG_SZ, std::string("\0", 1)},
    {"Expand", rtl::REG_EXPAND_SZ, std::string("%PATH%\0", 7)},
    {"Count", rtl::REG_DWORD, std::string("\x0a\0\0\0", 4)},
    {"Minus", rtl::REG_DWORD, "\xff\xff\xff\xff"},
    {"Short dword", rtl::REG_DWORD, "\x01\x02"},
    {"Binary", rtl::REG_BINARY, Bytes256()},
    {"No bytes", rtl::REG_BINARY, ""},
    {"Multi", rtl::REG_MULTI_SZ, std::string("a\0bc\0\0", 6)},
    {"None", rtl::REG_NONE, ""},
    {"Odd type", 0x1234, "xy"},
};

// Values are written under one root and the file is copied out. The file is then loaded into a
// second, fresh root, so every read there comes only from the file's text.
TEST(RegistryStore, EveryValueTypeRoundTripsThroughTheFile) {
    // Declared outside the block so the file's contents outlive the first root.
    std::string file;
    {
        testing_support::TempWinRoot root;
        rtl::HKEY key = nullptr;
        ASSERT_EQ(rtl::RegCreateKeyEx(rtl::HKEY_CURRENT_USER, "Software\\Types", 0, nullptr, 0, rtl::KEY_ALL_ACCESS,
                                      nullptr, &key, nullptr),
                  rtl::ERROR_SUCCESS);
        for (const TStoredValue& v : kEveryType)
            ASSERT_EQ(rtl::RegSetValueEx(key, v.name, 0, v.type, reinterpret_cast<const unsigned char*>(v.data.data()),
                                         static_cast<std::uint32_t>(v.data.size())),
                      rtl::ERROR_SUCCESS)
                << v.name;
        rtl::RegCloseKey(key);
        // Read while the first root still exists, after RegCloseKey.
        file = ReadRaw(rtl::UserRegistryFile());
    }
    // rfind with position 0 returns 0 only when the file starts with the header.
    EXPECT_EQ(file.rfind("REGEDIT4\r\n", 0), 0u);
    EXPECT_NE(file.find("[HKEY_CURRENT_USER\\Software\\Types]\r\n"), std::string::npos);
    EXPECT_NE(file.find("@=\"default\"\r\n"), std::string::npos);
    // Backslash and double quote are escaped with a backslash. Bytes above 127 are written
    // unchanged.
    EXPECT_NE(file.find("\"Text\"=\"C:\\\\Path \\\"quoted\\\" \xE9t\xE9\"\r\n"), std::string::npos);
    EXPECT_NE(file.find("\"Count\"=dword:0000000a\r\n"), std::string::npos);
    EXPECT_NE(file.find("\"No bytes\"=hex:\r\n"), std::string::npos);

    // Another machine root reading that file: nothing of the writer's cache helps.
    testing_support::TempWinRoot other;
    WriteRaw(rtl::UserRegistryFile(), file);
    rtl::HKEY key = nullptr;
    // The key is opened with a different case from the one it was created with.
    ASSERT_EQ(rtl::RegOpenKeyEx(rtl::HKEY_CURRENT_USER, "SOFTWARE\\types", 0, rtl::KEY_READ, &key), rtl::ERROR_SUCCESS);
    for (const TStoredValue& v : kEveryType) {
        // The first query passes no data buffer and so returns only type and size. type starts at
        // 99 so that a call leaving it untouched is caught.
        std::uint32_t type = 99, size = 0;
        ASSERT_EQ(rtl::RegQueryValueEx(key, v.name, nullptr, &type, nullptr, &size), rtl::ERROR_SUCCESS) << v.name;
        EXPECT_EQ(type, v.type) << v.name;
        std::string data(size, '\0');
        ASSERT_EQ(
            rtl::RegQueryValueEx(key, v.name, nullptr, nullptr, reinterpret_cast<unsigned char*>(data.data()), &size),
            rtl::ERROR_SUCCESS);
        EXPECT_EQ(data, v.data) << v.name;
    }
    // A 2-byte buffer is too small for the 21-byte Text value. The call returns ERROR_MORE_DATA
    // and sets small to the size needed.
    std::uint32_t small = 2;
    unsigned char buf[2];
    EXPECT_EQ(rtl::RegQueryValueEx(key, "Text", nullptr, nullptr, buf, &small), rtl::ERROR_MORE_DATA);
    EXPECT_EQ(small, 21u);
    // The key was opened with KEY_READ, so a write is refused.
    EXPECT_EQ(rtl::RegSetValueEx(key, "x", 0, rtl::REG_SZ, buf, 1), rtl::ERROR_ACCESS_DENIED); // opened for reading
    rtl::RegCloseKey(key);
}

TEST(RegistryStore, ReadsTheTextFormat) {
    testing_support::TempWinRoot root;
    // The hand-written file uses LF line ends and a ';' comment line. Its hex value continues over
    // two lines with a trailing backslash. A later header in another case names an ancestor of the
    // first section and adds its value to that same key.
    WriteRaw(rtl::UserRegistryFile(), "REGEDIT4\n\n"
                                      "; written by hand\n"
                                      "[HKEY_CURRENT_USER\\Software\\Kwentra\\Delvo\\Interface]\n"
                                      "\"Font Name\"=\"Arial\"\n"
                                      "\"Blob\"=hex:01,02,\\\n"
                                      "  03,ff\n"
                                      "[hkey_current_user\\SOFTWARE\\kwentra]\n"
                                      "\"Later\"=dword:00000010\n");
    rtl::TRegistry reg;
    // A leading backslash opens from the root rather than from the current key.
    ASSERT_TRUE(reg.OpenKey("\\Software\\Kwentra", false));
    EXPECT_EQ(reg.ReadInteger("later"), 16);
    rtl::TStringList names;
    reg.GetKeyNames(names);
    EXPECT_EQ(names.Text(), "Delvo\r\n"); // keeps the case it was made with
    // The open is relative to the current key. CurrentPath joins the names as passed to OpenKey,
    // without the leading backslash, rather than the stored spellings.
    ASSERT_TRUE(reg.OpenKey("delvo\\interface", false));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Kwentra\\delvo\\interface");
    EXPECT_EQ(reg.ReadString("FONT NAME"), "Arial");
    EXPECT_EQ(reg.GetDataType("Blob"), rtl::TRegDataType::rdBinary);
}

TEST(Registry, KeysAndValues) {
    testing_support::TempWinRoot root;
    rtl::TRegistry reg;
    // Only HKEY_CURRENT_USER is accepted. The refused change leaves the root key as it was.
    EXPECT_THROW(reg.SetRootKey(rtl::HKEY_LOCAL_MACHINE), rtl::ERegistryException);
    EXPECT_EQ(reg.RootKey(), rtl::HKEY_CURRENT_USER);

    // With create false, a missing key fails and leaves no current key.
    EXPECT_FALSE(reg.OpenKey("\\Software\\Zestor", false));
    EXPECT_EQ(reg.CurrentKey(), nullptr);
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\BORLAND\\DELPHI\\2.0\\Zestor", true));
    reg.WriteString("CodeFile", "C:\\DELPHI32.DCI");
    reg.WriteInteger("PosLeft", -20);
    reg.WriteBool("Flag", true);
    ASSERT_TRUE(reg.OpenKey("PropExpert", true)); // relative to the current key
    EXPECT_EQ(reg.CurrentPath(), "SOFTWARE\\BORLAND\\DELPHI\\2.0\\Zestor\\PropExpert");
    reg.WriteInteger("Visibility", 3);

    // Reopening from the root in lower case reaches the values written above.
    ASSERT_TRUE(reg.OpenKey("\\software\\borland\\delphi\\2.0\\zestor", false));
    EXPECT_EQ(reg.ReadString("codefile"), "C:\\DELPHI32.DCI");
    EXPECT_EQ(reg.ReadInteger("PosLeft"), -20);
    EXPECT_TRUE(reg.ReadBool("Flag"));
    // A missing value reads as an empty string, but ReadInteger throws on it. Reading a value as
    // the wrong type throws in either direction.
    EXPECT_EQ(reg.ReadString("Missing"), "");
    EXPECT_THROW(reg.ReadInteger("Missing"), rtl::ERegistryException);
    EXPECT_THROW(reg.ReadInteger("CodeFile"), rtl::ERegistryException);
    EXPECT_THROW(reg.ReadString("PosLeft"), rtl::ERegistryException);
    EXPECT_EQ(reg.GetDataType("PosLeft"), rtl::TRegDataType::rdInteger);
    EXPECT_EQ(reg.GetDataType("CodeFile"), rtl::TRegDataType::rdString);
    EXPECT_EQ(reg.GetDataType("Missing"), rtl::TRegDataType::rdUnknown);
    EXPECT_TRUE(reg.ValueExists("POSLEFT"));
    EXPECT_TRUE(reg.KeyExists("propexpert"));
    EXPECT_TRUE(reg.KeyExists("\\Software\\Borland"));
    EXPECT_FALSE(reg.KeyExists("Nothing"));

    // Writing with another case replaces the same value. The listing below keeps each name in its
    // first spelling and creation order.
    reg.WriteString("CODEFILE", "C:\\OTHER.DCI");
    EXPECT_EQ(reg.ReadString("CodeFile"), "C:\\OTHER.DCI");
    rtl::TStringList names;
    reg.GetValueNames(names);
    EXPECT_EQ(names.Text(), "CodeFile\r\nPosLeft\r\nFlag\r\n"); // the case they were made with
    // DeleteValue reports true only when something was removed.
    EXPECT_TRUE(reg.DeleteValue("flag"));
    EXPECT_FALSE(reg.DeleteValue("flag"));
    EXPECT_FALSE(reg.ValueExists("Flag"));

    // The current key lay inside the deleted subtree, so the next write throws instead of
    // recreating it.
    EXPECT_TRUE(reg.DeleteKey("\\Software\\Borland\\Delphi")); // with everything below it
    EXPECT_FALSE(reg.KeyExists("\\Software\\Borland\\Delphi\\2.0\\Zestor\\PropExpert"));
    EXPECT_THROW(reg.WriteString("x", "y"), rtl::ERegistryException); // its key is gone
    // After CloseKey, KeyExists with a relative name resolves from the root.
    reg.CloseKey();
    EXPECT_EQ(reg.CurrentPath(), "");
    EXPECT_TRUE(reg.KeyExists("Software\\Borland"));
}

// A value call goes to the key that was asked for or fails: never to the root, nor to the key
// that was open before a failed OpenKey.
TEST(Registry, ValuesReachOnlyTheKeyAskedFor) {
    testing_support::TempWinRoot root;
    // Lists the values stored directly on the root key, which can only be reached by opening "\\".
    auto rootValues = [] {
        rtl::TRegistry reg;
        EXPECT_TRUE(reg.OpenKey("\\", false));
        rtl::TStringList names;
        reg.GetValueNames(names);
        return names.Text();
    };
    struct {
        const char* Label;
        // Each Open leaves a fresh TRegistry in one kind of failed state. The loop then checks
        // that no value call reaches the root or "Before".
        std::function<bool(rtl::TRegistry&)> Open; // what the caller did, and whether it worked
    } cases[] = {
        {"nothing opened", [](rtl::TRegistry&) { return false; }},
        {"a missing key, not made", [](rtl::TRegistry& r) { return r.OpenKey("\\Software\\Missing", false); }},
        {"a missing key after another",
         [](rtl::TRegistry& r) {
             EXPECT_TRUE(r.OpenKey("\\Software\\Before", true));
             return r.OpenKey("Missing", false);
         }},
        {"a key that could not be made",
         [](rtl::TRegistry& r) {
             int calls = 0;
             // calls is captured by value in a mutable lambda, so the count lives in the hook's
             // own copy. Only the first write fails, which is enough to make creating the key
             // fail.
             rtl::SetWriteFailureHook([calls](std::string_view) mutable { return calls++ == 0 ? 11 : 0; });
             return r.OpenKey("\\Software\\Borland\\Delphi\\2.0\\Library", true);
         }},
        {"a key named badly",
         [](rtl::TRegistry& r) {
             EXPECT_TRUE(r.OpenKey("\\Software\\Before", true));
             // The name holds a control byte and is refused, even though "Before" was open just
             // before.
             return r.OpenKey(std::string("\\Software\\Bad\x01Name"), true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        rtl::TRegistry reg;
        EXPECT_FALSE(c.Open(reg));
        EXPECT_EQ(reg.CurrentKey(), nullptr);
        EXPECT_EQ(reg.CurrentPath(), "");
        EXPECT_THROW(reg.WriteString("SearchPath", "C:\\LIB"), rtl::ERegistryException);
        EXPECT_THROW(reg.WriteInteger("MapFile", 3), rtl::ERegistryException);
        EXPECT_THROW(reg.WriteBool("Hints", true), rtl::ERegistryException);
        EXPECT_FALSE(reg.DeleteValue("SearchPath"));
        EXPECT_EQ(reg.ReadString("SearchPath"), "");
        EXPECT_FALSE(reg.ValueExists("SearchPath"));
        // The hook is cleared so the root and "Before" checks and the next case run without
        // injected failures.
        rtl::SetWriteFailureHook({});
        EXPECT_EQ(rootValues(), "");
        rtl::TRegistry before;
        // "Before" exists only in the cases that created it. Where it exists it must hold no
        // values.
        if (before.OpenKey("\\Software\\Before", false)) {
            rtl::TStringList names;
            before.GetValueNames(names);
            EXPECT_EQ(names.Text(), "");
        }
    }
    // Values of the root itself are reached by opening it.
    rtl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\", false));
    reg.WriteString("Top", "t");
    EXPECT_EQ(rootValues(), "Top\r\n");
}

// TRegIniFile keeps each section as a subkey of the base key and each ident as a value in it.
// Every value is written as text: booleans as "1" or "0" and integers in decimal.
TEST(RegIniFile, TextValuesAndDefaults) {
    testing_support::TempWinRoot root;
    {
        // The block ends the writer before TRegistry reads what it stored.
        rtl::TRegIniFile ini(rtl::HKEY_CURRENT_USER, "Software\\Kwentra\\Delvo");
        ini.WriteBool("Options Last", "Function", true);
        ini.WriteBool("Options Last", "Class", false);
        ini.WriteInteger("Files", "Option", 2);
        ini.WriteInteger("Interface", "Color", -16777201);
        ini.WriteString("Interface", "Font Name", "Arial");
        ini.WriteString("Interface", "Font Size", "10");
        ini.WriteString("Interface", "Hex", "0x1F");
        ini.WriteString("Interface", "Word", "ten");
    }
    rtl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Kwentra\\Delvo\\Files", false));
    EXPECT_EQ(reg.GetDataType("Option"), rtl::TRegDataType::rdString);
    EXPECT_EQ(reg.ReadString("Option"), "2");
    ASSERT_TRUE(reg.OpenKey("\\Software\\Kwentra\\Delvo\\Options Last", false));
    EXPECT_EQ(reg.ReadString("Function"), "1");
    EXPECT_EQ(reg.ReadString("Class"), "0");

    // The one-argument form reads the data written above through HKEY_CURRENT_USER.
    rtl::TRegIniFile ini("Software\\Kwentra\\Delvo");
    struct Case {
        const char* section;
        const char* ident;
        int expected;
    };
    // Section and ident match without case. "0x1F" parses as hexadecimal to 31. Text that is not a
    // number, a missing ident and a missing section all yield the default of -1.
    const Case cases[] = {{"Files", "Option", 2},         {"Interface", "Color", -16777201},
                          {"interface", "font size", 10}, {"Interface", "Hex", 31},
                          {"Interface", "Word", -1},      {"Interface", "Missing", -1},
                          {"No Section", "Option", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadInteger(c.section, c.ident, -1), c.expected) << c.section << "/" << c.ident;
    EXPECT_TRUE(ini.ReadBool("Options Last", "Function", false));
    EXPECT_FALSE(ini.ReadBool("Options Last", "Class", true));
    EXPECT_TRUE(ini.ReadBool("Options Last", "Missing", true));
    EXPECT_EQ(ini.ReadString("Interface", "Font Name", "MS Sans Serif"), "Arial");
    EXPECT_EQ(ini.ReadString("Search Text", "Search0", "none"), "none");
    // Reading from a missing section does not create its key.
    EXPECT_FALSE(reg.KeyExists("\\Software\\Kwentra\\Delvo\\Search Text")); // reading makes nothing

    rtl::TStringList list;
    ini.ReadSections(list);
    // Sections come back here in name order, not creation order. Values within a section keep
    // their creation order.
    EXPECT_EQ(list.Text(), "Files\r\nInterface\r\nOptions Last\r\n");
    ini.ReadSectionValues("Options Last", list);
    EXPECT_EQ(list.Text(), "Function=1\r\nClass=0\r\n");
    ini.DeleteKey("Options Last", "Class");
    ini.ReadSection("Options Last", list);
    EXPECT_EQ(list.Text(), "Function\r\n");
    // Erasing is case-insensitive, and erasing a missing section raises nothing.
    ini.EraseSection("interface");
    ini.EraseSection("Never There");
    EXPECT_EQ(ini.ReadString("Interface", "Font Name", "gone"), "gone");

    EXPECT_THROW(rtl::TRegIniFile(rtl::HKEY_LOCAL_MACHINE, "Software"), rtl::ERegistryException);
}

// Two forked children each write 1000 distinct values to the same key while sharing one file. The
// parent then expects every value plus "Before", 2001 names, so no commit replaced another's work.
TEST(RegistryStore, TwoProcessesWritingAtOnceLoseNothing) {
    testing_support::TempWinRoot root;
    constexpr int kEach = 1000;
    {
        // The parent commits first, so its own loaded copy is stale by the time it reads back
        // after the children.
        rtl::TRegistry reg; // this process has the file cached before the others change it
        reg.OpenKey("\\Software\\Race", true);
        reg.WriteString("Before", "x");
    }
    pid_t children[2];
    for (int p = 0; p < 2; ++p) {
        children[p] = fork();
        ASSERT_GE(children[p], 0);
        // The child exits with 2 if the key cannot be opened and 1 if any write threw. _exit skips
        // the copied gtest state and static destructors.
        if (children[p] == 0) {
            int failures = 0;
            {
                rtl::TRegistry reg;
                if (!reg.OpenKey("\\Software\\Race", true)) _exit(2);
                for (int i = 0; i < kEach; ++i) {
                    try {
                        reg.WriteInteger("P" + std::to_string(p) + "_" + std::to_string(i), i);
                    } catch (...) {
                        ++failures;
                    }
                }
            }
            _exit(failures ? 1 : 0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    rtl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Race", false));
    rtl::TStringList names;
    reg.GetValueNames(names);
    EXPECT_EQ(names.Count(), 2 * kEach + 1);
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(reg.ReadInteger("P" + std::to_string(p) + "_" + std::to_string(i)), i) << p << " " << i;
}

TEST(RegistryStore, DamagedFileIsReadAsFarAsSound) {
    struct Case {
        const char* what;
        std::string content;
        std::vector<const char*> present, absent;
    };
    const std::string head = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\A]\r\n\"Good\"=\"yes\"\r\n";
    // "dword:0000" has only four hex digits, so that one line is dropped while later lines still
    // load. The truncated string is dropped. A file without a header still loads. A section under
    // another root is skipped.
    const Case cases[] = {
        {"truncated", head + "\"Bad\"=\"tru", {"Good"}, {"Bad"}},
        {"bad lines",
         head + "garbage line\r\n\"Num\"=dword:0000\r\n\"After\"=dword:00000001\r\n",
         {"Good", "After"},
         {"Num"}},
        {"no header", "[HKEY_CURRENT_USER\\Software\\A]\r\n\"Good\"=\"yes\"\r\n", {"Good"}, {}},
        {"foreign root", head + "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n\"Other\"=\"no\"\r\n", {"Good"}, {"Other"}},
    };
    for (const Case& c : cases) {
        testing_support::TempWinRoot root;
        const std::string path = rtl::UserRegistryFile();
        WriteRaw(path, c.content);
        // Captures stderr across load and commit so the damage report can be counted.
        testing::internal::CaptureStderr();
        {
            rtl::TRegistry reg;
            ASSERT_TRUE(reg.OpenKey("\\Software\\A", false)) << c.what;
            for (const char* name : c.present) EXPECT_TRUE(reg.ValueExists(name)) << c.what << ": " << name;
            for (const char* name : c.absent) EXPECT_FALSE(reg.ValueExists(name)) << c.what << ": " << name;
            reg.WriteString("New", "1"); // the store goes on
        }
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(path + " is damaged"), std::string::npos) << c.what << ": " << err;
        // find equal to rfind means "damaged" appears at most once. Combined with the check above,
        // it appears exactly once.
        EXPECT_EQ(err.find("damaged"), err.rfind("damaged")) << c.what << ": reported more than once";
        // The unreadable original is kept beside the file with ".bad" added. The file itself is
        // rewritten whole with a header.
        EXPECT_EQ(ReadRaw(path + ".bad"), c.content) << c.what;
        std::string repaired = ReadRaw(path);
        EXPECT_EQ(repaired.rfind("REGEDIT4\r\n", 0), 0u) << c.what;
        EXPECT_NE(repaired.find("\"New\"=\"1\""), std::string::npos) << c.what;
    }
}

TEST(RegistryStore, FailedWriteChangesNothing) {
    testing_support::TempWinRoot root;
    rtl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Keep", true));
    reg.WriteString("Old", "value");
    const std::string before = ReadRaw(rtl::UserRegistryFile());
    {
        // full takes the current file's size. Within its scope, the larger rewrite needed for the
        // 100-byte value throws.
        TFileSizeLimit full(before.size());
        EXPECT_THROW(reg.WriteString("New", std::string(100, 'n')), rtl::ERegistryException);
        // Creating Sub also needs a commit, so it fails here too and leaves no current key.
        EXPECT_FALSE(reg.OpenKey("Sub", true));
        EXPECT_EQ(reg.CurrentKey(), nullptr) << "the failed open leaves no key to write to";
    }
    ASSERT_TRUE(reg.OpenKey("\\Software\\Keep", false));
    // The file is byte-for-byte what it was before the failed writes, and neither change shows in
    // memory.
    EXPECT_EQ(ReadRaw(rtl::UserRegistryFile()), before);
    EXPECT_FALSE(reg.ValueExists("New"));
    EXPECT_FALSE(reg.KeyExists("Sub"));
    EXPECT_EQ(reg.ReadString("Old"), "value");
    reg.WriteString("New", "after"); // and the store goes on
    EXPECT_EQ(reg.ReadString("New"), "after");
    // Four entries means no temporary file was left behind by the failed commits.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rtl::WinRootDir()), {}),
              4); // drive_c, run, printer, user.reg
}

TEST(RegistryStore, OneValuePerNameWithOneSpelling) {
    testing_support::TempWinRoot root;
    const std::string path = rtl::UserRegistryFile();
    // Two spellings of one name load as a single value. The first spelling is kept, and the later
    // line's data (2) wins.
    WriteRaw(path, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Case]\r\n\"Width\"=dword:00000001\r\n"
                   "\"WIDTH\"=dword:00000002\r\n");
    rtl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Case", false));
    rtl::TStringList names;
    reg.GetValueNames(names);
    EXPECT_EQ(names.Text(), "Width\r\n");
    EXPECT_EQ(reg.ReadInteger("width"), 2);
    reg.WriteString("Other", "x"); // a commit writes the tree this process holds
    const std::string file = ReadRaw(path);
    EXPECT_NE(file.find("\"Width\"=dword:00000002\r\n"), std::string::npos) << file;
    EXPECT_EQ(file.find("\"WIDTH\""), std::string::npos) << file;
    reg.WriteInteger("wIdTh", 3); // a change keeps the spelling it was made with
    EXPECT_NE(ReadRaw(path).find("\"Width\"=dword:00000003\r\n"), std::string::npos);
}

// The hook fails every write. asked records which file each write attempt names.
TEST(RegistryStore, InjectedWriteFailureKeepsTheFileWhole) {
    testing_support::TempWinRoot root;
    rtl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Keep", true));
    reg.WriteString("Old", "value");
    const std::string before = ReadRaw(rtl::UserRegistryFile());
    std::vector<std::string> asked;
    rtl::SetWriteFailureHook([&](std::string_view name) {
        asked.emplace_back(name);
        return 28; // no space left on the device
    });
    EXPECT_THROW(reg.WriteString("New", "n"), rtl::ERegistryException);
    rtl::SetWriteFailureHook({});
    // Exactly one write was tried, and it was on the registry file itself.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], rtl::UserRegistryFile());
    EXPECT_EQ(ReadRaw(rtl::UserRegistryFile()), before);
    // The failed value is absent in memory as well as on disk, and no temporary file remains.
    EXPECT_FALSE(reg.ValueExists("New"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rtl::WinRootDir()), {}), 4);
}

// A writer killed before its rename leaves nothing (its file has no name yet); what writers left
// beside the file otherwise the next writer removes, but not one a live writer holds, nor those
// of other files.
TEST(RegistryStore, TheNextWriterRemovesLeftoversOfDeadWriters) {
    testing_support::TempWinRoot root;
    {
        rtl::TRegistry reg;
        reg.OpenKey("\\Software\\Left", true);
        reg.WriteString("A", "1");
    }
    const std::string path = rtl::UserRegistryFile();
    const std::string dir = rtl::WinRootDir() + "/";
    // Each child starts an atomic write of the registry file and kills itself before finishing.
    // The count of 8 below is the 4 usual entries plus the 4 files written next, so the children
    // left nothing.
    for (int i = 0; i < 3; ++i) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            rtl::TAtomicFile file(rtl::TAtomicFile::THostPath{path});
            file.Write("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Half");
            ::kill(::getpid(), SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    // Of these three files, the next commit removes only the first, which is a leftover of this
    // file. ".user.reg.bad..." belongs to another file, and "user.reg.tmp" does not match the
    // temporary name.
    WriteRaw(dir + "user.reg.tmpAb12Cd", "left by an earlier version");
    WriteRaw(dir + ".user.reg.bad.1-2-3.tmp", "another file's");
    WriteRaw(dir + "user.reg.tmp", "not a temporary name");
    // A live writer's temporary file, held as TAtomicFile holds its own.
    const std::string held = dir + ".user.reg.7-8-9.tmp";
    WriteRaw(held, "being written");
    int fd = ::open(held.c_str(), O_RDONLY);
    // The exclusive lock marks this file as held by a live writer, so the commit under "B" must
    // leave it.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    auto entries = [&] {
        std::vector<std::string> names;
        // Names are sorted byte-wise, so the dot-prefixed names come first in the comparison
        // below.
        for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(entries().size(), 8u) << "the killed writers left nothing";
    {
        rtl::TRegistry reg;
        reg.OpenKey("\\Software\\Left", true);
        reg.WriteString("B", "2");
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{".user.reg.7-8-9.tmp", ".user.reg.bad.1-2-3.tmp", "drive_c",
                                                   "printer", "run", "user.reg", "user.reg.tmp"}));
    ::close(fd);
    {
        rtl::TRegistry reg;
        reg.OpenKey("\\Software\\Left", true);
        reg.WriteString("C", "3");
    }
    EXPECT_EQ(entries().size(), 6u);
    rtl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Left", false));
    EXPECT_EQ(reg.ReadString("A") + reg.ReadString("B") + reg.ReadString("C"), "123");
}

} // namespace

// Several values written together are all on disk, or none of them.
TEST(Registry, ValuesWrittenTogetherGoInWhole) {
    testing_support::TempWinRoot root;
    rtl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Test", true));
    reg.WriteString("A", "old a");
    reg.WriteInteger("B", 7);
    int commits = 0;
    // The first commit succeeds and every later one fails with EAGAIN. If WriteStrings committed
    // more than once it would throw, so commits staying at 1 shows one rewrite for all three
    // values.
    rtl::SetWriteFailureHook([&](std::string_view) { return ++commits == 1 ? 0 : EAGAIN; });
    // B held the integer 7 and is replaced by a string here.
    reg.WriteStrings({{"A", "new a"}, {"B", "new b"}, {"C", "new c"}});
    EXPECT_EQ(commits, 1) << "one rewrite of the registry";
    // Every commit now fails. The checks below show neither "newer a" nor D reached the file.
    rtl::SetWriteFailureHook([](std::string_view) { return EAGAIN; });
    EXPECT_THROW(reg.WriteStrings({{"A", "newer a"}, {"D", "d"}}), rtl::ERegistryException);
    rtl::SetWriteFailureHook({});
    rtl::TRegistry again;
    ASSERT_TRUE(again.OpenKey("\\Software\\Test", false));
    EXPECT_EQ(again.ReadString("A"), "new a");
    EXPECT_EQ(again.ReadString("B"), "new b");
    EXPECT_EQ(again.ReadString("C"), "new c");
    EXPECT_FALSE(again.ValueExists("D"));
}
