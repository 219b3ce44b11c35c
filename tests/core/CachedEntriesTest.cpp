/*
 * Checks a cache of two entries laid over a slower source by counting the reads that reach the
 * source. The same entries are read through the cache and directly, and the bytes must agree, for
 * an absent entry too.
 */
#include "core/data/CachedEntries.h"

#include <gtest/gtest.h>

using namespace pelmora;

namespace {

// Entry n is n bytes of value n; entry 3 is absent. Counts the reads that reach it.
class TCountingSource final : public TEntrySource {
public:
    mutable int Reads = 0;
    std::int32_t Count() const override { return 10; }
    void Read(std::int64_t n, TMemoryStream& buffer) const override {
        ++Reads;
        buffer.SetSize(n == 3 || n < 0 || n >= 10 ? 0 : static_cast<std::size_t>(n));
        for (std::size_t i = 0; i < buffer.Size(); ++i)
            buffer.Data()[i] = static_cast<std::uint8_t>(n);
    }
};

std::vector<std::uint8_t> Bytes(const TMemoryStream& buffer) {
    return {buffer.Data(), buffer.Data() + buffer.Size()};
}

TEST(CachedEntries, ReadsEachEntryOnceWhileItIsKeptAndGivesTheSourcesBytes) {
    const TCountingSource source;
    const TCachedEntries cached(source, 2);
    TMemoryStream a, b;
    for (std::int64_t n : {5, 3, 5, 3, 5}) {
        cached.Read(n, a);
        source.Read(n, b);
        EXPECT_EQ(Bytes(a), Bytes(b)) << n;
    }
    EXPECT_EQ(source.Reads, 2 + 5) << "5 and 3 (absent) read once each, plus the direct reads";
    source.Reads = 0;
    // 5 was read last but loaded first, and it still goes. A cache that dropped the least recently
    // read entry would have kept it, and the count below would be 1.
    cached.Read(7, a); // pushes 5 out
    cached.Read(5, a);
    EXPECT_EQ(source.Reads, 2);
    EXPECT_EQ(Bytes(a), std::vector<std::uint8_t>(5, 5));
    EXPECT_EQ(cached.Count(), 10);
}

} // namespace
