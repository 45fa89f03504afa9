/*
 * Turns the screen and reference sizes into one scale, and the screen into canvas units by
 * dividing by it. Nothing is cached between calls.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Application.h"

float Canvas::scaleFactor() const {
    const float width = static_cast<float>(Application::screenWidth());
    const float height = static_cast<float>(Application::screenHeight());
    // Written as negated comparisons so that a NaN reference size also ends here, before it
    // reaches the logarithms.
    if (scaleMode == ScaleMode::FixedPixels || !(width > 0.0f && height > 0.0f) ||
        !(referenceSize.x > 0.0f && referenceSize.y > 0.0f)) {
        return 1.0f;
    }
    // std::clamp lets NaN through, so a blend that is not finite follows the width instead.
    const float match = std::isfinite(widthHeightBlend) ? std::clamp(widthHeightBlend, 0.0f, 1.0f) : 0.0f;
    // At 2560 x 720 against 1280 x 720 the logs are 1 and 0; a match of 0.5 gives 2^0.5, about
    // 1.41.
    const float logWidth = std::log2(width / referenceSize.x);
    const float logHeight = std::log2(height / referenceSize.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

UiRect Canvas::rect() const {
    const float scale = scaleFactor();
    return {Vec2(0.0f), Vec2(static_cast<float>(Application::screenWidth()) / scale,
                             static_cast<float>(Application::screenHeight()) / scale)};
}
