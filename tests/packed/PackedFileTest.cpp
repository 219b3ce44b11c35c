/*
 * Checks TPackedFile against containers that TPackedFileBuilder builds in memory and TContainer
 * writes to a temporary folder and opens. Sound containers must give back their entries' bytes,
 * found by name or by hash. Damaged ones come from a TPackedDamage value or from a patch at a byte
 * offset, and must fail with an exact message. Faults in the header, the block chain or an entry's
 * bounds are expected on opening, faults in an entry's sizes or compression only on Read. The
 * patches depend on the container's layout, with the first block at 512.
 */
#include "core/packed/PackedFile.h"

#include "core/base/Error.h"
#include "core/base/LittleEndian.h"
#include "core/packed/Lookup3.h"
#include "fixture/TempDir.h"
#include "writers/PackedWriter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pelmora;
using pelmora::fixture::TTempDir;

namespace {

// Differs from the name on disk, c.uop, so the expected messages prove that errors use the name
// passed for showing and not the path.
constexpr const char* kShown = "artLegacyMUL.uop";

// The pattern repeats every 13 bytes, so zlib shrinks it well. The seed shifts it: 0 gives 0, 7,
// 1, 8 and 1 gives 1, 8, 2, 9, which tells entries of different seeds apart.
std::vector<std::uint8_t> Bytes(std::size_t n, int seed) {
    std::vector<std::uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(seed)) % 13);
    return b;
}

// Pads the number to eight digits, so 3 gives build/artlegacymul/00000003.tga. The letter case
// test spells this same name in other capitals.
std::string Name(int n) {
    char text[64];
    std::snprintf(text, sizeof text, "build/artlegacymul/%08d.tga", n);
    return text;
}

// Every Open writes the same c.uop, so one TContainer serves one container at a time. Declare it
// before the file opened from it, as the tests do: the file is then destroyed before the folder's
// owner.
struct TContainer {
    TTempDir Dir;
    std::unique_ptr<TPackedFile> Open(const std::vector<std::uint8_t>& bytes) {
        Dir.WriteBytes("c.uop", bytes);
        return std::make_unique<TPackedFile>(Dir / "c.uop", kShown);
    }
    // Returns "opened" when nothing is thrown, so a container accepted by mistake shows up as a
    // plain mismatch of messages.
    std::string OpenError(const std::vector<std::uint8_t>& bytes) {
        try {
            Open(bytes);
        } catch (const Error& e) {
            return e.message();
        }
        return "opened";
    }
};

// Seven entries over three blocks of three slots, two slots left empty, stored and zlib data,
// some behind an entry header of their own.
TPackedFileBuilder Sample() {
    TPackedFileBuilder b;
    // At three slots a block, the order of the calls below matters: 0, empty, 1, then 2, 3, empty,
    // then 4 and 5. Empty slots thus fall both inside a block and at the end of one, and entries
    // follow each of them.
    b.BlockCapacity = 3;
    b.Add(Name(0), Bytes(100, 0));
    b.AddEmptySlot();
    b.Add(Name(1), Bytes(5000, 1), TPackedStore::Zlib);
    b.Add(Name(2), Bytes(0, 2));
    // The last argument is the length of the entry's own header, which a reader must skip to reach
    // the data; the lookup test expects this 12 back as HeaderLength.
    b.Add(Name(3), Bytes(300, 3), TPackedStore::Zlib, 12);
    b.AddEmptySlot();
    b.Add(Name(4), Bytes(40, 4), TPackedStore::Stored, 8);
    // No data, but still marked as zlib, unlike entry 2, which is empty and stored: both ways of
    // holding nothing have to read as 0 bytes.
    b.Add(Name(5), {}, TPackedStore::Zlib);
    return b;
}

} // namespace

TEST(TPackedFile, ReadsAnEntryThroughZlibAndTheBwtStage) {
    TPackedFileBuilder builder;
    builder.Add("a", Bytes(3000, 5), TPackedStore::ZlibBwt);
    TContainer c;
    const auto file = c.Open(builder.Build());
    const TPackedEntry* entry = file->FindName("a");
    ASSERT_NE(entry, nullptr);
    // Compression 3 means zlib outside and the BWT stage inside, so reading has to inflate first
    // and then undo the transform.
    EXPECT_EQ(entry->Compression, 3);
    TMemoryStream buffer;
    file->Read(*entry, buffer);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer.Data(), buffer.Data() + buffer.Size()),
              Bytes(3000, 5));
}

