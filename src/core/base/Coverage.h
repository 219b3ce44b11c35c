#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pelmora {

// Which pixels of a picture a layer drew: one byte per pixel, rows of Width() bytes top to
// bottom without padding, 255 drawn and 0 not. It lies beside a TBitmap24 of the same size and
// is what transparency is made of: a colour can never tell a figure pixel from the background,
// since a figure may wear the background's colour.
class TCoverage {
public:
    static constexpr std::uint8_t kDrawn = 255;

    TCoverage() = default;
    TCoverage(int width, int height) { SetSize(width, height); }

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    // Negative sizes count as 0. Every pixel is then undrawn.
    void SetSize(int width, int height) {
        FWidth = width < 0 ? 0 : width;
        FHeight = height < 0 ? 0 : height;
        FBytes.assign(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight), 0);
    }
    void Clear() { std::memset(FBytes.data(), 0, FBytes.size()); }

    std::uint8_t* Row(int y) { return FBytes.data() + static_cast<std::size_t>(y) * FWidth; }
    const std::uint8_t* Row(int y) const {
        return FBytes.data() + static_cast<std::size_t>(y) * FWidth;
    }
    const std::vector<std::uint8_t>& Bytes() const { return FBytes; }
    bool Drawn(int x, int y) const { return Row(y)[x] != 0; }

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<std::uint8_t> FBytes;
};

} // namespace pelmora
