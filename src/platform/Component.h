#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/Object.h"

class Collider;
struct Contact;
class SceneObject;
class Sequence;
class Transform;

// The optional per-frame hooks, listed once as X(Name, Method, signature). The runtime only walks the
// components that override a hook, so a scene full of components without OnFrame costs nothing per frame;
// the hook bits, Component::HooksOf and the runtime's dispatch lists are all made from this list.
#define FE_COMPONENT_HOOKS(X)                                                                                \
    X(Frame, OnFrame, void())                                                                                \
    X(LateFrame, OnLateFrame, void())                                                                        \
    X(PhysicsStep, OnPhysicsStep, void())                                                                    \
    X(Overlay, OnOverlay, void())                                                                            \
    X(AppPause, OnAppPause, void(bool))

// The position of each hook in FE_COMPONENT_HOOKS: kHookListFrame, ...; kHookListCount of them.
enum HookList : int {
#define FE_HOOK_LIST(name, method, signature) kHookList##name,
    FE_COMPONENT_HOOKS(FE_HOOK_LIST)
#undef FE_HOOK_LIST
        kHookListCount
};

// One bit per hook, at its list position: kHookFrame, kHookLateFrame, ...
enum HookBit : std::uint32_t {
#define FE_HOOK_BIT(name, method, signature) kHook##name = 1u << kHookList##name,
    FE_COMPONENT_HOOKS(FE_HOOK_BIT)
#undef FE_HOOK_BIT
};

// The physics event hooks, listed the same way: the physics scene calls only the components that override
// the event it delivers, so a trigger whose objects want no OnBodyStay costs nothing per step.
#define FE_PHYSICS_HOOKS(X)                                                                                  \
    X(BodyEnter, OnBodyEnter, void(Collider&))                                                               \
    X(BodyStay, OnBodyStay, void(Collider&))                                                                 \
    X(BodyLeave, OnBodyLeave, void(Collider&))                                                               \
    X(ContactBegin, OnContactBegin, void(const Contact&))                                                    \
    X(ContactStay, OnContactStay, void(const Contact&))                                                      \
    X(ContactEnd, OnContactEnd, void(const Contact&))

enum PhysicsHookList : int {
#define FE_PHYSICS_HOOK_LIST(name, method, signature) kPhysicsHookList##name,
    FE_PHYSICS_HOOKS(FE_PHYSICS_HOOK_LIST)
#undef FE_PHYSICS_HOOK_LIST
        kPhysicsHookListCount
};

// Their bits follow the per-frame hooks' in the same mask: kHookBodyEnter, ...
enum PhysicsHookBit : std::uint32_t {
#define FE_PHYSICS_HOOK_BIT(name, method, signature)                                                         \
    kHook##name = 1u << (static_cast<int>(kHookListCount) + static_cast<int>(kPhysicsHookList##name)),
    FE_PHYSICS_HOOKS(FE_PHYSICS_HOOK_BIT)
#undef FE_PHYSICS_HOOK_BIT
};

// Behaviour attached to a scene object. All hooks run on the main thread, in the frame order of Runtime:
//   OnCreate       once, when the object is first active in the hierarchy (after the whole scene is built
//                  when the component comes with a scene)
//   OnEnable       each time the component becomes enabled while its object is active (after OnCreate)
//   OnDisable      each time that ends: disabled, object deactivated, or destroyed
//   OnStart        once, before the component's first OnFrame, only while it is active and enabled
//   OnFrame        every frame while active and enabled, after OnStart
//   OnLateFrame    every frame, after every OnFrame, due sequence and delayed call
//   OnPhysicsStep  every fixed physics tick, before the world steps
//   OnBody*        trigger volumes: enter, stay and leave of another collider
//   OnContact*     solid contacts with points and normals
//   OnOverlay      the immediate-mode overlay pass after the world is drawn
//   OnAppPause     the application went to the background (true) or came back (false)
//   OnDestroy      once, when the component or its object is destroyed, if OnCreate ran
// Hooks must not throw: a component that cannot do something logs one line and carries on.
class Component : public Object {
public:
    Component() = default;
    // Copies (templates copied with their object) start disabled-or-enabled as the original, unattached.
    Component(const Component& other);
    ~Component() override;

