#pragma once

#include <string>

namespace pelmora {

// How the demo folder's game files lie: as older clients have them, each in its MUL file, with
// the demo's own catalogue beside them; or as current clients have them, the art, map and
// multi files in packed containers, and no catalogue (a game folder has none of its own).
enum class TDemoLayout { Mul, Packed };

// Writes a small game folder into `dir` (created when missing): uo.cfg, the twelve game files
// (or their packed counterparts) with a dressed figure and a horse in anim.idx/anim.mul, and
// the tables tiledata.mul and mobtypes.txt that a catalogue is made from, and the hue table
// hues.mul. The Mul layout also writes the catalogue pelmora.dat, its colour files and a sample
// character demo.plm; the Packed layout writes none of these, its catalogue and character
// being made from its tables, and adds the later animation files a current client has:
// anim2.idx, anim2.mul, bodyconv.def and AnimationFrame1.uop (see LaterFiles.h).
// Fails with pelmora::Error ("Cannot create file %s", "Stream write error").
void WriteDemoGame(const std::string& dir, TDemoLayout layout = TDemoLayout::Mul);

} // namespace pelmora
