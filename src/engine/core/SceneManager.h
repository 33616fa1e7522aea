#pragma once
// Scenes by name. A scene's builder creates its objects and wires them; SceneManager runs it inside a
// construction scope, so the new scene's Awake and OnEnable come after the builder is done.
//
//   SceneManager::Register("Game", BuildGameScene);
//   SceneManager::LoadScene("MainMenu");   // at the end of this frame: old scene destroyed, new one built
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace engine {

class Scene;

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

}  // namespace engine
