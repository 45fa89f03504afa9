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

namespace {

int Alpha(const Picture& picture, int x, int y) {
    return picture.Pixel(x, y)[3];
}

} // namespace

TEST(PictureDraw, ShapesCoverTheirInsideFullyAndTheirEdgesInPart) {
    const PictureDraw::Colour white{255, 255, 255, 255};
    Picture picture(40, 40);
    PictureDraw::FillCircle(picture, 20.0f, 20.0f, 10.5f, white);
    EXPECT_EQ(Alpha(picture, 20, 20), 255);
    EXPECT_EQ(Alpha(picture, 2, 2), 0);
    EXPECT_EQ(Alpha(picture, 20, 35), 0);
    // A pixel that the circle's edge cuts is neither empty nor full: the edge is antialiased.
    int partial = 0;
    for (int x = 0; x < 40; ++x) {
        const int a = Alpha(picture, x, 20);
        partial += a > 0 && a < 255 ? 1 : 0;
    }
    EXPECT_GE(partial, 2);
}

TEST(PictureDraw, AStarHasItsPointsAndCentreFilledAndItsBoxCornersEmpty) {
    const PictureDraw::Colour gold{250, 200, 40, 255};
    Picture picture(100, 100);
    const auto corners = PictureDraw::StarCorners(50.0f, 52.0f, 46.0f);
    ASSERT_EQ(corners.size(), 10u);
    PictureDraw::FillPolygon(picture, corners, gold);
    EXPECT_EQ(Alpha(picture, 50, 52), 255);
    // Near each of the five points, a little way in from the tip.
    for (int k = 0; k < 10; k += 2) {
        const float x = 50.0f + (corners[k].x - 50.0f) * 0.85f;
        const float y = 52.0f + (corners[k].y - 52.0f) * 0.85f;
        EXPECT_EQ(Alpha(picture, static_cast<int>(x), static_cast<int>(y)), 255) << "point " << k / 2;
    }
    // Between two points (a notch) and the box corners stay empty.
    EXPECT_EQ(Alpha(picture, 4, 4), 0);
    EXPECT_EQ(Alpha(picture, 95, 4), 0);
    EXPECT_EQ(Alpha(picture, 4, 95), 0);
    EXPECT_EQ(Alpha(picture, 95, 95), 0);
    EXPECT_EQ(Alpha(picture, 50, 95), 0);
}

TEST(PictureDraw, HalfCoverBlendsOverWhatIsThere) {
    Picture picture(4, 4);
    PictureDraw::Fill(picture, {0, 0, 0, 255});
    // A rectangle edge through the middle of column 1: that column is half covered.
    PictureDraw::FillRoundedRect(picture, 1.5f, 0.0f, 3.0f, 4.0f, 0.0f, {255, 255, 255, 255});
    EXPECT_EQ(picture.Pixel(0, 1)[0], 0);
    EXPECT_NEAR(picture.Pixel(1, 1)[0], 128, 2);
    EXPECT_EQ(picture.Pixel(2, 1)[0], 255);
    EXPECT_EQ(picture.Pixel(1, 1)[3], 255);
    // Shapes outside the picture and degenerate ones change nothing and stay inside it.
    const Picture before = picture;
    PictureDraw::FillCircle(picture, -50.0f, -50.0f, 10.0f, {255, 0, 0, 255});
    PictureDraw::FillPolygon(picture, {{0, 0}, {3, 3}}, {255, 0, 0, 255});
    PictureDraw::FillRoundedRect(picture, 0, 0, -3, 2, 1, {255, 0, 0, 255});
    EXPECT_EQ(picture.rgba, before.rgba);
}

TEST(PictureDraw, SmoothTextInksWhereTheLettersAre) {
    Picture picture(80, 30);
    PictureDraw::SmoothText(picture, 2.0f, 4.0f, "I", 3.0f, {255, 255, 255, 255});
    // The stem of an "I" runs down the middle of its cell (column 2 of 5).
    EXPECT_EQ(Alpha(picture, 2 + 7, 4 + 10), 255);
    EXPECT_EQ(Alpha(picture, 2 + 1, 4 + 10), 0);
    EXPECT_FLOAT_EQ(PictureDraw::SmoothTextWidth("AB", 2.0f), 22.0f);
}
