#pragma once
// The frame loop. One frame, in this order:
//   input → Start/Update of live components → routines → tweens → audio → trigger contacts
//   → deferred destroys → a pending scene load → drawing
// Subsystems (UI input routing, tweens, audio, contacts, the renderer) plug in as FrameSystems.
#include <vector>

namespace engine {

enum class FrameStage { Input, Tweens, Audio, Contacts, Draw, Count };

class FrameSystem {
  public:
    virtual ~FrameSystem() = default;
    virtual void Tick() = 0;
};

class Engine {
  public:
    static void AddSystem(FrameStage stage, FrameSystem& system);
    static void RemoveSystem(FrameSystem& system);
    // Runs one frame that lasted unscaledDelta seconds of real (or virtual) time.
    static void Frame(float unscaledDelta);
};

}  // namespace engine
