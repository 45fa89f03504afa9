#pragma once

#include <cstdint>

#include "flow/InteractionPoint.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"

class LevelManager;

// The interaction point of a level (the level root's child "TriggerPoint"), a glowing trigger volume.
// A player body entering it offers hand button 0 or, by the level, acts at once; the hand button's press
// (HandBtnPressed, also the level manager's EndLevel) carries out the level's step. One class serves all
// ten levels, branching on the level manager's CurrentLevel read at the moment of each event.
//
// The level-wide LevelManager::HandbuttonPressed records that the hand step is done: while it is false
// an entry offers the button (levels 5, 7, 8 and 10: completes the level, the car braked); once it is
// true an entry never shows the button. The point keeps no state of its own.
class GlowPoint : public InteractionPoint {
public:
    Ref<SceneObject> Boy;  // level 1: plays "wakingup"
    Ref<SceneObject> Girl; // level 1: plays "wakingup"
    Ref<SceneObject> mom;  // level 2: a transform, moved to the car
    Ref<SceneObject> boy;  // level 2: a transform
    Ref<SceneObject> girl; // level 2: a transform
    Ref<SceneObject> obejctsL2;
    Ref<SceneObject> L1nextPoint2;
    Ref<SceneObject> L2nextPoint2;
    Ref<SceneObject> L4nextPoint2;
    Ref<SceneObject> L6nextPoint2;
    Ref<SceneObject> TriggerPoint1; // hidden by the car's trigger at the end of level 2
    bool showMessage = false;
    std::int32_t messageNumber = 0;

    // HandBtn, L3nextPoint2, L9nextPoint2 and Food come from InteractionPoint.
    void HandBtnPressed() override;
    // The wake-up of level 1: both children cross-fade to "wakingup" at once, then 0.2 s pass.
    Sequence playWakeupAnim();

    void OnStart() override;
    void OnBodyEnter(Collider& other) override;
    void OnBodyLeave(Collider& other) override;

private:
    void ShowHandButton(bool shown);
    // Hides the controls and the walking and car cameras, shows the cut-scene camera.
    void EnterCutSceneMode(LevelManager& manager);
};
