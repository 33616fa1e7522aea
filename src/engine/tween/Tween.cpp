#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

enum class Kind { Move, Rotate, Scale, AnchorPos, AnchorPosX, AnchorPosY, Value };

struct Data {
    std::uint64_t id = 0;
    GameObject* target = nullptr;  // null once the object is gone
    Kind kind = Kind::Value;
    Vec2 from, to;             // Rotate, Value and the single axes use x only
    float exactEnd = 0;        // Rotate: the angle asked for, written at the end
    float parentRotation = 0;  // Rotate: world minus local rotation at the start
    float duration = 0;
    double elapsed = 0;
    Ease ease = kDefaultEase;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
    bool dead = false;
};

struct Registry {
    // In the order they were made (ids ascending). Each tween has a fixed address, so a callback
    // that makes tweens while one runs moves nothing; dead ones are dropped outside the tween pass.
    std::vector<std::unique_ptr<Data>> tweens;
    std::uint64_t nextId = 1;
    int ticking = 0;
};

Registry& R() {
    return Engine::Service<Registry>();
}

Data* Find(std::uint64_t id) {
    auto& v = R().tweens;
    auto it =
        std::lower_bound(v.begin(), v.end(), id, [](const auto& d, std::uint64_t i) { return d->id < i; });
    return it != v.end() && (*it)->id == id && !(*it)->dead ? it->get() : nullptr;
}

// Ties the object's lifetime to its tweens: the binding's destructor runs whichever way the object
// goes (destroyed, or its scene unloaded), before its memory is freed.
class TweenBinding final : public Component {
  public:
    ~TweenBinding() override { Tween::ObjectGone(gameObject()); }
};

Vec2 Position(GameObject& o) {
    if (auto* rt = o.GetComponent<RectTransform>()) return rt->position();
    return o.position();
}
void SetPosition(GameObject& o, Vec2 p) {
    if (auto* rt = o.GetComponent<RectTransform>())
        rt->SetPosition(p);
    else
        o.SetPosition(p);
}

// Writes the value at eased progress k (final: the end value); false when the property is gone.
bool Apply(Data& d, float k, bool final) {
    GameObject& o = *d.target;
    const Vec2 v = final ? d.to : Lerp(d.from, d.to, k);
    switch (d.kind) {
        case Kind::Move:
            SetPosition(o, v);
            return true;
        case Kind::Rotate:
            o.transform.localRotation = (final ? d.exactEnd : v.x) - d.parentRotation;
            return true;
        case Kind::Scale:
            o.transform.localScale = v;
            return true;
        case Kind::Value:
            if (d.apply) d.apply(v.x);
            return true;
        default:
            break;
    }
    auto* rt = o.GetComponent<RectTransform>();
    if (!rt) return false;
    if (d.kind == Kind::AnchorPos) rt->anchoredPosition = v;
    if (d.kind == Kind::AnchorPosX) rt->anchoredPosition.x = v.x;
    if (d.kind == Kind::AnchorPosY) rt->anchoredPosition.y = v.x;
    return true;
}

Data* Make(GameObject& target, Kind kind, Vec2 from, Vec2 to, float duration, Ease ease) {
    if (target.destroyed()) {
        Log::Warning("No tween on '{}': it is destroyed", target.name);
        return nullptr;
    }
    if (!target.GetComponent<TweenBinding>()) target.AddComponent<TweenBinding>();
    Registry& r = R();
    auto d = std::make_unique<Data>();
    d->id = r.nextId++;
    d->target = &target;
    d->kind = kind;
    d->from = from;
    d->to = to;
    d->duration = duration;
    d->ease = ease;
    r.tweens.push_back(std::move(d));
    return r.tweens.back().get();
}

TweenHandle HandleOf(const Data* d) {
    return d ? TweenHandle(d->id) : TweenHandle();
}

void Compact() {
    if (R().ticking == 0) std::erase_if(R().tweens, [](const auto& d) { return d->dead; });
}

// Ends a tween; with complete (and its object still there), writes the end value and returns the
// callback for the caller to run once the tween is out of the way. Its functions are freed later, by
// Compact, since one of them may be the caller.
std::function<void()> Finish(Data& d, bool complete) {
    std::function<void()> cb;
    if (d.dead) return cb;
    d.dead = true;
    if (complete && d.target && !d.target->destroyed() && Apply(d, 1, true)) cb = std::move(d.onComplete);
    return cb;
}

class TweenSystem final : public FrameSystem {
  public:
    void Tick() override { Tween::Tick(Time::deltaTime()); }
};

