#include "player/CarryPose.h"

#include "flow/LevelManager.h"
#include "platform/animation/Animation.h"
#include "player/PlayerController.h"

namespace {

bool Uses(CarryPose::Grip grip, bool left) {
    switch (grip) {
    case CarryPose::Grip::BothHands:
        return true;
    case CarryPose::Grip::LeftHand:
        return left;
    case CarryPose::Grip::RightHand:
        return !left;
    }
    return false;
}

} // namespace

Vec3 CarryPose::ArmTurn(Grip grip, bool left) {
    const float side = left ? -1.0f : 1.0f;
    switch (grip) {
    case Grip::BothHands:
        // Forward to the load's sides, a little apart, as the holding walk holds them.
        return Vec3(-65.0f, 0.0f, 8.0f * side);
    case Grip::LeftHand:
        // Held out before her, as one reads a list on the way.
        return Vec3(-50.0f, 0.0f, 0.0f);
    case Grip::RightHand:
        // A basket's weight: the arm hangs, a little forward and clear of the hip.
        return Vec3(-15.0f, 0.0f, 14.0f * side);
    }
    return Vec3(0.0f);
}

bool CarryPose::Striking() const {
    const auto animations = object().GetAll<Animation>();
    for (std::size_t i = 1; i < animations.size(); ++i) {
        if (animations[i]->IsPlaying()) {
            return true;
        }
    }
    return false;
}

void CarryPose::OnLateFrame() {
    const bool carrying = walking && walking->Trigger && walking->PlayerBody.get() == &object();
    const LevelManager* levels = walking ? walking->object().Get<LevelManager>() : nullptr;
    const int level = levels != nullptr ? levels->CurrentLevel : 0;
    SceneObject* arms[2] = {object().FindChild("Figure/ArmL"), object().FindChild("Figure/ArmR")};
    const bool striking = Striking();
    for (const Load& load : loads) {
        if (!load.item) {
            continue;
        }
        const bool shown = carrying && load.level == level;
        if (load.whileCarrying && load.item->IsActivatedSelf() != shown) {
            load.item->SetActivated(shown);
        }
        if (!load.item->IsActive() || striking) {
            continue;
        }
        for (int arm = 0; arm < 2; ++arm) {
            if (arms[arm] != nullptr && Uses(load.grip, arm == 0)) {
                arms[arm]->transform().SetLocalEuler(ArmTurn(load.grip, arm == 0));
            }
        }
    }
}
