#include "game/menus/MenuNavigation.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Navigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystems.h"

namespace {
constexpr float kFrameWidth = 6;
constexpr float kFrameMargin = 6;
constexpr std::size_t kRemembered = 16;
const std::array<const char*, 4> kBars{"FocusTop", "FocusBottom", "FocusLeft", "FocusRight"};

engine::Rect RectOf(const engine::Selectable& s) {
    auto* rt = s.GetComponent<engine::RectTransform>();
    return rt ? rt->WorldRect() : engine::Rect{};
}
}  // namespace

void MenuNavigation::Awake() {
    auto& scene = gameObject().scene();
    frame_ = &scene.Create("FocusFrame", &gameObject());
    frame_->AddComponent<engine::RectTransform>().Stretch();
    for (const char* name : kBars) {
        auto& bar = scene.Create(name, frame_);
        auto& rt = bar.AddComponent<engine::RectTransform>();
        rt.SetAnchor({0, 0});
        rt.pivot = {0, 0};
        auto& image = bar.AddComponent<engine::Image>();
        image.color = {0.93f, 0.9f, 0.82f, 1};
        image.raycastTarget = false;
    }
    frame_->SetActive(false);
}

namespace {
// The scene's controls in tree order, past destroyed objects and what they hold.
void CollectControls(const engine::GameObject& o, std::vector<engine::Selectable*>& out) {
    for (const auto& child : o.children()) {
        if (child->destroyed()) continue;
        if (auto* control = child->GetComponent<engine::Selectable>()) out.push_back(control);
        CollectControls(*child, out);
    }
}
}  // namespace

// Gathered every frame (a screen's controls come and go), into the same list each time.
const std::vector<engine::Selectable*>& MenuNavigation::Controls() const {
    controls_.clear();
    CollectControls(gameObject().scene().root(), controls_);
    return controls_;
}

bool MenuNavigation::Usable(const engine::Selectable* control) const {
    return Usable(control, Controls());
}

// The scene frees what it destroyed, so a remembered control is looked up among the scene's before
// it is touched.
bool MenuNavigation::Usable(const engine::Selectable* control,
                            const std::vector<engine::Selectable*>& all) const {
    if (!control || std::find(all.begin(), all.end(), control) == all.end()) return false;
    if (control->destroyed() || !control->interactable || !control->isActiveAndEnabled()) return false;
    // On the canvas (not in a drawer slid away) and not covered by anything.
    const engine::Vec2 c = RectOf(*control).Center();
    const bool onCanvas = c.x >= 0 && c.x <= 1920 && c.y >= 0 && c.y <= 1080;
    return onCanvas && engine::ui::IsPointerTarget(control->gameObject());
}

void MenuNavigation::Focus(engine::Selectable* control) {
    focused_ = control;
    returning_ = false;
    arriving_ = control != nullptr;
    if (frame_) frame_->SetActive(control != nullptr);
    PlaceFrame();
}

void MenuNavigation::Remember(engine::Selectable* pressed) {
    if (!pressed) return;
    std::erase(pressed_, pressed);
    pressed_.push_back(pressed);
    if (pressed_.size() > kRemembered) pressed_.erase(pressed_.begin());
}

// A focused control that went or was covered gives the focus back to the latest pressed control
// that can be reached again, at once or once the panel over it has gone.
void MenuNavigation::KeepFocus() {
    const auto& all = Controls();
    // A control the screen focused on its way in keeps the focus until it is there.
    const bool alive = std::find(all.begin(), all.end(), focused_) != all.end();
    if (focused_ && !Usable(focused_, all) && !(arriving_ && alive)) Lose();
    std::erase_if(pressed_, [&all](engine::Selectable* s) {
        return std::find(all.begin(), all.end(), s) == all.end();
    });
    if (focused_ || !returning_) return;
    for (auto it = pressed_.rbegin(); it != pressed_.rend(); ++it)
        if (Usable(*it, all)) {
            focused_ = *it;
            returning_ = false;
            if (frame_ && frameWanted_) frame_->SetActive(true);
            return;
        }
}

void MenuNavigation::Lose() {
    focused_ = nullptr;
    returning_ = true;
    frameWanted_ = frame_ && frame_->activeSelf();
    if (frame_) frame_->SetActive(false);
}

