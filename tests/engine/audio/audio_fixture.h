#pragma once
// Audio tests: a fresh engine with the audio stage installed, a scene to put sources in, and the
// main mixer emptied between tests.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/core_fixture.h"

namespace enginetest {

class AudioTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::audio::InstallAudioSystems();
        engine::audio::Mixer::Main().Reset();
        scene_ = &LoadBuilt("AudioTest", [](engine::Scene&) {});
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::audio::Mixer::Main().Reset();
    }
    engine::AudioSource& NewSource(const std::string& name = "Source") {
        return scene_->Create(name).AddComponent<engine::AudioSource>();
    }
    engine::Scene* scene_ = nullptr;
};

}  // namespace enginetest
