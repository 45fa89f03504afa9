#include "platform/Compat.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// The strtod reading must give what the library's own from_chars gives, end and error included, on
// every kind of text a settings file or a configuration line can hold.
TEST(CompatTest, StrtodReadingMatchesTheLibrarysFromChars) {
    const char* const cases[] = {"1.5",    "-0",      "0",      "+1",     " 1",  "\t2",   "0x10",
                                 "-0x1p3", "1e400",   "-1e400", "1e-400", "inf", "-inf",  "nan",
                                 "",       "-",       "1.5abc", ".5",     "5.",  "1e",    "1e+",
                                 "-.e1",   "2.5e-3x", "abc",    "1,5",    "007", "1e308", "4.9e-324"};
    for (const std::string text : cases) {
        SCOPED_TRACE("\"" + text + "\"");
        double expected = 42.0;
        double actual = 42.0;
        const auto want = std::from_chars(text.data(), text.data() + text.size(), expected);
        const auto got = FromCharsByStrtod(text.data(), text.data() + text.size(), actual);
        EXPECT_EQ(got.ec, want.ec);
        EXPECT_EQ(got.ptr - text.data(), want.ptr - text.data());
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(actual));
        } else {
            EXPECT_EQ(BitCast<std::uint64_t>(actual), BitCast<std::uint64_t>(expected));
        }
    }
}

// Recorded pointer positions are read back into the same float, so the printf spelling must round-trip
// every value exactly, and refuse a buffer that cannot hold it rather than cut it.
TEST(CompatTest, PrintfSpellingReadsBackTheSameFloat) {
    const float values[] = {0.0f,          -0.0f,           1.0f,   0.1f,   -123.456f,    1e-30f,
                            3.4028235e38f, 1.17549435e-38f, 1e-45f, 640.5f, 0.333333343f, 16777217.0f};
    for (const float value : values) {
        char text[32];
        const auto written = ToCharsByPrintf(text, text + sizeof text, value);
        ASSERT_EQ(written.ec, std::errc());
        const std::string spelled(text, written.ptr);
        SCOPED_TRACE(spelled);
        float read = 42.0f;
        const auto parsed = std::from_chars(text, written.ptr, read);
        EXPECT_EQ(parsed.ec, std::errc());
        EXPECT_EQ(parsed.ptr, written.ptr);
        EXPECT_EQ(BitCast<std::uint32_t>(read), BitCast<std::uint32_t>(value));
        char small[3];
        EXPECT_EQ(ToCharsByPrintf(small, small + sizeof small, value).ec,
                  spelled.size() <= sizeof small ? std::errc() : std::errc::value_too_large);
    }
}

TEST(CompatTest, BitCastKeepsEveryBit) {
    const float values[] = {0.0f, -0.0f, 1.0f, -2.5f, std::nanf(""), INFINITY};
    for (const float value : values) {
        const std::uint32_t bits = BitCast<std::uint32_t>(value);
        EXPECT_EQ(BitCast<std::uint32_t>(BitCast<float>(bits)), bits);
        std::uint32_t copied = 0;
        std::memcpy(&copied, &value, sizeof copied);
        EXPECT_EQ(bits, copied);
    }
}

} // namespace
