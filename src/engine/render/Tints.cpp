/*
 * Makes ARGB8888 textures from surfaces and, on the software renderer, copies of them with a
 * colour multiplied in or the pixels turned and mirrored. Uploaded textures are streaming ones
 * there, and both kinds of copy read their source back by locking it, so they start from a texture
 * CreateRasterTexture made. Tinted copies are static and end the chain; turned ones go through
 * UploadSurface again and can be tinted in their turn.
 */
#include "engine/render/Tints.h"

#include <algorithm>

namespace engine::render {
namespace {
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

// All four channels take part, so two colours that differ only in alpha get separate copies.
std::uint32_t Key(SDL_Color c) {
    return std::uint32_t(c.r) << 24 | std::uint32_t(c.g) << 16 | std::uint32_t(c.b) << 8 | c.a;
}

}  // namespace

bool AllOpaque(const void* pixels, int width, int height, int pitch) {
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + y * pitch);
        // A whole row at a time, without a branch per pixel: the loop vectorises.
        Uint32 all = 0xffffffffu;
        for (int x = 0; x < width; ++x) all &= row[x];
        // Alphas 0xff and 0xfe AND to 0xfe, so a single translucent pixel in the row is enough to
        // end the scan.
        if ((all >> 24) != 0xff) return false;
    }
    return true;
}

TexturePtr CreateRasterTexture(SDL_Renderer* renderer, int width, int height) {
    TexturePtr texture(SDL_CreateTexture(
        renderer, kFormat,
        IsSoftwareRenderer(renderer) ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width,
        height));
    if (texture) SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return texture;
}

bool IsSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Upload UploadSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    Upload up;
    // Each failure returns a null texture with a size of 0 × 0, so the texture is what a caller
    // has to test.
    if (!surface) return up;
    SurfacePtr converted;
    SDL_Surface* argb = surface;
    if (surface->format->format != kFormat) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, kFormat, 0));
        if (!converted) return up;
        argb = converted.get();
    }
    up.texture = CreateRasterTexture(renderer, argb->w, argb->h);
    if (!up.texture) return up;
    // Some surfaces (RLE ones) have usable pixels only while locked, so the lock spans both the
    // upload and the opacity scan.
    const bool locked = SDL_MUSTLOCK(argb);
    if (locked) SDL_LockSurface(argb);
    SDL_UpdateTexture(up.texture.get(), nullptr, argb->pixels, argb->pitch);
    up.opaque = AllOpaque(argb->pixels, argb->w, argb->h, argb->pitch);
    if (locked) SDL_UnlockSurface(argb);
    up.width = argb->w;
    up.height = argb->h;
    return up;
}

SDL_Texture* Tints::Get(SDL_Renderer* renderer, SDL_Texture* base, SDL_Color colour, long frame,
                        bool& opaque) {
    const std::uint32_t key = Key(colour);
    for (Copy& c : copies_)
        if (c.rgba == key) {
            c.lastUsed = frame;
            opaque = c.opaque;
            return c.texture.get();
        }
    // A colour first asked for on frame 10 is only noted; asked for again on 11 it is copied, but
    // if it skips 11 and returns on 12 the wait starts over.
    if (asked_ != key || askedAt_ != frame - 1) {
        // Not yet: a colour that only shows for a frame (a fade) is drawn with mods.
        asked_ = key;
        askedAt_ = frame;
        return nullptr;
    }
    // Noted before anything can fail, so a failed copy is tried again when the colour is asked for
    // on the next frame.
    askedAt_ = frame;
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (SDL_QueryTexture(base, &format, &access, &w, &h) != 0 || format != kFormat ||
        access != SDL_TEXTUREACCESS_STREAMING || !IsSoftwareRenderer(renderer))
        return nullptr;
    void* from = nullptr;
    int fromPitch = 0;
    // The software renderer's streaming textures lock straight onto their pixels, which is a read.
    if (SDL_LockTexture(base, nullptr, &from, &fromPitch) != 0) return nullptr;
    TexturePtr copy(SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_STATIC, w, h));
    void* to = nullptr;
    int toPitch = 0;
    // Made only when copy exists, so the single test of scratch further down covers both.
    SurfacePtr scratch(copy ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat) : nullptr);
    // A colour with alpha below 255 can leave no pixel opaque: 255 × 254 / 255 is 254.
    bool allOpaque = colour.a == 255;
    if (scratch) {
        to = scratch->pixels;
        toPitch = scratch->pitch;
        for (int y = 0; y < h; ++y) {
            const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from) + y * fromPitch);
            auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(to) + y * toPitch);
            for (int x = 0; x < w; ++x) {
                const Uint32 p = in[x];
                // The division truncates: a red of 200 under a mod of 128 gives 25600 / 255 = 100.
                const Uint32 a = ((p >> 24) * colour.a) / 255, r = (((p >> 16) & 0xff) * colour.r) / 255,
                             g = (((p >> 8) & 0xff) * colour.g) / 255, b = ((p & 0xff) * colour.b) / 255;
                allOpaque = allOpaque && a == 255;
                out[x] = a << 24 | r << 16 | g << 8 | b;
            }
        }
    }
    // Comes before the failure test, so base is unlocked on that way out too.
    SDL_UnlockTexture(base);
    if (!scratch || SDL_UpdateTexture(copy.get(), nullptr, to, toPitch) != 0) return nullptr;
    SDL_SetTextureBlendMode(copy.get(), SDL_BLENDMODE_BLEND);
    // Room is made only once the new copy is complete, so a failed attempt costs no existing one.
    // With copies last used on frames 40, 52 and 51, the one from 40 goes.
    if (copies_.size() >= kMaxCopies) {
        auto oldest = std::min_element(copies_.begin(), copies_.end(),
                                       [](const Copy& a, const Copy& b) { return a.lastUsed < b.lastUsed; });
        copies_.erase(oldest);
    }
    copies_.push_back({key, std::move(copy), frame, allOpaque, std::int64_t(w) * h * 4});
    opaque = allOpaque;
    return copies_.back().texture.get();
}

