/*
 * Gives drawing tests their inputs and a way to read the output. ScratchFolder owns a temporary
 * directory, RectSvg and WritePng make simple pictures to put in it, and Target draws into memory
 * so that At can return one pixel. Near and Str then compare such a pixel and print it in a
 * failure message.
 */
#pragma once
// Helpers for drawing tests: a scratch folder, small picture files, and a software renderer on a
// surface whose pixels the test can read.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sdl.h"

namespace render_test {

// Pass it by reference: the destructor deletes the directory, so a copy going out of scope would
// take the files away from the original.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("brindlecote-render-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string Write(const std::string& name, const std::string& content) const {
        const auto file = path_ / name;
        // The temporary stream closes at the end of this statement, so the content is written out
        // before the path is returned. Binary mode keeps line ends as given.
        std::ofstream(file, std::ios::binary) << content;
        return file.string();
    }

  private:
    std::filesystem::path path_;
};

// A plain rectangle as SVG, its viewBox w × h.
inline std::string RectSvg(int w, int h, const char* fill = "#ffffff") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
           "\"><rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" fill=\"" + fill + "\"/></svg>";
}

// An opaque PNG of one colour.
inline std::string WritePng(const ScratchFolder& folder, const std::string& name, int w, int h, SDL_Color c) {
    engine::render::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    const std::string file = (folder.path() / name).string();
    EXPECT_EQ(IMG_SavePNG(s.get(), file.c_str()), 0) << IMG_GetError();
    return file;
}

// A software renderer drawing onto a w × h surface.
struct Target {
    // Declared before the renderer so that it is destroyed after it: the renderer draws into this
    // surface's pixels.
    engine::render::SurfacePtr surface;
    engine::render::RendererPtr renderer;
    Target(int w, int h) {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    }
    SDL_Color At(int x, int y) const {
        // SDL queues draw commands; without the flush the surface could still hold the earlier
        // picture. The coordinates are not checked, so x and y must lie inside the surface.
        SDL_RenderFlush(renderer.get());
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        const Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
        SDL_Color c;
        SDL_GetRGBA(p, surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
};

// Alpha is ignored and the tolerance is inclusive and per channel: with 8, 247 matches 255 and 246
// does not.
inline bool Near(SDL_Color a, SDL_Color b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// to_string prints the channels as numbers, where streaming a Uint8 would print a character.
inline std::string Str(SDL_Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

}  // namespace render_test
