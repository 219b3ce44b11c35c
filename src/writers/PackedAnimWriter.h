#pragma once

#include "writers/AnimWriter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace pelmora {

// Writers for the packed animation containers' entries (layouts in core/data/PackedFrames.h
// and core/data/AnimSequence.h), for the tests and the fuzzers' seeds. Store them with
// TPackedFileBuilder under PackedActionName and kAnimSequenceName.

// One frame of an action: its id (from 1; the facing is (Id - 1) div the frames per facing),
// its own palette and its picture.
struct TPackedFrameData {
    std::uint16_t Id = 1;
    std::array<std::uint16_t, 256> Palette{};
    TAnimFrameData Frame;
};

// An action entry: a 32-byte header, the record count (the frames given), the table right
// after, then each frame's palette, header and runs. Never fails.
std::vector<std::uint8_t> BuildPackedAction(const std::vector<TPackedFrameData>& frames);

// The action of five anim.mul-layout facings (each with the same number of frames) as packed
// frames: facing f's frame k gets id f * frames + k + 1 and the facing's palette. With
// `ownPalettes` every frame's palette is rotated by a step of its own and its pixels renumbered
// to match, so each frame carries a palette of its own yet draws the same picture.
std::vector<TPackedFrameData> PackedFramesOf(const std::array<TAnimEntryData, 5>& facings,
                                             bool ownPalettes = false);

struct TSequenceRecord {
    std::int32_t OldAction = 0;
    std::uint32_t FrameCount = 0; // 0: OldAction is drawn from NewAction
    std::int32_t NewAction = 0;
};

// A body's sequence entry listing `records`; `count` overrides the stored record count when
// given (to write the counts that mark other entries). Never fails.
std::vector<std::uint8_t> BuildAnimSequence(std::uint32_t body,
                                            const std::vector<TSequenceRecord>& records,
                                            std::optional<std::int32_t> count = std::nullopt);

} // namespace pelmora
