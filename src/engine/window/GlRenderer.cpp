/*
 * Runs a frame of the world: it gathers the scene into m_items once, then draws that list for the
 * main view, the shadow map and the map views. For the main view the solid items come first, then
 * the sky, then the see-through items. Programs are built on first use by VariantFor, and GPU
 * copies are kept in m_caches, stamped with the frame that last used them. Whatever carries an
 * older stamp is released at the end of EndFrame.
 */
#include "engine/window/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/window/GlApi.h"

#include "engine/window/GlProgram.h"
#include "engine/window/GlRendererParts.h"
#include "engine/window/GlWorldShaders.h"
#include "platform/Picture.h"
#include "platform/Runtime.h"
#include "platform/Transform.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleEmitter.h"

using glr::Clamp01;
using glr::IsFinite;
using glr::Offset;
using glr::WorldBox;

namespace {

// The blob shadows' picture: black, opaque in the middle and fading smoothly to nothing at the rim.
std::shared_ptr<const Picture> BlobPicture() {
    constexpr int kSize = 64;
    auto picture = std::make_shared<Picture>(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Measured at pixel centres, so the picture is symmetrical: the first column lies at
            // -0.984 and the last at +0.984.
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            // The corners lie about 1.39 from the middle. Without the cap the fade below would
            // rise again there, to about 0.58, and leave dark corners.
            const float r = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
            // A smoothstep turned over: 1 in the middle, 0.5 at half the radius and 0 at the rim,
            // level at both ends so that no edge shows.
            const float a = 1.0f - r * r * (3.0f - 2.0f * r);
            picture->Pixel(x, y)[3] = static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f);
        }
    }
    return picture;
}

} // namespace

GlRenderer::GlRenderer() : m_caches(std::make_unique<Caches>()) {}

GlRenderer::~GlRenderer() {
    for (auto& [shape, mesh] : m_caches->primitives) {
        mesh.Release();
    }
    for (auto& [ratio, mesh] : m_caches->capsules) {
        mesh.Release();
    }
    for (auto& [renderer, custom] : m_caches->customs) {
        custom.mesh.Release();
    }
    for (GpuMesh& mesh : m_caches->lines) {
        mesh.Release();
    }
    for (auto& [id, cell] : m_caches->merged) {
        cell.mesh.Release();
    }
    for (auto& [view, map] : m_caches->maps) {
        map.Release();
    }
    glDeleteBuffers(1, &m_caches->instanceBuffer);
    // m_program is only another name for variant 0's program, so it goes with the variants and
    // must not be deleted as well.
    for (const Variant& variant : m_variants) {
        if (variant.program != 0) {
            glDeleteProgram(variant.program);
        }
    }
}

const GlRenderer::Variant* GlRenderer::VariantFor(int kind) {
    // The kind is a sum of surface bits: 9 is textured with shadows, while 2 (world tile without
    // texture) and 12 (unlit with shadows) are refused.
    if (kind < 0 || kind >= kVariants || ((kind & kWorldTile) != 0 && (kind & kTextured) == 0) ||
        ((kind & kShadows) != 0 && (kind & kUnlit) != 0)) {
        return nullptr; // laid by the metre is a way of texturing; unlit surfaces take no light to shadow
    }
    Variant& variant = m_variants[static_cast<std::size_t>(kind)];
    if (!variant.tried) {
        variant.tried = true;
        const std::string source = GlWorldShaders::Fragment((kind & kTextured) != 0, (kind & kWorldTile) != 0,
                                                            (kind & kUnlit) != 0, (kind & kShadows) != 0);
        variant.program = GlProgram::Build(GlWorldShaders::kVertex, source.c_str(), "renderer");
        if (variant.program != 0) {
            const auto at = [&variant](const char* name) {
                return glGetUniformLocation(variant.program, name);
            };
            // Filled by position, so the names must stand in the order of the fields of Uniforms.
            // A uniform that this variant does not use gets -1, which GL ignores when it is set.
            variant.uniforms = {
                at("uUvOffset"),       at("uUvScale"),     at("uWorldTile"), at("uViewProjection"),
                at("uLightDirection"), at("uLightColour"), at("uAmbient"),   at("uEye"),
                at("uFogColour"),      at("uFogRange"),    at("uTexture"),   at("uShadowMap"),
                at("uShadowMatrix")};
        }
    }
    return variant.program != 0 ? &variant : nullptr;
}

