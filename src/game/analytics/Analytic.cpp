#include "game/analytics/Analytic.h"

#include <cstdlib>
#include <string_view>

#include "engine/platform/Analytics.h"
#include "game/profile/Parameters.h"

namespace {

using engine::AnalyticsClient;

std::string DifficultyName() {
    return std::string(ToString(Parameters::SelectedDifficulty));
}

// The system's language as the environment names it ("en_GB.UTF-8" gives "en"); nothing more of it.
std::string DeviceLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        const std::string_view whole(value);
        const std::string_view language = whole.substr(0, whole.find_first_of("_.@"));
        if (language == "C" || language == "POSIX") break;
        return std::string(language);
    }
    return "unknown";
}

}  // namespace

void Analytic::Language(const std::string& localizationLanguage) {
    AnalyticsClient::Record("Language",
                            {{"DeviceLanguage", DeviceLanguage()}, {"Language", localizationLanguage}});
}

void Analytic::MainMenuOpen() {
    AnalyticsClient::Record("Main Menu Open");
}

void Analytic::Rate(int stars, bool sent) {
    AnalyticsClient::Record("Rate", {{"stars", stars}, {"sent", sent}});
}

void Analytic::Attack(const std::string& enemy, int time, bool closetClosed) {
    AnalyticsClient::Record("Attack", {{"enemy", enemy},
                                       {"night", Parameters::CurrentNight},
                                       {"time", time},
                                       {"difficult", DifficultyName()},
                                       {"Closet Closed", closetClosed}});
}

void Analytic::Win(int time) {
    AnalyticsClient::Record(
        "Win", {{"night", Parameters::CurrentNight}, {"difficult", DifficultyName()}, {"time", time}});
}

void Analytic::EndlessNight(int hour) {
    AnalyticsClient::Record("Endless Night", {{"hour", hour}, {"difficult", DifficultyName()}});
}

void Analytic::MerchClick(const std::string& image) {
    AnalyticsClient::Record("Merch Click", {{"image", image}});
}

void Analytic::MiniGameStarted(int game) {
    AnalyticsClient::Record("Mini Game Started", {{"game", game}});
    AnalyticsClient::StartTimer("Mini Game Completed");
}

void Analytic::MiniGameCompleted(int game) {
    AnalyticsClient::Record("Mini Game Completed", {{"game", game}});
}
