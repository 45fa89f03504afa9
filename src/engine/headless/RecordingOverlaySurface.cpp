/*
 * Keeps the drawings of the current frame in a list sorted by layer, which draws() and Drew read
 * back. BeginFrame empties the list, so it has to run before the frame's first DrawPicture.
 */
#include "engine/headless/RecordingOverlaySurface.h"

#include <algorithm>

#include "platform/Time.h"

void RecordingOverlaySurface::DrawPicture(const Picture& picture, const OverlayRect& rect, const Vec4& tint,
                                          OverlayLayer layer) {
    // Kept in the order the screen shows them: every game drawing below every system drawing.
    Draw draw{&picture, picture.width, picture.height, rect, tint, layer, Time::FrameNumber()};
    if (layer == OverlayLayer::Game) {
        // Without a system drawing this is end() and the insert appends. Game A, System B, Game C
        // are kept as A, C, B.
        auto firstSystem = std::find_if(m_draws.begin(), m_draws.end(),
                                        [](const Draw& d) { return d.layer == OverlayLayer::System; });
        m_draws.insert(firstSystem, draw);
    } else {
        m_draws.push_back(draw);
    }
}

void RecordingOverlaySurface::BeginFrame(double /*realTime*/) {
    m_draws.clear();
}

bool RecordingOverlaySurface::Drew(const Picture& picture) const {
    for (const Draw& draw : m_draws) {
        if (draw.picture == &picture) {
            return true;
        }
    }
    return false;
}
