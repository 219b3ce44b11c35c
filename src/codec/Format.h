#pragma once

#include "core/base/Bitmap24.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// What a format's files can hold. A writer offers WritePicture when its files hold one picture
// (a series is then one file per frame, numbered by the caller) and WriteAnimation when one
// file holds all frames.
enum TFormatCaps : unsigned {
    kOnePicture = 1u << 0, // one picture per file
    kSequence = 1u << 1,   // frames as a series of numbered files, one picture each
    kAnimation = 1u << 2,  // all frames in one file, with delays and a loop count
    kTransparency = 1u << 3,
};

// A picture in the core's layout and, for formats that hold transparency, its coverage: one
// byte per pixel, rows of Width() bytes top to bottom, 0 transparent and 255 opaque. Empty
// coverage is opaque throughout; formats without transparency ignore it.
struct TPicture {
    const TBitmap24& Pixels;
    std::span<const std::uint8_t> Coverage = {};
};

// One frame of an animation: the picture and how long it shows, in milliseconds. Each format
// stores it in its own unit: GIF in 1/100 s (rounded to the nearest, at most 65535), WebP in
// milliseconds (at most 16777215, its 24-bit field).
struct TAnimationFrame {
    TPicture Picture;
    int DelayMs = 100;
};

class TImageFormat {
public:
    virtual ~TImageFormat() = default;

    // The format's name ("png") and the file name endings it is found by, lower case, no dot.
    virtual std::string_view Name() const = 0;
    virtual std::vector<std::string_view> Extensions() const = 0;
    virtual unsigned Caps() const = 0;
    bool Has(unsigned caps) const { return (Caps() & caps) == caps; }

    // Formats with kOnePicture: creates or replaces `path` with the picture. Fails with
    // "Cannot create file <path>" or "Stream write error" (the file may be left incomplete);
    // other formats fail with "<name> files hold no single picture".
    virtual void WritePicture(const std::string& path, const TPicture& picture) const;

    // Formats with kAnimation: creates or replaces `path` with the frames, all of one size,
    // with `loops` as the file's loop count (0: for ever; at most 65535). Fails as WritePicture
    // does, or with a message naming what the format cannot hold; other formats fail with "<name>
    // files hold no animation".
    virtual void WriteAnimation(const std::string& path, std::span<const TAnimationFrame> frames,
                                int loops) const;
};

// The format of that name or file name ending, in any letter case, with or without a leading
// dot; nullptr when there is none.
const TImageFormat* FindFormat(std::string_view nameOrExtension);

// The format a file name's ending names (the part after its last dot); nullptr when none does.
const TImageFormat* FormatOfFile(std::string_view path);

// Every format, in the order FindFormat tries them.
std::span<const TImageFormat* const> AllFormats();

} // namespace pelmora
