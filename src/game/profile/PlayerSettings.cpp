/*
 * Keeps the player's choices in the settings store and passes volumes and fullscreen on to the
 * engine. Getters replace missing or unusable values as they read, without writing the correction
 * back; setters store and save first, then apply. Key choices are stored as positions in
 * KeyNames(), and KeyFor and SetKeyFor translate between names and positions. ApplyAll does the
 * applying for values already in the store.
 */
#include "game/profile/PlayerSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Application.h"
#include "engine/audio/AudioChannels.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/settings/Settings.h"

namespace {
using engine::Settings;

// Flag takes its fallback from here, so another switch that is to be on by default must be added
// to this test.
int FlagDefault(std::string_view key) {
    return key == PlayerSettings::kSubtitles ? 1 : 0;
}

// Touches only the sound engine, not the store: Master is the mixer's own gain, the other three
// are channel volumes.
void Apply(PlayerSettings::Volume volume, float value) {
    switch (volume) {
        case PlayerSettings::Volume::Master:
            engine::audio::Mixer::Main().SetMasterGain(value);
            break;
        case PlayerSettings::Volume::Music:
            engine::audio::SetChannelVolume(engine::AudioChannel::Music, value);
            break;
        case PlayerSettings::Volume::Effects:
            engine::audio::SetChannelVolume(engine::AudioChannel::Effects, value);
            break;
        case PlayerSettings::Volume::Voices:
            engine::audio::SetChannelVolume(engine::AudioChannel::Voice, value);
            break;
    }
}
}  // namespace

const char* PlayerSettings::VolumeKey(Volume volume) {
    switch (volume) {
        case Volume::Master:
            return "MasterVolume";
        case Volume::Music:
            return "MusicVolume";
        case Volume::Effects:
            return "EffectsVolume";
        case Volume::Voices:
            return "VoiceVolume";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "MasterVolume";
}

float PlayerSettings::GetVolume(Volume volume) {
    const std::string key = VolumeKey(volume);
    // Asked first so that a volume never stored reads as full without a warning; the NaN fallback
    // below is then left to mark a stored value of the wrong kind.
    if (!Settings::HasKey(key)) return 1.0f;
    const float v = Settings::GetFloat(key, std::nanf(""));
    if (!std::isfinite(v) || v < 0 || v > 1) {
        engine::Log::Warning("The setting '{}' holds no volume from 0 to 1: using full volume", key);
        return 1.0f;
    }
    return v;
}

void PlayerSettings::SetVolume(Volume volume, float value) {
    // Clamping would let NaN through, so values that are not finite are dropped and the stored
    // volume stays as it was.
    if (!std::isfinite(value)) return;
    value = std::clamp(value, 0.0f, 1.0f);
    Settings::SetFloat(VolumeKey(volume), value);
    Settings::Save();
    Apply(volume, value);
}

bool PlayerSettings::Flag(std::string_view key) {
    return Settings::GetFlag(std::string(key), FlagDefault(key) == 1);
}

void PlayerSettings::SetFlag(std::string_view key, bool on) {
    Settings::SetInt(std::string(key), on ? 1 : 0);
    Settings::Save();
    // Fullscreen is the one switch passed on to the engine here; the others are only stored.
    if (key == kFullscreen) engine::Application::SetFullscreen(on);
}

int PlayerSettings::SubtitleSize() {
    return Settings::GetInt(kSubtitleSize, 1, 0, kSubtitleSizes - 1);
}

void PlayerSettings::SetSubtitleSize(int size) {
    Settings::SetInt(kSubtitleSize, std::clamp(size, 0, kSubtitleSizes - 1));
    Settings::Save();
}

const std::vector<PlayerSettings::Action>& PlayerSettings::Actions() {
    // Every default key must appear in KeyNames(), or KeyFor would have no position to fall back
    // on.
    static const std::vector<Action> actions{{"Cameras", "Space"}, {"Hide", "C"}, {"CallGarry", "G"},
                                             {"AlarmOff", "A"},    {"Wind", "W"}, {"Pause", "Escape"}};
    return actions;
}

const std::vector<std::string>& PlayerSettings::KeyNames() {
    // The order is part of the stored format: A is 0, the digit 0 is 26 and Space is 36. Inserting
    // or reordering names would change the meaning of saved choices, so a new name belongs at the
    // end.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (char c = 'A'; c <= 'Z'; ++c) n.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c) n.emplace_back(1, c);
        for (const char* k : {"Space", "Return", "Escape", "Tab", "Backspace", "Left", "Right", "Up", "Down",
                              "LeftShift", "RightShift", "LeftCtrl", "RightCtrl"})
            n.emplace_back(k);
        return n;
    }();
    return names;
}

std::string PlayerSettings::KeyFor(std::string_view action) {
    const auto& actions = Actions();
    const auto a =
        std::find_if(actions.begin(), actions.end(), [&](const Action& x) { return x.name == action; });
    if (a == actions.end()) return {};
    const auto& names = KeyNames();
    const auto fallback = std::find(names.begin(), names.end(), a->defaultKey) - names.begin();
    // With nothing stored, Cameras falls back to 36, which is Space. The limits 0 to 48 keep the
    // index inside the 49 names.
    const int i = Settings::GetInt("Key_" + std::string(action), int(fallback), 0, int(names.size()) - 1);
    return names[std::size_t(i)];
}

void PlayerSettings::SetKeyFor(std::string_view action, std::string_view key) {
    const auto& names = KeyNames();
    const auto k = std::find(names.begin(), names.end(), key);
    // KeyFor is empty only for an action outside Actions(), so an unknown key or action leaves
    // everything unchanged.
    if (k == names.end() || KeyFor(action).empty()) return;
    // Taken before any write, because the loop hands this key to the action that loses its own.
    const std::string old = KeyFor(action);
    // Giving Hide the key Space while Cameras holds it first stores 2, the old C, for Cameras, and
    // after the loop 36 for Hide.
    for (const Action& other : Actions()) {
        if (other.name == action || KeyFor(other.name) != key) continue;
        const auto o = std::find(names.begin(), names.end(), old);
        Settings::SetInt(std::string("Key_") + other.name, int(o - names.begin()));
    }
    Settings::SetInt("Key_" + std::string(action), int(k - names.begin()));
    Settings::Save();
}

void PlayerSettings::ApplyAll() {
    for (Volume v : {Volume::Master, Volume::Music, Volume::Effects, Volume::Voices}) Apply(v, GetVolume(v));
    engine::Application::SetFullscreen(Flag(kFullscreen));
}
