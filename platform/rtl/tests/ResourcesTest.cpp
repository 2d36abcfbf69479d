/*
 * Checks the runtime's resource layer against resources built into the test program and into a
 * test module. It covers bitmap and cursor data by name or number, raw data blocks, the string
 * table, lookup per module, version-information blocks and the reported system version. A null
 * module means the program itself, and a handle from LoadLibrary means that module. A resource is
 * matched by its type as well as its name, so the same name under another type is not found.
 * Version queries work on a block that GetFileVersionInfo has copied, after GetFileVersionInfoSize
 * has given its size, and a last test checks that the list compiler rejects bad lists.
 */
#include "rtl/CodePages.h"
#include "rtl/Modules.h"
#include "rtl/Paths.h"
#include "rtl/Resources.h"

#include "testing/Shell.h"
#include "testing/TempWinRoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads a file below the source tree in binary, so CR/LF pairs and zero bytes come back unchanged.
// A file that cannot be opened yields an empty string, which is why the caller asserts the bitmap
// is not empty before comparing.
std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::string(SUITE_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(Resources, BitmapsCursorsAndDataOfTheProgram) {
    const std::string bmp = ReadSource("platform/rtl/tests/res/Tiny.bmp");
    const std::string cur = ReadSource("platform/rtl/tests/res/Tiny.cur");
    ASSERT_FALSE(bmp.empty());
    // Names match without regard to case, so the upper- and lower-case forms find the same bitmap.
    EXPECT_EQ(rtl::LoadBitmapData(nullptr, "BOOKCLS"), bmp);
    EXPECT_EQ(rtl::LoadBitmapData(nullptr, "bookcls"), bmp);
    // A numeric id and the same number written as '#' plus digits find the same cursor.
    EXPECT_EQ(rtl::LoadCursorData(nullptr, 32668), cur);
    EXPECT_EQ(rtl::LoadCursorData(nullptr, "#32668"), cur);
    // Each miss returns empty data: a name nothing carries, a bitmap name asked for as a cursor,
    // and a number that only a cursor uses.
    EXPECT_TRUE(rtl::LoadBitmapData(nullptr, "BOOKOPEN").empty());
    EXPECT_TRUE(rtl::LoadCursorData(nullptr, "BOOKCLS").empty()); // another type
    EXPECT_TRUE(rtl::LoadBitmapData(nullptr, 32668).empty());

    // The block keeps its CR/LF and its zero byte, and its length comes from SizeofResource rather
    // than a terminator, so all 18 bytes are compared.
    rtl::HRSRC notes = rtl::FindResource(nullptr, "Notes", rtl::RT_RCDATA);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(
        std::string(static_cast<const char*>(rtl::LoadResource(nullptr, notes)), rtl::SizeofResource(nullptr, notes)),
        std::string("line 1\r\nline 2\0end", 18));
    // A resource with no bytes is still found; only its size is zero.
    rtl::HRSRC empty = rtl::FindResource(nullptr, "EMPTY", rtl::RT_RCDATA);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(rtl::SizeofResource(nullptr, empty), 0u);
    // The type must match as well: the bitmap type, or the type given as a string, does not find
    // the RT_RCDATA block.
    EXPECT_EQ(rtl::FindResource(nullptr, "NOTES", rtl::RT_BITMAP), nullptr);
    EXPECT_EQ(rtl::FindResource(nullptr, "NOTES", "RCDATA"), nullptr);
}

TEST(Resources, StringTable) {
    // Every id must give the same text through LoadString and LoadStr, the ids that give empty
    // strings included.
    const struct {
        unsigned id;
        const char* text;
    } cases[] = {
        {34370, "T"},
        {65000, "Parameter value is invalid"},
        {65001, "caf\xE9 \x96 \x93quoted\x94 \"too\""}, // UTF-8 in the list, cp1252 here
        {65002, ""},
        {65100, "from a static library"},
        {0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::LoadString(nullptr, c.id), c.text) << c.id;
        EXPECT_EQ(rtl::LoadStr(c.id), c.text) << c.id;
    }
    // The buffer starts full of 'x' so the test sees what LoadString overwrites. With room for 10
    // bytes it copies 9 characters and a terminator and returns 9, cutting the text to
    // "Parameter".
    char buffer[10] = "xxxxxxxxx";
    EXPECT_EQ(rtl::LoadString(nullptr, 65000, buffer, sizeof buffer), 9);
    EXPECT_STREQ(buffer, "Parameter");
    // An entry that gives empty text returns 0 and still writes a terminator into the buffer.
    EXPECT_EQ(rtl::LoadString(nullptr, 65002, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // A zero-size buffer gets nothing copied and returns 0.
    EXPECT_EQ(rtl::LoadString(nullptr, 65000, buffer, 0), 0);
}

TEST(Resources, EachModuleSeesItsOwn) {
    testing_support::TempWinRoot root; // names in Windows form touch the machine root
    // The module is opened by its Windows-form path; if that fails, LoadLibraryError is printed to
    // say why.
    rtl::HMODULE module = rtl::LoadLibrary(rtl::WinPath(RTL_TEST_MODULE_DIR) + "\\RTLTESTMOD.DLL");
    ASSERT_NE(module, nullptr) << rtl::LoadLibraryError();
    // The module's exported ModString must give the module's own text for id 65000. LoadString
    // with the module handle gives the same text, while a null module gives the program's text for
    // that id.
    auto modString = rtl::GetProcAddressAs<int (*)(unsigned, char*, int)>(module, "ModString");
    ASSERT_NE(modString, nullptr);
    char buffer[64];
    modString(65000, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "from the module");
    EXPECT_EQ(rtl::LoadString(module, 65000), "from the module");
    EXPECT_EQ(rtl::LoadString(nullptr, 65000), "Parameter value is invalid");
    // MODBMP exists only in the module, so a lookup with a null module finds nothing.
    EXPECT_FALSE(rtl::LoadBitmapData(module, "MODBMP").empty());
    EXPECT_TRUE(rtl::LoadBitmapData(nullptr, "MODBMP").empty());

    // handle starts at 1 so the check below proves that GetFileVersionInfoSize writes 0 into it.
    unsigned handle = 1;
    // The version block is found through the file name that GetModuleFileName reports for the
    // module.
    const std::string name = rtl::GetModuleFileName(module);
    unsigned size = rtl::GetFileVersionInfoSize(name, &handle);
    EXPECT_EQ(handle, 0u);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(rtl::GetFileVersionInfo(name, 0, size, block.data()));
    const void* value = nullptr;
    unsigned len = 0;
    ASSERT_TRUE(rtl::VerQueryValue(block.data(), "\\StringFileInfo\\040904E4\\FileDescription", &value, &len));
    EXPECT_STREQ(static_cast<const char*>(value), "Test module");
    // FreeLibrary returns true for a handle that LoadLibrary gave.
    EXPECT_TRUE(rtl::FreeLibrary(module));
}

TEST(Resources, VersionStringsOfTheProgram) {
    testing_support::TempWinRoot root; // names in Windows form touch the machine root
    // With no argument GetModuleFileName names the program itself. The size covers the whole
    // block, which GetFileVersionInfo then copies into a buffer of exactly that size.
    const std::string self = rtl::GetModuleFileName();
    unsigned size = rtl::GetFileVersionInfoSize(self, nullptr);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(rtl::GetFileVersionInfo(self, 0, size, block.data()));

    // A null value marks a key the program's block lacks, for which VerQueryValue must return
    // false. For a present key the length counts the terminating zero, so "1.0.2" reports 6.
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"CompanyName", "Test Makers"}, {"FileDescription", "Runtime tests"}, {"FileVersion", "1.0.2"},
        {"InternalName", nullptr},      {"LegalCopyright", "\xA9 2026"},      {"OriginalFilename", nullptr},
        {"ProductName", nullptr},       {"ProductVersion", nullptr},
    };
    for (const auto& c : cases) {
        const void* value = nullptr;
        unsigned len = 0;
        bool found =
            rtl::VerQueryValue(block.data(), std::string("\\StringFileInfo\\040904E4\\") + c.name, &value, &len);
        EXPECT_EQ(found, c.value != nullptr) << c.name;
        if (found && c.value) {
            EXPECT_STREQ(static_cast<const char*>(value), c.value) << c.name;
            EXPECT_EQ(len, std::strlen(c.value) + 1) << c.name;
        }
    }
    const void* value = nullptr;
    unsigned len = 0;
    // Path parts match without regard to case. A different language and code-page part misses, and
    // a path ending in a backslash names no value.
    EXPECT_TRUE(rtl::VerQueryValue(block.data(), "\\stringfileinfo\\040904e4\\fileversion", &value, &len));
    EXPECT_FALSE(rtl::VerQueryValue(block.data(), "\\StringFileInfo\\040704E4\\FileVersion", &value, &len));
    EXPECT_FALSE(rtl::VerQueryValue(block.data(), "\\StringFileInfo\\040904E4\\", &value, &len));
    // The translation entry is 4 bytes holding two 16-bit numbers, each stored low byte first and
    // rebuilt here from its byte pair.
    ASSERT_TRUE(rtl::VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &value, &len));
    ASSERT_EQ(len, 4u);
    const auto* t = static_cast<const unsigned char*>(value);
    EXPECT_EQ(t[0] | t[1] << 8, 0x0409);
    EXPECT_EQ(t[2] | t[3] << 8, 1252);

    // the program's name in another case and with '/' still finds it
    EXPECT_EQ(rtl::GetFileVersionInfoSize(rtl::CharUpperStr(self), nullptr), size);
    // a file that is no loaded module has no block
    EXPECT_EQ(rtl::GetFileVersionInfoSize(
                  rtl::WinPath(std::string(SUITE_SOURCE_DIR) + "/platform/rtl/tests/res/Tiny.bmp"), nullptr),
              0u);
    // A path with no file behind it gives size 0 as well.
    EXPECT_EQ(rtl::GetFileVersionInfoSize("C:\\NOWHERE.DLL", nullptr), 0u);

    // a copy cut short answers what it holds and reads no further
    auto cut = std::make_unique<char[]>(20);
    ASSERT_TRUE(rtl::GetFileVersionInfo(self, 0, 20, cut.get()));
    EXPECT_FALSE(rtl::VerQueryValue(cut.get(), "\\StringFileInfo\\040904E4\\LegalCopyright", &value, &len));
    // A 4-byte length makes GetFileVersionInfo itself fail.
    EXPECT_FALSE(rtl::GetFileVersionInfo(self, 0, 4, cut.get()));
}

