/*
 * Keeps a line's points finite by checking them before they are stored, and reports the box around
 * them in the object's space.
 */
#include "platform/render/LineDrawer.h"

#include <string>
#include <utility>

#include "platform/Log.h"
#include "platform/SceneObject.h"

void LineDrawer::SetPoints(std::vector<Vec3> positions) {
    // The whole list is checked before the move, so a refusal leaves the old line intact.
    for (const Vec3& p : positions) {
        if (!math::IsFinite(p)) {
            Log::Error("LineDrawer on \"" + object().Path() + "\": refused non-finite points");
            return;
        }
    }
    m_positions = std::move(positions);
}

void LineDrawer::SetPosition(std::size_t index, const Vec3& position) {
    if (index >= m_positions.size() || !math::IsFinite(position)) {
        Log::Error("LineDrawer on \"" + object().Path() + "\": refused point " + std::to_string(index));
        return;
    }
    m_positions[index] = position;
}

Vec3 LineDrawer::GetPosition(std::size_t index) const {
    return index < m_positions.size() ? m_positions[index] : Vec3(0.0f);
}

Bounds LineDrawer::localBounds() const {
    Bounds bounds;
    for (const Vec3& p : m_positions) {
        // World points are carried back because worldBounds applies the object's transform to this
        // box again. Without points the box stays empty.
        bounds.Encapsulate(worldSpace ? transform().ToLocalPoint(p) : p);
    }
    return bounds;
}
