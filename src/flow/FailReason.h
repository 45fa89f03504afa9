#pragma once

#include <string_view>

// Why a level was lost, as the failed screen tells it. LevelManager::LevelFailed stores it under the
// settings key kFailReasonKey (an integer, the enumerator's value) when the level fails, and the failed
// screen reads it back; a missing or unknown value reads as TimeUp.
enum class FailReason : int {
    TimeUp = 0,
    SeenByCamera = 1,
    TouchedTeacher = 2,
    StruckPasserby = 3,
};

namespace flow {

inline constexpr const char* kFailReasonKey = "FailReason";

inline FailReason FailReasonFrom(int value) {
    switch (value) {
    case static_cast<int>(FailReason::SeenByCamera):
        return FailReason::SeenByCamera;
    case static_cast<int>(FailReason::TouchedTeacher):
        return FailReason::TouchedTeacher;
    case static_cast<int>(FailReason::StruckPasserby):
        return FailReason::StruckPasserby;
    default:
        return FailReason::TimeUp;
    }
}

// The line the failed screen shows for a reason.
inline std::string_view FailReasonText(FailReason reason) {
    switch (reason) {
    case FailReason::SeenByCamera:
        return "The camera saw you!";
    case FailReason::TouchedTeacher:
        return "You touched the teacher!";
    case FailReason::StruckPasserby:
        return "You struck a passer-by!";
    case FailReason::TimeUp:
        break;
    }
    return "Time ran out!";
}

} // namespace flow
