/*
 * Checks MergeBatchIndexes from both sides: what it writes, compared character for character, and
 * what it refuses, by a part of the thrown Error's message. Share builds the index text of one
 * share of a batch, and the accepting and refusing tests both start from it. The refusals are
 * tables of TRefusal rows that ExpectRefused runs one by one. Most inputs are texts in memory; one
 * test goes through TIndexFileSource and takes the result in pieces.
 */
#include "export/IndexMerge.h"
#include "core/base/Error.h"
#include "fixture/TempDir.h"

#include <memory>

#include <gtest/gtest.h>

using namespace pelmora;

namespace {
// Parts count from 1 and tasks from 0: task t belongs to part t % of + 1, so part 1 of 2 holds
// tasks 0, 2 and so on. The entries are pasted in unchecked, so the caller brings the commas and
// line breaks and can also pass entries that must be refused.
std::string Share(int part, int of, int tasks, const std::string& entries) {
    return "{\n  \"shard\": {\"part\": " + std::to_string(part) +
           ", \"of\": " + std::to_string(of) + ", \"tasks\": " + std::to_string(tasks) +
           ", \"batch\": \"b\"},\n  \"files\": [" + entries + "\n  ]\n}\n";
}
} // namespace

// Entries come out in task order, a task's files in the order its share lists them, without
// the shares' own members; a path's byte that is no UTF-8 ("\udce9") is written as it came.
TEST(IndexMerge, SharesComeOutInTaskOrder) {
    // Task 0 has two files and task 2 follows it directly, so the other share's task 1 has to be
    // put between them.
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
    // The shares are given in both orders with one expected text: the task numbers decide the
    // order, not the order of the inputs.
    EXPECT_EQ(MergeBatchIndexes({{"2", two}, {"1", one}}), expected);
    EXPECT_EQ(MergeBatchIndexes({{"1", one}, {"2", two}}), expected);
    // A share with no file of its own still counts.
    EXPECT_EQ(MergeBatchIndexes({{"1", Share(1, 1, 0, "")}}), "{\n  \"files\": []\n}\n");
}

namespace {
// A text merged alone as the index "f", and a part of the message its refusal must carry.
struct TRefusal {
    const char* name;
    std::string text;
    const char* message;
};

// A row that is wrongly accepted or has the wrong message is recorded without ending the loop, so
// the remaining rows still run. An exception that is not an Error leaves the function and fails
// the test.
template <std::size_t N> void ExpectRefused(const TRefusal (&cases)[N]) {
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
} // namespace

TEST(IndexMerge, RefusesWhatNoBatchWrote) {
    const TRefusal cases[] = {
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
    ExpectRefused(cases);
}

// More shares than stay open at once, each larger than one piece the reader takes, read from
// their files: each task's files in task order, whatever the order the members are written in.
TEST(IndexMerge, ManySharesFromFilesComeOutInTaskOrder) {
    const fixture::TTempDir dir;
    // Each share gets 2800 / 70 = 40 tasks of one to three files, about 80 entries of over 400
    // bytes: some 35 KB.
    const int of = 70, tasks = 2800;
    const std::string pad(400, 'p');
    // The object is left open: the expected text closes it at once, while a share first adds the
    // "task" member that the merge has to drop.
    const auto entry = [&](int task, int file) {
        return "{\"file\": \"" + std::to_string(task) + "-" + std::to_string(file) +
               ".png\", \"pad\": \"" + pad + "\"";
    };
    std::string expected;
    for (int task = 0; task < tasks; ++task)
        for (int file = 0; file < 1 + task % 3; ++file)
            expected += (expected.empty() ? "{\n  \"files\": [\n    " : ",\n    ") +
                        entry(task, file) + "}";
    expected += "\n  ]\n}\n";
    // The inputs keep bare pointers to these sources, so the sources must live until the merge is
    // done. Held by unique_ptr, they stay where they are when the vector grows.
    std::vector<std::unique_ptr<TIndexFileSource>> sources;
    std::vector<TIndexInput> inputs;
    // The last part comes first, so taking the shares as given would start with task 69 instead of
    // task 0.
    for (int part = of; part >= 1; --part) {
        std::string entries;
        for (int task = part - 1; task < tasks; task += of)
            for (int file = 0; file < 1 + task % 3; ++file)
                entries += std::string(entries.empty() ? "" : ",") + "\n    " + entry(task, file) +
                           ", \"task\": " + std::to_string(task) + "}";
        // Even parts write "shard" after "files", so their entries are met before the text has
        // said which share they belong to.
        const std::string shard = "{\"part\": " + std::to_string(part) +
                                  ", \"of\": " + std::to_string(of) +
                                  ", \"tasks\": " + std::to_string(tasks) + ", \"batch\": \"b\"}";
        const std::string name = dir / (std::to_string(part) + ".json");
        dir.WriteText(std::to_string(part) + ".json",
                      part % 2 ? Share(part, of, tasks, entries)
                               : "{\"files\": [" + entries + "], \"shard\": " + shard + "}");
        sources.push_back(std::make_unique<TIndexFileSource>(name, name));
        inputs.push_back({name, sources.back().get()});
    }
    std::string merged;
    MergeBatchIndexes(inputs, [&](std::string_view piece) { merged += piece; });
    EXPECT_EQ(merged, expected);
}

// Whole indexes keep JsonText's layout: a list with no object stays on one line.
TEST(IndexMerge, WholeIndexesKeepTheirLayout) {
    // Without a "shard" the lists are joined in the order given, and an empty one adds neither an
    // element nor a comma.
    EXPECT_EQ(MergeBatchIndexes({{"a", "{\"files\": [1, \"x\"]}"}, {"b", " {\"files\" : [] } "}}),
              "{\n  \"files\": [1, \"x\"]\n}\n");
    // One object in a later index puts every element on its own line, even the 1 that came before
    // it.
    EXPECT_EQ(MergeBatchIndexes({{"a", "{\"files\": [1]}"}, {"b", "{\"files\": [{\"n\": 2}]}"}}),
              "{\n  \"files\": [\n    1,\n    {\"n\": 2}\n  ]\n}\n");
    EXPECT_EQ(MergeBatchIndexes({{"a", "{\"x\": {\"files\": 1}, \"fil\\u0065s\": [[2]]}"}}),
              "{\n  \"files\": [[2]]\n}\n");
}

// Texts a piece-at-a-time reader must refuse, beside those any batch index reader refuses.
TEST(IndexMerge, RefusesWhatAReaderInPiecesCannotFollow) {
    const TRefusal cases[] = {
        {"tasks out of order",
         Share(1, 1, 4, "{\"file\": \"x\", \"task\": 2}, {\"file\": \"y\", \"task\": 1}"),
         "f lists task 1 after task 2"},
        {"two lists", "{\"files\": [], \"files\": []}", "a second \"files\""},
        {"text after the end", "{\"files\": []} x", "text after the document at byte 14"},
        {"an unended list", "{\"files\": [{}", "',' or ']' expected at byte 13"},
        {"a bad number", "{\"files\": [01]}", "',' or ']' expected"},
        {"a lone low surrogate", "{\"x\": \"\\udd00\", \"files\": []}", "a lone surrogate"},
        {"no UTF-8 outside the list", "{\"x\": \"\xE9\", \"files\": []}", "no UTF-8"},
        {"the mark outside the list", "{\"x\": \"\xF4\x8F\xBF\xBE\", \"files\": []}", "U+10FFFE"},
        {"deep outside the list", "{\"x\": " + std::string(40, '[') + std::string(40, ']') + "}",
         "nested deeper than 32"},
    };
    ExpectRefused(cases);
}
