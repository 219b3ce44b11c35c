// The batch index merge over arbitrary texts: the input is cut at each NUL byte into the
// indexes given. Whatever it accepts, its output is a whole index that merges to itself, and
// the same when the texts are read a few bytes at a time (as the first byte says), so that
// every place a piece of the reader can end is tried.

#include "core/base/Error.h"
#include "export/IndexMerge.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace pelmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<TIndexFile> indexes(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            indexes.push_back({});
            continue;
        }
        indexes.back().Text += static_cast<char>(data[i]);
    }
    for (std::size_t i = 0; i < indexes.size(); ++i)
        indexes[i].Name = "index" + std::to_string(i);
    std::string merged;
    try {
        merged = MergeBatchIndexes(indexes);
        if (MergeBatchIndexes({{"merged", merged}}) != merged) __builtin_trap();
    } catch (const Error&) {
        merged.clear();
    }
    const std::size_t most = size > 0 ? 1 + data[0] % 16 : 1;
    std::vector<TIndexTextSource> sources;
    sources.reserve(indexes.size());
    std::vector<TIndexInput> inputs;
    for (const TIndexFile& index : indexes) {
        sources.emplace_back(index.Text, most);
        inputs.push_back({index.Name, &sources.back()});
    }
    std::string inPieces;
    try {
        MergeBatchIndexes(inputs, [&](std::string_view piece) { inPieces += piece; });
    } catch (const Error&) {
        inPieces.clear();
    }
    if (inPieces != merged) __builtin_trap();
    return 0;
}
