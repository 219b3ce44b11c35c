/*
 * Encodes an animation with giflib in two passes over the frame source: the first checks sizes and
 * collects colours to choose between one global table and a table per frame, the second turns
 * pixels into table indices and writes them line by line. giflib hands its output to WriteToSink,
 * which feeds a TFileSink, and its error codes become exceptions in TGifFile. The file is opened
 * only after the first pass, so frames that do not fit fail before the target is touched.
 */
#include "codec/Gif.h"

#include "codec/FileSink.h"
#include "core/base/Error.h"

#include <algorithm>
#include <gif_lib.h>
#include <new>
#include <optional>
#include <unordered_map>

namespace pelmora {

namespace {
constexpr int kMostColours = 255; // the 256th entry is the transparent index

// The opaque colours of one picture, in the order first met, into `table`; false as soon as
// there are more than kMostColours.
bool GatherColours(const TPicture& picture, std::unordered_map<TColor, int>& index,
                   std::vector<TColor>& table) {
    const TBitmap24& pixels = picture.Pixels;
    for (int y = 0; y < pixels.Height(); ++y) {
        const std::uint8_t* p = pixels.Row(y);
        for (int x = 0; x < pixels.Width(); ++x, p += 3) {
            const std::size_t at = static_cast<std::size_t>(y) * pixels.Width() + x;
            // A fully transparent pixel takes no table entry, whatever colour lies beneath it. Any
            // other coverage counts as opaque.
            if (!picture.Coverage.empty() && picture.Coverage[at] == 0) continue;
            const TColor colour = RGBColor(p[2], p[1], p[0]);
            // The emplace succeeds only for a new colour, and the number stored with it is the
            // position push_back then gives it, so index and table stay in step. The 256th
            // distinct colour is still added before the function returns false, so after a failure
            // the results must not be used.
            if (index.emplace(colour, static_cast<int>(table.size())).second) {
                table.push_back(colour);
                if (static_cast<int>(table.size()) > kMostColours) return false;
            }
        }
    }
    return true;
}

// A colour table of the smallest power of two that holds the colours and the transparent
// index, which is the entry right after them. Unused entries are black.
struct TColourMap {
    ColorMapObject* Map = nullptr;
    int Transparent = 0;

    explicit TColourMap(const std::vector<TColor>& colours) {
        // The extra one is the transparent entry: 3 colours fit a table of 4, 4 colours need 8,
        // and 255 need 256. A picture with no opaque pixel gets a table of 2 with transparent
        // index 0.
        int size = 2;
        while (size < static_cast<int>(colours.size()) + 1)
            size *= 2;
        std::vector<GifColorType> entries(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
        for (std::size_t i = 0; i < colours.size(); ++i)
            entries[i] = {RedOf(colours[i]), GreenOf(colours[i]), BlueOf(colours[i])};
        // giflib accepts only a power of two here and copies the entries, so the local vector may
        // go. The copy belongs to this object and is freed in the destructor, which is why copying
        // the object is disabled.
        Map = GifMakeMapObject(size, entries.data());
        if (!Map) throw std::bad_alloc();
        Transparent = static_cast<int>(colours.size());
    }
    ~TColourMap() { GifFreeMapObject(Map); }
    TColourMap(const TColourMap&) = delete;
    TColourMap& operator=(const TColourMap&) = delete;
};

// giflib compares the returned number with the one it asked for, so 0 tells it the write failed.
// No exception passes through its C code, since the sink's Write reports file errors as false.
int WriteToSink(GifFileType* gif, const GifByteType* bytes, int count) {
    auto* sink = static_cast<TFileSink*>(gif->UserData);
    return sink->Write(bytes, static_cast<std::size_t>(count)) ? count : 0;
}

class TGifFormat final : public TImageFormat {
public:
    std::string_view Name() const override { return "gif"; }
    std::vector<std::string_view> Extensions() const override { return {"gif"}; }
    unsigned Caps() const override { return kAnimation | kTransparency | kPalette; }
    int MaxSide() const override { return 0xFFFF; } // 16-bit fields
    void WriteAnimation(const std::string& path, TFrameSource& frames, int loops) const override;
};

// One GIF being written; giflib reports failures by return code, turned into Error here.
class TGifFile {
public:
    TGifFile(const std::string& path, int width, int height)
        : FSink(path, path), FWidth(width), FHeight(height) {
        int error = 0;
        // The sink is declared before FGif and is already open here. giflib keeps its address as
        // UserData, so this object must stay where it is, and the sink must outlive the giflib
        // handle.
        FGif = EGifOpen(&FSink, WriteToSink, &error);
        if (!FGif) Fail(error);
        // The version must be set before the screen descriptor, because the file's signature is
        // written with it.
        EGifSetGifVersion(FGif, true);
    }
    // Reached with an open handle only when encoding was abandoned. Closing may still write to the
    // sink, which is alive until this body ends; the sink is then destroyed without its Close, so
    // the target is not replaced.
    ~TGifFile() {
        if (FGif) EGifCloseFile(FGif, nullptr);
    }

