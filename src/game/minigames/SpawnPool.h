#pragma once
// What a mini-game spawns again and again (the catch game's items, the bar's customers): one that
// leaves is parked rather than destroyed, and the next spawn of the same template renews it instead of
// building the prefab anew, so a game under way allocates nothing. A renewed object starts as a new
// one would: last among its siblings, its components attached anew (Start and Update after everything
// older), Awake and OnEnable again, its transform and name as the prefab built them. The pool belongs
// to the scene (Scene::Own), so a spawner destroyed mid-game leaves it to those still out.
//
//   auto& pool = scene.Own<minigames::SpawnPool>();
//   engine::GameObject& item = pool.Spawn(scene, templates[i], &spawner);   // parent: stays for the scene
//   pool.Leave(item);                                                       // at the end of the frame
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace minigames {

class SpawnPool {
  public:
    // A parked instance of the prefab under that parent, renewed, or else a new one.
    engine::GameObject& Spawn(engine::Scene& scene, const engine::Prefab& prefab,
                              engine::GameObject* parent = nullptr);
    // Parked at the end of the frame if the pool made it, else destroyed.
    void Leave(engine::GameObject& object);

    std::size_t size() const { return made_.size(); }

  private:
    struct Made {
        engine::GameObject* object;
        const engine::Prefab* prefab;
        engine::GameObject* parent;
        engine::Transform built;  // as the prefab's build left it
    };
    std::vector<Made> made_;
};

}  // namespace minigames
