#include "core/packed/Bwt.h"

#include "core/base/ByteCursor.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

namespace pelmora {

namespace {

constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kCountTableSize = 256 * 4;

// Takes `list[place]` out and puts it in front, the values before it moving up one.
std::uint8_t ToFront(std::array<std::uint8_t, 256>& list, std::uint8_t place) {
    const std::uint8_t value = list[place];
    std::memmove(list.data() + 1, list.data(), place);
    list[0] = value;
    return value;
}

} // namespace

bool BwtDecode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
    // Every size is checked before the pass that depends on it: the count table is decoded
    // first, and the rest of the input only once the counts fit what it can hold.
    if (size < kHeaderSize + 1) return false;
    const std::size_t codes = size - kHeaderSize;
    if (codes < kCountTableSize) return false;
    std::vector<std::uint8_t> m(codes, 0);
    std::array<std::uint8_t, 256> list;
    std::iota(list.begin(), list.end(), std::uint8_t{0});
    const std::size_t decoded = codes - 1; // the last code is never decoded
    const std::size_t table = std::min(kCountTableSize, decoded);
    for (std::size_t i = 0; i < table; ++i)
        m[i] = ToFront(list, data[kHeaderSize + i]);

    std::array<std::int64_t, 256> count{};
    std::int64_t total = 0;
    TByteCursor counts(m.data(), kCountTableSize);
    for (std::size_t v = 0; v < 256; ++v) {
        count[v] = counts.I32();
        if (count[v] < 0) return false;
        total += count[v];
    }
    if (total > static_cast<std::int64_t>(codes - kCountTableSize)) return false;
    for (std::size_t i = table; i < decoded; ++i)
        m[i] = ToFront(list, data[kHeaderSize + i]);
    const std::uint8_t* runs = m.data() + kCountTableSize;

    std::array<std::uint8_t, 256> order;
    std::iota(order.begin(), order.end(), std::uint8_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint8_t a, std::uint8_t b) { return count[a] > count[b]; });
    int live = 0;
    while (live < 256 && count[order[static_cast<std::size_t>(live)]] > 0)
        ++live;

    // Each value reads its run from next[v] up to end[v].
    std::array<std::int64_t, 256> next{}, end{};
    std::iota(list.begin(), list.end(), std::uint8_t{0});
    std::int64_t at = 0;
    for (int k = 0; k < live; ++k) {
        const std::uint8_t v = order[static_cast<std::size_t>(k)];
        list[runs[at]] = v;
        next[v] = at + 1;
        at += count[v];
        end[v] = at;
    }

    out.resize(static_cast<std::size_t>(total));
    std::uint8_t value = list[0];
    for (std::int64_t i = 0; i < total; ++i) {
        out[static_cast<std::size_t>(i)] = value;
        if (next[value] >= end[value]) {
            // Used up: it leaves the list. A damaged stream may empty the list early; the
            // last value then simply repeats.
            if (live > 0) {
                --live;
                std::memmove(list.data(), list.data() + 1, static_cast<std::size_t>(live));
                value = list[0];
            }
        } else {
            const std::uint8_t place = runs[next[value]++];
            if (place != 0) {
                std::memmove(list.data(), list.data() + 1, place);
                list[place] = value;
                value = list[0];
            }
        }
    }
    return true;
}

} // namespace pelmora
