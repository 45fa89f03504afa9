#pragma once

#include <string>

// One entry of a state map: the clip `name` that plays in the animation state `state`.
struct StateName {
    std::string state = "Idle";
    std::string name = "Idle";
};
