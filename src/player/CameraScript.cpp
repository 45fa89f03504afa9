/*
 * Turns, measures, moves and finally limits the height, in that order, so both distance tests use
 * the gap from before this frame's moves.
 */
#include "player/CameraScript.h"

#include "platform/Time.h"
#include "player/CameraMath.h"
#include "player/User.h"

void CameraScript::Rise() {
    Transform& t = transform();
    const Vec3 p = t.position();
    // Aims at a fixed height, so a camera already above it would be lowered.
    t.SetPosition(player::StepToward(p, Vec3(p.x, kRiseHeight, p.z), kRiseStep));
}

void CameraScript::OnLateFrame() {
    if (!Target) {
        return;
    }
    Transform& t = transform();
    const Vec3 targetPosition = Target->transform().position();
    t.LookAt(targetPosition);
    Distance = glm::length(targetPosition - t.position());

    // `MinDistance` serves twice, as the gap to the target and as the height below which the
    // camera counts as low.
    if (Distance < MinDistance && t.position().y < MinDistance) {
        Rise();
    }
    if (Distance >= MaxDistance) {
        t.SetPosition(player::StepToward(t.position(), targetPosition, kApproachSpeed * Time::FrameStep()));
        if (t.position().y < MinDistance) {
            Rise();
        }
    }
    if (t.position().y > CameraMaximumHeight) {
        t.SetPosition(User::SetVectorY(t.position(), CameraMaximumHeight));
    }
    if (t.position().y < CameraMinimumHeight) {
        t.SetPosition(User::SetVectorY(t.position(), CameraMinimumHeight));
    }
}
