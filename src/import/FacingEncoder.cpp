/*
 * Encodes the frames of one facing as a single animation entry with one shared palette. Each
 * picture becomes 15-bit colours and a box around its figure; the colours of all frames are
 * counted together and, past 256, reduced together, before any palette index is given out. Only
 * then is each frame cropped to its box, placed relative to an anchor and turned into runs. Boxes
 * and anchors use the coordinates of the whole picture, while colours are stored for its kept
 * rectangle alone. A figure or entry beyond the format's limits ends the work with an Error.
 */
#include "import/FacingEncoder.h"

#include "compose/Palette.h"
#include "core/base/Error.h"
#include "core/data/AnimEncoder.h"
#include "core/data/Expand5.h"
#include "core/data/Resource.h"

#include <algorithm>
#include <array>
#include <climits>

namespace pelmora {

namespace {

constexpr int kPaletteColours = 256;
// Colours take 15 bits and so end at 0x7FFF; this value can never be one of them.
constexpr std::uint16_t kUndrawn = 0xFFFF;

// The 15-bit colour of each kept pixel of a frame, kUndrawn where the figure is not.
struct TColourFrame {
    int Width = 0; // the whole picture's
    int Height = 0;
    // Where the kept rectangle lies in the whole picture; Colour holds KeptWidth * KeptHeight
    // values, row by row.
    int Left = 0, Top = 0, KeptWidth = 0, KeptHeight = 0;
    std::vector<std::uint16_t> Colour; // the kept pixels
    // Takes whole-picture coordinates: with Left 10, x = 12 reads column 2. Outside the kept
    // rectangle the figure counts as undrawn.
    int At(int x, int y) const {
        x -= Left;
        y -= Top;
        if (x < 0 || y < 0 || x >= KeptWidth || y >= KeptHeight) return kUndrawn;
        return Colour[static_cast<std::size_t>(y) * KeptWidth + x];
    }
};

// Rgba has four bytes a kept pixel, so a quarter of its size is the pixel count; it has to equal
// KeptW() * KeptH(), by which the later loops index.
TColourFrame ColoursOf(const TRgbaPicture& picture, const TImportLook& look) {
    TColourFrame frame{picture.Width,
                       picture.Height,
                       picture.Left,
                       picture.Top,
                       picture.KeptW(),
                       picture.KeptH(),
                       std::vector<std::uint16_t>(picture.Rgba.size() / 4, kUndrawn)};
    for (std::size_t i = 0; i < frame.Colour.size(); ++i) {
        const std::uint8_t* p = picture.Rgba.data() + 4 * i;
        if (look.IsFigure(p))
            frame.Colour[i] = static_cast<std::uint16_t>(Color15(p[0], p[1], p[2]));
    }
    return frame;
}

struct TBox {
    // The limits start inside out, so the first Add sets all four and an untouched box reads as
    // empty. Pixel (3, 5) alone gives 3, 5, 4, 6: one wide, one high.
    int Left = INT_MAX, Top = INT_MAX, Right = INT_MIN, Bottom = INT_MIN; // Right, Bottom past
    bool Empty() const { return Left > Right; }
    void Add(int x, int y) {
        Left = std::min(Left, x);
        Top = std::min(Top, y);
        Right = std::max(Right, x + 1);
        Bottom = std::max(Bottom, y + 1);
    }
};

TBox FigureBox(const TColourFrame& frame) {
    TBox box;
    for (int y = 0; y < frame.KeptHeight; ++y)
        for (int x = 0; x < frame.KeptWidth; ++x)
            if (frame.Colour[static_cast<std::size_t>(y) * frame.KeptWidth + x] != kUndrawn)
                box.Add(frame.Left + x, frame.Top + y);
    return box;
}

TColor Expanded(int colour) {
    return RGBColor(kExpand5[(colour >> 10) & 31], kExpand5[(colour >> 5) & 31],
                    kExpand5[colour & 31]);
}

// The worst single channel, not a sum: (10, 20, 30) against (12, 15, 30) gives 5.
int ChannelError(TColor a, TColor b) {
    return std::max({std::abs(RedOf(a) - RedOf(b)), std::abs(GreenOf(a) - GreenOf(b)),
                     std::abs(BlueOf(a) - BlueOf(b))});
}

// More than 256 colours: all frames stacked into one picture and reduced together, so the one
// palette serves them all; each colour is then mapped to the 15-bit colour of what it became.
// Returns the largest channel change.
int Reduce(std::vector<TColourFrame>& frames) {
    int width = 0;
    std::int64_t height = 0;
    for (const auto& f : frames) {
        width = std::max(width, f.KeptWidth);
        height += f.KeptHeight;
    }
    TBitmap24 stack(width, static_cast<int>(height));
    // Stays 0 for undrawn pixels and for the space beside frames narrower than the widest; figure
    // pixels get 255 below.
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * height, 0);
    int top = 0;
    for (const auto& f : frames) {
        for (int y = 0; y < f.KeptHeight; ++y)
            for (int x = 0; x < f.KeptWidth; ++x)
                if (const int c = f.Colour[static_cast<std::size_t>(y) * f.KeptWidth + x];
                    c != kUndrawn) {
                    stack.SetPixel(x, top + y, Expanded(c));
                    coverage[static_cast<std::size_t>(top + y) * width + x] = 255;
                }
        top += f.KeptHeight;
    }
    ReduceColours(stack, coverage, kPaletteColours);
    int error = 0;
    // This pass must take the frames in the same order and with the same offsets as the first, or
    // a pixel would get another frame's colour.
    top = 0;
    for (auto& f : frames) {
        for (int y = 0; y < f.KeptHeight; ++y)
            for (int x = 0; x < f.KeptWidth; ++x) {
                std::uint16_t& colour = f.Colour[static_cast<std::size_t>(y) * f.KeptWidth + x];
                if (colour == kUndrawn) continue;
                const TColor reduced = stack.Pixel(x, top + y);
                // Going back to 15 bits can merge colours but not split them, so no more distinct
                // ones come out than the reduction left.
                const int now = Color15(RedOf(reduced), GreenOf(reduced), BlueOf(reduced));
                error = std::max(error, ChannelError(Expanded(colour), Expanded(now)));
                colour = static_cast<std::uint16_t>(now);
            }
        top += f.KeptHeight;
    }
    // At least 1, so a reduction is never reported as 0.
    return std::max(error, 1);
}

std::string Where(const std::string& name, const std::string& what) {
    return name + ": " + what;
}

} // namespace

