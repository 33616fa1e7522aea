#include "engine/render/Sdl.h"

#include <SDL2/SDL_image.h>
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine::render {
namespace {
int holders = 0;
bool imageReady = false;
}  // namespace

SdlLibraries::SdlLibraries(std::vector<std::string>* warnings) {
    auto warn = [warnings](std::string line) {
        if (warnings)
            warnings->push_back(std::move(line));
        else
            Log::Warning("{}", line);
    };
    if (TTF_Init() != 0) {
        warn(fmt::format("SDL_ttf cannot start: {}", TTF_GetError()));
        return;
    }
    if (!imageReady) {
        // PNG needs its loader; SVG is built into SDL_image and needs none.
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
            warn(fmt::format("SDL_image has no PNG support: {}", IMG_GetError()));
        imageReady = true;
    }
    ++holders;
    ok_ = true;
}

SdlLibraries::~SdlLibraries() {
    if (!ok_) return;
    TTF_Quit();  // SDL_ttf counts its own initialisations
    if (--holders == 0 && imageReady) {
        IMG_Quit();
        imageReady = false;
    }
}

}  // namespace engine::render
