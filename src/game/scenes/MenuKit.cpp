/*
 * Builds the parts the menu scenes share out of SceneKit's panels, labels, buttons and pictures. A
 * table entry takes two routes at once: Now turns it into the string a label starts with, and the
 * same table, key and arguments go to a LocalizedText on that label for later language changes.
 * The composite controls put their behaviour on the outermost object and turn raycastTarget off on
 * the decorative images inside, so a press reaches the control and not its decoration.
 */
#include "game/scenes/MenuKit.h"

#include <algorithm>
#include <span>

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/localization/Localization.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "game/menus/MainMenuAnimation.h"
#include "game/presentation/ButtonClicks.h"

namespace menukit {

using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using namespace scenekit;

namespace {
// The entry as it reads now, so a label starts with its text and its first showing traces nothing.
std::string Now(const Entry& entry) {
    const std::string raw = engine::Localization::GetString(entry.table, entry.key);
    // Without arguments the text skips FormatText, so braces in such an entry stay as written. The
    // night buttons pass one argument, for example "3", which is formatted in.
    return entry.args.empty() ? raw : engine::FormatText(raw, std::span<const std::string>(entry.args));
}
}  // namespace

engine::Color Ink() {
    return {0.88f, 0.86f, 0.8f, 1};
}
// Opaque: nothing behind a panel shows through its text.
engine::Color PanelColor() {
    return Shade(0.07f);
}

// A plain dark ground and the screen's name; the menu's title art stays on the menu, where it reads whole.
void Backdrop(Scene& scene, const Entry& title) {
    // Positions are centres, so {960, 540} with this size covers the whole canvas. Call Backdrop
    // before building the rest of a screen, as later objects lie over earlier ones.
    Panel(scene, "Background", nullptr, {960, 540}, {1920, 1080}, Shade(0.04f));
    Text(scene, "ScreenTitle", nullptr, title, {960, 75}, {1400, 90}, 60).font = "Bold";
}

engine::Text& Text(Scene& scene, std::string name, GameObject* parent, const Entry& entry, Vec2 at, Vec2 size,
                   float fontSize, engine::TextAlignment alignment) {
    auto& label = Label(scene, std::move(name), parent, Now(entry), at, size, fontSize, alignment);
    label.color = Ink();
    label.gameObject().AddComponent<engine::LocalizedText>(entry.table, entry.key, entry.args);
    return label;
}

engine::Button& TextButton(Scene& scene, std::string name, GameObject* parent, const Entry& entry, Vec2 at,
                           Vec2 size, std::function<void()> onClick) {
    auto& button = Button(scene, std::move(name), parent, Now(entry), at, size, std::move(onClick));
    auto& label = LabelOf(button);
    label.gameObject().AddComponent<engine::LocalizedText>(entry.table, entry.key, entry.args);
    // The label scales with the button up to a cap: a height of 80 gives 33.6, while 116 would
    // give 48.7 and is held at 38.
    label.fontSize = std::min(38.0f, size.y * 0.42f);
    return button;
}

void QuitButton(Scene& scene, Vec2 at, Vec2 size) {
    // Where quitting is impossible no object is made at all, so a scene must arrange its other
    // buttons by the same canQuit test, as the main menu does.
    if (!engine::Application::canQuit()) return;
    TextButton(scene, "Quit", nullptr, {"Menu", "quit"}, at, size, [] { engine::Application::Quit(); });
}

engine::Toggle& CheckBox(Scene& scene, std::string name, GameObject* parent, const Entry& entry, Vec2 at,
                         Vec2 size, engine::ToggleGroup* group) {
    // The whole row takes the press; the box and the label sit inside it.
    GameObject& row = Panel(scene, std::move(name), parent, at, size, Shade(0.16f));
    auto& toggle = row.AddComponent<engine::Toggle>();
    // A null group leaves the toggle independent; the difficulty rows share one group.
    toggle.group = group;
    // Keeps 10 units free above and below the box until the cap: a 78-tall row gets 58, a 90-tall
    // one 64. The row must be taller than 20.
    const float box = std::min(size.y - 20, 64.0f);
    auto& frame = Panel(scene, "Box", &row, {14 + box / 2, size.y / 2}, {box, box}, Shade(0.05f));
    frame.GetComponent<engine::Image>()->raycastTarget = false;
    auto& mark = Picture(scene, "Check", &frame, "Images/Menu/check", {box / 2, box / 2}, {box, box});
    auto* markImage = mark.GetComponent<engine::Image>();
    markImage->raycastTarget = false;
    toggle.graphic = markImage;
    // In a 520 by 78 row the box ends at x 72; the label is centred at 303 and 422 wide, so it
    // runs from 92 to 514.
    auto& label =
        Text(scene, "Label", &row, entry, {(28 + box + size.x) / 2, size.y / 2}, {size.x - box - 40, size.y},
             std::min(36.0f, size.y * 0.42f), engine::TextAlignment::Left);
    (void)label;
    return toggle;
}

engine::Slider& Bar(Scene& scene, std::string name, GameObject* parent, Vec2 at, Vec2 size, float min,
                    float max, bool wholeNumbers) {
    GameObject& groove = Panel(scene, std::move(name), parent, at, size, Shade(0.12f));
    auto& slider = groove.AddComponent<engine::Slider>();
    slider.minValue = min;
    slider.maxValue = max;
    slider.wholeNumbers = wholeNumbers;
    GameObject& fill = scene.Create("Fill", &groove);
    auto& fillRect = fill.AddComponent<engine::RectTransform>();
    // With a zero sizeDelta the fill takes exactly the middle 40% of the groove's height, 24 units
    // of 60.
    fillRect.anchorMin = {0, 0.3f};
    fillRect.anchorMax = {1, 0.7f};
    fillRect.sizeDelta = {};
    auto& fillImage = fill.AddComponent<engine::Image>();
    fillImage.color = Shade(0.62f);
    fillImage.raycastTarget = false;
    GameObject& knob = scene.Create("Knob", &groove);
    auto& knobRect = knob.AddComponent<engine::RectTransform>();
    knobRect.anchorMin = {0, 0};
    knobRect.anchorMax = {0, 1};
    // Both x anchors are equal, so 28 is the knob's width, but the y anchors stretch, so 8 is
    // added to the groove's height: 68 on a groove of 60.
    knobRect.sizeDelta = {28, 8};
    auto& knobImage = knob.AddComponent<engine::Image>();
    knobImage.color = Ink();
    knobImage.raycastTarget = false;
    slider.fillRect = &fillRect;
    slider.handleRect = &knobRect;
    return slider;
}

void Lock(Scene& scene, engine::Selectable& control, const Entry& hint) {
    GameObject& o = control.gameObject();
    // The control needs a RectTransform with unstretched anchors, since sizeDelta is read as its
    // real size. A 204 by 116 button puts the padlock's centre at {178, 26} and the hint's at
    // {102, 99}.
    const Vec2 size = o.GetComponent<engine::RectTransform>()->sizeDelta;
    auto& lock = Picture(scene, "Lock", &o, "Images/Menu/lock", {size.x - 26, 26}, {40, 40});
    lock.GetComponent<engine::Image>()->raycastTarget = false;
    auto& text = Text(scene, "Hint", &o, hint, {size.x / 2, size.y - 17}, {size.x - 12, 30}, 22);
    text.color = Shade(0.75f);
    // Both start hidden, so a control looks open until something activates them.
    lock.SetActive(false);
    text.gameObject().SetActive(false);
}

void MenuSound(Scene& scene) {
    auto& sound = scene.Create("MenuSound");
    auto& source = sound.AddComponent<engine::AudioSource>();
    source.channel = engine::AudioChannel::Music;
    // The bed has its own source, so it can sound while the clips play over it.
    auto& bed = scene.Create("MenuBed", &sound).AddComponent<engine::AudioSource>();
    bed.channel = engine::AudioChannel::Music;
    auto& loop = sound.AddComponent<MainMenuAnimation>();
    loop.Bed = &bed;
    loop.BedClip = engine::Resources::LoadAudio("Audio/menu/bed");
    for (const char* clip : {"Audio/menu/wind", "Audio/menu/creak", "Audio/menu/drone"})
        loop.Clips.push_back(engine::Resources::LoadAudio(clip));

    auto& clicks = scene.Create("Clicks");
    // This source keeps the default channel, unlike the two above, which are set to Music.
    clicks.AddComponent<engine::AudioSource>();
    clicks.AddComponent<ButtonClicks>().click = engine::Resources::LoadAudio("Audio/click");
}

}  // namespace menukit
