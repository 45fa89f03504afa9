#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

// The "LevelSelections" screen: one button per level, showing which levels are playable and the stars
// each completed level has earned. Each button object has the named children "Lock", "Star1", "Star2",
// "Star3" and a child 0 that shows when the level is playable. The lock display and the star refresh run
// once, at scene start, in that order; nothing on this screen can unlock a level. Lives and dies with its
// scene. Main thread only.
//
// Stars: p = best / allowance * 100 in 32-bit float arithmetic (division first). p > 75: three stars;
// p > 60: two ("Star2", "Star3"); otherwise one ("Star3"). Locked or never completed: none.
class LevelSelectManager : public Component {
public:
    static constexpr int kLevelButtons = 10;

    // Element i is the button of level i + 1.
    std::vector<Ref<SceneObject>> LevelButton;
    // Element i, when not empty, says why level i + 1 cannot be played (its file is wrong): its button
    // then starts nothing and stores nothing.
    std::vector<std::string> Unplayable;

    // The star percentage of a best result against a level's allowance, as the stars use it.
    static float StarPercentage(float best, float allowance);

    // A playable level: stored as "CurrentLevel", then the loading scene. A locked one: the log line
    // "Lock". One that cannot be played: an error line saying why. Either way a click.
    void LevelSelectButtonPressed(std::int32_t level);
    // To the main menu, with a click; also the back key.
    void BackButtonPressed();

    void OnCreate() override;
    void OnStart() override;
    void OnLateFrame() override;

private:
    void StarMaintainer();
};
