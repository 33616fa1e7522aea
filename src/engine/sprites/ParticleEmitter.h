#pragma once
// ParticleEmitter: bursts of small coloured particles (a jumpscare's spray), simulated in scaled game
// time, drawn by the renderer from particles().
//
//   auto& p = burst.AddComponent<engine::ParticleEmitter>();
//   p.startColor = garryColor;        // every particle starts in this colour
//   p.burstCount = 60; p.startSpeedMin = 300; p.startSpeedMax = 700;
//   p.Play();                         // one burst of burstCount; Emit(n) adds n more at once
//
// Space: on an object with a RectTransform, particles live in canvas units (y down) around the
// rect's centre; otherwise in world units (y up) around the object's position. Each particle flies
// from the emitter's position plus a random point within shapeRadius, in a random direction within
// spreadDegrees around directionDegrees (0 = right, counter-clockwise on screen), under gravity, and
// fades out over its lifetime. Every random draw uses engine::Random, so a seeded run repeats exactly.
#include <vector>

#include "engine/core/Component.h"
#include "engine/resources/Sprite.h"

namespace engine {

struct Particle {
    Vec2 position, velocity;
    Color color;
    float size = 0;
    float age = 0, lifetime = 1;
};

class ParticleEmitter : public Component {
  public:
    Color startColor = Color::White();
    float startLifetimeMin = 0.6f, startLifetimeMax = 1.2f;
    float startSpeedMin = 2, startSpeedMax = 5;
    float startSizeMin = 0.1f, startSizeMax = 0.25f;
    float shapeRadius = 0;
    float directionDegrees = 90;
    float spreadDegrees = 360;
    Vec2 gravity;
    bool fadeOut = true;
    int burstCount = 30;
    float emissionRate = 0;  // particles per second while playing, beyond the burst
    bool playOnEnable = false;
    int maxParticles = 1000;
    SpriteRef sprite;  // null: a plain filled square

    void Play();
    void Stop(bool clear = false);
    void Emit(int count);
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    bool canvasSpace() const;

    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's colour now, with its fade applied.
    Color ColorOf(const Particle& p) const;
    // Advances every particle by dt seconds (Update does this with the frame's scaled delta).
    void Simulate(float dt);

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    Vec2 Origin() const;
    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitCarry_ = 0;
};

}  // namespace engine
