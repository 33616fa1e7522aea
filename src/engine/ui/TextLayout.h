#pragma once
// How a label fits its box: the one rule every text on screen follows, whatever draws it.
//
//   struct Mono : engine::TextMetrics { ... };                   // widths and heights at a pixel size
//   engine::TextFit fit = engine::FitText("Cerveza", {150, 60}, 40, true, metrics);
//   fit.size;     // the pixel size it is drawn at (here smaller than 40)
//   fit.lines;    // its lines, broken at spaces only
//   fit.fits;     // false: even at the floor it is wider or taller than the box
//
// A label is drawn at its font size if it fits. Otherwise it shrinks, down to a floor of
// kShrinkFloor of its size; a label that wraps breaks its lines at spaces at each size tried. At the
// floor a label that still does not fit is wrapped at spaces, whether it wraps or not, and reported
// as not fitting. A word is never broken: one wider than the box stands alone on its line, and the
// label does not fit. Line breaks in the text are kept. A box with no width or height leaves that
// side unbounded.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Measures in the units of the box (pixels where the renderer asks).
class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    virtual float Width(std::string_view line, int size) = 0;
    // The height of `lines` lines set at `size`.
    virtual float Height(int lines, int size) = 0;
};

struct TextFit {
    int size = 0;
    std::vector<std::string> lines;
    bool fits = true;

    std::string Joined() const;  // the lines with '\n' between them
};

inline constexpr float kShrinkFloor = 0.6f;

TextFit FitText(std::string_view text, Vec2 box, int size, bool wrap, TextMetrics& metrics);

}  // namespace engine
