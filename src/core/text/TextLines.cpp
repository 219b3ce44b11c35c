/*
 * Cuts text into lines for callers that hold the bytes and for those that read a file piece by
 * piece. Both ways feed one line cutter, which carries the unfinished line and a pending CR from
 * piece to piece, and then finish it once. The functions that return a list are sinks that move
 * each line out. Writing builds the whole output in memory before it is handed to the file.
 */
#include "core/text/TextLines.h"

#include "core/base/Error.h"

namespace pelmora {

namespace {
// Cuts bytes fed in pieces into lines, handing each to `line` as it ends; a CR at the end of
// one piece and an LF at the start of the next still make one line end.
class TLineCutter {
public:
    // Keeps a reference, so the sink must outlive the cutter.
    explicit TLineCutter(const TLineSink& line) : FSink(line) {}

    // Returns false once a NUL byte has ended the text.
    bool Feed(const char* bytes, std::size_t count) {
        std::size_t i = 0;
        while (i < count) {
            // The CR has already ended its line, so an LF right after it is dropped. With "a\r" in
            // one piece and "\nb" in the next, the lines are "a" and "b".
            if (FAfterCr) {
                FAfterCr = false;
                if (bytes[i] == '\n') {
                    ++i;
                    continue;
                }
            }
            const std::size_t start = i;
            while (i < count && bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != '\0')
                ++i;
            if (i > start) {
                FLine.append(bytes + start, i - start);
                FOpen = true;
            }
            // The piece ran out inside a line; its start waits in FLine for the next Feed.
            if (i == count) break;
            // Text before the NUL is already in FLine, so Finish still hands it over.
            if (bytes[i] == '\0') return false;
            FAfterCr = bytes[i] == '\r';
            EndLine();
            ++i;
        }
        return true;
    }

    // Hands over a last line that has no line end. FOpen is false after a line end, so "a\r\n"
    // gives one line and not an extra empty one.
    void Finish() {
        if (FOpen) EndLine();
    }

private:
    void EndLine() {
        FSink(FLine);
        // The sink may have moved the string away, so it is cleared before more is appended.
        FLine.clear();
        FOpen = false;
    }
    const TLineSink& FSink;
    std::string FLine;
    bool FOpen = false;
    bool FAfterCr = false;
};

constexpr std::size_t kPiece = 1 << 16;
} // namespace

void ForEachLine(const std::string& bytes, const TLineSink& line) {
    TLineCutter cutter(line);
    cutter.Feed(bytes.data(), bytes.size());
    cutter.Finish();
}

void ForEachLine(const TFileStream& file, const TLineSink& line) {
    TLineCutter cutter(line);
    std::string piece(kPiece, '\0');
    for (std::int64_t offset = 0;;) {
        const std::int64_t n = file.ReadAt(offset, piece.data(), piece.size());
        if (n < 0) throw Error(msg::StreamReadError);
        if (n == 0 || !cutter.Feed(piece.data(), static_cast<std::size_t>(n))) break;
        // Goes on by what was really read, so a short read leaves no gap; only 0 counts as the
        // end.
        offset += n;
    }
    cutter.Finish();
}

TStrings SplitLines(const std::string& bytes) {
    TStrings lines;
    ForEachLine(bytes, [&](std::string& line) { lines.push_back(std::move(line)); });
    return lines;
}

TStrings ReadLines(const TFileStream& file) {
    TStrings lines;
    ForEachLine(file, [&](std::string& line) { lines.push_back(std::move(line)); });
    return lines;
}

TStrings ReadLines(const std::string& fileName, const std::string& dir) {
    return ReadLines(TFileStream(InDir(dir, fileName), fileName));
}

void WriteLines(const std::string& fileName, const TStrings& lines, const TFileSet& keep) {
    std::vector<std::uint8_t> bytes;
    for (const auto& line : lines) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    WriteWholeFile(fileName, bytes, fileName, keep);
}

} // namespace pelmora
