#include "game/minigames/catch/Items.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/minigames/SpawnPool.h"

namespace MiniGame1 {

void FallingItem::Update() {
    // Down along its own axis: a tilted item falls aslant.
    const float radians = gameObject().rotation() * 3.14159265f / 180.0f;
    const float step = fallSpeed * engine::Time::deltaTime();
    engine::Vec2 p = gameObject().position();
    p.x += std::sin(radians) * step;
    p.y -= std::cos(radians) * step;
    gameObject().SetPosition(p);
    if (p.y < kBottom && !caught_) {
        if (engine::Trace::enabled()) engine::Trace::Emit("catch_miss", {{"item", gameObject().name}});
        gameObject().scene().Own<minigames::SpawnPool>().Leave(gameObject());
        caught_ = true;  // gone: it neither misses twice nor is caught on its last frame
    }
}

void FallingItem::Awake() {
    caught_ = false;  // a new fall, also for an item that fell before and is spawned again
}

void ItemSpawner::Awake() {
    if (!spawnTransform) spawnTransform = &gameObject();
}

void ItemSpawner::Start() {
    if (templates.empty()) {
        engine::Log::Warning("MiniGame1: no item templates, so nothing falls");
        return;
    }
    StartCoroutine(Spawn());
}

engine::Routine ItemSpawner::Spawn() {
    const engine::Wait interval{spawnInterval};
    while (true) {
        co_await interval;
        const engine::Prefab& item = templates[std::size_t(engine::Random::Range(0, int(templates.size())))];
        const float x = engine::Random::Range(-maxX, maxX);
        // An item that fell before comes again rather than being built anew.
        engine::GameObject& spawned =
            gameObject().scene().Own<minigames::SpawnPool>().Spawn(gameObject().scene(), item, &gameObject());
        spawned.SetPosition({x, spawnTransform->position().y});
        spawned.transform.localRotation = 0;
        if (engine::Trace::enabled())
            engine::Trace::Emit("catch_spawn",
                                {{"item", spawned.name}, {"x", std::round(double(x) * 1000) / 1000}});
    }
}

}  // namespace MiniGame1
