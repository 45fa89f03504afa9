#include "player/WallClearance.h"

#include <algorithm>
#include <cmath>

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
// The camera searches for room on its arc in steps this big (radians, 5 degrees).
constexpr float kRiseStep = 0.0873f;
// Easing back down ends this close to the wanted angle (radians).
constexpr float kSettledRise = 0.001f;
// Risen this far (radians), the camera looks at the pivot.
constexpr float kRiseForPivot = 0.35f;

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

void WallClearance::Apply(Transform& camera, const SceneObject& target, float lift, float frameStep,
                          float look) {
    const Vec3 aim = target.transform().position();
    const Vec3 pivot = aim + Vec3(0.0f, lift, 0.0f);
    m_wanted = camera.position();
    const Vec3 line = m_wanted - pivot;
    const float wantedLength = glm::length(line);
    if (!(wantedLength > 0.0f)) {
        m_placed = m_wanted;
        return;
    }
    const Vec3 wantedDirection = line / wantedLength;
    const Vec3 flat(wantedDirection.x, 0.0f, wantedDirection.z);
    const float flatLength = glm::length(flat);
    // Straight above the pivot there is no arc to rise on: that camera only comes in.
    const bool canRise = flatLength > 1e-4f;
    const Vec3 across = canRise ? flat / flatLength : Vec3(0.0f);
    const float wantedElevation = std::atan2(wantedDirection.y, flatLength);
    const float topElevation = std::max(kMostRise, wantedElevation);
    const float reach = std::max(wantedLength, kMinDistance);
    auto directionAt = [&](float rise) {
        if (!canRise) {
            return wantedDirection;
        }
        const float elevation = std::min(wantedElevation + rise, topElevation);
        return across * std::cos(elevation) + Vec3(0.0f, std::sin(elevation), 0.0f);
    };
    // Room on a line from the pivot and on the line beside it from halfway down to the target: a camera
    // risen over a wall top with only the first clear would see the head over the wall and nothing
    // below it. Between the two lines nothing stands either, so the figure shows down to the waist.
    const Vec3 waist = aim + Vec3(0.0f, lift * 0.5f, 0.0f);
    auto roomAt = [&](float rise) {
        const Vec3 direction = directionAt(rise);
        const float free = std::min(FreeLength(pivot, pivot + direction * reach, &target),
                                    FreeLength(waist, waist + direction * reach, &target));
        // A line free to its end can come back a rounding short of it: that is no surface.
        return free < reach - kSettled ? free - kMargin : reach;
    };
    const float mostRise = canRise ? topElevation - wantedElevation : 0.0f;

    // The least rise that leaves the camera its minimum distance, in steps of kRiseStep.
    float neededRise = 0.0f;
    while (neededRise < mostRise && roomAt(neededRise) < kMinDistance) {
        neededRise = std::min(neededRise + kRiseStep, mostRise);
    }
    const float ease = std::clamp(kEaseOut * frameStep, 0.0f, 1.0f);
    if (neededRise >= m_rise) {
        m_rise = neededRise;
    } else {
        float lower = m_rise + (neededRise - m_rise) * ease;
        if (lower - neededRise < kSettledRise) {
            lower = neededRise;
        }
        // Coming down only through room enough; where the way down is shut the camera waits, and where
        // its own height has lost its room it drops to the height that has it.
        if (lower == neededRise || roomAt(lower) >= kMinDistance) {
            m_rise = lower;
        } else if (roomAt(m_rise) < kMinDistance) {
            m_rise = neededRise;
        }
    }

    const Vec3 direction = directionAt(m_rise);
    const float room = roomAt(m_rise);
    const float needed = reach - std::clamp(room, kMinDistance, reach);
    if (needed >= m_pull) {
        m_pull = needed;
    } else {
        m_pull += (needed - m_pull) * ease;
        if (m_pull - needed < kSettled) {
            m_pull = needed;
        }
    }
    if (m_pull > 0.0f || m_rise > 0.0f || wantedLength < kMinDistance) {
        const float length = std::max(reach - m_pull, kMinDistance);
        camera.SetPosition(pivot + direction * length);
        // From afar the follow frames the whole figure by looking at its feet (or its `look` point);
        // near, or from above, that would take the chest out of the picture, so the look moves up to the
        // pivot.
        const float nearShare =
            wantedLength > kMinDistance
                ? std::clamp((wantedLength - length) / (wantedLength - kMinDistance), 0.0f, 1.0f)
                : 1.0f;
        const float share = std::max(nearShare, std::clamp(m_rise / kRiseForPivot, 0.0f, 1.0f));
        camera.LookAt(aim + Vec3(0.0f, look + (lift - look) * share, 0.0f));
    }
    m_placed = camera.position();
}
