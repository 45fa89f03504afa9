/*
 * Computes the texture offset afresh from the elapsed time on each late frame, so no rounding
 * error adds up from frame to frame.
 */
#include "objectives/ScrollTexture.h"

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/render/Drawer.h"
#include "platform/render/Material.h"

void ScrollTexture::OnLateFrame() {
    const Drawer* renderer = object().Get<Drawer>();
    if (Material* material = renderer ? renderer->material().get() : nullptr) {
        const float t = static_cast<float>(Time::SinceStart());
        // With both speeds at 0.5, t = 3 s gives the offset (1.5, 1.5); it is not wrapped here.
        material->SetMainTextureOffset(Vec2(t * scrollX, t * scrollY));
    }
}
