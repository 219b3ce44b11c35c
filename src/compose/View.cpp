/*
 * Draws a character on a small square canvas layer by layer, then enlarges that canvas into a
 * picture of the caller's size. RenderView runs the whole path: ComposeCanvas clears the canvas
 * and takes the layers from ForEachLayer, lowest first, DrawLayer reads and paints one animation
 * entry, and EnlargeCentred scales the result. ShownLayer decides which entries and colour a group
 * gets. The layers share one entry buffer, so nothing read from it outlasts its layer. Coverage,
 * when asked for, goes through the same steps as the pixels and stays aligned with them.
 */
#include "compose/View.h"

#include "core/base/Error.h"
#include "core/data/AnimFrame.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pelmora {

const char* const kDirectionNames[8] = {"Down", "Down-Left", "Left",  "Up-Left",
                                        "Up",   "Up-Right",  "Right", "Down-Right"};
const char* const kScaleNames[3] = {"x1", "x2", "x4"};

// Indexes 5, 6 and 7 fold back onto steps 3, 2 and 1 with the mirror set, since 8 - 5 = 3; 0 to 4
// are steps already.
TDirection DirectionOf(int directionIndex) {
    if (directionIndex > 4) return {8 - directionIndex, true};
    return {directionIndex, false};
}

// Indexes other than 1 and 2 give 1, including the fit entry and -1, so a fit has to be turned
// into a fixed scale before it gets here.
int ScaleFactor(int scaleIndex) {
    if (scaleIndex == 1) return 2;
    if (scaleIndex == 2) return 4;
    return 1;
}

const TEntrySource& AnimationSource(const TEntrySource& anims, const TAnimationFiles* files,
                                    TAnimFile file) {
    if (file == TAnimFile::Anim) return anims;
    const TEntrySource* found = files ? files->Source(file) : nullptr;
    return found ? *found : NoEntries();
}

TShownLayer ShownLayer(const TViewSource& source, std::size_t group, const TAnimation& shown,
                       const TAnimation* body) {
    const TLayerColor own = source.Catalogue.Groups[group].Color;
    // Starts as the animation's own line; the branches below replace only what a table changes, so
    // every early return is a complete answer.
    TShownLayer drawn{&AnimationSource(source.Anims, source.Files, shown.File),
                      std::int64_t{shown.BaseIndex}, own};
    const TAnimationFiles* files = source.Files;
    if (!files) return drawn;
    if (group == 0) {
        if (const auto* substitute = files->BodyDef().Find(shown.Extra)) {
            const TBodyBlock itself = files->Locate(shown.Extra);
            // A packed animation starts at its number times kPackedBlock, so another start means a
            // substitute is drawn; for the other files both the file and the first entry have to
            // match the body's own. The product is taken in 64 bits so that a large number cannot
            // overflow.
            const bool drawnAsAnother =
                shown.File == TAnimFile::Packed
                    ? shown.BaseIndex != std::int64_t{shown.Extra} * kPackedBlock
                    : !(shown.File == itself.File && shown.BaseIndex == itself.First);
            if (drawnAsAnother && own.IsNone()) drawn.Color = TLayerColor::Hued(substitute->Hue);
        }
        return drawn;
    }
    // The conversion is keyed by the body and the worn item together, so without a body there is
    // nothing to look up.
    if (!body) return drawn;
    const auto conversion = files->EquipConv().Find(body->Extra, shown.Extra);
    if (!conversion) return drawn;
    // A negative animation leaves the entries as they were, yet the hue below can still apply.
    if (conversion->Animation >= 0) {
        const TBodyBlock block = files->Locate(conversion->Animation);
        drawn.Source = &AnimationSource(source.Anims, files, block.File);
        drawn.Base = block.First;
    }
    if (own.IsNone()) drawn.Color = TLayerColor::Hued(conversion->Hue);
    return drawn;
}

