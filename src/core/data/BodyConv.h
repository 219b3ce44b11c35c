#pragma once

#include "core/data/AnimFileKind.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// Where a body's animations are drawn from: a file and the body's number in that file's
// numbering.
struct TBodyPlace {
    TAnimFile File = TAnimFile::Anim;
    std::int32_t Body = 0;
    bool operator==(const TBodyPlace&) const = default;
};

// bodyconv.def: which bodies the later expansions moved to anim2.mul to anim5.mul. A text file,
// one body a line, fields separated by blanks or tabs:
//
//   original  anim2  anim3  anim4  anim5  [more columns, not read]
//
// A negative number (the game writes -1) means the body is not in that file; a missing or
// non-numeric column counts as -1. '#' starts a comment that runs to the end of the line;
// lines whose first field is not a number are skipped. When a body is listed twice, its last
// line counts.
class TBodyConv {
public:
    // Reads the file's text. Never fails: whatever is not understood is skipped.
    static TBodyConv Parse(const std::string& text);
    // Reads the file at `path` a piece at a time, as Parse reads its text: memory holds the
    // table (a few bytes a line), never the file. Fails with "Cannot open file <shownName>"
    // or "Stream read error".
    static TBodyConv Read(const std::string& path, const std::string& shownName);

    // The first of the four files whose column holds a number for `body`, with that number;
    // nothing when the body is not listed or every column is negative.
    std::optional<TBodyPlace> Find(std::int32_t body) const;
    // The bodies the table sends to `place`, in number order. Never fails.
    std::vector<std::int32_t> BodiesAt(TBodyPlace place) const;

    std::size_t Size() const { return FLines.size(); }

private:
    class TBuilder;
    struct TLine {
        std::int32_t Original = 0;
        TBodyPlace Place; // File Unknown: the line moves the body nowhere
    };
    std::vector<TLine> FLines; // by Original, each once
};

// The file's name in a game folder.
inline const char* const kBodyConvFile = "bodyconv.def";

} // namespace pelmora
