#include "engine/window/GlRenderer.h"

// Which items a view shows, and the order they are drawn in.

#include <algorithm>
#include <tuple>

#include "engine/window/GlRendererParts.h"
#include "platform/render/Frustum.h"

using glr::Clamp01;
using glr::IsFinite;
using glr::Offset;
using glr::WorldBox;

namespace {

// How far the eye is from a box's centre: solid surfaces are drawn nearest first, so what they hide
// fails the depth test before it is shaded.
float DistanceSquared(const Bounds& box, const Vec3& eye) {
    const Vec3 d = box.center() - eye;
    return glm::dot(d, d);
}

} // namespace

void GlRenderer::SortForView(const Mat4& viewProjection, const Vec3& eye, bool counted) {
    const Frustum frustum(viewProjection);
    m_solid.clear();
    m_seeThrough.clear();
    for (Item& item : m_items) {
        if (!frustum.Intersects(item.bounds)) {
            if (counted) {
                m_stats.culled += item.sources;
            }
            continue;
        }
        item.distance = DistanceSquared(item.bounds, eye);
        (item.colour.a < 1.0f ? m_seeThrough : m_solid).push_back(&item);
    }
    std::sort(m_seeThrough.begin(), m_seeThrough.end(), [&eye](const Item* a, const Item* b) {
        const float da = glm::distance(a->centre, eye);
        const float db = glm::distance(b->centre, eye);
        return da != db ? da > db : a < b; // ties in the order collected: the same frame draws the same
    });
    // Nearest first, so that what they hide fails the depth test before it is shaded: the standing
    // cells and the instanced batches (each at its nearest item, its items kept together in the order
    // collected), then the flat cells, which hide little and are hidden by much. (std::sort with a total
    // order: a stable sort would allocate every frame.)
    const auto sameLook = [](const Item* a, const Item* b) {
        return std::tie(a->mesh, a->texture, a->unlit, a->worldTile, a->cull, a->turned) <
               std::tie(b->mesh, b->texture, b->unlit, b->worldTile, b->cull, b->turned);
    };
    std::sort(m_solid.begin(), m_solid.end(), [&sameLook](const Item* a, const Item* b) {
        if (a->merged != b->merged) {
            return b->merged;
        }
        if (sameLook(a, b) || sameLook(b, a)) {
            return sameLook(a, b);
        }
        return a < b;
    });
    for (std::size_t begin = 0; begin < m_solid.size();) {
        std::size_t end = begin + 1;
        float nearest = m_solid[begin]->distance;
        while (!m_solid[begin]->merged && end < m_solid.size() && !m_solid[end]->merged &&
               !sameLook(m_solid[begin], m_solid[end]) && !sameLook(m_solid[end], m_solid[begin])) {
            nearest = std::min(nearest, m_solid[end]->distance);
            ++end;
        }
        for (std::size_t i = begin; i < end; ++i) {
            m_solid[i]->order = nearest;
        }
        begin = end;
    }
    std::sort(m_solid.begin(), m_solid.end(), [&sameLook](const Item* a, const Item* b) {
        if (a->rank != b->rank) {
            return a->rank < b->rank;
        }
        if (a->order != b->order) {
            return a->order < b->order;
        }
        if (sameLook(a, b) || sameLook(b, a)) {
            return sameLook(a, b);
        }
        return a < b;
    });
}
