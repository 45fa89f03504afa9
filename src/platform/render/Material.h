#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Math.h"
#include "platform/Picture.h"

// How a surface looks: a colour, a texture, and per-texture-property offset and scale (the scrolling of
// water and signs moves the offset). Materials are shared by std::shared_ptr: giving one material to many
// renderers and then changing it changes all of them, which is how scene data swaps wall looks. Main
// thread only; the window build reads materials when it draws.
class Material {
public:
    // The property that "the main texture" means.
    static constexpr std::string_view kMainTexture = "_MainTex";

    Material() = default;
    explicit Material(std::string name, const Vec4& color = Vec4(1.0f))
        : name(std::move(name)), color(color) {}

    static std::shared_ptr<Material> Make(std::string name, const Vec4& color = Vec4(1.0f)) {
        return std::make_shared<Material>(std::move(name), color);
    }

    std::string name;
    Vec4 color{1.0f};
    // Which generated texture to use (by name), and the picture itself once made; either may be empty.
    std::string textureName;
    std::shared_ptr<const Picture> texture;
    // Metres per repeat of the picture laid over the surface by where it is in the world rather than
    // stretched once over the shape (0: stretched, the shape's own UVs). Each face takes the picture
    // flat along its main world axis, so blocks of any size share one pattern
    // and neighbours meet without a seam. The picture then brings only its variation: its average
    // colour becomes `color`, so a surface kind keeps the colour it reads as.
    float worldTile = 0.0f;
    // A light rather than a surface: drawn in its own colour, which neither the sun nor shade changes,
    // and casting no shadow.
    bool shining = false;

    // (0, 0) for a property never set.
    Vec2 GetTextureOffset(std::string_view property = kMainTexture) const;
    // Non-finite values are refused with a log line and the old offset kept.
    void SetTextureOffset(std::string_view property, const Vec2& offset);
    void SetMainTextureOffset(const Vec2& offset) { SetTextureOffset(kMainTexture, offset); }
    Vec2 baseTextureOffset() const { return GetTextureOffset(kMainTexture); }

    // (1, 1) for a property never set.
    Vec2 GetTextureScale(std::string_view property = kMainTexture) const;
    void SetTextureScale(std::string_view property, const Vec2& scale);

private:
    std::map<std::string, Vec2, std::less<>> m_offsets;
    std::map<std::string, Vec2, std::less<>> m_scales;
};
