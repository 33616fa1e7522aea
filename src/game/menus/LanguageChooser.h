#pragma once
// The first start's question, before anything else on the menu: "Choose your language", asked in every
// language at once, with a button for each language named in itself. The system's language (LC_ALL,
// LC_MESSAGES or LANG) is chosen in advance, marked and focused, so Return takes it; a tap on any
// language stores it, marks it, and the chooser closes itself a moment later. Once a language is stored
// the chooser never shows again (a stored index that names no language counts as none).
//
//   chooser.buttons = {&english, &deutsch, ...};   // button i chooses locale i
//   chooser.languages = &languageSettings;  chooser.navigation = &nav;
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
}  // namespace engine
class LanguageSettings;
class MenuNavigation;

class LanguageChooser : public engine::Component {
  public:
    std::vector<engine::Button*> buttons;  // element i chooses locale i; each has a child "Chosen"
    LanguageSettings* languages = nullptr;
    MenuNavigation* navigation = nullptr;

    static constexpr float kCloseSeconds = 0.4f;  // long enough to see the choice marked

    void Choose(int locale);
    // The language marked now: the system's until one is tapped; -1 while the chooser is not needed.
    int marked() const { return marked_; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    void Mark(int locale);
    engine::Routine CloseSoon();
    int marked_ = -1;
    bool chosen_ = false;
};
