#include "game/analytics/Analytic.h"

#include <nlohmann/json.hpp>

#include "engine/core/Trace.h"
#include "game/night/Parameters.h"

namespace {

using Properties = nlohmann::ordered_json;

std::string DifficultyName() {
    return std::string(ToString(Parameters::SelectedDifficulty));
}

// Fire and forget: nothing reads a result back.
void Record(const char* name, Properties properties = Properties::object()) {
    if (engine::Trace::enabled()) engine::Trace::Emit("analytics", {{"name", name}, {"props", properties}});
}

}  // namespace

void Analytic::Language(const std::string& localizationLanguage) {
    Record("Language", {{"DeviceLanguage", ""}, {"Language", localizationLanguage}});
}

void Analytic::MainMenuOpen() {
    Record("Main Menu Open");
}

void Analytic::Rate(int stars, bool sent) {
    Record("Rate", {{"stars", stars}, {"sent", sent}});
}

void Analytic::Attack(const std::string& enemy, int time, bool closetClosed) {
    Record("Attack", {{"enemy", enemy},
                      {"night", Parameters::CurrentNight},
                      {"time", time},
                      {"difficult", DifficultyName()},
                      {"Closet Closed", closetClosed}});
}

void Analytic::Win(int time) {
    Record("Win", {{"night", Parameters::CurrentNight}, {"difficult", DifficultyName()}, {"time", time}});
}

void Analytic::EndlessNight(int hour) {
    Record("Endless Night", {{"hour", hour}, {"difficult", DifficultyName()}});
}

void Analytic::MerchClick(const std::string& image) {
    Record("Merch Click", {{"image", image}});
}

void Analytic::MiniGameStarted(int game) {
    Record("Mini Game Started", {{"game", game}});
}

void Analytic::MiniGameCompleted(int game) {
    Record("Mini Game Completed", {{"game", game}});
}
