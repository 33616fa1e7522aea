#pragma once
// A sprite is a picture by reference: the asset file it comes from and its natural size in canvas
// units. The renderer rasterises and caches it; game code only passes sprites around.
#include <memory>
#include <string>

namespace engine {

struct Sprite {
    std::string name;  // the resource path it was loaded by ("Images/Cameras/1-A")
    std::string file;  // absolute file path (an .svg or .png under assets/)
    float width = 0;
    float height = 0;
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace engine
