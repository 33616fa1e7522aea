#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <memory>

#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
void Run(const std::vector<FrameSystem*>& systems) {
    for (FrameSystem* s : systems) s->Tick();
}
}  // namespace

Engine::Engine() : previous_(current_) {
    current_ = this;
    ++epoch_;
}

Engine::~Engine() {
    assert(current_ == this && "engines end in the reverse order of their making");
    // The scene goes first, while every service its components leave still stands; then the
    // services, the last made first. One that a destructor makes anew is destroyed in its turn.
    SceneManager::UnloadCurrent();
    // A service that a destructor makes anew goes too, so none is remembered from here on.
    clearing_ = true;
    ++epoch_;
    services_.Clear();
    current_ = previous_;
    ++epoch_;
}

Engine& Engine::MakeFallback() {
    // A program that made no engine of its own: one for the rest of its life.
    static std::unique_ptr<Engine> fallback;
    fallback = std::make_unique<Engine>();
    return *fallback;
}

void Engine::AddSystem(FrameStage stage, FrameSystem& system) {
    auto& list = Current().systems_[std::size_t(stage)];
    if (std::find(list.begin(), list.end(), &system) == list.end()) list.push_back(&system);
}

void Engine::RemoveSystem(FrameSystem& system) {
    for (auto& list : Current().systems_) std::erase(list, &system);
}

void Engine::Frame(float unscaledDelta) {
    Engine& e = Current();
    Time::BeginFrame(unscaledDelta);
    Run(e.systems_[std::size_t(FrameStage::Input)]);
    if (Scene* scene = SceneManager::Current()) {
        scene->RunStart();
        scene->RunUpdate();
    }
    Routines::Tick(Time::deltaTime());
    Run(e.systems_[std::size_t(FrameStage::Tweens)]);
    Run(e.systems_[std::size_t(FrameStage::Audio)]);
    Run(e.systems_[std::size_t(FrameStage::Contacts)]);
    if (Scene* scene = SceneManager::Current()) scene->FlushDestroys();
    SceneManager::ApplyPending();
    Run(e.systems_[std::size_t(FrameStage::Draw)]);
}

}  // namespace engine
