#include "game/bots/PlayerBot.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/bots/BotControls.h"
#include "game/office/AlarmController.h"
#include "game/office/CameraContent.h"
#include "game/office/Closet.h"

namespace {

constexpr float kReactMin = 0.4f, kReactMax = 1.0f;  // from a sight to the first tap
constexpr float kHandMin = 0.25f, kHandMax = 0.5f;   // between two taps of one action
constexpr float kMissAlarm = 1.0f / 20, kForgetBox = 1.0f / 6;
constexpr float kCamerasMin = 1.5f, kCamerasMax = 4.0f;  // one look at the cameras
constexpr float kDwellMin = 1.0f, kDwellMax = 2.5f;      // on one camera
constexpr float kOfficeMin = 0.8f, kOfficeMax = 1.5f;    // one glance at the office
constexpr float kWindBelow = 0.6f;

// What the player believes about one thing it can see now and then. A change it sees becomes its
// belief one reaction time later, even if the sight is gone by then (a glimpse is enough).
class Cue {
  public:
    // `seen`: what the thing looks like now, or none when the player is not looking at it.
    void Update(std::optional<bool> seen, double now) {
        if (seen) last_ = *seen;
        if (seen && *seen == belief_) {
            pending_ = false;
            return;
        }
        if (seen && !pending_) {
            pending_ = true;
            readyAt_ = now + engine::Random::Range(kReactMin, kReactMax);
        }
        if (pending_ && now >= readyAt_) {
            belief_ = last_;
            pending_ = false;
        }
    }
    bool belief() const { return belief_; }

  private:
    bool belief_ = false, last_ = false, pending_ = false;
    double readyAt_ = 0;
};

class Player {
  public:
    void operator()() {
        engine::Scene* scene = engine::SceneManager::Current();
        if (!scene || scene->name() != "Game") {
            c_.scene = nullptr;
            holding_ = false;
            return;
        }
        const double now = engine::Time::timeSinceLevelLoad();
        if (c_.scene != scene) Start(*scene, now);
        Perceive(now);
        if (now < handReadyAt_) return;
        if (Act(now)) handReadyAt_ = now + engine::Random::Range(kHandMin, kHandMax);
    }

  private:
    void Start(engine::Scene& scene, double now) {
        *this = Player{};
        c_.Find(scene);
        lookUntil_ = now + engine::Random::Range(kOfficeMin, kOfficeMax);
        ScheduleBoxCheck(now);
    }

    void ScheduleBoxCheck(double now) {
        nextBoxCheck_ = now + engine::Random::Range(15.0f, 35.0f);
        // A forgotten check waits for the next one.
        while (engine::Random::value() < kForgetBox) nextBoxCheck_ += engine::Random::Range(15.0f, 35.0f);
    }

    bool OnCamera(std::string_view camera) const {
        return c_.PanelOpen() && CamerasController::CurrCamera() == camera;
    }

    void Perceive(double now) {
        const bool office = !c_.PanelOpen();
        const bool hidden = Closet::IsHiden();
        bert_.Update(office || hidden ? std::optional<bool>(bots::BertAtADoor()) : std::nullopt, now);
        garryRight_.Update(office ? std::optional<bool>(Garry::Position() == "OfficeRight") : std::nullopt,
                           now);
        garry3A_.Update(OnCamera("3-A") ? std::optional<bool>(Garry::Position() == "3-A") : std::nullopt,
                        now);
        gauge_.Update(OnCamera("1-B") ? std::optional<bool>(c_.Gauge() < kWindBelow) : std::nullopt, now);
        // Each new ring is heard, or missed as a whole.
        const std::string& ring = AlarmController::AlarmCamera();
        if (ring != ringing_) {
            ringing_ = ring;
            missed_ = !ring.empty() && engine::Random::value() < kMissAlarm;
            search_.clear();
        }
        alarm_.Update(!ring.empty() && !missed_, now);
    }

    bool GarryThreatens() const { return garryRight_.belief() || garry3A_.belief(); }
    bool Urgent() const {
        return bert_.belief() != Closet::IsHiden() || alarm_.belief() || (GarryThreatens() && c_.CallReady());
    }

