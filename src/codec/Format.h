#pragma once

#include "core/base/Bitmap24.h"
#include "core/base/Files.h"

#include <memory>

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
    kPalette = 1u << 4, // at most 255 colours a frame: more are reduced before writing
    kRows = 1u << 5,    // one picture written a row at a time (BeginRows), as large as sheets are
};

// A picture in the core's layout and, for formats that hold transparency, its coverage: one
// byte per pixel, rows of Width() bytes top to bottom, 0 transparent and 255 opaque. Empty
// coverage is opaque throughout; formats without transparency ignore it.
struct TPicture {
    const TBitmap24& Pixels;
    std::span<const std::uint8_t> Coverage = {};
    int BitsPerPixel = 24; // where a format offers depths (BMP: 16, 24, 32)
};

// A picture written a row at a time, top to bottom; see TImageFormat::BeginRows.
class TRowWriter {
public:
    virtual ~TRowWriter() = default;
    // `width` pixels of blue, green, red and, when begun with alpha, one byte each beside.
    virtual void WriteRow(const std::uint8_t* bgr, const std::uint8_t* alpha) = 0;
    // Ends the picture after its last row and puts the file in place.
    virtual void Finish() = 0;
};

// One frame of an animation: the picture and how long it shows, in milliseconds. Each format
// stores it in its own unit: GIF in 1/100 s (rounded to the nearest, at most 65535), WebP in
// milliseconds (at most 16777215, its 24-bit field).
struct TAnimationFrame {
    TPicture Picture;
    int DelayMs = 100;
};

// An animation's frames, all Width() x Height(), handed to a writer one at a time so that no
// more than one is held: Frame(n) stays valid until the next call. A writer may go through them
// more than once (GIF surveys their colours first), in order each time.
class TFrameSource {
public:
    virtual ~TFrameSource() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual std::size_t Count() const = 0;
    virtual TAnimationFrame Frame(std::size_t n) = 0;
};

// Frames already held, as a source.
class THeldFrames final : public TFrameSource {
public:
    // `frames` (one or more, all of one size) must outlive the source.
    explicit THeldFrames(std::span<const TAnimationFrame> frames) : FFrames(frames) {}
    int Width() const override { return FFrames.front().Picture.Pixels.Width(); }
    int Height() const override { return FFrames.front().Picture.Pixels.Height(); }
    std::size_t Count() const override { return FFrames.size(); }
    TAnimationFrame Frame(std::size_t n) override { return FFrames[n]; }

private:
    std::span<const TAnimationFrame> FFrames;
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
    virtual void WriteAnimation(const std::string& path, TFrameSource& frames, int loops) const;
    // The same for frames already held.
    void WriteAnimation(const std::string& path, std::span<const TAnimationFrame> frames,
                        int loops) const;

    // Formats with kRows: begins `path` (through a temporary, a target in `keep` refused);
    // without Finish the target stays as it was. Others fail with "<name> files are not
    // written a row at a time".
    virtual std::unique_ptr<TRowWriter> BeginRows(const std::string& path, int width, int height,
                                                  bool alpha, const TFileSet& keep) const;

    // The longest side, in pixels, a file of the format holds.
    virtual int MaxSide() const { return 0x7FFFFFFF; }
    // The file dialog's filter: "PNG Files (*.png)".
    std::string Filter() const;
};

// Fails, before anything is drawn, with "A <name> file holds at most N x N pixels: W x H is too
// large" when `format` cannot hold a picture of width x height.
void CheckPictureSize(const TImageFormat& format, std::int64_t width, std::int64_t height);

// The format's name as messages and dialogs show it: "GIF", "WebP".
std::string UpperName(const TImageFormat& format);

// The format of that name or file name ending, in any letter case, with or without a leading
// dot; nullptr when there is none.
const TImageFormat* FindFormat(std::string_view nameOrExtension);

// The format a file name's ending names (the part after its last dot); nullptr when none does.
const TImageFormat* FormatOfFile(std::string_view path);

// Every format, in the order FindFormat tries them.
std::span<const TImageFormat* const> AllFormats();

// The formats that have every capability in `caps`, in registry order.
std::vector<const TImageFormat*> FormatsWith(unsigned caps);

// ".bmp, .png, .gif or .webp": the endings of the formats with `caps`, for messages and help.
std::string EndingList(unsigned caps);

} // namespace pelmora
