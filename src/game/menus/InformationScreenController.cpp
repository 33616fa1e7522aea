/*
 * Pages through two tabs, with the selected tab and a page index as the whole state. Each control
 * changes one or both of these and then calls UpdateUI, which redraws the page from them. A change
 * of locale calls it too, so the open page is redrawn without losing its place.
 */
#include "game/menus/InformationScreenController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuNavigation.h"
#include "game/profile/Parameters.h"

void InformationScreenController::Awake() {
    const std::size_t n = animatronicSprites.size();
    // The three lists are read side by side by one index. Longer names or descriptions do no harm,
    // as the pictures set the page count.
    if (animatronicsNames.size() < n || animatronicsDescriptionKeys.size() < n)
        engine::Log::Warning("The information screen has {} pictures but {} names and {} descriptions", n,
                             animatronicsNames.size(), animatronicsDescriptionKeys.size());
    localeSub_ = engine::Localization::localeChanged.Subscribe([this] { UpdateUI(); });
    for (std::size_t i = 0; i < tabs.size(); ++i) tabs[i]->Bind([this, i] { ShowTab(int(i)); });
    if (PrevButton) PrevButton->Bind([this] { OnPrevPressed(); });
    if (NextButton) NextButton->Bind([this] { OnNextPressed(); });
    if (BackButton) BackButton->Bind([this] { OnBackPressed(); });
    if (navigation) navigation->onBack = [this] { OnBackPressed(); };
    UpdateUI();
}

void InformationScreenController::OnDestroy() {
    // Drops the subscription, whose callback holds this component and must not outlive it.
    localeSub_ = {};
}

int InformationScreenController::MaxElements() const {
    switch (SelectedState) {
        case State::Enemise:
            return int(animatronicSprites.size());
        case State::Calls:
            // With no night won there is 1 page, with 2 won there are 3, and with 7 won the 8 are
            // cut to 4.
            return std::min(Parameters::MaxCompletedNight() + 1, kMaxCallPages);
    }
    // Reached only when SelectedState is neither named value, which SelectState allows because it
    // casts its number unchecked.
    return kMaxCallPages;
}

void InformationScreenController::ShowTab(int tab) {
    SelectState(tab);
    // Only x moves, so the marker keeps its height. The range test matters because SelectState
    // accepts a number that has no button.
    if (TabMarker && tab >= 0 && tab < int(tabs.size()))
        TabMarker->anchoredPosition.x =
            tabs[std::size_t(tab)]->GetComponent<engine::RectTransform>()->anchoredPosition.x;
}

void InformationScreenController::SelectState(int state) {
    SelectedState = static_cast<State>(state);
    // The tabs differ in length, so a page kept from the last tab could lie past the end of this
    // one.
    index = 0;
    UpdateUI();
}

void InformationScreenController::OnPrevPressed() {
    index = index - 1;
    // Before the first page comes the last: with 4 pages, -1 becomes 3. With no pictures it stays
    // -1, which UpdateUI has to catch.
    if (index < 0) index = MaxElements() - 1;
    UpdateUI();
}

void InformationScreenController::OnNextPressed() {
    index = index + 1;
    if (index >= MaxElements()) index = 0;
    UpdateUI();
}

void InformationScreenController::OnBackPressed() {
    engine::SceneManager::LoadScene("MainMenu");
}

void InformationScreenController::UpdateUI() {
    if (SelectedState == State::Calls) {
        // Pages count from 0 and nights from 1, so page 1 gives "2", both as the title's argument
        // and as the key in the "calls" table.
        const std::string night = std::to_string(index + 1);
        // The title in the player's language too: "Night 2", "Nacht 2", ...
        if (TitleText) TitleText->SetText(engine::Localization::GetString("General", "night", night));
        if (DescriptionText) DescriptionText->SetText(engine::Localization::GetString("calls", night));
        if (animaronicImage) animaronicImage->gameObject().SetActive(false);
    } else if (SelectedState == State::Enemise) {
        // An empty tab, or arrays shorter than the pictures (a fault of the scene), shows nothing.
        const auto i = std::size_t(index);
        if (index < 0 || i >= animatronicSprites.size() || i >= animatronicsNames.size() ||
            i >= animatronicsDescriptionKeys.size())
            return;
        if (TitleText) TitleText->SetText(animatronicsNames[i]);
        if (DescriptionText)
            DescriptionText->SetText(engine::Localization::GetString("info", animatronicsDescriptionKeys[i]));
        if (animaronicImage) {
            // The calls tab hides the picture, so coming back has to show it again.
            animaronicImage->gameObject().SetActive(true);
            animaronicImage->sprite = animatronicSprites[i];
            // A picture that is not drawn yet leaves its frame empty rather than a flat block.
            animaronicImage->color.a = animatronicSprites[i] ? 1.0f : 0.0f;
        }
    }
}
