#pragma once

#include <string>

namespace pelmora {

// Writes a complete small game folder into `dir` (created when missing): uo.cfg, the twelve
// game files with a dressed figure and a horse in anim.idx/anim.mul, the hue table hues.mul,
// the catalogue pelmora.dat, its colour files and a sample character demo.plm. Fails with
// pelmora::Error ("Cannot create file %s", "Stream write error").
void WriteDemoGame(const std::string& dir);

} // namespace pelmora
