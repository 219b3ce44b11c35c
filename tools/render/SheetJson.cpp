/*
 * Hands the sheet's description to the core routine, taking only the background and transparency
 * from the options.
 */
#include "SheetJson.h"

namespace pelmora::render {

std::string SheetJson(const TSheetLayout& layout, const TCatalogue& catalogue,
                      const TRenderOptions& options, const std::string& imageName) {
    return pelmora::SheetJson(layout, catalogue, options.Background, options.Transparent,
                              imageName);
}

} // namespace pelmora::render
