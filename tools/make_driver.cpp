// Writes the driver file EGAVGA.BGI: the VGA mode table and the modelled
// drawing costs of platform/machine/timing_model.h.
#include <iostream>

#include "platform/graphics/bgi_files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_driver OUT\n";
        return 2;
    }
    std::string why;
    if (!platform::bgi::writeFile(argv[1], platform::bgi::encodeDriver(platform::bgi::standardDriver()), why)) {
        std::cerr << "make_driver: " << why << '\n';
        return 1;
    }
    return 0;
}
