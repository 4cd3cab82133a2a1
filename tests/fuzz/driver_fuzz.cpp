// Fuzzes the driver file decoder: any bytes are refused with a reason or
// accepted as a mode table the VGA can open, which encodes back to the
// same bytes.
#include <algorithm>

#include "platform/graphics/bgi_files.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

namespace bgi = platform::bgi;

void CheckDriverFile(std::span<const std::uint8_t> bytes) {
    bgi::Driver driver;
    std::string why;
    if (!bgi::decodeDriver(bytes, driver, why)) {
        fuzz::Require(!why.empty(), "a refused driver says why");
        return;
    }
    fuzz::Require(!driver.modes.empty(), "an accepted driver has a mode");
    for (const bgi::ModeEntry& m : driver.modes) {
        fuzz::Require(m.width >= 1 && m.width <= bgi::maxWidth && m.height >= 1 &&
                          m.height <= bgi::maxHeight && m.pages >= 1 && m.pages <= bgi::maxPages &&
                          m.refreshHz >= 1,
                      "every accepted mode fits the VGA's pages");
        fuzz::Require(bgi::findMode(driver, m.mode) != nullptr, "every mode can be found");
    }
    const std::vector<std::uint8_t> again = bgi::encodeDriver(driver);
    fuzz::Require(std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()),
                  "an accepted driver encodes back to its bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> standard = bgi::encodeDriver(bgi::standardDriver());
    CheckDriverFile({data, size});
    CheckDriverFile(fuzz::InEnvelopeOf(standard, {data, size}));
    return 0;
}
