#pragma once

#include <cstdint>
#include <functional>
#include <utility>

// Wall-clock time as whole seconds since 1970-01-01 UTC, for what must survive between runs (when a
// prompt was last shown). Frame timing never reads this: it comes from `Time`. Tests replace the source
// so that nothing depends on the machine's clock. Main thread only.
class UnixTime {
public:
    // The override's value when one is set, otherwise the system clock.
    static std::int64_t Now();

    // Replaces the source until Restore(); a fixed value or a function (for a clock the test advances).
    static void Override(std::int64_t fixedSeconds);
    static void Override(std::function<std::int64_t()> source);
    static void Restore();
    static bool overridden();

    // Sets an override for the lifetime of the object and restores the system clock afterwards.
    class ScopedOverride {
    public:
        explicit ScopedOverride(std::int64_t fixedSeconds) { Override(fixedSeconds); }
        explicit ScopedOverride(std::function<std::int64_t()> source) { Override(std::move(source)); }
        ~ScopedOverride() { Restore(); }
        ScopedOverride(const ScopedOverride&) = delete;
        ScopedOverride& operator=(const ScopedOverride&) = delete;
    };
};
