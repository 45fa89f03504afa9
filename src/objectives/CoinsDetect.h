#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"

// A coin: a player collider entering it plays the coin's sparkle and sound, hides the coin and its glow,
// and 2 s later removes the coin and its holder two levels up. Each entry runs the collection again.
class CoinsDetect : public Component {
public:
    static constexpr float kGoneAfter = 2.0f;

    Ref<SceneObject> Coins;
    Ref<SceneObject> GlowPoint;

    Sequence Collect();

    void OnBodyEnter(Collider& other) override;
};
