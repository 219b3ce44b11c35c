/*
 * Builds output file names. One strategy puts tags and frame numbers in front of the extension,
 * the other follows a numbered BMP series; both sit behind one interface and are reached through
 * two accessor functions. The strategies hold no data, so one shared instance of each is enough.
 * Separately, arbitrary names are reduced to plain ASCII and then made distinct, counting the
 * files each name stands for. Paths are split at '/' alone, and the folder part passes through
 * unchanged.
 */
#include "export/Naming.h"

#include "compose/Export.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace pelmora {

namespace {
std::size_t FileStart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// A dot in a folder does not count: in "v1.2/walk" the last dot is at 2, before the file name's
// start at 5, so the path's size, 9, is returned.
std::size_t ExtensionAt(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos || dot < FileStart(path) ? path.size() : dot;
}

class TExtensionNaming final : public TNaming {
public:
    std::string Tagged(const std::string& path, const std::string& tag) const override {
        const std::size_t at = ExtensionAt(path);
        return path.substr(0, at) + "_" + tag + path.substr(at);
    }
    std::string Frame(const std::string& first, std::int32_t n, std::int32_t count,
                      const std::string& ending) const override {
        std::string number = std::to_string(n);
        // The highest frame number is count - 1, so 1001 frames need four digits and frame 7
        // becomes "0007"; up to 1000 frames keep three.
        const std::size_t digits =
            std::max<std::size_t>(3, std::to_string(std::max(count - 1, 0)).size());
        if (number.size() < digits) number.insert(0, digits - number.size(), '0');
        return first.substr(0, ExtensionAt(first)) + "_" + number + "." + ending;
    }
};

class TSeriesNaming final : public TNaming {
public:
    std::string Tagged(const std::string& path, const std::string& tag) const override {
        const std::size_t start = FileStart(path);
        // The frame names drop the last four characters, which must then be the name's own
        // and not the tag's. A shorter file name is dropped whole by the viewer's rule as well.
        if (path.size() - start < 4) return path.substr(0, start) + "_" + tag + ".bmp";
        const std::size_t split = path.size() - 4;
        return path.substr(0, split) + "_" + tag + path.substr(split);
    }
    std::string Frame(const std::string& first, std::int32_t n, std::int32_t,
                      const std::string&) const override {
        return n == 0 ? first : ExportName(first, n);
    }
};
} // namespace

const TNaming& ExtensionNaming() {
    static const TExtensionNaming naming;
    return naming;
}

const TNaming& SeriesNaming() {
    static const TSeriesNaming naming;
    return naming;
}

std::string ViewTag(int action, int direction) {
    return "a" + std::to_string(action) + "_d" + std::to_string(direction);
}

std::string SafeFileName(const std::string& name) {
    if (name.empty()) return "_";
    std::string safe = name;
    for (char& c : safe) {
        // Plain ranges rather than isalnum, whose answer depends on the locale and which must not
        // be given a negative char.
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!kept) c = '_';
    }
    return safe;
}

std::vector<std::string>
UniqueSafeNames(const std::vector<std::string>& names,
                const std::function<std::vector<std::string>(const std::string&)>& filesOf) {
    std::vector<std::string> out;
    out.reserve(names.size());
    std::unordered_set<std::string> taken;     // names, and every file a name stands for
    std::unordered_map<std::string, int> next; // the counter to try next, per safe name
    const auto files = [&](const std::string& name) {
        return filesOf ? filesOf(name) : std::vector<std::string>{name};
    };
    // The name is tested beside its files, since filesOf may return a list without the name
    // itself.
    const auto free = [&](const std::string& name, const std::vector<std::string>& list) {
        return taken.count(name) == 0 &&
               std::none_of(list.begin(), list.end(),
                            [&](const std::string& f) { return taken.count(f) != 0; });
    };
    for (const std::string& name : names) {
        const std::string safe = SafeFileName(name);
        std::string unique = safe;
        std::vector<std::string> list = files(unique);
        if (!free(unique, list)) {
            // try_emplace starts a new counter at 2 and leaves an existing one alone. For "X",
            // "X-2", "X" the third finds "X-2" taken, gets "X-3" and leaves the counter at 4.
            int& n = next.try_emplace(safe, 2).first->second;
            // A made-up "x-2" may itself be an animation's own safe name: count on until free.
            do {
                unique = safe + "-" + std::to_string(n++);
                list = files(unique);
            } while (!free(unique, list));
        }
        // The set only grows, so a later name has to give way to an earlier one. Insert first: the
        // push below moves the string away.
        taken.insert(unique);
        taken.insert(list.begin(), list.end());
        out.push_back(std::move(unique));
    }
    return out;
}

} // namespace pelmora
