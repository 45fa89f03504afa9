#pragma once

#include <array>
#include <initializer_list>
#include <list>
#include <string>
#include <string_view>

#include "player/StateName.h"

// A character's animation state, as a name, and the clip each state plays. Look-ups take the first entry
// whose state matches exactly (case-sensitive); entries may repeat. Entries live in a list so that the
// reference Add returns stays valid as more are added (Remove invalidates only the removed one).
class StateMap {
public:
    // The moving states, in this order. The left strafe is spelled "StafeLeft" here and in the map.
    static const std::array<std::string, 6> MOVING;

    std::string state = "Idle";
    std::list<StateName> map;

    // Holds the default entries: Idle, Walk, Run, Shuffle, Jump, Fall and Fly for the twelve states.
    StateMap();

    // The clip of the current state; "Idle" when the map has no entry for it.
    const std::string& Name() const;
    bool IsState(std::initializer_list<std::string_view> states) const;
    template <class Container> bool IsStateIn(const Container& states) const {
        for (const auto& s : states) {
            if (state == s) {
                return true;
            }
        }
        return false;
    }
    bool Moving() const { return IsStateIn(MOVING); }
    bool MovingForward() const { return IsState({"WalkForward", "RunForward"}); }
    bool MovingBack() const { return IsState({"WalkBack", "RunBack"}); }
    bool Walking() const { return IsState({"WalkForward", "WalkBack"}); }
    bool Jumping() const { return state == "Jump"; }
    bool MovingOrJumping() const { return Jumping() || Moving(); }

    StateName& Add(std::string state, std::string name);
    // Removes the first entry equal to `m` (same state and clip); false when there is none.
    bool Remove(const StateName& m);
};
