#pragma once

#include <filesystem>

#include "platform/Input.h"

struct ImDrawData;
struct ImFont;
struct ImGuiContext;

// Dear ImGui for the window: its context, the UI font in its atlas, and the GL code that draws its draw
// lists (Debian ships ImGui's core without renderer backends). One ImGui frame spans a game frame's
// end: BeginFrame after the world is drawn (the UI is painted into the background list and overlay
// components add their windows in OnOverlay), Render just before the buffer swap.
//
// Needs its GL context current on the main thread for its whole life; one layer at a time.
class ImGuiLayer {
public:
    // The UI font; if it cannot be read, ImGui's built-in font is used, with a log line.
    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Glyphs are rasterised at this size and scaled for others: big enough that titles stay sharp.
    static constexpr float kFontPixels = 48.0f;
    // The developer overlay's font, from the same file at a reading size of its own (rasterised at it,
    // so small text stays crisp); ImGui's built-in font when the file cannot be read.
    static constexpr float kDeveloperFontPixels = 15.0f;

    ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;
    ~ImGuiLayer();

    // Compiles the shaders and uploads the font atlas. False, with a log line, on failure; the layer
    // then draws nothing.
    bool Initialise(const std::filesystem::path& fontPath = kFontPath);
    bool ok() const { return m_program != 0; }

    // Starts an ImGui frame for a framebuffer of `width` x `height` pixels, with the frame's pointer
    // (pixels from the bottom left, as the game sees it) for the overlay's windows. Idempotent within a
    // frame.
    void BeginFrame(int width, int height, float frameStep, const InputState& input);
    // Whether an overlay window is under the pointer (or holds it) since the last frame: taps there are
    // the overlay's, not the game's.
    bool wantsPointer() const;
    // Ends the frame (if one was begun) and draws it over whatever the framebuffer holds.
    void Render();
    bool inFrame() const { return m_inFrame; }

    // A GL texture as ImGui's texture id, and back.
    static void* TextureHandle(unsigned glTexture);
    static unsigned GlTexture(const void* handle);

    ImFont* font() const { return m_font; }
    ImFont* developerFont() const { return m_developerFont; }
    // Whether the font came from kFontPath (or the path given), not ImGui's fallback.
    bool hasUiFont() const { return m_hasUiFont; }

private:
    void Draw(const ImDrawData& data);

    ImGuiContext* m_context = nullptr;
    ImFont* m_font = nullptr;
    ImFont* m_developerFont = nullptr;
    bool m_hasUiFont = false;
    bool m_inFrame = false;
    unsigned m_program = 0;
    unsigned m_fontTexture = 0;
    unsigned m_vertexArray = 0;
    unsigned m_vertexBuffer = 0;
    unsigned m_indexBuffer = 0;
    int m_width = 1;
    int m_height = 1;
};
