// Fuzzes the font file decoder: any bytes are refused with a reason or
// accepted as a font that draws every character without a fault and
// encodes back to the same bytes.
#include <algorithm>

#include "platform/graphics/bgi_files.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

namespace bgi = platform::bgi;

void CheckFontFile(std::span<const std::uint8_t> bytes) {
    platform::StrokeFont font;
    std::string why;
    if (!bgi::decodeFont(bytes, font, why)) {
        fuzz::Require(!why.empty(), "a refused font says why");
        return;
    }
    fuzz::DrawEveryCharacter(font);
    const std::vector<std::uint8_t> again = bgi::encodeFont(font);
    fuzz::Require(std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()),
                  "an accepted font encodes back to its bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> standard = bgi::encodeFont(platform::builtinFont());
    CheckFontFile({data, size});
    CheckFontFile(fuzz::InEnvelopeOf(standard, {data, size}));
    return 0;
}
