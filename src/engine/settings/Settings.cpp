#include "engine/settings/Settings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/settings/AtomicFile.h"
#include "engine/settings/BrowserStorage.h"
#include "engine/settings/SettingsFormat.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
struct Store {
    SettingsMap entries;
    fs::path folder;
    bool open = false;
    // Keys whose stored value has been warned about since the store was opened or the key was set.
    std::set<std::string, std::less<>> warned;
};
Store& S() {
    return Engine::Service<Store>();
}
constexpr const char* kFileName = "settings.json";

// Damaged copies kept beside the store, newest first; older ones are removed.
constexpr std::size_t kKeptDamagedCopies = 5;

// Keeps the damaged file under a dated name; true when it was moved.
bool SetAside(const fs::path& path, const std::string& why) {
    std::string error;
    const fs::path aside = MoveAsideDated(path, ".corrupt", kKeptDamagedCopies, error);
    if (aside.empty()) {
        Log::Warning("Settings: {} ({}); it could not be moved aside ({}); defaults apply", path.string(),
                     why, error);
        return false;
    }
    Log::Warning("Settings: {} ({}); moved it to {}", path.string(), why, aside.string());
    return true;
}
}  // namespace

void Settings::Open(const fs::path& folder) {
    Store& s = S();
    s.entries.clear();
    s.warned.clear();
    s.folder = folder;
    s.open = true;
    if (std::string error; !CreateFoldersDurably(folder, error))
        Log::Warning("Settings: cannot create the data folder: {}", error);

    const fs::path path = file();
    RemoveStaleTemporaries(path);
    std::string error;
    bool missing = false;
    const auto text = ReadWholeFile(path, error, missing);
    if (!text) {
        if (!missing) SetAside(path, error + "; defaults apply");
        return;
    }
    SettingsParseResult parsed = ParseSettings(*text);
    if (!parsed.ok) {
        SetAside(path, "cannot be parsed: " + parsed.error + "; defaults apply");
        return;
    }
    s.entries = std::move(parsed.entries);
    if (!parsed.skipped.empty()) {
        for (const auto& why : parsed.skipped) Log::Warning("Settings: {}: dropped {}", path.string(), why);
        // Keep the file as it was for whoever wants the dropped entries back, then write the good
        // entries back at once: otherwise the next start finds no store and the progress is lost.
        if (SetAside(path, "has entries of the wrong type; the other entries are kept")) Save();
    }
}

void Settings::Close() {
    Store& s = S();
    s.entries.clear();
    s.warned.clear();
    s.folder.clear();
    s.open = false;
}

bool Settings::isOpen() {
    return S().open;
}

bool Settings::HasKey(const std::string& key) {
    return S().entries.count(key) != 0;
}

namespace {
// The entry as a number, whichever kind it was stored as; none when the key is missing.
std::optional<double> StoredNumber(const std::string& key) {
    const auto& e = S().entries;
    const auto it = e.find(key);
    if (it == e.end()) return std::nullopt;
    if (const int* i = std::get_if<int>(&it->second)) return double(*i);
    return double(std::get<float>(it->second));
}
}  // namespace

int Settings::GetInt(const std::string& key, int defaultValue) {
    const auto stored = StoredNumber(key);
    // A whole number is the same setting whether the file says 3 or 3.0.
    if (!stored || *stored != std::floor(*stored) || *stored < double(std::numeric_limits<int>::min()) ||
        *stored > double(std::numeric_limits<int>::max()))
        return defaultValue;
    return int(*stored);
}

int Settings::GetInt(const std::string& key, int defaultValue, int min, int max) {
    const auto stored = StoredNumber(key);
    if (!stored) return defaultValue;
    // Rounded down, a fraction can never read as more than the file says: progress read this way and
    // raised only past what was read is never written lower than what was stored.
    const double whole = std::floor(*stored);
    const int value = int(std::clamp(whole, double(min), double(max)));
    if (double(value) != *stored)
        WarnOnce(key, fmt::format("the setting \"{}\" holds {}, not a whole number from {} to {}: using {}",
                                  key, *stored, min, max, value));
    return value;
}

bool Settings::GetFlag(const std::string& key, bool defaultValue) {
    const auto stored = StoredNumber(key);
    if (!stored) return defaultValue;
    if (*stored == 0 || *stored == 1) return *stored == 1;
    WarnOnce(key, fmt::format("the setting \"{}\" holds {}, neither 0 (off) nor 1 (on): using {}", key,
                              *stored, defaultValue ? 1 : 0));
    return defaultValue;
}

void Settings::WarnOnce(const std::string& key, std::string_view message) {
    if (!S().warned.insert(key).second) return;
    Log::Warning("Settings: {}", message);
}

float Settings::GetFloat(const std::string& key, float defaultValue) {
    const auto& e = S().entries;
    const auto it = e.find(key);
    if (it == e.end()) return defaultValue;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    return float(std::get<int>(it->second));
}

void Settings::SetInt(const std::string& key, int value) {
    S().entries[key] = value;
    S().warned.erase(key);
    if (Trace::enabled()) Trace::Emit("setting", {{"key", key}, {"value", value}});
}

void Settings::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("Settings: refused to store {} under \"{}\": only finite numbers can be saved", value,
                     key);
        return;
    }
    S().entries[key] = value;
    S().warned.erase(key);
    if (Trace::enabled()) Trace::Emit("setting", {{"key", key}, {"value", ShortestDouble(value)}});
}

void Settings::DeleteKey(const std::string& key) {
    S().warned.erase(key);
    if (S().entries.erase(key) && Trace::enabled()) Trace::Emit("setting_deleted", {{"key", key}});
}

bool Settings::Save() {
    Store& s = S();
    if (!s.open) {
        Log::Warning("Settings: not saved: the store was never opened on a data folder");
        return false;
    }
    std::string error;
    bool durable = false;
    const bool ok = WriteFileAtomically(file(), SerializeSettings(s.entries), error, &durable);
    if (ok && BrowserStorage::active()) {
        // The browser's storage takes its copy later: the save is durable from then, and traced so.
        durable = false;
        BrowserStorage::Persist([path = file()](bool taken) {
            if (!taken)
                Log::Warning("Settings: the browser did not keep {}; a reload may undo the save",
                             path.string());
            if (Trace::enabled()) Trace::Emit("settings_durable", {{"ok", taken}});
        });
    } else if (!ok)
        Log::Warning("Settings: could not save {}; the file on disk is unchanged: {}", file().string(),
                     error);
    else if (!durable)
        Log::Warning("Settings: saved {}, but a power cut now could still undo the save: {}", file().string(),
                     error);
    if (Trace::enabled()) Trace::Emit("settings_saved", {{"ok", ok}, {"durable", ok && durable}});
    return ok;
}

const fs::path& Settings::folder() {
    return S().folder;
}

fs::path Settings::file() {
    return S().folder.empty() ? fs::path() : S().folder / kFileName;
}

}  // namespace engine
