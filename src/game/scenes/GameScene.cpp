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
//
// The plan of the screen is data at the top of this file. Each part is built by a function of its own,
// in the order above, and returns what the later parts are wired to; every control is bound by the
// component that owns it.
#include <algorithm>
#include <map>
#include <string>
#include <string_view>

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
#include "game/presentation/NightName.h"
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

// ---- the plan of the night's screen ----
// Canvas units (1920 × 1080, y down): a spot is a centre and a size in the parent's rect.

// The office, seen from the desk.
constexpr Art kOfficeWalls{"Images/Office/office", kWholeScreen.at, kWholeScreen.size};
constexpr Art kDoorFrames{"Images/Office/door_frames", kWholeScreen.at, kWholeScreen.size};
// Whoever stands in a doorway is placed by the feet, scaled from there.
constexpr Vec2 kLeftDoorFeet{245, 905}, kRightDoorFeet{1675, 905};
constexpr float kDoorScale = 0.86f;
constexpr Vec2 kDoorFigureSize{400, 800};
constexpr Art kGhostLeft{"Images/Office/ronald_ghost", {245, 560}, {300, 700}};
constexpr Art kGhostRight{"Images/Office/ronald_ghost", {1675, 560}, {300, 700}};
// The shared presenter's figure on the filing cabinet.
constexpr Art kPlatypusOffice{"Images/Office/platypus", {1330, 505}, {260, 300}};
constexpr Art kDesk{"Images/Office/desk", {960, 955}, {1920, 250}};
// The things on the desk, each with its caption under its picture (in the thing's own rect).
constexpr Art kMask{"Images/Office/mask", {690, 895}, {280, 150}};
constexpr Vec2 kMaskCaption{140, 168};
constexpr Spot kDictaphone{{1000, 895}, {220, 140}};  // it shows its own pictures, on or off
constexpr Vec2 kDictaphoneCaption{110, 163};
constexpr Art kCallButton{"Images/Office/call_button", {1290, 880}, {200, 170}};
constexpr Vec2 kCallCaption{100, 186};
// The closet against the left wall; its inside covers the whole screen while the player hides.
constexpr Art kCloset{"Images/Office/closet", {640, 505}, {330, 590}};
constexpr Spot kClosetLabel{{kCloset.size.x / 2, -28}, {kCloset.size.x, 50}};
constexpr Art kClosetInside{"Images/Office/closet_inside",
                            kWholeScreen.at - (kCloset.at - kCloset.size * 0.5f), kWholeScreen.size};
constexpr Art kMaskWorn{"Images/Office/mask_worn", kWholeScreen.at, kWholeScreen.size};

// The camera panel: the monitor on the left, the floor plan on the right.
constexpr engine::Rect kCameraView{40, 130, 1440, 810};
constexpr Art kFloorPlan{"Images/UI/map", {1700, 560}, {400, 640}};
// Where each camera's button lies on the plan (centre and size, in the plan's own units; the office
// and its two doors sit at the bottom of the plan, drawn in the picture).
struct MapRoom {
    const char* camera;
    Spot spot;
};
constexpr MapRoom kMapRooms[] = {
    {"4-A", {{62, 70}, {104, 120}}},  {"1-A", {{200, 70}, {152, 120}}},  {"1-B", {{338, 70}, {104, 120}}},
    {"4-B", {{62, 215}, {104, 130}}}, {"2-A", {{200, 230}, {152, 170}}}, {"2-B", {{338, 215}, {104, 130}}},
    {"3-A", {{62, 380}, {104, 160}}}, {"4-C", {{338, 355}, {104, 110}}}, {"3-B", {{338, 470}, {104, 110}}},
};
// The key that picks a room's camera, small in its lower left corner.
constexpr Vec2 kKeyHintSize{28, 28};
constexpr float kKeyHintInset = 18;  // from the corner to the hint's centre

// Over the office and the panel.
constexpr Spot kTime{{1720, 56}, {360, 70}};
constexpr Spot kNightName{{1640, 104}, {520, 40}};
constexpr Spot kCameraToggle{{960, 1045}, {420, 60}};
constexpr Spot kPauseButton{{80, 60}, {110, 80}};
// The call's words over the desk; the sound captions at the top, between the pause button and the clock.
constexpr Spot kSubtitleBacking{{1360, 740}, {1060, 100}}, kSubtitle{{1360, 740}, {1020, 100}};
constexpr Spot kCaptionBacking{{960, 56}, {1040, 64}}, kCaption{{960, 56}, {1000, 64}};

