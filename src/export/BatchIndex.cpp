/*
 * Writes the JSON index of a batch, whole or one share of it, and reads such an index back.
 * Writing streams through a sink: the constructor, Add for each entry, then Finish. Reading pulls
 * bytes from a source in pieces, so a long index need not be held in memory; Peek and Get feed a
 * recursive syntax check, and captured values go on to the JSON parser. Check comes first, since
 * it finds where the list begins and reads the share; Start and Next then hand out the entries.
 */
#include "export/BatchIndex.h"

#include "core/base/Error.h"
#include "core/base/Files.h"
#include "core/text/Windows1252.h"

#include <algorithm>
#include <cstdio>

namespace pelmora {

namespace {

// JsonText writes a path's byte that is no UTF-8 as a lone low surrogate "\udcXX", which no
// JSON reader takes as text. Before an entry is parsed, each such escape becomes the pair for
// U+10FFFE (the mark JsonText turns back into "\udc") followed by its two digits, so it is
// written again exactly as the batch wrote it. A mark the file spelt itself would come out
// changed: text holding one is refused.
constexpr std::string_view kMarkBytes = "\xF4\x8F\xBF\xBE";

// An index nests three deep; the writer's layout recurses, so a deeper text is refused.
constexpr int kMaxDepth = 32;

// What is read at once; a reader holds one such piece.
constexpr std::size_t kPiece = 16 * 1024;

bool IsHex(int c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(int c) {
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

bool SameLower(std::string_view text, std::size_t at, std::string_view lower) {
    return at + lower.size() <= text.size() && AsciiLower(text.substr(at, lower.size())) == lower;
}

[[noreturn]] void NotAnIndex(const std::string& name, const std::string& why) {
    throw Error(name + " is not a batch index (" + why + ")");
}

// One piece of JSON (an entry, the share's member, a member's name), its escaped bytes marked
// as said above, parsed. Fails as the reader does.
TJson ParsePiece(std::string_view text, const std::string& name) {
    // The raw mark is refused up front, since once marks are inserted below the two could not be
    // told apart.
    if (text.find(kMarkBytes) != std::string_view::npos)
        NotAnIndex(name, "it holds the character U+10FFFE");
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!inString || c != '\\' || i + 1 >= text.size()) {
            // Only an unescaped quote gets here, so each one opens or closes a text.
            if (c == '"') inString = !inString;
            out += c;
            continue;
        }
        if (SameLower(text, i, "\\udbff\\udffe"))
            NotAnIndex(name, "it holds the character U+10FFFE");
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
    try {
        return TJson::parse(out);
    } catch (const TJson::exception& e) {
        NotAnIndex(name, e.what());
    }
}

std::uint64_t Count(const TJson& value, const std::string& name, const char* member) {
    // The parser stores whole numbers without a minus sign as unsigned, so -1 and 1.0 are refused
    // here.
    if (!value.is_number_unsigned()) NotAnIndex(name, std::string(member) + " is no count");
    return value.get<std::uint64_t>();
}

std::string ShareText(const TBatchShard& share) {
    return "share " + std::to_string(share.Part) + " of " + std::to_string(share.Of);
}

TBatchShard ReadShard(const TJson& shard, const std::string& name) {
    if (!shard.is_object()) NotAnIndex(name, "\"shard\" is no object");
    for (const char* member : {"part", "of", "tasks", "batch"})
        if (!shard.contains(member))
            NotAnIndex(name, "\"shard\" lacks \"" + std::string(member) + "\"");
    TBatchShard share;
    share.Part = Count(shard["part"], name, "part");
    share.Of = Count(shard["of"], name, "of");
    share.Tasks = Count(shard["tasks"], name, "tasks");
    if (!shard["batch"].is_string()) NotAnIndex(name, "batch is no text");
    share.Batch = shard["batch"].get<std::string>();
    // This also makes Of at least 1, which ReadEntry relies on when it divides by it.
    if (share.Part < 1 || share.Part > share.Of)
        NotAnIndex(name, "its " + ShareText(share) + " cannot be");
    return share;
}

} // namespace

// A 64-bit FNV-1a hash over the tasks in order, as 16 hex digits with leading zeros. The zero byte
// after each task marks its end, so "ab", "c" and "a", "bc" feed different bytes to the hash.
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

TJson BatchIndexEntry(const TBatchIndexFile& file) {
    TJson entry;
    entry["group"] = file.Group;
    entry["groupName"] = NameJson(file.GroupName);
    entry["animation"] = NameJson(file.Animation);
    entry["safeName"] = file.SafeName;
    if (file.Action >= 0) {
        entry["action"] = file.Action;
        entry["direction"] = file.Direction;
    }
    entry["file"] = PathJson(file.File);
    entry["frames"] = file.Frames;
    entry["bounds"] = nullptr;
    if (file.Bounds)
        entry["bounds"] = {{"x", (*file.Bounds)[0]},
                           {"y", (*file.Bounds)[1]},
                           {"w", (*file.Bounds)[2]},
                           {"h", (*file.Bounds)[3]}};
    if (file.Task) entry[kTaskMember] = *file.Task;
    return entry;
}

TBatchIndexWriter::TBatchIndexWriter(TSink sink, const TBatchShard* shard, bool rows)
    : FSink(std::move(sink)), FRows(rows) {
    std::string head = "{";
    // The share goes ahead of the list so that Check can test the entries as they pass, in a
    // single reading.
    if (shard) {
        TJson member = {{"part", shard->Part},
                        {"of", shard->Of},
                        {"tasks", shard->Tasks},
                        {"batch", shard->Batch}};
        head += "\n  \"" + std::string(kShardMember) + "\": " + JsonValueText(member) + ",";
    }
    // The opening bracket is left to Add or Finish, since an empty list is written as [].
    FSink(head + "\n  \"files\": ");
}

// Each entry brings the separator before it, so no comma is left over at the end and an entry can
// be sent on without knowing whether more follow.
void TBatchIndexWriter::Add(const TJson& entry) {
    std::string text = FFirst ? (FRows ? "[\n    " : "[") : (FRows ? ",\n    " : ", ");
    FFirst = false;
    FSink(text + JsonValueText(entry));
}

// Must come once, after the last Add: without it the list and the object stay open.
void TBatchIndexWriter::Finish() {
    FSink(FFirst ? "[]\n}\n" : FRows ? "\n  ]\n}\n" : "]\n}\n");
}

TIndexFileSource::TIndexFileSource(std::string path, std::string shownName)
    : FPath(std::move(path)), FShownName(std::move(shownName)) {}

TIndexFileSource::~TIndexFileSource() = default;

std::size_t TIndexFileSource::ReadAt(std::uint64_t offset, char* to, std::size_t count) {
    // Opened on the first read, and again on the first read after Release.
    if (!FFile) FFile = std::make_unique<TFileStream>(FPath, FShownName);
    const std::int64_t read = FFile->ReadAt(static_cast<std::int64_t>(offset), to, count);
    // A failed read must not pass as 0, which Fill takes as the end of the text.
    if (read < 0) throw Error(msg::StreamReadError);
    return static_cast<std::size_t>(read);
}

void TIndexFileSource::Release() {
    FFile.reset();
}

std::size_t TIndexTextSource::ReadAt(std::uint64_t offset, char* to, std::size_t count) {
    if (offset >= FText.size()) return 0;
    const std::string_view rest =
        FText.substr(static_cast<std::size_t>(offset), std::min(count, FMost));
    std::copy(rest.begin(), rest.end(), to);
    return rest.size();
}

TBatchIndexReader::TBatchIndexReader(TIndexSource& source, std::string name)
    : FSource(source), FName(std::move(name)) {}

// Loads the piece that follows the current one; FBufAt moves on by the old length before that is
// reset, so short pieces are fine. False at the end of the source, where a repeated call asks
// again at the same offset.
bool TBatchIndexReader::Fill() {
    FBufAt += FLen;
    FPos = FLen = 0;
    FBuf->resize(kPiece);
    FLen = FSource.ReadAt(FBufAt, FBuf->data(), FBuf->size());
    return FLen > 0;
}

// Gives -1 at the end; bytes come as 0 to 255, so a byte 0xFF is not mistaken for it.
int TBatchIndexReader::Peek() {
    if (FPos == FLen && !Fill()) return -1;
    return static_cast<unsigned char>((*FBuf)[FPos]);
}

int TBatchIndexReader::Get() {
    const int c = Peek();
    if (c < 0) return c;
    ++FPos;
    if (FCapture) FCapture->push_back(static_cast<char>(c));
    return c;
}

// An offset inside the loaded piece, its end included, costs no read of its own; otherwise the
// piece is dropped and the next Peek loads from there.
void TBatchIndexReader::Seek(std::uint64_t offset) {
    if (offset >= FBufAt && offset <= FBufAt + FLen) {
        FPos = static_cast<std::size_t>(offset - FBufAt);
        return;
    }
    FBufAt = offset;
    FPos = FLen = 0;
}

void TBatchIndexReader::Release() {
    // Taken before the buffer fields are reset, so reading resumes at the same byte.
    const std::uint64_t at = At();
    FOwnBuf = {};
    FBufAt = at;
    FPos = FLen = 0;
    FSource.Release();
}

// Lets several readers use one buffer in turn. The old piece is dropped first, keeping the
// position. A reader must be released before another fills the buffer, or its FPos and FLen would
// describe foreign bytes.
void TBatchIndexReader::ShareBuffer(std::vector<char>& buffer) {
    Release();
    FBuf = &buffer;
}

void TBatchIndexReader::Bad(const std::string& why) {
    NotAnIndex(FName, why + " at byte " + std::to_string(At()));
}

void TBatchIndexReader::Space() {
    for (int c = Peek(); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = Peek())
        Get();
}

void TBatchIndexReader::Expect(char c) {
    if (Get() != static_cast<unsigned char>(c)) Bad(std::string("'") + c + "' expected");
}

void TBatchIndexReader::Word(const char* word) {
    for (const char* c = word; *c; ++c)
        if (Get() != static_cast<unsigned char>(*c)) Bad("no JSON value");
}

// A leading zero ends the whole part, so in 012 the 1 is left over and refused by the caller,
// which finds no separator there.
void TBatchIndexReader::Number() {
    const auto digits = [&] {
        if (Peek() < '0' || Peek() > '9') Bad("a digit expected");
        while (Peek() >= '0' && Peek() <= '9')
            Get();
    };
    if (Peek() == '-') Get();
    if (Peek() == '0')
        Get();
    else
        digits();
    if (Peek() == '.') {
        Get();
        digits();
    }
    if (Peek() == 'e' || Peek() == 'E') {
        Get();
        if (Peek() == '+' || Peek() == '-') Get();
        digits();
    }
}

// A string: escapes as JSON has them, a lone low surrogate \udc00-\udcff being an escaped byte
// of a path; UTF-8 text; no control character.
void TBatchIndexReader::Text(std::string* keep, std::size_t keepAtMost) {
    const auto kept = [&](int c) {
        // Keeps the raw spelling with quotes and escapes, up to the limit; reading and checking go
        // on past it.
        if (keep && keep->size() < keepAtMost) keep->push_back(static_cast<char>(c));
    };
    kept(Get());       // the opening quote
    unsigned high = 0; // a high surrogate waiting for its low one
    for (;;) {
        const int c = Get();
        kept(c);
        if (c < 0) Bad("the text does not end");
        if (c == '"') break;
        if (c < 0x20) Bad("a control character in a text");
        if (c == '\\') {
            const int e = Get();
            kept(e);
            if (e != 'u') {
                if (high || std::string_view("\"\\/bfnrt").find(static_cast<char>(e)) ==
                                std::string_view::npos)
                    Bad("a bad escape");
                continue;
            }
            unsigned code = 0;
            for (int i = 0; i < 4; ++i) {
                const int h = Get();
                kept(h);
                if (!IsHex(h)) Bad("a bad escape");
                code = code << 4 | static_cast<unsigned>(HexValue(h));
            }
            if (high) {
                if (high == 0xDBFF && code == 0xDFFE)
                    NotAnIndex(FName, "it holds the character U+10FFFE");
                if (code < 0xDD00 || code > 0xDFFF) Bad("a lone surrogate");
                high = 0;
            } else if (code >= 0xD800 && code <= 0xDBFF) {
                high = code;
            } else if (code >= 0xDD00 && code <= 0xDFFF) {
                Bad("a lone surrogate");
            }
            continue;
        }
        if (high) Bad("a lone surrogate");
        if (c < 0x80) continue;
        std::size_t length;
        unsigned code;
        // Lead bytes C0 and C1 could only spell two-byte forms of ASCII and are left out. As an
        // example, E2 82 AC gives 2, then 0x82, then 0x20AC.
        if (c >= 0xC2 && c <= 0xDF)
            length = 2, code = static_cast<unsigned>(c) & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            length = 3, code = static_cast<unsigned>(c) & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            length = 4, code = static_cast<unsigned>(c) & 0x07;
        else
            Bad("no UTF-8");
        for (std::size_t i = 1; i < length; ++i) {
            const int next = Get();
            kept(next);
            if (next < 0 || (next & 0xC0) != 0x80) Bad("no UTF-8");
            code = code << 6 | (static_cast<unsigned>(next) & 0x3F);
        }
        if (code == 0x10FFFE) NotAnIndex(FName, "it holds the character U+10FFFE");
        // Refuses forms longer than the character needs, values past Unicode's end and surrogates
        // written as UTF-8.
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF))
            Bad("no UTF-8");
    }
    if (high) Bad("a lone surrogate");
}

