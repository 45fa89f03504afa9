#include "objectives/NavmeshPathDraw.h"

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/navigation/NavArea.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"

namespace {
// The look of the route line when the scene gives it none.
const Vec4 kRouteColour{0.15f, 0.75f, 1.0f, 0.9f};

// The route is a car's: along the roads' lanes, everything else dear.
const NavAreaCosts& RouteCosts() {
    static const NavAreaCosts costs = [] {
        NavAreaCosts c;
        c.perMetre.fill(NavmeshPathDraw::kOffRoadCost);
        c.perMetre[NavArea::kRoad] = 1.0f;
        return c;
    }();
    return costs;
}
} // namespace

void NavmeshPathDraw::OnCreate() {
    lr = object().Get<LineDrawer>();
    if (!lr) {
        Log::Warning("NavmeshPathDraw: \"" + object().name() +
                     "\" has no line drawer; the route is not drawn");
    } else {
        lr->worldSpace = true;
        if (!lr->material()) {
            lr->SetMaterial(Material::Make(kPathMaterial, kRouteColour));
        }
    }
    path.Clear();
    Draw();
}

void NavmeshPathDraw::OnFrame() {
    if (!recalculatePath) {
        return;
    }
    if (!stopped) {
        time += Time::FrameStep();
    }
    if (time >= recalculationTime && !stopped) {
        time = 0.0f;
        Draw();
    }
}

Vec3 NavmeshPathDraw::SnapToGround(const Vec3& point) const {
    RayHit hit;
    if (Physics::Raycast(point, Vec3(0.0f, -1.0f, 0.0f), hit, PhysicsWorld::kUnlimited, groundLayers) &&
        hit.collider) {
        return Vec3(point.x, hit.collider->object().transform().position().y, point.z);
    }
    return point;
}

void NavmeshPathDraw::Draw() {
    if (!destination) {
        return;
    }
    stopped = false;
    m_routeEnd = SnapToGround(destination->transform().position());
    m_routeStart = SnapToGround(transform().position());
    Navigation::FindRoute(m_routeStart, m_routeEnd, NavArea::kAllAreas, RouteCosts(), path);
    if (!lr) {
        return;
    }
    m_line.assign(path.corners().begin(), path.corners().end());
    // A car beside the roads (on the verge, on the grass) has its route from the nearest point of a
    // road: the line starts at the car and leads it there first.
    const Vec3 from = transform().position();
    if (!m_line.empty() &&
        glm::length(Vec2(m_line.front().x - from.x, m_line.front().z - from.z)) > kJoinGap) {
        m_line.insert(m_line.begin(), Vec3(from.x, m_line.front().y, from.z));
    }
    lr->SetPoints(m_line);
}

void NavmeshPathDraw::Stop() {
    stopped = true;
    if (lr) {
        lr->SetPointCount(0);
    }
}
