/*
 * Gives access to the first material slot and turns a drawer's own box into a world box through
 * the virtual localBounds.
 */
#include "platform/render/Drawer.h"

#include <utility>

#include "platform/Transform.h"

const std::shared_ptr<Material>& Drawer::material() const {
    // Static because the method returns a reference, which must outlive the call even with no
    // slots.
    static const std::shared_ptr<Material> kNone;
    return materials.empty() ? kNone : materials.front();
}

void Drawer::SetMaterial(std::shared_ptr<Material> material) {
    if (materials.empty()) {
        materials.push_back(std::move(material));
    } else {
        materials.front() = std::move(material);
    }
}

Bounds Drawer::worldBounds() const {
    const Bounds local = localBounds();
    Bounds world;
    if (local.empty) {
        return world;
    }
    const Mat4 toWorld = transform().localToWorld();
    // Each bit of `corner` picks max or min on one axis: 5 (binary 101) takes max x, min y, max z.
    // All eight are needed because rotation can make any corner the outermost.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p((corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
                     (corner & 4) ? local.max.z : local.min.z);
        world.Encapsulate(Vec3(toWorld * Vec4(p, 1.0f)));
    }
    return world;
}
