#include "game/presentation/CallSubtitles.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/localization/Localization.h"
#include "engine/settings/Settings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/profile/PlayerSettings.h"

std::string CallSubtitles::CallOf(int night) {
    if (night < 1 || night > 7) return {};
    return engine::Localization::GetString("Subtitles", "call" + std::to_string(night));
}

void CallSubtitles::SetCues(std::string_view lines) {
    cues_.clear();
    ends_.clear();
    std::size_t total = 0;
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        std::string_view line = lines.substr(0, end);
        lines = end == std::string_view::npos ? std::string_view{} : lines.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        total += line.size();
        cues_.emplace_back(line);
        ends_.push_back(total);
    }
}

int CallSubtitles::CueAt(float time, float length) const {
    if (cues_.empty() || length <= 0 || time < 0 || time >= length) return -1;
    const double at = double(time) / double(length) * double(ends_.back());
    for (std::size_t i = 0; i < ends_.size(); ++i)
        if (at < double(ends_[i])) return int(i);
    return int(ends_.size()) - 1;
}

void CallSubtitles::Awake() {
    const bool stored = engine::Settings::isOpen();
    enabled_ = !stored || PlayerSettings::Flag(PlayerSettings::kSubtitles);
    // The player's size: 0 small, 1 medium (the default), 2 large.
    const int size = stored ? PlayerSettings::SubtitleSize() : 1;
    if (Label) Label->fontSize = size == 0 ? 26.0f : size == 2 ? 40.0f : 32.0f;
    Show(-1);
}

void CallSubtitles::Update() {
    // A paused game keeps the source playing at a standstill, so the cue stays; the dictaphone's own
    // pause and the end of the call take it away.
    const bool playing = call && call->isPlaying() && call->clip();
    Show(enabled_ && playing ? CueAt(call->time(), call->length()) : -1);
    if (shown_ >= 0) Place();
    if (playing && enabled_) return;
    // Nothing to follow until the call plays (again); wired anew, it is the new call that wakes it.
    if (call && listening_ != call) {
        played_ = call->onPlay.Subscribe([this] { Wake(); });
        listening_ = call;
    }
    Sleep();
}

void CallSubtitles::Place() {
    const bool cameras = CameraPanel && CameraPanel->activeInHierarchy();
    if (placed_ == int(cameras)) return;
    placed_ = int(cameras);
    const engine::Rect& box = cameras ? camerasBox : officeBox;
    const engine::Vec2 centre = box.Center();
    if (Backing)
        if (auto* rect = Backing->GetComponent<engine::RectTransform>()) {
            rect->anchoredPosition = centre;
            rect->sizeDelta = {box.width, box.height};
        }
    if (Label)
        if (auto* rect = Label->GetComponent<engine::RectTransform>()) {
            rect->anchoredPosition = centre;
            rect->sizeDelta = {box.width - 40, box.height};
        }
}

void CallSubtitles::Show(int cue) {
    if (cue == shown_) return;
    shown_ = cue;
    placed_ = -1;  // a new cue is put in its place again
    if (Label) {
        Label->SetText(cue >= 0 ? cues_[std::size_t(cue)] : std::string());
        Label->gameObject().SetActive(cue >= 0);
    }
    if (Backing) Backing->SetActive(cue >= 0);
}