// The presenter's jumpscare: its two eyes and the burst between them, on the face.
constexpr Art kPlatypusEye1{"Images/Jumpscares/PlatypusEye", {760, 430}, {190, 150}};
constexpr Art kPlatypusEye2{"Images/Jumpscares/PlatypusEye", {1160, 430}, {190, 150}};
constexpr Spot kBurst{{960, 520}, {10, 10}};

// The win: the wall clock, its digits in a row.
constexpr float kClockY = 400;
constexpr Vec2 kDigit{144, 240};
constexpr float kHourX = 672, kColonX = 782, kTensX = 892, kOnesX = 1052;
constexpr Art kAm{"Images/UI/Clock/am", {1262, kClockY + 54}, {178, 132}};
// The loss.
constexpr Spot kLoseTitle{{960, 420}, {1600, 200}}, kCaughtBy{{960, 560}, {1600, 80}};
// The Endless Nightmare's result card.
constexpr Art kResultCard{"Images/UI/plate_result", {960, 540}, {1200, 800}};
constexpr Spot kResultText{{960, 215}, {1120, 130}};
constexpr Spot kMinutes{{840, 440}, {240, 200}}, kResultColon{{960, 430}, {60, 200}},
    kSeconds{{1080, 440}, {240, 200}};
constexpr Spot kShare{{960, 640}, {420, 90}}, kResultRestart{{740, 780}, {400, 90}},
    kResultHome{{1180, 780}, {400, 90}};
// The pause card.
constexpr Art kPauseCard{"Images/UI/plate_pause", {960, 540}, {640, 560}};
constexpr Spot kPausedTitle{{960, 335}, {600, 110}};
constexpr Spot kResume{{960, 490}, {420, 90}}, kRestart{{960, 600}, {420, 90}}, kHome{{960, 710}, {420, 90}};

// What little light the things on the desk catch: dim and cold, like the camera rooms on the monitor.
constexpr engine::Color kDeskLight{0.6f, 0.66f, 0.68f, 1};

// ---- the shapes the night is made of ----

std::string General(std::string_view key) {
    return engine::Localization::GetString("General", key);
}

std::string OfficeText(std::string_view key) {
    return engine::Localization::GetString("Office", key);
}

engine::AudioSource& Sound(GameObject& object, std::string_view clip) {
    auto& source = object.AddComponent<engine::AudioSource>();
    source.SetClip(engine::Resources::LoadAudio(clip));
    return source;
}

// A label under a picture on the desk, which lets the pointer through to what is under it.
engine::Text& Caption(Scene& scene, GameObject& parent, std::string text, Vec2 at, float width = 300) {
    auto& label = Label(scene, "Caption", &parent, std::move(text), at, {width, 44}, 28);
    label.color = Shade(0.72f);
    return label;
}

// A button on the desk that shows its own picture in the desk's light.
engine::Button& DeskButton(Scene& scene, std::string name, GameObject& office, const Art& art) {
    auto& button = Button(scene, std::move(name), &office, "", art.at, art.size);
    auto& image = *button.GetComponent<engine::Image>();
    image.sprite = engine::Resources::LoadSprite(art.sprite);
    image.color = kDeskLight;
    return button;
}

// The key that picks a camera on the desktop (DeskKeys): 1 to 9 in the cameras' order; 0 for none.
int CameraKey(std::string_view camera) {
    const auto& names = CameraNames();
    const auto at = std::find(names.begin(), names.end(), camera);
    return at != names.end() && at - names.begin() < 9 ? int(at - names.begin()) + 1 : 0;
}

// A figure standing in an office doorway, placed by its feet.
GameObject& DoorFigure(Scene& scene, std::string name, GameObject& office, std::string_view sprite,
                       Vec2 feet) {
    GameObject& o = Picture(scene, std::move(name), &office, sprite, feet, kDoorFigureSize);
    auto& rt = *o.GetComponent<engine::RectTransform>();
    rt.pivot = {0.5f, 1.0f};
    rt.anchoredPosition = feet;
    o.transform.localScale = {kDoorScale, kDoorScale};
    o.GetComponent<engine::Image>()->raycastTarget = false;
    o.SetActive(false);
    return o;
}

