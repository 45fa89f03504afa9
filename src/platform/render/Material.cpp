/*
 * Keeps texture offsets and scales in two separate tables keyed by property name. Setters let only
 * finite values in; getters share one lookup that falls back to a neutral value, so reading never
 * adds an entry.
 */
#include "platform/render/Material.h"

#include <cmath>

#include "platform/Log.h"

namespace {

bool Finite(const Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

Vec2 Lookup(const std::map<std::string, Vec2, std::less<>>& table, std::string_view property, Vec2 fallback) {
    // The transparent comparator `std::less<>` lets find take the string_view without building a
    // string.
    auto it = table.find(property);
    return it == table.end() ? fallback : it->second;
}

} // namespace

Vec2 Material::GetTextureOffset(std::string_view property) const {
    return Lookup(m_offsets, property, Vec2(0.0f));
}

void Material::SetTextureOffset(std::string_view property, const Vec2& offset) {
    if (!Finite(offset)) {
        Log::Warning("Material \"" + name + "\": refused a non-finite offset for " + std::string(property));
        return;
    }
    m_offsets.insert_or_assign(std::string(property), offset);
}

Vec2 Material::GetTextureScale(std::string_view property) const {
    // The default scale is one, not zero, so an unset property leaves texture coordinates
    // unchanged when multiplied.
    return Lookup(m_scales, property, Vec2(1.0f));
}

void Material::SetTextureScale(std::string_view property, const Vec2& scale) {
    if (!Finite(scale)) {
        Log::Warning("Material \"" + name + "\": refused a non-finite scale for " + std::string(property));
        return;
    }
    m_scales.insert_or_assign(std::string(property), scale);
}
