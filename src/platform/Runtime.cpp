/*
 * Runs scenes of objects and components through a frame loop, from creation to destruction.
 * RunFrame is the spine: it applies a requested scene load, moves the clocks, then runs physics,
 * starts, frame hooks, sequences, scheduled calls, late hooks, systems and overlays, with delayed
 * destruction last. Destroying has two stages: the hooks run and the handle is released first, and
 * Purge frees the memory later, so a pointer held by a running loop stays readable until then. The
 * root and hook lists hold plain pointers to what m_objects owns, directly or through its objects.
 */
#include "platform/Runtime.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/FrameSystem.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace {

Runtime* g_current = nullptr;
// Every runtime alive, oldest first: when the current one ends, another takes over, so the facades never
// read a dead or missing runtime while one is still alive.
std::vector<Runtime*>& LiveRuntimes() {
    // Built on first use, so it is ready even for a runtime constructed during static
    // initialisation.
    static std::vector<Runtime*> live;
    return live;
}

constexpr double kTimeEpsilon = TimeState::kDueTolerance;
// Destroy hooks that spawn objects which spawn again on their own destruction would never let a scene go.
constexpr int kMaxTeardownRounds = 16;

} // namespace

// The constructing thread becomes the runtime's own thread. The new runtime is current at once,
// even while an older one is alive.
Runtime::Runtime(std::uint32_t seed) : m_thread(std::this_thread::get_id()), m_random(seed) {
    LiveRuntimes().push_back(this);
    g_current = this;
}

Runtime::~Runtime() {
    // The teardown hooks use the facades (FindObject, Time, ...), which must reach this runtime.
    Runtime* previous = g_current;
    g_current = this;
    DestroyAll();
    auto& live = LiveRuntimes();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // Looked up after this runtime has left the list, and compared by address only. With A and
    // then B alive and B current, ending B finds B gone and hands over to A; ending A instead
    // leaves B current.
    const bool previousAlive = std::find(live.begin(), live.end(), previous) != live.end();
    g_current = previousAlive ? previous : (live.empty() ? nullptr : live.back());
}

Runtime* Runtime::Current() {
    return g_current;
}

// ---------------------------------------------------------------- scenes

void Runtime::RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
    AssertOwnThread();
    FE_FAIL_IF(FindScene(name) >= 0,
               "RegisterScene: a scene named \"" + name + "\" is already registered; the first one stays");
    FE_FAIL_IF(FindScene(buildIndex) >= 0, "RegisterScene: build index " + std::to_string(buildIndex) +
                                               " is already registered; \"" + name + "\" is refused");
    // RegisterScene only appends, so an index noted in m_pendingLoad still names the same entry
    // after further scenes are registered.
    m_scenes.push_back(SceneEntry{std::move(name), buildIndex, std::move(builder)});
}

