#include "game/menus/LanguageSettings.h"

#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "game/analytics/Analytic.h"
#include "game/profile/Parameters.h"

int LanguageSettings::ChosenLanguage() {
    const int id = Parameters::SelectedLanguage();
    if (id == -1) return -1;
    if (!engine::Localization::LocaleAt(id)) {
        // Asked for by the program's start, every menu and the settings screen: said once per start.
        engine::Settings::WarnOnce(
            Parameters::kSelectedLanguageKey,
            fmt::format("the stored language {} is not one of the {} languages: choose one again", id,
                        engine::Localization::AvailableLocales().size()));
        return -1;
    }
    return id;
}

void LanguageSettings::ApplyChosenLanguage() {
    const int id = ChosenLanguage();
    if (id != -1) engine::Localization::SetSelectedLocale(id);
}

void LanguageSettings::Awake() {
    for (std::size_t i = 0; i < buttons.size(); ++i) buttons[i]->Bind([this, i] { SetLanguage(int(i)); });
    const int id = ChosenLanguage();
    if (id == -1) return;
    StartCoroutine(SetLocale(id, true));
}

void LanguageSettings::OnDestroy() {
    // A change that was still waiting ends with the menu; the next menu must not find presses blocked.
    if (waiting_) active = false;
}

void LanguageSettings::SetLanguage(int locale) {
    if (active) return;
    if (!engine::Localization::LocaleAt(locale)) {
        engine::Log::Warning("There is no language {} to choose", locale);
        return;
    }
    Parameters::SetSelectedLanguage(locale);
    StartCoroutine(SetLocale(locale, false));
}

engine::Routine LanguageSettings::SetLocale(int localeId, bool report) {
    active = true;
    waiting_ = true;
    co_await engine::WaitFor{engine::Localization::InitializationOperation()};
    engine::Localization::SetSelectedLocale(localeId);
    active = false;
    waiting_ = false;
    // Reported once the localization is ready, so the name is that of the locale really applied.
    if (report)
        if (const auto* locale = engine::Localization::LocaleAt(localeId)) Analytic::Language(locale->name);
}
