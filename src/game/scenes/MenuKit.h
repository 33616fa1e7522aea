#pragma once
// The shapes the menu screens share, on top of SceneKit: texts from the string tables, toggles with a
// check mark, sliders with a knob, and the lock of a control that is not open yet.
//
//   using namespace menukit;
//   Text(scene, "Title", nullptr, {"General", "information"}, {960, 80}, {900, 90}, 64);
//   auto& b = TextButton(scene, "Back", nullptr, {"General", "back"}, {160, 1000}, {260, 100}, [] { ... });
//   auto& t = CheckBox(scene, "Subtitles", nullptr, {"Menu", "subtitles"}, {700, 300}, {560, 90});
//   auto& s = Bar(scene, "MusicVolume", nullptr, {1100, 400}, {520, 60}, 0, 1, false);
//   Lock(scene, b, {"Menu", "locked_night", {"2"}});   // a padlock and the hint, shown while locked
//
// Every text on these screens is an entry of a table, shown in the selected language and shown again
// when the language changes. Controls are at least 80 units tall, big enough for a finger on a phone.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/scenes/SceneKit.h"

namespace menukit {

struct Entry {
    std::string table;
    std::string key;
    std::vector<std::string> args = {};
};

// The canvas's colours for the menus: paper-grey text, dark panels, the warm accent kept for danger.
engine::Color Ink();
engine::Color PanelColor();

// A screen of its own behind the menu: the title art, dimmed, with the screen's title at the top.
void Backdrop(engine::Scene& scene, const Entry& title);

engine::Text& Text(engine::Scene& scene, std::string name, engine::GameObject* parent, const Entry& entry,
                   engine::Vec2 at, engine::Vec2 size, float fontSize,
                   engine::TextAlignment alignment = engine::TextAlignment::Center);
engine::Button& TextButton(engine::Scene& scene, std::string name, engine::GameObject* parent,
                           const Entry& entry, engine::Vec2 at, engine::Vec2 size,
                           std::function<void()> onClick = {});
// A box that shows a check mark while on, with its label to the right.
engine::Toggle& CheckBox(engine::Scene& scene, std::string name, engine::GameObject* parent,
                         const Entry& entry, engine::Vec2 at, engine::Vec2 size,
                         engine::ToggleGroup* group = nullptr);
// A horizontal slider: a groove, a fill and a knob.
engine::Slider& Bar(engine::Scene& scene, std::string name, engine::GameObject* parent, engine::Vec2 at,
                    engine::Vec2 size, float min, float max, bool wholeNumbers);
// "Quit", where the program may quit (a desktop); nothing elsewhere.
void QuitButton(engine::Scene& scene, engine::Vec2 at, engine::Vec2 size);
// Children "Lock" (a padlock at the control's right end) and "Hint" (what opens it, under the label);
// MainMenuController shows them while the control is locked.
void Lock(engine::Scene& scene, engine::Selectable& control, const Entry& hint);

// The menu screens' sound (MainMenuAnimation): the bed and the clips over it, carried on from the
// screen before; and a click for every control.
void MenuSound(engine::Scene& scene);

}  // namespace menukit
