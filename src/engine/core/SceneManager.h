#pragma once
// Scenes by name. A scene's builder creates its objects and wires them; SceneManager runs it inside a
// construction scope, so the new scene's Awake and OnEnable come after the builder is done.
//
//   SceneManager::Register("Game", BuildGameScene);
//   SceneManager::LoadScene("MainMenu");   // at the end of this frame: old scene destroyed, new one built
//   SceneState<CamerasState>().current     // state that belongs to the current scene
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    // Deferred to the end of the frame; the last request of a frame wins, and so does one made by an
    // OnDestroy while the old scene unloads. An unknown name is a warning and changes nothing. The
    // new scene starts at time scale 1.
    static void LoadScene(const std::string& name);
    // Loads at once (program start and tests; never from inside a frame).
    static bool LoadNow(const std::string& name);
    // Frame loop: applies a pending load.
    static void ApplyPending();
    static bool hasPending();
    static Scene* Current();
    // Destroys the current scene (program exit, tests).
    static void UnloadCurrent();
    // Raised after a scene is built, with its name.
    static Event<const std::string&> sceneLoaded;
};

// The current scene's T (Scene::Own): state that belongs to a scene, such as the night's, is reached
// through it, and a scene built anew has it new. With no scene loaded (a test of one model), the
// engine keeps one of its own.
namespace detail {
struct NoSceneState {
    Services owned;
};
}  // namespace detail
template <class T>
T& SceneState() {
    if (Scene* scene = SceneManager::Current()) return scene->Own<T>();
    return Engine::Service<detail::NoSceneState>().owned.Get<T>();
}

}  // namespace engine
