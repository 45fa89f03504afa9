#include "objectives/CCTV.h"

#include "flow/LevelManager.h"
#include "objectives/ObjectiveLinks.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"

void CCTV::OnBodyStay(Collider& other) {
    if (m_caught || !ObjectiveLinks::IsTagged(other, "Player")) {
        return;
    }
    m_caught = true;
    Log::Info(other.object().name());
    if (LevelManager* manager = ObjectiveLinks::Manager("CCTV")) {
        StartSequence(manager->LevelFailed(FailReason::SeenByCamera));
    }
}
