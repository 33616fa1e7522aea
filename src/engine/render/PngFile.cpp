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
#include <libdeflate.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace engine::render {
namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

// A chunk: its length, its type and data, and the CRC of the two.
void Chunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data,
           std::size_t size) {
    Put32(out, std::uint32_t(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    Put32(out, std::uint32_t(libdeflate_crc32(0, out.data() + start, size + 4)));
}
}  // namespace

bool WritePngFile(SDL_Surface* surface, const std::string& path, std::string& error) {
    if (!surface || surface->format->BytesPerPixel != 4) {
        error = "not a 32-bit picture";
        return false;
    }
    const std::size_t width = std::size_t(surface->w), height = std::size_t(surface->h);
    // The picture as PNG rows: each an RGB row after the Sub filter's byte (every byte less the one
    // to its left), the filter that suits smooth art and flat fills alike.
    const std::size_t stride = 1 + width * 3;
    const std::size_t size = stride * height;
    std::unique_ptr<std::uint8_t[]> rows(new std::uint8_t[size]);  // every byte is written below
    // In locals: the stores below may alias anything, and the format would be read again per byte.
    const SDL_PixelFormat& f = *surface->format;
    const Uint32 rMask = f.Rmask, gMask = f.Gmask, bMask = f.Bmask;
    const int rShift = f.Rshift, gShift = f.Gshift, bShift = f.Bshift;
    const auto* pixels = static_cast<const Uint8*>(surface->pixels);
    const int pitch = surface->pitch;
    const bool locked = SDL_MUSTLOCK(surface);
    if (locked) SDL_LockSurface(surface);
    for (std::size_t y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const Uint32*>(pixels + std::ptrdiff_t(y) * pitch);
        std::uint8_t* out = rows.get() + y * stride;
        *out++ = 1;  // Sub
        std::uint8_t r0 = 0, g0 = 0, b0 = 0;
        for (std::size_t x = 0; x < width; ++x) {
            const Uint32 p = in[x];
            const auto r = std::uint8_t((p & rMask) >> rShift), g = std::uint8_t((p & gMask) >> gShift),
                       b = std::uint8_t((p & bMask) >> bShift);
            out[0] = std::uint8_t(r - r0);
            out[1] = std::uint8_t(g - g0);
            out[2] = std::uint8_t(b - b0);
            out += 3;
            r0 = r;
            g0 = g;
            b0 = b;
        }
    }
    if (locked) SDL_UnlockSurface(surface);

    // libdeflate at its quickest level: several times quicker than zlib's for the same size.
    std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(libdeflate_alloc_compressor(1));
    if (!compressor) {
        error = "the compressor cannot start";
        return false;
    }
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), size);
    std::unique_ptr<std::uint8_t[]> packed(new std::uint8_t[bound]);
    const std::size_t packedSize =
        libdeflate_zlib_compress(compressor.get(), rows.get(), size, packed.get(), bound);
    if (packedSize == 0) {
        error = "the picture cannot be compressed";
        return false;
    }

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, std::uint32_t(width));
    Put32(header, std::uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
    Chunk(png, "IHDR", header.data(), header.size());
    Chunk(png, "IDAT", packed.get(), packedSize);
    Chunk(png, "IEND", nullptr, 0);

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    if (std::fwrite(png.data(), 1, png.size(), file.get()) != png.size() || std::fflush(file.get()) != 0) {
        error = "cannot write the file";
        return false;
    }
    return true;
}

}  // namespace engine::render
#endif
