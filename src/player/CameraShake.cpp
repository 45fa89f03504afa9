/*
 * Two things drive a shake: the after-frame step jitters the camera and runs the duration down,
 * while the sequences that step starts rewrite amount and duration and finally clear `Shake`.
 */
#include "player/CameraShake.h"

#include "platform/Random.h"
#include "platform/Time.h"

void CameraShake::OnStart() {
    StartSequence(WaitForCameraStable(1.0f));
    Shake = false;
}

void CameraShake::OnLateFrame() {
    origPos = transform().position();
    if (Shake) {
        ShakeCamera();
    }
}

void CameraShake::ShakeCamera() {
    // Without a camera transform (a scene error) the step still keeps its time and its sequences, so the
    // shake runs its course unseen.
    Transform* cam = camTransform ? &camTransform->transform() : nullptr;
    if (shakeDuration > 0.0f) {
        if (cam) {
            cam->SetLocalPosition(origPos + Random::InBall() * shakeAmount);
        }
        // The factor divides the shake's length: at 2, a duration of 0.7 is used up in 0.35 s.
        shakeDuration -= Time::FrameStep() * decreaseFactor;
    } else {
        shakeDuration = 0.0f;
        if (cam) {
            cam->SetLocalPosition(origPos);
            origPos = cam->localPosition();
        }
    }
    StartSequence(WaitForPowerShaking(kPowerShakeDelay));
}

Sequence CameraShake::WaitForCameraStable(float time) {
    co_await Wait(time);
    // Tested after the wait, since the reference may have changed meanwhile.
    if (camTransform) {
        origPos = camTransform->transform().localPosition();
    }
}

Sequence CameraShake::WaitForPowerShaking(float time) {
    co_await Wait(time);
    CameraShake* shake = object().Get<CameraShake>();
    if (!shake) {
        co_return;
    }
    shake->shakeAmount = kPowerShakeAmount;
    shake->shakeDuration = kPowerShakeAmount;
    co_await Wait(kPowerShakeLength);
    shakeAmount = 0.0f;
    // Stops OnLateFrame from stepping and so from starting more sequences; those already waiting
    // still run on.
    Shake = false;
}
