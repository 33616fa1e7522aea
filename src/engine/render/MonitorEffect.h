#pragma once
// MonitorEffect: shows the Image of its object as a cheap security monitor would: moving noise,
// scanlines and a slight flicker. Add it to switch the look on, disable it to switch it off.
//
//   auto& view = panel.Create("View");
//   view.AddComponent<engine::Image>().sprite = cameraSprite;
//   view.AddComponent<engine::MonitorEffect>();          // defaults suit a camera view
//
// The noise and flicker follow the frame count, not the game's random source, so they never change
// what a seeded run does.
#include "engine/core/Component.h"

namespace engine {

class MonitorEffect : public Component {
  public:
    float noise = 0.16f;                 // opacity of the noise over the picture, 0 to 1
    float scanlines = 0.28f;             // darkness of every third pixel row, 0 to 1
    float flicker = 0.07f;               // how much the brightness may dip from frame to frame, 0 to 1
    bool calm = false;                   // a shallower flicker without the occasional deep dip
    Color tint{0.86f, 0.94f, 0.84f, 1};  // the monitor's faint green cast
};

}  // namespace engine
