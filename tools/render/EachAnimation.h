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
// Each file is the export JobOf makes of the options for that animation and view. Names gain
// the animation's safe name (UniqueSafeNames over the whole batch, so that no name meets
// another's files, a series' frames included) before any _aA_dD tag. An animation without an
// entry for an action and direction is skipped and counted. With --resume a file that exists
// is not drawn again (a series only when all of its files exist). Pictures are drawn by
// options.Jobs workers (0: one per core), each with its own data set opened from the game's
// folder, and the bytes do not depend on their number. With --json, an index of every file of
// the batch, those --resume kept included (measured again, not written). With --shard K/N only
// the tasks t (in the whole batch's order, absent ones included) with t mod N = K - 1 are run,
// under the whole batch's names, and the index is a share's (see IndexMerge.h). Unless
// --quiet, notes and a summary go to `err`.
// Fails with the first failure of any worker (the others stop after the file in hand); throws
// TBatchInterrupted when stopped. Returns the number of files written.
std::int64_t RunEachAnimation(const TRenderGame& game, const TRenderOptions& options,
                              TProgress& progress, std::ostream& err);

} // namespace pelmora::render
