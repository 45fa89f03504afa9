#include "objectives/CCTV.h"

#include "flow/LevelManager.h"
#include "objectives/ObjectiveLinks.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"

void CCTV::OnBodyStay(Collider& other) {
    // A sensing volume is nobody standing in the zone: the car's reach for the driver, which rides round
    // the car and reaches through the shop's wall from the street, must not get a driver caught.
    if (m_caught || other.IsSensor() || !ObjectiveLinks::IsTagged(other, "Player")) {
        return;
    }
    m_caught = true;
    Log::Info(other.object().name());
    if (LevelManager* manager = ObjectiveLinks::Manager("CCTV")) {
        StartSequence(manager->LevelFailed(FailReason::SeenByCamera));
    }
}
