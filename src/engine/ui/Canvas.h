#pragma once
// The logical canvas every control is laid out on: 1920 × 1080 units, origin at the top-left corner,
// x to the right, y DOWN. The window shows the whole canvas letterboxed (uniform scale, centred).
//
//   engine::Rect r{100, 50, 200, 80};                 // x, y (top-left corner), width, height
//   r.Contains({150, 60});                            // true: edges included
//   auto box = engine::Letterbox::For(1280, 720);     // window pixels <-> canvas units
//   engine::Vec2 canvas = box.ToCanvas({640, 360});   // (960, 540)
#include "engine/core/Math.h"

namespace engine {

inline constexpr float kCanvasWidth = 1920.0f;
inline constexpr float kCanvasHeight = 1080.0f;

// An axis-aligned rectangle: (x, y) is its top-left corner in a y-down space.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

// The mapping between window pixels and canvas units: the canvas is scaled uniformly to fit the
// window and centred, leaving bars on the two sides that are too long.
struct Letterbox {
    float scale = 1;
    Vec2 offset;  // window pixels from the window's top-left corner to the canvas's

    static Letterbox For(int pixelWidth, int pixelHeight) {
        if (pixelWidth <= 0 || pixelHeight <= 0) return {};
        const float sx = float(pixelWidth) / kCanvasWidth, sy = float(pixelHeight) / kCanvasHeight;
        // The axis that fits has no bar at all, whatever rounding (or a fused multiply-add) the
        // compiler chooses for the other.
        if (sx < sy) return {sx, {0, (float(pixelHeight) - kCanvasHeight * sx) / 2}};
        return {sy, {(float(pixelWidth) - kCanvasWidth * sy) / 2, 0}};
    }
    Vec2 ToCanvas(Vec2 pixels) const {
        return {(pixels.x - offset.x) / scale, (pixels.y - offset.y) / scale};
    }
    Vec2 ToPixels(Vec2 canvas) const { return {offset.x + canvas.x * scale, offset.y + canvas.y * scale}; }
};

}  // namespace engine
