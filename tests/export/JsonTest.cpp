#include "export/Json.h"

#include <gtest/gtest.h>

using namespace pelmora;

// Names are Windows-1252 and come out as UTF-8; paths are their bytes' UTF-8, and a byte that
// is no part of UTF-8 is kept as U+DC00 + the byte ("surrogateescape").
TEST(Json, NamesPathsAndTheHouseLayout) {
    const struct {
        const char* name;
        TJson value;
        std::string text;
    } cases[] = {
        {"a 1252 name", NameJson("\x80 caf\xE9 l\x92\x61rt"),
         "\"\xE2\x82\xAC caf\xC3\xA9 l\xE2\x80\x99\x61rt\""},
        {"quotes and controls", NameJson("Ride \"fast\" \\ \x07\t"),
         "\"Ride \\\"fast\\\" \\\\ \\u0007\\t\""},
        {"a UTF-8 path", PathJson("cr\xC3\xA9\x61tures/a.png"), "\"cr\xC3\xA9\x61tures/a.png\""},
        {"a Latin-1 path", PathJson("cr\xE9\x61tures/a.png"), "\"cr\\udce9atures/a.png\""},
        {"a cut sequence", PathJson("a\xE2\x82"), "\"a\\udce2\\udc82\""},
        {"an overlong slash", PathJson("\xC0\xAF"), "\"\\udcc0\\udcaf\""},
    };
    for (const auto& c : cases) {
        TJson document;
        document["v"] = c.value;
        EXPECT_EQ(JsonText(document), "{\n  \"v\": " + c.text + "\n}\n") << c.name;
    }

    TJson document;
    document["n"] = 3;
    document["o"] = {{"x", 1}, {"y", -2}};
    document["list"] = {"a", "b"};
    document["rows"] =
        TJson::array({TJson{{"a", 1}, {"b", nullptr}}, TJson{{"a", 2}, {"b", true}}});
    document["none"] = TJson::array();
    EXPECT_EQ(JsonText(document), "{\n"
                                  "  \"n\": 3,\n"
                                  "  \"o\": {\"x\": 1, \"y\": -2},\n"
                                  "  \"list\": [\"a\", \"b\"],\n"
                                  "  \"rows\": [\n"
                                  "    {\"a\": 1, \"b\": null},\n"
                                  "    {\"a\": 2, \"b\": true}\n"
                                  "  ],\n"
                                  "  \"none\": []\n"
                                  "}\n");
    // Every text it writes reads back with nlohmann, escaped bytes aside.
    EXPECT_EQ(TJson::parse(JsonText(document)), document);
}
