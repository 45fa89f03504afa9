#include "engine/headless/RecordingOverlaySurface.h"

#include "platform/Time.h"

void RecordingOverlaySurface::DrawPicture(const Picture& picture, const OverlayRect& rect, const Vec4& tint,
                                          OverlayLayer layer) {
    m_draws.push_back({&picture, picture.width, picture.height, rect, tint, layer, Time::frameCount()});
}

void RecordingOverlaySurface::BeginFrame(double /*realTime*/) { m_draws.clear(); }

bool RecordingOverlaySurface::Drew(const Picture& picture) const {
    for (const Draw& draw : m_draws) {
        if (draw.picture == &picture) {
            return true;
        }
    }
    return false;
}
