#pragma once

#include "Options.h"
#include "Progress.h"

#include <ostream>
#include <string>
#include <vector>

namespace pelmora::render {

// Opens the game and runs the job the options name; listings go to `out`, warnings to `err`.
// Failures are pelmora::Error, or a UsageError for an --action or --hue the catalogue cannot
// take.
void RunJob(const TRenderOptions& options, TProgress& progress, std::ostream& out,
            std::ostream& err);

// The whole command: parses `args` (without the program name), runs the job and maps the
// outcome to the exit code: 0 done, 1 a failure (its message with the error box's full stop on
// `err`), 2 a usage error (with a hint; an --action outside the catalogue included). The progress
// line goes to `err` when `terminal`.
int RenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  bool terminal);

} // namespace pelmora::render
