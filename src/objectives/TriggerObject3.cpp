/*
 * Finishes an errand chain by one of two paths: a tagged body entering completes the level or
 * reveals HandBtn, and a press goes from Task3 into End, which picks its closing steps by
 * CurrentLevel. The managers are looked up on each call; without a level manager the step stops
 * there, without a sound manager it goes on silently.
 */
#include "objectives/TriggerObject3.h"

#include "audio/SoundManager.h"
#include "flow/LevelManager.h"
#include "objectives/ObjectiveLinks.h"
#include "player/PlayerController.h"

namespace {
constexpr const char* kWho = "TriggerObject3";
constexpr float kLevel4Wait = 2.0f;
} // namespace

void TriggerObject3::OnStart() {
    if (showMessage && LevelManager::instance) {
        LevelManager::instance->showCheckpointMessage(messageNumber);
    }
}

void TriggerObject3::OnBodyEnter(Collider& other) {
    if (!ObjectiveLinks::IsTagged(other, "Player")) {
        return;
    }
    LevelManager* manager = ObjectiveLinks::Manager(kWho);
    if (!manager) {
        return;
    }
    if (manager->CurrentLevel == 4 || manager->CurrentLevel == 6) {
        StartSequence(manager->LevelComplete());
    } else {
        ObjectiveLinks::Show(HandBtn, true);
    }
}

// There is no tag test here, so whichever body leaves hides the button.
void TriggerObject3::OnBodyLeave(Collider& /*other*/) {
    if (HandBtn && HandBtn->IsActive()) {
        HandBtn->SetActivated(false);
    }
}

void TriggerObject3::Task3() {
    if (SoundManager* sound = ObjectiveLinks::Sound()) {
        sound->ButtonSoundClip();
    }
    StartSequence(End());
}

Sequence TriggerObject3::End() {
    if (SoundManager* sound = ObjectiveLinks::Sound()) {
        sound->TaskComplete();
    }
    LevelManager* manager = ObjectiveLinks::Manager(kWho);
    if (!manager) {
        co_return;
    }
    switch (manager->CurrentLevel) {
    case 1:
        ObjectiveLinks::Show(DBowl, true);
        ObjectiveLinks::Show(BBowl, true);
        ObjectiveLinks::Show(GBowl, true);
        ObjectiveLinks::Show(HandBowl, false);
        // LevelComplete runs as a sequence of its own; End does not wait for it.
        StartSequence(manager->LevelComplete());
        break;
    case 4: {
        // The manager may be destroyed during the two-second wait, so it is held by Ref and tested
        // again before use.
        const Ref<LevelManager> kept(manager);
        co_await Wait(kLevel4Wait);
        if (!kept) {
            co_return;
        }
        if (PlayerController* controller = ObjectiveLinks::Controller(kWho)) {
            controller->Trigger = true;
        }
        ObjectiveLinks::HideMarker(object(), kWho);
        StartSequence(kept->LevelComplete());
        break;
    }
    case 6:
        ObjectiveLinks::Show(HandBasket, false);
        ObjectiveLinks::Show(Basket, true);
        StartSequence(manager->LevelComplete());
        break;
    default:
        break;
    }
}
