#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/physics/Contact.h"
#include "player/StateMap.h"

class Animation;
class CapsuleCollider;
class Drawer;
class RigidBody;
class TextLabel;
class User;

// The base of a character that the orbit view controller (User) follows. At scene start it chooses the
// main renderer, finds the animation player, fits a capsule collider and a body to the visible figure,
// and subscribes to User::Instance (none there: it is simply not subscribed). While running it classifies
// its contacts, keeps its animation state as a name and, after every frame, cross-fades to the clip the
// state map gives that state. It never moves the character by itself: UserUpdate is the hook through
// which the view controller hands a specialised character its input.
//
// SetEnabled(bool) here shows or hides the character's renderers; the component's own switch is
// Component::SetEnabled. Main thread only; the contact handlers run in the physics step.
class Actor : public Component {
public:
    enum class Type : std::int32_t { Ground = 0, Fly = 1, Hover = 2 };
    enum class CollisionState : std::int32_t { None = 0, Grounded = 1, Blocked = 2 };
    enum class AltitudeState : std::int32_t { Level = 0, Up = 1, Down = 2 };

    static constexpr float kCrossFade = 0.3f;

    Type type = Type::Ground;
    bool player = false;
    Ref<RigidBody> rigidbody;
    Ref<CapsuleCollider> collider;
    Ref<Drawer> renderer;
    Ref<Animation> animation;
    bool showNameTag = true;
    std::string nameTag = "Actor";
    Vec4 nameTagColor{0.0f, 1.0f, 0.0f, 1.0f};
    float maxSlope = 80.0f;
    float eyeHeightScale = 0.9f;
    CollisionState collisionState = CollisionState::None;
    Ref<Actor> target;
    StateMap state;
    Ref<TextLabel> nameTagMesh;
    Vec3 nameTagOffset{0.0f};
    float radius = 0.3f;

    void OnCreate() override;
    // The scene-start set-up.
    void OnStart() override;
    virtual bool InitRenderers();
    virtual bool InitAnimation();
    virtual bool InitPhysics();
    virtual void OnPlayerAttached(Actor* actor, Actor* last);
    virtual void UserUpdate(User& user);
    void OnLateFrame() override;
    virtual void UpdateSound();
    void OnContactStay(const Contact& contact) override;
    void OnContactEnd(const Contact& contact) override;
    virtual bool Colliding() const;
    virtual void Reset();
    virtual void SetEnabled(bool enabled);
    virtual void SetTarget(Actor* newTarget);
    virtual void SetTarget(Actor* newTarget, bool watch);
    virtual float Distance(const Actor& other) const;
    virtual void ResetNameTagColor();
    TextLabel* GetNameTagMesh() const;
    virtual void ShowNameTag(bool show);
    virtual void SetNameTagColor(const Vec4& color);
    virtual void SetNameTag(const std::string& name);
    virtual void AddUniformScale(float scale);
    StateMap& States() { return state; }
    const std::string& State() const { return state.state; }
    void SetState(std::string name) { state.state = std::move(name); }
    virtual float RendererBoundingRadius() const;
    virtual float BoundingRadius() const;
    virtual float Mass() const;
    virtual bool TooFast() const;
    virtual bool TooSlow() const;
    virtual float Speed() const;
    virtual float HorizontalSpeed() const;
    virtual float ScaledSpeed() const;
    virtual Vec3 EyePosition() const;
    virtual Vec3 WaistPosition() const;
    virtual Vec3 FootPosition() const;
    virtual float Radius() const;
    virtual float Height() const;

    // Read-only views of the classification, for tests and specialised characters' tools.
    bool isStuck() const { return stuck; }
    const ContactPoint& highestContact() const { return maxCollisionPoint; }
    const ContactPoint& lowestContact() const { return minCollisionPoint; }
    const std::vector<Ref<Drawer>>& allRenderers() const { return renderers; }

protected:
    std::vector<Ref<Drawer>> renderers;
    ContactPoint maxCollisionPoint{Vec3(0.0f), Vec3(0.0f), 0.0f, nullptr, nullptr};
    ContactPoint minCollisionPoint{Vec3(0.0f), Vec3(0.0f), 0.0f, nullptr, nullptr};
    bool stuck = false;
    Vec3 velocity{0.0f};
    float speed = 0.0f;
    bool watchTarget = false;
    float fallVelocity = 0.0f;
    float fallVelocityCutoff = -3.0f;
    float idleDrag = 100.0f;
    float relativeAltitude = 0.0f;
    float airTime = 0.0f;
    float canFlyAtTime = 0.5f;
    AltitudeState altitudeState = AltitudeState::Level;

private:
    Vec4 m_nameTagStartColor{0.0f, 1.0f, 0.0f, 1.0f};
};
