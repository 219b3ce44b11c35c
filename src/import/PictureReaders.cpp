#include "import/PictureReaders.h"

#include "core/base/Error.h"
#include "core/base/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <memory>
#include <png.h>
#include <webp/demux.h>

namespace pelmora {

namespace {

std::string SizeText(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

void CheckSize(std::int64_t width, std::int64_t height, const std::string& name,
               std::int64_t maxPixels) {
    if (width <= 0 || height <= 0 || width > maxPixels || height > maxPixels ||
        width * height > maxPixels)
        throw Error(name + " is " + SizeText(width, height) + "; a frame may have 1 to " +
                    std::to_string(maxPixels));
}

TRgbaPicture Allocated(std::int64_t width, std::int64_t height, const std::string& name,
                       std::int64_t maxPixels) {
    CheckSize(width, height, name, maxPixels);
    TRgbaPicture picture;
    picture.Width = static_cast<int>(width);
    picture.Height = static_cast<int>(height);
    picture.Rgba.assign(static_cast<std::size_t>(width * height) * 4, 0);
    return picture;
}

[[noreturn]] void Unreadable(const std::string& name, const char* kind, const std::string& why) {
    throw Error(name + " is not a readable " + kind + " picture (" + why + ")");
}

} // namespace

TRgbaPicture DecodePngPicture(std::span<const std::uint8_t> bytes, const std::string& name,
                              std::int64_t maxPixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        Unreadable(name, "PNG", image.message);
    // libpng's simplified reader frees its state on every failure; on success it must be freed.
    std::unique_ptr<png_image, void (*)(png_imagep)> guard(&image, png_image_free);
    image.format = PNG_FORMAT_RGBA;
    TRgbaPicture picture = Allocated(image.width, image.height, name, maxPixels);
    if (!png_image_finish_read(&image, nullptr, picture.Rgba.data(), 0, nullptr))
        Unreadable(name, "PNG", image.message);
    return picture;
}

TRgbaPicture DecodeBmpPicture(std::span<const std::uint8_t> bytes, const std::string& name,
                              std::int64_t maxPixels) {
    const std::uint8_t* b = bytes.data();
    if (bytes.size() < 54 || b[0] != 'B' || b[1] != 'M') Unreadable(name, "BMP", "no BMP header");
    const std::uint32_t pixelsAt = le::U32(b + 10);
    const std::uint32_t header = le::U32(b + 14);
    const std::int64_t width = le::I32(b + 18);
    const std::int64_t rawHeight = le::I32(b + 22);
    const int bits = le::U16(b + 28);
    const std::uint32_t compression = le::U32(b + 30);
    if (header < 40)
        Unreadable(name, "BMP", "an old header of " + std::to_string(header) + " bytes");
    if (bits != 24 && bits != 32)
        Unreadable(name, "BMP", std::to_string(bits) + " bits a pixel; 24 or 32 are read");
    if (!(compression == 0 || (compression == 3 && bits == 32)))
        Unreadable(name, "BMP", "compressed pixels");
    const bool topDown = rawHeight < 0;
    const std::int64_t height = topDown ? -rawHeight : rawHeight;
    TRgbaPicture picture = Allocated(width, height, name, maxPixels);
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits / 8 + 3) / 4 * 4;
    if (pixelsAt > bytes.size() ||
        stride * static_cast<std::uint64_t>(height) > bytes.size() - pixelsAt)
        Unreadable(name, "BMP", "the pixels end before the picture does");
    const int step = bits / 8;
    for (std::int64_t y = 0; y < height; ++y) {
        const std::uint8_t* row =
            b + pixelsAt + stride * static_cast<std::uint64_t>(topDown ? y : height - 1 - y);
        std::uint8_t* to = picture.Rgba.data() + static_cast<std::size_t>(y * width) * 4;
        for (std::int64_t x = 0; x < width; ++x, row += step, to += 4) {
            to[0] = row[2];
            to[1] = row[1];
            to[2] = row[0];
            to[3] = 255;
        }
    }
    return picture;
}

namespace {
struct TGifInput {
    std::span<const std::uint8_t> Bytes;
    std::size_t At = 0;
};

int ReadGif(GifFileType* gif, GifByteType* to, int count) {
    auto* input = static_cast<TGifInput*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)),
                                                input->Bytes.size() - input->At);
    std::memcpy(to, input->Bytes.data() + input->At, n);
    input->At += n;
    return static_cast<int>(n);
}

struct TGifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

// giflib has no words for some of its codes (a decoder that gave up without setting one leaves
// 0): GifErrorString gives a null pointer then.
std::string GifReason(int code) {
    const char* text = GifErrorString(code);
    return text ? text : "unreadable data";
}
} // namespace

