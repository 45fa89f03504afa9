/*
 * Reads the time from a replaceable function, or from the system clock when that function is
 * empty.
 */
#include "platform/Clock.h"

#include <chrono>
#include <utility>

namespace {

// A function-local static is built on first use, so a call during another file's static
// initialization still finds it ready.
std::function<std::int64_t()>& Source() {
    static std::function<std::int64_t()> source;
    return source;
}

} // namespace

std::int64_t UnixTime::Now() {
    if (Source()) {
        return Source()();
    }
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void UnixTime::Override(std::int64_t fixedSeconds) {
    Source() = [fixedSeconds] { return fixedSeconds; };
}

void UnixTime::Override(std::function<std::int64_t()> source) {
    Source() = std::move(source);
}

void UnixTime::Restore() {
    // An empty function tests false, which sends Now() back to the system clock.
    Source() = nullptr;
}

bool UnixTime::overridden() {
    return static_cast<bool>(Source());
}
