#include "engine/window/GlRenderer.h"

// Handing the sorted items to GL: instanced batches, merged cells, one program per kind of surface.

#include <glm/gtc/type_ptr.hpp>

#include "engine/window/GlRendererParts.h"

using glr::Clamp01;
using glr::IsFinite;
using glr::Offset;
using glr::WorldBox;

void GlRenderer::DrawItems(const std::vector<const Item*>& items, const Mat4& viewProjection, const Vec3& eye,
                           const Vec3& fogColour, bool seeThrough) {
    if (items.empty()) {
        return;
    }
    // Each kind of surface has a program of its own; the frame's values go into each as it is first used.
    unsigned ready = 0;
    int current = -1;
    const Uniforms* uniforms = nullptr;
    glActiveTexture(GL_TEXTURE0);

    // Solid items that share a mesh and a look are one instanced draw (a software renderer pays for
    // every draw call); see-through ones are drawn one by one, in the order given (farthest first).
    auto sameBatch = [](const Item* a, const Item* b) {
        return a->mesh == b->mesh && a->texture == b->texture && a->unlit == b->unlit &&
               a->uvOffset == b->uvOffset && a->uvScale == b->uvScale && a->worldTile == b->worldTile &&
               a->cull == b->cull && a->turned == b->turned;
    };
    // In the order given: SortForView put the batches together.
    const std::vector<const Item*>& order = items;
    struct State {
        bool valid = false;
        Vec2 uvOffset{0.0f};
        Vec2 uvScale{1.0f};
        float worldTile = 0.0f;
        GLuint texture = 0;
    } state;
    // What a merged mesh draws with in place of instance data.
    for (GLuint column = 0; column < 4; ++column) {
        Vec4 identity(0.0f);
        identity[static_cast<int>(column)] = 1.0f;
        glVertexAttrib4fv(3 + column, glm::value_ptr(identity));
    }
    for (GLuint column = 0; column < 3; ++column) {
        Vec3 identity(0.0f);
        identity[static_cast<int>(column)] = 1.0f;
        glVertexAttrib3fv(8 + column, glm::value_ptr(identity));
    }
    std::vector<Instance>& instances = m_instances;
    // Closed solids, wound outwards, seen from outside: the faces turned away are hidden behind the near
    // ones, and leaving them out saves their rasterising. (Their corners run clockwise on the screen of
    // this left-handed view; a custom mesh wound inwards, or a mirroring transform, turns that round, so
    // its faces left out are the others.) Planes, open custom meshes and see-through surfaces stay
    // two-sided.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    bool culling = false;
    bool cullingFront = false;
    glDisable(GL_CULL_FACE);
    for (std::size_t begin = 0; begin < order.size();) {
        std::size_t end = begin + 1;
        while (!seeThrough && end < order.size() && sameBatch(order[begin], order[end])) {
            ++end;
        }
        const Item& first = *order[begin];
        const int kind = (first.texture != 0 ? kTextured : 0) |
                         (first.texture != 0 && first.worldTile > 0.0f ? kWorldTile : 0) |
                         (first.unlit ? kUnlit : 0) | (m_shadowing && !first.unlit ? kShadows : 0);
        if (kind != current) {
            const Variant* built = VariantFor(kind);
            if (built == nullptr) {
                begin = end; // its program would not build (logged once): these surfaces go undrawn
                continue;
            }
            const Variant& variant = *built;
            glUseProgram(variant.program);
            uniforms = &variant.uniforms;
            if ((ready & (1u << kind)) == 0) {
                glUniformMatrix4fv(uniforms->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
                glUniform3fv(uniforms->lightDirection, 1, glm::value_ptr(m_lighting.lightDirection));
                glUniform3fv(uniforms->lightColour, 1, glm::value_ptr(m_lighting.lightColour));
                glUniform3fv(uniforms->ambient, 1, glm::value_ptr(m_lighting.ambient));
                glUniform3fv(uniforms->eye, 1, glm::value_ptr(eye));
                glUniform3fv(uniforms->fogColour, 1, glm::value_ptr(fogColour));
                glUniform2f(uniforms->fogRange, m_lighting.fogStart, m_lighting.fogEnd);
                glUniform1i(uniforms->texture, 0);
                // Its own unit even when unused: two sampler kinds on one unit would refuse every draw.
                glUniform1i(uniforms->shadowMap, 1);
                if ((kind & kShadows) != 0) {
                    glUniformMatrix4fv(uniforms->shadowMatrix, 1, GL_FALSE,
                                       glm::value_ptr(m_shadowPass->textureMatrix()));
                }
                ready |= 1u << kind;
            }
            current = kind;
            state.valid = false; // uniforms belong to their program
        }
        // Uniforms and bindings only where they change: every change costs the software renderer a new
        // look at its state before the next draw.
        if ((kind & kTextured) != 0) {
            if (!state.valid || state.uvOffset != first.uvOffset) {
                glUniform2fv(uniforms->uvOffset, 1, glm::value_ptr(first.uvOffset));
            }
            if (!state.valid || state.uvScale != first.uvScale) {
                glUniform2fv(uniforms->uvScale, 1, glm::value_ptr(first.uvScale));
            }
            if (!state.valid || state.texture != first.texture) {
                glBindTexture(GL_TEXTURE_2D, first.texture);
            }
        }
        if ((kind & kWorldTile) != 0) {
            if (!state.valid || state.worldTile != first.worldTile) {
                glUniform1f(uniforms->worldTile, first.worldTile);
            }
        }
        state = {true, first.uvOffset, first.uvScale, first.worldTile, first.texture};
        if (const bool cull = first.cull && !seeThrough; cull != culling) {
            if (cull) {
                glEnable(GL_CULL_FACE);
            } else {
                glDisable(GL_CULL_FACE);
            }
            culling = cull;
        }
        if (culling && first.turned != cullingFront) {
            glCullFace(first.turned ? GL_FRONT : GL_BACK);
            cullingFront = first.turned;
        }
        glBindVertexArray(first.mesh->vertexArray);
        if (first.merged) {
            // One mesh in world space, its colour the current one of its material: no instance data,
            // the identity matrices stay as set above.
            if (m_instanceArraysTaken) {
                for (GLuint location = 3; location <= 10; ++location) {
                    glDisableVertexAttribArray(location);
                }
            }
            glVertexAttrib4fv(7, glm::value_ptr(first.colour));
            glDrawElements(GL_TRIANGLES, first.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
            m_drawnLastFrame += first.sources;
            ++m_stats.drawCalls;
            m_stats.triangles += static_cast<std::size_t>(first.mesh->indexCount / 3);
            begin = end;
            continue;
        }
        instances.clear();
        for (std::size_t i = begin; i < end; ++i) {
            instances.push_back({order[i]->model, order[i]->colour,
                                 glm::transpose(glm::inverse(glm::mat3(order[i]->model)))});
        }
        glBindBuffer(GL_ARRAY_BUFFER, m_caches->instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                     instances.data(), GL_STREAM_DRAW);
        if (!first.mesh->instanced || m_instanceArraysTaken) {
            // The instance buffer keeps its name when refilled, so a mesh's arrays point at it for good.
            const auto stride = static_cast<GLsizei>(sizeof(Instance));
            for (GLuint column = 0; column < 4; ++column) {
                glEnableVertexAttribArray(3 + column);
                glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                                      Offset(offsetof(Instance, model) + column * sizeof(Vec4)));
                glVertexAttribDivisor(3 + column, 1);
            }
            glEnableVertexAttribArray(7);
            glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Instance, colour)));
            glVertexAttribDivisor(7, 1);
            for (GLuint column = 0; column < 3; ++column) {
                glEnableVertexAttribArray(8 + column);
                glVertexAttribPointer(8 + column, 3, GL_FLOAT, GL_FALSE, stride,
                                      Offset(offsetof(Instance, normals) + column * sizeof(Vec3)));
                glVertexAttribDivisor(8 + column, 1);
            }
            first.mesh->instanced = true;
        }
        const auto count = static_cast<GLsizei>(instances.size());
        if (seeThrough && !first.decal) {
            // Depth first, then colour where that depth is: only the nearest surface of a see-through
            // object blends, so a glass box is not twice as opaque where its back shows through.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthMask(GL_TRUE);
            glDrawElementsInstanced(GL_TRIANGLES, first.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDepthMask(GL_FALSE);
        } else if (seeThrough) {
            glDepthMask(GL_FALSE);
        }
        glDrawElementsInstanced(GL_TRIANGLES, first.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
        for (std::size_t i = begin; i < end; ++i) {
            m_drawnLastFrame += order[i]->sources;
        }
        ++m_stats.drawCalls;
        m_stats.triangles += static_cast<std::size_t>(first.mesh->indexCount / 3) * (end - begin);
        begin = end;
    }
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}
