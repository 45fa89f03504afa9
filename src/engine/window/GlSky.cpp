#include "engine/window/GlSky.h"

#include <cmath>

#include "engine/window/GlApi.h"
#include <glm/gtc/type_ptr.hpp>

#include "engine/window/GlProgram.h"
#include "engine/window/GlRendererParts.h"

namespace {

constexpr const char* kSkyVertexShader = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec3 vFar;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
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

void GlSky::Draw(const Mat4& viewProjection, const Vec3& eye, const Vec3& horizon, const Vec3& zenith) {
    if (m_program == 0) {
        return;
    }
    const Mat4 inverse = glm::inverse(viewProjection);
    if (!glr::IsFinite(inverse)) {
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
    glBindVertexArray(m_vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}
