/*
 * Turns one run of the headless program into data a test can query. RunScript starts the program
 * through the shell, waits for it to end and reads the trace first, because the trace's shot lines
 * name the PNG files to load. Each PNG becomes one palette index per pixel, so tests compare
 * colour numbers. Everything is in memory before the output folder is deleted, so a ScriptRun
 * needs no files afterwards.
 */
#include "runner.h"

#include <png.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

#include "platform/palette.h"

namespace flows {
namespace {

namespace fs = std::filesystem;

// The match is exact, with no nearest colour: one channel off by one throws, and so fails the
// whole run.
int PaletteIndexOf(const std::uint8_t* rgb) {
    for (int i = 0; i < 16; ++i) {
        const auto& c = platform::vgaPalette[i];
        if (c.r == rgb[0] && c.g == rgb[1] && c.b == rgb[2]) return i;
    }
    throw std::runtime_error("a colour outside the VGA palette");
}

Picture ReadPng(const fs::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        throw std::runtime_error("cannot read " + file.string());
    }
    // The format has to be set before PNG_IMAGE_SIZE, which works from it. RGB gives three bytes
    // per pixel whatever the file stores, so a 2 x 1 picture fills 6 bytes and yields 2 indices.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        throw std::runtime_error("cannot decode " + file.string());
    }
    Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    picture.colours.resize(rgb.size() / 3);
    for (std::size_t i = 0; i < picture.colours.size(); ++i) {
        picture.colours[i] = static_cast<std::uint8_t>(PaletteIndexOf(&rgb[i * 3]));
    }
    return picture;
}

// A file that cannot be opened gives an empty trace, not an error. A line of two words leaves the
// value empty, and words after the third are dropped.
std::vector<TraceLine> ReadTrace(const fs::path& file) {
    std::vector<TraceLine> lines;
    std::ifstream in(file);
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream words(text);
        TraceLine line;
        words >> line.ms >> line.event >> line.value;
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

int Picture::count(int colour, int x1, int y1, int x2, int y2) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) n += at(x, y) == colour;
    }
    return n;
}

// Stops at the first pixel that differs. Neither picture checks bounds, so the rectangle must lie
// inside both.
bool Picture::sameRegion(const Picture& other, int x1, int y1, int x2, int y2) const {
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            if (at(x, y) != other.at(x, y)) return false;
        }
    }
    return true;
}

const Picture& ScriptRun::shot(const std::string& name) const {
    auto found = shots.find(name);
    if (found == shots.end()) throw std::runtime_error("no shot " + name);
    return found->second;
}

std::vector<TraceLine> ScriptRun::events(const std::string& event) const {
    std::vector<TraceLine> found;
    for (const auto& line : trace) {
        if (line.event == event) found.push_back(line);
    }
    return found;
}

double ScriptRun::timeOf(const std::string& event, const std::string& value) const {
    for (const auto& line : trace) {
        if (line.event == event && line.value == value) return line.ms;
    }
    throw std::runtime_error("no " + event + " " + value + " in the trace");
}

ScriptRun RunScript(const std::string& name) {
    const fs::path script = fs::path(ZOLT_FLOW_SCRIPTS) / (name + ".txt");
    // Tests of one program run in parallel processes: each run gets its own folder.
    static int runs = 0;
    const fs::path out = fs::temp_directory_path() / ("zolt-flow-" + name + "-" +
                                                      std::to_string(getpid()) + "-" +
                                                      std::to_string(++runs));
    // A process id can come round again, so a folder left under the same name is cleared before
    // the run.
    fs::remove_all(out);
    const std::string command =
        "./zoltbikes-headless --script '" + script.string() + "' --out '" + out.string() + "'";
    ScriptRun run;
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so the code has to be unpacked; -1
    // stands for anything but a normal exit.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.trace = ReadTrace(out / "trace.txt");
    for (const auto& line : run.events("shot")) {
        run.shots[line.value] = ReadPng(out / (line.value + ".png"));
    }
    fs::remove_all(out);
    return run;
}

}  // namespace flows
