/*
 * Checks which entries a group's item and colour lists offer, where a selection starts, and which
 * animation it shows. Groups after the first get an added "none" behind their animations, so their
 * start index equals their number of animations, while group 0 gets no such entry and starts on
 * its first animation. Results are compared by address, since ShownAnimation returns a pointer
 * into the catalogue.
 */
#include "catalogue/Selection.h"

#include <gtest/gtest.h>

using namespace pelmora;

namespace {
using TEntries = std::vector<std::string>;

// Odd has an animation called "none", so its list holds that text twice, at 0 and as the added
// entry 2, and the start index is 2.
TCatalogue Sample() {
    TCatalogue c;
    c.Groups.push_back({.Name = "Body", .Animations = {{"Body one", 100}, {"Body two", 200}}});
    c.Groups.push_back({.Name = "Hat", .Animations = {{"Hat one", 300}}, .Colors = {"5", "7"}});
    c.Groups.push_back({.Name = "Bare"});
    c.Groups.push_back({.Name = "Odd", .Animations = {{"none", 1}, {"Gold", 2}}});
    return c;
}
} // namespace

TEST(Selection, ListEntries) {
    const TCatalogue c = Sample();
    EXPECT_EQ(ItemEntries(c, 0), (TEntries{"Body one", "Body two"}));
    EXPECT_EQ(ItemEntries(c, 1), (TEntries{"Hat one", "none"}));
    EXPECT_EQ(ItemEntries(c, 2), (TEntries{"none"}));
    EXPECT_EQ(ItemEntries(c, 3), (TEntries{"none", "Gold", "none"}));
    EXPECT_EQ(ColorEntries(c, 0), (TEntries{"", "..."}));
    EXPECT_EQ(ColorEntries(c, 1), (TEntries{"", "5", "7", "..."}));

    TCatalogue empty;
    empty.Groups.push_back({.Name = "Body"});
    EXPECT_EQ(ItemEntries(empty, 0), TEntries{});
}

TEST(Selection, StartStateShowsOnlyGroupZero) {
    const TCatalogue c = Sample();
    const TSelection s = StartSelection(c);
    EXPECT_EQ(s, (TSelection{{0, 0}, {1, 0}, {0, 0}, {2, 0}}));
    EXPECT_EQ(ShownAnimation(c, s, 0), &c.Groups[0].Animations[0]);
    for (int g = 1; g < 4; ++g)
        EXPECT_EQ(ShownAnimation(c, s, g), nullptr) << g;

    TCatalogue noAnimations;
    noAnimations.Groups.push_back({.Name = "Body"});
    noAnimations.Groups.push_back({.Name = "Hat"});
    // Group 0 has an empty list here and starts at -1, while Hat still has its added "none" at 0.
    const TSelection e = StartSelection(noAnimations);
    EXPECT_EQ(e, (TSelection{{-1, 0}, {0, 0}}));
    EXPECT_EQ(ShownAnimation(noAnimations, e, 0), nullptr);
    EXPECT_EQ(ShownAnimation(noAnimations, e, 1), nullptr);
}

TEST(Selection, ShownAnimationTreatsTheTextNoneAsNothing) {
    const TCatalogue c = Sample();
    TSelection s = StartSelection(c);
    s[0].ItemIndex = 1;
    s[1].ItemIndex = 0;
    s[3].ItemIndex = 0; // an animation called "none"
    EXPECT_EQ(ShownAnimation(c, s, 0), &c.Groups[0].Animations[1]);
    EXPECT_EQ(ShownAnimation(c, s, 1), &c.Groups[1].Animations[0]);
    EXPECT_EQ(ShownAnimation(c, s, 3), nullptr);
    s[3].ItemIndex = 1;
    EXPECT_EQ(ShownAnimation(c, s, 3), &c.Groups[3].Animations[1]);
    s[0].ItemIndex = -1;
    EXPECT_EQ(ShownAnimation(c, s, 0), nullptr);
    // Indexes that match no group or entry show nothing rather than reading past the lists.
    s[0].ItemIndex = 2;
    EXPECT_EQ(ShownAnimation(c, s, 0), nullptr);
    EXPECT_EQ(ShownAnimation(c, s, 4), nullptr);
    EXPECT_EQ(ShownAnimation(c, s, -1), nullptr);
    // An empty selection has no choice even for a group that exists.
    EXPECT_EQ(ShownAnimation(c, TSelection{}, 0), nullptr);
}
