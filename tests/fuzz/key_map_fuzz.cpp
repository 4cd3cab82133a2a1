// Fuzzes the key map reader: any text is refused naming a line of the file
// in plain printable text, changing nothing, or maps each key it names once,
// to a steering keystroke.
#include <algorithm>
#include <string>

#include "platform/sdl/key_map_file.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::KeyMap map{{{SDL_SCANCODE_X, {'x', 0}}}};
    std::string why;
    if (!platform::parseKeyMap(text, map, why)) {
        fuzz::Require(why.starts_with("line "), "a refusal names its line");
        fuzz::Require(std::all_of(why.begin(), why.end(), [](char c) { return c >= ' ' && c < 127; }),
                      "a refusal prints no control or foreign bytes");
        fuzz::Require(why.size() < 200, "a refusal is one short line");
        fuzz::Require(map.entries.size() == 1 && map.entries[0].key == SDL_SCANCODE_X, "a refused map changes nothing");
        return 0;
    }
    for (std::size_t i = 0; i < map.entries.size(); ++i) {
        fuzz::Require(map.entries[i].key != SDL_SCANCODE_UNKNOWN, "every entry names a key");
        fuzz::Require(map.find(map.entries[i].key)->code == map.entries[i].stroke.code, "each key is mapped once");
        for (std::size_t j = 0; j < i; ++j) fuzz::Require(map.entries[j].key != map.entries[i].key, "no key twice");
    }
    return 0;
}
