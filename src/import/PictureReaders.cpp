/*
 * Decodes PNG, BMP, GIF and WebP bytes into RGBA pictures that keep only the rectangle around
 * their figure. A decoder checks the picture's size first, then hands its rows from top to bottom
 * to a TKeptRows, which stores the span of figure pixels in a row and charges it to the import's
 * budget. Take then joins the spans into one rectangle. An interlaced PNG and a GIF canvas have to
 * be complete before their rows are final, so they go through KeepFigure, which feeds the same
 * class from the finished picture. What a library reports as a failure is turned into an Error
 * naming the picture.
 */
#include "import/PictureReaders.h"

#include "core/base/ByteCursor.h"
#include "core/base/Error.h"

#include "import/FacingEncoder.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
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

// Each side is compared with maxPixels before the product is taken, so the multiplication only
// sees sides already known to be positive and bounded. The sides come in as 64-bit values so that
// a header's numbers are judged before they are narrowed to int.
void CheckSize(std::int64_t width, std::int64_t height, const std::string& name,
               std::int64_t maxPixels) {
    if (width <= 0 || height <= 0 || width > maxPixels || height > maxPixels ||
        width * height > maxPixels)
        throw Error(name + " is " + SizeText(width, height) + "; a frame may have 1 to " +
                    std::to_string(maxPixels));
}

// The pixels start as zeros, which is alpha 0 everywhere: a canvas begins fully transparent, and
// what no frame draws on stays so.
TRgbaPicture Allocated(std::int64_t width, std::int64_t height, const std::string& name,
                       std::int64_t maxPixels) {
    CheckSize(width, height, name, maxPixels);
    TRgbaPicture picture;
    picture.Width = static_cast<int>(width);
    picture.Height = static_cast<int>(height);
    picture.Rgba.assign(static_cast<std::size_t>(width * height) * 4, 0);
    return picture;
}

// Being noreturn, it lets callers go on after a failed check without a return of their own.
[[noreturn]] void Unreadable(const std::string& name, const char* kind, const std::string& why) {
    throw Error(name + " is not a readable " + kind + " picture (" + why + ")");
}

// A picture held whole while it is decoded is refused past kMaxWholePixels before anything is
// allocated for it.
void CheckWhole(std::int64_t width, std::int64_t height, const std::string& name,
                std::int64_t maxPixels, const char* what) {
    CheckSize(width, height, name, maxPixels);
    if (width * height > kMaxWholePixels)
        throw Error(name + " is " + SizeText(width, height) + "; " + what + " may have 1 to " +
                    std::to_string(kMaxWholePixels));
}

} // namespace

TKeptRows::TKeptRows(int width, int height, std::string name, const TKeeping& keeping)
    : FWidth(width), FHeight(height), FName(std::move(name)), FKeeping(keeping) {}

// Finds the span from the first to the last figure pixel and widens the picture's bounds by it. In
// a row of 10 pixels with figure pixels at 3 and 6, first is 3 and last is 6, so FLeft is at most
// 3, FRight at least 7, and 4 pixels (16 bytes) are stored, the gap between them included.
void TKeptRows::Row(int y, const std::uint8_t* rgba) {
    const TImportLook& look = FKeeping.Look;
    int first = 0;
    while (first < FWidth && !look.IsFigure(rgba + 4 * first))
        ++first;
    // A row without figure pixels leaves the bounds and the budget alone; Take shows it as
    // transparent if it lies between rows that have some.
    if (first == FWidth) return;
    int last = FWidth - 1;
    // This scan needs no lower bound, because the pixel at first is known to stop it.
    while (!look.IsFigure(rgba + 4 * last))
        --last;
    FLeft = std::min(FLeft, first);
    FRight = std::max(FRight, last + 1);
    // The top is set once and the bottom follows the latest row, which is right only while rows
    // arrive in rising y.
    if (FTop < 0) FTop = y;
    FBottom = y + 1;
    // A frame's figure that cannot be encoded is refused before more of it is kept.
    if (FKeeping.Frame && FRight - FLeft > kMaxFrameColumns)
        throw Error(FName + ": the figure is " + std::to_string(FRight - FLeft) +
                    " pixels wide; a frame holds at most " + std::to_string(kMaxFrameColumns));
    // Both end offsets count as rows, hence the + 1.
    if (FKeeping.Frame && FBottom - FTop > kMaxOffset - kMinOffset + 1)
        throw Error(FName + ": the figure is " + std::to_string(FBottom - FTop) +
                    " rows high; a run holds " + std::to_string(kMinOffset) + " to " +
                    std::to_string(kMaxOffset) + " from the centre");
    // The charge comes before the copy, so a picture over the budget is refused before the memory
    // for this span is taken.
    Charge(std::int64_t{last + 1 - first} * 4);
    TRow row{y, first, {}};
    row.Rgba.assign(rgba + 4 * first, rgba + 4 * (last + 1));
    FRows.push_back(std::move(row));
}

