#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

class Runtime;

// A node of a scene: name, tag, layer, active flag, parent and ordered children, a transform and ordered
// components. Objects are made by Runtime::CreateObject and owned by the runtime; hold them through Ref.
// Active in the hierarchy means this object and every ancestor are active. Changing activation, parents
// or components from inside a hook is allowed: the hooks it causes run before the call returns, and the
// frame's walks never see half-changed lists.
class SceneObject : public Object {
public:
    SceneObject(Runtime& runtime, std::string name);
    SceneObject(const SceneObject&) = delete;
    ~SceneObject() override;

    Runtime& runtime() const { return *m_runtime; }

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool HasTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    bool IsActivatedSelf() const { return m_activatedSelf; }
    bool IsActive() const { return m_activeInTree; }
    void SetActivated(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    SceneObject* parent() const { return m_parent; }
    // Moves this object under `parent` (nullptr: to the scene root), appended after its siblings. With
    // keepWorldPose the world pose is kept, otherwise the local values are.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    std::size_t childNumber() const { return m_children.size(); }
    // nullptr when out of range.
    SceneObject* child(std::size_t index) const;
    // A direct child by name, or a path of names separated by '/' ("Panel/Yes"); inactive ones included.
    SceneObject* FindChild(std::string_view pathOrName) const;
    const std::vector<SceneObject*>& children() const { return m_children; }
    // The path of names from the scene root, "Canvas/Panel/Yes".
    std::string Path() const;

    template <class T, class... Args> T* Add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "Add takes a Component type");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        if constexpr (std::is_copy_constructible_v<T>) {
            raw->m_cloner = [](const Component& c) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(c));
            };
        }
        Attach(std::move(component), Component::HooksOf<T>());
        return raw;
    }

    template <class T> T* Get() const {
        for (const auto& c : m_components) {
            if (!c->destroyed()) {
                if (T* match = dynamic_cast<T*>(c.get())) {
                    return match;
                }
            }
        }
        return nullptr;
    }

    template <class T> std::vector<T*> GetAll() const {
        std::vector<T*> found;
        for (const auto& c : m_components) {
            if (T* match = dynamic_cast<T*>(c.get()); match && !c->destroyed()) {
                found.push_back(match);
            }
        }
        return found;
    }

    // Depth first from this object; inactive objects are skipped unless includeInactive.
    template <class T> T* FindInTree(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInTree) {
            return nullptr;
        }
        if (T* own = Get<T>()) {
            return own;
        }
        for (SceneObject* c : m_children) {
            if (T* found = c->FindInTree<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T> T* FindUpTree() const {
        for (const SceneObject* o = this; o; o = o->m_parent) {
            if (T* found = o->Get<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    // Whether any component ever added here overrides a hook (a HookBit or PhysicsHookBit); it stays
    // true after that component goes, so it only tells when none can.
    bool MayOverride(std::uint32_t hook) const { return (m_hooksEver & hook) != 0; }

    // Keeps this object (moved to the scene root) when the next scene loads.
    void KeepAcrossScenes();
    bool keptAcrossScenes() const { return m_kept; }

private:
    friend class Runtime;

    void Attach(std::unique_ptr<Component> component, std::uint32_t hooks);
    void RefreshActiveInTree();

    Runtime* m_runtime;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activatedSelf = true;
    bool m_activeInTree = true;
    bool m_kept = false;
    bool m_destroying = false; // its hooks run on the way out; nested destroys and re-parenting wait
    SceneObject* m_parent = nullptr;
    std::vector<SceneObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    std::uint32_t m_hooksEver = 0; // union of the hooks of every component added
    Transform m_transform{*this};
};
