#pragma once
// The camera map lights the room whose camera is on the monitor and leaves the others dim; between
// two changes of the monitor it sleeps.
//
//   auto& lit = map.AddComponent<MapHighlight>();   // every child of the map named by a camera
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

class MapHighlight : public engine::Component {
  public:
    engine::Color lit{0.72f, 0.71f, 0.66f, 0.34f};
    engine::Color dim{0.72f, 0.71f, 0.66f, 0.06f};

  protected:
    void Awake() override;
    void OnEnable() override { Light(); }
    void Update() override {
        Light();
        Sleep();
    }

  private:
    void Light();
    std::string shown_;
    engine::Subscription changed_;
};
