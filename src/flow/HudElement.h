#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/ui/UiRect.h"

// Marks a widget of the heads-up display: a button, the objective line, the time, the minimap, the
// promotion icon. The display is laid out so that no two shown ones overlap, and the hand cursor keeps
// clear of every shown one. Windows that open over the game (pause, story, objective panel) are not
// marked: they lie over the display on purpose. Main thread only.
class HudElement : public Component {
public:
    // Whether the widget is on the screen now: its object active, every canvas above it enabled, and
    // its rectangle not scaled away.
    bool Shown() const;
    // Its rectangle on the screen in pixels from the bottom left (UiPlacement::ScreenRect).
    UiRect ScreenRect() const;

    // Every marked widget that is active now, in the order they became active; Shown() tells which
    // are on the screen.
    static const std::vector<HudElement*>& Active();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
