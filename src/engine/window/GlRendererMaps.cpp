/*
 * Renders each shown map view that follows something into a texture cached for that view, reusing
 * the scene items already collected. Every view replaces the tail of m_items with its own route
 * and markers, then sorts and draws the whole list from above. MapTexture hands out the result by
 * frame stamp, so DrawMaps has to run before it in a frame.
 */
#include "engine/window/GlRenderer.h"

// The map views: the same scene from straight above into a texture of each map's own.

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/window/GlRendererParts.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MapView.h"

using glr::Clamp01;
using glr::IsFinite;
using glr::Offset;
using glr::WorldBox;

// Gives 0 unless DrawMaps drew this map in the current frame, so a map that was skipped does not
// show an old picture.
unsigned GlRenderer::MapTexture(const MapView& map) const {
    const auto it = m_caches->maps.find(&map);
    return it != m_caches->maps.end() && it->second.seen == m_caches->frame ? it->second.colour : 0u;
}

// The first sceneItems entries of m_items are shared by all maps. With a map to draw, those after
// them are erased and the sorted lists overwritten, so whatever needs them must be drawn earlier.
void GlRenderer::DrawMaps(Runtime& runtime, std::size_t sceneItems) {
    runtime.FindComponents(m_maps);
    m_maps.erase(std::remove_if(m_maps.begin(), m_maps.end(),
                                [](const MapView* view) { return !view->Shown() || !view->follow; }),
                 m_maps.end());
    if (m_maps.empty()) {
        return;
    }
    const Lighting lighting = m_lighting;
    m_lighting.fogStart = 1e6f; // no fog from above
    m_lighting.fogEnd = 2e6f;
    for (const MapView* view : m_maps) {
        Caches::Map& map = m_caches->maps[view];
        map.seen = m_caches->frame;
        const int size = std::clamp(view->resolution, 32, 1024);
        // The attachments have a fixed size, so a new resolution needs new ones; the old are
        // released first, or their names would be lost.
        if (map.framebuffer == 0 || map.size != size) {
            map.Release();
            map.size = size;
            glGenTextures(1, &map.colour);
            glBindTexture(GL_TEXTURE_2D, map.colour);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            // Only level 0 exists, and GL's default minifying filter expects mipmaps, without
            // which the texture would be incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glGenRenderbuffers(1, &map.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, map.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
            glGenFramebuffers(1, &map.framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, map.colour, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, map.depth);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
        glViewport(0, 0, size, size);
        const Vec4 ground = Clamp01(view->backgroundColor);
        // glClear obeys the depth mask: with writing off, the old depths would stay.
        glDepthMask(GL_TRUE);
        glClearColor(ground.r, ground.g, ground.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        const Transform& followed = view->follow->transform();
        const Vec3 centre = followed.position();
        // The heading becomes the picture's up direction. Kept level, it is at right angles to the
        // downward view; +z replaces one too steep to use.
        Vec3 heading = view->turnWithFollow ? followed.forward() : Vec3(0.0f, 0.0f, 1.0f);
        heading.y = 0.0f;
        heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : Vec3(0.0f, 0.0f, 1.0f);
        const float height = 400.0f;
        const Vec3 eye = centre + Vec3(0.0f, height, 0.0f);
        // A span of 200 shows 100 units each way; one of 1 or less, or a non-finite one, shows 60.
        const float half = std::isfinite(view->span) && view->span > 1.0f ? view->span * 0.5f : 60.0f;
        // With the eye 400 above the centre and depths from 1 to 800, heights from 399 above the
        // centre to 400 below it are in view.
        const Mat4 viewProjection = glm::orthoLH_NO(-half, half, -half, half, 1.0f, height * 2.0f) *
                                    glm::lookAtLH(eye, centre, heading);

        // The map shows the world's meshes as they are; lines turned to the main camera are drawn anew.
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(sceneItems), m_items.end());
        if (const LineDrawer* route = view->route.get(); route != nullptr && route->pointCount() >= 2) {
            std::vector<Vec3>& points = m_points;
            points.assign(route->positions().begin(), route->positions().end());
            if (!route->worldSpace) {
                for (Vec3& p : points) {
                    p = route->transform().ToWorldPoint(p);
                }
            }
            if (const GpuMesh* mesh = Ribbon(points, view->routeWidth, true, 0.5f, eye)) {
                m_items.push_back({mesh, Mat4(1.0f), Clamp01(view->routeColor), 0, Vec2(0.0f), Vec2(1.0f),
                                   true, points.front()});
            }
        }
        const GpuMesh* cube = Primitive(static_cast<int>(PrimitiveShape::Box));
        const float marker = half * 0.08f;
        Vec3 goal;
        if (view->GoalPosition(goal) && math::IsFinite(goal)) {
            // Markers are depth-tested like everything else, hence the lift. The followed object's
            // bar is raised by 25, so at equal heights it covers the goal.
            const Mat4 model = glm::scale(glm::translate(Mat4(1.0f), goal + Vec3(0.0f, 20.0f, 0.0f)),
                                          Vec3(marker, 1.0f, marker));
            m_items.push_back({cube, model, Clamp01(view->goalColor), 0, Vec2(0.0f), Vec2(1.0f), true, goal});
        }
        // The followed object: a bar along its heading, longer than wide.
        const Mat4 self = glm::scale(glm::translate(Mat4(1.0f), centre + Vec3(0.0f, 25.0f, 0.0f)) *
                                         glm::mat4_cast(followed.rotation()),
                                     Vec3(marker * 0.6f, 1.0f, marker * 1.2f));
        m_items.push_back({cube, self, Clamp01(view->followColor), 0, Vec2(0.0f), Vec2(1.0f), true, centre});

        // The items pushed above have no bounds yet, and SortForView culls by them.
        for (std::size_t i = sceneItems; i < m_items.size(); ++i) {
            m_items[i].bounds = WorldBox(m_items[i].mesh->local, m_items[i].model);
        }
        // Must follow the last push, as the sorted lists point into m_items and growth could move
        // it. Passing false keeps this map's hidden items out of the culled count.
        SortForView(viewProjection, eye, false);
        glUseProgram(m_program);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        DrawItems(m_solid, viewProjection, eye, Vec3(ground), false);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawItems(m_seeThrough, viewProjection, eye, Vec3(ground), true);
        // The next map's glClear depends on both masks, so they are opened again after the passes.
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glBindVertexArray(0);
        glUseProgram(0);
    }
    m_lighting = lighting;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_width, m_height);
}
