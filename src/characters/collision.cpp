/*
 * Hides tagged objects by switching off their renderer on entry and switching it on again on exit.
 * `iList` is the memory between the two reports: entry adds an object, and exit acts only on
 * objects found there. Both handlers do nothing until the sequence begun at start has armed the
 * volume.
 */
#include "characters/collision.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Drawer.h"

namespace {

// The object that carries the tag: the collider's own, or the body's its collider belongs to.
SceneObject* TaggedObject(const Collider& other, std::string_view tag) {
    if (other.object().HasTag(tag)) {
        return &other.object();
    }
    const RigidBody* body = other.AttachedBody();
    return body && body->object().HasTag(tag) ? &body->object() : nullptr;
}

void ShowRenderer(SceneObject& object, bool shown) {
    if (Drawer* renderer = object.Get<Drawer>()) {
        renderer->SetEnabled(shown);
    }
}

} // namespace

void collision::OnStart() {
    StartSequence(startChecker());
}

Sequence collision::startChecker() {
    co_await Wait(kArmDelay);
    m_startCollisionCheck = true;
}

void collision::DropDestroyed() {
    // A reference to a destroyed object tests false, which is how stale entries are picked out.
    iList.erase(std::remove_if(iList.begin(), iList.end(), [](const Ref<SceneObject>& o) { return !o; }),
                iList.end());
}

void collision::OnBodyEnter(Collider& other) {
    if (!m_startCollisionCheck) {
        return;
    }
    DropDestroyed();
    SceneObject* object = TaggedObject(other, "Ignore");
    // An object is listed once even if several of its colliders enter, so a single erase on
    // leaving removes it fully.
    if (!object || std::find(iList.begin(), iList.end(), Ref<SceneObject>(object)) != iList.end()) {
        return;
    }
    ShowRenderer(*object, false);
    iList.emplace_back(object);
}

void collision::OnBodyLeave(Collider& other) {
    if (!m_startCollisionCheck) {
        return;
    }
    DropDestroyed();
    // Looks for the collider's own object first, then its body's, since either may have been the
    // one hidden. The list decides here, not the tag.
    for (SceneObject* candidate :
         {&other.object(),
          other.AttachedBody() ? &other.AttachedBody()->object() : static_cast<SceneObject*>(nullptr)}) {
        // A collider without a body gives a null second candidate.
        if (!candidate) {
            continue;
        }
        const auto found = std::find(iList.begin(), iList.end(), Ref<SceneObject>(candidate));
        if (found != iList.end()) {
            iList.erase(found);
            ShowRenderer(*candidate, true);
            return;
        }
    }
}
