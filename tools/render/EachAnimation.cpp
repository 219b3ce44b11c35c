#include "EachAnimation.h"

#include "Batch.h"
#include "ExportJob.h"
#include "SheetJob.h"
#include "codec/Bmp.h"
#include "codec/Format.h"
#include "codec/Png.h"
#include "compose/Animation.h"
#include "compose/Export.h"
#include "compose/Sheet.h"
#include "core/base/Files.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace pelmora::render {

std::string SafeFileName(const std::string& name) {
    if (name.empty()) return "_";
    std::string safe = name;
    for (char& c : safe) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!kept) c = '_';
    }
    return safe;
}

std::vector<std::string> UniqueSafeNames(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    std::set<std::string> taken;
    for (const std::string& name : names) {
        const std::string safe = SafeFileName(name);
        std::string unique = safe;
        // A made-up "x-2" may itself be an animation's own safe name: count on until free.
        for (int n = 2; taken.count(unique) != 0; ++n)
            unique = safe + "-" + std::to_string(n);
        taken.insert(unique);
        out.push_back(unique);
    }
    return out;
}

std::string WithAnimationTag(const std::string& path, const std::string& tag) {
    const std::size_t slash = path.rfind('/');
    const std::size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    const std::size_t split = dot == std::string::npos || dot < fileStart ? path.size() : dot;
    return path.substr(0, split) + "_" + tag + path.substr(split);
}

std::atomic<bool>& BatchStopRequest() {
    static std::atomic<bool> stop{false};
    return stop;
}

std::atomic<bool>& BatchRunning() {
    static std::atomic<bool> running{false};
    return running;
}

namespace {

struct TStopped {};

// One file (an export: one series; a sheet: one sheet) of the batch.
struct TTask {
    int Group = 0;
    int Animation = 0; // index in the group's list
    int Action = -1;   // -1 for a sheet, which holds them all
    int Direction = -1;
    std::string Output;
};

struct TWritten {
    std::string File;
    std::int64_t Frames = 0;
    std::optional<TBounds> Bounds;
};

struct TOutcome {
    std::vector<TWritten> Files;
    std::uintmax_t Bytes = 0;
    bool Skipped = false; // by --resume
    bool Absent = false;
    std::string Note;
};

// Stops an export or a sheet between frames when a stop is asked for.
class TStopCheck : public TProgress {
public:
    void Step(const char*, std::int64_t, std::int64_t) override {
        if (BatchStopRequest().load()) throw TStopped{};
    }
};

// The running flag is down again however a batch ends.
struct TRunningFlag {
    TRunningFlag() {
        BatchStopRequest().store(false);
        BatchRunning().store(true);
    }
    ~TRunningFlag() { BatchRunning().store(false); }
};

bool HasEntry(const TRenderGame& game, int group, int animation, int action, int direction,
              TMemoryStream& scratch) {
    const TAnimation& shown = game.Catalogue.Groups[static_cast<std::size_t>(group)]
                                  .Animations[static_cast<std::size_t>(animation)];
    const TAnimationAction& a = ActionAt(game.Catalogue, action);
    const TEntrySource& entries =
        AnimationSource(*game.Data->AnimEntries, game.Data->AnimationFiles.get(), shown.File);
    const std::int64_t n = std::int64_t{shown.BaseIndex} + a.Offset + DirectionOf(direction).Step;
    const std::optional<TEntryFrames> frames = entries.Frames(n, scratch);
    return frames && frames->Usable > 0;
}

std::optional<TBounds> CoverageBounds(const TCoverage& coverage) {
    TBounds b{coverage.Width(), coverage.Height(), 0, 0};
    for (int y = 0; y < coverage.Height(); ++y)
        for (int x = 0; x < coverage.Width(); ++x)
            if (coverage.Drawn(x, y)) {
                b.Left = std::min(b.Left, x);
                b.Top = std::min(b.Top, y);
                b.Right = std::max(b.Right, x + 1);
                b.Bottom = std::max(b.Bottom, y + 1);
            }
    if (b.Empty()) return std::nullopt;
    return b;
}

std::vector<std::string> SeriesFiles(const std::string& first, std::int32_t count) {
    std::vector<std::string> files;
    for (std::int32_t n = 0; n < count; ++n)
        files.push_back(n == 0 ? first : ExportName(first, n));
    return files;
}

// One worker's own game: a data set of its own (entry readers keep caches that are not shared
// between threads), the catalogue as the command set it up.
class TWorker {
public:
    TWorker(const TRenderGame& game, const TRenderOptions& options)
        : FOptions(options), FBaseSelection(game.Selection) {
        FGame.Data = std::make_unique<TUOData>(options.Game);
        FGame.Catalogue = game.Catalogue;
        FGame.Selection = game.Selection;
    }

