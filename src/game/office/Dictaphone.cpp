#include "game/office/Dictaphone.h"

#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/localization/Localization.h"
#include "engine/resources/Resources.h"
#include "game/profile/Parameters.h"

std::string Dictaphone::CallPath(std::string_view languageCode, int night) {
    return "Audio/calls/" + std::string(languageCode) + "/" + std::to_string(night);
}

void Dictaphone::Awake() {
    SpriteRenderer = OrOwn(SpriteRenderer);
    AudioSource = OrOwn(AudioSource);
    if (AudioSource) AudioSource->channel = engine::AudioChannel::Voice;  // the player's voice volume
    image_ = GetComponent<engine::Image>();
    Button = OrOwn(Button);
    if (Button) Button->Bind([this] { OnTap(); });
}

void Dictaphone::Start() {
    const std::string code = engine::Localization::GetString("General", "langCode");
    // Not every night has a call; a missing one is expected and not worth a warning. The resources
    // refuse a path that would leave the assets folder, whatever a string table says.
    auto call = engine::Resources::LoadAudio(CallPath(code, Parameters::CurrentNight),
                                             engine::Resources::Missing::Quiet);
    if (!call || !AudioSource) {
        ShowSprite(DictaphoneOffSprite);
        return;
    }
    AudioSource->SetClip(std::move(call));
    if (engine::audio::OutputRunning()) {
        Play();
        return;
    }
    // A browser's sound starts a moment after the player's first input: the call waits for it
    // rather than play its first words unheard.
    ShowSprite(DictaphoneOffSprite);
    waitForSound_ = StartCoroutine(PlayWhenHeard());
}

engine::Routine Dictaphone::PlayWhenHeard() {
    co_await engine::audio::WaitForOutput();
    Play();
}

void Dictaphone::OnTap() {
    if (CameraPanel && CameraPanel->activeInHierarchy()) return;
    StopCoroutine(waitForSound_);  // the player's tap decides from now on
    if (AudioSource && AudioSource->isPlaying())
        Pause();
    else
        Play();
}

void Dictaphone::Pause() {
    AudioSource->Pause();
    // The pending sprite change may stay: it only shows the off picture that is shown already.
    ShowSprite(DictaphoneOffSprite);
}

void Dictaphone::Play() {
    if (!AudioSource || !AudioSource->clip()) return;
    AudioSource->Play();  // resumes a paused call; one that has ended starts again
    ShowSprite(DictaphoneOnSprite);
    StopCoroutine(spriteChange_);
    spriteChange_ = StartCoroutine(WaitForSpriteChange());
}

engine::Routine Dictaphone::WaitForSpriteChange() {
    co_await engine::Wait(AudioSource->length() - AudioSource->time());
    ShowSprite(DictaphoneOffSprite);
}

void Dictaphone::ShowSprite(const engine::SpriteRef& sprite) {
    if (SpriteRenderer)
        SpriteRenderer->sprite = sprite;
    else if (image_)
        image_->sprite = sprite;
}
