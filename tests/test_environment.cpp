// Every test runs with SDL's dummy video and audio drivers and with the software renderer presenting
// without OpenGL, unless the caller chose otherwise. Set here rather than only through CTest, because
// CTest's test properties pass a single environment variable from a discovered list, and so that
// running the test binary by hand behaves the same. The tests read the source tree's assets; the
// program finds its own at start.
#include <cstdlib>

#include "engine/resources/Resources.h"

namespace {
const bool environmentSet = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    engine::Resources::SetAssetsFolder(BRINDLECOTE_ASSETS_DIR);
    return true;
}();
}  // namespace
