// "Game": the night. The office with its two doors, the closet, the mask, the dictaphone and the call
// button; the camera panel with its map; the time; the end screens and the pause menu. The art is
// placeholder: flat panels and labels, the enemies shown by name where they stand.
//
// Control names (the headless runner and the bots tap them): "CameraToggle", the map buttons "1-A" …
// "4-C", "Closet", "Mask", "Dictaphone", "CallGarryButton", "PauseButton", "Resume", "Home",
// "Restart" (pause menu), "ShareButton", "ResultHome", "ResultRestart" (endless result),
// "AlarmOffButton", "PollyMusicBoxButton". Desktop keys: Space opens and closes the cameras, 1 to 9
// pick cameras in map order, C hides, G calls Garry, Escape pauses and resumes.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/localization/Localization.h"
#include "engine/resources/Resources.h"
#include "engine/sprites/Animator.h"
#include "engine/ui/Input.h"
#include "game/enemies/Bert.h"
#include "game/enemies/Garry.h"
#include "game/enemies/Muskduck.h"
#include "game/enemies/Ronald.h"
#include "game/night/GameController.h"
#include "game/night/PauseController.h"
#include "game/night/Share.h"
#include "game/office/Ambient.h"
#include "game/office/CallGarryButton.h"
#include "game/office/CameraContent.h"
#include "game/office/CamerasController.h"
#include "game/office/Closet.h"
#include "game/office/Dictaphone.h"
#include "game/office/Mask.h"
#include "game/presentation/PollyVisualizationController.h"
#include "game/scenes/NightDevices.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Scenes.h"

namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using namespace scenekit;

std::string General(std::string_view key) { return engine::Localization::GetString("General", key); }

// Who stands at each office door, and whose attack landed: placeholder presentation by name.
class DoorPlaceholder : public engine::Component {
public:
    engine::Text* leftDoor = nullptr;
    engine::Text* rightDoor = nullptr;
    engine::Text* jumpscare = nullptr;

protected:
    void Start() override {
        auto moved = [this](std::string_view, std::string_view) { Refresh(); };
        subscriptions_.push_back(Bert::PositionChanged.Subscribe(moved));
        subscriptions_.push_back(Garry::PositionChanged.Subscribe(moved));
        subscriptions_.push_back(Ronald::PositionChanged.Subscribe(moved));
        subscriptions_.push_back(Muskduck::PositionChanged.Subscribe(moved));
        subscriptions_.push_back(Bert::Attack.Subscribe([this] { Scare(Bert::Name); }));
        subscriptions_.push_back(Garry::Attack.Subscribe([this] { Scare(Garry::Name); }));
        subscriptions_.push_back(Ronald::Attack.Subscribe([this] { Scare(Ronald::Name); }));
        Refresh();
    }

private:
    static std::string At(std::string_view door) {
        std::string names;
        const std::array<std::pair<std::string_view, std::string_view>, 4> who{{
            {Bert::Name, Bert::Position()},
            {Garry::Name, Garry::Position()},
            {Ronald::Name, Ronald::Position()},
            {Muskduck::Name, Muskduck::Position()},
        }};
        for (auto [name, position] : who)
            if (position == door) names.append(names.empty() ? "" : "\n").append(name);
        return names;
    }
    void Refresh() {
        if (leftDoor) leftDoor->SetText(At("OfficeLeft"));
        if (rightDoor) rightDoor->SetText(At("OfficeRight"));
    }
    void Scare(std::string_view enemy) {
        if (!jumpscare) return;
        jumpscare->SetText(std::string(enemy));
        jumpscare->gameObject().SetActive(true);
    }

    std::vector<engine::Subscription> subscriptions_;
};

// The desktop keys of the night.
class DeskKeys : public engine::Component {
public:
    PauseController* pause = nullptr;
    engine::GameObject* cameraPanel = nullptr;
    engine::Button* closetButton = nullptr;
    engine::Button* callButton = nullptr;
    std::vector<std::string> cameras;

protected:
    void Update() override {
        using engine::Input;
        if (Input::GetKeyDown("Escape")) {
            if (PauseController::isPaused())
                pause->OnResumeClick();
            else
                pause->OnPauseClick();
        }
        if (PauseController::isPaused()) return;
        if (Input::GetKeyDown("Space")) cameraPanel->SetActive(!cameraPanel->activeSelf());
        // The keys go through the controls, as a tap would.
        if (Input::GetKeyDown("C") && !cameraPanel->activeInHierarchy()) closetButton->Click();
        if (Input::GetKeyDown("G") && !cameraPanel->activeInHierarchy() && callButton->interactable)
            callButton->Click();
        if (!cameraPanel->activeInHierarchy()) return;
        for (std::size_t i = 0; i < cameras.size() && i < 9; ++i)
            if (Input::GetKeyDown(std::to_string(i + 1)))
                cameraPanel->GetComponent<CamerasController>()->OpenCamera(cameras[i]);
    }
};

