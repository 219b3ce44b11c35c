#pragma once

#include "core/tables/TileData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {

class TGameFileLookup;

// A game folder's tiledata.mul held whole, with the table over its bytes. Moving it keeps the
// table valid (the bytes keep their place); it is never copied.
class TTileDataFile {
public:
    // Fails as TTileDataView.
    TTileDataFile(std::vector<std::uint8_t> bytes, const std::string& shownName)
        : FBytes(std::move(bytes)), FView(FBytes.data(), FBytes.size(), shownName) {}
    TTileDataFile(TTileDataFile&&) = default;
    TTileDataFile& operator=(TTileDataFile&&) = default;
    TTileDataFile(const TTileDataFile&) = delete;
    TTileDataFile& operator=(const TTileDataFile&) = delete;

    const TTileDataView& View() const { return FView; }

private:
    std::vector<std::uint8_t> FBytes;
    TTileDataView FView;
};

// The folder's tiledata.mul (found as every game file is), read once; nothing when the folder
// has none. Fails as TGameFileLookup::ReadWhole and TTileDataView do.
std::optional<TTileDataFile> ReadTileDataFile(const TGameFileLookup& lookup);

} // namespace pelmora
