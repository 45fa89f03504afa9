#include "player/OrbitView.h"

#include <cmath>

#include "platform/Input.h"
#include "platform/SceneObject.h"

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
    // Dragging right turns the view round to the right; dragging up lifts the camera over the player.
    viewDelta.y += drag.x * kTurnPerPixel;
    viewDelta.x -= drag.y * kTurnPerPixel;
    viewDelta.z += zoomIn;
}
