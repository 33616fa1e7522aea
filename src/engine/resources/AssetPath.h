#pragma once
// Resource paths ("Images/Cameras/1-A") come from code and from data files. A path that data can
// name must stay inside the assets folder, so it is checked before it ever reaches the file system.
//
//   if (!IsSafeAssetPath(shot.image)) error("image path must be relative, without '..'");
#include <string_view>

namespace engine {

// True for a non-empty relative path of '/'-separated names: no leading '/', no '\\', no drive or
// scheme (':'), no empty, "." or ".." segment, no control characters.
bool IsSafeAssetPath(std::string_view path);

}  // namespace engine
