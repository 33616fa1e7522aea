#pragma once
// Scene: the tree of objects that is shown. Scenes are built by name (SceneManager) inside a
// construction scope: while it is open, nothing is awoken, so the builder can wire references first;
// when it closes, active objects get Awake and OnEnable. Destroy takes effect at the end of the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"

namespace engine {

class Component;

// A prefab builds its content into the object that Instantiate creates for it.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
};

class Scene {
  public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    GameObject& root() { return *root_; }

    // A new object under parent (the scene root when null), after its existing siblings.
    GameObject& Create(std::string name, GameObject* parent = nullptr);
    // Builds a prefab under parent; its components wake once the whole prefab is built.
    GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr);

    GameObject* Find(std::string_view nameOrPath) const { return root_->Find(nameOrPath); }
    std::vector<GameObject*> FindAll(const std::function<bool(const GameObject&)>& match) const;
    std::vector<GameObject*> FindWithTag(std::string_view tag) const;

    void Destroy(GameObject& object);
    void Destroy(Component& component);

    // Keeping what a scene spawns again and again (a mini-game's items) instead of destroying and
    // building it anew, so that play allocates nothing:
    //   Park(item);      // as Destroy, at the end of the frame: OnDisable and OnDestroy, routines end,
    //                    // and the object stays in the tree, inactive, until it is renewed
    //   Renew(item);     // as if just instantiated: last among its siblings, its components attached
    //                    // anew in their order (so Start and Update come after everything older),
    //                    // then Awake, OnEnable and, at the next frame, Start
    // Neither writes a trace line, as neither destroying nor instantiating does. A component's own
    // state is its own to start anew: what it sets up in Awake is set up again, members that the
    // prefab's build gave it stay as they were.
    void Park(GameObject& object);
    void Renew(GameObject& object);

    // The construction scope. Nested scopes wake their content when the outermost one closes.
    void BeginBuild();
    void EndBuild();
    bool building() const { return building_ > 0; }

    // Frame loop.
    void RunStart();
    void RunUpdate();
    void FlushDestroys();
    // Destroys every object: OnDisable, then OnDestroy of every awoken component.
    void Unload();

    std::size_t componentCount() const { return liveList_.size(); }

    // What belongs to this scene and ends with it, after all of its objects: one of each type, made
    // at its first use (the night's scene keeps the night's state here).
    template <class T>
    T& Own() {
        return owned_.Get<T>();
    }

  private:
    friend class GameObject;
    friend struct Lifecycle;
    void Register(Component& c);
    void StartUpdating(Component& c);
    void Unregister(Component& c);
    void CompactLiveList();
    void FlushComponents();
    void FlushObjects();
    void ParkTree(GameObject& o);
    static Component* NextAttached(const GameObject& o, bool any, std::uint64_t after, std::uint64_t below);

    Services owned_;  // first, so that it outlives the objects
    std::string name_;
    std::unique_ptr<GameObject> root_;
    // An entry of the lists below: kept sorted by the component's attachment number, so that a
    // component is found by a binary search (unloading a scene of many components stays n log n).
    struct Updating {
        std::uint64_t order;
        Component* component;  // null once unregistered
    };
    // Every attached component, in attachment order: the order of Start and Update.
    std::vector<Updating> liveList_;
    bool liveListDirty_ = false;
    // The same order, shorter: the components still to Start, and the started ones that may have an
    // Update (one whose Update is the default leaves the list after its first call).
    std::vector<Updating> startList_;
    // Only the live ones: an entry leaves when its component goes down and comes back when it is live.
    std::vector<Updating> updateList_;
    bool updating_ = false;  // the Update pass runs: updateCursor_ is its place, updateEnd_ its end
    std::size_t updateCursor_ = 0, updateEnd_ = 0;
    // Nulls the component's entry, if the list has it; true when it did.
    static bool NullEntry(std::vector<Updating>& list, const Component& c);
    bool shortListsDirty_ = false;  // an entry of either was nulled
    bool becameLive_ = false;       // one not yet started went live since the last pass of Start
    std::uint64_t nextOrder_ = 0;
    int building_ = 0;
    bool wholeScene_ = false;  // the outermost scope is a plain one: its close wakes the whole scene
    std::vector<GameObject*> buildRoots_;
    std::vector<GameObject*> pendingObjects_;
    std::vector<GameObject*> goingRoots_;  // FlushObjects' own room, kept from frame to frame
    std::vector<Component*> pendingComponents_;
    bool unloading_ = false;
};

// Shorthand for game code: Destroy(obj) on the object's own scene.
inline void Destroy(GameObject& object) {
    object.scene().Destroy(object);
}

}  // namespace engine
