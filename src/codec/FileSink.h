#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pelmora {

// A file being written by an encoder, through a buffer of its own so that encoders may hand
// over small pieces. Write and WriteGather do not throw, so they may be called from a C
// library's callback; they report a failure once and the sink stays failed.
class TFileSink {
public:
    // Creates or replaces the file: "Cannot create file <shownName>".
    TFileSink(const std::string& path, const std::string& shownName);
    // Closes the file, whatever was written; a sink not closed by Close() reports nothing.
    ~TFileSink();
    TFileSink(const TFileSink&) = delete;
    TFileSink& operator=(const TFileSink&) = delete;

    bool Write(const void* bytes, std::size_t count);
    // Writes the pieces in order, each straight from where it lies.
    bool WriteGather(std::span<const std::span<const std::uint8_t>> pieces);
    bool Failed() const { return FFailed; }

    // Writes what is buffered and closes the file: "Stream write error" when any write failed.
    void Close();

private:
    bool Flush();

    int FHandle = -1;
    bool FFailed = false;
    std::vector<std::uint8_t> FBuffer;
};

} // namespace pelmora
