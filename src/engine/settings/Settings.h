#pragma once
// The persistent key/value store: int and float entries in one JSON file (settings.json) in the
// data folder. Every Save writes a temporary file, flushes it, renames it over the old one and
// flushes the folder, so a crash leaves either the old or the new store, never a torn one.
//
//   Settings::Open(engine::DataFolder());       // program start
//   Settings::SetInt("MaxCompletedNight", 3);   // in memory; traced as a "setting" event
//   Settings::Save();                           // false, with a warning, when the write failed
//
// An entry keeps the type it was set with: an int written stays an int, a float stays a float.
// GetFloat reads an int entry as its value; GetInt reads a float entry that is a whole number ("3.0",
// as a hand edit or another tool may write it) as that number, and any other as the default.
// The file is the player's to edit, so an int setting with a valid range is read with the range:
//
//   Settings::GetInt("MaxCompletedNight", 0, 0, 9);   // -3 reads 0, 12 reads 9, 3.5 reads 3
//
// A value outside it reads as the nearest end, a fraction as the whole number below it, each with a
// warning, once per key until the store is opened again or the key is set; the file is left as it is.
// A file that cannot be read or parsed is moved aside under a dated name
// (settings.json.corrupt-20261224T131500Z; the five newest such copies are kept; a warning names both
// paths) and defaults apply. Entries of the wrong type in a file that parses are dropped with a
// warning each; the original file is moved aside the same way and the good entries are saved back
// at once, so the next start still finds them.
// A save whose file is in place but whose folder could not be flushed warns and is traced with
// "durable": false.
// Main thread only.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Settings {
  public:
    // Loads the store from folder/settings.json (creating the folder when missing).
    static void Open(const std::filesystem::path& folder);
    // Forgets every entry and the folder (tests).
    static void Close();
    static bool isOpen();

    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    // The value to use this session: in [min, max], the default when the key is missing (see above).
    static int GetInt(const std::string& key, int defaultValue, int min, int max);
    // An on/off setting stored as 0 or 1 (or 0.0, 1.0): anything else reads as the default, with the
    // same one warning per key.
    static bool GetFlag(const std::string& key, bool defaultValue);
    // A warning about a stored value, given once per key until Open or a Set or Delete of that key
    // (for readers with checks of their own, such as a language index beyond the locales).
    static void WarnOnce(const std::string& key, std::string_view message);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetInt(const std::string& key, int value);
    // A NaN or infinite value cannot be stored in the file: it is refused with a warning.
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
