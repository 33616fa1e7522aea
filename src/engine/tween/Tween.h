#pragma once
// Tweens: a property of an object animated to a target over a duration of scaled game time.
//
//   engine::Tween::Move(run, endPosition, time)                         // out-quad by default
//       .OnComplete([&run] { run.SetActive(false); });
//   engine::Tween::Rotate(gear, -180, 1.0f, engine::Ease::InOutBounce); // the shortest way round
//   engine::Tween::AnchorPosX(panelRect, -345, 1.0f, engine::Ease::OutBounce);
//   auto h = engine::Tween::AnchorPos(rect, {0, 40}, 0.3f);  h.Kill();
//
// The start value is read when the tween is made; from the next tween stage on (this frame's, when
// it is made during Update) each stage advances it by the frame's scaled delta, so a time scale of 0
// holds every tween. At the end the target value is written exactly, then the completion callback
// runs. Tweens run in the order they were made, so of two tweens on one property the newer one wins
// while both run. A tween is bound to its object: it ends, without its callback, when the object is
// destroyed, and never touches it afterwards; it keeps running while the object is inactive.
// Move of an object with a RectTransform moves its pivot in canvas units (y down); otherwise the
// world position. Rotate sets the world rotation in degrees (counter-clockwise), taking the shortest
// way from the current angle (exactly opposite: the sign of the difference decides) and ending on the
// given angle.
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;
class RectTransform;

class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(std::uint64_t id) : id_(id) {}

    // Both do nothing on a tween that has ended.
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& SetEase(Ease ease);
    // Stops it where it is; with complete, jumps to the end value and runs the callback first.
    void Kill(bool complete = false) const;
    bool active() const;
    std::uint64_t id() const { return id_; }

  private:
    std::uint64_t id_ = 0;
};

class Tween {
  public:
    static TweenHandle Move(GameObject& target, Vec2 to, float duration, Ease ease = kDefaultEase);
    static TweenHandle Rotate(GameObject& target, float toDegrees, float duration, Ease ease = kDefaultEase);
    static TweenHandle Scale(GameObject& target, Vec2 to, float duration, Ease ease = kDefaultEase);
    static TweenHandle AnchorPos(RectTransform& target, Vec2 to, float duration, Ease ease = kDefaultEase);
    static TweenHandle AnchorPosX(RectTransform& target, float x, float duration, Ease ease = kDefaultEase);
    static TweenHandle AnchorPosY(RectTransform& target, float y, float duration, Ease ease = kDefaultEase);
    // Any float from..to, handed to apply at each step; bound to boundTo like the others.
    static TweenHandle Value(GameObject& boundTo, float from, float to, float duration,
                             std::function<void(float)> apply, Ease ease = kDefaultEase);

    static void Kill(TweenHandle handle, bool complete = false) { handle.Kill(complete); }
    // Ends every tween of the object (without callbacks); returns how many.
    static int KillAll(const GameObject& target);
    static bool IsTweening(const GameObject& target);
    static std::size_t Count();

    // The tween stage: advances every tween by the scaled delta.
    static void Tick(float scaledDelta);
    static void InstallSystem();
    // Tests only: drops every tween.
    static void Reset();

    // Engine-internal: the object is going away.
    static void ObjectGone(const GameObject& target);
};

}  // namespace engine
