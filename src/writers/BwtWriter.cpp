/*
 * Encodes bytes in stages: a backward scan finds where each value comes next, a list kept in that
 * order gives each value its run of places, and the count table and runs, joined in `m`, go
 * through a move-to-front step into the output. An input of n bytes gives n + 1029 bytes, so an
 * empty one still gives 1029.
 */
#include "writers/BwtWriter.h"

#include "core/base/LittleEndian.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <numeric>

namespace pelmora {

std::vector<std::uint8_t> BwtEncode(const std::vector<std::uint8_t>& data) {
    const std::size_t n = data.size();
    std::array<std::int64_t, 256> count{};
    for (std::uint8_t v : data)
        ++count[v];

    // Where each position's value comes next (n: never again), and where each value first
    // comes.
    std::vector<std::size_t> comesNext(n);
    std::array<std::size_t, 256> upcoming;
    upcoming.fill(n);
    // Going backward, `upcoming` holds each value's nearest later position. Testing t before
    // decrementing it ends the unsigned loop, also when n is 0.
    for (std::size_t t = n; t-- > 0;) {
        comesNext[t] = upcoming[data[t]];
        upcoming[data[t]] = t;
    }

    // The list holds the values still to come, ordered by when they come next.
    std::vector<std::pair<std::size_t, std::uint8_t>> list; // (next position, value)
    for (int v = 0; v < 256; ++v)
        if (count[static_cast<std::size_t>(v)] > 0)
            list.emplace_back(upcoming[static_cast<std::size_t>(v)], static_cast<std::uint8_t>(v));
    std::sort(list.begin(), list.end());
    std::array<std::vector<std::uint8_t>, 256> runs;
    for (std::size_t place = 0; place < list.size(); ++place)
        runs[list[place].second].push_back(static_cast<std::uint8_t>(place));
    for (std::size_t t = 0; t < n; ++t) {
        const std::uint8_t v = data[t];
        // The front is `v` itself: its next position is t and the others lie later. It goes before
        // the search, so places count only the other values: for "aba", a's run is 0, 1 and b's is
        // 1.
        list.erase(list.begin());
        if (comesNext[t] == n) continue; // its run is used up: it leaves the list
        const auto at = std::lower_bound(list.begin(), list.end(), std::pair{comesNext[t], v});
        runs[v].push_back(static_cast<std::uint8_t>(at - list.begin()));
        list.insert(at, {comesNext[t], v});
    }

    std::vector<std::uint8_t> m(1024);
    for (std::size_t v = 0; v < 256; ++v)
        le::PutU32(m.data() + 4 * v, static_cast<std::uint32_t>(count[v]));
    std::array<std::uint8_t, 256> order;
    std::iota(order.begin(), order.end(), std::uint8_t{0});
    // Equal counts stay in ascending value order, so the order of the runs follows from the count
    // table alone.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint8_t a, std::uint8_t b) { return count[a] > count[b]; });
    for (std::uint8_t v : order)
        m.insert(m.end(), runs[v].begin(), runs[v].end());

    std::vector<std::uint8_t> out(4);
    le::PutU32(out.data(), static_cast<std::uint32_t>(n));
    std::array<std::uint8_t, 256> mtf;
    std::iota(mtf.begin(), mtf.end(), std::uint8_t{0});
    for (std::uint8_t b : m) {
        const auto at = std::find(mtf.begin(), mtf.end(), b);
        out.push_back(static_cast<std::uint8_t>(at - mtf.begin()));
        // Brings b to the front and shifts those before it by one, so an immediate repeat is coded
        // as 0.
        std::rotate(mtf.begin(), at, at + 1);
    }
    out.push_back(0); // never decoded
    return out;
}

} // namespace pelmora
