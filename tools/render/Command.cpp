/*
 * Takes a command line from parsing to exit code. RenderCommand answers help and version itself,
 * picks the progress line and turns what RunJob throws into a message and a code. RunJob first
 * settles the jobs that need no opened game, then opens the game, adapts it to the options step by
 * step, and hands over to a listing, the batch or the single job. It works on a copy of the
 * options, so the caller's stay as given.
 */
#include "Command.h"

#include "CommandLine.h"
#include "EachAnimation.h"
#include "Game.h"
#include "Jobs.h"
#include "core/base/Error.h"
#include "core/base/Files.h"
#include "core/data/GameFileLookup.h"
#include "export/IndexMerge.h"

#include <memory>
#include <new>

namespace pelmora::render {

namespace {

// --merge-index: no game folder is read; the inputs are read a piece at a time and the merged
// index written as it comes, put in place only once whole.
void MergeIndexes(const TRenderOptions& options) {
    // The inputs hold plain pointers to the sources, so these must outlive the merge; unique_ptr
    // keeps each at its address while the vector grows.
    std::vector<std::unique_ptr<TIndexFileSource>> sources;
    std::vector<TIndexInput> inputs;
    for (const std::string& name : options.MergeInputs) {
        sources.push_back(std::make_unique<TIndexFileSource>(name, name));
        inputs.push_back({name, sources.back().get()});
    }
    TSafeFile out(options.Output, options.Output);
    MergeBatchIndexes(inputs,
                      [&](std::string_view piece) { out.Write(piece.data(), piece.size()); });
    out.Commit();
}

// The item ids --list-animations shows, from the folder's tiledata.mul; without a readable
// one the list goes on without ids, and standard error says why.
std::optional<TItemIds> ListedItemIds(const TRenderGame& game, const TRenderOptions& options,
                                      std::ostream& err) {
    try {
        std::optional<TItemIds> ids = ReadItemIds(game.Data->Lookup());
        if (!ids && !options.Quiet)
            err << "pelmora-render: " << kTileDataFile << " not found: no item ids listed\n";
        return ids;
    } catch (const Error& e) {
        if (!options.Quiet) err << "pelmora-render: " << e.message() << ": no item ids listed\n";
        return std::nullopt;
    }
}

} // namespace

void RunJob(const TRenderOptions& given, TProgress& progress, std::ostream& out,
            std::ostream& err) {
    if (given.Job == TJob::MergeIndex) {
        MergeIndexes(given);
        return;
    }
    // Listing hues takes neither character nor catalogue, so it returns before OpenGame and checks
    // the folder itself.
    if (given.Job == TJob::ListHues) {
        if (!IsGameFolder(given.Game)) throw Error(kNotAGameFolder);
        out << HueListText(TUOData(given.Game));
        return;
    }
    TRenderGame game = OpenGame(given.Game, given.Character, given.Catalogue);
    TRenderOptions options = given;
    ResolveAction(options, game.Catalogue);
    FillModel(game, options);
    ApplyHues(game, options.Hues);
    ChooseMount(game, options.Mount);
    // Tries come after the hues and the mount, so they act on the game as those steps left it.
    ApplyTries(game, options.Tries, [&](const std::string& line) {
        if (!options.Quiet) err << "pelmora-render: trying " << line << '\n';
    });
    if (!options.Quiet) {
        for (const std::string& warning : MissingHueWarnings(game))
            err << warning << '\n';
        // Told once; whatever the other files serve is still drawn.
        for (const std::string& problem : game.Data->AnimationProblems())
            err << "pelmora-render: " << problem << '\n';
    }
    // A listing wins over the batch when both are asked for. RunEachAnimation finishes the
    // progress line itself, so returning early here skips nothing.
    if (!options.EachAnimation.empty() && options.Job != TJob::ListActions &&
        options.Job != TJob::ListAnimations && options.Job != TJob::ListMounts) {
        RunEachAnimation(game, options, progress, err);
        return;
    }
    switch (options.Job) {
    case TJob::ListActions:
        out << ActionList(game.Catalogue);
        break;
    case TJob::ListMounts:
        out << MountList(RideableMounts(game));
        break;
    case TJob::ListAnimations: {
        // Must live until AnimationList returns, which gets a pointer into it, or null when there
        // are no ids.
        const std::optional<TItemIds> ids = ListedItemIds(game, options, err);
        out << AnimationList(game.Catalogue, ids ? &*ids : nullptr);
        break;
    }
    case TJob::Single:
    case TJob::Animation:
    case TJob::Frames:
    case TJob::Export:
    case TJob::Sheet:
        RunRenderJob(game, options, progress, err);
        break;
    // Help and Version end in RenderCommand, ListHues and MergeIndex in the early returns above.
    // Naming them instead of using a default lets a compiler warn about a new job not handled
    // here.
    case TJob::Help:
    case TJob::Version:
    case TJob::ListHues:
    case TJob::MergeIndex:
        break;
    }
    progress.Finish();
}

int RenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  bool terminal) {
    TRenderOptions options;
    try {
        options = ParseRenderArgs(args);
    } catch (const UsageError& e) {
        err << cli::UsageLine("pelmora-render", e.what());
        return 2;
    }
    if (options.Job == TJob::Help) {
        out << HelpText();
        return 0;
    }
    if (options.Job == TJob::Version) {
        out << VersionText();
        return 0;
    }

    // Both are built outside the try block, so the handlers can still finish the one in use.
    TProgress silent;
    TTerminalProgress line(err);
    TProgress& progress = terminal && !options.Quiet ? line : silent;
    std::string failure;
    try {
        RunJob(options, progress, out, err);
        return 0;
    } catch (const TBatchInterrupted&) {
        // 130 is 128 plus 2, the shell's code for a command ended by SIGINT. RunEachAnimation has
        // finished the progress line before it throws this.
        return 130;
    } catch (const UsageError& e) {
        // Only the catalogue can tell an action's name or range, or a group's.
        progress.Finish();
        err << cli::UsageLine("pelmora-render", e.what());
        return 2;
    } catch (const Error& e) {
        failure = e.message();
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so its handler has to stand before the
        // general one, or what() would be printed instead.
        failure = "Out of memory";
    } catch (const std::exception& e) {
        failure = e.what();
    }
    progress.Finish();
    err << ErrorBoxText(failure) << '\n';
    return 1;
}

} // namespace pelmora::render
