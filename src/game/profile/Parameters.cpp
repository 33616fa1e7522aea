#include "game/profile/Parameters.h"

#include <cstdio>
#include <limits>

#include "engine/settings/Settings.h"

namespace {
constexpr const char* kMaxCompletedNight = "MaxCompletedNight";
constexpr const char* kSelectedLanguage = Parameters::kSelectedLanguageKey;
constexpr std::string_view kNames[] = {"ExtraEasy", "Easy", "Normal", "Hard", "ExtraHard"};
}  // namespace

std::string_view ToString(Difficulty difficulty) {
    const auto v = static_cast<std::uint32_t>(difficulty);
    if (v < 5) return kNames[v];
    static thread_local char buffer[16];
    const int n = std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(difficulty));
    return std::string_view(buffer, n > 0 ? std::size_t(n) : 0);
}

std::optional<Difficulty> ParseDifficulty(std::string_view name) {
    for (std::size_t i = 0; i < 5; ++i)
        if (kNames[i] == name) return static_cast<Difficulty>(i);
    return std::nullopt;
}

int Parameters::MaxCompletedNight() {
    // A hand-edited value out of range reads as the nearest night for this session (with a warning);
    // the setter then only writes a night above what was read, so it never lowers what is stored.
    return engine::Settings::GetInt(kMaxCompletedNight, 0, 0, kLastNight);
}

void Parameters::SetMaxCompletedNight(int night) {
    // Progress only goes up; a value that does not raise it writes and saves nothing.
    if (MaxCompletedNight() >= night) return;
    engine::Settings::SetInt(kMaxCompletedNight, night);
    engine::Settings::Save();
}

int Parameters::SelectedLanguage() {
    // Below -1 reads as "not chosen"; an index past the locales is the language settings' to judge.
    return engine::Settings::GetInt(kSelectedLanguage, -1, -1, std::numeric_limits<int>::max());
}

void Parameters::SetSelectedLanguage(int index) {
    engine::Settings::SetInt(kSelectedLanguage, index);
    engine::Settings::Save();
}
