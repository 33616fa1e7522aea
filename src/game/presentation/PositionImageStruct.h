#pragma once
// One placement of an enemy's figure on one camera: the camera, where the figure stands on the picture
// (anchored position, from the middle of the view), the figure and its uniform scale. The placements
// are content data (assets/data/cameras.json); several for one camera are alternatives.
//
//   visualizer.positionImageStructs = PositionImageStructsOf(LoadCameraContent(), "Bert");
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/resources/Sprite.h"

struct CameraContent;

struct PositionImageStruct {
    std::string cam;
    engine::Vec2 position;
    engine::SpriteRef sprite;
    float scale = 1;
};

// The records of one enemy, in the file's order, each sprite loaded once.
std::vector<PositionImageStruct> PositionImageStructsOf(const CameraContent& content, std::string_view enemy);