// A full-screen jumpscare: a dark ground that takes every tap (clear while the office flickers through
// it), the face that lunges, its scream.
JumpscareEffect& Jumpscare(Scene& scene, std::string name, std::string_view face, std::string_view scream) {
    GameObject& o = Picture(scene, std::move(name), nullptr, "Images/Jumpscares/Ground", kWholeScreen.at,
                            kWholeScreen.size);
    GameObject& picture = Still(scene, "Face", &o, {face, kWholeScreen.at, kWholeScreen.size});
    o.AddComponent<engine::AudioSource>();
    auto& effect = o.AddComponent<JumpscareEffect>();
    effect.face = &picture;
    effect.sting = engine::Resources::LoadAudio(scream);
    o.SetActive(false);
    return effect;
}

// A full-screen card's dark ground: the dark the jumpscare left, at the given lightness.
void Ground(Scene& scene, GameObject& screen, float lightness) {
    Picture(scene, "Ground", &screen, "Images/Jumpscares/Ground", kWholeScreen.at, kWholeScreen.size)
        .GetComponent<engine::Image>()
        ->color = Shade(lightness);
}

// ---- the parts of the night, from the bottom up ----

// Pausing and resuming are heard; the controller binds its controls as they are built.
PauseController& BuildPause(Scene& scene) {
    auto& o = scene.Create("PauseController");
    o.AddComponent<engine::AudioSource>();
    auto& pause = o.AddComponent<PauseController>();
    pause.pauseClip = engine::Resources::LoadAudio("Audio/pause");
    pause.resumeClip = engine::Resources::LoadAudio("Audio/resume");
    return pause;
}

struct Office {
    GameObject* root;
    // Who can stand in the doorways, and Ronald's ghost's trace in both.
    GameObject *leftBert, *leftRonald, *rightBert, *rightGarry, *rightRonald, *rightMuskduck;
    GameObject *ghostLeft, *ghostRight;
    GameObject* platypus;
    Mask* mask;
    engine::AudioSource* maskSound;
    Dictaphone* dictaphone;
    engine::AudioSource* call;  // the dictaphone's
    engine::Button* callButton;
    engine::Button* closetButton;
    Closet* closet;
};