// Without a budget nothing is limited and FCharged stays 0. Otherwise the check precedes the
// subtraction, so the budget does not go below zero, and FCharged remembers what Take has to give
// back.
void TKeptRows::Charge(std::int64_t bytes) {
    if (!FKeeping.Budget) return;
    if (bytes > *FKeeping.Budget)
        throw Error(FName + ": the pictures of this import keep more than " +
                    std::to_string(kMaxKeptBytes) +
                    " bytes of figures, the most one import "
                    "keeps");
    *FKeeping.Budget -= bytes;
    FCharged += bytes;
}

// Copies the stored spans into one zero-filled rectangle, so pixels outside a row's span come out
// transparent. With a span of columns 3 to 6 in row 2 and one of 5 to 9 in row 4, the rectangle is
// 7 x 3 at (3, 2), and the second span starts at pixel (4 - 2) * 7 + (5 - 3) = 16, byte 64. The 36
// bytes charged for the spans are returned and 84 are charged instead.
TRgbaPicture TKeptRows::Take() {
    TRgbaPicture picture;
    picture.Width = FWidth;
    picture.Height = FHeight;
    // A picture with no figure is returned with these zeros, its full width and height still
    // telling the size of the original.
    picture.KeptWidth = picture.KeptHeight = 0;
    if (FTop < 0) return picture;
    picture.Left = FLeft;
    picture.Top = FTop;
    picture.KeptWidth = FRight - FLeft;
    picture.KeptHeight = FBottom - FTop;
    // The rows' spans were charged; the rectangle takes their place.
    if (FKeeping.Budget) *FKeeping.Budget += FCharged;
    // The count is cleared before the new charge so that FCharged then stands for the rectangle
    // alone.
    FCharged = 0;
    Charge(std::int64_t{picture.KeptWidth} * picture.KeptHeight * 4);
    picture.Rgba.assign(static_cast<std::size_t>(picture.KeptWidth) * picture.KeptHeight * 4, 0);
    for (const TRow& row : FRows)
        std::copy(row.Rgba.begin(), row.Rgba.end(),
                  picture.Rgba.begin() +
                      static_cast<std::ptrdiff_t>(
                          (static_cast<std::size_t>(row.Y - FTop) * picture.KeptWidth +
                           static_cast<std::size_t>(row.Left - FLeft)) *
                          4));
    FRows.clear();
    FRows.shrink_to_fit();
    return picture;
}

// Walks only the rows the given picture keeps, but builds each at full width, because Row expects
// column 0 to be the picture's left edge. The y passed on is the row's place in the whole picture,
// so the result's Top needs no correction.
TRgbaPicture KeepFigure(const TRgbaPicture& whole, const std::string& name,
                        const TKeeping& keeping) {
    TKeptRows rows(whole.Width, whole.Height, name, keeping);
    std::vector<std::uint8_t> line(static_cast<std::size_t>(whole.Width) * 4);
    for (int y = whole.Top; y < whole.Top + whole.KeptH(); ++y) {
        for (int x = 0; x < whole.Width; ++x)
            std::memcpy(line.data() + 4 * x, whole.At(x, y), 4);
        rows.Row(y, line.data());
    }
    return rows.Take();
}

