#include "export/IndexMerge.h"
#include "core/base/Error.h"

#include <gtest/gtest.h>

using namespace pelmora;

namespace {
std::string Share(int part, int of, int tasks, const std::string& entries) {
    return "{\n  \"shard\": {\"part\": " + std::to_string(part) +
           ", \"of\": " + std::to_string(of) + ", \"tasks\": " + std::to_string(tasks) +
           ", \"batch\": \"b\"},\n  \"files\": [" + entries + "\n  ]\n}\n";
}
} // namespace

// Entries come out in task order, a task's files in the order its share lists them, without
// the shares' own members; a path's byte that is no UTF-8 ("\udce9") is written as it came.
TEST(IndexMerge, SharesComeOutInTaskOrder) {
    const std::string one =
        Share(1, 2, 4,
              "\n    {\"file\": \"a-1.bmp\", \"task\": 0},"
              "\n    {\"file\": \"a-2.bmp\", \"task\": 0},"
              "\n    {\"file\": \"caf\\udce9.bmp\", \"bounds\": null, \"task\": 2}");
    const std::string two = Share(2, 2, 4,
                                  "\n    {\"file\": \"b.bmp\", \"task\": 1},"
                                  "\n    {\"file\": \"d.bmp\", \"frames\": [1, 2], \"task\": 3}");
    const std::string expected = "{\n  \"files\": [\n"
                                 "    {\"file\": \"a-1.bmp\"},\n"
                                 "    {\"file\": \"a-2.bmp\"},\n"
                                 "    {\"file\": \"b.bmp\"},\n"
                                 "    {\"file\": \"caf\\udce9.bmp\", \"bounds\": null},\n"
                                 "    {\"file\": \"d.bmp\", \"frames\": [1, 2]}\n"
                                 "  ]\n}\n";
    EXPECT_EQ(MergeBatchIndexes({{"2", two}, {"1", one}}), expected);
    EXPECT_EQ(MergeBatchIndexes({{"1", one}, {"2", two}}), expected);
    // A share with no file of its own still counts.
    EXPECT_EQ(MergeBatchIndexes({{"1", Share(1, 1, 0, "")}}), "{\n  \"files\": []\n}\n");
}

TEST(IndexMerge, RefusesWhatNoBatchWrote) {
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"a task of another share", Share(1, 2, 4, "{\"file\": \"x\", \"task\": 1}"),
         "f lists task 1, which is not of share 1 of 2"},
        {"a task past the batch", Share(1, 1, 4, "{\"file\": \"x\", \"task\": 4}"),
         "f lists task 4"},
        {"a negative task", Share(1, 1, 4, "{\"file\": \"x\", \"task\": -1}"),
         "f is not a batch index (task is no count)"},
        {"no task", Share(1, 1, 4, "{\"file\": \"x\"}"), "an entry has no \"task\""},
        {"share 0", Share(0, 2, 4, ""), "its share 0 of 2 cannot be"},
        {"no list", "{\"files\": 3}", "no \"files\" list"},
        {"an array", "[]", "no object"},
        {"a lone high surrogate", "{\"files\": [\"\\ud800\"]}", "f is not a batch index"},
        {"the mark spelt out", "{\"files\": [\"\\udbff\\udffe\"]}", "U+10FFFE"},
        {"the mark's bytes", "{\"files\": [\"\xF4\x8F\xBF\xBE\"]}", "U+10FFFE"},
        {"too deep", "{\"files\": [" + std::string(40, '[') + std::string(40, ']') + "]}",
         "nested deeper than 32"},
    };
    for (const auto& c : cases) {
        try {
            MergeBatchIndexes({{"f", c.text}});
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const Error& e) {
            EXPECT_NE(e.message().find(c.message), std::string::npos)
                << c.name << ": " << e.message();
        }
    }
}
