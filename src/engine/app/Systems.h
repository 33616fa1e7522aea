#pragma once
// Registers the engine's frame systems (input routing, tweens, audio, contacts) with the frame loop.
// Idempotent. The window passes withDevices to also open the sound device.
namespace engine {
void InstallSystems(bool withDevices);
}
