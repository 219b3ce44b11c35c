/*
 * Renders every animation of the chosen groups to files of its own, spread over worker threads.
 * RunEachAnimation lists the animations, gets distinct names for them, turns them into an ordered
 * list of tasks, cuts that list to a share if asked, and lets the workers take tasks through a
 * shared counter. Outcomes are stored at their task's place, so index and summary follow task
 * order whichever thread finishes first. Two process-wide flags link the batch to other code: one
 * tells that it runs, the other asks it to stop.
 */
#include "EachAnimation.h"

#include "Batch.h"
#include "Jobs.h"
#include "compose/Export.h"
#include "core/base/Files.h"
#include "export/BatchIndex.h"
#include "export/Json.h"
#include "export/Naming.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

namespace pelmora::render {

// Polled by the workers between tasks and, through the export's callback, within one. A request
// counts only when made during a batch, since TRunningFlag clears it at the start.
std::atomic<bool>& BatchStopRequest() {
    static std::atomic<bool> stop{false};
    return stop;
}

std::atomic<bool>& BatchRunning() {
    static std::atomic<bool> running{false};
    return running;
}

namespace {

// Thrown by TWorker::Run when a stop request cut an export short. It has a handler of its own in
// the worker loop, so a stop is not recorded as a failure.
struct TStopped {};

// One file (an export: one series; a sheet: one sheet) of the batch.
struct TTask {
    int Group = 0;
    int Animation = 0; // index in the group's list
    int Action = -1;   // -1 for a sheet, which holds them all
    int Direction = -1;
    std::string Output;
    // Set only when a share is cut, which is also the only case where the index records it.
    std::size_t Place = 0; // in the whole batch, shares included
};

// What one task came to. Left at its defaults when the export names no files, which counts as
// neither skipped nor absent.
struct TOutcome {
    std::vector<TExportedFile> Files; // written, or with --resume kept and measured
    std::uintmax_t Bytes = 0;
    bool Skipped = false; // by --resume
    // No usable frame in the task's view or, for a sheet, in any of its views.
    bool Absent = false;
    std::string Note;
};

// The running flag is down again however a batch ends.
struct TRunningFlag {
    TRunningFlag() {
        // Cleared before the batch is announced, so a stop asked for by code that first waits for
        // the running flag is not wiped out.
        BatchStopRequest().store(false);
        BatchRunning().store(true);
    }
    ~TRunningFlag() { BatchRunning().store(false); }
};

// Tells whether the animation has at least one usable frame in this view; a missing entry and one
// without usable frames both give false. The entry number is base index plus action offset plus
// direction step: 100, 20 and 3 give entry 123.
bool HasEntry(const TRenderGame& game, int group, int animation, int action, int direction,
              TMemoryStream& scratch) {
    const TAnimation& shown = game.Catalogue.Groups[static_cast<std::size_t>(group)]
                                  .Animations[static_cast<std::size_t>(animation)];
    const TAnimationAction& a = ActionAt(game.Catalogue, action);
    const TEntrySource& entries =
        AnimationSource(*game.Data->AnimEntries, game.Data->AnimationFiles.get(), shown.File);
    // Starting with a 64-bit value makes the whole sum 64 bits wide, so a large base index cannot
    // overflow it.
    const std::int64_t n = std::int64_t{shown.BaseIndex} + a.Offset + DirectionOf(direction).Step;
    const std::optional<TEntryFrames> frames = entries.Frames(n, scratch);
    return frames && frames->Usable > 0;
}

// One worker's own game: a data set of its own (entry readers keep caches that are not shared
// between threads), the catalogue as the command set it up.
class TWorker {
public:
    // Catalogue and model are copied, so a selection made in one worker leaves the others alone.
    // The options are only referred to and must outlive the worker.
    TWorker(const TRenderGame& game, const TRenderOptions& options)
        : FOptions(options), FBaseSelection(game.Model().Selection) {
        FGame.Data = std::make_unique<TUOData>(options.Game);
        FGame.Catalogue = game.Catalogue;
        FGame.EditModel() = game.Model();
    }

