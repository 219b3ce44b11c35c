/*
 * Shows a batch's progress as one terminal line that each drawn step overwrites, until Finish ends
 * it and resets the state for another.
 */
#include "Progress.h"

namespace pelmora::render {

void TProgress::Step(const char*, std::int64_t, std::int64_t) {}
void TProgress::Finish() {}

void TTerminalProgress::Step(const char* what, std::int64_t done, std::int64_t total) {
    const auto now = std::chrono::steady_clock::now();
    // The last step passes the throttle, so 250/250 appears even 5 ms after 249/250.
    if (FShown && done < total && now - FLast < std::chrono::milliseconds(100)) return;
    FLast = now;
    std::string line = std::string(what) + " " + std::to_string(done) + "/" + std::to_string(total);
    // A shorter line than the last must blank out the rest of it.
    const std::size_t width = line.size();
    if (width < FWidth) line.append(FWidth - width, ' ');
    // The length without padding is kept.
    FWidth = width;
    FOut << '\r' << line << std::flush;
    FShown = true;
}

void TTerminalProgress::Finish() {
    if (FShown) FOut << '\n' << std::flush;
    FShown = false;
    FWidth = 0;
}

} // namespace pelmora::render