namespace {
// Serves libpng both as its read source and as its error target. At never exceeds the size of
// Bytes, which PngRead's subtraction relies on.
struct TPngInput {
    std::span<const std::uint8_t> Bytes;
    std::size_t At = 0;
    std::string Message{};
};

// A request for more than is left ends in png_error, which does not return, so the copy below runs
// only with enough bytes.
void PngRead(png_structp png, png_bytep to, png_size_t count) {
    auto* input = static_cast<TPngInput*>(png_get_io_ptr(png));
    if (count > input->Bytes.size() - input->At) png_error(png, "the data ends early");
    std::memcpy(to, input->Bytes.data() + input->At, count);
    input->At += count;
}

// The message has to be stored before the jump, since the jump abandons libpng's frames. It is
// kept in the TPngInput owned by DecodePngPicture, which outlives the jump.
void PngFailed(png_structp png, png_const_charp message) {
    static_cast<TPngInput*>(png_get_error_ptr(png))->Message = message ? message : "";
    png_longjmp(png, 1);
}

// Warnings are dropped and decoding goes on; only errors end it.
void PngWarned(png_structp, png_const_charp) {}

// libpng jumps back into the function that set its jump on a failure, over every frame in
// between: each step below sets its own and holds nothing that needs freeing, so the rows kept
// live outside them. Each returns false where libpng gave up (its words in the input's
// Message).

// The header, and the transforms that make every row 8-bit RGBA.
bool ReadPngHeader(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height,
                   bool& interlaced, int& passes) {
    // A failure in any call below, the png_error at the end included, comes back here and makes
    // the function return false.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    // Palettes, low-bit greys and transparency chunks are expanded first, 16-bit samples are
    // scaled to 8, grey becomes RGB, and opaque alpha is added where a pixel has none. The
    // transforms must be set before png_read_update_info, which works out the row size that the
    // check after it compares.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{width} * 4) png_error(png, "no RGBA rows");
    return true;
}

// The jump point is set again for each row, because the previous one belonged to a call that has
// already returned.
bool ReadPngRow(png_structp png, std::uint8_t* row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_row(png, row, nullptr);
    return true;
}

// Reads the picture a row at a time into kept rows (a non-interlaced one) or whole (an
// interlaced one, up to kMaxWholePixels).
bool ReadPngPicture(png_structp png, png_infop info, const std::string& name,
                    std::int64_t maxPixels, const TKeeping& keeping, TRgbaPicture& out) {
    png_uint_32 width = 0, height = 0;
    bool interlaced = false;
    int passes = 1;
    if (!ReadPngHeader(png, info, width, height, interlaced, passes)) return false;
    if (interlaced)
        CheckWhole(width, height, name, maxPixels, "an interlaced picture");
    else
        CheckSize(width, height, name, maxPixels);
    // The size checks come before this narrowing and before the pixel buffers are allocated.
    const auto w = static_cast<int>(width), h = static_cast<int>(height);
    if (interlaced) {
        TRgbaPicture whole;
        whole.Width = w;
        whole.Height = h;
        whole.Rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
        // Each pass goes over all rows and fills in only its own pixels, so the same buffer has to
        // be passed every time. No row is final until the last pass, which is why the figure is
        // looked for only afterwards.
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < h; ++y)
                if (!ReadPngRow(png, whole.Rgba.data() + static_cast<std::size_t>(y) * w * 4))
                    return false;
        out = KeepFigure(whole, name, keeping);
        return true;
    }
    TKeptRows rows(w, h, name, keeping);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        if (!ReadPngRow(png, row.data())) return false;
        rows.Row(y, row.data());
    }
    out = rows.Take();
    return true;
}
} // namespace

TRgbaPicture DecodePngPicture(std::span<const std::uint8_t> bytes, const std::string& name,
                              std::int64_t maxPixels, const TKeeping& keeping) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        Unreadable(name, "PNG", "Not a PNG file");
    // The signature check above did not consume anything: At starts at 0, so libpng reads the
    // signature itself.
    TPngInput input{bytes};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, PngFailed, PngWarned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Handles each stage of a failed setup: with no info struct it passes null for it, and with no
    // read struct libpng has nothing to destroy.
    const auto free = [&] { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); };
    if (!info) {
        free();
        throw Error(msg::OutOfMemory);
    }
    png_set_read_fn(png, &input, PngRead);
    // A picture's size is the only limit; the chunks' own limits stay libpng's.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    TRgbaPicture picture;
    bool read = false;
    try {
        read = ReadPngPicture(png, info, name, maxPixels, keeping, picture);
    } catch (...) {
        // A size, figure or budget error thrown while reading passes through here, so the libpng
        // structs are released before it travels on.
        free();
        throw;
    }
    free();
    // The message is still there after the structs are freed, as it lives in the input and not in
    // libpng's memory.
    if (!read) Unreadable(name, "PNG", input.Message);
    return picture;
}

