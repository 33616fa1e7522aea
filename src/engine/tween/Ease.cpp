/*
 * Computes easing curves from a few "in" shapes, with Out and InOut deriving the other variants
 * from them. Evaluate settles the ends itself and passes only progress strictly between 0 and 1 to
 * Curve, which picks the formula. The shapes rely on that range, and the mirroring helpers keep
 * their arguments within 0 to 1 as well.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of the same steepness, each shifted to its own centre and raised so that it peaks
// at 1 where it meets its neighbour. Since n equals d * d, the first reaches 1 at t = 1 / d; the
// second bottoms out at 0.75 when t = 1.5 / d and is back at 1 when t = 2 / d, as 0.25 + 0.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// An "in" curve mirrored: out(t) = 1 - in(1 - t); in-out joins both halves.
template <class In>
float Out(In in, float t) {
    return 1 - in(1 - t);
}
template <class In>
float InOut(In in, float t) {
    // Each half runs the curve at double speed and half height: with Quad, t = 0.25 gives 0.25 / 2
    // = 0.125, and t = 0.75 gives 1 - 0.125 = 0.875.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float Quad(float t) {
    return t * t;
}
float Cubic(float t) {
    return t * t * t;
}
float Quart(float t) {
    return t * t * t * t;
}
float Quint(float t) {
    return t * t * t * t * t;
}
float Sine(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float Expo(float t) {
    // The power alone would give 2^-10, about 0.001, at t = 0, so zero is returned outright.
    return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
}
float Circ(float t) {
    // Needs t within -1 to 1, or the square root is of a negative number.
    return 1 - std::sqrt(1 - t * t);
}
float Back(float t) {
    // Negative until t passes kBack / (kBack + 1), about 0.63, with a lowest value near -0.1; at t
    // = 1 the bracket is 1, so the curve ends on 1.
    return t * t * ((kBack + 1) * t - kBack);
}
// InOut halves whatever its curve returns, so this one uses the larger constant: it dips to about
// -0.2, which comes out as about -0.1, the same depth as Back.
float BackInOutHalf(float t) {
    return t * t * ((kBackInOut + 1) * t - kBackInOut);
}
float Elastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // The sine repeats every 0.3 of t while the power grows towards 1, so the swings widen as t
    // nears the end.
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
float ElasticInOutHalf(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.5f) * (2 * kPi / 4.5f));
}
float Bounce(float t) {
    return 1 - OutBounce(1 - t);
}

float Curve(Ease e, float t) {
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return Quad(t);
        case Ease::OutQuad:
            return Out(Quad, t);
        case Ease::InOutQuad:
            return InOut(Quad, t);
        case Ease::InCubic:
            return Cubic(t);
        case Ease::OutCubic:
            return Out(Cubic, t);
        case Ease::InOutCubic:
            return InOut(Cubic, t);
        case Ease::InQuart:
            return Quart(t);
        case Ease::OutQuart:
            return Out(Quart, t);
        case Ease::InOutQuart:
            return InOut(Quart, t);
        case Ease::InQuint:
            return Quint(t);
        case Ease::OutQuint:
            return Out(Quint, t);
        case Ease::InOutQuint:
            return InOut(Quint, t);
        case Ease::InSine:
            return Sine(t);
        case Ease::OutSine:
            return Out(Sine, t);
        case Ease::InOutSine:
            return InOut(Sine, t);
        case Ease::InExpo:
            return Expo(t);
        case Ease::OutExpo:
            return Out(Expo, t);
        case Ease::InOutExpo:
            return InOut(Expo, t);
        case Ease::InCirc:
            return Circ(t);
        case Ease::OutCirc:
            return Out(Circ, t);
        case Ease::InOutCirc:
            return InOut(Circ, t);
        case Ease::InBack:
            return Back(t);
        case Ease::OutBack:
            return Out(Back, t);
        case Ease::InOutBack:
            return InOut(BackInOutHalf, t);
        case Ease::InElastic:
            return Elastic(t);
        case Ease::OutElastic:
            return Out(Elastic, t);
        case Ease::InOutElastic:
            return InOut(ElasticInOutHalf, t);
        case Ease::InBounce:
            return Bounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(Bounce, t);
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends are exact whatever the curve's arithmetic gives there.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return Curve(ease, t);
}

std::string_view ToString(Ease e) {
    // Indexed by the enum's value, so the names must stay in the order of Ease; the range check
    // below covers values cast from outside it.
    static constexpr std::string_view names[] = {
        "Linear",    "InQuad",    "OutQuad",    "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",
        "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",  "InOutQuint", "InSine",
        "OutSine",   "InOutSine", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InBack",    "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
        "InBounce",  "OutBounce", "InOutBounce"};
    const int i = int(e);
    return i >= 0 && i < kEaseCount ? names[i] : "Unknown";
}

}  // namespace engine
