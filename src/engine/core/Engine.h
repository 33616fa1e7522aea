#pragma once
// The engine: one object that owns every service of a running program (the scene manager, time,
// routines, input, the mixer, the caches of what was loaded, the settings store, the string tables,
// ...) and runs its frames. The application makes one at start; each test makes its own, so a fresh
// Engine is a fresh program.
//
//   engine::Engine engine;            // becomes the current engine until it is destroyed
//   engine::Engine::Frame(1.0f / 60); // one frame of the current engine
//
// Every layer keeps its service's storage in the current engine and its static accessors forward
// to it: a layer's state is `Engine::Service<State>()`, made at its first use and destroyed with the
// engine, the last made first, after the engine's scene is unloaded (so components leave their
// services while those still stand). Engines nest: a new one is current until it is destroyed, and
// then the one before it is again (a batch of runs makes one per run). A program that makes none (a
// benchmark, a fuzz target) gets one at its first use that lasts until it exits.
//
// The engine is used from the main thread only; a thread of its own (the sound card's) is handed
// what it reads when it starts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Services.h"

namespace engine {

enum class FrameStage { Input, Tweens, Audio, Contacts, Draw, Count };

// The frame loop. One frame, in this order:
//   input → Start/Update of live components → routines → tweens → audio → trigger contacts
//   → deferred destroys → a pending scene load → drawing
// Subsystems (UI input routing, tweens, audio, contacts, the renderer) plug in as FrameSystems.
class FrameSystem {
  public:
    virtual ~FrameSystem() = default;
    virtual void Tick() = 0;
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current() { return current_ ? *current_ : MakeFallback(); }
    // The current engine's one T, made at its first use.
    template <class T>
    static T& Service();

    // Systems of the current engine, ticked at their stage in the order they were added.
    static void AddSystem(FrameStage stage, FrameSystem& system);
    static void RemoveSystem(FrameSystem& system);
    // Runs one frame that lasted unscaledDelta seconds of real (or virtual) time.
    static void Frame(float unscaledDelta);

  private:
    static Engine& MakeFallback();

    Services services_;
    std::array<std::vector<FrameSystem*>, std::size_t(FrameStage::Count)> systems_;
    Engine* previous_ = nullptr;
    bool clearing_ = false;  // the services are being destroyed: none of them is remembered
    static inline Engine* current_ = nullptr;
    // Changes whenever the current engine does (one made, one ended): a remembered service is good
    // only while the epoch it was remembered in lasts.
    static inline std::uint64_t epoch_ = 1;
};

template <class T>
T& Engine::Service() {
    // Services are looked up many times a frame (the clock alone some fifty): each kind remembers
    // the current engine's one.
    struct Remembered {
        std::uint64_t epoch = 0;
        T* object = nullptr;
    };
    static constinit Remembered remembered;
    if (remembered.epoch == epoch_) return *remembered.object;
    Engine& engine = Current();
    T& object = engine.services_.Get<T>();
    if (!engine.clearing_) remembered = {epoch_, &object};
    return object;
}

}  // namespace engine
