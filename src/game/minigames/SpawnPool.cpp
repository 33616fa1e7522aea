/*
 * Reuses spawned objects by keeping a list of those it made, with their prefab, parent and first
 * transform, and searching it for a parked match before instantiating.
 */
#include "game/minigames/SpawnPool.h"

namespace minigames {

engine::GameObject& SpawnPool::Spawn(engine::Scene& scene, const engine::Prefab& prefab,
                                     engine::GameObject* parent) {
    engine::GameObject* under = parent ? parent : &scene.root();
    for (Made& m : made_) {
        // Prefabs match by address, so the caller's templates must stay where they are in memory
        // between spawns.
        if (m.prefab != &prefab || m.parent != under || !m.object->parked()) continue;
        m.object->transform = m.built;
        m.object->name = prefab.name;
        scene.Renew(*m.object);
        return *m.object;
    }
    engine::GameObject& object = scene.Instantiate(prefab, parent);
    made_.push_back({&object, &prefab, under, object.transform});
    return object;
}

void SpawnPool::Leave(engine::GameObject& object) {
    for (const Made& m : made_)
        if (m.object == &object) {
            object.scene().Park(object);
            return;
        }
    engine::Destroy(object);
}

}  // namespace minigames
