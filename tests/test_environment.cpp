// Every test runs with SDL's dummy video and audio drivers and with the software renderer presenting
// without OpenGL, unless the caller chose otherwise. Set here rather than only through CTest, because
// CTest's test properties pass a single environment variable from a discovered list, and so that
// running the test binary by hand behaves the same. The tests read the source tree's assets; the
// program finds its own at start.
//
// Every test starts from a fresh program's state, as a headless run after another does, with no
// prefabs registered: so the whole suite passes in one process, in any order and repeated
// (tools/test runs it so, shuffled), as it does with CTest's process per test.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/Headless.h"
#include "engine/resources/Resources.h"

namespace {
class FreshProgram : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        engine::ResetForNextRun();
        engine::Resources::ClearPrefabs();
    }
};

const bool environmentSet = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    engine::Resources::SetAssetsFolder(BRINDLECOTE_ASSETS_DIR);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProgram);
    return true;
}();
}  // namespace
