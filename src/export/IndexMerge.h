#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

// The batch index of one share of a sharded batch (`--shard K/N`) differs from a whole batch's
// in two additive members: a top member "shard" {"part": K, "of": N, "tasks": T, "batch": ID}
// (T the whole batch's tasks, ID a fingerprint of their list) and, in each file's entry, its
// task's place in the whole batch, "task". Tasks go to shares in turn: task t to share
// t mod N + 1.
inline constexpr const char* kShardMember = "shard";
inline constexpr const char* kTaskMember = "task";

// The fingerprint of a batch's task list, from the text each task is described by: 16 hex
// digits of FNV-1a over the texts, each ended by a NUL. The same list gives the same text on
// every machine.
std::string BatchFingerprint(const std::vector<std::string>& tasks);

struct TIndexFile {
    std::string Name; // shown in failures
    std::string Text;
};

// The one index of the indexes given, in the program's JSON layout (JsonText). Shares of one
// batch, each given once in any order, give exactly the index one run of the whole batch
// writes: their entries in task order, without "task" and "shard". Indexes of whole batches
// are joined in the order given. Fails with an Error naming the file: "<name> is not a batch
// index (<why>)" for text that is not one; for shares, when two are of different batches,
// one is given twice, one is missing, or an entry's task is not of its share or is listed
// twice; when shares are mixed with whole indexes.
std::string MergeBatchIndexes(const std::vector<TIndexFile>& indexes);

} // namespace pelmora
