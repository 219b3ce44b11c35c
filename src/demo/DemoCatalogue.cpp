/*
 * Holds the demo's fixed content as tables and turns it into the text lines of the catalogue, the
 * colour files and a sample character. The tables are function-local statics, built on first call
 * and handed out by reference, so pointers into them stay good while the program runs. Body and
 * entry numbers both derive from an animation's Block, which keeps the catalogue in step with the
 * drawn art. SampleCharacter picks from the same tables by position, so the order of groups,
 * animations and colours matters to it.
 */
#include "demo/DemoCatalogue.h"

#include "core/base/Bitmap24.h"
#include "core/text/Fields.h"
#include "core/text/Integers.h"
#include "demo/DemoHues.h"

#include <cstdio>

namespace pelmora::demo {

// An entry number is a block's first entry plus Offset plus the direction step: Run is action 2,
// so its offset is 2 * 5 = 10 and its entries are 10 to 14 of the block. MountOffset counts the
// same way within the horse's block, so Gallop, at 120 for the rider, pairs with 5 for the horse.
const std::vector<TDemoAction>& DemoActions() {
    // The people's action numbers times five; the horse's walk, run and rest for the mount.
    static const std::vector<TDemoAction> actions = {
        {"Walk", 0, -1, TMotion::Walk},        {"Run", 10, -1, TMotion::Run},
        {"Stand", 20, -1, TMotion::Stand},     {"Sword swing", 45, -1, TMotion::Slash},
        {"Cast spell", 80, -1, TMotion::Cast}, {"Ride", 115, 0, TMotion::Ride},
        {"Gallop", 120, 5, TMotion::Gallop},   {"Mounted stand", 125, 10, TMotion::MountedStand},
    };
    return actions;
}

// Blocks must differ, since two animations sharing one would put their frames into the same
// entries. The body group has to stay first: the art is drawn with group 0 as bodies and the later
// groups as layers.
const std::vector<TDemoGroup>& DemoGroups() {
    static const std::vector<TDemoGroup> groups = {
        {"Body", "hair.txt", {{"Man", 0, 0, ManBody}, {"Woman", 1, 0, WomanBody}}},
        {"Legs",
         "cloth.txt",
         {{"Trousers", 2, 4, Trousers},
          {"Plate leggings", 3, 24, PlateLeggings},
          {"Kilt", 4, 23, Kilt}}},
        {"Torso",
         "cloth.txt",
         {{"Tunic", 5, 17, Tunic}, {"Plate armour", 6, 13, PlateArmour}, {"Robe", 7, 22, Robe}}},
        {"Head gear",
         "",
         {{"Wizard hat", 8, 6, WizardHat},
          {"Plumed helm", 9, 6, PlumedHelm},
          {"Feathered cap", 10, 6, FeatheredCap}}},
        {"Cloak",
         "cloth.txt",
         {{"Long cloak", 11, 20, LongCloak}, {"Short cape", 12, 20, ShortCape}}},
        {"Weapon",
         "metal.txt",
         {{"Long sword", 13, 1, LongSword},
          {"War axe", 14, 2, WarAxe},
          {"Magic staff", 15, 2, MagicStaff}}},
    };
    return groups;
}

// A file's Name must match the ColourFile text of the groups that use it. Tints are picked by
// position, so a colour inserted early in a list changes what the sample character wears.
const std::vector<TDemoColourFile>& DemoColourFiles() {
    static const std::vector<TDemoColourFile> files = {
        {"hair.txt",
         "[hair colours]",
         {{250, 214, 120}, {150, 92, 44}, {64, 44, 34}, {196, 70, 30}, {232, 232, 232}}},
        {"cloth.txt",
         "[cloth colours]",
         {{200, 44, 40},
          {52, 84, 200},
          {64, 150, 64},
          {132, 64, 172},
          {230, 196, 72},
          {150, 104, 62},
          {70, 70, 76},
          {236, 236, 226}}},
        {"metal.txt",
         "[metal colours]",
         {{224, 152, 84},
          {255, 212, 92},
          {232, 120, 84},
          {118, 118, 130},
          {120, 204, 124},
          {112, 142, 232}}},
    };
    return files;
}

// Goes through BodyOf, so the entry and the body number on one catalogue line agree.
int BaseIndex(const TDemoAnimation& animation) {
    return static_cast<int>(entry::BodyBlock(BodyOf(animation)));
}

// The long sword, block 13, is body 413.
int BodyOf(const TDemoAnimation& animation) {
    return kFirstDemoBody + animation.Block;
}

namespace {

// The buffer has room for the dollar sign, the eight digits of a 32-bit value and the closing
// zero. %X takes an unsigned argument, hence the cast; 255 becomes $FF.
std::string Hex(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "$%X", static_cast<unsigned>(value));
    return text;
}

TColor ColourValue(const TDemoColour& c) {
    return RGBColor(c.R, c.G, c.B);
}

// Compares the text, not the pointers. A name that no file bears gives the first file, hair.txt.
const TDemoColourFile& ColourFile(const std::string& name) {
    for (const auto& file : DemoColourFiles())
        if (name == file.Name) return file;
    return DemoColourFiles().front();
}

} // namespace

