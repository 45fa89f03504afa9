#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
#include "automation/CameraCommands.h"
#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshDrawer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiPlacement.h"
#include "scenes/FlowWidgets.h"
#include "scenes/SceneOptions.h"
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
    // Clear of the rounded corners of a drawn window face.
    constexpr float kInset = 24.0f;
    for (float y = area.max.y - kInset; y > area.min.y + kInset; y -= 6.0f) {
        for (float x = area.min.x + kInset; x < area.max.x - kInset; x += 6.0f) {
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
        // FE_KEEP_SHOTS=1 keeps the pictures of a run for a look.
        if (!std::getenv("FE_KEEP_SHOTS")) {
            std::filesystem::remove_all(m_dir, ignored);
        }
    }

    // The script played headless on a fresh data folder; the expectation read from its last frame.
    std::optional<Expectation> Headless(const std::string& script, const std::string& panel,
                                        const std::string& label,
                                        const std::function<void(Runtime&)>& inspect = {},
                                        bool player = false) {
        HeadlessGameOptions options;
        options.commands.player = player;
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
    std::vector<unsigned char> Shot(const std::string& script, const std::vector<std::string>& extra = {}) {
        const auto data = m_dir / ("window-" + std::to_string(++m_runs));
        const auto scriptFile = m_dir / "script.txt";
        std::ofstream(scriptFile) << script;
        const auto png = m_dir / "shot.png";
        // No interstitials, so that no ad card covers the screen being checked.
        std::vector<std::string> args{
            "--play",
            scriptFile.string(),
            "--screenshot",
            png.string(),
            "--data-dir",
            data.string(),
            "--ads",
            "interstitial-1:fill=0;interstitial-2:fill=0;interstitial-3:fill=0;secondary:fill=0"};
        args.insert(args.end(), extra.begin(), extra.end());
        const HostOptions options = HostOptions::Parse(args);
        EXPECT_TRUE(options.errors.empty());
        EXPECT_EQ(RunGameSession(options), 0);
        return Load(png);
    }

    // A 1280x720 picture as RGB rows, top row first; empty (and a failure) if there is none.
    static std::vector<unsigned char> Load(const std::filesystem::path& png) {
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

// What a star of the interface shows at its centre: gold when filled; the empty one is dark slate.
bool Gold(const Vec3& c) {
    return c.r > 0.78f && c.g > 0.47f && c.b < 0.5f;
}

// The screen rectangle of each of those objects, from the same script played headless.
std::vector<UiRect> RectsOf(Runtime& runtime, const std::vector<std::string>& paths) {
    std::vector<UiRect> rects;
    for (const std::string& path : paths) {
        SceneObject* object = runtime.FindPath(path);
        const UiPlacement* rect = object ? object->Get<UiPlacement>() : nullptr;
        if (!rect || !object->IsActive()) {
            ADD_FAILURE() << path << " is not shown";
            rects.push_back({});
            continue;
        }
        rects.push_back(rect->ScreenRect());
    }
    return rects;
}

TEST_F(Screenshots, TheLevelSelectionDrawsPadlocksOnLockedLevels) {
    std::vector<UiRect> locks;
    Headless(kLevelSelection, "Canvas", "Canvas/Levels/LevelButton1/Text", [&](Runtime& runtime) {
        locks = RectsOf(runtime, {"Canvas/Levels/LevelButton2/Lock", "Canvas/Levels/LevelButton10/Lock"});
    });
    const std::vector<unsigned char> rgb = Shot(kLevelSelection);
    ASSERT_FALSE(rgb.empty());
    for (const UiRect& lock : locks) {
        // The padlock's gold body in its lower part, the tile's colour in the rectangle's top corners.
        const Vec2 body{lock.min.x + lock.size().x * 0.3f, lock.min.y + lock.size().y * 0.25f};
        const Vec3 seen = Pixel(rgb, body);
        EXPECT_TRUE(seen.r > 0.75f && seen.g > 0.5f && seen.b < 0.4f)
            << "(" << seen.r << ", " << seen.g << ", " << seen.b << ") at the padlock's body";
        EXPECT_FALSE(Gold(Pixel(rgb, {lock.min.x + 2.0f, lock.max.y - 2.0f})));
    }
}

TEST_F(Screenshots, TheCompletedScreenDrawsTheStarsEarned) {
    // Level 1 completed as soon as its story is closed (the developer panel lies under the story), against
    // an allowance raised to 350 s after it began: 240 of 350 s left is between 60 and 75 percent, two
    // stars.
    const std::string script =
        kLevelSelection + "press Canvas/Levels/LevelButton1\nwait 2.1\nsetting-set Level1Time float 350\n"
                          "wait 11\npress FinishButton\nwait 0.6\npress CompleteLevelButton\nwait 4\n";
    // The developer controls, headless as in the window (--dev); off again for the other tests.
    struct Developer {
        Developer() { scenes::Options().developer = true; }
        ~Developer() { scenes::Options().developer = false; }
    } developer;
    std::vector<UiRect> stars;
    Headless(script, "Canvas", "Canvas/TimeLeft", [&](Runtime& runtime) {
        stars = RectsOf(runtime, {"Canvas/Stars/Slot1", "Canvas/Stars/Slot2", "Canvas/Stars/Slot3"});
    });
    const std::vector<unsigned char> rgb = Shot(script, {"--dev"});
    ASSERT_FALSE(rgb.empty());
    ASSERT_EQ(stars.size(), 3u);
    int gold = 0;
    for (const UiRect& star : stars) {
        const Vec3 centre = Pixel(rgb, star.center());
        gold += Gold(centre) ? 1 : 0;
        // Every slot draws a star: its centre is not the screen's colour; its box corners are.
        EXPECT_GT(glm::length(centre - Vec3(scenes::kScreenColour)), 0.1f);
        EXPECT_LT(glm::length(Pixel(rgb, star.min + Vec2(2.0f)) - Vec3(scenes::kScreenColour)), 0.05f);
        // The top point: gold exactly when the centre is.
        const Vec3 tip = Pixel(rgb, {star.center().x, star.min.y + star.size().y * 0.82f});
        EXPECT_EQ(Gold(tip), Gold(centre));
    }
    EXPECT_EQ(gold, 2) << "stars drawn filled";
    EXPECT_TRUE(Gold(Pixel(rgb, stars[0].center())));
    EXPECT_FALSE(Gold(Pixel(rgb, stars[2].center())));
}

TEST_F(Screenshots, TheJoystickIsDrawnWhileHeld) {
    const std::string walking =
        kLevelSelection +
        "press Canvas/Levels/LevelButton1\nwait 2.1\nwait 11\npress FinishButton\nwait 2.6\n";
    const std::string held = walking + "joystick -0.6 0.7\nframes 3\n";
    std::vector<UiRect> parts;
    {
        HeadlessGameOptions options;
        options.dataDir = m_dir / "headless-joystick";
        options.commands.player = true;
        HeadlessGame game(options);
        const std::string out = game.Play(held);
        EXPECT_EQ(out.find("error:"), std::string::npos) << out;
        parts = RectsOf(game.runtime(), {"Canvas/Joystick/Knob", "Canvas/Joystick/Base"});
    }
    ASSERT_EQ(parts.size(), 2u);
    const std::vector<unsigned char> with = Shot(held);
    const std::vector<unsigned char> without = Shot(walking);
    ASSERT_FALSE(with.empty());
    ASSERT_FALSE(without.empty());
    // The knob: light grey-blue at its rim, where nothing else of the screen is; the base's ring left of
    // its middle. Neither is there when the joystick is not held.
    const UiRect knob = parts[0];
    const UiRect base = parts[1];
    const Vec2 rim{knob.center().x, knob.min.y + knob.size().y * 0.15f};
    const Vec3 seen = Pixel(with, rim);
    EXPECT_TRUE(seen.r > 0.6f && seen.g > 0.6f && seen.b > 0.65f)
        << "(" << seen.r << ", " << seen.g << ", " << seen.b << ") at the knob";
    EXPECT_GT(glm::length(seen - Pixel(without, rim)), 0.1f);
    const Vec2 ring{base.min.x + base.size().x * 0.02f, base.center().y};
    EXPECT_GT(glm::length(Pixel(with, ring) - Pixel(without, ring)), 0.05f) << "no ring drawn";
}

// What a level's start must show from above: the glow of its first marker, where the same session
// played headless puts it.
struct LevelStart {
    std::string marker;        // the marker's path, for the messages
    Vec3 lookAt{0.0f};         // where camera-top looks down on it
    std::vector<Vec2> samples; // screen points (from the bottom left) inside the marker's glow
    std::string script;        // the commands of this level's start, the same headless and in the window
};

// Scripts' frames at this step: the stories type a letter a frame, in fewer frames than at 60 a second.
constexpr float kLevelStep = 0.05f;
// Low enough that the marker is large beside the hand cursor and the step arrow drawn over it.
constexpr float kTopHeight = 12.0f;

// A marker's glow as it is drawn over any ground: bright and yellow, its green near its red (over
// asphalt about (0.71, 0.71, 0.27), over wood (0.91, 0.82, 0.28)). Grass and wooden floors are less
// yellow, wood and the orange markers and arrows less green.
bool Glowing(const Vec3& c) {
    const float yellow = (c.r + c.g) * 0.5f - c.b;
    return c.r > 0.45f && yellow > 0.4f && c.g > 0.8f * c.r;
}

// The level's first marker that shows: the glow of its "TriggerPoint", else the first active "Glow" under
// its root.
const SceneObject* FirstMarker(const SceneObject& object) {
    for (const SceneObject* child : object.children()) {
        if (!child->IsActive()) {
            continue;
        }
        if (child->name() == "Glow" && child->Get<MeshDrawer>()) {
            return child;
        }
        if (const SceneObject* found = FirstMarker(*child)) {
            return found;
        }
    }
    return nullptr;
}

std::string PathOf(const SceneObject& object) {
    return object.parent() ? PathOf(*object.parent()) + "/" + object.name() : object.name();
}

TEST_F(Screenshots, EachLevelStartsWithItsWorldDrawnAndItsMarkerWhereTheLevelPutsIt) {
    const std::string menu = kMainMenu;
    std::vector<LevelStart> starts;
    {
        HeadlessGameOptions options;
        options.dataDir = m_dir / "headless-levels";
        options.frameStep = kLevelStep;
        options.screenWidth = kWidth;
        options.screenHeight = kHeight;
        options.commands.input = true; // `load`
        options.commands.extra = [](ScriptedDriver& driver, Runtime&, std::ostream&) {
            AddCameraCommands(driver);
        };
        HeadlessGame game(options);
        std::string out = game.Play(menu);
        Runtime& runtime = game.runtime();
        for (int level = 1; level <= 10; ++level) {
            SCOPED_TRACE(level);
            LevelStart start;
            start.script =
                "setting-set CurrentLevel int " + std::to_string(level) + "\nload Gameplay\nframes 2\n";
            out += game.Play(start.script);
            // As long as the story types: until its finish button shows.
            const std::string finish =
                "Canvas/DialogBox/Typewriter (" + std::to_string(level) + ")/FinishButton";
            int frames = 0;
            for (; frames < 2000; ++frames) {
                const SceneObject* button = runtime.FindPath(finish);
                if (button && button->IsActive()) {
                    break;
                }
                game.host().RunFrame();
            }
            ASSERT_LT(frames, 2000) << "the story of level " << level << " never ends";
            const std::string play = "frames " + std::to_string(frames) + "\npress FinishButton\nwait 0.6\n";
            out += game.Play(play);
            start.script += play;
            const SceneObject* root = runtime.FindPath("Levels/Level" + std::to_string(level));
            ASSERT_TRUE(root && root->IsActive());
            const SceneObject* point = root->FindChild("TriggerPoint");
            const SceneObject* marker =
                point && point->IsActive() && point->childNumber() > 0 && point->child(0)->IsActive()
                    ? point->child(0)
                    : FirstMarker(*root);
            ASSERT_NE(marker, nullptr) << "level " << level << " starts with no marker showing";
            const MeshDrawer* glow = marker->Get<MeshDrawer>();
            ASSERT_NE(glow, nullptr) << PathOf(*marker);
            start.marker = PathOf(*marker);
            start.lookAt = marker->transform().position();
            std::ostringstream top;
            top << "camera-top " << start.lookAt.x << " " << start.lookAt.z << " " << kTopHeight
                << "\nframes 2\n";
            start.script += "screenshot START\n" + top.str() + "screenshot TOP\n";
            out += game.Play(top.str());
            const Camera* camera = Camera::Drawing();
            ASSERT_NE(camera, nullptr);
            const Mat4 toClip =
                camera->ProjectionMatrix(static_cast<float>(kWidth) / kHeight) * camera->ViewMatrix();
            const Mat4 toWorld = marker->transform().localToWorld();
            for (const float u : {-0.35f, -0.175f, 0.0f, 0.175f, 0.35f}) {
                for (const float v : {-0.35f, -0.175f, 0.0f, 0.175f, 0.35f}) {
                    const Vec3 local = glow->center + Vec3(u * glow->size.x, 0.0f, v * glow->size.z);
                    const Vec4 clip = toClip * (toWorld * Vec4(local, 1.0f));
                    if (clip.w > 0.0f) {
                        const Vec2 ndc = Vec2(clip) / clip.w;
                        start.samples.push_back((ndc + Vec2(1.0f)) * 0.5f * Vec2(kWidth, kHeight));
                    }
                }
            }
            starts.push_back(start);
        }
        ASSERT_EQ(out.find("error:"), std::string::npos) << out;
    }

    // All ten in one window session, each picture written where the level's lines name it.
    std::string script = menu;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        std::string lines = starts[i].script;
        for (const auto& [word, name] :
             {std::pair<std::string, std::string>{"START", "start"}, {"TOP", "top"}}) {
            const auto png = m_dir / ("level" + std::to_string(i + 1) + "-" + name + ".png");
            lines.replace(lines.find(word), word.size(), png.string());
        }
        script += lines;
    }
    ASSERT_FALSE(Shot(script, {"--frame-step", std::to_string(kLevelStep)}).empty());

    for (std::size_t i = 0; i < starts.size(); ++i) {
        const LevelStart& start = starts[i];
        SCOPED_TRACE("level " + std::to_string(i + 1) + ", " + start.marker);
        const std::vector<unsigned char> view =
            Load(m_dir / ("level" + std::to_string(i + 1) + "-start.png"));
        const std::vector<unsigned char> top = Load(m_dir / ("level" + std::to_string(i + 1) + "-top.png"));
        ASSERT_FALSE(view.empty() || top.empty());
        // The world drawn in the follow camera's view: the middle of the screen, between the controls,
        // holds many colours (sky, ground, the player), not a cleared screen.
        std::vector<int> colours;
        for (float y = 240.0f; y < 560.0f; y += 9.0f) {
            for (float x = 360.0f; x < 920.0f; x += 9.0f) {
                const Vec3 c = Pixel(view, {x, y}) * 15.0f;
                colours.push_back(static_cast<int>(c.r) << 8 | static_cast<int>(c.g) << 4 |
                                  static_cast<int>(c.b));
            }
        }
        std::sort(colours.begin(), colours.end());
        colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
        EXPECT_GE(colours.size(), 8u) << "the world is not drawn";
        // From above: most of the marker's glow is seen at its place (the hand cursor and the step arrow
        // may cover some of it).
        int glowing = 0;
        std::ostringstream seen;
        for (const Vec2& p : start.samples) {
            const Vec3 c = Pixel(top, p);
            glowing += Glowing(c) ? 1 : 0;
            seen << " (" << p.x << ", " << p.y << "): " << c.r << " " << c.g << " " << c.b;
        }
        EXPECT_GE(glowing * 2, static_cast<int>(start.samples.size()))
            << glowing << " of " << start.samples.size() << " points glow, at " << start.lookAt.x << ", "
            << start.lookAt.z << ":" << seen.str();
    }
}

TEST_F(Screenshots, TheGameplaySceneWithTheStoryPanel) {
    Check("story panel", kStory, "Canvas/DialogBox/Typewriter (1)",
          "Canvas/DialogBox/Typewriter (1)/StoryText");
}

} // namespace
