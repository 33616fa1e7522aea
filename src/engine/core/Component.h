#pragma once
// Component: behaviour attached to a GameObject. The engine calls, in this order of a life:
//   Awake        when its object is first active in the hierarchy (after the scene builder wired it)
//   OnEnable     each time it becomes active and enabled;   OnDisable each time it stops being so
//   Start        once, at the beginning of the first frame it is live
//   Update       every frame while live and awake (Sleep takes it out of the pass until Wake)
//   OnDestroy    when destroyed (Destroy takes effect at the end of the frame) or its scene unloads
// Only components that were awoken get OnDestroy.
#include <cstdint>

#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Scene;

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *gameObject_; }
    template <class T>
    T* GetComponent() const;

    // A component is live when it is enabled and its object is active in the hierarchy.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }
    bool destroyed() const { return destroyed_; }

    // A component that only reacts to something (an event, another's state) sleeps while it waits:
    // it leaves the Update pass, and Wake brings it back in its place, so a wake from earlier in this
    // frame's pass has it updated in this pass, one from later at the next frame, as if it had looked
    // every frame. Asleep, it keeps its other callbacks; going down and coming back does not wake it.
    void Sleep();
    void Wake();
    bool asleep() const { return asleep_; }

    RoutineHandle StartCoroutine(Routine routine) { return Routines::Start(*this, std::move(routine)); }
    void StopCoroutine(RoutineHandle handle) { Routines::Stop(handle); }
    void StopAllCoroutines() { Routines::StopAll(*this); }

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The default marks the component as one without an Update: the scene then stops calling it.
    virtual void Update() { noUpdate_ = true; }
    virtual void OnDestroy() {}

    // A reference the scene did not wire falls back to the component of that kind on this object.
    template <class T>
    T* OrOwn(T* wired) const {
        return wired ? wired : GetComponent<T>();
    }

  private:
    friend class GameObject;
    friend class Scene;
    friend class Routines;
    friend struct Lifecycle;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool noUpdate_ = false;
    bool asleep_ = false;
    std::uint64_t order_ = 0;  // attachment order in its scene: the order of Start and Update

  public:
    // Bookkeeping of the routine scheduler: how many routines this component hosts.
    std::uint32_t routineCount_ = 0;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
}  // namespace engine
