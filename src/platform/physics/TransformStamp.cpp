/*
 * Records a transform chain from the object up to its root, then compares pointers and versions
 * link by link.
 */
#include "platform/physics/TransformStamp.h"

#include "platform/Transform.h"

bool TransformStamp::Matches(const Transform& transform) const {
    int i = 0;
    for (const Transform* t = &transform; t != nullptr; t = t->parent(), ++i) {
        // With depth 0 this fails at once, so an empty stamp matches nothing.
        if (i >= m_depth) {
            return false;
        }
        const Link& link = m_chain[static_cast<std::size_t>(i)];
        if (link.transform != t || link.version != t->version()) {
            return false;
        }
    }
    // Catches a shortened chain: two transforms against a recorded three end with i = 2.
    return i == m_depth;
}

void TransformStamp::Take(const Transform& transform) {
    int i = 0;
    for (const Transform* t = &transform; t != nullptr; t = t->parent(), ++i) {
        if (i >= kMaxDepth) {
            m_depth = 0;
            return;
        }
        m_chain[static_cast<std::size_t>(i)] = {t, t->version()};
    }
    m_depth = i;
}