    TOutcome Run(const TTask& task) {
        TOutcome out;
        FGame.Selection = FBaseSelection;
        FGame.Selection[static_cast<std::size_t>(task.Group)].ItemIndex = task.Animation;
        const TFileSet& keep = FGame.Data->HeldFiles();
        TRenderOptions o = FOptions;
        o.Output = task.Output;
        o.JsonOutput.clear();
        if (task.Action < 0) { // a sheet
            bool any = false;
            for (int a : BatchActions(FGame.Catalogue, o))
                for (int d : BatchDirections(o))
                    any = any || HasEntry(FGame, task.Group, task.Animation, a, d, FScratch);
            if (!any) return out.Absent = true, out;
            if (FOptions.Resume && IsRegularFile(task.Output)) return out.Skipped = true, out;
            TStopCheck check;
            const std::int64_t tiles = RunSheet(FGame, o, check);
            out.Files.push_back({task.Output, tiles, std::nullopt});
        } else {
            if (!HasEntry(FGame, task.Group, task.Animation, task.Action, task.Direction, FScratch))
                return out.Absent = true, out;
            o.Action = task.Action;
            o.Direction = task.Direction;
            o.AllActions = o.AllDirections = false;
            if (o.Job == TJob::Export)
                RunSeries(o, out);
            else if (FOptions.Resume && IsRegularFile(task.Output))
                out.Skipped = true;
            else if (o.Job == TJob::Animation)
                RunAnimated(o, keep, out);
            else
                RunPicture(o, keep, out);
        }
        for (const TWritten& w : out.Files)
            out.Bytes += std::filesystem::file_size(w.File);
        return out;
    }

private:
    void RunSeries(const TRenderOptions& o, TOutcome& out) {
        const std::int32_t count = ExportFrameCount(*FGame.Data->AnimEntries, FGame.Catalogue,
                                                    FGame.Data->AnimationFiles.get());
        const std::vector<std::string> files = SeriesFiles(o.Output, count);
        if (files.empty()) return;
        if (FOptions.Resume && std::all_of(files.begin(), files.end(), IsRegularFile)) {
            out.Skipped = true;
            return;
        }
        TStopCheck check;
        RunExport(FGame, o, check);
        for (const std::string& file : files)
            out.Files.push_back({file, 1, std::nullopt});
    }

    void RunAnimated(const TRenderOptions& o, const TFileSet& keep, TOutcome& out) {
        const TAnimationLook look{o.ScaleIndex, o.Width, o.Height, o.Background};
        TAnimationFrames frames = ComposeAnimation(FGame.Source(), o.Action, o.Direction, look, [] {
            if (BatchStopRequest().load()) throw TStopped{};
        });
        if (o.Trim) CropFrames(frames, TrimBounds(FigureBounds(frames), 0, o.Width, o.Height));
        const TBounds figure = FigureBounds(frames);
        const int error = WriteAnimationFile(*FormatOfFile(o.Output), o.Output, frames,
                                             {o.DelayMs, o.Loops}, o.Transparent, keep);
        if (error > 0)
            out.Note = "pelmora-render: " + o.Output +
                       ": frames of more than 255 colours were reduced to 255 (no colour moved "
                       "by more than " +
                       std::to_string(error) + " in red, green or blue)";
        out.Files.push_back({o.Output, static_cast<std::int64_t>(frames.Count()),
                             figure.Empty() ? std::nullopt : std::optional<TBounds>(figure)});
    }

    void RunPicture(const TRenderOptions& o, const TFileSet& keep, TOutcome& out) {
        TBitmap24 picture(o.Width, o.Height);
        TCoverage coverage;
        RenderView(picture, &coverage, FGame.Source(), ViewOf(o, o.Action, o.Direction, o.Frame));
        const bool png =
            o.Output.size() >= 4 && (o.Output.ends_with(".png") || o.Output.ends_with(".PNG") ||
                                     o.Output.ends_with(".Png"));
        if (png)
            WritePng(o.Output, picture,
                     o.Transparent ? std::span<const std::uint8_t>(coverage.Bytes())
                                   : std::span<const std::uint8_t>(),
                     keep);
        else
            WriteBmp(o.Output, picture, 24, keep);
        out.Files.push_back({o.Output, 1, CoverageBounds(coverage)});
    }

