/*
 * Brings customers to the bar on a timer and sends them away once served. The spawner's coroutine
 * draws a template and a position, and takes the object from the scene's SpawnPool. Leave gives it
 * back there, and Awake clears the leaving mark when the pool renews it.
 */
#include "game/minigames/bar/Customers.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "game/minigames/SpawnPool.h"

namespace MiniGame3 {

void Customer::Awake() {
    leaving_ = false;  // a new visit, also for a customer who came before and comes again
}

void Customer::Leave() {
    leaving_ = true;
    engine::GameObject* whole = gameObject().parent() ? gameObject().parent() : &gameObject();
    whole->scene().Own<minigames::SpawnPool>().Leave(*whole);
}

void CustomerSpawner::Start() {
    if (templates.empty()) {
        engine::Log::Warning("MiniGame3: no customer templates, so nobody comes to the bar");
        return;
    }
    StartCoroutine(Spawn());
}

engine::Routine CustomerSpawner::Spawn() {
    const engine::Wait interval{kInterval};
    // Has no end of its own; GameController::OnProductsEnd stops it. The wait comes first, so
    // customer 1 arrives after 3 seconds.
    for (int number = 1;; ++number) {
        co_await interval;
        const engine::Prefab& chosen =
            templates[std::size_t(engine::Random::Range(0, int(templates.size())))];
        const float x = engine::Random::Range(minX, maxX);
        // A customer who left comes again rather than being built anew.
        engine::GameObject& customer =
            gameObject().scene().Own<minigames::SpawnPool>().Spawn(gameObject().scene(), chosen);
        // Named after the spawn, because a renewed object gets the prefab's name back.
        customer.name = "Customer" + std::to_string(number);
        customer.SetPosition({x, 0});
        if (engine::Trace::enabled()) {
            auto* wants = customer.GetComponentInChildren<Customer>();
            engine::Trace::Emit("customer", {{"customer", customer.name},
                                             {"x", std::round(double(x) * 1000) / 1000},
                                             {"wants", wants ? ToString(wants->Product()) : "nothing"}});
        }
    }
}

}  // namespace MiniGame3