// The office: the walls, the doorways and who stands in them, the desk and what lies on it, the closet.
Office BuildOffice(Scene& scene) {
    Office out{};
    auto& office = Fill(scene, "Office", nullptr);
    out.root = &office;
    office.AddComponent<engine::Image>().color = Shade(0.05f);
    Still(scene, "OfficeBackground", &office, kOfficeWalls);

    // Who can stand in the doorways: Bert and Ronald on the left; Bert, Garry, Ronald and Muskduck on
    // the right. Ronald's ghost leaves its trace in both.
    out.ghostLeft = &Still(scene, "RonaldGhostLeft", &office, kGhostLeft);
    out.ghostRight = &Still(scene, "RonaldGhostRight", &office, kGhostRight);
    out.ghostLeft->SetActive(false);
    out.ghostRight->SetActive(false);
    out.leftBert =
        &DoorFigure(scene, "LeftOfficeBert", office, "Images/Enemies/Door/Bert_OfficeLeft", kLeftDoorFeet);
    out.leftRonald = &DoorFigure(scene, "LeftOfficeRonald", office, "Images/Enemies/Door/Ronald_OfficeLeft",
                                 kLeftDoorFeet);
    out.rightBert =
        &DoorFigure(scene, "RightOfficeBert", office, "Images/Enemies/Door/Bert_OfficeRight", kRightDoorFeet);
    out.rightGarry = &DoorFigure(scene, "RightOfficeGarry", office, "Images/Enemies/Door/Garry_OfficeRight",
                                 kRightDoorFeet);
    out.rightRonald = &DoorFigure(scene, "RightOfficeRonald", office,
                                  "Images/Enemies/Door/Ronald_OfficeRight", kRightDoorFeet);
    out.rightMuskduck = &DoorFigure(scene, "RightOfficeMuskduck", office,
                                    "Images/Enemies/Door/Muskduck_OfficeRight", kRightDoorFeet);
    // The door frames again, over the figures: whoever stands in a doorway stands inside it, in its
    // shadow.
    Still(scene, "DoorFrames", &office, kDoorFrames);
    // The shared presenter's figure, perched on the filing cabinet from night 2 on.
    out.platypus = &Still(scene, "PlatypusOffice", &office, kPlatypusOffice);

    // The desk, in front of whoever stands in a doorway, and on it the mask, the dictaphone and the
    // call button, each with its caption below its picture.
    Still(scene, "Desk", &office, kDesk);
    auto& mask = DeskButton(scene, "Mask", office, kMask);
    Caption(scene, mask.gameObject(), OfficeText("mask"), kMaskCaption);
    out.mask = &mask.gameObject().AddComponent<Mask>();
    out.maskSound = &Sound(mask.gameObject(), "Audio/mask");

    auto& dictaphone = Button(scene, "Dictaphone", &office, "", kDictaphone.at, kDictaphone.size);
    out.call = &dictaphone.gameObject().AddComponent<engine::AudioSource>();
    out.dictaphone = &dictaphone.gameObject().AddComponent<Dictaphone>();
    out.dictaphone->DictaphoneOnSprite = engine::Resources::LoadSprite("Images/Office/dictaphone_on");
    out.dictaphone->DictaphoneOffSprite = engine::Resources::LoadSprite("Images/Office/dictaphone_off");
    dictaphone.GetComponent<engine::Image>()->color = kDeskLight;
    Caption(scene, dictaphone.gameObject(), OfficeText("dictaphone"), kDictaphoneCaption);

    // The call button's picture fills from the bottom as its cooldown passes, over a dark copy.
    Picture(scene, "CallGarryButtonBack", &office, kCallButton.sprite, kCallButton.at, kCallButton.size)
        .GetComponent<engine::Image>()
        ->color = Shade(0.3f);
    auto& call = DeskButton(scene, "CallGarryButton", office, kCallButton);
    auto& gauge = *call.GetComponent<engine::Image>();
    gauge.fillMethod = engine::FillMethod::Vertical;
    gauge.fillOrigin = engine::FillOrigin::Bottom;
    Caption(scene, call.gameObject(), OfficeText("call_garry"), kCallCaption);
    Sound(call.gameObject(), "Audio/call_beep");
    call.gameObject().AddComponent<CallGarryButton>().RestoreTimeSeconds = 8;
    out.callButton = &call;

    // The closet stands against the left wall. Hiding, its inside covers the office; a tap anywhere
    // there is a tap on the closet, which lets the player out.
    auto& closet = Button(scene, "Closet", &office, "", kCloset.at, kCloset.size);
    closet.GetComponent<engine::Image>()->sprite = engine::Resources::LoadSprite(kCloset.sprite);
    closet.GetComponent<engine::Image>()->color = engine::Color::White();
    out.closetButton = &closet;
    out.closet = &closet.gameObject().AddComponent<Closet>();
    Sound(closet.gameObject(), "Audio/closet");
    closet.gameObject().AddComponent<engine::Animator>();
    out.closet->forceOpenClip = engine::Resources::LoadAudio("Audio/closet_force");
    auto& inside = Picture(scene, "ClosetInside", &closet.gameObject(), kClosetInside.sprite,
                           kClosetInside.at, kClosetInside.size);
    inside.SetActive(false);
    auto& label = Label(scene, "ClosetLabel", &closet.gameObject(), OfficeText("hide"), kClosetLabel.at,
                        kClosetLabel.size, 32);
    label.color = Shade(0.8f);
    auto& view = closet.gameObject().AddComponent<ClosetView>();
    view.Inside = &inside;
    view.Label = &label;
    view.hideText = OfficeText("hide");
    view.leaveText = OfficeText("leave");
    return out;
}

struct CameraPanel {
    GameObject* root;
    NightDevices devices;
};

// The camera panel, opaque so nothing on the desk shows through the monitor: the floor plan of the
// building, whose rooms are the map's buttons, and the monitor with the devices seen on it.
CameraPanel BuildCameraPanel(Scene& scene, const Office& office) {
    auto& panel = Panel(scene, "CameraPanel", nullptr, kWholeScreen.at, kWholeScreen.size, Shade(0.02f));
    Still(scene, "FloorPlan", &panel, kFloorPlan);
    auto& map = Fill(scene, "Map", &panel);
    const Vec2 planCorner = kFloorPlan.at - kFloorPlan.size * 0.5f;
    for (const MapRoom& room : kMapRooms) {
        auto& b = Button(scene, room.camera, &map, room.camera, planCorner + room.spot.at, room.spot.size);
        auto& label = LabelOf(b);
        label.fontSize = 26;
        label.color = Shade(0.85f);
        b.pressedColor = {0.8f, 0.8f, 0.8f, 1};
        if (const int key = CameraKey(room.camera)) {
            auto& hint = Label(scene, "Key", &b.gameObject(), std::to_string(key),
                               {kKeyHintInset, room.spot.size.y - kKeyHintInset}, kKeyHintSize, 22);
            hint.color = Shade(0.55f);
        }
    }
    map.AddComponent<MapHighlight>();
    CameraPanel out{&panel, BuildNightDevices(scene, *office.root, panel, map, kCameraView)};
    panel.SetActive(false);
    // The mask and the dictaphone keep still while the cameras are up, whatever covers what.
    office.mask->CameraPanel = &panel;
    office.dictaphone->CameraPanel = &panel;
    return out;
}

