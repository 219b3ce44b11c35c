/*
 * Checks the splitting of a line into fields at commas and blanks, the joining of fields back into
 * a line with quotes where needed, and the trimming of blanks. Splitting and joining are tested
 * apart and then as a round trip, which loses just an empty last field.
 */
#include "core/text/Fields.h"
#include "core/base/Error.h"
#include "fixture/ErrorText.h"

#include <gtest/gtest.h>

using namespace pelmora;
using pelmora::fixture::ErrorText;

namespace {
// The brackets tell one empty field, "[]", from no fields at all, "".
std::string Show(const TFields& f) {
    std::string out;
    for (int i = 0; i < f.Count(); ++i)
        out += (i ? "/" : "") + std::string("[") + f.At(i) + "]";
    return out;
}
} // namespace

TEST(SplitFields, FollowsTheCommaTextRules) {
    // A quote opens a quoted field only at the field's start; inside "a\"b" it is plain text.
    // Bytes from 0x80 up are text as well, so a comparison with the space must not treat them as
    // negative chars. One literal is split after \x1f because the c would otherwise be read as a
    // further hex digit.
    const struct {
        std::string line;
        std::string fields;
    } cases[] = {
        {"", ""},
        {" \t \x01 ", ""},
        {"a,b,c", "[a]/[b]/[c]"},
        {"a b", "[a]/[b]"},
        {"  a ,  b  ", "[a]/[b]"},
        {"a,,b", "[a]/[]/[b]"},
        {",a", "[]/[a]"},
        {"a,", "[a]"},
        {"a,,", "[a]/[]"},
        {",", "[]"},
        {"\"x y\",z", "[x y]/[z]"},
        {"\"say \"\"hi\"\"\"", "[say \"hi\"]"},
        {"\"\"", "[]"},
        {"\"ab\"cd", "[ab]/[cd]"},
        {"\"ab", "[ab]"},
        {"\"a\"\"b", "[a\"b]"},
        {"a\"b", "[a\"b]"},
        {"a\tb\x1f"
         "c",
         "[a]/[b]/[c]"},
        {"\xe9t\xe9,\xff", "[\xe9t\xe9]/[\xff]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Show(SplitFields(c.line)), c.fields) << c.line;
}

TEST(SplitFields, StopsAfterTheFieldsAskedFor) {
    // The row of 100 million commas is there to show that splitting stops at the limit instead of
    // building every field first.
    const struct {
        std::string line;
        int limit;
        std::string fields;
    } cases[] = {
        {"a,b,c,d", 3, "[a]/[b]/[c]"},
        {"\"x, y\" z,,w", 2, "[x, y]/[z]"},
        {"a", 3, "[a]"},
        {"a,b", 0, ""},
        {std::string(100'000'000, ','), 3, "[]/[]/[]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Show(SplitFields(c.line, c.limit)), c.fields) << c.line.substr(0, 20);
}

TEST(JoinFields, QuotesOnlyFieldsWithBlanksQuotesOrCommas) {
    // A lone empty field is written as a pair of quotes, since an empty line would split into no
    // fields.
    const struct {
        TFields fields;
        std::string line;
    } cases[] = {
        {{"a b", "x\"y", "5"}, "\"a b\",\"x\"\"y\",5"},
        {{""}, "\"\""},
        {{"a", "", "b"}, "a,,b"},
        {{"", "a"}, ",a"},
        {{"a", ""}, "a,"},
        {{}, ""},
        {{"a,b", "tab\there"}, "\"a,b\",\"tab\there\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JoinFields(c.fields), c.line) << c.line;
}

TEST(JoinFields, SplitGivesTheListBackExceptAnEmptyLastField) {
    const TFields lists[] = {
        {"Body", "Body one", "0"}, {"a\"b", "\"", "c,d", " lead"}, {""}, {"", "x"}};
    for (const auto& list : lists)
        EXPECT_EQ(SplitFields(JoinFields(list)), list) << JoinFields(list);
    EXPECT_EQ(SplitFields(JoinFields({"a", ""})), TFields{"a"});
}

TEST(TFields, IndexOutsideTheListFailsWithTheIndex) {
    const TFields two{"a", "b"};
    // 2 is the first index past the end of a list of two.
    for (int index : {2, -1, 7}) {
        EXPECT_EQ(ErrorText([&] { two.At(index); }),
                  "List index out of bounds (" + std::to_string(index) + ")")
            << index;
    }
}

TEST(TrimBlanks, RemovesControlBytesAndSpacesAtBothEnds) {
    EXPECT_EQ(TrimBlanks(" \t+ x \r\n"), "+ x");
    EXPECT_EQ(TrimBlanks("\x01\x1f"), "");
    // 0x7F is a control byte too, but it sorts above the space and is kept.
    EXPECT_EQ(TrimBlanks("a\x7f"), "a\x7f");
    EXPECT_EQ(TrimBlanks(""), "");
}
