/*
 * Streams rows through libpng into either a TFileSink or a caller's vector. A TPngWriter writes
 * the header when constructed, takes exactly Height rows and is ended by Finish; WritePng,
 * EncodePng and the row writer from BeginRows all drive that class. Output comes back through
 * OnWrite, and a failure jumps from the error callback to Guarded, which returns false so that
 * Fail can throw.
 */
#include "codec/Png.h"

#include "codec/FileSink.h"
#include "core/base/Error.h"

#include <optional>
#include <png.h>

namespace pelmora {

// libpng reports errors by longjmp to the writer's jump buffer; every call into it is made
// through Guarded, whose frame holds nothing that needs destroying, and the error becomes an
// Error once back in plain C++.
struct TPngWriter::TState {
    int Width = 0;
    int Height = 0;
    bool Alpha = false;
    int RowsWritten = 0;
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    std::optional<TFileSink> File;
    std::vector<std::uint8_t>* Memory = nullptr;
    std::vector<std::uint8_t> Interleaved; // one BGRA row
    bool WriteFailed = false;

    // Either pointer may still be null when Begin throws halfway, which libpng accepts. This runs
    // even when the TPngWriter constructor fails, because its member F is complete by then.
    ~TState() { png_destroy_write_struct(&Png, &Info); }

    [[noreturn]] void Fail() const {
        if (WriteFailed) throw Error(msg::StreamWriteError);
        throw Error("Cannot encode a picture of " + std::to_string(Width) + " x " +
                    std::to_string(Height) + " pixels as PNG");
    }
};

namespace {
using TState = TPngWriter::TState;

// libpng requires that an error handler does not return. The message is dropped, as Fail composes
// its own.
void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Having a handler of its own keeps libpng from printing warnings to stderr.
void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, std::size_t length) {
    auto* s = static_cast<TState*>(png_get_io_ptr(png));
    bool ok = true;
    // The constructor taking a path sets File and the other sets Memory, so exactly one
    // destination exists.
    if (s->File) {
        ok = s->File->Write(data, length);
    } else {
        // The caller's vector may not grow (out of memory): that fails the write, not the C
        // library's stack.
        try {
            s->Memory->insert(s->Memory->end(), data, data + length);
        } catch (...) {
            ok = false;
        }
    }
    if (!ok) {
        // The flag is set first because png_error does not return; Fail reads it to tell a write
        // error from an encoding error. The jump starts outside the catch block, with no local
        // object left to destroy.
        s->WriteFailed = true;
        png_error(png, "write");
    }
}

void OnFlush(png_structp) {}

// A jump buffer is valid only while the function that called setjmp is active, so each guarded
// call sets it afresh. An error inside the call lands back at setjmp with a nonzero value and
// gives false.
template <typename TCall> bool Guarded(png_structp png, TCall&& call) {
    if (setjmp(png_jmpbuf(png))) return false;
    call();
    return true;
}

void Begin(TState& s) {
    // libpng keeps the address of the state for its callbacks, so the state lives on the heap
    // behind F and does not move.
    s.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, OnError, OnWarning);
    if (s.Png) s.Info = png_create_info_struct(s.Png);
    if (!s.Png || !s.Info) throw Error("Cannot encode a picture as PNG: out of memory");
    // The output function must be in place before png_write_info, which already writes the
    // signature and header through it.
    png_set_write_fn(s.Png, &s, OnWrite, OnFlush);
    const bool ok = Guarded(s.Png, [&] {
        png_set_IHDR(s.Png, s.Info, static_cast<png_uint_32>(s.Width),
                     static_cast<png_uint_32>(s.Height), 8,
                     s.Alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(s.Png, 6);
        png_set_filter(s.Png, 0, PNG_FILTER_NONE);
        png_write_info(s.Png, s.Info);
        // Bitmap rows are blue first and PNG stores red first. This makes libpng swap the two
        // while writing, so callers need not convert.
        png_set_bgr(s.Png);
    });
    if (!ok) s.Fail();
    // Only now is the width known to be one libpng takes.
    if (s.Alpha) s.Interleaved.resize(static_cast<std::size_t>(s.Width) * 4);
}
} // namespace

TPngWriter::TPngWriter(const std::string& path, int width, int height, bool alpha,
                       const TFileSet& keep)
    : F(std::make_unique<TState>()) {
    F->Width = width;
    F->Height = height;
    F->Alpha = alpha;
    F->File.emplace(path, path, keep);
    Begin(*F);
}

