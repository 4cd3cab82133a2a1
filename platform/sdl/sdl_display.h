// The program's one window: the latched picture on black. The picture is
// copied into a streaming texture. Smooth scaling fills the 4:3 box: the
// texture is scaled nearest-neighbour by whole factors into a hidden target
// that covers the box, and that target smoothly into the box. Integer
// scaling copies the texture nearest-neighbour into the integer box.
#pragma once

#include <SDL_render.h>
#include <SDL_video.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/machine/frame.h"

#include "platform/display/picture_scaling.h"

namespace platform {

class SdlDisplay {
public:
    // Opens the window, or gives null and SDL's reason.
    static std::unique_ptr<SdlDisplay> open(Scaling scaling, const std::string& title, std::string& whyNot);
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    void show(const Frame& frame);
    // Shows the last frame again (the window was resized or exposed).
    void refresh() { present(); }
    void toggleFullscreen();
    // The title bar's text after the game's name (none: the name alone).
    void setTitleDetail(const std::string& detail);

private:
    SdlDisplay() = default;
    void present();
    bool upload(const Frame& frame);
    bool prepareTarget(int outputWidth, int outputHeight);
    void copyInto(SDL_Texture* texture, const Box& box);
    SDL_Texture* textureOfSize(int access, int width, int height);

    // Textures made, by access and size. The picture changes size at every
    // mode switch (the title's and the play's), and a texture destroyed and
    // made again each time grew a software GL driver's memory by 5 MB every
    // minute or two; kept, they are made once. The oldest goes past a few
    // (a window resized again and again).
    struct KeptTexture {
        int access, width, height;
        SDL_Texture* texture;
    };
    std::vector<KeptTexture> kept;

    Scaling scaling = Scaling::smooth;
    std::string title;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;  // the frame at its own resolution
    SDL_Texture* target = nullptr;   // the frame at whole factors
    int pictureWidth = 0;  // 0: the text screen
    int pictureHeight = 0;
};

}  // namespace platform
