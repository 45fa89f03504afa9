/*
 * Stores a line's points, letting only finite ones in through its setters, and boxes them in the
 * object's space. Reads outside the list answer the origin instead of failing.
 */
#include "platform/render/LineRenderer.h"

#include <string>
#include <utility>

#include "platform/Log.h"
#include "platform/SceneObject.h"

void LineRenderer::SetPositions(std::vector<Vec3> positions) {
    // One bad point refuses the whole list before anything is replaced.
    for (const Vec3& p : positions) {
        if (!math::IsFinite(p)) {
            Log::Error("LineRenderer on \"" + object().Path() + "\": refused non-finite points");
            return;
        }
    }
    m_positions = std::move(positions);
}

void LineRenderer::SetPosition(std::size_t index, const Vec3& position) {
    // The index must be below the current count: this call overwrites a point and never adds one.
    if (index >= m_positions.size() || !math::IsFinite(position)) {
        Log::Error("LineRenderer on \"" + object().Path() + "\": refused point " + std::to_string(index));
        return;
    }
    m_positions[index] = position;
}

Vec3 LineRenderer::GetPosition(std::size_t index) const {
    return index < m_positions.size() ? m_positions[index] : Vec3(0.0f);
}

Bounds LineRenderer::localBounds() const {
    Bounds bounds;
    for (const Vec3& p : m_positions) {
        // World points go through the inverse transform so that both modes yield a box in the same
        // space.
        bounds.Encapsulate(useWorldSpace ? transform().InverseTransformPoint(p) : p);
    }
    return bounds;
}
