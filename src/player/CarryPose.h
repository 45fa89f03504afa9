#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

class PlayerController;

// How the player's figure holds what it carries, on the figure's body. Each load is a scene object under
// the body, placed where the gripping hands are once the arms hold it: while a load is shown, its arms
// are held in that grip over whatever clip plays (a run swings the legs and leaves the arms on the load),
// except while a blow of the body's other animation plays. A load marked `whileCarrying` is what the
// objective of its `level` handed over by setting the carrying flag alone: it shows while that level
// runs, the walking controller's flag is set and this body is the one it walks.
// Runs after every frame's clips have posed the limbs (OnLateFrame), before the frame is drawn.
class CarryPose : public Component {
public:
    enum class Grip {
        BothHands, // in front, both arms forward round it
        LeftHand,  // the left hand held out forward
        RightHand, // hanging from the right hand, the arm a little away from the side
    };
    struct Load {
        Ref<SceneObject> item;
        Grip grip = Grip::BothHands;
        bool whileCarrying = false;
        int level = 0; // the level whose carrying shows it (whileCarrying)
    };

    Ref<PlayerController> walking;
    std::vector<Load> loads;

    // The turn of the arm (left or right) that holds a load in `grip`, in degrees about the shoulder.
    static Vec3 ArmTurn(Grip grip, bool left);

    void OnLateFrame() override;

private:
    bool Striking() const;
};
