#pragma once

#include <string>
#include <vector>

namespace pelmora {

using TStrings = std::vector<std::string>;

// Reads a whole file and cuts it into lines: CR LF, a lone CR and a lone LF each end one line,
// a NUL byte ends the text. `fileName` is shown in "Cannot open file %s"; it is opened inside
// `dir` (empty: the working directory).
TStrings ReadLines(const std::string& fileName, const std::string& dir = {});

// Cuts bytes into lines by the same rules as ReadLines.
TStrings SplitLines(const std::string& bytes);

// Writes each line followed by CR LF, creating or replacing the file.
void WriteLines(const std::string& fileName, const TStrings& lines);

// As WriteLines, but an existing file is replaced only once the new one is complete.
void WriteLinesReplacing(const std::string& fileName, const TStrings& lines);

} // namespace pelmora
