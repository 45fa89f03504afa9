#pragma once

#include "flow/HudElement.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "scenes/FlowWidgets.h"

// Where each widget of the gameplay display sits, in one place so that no two that can show together
// overlap (the layout test checks every level on foot, in the car and in the orbit view, on the
// reference screen and on a small phone's). Canvas units at the 1280 x 720 reference; a slot's anchor
// is also its pivot (Place). The height to plan for is a wide phone's, about 630 units: what is
// anchored to the top and what is anchored to the bottom of one edge must fit in it together.
//
//   top left:     pause, objective button, camera button (on foot)
//   top middle:   the objective line, under the ad banner (50 pixels: up to 84 units on a small phone)
//   top right:    the time, the promotion icon under it
//   bottom right: on foot the hand button, then "Enter car", then the strike buttons (Kick outermost,
//                 Punch, Throw); in the car the pedals, then "Leave car" (each of the two car buttons
//                 has its place, so a tap on one never lands on the other as they swap)
//   bottom left:  in the car the steering, the minimap above it; on foot the joystick's half
//   under the objective line: the developer buttons, when there are any, then the objective panel
//                 (left of the strike buttons' column, right of the minimap's)
//   bottom middle: a checkpoint message's window, between the steering and the pedals
//   bottom left:  on foot in level 1, the first-time hint to drag, under the objective panel's corner
namespace scenes::hud {

struct Slot {
    Vec2 anchor;
    Vec2 position;
    Vec2 size;
};

inline const Slot kPause{{0.0f, 1.0f}, {kMargin, -kMargin}, {84.0f, 84.0f}};
inline const Slot kObjectiveButton{{0.0f, 1.0f}, {kMargin, -124.0f}, {170.0f, 60.0f}};
inline const Slot kCameraButton{{0.0f, 1.0f}, {kMargin, -196.0f}, {170.0f, 60.0f}};

inline const Slot kObjectiveLine{{0.5f, 1.0f}, {0.0f, -96.0f}, {640.0f, 56.0f}};

inline const Slot kTime{{1.0f, 1.0f}, {-kMargin, -kMargin}, {180.0f, 64.0f}};
inline const Slot kPromoIcon{{1.0f, 1.0f}, {-kMargin, -96.0f}, {120.0f, 120.0f}};

inline const Slot kHand{{1.0f, 0.0f}, {-kMargin, kMargin}, {160.0f, 120.0f}};
inline const Slot kEnterCar{{1.0f, 0.0f}, {-kMargin, 160.0f}, {220.0f, 80.0f}};
inline const Slot kKick{{1.0f, 0.0f}, {-kMargin, 282.0f}, {150.0f, 110.0f}};
inline const Slot kPunch{{1.0f, 0.0f}, {-kMargin - 166.0f, 282.0f}, {150.0f, 110.0f}};
inline const Slot kThrow{{1.0f, 0.0f}, {-kMargin - 332.0f, 282.0f}, {150.0f, 110.0f}};

inline const Slot kThrottle{{1.0f, 0.0f}, {-kMargin, kMargin}, {150.0f, 150.0f}};
inline const Slot kBrake{{1.0f, 0.0f}, {-kMargin - 166.0f, kMargin}, {150.0f, 150.0f}};
inline const Slot kLeaveCar{{1.0f, 0.0f}, {-kMargin, 190.0f}, {220.0f, 80.0f}};
inline const Slot kSteerLeft{{0.0f, 0.0f}, {kMargin, kMargin}, {150.0f, 150.0f}};
inline const Slot kSteerRight{{0.0f, 0.0f}, {kMargin + 166.0f, kMargin}, {150.0f, 150.0f}};
inline const Slot kMiniMap{{0.0f, 0.0f}, {kMargin, 190.0f}, {220.0f, 220.0f}};

// The panels a player opens or a step brings up in play, while the play buttons stay: each clear of every
// button and of the other. Left of the middle by 130 units, so the objective panel ends before the
// Throw button's column on the reference screen (x 774) and starts after the minimap's (x 244).
inline const Slot kObjectivePanel{{0.5f, 1.0f}, {-130.0f, -236.0f}, {500.0f, 180.0f}};
inline const Slot kMessageWindow{{0.5f, 0.0f}, {-30.0f, kMargin}, {500.0f, 200.0f}};

inline const Slot kMoveHint{{0.0f, 0.0f}, {kMargin, 100.0f}, {290.0f, 200.0f}};

inline const Slot kCompleteLevel{{0.5f, 1.0f}, {-120.0f, -168.0f}, {260.0f, 60.0f}};
inline const Slot kEndStep{{0.5f, 1.0f}, {150.0f, -168.0f}, {200.0f, 60.0f}};

// Marks the object as a widget of the display (the hand cursor keeps off it).
inline SceneObject& Mark(SceneObject& object) {
    if (!object.Get<HudElement>()) {
        object.Add<HudElement>();
    }
    return object;
}

inline UiPlacement& Put(SceneObject& object, const Slot& slot) {
    Mark(object);
    return Place(object, slot.anchor, slot.position, slot.size);
}

// A button in its slot, with its face, marked.
inline Button& Lay(Button& button, const Slot& slot, const Vec4& colour, int fontSize = kButtonFont) {
    Mark(button.object());
    return LayButton(button, slot.anchor, slot.position, slot.size, colour, fontSize);
}

} // namespace scenes::hud
