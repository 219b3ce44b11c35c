// The readers of the later animation files over arbitrary bytes. The first byte picks one:
//   0  a packed action (each facing made into an anim.mul-layout entry, every frame drawn)
//   1  an AnimationSequence entry
//   2  the BWT stage after zlib (what it decodes must survive its own writer's round trip)
//   3  bodyconv.def
//   4  Equipconv.def
//   5  Body.def
// Besides the sanitizers' checks, an entry made from a packed action must hold every frame it
// counts, each ending in the end marker inside the entry.

#include "core/base/Bitmap24.h"
#include "core/base/LittleEndian.h"
#include "core/data/AnimFrame.h"
#include "core/data/AnimSequence.h"
#include "core/data/BodyConv.h"
#include "core/data/DefFiles.h"
#include "core/data/EntryLayout.h"
#include "core/data/PackedFrames.h"
#include "core/packed/Bwt.h"
#include "writers/BwtWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

using namespace pelmora;

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "animfiles_fuzz: %s\n", what);
    std::abort();
}

// Whether the runs after the frame header at `header` reach an end marker inside the entry,
// every run's pixels present.
bool EndsInMarker(const std::vector<std::uint8_t>& entry, std::uint64_t header) {
    std::uint64_t p = header + entry::kFrameHeaderSize;
    while (p + entry::kRunHeaderSize <= entry.size()) {
        const std::uint16_t first = le::U16(entry.data() + p);
        if (first == entry::kEndMarker) return true;
        p += entry::kRunHeaderSize + (first & 0x0FFF);
    }
    return false;
}

void PackedAction(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> entry;
    for (int facing = 0; facing < 5; ++facing) {
        // The palette of a frame the counter picks; runs split around transparent pixels may
        // grow the entry to five bytes a byte, placeholders to 65535 empty frames.
        if (!PackedFacingEntry(data, size, facing, entry, static_cast<std::uint32_t>(facing * 7)))
            continue;
        if (entry.size() > 5 * size + 16 * 65535 + entry::kFrameOffsetsAt)
            Fail("entry outgrew the data");
        TMemoryStream buffer;
        buffer.SetSize(entry.size());
        std::memcpy(buffer.Data(), entry.data(), entry.size());
        std::int32_t count = 0;
        if (!ReadFrameCount(buffer, count) || count < 1) Fail("entry without frames");
        TBitmap24 canvas(64, 64);
        for (std::int32_t f = 0; f < count; ++f) {
            const auto header = FrameHeaderAt(buffer, f);
            if (!header) Fail("a counted frame lies outside the entry");
            // Placeholders may make thousands of empty frames: drawing a few keeps runs quick.
            if (f < 64 || f == count - 1)
                DrawAnimFrame(buffer, canvas, 32, 48, (f & 1) != 0,
                              (static_cast<std::uint32_t>(f) * 0x10101u) & 0xFFFFFF, f);
            if (!EndsInMarker(entry, *header)) Fail("a frame's runs do not end in the marker");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t* rest = data + 1;
    const std::size_t left = size - 1;
    switch (data[0] % 6) {
    case 0:
        PackedAction(rest, left);
        break;
    case 1:
        ReadAnimSequence(rest, left);
        break;
    case 2: {
        std::vector<std::uint8_t> decoded;
        if (!BwtDecode(rest, left, decoded)) break;
        if (decoded.size() > left) Fail("the BWT stage grew past its input");
        std::vector<std::uint8_t> again;
        const auto encoded = BwtEncode(decoded);
        if (!BwtDecode(encoded.data(), encoded.size(), again) || again != decoded)
            Fail("the BWT round trip differs");
        break;
    }
    case 4: {
        std::istringstream in(std::string(rest, rest + left));
        const TEquipConv table = TEquipConv::Read(in);
        if (table.Size() > left / 9 + 1) Fail("more conversions than lines");
        for (std::int32_t body : {0, 400, 401, 606})
            for (std::int32_t item : {0, 500, 0x1FFF})
                if (const auto c = table.Find(body, item))
                    if (c->Animation < -1 || c->Animation == 0) Fail("a conversion to nothing");
        break;
    }
    case 5: {
        std::istringstream in(std::string(rest, rest + left));
        const TBodyDef table = TBodyDef::Read(in);
        for (const auto& [body, substitute] : table.Bodies())
            if (body < 0 || body > 0xFFFF || substitute.Alternatives.empty() ||
                substitute.Alternatives.size() > TBodyDef::kMostAlternatives)
                Fail("a substitute out of bounds");
        break;
    }
    default: {
        const TBodyConv conv = TBodyConv::Parse(std::string(rest, rest + left));
        for (std::int32_t body : {0, 1, 400, 666, -1})
            if (const auto place = conv.Find(body))
                if (place->Body < 0 || place->File == TAnimFile::Unknown) Fail("a body nowhere");
        break;
    }
    }
    return 0;
}
