#pragma once

#include "flow/SurfaceEffect.h"

// After every frame's updates, the main texture offset of its renderer's material is game time x
// (scrollX, scrollY).
class ScrollTexture : public SurfaceEffect {
public:
    float scrollX = 0.5f;
    float scrollY = 0.5f;

    void OnLateFrame() override;
};
