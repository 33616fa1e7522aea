#pragma once
// Closed captions for the night's sounds that tell the player something: the alarm starting to ring
// (with the name of its camera), the music box running low (once each time it drops below a quarter),
// Polly's running footsteps, the closet wrenched open and the call button's beep. Each caption is a
// short bracketed line from the string table "Captions", shown near the top of the screen for
// ShowSeconds of game time, the alarm's for as long as it rings; a newer one replaces the one on screen.
// Shown only while the player has switched captions on (setting "Captions", 0 by default).
//
//   auto& captions = object.AddComponent<SoundCaptions>();
//   captions.Label = &text;  captions.Backing = &panel;  captions.MusicBox = box;
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}  // namespace engine
class PollyMusicBox;

class SoundCaptions : public engine::Component {
  public:
    engine::Text* Label = nullptr;
    engine::GameObject* Backing = nullptr;  // shown with the text
    PollyMusicBox* MusicBox = nullptr;      // watched for running low
    float ShowSeconds = 3.0f;
    float lowShare = 0.25f;

    // The caption on screen; empty when there is none.
    const std::string& shown() const { return shown_; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Show(std::string text, bool untilAlarmOff = false);
    void Hide();
    bool enabled_ = false;
    bool musicLow_ = false;
    float left_ = 0;
    bool untilAlarmOff_ = false;  // the alarm's caption: it goes when the ringing stops
    std::string shown_;
    engine::Subscription alarm_, alarmOff_, musicEnd_, closet_, call_;
};
