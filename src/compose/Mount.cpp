/*
 * Finds where a mount's animation lies and lists the bodies that can be ridden. LocateMount tries
 * the body's own block through OwnMount and then the substitutes of Body.def; a block is accepted
 * only if its walk has data. The resulting TMountBlock carries the first entry and action numbers
 * from which MountEntry computes single entries. RideableBodies uses the same search to leave out
 * bodies that can't be drawn, and RideableLabel turns its results into text.
 */
#include "compose/Mount.h"

#include "core/data/BodyConv.h"
#include "core/data/PackedAnimEntries.h"
#include "core/text/Windows1252.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace pelmora {

// The later numbering needs all of these: reading from the containers, the body's flag for them,
// and a High layout or an animal of Low layout without the extended flag. In other cases the
// layout alone decides.
TMountActions MountActionsOf(TBodyLayout layout, TMobType type, std::uint32_t flags, bool packed) {
    // The containers number the actions of these bodies as the later clients do.
    const bool packedActions =
        packed && (flags & mobflag::kPreferPacked) != 0 &&
        (layout == TBodyLayout::High || (type == TMobType::Animal && layout == TBodyLayout::Low &&
                                         (flags & mobflag::kAnimalExtended) == 0));
    if (packedActions) return {22, 24, 25};
    switch (layout) {
    case TBodyLayout::High:
        return {0, 0, 1};
    case TBodyLayout::People:
        return {0, 2, 4};
    case TBodyLayout::Low:
    case TBodyLayout::Sea:
        break;
    }
    return {0, 1, 2};
}

namespace {
// An action takes five consecutive entries, one per step: walk 22 covers first + 110 to first +
// 114. One entry with frames is enough.
bool WalkHasData(const TEntrySource& source, std::int64_t first, int walk) {
    TMemoryStream scratch;
    for (int step = 0; step < 5; ++step)
        if (source.Frames(first + std::int64_t{walk} * 5 + step, scratch)) return true;
    return false;
}

std::optional<TMountBlock> Packed(const TAnimationFiles& files, std::int32_t body) {
    const TPackedAnimEntries* packed = files.Packed();
    // The range is checked before the body is used for the type lookups and the container.
    if (!packed || body < 0 || body >= TPackedAnimEntries::kBodies) return std::nullopt;
    const TBodyTypes& types = files.Types();
    const TMountActions actions =
        MountActionsOf(types.Layout(body), types.Type(body), types.Flags(body), true);
    if (!packed->HasAction(body, actions.Walk)) return std::nullopt;
    return TMountBlock{body, TAnimFile::Packed, std::int64_t{body} * kPackedBlock, actions, false};
}
} // namespace

namespace {
// The block of the body itself, without Body.def.
std::optional<TMountBlock> OwnMount(const TEntrySource& anims, const TAnimationFiles* files,
                                    std::int32_t body) {
    if (body < 0) return std::nullopt;
    // Without data files the body's type comes from a default table, built once and shared by
    // later calls.
    static const TBodyTypes kByRange;
    const TBodyTypes& types = files ? files->Types() : kByRange;
    // A body flagged for the containers is drawn from them alone, as the game draws it.
    if ((types.Flags(body) & mobflag::kPreferPacked) != 0)
        return files ? Packed(*files, body) : std::nullopt;
    // Without data files only the file behind `anims` exists, so the lookup is given an empty
    // conversion table and a count of 0 for every other file.
    const TBodyBlock block =
        files ? files->Locate(body)
              : LocateBody(body, types, TBodyConv{}, [&](TAnimFile file) -> std::int64_t {
                    return file == TAnimFile::Anim ? anims.Count() : 0;
                });
    // Stays null when the block lies in a file that is not available; the test below then fails
    // instead of reading.
    const TEntrySource* source =
        block.File == TAnimFile::Anim ? &anims : (files ? files->Source(block.File) : nullptr);
    const TMountActions actions =
        MountActionsOf(block.Layout, types.Type(body), types.Flags(body), false);
    // The last value is true only for a Low block whose action numbers equal the defaults.
    if (source && block.First >= 0 && WalkHasData(*source, block.First, actions.Walk))
        return TMountBlock{body, block.File, block.First, actions,
                           block.Layout == TBodyLayout::Low && actions == TMountActions{}};
    // The body's own file has no walk, so the containers are the second choice. The body lacks
    // their flag here, so MountActionsOf still numbers its actions by layout.
    if (files) return Packed(*files, body);
    return std::nullopt;
}
} // namespace

std::optional<TMountBlock> LocateMount(const TEntrySource& anims, const TAnimationFiles* files,
                                       std::int32_t body) {
    if (auto own = OwnMount(anims, files, body)) return own;
    // A flagged body gets no substitute: if the containers lack it, it is not drawn.
    if (!files || (files->Types().Flags(body) & mobflag::kPreferPacked) != 0) return std::nullopt;
    const TBodyDef::TSubstitute* substitute = files->BodyDef().Find(body);
    if (!substitute) return std::nullopt;
    // The alternatives are tried in their listed order and the first with a walk wins. The block
    // then points at the alternative's entries but keeps the number of the body asked for, with
    // the substitute's hue.
    for (std::int32_t alternative : substitute->Alternatives)
        if (auto drawn = OwnMount(anims, files, alternative)) {
            drawn->Body = body;
            drawn->Hue = substitute->Hue;
            return drawn;
        }
    return std::nullopt;
}

