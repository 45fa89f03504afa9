#pragma once

#include "platform/Math.h"
#include "platform/navigation/NavArea.h"
#include "platform/navigation/NavHit.h"
#include "platform/navigation/NavPath.h"

// Path queries for game code, answered by the NavigationWorld installed in Services. Without one, every
// query is invalid and one log line says why (again only after a world has been seen in between).
// Main thread only.
class Navigation {
public:
    static bool PlanPath(const Vec3& from, const Vec3& to, NavAreaMask areaMask, NavPath& path);
    // The cheapest route by `costs` (NavigationWorld::FindRoute).
    static bool FindRoute(const Vec3& from, const Vec3& to, NavAreaMask areaMask, const NavAreaCosts& costs,
                          NavPath& path);
    static bool ClosestOnMesh(const Vec3& source, NavHit& hit, float maxDistance, NavAreaMask areaMask);
};
