#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/Collider.h"

// What the player sees and hears of his blows on one townsperson (a NormalPeople on the same object):
// `ring`, a marker at its feet, shows while it is alive and the walking player's body stands where a blow
// lands on it (PlayerStrike::Reaches), so a player knows before pressing that the blow will tell; and each
// of the player's striking limbs (colliders tagged "hand" or "leg") entering its trigger volume while it
// is alive knocks (`thudSound`, played over its object's AudioSource) and throws a burst of sparks
// (`impact`) about its head, which shows over the player's shoulder even when his back hides the rest.
// A blow that meets nobody is seen and heard as the swing alone.
class ParticleEmitter;

class BlowFeedback : public Component {
public:
    Ref<SceneObject> ring;
    Ref<ParticleEmitter> impact;
    std::shared_ptr<const AudioClip> thudSound;

    bool ringShown() const { return ring && ring->IsActivatedSelf(); }
    // How many blows it heard land; for the tests and the developer overlay.
    int knocks() const { return m_knocks; }

    void OnStart() override;
    void OnLateFrame() override;
    void OnPhysicsStep() override;
    void OnBodyEnter(Collider& other) override;

private:
    bool Alive() const;

    int m_knocks = 0;
    bool m_aliveBeforeStep = false;
    Ref<Collider> m_lastLimb;
    double m_lastKnock = 0.0;
};