TEST(TPackedFile, ReadsEveryEntryOfAChainOfBlocksPastEmptySlots) {
    for (std::uint32_t version : {5u, 4u}) {
        TContainer c;
        TPackedFileBuilder builder = Sample();
        builder.Version = version;
        const auto file = c.Open(builder.Build());
        EXPECT_EQ(file->Version(), version);
        EXPECT_EQ(file->Entries().size(), 6u);
        const std::size_t sizes[] = {100, 5000, 0, 300, 40, 0};
        // One buffer serves all six reads. Entry 2 is empty and follows 5000 bytes, so a Read that
        // left the old size or contents in place would fail.
        TMemoryStream buffer;
        for (int n = 0; n < 6; ++n) {
            const TPackedEntry* entry = file->FindName(Name(n));
            ASSERT_NE(entry, nullptr) << n;
            file->Read(*entry, buffer);
            EXPECT_EQ(std::vector<std::uint8_t>(buffer.Data(), buffer.Data() + buffer.Size()),
                      Bytes(sizes[n], n))
                << n;
        }
        // Without this, a builder that silently stored the entry would let the loop pass without
        // any inflating.
        EXPECT_LT(file->FindName(Name(1))->CompressedSize, 5000) << "stored compressed";
    }
}

TEST(TPackedFile, FindsByHashOrByNameInAnyLetterCase) {
    TContainer c;
    const auto file = c.Open(Sample().Build());
    const TPackedEntry* byName = file->FindName("BUILD/ArtLegacyMUL/00000003.TGA");
    ASSERT_NE(byName, nullptr);
    // Compares pointers, not contents: both lookups must lead to the same record.
    EXPECT_EQ(byName, file->Find(PackedNameHash(Name(3))));
    EXPECT_EQ(byName->HeaderLength, 12);
    EXPECT_EQ(file->FindName(Name(6)), nullptr);
    EXPECT_EQ(file->Find(0), nullptr) << "empty slots are not entries";
}

TEST(TPackedFile, RefusesContainersItCannotTrust) {
    using TPatch = std::function<void(std::vector<std::uint8_t>&)>;
    // Makes a patch that runs later, in the loop. It has to capture `at` and `v` by value, since
    // both are gone once this lambda has returned.
    const auto setU32 = [](std::size_t at, std::uint32_t v) {
        return [=](std::vector<std::uint8_t>& b) { le::PutU32(b.data() + at, v); };
    };
    // Takes the first block's offset from byte 12 of the header, where the container itself keeps
    // it; the expected messages still fix it at 512.
    const auto firstBlock = [](const std::vector<std::uint8_t>& b) {
        return static_cast<std::size_t>(le::I64(b.data() + 12));
    };
    struct TRow {
        const char* Name;
        TPackedDamage Damage;
        TPatch Patch;
        std::string Message;
    };
    // Each patch breaks one field and leaves the rest as built. Written low byte first, 0x0050594E
    // gives "NYP", one letter off the signature. FirstBlockPastEnd starts inside the file but
    // leaves 4 bytes where a block's header needs 12. NegativeHeaderLength skips those 12 bytes
    // and changes the field at 8 of the first record. Offsets and counts with all bits set must be
    // told as -1, so they are read as signed.
    const TRow rows[] = {
        {"BadSignature", TPackedDamage::BadSignature, nullptr,
         "artLegacyMUL.uop is not a packed container (wrong signature)"},
        {"BadMagic", TPackedDamage::None, setU32(0, 0x0050594E),
         "artLegacyMUL.uop is not a packed container (no MYP header)"},
        {"UnknownVersion", TPackedDamage::None, setU32(4, 6),
         "artLegacyMUL.uop is not a packed container (unsupported version 6)"},
        {"TooShort", TPackedDamage::None, [](auto& b) { b.resize(20); },
         "artLegacyMUL.uop is not a packed container (too short)"},
        {"LoopingChain", TPackedDamage::LoopingChain, nullptr,
         "artLegacyMUL.uop is damaged (the block chain loops at block at 512)"},
        {"SizePastEnd", TPackedDamage::SizePastEnd, nullptr,
         "artLegacyMUL.uop is damaged (entry 0 of block at 512 lies outside the file)"},
        {"FirstBlockPastEnd", TPackedDamage::None,
         [](auto& b) { le::PutU64(b.data() + 12, b.size() - 4); },
         "artLegacyMUL.uop is damaged (block at " + std::to_string(Sample().Build().size() - 4) +
             " lies outside the file)"},
        {"NegativeBlockOffset", TPackedDamage::None,
         [](auto& b) { le::PutU64(b.data() + 12, ~std::uint64_t{0}); },
         "artLegacyMUL.uop is damaged (block at -1 lies outside the file)"},
        {"CountPastEnd", TPackedDamage::None,
         [&](auto& b) { le::PutU32(b.data() + firstBlock(b), 1000000); },
         "artLegacyMUL.uop is damaged (block at 512 lists 1000000 entries, more than the file "
         "holds)"},
        {"NegativeCount", TPackedDamage::None,
         [&](auto& b) { le::PutU32(b.data() + firstBlock(b), 0xFFFFFFFF); },
         "artLegacyMUL.uop is damaged (block at 512 lists -1 entries, more than the file holds)"},
        {"NegativeHeaderLength", TPackedDamage::None,
         [&](auto& b) { le::PutU32(b.data() + firstBlock(b) + 12 + 8, 0xFFFFFFFF); },
         "artLegacyMUL.uop is damaged (entry 0 of block at 512 lies outside the file)"},
        {"HugeFileCount", TPackedDamage::None, setU32(24, 0x7FFFFFFF),
         "artLegacyMUL.uop is damaged (file count 2147483647 does not fit the file)"},
    };
    for (const auto& row : rows) {
        // Built anew for each row because patches change the bytes in place. Rows damaged by the
        // builder carry a null patch, and calling an empty std::function would throw, hence the
        // check.
        auto bytes = Sample().Build(row.Damage);
        if (row.Patch) row.Patch(bytes);
        TContainer c;
        EXPECT_EQ(c.OpenError(bytes), row.Message) << row.Name;
    }
}

