#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Application.h"
#include "platform/Check.h"
#include "platform/DelayedCalls.h"
#include "platform/Input.h"
#include "platform/RandomGenerator.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/SequenceScheduler.h"
#include "platform/Time.h"

class FrameSystem;
class Runtime;

// Builds one scene's objects. Runs at the start of the frame that applies the load, after every object
// of the previous scene (except the kept ones) is destroyed. OnCreate/OnEnable of the new objects run
// after the builder returns, so components may look each other up in OnCreate.
using SceneBuilder = std::function<void(Runtime&)>;

// The core of the engine: the objects of the loaded scene and the kept ones, the scene registry, the
// clock, the random numbers, the sequences and delayed calls, and the frame loop. One runtime is current
// at a time (the host makes it); the static facades (Time, Input, Application, Random, FindObject, ...)
// read the current one. A runtime belongs to the thread that made it: its entry points and the facades
// are fatal in dev builds when called from another thread.
//
// Frame order (RunFrame):
//   1. apply a pending scene load
//   2. sample input, advance the clock, BeginFrame of the systems
//   3. physics ticks for the accumulated scaled time: OnPhysicsStep, then each system's PhysicsStep
//   4. OnStart of components that have not started, then OnFrame
//   5. resume due sequences, then due delayed calls
//   6. OnLateFrame
//   7. EndFrame of the systems (audio, drawing), then OnOverlay
//   8. end-of-frame destruction
// Time scale 0 stops scaled time and physics, not real time.
class Runtime {
public:
    // `seed` starts the runtime's random numbers (Random::); hosts pass theirs.
    explicit Runtime(std::uint32_t seed = RandomGenerator::kDefaultSeed);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    // Destroys every object (their OnDestroy runs) and stops being current.
    ~Runtime();

    static Runtime* Current();
    // Counts every change to what the tree walks see: objects made, destroyed, moved, (de)activated,
    // components added or destroyed. Process-wide, so a value never repeats across runtimes; a list kept
    // from a walk (ComponentRegistry) is current while this reads what it read then.
    static std::uint64_t treeGeneration() { return s_treeGeneration.load(std::memory_order_relaxed); }
    // Fatal in dev builds unless called on the thread that made this runtime; cheap enough for every
    // entry point.
    void AssertOwnThread() const { FE_ASSERT(std::this_thread::get_id() == m_thread); }

    // --- scenes ---
    // A name or build index that is already registered is refused with a log line (the first stays).
    void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
    // Both take effect at the start of the next frame; the last request of a frame wins. An unknown name
    // or index logs a line and keeps the current scene.
    void OpenScene(std::string_view name);
    void OpenScene(int buildIndex);
    const std::string& activeSceneName() const { return m_activeSceneName; }
    int activeSceneIndex() const { return m_activeSceneIndex; }
    bool HasScene(std::string_view name) const;
    // Called with the scene's name each time a scene has been built (hosts print it).
    void SetSceneEnteredListener(std::function<void(const std::string&)> listener) {
        m_sceneEntered = std::move(listener);
    }

