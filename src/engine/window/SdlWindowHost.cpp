/*
 * Opens the game's window with its OpenGL context and runs the game's frames in it. A frame starts
 * in BeginFrame, which shows a picture held back for capture and polls SDL's events into the
 * runtime's pending input; the runtime then runs its systems, among them the renderer and UI
 * painter added here, and Present finishes the ImGui drawing and swaps. RunUntilQuit repeats this
 * and paces it by a fixed step, a frame rate target or vsync. The constructor can stop half way,
 * so methods that need the window check ok() first, and the destructor takes down only what was
 * made.
 */
#include "engine/window/SdlWindowHost.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/window/GlApi.h"
#include <SDL.h>
#include <imgui.h>
#include <stb_image_write.h>

#include "platform/Keys.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

namespace {

// SDL falls back to drivers that draw nowhere when there is no display; a person would see nothing.
bool DrawsNowhere(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

// SDL keeps process-wide helpers (its D-Bus connection) until SDL_Quit; end them with the last subsystem
// so nothing is left behind when the window goes.
void StopVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // SDL_WasInit gives 0 only when no subsystem is left, so SDL stays up while something else,
    // such as the game controllers, still uses it.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

} // namespace

// Finds out by really starting SDL's video and ending it again, so nothing stays started whatever
// the answer. The reason may be null and is written only when the answer is false.
bool SdlWindowHost::DisplayAvailable(std::string* reason) {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as not set.
        return value && *value;
    };
    // Without any display to talk to, SDL's probing only prints library noise before it gives up.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        if (reason) {
            *reason = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        }
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (reason) {
            *reason = SDL_GetError();
        }
        return false;
    }
    // Asked for by name or fallen back to, a driver that draws nowhere shows nobody the game.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool usable = driver && !DrawsNowhere(driver);
    // The text is put together before StopVideo, since the driver's name belongs to the running
    // video subsystem.
    if (!usable && reason) {
        *reason = std::string("no display (SDL video driver \"") + (driver ? driver : "none") + "\")";
    }
    StopVideo();
    return usable;
}

// Each step needs the one before it, and a failure logs a line and returns with the later members
// unset. The runtime gets its systems only once everything they draw with exists.
SdlWindowHost::SdlWindowHost(Runtime& runtime, const WindowOptions& options)
    : m_runtime(runtime), m_options(options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("window: cannot start SDL video: ") + SDL_GetError());
        return;
    }
    // Set only after a successful start, so the destructor never ends a subsystem this object did
    // not start.
    m_videoStarted = true;
#if defined(__EMSCRIPTEN__)
    // WebGL2 in the browser.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    // SDL uses these attributes, like the version above, when it makes the window and the context,
    // so they have to be set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    // With high DPI allowed, the drawable can have more pixels than the window has points, which
    // is why UpdateSizes asks for both sizes.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    int width = std::max(options.width, 1);
    int height = std::max(options.height, 1);
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Full screen is a request to the window manager; without one (a bare X server, a kiosk) the
        // window would keep the size it was made with while SDL reports the desktop's. Made at the
        // desktop's size in the first place, it covers the screen either way.
        SDL_DisplayMode desktop;
        // If the desktop's mode cannot be read, the size from the options and the centred position
        // stay.
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
            width = desktop.w;
            height = desktop.h;
            SDL_Rect bounds;
            // The display's corner need not be at 0, 0 when there are several displays.
            if (SDL_GetDisplayBounds(0, &bounds) == 0) {
                x = bounds.x;
                y = bounds.y;
            }
        }
    }
    m_window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
    if (!m_window) {
        Log::Error(std::string("window: cannot open a window: ") + SDL_GetError());
        return;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        Log::Error(std::string("window: no OpenGL 3.3 core context: ") + SDL_GetError());
        return;
    }
#if !defined(__EMSCRIPTEN__)
    // epoxy gives the version as major times ten plus minor, so 3.1 is 31 and is turned down.
    // Clearing m_context makes the destructor skip its OpenGL part.
    if (epoxy_gl_version() < 33) {
        Log::Error("window: the OpenGL context is older than 3.3");
        SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
        return;
    }
