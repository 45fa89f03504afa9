#include "engine/window/GlShadowPass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/window/GlApi.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/window/GlProgram.h"
#include "platform/Log.h"

namespace {

// Depth only: the same instance layout as the world's shader (the model matrix at locations 3 to 6), so
// the renderer's vertex arrays serve both.
constexpr const char* kDepthVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (iModel * vec4(aPosition, 1.0));
}
)";

constexpr const char* kDepthFragmentShader = R"(#version 330 core
void main() {}
)";

// Metres of the light's box before and behind the square's centre: tall buildings and the lowest ground
// of the area both fit.
constexpr float kDepthReach = 80.0f;
// Anything less tall than this throws a shadow nobody sees (kerbs, slabs, floors, roads).
constexpr float kLowestCaster = 0.3f;

const void* Offset(std::size_t bytes) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<const void*>(bytes);
}

float Reach(const Mat4& model, const Vec3& halfSize, int axis) {
    return std::abs(model[0][axis]) * halfSize.x + std::abs(model[1][axis]) * halfSize.y +
           std::abs(model[2][axis]) * halfSize.z;
}

} // namespace

GlShadowPass::~GlShadowPass() {
    if (m_program != 0) {
        glDeleteProgram(m_program);
    }
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteTextures(1, &m_depth);
    glDeleteBuffers(1, &m_instanceBuffer);
}

bool GlShadowPass::Initialise(int resolution) {
    m_resolution = std::clamp(resolution, 64, 4096);
    m_program = GlProgram::Build(kDepthVertexShader, kDepthFragmentShader, "shadow map");
    if (m_program == 0) {
        return false;
    }
    glGenTextures(1, &m_depth);
    glBindTexture(GL_TEXTURE_2D, m_depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, m_resolution, m_resolution, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear with a comparison: the sampler weighs four depth tests, which softens the edge for free.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_depth, 0);
    // No colour attachment to draw to; glDrawBuffers is the form GL ES has as well.
    const GLenum noColour = GL_NONE;
    glDrawBuffers(1, &noColour);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("shadow map: the depth target is not complete (status " + std::to_string(status) +
                     "); the world is drawn without it");
        glDeleteFramebuffers(1, &m_framebuffer);
        m_framebuffer = 0;
        return false;
    }
    glGenBuffers(1, &m_instanceBuffer);
    return true;
}

void GlShadowPass::Aim(const Vec3& eye, const Vec3& forward, const Vec3& lightDirection, float span) {
    m_half = std::isfinite(span) && span > 1.0f ? span * 0.5f : kDefaultSpan * 0.5f;
    Vec3 ahead(forward.x, 0.0f, forward.z);
    const float length = glm::length(ahead);
    ahead = length > 1e-4f && std::isfinite(length) ? ahead / length : Vec3(0.0f, 0.0f, 1.0f);
    // Most of the square in front of the camera, where the player and what the camera sees are; the
    // camera rides a few metres above the ground it looks at.
    m_centre = eye + ahead * (m_half * 0.55f) - Vec3(0.0f, 3.0f, 0.0f);
    Vec3 light = lightDirection;
    const float lightLength = glm::length(light);
    light = lightLength > 1e-4f && std::isfinite(lightLength) ? light / lightLength : Vec3(0.0f, -1.0f, 0.0f);
    m_lightDirection = light;
    const Vec3 up = std::abs(light.z) < 0.95f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(1.0f, 0.0f, 0.0f);
    const Mat4 view = glm::lookAtLH(m_centre - light * kDepthReach, m_centre, up);
    const Mat4 projection = glm::orthoLH_NO(-m_half, m_half, -m_half, m_half, 0.0f, 2.0f * kDepthReach);
    m_lightViewProjection = projection * view;
    // Whole texels only as the square follows the camera: the shadows' edges stay put instead of
    // crawling.
    const Vec4 origin = m_lightViewProjection * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const float texels = static_cast<float>(std::max(m_resolution, 1)) * 0.5f;
    const Vec2 shift = (glm::round(Vec2(origin) * texels) - Vec2(origin) * texels) / texels;
    m_lightViewProjection = glm::translate(Mat4(1.0f), Vec3(shift, 0.0f)) * m_lightViewProjection;
    const Mat4 toTexture =
        glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f, 0.5f, 0.5f));
    m_textureMatrix = toTexture * m_lightViewProjection;
}

bool GlShadowPass::Covers(const Vec3& centre, float radius, float share) const {
    const Vec4 clip = m_lightViewProjection * Vec4(centre, 1.0f);
    const float margin = std::clamp(share, 0.0f, 1.0f) + std::max(radius, 0.0f) / m_half;
    return std::isfinite(clip.x + clip.y) && std::abs(clip.x) <= margin && std::abs(clip.y) <= margin;
}

bool GlShadowPass::Casts(const Caster& caster) const {
    const Mat4& model = *caster.model;
    if (2.0f * Reach(model, caster.halfSize, 1) < kLowestCaster) {
        return false;
    }
    const float radius = std::max({Reach(model, caster.halfSize, 0), Reach(model, caster.halfSize, 1),
                                   Reach(model, caster.halfSize, 2)});
    return Covers(Vec3(model[3]), radius);
}

void GlShadowPass::Render(std::vector<Caster>& casters) {
    m_cast = 0;
    if (!ready()) {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, m_resolution, m_resolution);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Pushed back by its slope, so a lit surface is not shadowed by its own depth.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(m_program);
    glUniformMatrix4fv(glGetUniformLocation(m_program, "uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(m_lightViewProjection));
    std::sort(casters.begin(), casters.end(), [](const Caster& a, const Caster& b) {
        return a.vertexArray != b.vertexArray ? a.vertexArray < b.vertexArray : a.indexCount < b.indexCount;
    });
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    for (std::size_t begin = 0; begin < casters.size();) {
        std::size_t end = begin + 1;
        while (end < casters.size() && casters[end].vertexArray == casters[begin].vertexArray &&
               casters[end].indexCount == casters[begin].indexCount) {
            ++end;
        }
        m_models.clear();
        for (std::size_t i = begin; i < end; ++i) {
            m_models.push_back(*casters[i].model);
        }
        glBindVertexArray(casters[begin].vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_models.size() * sizeof(Mat4)),
                     m_models.data(), GL_STREAM_DRAW);
        for (GLuint column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(3 + column);
            glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(Mat4)),
                                  Offset(column * sizeof(Vec4)));
            glVertexAttribDivisor(3 + column, 1);
        }
        // The world's colour and normal columns are not read here; off, they point at no buffer that
        // could be too short for this draw.
        for (GLuint location = 7; location <= 10; ++location) {
            glDisableVertexAttribArray(location);
        }
        glDrawElementsInstanced(GL_TRIANGLES, casters[begin].indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(m_models.size()));
        m_cast += end - begin;
        begin = end;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
