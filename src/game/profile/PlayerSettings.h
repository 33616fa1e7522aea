#pragma once
// The player's own settings, kept in the settings store and applied at once:
//
//   PlayerSettings::SetVolume(PlayerSettings::Volume::Music, 0.4f);   // stored, heard from the next frame
//   PlayerSettings::ApplyAll();                                       // at program start
//   if (PlayerSettings::Flag(PlayerSettings::kSubtitles)) ...
//
// Keys: "MasterVolume", "MusicVolume", "EffectsVolume", "VoiceVolume" (float 0..1, default 1);
// "Fullscreen", "Subtitles" (default 1), "ReduceFlashing", "AnalyticsUpload", "Captions", "WindToggle"
// (int 0 or 1, default 0 unless said); "SubtitleSize" (int 0 small, 1 medium, 2 large; default 1);
// "Key_" + action (int, an index into KeyNames()). Ints read from the file follow the store's rules
// (Settings.h): 1.0 is 1; a switch that is neither 0 nor 1 reads as its default, a size or key out of
// range as the nearest valid one, with one warning naming the key. A volume out of range or of the
// wrong kind reads as full volume, with a warning.
#include <string>
#include <string_view>
#include <vector>

class PlayerSettings {
  public:
    enum class Volume { Master, Music, Effects, Voices };
    static constexpr const char* kFullscreen = "Fullscreen";
    static constexpr const char* kSubtitles = "Subtitles";
    static constexpr const char* kReduceFlashing = "ReduceFlashing";
    static constexpr const char* kAnalyticsUpload = "AnalyticsUpload";
    static constexpr const char* kCaptions = "Captions";
    static constexpr const char* kWindToggle = "WindToggle";
    static constexpr const char* kSubtitleSize = "SubtitleSize";
    static constexpr int kSubtitleSizes = 3;

    static const char* VolumeKey(Volume volume);
    static float GetVolume(Volume volume);
    static void SetVolume(Volume volume, float value);

    // An on/off setting; its default is that of the key (Subtitles on, the others off).
    static bool Flag(std::string_view key);
    static void SetFlag(std::string_view key, bool on);

    static int SubtitleSize();
    static void SetSubtitleSize(int size);

    // The actions a key can be chosen for, their default keys, and the names a key can have.
    struct Action {
        const char* name;        // "Cameras"
        const char* defaultKey;  // "Space"
    };
    static const std::vector<Action>& Actions();
    static const std::vector<std::string>& KeyNames();
    // The key chosen for an action ("Cameras", "Hide", "CallGarry", "AlarmOff", "Wind", "Pause"), its
    // default when none is stored; empty for an unknown action.
    static std::string KeyFor(std::string_view action);
    // Gives the action the key; an action that had that key gets this action's old one, so no two
    // actions ever share a key.
    static void SetKeyFor(std::string_view action, std::string_view key);

    // Volumes into the mixer and the window's fullscreen from the store (program start).
    static void ApplyAll();
};
