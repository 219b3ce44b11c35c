#include "compose/Mount.h"

#include "core/data/BodyConv.h"
#include "core/data/PackedAnimEntries.h"
#include "core/text/Windows1252.h"

#include <algorithm>
#include <map>

namespace pelmora {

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
bool WalkHasData(const TEntrySource& source, std::int64_t first, int walk) {
    TMemoryStream scratch;
    for (int step = 0; step < 5; ++step)
        if (source.Frames(first + std::int64_t{walk} * 5 + step, scratch)) return true;
    return false;
}

std::optional<TMountBlock> Packed(const TAnimationFiles& files, std::int32_t body) {
    const TPackedAnimEntries* packed = files.Packed();
    if (!packed || body < 0 || body >= TPackedAnimEntries::kBodies) return std::nullopt;
    const TBodyTypes& types = files.Types();
    const TMountActions actions =
        MountActionsOf(types.Layout(body), types.Type(body), types.Flags(body), true);
    if (!packed->HasAction(body, actions.Walk)) return std::nullopt;
    return TMountBlock{body, TAnimFile::Packed, std::int64_t{body} * kPackedBlock, actions, false};
}
} // namespace

std::optional<TMountBlock> LocateMount(const TEntrySource& anims, const TAnimationFiles* files,
                                       std::int32_t body) {
    if (body < 0) return std::nullopt;
    static const TBodyTypes kByRange;
    const TBodyTypes& types = files ? files->Types() : kByRange;
    const bool preferPacked = (types.Flags(body) & mobflag::kPreferPacked) != 0;
    if (files && preferPacked)
        if (auto packed = Packed(*files, body)) return packed;
    const TBodyBlock block =
        files ? files->Locate(body)
              : LocateBody(body, types, TBodyConv{}, [&](TAnimFile file) -> std::int64_t {
                    return file == TAnimFile::Anim ? anims.Count() : 0;
                });
    const TEntrySource* source =
        block.File == TAnimFile::Anim ? &anims : (files ? files->Source(block.File) : nullptr);
    const TMountActions actions =
        MountActionsOf(block.Layout, types.Type(body), types.Flags(body), false);
    if (source && block.First >= 0 && WalkHasData(*source, block.First, actions.Walk))
        return TMountBlock{body, block.File, block.First, actions,
                           block.Layout == TBodyLayout::Low && actions == TMountActions{}};
    if (files && !preferPacked) return Packed(*files, body);
    return std::nullopt;
}

std::int64_t MountEntry(const TMountBlock& mount, std::int32_t offset, int step) {
    if (mount.OffsetsAsGiven) return mount.First + offset + step;
    int action = mount.Actions.Walk;
    int within = 0;
    if (offset >= 0 && offset < 15) {
        const int low = offset / 5;
        action = low == 0 ? mount.Actions.Walk : low == 1 ? mount.Actions.Run : mount.Actions.Idle;
        within = offset % 5;
    }
    return mount.First + std::int64_t{action} * 5 + within + step;
}

namespace {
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

void AddRiddenItems(TRiddenItems& ridden, const TTileDataView& tiles) {
    for (std::size_t i = tiles.FirstItem(); i < tiles.ItemEnd(); ++i) {
        // Only a mount item is decoded whole, name and all.
        const std::uint16_t body = tiles.ItemAnimation(i);
        if (tiles.ItemQuality(i) != kMountLayer || body == 0) continue;
        std::string& name = ridden[body];
        if (name.empty()) name = SingularName(tiles.Item(i).Name);
    }
}

std::vector<TRideable> RideableBodies(const TTileDataView* tiles,
                                      const std::vector<const TCatalogue*>& catalogues,
                                      const TEntrySource& anims, const TAnimationFiles* files) {
    TRiddenItems ridden;
    if (tiles) AddRiddenItems(ridden, *tiles);
    return RideableBodies(std::move(ridden), catalogues, anims, files);
}

std::vector<TRideable> RideableBodies(TRiddenItems ridden,
                                      const std::vector<const TCatalogue*>& catalogues,
                                      const TEntrySource& anims, const TAnimationFiles* files) {
    ridden[kHorseBody];
    std::vector<TRideable> bodies;
    for (const auto& [body, itemName] : ridden) {
        if (!LocateMount(anims, files, body)) continue;
        std::string name = CatalogueName(catalogues, body);
        TRideable mount{body, name.empty() ? itemName : name};
        if (body == kHorseBody)
            bodies.insert(bodies.begin(), std::move(mount));
        else
            bodies.push_back(std::move(mount));
    }
    return bodies;
}

std::string RideableLabel(const TRideable& mount) {
    const std::string number = "Body " + std::to_string(mount.Body);
    if (mount.Name.empty()) return number;
    if (mount.Name == number || mount.Name.rfind(number + " ", 0) == 0) return mount.Name;
    return number + " " + mount.Name;
}

} // namespace pelmora
