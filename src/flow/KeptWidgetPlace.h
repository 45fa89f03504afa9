#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

// Gives a widget that is kept across scenes (the promotion icon) a place of this scene's layout while
// this component is active, and its own place back when it is not (the scene ends, or the holder is
// switched off), so each screen lays the widget out among its own. The widget's placement is anchored
// as Place does: `anchor` is also its pivot. Main thread only.
class KeptWidgetPlace : public Component {
public:
    Ref<SceneObject> widget;
    Vec2 anchor{0.5f};
    Vec2 position{0.0f};
    Vec2 size{100.0f};

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Saved {
        Vec2 anchorMin{0.5f};
        Vec2 anchorMax{0.5f};
        Vec2 pivot{0.5f};
        Vec2 anchorOffset{0.0f};
        Vec2 size{100.0f};
    };
    Saved m_saved;
    Ref<SceneObject> m_holding;
};
