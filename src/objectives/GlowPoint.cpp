/*
 * Carries out a level's step by two routes: the player's entry and the hand button's press. Entry
 * deals with level 4 outright, then consults HandbuttonPressed, then completes a driving level or
 * shows the button. The press branches on the level and moves the scene on by showing the next
 * point, changing arrows, starting a cut scene or completing the level. What a later entry does
 * depends on the flag left in the level manager, so both routes must be changed together.
 */
#include "objectives/GlowPoint.h"

#include "audio/SoundManager.h"
#include "flow/LevelManager.h"
#include "objectives/ObjectiveLinks.h"
#include "objectives/Parking.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/animation/Animation.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"
#include "player/PlayerController.h"

namespace {

constexpr const char* kWho = "GlowPoint";
constexpr float kArrivedDrag = 5.0f;
constexpr float kWakeupWait = 0.2f;

// An unset child is skipped silently, while one that lacks an animation is logged. The zero fade
// time switches to the clip without blending.
void WakeUp(const Ref<SceneObject>& child) {
    if (!child) {
        return;
    }
    if (Animation* animation = child->Get<Animation>()) {
        animation->CrossFade("wakingup", 0.0f);
    } else {
        Log::Warning(std::string(kWho) + ": \"" + child->name() + "\" has no animation to wake up with");
    }
}

} // namespace

// Only the first entry of HandBtn is used; an empty list makes this a no-op.
void GlowPoint::ShowHandButton(bool shown) {
    if (!HandBtn.empty()) {
        ObjectiveLinks::Show(HandBtn.front(), shown);
    }
}

void GlowPoint::OnStart() {
    // Hidden first, so the button waits for an entry whatever state the scene data gave it.
    ShowHandButton(false);
    if (showMessage && LevelManager::instance) {
        LevelManager::instance->showCheckpointMessage(messageNumber);
    }
}

void GlowPoint::OnBodyEnter(Collider& other) {
    if (!ObjectiveLinks::IsTagged(other, "Player")) {
        return;
    }
    LevelManager* manager = ObjectiveLinks::Manager(kWho);
    if (!manager) {
        return;
    }
    const int level = manager->CurrentLevel;
    // Level 4 has no button press: walking in does the whole step. Setting the flag at the end
    // makes the test below return, so the button stays hidden on this entry and on later ones.
    if (level == 4) {
        ShowHandButton(false);
        if (PlayerController* controller = ObjectiveLinks::Controller(kWho)) {
            controller->Trigger = true;
        }
        ObjectiveLinks::Show(L4nextPoint2, true);
        ObjectiveLinks::FinishWalkInStep(object(), kWho);
        ObjectiveLinks::SetArrow(*manager, 4, 0, false, kWho);
        ObjectiveLinks::SetArrow(*manager, 4, 1, true, kWho);
        manager->HandbuttonPressed = true;
    }
    // In level 6, for example, the first entry finds false and shows the button, the press sets
    // the flag, and the next entry stops here. This must come before the driving levels, which
    // would otherwise complete even with the flag set.
    if (manager->HandbuttonPressed) {
        ShowHandButton(false);
        return;
    }
    if (level == 5 || level == 7 || level == 8 || level == 10) {
        // Arrived by car: it stops here, held on the brake, while the level completes.
        if (RigidBody* car = ObjectiveLinks::PlayerCarBody(kWho)) {
            car->SetDrag(kArrivedDrag);
        }
        if (VehicleController* vehicle = ObjectiveLinks::Vehicle(*manager, kWho)) {
            vehicle->brakePressed = true;
        }
        StartSequence(manager->LevelComplete());
        return;
    }
    ShowHandButton(true);
}

void GlowPoint::OnBodyLeave(Collider& other) {
    if (ObjectiveLinks::IsTagged(other, "Player")) {
        ShowHandButton(false);
    }
}

// Shared by levels 3 and 9. The caller still has to show its own cut scene and hide the car canvas
// and DadPlayer.
void GlowPoint::EnterCutSceneMode(LevelManager& manager) {
    ObjectiveLinks::Show(manager.AllButtons, false);
    ObjectiveLinks::Show(manager.joystick, false);
    ObjectiveLinks::Show(manager.CutSceneCamera, true);
    ObjectiveLinks::Show(manager.vehicleCamera, false);
    ObjectiveLinks::Show(manager.PlayerCamera, false);
}