#endif
    // True only when vsync was asked for and the driver took it; otherwise RunUntilQuit has to do
    // the pacing by sleeping.
    m_vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    // Turned off outright, because a driver may have it on by default.
    if (!options.vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    // Text input would turn keys into composition events on some systems; the game reads keys only.
    SDL_StopTextInput();
    m_renderer = std::make_unique<GlRenderer>();
    m_renderer->Initialise();
    m_renderer->lighting().shadowMap = options.shadowMap;
    m_imgui = std::make_unique<ImGuiLayer>();
    m_imgui->Initialise();
    m_uiPointer = std::make_unique<UiPointer>(m_runtime);
    // The painter works with the ImGui layer and the pointer, so both are made before it and go
    // after it in the destructor.
    m_uiPainter = std::make_unique<UiPainter>(m_runtime, *m_imgui, m_uiPointer.get());
    m_uiPainter->SetMaps(m_renderer.get());
    m_overlay = std::make_shared<GlOverlaySurface>();
    m_runtime.AddSystem(*m_overlay);
    m_runtime.AddSystem(*m_uiPointer);
    m_runtime.AddSystem(*m_renderer);
    m_runtime.AddSystem(*m_uiPainter);
    // Called once the renderer exists, so that it gets its viewport now; later calls come only
    // with a size change.
    UpdateSizes();
    // The result is not needed: without controllers the window and the other input work on.
    m_gamepads.Start();
    Log::Info("window: " + std::to_string(m_pixelWidth) + "x" + std::to_string(m_pixelHeight) + ", OpenGL " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + (m_vsync ? ", vsync" : ""));
}

SdlWindowHost::~SdlWindowHost() {
    if (m_context) {
        if (m_renderer) {
            // The systems leave the runtime before they are destroyed, in the reverse of the order
            // they were added.
            m_runtime.RemoveSystem(*m_uiPainter);
            m_runtime.RemoveSystem(*m_renderer);
            m_runtime.RemoveSystem(*m_uiPointer);
            m_runtime.RemoveSystem(*m_overlay);
        }
        // Deleting OpenGL objects acts on the current context, so this window's must be current
        // for the releases below.
        SDL_GL_MakeCurrent(m_window, m_context);
        if (m_overlay) {
            // The overlay is shared and may outlive this host, so it gives up its OpenGL objects
            // now, while their context still exists.
            m_overlay->ReleaseGl();
        }
        m_uiPainter.reset();
        m_uiPointer.reset();
        m_imgui.reset();
        m_renderer.reset();
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
    }
    // Stopped before StopVideo: while the controller subsystem runs, SDL_WasInit is not 0 and
    // SDL_Quit would be left out.
    m_gamepads.Stop();
    if (m_videoStarted) {
        StopVideo();
    }
}

// The mapper and the host tell the same recorder. The screen size goes first because the positions
// that follow are in pixels of that screen. An empty function ends the recording in both.
void SdlWindowHost::SetInputRecorder(std::function<void(const std::string&)> record) {
    m_record = std::move(record);
    m_input.SetRecorder(m_record);
    if (m_record) {
        m_record("screen " + std::to_string(m_pixelWidth) + " " + std::to_string(m_pixelHeight));
    }
}

// The one place that hands a new size on, so that the mapper, the application and the renderer
// agree on it.
void SdlWindowHost::UpdateSizes() {
    const int oldWidth = m_pixelWidth;
    const int oldHeight = m_pixelHeight;
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(m_window, &m_pixelWidth, &m_pixelHeight);
    m_pixelWidth = std::max(m_pixelWidth, 1);
    m_pixelHeight = std::max(m_pixelHeight, 1);
    m_input.SetSizes(windowWidth, windowHeight, m_pixelWidth, m_pixelHeight);
    m_runtime.application().screenWidth = m_pixelWidth;
    m_runtime.application().screenHeight = m_pixelHeight;
    if (m_renderer) {
        m_renderer->SetViewport(m_pixelWidth, m_pixelHeight);
    }
    // Compared in pixels, so a size event that leaves the drawable as it was records nothing.
    if (m_record && (oldWidth != m_pixelWidth || oldHeight != m_pixelHeight)) {
        m_record("screen " + std::to_string(m_pixelWidth) + " " + std::to_string(m_pixelHeight));
    }
}

void SdlWindowHost::SetPaused(bool paused) {
    // The window's own word only: a full-screen ad may hold the game paused as well.
    if (m_runtime.backgrounded() != paused) {
        m_runtime.SetAppPaused(paused);
        if (m_record) {
            m_record(paused ? "app-pause" : "app-resume");
        }
    }
}

