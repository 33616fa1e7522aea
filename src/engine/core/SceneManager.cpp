#include "engine/core/SceneManager.h"

#include <map>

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
    static State s;
    return s;
}
}  // namespace

Event<const std::string&> SceneManager::sceneLoaded;

void SceneManager::Register(const std::string& name, Builder builder) { St().builders[name] = std::move(builder); }

bool SceneManager::Has(const std::string& name) { return St().builders.count(name) > 0; }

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
    auto it = s.builders.find(name);
    if (it == s.builders.end()) {
        Log::Warning("No scene named '{}'", name);
        return false;
    }
    s.hasPending = false;
    // The old scene goes completely (its OnDestroy handlers run) before the new one is built.
    if (s.current) {
        s.current->Unload();
        s.current.reset();
    }
    Time::ResetLevelTime();
    s.current = std::make_unique<Scene>(name);
    if (Trace::enabled()) Trace::Emit("scene", {{"name", name}});
    s.current->BeginBuild();
    it->second(*s.current);
    s.current->EndBuild();
    sceneLoaded.Raise(name);
    return true;
}

void SceneManager::ApplyPending() {
    if (!St().hasPending) return;
    const std::string name = St().pending;
    LoadNow(name);
}

bool SceneManager::hasPending() { return St().hasPending; }

Scene* SceneManager::Current() { return St().current.get(); }

void SceneManager::UnloadCurrent() {
    State& s = St();
    s.hasPending = false;
    if (s.current) {
        s.current->Unload();
        s.current.reset();
    }
}

}  // namespace engine
