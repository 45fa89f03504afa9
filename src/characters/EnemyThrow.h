#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"

// The thrower: keeps facing the player's body and, from 10 s after it starts, every `rate` seconds
// (drawn once, 2 to 6 whole seconds) plays "Throw" and 0.75 s later releases a copy of `Fruits` at
// `shootPoint` (removed 8 s later). Balls entering its volume count as hits; at five it plays "Death"
// and is removed 3 s later, throwing on until then.
class EnemyThrow : public Component {
public:
    static constexpr float kFirstThrow = 10.0f;
    static constexpr int kFewestSeconds = 2;
    static constexpr int kMostSeconds = 6;
    static constexpr float kRelease = 0.75f;
    static constexpr float kBallLife = 8.0f;
    static constexpr std::int32_t kHitsToFall = 5;
    static constexpr float kRemoveAfter = 3.0f;

    Ref<SceneObject> shootPoint;
    Ref<SceneObject> Fruits; // the template of a thrown object
    std::int32_t HitCount = 0;

    // The drawn rhythm in seconds; 0 before start.
    int rate() const { return m_rate; }
    bool falling() const { return m_falling; }

    void shootPlayer();
    void animatePayer();
    Sequence delayForShooting();

    void OnStart() override;
    void OnLateFrame() override;
    void OnBodyEnter(Collider& other) override;

private:
    int m_rate = 0;
    bool m_falling = false;
};
