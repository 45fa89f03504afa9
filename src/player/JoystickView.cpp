#include "player/JoystickView.h"

#include "platform/controls/Joystick.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiPlacement.h"

namespace {

void Show(const Ref<SceneObject>& object, bool shown) {
    if (object && object->IsActivatedSelf() != shown) {
        object->SetActivated(shown);
    }
}

// Puts the centre of a bottom-left anchored widget at `at` (canvas units).
void CentreAt(SceneObject& object, const Vec2& at) {
    UiPlacement* rect = object.Get<UiPlacement>();
    if (!rect) {
        rect = object.Add<UiPlacement>();
    }
    rect->anchorMin = rect->anchorMax = Vec2(0.0f);
    rect->pivot = Vec2(0.5f);
    rect->anchorOffset = at;
}

} // namespace

void JoystickView::OnLateFrame() {
    const Joystick* joystick = object().Get<Joystick>();
    const bool shown = joystick && joystick->shown();
    Show(base, shown);
    Show(knob, shown);
    if (!shown) {
        return;
    }
    const Canvas* canvas = object().FindUpTree<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const float perUnit = scale > 0.0f ? 1.0f / scale : 1.0f;
    // A joystick that never had a finger (a scripted hold at the start) has no base yet: its centre.
    const Vec2 screenUnits = canvas ? canvas->rect().size() : Vec2(1280.0f, 720.0f);
    const Vec2 centre = joystick->basePosition() == Vec2(0.0f) ? joystick->center * screenUnits
                                                               : joystick->basePosition() * perUnit;
    // The value points the way the joystick reports; the knob goes the way the finger went.
    Vec2 offset = joystick->value();
    if (joystick->invertHorizontal) {
        offset.x = -offset.x;
    }
    if (joystick->invertVertical) {
        offset.y = -offset.y;
    }
    // The handle range is in pixels at the reference height, which is also what a canvas unit is there.
    const float range =
        joystick->handleRange * (canvas ? canvas->rect().size().y / Joystick::kReferenceHeight : 1.0f);
    if (SceneObject* b = base.get()) {
        CentreAt(*b, centre);
    }
    if (SceneObject* k = knob.get()) {
        CentreAt(*k, centre + offset * range);
    }
}
