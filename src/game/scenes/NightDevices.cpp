#include "game/scenes/NightDevices.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/localization/Localization.h"
#include "engine/localization/TextFormat.h"
#include "engine/render/MonitorEffect.h"
#include "engine/resources/Resources.h"
#include "engine/sprites/Animator.h"
#include "engine/ui/PointerHandler.h"
#include "game/enemies/Bert.h"
#include "game/enemies/Garry.h"
#include "game/enemies/Muskduck.h"
#include "game/enemies/Ronald.h"
#include "game/office/AlarmController.h"
#include "game/office/AlarmLight.h"
#include "game/office/CameraButton.h"
#include "game/office/CameraContent.h"
#include "game/office/CamerasController.h"
#include "game/office/PollyMusicBox.h"
#include "game/presentation/BertVisualizationController.h"
#include "game/presentation/GarryVisualizationController.h"
#include "game/presentation/MuskduckVisualization.h"
#include "game/presentation/PollyRun.h"
#include "game/presentation/PollyVisualizationController.h"
#include "game/presentation/RonaldVisualizationController.h"
#include "game/profile/PlayerSettings.h"
#include "game/scenes/SceneKit.h"

namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using namespace scenekit;

// A control's hint with the key the player has bound to it: "Hold to wind (W)".
std::string BoundKey(std::string_view key, std::string_view action) {
    return engine::FormatText(engine::Localization::GetString("Office", key),
                              {PlayerSettings::KeyFor(action)});
}

// The wind button's hint as the player winds: held, or tapped once to start and once to stop.
std::string_view WindHintKey() {
    return PlayerSettings::Flag(PlayerSettings::kWindToggle) ? "wind_tap" : "wind";
}

constexpr Vec2 kFigureSize{400, 800};
constexpr Vec2 kBodySize{600, 300};

// The plan of the monitor (in the view rect; the bottom row is measured from its bottom edge) and of
// what the devices add to the office.
constexpr Spot kCameraCaption{{300, 40}, {560, 60}};
// Polly sits by the music box, in the middle of the room's floor.
constexpr Vec2 kPollyFeet{-190, 230};
constexpr float kPollyScale = 0.62f;
constexpr Vec2 kControlSize{380, 100};
constexpr float kControlRowFromBottom = 80, kControlFromSide = 230;
constexpr Spot kGauge{{190, -40}, {380, 24}};  // above the wind button, in its rect
// A ghost Polly's mark on the office: her music box's ghost on the desk's edge.
constexpr Art kPollyGhost{"Images/Office/polly_ghost", {1560, 770}, {180, 200}};
// She runs in through the left doorway and across the office towards the desk.
constexpr Art kPollyRun{"Images/Enemies/PollyRun", {-300, 620}, {520, 760}};
constexpr Vec2 kPollyRunEnd{980, 660};

// An enemy's image on the camera picture: placed by its feet (the bottom middle of the picture), so a
// placement names the spot on the floor and the scale grows the figure upwards from there.
engine::Image& Figure(Scene& scene, std::string name, GameObject& view, std::string_view sprite,
                      Vec2 size = kFigureSize) {
    GameObject& o = scene.Create(std::move(name), &view);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchor({0.5f, 0.5f});
    rt.pivot = {0.5f, 1.0f};
    rt.sizeDelta = size;
    auto& image = o.AddComponent<engine::Image>();
    image.sprite = engine::Resources::LoadSprite(sprite, engine::Resources::Missing::Quiet);
    image.raycastTarget = false;
    o.SetActive(false);
    return image;
}

// A broken body lies in one place on its camera.
engine::Image& BrokenBody(Scene& scene, std::string name, GameObject& view, const CameraContent& content,
                          const std::string& entry) {
    engine::Image& image = Figure(scene, std::move(name), view, "Images/Enemies/" + entry, kBodySize);
    for (const CameraPlacement& p : content.placements) {
        if (p.enemy != entry) continue;
        image.GetComponent<engine::RectTransform>()->anchoredPosition = p.position;
        image.gameObject().transform.localScale = {p.scale, p.scale};
        if (auto sprite = engine::Resources::LoadSprite(p.sprite, engine::Resources::Missing::Quiet))
            image.sprite = sprite;
        break;
    }
    return image;
}

template <class Visualizer>
Visualizer& Visualize(Scene& scene, GameObject& holder, std::string_view enemy, engine::Image& image,
                      const CameraContent& content, engine::Color ghost) {
    auto& v = scene.Create(std::string(enemy) + "Visualization", &holder).AddComponent<Visualizer>();
    v.CameraImage = &image;
    v.positionImageStructs = PositionImageStructsOf(content, enemy);
    v.ghostColor = ghost;
    return v;
}

}  // namespace

