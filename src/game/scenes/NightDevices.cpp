#include "game/scenes/NightDevices.h"

#include <string>

#include "engine/audio/AudioSource.h"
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
#include "game/presentation/CameraFigure.h"
#include "game/presentation/PollyRun.h"
#include "game/presentation/PollyVisualizationController.h"
#include "game/scenes/SceneKit.h"

namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using namespace scenekit;

constexpr Vec2 kFigureSize{240, 400};

// Placeholder figures until the art comes: a tinted shape with the enemy's name on it.
engine::Image& Figure(Scene& scene, std::string name, GameObject& view, engine::Color color,
                      std::string label) {
    GameObject& o = scene.Create(std::move(name), &view);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchor({0.5f, 0.5f});
    rt.sizeDelta = kFigureSize;
    auto& image = o.AddComponent<engine::Image>();
    image.color = color;
    image.raycastTarget = false;
    auto& text =
        Label(scene, "Label", &o, std::move(label), {kFigureSize.x / 2, 40}, {kFigureSize.x, 60}, 30);
    text.color = Shade(0.9f);
    o.SetActive(false);
    return image;
}

// A broken body lies in one place on its camera.
engine::Image& BrokenBody(Scene& scene, std::string name, GameObject& view, const CameraContent& content,
                          const std::string& entry, std::string label) {
    engine::Image& image = Figure(scene, std::move(name), view, Shade(0.35f, 0.9f), std::move(label));
    image.GetComponent<engine::RectTransform>()->sizeDelta = {300, 160};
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

template <class Enemy>
void Dress(Scene& scene, GameObject& holder, engine::Image& image, const CameraContent& content) {
    auto& figure = scene.Create(std::string(Enemy::Name) + "Figure", &holder).AddComponent<CameraFigure>();
    figure.CameraImage = &image;
    figure.Follow(
        Enemy::PositionChanged, [] { return Enemy::Position(); }, content.placements, Enemy::Name);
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
    out.musicBox = &boxObject.AddComponent<PollyMusicBox>();

    // The camera view.
    out.cameras = panel.GetComponent<CamerasController>();
    if (!out.cameras) out.cameras = &panel.AddComponent<CamerasController>();
    CamerasController& cameras = *out.cameras;
    GameObject& screen = Panel(scene, "CameraView", &panel, view.Center(), view.size(), Shade(0.08f));
    screen.GetComponent<engine::Image>()->raycastTarget = false;
    GameObject& picture = Fill(scene, "CameraImage", &screen);
    cameras.CameraImage = &picture.AddComponent<engine::Image>();
    cameras.CameraImage->raycastTarget = false;
    picture.AddComponent<engine::MonitorEffect>();  // noise, scanlines and flicker over the picture
    cameras.CameraText =
        &Label(scene, "CameraText", &screen, "", {300, 40}, {560, 60}, 36, engine::TextAlignment::Left);

    cameras.BrokenPollyImage =
        &BrokenBody(scene, "BrokenPollyImage", screen, content, "BrokenPolly", "Polly");
    cameras.BrokenBertImage = &BrokenBody(scene, "BrokenBertImage", screen, content, "BrokenBert", "Bert");
    cameras.BrokenGarryImage =
        &BrokenBody(scene, "BrokenGarryImage", screen, content, "BrokenGarry", "Garry");
    cameras.BrokenRonaldImage =
        &BrokenBody(scene, "BrokenRonaldImage", screen, content, "BrokenRonald", "Ronald");
    cameras.PollyImage = &Figure(scene, "PollyImage", screen, {0.62f, 0.52f, 0.66f, 1}, "Polly");
    cameras.BertImage = &Figure(scene, "BertImage", screen, {0.55f, 0.42f, 0.30f, 1}, "Bert");
    cameras.GarryImage = &Figure(scene, "GarryImage", screen, {0.40f, 0.50f, 0.38f, 1}, "Garry");
    cameras.RonaldImage = &Figure(scene, "RonaldImage", screen, {0.62f, 0.30f, 0.26f, 1}, "Ronald");
    cameras.MuskduckImage = &Figure(scene, "MuskduckImage", screen, {0.36f, 0.42f, 0.55f, 1}, "Muskduck");
    cameras.PollyImage->GetComponent<engine::RectTransform>()->anchoredPosition = {-120, 40};

    GameObject& figures = scene.Create("CameraFigures");
    Dress<Bert>(scene, figures, *cameras.BertImage, content);
    Dress<Garry>(scene, figures, *cameras.GarryImage, content);
    Dress<Ronald>(scene, figures, *cameras.RonaldImage, content);
    Dress<Muskduck>(scene, figures, *cameras.MuskduckImage, content);

    // The wind button, held to wind, with the gauge of the music still to play above it.
    // A hold button takes raw presses and releases rather than clicks.
    GameObject& windObject = Panel(scene, "PollyMusicBoxButton", &screen,
                                   {view.width - 230, view.height - 80}, {380, 100}, Shade(0.22f, 0.92f));
    Label(scene, "Label", &windObject, "Hold to wind (W)", {190, 50}, {380, 100}, 36).color = Shade(0.9f);
    auto& hold = windObject.AddComponent<engine::PointerHandler>();
    PollyMusicBox* box = out.musicBox;
    hold.BindDown([box](const engine::PointerEventData& d) { box->OnDown(&d); });
    hold.BindUp([box](const engine::PointerEventData& d) { box->OnUp(&d); });
    Panel(scene, "MusicBoxGaugeBack", &windObject, {190, -40}, {380, 24}, Shade(0.15f))
        .GetComponent<engine::Image>()
        ->raycastTarget = false;
    GameObject& gauge = Panel(scene, "MusicBoxGauge", &windObject, {190, -40}, {380, 24}, Shade(0.75f));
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
    auto& off = Button(scene, "AlarmOffButton", &screen, "Alarm off (A)", {230, view.height - 80}, {380, 100},
                       [&alarm] { alarm.OffAlarm(); });
    off.GetComponent<engine::Image>()->color = Danger(0.95f);
    off.gameObject().SetActive(false);
    alarm.AlarmOffButton = &off.gameObject();
    cameras.AlarmButton = &off.gameObject();
    for (const auto& child : map.children()) {
        if (!IsCamera(child->name)) continue;
        GameObject& marker = Fill(scene, "AlarmMarker", child.get());
        auto& markerImage = marker.AddComponent<engine::Image>();
        markerImage.color = Danger(0);
        markerImage.raycastTarget = false;
        auto& button = child->AddComponent<CameraButton>();
        button.image = &markerImage;
        button.animator = &child->AddComponent<engine::Animator>();
    }
    GameObject& light = Fill(scene, "AlarmLight", &office);
    auto& lightImage = light.AddComponent<engine::Image>();
    lightImage.color = Danger(0);
    lightImage.raycastTarget = false;
    alarm.OfficeAnimator = &light.AddComponent<engine::Animator>();
    light.AddComponent<AlarmLight>();

    // Polly's visualizer, her run across the office and her jumpscare over everything.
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
    GameObject& ghost =
        Panel(scene, "PollyGhost", &office, {1760, 980}, {120, 120}, {0.55f, 0.75f, 1.0f, 0.25f});
    ghost.GetComponent<engine::Image>()->raycastTarget = false;
    ghost.SetActive(false);
    polly.GhostObject = &ghost;
    GameObject& run =
        Panel(scene, "PollyRunFigure", &office, {-200, 640}, {260, 440}, {0.62f, 0.52f, 0.66f, 1});
    run.GetComponent<engine::Image>()->raycastTarget = false;
    Label(scene, "Label", &run, "Polly", {130, 40}, {260, 60}, 34).color = Shade(0.95f);
    auto& runner = run.AddComponent<PollyRun>();
    runner.StartVector = {-200, 640};
    runner.EndVector = {960, 600};
    run.SetActive(false);
    polly.PollyRun = &runner;
    GameObject& jumpscare = Panel(scene, "PollyJumpscare", nullptr, {960, 540}, {1920, 1080}, Danger(0.92f));
    Label(scene, "Label", &jumpscare, "POLLY", {960, 540}, {1200, 300}, 220).color = Shade(0.05f);
    jumpscare.SetActive(false);
    polly.PollyJumpscare = &jumpscare;
    return out;
}
