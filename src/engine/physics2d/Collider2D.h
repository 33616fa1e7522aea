#pragma once
// 2D trigger contacts between objects. Colliders are triggers: they report touching, they never push.
//
//   auto& box = bert.AddComponent<engine::BoxCollider2D>();
//   box.size = {1.2f, 1.5f};                       // world units; (0, 0): automatic, see below
//   struct Catcher : engine::Component, engine::TriggerListener {
//       void OnTriggerEnter2D(engine::Collider2D& other) override {
//           if (other.tag() == "FallingItem") ...;
//       }
//   };
//
// Shapes are axis-aligned (rotation is ignored) and scaled by the object's world scale. On an object
// with a RectTransform the collider is in canvas units around the rect's centre; otherwise in world
// units around the object's world position; colliders of the two kinds never touch each other. A
// size of (0, 0) (a radius of 0) takes the rect, else the SpriteRenderer's world size, else 1 × 1.
//
// The contact stage (after tweens) finds the pairs that overlap: pairs that began touching get
// OnTriggerEnter2D, pairs that stopped get OnTriggerExit2D, on every live TriggerListener component
// of each side's object, with the other side's collider. A collider that goes inactive, is disabled
// or destroyed ends its contacts at once: the other side gets OnTriggerExit2D then, and so does its own
// side if its listeners are still live (an object's components are taken down in the order they were
// added). Only a side that heard the enter hears the exit. Order: exits before enters, pairs by the
// order in which their colliders first came live, so runs repeat exactly.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystems.h"

namespace engine {

class Collider2D;

class TriggerListener {
  public:
    virtual ~TriggerListener() = default;
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

enum class ColliderSpace { World, Canvas };

// A collider's shape where it is now, in its space (for canvas: y down).
struct ColliderShape {
    ColliderSpace space = ColliderSpace::World;
    bool circle = false;
    Vec2 center;
    Vec2 halfSize;     // box
    float radius = 0;  // circle
};

class Collider2D : public Component, public ui::WorldPlaced {
  public:
    ~Collider2D() override;

    Vec2 CanvasPoint() const override;

    Vec2 offset;  // from the object's position (or rect centre), scaled with it

    const std::string& tag() const { return gameObject().tag; }
    virtual ColliderShape Shape() const = 0;
    bool Overlaps(const Collider2D& other) const;
    // Whether the contact stage has these two as touching now.
    bool IsTouching(const Collider2D& other) const;

    // Engine-internal bookkeeping of the contact stage: the order of first coming live.
    std::uint64_t serial_ = 0;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The automatic size, and the centre and scale, shared by the shapes.
    Vec2 AutoSize() const;
    ColliderShape Base() const;
};

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size;  // (0, 0): automatic
    ColliderShape Shape() const override;
};

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0;  // 0: half the larger side of the automatic size
    ColliderShape Shape() const override;
};

bool Overlap(const ColliderShape& a, const ColliderShape& b);

class Contacts {
  public:
    // The contact stage.
    static void Tick();
    static void InstallSystem();
    static std::size_t ContactCount();
    static std::size_t ColliderCount();
    // Tests only: forgets every collider and contact without calling anyone.
    static void Reset();
};

}  // namespace engine
