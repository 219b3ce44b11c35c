/*
 * Brings a picture down to a limited number of colours by cutting its set of colours into boxes.
 * ForEachDrawn is the shared walk over the drawn pixels: it first gathers the distinct colours,
 * and at the end writes the replacements back. In between only the list of distinct colours is
 * worked on: Shrunk measures a range of it, the loop in ReduceColours cuts it, and a map takes
 * each old colour to its new one.
 */
#include "compose/Palette.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pelmora {

namespace {
// A pixel as 0x00RRGGBB.
inline std::uint32_t Rgb(const std::uint8_t* p) {
    // The bytes lie blue, green, red, so byte c of the pixel ends up at bits 8c, where Channel
    // looks for it.
    return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}
inline int Channel(std::uint32_t rgb, int c) {
    return static_cast<int>(rgb >> (8 * c) & 0xFF);
}

// Calls visit(pixel) for every drawn pixel.
template <typename TVisit>
void ForEachDrawn(TBitmap24& pixels, std::span<const std::uint8_t> coverage, TVisit&& visit) {
    const int width = pixels.Width();
    for (int y = 0; y < pixels.Height(); ++y) {
        std::uint8_t* p = pixels.Row(y);
        const std::uint8_t* drawn =
            coverage.empty() ? nullptr : coverage.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x, p += 3)
            if (!drawn || drawn[x] != 0) visit(p);
    }
}

// A box of colours: a range of the sorted colour list and its extent in each channel.
struct TBox {
    std::size_t Begin = 0, End = 0;
    std::array<int, 3> Low{}, High{};

    int Widest() const {
        // The test below is strict, so on a tie the lowest channel wins: blue before green before
        // red.
        int widest = 0;
        for (int c = 1; c < 3; ++c)
            if (High[c] - Low[c] > High[widest] - Low[widest]) widest = c;
        return widest;
    }
    int Range() const { return High[Widest()] - Low[Widest()]; }
};

TBox Shrunk(const std::vector<std::uint32_t>& colours, std::size_t begin, std::size_t end) {
    TBox box;
    box.Begin = begin;
    box.End = end;
    // The limits start inside out so that the first colour sets both; an empty range would leave
    // Low above High, and ReduceColours makes none.
    box.Low = {255, 255, 255};
    box.High = {0, 0, 0};
    for (std::size_t i = begin; i < end; ++i)
        for (int c = 0; c < 3; ++c) {
            box.Low[c] = std::min(box.Low[c], Channel(colours[i], c));
            box.High[c] = std::max(box.High[c], Channel(colours[i], c));
        }
    return box;
}
} // namespace

int CountColours(const TBitmap24& pixels, std::span<const std::uint8_t> coverage, int limit) {
    std::unordered_set<std::uint32_t> seen;
    bool over = false;
    ForEachDrawn(const_cast<TBitmap24&>(pixels), coverage, [&](const std::uint8_t* p) {
        if (!over && seen.insert(Rgb(p)).second && static_cast<int>(seen.size()) > limit)
            over = true;
    });
    return over ? limit + 1 : static_cast<int>(seen.size());
}

int ReduceColours(TBitmap24& pixels, std::span<const std::uint8_t> coverage, int most,
                  std::optional<TColor> exact) {
    most = std::max(most, 1);
    std::unordered_set<std::uint32_t> seen;
    ForEachDrawn(pixels, coverage, [&](const std::uint8_t* p) { seen.insert(Rgb(p)); });
    if (static_cast<int>(seen.size()) <= most) return 0;
    std::unordered_map<std::uint32_t, std::uint32_t> replace;
    replace.reserve(seen.size());
    // The kept colour leaves the set before any box is made, so no box can average it away; with
    // most 16, the boxes then share 15. With most 1 there would be nothing left for them.
    if (exact && most > 1) {
        const auto kept = static_cast<std::uint32_t>(RedOf(*exact)) << 16 |
                          static_cast<std::uint32_t>(GreenOf(*exact)) << 8 |
                          static_cast<std::uint32_t>(BlueOf(*exact));
        if (seen.erase(kept) != 0) {
            replace.emplace(kept, kept);
            --most;
        }
    }

    // Sorted, so the same picture always gives the same boxes.
    std::vector<std::uint32_t> colours(seen.begin(), seen.end());
    std::sort(colours.begin(), colours.end());
    std::vector<TBox> boxes{Shrunk(colours, 0, colours.size())};
    while (static_cast<int>(boxes.size()) < most) {
        // The widest box (the first of equals) is cut at the middle of its widest channel:
        // both halves hold colours, since the middle lies below the highest value.
        std::size_t widest = 0;
        for (std::size_t b = 1; b < boxes.size(); ++b)
            if (boxes[b].Range() > boxes[widest].Range()) widest = b;
        // A copy, since its slot is overwritten below and push_back may move the others.
        const TBox box = boxes[widest];
        if (box.Range() == 0) break;
        const int c = box.Widest();
        const int middle = (box.Low[c] + box.High[c]) / 2;
        // Only this box's own stretch is rearranged, so the ranges of the other boxes stay valid.
        const auto split =
            std::stable_partition(colours.begin() + static_cast<std::ptrdiff_t>(box.Begin),
                                  colours.begin() + static_cast<std::ptrdiff_t>(box.End),
                                  [&](std::uint32_t rgb) { return Channel(rgb, c) <= middle; });
        const auto at = static_cast<std::size_t>(split - colours.begin());
        boxes[widest] = Shrunk(colours, box.Begin, at);
        boxes.push_back(Shrunk(colours, at, box.End));
    }

    int error = 0;
    for (const TBox& box : boxes) {
        std::uint32_t middle = 0;
        for (int c = 0; c < 3; ++c) {
            // A channel running from 10 to 15 gets 12, and its error is (15 - 10 + 1) / 2 = 3, the
            // distance 15 moves.
            middle |= static_cast<std::uint32_t>((box.Low[c] + box.High[c]) / 2) << (8 * c);
            error = std::max(error, (box.High[c] - box.Low[c] + 1) / 2);
        }
        for (std::size_t i = box.Begin; i < box.End; ++i)
            replace.emplace(colours[i], middle);
    }
    // Every drawn colour has an entry by now, either as the kept one or through its box, so the
    // lookup cannot fail.
    ForEachDrawn(pixels, coverage, [&](std::uint8_t* p) {
        const std::uint32_t rgb = replace.at(Rgb(p));
        p[0] = static_cast<std::uint8_t>(rgb);
        p[1] = static_cast<std::uint8_t>(rgb >> 8);
        p[2] = static_cast<std::uint8_t>(rgb >> 16);
    });
    return error;
}

} // namespace pelmora
