#pragma once
// Fixture for the UI, tween, contact and sprite tests: the engine fixture plus the UI systems, and
// small builders for controls on the canvas.
#include "engine/core/core_fixture.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystems.h"

namespace uitest {

class UiTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetUi();
        engine::ui::InstallUiSystems();
        engine::Tween::InstallSystem();
        engine::Contacts::InstallSystem();
    }
    void TearDown() override {
        EngineTest::TearDown();
        ResetUi();
    }
    static void ResetUi() {
        engine::Input::Reset();
        engine::Tween::Reset();
        engine::Contacts::Reset();
    }

    // An object with a RectTransform at a canvas rect (anchored at the parent's top-left corner).
    static engine::GameObject& Box(engine::Scene& s, const std::string& name, engine::Rect r,
                                   engine::GameObject* parent = nullptr) {
        engine::GameObject& o = s.Create(name, parent);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.SetAnchor({0, 0});
        rt.pivot = {0, 0};
        rt.anchoredPosition = {r.x, r.y};
        rt.sizeDelta = {r.width, r.height};
        return o;
    }
    static engine::GameObject& ImageBox(engine::Scene& s, const std::string& name, engine::Rect r,
                                        engine::GameObject* parent = nullptr) {
        engine::GameObject& o = Box(s, name, r, parent);
        o.AddComponent<engine::Image>();
        return o;
    }
    // A tap at a canvas point, applied by the next frame.
    static void Tap(engine::Vec2 p) {
        engine::Input::PointerMove(p);
        engine::Input::PointerDown();
        engine::Input::PointerUp();
        Frames(1);
    }
};

}  // namespace uitest
