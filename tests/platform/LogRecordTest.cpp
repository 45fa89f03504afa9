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

} // namespace
