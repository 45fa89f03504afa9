/*
 * Checks that an image clamps its fill amount to 0 to 1, and that two images can point at one
 * picture without copying its pixels.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/headless/HeadlessHost.h"
#include "platform/ui/Image.h"

TEST(ImageTest, FillAmountIsClampedAndPicturesAreShared) {
    HeadlessHost host;
    Image* image = host.runtime().CreateObject("Icon").Add<Image>();
    struct Case {
        float given;
        float kept;
    };
    // NaN has no nearest bound and ends as 1, a full image.
    const Case cases[] = {
        {0.5f, 0.5f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
    for (const Case& c : cases) {
        image->SetFill(c.given);
        EXPECT_EQ(image->Fill(), c.kept) << c.given;
    }

    EXPECT_FALSE(image->HasPicture());
    image->SetPicture(Picture(2, 3));
    ASSERT_TRUE(image->HasPicture());
    Image* copy = host.runtime().CreateObject("Copy").Add<Image>();
    copy->picture = image->picture;
    EXPECT_EQ(copy->picture.get(), image->picture.get());
    // 2 by 3 pixels at four bytes each.
    EXPECT_EQ(copy->picture->rgba.size(), 24u);
}