engine::AudioSource& Sound(GameObject& object, std::string_view clip) {
    auto& source = object.AddComponent<engine::AudioSource>();
    source.SetClip(engine::Resources::LoadAudio(clip));
    return source;
}

void Build(Scene& scene) {
    auto& pause = scene.Create("PauseController").AddComponent<PauseController>();

    // ---- the office ----
    auto& office = Panel(scene, "Office", nullptr, {960, 540}, {1920, 1080}, Shade(0.07f));

    auto& leftDoor = Panel(scene, "LeftDoor", &office, {160, 520}, {280, 720}, Shade(0.03f));
    auto& leftDoorText = Label(scene, "LeftDoorText", &leftDoor, "", {140, 360}, {260, 300}, 40);
    leftDoorText.color = Danger();
    auto& rightDoor = Panel(scene, "RightDoor", &office, {1760, 520}, {280, 720}, Shade(0.03f));
    auto& rightDoorText = Label(scene, "RightDoorText", &rightDoor, "", {140, 360}, {260, 300}, 40);
    rightDoorText.color = Danger();

    auto& closetButton = Button(scene, "Closet", &office, "Hide", {520, 640}, {300, 460});
    auto& closet = closetButton.gameObject().AddComponent<Closet>();
    Sound(closetButton.gameObject(), "Audio/closet");
    closetButton.gameObject().AddComponent<engine::Animator>();
    closet.forceOpenClip = engine::Resources::LoadAudio("Audio/closet_force");
    auto* closetLabel = closetButton.gameObject().Child("Label")->GetComponent<engine::Text>();
    closetButton.Bind([&closet, closetLabel] {
        closet.Hide();
        closetLabel->SetText(Closet::IsHiden() ? "Leave" : "Hide");
    });

    auto& maskButton = Button(scene, "Mask", &office, "Mask", {860, 900}, {220, 130});
    auto& mask = maskButton.gameObject().AddComponent<Mask>();
    Sound(maskButton.gameObject(), "Audio/mask");
    maskButton.Bind([&mask] { mask.OnTap(); });

    auto& dictaphoneButton = Button(scene, "Dictaphone", &office, "Call", {1130, 900}, {220, 130});
    dictaphoneButton.gameObject().AddComponent<engine::AudioSource>();
    auto& dictaphone = dictaphoneButton.gameObject().AddComponent<Dictaphone>();
    dictaphone.DictaphoneOnSprite = engine::Resources::LoadSprite("Images/Office/dictaphone_on");
    dictaphone.DictaphoneOffSprite = engine::Resources::LoadSprite("Images/Office/dictaphone_off");
    // The button shows the dictaphone's own picture, untinted.
    dictaphoneButton.GetComponent<engine::Image>()->color = engine::Color::White();
    dictaphoneButton.Bind([&dictaphone] { dictaphone.OnTap(); });

    auto& callButton = Button(scene, "CallGarryButton", &office, "Call Garry", {1440, 880}, {260, 170});
    auto& gauge = *callButton.gameObject().GetComponent<engine::Image>();
    gauge.fillMethod = engine::FillMethod::Vertical;
    gauge.fillOrigin = engine::FillOrigin::Bottom;
    Sound(callButton.gameObject(), "Audio/call_beep");
    callButton.gameObject().AddComponent<CallGarryButton>().RestoreTimeSeconds = 8;

    auto& timeText = Label(scene, "TimeText", &office, "00:00 AM", {1740, 60}, {320, 80}, 48,
                           engine::TextAlignment::Right);
    timeText.color = Shade(0.85f);

    // ---- the camera panel ----
    auto& panel = Panel(scene, "CameraPanel", nullptr, {960, 540}, {1920, 1080}, Shade(0.02f, 0.97f));
    auto& map = Fill(scene, "Map", &panel);
    const auto& names = CameraNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Vec2 at{1600.0f + 130.0f * float(i % 3), 560.0f + 110.0f * float(i / 3)};
        Button(scene, names[i], &map, names[i], at, {116, 90}, [&panel, name = names[i]] {
            panel.GetComponent<CamerasController>()->OpenCamera(name);
        });
    }
    // The camera view, the alarm, the music box and Polly.
    const NightDevices devices = BuildNightDevices(scene, office, panel, map, {60, 130, 1440, 810});
    CamerasController& cameras = *devices.cameras;
    panel.SetActive(false);
    // The mask and the dictaphone keep still while the cameras are up, whatever covers what.
    mask.CameraPanel = &panel;
    dictaphone.CameraPanel = &panel;

    // Over the panel, so that it always answers.
    Button(scene, "CameraToggle", nullptr, "Cameras", {960, 1045}, {420, 60},
           [&panel] { panel.SetActive(!panel.activeSelf()); });
    Button(scene, "PauseButton", nullptr, "II", {80, 60}, {110, 80}, [&pause] { pause.OnPauseClick(); });

    auto& jumpscare = Label(scene, "Jumpscare", nullptr, "", {960, 540}, {1920, 1080}, 200);
    jumpscare.color = Danger();
    jumpscare.gameObject().SetActive(false);
    PollyVisualizationController& polly = *devices.polly;

    // ---- the end screens ----
    auto& win = Panel(scene, "WinScreen", nullptr, {960, 540}, {1920, 1080}, Shade(0.85f));
    Label(scene, "Label", &win, General("win"), {960, 540}, {1600, 300}, 160).color = Shade(0.05f);
    win.SetActive(false);
    auto& lose = Panel(scene, "LoseScreen", nullptr, {960, 540}, {1920, 1080}, Shade(0.02f));
    Label(scene, "Label", &lose, General("lose"), {960, 540}, {1600, 300}, 90).color = Danger();
    lose.SetActive(false);

    auto& result = Panel(scene, "EndlessNightmareResultScreen", nullptr, {960, 540}, {1920, 1080}, Shade(0.03f));
    auto& resultText = Label(scene, "EndlessNightmareResultText", &result, "", {960, 300}, {1600, 200}, 54);
    auto& minutes = Label(scene, "MinutesTextEndlessNightmare", &result, "00", {860, 520}, {200, 160}, 120);
    Label(scene, "Colon", &result, ":", {960, 520}, {40, 160}, 120);
    auto& seconds = Label(scene, "SecondsTextEndlessNightmare", &result, "00", {1060, 520}, {200, 160}, 120);
    auto& shareObject = scene.Create("Share");
    auto& share = shareObject.AddComponent<Share>();

    // ---- the night controller ----
    auto& game = scene.Create("GameController").AddComponent<GameController>();
    game.TimeText = &timeText;
    game.pollyVisualizationController = &polly;
    game.camerasController = &cameras;
    game.closet = &closet;
    game.WinScreen = &win;
    game.LoseScreen = &lose;
    game.BertKillVideo = engine::Resources::LoadCutscene("Cutscenes/bert");
    game.RonaldKillVideo = engine::Resources::LoadCutscene("Cutscenes/ronald");
    game.GarryKillVideo = engine::Resources::LoadCutscene("Cutscenes/garry");
    game.PollyKillVideo = engine::Resources::LoadCutscene("Cutscenes/polly");
    game.FinalVideo = engine::Resources::LoadCutscene("Cutscenes/final");
    game.share = &share;
    game.EndlessNightmareResultScreen = &result;
    game.EndlessNightmareResultText = &resultText;
    game.MinutesTextEndlessNightmare = &minutes;
    game.SecondsTextEndlessNightmare = &seconds;
    polly.gameController = &game;

    // ---- pause ----
    auto& pauseMenu = Panel(scene, "PauseMenu", nullptr, {960, 540}, {1920, 1080}, Shade(0.02f, 0.85f));
    Label(scene, "Label", &pauseMenu, General("paused"), {960, 300}, {800, 120}, 80);
    pause.PauseMenu = &pauseMenu;
    Button(scene, "Resume", &pauseMenu, General("resume"), {960, 480}, {420, 90}, [&pause] { pause.OnResumeClick(); });
    Button(scene, "Restart", &pauseMenu, General("restart"), {960, 600}, {420, 90}, [&pause] { pause.RestartClick(); });
    Button(scene, "Home", &pauseMenu, General("main_menu"), {960, 720}, {420, 90}, [&pause] { pause.OnHomeClick(); });
    pauseMenu.SetActive(false);

    Button(scene, "ShareButton", &result, General("share"), {960, 760}, {420, 90},
           [&game] { game.ShareEndlessNightmareResult(); });
    Button(scene, "ResultRestart", &result, General("restart"), {740, 880}, {400, 90},
           [&pause] { pause.RestartClick(); });
    Button(scene, "ResultHome", &result, General("main_menu"), {1180, 880}, {400, 90},
           [&pause] { pause.OnHomeClick(); });
    result.SetActive(false);

    // ---- sound and placeholders ----
    auto& ambientObject = scene.Create("Ambient");
    ambientObject.AddComponent<engine::AudioSource>();
    ambientObject.AddComponent<Ambient>().clips = {engine::Resources::LoadAudio("Audio/ambient_hum")};

    auto& doors = scene.Create("Doors").AddComponent<DoorPlaceholder>();
    doors.leftDoor = &leftDoorText;
    doors.rightDoor = &rightDoorText;
    doors.jumpscare = &jumpscare;

    auto& keys = scene.Create("DeskKeys").AddComponent<DeskKeys>();
    keys.pause = &pause;
    keys.cameraPanel = &panel;
    keys.closetButton = &closetButton;
    keys.callButton = &callButton;
    keys.cameras = names;
}

}  // namespace

void RegisterGameScene() { engine::SceneManager::Register("Game", Build); }