// The mask worn: over the office and the panel alike.
void BuildMaskWorn(Scene& scene, const Office& office) {
    auto& worn = Still(scene, "MaskWorn", nullptr, kMaskWorn);
    worn.SetActive(false);
    auto& view = scene.Create("MaskView").AddComponent<MaskView>();
    view.maskSound = office.maskSound;
    view.Worn = &worn;
}

struct Hud {
    engine::Text* time;
    engine::Button* cameraToggle;
};

// Over the office and the panel: the clock, the night's name, the cameras' switch and the pause
// button; the call's words while the dictaphone plays it, the captions of the sounds that matter.
Hud BuildHud(Scene& scene, PauseController& pause, const Office& office, const CameraPanel& cameras) {
    auto& hud = Fill(scene, "Hud", nullptr);
    auto& time =
        Label(scene, "TimeText", &hud, "00:00 AM", kTime.at, kTime.size, 46, engine::TextAlignment::Right);
    time.color = Shade(0.85f);
    Label(scene, "NightText", &hud, NightName(Parameters::CurrentNight), kNightName.at, kNightName.size, 28,
          engine::TextAlignment::Right)
        .color = Shade(0.6f);
    auto& toggle =
        Button(scene, "CameraToggle", &hud, OfficeText("cameras"), kCameraToggle.at, kCameraToggle.size);
    ShowsAndHides(toggle, *cameras.root);
    pause.PauseButton =
        &Button(scene, "PauseButton", &hud, OfficeText("pause"), kPauseButton.at, kPauseButton.size);

    auto& backing =
        Panel(scene, "SubtitleBacking", &hud, kSubtitleBacking.at, kSubtitleBacking.size, Shade(0.02f, 0.6f));
    backing.GetComponent<engine::Image>()->raycastTarget = false;
    auto& subtitle = Label(scene, "Subtitle", &hud, "", kSubtitle.at, kSubtitle.size, 32);
    subtitle.color = Shade(0.85f);
    auto& subtitles = scene.Create("CallSubtitles").AddComponent<CallSubtitles>();
    subtitles.call = office.call;
    subtitles.Label = &subtitle;
    subtitles.Backing = &backing;
    subtitles.CameraPanel = cameras.root;
    subtitles.SetCues(CallSubtitles::CallOf(Parameters::CurrentNight));

    auto& captionBacking = Panel(scene, "SoundCaptionBacking", &hud, kCaptionBacking.at, kCaptionBacking.size,
                                 Shade(0.02f, 0.6f));
    captionBacking.GetComponent<engine::Image>()->raycastTarget = false;
    auto& caption = Label(scene, "SoundCaption", &hud, "", kCaption.at, kCaption.size, 30);
    caption.color = Shade(0.85f);
    auto& captions = scene.Create("SoundCaptions").AddComponent<SoundCaptions>();
    captions.Label = &caption;
    captions.Backing = &captionBacking;
    captions.MusicBox = cameras.devices.musicBox;
    return {&time, &toggle};
}

