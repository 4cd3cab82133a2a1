// Converts Hershey glyphs (rowmant.jhf, Roman Triplex) into our font file.
#include <iostream>
#include <string>

#include "platform/graphics/bgi_files.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_font GLYPHS.jhf OUT\n";
        return 2;
    }
    namespace bgi = platform::bgi;
    std::vector<std::uint8_t> text;
    platform::StrokeFont font;
    std::string why;
    // The chain stops at the first failure, so OUT is written only after the glyphs were read and
    // parsed, and `why` keeps that step's reason. The parser gets a view into `text`, not a copy.
    const bool ok = bgi::readFile(argv[1], text, why) &&
                    bgi::parseHershey({reinterpret_cast<const char*>(text.data()), text.size()}, font, why) &&
                    bgi::writeFile(argv[2], bgi::encodeFont(font), why);
    if (!ok) {
        std::cerr << "make_font: " << argv[1] << ": " << why << '\n';
        return 1;
    }
    return 0;
}