TPngWriter::TPngWriter(std::vector<std::uint8_t>& out, int width, int height, bool alpha)
    : F(std::make_unique<TState>()) {
    F->Width = width;
    F->Height = height;
    F->Alpha = alpha;
    F->Memory = &out;
    Begin(*F);
}

TPngWriter::~TPngWriter() = default;

void TPngWriter::WriteRow(const std::uint8_t* bgr, const std::uint8_t* alpha) {
    TState& s = *F;
    // A surplus row is refused before it reaches libpng.
    if (s.RowsWritten >= s.Height) s.Fail();
    const std::uint8_t* row = bgr;
    // With alpha, colour and coverage are woven into one row: blue 10, green 20, red 30 without a
    // coverage pointer become 10, 20, 30, 255. Without alpha the caller's row goes to libpng
    // directly and the alpha argument is ignored.
    if (s.Alpha) {
        std::uint8_t* out = s.Interleaved.data();
        for (int x = 0; x < s.Width; ++x, bgr += 3, out += 4) {
            out[0] = bgr[0];
            out[1] = bgr[1];
            out[2] = bgr[2];
            out[3] = alpha ? alpha[x] : 255;
        }
        row = s.Interleaved.data();
    }
    if (!Guarded(s.Png, [&] { png_write_row(s.Png, row); })) s.Fail();
    // Counted only after success, so a picture with a failed row cannot pass the check in Finish.
    ++s.RowsWritten;
}

void TPngWriter::Finish() {
    TState& s = *F;
    if (s.RowsWritten != s.Height)
        throw Error("PNG picture ended after " + std::to_string(s.RowsWritten) + " of " +
                    std::to_string(s.Height) + " rows");
    // The closing chunk must be written before the file is put in place. A picture in memory needs
    // no further step.
    if (!Guarded(s.Png, [&] { png_write_end(s.Png, nullptr); })) s.Fail();
    if (s.File) s.File->Close();
}

namespace {
void WriteRows(TPngWriter& writer, const TBitmap24& picture, std::span<const std::uint8_t> alpha) {
    const auto width = static_cast<std::size_t>(picture.Width());
    // Coverage has no row padding, so row y starts at y * width: with a width of 5, row 2 starts
    // at byte 10.
    for (int y = 0; y < picture.Height(); ++y)
        writer.WriteRow(picture.Row(y), alpha.empty()
                                            ? nullptr
                                            : alpha.data() + static_cast<std::size_t>(y) * width);
    writer.Finish();
}

class TPngFormat final : public TImageFormat {
public:
    std::string_view Name() const override { return "png"; }
    std::vector<std::string_view> Extensions() const override { return {"png"}; }
    unsigned Caps() const override { return kOnePicture | kSequence | kTransparency | kRows; }
    void WritePicture(const std::string& path, const TPicture& picture) const override {
        WritePng(path, picture.Pixels, picture.Coverage);
    }
    std::unique_ptr<TRowWriter> BeginRows(const std::string& path, int width, int height,
                                          bool alpha, const TFileSet& keep) const override {
        // Adapts TPngWriter to the row interface. Destroying it without Finish also destroys the
        // sink unclosed, which leaves the target untouched.
        class TRows final : public TRowWriter {
        public:
            TRows(const std::string& path, int width, int height, bool alpha, const TFileSet& keep)
                : FPng(path, width, height, alpha, keep) {}
            void WriteRow(const std::uint8_t* bgr, const std::uint8_t* alpha) override {
                FPng.WriteRow(bgr, alpha);
            }
            void Finish() override { FPng.Finish(); }

        private:
            TPngWriter FPng;
        };
        return std::make_unique<TRows>(path, width, height, alpha, keep);
    }
};
} // namespace

std::vector<std::uint8_t> EncodePng(const TBitmap24& picture, std::span<const std::uint8_t> alpha) {
    std::vector<std::uint8_t> bytes;
    // The writer appends to this vector through its address. Empty coverage selects three channels
    // instead of four.
    TPngWriter writer(bytes, picture.Width(), picture.Height(), !alpha.empty());
    WriteRows(writer, picture, alpha);
    return bytes;
}

void WritePng(const std::string& path, const TBitmap24& picture,
              std::span<const std::uint8_t> alpha, const TFileSet& keep) {
    TPngWriter writer(path, picture.Width(), picture.Height(), !alpha.empty(), keep);
    WriteRows(writer, picture, alpha);
}

const TImageFormat& PngFormat() {
    static const TPngFormat format;
    return format;
}

} // namespace pelmora
