#include "engine/window/GlSky.h"

#include <cmath>

#include "engine/window/GlApi.h"
#include <glm/gtc/type_ptr.hpp>

#include "engine/window/GlProgram.h"
#include "engine/window/GlRendererParts.h"

namespace {

constexpr const char* kSkyVertexShader = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec2 uCorners[8];
out vec3 vFar;
void main() {
    vec2 corner = uCorners[gl_VertexID];
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vFar = far.xyz / far.w;
    gl_Position = vec4(corner, 1.0, 1.0); // on the far plane: only where no surface was drawn
}
)";

constexpr const char* kSkyFragmentShader = R"(#version 330 core
in vec3 vFar;
uniform vec3 uEye;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 oColour;
void main() {
    vec3 ray = normalize(vFar - uEye);
    float up = smoothstep(0.0, 0.55, ray.y);
    oColour = vec4(mix(uHorizon, uZenith, up), 1.0);
}
)";

} // namespace

GlSky::Region GlSky::Rising(const Mat4& viewProjection, const Vec3& eye, int width, int height,
                            float marginPixels) {
    Region region;
    const Mat4 inverse = glm::inverse(viewProjection);
    if (!glr::IsFinite(inverse) || width <= 0 || height <= 0) {
        return region;
    }
    // A screen point's far-plane point is inverse * (x, y, 1, 1); its height above the eye, times its w,
    // is linear across the screen: rise(x, y) = a x + b y + c. Where w is positive the sign of that is
    // the sign of the ray's rise.
    const Vec4 along = glm::transpose(inverse)[1] - eye.y * glm::transpose(inverse)[3];
    const float a = along.x, b = along.y, c = along.z + along.w;
    // In pixels from the horizon's line: the margin is a distance on the screen.
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float perPixel = std::sqrt(a * a * 4.0f / (w * w) + b * b * 4.0f / (h * h));
    const auto rise = [&](const Vec2& p) { return a * p.x + b * p.y + c + marginPixels * perPixel; };
    if (!std::isfinite(perPixel) || perPixel <= 0.0f) {
        // No horizon line across the screen (looking straight up or down): all sky or none.
        if (rise(Vec2(0.0f)) > 0.0f) {
            region.corners = {Vec2(-1.0f, -1.0f), Vec2(1.0f, -1.0f), Vec2(1.0f, 1.0f), Vec2(-1.0f, 1.0f)};
            region.count = 4;
        }
        return region;
    }
    // The screen's square cut by the half-plane rise >= 0, corner by corner round it.
    const Vec2 square[4] = {Vec2(-1.0f, -1.0f), Vec2(1.0f, -1.0f), Vec2(1.0f, 1.0f), Vec2(-1.0f, 1.0f)};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = square[i], q = square[(i + 1) % 4];
        const float rp = rise(p), rq = rise(q);
        if (rp >= 0.0f) {
            region.corners[static_cast<std::size_t>(region.count++)] = p;
        }
        if ((rp >= 0.0f) != (rq >= 0.0f)) {
            region.corners[static_cast<std::size_t>(region.count++)] = p + (q - p) * (rp / (rp - rq));
        }
    }
    if (region.count < 3) {
        region.count = 0;
    }
    return region;
}

GlSky::~GlSky() {
    if (m_program != 0) {
        glDeleteProgram(m_program);
    }
    glDeleteVertexArrays(1, &m_vertexArray);
}

bool GlSky::Initialise() {
    m_program = GlProgram::Build(kSkyVertexShader, kSkyFragmentShader, "sky");
    glGenVertexArrays(1, &m_vertexArray);
    return m_program != 0;
}

void GlSky::Draw(const Mat4& viewProjection, const Vec3& eye, const Vec3& horizon, const Vec3& zenith,
                 int width, int height) {
    if (m_program == 0) {
        return;
    }
    const Mat4 inverse = glm::inverse(viewProjection);
    if (!glr::IsFinite(inverse)) {
        return;
    }
    // Two pixels more than the rising part: there the colour is the horizon's, as cleared, either way.
    const Region region = Rising(viewProjection, eye, width, height, 2.0f);
    if (region.count == 0) {
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgram(m_program);
    glUniformMatrix4fv(glGetUniformLocation(m_program, "uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(inverse));
    glUniform3fv(glGetUniformLocation(m_program, "uEye"), 1, glm::value_ptr(eye));
    glUniform3fv(glGetUniformLocation(m_program, "uHorizon"), 1, glm::value_ptr(horizon));
    glUniform3fv(glGetUniformLocation(m_program, "uZenith"), 1, glm::value_ptr(zenith));
    glUniform2fv(glGetUniformLocation(m_program, "uCorners"), region.count,
                 glm::value_ptr(region.corners[0]));
    glBindVertexArray(m_vertexArray);
    glDrawArrays(GL_TRIANGLE_FAN, 0, region.count);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}
