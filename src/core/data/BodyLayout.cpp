/*
 * Turns a body number into the block of index entries its drawings occupy: type and flags pick a
 * layout, then the layout's formula gives the first entry. Bodies without a type line get a type
 * by range and no flags. The conversion table may send the lookup to another file and number, but
 * the layout stays that of the body asked for.
 */
#include "core/data/BodyLayout.h"

#include "core/data/BodyConv.h"
#include "core/data/EntryLayout.h"

namespace pelmora {

int LayoutActions(TBodyLayout layout) {
    switch (layout) {
    case TBodyLayout::High:
        return 22;
    case TBodyLayout::People:
        return 35;
    case TBodyLayout::Low:
    case TBodyLayout::Sea:
        break;
    }
    return 13;
}

// The ranges abut: 200 High blocks of 110 end at 22000, where Low starts, and 200 Low blocks of 65
// end at 35000, where body 400 starts People.
std::int64_t LayoutBlock(TBodyLayout layout, std::int32_t body) {
    const std::int64_t b = body;
    switch (layout) {
    case TBodyLayout::High:
    case TBodyLayout::Sea:
        return b * 110;
    case TBodyLayout::Low:
        // The Low range starts at body 200: below it the game's formula lands inside the High
        // blocks of bodies 150 and 151, another body's drawings, so such a body has no block
        // of its own (Body.def may still draw it as another).
        if (b < 200) return -1;
        return 22000 + (b - 200) * 65;
    case TBodyLayout::People:
        break;
    }
    // Body 200 gives 0 and body 199 gives -175, which callers must take as no entry.
    return 35000 + (b - 400) * 175;
}

std::int64_t LayoutBlockSize(TBodyLayout layout) {
    return std::int64_t{LayoutActions(layout)} * entry::kFacings;
}

TMobType DefaultMobType(std::int32_t body) {
    if (body < 200) return TMobType::Monster;
    if (body < 400) return TMobType::Animal;
    return TMobType::Human;
}

TBodyLayout LayoutOfType(TMobType type, std::uint32_t flags) {
    switch (type) {
    case TMobType::SeaMonster:
        return TBodyLayout::Sea;
    case TMobType::Human:
    case TMobType::Equipment:
        return TBodyLayout::People;
    case TMobType::Animal:
        if ((flags & mobflag::kAnimalExtended) == 0) return TBodyLayout::Low;
        [[fallthrough]];
    case TMobType::Monster:
        break;
    }
    // Reached by MONSTER, and by ANIMAL with 0x20. The People bit is tested first, so flags 0x440
    // give People.
    if (flags & mobflag::kPeopleLayout) return TBodyLayout::People;
    if (flags & mobflag::kLowLayout) return TBodyLayout::Low;
    return TBodyLayout::High;
}

TBodyTypes::TBodyTypes(const std::vector<TMobTypeLine>& lines) {
    for (const auto& line : lines) {
        if (line.Body < 0) continue;
        const auto at = static_cast<std::size_t>(line.Body);
        // Bodies skipped over by the growth stay unlisted and so keep their defaults by range.
        if (at >= FEntries.size()) FEntries.resize(at + 1);
        FEntries[at] = {true, line.Type, line.Flags};
    }
}

bool TBodyTypes::Listed(std::int32_t body) const {
    return body >= 0 && static_cast<std::size_t>(body) < FEntries.size() &&
           FEntries[static_cast<std::size_t>(body)].Listed;
}

TMobType TBodyTypes::Type(std::int32_t body) const {
    return Listed(body) ? FEntries[static_cast<std::size_t>(body)].Type : DefaultMobType(body);
}

std::uint32_t TBodyTypes::Flags(std::int32_t body) const {
    return Listed(body) ? FEntries[static_cast<std::size_t>(body)].Flags : 0;
}

TBodyBlock LocateBody(std::int32_t body, const TBodyTypes& types, const TBodyConv& conv,
                      const TIndexCount& entries) {
    const TBodyLayout layout = types.Layout(body);
    const int actions = LayoutActions(layout);
    if (const auto moved = conv.Find(body)) {
        // A People body moved to number 410 starts at 35000 + 10 * 175 = 36750, so the file needs
        // at least 36751 entries; only the block's start is tested, not its end.
        const std::int64_t first = LayoutBlock(layout, moved->Body);
        if (first >= 0 && first < entries(moved->File))
            return {moved->File, moved->Body, layout, first, actions};
    }
    return {TAnimFile::Anim, body, layout, LayoutBlock(layout, body), actions};
}

} // namespace pelmora