TRgbaPicture DecodeBmpPicture(std::span<const std::uint8_t> bytes, const std::string& name,
                              std::int64_t maxPixels, const TKeeping& keeping) {
    // File header (14 bytes): "BM", uint32 size, uint32 reserved, uint32 where the pixels
    // start. Info header (40 bytes or more): uint32 its size, int32 width, int32 height
    // (negative: top-down), uint16 planes, uint16 bits a pixel, uint32 compression, ...
    TByteCursor in(bytes);
    const std::uint8_t magic0 = in.U8(), magic1 = in.U8();
    // Skips the file size and the reserved field; neither is used.
    in.Skip(8);
    const std::uint32_t pixelsAt = in.U32();
    const std::uint32_t header = in.U32();
    const std::int64_t width = in.I32();
    const std::int64_t rawHeight = in.I32();
    in.Skip(2);
    const int bits = in.U16();
    const std::uint32_t compression = in.U32();
    in.Skip(20); // the rest of the 40-byte info header
    // The header fields are read without a check in between and judged together here, before any
    // of them is used.
    if (in.Failed() || magic0 != 'B' || magic1 != 'M') Unreadable(name, "BMP", "no BMP header");
    if (header < 40)
        Unreadable(name, "BMP", "an old header of " + std::to_string(header) + " bytes");
    if (bits != 24 && bits != 32)
        Unreadable(name, "BMP", std::to_string(bits) + " bits a pixel; 24 or 32 are read");
    if (!(compression == 0 || (compression == 3 && bits == 32)))
        Unreadable(name, "BMP", "compressed pixels");
    const bool topDown = rawHeight < 0;
    // The negation is done in 64 bits, so even the lowest int32 has a positive counterpart. A
    // height of 0 is refused by CheckSize.
    const std::int64_t height = topDown ? -rawHeight : rawHeight;
    CheckSize(width, height, name, maxPixels);
    // Rounds a row up to a multiple of 4 bytes: 5 pixels of 24 bits are 15 bytes, (15 + 3) / 4 * 4
    // = 16.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits / 8 + 3) / 4 * 4;
    in.Seek(pixelsAt);
    const std::uint8_t* pixels = in.Bytes(stride * static_cast<std::uint64_t>(height)).data();
    if (in.Failed()) Unreadable(name, "BMP", "the pixels end before the picture does");
    const int step = bits / 8;
    TKeptRows rows(static_cast<int>(width), static_cast<int>(height), name, keeping);
    std::vector<std::uint8_t> line(static_cast<std::size_t>(width) * 4);
    for (std::int64_t y = 0; y < height; ++y) {
        // A bottom-up file stores its last row first, so y = 0 reads file row height - 1. Either
        // way TKeptRows gets the rows from top to bottom, as it needs.
        const std::uint8_t* row =
            pixels + stride * static_cast<std::uint64_t>(topDown ? y : height - 1 - y);
        std::uint8_t* to = line.data();
        for (std::int64_t x = 0; x < width; ++x, row += step, to += 4) {
            // The file holds blue, green, red; the line wants red, green, blue.
            to[0] = row[2];
            to[1] = row[1];
            to[2] = row[0];
            to[3] = 255;
        }
        rows.Row(static_cast<int>(y), line.data());
    }
    return rows.Take();
}

namespace {
struct TGifInput {
    std::span<const std::uint8_t> Bytes;
    std::size_t At = 0;
};

// Near the end it delivers fewer bytes than asked for, 0 at the very end, and giflib takes the
// short count as a read error. A negative count is treated as 0.
int ReadGif(GifFileType* gif, GifByteType* to, int count) {
    auto* input = static_cast<TGifInput*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)),
                                                input->Bytes.size() - input->At);
    std::memcpy(to, input->Bytes.data() + input->At, n);
    input->At += n;
    return static_cast<int>(n);
}

