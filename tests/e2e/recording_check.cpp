// Judges a window session against its replay in the runner, and tells the
// window's screens apart by the runner's pictures:
//   recording_check picture WINDOW.png RUNNER.png [X Y W H] [integer]
//     the window's screenshot, scaled back down, shows the runner's picture
//     (in that rectangle of it only, if given; `integer` for a window with
//     --scale integer);
//   recording_check text WINDOW.png RUNNER.png X Y W H [integer]
//     every pixel of the picture's rectangle that is not black has its
//     colour in the window too: text the game wrote over whatever was there;
//   recording_check tones TRACE AUDIO
//     the window's sound (48 kHz mono float samples, as SDL's disk driver
//     writes them) holds the trace's tones in the trace's order.
// Exit status 0 when they agree, 1 when not (with what differs), 2 on bad use.
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/picture_scaling.h"
#include "platform/machine/palette.h"

namespace {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

bool readPng(const char* file, Image& image) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file)) return false;
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    return png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
}

int nearestColour(const std::uint8_t* rgb) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        const platform::Rgb c = platform::vgaPalette[i];
        const long dr = rgb[0] - c.r, dg = rgb[1] - c.g, db = rgb[2] - c.b;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

struct Region {
    int x = 0, y = 0, width = 0, height = 0;
};

// Samples the window at the centre of each picture pixel in the box the
// picture fills, within `region` of the picture; with `textOnly`, only the
// picture's pixels that are not black count.
int comparePictures(const char* windowFile, const char* runnerFile, std::optional<Region> region, bool integer,
                    bool textOnly) {
    Image window, runner;
    if (!readPng(windowFile, window) || !readPng(runnerFile, runner)) {
        std::cerr << "recording_check: cannot read " << windowFile << " or " << runnerFile << '\n';
        return 2;
    }
    const std::optional<platform::Box> whole = integer ? platform::integerBox(runner.width, runner.height,
                                                                               window.width, window.height)
                                                       : std::nullopt;
    const platform::Box box = whole ? *whole : platform::letterbox(window.width, window.height);
    const Region area = region.value_or(Region{0, 0, runner.width, runner.height});
    long differing = 0;
    long compared = 0;
    for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, runner.height); ++y) {
        for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, runner.width); ++x) {
            const int expected = nearestColour(runner.at(x, y));
            if (textOnly && expected == 0) continue;
            const int wx = box.x + static_cast<int>((x + 0.5) * box.width / runner.width);
            const int wy = box.y + static_cast<int>((y + 0.5) * box.height / runner.height);
            ++compared;
            if (wx >= window.width || wy >= window.height || nearestColour(window.at(wx, wy)) != expected) ++differing;
        }
    }
    if (differing == 0 && compared > 0) return 0;
    std::cout << windowFile << ": " << differing << " of " << compared << " pixels differ from " << runnerFile << '\n';
    return 1;
}

// Tones a listener can tell apart: steady ones of 112 Hz and more for 30 ms
// and more, and the noise of a burst of quick changes.
constexpr int sampleRate = 48000;
constexpr int lowestHz = 112;
constexpr double shortestToneMs = 30;
constexpr int burstChanges = 200;
constexpr std::size_t burstPitches = 10;

std::string joined(const std::vector<int>& tones) {
    std::string text;
    for (int hz : tones) {
        if (!text.empty()) text += ' ';
        text += hz ? std::to_string(hz) : "noise";
    }
    return text;
}

// From the trace: "T tone HZ" and "T off" lines. 0 stands for a burst.
std::vector<int> tracedTones(std::istream& trace) {
    struct Change {
        double at;
        int hz;
    };
    std::vector<Change> changes;
    std::string line;
    while (std::getline(trace, line)) {
        std::istringstream words(line);
        double at = 0;
        std::string event;
        int hz = 0;
        words >> at >> event;
        if (event == "tone" && words >> hz) changes.push_back({at, hz});
        if (event == "off") changes.push_back({at, 0});
    }
    std::vector<int> tones;
    for (std::size_t i = 0; i + 1 < changes.size();) {
        std::size_t quick = i;
        while (quick + 1 < changes.size() && changes[quick + 1].at - changes[quick].at < 1) ++quick;
        if (quick - i >= burstChanges) {
            tones.push_back(0);
            i = quick + 1;
            continue;
        }
        const bool heard = changes[i].hz >= lowestHz && changes[i + 1].at - changes[i].at >= shortestToneMs;
        const bool sameAsLast = i > 0 && changes[i - 1].hz == changes[i].hz && !tones.empty();
        if (heard && !sameAsLast) tones.push_back(changes[i].hz);
        ++i;
    }
    return tones;
}

