#pragma once

#include "platform/Component.h"
#include "platform/navigation/NavGeometry.h"

#include <cstdint>

// Marks its object's geometry as input to the navigation mesh: walkable ground or an obstacle. The shape
// is a box in the object's local space (`centre`, `size`), or, when `mesh` has triangles, that triangle
// soup in local space; either is taken through the object's transform when the mesh is built.
//
// The navigation world builds its mesh at the start of the first frame after sources came or went (a
// scene being built, an object with a source created or destroyed), from the sources of every active
// object at that moment. Changing a source's fields or its object's transform later, or deactivating it,
// does not rebuild the mesh: it is built with the scene, not tracked.
class NavMeshSource : public Component {
public:
    NavGeometry::Kind kind = NavGeometry::Kind::Walkable;
    int area = NavArea::kWalkable;
    Vec3 centre{0.0f};
    Vec3 size{1.0f};
    NavGeometry mesh; // local space; its kind and area are taken from the fields above

    // The shape in world space, as the builder takes it.
    NavGeometry WorldGeometry() const;

    // Counts sources created and destroyed; the world rebuilds when it differs from its last build.
    static std::uint64_t generation();

    void OnCreate() override;
    void OnDestroy() override;
};
