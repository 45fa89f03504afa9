#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/headless/UiPointer.h"
#include "engine/window/DeveloperOverlay.h"
#include "engine/window/GlOverlaySurface.h"
#include "engine/window/GlRenderer.h"
#include "engine/window/ImGuiLayer.h"
#include "engine/window/SdlGamepadMapper.h"
#include "engine/window/SdlHands.h"
#include "engine/window/SdlInputMapper.h"
#include "engine/window/UiPainter.h"
#include "platform/Runtime.h"

struct SDL_Window;
union SDL_Event;

struct WindowOptions {
    std::string title = "Family Errands";
    int width = 1280; // landscape, in points
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false; // tests and the screenshot tool need no window on screen
    // Scripted sessions take their input from the script only: user input events are dropped, while
    // closing, resizing and minimising still act.
    bool ignoreUserInput = false;
    // The sun's shadow map round the camera instead of blob shadows there (GlRenderer::Lighting).
    bool shadowMap = false;
};

// The game in a window: an SDL2 window with an OpenGL 3.3 core context (through libepoxy), attached to
// a runtime the caller owns and keeps alive for the host's life. The host feeds SDL's events into the
// runtime's pending input, maps minimise and restore to Runtime::SetAppPaused, closing to the quit flag,
// and size changes to the screen size. Its frame systems, in frame order: UiPointer presses buttons
// tapped (BeginFrame), GlRenderer draws the world and UiPainter the UI (EndFrame); the overlay pass
// draws into GlOverlaySurface; Present draws the ImGui frame (UI, overlay, developer overlay) and swaps.
//
// Main thread only; one host at a time (SDL's video subsystem is process-wide). Construction never
// throws: check ok(), which is false (with one log line) when no window or context could be made.
class SdlWindowHost {
public:
    SdlWindowHost(Runtime& runtime, const WindowOptions& options);
    SdlWindowHost(const SdlWindowHost&) = delete;
    SdlWindowHost& operator=(const SdlWindowHost&) = delete;
    ~SdlWindowHost();

    // Whether a window can be opened here that somebody sees: DISPLAY or WAYLAND_DISPLAY names a display
    // (or SDL_VIDEODRIVER asks for a driver) and SDL's video starts on it, never on its offscreen or dummy
    // drivers, even when SDL_VIDEODRIVER asks for one. On false, `reason` says why.
    static bool DisplayAvailable(std::string* reason = nullptr);

    bool ok() const { return m_window != nullptr && m_context != nullptr; }
    Runtime& runtime() { return m_runtime; }
    GlRenderer& renderer() { return *m_renderer; }
    SdlGamepadMapper& gamepads() { return m_gamepads; }
    UiPainter& uiPainter() { return *m_uiPainter; }
    ImGuiLayer& imgui() { return *m_imgui; }
    DeveloperOverlay& developerOverlay() { return m_developer; }
    // The overlay surface to install as the OverlaySurface service; it outlives the host, drawing nothing
    // (only recording) once the host is gone.
    const std::shared_ptr<GlOverlaySurface>& overlaySurface() const { return m_overlay; }
    bool minimised() const { return m_minimised; }
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }

    // Takes every waiting SDL event: input into the pending input, window events acted on at once.
    void PollEvents();
    // Shows the frame just drawn. With `keepForCapture` the buffer swap waits until the next
    // BeginFrame, so SaveScreenshot can still read the frame.
    void Present(bool keepForCapture = false);
    // The hooks around one frame, for a host that drives the runtime itself (the scripted session):
    // BeginFrame before Runtime::RunFrame, EndFrame after it.
    void BeginFrame();
    void EndFrame(bool keepForCapture) { Present(keepForCapture); }
    // One frame of `realFrameStep`: events, the runtime's frame, present.
    void RunFrame(float realFrameStep);
    // Frames in real time, paced to the frame-rate target (Time::frameRateTarget) and vsync, until the
    // quit flag is set (closing the window, Application::Quit, SDL's quit event) or `stopRequested`
    // (asked between frames, and at least every 100 ms while minimised) says true, which sets the quit
    // flag too. SDL turns SIGINT/SIGTERM into a quit event only when the program left them at their
    // default; a program that handles them itself reports them through `stopRequested`. Frames stop
    // while the window is minimised; a stall longer than kMaxFrameStep counts as kMaxFrameStep, so one
    // hitch never becomes one huge physics leap.
    void RunUntilQuit(const std::function<bool()>& stopRequested = {});

    static constexpr float kMaxFrameStep = Runtime::kLongestFrameStep;

    // From now on RunUntilQuit runs every frame with this step (seconds of the manual clock), paced to
    // it in real time, so a session is the same whatever the machine's speed; 0 goes back to real time.
    void SetFixedFrameStep(float step) { m_fixedStep = step; }
    // Called after each frame RunUntilQuit runs (after the frame is shown).
    void SetAfterFrame(std::function<void()> afterFrame) { m_afterFrame = std::move(afterFrame); }
    // Tells `record` everything the player does to the game, as lines of the scripted driver in the
    // order it happens: the input mapper's lines (SdlInputMapper::SetRecorder), then per frame with
    // pointer movement `pointer DX DY SCROLL`; `app-pause` and `app-resume`; `screen W H` at once and
    // whenever the drawable's size changes. Empty: nothing is told.
    void SetInputRecorder(std::function<void(const std::string&)> record);
    // A window that takes no person's input (WindowOptions::ignoreUserInput) still takes the events
    // `hands` make, as a person's; null: none. The hands outlive the setting.
    void TakeInputOf(const SdlHands* hands) { m_hands = hands; }

    // Writes the last presented-with-keepForCapture frame (or the frame being drawn) as a PNG. False,
    // with a log line, if it cannot.
    bool SaveScreenshot(const std::filesystem::path& file);

private:
    void OnWindowEvent(const SDL_Event& event);
    void UpdateSizes();
    void SetPaused(bool paused);

    Runtime& m_runtime;
    WindowOptions m_options;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_videoStarted = false;
    SdlInputMapper m_input;
    SdlGamepadMapper m_gamepads;
    std::unique_ptr<GlRenderer> m_renderer;
    std::unique_ptr<ImGuiLayer> m_imgui;
    std::unique_ptr<UiPointer> m_uiPointer;
    std::unique_ptr<UiPainter> m_uiPainter;
    DeveloperOverlay m_developer;
    std::shared_ptr<GlOverlaySurface> m_overlay;
    std::function<void(const std::string&)> m_record;
    const SdlHands* m_hands = nullptr;
    float m_fixedStep = 0.0f;
    std::function<void()> m_afterFrame;
    bool m_minimised = false;
    bool m_swapPending = false;
    bool m_vsync = false;
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
};
