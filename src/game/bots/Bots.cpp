#include "game/bots/Bots.h"

#include <algorithm>

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiSystems.h"
#include "game/bots/MiniGameBots.h"
#include "game/enemies/Bert.h"
#include "game/enemies/Garry.h"
#include "game/office/AlarmController.h"
#include "game/office/CameraContent.h"
#include "game/office/CamerasController.h"
#include "game/office/Closet.h"
#include "game/office/PollyMusicBox.h"

namespace {

// What the bot reaches of the night scene, found once per scene.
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
};

// Where a tap reaches the control; none when it is hidden or something else lies over it.
std::optional<engine::Vec2> PointOf(const engine::GameObject* control) {
    if (!control || !engine::ui::IsPointerTarget(*control)) return std::nullopt;
    return engine::ui::ScreenPointOf(*control);
}

// A player who keeps the night at bay: watches the cameras, answers the alarm, winds the music box,
// calls Garry back and hides from Bert. It acts through the controls, one action per reaction time.
class Keeper {
  public:
    void operator()() {
        engine::Scene* scene = engine::SceneManager::Current();
        if (!scene || scene->name() != "Game") {
            controls_.scene = nullptr;
            holding_ = false;
            return;
        }
        if (controls_.scene != scene) {
            controls_.Find(*scene);
            readyAt_ = 0;
            holding_ = false;
        }
        const double now = engine::Time::timeSinceLevelLoad();
        if (now < readyAt_) return;
        if (Act()) readyAt_ = now + engine::Random::Range(0.25f, 0.6f);
    }

  private:
    bool PanelOpen() const {
        return controls_.cameras && controls_.cameras->gameObject().activeInHierarchy();
    }
    static bool BertAtADoor() {
        return Bert::Position() == "OfficeLeft" || Bert::Position() == "OfficeRight";
    }
    static bool GarryThreatens() { return Garry::Position() == "OfficeRight" || Garry::Position() == "3-A"; }
    bool CallReady() const {
        if (!controls_.call || !controls_.call->activeInHierarchy()) return false;
        auto* button = controls_.call->GetComponent<engine::Button>();
        return !button || button->interactable;
    }
    float Gauge() const { return controls_.musicBox ? controls_.musicBox->remaining() : 1.0f; }

    // One step towards what matters most now; false when there was nothing to do.
    bool Act() {
        if (holding_) {
            // A wind goes on until the box is full, unless something more urgent comes up.
            const bool urgent = (BertAtADoor() != Closet::IsHiden()) ||
                                !AlarmController::AlarmCamera().empty() || (GarryThreatens() && CallReady());
            if (Gauge() < 0.99f && !urgent && PanelOpen() && controls_.wind->activeInHierarchy())
                return false;
            engine::Input::PointerUp();
            holding_ = false;
            return true;
        }
        if (BertAtADoor() != Closet::IsHiden()) return TapInOffice(controls_.closet);
        if (!AlarmController::AlarmCamera().empty()) {
            if (PointOf(controls_.alarmOff)) return Tap(controls_.alarmOff);
            return ShowCamera(AlarmController::AlarmCamera());
        }
        if (GarryThreatens() && CallReady()) return TapInOffice(controls_.call);
        if (Gauge() < 0.5f) {
            if (auto point = PointOf(controls_.wind)) {
                engine::Input::PointerMove(*point);
                engine::Input::PointerDown();
                holding_ = true;
                return true;
            }
            return ShowCamera(std::string_view("1-B"));
        }
        return Watch();
    }

    // Checks the cameras in turn, lingering a little on each.
    bool Watch() {
        const double now = engine::Time::timeSinceLevelLoad();
        if (now < nextLookAt_) return false;
        const auto& cameras = CameraNames();
        nextLookAt_ = now + engine::Random::Range(1.0f, 3.0f);
        nextCamera_ = (nextCamera_ + 1) % int(cameras.size());
        return ShowCamera(std::size_t(nextCamera_));
    }

    bool ShowCamera(std::string_view camera) {
        const auto& names = CameraNames();
        const auto at = std::find(names.begin(), names.end(), camera);
        return ShowCamera(std::size_t(at - names.begin()));
    }

    bool ShowCamera(std::size_t index) {
        if (!PanelOpen()) return Tap(controls_.toggle);
        if (index >= CameraNames().size() || CamerasController::CurrCamera() == CameraNames()[index]) return false;
        return Tap(index < controls_.cameraButtons.size() ? controls_.cameraButtons[index] : nullptr);
    }

    // The office's own controls may lie under the camera panel: then close it first.
    bool TapInOffice(engine::GameObject* control) {
        if (PointOf(control)) return Tap(control);
        if (PanelOpen()) return Tap(controls_.toggle);
        return false;
    }

    static bool Tap(engine::GameObject* control) {
        const auto point = PointOf(control);
        if (!point) return false;
        engine::Input::PointerMove(*point);
        engine::Input::PointerDown();
        engine::Input::PointerUp();
        return true;
    }

    NightControls controls_;
    double readyAt_ = 0;
    double nextLookAt_ = 0;
    int nextCamera_ = -1;
    bool holding_ = false;
};

}  // namespace

const std::vector<std::string>& BotNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all{"idle", "keeper"};
        for (const auto& name : MiniGameBotNames()) all.push_back(name);
        return all;
    }();
    return names;
}

std::function<void()> MakeBot(const std::string& name) {
    if (name == "idle") return [] {};
    if (name == "keeper") return Keeper{};
    return MakeMiniGameBot(name);
}
