// The batch index merge over arbitrary texts: the input is cut at each NUL byte into the
// indexes given. Whatever it accepts, its output is a whole index that merges to itself.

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
    try {
        const std::string merged = MergeBatchIndexes(indexes);
        if (MergeBatchIndexes({{"merged", merged}}) != merged) __builtin_trap();
    } catch (const Error&) {
    }
    return 0;
}
