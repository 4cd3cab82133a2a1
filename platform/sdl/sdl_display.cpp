// The SDL window, renderer and the two ways of scaling.
#include "platform/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "platform/machine/palette.h"

namespace platform {

namespace {

constexpr int baseWidth = 640;
constexpr int baseHeight = 480;

// The window's first size, from the desktop's room (640x480 when SDL cannot tell it).
WindowSize startSize(Scaling scaling) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {baseWidth, baseHeight};
    return startWindowSize(scaling, usable.w, usable.h);
}

// Without a display SDL falls back to drawing into memory, a window that no
// one sees. Unless the user chose a driver, try only those that show.
void chooseVisibleVideoDrivers() {
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER)) return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy") continue;
        // Its library complains on standard error when there is no session.
        if (name == "wayland" && !SDL_getenv("WAYLAND_DISPLAY")) continue;
        drivers += (drivers.empty() ? "" : ",") + name;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// Why no video driver started, in the user's terms: SDL's own words name
// only the drivers it tried ("x11,KMSDRM not available").
std::string whyNoDisplay() {
    if (SDL_getenv("SDL_VIDEODRIVER")) return SDL_GetError();  // the user's own choice
    std::vector<std::string> named;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = SDL_getenv(variable);
        if (value && *value) named.push_back(std::string("the display ") + value + " named by " + variable);
    }
    if (named.empty()) return "no display is named: DISPLAY is not set";
    if (named.size() == 1) return named[0] + " could not be opened";
    return "neither " + named[0] + " nor " + named[1] + " could be opened";
}

}  // namespace

std::unique_ptr<SdlDisplay> SdlDisplay::open(Scaling scaling, const std::string& title, std::string& whyNot) {
    chooseVisibleVideoDrivers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = whyNoDisplay();
        return nullptr;
    }
    std::unique_ptr<SdlDisplay> display(new SdlDisplay);
    display->title = title;
    display->scaling = scaling;
    const WindowSize size = startSize(scaling);
    // Hidden until the renderer is made, which may replace the window by one
    // of another visual: the window first shown is the one that stays.
    display->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (display->window) display->renderer = SDL_CreateRenderer(display->window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!display->renderer) {
        whyNot = SDL_GetError();
        return nullptr;
    }
    SDL_ShowWindow(display->window);
    SDL_SetWindowMinimumSize(display->window, baseWidth / 4, baseHeight / 4);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    display->present();
    return display;
}

SdlDisplay::~SdlDisplay() {
    for (const KeptTexture& each : kept) SDL_DestroyTexture(each.texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlDisplay::show(const Frame& frame) {
    if (!upload(frame)) pictureWidth = pictureHeight = 0;
    present();
}

void SdlDisplay::toggleFullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    present();
}

void SdlDisplay::setTitleDetail(const std::string& detail) {
    SDL_SetWindowTitle(window, (detail.empty() ? title : title + " - " + detail).c_str());
}

void SdlDisplay::present() {
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    std::optional<Box> sharp;
    if (pictureWidth > 0 && scaling == Scaling::integer) {
        sharp = integerBox(pictureWidth, pictureHeight, outputWidth, outputHeight);
    }
    // A window smaller than the picture cannot show it sharp: smooth then.
    const bool smooth = pictureWidth > 0 && !sharp && prepareTarget(outputWidth, outputHeight);
    if (smooth) {
        SDL_SetRenderTarget(renderer, target);
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    }
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (sharp) copyInto(picture, *sharp);
    if (smooth) copyInto(target, letterbox(outputWidth, outputHeight));
    SDL_RenderPresent(renderer);
}

void SdlDisplay::copyInto(SDL_Texture* texture, const Box& box) {
    const SDL_Rect where{box.x, box.y, box.width, box.height};
    SDL_RenderCopy(renderer, texture, nullptr, &where);
}

// Copies the frame into the streaming texture, converting indices to colours.
bool SdlDisplay::upload(const Frame& frame) {
    pictureWidth = frame.width;
    pictureHeight = frame.height;
    if (frame.pixels.empty()) return true;
    picture = textureOfSize(SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
    if (!picture) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture, nullptr, &pixels, &pitch) != 0) return false;
    static constexpr std::array<std::uint32_t, 16> palette = packedPalette(16, 8, 0);  // ARGB8888
    for (int y = 0; y < frame.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
        const std::uint8_t* source = &frame.pixels[static_cast<std::size_t>(y) * frame.width];
        for (int x = 0; x < frame.width; ++x) row[x] = palette[source[x] & 15];
    }
    SDL_UnlockTexture(picture);
    return true;
}

// The hidden target at whole factors that cover the window's 4:3 box.
bool SdlDisplay::prepareTarget(int outputWidth, int outputHeight) {
    const Factors factors = prescaleFactors(pictureWidth, pictureHeight, letterbox(outputWidth, outputHeight));
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    int width = pictureWidth * factors.x;
    int height = pictureHeight * factors.y;
    if (info.max_texture_width > 0) width = std::min(width, info.max_texture_width);
    if (info.max_texture_height > 0) height = std::min(height, info.max_texture_height);
    target = textureOfSize(SDL_TEXTUREACCESS_TARGET, width, height);
    return target != nullptr;
}

SDL_Texture* SdlDisplay::textureOfSize(int access, int width, int height) {
    constexpr std::size_t mostKept = 6;
    for (const KeptTexture& each : kept) {
        if (each.access == access && each.width == width && each.height == height) return each.texture;
    }
    if (kept.size() >= mostKept) {
        // The oldest that is not in use.
        const auto unused = std::find_if(kept.begin(), kept.end(), [this](const KeptTexture& each) {
            return each.texture != picture && each.texture != target;
        });
        SDL_DestroyTexture(unused->texture);
        kept.erase(unused);
    }
    SDL_Texture* made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, width, height);
    if (!made) return nullptr;
    SDL_SetTextureScaleMode(made, access == SDL_TEXTUREACCESS_TARGET ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    kept.push_back({access, width, height, made});
    return made;
}

}  // namespace platform
