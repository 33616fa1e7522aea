#pragma once
// GameObject: a node of the scene tree with a name, a tag, an active flag, a transform and components.
// The scene owns objects; an object owns its children and its components.
//
//   GameObject& door = scene.Create("LeftDoor", &office);
//   auto& light = door.AddComponent<DoorLight>();    // live at once, unless a scene is being built
//   door.SetActive(false);                           // OnDisable now; routines of its components end
//   scene.Find("Office/LeftDoor");                   // a name anywhere, or a slash path
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentCast.h"
#include "engine/core/Math.h"

namespace engine {

class Component;
class Scene;

// A world-space transform (sprites, mini-game objects). UI objects carry a RectTransform component.
struct Transform {
    Vec2 localPosition;
    float localRotation = 0;  // degrees, counter-clockwise
    Vec2 localScale{1, 1};
};

class GameObject {
  public:
    GameObject(Scene& scene, std::string name, GameObject* parent);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag;
    Transform transform;

    Scene& scene() const { return *scene_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }
    // Taken out of play by Scene::Park, and not yet renewed.
    bool parked() const { return parked_; }

    // World position: the parent chain's positions, rotations and scales applied in turn.
    Vec2 position() const;
    void SetPosition(Vec2 world);
    float rotation() const;

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }

    // A descendant by name (depth first), or by a slash path of names ("Panel/Map/1-A").
    GameObject* Find(std::string_view nameOrPath) const;
    // The direct child with that name.
    GameObject* Child(std::string_view name) const;
    // The slash path from the scene root, for messages and traces.
    std::string Path() const;
    // Position among its siblings: later siblings draw on top and receive the pointer first.
    int SiblingIndex() const;
    void SetAsLastSibling();
    void SetParent(GameObject* newParent);

  private:
    friend class Scene;
    friend struct Lifecycle;
    void Attach(std::unique_ptr<Component> component);

    Scene* scene_;
    GameObject* parent_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool parking_ = false;  // in the scene's pending list to be parked rather than destroyed
    bool parked_ = false;
};

}  // namespace engine
