#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Application.h"

float Canvas::scaleFactor() const {
    const float width = static_cast<float>(Application::screenWidth());
    const float height = static_cast<float>(Application::screenHeight());
    if (scaleMode == ScaleMode::ConstantPixelSize || !(width > 0.0f && height > 0.0f) ||
        !(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f)) {
        return 1.0f;
    }
    const float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
    const float logWidth = std::log2(width / referenceResolution.x);
    const float logHeight = std::log2(height / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

UiRect Canvas::rect() const {
    const float scale = scaleFactor();
    return {Vec2(0.0f), Vec2(static_cast<float>(Application::screenWidth()) / scale,
                             static_cast<float>(Application::screenHeight()) / scale)};
}
