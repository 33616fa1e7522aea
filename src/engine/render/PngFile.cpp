#include "engine/render/PngFile.h"

#ifdef __EMSCRIPTEN__
// The web build has no libpng: SDL_image's own writer (miniz) makes the same RGB picture there.
#include <SDL2/SDL_image.h>

#include "engine/render/Sdl.h"

namespace engine::render {

bool WritePngFile(SDL_Surface* surface, const std::string& path, std::string& error) {
    if (!surface || surface->format->BytesPerPixel != 4) {
        error = "not a 32-bit picture";
        return false;
    }
    SurfacePtr rgb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0));
    if (!rgb || IMG_SavePNG(rgb.get(), path.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace engine::render
#else
#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace engine::render {
namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
// libpng reports errors through a longjmp; the message is kept for the caller.
void OnError(png_structp png, png_const_charp message) {
    if (auto* error = static_cast<std::string*>(png_get_error_ptr(png))) *error = message;
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}
}  // namespace

bool WritePngFile(SDL_Surface* surface, const std::string& path, std::string& error) {
    if (!surface || surface->format->BytesPerPixel != 4) {
        error = "not a 32-bit picture";
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    // One RGB row at a time, converted from the surface's own layout.
    std::vector<png_byte> row(std::size_t(surface->w) * 3);
    const SDL_PixelFormat* f = surface->format;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    if (!png) {
        error = "libpng cannot start";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (error.empty()) error = "libpng failed";
        return false;
    }
    png_init_io(png, file.get());
    // Fast: zlib's quickest level and the one filter that suits smooth art and flat fills alike.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, png_uint_32(surface->w), png_uint_32(surface->h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    const bool locked = SDL_MUSTLOCK(surface);
    if (locked) SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        const auto* in =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        png_byte* out = row.data();
        for (int x = 0; x < surface->w; ++x) {
            const Uint32 p = in[x];
            *out++ = png_byte((p & f->Rmask) >> f->Rshift);
            *out++ = png_byte((p & f->Gmask) >> f->Gshift);
            *out++ = png_byte((p & f->Bmask) >> f->Bshift);
        }
        png_write_row(png, row.data());
    }
    if (locked) SDL_UnlockSurface(surface);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(file.get()) != 0) {
        error = "cannot write the file";
        return false;
    }
    return true;
}

}  // namespace engine::render
#endif
