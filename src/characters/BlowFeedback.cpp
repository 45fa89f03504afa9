#include "characters/BlowFeedback.h"

#include "characters/NormalPeople.h"
#include "characters/PlayerStrike.h"
#include "characters/ScriptLinks.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleEmitter.h"

void BlowFeedback::OnStart() {
    if (ring) {
        ring->SetActivated(false);
    }
}

bool BlowFeedback::Alive() const {
    const NormalPeople* people = object().Get<NormalPeople>();
    return people && people->IsAlive;
}

void BlowFeedback::OnLateFrame() {
    if (!ring) {
        return;
    }
    const SceneObject* body = ScriptLinks::PlayerBody();
    const PlayerStrike* strike = body ? body->Get<PlayerStrike>() : nullptr;
    const bool show = Alive() && strike && strike->IsRunning() &&
                      PlayerStrike::Reaches(body->transform(), transform().position());
    if (ring->IsActivatedSelf() != show) {
        ring->SetActivated(show);
    }
}

void BlowFeedback::OnPhysicsStep() {
    // Read before the step's reports: the blow that kills it is reported to its NormalPeople first.
    m_aliveBeforeStep = Alive();
}

void BlowFeedback::OnBodyEnter(Collider& other) {
    if (!m_aliveBeforeStep ||
        !(ScriptLinks::IsTagged(other, "hand") || ScriptLinks::IsTagged(other, "leg"))) {
        return;
    }
    // A limb meets both its body and its trigger volume, each an entry of its own: one blow, one knock.
    const double now = Time::SinceStart();
    if (m_lastLimb.get() == &other && now - m_lastKnock < PlayerStrike::kOpen + 0.05) {
        return;
    }
    m_lastLimb = &other;
    m_lastKnock = now;
    ++m_knocks;
    if (AudioSource* voice = object().Get<AudioSource>(); voice && thudSound) {
        voice->PlayOver(thudSound);
    }
    if (impact) {
        impact->Play();
    }
}
