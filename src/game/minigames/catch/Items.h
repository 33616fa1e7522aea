#pragma once
// The falling items and their spawner. Every few seconds the spawner drops a random item template at
// a random x above the screen; an item falls, and vanishes once it is below y -6 (a miss). An item
// that was caught or missed is kept and falls again as a later spawn of its template (SpawnPool).
//
//   auto& spawner = scene.Create("ItemSpawner").AddComponent<MiniGame1::ItemSpawner>();
//   spawner.templates.push_back(cakePrefab);          // a prefab with a FallingItem, tagged "FallingItem"
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace MiniGame1 {

class FallingItem : public engine::Component {
  public:
    static constexpr float kBottom = -6;  // below the visible field

    explicit FallingItem(int points) : points_(points) {}

    float fallSpeed = 2;  // world units per second
    int Points() const { return points_; }

    // A caught item counts once, though it stays in the scene until the end of the frame.
    bool caught() const { return caught_; }
    void MarkCaught() { caught_ = true; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    int points_;
    bool caught_ = false;
};

class ItemSpawner : public engine::Component {
  public:
    engine::GameObject* spawnTransform = nullptr;  // its y is where items appear; this object unless set
    float maxX = 5;                                // items appear at x from -maxX to maxX
    float spawnInterval = 3;                       // seconds between items
    std::vector<engine::Prefab> templates;

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine Spawn();
};

}  // namespace MiniGame1
