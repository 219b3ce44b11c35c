#pragma once

#include "core/data/AnimFileKind.h"
#include "core/data/EntrySource.h"
#include "core/packed/PackedFile.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pelmora {

// The animations of the AnimationFrame containers as anim.mul-layout entries, numbered
// body * kPackedBlock + action * 5 + facing step (bodies 0 to 65535, actions 0 to 199). The
// action is looked up as "build/animationlegacyframe/%06u/%02u.bin" (body, action) in the
// containers in the order given, the first that has it counting, after AnimationSequence.uop
// (when given) has replaced the action by another; each facing becomes one entry as
// PackedFacingEntry makes it (one palette for all its frames).
//
// Reading keeps the last few decompressed actions, so drawing a figure's frames one after the
// other does not inflate the same data again; it is not safe from two threads at once.
class TPackedAnimEntries final : public TEntrySource {
public:
    // The containers must outlive this object.
    TPackedAnimEntries(std::vector<const TPackedFile*> frames, const TPackedFile* sequence);

    std::int32_t Count() const override;
    // An entry whose container is damaged, whose action is missing or whose data is not an
    // action is absent (the buffer is left empty). So is an action that would inflate to more
    // than kMaxEntryLength bytes: it is declined before anything is allocated for it.
    void Read(std::int64_t n, TMemoryStream& buffer) const override;

    // Why actions asked for so far could not be read, each message once, in the order met
    // (the container's messages, naming it); the first few only. Never fails.
    const std::vector<std::string>& Problems() const { return FProblems; }

    // Whether any container holds the action (after replacement) of that body. Never fails.
    bool HasAction(std::int32_t body, std::int32_t action) const;
    // The action drawn for `action` of `body`: itself unless the sequence replaces it.
    std::int32_t ActionShown(std::int32_t body, std::int32_t action) const;

    static constexpr std::int32_t kBodies = 0x10000;
    static constexpr std::int32_t kActions = static_cast<std::int32_t>(kPackedBlock / 5);

private:
    const TPackedEntry* Find(std::int32_t body, std::int32_t action,
                             const TPackedFile** file) const;
    const std::vector<std::uint8_t>* Action(std::int32_t body, std::int32_t action) const;

    std::vector<const TPackedFile*> FFrames;
    const TPackedFile* FSequence;
    mutable std::map<std::int32_t, std::map<std::int32_t, std::int32_t>> FReplaced; // by body
    struct TCached {
        std::int64_t Key;
        std::vector<std::uint8_t> Bytes; // empty: the action could not be read
    };
    mutable std::list<TCached> FCache; // most recent first
    mutable std::size_t FCachedBytes = 0;
    void Tell(const std::string& problem) const;
    mutable std::vector<std::string> FProblems;
};

// The name of an action's entry in the AnimationFrame containers.
std::string PackedActionName(std::int32_t body, std::int32_t action);

} // namespace pelmora
