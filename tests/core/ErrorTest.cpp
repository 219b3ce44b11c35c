/*
 * Checks error box texts by their last byte: ')' (0x29), '-' (0x2D) and '.' (0x2E) get no stop,
 * '/' (0x2F) is the first that does, and an empty message stays empty.
 */
#include "core/base/Error.h"

#include <gtest/gtest.h>

using namespace pelmora;

TEST(ErrorBoxText, AddsAFullStopOnlyAfterBytesThatSortAfterTheStop) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"anim.idx not found", "anim.idx not found."},
        {"List index out of bounds (-1)", "List index out of bounds (-1)"},
        {"Done.", "Done."},
        {"ends in a slash/", "ends in a slash/."},
        {"ends in a dash-", "ends in a dash-"},
        {"'x' is not a valid integer value", "'x' is not a valid integer value."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.message;
}
