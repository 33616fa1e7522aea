#pragma once
// The language buttons of the settings drawer. The choice is stored as an index into the
// localization's list of locales ("SelectedLanguage", -1 until the player picks one) and applied
// once the localization is ready; every time the menu is built the stored choice is applied again
// and reported.
//
//   languages.SetLanguage(1);          // stores 1, shows German as soon as the tables are ready
//   LanguageSettings::ChosenLanguage();  // the stored index, or -1 (none, or one that is no locale)
//
// While a change waits for the localization, further presses are dropped (`active`).
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
}  // namespace engine

class LanguageSettings : public engine::Component {
  public:
    static inline bool active = false;
    std::vector<engine::Button*> buttons;  // element i picks locale i

    void SetLanguage(int locale);
    // The stored choice when it names a locale; -1 when none was made or the stored index is not one
    // of the locales (a hand-edited file), with a warning for the latter, once per start.
    static int ChosenLanguage();
    // At program start: shows the stored choice at once, so that a run starting on any scene speaks
    // the player's language (the menu applies it again when it is built).
    static void ApplyChosenLanguage();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine SetLocale(int localeId, bool report);
    bool waiting_ = false;
};
