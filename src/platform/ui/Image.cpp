#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

void Image::SetFillAmount(float amount) {
    if (!std::isnan(amount)) {
        m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
    }
}
