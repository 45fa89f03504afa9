#pragma once

#include <string_view>
#include <vector>

#include "flow/Walker.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/physics/PhysicsIds.h"

// Steers the on-foot player of the gameplay scene. It lives on "ScriptManager" beside the LevelManager.
// After every frame's updates it picks the body of the level (the mother in levels 1 and 6, the father
// in the others; any other level number leaves PlayerBody as it was), turns that body by AxisX (60
// degrees per second at full deflection, positive to the left), moves it by AxisY along its forward axis
// and cross-fades its animation to the clip that fits (see PlayerBasicMovement). Moves and turns use the
// frame's scaled time step, so a paused game neither turns nor moves the body, while the log lines and
// cross-fades still happen.
//
// Inputs are whatever the touch controls last wrote into AxisX and AxisY; objectives set Trigger (the
// carrying flag, never cleared within a scene), the contact detector sets IsGrounded. The body moves by
// setting its transform; a solid collider in the way (not a trigger, not the body's own, not a floor)
// stops the move at its surface, so walls stop the body; what is left of the move goes on along the
// wall, so a body walking at a slant into a wall or a door jamb slides along it.
class PlayerController : public Walker {
public:
    // The first controller created in the scene; later ones leave it as it is. Reads null once that one
    // is destroyed, so the next scene's controller takes it.
    static Ref<PlayerController> instance;

    float AxisX = 0.0f;
    float AxisY = 0.0f;
    Ref<SceneObject> PlayerBody; // a transform
    Ref<SceneObject> Dad;        // a transform
    Ref<SceneObject> Mom;        // a transform
    // Trigger (the carrying flag) comes from Walker.
    bool IsGrounded = false;

    static constexpr float kTurnRate = 60.0f; // degrees per second per unit of AxisX
    static constexpr float kRunSpeed = 6.0f;  // units per second per unit of AxisY
    static constexpr float kHoldingSpeed = 3.0f;
    static constexpr float kSwimSpeed = 3.0f;
    static constexpr float kBackSpeed = 1.0f;
    // How close the body comes to a wall it walks into.
    static constexpr float kWallSkin = 0.02f;
    // A move that meets walls goes on along them at most this many times in one frame (a corner).
    static constexpr int kSlideLegs = 3;

    void OnCreate() override;
    void OnLateFrame() override;

private:
    void playerS();
    void PlayerBasicMovement();
    bool Swimming() const;
    int CurrentLevel() const;
    void CrossFade(std::string_view clip, float fadeSeconds);
    void Move(Transform& body, const Vec3& delta);

    // The body's own colliders (its children's too) for the sweep to leave out; kept to spare an
    // allocation every move.
    std::vector<ColliderId> m_ownColliders;
};
