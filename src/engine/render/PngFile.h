#pragma once
// Writes a 32-bit surface (the screenshot path's and the window's read-back) as an RGB PNG. Strips of
// rows are filtered and deflated (Deflate.h) side by side on the worker threads and joined into one
// stream: a 1920 × 1080 frame in a couple of milliseconds on a machine with a few cores. The alpha
// channel is dropped: a frame is opaque.
//
//   std::string error;
//   if (!WritePngFile(surface, "shot.png", error)) Log::Warning("{}", error);
#include <SDL2/SDL.h>

#include <string>

namespace engine::render {

bool WritePngFile(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace engine::render
