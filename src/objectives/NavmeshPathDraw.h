#pragma once

#include <cstdint>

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
// suspends refreshing until the next Draw.
class NavmeshPathDraw : public RouteGuide {
public:
    // The path resource the line looks for when it has no material of its own.
    static constexpr const char* kPathMaterial = "material/path_mat";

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
};
