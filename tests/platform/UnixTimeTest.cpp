/*
 * Checks that a fixed time or a function can replace the system clock, and that the real clock is
 * back after Restore or at the end of a scope.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(UnixTime, OverridesReplaceTheSystemClockUntilRestored) {
    ASSERT_FALSE(UnixTime::overridden());
    // 2023-01-01: the system clock of any machine running this is later.
    EXPECT_GT(UnixTime::Now(), 1672531200);

    UnixTime::Override(std::int64_t{39599}); // 10:59:59 on day 0
    EXPECT_EQ(UnixTime::Now(), 39599);
    EXPECT_TRUE(UnixTime::overridden());

    std::int64_t manual = 100;
    // The capture is by reference, so adding 3600 shows only if Now() calls the function each
    // time; `manual` must outlive this override.
    UnixTime::Override([&manual] { return manual; });
    EXPECT_EQ(UnixTime::Now(), 100);
    manual += 3600;
    EXPECT_EQ(UnixTime::Now(), 3700);

    UnixTime::Restore();
    EXPECT_FALSE(UnixTime::overridden());
    EXPECT_GT(UnixTime::Now(), 1672531200);
}

TEST(UnixTime, ScopedOverrideRestoresOnExit) {
    {
        UnixTime::ScopedOverride fixed(std::int64_t{86400});
        EXPECT_EQ(UnixTime::Now(), 86400);
    }
    EXPECT_FALSE(UnixTime::overridden());
}

} // namespace
