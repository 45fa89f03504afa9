/*
 * Switches off the animator on its own object; without one the call does nothing.
 */
#include "objectives/AnimatorDisable.h"

#include "platform/SceneObject.h"
#include "platform/animation/Animator.h"

void AnimatorDisable::AnimationDisable() {
    if (Animator* animator = object().Get<Animator>()) {
        animator->SetEnabled(false);
    }
}
