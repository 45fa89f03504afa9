/*
 * Works out where the map's goal lies and whether the map shows, reading the linked objects anew
 * on each call.
 */
#include "platform/render/MapView.h"

#include "platform/SceneObject.h"
#include "platform/render/LineDrawer.h"
#include "platform/ui/Canvas.h"

bool MapView::GoalPosition(Vec3& position) const {
    if (const SceneObject* target = goal.get()) {
        position = target->transform().position();
        return true;
    }
    const LineDrawer* line = route.get();
    // A missing or empty route returns false with `position` untouched; the check also guards
    // back(), which needs at least one point.
    if (line == nullptr || line->pointCount() == 0) {
        return false;
    }
    const Vec3 last = line->positions().back();
    position = line->worldSpace ? last : line->transform().ToWorldPoint(last);
    return true;
}

bool MapView::Shown() const {
    if (!IsRunning()) {
        return false;
    }
    // The walk starts at the map's own object, and the first canvas met decides, whatever canvases
    // lie above it.
    for (const SceneObject* o = &object(); o != nullptr; o = o->parent()) {
        if (const Canvas* canvas = o->Get<Canvas>()) {
            return canvas->enabled();
        }
    }
    return false;
}