// Any value, `depth` counting the lists and objects around it.
void TBatchIndexReader::Value(int depth) {
    Space();
    const int c = Peek();
    if (c == '{' || c == '[') {
        // A list or object at depth 31 still passes and one directly inside it fails, which also
        // bounds this function's own recursion.
        if (depth + 1 > kMaxDepth)
            NotAnIndex(FName, "nested deeper than " + std::to_string(kMaxDepth));
        const char close = c == '{' ? '}' : ']';
        Get();
        Space();
        if (Peek() == close) {
            Get();
            return;
        }
        for (;;) {
            if (c == '{') {
                Space();
                if (Peek() != '"') Bad("a name expected");
                Text(nullptr, 0);
                Space();
                Expect(':');
            }
            Value(depth + 1);
            Space();
            const int next = Get();
            if (next == close) return;
            if (next != ',') Bad(std::string("',' or '") + close + "' expected");
        }
    }
    if (c == '"')
        Text(nullptr, 0);
    else if (c == '-' || (c >= '0' && c <= '9'))
        Number();
    else if (c == 't')
        Word("true");
    else if (c == 'f')
        Word("false");
    else if (c == 'n')
        Word("null");
    else
        Bad(c < 0 ? "the text ends early" : "no JSON value");
}

// Reads the text to its end and sets FFilesAt, FShard and FObjectEntries on the way. The position
// is left behind the entries, so Start is needed before the first Next.
void TBatchIndexReader::Check() {
    Seek(0);
    Space();
    if (Peek() != '{') {
        // The value is still read to its end, so broken JSON is reported as such before the
        // missing object.
        Value(0);
        Space();
        if (Peek() >= 0) Bad("text after the document");
        NotAnIndex(FName, "no object");
    }
    Get();
    bool files = false, filesList = false, shard = false, entriesChecked = false;
    Space();
    if (Peek() == '}')
        Get();
    else
        for (;;) {
            Space();
            if (Peek() != '"') Bad("a name expected");
            // A name longer than this cannot be either member's, however escaped.
            std::string name;
            bool escaped = false;
            {
                const std::uint64_t from = At();
                Text(&name, 64);
                // Beyond 64 bytes only part of the name was kept, and a cut one could not be
                // parsed.
                escaped = name.find('\\') != std::string::npos && At() - from <= 64;
            }
            if (escaped) name = '"' + ParsePiece(name, FName).get<std::string>() + '"';
            Space();
            Expect(':');
            Space();
            if (name == "\"files\"") {
                if (files) Bad("a second \"files\"");
                files = true;
                filesList = Peek() == '[';
                if (!filesList) {
                    Value(1);
                } else {
                    Get();
                    // The first byte after the bracket, where Start returns to.
                    FFilesAt = At();
                    // A share's entries are checked as they pass when its "shard" came first,
                    // as the writer puts it; else in a second reading below.
                    entriesChecked = shard;
                    FLastTask.reset();
                    Space();
                    if (Peek() == ']')
                        Get();
                    else
                        for (;;) {
                            Space();
                            FObjectEntries = FObjectEntries || Peek() == '{';
                            std::string text;
                            // Depth 2 stands for the document's object and this list. Without a
                            // capture the entry's syntax is checked but its text is not stored.
                            CapturedValue(2, entriesChecked ? &text : nullptr);
                            if (entriesChecked) {
                                TJson entry;
                                std::uint64_t task = 0;
                                ReadEntry(text, entry, task);
                            }
                            Space();
                            const int next = Get();
                            if (next == ']') break;
                            if (next != ',') Bad("',' or ']' expected");
                        }
                }
            } else if (name == "\"" + std::string(kShardMember) + "\"") {
                if (shard) Bad("a second \"shard\"");
                shard = true;
                std::string text;
                CapturedValue(1, &text);
                FShard = ReadShard(ParsePiece(text, FName), FName);
            } else {
                Value(1);
            }
            Space();
            const int next = Get();
            if (next == '}') break;
            if (next != ',') Bad("',' or '}' expected");
        }
    Space();
    if (Peek() >= 0) Bad("text after the document");
    if (!files || !filesList) NotAnIndex(FName, "no \"files\" list");
    // The share stood after the list, so its entries passed without the task checks; Next throws
    // on the first wrong one.
    if (FShard && !entriesChecked) {
        Start();
        TJson entry;
        std::uint64_t task = 0;
        while (Next(entry, task)) {
        }
    }
}

