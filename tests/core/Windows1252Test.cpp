#include "core/text/Windows1252.h"

#include <gtest/gtest.h>

#include <string>

using namespace pelmora;

namespace {

// The code page's 0x80-0x9F row as published by its maker; the five bytes it leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) are read as the C1 control of the same number, as Windows'
// own conversion and the web's decoders do, so that no byte string is lost.
struct TByte {
    unsigned char Byte;
    char32_t CodePoint;
};
constexpr TByte kHighRow[] = {{0x80, 0x20AC},
                              {0x81, 0x0081},
                              {0x82, 0x201A},
                              {0x83, 0x0192},
                              {0x84, 0x201E},
                              {0x85, 0x2026},
                              {0x86, 0x2020},
                              {0x87, 0x2021},
                              {0x88, 0x02C6},
                              {0x89, 0x2030},
                              {0x8A, 0x0160},
                              {0x8B, 0x2039},
                              {0x8C, 0x0152},
                              {0x8D, 0x008D},
                              {0x8E, 0x017D},
                              {0x8F, 0x008F},
                              {0x90, 0x0090},
                              {0x91, 0x2018},
                              {0x92, 0x2019},
                              {0x93, 0x201C},
                              {0x94, 0x201D},
                              {0x95, 0x2022},
                              {0x96, 0x2013},
                              {0x97, 0x2014},
                              {0x98, 0x02DC},
                              {0x99, 0x2122},
                              {0x9A, 0x0161},
                              {0x9B, 0x203A},
                              {0x9C, 0x0153},
                              {0x9D, 0x009D},
                              {0x9E, 0x017E},
                              {0x9F, 0x0178},
                              // Around the row: ASCII and 0xA0-0xFF are Latin-1.
                              {0x41, 0x0041},
                              {0x7F, 0x007F},
                              {0xA0, 0x00A0},
                              {0xE9, 0x00E9},
                              {0xFF, 0x00FF}};

// UTF-8 written out by hand, independent of the converter under test.
std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

} // namespace

TEST(Windows1252, EveryByteOfTheHighRowDecodesAndEncodesBack) {
    for (const TByte& row : kHighRow) {
        const std::string byte(1, static_cast<char>(row.Byte));
        const std::string utf8 = Utf8(row.CodePoint);
        EXPECT_EQ(Windows1252ToUtf8(byte), utf8) << std::hex << int{row.Byte};
        EXPECT_EQ(Utf8ToWindows1252(utf8), byte) << std::hex << int{row.Byte};
    }
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all) << "every byte string survives";
}

TEST(Windows1252, TextTheCodePageCannotHoldBecomesAQuestionMark) {
    const struct {
        const char* Name;
        std::string Utf8;
        std::string Bytes;
    } rows[] = {
        {"a C1 control the code page gives a letter", Utf8(0x80), "?"},
        {"a letter outside the code page", "a" + Utf8(0x0100) + "b", "a?b"},
        {"a character beyond the first plane", "\xF0\x9F\x98\x80", "?"},
        {"a lone continuation byte", "\x80x", "?x"},
        {"a sequence cut short at the end", "x\xE2\x82", "x??"},
        {"a lead byte followed by ASCII",
         "\xC3"
         "A",
         "?A"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Utf8ToWindows1252(row.Utf8), row.Bytes) << row.Name;
}

TEST(Windows1252, CaseIsIgnoredForTheCodePagesLettersOnly) {
    const struct {
        const char* Name;
        std::string A, B;
        bool Same;
    } rows[] = {
        {"ASCII", "Walk.PNG", "walk.png", true},
        {"accented capitals",
         "\xC9"
         "CU",
         "\xE9"
         "cu",
         true},
        {"the high row's capitals", "\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF", true},
        {"the multiplication sign is no letter", "\xD7", "\xF7", false},
        {"sharp s has no capital here", "\xDF", "\xFF", false},
        {"a bracket is not a capital of a brace", "[", "{", false},
        {"different lengths", "walk", "walks", false},
        {"empty", "", "", true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(SameIgnoringCase(row.A, row.B), row.Same) << row.Name;
        EXPECT_EQ(SameIgnoringCase(row.B, row.A), row.Same) << row.Name;
    }
    EXPECT_TRUE(EndsWithIgnoringCase("x_Man.pNG", ".png"));
    EXPECT_FALSE(EndsWithIgnoringCase("png", ".png"));
}

// The game hashes its entry names lower-cased byte by byte in ASCII: a capital of the code page
// above 0x7F stays as it is, or a name would hash to another entry.
TEST(Windows1252, AsciiLowerMakesOnlyAToZSmall) {
    EXPECT_EQ(AsciiLower("Build/AnimationLegacyFrame/000400/00.BIN"),
              "build/animationlegacyframe/000400/00.bin");
    EXPECT_EQ(AsciiLower("\xC0\xDE\x8A@[`{"), "\xC0\xDE\x8A@[`{");
    EXPECT_EQ(AsciiLower(""), "");
}
