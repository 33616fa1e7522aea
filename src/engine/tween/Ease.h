#pragma once
// Penner's easing curves: Evaluate(ease, t) maps progress t in [0, 1] onto eased progress, exactly 0
// at 0 and exactly 1 at 1. Back and Elastic overshoot in between; Bounce stays within [0, 1].
//
//   float k = engine::Evaluate(engine::Ease::OutBounce, 0.5f);
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
inline constexpr int kEaseCount = int(Ease::InOutBounce) + 1;

// The ease a tween gets when none is chosen.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t);
std::string_view ToString(Ease ease);

}  // namespace engine