    bool Act(double now) {
        if (holding_) {
            if (c_.Gauge() < 0.99f && !Urgent() && OnCamera("1-B") && c_.wind->activeInHierarchy())
                return false;
            engine::Input::PointerUp();
            holding_ = false;
            // A wind cut short by something urgent is taken up again soon after.
            if (c_.Gauge() < 0.9f)
                nextBoxCheck_ = now + engine::Random::Range(2.0f, 5.0f);
            else
                ScheduleBoxCheck(now);
            return true;
        }
        if (bert_.belief() != Closet::IsHiden()) return TapInOffice(c_.closet);
        if (Closet::IsHiden()) return false;  // waits in the closet, watching the door
        if (alarm_.belief() && !ringing_.empty()) return FindAlarm();
        if (GarryThreatens() && c_.CallReady()) return TapInOffice(c_.call);
        if (now >= nextBoxCheck_) return CheckBox(now);
        return Look(now);
    }

    // Camera by camera, in an order of its own, until the ringing one is on screen.
    bool FindAlarm() {
        if (bots::PointOf(c_.alarmOff)) return bots::Tap(c_.alarmOff);
        if (!c_.PanelOpen()) return bots::Tap(c_.toggle);
        if (search_.empty()) {
            search_ = CameraNames();
            for (std::size_t i = search_.size(); i > 1; --i)
                std::swap(search_[i - 1], search_[std::size_t(engine::Random::Range(0, int(i)))]);
        }
        while (!search_.empty() && search_.back() == CamerasController::CurrCamera()) search_.pop_back();
        if (search_.empty()) return false;
        const std::string next = search_.back();
        search_.pop_back();
        return bots::Tap(c_.CameraButton(next));
    }

    bool CheckBox(double now) {
        if (!OnCamera("1-B")) return ShowCamera("1-B");
        if (!gauge_.belief()) {
            // Not low yet; it looks again later, after a look at something else.
            if (now < nextBoxCheck_ + 2.0) return false;
            ScheduleBoxCheck(now);
            return false;
        }
        const auto point = bots::PointOf(c_.wind);
        if (!point) return false;
        engine::Input::PointerMove(*point);
        engine::Input::PointerDown();
        holding_ = true;
        return true;
    }

    // A look at the cameras, a glance at the office, and again.
    bool Look(double now) {
        if (!c_.PanelOpen()) {
            if (now < lookUntil_) return false;
            lookUntil_ = now + engine::Random::Range(kCamerasMin, kCamerasMax);
            nextCameraAt_ = now + engine::Random::Range(kDwellMin, kDwellMax);
            return bots::Tap(c_.toggle);
        }
        if (now >= lookUntil_) {
            lookUntil_ = now + engine::Random::Range(kOfficeMin, kOfficeMax);
            return bots::Tap(c_.toggle);
        }
        if (now < nextCameraAt_) return false;
        nextCameraAt_ = now + engine::Random::Range(kDwellMin, kDwellMax);
        // A person soon learns where trouble comes from: 3-A, the last room before both doors,
        // and the music box's 1-B draw the eye more than the rest.
        const float pick = engine::Random::value();
        if (pick < 0.3f) return ShowCamera("3-A");
        if (pick < 0.45f) return ShowCamera("1-B");
        const auto& cameras = CameraNames();
        return ShowCamera(cameras[std::size_t(engine::Random::Range(0, int(cameras.size())))]);
    }

    bool ShowCamera(const std::string& camera) {
        if (!c_.PanelOpen()) return bots::Tap(c_.toggle);
        if (CamerasController::CurrCamera() == camera) return false;
        return bots::Tap(c_.CameraButton(camera));
    }

    bool TapInOffice(engine::GameObject* control) {
        if (bots::PointOf(control)) return bots::Tap(control);
        if (c_.PanelOpen()) return bots::Tap(c_.toggle);
        return false;
    }

    bots::NightControls c_;
    Cue bert_, garryRight_, garry3A_, gauge_, alarm_;
    std::string ringing_;
    bool missed_ = false;
    std::vector<std::string> search_;
    bool holding_ = false;
    double handReadyAt_ = 0, lookUntil_ = 0, nextCameraAt_ = 0, nextBoxCheck_ = 0;
};

}  // namespace

std::function<void()> MakePlayerBot() {
    return Player{};
}
