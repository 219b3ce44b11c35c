#include "export/Naming.h"

#include <gtest/gtest.h>

using namespace pelmora;

// The two naming rules: tags and frame names.
TEST(Naming, TagsAndFramesOfBothRules) {
    const struct {
        const TNaming& naming;
        std::string path, tag, tagged;
    } tags[] = {
        {ExtensionNaming(), "walk.gif", "a2_d5", "walk_a2_d5.gif"},
        {ExtensionNaming(), "/a.b/walk.webp", "a0_d7", "/a.b/walk_a0_d7.webp"},
        {ExtensionNaming(), "/a.b/walk", "a1_d1", "/a.b/walk_a1_d1"},
        {ExtensionNaming(), "x.y.png", "Cloak", "x.y_Cloak.png"},
        {SeriesNaming(), "walk.bmp", "a2_d5", "walk_a2_d5.bmp"},
        {SeriesNaming(), "shot.jpeg", "a2_d5", "shot._a2_d5jpeg"},
        {SeriesNaming(), "d/a.b", "Man", "d/_Man.bmp"}, // a short file name stays in its folder
        {SeriesNaming(), "dir/walk", "Man", "dir/_Manwalk"},
    };
    for (const auto& t : tags)
        EXPECT_EQ(t.naming.Tagged(t.path, t.tag), t.tagged) << t.path;
    EXPECT_EQ(ViewTag(2, 5), "a2_d5");

    const struct {
        const TNaming& naming;
        std::string first;
        std::int32_t n, count;
        std::string name;
    } frames[] = {
        {ExtensionNaming(), "d/walk.png", 0, 10, "d/walk_000.png"},
        {ExtensionNaming(), "d/walk.png", 9, 10, "d/walk_009.png"},
        {ExtensionNaming(), "walk", 12, 1000, "walk_012.png"},
        {ExtensionNaming(), "walk.PNG", 12, 1001, "walk_0012.png"},
        {SeriesNaming(), "d/walk.bmp", 0, 8, "d/walk.bmp"},
        {SeriesNaming(), "d/walk.bmp", 7, 8, "d/walk-7.bmp"},
    };
    for (const auto& f : frames)
        EXPECT_EQ(f.naming.Frame(f.first, f.n, f.count, "png"), f.name) << f.first;
}

TEST(Naming, SafeNamesAreUniqueAndClearOfEverySeriesFrame) {
    EXPECT_EQ(SafeFileName(""), "_");
    EXPECT_EQ(SafeFileName("Caf\xE9 au-lait_2"), "Caf__au-lait_2");
    EXPECT_EQ(UniqueSafeNames({"Cap", "Cap", "Cap-2", "Cap"}),
              (std::vector<std::string>{"Cap", "Cap-2", "Cap-2-2", "Cap-3"}));
    // As a series, X's files are X.bmp, X-1.bmp, X-2.bmp: "X-2" is taken by X's frame 2,
    // whether it is made up or an animation's own name.
    const auto series = [](const std::string& safe) {
        return std::vector<std::string>{safe + ".bmp", safe + "-1.bmp", safe + "-2.bmp"};
    };
    EXPECT_EQ(UniqueSafeNames({"X", "X", "X-1"}, series),
              (std::vector<std::string>{"X", "X-3", "X-1-2"}));
}

// 20,000 animations of one name are named in time that grows with them: each counter goes on
// from where it stopped (this would take minutes if every name counted from 2 again).
TEST(Naming, ManyNamesOfOneNameCountOn) {
    const std::vector<std::string> names(20000, "Ghost");
    const std::vector<std::string> unique = UniqueSafeNames(names);
    EXPECT_EQ(unique[1], "Ghost-2");
    EXPECT_EQ(unique.back(), "Ghost-20000");
}
