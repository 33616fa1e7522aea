#pragma once
// What the night bots share: the night scene's controls, found once per scene, and taps through them
// as a player's hand would make them.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiSystems.h"
#include "game/enemies/Bert.h"
#include "game/enemies/Garry.h"
#include "game/office/CameraContent.h"
#include "game/office/CamerasController.h"
#include "game/office/PollyMusicBox.h"

namespace bots {

struct NightControls {
    engine::Scene* scene = nullptr;
    CamerasController* cameras = nullptr;
    PollyMusicBox* musicBox = nullptr;
    engine::GameObject* toggle = nullptr;
    engine::GameObject* closet = nullptr;
    engine::GameObject* call = nullptr;
    engine::GameObject* alarmOff = nullptr;
    engine::GameObject* wind = nullptr;
    std::vector<engine::GameObject*> cameraButtons;  // in the order of CameraNames()

    engine::GameObject* Named(const std::string& name) const {
        auto all = scene->FindAll([&](const engine::GameObject& o) { return o.name == name; });
        return all.size() == 1 ? all.front() : nullptr;
    }
    template <class T>
    T* First() const {
        auto all = scene->FindAll([](const engine::GameObject& o) { return o.GetComponent<T>() != nullptr; });
        return all.empty() ? nullptr : all.front()->template GetComponent<T>();
    }
    void Find(engine::Scene& s) {
        *this = {};
        scene = &s;
        cameras = First<CamerasController>();
        musicBox = First<PollyMusicBox>();
        toggle = Named("CameraToggle");
        closet = Named("Closet");
        call = Named("CallGarryButton");
        alarmOff = Named("AlarmOffButton");
        wind = Named("PollyMusicBoxButton");
        for (const auto& name : CameraNames()) cameraButtons.push_back(Named(name));
    }
    // The map button of a camera; none for a name that is not a camera.
    engine::GameObject* CameraButton(std::string_view camera) const {
        const auto& names = CameraNames();
        const auto at = std::size_t(std::find(names.begin(), names.end(), camera) - names.begin());
        return at < cameraButtons.size() ? cameraButtons[at] : nullptr;
    }

    bool PanelOpen() const { return cameras && cameras->gameObject().activeInHierarchy(); }
    bool CallReady() const {
        if (!call || !call->activeInHierarchy()) return false;
        auto* button = call->GetComponent<engine::Button>();
        return !button || button->interactable;
    }
    float Gauge() const { return musicBox ? musicBox->remaining() : 1.0f; }
};

inline bool BertAtADoor() {
    return Bert::Position() == "OfficeLeft" || Bert::Position() == "OfficeRight";
}

// Where a tap reaches the control; none when it is hidden or something else lies over it.
inline std::optional<engine::Vec2> PointOf(const engine::GameObject* control) {
    if (!control || !engine::ui::IsPointerTarget(*control)) return std::nullopt;
    return engine::ui::ScreenPointOf(*control);
}

// A press and release in one frame; false when the control cannot be reached.
inline bool Tap(const engine::GameObject* control) {
    const auto point = PointOf(control);
    if (!point) return false;
    engine::Input::PointerMove(*point);
    engine::Input::PointerDown();
    engine::Input::PointerUp();
    return true;
}

}  // namespace bots
