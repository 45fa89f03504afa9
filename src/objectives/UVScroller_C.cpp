/*
 * Scrolls a material's texture from elapsed time, doing nothing without a renderer or material.
 */
#include "objectives/UVScroller_C.h"

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/render/Drawer.h"
#include "platform/render/Material.h"

void UVScroller_C::OnFrame() {
    const Drawer* renderer = object().Get<Drawer>();
    Material* material = renderer ? renderer->material().get() : nullptr;
    if (!material) {
        return;
    }
    // Computed from total time, not added up per frame: speed 2 after 3 s gives 6, so MainoffsetX
    // 0.5 yields 3.0.
    const float t = static_cast<float>(Time::SinceStart()) * scrollSpeed;
    const std::string_view property = UseCustomTex ? std::string_view(CustomTexName) : Material::kMainTexture;
    material->SetTextureOffset(property, Vec2(MainoffsetX, MainoffsetY) * t);
}
