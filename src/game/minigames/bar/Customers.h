#pragma once
// The customers: every 3 seconds one comes to the bar at a random x, wanting a beer or a soda.
//
//   auto& spawner = controllerObject.AddComponent<MiniGame3::CustomerSpawner>();
//   spawner.templates = {BeerDrinker(), SodaDrinker()};   // prefabs with a "Customer"-tagged child
//   spawner.minX = -6.5f;  spawner.maxX = 6.5f;
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "game/minigames/bar/Products.h"

namespace MiniGame3 {

// On the customer's trigger child (tagged "Customer"); the customer is its parent object.
class Customer : public engine::Component {
  public:
    explicit Customer(MiniGame3::Product wants) : _product(wants) {}

    MiniGame3::Product Product() const { return _product; }
    // The whole customer goes (at the end of the frame), to come again as a later spawn (SpawnPool).
    void Leave();
    bool leaving() const { return leaving_; }

  protected:
    void Awake() override;

  private:
    MiniGame3::Product _product;
    bool leaving_ = false;
};

class CustomerSpawner : public engine::Component {
  public:
    static constexpr float kInterval = 3;

    std::vector<engine::Prefab> templates;
    float minX = -6;
    float maxX = 6;

  protected:
    void Start() override;

  private:
    engine::Routine Spawn();
};

}  // namespace MiniGame3
