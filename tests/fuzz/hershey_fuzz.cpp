// Fuzzes the Hershey glyph converter the font file is built from: any text
// is refused with a reason or converted to a font that draws without a
// fault and survives the font file unchanged.
#include "platform/graphics/bgi_files.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace bgi = platform::bgi;
    platform::StrokeFont font;
    std::string why;
    if (!bgi::parseHershey({reinterpret_cast<const char*>(data), size}, font, why)) {
        fuzz::Require(!why.empty(), "refused glyphs say why");
        return 0;
    }
    fuzz::DrawEveryCharacter(font);
    const std::vector<std::uint8_t> file = bgi::encodeFont(font);
    platform::StrokeFont loaded;
    fuzz::Require(bgi::decodeFont(file, loaded, why), "a converted font loads");
    fuzz::Require(bgi::encodeFont(loaded) == file, "a converted font loads unchanged");
    return 0;
}
