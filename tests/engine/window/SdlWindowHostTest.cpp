#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include <SDL.h>
#include <imgui.h>

#include "ScreenImage.h"
#include "WindowFixture.h"
#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Overlay.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/ui/Text.h"
#include "support/OutsideWait.h"
#include "support/Recorder.h"

namespace {

using Image = ScreenImage;

void ExpectNear(const glm::ivec3& got, const glm::ivec3& want, int tolerance, const char* what) {
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(got[c], want[c], tolerance)
            << what << " channel " << c << ": got (" << got.r << ", " << got.g << ", " << got.b << ")";
    }
}

class WindowHost : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        shot = std::filesystem::temp_directory_path() /
               ("fe-window-" + std::to_string(::getpid()) + "-" +
                std::to_string(std::hash<std::string>{}(
                    ::testing::UnitTest::GetInstance()->current_test_info()->name())) +
                ".png");
    }
    void TearDown() override {
        std::error_code ignored;
        if (!std::getenv("FE_KEEP_SHOT"))
            std::filesystem::remove(shot, ignored);
        WindowTest::TearDown();
    }

    SceneObject& AddCamera(const char* name, const Vec4& sky, const char* tag = "MainCamera") {
        SceneObject& object = runtime().CreateObject(name);
        object.SetTag(tag);
        object.transform().SetPosition(Vec3(0.0f, 0.0f, -5.0f));
        object.Add<Camera>()->backgroundColor = sky;
        // A plain sky, the camera's colour from the horizon to the top: these tests tell cameras apart
        // by it at any pixel (the gradient has its own test).
        window->renderer().lighting().zenithShade = Vec3(1.0f);
        return object;
    }

    Image Capture() {
        EXPECT_TRUE(window->SaveScreenshot(shot));
        return Image::Load(shot);
    }

    std::filesystem::path shot;
};

const Vec4 kSky{0.2f, 0.4f, 0.8f, 1.0f};

TEST_F(WindowHost, OpensLandscapeAndTellsTheGameItsScreenSize) {
    EXPECT_EQ(window->pixelWidth(), 1280);
    EXPECT_EQ(window->pixelHeight(), 720);
    EXPECT_EQ(runtime().application().screenWidth, 1280);
    EXPECT_EQ(runtime().application().screenHeight, 720);

    SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdlWindow, nullptr);
    SDL_SetWindowSize(sdlWindow, 800, 600);
    // The server answers the resize asynchronously; frames take the events as they come.
    WaitOutside([&] { return runtime().application().screenWidth == 800; }, [&] { host.RunFrame(); },
                std::chrono::milliseconds(10));
    EXPECT_EQ(runtime().application().screenWidth, 800);
    EXPECT_EQ(runtime().application().screenHeight, 600);
}

// `make run` picks the window only where there is a display to show it on.
TEST_F(WindowHost, ADisplayIsFoundOnlyWhereThereIsOne) {
    std::string reason;
    EXPECT_TRUE(SdlWindowHost::DisplayAvailable(&reason)) << reason;
    if (std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER")) {
        GTEST_SKIP() << "a Wayland display or a chosen SDL driver is set: no way to take the display away";
    }
    const std::string display = std::getenv("DISPLAY");
    unsetenv("DISPLAY");
    EXPECT_FALSE(SdlWindowHost::DisplayAvailable(&reason));
    EXPECT_NE(reason.find("no display"), std::string::npos) << reason;
    setenv("DISPLAY", display.c_str(), 1);
}

// A driver that draws nowhere is no display, whether SDL falls back to it or SDL_VIDEODRIVER names it:
// nobody would see the window. (Without a window of its own: SDL's video, once started, keeps its driver.)
TEST(DisplayProbe, ADriverThatDrawsNowhereIsNoDisplay) {
    XvfbDisplay& xvfb = XvfbDisplay::Shared();
    if (xvfb.status() == XvfbDisplay::Status::NotInstalled) {
        GTEST_SKIP() << xvfb.message();
    }
    ASSERT_EQ(xvfb.status(), XvfbDisplay::Status::Ready) << xvfb.message();
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const std::string before = chosen ? chosen : "";
    const char* shown = std::getenv("DISPLAY");
    const std::string display = shown ? shown : "";
    const struct {
        const char* driver;
        bool withDisplay;
    } cases[] = {{"offscreen", false}, {"offscreen", true}, {"dummy", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + (c.withDisplay ? " with DISPLAY" : " without DISPLAY"));
        setenv("SDL_VIDEODRIVER", c.driver, 1);
        if (!c.withDisplay) {
            unsetenv("DISPLAY");
        }
        std::string reason;
        EXPECT_FALSE(SdlWindowHost::DisplayAvailable(&reason));
        EXPECT_EQ(reason, std::string("no display (SDL video driver \"") + c.driver + "\")");
        setenv("DISPLAY", display.c_str(), 1);
    }
    if (before.empty()) {
        unsetenv("SDL_VIDEODRIVER");
    } else {
        setenv("SDL_VIDEODRIVER", before.c_str(), 1);
    }
    if (display.empty()) {
        unsetenv("DISPLAY");
    }
    std::string reason;
    EXPECT_TRUE(SdlWindowHost::DisplayAvailable(&reason)) << reason;
}

