#pragma once

#include "platform/Component.h"

// For scene data to bind: AnimationDisable switches off the animator on its own object.
class AnimatorDisable : public Component {
public:
    void AnimationDisable();
};
