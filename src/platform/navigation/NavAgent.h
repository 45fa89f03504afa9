#pragma once

#include "platform/Component.h"
#include "platform/navigation/NavWalker.h"

#include <memory>

// Walks its object over the navigation mesh. The agent joins the navigation world when the component is
// enabled on an active object, at the object's position, and leaves it when disabled or deactivated
// (it stops, and forgets its destination). The world moves the agents after every frame's OnLateFrame
// with the frame's scaled time and writes the new positions (and, with `turnToPath`, headings) into
// the transforms, so OnFrame and OnLateFrame see where the agents stood at the end of the previous frame.
// Moving the transform from game code warps the agent there. The settings below are scene data and may
// be changed at any time; they take effect by the next move. Main thread only.
class NavAgent : public Component {
public:
    float speed = 3.5f;        // m/s
    float acceleration = 8.0f; // m/s²
    float turnSpeed = 120.0f;  // degrees per second the heading turns towards the walking direction
    float stopDistance = 0.0f;
    float radius = 0.4f;
    float height = 1.8f;
    bool turnToPath = true;

    NavAgent() = default;
    // A copy (an instantiated template) takes the settings; it gets an agent of its own when enabled.
    NavAgent(const NavAgent& other);
    NavAgent& operator=(const NavAgent&) = delete;

    // Sends the agent towards the mesh point nearest `target` (false, with a log line, when it or the
    // agent is off the mesh, or there is no navigation world). Sending it to the same point every frame
    // costs nothing.
    bool SetGoal(const Vec3& target);
    Vec3 goal() const;
    void ClearPath();
    bool HasPath() const;
    float DistanceLeft() const;
    bool IsHeld() const;
    void SetHeld(bool stopped);
    // Puts agent and transform at the mesh point nearest `position`, dropping the destination.
    bool PlaceAt(const Vec3& position);
    Vec3 velocity() const;
    bool IsOnMesh() const;

    // Called by the navigation world around each move, in this order: SyncFromTransform for every agent,
    // the move, then SyncToTransform with the move's time step.
    void SyncFromTransform();
    void SyncToTransform(float frameStep);

    void OnEnable() override;
    void OnDisable() override;

private:
    void PushSettings();

    std::unique_ptr<NavWalker> m_agent;
    Vec3 m_written{0.0f}; // where this component last put the transform
};