void Tints::Forget(long frame, long keep) {
    // A copy exactly keep frames old stays: with keep 180, one last used on frame 20 survives
    // frame 200 and goes on 201.
    std::erase_if(copies_, [&](const Copy& c) { return frame - c.lastUsed > keep; });
}

std::int64_t Tints::bytes() const {
    std::int64_t n = 0;
    for (const Copy& c : copies_) n += c.bytes;
    return n;
}

const Turns::Turned* Turns::Get(SDL_Renderer* renderer, SDL_Texture* base, int quarter, bool mirrored) {
    if (quarter < 0 || quarter > 3 || (quarter == 0 && !mirrored)) return nullptr;
    // Unmirrored turns 1 to 3 fill slots 0 to 2, mirrored ones 0 to 3 fill slots 3 to 6.
    const std::size_t slot = mirrored ? std::size_t(3 + quarter) : std::size_t(quarter - 1);
    Turned& t = turned_[slot];
    // The slot does not record which base it was made from, so one Turns must serve one base
    // texture only.
    if (t.up.texture) return &t;
    bool& failed = failed_[slot];
    if (failed) return nullptr;
    // Set ahead of the attempt and cleared only at the end, so every early return below rules the
    // slot out for good instead of repeating the work each frame.
    failed = true;
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (SDL_QueryTexture(base, &format, &access, &w, &h) != 0 || format != kFormat ||
        access != SDL_TEXTUREACCESS_STREAMING || !IsSoftwareRenderer(renderer))
        return nullptr;
    // Odd turns swap the sides: a 30 × 20 picture becomes 20 × 30.
    const bool side = quarter % 2 == 1;
    const int tw = side ? h : w, th = side ? w : h;
    SurfacePtr scratch(SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, kFormat));
    void* from = nullptr;
    int fromPitch = 0;
    // The scratch is tested before the lock is taken, so neither failure leaves base locked.
    if (!scratch || SDL_LockTexture(base, nullptr, &from, &fromPitch) != 0) return nullptr;
    // On a y-down screen a counter-clockwise quarter turn takes the picture's (x, y) to (y, w-1-x).
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from) + y * fromPitch);
        for (int source = 0; source < w; ++source) {
            const int x = mirrored ? w - 1 - source : source;  // where the mirror puts the pixel, then turned
            int tx = 0, ty = 0;
            switch (quarter) {
                case 0:
                    tx = x, ty = y;
                    break;
                // In a 3 × 2 picture the top right pixel (2, 0) lands on (0, 0), the top left.
                case 1:
                    tx = y, ty = w - 1 - x;
                    break;
                case 2:
                    tx = w - 1 - x, ty = h - 1 - y;
                    break;
                // Three turns counter-clockwise are one clockwise: in a 3 × 2 picture (0, 0) lands
                // on (1, 0), the top right.
                default:
                    tx = h - 1 - y, ty = x;
                    break;
            }
            *reinterpret_cast<Uint32*>(static_cast<Uint8*>(scratch->pixels) + ty * scratch->pitch + tx * 4) =
                in[source];
        }
    }
    SDL_UnlockTexture(base);
    // This yields a streaming texture again, which t.tints needs to make coloured copies of it.
    t.up = UploadSurface(renderer, scratch.get());
    if (!t.up.texture) return nullptr;
    failed = false;
    return &t;
}

std::int64_t Turns::bytes() const {
    std::int64_t n = 0;
    for (const Turned& t : turned_)
        if (t.up.texture) n += std::int64_t(t.up.width) * t.up.height * 4 + t.tints.bytes();
    return n;
}

}  // namespace engine::render
