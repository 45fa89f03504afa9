/*
 * Sizes a label's box from its text: four characters at 0.1 give 0.4 by 0.1, with no depth.
 */
#include "platform/render/TextLabel.h"

#include <cmath>

Bounds TextLabel::localBounds() const {
    if (text.empty()) {
        return {};
    }
    const float cell = std::isfinite(characterSize) ? std::abs(characterSize) : 0.0f;
    return Bounds::FromCenterSize(Vec3(0.0f), Vec3(cell * static_cast<float>(text.size()), cell, 0.0f));
}
