#include "export/IndexMerge.h"

#include "core/base/Error.h"
#include "export/Json.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

namespace pelmora {

namespace {

// JsonText writes a path's byte that is no UTF-8 as a lone low surrogate "\udcXX", which no
// JSON reader takes as text. Before parsing, each such escape becomes the pair for U+10FFFE
// (the mark JsonText turns back into "\udc") followed by its two digits, so a merged index
// writes the path exactly as the batch did. A mark the file spelt itself would come out
// changed: text holding one is refused.
constexpr std::string_view kMarkBytes = "\xF4\x8F\xBF\xBE";

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool SameLower(std::string_view text, std::size_t at, std::string_view lower) {
    if (at + lower.size() > text.size()) return false;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        char c = text[at + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

// An index nests three deep; the writer's layout recurses, so a deeper text is refused.
constexpr int kMaxDepth = 32;

enum class TScan { Ok, Mark, Deep };

TScan MarkEscapedBytes(std::string_view text, std::string& out) {
    if (text.find(kMarkBytes) != std::string_view::npos) return TScan::Mark;
    out.reserve(text.size());
    bool inString = false;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!inString) {
            inString = c == '"';
            if (c == '[' || c == '{') ++depth;
            if (c == ']' || c == '}') --depth;
            if (depth > kMaxDepth) return TScan::Deep;
            out += c;
            continue;
        }
        if (c == '"') {
            inString = false;
            out += c;
            continue;
        }
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        if (SameLower(text, i, "\\udbff\\udffe")) return TScan::Mark;
        if (SameLower(text, i, "\\udc") && i + 5 < text.size() && IsHex(text[i + 4]) &&
            IsHex(text[i + 5])) {
            out += "\\udbff\\udffe";
            out += text[i + 4];
            out += text[i + 5];
            i += 5;
            continue;
        }
        out += c;
        out += text[++i]; // the escaped character, a quote or backslash included
    }
    return TScan::Ok;
}

[[noreturn]] void NotAnIndex(const std::string& name, const std::string& why) {
    throw Error(name + " is not a batch index (" + why + ")");
}

struct TShare {
    std::uint64_t Part = 0, Of = 0, Tasks = 0;
    std::string Batch;
    const std::string* Name = nullptr;
};

std::uint64_t Count(const TJson& value, const std::string& name, const char* member) {
    if (!value.is_number_unsigned()) NotAnIndex(name, std::string(member) + " is no count");
    return value.get<std::uint64_t>();
}

std::string ShareText(std::uint64_t part, std::uint64_t of) {
    return "share " + std::to_string(part) + " of " + std::to_string(of);
}
std::string ShareText(const TShare& share) {
    return ShareText(share.Part, share.Of);
}

} // namespace

std::string BatchFingerprint(const std::vector<std::string>& tasks) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto add = [&](unsigned char c) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    };
    for (const std::string& task : tasks) {
        for (const char c : task)
            add(static_cast<unsigned char>(c));
        add(0);
    }
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string MergeBatchIndexes(const std::vector<TIndexFile>& indexes) {
    struct TEntry {
        std::uint64_t Task;
        TJson Value;
    };
    std::vector<TEntry> entries;
    std::vector<TShare> shares;
    const std::string* whole = nullptr;
    for (const TIndexFile& file : indexes) {
        std::string text;
        switch (MarkEscapedBytes(file.Text, text)) {
        case TScan::Mark:
            NotAnIndex(file.Name, "it holds the character U+10FFFE");
        case TScan::Deep:
            NotAnIndex(file.Name, "nested deeper than " + std::to_string(kMaxDepth));
        case TScan::Ok:
            break;
        }
        TJson document;
        try {
            document = TJson::parse(text);
        } catch (const TJson::exception& e) {
            NotAnIndex(file.Name, e.what());
        }
        if (!document.is_object()) NotAnIndex(file.Name, "no object");
        const auto files = document.find("files");
        if (files == document.end() || !files->is_array())
            NotAnIndex(file.Name, "no \"files\" list");
        const auto shard = document.find(kShardMember);
        if (shard == document.end()) {
            whole = &file.Name;
            for (const TJson& entry : *files)
                entries.push_back({0, entry});
            continue;
        }
        if (!shard->is_object()) NotAnIndex(file.Name, "\"shard\" is no object");
        TShare share;
        share.Name = &file.Name;
        for (const char* member : {"part", "of", "tasks", "batch"})
            if (!shard->contains(member))
                NotAnIndex(file.Name, "\"shard\" lacks \"" + std::string(member) + "\"");
        share.Part = Count((*shard)["part"], file.Name, "part");
        share.Of = Count((*shard)["of"], file.Name, "of");
        share.Tasks = Count((*shard)["tasks"], file.Name, "tasks");
        if (!(*shard)["batch"].is_string()) NotAnIndex(file.Name, "batch is no text");
        share.Batch = (*shard)["batch"].get<std::string>();
        if (share.Part < 1 || share.Part > share.Of)
            NotAnIndex(file.Name, "its share " + std::to_string(share.Part) + " of " +
                                      std::to_string(share.Of) + " cannot be");
        for (const TShare& other : shares) {
            if (other.Of != share.Of || other.Tasks != share.Tasks || other.Batch != share.Batch)
                throw Error(*other.Name + " and " + file.Name + " are shares of different batches");
            if (other.Part == share.Part)
                throw Error(*other.Name + " and " + file.Name + " are both " + ShareText(share));
        }
        for (const TJson& entry : *files) {
            if (!entry.is_object() || !entry.contains(kTaskMember))
                NotAnIndex(file.Name, "an entry has no \"task\"");
            const std::uint64_t task = Count(entry[kTaskMember], file.Name, kTaskMember);
            if (task >= share.Tasks || task % share.Of != share.Part - 1)
                throw Error(file.Name + " lists task " + std::to_string(task) +
                            ", which is not of " + ShareText(share));
            TJson value = entry;
            value.erase(kTaskMember);
            entries.push_back({task, std::move(value)});
        }
        shares.push_back(share);
    }
    if (!shares.empty()) {
        if (whole)
            throw Error(*whole + " is a whole batch's index and " + *shares.front().Name +
                        " a share's: merge the shares of one batch alone");
        const TShare& first = shares.front();
        // The parts are distinct and 1 to N, so fewer than N shares lack one: the first such.
        if (shares.size() != first.Of) {
            std::set<std::uint64_t> parts;
            for (const TShare& share : shares)
                parts.insert(share.Part);
            std::uint64_t missing = 1;
            while (parts.count(missing))
                ++missing;
            throw Error(ShareText(missing, first.Of) + " is missing (" + *first.Name + " is " +
                        ShareText(first) + ")");
        }
        // Each task's files stay together in the order their share lists them.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const TEntry& a, const TEntry& b) { return a.Task < b.Task; });
    }
    TJson merged;
    TJson& files = merged["files"] = TJson::array();
    for (TEntry& entry : entries)
        files.push_back(std::move(entry.Value));
    return JsonText(merged);
}

} // namespace pelmora
