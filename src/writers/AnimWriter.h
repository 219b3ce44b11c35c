#pragma once

#include "core/data/AnimEncoder.h"
#include "core/data/Resource.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pelmora {

// Writers for the game's animation data: the demo generator and the tests' fixtures build
// their files with these, so both speak the format the readers take. The entries themselves
// are encoded by the core (AnimEncoder.h), which the importer shares.

// An index file and its data file under construction.
class TIndexedFileBuilder {
public:
    // Appends bytes to the data file and points entry `index` at them.
    void SetEntry(std::int32_t index, const std::vector<std::uint8_t>& bytes);
    // Sets an index entry as given, for damaged or absent entries.
    void SetRaw(std::int32_t index, std::int32_t start, std::int32_t length, std::int32_t info = 0);
    // Makes the index at least `count` entries long (missing ones absent: Length -1).
    void Reserve(std::int32_t count);

    std::vector<std::uint8_t> IndexBytes() const;
    const std::vector<std::uint8_t>& DataBytes() const { return FData; }
    void Write(const std::string& indexPath, const std::string& dataPath) const;

private:
    std::vector<TIndexEntry> FEntries;
    std::vector<std::uint8_t> FData;
};

} // namespace pelmora
