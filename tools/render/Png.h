#pragma once

#include "codec/Png.h"
#include "core/base/Bitmap24.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::render {

// A PNG file written a row at a time: 24-bit RGB, or RGBA when `transparent` is given, in
// which case every pixel of exactly that colour gets alpha 0 (its colour kept) and all others
// alpha 255.
class TKeyedPng {
public:
    // Creates or replaces the file through a temporary: "Cannot create file <path>", also for
    // a target in `keep`.
    TKeyedPng(const std::string& path, int width, int height, std::optional<TColor> transparent,
              const TFileSet& keep = {});

    // The next row, `width` pixels in the core's layout: "Stream write error".
    void WriteRow(const std::uint8_t* bgr);
    // After the last row: "Stream write error".
    void Finish();

private:
    TPngWriter FWriter;
    std::optional<TColor> FKey;
    std::vector<std::uint8_t> FAlpha;
};

// The whole picture as TKeyedPng writes it. Creates or replaces the file: "Cannot create file
// <path>" or "Stream write error".
void WritePng(const std::string& path, const TBitmap24& picture,
              std::optional<TColor> transparent = std::nullopt, const TFileSet& keep = {});

} // namespace pelmora::render
