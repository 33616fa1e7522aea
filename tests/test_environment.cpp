// Every test runs with SDL's dummy video and audio drivers and with the software renderer presenting
// without OpenGL, unless the caller chose otherwise. Set here rather than only through CTest, because
// CTest's test properties pass a single environment variable from a discovered list, and so that
// running the test binary by hand behaves the same. The tests read the source tree's assets; the
// program finds its own at start.
//
// Every test runs in an engine of its own, made when it starts and ended when it ends, as a fresh
// program: so the whole suite passes in one process, in any order and repeated (tools/test runs it
// so, shuffled), as it does with CTest's process per test.
//
// No test may touch the data folder of whoever runs the tests: XDG_DATA_HOME points at an empty
// folder of this process's own (the programs the tests start inherit it), and a test that leaves
// anything there, rather than in a temporary folder of its own, fails the run, naming what it wrote.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "test_paths.h"

namespace {
namespace fs = std::filesystem;

class FreshProgram : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine_.emplace(); }
    void OnTestEnd(const ::testing::TestInfo&) override { engine_.reset(); }
    std::optional<engine::Engine> engine_;
};

class NoRealDataFolder : public ::testing::Environment {
  public:
    NoRealDataFolder() {
        std::string pattern = (fs::temp_directory_path() / "brindlecote-datahome-XXXXXX").string();
        if (mkdtemp(pattern.data())) home_ = pattern;
        // Even with no folder of our own, the player's must not be used: an unwritable place instead.
        setenv("XDG_DATA_HOME", home_.empty() ? "/nonexistent/brindlecote-tests" : home_.c_str(), 1);
    }
    ~NoRealDataFolder() override {
        std::error_code ec;
        if (!home_.empty()) fs::remove_all(home_, ec);
    }
    void TearDown() override {
        if (home_.empty()) return;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(home_, ec), end; !ec && it != end; it.increment(ec))
            ADD_FAILURE() << "a test wrote " << it->path().string()
                          << " into the default data folder; give it a temporary folder of its own";
    }

  private:
    fs::path home_;
};

const bool environmentSet = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    engine::Resources::SetAssetsFolder(testpaths::kAssets);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProgram);
    ::testing::AddGlobalTestEnvironment(new NoRealDataFolder);
    return true;
}();
}  // namespace
