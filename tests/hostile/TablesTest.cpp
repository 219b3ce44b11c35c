#include "core/data/BodyConv.h"
#include "core/data/UOData.h"
#include "core/tables/MobTypes.h"
#include "fixture/ErrorText.h"
#include "fixture/GameFolder.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

// A damaged mobtypes.txt may hold a word of megabytes: its message quotes 40 bytes of it.
TEST(Tables, AMobTypesMessageQuotesFortyBytesOfAWord) {
    const std::string digits(10000, '7');
    const std::string word(10000, 'Q');
    const struct {
        const char* Name;
        std::string Text;
        std::string Message;
    } rows[] = {
        {"body", digits + " HUMAN\n",
         "mobtypes.txt line 1: '" + digits.substr(0, 40) + "...' is not a body"},
        {"type", "\n\n400 " + word + "\n",
         "mobtypes.txt line 3: unknown type '" + word.substr(0, 40) + "...'"},
        {"flags", "400 HUMAN " + word + " more words\n",
         "mobtypes.txt line 1: '" + word.substr(0, 40) + "...' is not a hexadecimal flag mask"},
        {"short words stay whole", "400 HUMANS\n", "mobtypes.txt line 1: unknown type 'HUMANS'"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ErrorText([&] { ParseMobTypes(row.Text, "mobtypes.txt"); }), row.Message)
            << row.Name;
        TTempDir dir;
        dir.WriteText("mobtypes.txt", row.Text);
        EXPECT_EQ(ErrorText([&] { ReadMobTypes(dir / "mobtypes.txt", "mobtypes.txt"); }),
                  row.Message)
            << row.Name << ", read from the file";
    }
}

// Both tables are read a piece at a time: a line that straddles two pieces, and lines numbered
// past a hundred thousand blank ones, read as the whole text does.
TEST(Tables, TablesReadFromTheFileAsFromTheirWholeText) {
    const std::string blanks(100000, '\n');
    const std::string comment = "#" + std::string(65530, 'c') + "\n";
    TTempDir dir;
    const std::string mob = blanks + comment + "400 HUMAN 8\r\n401 ANIMAL\n";
    dir.WriteText("mobtypes.txt", mob);
    const auto read = ReadMobTypes(dir / "mobtypes.txt", "mobtypes.txt");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].Body, 400);
    EXPECT_EQ(read[0].Flags, 8u);
    EXPECT_EQ(read[1].Type, TMobType::Animal);
    dir.WriteText("bad.txt", blanks + "400 HUMAN\nx\n");
    EXPECT_EQ(ErrorText([&] { ReadMobTypes(dir / "bad.txt", "bad.txt"); }),
              "bad.txt line 100002: 'x' is not a body");

    // A body's line across the first piece's end; the same body again later (the last wins, as in
    // the game);
    // a file that ends without a line break.
    const std::string conv = std::string(65530, ' ') + "# p\n" + "666 250 -1\n" +
                             std::string(65536 - 15, '#') + "\n667 -1 -1 12\n666 9\n694 -1 -1 3";
    dir.WriteText("bodyconv.def", conv);
    const TBodyConv fromFile = TBodyConv::Read(dir / "bodyconv.def", "bodyconv.def");
    const TBodyConv fromText = TBodyConv::Parse(conv);
    for (const TBodyConv* table : {&fromFile, &fromText}) {
        EXPECT_EQ(table->Size(), 3u);
        EXPECT_EQ(table->Find(666), (TBodyPlace{TAnimFile::Anim2, 9}));
        EXPECT_EQ(table->Find(667), (TBodyPlace{TAnimFile::Anim4, 12}));
        EXPECT_EQ(table->Find(694), (TBodyPlace{TAnimFile::Anim4, 3}));
    }
}

// bodyconv.def is read when something first asks for it, not by every data set that opens.
TEST(Tables, BodyConvIsReadWhenFirstAskedFor) {
    TGameFolder game;
    game.Write();
    game.Dir().WriteText("bodyconv.def", "1 2\n");
    const TUOData data(game.Path());
    game.Dir().WriteText("bodyconv.def", "666 250 -1 -1 -1\n");
    EXPECT_EQ(data.AnimationFiles->BodyConv().Find(666), (TBodyPlace{TAnimFile::Anim2, 250}));
    EXPECT_EQ(data.AnimationFiles->BodyConv().Find(1), std::nullopt);
    EXPECT_TRUE(data.AnimationFiles->Problems().empty());
}
