/*
 * Turns alarm, music box, closet and call button events into one caption line at a time. Awake
 * reads the player's switch once and subscribes only when it is on. Each event goes through Show,
 * which replaces the text and restarts the countdown; Update runs that countdown and ends in Hide.
 * An alarm caption skips the countdown and waits for the alarm's off event instead.
 */
#include "game/presentation/SoundCaptions.h"

#include "engine/core/Time.h"
#include "engine/localization/Localization.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "game/office/AlarmController.h"
#include "game/office/CallGarryButton.h"
#include "game/office/Closet.h"
#include "game/office/PollyMusicBox.h"
#include "game/profile/PlayerSettings.h"

namespace {
std::string Caption(std::string_view key) {
    return engine::Localization::GetString("Captions", key);
}
}  // namespace

void SoundCaptions::Awake() {
    enabled_ = engine::Settings::isOpen() && PlayerSettings::Flag(PlayerSettings::kCaptions);
    Hide();
    if (!enabled_) return;
    alarm_ = AlarmController::OnAlarmTurnOn.Subscribe([this] {
        const std::string& camera = AlarmController::AlarmCamera();
        Show(engine::Localization::GetString("Captions", "alarm",
                                             engine::Localization::GetString("Cameras", camera)),
             true);
    });
    alarmOff_ = AlarmController::OnAlarmTurnOff.Subscribe([this] {
        // When a newer caption has replaced the alarm's, the flag is already false and that
        // caption keeps its own time.
        if (untilAlarmOff_) Hide();
    });
    // The end of the music starts Polly's run, and her footsteps with it.
    musicEnd_ = PollyMusicBox::OnMusicEnd.Subscribe([this] { Show(Caption("polly_run")); });
    closet_ = Closet::OnForceOpen.Subscribe([this] { Show(Caption("closet_forced")); });
    call_ = CallGarryButton::OnCallGarry.Subscribe([this] { Show(Caption("call_button")); });
}

void SoundCaptions::Update() {
    if (!enabled_) return;
    if (MusicBox) {
        const bool low = MusicBox->remaining() < lowShare;
        // Only the step from above the share to below it shows the caption: a box staying at 0.2
        // is announced once, and must come back to 0.25 or more before it can be announced again.
        if (low && !musicLow_) Show(Caption("music_box_low"));
        musicLow_ = low;
    }
    if (shown_.empty() || untilAlarmOff_) return;
    left_ -= engine::Time::deltaTime();
    if (left_ <= 0) Hide();
}

void SoundCaptions::Show(std::string text, bool untilAlarmOff) {
    shown_ = std::move(text);
    left_ = ShowSeconds;
    untilAlarmOff_ = untilAlarmOff;
    if (Label) {
        Label->SetText(shown_);
        Label->gameObject().SetActive(true);
    }
    if (Backing) Backing->SetActive(true);
}

void SoundCaptions::Hide() {
    shown_.clear();
    untilAlarmOff_ = false;
    if (Label) {
        Label->SetText(std::string());
        Label->gameObject().SetActive(false);
    }
    if (Backing) Backing->SetActive(false);
}
