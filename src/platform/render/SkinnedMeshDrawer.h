#pragma once

#include "platform/render/MeshDrawer.h"

// A mesh deformed by bones. The greybox figures have no real skin, so this carries only what game code
// asks of one: how many bones drive it (a character's main renderer is the one with the most bones) and
// the shape's box, as for any mesh renderer.
class SkinnedMeshDrawer : public MeshDrawer {
public:
    int boneCount = 0;
};
