/*
 * Checks that a Picture's size and byte buffer agree, and that Pixel finds four bytes per pixel,
 * row after row.
 */
#include "platform/Picture.h"

#include <gtest/gtest.h>

namespace {

TEST(Picture, SizeAndBytesAgree) {
    struct Case {
        int width;
        int height;
        int expectedWidth;
        int expectedHeight;
    };
    // One side of zero or less empties both: 4x-1 becomes 0x0, which still counts as valid.
    for (const Case& c : {Case{3, 2, 3, 2}, Case{0, 5, 0, 0}, Case{4, -1, 0, 0}, Case{-2, -2, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Picture picture(c.width, c.height);
        EXPECT_EQ(picture.width, c.expectedWidth);
        EXPECT_EQ(picture.height, c.expectedHeight);
        EXPECT_TRUE(picture.valid());
        EXPECT_EQ(picture.empty(), c.expectedWidth == 0);
    }
}

TEST(Picture, PixelAddressesRowsTopToBottom) {
    Picture picture(3, 2);
    picture.Pixel(2, 1)[0] = 200;
    picture.Pixel(0, 1)[3] = 7;
    // Byte (3 + 2) * 4 = 20 of the picture's 24.
    EXPECT_EQ(picture.rgba[(1 * 3 + 2) * 4 + 0], 200);
    EXPECT_EQ(picture.rgba[(1 * 3 + 0) * 4 + 3], 7);
    picture.rgba.pop_back();
    EXPECT_FALSE(picture.valid());
}

} // namespace
