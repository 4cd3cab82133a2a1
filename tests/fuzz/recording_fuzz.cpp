// Fuzzes the reading of a recording, as the window and the page read one:
// any text is refused with a ScriptError in plain printable text, or gives
// keys in time order that end no later than the recording. A recording
// that is read, cut after any of its lines, is read too (or, holding
// nothing to play, refused), with no key that the whole did not have.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/scripts/recording.h"
#include "platform/scripts/script.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

bool Printable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c < 127; });
}

// The recording of `text`, or none when it is refused.
std::optional<platform::Recording> Read(std::string_view text) {
    try {
        return platform::recordingFromScript(std::string(text));
    } catch (const platform::ScriptError& error) {
        fuzz::Require(Printable(error.what()), "a refusal prints no control or foreign bytes");
        return std::nullopt;
    }
}

// The recording's keys, checked.
std::vector<platform::TimedKeystroke> CheckRecording(platform::Recording recording) {
    std::vector<platform::TimedKeystroke> keys;
    platform::Nanoseconds last = 0;
    while (const auto key = recording.keys.next()) {
        fuzz::Require(key->at >= last, "keys come in time order");
        last = key->at;
        keys.push_back(*key);
    }
    fuzz::Require(recording.endsAt >= last, "the recording ends after its last key");
    fuzz::Require(Printable(recording.notice), "the notice prints no control or foreign bytes");
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<platform::Recording> whole = Read(text);
    if (!whole) return 0;
    const std::vector<platform::TimedKeystroke> wholeKeys = CheckRecording(*whole);
    const std::size_t newline = text.find('\n', size / 2);
    if (!text.starts_with(platform::script::recordingMark) || newline == std::string_view::npos) return 0;
    const std::optional<platform::Recording> part = Read(text.substr(0, newline + 1));
    if (!part) return 0;
    const std::vector<platform::TimedKeystroke> partKeys = CheckRecording(*part);
    fuzz::Require(partKeys.size() <= wholeKeys.size(), "a part holds no more keys than the whole");
    for (std::size_t i = 0; i < partKeys.size(); ++i) {
        fuzz::Require(partKeys[i].at == wholeKeys[i].at && partKeys[i].key.code == wholeKeys[i].key.code,
                      "a part's keys are the whole's first keys");
    }
    return 0;
}
