#pragma once

#include "engine/window/PrimitiveMeshes.h"
#include "platform/Math.h"

class MeshDrawer;

// Which greybox mesh draws a MeshDrawer and the matrix that lays that mesh into the world: one answer
// for the renderer's own draws and for the merged static meshes, so both put a block in the same place.
struct DrawerShape {
    enum class Kind { Primitive, Capsule, Custom };

    Kind kind = Kind::Primitive;
    PrimitiveShape primitive = PrimitiveShape::Box;
    // Capsules keep round ends at any proportion: one mesh per length-to-width ratio, in steps of 1/20.
    int capsuleKey = 20;
    Mat4 model{1.0f};

    // `toWorld` is the drawer's object-to-world matrix.
    static DrawerShape Of(const MeshDrawer& drawer, const Mat4& toWorld);
    // The capsule mesh of a key (its length for a width of 1).
    static MeshData CapsuleMesh(int key);
    // False for a broken transform or one that flattens the mesh to nothing: nothing to see.
    bool Visible() const;
    // True for the primitives and capsules that close round their inside (not the plane, and not a
    // custom mesh, which the renderer looks at itself).
    bool Closed() const;
    // True when `model` turns the mesh's winding round (mirrors it).
    bool Mirrored() const;
};
