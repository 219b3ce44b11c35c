/*
 * Turns actions packed in containers into numbered entries, building a facing only when it is
 * asked for. Read splits the number into body, action and facing, gets the inflated action from a
 * small cache and passes it to PackedFacingEntry. On a miss, Find swaps the action through
 * ActionShown and searches the containers by name. The const methods fill the cache, the
 * replacement tables and the problem list as they go, without a lock.
 */
#include "core/data/PackedAnimEntries.h"

#include "core/base/Error.h"
#include "core/data/AnimSequence.h"
#include "core/data/EntryLayout.h"
#include "core/data/PackedFrames.h"
#include "core/data/Resource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace pelmora {

namespace {
// Actions kept inflated: a figure of a body and a dozen worn layers, within a byte budget that
// keeps a few outsized actions from holding their size each (the latest is always kept).
constexpr std::size_t kCachedActions = 16;
constexpr std::size_t kCachedBytes = 64u << 20;
// Read failures kept to be told: one a file would do, a few more cost nothing.
constexpr std::size_t kKeptProblems = 16;
} // namespace

// The widths are minimums: body 400, action 4 ends in "000400/04.bin", while action 100 simply
// takes three digits. Even two ten-digit numbers fit the 64 bytes.
std::string PackedActionName(std::int32_t body, std::int32_t action) {
    char name[64];
    std::snprintf(name, sizeof name, "build/animationlegacyframe/%06u/%02u.bin",
                  static_cast<unsigned>(body), static_cast<unsigned>(action));
    return name;
}

TPackedAnimEntries::TPackedAnimEntries(std::vector<const TPackedFile*> frames,
                                       const TPackedFile* sequence)
    : FFrames(std::move(frames)), FSequence(sequence) {}

std::int32_t TPackedAnimEntries::Count() const {
    return static_cast<std::int32_t>(kBodies * kPackedBlock);
}

// A body's table is kept after the first question even when it is empty, so a missing or damaged
// sequence entry is not read again.
std::int32_t TPackedAnimEntries::ActionShown(std::int32_t body, std::int32_t action) const {
    if (!FSequence) return action;
    auto it = FReplaced.find(body);
    if (it == FReplaced.end()) {
        std::map<std::int32_t, std::int32_t> replaced;
        char name[48];
        std::snprintf(name, sizeof name, kAnimSequenceName, static_cast<unsigned>(body));
        if (const TPackedEntry* entry = FSequence->FindName(name)) {
            try {
                TMemoryStream bytes;
                FSequence->Read(*entry, bytes);
                replaced = ReadAnimSequence(bytes.Data(), bytes.Size());
            } catch (const Error&) {
                // A damaged sequence entry replaces nothing.
            }
        }
        it = FReplaced.emplace(body, std::move(replaced)).first;
    }
    // One step only: if 4 is replaced by 7 and 7 by 9, action 4 shows 7.
    const auto found = it->second.find(action);
    return found == it->second.end() ? action : found->second;
}

const TPackedEntry* TPackedAnimEntries::Find(std::int32_t body, std::int32_t action,
                                             const TPackedFile** file) const {
    const std::string name = PackedActionName(body, ActionShown(body, action));
    for (const TPackedFile* frames : FFrames)
        if (const TPackedEntry* entry = frames->FindName(name)) {
            *file = frames;
            return entry;
        }
    return nullptr;
}

// Looks up the name without inflating, so an action reported here may still read as absent when
// its data is damaged.
bool TPackedAnimEntries::HasAction(std::int32_t body, std::int32_t action) const {
    const TPackedFile* file = nullptr;
    return Find(body, action, &file) != nullptr;
}

// The result points into the cache and holds only until the next call, which may evict it.
const std::vector<std::uint8_t>* TPackedAnimEntries::Action(std::int32_t body,
                                                            std::int32_t action) const {
    // Unique only while action stays below kActions, which Read ensures. It is the action asked
    // for, before replacement, so two actions replaced by the same one are cached separately.
    const std::int64_t key = std::int64_t{body} * kActions + action;
    for (auto it = FCache.begin(); it != FCache.end(); ++it)
        if (it->Key == key) {
            FCache.splice(FCache.begin(), FCache, it);
            // Empty bytes are a remembered failure: the containers are not searched again while
            // the item stays cached.
            return FCache.front().Bytes.empty() ? nullptr : &FCache.front().Bytes;
        }
    std::vector<std::uint8_t> bytes;
    const TPackedFile* file = nullptr;
    if (const TPackedEntry* entry = Find(body, action, &file)) {
        try {
            // An action holds at most what an index's entry may (a Length): anything larger
            // is declined before it is inflated.
            TMemoryStream read;
            file->Read(*entry, read, kMaxEntryLength);
            bytes.assign(read.Data(), read.Data() + read.Size());
        } catch (const Error& e) {
            bytes.clear(); // damaged: absent
            Tell(e.message());
        }
    }
    // Counted before the move below, which takes the bytes away.
    FCachedBytes += bytes.size();
    FCache.push_front({key, std::move(bytes)});
    // Four actions of the full 16 MB just fit the budget; a fifth pushes out the oldest.
    while (FCache.size() > kCachedActions || (FCache.size() > 1 && FCachedBytes > kCachedBytes)) {
        FCachedBytes -= FCache.back().Bytes.size();
        FCache.pop_back();
    }
    return FCache.front().Bytes.empty() ? nullptr : &FCache.front().Bytes;
}

// A failed action that was evicted is read again and fails again, hence the test for a message
// already kept.
void TPackedAnimEntries::Tell(const std::string& problem) const {
    if (FProblems.size() < kKeptProblems &&
        std::find(FProblems.begin(), FProblems.end(), problem) == FProblems.end())
        FProblems.push_back(problem);
}

void TPackedAnimEntries::Read(std::int64_t n, TMemoryStream& buffer) const {
    // Emptied first, so that each early return below leaves the entry absent.
    buffer.SetSize(0);
    buffer.SetPosition(0);
    if (n < 0 || n >= Count()) return;
    // With 1000 entries to a body, n = 400017 is body 400 and 17 within it: action 3, facing 2.
    const auto body = static_cast<std::int32_t>(n / kPackedBlock);
    const auto within = static_cast<std::int32_t>(n % kPackedBlock);
    const std::vector<std::uint8_t>* action = Action(body, within / entry::kFacings);
    if (!action) return;
    std::vector<std::uint8_t> built;
    // The frame counter stays at its default 0, so the palette is that of the facing's first frame
    // that is not empty.
    if (!PackedFacingEntry(action->data(), action->size(), within % entry::kFacings, built)) return;
    try {
        buffer.SetSize(built.size());
    } catch (const Error&) {
        return;
    }
    std::memcpy(buffer.Data(), built.data(), built.size());
}

} // namespace pelmora
