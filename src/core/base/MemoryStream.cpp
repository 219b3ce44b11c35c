/*
 * Resizes and reads a byte vector through one read position, which each successful read moves on.
 */
#include "core/base/MemoryStream.h"

#include "core/base/Error.h"

#include <cstring>
#include <new>

namespace pelmora {

void TMemoryStream::SetSize(std::size_t size) {
    try {
        FBytes.resize(size);
    } catch (const std::bad_alloc&) {
        throw Error(msg::OutOfMemory);
    } catch (const std::length_error&) {
        throw Error(msg::OutOfMemory);
    }
    if (FPosition > size) FPosition = size;
}

std::size_t TMemoryStream::Read(void* destination, std::size_t count) {
    // SetPosition accepts positions past the end, so this test must precede the subtraction, which
    // would otherwise wrap to a huge count.
    if (FPosition >= FBytes.size()) return 0;
    const std::size_t available = FBytes.size() - FPosition;
    if (count > available) count = available;
    std::memcpy(destination, FBytes.data() + FPosition, count);
    FPosition += count;
    return count;
}

bool TMemoryStream::ReadWord(std::uint16_t& value) {
    // Compares the bytes left, since FPosition + 2 could overflow.
    if (FPosition >= FBytes.size() || FBytes.size() - FPosition < 2) return false;
    value = static_cast<std::uint16_t>(FBytes[FPosition] | (FBytes[FPosition + 1] << 8));
    FPosition += 2;
    return true;
}

} // namespace pelmora
