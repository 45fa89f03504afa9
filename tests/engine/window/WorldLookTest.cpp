#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "ScreenImage.h"
#include "WindowFixture.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/TilingPaint.h"

namespace {

class WorldLook : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        shot = std::filesystem::temp_directory_path() /
               ("fe-look-" + std::to_string(::getpid()) + "-" +
                std::to_string(std::hash<std::string>{}(
                    ::testing::UnitTest::GetInstance()->current_test_info()->name())) +
                ".png");
        camera = &runtime().CreateObject("Camera");
        camera->SetTag("MainCamera");
        camera->Add<Camera>()->backgroundColor = kSky;
    }
    void TearDown() override {
        std::error_code ignored;
        if (!std::getenv("FE_KEEP_SHOT")) {
            std::filesystem::remove(shot, ignored);
        }
        WindowTest::TearDown();
    }
    ScreenImage Capture() {
        EXPECT_TRUE(window->SaveScreenshot(shot));
        return ScreenImage::Load(shot);
    }
    MeshDrawer& Ground(const std::shared_ptr<Material>& look) {
        MeshDrawer& plane = *runtime().CreateObject("Ground").Add<MeshDrawer>();
        plane.shape = MeshDrawer::Shape::Plane;
        plane.size = Vec3(100.0f, 0.0f, 100.0f);
        plane.SetMaterial(look);
        return plane;
    }

    static constexpr Vec4 kSky{0.55f, 0.75f, 0.92f, 1.0f};
    SceneObject* camera = nullptr;
    std::filesystem::path shot;
};

int Brightness(const glm::ivec3& c) {
    return c.r + c.g + c.b;
}

// Looking level at the horizon, the middle row is the camera's colour where the fog meets the sky, and
// the sky deepens upwards: the top row is darker and bluer than the horizon.
TEST_F(WorldLook, TheSkyDeepensFromTheHorizonUpwards) {
    camera->transform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
    host.RunFrame();
    const ScreenImage image = Capture();
    ASSERT_EQ(image.width, 1280);
    const glm::ivec3 horizon = image.At(640, 361);
    const glm::ivec3 top = image.At(640, 2);
    EXPECT_NEAR(horizon.r, Bytes(kSky).r, 4);
    EXPECT_NEAR(horizon.b, Bytes(kSky).b, 4);
    EXPECT_LT(Brightness(top), Brightness(horizon) - 60);
    EXPECT_GT(top.b, top.r + 60) << "a blue zenith";
    // Halfway up lies between the two.
    const glm::ivec3 middle = image.At(640, 180);
    EXPECT_LT(Brightness(middle), Brightness(horizon));
    EXPECT_GT(Brightness(middle), Brightness(top));

    // Looking up, the zenith fills the screen's middle.
    camera->transform().SetEuler(Vec3(-89.0f, 0.0f, 0.0f));
    host.RunFrame();
    EXPECT_NEAR(Brightness(Capture().At(640, 360)), Brightness(top), 12);
}

// Tiling pictures of the kinds the world lays: green patches (as grass), fine grey grit (as asphalt)
// and stripes (as boards and wallpaper).
constexpr std::string_view kPatterns[] = {"patches", "grit", "stripes"};

std::shared_ptr<Material> PatternMaterial(std::string_view pattern) {
    constexpr int kSize = 128;
    auto picture = std::make_shared<const Picture>(tiling::Paint(kSize, [pattern](float x, float y) {
        if (pattern == "patches") {
            return Vec3(0.30f, 0.56f, 0.20f) * (0.7f + 0.5f * tiling::Fractal(x, y, 4, kSize));
        }
        if (pattern == "grit") {
            return Vec3(0.35f) + Vec3(0.3f) * tiling::Hash(static_cast<int>(x), static_cast<int>(y), kSize);
        }
        return Vec3(0.8f, 0.7f, 0.5f) * (std::fmod(y, 16.0f) < 8.0f ? 1.0f : 0.6f) *
               (0.8f + 0.3f * tiling::Noise(x, y, 8, kSize));
    }));
    auto material = Material::Make(std::string(pattern));
    material->textureName = "texture/" + std::string(pattern);
    material->texture = picture;
    return material;
}

class TexturedGround : public WorldLook, public ::testing::WithParamInterface<std::string_view> {};

// Each kind of tiling picture laid on the ground, seen from above: many different colours, not one flat
// one, and the ground's own hue.
TEST_P(TexturedGround, ShowsItsPatternNotOneFlatColour) {
    camera->transform().SetPosition(Vec3(0.0f, 6.0f, 0.0f));
    camera->transform().SetEuler(Vec3(90.0f, 0.0f, 0.0f));
    const auto look = PatternMaterial(GetParam());
    ASSERT_TRUE(look);
    MeshDrawer& ground = Ground(look);
    look->SetTextureScale(Material::kMainTexture, Vec2(25.0f)); // 4 m a tile
    host.RunFrame();
    const ScreenImage image = Capture();
    std::set<int> colours;
    int minimum = 765;
    int maximum = 0;
    for (int y = 40; y < 720; y += 23) {
        for (int x = 40; x < 1280; x += 29) {
            const glm::ivec3 c = image.At(x, y);
            colours.insert(c.r << 16 | c.g << 8 | c.b);
            minimum = std::min(minimum, Brightness(c));
            maximum = std::max(maximum, Brightness(c));
        }
    }
    EXPECT_GT(colours.size(), 30u);
    EXPECT_GT(maximum - minimum, 40);
    const glm::ivec3 centre = image.At(640, 360);
    EXPECT_GT(Brightness(glm::abs(centre - Bytes(kSky))), 30) << "the ground covers the view, not the sky";
    if (GetParam() == "patches") {
        EXPECT_GT(centre.g, centre.r);
        EXPECT_GT(centre.g, centre.b);
    }
    look->SetTextureScale(Material::kMainTexture, Vec2(1.0f));
    ground.SetEnabled(false);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TexturedGround, ::testing::ValuesIn(kPatterns),
                         [](const auto& info) { return std::string(info.param); });

