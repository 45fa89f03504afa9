#include "flow/LevelManager.h"
#include "objectives/DoorOpen.h"
#include "objectives/TransWall.h"
#include "objectives/TransparentOn.h"
#include "objectives/TransparentWall2.h"
#include "objectives/TransparentWall3.h"
#include "objectives/TransparentWall4.h"
#include "platform/Runtime.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "scenes/FlowWidgets.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

void WireHouse(Runtime& runtime, LevelManager& manager) {
    if (!manager.PlayerHouse) {
        return;
    }
    SceneObject& house = *manager.PlayerHouse;
    Volume(runtime, house, "Room1Door", Vec3(-3.0f, 0.0f, 8.0f), Vec3(1.5f, 2.0f, 1.0f))
        .Add<TransparentWall2>();
    Volume(runtime, house, "Room2Door", Vec3(3.0f, 0.0f, 8.0f), Vec3(1.5f, 2.0f, 1.0f))
        .Add<TransparentWall3>();
    Volume(runtime, house, "Room3Door", Vec3(0.0f, 0.0f, 12.0f), Vec3(1.5f, 2.0f, 1.0f))
        .Add<TransparentWall4>();
    Volume(runtime, house, "Room3Hall", Vec3(0.0f, 0.0f, 14.0f), Vec3(3.0f, 2.0f, 2.0f)).Add<TransparentOn>();
    Volume(runtime, house, "Level6Hall", Vec3(-6.0f, 0.0f, 4.0f), Vec3(2.0f, 2.0f, 2.0f)).Add<TransWall>();
    SceneObject& door = Node(runtime, &house, "FrontDoor");
    door.transform().SetLocalPosition(Vec3(0.0f, 0.0f, -3.0f));
    Animation& swing = *door.Add<Animation>();
    swing.playOnStart = false;
    swing.AddClip(AnimationClip("NewDoorOpen")
                      .RotationEuler("Leaf", {{0.0f, Vec3(0.0f)}, {0.6f, Vec3(0.0f, 90.0f, 0.0f)}}));
    swing.AddClip(AnimationClip("NewDoorClose")
                      .RotationEuler("Leaf", {{0.0f, Vec3(0.0f, 90.0f, 0.0f)}, {0.6f, Vec3(0.0f)}}));
    Prop(runtime, door, "Leaf", Vec3(0.0f), true);
    Volume(runtime, door, "DoorVolume", Vec3(0.0f), Vec3(2.0f, 2.0f, 3.0f)).Add<DoorOpen>();
}

} // namespace scenes::levels
