/*
 * Unit tests of the code-page routines in CodePages.h: cp1252 to UTF-8 and back, the ANSI and OEM
 * tables in both directions, whole-buffer conversion against per-character conversion, best-fit
 * replacements, UTF-8 decoding of malformed input, and case mapping. Most tests loop over all 256
 * byte values and use EXPECT rather than ASSERT, so one failing byte is reported without stopping
 * the loop.
 */
#include "rtl/CodePages.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePages, Cp1252ToUtf8AndBackOverEveryByte) {
    for (int c = 0; c < 256; ++c) {
        std::string one(1, static_cast<char>(c));
        EXPECT_EQ(rtl::Utf8ToAnsi(rtl::AnsiToUtf8(one)), one) << "byte " << c;
    }
}

TEST(CodePages, AnsiOemRoundTripForSharedCharacters) {
    int shared = 0;
    for (int c = 0; c < 256; ++c) {
        char32_t cp = rtl::AnsiToUnicode(static_cast<unsigned char>(c));
        char oem = rtl::AnsiToOemChar(static_cast<char>(c));
        // Skips bytes whose OEM form stands for a different code point, so only exact mappings
        // must round-trip.
        if (rtl::OemToUnicode(static_cast<unsigned char>(oem)) != cp) continue;
        ++shared;
        EXPECT_EQ(static_cast<unsigned char>(rtl::OemToAnsiChar(oem)), c) << "byte " << c;
    }
    // That is, all 128 ASCII bytes plus more than 40 others.
    EXPECT_GT(shared, 128 + 40);
}

TEST(CodePages, WholeBuffersConvertAsEachCharacterDoes) {
    std::string all(256, '\0'), oem(256, '\0'), ansi(256, '\0');
    for (int c = 0; c < 256; ++c) all[std::size_t(c)] = static_cast<char>(c);
    rtl::AnsiToOemBuff(all.data(), oem.data(), all.size());
    // The source is every byte, not the OEM result, so this checks the OEM-to-ANSI direction over
    // all 256 values.
    rtl::OemToAnsiBuff(all.data(), ansi.data(), all.size());
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(oem[std::size_t(c)], rtl::AnsiToOemChar(static_cast<char>(c))) << "byte " << c;
        EXPECT_EQ(ansi[std::size_t(c)], rtl::OemToAnsiChar(static_cast<char>(c))) << "byte " << c;
    }
    // Source and destination are the same buffer here.
    rtl::AnsiToOemBuff(all.data(), all.data(), all.size());
    EXPECT_EQ(all, oem) << "in place";
}

TEST(CodePages, BestFit) {
    struct Case {
        const char* name;
        bool toOem;
        unsigned char from, to;
    };
    const Case cases[] = {
        {"Pts sign", false, 158, 'P'},
        {"e acute to OEM", true, 0xE9, 130},
        {"A grave has no OEM form", true, 0xC0, 'A'},
        {"o slash", true, 0xF8, 'o'},
        {"left quote", true, 0x91, '\''},
        {"section sign", true, 0xA7, 21},
        {"alpha to a", false, 0xE0, 'a'},
        {"sharp s kept", false, 0xE1, 0xDF},
        {"single vertical box line", false, 0xB3, '|'},
        {"box corner", false, 0xDA, '+'},
    };
    for (const Case& c : cases) {
        unsigned char got =
            c.toOem ? rtl::AnsiToOemChar(static_cast<char>(c.from)) : rtl::OemToAnsiChar(static_cast<char>(c.from));
        EXPECT_EQ(got, c.to) << c.name;
    }
}

TEST(CodePages, Utf8InvalidBytesAreTakenAsAnsi) {
    // A lone non-UTF-8 byte and truncated or overlong sequences are kept byte for byte. Valid code
    // points missing from cp1252 become one '?' each, four-byte sequences included.
    EXPECT_EQ(rtl::Utf8ToAnsi("a\xE9z"), "a\xE9z");
    EXPECT_EQ(rtl::Utf8ToAnsi("\xC3\xA9"), "\xE9");
    EXPECT_EQ(rtl::Utf8ToAnsi("\xE2\x82\xAC"), "\x80");
    EXPECT_EQ(rtl::Utf8ToAnsi("\xE4\xB8\xAD"), "?");    // not in cp1252
    EXPECT_EQ(rtl::Utf8ToAnsi("ab\xC3"), "ab\xC3");     // cut short at the end
    EXPECT_EQ(rtl::Utf8ToAnsi("\xC0\xAF"), "\xC0\xAF"); // overlong form of '/'
    EXPECT_EQ(rtl::Utf8ToAnsi("\xF0\x9F\x98\x80!"), "?!");
}

TEST(CodePages, CaseAndAlpha) {
    // The case pairs reach beyond ASCII and Latin-1 letters into the 0x80-0x9F range.
    EXPECT_EQ(rtl::CharUpperStr("abc\xE9\xFF\x9A"), "ABC\xC9\x9F\x8A");
    EXPECT_EQ(rtl::CharLowerStr("ABC\xC9\x9F\x8A"), "abc\xE9\xFF\x9A");
    EXPECT_TRUE(rtl::IsCharAlpha('\xE9'));
    EXPECT_FALSE(rtl::IsCharAlpha('\xD7'));
    EXPECT_FALSE(rtl::IsCharAlpha('1'));
    // 0xDF has no single-byte upper-case form, so it stays as it is.
    EXPECT_EQ(rtl::CharUpper('\xDF'), '\xDF');
}

} // namespace