int Runtime::FindScene(std::string_view name) const {
    for (std::size_t i = 0; i < m_scenes.size(); ++i) {
        if (m_scenes[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Runtime::FindScene(int buildIndex) const {
    for (std::size_t i = 0; i < m_scenes.size(); ++i) {
        if (m_scenes[i].buildIndex == buildIndex) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Runtime::HasScene(std::string_view name) const {
    return FindScene(name) >= 0;
}

void Runtime::OpenScene(std::string_view name) {
    AssertOwnThread();
    const int scene = FindScene(name);
    if (scene < 0) {
        Log::Error("cannot load scene \"" + std::string(name) + "\": no scene of that name; staying in \"" +
                   m_activeSceneName + "\"");
        return;
    }
    // Only the request is noted; the switch comes at the start of the next RunFrame, so the
    // caller's own objects outlive this call. A second request before then replaces the first,
    // while a failed one leaves it standing.
    m_pendingLoad = scene;
}

void Runtime::OpenScene(int buildIndex) {
    AssertOwnThread();
    const int scene = FindScene(buildIndex);
    if (scene < 0) {
        Log::Error("cannot load scene with build index " + std::to_string(buildIndex) +
                   ": no such scene; staying in \"" + m_activeSceneName + "\"");
        return;
    }
    m_pendingLoad = scene;
}

// Swaps scenes in a fixed order: tear down the old one, free its memory, build the new one with
// hooks held back, then activate it as a whole.
void Runtime::ApplyPendingLoad() {
    if (m_pendingLoad < 0) {
        return;
    }
    // A copy: hooks and the builder itself may register scenes, which moves the registry (and the builder
    // that is running) in memory.
    const SceneEntry scene = m_scenes[static_cast<std::size_t>(m_pendingLoad)];
    // Cleared before any hook or the builder runs, so a load that one of them requests is kept for
    // the next frame instead of being wiped here.
    m_pendingLoad = -1;

    // Kept roots survive the change of scene; only the scene's own roots go.
    DestroyRoots(false);
    CancelSequencesOfInactiveOwners();
    m_sequences.Collect();
    Purge();

    // Set between teardown and build: hooks of the old scene still read the old name, the builder
    // already reads the new one.
    m_activeSceneName = scene.name;
    m_activeSceneIndex = scene.buildIndex;
    // While the count is above 0, attached components get no hooks. That way OnCreate and OnEnable
    // run only when the builder is done, and can find objects that were built after their own.
    ++m_suppressActivation;
    try {
        scene.builder(*this);
    } catch (const std::exception& e) {
        // What the builder made before it threw stays and is activated below; the frame goes on
        // with a partial scene.
        Log::Error("building scene \"" + scene.name + "\" failed: " + e.what());
    }
    --m_suppressActivation;
    // Roots() is a copy, so hooks may make or move roots during the walk. Kept roots are visited
    // too, but their components that are already enabled are passed over.
    for (SceneObject* root : Roots()) {
        ActivateTree(*root);
    }
    if (m_sceneEntered) {
        m_sceneEntered(scene.name);
    }
}

// ---------------------------------------------------------------- objects

SceneObject& Runtime::CreateObject(std::string name, SceneObject* parent) {
    AssertOwnThread();
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = object.get();
    m_objects.push_back(std::move(object));
    // A parent on its way out would take the new object down with it, or leave it pointing at freed memory.
    if (parent && !parent->destroyed() && !parent->m_destroying) {
        raw->m_parent = parent;
        parent->m_children.push_back(raw);
        // A child made under an inactive parent starts inactive, so components attached to it get
        // no hooks until the branch is activated.
        raw->m_activeInTree = parent->m_activeInTree;
    } else {
        m_sceneRoots.push_back(raw);
    }
    TreeChanged();
    return *raw;
}

// Copies one object and then, by recursion, its children. `made` collects the copies of the whole
// run, which is how the recursion tells originals from copies.
SceneObject& Runtime::CopyTree(const SceneObject& original, SceneObject* parent,
                               std::vector<const SceneObject*>& made) {
    // The copy may go under the original or one of its children; copy the children the original had
    // before, never the copies made on the way.
    const std::vector<SceneObject*> children = original.m_children;
    SceneObject& copy = CreateObject(original.name(), parent);
    made.push_back(&copy);
    copy.m_tag = original.m_tag;
    copy.m_layer = original.m_layer;
    copy.m_activatedSelf = original.m_activatedSelf;
    // Worked out afresh for the new place, not copied: an active original cloned under an inactive
    // parent gives a copy that is inactive in the tree though its own flag is on.
    copy.m_activeInTree = original.m_activatedSelf && (!copy.m_parent || copy.m_parent->m_activeInTree);
    TreeChanged();
    copy.m_transform.SetLocalPosition(original.m_transform.localPosition());
    copy.m_transform.SetLocalRotation(original.m_transform.localRotation());
    copy.m_transform.SetLocalScale(original.m_transform.localScale());
    for (const auto& component : original.m_components) {
        if (component->destroyed()) {
            continue;
        }
        if (!component->m_cloner) {
            Log::Error("a component of \"" + original.name() +
                       "\" cannot be copied; the copy goes without it");
            continue;
        }
        std::unique_ptr<Component> clone = component->m_cloner(*component);
        // Without its own cloner the clone could not be copied in turn.
        clone->m_cloner = component->m_cloner;
        copy.Attach(std::move(clone), component->m_hooks);
    }
    for (SceneObject* child : children) {
        // Example: A has the child B, and A is cloned under B. The copy A' is by then among B's
        // children when B is copied, so without this check the recursion would copy A' again and
        // never end.
        if (!child->destroyed() && std::find(made.begin(), made.end(), child) == made.end()) {
            CopyTree(*child, &copy, made);
        }
    }
    return copy;
}

SceneObject& Runtime::Clone(const SceneObject& original, SceneObject* parent) {
    // Hooks wait until the whole tree is copied, so they see its children and settings complete. A
    // counter rather than a flag lets this nest: inside a scene builder it goes from 1 to 2 and
    // back to 1, and the copy stays silent until the scene is activated.
    ++m_suppressActivation;
    std::vector<const SceneObject*> made;
    SceneObject& copy = CopyTree(original, parent, made);
    --m_suppressActivation;
    ActivateTree(copy);
    return copy;
}

// Queues the object for the end of a frame, even with no delay, so it still takes part in the rest
// of the current one. The delay counts game time, which stands still in a pause: asked at 10 s
// with a delay of 2, it is due at 12. A negative delay counts as 0. The entry holds a handle, not
// a pointer, so a target that dies earlier is simply skipped.
void Runtime::Destroy(SceneObject& object, float delay) {
    AssertOwnThread();
    if (!object.destroyed()) {
        m_delayedDestroys.push_back(
            DelayedDestroy{object.handle(), m_time.time + std::max(0.0f, delay), false});
    }
}

void Runtime::Destroy(Component& component, float delay) {
    AssertOwnThread();
    if (!component.destroyed()) {
        m_delayedDestroys.push_back(
            DelayedDestroy{component.handle(), m_time.time + std::max(0.0f, delay), true});
    }
}

// The hooks have run and Refs read null when this returns, but the memory stays until the next
// Purge. Sequences are cancelled once, after the whole tree has gone.
void Runtime::DestroyNow(SceneObject& object) {
    AssertOwnThread();
    DestroyObjectNow(object, true);
    CancelSequencesOfInactiveOwners();
}

void Runtime::DestroyNow(Component& component) {
    AssertOwnThread();
    DestroyComponentNow(component);
    CancelSequencesOfInactiveOwners();
}

// Works from the leaves up: children, then components, then the object itself, so a component's
// OnDestroy still has its object but no longer the children. `detach` is false where the list
// holding the object is dealt with by the caller: a dying parent, or DestroyRoots, which sweeps
// the root lists itself.
void Runtime::DestroyObjectNow(SceneObject& object, bool detach) {
    if (object.destroyed() || object.m_destroying) {
        return;
    }
    // Set before any hook runs: a hook that destroys this object again returns at the guard above,
    // and CreateObject puts no new child under it.
    object.m_destroying = true;
    // A child's hooks may move a later sibling away; that one is no longer ours to destroy.
    const std::vector<SceneObject*> children = object.m_children;
    for (SceneObject* child : children) {
        if (child->m_parent == &object) {
            DestroyObjectNow(*child, false);
        }
    }
    // The size is read anew on each turn, so a component that a hook adds meanwhile is destroyed
    // too.
    for (std::size_t i = 0; i < object.m_components.size(); ++i) {
        DestroyComponentNow(*object.m_components[i]);
    }
    if (detach) {
        auto unlink = [&object](std::vector<SceneObject*>& list) {
            list.erase(std::remove(list.begin(), list.end(), &object), list.end());
        };
        if (object.m_parent) {
            unlink(object.m_parent->m_children);
            object.m_parent = nullptr;
        } else {
            unlink(m_sceneRoots);
            unlink(m_keptRoots);
        }
    }
    object.m_activeInTree = false;
    // Released only after the hooks, so that they can still reach the object through a Ref; from
    // here on it reads as null.
    object.ReleaseHandle();
    TreeChanged();
    m_anyDestroyed = true;
}

// Mirrors activation: OnDisable runs only if OnEnable was the last of the two, and OnDestroy only
// if OnCreate ever ran. The flags change before the calls, so a hook that comes back here cannot
// run them twice.
void Runtime::DestroyComponentNow(Component& component) {
    if (component.destroyed() || component.m_destroying) {
        return;
    }
    component.m_destroying = true;
    if (component.m_enableOn) {
        component.m_enableOn = false;
        component.OnDisable();
    }
    if (component.m_created) {
        component.OnDestroy();
    }
    component.ReleaseHandle();
    TreeChanged();
    m_anyDestroyed = true;
    m_componentsDied = true;
}

void Runtime::DestroyRoots(bool keptToo) {
    const auto dead = [](SceneObject* o) { return o->destroyed(); };
    // The dying objects' hooks may make new roots (an effect spawned in OnDestroy) or move objects to the
    // root; those belong to what is being torn down and go in the next round. Objects a hook moved under
    // a surviving parent or kept across scenes are left alone.
    for (int round = 0; round < kMaxTeardownRounds; ++round) {
        std::vector<SceneObject*> doomed = m_sceneRoots;
        if (keptToo) {
            doomed.insert(doomed.end(), m_keptRoots.begin(), m_keptRoots.end());
        }
        // The normal way out. If an OnDestroy spawns one plain object, the first round takes the
        // scene, the second that object, and the third finds nothing left.
        if (doomed.empty()) {
            return;
        }
        for (SceneObject* root : doomed) {
            // Checked for each root just before its turn, since the hooks of an earlier one may
            // have destroyed, moved or kept it.
            if (!root->destroyed() && !root->m_parent && (keptToo || !root->m_kept)) {
                DestroyObjectNow(*root, false);
            }
        }
        m_sceneRoots.erase(std::remove_if(m_sceneRoots.begin(), m_sceneRoots.end(), dead),
                           m_sceneRoots.end());
        m_keptRoots.erase(std::remove_if(m_keptRoots.begin(), m_keptRoots.end(), dead), m_keptRoots.end());
    }
    Log::Error("objects kept being made while their scene was torn down; " +
               std::to_string(m_sceneRoots.size()) + " are left standing");
}

void Runtime::DestroyAll() {
    // The roots go first because their hooks may still start sequences, schedule calls or queue
    // destroys; the lines below then drop those as well.
    DestroyRoots(true);
    m_sequences.StopAll();
    m_sequences.Collect();
    m_calls.Clear();
    m_delayedDestroys.clear();
    Purge();
}

// Returns a copy, scene roots before kept ones, so callers may run hooks that change the real
// lists while they walk it.
std::vector<SceneObject*> Runtime::Roots() const {
    std::vector<SceneObject*> roots = m_sceneRoots;
    roots.insert(roots.end(), m_keptRoots.begin(), m_keptRoots.end());
    return roots;
}

// Visits parents before children and stops altogether once the visitor returns false. An inactive
// or destroyed object closes off its branch, but the walk goes on with its siblings. It runs over
// the live lists, so a visitor must not create, move or destroy objects.
void Runtime::VisitActive(const std::function<bool(SceneObject&)>& visitor) const {
    std::function<bool(SceneObject&)> walk = [&](SceneObject& object) {
        if (object.destroyed() || !object.m_activeInTree) {
            return true;
        }
        if (!visitor(object)) {
            return false;
        }
        for (SceneObject* child : object.m_children) {
            if (!walk(*child)) {
                return false;
            }
        }
        return true;
    };
    for (const auto* list : {&m_sceneRoots, &m_keptRoots}) {
        for (SceneObject* root : *list) {
            if (!walk(*root)) {
                return;
            }
        }
    }
}

// Sees active objects only. Where several share the name, the first in the walk wins: a parent
// before its children, scene roots before kept ones.
SceneObject* Runtime::FindObject(std::string_view name) const {
    SceneObject* found = nullptr;
    VisitActive([&](SceneObject& object) {
        if (object.name() == name) {
            found = &object;
        }
        return found == nullptr;
    });
    return found;
}

// Unlike FindObject, this also finds inactive objects; only destroyed ones and what hangs below
// them are passed over.
SceneObject* Runtime::FindAnyObject(std::string_view name) const {
    std::function<SceneObject*(SceneObject&)> walk = [&](SceneObject& object) -> SceneObject* {
        if (object.destroyed()) {
            return nullptr;
        }
        if (object.name() == name) {
            return &object;
        }
        for (SceneObject* child : object.m_children) {
            if (SceneObject* found = walk(*child)) {
                return found;
            }
        }
        return nullptr;
    };
    for (SceneObject* root : Roots()) {
        if (SceneObject* found = walk(*root)) {
            return found;
        }
    }
    return nullptr;
}

// Splits at the first slash: for "Menu/Title/Text" the root is "Menu" and FindChild gets
// "Title/Text". If several roots share the name, one that lacks the rest of the path does not end
// the search. Inactive roots count too.
SceneObject* Runtime::FindPath(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (SceneObject* root : Roots()) {
        if (root->destroyed() || root->name() != rootName) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root;
        }
        if (SceneObject* found = root->FindChild(path.substr(slash + 1))) {
            return found;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- component life

void Runtime::OnComponentAttached(Component& component) {
    // Bit n of the hook mask stands for list n: a mask of binary 101 enters lists 0 and 2. A
    // dispatch thus walks only the components that asked for its hook.
    for (int list = 0; list < kHookListCount; ++list) {
        if (component.m_hooks & (1u << list)) {
            m_hookLists[list].push_back(&component);
        }
    }
    if (m_suppressActivation == 0 && component.object().IsActive()) {
        ActivateComponents(component.object());
    }
}

// Brings an object's components up: OnCreate once in a component's life, even if the component is
// disabled, and OnEnable each time it comes on. A component that is already enabled is left alone,
// so calling this again does no harm.
void Runtime::ActivateComponents(SceneObject& object) {
    if (m_suppressActivation > 0) {
        return;
    }
    // Hooks may add components (handled on attach) or deactivate the object (then stop here).
    for (std::size_t i = 0; i < object.m_components.size() && object.m_activeInTree; ++i) {
        Component& c = *object.m_components[i];
        if (c.destroyed()) {
            continue;
        }
        if (!c.m_created) {
            // Set before the call: if OnCreate adds a component, the attach runs this method again
            // for the same object, which must not create this one twice.
            c.m_created = true;
            c.OnCreate();
        }
        // Everything is read again here because OnCreate may have disabled or destroyed the
        // component, or deactivated its object.
        if (c.m_enabled && !c.m_enableOn && !c.destroyed() && object.m_activeInTree) {
            c.m_enableOn = true;
            c.OnEnable();
            QueueStart(c);
        }
    }
}

// Parents are activated before their children. The m_activeInTree flags must be right beforehand,
// since they are only read here.
void Runtime::ActivateTree(SceneObject& object) {
    if (object.destroyed() || !object.m_activeInTree) {
        return;
    }
    ActivateComponents(object);
    const std::vector<SceneObject*> children = object.m_children;
    for (SceneObject* child : children) {
        ActivateTree(*child);
    }
}

void Runtime::DeactivateComponents(SceneObject& object) {
    // As in ActivateComponents: a hook that reactivates the object has already enabled what it needs; the
    // rest must not be disabled under an active object.
    for (std::size_t i = 0; i < object.m_components.size() && !object.m_activeInTree; ++i) {
        Component& c = *object.m_components[i];
        if (c.m_enableOn && !c.destroyed()) {
            c.m_enableOn = false;
            c.OnDisable();
        }
    }
}

void Runtime::QueueStart(Component& component) {
    // The two flags keep a component from being queued twice and from starting twice, however
    // often it is disabled and enabled again.
    if (!component.m_started && !component.m_startQueued) {
        component.m_startQueued = true;
        m_pendingStart.push_back(&component);
    }
}

void Runtime::RunStarts() {
    std::vector<Component*> waiting;
    // OnStart may create components; they are appended and started in this same pass.
    for (std::size_t i = 0; i < m_pendingStart.size(); ++i) {
        Component* c = m_pendingStart[i];
        if (c->destroyed()) {
            continue;
        }
        if (!c->IsRunning()) {
            // Not running just now: it stays marked as queued and is looked at again next frame,
            // until it can start or is purged.
            waiting.push_back(c);
            continue;
        }
        c->m_startQueued = false;
        c->m_started = true;
        c->OnStart();
    }
    m_pendingStart = std::move(waiting);
}

template <class Hook> void Runtime::Dispatch(HookList list, Hook hook) {
    std::vector<Component*>& components = m_hookLists[list];
    // Index walk: hooks may add components (appended, not started yet, so skipped this frame).
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i];
        // m_started is set in RunStarts, which comes after physics in the frame, so a new
        // component gets its first OnFrame before its first OnPhysicsStep.
        if (c->m_started && c->IsRunning()) {
            hook(c);
        }
    }
}

// One of three separate reasons to pause. The game resumes only when all three are off: in the
// background and covered at once, uncovering alone changes nothing.
void Runtime::SetAppPaused(bool paused) {
    m_backgrounded = paused;
    UpdatePause();
}

void Runtime::SetCovered(bool covered) {
    m_covered = covered;
    UpdatePause();
}

void Runtime::SetNoticeCovering(bool covering) {
    m_noticeCovering = covering;
    UpdatePause();
}

void Runtime::UpdatePause() {
    if (m_tellingPause) {
        return; // the round under way tells the change when it ends
    }
    m_tellingPause = true;
    // A hook may change a reason while it is being told. The nested call returns above, this round
    // finishes, and the loop compares again. If a hook answers the pause by lifting its only
    // reason, a second round tells everyone `false`, so the news arrives in order.
    while (m_application.paused != (m_backgrounded || m_covered || m_noticeCovering)) {
        const bool paused = !m_application.paused;
        m_application.paused = paused;
        std::vector<Component*>& components = m_hookLists[kHookListAppPause];
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i];
            // Asks for m_created, not m_started, so a component still waiting for its OnStart
            // hears of the pause too.
            if (c->m_created && c->IsRunning()) {
                c->OnAppPause(paused);
            }
        }
    }
    m_tellingPause = false;
}

// ---------------------------------------------------------------- sequences and delayed calls

std::uint64_t Runtime::StartSequence(Component& owner, Sequence sequence) {
    AssertOwnThread();
    // Takes the handle out of the Sequence, so from here on this method must either destroy it or
    // pass it on. A return of 0 means nothing was started.
    auto handle = sequence.Release();
    if (!handle) {
        return 0;
    }
    if (owner.destroyed() || !owner.m_object || !owner.object().IsActive()) {
        Log::Warning("cannot start a sequence on \"" + (owner.m_object ? owner.name() : std::string("?")) +
                     "\": the object is inactive or destroyed");
        // Nobody else owns the handle any more; without this the coroutine's frame would leak.
        handle.destroy();
        return 0;
    }
    return m_sequences.Start(m_time, owner.handle(), handle);
}

void Runtime::StopSequence(std::uint64_t id) {
    m_sequences.Stop(id);
}

void Runtime::StopSequencesOf(const Component& owner) {
    m_sequences.StopOwnedBy(owner.handle());
}

void Runtime::CancelSequencesOfInactiveOwners() {
    m_sequences.CancelInactiveOwners();
}

void Runtime::ScheduleCall(Component& target, std::string key, std::function<void()> call, float delay,
                           float interval) {
    AssertOwnThread();
    m_calls.Schedule(target, std::move(key), std::move(call), delay, interval, m_time);
}

void Runtime::CancelScheduledCalls(const Component& target, const std::string& key) {
    m_calls.Cancel(target.handle(), key);
}

bool Runtime::HasScheduledCalls(const Component& target, const std::string& key) const {
    return m_calls.Has(target.handle(), key);
}

// ---------------------------------------------------------------- frame loop

void Runtime::AddSystem(FrameSystem& system) {
    AssertOwnThread();
    // The frame walks the systems while calling them; a change under that walk would skip or repeat one.
    FE_ASSERT(!m_inSystemCall);
    // The assert above is fatal in dev builds; this refuses the call where the program runs on.
    FE_FAIL_IF(m_inSystemCall, "AddSystem: a system cannot be added from inside a system's call; refused");
    FE_FAIL_IF(std::find(m_systems.begin(), m_systems.end(), &system) != m_systems.end(),
               "AddSystem: that system is already added; it still runs once per frame");
    // A plain pointer that the runtime does not own: a system must be removed before it is
    // destroyed. Systems are called in the order they were added.
    m_systems.push_back(&system);
}

void Runtime::RemoveSystem(FrameSystem& system) {
    AssertOwnThread();
    FE_ASSERT(!m_inSystemCall);
    FE_FAIL_IF(m_inSystemCall,
               "RemoveSystem: a system cannot be removed from inside a system's call; refused");
    m_systems.erase(std::remove(m_systems.begin(), m_systems.end(), &system), m_systems.end());
}

// Turns uneven frames into ticks of equal length and carries the rest over. With a step of 0.02 s,
// a frame of 0.05 s gives two ticks and leaves 0.01; another such frame makes 0.06 and gives
// three. A paused frame adds 0 and so no tick.
void Runtime::RunPhysics() {
    const double step = m_time.physicsStepLength;
    // Written this way round so that a NaN step is turned away along with 0 and negative ones.
    if (!(step > 0.0)) {
        return;
    }
    m_physicsAccumulator += m_time.frameStep;
    // Every tick of the longest frame a host lets through, at this time scale, and what the last frame
    // left over; a longer frame (a caller's own huge step) drops the rest rather than spiralling.
    const double longest = static_cast<double>(kLongestFrameStep) * std::max(1.0f, m_time.scale);
    // If the longest frame were 0.25 s at scale 1 and the step 0.1 s, this would give 3 + 1 = 4:
    // the rounded-up ticks and one for the carried rest.
    const int most = static_cast<int>(std::ceil(longest / step)) + 1;
    int ticks = 0;
    // The small slack lets a sum that rounding left just short of a step still tick now. The
    // accumulator may then dip a hair below 0, which the next frame makes up.
    while (m_physicsAccumulator + kTimeEpsilon * 0.1 >= step) {
        m_physicsAccumulator -= step;
        // Counted before the tick runs, so exactly `most` ticks happen and the next one is dropped
        // with the remaining time.
        if (++ticks > most) {
            m_physicsAccumulator = 0.0;
            break;
        }
        m_time.inPhysicsStep = true;
        Dispatch(kHookListPhysicsStep, [](Component* c) { c->OnPhysicsStep(); });
        // Raised only around the systems' loop; component hooks run before it and may still add or
        // remove systems.
        m_inSystemCall = true;
        for (FrameSystem* system : m_systems) {
            system->PhysicsStep(m_time.physicsStepLength);
        }
        m_inSystemCall = false;
        m_time.inPhysicsStep = false;
    }
}

void Runtime::RunDelayedDestroys() {
    if (m_delayedDestroys.empty()) {
        return;
    }
    // Split before anything is destroyed, because a hook may call Destroy and so append to
    // m_delayedDestroys. Such a new entry waits for the end of the next frame, even with no delay.
    std::vector<DelayedDestroy> due;
    std::vector<DelayedDestroy> later;
    for (const DelayedDestroy& d : m_delayedDestroys) {
        (m_time.time + kTimeEpsilon >= d.due ? due : later).push_back(d);
    }
    m_delayedDestroys = std::move(later);
    for (const DelayedDestroy& d : due) {
        Object* target = Object::Resolve(d.target);
        // An earlier entry, or the destruction of a parent, may already have taken this one.
        if (!target) {
            continue;
        }
        if (d.isComponent) {
            DestroyComponentNow(*static_cast<Component*>(target));
        } else {
            DestroyObjectNow(*static_cast<SceneObject*>(target), true);
        }
    }
    CancelSequencesOfInactiveOwners();
}

// Frees what was only marked as destroyed. It must not run while a loop still holds pointers to
// objects or components.
void Runtime::Purge() {
    m_sequences.Collect();
    if (!m_anyDestroyed) {
        return;
    }
    m_anyDestroyed = false;
    auto gone = [](Component* c) { return c->destroyed(); };
    // The lists of plain pointers are cleaned first: their test reads the component, which would
    // be freed memory once the owners below have let go.
    for (auto& list : m_hookLists) {
        list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
    }
    m_pendingStart.erase(std::remove_if(m_pendingStart.begin(), m_pendingStart.end(), gone),
                         m_pendingStart.end());
    if (m_componentsDied) {
        m_componentsDied = false;
        for (auto& object : m_objects) {
            auto& components = object->m_components;
            components.erase(
                std::remove_if(components.begin(), components.end(),
                               [](const std::unique_ptr<Component>& c) { return c->destroyed(); }),
                components.end());
        }
    }
    m_objects.erase(std::remove_if(m_objects.begin(), m_objects.end(),
                                   [](const std::unique_ptr<SceneObject>& o) { return o->destroyed(); }),
                    m_objects.end());
    TreeChanged();
}

void Runtime::RunFrame(float realFrameStep) {
    AssertOwnThread();
    // A NaN let through here would stick in the clocks, since every later time is a sum built on
    // them.
    FE_FAIL_IF(!std::isfinite(realFrameStep) || realFrameStep < 0.0f,
               "RunFrame: a frame step must be finite and 0 s or more, not " + std::to_string(realFrameStep) +
                   "; the frame is not run");
    // With several runtimes alive, the facades must act on the one whose frame runs. It stays
    // current afterwards.
    g_current = this;
    ApplyPendingLoad();

    // Clearing the edges once they are sampled makes a press count in one frame only.
    m_sampledInput = m_pendingInput;
    m_pendingInput.ClearEdges();
    // A game in the background neither moves on nor feels a touch: the screen in front has them.
    const bool paused = m_application.paused;
    m_input = paused ? InputState{} : m_sampledInput;
    m_time.realFrameStep = realFrameStep;
    // Two clocks: real time also runs in a pause, game time is scaled and stops. At scale 0.5 a
    // real step of 0.02 s moves the game by 0.01 s.
    m_time.frameStep = paused ? 0.0f : realFrameStep * m_time.scale;
    m_time.time += m_time.frameStep;
    m_time.realTime += realFrameStep;
    ++m_time.frameNumber;
    m_inSystemCall = true;
    for (FrameSystem* system : m_systems) {
        system->BeginFrame(m_time.realTime);
    }
    m_inSystemCall = false;

    RunPhysics();

    // Comes right before the frame hooks, so a component's OnStart precedes its first OnFrame and
    // both can fall in the same frame.
    RunStarts();
    Dispatch(kHookListFrame, [](Component* c) { c->OnFrame(); });

    // Sequences and scheduled calls sit between the two hooks, so OnLateFrame sees what they
    // changed.
    m_sequences.ResumeDue(m_time);
    m_calls.RunDue(m_time);
    m_sequences.Collect();

    Dispatch(kHookListLateFrame, [](Component* c) { c->OnLateFrame(); });

    m_inSystemCall = true;
    for (FrameSystem* system : m_systems) {
        system->EndFrame(m_time.frameStep);
    }
    m_inSystemCall = false;
    Dispatch(kHookListOverlay, [](Component* c) { c->OnOverlay(); });

    // Last, when no hook list is being walked, and before Purge, which can then free these objects
    // in the same frame.
    RunDelayedDestroys();
    Purge();
}

// ---------------------------------------------------------------- free functions

namespace {

// The runtime the facades act on, on its own thread; nullptr when there is none.
Runtime* Facade() {
    Runtime* runtime = Runtime::Current();
    if (runtime) {
        runtime->AssertOwnThread();
    }
    return runtime;
}

const std::string& NoSceneName() {
    // The caller gets a reference, so the empty name has to outlive the call.
    static const std::string empty;
    return empty;
}

} // namespace

SceneObject* FindObject(std::string_view name) {
    Runtime* runtime = Facade();
    FE_FAIL_IF(!runtime, "FindObject: no runtime is current; nothing is found", nullptr);
    return runtime->FindObject(name);
}
// The functions that act on an existing object use that object's own runtime, which need not be
// the current one; FindObject, CreateObject and Scenes go by the current one.
void Destroy(SceneObject& object, float delay) {
    object.runtime().Destroy(object, delay);
}
void Destroy(Component& component, float delay) {
    component.object().runtime().Destroy(component, delay);
}
void DestroyNow(SceneObject& object) {
    object.runtime().DestroyNow(object);
}
void DestroyNow(Component& component) {
    component.object().runtime().DestroyNow(component);
}
SceneObject& Clone(const SceneObject& original, SceneObject* parent) {
    return original.runtime().Clone(original, parent);
}
SceneObject& CreateObject(std::string name, SceneObject* parent) {
    Runtime* runtime = Facade();
    // No object can be made, and no reference returned, without a runtime.
    FE_ASSERT(runtime != nullptr);
    return runtime->CreateObject(std::move(name), parent);
}
std::uint64_t StartSequence(Component& owner, Sequence sequence) {
    return owner.object().runtime().StartSequence(owner, std::move(sequence));
}

// The old scene stays active until the next frame begins, so activeName() read right after this
// still gives the old name.
void Scenes::Load(std::string_view name) {
    Runtime* runtime = Facade();
    FE_FAIL_IF(!runtime, "Scenes::Load: no runtime is current; nothing is loaded");
    runtime->OpenScene(name);
}
void Scenes::Load(int buildIndex) {
    Runtime* runtime = Facade();
    FE_FAIL_IF(!runtime, "Scenes::Load: no runtime is current; nothing is loaded");
    runtime->OpenScene(buildIndex);
}
const std::string& Scenes::activeName() {
    Runtime* runtime = Facade();
    FE_FAIL_IF(!runtime, "Scenes::activeName: no runtime is current; it reads empty", NoSceneName());
    return runtime->activeSceneName();
}
int Scenes::activeIndex() {
    Runtime* runtime = Facade();
    FE_FAIL_IF(!runtime, "Scenes::activeIndex: no runtime is current; it reads -1", -1);
    return runtime->activeSceneIndex();
}