TEncodedFacing EncodeFacing(std::span<const TImportFrame> frames, const TImportLook& look,
                            const std::string& facing) {
    TEncodedFacing out;
    std::vector<TColourFrame> colours;
    colours.reserve(frames.size());
    std::vector<TBox> boxes;
    TBox all;
    for (const TImportFrame& frame : frames) {
        colours.push_back(ColoursOf(frame.Picture, look));
        boxes.push_back(FigureBox(colours.back()));
        if (!boxes.back().Empty()) {
            // Add takes a pixel, while Right and Bottom lie one past the last, hence the - 1
            // below. Two opposite corners are enough to take in a whole box.
            all.Add(boxes.back().Left, boxes.back().Top);
            all.Add(boxes.back().Right - 1, boxes.back().Bottom - 1);
        }
    }

    std::array<bool, 1 << 15> used{};
    for (const auto& f : colours)
        for (int c : f.Colour)
            if (c != kUndrawn) used[static_cast<std::size_t>(c)] = true;
    // Counted before any reduction, so it can exceed the palette's size.
    out.Colours = static_cast<int>(std::count(used.begin(), used.end(), true));
    if (out.Colours > kPaletteColours) {
        out.ReductionError = Reduce(colours);
        // A reduced colour need not be one of the original ones, so the flags are built anew.
        used.fill(false);
        for (const auto& f : colours)
            for (int c : f.Colour)
                if (c != kUndrawn) used[static_cast<std::size_t>(c)] = true;
    }
    // Sorted by colour, so the same frames always give the same entry.
    TAnimEntryData entry;
    std::array<int, 1 << 15> indexOf{};
    // Indexes follow ascending colour: if only 5, 40 and 900 are used, they get 0, 1 and 2. The
    // palette has room only because the reduction came first.
    int next = 0;
    for (int c = 0; c < (1 << 15); ++c)
        if (used[static_cast<std::size_t>(c)]) {
            indexOf[static_cast<std::size_t>(c)] = next;
            entry.Palette[static_cast<std::size_t>(next++)] = static_cast<std::uint16_t>(c);
        }

    // The middle of all figures together, just below their lowest row: Left 10, Right 50, Bottom
    // 80 give (30, 80).
    const TPoint standing = all.Empty() ? TPoint{} : TPoint{(all.Left + all.Right) / 2, all.Bottom};
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const TImportFrame& frame = frames[f];
        const TColourFrame& c = colours[f];
        // A centre set in the look wins over the frame's own anchor, and that over the shared
        // standing point. Sharing one point keeps a figure's movement from frame to frame. With no
        // figure in any frame, the bottom middle of this picture is used.
        TPoint anchor = standing;
        if (look.Centre)
            anchor = *look.Centre;
        else if (frame.Anchor)
            anchor = *frame.Anchor;
        else if (all.Empty())
            anchor = {c.Width / 2, c.Height};
        out.Anchors.push_back(anchor);

        const TBox& box = boxes[f];
        if (!box.Empty()) {
            // Both ends are inclusive: a box with Left 10 and Right 50 around an anchor at 30
            // reaches from -20 to 19. Checking before the encoding lets the message name the
            // frame.
            const auto offsets = [&](const char* what, int low, int high) {
                if (low < kMinOffset || high > kMaxOffset)
                    throw Error(Where(
                        frame.Name, std::string("the figure reaches from ") + std::to_string(low) +
                                        " to " + std::to_string(high) + " " + what +
                                        " from the centre (" + std::to_string(anchor.X) + "," +
                                        std::to_string(anchor.Y) + "); a run holds " +
                                        std::to_string(kMinOffset) + " to " +
                                        std::to_string(kMaxOffset)));
            };
            offsets("columns", box.Left - anchor.X, box.Right - 1 - anchor.X);
            offsets("rows", box.Top - anchor.Y, box.Bottom - 1 - anchor.Y);
            if (box.Right - box.Left > kMaxFrameColumns)
                throw Error(Where(frame.Name, "the figure is " +
                                                  std::to_string(box.Right - box.Left) +
                                                  " pixels wide; a frame holds at most " +
                                                  std::to_string(kMaxFrameColumns)));
        }
        // The canvas the encoder crops: the figure's box only, the anchor moved with it.
        std::vector<std::vector<int>> canvas;
        if (!box.Empty()) {
            // -1 marks a pixel without figure, as 0 is a palette index.
            canvas.assign(static_cast<std::size_t>(box.Bottom - box.Top),
                          std::vector<int>(static_cast<std::size_t>(box.Right - box.Left), -1));
            for (int y = box.Top; y < box.Bottom; ++y)
                for (int x = box.Left; x < box.Right; ++x)
                    if (const int colour = c.At(x, y); colour != kUndrawn)
                        canvas[static_cast<std::size_t>(y - box.Top)]
                              [static_cast<std::size_t>(x - box.Left)] =
                                  indexOf[static_cast<std::size_t>(colour)];
        }
        // The anchor is given relative to the box: 30 with Left 10 becomes 20, and it may lie
        // outside the canvas. An empty frame still adds its data, so Frames and Anchors stay in
        // step with the input.
        TAnimFrameData data =
            box.Empty() ? TAnimFrameData{}
                        : FrameFromCanvas(canvas, anchor.X - box.Left, anchor.Y - box.Top);
        // The number of runs is known only once the frame is encoded, so this limit comes after
        // the others.
        if (data.Runs.size() > static_cast<std::size_t>(kMaxFrameRuns))
            throw Error(Where(frame.Name, "the figure takes " + std::to_string(data.Runs.size()) +
                                              " runs; a frame is drawn up to its " +
                                              std::to_string(kMaxFrameRuns) + "th"));
        entry.Frames.push_back(std::move(data));
    }
    out.Entry = BuildAnimEntry(entry);
    // The length comes from all frames together, so the message names the facing and not one
    // frame.
    if (out.Entry.size() > static_cast<std::size_t>(kMaxEntryLength))
        throw Error(Where(facing, std::to_string(frames.size()) + " frames make an entry of " +
                                      std::to_string(out.Entry.size()) +
                                      " bytes; a reader takes at most " +
                                      std::to_string(kMaxEntryLength)));
    return out;
}

} // namespace pelmora