// A grass slab far larger than one picture, its picture laid by the metre: seen from above, the
// ground varies within one repeat, and two places a whole number of repeats apart (20 m, at opposite
// sides of the view) look alike, where one picture stretched over the slab would differ.
TEST_F(WorldLook, AGroundPictureLaidByTheMetreRepeatsAtItsPeriodAcrossALargeSlab) {
    camera->transform().SetPosition(Vec3(0.0f, 15.0f, 0.0f));
    camera->transform().SetEuler(Vec3(90.0f, 0.0f, 0.0f));
    const auto grass = Material::Make("Grass", Vec4(0.36f, 0.62f, 0.3f, 1.0f));
    grass->texture = PatternMaterial("patches")->texture;
    grass->worldTile = 4.0f;
    MeshDrawer& ground = Ground(grass);
    ground.size = Vec3(200.0f, 0.0f, 200.0f);
    const Camera& view = *camera->Get<Camera>();
    const Mat4 viewProjection = view.ProjectionMatrix(1280.0f / 720.0f) * view.ViewMatrix();
    host.RunFrame();
    const ScreenImage image = Capture();
    // The mean brightness of an 11 x 11 pixel patch around where a ground point falls.
    auto patch = [&](const Vec3& world) {
        const Vec4 clip = viewProjection * Vec4(world, 1.0f);
        const Vec2 ndc = Vec2(clip) / clip.w;
        const int cx = static_cast<int>((ndc.x * 0.5f + 0.5f) * 1280.0f);
        const int cy = static_cast<int>((0.5f - ndc.y * 0.5f) * 720.0f);
        int sum = 0;
        for (int y = cy - 5; y <= cy + 5; ++y) {
            for (int x = cx - 5; x <= cx + 5; ++x) {
                sum += Brightness(image.At(x, y));
            }
        }
        return sum / 121;
    };
    int lowest = 765;
    int highest = 0;
    for (float t = 0.0f; t < 4.0f; t += 0.5f) {
        for (const float z : {-3.0f, 2.0f}) {
            const int left = patch(Vec3(-10.0f + t, 0.0f, z));
            const int right = patch(Vec3(10.0f + t, 0.0f, z));
            EXPECT_NEAR(left, right, 12) << "at " << t << ", " << z;
            lowest = std::min(lowest, left);
            highest = std::max(highest, left);
        }
    }
    EXPECT_GT(highest - lowest, 30) << "the picture's variation shows within one repeat";
    const glm::ivec3 centre = image.At(640, 360);
    EXPECT_GT(centre.g, centre.r);
    EXPECT_GT(centre.g, centre.b);
}

// A figure on plain ground, seen from above and to the side: the ground right beside its feet, inside
// its blob, is darker than the ground a few metres off; without the blob it is not.
TEST_F(WorldLook, AFigureCastsABlobShadowDarkerBesideItsFeetThanFurtherOff) {
    camera->transform().SetPosition(Vec3(0.0f, 8.0f, -4.0f));
    camera->transform().SetEuler(Vec3(63.435f, 0.0f, 0.0f)); // looking at the origin
    Ground(Material::Make("Ground", Vec4(0.7f, 0.7f, 0.7f, 1.0f)));
    SceneObject& figure = runtime().CreateObject("Figure");
    MeshDrawer& body = *figure.Add<MeshDrawer>();
    body.shape = MeshDrawer::Shape::Capsule;
    body.size = Vec3(0.3f, 1.6f, 0.3f);
    body.center = Vec3(0.0f, 0.8f, 0.0f);
    body.SetMaterial(Material::Make("Shirt", Vec4(0.9f, 0.2f, 0.2f, 1.0f)));
    BlobShadow& blob = *figure.Add<BlobShadow>();
    blob.size = Vec2(2.0f);
    // Where the ground 0.45 m to the figure's right and 3 m to its right fall on the screen.
    const Camera& view = *camera->Get<Camera>();
    const Mat4 viewProjection = view.ProjectionMatrix(1280.0f / 720.0f) * view.ViewMatrix();
    auto pixel = [&](const Vec3& world) {
        const Vec4 clip = viewProjection * Vec4(world, 1.0f);
        const Vec2 ndc = Vec2(clip) / clip.w;
        return glm::ivec2(static_cast<int>((ndc.x * 0.5f + 0.5f) * 1280.0f),
                          static_cast<int>((0.5f - ndc.y * 0.5f) * 720.0f));
    };
    const glm::ivec2 beside = pixel(Vec3(0.45f, 0.0f, 0.0f));
    const glm::ivec2 far = pixel(Vec3(3.0f, 0.0f, 0.0f));
    host.RunFrame();
    ScreenImage image = Capture();
    const int shaded = Brightness(image.At(beside.x, beside.y));
    const int open = Brightness(image.At(far.x, far.y));
    EXPECT_LT(shaded, open - 60) << "beside " << shaded << ", off " << open;
    EXPECT_GT(shaded, 0) << "a shadow, not a hole";

    blob.SetEnabled(false);
    host.RunFrame();
    image = Capture();
    EXPECT_NEAR(Brightness(image.At(beside.x, beside.y)), open, 12);
}

} // namespace
