#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/physics/RayHit.h"
#include "player/Range.h"

class Actor;
class Transform;

// The orbit view controller: it sits on a camera object and follows one Actor, the player. Every frame
// (OnFrame) it samples the pointer axes, lets its turning die down and hands itself to the player's
// UserUpdate; after every frame's updates (OnLateFrame) it places its object on an orbit around the
// player, eased towards the zoom distance and pulled in front of geometry between the player and the
// camera, hiding the player's renderers when within 0.1 of the nearest zoom distance. Without a player
// both steps do nothing. viewDelta only decays here: a specialised controller or character writes it.
//
// Instance is the last controller created. Main thread only.
class User : public Component {
public:
    enum class Button : std::int32_t { Left = 0, Right = 1, Middle = 2, None = 3, Disabled = 4 };
    enum class TurnType : std::int32_t { Button = 0, Key = 1 };
    // Called with the new player (may be null) and the previous one (may be null).
    using OnPlayerAttached = std::function<void(Actor* actor, Actor* last)>;

    static constexpr float MASS_SCALE = 0.05f;
    static constexpr float kHideMargin = 0.1f;

    // The last controller created. A Ref, so it reads null once that controller is gone rather than
    // pointing at freed memory.
    static Ref<User> Instance;

    std::vector<OnPlayerAttached> onPlayerAttached;
    Vec3 velocity{0.0f};
    Vec3 angularVelocity{0.0f};
    Vec3 mouse{0.0f};
    Vec3 sensitivity{10.0f, 10.0f, 5.0f};
    Vec3 damping{0.7f, 0.7f, 0.5f};
    Range lookRange{-65.0f, 85.0f};
    Range zoomRange{0.5f, 50.0f};
    Vec3 maxMouseVelocity{10.0f, 10.0f, 10.0f};
    float zoomLerpSpeed = 10.0f;

    virtual Actor* Player() const;
    // Attaching: nothing when `value` already is the player; else the callbacks run with (value, old
    // player), then `value` is the player and, if not null, the view restarts at twice its visible radius.
    virtual void SetPlayer(Actor* value);
    virtual void Reset();
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;

    Vec3 Direction() const;
    bool Scrolling() const { return mouse.z != 0.0f; }
    bool Attached(const Actor* candidate) const;
    std::string Status() const;

    // Read-only views of the orbit, for tests and tools.
    Vec3 ViewAngle() const { return viewAngle; }
    float MoveDistance() const { return moveDistance; }
    float ZoomDistance() const { return zoomDistance; }
    float ViewDistance() const { return viewDistance; }
    const std::optional<RayHit>& HitCamera() const { return hitCamera; }

    // Class-wide vector helpers: pure functions on 3-vectors except LookAt2D and ClearPrintPositions.
    static Vec3 SetVectorX(Vec3 v, float x);
    static Vec3 SetVectorY(Vec3 v, float y);
    static Vec3 SetVectorZ(Vec3 v, float z);
    static Vec3 SetVectorXZ(Vec3 v, float x, float z);
    static Vec3 AddVectorX(Vec3 v, float x);
    static Vec3 AddVectorY(Vec3 v, float y);
    static Vec3 AddVectorZ(Vec3 v, float z);
    static Vec3 VectorXZ(const Vec3& v);
    // Distance seen from above: the vertical parts are left out.
    static float Distance2D(const Vec3& v1, const Vec3& v2);
    static Vec3 MakeUniformScale(float scale);
    // Turns `transform` to look at `point` and then restores its pitch and roll: only the heading changes.
    static void LookAt2D(Transform& transform, const Vec3& point);
    // min(radius × MASS_SCALE, 10).
    static float CalculateMass(float radius);
    static void ClearPrintPositions();
    // Marked positions; nothing in the base adds to them.
    static std::vector<Vec3>& positions();

protected:
    Ref<Actor> player;
    Vec3 viewDelta{0.0f};
    Vec3 viewAngle{0.0f};
    Vec3 eyePosition{0.0f};
    std::optional<RayHit> hitCamera;
    float moveDistance = 0.0f;
    float zoomDistance = 0.0f;
    float viewDistance = 0.0f;
    TurnType turnType = TurnType::Key;

private:
    bool MapButton(Button button) const;
};
