/*
 * Checks two readers of line-based text tables, one keyed by body and item, the other by body
 * alone. Text goes in through a string stream, and lookups in the resulting table show what each
 * line left there. A malformed line is dropped without stopping the read, and a later line for the
 * same key replaces the earlier one.
 */
#include "core/data/DefFiles.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace pelmora;

TEST(DefFiles, EquipconvListsConversionsByBodyAndItemTheLastLineCounting) {
    std::istringstream text("# body item converted gump hue\r\n"
                            "401 500 501 0 0\r\n"
                            "606\t500\t0\t12\t1153   # keeps the item, dyed\n"
                            "607 500 -1 0 0\n"
                            "401 502 503 0 7\n"
                            "401 502 504 0 8\n"   // replaces the line above
                            "401 510 511 0\n"     // a field short
                            "401 520 x 0 0\n"     // not a number
                            "70000 500 501 0 0\n" // body out of range
                            "401 530 -2 0 0\n"    // converted out of range
                            "  \n"
                            "401 540 541 0 0"); // no line end
    const TEquipConv table = TEquipConv::Read(text);
    using C = TEquipConv::TConversion;
    const struct {
        std::int32_t Body, Item;
        // A converted field of 0 and one of -1 both come back as -1, as for bodies 606 and 607,
        // while -2 makes the whole line invalid.
        std::optional<C> Conversion;
    } rows[] = {
        {401, 500, C{501, 0}},    {606, 500, C{-1, 1153}},  {607, 500, C{-1, 0}},
        {401, 502, C{504, 8}},    {401, 510, std::nullopt}, {401, 520, std::nullopt},
        {400, 500, std::nullopt}, {401, 530, std::nullopt}, {401, 540, C{541, 0}},
        {-1, 500, std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(table.Find(row.Body, row.Item), row.Conversion) << row.Body << " " << row.Item;
    // The two lines for 401 and 502 share a key and count once; with 401/500, 606/500, 607/500 and
    // 401/540 that makes five.
    EXPECT_EQ(table.Size(), 5u);
}

TEST(DefFiles, BodyDefListsAlternativesInBracesOrAlone) {
    std::istringstream text("# body {alternatives} hue\r\n"
                            "999 {1200, 401} 2\r\n"
                            "998 {5,6 ,7} 0\n"
                            "997 401 1153\n"
                            "996 {70000, 12} 3\n" // an alternative out of range is left out
                            "995 {1, 2 4\n"       // no closing brace
                            "994 {} 4\n"          // no alternative
                            "993 {1, 2}\n"        // no hue
                            "999 {402} 5\n");     // replaces the first line
    const TBodyDef table = TBodyDef::Read(text);
    using S = TBodyDef::TSubstitute;
    // Comparing the whole map also proves that the lines for 995, 994 and 993 left no entry
    // behind.
    EXPECT_EQ(
        table.Bodies(),
        (std::map<std::int32_t, S>{
            {996, S{{12}, 3}}, {997, S{{401}, 1153}}, {998, S{{5, 6, 7}, 0}}, {999, S{{402}, 5}}}));
    EXPECT_EQ(table.Find(995), nullptr);
}

TEST(DefFiles, LinesAreCutAtTheLimitAndAFileThatCannotBeOpenedIsNamed) {
    std::string text = "401 500 501 0 " + std::string(5000, '7') + " 0\n401 600 601 0 0\n";
    std::istringstream in(text);
    const TEquipConv table = TEquipConv::Read(in);
    EXPECT_FALSE(table.Find(401, 500)); // its hue ran past the limit
    // Cutting the long line must not swallow or shift the line that follows it.
    EXPECT_TRUE(table.Find(401, 600));
    try {
        // The message carries the second argument, not the path that was tried.
        TBodyDef::ReadFile("/nonexistent/dir/Body.def", "Body.def");
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file Body.def");
    }
}
