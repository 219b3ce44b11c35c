#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace pelmora::render {

// How far a batch has come. The base reports nothing: the jobs take one so tests and
// non-terminal runs pass this.
class TProgress {
public:
    virtual ~TProgress() = default;
    virtual void Step(const char* what, std::int64_t done, std::int64_t total);
    // Ends the line, if one was drawn; also after a failure.
    virtual void Finish();
};

// One line on a terminal, rewritten in place with a carriage return, at most every 100 ms and
// for the last step.
class TTerminalProgress : public TProgress {
public:
    explicit TTerminalProgress(std::ostream& out) : FOut(out) {}
    void Step(const char* what, std::int64_t done, std::int64_t total) override;
    void Finish() override;

private:
    std::ostream& FOut;
    bool FShown = false;
    std::size_t FWidth = 0;
    std::chrono::steady_clock::time_point FLast{};
};

} // namespace pelmora::render
