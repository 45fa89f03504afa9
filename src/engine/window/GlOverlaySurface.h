#pragma once

#include <vector>

#include "engine/headless/RecordingOverlaySurface.h"

struct ImDrawList;

// The overlay in the window: every drawing of the frame (components' OnOverlay, the ad network's cards
// and banners) is put on the screen above the UI, game drawings in call order and then system drawings,
// and is also recorded as the headless surface records it, so the scripted driver's queries read the
// same in the window. The borrowed picture is copied into a texture at the call.
//
// Install it as the OverlaySurface service and add it as a frame system (the record starts afresh each
// frame). Main thread, with the window's GL context current; the window calls ReleaseGl before its
// context goes, after which drawings are only recorded.
class GlOverlaySurface final : public RecordingOverlaySurface {
public:
    GlOverlaySurface() = default;
    GlOverlaySurface(const GlOverlaySurface&) = delete;
    GlOverlaySurface& operator=(const GlOverlaySurface&) = delete;
    ~GlOverlaySurface() override = default;

    void DrawPicture(const Picture& picture, const OverlayRect& rect, const Vec4& tint,
                     OverlayLayer layer) override;
    // A frame that was not shown (no ImGui frame) drops its drawings here.
    void BeginFrame(double realTime) override;
    // Adds the frame's drawings to `list` (bottom to top) and starts over.
    void Emit(ImDrawList& list);
    void ReleaseGl();

private:
    struct Queued {
        unsigned texture;
        OverlayRect rect;
        Vec4 tint;
        OverlayLayer layer;
    };
    std::vector<unsigned> m_textures; // reused every frame, one per drawing
    std::size_t m_used = 0;
    std::vector<Queued> m_queue;
    bool m_released = false;
};
