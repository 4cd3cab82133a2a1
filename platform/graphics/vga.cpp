// Opening and closing modes, and what the hosts and tests see of the pages.
#include "platform/graphics/vga.h"

#include <cstdio>
#include <filesystem>

#include "platform/machine/machine.h"

namespace platform {

namespace {

// The text sizes 1..10 as fractions of the design size.
constexpr int sizeFactors[11][2] = {{1, 1}, {3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3},
                                    {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1}};

std::string fileIn(const std::filesystem::path& directory, std::string_view name) {
    return (directory / name).string();
}

// The directory of initgraph's path: as given, or, when that is a relative
// directory that does not exist, the same below the host's fallback. When
// neither exists, `looked` names both places tried.
std::filesystem::path runtimeDirectory(const char* path, std::string& looked) {
    namespace fs = std::filesystem;
    const fs::path given(path ? path : "");
    const std::string fallback = currentHost().fallbackFileDirectory();
    std::error_code error;
    if (given.empty() || given.is_absolute() || fallback.empty() || fs::is_directory(given, error)) return given;
    const fs::path beside = fs::path(fallback) / given;
    if (fs::is_directory(beside, error)) return beside;
    const fs::path here = fs::absolute(given, error).lexically_normal();
    looked = here.string();
    if (!fs::equivalent(here.parent_path(), beside.parent_path(), error)) {
        looked += " and " + beside.lexically_normal().string();
    }
    return given;
}

// The font file already complained about in this run: the menu opens the
// graphics afresh on every pass, and one line says enough.
std::string reportedFontFile;

// The triplex font from `file`, or our own with one line saying why.
StrokeFont loadTriplex(const std::string& file) {
    StrokeFont font;
    std::string why;
    if (bgi::loadFont(file, font, why)) return font;
    if (file != reportedFontFile) {
        std::fprintf(stderr, "%s: font %s not loaded (%s); using the built-in font\n", programName(), file.c_str(),
                     why.c_str());
        reportedFontFile = file;
    }
    return builtinFont();
}

}  // namespace

Vga vgaState;

void resetGraphics() {
    vga() = Vga{};
    reportedFontFile.clear();
}

// Out of line: the page's yielding leaves this code, which never yields, alone.
[[gnu::noinline]] bool openMode(int mode, const char* path, std::string& why) {
    closeMode("initgraph failed");
    std::string looked;
    const std::filesystem::path directory = runtimeDirectory(path, looked);
    const std::string driverFile = fileIn(directory, bgi::driverFileName);
    bgi::Driver loaded;
    if (!bgi::loadDriver(driverFile, loaded, why)) {
        if (!looked.empty()) why += " (looked in " + looked + ")";
        return false;
    }
    const bgi::ModeEntry* entry = bgi::findMode(loaded, mode);
    if (!entry) {
        why = driverFile + " has no mode " + std::to_string(mode);
        return false;
    }
    if (!currentHost().openDisplay(entry->width, entry->height, why)) return false;
    Vga& v = vga();
    v = Vga{};
    v.open = true;
    v.driver = loaded;
    v.mode = *entry;
    for (int p = 0; p < entry->pages; ++p) {
        v.pages[static_cast<std::size_t>(p)].assign(std::size_t(entry->width) * entry->height, 0);
    }
    v.viewport = {0, 0, entry->width - 1, entry->height - 1, false};
    v.triplex = loadTriplex(fileIn(directory, bgi::fontFileName));
    updateCanvas();
    return true;
}

void closeMode(const std::string& why) {
    Vga& v = vga();
    const bgi::Driver driver = v.driver;
    v = Vga{};
    v.driver = driver;  // its costs still price the calls that follow
    v.whyClosed = why;
}

void updateCanvas() {
    Vga& v = vga();
    raster::Canvas& c = v.canvas;
    c.pixels = v.pages[static_cast<std::size_t>(v.activePage)].data();
    c.pitch = v.mode.width;
    c.originX = v.viewport.left;
    c.originY = v.viewport.top;
    const bool clip = v.viewport.clip;
    c.clipLeft = clip ? v.viewport.left : 0;
    c.clipTop = clip ? v.viewport.top : 0;
    c.clipRight = clip ? v.viewport.right : v.mode.width - 1;
    c.clipBottom = clip ? v.viewport.bottom : v.mode.height - 1;
}

TextScale currentTextScale() {
    const TextState& t = vga().text;
    const StrokeFont& font = currentFont();
    const double design = double(font.scaleNum) / font.scaleDen;
    if (t.size == 0) {
        return {design * t.multX / t.divX, design * t.multY / t.divY};
    }
    const double factor = double(sizeFactors[t.size][0]) / sizeFactors[t.size][1];
    return {design * factor, design * factor};
}

const StrokeFont& currentFont() {
    const Vga& v = vga();
    return v.text.font == 0 ? builtinFont() : v.triplex;
}

Picture pagePicture(int page) {
    const Vga& v = vga();
    if (!v.open || page < 0 || page >= v.mode.pages) return {};
    return {v.pages[static_cast<std::size_t>(page)].data(), v.mode.width, v.mode.height};
}

Picture visiblePicture() { return pagePicture(vga().visualPage); }

int refreshRateHz() {
    const Vga& v = vga();
    return v.open ? v.mode.refreshHz : 0;
}

}  // namespace platform
