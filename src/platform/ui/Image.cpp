/*
 * Limits the fill amount to 0..1, dropping NaN, which std::clamp would pass on.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

void Image::SetFill(float amount) {
    if (!std::isnan(amount)) {
        m_fill = std::clamp(amount, 0.0f, 1.0f);
    }
}
