// The importer's readers over arbitrary bytes: a sheet index (JSON) and a picture together, as
// an import takes them. The input is
//   byte 0      the picture's kind: 0 PNG, 1 BMP, 2 GIF, 3 WebP (taken modulo 4)
//   bytes 1-2   the JSON's length n, little-endian
//   3 .. 3+n    the JSON text
//   the rest    the picture's bytes
// A PNG or BMP is the sheet its tiles are cut from; a GIF's or WebP's frames take the index's
// anchor. Whatever is read is encoded as one facing. Besides the sanitizers' checks, an entry
// made must hold every frame and draw each without reading past its end.

#include "core/base/Bitmap24.h"
#include "core/base/Error.h"
#include "core/base/MemoryStream.h"
#include "core/data/AnimFrame.h"
#include "import/FacingEncoder.h"
#include "import/PictureReaders.h"
#include "import/SheetIndex.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace pelmora;

namespace {
// Small enough that a header claiming the largest picture stays within the fuzzer's budget.
constexpr std::int64_t kFuzzPixels = std::int64_t{1} << 18;

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "import_fuzz: %s\n", what);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const int kind = data[0] % 4;
    const std::size_t jsonSize = std::min<std::size_t>(data[1] | data[2] << 8, size - 3);
    const std::string json(reinterpret_cast<const char*>(data + 3), jsonSize);
    const std::span<const std::uint8_t> picture(data + 3 + jsonSize, size - 3 - jsonSize);
    try {
        const TSheetIndex index = ParseSheetIndex(json, "fuzz.json");
        std::vector<TImportFrame> frames;
        if (kind < 2) {
            const TRgbaPicture sheet = kind == 0 ? DecodePngPicture(picture, "f.png", kFuzzPixels)
                                                 : DecodeBmpPicture(picture, "f.bmp", kFuzzPixels);
            frames = CutSheet(sheet, index, "f", kFuzzPixels);
        } else {
            for (TRgbaPicture& p : kind == 2 ? DecodeGifFrames(picture, "f.gif", kFuzzPixels)
                                             : DecodeWebPFrames(picture, "f.webp", kFuzzPixels))
                frames.push_back({"frame", std::move(p), index.Anchor});
        }
        const TEncodedFacing facing = EncodeFacing(frames, {}, "facing");
        TMemoryStream entry;
        entry.SetSize(facing.Entry.size());
        std::memcpy(entry.Data(), facing.Entry.data(), facing.Entry.size());
        std::int32_t count = 0;
        Check(ReadFrameCount(entry, count), "no frame count");
        Check(count == static_cast<std::int32_t>(frames.size()), "frames lost");
        TBitmap24 canvas(64, 64);
        for (std::int32_t f = 0; f < count; ++f) {
            Check(FrameHeaderAt(entry, f).has_value(), "a frame outside the entry");
            DrawAnimFrame(entry, canvas, 32, 48, false, 0, f);
        }
    } catch (const Error&) {
    }
    return 0;
}
