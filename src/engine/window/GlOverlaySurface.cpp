/*
 * Uploads each overlay picture into a pooled texture when it is drawn and queues its rectangle,
 * tint and layer until Emit hands the queue to an ImGui draw list. The pool only grows, up to the
 * busiest frame's count, and m_used says how many of its textures this frame has taken. BeginFrame
 * and Emit both empty the queue and set m_used back, but keep the textures.
 */
#include "engine/window/GlOverlaySurface.h"
#include "engine/window/ImGuiLayer.h"

#include <cmath>
#include <cstdint>

#include "engine/window/GlApi.h"
#include <imgui.h>

#include "platform/Picture.h"

void GlOverlaySurface::DrawPicture(const Picture& picture, const OverlayRect& rect, const Vec4& tint,
                                   OverlayLayer layer) {
    // Recorded before the checks, so a drawing that is refused below still shows in the record.
    RecordingOverlaySurface::DrawPicture(picture, rect, tint, layer);
    if (m_released || picture.empty() || !picture.valid() ||
        !(std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
          std::isfinite(rect.height))) {
        return;
    }
    // Every pooled texture is taken: with two in the pool, the frame's third drawing makes a
    // third.
    if (m_used == m_textures.size()) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        m_textures.push_back(id);
    }
    const GLuint texture = m_textures[m_used++];
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are read as tightly packed, whatever alignment was set in the context before.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    m_queue.push_back({texture, rect, tint, layer});
}

void GlOverlaySurface::BeginFrame(double realTime) {
    RecordingOverlaySurface::BeginFrame(realTime);
    m_queue.clear();
    m_used = 0;
}

void GlOverlaySurface::Emit(ImDrawList& list) {
    // One pass over the queue per layer keeps the call order within each layer.
    for (const OverlayLayer layer : {OverlayLayer::Game, OverlayLayer::System}) {
        for (const Queued& q : m_queue) {
            if (q.layer != layer) {
                continue;
            }
            const ImVec4 tint(q.tint.r, q.tint.g, q.tint.b, q.tint.a);
            list.AddImage(ImGuiLayer::TextureHandle(q.texture), ImVec2(q.rect.x, q.rect.y),
                          ImVec2(q.rect.x + q.rect.width, q.rect.y + q.rect.height), ImVec2(0.0f, 0.0f),
                          ImVec2(1.0f, 1.0f), ImGui::ColorConvertFloat4ToU32(tint));
        }
    }
    // The list holds only texture handles, so it must be rendered before the next DrawPicture,
    // which uploads into the first texture again.
    m_queue.clear();
    m_used = 0;
}

void GlOverlaySurface::ReleaseGl() {
    if (!m_textures.empty()) {
        glDeleteTextures(static_cast<GLsizei>(m_textures.size()), m_textures.data());
    }
    m_textures.clear();
    m_queue.clear();
    m_used = 0;
    // From here on DrawPicture stops before its first GL call.
    m_released = true;
}