namespace {
int DrawLayer(TBitmap24& canvas, TCoverage* coverage, TMemoryStream& entry,
              const TViewSource& source, const TEntrySource& anims, std::int64_t n, bool mirror,
              const TLayerColor& color, std::int32_t frameCounter, int drop) {
    anims.ReadForFrame(n, static_cast<std::uint32_t>(frameCounter), entry);
    std::int32_t count = 0;
    if (!ReadFrameCount(entry, count)) return 0;
    const auto frames = static_cast<std::uint32_t>(count);
    // Has to come before the remainder below, which would divide by zero.
    if (frames == 0) throw Error(msg::DivisionByZero);
    // Wraps the counter so a short layer repeats inside a longer action: counter 12 with 5 frames
    // gives frame 2. Taking it unsigned keeps a negative counter from giving a negative remainder:
    // -1 with 10 frames is 4294967295 % 10 = 5.
    const auto frame = static_cast<std::int32_t>(static_cast<std::uint32_t>(frameCounter) % frames);
    if (!FrameHeaderAt(entry, frame)) return 0;
    TColorTable table;
    const int alerts = BuildColorTable(entry.Data(), color, table, source.Hues);
    DrawFrame(entry, canvas, coverage, kAnchorX, kAnchorY + drop, mirror, table, frame);
    return alerts;
}
} // namespace

const TAnimationAction& ActionAt(const TCatalogue& catalogue, int index) {
    if (index < 0 || index >= static_cast<int>(catalogue.Actions.size()))
        throw Error(msg::ListIndexOutOfBounds(index));
    return catalogue.Actions[static_cast<std::size_t>(index)];
}

int ComposeCanvas(TBitmap24& canvas, TMemoryStream& entry, const TViewSource& source,
                  const TViewState& view) {
    return ComposeCanvas(canvas, nullptr, entry, source, view);
}

int ComposeCanvas(TBitmap24& canvas, TCoverage* coverage, TMemoryStream& entry,
                  const TViewSource& source, const TViewState& view) {
    // A canvas of the right size is only filled again: a series composes into the same one.
    if (canvas.Width() != kCanvasSize || canvas.Height() != kCanvasSize)
        canvas.SetSize(kCanvasSize, kCanvasSize);
    // The canvas is filled before the action is looked up, so a failing action index leaves an
    // empty canvas rather than the previous picture.
    canvas.Fill(view.Background);
    if (coverage && coverage->Width() == kCanvasSize && coverage->Height() == kCanvasSize)
        coverage->Clear();
    else if (coverage)
        coverage->SetSize(kCanvasSize, kCanvasSize);
    const TDirection direction = DirectionOf(view.Direction);
    const TAnimationAction& action = ActionAt(source.Catalogue, view.Action);
    int alerts = 0;
    // The direction goes in unfolded, because the layer order is chosen by it; ForEachLayer works
    // out the step itself, and the mirror matters only when drawing.
    ForEachLayer(
        source, action, view.Direction,
        [&](const TEntrySource& anims, std::int64_t n, const TLayerColor& color, int drop) {
            alerts += DrawLayer(canvas, coverage, entry, source, anims, n, direction.Mirror, color,
                                view.Frame, drop);
        });
    return alerts;
}

std::int32_t ActionFrameCount(const TViewSource& source, int action, int direction) {
    TMemoryStream entry;
    std::int32_t frames = 0;
    // This callback takes no drop, which ForEachLayer detects at compile time. Layers of 10 and 7
    // frames give 10, and DrawLayer wraps the shorter one.
    ForEachLayer(source, ActionAt(source.Catalogue, action), direction,
                 [&](const TEntrySource& anims, std::int64_t n, const TLayerColor&) {
                     if (const auto counts = anims.Frames(n, entry))
                         frames = std::max(frames, counts->Usable);
                 });
    return std::max(frames, 1);
}

