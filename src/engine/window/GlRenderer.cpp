#include "engine/window/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"

namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// Lit from both sides (a plane or a wall seen from behind is not black), one directional light plus
// ambient, linear fog towards the sky colour.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColour;
uniform vec3 uLightDirection;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
out vec4 oColour;
void main() {
    vec3 toEye = uEye - vWorld;
    vec3 n = normalize(vNormal);
    if (dot(n, toEye) < 0.0) n = -n;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 lit = uColour.rgb * (uAmbient + uLightColour * diffuse);
    float fog = clamp((length(toEye) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    oColour = vec4(mix(lit, uFogColour, fog), uColour.a);
}
)";

GLuint Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof(info), nullptr, info);
        Log::Error(std::string("renderer: shader does not compile: ") + info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool IsFinite(const Mat4& m) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (!std::isfinite(m[c][r])) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

GlRenderer::~GlRenderer() {
    for (auto& [shape, mesh] : m_meshes) {
        glDeleteVertexArrays(1, &mesh.vertexArray);
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
    }
    if (m_program != 0) {
        glDeleteProgram(m_program);
    }
}

bool GlRenderer::Initialise() {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vertex == 0 || fragment == 0) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vertex);
    glAttachShader(m_program, fragment);
    glLinkProgram(m_program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[1024] = {};
        glGetProgramInfoLog(m_program, sizeof(info), nullptr, info);
        Log::Error(std::string("renderer: shaders do not link: ") + info);
        glDeleteProgram(m_program);
        m_program = 0;
        return false;
    }
    return true;
}

void GlRenderer::SetViewport(int width, int height) {
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
}

void GlRenderer::Submit(PrimitiveShape shape, const Mat4& model, const Vec4& colour) {
    if (!IsFinite(model) || std::abs(glm::determinant(Mat4(model))) < 1e-12f) {
        return;
    }
    m_items.push_back({shape, model, glm::clamp(colour, Vec4(0.0f), Vec4(1.0f))});
}

const GlRenderer::GpuMesh& GlRenderer::MeshFor(PrimitiveShape shape) {
    auto it = m_meshes.find(shape);
    if (it != m_meshes.end()) {
        return it->second;
    }
    const MeshData data = PrimitiveMeshes::Make(shape);
    GpuMesh mesh;
    glGenVertexArrays(1, &mesh.vertexArray);
    glBindVertexArray(mesh.vertexArray);
    glGenBuffers(1, &mesh.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &mesh.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    glBindVertexArray(0);
    mesh.indexCount = static_cast<int>(data.indices.size());
    return m_meshes.emplace(shape, mesh).first->second;
}

void GlRenderer::EndFrame(float /*deltaTime*/) {
    for (const SceneDrawer& drawer : m_drawers) {
        drawer(*this);
    }
    m_drawnLastFrame = 0;
    glViewport(0, 0, m_width, m_height);
    const Camera* camera = Camera::Drawing();
    const Vec4 sky =
        camera ? glm::clamp(camera->backgroundColor, Vec4(0.0f), Vec4(1.0f)) : Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    glDepthMask(GL_TRUE);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera || m_program == 0) {
        m_items.clear();
        return;
    }

    const float aspect = static_cast<float>(m_width) / static_cast<float>(m_height);
    const Mat4 viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    const Vec3 eye = camera->transform().position();

    std::vector<const Item*> solid;
    std::vector<const Item*> seeThrough;
    for (const Item& item : m_items) {
        (item.colour.a < 1.0f ? seeThrough : solid).push_back(&item);
    }
    std::sort(seeThrough.begin(), seeThrough.end(), [&eye](const Item* a, const Item* b) {
        return glm::distance(Vec3(a->model[3]), eye) > glm::distance(Vec3(b->model[3]), eye);
    });

    glUseProgram(m_program);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    DrawItems(solid, viewProjection, eye, Vec3(sky));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawItems(seeThrough, viewProjection, eye, Vec3(sky));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
    m_items.clear();
}

void GlRenderer::DrawItems(const std::vector<const Item*>& items, const Mat4& viewProjection, const Vec3& eye,
                           const Vec3& fogColour) {
    if (items.empty()) {
        return;
    }
    const GLint model = glGetUniformLocation(m_program, "uModel");
    const GLint normalMatrix = glGetUniformLocation(m_program, "uNormalMatrix");
    const GLint colour = glGetUniformLocation(m_program, "uColour");
    glUniformMatrix4fv(glGetUniformLocation(m_program, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(glGetUniformLocation(m_program, "uLightDirection"), 1,
                 glm::value_ptr(m_lighting.lightDirection));
    glUniform3fv(glGetUniformLocation(m_program, "uLightColour"), 1, glm::value_ptr(m_lighting.lightColour));
    glUniform3fv(glGetUniformLocation(m_program, "uAmbient"), 1, glm::value_ptr(m_lighting.ambient));
    glUniform3fv(glGetUniformLocation(m_program, "uEye"), 1, glm::value_ptr(eye));
    glUniform3fv(glGetUniformLocation(m_program, "uFogColour"), 1, glm::value_ptr(fogColour));
    glUniform2f(glGetUniformLocation(m_program, "uFogRange"), m_lighting.fogStart, m_lighting.fogEnd);
    for (const Item* item : items) {
        const GpuMesh& mesh = MeshFor(item->shape);
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(item->model)));
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(item->model));
        glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, glm::value_ptr(normals));
        glUniform4fv(colour, 1, glm::value_ptr(item->colour));
        glBindVertexArray(mesh.vertexArray);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        ++m_drawnLastFrame;
    }
}
