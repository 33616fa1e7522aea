/*
 * Builds UI objects step by step: each maker creates the object, gives it its rect, adds what
 * draws it and hands back a reference for further changes. The richer shapes rest on the plainer
 * ones, so a change to a panel also changes the look of a button. Place and Cover reuse a rect the
 * object already has.
 */
#include "game/scenes/SceneKit.h"

#include "engine/resources/Resources.h"

namespace scenekit {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;

Color Shade(float lightness, float alpha) {
    // Blue is raised by a twentieth for a slightly cool grey: lightness 0.22 gives blue 0.231.
    return {lightness, lightness, lightness * 1.05f, alpha};
}
Color Danger(float alpha) {
    return {0.78f, 0.22f, 0.12f, alpha};
}

engine::RectTransform& Place(GameObject& object, Vec2 at, Vec2 size) {
    auto* rt = object.GetComponent<engine::RectTransform>();
    if (!rt) rt = &object.AddComponent<engine::RectTransform>();
    // Anchor at the parent's corner and pivot in the middle make `at` the centre: {960, 540} sized
    // {1920, 1080} spans 0 to 1920 across.
    rt->SetAnchor({0, 0});
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    return *rt;
}

engine::RectTransform& Cover(GameObject& object) {
    auto* rt = object.GetComponent<engine::RectTransform>();
    if (!rt) rt = &object.AddComponent<engine::RectTransform>();
    rt->Stretch();
    return *rt;
}

GameObject& Fill(Scene& scene, std::string name, GameObject* parent) {
    GameObject& o = scene.Create(std::move(name), parent);
    Cover(o);
    return o;
}

GameObject& Panel(Scene& scene, std::string name, GameObject* parent, Vec2 at, Vec2 size, Color color) {
    GameObject& o = scene.Create(std::move(name), parent);
    Place(o, at, size);
    o.AddComponent<engine::Image>().color = color;
    return o;
}

GameObject& Picture(Scene& scene, std::string name, GameObject* parent, std::string_view sprite, Vec2 at,
                    Vec2 size) {
    GameObject& o = scene.Create(std::move(name), parent);
    Place(o, at, size);
    auto& image = o.AddComponent<engine::Image>();
    image.sprite = engine::Resources::LoadSprite(sprite);
    // An Image without a sprite draws as a flat rectangle, as Panel uses it, so a missing picture
    // is made transparent.
    if (!image.sprite) image.color = Color::Clear();
    return o;
}

GameObject& Still(Scene& scene, std::string name, GameObject* parent, const Art& art) {
    GameObject& o = Picture(scene, std::move(name), parent, art.sprite, art.at, art.size);
    o.GetComponent<engine::Image>()->raycastTarget = false;
    return o;
}

engine::Text& Label(Scene& scene, std::string name, GameObject* parent, std::string text, Vec2 at, Vec2 size,
                    float fontSize, engine::TextAlignment alignment) {
    GameObject& o = scene.Create(std::move(name), parent);
    Place(o, at, size);
    auto& label = o.AddComponent<engine::Text>(std::move(text));
    label.fontSize = fontSize;
    label.alignment = alignment;
    return label;
}

engine::Button& Button(Scene& scene, std::string name, GameObject* parent, std::string label, Vec2 at,
                       Vec2 size, std::function<void()> onClick) {
    GameObject& o = Panel(scene, std::move(name), parent, at, size, Shade(0.22f));
    auto& button = o.AddComponent<engine::Button>();
    if (onClick) button.Bind(std::move(onClick));
    // The label's centre is measured from the button's own corner, hence half the size. Text is
    // half the height, at most 40: a height of 70 gives 35, 96 gives 40.
    auto& text = Label(scene, "Label", &o, std::move(label), {size.x / 2, size.y / 2}, size,
                       std::min(40.0f, size.y * 0.5f));
    text.color = Shade(0.9f);
    return button;
}

engine::Text& LabelOf(engine::Button& button) {
    // Takes only a button made by Button: the child and its text are used without a null test.
    return *button.gameObject().Child("Label")->GetComponent<engine::Text>();
}

void ShowsAndHides(engine::Button& button, GameObject& group) {
    // The group is held by reference, so it must live as long as the button can be clicked.
    button.Bind([&group] { group.SetActive(!group.activeSelf()); });
}

}  // namespace scenekit