void SdlWindowHost::OnWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        m_runtime.application().quitRequested = true;
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        UpdateSizes();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        m_minimised = true;
        SetPaused(true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        // A window can be maximised without having been minimised; only one that was resumes the
        // game here.
        if (m_minimised) {
            m_minimised = false;
            SetPaused(false);
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_input.ReleaseAll(m_runtime.pendingInput());
        m_gamepads.ReleaseAll(m_runtime.pendingInput());
        break;
    default:
        break;
    }
}

// Quit, window and background events count even when the user's input is ignored; other events
// then pass only if m_hands made them.
void SdlWindowHost::PollEvents() {
    if (!ok()) {
        return;
    }
    InputState& input = m_runtime.pendingInput();
    if (!m_options.ignoreUserInput) {
        // A script owns the input then, touches included: it lets them rest between frames itself.
        m_input.BeginFrame(input);
    }
    SDL_Event event;
    // Empties the queue, so the coming frame sees everything that has arrived by now.
    while (SDL_PollEvent(&event) == 1) {
        switch (event.type) {
        case SDL_QUIT:
            m_runtime.application().quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            OnWindowEvent(event);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            break;
        default:
            if (!m_options.ignoreUserInput) {
                // Only the user's F1 toggles, not one from m_hands while user input is ignored.
                // The event still goes on below, so the game sees the key as well.
                if (event.type == SDL_KEYDOWN && SdlInputMapper::KeyName(event.key.keysym.sym) == Keys::F1 &&
                    event.key.repeat == 0) {
                    m_developer.Toggle();
                }
            }
            if (!m_options.ignoreUserInput || (m_hands != nullptr && m_hands->Made(event))) {
                // The controllers are asked first; what they take does not reach the mapper.
                if (!m_gamepads.Apply(event, input)) {
                    m_input.Apply(event, input);
                }
            }
            break;
        }
    }
    // Written after the loop because the mapper sums movement over the events: moves of 3 and 4
    // pixels to the right become one line of about 0.7. The axes are looked up with find, so
    // recording adds no entries to the input.
    if (m_record) {
        const auto axis = [&input](const char* name) {
            const auto it = input.axes.find(name);
            return it == input.axes.end() ? 0.0f : it->second;
        };
        const float dx = axis("Mouse X"), dy = axis("Mouse Y"), scroll = axis("Mouse ScrollWheel");
        if (dx != 0.0f || dy != 0.0f || scroll != 0.0f) {
            m_record("pointer " + SdlInputMapper::Exact(dx) + " " + SdlInputMapper::Exact(dy) + " " +
                     SdlInputMapper::Exact(scroll));
        }
    }
}

// Ends the frame's drawing. With keepForCapture the swap waits for the next BeginFrame.
void SdlWindowHost::Present(bool keepForCapture) {
    if (!ok()) {
        return;
    }
    m_developer.NoteFrame(m_runtime.time().realFrameStep);
    // The overlay and the developer drawing go into ImGui's lists, so they must come before
    // Render, and only while an ImGui frame is open.
    if (m_imgui->inFrame()) {
        m_overlay->Emit(*ImGui::GetBackgroundDrawList());
        m_developer.Draw(m_runtime, m_imgui->developerFont());
    }
    m_imgui->Render();
    // ImGui's claim on the pointer counts only while the developer display is open; otherwise the
    // game's UI keeps it.
    m_uiPointer->SetPointerBlocked(m_developer.open() && m_imgui->wantsPointer());
    // After a swap the back buffer's content is undefined, so a picture that SaveScreenshot is to
    // read must not be swapped yet.
    if (keepForCapture) {
        m_swapPending = true;
        return;
    }
    SDL_GL_SwapWindow(m_window);
    m_swapPending = false;
}

void SdlWindowHost::BeginFrame() {
    // The held picture still reaches the screen, just before the next frame draws over its buffer.
    if (m_swapPending) {
        SDL_GL_SwapWindow(m_window);
        m_swapPending = false;
    }
    PollEvents();
}

void SdlWindowHost::RunFrame(float realFrameStep) {
    BeginFrame();
    m_runtime.RunFrame(realFrameStep);
    Present(false);
}

