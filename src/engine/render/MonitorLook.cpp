/*
 * Lays animated noise and darkened rows over a box of the canvas, and works out a brightness
 * factor for the picture beneath. Draw has Prepare build the noise textures on first use or when
 * the noise opacity changes, then picks a tile and an offset from a hash of the frame number.
 * Flicker is static and touches none of that state. Equal frame numbers and settings give equal
 * results.
 */
#include "engine/render/MonitorLook.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/MonitorEffect.h"
#include "engine/render/Tints.h"

namespace engine::render {

// Each step can be undone modulo 2^32, so different inputs never share a result. Zero maps to
// zero; the constants added in Flicker and Draw keep frame 0 off that value.
std::uint32_t MonitorLook::Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

bool MonitorLook::Prepare(Uint8 noise) {
    // A failure is remembered for good: later calls return false at once, even for another
    // opacity.
    if (prepared_ && (failed_ || noise == noise_)) return !failed_;
    prepared_ = true;
    noise_ = noise;
    for (int v = 0; v < kVariants; ++v) {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, kTile, kTile, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!s) {
            failed_ = true;
            return false;
        }
        for (int y = 0; y < kTile; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < kTile; ++x) {
                // Alpha carries the noise (white specks and dark specks); every third row is darker.
                const std::uint32_t h = Hash(std::uint32_t(v * 7919 + y * kTile + x) * 2654435761U);
                const Uint8 grey = (h & 1) ? 235 : 10;
                Uint8 alpha = Uint8((h >> 8) & 0xff);
                // With noise 41 (an effect value of 0.16), a raw alpha of 128 becomes 64 here and
                // 10 after the next line.
                alpha = Uint8(alpha * alpha / 255);  // mostly faint, some bright
                alpha = Uint8(alpha * noise / 255);  // as SDL's alpha mod would make it
                row[x] = SDL_MapRGBA(s->format, grey, grey, grey, alpha);
            }
        }
        Upload up = UploadSurface(canvas_.sdl(), s.get());
        if (!up.texture) {
            failed_ = true;
            return false;
        }
        tiles_[std::size_t(v)] = std::move(up.texture);
    }
    return true;
}

float MonitorLook::Flicker(const MonitorEffect& effect, long frame) {
    const float amount = std::clamp(effect.flicker, 0.0f, 1.0f);
    // Mostly a gentle shimmer; now and then (one frame in about 40) a deeper dip.
    const std::uint32_t h = Hash(std::uint32_t(frame) * 0x9e3779b9U + 17);
    float dip = float(h & 0xffff) / 65535.0f * 0.5f;
    if ((h >> 16) % 40 == 0) dip = 1;
    // With flicker 0.07 the factor stays at or above 0.9825 when calm; otherwise it reaches 0.965,
    // or 0.93 in a deep dip.
    if (effect.calm) return 1 - amount * 0.5f * std::min(dip, 0.5f);
    return 1 - amount * dip;
}

void MonitorLook::Draw(const Box& box, const MonitorEffect& effect, long frame) {
    if (box.w <= 0 || box.h <= 0 || canvas_.gathering()) return;
    const float noise = std::clamp(effect.noise, 0.0f, 1.0f);
    const float lines = std::clamp(effect.scanlines, 0.0f, 1.0f);
    const Uint8 noiseAlpha = Uint8(std::lround(noise * 255));
    if ((noise <= 0 && lines <= 0) || !Prepare(noiseAlpha)) return;

    canvas_.SetClip(box);
    const float scale = canvas_.scale();
    const float tile = float(kTile) / scale;  // canvas units covered by a tile copied 1:1
    // Separate bits choose the tile and the two offsets: 0x12345 gives tile 1, shifted 52 pixels
    // across and 18 down.
    const std::uint32_t h = Hash(std::uint32_t(frame) * 0x85ebca6bU + 3);
    SDL_Texture* texture = tiles_[h % kVariants].get();
    // A fresh offset each frame makes the noise crawl.
    const float ox = float((h >> 4) % kTile) / scale, oy = float((h >> 12) % kTile) / scale;
    if (noise > 0) {
        // Starting up to one tile before the box's corner leaves no gap there; the clip trims the
        // overhang.
        for (float y = box.y - oy; y < box.y + box.h; y += tile)
            for (float x = box.x - ox; x < box.x + box.w; x += tile)
                canvas_.DrawTexture(texture, {x, y, tile, tile}, Color::White());
    }
    if (lines > 0) {
        // Every third pixel row, darkened: thin rectangles are cheap to fill even in software.
        const SDL_Color c{0, 0, 0, Uint8(std::lround(lines * 255))};
        SDL_SetRenderDrawBlendMode(canvas_.sdl(), SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(canvas_.sdl(), c.r, c.g, c.b, c.a);
        const int top = int(std::floor(box.y * scale)), bottom = int(std::ceil((box.y + box.h) * scale));
        const float left = box.x, width = box.w;
        // Rows sit on multiples of 3 of the target, not of the box, so a top of 10 starts at 9 and
        // the lines stay put when the box moves.
        for (int py = top - top % 3; py < bottom; py += 3) {
            const SDL_FRect r{left, (float(py) + 0.25f) / scale, width, 1.0f / scale};
            SDL_RenderFillRectF(canvas_.sdl(), &r);
        }
    }
    canvas_.ClearClip();
}

}  // namespace engine::render
