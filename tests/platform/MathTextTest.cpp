/*
 * Checks the text form of a vector: three numbers in brackets, rounded to two decimals.
 */
#include <gtest/gtest.h>

#include "platform/Math.h"

TEST(MathTextTest, ShowsEachComponentWithTwoDecimals) {
    struct Case {
        Vec3 v;
        const char* text;
    };
    // 3.125 is an exact tie and goes to the even digit, 3.12; -0.004 rounds to zero but keeps its
    // sign.
    const Case cases[] = {
        {Vec3(0.0f), "(0.00, 0.00, 0.00)"},
        {Vec3(1.0f, -2.5f, 3.125f), "(1.00, -2.50, 3.12)"},
        {Vec3(-0.004f, 1234.567f, 0.5f), "(-0.00, 1234.57, 0.50)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(math::ToText(c.v), c.text);
    }
}
