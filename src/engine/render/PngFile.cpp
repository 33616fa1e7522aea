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

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/render/Deflate.h"
#include "engine/render/Sdl.h"
#include "engine/render/Workers.h"

namespace engine::render {
namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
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

// Rows per strip: the picture is compressed strip by strip on the worker threads. A fixed height (not
// one strip per thread) makes the same file on every machine.
constexpr int kStripRows = 64;

struct Strip {
    std::vector<std::uint8_t> packed;
    std::uint32_t adler = 1;
    std::size_t rawSize = 0;
    bool ok = false;
};

// What one worker packs its strips with, one after another: its rows and tokens are made once and
// reused (fresh memory costs a page fault per 4 KiB, a good part of the work).
class Packer {
  public:
    // The strip's rows as PNG rows (each an RGB row after the Sub filter's byte: every byte less the one
    // to its left, the filter that suits smooth art and flat fills alike), as a deflate block of its
    // own. All but the last end on a sync point, so the strips joined are one stream; a strip's bytes
    // depend only on its rows, not on which worker packed it.
    template <int RShift, int GShift, int BShift>
    void Pack(const SDL_Surface& surface, int y0, int y1, bool last, Strip& strip) {
        const std::size_t width = std::size_t(surface.w);
        const std::size_t stride = 1 + width * 3;
        strip.rawSize = stride * std::size_t(y1 - y0);
        rows_.resize(strip.rawSize);  // every byte is written below
        const auto* pixels = static_cast<const Uint8*>(surface.pixels);
        for (int y = y0; y < y1; ++y) {
            const auto* in = reinterpret_cast<const Uint32*>(pixels + std::ptrdiff_t(y) * surface.pitch);
            std::uint8_t* out = rows_.data() + std::size_t(y - y0) * stride;
            *out++ = 1;  // Sub
            Uint32 left = 0;
            for (std::size_t x = 0; x < width; ++x) {
                const Uint32 p = in[x];
                out[0] = std::uint8_t((p >> RShift) - (left >> RShift));
                out[1] = std::uint8_t((p >> GShift) - (left >> GShift));
                out[2] = std::uint8_t((p >> BShift) - (left >> BShift));
                out += 3;
                left = p;
            }
        }
        strip.adler = std::uint32_t(libdeflate_adler32(1, rows_.data(), strip.rawSize));
        strip.packed.clear();
        DeflateRuns(rows_.data(), strip.rawSize, last, strip.packed, tokens_);
        strip.ok = true;
    }

  private:
    std::vector<std::uint8_t> rows_;
    std::vector<std::uint16_t> tokens_;
};

bool Argb(const SDL_PixelFormat& f) {
    return f.Rmask == 0xff0000 && f.Gmask == 0xff00 && f.Bmask == 0xff;
}
bool Abgr(const SDL_PixelFormat& f) {
    return f.Rmask == 0xff && f.Gmask == 0xff00 && f.Bmask == 0xff0000;
}
}  // namespace

bool WritePngFile(SDL_Surface* surface, const std::string& path, std::string& error) {
    if (!surface || surface->format->BytesPerPixel != 4) {
        error = "not a 32-bit picture";
        return false;
    }
    // The two layouts the game draws into are read as they are; any other is converted first.
    SurfacePtr converted;
    if (!Argb(*surface->format) && !Abgr(*surface->format)) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!converted) {
            error = SDL_GetError();
            return false;
        }
        surface = converted.get();
    }
    const bool argb = Argb(*surface->format);
    const int height = surface->h;
    const std::size_t strips = std::size_t(std::max(1, (height + kStripRows - 1) / kStripRows));
    std::vector<Strip> packed(strips);
    const bool locked = SDL_MUSTLOCK(surface);
    if (locked) SDL_LockSurface(surface);
    // Each worker takes every lanes-th strip, so it can keep one packer for all of them.
    const std::size_t lanes = std::min<std::size_t>(WorkerCount(), strips);
    ForEachOnWorkers(lanes, [&](std::size_t lane) {
        Packer packer;
        for (std::size_t i = lane; i < strips; i += lanes) {
            const int y0 = int(i) * kStripRows;
            const int y1 = std::min(height, y0 + kStripRows);
            if (argb)
                packer.Pack<16, 8, 0>(*surface, y0, y1, i + 1 == strips, packed[i]);
            else
                packer.Pack<0, 8, 16>(*surface, y0, y1, i + 1 == strips, packed[i]);
        }
    });
    if (locked) SDL_UnlockSurface(surface);

    // One zlib stream: its header, the strips' deflate data, and the Adler-32 of all the rows.
    std::vector<std::uint8_t> data = {0x78, 0x01};
    std::uint32_t adler = 1;
    for (const Strip& s : packed) {
        if (!s.ok) {
            error = "the picture cannot be compressed";
            return false;
        }
        data.insert(data.end(), s.packed.begin(), s.packed.end());
        adler = Adler32Join(adler, s.adler, s.rawSize);
    }
    Put32(data, adler);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, std::uint32_t(surface->w));
    Put32(header, std::uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
    Chunk(png, "IHDR", header.data(), header.size());
    Chunk(png, "IDAT", data.data(), data.size());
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
