/*
 * Eases the camera towards a point in the target's own axes, so a target that tilts swings the
 * camera with it.
 */
#include "player/CameraMan.h"

#include <algorithm>

#include "platform/Time.h"

void CameraMan::OnStart() {
    m_characterPos = m_target;
    m_hitWall.reset();
    m_hitUp.reset();
}

void CameraMan::OnLateFrame() {
    if (!m_target) {
        return;
    }
    const Transform& target = m_target->transform();
    m_camPosWanted =
        target.position() + target.up() * (m_distanceUp - m_heightOffset) - target.forward() * m_distanceAway;
    // At 4 per second, a 0.1 s step covers 0.4 of the gap.
    const float t = std::clamp(m_smooth * Time::FrameStep(), 0.0f, 1.0f);
    transform().SetPosition(glm::mix(transform().position(), m_camPosWanted, t));
    transform().LookAt(target.position());
}