namespace {
void FillSpan(std::uint8_t* row, int from, int to, TColor color) {
    for (std::uint8_t* p = row + 3 * from; p < row + 3 * to; p += 3) {
        p[0] = BlueOf(color);
        p[1] = GreenOf(color);
        p[2] = RedOf(color);
    }
}

// Reads canvas pixel i of a row of `count` as 0x00RRGGBB; the row's last pixel is read as 3
// bytes so nothing is read past the canvas.
inline std::uint32_t CanvasPixel(const std::uint8_t* row, int i, int count) {
    std::uint32_t pixel = 0;
    if (i + 1 < count)
        std::memcpy(&pixel, row + 3 * i, 4);
    else
        std::memcpy(&pixel, row + 3 * i, 3);
    // The 4-byte read also takes in the next pixel's first byte, which is masked off. PutTwice
    // needs the top byte clear, or it would spill into the neighbouring pixel.
    return pixel & 0xFFFFFF;
}

// Stores the 12 bytes a a b b (each pixel 3 bytes) as one 8-byte and one 4-byte store.
inline void PutTwice(std::uint8_t* out, std::uint32_t a, std::uint32_t b) {
    // With a = 0x112233 and b = 0x445566 the first store puts down 33 22 11 33 22 11 66 55 and the
    // second 44 66 55 44: a twice, then b twice. This holds where the lowest byte is stored first.
    const std::uint64_t low =
        std::uint64_t{a} | std::uint64_t{a} << 24 | std::uint64_t{b & 0xFFFF} << 48;
    const std::uint32_t high = (b >> 16) | (b << 8);
    std::memcpy(out, &low, 8);
    std::memcpy(out + 8, &high, 4);
}

// Writes a whole canvas row of `count` pixels enlarged F times into out[0 .. 3 * F * count).
template <int F> void EnlargeRow(const std::uint8_t* in, int count, std::uint8_t* out) {
    if constexpr (F == 1) {
        std::memcpy(out, in, static_cast<std::size_t>(count) * 3);
    } else if constexpr (F == 2) {
        int i = 0;
        for (; i + 1 < count; i += 2, out += 12)
            PutTwice(out, CanvasPixel(in, i, count), CanvasPixel(in, i + 1, count));
        if (i < count) { // an odd last pixel
            const std::uint32_t p = CanvasPixel(in, i, count);
            const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(p),
                                           static_cast<std::uint8_t>(p >> 8),
                                           static_cast<std::uint8_t>(p >> 16)};
            std::memcpy(out, bytes, 3);
            std::memcpy(out + 3, bytes, 3);
        }
    } else {
        static_assert(F == 4);
        for (int i = 0; i < count; ++i, out += 12) {
            const std::uint32_t p = CanvasPixel(in, i, count);
            PutTwice(out, p, p);
        }
    }
}

// Picks the compiled version for a factor known only at run time. Anything but 2 and 4 is copied
// at single size, while the callers work out widths from the same factor, so it has to be 1, 2 or
// 4.
void EnlargeRow(int factor, const std::uint8_t* in, int count, std::uint8_t* out) {
    switch (factor) {
    case 2:
        return EnlargeRow<2>(in, count, out);
    case 4:
        return EnlargeRow<4>(in, count, out);
    default:
        return EnlargeRow<1>(in, count, out);
    }
}
} // namespace

namespace {
// Writes the visible part of the canvas enlarged by `factor` and centred into rows y0 .. y1 - 1
// and columns x0 .. x1 - 1 of the picture, the enlargement's place starting at left, top.
void EnlargeSquare(const TBitmap24& canvas, int factor, TBitmap24& picture, int left, int top,
                   int x0, int x1, int y0, int y1) {
    const int w = canvas.Width() * factor;
    const std::size_t span = static_cast<std::size_t>(x1 - x0) * 3;
    // A canvas row seen whole is enlarged straight into the first picture row of its squares;
    // one cut by the picture's sides goes through `wide` first. The other rows of its squares
    // are copies of that row.
    const bool cut = x0 != left || x1 != left + w;
    std::vector<std::uint8_t> wide(cut ? static_cast<std::size_t>(w) * 3 : 0);
    for (int y = y0; y < y1;) {
        // The caller has cut y0 to at least `top`, so the difference is never negative: top -64
        // and factor 2 make picture row 0 show canvas row 32.
        const int sourceRow = (y - top) / factor;
        const std::uint8_t* first = picture.Row(y) + 3 * x0;
        if (cut) {
            EnlargeRow(factor, canvas.Row(sourceRow), canvas.Width(), wide.data());
            first = wide.data() + 3 * (x0 - left);
        } else {
            EnlargeRow(factor, canvas.Row(sourceRow), canvas.Width(), picture.Row(y) + 3 * x0);
            // This row is finished and `first` points into it, so the copying starts one row
            // further down; otherwise the row would be copied onto itself.
            ++y;
        }
        const int last = std::min(top + (sourceRow + 1) * factor, y1);
        for (; y < last; ++y)
            std::memcpy(picture.Row(y) + 3 * x0, first, span);
    }
}
} // namespace

