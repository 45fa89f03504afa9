#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"

// The task trigger: a volume at one step of a level's errand chain. By the level manager's CurrentLevel a
// player body entering it offers the hand button (level 1: the cooking task behind it; levels 5, 7, 8,
// 10: the button alone), hands the player something to carry and opens the next task point (levels 4
// and 6), or completes the level (levels 2, 3, 9). Every entry also makes Level6Wall2 see-through, and
// every body leaving hides the hand button and opens two walls.
//
// Cooking (level 1): Task2 hides the controls and shows the task panel; 0.5 s later the counter runs on
// scaled time ("00", "01", ... up to "06", so a pause holds it) with the timer sound, and at 6 s NextStep
// hands over the meal. MealTime is never reset: a second press after cooking shows the panel for 0.5 s
// and finishes on the counter's first frame.
class TriggerObject2 : public Component {
public:
    Ref<SceneObject> HandBtn; // its press calls Task2
    Ref<SceneObject> L1Object1;
    Ref<SceneObject> L1Object2;
    Ref<SceneObject> L1TriggerPoint3;
    Ref<SceneObject> L4TriggerPoint3;
    Ref<SceneObject> L6TriggerPoint3;
    Ref<SceneObject> HandBowl;
    Ref<SceneObject> Basket;
    Ref<SceneObject> HandBasket;
    bool showMessage = false;
    std::int32_t messageNumber = 0;

    static constexpr float kCookingSeconds = 6.0f;

    void Task2();
    void NextStep();
    Sequence End();

    bool cooking() const { return cookstart; }
    float mealTime() const { return MealTime; }

    void OnStart() override;
    void OnFrame() override;
    void OnBodyEnter(Collider& other) override;
    void OnBodyLeave(Collider& other) override;

private:
    bool cookstart = false;
    float MealTime = 0.0f;
};
