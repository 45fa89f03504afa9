#pragma once

#include "engine/window/GlTextureCache.h"
#include "platform/FrameSystem.h"
#include "platform/ui/UiPlacement.h"

class ImGuiLayer;
class Runtime;
class SceneObject;
class GlRenderer;
class UiPointer;
struct ImDrawList;

// Paints the retained UI tree into Dear ImGui's background draw list, over the world and under the
// overlay: every enabled root canvas by drawOrder (ties in scene order), inside one depth first in
// scene order, so later siblings and children lie on top, as UiHitTest finds them. Images are their
// picture (or a plain rectangle) tinted by their colour, their button's tint and, while held, a pressed
// shade; a map view is the picture the world renderer drew for it; texts use the UI font at their size in
// canvas units times the canvas scale.
//
// A frame system registered after the world renderer: it paints in EndFrame and opens the ImGui frame
// that overlay components (OnOverlay) add to. Main thread, GL context current.
class UiPainter : public FrameSystem {
public:
    // Colour channels of a held button's graphic are multiplied by this.
    static constexpr float kPressedShade = 0.78f;

    UiPainter(Runtime& runtime, ImGuiLayer& layer, const UiPointer* pointer)
        : m_runtime(runtime), m_layer(layer), m_pointer(pointer) {}

    // Where map views find their pictures (the world renderer draws them first); none: maps paint nothing.
    void SetMaps(const GlRenderer* renderer) { m_maps = renderer; }

    void EndFrame(float frameStep) override;
    // Graphics painted by the last EndFrame.
    int paintedLastFrame() const { return m_painted; }

private:
    void Paint(const SceneObject& node, const UiPlacement::Frame& frame, float scale, ImDrawList& list);
    void Walk(const SceneObject& node, const UiPlacement::Frame& parent, float scale, ImDrawList& list);
    // An image turned by `turn` radians about its pivot; `low` and `high` are its corners in pixels
    // from the bottom left.
    void PaintTurned(const SceneObject& node, Vec2 low, Vec2 high, float fill, float turn, unsigned texture,
                     unsigned colour, ImDrawList& list) const;

    Runtime& m_runtime;
    ImGuiLayer& m_layer;
    const UiPointer* m_pointer;
    const GlRenderer* m_maps = nullptr;
    GlTextureCache m_textures;
    int m_painted = 0;
    float m_screenHeight = 720.0f;
};
