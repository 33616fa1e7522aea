#pragma once
// Engine-internal: the lifecycle rules that GameObject, Component and Scene share.
namespace engine {

class Component;
class GameObject;

struct Lifecycle {
    static void BringLive(Component& c);
    static void TakeDown(Component& c);
    static void Sleep(Component& c);
    static void Wake(Component& c);
    static void Activate(GameObject& o);
    static void Deactivate(GameObject& o);
    static void Finish(Component& c);
    static void FinishTree(GameObject& o);
};

}  // namespace engine