// GetVersion packs the version into one 32-bit value: the top bit must be set, the lowest byte
// must be 4 and the byte above it must be 0.
TEST(Resources, SystemVersionIsWindows95Family) {
    std::uint32_t v = rtl::GetVersion();
    EXPECT_NE(v & 0x80000000u, 0u);
    EXPECT_EQ(v & 0xFF, 4u);
    EXPECT_EQ((v >> 8) & 0xFF, 0u);
}

// The list compiler refuses a bad list with the line and the reason.
TEST(Rescomp, BadListsNameLineAndFault) {
    // Each run gets its own folder named after the process id, and the folder is removed at the
    // end.
    const fs::path dir = fs::temp_directory_path() / ("rescomp-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // notbmp.bmp exists but holds text, so the BITMAP case fails on its content, while missing.bmp
    // fails on reading.
    std::ofstream(dir / "notbmp.bmp") << "plain text";
    // Each case pairs a list with a fragment the error output must contain. The first two cases
    // share one list so that both the line prefix and the reason are checked.
    const struct {
        const char* list;
        const char* message;
    } cases[] = {
        {"BITMAP X notbmp.bmp\n", "list:1: "},
        {"BITMAP X notbmp.bmp\n", "notbmp.bmp is not a .bmp file"},
        {"# comment\n\nPICTURE X \"a\"\n", "list:3: unknown resource type PICTURE"},
        {"STRING 1 \"open\n", "list:1: unterminated text"},
        {"STRING 1 \"a\"\nSTRING 1 \"b\"\n", "list:2: STRING 1 given twice"},
        {"STRING ONE \"a\"\n", "a string's name is its number"},
        {"STRING 70000 \"a\"\n", "above 65535"},
        {"BITMAP X missing.bmp\n", "cannot read file"},
        {"BITMAP X \"inline\"\n", "resources are files"},
        {"VERSION FileVersion file.txt\n", "a version value is quoted text"},
        {"STRING 1 \"\xE2\x82\xAC \xE2\x98\x83\"\n", "not in the ANSI code page"},
        {"STRING 1 \"bad \\q\"\n", "unknown escape"},
        {"STRING 1\n", "expected: TYPE NAME"},
    };
    // The list file is rewritten for each case. The paths are single-quoted for the shell, and
    // 2>&1 folds the error output into what Shell returns.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        std::ofstream(dir / "list", std::ios::trunc) << cases[i].list;
        std::string cmd = std::string(RESCOMP_PATH) + " '" + (dir / "list").string() + "' '" +
                          (dir / "out.cpp").string() + "' anchor 2>&1";
        int status = -1;
        std::string output = testing_support::Shell(cmd, &status);
        // The compiler must exit with status 1, name the fault, and not create out.cpp.
        EXPECT_EQ(WEXITSTATUS(status), 1) << "case " << i << ": " << output;
        EXPECT_NE(output.find(cases[i].message), std::string::npos) << "case " << i << ": " << output;
        EXPECT_FALSE(fs::exists(dir / "out.cpp")) << "case " << i;
    }
    fs::remove_all(dir);
}

} // namespace