TStrings CatalogueLines() {
    TStrings lines = {
        "Pelmora demo catalogue, written by pelmora-mkdemo.",
        "Everything before the first plus line is a comment. The first section lists",
        "the actions: name, entry offset in an animation block, and the mount's action",
        "offset in the horse's block (-1 for none). The second lists the layer groups,",
        "each a semicolon line with the name and the colour file (empty: the default",
        "colours), followed by its animations: name, first entry of the block in",
        "decimal or in hexadecimal after a dollar sign, and the game's body number.",
        "Groups are drawn in this order, over the mount.",
        "",
        "+ actions",
    };
    for (const auto& a : DemoActions())
        lines.push_back(
            JoinFields({a.Name, FormatInteger(a.Offset), FormatInteger(a.MountOffset)}));
    lines.push_back("");
    lines.push_back("+ layer groups");
    for (const auto& g : DemoGroups()) {
        lines.push_back("");
        // A trailing empty field must be written as "", or the line reads back without it.
        const std::string colours = *g.ColourFile ? JoinFields({g.ColourFile}) : "\"\"";
        // The colours field is already in its written form, so it is appended by hand and not
        // joined a second time.
        lines.push_back("; " + JoinFields({g.Name}) + ", " + colours);
        for (const auto& anim : g.Animations) {
            // The cloaks show that numbers may be written in hexadecimal.
            const std::string index = std::string(g.Name) == "Cloak"
                                          ? Hex(BaseIndex(anim))
                                          : FormatInteger(BaseIndex(anim));
            lines.push_back("  " + JoinFields({anim.Name, index, FormatInteger(BodyOf(anim))}));
        }
    }
    lines.push_back("");
    lines.push_back("+ end: nothing after this line is read");
    return lines;
}

// Gives the header, two lines per colour and a zero line between neighbours: the five hair colours
// make 1 + 10 + 4 = 15 lines.
TStrings ColourFileLines(const TDemoColourFile& file) {
    // Each line loses its first and last character; a zero colour lets the next colour in.
    // After each offered colour comes a darker one, which the viewer passes over.
    TStrings lines = {file.Header};
    for (std::size_t i = 0; i < file.Colours.size(); ++i) {
        const TDemoColour& c = file.Colours[i];
        if (i > 0) lines.push_back("(0,0,0)");
        lines.push_back("(" + FormatInteger(c.R) + "," + FormatInteger(c.G) + "," +
                        FormatInteger(c.B) + ")");
        // Three quarters of each channel, rounded down: 250, 214, 120 becomes 187, 160, 90.
        lines.push_back("(" + FormatInteger(c.R * 3 / 4) + ", " + FormatInteger(c.G * 3 / 4) +
                        ", " + FormatInteger(c.B * 3 / 4) + ")");
    }
    return lines;
}

// Walks the groups and the rows of choice side by side, so choice needs one row per group, in the
// groups' order. The row {0, 5} for Legs gives the trousers in the sixth cloth colour, 150, 104,
// 62.
std::vector<TWorn> SampleCharacter() {
    const auto& groups = DemoGroups();
    // Per group: which animation the sample wears and which offered colour (-1: untinted).
    const int choice[][2] = {{0, 1}, {0, 5}, {0, 1}, {2, 6}, {0, 0}, {0, -1}};
    std::vector<TWorn> worn;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const TDemoGroup& group = groups[g];
        TColor tint = 0;
        // A group without a colour file takes the fixed green for any choice from 0 up, so the 6
        // for Head gear just means tinted. With -1, as for the sword, the tint stays 0.
        if (choice[g][1] >= 0 && *group.ColourFile)
            tint = ColourValue(
                ColourFile(group.ColourFile).Colours[static_cast<std::size_t>(choice[g][1])]);
        else if (choice[g][1] >= 0)
            tint = 32768; // the default colours' green
        // One garment wears a game hue (DemoHues.h); its tint is then 0.
        const bool hued = std::string(group.Name) == kSampleHuedGroup;
        // The pointers aim into the static DemoGroups table, so they outlive this call. The
        // cloak's colour is looked up above but gives way to the hue here.
        worn.push_back({&group, &group.Animations[static_cast<std::size_t>(choice[g][0])],
                        hued ? 0 : tint, hued ? SampleHueValue() : std::uint16_t{0}});
    }
    return worn;
}

// The names come apart from worn, so a line can show the same garment under names other than the
// demo's own.
std::string WornLine(const TWorn& worn, const std::string& group, const std::string& animation) {
    TFields fields{group, animation, FormatInteger(worn.Tint)};
    // A hue rides in a fourth field, which older readers pass over.
    if (worn.Hue != 0) fields.Add(FormatInteger(worn.Hue));
    return JoinFields(fields);
}

TStrings CharacterLines() {
    TStrings lines;
    for (const TWorn& worn : SampleCharacter())
        lines.push_back(WornLine(worn, worn.Group->Name, worn.Animation->Name));
    return lines;
}

} // namespace pelmora::demo
