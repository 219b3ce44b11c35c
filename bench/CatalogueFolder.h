#pragma once

#include <string>

namespace pelmora::bench {

// Writes into `dir` (made when missing) a game folder of a current client's shape, without
// catalogues: its tables and indexes at their real sizes, its data files sparse, with the files
// the viewer opens besides. Fails as the
// writers and the file system do.
void WriteCatalogueFolder(const std::string& dir);

} // namespace pelmora::bench
