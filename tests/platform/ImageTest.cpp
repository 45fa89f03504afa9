#include <gtest/gtest.h>

#include <limits>

#include "engine/headless/HeadlessHost.h"
#include "platform/ui/Image.h"

TEST(ImageTest, FillAmountIsClampedAndPicturesAreShared) {
    HeadlessHost host;
    Image* image = host.runtime().CreateObject("Icon").AddComponent<Image>();
    struct Case {
        float given;
        float kept;
    };
    const Case cases[] = {
        {0.5f, 0.5f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
    for (const Case& c : cases) {
        image->SetFillAmount(c.given);
        EXPECT_EQ(image->fillAmount(), c.kept) << c.given;
    }

    EXPECT_FALSE(image->hasPicture());
    image->SetPicture(Picture(2, 3));
    ASSERT_TRUE(image->hasPicture());
    Image* copy = host.runtime().CreateObject("Copy").AddComponent<Image>();
    copy->picture = image->picture;
    EXPECT_EQ(copy->picture.get(), image->picture.get());
    EXPECT_EQ(copy->picture->rgba.size(), 24u);
}
