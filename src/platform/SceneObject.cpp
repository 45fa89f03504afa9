#include "platform/SceneObject.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Runtime.h"

SceneObject::SceneObject(Runtime& runtime, std::string name) : m_runtime(&runtime), m_name(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActivated(bool active) {
    if (destroyed() || m_activatedSelf == active) {
        return;
    }
    m_activatedSelf = active;
    RefreshActiveInTree();
}

void SceneObject::RefreshActiveInTree() {
    const bool now = m_activatedSelf && (!m_parent || m_parent->m_activeInTree);
    if (now == m_activeInTree) {
        return;
    }
    m_activeInTree = now;
    Runtime::TreeChanged();
    if (now) {
        m_runtime->ActivateComponents(*this);
    } else {
        m_runtime->DeactivateComponents(*this);
    }
    // Children may be re-parented by the hooks above; walk a snapshot of live ones.
    const std::vector<SceneObject*> children = m_children;
    for (SceneObject* c : children) {
        if (!c->destroyed() && c->m_parent == this) {
            c->RefreshActiveInTree();
        }
    }
    if (!now) {
        m_runtime->CancelSequencesOfInactiveOwners();
    }
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (destroyed() || parent == m_parent) {
        return;
    }
    if (m_destroying || (parent && (parent->destroyed() || parent->m_destroying))) {
        // The destruction under way would miss this object or free its new parent under it.
        Log::Error("cannot parent \"" + m_name + "\": it or its new parent is being destroyed");
        return;
    }
    for (SceneObject* p = parent; p; p = p->m_parent) {
        if (p == this) {
            Log::Error("cannot parent \"" + m_name + "\" under its own descendant");
            return;
        }
    }
    const Vec3 worldPosition = m_transform.position();
    const Quat worldRotation = m_transform.rotation();
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        m_runtime->m_sceneRoots.erase(
            std::remove(m_runtime->m_sceneRoots.begin(), m_runtime->m_sceneRoots.end(), this),
            m_runtime->m_sceneRoots.end());
        m_runtime->m_keptRoots.erase(
            std::remove(m_runtime->m_keptRoots.begin(), m_runtime->m_keptRoots.end(), this),
            m_runtime->m_keptRoots.end());
    }
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
        m_kept = false;
    } else {
        (m_kept ? m_runtime->m_keptRoots : m_runtime->m_sceneRoots).push_back(this);
    }
    Runtime::TreeChanged();
    if (keepWorldPose) {
        m_transform.SetPosition(worldPosition);
        m_transform.SetRotation(worldRotation);
    }
    RefreshActiveInTree();
}

SceneObject* SceneObject::child(std::size_t index) const {
    return index < m_children.size() ? m_children[index] : nullptr;
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* c : at->m_children) {
            if (!c->destroyed() && c->m_name == part) {
                next = c;
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<SceneObject*>(at);
}

std::string SceneObject::Path() const {
    return m_parent ? m_parent->Path() + "/" + m_name : m_name;
}

void SceneObject::KeepAcrossScenes() {
    if (destroyed() || m_destroying) {
        return;
    }
    if (m_parent) {
        // Only roots survive a load, so a kept child moves to the root first, as it stands in the world.
        SetParent(nullptr, true);
    }
    // The move may have run activation hooks that destroyed this object or moved it again.
    if (m_kept || destroyed() || m_parent) {
        return;
    }
    auto& roots = m_runtime->m_sceneRoots;
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    m_runtime->m_keptRoots.push_back(this);
    m_kept = true;
    Runtime::TreeChanged();
}

void SceneObject::Attach(std::unique_ptr<Component> component, std::uint32_t hooks) {
    Component& c = *component;
    c.m_object = this;
    c.m_hooks = hooks;
    m_hooksEver |= hooks;
    m_components.push_back(std::move(component));
    Runtime::TreeChanged();
    if (destroyed()) {
        // Its object is gone (memory lives to the end of the frame): the component goes with it, unhooked,
        // so no frame walk keeps a pointer to it past the object's memory.
        Log::Error("a component was added to \"" + m_name + "\" after it was destroyed");
        c.ReleaseHandle();
        m_runtime->m_anyDestroyed = true;
        m_runtime->m_componentsDied = true;
        return;
    }
    m_runtime->OnComponentAttached(c);
}
