// pelmora-catalogue: writes pelmora.dat for a game folder from its own tables.

#include "CatalogueCommand.h"
#include "core/base/Files.h"

#include <iostream>

int main(int argc, char** argv) {
    pelmora::IgnoreFileSizeSignal();
    return pelmora::RunCatalogueCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                        std::cerr);
}
