#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace engine {
namespace {
struct State {
    std::map<std::string, SceneManager::Builder> builders;
    std::unique_ptr<Scene> current;
    std::string pending;
    bool hasPending = false;
};
State& St() {
    return Engine::Service<State>();
}
}  // namespace

Event<const std::string&> SceneManager::sceneLoaded;

void SceneManager::Register(const std::string& name, Builder builder) {
    St().builders[name] = std::move(builder);
}

bool SceneManager::Has(const std::string& name) {
    return St().builders.count(name) > 0;
}

void SceneManager::LoadScene(const std::string& name) {
    if (!Has(name)) {
        Log::Warning("No scene named '{}'; staying in the current scene", name);
        return;
    }
    St().pending = name;
    St().hasPending = true;
}

bool SceneManager::LoadNow(const std::string& name) {
    State& s = St();
    if (!s.builders.count(name)) {
        Log::Warning("No scene named '{}'", name);
        return false;
    }
    std::string target = name;
    s.hasPending = false;
    // The old scene goes completely (its OnDestroy handlers run) before the new one is built. A load
    // asked for by one of those handlers replaces this one, as a later request in a frame does: the
    // scene it replaces is never built.
    if (s.current) {
        s.current->Unload();
        s.current.reset();
        if (s.hasPending) {
            target = s.pending;
            s.hasPending = false;
        }
    }
    Time::ResetLevelTime();
    // Every scene starts at normal speed: a pause left behind (asked for as the night ended) must not
    // freeze a menu or a mini-game that has no way to resume it.
    Time::setTimeScale(1);
    s.current = std::make_unique<Scene>(target);
    if (Trace::enabled()) Trace::Emit("scene", {{"name", target}});
    s.current->BeginBuild();
    s.builders.at(target)(*s.current);
    s.current->EndBuild();
    Log::Debug("Scene {} built", target);
    sceneLoaded.Raise(target);
    return true;
}

void SceneManager::ApplyPending() {
    if (!St().hasPending) return;
    const std::string name = St().pending;
    LoadNow(name);
}

bool SceneManager::hasPending() {
    return St().hasPending;
}

Scene* SceneManager::Current() {
    return St().current.get();
}

void SceneManager::UnloadCurrent() {
    State& s = St();
    if (s.current) {
        s.current->Unload();
        s.current.reset();
    }
    // After the unload: a load asked for by its OnDestroy handlers has no scene to follow.
    s.hasPending = false;
}

}  // namespace engine
