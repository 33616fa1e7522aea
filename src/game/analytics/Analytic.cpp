/*
 * Turns each game event into one AnalyticsClient::Record call with a literal event name and a list
 * of properties. Callers pass what only they know, such as the time or the enemy, and the helpers
 * at the top add the difficulty and the device language. Nothing is kept here between calls.
 */
#include "game/analytics/Analytic.h"

#include <string_view>

#include "engine/localization/Localization.h"
#include "engine/platform/Analytics.h"
#include "game/profile/Parameters.h"

namespace {

using engine::AnalyticsClient;

std::string DifficultyName() {
    return std::string(ToString(Parameters::SelectedDifficulty));
}

// The system's language as the environment names it ("en_GB.UTF-8" gives "en"); nothing more of it.
std::string DeviceLanguage() {
    const std::string language = engine::Localization::SystemLanguage();
    // An empty answer is sent as "unknown", so the property always has a value.
    return language.empty() ? "unknown" : language;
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
    // The property is spelled "difficult" in Attack, Win and Endless Night alike; changing it in
    // one would split the same figure over two names.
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
    // The timer carries the name of the event that MiniGameCompleted records, not of the one just
    // sent, so the two strings must change together.
    AnalyticsClient::StartTimer("Mini Game Completed");
}

void Analytic::MiniGameCompleted(int game) {
    AnalyticsClient::Record("Mini Game Completed", {{"game", game}});
}
