/*
 * Reads and writes the Custom Nightmare's choices straight in the settings store and keeps no
 * copy, so a getter gives what the store holds at that moment. Keys for a single enemy are built
 * from its name, while the two switches with constant keys are saved as soon as they are set.
 * CheckHardMode combines those getters with the difficulty selected for this session.
 */
#include "game/profile/CustomNightmareRoster.h"

#include <cmath>
#include <limits>

#include "engine/settings/Settings.h"
#include "game/profile/Parameters.h"

namespace {
constexpr const char* kMuskduckEnabled = "CustomNightmare_Muskduck_Enabled";
constexpr const char* kHardModeComplete = "CustomNightmare_IsHardModeComplete";

bool IsOne(const std::string& key) {
    return engine::Settings::GetFlag(key, false);
}

void StoreFlag(const char* key, bool on) {
    engine::Settings::SetInt(key, on ? 1 : 0);
    engine::Settings::Save();
}
}  // namespace

std::string CustomNightmareRoster::EnabledKey(std::string_view enemy) {
    return "CustomNightmare_" + std::string(enemy) + "_Enabled";
}
std::string CustomNightmareRoster::GhostKey(std::string_view enemy) {
    return "CustomNightmare_" + std::string(enemy) + "_Ghost";
}
std::string CustomNightmareRoster::DifficultyKey(std::string_view enemy) {
    return "CustomNightmare_" + std::string(enemy) + "_Difficulty";
}

bool CustomNightmareRoster::IsEnabled(std::string_view enemy) {
    return IsOne(EnabledKey(enemy));
}
bool CustomNightmareRoster::IsGhost(std::string_view enemy) {
    return IsOne(GhostKey(enemy));
}

int CustomNightmareRoster::DifficultyOf(std::string_view enemy) {
    return RoundDifficulty(engine::Settings::GetFloat(DifficultyKey(enemy), 0.0f));
}

// The finite test has to come first: NaN fails both range comparisons and would reach the
// conversion. It also means that infinity gives 0, not an end of the range.
int CustomNightmareRoster::RoundDifficulty(float stored) {
    // The store is a file the player can edit: a value no int can hold must not reach the conversion.
    if (!std::isfinite(stored)) return 0;
    const float rounded = std::nearbyint(stored);  // the default rounding sends halves to even
    // With a 32-bit int the largest value becomes 2147483648 as a float, one more than an int
    // holds, so equality has to be caught here too.
    if (rounded >= float(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= float(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(rounded);
}

bool CustomNightmareRoster::IsMuskduckEnabled() {
    return IsOne(kMuskduckEnabled);
}
void CustomNightmareRoster::SetIsMuskduckEnabled(bool enabled) {
    StoreFlag(kMuskduckEnabled, enabled);
}

bool CustomNightmareRoster::IsHardModeComplete() {
    return IsOne(kHardModeComplete);
}
void CustomNightmareRoster::SetIsHardModeComplete(bool complete) {
    StoreFlag(kHardModeComplete, complete);
}

void CustomNightmareRoster::CheckHardMode() {
    // Difficulties are compared after rounding, and exactly: a stored 19.6 counts as 20, but 21
    // does not qualify. The ghost switches and Muskduck play no part.
    const bool all = BertDifficulty() == HardModeLimit && IsBertEnabled() &&      //
                     RonaldDifficulty() == HardModeLimit && IsRonaldEnabled() &&  //
                     PollyDifficulty() == HardModeLimit && IsPollyEnabled() &&    //
                     GarryDifficulty() == HardModeLimit && IsGarryEnabled() &&    //
                     Parameters::SelectedDifficulty == Difficulty::ExtraHard;
    if (all) SetIsHardModeComplete(true);
}