    TRenderGame FGame;
    const TRenderOptions& FOptions;
    const TSelection FBaseSelection;
    TMemoryStream FScratch;
};

// The first name of an export series with "_<tag>" before its last four characters, the part
// the viewer's frame names replace.
std::string SeriesTagged(const std::string& first, const std::string& tag) {
    const std::size_t split = first.size() - std::min<std::size_t>(4, first.size());
    return first.substr(0, split) + "_" + tag + first.substr(split);
}

std::string IndexJson(const TRenderGame& game, const std::vector<TTask>& tasks,
                      const std::vector<std::optional<TOutcome>>& outcomes,
                      const std::vector<std::string>& safeNames,
                      const std::vector<std::size_t>& nameOf) {
    std::string json = "{\n  \"files\": [";
    bool first = true;
    for (std::size_t t = 0; t < tasks.size(); ++t) {
        if (!outcomes[t]) continue;
        const TTask& task = tasks[t];
        const TAnimationGroup& group = game.Catalogue.Groups[static_cast<std::size_t>(task.Group)];
        for (const TWritten& w : outcomes[t]->Files) {
            json += first ? "\n    {" : ",\n    {";
            first = false;
            json += "\"group\": " + std::to_string(task.Group) +
                    ", \"groupName\": " + JsonString(group.Name) + ", \"animation\": " +
                    JsonString(group.Animations[static_cast<std::size_t>(task.Animation)].Name) +
                    ", \"safeName\": " + JsonString(safeNames[nameOf[t]]);
            if (task.Action >= 0)
                json += ", \"action\": " + std::to_string(task.Action) +
                        ", \"direction\": " + std::to_string(task.Direction);
            json += ", \"file\": " + JsonString(w.File) +
                    ", \"frames\": " + std::to_string(w.Frames) + ", \"bounds\": ";
            if (w.Bounds)
                json += "{\"x\": " + std::to_string(w.Bounds->Left) +
                        ", \"y\": " + std::to_string(w.Bounds->Top) +
                        ", \"w\": " + std::to_string(w.Bounds->Width()) +
                        ", \"h\": " + std::to_string(w.Bounds->Height()) + "}";
            else
                json += "null";
            json += "}";
        }
    }
    json += first ? "]\n}\n" : "\n  ]\n}\n";
    return json;
}

} // namespace

std::int64_t RunEachAnimation(const TRenderGame& game, const TRenderOptions& options,
                              TProgress& progress, std::ostream& err) {
    const TRunningFlag running;
    const auto start = std::chrono::steady_clock::now();

    // Every animation of the batch, in the order given, named once for the whole batch.
    std::vector<std::pair<int, int>> animations;
    std::vector<std::string> names;
    for (const std::string& text : options.EachAnimation) {
        const int g = ResolveGroup(text, game.Catalogue);
        const auto& list = game.Catalogue.Groups[static_cast<std::size_t>(g)].Animations;
        for (std::size_t a = 0; a < list.size(); ++a) {
            animations.emplace_back(g, static_cast<int>(a));
            names.push_back(list[a].Name);
        }
    }
    const std::vector<std::string> safeNames = UniqueSafeNames(names);

    const bool tagged = options.AllActions || options.AllDirections;
    std::vector<TTask> tasks;
    std::vector<std::size_t> nameOf;
    const std::vector<int> actions = BatchActions(game.Catalogue, options);
    const std::vector<int> directions = BatchDirections(options);
    for (std::size_t i = 0; i < animations.size(); ++i) {
        const auto [g, a] = animations[i];
        if (options.Job == TJob::Sheet) {
            tasks.push_back({g, a, -1, -1, WithAnimationTag(options.Output, safeNames[i])});
            nameOf.push_back(i);
            continue;
        }
        // An export's series names put their tags before the name's last four characters.
        const std::string base = options.Job == TJob::Export
                                     ? SeriesTagged(options.Output, safeNames[i])
                                     : WithAnimationTag(options.Output, safeNames[i]);
        for (int action : actions)
            for (int direction : directions) {
                std::string output = base;
                if (tagged)
                    output = options.Job == TJob::Export ? SeriesName(base, action, direction)
                                                         : TaggedName(base, action, direction);
                tasks.push_back({g, a, action, direction, output});
                nameOf.push_back(i);
            }
    }

    // The index is checked first, so a batch never writes over one of the game's files.
    const TFileSet& keep = game.Data->HeldFiles();
    if (!options.JsonOutput.empty()) CheckTarget(options.JsonOutput, keep);

    int workers = options.Jobs > 0
                      ? options.Jobs
                      : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    workers = std::max(1, std::min<int>(workers, static_cast<int>(tasks.size())));

    std::vector<std::optional<TOutcome>> outcomes(tasks.size());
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
                if (failure || next >= tasks.size()) return;
                if (BatchStopRequest().load()) {
                    stopped = true;
                    return;
                }
                t = next++;
            }
            try {
                TOutcome outcome = worker.Run(tasks[t]);
                const std::lock_guard<std::mutex> hold(lock);
                written += static_cast<std::int64_t>(outcome.Files.size());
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
        const std::string json = IndexJson(game, tasks, outcomes, safeNames, nameOf);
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
    if (stopped) throw TBatchInterrupted();
    return written;
}

} // namespace pelmora::render
