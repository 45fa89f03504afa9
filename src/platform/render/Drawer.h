#pragma once

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"

// Something the world draws on its object. Only data here: the window build draws every renderer that is
// enabled on an active object (IsRunning), with its materials; disabling it hides the object's
// look while the object and its colliders stay. Copies share the materials of the original.
class Drawer : public Component {
public:
    // Slot 0 is "the material"; further slots are for meshes with several surfaces.
    std::vector<std::shared_ptr<Material>> materials;

    // The material in slot 0, or nullptr when there is none.
    const std::shared_ptr<Material>& material() const;
    // Puts `material` into slot 0 (adding the slot if needed); nullptr leaves the slot empty.
    void SetMaterial(std::shared_ptr<Material> material);

    bool visible() const { return IsRunning(); }

    // The drawn shape's box in the object's own space; empty when the renderer draws nothing.
    virtual Bounds localBounds() const { return {}; }
    // localBounds carried into world space (the box around its eight corners).
    Bounds worldBounds() const;
};
