// "Game": the night. The office seen from the desk, with its two doorways, the closet, the mask, the
// dictaphone and the call button; the camera panel with the monitor and the floor plan; the clock and
// the night over both; the jumpscares; the end screens and the pause menu, in that order from the
// bottom up, so that a jumpscare covers every control and the end screens and the pause menu cover it.
//
// Control names (the headless runner and the bots tap them): "CameraToggle", the map buttons "1-A" …
// "4-C", "Closet", "Mask", "Dictaphone", "CallGarryButton", "PauseButton", "Resume", "Home",
// "Restart" (pause menu), "ShareButton", "ResultHome", "ResultRestart" (endless result),
// "AlarmOffButton", "PollyMusicBoxButton". Desktop keys: Space opens and closes the cameras, 1 to 9
// pick cameras in map order, C hides, G calls Garry, Escape pauses and resumes.
#include <algorithm>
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
#include "engine/sprites/ParticleEmitter.h"
#include "engine/ui/Input.h"
#include "game/enemies/Bert.h"
#include "game/enemies/Garry.h"
#include "game/enemies/Muskduck.h"
#include "game/enemies/Ronald.h"
#include "game/night/DeskKeys.h"
#include "game/night/GameController.h"
#include "game/night/NightState.h"
#include "game/night/PauseController.h"
#include "game/night/Share.h"
#include "game/office/Ambient.h"
#include "game/office/CallGarryButton.h"
#include "game/office/CameraContent.h"
#include "game/office/CamerasController.h"
#include "game/office/Closet.h"
#include "game/office/Dictaphone.h"
#include "game/office/Mask.h"
#include "game/office/RoomTone.h"
#include "game/presentation/BertVisualizationController.h"
#include "game/presentation/ButtonClicks.h"
#include "game/presentation/CallSubtitles.h"
#include "game/presentation/ClosetView.h"
#include "game/presentation/DoorCues.h"
#include "game/presentation/GarryVisualizationController.h"
#include "game/presentation/JumpscareEffect.h"
#include "game/presentation/LoseScreenView.h"
#include "game/presentation/MapHighlight.h"
#include "game/presentation/MaskView.h"
#include "game/presentation/MonitorSounds.h"
#include "game/presentation/MuskduckVisualization.h"
#include "game/presentation/NightStage.h"
#include "game/presentation/PlatypusVisualizationController.h"
#include "game/presentation/PollyVisualizationController.h"
#include "game/presentation/RonaldVisualizationController.h"
#include "game/presentation/SoundCaptions.h"
#include "game/presentation/WinScreenView.h"
#include "game/presentation/WindSound.h"
#include "game/profile/Parameters.h"
#include "game/scenes/NightDevices.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Scenes.h"

namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using namespace scenekit;

std::string General(std::string_view key) {
    return engine::Localization::GetString("General", key);
}

engine::AudioSource& Sound(GameObject& object, std::string_view clip) {
    auto& source = object.AddComponent<engine::AudioSource>();
    source.SetClip(engine::Resources::LoadAudio(clip));
    return source;
}

// The floor plan's rooms: where each camera's button lies on the plan (centre and size, in the plan's
// own units; the office and its two doors sit at the bottom of the plan, drawn in the picture).
struct MapRoom {
    std::string camera;
    Vec2 at, size;
};
const std::vector<MapRoom>& MapRooms() {
    static const std::vector<MapRoom> rooms{
        {"4-A", {62, 70}, {104, 120}},  {"1-A", {200, 70}, {152, 120}},  {"1-B", {338, 70}, {104, 120}},
        {"4-B", {62, 215}, {104, 130}}, {"2-A", {200, 230}, {152, 170}}, {"2-B", {338, 215}, {104, 130}},
        {"3-A", {62, 380}, {104, 160}}, {"4-C", {338, 355}, {104, 110}}, {"3-B", {338, 470}, {104, 110}},
    };
    return rooms;
}

// What little light the things on the desk catch: dim and cold, like the camera rooms on the monitor.
constexpr engine::Color kDeskLight{0.6f, 0.66f, 0.68f, 1};

