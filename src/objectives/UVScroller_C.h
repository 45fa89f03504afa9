#pragma once

#include <string>

#include "flow/SurfaceEffect.h"

// Scrolls a texture of its renderer's material: every frame the offset of CustomTexName (with
// UseCustomTex) or the main texture is (MainoffsetX, MainoffsetY) x game time x scrollSpeed, so a pause
// holds it.
class UVScroller_C : public SurfaceEffect {
public:
    float scrollSpeed = 1.0f;
    float MainoffsetX = 0.0f;
    float MainoffsetY = 0.0f;
    bool UseCustomTex = false;
    std::string CustomTexName;

    void OnFrame() override;
};