// Closes the file when the unique_ptr goes, so the throws in DecodeGifFrames need no cleanup of
// their own.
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
                                          const std::string& name, std::int64_t maxPixels,
                                          const TKeeping& keeping) {
    TGifInput input{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, TGifCloser> gif(DGifOpen(&input, ReadGif, &error));
    if (!gif) Unreadable(name, "GIF", GifReason(error));
    const auto failed = [&] { Unreadable(name, "GIF", GifReason(gif->Error)); };
    CheckWhole(gif->SWidth, gif->SHeight, name, maxPixels, "an animation's canvas");
    TRgbaPicture canvas = Allocated(gif->SWidth, gif->SHeight, name, maxPixels);
    std::vector<TRgbaPicture> frames;
    // Holds the settings for the next image only. An extension fills it, the image uses it, and it
    // is reset after the image; without the reset a frame lacking its own block would inherit the
    // last one's transparency and disposal.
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
            // The remaining sub-blocks must be read through to the null block before giflib can
            // find the next record.
            while (block)
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) failed();
            continue;
        }
        // In a do-while, continue goes to the condition, so the terminating record ends the loop
        // from here.
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) failed();
        const GifImageDesc d = gif->Image;
        // A frame's own colour table takes precedence over the shared one.
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!map)
            Unreadable(name, "GIF",
                       "frame " + std::to_string(frames.size()) + " has no colour table");
        // A frame's size is independent of the canvas and may exceed it, so it gets its own limit
        // before the raster is allocated.
        if (std::int64_t{d.Width} * d.Height > std::min(maxPixels, kMaxWholePixels))
            Unreadable(name, "GIF",
                       "frame " + std::to_string(frames.size()) + " is " +
                           SizeText(d.Width, d.Height));
        std::vector<GifByteType> raster(static_cast<std::size_t>(d.Width) * d.Height);
        // Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every 4th
        // from 2, every 2nd from 1.
        static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
        // With 10 interlaced rows the passes deliver rows 0 and 8, then 4, then 2 and 6, then 1,
        // 3, 5, 7 and 9. Writing each line to its final place leaves the raster in normal order.
        for (int pass = 0; pass < (d.Interlace ? 4 : 1); ++pass)
            for (int y = d.Interlace ? kStart[pass] : 0; y < d.Height;
                 y += d.Interlace ? kStep[pass] : 1)
                if (DGifGetLine(gif.get(), raster.data() + static_cast<std::size_t>(y) * d.Width,
                                d.Width) == GIF_ERROR)
                    failed();
        // The copy has to be made before the frame is drawn; it is skipped for other disposals,
        // which do not need it.
        const TRgbaPicture before =
            control.DisposalMode == DISPOSE_PREVIOUS ? canvas : TRgbaPicture{};
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int cx = d.Left + x, cy = d.Top + y;
                // Only the right and bottom edges are tested, since GIF offsets are unsigned.
                if (cx >= canvas.Width || cy >= canvas.Height) continue;
                const int index = raster[static_cast<std::size_t>(y) * d.Width + x];
                // A skipped pixel keeps what earlier frames left on the canvas.
                // NO_TRANSPARENT_COLOR is negative and so matches no index.
                if (index == control.TransparentColor || index >= map->ColorCount) continue;
                std::uint8_t* p =
                    canvas.Rgba.data() + (static_cast<std::size_t>(cy) * canvas.Width + cx) * 4;
                p[0] = map->Colors[index].Red;
                p[1] = map->Colors[index].Green;
                p[2] = map->Colors[index].Blue;
                p[3] = 255;
            }
        frames.push_back(
            KeepFigure(canvas, name + " frame " + std::to_string(frames.size()), keeping));
        // Disposal follows KeepFigure, because it prepares the canvas for the next frame and must
        // not show in this one. The background is restored as transparent, not as a colour from
        // the table.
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
    } while (type != TERMINATE_RECORD_TYPE);
    if (frames.empty()) Unreadable(name, "GIF", "no frames");
    return frames;
}

std::vector<TRgbaPicture> DecodeWebPFrames(std::span<const std::uint8_t> bytes,
                                           const std::string& name, std::int64_t maxPixels,
                                           const TKeeping& keeping) {
    WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) Unreadable(name, "WebP", "library mismatch");
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    // The decoder allocates its canvas from the header: the size is checked before it exists.
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK)
        Unreadable(name, "WebP", "no WebP header");
    CheckWhole(features.width, features.height, name, maxPixels, "an animation's canvas");
    std::unique_ptr<WebPAnimDecoder, void (*)(WebPAnimDecoder*)> decoder(
        WebPAnimDecoderNew(&data, &options), WebPAnimDecoderDelete);
    WebPAnimInfo info;
    if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info))
        Unreadable(name, "WebP", "the decoder refused it");
    std::vector<TRgbaPicture> frames;
    // The decoder composes the frames itself and returns the full canvas each time. The buffer
    // remains its own and is reused by the next call, so the figure's rows are copied out within
    // the same turn.
    while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
        std::uint8_t* rgba = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder.get(), &rgba, &timestamp))
            Unreadable(name, "WebP", "frame " + std::to_string(frames.size()) + " is damaged");
        // The rows are walked by the decoder's canvas size, so that size is checked as well as the
        // one from the header.
        CheckWhole(info.canvas_width, info.canvas_height, name, maxPixels, "an animation's canvas");
        const auto width = static_cast<int>(info.canvas_width);
        TKeptRows rows(width, static_cast<int>(info.canvas_height),
                       name + " frame " + std::to_string(frames.size()), keeping);
        for (int y = 0; y < static_cast<int>(info.canvas_height); ++y)
            rows.Row(y, rgba + static_cast<std::size_t>(y) * width * 4);
        frames.push_back(rows.Take());
    }
    if (frames.empty()) Unreadable(name, "WebP", "no frames");
    return frames;
}

} // namespace pelmora
