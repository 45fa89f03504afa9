#pragma once

#include <string>

// How one level of an autoplay run ended, as its line prints it:
//   level 3: completed, 2 stars, 1 m 12 s left, 5,412 frames
//   level 3: failed, time ran out, 14,460 frames
//   level 3: completed, not saved: database or disk is full, 2 stars, 1 m 12 s left, 5,412 frames
struct LevelReport {
    int level = 0;
    bool completed = false;
    int stars = 0;       // completed: as the result screen showed them
    int secondsLeft = 0; // completed: the time left as shown, whole seconds
    std::string reason;  // failed: why, in a few words
    long long frames = 0;
    std::string notSaved; // completed: why the store could not keep the result; empty when it did

    std::string Line() const;
    // A whole number with commas between the groups of three digits: 5412 -> "5,412".
    static std::string Grouped(long long number);
    // The failed screen's reason as a line's words: "The camera saw you!" -> "the camera saw you".
    static std::string Words(const std::string& shown);
};
