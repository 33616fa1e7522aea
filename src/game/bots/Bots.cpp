/*
 * Makes a bot from its name and holds the keeper, which reads the night's state straight from the
 * game and answers with pointer input. Unless it is winding, a call takes at most one step, picked
 * in a fixed order: Bert, the alarm, Garry, the music box, then the camera round. A step that
 * finds the panel in the wrong state only taps the toggle, so one goal may take several calls,
 * each judging the night anew.
 */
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
#include "game/bots/BotControls.h"
#include "game/bots/MiniGameBots.h"
#include "game/bots/PlayerBot.h"
#include "game/enemies/Bert.h"
#include "game/enemies/Garry.h"
#include "game/office/AlarmController.h"
#include "game/office/CameraContent.h"
#include "game/office/CamerasController.h"
#include "game/office/Closet.h"
#include "game/office/PollyMusicBox.h"

namespace {

using bots::NightControls;
using bots::PointOf;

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
            // The clock counts from the scene's load, so a wait kept from an earlier night could
            // stall this one.
            readyAt_ = 0;
            holding_ = false;
        }
        const double now = engine::Time::timeSinceLevelLoad();
        if (now < readyAt_) return;
        // Only a step that did something costs a reaction time; after false, Act is asked again on
        // the next call.
        if (Act()) readyAt_ = now + engine::Random::Range(0.25f, 0.6f);
    }

  private:
    bool PanelOpen() const { return controls_.PanelOpen(); }
    static bool BertAtADoor() { return bots::BertAtADoor(); }
    static bool GarryThreatens() { return Garry::Position() == "OfficeRight" || Garry::Position() == "3-A"; }
    bool CallReady() const { return controls_.CallReady(); }
    float Gauge() const { return controls_.Gauge(); }

    // One step towards what matters most now; false when there was nothing to do.
    bool Act() {
        if (holding_) {
            // A wind goes on until the box is full, unless something more urgent comes up.
            const bool urgent = (BertAtADoor() != Closet::IsHiden()) ||
                                !AlarmController::AlarmCamera().empty() || (GarryThreatens() && CallReady());
            if (Gauge() < 0.99f && !urgent && PanelOpen() && controls_.wind->activeInHierarchy())
                return false;
            // The release is a step of its own, so what interrupted the wind is answered one
            // reaction time later, by the checks below.
            engine::Input::PointerUp();
            holding_ = false;
            return true;
        }
        // The two differ when Bert is at a door and the player is out, or when he has left and the
        // player still hides; the closet is tapped in both cases.
        if (BertAtADoor() != Closet::IsHiden()) return TapInOffice(controls_.closet);
        if (!AlarmController::AlarmCamera().empty()) {
            if (PointOf(controls_.alarmOff)) return Tap(controls_.alarmOff);
            return ShowCamera(AlarmController::AlarmCamera());
        }
        if (GarryThreatens() && CallReady()) return TapInOffice(controls_.call);
        // A wind starts below 0.5 but runs to 0.99: at 0.7 a held one goes on, while one cut short
        // there waits until the gauge drops under a half.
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
        // An unknown name gives names.size(), which the range check in the other overload turns
        // into false.
        return ShowCamera(std::size_t(at - names.begin()));
    }

    bool ShowCamera(std::size_t index) {
        if (!PanelOpen()) return Tap(controls_.toggle);
        if (index >= CameraNames().size() || CamerasController::CurrCamera() == CameraNames()[index])
            return false;
        return Tap(index < controls_.cameraButtons.size() ? controls_.cameraButtons[index] : nullptr);
    }

    // The office's own controls may lie under the camera panel: then close it first.
    bool TapInOffice(engine::GameObject* control) {
        if (PointOf(control)) return Tap(control);
        if (PanelOpen()) return Tap(controls_.toggle);
        // Act then returns false, so the tap is tried again on the next call and nothing less
        // urgent is done meanwhile.
        return false;
    }

    static bool Tap(engine::GameObject* control) { return bots::Tap(control); }

    NightControls controls_;
    double readyAt_ = 0;
    double nextLookAt_ = 0;
    int nextCamera_ = -1;
    bool holding_ = false;
};

}  // namespace

const std::vector<std::string>& BotNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all{"idle", "keeper", "player"};
        for (const auto& name : MiniGameBotNames()) all.push_back(name);
        return all;
    }();
    return names;
}

std::function<void()> MakeBot(const std::string& name) {
    // A callable that does nothing, so that it still differs from the empty function an unknown
    // name gives.
    if (name == "idle") return [] {};
    if (name == "keeper") return Keeper{};
    if (name == "player") return MakePlayerBot();
    return MakeMiniGameBot(name);
}
