/*
 * Draws ImGui's user interface over the finished game picture with one small GL program and one
 * vertex array. Initialise turns the fonts into an atlas texture, builds the program and records
 * the vertex layout; BeginFrame feeds size, time and pointer to ImGui, and Render closes the frame
 * and hands its draw lists to Draw. The m_inFrame flag pairs those two calls, so a repeated
 * BeginFrame or a stray Render does nothing. Without a program the frames still open and close,
 * but nothing reaches the screen.
 */
#include "engine/window/ImGuiLayer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

#include "engine/window/GlApi.h"
#include <imgui.h>

#include "engine/window/GlProgram.h"
#include "platform/Log.h"

namespace {

// Maps pixels from the top left to clip space, turning y over. On a 1280 x 720 screen, (320, 180)
// becomes x = 0.25 * 2 - 1 = -0.5 and y = 1 - 0.25 * 2 = 0.5.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Text and pictures share this program: glyph texels read as white with their coverage in alpha,
// so the product is the vertex colour faded by coverage.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 oColour;
void main() { oColour = vColour * texture(uTexture, vUv); }
)";

// GL takes buffer offsets as pointers: its calling convention, not a pointer we make up.
const void* Offset(std::size_t bytes) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<const void*>(bytes);
}

} // namespace

void* ImGuiLayer::TextureHandle(unsigned glTexture) {
    // ImGui carries a backend's texture as an opaque pointer-sized id.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(glTexture));
}

// Narrows the id back to the 32-bit name that TextureHandle widened, so only handles made there
// give a meaningful texture.
unsigned ImGuiLayer::GlTexture(const void* handle) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(handle));
}

// GetIO works on ImGui's current context, and CreateContext leaves the new one current only if
// there was none before, so an earlier layer must be gone by now.
ImGuiLayer::ImGuiLayer() {
    IMGUI_CHECKVERSION();
    m_context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini next to the game
    io.LogFilename = nullptr;
    io.BackendRendererName = "family-errands-gl3";
#if !defined(__EMSCRIPTEN__)
    // GL ES 3.0 has no base-vertex draws, so there ImGui keeps every list's vertices within one index range.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
#endif
}

// A frame still open is ended without being drawn. GL ignores the name 0 in these deletes, so a
// layer whose Initialise failed or never ran comes down the same way. The context goes last and
// takes the atlas with it, so font pointers handed out earlier die here.
ImGuiLayer::~ImGuiLayer() {
    if (m_inFrame) {
        ImGui::EndFrame();
    }
    glDeleteTextures(1, &m_fontTexture);
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteBuffers(1, &m_indexBuffer);
    glDeleteVertexArrays(1, &m_vertexArray);
    if (m_program != 0) {
        glDeleteProgram(m_program);
    }
    ImGui::DestroyContext(m_context);
}

bool ImGuiLayer::Initialise(const std::filesystem::path& fontPath) {
    ImGuiIO& io = ImGui::GetIO();
    // Latin with its supplement, general punctuation (dashes, quotes, ellipsis) and the euro sign.
    static const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2010, 0x205E, 0x20AC, 0x20AC, 0};
    std::error_code error;
    // The error_code overload makes an unreadable path count as missing instead of throwing.
    if (std::filesystem::exists(fontPath, error)) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 2;
        // ImGui keeps only the pointer to the glyph ranges until the atlas is built, which is why
        // kRanges is static.
        m_font = io.Fonts->AddFontFromFileTTF(fontPath.c_str(), kFontPixels, &config, kRanges);
        if (m_font) {
            m_developerFont =
                io.Fonts->AddFontFromFileTTF(fontPath.c_str(), kDeveloperFontPixels, &config, kRanges);
        }
    }
    // Has to be noted before the fallback below, after which m_font is set either way.
    m_hasUiFont = m_font != nullptr;
    if (!m_font) {
        Log::Warning("ui: no font at \"" + fontPath.string() +
                     "\" (package fonts-dejavu-core); using the built-in one");
        m_font = io.Fonts->AddFontDefault();
    }
    if (!m_developerFont) {
        m_developerFont = m_font;
    }
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    glGenTextures(1, &m_fontTexture);
    glBindTexture(GL_TEXTURE_2D, m_fontTexture);
    // The default minifying filter wants mipmaps; with level 0 alone the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Rows are packed tightly. GL's default alignment of 4 would misread one-byte texels whenever
    // the width is not a multiple of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
    // WebGL 2 has no texture swizzle: white RGBA texels with the coverage in alpha.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
#else
    // One byte a texel, read as white with that coverage: the same colours as white RGBA texels, in a
    // quarter of the memory (the software renderer keeps its textures in the process's own).
    io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