struct ShapeCase {
    const char* name;
    MeshDrawer::Shape shape;
    Vec4 colour;
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

class Screenshot : public WindowHost, public ::testing::WithParamInterface<ShapeCase> {};

// The screenshot of a lit primitive in front of the camera: the sky where nothing is, the primitive's
// own hue at its place (lit: darker or brighter, never another colour), and a picture that is not blank.
TEST_P(Screenshot, ShowsTheSkyAndTheColouredPrimitiveAtItsPlace) {
    const ShapeCase& c = GetParam();
    AddCamera("Camera", kSky);
    SceneObject& object = runtime().CreateObject("Thing");
    object.transform().SetLocalScale(Vec3(1.5f));
    object.transform().SetLocalEuler(Vec3(20.0f, 30.0f, 0.0f)); // faces towards and away from the light
    MeshDrawer& renderer = *object.Add<MeshDrawer>();
    renderer.shape = c.shape;
    renderer.SetColor(c.colour);
    if (c.shape == MeshDrawer::Shape::Capsule || c.shape == MeshDrawer::Shape::Cylinder) {
        renderer.size = Vec3(1.0f, 2.0f, 1.0f);
    }
    host.RunFrames(2);

    const Image image = Capture();
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    ExpectNear(image.At(8, 8), Bytes(kSky), 2, "corner");
    const glm::ivec3 centre = image.At(640, 360);
    const glm::ivec3 want = Bytes(c.colour);
    for (int ch = 0; ch < 3; ++ch) {
        if (want[ch] == 0) {
            EXPECT_LT(centre[ch], 30) << c.name << " channel " << ch;
        } else {
            EXPECT_GT(centre[ch], 120) << c.name << " channel " << ch;
        }
    }
    std::set<int> colours;
    for (int y = 0; y < image.height; y += 16) {
        for (int x = 0; x < image.width; x += 16) {
            const glm::ivec3 p = image.At(x, y);
            colours.insert(p.r << 16 | p.g << 8 | p.b);
        }
    }
    EXPECT_GT(colours.size(), 2u) << "a flat picture: the primitive was not lit";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Screenshot,
    ::testing::Values(ShapeCase{"box", MeshDrawer::Shape::Box, {1.0f, 0.0f, 0.0f, 1.0f}},
                      ShapeCase{"sphere", MeshDrawer::Shape::Sphere, {0.0f, 1.0f, 0.0f, 1.0f}},
                      ShapeCase{"capsule", MeshDrawer::Shape::Capsule, {1.0f, 1.0f, 0.0f, 1.0f}},
                      ShapeCase{"cylinder", MeshDrawer::Shape::Cylinder, {0.0f, 0.0f, 1.0f, 1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

// What is drawn is what the scene holds at the end of the frame: switching cameras or hiding an object
// shows in the very next frame.
TEST_F(WindowHost, DrawsWithTheActiveCameraAndOnlyActiveObjects) {
    const Vec4 otherSky{0.8f, 0.6f, 0.2f, 1.0f};
    SceneObject& main = AddCamera("Main", kSky);
    AddCamera("Other", otherSky, "Untagged");
    SceneObject& box = runtime().CreateObject("Box");
    box.Add<MeshDrawer>()->SetColor(Vec4(1.0f, 0.0f, 0.0f, 1.0f));

    host.RunFrame();
    Image image = Capture();
    ExpectNear(image.At(8, 8), Bytes(kSky), 2, "tagged camera's sky");
    EXPECT_GT(image.At(640, 360).r, 120);

    main.SetActivated(false);
    box.SetActivated(false);
    host.RunFrame();
    image = Capture();
    ExpectNear(image.At(8, 8), Bytes(otherSky), 2, "the remaining camera's sky");
    ExpectNear(image.At(640, 360), Bytes(otherSky), 2, "where the hidden box was");
    EXPECT_EQ(window->renderer().drawnLastFrame(), 0u);
}

// The route line in its colour, unlit; a see-through material lets what is behind it show through; a
// disabled renderer hides its object's look.
TEST_F(WindowHost, DrawsLinesSeeThroughMaterialsAndHonoursDisabledRenderers) {
    AddCamera("Camera", kSky);
    SceneObject& line = runtime().CreateObject("Route");
    LineDrawer& route = *line.Add<LineDrawer>();
    route.width = 0.5f;
    route.color = Vec4(0.0f, 1.0f, 0.0f, 1.0f);
    route.SetPoints({Vec3(-3.0f, -1.0f, 0.0f), Vec3(3.0f, -1.0f, 0.0f)});
    SceneObject& glass = runtime().CreateObject("Glass");
    glass.transform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
    MeshDrawer& pane = *glass.Add<MeshDrawer>();
    pane.SetColor(Vec4(1.0f, 0.0f, 0.0f, 0.5f));
    host.RunFrame();

    Image image = Capture();
    // One unit below the centre at five units' distance, with 60 degrees of view over 720 pixels.
    const int lineY = 360 + 125;
    const glm::ivec3 onLine = image.At(640, lineY);
    EXPECT_GT(onLine.g, 240) << "unlit: the line keeps its full colour";
    EXPECT_LT(onLine.r, 10);
    const glm::ivec3 throughGlass = image.At(640, 360 - 125);
    EXPECT_NEAR(throughGlass.r, 102 + 51 / 2, 40) << "half red over the sky";
    EXPECT_GT(throughGlass.b, 60) << "the sky shows through";
    EXPECT_EQ(window->renderer().drawnLastFrame(), 2u);

    route.SetEnabled(false);
    pane.SetEnabled(false);
    host.RunFrame();
    image = Capture();
    ExpectNear(image.At(640, lineY), Bytes(kSky), 2, "hidden line");
    EXPECT_EQ(window->renderer().drawnLastFrame(), 0u);
}

// The world's static blocks, merged per material and cell, look exactly as they do drawn one by one;
// what lies behind the camera is left out, and a switched-off area leaves the merged mesh.
TEST_F(WindowHost, MergedStaticBlocksLookAsTheyDoAloneAndLeaveWithTheirArea) {
    // Well inside one cell of the ground, so that each material makes one merged mesh.
    const Vec3 middle(60.0f, 0.0f, 0.0f);
    AddCamera("Camera", kSky).transform().SetPosition(middle + Vec3(0.0f, 0.0f, -5.0f));
    auto stone = Material::Make("Stone", Vec4(0.8f, 0.3f, 0.2f, 1.0f));
    auto grass = Material::Make("Grass", Vec4(0.3f, 0.7f, 0.3f, 1.0f));
    SceneObject& area = runtime().CreateObject("Area");
    std::vector<MeshDrawer*> blocks;
    for (int i = 0; i < 12; ++i) {
        SceneObject& block = runtime().CreateObject("Block", &area);
        block.transform().SetPosition(middle + Vec3(static_cast<float>(i % 4) * 1.6f - 2.4f,
                                                    static_cast<float>(i / 4) * 1.4f - 1.4f,
                                                    2.0f + 0.3f * static_cast<float>(i)));
        block.transform().SetEuler(Vec3(10.0f * static_cast<float>(i), 25.0f, 0.0f));
        MeshDrawer& drawer = *block.Add<MeshDrawer>();
        drawer.shape = i % 3 == 0 ? MeshDrawer::Shape::Sphere : MeshDrawer::Shape::Box;
        drawer.size = Vec3(1.0f, 0.8f, 1.2f);
        drawer.SetMaterial(i % 2 == 0 ? stone : grass);
        drawer.isStatic = true;
        blocks.push_back(&drawer);
    }
    SceneObject& behind = runtime().CreateObject("Behind");
    behind.transform().SetPosition(middle + Vec3(0.0f, 0.0f, -12.0f));
    behind.Add<MeshDrawer>()->SetColor(Vec4(1.0f));

    host.RunFrame();
    const Image merged = Capture();
    const GlRenderer::Stats stats = window->renderer().stats();
    EXPECT_EQ(stats.mergedDrawers, 12u);
    EXPECT_EQ(stats.mergedCells, 2u) << "one mesh per material";
    EXPECT_EQ(stats.culled, 1u) << "the box behind the camera";
    EXPECT_EQ(window->renderer().drawnLastFrame(), 12u);

    for (MeshDrawer* drawer : blocks) {
        drawer->isStatic = false;
    }
    host.RunFrame();
    const Image alone = Capture();
    EXPECT_EQ(window->renderer().stats().mergedDrawers, 0u);
    ASSERT_EQ(merged.rgb.size(), alone.rgb.size());
    std::size_t differing = 0;
    int worst = 0;
    for (std::size_t i = 0; i < merged.rgb.size(); ++i) {
        const int d = std::abs(static_cast<int>(merged.rgb[i]) - static_cast<int>(alone.rgb[i]));
        differing += d > 0 ? 1 : 0;
        worst = std::max(worst, d);
    }
    // Corners worked out on the processor rather than the GPU round a little differently.
    EXPECT_LE(worst, 2) << "merged and alone draw the same surfaces";
    EXPECT_LT(differing, merged.rgb.size() / 200) << "at most a rounding here and there";
    int covered = 0;
    for (int y = 0; y < merged.height; y += 8) {
        for (int x = 0; x < merged.width; x += 8) {
            covered += merged.At(x, y) != Bytes(kSky) ? 1 : 0;
        }
    }
    EXPECT_GT(covered, 1000) << "the blocks are drawn at all";

    for (MeshDrawer* drawer : blocks) {
        drawer->isStatic = true;
    }
    host.RunFrame();
    area.SetActivated(false);
    host.RunFrame();
    const Image hidden = Capture();
    EXPECT_EQ(window->renderer().drawnLastFrame(), 0u);
    EXPECT_EQ(window->renderer().stats().mergedCells, 0u);
    int left = 0;
    for (int y = 0; y < hidden.height; y += 8) {
        for (int x = 0; x < hidden.width; x += 8) {
            left += hidden.At(x, y) != Bytes(kSky) ? 1 : 0;
        }
    }
    EXPECT_EQ(left, 0) << "only sky where the hidden area's blocks were";
}

// F1 opens and closes the developer overlay, an ImGui window over the top left of the game.
TEST_F(WindowHost, F1TogglesTheDeveloperOverlay) {
    AddCamera("Camera", kSky);
    SDL_Event f1{};
    f1.type = SDL_KEYDOWN;
    f1.key.keysym.sym = SDLK_F1;
    for (const bool open : {true, false}) {
        SDL_PushEvent(&f1);
        host.RunFrames(2);
        EXPECT_EQ(window->developerOverlay().open(), open);
        const glm::ivec3 inWindow = Capture().At(200, 120);
        if (open) {
            EXPECT_GT(glm::length(Vec3(inWindow - Bytes(kSky))), 40.0f)
                << "the overlay window covers the sky";
        } else {
            ExpectNear(inWindow, Bytes(kSky), 2, "closed again");
        }
        SDL_Event up = f1;
        up.type = SDL_KEYUP;
        SDL_PushEvent(&up);
    }
}

// Which font a glyph vertex of ImGui's draw data was cut from, by its place in the font atlas.
const ImFont* GlyphFont(const ImVec2& uv, const std::vector<const ImFont*>& fonts) {
    for (const ImFont* font : fonts) {
        for (const ImFontGlyph& glyph : font->Glyphs) {
            if (glyph.Visible && uv.x >= glyph.U0 && uv.x <= glyph.U1 && uv.y >= glyph.V0 &&
                uv.y <= glyph.V1) {
                return font;
            }
        }
    }
    return nullptr;
}

// The developer overlay reads as a tool, not as the game: its text is in the small font, and no line
// runs past the panel's right edge (long lines wrap), here with long frame, path, text and log lines.
TEST_F(WindowHost, DeveloperOverlayTextIsSmallAndFitsItsPanel) {
    AddCamera("Camera", kSky);
    SceneObject& canvas = runtime().CreateObject("CanvasWithAFairlyLongName");
    SceneObject& label = runtime().CreateObject("LabelWithAnEvenLongerNameThanItsParent", &canvas);
    label.Add<Text>()->text =
        std::string(20, 'W') + " a label text long enough to need several lines in the panel";
    Log::Warning("a log line long enough to run far past the panel's right edge unless it wraps: " +
                 std::string(120, 'x'));
    window->developerOverlay().Select(&label);
    window->developerOverlay().Toggle();
    host.RunFrames(3); // the panel settles its layout over the first frames

    if (std::getenv("FE_KEEP_SHOT")) {
        Capture();
    }
    const ImDrawData* data = ImGui::GetDrawData();
    ASSERT_NE(data, nullptr);
    const ImFont* small = window->imgui().developerFont();
    const ImFont* large = window->imgui().font();
    ASSERT_LT(small->FontSize, 20.0f);
    const ImTextureID atlas = ImGui::GetIO().Fonts->TexID;
    int smallGlyphVertices = 0;
    int largeGlyphVertices = 0;
    int pastTheEdge = 0;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList& list = *data->CmdLists[l];
        // The game's UI and the overlay pass paint into the background list; the rest are ImGui
        // windows, which here are the developer panel and its parts.
        if (&list == ImGui::GetBackgroundDrawList() || &list == ImGui::GetForegroundDrawList()) {
            continue;
        }
        for (const ImDrawCmd& command : list.CmdBuffer) {
            if (command.UserCallback || command.TextureId != atlas) {
                continue;
            }
            for (unsigned i = 0; i < command.ElemCount; ++i) {
                const ImDrawVert& vertex =
                    list.VtxBuffer[static_cast<int>(command.VtxOffset) +
                                   list.IdxBuffer[static_cast<int>(command.IdxOffset + i)]];
                const ImFont* font = GlyphFont(vertex.uv, {small, large});
                if (!font) {
                    continue;
                }
                ++(font == small ? smallGlyphVertices : largeGlyphVertices);
                if (vertex.pos.x > command.ClipRect.z + 0.5f) {
                    ++pastTheEdge;
                }
            }
        }
    }
    EXPECT_GT(smallGlyphVertices, 1000) << "the overlay's text is drawn in its small font";
    EXPECT_EQ(largeGlyphVertices, 0) << "the overlay's text is drawn in the game's button font";
    EXPECT_EQ(pastTheEdge, 0) << "glyph corners cut off at the panel's right edge";
}

// Draws in the overlay pass: a system picture first (it still lies on top), then a game picture.
class OverlayPainter : public Component {
public:
    void OnOverlay() override {
        Picture blue(2, 2);
        Picture red(2, 2);
        for (int i = 0; i < 4; ++i) {
            blue.rgba[static_cast<std::size_t>(i) * 4 + 2] = 255;
            blue.rgba[static_cast<std::size_t>(i) * 4 + 3] = 255;
            red.rgba[static_cast<std::size_t>(i) * 4] = 255;
            red.rgba[static_cast<std::size_t>(i) * 4 + 3] = 255;
        }
        Overlay::DrawSystemPicture(blue, OverlayRect{0.0f, 0.0f, 100.0f, 100.0f});
        Overlay::DrawPicture(red, OverlayRect{50.0f, 50.0f, 200.0f, 100.0f});
    }
};

// The overlay pass shows above the world, system drawings above game drawings, and is recorded for the
// scripted driver as headless records it.
TEST_F(WindowHost, OverlayDrawingsShowAboveTheWorldSystemOnTop) {
    Services::Install<OverlaySurface>(window->overlaySurface());
    AddCamera("Camera", kSky);
    runtime().CreateObject("Painter").Add<OverlayPainter>();
    host.RunFrame();
    const Image image = Capture();
    ExpectNear(image.At(75, 75), glm::ivec3(0, 0, 255), 2, "system picture over the game one");
    ExpectNear(image.At(200, 120), glm::ivec3(255, 0, 0), 2, "game picture");
    ExpectNear(image.At(400, 400), Bytes(kSky), 2, "the world elsewhere");
    EXPECT_EQ(window->overlaySurface()->draws().size(), 2u);
    Services::Install<OverlaySurface>(nullptr);
}

SDL_Event WindowEvent(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(what);
    event.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    return event;
}

TEST_F(WindowHost, MinimiseAndRestorePauseTheAppAndClosingQuits) {
    std::vector<std::string> calls;
    SceneObject& listener = runtime().CreateObject("Listener");
    listener.Add<Recorder>(&calls, "app");
    host.RunFrame();
    calls.clear();

    SDL_Event minimise = WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    SDL_PushEvent(&minimise);
    window->PollEvents();
    EXPECT_TRUE(window->minimised());
    EXPECT_TRUE(runtime().application().paused);
    SDL_Event restore = WindowEvent(SDL_WINDOWEVENT_RESTORED);
    SDL_PushEvent(&restore);
    window->PollEvents();
    EXPECT_FALSE(window->minimised());
    EXPECT_FALSE(runtime().application().paused);
    EXPECT_EQ(calls, (std::vector<std::string>{"app.pause", "app.resume"}));

    EXPECT_FALSE(runtime().application().quitRequested);
    SDL_Event close = WindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_PushEvent(&close);
    host.RunFrame();
    EXPECT_TRUE(runtime().application().quitRequested);
    // A real-time loop sees the flag and returns at once.
    window->RunUntilQuit();
    // A stop asked for from outside (a signal) ends the loop between frames and sets the quit flag.
    runtime().application().quitRequested = false;
    int asked = 0;
    window->RunUntilQuit([&asked] { return ++asked == 3; });
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(runtime().application().quitRequested);
    runtime().DestroyNow(listener); // it writes into `calls`, which ends with this test
}

} // namespace
