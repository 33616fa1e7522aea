/*
 * Filters the camera content down to one enemy's placements and loads their sprites. Several for
 * one camera are all kept, since OnPositionUpdate draws among them; an enemy without any gives an
 * empty list.
 */
#include "game/presentation/PositionImageStruct.h"

#include "engine/resources/Resources.h"
#include "game/office/CameraContent.h"

std::vector<PositionImageStruct> PositionImageStructsOf(const CameraContent& content,
                                                        std::string_view enemy) {
    std::vector<PositionImageStruct> out;
    for (const CameraPlacement& p : content.placements) {
        if (p.enemy != enemy) continue;
        out.push_back({p.cam, p.position, engine::Resources::LoadSprite(p.sprite), p.scale});
    }
    return out;
}
