/*
 * Keeps one list of the widgets that are currently enabled and works out on request whether a
 * widget can be seen. OnEnable adds a widget once; OnDisable and OnDestroy both take it out, so
 * that the list keeps no pointer to a destroyed widget.
 */
#include "flow/HudElement.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiPlacement.h"

namespace {

std::vector<HudElement*>& Registry() {
    static std::vector<HudElement*> elements;
    return elements;
}

void Forget(HudElement* element) {
    std::erase(Registry(), element);
}

} // namespace

bool HudElement::Shown() const {
    if (!object().IsActive() || !IsRunning()) {
        return false;
    }
    for (const SceneObject* node = &object(); node; node = node->parent()) {
        if (const Canvas* canvas = node->Get<Canvas>(); canvas && !canvas->enabled()) {
            return false;
        }
    }
    const UiRect rect = ScreenRect();
    return rect.max.x > rect.min.x && rect.max.y > rect.min.y;
}

UiRect HudElement::ScreenRect() const {
    const UiPlacement* placement = object().Get<UiPlacement>();
    return placement ? placement->ScreenRect() : UiRect{};
}

// Hands out the live list itself, not a copy: enabling or disabling a widget while walking the
// list invalidates the walk.
const std::vector<HudElement*>& HudElement::Active() {
    return Registry();
}

void HudElement::OnEnable() {
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) {
        Registry().push_back(this);
    }
}

void HudElement::OnDisable() {
    Forget(this);
}

void HudElement::OnDestroy() {
    Forget(this);
}
