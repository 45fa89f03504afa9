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
// Metres either side of the camera's place the lines that look for room open out to.
constexpr float kSideWidth = 0.6f;
// Metres more room a line must offer before the camera swings round to it, or changes shoulder.
constexpr float kWorthTurning = 0.3f;
// Per second: the share of the way round to the chosen line the camera swings.
constexpr float kSwingRate = 4.0f;
// Over the shoulder, at the nearest: metres above the pivot (over the head) and aside of it.
constexpr float kOverHead = 0.6f;
constexpr float kShoulder = 0.4f;
// How far aside the camera looks for the more open shoulder, metres.
constexpr float kSideProbe = 1.0f;
// Over the shoulder, the look goes this far past the pivot towards where the figure is going, metres.
constexpr float kLookPast = 0.5f;
// Where even the shoulder has no room, the camera stands this near the pivot rather than in a surface.
constexpr float kLeast = 0.2f;
// Metres in front of a surface behind the camera when it is over the shoulder.
constexpr float kNearMargin = 0.15f;
// Metres more above the pivot where there is no room behind at all: over the crown of the head.
constexpr float kOverCrown = 0.3f;
// Over the crown, the look goes this much further on, so that it rests on the way ahead, metres.
constexpr float kLookFar = 2.5f;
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
        camera.SetRotation(m_wantedTurn);
    }
}

