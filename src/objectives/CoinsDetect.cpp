/*
 * Starts a timed collection on a player's entry, with the visible changes before the wait and the
 * removal after it.
 */
#include "objectives/CoinsDetect.h"

#include "audio/SoundManager.h"
#include "objectives/ObjectiveLinks.h"
#include "platform/Log.h"
#include "platform/render/ParticleEmitter.h"

void CoinsDetect::OnBodyEnter(Collider& other) {
    if (ObjectiveLinks::IsTagged(other, "Player")) {
        StartSequence(Collect());
    }
}

Sequence CoinsDetect::Collect() {
    if (ParticleEmitter* sparkle = object().Get<ParticleEmitter>()) {
        sparkle->Play();
    }
    if (SoundManager::instance) {
        SoundManager::instance->SoundCoinsCollect();
    }
    // The sparkle and this sequence belong to this object, so it stays active through the wait and
    // only the linked objects are hidden.
    ObjectiveLinks::Show(Coins, false);
    ObjectiveLinks::Show(GlowPoint, false);
    co_await Wait(kGoneAfter);
    // Null when this object or its parent is at the root; then only this object is switched off.
    SceneObject* holder = object().parent() ? object().parent()->parent() : nullptr;
    object().SetActivated(false);
    if (holder) {
        holder->SetActivated(false);
    } else {
        Log::Warning("CoinsDetect: \"" + object().name() + "\" has no holder two levels up to remove");
    }
}
