#pragma once
// The persistent key/value store: int and float entries in one JSON file (settings.json) in the
// data folder. Every Save writes a temporary file, flushes it, renames it over the old one and
// flushes the folder, so a crash leaves either the old or the new store, never a torn one.
//
//   Settings::Open(dataFolder);                 // program start (the runner's --data-dir, or SDL's pref folder)
//   Settings::SetInt("MaxCompletedNight", 3);   // in memory; traced as a "setting" event
//   Settings::Save();                           // false, with a warning, when the write failed
//
// A file that cannot be parsed is moved aside (a warning names both paths) and defaults apply.
#include <filesystem>
#include <string>

namespace engine {

class Settings {
public:
    // Loads the store from folder/settings.json (creating the folder when missing).
    static void Open(const std::filesystem::path& folder);
    // Forgets every entry and the folder (tests).
    static void Close();

    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void DeleteKey(const std::string& key);
    // Writes the store to disk; returns false (and logs why) when the file could not be written,
    // in which case the file on disk is left as it was.
    static bool Save();

    // The data folder the store lives in (empty before Open), and the store's file.
    static const std::filesystem::path& folder();
    static std::filesystem::path file();
};

}  // namespace engine