// The jumpscares, over every control, wired to who shows them: each walker its own, Polly hers, and the
// presenter every ghost's, with the attacker's colour in its eyes and its burst.
void BuildJumpscares(Scene& scene, const Office& office, const NightDevices& devices) {
    auto& bert = Jumpscare(scene, "BertJumpscare", "Images/Jumpscares/Bert", "Audio/Jumpscare/Bert");
    auto& garry = Jumpscare(scene, "GarryJumpscare", "Images/Jumpscares/Garry", "Audio/Jumpscare/Garry");
    auto& ronald = Jumpscare(scene, "RonaldJumpscare", "Images/Jumpscares/Ronald", "Audio/Jumpscare/Ronald");
    devices.polly->PollyJumpscare =
        &Jumpscare(scene, "PollyJumpscare", "Images/Jumpscares/Polly", "Audio/Jumpscare/Polly").gameObject();
    auto& ghosts =
        Jumpscare(scene, "PlatypusJumpscare", "Images/Jumpscares/Platypus", "Audio/Jumpscare/Platypus");
    // The eyes and the burst take the attacker's colour; they are drawn in white so it shows true.
    auto& eye1 =
        Picture(scene, "Eye1", ghosts.face, kPlatypusEye1.sprite, kPlatypusEye1.at, kPlatypusEye1.size);
    auto& eye2 =
        Picture(scene, "Eye2", ghosts.face, kPlatypusEye2.sprite, kPlatypusEye2.at, kPlatypusEye2.size);
    auto& burst = Place(scene.Create("Burst", ghosts.face), kBurst.at, kBurst.size)
                      .gameObject()
                      .AddComponent<engine::ParticleEmitter>();
    burst.burstCount = 90;
    burst.startSpeedMin = 250;
    burst.startSpeedMax = 900;
    burst.startSizeMin = 6;
    burst.startSizeMax = 18;
    burst.shapeRadius = 120;
    burst.gravity = {0, 600};
    ghosts.burst = &burst;

    auto& platypus = scene.Create("PlatypusVisualization").AddComponent<PlatypusVisualizationController>();
    const NightColors& colors = LoadCameraContent().colors;
    platypus.Jumpscare = &ghosts.gameObject();
    platypus.Office = office.platypus;
    platypus.eay1 = eye1.GetComponent<engine::Image>();
    platypus.eay2 = eye2.GetComponent<engine::Image>();
    platypus.BertColor = colors.bertEyes;
    platypus.PollyColor = colors.pollyEyes;
    platypus.GarryColor = colors.garryEyes;
    platypus.RonaldColor = colors.ronaldEyes;
    platypus.particle = &burst;

    devices.bert->LeftOfficeBert = office.leftBert;
    devices.bert->RightOfficeBert = office.rightBert;
    devices.bert->JumpScare = &bert.gameObject();
    devices.garry->RightOffice = office.rightGarry;
    devices.garry->JumpScare = &garry.gameObject();
    devices.ronald->LeftOffice = office.leftRonald;
    devices.ronald->RightOffice = office.rightRonald;
    devices.ronald->GhostLeft = office.ghostLeft;
    devices.ronald->GhostRight = office.ghostRight;
    devices.ronald->JumpScare = &ronald.gameObject();
    devices.muskduck->RightOffice = office.rightMuskduck;
}

struct EndScreens {
    GameObject *win, *lose, *result;
    engine::Text *resultText, *minutes, *seconds;
    Share* share;
};

// The end screens: the win, the loss, the Endless Nightmare's result (its ways on come with the pause
// menu's), and the sharing of a result.
EndScreens BuildEndScreens(Scene& scene) {
    EndScreens out{};
    // The win: the wall clock rolls from 5:59 to 6:00 AM and first light comes up behind the building.
    auto& win = Picture(scene, "WinScreen", nullptr, "Images/UI/dawn", kWholeScreen.at, kWholeScreen.size);
    out.win = &win;
    auto& view = win.AddComponent<WinScreenView>();
    view.Sky = win.GetComponent<engine::Image>();
    view.Light = Picture(scene, "Dawn", &win, "Images/UI/dawn_light", kWholeScreen.at, kWholeScreen.size)
                     .GetComponent<engine::Image>();
    auto& clock = Fill(scene, "Clock", &win);
    auto digit = [&](std::string name, const Art& art) -> GameObject& {
        GameObject& o = Picture(scene, std::move(name), &clock, art.sprite, art.at, art.size);
        view.digits.push_back(o.GetComponent<engine::Image>());
        return o;
    };
    const auto at = [](float x, std::string_view sprite) { return Art{sprite, {x, kClockY}, kDigit}; };
    auto& five = digit("Hour5", at(kHourX, "Images/UI/Clock/5"));
    auto& six = digit("Hour6", at(kHourX, "Images/UI/Clock/6"));
    digit("Colon", {"Images/UI/Clock/colon", {kColonX, kClockY}, {26, kDigit.y}});
    auto& tensFive = digit("Tens5", at(kTensX, "Images/UI/Clock/5"));
    auto& tensZero = digit("Tens0", at(kTensX, "Images/UI/Clock/0"));
    auto& onesNine = digit("Ones9", at(kOnesX, "Images/UI/Clock/9"));
    auto& onesZero = digit("Ones0", at(kOnesX, "Images/UI/Clock/0"));
    digit("AM", kAm);
    view.rolls = {{&five, &six}, {&tensFive, &tensZero}, {&onesNine, &onesZero}};
    // Six in the morning strikes as the screen comes up.
    Sound(win, "Audio/chime_6am").playOnAwake = true;
    win.SetActive(false);

    // The loss: the dark the jumpscare left, its heat dying down. No buttons: the screen stands a
    // second before the menu, too short to reach one. The menu opens on this night's paper instead,
    // Play focused.
    auto& lose = Panel(scene, "LoseScreen", nullptr, kWholeScreen.at, kWholeScreen.size, Shade(0.02f));
    out.lose = &lose;
    Ground(scene, lose, 0.45f);
    Label(scene, "Label", &lose, General("lose"), kLoseTitle.at, kLoseTitle.size, 90).color = Danger();
    auto& caughtBy = Label(scene, "CaughtBy", &lose, "", kCaughtBy.at, kCaughtBy.size, 48);
    caughtBy.color = Shade(0.7f);
    auto& loseView = lose.AddComponent<LoseScreenView>();
    loseView.CaughtBy = &caughtBy;
    loseView.caughtByText = OfficeText("caught_by");
    lose.SetActive(false);

    // The Endless Nightmare's result: on the dark of the jumpscare that ended it, a card with the time
    // survived and the ways on.
    auto& result = Panel(scene, "EndlessNightmareResultScreen", nullptr, kWholeScreen.at, kWholeScreen.size,
                         Shade(0.03f));
    out.result = &result;
    Ground(scene, result, 0.6f);
    Picture(scene, "Card", &result, kResultCard.sprite, kResultCard.at, kResultCard.size);
    out.resultText =
        &Label(scene, "EndlessNightmareResultText", &result, "", kResultText.at, kResultText.size, 40);
    out.resultText->color = Shade(0.85f);
    out.resultText->wrap = true;
    out.minutes =
        &Label(scene, "MinutesTextEndlessNightmare", &result, "00", kMinutes.at, kMinutes.size, 150);
    auto& colon = Label(scene, "Colon", &result, ":", kResultColon.at, kResultColon.size, 150);
    out.seconds =
        &Label(scene, "SecondsTextEndlessNightmare", &result, "00", kSeconds.at, kSeconds.size, 150);
    for (engine::Text* digits : {out.minutes, &colon, out.seconds}) {
        digits->font = "Bold";
        digits->color = Shade(0.9f);
    }
    out.share = &scene.Create("Share").AddComponent<Share>();
    return out;
}

