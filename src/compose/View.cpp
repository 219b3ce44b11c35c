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

TDirection DirectionOf(int directionIndex) {
    if (directionIndex > 4) return {8 - directionIndex, true};
    return {directionIndex, false};
}

int ScaleFactor(int scaleIndex) {
    if (scaleIndex == 1) return 2;
    if (scaleIndex == 2) return 4;
    return 1;
}

namespace {
void DrawLayer(TBitmap24& canvas, TMemoryStream& entry, const TResource& anims, std::int64_t n,
               bool mirror, TColor tint, std::int32_t frameCounter) {
    if (n < 0 || n >= anims.Count()) return;
    // Emptied first: an entry that cannot be read (absent, or longer than the data file)
    // then leaves nothing behind to be drawn in its place.
    entry.SetSize(0);
    ReadEntry(entry, anims, static_cast<std::int32_t>(n));
    std::int32_t count = 0;
    if (!ReadFrameCount(entry, count)) return;
    const auto frames = static_cast<std::uint32_t>(count);
    if (frames == 0) throw Error(msg::DivisionByZero);
    const auto frame = static_cast<std::uint32_t>(frameCounter) % frames;
    DrawAnimFrame(entry, canvas, kAnchorX, kAnchorY, mirror, tint,
                  static_cast<std::int32_t>(frame));
}
} // namespace

void ComposeCanvas(TBitmap24& canvas, TMemoryStream& entry, const TViewSource& source,
                   const TViewState& view) {
    canvas.SetSize(kCanvasSize, kCanvasSize);
    canvas.Fill(view.Background);
    const TDirection direction = DirectionOf(view.Direction);
    const auto& actions = source.Catalogue.Actions;
    if (view.Action < 0 || view.Action >= static_cast<int>(actions.size()))
        throw Error(msg::ListIndexOutOfBounds(view.Action));
    const TAnimationAction& action = actions[static_cast<std::size_t>(view.Action)];

    const auto& groups = source.Catalogue.Groups;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (g == 0 && action.MountOffset != -1)
            DrawLayer(canvas, entry, source.Anims,
                      std::int64_t{kMountBlock} + action.MountOffset + direction.Step,
                      direction.Mirror, 0, view.Frame);
        const TAnimation* shown =
            ShownAnimation(source.Catalogue, source.Selection, static_cast<int>(g));
        if (!shown) continue;
        DrawLayer(canvas, entry, source.Anims,
                  std::int64_t{shown->BaseIndex} + action.Offset + direction.Step, direction.Mirror,
                  groups[g].Color, view.Frame);
    }
}

namespace {
void FillSpan(std::uint8_t* row, int from, int to, TColor color) {
    for (std::uint8_t* p = row + 3 * from; p < row + 3 * to; p += 3) {
        p[0] = BlueOf(color);
        p[1] = GreenOf(color);
        p[2] = RedOf(color);
    }
}

// Writes canvas pixels enlarged `factor` times into out[0 .. count) pixels, starting
// `phase` pixels into the square of the first canvas pixel.
void EnlargeRow(const std::uint8_t* in, std::uint8_t* out, int count, int factor, int phase) {
    if (factor == 1) {
        std::memcpy(out, in, static_cast<std::size_t>(count) * 3);
        return;
    }
    // Each pixel is stored as four bytes whose last one the next pixel overwrites; the last
    // pixel of the span is stored byte by byte so nothing past the span is touched.
    std::uint8_t* const last = out + 3 * static_cast<std::ptrdiff_t>(count - 1);
    int repeat = factor - phase;
    while (out < last) {
        std::uint32_t pixel;
        std::memcpy(&pixel, in, 3);
        for (; repeat > 0 && out < last; --repeat, out += 3)
            std::memcpy(out, &pixel, 4);
        if (repeat == 0) {
            repeat = factor;
            in += 3;
        }
    }
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
}
} // namespace

void EnlargeCentred(const TBitmap24& canvas, int factor, TColor background, TBitmap24& picture) {
    const int W = picture.Width(), H = picture.Height();
    const int w = canvas.Width() * factor, h = canvas.Height() * factor;
    const int left = W / 2 - w / 2, top = H / 2 - h / 2;
    // The visible part of the enlargement, in picture columns and rows.
    const int x0 = std::max(left, 0), x1 = std::min(left + w, W);
    const int y0 = std::max(top, 0), y1 = std::min(top + h, H);
    if (x0 >= x1 || y0 >= y1) {
        picture.Fill(background);
        return;
    }
    const std::size_t span = static_cast<std::size_t>(x1 - x0) * 3;
    // One row of background, copied wherever the enlargement does not reach.
    std::vector<std::uint8_t> blank(static_cast<std::size_t>(W) * 3);
    FillSpan(blank.data(), 0, W, background);
    for (int y = 0; y < H; ++y) {
        std::uint8_t* row = picture.Row(y);
        if (y < y0 || y >= y1) {
            std::memcpy(row, blank.data(), blank.size());
            continue;
        }
        std::memcpy(row, blank.data(), static_cast<std::size_t>(x0) * 3);
        std::memcpy(row + 3 * x1, blank.data(), static_cast<std::size_t>(W - x1) * 3);
    }
    for (int y = y0; y < y1;) {
        const int sourceRow = (y - top) / factor;
        EnlargeRow(canvas.Row(sourceRow) + 3 * ((x0 - left) / factor), picture.Row(y) + 3 * x0,
                   x1 - x0, factor, (x0 - left) % factor);
        // The other rows of this canvas row's squares are the same bytes.
        const int last = std::min(top + (sourceRow + 1) * factor, y1);
        for (int copy = y + 1; copy < last; ++copy)
            std::memcpy(picture.Row(copy) + 3 * x0, picture.Row(y) + 3 * x0, span);
        y = last;
    }
}

void RenderView(TBitmap24& picture, const TViewSource& source, const TViewState& view) {
    TBitmap24 canvas;
    TMemoryStream entry;
    ComposeCanvas(canvas, entry, source, view);
    EnlargeCentred(canvas, ScaleFactor(view.Scale), view.Background, picture);
}

} // namespace pelmora
