/*
 * Builds the session a render draws from and then bends it to the command line. OpenGame must come
 * first, since the other functions read the data set or catalogue it loads or edit the model it
 * starts. The view, hues, mount and tried frames are then written into that one session, which
 * JobOf later reads back. MissingHueWarnings reports on the group colours as they stand, so it
 * belongs after ApplyHues.
 */
#include "Game.h"

#include "catalogue/CharacterFile.h"
#include "core/base/Error.h"
#include "core/text/Printable.h"
#include "import/ImportJob.h"

#include <cstdio>

namespace pelmora::render {

TRenderGame OpenGame(const std::string& dir, const std::string& characterFile,
                     const std::string& catalogueFile) {
    if (!IsGameFolder(dir)) throw Error(kNotAGameFolder);
    TRenderGame game;
    game.Data = std::make_unique<TUOData>(dir);
    // Loading precedes Hold in both branches because the set of files to hold is worked out from
    // the loaded catalogue.
    if (catalogueFile.empty()) {
        LoadCatalogue(game.Catalogue, dir);
        game.Data->Hold(CatalogueFiles(game.Catalogue, dir));
    } else {
        LoadCatalogueFile(game.Catalogue, catalogueFile);
        game.Data->Hold(CatalogueFileSet(game.Catalogue, catalogueFile));
    }
    game.Start();
    // Unlike the window, which keeps what a failing file applied before it failed, a render
    // stops: a half-applied outfit is not the character that was asked for.
    if (!characterFile.empty())
        LoadCharacter(characterFile, game.Catalogue, game.EditModel().Selection);
    return game;
}

// JobOf takes scale, background, frame and pace from the model, not from the options, so this has
// to run before it.
void FillModel(TRenderGame& game, const TRenderOptions& options) {
    game.SetAction(options.Action);
    game.SetDirection(options.Direction);
    game.SetScale(options.ScaleIndex);
    game.SetBackground(options.Background);
    game.JumpTo(options.Frame);
    game.SetPace(options.DelayMs);
}

void ApplyHues(TRenderGame& game, const std::vector<THueChoice>& hues) {
    auto& groups = game.Catalogue.Groups;
    for (const THueChoice& choice : hues) {
        if (choice.Group < 0 || static_cast<std::size_t>(choice.Group) >= groups.size())
            throw NoSuchGroup("--hue", std::to_string(choice.Group), groups.size());
        TAnimationGroup& group = groups[static_cast<std::size_t>(choice.Group)];
        const TLayerColor hued = TLayerColor::Hued(choice.Value);
        // A value of 0 clears a hue but leaves a plain tint alone. After 2:33 and then 2:0 group 2
        // has no colour at all: the tint it had before was overwritten by 33 and does not come
        // back.
        if (!hued.IsNone())
            group.Color = hued;
        else if (group.Color.IsHued())
            group.Color = TLayerColor{};
    }
}

void ChooseMount(TRenderGame& game, std::optional<std::int32_t> value) {
    // The mount table is asked first, so a number that is both a graphic in it and a body counts
    // as the graphic.
    const TClientMount* line = value ? ClientMountOf(*value) : nullptr;
    if (!line) {
        if (!ChooseMount(game.EditModel(), *game.Data, value))
            throw UsageError("--mount: body " + std::to_string(*value) +
                             " has no mount data in the game folder");
        return;
    }
    const std::optional<TRiddenItems> ridden = ReadRiddenItems(game.Data->Lookup());
    std::int32_t body = line->Body;
    // The table's own body stays when tiledata gives no ridden items or has no animation for this
    // graphic.
    if (ridden)
        if (const auto animated = ridden->Animated.find(line->Graphic);
            animated != ridden->Animated.end())
            body = animated->second;
    if (!ChooseMount(game.EditModel(), *game.Data,
                     TRideable{body, {}, line->Graphic, line->RiderDrop})) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%04X", unsigned{line->Graphic});
        throw UsageError(std::string("--mount: ") + hex + " rides body " + std::to_string(body) +
                         ", which has no mount data in the game folder");
    }
}

std::vector<TRideable> RideableMounts(const TRenderGame& game) {
    const std::optional<TRiddenItems> ridden = ReadRiddenItems(game.Data->Lookup());
    return RideableBodies(ridden ? *ridden : TRiddenItems{}, {&game.Catalogue},
                          *game.Data->AnimEntries, game.Data->AnimationFiles.get());
}

void ApplyTries(TRenderGame& game, const std::vector<TTryChoice>& tries,
                const std::function<void(const std::string&)>& tell) {
    // Keyed by resolved index, so a group given once by name and once by number gets one list, in
    // command-line order. All groups are resolved before any frame is read, so a wrong name fails
    // early.
    std::map<std::size_t, std::vector<std::string>> files;
    for (const TTryChoice& choice : tries) {
        auto& list =
            files[static_cast<std::size_t>(ResolveGroup("--try", choice.Group, game.Catalogue))];
        list.insert(list.end(), choice.Files.begin(), choice.Files.end());
    }
    // The frames tried, and their sheets' indexes, join the files no output may replace.
    TFileSet read;
    for (const auto& [group, list] : files) {
        const TImportRequest request{list, {}, std::nullopt, &game.Catalogue, &read};
        game.Trials[group] = EncodeTrial(request, {}, tell);
    }
    game.Data->Hold(read);
}

std::vector<std::string> MissingHueWarnings(const TRenderGame& game) {
    std::vector<std::string> warnings;
    const THueTable* table = game.Data->Hues.get();
    const auto& groups = game.Catalogue.Groups;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const TLayerColor& color = groups[g].Color;
        // Without a table, each hued group gets a warning; tinted and uncoloured groups are passed
        // over.
        if (!color.IsHued() || (table && table->Find(color.HueNumber()))) continue;
        warnings.push_back("pelmora-render: group " + std::to_string(g) + " (" + groups[g].Name +
                           ") is drawn undyed: hue " + std::to_string(color.HueNumber()) +
                           (table ? " is not in the hue table"
                                  : " needs the hue table, and " + game.Data->HuesProblem));
    }
    return warnings;
}

std::string HueListText(const TUOData& data) {
    if (!data.Hues) throw Error(data.HuesProblem);
    std::string text;
    char hex[8];
    int number = 0;
    for (const THue& hue : data.Hues->Hues()) {
        // Counted before printing, so the first hue is 1, as --hue expects; the 33rd line starts
        // "33 0x0021".
        ++number;
        std::snprintf(hex, sizeof hex, "0x%04X", number);
        text += std::to_string(number) + " " + hex + " " + PrintableName(hue.Name) + "\n";
    }
    return text;
}

} // namespace pelmora::render
