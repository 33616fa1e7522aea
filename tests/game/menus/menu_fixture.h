#pragma once
// The menus' tests: the real scenes, a settings store of the test's own, the string tables ready,
// and taps and keys as a player gives them.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Systems.h"
#include "engine/audio/AudioChannels.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/platform/Links.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiSystems.h"
#include "game/menus/LanguageSettings.h"
#include "game/menus/MenuLinks.h"
#include "game/night_fixture.h"
#include "game/scene_lookup.h"
#include "game/scenes/Scenes.h"

namespace menutest {

class MenuTest : public nighttest::NightTest, protected scenetest::SceneLookup {
  protected:
    void SetUp() override {
        NightTest::SetUp();
        engine::InstallSystems();
        RegisterScenes();
        engine::Localization::Reset();
        engine::Localization::Initialize(engine::Localization::DefaultFolder(), 0);
        LanguageSettings::active = false;
        engine::Log::SetListener([this](engine::LogLevel level, std::string_view m) {
            if (level == engine::LogLevel::Warning) warnings.emplace_back(m);
        });
        MenuLinks::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return opens(url);
        });
    }
    void TearDown() override {
        engine::Log::SetListener(nullptr);
        MenuLinks::SetOpener(nullptr);
        engine::Links::Reset();
        engine::Input::Reset();
        engine::Tween::Reset();
        engine::audio::ResetChannelVolumes();
        engine::audio::Mixer::Main().SetMasterGain(1);
        engine::Application::Reset();
        engine::Localization::Reset();
        LanguageSettings::active = false;
        NightTest::TearDown();
    }

    // Whether the system opens a link (a test may refuse some).
    std::function<bool(const std::string&)> opens = [](const std::string&) { return true; };
    std::vector<std::string> opened;
    std::vector<std::string> warnings;

    static engine::Scene& Open(const std::string& scene) {
        engine::SceneManager::LoadNow(scene);
        Frames(1);  // Start runs at the first frame
        return *engine::SceneManager::Current();
    }
    // A tap as the player gives it: it must reach the control.
    static void Tap(const std::string& name) {
        if (!PointAt(name)) return;
        engine::Input::PointerDown();
        engine::Input::PointerUp();
        Frames(1);
    }
    static void Key(const std::string& key) {
        engine::Input::KeyDown(key);
        Frames(1);
        engine::Input::KeyUp(key);
        Frames(1);
    }
    void WriteSettings(const std::string& json) {
        engine::Settings::Close();
        std::ofstream(folder_ / "settings.json") << json;
        engine::Settings::Open(folder_);
    }
};

}  // namespace menutest
