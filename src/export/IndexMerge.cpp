#include "export/IndexMerge.h"

#include "core/base/Error.h"

#include <functional>
#include <memory>
#include <queue>
#include <unordered_map>

namespace pelmora {

namespace {

// Up to this many indexes stay open between two reads; past it each is let go after each
// read, so a batch of many shares never runs out of handles or holds a piece of each.
constexpr std::size_t kOpenAtOnce = 64;

std::string ShareText(std::uint64_t part, std::uint64_t of) {
    return "share " + std::to_string(part) + " of " + std::to_string(of);
}

// The next entries of one share, from `reader` at its next entry, that belong to the task of
// the first: written, and the task of the one after returned (none at the end), the reader
// left at it.
std::optional<std::uint64_t> WriteTask(TBatchIndexReader& reader, TBatchIndexWriter& writer) {
    TJson entry;
    std::uint64_t task = 0, first = 0;
    bool any = false;
    for (;;) {
        const std::uint64_t at = reader.At();
        if (!reader.Next(entry, task)) return std::nullopt;
        if (any && task != first) {
            reader.Seek(at);
            return task;
        }
        first = task;
        any = true;
        writer.Add(entry);
    }
}

// The first entry's task, the reader left before it.
std::optional<std::uint64_t> FirstTask(TBatchIndexReader& reader) {
    reader.Start();
    TJson entry;
    std::uint64_t task = 0;
    if (!reader.Next(entry, task)) return std::nullopt;
    reader.Start();
    return task;
}

} // namespace

void MergeBatchIndexes(const std::vector<TIndexInput>& indexes,
                       const TBatchIndexWriter::TSink& sink) {
    const bool letGo = indexes.size() > kOpenAtOnce;
    // Let go after each use, the readers take turns with one piece.
    std::vector<char> shared;
    std::vector<std::unique_ptr<TBatchIndexReader>> readers;
    std::vector<TBatchIndexReader*> shares; // by part, once all are known
    std::unordered_map<std::uint64_t, TBatchIndexReader*> byPart;
    const TBatchIndexReader* whole = nullptr;
    bool rows = false;
    for (const TIndexInput& input : indexes) {
        readers.push_back(std::make_unique<TBatchIndexReader>(*input.Source, input.Name));
        TBatchIndexReader& reader = *readers.back();
        if (letGo) reader.ShareBuffer(shared);
        reader.Check();
        if (letGo) reader.Release();
        rows = rows || reader.HasObjectEntries();
        if (!reader.Shard()) {
            whole = &reader;
            continue;
        }
        const TBatchShard& share = *reader.Shard();
        if (!byPart.empty()) {
            const TBatchIndexReader& other = *byPart.begin()->second;
            const TBatchShard& first = *other.Shard();
            if (first.Of != share.Of || first.Tasks != share.Tasks || first.Batch != share.Batch)
                throw Error(other.Name() + " and " + reader.Name() +
                            " are shares of different batches");
        }
        const auto [place, added] = byPart.emplace(share.Part, &reader);
        if (!added)
            throw Error(place->second->Name() + " and " + reader.Name() + " are both " +
                        ShareText(share.Part, share.Of));
        shares.push_back(&reader);
    }

    if (shares.empty()) {
        TBatchIndexWriter writer(sink, nullptr, rows);
        TJson entry;
        std::uint64_t task = 0;
        for (const auto& reader : readers) {
            reader->Start();
            while (reader->Next(entry, task))
                writer.Add(entry);
            reader->Release();
        }
        writer.Finish();
        return;
    }
    if (whole)
        throw Error(whole->Name() + " is a whole batch's index and " + shares.front()->Name() +
                    " a share's: merge the shares of one batch alone");
    const TBatchShard& first = *shares.front()->Shard();
    // The parts are distinct and 1 to N, so fewer than N shares lack one: the first such.
    if (shares.size() != first.Of) {
        std::uint64_t missing = 1;
        while (byPart.count(missing))
            ++missing;
        throw Error(ShareText(missing, first.Of) + " is missing (" + shares.front()->Name() +
                    " is " + ShareText(first.Part, first.Of) + ")");
    }

    // Each share lists its tasks in order, so the next task of the whole batch is the least
    // of the shares' next ones; a task's files stay together in the order their share lists
    // them.
    TBatchIndexWriter writer(sink, nullptr, true);
    using TNext = std::pair<std::uint64_t, TBatchIndexReader*>;
    std::priority_queue<TNext, std::vector<TNext>, std::greater<>> next;
    for (TBatchIndexReader* share : shares) {
        if (const auto task = FirstTask(*share)) next.emplace(*task, share);
        if (letGo) share->Release();
    }
    while (!next.empty()) {
        TBatchIndexReader& share = *next.top().second;
        next.pop();
        if (const auto task = WriteTask(share, writer)) next.emplace(*task, &share);
        if (letGo) share.Release();
    }
    writer.Finish();
}

std::string MergeBatchIndexes(const std::vector<TIndexFile>& indexes) {
    std::vector<TIndexTextSource> sources;
    sources.reserve(indexes.size());
    std::vector<TIndexInput> inputs;
    for (const TIndexFile& file : indexes) {
        sources.emplace_back(file.Text);
        inputs.push_back({file.Name, &sources.back()});
    }
    std::string merged;
    MergeBatchIndexes(inputs, [&](std::string_view piece) { merged += piece; });
    return merged;
}

} // namespace pelmora
