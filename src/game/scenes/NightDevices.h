#pragma once
// The night scene's alarm, music box, Polly and camera monitor, built into a scene that the night's
// builder has laid out (the office, the camera panel with its map):
//
//   NightDevices devices = BuildNightDevices(scene, office, cameraPanel, cameraMap, {40, 40, 1400, 860});
//   game.camerasController = devices.cameras;
//   game.pollyVisualizationController = devices.polly;
//
// What it adds:
//   - on the panel (its CamerasController, created if it has none): the camera view in the given
//     canvas rect, with the picture (in the monitor look), the caption "CameraText", the enemies'
//     figures ("BertImage", …),
//     their broken bodies, the wind button "PollyMusicBoxButton" with the music box's gauge, and the
//     alarm-off control "AlarmOffButton";
//   - on every map button (children of the map named by their cameras): the alarm marker, and the
//     CameraButton whose tap shows the camera;
//   - in the office: the alarm light and Polly's running figure;
//   - at the scene root: the alarm ("Alarm"), the music box ("PollyMusicBox"), Polly's visualizer and
//     the four walkers' visualizers, whose door figures and jumpscares the builder wires, as it does
//     Polly's jumpscare (they belong above every control of the scene).
// It returns what the rest of the night is wired to, so nothing it made needs finding by name.
// The cameras where the alarm rings and the figures' placements come from assets/data/cameras.json.
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine {
class AudioSource;
}  // namespace engine

class AlarmController;
class BertVisualizationController;
class GarryVisualizationController;
class MuskduckVisualization;
class RonaldVisualizationController;
class CamerasController;
class PollyMusicBox;
class PollyVisualizationController;

struct NightDevices {
    CamerasController* cameras = nullptr;
    AlarmController* alarm = nullptr;
    PollyMusicBox* musicBox = nullptr;
    engine::AudioSource* music = nullptr;      // the music box's tune
    engine::AudioSource* alarmRing = nullptr;  // the alarm's ringing
    engine::GameObject* cameraView = nullptr;  // the monitor's picture, in the view rect
    PollyVisualizationController* polly = nullptr;
    // The walkers' visualizers: the builder wires their door figures and jumpscares.
    BertVisualizationController* bert = nullptr;
    GarryVisualizationController* garry = nullptr;
    RonaldVisualizationController* ronald = nullptr;
    MuskduckVisualization* muskduck = nullptr;
};

NightDevices BuildNightDevices(engine::Scene& scene, engine::GameObject& office, engine::GameObject& panel,
                               engine::GameObject& map, engine::Rect view);
