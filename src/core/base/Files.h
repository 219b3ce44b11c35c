#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {

// `name` taken relative to `dir`; an empty dir is the working directory and an absolute name
// stays as it is.
std::string InDir(const std::string& dir, const std::string& name);

bool IsRegularFile(const std::string& path);

// Game folders copied from a system whose names match in any letter case keep names such as
// "Anim.idx": finds `name` in `dir` as a regular file, the exact name first, then any name that
// differs only in ASCII letter case. Returns the name as it stands in the folder.
std::optional<std::string> FindFileAnyCase(const std::string& dir, const std::string& name);

// FindFileAnyCase for many names in one folder: the folder's names are listed once, and again
// only when the folder changed (another folder in its place, or another modification time;
// one changed within the last second is listed every time), where FindFileAnyCase reads the
// whole folder for each name not found as spelled. May be used
// from several threads; a copy starts without a listing.
class TFolderNames {
public:
    explicit TFolderNames(std::string dir = {}) : FDir(std::move(dir)) {}
    TFolderNames(const TFolderNames& other) : FDir(other.FDir) {}
    TFolderNames& operator=(const TFolderNames& other);

    // As FindFileAnyCase(dir, name). Never fails.
    std::optional<std::string> Find(const std::string& name) const;

private:
    struct TStamp {
        std::uint64_t Device = 0, Inode = 0;
        std::int64_t Seconds = 0, Nanoseconds = 0;
        bool operator==(const TStamp&) const = default;
    };
    std::string FDir;
    mutable std::mutex FLock;
    mutable std::optional<TStamp> FListed;
    mutable std::vector<std::string> FNames;
};

// A file's identity whatever name reaches it (a link, another hard link): device and inode.
struct TFileId {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    bool operator==(const TFileId&) const = default;
};

// Files that a writer must leave alone, such as the game files a data set holds.
class TFileSet {
public:
    void Add(TFileId id);
    void Add(const TFileSet& files);
    // Adds the file that `path` names, following symbolic links; nothing when there is none.
    void AddFile(const std::string& path);
    bool Contains(TFileId id) const;
    std::size_t Size() const { return FIds.size(); }

private:
    std::set<std::pair<std::uint64_t, std::uint64_t>> FIds; // device, inode
};

// A regular file held open read-only for the life of the object.
class TFileStream {
public:
    // Opens without waiting (a named pipe would otherwise stall the open until some writer
    // came) and keeps only a regular file. Anything else (a missing file, a folder, a pipe, a
    // device) fails with "Cannot open file <shownName>".
    TFileStream(const std::string& path, const std::string& shownName);
    ~TFileStream();
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    std::int64_t Size() const;
    TFileId Id() const { return FId; }
    // Reads up to count bytes at offset; returns how many were read, -1 on failure.
    std::int64_t ReadAt(std::int64_t offset, void* destination, std::size_t count) const;

    // The file's size as a buffer size, checked before anything is allocated for it: fails
    // with "Out of memory while expanding memory stream" when no buffer could hold it.
    std::size_t WholeSize() const;
    // Reads the first `count` bytes into `destination`: "Stream read error" when the file
    // yields fewer.
    void ReadStart(void* destination, std::size_t count) const;

private:
    int FHandle = -1;
    TFileId FId;
};

// Reads a whole file into one buffer of its size. Fails as TFileStream opens, with "Out of
// memory while expanding memory stream" for a size no buffer can hold, or "Stream read error"
// when the file yields fewer bytes than its size.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path, const std::string& shownName);

// A whole file's bytes in a buffer that was not cleared before the file was read into it: for
// the big tables read once, where clearing costs as much as the reading.
struct TFileBytes {
    std::unique_ptr<std::uint8_t[]> Data;
    std::size_t Size = 0;
};
// ReadWholeFile into a TFileBytes; fails as ReadWholeFile does.
TFileBytes ReadWholeFileBytes(const std::string& path, const std::string& shownName);

// A file written out of sight and put in place of its target only once complete, so a failed
// or killed write never leaves a torn file: the bytes go to a temporary file in the target's
// folder (without a name while the system offers that, so a killed process leaves nothing),
// which Commit renames over the target. An existing target keeps its permission bits. A
// symbolic link is written through: its destination is replaced and the link stays.
//
// Only bytes are asked for, whole or in pieces: encoders that produce rows write them as
// they come.
class TSafeFile {
public:
    // Checks the target and opens the temporary. Fails with "Cannot create file <shownName>"
    // when the target exists but is no regular file (a folder, a pipe, a device), is a link
    // that leads nowhere, may not be written by the user, or is one of `keep`; or when no
    // file can be created in its folder (missing, not writable).
    TSafeFile(const std::string& path, const std::string& shownName, const TFileSet& keep = {});
    // Without Commit the temporary is removed and the target stays as it was.
    ~TSafeFile();
    TSafeFile(const TSafeFile&) = delete;
    TSafeFile& operator=(const TSafeFile&) = delete;

    // Fails with "Stream write error" (a full disk, a size limit).
    void Write(const void* bytes, std::size_t count);
    // Writes the pieces in order, each straight from where it lies; fails as Write.
    void WriteGather(std::span<const std::span<const std::uint8_t>> pieces);
    // The temporary's handle, for a writer that fills it at given positions (pwrite, a
    // reflink); -1 once committed or discarded.
    int Handle() const { return FHandle; }
    // Forces what is written to the disk, for files that take their place as a unit with
    // others: "Stream write error" when it cannot.
    void Sync();
    // Puts the file in place. Fails with "Stream write error" when the written bytes cannot be
    // flushed, or "Cannot create file <shownName>" when the target cannot be replaced; either
    // way the target stays as it was.
    void Commit();

private:
    // Closes what is open and removes the temporary unless it was put in place.
    void Discard();
    [[noreturn]] void Fail(const std::string& message);
    std::string FShownName;
    std::string FName;     // the target's name inside its folder
    std::string FTempName; // the temporary's name, once it has one
    bool FNew = false;     // no file had the target's name when it was checked
    int FFolder = -1;
    int FHandle = -1;
};

// Checks that `path` may be created or replaced as TSafeFile would, creating nothing: for a
// writer that makes the file itself. Fails as TSafeFile's constructor does.
void CheckTarget(const std::string& path, const TFileSet& keep);
// CheckTarget of each path in order, failing at the first that fails; each folder is probed
// for a new file once, however many of the paths lie in it.
void CheckTargets(const std::vector<std::string>& paths, const TFileSet& keep);

// Lets a write past the process's file-size limit (ulimit -f) fail with EFBIG, as a full disk
// does, so it is reported as "Stream write error" like any failed write: by default the system
// ends the process with SIGXFSZ instead, with no word and a temporary left behind. Every
// program calls it once at its start. Never fails.
void IgnoreFileSizeSignal();

// Creates or replaces a file with the given bytes through a TSafeFile, failing as it does.
void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                    const std::string& shownName, const TFileSet& keep = {});

} // namespace pelmora