    // --- objects ---
    // A new active object at the scene root or under `parent`, in the scene being built or the active one.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A copy of `original` with its children and components (each component copied as its class copies
    // itself), placed under `parent` or at the scene root. Components that cannot be copied are left out
    // with a log line.
    SceneObject& Clone(const SceneObject& original, SceneObject* parent = nullptr);
    // Destroyed at the end of this frame, or after `delay` seconds of scaled time.
    void Destroy(SceneObject& object, float delay = 0.0f);
    void Destroy(Component& component, float delay = 0.0f);
    // Destroyed at once: OnDisable, OnDestroy, children first; every Ref to it reads null on return.
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component);
    // The first active object of that name, depth first through the scene's roots, then the kept ones.
    SceneObject* FindObject(std::string_view name) const;
    // Any object of that name, inactive ones included, in the same order.
    SceneObject* FindAnyObject(std::string_view name) const;
    // A full path from a root ("Canvas/Panel/Yes"), inactive objects included.
    SceneObject* FindPath(std::string_view path) const;
    // Roots of the active scene, then the kept roots.
    std::vector<SceneObject*> Roots() const;
    template <class T> T* FindComponent() const {
        T* found = nullptr;
        VisitActive([&found](SceneObject& object) {
            found = object.template Get<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> FindComponents() const {
        std::vector<T*> found;
        VisitActive([&found](SceneObject& object) {
            for (T* c : object.template GetAll<T>()) {
                found.push_back(c);
            }
            return true;
        });
        return found;
    }
    // The first T on an active object, depth first, that `accept` takes; nullptr when there is none.
    template <class T, class Accept> T* FindComponentWhere(Accept accept) const {
        T* found = nullptr;
        VisitActive([&found, &accept](SceneObject& object) {
            for (const auto& c : object.components()) {
                if (T* match = dynamic_cast<T*>(c.get()); match && !c->destroyed() && accept(*match)) {
                    found = match;
                    break;
                }
            }
            return found == nullptr;
        });
        return found;
    }
    // The same into `found`, emptied first and keeping its capacity: a caller that asks every frame
    // allocates nothing once the vector has grown.
    template <class T> void FindComponents(std::vector<T*>& found) const {
        found.clear();
        VisitActive([&found](SceneObject& object) {
            for (const auto& c : object.components()) {
                if (T* match = dynamic_cast<T*>(c.get()); match && !c->destroyed()) {
                    found.push_back(match);
                }
            }
            return true;
        });
    }

    // --- sequences and delayed calls ---
    std::uint64_t StartSequence(Component& owner, Sequence sequence);
    void StopSequence(std::uint64_t id);
    void StopSequencesOf(const Component& owner);
    std::size_t runningSequenceCount() const { return m_sequences.runningCount(); }

    // --- frame loop ---
    // The longest frame a host hands on (a stall counts as this long). A frame up to this long runs every
    // physics tick of its time, so the world moves on exactly as far as the clock does however loaded
    // the machine: a countdown never runs ahead of the car.
    static constexpr float kLongestFrameStep = 0.25f;
    // One frame of `realFrameStep` seconds (scaled by the time scale for game time). A negative or
    // non-finite step is refused with a log line: no frame runs.
    void RunFrame(float realFrameStep);
    // A system takes part in every frame until removed. Adding one twice is refused with a log line;
    // adding or removing one from inside a system's call is a programming error (fatal in dev builds,
    // refused otherwise).
    void AddSystem(FrameSystem& system);
    void RemoveSystem(FrameSystem& system);
    // The host's word that the application went to the background or came back.
    void SetAppPaused(bool paused);
    // A screen of the system's own lies over the whole game (a full-screen ad), as on a phone, where such
    // a screen sends the game to the background. The application counts as paused while it is in the
    // background or covered: every active component hears OnAppPause(true) once when that begins and
    // OnAppPause(false) once when both have ended, never twice the same way; a change asked for from
    // inside those hooks is told to everyone after the current round. While paused at the start of a
    // frame, that frame advances no scaled time (so no physics, Wait or delayed call comes due) and the
    // game's input() reads as if nothing were touched; what was sampled stays in sampledInput() for the
    // screen in front.
    void SetCovered(bool covered);
    bool covered() const { return m_covered; }
    // A full-screen notice of the game's own that announces such a screen (the loading picture before an
    // ad) covers the game just as the screen after it will: the application counts as paused while either
    // is up. Kept apart from SetCovered, so that the notice going down under the ad, or the ad closing
    // under a newer notice, never uncovers what still lies over the game.
    void SetNoticeCovering(bool covering);
    bool noticeCovering() const { return m_noticeCovering; }
    bool backgrounded() const { return m_backgrounded; }

    TimeState& time() { return m_time; }
    const TimeState& time() const { return m_time; }
    // What the next frame will sample; hosts and drivers write here between frames.
    InputState& pendingInput() { return m_pendingInput; }
    const InputState& input() const { return m_input; }
    // What the host sampled for this frame, whether or not the game gets it (see SetCovered).
    const InputState& sampledInput() const { return m_sampledInput; }
    // Whether the back key went down this frame; it is taken, so no component sees it. For a system that
    // lies over the whole game (a full-screen ad), called from its BeginFrame.
    bool TakeBackKey() {
        const bool down = m_sampledInput.backKeyDown;
        m_sampledInput.backKeyDown = false;
        m_input.backKeyDown = false;
        return down;
    }
    ApplicationState& application() { return m_application; }
    RandomGenerator& random() { return m_random; }

private:
    friend class SceneObject;
    friend class Component;

    static void TreeChanged() { s_treeGeneration.fetch_add(1, std::memory_order_relaxed); }
    static inline std::atomic<std::uint64_t> s_treeGeneration{1};

    struct SceneEntry {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };
    struct DelayedDestroy {
        Handle target;
        double due = 0.0;
        bool isComponent = false;
    };

    // Hooks into the object model.
    void OnComponentAttached(Component& component);
    void ActivateComponents(SceneObject& object);
    void DeactivateComponents(SceneObject& object);
    void CancelSequencesOfInactiveOwners();
    void QueueStart(Component& component);
    void ScheduleCall(Component& target, std::string key, std::function<void()> call, float delay,
                      float interval);
    void CancelScheduledCalls(const Component& target, const std::string& key);
    bool HasScheduledCalls(const Component& target, const std::string& key) const;

    // Frame stages.
    void ApplyPendingLoad();
    void RunPhysics();
    void RunStarts();
    void RunDelayedDestroys();
    void Purge();
    template <class Hook> void Dispatch(HookList list, Hook hook);
    void UpdatePause();

    void ActivateTree(SceneObject& object);
    void DestroyObjectNow(SceneObject& object, bool detach);
    void DestroyComponentNow(Component& component);
    // Destroys the scene's roots (and the kept ones too), including roots made by their destroy hooks.
    void DestroyRoots(bool keptToo);
    void DestroyAll();
    void VisitActive(const std::function<bool(SceneObject&)>& visitor) const;
    SceneObject& CopyTree(const SceneObject& original, SceneObject* parent,
                          std::vector<const SceneObject*>& made);
    int FindScene(std::string_view name) const;
    int FindScene(int buildIndex) const;

    std::vector<SceneEntry> m_scenes;
    int m_pendingLoad = -1; // index into m_scenes
    std::string m_activeSceneName;
    int m_activeSceneIndex = -1;
    int m_suppressActivation = 0; // while building a scene or copying a tree
    std::function<void(const std::string&)> m_sceneEntered;

    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::vector<SceneObject*> m_sceneRoots;
    std::vector<SceneObject*> m_keptRoots;
    bool m_anyDestroyed = false;
    bool m_componentsDied = false;

    std::vector<Component*> m_hookLists[kHookListCount];
    std::vector<Component*> m_pendingStart;

    SequenceScheduler m_sequences;
    DelayedCalls m_calls;
    std::vector<DelayedDestroy> m_delayedDestroys;
    std::vector<FrameSystem*> m_systems;
    bool m_inSystemCall = false;
    std::thread::id m_thread;
    RandomGenerator m_random;

    TimeState m_time;
    double m_physicsAccumulator = 0.0;
    InputState m_input;
    InputState m_sampledInput;
    InputState m_pendingInput;
    bool m_backgrounded = false;
    bool m_covered = false;
    bool m_noticeCovering = false;
    bool m_tellingPause = false;
    ApplicationState m_application;
};

// The current runtime's object services, for game code.
SceneObject* FindObject(std::string_view name);
template <class T> T* FindComponent() {
    Runtime* runtime = Runtime::Current();
    FE_FAIL_IF(!runtime, "FindComponent: no runtime is current", nullptr);
    runtime->AssertOwnThread();
    return runtime->FindComponent<T>();
}
void Destroy(SceneObject& object, float delay = 0.0f);
void Destroy(Component& component, float delay = 0.0f);
void DestroyNow(SceneObject& object);
void DestroyNow(Component& component);
SceneObject& Clone(const SceneObject& original, SceneObject* parent = nullptr);
SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
std::uint64_t StartSequence(Component& owner, Sequence sequence);

// Scene loads by name or build index, for game code.
class Scenes {
public:
    static void Load(std::string_view name);
    static void Load(int buildIndex);
    static const std::string& activeName();
    static int activeIndex();
};
