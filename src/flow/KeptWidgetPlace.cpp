/*
 * Lends a kept widget this scene's anchors, offset and size on enable, and puts the saved ones
 * back on disable.
 */
#include "flow/KeptWidgetPlace.h"

#include "platform/ui/UiPlacement.h"

void KeptWidgetPlace::OnEnable() {
    SceneObject* target = widget.get();
    UiPlacement* rect = target ? target->Get<UiPlacement>() : nullptr;
    // A second enable while still holding must stop here, or m_saved would be overwritten with the
    // borrowed place and the widget's own would be lost.
    if (!rect || m_holding) {
        return;
    }
    m_saved = {rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchorOffset, rect->size};
    m_holding = target;
    rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
    rect->anchorOffset = position;
    rect->size = size;
}

void KeptWidgetPlace::OnDisable() {
    SceneObject* target = m_holding.get();
    m_holding = nullptr;
    UiPlacement* rect = target ? target->Get<UiPlacement>() : nullptr;
    if (!rect) {
        return;
    }
    rect->anchorMin = m_saved.anchorMin;
    rect->anchorMax = m_saved.anchorMax;
    rect->pivot = m_saved.pivot;
    rect->anchorOffset = m_saved.anchorOffset;
    rect->size = m_saved.size;
}
