#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image.h>

#include "app/GameSession.h"
#include "app/HostOptions.h"
#include "platform/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiPlacement.h"
#include "support/HeadlessGame.h"
#include "support/SanitizerQuiet.h"
#include "support/XvfbDisplay.h"

namespace {

// What a screenshot of a screen must show, worked out from the same session played headless: a point
// where only the panel shows (with the panel's colour), and the box of a label that must hold text.
struct Expectation {
    Vec2 panelPoint{0.0f};
    Vec4 panelColour{0.0f};
    UiRect labelRect;
};

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// The offline banner is drawn over the top middle of every screen; panel probes stay clear of it.
constexpr float kBannerBand = 80.0f;

bool Inside(const UiRect& rect, const Vec2& p) {
    return p.x >= rect.min.x && p.x < rect.max.x && p.y >= rect.min.y && p.y < rect.max.y;
}

// Every active descendant that draws something covers its part of the panel.
void CollectCovers(const SceneObject& object, std::vector<UiRect>& covers) {
    for (SceneObject* child : object.children()) {
        if (!child->IsActive()) {
            continue;
        }
        const UiPlacement* rect = child->Get<UiPlacement>();
        if (rect && (child->Get<Image>() || child->Get<Text>())) {
            covers.push_back(rect->ScreenRect());
        }
        CollectCovers(*child, covers);
    }
}

std::optional<Expectation> Expect(Runtime& runtime, const std::string& panelPath,
                                  const std::string& labelPath) {
    SceneObject* panel = runtime.FindPath(panelPath);
    SceneObject* label = runtime.FindPath(labelPath);
    if (!panel || !label || !panel->IsActive() || !label->IsActive()) {
        ADD_FAILURE() << "the headless session does not show " << panelPath << " and " << labelPath;
        return std::nullopt;
    }
    const Image* image = panel->Get<Image>();
    const UiPlacement* panelRect = panel->Get<UiPlacement>();
    const UiPlacement* labelRect = label->Get<UiPlacement>();
    // A screen's root canvas has no rect of its own: it is the whole screen.
    const bool wholeScreen = !panelRect && panel->Get<Canvas>();
    if (!image || (!panelRect && !wholeScreen) || !labelRect) {
        ADD_FAILURE() << panelPath << " needs an image and a rect, " << labelPath << " a rect";
        return std::nullopt;
    }
    std::vector<UiRect> covers;
    CollectCovers(*panel, covers);
    const UiRect area = wholeScreen ? UiRect{Vec2(0.0f), Vec2(kWidth, kHeight)} : panelRect->ScreenRect();
    for (float y = area.max.y - 4.0f; y > area.min.y + 4.0f; y -= 6.0f) {
        for (float x = area.min.x + 4.0f; x < area.max.x - 4.0f; x += 6.0f) {
            const Vec2 p(x, y);
            const bool covered =
                std::any_of(covers.begin(), covers.end(), [&](const UiRect& r) { return Inside(r, p); });
            if (!covered && y < kHeight - kBannerBand && UiHitTest::TopMostAt(runtime, p) == panel) {
                return Expectation{p, image->color, labelRect->ScreenRect()};
            }
        }
    }
    ADD_FAILURE() << "no point of " << panelPath << " shows the panel alone";
    return std::nullopt;
}

class Screenshots : public ::testing::Test {
protected:
    void SetUp() override {
        XvfbDisplay& display = XvfbDisplay::Shared();
        if (display.status() == XvfbDisplay::Status::NotInstalled) {
            GTEST_SKIP() << display.message();
        }
        ASSERT_EQ(display.status(), XvfbDisplay::Status::Ready) << display.message();
        KeepGraphicsLibrariesLoaded();
        m_dir = std::filesystem::temp_directory_path() / ("fe-screens-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    // The script played headless on a fresh data folder; the expectation read from its last frame.
    std::optional<Expectation> Headless(const std::string& script, const std::string& panel,
                                        const std::string& label,
                                        const std::function<void(Runtime&)>& inspect = {}) {
        HeadlessGameOptions options;
        options.dataDir = m_dir / ("headless-" + std::to_string(++m_runs));
        HeadlessGame game(options);
        const std::string out = game.Play(script);
        EXPECT_EQ(out.find("error:"), std::string::npos) << out;
        const std::optional<Expectation> expectation = Expect(game.runtime(), panel, label);
        if (inspect) {
            inspect(game.runtime());
        }
        return expectation;
    }

    // The same script in a window on a fresh data folder; the last frame as RGB rows, top row first.
    std::vector<unsigned char> Shot(const std::string& script) {
        const auto data = m_dir / ("window-" + std::to_string(++m_runs));
        const auto scriptFile = m_dir / "script.txt";
        std::ofstream(scriptFile) << script;
        const auto png = m_dir / "shot.png";
        // No interstitials, so that no ad card covers the screen being checked.
        const HostOptions options = HostOptions::Parse(
            {"--play", scriptFile.string(), "--screenshot", png.string(), "--data-dir", data.string(),
             "--ads", "interstitial-1:fill=0;interstitial-2:fill=0;interstitial-3:fill=0;secondary:fill=0"});
        EXPECT_TRUE(options.errors.empty());
        EXPECT_EQ(RunGameSession(options), 0);
        int width = 0, height = 0, channels = 0;
        unsigned char* pixels = stbi_load(png.c_str(), &width, &height, &channels, 3);
        if (!pixels || width != kWidth || height != kHeight) {
            ADD_FAILURE() << "no 1280x720 picture at " << png;
            if (pixels) {
                stbi_image_free(pixels);
            }
            return {};
        }
        std::vector<unsigned char> rgb(pixels, pixels + static_cast<std::size_t>(width) * height * 3);
        stbi_image_free(pixels);
        return rgb;
    }

    static Vec3 Pixel(const std::vector<unsigned char>& rgb, const Vec2& p) {
        const int x = std::clamp(static_cast<int>(p.x), 0, kWidth - 1);
        const int row = std::clamp(kHeight - 1 - static_cast<int>(p.y), 0, kHeight - 1);
        const unsigned char* at = &rgb[(static_cast<std::size_t>(row) * kWidth + x) * 3];
        return Vec3(at[0], at[1], at[2]) / 255.0f;
    }

    void Check(const std::string& screen, const std::string& script, const std::string& panel,
               const std::string& label) {
        SCOPED_TRACE(screen);
        const std::optional<Expectation> expected = Headless(script, panel, label);
        ASSERT_TRUE(expected.has_value());
        const std::vector<unsigned char> rgb = Shot(script);
        ASSERT_FALSE(rgb.empty());

        // Not blank: a screen of our UI has many colours.
        std::vector<int> colours;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3 * 101) {
            colours.push_back(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
        }
        std::sort(colours.begin(), colours.end());
        colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
        EXPECT_GT(colours.size(), 4u) << "the picture is blank";

        // The panel's colour at its place.
        const Vec3 seen = Pixel(rgb, expected->panelPoint);
        const Vec3 want(expected->panelColour);
        EXPECT_LT(glm::length(seen - want), 0.05f)
            << panel << " at (" << expected->panelPoint.x << ", " << expected->panelPoint.y << ") shows ("
            << seen.r << ", " << seen.g << ", " << seen.b << "), not (" << want.r << ", " << want.g << ", "
            << want.b << ")";

        // Text drawn: the label's box holds pixels well apart from the panel behind it.
        int inked = 0;
        const UiRect box = expected->labelRect;
        for (float y = box.min.y; y < box.max.y; y += 1.0f) {
            for (float x = box.min.x; x < box.max.x; x += 1.0f) {
                inked += glm::length(Pixel(rgb, {x, y}) - want) > 0.35f ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 40) << "no text drawn in " << label;
    }

    std::filesystem::path m_dir;
    int m_runs = 0;
};

const std::string kConsent = "wait 1.5\n";
const std::string kMainMenu = kConsent + "press Canvas/container/Yes\nwait 3\n";
const std::string kLevelSelection = kMainMenu + "press Canvas/Play\nframes 3\n";
const std::string kStory = kLevelSelection + "press Canvas/Levels/LevelButton1\nwait 2.5\nwait 3\n";

TEST_F(Screenshots, TheConsentPanel) {
    Check("consent panel", kConsent, "Canvas/container", "Canvas/container/Message");
}

TEST_F(Screenshots, TheMainMenu) {
    Check("main menu", kMainMenu, "Canvas", "Canvas/Play/Text");
}

TEST_F(Screenshots, TheLevelSelectionWithOneUnlockedLevel) {
    Check("level selection", kLevelSelection, "Canvas", "Canvas/Levels/LevelButton1/Text");
    // One unlocked level on a fresh install: the first button without its padlock, the others with it.
    Headless(kLevelSelection, "Canvas", "Canvas/Levels/LevelButton1/Text", [](Runtime& runtime) {
        EXPECT_FALSE(runtime.FindPath("Canvas/Levels/LevelButton1/Lock")->IsActive());
        for (int level = 2; level <= 10; ++level) {
            const std::string lock = "Canvas/Levels/LevelButton" + std::to_string(level) + "/Lock";
            EXPECT_TRUE(runtime.FindPath(lock)->IsActive()) << lock;
        }
    });
}

TEST_F(Screenshots, TheGameplaySceneWithTheStoryPanel) {
    Check("story panel", kStory, "Canvas/DialogBox/Typewriter (1)",
          "Canvas/DialogBox/Typewriter (1)/StoryText");
}

} // namespace