void SdlWindowHost::RunUntilQuit(const std::function<bool()>& stopRequested) {
    using Clock = std::chrono::steady_clock;
    if (!ok()) {
        return;
    }
    // Stays 0 when the display's rate is unknown, and the pacing below then sleeps for the target
    // itself.
    int refreshRate = 0;
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(m_window, &mode) == 0) {
        refreshRate = mode.refresh_rate;
    }
    auto last = Clock::now();
    auto next = last;
    bool first = true;
    auto stop = [&] {
        // An outside request becomes quitRequested, so both ways of stopping leave the same flag
        // set for the rest of the program.
        if (stopRequested && stopRequested()) {
            m_runtime.application().quitRequested = true;
        }
        return m_runtime.application().quitRequested;
    };
    while (!stop()) {
        if (m_minimised) {
            // No frames run while minimised. The wait keeps the loop from spinning and, given
            // null, leaves the event in the queue for PollEvents; a stop request is seen after
            // about 100 ms at most.
            SDL_WaitEventTimeout(nullptr, 100);
            PollEvents();
            // Without this, the whole time spent minimised would count as the first step after the
            // window returns.
            last = Clock::now();
            next = last;
            continue;
        }
        const int target = m_fixedStep > 0.0f ? 0 : m_runtime.time().frameRateTarget;
        const auto now = Clock::now();
        float delta = std::chrono::duration<float>(now - last).count();
        // The first frame has no frame before it to measure from, so it takes the target's step
        // (30 gives about 0.033 s) or a sixtieth of a second.
        if (first) {
            delta = target > 0 ? 1.0f / static_cast<float>(target) : 1.0f / 60.0f;
            first = false;
        }
        last = now;
        // A long stall reaches the game as one step of kMaxFrameStep at most, while a fixed step
        // is passed on unchanged.
        RunFrame(m_fixedStep > 0.0f ? m_fixedStep : std::clamp(delta, 0.0f, kMaxFrameStep));
        if (m_afterFrame) {
            m_afterFrame();
        }
        if (m_fixedStep > 0.0f) {
            // Real time follows the manual clock: a slow frame delays the next, never shortens it.
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(m_fixedStep));
            const auto after = Clock::now();
            // With a step of 20 ms, a frame that took 30 ms moves the schedule to now, and the
            // next one is due 20 ms later.
            if (next < after) {
                next = after;
            }
            std::this_thread::sleep_until(next);
            continue;
        }

        // Vsync already paces to the display; sleep only when the target is slower than that (or when
        // there is no vsync), so the two never fight over the same frame.
        if (target > 0 && (!m_vsync || refreshRate <= 0 || target < refreshRate - 1)) {
            const auto period = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(1.0 / static_cast<double>(target)));
            next += period;
            const auto after = Clock::now();
            // Up to one period of delay is made up by shorter waits: at 30 frames a second, 20 ms
            // late keeps the schedule and 40 ms late starts it anew.
            if (next < after - period) {
                next = after; // fell behind: do not rush to catch up
            }
            std::this_thread::sleep_until(next);
        } else {
            // Kept at the present, so that a target set later starts its schedule from here and
            // not from long ago.
            next = Clock::now();
        }
    }
}

// Reads the back buffer, so it belongs between Present(true) and the next BeginFrame, which swaps
// the picture away.
bool SdlWindowHost::SaveScreenshot(const std::filesystem::path& file) {
    if (!ok()) {
        Log::Error("window: no window to take a screenshot of");
        return false;
    }
    const int width = m_pixelWidth;
    const int height = m_pixelHeight;
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> pixels(rowBytes * static_cast<std::size_t>(height));
    glReadBuffer(GL_BACK);
    // Rows are packed without padding, which is what rowBytes counts on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom up, PNG rows top down; the picture is opaque whatever alpha the frame left.
    std::vector<unsigned char> image(pixels.size());
    // With a height of 3, row 0 of the picture is taken from row 2 of the buffer.
    for (int y = 0; y < height; ++y) {
        const auto from =
            pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(height - 1 - y));
        std::copy(from, from + static_cast<std::ptrdiff_t>(rowBytes),
                  image.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(y)));
    }
    // Alpha is the fourth byte of each pixel: 3, 7, 11 and so on.
    for (std::size_t i = 3; i < image.size(); i += 4) {
        image[i] = 255;
    }
    // stb reports failure by returning 0, as when the file cannot be opened.
    if (stbi_write_png(file.string().c_str(), width, height, 4, image.data(), static_cast<int>(rowBytes)) ==
        0) {
        Log::Error("window: cannot write the screenshot \"" + file.string() + "\"");
        return false;
    }
    return true;
}
