#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/Picture.h"
#include "platform/render/Material.h"
#include "platform/render/Resources.h"
#include "scenes/world/SurfacePictures.h"

namespace {

int Difference(const std::uint8_t* a, const std::uint8_t* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

class EachTexture : public ::testing::TestWithParam<std::string_view> {};

// Every kind is a full opaque picture with more than a few colours, and it tiles: the step from its
// right edge round to its left (and bottom to top) is no bigger than steps inside the picture are.
TEST_P(EachTexture, IsAFullOpaqueVariedPictureThatTiles) {
    const Picture picture = SurfacePictures::Draw(GetParam());
    ASSERT_TRUE(picture.valid());
    ASSERT_EQ(picture.width, SurfacePictures::kSize);
    ASSERT_EQ(picture.height, SurfacePictures::kSize);
    std::set<int> colours;
    int largestInside = 0;
    int largestAcross = 0;
    const int n = picture.width;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const std::uint8_t* p = picture.Pixel(x, y);
            EXPECT_EQ(p[3], 255) << "at " << x << ", " << y;
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
            if (x + 1 < n) {
                largestInside = std::max(largestInside, Difference(p, picture.Pixel(x + 1, y)));
            }
            if (y + 1 < n) {
                largestInside = std::max(largestInside, Difference(p, picture.Pixel(x, y + 1)));
            }
        }
        largestAcross = std::max(largestAcross, Difference(picture.Pixel(n - 1, y), picture.Pixel(0, y)));
        largestAcross = std::max(largestAcross, Difference(picture.Pixel(y, n - 1), picture.Pixel(y, 0)));
    }
    EXPECT_GT(colours.size(), 20u);
    EXPECT_LE(largestAcross, largestInside);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EachTexture, ::testing::ValuesIn(SurfacePictures::kNames),
                         [](const auto& info) { return std::string(info.param); });

TEST(SurfacePictures, RegistersAPictureAndAMaterialShowingItPerKind) {
    Resources::Clear();
    SurfacePictures::RegisterAll();
    for (std::string_view name : SurfacePictures::kNames) {
        const std::string key(name);
        const auto picture = Resources::LoadPicture("texture/" + key);
        const auto material = Resources::LoadMaterial("material/" + key);
        ASSERT_TRUE(picture) << key;
        ASSERT_TRUE(material) << key;
        EXPECT_EQ(material->texture, picture);
        EXPECT_EQ(material->textureName, "texture/" + key);
        EXPECT_EQ(material->color, Vec4(1.0f));
        EXPECT_EQ(SurfacePictures::MaterialOf(name), material);
    }
    // A registry cleared between scenes gets the same pictures back, not new ones drawn.
    const auto grass = Resources::LoadPicture("texture/grass");
    Resources::Clear();
    SurfacePictures::RegisterAll();
    EXPECT_EQ(Resources::LoadPicture("texture/grass"), grass);
    EXPECT_EQ(SurfacePictures::MaterialOf("marble"), nullptr);
    EXPECT_TRUE(SurfacePictures::Draw("marble").empty());
    Resources::Clear();
}

// The road's lane lines: bright paint down its edges and a dashed yellow line in the middle that stops
// half way down the picture.
TEST(SurfacePictures, TheAsphaltCarriesLaneLines) {
    const Picture road = SurfacePictures::Draw("asphalt");
    const int n = road.width;
    const std::uint8_t* plain = road.Pixel(n / 4, n / 8);
    const std::uint8_t* edge = road.Pixel(n * 55 / 1000, n / 8);
    const std::uint8_t* dash = road.Pixel(n / 2, n / 8);
    const std::uint8_t* gap = road.Pixel(n / 2, n * 3 / 8);
    EXPECT_LT(plain[0], 110);
    EXPECT_GT(edge[0], 200);
    EXPECT_GT(edge[2], 180);
    EXPECT_GT(dash[0], 200);
    EXPECT_LT(dash[2], 100) << "yellow";
    EXPECT_LT(gap[0], 110) << "between two dashes";
}

} // namespace