// The night's controller: the clock, the enemies, the win and the loss, and the story videos.
GameController& BuildNightController(Scene& scene, const Hud& hud, const Office& office,
                                     const CameraPanel& cameras, const EndScreens& ends) {
    auto& game = scene.Create("GameController").AddComponent<GameController>();
    game.TimeText = hud.time;
    game.pollyVisualizationController = cameras.devices.polly;
    game.camerasController = cameras.devices.cameras;
    game.closet = office.closet;
    game.WinScreen = ends.win;
    game.LoseScreen = ends.lose;
    game.BertKillVideo = engine::Resources::LoadCutscene("Cutscenes/bert");
    game.RonaldKillVideo = engine::Resources::LoadCutscene("Cutscenes/ronald");
    game.GarryKillVideo = engine::Resources::LoadCutscene("Cutscenes/garry");
    game.PollyKillVideo = engine::Resources::LoadCutscene("Cutscenes/polly");
    game.FinalVideo = engine::Resources::LoadCutscene("Cutscenes/final");
    game.share = ends.share;
    game.EndlessNightmareResultScreen = ends.result;
    game.EndlessNightmareResultText = ends.resultText;
    game.MinutesTextEndlessNightmare = ends.minutes;
    game.SecondsTextEndlessNightmare = ends.seconds;
    cameras.devices.polly->gameController = &game;
    return game;
}

// The pause menu: the night held behind a card, the office dim under it, the three ways on it. And the
// Endless Nightmare result's ways on: share, or the same two ways out.
void BuildPauseMenu(Scene& scene, PauseController& pause, GameController& game, const EndScreens& ends) {
    auto& menu = Panel(scene, "PauseMenu", nullptr, kWholeScreen.at, kWholeScreen.size, Shade(0.02f, 0.85f));
    Picture(scene, "Card", &menu, kPauseCard.sprite, kPauseCard.at, kPauseCard.size);
    auto& paused = Label(scene, "Label", &menu, General("paused"), kPausedTitle.at, kPausedTitle.size, 72);
    paused.font = "Bold";
    paused.color = Shade(0.85f);
    pause.PauseMenu = &menu;
    pause.ResumeButton = &Button(scene, "Resume", &menu, General("resume"), kResume.at, kResume.size);
    pause.RestartButtons.push_back(
        &Button(scene, "Restart", &menu, General("restart"), kRestart.at, kRestart.size));
    pause.HomeButtons.push_back(&Button(scene, "Home", &menu, General("main_menu"), kHome.at, kHome.size));
    menu.SetActive(false);

    game.ShareButton = &Button(scene, "ShareButton", ends.result, General("share"), kShare.at, kShare.size);
    pause.RestartButtons.push_back(&Button(scene, "ResultRestart", ends.result, General("restart"),
                                           kResultRestart.at, kResultRestart.size));
    pause.HomeButtons.push_back(
        &Button(scene, "ResultHome", ends.result, General("main_menu"), kResultHome.at, kResultHome.size));
    ends.result->SetActive(false);
}

