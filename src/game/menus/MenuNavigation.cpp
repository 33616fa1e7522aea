#include "game/menus/MenuNavigation.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystems.h"

namespace {
constexpr float kFrameWidth = 6;
constexpr float kFrameMargin = 6;
const std::array<const char*, 4> kBars{"FocusTop", "FocusBottom", "FocusLeft", "FocusRight"};

engine::Vec2 CenterOf(const engine::Selectable& s) {
    auto* rt = s.GetComponent<engine::RectTransform>();
    return rt ? rt->Center() : engine::Vec2{};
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

bool MenuNavigation::Usable(const engine::Selectable* control) const {
    if (!control || control->destroyed() || !control->interactable || !control->isActiveAndEnabled()) return false;
    // On the canvas (not in a drawer slid away) and not covered by anything.
    const engine::Vec2 c = CenterOf(*control);
    const bool onCanvas = c.x >= 0 && c.x <= 1920 && c.y >= 0 && c.y <= 1080;
    return onCanvas && engine::ui::IsPointerTarget(control->gameObject());
}

void MenuNavigation::Focus(engine::Selectable* control) {
    focused_ = control;
    arriving_ = control != nullptr;
    if (frame_) frame_->SetActive(control != nullptr);
    PlaceFrame();
}

void MenuNavigation::Update() {
    if (engine::Input::pointerPressedThisFrame() && frame_) {
        frame_->SetActive(false);
        arriving_ = false;
    }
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
    PlaceFrame();  // the control may be sliding or may have gone
}

void MenuNavigation::Move(float dx, float dy) {
    if (!Usable(focused_)) focused_ = nullptr;
    if (auto* slider = dynamic_cast<engine::Slider*>(focused_); slider && dx != 0) {
        const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 20.0f;
        slider->SetValue(slider->value() + dx * step);
        return;
    }
    const auto all = gameObject().scene().FindAll([this](const engine::GameObject& o) {
        const auto* s = o.GetComponent<engine::Selectable>();
        return Usable(s);
    });
    engine::Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    const engine::Vec2 from = focused_ ? CenterOf(*focused_) : engine::Vec2{0, 0};
    for (auto* o : all) {
        auto* s = o->GetComponent<engine::Selectable>();
        if (s == focused_) continue;
        const engine::Vec2 to = CenterOf(*s);
        float score;
        if (!focused_) {
            score = to.y * 4 + to.x;  // reading order: the top left first
        } else {
            const float along = (to.x - from.x) * dx + (to.y - from.y) * dy;
            if (along <= 1) continue;
            const float across = std::abs((to.x - from.x) * dy) + std::abs((to.y - from.y) * dx);
            score = along + across * 2;  // straight ahead beats a little aside
        }
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best) focused_ = best;
    if (focused_ && frame_) frame_->SetActive(true);
}

void MenuNavigation::Press() {
    if (!Usable(focused_)) return;
    if (frame_) frame_->SetActive(true);
    engine::PointerEventData data;
    data.pointerPress = &focused_->gameObject();
    focused_->PointerClick(data);
}

void MenuNavigation::PlaceFrame() {
    if (arriving_) {
        if (focused_ && !focused_->destroyed() && !Usable(focused_)) {
            if (frame_) frame_->SetActive(false);
            return;
        }
        arriving_ = false;
        if (frame_) frame_->SetActive(focused_ != nullptr);
    }
    if (!frame_ || !frame_->activeSelf()) return;
    if (!Usable(focused_)) {
        focused_ = nullptr;
        frame_->SetActive(false);
        return;
    }
    auto* rt = focused_->GetComponent<engine::RectTransform>();
    if (!rt) return;
    engine::Rect r = rt->WorldRect();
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
