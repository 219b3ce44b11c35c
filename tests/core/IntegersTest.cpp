/*
 * Pins down which texts ParseInteger accepts as a 32-bit integer, what its error message quotes
 * for the others, and how FormatInteger prints. Failures are compared by their full message, which
 * ErrorText captures.
 */
#include "core/text/Integers.h"
#include "core/base/Error.h"
#include "fixture/ErrorText.h"

#include <gtest/gtest.h>

using namespace pelmora;
using pelmora::fixture::ErrorText;

// Decimal values must fit the signed range, while hexadecimal ones are taken as a 32-bit pattern,
// so $FFFFFFFF gives -1. Leading zeros do not count towards the eight hexadecimal digits:
// $000000001 has nine and still reads as 1.
TEST(ParseInteger, ReadsDecimalAndHexadecimalForms) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {" 42", 42},
        {"+7", 7},
        {"-0", 0},
        {"007", 7},
        {"$1F", 31},
        {"x1f", 31},
        {"0X1F", 31},
        {"X1f", 31},
        {"0x1f", 31},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"$80000000", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"$000000001", 1},
        {"$3E8", 1000},
        {"   -12", -12},
        {"0", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseInteger(c.text), c.value) << c.text;
}

// Spaces may lead but a tab may not, nothing may trail, and a sign cannot stand before a
// hexadecimal prefix.
TEST(ParseInteger, RejectsEverythingElseNamingTheWholeText) {
    const char* const bad[] = {"42 ",
                               "\t42",
                               "- 5",
                               "-$1",
                               "+$1",
                               "2147483648",
                               "-2147483649",
                               "$123456789",
                               "$",
                               "+",
                               "-",
                               "",
                               "0x",
                               "x",
                               "1e3",
                               "$G",
                               "99999999999999999999",
                               " ",
                               "1,0",
                               "٣"};
    for (const char* text : bad) {
        EXPECT_EQ(ErrorText([&] { ParseInteger(text); }),
                  std::string("'") + text + "' is not a valid integer value")
            << "accepted '" << text << "'";
    }
}

// At most 40 bytes are quoted, so the message stays short even for a text of 100 million. In the
// last case byte 40 is the first half of a two-byte character, so the cut falls after byte 39.
TEST(ParseInteger, QuotesOnlyTheStartOfALongText) {
    const std::string forty(40, '7');
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {forty + "x", forty + "..."},
        {forty, forty}, // 40 bytes fail on their value and are quoted whole
        {std::string(100'000'000, ','), std::string(40, ',') + "..."},
        // A cut inside a two-byte UTF-8 character backs off to its start.
        {std::string(39, '1') + "\xc3\xa9" + "x", std::string(39, '1') + "..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorText([&] { ParseInteger(c.text); }),
                  "'" + c.quoted + "' is not a valid integer value")
            << c.text.substr(0, 50);
}

TEST(FormatInteger, WritesPlainDecimal) {
    EXPECT_EQ(FormatInteger(0), "0");
    EXPECT_EQ(FormatInteger(255), "255");
    EXPECT_EQ(FormatInteger(-1), "-1");
    // INT32_MIN has no positive counterpart in 32 bits, so code that negated it before printing
    // would overflow.
    EXPECT_EQ(FormatInteger(INT32_MIN), "-2147483648");
}
