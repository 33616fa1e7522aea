#pragma once
// The Custom Nightmare's stored choices: which enemies come, as ghosts or not, and how hard each is.
// The night reads them; the Custom Nightmare's screen writes them.
//
//   if (CustomNightmareRoster::IsBertEnabled()) { int c = CustomNightmareRoster::BertDifficulty(); ... }
//   CustomNightmareRoster::CheckHardMode();   // after a won Custom Nightmare
//
// Keys: "CustomNightmare_" + "Bert" / "Ronald" / "Polly" / "Garry" + "_Enabled" / "_Ghost" (int, 1 is
// on) / "_Difficulty" (float), "CustomNightmare_Muskduck_Enabled" and
// "CustomNightmare_IsHardModeComplete" (int). Missing keys read as off, not a ghost, difficulty 0.
#include <string>
#include <string_view>

class CustomNightmareRoster {
  public:
    CustomNightmareRoster() = delete;

    // The one rounding of difficulties, for the getters, the rows and their labels alike: the
    // nearest whole number, halves to the even neighbour (20.5 is 20, 21.5 is 22); 0 for a value
    // that is not a finite number, and the int range's ends beyond it.
    static int RoundDifficulty(float value);

    // Difficulties above this stay locked until the hard mode has been completed.
    static constexpr int HardModeLimit = 20;

    // The stored switches of one enemy by name (only 1, or 1.0, is on).
    static bool IsEnabled(std::string_view enemy);
    static bool IsGhost(std::string_view enemy);
    static bool IsBertEnabled() { return IsEnabled("Bert"); }
    static bool IsRonaldEnabled() { return IsEnabled("Ronald"); }
    static bool IsPollyEnabled() { return IsEnabled("Polly"); }
    static bool IsGarryEnabled() { return IsEnabled("Garry"); }

    static bool IsBertGhost() { return IsGhost("Bert"); }
    static bool IsRonaldGhost() { return IsGhost("Ronald"); }
    static bool IsPollyGhost() { return IsGhost("Polly"); }
    static bool IsGarryGhost() { return IsGhost("Garry"); }

    // The stored slider value rounded to the nearest whole number, halves to the even neighbour.
    static int BertDifficulty() { return DifficultyOf("Bert"); }
    static int RonaldDifficulty() { return DifficultyOf("Ronald"); }
    static int PollyDifficulty() { return DifficultyOf("Polly"); }
    static int GarryDifficulty() { return DifficultyOf("Garry"); }

    static bool IsMuskduckEnabled();
    static void SetIsMuskduckEnabled(bool enabled);
    static bool IsHardModeComplete();
    static void SetIsHardModeComplete(bool complete);

    // Unlocks the hard mode when Bert, Ronald, Polly and Garry were all enabled at 20 on ExtraHard.
    // Never locks it again.
    static void CheckHardMode();

    // The keys of one enemy's row ("Bert", "Ronald", "Polly", "Garry").
    static std::string EnabledKey(std::string_view enemy);
    static std::string GhostKey(std::string_view enemy);
    static std::string DifficultyKey(std::string_view enemy);

  private:
    static int DifficultyOf(std::string_view enemy);
};
