#pragma once
// Writes a 32-bit surface (the screenshot path's and the window's read-back) as an RGB PNG,
// compressed by libdeflate at its quickest level: a 1920 × 1080 frame in a few milliseconds rather
// than the third of a second SDL_image's default level takes. The alpha channel is dropped: a frame is
// opaque.
//
//   std::string error;
//   if (!WritePngFile(surface, "shot.png", error)) Log::Warning("{}", error);
#include <SDL2/SDL.h>

#include <string>

namespace engine::render {

bool WritePngFile(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace engine::render
