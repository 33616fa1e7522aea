#pragma once
// Textures in the renderer's own pixel format, and copies of them with a colour multiplied into the
// pixels. SDL's software renderer pays dearly for a colour or alpha mod (a slow per-pixel blitter) and
// for converting between pixel formats, so a picture drawn in the same colour frame after frame is
// drawn from a pre-tinted copy instead, with no mods at all. The copy's pixels are what the mods would
// have made (channel × mod / 255, SDL's own rounding).
//
//   Upload up = Upload(renderer, surface);            // ARGB8888; knows whether every pixel is opaque
//   Tints tints;
//   bool opaque = false;
//   if (SDL_Texture* t = tints.Get(renderer, up.texture.get(), colour, frame, opaque)) ...  // no mods
//   else ...                                          // the colour is new: draw with mods this frame
//   tints.Forget(frame, keepFrames);
//
// Only the software renderer gets copies (a GPU applies mods for free); elsewhere Get yields null.
#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/Sdl.h"

namespace engine::render {

struct Upload {
    TexturePtr texture;
    int width = 0, height = 0;
    bool opaque = false;  // no pixel is even slightly transparent
};

// The surface as a texture in ARGB8888 (the format the game's targets have). On the software renderer
// the texture can be read back (it is a streaming one), which is what tinted copies are made from.
Upload UploadSurface(SDL_Renderer* renderer, SDL_Surface* surface);
// An empty texture as UploadSurface makes them (ARGB8888, blended; streaming on the software renderer,
// where its pixels can then be written in place).
TexturePtr CreateRasterTexture(SDL_Renderer* renderer, int width, int height);
// Whether every pixel of the ARGB8888 rows is fully opaque.
bool AllOpaque(const void* pixels, int width, int height, int pitch);
bool IsSoftwareRenderer(SDL_Renderer* renderer);

class Tints {
  public:
    // A copy of base with colour multiplied in, made once the same colour has been asked for on two
    // frames in a row (a colour tween makes no copies); null means: draw base with mods.
    SDL_Texture* Get(SDL_Renderer* renderer, SDL_Texture* base, SDL_Color colour, long frame, bool& opaque);
    // Drops the copies not asked for in the last `keep` frames.
    void Forget(long frame, long keep);
    std::int64_t bytes() const;

    static constexpr std::size_t kMaxCopies = 3;

  private:
    struct Copy {
        std::uint32_t rgba;
        TexturePtr texture;
        long lastUsed;
        bool opaque;
        std::int64_t bytes;
    };
    std::vector<Copy> copies_;
    std::uint32_t asked_ = 0;
    long askedAt_ = -2;
};

// Copies of a texture turned by quarter turns and mirrored, made once on the first frame they are
// drawn: the software renderer copies them 1:1 where a turned or mirrored quad would go through its
// triangle filler (several times slower, and allocating inside SDL on every call). Only the software
// renderer gets them.
//
//   Turns turns;
//   if (const Turns::Turned* t = turns.Get(renderer, base, 1, false)) ...   // turned 90° counter-clockwise
//   if (const Turns::Turned* t = turns.Get(renderer, base, 0, true)) ...    // left and right swapped
class Turns {
  public:
    struct Turned {
        Upload up;
        mutable Tints tints;
    };
    // base mirrored left to right when asked, then turned quarter × 90° counter-clockwise (0 to 3);
    // null for the base itself (0, not mirrored) and where it cannot be made.
    const Turned* Get(SDL_Renderer* renderer, SDL_Texture* base, int quarter, bool mirrored);
    // Drops the turned copies' tints not asked for in the last `keep` frames.
    void Forget(long frame, long keep) {
        for (Turned& t : turned_) t.tints.Forget(frame, keep);
    }
    std::int64_t bytes() const;

  private:
    // Quarter turns 1 to 3, then mirrored ones 0 to 3.
    std::array<Turned, 7> turned_;
    std::array<bool, 7> failed_{};
};

}  // namespace engine::render
