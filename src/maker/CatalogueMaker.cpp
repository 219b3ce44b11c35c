#include "maker/CatalogueMaker.h"

#include "core/data/EntryLayout.h"
#include "core/tables/Mounts.h"

#include <map>
#include <set>
#include <unordered_map>

namespace pelmora {

const char* CatalogueKindName(TCatalogueKind kind) {
    switch (kind) {
    case TCatalogueKind::Monsters:
        return "monsters";
    case TCatalogueKind::Animals:
        return "animals";
    case TCatalogueKind::Sea:
        return "sea";
    case TCatalogueKind::People:
        break;
    }
    return "people";
}

const char* CatalogueKindFile(TCatalogueKind kind) {
    switch (kind) {
    case TCatalogueKind::Monsters:
        return "monsters.dat";
    case TCatalogueKind::Animals:
        return "animals.dat";
    case TCatalogueKind::Sea:
        return "sea.dat";
    case TCatalogueKind::People:
        break;
    }
    return CatalogueFileName;
}

std::optional<TCatalogueKind> CatalogueKindOfName(std::string_view name) {
    for (TCatalogueKind kind : kCatalogueKinds)
        if (name == CatalogueKindName(kind)) return kind;
    return std::nullopt;
}

} // namespace pelmora

namespace pelmora {

namespace {

const char* const kActionNames[] = {"walk",
                                    "walk armed",
                                    "run",
                                    "run armed",
                                    "stand",
                                    "fidget 1",
                                    "fidget 2",
                                    "ready one-handed",
                                    "ready two-handed",
                                    "attack one-handed",
                                    "attack unarmed 1",
                                    "attack unarmed 2",
                                    "attack two-handed down",
                                    "attack two-handed wide",
                                    "attack two-handed jab",
                                    "warmode walk",
                                    "cast directed",
                                    "cast area",
                                    "attack bow",
                                    "attack crossbow",
                                    "get hit",
                                    "die 1",
                                    "die 2",
                                    "ride slow",
                                    "ride fast",
                                    "mounted stand",
                                    "mounted attack",
                                    "mounted bow",
                                    "mounted crossbow",
                                    "mounted slap",
                                    "turn",
                                    "unarmed walk-attack",
                                    "bow (greeting)",
                                    "salute",
                                    "fidget 3"};

// The actions of the creatures' blocks as players call them. The 22 of the High layout
// (monsters):
const char* const kHighActionNames[] = {
    "walk",     "stand",    "die 1",    "die 2",         "attack 1",   "attack 2",
    "attack 3", "attack 4", "attack 5", "attack 6",      "get hit",    "pillage",
    "stomp",    "cast 1",   "cast 2",   "block right",   "block left", "idle",
    "fidget",   "fly",      "take off", "get hit in air"};
// The 13 of the Low layout (animals); the sea creatures' blocks keep the same order.
const char* const kLowActionNames[] = {"walk",     "run",      "stand",   "eat",   "alert",
                                       "attack 1", "attack 2", "get hit", "die 1", "idle",
                                       "fidget",   "lie down", "die 2"};

bool IsCreature(TMobType type) {
    return type == TMobType::Monster || type == TMobType::Animal || type == TMobType::SeaMonster;
}

// The mounted actions (23 to 29) and the action of the horse's 13-action block each rides:
// its walk (0), its run (1), otherwise its stand (2).
std::int32_t MountOffset(int action) {
    if (action == 23) return 0;
    if (action == 24) return entry::kFacings;
    if (action >= 25 && action <= 29) return 2 * entry::kFacings;
    return -1;
}

struct TLayerGroup {
    int Layer;
    const char* Name;
};

// Worn layers in the order they are drawn over the body for a figure facing the viewer: each
// covers the ones before it. Legs and what is worn on them come first (trousers under leg
// armour, shoes over trousers' hems, skirts and kilts over both), then the torso from the
// inside out (shirt, chest armour, gorget, belt or apron, tunic), the sleeves and arm armour,
// the gloves and what is worn on them, the robe over all clothing, the cloak and pack over the
// robe's shoulders, hair and beard over the collar, head gear over the hair, and the weapon and
// shield last, held in front of everything. The mount (25) and the layers that are never seen
// on a figure (bank box, hidden containers) have no group.
const TLayerGroup kLayerOrder[] = {
    {4, "Trousers"},
    {24, "Leg armour"},
    {3, "Shoes"},
    {23, "Skirt and kilt"},
    {5, "Shirt"},
    {13, "Chest armour"},
    {10, "Neck"},
    {12, "Waist"},
    {17, "Tunic and sash"},
    {19, "Arm armour"},
    {7, "Gloves"},
    {14, "Bracelet"},
    {8, "Ring"},
    {22, "Robe"},
    {20, "Cloak"},
    {21, "Backpack"},
    {11, "Hair"},
    {16, "Beard"},
    {15, "Face"},
    {6, "Head gear"},
    {18, "Earrings"},
    {9, "Talisman"},
    {1, "One-handed weapon"},
    {2, "Two-handed weapon and shield"},
};

std::string BodyName(std::int32_t body) {
    switch (body) {
    case 400:
        return "Man";
    case 401:
        return "Woman";
    case 402:
        return "Male ghost";
    case 403:
        return "Female ghost";
    case 605:
        return "Elf man";
    case 606:
        return "Elf woman";
    case 666:
        return "Gargoyle man";
    case 667:
        return "Gargoyle woman";
    }
    return "Body " + std::to_string(body);
}

TAnimation AnimationOf(const std::string& name, std::int32_t body, const TBodyBlock& block) {
    return {name, static_cast<std::int32_t>(block.First), body, block.File};
}

// The body group a body of `layout` is offered in.
std::vector<TAnimation>& CreatureBodies(TGameCatalogues& made, TBodyLayout layout) {
    const TCatalogueKind kind = layout == TBodyLayout::High  ? TCatalogueKind::Monsters
                                : layout == TBodyLayout::Low ? TCatalogueKind::Animals
                                : layout == TBodyLayout::Sea ? TCatalogueKind::Sea
                                                             : TCatalogueKind::People;
    TCatalogue& catalogue = made[kind];
    if (catalogue.Groups.empty()) catalogue.Groups.emplace_back().Name = "Body";
    return catalogue.Groups[0].Animations;
}

} // namespace

const std::vector<std::int32_t>& DefaultHumanBodies() {
    static const std::vector<std::int32_t> bodies = {400, 401, 402, 403, 605, 606,
                                                     607, 608, 666, 667, 694, 695};
    return bodies;
}

TGameCatalogues MakeCatalogues(const TTileDataView& tiles,
                               const std::vector<TMobTypeLine>* mobTypes, const TBodyFiles& files) {
    TGameCatalogues made;
    TCatalogue& catalogue = made[TCatalogueKind::People];
    for (int a = 0; a < static_cast<int>(std::size(kActionNames)); ++a)
        catalogue.Actions.push_back({kActionNames[a], a * entry::kFacings, MountOffset(a)});

    // Each group carries its layer, so the view draws them in the order the game draws them
    // for each facing; the catalogue's order below is the one for a figure facing the viewer.
    catalogue.Groups.emplace_back().Name = "Body";
    catalogue.Groups[0].Layer = 0;
    std::vector<TAnimation>& bodies = catalogue.Groups[0].Animations;
    std::vector<std::int32_t> humans;
    if (mobTypes) {
        for (const auto& line : *mobTypes)
            if (line.Type == TMobType::Human) humans.push_back(line.Body);
    } else {
        humans = DefaultHumanBodies();
    }
    std::set<std::int32_t> seen;
    for (std::int32_t body : humans) {
        if (!seen.insert(body).second) continue;
        if (const auto place = files.Locate(body, TBodyFiles::TNeed::FirstEntry))
            bodies.push_back(AnimationOf(BodyName(body), body, *place));
    }
    // Per layer, the animation bodies in the order their first item comes in tiledata. Only
    // wearable items of a drawn layer are decoded; the flags alone pass over the rest. Body 0
    // is what an item without an animation says, so it offers nothing.
    constexpr int kLayers = 32;
    std::vector<std::pair<std::int32_t, std::string>> byLayer[kLayers];
    std::vector<std::uint32_t> layersOfBody(0x10000, 0);  // a bit per layer already listed
    std::vector<std::uint32_t> unnamedOfBody(0x10000, 0); // listed so far without a name
    // Where each worn body is drawn from, looked up once: a few thousand bodies of the 65536,
    // so a table of them all would cost more to clear than the lookups.
    std::unordered_map<std::int32_t, std::optional<TBodyBlock>> placeOf;
    // The first mount item's name riding each body, by the one rule of which items ride.
    TRiddenItems ridden;
    AddRiddenItems(ridden, tiles);
    const std::map<std::int32_t, std::string>& mountNames = ridden.Bodies;
    bool drawn[kLayers] = {};
    for (const auto& layer : kLayerOrder)
        drawn[layer.Layer] = true;
    for (std::size_t i = 0; i < tiles.ItemCount(); ++i) {
        if ((tiles.ItemFlags(i) & tiledata::kWearable) == 0) continue;
        TItemTile item = tiles.Item(i);
        const int layer = item.Layer();
        const std::int32_t body = item.AnimationBody();
        if (body == 0 || layer >= kLayers || !drawn[layer]) continue;
        std::uint32_t& listed = layersOfBody[static_cast<std::size_t>(body)];
        std::string name = SingularName(item.Name);
        if (listed & (1u << layer)) {
            // An item without a name does not hide a later one's name for the same body.
            std::uint32_t& unnamed = unnamedOfBody[static_cast<std::size_t>(body)];
            if (!name.empty() && (unnamed & (1u << layer))) {
                unnamed &= ~(1u << layer);
                for (auto& [offeredBody, offeredName] : byLayer[layer])
                    if (offeredBody == body) offeredName = std::move(name);
            }
            continue;
        }
        listed |= 1u << layer;
        if (name.empty()) unnamedOfBody[static_cast<std::size_t>(body)] |= 1u << layer;
        auto [found, fresh] = placeOf.try_emplace(body);
        if (fresh) found->second = files.Locate(body, TBodyFiles::TNeed::AnyEntry);
        if (found->second) byLayer[layer].emplace_back(body, std::move(name));
    }

    // The creatures, by number: what mobtypes.txt calls one, or an unlisted body below 400
    // (whose default type is one), unless an item wears it.
    const TBodyTypes& types = files.Types();
    for (std::int32_t body = 0; body < 0x10000; ++body) {
        if (layersOfBody[static_cast<std::size_t>(body)] != 0) continue;
        const bool creature =
            types.Listed(body) ? IsCreature(types.Type(body)) : IsCreature(DefaultMobType(body));
        if (!creature || seen.count(body)) continue;
        const auto place = files.Locate(body, TBodyFiles::TNeed::AnyEntry);
        if (!place) continue;
        seen.insert(body);
        const auto named = mountNames.find(body);
        const std::string mount = named == mountNames.end() ? std::string() : named->second;
        const std::string name =
            mount.empty() ? BodyName(body) : BodyName(body) + " (" + mount + ")";
        CreatureBodies(made, place->Layout).push_back(AnimationOf(name, body, *place));
    }

    // Bodies the files lack that Body.def draws as another: the first alternative with data
    // (the view dyes them with Body.def's hue), offered where that alternative's layout is. The
    // game never substitutes a body flagged for the AnimationFrame containers: it draws nothing.
    for (const auto& [body, substitute] : files.BodyDef().Bodies()) {
        if (seen.count(body) || files.Locate(body, TBodyFiles::TNeed::FirstEntry) ||
            (types.Flags(body) & mobflag::kPreferPacked) != 0)
            continue;
        for (std::int32_t alternative : substitute.Alternatives)
            if (const auto place = files.Locate(alternative, TBodyFiles::TNeed::FirstEntry)) {
                seen.insert(body);
                CreatureBodies(made, place->Layout)
                    .push_back(AnimationOf(BodyName(body), body, *place));
                break;
            }
    }

    for (const auto& layer : kLayerOrder) {
        const auto& offered = byLayer[layer.Layer];
        if (offered.empty()) continue;
        TAnimationGroup& group = catalogue.Groups.emplace_back();
        group.Name = layer.Name;
        group.Layer = layer.Layer;
        std::set<std::string> names;
        for (const auto& [body, itemName] : offered) {
            // Names are unique in their group, so a character file naming one finds it: a
            // name taken gets the body's number, and if that is taken too, a count.
            const std::string base = itemName.empty() ? BodyName(body) : itemName;
            std::string name = base;
            if (names.count(name)) name = base + " (" + std::to_string(body) + ")";
            for (int n = 2; names.count(name); ++n)
                name = base + " (" + std::to_string(body) + ", " + std::to_string(n) + ")";
            names.insert(name);
            group.Animations.push_back(AnimationOf(name, body, *placeOf.at(body)));
        }
    }
    for (TCatalogueKind kind :
         {TCatalogueKind::Monsters, TCatalogueKind::Animals, TCatalogueKind::Sea}) {
        TCatalogue& creatures = made[kind];
        const auto& names = kind == TCatalogueKind::Monsters ? kHighActionNames : kLowActionNames;
        const int count = kind == TCatalogueKind::Monsters ? std::size(kHighActionNames)
                                                           : std::size(kLowActionNames);
        for (int a = 0; a < count; ++a)
            creatures.Actions.push_back({names[a], a * entry::kFacings, -1});
        if (creatures.Groups.empty()) creatures.Groups.emplace_back().Name = "Body";
    }
    return made;
}

TCatalogue MakeCatalogue(const TTileDataView& tiles, const std::vector<TMobTypeLine>* mobTypes,
                         const TBodyFiles& files) {
    return std::move(MakeCatalogues(tiles, mobTypes, files)[TCatalogueKind::People]);
}

} // namespace pelmora
