#pragma once

#include "Options.h"
#include "SheetLayout.h"
#include "catalogue/Catalogue.h"

#include <string>

namespace pelmora::render {

// The sheet's description (see pelmora::SheetJson) with the options' background and
// transparency.
using pelmora::JsonString;

std::string SheetJson(const TSheetLayout& layout, const TCatalogue& catalogue,
                      const TRenderOptions& options, const std::string& imageName);

} // namespace pelmora::render
