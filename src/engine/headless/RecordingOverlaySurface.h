#pragma once

#include <cstdint>
#include <vector>

#include "platform/FrameSystem.h"
#include "platform/OverlaySurface.h"

// The headless overlay: instead of drawing, it keeps what one frame drew so tests and the scripted
// driver can look at it. Add it as a frame system too: each frame's BeginFrame forgets the previous
// frame, so after a frame has run, draws() is what that frame drew. Pictures are identified by address
// (valid only while their owner keeps them) and size.
class RecordingOverlaySurface : public OverlaySurface, public FrameSystem {
public:
    struct Draw {
        const Picture* picture = nullptr;
        int pictureWidth = 0;
        int pictureHeight = 0;
        OverlayRect rect;
        Vec4 tint{1.0f};
        OverlayLayer layer = OverlayLayer::Game;
        std::uint64_t frame = 0;
    };

    void DrawPicture(const Picture& picture, const OverlayRect& rect, const Vec4& tint,
                     OverlayLayer layer) override;
    void BeginFrame(double realTime) override;

    // What the last frame drew, bottom to top: game drawings in call order, then system drawings.
    const std::vector<Draw>& draws() const { return m_draws; }
    // Whether the last frame drew this very picture, on either layer.
    bool Drew(const Picture& picture) const;

private:
    std::vector<Draw> m_draws;
};
