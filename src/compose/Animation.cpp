#include "compose/Animation.h"

#include "compose/Palette.h"

#include <algorithm>
#include <cstring>

namespace pelmora {

namespace {
// The most colours a GIF frame holds beside its transparent entry.
constexpr int kGifColours = 255;

std::size_t ExtensionAt(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path.size();
    return dot;
}
} // namespace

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
        EnlargeCentred(canvas, ScaleFactor(look.Scale), look.Background, picture);
        EnlargeCentred(canvasCoverage, ScaleFactor(look.Scale), coverage);
    }
    return frames;
}

TBounds FigureBounds(const TAnimationFrames& frames) {
    TBounds bounds{INT32_MAX, INT32_MAX, 0, 0};
    for (const TCoverage& coverage : frames.Coverage)
        for (int y = 0; y < coverage.Height(); ++y) {
            const std::uint8_t* row = coverage.Row(y);
            const std::uint8_t* end = row + coverage.Width();
            const std::uint8_t* first = std::find_if(row, end, [](std::uint8_t c) { return c; });
            if (first == end) continue;
            const auto last =
                std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(row),
                             [](std::uint8_t c) { return c; });
            bounds.Left = std::min(bounds.Left, static_cast<int>(first - row));
            bounds.Right = std::max(bounds.Right, static_cast<int>(last.base() - row));
            bounds.Top = std::min(bounds.Top, y);
            bounds.Bottom = std::max(bounds.Bottom, y + 1);
        }
    return bounds.Empty() ? TBounds{} : bounds;
}

TBounds TrimBounds(const TBounds& figure, int margin, int width, int height) {
    if (figure.Empty()) return {0, 0, width, height};
    margin = std::max(margin, 0);
    return {std::max(figure.Left - margin, 0), std::max(figure.Top - margin, 0),
            std::min(figure.Right + margin, width), std::min(figure.Bottom + margin, height)};
}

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

namespace {
// What an opaque frame shows where no layer drew: the view's background; nothing when the
// figure covers the whole frame.
std::optional<TColor> BackgroundOf(const TBitmap24& pixels, const TCoverage& coverage) {
    if (coverage.Width() != pixels.Width() || coverage.Height() != pixels.Height())
        return std::nullopt;
    for (int y = 0; y < coverage.Height(); ++y)
        for (int x = 0; x < coverage.Width(); ++x)
            if (!coverage.Drawn(x, y)) return pixels.Pixel(x, y);
    return std::nullopt;
}
} // namespace

int WriteAnimationFile(const TImageFormat& format, const std::string& path,
                       TAnimationFrames& frames, const TAnimationTiming& timing, bool transparent,
                       const TFileSet& keep) {
    int error = 0;
    if (format.Name() == "gif")
        for (std::size_t f = 0; f < frames.Count(); ++f) {
            const std::span<const std::uint8_t> drawn =
                transparent ? std::span<const std::uint8_t>(frames.Coverage[f].Bytes())
                            : std::span<const std::uint8_t>();
            if (CountColours(frames.Pixels[f], drawn, kGifColours) > kGifColours)
                error =
                    std::max(error, ReduceColours(frames.Pixels[f], drawn, kGifColours,
                                                  transparent ? std::nullopt
                                                              : BackgroundOf(frames.Pixels[f],
                                                                             frames.Coverage[f])));
        }
    std::vector<TAnimationFrame> list;
    list.reserve(frames.Count());
    for (std::size_t f = 0; f < frames.Count(); ++f)
        list.push_back({{frames.Pixels[f],
                         transparent ? std::span<const std::uint8_t>(frames.Coverage[f].Bytes())
                                     : std::span<const std::uint8_t>()},
                        timing.DelayMs});
    CheckTarget(path, keep);
    format.WriteAnimation(path, list, timing.Loops);
    return error;
}

std::string TaggedName(const std::string& path, int action, int direction) {
    const std::size_t at = ExtensionAt(path);
    return path.substr(0, at) + "_a" + std::to_string(action) + "_d" + std::to_string(direction) +
           path.substr(at);
}

std::string FrameFileName(const std::string& path, std::int32_t n, std::int32_t count) {
    std::string number = std::to_string(n);
    const std::size_t digits =
        std::max<std::size_t>(3, std::to_string(std::max(count - 1, 0)).size());
    if (number.size() < digits) number.insert(0, digits - number.size(), '0');
    return path.substr(0, ExtensionAt(path)) + "_" + number + ".png";
}

} // namespace pelmora
