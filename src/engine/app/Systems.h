#pragma once
// Registers the engine's frame systems with the frame loop: input routing, tweens and trigger
// contacts (ui), and audio playback (audio). Idempotent; the window and the headless runner call it.
namespace engine {
void InstallSystems();
}
