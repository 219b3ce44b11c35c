#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pelmora {

// How an export names its files: where a tag goes into the chosen name (a batch's animation
// name, an action and direction) and what the frames of a series are called. Two rules exist,
// each a few lines; both front ends pick one by what they write.
class TNaming {
public:
    virtual ~TNaming() = default;
    // `path` with "_<tag>" put into its file name.
    virtual std::string Tagged(const std::string& path, const std::string& tag) const = 0;
    // The file of frame n of `count` of a series whose chosen name is `first`.
    virtual std::string Frame(const std::string& first, std::int32_t n, std::int32_t count,
                              const std::string& ending) const = 0;
};

// Tags go before the extension (the part from the file name's last dot), or at the end when
// there is none: walk.gif and a2_d5 give walk_a2_d5.gif. Frame n of a series: `first` less its
// extension, "_", n with leading zeros to at least three digits (more when `count` needs them,
// so that all sort), "." and `ending`: walk.png gives walk_000.png, walk_001.png ...
const TNaming& ExtensionNaming();

// The viewer's BMP series: frame 0 is `first` itself, frame n its folder, its file name less
// the last four characters, "-", n and ".bmp" (see ExportName). Tags go before those last four
// characters, so they stay the name's own: walk.bmp gives walk_a2_d5.bmp and its frames
// walk_a2_d5-1.bmp ...; a file name of fewer than four characters gives _a2_d5.bmp.
const TNaming& SeriesNaming();

// The tag of an action and direction: "a2_d5".
std::string ViewTag(int action, int direction);

// `name` made fit for a file name on any system: ASCII letters, digits, '-' and '_' are kept,
// every other byte becomes '_' (so a letter beyond ASCII is one '_' a byte). An empty name
// gives "_".
std::string SafeFileName(const std::string& name);

// SafeFileName of each name, in order, with "-2", "-3", ... added to a name whose files would
// meet a file an earlier name took: `filesOf(safe)` lists the files a name stands for (a
// series: every frame's), so a made-up "X-2" never lands on frame 2 of X's series, nor on any
// name's own. Each counter resumes where the last one for the same name stopped, so the time
// grows with the names, not with their square.
std::vector<std::string>
UniqueSafeNames(const std::vector<std::string>& names,
                const std::function<std::vector<std::string>(const std::string&)>& filesOf = {});

} // namespace pelmora
