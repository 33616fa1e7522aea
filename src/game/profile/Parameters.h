#pragma once
// What the next night is played with, and what the player has achieved so far.
// CurrentNight: 1 to 7 regular nights, 8 the Endless Nightmare, 9 the Custom Nightmare.
// CurrentNight and SelectedDifficulty live only while the program runs; MaxCompletedNight and
// SelectedLanguage are kept in the settings store, and every write of them is saved at once.
#include <cstdint>
#include <optional>
#include <string_view>

enum class Difficulty : std::int32_t { ExtraEasy = 0, Easy = 1, Normal = 2, Hard = 3, ExtraHard = 4 };

// The name as spelled above ("ExtraHard"); a value outside the five gives its number as text.
std::string_view ToString(Difficulty difficulty);
std::optional<Difficulty> ParseDifficulty(std::string_view name);

class Parameters {
  public:
    Parameters() = delete;

    static inline int CurrentNight = 1;
    static inline Difficulty SelectedDifficulty = Difficulty::ExtraEasy;
    // Set as a lost night goes back to the main menu, which then opens that night's paper with Play
    // focused, so that one tap or Return tries again; the menu clears it.
    static inline bool OfferRetry = false;

    // The highest night number there is (the Custom Nightmare).
    static constexpr int kLastNight = 9;
    static constexpr const char* kSelectedLanguageKey = "SelectedLanguage";

    // Highest night won; 0 when never stored, and 0 to kLastNight whatever the file says. The setter
    // only ever raises it.
    static int MaxCompletedNight();
    static void SetMaxCompletedNight(int night);
    static bool EndlessNightmareUnlocked() { return MaxCompletedNight() > 6; }
    static bool CustomNightmareUnlocked() { return MaxCompletedNight() > 6; }

    // Index into the localization's locale list; -1 when the player has not chosen yet (or the file
    // holds a number below -1).
    static int SelectedLanguage();
    static void SetSelectedLanguage(int index);
};