#endif
    glBindTexture(GL_TEXTURE_2D, 0);
    // Text commands carry this id, and Draw gets it back through GetTexID.
    io.Fonts->SetTexID(TextureHandle(m_fontTexture));
    // The atlas is built and on the GPU: neither its pixels nor the font file's copies are wanted again.
    io.Fonts->ClearTexData();
    io.Fonts->ClearInputData();

    m_program = GlProgram::Build(kVertexShader, kFragmentShader, "ui");
    if (m_program == 0) {
        return false;
    }

    glGenVertexArrays(1, &m_vertexArray);
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    // The vertex array records the index buffer binding, and each attribute pointer records the
    // array buffer bound at the time of the call, so all three binds must come before the layout.
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // The colour is packed into four bytes; normalising turns 255 into 1.0 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    return true;
}

bool ImGuiLayer::wantsPointer() const {
    return ImGui::GetIO().WantCaptureMouse;
}

void ImGuiLayer::BeginFrame(int width, int height, float frameStep, const InputState& input) {
    if (m_inFrame) {
        return;
    }
    // At least one pixel each way, as a minimised window may report 0 and the shader divides by
    // this size.
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(m_width), static_cast<float>(m_height));
    // ImGui asserts on a step of zero after its first frame, so a paused game passes a sixtieth of
    // a second instead.
    io.DeltaTime = frameStep > 0.0f ? frameStep : 1.0f / 60.0f;
    // The game measures y from the bottom, ImGui from the top: at height 720, a pointer at 700
    // becomes 20.
    io.MousePos = ImVec2(input.pointerPosition.x, static_cast<float>(m_height) - input.pointerPosition.y);
    for (int i = 0; i < InputState::kPointerButtons; ++i) {
        // A click that went down and up within one frame still counts as a click.
        io.MouseDown[i] = input.pointerHeld[i] || input.pointerDown[i];
    }
    auto wheel = input.axes.find("Mouse ScrollWheel");
    io.MouseWheel = wheel == input.axes.end() ? 0.0f : wheel->second * 10.0f;
    ImGui::NewFrame();
    m_inFrame = true;
}

void ImGuiLayer::Render() {
    if (!m_inFrame) {
        return;
    }
    // ImGui's frame must be ended even when there is no program to draw with, or the next NewFrame
    // would find it still open.
    m_inFrame = false;
    ImGui::Render();
    if (ok()) {
        Draw(*ImGui::GetDrawData());
    }
}

void ImGuiLayer::Draw(const ImDrawData& data) {
    glViewport(0, 0, m_width, m_height);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that the framebuffer's coverage adds up: 0.5 drawn over 1 gives
    // 0.5 + 0.5 * 1 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // ImGui relies on drawing order alone, with no depth and no fixed winding. Both tests stay off
    // on return, so a later 3D pass has to enable what it needs.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(m_program);
    glUniform2f(glGetUniformLocation(m_program, "uScreen"), static_cast<float>(m_width),
                static_cast<float>(m_height));
    glUniform1i(glGetUniformLocation(m_program, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        // Indices count from the start of their own list, so each list replaces the contents of
        // both buffers before its commands are drawn.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->VtxBuffer.Size) *
                         static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->IdxBuffer.Size) *
                         static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // User callbacks are passed over, not run.
            if (cmd.UserCallback || cmd.ElemCount == 0) {
                continue;
            }
            // ImGui's clip rectangles run from the top left; GL's scissor from the bottom left.
            const float x0 = std::max(cmd.ClipRect.x, 0.0f), y0 = std::max(cmd.ClipRect.y, 0.0f);
            const float x1 = std::min(cmd.ClipRect.z, static_cast<float>(m_width));
            const float y1 = std::min(cmd.ClipRect.w, static_cast<float>(m_height));
            // Nothing of the command is on screen; a negative width or height would also be a GL
            // error in glScissor.
            if (x1 <= x0 || y1 <= y0) {
                continue;
            }
            // With a height of 720, a clip rectangle from y = 100 to 300 gets its lower edge at
            // 720 - 300 = 420 and a height of 200.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(m_height) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, GlTexture(cmd.GetTexID()));
#if defined(__EMSCRIPTEN__)
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           Offset(cmd.IdxOffset * sizeof(ImDrawIdx)));
#else
            // IdxOffset counts indices, hence the multiplication into bytes. VtxOffset is added to
            // every index, which lets 16-bit indices reach past the first 65536 vertices of a
            // list.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                     Offset(cmd.IdxOffset * sizeof(ImDrawIdx)),
                                     static_cast<GLint>(cmd.VtxOffset));
#endif
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
}
