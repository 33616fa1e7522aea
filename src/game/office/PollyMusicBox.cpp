#include "game/office/PollyMusicBox.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiSystems.h"
#include "game/profile/CustomNightmareRoster.h"
#include "game/profile/EndlessNightmare.h"
#include "game/profile/Parameters.h"
#include "game/profile/PlayerSettings.h"

void PollyMusicBox::Awake() {
    AudioSource = OrOwn(AudioSource);
    toggleWind_ = PlayerSettings::Flag(PlayerSettings::kWindToggle);
    windKey_ = PlayerSettings::KeyFor("Wind");
    if (AudioSource) AudioSource->channel = engine::AudioChannel::Music;  // the player's music volume
    Image = OrOwn(Image);
    if (auto* hold = WindButton ? WindButton->GetComponent<engine::PointerHandler>() : nullptr) {
        hold->BindDown([this](const engine::PointerEventData& d) { OnDown(&d); });
        hold->BindUp([this](const engine::PointerEventData& d) { OnUp(&d); });
    }
    // The audio reports each run-out once, as forward play reaches the end.
    if (AudioSource) ended_ = AudioSource->onEnd.Subscribe([this] { runOutPending_ = true; });
}

void PollyMusicBox::Start() {
    SetUpTonight(
        Parameters::CurrentNight, [&] { RegularNightSetup(); }, [&] { EndlessNightmareSetup(); },
        [&] { CustomNightmareSetup(); });
}

void PollyMusicBox::RegularNightSetup() {
    const float n = float(Parameters::CurrentNight), d = float(Parameters::SelectedDifficulty);
    pitch_ = 1.0f + 0.01f * (n - 1.0f) + 0.2f * (d - 2.0f);
    if (AudioSource) AudioSource->SetPitch(pitch_);
}

void PollyMusicBox::EndlessNightmareSetup() {
    pitch_ = 1.0f;
    if (AudioSource) AudioSource->SetPitch(pitch_);
    StartCoroutine(EndlessNightmareDifficultyUpdator());
}

void PollyMusicBox::CustomNightmareSetup() {
    // Runs whether or not Polly takes part; at difficulty 0 at a quarter of normal speed.
    const int p = CustomNightmareRoster::PollyDifficulty();
    const float d = float(Parameters::SelectedDifficulty);
    pitch_ = p == 0 ? 0.25f : 1.0f + 0.03f * float(p) + 0.05f * d;
    if (AudioSource) AudioSource->SetPitch(pitch_);
}

engine::Routine PollyMusicBox::EndlessNightmareDifficultyUpdator() {
    const engine::Wait oneSecond{1.0f};
    const float d = float(Parameters::SelectedDifficulty);
    float t = 0;
    while (true) {
        co_await oneSecond;
        t += 1;
        pitch_ = 1.0f + EndlessSpeedUp(t) / 12.0f + 0.075f * (d - 1.0f);
        // A speed-up that falls due during a wind waits for the release.
        if (AudioSource && !winding()) AudioSource->SetPitch(pitch_);
    }
}

bool PollyMusicBox::winding() const {
    return AudioSource && AudioSource->pitch() == WindPitch;
}

float PollyMusicBox::remaining() const {
    if (!AudioSource || !AudioSource->clip()) return 1;
    const float length = AudioSource->length();
    return length > 0 ? 1.0f - AudioSource->time() / length : 1;
}

void PollyMusicBox::FollowWindKey() {
    // W winds like a held wind button: it starts only where a press would reach the button (shown,
    // and no pause menu over it), and its release ends the wind it started wherever the panel is by then.
    // With the player's "tap to wind" on, a press starts the wind and the next press stops it.
    if (toggleWind_) {
        if (engine::Input::GetKeyDown(windKey_) && WindButton && engine::ui::IsPointerTarget(*WindButton))
            OnDown();
    } else if (engine::Input::GetKeyDown(windKey_) && WindButton &&
               engine::ui::IsPointerTarget(*WindButton)) {
        keyWinding_ = true;
        OnDown();
    } else if (keyWinding_ && engine::Input::GetKeyUp(windKey_)) {
        keyWinding_ = false;
        OnUp();
    }
}

void PollyMusicBox::Update() {
    // Most frames no key went down and none holds a wind: the keys need no looking up.
    if (engine::Input::anyKeyDown() || keyWinding_) FollowWindKey();
    if (!AudioSource || !AudioSource->clip()) return;
    if (Image) Image->fillAmount = remaining();
    // A run-out that falls while winding or within 0.1 s of a release is kept and reported once they
    // are over (a release on the run-out's own frame restarts the music, and the run-out still counts).
    if (runOutPending_ && !winding() && engine::Time::timeSinceLevelLoad() - lastReloadTime > 0.1f) {
        runOutPending_ = false;
        if (engine::Trace::enabled()) engine::Trace::Emit("music_end");
        OnMusicEnd().Raise();
    }
}

void PollyMusicBox::OnDown(const engine::PointerEventData*) {
    if (!AudioSource) return;
    if (toggleWind_ && winding()) return StopWinding();
    if (engine::Trace::enabled() && !winding()) engine::Trace::Emit("wind", {{"state", "down"}});
    AudioSource->SetPitch(WindPitch);
}

void PollyMusicBox::OnUp(const engine::PointerEventData* data) {
    // Tapping to wind: letting go of the button does not stop it (the monitor closing still does).
    if (toggleWind_ && data) return;
    StopWinding();
}

void PollyMusicBox::StopWinding() {
    if (!AudioSource) return;
    if (engine::Trace::enabled() && winding()) engine::Trace::Emit("wind", {{"state", "up"}});
    lastReloadTime = engine::Time::timeSinceLevelLoad();
    AudioSource->SetPitch(pitch_);
    if (!AudioSource->clip()) return;
    const float position = AudioSource->time();
    // Wound fully back (backward play rests at 0) or run out: start again from the beginning.
    if (position == 0 || position == AudioSource->length()) AudioSource->Play();
}

void PollyMusicBox::Mute() {
    if (AudioSource) AudioSource->SetMute(true);
}

void PollyMusicBox::Unmute() {
    if (AudioSource) AudioSource->SetMute(false);
}
