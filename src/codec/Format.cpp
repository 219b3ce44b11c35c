/*
 * Supplies the throwing defaults for whatever a format does not override, and a fixed registry of
 * formats that the lookups by name, ending, path or capability walk in order. The WriteAnimation
 * for held frames checks them, wraps them in a THeldFrames and calls the virtual overload, so a
 * format implements only the streaming one.
 */
#include "codec/Format.h"

#include "codec/Bmp.h"
#include "codec/Gif.h"
#include "codec/Png.h"
#include "codec/WebP.h"
#include "core/base/Error.h"
#include "core/text/Windows1252.h"

namespace pelmora {

void TImageFormat::WritePicture(const std::string&, const TPicture&) const {
    throw Error(std::string(Name()) + " files hold no single picture");
}

void TImageFormat::WriteAnimation(const std::string&, TFrameSource&, int) const {
    throw Error(std::string(Name()) + " files hold no animation");
}

std::unique_ptr<TRowWriter> TImageFormat::BeginRows(const std::string&, int, int, bool,
                                                    const TFileSet&) const {
    throw Error(std::string(Name()) + " files are not written a row at a time");
}

void TImageFormat::WriteAnimation(const std::string& path, std::span<const TAnimationFrame> frames,
                                  int loops) const {
    // THeldFrames takes its width and height from the first frame, so an empty span has to be
    // refused before one is built.
    if (frames.empty())
        throw Error("A " + UpperName(*this) + " animation needs at least one frame");
    for (const TAnimationFrame& frame : frames)
        if (frame.Picture.Pixels.Width() != frames.front().Picture.Pixels.Width() ||
            frame.Picture.Pixels.Height() != frames.front().Picture.Pixels.Height())
            throw Error("The frames of an animation must all be of one size");
    THeldFrames source(frames);
    WriteAnimation(path, source, loops);
}

// Joins the endings with spaces: endings "a" and "b" give the patterns "*.a *.b".
std::string TImageFormat::Filter() const {
    std::string patterns;
    for (std::string_view extension : Extensions())
        patterns += (patterns.empty() ? "*." : " *.") + std::string(extension);
    return UpperName(*this) + " Files (" + patterns + ")";
}

// The sides are 64-bit, so a computed size beyond the range of int is still compared and reported
// correctly. The limit itself is allowed: with a MaxSide of 65535, a side of 65535 passes and
// 65536 fails.
void CheckPictureSize(const TImageFormat& format, std::int64_t width, std::int64_t height) {
    const int most = format.MaxSide();
    if (width > most || height > most)
        throw Error("A " + UpperName(format) + " file holds at most " + std::to_string(most) +
                    " x " + std::to_string(most) + " pixels: " + std::to_string(width) + " x " +
                    std::to_string(height) + " is too large");
}

std::string UpperName(const TImageFormat& format) {
    // WebP spells itself so; the others are initials.
    if (format.Name() == "webp") return "WebP";
    std::string name(format.Name());
    // Only ASCII letters change, so the result does not depend on the locale.
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return name;
}

std::span<const TImageFormat* const> AllFormats() {
    // The table is built on the first call, so it does not depend on the order in which static
    // objects of different files are initialised. Its order decides which format wins a lookup and
    // how lists read.
    static const TImageFormat* const formats[] = {&BmpFormat(), &PngFormat(), &GifFormat(),
                                                  &WebPFormat()};
    return formats;
}

std::vector<const TImageFormat*> FormatsWith(unsigned caps) {
    std::vector<const TImageFormat*> found;
    for (const TImageFormat* format : AllFormats())
        if (format->Has(caps)) found.push_back(format);
    return found;
}

std::string EndingList(unsigned caps) {
    const std::vector<const TImageFormat*> formats = FormatsWith(caps);
    std::string list;
    // The first entry is tested before the last, so a single format gives just ".a", while three
    // give ".a, .b or .c". Only the first ending of each format is shown.
    for (std::size_t i = 0; i < formats.size(); ++i)
        list += (i == 0                    ? "."
                 : i + 1 == formats.size() ? " or ."
                                           : ", .") +
                std::string(formats[i]->Extensions().front());
    return list;
}

const TImageFormat* FindFormat(std::string_view nameOrExtension) {
    if (!nameOrExtension.empty() && nameOrExtension.front() == '.')
        nameOrExtension.remove_prefix(1);
    for (const TImageFormat* format : AllFormats()) {
        if (SameIgnoringCase(format->Name(), nameOrExtension)) return format;
        for (std::string_view extension : format->Extensions())
            if (SameIgnoringCase(extension, nameOrExtension)) return format;
    }
    return nullptr;
}

const TImageFormat* FormatOfFile(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a directory: "dir.png/file" has no ending.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return nullptr;
    return FindFormat(path.substr(dot + 1));
}

} // namespace pelmora
