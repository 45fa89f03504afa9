#include <gtest/gtest.h>

#include <string>

#include "platform/Log.h"

namespace {

// A session of hours logs millions of lines (a walking figure logs every step): the record keeps the
// latest ones and says how many it let go, so a reader that counts lines still finds its place.
TEST(LogRecord, KeepsTheLatestLinesAndCountsTheDropped) {
    Log::Clear();
    Log::SetSink([](const Log::Line&) {});
    const std::size_t written = 2 * Log::kKeptLines + 5;
    for (std::size_t i = 0; i < written; ++i) {
        Log::Info("line " + std::to_string(i));
    }
    Log::SetSink({});
    const auto& lines = Log::Lines();
    EXPECT_GE(lines.size(), Log::kKeptLines);
    EXPECT_LT(lines.size(), 2 * Log::kKeptLines);
    EXPECT_EQ(Log::Dropped() + lines.size(), written);
    EXPECT_EQ(lines.front().text, "line " + std::to_string(Log::Dropped()));
    EXPECT_EQ(lines.back().text, "line " + std::to_string(written - 1));
    Log::Clear();
    EXPECT_EQ(Log::Dropped(), 0u);
    EXPECT_TRUE(Log::Lines().empty());
}

// Debug lines are kept like any other; a person sees them only at the shown level Debug, and a sink of
// a host's own is given every line.
TEST(LogRecord, DebugLinesAreKeptAndShownOnlyAtTheDebugLevel) {
    const struct {
        Log::Level shown;
        const char* terminal;
    } cases[] = {
        {Log::Level::Info, "information\nwarning: warned\n"},
        {Log::Level::Debug, "every frame\ninformation\nwarning: warned\n"},
        {Log::Level::Warning, "warning: warned\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shown));
        Log::Clear();
        Log::SetShownLevel(c.shown);
        testing::internal::CaptureStderr();
        Log::Debug("every frame");
        Log::Info("information");
        Log::Warning("warned");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.terminal);
        ASSERT_EQ(Log::Lines().size(), 3u);
        EXPECT_EQ(Log::Lines()[0].level, Log::Level::Debug);
        EXPECT_EQ(Log::Lines()[0].text, "every frame");
        EXPECT_EQ(Log::Shows(Log::Level::Debug), c.shown == Log::Level::Debug);

        int given = 0;
        Log::SetSink([&given](const Log::Line&) { ++given; });
        Log::Debug("every frame");
        Log::SetSink({});
        EXPECT_EQ(given, 1);
    }
    Log::SetShownLevel(Log::Level::Info);
    Log::Clear();
}

} // namespace