// Each camera room's tone: one of four rooms' clips, at the room's own pitch and loudness.
std::map<std::string, MonitorSounds::CameraTone, std::less<>> CameraTones() {
    const auto tone = [](std::string_view clip, float pitch, float volume) {
        return MonitorSounds::CameraTone{engine::Resources::LoadAudio(clip), pitch, volume};
    };
    return {
        {"1-A", tone("Audio/rooms/stage", 1.0f, 0.9f)},    {"1-B", tone("Audio/rooms/stage", 1.18f, 0.7f)},
        {"2-A", tone("Audio/rooms/hall", 1.0f, 1.0f)},     {"2-B", tone("Audio/rooms/storage", 1.0f, 1.0f)},
        {"3-A", tone("Audio/rooms/hall", 0.86f, 0.9f)},    {"3-B", tone("Audio/rooms/hall", 1.14f, 0.9f)},
        {"4-A", tone("Audio/rooms/kitchen", 1.0f, 1.0f)},  {"4-B", tone("Audio/rooms/kitchen", 0.8f, 0.9f)},
        {"4-C", tone("Audio/rooms/storage", 1.25f, 0.9f)},
    };
}

// What the night sounds like under everything, and what the monitor sounds like.
void BuildSounds(Scene& scene, const CameraPanel& cameras) {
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
    monitor.CameraPanel = cameras.root;
    monitor.switchClip = engine::Resources::LoadAudio("Audio/monitor_switch");
    monitor.staticClip = engine::Resources::LoadAudio("Audio/camera_switch");
    monitor.alarm = cameras.devices.alarmRing;
    monitor.roomTone = &scene.Create("CameraRoomTone", &monitorObject).AddComponent<engine::AudioSource>();
    monitor.cameraTones = CameraTones();
    auto& snow = Fill(scene, "Snow", cameras.devices.cameraView);
    snow.AddComponent<engine::Image>().color = Shade(0.6f, 0.22f);
    snow.GetComponent<engine::Image>()->raycastTarget = false;
    snow.SetActive(false);
    monitor.Snow = &snow;

    // The ratchet of the music box while it is wound.
    auto& windObject = scene.Create("WindSound");
    Sound(windObject, "Audio/wind").SetLoop(true);
    windObject.AddComponent<WindSound>().music = cameras.devices.music;

    // A click on every button of the night.
    auto& clickObject = scene.Create("Clicks");
    clickObject.AddComponent<engine::AudioSource>();
    clickObject.AddComponent<ButtonClicks>().click = engine::Resources::LoadAudio("Audio/click");
}

// The desktop's keys, which act only where a tap would reach the control.
void BuildDeskKeys(Scene& scene, PauseController& pause, const Office& office, const CameraPanel& cameras,
                   const Hud& hud) {
    auto& keys = scene.Create("DeskKeys").AddComponent<DeskKeys>();
    keys.pause = &pause;
    keys.cameraPanel = cameras.root;
    keys.cameraToggle = hud.cameraToggle;
    keys.closetButton = office.closetButton;
    keys.callButton = office.callButton;
    keys.cameras = CameraNames();
}

void Build(Scene& scene) {
    ResetNightState();
    PauseController& pause = BuildPause(scene);
    const Office office = BuildOffice(scene);
    const CameraPanel cameras = BuildCameraPanel(scene, office);
    BuildMaskWorn(scene, office);
    const Hud hud = BuildHud(scene, pause, office, cameras);
    BuildJumpscares(scene, office, cameras.devices);
    const EndScreens ends = BuildEndScreens(scene);
    GameController& game = BuildNightController(scene, hud, office, cameras, ends);
    BuildPauseMenu(scene, pause, game, ends);
    BuildSounds(scene, cameras);
    scene.Create("NightStage").AddComponent<NightStage>();
    BuildDeskKeys(scene, pause, office, cameras, hud);
}

}  // namespace

void RegisterGameScene() {
    engine::SceneManager::Register("Game", Build);
}
