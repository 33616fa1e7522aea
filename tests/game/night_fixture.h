#pragma once
// Shared fixture for the night's tests: a fresh engine, a settings store in a temporary folder, the
// night and difficulty to play, and scenes built from just the components a test needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/localization/Localization.h"
#include "engine/platform/Platform.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "game/night/GameController.h"
#include "game/night/NightState.h"
#include "game/night/PauseController.h"
#include "game/night/Share.h"
#include "game/night/VideoController.h"
#include "game/office/CamerasController.h"
#include "game/office/Closet.h"
#include "game/profile/Parameters.h"

namespace nighttest {

constexpr float kFrame = 1.0f / 60;

// Collects the run's trace while it lives.
class TraceLog {
  public:
    TraceLog() { engine::Trace::Open(&out_); }
    ~TraceLog() { engine::Trace::Open(nullptr); }
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    // Every line whose "event" is `event`, in order.
    std::vector<nlohmann::ordered_json> Events(const std::string& event) const {
        std::vector<nlohmann::ordered_json> found;
        std::istringstream lines(out_.str());
        for (std::string line; std::getline(lines, line);) {
            auto j = nlohmann::ordered_json::parse(line);
            if (j["event"] == event) found.push_back(std::move(j));
        }
        return found;
    }
    // The analytics events of that name.
    std::vector<nlohmann::ordered_json> Analytics(const std::string& name) const {
        std::vector<nlohmann::ordered_json> found;
        for (auto& e : Events("analytics"))
            if (e["name"] == name) found.push_back(e["props"]);
        return found;
    }
    std::string text() const { return out_.str(); }