TEST(TPackedFile, ReadFailsNamingTheFileAndLeavesTheBufferEmpty) {
    struct TRow {
        const char* Name;
        TPackedStore Store;
        TPackedDamage Damage;
        std::function<void(std::vector<std::uint8_t>&)> Patch;
        std::string Message;
    };
    // Messages give the hash as 16 upper-case hex digits with leading zeros. The cast makes the
    // argument match %llX on platforms where the 64-bit type is unsigned long.
    const std::string hash = [] {
        char text[24];
        std::snprintf(text, sizeof text, "%016llX",
                      static_cast<unsigned long long>(PackedNameHash("a")));
        return std::string(text);
    }();
    // The one entry's record lies right after the first block's header.
    constexpr std::size_t kRecord = 512 + 12;
    // Within a record, the decompressed size lies at 16 and the compression at 32. The entry holds
    // 2000 bytes, so declaring 1999 or 2001 is wrong by one either way. ImpossibleRatio declares
    // about 2 GB, far beyond deflate's limit of roughly 1032 to 1, and is refused with a message
    // of its own. NotZlib, BwtStageTooShort and UnknownCompression leave the data alone and change
    // only how it is said to be packed.
    const TRow rows[] = {
        {"DecompressedSizeTooLarge", TPackedStore::Zlib, TPackedDamage::WrongDecompressedSize,
         nullptr,
         "artLegacyMUL.uop is damaged (entry " + hash +
             " decompresses to 2000 bytes, not its declared 2001)"},
        {"DecompressedSizeTooSmall", TPackedStore::Zlib, TPackedDamage::None,
         [](auto& b) { le::PutU32(b.data() + kRecord + 16, 1999); },
         "artLegacyMUL.uop is damaged (entry " + hash +
             " decompresses to more than its declared 1999 bytes)"},
        {"NotZlib", TPackedStore::Stored, TPackedDamage::None,
         [](auto& b) { le::PutU16(b.data() + kRecord + 32, 1); },
         "artLegacyMUL.uop is damaged (entry " + hash + " is not valid zlib data)"},
        {"ImpossibleRatio", TPackedStore::Zlib, TPackedDamage::None,
         [](auto& b) { le::PutU32(b.data() + kRecord + 16, 0x7FFFFFFF); },
         "artLegacyMUL.uop is damaged (entry " + hash +
             " declares more decompressed bytes than zlib can give)"},
        {"StoredSizesDiffer", TPackedStore::Stored, TPackedDamage::None,
         [](auto& b) { le::PutU32(b.data() + kRecord + 16, 1); },
         "artLegacyMUL.uop is damaged (entry " + hash + " is stored but its two sizes differ)"},
        {"BwtNotZlib", TPackedStore::MarkedBwt, TPackedDamage::None, nullptr,
         "artLegacyMUL.uop is damaged (entry " + hash + " is not valid zlib data)"},
        {"BwtStageTooShort", TPackedStore::Zlib, TPackedDamage::None,
         // zlib's 2000 bytes, read as the stage's input, count far more bytes than follow.
         [](auto& b) { le::PutU16(b.data() + kRecord + 32, 3); },
         "artLegacyMUL.uop is damaged (entry " + hash + " is not valid BWT data)"},
        {"UnknownCompression", TPackedStore::Stored, TPackedDamage::None,
         [](auto& b) { le::PutU16(b.data() + kRecord + 32, 2); },
         "artLegacyMUL.uop uses an unsupported compression (2) for entry " + hash},
    };
    for (const auto& row : rows) {
        TPackedFileBuilder builder;
        builder.Add("a", Bytes(2000, 1), row.Store);
        auto bytes = builder.Build(row.Damage);
        if (row.Patch) row.Patch(bytes);
        TContainer c;
        // Outside the try on purpose: these containers must open, and an Error here would end the
        // test instead of being taken for the failure of Read.
        const auto file = c.Open(bytes);
        TMemoryStream buffer;
        // Gives the buffer 10 bytes beforehand, so the final size of 0 shows that a failed Read
        // empties it and not that it was never filled.
        buffer.SetSize(10);
        std::string message = "read";
        try {
            file->Read(*file->FindName("a"), buffer);
        } catch (const Error& e) {
            message = e.message();
        }
        EXPECT_EQ(message, row.Message) << row.Name;
        EXPECT_EQ(buffer.Size(), 0u) << row.Name;
    }
}