    TOutcome Run(const TTask& task) {
        TOutcome out;
        // Each task starts from the command's own selection; otherwise the animation an earlier
        // task chose in another group would stay on in this one.
        FGame.EditModel().Selection = FBaseSelection;
        FGame.EditModel().Selection[static_cast<std::size_t>(task.Group)].ItemIndex =
            task.Animation;
        TRenderOptions o = FOptions;
        o.Output = task.Output;
        // The batch writes one index at its end, so a task's options name none.
        o.JsonOutput.clear();
        if (task.Action < 0) { // a sheet
            // One view with a usable frame is enough for a sheet; once it is found, `any ||`
            // spares the remaining lookups.
            bool any = false;
            for (int a : BatchActions(FGame.Catalogue, o))
                for (int d : BatchDirections(o))
                    any = any || HasEntry(FGame, task.Group, task.Animation, a, d, FScratch);
            if (!any) return out.Absent = true, out;
        } else {
            if (!HasEntry(FGame, task.Group, task.Animation, task.Action, task.Direction, FScratch))
                return out.Absent = true, out;
            o.Action = task.Action;
            o.Direction = task.Direction;
            // Without this, JobOf would still see the batch's flags beside the one view set here.
            o.AllActions = o.AllDirections = false;
        }
        const TExportJob job = JobOf(FGame, o);
        const std::vector<std::string> files = ExportFiles(FGame.Source(), job);
        // Has to come before the resume check: all_of is true for an empty list, so such a task
        // would be reported as skipped.
        if (files.empty()) return out;
        // All files must be there: if one of three is missing, the whole task is exported again.
        if (FOptions.Resume && std::all_of(files.begin(), files.end(), IsRegularFile)) {
            out.Skipped = true;
            // The index lists the files a run before this one wrote, as that run would have.
            if (!FOptions.JsonOutput.empty()) out.Files = MeasureExport(FGame.Source(), job).Files;
            return out;
        }
        // The callback answers false once a stop is requested, which lets a long export end early.
        const TExportResult result = RunExport(
            FGame.Source(), FGame.Catalogue, job,
            [](const char*, std::int64_t, std::int64_t) { return !BatchStopRequest().load(); });
        if (result.Cancelled) throw TStopped{};
        out.Files = result.Files;
        for (const TExportedFile& file : out.Files) {
            out.Bytes += std::filesystem::file_size(file.Name);
            if (file.ReductionError > 0) out.Note = ReductionNote(file.Name, file.ReductionError);
        }
        return out;
    }

private:
    TRenderGame FGame;
    const TRenderOptions& FOptions;
    const TSelection FBaseSelection;
    TMemoryStream FScratch;
};

// Lists the files of finished tasks in task order. A task without an outcome, never started or cut
// short, is passed over, so an interrupted batch still gets an index. `nameOf` leads from a task
// to its animation's name: with two animations in 8 directions each, tasks 8 to 15 all have 1.
std::string IndexJson(const TRenderGame& game, const std::vector<TTask>& tasks,
                      const std::vector<std::optional<TOutcome>>& outcomes,
                      const std::vector<std::string>& safeNames,
                      const std::vector<std::size_t>& nameOf, const TBatchShard* shard) {
    std::string text;
    TBatchIndexWriter index([&](std::string_view piece) { text += piece; }, shard);
    for (std::size_t t = 0; t < tasks.size(); ++t) {
        if (!outcomes[t]) continue;
        const TTask& task = tasks[t];
        const TAnimationGroup& group = game.Catalogue.Groups[static_cast<std::size_t>(task.Group)];
        for (const TExportedFile& w : outcomes[t]->Files) {
            TBatchIndexFile file;
            file.Group = task.Group;
            file.GroupName = group.Name;
            file.Animation = group.Animations[static_cast<std::size_t>(task.Animation)].Name;
            file.SafeName = safeNames[nameOf[t]];
            file.Action = task.Action;
            file.Direction = task.Direction;
            file.File = w.Name;
            file.Frames = w.Frames;
            if (w.Bounds)
                file.Bounds = {w.Bounds->Left, w.Bounds->Top, w.Bounds->Width(),
                               w.Bounds->Height()};
            if (shard) file.Task = task.Place;
            index.Add(BatchIndexEntry(file));
        }
    }
    index.Finish();
    return text;
}

} // namespace

std::int64_t RunEachAnimation(const TRenderGame& game, const TRenderOptions& options,
                              TProgress& progress, std::ostream& err) {
    // Needs a name: an unnamed object would be destroyed at the end of this statement, not when
    // the function is left.
    const TRunningFlag running;
    const auto start = std::chrono::steady_clock::now();

    // Every animation of the batch, in the order given, named once for the whole batch.
    std::vector<std::pair<int, int>> animations;
    // Runs parallel to `animations`: the same position in both means the same animation.
    std::vector<std::string> names;
    for (const std::string& text : options.EachAnimation) {
        const int g = ResolveGroup(text, game.Catalogue);
        const auto& list = game.Catalogue.Groups[static_cast<std::size_t>(g)].Animations;
        for (std::size_t a = 0; a < list.size(); ++a) {
            animations.emplace_back(g, static_cast<int>(a));
            names.push_back(list[a].Name);
        }
    }
    const bool tagged = options.AllActions || options.AllDirections;
    const std::vector<int> actions = BatchActions(game.Catalogue, options);
    const std::vector<int> directions = BatchDirections(options);
    // An export series' names put their tags before the name's last four characters.
    const TNaming& naming = options.Job == TJob::Export ? SeriesNaming() : ExtensionNaming();
    // The names one animation's tasks write to, by action and then direction, the order in which
    // the task loop uses them up. A sheet or a single view has one name without a view tag.
    const auto firstNames = [&](const std::string& safe) {
        const std::string base = naming.Tagged(options.Output, safe);
        std::vector<std::string> names;
        if (options.Job == TJob::Sheet || !tagged) return names.push_back(base), names;
        for (int action : actions)
            for (int direction : directions)
                names.push_back(naming.Tagged(base, ViewTag(action, direction)));
        return names;
    };
    // A series' frame names must stay clear of every other name too: "X-2" is frame 2 of X.
    const std::int32_t seriesFrames =
        options.Job == TJob::Export ? ExportFrameCount(*game.Data->AnimEntries, game.Catalogue,
                                                       game.Data->AnimationFiles.get())
                                    : 1;
    const std::vector<std::string> safeNames = UniqueSafeNames(names, [&](const std::string& safe) {
        std::vector<std::string> files = firstNames(safe);
        if (options.Job != TJob::Export) return files;
        // Each series name is spread out into its frame names: 2 actions, 8 directions and 10
        // frames give 160 for one candidate. A frame count of 0 still yields one name per series.
        std::vector<std::string> frames;
        for (const std::string& first : files)
            for (std::int32_t n = 0; n < std::max(seriesFrames, 1); ++n)
                frames.push_back(naming.Frame(first, n, seriesFrames, "bmp"));
        return frames;
    });

    std::vector<TTask> tasks;
    std::vector<std::size_t> nameOf;
    for (std::size_t i = 0; i < animations.size(); ++i) {
        const auto [g, a] = animations[i];
        if (options.Job == TJob::Sheet) {
            tasks.push_back({g, a, -1, -1, naming.Tagged(options.Output, safeNames[i])});
            nameOf.push_back(i);
            continue;
        }
        const std::vector<std::string> outputs = firstNames(safeNames[i]);
        std::size_t v = 0;
        for (int action : actions)
            for (int direction : directions) {
                // `v` moves through `outputs` in step with these loops. Untagged, there is one
                // pair and one name, so 0 fits.
                tasks.push_back({g, a, action, direction, outputs[tagged ? v++ : 0]});
                nameOf.push_back(i);
            }
    }

    // A share keeps every N-th task of the whole list, named as the whole batch names it.
    std::optional<TBatchShard> shard;
    if (options.ShardGiven) {
        // Taken from the whole list before it is cut, so every share of one batch describes the
        // same tasks and total.
        std::vector<std::string> described;
        for (const TTask& task : tasks)
            described.push_back(std::to_string(task.Group) + ' ' + std::to_string(task.Animation) +
                                ' ' + std::to_string(task.Action) + ' ' +
                                std::to_string(task.Direction) + ' ' + task.Output);
        shard = TBatchShard{static_cast<std::uint64_t>(options.ShardIndex),
                            static_cast<std::uint64_t>(options.ShardCount), tasks.size(),
                            BatchFingerprint(described)};
        const auto count = static_cast<std::size_t>(options.ShardCount);
        // ShardIndex counts from 1. Of 10 tasks, share 2 of 3 starts at 1 and keeps 1, 4 and 7.
        const auto part = static_cast<std::size_t>(options.ShardIndex - 1);
        std::vector<TTask> kept;
        std::vector<std::size_t> keptNames;
        for (std::size_t t = part; t < tasks.size(); t += count) {
            kept.push_back(std::move(tasks[t]));
            kept.back().Place = t;
            keptNames.push_back(nameOf[t]);
        }
        // Both lists are replaced together, as they must stay parallel.
        tasks = std::move(kept);
        nameOf = std::move(keptNames);
    }

    // The index is checked first, so a batch never writes over one of the game's files.
    const TFileSet& keep = game.Data->HeldFiles();
    if (!options.JsonOutput.empty()) CheckTarget(options.JsonOutput, keep);

    // hardware_concurrency may return 0 when the number is not known, hence the floor of 1.
    int workers = options.Jobs > 0
                      ? options.Jobs
                      : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // No more workers than tasks, yet at least one: 8 threads and 3 tasks give 3, an empty list
    // gives one that returns at once.
    workers = std::max(1, std::min<int>(workers, static_cast<int>(tasks.size())));

    std::vector<std::optional<TOutcome>> outcomes(tasks.size());
    // Guards the outcomes, the counters, `failure`, `stopped` and the progress line while workers
    // run.
    std::mutex lock;
    std::size_t next = 0;
    std::int64_t done = 0, written = 0;
    std::exception_ptr failure;
    bool stopped = false;
    const auto work = [&](TWorker& worker) {
        for (;;) {
            std::size_t t;
            {
                const std::lock_guard<std::mutex> hold(lock);
                // Checked before the stop request, so a stop that comes when no task is left to
                // hand out does not by itself mark the batch as interrupted. After a failure no
                // new task is taken, while those under way in other workers go on.
                if (failure || next >= tasks.size()) return;
                if (BatchStopRequest().load()) {
                    stopped = true;
                    return;
                }
                t = next++;
            }
            try {
                // Runs without the lock, so exports proceed side by side; only the bookkeeping
                // after it is serialised.
                TOutcome outcome = worker.Run(tasks[t]);
                const std::lock_guard<std::mutex> hold(lock);
                // Counted before the outcome is moved away. Files kept by --resume may be listed
                // too but were not written now.
                if (!outcome.Skipped) written += static_cast<std::int64_t>(outcome.Files.size());
                outcomes[t] = std::move(outcome);
                ++done;
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                char what[64];
                std::snprintf(what, sizeof what, "Writing files (%.1f a second)",
                              seconds > 0 ? static_cast<double>(written) / seconds : 0.0);
                progress.Step(what, done, static_cast<std::int64_t>(tasks.size()));
            } catch (const TStopped&) {
                const std::lock_guard<std::mutex> hold(lock);
                stopped = true;
                return;
            } catch (...) {
                const std::lock_guard<std::mutex> hold(lock);
                // The first failure is kept for the caller. It must not leave this function, since
                // an exception escaping a thread ends the program.
                if (!failure) failure = std::current_exception();
                return;
            }
        }
    };

    {
        // Workers are opened before any is started, so that a folder that cannot be opened
        // again fails before anything is written.
        std::vector<std::unique_ptr<TWorker>> pool;
        for (int w = 0; w < workers; ++w)
            pool.push_back(std::make_unique<TWorker>(game, options));
        // A single worker runs on the calling thread.
        if (workers == 1) {
            work(*pool[0]);
        } else {
            std::vector<std::thread> threads;
            for (int w = 0; w < workers; ++w)
                threads.emplace_back(work, std::ref(*pool[static_cast<std::size_t>(w)]));
            for (std::thread& thread : threads)
                thread.join();
        }
    }
    progress.Finish();
    // Safe to read without the lock, as all threads have been joined. A failed batch gets neither
    // index nor summary.
    if (failure) std::rethrow_exception(failure);

    std::int64_t skipped = 0, absent = 0;
    std::uintmax_t bytes = 0;
    for (const auto& outcome : outcomes) {
        if (!outcome) continue;
        skipped += outcome->Skipped;
        absent += outcome->Absent;
        bytes += outcome->Bytes;
        if (!outcome->Note.empty() && !options.Quiet) err << outcome->Note << '\n';
    }
    if (!options.JsonOutput.empty()) {
        const std::string json =
            IndexJson(game, tasks, outcomes, safeNames, nameOf, shard ? &*shard : nullptr);
        WriteWholeFile(options.JsonOutput, {json.begin(), json.end()}, options.JsonOutput, keep);
    }
    if (!options.Quiet) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        char time[32];
        std::snprintf(time, sizeof time, "%.2f", seconds);
        err << "pelmora-render: " << (stopped ? "interrupted: " : "") << written
            << " files written, " << bytes << " bytes, " << time << " seconds; " << skipped
            << " skipped by --resume; " << absent << " absent entries skipped\n";
    }
    // Thrown last, when index and summary are already written; RenderCommand maps it to its exit
    // code.
    if (stopped) throw TBatchInterrupted();
    return written;
}

} // namespace pelmora::render