void EnlargeCentred(const TBitmap24& canvas, int factor, TColor background, TBitmap24& picture) {
    const int W = picture.Width(), H = picture.Height();
    const int w = canvas.Width() * factor, h = canvas.Height() * factor;
    const int left = CentredStart(W, w), top = CentredStart(H, h);
    // The visible part of the enlargement, in picture columns and rows.
    const int x0 = std::max(left, 0), x1 = std::min(left + w, W);
    const int y0 = std::max(top, 0), y1 = std::min(top + h, H);
    if (x0 >= x1 || y0 >= y1) {
        picture.Fill(background);
        return;
    }
    // One row of background, copied wherever the enlargement does not reach.
    std::vector<std::uint8_t> blank(static_cast<std::size_t>(W) * 3);
    FillSpan(blank.data(), 0, W, background);
    for (int y = 0; y < H; ++y) {
        std::uint8_t* row = picture.Row(y);
        if (y < y0 || y >= y1) {
            std::memcpy(row, blank.data(), blank.size());
            continue;
        }
        // Only the margins left and right are written here; EnlargeSquare fills the middle, so no
        // pixel is written twice.
        std::memcpy(row, blank.data(), static_cast<std::size_t>(x0) * 3);
        std::memcpy(row + 3 * x1, blank.data(), static_cast<std::size_t>(W - x1) * 3);
    }
    EnlargeSquare(canvas, factor, picture, left, top, x0, x1, y0, y1);
}

void EnlargeCentredOver(const TBitmap24& canvas, int factor, TBitmap24& picture) {
    const int W = picture.Width(), H = picture.Height();
    const int w = canvas.Width() * factor, h = canvas.Height() * factor;
    // The same rounding as CentredStart, so the square lands exactly on the one EnlargeCentred
    // drew before.
    const int left = W / 2 - w / 2, top = H / 2 - h / 2;
    const int x0 = std::max(left, 0), x1 = std::min(left + w, W);
    const int y0 = std::max(top, 0), y1 = std::min(top + h, H);
    if (x0 < x1 && y0 < y1) EnlargeSquare(canvas, factor, picture, left, top, x0, x1, y0, y1);
}

void EnlargeCentred(const TCoverage& canvas, int factor, TCoverage& picture) {
    const int W = picture.Width(), H = picture.Height();
    const int w = canvas.Width() * factor, h = canvas.Height() * factor;
    const int left = CentredStart(W, w), top = CentredStart(H, h);
    // Cleared before the early return, so a picture the enlargement misses still ends up undrawn.
    picture.Clear();
    const int x0 = std::max(left, 0), x1 = std::min(left + w, W);
    const int y0 = std::max(top, 0), y1 = std::min(top + h, H);
    if (x0 >= x1 || y0 >= y1) return;
    // As for the pixels: each canvas row enlarged once, its visible part copied to every
    // picture row of its squares.
    std::vector<std::uint8_t> wide(static_cast<std::size_t>(w));
    for (int y = y0; y < y1;) {
        const int sourceRow = (y - top) / factor;
        const std::uint8_t* in = canvas.Row(sourceRow);
        for (int x = 0; x < canvas.Width(); ++x)
            std::memset(wide.data() + static_cast<std::size_t>(x) * factor, in[x],
                        static_cast<std::size_t>(factor));
        const int last = std::min(top + (sourceRow + 1) * factor, y1);
        for (; y < last; ++y)
            std::memcpy(picture.Row(y) + x0, wide.data() + (x0 - left),
                        static_cast<std::size_t>(x1 - x0));
    }
}

int RenderView(TBitmap24& picture, const TViewSource& source, const TViewState& view) {
    return RenderView(picture, nullptr, source, view);
}

int RenderView(TBitmap24& picture, TCoverage* coverage, const TViewSource& source,
               const TViewState& view) {
    TBitmap24 canvas;
    TCoverage canvasCoverage;
    TMemoryStream entry;
    // Composed before the picture is touched, so a failure here leaves the picture and the
    // caller's coverage as they were.
    const int alerts =
        ComposeCanvas(canvas, coverage ? &canvasCoverage : nullptr, entry, source, view);
    EnlargeCentred(canvas, ScaleFactor(view.Scale), view.Background, picture);
    if (coverage) {
        // EnlargeCentred keeps the size it finds, so the coverage has to match the picture first
        // or its marks would land on other pixels.
        if (coverage->Width() != picture.Width() || coverage->Height() != picture.Height())
            coverage->SetSize(picture.Width(), picture.Height());
        EnlargeCentred(canvasCoverage, ScaleFactor(view.Scale), *coverage);
    }
    return alerts;
}

} // namespace pelmora
