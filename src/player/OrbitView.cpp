#include "player/OrbitView.h"

#include <algorithm>
#include <cmath>

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "player/Actor.h"
#include "player/WallClearance.h"

namespace {

// The share of a pending view change the damping lets through over all the frames to come, per unit
// put in now: the change shrinks by `d` every frame before it is applied.
float SpreadOf(float d) {
    return d > 0.0f && d < 1.0f ? d / (1.0f - d) : 1.0f;
}

} // namespace

OrbitView::OrbitView() {
    // Close round a figure in town: from the eyes to a dozen metres out.
    zoomRange = Range(0.5f, 12.0f);
    lookRange = Range(-40.0f, 80.0f);
}

void OrbitView::OnFrame() {
    User::OnFrame();
    if (Player() == nullptr) {
        m_lastPinch = -1.0f;
        return;
    }
    Vec2 drag(0.0f); // pixels, right and up positive
    float zoomIn = 0.0f;
    if (Input::TouchCount() >= 2) {
        const Touch a = Input::TouchAt(0);
        const Touch b = Input::TouchAt(1);
        drag = (a.movedBy + b.movedBy) * 0.5f;
        const float pinch = glm::length(a.position - b.position);
        if (m_lastPinch >= 0.0f && std::isfinite(pinch)) {
            zoomIn = (pinch - m_lastPinch) * kZoomPerPinchPixel;
        }
        m_lastPinch = pinch;
    } else {
        m_lastPinch = -1.0f;
        // A single finger walks with the joystick; only a mouse turns the view by itself.
        if (Input::TouchCount() == 0 && (Input::PointerHeld(0) || Input::PointerHeld(1))) {
            // The pointer axes are 0.1 a pixel.
            drag = Vec2(Input::Axis("Mouse X"), Input::Axis("Mouse Y")) * 10.0f;
        }
        zoomIn = Input::Axis("Mouse ScrollWheel") * 10.0f * kZoomPerNotch;
    }
    if (!std::isfinite(drag.x) || !std::isfinite(drag.y) || !std::isfinite(zoomIn)) {
        return;
    }
    const float width = static_cast<float>(std::max(Application::screenWidth(), 1));
    const float height = static_cast<float>(std::max(Application::screenHeight(), 1));
    // Dragging right turns the view round to the right; dragging up lifts the camera over the player.
    viewDelta.y += drag.x / width * sensitivity.x / SpreadOf(damping.x);
    viewDelta.x -= drag.y / height * sensitivity.y / SpreadOf(damping.y);
    viewDelta.z += zoomIn;
}

void OrbitView::OnLateFrame() {
    const float eased = viewDistance;
    User::OnLateFrame();
    Actor* actor = Player();
    if (actor == nullptr) {
        return;
    }
    // The base pulls in before anything a sphere from the waist touches, triggers and see-through walls
    // included, and measures to the touch from the eyes, which can leave the camera inside the wall.
    // Here the line from the eyes decides: the zoom eases out to what it asks as far as the line is free,
    // and comes in at once where a wall stands closer.
    const Vec3 back = -transform().forward();
    const float reach = zoomDistance + WallClearance::kMargin; // room for the near plane behind the zoom
    const float free = WallClearance::FreeLength(eyePosition, eyePosition + back * reach, &actor->object());
    const float room = free >= reach - 1e-3f ? zoomDistance : std::max(free - WallClearance::kMargin, 0.0f);
    const float wanted = std::min(zoomDistance, room);
    const float t = std::clamp(Time::FrameStep() * zoomLerpSpeed, 0.0f, 1.0f);
    viewDistance = std::min(eased + (wanted - eased) * t, room);
    transform().SetPosition(eyePosition + back * viewDistance);
    // Nearer than the nearest zoom (a wall at the back) is the player's own eyes as well.
    actor->SetEnabled(viewDistance - zoomRange.min > kHideMargin);
}

void OrbitView::FaceAwayFromView() {
    Actor* actor = Player();
    if (actor == nullptr || viewAngle.y == 0.0f) {
        return;
    }
    // The camera turns with the player plus the view's yaw: moving the yaw onto the player leaves the
    // camera where it is and the player facing along its heading.
    Transform& body = actor->transform();
    const Vec3 e = body.euler();
    body.SetEuler(Vec3(e.x, e.y + viewAngle.y, e.z));
    viewAngle.y = 0.0f;
}
