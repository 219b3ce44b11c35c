#pragma once

#include "codec/Format.h"
#include "core/base/Bitmap24.h"
#include "core/base/Files.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pelmora {

// A PNG written a row at a time, top to bottom, so a picture never has to be held whole:
// 8-bit RGB, or RGBA when begun with alpha; zlib level 6, no row filters (the pictures are
// large flat areas, which filters do not shrink but do slow down).
class TPngWriter {
public:
    // Begins a file, created or replaced: "Cannot create file <path>".
    // The file goes through a temporary (see TFileSink); a target in `keep` is refused.
    TPngWriter(const std::string& path, int width, int height, bool alpha,
               const TFileSet& keep = {});
    // Begins PNG bytes appended to `out`, which must outlive the writer.
    TPngWriter(std::vector<std::uint8_t>& out, int width, int height, bool alpha);
    // A writer not finished abandons its output where it stands.
    ~TPngWriter();
    TPngWriter(const TPngWriter&) = delete;
    TPngWriter& operator=(const TPngWriter&) = delete;

    // The next row: `width` pixels of blue, green, red (the core's layout), and with alpha
    // one byte per pixel beside it (0 transparent, 255 opaque). Fails with "Stream write error"
    // when the file cannot take it.
    void WriteRow(const std::uint8_t* bgr, const std::uint8_t* alpha = nullptr);

    // Ends the picture after its last row and closes the file: "Stream write error". Fails
    // with "PNG picture ended after n of h rows" when rows are missing.
    void Finish();

    struct TState; // libpng's side, kept out of this header

private:
    std::unique_ptr<TState> F;
};

// The picture as PNG bytes, RGBA when `alpha` (Width() x Height() bytes) is given.
std::vector<std::uint8_t> EncodePng(const TBitmap24& picture,
                                    std::span<const std::uint8_t> alpha = {});

// Creates or replaces the file: "Cannot create file <path>" or "Stream write error".
void WritePng(const std::string& path, const TBitmap24& picture,
              std::span<const std::uint8_t> alpha = {}, const TFileSet& keep = {});

// "png": one picture per file, or a series; transparency from the picture's coverage.
const TImageFormat& PngFormat();

} // namespace pelmora
