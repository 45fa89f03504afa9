/*
 * Finds the "ScriptManager" object and answers the characters' questions through the components on
 * it. Manager and Controller fetch their component anew on each call, and the level, player and
 * distance queries build on those two. When a link in that chain is absent, queries return a
 * neutral value, so callers need no checks of their own before asking.
 */
#include "characters/ScriptLinks.h"

#include <limits>
#include <string>

#include "flow/LevelManager.h"
#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "player/PlayerController.h"

namespace {

// Every character asks several times a frame; a search of the whole scene each time would cost more
// than the characters themselves. The object found last is asked again while it is still the active
// "ScriptManager" of the running scene; otherwise the scene is searched again.
SceneObject* ScriptManagerObject() {
    static Ref<SceneObject> last;
    static const Runtime* lastRuntime = nullptr;
    SceneObject* found = last.get();
    // The remembered object is dropped once it is destroyed, switched off or renamed, or when
    // another runtime is current.
    if (found && lastRuntime == Runtime::Current() && found->IsActive() && found->name() == "ScriptManager") {
        return found;
    }
    found = FindObject("ScriptManager");
    // A failed search is stored as null, so the next call searches again and finds a manager that
    // appears later.
    last = found;
    lastRuntime = Runtime::Current();
    return found;
}

} // namespace

LevelManager* ScriptLinks::Manager() {
    SceneObject* scriptManager = ScriptManagerObject();
    return scriptManager ? scriptManager->Get<LevelManager>() : nullptr;
}

PlayerController* ScriptLinks::Controller() {
    SceneObject* scriptManager = ScriptManagerObject();
    return scriptManager ? scriptManager->Get<PlayerController>() : nullptr;
}

SceneObject* ScriptLinks::PlayerBody() {
    PlayerController* controller = Controller();
    return controller ? controller->PlayerBody.get() : nullptr;
}

int ScriptLinks::CurrentLevel() {
    LevelManager* manager = Manager();
    // Level 0 matches none of the levels the characters treat specially, so they follow their
    // ordinary rules.
    return manager ? manager->CurrentLevel : 0;
}

void ScriptLinks::StartLevelComplete(Component& caller) {
    if (LevelManager* manager = Manager()) {
        caller.StartSequence(manager->LevelComplete());
        return;
    }
    Log::Warning("\"" + caller.name() + "\" cannot complete the level: there is no level manager");
}

void ScriptLinks::StartLevelFailed(Component& caller, FailReason reason) {
    if (LevelManager* manager = Manager()) {
        caller.StartSequence(manager->LevelFailed(reason));
        return;
    }
    Log::Warning("\"" + caller.name() + "\" cannot fail the level: there is no level manager");
}

bool ScriptLinks::IsTagged(const Collider& collider, std::string_view tag) {
    if (collider.object().HasTag(tag)) {
        return true;
    }
    const RigidBody* body = collider.AttachedBody();
    // The body's object is asked only when it differs from the collider's own, whose tag has
    // already been tested.
    return body && &body->object() != &collider.object() && body->object().HasTag(tag);
}

bool ScriptLinks::IsNamed(const Collider& collider, std::string_view name) {
    if (collider.object().name() == name) {
        return true;
    }
    const RigidBody* body = collider.AttachedBody();
    return body && body->object().name() == name;
}

float ScriptLinks::DistanceToPlayer(const Transform& from) {
    const SceneObject* body = PlayerBody();
    if (!body) {
        // The largest float makes any "nearer than" test fail: with no player, nobody is near.
        return std::numeric_limits<float>::max();
    }
    return glm::distance(from.position(), body->transform().position());
}

void ScriptLinks::Face(Transform& who, const Transform& target) {
    Vec3 at = target.position();
    // Aiming at the target's place but at its own height keeps the figure from tilting: from
    // height 0 towards a head at 1.8, it looks at height 0.
    at.y = who.position().y;
    who.LookAt(at);
}
