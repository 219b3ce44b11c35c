// pelmora-catalogue: writes pelmora.dat for a game folder from its own tables.

#include "CatalogueCommand.h"

#include <iostream>

int main(int argc, char** argv) {
    return pelmora::RunCatalogueCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                        std::cerr);
}
