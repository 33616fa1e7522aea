#pragma once
// What the night scene's cameras hold, as content data (assets/data/cameras.json): the cameras where
// the alarm can ring and, for each enemy, where its figure stands on each camera picture.
//
//   CameraContent content = LoadCameraContent();          // the game's file; problems are warnings
//   content.alarmCameras;                                 // {"1-A", "2-A", ...}
//   content.PlacementsOf("Bert", "2-A");                  // the alternatives for Bert on "2-A"
//
// File shape:
//   {"alarmCameras": ["2-A", ...],
//    "placements": {"Bert": [{"cam": "2-A", "position": [120, -40], "sprite": "Images/Enemies/Bert",
//                             "scale": 0.8}, ...], ...},
//    "ghostColors": {"Bert": [0.7, 0.85, 1, 0.85], ...},   red, green, blue, alpha from 0 to 1
//    "presenterColors": {"Bert": [...], "Polly": [...], "Garry": [...], "Ronald": [...]}}
// "alarmCameras" and "placements" are required (a missing one is reported). A camera that is not
// one of the nine, a malformed record, or a sprite path that leaves the assets folder is reported
// (file and entry named) and skipped; the rest still loads.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

// One placement of an enemy's figure on one camera.
struct CameraPlacement {
    std::string enemy;
    std::string cam;
    engine::Vec2 position;  // anchored position on the camera picture
    std::string sprite;     // resource path of the figure
    float scale = 1;
};

// The colours the night tints its figures with: each enemy's ghost, and the shared presenter's eyes
// and particles for each ghost that attacks.
struct NightColors {
    engine::Color bertGhost{0.72f, 0.86f, 1.0f, 0.85f};
    engine::Color garryGhost{0.72f, 0.86f, 1.0f, 0.85f};
    engine::Color ronaldGhost{0.72f, 0.86f, 1.0f, 0.85f};
    engine::Color pollyGhost{0.72f, 0.86f, 1.0f, 0.85f};
    engine::Color bertEyes{1, 1, 1, 1};
    engine::Color pollyEyes{1, 1, 1, 1};
    engine::Color garryEyes{1, 1, 1, 1};
    engine::Color ronaldEyes{1, 1, 1, 1};
};

struct CameraContent {
    std::vector<std::string> alarmCameras;
    NightColors colors;
    std::vector<CameraPlacement> placements;
    // Problems found while reading, one line each ("cameras.json: placements.Bert[2]: ...").
    std::vector<std::string> problems;

    std::vector<const CameraPlacement*> PlacementsOf(std::string_view enemy, std::string_view camera) const;
};

// The nine cameras of the building, in map order.
const std::vector<std::string>& CameraNames();
bool IsCamera(std::string_view name);

// Parses the text of a content file; `file` names it in the problems.
CameraContent ParseCameraContent(std::string_view text, std::string_view file);
// Reads the file (the game's own by default), logging every problem as a warning.
CameraContent LoadCameraContent(const std::filesystem::path& file = {});
