#pragma once

#include "writers/AnimWriter.h"

#include <cstdint>
#include <map>
#include <string>

namespace pelmora::demo {

// Later clients keep newer bodies outside anim.mul. The packed demo folder has one of each
// kind, both the demo's first figure again, so pictures drawn from them can be held against
// the same figure drawn from anim.mul:
//   - kConvertedBody, listed in bodyconv.def, lies in anim2.mul as body kAnim2Body, in the
//     people's layout that its type in mobtypes.txt gives it;
//   - kPackedBody lies in AnimationFrame1.uop, every frame with a palette of its own, its
//     actions stored with zlib and, every other one, zlib followed by the BWT stage.
inline constexpr int kConvertedBody = 1000;
inline constexpr int kAnim2Body = 420;
inline constexpr int kPackedBody = 1001;

// Writes anim2.idx, anim2.mul, bodyconv.def and AnimationFrame1.uop into `dir` from the demo's
// anim.mul entries (by entry number). Fails as WriteWholeFile does.
void WriteLaterAnimationFiles(const std::string& dir,
                              const std::map<int, TAnimEntryData>& animEntries);

} // namespace pelmora::demo
