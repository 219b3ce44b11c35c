#pragma once

#include "Options.h"
#include "catalogue/Catalogue.h"
#include "catalogue/Selection.h"
#include "compose/Trial.h"
#include "compose/View.h"
#include "compose/ViewModel.h"
#include "core/data/UOData.h"
#include "session/Session.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::render {

// What the viewer holds once its window is up: the window's own session, with the open data
// set, the catalogue with its colour lists, the model (the outfit shown, the view, the mount)
// and the frames tried.
using TRenderGame = TSession;

// Opens `dir` (empty: the current folder) in the viewer's order: the uo.cfg check, the data
// set, the catalogue and colour lists, then the start selection with `characterFile` applied
// when one is given. The catalogue is the folder's pelmora.dat, or `catalogueFile` (a path)
// when one is given, its colour files beside it; either joins the files no writer replaces.
// Any failure is the viewer's own message.
TRenderGame OpenGame(const std::string& dir, const std::string& characterFile,
                     const std::string& catalogueFile = {});

// Fills the game's model from the options through the session's operations: the action,
// direction, scale, background and frame counter of the view, and the pace (--delay). The
// mount is ChooseMount's.
void FillModel(TRenderGame& game, const TRenderOptions& options);

// Applies --hue choices in order (the last for a group wins): a hue replaces the group's tint,
// a value of 0 takes the group's hue away. Fails with a UsageError naming a group the
// catalogue does not have.
void ApplyHues(TRenderGame& game, const std::vector<THueChoice>& hues);

// Sets the game's mount to `value` (nothing: the catalogue's horse): a graphic of the client's
// mount table rides the body the client draws for it (tiledata's animation of that item where it
// has one) with its drop, any other value is a body with the drop of the table's first line for
// it. Fails with a UsageError naming a mount the folder has no mount data for, or with the
// reason tiledata cannot be read.
void ChooseMount(TRenderGame& game, std::optional<std::int32_t> value);

// The mounts the game folder can draw, as the window's Mount row lists them (names from the
// game's catalogue). Fails with the reason tiledata cannot be read.
std::vector<TRideable> RideableMounts(const TRenderGame& game);

// Encodes --try's frames into game.Trials, each group's files together, as pelmora-import
// would encode them (the catalogue mapping a sheet's or an exported name's action); each
// facing's line goes to `tell`. The files read join the data set's held files, which no output
// replaces by any name. Fails with a UsageError naming a group the catalogue does not
// have, or with the importer's Error naming the file it cannot use.
void ApplyTries(TRenderGame& game, const std::vector<TTryChoice>& tries,
                const std::function<void(const std::string&)>& tell);

// One warning line for each group whose hue the game's table does not hold (it is drawn
// undyed, its value kept); nothing when every hue is found.
std::vector<std::string> MissingHueWarnings(const TRenderGame& game);

// Every hue of the table, one a line: number, hexadecimal value and name (its control bytes
// shown as '?'). Fails with the reason the folder has no table ("hues.mul not found.",
// "hues.mul holds no hue." or the read error).
std::string HueListText(const TUOData& data);

} // namespace pelmora::render
