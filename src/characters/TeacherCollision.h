#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/navigation/NavAgent.h"

// The teacher: walks to and fro between pPoint1 and pPoint2 (the route volume tagged "Destination" at
// the pPoint1 end sends her to pPoint2, the one tagged "Destiantion1" at the pPoint2 end back), texting.
// Each ball that hits her sends her to `Teacher` to stand, and 6 s after it (the first Walk to end wins,
// even if a later ball came since) she walks the route again; route volumes are ignored while she
// stands. The fourth ball completes the level, once.
class TeacherCollision : public Component {
public:
    static constexpr std::int32_t kHitsToComplete = 4;
    static constexpr float kStand = 6.0f;

    Ref<SceneObject> Teacher; // where she stands after a hit (a transform)
    Ref<SceneObject> pPoint1;
    Ref<SceneObject> pPoint2;
    Ref<NavAgent> Agent;
    bool TeacherHit = false;
    std::int32_t HitCount = 0;

    // Heads for pPoint1 (turned towards pPoint2) / for pPoint2 (turned towards pPoint1).
    void nextPoint();
    void nextPoint1();
    Sequence Walk();

    void OnStart() override;
    void OnLateFrame() override;
    void OnBodyEnter(Collider& other) override;
    void OnContactBegin(const Contact& contact) override;

private:
    void Head(const Ref<SceneObject>& to, const Ref<SceneObject>& facing);

    bool m_completed = false;
};
