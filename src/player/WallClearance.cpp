#include "player/WallClearance.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Drawer.h"

namespace {

// A ray past a surface that hides nothing starts again this far beyond it.
constexpr float kStepPast = 0.01f;
// More surfaces than this on one line: the line is taken as blocked where it stands.
constexpr int kMostSurfaces = 32;
// Easing back out ends this close to the wanted place, on it exactly.
constexpr float kSettled = 0.005f;

bool Under(const SceneObject* object, const SceneObject* root) {
    for (; object != nullptr; object = object->parent()) {
        if (object == root) {
            return true;
        }
    }
    return false;
}

bool HidesWhatIsBehind(const Collider& collider, const SceneObject* own) {
    if (collider.IsTrigger() || Under(&collider.object(), own)) {
        return false;
    }
    for (const Drawer* drawer : collider.object().GetAll<Drawer>()) {
        const auto& material = drawer->material();
        if (drawer->visible() && (!material || material->color.a >= 1.0f)) {
            return true;
        }
    }
    return false;
}

} // namespace

float WallClearance::FreeLength(const Vec3& from, const Vec3& to, const SceneObject* own) {
    const Vec3 line = to - from;
    const float length = glm::length(line);
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    const Vec3 direction = line / length;
    float travelled = 0.0f;
    for (int i = 0; i < kMostSurfaces && travelled < length; ++i) {
        RayHit hit;
        // Every layer: what the eye meets, the doors' leaves among them, is not what bodies meet.
        if (!Physics::Raycast(from + direction * travelled, direction, hit, length - travelled,
                              PhysicsLayers::kAllLayers)) {
            return length;
        }
        if (hit.collider != nullptr && HidesWhatIsBehind(*hit.collider, own)) {
            return travelled + hit.distance;
        }
        travelled += hit.distance + kStepPast;
    }
    return std::min(travelled, length);
}

void WallClearance::Restore(Transform& camera) const {
    if (m_placed && camera.position() == *m_placed) {
        camera.SetPosition(m_wanted);
    }
}

void WallClearance::Apply(Transform& camera, const SceneObject& target, float lift, float frameStep) {
    const Vec3 aim = target.transform().position();
    const Vec3 pivot = aim + Vec3(0.0f, lift, 0.0f);
    m_wanted = camera.position();
    const Vec3 line = m_wanted - pivot;
    const float wantedLength = glm::length(line);
    if (!(wantedLength > 0.0f)) {
        m_placed = m_wanted;
        return;
    }
    const float free = FreeLength(pivot, m_wanted, &target);
    const float needed = free < wantedLength ? wantedLength - std::max(free - kMargin, 0.0f) : 0.0f;
    if (needed >= m_pull) {
        m_pull = needed;
    } else {
        m_pull += (needed - m_pull) * std::clamp(kEaseOut * frameStep, 0.0f, 1.0f);
        if (m_pull - needed < kSettled) {
            m_pull = needed;
        }
    }
    if (m_pull > 0.0f) {
        camera.SetPosition(pivot + line / wantedLength * std::max(wantedLength - m_pull, 0.0f));
        camera.LookAt(aim);
    }
    m_placed = camera.position();
}
