#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class LineDrawer;
class SceneObject;

// A top-down map of the world around `follow`, drawn into its UI object's rectangle: the window build
// renders the scene from straight above (an orthographic view `span` metres across, at low resolution)
// into a texture and paints it there, with the route line and the goal marked on it. It is drawn while
// its object is active and its nearest canvas enabled, as every widget is; headless only its state is
// kept. Main thread only.
class MapView : public Component {
public:
    Ref<SceneObject> follow; // the map's centre; the map turns with its heading when `turnWithFollow`
    bool turnWithFollow = true;
    float span = 120.0f;  // metres across the map's shorter side
    int resolution = 256; // pixels of the map texture's longer side
    // The route drawn on the map (the route line's points); its last point is the goal unless `goal` is set.
    Ref<LineDrawer> route;
    Ref<SceneObject> goal;
    float routeWidth = 4.0f; // metres, wide enough to read from above
    Vec4 routeColor{0.2f, 0.6f, 1.0f, 1.0f};
    Vec4 goalColor{1.0f, 0.85f, 0.1f, 1.0f};
    Vec4 followColor{1.0f, 0.2f, 0.2f, 1.0f};
    Vec4 backgroundColor{0.3f, 0.42f, 0.3f, 1.0f};

    // Where the goal is, if there is one: `goal`'s position, else the route's last point.
    bool GoalPosition(Vec3& position) const;
    // Whether the map is drawn now: running, and the nearest canvas above it enabled.
    bool Shown() const;
};
