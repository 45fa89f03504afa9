/*
 * Gives the text for a show's end state, with "unknown" also covering any value outside the
 * enumerators.
 */
#include "platform/ads/SecondaryAdNetwork.h"

const char* SecondaryShowCompletionStateName(SecondaryShowCompletionState state) {
    switch (state) {
    case SecondaryShowCompletionState::Skipped:
        return "skipped";
    case SecondaryShowCompletionState::Completed:
        return "completed";
    case SecondaryShowCompletionState::Unknown:
        return "unknown";
    }
    return "unknown";
}
