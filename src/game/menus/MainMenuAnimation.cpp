#include "game/menus/MainMenuAnimation.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace {
// Where the sound was when the last menu screen closed, and on which frame: what the next screen
// takes up, if it opens right after. The engine's, so a fresh engine (a new run) starts in silence.
struct CarriedOn {
    long frame = -10;
    int clip = -1;
    double clipTime = 0;
    double bedTime = 0;
};
CarriedOn& Carried() {
    return engine::Engine::Service<CarriedOn>();
}
}  // namespace

void MainMenuAnimation::Start() {
    AudioSource = OrOwn(AudioSource);
    // The screen before closed at the end of the last frame: this one carries its sound on.
    CarriedOn& carried = Carried();
    const CarriedOn from = carried;
    const long since = engine::Time::frameCount() - from.frame;
    const bool carry = since >= 0 && since <= 1;
    carried = {};
    if (Bed && BedClip) {
        Bed->SetClip(BedClip);
        Bed->SetLoop(true);
        if (carry) Bed->SetTime(float(from.bedTime));
        Bed->Play();
    }
    // A clip that did not load, or one of no length, would make the loop spin without a sound.
    std::erase_if(Clips, [](const engine::AudioClipRef& c) { return !c || c->length() <= 0; });
    if (!AudioSource || Clips.empty()) {
        engine::Log::Warning("The main menu has no sounds to play: its sound loop stays silent");
        return;
    }
    StartCoroutine(Loop(carry ? from.clip : -1, from.clipTime));
}

void MainMenuAnimation::Update() {
    clipTime_ += engine::Time::deltaTime();
}

void MainMenuAnimation::OnDestroy() {
    Carried() = {engine::Time::frameCount(), current_, clipTime_, Bed ? double(Bed->time()) : 0.0};
}

engine::Routine MainMenuAnimation::Loop(int firstClip, double firstFrom) {
    // The clip the screen before was playing, taken up where it was.
    if (firstClip >= 0 && firstClip < int(Clips.size()) &&
        firstFrom < Clips[std::size_t(firstClip)]->length()) {
        const auto& clip = Clips[std::size_t(firstClip)];
        current_ = firstClip;
        clipTime_ = firstFrom;
        AudioSource->PlayOneShot(clip, 1, float(firstFrom));
        co_await engine::Wait(clip->length() - float(firstFrom));
    }
    while (true) {
        current_ = engine::Random::Range(0, int(Clips.size()));
        clipTime_ = 0;
        const auto& clip = Clips[std::size_t(current_)];
        AudioSource->PlayOneShot(clip);
        co_await engine::Wait(clip->length());
    }
}
