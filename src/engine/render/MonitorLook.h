#pragma once
// Engine-internal: the textures and arithmetic of MonitorEffect for one Canvas. A few tiles of noise
// with scanlines are made once, then copied 1:1 over the picture each frame, offset and chosen by the
// frame number, so nothing is generated per frame.
//
//   MonitorLook look(canvas);
//   look.Draw(box, effect, frame);        // after the picture itself
//   Color c = MonitorLook::Flicker(effect, frame) * ...;   // the picture's brightness this frame
#include <array>

#include "engine/render/Canvas.h"

namespace engine {
class MonitorEffect;
}

namespace engine::render {

class MonitorLook {
  public:
    static constexpr int kTile = 256;  // pixels
    static constexpr int kVariants = 4;

    explicit MonitorLook(Canvas& canvas) : canvas_(canvas) {}
    // Noise and scanlines over the box (canvas units), clipped to it.
    void Draw(const Box& box, const MonitorEffect& effect, long frame);
    // The brightness factor of the picture this frame: 1 - up to `flicker` (a quarter of it when the
    // effect is calm).
    static float Flicker(const MonitorEffect& effect, long frame);
    // A well-mixed 32-bit hash (noise and offsets come from it).
    static std::uint32_t Hash(std::uint32_t x);

  private:
    // Makes the tiles with the noise's opacity already in their alpha (no alpha mod per copy).
    bool Prepare(Uint8 noise);
    Canvas& canvas_;
    std::array<TexturePtr, kVariants> tiles_;
    bool prepared_ = false;
    bool failed_ = false;
    Uint8 noise_ = 0;  // the opacity the tiles were made with
};

}  // namespace engine::render
