#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace pelmora::mkdemo {

// The whole pelmora-mkdemo command: `args` (without the program name) name the one folder to
// write the demo game into; "--" ends the options, for a folder whose name starts with '-'.
// Returns the exit code: 0 written; 1 the folder could not be written (the message on `err`);
// 2 usage: "--help" prints the usage on `out`, anything else unusable prints what is wrong and
// the usage on `err`. Writes nothing on a usage error.
int MkdemoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

extern const char* const kUsage;

} // namespace pelmora::mkdemo