void MenuNavigation::Update() {
    if (engine::Input::pointerPressedThisFrame()) {
        if (frame_) frame_->SetActive(false);
        arriving_ = false;
        if (auto* o = engine::ui::PressedThisFrame()) Remember(o->GetComponent<engine::Selectable>());
    }
    KeepFocus();
    if (!listening) return;
    using engine::Input;
    if (Input::GetKeyDown("Escape")) {
        if (onBack) onBack();
        return;
    }
    if (Input::GetKeyDown("Return") || Input::GetKeyDown("Space")) Press();
    if (destroyed() || gameObject().destroyed()) return;
    if (Input::GetKeyDown("Up")) Move(0, -1);
    if (Input::GetKeyDown("Down")) Move(0, 1);
    if (Input::GetKeyDown("Left")) Move(-1, 0);
    if (Input::GetKeyDown("Right")) Move(1, 0);
    PlaceFrame();  // the control may be sliding
}

void MenuNavigation::Move(float dx, float dy) {
    const auto& all = Controls();
    if (!Usable(focused_, all)) focused_ = nullptr;
    returning_ = false;
    std::vector<engine::Selectable*> usable;
    std::vector<engine::Rect> rects;
    for (auto* s : all)
        if (Usable(s, all)) {
            usable.push_back(s);
            rects.push_back(RectOf(*s));
        }
    if (!focused_ || !frame_ || !frame_->activeSelf()) {
        // The first press shows the frame, and moves nothing: on the control pressed last, else on
        // the one focused before the pointer hid the frame, else on the top left (in reading order).
        engine::Selectable* before = focused_;
        focused_ = nullptr;
        for (auto it = pressed_.rbegin(); it != pressed_.rend() && !focused_; ++it)
            if (Usable(*it, all)) focused_ = *it;
        if (!focused_) focused_ = before;
        float best = 0;
        for (std::size_t i = 0; i < usable.size(); ++i) {
            const float score = rects[i].Center().y * 4 + rects[i].Center().x;
            if (!focused_ && (i == 0 || score < best)) best = score;
        }
        for (std::size_t i = 0; i < usable.size() && !focused_; ++i)
            if (rects[i].Center().y * 4 + rects[i].Center().x == best) focused_ = usable[i];
    } else if (auto* slider = dynamic_cast<engine::Slider*>(focused_); slider && dx != 0) {
        const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 20.0f;
        slider->SetValue(slider->value() + dx * step);
    } else if (const int next = engine::ui::NextInDirection(RectOf(*focused_), rects, {dx, dy}); next >= 0) {
        focused_ = usable[std::size_t(next)];
    }
    if (focused_ && frame_) frame_->SetActive(true);
}

void MenuNavigation::Press() {
    if (!Usable(focused_)) return;
    if (frame_) frame_->SetActive(true);
    Remember(focused_);
    engine::PointerEventData data;
    data.pointerPress = &focused_->gameObject();
    focused_->PointerClick(data);
}

void MenuNavigation::PlaceFrame() {
    if (arriving_) {
        const auto& all = Controls();
        if (focused_ && std::find(all.begin(), all.end(), focused_) != all.end() && !Usable(focused_, all)) {
            if (frame_) frame_->SetActive(false);
            return;
        }
        arriving_ = false;
        if (frame_) frame_->SetActive(focused_ != nullptr);
    }
    if (!frame_ || !frame_->activeSelf()) return;
    if (!Usable(focused_)) {
        Lose();
        return;
    }
    engine::Rect r = RectOf(*focused_);
    r = {r.x - kFrameMargin, r.y - kFrameMargin, r.width + 2 * kFrameMargin, r.height + 2 * kFrameMargin};
    const std::array<engine::Rect, 4> bars{{
        {r.x, r.y - kFrameWidth, r.width, kFrameWidth},
        {r.x, r.yMax(), r.width, kFrameWidth},
        {r.x - kFrameWidth, r.y - kFrameWidth, kFrameWidth, r.height + 2 * kFrameWidth},
        {r.xMax(), r.y - kFrameWidth, kFrameWidth, r.height + 2 * kFrameWidth},
    }};
    for (std::size_t i = 0; i < bars.size(); ++i) {
        auto* bar = frame_->Child(kBars[i]);
        auto* brt = bar ? bar->GetComponent<engine::RectTransform>() : nullptr;
        if (!brt) continue;
        brt->anchoredPosition = bars[i].min();
        brt->sizeDelta = {bars[i].width, bars[i].height};
    }
}
