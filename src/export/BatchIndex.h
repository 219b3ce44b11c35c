#pragma once

#include "export/Json.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

class TFileStream;

// The batch index: the JSON file a batch (`--each-animation --json`) writes, one entry a file
// written, and the one file that reads and writes it.
//
//   {
//     "shard": {"part": K, "of": N, "tasks": T, "batch": ID},     only a share's
//     "files": [
//       {"group": .., "groupName": .., "animation": .., "safeName": .., "action": ..,
//        "direction": .., "file": .., "frames": .., "bounds": {x, y, w, h} | null,
//        "task": t},                                              "task" only a share's
//       ...
//     ]
//   }
//
// The index of one share of a sharded batch (`--shard K/N`) differs from a whole batch's in
// two additive members: "shard" (T the whole batch's tasks, ID a fingerprint of their list)
// and, in each entry, its task's place in the whole batch. Tasks go to shares in turn: task t
// to share t mod N + 1.
inline constexpr const char* kShardMember = "shard";
inline constexpr const char* kTaskMember = "task";

// The fingerprint of a batch's task list, from the text each task is described by: 16 hex
// digits of FNV-1a over the texts, each ended by a NUL. The same list gives the same text on
// every machine.
std::string BatchFingerprint(const std::vector<std::string>& tasks);

struct TBatchShard {
    std::uint64_t Part = 1, Of = 1, Tasks = 0;
    std::string Batch;
};

// One file a batch wrote, as its index lists it.
struct TBatchIndexFile {
    int Group = 0;
    std::string GroupName, Animation; // Windows-1252, as the catalogue has them
    std::string SafeName;
    int Action = -1, Direction = -1; // -1: a sheet, which holds every action
    std::string File;                // the path's bytes
    std::int64_t Frames = 1;
    std::optional<std::array<int, 4>> Bounds; // x, y, w, h
    std::optional<std::uint64_t> Task;        // a share's entries only
};

// An index's entry for the file. Never fails.
TJson BatchIndexEntry(const TBatchIndexFile& file);

// Writes an index a piece at a time, in the program's layout (JsonText), to a sink that takes
// each piece as it comes: the same bytes JsonText gives for the whole document. `rows` says
// whether the list holds an object (then one entry a line); a writer of the batch's own entries
// always passes true. Fails only as the sink does.
class TBatchIndexWriter {
public:
    using TSink = std::function<void(std::string_view)>;
    TBatchIndexWriter(TSink sink, const TBatchShard* shard, bool rows = true);
    void Add(const TJson& entry);
    void Finish();

private:
    TSink FSink;
    bool FRows;
    bool FFirst = true;
};

// Where an index's bytes are read from: a file or a text.
class TIndexSource {
public:
    virtual ~TIndexSource() = default;
    // Reads up to `count` bytes at `offset`: how many were read, 0 at the end. Fails with
    // "Cannot open file <name>" or "Stream read error".
    virtual std::size_t ReadAt(std::uint64_t offset, char* to, std::size_t count) = 0;
    // Lets go of whatever is held open; the next read opens it again. Never fails.
    virtual void Release() {}
};

// A file, opened on the first read and again after each Release.
class TIndexFileSource : public TIndexSource {
public:
    TIndexFileSource(std::string path, std::string shownName);
    ~TIndexFileSource() override;
    std::size_t ReadAt(std::uint64_t offset, char* to, std::size_t count) override;
    void Release() override;

private:
    std::string FPath, FShownName;
    std::unique_ptr<TFileStream> FFile;
};

// A text held by the caller, given at most `most` bytes a read (as a file may give fewer bytes
// than asked).
class TIndexTextSource : public TIndexSource {
public:
    explicit TIndexTextSource(std::string_view text, std::size_t most = SIZE_MAX)
        : FText(text), FMost(most) {}
    std::size_t ReadAt(std::uint64_t offset, char* to, std::size_t count) override;

private:
    std::string_view FText;
    std::size_t FMost;
};

// Reads an index a piece at a time: memory a small multiple of its largest entry, whatever the
// file's size. Check reads it through once; Start and Next then give its entries in order.
// Every failure of the text is an Error "<name> is not a batch index (<why>)"; a failure to
// read fails as the source does.
class TBatchIndexReader {
public:
    TBatchIndexReader(TIndexSource& source, std::string name);
    const std::string& Name() const { return FName; }

    // Reads the whole text once, checking its syntax (JSON, nested at most 32 deep, without the
    // character U+10FFFE, which the writer keeps for a path's bytes that are no UTF-8), that it is
    // an object with a "files" list, and its "shard" when there is one. Entries are only
    // checked as JSON here; Next checks the rest.
    void Check();
    // After Check: the share's identity, none for a whole batch's index.
    const std::optional<TBatchShard>& Shard() const { return FShard; }
    // After Check: whether some entry is an object (the writer's entries always are).
    bool HasObjectEntries() const { return FObjectEntries; }

    // Goes to the first entry.
    void Start();
    // Where the next entry starts, for Seek.
    std::uint64_t At() const { return FBufAt + FPos; }
    void Seek(std::uint64_t offset);
    // The next entry, false past the last. On a share's index each entry is an object with a
    // "task" of the share, not before the entry before it, which `task` receives and the entry
    // loses; otherwise "an entry has no \"task\"", "task is no count", "<name> lists task <t>,
    // which is not of share K of N" or "<name> lists task <t> after task <u>".
    bool Next(TJson& entry, std::uint64_t& task);
    // Frees the buffer and lets the source go until the next read. Never fails.
    void Release();
    // Reads through `buffer` from now on, which readers used one at a time may share, so that
    // many of them hold one piece between them. Never fails.
    void ShareBuffer(std::vector<char>& buffer);

private:
    int Peek();
    int Get();
    bool Fill();
    [[noreturn]] void Bad(const std::string& why);
    void Space();
    void Expect(char c);
    void Value(int depth);
    void Text(std::string* keep, std::size_t keepAtMost);
    void Number();
    void Word(const char* word);
    void ReadEntry(std::string_view text, TJson& entry, std::uint64_t& task);
    // Value(depth), its text appended to `text` when that is not null.
    void CapturedValue(int depth, std::string* text);

    TIndexSource& FSource;
    std::string FName;
    std::vector<char> FOwnBuf;
    std::vector<char>* FBuf = &FOwnBuf;
    std::uint64_t FBufAt = 0;
    std::size_t FLen = 0, FPos = 0;
    std::string* FCapture = nullptr;

    std::optional<TBatchShard> FShard;
    std::uint64_t FFilesAt = 0; // just past the list's '['
    bool FObjectEntries = false;
    bool FFirst = true;
    std::optional<std::uint64_t> FLastTask;
};

} // namespace pelmora
