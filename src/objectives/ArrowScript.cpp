/*
 * Turns the arrow by one of two rules each frame; without a target it keeps its rotation.
 */
#include "objectives/ArrowScript.h"

#include <algorithm>

#include "platform/Math.h"
#include "platform/Time.h"

void ArrowScript::OnFrame() {
    if (!Target) {
        return;
    }
    const Vec3 target = Target->transform().position();
    if (!smooth) {
        transform().LookAt(target);
        return;
    }
    const Vec3 away = transform().position() - target;
    // Closer than a millionth of a metre, `away` gives no usable direction.
    if (glm::dot(away, away) < 1e-12f) {
        return;
    }
    const Quat wanted = math::FacingRotation(away);
    // A 0.02 s frame at damping 6 gives 0.12; the clamp stops a long frame overshooting.
    const float t = std::clamp(Time::FrameStep() * damping, 0.0f, 1.0f);
    transform().SetRotation(glm::slerp(transform().rotation(), wanted, t));
}
