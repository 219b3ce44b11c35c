/*
 * Writes a series of frames as one lossless animated WebP by means of libwebp's animation encoder.
 * Frames are pulled from the source one at a time, packed into 32-bit pixels and added under a
 * running start time. A closing call fixes the end time before the encoder assembles the bytes.
 * The output file is opened only after that, so a failed encoding never touches the target.
 */
#include "codec/WebP.h"

#include "codec/FileSink.h"
#include "core/base/Error.h"

#include <algorithm>
#include <memory>
#include <webp/encode.h>
#include <webp/mux.h>

namespace pelmora {

namespace {
struct TEncoderFree {
    void operator()(WebPAnimEncoder* encoder) const { WebPAnimEncoderDelete(encoder); }
};
struct TPictureFree {
    void operator()(WebPPicture* picture) const { WebPPictureFree(picture); }
};

class TWebPFormat final : public TImageFormat {
public:
    std::string_view Name() const override { return "webp"; }
    std::vector<std::string_view> Extensions() const override { return {"webp"}; }
    unsigned Caps() const override { return kAnimation | kTransparency; }
    int MaxSide() const override { return WEBP_MAX_DIMENSION; }
    void WriteAnimation(const std::string& path, TFrameSource& frames, int loops) const override;
};

[[noreturn]] void CannotEncode(int width, int height, const char* why) {
    throw Error("Cannot encode a picture of " + std::to_string(width) + " x " +
                std::to_string(height) + " pixels as WebP: " + why);
}

void TWebPFormat::WriteAnimation(const std::string& path, TFrameSource& frames, int loops) const {
    // Checked before the encoder is set up, since an animation without frames has nothing to
    // assemble.
    if (frames.Count() == 0) throw Error("A WebP animation needs at least one frame");
    const int width = frames.Width();
    const int height = frames.Height();
    CheckPictureSize(*this, width, height);

    WebPAnimEncoderOptions options;
    // The init calls return false when the headers and the linked library disagree on their
    // interface version; the struct is then unusable.
    if (!WebPAnimEncoderOptionsInit(&options)) CannotEncode(width, height, "library mismatch");
    options.anim_params.loop_count = std::clamp(loops, 0, 0xFFFF); // a 16-bit field
    options.anim_params.bgcolor = 0;                               // transparent black
    std::unique_ptr<WebPAnimEncoder, TEncoderFree> encoder(
        WebPAnimEncoderNew(width, height, &options));
    if (!encoder) CannotEncode(width, height, "the encoder refused the size");

    WebPConfig config;
    if (!WebPConfigInit(&config)) CannotEncode(width, height, "library mismatch");
    config.lossless = 1;
    config.exact = 1; // keep the colours under transparent pixels as they are

    int timestamp = 0;
    // Each frame goes to the encoder as it comes; only its encoded form stays.
    for (std::size_t f = 0; f < frames.Count(); ++f) {
        const TAnimationFrame frame = frames.Frame(f);
        // The encoder was created for one canvas size, and the copy loop below reads width x
        // height pixels from each source picture.
        if (frame.Picture.Pixels.Width() != width || frame.Picture.Pixels.Height() != height)
            throw Error("The frames of an animation must all be of one size");
        WebPPicture picture;
        if (!WebPPictureInit(&picture)) CannotEncode(width, height, "library mismatch");
        picture.use_argb = 1;
        picture.width = width;
        picture.height = height;
        if (!WebPPictureAlloc(&picture)) throw std::bad_alloc();
        // Frees the pixel memory that WebPPictureAlloc made, not the struct, which lives on the
        // stack. Being declared after it, the owner is destroyed first, at the end of each turn or
        // on a throw.
        std::unique_ptr<WebPPicture, TPictureFree> owned(&picture);
        const TPicture& source = frame.Picture;
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* p = source.Pixels.Row(y);
            // The stride counts 32-bit pixels, not bytes, and can exceed the width.
            std::uint32_t* out = picture.argb + static_cast<std::size_t>(y) * picture.argb_stride;
            for (int x = 0; x < width; ++x, p += 3) {
                const std::uint32_t alpha =
                    source.Coverage.empty()
                        ? 255u
                        : source.Coverage[static_cast<std::size_t>(y) * width + x];
                // Packs blue, green, red bytes into alpha, red, green, blue from the top bits
                // down: 0x10, 0x20, 0x30 with no coverage gives 0xFF302010.
                out[x] = alpha << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
            }
        }
        // The encoder takes the time at which a frame starts, not how long it lasts. Delays of 100
        // and 50 give starts of 0 and 100, and an end time of 150.
        if (!WebPAnimEncoderAdd(encoder.get(), &picture, timestamp, &config))
            CannotEncode(width, height, WebPAnimEncoderGetError(encoder.get()));
        timestamp += std::clamp(frame.DelayMs, 0, 0xFFFFFF); // a 24-bit field
    }
    // The end time gives the last frame its delay.
    if (!WebPAnimEncoderAdd(encoder.get(), nullptr, timestamp, nullptr))
        CannotEncode(width, height, WebPAnimEncoderGetError(encoder.get()));
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAssemble(encoder.get(), &data))
        CannotEncode(width, height, WebPAnimEncoderGetError(encoder.get()));
    // The assembled bytes belong to the caller and must go back through WebPFree; the owner does
    // so even when writing the file throws.
    std::unique_ptr<const std::uint8_t, void (*)(const std::uint8_t*)> bytes(
        data.bytes, [](const std::uint8_t* b) { WebPFree(const_cast<std::uint8_t*>(b)); });

    TFileSink file(path, path);
    file.Write(data.bytes, data.size);
    file.Close();
}
} // namespace

const TImageFormat& WebPFormat() {
    static const TWebPFormat format;
    return format;
}

} // namespace pelmora
