/*
 * Spawns particles with random position, velocity, size and lifetime, then moves, ages and removes
 * them frame by frame. Play emits a burst and turns on steady emission, which Simulate feeds
 * through the same Emit; Stop ends that emission but lets live particles finish unless told to
 * clear them.
 */
#include "engine/sprites/ParticleEmitter.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

bool ParticleEmitter::canvasSpace() const {
    return GetComponent<RectTransform>() != nullptr;
}

Vec2 ParticleEmitter::Origin() const {
    if (auto* rt = GetComponent<RectTransform>()) return rt->Center();
    return gameObject().position();
}

void ParticleEmitter::Play() {
    playing_ = true;
    emitCarry_ = 0;
    Emit(burstCount);
}

void ParticleEmitter::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleEmitter::Emit(int count) {
    const bool canvas = canvasSpace();
    // Canvas y runs down: an angle counter-clockwise on screen has a negative y there.
    const float ySign = canvas ? -1.0f : 1.0f;
    const Vec2 origin = Origin();
    // At maxParticles the rest of the request is dropped, not queued.
    for (int n = 0; n < count && int(particles_.size()) < maxParticles; ++n) {
        Particle p;
        const float a = (directionDegrees + Random::Range(-spreadDegrees / 2, spreadDegrees / 2)) * kDegToRad;
        const float speed = Random::Range(startSpeedMin, startSpeedMax);
        // The square root spreads points evenly over the disc: a draw of 0.25 gives half the
        // radius, and that inner disc holds a quarter of the area.
        const float r = shapeRadius > 0 ? shapeRadius * std::sqrt(Random::value()) : 0;
        const float b = Random::Range(0.0f, 360.0f) * kDegToRad;
        p.position = origin + Vec2{r * std::cos(b), ySign * r * std::sin(b)};
        p.velocity = {speed * std::cos(a), ySign * speed * std::sin(a)};
        p.color = startColor;
        p.size = Random::Range(startSizeMin, startSizeMax);
        p.lifetime = Random::Range(startLifetimeMin, startLifetimeMax);
        particles_.push_back(p);
    }
}

Color ParticleEmitter::ColorOf(const Particle& p) const {
    Color c = p.color;
    if (fadeOut && p.lifetime > 0) c.a *= 1 - std::fmin(p.age / p.lifetime, 1.0f);
    return c;
}

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        // Gravity is added without a sign flip, so in canvas space a positive y pulls down the
        // screen.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before new ones are emitted, which frees room under maxParticles and
    // leaves newcomers at age 0 until the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_ && emissionRate > 0) {
        // The carry keeps fractions of a particle between frames: at 10 per second and dt 0.06 it
        // reaches 0.6, then 1.2, which emits one and keeps 0.2.
        emitCarry_ += emissionRate * dt;
        const int n = int(emitCarry_);
        emitCarry_ -= float(n);
        Emit(n);
    }
}

void ParticleEmitter::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleEmitter::Update() {
    Simulate(Time::deltaTime());
}

}  // namespace engine
