#pragma once

#include "Options.h"
#include "catalogue/Catalogue.h"
#include "compose/View.h"

#include <vector>

namespace pelmora::render {

// The actions a batch goes through: all of the catalogue's with --all-actions (failing, as the
// viewer does without an action, with "List index out of bounds (-1)" when there is none),
// else the one chosen.
std::vector<int> BatchActions(const TCatalogue& catalogue, const TRenderOptions& options);

// 0 to 7 with --all-directions, else the one chosen.
std::vector<int> BatchDirections(const TRenderOptions& options);

} // namespace pelmora::render