NightDevices BuildNightDevices(Scene& scene, GameObject& office, GameObject& panel, GameObject& map,
                               engine::Rect view) {
    const CameraContent content = LoadCameraContent();
    NightDevices out;

    // The music box plays from the start of the night, muted until the monitor shows its camera.
    GameObject& boxObject = scene.Create("PollyMusicBox");
    auto& music = boxObject.AddComponent<engine::AudioSource>();
    music.SetClip(engine::Resources::LoadAudio("Audio/music_box"));
    if (!music.clip()) music.SetClip(engine::AudioClip::Silent("music_box", 48));
    music.playOnAwake = true;
    music.SetMute(true);
    out.music = &music;
    out.musicBox = &boxObject.AddComponent<PollyMusicBox>();

    // The camera view.
    out.cameras = panel.GetComponent<CamerasController>();
    if (!out.cameras) out.cameras = &panel.AddComponent<CamerasController>();
    CamerasController& cameras = *out.cameras;
    GameObject& screen = Panel(scene, "CameraView", &panel, view.Center(), view.size(), Shade(0.08f));
    out.cameraView = &screen;
    screen.GetComponent<engine::Image>()->raycastTarget = false;
    GameObject& picture = Fill(scene, "CameraImage", &screen);
    cameras.CameraImage = &picture.AddComponent<engine::Image>();
    cameras.CameraImage->raycastTarget = false;
    // Noise, scanlines and flicker over the picture; a calmer flicker if the player reduces flashing.
    picture.AddComponent<engine::MonitorEffect>().calm =
        PlayerSettings::Flag(PlayerSettings::kReduceFlashing);
    cameras.CameraText = &Label(scene, "CameraText", &screen, "", kCameraCaption.at, kCameraCaption.size, 36,
                                engine::TextAlignment::Left);

    cameras.BrokenPollyImage = &BrokenBody(scene, "BrokenPollyImage", screen, content, "BrokenPolly");
    cameras.BrokenBertImage = &BrokenBody(scene, "BrokenBertImage", screen, content, "BrokenBert");
    cameras.BrokenGarryImage = &BrokenBody(scene, "BrokenGarryImage", screen, content, "BrokenGarry");
    cameras.BrokenRonaldImage = &BrokenBody(scene, "BrokenRonaldImage", screen, content, "BrokenRonald");
    cameras.PollyImage = &Figure(scene, "PollyImage", screen, "Images/Enemies/Polly/1");
    cameras.PollyImage->GetComponent<engine::RectTransform>()->anchoredPosition = kPollyFeet;
    cameras.PollyImage->gameObject().transform.localScale = {kPollyScale, kPollyScale};
    cameras.BertImage = &Figure(scene, "BertImage", screen, "Images/Enemies/Bert");
    cameras.GarryImage = &Figure(scene, "GarryImage", screen, "Images/Enemies/Garry");
    cameras.RonaldImage = &Figure(scene, "RonaldImage", screen, "Images/Enemies/Ronald");
    cameras.MuskduckImage = &Figure(scene, "MuskduckImage", screen, "Images/Enemies/Muskduck");

    GameObject& figures = scene.Create("CameraFigures");
    const NightColors& colors = content.colors;
    out.bert = &Visualize<BertVisualizationController>(scene, figures, Bert::Name, *cameras.BertImage,
                                                       content, colors.bertGhost);
    out.garry = &Visualize<GarryVisualizationController>(scene, figures, Garry::Name, *cameras.GarryImage,
                                                         content, colors.garryGhost);
    out.ronald = &Visualize<RonaldVisualizationController>(scene, figures, Ronald::Name, *cameras.RonaldImage,
                                                           content, colors.ronaldGhost);
    out.muskduck = &Visualize<MuskduckVisualization>(scene, figures, Muskduck::Name, *cameras.MuskduckImage,
                                                     content, {1, 1, 1, 1});

    // The wind button, held to wind, with the gauge of the music still to play above it. A hold
    // button takes raw presses and releases rather than clicks; the music box listens to them.
    const float controlRow = view.height - kControlRowFromBottom;
    GameObject& windObject = Panel(scene, "PollyMusicBoxButton", &screen,
                                   {view.width - kControlFromSide, controlRow}, kControlSize, Shade(0.22f));
    Label(scene, "Label", &windObject, BoundKey(WindHintKey(), "Wind"), kControlSize * 0.5f, kControlSize, 34)
        .color = Shade(0.9f);
    windObject.AddComponent<engine::PointerHandler>();
    PollyMusicBox* box = out.musicBox;
    Panel(scene, "MusicBoxGaugeBack", &windObject, kGauge.at, kGauge.size, Shade(0.15f))
        .GetComponent<engine::Image>()
        ->raycastTarget = false;
    GameObject& gauge = Panel(scene, "MusicBoxGauge", &windObject, kGauge.at, kGauge.size, Shade(0.75f));
    auto& gaugeImage = *gauge.GetComponent<engine::Image>();
    gaugeImage.fillMethod = engine::FillMethod::Horizontal;
    gaugeImage.raycastTarget = false;
    box->Image = &gaugeImage;
    box->WindButton = &windObject;
    cameras.PollyMusicBox = box;
    cameras.PollyMusicBoxButton = &windObject;
    windObject.SetActive(false);

    // The alarm: its ringing, the control that switches it off, the markers on the map, the office light.
    GameObject& alarmObject = scene.Create("Alarm");
    auto& ring = alarmObject.AddComponent<engine::AudioSource>();
    ring.SetClip(engine::Resources::LoadAudio("Audio/alarm"));
    ring.SetLoop(true);
    auto& alarm = alarmObject.AddComponent<AlarmController>();
    out.alarm = &alarm;
    alarm.CamerasList = content.alarmCameras;
    alarm.CameraButtons = &map;
    out.alarmRing = &ring;
    auto& off = Button(scene, "AlarmOffButton", &screen, BoundKey("alarm_off", "AlarmOff"),
                       {kControlFromSide, controlRow}, kControlSize);
    off.GetComponent<engine::Image>()->color = Danger(0.95f);
    off.gameObject().SetActive(false);
    alarm.AlarmOffButton = &off.gameObject();
    cameras.AlarmButton = &off.gameObject();
    for (const auto& child : map.children()) {
        if (!IsCamera(child->name)) continue;
        // A frame of ember round the whole room, its lamp at the corner, clear of the room's label.
        const Vec2 room = child->GetComponent<engine::RectTransform>()->sizeDelta;
        GameObject& marker = Picture(scene, "AlarmMarker", child.get(), "Images/UI/alarm_ring", room * 0.5f,
                                     room + Vec2{24, 24});
        auto& markerImage = *marker.GetComponent<engine::Image>();
        markerImage.color = {1, 1, 1, 0};
        markerImage.raycastTarget = false;
        auto& button = child->AddComponent<CameraButton>();
        button.image = &markerImage;
        button.animator = &child->AddComponent<engine::Animator>();
        button.cameras = &cameras;
    }
    GameObject& light = Fill(scene, "AlarmLight", &office);
    auto& lightImage = light.AddComponent<engine::Image>();
    lightImage.color = Danger(0);
    lightImage.raycastTarget = false;
    alarm.OfficeAnimator = &light.AddComponent<engine::Animator>();
    light.AddComponent<AlarmLight>().maxAlpha = 0.24f;  // a pulse over the office, not a red screen

    // Polly's visualizer and her run across the office.
    GameObject& visObject = scene.Create("PollyVisualization");
    visObject.AddComponent<engine::AudioSource>();
    auto& polly = visObject.AddComponent<PollyVisualizationController>();
    out.polly = &polly;
    polly.PollyRunAudio = engine::Resources::LoadAudio("Audio/polly_run");
    if (!polly.PollyRunAudio) polly.PollyRunAudio = engine::AudioClip::Silent("polly_run", 3);
    for (int i = 1; i <= 3; ++i)
        if (auto s = engine::Resources::LoadSprite("Images/Enemies/Polly/" + std::to_string(i),
                                                   engine::Resources::Missing::Quiet))
            polly.CameraSprites.push_back(s);
    polly.CameraImage = cameras.PollyImage;
    polly.ghostColor = content.colors.pollyGhost;
    // A ghost Polly leaves her mark on the office for the whole night.
    GameObject& ghost = Still(scene, "PollyGhost", &office, kPollyGhost);
    ghost.SetActive(false);
    polly.GhostObject = &ghost;
    GameObject& run = Still(scene, "PollyRunFigure", &office, kPollyRun);
    auto& runner = run.AddComponent<PollyRun>();
    runner.StartVector = kPollyRun.at;
    runner.EndVector = kPollyRunEnd;
    run.SetActive(false);
    polly.PollyRun = &runner;
    return out;
}
