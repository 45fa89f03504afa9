/*
 * Forwards each drawing to the OverlaySurface looked up in the service table at that moment,
 * adding the tint and the layer.
 */
#include "platform/Overlay.h"

#include "platform/Application.h"
#include "platform/Services.h"

namespace {
// Shared by all game drawings and not reset here, so code that changes it has to set it back
// itself.
Vec4 g_tint{1.0f, 1.0f, 1.0f, 1.0f};
}

void Overlay::SetTint(const Vec4& rgba) {
    g_tint = rgba;
}
Vec4 Overlay::tint() {
    return g_tint;
}

void Overlay::DrawPicture(const Picture& picture, const OverlayRect& rect) {
    if (OverlaySurface* surface = Services::Get<OverlaySurface>()) {
        surface->DrawPicture(picture, rect, g_tint, OverlayLayer::Game);
    }
}

void Overlay::DrawFullScreen(const Picture& picture) {
    DrawPicture(picture, {0.0f, 0.0f, static_cast<float>(Application::screenWidth()),
                          static_cast<float>(Application::screenHeight())});
}

void Overlay::DrawSystemPicture(const Picture& picture, const OverlayRect& rect) {
    if (OverlaySurface* surface = Services::Get<OverlaySurface>()) {
        surface->DrawPicture(picture, rect, Vec4(1.0f), OverlayLayer::System);
    }
}
