#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"

// Jolts a camera. After every frame's updates `origPos` follows this object's world position and, while
// `Shake` is set, ShakeCamera puts `camTransform` at a random point of radius `shakeAmount` around it.
// Every shaking step starts a WaitForPowerShaking, which 0.7 s later re-arms the shake (amount and
// duration 0.7) and 0.2 s after that ends it (amount 0, `Shake` cleared); so one shake lasts about
// 0.9 s and a shake set again while those are pending is cut short by them.
//
// The sequences run on this component in scaled time: paused, the after-frame step still jitters and
// starts sequences, but no duration runs down and no wait advances. Several may be pending at once;
// only the end of the component (or its object going inactive) ends them.
class CameraShake : public Component {
public:
    float shakeDuration = 4.0f;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;
    Vec3 origPos{0.0f};
    Ref<SceneObject> camTransform; // a transform
    bool Shake = false;

    static constexpr float kPowerShakeDelay = 0.7f;
    static constexpr float kPowerShakeLength = 0.2f;
    static constexpr float kPowerShakeAmount = 0.7f;

    void OnStart() override;
    void OnLateFrame() override;

    // One shaking step; may be called from outside without setting Shake.
    void ShakeCamera();
    Sequence WaitForCameraStable(float time);
    Sequence WaitForPowerShaking(float time);
};