std::string OfficeText(std::string_view key) {
    return engine::Localization::GetString("Office", key);
}

// A label under a picture on the desk, which lets the pointer through to what is under it.
engine::Text& Caption(Scene& scene, GameObject& parent, std::string text, Vec2 at, float width = 300) {
    auto& label = Label(scene, "Caption", &parent, std::move(text), at, {width, 44}, 28);
    label.color = Shade(0.72f);
    return label;
}

// A figure standing in an office doorway, placed by its feet.
GameObject& DoorFigure(Scene& scene, std::string name, GameObject& office, std::string_view sprite, Vec2 feet,
                       float scale) {
    GameObject& o = Picture(scene, std::move(name), &office, sprite, feet, {400, 800});
    auto& rt = *o.GetComponent<engine::RectTransform>();
    rt.pivot = {0.5f, 1.0f};
    rt.anchoredPosition = feet;
    o.transform.localScale = {scale, scale};
    o.GetComponent<engine::Image>()->raycastTarget = false;
    o.SetActive(false);
    return o;
}

// A full-screen jumpscare: a dark ground that takes every tap (clear while the office flickers through
// it), the face that lunges, its scream.
GameObject& Jumpscare(Scene& scene, std::string name, std::string_view face, std::string_view scream) {
    GameObject& o =
        Picture(scene, std::move(name), nullptr, "Images/Jumpscares/Ground", {960, 540}, {1920, 1080});
    GameObject& picture = Picture(scene, "Face", &o, face, {960, 540}, {1920, 1080});
    picture.GetComponent<engine::Image>()->raycastTarget = false;
    o.AddComponent<engine::AudioSource>();
    auto& effect = o.AddComponent<JumpscareEffect>();
    effect.face = &picture;
    effect.sting = engine::Resources::LoadAudio(scream);
    o.SetActive(false);
    return o;
}