bool GlRenderer::Initialise() {
    // The plain one now, to know that this context runs the world's programs at all; the others as
    // their surfaces are first drawn.
    if (VariantFor(0) == nullptr) {
        // m_program stays 0, and EndFrame then stops after clearing.
        return false;
    }
    m_program = m_variants[0].program;
    glGenBuffers(1, &m_caches->instanceBuffer);
    // Without its sky the world still draws, over the plain background colour.
    m_sky.Initialise();
    m_blobPicture = BlobPicture();
    return true;
}

void GlRenderer::SetViewport(int width, int height) {
    // At least 1 each way, because EndFrame divides by the height for the aspect ratio, and a
    // minimised window can report 0.
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
}

void GlRenderer::EndFrame(float /*frameStep*/) {
    ++m_caches->frame;
    m_caches->linesUsed = 0;
    m_drawnLastFrame = 0;
    m_stats = {};
    m_items.clear();
    glViewport(0, 0, m_width, m_height);
    const Camera* camera = Camera::Drawing();
    const Vec4 sky = camera ? Clamp01(camera->backgroundColor) : Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    // glClear obeys the depth mask, so with writing left off the old depth would survive the
    // clear.
    glDepthMask(GL_TRUE);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Runtime* runtime = Runtime::Current();
    if (!camera || m_program == 0 || !runtime) {
        return;
    }
    m_shadowing = AimShadows(*camera);

    // Everything the scene would draw, whatever the view: the map's pass from above shares it.
    m_static.Begin();
    runtime->FindComponents(m_meshDrawers);
    for (const MeshDrawer* renderer : m_meshDrawers) {
        if (renderer->enabled()) {
            CollectMesh(*renderer);
        }
    }
    CollectMerged();
    // Meshes and merged cells fill the front of m_items, and this count marks where they end.
    // Lines, sparks and blobs must be collected after it, or RenderShadows would take them for
    // casters.
    const std::size_t meshItems = m_items.size();
    runtime->FindComponents(m_lineDrawers);
    for (const LineDrawer* renderer : m_lineDrawers) {
        if (renderer->enabled()) {
            CollectLine(*renderer, *camera);
        }
    }
    runtime->FindComponents(m_emitters);
    for (const ParticleEmitter* emitter : m_emitters) {
        if (emitter->enabled()) {
            CollectParticles(*emitter);
        }
    }
    runtime->FindComponents(m_shadows);
    for (const BlobShadow* shadow : m_shadows) {
        if (shadow->enabled()) {
            CollectBlob(*shadow);
        }
    }
    // Fills in the box of each item whose collector left it empty, since the sorting below tests
    // boxes against the view. The sorted lists hold pointers into m_items, so it must not grow
    // while they are in use.
    for (Item& item : m_items) {
        if (item.bounds.empty) {
            item.bounds = WorldBox(item.mesh->local, item.model);
        }
    }

    const float aspect = static_cast<float>(m_width) / static_cast<float>(m_height);
    const Mat4 viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    const Vec3 eye = camera->transform().position();
    SortForView(viewProjection, eye, true);

    // Comes before the state set below, as the pass draws with settings of its own.
    RenderShadows(meshItems);

    glUseProgram(m_program);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // The camera's fog replaces the lighting's for this view only, and the copy is put back before
    // the maps are drawn. A fogRange of (10, 80) takes effect; (0, 0) fails the test and leaves
    // the lighting's own distances.
    const Lighting lighting = m_lighting;
    if (camera->fogRange.y > camera->fogRange.x && camera->fogRange.x >= 0.0f) {
        m_lighting.fogStart = camera->fogRange.x;
        m_lighting.fogEnd = camera->fogRange.y;
    }
    DrawItems(m_solid, viewProjection, eye, Vec3(sky), false);
    // After the solid surfaces, so the software renderer shades only the sky that shows; before the
    // see-through ones, which blend over it.
    m_sky.Draw(viewProjection, eye, Vec3(sky),
               Vec3(sky) * glm::clamp(m_lighting.zenithShade, Vec3(0.0f), Vec3(1.0f)), m_width, m_height);
    // The sky was drawn with its own program, so the world's is bound again.
    glUseProgram(m_program);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawItems(m_seeThrough, viewProjection, eye, Vec3(sky), true);
    m_lighting = lighting;
    m_shadowing = false; // the maps are seen from above, without it
    m_instanceArraysTaken = false;
    // Leaves both masks open, depth test and blending off and nothing bound, so that later drawing
    // in this context does not inherit the world's settings.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
    m_stats.mergedCells = m_static.cells().size();
    m_stats.mergedDrawers = m_static.mergedDrawers();
    m_stats.merges = m_static.mergesLastFrame();

    DrawMaps(*runtime, meshItems);

    // Forget the GPU copies of renderers and pictures that were not drawn this frame: their sources
    // may be gone, and a new one at the same address must not find a stale copy.
    for (auto it = m_caches->customs.begin(); it != m_caches->customs.end();) {
        if (it->second.seen != m_caches->frame) {
            it->second.mesh.Release();
            it = m_caches->customs.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_caches->merged.begin(); it != m_caches->merged.end();) {
        if (it->second.seen != m_caches->frame) {
            it->second.mesh.Release();
            it = m_caches->merged.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_caches->maps.begin(); it != m_caches->maps.end();) {
        if (it->second.seen != m_caches->frame) {
            it->second.Release();
            it = m_caches->maps.erase(it);
        } else {
            ++it;
        }
    }
    m_textures.Sweep();
}

bool GlRenderer::AimShadows(const Camera& camera) {
    if (!m_lighting.shadowMap || m_shadowsFailed) {
        return false;
    }
    // Clamped before the comparison: a setting of 8192 counts as 4096. The raw number would never
    // match a pass made at 4096, and a new one would be made every frame.
    const int resolution = std::clamp(m_lighting.shadowResolution, 64, 4096);
    if (!m_shadowPass || m_shadowPass->resolution() != resolution) {
        m_shadowPass = std::make_unique<GlShadowPass>();
        if (!m_shadowPass->Initialise(resolution)) {
            m_shadowPass.reset();
            // Tested at the top of this method, so changing the resolution later does not bring
            // another attempt.
            m_shadowsFailed = true;
            return false;
        }
    }
    const Transform& eye = camera.transform();
    // Aimed anew each frame, since the covered square follows the camera.
    m_shadowPass->Aim(eye.position(), eye.forward(), m_lighting.lightDirection, m_lighting.shadowSpan);
    return true;
}

void GlRenderer::RenderShadows(std::size_t meshItems) {
    if (!m_shadowing) {
        return;
    }
    m_casters.clear();
    // Walks all meshes collected, not only those in view, because something outside the view can
    // still throw its shadow into it.
    for (std::size_t i = 0; i < meshItems && i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        if (item.unlit || item.colour.a < 1.0f) {
            continue; // glass and glowing markers let the sun through
        }
        // The caster points at the item's matrix, so m_items must stay untouched until Render
        // returns.
        const GlShadowPass::Caster caster{item.mesh->vertexArray, item.mesh->indexCount, &item.model,
                                          item.mesh->halfSize};
        if (m_shadowPass->Casts(caster)) {
            m_casters.push_back(caster);
        }
    }
    m_shadowPass->Render(m_casters);
    // It points the meshes' instance columns at its own buffer: the world's draws set them again.
    m_instanceArraysTaken = true;
    // The pass draws at the shadow map's resolution, so the window's viewport is set again.
    glViewport(0, 0, m_width, m_height);
    // The depth map stays bound on unit 1 for the world's shader. Unit 0 is made active again so
    // that later texture binds do not replace it.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_shadowPass->depthTexture());
    glActiveTexture(GL_TEXTURE0);
}
