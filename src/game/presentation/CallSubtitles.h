#pragma once
// The words of the night's call at the bottom of the screen while the dictaphone plays it. The cues
// are the lines of the call's text in the string table "Subtitles" ("call1" … "call7", one cue a line,
// in the player's language); each line is given its share of the clip by its share of the characters,
// so the timing fits a recording in any language. The text follows the call: it stands still with a
// paused game, goes when the player pauses the dictaphone or the call ends, and comes back with it.
// Shown unless the player has switched subtitles off (setting "Subtitles", 1 by default), at the
// player's size (setting "SubtitleSize": 0 small, 1 medium by default, 2 large). While the call is
// not playing it sleeps, until the call plays.
//
//   auto& subs = object.AddComponent<CallSubtitles>();
//   subs.call = &dictaphoneSource;  subs.Label = &text;  subs.SetCues(CallSubtitles::CallOf(night));
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

class CallSubtitles : public engine::Component {
  public:
    engine::AudioSource* call = nullptr;
    engine::Text* Label = nullptr;
    engine::GameObject* Backing = nullptr;  // shown with the text
    // Over the office the words stand above the desk, right of the closet and over the call button, clear
    // of both; with the cameras up, under the monitor and over the cameras' switch. Each place is the
    // centre and the size of the backing; the words take the backing's place less a margin.
    engine::GameObject* CameraPanel = nullptr;
    engine::Rect officeBox{830, 690, 1060, 100};
    engine::Rect camerasBox{140, 914, 1640, 100};

    // The text of a night's call: nights 1 to 7 have one, the Endless and Custom Nightmares none.
    static std::string CallOf(int night);
    // One cue a line; empty lines are skipped.
    void SetCues(std::string_view lines);
    // The cue at a moment of a clip of the given length; -1 when there is none.
    int CueAt(float time, float length) const;
    const std::vector<std::string>& cues() const { return cues_; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Show(int cue);
    void Place();
    std::vector<std::string> cues_;
    std::vector<std::size_t> ends_;  // characters up to the end of each cue
    bool enabled_ = true;
    int shown_ = -2;
    int placed_ = -1;  // where the words were put: 0 over the office, 1 with the cameras up
    const engine::AudioSource* listening_ = nullptr;
    engine::Subscription played_;
};