    SceneObject& object() const { return *m_object; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy: the condition for every per-frame hook.
    bool IsRunning() const;

    // Runs `sequence` on this component at once, up to its first wait. It ends, never resumed again, when
    // this component's object is deactivated or destroyed. Starting one on an inactive object is refused
    // with a log line. Returns the sequence's id (0 when refused).
    std::uint64_t StartSequence(Sequence sequence);
    void StopSequence(std::uint64_t id);
    void StopAllSequences();

    // Calls `method` on this component after `delay` seconds of scaled time (then every `interval`
    // seconds for CallEvery). Delayed calls keep counting while the object is inactive and end only
    // with the component (or CancelCalls).
    template <class T> void CallLater(void (T::*method)(), float delay) {
        ScheduleCall(MethodKey(method), BindMethod(method), delay, -1.0f);
    }
    template <class T> void CallEvery(void (T::*method)(), float delay, float interval) {
        ScheduleCall(MethodKey(method), BindMethod(method), delay, interval);
    }
    template <class T> void CancelCalls(void (T::*method)()) { CancelScheduledCalls(MethodKey(method)); }
    void CancelCalls() { CancelScheduledCalls({}); }
    template <class T> bool HasPendingCalls(void (T::*method)()) const {
        return HasScheduledCalls(MethodKey(method));
    }
    bool HasPendingCalls() const { return HasScheduledCalls({}); }

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnBodyEnter(Collider& /*other*/) {}
    virtual void OnBodyStay(Collider& /*other*/) {}
    virtual void OnBodyLeave(Collider& /*other*/) {}
    virtual void OnContactBegin(const Contact& /*contact*/) {}
    virtual void OnContactStay(const Contact& /*contact*/) {}
    virtual void OnContactEnd(const Contact& /*contact*/) {}
    virtual void OnOverlay() {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnDestroy() {}

    // The hooks a class overrides, worked out from its type where it is added.
    // Whether this component's class overrides a hook (a HookBit or PhysicsHookBit).
    bool Overrides(std::uint32_t hook) const { return (m_hooks & hook) != 0; }

    template <class T> static constexpr std::uint32_t HooksOf() {
        std::uint32_t mask = 0;
        // A type in brackets is no type: `signature` goes into the template bare.
        // NOLINTBEGIN(bugprone-macro-parentheses)
#define FE_HOOK_OVERRIDDEN(name, method, signature)                                                          \
    if (!std::is_same_v<decltype(&T::method), MemberOf<signature>>)                                          \
        mask |= kHook##name;
        FE_COMPONENT_HOOKS(FE_HOOK_OVERRIDDEN)
        FE_PHYSICS_HOOKS(FE_HOOK_OVERRIDDEN)
#undef FE_HOOK_OVERRIDDEN
        // NOLINTEND(bugprone-macro-parentheses)
        return mask;
    }

private:
    friend class SceneObject;
    friend class Runtime;

    // A hook's type as declared here: a class that does not override it still names Component's.
    template <class F> using MemberOf = F Component::*;

    template <class T> static std::string MethodKey(void (T::*method)()) {
        std::string key(sizeof(method), '\0');
        std::memcpy(key.data(), &method, sizeof(method));
        return key;
    }
    template <class T> std::function<void()> BindMethod(void (T::*method)()) {
        static_assert(std::is_base_of_v<Component, T>);
        T* self = static_cast<T*>(this);
        return [self, method] { (self->*method)(); };
    }
    void ScheduleCall(std::string key, std::function<void()> call, float delay, float interval);
    void CancelScheduledCalls(const std::string& key);
    bool HasScheduledCalls(const std::string& key) const;

    SceneObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_created = false;  // OnCreate ran
    bool m_enableOn = false; // OnEnable ran and OnDisable has not since
    bool m_started = false;  // OnStart ran
    bool m_startQueued = false;
    bool m_destroying = false; // its OnDisable/OnDestroy are running: a nested destroy must not repeat them
    std::uint32_t m_hooks = 0;
    std::unique_ptr<Component> (*m_cloner)(const Component&) = nullptr;
};
