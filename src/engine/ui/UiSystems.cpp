/*
 * Finds the object under the pointer and carries one press from down through drags to up and
 * click. The input system clears the per-frame record and applies the queued input; the Route
 * functions pick a target by walking the scene tree and call its receivers. The press lives in a
 * single PressState service, which receivers also reach through DropPressOn when they are disabled
 * or destroyed. Handlers may change the scene at any point, so the routing rereads that state
 * between calls.
 */
#include "engine/ui/UiSystems.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputRouting.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

struct Press {
    GameObject* object = nullptr;
    Vec2 at;
};
// The pointer's press: the object it went down on and where, and the one pressed this frame.
struct PressState {
    Press press;
    GameObject* pressedThisFrame = nullptr;
};
PressState& P() {
    return Engine::Service<PressState>();
}

class InputSystem final : public FrameSystem {
  public:
    void Tick() override {
        // Cleared before the queue is applied, so a press made in this tick stays readable until
        // the next one.
        P().pressedThisFrame = nullptr;
        Input::ApplyQueued();
    }
};

bool HasLiveReceiver(const GameObject& o) {
    for (auto& c : o.components())
        if (auto* r = ComponentCast<PointerReceiver>(c.get()); r && r->isActiveAndEnabled()) return true;
    return false;
}

bool IsRaycastTarget(const GameObject& o) {
    bool hasImage = false;
    for (auto& c : o.components()) {
        if (auto* img = ComponentCast<Image>(c.get())) {
            hasImage = true;
            if (img->raycastTarget && img->isActiveAndEnabled()) return true;
        } else if (auto* txt = ComponentCast<Text>(c.get())) {
            if (txt->raycastTarget && txt->isActiveAndEnabled()) return true;
        }
    }
    // An object whose Image is not a live raycast target lets the pointer through even when it
    // carries a receiver.
    return !hasImage && HasLiveReceiver(o);
}

// Children last to first, each child's subtree before the object itself: the first hit is on top.
GameObject* Raycast(GameObject& o, Vec2 p) {
    // Returning here skips the whole subtree, so children of an inactive object cannot be hit.
    if (!o.activeSelf() || o.destroyed()) return nullptr;
    auto& children = o.children();
    for (std::size_t i = children.size(); i-- > 0;)
        if (GameObject* hit = Raycast(*children[i], p)) return hit;
    // The object's own rect is tested only after its children and does not clip them: a child
    // sticking out of its parent can still be hit.
    if (auto* rt = o.GetComponent<RectTransform>(); rt && IsRaycastTarget(o) && rt->Contains(p)) return &o;
    return nullptr;
}

GameObject* Receiver(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        if (HasLiveReceiver(*o)) return o;
    return nullptr;
}

// Runs f on each live receiver of the object; a handler may deactivate or destroy the object, so the
// list is walked by index and liveness is checked each time.
template <class F>
void EachReceiver(GameObject& o, F f) {
    for (std::size_t i = 0; i < o.components().size(); ++i)
        if (auto* r = ComponentCast<PointerReceiver>(o.components()[i].get()); r && r->isActiveAndEnabled())
            f(*r);
}

}  // namespace

namespace detail {

void RouteDown(Vec2 p) {
    GameObject* target = PressTargetAt(p);
    // Recorded before any handler runs. If one of them disables a receiver on the target,
    // DropPressOn clears the press and the check in the loop keeps the remaining receivers from
    // getting a down.
    P().press = {target, p};
    P().pressedThisFrame = target;
    if (!target) return;
    const PointerEventData data{p, p, target};
    EachReceiver(*target, [&](PointerReceiver& r) {
        if (P().press.object == target) r.PointerDown(data);
    });
}

void RouteUp(Vec2 p) {
    GameObject* target = P().press.object;
    const Vec2 at = P().press.at;
    // Cleared before the handlers, so CurrentPress is already null during up and click; the target
    // and the starting point are kept in locals for the event data.
    P().press = {};
    if (!target) return;
    const PointerEventData data{p, at, target};
    EachReceiver(*target, [&](PointerReceiver& r) { r.PointerUp(data); });
    // An up handler may have taken the object down: then no click.
    if (target->destroyed() || !target->activeInHierarchy() || !HasLiveReceiver(*target)) return;
    // The tree is searched again at the release point, after the up handlers, so sliding off the
    // object or covering it cancels the click.
    if (PressTargetAt(p) != target) return;
    EachReceiver(*target, [&](PointerReceiver& r) { r.PointerClick(data); });
}

void RouteDrag(Vec2 p) {
    GameObject* target = P().press.object;
    if (!target) return;
    const PointerEventData data{p, P().press.at, target};
    EachReceiver(*target, [&](PointerReceiver& r) {
        if (P().press.object == target) r.PointerDrag(data);
    });
}

// Compares addresses only and does not look into the object, as this also runs from a receiver's
// destructor.
void DropPressOn(const GameObject* object) {
    if (P().press.object == object) P().press = {};
    if (P().pressedThisFrame == object) P().pressedThisFrame = nullptr;
}

void ForgetPress() {
    P().press = {};
    P().pressedThisFrame = nullptr;
}

}  // namespace detail

void InstallUiSystems() {
    static InputSystem input;
    Engine::AddSystem(FrameStage::Input, input);
}

GameObject* RaycastAt(Vec2 p) {
    Scene* scene = SceneManager::Current();
    return scene ? Raycast(scene->root(), p) : nullptr;
}

GameObject* PressTargetAt(Vec2 p) {
    return Receiver(RaycastAt(p));
}

GameObject* CurrentPress() {
    return P().press.object;
}

GameObject* PressedThisFrame() {
    return P().pressedThisFrame;
}

std::optional<Vec2> ScreenPointOf(const GameObject& o) {
    if (o.destroyed()) return std::nullopt;
    // The rect takes precedence when an object also has a WorldPlaced component.
    if (auto* rt = o.GetComponent<RectTransform>()) return rt->Center();
    if (auto* placed = o.GetComponent<WorldPlaced>()) return placed->CanvasPoint();
    return std::nullopt;
}

bool IsPointerTarget(const GameObject& o) {
    if (o.destroyed() || !o.activeInHierarchy()) return false;
    auto p = ScreenPointOf(o);
    return p && PressTargetAt(*p) == &o;
}

}  // namespace engine::ui
