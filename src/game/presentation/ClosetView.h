#pragma once
// What the closet looks like from the player's side: while hiding, the inside of the closet covers the
// office (slats, dark, the room through them) and the closet's label says how to get out. It shows
// that once it starts and again each time the player goes in or comes out.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

class ClosetView : public engine::Component {
  public:
    engine::GameObject* Inside = nullptr;
    engine::Text* Label = nullptr;
    std::string hideText;
    std::string leaveText;

  protected:
    void Awake() override;
    void Start() override { Show(); }
    void Update() override { Show(); }

  private:
    void Show();
    engine::Subscription hiddenChanged_;
};
