#pragma once
// Shared fixture for engine tests: a fresh engine state per test and a frame driver.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }
    static void Fresh() {
        engine::SceneManager::UnloadCurrent();
        engine::Routines::Reset();
        engine::Time::Reset();
        engine::Random::Seed(1);
    }
    static void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine::Engine::Frame(dt);
    }
    // Loads a one-off scene built by the given function.
    static engine::Scene& LoadBuilt(const std::string& name, engine::SceneManager::Builder builder) {
        engine::SceneManager::Register(name, std::move(builder));
        engine::SceneManager::LoadNow(name);
        return *engine::SceneManager::Current();
    }
};

}  // namespace enginetest
