#include "platform/PictureDraw.h"

#include <gtest/gtest.h>

namespace {

int CountColour(const Picture& picture, PictureDraw::Colour colour) {
    int count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* p = picture.Pixel(x, y);
            count += p[0] == colour.r && p[1] == colour.g && p[2] == colour.b && p[3] == colour.a;
        }
    }
    return count;
}

TEST(PictureDraw, RectanglesAreClippedToThePicture) {
    struct Case {
        int x, y, width, height;
        int painted;
    };
    const PictureDraw::Colour red{255, 0, 0, 255};
    for (const Case c : {Case{0, 0, 4, 4, 16}, Case{-2, -2, 4, 4, 4}, Case{2, 3, 10, 10, 2},
                         Case{5, 0, 3, 3, 0}, Case{0, 0, -3, 2, 0}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Picture picture(4, 4);
        PictureDraw::FillRect(picture, c.x, c.y, c.width, c.height, red);
        EXPECT_EQ(CountColour(picture, red), c.painted);
        EXPECT_TRUE(picture.valid());
    }
    Picture broken(2, 2);
    broken.rgba.pop_back();
    PictureDraw::Fill(broken, red); // a picture whose bytes do not match its size is left alone
    EXPECT_EQ(broken.rgba[0], 0);
}

TEST(PictureDraw, TextLightsGlyphPixelsAndSkipsUnknownCharacters) {
    const PictureDraw::Colour ink{255, 255, 255, 255};
    Picture one(40, 20);
    PictureDraw::Text(one, 1, 1, "I", 1, ink);
    EXPECT_EQ(CountColour(one, ink), 11); // the 5x7 capital I: two bars of three and a stem of five
    Picture scaled(40, 20);
    PictureDraw::Text(scaled, 1, 1, "i", 2, ink);
    EXPECT_EQ(CountColour(scaled, ink), 44) << "lower case draws as capitals, each pixel 2x2";
    Picture unknown(40, 20);
    PictureDraw::Text(unknown, 1, 1, "~_", 1, ink);
    EXPECT_EQ(CountColour(unknown, ink), 0);
    EXPECT_EQ(PictureDraw::TextWidth("AB", 1), 11);
    EXPECT_EQ(PictureDraw::TextWidth("", 3), 0);
    Picture edge(4, 4);
    PictureDraw::Text(edge, 2, 2, "WWW", 3, ink); // runs off the picture: clipped
    EXPECT_TRUE(edge.valid());
}

} // namespace
