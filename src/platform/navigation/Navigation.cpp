/*
 * Forwards path queries from game code to the NavigationWorld that Services holds at the moment of
 * the call. World() does the lookup anew for each query, so a world may be installed or removed
 * between queries.
 */
#include "platform/navigation/Navigation.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/navigation/NavigationWorld.h"

namespace {

// One line per stretch of queries without a world, not one per query: route lines ask ten times a second.
bool g_reportedMissing = false;

// With the world gone, ten queries log one line. The flag resets only when a query finds a world,
// so a world that comes and goes unqueried brings no second line.
NavigationWorld* World() {
    NavigationWorld* world = Services::Get<NavigationWorld>();
    if (world) {
        g_reportedMissing = false;
    } else if (!g_reportedMissing) {
        g_reportedMissing = true;
        Log::Warning("Navigation: no navigation world is installed; path queries are invalid");
    }
    return world;
}

} // namespace

bool Navigation::PlanPath(const Vec3& from, const Vec3& to, NavAreaMask areaMask, NavPath& path) {
    NavigationWorld* world = World();
    if (!world) {
        // Emptied so that a route left from an earlier query cannot pass for this one's answer.
        path.Clear();
        return false;
    }
    return world->PlanPath(from, to, areaMask, path);
}

bool Navigation::FindRoute(const Vec3& from, const Vec3& to, NavAreaMask areaMask, const NavAreaCosts& costs,
                           NavPath& path) {
    NavigationWorld* world = World();
    if (!world) {
        path.Clear();
        return false;
    }
    return world->FindRoute(from, to, areaMask, costs, path);
}

bool Navigation::ClosestOnMesh(const Vec3& source, NavHit& hit, float maxDistance, NavAreaMask areaMask) {
    NavigationWorld* world = World();
    if (!world) {
        return false;
    }
    return world->ClosestOnMesh(source, hit, maxDistance, areaMask);
}
