/*
 * Draws the frames of one action and direction into memory and trims them to the figure.
 * ComposeAnimation fills two parallel lists, pixels and coverage, which share one index and one
 * picture size. Bounds are measured on the coverage, not the colours, so a figure in the
 * background's colour still counts. For a trim, FigureBounds feeds TrimBounds, whose result
 * CropFrames applies to both lists.
 */
#include "compose/Animation.h"

#include "compose/Zoom.h"

#include <algorithm>
#include <cstring>

namespace pelmora {

// A positive Side wins over the scale; zero or less falls back to the scale's own size.
int TAnimationLook::ShownSide() const {
    return Side > 0 ? Side : kCanvasSize * ScaleFactor(Scale);
}

TAnimationFrames ComposeAnimation(const TViewSource& source, int action, int direction,
                                  const TAnimationLook& look,
                                  const std::function<void()>& beforeFrame) {
    const std::int32_t count = ActionFrameCount(source, action, direction);
    TAnimationFrames frames;
    frames.Pixels.reserve(static_cast<std::size_t>(count));
    frames.Coverage.reserve(static_cast<std::size_t>(count));
    TBitmap24 canvas;
    TCoverage canvasCoverage;
    TMemoryStream entry;
    for (std::int32_t n = 0; n < count; ++n) {
        // Runs ahead of any drawing, so a throw here drops the frames made so far and returns
        // nothing.
        if (beforeFrame) beforeFrame();
        TViewState view;
        view.Action = action;
        view.Direction = direction;
        view.Scale = look.Scale;
        view.Background = look.Background;
        view.Frame = n;
        // RenderView's steps, with one canvas and entry buffer for all frames.
        ComposeCanvas(canvas, &canvasCoverage, entry, source, view);
        TBitmap24& picture = frames.Pixels.emplace_back(look.Width, look.Height);
        TCoverage& coverage = frames.Coverage.emplace_back(look.Width, look.Height);
        EnlargeToSide(canvas, look.ShownSide(), look.Background, picture);
        // Enlarged to the same side as the pixels, so that a coverage byte and its pixel keep the
        // same place.
        EnlargeToSide(canvasCoverage, look.ShownSide(), coverage);
    }
    return frames;
}

TBounds CoverageBounds(const TCoverage& coverage) {
    // Starts inside out, so the first drawn row sets all four edges; if no row is drawn it stays
    // empty.
    TBounds bounds{INT32_MAX, INT32_MAX, 0, 0};
    for (int y = 0; y < coverage.Height(); ++y) {
        const std::uint8_t* row = coverage.Row(y);
        const std::uint8_t* end = row + coverage.Width();
        const std::uint8_t* first = std::find_if(row, end, [](std::uint8_t c) { return c; });
        if (first == end) continue;
        // Searches from the right end. The row has a drawn pixel by now, so this finds one, and
        // base() points just past it: drawn columns 3 and 6 give Left 3 and Right 7.
        const auto last =
            std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(row),
                         [](std::uint8_t c) { return c; });
        bounds.Left = std::min(bounds.Left, static_cast<int>(first - row));
        bounds.Right = std::max(bounds.Right, static_cast<int>(last.base() - row));
        bounds.Top = std::min(bounds.Top, y);
        bounds.Bottom = std::max(bounds.Bottom, y + 1);
    }
    // Turns the inside-out start value into plain zeros.
    return bounds.Empty() ? TBounds{} : bounds;
}

TBounds UnionBounds(const TBounds& a, const TBounds& b) {
    // An empty rectangle of zeros would otherwise pull Left and Top to 0.
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

TBounds FigureBounds(const TAnimationFrames& frames) {
    TBounds bounds;
    for (const TCoverage& coverage : frames.Coverage)
        bounds = UnionBounds(bounds, CoverageBounds(coverage));
    return bounds;
}

TBounds TrimBounds(const TBounds& figure, int margin, int width, int height) {
    if (figure.Empty()) return {0, 0, width, height};
    // A negative margin counts as 0, so trimming never cuts into the figure. Left 3 and Right 50
    // with margin 5 in a picture 52 wide become 0 and 52.
    margin = std::max(margin, 0);
    return {std::max(figure.Left - margin, 0), std::max(figure.Top - margin, 0),
            std::min(figure.Right + margin, width), std::min(figure.Bottom + margin, height)};
}

// The bounds are not checked here: the copies read straight from the rows, so a rectangle reaching
// outside would read past them. Offsets are three bytes per pixel in the pixels and one in the
// coverage.
void CropFrames(TAnimationFrames& frames, const TBounds& bounds) {
    for (std::size_t f = 0; f < frames.Count(); ++f) {
        TBitmap24 pixels(bounds.Width(), bounds.Height());
        TCoverage coverage(bounds.Width(), bounds.Height());
        for (int y = 0; y < bounds.Height(); ++y) {
            std::memcpy(pixels.Row(y), frames.Pixels[f].Row(bounds.Top + y) + 3 * bounds.Left,
                        static_cast<std::size_t>(bounds.Width()) * 3);
            std::memcpy(coverage.Row(y), frames.Coverage[f].Row(bounds.Top + y) + bounds.Left,
                        static_cast<std::size_t>(bounds.Width()));
        }
        frames.Pixels[f] = std::move(pixels);
        frames.Coverage[f] = std::move(coverage);
    }
}

} // namespace pelmora