void WallClearance::Apply(Transform& camera, const SceneObject& target, float lift, float frameStep,
                          float lookHeight) {
    const Vec3 aim = target.transform().position();
    const Vec3 pivot = aim + Vec3(0.0f, lift, 0.0f);
    m_wanted = camera.position();
    m_wantedTurn = camera.rotation();
    const Vec3 line = m_wanted - pivot;
    const float wantedLength = glm::length(line);
    if (!(wantedLength > 0.0f)) {
        m_placed = m_wanted;
        return;
    }
    const Vec3 wantedDirection = line / wantedLength;
    const Vec3 flat(wantedDirection.x, 0.0f, wantedDirection.z);
    const float flatLength = glm::length(flat);
    // Straight above the pivot there is no arc to rise or swing on: that camera only comes in.
    const bool canTurn = flatLength > 1e-4f;
    const Vec3 across = canTurn ? flat / flatLength : Vec3(0.0f);
    const float wantedElevation = std::atan2(wantedDirection.y, flatLength);
    const float topElevation = std::max(kMostElevation, wantedElevation);
    const float reach = std::max(wantedLength, kMinDistance);
    auto acrossAt = [&](float swing) {
        const float c = std::cos(swing);
        const float s = std::sin(swing);
        return Vec3(across.x * c - across.z * s, 0.0f, across.x * s + across.z * c);
    };
    auto directionAt = [&](float swing, float rise) {
        if (!canTurn) {
            return wantedDirection;
        }
        const float elevation = std::min(wantedElevation + rise, topElevation);
        return acrossAt(swing) * std::cos(elevation) + Vec3(0.0f, std::sin(elevation), 0.0f);
    };
    // Room on a line from the pivot and on the line beside it from halfway down to the target: a camera
    // with only the first clear would see the head over a wall top and nothing below it.
    const Vec3 waist = aim + Vec3(0.0f, lift * 0.5f, 0.0f);
    // And on two lines that open out to either side of the camera: a building's corner just beside
    // the line would otherwise stand at the camera's elbow and fill half the picture. Where such a line
    // meets a surface, the camera stands as far along as the surface is.
    auto roomAt = [&](float swing, float rise) {
        const Vec3 direction = directionAt(swing, rise);
        float free = std::min(FreeLength(pivot, pivot + direction * reach, &target),
                              FreeLength(waist, waist + direction * reach, &target));
        const Vec3 sideways(direction.z, 0.0f, -direction.x);
        if (glm::length(sideways) > 1e-4f) {
            const Vec3 aside = glm::normalize(sideways) * kSideWidth;
            for (const Vec3& end : {pivot + direction * reach + aside, pivot + direction * reach - aside}) {
                const float length = glm::length(end - pivot);
                free = std::min(free, FreeLength(pivot, end, &target) / length * reach);
            }
        }
        // A line free to its end can come back a rounding short of it: that is no surface.
        return free < reach - kSettled ? free - kMargin : reach;
    };
    const float mostRise = canTurn ? topElevation - wantedElevation : 0.0f;

    // The first line with the minimum distance of room: the wanted one, a little higher, then swung
    // round, the side it last swung to first. With none, the line with the most room.
    const float turnSide = m_swing < 0.0f ? -1.0f : 1.0f;
    const float swings[] = {0.0f, kMostSwing * 0.5f * turnSide, -kMostSwing * 0.5f * turnSide,
                            kMostSwing * turnSide, -kMostSwing * turnSide};
    float wantedSwing = 0.0f;
    float wantedRise = 0.0f;
    float bestRoom = -1.0f;
    bool roomy = false;
    for (const float swing : swings) {
        for (float rise = 0.0f;; rise = std::min(rise + kRiseStep, mostRise)) {
            const float room = roomAt(swing, rise);
            // A little more room is not worth a turn: only a clear gain moves the choice on.
            if (room > bestRoom + kWorthTurning || room >= kMinDistance) {
                bestRoom = room;
                wantedSwing = swing;
                wantedRise = rise;
            }
            if (room >= kMinDistance) {
                roomy = true;
                break;
            }
            if (rise >= mostRise) {
                break;
            }
        }
        if (roomy || !canTurn) {
            break;
        }
    }

    const float ease = std::clamp(kEaseOut * frameStep, 0.0f, 1.0f);
    m_rise = wantedRise >= m_rise ? wantedRise : m_rise + (wantedRise - m_rise) * ease;
    if (m_rise - wantedRise < kSettledRise) {
        m_rise = std::max(m_rise, wantedRise);
        if (m_rise - wantedRise < kSettledRise) {
            m_rise = wantedRise;
        }
    }
    m_swing += (wantedSwing - m_swing) * std::clamp(kSwingRate * frameStep, 0.0f, 1.0f);
    if (std::abs(m_swing - wantedSwing) < kSettledRise) {
        m_swing = wantedSwing;
    }

    const Vec3 direction = directionAt(m_swing, m_rise);
    const float room = roomAt(m_swing, m_rise);
    // Looking away from the wall behind it, the camera's near plane is in front of it: so near, a
    // smaller margin does.
    const float nearRoom = room < kNearest ? room + kMargin - kNearMargin : room;
    const float standable = room >= kNearest ? room : std::min(kNearest, nearRoom);
    const float needed = reach - std::clamp(standable, kLeast, reach);
    if (needed >= m_pull) {
        m_pull = needed;
    } else {
        m_pull += (needed - m_pull) * ease;
        if (m_pull - needed < kSettled) {
            m_pull = needed;
        }
    }
    if (m_pull <= 0.0f && m_rise <= 0.0f && m_swing == 0.0f && wantedLength >= kMinDistance) {
        m_placed = camera.position();
        return;
    }
    // Never inside a surface, even where there is less room than over the shoulder.
    const float length = std::min(std::max(reach - m_pull, kLeast), std::max(nearRoom, kLeast));
    Vec3 offset = direction * length;
    // Nearer than the minimum distance, the camera comes over the shoulder: up to just above the head
    // and aside to the side with more room, so the head does not fill the middle of the picture.
    const float closeness = std::clamp((kMinDistance - length) / (kMinDistance - kNearest), 0.0f, 1.0f);
    if (closeness > 0.0f && canTurn) {
        const Vec3 back = acrossAt(m_swing);
        const Vec3 aside(back.z, 0.0f, -back.x);
        const float right = FreeLength(pivot, pivot + aside * kSideProbe, &target);
        const float left = FreeLength(pivot, pivot - aside * kSideProbe, &target);
        if ((m_side > 0.0f ? left - right : right - left) > kWorthTurning) {
            m_side = -m_side;
        }
        // With a wall right at the figure's back there is no shoulder to come over: the camera stands
        // over the crown instead, still looking on ahead.
        const float crowded = std::clamp((kNearest - length) / (kNearest - kLeast), 0.0f, 1.0f);
        offset.y = std::max(offset.y, kOverHead * closeness + kOverCrown * crowded);
        offset += aside * (m_side * kShoulder * closeness);
        const float want = glm::length(offset);
        const float free = FreeLength(pivot, pivot + offset * ((want + kNearMargin) / want), &target);
        if (free < want + kNearMargin) {
            offset *= std::max(free - kNearMargin, kLeast) / want;
        }
    }
    const Vec3 eye = pivot + offset;
    camera.SetPosition(eye);
    // From afar the follow frames the whole figure by looking at its feet (or its `lookHeight` point);
    // near, or from above, that would take the chest out of the picture, so the look moves up to the
    // pivot, and nearer still on past the figure to where it is going.
    const float nearShare =
        wantedLength > kMinDistance
            ? std::clamp((wantedLength - length) / (wantedLength - kMinDistance), 0.0f, 1.0f)
            : 1.0f;
    const float share = std::max(nearShare, std::clamp(m_rise / kRiseForPivot, 0.0f, 1.0f));
    Vec3 look = aim + Vec3(0.0f, lookHeight + (lift - lookHeight) * share, 0.0f);
    // Swung round or over the shoulder, the look goes on past the figure the way the follow faces, so
    // that what lies ahead stays in the picture.
    const float past = std::max(closeness, std::abs(m_swing) / kMostSwing);
    const float crowdedLook = std::clamp((kNearest - length) / (kNearest - kLeast), 0.0f, 1.0f);
    if (past > 0.0f && canTurn) {
        look += -across * (kLookPast * past + kLookFar * crowdedLook);
    }
    camera.LookAt(look);
    // However steep the line to the look point, the picture keeps the horizon's way ahead in it.
    const Vec3 forward = camera.forward();
    const Vec3 level(forward.x, 0.0f, forward.z);
    if (std::atan2(-forward.y, glm::length(level)) > kMostPitch && glm::length(level) > 1e-4f) {
        const Vec3 steepest =
            glm::normalize(level) * std::cos(kMostPitch) - Vec3(0.0f, std::sin(kMostPitch), 0.0f);
        camera.LookAt(eye + steepest);
    }
    m_placed = camera.position();
}