void Build(Scene& scene) {
    ResetNightState();
    auto& pauseObject = scene.Create("PauseController");
    pauseObject.AddComponent<engine::AudioSource>();
    auto& pause = pauseObject.AddComponent<PauseController>();
    pause.pauseClip = engine::Resources::LoadAudio("Audio/pause");
    pause.resumeClip = engine::Resources::LoadAudio("Audio/resume");

    // ---- the office ----
    auto& office = Fill(scene, "Office", nullptr);
    office.AddComponent<engine::Image>().color = Shade(0.05f);
    Picture(scene, "OfficeBackground", &office, "Images/Office/office", {960, 540}, {1920, 1080})
        .GetComponent<engine::Image>()
        ->raycastTarget = false;

    // Who can stand in the doorways: Bert and Ronald on the left; Bert, Garry, Ronald and Muskduck on
    // the right. Ronald's ghost leaves its trace in both.
    constexpr Vec2 kLeftFeet{245, 905}, kRightFeet{1675, 905};
    auto& ghostLeft =
        Picture(scene, "RonaldGhostLeft", &office, "Images/Office/ronald_ghost", {245, 560}, {300, 700});
    auto& ghostRight =
        Picture(scene, "RonaldGhostRight", &office, "Images/Office/ronald_ghost", {1675, 560}, {300, 700});
    for (GameObject* g : {&ghostLeft, &ghostRight}) {
        g->GetComponent<engine::Image>()->raycastTarget = false;
        g->SetActive(false);
    }
    auto& leftBert =
        DoorFigure(scene, "LeftOfficeBert", office, "Images/Enemies/Door/Bert_OfficeLeft", kLeftFeet, 0.86f);
    auto& leftRonald = DoorFigure(scene, "LeftOfficeRonald", office, "Images/Enemies/Door/Ronald_OfficeLeft",
                                  kLeftFeet, 0.86f);
    auto& rightBert = DoorFigure(scene, "RightOfficeBert", office, "Images/Enemies/Door/Bert_OfficeRight",
                                 kRightFeet, 0.86f);
    auto& rightGarry = DoorFigure(scene, "RightOfficeGarry", office, "Images/Enemies/Door/Garry_OfficeRight",
                                  kRightFeet, 0.86f);
    auto& rightRonald = DoorFigure(scene, "RightOfficeRonald", office,
                                   "Images/Enemies/Door/Ronald_OfficeRight", kRightFeet, 0.86f);
    auto& rightMuskduck = DoorFigure(scene, "RightOfficeMuskduck", office,
                                     "Images/Enemies/Door/Muskduck_OfficeRight", kRightFeet, 0.86f);
    // The door frames again, over the figures: whoever stands in a doorway stands inside it, in its
    // shadow.
    Picture(scene, "DoorFrames", &office, "Images/Office/door_frames", {960, 540}, {1920, 1080})
        .GetComponent<engine::Image>()
        ->raycastTarget = false;

    // The shared presenter's figure, perched on the filing cabinet from night 2 on.
    auto& platypusOffice =
        Picture(scene, "PlatypusOffice", &office, "Images/Office/platypus", {1330, 505}, {260, 300});
    platypusOffice.GetComponent<engine::Image>()->raycastTarget = false;

    // The desk, in front of whoever stands in a doorway, and on it the mask, the dictaphone and the
    // call button, each with its caption below its picture.
    Picture(scene, "Desk", &office, "Images/Office/desk", {960, 955}, {1920, 250})
        .GetComponent<engine::Image>()
        ->raycastTarget = false;
    auto& maskButton = Button(scene, "Mask", &office, "", {690, 895}, {280, 150});
    maskButton.GetComponent<engine::Image>()->sprite = engine::Resources::LoadSprite("Images/Office/mask");
    maskButton.GetComponent<engine::Image>()->color = kDeskLight;
    Caption(scene, maskButton.gameObject(), OfficeText("mask"), {140, 168});
    auto& mask = maskButton.gameObject().AddComponent<Mask>();
    auto& maskSound = Sound(maskButton.gameObject(), "Audio/mask");
    maskButton.Bind([&mask] { mask.OnTap(); });

    auto& dictaphoneButton = Button(scene, "Dictaphone", &office, "", {1000, 895}, {220, 140});
    dictaphoneButton.gameObject().AddComponent<engine::AudioSource>();
    auto& dictaphone = dictaphoneButton.gameObject().AddComponent<Dictaphone>();
    dictaphone.DictaphoneOnSprite = engine::Resources::LoadSprite("Images/Office/dictaphone_on");
    dictaphone.DictaphoneOffSprite = engine::Resources::LoadSprite("Images/Office/dictaphone_off");
    // The button shows the dictaphone's own picture, in the desk's light.
    dictaphoneButton.GetComponent<engine::Image>()->color = kDeskLight;
    Caption(scene, dictaphoneButton.gameObject(), OfficeText("dictaphone"), {110, 163});
    dictaphoneButton.Bind([&dictaphone] { dictaphone.OnTap(); });

    // The call button's picture fills from the bottom as its cooldown passes, over a dark copy.
    Picture(scene, "CallGarryButtonBack", &office, "Images/Office/call_button", {1290, 880}, {200, 170})
        .GetComponent<engine::Image>()
        ->color = Shade(0.3f);
    auto& callButton = Button(scene, "CallGarryButton", &office, "", {1290, 880}, {200, 170});
    auto& gauge = *callButton.gameObject().GetComponent<engine::Image>();
    gauge.sprite = engine::Resources::LoadSprite("Images/Office/call_button");
    gauge.color = kDeskLight;
    gauge.fillMethod = engine::FillMethod::Vertical;
    gauge.fillOrigin = engine::FillOrigin::Bottom;
    Caption(scene, callButton.gameObject(), OfficeText("call_garry"), {100, 186});
    Sound(callButton.gameObject(), "Audio/call_beep");
    callButton.gameObject().AddComponent<CallGarryButton>().RestoreTimeSeconds = 8;

    // The closet stands against the left wall. Hiding, its inside covers the office; a tap anywhere
    // there is a tap on the closet, which lets the player out.
    constexpr Vec2 kClosetAt{640, 505}, kClosetSize{330, 590};
    auto& closetButton = Button(scene, "Closet", &office, "", kClosetAt, kClosetSize);
    closetButton.GetComponent<engine::Image>()->sprite =
        engine::Resources::LoadSprite("Images/Office/closet");
    closetButton.GetComponent<engine::Image>()->color = engine::Color::White();
    auto& closet = closetButton.gameObject().AddComponent<Closet>();
    Sound(closetButton.gameObject(), "Audio/closet");
    closetButton.gameObject().AddComponent<engine::Animator>();
    closet.forceOpenClip = engine::Resources::LoadAudio("Audio/closet_force");
    closetButton.Bind([&closet] { closet.Hide(); });
    auto& inside = Picture(scene, "ClosetInside", &closetButton.gameObject(), "Images/Office/closet_inside",
                           Vec2{960, 540} - (kClosetAt - kClosetSize * 0.5f), {1920, 1080});
    inside.SetActive(false);
    auto& closetLabel = Label(scene, "ClosetLabel", &closetButton.gameObject(), OfficeText("hide"),
                              {kClosetSize.x / 2, -28}, {kClosetSize.x, 50}, 32);
    closetLabel.color = Shade(0.8f);
    auto& closetView = closetButton.gameObject().AddComponent<ClosetView>();
    closetView.Inside = &inside;
    closetView.Label = &closetLabel;
    closetView.hideText = OfficeText("hide");
    closetView.leaveText = OfficeText("leave");

    // ---- the camera panel ----
    // Opaque, so nothing on the desk shows through the monitor.
    auto& panel = Panel(scene, "CameraPanel", nullptr, {960, 540}, {1920, 1080}, Shade(0.02f));
    // The floor plan of the building; its rooms are the map buttons, the office and its doors below.
    constexpr Vec2 kPlanAt{1700, 560}, kPlanSize{400, 640};
    Picture(scene, "FloorPlan", &panel, "Images/UI/map", kPlanAt, kPlanSize)
        .GetComponent<engine::Image>()
        ->raycastTarget = false;
    auto& map = Fill(scene, "Map", &panel);
    const auto& names = CameraNames();
    for (const MapRoom& room : MapRooms()) {
        const Vec2 at = kPlanAt - kPlanSize * 0.5f + room.at;
        auto& b = Button(scene, room.camera, &map, room.camera, at, room.size, [&panel, name = room.camera] {
            panel.GetComponent<CamerasController>()->OpenCamera(name);
        });
        auto& label = *b.gameObject().Child("Label")->GetComponent<engine::Text>();
        label.fontSize = 26;
        label.color = Shade(0.85f);
        b.pressedColor = {0.8f, 0.8f, 0.8f, 1};
        // The key that picks this camera, small in the room's lower corner: 1 to 9 in the keys' order.
        const auto key = std::find(names.begin(), names.end(), room.camera);
        if (key != names.end() && key - names.begin() < 9) {
            auto& hint = Label(scene, "Key", &b.gameObject(), std::to_string(key - names.begin() + 1),
                               {18, room.size.y - 18}, {28, 28}, 22);
            hint.color = Shade(0.55f);
        }
    }
    map.AddComponent<MapHighlight>();
    // The camera view, the alarm, the music box and Polly.
    const NightDevices devices = BuildNightDevices(scene, office, panel, map, {40, 130, 1440, 810});
    CamerasController& cameras = *devices.cameras;
    panel.SetActive(false);
    // The mask and the dictaphone keep still while the cameras are up, whatever covers what.
    mask.CameraPanel = &panel;
    dictaphone.CameraPanel = &panel;

    // ---- over the office and the panel: the mask worn, the clock, the night, the two buttons ----
    auto& worn = Picture(scene, "MaskWorn", nullptr, "Images/Office/mask_worn", {960, 540}, {1920, 1080});
    worn.GetComponent<engine::Image>()->raycastTarget = false;
    worn.SetActive(false);
    auto& maskView = scene.Create("MaskView").AddComponent<MaskView>();
    maskView.maskSound = &maskSound;
    maskView.Worn = &worn;

    auto& hud = Fill(scene, "Hud", nullptr);
    auto& timeText =
        Label(scene, "TimeText", &hud, "00:00 AM", {1720, 56}, {360, 70}, 46, engine::TextAlignment::Right);
    timeText.color = Shade(0.85f);
    const int night = Parameters::CurrentNight;
    const std::string nightName = night == 8   ? General("endless_nightmare")
                                  : night == 9 ? General("custom_nightmare")
                                               : engine::Localization::GetString("General", "night", night);
    Label(scene, "NightText", &hud, nightName, {1640, 104}, {520, 40}, 28, engine::TextAlignment::Right)
        .color = Shade(0.6f);
    auto& cameraToggle = Button(scene, "CameraToggle", &hud, OfficeText("cameras"), {960, 1045}, {420, 60},
                                [&panel] { panel.SetActive(!panel.activeSelf()); });
    Button(scene, "PauseButton", &hud, OfficeText("pause"), {80, 60}, {110, 80},
           [&pause] { pause.OnPauseClick(); });
    PollyVisualizationController& polly = *devices.polly;

    // The call's words at the bottom while the dictaphone plays it.
    auto& backing = Panel(scene, "SubtitleBacking", &hud, {1360, 740}, {1060, 100}, Shade(0.02f, 0.6f));
    backing.GetComponent<engine::Image>()->raycastTarget = false;
    auto& subtitle = Label(scene, "Subtitle", &hud, "", {1360, 740}, {1020, 100}, 32);
    subtitle.color = Shade(0.85f);
    auto& subtitles = scene.Create("CallSubtitles").AddComponent<CallSubtitles>();
    subtitles.call = dictaphoneButton.GetComponent<engine::AudioSource>();
    subtitles.Label = &subtitle;
    subtitles.Backing = &backing;
    subtitles.CameraPanel = &panel;
    if (night >= 1 && night <= 7)
        subtitles.SetCues(engine::Localization::GetString("Subtitles", "call" + std::to_string(night)));

    // Captions for the sounds that matter, at the top between the pause button and the clock.
    auto& captionBacking =
        Panel(scene, "SoundCaptionBacking", &hud, {960, 56}, {1040, 64}, Shade(0.02f, 0.6f));
    captionBacking.GetComponent<engine::Image>()->raycastTarget = false;
    auto& caption = Label(scene, "SoundCaption", &hud, "", {960, 56}, {1000, 64}, 30);
    caption.color = Shade(0.85f);
    auto& captions = scene.Create("SoundCaptions").AddComponent<SoundCaptions>();
    captions.Label = &caption;
    captions.Backing = &captionBacking;
    captions.MusicBox = devices.musicBox;

    // ---- the jumpscares, over every control ----
    auto& bertScare = Jumpscare(scene, "BertJumpscare", "Images/Jumpscares/Bert", "Audio/Jumpscare/Bert");
    auto& garryScare = Jumpscare(scene, "GarryJumpscare", "Images/Jumpscares/Garry", "Audio/Jumpscare/Garry");
    auto& ronaldScare =
        Jumpscare(scene, "RonaldJumpscare", "Images/Jumpscares/Ronald", "Audio/Jumpscare/Ronald");
    polly.PollyJumpscare =
        &Jumpscare(scene, "PollyJumpscare", "Images/Jumpscares/Polly", "Audio/Jumpscare/Polly");
    // Every ghost's attack is shown by the presenter, with a scream of its own.
    auto& platypusScare =
        Jumpscare(scene, "PlatypusJumpscare", "Images/Jumpscares/Platypus", "Audio/Jumpscare/Platypus");
    GameObject& face = *platypusScare.Child("Face");
    // The eyes and the burst take the attacker's colour; they are drawn in white so it shows true.
    auto& eye1 = Picture(scene, "Eye1", &face, "Images/Jumpscares/PlatypusEye", {760, 430}, {190, 150});
    auto& eye2 = Picture(scene, "Eye2", &face, "Images/Jumpscares/PlatypusEye", {1160, 430}, {190, 150});
    auto& burst = Place(scene.Create("Burst", &face), {960, 520}, {10, 10})
                      .gameObject()
                      .AddComponent<engine::ParticleEmitter>();
    burst.burstCount = 90;
    burst.startSpeedMin = 250;
    burst.startSpeedMax = 900;
    burst.startSizeMin = 6;
    burst.startSizeMax = 18;
    burst.shapeRadius = 120;
    burst.gravity = {0, 600};
    platypusScare.GetComponent<JumpscareEffect>()->burst = &burst;

    auto& platypus = scene.Create("PlatypusVisualization").AddComponent<PlatypusVisualizationController>();
    const NightColors& colors = LoadCameraContent().colors;
    platypus.Jumpscare = &platypusScare;
    platypus.Office = &platypusOffice;
    platypus.eay1 = eye1.GetComponent<engine::Image>();
    platypus.eay2 = eye2.GetComponent<engine::Image>();
    platypus.BertColor = colors.bertEyes;
    platypus.PollyColor = colors.pollyEyes;
    platypus.GarryColor = colors.garryEyes;
    platypus.RonaldColor = colors.ronaldEyes;
    platypus.particle = &burst;

    devices.bert->LeftOfficeBert = &leftBert;
    devices.bert->RightOfficeBert = &rightBert;
    devices.bert->JumpScare = &bertScare;
    devices.garry->RightOffice = &rightGarry;
    devices.garry->JumpScare = &garryScare;
    devices.ronald->LeftOffice = &leftRonald;
    devices.ronald->RightOffice = &rightRonald;
    devices.ronald->GhostLeft = &ghostLeft;
    devices.ronald->GhostRight = &ghostRight;
    devices.ronald->JumpScare = &ronaldScare;
    devices.muskduck->RightOffice = &rightMuskduck;

    // ---- the end screens ----
    // The win: the wall clock rolls from 5:59 to 6:00 AM and first light comes up behind the building.
    auto& win = Picture(scene, "WinScreen", nullptr, "Images/UI/dawn", {960, 540}, {1920, 1080});
    auto& winView = win.AddComponent<WinScreenView>();
    winView.Sky = win.GetComponent<engine::Image>();
    winView.Light = Picture(scene, "Dawn", &win, "Images/UI/dawn_light", {960, 540}, {1920, 1080})
                        .GetComponent<engine::Image>();
    auto& clock = Fill(scene, "Clock", &win);
    auto digit = [&](std::string name, std::string_view art, Vec2 at, Vec2 size) -> GameObject& {
        GameObject& o = Picture(scene, std::move(name), &clock, art, at, size);
        winView.digits.push_back(o.GetComponent<engine::Image>());
        return o;
    };
    constexpr float kClockY = 400;
    constexpr Vec2 kDigit{144, 240};
    auto& five = digit("Hour5", "Images/UI/Clock/5", {672, kClockY}, kDigit);
    auto& six = digit("Hour6", "Images/UI/Clock/6", {672, kClockY}, kDigit);
    digit("Colon", "Images/UI/Clock/colon", {782, kClockY}, {26, 240});
    auto& tensFive = digit("Tens5", "Images/UI/Clock/5", {892, kClockY}, kDigit);
    auto& tensZero = digit("Tens0", "Images/UI/Clock/0", {892, kClockY}, kDigit);
    auto& onesNine = digit("Ones9", "Images/UI/Clock/9", {1052, kClockY}, kDigit);
    auto& onesZero = digit("Ones0", "Images/UI/Clock/0", {1052, kClockY}, kDigit);
    digit("AM", "Images/UI/Clock/am", {1262, kClockY + 54}, {178, 132});
    winView.rolls = {{&five, &six}, {&tensFive, &tensZero}, {&onesNine, &onesZero}};
    // Six in the morning strikes as the screen comes up.
    auto& chime = Sound(win, "Audio/chime_6am");
    chime.playOnAwake = true;
    win.SetActive(false);
    auto& lose = Panel(scene, "LoseScreen", nullptr, {960, 540}, {1920, 1080}, Shade(0.02f));
    // The dark the jumpscare left, its heat dying down.
    Picture(scene, "Ground", &lose, "Images/Jumpscares/Ground", {960, 540}, {1920, 1080})
        .GetComponent<engine::Image>()
        ->color = Shade(0.45f);
    Label(scene, "Label", &lose, General("lose"), {960, 420}, {1600, 200}, 90).color = Danger();
    auto& caughtBy = Label(scene, "CaughtBy", &lose, "", {960, 560}, {1600, 80}, 48);
    caughtBy.color = Shade(0.7f);
    auto& loseView = lose.AddComponent<LoseScreenView>();
    loseView.CaughtBy = &caughtBy;
    loseView.caughtByText = OfficeText("caught_by");
    // No buttons: the screen stands a second before the menu, too short to reach one. The menu opens
    // on this night's paper instead, Play focused.
    lose.SetActive(false);
    // The Endless Nightmare's result: on the dark of the jumpscare that ended it, a card with the time
    // survived and the ways on.
    auto& result =
        Panel(scene, "EndlessNightmareResultScreen", nullptr, {960, 540}, {1920, 1080}, Shade(0.03f));
    Picture(scene, "Ground", &result, "Images/Jumpscares/Ground", {960, 540}, {1920, 1080})
        .GetComponent<engine::Image>()
        ->color = Shade(0.6f);
    Picture(scene, "Card", &result, "Images/UI/plate_result", {960, 540}, {1200, 800});
    auto& resultText = Label(scene, "EndlessNightmareResultText", &result, "", {960, 215}, {1120, 130}, 40);
    resultText.color = Shade(0.85f);
    resultText.wrap = true;
    auto& minutes = Label(scene, "MinutesTextEndlessNightmare", &result, "00", {840, 440}, {240, 200}, 150);
    Label(scene, "Colon", &result, ":", {960, 430}, {60, 200}, 150);
    auto& seconds = Label(scene, "SecondsTextEndlessNightmare", &result, "00", {1080, 440}, {240, 200}, 150);
    for (const char* part : {"MinutesTextEndlessNightmare", "Colon", "SecondsTextEndlessNightmare"}) {
        auto& digits = *result.Child(part)->GetComponent<engine::Text>();
        digits.font = "Bold";
        digits.color = Shade(0.9f);
    }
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
    // The night held behind a card: the office dim under it, the three ways on it.
    auto& pauseMenu = Panel(scene, "PauseMenu", nullptr, {960, 540}, {1920, 1080}, Shade(0.02f, 0.85f));
    Picture(scene, "Card", &pauseMenu, "Images/UI/plate_pause", {960, 540}, {640, 560});
    auto& paused = Label(scene, "Label", &pauseMenu, General("paused"), {960, 335}, {600, 110}, 72);
    paused.font = "Bold";
    paused.color = Shade(0.85f);
    pause.PauseMenu = &pauseMenu;
    Button(scene, "Resume", &pauseMenu, General("resume"), {960, 490}, {420, 90},
           [&pause] { pause.OnResumeClick(); });
    Button(scene, "Restart", &pauseMenu, General("restart"), {960, 600}, {420, 90},
           [&pause] { pause.RestartClick(); });
    Button(scene, "Home", &pauseMenu, General("main_menu"), {960, 710}, {420, 90},
           [&pause] { pause.OnHomeClick(); });
    pauseMenu.SetActive(false);

    Button(scene, "ShareButton", &result, General("share"), {960, 640}, {420, 90},
           [&game] { game.ShareEndlessNightmareResult(); });
    Button(scene, "ResultRestart", &result, General("restart"), {740, 780}, {400, 90},
           [&pause] { pause.RestartClick(); });
    Button(scene, "ResultHome", &result, General("main_menu"), {1180, 780}, {400, 90},
           [&pause] { pause.OnHomeClick(); });
    result.SetActive(false);

    // ---- sound and placeholders ----
    auto& ambientObject = scene.Create("Ambient");
    ambientObject.AddComponent<engine::AudioSource>();
    ambientObject.AddComponent<Ambient>().clips = {engine::Resources::LoadAudio("Audio/ambient_hum")};

    // Under everything: the office's own tone, and far creaks from either side.
    auto& roomObject = scene.Create("RoomTone");
    roomObject.AddComponent<engine::AudioSource>();
    auto& room = roomObject.AddComponent<RoomTone>();
    room.tone = engine::Resources::LoadAudio("Audio/office/room_tone");
    room.creakSource = &scene.Create("Creaks", &roomObject).AddComponent<engine::AudioSource>();
    for (const char* creak : {"Audio/office/creak_1", "Audio/office/creak_2", "Audio/office/creak_3"})
        room.creaks.push_back(engine::Resources::LoadAudio(creak));

    // Someone close, heard from the side they are on.
    auto& cueObject = scene.Create("DoorCues");
    auto& cues = cueObject.AddComponent<DoorCues>();
    cues.left = &scene.Create("Left", &cueObject).AddComponent<engine::AudioSource>();
    cues.right = &scene.Create("Right", &cueObject).AddComponent<engine::AudioSource>();
    cues.left->SetPanStereo(-0.8f);
    cues.right->SetPanStereo(0.8f);
    cues.steps = engine::Resources::LoadAudio("Audio/cues/steps");
    cues.scrape = engine::Resources::LoadAudio("Audio/cues/scrape");
    cues.thump = engine::Resources::LoadAudio("Audio/cues/thump");

    // The monitor's switch and static, and the alarm heard loud on its own camera.
    auto& monitorObject = scene.Create("MonitorSounds");
    monitorObject.AddComponent<engine::AudioSource>();
    auto& monitor = monitorObject.AddComponent<MonitorSounds>();
    monitor.CameraPanel = &panel;
    monitor.switchClip = engine::Resources::LoadAudio("Audio/monitor_switch");
    monitor.staticClip = engine::Resources::LoadAudio("Audio/camera_switch");
    monitor.alarm = scene.Find("Alarm")->GetComponent<engine::AudioSource>();
    // Each camera room's tone: one of four rooms' clips, at the room's own pitch and loudness.
    monitor.roomTone = &scene.Create("CameraRoomTone", &monitorObject).AddComponent<engine::AudioSource>();
    const auto tone = [](std::string_view clip, float pitch, float volume) {
        return MonitorSounds::CameraTone{engine::Resources::LoadAudio(clip), pitch, volume};
    };
    monitor.cameraTones = {
        {"1-A", tone("Audio/rooms/stage", 1.0f, 0.9f)},    {"1-B", tone("Audio/rooms/stage", 1.18f, 0.7f)},
        {"2-A", tone("Audio/rooms/hall", 1.0f, 1.0f)},     {"2-B", tone("Audio/rooms/storage", 1.0f, 1.0f)},
        {"3-A", tone("Audio/rooms/hall", 0.86f, 0.9f)},    {"3-B", tone("Audio/rooms/hall", 1.14f, 0.9f)},
        {"4-A", tone("Audio/rooms/kitchen", 1.0f, 1.0f)},  {"4-B", tone("Audio/rooms/kitchen", 0.8f, 0.9f)},
        {"4-C", tone("Audio/rooms/storage", 1.25f, 0.9f)},
    };
    auto& snow = Fill(scene, "Snow", scene.Find("CameraView"));
    snow.AddComponent<engine::Image>().color = Shade(0.6f, 0.22f);
    snow.GetComponent<engine::Image>()->raycastTarget = false;
    snow.SetActive(false);
    monitor.Snow = &snow;

    // The ratchet of the music box while it is wound.
    auto& windObject = scene.Create("WindSound");
    auto& ratchet = Sound(windObject, "Audio/wind");
    ratchet.SetLoop(true);
    auto& wind = windObject.AddComponent<WindSound>();
    wind.music = scene.Find("PollyMusicBox")->GetComponent<engine::AudioSource>();

    // A click on every button of the night.
    auto& clickObject = scene.Create("Clicks");
    clickObject.AddComponent<engine::AudioSource>();
    clickObject.AddComponent<ButtonClicks>().click = engine::Resources::LoadAudio("Audio/click");

    scene.Create("NightStage").AddComponent<NightStage>();

    auto& keys = scene.Create("DeskKeys").AddComponent<DeskKeys>();
    keys.pause = &pause;
    keys.cameraPanel = &panel;
    keys.cameraToggle = &cameraToggle;
    keys.closetButton = &closetButton;
    keys.callButton = &callButton;
    keys.cameras = names;
}

}  // namespace

void RegisterGameScene() {
    engine::SceneManager::Register("Game", Build);
}
