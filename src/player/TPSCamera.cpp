/*
 * Orbits a camera round a character by turning the pivot, then shortens the arm where geometry
 * cuts it.
 */
#include "player/TPSCamera.h"

#include "platform/Cursor.h"
#include "platform/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

void TPSCamera::OnStart() {
    if (cam) {
        CamDist = cam->transform().localPosition();
    }
    Cursor::SetVisible(false);
}

void TPSCamera::OnFrame() {
    if (!Character || !CameraCenter || !cam) {
        return;
    }
    Transform& pivot = CameraCenter->transform();
    pivot.SetPosition(Character->transform().position() + Vec3(0.0f, yOffset, 0.0f));
    Vec3 angles = pivot.euler();
    angles.x += Input::Axis("Mouse Y") * sensitivity * 0.5f;
    angles.y += Input::Axis("Mouse X") * sensitivity;
    pivot.SetEuler(angles);

    Transform& camera = cam->transform();
    // Starts from the rest place each frame; otherwise last frame's pull-in would shorten the
    // probe and the camera could not move back out.
    camera.SetLocalPosition(CamDist);
    const Vec3 probeLocal = CamDist + Vec3(0.0f, 0.0f, -kProbeBack);
    const Transform* parent = camera.parent();
    const Vec3 probe = parent ? parent->ToWorldPoint(probeLocal) : probeLocal;
    RayHit hit;
    camHit.reset();
    if (Physics::SegmentCast(pivot.position(), probe, hit)) {
        camHit = hit;
        camera.SetPosition(hit.point);
        // Undoes the probe's extra reach: with an unscaled parent, a hit at local z -2 leaves the
        // camera at -1.9.
        camera.SetLocalPosition(camera.localPosition() + Vec3(0.0f, 0.0f, kProbeBack));
    }
}
