#pragma once

#include "export/BatchIndex.h"

#include <string>
#include <vector>

namespace pelmora {

// Merging batch indexes (BatchIndex.h): the one index of the indexes given. Shares of one
// batch, each given once in any order, give exactly the index one run of the whole batch
// writes: their entries in task order, without "task" and "shard". Indexes of whole batches
// are joined in the order given. The indexes are read a piece at a time, twice, and at most a
// few are held open at once: memory a small multiple of the largest entry (and a few bytes a
// share), time linear in what they hold.
//
// Fails with an Error naming the file: "<name> is not a batch index (<why>)" for text that is
// not one; for shares, when two are of different batches, one is given twice, one is missing,
// or an entry's task is not of its share or comes before the one listed before it; when
// shares are mixed with whole indexes. The sink may have taken part of the index by then.
struct TIndexInput {
    std::string Name; // shown in failures
    TIndexSource* Source = nullptr;
};
void MergeBatchIndexes(const std::vector<TIndexInput>& indexes,
                       const TBatchIndexWriter::TSink& sink);

// The same over texts held in memory, the merged index returned whole.
struct TIndexFile {
    std::string Name; // shown in failures
    std::string Text;
};
std::string MergeBatchIndexes(const std::vector<TIndexFile>& indexes);

} // namespace pelmora
