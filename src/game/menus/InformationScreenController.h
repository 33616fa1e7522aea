#pragma once
// The information screen: a tab of enemy pages (picture, name, description) and a tab of the first
// nights' recorded calls (one page per night won so far plus one, at most four). Previous and next
// wrap around; every visit starts on the first enemy page.
//
//   info.SelectState(1);    // the calls tab, page 0
//   info.OnNextPressed();   // page 1, or back to 0 after the last
//
// It binds its controls when it wakes: a button per tab (the tab shown is underlined by the marker,
// which moves under its button), previous, next, back, and Escape.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/resources/Sprite.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class MenuNavigation;

class InformationScreenController : public engine::Component {
  public:
    enum class State { Enemise = 0, Calls = 1 };

    State SelectedState = State::Enemise;
    int index = 0;
    std::vector<engine::SpriteRef> animatronicSprites;
    std::vector<std::string> animatronicsNames;
    std::vector<std::string> animatronicsDescriptionKeys;
    engine::Image* animaronicImage = nullptr;
    engine::Text* TitleText = nullptr;
    engine::Text* DescriptionText = nullptr;
    std::vector<engine::Button*> tabs;  // element i shows tab i
    engine::RectTransform* TabMarker = nullptr;
    engine::Button* PrevButton = nullptr;
    engine::Button* NextButton = nullptr;
    engine::Button* BackButton = nullptr;
    MenuNavigation* navigation = nullptr;

    static constexpr int kMaxCallPages = 4;

    void SelectState(int state);
    // A tab's button: the tab, and the marker under that button.
    void ShowTab(int tab);
    void OnPrevPressed();
    void OnNextPressed();
    void OnBackPressed();

    int MaxElements() const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void UpdateUI();
    engine::Subscription localeSub_;
};