    void Check(int result) {
        if (result == GIF_ERROR) Fail(FGif->Error);
    }
    [[noreturn]] void Fail(int error) {
        // The sink is asked first, so a failed write is reported as one whatever code giflib
        // gives.
        if (FSink.Failed() || error == E_GIF_ERR_WRITE_FAILED) throw Error(msg::StreamWriteError);
        throw Error("Cannot encode a picture of " + std::to_string(FWidth) + " x " +
                    std::to_string(FHeight) + " pixels as GIF: " + GifErrorString(error));
    }

    GifFileType* Gif() const { return FGif; }

    void Close() {
        int error = 0;
        GifFileType* gif = FGif;
        // The handle is cleared before closing so that the destructor does not close it again when
        // Fail throws. giflib writes the file's trailer while closing, so the sink can be put in
        // place only afterwards.
        FGif = nullptr;
        if (EGifCloseFile(gif, &error) == GIF_ERROR) Fail(error);
        FSink.Close();
    }

private:
    TFileSink FSink;
    int FWidth, FHeight;
    GifFileType* FGif = nullptr;
};

void TGifFormat::WriteAnimation(const std::string& path, TFrameSource& frames, int loops) const {
    const std::size_t count = frames.Count();
    if (count == 0) throw Error("A GIF animation needs at least one frame");
    const int width = frames.Width();
    const int height = frames.Height();
    // Used in both passes, because the second walks each picture by the width and height announced
    // for the whole file.
    const auto checkSize = [&](const TPicture& picture) {
        if (picture.Pixels.Width() != width || picture.Pixels.Height() != height)
            throw Error("The frames of an animation must all be of one size");
    };

    // A first pass over the frames, none kept: each frame's colours must fit a table of its
    // own, and all of them together one global table if they can. Merging each frame's colours
    // in their first-met order gives the global table the order of one pass over all pixels.
    std::unordered_map<TColor, int> globalIndex;
    std::vector<TColor> globalColours;
    bool global = true;
    for (std::size_t f = 0; f < count; ++f) {
        const TAnimationFrame frame = frames.Frame(f);
        checkSize(frame.Picture);
        std::unordered_map<TColor, int> index;
        std::vector<TColor> colours;
        if (!GatherColours(frame.Picture, index, colours))
            throw Error("Frame " + std::to_string(f) +
                        " has more than 255 colours, more than a GIF frame holds");
        // Once the global table has overflowed, later frames are still checked against their own
        // limit but no longer merged.
        if (!global) continue;
        for (TColor colour : colours)
            if (globalIndex.emplace(colour, static_cast<int>(globalColours.size())).second)
                globalColours.push_back(colour);
        // Two frames of 200 colours with 150 in common make 250 and share one table; with 100 in
        // common they make 300, and each frame gets its own.
        if (static_cast<int>(globalColours.size()) > kMostColours) {
            global = false;
            globalIndex.clear();
            globalColours.clear();
        }
    }

    TGifFile file(path, width, height);
    GifFileType* gif = file.Gif();
    std::optional<TColourMap> globalMap;
    if (global) globalMap.emplace(globalColours);
    // The screen descriptor has to precede every extension and image. A null map here means that
    // each image descriptor brings its own table.
    file.Check(EGifPutScreenDesc(gif, width, height, 8, 0, global ? globalMap->Map : nullptr));

    // The loop count: NETSCAPE2.0, sub-block 1, count little-endian.
    const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // A negative count becomes 0. A count of 300 is stored as the bytes 44 and 1, since 300 = 1 *
    // 256 + 44.
    const int loopCount = std::clamp(loops, 0, 0xFFFF);
    const GifByteType loop[] = {1, static_cast<GifByteType>(loopCount & 0xFF),
                                static_cast<GifByteType>(loopCount >> 8)};
    file.Check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE));
    file.Check(EGifPutExtensionBlock(gif, sizeof application, application));
    file.Check(EGifPutExtensionBlock(gif, sizeof loop, loop));
    file.Check(EGifPutExtensionTrailer(gif));

    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    for (std::size_t f = 0; f < count; ++f) {
        // The second pass: each frame is written as it comes.
        const TAnimationFrame frame = frames.Frame(f);
        checkSize(frame.Picture);
        const TPicture& picture = frame.Picture;
        std::unordered_map<TColor, int> localIndex;
        std::vector<TColor> localColours;
        std::optional<TColourMap> localMap;
        // The local tables are gathered again instead of being kept from the first pass, so memory
        // does not grow with the number of frames.
        if (!global) {
            if (!GatherColours(picture, localIndex, localColours))
                throw Error("Frame " + std::to_string(f) +
                            " has more than 255 colours, more than a GIF frame holds");
            localMap.emplace(localColours);
        }
        const TColourMap& map = global ? *globalMap : *localMap;
        const auto& index = global ? globalIndex : localIndex;

        // This block applies to the image after it, so it goes out before the image descriptor.
        // The delay is rounded by adding 5 before dividing: 14 ms give 1, 15 ms give 2, and a
        // negative delay counts as 0.
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_BACKGROUND;
        control.UserInputFlag = false;
        // Hundredths in a 16-bit field.
        control.DelayTime = std::clamp((std::max(frame.DelayMs, 0) + 5) / 10, 0, 0xFFFF);
        control.TransparentColor = map.Transparent;
        GifByteType extension[4];
        const auto length = EGifGCBToExtension(&control, extension);
        file.Check(
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));
        file.Check(
            EGifPutImageDesc(gif, 0, 0, width, height, false, global ? nullptr : localMap->Map));
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* p = picture.Pixels.Row(y);
            for (int x = 0; x < width; ++x, p += 3) {
                const std::size_t at = static_cast<std::size_t>(y) * width + x;
                // A hidden pixel's colour may be absent from the table, since GatherColours
                // skipped it. The lookup result is therefore read only for visible pixels, and
                // hidden ones take the transparent index.
                const auto found = index.find(RGBColor(p[2], p[1], p[0]));
                const bool hidden = !picture.Coverage.empty() && picture.Coverage[at] == 0;
                // A frame that differs from its first pass is the source's fault, not the file's.
                if (!hidden && found == index.end())
                    throw Error("Frame " + std::to_string(f) + " changed between two passes");
                line[static_cast<std::size_t>(x)] =
                    static_cast<GifPixelType>(hidden ? map.Transparent : found->second);
            }
            file.Check(EGifPutLine(gif, line.data(), width));
        }
    }
    // Only this call puts the file in place. An exception from any step above unwinds through the
    // destructors and leaves the target as it was.
    file.Close();
}
} // namespace

const TImageFormat& GifFormat() {
    static const TGifFormat format;
    return format;
}

} // namespace pelmora
