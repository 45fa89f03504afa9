#pragma once

#include <cstdint>
#include <vector>

#include "flow/RouteGuide.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/navigation/NavPath.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/render/LineDrawer.h"

// The route line: the navigation-mesh path from this object to `destination`, drawn by the line drawer
// on the same object in world points and refreshed every recalculationTime seconds (at most once per
// period, never every frame). Both ends are snapped to the height of the ground object below them, by
// that object's origin rather than the hit point, so a ground whose origin lies off its surface shifts the
// line by that difference. Setting `destination` shows at the next refresh. Stop empties the line and
// suspends refreshing until the next Draw. The route is a car's: the cheapest by kOffRoadCost, so it keeps
// to the roads' lanes (NavArea::kRoad); from an object off the mesh (within the path finder's reach)
// the line begins at the object and joins the route where the path finder took it up.
class NavmeshPathDraw : public RouteGuide {
public:
    // The path resource the line looks for when it has no material of its own.
    static constexpr const char* kPathMaterial = "material/path_mat";
    // What a metre off the roads' lanes (pavements, squares, lawns) costs the route against one on them:
    // the route keeps to the roads and leaves them only for the few metres to a car or a goal beside
    // them.
    static constexpr float kOffRoadCost = 12.0f;
    // Metres across the ground between the object and the route's first corner beyond which the line
    // begins at the object itself, at the height of that corner.
    static constexpr float kJoinGap = 1.0f;

    // destination comes from RouteGuide.
    bool recalculatePath = true;
    float recalculationTime = 0.1f;
    std::uint32_t groundLayers = PhysicsLayers::kDefaultCastLayers;
    NavPath path;
    Ref<LineDrawer> lr;

    void Draw();
    void Stop();
    bool IsStopped() const { return stopped; }
    // The ends of the last route asked for, after the ground snap.
    const Vec3& routeStart() const { return m_routeStart; }
    const Vec3& routeEnd() const { return m_routeEnd; }

    void OnCreate() override;
    void OnFrame() override;

private:
    // `point` with the y of the origin of the ground object straight below it, if there is one.
    Vec3 SnapToGround(const Vec3& point) const;

    float time = 0.0f;
    bool stopped = false;
    Vec3 m_routeStart{0.0f};
    Vec3 m_routeEnd{0.0f};
    std::vector<Vec3> m_line; // the points drawn, kept to reuse its memory
};
