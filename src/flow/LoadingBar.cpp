/*
 * Adds up scaled frame time from the scene's start and redraws the bar and its label from the
 * share of the wait that has passed.
 */
#include "flow/LoadingBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

float LoadingBar::progress() const {
    // The negated comparison also catches NaN, which a plain "seconds <= 0" would let through.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        return 1.0f; // no wait to show
    }
    return std::clamp(m_elapsed / seconds, 0.0f, 1.0f);
}

void LoadingBar::OnStart() {
    m_elapsed = 0.0f;
    Show();
}

void LoadingBar::OnFrame() {
    const float step = Time::FrameStep();
    // A NaN or infinite step would spoil the running sum for good.
    if (std::isfinite(step) && step > 0.0f) {
        m_elapsed += step;
    }
    Show();
}

void LoadingBar::Show() {
    const float share = progress();
    if (Image* bar = fill.get()) {
        bar->SetFill(share);
    }
    // The small addition keeps rounding error from costing a percent: 28.99999 still reads 29%.
    if (Text* label = percent.get()) {
        // Whole percents, rounded down: 100% only once the wait is over.
        label->text = std::to_string(static_cast<int>(std::floor(share * 100.0f + 1e-4f))) + "%";
    }
}
