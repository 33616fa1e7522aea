/*
 * Asks for a language when no valid one is stored, and otherwise hides itself on Start. A choice
 * is marked, handed to LanguageSettings for storing and applying, and followed by a short wait
 * before the chooser closes.
 */
#include "game/menus/LanguageChooser.h"

#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menus/LanguageSettings.h"
#include "game/menus/MenuNavigation.h"

void LanguageChooser::Awake() {
    for (std::size_t i = 0; i < buttons.size(); ++i) buttons[i]->Bind([this, i] { Choose(int(i)); });
}

void LanguageChooser::Start() {
    if (LanguageSettings::ChosenLanguage() != -1) {
        gameObject().SetActive(false);
        return;
    }
    const int system = engine::Localization::SystemLocaleIndex();
    // A system locale that is unknown or has no button falls back to the first.
    Mark(system >= 0 && system < int(buttons.size()) ? system : 0);
    if (navigation && marked_ >= 0 && buttons[std::size_t(marked_)])
        navigation->Focus(buttons[std::size_t(marked_)]);
}

void LanguageChooser::Choose(int locale) {
    // The buttons stay on screen during the closing wait, so a second tap is dropped here and the
    // first choice stands.
    if (chosen_ || locale < 0 || locale >= int(buttons.size())) return;
    chosen_ = true;
    Mark(locale);
    if (languages) languages->SetLanguage(locale);
    StartCoroutine(CloseSoon());
}

void LanguageChooser::Mark(int locale) {
    marked_ = locale;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        const bool on = int(i) == locale;
        if (auto* chosen = buttons[i]->gameObject().Child("Chosen")) chosen->SetActive(on);
        // The chosen plate is lit: bone on the dark, the others stay slate.
        if (auto* plate = buttons[i]->GetComponent<engine::Image>())
            plate->color = on ? engine::Color{0.42f, 0.41f, 0.38f, 1} : engine::Color{0.16f, 0.17f, 0.19f, 1};
    }
}

engine::Routine LanguageChooser::CloseSoon() {
    co_await engine::Wait(kCloseSeconds);
    // Focus is released before hiding, so that navigation does not stay on a button nobody can
    // see.
    if (navigation) navigation->Focus(nullptr);
    gameObject().SetActive(false);
}
