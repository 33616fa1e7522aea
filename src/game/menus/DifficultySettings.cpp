/*
 * Maps five toggles to the difficulty in force by their position in one array.
 */
#include "game/menus/DifficultySettings.h"

#include "engine/core/Event.h"
#include "engine/ui/Toggle.h"
#include "game/profile/Parameters.h"

// The order is the mapping: a position is cast to Difficulty and back, so it must follow the
// enum's values. NormalToggle, at position 2, stands for value 2.
std::array<engine::Toggle*, 5> DifficultySettings::Toggles() const {
    return {ExtraEasyToggle, EasyToggle, NormalToggle, HardToggle, ExtraHardToggle};
}

void DifficultySettings::Start() {
    const auto toggles = Toggles();
    const auto current = std::size_t(Parameters::SelectedDifficulty);
    // Show what the nights will be played on before anyone listens, so showing it chooses nothing.
    for (std::size_t level = 0; level < toggles.size(); ++level)
        if (toggles[level]) toggles[level]->SetIsOnWithoutNotify(level == current);
    for (std::size_t level = 0; level < toggles.size(); ++level) {
        if (!toggles[level]) continue;
        toggles[level]->Bind([level](bool on) {
            // The toggle that goes off is ignored, so it cannot undo the new choice.
            if (on) Parameters::SelectedDifficulty = static_cast<Difficulty>(level);
        });
    }
}
