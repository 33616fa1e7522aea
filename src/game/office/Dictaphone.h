#pragma once
// The dictaphone plays the night's recorded call in the player's language ("Audio/calls/" + language
// code + "/" + night). A tap pauses or resumes it, or plays it again after it has ended; its picture
// shows whether the call is playing. Taps are ignored while the camera panel is open, and a night
// without a recording leaves it dark. Where the sound output does not run yet (a browser before the
// player's first input), the call starts once it does.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/resources/Sprite.h"
#include "engine/sprites/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class Dictaphone : public engine::Component {
  public:
    engine::SpriteRef DictaphoneOnSprite;
    engine::SpriteRef DictaphoneOffSprite;
    // The picture: a sprite renderer, or else the UI image of this object.
    engine::SpriteRenderer* SpriteRenderer = nullptr;
    engine::AudioSource* AudioSource = nullptr;  // defaults to the source on this object
    engine::Button* Button = nullptr;            // its control; defaults to this object's
    engine::GameObject* CameraPanel = nullptr;

    // A tap on the dictaphone.
    void OnTap();

    // The resource path of a night's call in a language.
    static std::string CallPath(std::string_view languageCode, int night);

  protected:
    void Awake() override;
    void Start() override;

  private:
    void Play();
    void Pause();
    engine::Routine PlayWhenHeard();
    engine::Routine WaitForSpriteChange();
    void ShowSprite(const engine::SpriteRef& sprite);

    engine::Image* image_ = nullptr;
    engine::RoutineHandle spriteChange_;
    engine::RoutineHandle waitForSound_;
};
