#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelmora {

// A resizable block of bytes with a read position. Reads yield at most the bytes left before
// the end; resizing keeps the bytes up to the smaller size and pulls a position beyond the new
// end back to the end.
class TMemoryStream {
public:
    std::size_t Size() const { return FBytes.size(); }
    std::size_t Position() const { return FPosition; }
    void SetPosition(std::size_t position) { FPosition = position; }

    // Fails with "Out of memory while expanding memory stream" and leaves the stream as it was.
    void SetSize(std::size_t size);

    // Copies up to count bytes from the read position and moves past them; returns the count.
    std::size_t Read(void* destination, std::size_t count);

    // Reads a little-endian 16-bit word; false (and nothing consumed) when fewer than 2 bytes
    // are left.
    bool ReadWord(std::uint16_t& value);

    const std::uint8_t* Data() const { return FBytes.data(); }
    std::uint8_t* Data() { return FBytes.data(); }

private:
    std::vector<std::uint8_t> FBytes;
    std::size_t FPosition = 0;
};

} // namespace pelmora
