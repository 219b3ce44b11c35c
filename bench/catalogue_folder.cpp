// Writes a game folder shaped like a current client's (WriteCatalogueFolder) for timing
// pelmora-catalogue as a whole process (bench/catalogue_vs_cat.sh).
//
//   bench_catalogue_folder DIR

#include "CatalogueFolder.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: bench_catalogue_folder DIR\n";
        return 2;
    }
    pelmora::bench::WriteCatalogueFolder(argv[1]);
    return 0;
}
