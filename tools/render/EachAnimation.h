#pragma once

#include "Game.h"
#include "Options.h"
#include "Progress.h"

#include <atomic>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelmora::render {

// `name` made fit for a file name on any system: ASCII letters, digits, '-' and '_' are kept,
// every other byte becomes '_' (so a Latin-1 letter is one '_'). An empty name gives "_".
std::string SafeFileName(const std::string& name);

// SafeFileName of each name, in order, with "-2", "-3", ... added to a name an earlier one
// already took, so no two are the same.
std::vector<std::string> UniqueSafeNames(const std::vector<std::string>& names);

// `path` with "_<tag>" put before its extension (the part from the file name's last dot), or at
// its end when it has none: out.gif and Cloak give out_Cloak.gif.
std::string WithAnimationTag(const std::string& path, const std::string& tag);

// Set (from a signal handler too: it is lock-free) to stop a running batch; cleared when a
// batch starts.
std::atomic<bool>& BatchStopRequest();
// Whether a batch is running, so that a SIGINT handler can tell a batch, which stops cleanly,
// from any other job, which the signal ends at once.
std::atomic<bool>& BatchRunning();

// Thrown by RunEachAnimation once a batch stopped on BatchStopRequest has written its summary;
// the command exits with 130, as a shell does for a process ended by SIGINT.
class TBatchInterrupted : public std::runtime_error {
public:
    TBatchInterrupted() : std::runtime_error("interrupted") {}
};

// --each-animation: for every animation of each group named, in turn (that group showing it, the
// others as the game's selection has them), the job the options name for each action and
// direction of the batch, one file (an export: one series) each; a sheet holds all of them.
// Names gain the animation's safe name (UniqueSafeNames over the whole batch) before any
// _aA_dD tag. An animation without an entry for an action and direction is skipped and
// counted. With --resume a file that exists is not drawn again (a series only when all of its
// files exist). Pictures are drawn by options.Jobs workers (0: one per core), each with its own
// data set opened from the game's folder, and the bytes do not depend on their number. With
// --json, an index of the files written. Unless --quiet, notes and a summary go to `err`.
// Fails with the first failure of any worker (the others stop after the file in hand); throws
// TBatchInterrupted when stopped. Returns the number of files written.
std::int64_t RunEachAnimation(const TRenderGame& game, const TRenderOptions& options,
                              TProgress& progress, std::ostream& err);

} // namespace pelmora::render