std::vector<TRgbaPicture> DecodeGifFrames(std::span<const std::uint8_t> bytes,
                                          const std::string& name, std::int64_t maxPixels) {
    TGifInput input{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, TGifCloser> gif(DGifOpen(&input, ReadGif, &error));
    if (!gif) Unreadable(name, "GIF", GifReason(error));
    const auto failed = [&] { Unreadable(name, "GIF", GifReason(gif->Error)); };
    TRgbaPicture canvas = Allocated(gif->SWidth, gif->SHeight, name, maxPixels);
    std::vector<TRgbaPicture> frames;
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    // Record by record rather than DGifSlurp, so that each frame's size is checked before its
    // pixels are allocated.
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) failed();
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) failed();
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
                DGifExtensionToGCB(block[0], block + 1, &control);
            while (block)
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) failed();
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) failed();
        const GifImageDesc d = gif->Image;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!map)
            Unreadable(name, "GIF",
                       "frame " + std::to_string(frames.size()) + " has no colour table");
        if (std::int64_t{d.Width} * d.Height > maxPixels)
            Unreadable(name, "GIF",
                       "frame " + std::to_string(frames.size()) + " is " +
                           SizeText(d.Width, d.Height));
        std::vector<GifByteType> raster(static_cast<std::size_t>(d.Width) * d.Height);
        // Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every 4th
        // from 2, every 2nd from 1.
        static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
        for (int pass = 0; pass < (d.Interlace ? 4 : 1); ++pass)
            for (int y = d.Interlace ? kStart[pass] : 0; y < d.Height;
                 y += d.Interlace ? kStep[pass] : 1)
                if (DGifGetLine(gif.get(), raster.data() + static_cast<std::size_t>(y) * d.Width,
                                d.Width) == GIF_ERROR)
                    failed();
        const TRgbaPicture before =
            control.DisposalMode == DISPOSE_PREVIOUS ? canvas : TRgbaPicture{};
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int cx = d.Left + x, cy = d.Top + y;
                if (cx >= canvas.Width || cy >= canvas.Height) continue;
                const int index = raster[static_cast<std::size_t>(y) * d.Width + x];
                if (index == control.TransparentColor || index >= map->ColorCount) continue;
                std::uint8_t* p =
                    canvas.Rgba.data() + (static_cast<std::size_t>(cy) * canvas.Width + cx) * 4;
                p[0] = map->Colors[index].Red;
                p[1] = map->Colors[index].Green;
                p[2] = map->Colors[index].Blue;
                p[3] = 255;
            }
        frames.push_back(canvas);
        if (control.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = d.Top; y < std::min(d.Top + d.Height, canvas.Height); ++y)
                for (int x = d.Left; x < std::min(d.Left + d.Width, canvas.Width); ++x)
                    std::memset(canvas.Rgba.data() +
                                    (static_cast<std::size_t>(y) * canvas.Width + x) * 4,
                                0, 4);
        } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
            canvas = before;
        }
        control = GraphicsControlBlock{};
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        if (frames.size() * canvas.Rgba.size() > static_cast<std::size_t>(maxPixels) * 8)
            Unreadable(name, "GIF", "more frames than an import takes");
    } while (type != TERMINATE_RECORD_TYPE);
    if (frames.empty()) Unreadable(name, "GIF", "no frames");
    return frames;
}

std::vector<TRgbaPicture> DecodeWebPFrames(std::span<const std::uint8_t> bytes,
                                           const std::string& name, std::int64_t maxPixels) {
    WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) Unreadable(name, "WebP", "library mismatch");
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    // The decoder allocates its canvas from the header: the size is checked before it exists.
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK)
        Unreadable(name, "WebP", "no WebP header");
    CheckSize(features.width, features.height, name, maxPixels);
    std::unique_ptr<WebPAnimDecoder, void (*)(WebPAnimDecoder*)> decoder(
        WebPAnimDecoderNew(&data, &options), WebPAnimDecoderDelete);
    WebPAnimInfo info;
    if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info))
        Unreadable(name, "WebP", "the decoder refused it");
    std::vector<TRgbaPicture> frames;
    while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
        std::uint8_t* rgba = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder.get(), &rgba, &timestamp))
            Unreadable(name, "WebP", "frame " + std::to_string(frames.size()) + " is damaged");
        TRgbaPicture frame = Allocated(info.canvas_width, info.canvas_height, name, maxPixels);
        if ((frames.size() + 1) * frame.Rgba.size() > static_cast<std::size_t>(maxPixels) * 8)
            Unreadable(name, "WebP", "more frames than an import takes");
        std::memcpy(frame.Rgba.data(), rgba, frame.Rgba.size());
        frames.push_back(std::move(frame));
    }
    if (frames.empty()) Unreadable(name, "WebP", "no frames");
    return frames;
}

} // namespace pelmora