void GlowPoint::HandBtnPressed() {
    // The sounds come before the manager lookup and the level switch, so a press is heard even
    // when it changes nothing else.
    if (SoundManager* sound = ObjectiveLinks::Sound()) {
        sound->ButtonSoundClip();
        sound->TaskComplete();
    }
    LevelManager* manager = ObjectiveLinks::Manager(kWho);
    if (!manager) {
        return;
    }
    switch (manager->CurrentLevel) {
    case 1:
        StartSequence(playWakeupAnim());
        ObjectiveLinks::Show(L1nextPoint2, true);
        ObjectiveLinks::HideMarker(object(), kWho);
        ObjectiveLinks::SetArrow(*manager, 1, 0, false, kWho);
        ObjectiveLinks::SetArrow(*manager, 1, 1, true, kWho);
        ShowHandButton(false);
        break;
    case 2:
        ObjectiveLinks::Show(obejctsL2, true);
        // The three figures are put on the same spot; without a car spawn they stay where they
        // are. `boy` and `girl` are separate links from the `Boy` and `Girl` that playWakeupAnim
        // uses.
        if (manager->carSpawn) {
            const Vec3 atCar = manager->carSpawn->transform().position();
            for (const Ref<SceneObject>* figure : {&mom, &boy, &girl}) {
                if (*figure) {
                    (*figure)->transform().SetPosition(atCar);
                }
            }
        }
        ObjectiveLinks::Show(L2nextPoint2, true);
        ObjectiveLinks::HideMarker(object(), kWho);
        // Earlier arrows are not switched off here. GoalBeacon takes the last active one, so arrow
        // 2 wins over 0 and 1 if they still show.
        ObjectiveLinks::SetArrow(*manager, 2, 2, true, kWho);
        ShowHandButton(false);
        // From here on an entry only hides the button, so the step is not offered again.
        manager->HandbuttonPressed = true;
        break;
    case 3:
        EnterCutSceneMode(*manager);
        // The field shown in level 3 is the one named Level4CutScene.
        ObjectiveLinks::Show(manager->Level4CutScene, true);
        ObjectiveLinks::Show(manager->vehicleCanvas, false);
        ObjectiveLinks::Show(manager->DadPlayer, false);
        ObjectiveLinks::HideMarker(object(), kWho);
        break;
    case 5:
    case 7:
    case 10:
        StartSequence(manager->LevelComplete());
        break;
    case 6:
        // Level 6 sets the same carrying flag that level 4 sets on entry, but only on the press.
        if (PlayerController* controller = ObjectiveLinks::Controller(kWho)) {
            controller->Trigger = true;
        }
        ObjectiveLinks::Show(L6nextPoint2, true);
        ObjectiveLinks::HideMarker(object(), kWho);
        ObjectiveLinks::SetArrow(*manager, 6, 0, false, kWho);
        ObjectiveLinks::SetArrow(*manager, 6, 1, true, kWho);
        ShowHandButton(false);
        manager->HandbuttonPressed = true;
        break;
    case 8: {
        // The spot is looked up by name at each press. Until it reports the car parked, the press
        // does not complete the level, and the player has to press again.
        SceneObject* spot = FindObject("ParkingPoint");
        const Parking* parking = spot ? spot->Get<Parking>() : nullptr;
        if (!parking) {
            Log::Warning(std::string(kWho) + ": no \"ParkingPoint\" with a parking spot in the scene");
        } else if (parking->CarParked) {
            StartSequence(manager->LevelComplete());
        }
        break;
    }
    case 9:
        EnterCutSceneMode(*manager);
        ObjectiveLinks::Show(manager->Level9CutScene, true);
        ObjectiveLinks::Show(manager->DadPlayer, false);
        ObjectiveLinks::Show(manager->vehicleCanvas, false);
        ObjectiveLinks::HideMarker(object(), kWho);
        break;
    default: // level 4: the two sounds only
        break;
    }
}

Sequence GlowPoint::playWakeupAnim() {
    WakeUp(Boy);
    WakeUp(Girl);
    // Nothing follows the wait, so it only lengthens the sequence for a caller that waits on it;
    // the level 1 press does not.
    co_await Wait(kWakeupWait);
}