// From the sound: the edges of the square wave (with hysteresis, as the
// speaker's high-pass lets the level sag between them), grouped into runs of
// even spacing; a long stretch of sound without such runs is a burst.
std::vector<int> heardTones(const std::vector<float>& samples) {
    constexpr float threshold = 0.02f;
    std::vector<long> edges;
    int state = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int now = samples[i] > threshold ? 1 : samples[i] < -threshold ? -1 : state;
        if (now != state && state != 0) edges.push_back(static_cast<long>(i));
        state = now;
    }
    std::vector<int> tones;
    const long silence = sampleRate / 50;  // 20 ms: longer than the lowest tone's half period
    std::size_t runStart = 0;
    for (std::size_t i = 1; i <= edges.size(); ++i) {
        if (i < edges.size() && edges[i] - edges[i - 1] < silence) continue;
        // Edges runStart..i-1 are one stretch of sound.
        std::size_t steadyEdges = 0;
        const std::size_t tonesBefore = tones.size();
        std::size_t a = runStart;
        while (a + 1 < i) {
            const double spacing = edges[a + 1] - edges[a];
            std::size_t b = a + 1;
            while (b + 1 < i && std::abs(edges[b + 1] - edges[b] - spacing) <= 1.5) ++b;
            const double hz = sampleRate / (2.0 * (edges[b] - edges[a]) / (b - a));
            const bool steady = b - a >= 6 && (edges[b] - edges[a]) * 1000.0 / sampleRate >= shortestToneMs * 0.6;
            if (steady && hz >= lowestHz) {
                const int rounded = static_cast<int>(std::lround(hz));
                const bool sameAsLast = tones.size() > tonesBefore && std::abs(tones.back() - rounded) <= rounded / 100 + 1;
                if (!sameAsLast) tones.push_back(rounded);
                steadyEdges += b - a;
                a = b;
            } else {
                ++a;
            }
        }
        const std::size_t count = i - runStart;
        // A burst can look steady for a moment by chance, and a program that
        // falls behind real time (a loaded machine, the sanitizers) spreads
        // it into many pitches that each last.
        const bool manyPitches = tones.size() - tonesBefore >= burstPitches;
        if (count >= burstChanges && (steadyEdges * 2 < count || manyPitches)) {
            tones.resize(tonesBefore);
            tones.push_back(0);
        }
        runStart = i;
    }
    return tones;
}

int compareTones(const char* traceFile, const char* audioFile) {
    std::ifstream trace(traceFile);
    std::ifstream audio(audioFile, std::ios::binary);
    if (!trace || !audio) {
        std::cerr << "recording_check: cannot read " << traceFile << " or " << audioFile << '\n';
        return 2;
    }
    std::vector<float> samples;
    float sample = 0;
    while (audio.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
    const std::vector<int> expected = tracedTones(trace);
    const std::vector<int> heard = heardTones(samples);
    bool same = expected.size() == heard.size();
    for (std::size_t i = 0; same && i < expected.size(); ++i) {
        same = std::abs(expected[i] - heard[i]) <= expected[i] / 100 + 1;
    }
    std::cout << "traced: " << joined(expected) << '\n';
    if (same) return 0;
    std::cout << "heard:  " << joined(heard) << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::string what = args.empty() ? "" : args[0];
    if (what == "tones" && args.size() == 3) return compareTones(argv[2], argv[3]);
    const bool integer = !args.empty() && args.back() == "integer";
    const std::size_t words = args.size() - (integer ? 1 : 0);
    const bool known = (what == "picture" && (words == 3 || words == 7)) || (what == "text" && words == 7);
    if (known) {
        std::optional<Region> region;
        if (words == 7) region = Region{std::stoi(args[3]), std::stoi(args[4]), std::stoi(args[5]), std::stoi(args[6])};
        return comparePictures(argv[2], argv[3], region, integer, what == "text");
    }
    std::cerr << "usage: recording_check picture WINDOW.png RUNNER.png [X Y W H] [integer]"
                 " | text WINDOW.png RUNNER.png X Y W H [integer] | tones TRACE AUDIO\n";
    return 2;
}