std::int64_t MountEntry(const TMountBlock& mount, std::int32_t offset, int step) {
    // With this flag set the offset is already a place within the block and no action is looked
    // up.
    if (mount.OffsetsAsGiven) return mount.First + offset + step;
    int action = mount.Actions.Walk;
    int within = 0;
    // Offsets 0 to 14 are three runs of five: walk, run, idle. With Run at 2, offset 7 and step 3
    // give run with 2 within, so First + 10 + 2 + 3. An offset outside that range falls back to
    // the start of the walk.
    if (offset >= 0 && offset < 15) {
        const int low = offset / 5;
        action = low == 0 ? mount.Actions.Walk : low == 1 ? mount.Actions.Run : mount.Actions.Idle;
        within = offset % 5;
    }
    return mount.First + std::int64_t{action} * 5 + within + step;
}

namespace {
// Searches only the first group of each catalogue, and the first non-empty name wins, so the order
// of the catalogues is their priority. Null entries are skipped.
std::string CatalogueName(const std::vector<const TCatalogue*>& catalogues, std::int32_t body) {
    for (const TCatalogue* catalogue : catalogues) {
        if (!catalogue || catalogue->Groups.empty()) continue;
        for (const TAnimation& animation : catalogue->Groups[0].Animations)
            if (animation.Extra == body && !animation.Name.empty())
                return Windows1252ToUtf8(animation.Name);
    }
    return {};
}
} // namespace

std::vector<TRideable> RideableBodies(const TTileDataView* tiles,
                                      const std::vector<const TCatalogue*>& catalogues,
                                      const TEntrySource& anims, const TAnimationFiles* files) {
    TRiddenItems ridden;
    // Without tile data the list stays empty, and each client line then keeps its own body.
    if (tiles) AddRiddenItems(ridden, *tiles);
    return RideableBodies(ridden, catalogues, anims, files);
}

std::vector<TRideable> RideableBodies(const TRiddenItems& ridden,
                                      const std::vector<const TCatalogue*>& catalogues,
                                      const TEntrySource& anims, const TAnimationFiles* files) {
    // Whether a body has mount data is asked once per body: several lines may ride one.
    std::map<std::int32_t, bool> drawable;
    const auto canDraw = [&](std::int32_t body) {
        // Inserts a placeholder of false; `fresh` is true only at the first question, and only
        // then are the files searched.
        auto [found, fresh] = drawable.try_emplace(body, false);
        if (fresh) found->second = LocateMount(anims, files, body).has_value();
        return found->second;
    };
    // A catalogue's name comes before the item's; with neither the name is empty.
    const auto nameOf = [&](std::int32_t body) {
        std::string name = CatalogueName(catalogues, body);
        if (!name.empty()) return name;
        const auto item = ridden.Bodies.find(body);
        return item == ridden.Bodies.end() ? std::string() : item->second;
    };
    std::vector<TRideable> mounts;
    std::set<std::int32_t> offered;
    for (const TClientMount& line : ClientMounts()) {
        const auto animated = ridden.Animated.find(line.Graphic);
        // The tile data's body for this graphic overrides the one in the client's line.
        const std::int32_t body = animated == ridden.Animated.end() ? line.Body : animated->second;
        if (!canDraw(body)) continue;
        offered.insert(body);
        // Two lines that ride one body both stay in the list, told apart by their graphic.
        mounts.push_back({body, nameOf(body), line.Graphic, line.RiderDrop});
    }
    // Puts the horse first without disturbing the order of the rest: A, B, horse, C becomes horse,
    // A, B, C. If no line offered it, it is inserted without a graphic, provided it can be drawn.
    const auto horse = std::find_if(mounts.begin(), mounts.end(),
                                    [](const TRideable& m) { return m.Body == kHorseBody; });
    if (horse != mounts.end())
        std::rotate(mounts.begin(), horse, horse + 1);
    else if (canDraw(kHorseBody))
        mounts.insert(mounts.begin(), TRideable{kHorseBody, nameOf(kHorseBody), {}, 0});
    // The inserted horse was not recorded above, so without this the next loop could add it twice.
    offered.insert(kHorseBody);
    for (const auto& [body, itemName] : ridden.Bodies)
        if (!offered.count(body) && canDraw(body))
            mounts.push_back({body, nameOf(body), std::nullopt, RiderDropOf(body)});
    return mounts;
}

std::string RideableLabel(const TRideable& mount) {
    std::string graphic;
    if (mount.Graphic) {
        // Room for "0x", four hex digits and the closing zero.
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%04X", unsigned{*mount.Graphic});
        graphic = std::string(hex) + " \xC2\xB7 ";
    }
    const std::string number = "Body " + std::to_string(mount.Body);
    if (mount.Name.empty()) return graphic + number;
    // A name that already starts with the body's number is not given it twice. The added space
    // keeps "Body 20" from matching "Body 200 Horse".
    if (mount.Name == number || mount.Name.rfind(number + " ", 0) == 0) return graphic + mount.Name;
    return graphic + number + " " + mount.Name;
}

} // namespace pelmora
