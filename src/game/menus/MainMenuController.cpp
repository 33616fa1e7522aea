/*
 * Opens nights according to the player's progress and keeps CurrentNight in step with the paper or
 * screen chosen. Start sets which buttons are open, and only then may offer a lost night again,
 * since that offer reads the buttons' state. Papers are prefabs placed under one holder, and the
 * holder's children are the only record of which paper is open.
 */
#include "game/menus/MainMenuController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Analytics.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/analytics/Analytic.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/MenuNavigation.h"
#include "game/profile/EndlessNightmare.h"
#include "game/profile/Parameters.h"

void MainMenuController::Awake() {
    // The night is copied into each callback, so the first button keeps night 1 whatever the loop
    // does next.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->Bind([this, night = int(i) + 1] { OpenNewspaper(night); });
    if (EndlessNightmareButton)
        EndlessNightmareButton->Bind([this] { OpenNewspaper(kEndlessNightmareNight); });
    if (CustomNightmareButton) CustomNightmareButton->Bind([this] { OpenCustomNightmare(); });
    if (InformationButton) InformationButton->Bind([this] { OpenInformation(); });
    if (MoreSettingsButton) MoreSettingsButton->Bind([this] { OpenSettings(); });
    if (navigation) navigation->onBack = [this] { Back(); };
}

void MainMenuController::Back() {
    // One press undoes one layer: with a paper open, the drawer is left alone until the next
    // press.
    if (auto* paper = openNewspaper())
        engine::Destroy(*paper);
    else if (ui && ui->settingsUI && ui->settingsUI->isOpen())
        ui->settingsUI->CloseMenu();
}

void MainMenuController::Start() {
    const int m = Parameters::MaxCompletedNight();
    // With 2 nights won, positions 0 to 2 pass, which opens nights 1 to 3.
    for (std::size_t i = 0; i < buttons.size(); ++i) ShowLocked(buttons[i], int(i) < m + 1);
    ShowLocked(EndlessNightmareButton, Parameters::EndlessNightmareUnlocked());
    ShowLocked(CustomNightmareButton, Parameters::CustomNightmareUnlocked());
    if (Parameters::OfferRetry) OfferRetry();
    Analytic::MainMenuOpen();
}

void MainMenuController::OfferRetry() {
    // Cleared before any of the returns below, so an offer is made once even when it leads
    // nowhere.
    Parameters::OfferRetry = false;
    const int n = Parameters::CurrentNight;
    if (n == 9) {
        // The Custom Nightmare has no paper: its button, focused, leads back to its screen.
        if (navigation && CustomNightmareButton && CustomNightmareButton->interactable)
            navigation->Focus(CustomNightmareButton);
        return;
    }
    // Numbered nights trust the state ShowLocked gave their button. Night 8 is Endless Nightmare
    // and asks the profile, and any other number counts as closed.
    const bool open = n >= 1 && n <= int(buttons.size())
                          ? buttons[std::size_t(n - 1)] && buttons[std::size_t(n - 1)]->interactable
                          : n == 8 && Parameters::EndlessNightmareUnlocked();
    if (!open) return;
    OpenNewspaper(n);
    engine::GameObject* paper = openNewspaper();
    // OpenNewspaper leaves no paper when the prefab is missing, so the result is looked up again
    // instead of assumed.
    if (!paper || !navigation) return;
    if (auto* play = paper->scene().Find("PlayNight"))
        if (auto* button = play->GetComponent<engine::Button>()) navigation->Focus(button);
}

void MainMenuController::OnDestroy() {
    engine::AnalyticsClient::Flush();
}

void MainMenuController::ShowLocked(engine::Button* button, bool open) {
    if (!button) return;
    // OfferRetry reads this flag later to tell whether a night may be offered.
    button->interactable = open;
    if (auto* label = button->gameObject().Child("Label"))
        if (auto* text = label->GetComponent<engine::Text>()) text->color.a = open ? 1.0f : 0.55f;
    for (const char* child : {"Lock", "Hint"})
        if (auto* o = button->gameObject().Child(child)) o->SetActive(!open);
}

engine::GameObject* MainMenuController::openNewspaper() const {
    if (!NewspaperParrent) return nullptr;
    for (const auto& child : NewspaperParrent->children())
        if (!child->destroyed()) return child.get();
    return nullptr;
}

void MainMenuController::OpenNewspaper(int n) {
    if (!NewspaperParrent) return;
    for (const auto& child : NewspaperParrent->children()) engine::Destroy(*child);
    const std::string path = kNewspaperPath + std::to_string(n);
    auto prefab = engine::Resources::LoadPrefab(path);
    if (!prefab) {
        // The old paper is gone and the night stays what it was: the menu is still usable.
        engine::Log::Warning("No newspaper at '{}': the night stays {}", path, Parameters::CurrentNight);
        return;
    }
    NewspaperParrent->scene().Instantiate(*prefab, NewspaperParrent);
    // Set only after the paper has loaded, so a failed load cannot select a night the player has
    // no paper for.
    Parameters::CurrentNight = n;
}

void MainMenuController::OpenInformation() {
    engine::SceneManager::LoadScene("Information");
}

void MainMenuController::OpenCustomNightmare() {
    // Set before the scene is loaded, so the next screen finds it in place. OfferRetry knows the
    // Custom Nightmare by this same 9.
    Parameters::CurrentNight = 9;
    engine::SceneManager::LoadScene("CustomNightmareSettings");
}

void MainMenuController::OpenSettings() {
    engine::SceneManager::LoadScene("Settings");
}
