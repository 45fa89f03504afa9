#pragma once

#include "platform/Math.h"

// Movement settings of a navigation agent. Distances in metres, speed in m/s, acceleration in m/s².
struct NavWalkerParams {
    float radius = 0.4f;
    float height = 1.8f;
    float speed = 3.5f;
    float acceleration = 8.0f;
    // The agent stops once the route left to its destination is this short.
    float stopDistance = 0.0f;
};

// One agent walking on the navigation mesh, made by NavigationWorld::CreateAgent; destroying the handle
// removes the agent. The world moves it in NavigationWorld::Update; in between, position() is where the
// owner should put its transform. A handle may outlive its world: every call then does nothing and the
// getters keep their last values. Main thread only.
class NavWalker {
public:
    virtual ~NavWalker() = default;

    // Sends the agent to the point of the mesh nearest `target`. Returns false, writes one log line and
    // leaves the agent standing when the agent or the target is not on the mesh. Setting the current
    // destination again is a no-op, so callers may send the agent every frame.
    virtual bool SetGoal(const Vec3& target) = 0;
    // The destination snapped onto the mesh, or the agent's position when it has none.
    virtual Vec3 goal() const = 0;
    // Drops the destination; the agent stops where it is.
    virtual void ClearPath() = 0;
    // True from an accepted destination until the agent arrives (or the path is dropped).
    virtual bool HasPath() const = 0;
    // Length of the route left to the destination (to the end of the reachable part when the
    // destination cannot be reached); 0 without a destination.
    virtual float DistanceLeft() const = 0;

    // A stopped agent stands still but keeps its destination; un-stopping walks on towards it.
    virtual bool IsHeld() const = 0;
    virtual void SetHeld(bool stopped) = 0;

    // Moves the agent to the mesh point nearest `position` at once, dropping its destination. Returns
    // false (and the agent stays off the mesh, standing at `position`) when there is no mesh there.
    virtual bool PlaceAt(const Vec3& position) = 0;
    virtual Vec3 position() const = 0;
    virtual Vec3 velocity() const = 0;
    // False while there is no mesh under the agent; such an agent never moves.
    virtual bool IsOnMesh() const = 0;

    virtual float speed() const = 0;
    virtual void SetSpeed(float speed) = 0;
    virtual float acceleration() const = 0;
    virtual void SetAcceleration(float acceleration) = 0;
    virtual float stopDistance() const = 0;
    virtual void SetStopDistance(float distance) = 0;
};
