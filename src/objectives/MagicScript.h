#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"

// A looping effect: every second a copy of `Magic` appears at `Pivot` and is removed 1.2 s later, so two
// copies overlap briefly. The loop runs for as long as the component's object is active.
class MagicScript : public Component {
public:
    static constexpr float kPeriod = 1.0f;
    static constexpr float kLifetime = 1.2f;

    Ref<SceneObject> Magic; // the effect template
    Ref<SceneObject> Pivot; // where copies appear

    Sequence MagicLoop();

    void OnStart() override;
};
