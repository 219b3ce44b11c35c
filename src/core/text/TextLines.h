#pragma once

#include "core/base/Files.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace pelmora {

using TStrings = std::vector<std::string>;

// Reads a whole file and cuts it into lines: CR LF, a lone CR and a lone LF each end one line,
// a NUL byte ends the text (nothing after it is read). `fileName` is shown in "Cannot open
// file %s"; it is opened inside `dir` (empty: the working directory). The file is read in
// pieces straight into the lines, so it costs no more memory than its lines.
TStrings ReadLines(const std::string& fileName, const std::string& dir = {});
// The same for a file already open; fails with "Stream read error".
TStrings ReadLines(const TFileStream& file);

// Cuts bytes into lines by the same rules as ReadLines.
TStrings SplitLines(const std::string& bytes);

// The same lines handed over one at a time as they are cut, for a file whose lines need not
// all be held: memory holds one line. The sink may take the line's text (it is cleared
// after). Reading a file fails as ReadLines does; whatever the sink throws passes through.
using TLineSink = std::function<void(std::string& line)>;
void ForEachLine(const std::string& bytes, const TLineSink& line);
void ForEachLine(const TFileStream& file, const TLineSink& line);

// Writes each line followed by CR LF, creating or replacing the file through a TSafeFile: an
// existing file is replaced only once the new one is complete. Fails as TSafeFile does
// ("Cannot create file %s", "Stream write error"), `keep` naming files never to replace.
void WriteLines(const std::string& fileName, const TStrings& lines, const TFileSet& keep = {});

} // namespace pelmora
