/*
 * Runs an objective point whose reaction to the player depends on the current level: it completes
 * the level, moves on to the next point or offers the hand button. In level 1 the button's path
 * goes from Task2 to End, which swaps the controls for a cooking screen and sets cookstart after a
 * short wait. OnFrame then counts MealTime up to kCookingSeconds, and NextStep brings the controls
 * back and opens the next point. The manager is looked up anew at each of these stages rather than
 * kept.
 */
#include "objectives/TriggerObject2.h"

#include <cmath>
#include <cstdio>

#include "audio/SoundManager.h"
#include "flow/LevelManager.h"
#include "objectives/ObjectiveLinks.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"

namespace {

constexpr const char* kWho = "TriggerObject2";
constexpr float kPanelDelay = 0.5f;

// Whole seconds modulo 60 as two digits, "00" to "59".
std::string CounterText(float seconds) {
    // 4.9 s gives "04" and 65.2 s gives "05": the floor drops the fraction, then fmod takes off
    // full minutes.
    const int whole = static_cast<int>(std::fmod(std::floor(seconds), 60.0f));
    char text[8];
    std::snprintf(text, sizeof text, "%02d", whole);
    return text;
}

} // namespace

void TriggerObject2::OnStart() {
    if (showMessage && LevelManager::instance) {
        LevelManager::instance->showCheckpointMessage(messageNumber);
    }
}

void TriggerObject2::OnBodyEnter(Collider& other) {
    if (!ObjectiveLinks::IsTagged(other, "Player")) {
        return;
    }
    LevelManager* manager = ObjectiveLinks::Manager(kWho);
    if (!manager) {
        return;
    }
    switch (manager->CurrentLevel) {
    case 2:
    case 3:
    case 9:
        // LevelComplete returns a sequence, so it has to be started rather than just called.
        StartSequence(manager->LevelComplete());
        break;
    case 4:
        if (PlayerController* controller = ObjectiveLinks::Controller(kWho)) {
            controller->Trigger = true;
        }
        ObjectiveLinks::Show(L4TriggerPoint3, true);
        // On a repeat entry the marker is already off, so the sound stays silent, while Trigger
        // and the visibilities are set again to the same values.
        ObjectiveLinks::FinishWalkInStep(object(), kWho);
        ObjectiveLinks::Show(HandBtn, false);
        ObjectiveLinks::SetArrow(*manager, 4, 1, false, kWho);
        ObjectiveLinks::SetArrow(*manager, 4, 2, true, kWho);
        break;
    case 6:
        if (PlayerController* controller = ObjectiveLinks::Controller(kWho)) {
            controller->Trigger = true;
        }
        ObjectiveLinks::FinishWalkInStep(object(), kWho);
        ObjectiveLinks::Show(Basket, false);
        ObjectiveLinks::Show(HandBasket, true);
        ObjectiveLinks::Show(L6TriggerPoint3, true);
        ObjectiveLinks::SetArrow(*manager, 6, 1, false, kWho);
        ObjectiveLinks::SetArrow(*manager, 6, 2, true, kWho);
        break;
    default:
        // Level 1 comes through here: entering only offers the button, and the cooking starts from
        // Task2.
        ObjectiveLinks::Show(HandBtn, true);
        break;
    }
    // Applies after every case above; it changes only the wall's look, not its collider.
    ObjectiveLinks::SetWallMaterial(manager->Level6Wall2, manager->TransparentWall, kWho);
}

void TriggerObject2::OnBodyLeave(Collider& /*other*/) {
    // Comes before the manager lookup, so the button is hidden even when there is no manager. Any
    // body leaving counts, not just the player.
    ObjectiveLinks::Show(HandBtn, false);
    LevelManager* manager = ObjectiveLinks::Manager(kWho);
    if (!manager) {
        return;
    }
    ObjectiveLinks::SetWallMaterial(manager->Room2WallOutside, manager->TransparentWall, kWho);
    ObjectiveLinks::SetWallMaterial(manager->Level6Wall2, manager->TransparentWall, kWho);
    if (BoxCollider* box = manager->Level6Collider ? manager->Level6Collider->Get<BoxCollider>() : nullptr) {
        box->SetEnabled(true);
    }
}

void TriggerObject2::Task2() {
    if (SoundManager* sound = ObjectiveLinks::Sound()) {
        sound->ButtonSoundClip();
    }
    StartSequence(End());
}

Sequence TriggerObject2::End() {
    LevelManager* manager = ObjectiveLinks::Manager(kWho);
    // In other levels the button therefore gives only its click sound.
    if (!manager || manager->CurrentLevel != 1) {
        co_return;
    }
    ObjectiveLinks::Show(manager->PauseButton, false);
    ObjectiveLinks::Show(manager->tcontainer, false);
    ObjectiveLinks::Show(manager->objectivePanelBttn, false);
    ObjectiveLinks::Show(manager->joystick, false);
    if (manager->ObjectiveTxt) {
        manager->ObjectiveTxt->text = "Wait For 5 Second To Cook Meal";
    }
    ObjectiveLinks::Show(manager->BackGroundImg, true);
    ObjectiveLinks::Show(HandBtn, false);
    // The manager pointer is not used after this wait, since the object could be gone by then; the
    // sound manager is looked up afresh.
    co_await Wait(kPanelDelay);
    // From here OnFrame starts counting, so the panel delay is not part of the cooking time.
    cookstart = true;
    if (SoundManager* sound = ObjectiveLinks::Sound()) {
        sound->timerSound();
    }
    ObjectiveLinks::HideMarker(object(), kWho);
}

void TriggerObject2::OnFrame() {
    if (!cookstart) {
        return;
    }
    MealTime += Time::FrameStep();
    LevelManager* manager = ObjectiveLinks::Manager(kWho);
    // Without a manager only the text is skipped; the count goes on.
    if (manager && manager->MealText) {
        manager->MealText->text = CounterText(MealTime);
    }
    // Frame steps seldom land exactly on the limit, so the first frame at or past it ends the
    // cooking.
    if (MealTime >= kCookingSeconds) {
        if (SoundManager* sound = ObjectiveLinks::Sound()) {
            sound->SoundPause();
        }
        NextStep();
        // Clearing the flag keeps NextStep from running again on the next frame.
        cookstart = false;
    }
}

void TriggerObject2::NextStep() {
    LevelManager* manager = ObjectiveLinks::Manager(kWho);
    // Without a manager the whole step is skipped, this point's own objects included, and OnFrame
    // does not try again.
    if (!manager) {
        return;
    }
    ObjectiveLinks::Show(manager->PauseButton, true);
    ObjectiveLinks::Show(manager->tcontainer, true);
    ObjectiveLinks::Show(manager->objectivePanelBttn, true);
    ObjectiveLinks::Show(manager->joystick, true);
    ObjectiveLinks::Show(manager->BackGroundImg, false);
    if (SoundManager* sound = ObjectiveLinks::Sound()) {
        sound->TaskComplete();
    }
    if (PlayerController* controller = ObjectiveLinks::Controller(kWho)) {
        controller->Trigger = true;
    }
    ObjectiveLinks::Show(L1Object1, false);
    ObjectiveLinks::Show(L1Object2, true);
    ObjectiveLinks::Show(HandBowl, true);
    ObjectiveLinks::Show(L1TriggerPoint3, true);
    // Moves the guidance on by switching arrow 1 off and arrow 2 on, the same change that levels 4
    // and 6 make on entry.
    ObjectiveLinks::SetArrow(*manager, 1, 1, false, kWho);
    ObjectiveLinks::SetArrow(*manager, 1, 2, true, kWho);
}
