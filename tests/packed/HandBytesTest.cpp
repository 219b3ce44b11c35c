// A packed container assembled here from the format's published description, not by the
// project's writer (which shares the reader's layout constants).
#include "core/packed/PackedFile.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace pelmora;
using pelmora::fixture::TTempDir;

namespace {
using TBytes = std::vector<std::uint8_t>;

void Append(TBytes& b, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i)
        b.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void Append(TBytes& b, const std::string& bytes) {
    b.insert(b.end(), bytes.begin(), bytes.end());
}
} // namespace

// All little-endian.
//   header  0  "MYP\0"   4  uint32 version   8  uint32 0xFD23EC43   12  int64 first block
//          20  uint32 block size   24  int32 file count   (padding up to the first block)
//   block   0  int32 entries   4  int64 next block (0: last)   12  entry[entries], 34 bytes:
//           0  int64 offset   8  int32 header length   12  int32 compressed size
//          16  int32 decompressed size   20  uint64 name hash   28  uint32 Adler-32
//          32  int16 compression (0 stored, 1 zlib)
// The data of an entry starts at offset + header length.
TEST(HandBytes, PackedContainerWalksItsBlocksToStoredAndZlibEntries) {
    TBytes file;
    Append(file, "MYP");
    file.push_back(0);
    Append(file, 5, 4);
    Append(file, 0xFD23EC43u, 4);
    Append(file, 0x40, 8); // first block
    Append(file, 2, 4);
    Append(file, 2, 4);
    file.resize(0x40, 0);

    // Block one at 0x40 (12 + 2 * 34 bytes), block two at 0x90 (12 + 34), data from 0xBE.
    Append(file, 2, 4);
    Append(file, 0x90, 8);
    // "hello" stored after a 4-byte entry header.
    Append(file, 0xBE, 8), Append(file, 4, 4), Append(file, 5, 4), Append(file, 5, 4);
    Append(file, 0x1122334455667788u, 8), Append(file, 0, 4), Append(file, 0, 2);
    // An empty slot.
    Append(file, 0, 8), Append(file, 0, 4), Append(file, 0, 4), Append(file, 0, 4);
    Append(file, 0, 8), Append(file, 0, 4), Append(file, 0, 2);
    file.resize(0x90, 0);
    Append(file, 1, 4);
    Append(file, 0, 8);
    // "hi" through zlib: 2 header bytes, one stored deflate block (final, LEN 2, NLEN ~2),
    // the two bytes, then the Adler-32 of "hi" big-endian: a = 1 + 104 + 105 = 210,
    // b = 105 + 210 = 0x13B.
    Append(file, 0xC7, 8), Append(file, 0, 4), Append(file, 13, 4), Append(file, 2, 4);
    Append(file, 0x0102030405060708u, 8), Append(file, 0x013B00D2u, 4), Append(file, 1, 2);
    file.resize(0xBE, 0);
    Append(file, std::string("HEADhello"));
    const TBytes zlib = {0x78, 0x01, 0x01, 0x02, 0x00, 0xFD, 0xFF,
                         'h',  'i',  0x01, 0x3B, 0x00, 0xD2};
    file.insert(file.end(), zlib.begin(), zlib.end());

    TTempDir dir;
    dir.WriteBytes("AnimationFrame1.uop", file);
    const TPackedFile packed(dir / "AnimationFrame1.uop", "AnimationFrame1.uop");
    EXPECT_EQ(packed.Version(), 5u);
    ASSERT_EQ(packed.Entries().size(), 2u);
    const struct {
        const char* Name;
        std::uint64_t Hash;
        std::int64_t DataOffset;
        std::int16_t Compression;
        std::string Data;
    } rows[] = {{"stored", 0x1122334455667788u, 0xC2, 0, "hello"},
                {"zlib", 0x0102030405060708u, 0xC7, 1, "hi"}};
    for (const auto& row : rows) {
        const TPackedEntry* entry = packed.Find(row.Hash);
        ASSERT_NE(entry, nullptr) << row.Name;
        EXPECT_EQ(entry->DataOffset(), row.DataOffset) << row.Name;
        EXPECT_EQ(entry->Compression, row.Compression) << row.Name;
        TMemoryStream buffer;
        packed.Read(*entry, buffer);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.Data()), buffer.Size()),
                  row.Data)
            << row.Name;
    }
    EXPECT_EQ(packed.Find(0x1122334455667788u)->Adler32, 0u);
    EXPECT_EQ(packed.Find(0x0102030405060708u)->Adler32, 0x013B00D2u);
}
