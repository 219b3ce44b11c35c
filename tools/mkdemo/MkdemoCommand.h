#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace pelmora::mkdemo {

// The whole pelmora-mkdemo command: `args` (without the program name) name the one folder to
// write the demo game into; "--" ends the options, for a folder whose name starts with '-'.
// Returns the exit code: 0 written, or the usage (-h, --help) or version (--version) printed on
// `out`; 1 the folder could not be written (the message on `err`); 2 a usage error, one line on
// `err` saying what is wrong. Writes nothing on a usage error.
int MkdemoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The text -h and --help print.
std::string Usage();

} // namespace pelmora::mkdemo