void TBatchIndexReader::CapturedValue(int depth, std::string* text) {
    FCapture = text;
    try {
        Value(depth);
    } catch (...) {
        // The text belongs to the caller and may be gone after the throw, so the pointer must not
        // outlive this call.
        FCapture = nullptr;
        throw;
    }
    FCapture = nullptr;
}

void TBatchIndexReader::Start() {
    Seek(FFilesAt);
    FFirst = true;
    FLastTask.reset();
}

bool TBatchIndexReader::Next(TJson& entry, std::uint64_t& task) {
    Space();
    // The bracket is not consumed, so further calls also return false.
    if (Peek() == ']') return false;
    if (!FFirst) {
        Expect(',');
        Space();
    }
    FFirst = false;
    std::string text;
    CapturedValue(2, &text);
    ReadEntry(text, entry, task);
    return true;
}

void TBatchIndexReader::ReadEntry(std::string_view text, TJson& entry, std::uint64_t& task) {
    entry = ParsePiece(text, FName);
    // An index without a share leaves task untouched and keeps the entry as parsed.
    if (!FShard) return;
    if (!entry.is_object() || !entry.contains(kTaskMember))
        NotAnIndex(FName, "an entry has no \"task\"");
    task = Count(entry[kTaskMember], FName, kTaskMember);
    // Tasks are dealt out in turn from 0: share 2 of 3 has 1, 4, 7 and so on, as 4 % 3 = 1 = 2 -
    // 1.
    if (task >= FShard->Tasks || task % FShard->Of != FShard->Part - 1)
        throw Error(FName + " lists task " + std::to_string(task) + ", which is not of " +
                    ShareText(*FShard));
    // Equal numbers in a row pass; only a step back is refused.
    if (FLastTask && task < *FLastTask)
        throw Error(FName + " lists task " + std::to_string(task) + " after task " +
                    std::to_string(*FLastTask));
    FLastTask = task;
    // The number is handed back through task, so the entry comes out without it.
    entry.erase(kTaskMember);
}

} // namespace pelmora
