#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "flow/LevelSelectManager.h"

// What the result and level screens say about a level's time: the clock text and the stars a time
// left earns (the level selection's rule, so both screens agree).
namespace scenes {

// "mm:ss" of whole seconds, rounded down; a negative or non-finite time reads "00:00".
inline std::string ClockText(float seconds) {
    const int whole = std::isfinite(seconds) && seconds > 0.0f ? static_cast<int>(std::floor(seconds)) : 0;
    char text[24];
    std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
    return text;
}

// One to three stars for a completed level with `timeLeft` of `allowance` seconds left.
inline int StarsEarned(float timeLeft, float allowance) {
    const float p = LevelSelectManager::StarPercentage(timeLeft, allowance);
    return p > 75.0f ? 3 : p > 60.0f ? 2 : 1;
}

} // namespace scenes