float ShortestEnd(float from, float to) {
    float diff = std::fmod(to - from, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    return from + diff;
}

}  // namespace

// ---- handle ----

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (Data* d = Find(id_)) d->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (Data* d = Find(id_)) d->ease = ease;
    return *this;
}

void TweenHandle::Kill(bool complete) const {
    Data* d = Find(id_);
    if (!d) return;
    auto cb = Finish(*d, complete);
    if (cb) cb();
    Compact();
}

bool TweenHandle::active() const {
    return Find(id_) != nullptr;
}

// ---- makers ----

TweenHandle Tween::Move(GameObject& t, Vec2 to, float duration, Ease ease) {
    return HandleOf(Make(t, Kind::Move, Position(t), to, duration, ease));
}

TweenHandle Tween::Rotate(GameObject& t, float toDegrees, float duration, Ease ease) {
    const float world = t.rotation();
    Data* d = Make(t, Kind::Rotate, {world, 0}, {ShortestEnd(world, toDegrees), 0}, duration, ease);
    if (d) {
        d->exactEnd = toDegrees;
        d->parentRotation = world - t.transform.localRotation;
    }
    return HandleOf(d);
}

TweenHandle Tween::Scale(GameObject& t, Vec2 to, float duration, Ease ease) {
    return HandleOf(Make(t, Kind::Scale, t.transform.localScale, to, duration, ease));
}

TweenHandle Tween::AnchorPos(RectTransform& t, Vec2 to, float duration, Ease ease) {
    return HandleOf(Make(t.gameObject(), Kind::AnchorPos, t.anchoredPosition, to, duration, ease));
}

TweenHandle Tween::AnchorPosX(RectTransform& t, float x, float duration, Ease ease) {
    return HandleOf(
        Make(t.gameObject(), Kind::AnchorPosX, {t.anchoredPosition.x, 0}, {x, 0}, duration, ease));
}

TweenHandle Tween::AnchorPosY(RectTransform& t, float y, float duration, Ease ease) {
    return HandleOf(
        Make(t.gameObject(), Kind::AnchorPosY, {t.anchoredPosition.y, 0}, {y, 0}, duration, ease));
}

TweenHandle Tween::Value(GameObject& boundTo, float from, float to, float duration,
                         std::function<void(float)> apply, Ease ease) {
    Data* d = Make(boundTo, Kind::Value, {from, 0}, {to, 0}, duration, ease);
    if (d) d->apply = std::move(apply);
    return HandleOf(d);
}

// ---- registry ----

int Tween::KillAll(const GameObject& target) {
    int n = 0;
    for (auto& d : R().tweens)
        if (!d->dead && d->target == &target) {
            Finish(*d, false);
            ++n;
        }
    Compact();
    return n;
}

bool Tween::IsTweening(const GameObject& target) {
    for (const auto& d : R().tweens)
        if (!d->dead && d->target == &target) return true;
    return false;
}

std::size_t Tween::Count() {
    std::size_t n = 0;
    for (const auto& d : R().tweens) n += d->dead ? 0 : 1;
    return n;
}

void Tween::ObjectGone(const GameObject& target) {
    for (auto& d : R().tweens)
        if (d->target == &target) {
            d->target = nullptr;
            Finish(*d, false);
        }
    Compact();
}

void Tween::Tick(float dt) {
    Registry& r = R();
    if (r.tweens.empty()) return;
    ++r.ticking;
    // Tweens made by a callback during this pass wait for the next one.
    const std::uint64_t lastId = r.nextId - 1;
    for (std::size_t i = 0; i < r.tweens.size() && r.tweens[i]->id <= lastId; ++i) {
        Data& d = *r.tweens[i];
        if (d.dead) continue;
        if (!d.target || d.target->destroyed()) {
            Finish(d, false);
            continue;
        }
        d.elapsed += dt;
        const bool done = d.duration <= 0 || d.elapsed + 1e-6 >= double(d.duration);
        if (!done) {
            if (!Apply(d, Evaluate(d.ease, float(d.elapsed / double(d.duration))), false)) Finish(d, false);
            continue;
        }
        auto cb = Finish(d, true);
        if (cb) cb();
    }
    --r.ticking;
    Compact();
}

void Tween::InstallSystem() {
    static TweenSystem system;
    Engine::AddSystem(FrameStage::Tweens, system);
}

void Tween::Reset() {
    Registry& r = R();
    for (auto& d : r.tweens) d->dead = true;
    r.tweens.clear();
    r.ticking = 0;
}

}  // namespace engine
