#pragma once
// The mini-games' real scenes, loaded by name and played through their controls, read from the trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Systems.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiSystems.h"
#include "game/night_fixture.h"
#include "game/scene_lookup.h"
#include "game/scenes/Scenes.h"

namespace minigametest {

class MiniGameTest : public nighttest::NightTest, protected scenetest::SceneLookup {
  protected:
    void SetUp() override {
        NightTest::SetUp();
        engine::InstallSystems();
        RegisterScenes();
        engine::Log::SetListener([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::SetListener(nullptr);
        engine::Input::Reset();
        NightTest::TearDown();
    }

    static engine::Scene& LoadScene(const std::string& name) {
        EXPECT_TRUE(engine::SceneManager::LoadNow(name)) << name;
        return *engine::SceneManager::Current();
    }
    // A tap on a control: down before one frame, up before the next.
    static void Tap(const std::string& name) {
        if (!PointAt(name)) return;
        engine::Input::PointerDown();
        Frames(1);
        engine::Input::PointerUp();
        Frames(1);
    }
    // The scene names loaded during the trace, in order.
    static std::vector<std::string> Scenes(const nighttest::TraceLog& trace) {
        std::vector<std::string> names;
        for (auto& e : trace.Events("scene")) names.push_back(e["name"]);
        return names;
    }
    // The analytics events' names, in order.
    static std::vector<std::string> AnalyticsNames(const nighttest::TraceLog& trace) {
        std::vector<std::string> names;
        for (auto& e : trace.Events("analytics")) names.push_back(e["name"]);
        return names;
    }
    // Whether a warning logged since the test began says `what`.
    bool Warned(const std::string& what) const {
        for (const auto& w : warnings)
            if (w.find(what) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> warnings;
};

}  // namespace minigametest
