/*
 * Fills the state-to-clip table at construction and answers look-ups by walking it from the front,
 * so with repeated states the earlier entry wins. The state itself is a plain string that callers
 * set; a value with no entry is legal and falls back to the idle clip.
 */
#include "player/StateMap.h"

#include <utility>

const std::array<std::string, 6> StateMap::MOVING = {"RunForward", "RunBack",     "StrafeRight",
                                                     "StafeLeft",  "WalkForward", "WalkBack"};

StateMap::StateMap() {
    const std::pair<const char*, const char*> defaults[] = {
        {"Idle", "Idle"},        {"WalkForward", "Walk"}, {"WalkBack", "Walk"},     {"RunForward", "Run"},
        {"RunBack", "Run"},      {"TurnLeft", "Shuffle"}, {"TurnRight", "Shuffle"}, {"StafeLeft", "Walk"},
        {"StrafeRight", "Walk"}, {"Jump", "Jump"},        {"Fall", "Fall"},         {"Fly", "Fly"}};
    for (const auto& [s, n] : defaults) {
        map.push_back({s, n});
    }
}

const std::string& StateMap::Name() const {
    // Static because Name returns a reference: the fallback has to outlive the call.
    static const std::string kIdle = "Idle";
    for (const StateName& entry : map) {
        if (entry.state == state) {
            return entry.name;
        }
    }
    return kIdle;
}

bool StateMap::IsState(std::initializer_list<std::string_view> states) const {
    return IsStateIn(states);
}

StateName& StateMap::Add(std::string newState, std::string name) {
    map.push_back({std::move(newState), std::move(name)});
    return map.back();
}

bool StateMap::Remove(const StateName& m) {
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (&*it == &m || (it->state == m.state && it->name == m.name)) {
            // `m` may be a reference to this very entry, so nothing reads it after the erase.
            map.erase(it);
            return true;
        }
    }
    return false;
}
