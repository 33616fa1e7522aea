#pragma once
// SpriteRenderer: a sprite in the world (mini-games, office props), drawn at its object's world
// position, rotation and scale, seen through the main Camera2D.
//
//   auto& sr = item.AddComponent<engine::SpriteRenderer>();
//   sr.sprite = resources.Sprite("Images/MiniGame1/Cake");
//   sr.sortingOrder = 2;                     // higher draws on top; ties go by tree order
//   sr.color = ghostColor;
//
// World units: a sprite's natural size (canvas units) divided by pixelsPerUnit gives its size in
// world units, unless size is set. World y points UP (the camera turns it over for the canvas).
#include "engine/core/Component.h"
#include "engine/resources/Sprite.h"
#include "engine/sprites/Camera2D.h"
#include "engine/ui/UiSystems.h"

namespace engine {

class SpriteRenderer : public Component, public ui::WorldPlaced {
  public:
    SpriteRef sprite;
    Color color = Color::White();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    float pixelsPerUnit = 100;
    Vec2 size;  // world units before the object's scale; (0, 0): from the sprite

    // World units before the object's scale.
    Vec2 LocalSize() const {
        if (size.x != 0 || size.y != 0) return size;
        if (!sprite || pixelsPerUnit <= 0) return {};
        return {sprite->width / pixelsPerUnit, sprite->height / pixelsPerUnit};
    }
    // World units with the object's world scale (signed: a negative x scale mirrors the sprite).
    Vec2 WorldSize() const {
        Vec2 s = LocalSize();
        for (const GameObject* o = &gameObject(); o; o = o->parent()) s = s * o->transform.localScale;
        return s;
    }
    Vec2 CanvasPoint() const override { return Camera2D::WorldToCanvas(gameObject().position()); }
};

}  // namespace engine
