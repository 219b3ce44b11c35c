#pragma once

#include "core/base/LittleEndian.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace pelmora {

// Reads the little-endian values of outside bytes in order, never past the bytes it was given.
// A read that would pass the end reads nothing, yields zero, moves the cursor to the end and
// marks it failed; the failure sticks (reads that fit after a seek back do not clear it), so a
// reader takes a whole record and checks once (Failed()) before it uses any of it. Positions are
// counted from the first byte given.
class TByteCursor {
public:
    TByteCursor() = default;
    TByteCursor(const std::uint8_t* data, std::size_t size)
        : FBegin(data), FAt(data), FEnd(data + size) {}
    explicit TByteCursor(std::span<const std::uint8_t> bytes)
        : TByteCursor(bytes.data(), bytes.size()) {}

    std::uint8_t U8() {
        if (!Has(1)) return 0;
        return *FAt++;
    }
    std::uint16_t U16() { return Take<2>(le::U16); }
    std::int16_t I16() { return Take<2>(le::I16); }
    std::uint32_t U32() { return Take<4>(le::U32); }
    std::int32_t I32() { return Take<4>(le::I32); }
    std::uint64_t U64() { return Take<8>(le::U64); }
    std::int64_t I64() { return Take<8>(le::I64); }
    // Fills `out` with the next values, checked once for all of them (a table read in one go);
    // past the end, all zero.
    void U16s(std::span<std::uint16_t> out) {
        if (!Has(2 * std::uint64_t{out.size()})) {
            std::fill(out.begin(), out.end(), std::uint16_t{0});
            return;
        }
        const std::uint8_t* at = FAt;
        FAt += 2 * out.size();
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out.data(), at, 2 * out.size());
        } else {
            for (std::uint16_t& value : out) {
                value = le::U16(at);
                at += 2;
            }
        }
    }

    // Moves `n` bytes on; past the end, to the end and failed.
    void Skip(std::uint64_t n) {
        if (Has(n)) FAt += n;
    }
    // Moves to `offset`; past the end, to the end and failed.
    void Seek(std::uint64_t offset) {
        FAt = FBegin;
        Skip(offset);
    }
    // The next `n` bytes, moved past; past the end: none, and failed.
    std::span<const std::uint8_t> Bytes(std::uint64_t n) {
        if (!Has(n)) return {};
        const std::uint8_t* at = FAt;
        FAt += n;
        return {at, static_cast<std::size_t>(n)};
    }
    // The next `n` bytes or as many as are left, moved past: for data that may be cut short
    // and is used as far as it goes. Never fails.
    std::span<const std::uint8_t> UpTo(std::uint64_t n) {
        const std::uint64_t taken = std::min(n, Left());
        const std::uint8_t* at = FAt;
        FAt += taken;
        return {at, static_cast<std::size_t>(taken)};
    }
    // A cursor over the next `n` bytes, moved past: a record read on its own. Past the end it is
    // empty and failed, and so is this one.
    TByteCursor Record(std::uint64_t n) {
        const auto bytes = Bytes(n);
        TByteCursor record(bytes);
        record.FFailed = FFailed;
        return record;
    }

    std::uint64_t Position() const { return static_cast<std::uint64_t>(FAt - FBegin); }
    std::uint64_t Left() const { return static_cast<std::uint64_t>(FEnd - FAt); }
    // The bytes not yet read.
    std::span<const std::uint8_t> Rest() const { return {FAt, static_cast<std::size_t>(Left())}; }
    bool Failed() const { return FFailed; }

private:
    bool Has(std::uint64_t n) {
        if (n <= Left()) return true;
        FAt = FEnd;
        FFailed = true;
        return false;
    }
    template <std::size_t N, typename T> T Take(T (*decode)(const std::uint8_t*)) {
        if (!Has(N)) return 0;
        const T value = decode(FAt);
        FAt += N;
        return value;
    }

    const std::uint8_t* FBegin = nullptr;
    const std::uint8_t* FAt = nullptr;
    const std::uint8_t* FEnd = nullptr;
    bool FFailed = false;
};

} // namespace pelmora
