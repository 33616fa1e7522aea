#pragma once
// The puzzle on a keyboard: the arrow keys move a frame from tile to tile and Space or Return taps the
// tile under it. The frame shows from the first key press on, so a finger or a mouse never sees it.
#include "engine/core/Component.h"

namespace MiniGame2 {

class Puzzle;

class TileCursor : public engine::Component {
  public:
    Puzzle* puzzle = nullptr;
    engine::GameObject* frame = nullptr;  // drawn over the selected tile; hidden until a key is used

    int selected() const { return selected_; }

  protected:
    void Update() override;

  private:
    void Follow();
    int selected_ = 0;
    bool used_ = false;
};

}  // namespace MiniGame2