  private:
    std::ostringstream out_;
};

// A component with nothing of its own: the host of routines in model tests.
class Host : public engine::Component {};

class NightTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Fresh();
        folder_ = std::filesystem::temp_directory_path() /
                  ("brindlecote-night-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder_);
        engine::Settings::Open(folder_);
        Parameters::CurrentNight = 1;
        Parameters::SelectedDifficulty = Difficulty::Normal;
        Parameters::OfferRetry = false;
        engine::SceneManager::Register("MainMenu", [](engine::Scene& s) { s.Create("MainMenu"); });
        engine::SceneManager::Register("VideoScene", [](engine::Scene& s) {
            auto& o = s.Create("Video");
            o.AddComponent<engine::VideoPlayer>();
            o.AddComponent<VideoController>();
        });
    }
    void TearDown() override {
        Fresh();
        engine::Settings::Close();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        Parameters::CurrentNight = 1;
        Parameters::SelectedDifficulty = Difficulty::ExtraEasy;
        Parameters::OfferRetry = false;
    }
    static void Fresh() {
        engine::SceneManager::UnloadCurrent();
        engine::Routines::Reset();
        engine::Time::Reset();
        engine::Random::Seed(1);
        engine::Platform::Reset();
        engine::audio::InstallAudioSystems();
        // The night scenes of these tests are built by hand: they start from what the night's builder
        // starts from.
        ResetNightState();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Frame(kFrame);
    }
    // Runs frames for about `seconds` of game time (at time scale 1).
    static void Seconds(double seconds) { Frames(int(seconds * 60.0 + 0.5)); }
    // Runs frames until the condition holds or `limit` seconds have passed; true when it held.
    static bool RunUntil(const std::function<bool()>& condition, double limit) {
        const int frames = int(limit * 60.0);
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            engine::Engine::Frame(kFrame);
        }
        return condition();
    }
    static double Now() { return engine::Time::time(); }
    static std::string SceneName() {
        auto* s = engine::SceneManager::Current();
        return s ? s->name() : "";
    }

    // A scene named `name`, built by `builder`, loaded at once.
    static engine::Scene& Load(const std::string& name, engine::SceneManager::Builder builder) {
        engine::SceneManager::Register(name, std::move(builder));
        engine::SceneManager::LoadNow(name);
        return *engine::SceneManager::Current();
    }
    // A scene with one routine host; returns it.
    static Host& LoadHost() {
        Load("HostScene", [](engine::Scene& s) { s.Create("Host").AddComponent<Host>(); });
        return *engine::SceneManager::Current()->Find("Host")->GetComponent<Host>();
    }

    // The night scene's working parts without its art: the controller, the closet, the camera panel
    // (closed) and the end screens (hidden).
    struct Night {
        GameController* game;
        Closet* closet;
        CamerasController* cameras;
        engine::GameObject* winScreen;
        engine::GameObject* loseScreen;
        engine::GameObject* resultScreen;
        PauseController* pause;
        engine::GameObject* pauseMenu;
        Share* share;
        engine::AudioSource* sound;  // a minute-long sound playing from the start of the night
        engine::Text* timeText;      // shows "--:--" until the first tick
        engine::Text* resultText;
        engine::Text* minutesText;
        engine::Text* secondsText;
    };
    // A story clip of one shot of `seconds`.
    static engine::VideoClipRef Clip(const std::string& name, float seconds = 1) {
        engine::VideoShot shot;
        shot.duration = seconds;
        shot.image = "Images/Cutscenes/none";
        return std::make_shared<engine::VideoClip>(engine::VideoClip{name, name, {shot}, seconds});
    }
    static Night LoadNight() {
        Load("Game", [](engine::Scene& s) {
            auto& panel = s.Create("CameraPanel");
            auto& cameras = panel.AddComponent<CamerasController>();
            panel.SetActive(false);
            // The closet with its animation and sound, so that a forced opening shows in the trace.
            auto& closetObject = s.Create("Closet");
            closetObject.AddComponent<engine::AudioSource>();
            closetObject.AddComponent<engine::Animator>();
            auto& closet = closetObject.AddComponent<Closet>();
            closet.forceOpenClip = engine::AudioClip::Silent("closet_force_open", 1);
            auto& win = s.Create("WinScreen");
            auto& lose = s.Create("LoseScreen");
            auto& result = s.Create("EndlessNightmareResultScreen");
            for (auto* screen : {&win, &lose, &result}) screen->SetActive(false);
            auto& menu = s.Create("PauseMenu");
            menu.SetActive(false);
            auto& pause = s.Create("Pause").AddComponent<PauseController>();
            pause.PauseMenu = &menu;
            auto& sound = s.Create("Sound").AddComponent<engine::AudioSource>();
            sound.SetClip(engine::AudioClip::Silent("minute", 60));
            sound.playOnAwake = true;
            auto& share = s.Create("Share").AddComponent<Share>();
            auto& game = s.Create("GameController").AddComponent<GameController>();
            game.TimeText = &s.Create("TimeText").AddComponent<engine::Text>("--:--");
            game.EndlessNightmareResultText =
                &s.Create("EndlessNightmareResultText", &result).AddComponent<engine::Text>();
            game.MinutesTextEndlessNightmare =
                &s.Create("MinutesTextEndlessNightmare", &result).AddComponent<engine::Text>();
            game.SecondsTextEndlessNightmare =
                &s.Create("SecondsTextEndlessNightmare", &result).AddComponent<engine::Text>();
            game.BertKillVideo = Clip("Cutscenes/bert");
            game.RonaldKillVideo = Clip("Cutscenes/ronald");
            game.GarryKillVideo = Clip("Cutscenes/garry");
            game.PollyKillVideo = Clip("Cutscenes/polly");
            game.FinalVideo = Clip("Cutscenes/final");
            game.share = &share;
            game.camerasController = &cameras;
            game.closet = &closet;
            game.WinScreen = &win;
            game.LoseScreen = &lose;
            game.EndlessNightmareResultScreen = &result;
        });
        auto& s = *engine::SceneManager::Current();
        return {s.Find("GameController")->GetComponent<GameController>(),
                s.Find("Closet")->GetComponent<Closet>(),
                s.Find("CameraPanel")->GetComponent<CamerasController>(),
                s.Find("WinScreen"),
                s.Find("LoseScreen"),
                s.Find("EndlessNightmareResultScreen"),
                s.Find("Pause")->GetComponent<PauseController>(),
                s.Find("PauseMenu"),
                s.Find("Share")->GetComponent<Share>(),
                s.Find("Sound")->GetComponent<engine::AudioSource>(),
                s.Find("TimeText")->GetComponent<engine::Text>(),
                s.Find("EndlessNightmareResultText")->GetComponent<engine::Text>(),
                s.Find("MinutesTextEndlessNightmare")->GetComponent<engine::Text>(),
                s.Find("SecondsTextEndlessNightmare")->GetComponent<engine::Text>()};
    }

    std::filesystem::path folder_;
};

}  // namespace nighttest
