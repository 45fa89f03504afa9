/*
 * Switches its own object off when a collider with one of five exact names enters.
 */
#include "objectives/StopController.h"

#include <string_view>

#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"

void StopController::OnBodyEnter(Collider& other) {
    // The name is read from the collider's own object, not from the body it belongs to, so
    // renaming a vehicle part changes what counts.
    const std::string_view name = other.object().name();
    if (name == "Body" || name == "Back" || name == "Center" || name == "Front" || name == "Bus") {
        object().SetActivated(false);
    }
}
