#include "engine/core/Engine.h"

#include <algorithm>
#include <array>

#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
std::array<std::vector<FrameSystem*>, std::size_t(FrameStage::Count)>& Systems() {
    static std::array<std::vector<FrameSystem*>, std::size_t(FrameStage::Count)> systems;
    return systems;
}
void Run(FrameStage stage) {
    for (FrameSystem* s : Systems()[std::size_t(stage)]) s->Tick();
}
}  // namespace

void Engine::AddSystem(FrameStage stage, FrameSystem& system) {
    auto& list = Systems()[std::size_t(stage)];
    if (std::find(list.begin(), list.end(), &system) == list.end()) list.push_back(&system);
}

void Engine::RemoveSystem(FrameSystem& system) {
    for (auto& list : Systems()) std::erase(list, &system);
}

void Engine::Frame(float unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    Run(FrameStage::Input);
    if (Scene* scene = SceneManager::Current()) {
        scene->RunStart();
        scene->RunUpdate();
    }
    Routines::Tick(Time::deltaTime());
    Run(FrameStage::Tweens);
    Run(FrameStage::Audio);
    Run(FrameStage::Contacts);
    if (Scene* scene = SceneManager::Current()) scene->FlushDestroys();
    SceneManager::ApplyPending();
    Run(FrameStage::Draw);
}

}  // namespace engine
